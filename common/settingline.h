#pragma once
// One-line settings files: a window's single remembered value (a folder,
// mostly) in a plain text file of its own.
//
// Only the file's first 64 KiB are read, however large it is: its first line
// counts when it ends within them (or the file ends there), and the rest of
// the file is never looked at. A longer first line is no setting.

#include <QString>

// What a one-line settings file holds, and why it gives no line.
struct SettingLine {
    enum Status {
        Ok,
        Missing,    // no such file, or not a regular file (folder, FIFO, device)
        Unreadable, // a regular file that cannot be opened or read
        TooLarge,   // its first line does not end within the first 64 KiB
        Binary,     // its first line holds a NUL byte, which no text does
    };
    Status status = Missing;
    QString text; // the first line (without its end); "" unless ok()
    bool ok() const { return status == Ok; }
};

// The first line of the file, with the reason when there is none. An empty
// file is Ok and gives "".
SettingLine readSettingLineChecked(const QString& path);

// The first line of the file; "" when readSettingLineChecked finds none.
QString readSettingLine(const QString& path);

// Replaces the file with text and CR LF, atomically: the old file stays
// whole until the new one is complete. The text reads back identical
// (encodeOwnText), but for CR and LF in it, which become blanks. Raises
// VError naming the file and saying why when it cannot be written, or when
// the reader would not give the text back (a NUL in it, half a character,
// or a line that does not end within the 64 KiB read): the file is then
// left as it was.
void writeSettingLineChecked(const QString& path, const QString& text);

// The same, false when it cannot be written.
bool writeSettingLine(const QString& path, const QString& text);

// A window's one remembered value in a settings file of its own, read when
// the window loads and written when it unloads. A file that is there but
// gives no line (unreadable, too large, binary) may still hold what the user
// set, and the window has nothing better to put in its place: it is told
// once, in an alert naming the file and the reason, and left as it is at
// close, unless the user chose a value since the window loaded.
//
//   onLoad:   locfolder = m_setting.load(settingsPath());
//   a choice: locfolder = chosen; m_setting.chosen();
//   onUnload: m_setting.save(settingsPath(), locfolder);
class SettingLineKeeper {
public:
    // The file's first line; "" when it gives none (readSettingLineChecked).
    QString load(const QString& path);
    // The user chose the value: the close writes it whatever the load found.
    void chosen() { m_mayWrite = true; }
    // Writes text as the file's line unless the load could not read the file
    // and nothing was chosen since. A write that fails is told in one alert
    // "Settings file error" with the file and the reason.
    void save(const QString& path, const QString& text);

private:
    bool m_mayWrite = true;
};
