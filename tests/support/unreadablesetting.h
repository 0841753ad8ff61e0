#pragma once
// A window's one-line settings file that the window cannot read, put in
// place before it opens. The window must say so once, naming the file and
// why, and must leave the file as it was at close unless the user chose a
// value meanwhile.
//
//   const UnreadableSetting ini(W::settingsPath(), folder.toLatin1() + '\0' + "\r\n");
//   ini.opens([] { popup("W"); });      // one "Settings file error" alert
//   ... the user chooses a folder, or not ...
//   ini.closes([] { w().unload(); }, chosen); // no alert; chosen, or as it was

#include <QByteArray>
#include <QString>

#include <functional>

struct UnreadableSetting {
    // Writes bytes to path; why is a word the alert must say ("NUL").
    UnreadableSetting(const QString& path, const QByteArray& bytes, const QString& why = QStringLiteral("NUL"));
    // Opens the window by open(): one alert "Settings file error" naming
    // the file and why.
    void opens(const std::function<void()>& open) const;
    // Closes the window by close(): no alert, and the file holds chosen as
    // its one line, or its bytes as they were when chosen is empty.
    void closes(const std::function<void()>& close, const QString& chosen = QString()) const;

    QString path;
    QByteArray bytes;
    QString why;
};
