/*
 * Tests the file layer. It covers pathpart splitting, fileexists and direxists with wildcards, and
 * the 100-line settings files handled by filelines and loadfilelines. It also covers readfile and
 * readfilehead with size caps, settingvalue, writefile's refusal of links another user made, the
 * modes of shared files and their OwnerLock, and saves that serve the event loop. Tests that hand
 * files to another user run only as root. FilesSecondProgram is the part started as that other
 * user: it writes through links the main test made and reports each outcome back through
 * OtherProgram::tell.
 */
#include "support/fileoverride.h"
#include "support/fiforeaders.h"
#include "support/linkchains.h"
#include "support/oddfiles.h"
#include "support/otherprogram.h"
#include "support/tempfolders.h"
#include "support/testmain.h"
#include "support/umask.h"

#include "common/files.h"
#include "common/logfile.h"
#include "common/ownerlock.h"
#include "common/pacing.h"
#include "common/regularfile.h"
#include "common/timeslice.h"
#include "common/verror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A path written with "/" in the examples, in the platform's own form.
QString native(const QString& p)
{
    return QDir::toNativeSeparators(p);
}

// Returns 101 entries: slot 0 is left empty and slots 1 to 100 hold the prefix plus the index,
// matching the 1-based slots filelines uses.
QStringList hundredLines(const QString& prefix)
{
    QStringList lines(101);
    for (int k = 1; k <= 100; ++k)
        lines[k] = prefix + QString::number(k);
    return lines;
}
} // namespace

// The files that the users of a folder use in turn, a count and its lock
// file: each as open as the folder is, whatever the umask, on every route
// that makes or meets one (a save, a read, a lock taken).
class SharedFileModes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void asOpenAsTheFolder_data()
    {
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<int>("fileMode");
        // The file gets write for the group or for others only where the folder grants that write;
        // owner read-write and read for all are always given.
        QTest::newRow("open to every user") << 0777 << 0666;
        QTest::newRow("open to every user, sticky") << 01777 << 0666;
        QTest::newRow("open to its group") << 0775 << 0664;
        // 0730 grants group write, so the files get 0664 even though others may not list the
        // folder.
        QTest::newRow("its group may write, not list") << 0730 << 0664;
        QTest::newRow("its owner's alone") << 0755 << 0644;
        QTest::newRow("closed to others") << 0700 << 0644;
    }
    void asOpenAsTheFolder()
    {
        QFETCH(int, folderMode);
        QFETCH(int, fileMode);
        // sharedmodein alone must map the folder mode, with S_IFDIR set, to the expected file
        // mode.
        QCOMPARE(int(sharedmodein(mode_t(folderMode) | S_IFDIR)), fileMode);
        TempFolders t;
        const QString folder = t.workFile("shared");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), mode_t(folderMode)) == 0);
        const QString count = QDir(folder).filePath("count.cfg");
        const QByteArray countName = QFile::encodeName(count), lockName = QFile::encodeName(OwnerLock::lockPath(count));
        const auto modeOf = [](const QByteArray& name) {
            struct stat st {};
            return ::lstat(name.constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
        };
        // A umask of 077 would strip group and other bits, and the files must still end with the
        // folder's mode.
        const Umask narrowest{077};
        writesharedfile(count, "00000001\r\n");
        {
            // Taking the lock creates the file at OwnerLock::lockPath(count); the scope then
            // releases it.
            OwnerLock lock;
            QVERIFY2(lock.acquire(count), qPrintable(lock.why()));
        }
        QCOMPARE(modeOf(countName), fileMode);
        QCOMPARE(modeOf(lockName), fileMode);
        // As an older program left them: narrower than the folder, or open
        // to every user in a folder that is not.
        for (const mode_t left : {mode_t(0600), mode_t(0666)}) {
            // 0600 is narrower than any folder here and 0666 is open to all; a read followed by a
            // fresh lock must bring both files back to fileMode.
            QVERIFY(::chmod(countName.constData(), left) == 0 && ::chmod(lockName.constData(), left) == 0);
            QCOMPARE(readsharedfile(count, 64).value_or(QByteArray()), QByteArray("00000001\r\n"));
            OwnerLock lock;
            QVERIFY2(lock.acquire(count), qPrintable(lock.why()));
            QCOMPARE(modeOf(countName), fileMode);
            QCOMPARE(modeOf(lockName), fileMode);
        }
    }
};
VOLTARIS_TEST(SharedFileModes);

class TestFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pathpart_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("parts"); // parts 0 to 5
        // Parts 0 to 5 are: name, stem, extension, folder, folder plus name, and folder plus stem.
        QTest::newRow("plain") << "/data/report.txt"
                               << QStringList{"report.txt", "report", "txt", "/data", "/data/report.txt", "/data/report"};
        QTest::newRow("no extension") << "/data/report"
                                      << QStringList{"report", "report", "", "/data", "/data/report", "/data/report"};
        // Only text up to a second dot counts, so 'report.old.txt' yields name 'report.old', stem
        // 'report' and extension 'old'; with no folder, parts 4 and 5 still start with '/'.
        QTest::newRow("second dot ends the name")
            << "report.old.txt" << QStringList{"report.old", "report", "old", "", "/report.old", "/report"};
        // A leading dot gives an empty stem and makes the rest the extension.
        QTest::newRow("dot file") << ".profile" << QStringList{".profile", "", "profile", "", "/.profile", "/"};
        QTest::newRow("dotted folder") << "/home/a.b.c/notes.txt"
                                       << QStringList{"notes.txt", "notes", "txt", "/home/a.b.c", "/home/a.b.c/notes.txt",
                                                      "/home/a.b.c/notes"};
        QTest::newRow("dotted folder, no extension")
            << "/x.y/readme" << QStringList{"readme", "readme", "", "/x.y", "/x.y/readme", "/x.y/readme"};
        // Surrounding blanks are trimmed and '|', '*', '?', '<' and '>' are removed.
        QTest::newRow("forbidden characters") << "  /a|b/x*?.y<>  "
                                              << QStringList{"x.y", "x", "y", "/ab", "/ab/x.y", "/ab/x"};
        QTest::newRow("empty") << "" << QStringList{"", "", "", "", "", ""};
    }
    void pathpart()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, parts);
        for (int k = 0; k < 6; ++k) {
            QString p = native(path);
            // Both the path and the expected parts are put in native form before comparing.
            QCOMPARE(::pathpart(p, k), native(parts[k]));
        }
        QString p = native(path);
        // Part numbers outside 0 to 5 give an empty string.
        QCOMPARE(::pathpart(p, 6), QString());
        QCOMPARE(::pathpart(p, -1), QString());
    }

    void pathpartTrimsCallersVariable()
    {
        // pathpart takes its path by reference: it trims the caller's variable in place but leaves
        // the removed characters in it.
        QString p = native("  /a|b/x.y  ");
        QCOMPARE(::pathpart(p, 4), native("/ab/x.y"));
        QCOMPARE(p, native("/a|b/x.y"));
    }

    void exists()
    {
        TempFolders t;
        const QString dir = t.work();
        writeFile(dir + "/one.txt", "x");
        writeFile(dir + "/.hidden", "x");
        QDir(dir).mkdir("sub");
        QVERIFY(!::fileexists(QString()));
        QVERIFY(!::direxists(QString()));
        QVERIFY(::fileexists(dir + "/one.txt"));
        QVERIFY(!::fileexists(dir + "/two.txt"));
        // Wildcards are matched: '*.*' and 'o?e.txt' both find one.txt.
        QVERIFY(::fileexists(dir + "/*.*"));
        QVERIFY(::fileexists(dir + "/o?e.txt"));
        QVERIFY(!::fileexists(dir + "/*.csv"));
        // Hidden files and folders do not count as files for fileexists.
        QVERIFY(!::fileexists(dir + "/.hidden"));
        QVERIFY(!::fileexists(dir + "/sub"));
        QVERIFY(::direxists(dir + "/sub"));
        // direxists is also true for a plain file, and it accepts wildcards.
        QVERIFY(::direxists(dir + "/one.txt"));
        QVERIFY(::direxists(dir + "/s*"));
        QVERIFY(!::direxists(dir + "/missing"));
        QVERIFY(!::fileexists(dir + "/missing/one.txt"));
        // A wildcard in the folder part is not expanded.
        QVERIFY(!::fileexists(dir + "/s*/one.txt"));
        // A 5000-character name gives false rather than an error.
        QVERIFY(!::fileexists(QString(5000, u'x')));

        // "*.*" means every file, with or without an extension.
        TempFolders u;
        writeFile(u.work() + "/README", "x");
        QVERIFY(::fileexists(u.work() + "/*.*"));
        QVERIFY(::fileexists(u.work() + "/READ*.*"));
        QVERIFY(!::fileexists(u.work() + "/*.txt"));
    }

    void loadCreatesMissingFile()
    {
        TempFolders t;
        const QString p = t.workFile("settings.ini");
        QStringList a = hundredLines("old");
        ::filelines("LOAD", p, a);
        // Loading a missing file creates it with two empty lines and empties slots 1 and 2,
        // leaving the rest; the mode word is read in any case ('LOAD', 'load').
        QCOMPARE(readFile(p), QByteArray("\r\n\r\n"));
        QCOMPARE(a[1], QString());
        QCOMPARE(a[2], QString());
        QCOMPARE(a[3], QStringLiteral("old3"));
        QCOMPARE(a[100], QStringLiteral("old100"));

        // An empty file is treated like a missing one.
        writeFile(p, QByteArray());
        a = hundredLines("old");
        ::filelines("load", p, a);
        QCOMPARE(readFile(p), QByteArray("\r\n\r\n"));
        QCOMPARE(a[3], QStringLiteral("old3"));
    }

    // The load says how the read went. A file this user may not read is
    // there all the same: the lines stay as they were, nothing is written
    // over it, and filelines' "load" raises, naming it.
    void loadTellsHowTheReadWent()
    {
        TempFolders t;
        const QString p = t.workFile("status.ini");
        QStringList a = hundredLines("old");
        // Missing is reported and the file is created, so the next call reads Ok.
        QCOMPARE(::loadfilelines(p, a), TextLines::Missing);
        QCOMPARE(readFile(p), QByteArray("\r\n\r\n"));
        QCOMPARE(::loadfilelines(p, a), TextLines::Ok);
        writeFile(p, "a\r\nb\r\n");
        QCOMPARE(::loadfilelines(p, a), TextLines::Ok);
        QCOMPARE(a[2], QStringLiteral("b"));

        QVERIFY(QFile::setPermissions(p, QFileDevice::WriteOwner));
        const WithoutFileOverride asAUser;
        QStringList b = hundredLines("old");
        // Unreadable leaves the array exactly as it was.
        QCOMPARE(::loadfilelines(p, b), TextLines::Unreadable);
        QCOMPARE(b, hundredLines("old"));
        // filelines turns the same case into a VError naming the path, and the file keeps its
        // contents.
        try {
            ::filelines("load", p, b);
            QFAIL("an unreadable file loaded");
        } catch (const VError& e) {
            QVERIFY2(e.description().contains(p), qPrintable(e.description()));
        }
        QVERIFY(QFile::setPermissions(p, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QCOMPARE(readFile(p), QByteArray("a\r\nb\r\n"));
    }

    void roundTrip()
    {
        TempFolders t;
        const QString p = t.workFile("round.ini");
        QStringList a = hundredLines("v");
        a[0] = QStringLiteral("never written");
        a[5] = QString();
        a[7] = QStringLiteral("caf\u00e9 \u00b5F");
        ::filelines("Save", p, a);
        const QByteArray bytes = readFile(p);
        QCOMPARE(bytes.count("\r\n"), 100);
        QVERIFY(bytes.startsWith("v1\r\nv2\r\n"));
        // Non-ASCII text is stored as one Latin-1 byte per character: é as 0xE9 and µ as 0xB5.
        QVERIFY(bytes.contains("caf\xe9 \xb5" "F\r\n"));
        QVERIFY(!bytes.contains("never"));

        QStringList b(101);
        b[0] = QStringLiteral("untouched");
        ::filelines("load", p, b);
        QCOMPARE(b[0], QStringLiteral("untouched"));
        for (int k = 1; k <= 100; ++k)
            QCOMPARE(b[k], a[k]);
    }

    void lineEndsInValuesBecomeBlanks()
    {
        TempFolders t;
        const QString p = t.workFile("ends.ini");
        QStringList a = hundredLines("v");
        // Each CR, LF or CR LF inside a value becomes blanks, so the value stays on one line; CR
        // LF gives two blanks, as 'two  lines' shows.
        a[3] = QStringLiteral("two\r\nlines\rand\nmore");
        ::filelines("save", p, a);
        QStringList b(101);
        ::filelines("load", p, b);
        QCOMPARE(b[3], QStringLiteral("two  lines and more"));
        QCOMPARE(b[4], QStringLiteral("v4"));
        QCOMPARE(b[100], QStringLiteral("v100"));
    }

    void loadReadsEveryLineEnd_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n\r\nd\r\n");
        QTest::newRow("LF") << QByteArray("a\nb\n\nd\n");
        QTest::newRow("CR") << QByteArray("a\rb\r\rd\r");
        // Mixed ends: CR LF, then LF, then a lone CR, with a last line that has no end of its own.
        QTest::newRow("mixed, no final end") << QByteArray("a\r\nb\n\rd");
    }
    void loadReadsEveryLineEnd()
    {
        QFETCH(QByteArray, bytes);
        TempFolders t;
        const QString p = writeFile(t.workFile("mixed.ini"), bytes);
        QStringList a = hundredLines("old");
        ::filelines("load", p, a);
        QCOMPARE(a[1], QStringLiteral("a"));
        QCOMPARE(a[2], QStringLiteral("b"));
        QCOMPARE(a[3], QString());
        QCOMPARE(a[4], QStringLiteral("d"));
        // Slots past the file's lines keep their old values.
        QCOMPARE(a[5], QStringLiteral("old5"));
    }

    void loadStopsAt100Lines()
    {
        TempFolders t;
        QByteArray bytes;
        for (int k = 1; k <= 150; ++k)
            bytes += "line" + QByteArray::number(k) + "\r\n";
        const QString p = writeFile(t.workFile("long.ini"), bytes);
        QStringList a(50); // too short: extended, not overrun
        ::filelines("load", p, a);
        // The list is grown to 101 entries, and only the first 100 of the 150 lines are read.
        QCOMPARE(a.size(), 101);
        QCOMPARE(a[100], QStringLiteral("line100"));
    }

    void loadSurvivesBinary()
    {
        TempFolders t;
        QByteArray bytes(300000, '\0');
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = char((i * 7919) & 0xff);
        const QString p = writeFile(t.workFile("binary.ini"), bytes);
        QStringList a(101);
        ::filelines("load", p, a);
        qsizetype end = 0;
        while (bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        QCOMPARE(a[1], QString::fromLatin1(bytes.left(end)));
        QVERIFY(!a[100].isEmpty());
    }

    void saveOverReadOnlyAndDeletedFile()
    {
        TempFolders t;
        const QString p = writeFile(t.workFile("ro.ini"), "old\r\n");
        // A read-only file is still replaced, and the save leaves it writable by its owner.
        QFile::setPermissions(p, QFileDevice::ReadOwner);
        QStringList a = hundredLines("n");
        ::filelines("save", p, a);
        QCOMPARE(readFile(p).count("\r\n"), 100);
        QVERIFY(QFile::permissions(p) & QFileDevice::WriteOwner);

        // Saving after the file is deleted creates it again.
        QFile::remove(p);
        ::filelines("save", p, a);
        QCOMPARE(readFile(p).count("\r\n"), 100);
    }

    // In a folder other users may write, a save follows a link only when
    // this user or the folder's owner made it: through another user's, it
    // would replace (and unmark) whatever file the link names.
    void savesFollowOnlyTrustedLinks_data()
    {
        QTest::addColumn<bool>("linkMine");
        QTest::addColumn<bool>("folderTheirs");
        QTest::addColumn<bool>("followed");
        QTest::newRow("this user's link") << true << false << true;
        QTest::newRow("another user's link") << false << false << false;
        QTest::newRow("the folder owner's link") << false << true << true;
    }
    void savesFollowOnlyTrustedLinks()
    {
        QFETCH(bool, linkMine);
        QFETCH(bool, folderTheirs);
        QFETCH(bool, followed);
        // Handing a link or folder to another uid needs chown, which only root may call.
        if (::geteuid() != 0)
            QSKIP("only root can give a link to another user");
        constexpr uid_t other = 65534;
        TempFolders t;
        const QString shared = t.workFile("shared");
        QVERIFY(QDir().mkpath(shared));
        const QByteArray dir = QFile::encodeName(shared);
        // The folder is opened to every user, the case where a link in it may be another user's.
        QCOMPARE(::chmod(dir.constData(), 0777), 0);
        if (folderTheirs)
            QCOMPARE(::chown(dir.constData(), other, other), 0);
        const QString target = writeFile(t.workFile("target.ini"), "kept\r\n");
        // The target is made read-only so the last check can show that a refused save leaves that
        // mark in place.
        QVERIFY(QFile::setPermissions(target, QFileDevice::ReadOwner));
        const QString link = shared + QStringLiteral("/8657.ini");
        QVERIFY(QFile::link(target, link));
        if (!linkMine)
            QCOMPARE(::lchown(QFile::encodeName(link).constData(), other, other), 0);
        bool refused = false;
        try {
            writefile(link, "written\r\n");
        } catch (const VError& e) {
            refused = true;
            QVERIFY2(e.description().contains(link) && e.description().contains("link another user made"),
                     qPrintable(e.description()));
        }
        // A refusal names the link and says 'link another user made'; the link itself remains
        // either way.
        QCOMPARE(refused, !followed);
        QCOMPARE(readFile(target), followed ? QByteArray("written\r\n") : QByteArray("kept\r\n"));
        QCOMPARE(QFileInfo(link).isSymLink(), true);
        if (!followed)
            QCOMPARE(QFile::permissions(target) & QFileDevice::WriteOwner, QFileDevice::Permissions());
    }

    // A save follows a chain of links only when every link in it is
    // trusted, and then writes the file the chain leads to and nothing
    // else; otherwise it is refused naming the file, and nothing under the
    // folders changes, the read-only mark of the file the chain leads to
    // included.
    void savesFollowChainsOfTrustedLinks_data() { addLinkChainRows(); }
    void savesFollowChainsOfTrustedLinks()
    {
        QFETCH(QStringList, links);
        QFETCH(QString, path);
        QFETCH(QString, refusal);
        if (::geteuid() != 0)
            QSKIP("only root can give a link to another user");
        TempFolders t;
        QVERIFY(makeLinkChain(t.work(), links));
        const QString saved = t.work() + u'/' + path;
        const QByteArray before = linkChainTree(t.work());
        const QByteArray beside = linkChainTree(t.work(), false);
        QString error;
        try {
            writefile(saved, "written\r\n");
        } catch (const VError& e) {
            error = e.description();
        }
        // On success only the chain's end file changes; on refusal the whole tree must match its
        // earlier snapshot.
        if (refusal.isEmpty()) {
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QCOMPARE(readFile(linkChainTarget(t.work())), QByteArray("written\r\n"));
            QCOMPARE(linkChainTree(t.work(), false), beside);
        } else {
            QVERIFY2(error.contains(saved) && error.contains(refusal), qPrintable(error));
            QCOMPARE(linkChainTree(t.work()), before);
        }
    }

    // A count shared by the users of a folder, and its lock, are read, made
    // and replaced only through folder links a save would follow: another
    // user's link for the folder could lead every user's count into a file
    // of that user's choosing.
    void sharedFilesOnlyThroughTrustedFolderLinks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("followed");
        QTest::newRow("another user's link") << "other: shared/dir -> ../private" << false;
        QTest::newRow("the folder owner's link") << "other: theirs/dir -> ../private" << true;
    }
    void sharedFilesOnlyThroughTrustedFolderLinks()
    {
        QFETCH(QString, link);
        QFETCH(bool, followed);
        if (::geteuid() != 0)
            QSKIP("only root can give a link to another user");
        TempFolders t;
        QVERIFY(makeLinkChain(t.work(), {link}));
        // The row's second word names the folder link, so the count is <work>/shared/dir/count.cfg
        // or <work>/theirs/dir/count.cfg, both reaching private/count.cfg.
        const QString count = t.work() + u'/' + link.section(u' ', 1, 1) + QStringLiteral("/count.cfg");
        const QString made = t.workFile("private/count.cfg");
        const QByteArray before = linkChainTree(t.work());
        OwnerLock lock;
        // acquire succeeds only when the folder link is trusted; otherwise why() gives the reason.
        QCOMPARE(lock.acquire(count), followed);
        if (!followed) {
            QVERIFY2(lock.why().contains("link another user made"), qPrintable(lock.why()));
            // Reading and writing the shared file must each be refused with the same reason, and
            // nothing in the tree may change.
            for (const auto& use : std::initializer_list<std::function<void()>>{
                     [&] { readsharedfile(count, 64); }, [&] { writesharedfile(count, "00000001\r\n"); }}) {
                try {
                    use();
                    QFAIL("not refused");
                } catch (const VError& e) {
                    QVERIFY2(e.description().contains(count) && e.description().contains("link another user made"),
                             qPrintable(e.description()));
                }
            }
            QCOMPARE(linkChainTree(t.work()), before);
            return;
        }
        // Through a trusted link the count does not exist yet, so the read gives nullopt; the
        // write then lands in private/count.cfg, with its lock file beside it.
        QCOMPARE(readsharedfile(count, 64), std::nullopt);
        writesharedfile(count, "00000001\r\n");
        QCOMPARE(readFile(made), QByteArray("00000001\r\n"));
        QVERIFY(QFileInfo::exists(OwnerLock::lockPath(made)));
    }

    // Root's links are followed, and so are the user's own in a folder
    // that is not the user's: another user's program saves and appends
    // through them (FilesSecondProgram::writesThroughLinks), and is refused
    // a third user's link there.
    void anotherUserWritesThroughRootsAndOwnLinks()
    {
        if (!OtherProgram::canStartAnotherUser())
            QSKIP("only a test run as root can start another user's program");
        const uid_t user = OtherProgram::anotherUser;
        TempFolders t;
        // The other user must be able to reach the temporary folders, or the test cannot run.
        if (!letAnotherUserIn(t))
            QSKIP("the temporary folders cannot be opened to another user");
        // The user's folder, with root's links in it to the user's files.
        const QString home = t.workFile("user");
        const QString settings = writeFile(home + "/files/settings.ini", "kept\r\n");
        const QString log = writeFile(home + "/files/log.csv", "head\r\n");
        // The home folder, its files folder and both files all belong to the other user.
        for (const QString& owned : {home, home + "/files", settings, log})
            QCOMPARE(::chown(QFile::encodeName(owned).constData(), user, user), 0);
        const auto link = [&](const QString& at, const QString& to, uid_t owner) {
            const QByteArray name = QFile::encodeName(at);
            return ::symlink(QFile::encodeName(to).constData(), name.constData()) == 0
                && ::lchown(name.constData(), owner, owner) == 0;
        };
        for (const char* kind : {".ini", ".csv"}) {
            const QString to = QByteArray(kind) == ".ini" ? settings : log;
            // For each kind there are three links to the same file: root's in the user's home, the
            // user's own in root's open work folder, and one there owned by uid user-1.
            QVERIFY(link(home + "/root" + QLatin1String(kind), to, 0));
            // The work folder is root's, open to every user.
            QVERIFY(link(t.workFile("own") + QLatin1String(kind), to, user));
            QVERIFY(link(t.workFile("third") + QLatin1String(kind), to, user - 1));
        }
        OtherProgram program("FilesSecondProgram", "writesThroughLinks", 0, OtherProgram::Start::AsAnotherUser);
        QVERIFY2(program.waitForEnd(), program.log().constData());
        // Root's and the user's own links let the save, log and record through; the third user's
        // link refuses all three.
        QCOMPARE(program.toldLines("root: "), QList<QByteArray>{"saved, logged, recorded"});
        QCOMPARE(program.toldLines("own: "), QList<QByteArray>{"saved, logged, recorded"});
        const QList<QByteArray> third = program.toldLines("third: ");
        const QByteArray refused = "refused: Cannot save " + QFile::encodeName(t.workFile("third.ini"));
        QVERIFY2(third.size() == 1 && third[0].startsWith(refused) && third[0].contains("link another user made")
                     && third[0].endsWith(", not logged, not recorded"),
                 program.log().constData());
        // settings ends as 'own' because the own link is written after root's; the log holds
        // root's and own's two lines each after 'head', and none of third's.
        QCOMPARE(readFile(settings), QByteArray("own\r\n"));
        QCOMPARE(readFile(log), QByteArray("head\r\nroot log\r\nroot record\r\nown log\r\nown record\r\n"));
    }

    void failedSaveKeepsOldFileAndRaises()
    {
        TempFolders t;
        QStringList a = hundredLines("a fairly long settings value, line ");
        try {
            ::filelines("save", t.workFile("no/such/folder.ini"), a);
            QFAIL("no error raised");
        } catch (const VError& e) {
            // A missing folder raises PathNotFound naming the path.
            QCOMPARE(e.number(), verr::PathNotFound);
            QVERIFY(e.description().contains(t.workFile("no/such/folder.ini")));
        }
        // The disk fills up in the middle of the save: the old settings
        // must come through whole.
        const QString p = writeFile(t.workFile("full.ini"), "old1\r\nold2\r\n");
        // RLIMIT_FSIZE is lowered to 1000 bytes so the save fails partway; SIGXFSZ is ignored so
        // the write returns an error instead of ending the process.
        struct rlimit old {};
        QVERIFY(::getrlimit(RLIMIT_FSIZE, &old) == 0);
        const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old;
        small.rlim_cur = 1000; // the save writes about 4 KB
        QVERIFY(::setrlimit(RLIMIT_FSIZE, &small) == 0);
        bool raised = false;
        try {
            ::filelines("save", p, a);
        } catch (const VError& e) {
            raised = true;
            QVERIFY(e.description().contains(p));
        }
        ::setrlimit(RLIMIT_FSIZE, &old);
        // The limit and the signal are put back before any check can fail, so later tests run with
        // the old settings.
        std::signal(SIGXFSZ, oldSignal);
        QVERIFY(raised);
        QCOMPARE(readFile(p), QByteArray("old1\r\nold2\r\n"));
        QCOMPARE(QDir(t.work()).entryList(QDir::Files), QStringList({"full.ini"})); // no stray temporary
    }

    // A FIFO, folder or device where a settings file belongs: loading reads
    // it as missing at once and creates nothing over it; saving raises one
    // error that names the file and says what is in the way.
    void oddPathsAreNotFiles_data() { addOddFileRows(); }
    void oddPathsAreNotFiles()
    {
        QFETCH(OddFile, odd);
        TempFolders t;
        const QString p = t.workFile("odd.ini");
        makeOddFile(p, odd);
        QStringList a = hundredLines("old");
        {
            // readers.seen() must stay false: neither the load nor readfile may open the path as a
            // reader.
            FifoReaders readers(p);
            ::filelines("load", p, a);
            QVERIFY(!readfile(p, 1000));
            QVERIFY(!readers.seen());
        }
        // Slot 1 is emptied as for a missing file; later slots keep their values.
        QCOMPARE(a[1], QString());
        QCOMPARE(a[3], QStringLiteral("old3"));
        QVERIFY(isOddFile(p, odd));
        QVERIFY(!isregularfile(p));
        try {
            ::filelines("save", p, a);
            QFAIL("no error raised");
        } catch (const VError& e) {
            // The single error names both the path and the kind of thing in the way.
            QVERIFY2(e.description().contains(p) && e.description().contains(oddFileWord(odd)),
                     qPrintable(e.description()));
        }
        QVERIFY(isOddFile(p, odd));
        // writefile on its own raises as well.
        QVERIFY_THROWS_EXCEPTION(VError, writefile(p, "x"));
    }

    // A missing file that cannot be created gives the defaults, no error.
    void missingFileThatCannotBeCreatedLoadsSilently()
    {
        TempFolders t;
        QStringList a = hundredLines("old");
        ::filelines("load", t.workFile("nofolder/new.ini"), a);
        QCOMPARE(a[1], QString());
        QCOMPARE(a[3], QStringLiteral("old3"));
        // The folder does not exist, so nothing is created and no error is raised.
        QVERIFY(!QFile::exists(t.workFile("nofolder/new.ini")));
    }

    // A large file written while the event loop is served: whole when the
    // wait runs out, and the old file untouched when it is aborted.
    void writeServingTheEventLoop()
    {
        TempFolders t;
        const QString p = writeFile(t.workFile("big.bin"), "old");
        // 3 MB plus 5 bytes with a pattern of period 251, so a misplaced block shows up in the
        // comparison.
        QByteArray bytes(3 * 1024 * 1024 + 5, '\0');
        for (qsizetype i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i % 251);
        TimeSlicer always(0);
        QVERIFY(writefileServing(p, bytes, always));
        QCOMPARE(readFile(p), bytes);

        // With the quitting flag set, the write is aborted: it returns false, the old contents
        // stay and no temporary file remains.
        setQuitting(true);
        const bool written = writefileServing(p, bytes + "x", always);
        setQuitting(false);
        QVERIFY(!written);
        QCOMPARE(readFile(p), bytes);
        QCOMPARE(QDir(t.work()).entryList(QDir::Files), QStringList{"big.bin"});
    }

    // A file over the cap is refused whole, and told apart from one that
    // cannot be read; a reader of a file's beginning asks for it by name.
    void readfileReadsWhatTheFileHolds()
    {
        TempFolders t;
        const QByteArray six("\x00\xff\r\nabc", 6);
        const QString p = writeFile(t.workFile("data.bin"), six);
        // tooLarge is preset to true to show that readfile clears it when the file fits.
        bool tooLarge = true;
        QCOMPARE(readfile(p, 1 << 25, &tooLarge), six);
        QVERIFY(!tooLarge);
        // A cap equal to the size is accepted; one byte less refuses the whole file and sets
        // tooLarge.
        QCOMPARE(readfile(p, 6), six);
        QVERIFY(!readfile(p, 5, &tooLarge));
        QVERIFY(tooLarge);
        // A cap of 0 refuses a non-empty file, yet an empty file read with cap 0 gives an empty
        // array rather than no value.
        QVERIFY(!readfile(p, 0));
        bool more = false;
        // readfilehead returns the first n bytes and sets more when bytes remain.
        QCOMPARE(readfilehead(p, 2, &more), QByteArray("\x00\xff", 2));
        QVERIFY(more);
        QCOMPARE(readfilehead(p, 6, &more), six);
        QVERIFY(!more);
        QCOMPARE(readfile(writeFile(t.workFile("empty"), QByteArray()), 0), QByteArray());
        // A missing file gives no value and sets neither tooLarge nor more.
        QVERIFY(!readfile(t.workFile("missing"), 100, &tooLarge));
        QVERIFY(!tooLarge);
        QVERIFY(!readfilehead(t.workFile("missing"), 100, &more));
        QVERIFY(!more);
        QVERIFY(!readfile(QString(), 100));
    }

    void settingvalueTakesWhatTheBoxTakes_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<double>("expected"); // -1: none
        QTest::newRow("plain") << "3.5" << 3.5;
        // Leading blanks are skipped and text after the number is ignored.
        QTest::newRow("leading blank, unit after") << " 7V" << 7.0;
        QTest::newRow("point first") << ".25" << 0.25;
        // The bounds 0 and 10 are inclusive: 10 and 1e1 pass, 10.001 fails.
        QTest::newRow("bounds") << "10" << 10.0;
        QTest::newRow("exponent in range") << "1e1" << 10.0;
        QTest::newRow("above") << "10.001" << -1.0;
        QTest::newRow("negative") << "-1" << -1.0;
        QTest::newRow("huge") << "1e308" << -1.0;
        // An overflowing exponent gives no value rather than infinity.
        QTest::newRow("infinite") << "1e99999" << -1.0;
        QTest::newRow("no number") << "abc" << -1.0;
        QTest::newRow("empty") << "" << -1.0;
        QTest::newRow("binary") << QString::fromLatin1("\xff\x01") << -1.0;
    }
    void settingvalueTakesWhatTheBoxTakes()
    {
        QFETCH(QString, line);
        QFETCH(double, expected);
        // Bounds are 0 to 10; an expected value of -1 in a row means no value.
        const std::optional<double> v = settingvalue(line, 0, 10);
        if (expected < 0)
            QVERIFY(!v);
        else
            QCOMPARE(v.value_or(-1), expected);
    }

    void otherModesDoNothing()
    {
        TempFolders t;
        const QString p = t.workFile("none.ini");
        QStringList a = hundredLines("x");
        ::filelines("append", p, a);
        // Modes other than load and save do nothing, not even create the file.
        QVERIFY(!QFile::exists(p));
    }
};

// The other program of the tests above.
class FilesSecondProgram : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Saves, logs and records through the links the test made in the work
    // folder, as the user it runs as, and tells how each went.
    void writesThroughLinks()
    {
        // Runs only when started by OtherProgram as the second program; in a normal run it is
        // skipped.
        if (!OtherProgram::startedAsOne())
            QSKIP("the second program of the files tests");
        const QString work = qEnvironmentVariable("VOLTARIS_TEMP");
        for (const char* who : {"root", "own", "third"}) {
            // Root's links sit in <work>/user and the others in <work> itself, each as a .ini and
            // .csv pair.
            const QString at = work + (QByteArray(who) == "root" ? "/user/" : "/") + QLatin1String(who);
            QByteArray told = QByteArray(who) + ": ";
            try {
                writefile(at + ".ini", QByteArray(who) + "\r\n");
                told += "saved";
            } catch (const VError& e) {
                told += "refused: " + e.description().toUtf8();
            }
            // A refused save does not stop the log and record attempts; each is tried and reported
            // on its own.
            told += appendLog(at + ".csv", "", QLatin1String(who) + " log") ? ", logged" : ", not logged";
            told += appendRecord(at + ".csv", "", QLatin1String(who) + " record") ? ", recorded" : ", not recorded";
            OtherProgram::tell(told.constData());
        }
    }
};

VOLTARIS_TEST(TestFiles);
VOLTARIS_TEST(FilesSecondProgram);
#include "test_files.moc"
