/*
 * Tests the clock and random-number layer that code reads through currentClock(), today(),
 * timeOfDay(), timer() and randomSource(). A ManualClock installed by a scoped ClockOverride
 * replaces the system clock until the override leaves scope. While it is installed, advance()
 * moves both the wall time and a separate millisecond tick, and setNow() moves only the wall time.
 * The random tests check that equal seeds repeat their draws, that seedRandomSource restarts the
 * shared source, and that next() and below() stay in their ranges.
 */
#include "support/testmain.h"

#include "common/clock.h"
#include "common/randomsource.h"

#include <QTest>

#include <set>
#include <vector>

class TestClock : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void systemClockByDefault()
    {
        const QDateTime before = QDateTime::currentDateTime();
        const QDateTime now = currentClock().now();
        // now must fall between two system readings taken around it, which shows the default clock
        // is the system's own.
        QVERIFY(now >= before && now <= QDateTime::currentDateTime());
        const qint64 t0 = currentClock().tickMs();
        QTest::qWait(20);
        // The bound is 15 ms, below the 20 ms waited, so a wait that ends slightly early or a
        // coarse tick still passes.
        QVERIFY(currentClock().tickMs() - t0 >= 15);
    }

    void steppingAcrossMidnightAndMonthEnds_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<qint64>("step");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<double>("seconds");
        // 23:59:59.250 plus 1000 ms is 00:00:00.250 on the next day, so timer() reads 0.25 seconds
        // after midnight.
        QTest::newRow("midnight") << QDateTime(QDate(2023, 6, 14), QTime(23, 59, 59, 250)) << qint64(1000)
                                  << QDate(2023, 6, 15) << 0.25;
        // 90 s after 23:59:00 on 30 April is 00:00:30 on 1 May, timer() 30.
        QTest::newRow("month end") << QDateTime(QDate(2023, 4, 30), QTime(23, 59, 0)) << qint64(90000)
                                   << QDate(2023, 5, 1) << 30.0;
        // 2024 is a leap year, so one hour after 23:00 on 28 February lands on the 29th at exactly
        // midnight, timer() 0.
        QTest::newRow("leap day") << QDateTime(QDate(2024, 2, 28), QTime(23, 0)) << qint64(3600000)
                                  << QDate(2024, 2, 29) << 0.0;
        // 23:59:59.999 plus 2 ms is 00:00:00.001 on 1 January of the next year.
        QTest::newRow("year end") << QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59, 999)) << qint64(2)
                                  << QDate(2024, 1, 1) << 0.001;
    }
    void steppingAcrossMidnightAndMonthEnds()
    {
        QFETCH(QDateTime, start);
        QFETCH(qint64, step);
        QFETCH(QDate, date);
        QFETCH(double, seconds);
        ManualClock manual(start);
        // The override lasts to the end of the function, so every reading below comes from manual.
        const ClockOverride use(manual);
        QCOMPARE(today(), start.date());
        QCOMPARE(timeOfDay(), start.time());
        const double before = timer();
        const qint64 tick = currentClock().tickMs();
        manual.advance(step);
        QCOMPARE(today(), date);
        QCOMPARE(timer(), seconds);
        QVERIFY(timer() < before); // the time of day starts again at midnight...
        QCOMPARE(currentClock().tickMs() - tick, step); // ...the tick does not
    }

    void settingTheDateLeavesTheTick()
    {
        ManualClock manual;
        {
            const ClockOverride use(manual);
            // A default ManualClock's tick starts at zero, as the 500 read after advance(500)
            // shows; setNow then changes only the date.
            manual.advance(500);
            manual.setNow(QDateTime(QDate(1999, 12, 31), QTime(12, 0)));
            QCOMPARE(today(), QDate(1999, 12, 31));
            QCOMPARE(currentClock().tickMs(), qint64(500));
        }
        // Out of scope the system clock is back (the date read between two
        // readings of the system's, which midnight may part).
        const QDate before = QDate::currentDate();
        const QDate date = today();
        QVERIFY(date >= before && date <= QDate::currentDate());
    }

    void fixedSeedRepeatsItsDraws()
    {
        // next() and below() are mixed within each step, so both sources consume their streams in
        // the same order.
        RandomSource a(12345), b(12345);
        for (int k = 0; k < 100; ++k) {
            QCOMPARE(a.next(), b.next());
            QCOMPARE(a.below(62), b.below(62));
        }
        // Reseeding the shared source with the same value restarts its sequence from the same
        // first draw.
        seedRandomSource(7);
        const double first = randomSource().next();
        seedRandomSource(7);
        QCOMPARE(randomSource().next(), first);
    }

    void defaultSourcesDiffer()
    {
        RandomSource a, b;
        std::vector<double> da, db;
        for (int k = 0; k < 8; ++k) {
            da.push_back(a.next());
            db.push_back(b.next());
        }
        // The eight draws are compared as a whole, so the test fails only if all eight coincide.
        QVERIFY(da != db);
    }

    void drawsStayInRangeAndCoverIt()
    {
        RandomSource r(99);
        std::set<int> seen;
        for (int k = 0; k < 2000; ++k) {
            const double x = r.next();
            QVERIFY(x >= 0.0 && x < 1.0);
            const int v = r.below(10);
            QVERIFY(v >= 0 && v < 10);
            seen.insert(v);
        }
        // 2000 draws of below(10) must hit each of the ten values at least once.
        QCOMPARE(int(seen.size()), 10);
        // A bound of 1, 0 or any negative number gives 0 rather than failing.
        QCOMPARE(r.below(1), 0);
        QCOMPARE(r.below(0), 0);
        QCOMPARE(r.below(-5), 0);
    }
};

VOLTARIS_TEST(TestClock);
#include "test_clock.moc"
