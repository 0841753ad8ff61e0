#pragma once
// Counts the passes of the event loop that wait for an event. A wait in the
// loop (delay, waitfor, a dialog's own loop) makes at least one each time it
// waits, while serving the loop without waiting (processEvents) makes none:
// whether code waited, or ended a wait when told to, needs no clock.
//
//   LoopWaits waits;
//   delay(0);
//   QCOMPARE(waits.count(), 0);
//
//   QTimer::singleShot(50, [&] { form->close(); waits.restart(); });
//   ... a handler waits ten seconds ...
//   QCOMPARE(waits.count(), 0); // its wait ended with the close
//
// It also counts the timer events delivered meanwhile: a loop that sleeps
// between them waits about once for each, while one that something wakes
// at once (a device left open that keeps signalling) waits thousands of
// times as often, however busy the machine.
//
//   LoopWaits waits;
//   delay(30);
//   QVERIFY(waits.count() <= 2 * waits.timerEvents() + 5);

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>

class LoopWaits : public QObject {
public:
    LoopWaits()
    {
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
                [this] { ++m_count; });
        QCoreApplication::instance()->installEventFilter(this);
    }
    int count() const { return m_count; }
    int timerEvents() const { return m_timerEvents; }
    void restart() { m_count = m_timerEvents = 0; }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Timer)
            ++m_timerEvents;
        return false;
    }

private:
    int m_count = 0;
    int m_timerEvents = 0;
};
