// The single load-cell controller: its codec, and the window against a
// simulated 9175 board through a pseudo-terminal.

#include "loadcellboard.h"

#include "support/controllerbench.h"
#include "support/modal.h"
#include "support/ptypair.h"
#include "support/quitting.h"
#include "support/testmain.h"
#include "support/typing.h"

#include "app/a_main.h"
#include "common/formbuilder.h"
#include "sensors/ctrl_9175_loadcellsingle.h"
#include "sensors/loadcellsingle.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace loadcellsingle;

namespace {

// Drives the single-cell window against the simulated board; helpers read a box's colour, set its
// text and click Command1 buttons by index.
struct Bench : ControllerBench<Ctrl_9175_loadcellsingle, LoadCellBoard> {
    using ControllerBench::ControllerBench;
    // Status colours are read from the Base role, where the window paints zero and trip results.
    QColor color(const QString& name) const { return edit(name)->palette().color(QPalette::Base); }
    // setText sends no key or focus events, so the box keeps the text exactly as set until
    // something reformats it.
    void set(const QString& name, const QString& value) const { edit(name)->setText(value); }
    // Buttons 0 to 3 start and stop the raw and diff streams, 4 and 5 send the zero commands, and
    // 6 to 11 write and read threshold, trip delay and flash delay in pairs.
    void click(int i) const
    {
        QTest::mouseClick(w.form()->findChild<QPushButton*>(arrayName("Command1", i)), Qt::LeftButton);
    }
};

// Zero replies with status byte 02 paint the box this blue; 01, 00 and 03 give green, red and
// grey.
const QColor blue(0, 0, 255);

} // namespace

class LoadCellSingleTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Values are tenths in one byte: 3.0 is 30, sent as 1E; 30 clamps to 25.5, so 255 and FF;
    // negatives, text with no number and empty text become 0.
    void parameters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reformatted");
        QTest::addColumn<QString>("sent"); // by a click on the text as it stands
        QTest::newRow("threshold default") << "3.0" << "3.0" << "1E";
        QTest::newRow("trip delay default") << "3.5" << "3.5" << "23";
        QTest::newRow("flash delay default") << "2.0" << "2.0" << "14";
        QTest::newRow("above the byte") << "30" << "25.5" << "FF";
        QTest::newRow("the byte's top") << "25.5" << "25.5" << "FF";
        // Reformatted and sent values can differ: 2.05 reformats to "2.1" but sends 14, twenty
        // tenths, while 2.15 sends 16, twenty-two tenths.
        QTest::newRow("half to even, down") << "2.05" << "2.1" << "14";
        QTest::newRow("half to even, up") << "2.15" << "2.2" << "16";
        QTest::newRow("negative") << "-0.5" << "0.0" << "00";
        QTest::newRow("leading number") << "1.5 lbs" << "1.5" << "0F";
        QTest::newRow("no number") << "heavy" << "0.0" << "00";
        QTest::newRow("empty") << "" << "0.0" << "00";
    }
    void parameters()
    {
        QFETCH(QString, text);
        QFETCH(QString, reformatted);
        QFETCH(QString, sent);
        QCOMPARE(reformatParameter(text), reformatted);
        // The command is "$", the code, the byte as two upper-case hex digits, then CR LF.
        QCOMPARE(parameterCommand("0030", text), "$0030" + sent + "\r\n");
    }

    void replies_data()
    {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("colorBox");
        QTest::addColumn<QColor>("color");
        const QColor none;
        QTest::newRow("raw") << "001000000ABC" << "rawadc" << "00000ABC" << "" << none;
        QTest::newRow("diff, short") << "00120AB" << "diffadc" << "0AB" << "" << none;
        // After 0020 comes a status byte, then the eight-digit value; a bare 0020 clears the text
        // and greys the box.
        QTest::newRow("zero ok") << "002001000001A4" << "zeroval" << "000001A4" << "zeroval" << colors::green;
        QTest::newRow("zero failed") << "002000000001A4" << "zeroval" << "000001A4" << "zeroval" << colors::red;
        QTest::newRow("zero read") << "002002000001A4" << "zeroval" << "000001A4" << "zeroval" << blue;
        QTest::newRow("zero data error") << "002003000001A4" << "zeroval" << "000001A4" << "zeroval" << colors::grey;
        QTest::newRow("zero bare") << "0020" << "zeroval" << "" << "zeroval" << colors::grey;
        // Parameter replies turn hex into tenths: 0F is 15, shown as 1.5; 000000FF is 255, shown
        // as 25.5; unreadable hex gives 0.0.
        QTest::newRow("threshold") << "00310F" << "threshold" << "1.5" << "" << none;
        QTest::newRow("trip delay") << "0033000000FF" << "tdelay" << "25.5" << "" << none;
        QTest::newRow("flash delay, garbled") << "0035xyz" << "fdelay" << "0.0" << "" << none;
        // Trip counts are hex in either case and shown in decimal: fF is 255.
        QTest::newRow("trip") << "004003" << "tripped" << "3" << "" << none;
        QTest::newRow("trip upper case hex") << "0040fF" << "tripped" << "255" << "" << none;
        QTest::newRow("tripped") << "0050" << "" << "" << "tripped" << colors::red;
        QTest::newRow("released") << "0051" << "" << "" << "tripped" << colors::green;
        QTest::newRow("unknown") << "0099123456" << "" << "" << "" << none;
        QTest::newRow("empty") << "" << "" << "" << "" << none;
        QTest::newRow("binary") << QString::fromLatin1("\x01\xff\x7f") << "" << "" << "" << none;
    }
    void replies()
    {
        QFETCH(QString, frame);
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, colorBox);
        QFETCH(QColor, color);
        const Reply r = decodeReply(frame);
        QCOMPARE(r.box, box);
        QCOMPARE(r.text, text);
        QCOMPARE(r.colorBox, colorBox);
        // A default QColor is invalid, so rows without a coloured box skip the colour check.
        if (!colorBox.isEmpty())
            QCOMPARE(r.color, color);
    }

    // Every button's bytes, the parameters as the boxes hold them.
    void commandBytes()
    {
        Bench b;
        b.sim.setSilent(true);
        for (int i = 0; i < 12; ++i)
            b.click(i);
        // Writes carry the box defaults as tenths (1E, 23, 14); reads and stream commands carry no
        // byte.
        QTRY_COMPARE(b.sim.commands(), (QStringList{"$0010", "$0011", "$0012", "$0013", "$0020", "$0021",
                                                    "$00301E", "$0031", "$003223", "$0033", "$003414", "$0035"}));
        QVERIFY(b.sim.received().startsWith("$0010\r\n$0011\r\n"));
        // The CR count equals the CR LF count, so each command ends with exactly one line end and
        // no stray CR.
        QCOMPARE(b.sim.received().count("\r\n"), 12);
        QCOMPARE(b.sim.received().count('\r'), 12);
    }

    // A value set in the box reaches the click as it stands; one the user
    // leaves is reformatted first.
    void parameterPaths()
    {
        Bench b;
        b.sim.setSilent(true);
        // A value above range is clamped in the box by the click (30 becomes 25.5 and is sent as
        // FF); one in range keeps its text and goes out as rounded tenths, so 2.05 is sent as 14.
        b.set("threshold", "30");
        b.click(6);
        QCOMPARE(b.text("threshold"), QStringLiteral("25.5"));
        b.set("threshold", "2.05");
        b.click(6);
        QCOMPARE(b.text("threshold"), QStringLiteral("2.05"));
        b.set("threshold", "2.15");
        b.click(6);
        // Leaving the box reformats 2.05 to 2.1, and the click then sends that text: 21 tenths,
        // hex 15.
        retype(b.edit("tdelay"), "2.05");
        leaveBox(b.edit("tdelay"));
        QCOMPARE(b.text("tdelay"), QStringLiteral("2.1"));
        b.click(8);
        // A pasted negative is sent as 00, and the click rewrites the box to 0.0.
        paste(b.edit("fdelay"), "-0.5");
        b.click(10);
        QCOMPARE(b.text("fdelay"), QStringLiteral("0.0"));
        QTRY_COMPARE(b.sim.commands(), (QStringList{"$0030FF", "$003014", "$003016", "$003215", "$003400"}));
    }

    void parameterKeys()
    {
        Bench b(false);
        // Enter clamps its own box only.
        retype(b.edit("fdelay"), "40");
        pressEnter(b.edit("fdelay"));
        QCOMPARE(b.text("fdelay"), QStringLiteral("25.5"));
        QCOMPARE(b.text("threshold"), QStringLiteral("3.0"));
        QCOMPARE(b.text("tdelay"), QStringLiteral("3.5"));
        // Only digits and "." pass; Enter is not kept.
        retype(b.edit("threshold"), "1a-,2.5e");
        QCOMPARE(b.text("threshold"), QStringLiteral("12.5"));
        pressEnter(b.edit("threshold"));
        QCOMPARE(b.text("threshold"), QStringLiteral("12.5"));
        // An emptied box becomes 0.0 once focus leaves it.
        paste(b.edit("tdelay"), "");
        giveFocus(b.edit("tdelay"));
        leaveBox(b.edit("tdelay"));
        QCOMPARE(b.text("tdelay"), QStringLiteral("0.0"));
    }

    // The board keeps what is set and reads it back; zero and trip replies
    // colour their boxes.
    void boardReplies()
    {
        Bench b;
        // Write 1.5, change the box to 9, then read: the board's 1.5 replaces the box text.
        b.set("threshold", "1.5");
        b.click(6);
        b.set("threshold", "9");
        b.click(7);
        QTRY_COMPARE(b.text("threshold"), QStringLiteral("1.5"));
        b.set("tdelay", "12.3");
        b.click(8);
        b.click(9);
        b.click(11);
        QTRY_COMPARE(b.text("fdelay"), QStringLiteral("2.0"));
        QCOMPARE(b.text("tdelay"), QStringLiteral("12.3"));
        // The simulator stores parameters in tenths under the write code, so 12.3 is 123.
        QCOMPARE(b.sim.parameters["0032"], 123);

        b.click(4);
        QTRY_COMPARE(b.text("zeroval"), QStringLiteral("000001A4"));
        QCOMPARE(b.color("zeroval"), colors::green);
        b.click(5);
        QTRY_COMPARE(b.color("zeroval"), blue);
        QCOMPARE(b.color("tripped"), colors::green);
        // Merged, split and amid garbage.
        b.feed("\x01\xfe!004003\r!0050\r");
        QCOMPARE(b.text("tripped"), QStringLiteral("3"));
        QCOMPARE(b.color("tripped"), colors::red);
        // With setSplit(3) and garbage from the simulator, the zero reply still arrives whole as
        // 0000BEEF.
        b.sim.setSplit(3);
        b.sim.setGarbage("zz\r\n");
        b.sim.zero = 0xBEEF;
        b.click(4);
        QTRY_COMPARE(b.text("zeroval"), QStringLiteral("0000BEEF"));
        // 0051 turns tripped green, the unknown 0099 and the empty frame change nothing, and
        // status 03 greys the zero box.
        b.feed("!0051\r!0099FF\r!\r!002003000001A4\r");
        QCOMPARE(b.color("tripped"), colors::green);
        QCOMPARE(b.text("zeroval"), QStringLiteral("000001A4"));
        QCOMPARE(b.color("zeroval"), colors::grey);
    }

    // The raw stream as fast as the line carries it: the last reading shown
    // is the last one sent, so none was lost on the way.
    void streams()
    {
        Bench b;
        b.sim.burst = 64;
        QElapsedTimer t;
        t.start();
        b.click(0);
        QTRY_VERIFY(b.sim.streamed >= 4000);
        b.click(1);
        QTRY_VERIFY(!b.sim.streaming());
        b.settle();
        const double seconds = t.elapsed() / 1000.0;
        // The last reading is taken to carry streamed - 1 as eight upper-case hex digits: 4100
        // readings end on 00001003.
        QCOMPARE(b.text("rawadc"), QString::number(b.sim.streamed - 1, 16).toUpper().rightJustified(8, u'0'));
        qInfo("raw stream: %ld readings in %.2f s, %.0f/s", b.sim.streamed, seconds, b.sim.streamed / seconds);
        // Raw readings never touch the diff box.
        QCOMPARE(b.text("diffadc"), QStringLiteral("---"));

        // The count is reset and the diff stream runs one reading per burst; the diff box must
        // then end on its last reading in the same way.
        b.sim.streamed = 0;
        b.sim.burst = 1;
        b.click(2);
        QTRY_VERIFY(b.sim.streamed >= 20);
        b.click(3);
        QTRY_VERIFY(!b.sim.streaming());
        b.settle();
        QCOMPARE(b.text("diffadc"), QString::number(b.sim.streamed - 1, 16).toUpper().rightJustified(8, u'0'));
    }

    void noPort()
    {
        Bench b(false);
        ModalAnswer alert("Command1_0");
        b.click(6);
        QVERIFY(alert.answered());
        QCOMPARE(alert.title(), QStringLiteral("Serial port error"));
        QCOMPARE(alert.text(), QStringLiteral("Please select an active serial port before attepmting to comunicate "
                                              "with your peripheral device!"));
        // Nothing went to the line: once a port is chosen, the first
        // command reaches the board alone.
        b.choose(b.pty.path());
        // Only $0035 arrives after the port is chosen, so the failed click left nothing queued.
        b.click(11);
        QTRY_COMPARE(b.sim.received(), QByteArray("$0035\r\n"));
    }

    // The board vanishes mid-stream: one alert, the no-port state, and a
    // window that opens another port and works.
    void vanishMidStream()
    {
        Bench b;
        b.click(0);
        QTRY_VERIFY(b.sim.streamed >= 100);
        b.vanish();

        PtyPair pty2;
        LoadCellBoard sim2(pty2);
        // The window moves to a new pseudo-terminal, and its first command reaches only the second
        // simulator, whose reply fills the flash delay default.
        b.reopen(pty2.path());
        QCOMPARE(b.w.serial.portopen, -1);
        b.click(11);
        QTRY_COMPARE(b.text("fdelay"), QStringLiteral("2.0"));
        QCOMPARE(sim2.commands(), QStringList{"$0035"});
    }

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
        // The close or quit fires while click(0) is still inside its handler.
        QTimer::singleShot(20, [&] { closeOrQuit(b.w, quit); });
        b.click(0);
        // Gone by the time the handler returned, not some time later.
        const bool closedAtOnce = !b.w.isLoaded();
        QVERIFY(closedAndRecovered(b.w, quit));
        QVERIFY(closedAtOnce);
        // $0010 still went out once.
        QTRY_COMPARE(b.sim.commands(), QStringList{"$0010"});
        // The stream the command started goes to the line while the window
        // is away.
        QTRY_VERIFY(b.sim.sentBytes() > 0);
        // Shown again, the window has not taken the readings sent while it was away, so rawadc
        // still shows "---".
        b.w.show();
        QCOMPARE(b.text("rawadc"), QStringLiteral("---"));
    }
};

VOLTARIS_TEST(LoadCellSingleTest);
#include "test_loadcellsingle.moc"
