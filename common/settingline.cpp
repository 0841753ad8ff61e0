#include "settingline.h"
#include "files.h"
#include "owntext.h"
#include "regularfile.h"
#include "savefile.h"

namespace {
constexpr qint64 kReadBytes = 64 * 1024;

QByteArray lineBytes(const QString& text)
{
    QString line = text;
    line.replace(u'\r', u' ').replace(u'\n', u' ');
    return encodeOwnText(line + QStringLiteral("\r\n"));
}
} // namespace

SettingLine readSettingLineChecked(const QString& path)
{
    SettingLine out;
    if (!isregularfile(path))
        return out; // Missing
    bool more = false;
    const std::optional<QByteArray> bytes = readfilehead(path, kReadBytes, &more);
    if (!bytes) {
        out.status = SettingLine::Unreadable;
        return out;
    }
    qsizetype end = 0;
    while (end < bytes->size() && bytes->at(end) != '\r' && bytes->at(end) != '\n')
        ++end;
    if (end == bytes->size() && more) {
        out.status = SettingLine::TooLarge;
        return out;
    }
    const QByteArray line = bytes->left(end);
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

QString readSettingLine(const QString& path)
{
    return readSettingLineChecked(path).text;
}

void writeSettingLineChecked(const QString& path, const QString& text)
{
    writefile(path, lineBytes(text));
}

bool writeSettingLine(const QString& path, const QString& text)
{
    return savebytes(path, lineBytes(text));
}
