/*
 * Measures, between restart() and stop(), the CPU time the GUI thread spends in each slice between
 * passes of the event loop. The dispatcher's awake and aboutToBlock signals end a slice, and a 5
 * ms precise timer records wall-clock gaps and whether the wait cursor shows. stop() closes the
 * last slice and records the work's whole CPU time, and longestSlice() turns the longest slice
 * into a share of it. bestOfTries runs an attempt up to three times, keeps the smallest share and
 * puts TimeSlicer's default slice back after each try.
 */
#include "loopgaps.h"
#include "cputime.h"

#include "common/timeslice.h"

#include <QAbstractEventDispatcher>
#include <QScopeGuard>
#include <QTest>

double LoopGaps::threadCpuMs()
{
    return threadCpuSeconds() * 1e3;
}

QString LoopGaps::LongestSlice::text() const
{
    return QStringLiteral("longest slice %1 ms of %2 ms of CPU time (a share of %3), %4 passes of the event loop")
        .arg(cpuMs, 0, 'f', 1)
        .arg(workCpuMs, 0, 'f', 1)
        .arg(share, 0, 'f', 3)
        .arg(turns);
}

LoopGaps::LongestSlice LoopGaps::longestSlice() const
{
    LongestSlice s;
    s.cpuMs = m_longestCpuMs;
    s.workCpuMs = m_workCpuMs;
    s.turns = m_turns;
    // Work too short to measure is one slice, all of it.
    s.share = m_workCpuMs > 0 ? qMin(1.0, m_longestCpuMs / m_workCpuMs) : 1.0;
    return s;
}

LoopGaps::LongestSlice LoopGaps::bestOfTries(const std::function<void(LoopGaps& gaps)>& attempt)
{
    return bestOfTries(programSlices, attempt);
}

LoopGaps::LongestSlice LoopGaps::bestOfTries(Slicing slicing, const std::function<void(LoopGaps& gaps)>& attempt)
{
    LongestSlice best;
    // The first try always runs; another follows only while the best share is still at or over the
    // limit, so shares of 0.3 then 0.1 end after two tries with 0.1.
    for (int tries = 0; tries < 3 && (tries == 0 || best.share >= shareLimit()); ++tries) {
        const qint64 programSliceMs = TimeSlicer::defaultSliceMs();
        // Restores the program's slice at the end of each try, so everyStep's 0 does not reach
        // later tries or tests.
        const auto restore = qScopeGuard([programSliceMs] { TimeSlicer::setDefaultSliceMs(programSliceMs); });
        if (slicing == everyStep)
            TimeSlicer::setDefaultSliceMs(0);
        LoopGaps gaps;
        attempt(gaps);
        // A failed try ends the retries; after a failure on the first try the default share of 1
        // is returned.
        if (QTest::currentTestFailed())
            break;
        const LongestSlice s = gaps.longestSlice();
        if (tries == 0 || s.share < best.share)
            best = s;
    }
    return best;
}

LoopGaps::LoopGaps()
{
    // Every pass of the event loop, however short, wakes its dispatcher; a
    // pass that waits for events says so first, so its sleep (no CPU time)
    // ends a slice too.
    if (auto* dispatcher = QAbstractEventDispatcher::instance()) {
        // Turns and slices count from construction, since the constructor calls restart(), until
        // stop().
        connect(dispatcher, &QAbstractEventDispatcher::awake, this, [this] {
            if (m_counting) {
                ++m_turns;
                endSlice();
            }
        });
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            if (m_counting)
                endSlice();
        });
    }
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(5);
    connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
    // The attempt restarts again just before its work, which drops anything set up before it.
    restart();
}

void LoopGaps::restart()
{
    m_longestGapMs = 0;
    m_longestCpuMs = 0;
    m_ticks = 0;
    m_busySeen = false;
    m_wall.start();
    m_lastWallMs = 0;
    m_lastCpuMs = threadCpuMs();
    m_startCpuMs = m_lastCpuMs;
    m_workCpuMs = 0;
    m_timer.start();
    m_turns = 0;
    m_counting = true;
}

void LoopGaps::stop()
{
    // The slice that ends here counts too.
    tick();
    // The tick taken in stop() adds its wall-clock gap but is not a pass of the loop.
    --m_ticks;
    endSlice();
    // Uses the CPU time endSlice just read, so the whole work and its last slice end at the same
    // moment.
    m_workCpuMs = m_lastCpuMs - m_startCpuMs;
    m_timer.stop();
    // Later dispatcher signals then leave the figures as they are.
    m_counting = false;
}

void LoopGaps::endSlice()
{
    const double cpu = threadCpuMs();
    // A slice's CPU time runs from the previous end: a previous reading of 100.0 ms and a new one
    // of 103.5 ms give 3.5 ms.
    m_longestCpuMs = qMax(m_longestCpuMs, cpu - m_lastCpuMs);
    m_lastCpuMs = cpu;
}

void LoopGaps::tick()
{
    const double wall = double(m_wall.nsecsElapsed()) / 1e6;
    m_longestGapMs = qMax(m_longestGapMs, wall - m_lastWallMs);
    m_lastWallMs = wall;
    ++m_ticks;
    // Once seen, the wait cursor stays noted; a deleted form leaves the QPointer null and skips
    // the check.
    m_busySeen = m_busySeen || (m_form && m_form->cursor().shape() == Qt::WaitCursor);
}
