#include "logfile.h"

#include "files.h"
#include "owntext.h"
#include "regularfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// What the system's mask leaves of read and write for all, as a file made
// any other way gets.
const QFileDevice::Permissions logPermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                | QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                                | QFileDevice::ReadOther | QFileDevice::WriteOther;

// Writes bytes at the end of f, synced to the disk when asked. A disk that
// fills takes part of them: left there, the part would have the next line
// glued onto it, a plausible wrong value (12 and 12.350 read as 1212.350),
// so the file is cut back to what it held before.
bool appendBytes(QFile& f, const QByteArray& bytes, bool synced)
{
    const qint64 before = f.size();
    if (f.write(bytes) == bytes.size() && (!synced || ::fsync(f.handle()) == 0))
        return true;
    f.resize(before);
    return false;
}

// Appends the line to the open file, the header first when the file is
// empty. A file made where it stands (a file system that can give a file
// its name only so) is empty until its maker's first line is in, and stays
// empty when that line fails: whichever program writes into it first
// writes the header. Appends take turns, so only one sees it empty, and
// one cut back by a full disk takes no other program's line with it. A
// file system without locks leaves them to chance, as before.
bool appendWithHeader(QFile& f, const QByteArray& header, const QByteArray& line, bool synced)
{
    ::flock(f.handle(), LOCK_EX); // released by the close
    const bool ok = appendBytes(f, f.size() == 0 ? header + line : line, synced);
    f.close();
    return ok && f.error() == QFileDevice::NoError;
}

enum class Made { Created, Taken, Failed };

// The file made where it stands. A failed first line leaves it empty, not
// removed: another program may have found it and be waiting to append.
Made createInPlace(const QString& path, const QByteArray& header, const QByteArray& line, bool synced,
                   QFileDevice::Permissions perms)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::NewOnly | QIODevice::Unbuffered, perms)) {
        const QFileInfo now(path);
        return now.exists() || now.isSymLink() ? Made::Taken : Made::Failed;
    }
    return appendWithHeader(f, header, line, synced) ? Made::Created : Made::Failed;
}

// A new file is written whole under a name of its own beside it, and takes
// its name only when no file has that name by then: another program may
// have created it since it was looked for. So no one sees the file without
// its header, and a failed first line never takes with it a line another
// program appended. Taken: the file exists now, and nothing was written.
// (A program killed in between leaves the part behind, a hidden file.)
Made createWhole(const QString& path, const QByteArray& header, const QByteArray& line, bool synced,
                 QFileDevice::Permissions perms)
{
    static std::atomic<quint64> made {0};
    const QFileInfo info(path);
    QFile part;
    for (;;) {
        part.setFileName(info.dir().filePath(QStringLiteral(".%1.%2-%3.part")
                                                 .arg(info.fileName().left(40))
                                                 .arg(::getpid())
                                                 .arg(made++)));
        if (part.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered, perms))
            break;
        const QFileInfo left(part.fileName());
        if (!left.exists() && !left.isSymLink())
            return Made::Failed; // the folder refuses; else a crashed run left this name
    }
    const bool whole = appendBytes(part, header + line, synced);
    part.close();
    const QByteArray from = QFile::encodeName(part.fileName());
    if (!whole || part.error() != QFileDevice::NoError) {
        ::unlink(from.constData());
        return Made::Failed;
    }
    const QByteArray to = QFile::encodeName(path);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return Made::Created;
    const int why = errno;
    // A file system that cannot rename without replacing (NFS) refuses a
    // second name that is taken just the same.
    const bool noRename = why == EINVAL || why == ENOSYS;
    const bool linked = noRename && ::link(from.constData(), to.constData()) == 0;
    const int linkWhy = errno;
    ::unlink(from.constData());
    if (linked)
        return Made::Created;
    if (why == EEXIST || (noRename && linkWhy == EEXIST))
        return Made::Taken;
    // One with neither (some network shares) can only make it in place.
    return noRename ? createInPlace(path, header, line, synced, perms) : Made::Failed;
}

bool appendLine(const QString& path, const QString& header, const QString& line, bool synced,
                QFileDevice::Permissions created)
{
    if (path.isEmpty())
        return false;
    // A log is one byte per character from its first line on; a line that
    // cannot be written so is refused whole rather than written with "?".
    if (firstUnfitChar(header) >= 0 || firstUnfitChar(line) >= 0)
        return false;
    // A link another user planted on the way would take the line into a
    // file of that user's choosing, or make a new one where that user
    // chose: such a link is refused as a save refuses it.
    if (!untrustedlink(path).isEmpty())
        return false;
    const QByteArray bytes = line.toLatin1() + "\r\n";
    const QByteArray head = header.isEmpty() ? QByteArray() : header.toLatin1() + "\r\n";
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) {
        switch (createWhole(path, head, bytes, synced, created)) {
        case Made::Created:
            // The line was synced; a folder that cannot be opened keeps
            // the file's name on the disk in its own time.
            if (!synced || syncfolderof(path) != FolderSync::Failed)
                return true;
            // The disk would not keep the name: taken back as a failed line is.
            QFile::remove(path);
            return false;
        case Made::Failed:
            return false;
        case Made::Taken:
            break; // made meanwhile by another program: the line joins its file
        }
    }
    // Opening a FIFO for writing would wait for a reader; a device is no log.
    if (!isregularfile(path))
        return false;
    QFile f(path);
    // Unbuffered: the line goes to the system in one write, and a failure
    // is seen here, not at a later flush. Never created here: a new file
    // is made whole above, where the file system allows it.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered | QIODevice::ExistingOnly))
        return false;
    return appendWithHeader(f, head, bytes, synced);
}

} // namespace

bool appendLog(const QString& path, const QString& header, const QString& line)
{
    return appendLine(path, header, line, false, logPermissions);
}

bool appendRecord(const QString& path, const QString& header, const QString& line,
                  QFileDevice::Permissions created)
{
    return appendLine(path, header, line, true, created);
}

LogSequence::Result LogSequence::append(const QString& path, const QString& header, const QString& line)
{
    if (appendLog(path, header, line)) {
        m_failing = false;
        return Written;
    }
    const bool again = m_failing && m_failedPath == path;
    m_failing = true;
    m_failedPath = path;
    return again ? FailedAgain : Failed;
}
