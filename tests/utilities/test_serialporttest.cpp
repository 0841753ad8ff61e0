// The serial port tester: modem lines on a fake port, characters looped
// through a pseudo-terminal to a simulated far end.

#include "support/alertsink.h"
#include "support/boardsim.h"
#include "support/extraports.h"
#include "support/fakeport.h"
#include "support/modal.h"
#include "support/ptypair.h"
#include "support/refusingport.h"
#include "support/tempfolders.h"
#include "support/testmain.h"
#include "support/typing.h"

#include "common/alert.h"
#include "common/formbuilder.h"
#include "common/rs232_comportscanner.h"
#include "utilities/rs232_serialporttest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace {

// The inputs are polled every 100 ms; a machine busy with other tests can
// hold a tick back well beyond that, and waiting longer costs nothing when
// the boxes follow at once.
constexpr int kInputWaitMs = 20000;

// Fixture that loads and shows the singleton tester form with one extra port name, and unloads
// that form and the port scanner form when it goes out of scope. `more` is destroyed when the
// constructor returns, so the extra name is in place only while load and show run.
struct Tester {
    // Loads the tester with `extraPort` (a fake's name) among its ports.
    explicit Tester(const QString& extraPort = QString())
    {
        const ExtraPorts more({extraPort});
        w.load();
        w.show();
    }
    ~Tester()
    {
        w.unload();
        // The scanner form is unloaded as well as the tester, so the next test finds both slots
        // unloaded.
        FormSlots::get<RS232_comportscanner>().unload();
    }
    QComboBox* portselect() const { return w.form()->findChild<QComboBox*>("portselect"); }
    // The index follows the control array: 0 is DTR, 1 is RTS, and 2 to 5 are DSR, CTS, DCD and
    // RI, the order laidOut checks against the captions.
    QCheckBox* check(int i) const { return w.form()->findChild<QCheckBox*>(arrayName("Check1", i)); }
    QLineEdit* text(int i) const { return w.form()->findChild<QLineEdit*>(arrayName("Text1", i)); }
    // Returns false and leaves the selection alone when the name is not in the list. Changing the
    // index is what opens the port: outputAndInputLines sees the fake open at 115200 right after
    // this.
    bool choose(const QString& port) const
    {
        const int i = portselect()->findText(port);
        if (i < 0)
            return false;
        portselect()->setCurrentIndex(i);
        return true;
    }
    QTimer* timer() const { return w.form()->findChild<QTimer*>("Timer1"); }
    // Only the four input boxes are read, in the order DSR, CTS, DCD, RI (boxes 2 to 5).
    QList<bool> inputs() const { return {check(2)->isChecked(), check(3)->isChecked(), check(4)->isChecked(), check(5)->isChecked()}; }

    TempFolders tf;
    // `tf` is declared first, so the temporary folders exist before the form slot is fetched and
    // are removed only after it.
    RS232_serialporttest& w = FormSlots::get<RS232_serialporttest>();
};

} // namespace

class SerialPortTestTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each caption puts a pin number before the line name. Every box must sit lower than the one
    // before it, so the six boxes are stacked top to bottom in this order.
    void laidOut()
    {
        Tester t;
        QCOMPARE(t.w.caption(), QStringLiteral("RS232"));
        const QStringList captions{"4  DTR", "7  RTS", "6  DSR", "8  CTS", "1  DCD", "9  RI"};
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(t.check(i)->text(), captions[i]);
            if (i > 0)
                QVERIFY(t.check(i)->y() > t.check(i - 1)->y());
        }
        QCOMPARE(t.portselect()->currentText(), QStringLiteral("Select"));
    }

    // Each click toggles one output. DTR alone comes on first, RTS then joins it, and a second DTR
    // click clears only DTR.
    void outputAndInputLines()
    {
        FakePorts fakes;
        auto line = fakes.line("fake-spt");
        Tester t("fake-spt");
        QVERIFY(t.choose("fake-spt"));
        QVERIFY(line->open);
        QCOMPARE(line->baud, 115200);

        QTest::mouseClick(t.check(0), Qt::LeftButton);
        QVERIFY(line->outputs & portline::DTR);
        QVERIFY(!(line->outputs & portline::RTS));
        QTest::mouseClick(t.check(1), Qt::LeftButton);
        QVERIFY(line->outputs & portline::RTS);
        QTest::mouseClick(t.check(0), Qt::LeftButton);
        QVERIFY(!(line->outputs & portline::DTR));

        // Each input on its own, so a line read into the wrong box shows.
        const int bits[4] = {portline::DSR, portline::CTS, portline::DCD, portline::RI};
        // For k = 1, only CTS is raised and the expected boxes are {false, true, false, false}. A
        // line read into its neighbour's box would fail that row.
        for (int k = 0; k < 4; ++k) {
            line->setInputs(bits[k]);
            QList<bool> want{false, false, false, false};
            want[k] = true;
            QTRY_COMPARE_WITH_TIMEOUT(t.inputs(), want, kInputWaitMs);
        }
        line->setInputs(0);
        QTRY_COMPARE_WITH_TIMEOUT(t.inputs(), (QList<bool>{false, false, false, false}), kInputWaitMs);
    }

    // No port is chosen, yet input boxes ticked by hand must still fall back to unchecked within
    // the wait.
    void noPortClearsInputsOnNextTick()
    {
        Tester t;
        for (int i = 2; i < 6; ++i)
            t.check(i)->setChecked(true);
        QTRY_COMPARE_WITH_TIMEOUT(t.inputs(), (QList<bool>{false, false, false, false}), kInputWaitMs);
    }

    // The characters travel over a real pseudo-terminal to the simulated board. A letter or digit
    // is sent and replaces the box's text, so after "Z7" the box holds only "7". "!", Enter, space
    // and "." are neither sent nor shown, so the box keeps "k".
    void lettersAndDigitsLoopThrough()
    {
        PtyPair pty;
        BoardSimulator sim(pty);
        Tester t;
        QVERIFY(t.choose(pty.path()));
        QLineEdit* txd = t.text(0);
        typeInto(txd, "k");
        QCOMPARE(txd->text(), QStringLiteral("k"));
        typeInto(txd, "!");
        pressEnter(txd);
        typeInto(txd, " .");
        QCOMPARE(txd->text(), QStringLiteral("k"));
        typeInto(txd, "Z7");
        QCOMPARE(txd->text(), QStringLiteral("7"));
        QTRY_COMPARE(sim.received(), QByteArray("kZ7"));
        // The wait and the second look catch any byte sent late, for example by Enter or the
        // punctuation.
        QTest::qWait(50);
        QCOMPARE(sim.received(), QByteArray("kZ7"));

        // The far end's byte comes back into the receive box (Text1 index 1).
        sim.send("x");
        QTRY_COMPARE(t.text(1)->text(), QStringLiteral("x"));
    }

    // A delivery of "abc" shows only its last character, "c", and leaves the receive buffer empty.
    // A delivery ending in a carriage return shows that "\r" as it is.
    void lastCharacterOfADelivery()
    {
        FakePorts fakes;
        auto line = fakes.line("fake-spt");
        Tester t("fake-spt");
        QVERIFY(t.choose("fake-spt"));
        line->feed("abc");
        QTRY_COMPARE(t.text(1)->text(), QStringLiteral("c"));
        QVERIFY(t.w.serial.ReceiveBuffer.isEmpty());
        line->feed("de\r");
        QTRY_COMPARE(t.text(1)->text(), QStringLiteral("\r"));
    }

    // With no port open, typing raises a "Serial port error" alert, answered by pressing
    // Command1_0, and nothing stays in the send box.
    void noPortSendsNothing()
    {
        Tester t;
        ModalAnswer a("Command1_0");
        typeInto(t.text(0), "k");
        QVERIFY(a.answered());
        QCOMPARE(a.title(), QStringLiteral("Serial port error"));
        QCOMPARE(t.text(0)->text(), QString());
    }

    // One alert for a failed device, then quiet ticks and cleared inputs.
    void failingDevice()
    {
        FakePorts fakes;
        auto line = fakes.line("fake-spt");
        Tester t("fake-spt");
        QVERIFY(t.choose("fake-spt"));
        // All four inputs are raised first, so the clearing that follows the failure can be seen.
        line->setInputs(portline::DSR | portline::CTS | portline::DCD | portline::RI);
        QTRY_COMPARE_WITH_TIMEOUT(t.inputs(), (QList<bool>{true, true, true, true}), kInputWaitMs);
        // The beep count is taken as a baseline just before the failure, so exactly one new beep
        // can be asserted later.
        const int beeps = beepCount();
        ModalAnswer a("Command1_0");
        line->fail();
        QTRY_VERIFY(a.answered());
        QCOMPARE(a.title(), QStringLiteral("Com port error"));
        QCOMPARE(t.portselect()->currentIndex(), 0);
        QCOMPARE(t.w.serial.portopen, 0);
        QVERIFY(!line->open);
        // A second answerer is armed for 400 ms of further ticks. It must stay unanswered and the
        // beep count must rise by exactly one, so the failure is reported only once.
        ModalAnswer second("Command1_0", 400);
        QTest::qWait(400);
        QVERIFY(!second.answered());
        QCOMPARE(beepCount() - beeps, 1);
        QTRY_COMPARE_WITH_TIMEOUT(t.inputs(), (QList<bool>{false, false, false, false}), kInputWaitMs);
    }

    // A port opened or changed takes the boxes' DTR and RTS states at once.
    void linesFollowTheBoxesOnOpen()
    {
        FakePorts fakes;
        auto a = fakes.line("fake-a");
        auto b = fakes.line("fake-b");
        // Both fake names go to the tester in one string, joined by a colon.
        Tester t("fake-a:fake-b");
        // Both boxes are ticked before any port is open, so opening fake-a must copy DTR and RTS
        // to it at once.
        t.check(0)->setChecked(true);
        t.check(1)->setChecked(true);
        QVERIFY(t.choose("fake-a"));
        QCOMPARE(a->outputs, portline::DTR | portline::RTS);
        QTest::mouseClick(t.check(0), Qt::LeftButton);
        QCOMPARE(a->outputs, portline::RTS);
        // Switching ports closes fake-a. fake-b opens with RTS only, because the click just before
        // cleared DTR.
        QVERIFY(t.choose("fake-b"));
        QVERIFY(!a->open);
        QCOMPARE(b->outputs, portline::RTS);
    }

    // The poll runs while a port is open, at its interval, and stops once a
    // closed port's inputs are cleared.
    void pollsOnlyWhileAPortIsOpen()
    {
        FakePorts fakes;
        auto line = fakes.line("fake-spt");
        Tester t("fake-spt");
        // The poll timer does not run before a port is chosen. Choosing one starts it at 100 ms,
        // the tick that kInputWaitMs allows for.
        QVERIFY(!t.timer()->isActive());
        QVERIFY(t.choose("fake-spt"));
        QVERIFY(t.timer()->isActive());
        QCOMPARE(t.timer()->interval(), 100);
        line->setInputs(portline::DSR | portline::CTS);
        QTRY_COMPARE_WITH_TIMEOUT(t.inputs(), (QList<bool>{true, true, false, false}), kInputWaitMs);
        // Going back to "Select" closes the port. The inputs are cleared first, and only then must
        // the timer stop.
        QVERIFY(t.choose("Select"));
        QTRY_COMPARE_WITH_TIMEOUT(t.inputs(), (QList<bool>{false, false, false, false}), kInputWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!t.timer()->isActive(), kInputWaitMs);
    }

    // A port that refuses each operation in turn: one alert each, and the
    // tester goes on with a good port. A line the user switches on an open
    // port fails in use; opening sets the lines too, so the same port then
    // cannot open.
    void refusingPort()
    {
        FakePorts fakes;
        auto good = fakes.line("fake-good");
        auto bad = fakes.line("fake-bad");
        Tester t("fake-good:fake-bad");
        // The window's callbacks let the shared refusal runner pick the bad port, provoke each
        // refused operation, check that no port is left open, check what each case leaves behind,
        // and prove that the good port still works.
        RefusalWindow win;
        win.choose = [&] { QVERIFY(t.choose("fake-bad")); };
        // A Write refusal is provoked by typing a character, a DTR refusal by clicking box 0, and
        // any other mode by clicking box 1 (RTS).
        win.provoke = [&](Refusal r) {
            if (r == Refusal::Write)
                typeInto(t.text(0), "k");
            else
                QTest::mouseClick(t.check(r == Refusal::Dtr ? 0 : 1), Qt::LeftButton);
        };
        win.noPort = [&] {
            QCOMPARE(t.w.serial.portopen, 0);
            QCOMPARE(t.portselect()->currentIndex(), 0);
        };
        // After a refused write the send box still shows "a", the character `usable` last sent
        // through the good port.
        win.after = [&](const RefusalCase& row) {
            if (row.mode == Refusal::Write)
                QCOMPARE(t.text(0)->text(), QStringLiteral("a")); // the last one sent
        };
        win.usable = [&] {
            // Both boxes are cleared before opening the good port, so its opening sets no lines
            // left on by the previous case.
            t.check(0)->setChecked(false);
            t.check(1)->setChecked(false);
            QVERIFY(t.choose("fake-good"));
            good->written.clear();
            typeInto(t.text(0), "a");
            QCOMPARE(good->written, QByteArray("a"));
            QVERIFY(t.choose("Select"));
        };
        const QString lineError = QStringLiteral("Com port error");
        // Each in-use row is placed just before the matching "at open" row of the shared table.
        // Both new rows expect a "Com port error" alert.
        QList<RefusalCase> table = refusalTable();
        table.insert(refusalIndex(table, QStringLiteral("DTR at open")),
                     {QStringLiteral("DTR in use"), Refusal::Dtr, true, lineError, QString(), false});
        table.insert(refusalIndex(table, QStringLiteral("RTS at open")),
                     {QStringLiteral("RTS in use"), Refusal::Rts, true, lineError, QString(), false});
        runRefusals(*bad, 115200, table, win);
    }

    // Two million 'q' bytes keep the port busy. The Tester leaves scope as soon as the receive box
    // shows something, so the form is unloaded mid-stream. After 50 ms of events it must still be
    // unloaded.
    void closingDuringAStream()
    {
        PtyPair pty;
        BoardSimulator sim(pty);
        {
            Tester t;
            QVERIFY(t.choose(pty.path()));
            sim.sendRaw(QByteArray(2 * 1000 * 1000, 'q'));
            QTRY_VERIFY(!t.text(1)->text().isEmpty());
        }
        QTest::qWait(50);
        QVERIFY(!FormSlots::get<RS232_serialporttest>().isLoaded());
    }
};

VOLTARIS_TEST(SerialPortTestTest);
#include "test_serialporttest.moc"
