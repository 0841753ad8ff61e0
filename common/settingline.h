#pragma once
// One-line settings files: a window's single remembered value (a folder,
// mostly) in a plain text file of its own.
//
// Only the file's first 64 KiB are read, however large it is: its first line
// counts when it ends within them (or the file ends there), and the rest of
// the file is never looked at. A longer first line is no setting.

#include <QString>

#include <functional>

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

class QLineEdit;

// What the keepers of a window's settings file share. A file that is there
// but cannot be read may still hold what the user set, and the window has
// nothing better to put in its place: it is told once, at load, in an alert
// "Settings file error" naming the file and the reason, and left as it is at
// close, unless the user chose a value since the window loaded.
class SettingKeeper {
public:
    // The user chose or changed a value: the close writes it whatever the
    // load found. Only the user's own act counts, never the window's filling
    // of its boxes or its results, or the keep would be void.
    void chosen() { m_mayWrite = true; }
    // The user's edits of the box count as chosen(): typing, a paste, the
    // text an input method commits; the program's own setText does not.
    void watch(QLineEdit* box);

protected:
    // What the load found: Ok or Missing, the close may write; any other
    // status is told, and the file kept.
    void loaded(const QString& path, SettingLine::Status status);
    // Runs the write unless the file is kept. A VError it raises is told in
    // one alert "Settings file error" with the file and the reason.
    void write(const std::function<void()>& save) const;

private:
    bool m_mayWrite = true;
};

// A window's one remembered value in a settings file of its own, read when
// the window loads and written when it unloads. A file that is there but
// gives no line (unreadable, too large, binary) is kept as SettingKeeper
// says.
//
//   onLoad:   locfolder = m_setting.load(settingsPath());
//   a choice: locfolder = chosen; m_setting.chosen();
//   onUnload: m_setting.save(settingsPath(), locfolder);
class SettingLineKeeper : public SettingKeeper {
public:
    // The file's first line; "" when it gives none (readSettingLineChecked).
    QString load(const QString& path);
    // Writes text as the file's line unless the load could not read the file
    // and nothing was chosen since.
    void save(const QString& path, const QString& text);
};
