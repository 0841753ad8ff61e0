#include "support/filesizelimit.h"
#include "support/tempfolders.h"
#include "support/testmain.h"

#include "common/logfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Runs work on a thread of its own that lacks root's power to open any file
// whatever its mode bits (a thread's capabilities are its own), as the
// program of an ordinary user runs, and returns what the work returned.
template<class Work>
auto asOrdinaryUser(Work work)
{
    decltype(work()) result {};
    std::thread([&] {
        __user_cap_header_struct head {_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct caps[_LINUX_CAPABILITY_U32S_3] {};
        if (::syscall(SYS_capget, &head, caps) == 0) {
            for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
                caps[cap / 32].effective &= ~(1u << (cap % 32));
            ::syscall(SYS_capset, &head, caps);
        }
        result = work();
    }).join();
    return result;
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
        const auto results = asOrdinaryUser([&] {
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
