#include "valuelines.h"
#include "files.h"
#include "textlines.h"

#include <limits>

std::vector<std::optional<double>> readValueLines(const QString& path, int count)
{
    std::vector<std::optional<double>> out;
    // The file holds a few short lines; a damaged giant one is cut short.
    const TextLines t = readTextLines(path, 64 * 1024);
    for (const QString& line : t.lines) {
        if (int(out.size()) >= count)
            break;
        out.push_back(settingvalue(line, std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max()));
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
