#pragma once
// Whether a path is a file the program may open: a settings or data file is
// opened only when it is a regular file. A FIFO would block the open, and a
// folder or device in place of a file counts as missing.

#include <QString>

#include <sys/types.h>

class QFile;
struct stat;

// True when path names a regular file (after following links).
bool isregularfile(const QString& path);

// Why path cannot be read or written as a file, in words ("it is a folder,
// not a file"); "" when it is a regular file or nothing is there.
QString notafile(const QString& path);
// The same words for a file of this type (st_mode); "" for a regular file.
// A link, which notafile never meets, is named too.
QString notafilemode(mode_t mode);

// Opens path for reading into f when it is a regular file. The path is
// checked before the open (opening a serial device would raise its modem
// lines) and the open file after it, non-blocking, so a FIFO put in its
// place meanwhile never blocks. False otherwise, f left closed.
bool openregular(const QString& path, QFile& f);

// What stands at name itself, a link not followed, taken by a handle that
// reads and writes nothing (O_PATH): it can be looked at (fstat) and then
// opened as the very file looked at (openheld), so that nothing but what
// was looked at is opened, whatever is put at the path between. -1 with
// errno set when nothing is there.
int holdpath(const QByteArray& name);
// Opens the file held (flags: O_RDONLY or O_RDWR; never blocking, never a
// controlling terminal); -1 with errno set. Where the system cannot reopen
// a handle, name is opened, not followed, and must still be the file looked
// at (looked: the held handle's fstat).
int openheld(int held, const QByteArray& name, int flags, const struct stat& looked);

// Readable and writable by every user: the mode of a file that all users
// of a shared program folder use in turn (a lock file, a counter).
constexpr mode_t sharedmode = 0666;
// Adds sharedmode to the mode of the open file fd (st its fstat) where it
// is this user's own regular file with one name. Another user's file is
// never changed, nor one reached by a second name, which may be any file.
void widenown(int fd, const struct stat& st);
