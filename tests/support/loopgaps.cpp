#include "loopgaps.h"
#include "cputime.h"

#include "common/timeslice.h"

#include <QAbstractEventDispatcher>
#include <QScopeGuard>
#include <QTest>

#include <limits>

double LoopGaps::threadCpuMs()
{
    return threadCpuSeconds() * 1e3;
}

double LoopGaps::sliceLimitMs()
{
    return 50.0 * kSanitizerSlowdown;
}

double LoopGaps::bestOfTries(const std::function<void(LoopGaps& gaps)>& attempt)
{
    return bestOfTries(programSlices, attempt);
}

double LoopGaps::bestOfTries(Slicing slicing, const std::function<void(LoopGaps& gaps)>& attempt)
{
    double best = std::numeric_limits<double>::infinity();
    for (int tries = 0; tries < 3 && best >= sliceLimitMs(); ++tries) {
        const qint64 programSliceMs = TimeSlicer::defaultSliceMs();
        const auto restore = qScopeGuard([programSliceMs] { TimeSlicer::setDefaultSliceMs(programSliceMs); });
        if (slicing == everyStep)
            TimeSlicer::setDefaultSliceMs(0);
        LoopGaps gaps;
        attempt(gaps);
        if (QTest::currentTestFailed())
            break;
        best = qMin(best, gaps.longestSliceCpuMs());
    }
    return best;
}

LoopGaps::LoopGaps()
{
    // Every pass of the event loop, however short, wakes its dispatcher.
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::awake, this, [this] { m_turns += m_counting; });
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(5);
    connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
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
    m_timer.start();
    m_turns = 0;
    m_counting = true;
}

void LoopGaps::stop()
{
    // The slice that ends here counts too.
    tick();
    --m_ticks;
    m_timer.stop();
    m_counting = false;
}

void LoopGaps::tick()
{
    const double wall = double(m_wall.nsecsElapsed()) / 1e6;
    const double cpu = threadCpuMs();
    m_longestGapMs = qMax(m_longestGapMs, wall - m_lastWallMs);
    m_longestCpuMs = qMax(m_longestCpuMs, cpu - m_lastCpuMs);
    m_lastWallMs = wall;
    m_lastCpuMs = cpu;
    ++m_ticks;
    m_busySeen = m_busySeen || (m_form && m_form->cursor().shape() == Qt::WaitCursor);
}
