// The Glimmerix window's serial number across programs and users: one
// window on a program folder at a time, whoever runs it, and a folder that
// several users may write in, where whatever stands at the number's file
// and at its lock file may be another user's.

#include "glimmerixboard.h"

#include "support/alertsink.h"
#include "support/fileoverride.h"
#include "support/otherprogram.h"
#include "support/ptypair.h"
#include "support/quitting.h"
#include "support/tempfolders.h"
#include "support/testmain.h"
#include "support/umask.h"

#include "app/a_main.h"
#include "common/ownerlock.h"
#include "common/pacing.h"
#include "common/paths.h"
#include "common/rs232_comportscanner.h"
#include "displays/ctrl_8620_glimmerix.h"
#include "displays/glimmerix.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <optional>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

const uid_t other = OtherProgram::anotherUser;

// Another program holds the window, opened on a saved 00000007; it raises
// the number to 00000008 and saves it once its input is closed.
QString savedNumber(const QByteArray& number)
{
    writeFile(Ctrl_8620_glimmerix::settingsPath(), number + "\r\n");
    return Ctrl_8620_glimmerix::settingsPath();
}
struct HeldElsewhere {
    TempFolders folders;
    QString cfg = savedNumber("00000007"); // before the other program reads it
    OtherProgram other{"GlimmerixSecondProgram", "holdsTheWindow"};
};

// The number 00000003 saved, and a lock file that its owner left readable
// only, in folders opened to another user (ready, unless they could not be).
struct LockLeftReadOnly {
    TempFolders folders;
    QString cfg = savedNumber("00000003");
    QString lock = writeFile(OwnerLock::lockPath(cfg), QByteArray());
    bool ready = false;
    explicit LockLeftReadOnly(uid_t owner)
    {
        const QByteArray name = QFile::encodeName(lock);
        ready = letAnotherUserIn(folders) && ::chown(name.constData(), owner, owner) == 0
            && ::chmod(name.constData(), 0644) == 0;
    }
};

// The window opened from the menu, as the user opens it, and how that went:
// "opened on" and the number it showed (then it is closed at once, so that
// a fault fails one test alone); "held" where the alert of a lock held
// elsewhere kept it shut; or "refused" and the alerts that did.
QByteArray triedHere()
{
    auto& w = FormSlots::get<Ctrl_8620_glimmerix>();
    AlertSink sink;
    mainWindow().popup(QStringLiteral("ctrl_8620_glimmerix"));
    const QString alerts = sink.texts.join(u' ').simplified();
    if (w.isLoaded()) {
        const QString shown = w.form()->findChild<QLineEdit*>("serialnumber")->text();
        w.unload();
        return "opened on " + shown.toUtf8() + (alerts.isEmpty() ? "" : " with the alert " + alerts.toUtf8());
    }
    if (sink.titles.size() == 1 && alerts.contains("open in another program"))
        return "held";
    return "refused " + alerts.toUtf8();
}

// The same in another user's program, which has ended.
QByteArray triedAsAnotherUser()
{
    OtherProgram program("GlimmerixSecondProgram", "triesTheWindow", 0, OtherProgram::Start::AsAnotherUser);
    // It ends as soon as it has told: a wait for the line while it runs
    // would miss a line told just before the end.
    const QList<QByteArray> told = program.waitForEnd() ? program.toldLines("tried ") : QList<QByteArray>();
    return told.size() == 1 ? told.first() : "did not tell: " + program.log();
}

// A refusal that names the file (the number's, when none is given) and
// says why. A lock held elsewhere is the one refusal that speaks of another
// program.
bool refusedNaming(const QByteArray& tried, const char* why, const QString& file = QString())
{
    const QString named = file.isEmpty() ? Ctrl_8620_glimmerix::settingsPath() : file;
    return tried.startsWith("refused ") && tried.contains(named.toUtf8()) && tried.contains(why)
        && !tried.contains("another program");
}

// The window opened from the menu with a board on its port, the number
// typed into its box first when one is given. Each board is written with
// "Write+", its answer waited for, and the window is closed. The numbers
// the boards took, in order; what went wrong in place of the rest.
QStringList writeBoards(int boards, const QString& first = QString())
{
    PtyPair pty;
    GlimmerixBoard board{pty};
    auto& w = FormSlots::get<Ctrl_8620_glimmerix>();
    mainWindow().popup(QStringLiteral("ctrl_8620_glimmerix"));
    if (!w.isLoaded())
        return {QStringLiteral("refused")};
    auto* port = w.form()->findChild<QComboBox*>("portselect");
    port->setCurrentIndex(port->findText(pty.path()));
    if (!first.isEmpty())
        w.form()->findChild<QLineEdit*>("serialnumber")->setText(first);
    QStringList serials;
    for (int i = 0; i < boards; ++i) {
        const qsizetype sent = board.commands().size();
        QTest::mouseClick(w.form()->findChild<QPushButton*>("Command1_5"), Qt::LeftButton);
        // The write, then the dump that follows the board's answer: the
        // next number is saved by then.
        if (!QTest::qWaitFor([&] { return board.commands().size() == sent + 2; })) {
            serials << QStringLiteral("no answer");
            break;
        }
        // "$00120B" and the block in hex, the number its last eight characters.
        serials << QString::fromLatin1(QByteArray::fromHex(board.commands()[sent].mid(7).toLatin1())).right(8);
    }
    w.unload();
    FormSlots::get<RS232_comportscanner>().unload();
    return serials;
}

// A folder and a file in it made read-only for as long as it lives.
class ReadOnly {
public:
    ReadOnly(const QString& folder, const QString& file)
        : m_folder(folder), m_file(file), m_folderWas(QFile::permissions(folder)), m_fileWas(QFile::permissions(file))
    {
        const auto readable = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
        QFile::setPermissions(file, readable);
        QFile::setPermissions(folder, readable | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    }
    ~ReadOnly()
    {
        QFile::setPermissions(m_folder, m_folderWas);
        QFile::setPermissions(m_file, m_fileWas);
    }
    ReadOnly(const ReadOnly&) = delete;
    ReadOnly& operator=(const ReadOnly&) = delete;

private:
    QString m_folder, m_file;
    QFile::Permissions m_folderWas, m_fileWas;
};

mode_t modeOf(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

uid_t ownerOf(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_uid : uid_t(-1);
}

// What stands at a path, as a line to compare: its type, mode, owner,
// file, names and contents, and where a link leads. The path itself is not
// followed.
QByteArray stateOf(const QString& path)
{
    struct stat st {};
    const QByteArray name = QFile::encodeName(path);
    if (::lstat(name.constData(), &st) != 0)
        return "nothing";
    QByteArray state = QByteArray::number(st.st_mode, 8) + " owner " + QByteArray::number(st.st_uid) + ":"
        + QByteArray::number(st.st_gid) + " file " + QByteArray::number(qulonglong(st.st_ino)) + " names "
        + QByteArray::number(qulonglong(st.st_nlink));
    if (S_ISLNK(st.st_mode))
        state += " -> " + QFile::encodeName(QFile::symLinkTarget(path));
    if (S_ISREG(st.st_mode))
        state += " holding " + readFile(path).toHex();
    return state;
}

// Every open of the paths it watches, by any program, while it lives. A
// link is watched itself, not what it leads to.
class OpenWatch {
public:
    OpenWatch() : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
    ~OpenWatch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    bool watch(const QString& path)
    {
        return ::inotify_add_watch(m_fd, QFile::encodeName(path).constData(), IN_OPEN | IN_DONT_FOLLOW) >= 0;
    }
    // The opens seen so far.
    int opens()
    {
        alignas(inotify_event) char events[4096];
        ssize_t n;
        while ((n = ::read(m_fd, events, sizeof events)) > 0)
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(events + at);
                m_opens += (e->mask & IN_OPEN) ? 1 : 0;
                at += ssize_t(sizeof(inotify_event) + e->len);
            }
        return m_opens;
    }

private:
    int m_fd;
    int m_opens = 0;
};

// A file system of its own, mounted on a folder while it lives, with room
// for `inodes` files and folders (its own top folder among them): a disk
// that is full, as far as new files go. Only root may mount one.
class SmallDisk {
public:
    SmallDisk(const QString& at, int inodes) : m_at(QFile::encodeName(at))
    {
        const QByteArray options = "size=1m,mode=0755,nr_inodes=" + QByteArray::number(inodes);
        m_mounted = ::mount("voltaris-test", m_at.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(m_at.constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool mounted() const { return m_mounted; }
    // Files made in it until it takes no more; false when it took more
    // than a few.
    bool fill() const
    {
        for (int i = 0; i < 64; ++i) {
            const QByteArray name = m_at + "/filler" + QByteArray::number(i);
            const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd < 0)
                return errno == ENOSPC;
            ::close(fd);
        }
        return false;
    }

private:
    QByteArray m_at;
    bool m_mounted = false;
};

// An environment variable set, or unset, while it lives; its value before
// comes back when it goes.
class EnvSetting {
public:
    EnvSetting(const char* name, const QString& value) : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, QFile::encodeName(value));
    }
    ~EnvSetting()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    EnvSetting(const EnvSetting&) = delete;
    EnvSetting& operator=(const EnvSetting&) = delete;

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

// Whether a program waits for the lock (flock) of the file at path: the
// system lists each waiter in /proc/locks as "-> FLOCK", with the file's
// device and inode.
bool someoneWaitsToLock(const QString& path)
{
    struct stat st {};
    QFile locks(QStringLiteral("/proc/locks"));
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !locks.open(QIODevice::ReadOnly))
        return false;
    const QByteArray file = ':' + QByteArray::number(qulonglong(st.st_ino)) + ' ';
    for (const QByteArray& line : locks.readAll().split('\n'))
        if (line.contains("-> FLOCK") && line.contains(file))
            return true;
    return false;
}

// Whether the system lets a user give a second name only to a file he may
// read and write (or owns).
bool hardLinksProtected()
{
    QFile setting(QStringLiteral("/proc/sys/fs/protected_hardlinks"));
    return setting.open(QIODevice::ReadOnly) && setting.readAll().trimmed() == "1";
}

// The files that one count for every user lives in, as an older program or
// an interrupted save left them beside the data files: the count, its lock
// file and a save's temporary file.
const char* const countFiles[] = {"Glimmerix.cfg", "Glimmerix.cfg.lock", "Glimmerix.cfg.a1B2c3"};

// What another user may put where the number's file or its lock file
// belongs, in a folder it may write in. The target of a link or a hard
// link is root's own file (of two lines, for root alone) or root's folder.
enum Plant {
    LinkToOwnFile,
    LinkToFolder,
    DanglingLink,
    Fifo,
    Device,
    HardLink,
    Folder,
    OtherUsersFile, // root's, for root alone: the window is opened by the other user
};

} // namespace

class GlimmerixLockTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // One Glimmerix window on a program folder, across programs: while
    // another program has it open, this one's does not open and says why,
    // and nothing of the number is read or written; once the other has
    // closed it, it opens on the number the other saved.
    void secondProgramRefused()
    {
        HeldElsewhere held;
        QVERIFY2(held.other.waitForLine("open"), held.other.log().constData());
        auto& [folders, cfg, other] = held;
        auto& w = FormSlots::get<Ctrl_8620_glimmerix>();
        {
            AlertSink sink;
            mainWindow().popup(QStringLiteral("ctrl_8620_glimmerix"));
            QVERIFY(!w.isLoaded());
            QCOMPARE(sink.titles.size(), 1);
            QVERIFY2(sink.texts.first().contains("open in another program on the program folder " + folders.app()),
                     qPrintable(sink.texts.first()));
            QVERIFY(sink.texts.first().contains("Close it there first."));
        }
        QCOMPARE(readFile(cfg), QByteArray("00000007\r\n"));

        other.closeInput();
        QVERIFY2(other.waitForEnd(), other.log().constData());
        QCOMPARE(readFile(cfg), QByteArray("00000008\r\n"));
        QCOMPARE(triedHere(), QByteArray("opened on 00000008"));
    }

    // The session ends this program while its refused window's alert is
    // up: the window's load never ran to its end, so nothing of its number
    // is written (the design's 00000000 would be handed out again at the
    // next start, the other program's boards already carrying it).
    void refusedWindowEndedBySignal()
    {
        HeldElsewhere held;
        QVERIFY2(held.other.waitForLine("open"), held.other.log().constData());
        auto& [folders, cfg, other] = held;
        auto& w = FormSlots::get<Ctrl_8620_glimmerix>();
        {
            SessionSignals handled;
            QString alertShown;
            QTimer whenAlertUp;
            whenAlertUp.setInterval(5);
            connect(&whenAlertUp, &QTimer::timeout, [&] {
                QWidget* alert = QApplication::activeModalWidget();
                if (!alertShown.isEmpty() || !alert)
                    return;
                alertShown = alert->findChild<QTextEdit*>(QStringLiteral("message"))->toPlainText();
                ::raise(SIGTERM);
            });
            whenAlertUp.start();
            mainWindow().popup(QStringLiteral("ctrl_8620_glimmerix"));
            whenAlertUp.stop();
            QVERIFY2(alertShown.contains("open in another program"), qPrintable(alertShown));
            QTRY_VERIFY(!QApplication::activeModalWidget());
            QVERIFY(!w.isLoaded());
            QVERIFY(quitting());
            QCOMPARE(readFile(cfg), QByteArray("00000007\r\n"));
            recoverFromQuit();
        }
        other.closeInput();
        QVERIFY2(other.waitForEnd(), other.log().constData());
        QCOMPARE(readFile(cfg), QByteArray("00000008\r\n"));
    }

    // The lock a killed program leaves on the disk keeps no one out.
    void lockOfAKilledProgram()
    {
        TempFolders folders;
        const QString cfg = savedNumber("00000007");
        {
            OtherProgram other("GlimmerixSecondProgram", "holdsTheWindow");
            QVERIFY2(other.waitForLine("open"), other.log().constData());
            other.signal(SIGKILL);
            QVERIFY(other.waitForEnd());
        }
        QVERIFY(QFileInfo::exists(OwnerLock::lockPath(cfg)));
        QCOMPARE(triedHere(), QByteArray("opened on 00000007"));
    }

    // A program folder this user may not write in: the next number could
    // not be saved there, so the window stays closed, naming the file and
    // why, and nothing there changes. Root, which may write there, opens it.
    void readOnlyFolder_data()
    {
        QTest::addColumn<bool>("numberThere");
        QTest::newRow("number saved") << true;
        QTest::newRow("no number yet") << false;
    }
    void readOnlyFolder()
    {
        QFETCH(bool, numberThere);
        TempFolders folders;
        const QString cfg = Ctrl_8620_glimmerix::settingsPath();
        if (numberThere)
            savedNumber("00000007");
        ReadOnly readOnly(folders.app(), cfg);
        const QByteArray before = stateOf(cfg);
        {
            WithoutFileOverride asAUser;
            const QByteArray tried = triedHere();
            QVERIFY2(refusedNaming(tried, "this user may not write in its folder"), tried.constData());
        }
        QCOMPARE(stateOf(cfg), before);
        QVERIFY(!QFileInfo::exists(OwnerLock::lockPath(cfg)));
        if (::geteuid() != 0)
            return;
        QCOMPARE(triedHere(), numberThere ? QByteArray("opened on 00000007") : QByteArray("opened on 00000000"));
    }

    // A program folder shared by users: another user's program and this
    // one (root's) contend for the one lock, whatever the umask of the
    // program that made the files, and the second is refused and hands out
    // no number. The number's file, which root keeps as open as the folder
    // (to every user where every user may write in it), serves the other
    // user once root's window has closed, unless the folder keeps that user
    // from replacing it.
    void anotherUsersWindow_data()
    {
        QTest::addColumn<int>("firstUmask");
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<bool>("numberNarrow"); // root's alone, as an older program left it
        QTest::addColumn<bool>("lockNarrow");   // the same for the lock file
        QTest::addColumn<int>("fileMode");      // of both, as root's window leaves them
        QTest::addColumn<QByteArray>("afterwards"); // the other user's window then
        QTest::newRow("owner's umask 077") << 077 << 0777 << false << false << 0666
                                           << QByteArray("opened on 00000003");
        QTest::newRow("number left narrow") << 077 << 0777 << true << false << 0666
                                            << QByteArray("opened on 00000003");
        QTest::newRow("lock file left narrow") << 022 << 0777 << false << true << 0666
                                               << QByteArray("opened on 00000003");
        QTest::newRow("read-only folder") << 077 << 0555 << false << false << 0644
                                          << QByteArray("this user may not write in its folder");
        QTest::newRow("folder with the sticky bit") << 022 << 01777 << false << false << 0666
                                                    << QByteArray("only its owner may replace it");
    }
    void anotherUsersWindow()
    {
        QFETCH(int, firstUmask);
        QFETCH(int, folderMode);
        QFETCH(bool, numberNarrow);
        QFETCH(bool, lockNarrow);
        QFETCH(int, fileMode);
        QFETCH(QByteArray, afterwards);
        if (!OtherProgram::canStartAnotherUser())
            QSKIP("only a test run as root can start another user's program");
        TempFolders folders;
        const QString cfg = savedNumber("00000003");
        const QString lock = OwnerLock::lockPath(cfg);
        if (lockNarrow)
            writeFile(lock, QByteArray());
        if (!letAnotherUserIn(folders))
            QSKIP("the temporary folders cannot be opened to another user");
        if (numberNarrow)
            QVERIFY(::chmod(QFile::encodeName(cfg).constData(), 0600) == 0);
        if (lockNarrow) {
            QVERIFY(::chmod(QFile::encodeName(lock).constData(), 0600) == 0);
            // One the other user cannot open keeps its window shut, though
            // no one holds it: no other lock may stand in for it. It says
            // so, and speaks of no other program.
            const QByteArray tried = triedAsAnotherUser();
            QVERIFY2(refusedNaming(tried, "this user may not open it", lock), tried.constData());
        }
        QVERIFY(::chmod(QFile::encodeName(folders.app()).constData(), mode_t(folderMode)) == 0);
        auto& w = FormSlots::get<Ctrl_8620_glimmerix>();
        AlertSink none;
        {
            const Umask mask{mode_t(firstUmask)};
            mainWindow().popup(QStringLiteral("ctrl_8620_glimmerix"));
        }
        QVERIFY(w.isLoaded());
        const QString shown = w.form()->findChild<QLineEdit*>("serialnumber")->text();
        const QByteArray whileOpen = triedAsAnotherUser();
        // Closed before any check, so that a fault fails this row alone.
        w.unload();
        QCOMPARE(shown, QStringLiteral("00000003"));
        QVERIFY2(none.titles.isEmpty(), qPrintable(none.texts.join(' ')));
        QCOMPARE(whileOpen, QByteArray("held"));
        QCOMPARE(readFile(cfg), QByteArray("00000003\r\n"));
        QCOMPARE(modeOf(cfg), mode_t(fileMode));
        QCOMPARE(modeOf(lock), mode_t(fileMode));
        const QByteArray then = triedAsAnotherUser();
        if (afterwards.startsWith("opened"))
            QCOMPARE(then, afterwards);
        else
            QVERIFY2(refusedNaming(then, afterwards.constData()), then.constData());
        QCOMPARE(readFile(cfg), QByteArray("00000003\r\n"));
    }

    // Another user's lock file, which root may open: root's window takes
    // the lock in it and leaves its mode as it is; its owner's program,
    // refused or not, opens it as far as the folder is (to all, here).
    void anotherUsersLockFile()
    {
        if (!OtherProgram::canStartAnotherUser())
            QSKIP("only a test run as root can start another user's program");
        const LockLeftReadOnly left(other);
        if (!left.ready)
            QSKIP("the temporary folders cannot be opened to another user");
        const QString& lock = left.lock;
        auto& w = FormSlots::get<Ctrl_8620_glimmerix>();
        mainWindow().popup(QStringLiteral("ctrl_8620_glimmerix"));
        QVERIFY(w.isLoaded());
        const mode_t modeWhileOpen = modeOf(lock);
        const QByteArray whileOpen = triedAsAnotherUser();
        w.unload();
        QCOMPARE(whileOpen, QByteArray("held"));
        QCOMPARE(modeWhileOpen, mode_t(0644));
        QCOMPARE(ownerOf(lock), other);
        QCOMPARE(triedAsAnotherUser(), QByteArray("opened on 00000003"));
        QCOMPARE(modeOf(lock), mode_t(0666));
    }

    // Whatever another user puts at the number's file or at its lock file
    // in a folder both may write in: the window stays closed with an alert
    // naming the file and what stands there (no program holds the lock, and
    // the alert says none does), and nothing there, nor anything it leads
    // to, is opened or changed.
    void plantedAtEitherPath_data()
    {
        QTest::addColumn<bool>("atLock");
        QTest::addColumn<int>("plant");
        QTest::addColumn<QByteArray>("why");
        struct Row {
            const char* name;
            const char* why;
            const char* whyAtLock; // where it differs
        };
        const Row plants[] = {
            {"link to root's file", "it is a link", nullptr},
            {"link to root's folder", "it is a link", nullptr},
            {"dangling link", "it is a link", nullptr},
            {"FIFO", "it is a named pipe", nullptr},
            {"device", "it is a device", nullptr},
            {"hard link to root's file", "hard link", nullptr},
            {"folder", "it is a folder", nullptr},
            {"root's file, for root alone", "may not read it", "may not open it"},
        };
        for (const bool atLock : {true, false})
            for (int p = LinkToOwnFile; p <= OtherUsersFile; ++p)
                QTest::addRow("%s at the %s", plants[p].name, atLock ? "lock file" : "number's file")
                    << atLock << p
                    << QByteArray(atLock && plants[p].whyAtLock ? plants[p].whyAtLock : plants[p].why);
    }
    void plantedAtEitherPath()
    {
        QFETCH(bool, atLock);
        QFETCH(int, plant);
        QFETCH(QByteArray, why);
        if (!OtherProgram::canStartAnotherUser())
            QSKIP("only a test run as root can plant another user's files");
        TempFolders folders;
        const QString cfg = Ctrl_8620_glimmerix::settingsPath();
        const QString at = atLock ? OwnerLock::lockPath(cfg) : cfg;
        if (atLock)
            savedNumber("00000007");
        if (!letAnotherUserIn(folders))
            QSKIP("the temporary folders cannot be opened to another user");
        const QString rootsFile = writeFile(folders.workFile("root's"), "24681357\r\nnot a number\r\n");
        const QString rootsFolder = folders.workFile("root's folder");
        QVERIFY(QDir().mkpath(rootsFolder));
        QVERIFY(::chmod(QFile::encodeName(rootsFile).constData(), 0600) == 0);
        QVERIFY(::chmod(QFile::encodeName(rootsFolder).constData(), 0755) == 0);
        const QByteArray name = QFile::encodeName(at);
        const auto linkTo = [&](const QString& target) {
            return ::symlink(QFile::encodeName(target).constData(), name.constData()) == 0
                && ::lchown(name.constData(), other, other) == 0;
        };
        switch (plant) {
        case LinkToOwnFile:
            QVERIFY(linkTo(rootsFile));
            break;
        case LinkToFolder:
            QVERIFY(linkTo(rootsFolder));
            break;
        case DanglingLink:
            QVERIFY(linkTo(folders.workFile("nothing")));
            break;
        case Fifo:
            QVERIFY(::mkfifo(name.constData(), 0644) == 0 && ::chown(name.constData(), other, other) == 0);
            break;
        case Device:
            // One like the null device, for root alone.
            if (::mknod(name.constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
                QSKIP("this test cannot make a device here");
            break;
        case HardLink:
            if (::link(QFile::encodeName(rootsFile).constData(), name.constData()) != 0)
                QSKIP("the system allows no hard link to root's file here");
            break;
        case Folder:
            QVERIFY(QDir().mkpath(at));
            QVERIFY(::chown(name.constData(), other, other) == 0);
            break;
        case OtherUsersFile:
            writeFile(at, "24681357\r\n");
            QVERIFY(::chmod(name.constData(), 0600) == 0);
            break;
        }
        const QByteArray planted = stateOf(at), target = stateOf(rootsFile), folder = stateOf(rootsFolder),
                         saved = stateOf(cfg);
        OpenWatch opens;
        for (const QString& path : {at, rootsFile, rootsFolder})
            QVERIFY(opens.watch(path));

        const QByteArray tried = plant == OtherUsersFile ? triedAsAnotherUser() : triedHere();
        QVERIFY2(refusedNaming(tried, why.constData(), at), tried.constData());
        QCOMPARE(opens.opens(), 0);
        QCOMPARE(stateOf(at), planted);
        QCOMPARE(stateOf(rootsFile), target);
        QCOMPARE(stateOf(rootsFolder), folder);
        if (atLock)
            QCOMPARE(stateOf(cfg), saved);
    }

    // The number's file made by root's window under its umask, then used by
    // another user's, then by root's again: each saves the next number
    // where the next user reads it, so the boards take one sequence, never
    // a number twice.
    void oneSequenceAcrossUsers_data()
    {
        QTest::addColumn<int>("mask");
        QTest::newRow("umask 022") << 022;
        QTest::newRow("umask 077") << 077;
    }
    void oneSequenceAcrossUsers()
    {
        QFETCH(int, mask);
        if (!OtherProgram::canStartAnotherUser())
            QSKIP("only a test run as root can start another user's program");
        TempFolders folders;
        const QString cfg = Ctrl_8620_glimmerix::settingsPath();
        // The boards' record, which is another matter, open to both.
        writeFile(Ctrl_8620_glimmerix::recordPath(), glimmerix::recordHeader().toLatin1());
        if (!letAnotherUserIn(folders))
            QSKIP("the temporary folders cannot be opened to another user");
        const Umask inForce{mode_t(mask)};
        AlertSink alerts;
        QStringList took = writeBoards(1, QStringLiteral("00000101"));
        QCOMPARE(modeOf(cfg), mode_t(0666));
        {
            OtherProgram user("GlimmerixSecondProgram", "writesTwoBoards", 0, OtherProgram::Start::AsAnotherUser);
            QVERIFY2(user.waitForEnd() && user.hasTold("written"), user.log().constData());
            for (const QByteArray& serial : user.toldLines("took "))
                took << QString::fromLatin1(serial);
            QCOMPARE(user.toldLines("alert "), QList<QByteArray>());
        }
        QCOMPARE(ownerOf(cfg), other);
        QCOMPARE(modeOf(cfg), mode_t(0666));
        took += writeBoards(1);
        QCOMPARE(took, QStringList({"00000101", "00000102", "00000103", "00000104"}));
        QCOMPARE(readFile(cfg), QByteArray("00000105\r\n"));
        QVERIFY2(alerts.titles.isEmpty(), qPrintable(alerts.texts.join(' ')));
    }

    // A lock file that cannot be made (no inode left on the disk): the
    // window does not open without the lock, says why, and leaves the
    // number as it is. Without the lock every program on the folder would
    // open on the same number.
    void lockFileCannotBeMade()
    {
        TempFolders folders;
        SmallDisk disk(folders.app(), 8);
        if (!disk.mounted())
            QSKIP("this test cannot mount a file system of its own here");
        const QString cfg = savedNumber("00000700");
        QVERIFY(disk.fill());
        const QByteArray tried = triedHere();
        QVERIFY2(refusedNaming(tried, "No space left on device", OwnerLock::lockPath(cfg)), tried.constData());
        QCOMPARE(readFile(cfg), QByteArray("00000700\r\n"));
        QVERIFY(!QFileInfo::exists(OwnerLock::lockPath(cfg)));
    }

    // A second program that waits to open the window while this one closes
    // it takes the lock the moment this one lets it go: the number it reads
    // then, and the window it opens, are the next one, saved before.
    void lockLetGoOnlyOnceTheNumberIsSaved()
    {
        TempFolders folders;
        const QString cfg = savedNumber("00000007");
        auto& w = FormSlots::get<Ctrl_8620_glimmerix>();
        mainWindow().popup(QStringLiteral("ctrl_8620_glimmerix"));
        QVERIFY(w.isLoaded());
        QTest::mouseClick(w.form()->findChild<QPushButton*>("Command1_3"), Qt::LeftButton);
        QCOMPARE(w.form()->findChild<QLineEdit*>("serialnumber")->text(), QStringLiteral("00000008"));
        OtherProgram waiting("GlimmerixSecondProgram", "waitsForTheLock");
        QVERIFY2(waiting.waitForLine("waiting"), waiting.log().constData());
        QTRY_VERIFY2_WITH_TIMEOUT(someoneWaitsToLock(OwnerLock::lockPath(cfg)), waiting.log().constData(), 60000);
        w.unload();
        QVERIFY2(waiting.waitForEnd(), waiting.log().constData());
        QCOMPARE(waiting.toldLines("read "), QList<QByteArray>{"00000008"});
        QCOMPARE(waiting.toldLines("tried "), QList<QByteArray>{"opened on 00000008"});
    }

    // A lock file another user (root) left readable only: this user's
    // program opens it read-only and locks it all the same; its window
    // opens, and root's is then held.
    void lockFileLeftReadOnly()
    {
        if (!OtherProgram::canStartAnotherUser())
            QSKIP("only a test run as root can start another user's program");
        const LockLeftReadOnly left(::geteuid());
        if (!left.ready)
            QSKIP("the temporary folders cannot be opened to another user");
        const auto& [folders, cfg, lock, ready] = left;
        const QByteArray before = stateOf(lock);
        OtherProgram holder("GlimmerixSecondProgram", "holdsTheWindow", 0, OtherProgram::Start::AsAnotherUser);
        QVERIFY2(holder.waitForLine("open"), holder.log().constData());
        QCOMPARE(stateOf(lock), before);
        QCOMPARE(triedHere(), QByteArray("held"));
        holder.closeInput();
        QVERIFY2(holder.waitForEnd(), holder.log().constData());
        QCOMPARE(readFile(cfg), QByteArray("00000004\r\n"));
    }

    // The number's file and its lock file, left open to every user by an
    // older program in a folder only root may write in: root's window
    // leaves them no more open than the folder. Another user, whose window
    // that folder keeps shut, can then neither change the number in place
    // nor give the lock file a second name that would shut root out.
    void noMoreOpenThanTheirFolder()
    {
        if (!OtherProgram::canStartAnotherUser())
            QSKIP("only a test run as root can start another user's program");
        TempFolders folders;
        const QString cfg = savedNumber("00000003");
        const QString lock = writeFile(OwnerLock::lockPath(cfg), QByteArray());
        if (!letAnotherUserIn(folders))
            QSKIP("the temporary folders cannot be opened to another user");
        QCOMPARE(modeOf(cfg), mode_t(0666));
        QCOMPARE(modeOf(lock), mode_t(0666));
        QVERIFY(::chmod(QFile::encodeName(folders.app()).constData(), 0755) == 0);
        QCOMPARE(triedHere(), QByteArray("opened on 00000003"));

        OtherProgram user("GlimmerixSecondProgram", "meddles", 0, OtherProgram::Start::AsAnotherUser);
        QVERIFY2(user.waitForEnd() && user.hasTold("done"), user.log().constData());
        QCOMPARE(user.toldLines("number written in place: "), QList<QByteArray>{"no"});
        if (hardLinksProtected())
            QCOMPARE(user.toldLines("second name of the lock: "), QList<QByteArray>{"no"});
        const QList<QByteArray> tried = user.toldLines("tried ");
        QVERIFY2(tried.size() == 1 && refusedNaming(tried.first(), "this user may not write in its folder"),
                 user.log().constData());
        QCOMPARE(triedHere(), QByteArray("opened on 00000003"));
        QCOMPARE(modeOf(cfg), mode_t(0644));
        QCOMPARE(modeOf(lock), mode_t(0644));
    }

    // The program started from an installation's folder, as an installed
    // program is, with no VOLTARIS_APPDIR. Where its folder is a per-user
    // one (the installation's folder is not this user's to write in, or
    // holds no data beside an installed program), the window stays closed
    // and says how to share one count; the count, its lock and a save's
    // temporary file are never copied into the per-user folder, and what
    // the user's folder already holds stays. Root, who may write in the
    // folder of a shop's installation, counts there.
    void startedFromAnInstallation_data()
    {
        QTest::addColumn<bool>("dataBesideProgram"); // else bin/ and share/voltaris/
        QTest::addColumn<bool>("asAnotherUser");
        QTest::addColumn<bool>("olderCopy"); // of the count, in the user's folder
        QTest::addColumn<bool>("perUser");
        QTest::newRow("the shop's folder, another user") << true << true << false << true;
        QTest::newRow("the shop's folder, root") << true << false << false << false;
        QTest::newRow("an installed copy, its one user") << false << false << false << true;
        QTest::newRow("an installed copy, a count copied before") << false << false << true << true;
    }
    void startedFromAnInstallation()
    {
        QFETCH(bool, dataBesideProgram);
        QFETCH(bool, asAnotherUser);
        QFETCH(bool, olderCopy);
        QFETCH(bool, perUser);
        if (asAnotherUser && !OtherProgram::canStartAnotherUser())
            QSKIP("only a test run as root can start another user's program");
        TempFolders folders;
        QTemporaryDir top, home;
        const QString bin = top.filePath(dataBesideProgram ? "voltaris" : "bin");
        const QString data = dataBesideProgram ? bin : top.filePath("share/voltaris");
        QVERIFY(QDir().mkpath(bin) && QDir().mkpath(data));
        for (const QFileInfo& fi : QDir(sourceDataDir()).entryInfoList(QDir::Files))
            QVERIFY(QFile::copy(fi.absoluteFilePath(), QDir(data).filePath(fi.fileName())));
        writeFile(QDir(data).filePath(countFiles[0]), "00000101\r\n");
        writeFile(QDir(data).filePath(countFiles[1]), QByteArray());
        writeFile(QDir(data).filePath(countFiles[2]), "00000102\r\n");
        const QString program = linkThisProgram(bin);
        QVERIFY(!program.isEmpty());
        // Root's, open to every user for reading, as an installation is.
        for (const QString& folder : {top.path(), data, bin, QFileInfo(data).path()})
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
        for (const QFileInfo& fi : QDir(data).entryInfoList(QDir::Files))
            if (fi.absoluteFilePath() != program)
                QVERIFY(::chmod(QFile::encodeName(fi.absoluteFilePath()).constData(), 0644) == 0);
        QList<QByteArray> installed;
        for (const char* name : countFiles)
            installed << stateOf(QDir(data).filePath(name));

        // Root's own program takes a home of the test's own.
        const EnvSetting ownHome("HOME", home.path());
        const QString userFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        if (olderCopy)
            writeFile(QDir(userFolder).filePath(countFiles[0]), "00000055\r\n");
        std::optional<OtherProgram> started;
        {
            const EnvSetting noFolderSet("VOLTARIS_APPDIR", QString());
            started.emplace("GlimmerixSecondProgram", "opensFromItsFolder", 0,
                            asAnotherUser ? OtherProgram::Start::AsAnotherUser : OtherProgram::Start::Direct,
                            program);
        }
        OtherProgram& other = *started;
        QVERIFY2(other.waitForEnd() && other.hasTold("done"), other.log().constData());
        QCOMPARE(other.toldLines("per-user "), QList<QByteArray>{perUser ? "yes" : "no"});
        const QList<QByteArray> tried = other.toldLines("tried ");
        QCOMPARE(tried.size(), 1);
        if (perUser) {
            const QString installation = QDir::toNativeSeparators(QDir(data).canonicalPath());
            QVERIFY2(refusedNaming(tried.first(), "VOLTARIS_APPDIR", installation), tried.first().constData());
            QVERIFY2(tried.first().contains("to a folder every one of them may write in"), tried.first().constData());
            QList<QByteArray> holds{"voltaris.cdt"};
            if (olderCopy)
                holds << countFiles[0];
            QCOMPARE(other.toldLines("holds "), holds);
            for (int i = 0; i < 3; ++i)
                QCOMPARE(stateOf(QDir(data).filePath(countFiles[i])), installed[i]);
        } else {
            QCOMPARE(tried.first(), QByteArray("opened on 00000101"));
        }
        if (olderCopy)
            QCOMPARE(readFile(QDir(userFolder).filePath(countFiles[0])), QByteArray("00000055\r\n"));
    }
};

// The other program of the tests above.
class GlimmerixSecondProgram : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Opens the window, raises the number by one and keeps the window open
    // until told to close it.
    void holdsTheWindow()
    {
        if (!OtherProgram::startedAsOne())
            QSKIP("the second program of the Glimmerix tests");
        auto& w = FormSlots::get<Ctrl_8620_glimmerix>();
        mainWindow().popup(QStringLiteral("ctrl_8620_glimmerix"));
        QVERIFY(w.isLoaded());
        QTest::mouseClick(w.form()->findChild<QPushButton*>("Command1_3"), Qt::LeftButton);
        OtherProgram::tell("open");
        QVERIFY(QTest::qWaitFor([] { return OtherProgram::inputClosed(); }, 600000));
        w.unload();
    }

    // Opens the window and tells how that went (triedHere).
    void triesTheWindow()
    {
        if (!OtherProgram::startedAsOne())
            QSKIP("the second program of the Glimmerix tests");
        OtherProgram::tell(QByteArray("tried " + triedHere()).constData());
    }

    // Waits for the window's lock as a program that opens the window the
    // moment it is free would, and tells the number the file holds the
    // moment it has the lock; then lets it go and opens the window.
    void waitsForTheLock()
    {
        if (!OtherProgram::startedAsOne())
            QSKIP("the second program of the Glimmerix tests");
        const QByteArray lock = QFile::encodeName(OwnerLock::lockPath(Ctrl_8620_glimmerix::settingsPath()));
        const int fd = ::open(lock.constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(fd >= 0);
        OtherProgram::tell("waiting");
        QVERIFY(::flock(fd, LOCK_EX) == 0);
        OtherProgram::tell(QByteArray("read " + readFile(Ctrl_8620_glimmerix::settingsPath()).trimmed()).constData());
        ::close(fd);
        OtherProgram::tell(QByteArray("tried " + triedHere()).constData());
    }

    // Tries what a user whose window is kept shut might do to the number's
    // file and the lock file in place, tells what came of it, and then
    // opens the window.
    void meddles()
    {
        if (!OtherProgram::startedAsOne())
            QSKIP("the second program of the Glimmerix tests");
        const QByteArray cfg = QFile::encodeName(Ctrl_8620_glimmerix::settingsPath());
        const int fd = ::open(cfg.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        const bool written = fd >= 0 && ::write(fd, "00000001\r\n", 10) == 10;
        if (fd >= 0)
            ::close(fd);
        OtherProgram::tell(written ? "number written in place: yes" : "number written in place: no");
        const QByteArray lock = QFile::encodeName(OwnerLock::lockPath(Ctrl_8620_glimmerix::settingsPath()));
        const QByteArray second = QFile::encodeName(QDir(worktemp()).filePath("second name of the lock"));
        OtherProgram::tell(::link(lock.constData(), second.constData()) == 0 ? "second name of the lock: yes"
                                                                             : "second name of the lock: no");
        OtherProgram::tell(QByteArray("tried " + triedHere()).constData());
        OtherProgram::tell("done");
    }

    // Tells whether its program folder is a per-user one, which of the
    // count's files and the core data file it holds, and how opening the
    // window went.
    void opensFromItsFolder()
    {
        if (!OtherProgram::startedAsOne())
            QSKIP("the second program of the Glimmerix tests");
        OtherProgram::tell(apppathperuser() ? "per-user yes" : "per-user no");
        const QDir app(apppath());
        for (const char* name : {"voltaris.cdt", countFiles[0], countFiles[1], countFiles[2]})
            if (QFileInfo::exists(app.filePath(name)))
                OtherProgram::tell(QByteArray("holds ") + name);
        OtherProgram::tell(QByteArray("tried " + triedHere()).constData());
        OtherProgram::tell("done");
    }

    // Writes two boards from the number saved, and tells the numbers they
    // took and every alert shown.
    void writesTwoBoards()
    {
        if (!OtherProgram::startedAsOne())
            QSKIP("the second program of the Glimmerix tests");
        AlertSink alerts;
        for (const QString& serial : writeBoards(2))
            OtherProgram::tell(QByteArray("took " + serial.toUtf8()).constData());
        for (const QString& text : alerts.texts)
            OtherProgram::tell(QByteArray("alert " + text.simplified().toUtf8()).constData());
        OtherProgram::tell("written");
    }
};

VOLTARIS_TEST(GlimmerixLockTest);
VOLTARIS_TEST(GlimmerixSecondProgram);
#include "test_glimmerixlock.moc"
