// The session ends the program by a signal (SIGTERM at a logout or from
// kill, SIGHUP when its terminal closes, SIGINT on Ctrl+C): the quit runs
// as closing the main window does, so every window unloads and saves, with
// an alert or another modal window open too; then the program ends as the
// signal would have. A second signal while the quit is stuck ends it at
// once.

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

#include <QApplication>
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

void addSignalRows(const char* suffix = "")
{
    QTest::addColumn<int>("sig");
    QTest::addRow("SIGTERM%s", suffix) << int(SIGTERM);
    QTest::addRow("SIGHUP%s", suffix) << int(SIGHUP);
    QTest::addRow("SIGINT%s", suffix) << int(SIGINT);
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

    // The quit hangs in a window's close handler; the session signals
    // again and the program ends at once.
    void secondSignalEndsAStuckQuit_data() { addSignalRows(" twice"); }
    void secondSignalEndsAStuckQuit()
    {
        QFETCH(int, sig);
        TempFolders folders;
        OtherProgram other("SessionEndRun", "stuckQuitThenRun");
        QVERIFY2(other.waitForLine("ready"), other.log().constData());
        other.signal(sig);
        QVERIFY2(other.waitForLine("unloading"), other.log().constData());
        other.signal(sig);
        QVERIFY2(other.waitForEnd(), other.log().constData());
        QVERIFY2(other.endedBySignal(sig), other.log().constData());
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
        OtherProgram::tell("ready");
        runMainWindow();
        QFAIL("the run ended without the signal");
    }

    void stuckQuitThenRun()
    {
        if (!OtherProgram::startedAsOne())
            QSKIP("the second program of SessionEnd::secondSignalEndsAStuckQuit");
        FormSlots::get<StuckUnload>().load();
        OtherProgram::tell("ready");
        runMainWindow();
        QFAIL("the run ended without the signal");
    }
};

VOLTARIS_TEST(SessionEnd);
VOLTARIS_TEST(SessionEndRun);
#include "test_sessionend.moc"
