/*
 * Tests the prime-listing window by pasting counts into its ulimit and dlimit boxes, clicking
 * Command1, and reading back the odata text, the listcount status and the window's primeArray. The
 * pure text helpers in primetext are checked directly against a reference list that firstPrimes
 * builds by trial division. Each test gets new temp folders and a freshly opened window from init.
 * cleanup unloads the window and flushes deferred deletes, so no form outlives its test. Later
 * tests cover file output, key filtering, allocation and size limits, event-loop slicing,
 * monotonic timing, ignored second presses, and closing mid-search.
 */
#include "support/alertsink.h"
#include "support/filechoice.h"
#include "support/findcontrol.h"
#include "support/loopgaps.h"
#include "support/newersaves.h"
#include "support/tempfolders.h"
#include "support/testmain.h"
#include "closeorquitrows.h"
#include "support/typing.h"

#include "common/clock.h"
#include "common/numtext.h"
#include "common/pacing.h"
#include "common/paths.h"
#include "math/math_primeslist.h"
#include "math/primelisting.h"
#include "stageturns.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace {
// Every helper below reaches controls through this one instance, which init opens before each
// test.
Math_primeslist& window()
{
    return FormSlots::get<Math_primeslist>();
}
template <class W>
W* ctl(const char* name)
{
    return controlOf<W>(window(), name);
}
QLineEdit* box(const char* name)
{
    return ctl<QLineEdit>(name);
}
// An empty box yields an empty list rather than the single empty string that split would give, so
// a count of zero lines compares directly.
QStringList shown()
{
    const QString t = ctl<QPlainTextEdit>("odata")->toPlainText();
    return t.isEmpty() ? QStringList() : t.split(u'\n');
}
// The tests read results straight after the click, so they rely on the click returning only once
// the search has ended. The default shown count of 6542 matches the 6542 primes the table tests
// find below 65536.
void compute(const QString& n, const QString& d = QStringLiteral("6542"))
{
    paste(box("ulimit"), n);
    paste(box("dlimit"), d);
    ctl<QPushButton>("Command1")->click();
}
// Builds a reference list shaped like primeArray: a 0 at index 0, the first n primes at 1..n, and
// a trailing 0, giving n+2 entries. For example, n = 3 gives {0, 2, 3, 5, 0}.
QList<int32_t> firstPrimes(int n)
{
    QList<int32_t> p{0};
    // The size counts the leading 0, so the loop stops once n primes have been added.
    for (int32_t c = 2; p.size() <= n; ++c) {
        bool prime = true;
        // Divisors past the square root need not be tried; for c = 9, d runs to 3 and finds the
        // factor.
        for (int32_t d = 2; d * d <= c; ++d)
            if (c % d == 0) {
                prime = false;
                break;
            }
        if (prime)
            p << c;
    }
    // The trailing 0 matches the last element of primeArray, which listMode checks.
    p << 0;
    return p;
}
} // namespace

class TestPrimesList : public QObject {
    Q_OBJECT
    std::unique_ptr<TempFolders> folders;

private Q_SLOTS:
    // Temp folders are renewed before the window opens, and the window must be visible before any
    // test body runs.
    void init()
    {
        folders = std::make_unique<TempFolders>();
        popup("Math_primeslist");
        QVERIFY(window().visible());
    }
    void cleanup()
    {
        // The form is unloaded and its deferred deletion flushed before the temp folders are
        // removed.
        window().unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        folders.reset();
    }

    void lineTexts()
    {
        using namespace primetext;
        // In list lines the index is right-aligned to the first width and the prime to the second.
        // primeWidth is the prime's digit count plus two: 65521 gives 5 + 2 = 7.
        QCOMPARE(listLine(1, 2, 4, 7), QString("   1      2"));
        QCOMPARE(listLine(6542, 65521, 4, 7), QString("6542  65521"));
        QCOMPARE(primeWidth(65521), 7);
        QCOMPARE(primeWidth(2), 3);
        // A table row is a 5-wide index, a 7-wide decimal, a 6-wide field of four hex digits and
        // 18 characters of blanks plus 16 binary digits. That totals 36, the width of the dashed
        // header line.
        QCOMPARE(tableLine(1, 2), QString("    1      2  0002  0000000000000010"));
        QCOMPARE(tableLine(6542, 65521), QString(" 6542  65521  FFF1  1111111111110001"));
        QCOMPARE(tableHeader().join('|'), "16 Bit Primes|Index    Dec   Hex  Binary|" + QString(36, '-'));
        for (const QString& l : tableHeader().mid(2))
            QCOMPARE(l.size(), tableLine(6542, 65521).size());

        // One prime more than 16 bits can hold is supplied, so tableCount stops at 6542 even when
        // 6543 rows are asked for.
        const QList<int32_t> p = firstPrimes(6543);
        QCOMPARE(tableCount(p, 3), 3);
        QCOMPARE(tableCount(p, 6542), 6542);
        QCOMPARE(tableCount(p, 6543), 6542);
        QCOMPARE(tableCount(p, 0), 0);
        QCOMPARE(fileBytes(p, 3), QByteArray(" 1 2\r\n 2 3\r\n 3 5\r\n"));
        QCOMPARE(fileBytes(p, 0), QByteArray());

        // first listed: n, d -> index
        const int cases[][3] = {{10, 3, 8}, {10, 10, 1}, {10, 20, 1}, {10, 0, 11}, {10, -5, 11}, {0, 5, 1}};
        // firstListed(n, d) is n - d + 1, held at 1 when d is n or more and at n + 1 (nothing
        // listed) when d is zero or negative. For example, 10 and 3 give 8.
        for (const auto& c : cases)
            QCOMPARE(firstListed(c[0], c[1]), c[2]);
        QCOMPARE(firstListed(10, 2.6), 8); // 8.4 rounds to 8
    }

    void listMode_data()
    {
        QTest::addColumn<QString>("n");
        QTest::addColumn<QString>("d");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        // The index column is as wide as n itself, so n = 1 gives "1  2", and n = 5 widens the
        // prime column for 11, giving "1   2". "last 3 of 100" lists indexes 98 to 100, and pasted
        // junk reads as 12 and 2.
        QTest::newRow("6542 of 6542") << "6542" << "6542" << 6542 << "   1      2" << "6542  65521";
        QTest::newRow("1") << "1" << "6542" << 1 << "1  2" << "1  2";
        QTest::newRow("4") << "4" << "6542" << 4 << "1  2" << "4  7";
        QTest::newRow("5") << "5" << "6542" << 5 << "1   2" << "5  11";
        QTest::newRow("last 3 of 100") << "100" << "3" << 3 << " 98  521" << "100  541";
        QTest::newRow("0") << "0" << "6542" << 0 << "" << "";
        QTest::newRow("empty") << "" << "6542" << 0 << "" << "";
        QTest::newRow("pasted junk") << "12abc" << "2x" << 2 << "11  31" << "12  37";
        QTest::newRow("negative") << "-5" << "6542" << 0 << "" << "";
    }
    void listMode()
    {
        QFETCH(QString, n);
        QFETCH(QString, d);
        QFETCH(int, count);
        compute(n, d);
        const QStringList lines = shown();
        // A negative or empty count shows no lines.
        QCOMPARE(lines.size(), count);
        if (count > 0) {
            QTEST(lines.first(), "first");
            QTEST(lines.last(), "last");
        }
        const QString status = box("listcount")->text();
        QVERIFY2(QRegularExpression("^The first -?\\d+ Primes computed: \\d+\\.\\d{3} S$").match(status).hasMatch(),
                 qPrintable(status));
        if (count == 0)
            QVERIFY(status.startsWith(QString("The first 0 Primes computed: ")));
        // A negative count is clamped to zero, so "-5" expects an array of just the two sentinels.
        QCOMPARE(window().primeArray().size(), qMax(0, int(numval(n))) + 2);
        QCOMPARE(window().primeArray().last(), 0);
    }

    void shownCountIsCutBeforeTheSearch()
    {
        // The shown count 20000 is rewritten to 10000 before searching, so the 12000 primes are
        // listed from index 12000 - 10000 + 1 = 2001.
        compute("12000", "20000");
        QCOMPARE(box("dlimit")->text(), QString("10000"));
        const QStringList lines = shown();
        QCOMPARE(lines.size(), 10000);
        QVERIFY(lines.first().startsWith(" 2001 "));
        QCOMPARE(lines.last(), QString("12000  128189"));
    }

    void tableMode_data()
    {
        QTest::addColumn<QString>("n");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        // Table mode lists only 16-bit primes, so a count of 10000 gives 6542 rows.
        QTest::newRow("10000") << "10000" << 6542 << "    1      2  0002  0000000000000010"
                               << " 6542  65521  FFF1  1111111111110001";
        QTest::newRow("3") << "3" << 3 << "    1      2  0002  0000000000000010"
                           << "    3      5  0005  0000000000000101";
    }
    void tableMode()
    {
        QFETCH(QString, n);
        QFETCH(int, count);
        ctl<QCheckBox>("list16bit")->setChecked(true);
        ctl<QCheckBox>("wrfile")->setChecked(true); // table mode writes no file
        // The shown count of 5 plays no part in table mode: all count rows appear under the three
        // header lines.
        compute(n, "5");
        const QStringList lines = shown();
        QCOMPARE(lines.size(), count + 3);
        QCOMPARE(lines.mid(0, 3), primetext::tableHeader());
        QTEST(lines[3], "first");
        QTEST(lines.last(), "last");
        QVERIFY(!QFile::exists(box("opfile")->text()));
    }

    void primeFileHoldsAllPrimes()
    {
        QCOMPARE(box("opfile")->text(), joinpath(worktemp(), "primes.txt"));
        ctl<QCheckBox>("wrfile")->setChecked(true);
        // Only 10 lines are shown, but the file must hold all 6542 primes.
        compute("6542", "10");
        QCOMPARE(shown().size(), 10);
        QVERIFY(box("listcount")->text().startsWith("The first 6542 Primes computed: "));
        const QByteArray bytes = readFile(box("opfile")->text());
        const QList<QByteArray> lines = bytes.split('\n');
        // 6542 CRLF-ended lines split on '\n' give 6543 pieces, the last one empty.
        QCOMPARE(lines.size(), 6543);
        QCOMPARE(lines.first(), QByteArray(" 1 2\r"));
        QCOMPARE(lines[6541], QByteArray(" 6542 65521\r"));
        QCOMPARE(lines.last(), QByteArray());
        QCOMPARE(bytes, primetext::fileBytes(firstPrimes(6542), 6542));
    }

    void countBoxesRewriteAsNumbers()
    {
        QLineEdit* u = box("ulimit");
        // Typed keys pass only digits. Enter, or leaving the box, rewrites the text as a plain
        // number: leading zeros go, junk after the digits goes, and an empty box becomes "0".
        retype(u, "007x-.");
        QCOMPARE(u->text(), QString("007")); // only digits pass the keys
        pressEnter(u);
        QCOMPARE(u->text(), QString("7"));
        QLineEdit* d = box("dlimit");
        giveFocus(d);
        // A paste bypasses the key filter, so the rewrite on leaving the box is what removes
        // "abc".
        paste(d, "0042abc");
        leaveBox(d);
        QCOMPARE(d->text(), QString("42"));
        giveFocus(d);
        paste(d, "");
        leaveBox(d);
        QCOMPARE(d->text(), QString("0"));
    }

    void pickedFolderGetsPrimesTxt()
    {
        const QString folder = QDir::toNativeSeparators(folders->workFile("out"));
        QDir().mkpath(folder);
        // The answer object supplies folder as the chosen directory, and the double-click must ask
        // exactly once with that title.
        FileChoiceAnswer pick(folder);
        QTest::mouseDClick(box("opfile"), Qt::LeftButton);
        QCOMPARE(pick.asked(), 1);
        QCOMPARE(pick.title(), QString("Select directory for writing primes"));
        QCOMPARE(box("opfile")->text(), folder + QDir::separator() + "Primes.txt");
        ctl<QCheckBox>("wrfile")->setChecked(true);
        // The shown count is left at its default, which covers all three primes.
        compute("3");
        QCOMPARE(readFile(folder + "/Primes.txt"), QByteArray(" 1 2\r\n 2 3\r\n 3 5\r\n"));
    }

    // A file that cannot be written says so by name; the list stays.
    void unwritableFile()
    {
        const QString path = folders->workFile("Primes.txt");
        // A directory at the file's path makes opening it for writing fail. The alert must name
        // the path and not read as a memory limit, and the directory must survive.
        QDir().mkpath(path);
        paste(box("opfile"), path);
        ctl<QCheckBox>("wrfile")->setChecked(true);
        AlertSink alerts;
        compute("6542", "6542");
        QCOMPARE(alerts.titles.size(), 1);
        QVERIFY(alerts.texts.first().contains(path));
        QVERIFY(!alerts.texts.first().contains("memory"));
        QCOMPARE(shown().size(), 6542);
        QVERIFY(box("listcount")->text().startsWith("The first 6542 Primes computed: "));
        QVERIFY(QFileInfo(path).isDir());
    }

    // Another save of the file begun while the list is written wins: its
    // contents stand, one alert names the file, and the status tells of
    // neither a save nor one still going on.
    void newerSaveOfTheFile()
    {
        const QString path = folders->workFile("Primes.txt");
        paste(box("opfile"), path);
        ctl<QCheckBox>("wrfile")->setChecked(true);
        AlertSink alerts;
        {
            // The other writer saves its text whenever the status reads "Writing to file...", that
            // is, while the window is writing the list.
            NewerSaves other(path, "newer\r\n", [] { return box("listcount")->text() == "Writing to file..."; });
            compute("6542", "6542");
            // The other writer must have run at least once, or the test proves nothing.
            QVERIFY(other.saves() > 0);
        }
        QCOMPARE(alerts.titles.size(), 1);
        QVERIFY(alerts.texts.first().contains(path));
        QVERIFY(alerts.texts.first().contains("newer save"));
        QCOMPARE(readFile(path), QByteArray("newer\r\n"));
        QVERIFY2(box("listcount")->text().startsWith("The first 6542 Primes computed: "), qPrintable(box("listcount")->text()));
        QCOMPARE(shown().size(), 6542);
    }

    void countTooLarge_data()
    {
        QTest::addColumn<QString>("n");
        QTest::newRow("past 32 bits") << "105097566";
        QTest::newRow("huge") << "1e300";
    }
    void countTooLarge()
    {
        QFETCH(QString, n);
        // A small list is shown first so the test can see the oversized request clear both the
        // status and the list.
        compute("5");
        QCOMPARE(shown().size(), 5);
        AlertSink alerts;
        compute(n);
        QCOMPARE(alerts.titles, QStringList{"Math limit reached!"});
        QVERIFY(alerts.texts.first().contains("select a lower value!"));
        QCOMPARE(box("listcount")->text(), QString());
        QCOMPARE(shown(), QStringList());
    }

    // A list that cannot be allocated gives the limit alert and leaves
    // nothing half shown; a list that fits is found as before.
    void listThatCannotBeAllocated()
    {
        compute("5");
        QCOMPARE(shown().size(), 5);
        // Entries are four bytes and there are n + 2 of them, so 999 needs 4004 bytes and 998
        // exactly 4000; the cap of 4000 sits between them.
        Math_primeslist::setListMemoryCap(4000);
        AlertSink alerts;
        compute("999");
        // The cap is lifted before any check, so a failing comparison cannot leave it set for
        // later tests.
        Math_primeslist::setListMemoryCap(-1);
        QCOMPARE(alerts.titles, QStringList{"Math limit reached!"});
        QCOMPARE(box("listcount")->text(), QString());
        QCOMPARE(shown(), QStringList());
        QVERIFY(window().primeArray().isEmpty());
        Math_primeslist::setListMemoryCap(4000);
        compute("998", "1");
        Math_primeslist::setListMemoryCap(-1);
        QCOMPARE(shown(), QStringList{"998  7901"});
    }

    // The search, the list and the prime file each serve the event loop
    // between their steps (counted with one-step slices, so that a stage
    // that never serves it shows however fast the machine runs), and in
    // short slices.
    void longSearchInSlices()
    {
        ctl<QCheckBox>("wrfile")->setChecked(true);
        {
            paste(box("ulimit"), "10000");
            paste(box("dlimit"), "10000");
            const QString listed = QStringLiteral("listed");
            // Every status starting with "The first" carries a varying time, so it is folded into
            // one "listed" key before being counted.
            StageTurns turns([&] {
                const QString status = box("listcount")->text();
                return status.startsWith(QLatin1String("The first")) ? listed : status;
            });
            ctl<QPushButton>("Command1")->click();
            // Every candidate tried (more than one per prime), every block
            // of lines shown (about 130 kB) and every block of the file.
            QVERIFY2(turns.count("Computing...") >= 10000, qPrintable(turns.report()));
            QVERIFY2(turns.count(listed) >= 5, qPrintable(turns.report()));
            QVERIFY2(turns.count("Writing to file...") >= 3, qPrintable(turns.report()));
            QCOMPARE(shown().last(), QString("10000  104729"));
        }
        // The second part times the event-loop gaps of a 600000-prime search. bestOfTries repeats
        // the run and keeps the best try, whose longest share must stay under the limit.
        paste(box("ulimit"), "600000");
        paste(box("dlimit"), "10000");
        const auto longest = LoopGaps::bestOfTries([&](LoopGaps& gaps) {
            gaps.restart();
            ctl<QPushButton>("Command1")->click();
            gaps.stop();
        });
        QVERIFY2(longest.share < LoopGaps::shareLimit(), qPrintable(longest.text()));
        QCOMPARE(shown().size(), 10000);
        QCOMPARE(shown().last(), QString("600000  8960453"));
        const QByteArray bytes = readFile(box("opfile")->text());
        // The file holds all 600000 lines, even though only 10000 are shown.
        QCOMPARE(bytes.count('\n'), 600000);
        QVERIFY(bytes.endsWith(" 600000 8960453\r\n"));
    }

    // The duration comes from the monotonic tick, not the time of day.
    void searchAcrossMidnight()
    {
        // The clock starts one second before midnight.
        ManualClock clock(QDateTime(QDate(2024, 3, 1), QTime(23, 59, 59)));
        ClockOverride use(clock);
        // The zero-delay timer fires at the search's first turn of the event loop and moves the
        // clock 2500 ms on, so the status must read exactly 2.500 S.
        QTimer::singleShot(0, [&] { clock.advance(2500); });
        compute("200000", "1");
        QCOMPARE(box("listcount")->text(), QString("The first 200000 Primes computed: 2.500 S"));
        QCOMPARE(shown(), QStringList{"200000  2750159"});
    }

    // A press delivered during a search is ignored.
    void secondPressIgnored()
    {
        int presses = 0;
        int searches = 0;
        // The bool adds 1 for each "Computing..." status, counting the searches started.
        const auto watch = connect(box("listcount"), &QLineEdit::textChanged, this, [&](const QString& t) {
            searches += t == "Computing...";
        });
        QTimer again;
        again.setInterval(5);
        // Command1 is clicked every 5 ms while a search runs, at most four times.
        QObject::connect(&again, &QTimer::timeout, [&] {
            if (!window().computing() || presses > 3)
                return;
            ++presses;
            ctl<QPushButton>("Command1")->click();
        });
        again.start();
        compute("300000", "1");
        again.stop();
        disconnect(watch);
        QVERIFY(presses > 0);
        QCOMPARE(searches, 1);
        QCOMPARE(shown(), QStringList{"300000  4256233"});
        // The array keeps the size of the one search, 300000 + 2.
        QCOMPARE(window().primeArray().size(), 300002);
    }

    // Closing or quitting during a long search ends it; nothing is written
    // and nothing of the gone form is touched.
    void endedDuringSearch_data() { addCloseOrQuitRows(); }
    void endedDuringSearch()
    {
        QFETCH(bool, quit);
        ctl<QCheckBox>("wrfile")->setChecked(true);
        const QString path = box("opfile")->text();
        // The primes found so far: the list fills from its start.
        const auto found = [] {
            const QList<int32_t>& p = window().primeArray();
            if (p.size() < 2)
                return qsizetype(0);
            return std::partition_point(p.cbegin() + 1, p.cend(), [](int32_t v) { return v != 0; }) - (p.cbegin() + 1);
        };
        qsizetype atClose = -1;
        // 200 ms into the search, the window is unloaded, optionally with quitting set first, and
        // the primes found by then are recorded.
        QTimer::singleShot(200, [&] {
            if (quit)
                setQuitting(true);
            window().unload();
            atClose = found();
        });
        compute("50000000", "10");
        // The quitting flag is read and cleared before the checks, so a failure cannot leave it
        // set.
        const bool wasQuitting = quitting();
        setQuitting(false);
        QVERIFY(wasQuitting == quit);
        // It stopped there, not a good part of the search later.
        QVERIFY(atClose >= 0);
        // The search may go on for fewer than a tenth of the 50000000 asked-for primes after the
        // close.
        QVERIFY2(found() - atClose < 50000000 / 10,
                 qPrintable(QStringLiteral("%1 primes at the close, %2 at the end").arg(atClose).arg(found())));
        QVERIFY(!window().computing());
        // Deferred deletes are flushed so isLoaded reflects the destroyed form.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!window().isLoaded());
        QVERIFY(!QFile::exists(path));

        // Reopening the window and running a small search shows that it works again as new.
        popup("Math_primeslist");
        compute("4");
        QCOMPARE(shown().last(), QString("4  7"));
    }
};

VOLTARIS_TEST(TestPrimesList);
#include "test_primeslist.moc"
