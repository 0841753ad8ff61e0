#pragma once
// Watches how often the event loop is served while long work runs.
//
//   const auto longest = LoopGaps::bestOfTries([&](LoopGaps& gaps) {
//       ... set up ...
//       gaps.restart();
//       ... run the work (it serves the event loop as it goes) ...
//       gaps.stop();
//   });
//   QVERIFY2(longest.share < LoopGaps::shareLimit(), qPrintable(longest.text()));
//
// or, to judge the steps of the work between two returns to the event
// loop rather than the slices the program cuts them into:
//
//   const auto longest = LoopGaps::bestOfTries(LoopGaps::everyStep, [&](LoopGaps& gaps) { ... });
//
// and, for the wait cursor, gaps.watchBusySign(form) before the work and
// gaps.busySignSeen() after it.
//
// A slice of work lies between two passes of the event loop, and the CPU
// time the GUI thread spent in it is what the work itself controls. A
// machine busy with other work still stretches that two to four times over
// (the cores share caches and memory), so a test judges the longest slice
// as a share of the CPU time of the whole work, which the same stretch
// leaves alone: a few hundredths when the work is cut into slices, nearly
// all of it when the work never returns to the loop. The work must be large
// beside one slice for that, on the fastest machine too: judged by every
// step (everyStep below) the share does not depend on the machine's speed
// at all. The slice in milliseconds is a figure for a benchmark at full
// size. A 5 ms timer ticks whenever the loop is served, for the wall-clock
// gap a user sees and the wait cursor.

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <QTimer>

#include <functional>

class LoopGaps : public QObject {
public:
    LoopGaps();
    // Forgets what was seen so far and starts a new slice now.
    void restart();
    void stop();

    // The longest wall-clock gap between two ticks, and the most CPU time
    // of one slice: figures for a benchmark, not for a test's verdict.
    double longestGapMs() const { return m_longestGapMs; }
    double longestSliceCpuMs() const { return m_longestCpuMs; }
    // CPU time of the GUI thread from restart() to stop(): the whole work.
    double workCpuMs() const { return m_workCpuMs; }
    // Times the event loop was served (ticks seen).
    int ticks() const { return m_ticks; }
    // Passes of the event loop since restart(), each processEvents()
    // counting once however fast the work runs: a check that work serves
    // the loop between its steps at all.
    int turns() const { return m_turns; }

    // Notes whether form shows the wait cursor whenever the loop is served.
    void watchBusySign(QWidget* form) { m_form = form; }
    bool busySignSeen() const { return m_busySeen; }

    // The longest slice of one run of the work.
    struct LongestSlice {
        double share = 1; // of the work's CPU time, 0 to 1
        double cpuMs = 0;
        double workCpuMs = 0;
        int turns = 0; // passes of the event loop
        QString text() const; // all of it, for a failure message
    };
    LongestSlice longestSlice() const;

    // The largest share of the work's CPU time one slice may take: a
    // quarter. Sliced work stays near a fiftieth at the sizes the tests
    // use, and about a tenth at most when a busy machine stretches one
    // slice more than the rest; work that is not sliced takes nearly all
    // of it.
    static double shareLimit() { return 0.25; }

    // A machine busy with other work now and then stretches one slice more
    // than the rest (page faults, a burst of cache misses); work that is
    // not sliced stretches it every time. So attempt (which sets up,
    // restarts gaps just before the work, runs it and stops gaps) runs
    // again while its longest slice is over the share limit, three times
    // at most. Gives the try with the smallest share; none more once the
    // test has failed.
    static LongestSlice bestOfTries(const std::function<void(LoopGaps& gaps)>& attempt);

    // How the program's TimeSlicers cut the work while bestOfTries runs it.
    // programSlices: as in use, after their share of wall-clock time, so a
    // slice holds that share and the step that ends it, and the work must
    // be many times that share. everyStep: they serve the loop after every
    // step, so a slice is one step of the work, the same share of it on
    // any machine; work that never returns to the loop shows in full.
    enum Slicing { programSlices, everyStep };
    static LongestSlice bestOfTries(Slicing slicing, const std::function<void(LoopGaps& gaps)>& attempt);

    // CPU time of the calling thread, in milliseconds.
    static double threadCpuMs();

private:
    void tick();
    void endSlice();

    QTimer m_timer;
    QElapsedTimer m_wall;
    double m_lastWallMs = 0;
    double m_lastCpuMs = 0;
    double m_longestGapMs = 0;
    double m_longestCpuMs = 0;
    double m_startCpuMs = 0;
    double m_workCpuMs = 0;
    int m_ticks = 0;
    QPointer<QWidget> m_form;
    bool m_busySeen = false;
    int m_turns = 0;
    bool m_counting = false;
};
