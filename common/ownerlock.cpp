#include "ownerlock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

OwnerLock::~OwnerLock()
{
    release();
}

bool OwnerLock::acquire(const QString& path)
{
    if (m_fd >= 0)
        return true;
    const QByteArray name = QFile::encodeName(lockPath(path));
    int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    // A lock file made by another user, or a read-only folder that has one.
    if (fd < 0)
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    // Where no lock file can be made (a read-only folder), the counted file
    // carries the lock itself: programs there cannot save a number, but two
    // of them would still hand out the same ones.
    if (fd < 0) {
        fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        struct stat st {};
        if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
            ::close(fd);
            fd = -1;
        }
    }
    if (fd < 0)
        return true;
    // The file is never removed: a holder that unlinked it on release could
    // leave a waiting program locking a file no newcomer sees. flock, not
    // fcntl locks: it belongs to this open file alone, so another open of
    // the same file, in this program too, is refused.
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        m_fd = fd;
        return true;
    }
    const bool taken = errno == EWOULDBLOCK;
    ::close(fd);
    return !taken;
}

void OwnerLock::release()
{
    if (m_fd < 0)
        return;
    // Closing the only open file of it drops the lock.
    ::close(m_fd);
    m_fd = -1;
}
