/*
 * Reads and writes a settings file whose first line is its value. Reading takes at most the first
 * kReadBytes of a regular file and hands them to firstLine, which finds the line end and sorts the
 * result into a status. Writing turns the text into CR LF bytes and runs them through the same
 * firstLine before writing, so a save is refused unless loading would give the same text back.
 * SettingKeeper holds one flag: loaded clears it when the file gives no line, and write then skips
 * the save until chosen() sets it again.
 */
#include "settingline.h"
#include "alert.h"
#include "files.h"
#include "owntext.h"
#include "regularfile.h"
#include "verror.h"

#include <QLineEdit>

namespace {
// One cap serves both the reader and the writer's read-back check, so a line that passes on save
// always ends within what load reads.
constexpr qint64 kReadBytes = 64 * 1024;

QString oneLine(const QString& text)
{
    QString line = text;
    return line.replace(u'\r', u' ').replace(u'\n', u' ');
}

// The first line of a file's first bytes (head, at most kReadBytes of them;
// more: the file goes on past them), as the reader takes it.
SettingLine firstLine(const QByteArray& head, bool more)
{
    SettingLine out;
    qsizetype end = 0;
    // Stops at the first CR or LF: "abc\r\n" gives end 3 and the line "abc".
    while (end < head.size() && head.at(end) != '\r' && head.at(end) != '\n')
        ++end;
    // No line end in the head, yet the file goes on, means the line runs past the cap. A file that
    // simply ends there gives its whole head as the line, and an empty file gives Ok with "".
    if (end == head.size() && more) {
        out.status = SettingLine::TooLarge;
        return out;
    }
    const QByteArray line = head.left(end);
    if (line.contains('\0')) {
        out.status = SettingLine::Binary;
        return out;
    }
    // Only the first line is decoded, so whatever follows it (a damaged
    // tail, another form of text) cannot change how it reads.
    out.text = decodeOwnText(line);
    out.status = SettingLine::Ok;
    return out;
}

// The file's bytes for text, refused (VError naming the file) when the
// reader would not give the text back.
QByteArray lineBytes(const QString& path, const QString& text)
{
    const QString line = oneLine(text);
    const QByteArray bytes = encodeOwnText(line + QStringLiteral("\r\n"));
    // Reads the bytes back exactly as a load would see them: cut to kReadBytes, with more set when
    // anything lies past that cut.
    const SettingLine back = firstLine(bytes.left(kReadBytes), bytes.size() > kReadBytes);
    QString why;
    if (back.status == SettingLine::Binary)
        why = QStringLiteral("the text holds a NUL character, which no settings line can");
    else if (back.status == SettingLine::TooLarge)
        why = QStringLiteral("the text is too long: its line would not end within the first 64 KiB read back");
    else if (back.text != line)
        why = QStringLiteral("the text holds half a character, which no file can keep");
    if (!why.isEmpty())
        throw VError(verr::InvalidCall, QStringLiteral("Cannot save ") + path + QStringLiteral(": ") + why + u'.');
    return bytes;
}

// Why a file gives no line, in words for the user.
QString whyNoLine(SettingLine::Status status)
{
    switch (status) {
    case SettingLine::Unreadable: return QStringLiteral("this user may not read it, or reading it failed");
    case SettingLine::TooLarge: return QStringLiteral("its first line does not end within its first 64 KiB");
    case SettingLine::Binary: return QStringLiteral("its first line holds a NUL byte, so it is no text");
    case SettingLine::Ok:
    case SettingLine::Missing: break;
    }
    return QString();
}
} // namespace

SettingLine readSettingLineChecked(const QString& path)
{
    SettingLine out;
    // Status stays at its default, Missing, with text "": a folder or FIFO counts as no file.
    if (!isregularfile(path))
        return out; // Missing
    bool more = false;
    const std::optional<QByteArray> bytes = readfilehead(path, kReadBytes, &more);
    if (!bytes) {
        out.status = SettingLine::Unreadable;
        return out;
    }
    return firstLine(*bytes, more);
}

QString readSettingLine(const QString& path)
{
    return readSettingLineChecked(path).text;
}

void writeSettingLineChecked(const QString& path, const QString& text)
{
    writefile(path, lineBytes(path, text));
}

bool writeSettingLine(const QString& path, const QString& text)
{
    try {
        writeSettingLineChecked(path, text);
        return true;
    } catch (const VError&) {
        return false;
    }
}

void SettingKeeper::watch(QLineEdit* box)
{
    QObject::connect(box, &QLineEdit::textEdited, box, [this] { chosen(); });
}

void SettingKeeper::loaded(const QString& path, SettingLine::Status status)
{
    // Unreadable, TooLarge and Binary clear the flag, so the close leaves such a file untouched
    // until chosen() sets the flag again.
    m_mayWrite = status == SettingLine::Ok || status == SettingLine::Missing;
    if (!m_mayWrite)
        alertbox(QStringLiteral("Settings file error"),
                 QStringLiteral("Cannot read ") + path + QStringLiteral(": ") + whyNoLine(status) +
                     QStringLiteral(".  It is left as it is unless you make a new choice in this window."),
                 0);
}

void SettingKeeper::write(const std::function<void()>& save) const
{
    if (!m_mayWrite)
        return;
    try {
        save();
    } catch (const VError& e) {
        setHandledError(e);
        alertbox(QStringLiteral("Settings file error"), QString(), 2);
    }
}

QString SettingLineKeeper::load(const QString& path)
{
    const SettingLine got = readSettingLineChecked(path);
    loaded(path, got.status);
    return got.text;
}

void SettingLineKeeper::save(const QString& path, const QString& text)
{
    // The lambda captures path and text by reference, which holds because write runs it before
    // returning.
    write([&] { writeSettingLineChecked(path, text); });
}
