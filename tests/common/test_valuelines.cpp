/*
 * Tests readValueLines and writeValueLines on one path, values.cfg in the test class's work
 * folder, which init clears before every test. Reads are compared through shown() together with
 * their TextLines status. The odd-file rows from addOddFileRows put something other than a regular
 * file at that path, for both reading and writing. Writes must give whole CRLF lines that read
 * back, or fail naming the path and leave the odd thing there.
 */
#include "support/fileoverride.h"
#include "support/fiforeaders.h"
#include "support/oddfiles.h"
#include "support/tempfolders.h"
#include "support/testmain.h"

#include "common/valuelines.h"
#include "common/verror.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {
// The values read, "|" between them and "-" for a line that gave none.
QString shown(const ValueLines& read)
{
    QStringList out;
    // Precision 17 with 'g' prints any double so it reads back to the same value, so -2.500000
    // shows as "-2.5" and 1e15 shows without an exponent.
    for (const std::optional<double>& v : read.values)
        out << (v ? QString::number(*v, 'g', 17) : QStringLiteral("-"));
    return out.join(u'|');
}
} // namespace

class TestValueLines : public QObject {
    Q_OBJECT
    TempFolders m_folders{false};
    QString path() const { return m_folders.workFile(QStringLiteral("values.cfg")); }

private Q_SLOTS:
    void init()
    {
        // Both removals are needed: an odd-file row may leave a directory at the path, which
        // QFile::remove does not delete.
        QFile::remove(path());
        QDir(path()).removeRecursively();
    }

    void readsTheLeadingNumberOfEachLine_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("values");
        QTest::addColumn<int>("status");
        QTest::newRow("as written") << QByteArray("5.000000\r\n-2.500000\r\n1000000000000000.000000\r\n") << 3
                                    << "5|-2.5|1000000000000000" << int(TextLines::Ok);
        QTest::newRow("short file") << QByteArray("5\r\n2\r\n") << 4 << "5|2" << int(TextLines::Ok);
        QTest::newRow("empty") << QByteArray() << 4 << "" << int(TextLines::Ok);
        QTest::newRow("LF and CR ends") << QByteArray("5\n2\r12\n1") << 4 << "5|2|12|1" << int(TextLines::Ok);
        // Only a leading number counts: "-3x" gives -3, while "abc", the two stray bytes and the
        // empty line each give none. That makes five entries for five lines.
        QTest::newRow("no number, trailing text") << QByteArray("abc\r\n\xff\xfe\r\n-3x\r\n\r\n4") << 5 << "-|-|-3|-|4" << int(TextLines::Ok);
        // 1e99999 overflows to infinity and is read as no value, while ±1e308 stay finite and are
        // kept.
        QTest::newRow("infinite and huge") << QByteArray("1e99999\r\n1e308\r\n-1e308\r\n") << 3 << "-|1e+308|-1e+308" << int(TextLines::Ok);
        // Six bytes with no line end are one line, and it has no number.
        QTest::newRow("binary") << QByteArray("\x00\x01\x02\x7f\x80\xff", 6) << 2 << "-" << int(TextLines::Ok);
        // Reading stops after the count asked for, here 3 of the 40 lines.
        QTest::newRow("more lines than asked") << QByteArray("1\n").repeated(40) << 3 << "1|1|1" << int(TextLines::Ok);
        // A line past the size allowed gives TooLarge and no values at all, not a partial number.
        QTest::newRow("one huge line") << QByteArray(200000, '7') << 2 << "" << int(TextLines::TooLarge);
    }
    void readsTheLeadingNumberOfEachLine()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, count);
        QFETCH(QString, values);
        QFETCH(int, status);
        writeFile(path(), file);
        const ValueLines read = readValueLines(path(), count);
        QCOMPARE(shown(read), values);
        QCOMPARE(int(read.status), status);
    }

    // A file this user may not read is there all the same: no values, and
    // the status says so (a window keeps such a file).
    void unreadableFileSaysSo()
    {
        writeFile(path(), "5\r\n2\r\n");
        QVERIFY(QFile::setPermissions(path(), QFileDevice::WriteOwner));
        const WithoutFileOverride asAUser;
        const ValueLines read = readValueLines(path(), 4);
        QCOMPARE(read.status, TextLines::Unreadable);
        QVERIFY(read.values.empty());
    }

    // Missing, or something else in the file's place: nothing is read, and
    // a named pipe is never opened (it would wait for a writer for ever).
    void readsOnlyARegularFile_data() { addOddFileRows(); }
    void readsOnlyARegularFile()
    {
        QFETCH(OddFile, odd);
        // Before makeOddFile nothing is at the path, so the read is Missing.
        QVERIFY(readValueLines(path(), 4).values.empty());
        QCOMPARE(readValueLines(path(), 4).status, TextLines::Missing);
        makeOddFile(path(), odd);
        FifoReaders readers(path());
        const ValueLines read = readValueLines(path(), 4);
        QVERIFY(read.values.empty());
        QCOMPARE(read.status, TextLines::Missing);
        QVERIFY(!readers.seen());
        QVERIFY(isOddFile(path(), odd));
    }

    void writesWholeLinesThatReadBack()
    {
        writeFile(path(), QByteArray("9\r\n9\r\n9\r\n9\r\n9\r\n"));
        writeValueLines(path(), {QStringLiteral("5.000000"), QStringLiteral("-2.500000")});
        // The five old lines are all replaced, not overwritten in place, and every value line ends
        // in CRLF.
        QCOMPARE(readFile(path()), QByteArray("5.000000\r\n-2.500000\r\n"));
        QCOMPARE(shown(readValueLines(path(), 10)), QStringLiteral("5|-2.5"));
    }

    // A save that cannot be made names the file and why, and leaves what is
    // there as it was.
    void aFailedWriteNamesTheFile_data() { addOddFileRows(); }
    void aFailedWriteNamesTheFile()
    {
        QFETCH(OddFile, odd);
        makeOddFile(path(), odd);
        try {
            writeValueLines(path(), {QStringLiteral("1")});
            QFAIL("the write did not fail");
        } catch (const VError& e) {
            // The message must carry both the path and the word for what stands in the file's
            // place.
            QVERIFY2(e.description().contains(path()) && e.description().contains(oddFileWord(odd)),
                     qPrintable(e.description()));
        }
        QVERIFY(isOddFile(path(), odd));
    }
};

VOLTARIS_TEST(TestValueLines);
#include "test_valuelines.moc"
