#include "ownerlock.h"

#include "files.h"
#include "regularfile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The words for a lock file that could not be opened or made (error: the
// errno of the step that failed).
QString openFailure(int error)
{
    if (error == EACCES || error == EPERM)
        return QStringLiteral("this user may not open it");
    return qt_error_string(error);
}

QString makeFailure(int error)
{
    if (error == EACCES || error == EPERM)
        return QStringLiteral("it cannot be made: this user may not write in its folder");
    if (error == ENOENT)
        return QStringLiteral("it cannot be made: its folder does not exist");
    // No space, no inode, a quota, a read-only file system: the system's
    // own words name which.
    return QStringLiteral("it cannot be made: ") + qt_error_string(error);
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
    m_heldElsewhere = false;
    m_why.clear();
    const auto refuse = [this](const QString& why) {
        m_why = why;
        return false;
    };
    // Made or opened only where a save of the file would go: through the
    // folders' links a save trusts.
    const QString untrusted = untrustedlink(lockPath(path));
    if (!untrusted.isEmpty())
        return refuse(untrusted);
    const QByteArray name = QFile::encodeName(lockPath(path));
    int fd = -1;
    // Two tries: a lock file found there may be gone again before it is
    // looked at.
    for (int attempt = 0; fd < 0 && attempt < 2; ++attempt) {
        // Made with no other open in between, so that it is this program
        // that sets its mode, past whatever the umask would have taken away.
        // O_EXCL makes nothing through a link: whatever is there, it fails.
        fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW,
                    0600);
        if (fd >= 0) {
            ::fchmod(fd, sharedmodefor(name));
            break;
        }
        if (errno != EEXIST)
            return refuse(makeFailure(errno));
        // Whoever can write in the folder may put anything at the lock's
        // path. A link, followed, would lock (and open up) what it points
        // at, and a dangling one would let each program fall back on no lock
        // at all; a second name of another file is no file any program made
        // to be a lock. flock needs no write access: a lock file this user
        // may only read serves as well.
        const OwnFile there = openownfile(name, true);
        if (!there.why.isEmpty())
            return refuse(there.why);
        if (there.fd < 0 && there.error != ENOENT)
            return refuse(openFailure(there.error));
        fd = there.fd;
        if (fd >= 0)
            fitownmode(fd, there.st, name);
    }
    if (fd < 0)
        return refuse(QStringLiteral("it was removed each time it was about to be opened"));
    // The lock file is never removed: a holder that unlinked it on release
    // could leave a waiting program locking a file no newcomer sees. flock,
    // not fcntl locks: it belongs to this open file alone, so another open
    // of the same file, in this program too, is refused.
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    const int error = errno;
    if (rc == 0) {
        m_lockFd = fd;
        return true;
    }
    ::close(fd);
    if (error == EWOULDBLOCK) {
        m_heldElsewhere = true;
        return refuse(QStringLiteral("another program holds it"));
    }
    // A file system without locks would keep no one out.
    return refuse(QStringLiteral("its file system cannot lock it (") + qt_error_string(error) + u')');
}

void OwnerLock::release()
{
    // Closing the only open file drops its lock.
    if (m_lockFd >= 0)
        ::close(m_lockFd);
    m_lockFd = -1;
}
