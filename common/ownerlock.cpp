#include "ownerlock.h"

#include "regularfile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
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
    int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW,
                    0600);
    if (fd >= 0) {
        ::fchmod(fd, sharedmodefor(name));
    } else if (errno != EEXIST) {
        // Nothing there, and nothing can be made: no count can be saved
        // beside it either, which its owner finds for itself.
        return true;
    } else {
        // Whoever can write in the folder may put anything at the lock's
        // path. A link, followed, would lock (and open up) what it points
        // at, and a dangling one would let each program fall back on no lock
        // at all; a second name of another file is no file any program made
        // to be a lock. The lock is in the file there, whoever holds it, and
        // nothing else may stand in for it. flock needs no write access: a
        // lock file this user may only read serves as well.
        const OwnFile there = openownfile(name, true);
        if (there.fd < 0)
            return false;
        fd = there.fd;
        fitownmode(fd, there.st, name);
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
