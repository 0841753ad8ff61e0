#include "ownerlock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr int kOpenFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
// Every user who may use the folder opens the lock file: one who could
// not would have no lock to contend for.
constexpr mode_t kShared = S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH;

// An open that fails only for a write it was not allowed is tried again
// read-only: flock needs no write access, and a file another user made, or
// one in a read-only folder, still carries the lock.
int openForLock(const QByteArray& name)
{
    const int fd = ::open(name.constData(), O_RDWR | kOpenFlags);
    if (fd >= 0 || errno == ENOENT)
        return fd;
    return ::open(name.constData(), O_RDONLY | kOpenFlags);
}

enum class Lock { Taken, Held, Unlocked };

Lock lockAtOnce(int fd)
{
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0)
        return Lock::Taken;
    // A file system without locks keeps no one out; that is no holder.
    return errno == EWOULDBLOCK ? Lock::Held : Lock::Unlocked;
}
} // namespace

OwnerLock::~OwnerLock()
{
    release();
}

bool OwnerLock::acquire(const QString& path)
{
    if (m_lockFd >= 0 || m_fileFd >= 0)
        return true;
    const QByteArray lockName = QFile::encodeName(lockPath(path));
    // Made with no other open in between, so that it is this program that
    // sets its mode, past whatever the umask would have taken away.
    int lockFd = ::open(lockName.constData(), O_RDWR | O_CREAT | O_EXCL | kOpenFlags, kShared);
    if (lockFd >= 0) {
        ::fchmod(lockFd, kShared);
    } else {
        lockFd = openForLock(lockName);
        // A lock file that is there but not for this user: the lock is in
        // it, whoever holds it, and no other lock may stand in for it.
        struct stat there {};
        if (lockFd < 0 && ::stat(lockName.constData(), &there) == 0)
            return false;
        // One made narrow by an older program is opened to all by its
        // owner; no one else may change its mode, and needs not try.
        struct stat st {};
        if (lockFd >= 0 && ::fstat(lockFd, &st) == 0 && (st.st_mode & kShared) != kShared)
            ::fchmod(lockFd, (st.st_mode & 07777) | kShared);
    }
    // The counted file is locked as well, through a read-only open: where
    // no lock file can be made (a read-only folder) it carries the lock
    // alone. A program that could make the lock file (root there) then
    // still meets the one that could not.
    int fileFd = ::open(QFile::encodeName(path).constData(), O_RDONLY | kOpenFlags);
    struct stat st {};
    if (fileFd >= 0 && (::fstat(fileFd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fileFd);
        fileFd = -1;
    }
    // The lock file is never removed: a holder that unlinked it on release
    // could leave a waiting program locking a file no newcomer sees. The
    // counted file is replaced by each save, but its lock stands alone only
    // where no one has made the lock file, and there no one saves: whoever
    // can write in the folder makes the lock file first. flock, not fcntl
    // locks: it belongs to this open file alone, so another open of the
    // same file, in this program too, is refused.
    bool held = false;
    for (int* fd : {&lockFd, &fileFd}) {
        if (*fd < 0 || held)
            continue;
        const Lock got = lockAtOnce(*fd);
        held = got == Lock::Held;
        if (got != Lock::Taken) {
            ::close(*fd);
            *fd = -1;
        }
    }
    m_lockFd = lockFd;
    m_fileFd = fileFd;
    if (held)
        release();
    // With neither file to open there is no count to share: nothing is
    // locked, and nothing keeps the window shut.
    return !held;
}

void OwnerLock::release()
{
    // Closing the only open file of each drops its lock.
    for (int* fd : {&m_lockFd, &m_fileFd}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}
