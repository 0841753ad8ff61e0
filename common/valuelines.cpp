#include "valuelines.h"
#include "files.h"

#include <limits>

ValueLines readValueLines(const QString& path, int count)
{
    ValueLines out;
    // The file holds a few short lines; a damaged giant one is cut short.
    const TextLines t = readTextLines(path, 64 * 1024);
    out.status = t.status;
    for (const QString& line : t.lines) {
        if (int(out.values.size()) >= count)
            break;
        out.values.push_back(settingvalue(line, std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max()));
    }
    return out;
}

void writeValueLines(const QString& path, const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toLatin1() + "\r\n";
    writefile(path, bytes);
}
