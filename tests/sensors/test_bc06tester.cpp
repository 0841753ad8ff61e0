// The BC06 latch-up tester against a simulated 9212 board through a
// pseudo-terminal.

#include "latchupboard.h"

#include "support/controllerbench.h"
#include "support/modal.h"
#include "support/ptypair.h"
#include "support/quitting.h"
#include "support/tempfolders.h"
#include "support/testmain.h"
#include "support/typing.h"

#include "app/a_main.h"
#include "common/formbuilder.h"
#include "common/framer.h"
#include "common/numtext.h"
#include "common/rs232_comportscanner.h"
#include "sensors/ctrl_9212_bc06tester.h"
#include "sensors/latchup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Wraps the tester window and the simulated board; the helpers reach the window's widgets by
// object name.
struct Bench : ControllerBench<Ctrl_9212_bc06tester, LatchupBoard> {
    using ControllerBench::ControllerBench;
    QCheckBox* check(const QString& name) const { return w.form()->findChild<QCheckBox*>(name); }
    // Buttons by index: 0 runs a single cycle, 1 runs continuously, 2 stops, and 3 clears the
    // counts, as commandBytes shows.
    void click(int i) const
    {
        QTest::mouseClick(w.form()->findChild<QPushButton*>(arrayName("Command1", i)), Qt::LeftButton);
    }
    // The padvolts background is the pass/fail mark: green on a pass, red on a fail, and white
    // before any result.
    QColor background() const { return edit("padvolts")->palette().color(QPalette::Base); }
    // The comparisons below rely on this order: passes, fails, then the pass percentage.
    QStringList counts() const { return {text("passcounts"), text("failcounts"), text("passpercents")}; }
};

} // namespace

class Bc06TesterTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void replyParsing_data()
    {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<int>("mv"); // -1: no result
        // A result is the code 0010 followed by four decimal digits, and text after them is
        // ignored. Fewer digits, a hex letter, a sign or a blank give no result.
        QTest::newRow("result") << "00101500" << 1500;
        QTest::newRow("upper-case code, extra text") << "00100042xyz" << 42;
        QTest::newRow("three digits") << "0010150" << -1;
        QTest::newRow("hex digit") << "00101A00" << -1;
        QTest::newRow("sign") << "0010-100" << -1;
        QTest::newRow("blank") << "0010 100" << -1;
        QTest::newRow("other code") << "00111500" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void replyParsing()
    {
        QFETCH(QString, frame);
        QFETCH(int, mv);
        const auto r = latchup::resultMillivolts(frame);
        // value_or(-1) turns an empty optional into the -1 that the table uses for no result.
        QCOMPARE(r.value_or(-1), mv);
    }

    void opensFromItsMenuName()
    {
        TempFolders tf;
        popup("Ctrl_9212_bc06tester");
        auto& w = FormSlots::get<Ctrl_9212_bc06tester>();
        QVERIFY(w.visible());
        QCOMPARE(w.caption(), QStringLiteral("BC06 latchup test"));
        QWidget* f = w.form();
        QCOMPARE(f->findChild<QLineEdit*>("Text1")->text(), QStringLiteral("1.500"));
        QVERIFY(f->findChild<QLineEdit*>("padvolts")->isReadOnly());
        QCOMPARE(f->findChild<QLineEdit*>("passcounts")->palette().color(QPalette::Base), colors::green);
        QCOMPARE(f->findChild<QLineEdit*>("failcounts")->palette().color(QPalette::Base), colors::red);
        QCOMPARE(f->findChild<QCheckBox*>("clamp_2")->text(), QStringLiteral("7"));
        QCOMPARE(f->findChild<QPushButton*>("Command1_3")->text(), QStringLiteral("Clear Counts"));
        QCOMPARE(f->findChild<QComboBox*>("portselect")->currentText(), QStringLiteral("Select"));
        // The tester and the port scanner form are both unloaded, so neither stays loaded into the
        // next test.
        w.unload();
        FormSlots::get<RS232_comportscanner>().unload();
    }

    void commandBytes_data()
    {
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<int>("button");
        QTest::addColumn<QByteArray>("sent");
        // The last two digits drop from 07 as clamps are ticked, because ticking clamp i clears
        // bit i. Clamps 0 and 2 give 7-1-4 = 2, and clamp 1 alone gives 7-2 = 5.
        QTest::newRow("single, none ticked") << QList<int>{} << 0 << QByteArray("$001007\r\n");
        QTest::newRow("single, 5 and 7") << QList<int>{0, 2} << 0 << QByteArray("$001002\r\n");
        QTest::newRow("single, all") << QList<int>{0, 1, 2} << 0 << QByteArray("$001000\r\n");
        QTest::newRow("continuous, 6") << QList<int>{1} << 1 << QByteArray("$001105\r\n");
        // Stop carries no clamp digits. Clear Counts sends nothing at all, which the empty
        // expected bytes check.
        QTest::newRow("stop") << QList<int>{0} << 2 << QByteArray("$0012\r\n");
        QTest::newRow("clear counts") << QList<int>{} << 3 << QByteArray();
    }
    void commandBytes()
    {
        QFETCH(QList<int>, ticked);
        QFETCH(int, button);
        QFETCH(QByteArray, sent);
        Bench b;
        b.sim.setSilent(true);
        for (int i : ticked)
            b.check(arrayName("clamp", i))->setChecked(true);
        b.click(button); // returns after the pacing wait
        // QTRY waits because the bytes cross the pseudo-terminal after the click has returned.
        QTRY_COMPARE(b.sim.received(), sent);
    }

    // The cycle is judged on the voltage as shown; the colour is set whether
    // or not counting is on, and malformed results change nothing.
    void judgement_data()
    {
        QTest::addColumn<QString>("threshold");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QColor>("colour");
        // A pass needs the shown voltage to be at or above the threshold. 1500 mV reads 1.500 and
        // passes; 1499 reads 1.499 and fails.
        QTest::newRow("at the threshold") << "1.500" << QByteArray("!00101500\r") << "1.500" << colors::green;
        QTest::newRow("a millivolt below") << "1.500" << QByteArray("!00101499\r") << "1.499" << colors::red;
        QTest::newRow("threshold 0 passes") << "0" << QByteArray("!00100000\r") << "0.000" << colors::green;
        // An empty threshold counts as 0, so any result passes.
        QTest::newRow("no number: threshold 0") << "" << QByteArray("!00100001\r") << "0.001" << colors::green;
        // Rejected frames leave padvolts at 0.000 and the colour white.
        QTest::newRow("short result dropped") << "1.500" << QByteArray("!0010150\r") << "0.000" << colors::white;
        QTest::newRow("letters dropped") << "1.500" << QByteArray("!00101x00\r") << "0.000" << colors::white;
        QTest::newRow("other codes ignored") << "1.500" << QByteArray("!00111500\r!0012\r!ZZ\r") << "0.000"
                                             << colors::white;
    }
    void judgement()
    {
        QFETCH(QString, threshold);
        QFETCH(QByteArray, reply);
        QFETCH(QString, shown);
        QFETCH(QColor, colour);
        Bench b;
        b.edit("Text1")->setText(threshold);
        b.feed(reply);
        QCOMPARE(b.text("padvolts"), shown);
        QCOMPARE(b.background(), colour);
        // Counting is off in these rows, so the counts stay at zero.
        QCOMPARE(b.counts(), (QStringList{"0", "0", "0"}));
    }

    void countsPassesAndFails()
    {
        Bench b;
        b.check("countenable")->setChecked(true);
        // Against the default 1.500 threshold, 1600, 1500 and 2000 pass and 1400 fails. So 3 of 4
        // gives 75.000 percent, and the last result leaves the colour red.
        b.sim.queue = {1600, 1500, 2000, 1400};
        for (int i = 0; i < 4; ++i)
            b.click(0);
        QTRY_COMPARE(b.counts(), (QStringList{"3", "1", "75.000"}));
        QCOMPARE(b.background(), colors::red);

        // Counting off: only the colour follows the results.
        b.check("countenable")->setChecked(false);
        // 1700 passes, so the colour turns green while the counts keep their earlier values.
        b.sim.queue = {1700};
        b.click(0);
        QTRY_COMPARE(b.background(), colors::green);
        QCOMPARE(b.text("padvolts"), QStringLiteral("1.700"));
        QCOMPARE(b.counts(), (QStringList{"3", "1", "75.000"}));

        // Clearing sends nothing: the next command reaches the board alone.
        b.sim.clearRecord();
        b.click(3);
        QCOMPARE(b.counts(), (QStringList{"0", "0", "0"}));
        b.click(2);
        QTRY_COMPARE(b.sim.received(), QByteArray("$0012\r\n"));
    }

    // Split, merged and garbled replies: every whole result counts once.
    void brokenUpReplies()
    {
        Bench b;
        b.check("countenable")->setChecked(true);
        b.sim.setSplit(3);
        b.sim.setGarbage("\x01\xff junk\r");
        // 1200 fails and 1800 passes: one of each, which is 50.000 percent.
        b.sim.queue = {1200, 1800};
        b.click(0);
        b.click(0);
        QTRY_COMPARE(b.counts(), (QStringList{"1", "1", "50.000"}));
        b.sim.setSplit(0);
        b.sim.setGarbage({});
        // The bare "!0010" runs into the next reply, yet 1100 still counts, and the noise before
        // the last reply is dropped. Adding 1600 and 2000 as passes and 1100 as a fail gives 3 of
        // 5, which is 60.000 percent.
        b.sim.send(LatchupBoard::resultReply(1600) + "!0010" + LatchupBoard::resultReply(1100) + "noise!00102000\r");
        QTRY_COMPARE(b.counts(), (QStringList{"3", "2", "60.000"}));
    }

    void continuousUntilStop()
    {
        Bench b;
        b.check("countenable")->setChecked(true);
        // The queue holds a single failing 1000, and the whole stream is expected to contain
        // exactly one fail.
        b.sim.queue = {1000};
        b.click(1);
        QTRY_VERIFY(b.sim.results >= 20);
        b.click(2);
        QTRY_VERIFY(!b.sim.streaming());
        const int sent = b.sim.results;
        // Every result the board sent before stopping is counted, and none is counted twice.
        QTRY_COMPARE(numval(b.text("passcounts")) + numval(b.text("failcounts")), double(sent));
        QCOMPARE(b.text("failcounts"), QStringLiteral("1"));
        // With no clamp ticked, continuous mode sends $001107. Only this command and the stop
        // reach the board; no command is repeated for each result.
        QCOMPARE(b.sim.commands(), (QStringList{"$001107", "$0012"}));
    }

    void thresholdBox_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("paste");
        QTest::addColumn<bool>("enter"); // else the box is left
        QTest::addColumn<QString>("result");
        QTest::newRow("typed, Enter") << "2.25" << false << true << "2.250";
        QTest::newRow("typed, leave") << "1" << false << false << "1.000";
        // The minus, comma and letter keys are refused, which leaves 125, shown to three decimals.
        QTest::newRow("refused keys") << "-1,2a5" << false << true << "125.000";
        // Pasting skips the key filter. The leading number is kept and rounded to 3.142, and text
        // with no number becomes 0.000.
        QTest::newRow("pasted leading number") << "3.14159xyz" << true << false << "3.142";
        QTest::newRow("pasted no number") << "abc" << true << false << "0.000";
        QTest::newRow("pasted empty") << "" << true << false << "0.000";
    }
    void thresholdBox()
    {
        QFETCH(QString, keys);
        QFETCH(bool, paste);
        QFETCH(bool, enter);
        QFETCH(QString, result);
        // Bench(false) starts without a port, as noPortAlerts shows when it chooses one
        // afterwards.
        Bench b(false);
        QLineEdit* t = b.edit("Text1");
        if (paste) {
            giveFocus(t);
            ::paste(t, keys);
        } else {
            retype(t, keys);
        }
        if (enter)
            pressEnter(t);
        else
            leaveBox(t);
        QCOMPARE(t->text(), result);
    }

    void noPortAlerts()
    {
        Bench b(false);
        // This is set up before the click, so the modal alert that the click raises is answered
        // and recorded.
        ModalAnswer alert("Command1_0");
        b.click(0);
        QVERIFY(alert.answered());
        QCOMPARE(alert.title(), QStringLiteral("Serial port error"));
        QVERIFY(alert.text().contains("Please select an active serial port"));
        // Nothing went to the line: once a port is chosen, the first
        // command reaches the board alone.
        b.choose(b.pty.path());
        b.click(2);
        QTRY_COMPARE(b.sim.received(), QByteArray("$0012\r\n"));
    }

    void boardVanishesDuringContinuous()
    {
        Bench b;
        b.check("countenable")->setChecked(true);
        b.click(1);
        QTRY_VERIFY(b.sim.results >= 5);
        // vanish takes the first board away while results are still streaming.
        b.vanish();

        // The window reopens a port and goes on.
        PtyPair pty2;
        LatchupBoard sim2(pty2);
        b.reopen(pty2.path());
        // portopen reads -1 while a port is open and 0 once the port is let go, as these tests
        // check.
        QCOMPARE(b.w.serial.portopen, -1);
        b.check("countenable")->setChecked(true);
        b.click(0);
        QTRY_COMPARE(b.text("passcounts"), QStringLiteral("1"));
    }

    // A stream of bytes without a reply end never grows the buffer past its
    // bound, and the result after it still counts.
    void garbageFlood()
    {
        Bench b;
        b.check("countenable")->setChecked(true);
        // One megabyte of 'Z' with no "\r" to end a reply.
        b.sim.sendRaw(QByteArray(1 << 20, 'Z'));
        b.settle();
        // receiveBufferLimit bounds how much the serial buffer keeps while it waits for a reply
        // end.
        QVERIFY(b.w.serial.ReceiveBuffer.size() <= receiveBufferLimit);
        b.sim.send(LatchupBoard::resultReply(1600));
        QTRY_COMPARE(b.counts(), (QStringList{"1", "0", "100.000"}));
    }

    // Closing the window, or quitting the program, during the pacing wait of
    // a command.
    void closeDuringPacing_data()
    {
        QTest::addColumn<bool>("quit");
        QTest::newRow("close") << false;
        QTest::newRow("quit") << true;
    }
    void closeDuringPacing()
    {
        QFETCH(bool, quit);
        Bench b;
        // The timer fires 20 ms into the click, while the click handler is still in the pacing
        // wait.
        QTimer::singleShot(20, [&] { closeOrQuit(b.w, quit); });
        b.click(0);
        // Gone by the time the handler returned, not some time later.
        const bool closedAtOnce = !b.w.isLoaded();
        QVERIFY(closedAndRecovered(b.w, quit));
        QVERIFY(closedAtOnce);
        // Only the single-cycle command went out; closing sent no stop.
        QTRY_COMPARE(b.sim.commands(), QStringList{"$001007"});
        // The result the board gave has gone to the line before the window
        // comes back.
        QTRY_COMPARE(b.sim.sentBytes(), qint64(LatchupBoard::resultReply(1600).size()));
        b.w.show();
        // Once the window is shown again, padvolts is back at 0.000, because the result sent
        // during the close was not shown.
        QCOMPARE(b.text("padvolts"), QStringLiteral("0.000"));
    }
};

VOLTARIS_TEST(Bc06TesterTest);
#include "test_bc06tester.moc"
