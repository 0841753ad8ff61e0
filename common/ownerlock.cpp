#include "ownerlock.h"

#include "regularfile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr int kOpenFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW;

// Whoever can write in the folder may put anything at the lock's path. A
// link, followed, would lock (and widen) what it points at, and a dangling
// one would let each program fall back on no lock at all; a second name of
// another file is no file any program made to be a lock. Only a regular
// file with one name is taken for the lock file.
bool isLockFile(const struct stat& st)
{
    return S_ISREG(st.st_mode) && st.st_nlink == 1;
}

// The lock file that is there, open; -1 when it is none, or this user may
// not open it: the lock is in it, whoever holds it, and nothing else may
// stand in for it. What is there is looked at before it is opened, since
// opening a device can act on it, and only what was looked at is opened.
// An open that fails only for a write it was not allowed is tried again
// read-only: flock needs no write access.
int openLockFile(const QByteArray& name)
{
    const int held = holdpath(name);
    if (held < 0)
        return -1;
    struct stat there {};
    int fd = -1;
    if (::fstat(held, &there) == 0 && isLockFile(there)) {
        fd = openheld(held, name, O_RDWR, there);
        if (fd < 0 && (errno == EACCES || errno == EROFS))
            fd = openheld(held, name, O_RDONLY, there);
    }
    ::close(held);
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !isLockFile(st))) {
        ::close(fd);
        return -1;
    }
    // One made narrow by an older program is opened to all by its owner;
    // no one else may change its mode, and needs not try.
    if (fd >= 0)
        widenown(fd, st);
    return fd;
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
    if (m_lockFd >= 0)
        return true;
    const QByteArray name = QFile::encodeName(lockPath(path));
    // Made with no other open in between, so that it is this program that
    // sets its mode, past whatever the umask would have taken away. O_EXCL
    // makes nothing through a link: whatever is there, it fails.
    int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | kOpenFlags, sharedmode);
    if (fd >= 0) {
        ::fchmod(fd, sharedmode);
    } else if (errno != EEXIST) {
        // Nothing there, and nothing can be made: no count can be saved
        // beside it either, which its owner finds for itself.
        return true;
    } else {
        fd = openLockFile(name);
        if (fd < 0)
            return false;
    }
    // The lock file is never removed: a holder that unlinked it on release
    // could leave a waiting program locking a file no newcomer sees. flock,
    // not fcntl locks: it belongs to this open file alone, so another open
    // of the same file, in this program too, is refused.
    switch (lockAtOnce(fd)) {
    case Lock::Taken:
        m_lockFd = fd;
        return true;
    case Lock::Held:
        ::close(fd);
        return false;
    case Lock::Unlocked:
        break;
    }
    ::close(fd);
    return true;
}

void OwnerLock::release()
{
    // Closing the only open file drops its lock.
    if (m_lockFd >= 0)
        ::close(m_lockFd);
    m_lockFd = -1;
}
