// The session ends the program by a signal (SIGTERM at a logout or from
// kill, SIGHUP when its terminal closes, SIGINT on Ctrl+C): the quit runs
// as closing the main window does, so every window unloads and saves, with
// an alert or another modal window open too; then the program ends as the
// signal would have. The session's signals come in pairs (a closed
// terminal, a logout): a SIGTERM or SIGHUP during a quit is part of it, and
// only Ctrl+C pressed again ends a stuck quit at once. A window whose load
// has not run to its end saves nothing at the quit.

#include "support/otherprogram.h"
#include "support/quitting.h"
#include "support/tempfolders.h"
#include "support/testmain.h"

#include "app/a_main.h"
#include "app/sessionend.h"
#include "common/pacing.h"
#include "common/rlc_getresistor.h"
#include "common/toolwindow.h"
#include "displays/ctrl_8620_glimmerix.h"
#include "support/extraports.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <csignal>

namespace {

QString serialFile()
{
    return Ctrl_8620_glimmerix::settingsPath();
}

// The Glimmerix window opened from the menu on a saved 00000005, its "+"
// pressed three times: its close handler saves 00000008.
Ctrl_8620_glimmerix& glimmerixRaisedToEight()
{
    writeFile(serialFile(), "00000005\r\n");
    mainWindow().popup(QStringLiteral("ctrl_8620_glimmerix"));
    auto& w = FormSlots::get<Ctrl_8620_glimmerix>();
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(w.form()->findChild<QPushButton*>(QStringLiteral("Command1_3")), Qt::LeftButton);
    return w;
}

QString serialShown(Ctrl_8620_glimmerix& w)
{
    return w.form()->findChild<QLineEdit*>(QStringLiteral("serialnumber"))->text();
}

void addSignalRows()
{
    QTest::addColumn<int>("sig");
    QTest::addRow("SIGTERM") << int(SIGTERM);
    QTest::addRow("SIGHUP") << int(SIGHUP);
    QTest::addRow("SIGINT") << int(SIGINT);
}

// The session's pairs: a terminal closed under the program (the shell's
// SIGHUP, then the terminal's), a logout (SIGTERM, then SIGHUP), kill run
// twice, and the terminal closed while a Ctrl+C quit runs.
void addSignalPairRows()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addRow("SIGHUP, SIGHUP") << int(SIGHUP) << int(SIGHUP);
    QTest::addRow("SIGTERM, SIGHUP") << int(SIGTERM) << int(SIGHUP);
    QTest::addRow("SIGTERM, SIGTERM") << int(SIGTERM) << int(SIGTERM);
    QTest::addRow("SIGINT, SIGHUP") << int(SIGINT) << int(SIGHUP);
}

// Tells the first program "ready" once the run's event loop turns, when
// the signals are the program's to handle.
void readyOnceRunning()
{
    QTimer::singleShot(0, [] { OtherProgram::tell("ready"); });
}

// A window whose close handler cannot finish: it waits for the first
// program to close this one's input, without serving the event loop, as a
// quit stuck on a dead board or a hung disk would.
class StuckUnload : public ToolWindow {
public:
    StuckUnload() : ToolWindow(QStringLiteral("StuckUnload"), QSize(1500, 1500)) {}

protected:
    void build(QWidget*) override {}
    void onUnload() override
    {
        OtherProgram::tell("unloading");
        while (!OtherProgram::inputClosed())
            ::usleep(10000);
    }
};

} // namespace

class SessionEnd : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Raised in this program, with nothing open but the window, an alert
    // or a modal window: the quit closes the modal window, unloads the
    // window (its number saved) and asks the program to end.
    void signalQuitsAsClosingDoes_data()
    {
        QTest::addColumn<int>("sig");
        QTest::addColumn<QString>("modal");
        for (const auto& [name, sig] : {std::pair{"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"SIGINT", SIGINT}}) {
            for (const char* modal : {"none", "alert", "dialog"})
                QTest::addRow("%s, %s open", name, modal) << int(sig) << QString::fromLatin1(modal);
        }
    }
    void signalQuitsAsClosingDoes()
    {
        QFETCH(int, sig);
        QFETCH(QString, modal);
        TempFolders folders;
        SessionSignals handled;
        auto& w = glimmerixRaisedToEight();
        QCOMPARE(serialShown(w), QStringLiteral("00000008"));

        // The signal comes while the modal window is on screen.
        bool raised = false;
        bool modalSeen = false;
        QTimer whenOpen;
        whenOpen.setInterval(5);
        connect(&whenOpen, &QTimer::timeout, [&] {
            if (raised || (modal != QLatin1String("none") && !QApplication::activeModalWidget()))
                return;
            modalSeen = QApplication::activeModalWidget() != nullptr;
            raised = true;
            ::raise(sig);
        });
        whenOpen.start();
        if (modal == QLatin1String("alert")) {
            // "Write" with no port chosen: the port alert, modal, inside
            // the button's handler.
            QTimer::singleShot(0, [&w] {
                QTest::mouseClick(w.form()->findChild<QPushButton*>(QStringLiteral("Command1_2")), Qt::LeftButton);
            });
        } else if (modal == QLatin1String("dialog")) {
            QTimer::singleShot(0, [] { RLC_getresistor::pick(); });
        }
        QTRY_VERIFY(raised);
        QCOMPARE(modalSeen, modal != QLatin1String("none"));
        QTRY_VERIFY(!w.isLoaded());
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY(!FormSlots::get<RLC_getresistor>().isLoaded());
        QCOMPARE(readFile(serialFile()), QByteArray("00000008\r\n"));
        QCOMPARE(sessionEndSignal(), sig);
        QVERIFY(quitting());
        recoverFromQuit();
    }

    // The program as it runs: started on its own, its window's number
    // raised, ended by the signal. The number is saved and the program is
    // gone, ended by that signal.
    void signalEndsTheProgram_data() { addSignalRows(); }
    void signalEndsTheProgram()
    {
        QFETCH(int, sig);
        TempFolders folders;
        writeFile(serialFile(), "00000005\r\n");
        OtherProgram other("SessionEndRun", "raisedGlimmerixThenRun");
        QVERIFY2(other.waitForLine("ready"), other.log().constData());
        other.signal(sig);
        QVERIFY2(other.waitForEnd(), other.log().constData());
        QVERIFY2(other.endedBySignal(sig), other.log().constData());
        QCOMPARE(readFile(serialFile()), QByteArray("00000008\r\n"));
    }

    // Two signals back to back, the second as soon as the first is taken,
    // before the event loop can run the quit: one end. Every window unloads
    // and saves, and the program ends by one of the pair: two standard
    // signals pending together are handed over lowest number first, and two
    // of the program's threads can each take one at once.
    void signalPairEndsTheProgramAsOne_data() { addSignalPairRows(); }
    void signalPairEndsTheProgramAsOne()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        TempFolders folders;
        writeFile(serialFile(), "00000005\r\n");
        OtherProgram other("SessionEndRun", "raisedGlimmerixThenRun");
        QVERIFY2(other.waitForLine("ready"), other.log().constData());
        other.signal(first);
        other.signal(second);
        QVERIFY2(other.waitForEnd(), other.log().constData());
        QVERIFY2(other.endedBySignal(first) || other.endedBySignal(second), other.log().constData());
        QCOMPARE(readFile(serialFile()), QByteArray("00000008\r\n"));
    }

    // Where the order is certain, raised one after the other on this
    // thread before the loop can run the quit: the second never replaces
    // the first, and the one quit saves the number.
    void secondSignalNeverReplacesTheFirst_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addRow("SIGTERM, SIGHUP") << int(SIGTERM) << int(SIGHUP);
        QTest::addRow("SIGHUP, SIGTERM") << int(SIGHUP) << int(SIGTERM);
        QTest::addRow("SIGINT, SIGHUP") << int(SIGINT) << int(SIGHUP);
        QTest::addRow("SIGHUP, SIGINT") << int(SIGHUP) << int(SIGINT);
    }
    void secondSignalNeverReplacesTheFirst()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        TempFolders folders;
        SessionSignals handled;
        auto& w = glimmerixRaisedToEight();
        ::raise(first);
        ::raise(second);
        const int taken = sessionEndSignal();
        QTRY_VERIFY(!w.isLoaded());
        const int ended = sessionEndSignal();
        const bool quit = quitting();
        // Stood up again before any check, so a fault here fails this row only.
        recoverFromQuit();
        QCOMPARE(taken, first);
        QCOMPARE(ended, first);
        QVERIFY(quit);
        QCOMPARE(readFile(serialFile()), QByteArray("00000008\r\n"));
    }

    // The program typed at an interactive shell, its foreground job, and
    // the terminal closed under both: the shell passes its hang-up on and
    // the terminal hangs up its foreground job. The number is saved.
    void terminalClosedUnderTheProgram()
    {
        TempFolders folders;
        writeFile(serialFile(), "00000005\r\n");
        OtherProgram other("SessionEndRun", "raisedGlimmerixThenRun", 0, OtherProgram::Start::InTerminal);
        QVERIFY2(other.waitForLine("ready"), other.log().constData());
        other.closeTerminal();
        QVERIFY2(other.waitForEnd(), other.log().constData());
        QCOMPARE(readFile(serialFile()), QByteArray("00000008\r\n"));
    }

    // Started under nohup: the terminal closing does not end it; the next
    // SIGTERM does, by the quit.
    void hangupIgnoredUnderNohup()
    {
        TempFolders folders;
        writeFile(serialFile(), "00000005\r\n");
        OtherProgram other("SessionEndRun", "raisedGlimmerixThenRun", SIGHUP);
        QVERIFY2(other.waitForLine("ready"), other.log().constData());
        other.signal(SIGHUP);
        other.signal(SIGTERM);
        QVERIFY2(other.waitForEnd(), other.log().constData());
        QVERIFY2(other.endedBySignal(SIGTERM), other.log().constData());
        QCOMPARE(readFile(serialFile()), QByteArray("00000008\r\n"));
    }

    // The quit hangs in a window's close handler and a second signal
    // comes: only Ctrl+C pressed again ends the program at once. Anything
    // else is part of the same end, which finishes once the handler does;
    // the program then ends by the first signal (by the one that came
    // during a quit the main window's close began).
    void secondSignalDuringAStuckQuit_data()
    {
        QTest::addColumn<int>("first"); // 0: the main window closed
        QTest::addColumn<int>("second");
        QTest::addColumn<bool>("atOnce");
        QTest::addRow("Ctrl+C twice") << int(SIGINT) << int(SIGINT) << true;
        QTest::addRow("SIGTERM twice") << int(SIGTERM) << int(SIGTERM) << false;
        QTest::addRow("SIGHUP twice") << int(SIGHUP) << int(SIGHUP) << false;
        QTest::addRow("SIGTERM, SIGHUP") << int(SIGTERM) << int(SIGHUP) << false;
        QTest::addRow("Ctrl+C, terminal closed") << int(SIGINT) << int(SIGHUP) << false;
        QTest::addRow("SIGHUP, Ctrl+C once") << int(SIGHUP) << int(SIGINT) << false;
        QTest::addRow("main window closed, SIGTERM") << 0 << int(SIGTERM) << false;
    }
    void secondSignalDuringAStuckQuit()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(bool, atOnce);
        TempFolders folders;
        OtherProgram other("SessionEndRun", first ? "stuckQuitThenRun" : "stuckCloseThenRun");
        QVERIFY2(other.waitForLine("ready"), other.log().constData());
        if (first)
            other.signal(first);
        QVERIFY2(other.waitForLine("unloading"), other.log().constData());
        other.signal(second);
        if (atOnce) {
            QVERIFY2(other.waitForEnd(), other.log().constData());
            QVERIFY2(other.endedBySignal(second), other.log().constData());
            return;
        }
        // Only a wait can show that it did not end.
        QVERIFY2(!other.waitForEnd(300), other.log().constData());
        other.closeInput();
        QVERIFY2(other.waitForEnd(), other.log().constData());
        QVERIFY2(other.endedBySignal(first ? first : second), other.log().constData());
    }

    // A signal while a window's load serves the event loop (its port scan,
    // before its settings are read): the window never ran to its end, so
    // its close handler does not run and its design values are not saved
    // over the file.
    void signalWhileALoadScansPorts_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("saved");
        QTest::newRow("Glimmerix") << "ctrl_8620_glimmerix" << "Glimmerix.cfg" << QByteArray("00000005\r\n");
        QTest::newRow("efficiency sweeper") << "ctrl_9804_effsweeper" << "9804.ini" << QByteArray("12\r\n5\r\n");
    }
    void signalWhileALoadScansPorts()
    {
        QFETCH(QString, window);
        QFETCH(QString, file);
        QFETCH(QByteArray, saved);
        TempFolders folders;
        file = QDir(folders.app()).filePath(file);
        writeFile(file, saved);
        SessionSignals handled;
        ToolWindow* w = nullptr;
        bool raisedInLoad = false;
        // Device paths to look at: the scan serves the event loop between them.
        const ExtraPorts more({folders.workFile("none-1"), folders.workFile("none-2"), folders.workFile("none-3")});
        QTimer whileLoading;
        whileLoading.setInterval(0);
        connect(&whileLoading, &QTimer::timeout, [&] {
            ToolWindow* current = ToolWindow::current();
            if (raisedInLoad || !current || current->className().toLower() != window)
                return;
            w = current;
            raisedInLoad = true;
            ::raise(SIGTERM);
        });
        whileLoading.start();
        mainWindow().popup(window);
        whileLoading.stop();
        QVERIFY(raisedInLoad);
        QTRY_VERIFY(!w->isLoaded());
        QVERIFY(quitting());
        QCOMPARE(readFile(file), saved);
        recoverFromQuit();
    }
};

// The second program of the tests above: the program's own run, ended by
// the signal the first program sends.
class SessionEndRun : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void raisedGlimmerixThenRun()
    {
        if (!OtherProgram::startedAsOne())
            QSKIP("the second program of SessionEnd::signalEndsTheProgram");
        auto& w = glimmerixRaisedToEight();
        QCOMPARE(serialShown(w), QStringLiteral("00000008"));
        readyOnceRunning();
        runMainWindow();
        QFAIL("the run ended without the signal");
    }

    void stuckQuitThenRun()
    {
        if (!OtherProgram::startedAsOne())
            QSKIP("the second program of SessionEnd::secondSignalEndsAStuckQuit");
        FormSlots::get<StuckUnload>().load();
        readyOnceRunning();
        runMainWindow();
        QFAIL("the run ended without the signal");
    }

    void stuckCloseThenRun()
    {
        if (!OtherProgram::startedAsOne())
            QSKIP("the second program of SessionEnd::secondSignalDuringAStuckQuit");
        FormSlots::get<StuckUnload>().load();
        readyOnceRunning();
        QTimer::singleShot(0, [] { mainWindow().close(); });
        runMainWindow();
        QFAIL("the run ended without the signal");
    }
};

VOLTARIS_TEST(SessionEnd);
VOLTARIS_TEST(SessionEndRun);
#include "test_sessionend.moc"
