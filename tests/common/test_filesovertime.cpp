// Files a window writes over time: a table that replaces the old file once
// its work completes, and a file filled line by line as the work goes on.

#include "support/filesizelimit.h"
#include "support/linkchains.h"
#include "support/oddfiles.h"
#include "support/tempfolders.h"
#include "support/testmain.h"

#include "common/files.h"
#include "common/verror.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <unistd.h>

namespace {
enum class Kind { Replacing, Stream };

// Opens path as a file of that kind and writes "written\r\n" into it; the
// refusal's words, "" when it was written.
QString writeOverTime(Kind kind, const QString& path)
{
    try {
        if (kind == Kind::Replacing) {
            ReplacingFile f;
            f.open(path);
            f.commit("written\r\n");
        } else {
            StreamFile f;
            f.open(path);
            if (!f.writeLines("written\r\n"))
                return QStringLiteral("lines not written");
        }
    } catch (const VError& e) {
        return e.description();
    }
    return QString();
}

const char* kindName(Kind kind)
{
    return kind == Kind::Replacing ? "replacing" : "stream";
}
} // namespace

class TestFilesOverTime : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Both go through a chain of links only as a save does, and write the
    // file the system reaches through it and nothing else; a chain with a
    // link that is not trusted is refused naming the file, and nothing
    // under the folders changes (no file is emptied or made through it).
    void followOnlyChainsOfTrustedLinks_data() { addLinkChainRows(); }
    void followOnlyChainsOfTrustedLinks()
    {
        QFETCH(QStringList, links);
        QFETCH(QString, path);
        QFETCH(QString, refusal);
        if (::geteuid() != 0)
            QSKIP("only root can give a link to another user");
        for (const Kind kind : {Kind::Replacing, Kind::Stream}) {
            TempFolders t;
            QVERIFY(makeLinkChain(t.work(), links));
            const QString at = t.work() + u'/' + path;
            const QByteArray before = linkChainTree(t.work());
            const QByteArray beside = linkChainTree(t.work(), false);
            const QString error = writeOverTime(kind, at);
            if (refusal.isEmpty()) {
                QVERIFY2(error.isEmpty(), qPrintable(error));
                QCOMPARE(readFile(linkChainTarget(t.work())), QByteArray("written\r\n"));
                QVERIFY2(linkChainTree(t.work(), false) == beside, kindName(kind));
            } else {
                QVERIFY2(error.contains(at) && error.contains(refusal), qPrintable(error));
                QVERIFY2(linkChainTree(t.work()) == before, kindName(kind));
            }
        }
    }

    // A FIFO, folder or device in the file's place is refused at once,
    // naming the file and what is in the way, and left as it is.
    void oddPathsRefused_data() { addOddFileRows(); }
    void oddPathsRefused()
    {
        QFETCH(OddFile, odd);
        TempFolders t;
        const QString p = t.workFile("odd.csv");
        makeOddFile(p, odd);
        for (const Kind kind : {Kind::Replacing, Kind::Stream}) {
            const QString error = writeOverTime(kind, p);
            QVERIFY2(error.contains(p) && error.contains(oddFileWord(odd)), qPrintable(error));
            QVERIFY(isOddFile(p, odd));
        }
    }

    // The old table stays whole until the new one is committed, and for
    // good when the work never completes or the disk takes only part of
    // the new one; a read-only mark cleared to replace it comes back.
    void replacingKeepsTheOldFileUntilCommitted()
    {
        TempFolders t;
        const QString p = writeFile(t.workFile("sweep.csv"), "old\r\n");
        QVERIFY(QFile::setPermissions(p, QFileDevice::ReadOwner));
        {
            ReplacingFile f;
            f.open(p);
            QVERIFY(f.isOpen());
            QCOMPARE(readFile(p), QByteArray("old\r\n"));
        }
        QCOMPARE(readFile(p), QByteArray("old\r\n"));
        QCOMPARE(QFile::permissions(p) & QFileDevice::WriteOwner, QFileDevice::Permissions());
        ReplacingFile f;
        f.open(p);
        {
            FileSizeLimit full(100);
            QVERIFY_THROWS_EXCEPTION(VError, f.commit(QByteArray(1000, 'x')));
        }
        QVERIFY(!f.isOpen());
        QCOMPARE(readFile(p), QByteArray("old\r\n"));
        f.open(p);
        f.commit("new\r\n");
        QCOMPARE(readFile(p), QByteArray("new\r\n"));
        QCOMPARE(QDir(t.work()).entryList(QDir::Files), QStringList{"sweep.csv"});
    }

    // Emptied when opened; each part in the file when written; a part the
    // disk takes only in part leaves the whole lines that reached it, no
    // piece of one, and the file closed.
    void streamHoldsOnlyWholeLines()
    {
        TempFolders t;
        const QString p = writeFile(t.workFile("capture.csv"), "an older capture\r\n");
        StreamFile f;
        f.open(p);
        QCOMPARE(readFile(p), QByteArray());
        QVERIFY(f.writeLines("1,0\r\n2,10\r\n"));
        QCOMPARE(readFile(p), QByteArray("1,0\r\n2,10\r\n"));
        {
            FileSizeLimit full(20);
            QVERIFY(!f.writeLines("3,20\r\n4,30\r\n5,40\r\n"));
        }
        QVERIFY(!f.isOpen());
        QCOMPARE(readFile(p), QByteArray("1,0\r\n2,10\r\n3,20\r\n"));
        QVERIFY(!f.writeLines("6,50\r\n"));
        QCOMPARE(readFile(p), QByteArray("1,0\r\n2,10\r\n3,20\r\n"));
    }
};

VOLTARIS_TEST(TestFilesOverTime);
#include "test_filesovertime.moc"
