#pragma once
// Whether the cost of some work grows in proportion to its size, judged so
// that neither a busy machine nor work whose cost grows with the square of
// the size can pass for the other, and so that the latter fails in seconds.
//
//   const CostGrowth g = CostGrowth::measure({
//       {"500 rows", [=] { return readRows(small) == 500; }},
//       {"4,000 rows", [=] { return readRows(middle) == 4000; }},
//       {"32,000 rows", [=] { return readRows(large) == 32000; }},
//   }, 24);
//   QVERIFY2(g.ok, qPrintable(g.report));
//
// Each size is 8 times the one before: there sound work costs about 8 times
// as much (a little more for a sort), work of quadratic cost about 64 times,
// and the limit lies between. Each size is taken in turns with the one
// before it, A B B A A B ..., and the median of the pairs' ratios of
// processor time counts, a first pair aside: a neighbour that slows the
// machine slows both of a pair alike, and one that comes or goes during
// the pairs weighs on either size first as often.
//
// The turns run in a child process of this one, where one that overruns
// can be stopped: a turn that has used twice the limit over its pair's
// smaller turn is stopped there, and the measure starts again in a new
// child; the check fails when that happens three times running. Quadratic
// work so fails at the first size where it costs real time, long before
// the largest would have run for minutes, and one turn a neighbour slowed
// decides nothing. The child holds this process's
// memory as it was (files written, caches filled), but what the work
// leaves behind is lost with it: it answers only whether its result was
// right.
//
// Two costs of a busy machine that have nothing to do with the work are
// kept out of the turns: memory first taken from the system (taken once,
// before the first turn, and kept) and the caches emptied by another
// process that ran in between (the child asks to run first, which root
// may).
//
// The work may be a window's (a click, a file chosen in the program's
// chooser): the child serves events as this process would, but paints
// nothing.

#include <QString>

#include <functional>
#include <vector>

struct CostGrowth {
    struct Size {
        QString name;
        // Runs the work once; true when its result was right.
        std::function<bool()> work;
    };

    bool ok = true;
    // Each step's growth, or why the check failed.
    QString report;

    // Each size against the one before it in pairs of turns; fails when a
    // step's median growth is over limit.
    static CostGrowth measure(const std::vector<Size>& sizes, double limit, int pairs = 5);
};
