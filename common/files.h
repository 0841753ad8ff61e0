#pragma once
// Files, paths and settings lines.

#include "textlines.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// The bytes of a regular file of at most cap bytes. None when path is not a
// regular file (a FIFO, folder or device reads as missing, and is never
// waited on), cannot be read, or holds more than cap bytes: a file is never
// taken in part. tooLarge, when given, tells that last case apart (worded by
// toolargetext, common/textlines.h).
std::optional<QByteArray> readfile(const QString& path, qint64 cap, bool* tooLarge = nullptr);

// The first bytes of a regular file, at most cap of them, for a reader that
// uses only a file's beginning (its first line, its first lines) and decides
// itself what a file that goes on past them means. more, when given, tells
// that the file holds more than cap bytes. None as for readfile.
std::optional<QByteArray> readfilehead(const QString& path, qint64 cap, bool* more = nullptr);

// Writes bytes to path atomically: the old file stays whole until the new
// one is complete, and the new one is on the disk, its name included, when
// the call returns. A read-only mark on the old file is cleared first.
// Links on the way are followed only when walklinks finds none it may not
// follow, and the file written is the one it reached. Raises VError naming the file and saying why when it cannot
// be written (a folder, FIFO or device in its place, a link another user
// made, a missing folder, no permission).
void writefile(const QString& path, const QByteArray& bytes);
// The same for a large file, serving the event loop between parts through
// the caller's slicer. The bytes are taken as they are at the call. False
// when the wait was aborted (the window closed, the program quitting): the
// old file is then left as it was, read-only mark included. A newer save of
// the same file completed meanwhile wins: its bytes stand, and this one
// raises VError naming the file and saying so. A newer save abandoned or
// failed meanwhile leaves this one to go on and be written.
class TimeSlicer;
bool writefileServing(const QString& path, const QByteArray& bytes, TimeSlicer& slicer);

// Files a window writes over time, beside writefile (a whole file at once)
// and the log appender (common/logfile.h, a line at a time). Each is opened
// when its work starts, so that a file that cannot be written refuses the
// work before anything is done, and only where a save would go: through
// links that walklinks trusts, onto the file the walk reached, and only a
// regular file (or none yet). open raises VError naming the file and
// saying why, in writefile's words, and changes nothing.

// A file replaced whole once the work that fills it has completed (a
// sweep's table). The old file stays whole until commit; one never
// committed (cancelled, or this destroyed) is left as it was, read-only
// mark included. A newer save of the file completed meanwhile wins, as for
// writefileServing.
class ReplacingFile {
public:
    ReplacingFile();
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    void open(const QString& path);
    bool isOpen() const { return m_write != nullptr; }
    // Puts bytes in the old file's place and closes. Raises VError naming
    // the file and why when it cannot (the disk full, say): the old file
    // then stays whole. Nothing when not open.
    void commit(const QByteArray& bytes);
    void cancel();

    class Write; // the one write of writefile, too

private:
    std::unique_ptr<Write> m_write;
};

// A file filled as the work goes on (a capture), line by line: emptied when
// opened, and each part with the system when writeLines returns, so it
// keeps up with the work. It holds only whole lines at any moment: a part
// the disk takes only in part is cut back to the last whole line that
// reached it, and the file is closed.
class StreamFile {
public:
    StreamFile() = default;
    ~StreamFile() { close(); }
    StreamFile(const StreamFile&) = delete;
    StreamFile& operator=(const StreamFile&) = delete;

    void open(const QString& path);
    bool isOpen() const { return m_fd >= 0; }
    // The path as given to open.
    const QString& path() const { return m_path; }
    // Lines, each ended by LF (CR LF included). False when they could not
    // all be written: the file is then closed.
    bool writeLines(const QByteArray& lines);
    void close();

private:
    int m_fd = -1;
    qint64 m_size = 0;
    QString m_path;
};

// A file that the users of a shared program folder read and replace in turn
// (a serial number that each user's window goes on counting). Only a
// regular file of the folder itself with one name serves: a link there is
// never followed, whoever made it, and nothing that is not a regular file
// is opened. The folders on the way are reached only through links a save
// trusts (walklinks). readsharedfile gives its first cap bytes, none when nothing is
// there. It raises VError naming the file and saying why when anything else
// stands there (a link, a second name of another file, a folder, FIFO or
// device), when this user may not read it, and when this user could not
// replace it, or make it where it is missing (its folder closed to this
// user, or another user's file in a folder where only owners may replace
// theirs): a count that could be read but not saved would be handed out
// again. This user's own file is then given the mode of a file its folder
// shares (sharedmodein, common/regularfile.h): readable by every user, and
// writable by others only as far as the folder lets them write in it. That
// is done only once its bytes are found usable (usable, when given, says
// so): a file the caller refuses is left as it is, mode included.
std::optional<QByteArray> readsharedfile(const QString& path, qint64 cap,
                                         const std::function<bool(const QByteArray&)>& usable = {});
// Saves such a file atomically, as writefile does. The new file has that
// mode whatever the umask, and takes the old one's place by a rename, which
// asks leave to write in the folder only, not in the old file. Anything but
// a regular file in its place is refused (VError naming the file) and left
// as it is.
void writesharedfile(const QString& path, const QByteArray& bytes);

// Where a write to path lands, and whether it may go there. The links on
// the way are walked as the system walks them (a relative target from the
// link's own folder, ".." from where a link led); past 40 links the system
// would give up, and so does this. A link another user made, in a folder
// others may write, could lead a write onto any file this user may write,
// so each link is trusted only when this user, root (who can write what it
// names anyway) or the owner of the folder that holds it made it. Every
// link counts: the one at path, those it leads to, and those that stand for
// folders on the way.
struct LinkWalk {
    // Why the file must not be written through those links, in words; ""
    // when each one is trusted. Nothing there, or a folder that cannot be
    // searched, ends the walk with "": the write meets that itself.
    QString refusal;
    // The path the walk reached, with no link left in it: what the write
    // must open, so that it lands on the file the walk looked at. A name
    // cleaned as text would go up from the link's name instead of from
    // where the link led. The rest of the path as given where the walk
    // ended early (a missing folder).
    QString reached;
};
LinkWalk walklinks(const QString& path);
// walklinks' refusal alone.
QString untrustedlink(const QString& path);

// Puts the entries of the folder that holds path (a file just created,
// replaced or removed there) on the disk. A folder the user may write in
// but not list (mode 0333) cannot be opened to be synced: its entries reach
// the disk in the system's own time, as they did before syncs were asked.
enum class FolderSync { Synced, NotOpened, Failed };
FolderSync syncfolderof(const QString& path);

// A number read from a settings or parameter line, taken as its box takes a
// typed one: the line must begin with a number (plain decimal conversion)
// that is finite and within lo..hi. None otherwise, so the caller keeps its
// default (or refuses the file).
std::optional<double> settingvalue(const QString& line, double lo, double hi);

// True when at least one ordinary file (not hidden, not a folder, device or
// other special file) matches path; "*" and "?" in the last component are
// wildcards. An empty path and every failure of the look-up give false.
bool fileexists(const QString& path);

// As fileexists, but folders match as well (an existing file also answers
// true).
bool direxists(const QString& path);

// A piece of a path. The caller's path loses its leading and trailing
// blanks. The cleaned path drops "*", "?", "<", ">" and "|"; only dots after
// the last separator count, the first of them starting the extension and a
// second one ending the name. part: 0 name with extension, 1 base name,
// 2 extension without the dot, 3 folder without a trailing separator,
// 4 folder, separator, name with extension, 5 the same without extension;
// any other part "".
QString pathpart(QString& path, const int& part);
QString pathpart(const QString& path, const int& part);

// Settings lines: lines[k] (k = 1 to 100) is line k of the file at path;
// lines[0] is never used. A list shorter than 101 entries is extended.
// mode (any case) "save" writes exactly 100 lines with CR LF, atomically
// (the old file stays whole until the new one is complete), clearing a
// read-only mark first; CR and LF inside a value become blanks so no later
// line shifts. "load" first creates a missing or empty file with two empty
// lines, then reads at most 100 lines (ends CR LF, LF or CR) into lines[1],
// lines[2], ...; entries past the file's last line keep their values. Other
// modes do nothing. Text is written by encodeOwnText and read by
// decodeOwnText (common/owntext.h), so every value reads back as saved. A
// path that is not a regular file loads as a missing one that cannot be
// created: nothing is read, nothing is created over it. A missing file that cannot be created (read-only
// folder) loads silently too. Failures to read a regular file and every
// failure to save raise VError naming the file.
void filelines(const QString& mode, const QString& path, QStringList& lines);

// filelines' "load", telling how the read went instead of raising: Ok for a
// file read (an empty one included), Missing for a missing file and for a
// path that is not a regular file, TooLarge for a file past the cap (the
// lines of its first part are read), Unreadable for a regular file that
// this user may not read or whose read failed, lines left as they were.
TextLines::Status loadfilelines(const QString& path, QStringList& lines);
