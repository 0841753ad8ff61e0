#include "support/filesizelimit.h"
#include "support/tempfolders.h"
#include "support/testmain.h"

#include "common/logfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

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
            return record ? appendRecord(path, header, line) : appendLog(path, header, line);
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
        QVERIFY(!QFile::exists(fresh));
        QVERIFY(append(fresh, header, "Beta,1.2,GX-100,2026/12/12,00000008"));
        QCOMPARE(readFile(fresh), (header + "\r\nBeta,1.2,GX-100,2026/12/12,00000008\r\n").toLatin1());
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
