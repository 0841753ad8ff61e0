/*
 * Tests CoreTable, which reads a core data file of blank-separated rows once, sorts them by a key
 * made from the first two fields and the material field, and answers numbered requests. answer(0)
 * gives the selector list joined by code 255: a count entry, then Select, then one key per row.
 * answer(i) gives row i's spec line. A negative request shows a specifications sheet in a modal
 * box and returns empty, and a request out of range returns an error text. Fixtures are written
 * into a temporary folder, and the last test reads the shipped file through coredata().
 */
#include "support/modal.h"
#include "support/oddfiles.h"
#include "support/costgrowth.h"
#include "support/tempfolders.h"
#include "support/testmain.h"

#include "common/coredata.h"
#include "common/numtext.h"
#include "common/paths.h"

#include <QFile>
#include <QLocale>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Code 255, which joins the entries of the list that answer(0) returns.
const QChar kSep(0xFF);

const QByteArray kRowA = "TX25/15/10 Ferroxcube 2300 2350 0.4893 1.767 6.018 2.500 1.500 1.000 14.13 480.3 4700 3C90 No Ferroxcube-rings";
const QByteArray kRowB = "T80-26 Micrometals 75 45.13 0.2375 1.242 4.959 2.019 1.257 0.6350 8.243 19.00 13800 Mix-26 Yes Micrometals-catalog";
const QByteArray kRowC = "E30/15/7 Ferroxcube 2300 1941 0.6 1.19 6.7 3.0 0.72 3.04 19.2 323.5 4700 3C90 No Ferroxcube-E-cores";

// Joins the records' keys with '|' in record order, 1 to count(), so the sort order can be
// compared as one string.
QString keys(CoreTable& t)
{
    QStringList out;
    for (int i = 1; i <= t.count(); ++i)
        out << t.record(i).key;
    return out.join(u'|');
}
} // namespace

class TestCoredata : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    QString fixture(const QString& name, const QByteArray& bytes)
    {
        return writeFile(dir.filePath(name), bytes);
    }

private Q_SLOTS:
    void commentAndOneRow()
    {
        // A line starting with ';' is a comment and makes no row.
        CoreTable t(fixture("one.cdt", "; cores\r\n" + kRowA + "\r\n"));
        // One row gives three list entries: the count ' 3' (rows plus two), Select, and the row's
        // key.
        QCOMPARE(t.answer(0), QStringLiteral(" 3") + kSep + "Select" + kSep + "TX25/15/10 Ferroxcube 3C90");
        QCOMPARE(t.count(), 1);
        // The spec line puts the eleven numeric fields first, then two blanks, the key, and the
        // last two fields.
        QCOMPARE(t.answer(1), QStringLiteral(
                                  "2300 2350 0.4893 1.767 6.018 2.500 1.500 1.000 14.13 480.3 4700  "
                                  "TX25/15/10 Ferroxcube 3C90 No Ferroxcube-rings"));
    }

    void lineEndsAndShortRows_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("lastStock");
        // kRowB's key sorts before kRowA's ('T8' before 'TX'), so the last record's stock fields
        // come from kRowA.
        QTest::newRow("CR LF") << QByteArray(kRowA + "\r\n" + kRowB + "\r\n") << "T80-26 Micrometals Mix-26|TX25/15/10 Ferroxcube 3C90" << "No Ferroxcube-rings";
        QTest::newRow("LF only, no final end") << QByteArray(kRowA + "\n" + kRowB) << "T80-26 Micrometals Mix-26|TX25/15/10 Ferroxcube 3C90" << "No Ferroxcube-rings";
        QTest::newRow("CR only") << QByteArray(kRowA + "\r" + kRowB + "\r") << "T80-26 Micrometals Mix-26|TX25/15/10 Ferroxcube 3C90" << "No Ferroxcube-rings";
        // A blank line is a row of its own and sorts before letters.
        QTest::newRow("blank line") << QByteArray(kRowA + "\r\n\r\n") << "-  |TX25/15/10 Ferroxcube 3C90" << "No Ferroxcube-rings";
        QTest::newRow("blank LF line") << QByteArray(kRowA + "\n\n;x\n") << "-  |TX25/15/10 Ferroxcube 3C90" << "No Ferroxcube-rings";
        // With only fifteen fields, the missing reference reads as '-'.
        QTest::newRow("fifteen fields") << QByteArray("X1 a 1 2 3 4 5 6 7 8 9 10 11 fe Yes\r\n") << "X1 a fe" << "Yes -";
        // Leading and repeated blanks are skipped, and fields past the sixteenth are dropped.
        QTest::newRow("extra fields and blank runs") << QByteArray("   X1   a 1 2 3 4 5 6 7 8 9 10 11 fe Yes ref more stuff\r\n") << "X1 a fe" << "Yes ref";
        // With the same first two fields, rows sort by material, so '3C90' comes before 'N87'.
        QTest::newRow("same name, materials") << QByteArray("C1 m 1 2 3 4 5 6 7 8 9 10 11 N87 No r\nC1 m 1 2 3 4 5 6 7 8 9 10 11 3C90 No r\n")
                                               << "C1 m 3C90|C1 m N87" << "No r";
        // Two-field rows leave the material blank, so their keys end in a space; 'B1' sorts before
        // 'b1'.
        QTest::newRow("capital first") << QByteArray("b1 x\nB1 x\n") << "B1 x |b1 x " << " ";
        // Equal keys keep their file order, so the row ending in 'second' is last.
        QTest::newRow("equal keys keep order") << QByteArray("K k 1 2 3 4 5 6 7 8 9 10 11 m first\nK k 1 2 3 4 5 6 7 8 9 10 11 m second\n")
                                                << "K k m|K k m" << "second -";
        // Zero bytes and files holding only comments both give no rows.
        QTest::newRow("zero bytes") << QByteArray() << "" << "";
        QTest::newRow("only comments") << QByteArray(";a\r\n;b") << "" << "";
    }
    void lineEndsAndShortRows()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, keys);
        QFETCH(QString, lastStock);
        CoreTable t(fixture(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_') + ".cdt", bytes));
        QCOMPARE(::keys(t.answer(0).isEmpty() ? t : t), keys);
        if (t.count() > 0)
            QCOMPARE(t.record(t.count()).stock, lastStock);
        // Whatever the input, the list has count()+2 entries, and its first entry states that
        // number.
        QCOMPARE(t.answer(0).split(kSep).size(), t.count() + 2);
        QCOMPARE(int(numval(t.answer(0).split(kSep).first())), t.count() + 2);
    }

    void readOnceAndRequests()
    {
        const QString path = fixture("three.cdt", kRowA + "\r\n" + kRowB + "\r\n" + kRowC + "\r\n");
        CoreTable t(path);
        const QString list = t.answer(0);
        // Deleting the file after the first answer shows the table is read once and then answered
        // from memory.
        QVERIFY(QFile::remove(path));
        QCOMPARE(t.answer(0), list); // answered from memory
        QCOMPARE(t.count(), 3);
        QVERIFY(t.answer(3).endsWith(QStringLiteral("TX25/15/10 Ferroxcube 3C90 No Ferroxcube-rings")));
        // Sorted, the E30 row is record 1, so answer(1) is its spec line.
        QVERIFY(t.answer(1).startsWith(QStringLiteral("2300 1941 ")));
        QCOMPARE(t.answer(4), QStringLiteral("Error, request past end"));
        QCOMPARE(t.answer(-4), QStringLiteral("Error, request past end"));
        // Requests beyond count(), up to the largest int16 value, and negatives past the table all
        // give the error text.
        QCOMPARE(t.answer(32767), QStringLiteral("Error, request past end"));

        {
            ModalAnswer a(QStringLiteral("Command1_0"));
            // -2 shows the sheet for record 2 (the T80-26 row once sorted) in a modal box and
            // returns an empty string.
            QCOMPARE(t.answer(-2), QString());
            QVERIFY(a.answered());
            QCOMPARE(a.title(), QStringLiteral("Core specifications"));
            QVERIFY(a.text().contains(QStringLiteral("Name\t\tT80-26 Micrometals\nMaterial\t\tMix-26\n")));
        }
        // lastSheet keeps the sheet last shown, with lines joined by CR LF, tab-padded labels, and
        // a unit after each numeric field.
        const QStringList sheet = t.lastSheet().split(QStringLiteral("\r\n"));
        const QStringList expected = {
            "Name\t\tT80-26 Micrometals", "Material\t\tMix-26", "In Stock?\t\tYes", "Reference\tMicrometals-catalog",
            "Mu\t\t75\t-", "Al\t\t45.13\tmHy @ 1K Turns", "Ae\t\t0.2375\tcm^2", "Aw\t\t1.242\tcm^2",
            "Path Length\t4.959\tcm", "OD\t\t2.019\tcm", "ID\t\t1.257\tcm", "Height (Thickness)\t0.6350\tcm",
            "Weight\t\t8.243\tGrams", "B/NI\t\t19.00\tGauss/Amp-Turn", "BSat\t\t13800\tGauss"};
        QCOMPARE(sheet, expected);

        // With a 200 ms ModalAnswer waiting, INT16_MIN must raise no box and return empty.
        ModalAnswer none(QStringLiteral("Command1_0"), 200);
        QCOMPARE(t.answer(INT16_MIN), QString());
        QTest::qWait(50);
        QVERIFY(!none.answered());
    }

    void missingAndBinaryFiles()
    {
        // A missing file reads as no rows, so the list holds only the count ' 2' and Select.
        CoreTable missing(dir.filePath("nothere.cdt"));
        QCOMPARE(missing.answer(1), QStringLiteral("Error, request past end"));
        QCOMPARE(missing.answer(0), QStringLiteral(" 2") + kSep + "Select");
        QCOMPARE(missing.answer(-1), QStringLiteral("Error, request past end"));

        // 300000 seeded random bytes: every parsed row must still answer with non-empty text, and
        // the count entry must stay consistent.
        QByteArray junk(300000, '\0');
        QRandomGenerator rng(7);
        for (char& c : junk)
            c = char(rng.bounded(256));
        CoreTable binary(fixture("junk.cdt", junk));
        const QString list = binary.answer(0);
        QCOMPARE(int(numval(list)), binary.count() + 2);
        QVERIFY(binary.count() > 0);
        for (int i = 1; i <= binary.count(); ++i)
            QVERIFY(!binary.answer(int16_t(i)).isEmpty());

        // One endless line is cut, not held whole.
        CoreTable longLine(fixture("long.cdt", QByteArray(5'000'000, 'x')));
        // ensureLoaded reads the file without asking for the list; the single 5 MB line becomes
        // one row whose key is cut below 5000 characters.
        longLine.ensureLoaded();
        QCOMPARE(longLine.count(), 1);
        QVERIFY(longLine.record(1).key.size() < 5000);
    }

    // Code 255 joins the list: one inside a name or material would split
    // its entry and push the last cores out of the selector.
    void separatorKeptOutOfFields()
    {
        // Code 255 bytes inside the fields are dropped, not kept: 'Mix\xff2' becomes 'Mix2' and
        // 'Y\xffes' becomes 'Yes'.
        const QByteArray row = "T\xff" "50-2 Micro\xffmetals 10 49 0.242 1.33 5.14 1.27 0.77 0.483 8.5 11.2 12500 Mix\xff" "2 Y\xff" "es ref";
        CoreTable t(fixture("sep.cdt", row + "\r\n" + kRowB + "\r\n"));
        const QStringList list = t.answer(0).split(kSep);
        QCOMPARE(list, QStringList({" 4", "Select", "T50-2 Micrometals Mix2", "T80-26 Micrometals Mix-26"}));
        QVERIFY(!t.answer(1).contains(kSep));
        QCOMPARE(t.answer(1), QStringLiteral("10 49 0.242 1.33 5.14 1.27 0.77 0.483 8.5 11.2 12500  T50-2 Micrometals Mix2 Yes ref"));
    }

    // addOddFileRows supplies the kinds of non-regular paths the tests set up.
    void oddFileReadsAsMissing_data() { addOddFileRows(); }
    void oddFileReadsAsMissing()
    {
        QFETCH(OddFile, odd);
        const QString path = dir.filePath("odd.cdt");
        makeOddFile(path, odd);
        CoreTable t(path);
        // An odd file reads as missing, and the check after it shows the file was left as it was.
        QCOMPARE(t.answer(0), QStringLiteral(" 2") + kSep + "Select");
        QVERIFY(isOddFile(path, odd));
    }

    void thousandsOfCores()
    {
        QByteArray bytes;
        const int n = 33000; // past the row limit
        for (int i = n; i > 0; --i)
            bytes += "C" + QByteArray::number(i).rightJustified(6, '0') + " x 1 2 3 4 5 6 7 8 9 10 11 m No r\r\n";
        const QString path = fixture("many.cdt", bytes);
        CoreTable t(path);
        t.answer(0);
        QCOMPARE(t.count(), CoreTable::maxRows);
        // The last row kept is the 32767th of the file; sorted ascending.
        QCOMPARE(t.record(1).key, QStringLiteral("C%1 x m").arg(n - CoreTable::maxRows + 1, 6, 10, QChar(u'0')));
        // The kept rows are the last maxRows of the file; once sorted, the highest name, C033000,
        // is last.
        QCOMPARE(t.record(t.count()).key, QStringLiteral("C033000 x m"));
    }

    // Eight times the rows cost about eight times as much to read, sort and
    // list (a little more for the sort), not sixty-four.
    void costGrowsWithTheRows()
    {
#ifdef __SANITIZE_ADDRESS__
        // The checked build holds freed memory back and takes fresh pages
        // for every allocation, whose cost swings with the machine's load.
        QSKIP("costs are compared in the normal build");
#endif
        // Builds a file of n descending rows and returns a named size whose check reads the file
        // and verifies both list and count.
        auto size = [&](int n) {
            QByteArray bytes;
            for (int i = n; i > 0; --i)
                bytes += "C" + QByteArray::number(i).rightJustified(6, '0') + " x 1 2 3 4 5 6 7 8 9 10 11 m No r\r\n";
            const QString path = fixture(QStringLiteral("cores%1.cdt").arg(n), bytes);
            return CostGrowth::Size{QLocale(QLocale::English).toString(n) + QStringLiteral(" rows"), [path, n] {
                                        CoreTable t(path);
                                        // n rows give n+2 list entries, hence n+1 separators.
                                        return t.answer(0).count(kSep) == n + 1 && t.count() == n;
                                    }};
        };
        // The sizes step by eight each time: 500, 4000, 32000.
        const CostGrowth g = CostGrowth::measure({size(500), size(4000), size(32000)}, 24);
        QVERIFY2(g.ok, qPrintable(g.report));
        qInfo("%s", qPrintable(g.report));
    }

    // The shipped data file reads whole and every core has its sixteen fields
    // with numbers where numbers belong.
    void shippedDataFile()
    {
        // coredata answers the shipped data file in the same request format as CoreTable::answer.
        const QString list = coredata(0);
        const QStringList entries = list.split(kSep);
        const int n = int(numval(entries[0]));
        // The count entry equals the number of list entries, including itself and Select.
        QCOMPARE(entries.size(), n);
        QVERIFY2(n > 100, qPrintable(list.left(200)));
        // Rows run from 1 to n-2, and row i's key is list entry i+1, after the count and Select.
        for (int i = 1; i <= n - 2; ++i) {
            const QStringList f = coredata(int16_t(i)).split(u' ', Qt::SkipEmptyParts);
            QCOMPARE(f.size(), 16);
            for (int k = 0; k < 11; ++k)
                QVERIFY2(numval(f[k]) > 0, qPrintable(entries[i + 1] + " field " + QString::number(k + 1)));
            // Fields 12 to 14 of a spec line are the key fields and must match that row's list
            // entry.
            QCOMPARE(f[11] + u' ' + f[12] + u' ' + f[13], entries[i + 1]);
        }
        // n-1 is one past the last row, so it gives the error text.
        QCOMPARE(coredata(int16_t(n - 1)), QStringLiteral("Error, request past end"));
    }
};

VOLTARIS_TEST(TestCoredata);
#include "test_coredata.moc"
