#pragma once
// A window's settings file that the window cannot read, put in place before
// it opens. The window must say so once, naming the file and why, and must
// leave the file as it was at close unless the user chose or changed a
// value meanwhile.
//
//   const UnreadableSetting ini(W::settingsPath(), folder.toLatin1() + '\0' + "\r\n");
//   ini.opens([] { popup("W"); });      // one "Settings file error" alert
//   ... the user chooses a folder, or not ...
//   ini.closes([] { w().unload(); }, chosen); // no alert; chosen, or as it was
//
// A file of several lines, which only a file this user may not read keeps:
//
//   const UnreadableSetting ini(W::settingsPath(), "7.250\r\n0.400\r\n", UnreadableSetting::NoPermission);
//   ini.opens([] { popup("W"); });
//   ... the user types 7.5 in the first box, or not ...
//   ini.closesWriting([] { w().unload(); }, 1, "7.500");  // or ini.closes(...)

#include <QByteArray>
#include <QString>

#include <functional>

// The file's mode bits (0644), -1 when it cannot be looked at. Unlike
// QFile::permissions, whose "user" bits say what root may do, it tells a
// file of mode 0000 from one that was written.
int fileMode(const QString& path);

struct UnreadableSetting {
    // Writes bytes to path; why is a word the alert must say ("NUL").
    UnreadableSetting(const QString& path, const QByteArray& bytes, const QString& why = QStringLiteral("NUL"));
    // Writes bytes to path, readable by no one (mode 0000). opens() then
    // gives up root's power to read it all the same (WithoutFileOverride),
    // so the window meets it as a user's program does.
    enum Mode { NoPermission };
    UnreadableSetting(const QString& path, const QByteArray& bytes, Mode);
    // Opens the window by open(): one alert "Settings file error" naming
    // the file and why.
    void opens(const std::function<void()>& open) const;
    // Closes the window by close(): no alert, and the file holds chosen as
    // its one line, or its bytes as they were when chosen is empty (a file
    // without permission untouched, its mode too).
    void closes(const std::function<void()>& close, const QString& chosen = QString()) const;
    // Closes the window by close(): no alert, and the file was written:
    // its line `line` (1 the first) reads text.
    void closesWriting(const std::function<void()>& close, int line, const QString& text) const;

    QString path;
    QByteArray bytes;
    QString why;
    bool withoutRead = false; // mode 0000, opened without root's power
};
