#pragma once
// Whether a path is a file the program may open: a settings or data file is
// opened only when it is a regular file. A FIFO would block the open, and a
// folder or device in place of a file counts as missing.

#include <QString>

class QFile;

// True when path names a regular file (after following links).
bool isregularfile(const QString& path);

// Why path cannot be read or written as a file, in words ("it is a folder,
// not a file"); "" when it is a regular file or nothing is there.
QString notafile(const QString& path);

// Opens path for reading into f when it is a regular file. The path is
// checked before the open (opening a serial device would raise its modem
// lines) and the open file after it, non-blocking, so a FIFO put in its
// place meanwhile never blocks. False otherwise, f left closed.
bool openregular(const QString& path, QFile& f);
