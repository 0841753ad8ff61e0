#include "files.h"
#include "timeslice.h"
#include "numtext.h"
#include "owntext.h"
#include "regularfile.h"
#include "textlines.h"
#include "verror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <map>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kSettingsLines = 100;
// A settings file is a few hundred bytes; reading stops here so an oversized
// or binary file given by mistake cannot exhaust memory.
constexpr qint64 kMaxSettingsBytes = 16 * 1024 * 1024;

bool hasWildcard(const QString& name)
{
    return name.contains(u'*') || name.contains(u'?');
}

bool matches(const QFileInfo& fi, bool foldersToo)
{
    if (fi.isHidden())
        return false;
    if (fi.isFile())
        return true;
    return foldersToo && fi.isDir();
}

bool lookup(const QString& path, bool foldersToo)
{
    if (path.isEmpty())
        return false;
    const qsizetype s = path.lastIndexOf(QDir::separator());
    const QString name = s < 0 ? path : path.mid(s + 1);
    const QString folder = s < 0 ? QStringLiteral(".") : (s == 0 ? QString(QDir::separator()) : path.left(s));
    if (!hasWildcard(name)) {
        if (hasWildcard(folder))
            return false;
        return matches(QFileInfo(path), foldersToo);
    }
    if (hasWildcard(folder))
        return false;
    // "*" and "?" are the only wildcards; everything else matches itself.
    // A trailing ".*" also matches names without an extension, so "*.*"
    // means every file.
    const bool anyExtension = name.endsWith(QLatin1String(".*"));
    const QString stem = anyExtension ? name.left(name.size() - 2) : name;
    QString re;
    for (const QChar c : stem) {
        if (c == u'*')
            re += QStringLiteral(".*");
        else if (c == u'?')
            re += u'.';
        else
            re += QRegularExpression::escape(QString(c));
    }
    if (anyExtension)
        re += QStringLiteral("(\\..*)?");
    const QRegularExpression rx(QRegularExpression::anchoredPattern(re));
    QDir dir(folder);
    if (!dir.exists())
        return false;
    const QDir::Filters filters = QDir::Files | QDir::NoDotAndDotDot | (foldersToo ? QDir::Dirs : QDir::Filters());
    const QFileInfoList entries = dir.entryInfoList(filters);
    for (const QFileInfo& fi : entries)
        if (rx.match(fi.fileName()).hasMatch() && matches(fi, foldersToo))
            return true;
    return false;
}

QString cleanedPath(const QString& trimmed)
{
    const QChar sep = QDir::separator();
    QString out;
    out.reserve(trimmed.size());
    for (const QChar c : trimmed) {
        if (c == u'*' || c == u'?' || c == u'<' || c == u'>' || c == u'|')
            continue;
        // "/" is dropped only where it is not the separator.
        if (c == u'/' && sep != u'/')
            continue;
        out += c;
    }
    return out;
}

QString part(const QString& trimmedPath, int which)
{
    if (trimmedPath.isEmpty())
        return QString();
    QString p = cleanedPath(trimmedPath);
    const QChar sep = QDir::separator();
    const qsizetype s = p.lastIndexOf(sep); // -1 when absent
    // Dots count only within the file name, so a dotted folder never cuts it.
    const qsizetype d1 = p.indexOf(u'.', s + 1);
    const qsizetype d2 = d1 < 0 ? -1 : p.indexOf(u'.', d1 + 1);
    if (d2 >= 0)
        p.truncate(d2);
    const QString folder = s < 0 ? QString() : p.left(s);
    QString base, ext, dot;
    if (d1 >= 0) {
        base = p.mid(s + 1, d1 - s - 1);
        ext = p.mid(d1 + 1);
        dot = QStringLiteral(".");
    } else {
        base = p.mid(s + 1);
    }
    switch (which) {
    case 0: return base + dot + ext;
    case 1: return base;
    case 2: return ext;
    case 3: return folder;
    case 4: return folder + sep + base + dot + ext;
    case 5: return folder + sep + base;
    default: return QString();
    }
}

QString trimBlanks(const QString& path)
{
    qsizetype a = 0, b = path.size();
    while (a < b && path[a] == u' ')
        ++a;
    while (b > a && path[b - 1] == u' ')
        --b;
    return path.mid(a, b - a);
}

[[noreturn]] void cannotSave(const QString& path, int number, const QString& why)
{
    throw VError(number, QStringLiteral("Cannot save ") + path + QStringLiteral(": ") + why + u'.');
}

QByteArray settingsBytes(const QStringList& lines)
{
    QString text;
    for (int k = 1; k <= kSettingsLines; ++k) {
        QString v = lines[k];
        // A line end inside a value would shift every later line.
        v.replace(u'\r', u' ').replace(u'\n', u' ');
        text += v;
        text += QStringLiteral("\r\n");
    }
    return encodeOwnText(text);
}

TextLines::Status loadLines(const QString& path, QStringList& lines)
{
    const QFileInfo fi(path);
    if (!isregularfile(path) || fi.size() == 0) {
        // Missing or empty: two empty lines, written when that can be done.
        // Anything else in the file's place is left alone.
        const bool empty = fi.exists() && fi.isFile();
        if (!fi.exists() || fi.isFile()) {
            try {
                writefile(path, QByteArrayLiteral("\r\n\r\n"));
            } catch (const VError&) {
                // A read-only folder: the defaults serve this run.
            }
        }
        lines[1].clear();
        lines[2].clear();
        return empty ? TextLines::Ok : TextLines::Missing;
    }
    const TextLines file = readTextLines(path, kMaxSettingsBytes);
    // Gone since it was found: it was there, and could not be read.
    if (file.status == TextLines::Missing || file.status == TextLines::Unreadable)
        return TextLines::Unreadable;
    // A file past the size cap gives the lines of its first part.
    const QStringList got = file.lines.mid(0, kSettingsLines);
    for (qsizetype i = 0; i < got.size(); ++i)
        lines[i + 1] = got[i];
    return file.status;
}

// The text begins with a number as the plain decimal conversion reads one.
bool beginsWithNumber(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    if (i < text.size() && text[i] == u'.')
        ++i;
    return i < text.size() && text[i] >= u'0' && text[i] <= u'9';
}

// At most cap bytes of a regular file; more tells that it holds more. A
// caller that takes only whole files (wholeOnly) reads none of a larger one.
std::optional<QByteArray> readUpTo(const QString& path, qint64 cap, bool wholeOnly, bool& more)
{
    more = false;
    QFile f;
    if (!openregular(path, f))
        return std::nullopt;
    cap = std::max<qint64>(cap, 0);
    const qint64 size = std::max<qint64>(f.size(), 0);
    if (wholeOnly && size > cap) {
        more = true;
        return std::nullopt;
    }
    QByteArray bytes = f.read(std::min(cap, size));
    if (f.error() != QFileDevice::NoError)
        return std::nullopt;
    // Asked after the read, so a file that grew meanwhile is not taken as
    // ending where the read stopped.
    more = f.size() > bytes.size();
    return bytes;
}
} // namespace

std::optional<QByteArray> readfilehead(const QString& path, qint64 cap, bool* more)
{
    bool past = false;
    std::optional<QByteArray> bytes = readUpTo(path, cap, false, past);
    if (more)
        *more = past;
    return bytes;
}

std::optional<QByteArray> readfile(const QString& path, qint64 cap, bool* tooLarge)
{
    bool past = false;
    std::optional<QByteArray> bytes = readUpTo(path, cap, true, past);
    if (tooLarge)
        *tooLarge = past;
    if (past)
        return std::nullopt;
    return bytes;
}

namespace {
// Written this many bytes at a time when the event loop is served between.
constexpr qsizetype kWritePart = 1024 * 1024;

// The writes of each file (by absolute path) still under way, and the
// newest one that completed. A write that serves the event loop looks
// after each slice: once a newer write of the same file has completed, it
// gives way and the newer bytes stand. A newer write that was abandoned or
// failed changed nothing, so the older one goes on.
struct FileWrites {
    int underway = 0;
    quint64 newestDone = 0;
};
std::map<QString, FileWrites>& fileWrites()
{
    static std::map<QString, FileWrites> writes;
    return writes;
}

// A read-only mark cleared so that the file can be replaced; put back
// unless the new file was committed (or another write has replaced the
// file meanwhile, whose file is then left as it is).
class ReadOnlyMark {
public:
    explicit ReadOnlyMark(const QString& path) : m_path(path) {}
    ReadOnlyMark(const ReadOnlyMark&) = delete;
    ReadOnlyMark& operator=(const ReadOnlyMark&) = delete;
    ~ReadOnlyMark()
    {
        struct stat now {};
        if (m_cleared && ::stat(QFile::encodeName(m_path).constData(), &now) == 0 && now.st_ino == m_was.st_ino
            && now.st_dev == m_was.st_dev)
            ::chmod(QFile::encodeName(m_path).constData(), m_was.st_mode & 07777);
    }
    void clear(const QFileInfo& fi)
    {
        if (!fi.isFile() || (fi.permissions() & QFileDevice::WriteOwner))
            return;
        if (::stat(QFile::encodeName(m_path).constData(), &m_was) != 0)
            return;
        m_cleared = QFile::setPermissions(m_path, fi.permissions() | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    }
    void committed() { m_cleared = false; }

private:
    QString m_path;
    struct stat m_was {};
    bool m_cleared = false;
};

} // namespace

// One file replaced whole: the checks and the new file's start, its parts,
// and its taking the old one's place.
class ReplacingFile::Write {
public:
    explicit Write(const QString& path) : m_path(path), m_walk(walklinks(path)), m_mark(m_walk.reached)
    {
        if (path.isEmpty())
            cannotSave(path, verr::PathNotFound, QStringLiteral("no file name was given"));
        if (!m_walk.refusal.isEmpty())
            cannotSave(path, verr::PermissionDenied, m_walk.refusal);
        // From here on the file the walk reached, with no link left in its
        // path: QSaveFile would follow a link at the name by its text, up
        // from the link's name instead of from where the link led.
        const QString& target = m_walk.reached;
        const QString why = notafile(target);
        if (!why.isEmpty())
            cannotSave(path, verr::PathFileAccess, why);
        const QFileInfo fi(target);
        if (!fi.absoluteDir().exists())
            cannotSave(path, verr::PathNotFound, QStringLiteral("its folder does not exist"));
        // The read-only mark is cleared first, as the attributes are set to
        // normal before writing (QSaveFile refuses a file it may not write,
        // and the new file keeps the cleared permissions); a write that does
        // not get as far as replacing the file puts it back.
        m_mark.clear(fi);
        m_file.setFileName(target);
        if (!m_file.open(QIODevice::WriteOnly)) {
            if (!QFileInfo(fi.absolutePath()).isWritable())
                cannotSave(path, verr::PermissionDenied, QStringLiteral("this user may not write in its folder"));
            cannotSave(path, verr::PermissionDenied, m_file.errorString());
        }
        static quint64 writes = 0;
        m_mine = ++writes;
        m_key = fi.absoluteFilePath();
        // Entries of a map stay where they are while others come and go.
        m_ofFile = &fileWrites()[m_key];
        ++m_ofFile->underway;
    }
    ~Write()
    {
        // Once no write of the file is under way, none needs to know of the
        // ones that completed.
        if (--m_ofFile->underway == 0)
            fileWrites().erase(m_key);
    }
    Write(const Write&) = delete;
    Write& operator=(const Write&) = delete;

    // False when the slicer's wait was aborted: nothing is written then.
    bool put(const QByteArray& bytes, TimeSlicer* slicer)
    {
        // A full disk can take part of the data and report no error; only
        // the size of what reached it tells. The old file stays until all
        // of it did.
        bool whole = true;
        for (qsizetype at = 0; at < bytes.size() && whole; at += kWritePart) {
            const qsizetype n = qMin(kWritePart, bytes.size() - at);
            whole = m_file.write(bytes.constData() + at, n) == n;
            if (whole && slicer && !slicer->yield()) {
                m_file.cancelWriting();
                return false;
            }
            if (whole)
                giveWayToNewer();
        }
        m_size += bytes.size();
        if (!whole || !m_file.flush() || m_file.size() != m_size) {
            const QString err = m_file.error() != QFileDevice::NoError ? m_file.errorString()
                                                                       : QStringLiteral("the disk took only part of it");
            m_file.cancelWriting();
            cannotSave(m_path, verr::DeviceIO, QStringLiteral("writing failed (") + err + u')');
        }
        return true;
    }

    void commit()
    {
        giveWayToNewer();
        if (!m_file.commit())
            cannotSave(m_path, verr::DeviceIO, QStringLiteral("writing failed (") + m_file.errorString() + u')');
        m_mark.committed();
        // The new contents were synced before they took the old name; the
        // name itself lives in the folder. A settings file that counts what
        // must never repeat (a serial number) is then safe from a pulled
        // plug. The file is whole either way, so a refusal here is no
        // failed save.
        syncfolderof(m_walk.reached);
        m_ofFile->newestDone = std::max(m_ofFile->newestDone, m_mine);
    }

private:
    // Another window's save can complete only while the event loop is
    // served, between this one's parts.
    void giveWayToNewer()
    {
        if (m_ofFile->newestDone < m_mine)
            return;
        m_file.cancelWriting();
        // The window is still there and its user believes the file saved:
        // say so, and which contents the file holds instead.
        cannotSave(m_path, verr::PathFileAccess,
                   QStringLiteral("a newer save of the file was completed while this one was being written. "
                                  "The file holds that newer save's contents; this window's were not written"));
    }

    QString m_path;
    LinkWalk m_walk;
    ReadOnlyMark m_mark;
    QSaveFile m_file;
    qint64 m_size = 0;
    quint64 m_mine = 0;
    QString m_key;
    FileWrites* m_ofFile = nullptr;
};

namespace {
bool writeWhole(const QString& path, const QByteArray& given, TimeSlicer* slicer)
{
    // The caller's bytes as they are now: a caller that changes its own
    // copy while the event loop is served does not change what is written.
    const QByteArray bytes = given;
    ReplacingFile::Write write(path);
    if (!write.put(bytes, slicer))
        return false;
    write.commit();
    return true;
}
} // namespace

LinkWalk walklinks(const QString& path)
{
    // The system's own bound: a path that leads through more links fails.
    constexpr int kMaxLinks = 40;
    if (path.isEmpty())
        return {};
    QByteArray given = QFile::encodeName(path);
    if (!given.startsWith('/'))
        given = QFile::encodeName(QDir::currentPath()) + '/' + given;
    // The names still to walk, the next one last; reached: the folder
    // reached so far, with no link in it ("" for the root).
    QByteArrayList ahead = given.split('/');
    std::reverse(ahead.begin(), ahead.end());
    QByteArray reached;
    // Where the walk stops short: what it reached, then the rest as given.
    const auto endHere = [&](const QByteArray& name, QString refusal = QString()) {
        QByteArray rest = reached + '/' + name;
        for (auto it = ahead.crbegin(); it != ahead.crend(); ++it)
            rest += '/' + *it;
        return LinkWalk{std::move(refusal), QFile::decodeName(rest)};
    };
    const uid_t me = ::geteuid();
    int links = 0;
    while (!ahead.isEmpty()) {
        const QByteArray name = ahead.takeLast();
        if (name.isEmpty() || name == ".")
            continue;
        if (name == "..") {
            // The folder reached holds no link, so its parent is the one
            // the system goes up to.
            reached.truncate(std::max<qsizetype>(reached.lastIndexOf('/'), 0));
            continue;
        }
        const QByteArray at = reached + '/' + name;
        struct stat st {};
        if (::lstat(at.constData(), &st) != 0)
            return endHere(name);
        if (!S_ISLNK(st.st_mode)) {
            reached = at;
            continue;
        }
        const bool atPath = links == 0 && ahead.isEmpty();
        if (++links > kMaxLinks)
            return endHere(name, QStringLiteral("it leads through more than %1 links, which the system does not follow")
                                     .arg(kMaxLinks));
        struct stat folder {};
        const bool folderOwners = ::lstat(reached.isEmpty() ? "/" : reached.constData(), &folder) == 0
                                  && folder.st_uid == st.st_uid;
        if (st.st_uid != me && st.st_uid != 0 && !folderOwners)
            return endHere(name, atPath ? QStringLiteral("it is a link another user made, which is not followed")
                                        : QStringLiteral("it leads through ") + QFile::decodeName(at)
                                              + QStringLiteral(", a link another user made, which is not followed"));
        // Gone or no longer a link since it was looked at: a link swapped in
        // after this walk is followed all the same, so the walk ends here.
        QByteArray target(PATH_MAX, Qt::Uninitialized);
        const ssize_t n = ::readlink(at.constData(), target.data(), size_t(target.size()));
        if (n <= 0)
            return endHere(name);
        target.truncate(n);
        // A relative target goes on from the link's own folder.
        if (target.startsWith('/'))
            reached.clear();
        QByteArrayList names = target.split('/');
        std::reverse(names.begin(), names.end());
        ahead += names;
    }
    return {QString(), reached.isEmpty() ? QStringLiteral("/") : QFile::decodeName(reached)};
}

QString untrustedlink(const QString& path)
{
    return walklinks(path).refusal;
}

FolderSync syncfolderof(const QString& path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return FolderSync::NotOpened;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok ? FolderSync::Synced : FolderSync::Failed;
}

void writefile(const QString& path, const QByteArray& bytes)
{
    writeWhole(path, bytes, nullptr);
}

bool writefileServing(const QString& path, const QByteArray& bytes, TimeSlicer& slicer)
{
    return writeWhole(path, bytes, &slicer);
}

ReplacingFile::ReplacingFile() = default;
ReplacingFile::~ReplacingFile() = default;

void ReplacingFile::open(const QString& path)
{
    m_write.reset();
    m_write = std::make_unique<Write>(path);
}

void ReplacingFile::commit(const QByteArray& bytes)
{
    if (!m_write)
        return;
    // Closed whether it went or not: a failed write is over.
    const std::unique_ptr<Write> write = std::move(m_write);
    write->put(bytes, nullptr);
    write->commit();
}

void ReplacingFile::cancel()
{
    m_write.reset();
}

void StreamFile::open(const QString& path)
{
    close();
    if (path.isEmpty())
        cannotSave(path, verr::PathNotFound, QStringLiteral("no file name was given"));
    const LinkWalk walk = walklinks(path);
    if (!walk.refusal.isEmpty())
        cannotSave(path, verr::PermissionDenied, walk.refusal);
    // The file the walk reached. A link put at its name since is not
    // followed, and what stands there is looked at before it is emptied:
    // a FIFO would hold the window and a device would take the lines.
    const QByteArray name = QFile::encodeName(walk.reached);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        const int why = errno;
        const QString what = notafile(walk.reached);
        if (!what.isEmpty())
            cannotSave(path, verr::PathFileAccess, what);
        if (why == ENOENT)
            cannotSave(path, verr::PathNotFound, QStringLiteral("its folder does not exist"));
        if (why == EACCES) {
            struct stat there {};
            cannotSave(path, verr::PermissionDenied, ::lstat(name.constData(), &there) == 0
                                                         ? QStringLiteral("this user may not write it")
                                                         : QStringLiteral("this user may not write in its folder"));
        }
        cannotSave(path, verr::PathFileAccess, qt_error_string(why));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int why = errno;
        ::close(fd);
        cannotSave(path, verr::PathFileAccess, qt_error_string(why));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        cannotSave(path, verr::PathFileAccess, notafilemode(st.st_mode));
    }
    if (::ftruncate(fd, 0) != 0) {
        const int why = errno;
        ::close(fd);
        cannotSave(path, verr::DeviceIO, QStringLiteral("writing failed (") + qt_error_string(why) + u')');
    }
    m_fd = fd;
    m_size = 0;
    m_path = path;
}

bool StreamFile::writeLines(const QByteArray& lines)
{
    if (m_fd < 0)
        return false;
    qsizetype done = 0;
    while (done < lines.size()) {
        const ssize_t n = ::write(m_fd, lines.constData() + done, size_t(lines.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    if (done == lines.size()) {
        m_size += done;
        return true;
    }
    // What went out may end inside a line: left there, the next program to
    // read the file would take it for a whole one. The whole lines that
    // reached the file stay.
    const qsizetype end = done > 0 ? lines.lastIndexOf('\n', done - 1) : -1;
    // One that cannot even be cut back is closed all the same: the caller
    // tells the user.
    const int cut = ::ftruncate(m_fd, m_size + (end < 0 ? 0 : end + 1));
    Q_UNUSED(cut);
    close();
    return false;
}

void StreamFile::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

namespace {
// Why this user could not put a new file in the old one's place (old: its
// fstat, null when there is none); "" when it could.
QString cannotReplace(const QString& path, const struct stat* old)
{
    // Its folder as a save reaches it, through links a save trusts only.
    const LinkWalk walk = walklinks(path);
    if (!walk.refusal.isEmpty())
        return walk.refusal;
    const QByteArray folder = QFile::encodeName(QFileInfo(walk.reached).absolutePath());
    // Asked with the rights this program runs with, as the rename meets them.
    if (::faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) != 0)
        return errno == ENOENT ? QStringLiteral("its folder does not exist")
                               : QStringLiteral("this user may not write in its folder");
    // With the sticky bit, only the file's owner or the folder's may.
    struct stat dir {};
    const uid_t me = ::geteuid();
    if (old && ::stat(folder.constData(), &dir) == 0 && (dir.st_mode & S_ISVTX) && old->st_uid != me
        && dir.st_uid != me && me != 0)
        return QStringLiteral("it is another user's file, in a folder where only its owner may replace it");
    return QString();
}
} // namespace

std::optional<QByteArray> readsharedfile(const QString& path, qint64 cap,
                                         const std::function<bool(const QByteArray&)>& usable)
{
    const auto refuse = [&path](int number, const QString& why) {
        throw VError(number, QStringLiteral("Cannot use ") + path + QStringLiteral(": ") + why + u'.');
    };
    const QByteArray name = QFile::encodeName(path);
    const OwnFile there = openownfile(name, false);
    if (!there.why.isEmpty())
        refuse(verr::PathFileAccess, there.why);
    if (there.fd < 0) {
        if (there.error == EACCES)
            refuse(verr::PermissionDenied, QStringLiteral("this user may not read it"));
        if (there.error != ENOENT)
            refuse(verr::PathFileAccess, qt_error_string(there.error));
        const QString why = cannotReplace(path, nullptr);
        if (!why.isEmpty())
            refuse(verr::PermissionDenied, QStringLiteral("it is missing and cannot be made: ") + why);
        return std::nullopt;
    }
    QFile f;
    if (!f.open(there.fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(there.fd);
        refuse(verr::PathFileAccess, f.errorString());
    }
    const QString why = cannotReplace(path, &there.st);
    if (!why.isEmpty())
        refuse(verr::PermissionDenied, QStringLiteral("this user could not save it: ") + why);
    const QByteArray bytes = f.read(std::max<qint64>(cap, 0));
    if (f.error() != QFileDevice::NoError)
        refuse(verr::DeviceIO, QStringLiteral("it cannot be read (") + f.errorString() + u')');
    if (!usable || usable(bytes))
        fitownmode(there.fd, there.st, name);
    return bytes;
}

void writesharedfile(const QString& path, const QByteArray& bytes)
{
    if (path.isEmpty())
        cannotSave(path, verr::PathNotFound, QStringLiteral("no file name was given"));
    struct stat there {};
    if (::lstat(QFile::encodeName(path).constData(), &there) == 0 && !S_ISREG(there.st_mode))
        cannotSave(path, verr::PathFileAccess, notownfile(there));
    // The file itself is no link (above); the folders on the way are
    // followed as a save follows them, and the new file made where the
    // walk reached, beside the file it replaces.
    const LinkWalk walk = walklinks(path);
    if (!walk.refusal.isEmpty())
        cannotSave(path, verr::PermissionDenied, walk.refusal);
    const QByteArray name = QFile::encodeName(walk.reached);
    const QFileInfo fi(walk.reached);
    if (!fi.absoluteDir().exists())
        cannotSave(path, verr::PathNotFound, QStringLiteral("its folder does not exist"));
    // The new file beside the old, made here: its mode is this program's to
    // set, past the umask, and no more open than its folder.
    QByteArray temp = name + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        cannotSave(path, verr::PermissionDenied,
                   errno == EACCES ? QStringLiteral("this user may not write in its folder") : qt_error_string(errno));
    bool replaced = false;
    const auto dropTemp = qScopeGuard([&] {
        if (!replaced)
            ::unlink(temp.constData());
    });
    QFile f;
    if (!f.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        cannotSave(path, verr::DeviceIO, QStringLiteral("writing failed (") + f.errorString() + u')');
    }
    if (::fchmod(fd, sharedmodefor(name)) != 0)
        cannotSave(path, verr::PermissionDenied, qt_error_string(errno));
    // A full disk can take part of the data and report no error; only the
    // size of what reached it tells.
    const bool written = f.write(bytes) == bytes.size() && f.flush();
    if (!written || f.size() != bytes.size()) {
        const QString err =
            f.error() != QFileDevice::NoError ? f.errorString() : QStringLiteral("the disk took only part of it");
        cannotSave(path, verr::DeviceIO, QStringLiteral("writing failed (") + err + u')');
    }
    // On the disk before it takes the old one's name.
    if (::fsync(fd) != 0)
        cannotSave(path, verr::DeviceIO, QStringLiteral("writing failed (") + qt_error_string(errno) + u')');
    f.close();
    if (::rename(temp.constData(), name.constData()) != 0)
        cannotSave(path, verr::PermissionDenied,
                   errno == EACCES || errno == EPERM ? QStringLiteral("this user may not replace it")
                                                     : qt_error_string(errno));
    replaced = true;
    syncfolderof(walk.reached);
}

std::optional<double> settingvalue(const QString& line, double lo, double hi)
{
    if (!beginsWithNumber(line))
        return std::nullopt;
    const double v = numval(line);
    if (!std::isfinite(v) || v < lo || v > hi)
        return std::nullopt;
    return v;
}

bool fileexists(const QString& path)
{
    return lookup(path, false);
}

bool direxists(const QString& path)
{
    return lookup(path, true);
}

QString pathpart(QString& path, const int& which)
{
    if (path.isEmpty())
        return QString();
    path = trimBlanks(path);
    return part(path, which);
}

QString pathpart(const QString& path, const int& which)
{
    return part(trimBlanks(path), which);
}

void filelines(const QString& mode, const QString& path, QStringList& lines)
{
    const QString m = mode.toLower();
    if (m != QLatin1String("load") && m != QLatin1String("save"))
        return;
    if (m == QLatin1String("save")) {
        while (lines.size() <= kSettingsLines)
            lines.append(QString());
        writefile(path, settingsBytes(lines));
    } else if (loadfilelines(path, lines) == TextLines::Unreadable) {
        throw VError(verr::PermissionDenied, QStringLiteral("Cannot read ") + path + QStringLiteral(": this user may not read it."));
    }
}

TextLines::Status loadfilelines(const QString& path, QStringList& lines)
{
    while (lines.size() <= kSettingsLines)
        lines.append(QString());
    return loadLines(path, lines);
}
