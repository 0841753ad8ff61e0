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

#include <QAbstractEventDispatcher>
#include <QObject>

class LoopWaits : public QObject {
public:
    LoopWaits()
    {
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
                [this] { ++m_count; });
    }
    int count() const { return m_count; }
    void restart() { m_count = 0; }

private:
    int m_count = 0;
};
