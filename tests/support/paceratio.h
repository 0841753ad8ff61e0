#pragma once
// The growth of the cost of some work on the GUI thread, judged so that a
// busy machine cannot decide it: the two costs compared are taken in turns
// close together, so that a load that comes and goes weighs on both alike.
//
// Two logs, one small and one grown, fed in alternating turns:
//
//   const double growth = alternatingGrowth(addToSmall, addToGrown);
//   QVERIFY(growth < kGrowthLimit);   // the cost per line stayed flat
//
// A window's one log, grown, then emptied by the user, with a gauge beside
// it:
//
//   PaceGauge gauge(window.form(), log->font());
//   ... hours of lines ...
//   const double growth = gauge.grownAgainstEmptied(addLines, emptyTheLog);
//
// A busy machine stretches a turn by a share that changes from turn to
// turn (memory, caches, a shared core), so a bound sits far from 1: work
// whose cost grows with what it holds costs many times as much after hours
// of lines, and shows in full.

#include "common/newestfirstlog.h"

#include <functional>

// The most a growth measured here may be for the cost to count as flat.
inline constexpr double kGrowthLimit = 3;

// The median, over pairs of turns of turn lines (span lines each in all),
// of the cost of late(n) against that of early(n) beside it. The pairs
// take turns in either order (early first, then late first), and the first
// pair, which fills caches, does not count. Each works n lines' worth and
// serves the event loop as the program would.
double alternatingGrowth(const std::function<void(int n)>& early, const std::function<void(int n)>& late,
                         int span = 1000, int turn = 100);

// A short log beside a window's, fed in turns with it, gauges the machine's
// pace at each moment for work that cannot be taken twice at once (a
// window has one log).
class PaceGauge {
public:
    // The gauge's log is shown on parent (nullptr: a window of its own),
    // in font, so that it is painted as the measured log is.
    PaceGauge(QWidget* parent, const QFont& font);

    // The cost of work on a log that has grown against its cost on the same
    // log emptied: span lines of work as it stands, then empty() (the
    // user's own clear), then span lines on the empty log, each in turns of
    // turn lines against a turn of the gauge's right beside it, the median
    // of those ratios counting. work(n) does n lines' worth and serves the
    // event loop as the program would. The two spans follow each other, so that the hours of
    // lines before them, when the load may have been other, do not count.
    double grownAgainstEmptied(const std::function<void(int n)>& work, const std::function<void()>& empty,
                               int span = 1000, int turn = 100);

    // Processor time of the last span's work and of the gauge beside it,
    // in milliseconds, for reports; grownAgainstEmptied's grown span too.
    double workMs() const { return m_workMs; }
    double gaugeMs() const { return m_gaugeMs; }
    double grownMs() const { return m_grownMs; }

private:
    double gaugeTurn(int n);
    // span lines of work fed in turns of turn lines: the median of the
    // turns' cost against the gauge's.
    double ratio(const std::function<void(int n)>& work, int span, int turn);

    NewestFirstLog m_log;
    double m_workMs = 0;
    double m_gaugeMs = 0;
    double m_grownMs = 0;
};
