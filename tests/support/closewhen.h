#pragma once
// Closes a window by its close box, or quits the program, the first time
// the event loop is served while ready() holds: in the middle of a
// handler's wait, at a moment told by what happened rather than by a clock
// a busy machine would run late.
//
//   CloseWhen close(b.w, [&] { return !b.sim.commands().isEmpty(); });
//   b.click(4);            // the close comes in the wait after the command
//   QVERIFY(close.done());
//
// then() runs right after the close (to start counting what follows it).

#include "support/quitting.h"

#include <QTimer>

#include <functional>

class ToolWindow;

class CloseWhen {
public:
    CloseWhen(ToolWindow& w, std::function<bool()> ready, bool quit = false, std::function<void()> then = {})
    {
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this, &w, ready = std::move(ready), quit, then = std::move(then)] {
            if (!ready())
                return;
            m_timer.stop();
            m_done = true;
            closeOrQuit(w, quit);
            if (then)
                then();
        });
        m_timer.start();
    }
    CloseWhen(const CloseWhen&) = delete;
    CloseWhen& operator=(const CloseWhen&) = delete;

    bool done() const { return m_done; }

private:
    QTimer m_timer;
    bool m_done = false;
};
