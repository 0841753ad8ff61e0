#pragma once
// A design tool's settings file: one number per line, its boxes' values in
// the window's own order.

#include "textlines.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

struct ValueLines {
    // How the read went (readTextLines): Unreadable for a regular file this
    // user may not read or whose read failed, Missing for none or something
    // else in its place, TooLarge for a damaged giant one, cut short.
    TextLines::Status status = TextLines::Missing;
    std::vector<std::optional<double>> values;
};

// The leading number of each line of a settings file, at most `count`
// lines; a missing, empty, unreadable or short file gives fewer values.
// Every finite value is taken, as the boxes can hold any (a pasted
// negative, a whole number past fifteen digits) and the file is written
// from them; a line that holds no number, or an infinite one, gives none:
// the caller keeps its default there. Lines end in CR LF, LF or CR. Only a
// regular file is read.
ValueLines readValueLines(const QString& path, int count);
// Writes one text per line, CR LF ended, replacing the file only when
// complete. Raises VError naming the file and saying why when it cannot.
void writeValueLines(const QString& path, const QStringList& lines);
