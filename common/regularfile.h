#pragma once
// Whether a path is a file the program may open: a settings or data file is
// opened only when it is a regular file. A FIFO would block the open, and a
// folder or device in place of a file counts as missing.

#include <QString>

#include <sys/stat.h>
#include <sys/types.h>

class QFile;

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

// What stands at a path, its last step not followed (an lstat, or the
// fstat of a handle that was not let follow it), as a file that the users of
// a folder use in turn: "" when it is a regular file with one name, else
// why it is no such file, in words. A link is never followed there, whoever
// made it (it could lead anywhere another user chose), and a second (hard)
// name of a file may be any file.
QString notownfile(const struct stat& st);

// A file of a folder's own, opened by openownfile.
struct OwnFile {
    int fd = -1;          // the open file, which the caller closes; -1 when not opened
    struct stat st {};    // the open file's fstat; what stood there when not opened
    int error = 0;        // errno of the step that failed; ENOENT: nothing is there
    QString why;          // why what stands there is not such a file (notownfile); "" otherwise
    bool readOnly = false; // writable was asked, and only the write was refused
};
// Opens what stands at name only where it is a regular file with one name
// (notownfile), and only as the very file looked at: what is there is taken
// by a handle that reads and writes nothing, looked at before it is opened
// (opening a device can act on it), opened through that handle whatever is
// put at the path meanwhile, and looked at again once open. Anything else
// is neither opened nor changed. writable asks for reading and writing;
// where only the write is refused (EACCES, EROFS) the file is opened
// read-only. Never blocks, never takes a controlling terminal.
OwnFile openownfile(const QByteArray& name, bool writable);

// The mode of a file that the users of a folder use in turn (a counter, its
// lock file), for a folder of mode folderMode: readable by every user, and
// writable by its group and by other users only as far as the folder lets
// them write in it. A file more open than its folder would let a user who
// may not make or replace files there change it in place, or give it a
// second name elsewhere.
mode_t sharedmodein(mode_t folderMode);
// The same for a file at name, from its folder as it is now; readable by
// every user, writable by its owner alone, when the folder cannot be looked
// at.
mode_t sharedmodefor(const QByteArray& name);
// Gives the open file fd at name (st its fstat) the mode sharedmodefor(name)
// where it is this user's own regular file with one name: one made narrow
// by an older program is widened, one left more open than its folder is
// narrowed. Another user's file is never changed, nor one reached by a
// second name, which may be any file.
void fitownmode(int fd, const struct stat& st, const QByteArray& name);
