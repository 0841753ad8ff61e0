// The servo retrofit controller: its codec, and the window against a
// simulated board through a pseudo-terminal.

#include "servoboard.h"

#include "support/alertsink.h"
#include "support/closewhen.h"
#include "support/controllerbench.h"
#include "support/loopwaits.h"
#include "support/modal.h"
#include "support/oddfiles.h"
#include "support/ptypair.h"
#include "support/tempfolders.h"
#include "support/testmain.h"
#include "support/typing.h"

#include "common/alert.h"
#include "common/formbuilder.h"
#include "common/paths.h"
#include "common/rs232_comportscanner.h"
#include "displays/ctrl_8879_servoc.h"
#include "displays/servoretrofit.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <cstdlib>

using namespace servoretrofit;

namespace {

// Nine tuning box values in form order: what the boxes hold at load and what a read from the
// simulated board returns.
const QStringList defaults{"16", "40", "1000", "1000", "250", "200", "511", "1", "100"};
// The defaults as a tuning write: "$0030", then boxes 0, 1, 7 and 8 as two hex digits and boxes 2
// to 6 as four, e.g. 1000 as 03E8 and 511 as 01FF; the "limits" row checks the same widths.
const QString defaultFrame = QStringLiteral("$0030102803E803E800FA00C801FF0164");

// Runs the servo window against a ServoBoard simulator through ControllerBench; these helpers read
// and set rows of boxes and press buttons by index.
struct Bench : ControllerBench<Ctrl_8879_servoc, ServoBoard> {
    using ControllerBench::ControllerBench;
    // Reads name_0 up to name_{n-1} in order, e.g. row("calvalue", 9) for the nine tuning boxes.
    QStringList row(const QString& name, int n) const
    {
        QStringList out;
        for (int k = 0; k < n; ++k)
            out << text(arrayName(name, k));
        return out;
    }
    void setRow(const QString& name, const QStringList& values) const
    {
        for (int k = 0; k < values.size(); ++k)
            paste(edit(arrayName(name, k)), values[k]);
    }
    QScrollBar* bar() const { return w.form()->findChild<QScrollBar*>("speedset"); }
    QCheckBox* enablewrite() const { return w.form()->findChild<QCheckBox*>("enablewrite"); }
    void click(int i) const
    {
        // Buttons form the Command1 array; here 0 asks status ($0060), 1 and 2 start and stop
        // reports, 4 hands over, 5 and 6 write and read tuning, 8 stops, 9 and 10 write and read
        // the file.
        QTest::mouseClick(w.form()->findChild<QPushButton*>(arrayName("Command1", i)), Qt::LeftButton);
    }
    // What the board got after a pause long enough for the line to carry
    // anything written: only to show that nothing (more) was sent.
    QStringList commandsAfter(int ms = 60) const
    {
        // qWait processes events, so replies and timers run during the pause.
        QTest::qWait(ms);
        return sim.commands();
    }
};

} // namespace

class ServoTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tuningFrame_data()
    {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("bad");
        QTest::newRow("defaults") << defaults << defaultFrame + "\r\n" << -1;
        // Every box at a width limit: 255 and 65535 fill their fields, and " 7 " is trimmed to 07.
        QTest::newRow("limits") << QStringList{"255", "0", "65535", "0", "1", "2", "3", "255", " 7 "}
                                << "$0030FF00FFFF0000000100020003FF07\r\n" << -1;
        // 300 needs more than one byte, so box 0 is refused and the text stays empty.
        QTest::newRow("300 in one byte") << QStringList{"300", "40", "1000", "1000", "250", "200", "511", "1", "100"}
                                         << "" << 0;
        QTest::newRow("65536 in two") << QStringList{"16", "40", "65536", "1000", "250", "200", "511", "1", "100"}
                                      << "" << 2;
        // Fractions, negatives, trailing letters, empty boxes and out-of-range values are each
        // refused by index, not rounded or clipped.
        QTest::newRow("fraction") << QStringList{"16", "40", "1000", "1000", "250.5", "200", "511", "1", "100"} << ""
                                  << 4;
        QTest::newRow("negative") << QStringList{"16", "40", "1000", "1000", "250", "-1", "511", "1", "100"} << ""
                                  << 5;
        QTest::newRow("letters after") << QStringList{"16", "40", "1000", "1000", "250", "200", "511x", "1", "100"}
                                       << "" << 6;
        QTest::newRow("empty") << QStringList{"16", "40", "1000", "1000", "250", "200", "511", "", "100"} << "" << 7;
        QTest::newRow("huge") << QStringList{"16", "40", "1000", "1000", "250", "200", "511", "1", "1E999"} << ""
                              << 8;
    }
    void tuningFrame()
    {
        QFETCH(QStringList, boxes);
        QFETCH(QString, text);
        QFETCH(int, bad);
        const Command c = tuningWrite(boxes);
        QCOMPARE(c.text, text);
        QCOMPARE(c.badField, bad);
    }

    void replies()
    {
        // Replies give one hex byte per field, two-byte boxes high then low: 03,E8 reads 1000, so
        // this is the defaults frame coming back.
        QCOMPARE(*tuningReply("0031,10,28,03,E8,03,E8,00,FA,00,C8,01,FF,01,64"), defaults);
        // Bytes need no padding: 1,0 reads 256 and 0,1 reads 1.
        QCOMPARE(*tuningReply("0031,ff,0,ff,ff,1,0,0,1,0,0,0,0,2,3"),
                 (QStringList{"255", "0", "65535", "256", "1", "0", "0", "2", "3"}));
        // Thirteen bytes instead of fourteen give no result.
        QVERIFY(!tuningReply("0031,10,28,03,E8,03,E8,00,FA,00,C8,01,FF,01"));
        // Four ADC counts shown in thousandths, then bit fields for the five direction boxes and
        // the eight inhibit boxes, lowest bit first: 13 reads 1,0,1,1,0 and 5 reads
        // 1,0,1,0,0,0,0,0.
        const auto s = statusReply("0060,1200,0,350,0,13,5");
        QVERIFY(s);
        QCOMPARE(QStringList(s->adc.begin(), s->adc.end()), (QStringList{"1.200", "0.000", "0.350", "0.000"}));
        QCOMPARE(QStringList(s->xdir.begin(), s->xdir.end()), (QStringList{"1", "0", "1", "1", "0"}));
        QCOMPARE(QStringList(s->xdirtxt.begin(), s->xdirtxt.end()),
                 (QStringList{"CW", "CCW", "Accel", "Run", "Int Control"}));
        QCOMPARE(QStringList(s->inhibit.begin(), s->inhibit.end()),
                 (QStringList{"1", "0", "1", "0", "0", "0", "0", "0"}));
        // A non-number reads 0, a negative keeps its sign, an oversize count is shown whole; 31
        // sets all five bits, giving "CW" in the first two boxes and "GUI Override" in the last.
        const auto g = statusReply("0060,x,-5,99999999999,0,31,255");
        QCOMPARE(QStringList(g->adc.begin(), g->adc.end()),
                 (QStringList{"0.000", "-0.005", "99999999.999", "0.000"}));
        QCOMPARE(QStringList(g->xdirtxt.begin(), g->xdirtxt.end()),
                 (QStringList{"CW", "CW", "Accel", "Run", "GUI Override"}));
        // Six fields instead of seven give no result.
        QVERIFY(!statusReply("0060,1200,0,350,0,13"));
        // Known codes map to status lines; "0030" alone or with any suffix but "A" is a failure,
        // and unknown or unreadable frames give empty text.
        const QList<QPair<QString, QString>> messages{
            {"0012", "GUI halt enabled"},      {"0013", "GUI halt cancelled"},
            {"0015", "Control=GUI"},           {"0016", "Control=Internal"},
            {"0020", "Auto report On/Off"},    {"0030,A", "Trim variables updated"},
            {"0030,b", "Trim variable update failed"}, {"0030", "Trim variable update failed"},
            {"0099", ""},                      {"\x01\xff", ""}};
        for (const auto& [frame, message] : messages)
            QCOMPARE(replyMessage(frame), message);
    }

    void speedAndFileLine()
    {
        // Bar values are tenths, so 25 shows 2.5; the command is "$0015", 01 for zero or forward,
        // 00 for reverse, then |value| × 100 in four hex digits, e.g. 2500 = 09C4.
        const QList<std::tuple<int, QString, QString>> speeds{{25, "2.5", "$00150109C4\r\n"},
                                                              {-37, "-3.7", "$0015000E74\r\n"},
                                                              {0, "0.0", "$0015010000\r\n"},
                                                              {100, "10.0", "$0015012710\r\n"},
                                                              {-100, "-10.0", "$0015002710\r\n"}};
        for (const auto& [value, shown, command] : speeds) {
            QCOMPARE(speedText(value), shown);
            QCOMPARE(speedCommand(shown), command);
        }
        // Fields are joined by commas and each non-negative number gets a leading space, so " 16,
        // 40" here and "-3, 2.5" below.
        const QString line = QStringLiteral(" 16, 40, 1000, 1000, 250, 200, 511, 1, 100");
        QCOMPARE(trimFileLine(defaults).text, line);
        // Numbers are rewritten, so "2.50" goes out as 2.5.
        QCOMPARE(trimFileLine({"-3", "2.50", "0", "0", "0", "0", "0", "0", "0"}).text,
                 QStringLiteral("-3, 2.5, 0, 0, 0, 0, 0, 0, 0"));
        // "4o" is not a number, so box 1 is named as bad.
        QCOMPARE(trimFileLine({"16", "4o", "0", "0", "0", "0", "0", "0", "0"}).badField, 1);
        QCOMPARE(*trimFromLine(line), defaults);
        // Only the first nine fields are taken; the tenth is ignored.
        QCOMPARE(*trimFromLine("1,2,3,4,5,6,7,8,9,10"), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
        // Fewer than nine fields, a non-number, or unreadable bytes give no result.
        for (const QString& bad : QStringList{"", "1,2,3,4,5,6,7,8", "1,2,3,x,5,6,7,8,9", QString::fromLatin1("\x01\x02\xff,,")})
            QVERIFY2(!trimFromLine(bad), qPrintable(bad));
    }

    // "Write Tuning" goes out only when ticked, refuses values that do not
    // fit, and reports the board's answer; "Read Tuning" fills the boxes.
    void tuningOverTheLine()
    {
        Bench b;
        // Write with the box unticked sends nothing.
        b.click(5);
        QVERIFY(b.commandsAfter().isEmpty());
        b.enablewrite()->setChecked(true);
        b.click(5);
        // The board's reply becomes the status line; received() holds the exact bytes on the line.
        QTRY_COMPARE(b.text("statusbox"), QStringLiteral("Trim variables updated"));
        QCOMPARE(b.sim.received(), (defaultFrame + "\r\n").toLatin1());
        b.sim.writeFails = true;
        b.click(5);
        QTRY_COMPARE(b.text("statusbox"), QStringLiteral("Trim variable update failed"));

        b.sim.clearRecord();
        // 300 does not fit the one-byte box 1; the alert names its label and nothing goes out.
        paste(b.edit("calvalue_1"), "300");
        ModalAnswer alert("Command1_0");
        b.click(5);
        QVERIFY(alert.answered());
        QCOMPARE(alert.title(), QStringLiteral("Tuning value error"));
        QVERIFY(alert.text().contains("\"Tach analog scaler\""));
        QVERIFY(b.commandsAfter().isEmpty());

        b.setRow("calvalue", {"1", "2", "3", "4", "5", "6", "7", "8", "9"});
        // Even with the simulator's split and garbage settings on, the read fills all nine boxes
        // with the board's values.
        b.sim.setSplit(4);
        b.sim.setGarbage("\x02zz\r");
        b.click(6);
        QTRY_COMPARE(b.row("calvalue", 9), defaults);
        // A short tuning reply changes nothing.
        b.setRow("calvalue", {"1", "2", "3", "4", "5", "6", "7", "8", "9"});
        // Four bytes after the code, far short of fourteen, so the boxes keep 1 to 9.
        b.feed("!0031,10,28,03,E8\r");
        QCOMPARE(b.row("calvalue", 9), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    }

    void status()
    {
        Bench b;
        b.sim.setSplit(3);
        b.click(0);
        // Waiting on the last inhibit row until the status is shown; the other rows are then
        // compared directly.
        QTRY_COMPARE(b.row("inhibit", 8), (QStringList{"1", "0", "1", "0", "0", "0", "0", "0"}));
        QCOMPARE(b.row("adc", 4), (QStringList{"1.200", "0.000", "0.350", "0.000"}));
        QCOMPARE(b.row("xdir", 5), (QStringList{"1", "0", "1", "1", "0"}));
        QCOMPARE(b.row("xdirtxt", 5), (QStringList{"CW", "CCW", "Accel", "Run", "Int Control"}));
        QCOMPARE(b.sim.commands(), QStringList{"$0060"});
        // Two replies in one read are both handled; a short status is not
        // shown as zeros.
        b.sim.send("!0060,1,2,3\r!0012\r!0060,5000,4000,3000,2000,16,128\r");
        QTRY_COMPARE(b.row("adc", 4), (QStringList{"5.000", "4.000", "3.000", "2.000"}));
        QCOMPARE(b.text("statusbox"), QStringLiteral("GUI halt enabled"));
        QCOMPARE(b.text("xdirtxt_4"), QStringLiteral("GUI Override"));
        QCOMPARE(b.text("inhibit_7"), QStringLiteral("1"));
        const int beeps = beepCount();
        // A board reset is reported in the status line with exactly one beep.
        b.sim.reset();
        QTRY_COMPARE(b.text("statusbox"), QStringLiteral("Controller reset"));
        QCOMPARE(beepCount(), beeps + 1);
    }

    // Every settled change refreshes the speed box and sends from it; a
    // drag only refreshes, and sends once when released.
    void speedBar()
    {
        Bench b;
        b.sim.setSilent(true);
        QScrollBar* bar = b.bar();
        // Each setValue is a settled change: the box updates at once and a speed command follows.
        bar->setValue(25);
        QCOMPARE(b.text("speed"), QStringLiteral("2.5"));
        bar->setValue(-37);
        QCOMPARE(b.text("speed"), QStringLiteral("-3.7"));
        // One single step adds 1: −37 becomes −36, shown "-3.6" and sent as 3600 = 0E10.
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(b.text("speed"), QStringLiteral("-3.6"));
        QTRY_COMPARE(b.sim.commands(), (QStringList{"$00150109C4", "$0015000E74", "$0015000E10"}));
        b.sim.clearRecord();
        // A drag with the mouse: the box follows the thumb, the board hears
        // of it once, when the button is let go.
        {
            // The drag keeps the slider down until release(); until then no command may go out.
            HandleDrag drag(bar);
            drag.moveBy(30);
            QVERIFY(bar->isSliderDown());
            const int first = bar->value();
            // Moving 30 must take the value past the −36 it started from.
            QVERIFY2(first > -36, qPrintable(QString::number(first)));
            QCOMPARE(b.text("speed"), speedText(first));
            // Step by step across whole speeds too, which keep their ".0".
            bool whole = false;
            for (int i = 0; i < 40; ++i) {
                drag.moveBy(1);
                QCOMPARE(b.text("speed"), speedText(bar->value()));
                // Crossing a nonzero multiple of 10 checks that a whole speed such as 1.0 keeps
                // its ".0".
                whole = whole || (bar->value() != 0 && bar->value() % 10 == 0);
            }
            QVERIFY(whole);
            QVERIFY(bar->value() > first);
            QVERIFY(b.commandsAfter().isEmpty());
            drag.release();
        }
        QVERIFY(!bar->isSliderDown());
        const int dropped = bar->value();
        // Rebuilt from the rule checked in speedAndFileLine: sign byte, then |value| × 100 as four
        // upper-case hex digits.
        const QString sent = QStringLiteral("$0015%1%2")
                                 .arg(dropped < 0 ? "00" : "01")
                                 .arg(std::abs(dropped) * 100, 4, 16, QLatin1Char('0'))
                                 .toUpper();
        QTRY_COMPARE(b.sim.commands(), QStringList{sent});
        // The pause shows the release sent exactly one command.
        QCOMPARE(b.commandsAfter(), QStringList{sent});

        // Stop sends speed 0 and the halt, and resets the bar silently.
        b.sim.clearRecord();
        b.click(8);
        QCOMPARE(bar->value(), 0);
        // The box reads "0" where speedText(0) gives "0.0".
        QCOMPARE(b.text("speed"), QStringLiteral("0"));
        QTRY_COMPARE(b.sim.commands(), (QStringList{"$0015010000", "$0012"}));
        QCOMPARE(b.commandsAfter(), (QStringList{"$0015010000", "$0012"}));
        // Both commands go out in this order, each ended by CRLF.
        QCOMPARE(b.sim.received(), QByteArray("$0015010000\r\n$0012\r\n"));
    }

    void handover()
    {
        Bench b;
        QElapsedTimer clock;
        QList<qint64> at;
        // Stamps each command's arrival at the simulator, timed from just before the click.
        connect(&b.sim, &BoardSimulator::commandReceived, &b.sim, [&](const QString&) { at << clock.elapsed(); });
        clock.start();
        b.click(4);
        // Control goes to internal first, then the halt is cancelled.
        QTRY_COMPARE(b.sim.commands(), (QStringList{"$0016", "$0013"}));
        // The board may read the first command late; the second cannot
        // leave before a second has passed since the click.
        QVERIFY2(at[1] >= 1000, qPrintable(QString::number(at[1])));
        QTRY_COMPARE(b.text("statusbox"), QStringLiteral("GUI halt cancelled"));
    }

    // Closed while waiting the second between the two commands: the second
    // is never sent and nothing is said.
    void closeDuringHandover()
    {
        Bench b;
        AlertSink alerts;
        // The close comes in the wait, once the board has the first command;
        // the wait ends with it, so the event loop does not wait again
        // before the click returns.
        LoopWaits afterClose;
        // The window is closed once the simulator holds the first command; the last callback
        // restarts the wait counter right after the close.
        CloseWhen close(b.w, [&] { return !b.sim.commands().isEmpty(); }, false, [&] { afterClose.restart(); });
        b.click(4);
        // Zero waits after the close means the click's own wait ended with it and no further loop
        // wait ran.
        QCOMPARE(afterClose.count(), 0);
        QVERIFY(close.done());
        QTRY_VERIFY(!b.w.isLoaded());
        // Longer than the one-second gap, so a second command would have arrived by now.
        QTest::qWait(1100);
        QCOMPARE(b.sim.commands(), QStringList{"$0016"});
        QVERIFY(alerts.titles.isEmpty());
    }

    void noPort()
    {
        // Built without a port, so the status press meets the serial port error instead of
        // sending.
        Bench b(false);
        ModalAnswer alert("Command1_0");
        b.click(0);
        QVERIFY(alert.answered());
        QCOMPARE(alert.title(), QStringLiteral("Serial port error"));
        QVERIFY(b.commandsAfter().isEmpty());
    }

    // The report stream: every report shows, and the boxes end on the last.
    void autoReport()
    {
        Bench b;
        QStringList shown;
        // Records every text the first ADC box takes, one entry per change.
        connect(b.edit("adc_0"), &QLineEdit::textChanged, b.edit("adc_0"), [&](const QString& t) { shown << t; });
        b.click(1);
        QTRY_VERIFY(b.sim.reports >= 40);
        b.click(2);
        // The board's last report and its answer to the stop, once it has
        // stopped, all read: the start was answered the same way, so the
        // status alone says nothing yet.
        QTRY_COMPARE(b.sim.commands(), (QStringList{"$002001", "$002000"}));
        b.settle();
        QCOMPARE(b.text("statusbox"), QStringLiteral("Auto report On/Off"));
        const int reports = b.sim.reports;
        // Each report sets a new value and so one text change: the counts match only if no report
        // was dropped or merged.
        QCOMPARE(shown.size(), reports);
        for (int k = 0; k < reports; ++k)
            QCOMPARE(shown[k], QString::asprintf("%.3f", (1200 + k + 1) / 1000.0));
        QCOMPARE(b.text("adc_0"), QString::asprintf("%.3f", b.sim.adc[0] / 1000.0));
    }

    // The board vanishes mid-stream: one alert, the port closed, and the
    // window works on another port.
    void vanishMidStream()
    {
        Bench b;
        b.click(1);
        QTRY_VERIFY(b.sim.reports >= 5);
        // The line drops while reports are flowing.
        b.vanish();
        PtyPair pty2;
        ServoBoard sim2(pty2);
        // The window is pointed at a new pseudo-terminal with its own simulated board.
        b.reopen(pty2.path());
        QCOMPARE(b.w.serial.portopen, -1);
        // The next command reaches the new board and its reply shows.
        b.click(3);
        QTRY_COMPARE(b.text("statusbox"), QStringLiteral("GUI halt enabled"));
    }

    // "W", "R" and "D" through the tuning file.
    void tuningFile()
    {
        Bench b(false);
        const QString path = b.text("calfile");
        QCOMPARE(path, joinpath(worktemp(), "servotrim.txt"));
        // No alert may come up during the W, R and D presses below; checked before the watcher is
        // dropped.
        auto none = std::make_unique<ModalAnswer>("Command1_0", 300);
        b.click(9);
        // W writes the boxes as one line in trimFileLine's format, ended by CRLF.
        QCOMPARE(readFile(path), QByteArray(" 16, 40, 1000, 1000, 250, 200, 511, 1, 100\r\n"));
        b.setRow("calvalue", {"1", "2", "3", "4", "5", "6", "7", "8", "9"});
        // R reads the first line back into the boxes.
        b.click(10);
        QCOMPARE(b.row("calvalue", 9), defaults);
        b.setRow("calvalue", {"1", "2", "3", "4", "5", "6", "7", "8", "9"});
        // Button 7 also brings the boxes back to the defaults.
        b.click(7);
        QCOMPARE(b.row("calvalue", 9), defaults);
        QVERIFY(!none->answered());
        none.reset();

        // A box that is not a number: refused by name, the file kept.
        paste(b.edit("calvalue_3"), "fast");
        ModalAnswer alert("Command1_0");
        b.click(9);
        QVERIFY(alert.answered());
        QVERIFY(alert.text().contains("\"Tach gain\""));
        QCOMPARE(readFile(path), QByteArray(" 16, 40, 1000, 1000, 250, 200, 511, 1, 100\r\n"));
    }

    // "R" on a file it cannot use beeps and changes nothing; a usable first
    // line is taken from any file.
    void readingOddTuningFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("used");
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("short") << QByteArray("1,2,3\r\n") << false;
        // The length is given because the bytes start with NUL, which would otherwise end the
        // array at once.
        QTest::newRow("binary") << QByteArray("\x00\xff\x01,\x80\x02\r\n", 8) << false;
        QTest::newRow("lf only, more lines") << QByteArray("5,6,7,8,9,10,11,12,13\nx\n") << true;
        // A valid first line followed by 4 << 20 bytes (4 MiB) of one unbroken line.
        QTest::newRow("huge") << QByteArray("5,6,7,8,9,10,11,12,13\r\n") + QByteArray(4 << 20, 'x') << true;
    }
    void readingOddTuningFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, used);
        Bench b(false);
        const QString path = writeFile(b.text("calfile"), bytes);
        const int beeps = beepCount();
        b.click(10);
        const QStringList fromFile{"5", "6", "7", "8", "9", "10", "11", "12", "13"};
        QCOMPARE(b.row("calvalue", 9), used ? fromFile : defaults);
        // An unusable file gives one beep and keeps the defaults; a usable one gives none.
        QCOMPARE(beepCount(), beeps + (used ? 0 : 1));
        QFile::remove(path);
        // With the file removed the same read beeps once more.
        b.click(10);
        QCOMPARE(beepCount(), beeps + (used ? 1 : 2));
    }

    void oddTuningFilePaths_data() { addOddFileRows(); }
    void oddTuningFilePaths()
    {
        QFETCH(OddFile, odd);
        Bench b(false);
        const QString target = joinpath(worktemp(), "odd.txt");
        makeOddFile(target, odd);
        paste(b.edit("calfile"), target);
        const int beeps = beepCount();
        b.click(10);
        // Reading from the odd path beeps once and keeps the defaults.
        QCOMPARE(beepCount(), beeps + 1);
        QCOMPARE(b.row("calvalue", 9), defaults);
        AlertSink alerts;
        b.click(9);
        // Writing there raises exactly one alert, and the odd file is left as it was.
        QTRY_COMPARE(alerts.titles.size(), 1);
        QVERIFY(isOddFile(target, odd));
    }
};

VOLTARIS_TEST(ServoTest);
#include "test_servoc.moc"
