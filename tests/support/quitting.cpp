/*
 * Ends a tool window, or quits the program, in the middle of a test and then restores the program.
 * quitOnSessionEnd and setQuitting switch the program's quit handling on and off. recoverFromQuit
 * clears the quitting flag, lets the pending exit run out in a nested loop and shows the main
 * window again. EndMidway polls every millisecond and unloads the window the first time busy()
 * holds.
 */
#include "quitting.h"

#include "app/a_main.h"
#include "app/sessionend.h"
#include "common/pacing.h"
#include "common/toolwindow.h"

#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>

SessionSignals::SessionSignals()
{
    quitOnSessionEnd(true);
}

SessionSignals::~SessionSignals()
{
    quitOnSessionEnd(false);
}

void recoverFromQuit()
{
    setQuitting(false);
    // The close asked the application to exit; let that request be taken
    // by a loop of our own rather than the test's next wait.
    QTimer::singleShot(0, [] { QCoreApplication::quit(); });
    // This nested loop returns once the queued quit runs.
    QCoreApplication::exec();
    mainWindow().show();
}

void closeOrQuit(ToolWindow& w, bool quit)
{
    if (quit)
        mainWindow().close();
    else if (w.subWindow())
        w.subWindow()->close();
    else if (QWidget* form = w.formIfLoaded())
        form->close();
}

bool closedAndRecovered(ToolWindow& w, bool quit, int timeoutMs)
{
    const bool closed = QTest::qWaitFor([&] { return !w.isLoaded(); }, timeoutMs);
    // Flushing deferred deletes here means the window's leftovers are gone before the caller
    // checks anything.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (quit)
        recoverFromQuit();
    return closed;
}

EndMidway::EndMidway(ToolWindow& window, std::function<bool()> busy, bool quit)
{
    m_timer.setInterval(1);
    QObject::connect(&m_timer, &QTimer::timeout, [this, &window, busy, quit] {
        // m_ended makes the handler act at most once, even if the timer fires again before it
        // stops.
        if (m_ended || !busy())
            return;
        m_ended = true;
        m_timer.stop();
        if (quit)
            setQuitting(true);
        window.unload();
    });
    m_timer.start();
}

bool EndMidway::ended()
{
    m_timer.stop();
    setQuitting(false);
    return m_ended;
}
