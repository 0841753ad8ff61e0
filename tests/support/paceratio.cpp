/*
 * Measures how the per-line cost of some work grows by timing it in short turns on
 * threadCpuSeconds and setting each turn beside a comparison turn, then taking the median of the
 * turn ratios. alternatingGrowth sets two workloads against each other. PaceGauge sets one
 * workload against turns on its own small log, and grownAgainstEmptied runs ratio once before and
 * once after the user's clear. cost and median serve both paths.
 */
#include "paceratio.h"
#include "cputime.h"

#include <QCoreApplication>
#include <QTest>

#include <algorithm>
#include <vector>

namespace {
// Seconds of threadCpuSeconds taken by a single call of work(n).
double cost(const std::function<void(int n)>& work, int n)
{
    const double t = threadCpuSeconds();
    work(n);
    return threadCpuSeconds() - t;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    // The middle element once sorted; for an even count it is the upper of the two middles, so 10
    // ratios give the sixth smallest.
    return v[v.size() / 2];
}
} // namespace

double alternatingGrowth(const std::function<void(int n)>& early, const std::function<void(int n)>& late, int span,
                         int turn)
{
    std::vector<double> ratios;
    // done starts at -turn so that the first pair runs while done is negative and is dropped. With
    // span 1000 and turn 100 that gives 11 pairs, of which 10 count.
    for (int done = -turn, pair = 0; done < span; done += turn, ++pair) {
        double e, l;
        // Even pairs run early first and odd pairs run late first, so a slowdown one turn leaves
        // for the next falls on each side equally often.
        if (pair % 2 == 0) {
            e = cost(early, turn);
            l = cost(late, turn);
        } else {
            l = cost(late, turn);
            e = cost(early, turn);
        }
        // The 1e-6 floor keeps a turn too short to register from dividing by zero.
        if (done >= 0)
            ratios.push_back(l / std::max(e, 1e-6));
    }
    return median(ratios);
}

PaceGauge::PaceGauge(QWidget* parent, const QFont& font)
    : m_log(parent)
{
    m_log.setFont(font);
    // Tall enough for twenty lines, so the gauge paints a full screen of text as the measured log
    // does.
    m_log.setGeometry(0, 0, 400, 20 * m_log.fontMetrics().lineSpacing());
    m_log.show();
    if (!QTest::qWaitForWindowExposed(&m_log))
        qWarning("the pace gauge was never shown");
    // Its first lines pay for caches filled once (glyphs, layout).
    for (int k = 0; k < 5; ++k)
        gaugeTurn(100);
}

// Each turn starts from a cleared log, so every gauge turn does the same amount of work. The event
// loop is served after each line, as work(n) does.
double PaceGauge::gaugeTurn(int n)
{
    m_log.clear();
    const double t = threadCpuSeconds();
    for (int k = 0; k < n; ++k) {
        m_log.addLine(QStringLiteral("%1 reply $10,%2,ABCDEF").arg(k, 6, 10, QChar(u'0')).arg(k % 97, 3));
        QCoreApplication::processEvents();
    }
    return threadCpuSeconds() - t;
}

double PaceGauge::ratio(const std::function<void(int n)>& work, int span, int turn)
{
    std::vector<double> ratios;
    // The totals are reset so that workMs and gaugeMs report only this span.
    m_workMs = m_gaugeMs = 0;
    // Unlike alternatingGrowth there is no dropped first turn, because the constructor has already
    // warmed the gauge; span 1000 with turn 100 gives 10 ratios.
    for (int done = 0; done < span; done += turn) {
        const double pace = gaugeTurn(turn);
        const double c = cost(work, turn);
        m_gaugeMs += pace * 1e3;
        m_workMs += c * 1e3;
        ratios.push_back(c / std::max(pace, 1e-6));
    }
    return median(ratios);
}

double PaceGauge::grownAgainstEmptied(const std::function<void(int n)>& work, const std::function<void()>& empty,
                                      int span, int turn)
{
    const double grown = ratio(work, span, turn);
    // Kept here because the second call to ratio resets m_workMs.
    m_grownMs = m_workMs;
    empty();
    // Above 1 when the grown log costs more. For example, a grown median of 2.4 against an emptied
    // one of 0.8 gives 3, which is exactly kGrowthLimit.
    return grown / std::max(ratio(work, span, turn), 1e-6);
}
