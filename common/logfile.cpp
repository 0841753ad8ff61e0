#include "logfile.h"

#include "files.h"
#include "owntext.h"

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {

// What the system's mask leaves of read and write for all, as a file made
// any other way gets.
const QFileDevice::Permissions logPermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                | QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                                | QFileDevice::ReadOther | QFileDevice::WriteOther;

bool appendLine(const QString& path, const QString& header, const QString& line, bool synced,
                QFileDevice::Permissions created)
{
    if (path.isEmpty())
        return false;
    // A log is one byte per character from its first line on; a line that
    // cannot be written so is refused whole rather than written with "?".
    if (firstUnfitChar(header) >= 0 || firstUnfitChar(line) >= 0)
        return false;
    const QFileInfo info(path);
    const bool fresh = !info.exists() && !info.isSymLink();
    // Opening a FIFO for writing would wait for a reader; a device is no log.
    if (!fresh && !isregularfile(path))
        return false;
    QFile f(path);
    // Unbuffered: the line goes to the system in one write, and a failure
    // is seen here, not at a later flush.
    QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered;
    if (fresh)
        mode |= QIODevice::NewOnly;
    if (!f.open(mode, created))
        return false;
    const qint64 before = f.size();
    QByteArray out;
    if (fresh && !header.isEmpty())
        out += header.toLatin1() + "\r\n";
    out += line.toLatin1() + "\r\n";
    bool ok = f.write(out) == out.size();
    if (ok && synced)
        // A folder that cannot be opened (one the user may write in but
        // not list) keeps the new file's name on the disk in its own time.
        ok = ::fsync(f.handle()) == 0 && (!fresh || syncfolderof(path) != FolderSync::Failed);
    if (ok) {
        f.close();
        return f.error() == QFileDevice::NoError;
    }
    // A disk that filled took part of the line. Left there, the part would
    // have the next line written glued onto it, a plausible wrong value
    // (12 and 12.350 read as 1212.350); a new file would lose its header.
    if (fresh) {
        f.close();
        QFile::remove(path);
    } else {
        f.resize(before);
        f.close();
    }
    return false;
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
