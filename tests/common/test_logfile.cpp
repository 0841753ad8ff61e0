#include "support/filesizelimit.h"
#include "support/linkchains.h"
#include "support/tempfolders.h"
#include "support/testmain.h"

#include "common/logfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <fcntl.h>
#include <latch>
#include <linux/capability.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/resource.h>
#include <thread>
#include <ucontext.h>
#include <unistd.h>
#include <vector>

namespace {

// Runs work on a thread of its own, after setup has changed what that
// thread alone may do (capabilities and system call filters are a thread's
// own), and returns what the work returned.
template<class Setup, class Work>
auto onOwnThread(Setup setup, Work work)
{
    decltype(work()) result {};
    std::thread([&] {
        setup();
        result = work();
    }).join();
    return result;
}

// Without root's power to open any file whatever its mode bits, as the
// program of an ordinary user runs.
void withoutFileOverride()
{
    __user_cap_header_struct head {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct caps[_LINUX_CAPABILITY_U32S_3] {};
    if (::syscall(SYS_capget, &head, caps) != 0)
        return;
    for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
        caps[cap / 32].effective &= ~(1u << (cap % 32));
    ::syscall(SYS_capset, &head, caps);
}

// The room left on the disk once a hard link has been asked for, for
// fillDiskAtLink; and the links asked for since it was set.
std::atomic<rlim_t> g_roomAfterLink {RLIM_INFINITY};
std::atomic<int> g_linksAsked {0};

// Taken for a refused hard link (SIGSYS from the filter below): the disk
// fills, leaving g_roomAfterLink, and the link fails as on a share without
// links. Plain system calls only: it runs as a signal handler.
void fillDiskAtLink(int, siginfo_t*, void* context)
{
    rlimit limit {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = g_roomAfterLink;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ++g_linksAsked;
    // The call was never made: its result is this one.
    auto* uc = static_cast<ucontext_t*>(context);
#if defined(__x86_64__)
    uc->uc_mcontext.gregs[REG_RAX] = -EPERM;
#elif defined(__aarch64__)
    uc->uc_mcontext.regs[0] = quint64(-EPERM);
#else
    (void)uc;
#endif
}

// While this lives, a refused hard link on a thread whose filter traps it
// fills the disk up to `room` bytes a file: the file written aside has
// gone whole, and the one then made in place takes only part of its line.
class DiskFillsAtLink {
public:
    explicit DiskFillsAtLink(rlim_t room)
    {
        g_roomAfterLink = room;
        g_linksAsked = 0;
        ::getrlimit(RLIMIT_FSIZE, &m_limit);
        m_xfsz = ::signal(SIGXFSZ, SIG_IGN);
        struct sigaction fill {};
        fill.sa_sigaction = fillDiskAtLink;
        fill.sa_flags = SA_SIGINFO;
        ::sigaction(SIGSYS, &fill, &m_sys);
    }
    ~DiskFillsAtLink()
    {
        ::sigaction(SIGSYS, &m_sys, nullptr);
        ::setrlimit(RLIMIT_FSIZE, &m_limit);
        ::signal(SIGXFSZ, m_xfsz);
    }
    DiskFillsAtLink(const DiskFillsAtLink&) = delete;
    DiskFillsAtLink& operator=(const DiskFillsAtLink&) = delete;

private:
    rlimit m_limit {};
    sighandler_t m_xfsz = SIG_DFL;
    struct sigaction m_sys {};
};

// The system answers a rename that must not replace as a file system
// without it does (NFS), and with links false a hard link too (some network
// shares); with fillDisk the refused link fills the disk first (a
// DiskFillsAtLink must live).
void onFileSystemWithout(bool links, bool fillDisk = false)
{
    std::vector<sock_filter> filter {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_renameat2, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EINVAL),
    };
    if (!links) {
        for (const long call : {long(__NR_linkat),
#ifdef __NR_link
                                long(__NR_link)
#endif
             }) {
            filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, quint32(call), 0, 1));
            filter.push_back(BPF_STMT(BPF_RET | BPF_K, fillDisk ? SECCOMP_RET_TRAP : SECCOMP_RET_ERRNO | EPERM));
        }
    }
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog program {static_cast<unsigned short>(filter.size()), filter.data()};
    ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
    ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program);
}

bool appendTo(bool record, const QString& path, const QString& header, const QString& line)
{
    return record ? appendRecord(path, header, line) : appendLog(path, header, line);
}

// Every file in the folder, hidden ones included.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

class TestLogFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void newFileGetsHeaderOnce()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("log.csv");
        QVERIFY(appendLog(path, "V,I", "a"));
        QVERIFY(appendLog(path, "V,I", QString::fromLatin1("b\xb5")));
        QCOMPARE(readFile(path), QByteArray("V,I\r\na\r\nb\xb5\r\n"));
    }

    void existingFileKeepsItsLines()
    {
        QTemporaryDir dir;
        const QString path = writeFile(dir.filePath("log.csv"), "old header\r\nold line\r\n");
        QVERIFY(appendLog(path, "V,I", "new"));
        QCOMPARE(readFile(path), QByteArray("old header\r\nold line\r\nnew\r\n"));
    }

    void lineIsOnDiskWhenTheCallReturns()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("log.csv");
        QVERIFY(appendLog(path, "h", "one"));
        QFile reader(path);
        QVERIFY(reader.open(QIODevice::ReadOnly));
        QVERIFY(appendLog(path, "h", "two"));
        QCOMPARE(reader.readAll(), QByteArray("h\r\none\r\ntwo\r\n"));
    }

    void unwritablePlacesFail()
    {
        QTemporaryDir dir;
        QVERIFY(!appendLog(QString(), "h", "a"));
        QVERIFY(!appendLog(dir.filePath("no/such/folder/log.csv"), "h", "a"));
        QVERIFY(!appendLog(dir.path(), "h", "a")); // a folder
        const QString fifo = dir.filePath("fifo");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QVERIFY(!appendLog(fifo, "h", "a")); // returns at once, no reader needed

        // A folder no one may create files in, root included.
        QVERIFY(!appendLog("/proc/voltaris-test-log.csv", "h", "a"));
        if (::geteuid() == 0)
            return; // root writes into folders marked read-only
        const QString ro = dir.filePath("ro");
        QVERIFY(QDir().mkdir(ro));
        QVERIFY(QFile::setPermissions(ro, QFile::ReadOwner | QFile::ExeOwner));
        QVERIFY(!appendLog(ro + "/log.csv", "h", "a"));
        QVERIFY(!QFile::exists(ro + "/log.csv"));
        QFile::setPermissions(ro, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // A disk that fills in the middle of a line: the part written is taken
    // back, so the next line, once there is room, is a line of its own, and
    // a file the failed append created is not left without its header.
    // Logs and records alike.
    void fullDiskLeavesWholeLines_data()
    {
        QTest::addColumn<bool>("record");
        QTest::newRow("log") << false;
        QTest::newRow("record") << true;
    }
    void fullDiskLeavesWholeLines()
    {
        QFETCH(bool, record);
        const auto append = [record](const QString& path, const QString& header, const QString& line) {
            return appendTo(record, path, header, line);
        };
        QTemporaryDir dir;
        const QString path = dir.filePath("gaugelog.csv");
        QVERIFY(append(path, QString(), "12.000"));
        const QByteArray before = readFile(path);
        {
            const FileSizeLimit full(before.size() + 2); // room for "12" only
            QVERIFY(!append(path, QString(), "12.350"));
        }
        QCOMPARE(readFile(path), before);
        QVERIFY(append(path, QString(), "12.350"));
        QCOMPARE(readFile(path), QByteArray("12.000\r\n12.350\r\n"));

        // A new file: the header fits, its first line does not.
        const QString fresh = dir.filePath("GlimmerixShipped.csv");
        const QString header = "Customer,Version,Model#,Date,SerialNumber";
        {
            const FileSizeLimit full(header.size() + 8);
            QVERIFY(!append(fresh, header, "Acme,1.2,GX-100,2026/12/12,00000007"));
        }
        QCOMPARE(filesIn(dir.path()), QStringList{"gaugelog.csv"}); // nothing left of the new file
        QVERIFY(append(fresh, header, "Beta,1.2,GX-100,2026/12/12,00000008"));
        QCOMPARE(readFile(fresh), (header + "\r\nBeta,1.2,GX-100,2026/12/12,00000008\r\n").toLatin1());

        // A file system that can name a file only by making it keeps the
        // file its failed first line made, empty. The line that fails into
        // it leaves it empty, and the next brings the header with it.
        const QString made = writeFile(dir.filePath("made.csv"), QByteArray());
        {
            const FileSizeLimit full(header.size() + 8);
            QVERIFY(!append(made, header, "Acme,1.2,GX-100,2026/12/12,00000007"));
        }
        QCOMPARE(readFile(made), QByteArray());
        QVERIFY(append(made, header, "Beta,1.2,GX-100,2026/12/12,00000008"));
        QCOMPARE(readFile(made), (header + "\r\nBeta,1.2,GX-100,2026/12/12,00000008\r\n").toLatin1());
    }

    // Another program (or window) appending the first line of the same new
    // file at the same moment: each line lands once, the header once and
    // first, and no append is reported failed. On NFS too, and where the
    // file can only be made in place, empty at first.
    void simultaneousFirstAppends_data()
    {
        QTest::addColumn<bool>("record");
        QTest::addColumn<bool>("noRename");
        QTest::addColumn<bool>("links"); // with noRename: hard links are made
        QTest::newRow("log") << false << false << true;
        QTest::newRow("record") << true << false << true;
        QTest::newRow("log, no rename without replacing") << false << true << true;
        QTest::newRow("log, nor hard links") << false << true << false;
        QTest::newRow("record, nor hard links") << true << true << false;
    }
    void simultaneousFirstAppends()
    {
        QFETCH(bool, record);
        QFETCH(bool, noRename);
        QFETCH(bool, links);
        constexpr int writers = 12;
        // Without the second name, a line let in before the header, or a
        // second header, would come only in a narrow gap: more rounds to
        // see it.
        const int rounds = noRename ? 200 : 25;
        QTemporaryDir dir;
        QStringList names;
        for (int round = 0; round < rounds; ++round) {
            const QString name = QStringLiteral("log%1.csv").arg(round);
            names << name;
            const QString path = dir.filePath(name);
            std::latch start(writers);
            std::vector<char> written(writers, 0);
            std::vector<std::thread> threads;
            for (int i = 0; i < writers; ++i)
                threads.emplace_back([&, i] {
                    if (noRename)
                        onFileSystemWithout(links);
                    start.arrive_and_wait();
                    written[i] = appendTo(record, path, "V,I", QString::number(i));
                });
            for (std::thread& t : threads)
                t.join();
            QVERIFY2(std::count(written.begin(), written.end(), 1) == writers, qPrintable(name));
            QStringList lines = QString::fromLatin1(readFile(path)).split("\r\n");
            QCOMPARE(lines.takeFirst(), QStringLiteral("V,I"));
            QCOMPARE(lines.takeLast(), QString()); // the last line ends too
            std::sort(lines.begin(), lines.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
            QStringList expected;
            for (int i = 0; i < writers; ++i)
                expected << QString::number(i);
            QCOMPARE(lines, expected);
        }
        names.sort();
        QCOMPARE(filesIn(dir.path()), names);
    }

    // Where a file cannot be renamed without replacing (NFS), it takes its
    // name as a second name; where it cannot have one either, it is made in
    // place. A new file still gets its header, once.
    void newFilesWhereNamesCannotBeKept_data()
    {
        QTest::addColumn<bool>("links");
        QTest::newRow("no rename without replacing") << true;
        QTest::newRow("nor hard links") << false;
    }
    void newFilesWhereNamesCannotBeKept()
    {
        QFETCH(bool, links);
        QTemporaryDir dir;
        const QString shipped = dir.filePath("GlimmerixShipped.csv");
        const QString log = dir.filePath("log.csv");
        const auto results = onOwnThread([links] { onFileSystemWithout(links); }, [&] {
            const bool refused = ::renameat2(AT_FDCWD, "/nonexistent-a", AT_FDCWD, "/nonexistent-b", RENAME_NOREPLACE) != 0
                                 && errno == EINVAL;
            return std::vector<bool>{
                refused,
                appendRecord(shipped, "Customer,Serial", "Acme,00000007"),
                appendRecord(shipped, "Customer,Serial", "Beta,00000008"),
                appendLog(log, "V", "1.5"),
            };
        });
        QVERIFY2(results[0], "renames are not refused: the test cannot show anything");
        QVERIFY(results[1]);
        QVERIFY(results[2]);
        QVERIFY(results[3]);
        QCOMPARE(readFile(shipped), QByteArray("Customer,Serial\r\nAcme,00000007\r\nBeta,00000008\r\n"));
        QCOMPARE(readFile(log), QByteArray("V\r\n1.5\r\n"));
        QCOMPARE(filesIn(dir.path()), (QStringList{"GlimmerixShipped.csv", "log.csv"}));
    }

    // Where a file can be named only by making it, a first line that fails
    // (the disk fills after the file was written aside) leaves the file
    // made, in place and empty, for another program may have found it; the
    // next line brings the header with it. Logs and records alike.
    void firstLineFailsWhereMadeInPlace_data()
    {
        QTest::addColumn<bool>("record");
        QTest::newRow("log") << false;
        QTest::newRow("record") << true;
    }
    void firstLineFailsWhereMadeInPlace()
    {
#if !defined(__x86_64__) && !defined(__aarch64__)
        QSKIP("a refused call's result is set for x86-64 and AArch64 only");
#endif
        QFETCH(bool, record);
        QTemporaryDir dir;
        const QString path = dir.filePath("GlimmerixShipped.csv");
        const QString header = "Customer,Serial";
        bool written = true;
        int linksAsked = 0;
        {
            const DiskFillsAtLink full(rlim_t(header.size() + 8)); // the header fits, the line does not
            written = onOwnThread([] { onFileSystemWithout(false, true); },
                                  [&] { return appendTo(record, path, header, "Acme,00000007"); });
            linksAsked = g_linksAsked;
        }
        QVERIFY2(linksAsked == 1, "no link was asked for: the file was not made in place");
        QVERIFY(!written);
        QCOMPARE(filesIn(dir.path()), QStringList{"GlimmerixShipped.csv"});
        QCOMPARE(readFile(path), QByteArray());
        QVERIFY(appendTo(record, path, header, "Beta,00000008"));
        QCOMPARE(readFile(path), QByteArray("Customer,Serial\r\nBeta,00000008\r\n"));
    }

    // A folder the user may write in but not list (mode 0333, a drop box):
    // the folder cannot be opened to sync it, but the record's line is on
    // the disk, so the record is written, and so is a log.
    void recordsInAFolderThatCannotBeListed()
    {
        QTemporaryDir dir;
        const QString box = dir.filePath("dropbox");
        QVERIFY(QDir().mkdir(box));
        QVERIFY(QFile::setPermissions(box, QFile::WriteOwner | QFile::ExeOwner | QFile::WriteGroup | QFile::ExeGroup
                                               | QFile::WriteOther | QFile::ExeOther));
        const QString shipped = box + "/GlimmerixShipped.csv";
        const QString passwords = box + "/passwords.txt";
        const QString log = box + "/log.csv";
        const auto results = onOwnThread(withoutFileOverride, [&] {
            const int fd = ::open(QFile::encodeName(box).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
            return std::vector<bool>{
                fd >= 0,
                appendRecord(shipped, "Customer,Serial", "Acme,00000007"),
                appendRecord(shipped, "Customer,Serial", "Beta,00000008"),
                appendRecord(passwords, QString(), "Mail server\tx7Kp", QFileDevice::ReadOwner | QFileDevice::WriteOwner),
                appendLog(log, "V", "1.5"),
            };
        });
        QVERIFY2(!results[0], "the folder opens: the test cannot show anything");
        QVERIFY(results[1]);
        QVERIFY(results[2]);
        QVERIFY(results[3]);
        QVERIFY(results[4]);
        QVERIFY(QFile::setPermissions(box, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QCOMPARE(readFile(shipped), QByteArray("Customer,Serial\r\nAcme,00000007\r\nBeta,00000008\r\n"));
        QCOMPARE(readFile(passwords), QByteArray("Mail server\tx7Kp\r\n"));
        QCOMPARE(QFile::permissions(passwords) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(readFile(log), QByteArray("V\r\n1.5\r\n"));
        QCOMPARE(filesIn(box), (QStringList{"GlimmerixShipped.csv", "log.csv", "passwords.txt"}));
    }

    // A record the window keeps private (the password list) is created
    // readable by its owner alone; a log as any file is.
    void recordsCreatedWithTheirPermissions()
    {
        QTemporaryDir dir;
        const QString list = dir.filePath("passwords.txt");
        QVERIFY(appendRecord(list, QString(), "Mail server\tx7Kp", QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QCOMPARE(QFile::permissions(list) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QVERIFY(appendRecord(list, QString(), "Bank\tq2Lm"));
        QCOMPARE(readFile(list), QByteArray("Mail server\tx7Kp\r\nBank\tq2Lm\r\n"));
        const QString log = dir.filePath("log.csv");
        QVERIFY(appendLog(log, QString(), "1"));
        QFile plain(dir.filePath("plain.txt"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        QCOMPARE(QFile::permissions(log), plain.permissions());
    }

    // Logs and records go through a chain of links only as a save does:
    // where a link in it is not trusted, the append fails and nothing under
    // the folders changes (no file is made through it either); where every
    // link is, the line joins the file the chain leads to.
    void appendsFollowChainsOfTrustedLinks_data() { addLinkChainRows(); }
    void appendsFollowChainsOfTrustedLinks()
    {
        QFETCH(QStringList, links);
        QFETCH(QString, path);
        QFETCH(QString, refusal);
        if (::geteuid() != 0)
            QSKIP("only root can give a link to another user");
        QTemporaryDir dir;
        QVERIFY(makeLinkChain(dir.path(), links));
        const QString log = dir.filePath(path);
        const QByteArray before = linkChainTree(dir.path());
        const QByteArray beside = linkChainTree(dir.path(), false);
        const bool logged = appendLog(log, "h", "log line");
        const bool recorded = appendRecord(log, "h", "record line");
        QCOMPARE(logged, refusal.isEmpty());
        QCOMPARE(recorded, refusal.isEmpty());
        if (refusal.isEmpty()) {
            QCOMPARE(readFile(linkChainTarget(dir.path())), QByteArray("kept\r\nlog line\r\nrecord line\r\n"));
            QCOMPARE(linkChainTree(dir.path(), false), beside);
        } else {
            QCOMPARE(linkChainTree(dir.path()), before);
        }
    }

    void oneAlertPerRunOfFailures()
    {
        QTemporaryDir dir;
        const QString good = dir.filePath("log.csv");
        const QString bad = dir.filePath("missing/log.csv");
        const QString otherBad = dir.filePath("gone/log.csv");
        LogSequence log;
        QCOMPARE(log.append(bad, "h", "1"), LogSequence::Failed);
        QCOMPARE(log.append(bad, "h", "2"), LogSequence::FailedAgain);
        QCOMPARE(log.append(bad, "h", "3"), LogSequence::FailedAgain);
        QCOMPARE(log.append(otherBad, "h", "4"), LogSequence::Failed);
        QCOMPARE(log.append(good, "h", "5"), LogSequence::Written);
        QCOMPARE(log.append(otherBad, "h", "6"), LogSequence::Failed);
        QCOMPARE(readFile(good), QByteArray("h\r\n5\r\n"));
    }
};

VOLTARIS_TEST(TestLogFile);
#include "test_logfile.moc"
