#include "settinglines.h"
#include "files.h"

void SettingLinesKeeper::found(const QString& path, TextLines::Status status)
{
    // A file past the readers' caps gives the lines of its first part: it
    // was read, as far as the window reads it.
    loaded(path, status == TextLines::Unreadable ? SettingLine::Unreadable : SettingLine::Ok);
}

TextLines::Status SettingLinesKeeper::load(const QString& path, QStringList& lines)
{
    const TextLines::Status status = loadfilelines(path, lines);
    found(path, status);
    return status;
}

ValueLines SettingLinesKeeper::loadValues(const QString& path, int count)
{
    ValueLines got = readValueLines(path, count);
    found(path, got.status);
    return got;
}

void SettingLinesKeeper::save(const QString& path, QStringList& lines)
{
    write([&] { filelines(QStringLiteral("save"), path, lines); });
}

void SettingLinesKeeper::saveValues(const QString& path, const QStringList& lines)
{
    write([&] { writeValueLines(path, lines); });
}
