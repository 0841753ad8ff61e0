// A large file written while the event loop is served: what the file holds
// and its read-only mark when the save is cancelled, when the caller's
// bytes change meanwhile, and when a second save of the same file begins
// before the first has ended and completes, is abandoned, fails while it
// writes or fails at its commit.

#include "support/filesizelimit.h"
#include "support/tempfolders.h"
#include "support/testmain.h"

#include "common/files.h"
#include "common/pacing.h"
#include "common/timeslice.h"
#include "common/verror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

namespace {
// Several write parts, so that the event loop is served in between.
QByteArray bigBytes(char fill)
{
    return QByteArray(3 * 1024 * 1024 + 7, fill);
}

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

void put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

constexpr QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ReadUser;
} // namespace

class TestWriteServing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A save cancelled by a quit leaves the old file as it was, read-only
    // mark included; a save that goes through clears it.
    void readOnlyMarkStaysUntilCommitted()
    {
        TempFolders t;
        const QString p = t.workFile("locked.bin");
        put(p, "old");
        QVERIFY(QFile::setPermissions(p, readOnly));
        TimeSlicer always(0);

        setQuitting(true);
        const bool written = writefileServing(p, bigBytes('n'), always);
        setQuitting(false);
        QVERIFY(!written);
        QCOMPARE(contents(p), QByteArray("old"));
        QVERIFY(!(QFile::permissions(p) & QFileDevice::WriteOwner));
        QCOMPARE(QDir(t.work()).entryList(QDir::Files), QStringList{"locked.bin"});

        QVERIFY(writefileServing(p, bigBytes('n'), always));
        QCOMPARE(contents(p), bigBytes('n'));
        QVERIFY(QFile::permissions(p) & QFileDevice::WriteOwner);
    }

    // Bytes the caller changes while the event loop is served are not
    // written half old, half new: the file holds them as they were given.
    void bytesAsGiven()
    {
        TempFolders t;
        const QString p = t.workFile("given.bin");
        QByteArray bytes = bigBytes('a');
        int changed = 0;
        QTimer::singleShot(0, [&] {
            bytes.fill('b');
            ++changed;
        });
        TimeSlicer always(0);
        QVERIFY(writefileServing(p, bytes, always));
        QCOMPARE(changed, 1);
        QVERIFY(contents(p) == bigBytes('a'));
    }

    // A second save of the file begun while the first serves the event
    // loop: one that completes wins, the file holds its bytes, and the older
    // save, which did not write its own, raises an error that says so (a
    // read-only mark the older save cleared does not come back over the
    // newer file). One that is abandoned (its window closed) or fails
    // changes nothing, so the older save goes on and its bytes stand. One
    // that cannot replace the file at its commit (a folder took the file's
    // place) completed nothing either: the older save, which cannot replace
    // it for the same reason, says that it failed, not that the newer
    // save's contents stand.
    void newerSave_data()
    {
        QTest::addColumn<QString>("newer");
        QTest::addColumn<bool>("locked");
        QTest::newRow("completed, serving") << "serving" << false;
        QTest::newRow("completed, plain") << "plain" << false;
        QTest::newRow("completed, serving, read-only") << "serving" << true;
        QTest::newRow("abandoned") << "abandoned" << false;
        QTest::newRow("abandoned, read-only") << "abandoned" << true;
        QTest::newRow("failed") << "failed" << false;
        QTest::newRow("failed at its commit") << "commit fails" << false;
    }
    void newerSave()
    {
        QFETCH(QString, newer);
        QFETCH(bool, locked);
        TempFolders t;
        const QString p = t.workFile("twice.bin");
        put(p, "old");
        if (locked)
            QVERIFY(QFile::setPermissions(p, readOnly));
        int newerWritten = -1;
        QString newerSaid;
        bool folderPlaced = false;
        QTimer::singleShot(0, [&] {
            TimeSlicer inner(0);
            try {
                if (newer == "serving") {
                    newerWritten = writefileServing(p, bigBytes('2'), inner);
                } else if (newer == "plain") {
                    writefile(p, bigBytes('2'));
                    newerWritten = 1;
                } else if (newer == "abandoned") {
                    // Its window closed at its first turn of the event loop.
                    QTimer::singleShot(0, [] { setQuitting(true); });
                    newerWritten = writefileServing(p, bigBytes('2'), inner);
                    setQuitting(false);
                } else if (newer == "commit fails") {
                    // At its first turn of the event loop, once both saves
                    // have their new file open.
                    QTimer::singleShot(0, [&] { folderPlaced = QFile::remove(p) && QDir().mkdir(p); });
                    newerWritten = writefileServing(p, bigBytes('2'), inner);
                } else {
                    // The disk takes only the first part of it.
                    const FileSizeLimit limit(1024 * 1024);
                    newerWritten = writefileServing(p, bigBytes('2'), inner);
                }
            } catch (const VError& e) {
                newerWritten = 0;
                newerSaid = e.description();
            }
        });
        TimeSlicer always(0);
        QString said;
        bool written = false;
        try {
            written = writefileServing(p, bigBytes('1'), always);
        } catch (const VError& e) {
            said = e.description();
        }
        QCOMPARE(QDir(t.work()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"twice.bin"});
        if (newer == "commit fails") {
            QVERIFY(folderPlaced);
            QCOMPARE(newerWritten, 0);
            QVERIFY2(newerSaid.contains(p) && newerSaid.contains("writing failed"), qPrintable(newerSaid));
            QVERIFY(!written);
            QVERIFY2(said.contains(p) && said.contains("writing failed") && !said.contains("newer save"),
                     qPrintable(said));
            QVERIFY(QFileInfo(p).isDir());
            QVERIFY(QDir(p).isEmpty());
            return;
        }
        QVERIFY(QFileInfo(p).isFile());
        if (newer == "serving" || newer == "plain") {
            QCOMPARE(newerWritten, 1);
            QVERIFY2(said.contains(p) && said.contains("newer save") && said.contains("completed"), qPrintable(said));
            QVERIFY(contents(p) == bigBytes('2'));
            QVERIFY(QFile::permissions(p) & QFileDevice::WriteOwner);
            return;
        }
        QCOMPARE(newerWritten, 0);
        if (newer == "failed")
            QVERIFY2(newerSaid.contains(p) && newerSaid.contains("writing failed"), qPrintable(newerSaid));
        QVERIFY2(said.isEmpty(), qPrintable(said));
        QVERIFY(written);
        QVERIFY(contents(p) == bigBytes('1'));
        QVERIFY(QFile::permissions(p) & QFileDevice::WriteOwner);
    }
};

VOLTARIS_TEST(TestWriteServing);
#include "test_writeserving.moc"
