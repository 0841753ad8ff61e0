// The four-channel load-cell controller: its codec, and the window against
// a simulated 8842 board through a pseudo-terminal.

#include "loadcellmultiboard.h"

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
#include "sensors/ctrl_8842_loadcellmulti.h"
#include "sensors/loadcellmulti.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace loadcellmulti;

namespace {

// Drives the four-channel window against the simulated board; the helpers find widgets on the
// window's form by object name, and findChild gives null for a name the form lacks.
struct Bench : ControllerBench<Ctrl_8842_loadcellmulti, LoadCellMultiBoard> {
    using ControllerBench::ControllerBench;
    QCheckBox* check(const QString& name) const { return w.form()->findChild<QCheckBox*>(name); }
    // sensordata first .. first + 3
    QStringList column(int first) const
    {
        // Reads the four boxes from first on: 0 is the pounds column, 4 the counts column and 16
        // the scaler column, the same numbers decodeReply gives for 0020, 0021 and 003F.
        QStringList out;
        for (int k = first; k < first + 4; ++k)
            out << edit(arrayName("sensordata", k))->text();
        return out;
    }
    // Button i sends command(i), so 0 starts the stream, 1 stops it and 7 asks for the scalers.
    void click(int i) const
    {
        QTest::mouseClick(w.form()->findChild<QPushButton*>(arrayName("Command1", i)), Qt::LeftButton);
    }
    QByteArray log() const
    {
        QFile f(tf.workFile("loadcell.csv"));
        // A file that cannot be opened yields an empty array, so a log never created and an empty
        // one compare alike.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// What a column shows after a reading of the other kind or a report-mode reply has cleared it.
const QStringList dashes{"---", "---", "---", "---"};

} // namespace

class LoadCellMultiTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Indices 0 and 1 give $0011 and $0010, not in code order, and any index outside 0..7 gives an
    // empty string.
    void commands()
    {
        const QStringList sent{"$0011", "$0010", "$0012", "$0013", "$0040", "$0041", "$0050", "$003f"};
        for (int i = 0; i < 8; ++i)
            QCOMPARE(command(i), sent[i] + "\r\n");
        QCOMPARE(command(8), QString());
        QCOMPARE(command(-1), QString());
    }

    // column is the first box filled (-1 none), values its texts, dashes the column reset to "---"
    // (-1 none), reading whether the frame is a reading, log the line it would add.
    void replies_data()
    {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<int>("dashes");
        QTest::addColumn<bool>("reading");
        QTest::addColumn<QString>("log");
        QTest::newRow("pounds") << "0020,1.25,0,-0.125,12.5" << 0
                                << QStringList{"1.250", "0.000", "-0.125", "12.500"} << 4 << true
                                << "Pounds,1.250,0.000,-0.125,12.500";
        QTest::newRow("pounds, one field") << "0020,1.5" << 0 << QStringList{"1.500", "0.000", "0.000", "0.000"} << 4
                                           << true << "Pounds,1.500,0.000,0.000,0.000";
        // Each field is read on its own: "abc" and an empty field give 0.000, "7kg" its leading
        // 7.000, "1e400x" gives "---", and a bad field leaves its neighbours alone.
        QTest::newRow("pounds, garbled") << "0020,abc,1e400x,,7kg" << 0
                                         << QStringList{"0.000", "---", "0.000", "7.000"} << 4 << true
                                         << "Pounds,0.000,---,0.000,7.000";
        QTest::newRow("counts") << "0021,100,200,300,400" << 4 << QStringList{"100", "200", "300", "400"} << 0 << true
                                << "Counts,100,200,300,400";
        // Counts keep their text unformatted; missing fields stay empty in the boxes and between
        // the log's commas.
        QTest::newRow("counts, short") << "0021,7" << 4 << QStringList{"7", "", "", ""} << 0 << true
                                       << "Counts,7,,,";
        // The board's 003F answers the $003f command, so the reply code is matched whatever its
        // letter case.
        QTest::newRow("scalers") << "003F,10,20,30,40" << 16 << QStringList{"10", "20", "30", "40"} << -1 << false
                                 << "";
        // Report-mode replies fill nothing but clear the other mode's column: 0012 the counts,
        // 0013 the pounds.
        QTest::newRow("report pounds") << "0012" << -1 << QStringList{} << 4 << false << "";
        QTest::newRow("report counts") << "0013" << -1 << QStringList{} << 0 << false << "";
        QTest::newRow("ack") << "0050" << -1 << QStringList{} << -1 << false << "";
        QTest::newRow("unknown") << "0099,1,2,3,4" << -1 << QStringList{} << -1 << false << "";
        QTest::newRow("binary") << QString::fromLatin1("\x01\xff,\x7f") << -1 << QStringList{} << -1 << false << "";
    }
    void replies()
    {
        QFETCH(QString, frame);
        QFETCH(int, column);
        QFETCH(QStringList, values);
        QFETCH(int, dashes);
        QFETCH(bool, reading);
        QFETCH(QString, log);
        const Reply r = decodeReply(frame);
        QCOMPARE(r.column, column);
        QCOMPARE(r.values, values);
        QCOMPARE(r.dashes, dashes);
        QCOMPARE(r.reading, reading);
        QCOMPARE(r.logLine, log);
    }

    // Each button's bytes, and the board's answers in the table.
    void buttons()
    {
        Bench b;
        for (int i = 2; i < 8; ++i)
            b.click(i);
        // QTRY waits until the simulator has read all six; received() then shows each command went
        // out alone, with its CR LF, in click order.
        QTRY_COMPARE(b.sim.commands(), (QStringList{"$0012", "$0013", "$0040", "$0041", "$0050", "$003f"}));
        QCOMPARE(b.sim.received(), QByteArray("$0012\r\n$0013\r\n$0040\r\n$0041\r\n$0050\r\n$003f\r\n"));
        // Only the $003f answer fills boxes; the 0012 and 0013 answers leave both reading columns
        // at dashes, and none of these replies counts as activity.
        QTRY_COMPARE(b.column(16), (QStringList{"10", "20", "30", "40"}));
        QCOMPARE(b.column(0), dashes);
        QCOMPARE(b.column(4), dashes);
        QCOMPARE(b.w.activitycount, 0);
    }

    // Readings fill their column, clear the other and go to the log when
    // it is ticked.
    void readingsAndLog()
    {
        Bench b;
        // With logtofile unticked the reading is shown but nothing is written.
        b.feed("!0020,1.25,0,-0.125,12.5\r");
        QCOMPARE(b.column(0), (QStringList{"1.250", "0.000", "-0.125", "12.500"}));
        QCOMPARE(b.column(4), dashes);
        QVERIFY(b.log().isEmpty());
        b.check("logtofile")->setChecked(true);
        b.feed("!0020,1.25,0,-0.125,12.5\r!0021,100,200,300,400\r");
        QCOMPARE(b.column(4), (QStringList{"100", "200", "300", "400"}));
        QCOMPARE(b.column(0), dashes);
        // After setSplit(4) on the simulator, the junk and the malformed !002x frame change no box
        // and add no log line.
        b.sim.setSplit(4);
        b.feed("junk\r!002x\r!0020,1.5\r");
        QCOMPARE(b.column(0), (QStringList{"1.500", "0.000", "0.000", "0.000"}));
        // Three CR LF lines: the reading from before the tick is absent, and the ones after it
        // keep their order.
        QCOMPARE(b.log(), QByteArray("Pounds,1.250,0.000,-0.125,12.500\r\nCounts,100,200,300,400\r\n"
                                     "Pounds,1.500,0.000,0.000,0.000\r\n"));
    }

    void activity()
    {
        Bench b;
        QSignalSpy flips(b.check("reportactivity"), &QCheckBox::toggled);
        QByteArray ten;
        for (int k = 0; k < 10; ++k)
            ten += k % 2 ? "!0021,1,2,3,4\r" : "!0020,1,2,3,4\r";
        // Only the four pounds readings add to activitycount; the 0012, 0013, 003F and 0040
        // replies leave it at 4.
        b.feed("!0020,1\r!0020,1\r!0020,1\r!0020,1\r!0012\r!0013\r!003F,1,2,3,4\r!0040\r");
        QCOMPARE(flips.count(), 0);
        QCOMPARE(b.w.activitycount, 4);
        // The fifth reading of either kind flips reportactivity and restarts the count; the ten
        // that follow flip it twice more, ending on 0 and ticked after three flips.
        b.feed("!0021,1\r");
        QCOMPARE(flips.count(), 1);
        QVERIFY(b.check("reportactivity")->isChecked());
        b.feed(ten);
        QCOMPARE(flips.count(), 3);
        QVERIFY(b.check("reportactivity")->isChecked());
        QCOMPARE(b.w.activitycount, 0);
    }

    // The editable columns take up to five digits; Enter is not kept.
    void typing()
    {
        // false leaves no port chosen, the state noPort depends on; the typing checks need no
        // board.
        Bench b(false);
        QLineEdit* dac = b.edit("sensordata_8");
        // Only digits pass and the box stops at five characters: "12a.3-456789" keeps 12345.
        retype(dac, "12a.3-456789");
        QCOMPARE(dac->text(), QStringLiteral("12345"));
        pressEnter(dac);
        QCOMPARE(dac->text(), QStringLiteral("12345"));
        // Boxes 0 and 16 show board data and are read-only, while 15 takes input, as 8 does.
        QVERIFY(b.edit("sensordata_0")->isReadOnly());
        QVERIFY(b.edit("sensordata_16")->isReadOnly());
        QVERIFY(!b.edit("sensordata_15")->isReadOnly());
    }

    // A log that cannot be written: one alert, the port stays open and the
    // readings go on; writable again, lines follow.
    void logThatCannotBeWritten()
    {
        Bench b;
        const QString bad = b.tf.workFile("missing/loadcell.csv");
        b.edit("datafilename")->setText(bad);
        b.check("logtofile")->setChecked(true);
        AlertSink alerts;
        // Three readings against a path in an absent folder raise the alert once, not once per
        // reading.
        b.feed("!0020,1\r!0020,2\r!0020,3\r");
        QTRY_COMPARE(alerts.titles, QStringList{"Log file error"});
        QVERIFY(alerts.texts.first().contains(bad));
        QCOMPARE(b.column(0).first(), QStringLiteral("3.000"));
        // The write failure leaves the port open: -1 is what portopen holds for an open port, as
        // vanishMidStream also expects.
        QCOMPARE(b.w.serial.portopen, -1);
        // The file name is taken from the box at each write, so correcting it lets the next
        // reading in without re-ticking.
        b.edit("datafilename")->setText(b.tf.workFile("loadcell.csv"));
        b.feed("!0020,4\r");
        QCOMPARE(b.log(), QByteArray("Pounds,4.000,0.000,0.000,0.000\r\n"));
        QCOMPARE(alerts.titles.size(), 1);
    }

    // The stream as fast as the line carries it, logged: one line for every
    // reading sent.
    void streamLogged_data()
    {
        QTest::addColumn<bool>("counts");
        QTest::newRow("pounds") << false;
        QTest::newRow("counts") << true;
    }
    void streamLogged()
    {
        QFETCH(bool, counts);
        Bench b;
        b.check("logtofile")->setChecked(true);
        // Button 2 or 3 puts the board in pounds or counts mode before streaming; QTRY waits until
        // the simulator has switched.
        b.click(counts ? 3 : 2);
        QTRY_COMPARE(b.sim.counts, counts);
        b.sim.burst = 32;
        QElapsedTimer t;
        t.start();
        b.click(0);
        QTRY_VERIFY(b.sim.streamed >= 2000);
        b.click(1);
        QTRY_VERIFY(!b.sim.streaming());
        // Lets the window take in what was still on the line, so each streamed reading can have
        // its log line.
        b.settle();
        QCOMPARE(b.log().count("\r\n"), qsizetype(b.sim.streamed));
        const double seconds = t.elapsed() / 1000.0;
        qInfo("four-channel stream, logged: %ld readings in %.2f s, %.0f/s", b.sim.streamed, seconds,
              b.sim.streamed / seconds);
        const QByteArray log = b.log();
        // The first line must be the simulator's first reading in the chosen mode, so a line lost
        // or merged at the start shows up here.
        QVERIFY(log.startsWith(counts ? "Counts,0,200,-3,0\r\n" : "Pounds,0.500,0.000,-0.125,12.500\r\n"));
    }

    void noPort()
    {
        Bench b(false);
        // Answers the error box that click(7) raises, so the click can return; the box's title is
        // checked afterwards.
        ModalAnswer alert("Command1_0");
        b.click(7);
        QVERIFY(alert.answered());
        QCOMPARE(alert.title(), QStringLiteral("Serial port error"));
        // Nothing went to the line: once a port is chosen, the first
        // command reaches the board alone.
        b.choose(b.pty.path());
        b.click(7);
        QTRY_COMPARE(b.sim.received(), QByteArray("$003f\r\n"));
    }

    void vanishMidStream()
    {
        Bench b;
        b.click(0);
        QTRY_VERIFY(b.sim.streamed >= 100);
        // The board disappears mid-stream; reopen moves the window to a fresh pseudo-terminal,
        // where a second simulator must answer the scaler request.
        b.vanish();
        PtyPair pty2;
        LoadCellMultiBoard sim2(pty2);
        b.reopen(pty2.path());
        QCOMPARE(b.w.serial.portopen, -1);
        b.click(7);
        QTRY_COMPARE(b.column(16), (QStringList{"10", "20", "30", "40"}));
    }

    void quitDuringPacing()
    {
        Bench b;
        // Fires while click(7) is still inside its handler, so the close happens mid-command.
        QTimer::singleShot(20, [&] { closeOrQuit(b.w, true); });
        b.click(7);
        // Gone by the time the handler returned, not some time later.
        const bool closedAtOnce = !b.w.isLoaded();
        QVERIFY(closedAndRecovered(b.w, true));
        QVERIFY(closedAtOnce);
        // The command still reached the board, exactly once.
        QTRY_COMPARE(b.sim.commands(), QStringList{"$003f"});
    }
};

VOLTARIS_TEST(LoadCellMultiTest);
#include "test_loadcellmulti.moc"
