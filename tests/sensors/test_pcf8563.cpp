// The real-time-clock tester window against a simulated I2C bridge with its
// PCF8563 and a simulated counter board, each on its own pseudo-terminal.

#include "rtcboards.h"

#include "support/controllerbench.h"
#include "support/alertsink.h"
#include "support/modal.h"
#include "support/ptypair.h"
#include "support/quitting.h"
#include "support/tempfolders.h"
#include "support/testmain.h"
#include "support/typing.h"

#include "app/a_main.h"
#include "common/formbuilder.h"
#include "sensors/ctrl_8990_pcf8563.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace {

const QString timecheck = QStringLiteral("$0010120001A20102040001A30202020202020304");
const QString clockOn = QStringLiteral("$0010090001A2010D018304");
const QString clockOff = QStringLiteral("$0010090001A2010D010304");

// The clock and the counter board's line stand before the window loads, so
// that it starts on the test's time and lists both ports.
struct RtcRig {
    explicit RtcRig(const QDateTime& start) : clock(start) {}
    RunningClock clock;
    ClockOverride over{clock};
    PtyPair pty2;
    CrystalCounterBoard counter{pty2};
};

struct Bench : RtcRig, ControllerBench<Ctrl_8990_pcf8563, RtcBridge> {
    explicit Bench(const QDateTime& start = QDateTime(QDate(2026, 12, 9), QTime(7, 15, 15)), bool connect = true)
        : RtcRig(start), ControllerBench(false)
    {
        if (connect) {
            choose(QStringLiteral("portselect"), pty.path());
            choose(QStringLiteral("portselect2"), pty2.path());
        }
    }
    void choose(const QString& selector, const QString& port) const
    {
        auto* ports = w.form()->findChild<QComboBox*>(selector);
        ports->setCurrentIndex(ports->findText(port));
    }
    QString stamp(int i) const { return text(arrayName(QStringLiteral("timestamp"), i)); }
    // Years, Months, Days, Weekday, Hours, Minutes, Seconds.
    QStringList chipBoxes() const
    {
        QStringList boxes;
        for (int i = 0; i <= 6; ++i)
            boxes << stamp(i);
        return boxes;
    }
    QCheckBox* check(const QString& name) const { return w.form()->findChild<QCheckBox*>(name); }
    QPushButton* button(const QString& name, int i) const
    {
        return w.form()->findChild<QPushButton*>(arrayName(name, i));
    }
    void click(int i) const { QTest::mouseClick(button(QStringLiteral("cmmd"), i), Qt::LeftButton); }
    void count(int i) const { QTest::mouseClick(button(QStringLiteral("cmmd2"), i), Qt::LeftButton); }
    int polls() const { return int(sim.commands().count(timecheck)); }
    // "PC Sec" shows the clock's second: the tick the window sets for just
    // after each change of it has run once the event loop is served, however
    // late that is (its own offset of a millisecond aside). A busy machine
    // may cross a change while the loop is served: the second before it
    // and the one after both count then.
    bool pcSecondsCurrent() const
    {
        const QTime before = clock.now().time();
        QCoreApplication::processEvents();
        const QString shown = stamp(7);
        const QTime after = clock.now().time();
        const auto shows = [&shown](const QTime& t) {
            return shown == QString::number(t.second())
                   || (t.msec() < 5 && shown == QString::number((t.second() + 59) % 60));
        };
        return shows(before) || shows(after);
    }
};

// Counts the ticks of a timer of its own, every 5 ms, that come after a
// moment of the clock while the window still waits for it (holds its
// buttons). A window that acts at its moment lets a tick or two pass; one
// that waits past it lets them pass by the dozen. A loaded machine does not
// add ticks: a timer that comes late fires once, not once for every period
// it missed, so it counts the turns the window had, not the milliseconds.
class TicksPastMoment {
public:
    TicksPastMoment(const Bench& b, const QDateTime& moment)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this, &b, moment] {
            if (currentClock().now() >= moment && !b.button(QStringLiteral("cmmd"), 1)->isEnabled())
                ++m_count;
        });
        m_timer.start();
    }
    int count() const { return m_count; }

private:
    QTimer m_timer;
    int m_count = 0;
};

// The log's lines as written, each with its line end.
QStringList logLines()
{
    const QString text = QString::fromLatin1(readFile(Ctrl_8990_pcf8563::logPath()));
    QStringList lines;
    for (const QString& l : text.split(QStringLiteral("\r\n")))
        if (!l.isEmpty())
            lines << l;
    return lines;
}

} // namespace

class Pcf8563Test : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fixedScripts()
    {
        Bench b;
        b.click(0);
        b.click(2);
        b.click(3);
        QTRY_COMPARE(b.sim.received(), QByteArray("$0010120001A20102040001A30202020202020304\r"
                                                  "$0010090001A2010D018304\r"
                                                  "$0010090001A2010D010304\r"));
        QVERIFY(b.sim.faults().isEmpty());
        QCOMPARE(b.sim.registers[0x0D], 0x03);
    }

    // The set-time script for the PC time at the click, sent when the clock
    // reaches the written time plus the delay plus 0.3 s; "Auto" comes back.
    void syncTime_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QString>("delay");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QDateTime>("sendAt");
        const QDate wed(2026, 12, 9);
        QTest::newRow("wednesday") << QDateTime(wed, QTime(7, 15, 15, 600)) << "0"
                                   << "$0010150001A20102011701150107010901030112012604"
                                   << QDateTime(wed, QTime(7, 15, 17, 300));
        QTest::newRow("leading 1.5 s") << QDateTime(wed, QTime(7, 15, 15, 100)) << "-1.5"
                                       << "$0010150001A20102011701150107010901030112012604"
                                       << QDateTime(wed, QTime(7, 15, 15, 800));
        QTest::newRow("hour carry") << QDateTime(wed, QTime(10, 59, 58, 500)) << "-3"
                                    << "$0010150001A20102010001000111010901030112012604" << QDateTime();
        QTest::newRow("year 2105") << QDateTime(QDate(2105, 3, 4), QTime(5, 6, 7)) << "-3"
                                   << "$0010150001A20102010901060105010401030103010504" << QDateTime();
        QTest::newRow("new year") << QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58)) << "-3"
                                  << "$0010150001A20102010001000100010101050101012704" << QDateTime();
    }
    void syncTime()
    {
        QFETCH(QDateTime, start);
        QFETCH(QString, delay);
        QFETCH(QString, sent);
        QFETCH(QDateTime, sendAt);
        Bench b(start);
        paste(b.edit("comdelay"), delay);
        QStringList during;
        QTimer::singleShot(50, [&] { during = b.chipBoxes(); });
        // The clock stands still at the start until the window has read it
        // and waits for its moment (holds its buttons), then runs on from
        // there: a busy machine cannot move the second the window reads.
        ManualClock still(start);
        std::optional<ClockOverride> hold(std::in_place, still);
        QTimer release;
        release.setInterval(1);
        QObject::connect(&release, &QTimer::timeout, [&] {
            if (hold && !b.button("cmmd", 1)->isEnabled()) {
                b.clock.setNow(start);
                hold.reset();
            }
        });
        release.start();
        const QDateTime due = sendAt.isValid() ? sendAt : start;
        const TicksPastMoment late(b, due);
        b.click(1);
        QCOMPARE(during, QStringList(7, QStringLiteral("---")));
        QTRY_COMPARE(b.sim.commands().value(0), sent);
        const QDateTime arrived = b.sim.arrivals().value(0);
        // The script leaves at its moment, never before it: the window stops
        // waiting within a tick or two of it.
        QVERIFY2(arrived >= due, qPrintable(arrived.toString("yyyy-MM-dd HH:mm:ss.zzz ") + due.toString("yyyy-MM-dd HH:mm:ss.zzz")));
        QVERIFY2(late.count() <= 3, qPrintable(QString::number(late.count())));
        QVERIFY(b.check("autocheck")->isChecked());
        QVERIFY(b.button("cmmd", 1)->isEnabled() && b.button("cmmd2", 2)->isEnabled());
        QTRY_VERIFY(b.sim.commands().size() > 1);
        QCOMPARE(b.sim.commands().value(1), timecheck);
        QVERIFY(b.sim.faults().isEmpty());
    }

    // The wait serves the event loop with the buttons and "Auto" held off;
    // closing the window or quitting ends it and nothing is sent.
    void syncWaitEnds_data()
    {
        QTest::addColumn<bool>("quit");
        QTest::newRow("close") << false;
        QTest::newRow("quit") << true;
    }
    void syncWaitEnds()
    {
        QFETCH(bool, quit);
        Bench b;
        paste(b.edit("comdelay"), "30");
        b.check("autocheck")->setChecked(true);
        QTRY_VERIFY(b.polls() > 0);
        b.sim.setSilent(true);
        bool held = false;
        QTimer::singleShot(100, [&] {
            held = !b.button("cmmd", 0)->isEnabled() && !b.button("cmmd", 1)->isEnabled()
                   && !b.button("cmmd2", 1)->isEnabled() && !b.check("autocheck")->isEnabled() && !b.check("autocheck")->isChecked();
            b.sim.clearRecord();
        });
        QTimer::singleShot(200, [&] { closeOrQuit(b.w, quit); });
        b.click(1);
        QVERIFY(held);
        QVERIFY(closedAndRecovered(b.w, quit));
        QTest::qWait(100);
        QVERIFY(b.sim.commands().isEmpty());
    }

    // Losing the bridge in the set-time wait ends the wait at once: one
    // alert, the buttons and "Auto" back, nothing sent, long before the
    // target moment.
    void bridgeLostDuringSyncWait()
    {
        Bench b;
        paste(b.edit("comdelay"), "30");
        AlertSink alerts;
        QTimer::singleShot(200, [&] { b.sim.vanish(); });
        const QDateTime moment = b.clock.now().addSecs(30); // at the earliest
        b.click(1);
        QVERIFY2(b.clock.now() < moment, qPrintable(b.clock.now().toString("HH:mm:ss.zzz")));
        QCOMPARE(alerts.titles, QStringList{"Com port error"});
        QCOMPARE(b.w.serial.portopen, 0);
        for (int i = 0; i < 4; ++i)
            QVERIFY(b.button("cmmd", i)->isEnabled());
        QVERIFY(b.button("cmmd2", 1)->isEnabled() && b.button("cmmd2", 2)->isEnabled());
        QVERIFY(b.check("autocheck")->isEnabled());
        QVERIFY(!b.check("autocheck")->isChecked());
        QVERIFY(b.sim.commands().isEmpty());
    }

    // The timers run only while a tick has work. Unless "Auto" polls an
    // open bridge port the measurement timer only keeps "PC Sec" up to
    // date, waking once a second just after the change; while polling both
    // keep their periods.
    void timersQuietWhenIdle()
    {
        Bench b(QDateTime(QDate(2026, 12, 9), QTime(7, 15, 15, 500)), false);
        auto* poll = b.w.form()->findChild<QTimer*>("Timer1");
        auto* measure = b.w.form()->findChild<QTimer*>("Timer2");
        QVERIFY(!poll->isActive());
        QTRY_COMPARE(b.stamp(7), QString::number(b.clock.now().time().second()));
        QSignalSpy ticks(measure, &QTimer::timeout);
        // Counted against the seconds the clock crossed meanwhile, which a
        // busy machine makes more, never fewer: a tick just after each
        // change, and "PC Sec" current whenever the loop has been served (a
        // busy machine may leave a due tick to the next pass now and then).
        // A tick that runs on without work ticks hundreds of times; one a
        // second from wherever it started shows the old second for half of
        // every second.
        const qint64 from = b.clock.now().toSecsSinceEpoch();
        QElapsedTimer run;
        run.start();
        int looks = 0, late = 0;
        while (run.elapsed() < 2500) {
            QTest::qWait(90);
            ++looks;
            if (!b.pcSecondsCurrent())
                ++late;
        }
        const qint64 crossed = b.clock.now().toSecsSinceEpoch() - from;
        QVERIFY2(late * 10 <= looks, qPrintable(QStringLiteral("%1 of %2 looks found an old second").arg(late).arg(looks)));
        QVERIFY2(ticks.size() <= crossed + 2,
                 qPrintable(QStringLiteral("%1 ticks for %2 seconds").arg(ticks.size()).arg(crossed)));

        b.check("autocheck")->setChecked(true);
        QVERIFY(!poll->isActive());
        b.choose("portselect", b.pty.path());
        QVERIFY(poll->isActive() && measure->isActive());
        QCOMPARE(poll->interval(), 20);
        QCOMPARE(measure->interval(), 5);
        QTRY_VERIFY(b.polls() > 2);
        // The port stays open but nothing polls: back to once a second.
        b.check("autocheck")->setChecked(false);
        QVERIFY(!poll->isActive());
        QVERIFY(b.w.serial.portopen);
        ticks.clear();
        const qint64 stopped = b.clock.now().toSecsSinceEpoch();
        QTest::qWait(1100);
        QVERIFY(measure->isActive());
        const qint64 since = b.clock.now().toSecsSinceEpoch() - stopped;
        QVERIFY2(ticks.size() <= since + 2, qPrintable(QStringLiteral("%1 ticks for %2 seconds").arg(ticks.size()).arg(since)));
        b.choose("portselect", "Select");
        QTRY_VERIFY(measure->interval() > 5);
        QVERIFY(!poll->isActive());
    }

    void badDelay_data()
    {
        QTest::addColumn<QString>("delay");
        QTest::newRow("word") << "abc";
        QTest::newRow("exponent") << "1e3";
        QTest::newRow("empty") << "";
        QTest::newRow("two points") << "1.2.3";
        QTest::newRow("past any date") << "99999999999999";
        QTest::newRow("not finite") << QString(400, u'9');
    }
    void badDelay()
    {
        QFETCH(QString, delay);
        Bench b;
        b.sim.setSilent(true);
        b.click(0);
        QTRY_COMPARE(b.sim.commands().size(), 1);
        paste(b.edit("comdelay"), delay);
        ModalAnswer alert("Command1_0");
        b.click(1);
        QVERIFY(alert.answered());
        QCOMPARE(alert.title(), QStringLiteral("Delay error"));
        QVERIFY(b.button("cmmd", 1)->isEnabled());
        // Nothing went to the line: the next script is the next the board
        // reads.
        b.click(2);
        QTRY_COMPARE(b.sim.commands(), (QStringList{timecheck, clockOn}));
    }

    // Readings through the bridge: flag bits masked, weekday names, a byte
    // that is not BCD shown as it is and counted by its leading digits.
    void decoding_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<bool>("flags"); // low voltage and century
        QTest::addColumn<QList<int>>("raw"); // register, byte
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<double>("chipTime");
        const QDateTime wed(QDate(2026, 12, 9), QTime(7, 15, 5));
        QTest::newRow("plain") << wed << false << QList<int>{} << QStringList{"2026", "12", "9", "WED", "7", "15", "5"}
                               << 7 * 3600. + 15 * 60 + 5;
        QTest::newRow("flag bits") << wed << true << QList<int>{}
                                   << QStringList{"2026", "12", "9", "WED", "7", "15", "5"} << 7 * 3600. + 15 * 60 + 5;
        QTest::newRow("sunday") << QDateTime(QDate(2026, 12, 13), QTime(23, 59, 0)) << true << QList<int>{}
                                << QStringList{"2026", "12", "13", "SUN", "23", "59", "0"} << 23 * 3600. + 59 * 60;
        QTest::newRow("weekday 7") << wed << false << QList<int>{6, 0x07}
                                   << QStringList{"2026", "12", "9", "---", "7", "15", "5"} << 7 * 3600. + 15 * 60 + 5;
        QTest::newRow("minutes 3A") << wed << false << QList<int>{3, 0x3A}
                                    << QStringList{"2026", "12", "9", "WED", "7", "3A", "5"} << 7 * 3600. + 3 * 60 + 5;
    }
    void decoding()
    {
        QFETCH(QDateTime, start);
        QFETCH(bool, flags);
        QFETCH(QList<int>, raw);
        QFETCH(QStringList, boxes);
        QFETCH(double, chipTime);
        Bench b(start.addMSecs(200));
        b.sim.lowVoltage = flags;
        b.sim.century = flags;
        for (qsizetype i = 0; i + 1 < raw.size(); i += 2)
            b.sim.raw[raw[i]] = raw[i + 1];
        // The clock stands still while the chip is read, so a loaded machine
        // cannot move the second it reads.
        ManualClock still(start.addMSecs(200));
        const ClockOverride hold(still);
        b.click(0);
        QTRY_COMPARE(b.chipBoxes(), boxes);
        QCOMPARE(b.w.chipTime, chipTime);
    }

    // Replies split, merged, behind garbage; other lengths ignored.
    void replyConditions()
    {
        Bench b;
        b.sim.setSplit(5);
        b.sim.setGarbage("\x01\xff!zz\r\r!00");
        // The clock stands still in the middle of a second while the chip
        // is read.
        ManualClock still(QDateTime(QDate(2026, 12, 9), QTime(7, 15, 15, 500)));
        const ClockOverride hold(still);
        b.click(0);
        QTRY_COMPARE(b.chipBoxes(), (QStringList{"2026", "12", "9", "WED", "7", "15", "15"}));
        b.sim.setSplit(0);
        b.sim.setGarbage("");
        const QString shorter = RtcBridge::readReply({0x30, 0x20, 0x10, 0x01, 0x05, 0x02, 0x27}).remove(45, 1);
        const QString longer = RtcBridge::readReply({0x30, 0x20, 0x10, 0x01, 0x05, 0x02, 0x27, 0x00});
        QCOMPARE(shorter.size(), 1 + 47 + 1);
        const QStringList first = b.chipBoxes();
        b.sim.send(shorter.toLatin1() + longer.toLatin1());
        b.settle();
        QCOMPARE(b.chipBoxes(), first);
        // Forty-eight characters of noise read as the reply table reads them.
        b.sim.send("!" + QByteArray(48, '\xff') + "\r");
        QTRY_COMPARE(b.chipBoxes(), (QStringList{QString::fromLatin1("20\xff\xff"), "0", "0", "SUN", "0", "0", "0"}));
        // Two readings in one write: the later one is shown.
        b.sim.send((RtcBridge::readReply({0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x27})
                    + RtcBridge::readReply({0x41, 0x42, 0x13, 0x24, 0x00, 0x11, 0x28}))
                       .toLatin1());
        QTRY_COMPARE(b.chipBoxes(), (QStringList{"2028", "11", "24", "SUN", "13", "42", "41"}));
    }

    // Noise of a reading's length between two readings of the same second
    // is no change of the chip's seconds: nothing is measured.
    void noiseMeasuresNothing()
    {
        Bench b;
        b.sim.setSilent(true);
        b.check("autocheck")->setChecked(true);
        const QByteArray reading = RtcBridge::readReply({0x15, 0x15, 0x07, 0x09, 0x03, 0x12, 0x26}).toLatin1();
        b.sim.send(reading);
        QTRY_COMPARE(b.stamp(6), QStringLiteral("15"));
        b.sim.send("!" + QByteArray(48, 'z') + "\r");
        QTRY_COMPARE(b.stamp(6), QStringLiteral("0"));
        b.sim.send(reading);
        QTRY_COMPARE(b.stamp(6), QStringLiteral("15"));
        // A measurement completes on the next tick after the reading.
        QSignalSpy ticks(b.w.form()->findChild<QTimer*>("Timer2"), &QTimer::timeout);
        QTRY_VERIFY(!ticks.isEmpty());
        QCOMPARE(b.stamp(8), QString());
        // A real change is measured.
        b.sim.send(RtcBridge::readReply({0x16, 0x15, 0x07, 0x09, 0x03, 0x12, 0x26}).toLatin1());
        QTRY_VERIFY(!b.stamp(8).isEmpty());
    }

    // "Auto" polls the chip; "Read Time" and "Sync Time" untick it; with the
    // board port closed nothing is sent and nothing said.
    void autoPolling()
    {
        Bench b;
        b.check("autocheck")->setChecked(true);
        QTRY_VERIFY(b.polls() >= 5);
        b.click(0);
        QVERIFY(!b.check("autocheck")->isChecked());
        // Each count of polls is taken once the board has read everything
        // written before a script sent after them.
        b.click(2);
        QTRY_COMPARE(b.sim.commands().last(), clockOn);
        const int sent = b.polls();
        QTest::qWait(100);
        b.click(3);
        QTRY_COMPARE(b.sim.commands().last(), clockOff);
        QCOMPARE(b.polls(), sent);
        b.choose("portselect", "Select");
        QCOMPARE(b.w.serial.portopen, 0);
        b.sim.clearRecord();
        AlertSink alerts;
        b.check("autocheck")->setChecked(true);
        b.click(2);
        QTest::qWait(100);
        QVERIFY(alerts.titles.isEmpty());
        // The script went nowhere: with the port open again, the first
        // thing the board reads is a poll.
        b.choose("portselect", b.pty.path());
        QTRY_VERIFY(!b.sim.commands().isEmpty());
        QCOMPARE(b.sim.commands().first(), timecheck);
        QVERIFY(alerts.titles.isEmpty());
    }

    // A chip ahead of or behind the PC, measured at every change of its
    // seconds and across midnight; each result logged as "date-time,delta"
    // with CR LF. A result lies within one poll below the true offset (and
    // the time its reading took to be handled), never above it. The clock
    // moves on by a poll's time as the bridge reads each poll, so the time a
    // reading takes is counted in polls, which a loaded machine does not
    // add to as it adds milliseconds.
    void offsets_data()
    {
        QTest::addColumn<qint64>("lead");
        QTest::newRow("ahead 250 ms") << qint64(250);
        QTest::newRow("behind 300 ms") << qint64(-300);
    }
    void offsets()
    {
        QFETCH(qint64, lead);
        const QDateTime start(QDate(2026, 12, 9), QTime(23, 59, 58, 600));
        Bench b(start);
        const int pollMs = 20;
        ManualClock stepped(start);
        const ClockOverride byPolls(stepped);
        // Each reading on its way to the window: where its reply ends on the
        // line, and how often the clock moved on since the chip was read.
        struct OnItsWay {
            qint64 end;
            int steps;
        };
        QList<OnItsWay> onItsWay;
        const qint64 replySize = RtcBridge::readReply(QList<int>(7, 0)).size();
        int mostSteps = 0;
        QObject keep; // the steps end before the clock does
        QObject::connect(&b.sim, &BoardSimulator::commandReceived, &keep, [&] {
            stepped.advance(pollMs);
            for (OnItsWay& r : onItsWay)
                ++r.steps;
            onItsWay.append({b.sim.sentBytes() + replySize, 0});
        });
        // After the window's own handler: the readings it has handled.
        QObject::connect(&b.w.serial.rs232, &PortController::dataArrived, &keep, [&] {
            while (!onItsWay.isEmpty() && b.w.serial.received() >= onItsWay.first().end)
                mostSteps = std::max(mostSteps, onItsWay.takeFirst().steps);
        });
        b.sim.offsetMs = lead;
        b.check("logtofile")->setChecked(true);
        b.check("autocheck")->setChecked(true);
        auto pastMidnight = [] {
            const QStringList lines = logLines();
            return !lines.isEmpty() && lines.last().startsWith(QLatin1String("2026-12-10 00:00:0"));
        };
        QTRY_VERIFY_WITH_TIMEOUT(pastMidnight(), 20000);
        const QStringList lines = logLines();
        QVERIFY2(lines.size() >= 2, qPrintable(lines.join('|')));
        static const QRegularExpression form(QStringLiteral("^2026-12-(09 23:59:5\\d|10 00:00:0\\d),(-?\\d+)$"));
        for (const QString& line : lines) {
            const auto m = form.match(line);
            QVERIFY2(m.hasMatch(), qPrintable(line));
            const qint64 delta = m.captured(2).toLongLong();
            QVERIFY2(delta <= lead && delta > lead - pollMs * (1 + mostSteps),
                     qPrintable(line + QStringLiteral(" (polls on the way %1)").arg(mostSteps)));
        }
        QCOMPARE(QString::fromLatin1(readFile(Ctrl_8990_pcf8563::logPath())).count(QStringLiteral("\r\n")),
                 lines.size());
        QCOMPARE(b.stamp(8), lines.last().section(u',', 1));
    }

    // With "Auto" off "Delta-mS" keeps its text, "PC Sec" counts and
    // nothing is logged.
    void autoOff()
    {
        Bench b(QDateTime(QDate(2026, 12, 9), QTime(7, 15, 15, 700)));
        b.sim.offsetMs = 250;
        b.check("logtofile")->setChecked(true);
        b.check("autocheck")->setChecked(true);
        QTRY_VERIFY_WITH_TIMEOUT(!b.stamp(8).isEmpty(), 20000);
        b.check("autocheck")->setChecked(false);
        const QString delta = b.stamp(8);
        const int logged = int(logLines().size());
        const QString pcSec = b.stamp(7);
        QTRY_VERIFY(b.stamp(7) != pcSec);
        QVERIFY(b.pcSecondsCurrent());
        QCOMPARE(b.stamp(8), delta);
        QCOMPARE(logLines().size(), logged);
    }

    // A log that cannot be written: one alert, the measurements go on.
    void logFailure()
    {
        AlertSink alerts;
        Bench b(QDateTime(QDate(2026, 12, 9), QTime(7, 15, 15, 700)));
        QVERIFY(QDir().mkpath(Ctrl_8990_pcf8563::logPath())); // a folder in the file's place
        b.sim.offsetMs = 250;
        b.check("logtofile")->setChecked(true);
        b.check("autocheck")->setChecked(true);
        QTRY_VERIFY_WITH_TIMEOUT(!b.stamp(8).isEmpty(), 20000);
        b.edit(arrayName("timestamp", 8))->setText(QString());
        QTRY_VERIFY_WITH_TIMEOUT(!b.stamp(8).isEmpty(), 20000);
        QCOMPARE(alerts.titles, QStringList{"Log file error"});
    }

    // Counts, their errors and the trim through the counter board.
    void counter_data()
    {
        QTest::addColumn<quint32>("c0");
        QTest::addColumn<quint32>("c1");
        QTest::addColumn<QString>("scale");
        QTest::addColumn<QStringList>("shown"); // counts 0, ppm 0, counts 1, ppm 1, trim
        QTest::newRow("on frequency") << 100000000u << 99998000u << "0.380"
                                      << QStringList{"100000000", "0.00", "99998000", "-20.00", "0"};
        QTest::newRow("fast") << 100001500u << 99999500u << "1"
                              << QStringList{"100001500", "15.00", "99999500", "-5.00", "15"};
        QTest::newRow("all ones") << 0xFFFFFFFFu << 99998000u << "1"
                                  << QStringList{"-1", "-1000000.01", "99998000", "-20.00", "20.0004000079962"};
        QTest::newRow("equal") << 99998000u << 99998000u << "1"
                               << QStringList{"99998000", "-20.00", "99998000", "-20.00", "---"};
    }
    void counter()
    {
        QFETCH(quint32, c0);
        QFETCH(quint32, c1);
        QFETCH(QString, scale);
        QFETCH(QStringList, shown);
        Bench b;
        retype(b.edit("scaler"), scale);
        leaveBox(b.edit("scaler"));
        b.counter.count = c0;
        b.count(1);
        QTRY_COMPARE(b.text("countresult_0"), shown[0]);
        b.counter.count = c1;
        b.count(2);
        QTRY_COMPARE(b.text("countresult_1"), shown[2]);
        QCOMPARE(b.text("errorppm_0"), shown[1]);
        QCOMPARE(b.text("errorppm_1"), shown[3]);
        QCOMPARE(b.text("trimvalue"), shown[4]);
        QCOMPARE(b.counter.commands(), (QStringList{"$002082", "$002001", "$002082", "$002001"}));
    }

    // Replies that are not a count leave the slot "---"; the 0 pF box
    // awaiting its count gives no trim.
    void counterReplies()
    {
        Bench b;
        b.counter.setSplit(3);
        b.counter.setGarbage("\x02junk\r!0011\r");
        b.counter.count = 100000100;
        b.count(1);
        QTRY_COMPARE(b.text("countresult_0"), QStringLiteral("100000100"));
        QCOMPARE(b.text("errorppm_0"), QStringLiteral("1.00"));
        b.counter.setSplit(0);
        b.counter.setGarbage("");
        for (const char* digits : {"1234567", "ZZZZZZZZ", "-0000001", "\xff\xff\xff\xff\xff\xff\xff\xff"}) {
            b.counter.countText = QString::fromLatin1(digits);
            const qsizetype asked = b.counter.commands().size() + 2;
            b.count(2);
            QTRY_COMPARE(b.counter.commands().size(), asked);
            waitUntilRead(b.w.serial2, b.counter); // both answers read
            QCOMPARE(b.text("countresult_1"), QStringLiteral("---"));
            QCOMPARE(b.text("errorppm_1"), QStringLiteral("---"));
        }
        b.counter.countText.clear();
        b.counter.count = 99999900;
        b.count(2);
        QTRY_COMPARE(b.text("trimvalue"), QStringLiteral("3.8")); // -100 / -200 x 20 x 0.380
        b.counter.setSilent(true);
        const qsizetype asked = b.counter.commands().size() + 2;
        b.count(1);
        QTRY_COMPARE(b.counter.commands().size(), asked); // left unanswered
        b.counter.setSilent(false);
        b.count(2);
        QTRY_COMPARE(b.text("countresult_1"), QStringLiteral("99999900"));
        QCOMPARE(b.text("countresult_0"), QStringLiteral("---"));
        QCOMPARE(b.text("trimvalue"), QStringLiteral("---"));
    }

    // "Scale" takes decimal keys only, rewrites itself on Enter and on
    // leaving, and reads pasted text by its leading number.
    void scaleBox()
    {
        Bench b(QDateTime(QDate(2026, 12, 9), QTime(7, 15, 15)), false);
        QLineEdit* s = b.edit("scaler");
        retype(s, "-1.5x");
        leaveBox(s);
        QCOMPARE(s->text(), QStringLiteral("1.500"));
        retype(s, "2");
        pressEnter(s);
        QCOMPARE(s->text(), QStringLiteral("2.000"));
        paste(s, "0.25 pF");
        giveFocus(s);
        leaveBox(s);
        QCOMPARE(s->text(), QStringLiteral("0.250"));
    }

    // Closing the window in a count's pacing wait ends the count there.
    void counterClosed()
    {
        Bench b;
        b.counter.setSilent(true);
        QTimer::singleShot(50, [&] { closeOrQuit(b.w, false); });
        b.count(1);
        QVERIFY(closedAndRecovered(b.w, false));
        QTRY_COMPARE(b.counter.commands(), QStringList{"$002082"});
        QTest::qWait(300);
        QCOMPARE(b.counter.commands(), QStringList{"$002082"});
    }

    // The counter port closed: the common alert for each command.
    void counterNoPort()
    {
        Bench b(QDateTime(QDate(2026, 12, 9), QTime(7, 15, 15)), false);
        AlertSink alerts;
        b.count(1);
        QCOMPARE(alerts.titles, (QStringList{"Serial port error", "Serial port error"}));
        QCOMPARE(b.text("countresult_0"), QStringLiteral("---"));
        QCOMPARE(b.text("errorppm_0"), QStringLiteral("---"));
    }

    // Each port fails on its own: the counter board vanishing closes only
    // the counter port while polling goes on; the bridge vanishing under
    // "Auto" gives one alert and a window that opens a port again.
    void portsApart()
    {
        Bench b;
        b.check("autocheck")->setChecked(true);
        QTRY_VERIFY(b.polls() > 2);
        {
            AlertSink alerts;
            b.counter.vanish();
            QTRY_COMPARE(alerts.titles, QStringList{"Secondary Com port error"});
            QCOMPARE(b.w.serial2.portopen, 0);
            QCOMPARE(b.w.form()->findChild<QComboBox*>("portselect2")->currentIndex(), 0);
            QCOMPARE(b.w.serial.portopen, -1);
            const int before = b.polls();
            QTRY_VERIFY(b.polls() > before + 3);
            QTest::qWait(200);
            QCOMPARE(alerts.titles.size(), 1);
        }
        b.vanish();
        PtyPair pty3;
        RtcBridge sim3(pty3);
        b.reopen(pty3.path());
        QCOMPARE(b.w.serial.portopen, -1);
        b.click(0);
        // The Seconds box holds the chip's second as the bridge read it.
        QTRY_COMPARE(sim3.arrivals().size(), 1);
        waitUntilRead(b.w.serial, sim3);
        QCOMPARE(b.stamp(6), QString::number(sim3.arrivals().first().time().second()));
        b.w.unload();
    }
};

VOLTARIS_TEST(Pcf8563Test);
#include "test_pcf8563.moc"
