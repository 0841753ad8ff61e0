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

QString notownfile(const struct stat& st)
{
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("it is a link, which is not followed here: the file must stand in the folder itself");
    const QString kind = notafilemode(st.st_mode);
    if (!kind.isEmpty())
        return kind;
    if (st.st_nlink > 1)
        return QStringLiteral("it is a second name (a hard link) of a file, which is not used here: the file must "
                              "have no other name");
    return QString();
}

namespace {
// Opens the file that the O_PATH handle held stands for (how: the open's
// flags). Where the system cannot reopen a handle (no /proc), name is
// opened, not followed, and must still be the file looked at.
int openheld(int held, const QByteArray& name, int how, const struct stat& looked)
{
    char proc[48];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", held);
    int fd = ::open(proc, how);
    if (fd >= 0 || (errno != ENOENT && errno != ENOTDIR))
        return fd;
    fd = ::open(name.constData(), how | O_NOFOLLOW);
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || st.st_dev != looked.st_dev || st.st_ino != looked.st_ino)) {
        ::close(fd);
        errno = ESTALE;
        return -1;
    }
    return fd;
}
} // namespace

OwnFile openownfile(const QByteArray& name, bool writable)
{
    OwnFile out;
    // Looks at what fd stands for: false, fd closed, where that cannot be
    // done or it is no file of the folder's own.
    const auto looked = [&out](int fd) {
        if (::fstat(fd, &out.st) != 0)
            out.error = errno;
        else
            out.why = notownfile(out.st);
        if (out.error == 0 && out.why.isEmpty())
            return true;
        ::close(fd);
        return false;
    };
    // A handle that reads and writes nothing, on what stands at the path
    // itself: a link there is held, not followed.
    const int held = ::open(name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (held < 0) {
        out.error = errno;
        return out;
    }
    if (!looked(held))
        return out;
    const int how = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    int fd = openheld(held, name, how | (writable ? O_RDWR : O_RDONLY), out.st);
    if (fd < 0 && writable && (errno == EACCES || errno == EROFS)) {
        fd = openheld(held, name, how | O_RDONLY, out.st);
        out.readOnly = fd >= 0;
    }
    const int openError = errno;
    ::close(held);
    if (fd < 0) {
        out.error = openError;
        return out;
    }
    // Once open it is looked at again: its names may have changed between.
    if (!looked(fd))
        return out;
    out.fd = fd;
    return out;
}

mode_t sharedmodein(mode_t folderMode)
{
    return 0644 | (folderMode & S_IWGRP) | (folderMode & S_IWOTH);
}

mode_t sharedmodefor(const QByteArray& name)
{
    struct stat folder {};
    const QByteArray at = QFile::encodeName(QFileInfo(QFile::decodeName(name)).absolutePath());
    return ::stat(at.constData(), &folder) == 0 ? sharedmodein(folder.st_mode) : mode_t(0644);
}

void fitownmode(int fd, const struct stat& st, const QByteArray& name)
{
    if (!notownfile(st).isEmpty() || st.st_uid != ::geteuid())
        return;
    const mode_t want = sharedmodefor(name);
    if ((st.st_mode & 07777) != want)
        ::fchmod(fd, want);
}
