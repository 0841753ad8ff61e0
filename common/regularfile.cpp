#include "regularfile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool isregularfile(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo fi(path);
    return fi.exists() && fi.isFile();
}

QString notafile(const QString& path)
{
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QString();
    return notafilemode(st.st_mode);
}

QString notafilemode(mode_t mode)
{
    if (S_ISREG(mode))
        return QString();
    if (S_ISDIR(mode))
        return QStringLiteral("it is a folder, not a file");
    if (S_ISFIFO(mode))
        return QStringLiteral("it is a named pipe (FIFO), not a file");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("it is a device, not a file");
    if (S_ISLNK(mode))
        return QStringLiteral("it is a link, not a file");
    return QStringLiteral("it is not a regular file");
}

bool openregular(const QString& path, QFile& f)
{
    if (!isregularfile(path))
        return false;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

void widenown(int fd, const struct stat& st)
{
    if (S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_uid == ::geteuid() && (st.st_mode & sharedmode) != sharedmode)
        ::fchmod(fd, (st.st_mode & 07777) | sharedmode);
}

int holdpath(const QByteArray& name)
{
    return ::open(name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
}

int openheld(int held, const QByteArray& name, int flags, const struct stat& looked)
{
    const int how = flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    char proc[48];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", held);
    int fd = ::open(proc, how);
    if (fd >= 0 || (errno != ENOENT && errno != ENOTDIR))
        return fd;
    // No /proc: the path again, checked to be the same file once open.
    fd = ::open(name.constData(), how | O_NOFOLLOW);
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || st.st_dev != looked.st_dev || st.st_ino != looked.st_ino)) {
        ::close(fd);
        errno = ESTALE;
        return -1;
    }
    return fd;
}
