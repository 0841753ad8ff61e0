// The gated counter: its commands and count reply, and the window against
// a simulated 8028 board through a pseudo-terminal.

#include "support/controllerbench.h"
#include "counterboard.h"

#include "support/fakeport.h"
#include "support/modal.h"
#include "support/ptypair.h"
#include "support/tempfolders.h"
#include "support/testmain.h"

#include "app/a_main.h"
#include "common/formbuilder.h"
#include "sensors/ctrl_8028_gatedcounter.h"
#include "sensors/gatedcounter.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace gatedcounter;

namespace {

// Bench for the 8028 window and its CounterBoard simulator, adding lookups of form controls by
// their array names; Bench(false) is used by tests that start with no port and choose one later
// through choose().
struct Bench : ControllerBench<Ctrl_8028_gatedcounter, CounterBoard> {
    using ControllerBench::ControllerBench;
    // The three configuration lists, one per counter; a change to any of them sends one
    // configuration command carrying all three modes.
    QComboBox* config(int i) const { return w.form()->findChild<QComboBox*>(arrayName("cconfig", i)); }
    // The three count boxes in counter order; before any count reply each shows "---".
    QStringList counts() const
    {
        QStringList out;
        for (int i = 0; i < 3; ++i)
            out << w.form()->findChild<QLineEdit*>(arrayName("cdata", i))->text();
        return out;
    }
    // Button indices as the tests use them: 0 and 1 turn the automatic update on and off, 2
    // clears, 3 starts and 4 stops counting, 5 reads the counts, 6 sends the configuration and 7
    // shows or hides the connection diagram.
    void click(int i) const
    {
        QTest::mouseClick(w.form()->findChild<QPushButton*>(arrayName("Command1", i)), Qt::LeftButton);
    }
    // The group box that holds the connection diagram, hidden until button 7 is clicked.
    QGroupBox* frame() const { return w.form()->findChild<QGroupBox*>("Frame1"); }};

// Counts are shown padded to eleven digits, so a clear puts this string in every box.
const QString elevenZeros = QStringLiteral("00000000000");

} // namespace

class GatedCounterTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // configCommand appends each of its three modes as two digits after "$0020": (0, 2, 3) gives
    // "000203". Buttons 6 and 7 have no fixed command, and an index outside the table gives a null
    // string.
    void codec()
    {
        QCOMPARE(configCommand(0, 0, 0), QStringLiteral("$0020000000\r"));
        QCOMPARE(configCommand(0, 2, 3), QStringLiteral("$0020000203\r"));
        const QStringList sent{"$0015\r", "$0016\r", "$0011\r", "$0012\r", "$0013\r", "$0014\r", "", ""};
        for (int i = 0; i < 8; ++i)
            QCOMPARE(buttonCommand(i), sent[i]);
        QCOMPARE(buttonCommand(-1), QString());
    }

    // The rows expect fixed positions rather than a split on commas: each count is up to eleven
    // characters starting at 5, 17 and 29. So "xx14,1,2" yields "1,2" as the first count, and a
    // frame cut short leaves the later counts empty.
    void countReplies_data()
    {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QStringList>("counts"); // empty: ignored
        QTest::newRow("example") << "0014,00000012345,00000000000,00000987654"
                                 << QStringList{"00000012345", "00000000000", "00000987654"};
        QTest::newRow("any case, any first two") << "xx14,1,2" << QStringList{"1,2", "", ""};
        QTest::newRow("short") << "0014,00000012345,0000" << QStringList{"00000012345", "0000", ""};
        QTest::newRow("code only") << "0014" << QStringList{"", "", ""};
        // A reply whose code is not 14 gives no value at all, which the empty list in this column
        // marks.
        QTest::newRow("other code") << "0015,00000012345,00000000000,00000987654" << QStringList{};
        QTest::newRow("empty") << "" << QStringList{};
    }
    // The presence of a value must match a non-empty expectation; only then are the three fields
    // compared.
    void countReplies()
    {
        QFETCH(QString, frame);
        QFETCH(QStringList, counts);
        const auto c = parseCounts(frame);
        QCOMPARE(c.has_value(), !counts.isEmpty());
        if (c)
            QCOMPARE((QStringList{(*c)[0], (*c)[1], (*c)[2]}), counts);
    }

    // Button 6 sends the configuration for the lists as they stand, all zero at start; that it
    // arrives alone shows that opening the port wrote nothing.
    void commandsAndConfiguration()
    {
        Bench b;
        QCOMPARE(b.counts(), (QStringList{"---", "---", "---"}));
        b.click(6);
        // Alone on the line: opening sent nothing.
        QTRY_COMPARE(b.sim.received(), QByteArray("$0020000000\r"));
        b.config(1)->setCurrentIndex(b.config(1)->findText("Active Low 20MHz gate"));
        QTRY_COMPARE(b.sim.commands().last(), QStringLiteral("$0020000100"));
        // Each change sends its own command, so the last one received holds all three modes, and
        // the simulator's modes record them.
        b.config(1)->setCurrentIndex(2);
        b.config(2)->setCurrentIndex(3);
        QTRY_COMPARE(b.sim.commands().last(), QStringLiteral("$0020000203"));
        QCOMPARE(b.sim.modes, (std::array<int, 3>{0, 2, 3}));
        // Keys on a list change nothing.
        QTest::keyClicks(b.config(0), "C");
        QCOMPARE(b.config(0)->currentIndex(), 0);

        // Button 2 is left out here; its effect on the display is tested in countsShown.
        b.sim.clearRecord();
        for (int i : {0, 1, 3, 4, 5})
            b.click(i);
        QTRY_COMPARE(b.sim.received(), QByteArray("$0015\r$0016\r$0012\r$0013\r$0014\r"));
    }

    // The rates make counter 0 and counter 2 advance while counter 1 stays at zero; start, wait
    // for a count, stop, then read once, so the shown count must equal the simulator's frozen
    // count, padded to eleven digits.
    void countsShown()
    {
        Bench b;
        b.sim.rates = {5, 0, 2};
        b.click(3);
        QTRY_VERIFY(b.sim.running);
        QTRY_VERIFY(b.sim.counts[0] > 0);
        b.click(4);
        QTRY_VERIFY(!b.sim.running);
        b.click(5);
        QTRY_COMPARE(b.counts()[0], QStringLiteral("%1").arg(b.sim.counts[0], 11, 10, QChar(u'0')));
        QVERIFY(b.sim.counts[0] > 0);
        // Clear shows zeros at once, before the board could answer.
        b.sim.setSilent(true);
        b.click(2);
        QCOMPARE(b.counts(), (QStringList{elevenZeros, elevenZeros, elevenZeros}));
        b.sim.setSilent(false);
        b.feed("!0014,00000012345,00000000000,00000987654\r");
        QCOMPARE(b.counts(), (QStringList{"00000012345", "00000000000", "00000987654"}));
        // Other frames, short frames and garbage.
        b.feed("!0015,1,2,3\r\x01\xff!0014,7\rjunk\r!\r");
        QCOMPARE(b.counts(), (QStringList{"7", "", ""}));
    }

    // The automatic update streams counts; however the line cuts or joins
    // them, and whatever lies between, the last one shown is the last sent.
    void autoUpdateStream_data()
    {
        // Both values go to the simulator's setSplit and setGarbage; the plain row passes 0 and no
        // bytes.
        QTest::addColumn<int>("split");
        QTest::addColumn<QByteArray>("garbage");
        QTest::newRow("plain") << 0 << QByteArray();
        QTest::newRow("split") << 4 << QByteArray();
        QTest::newRow("garbage") << 0 << QByteArray("\x03zz\r!12\r");
    }
    // Counting and the automatic update are started, then stopped in reverse order; one final read
    // must win, and after settle no late streamed frame may replace it.
    void autoUpdateStream()
    {
        QFETCH(int, split);
        QFETCH(QByteArray, garbage);
        Bench b;
        b.sim.setSplit(split);
        b.sim.setGarbage(garbage);
        b.click(3);
        b.click(0);
        QTRY_VERIFY(b.sim.autoUpdate);
        QTRY_VERIFY(b.counts()[0].toLongLong() > 0);
        b.click(4);
        b.click(1);
        QTRY_VERIFY(!b.sim.autoUpdate);
        b.click(5); // the reply goes through the line conditions
        const QString x = QStringLiteral("%1").arg(b.sim.counts[0], 11, 10, QChar(u'0'));
        QTRY_COMPARE(b.counts()[0], x);
        b.settle();
        QCOMPARE(b.counts()[0], x);
    }

    // The main window is shown first so that isVisible reports what the user sees; the connection
    // diagram is toggled by button 7, a click on the diagram hides it, and so does a click near
    // the frame's corner.
    void connection()
    {
        mainWindow().show(); // clicks go to what is on screen
        Bench b(false);
        QVERIFY(!b.frame()->isVisible());
        QCOMPARE(b.frame()->title(), QStringLiteral("Connection Diagram"));
        b.click(7);
        QVERIFY(b.frame()->isVisible());
        b.click(7);
        QVERIFY(!b.frame()->isVisible());
        b.click(7);
        QWidget* diagram = b.frame()->findChild<QWidget*>("Frame1_diagram");
        QVERIFY(diagram->isVisible());
        // The diagram is drawn: dark pixels on white.
        const QImage img = diagram->grab().toImage();
        // Every pixel darker than grey 100 is counted; more than 100 of them means lines were
        // drawn on the background.
        int dark = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                dark += qGray(img.pixel(x, y)) < 100;
        QVERIFY(dark > 100);
        QTest::mouseClick(diagram, Qt::LeftButton);
        QVERIFY(!b.frame()->isVisible());
        b.click(7);
        QTest::mouseClick(b.frame(), Qt::LeftButton, {}, QPoint(4, 4));
        QVERIFY(!b.frame()->isVisible());
        // Nothing went to the line: once a port is chosen, the first
        // command reaches the board alone.
        b.choose(b.pty.path());
        b.click(5);
        QTRY_COMPARE(b.sim.received(), QByteArray("$0014\r"));
    }

    // With no port, both a button and a configuration list change must raise the modal alert,
    // which ModalAnswer answers.
    void noPort()
    {
        Bench b(false);
        ModalAnswer alert("Command1_0");
        b.click(5);
        QVERIFY(alert.answered());
        QCOMPARE(alert.title(), QStringLiteral("Serial port error"));
        ModalAnswer second("Command1_0");
        b.config(0)->setCurrentIndex(1);
        QVERIFY(second.answered());
        // Nothing went to the line: once a port is chosen, the first
        // command reaches the board alone.
        b.choose(b.pty.path());
        b.click(5);
        QTRY_COMPARE(b.sim.received(), QByteArray("$0014\r"));
    }

    // FakePorts stands in a port line that records its DTR output, the bytes written and whether
    // it is open, and can be told to fail writes.
    void dtrAndWriteErrors()
    {
        FakePorts fakes;
        auto line = fakes.line("fake-counter");
        Bench b(false, "fake-counter");
        b.choose("fake-counter");
        QVERIFY(line->outputs & portline::DTR);
        QVERIFY(line->written.isEmpty());
        b.click(5);
        QCOMPARE(line->written, QByteArray("$0014\r"));
        // A failed write must raise "Com port error", close the port, put the port list back at
        // index 0 and leave the line closed.
        line->failWrites = true;
        ModalAnswer alert("Command1_0");
        b.click(3);
        QTRY_VERIFY(alert.answered());
        QCOMPARE(alert.title(), QStringLiteral("Com port error"));
        QCOMPARE(b.w.serial.portopen, 0);
        QCOMPARE(b.portIndex(), 0);
        QVERIFY(!line->open);
        line->failWrites = false;
        // Choosing the port again raises DTR again; the failed start left nothing in the record,
        // so the new start follows the earlier read directly.
        b.choose("fake-counter");
        QVERIFY(line->outputs & portline::DTR);
        b.click(3);
        QCOMPARE(line->written, QByteArray("$0014\r$0012\r"));
    }

    // The window is reopened on a second pseudo-terminal, and the counts it shows must come from
    // the second simulator's counts of 1, 2 and 3.
    void boardVanishesMidStream()
    {
        Bench b;
        b.click(3);
        b.click(0);
        QTRY_VERIFY(b.counts()[0] != QStringLiteral("---"));
        b.vanish();

        PtyPair pty2;
        CounterBoard sim2(pty2);
        sim2.counts = {1, 2, 3};
        b.reopen(pty2.path());
        b.click(5);
        QTRY_COMPARE(b.counts(), (QStringList{"00000000001", "00000000002", "00000000003"}));
    }

    void closeMidStream_data()
    {
        QTest::addColumn<bool>("quit");
        QTest::newRow("close") << false;
        QTest::newRow("quit") << true;
    }
    // One row closes the window and the other quits.
    void closeMidStream()
    {
        QFETCH(bool, quit);
        Bench b;
        b.click(3);
        b.click(0);
        QTRY_VERIFY(b.counts()[0] != QStringLiteral("---"));
        b.close(quit);
        b.closed(quit);
        // The board streams on into the closed port; the window shown again
        // starts empty and takes none of it.
        const qint64 atClose = b.sim.sentBytes();
        QTRY_VERIFY(b.sim.sentBytes() > atClose);
        b.w.show();
        QCOMPARE(b.counts(), (QStringList{"---", "---", "---"}));
        const qint64 atShow = b.sim.sentBytes();
        QTRY_VERIFY(b.sim.sentBytes() > atShow);
        QCOMPARE(b.w.serial.portopen, 0);
        QCOMPARE(b.w.serial.received(), 0);
        QCOMPARE(b.counts(), (QStringList{"---", "---", "---"}));
    }
};

VOLTARIS_TEST(GatedCounterTest);
#include "test_gatedcounter.moc"
