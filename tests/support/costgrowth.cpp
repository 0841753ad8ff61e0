#include "costgrowth.h"
#include "cputime.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <malloc.h>
#include <unistd.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>

namespace {
// A turn that neither ends nor uses processor time (a child stuck on a lock
// it inherited held) is ended after this much wall-clock time.
constexpr unsigned kWallCapSeconds = 120;
// The smallest bound on a turn: processor time is charged a clock tick at a
// time, a few milliseconds.
constexpr double kMinBoundMs = 20;
// Memory the turns may use, taken from the system before the first turn.
constexpr int kReserveMiB = 64;

// What the child tells of each turn, in order: for each step, pairs of
// turns of the smaller and the larger size (largerFirst), the first pair
// not counted (it
// pays for the pages of this process that the child copies as it writes).
struct TurnReport {
    double ms;
    bool right;
};

// Swallows every paint in the child. What a window paints is what is in
// view, not what it holds; and Qt paints large areas with threads of its
// own, which stay behind in the parent: a child would wait on them for ever.
class NoPainting : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        return e->type() == QEvent::Paint || e->type() == QEvent::UpdateRequest;
    }
};

// Every other pair takes its larger turn first, so that a load that grows
// or fades during the pairs weighs on either size alike; its bound is that
// of the smaller turn before it. The first pair, which is not counted,
// takes the smaller first.
bool largerFirst(int pair)
{
    return pair % 2 == 1;
}

double boundMs(double smallerMs, double limit)
{
    return std::max(smallerMs * limit * 2, kMinBoundMs);
}

double runTimed(const std::function<bool()>& work, bool& right)
{
    ::alarm(kWallCapSeconds);
    const double start = threadCpuSeconds();
    right = work();
    return (threadCpuSeconds() - start) * 1e3;
}

// The child: every turn of every step, each reported as it ends; a turn of
// the larger size that overruns its bound ends the child by SIGPROF.
[[noreturn]] void runChild(int out, const std::vector<CostGrowth::Size>& sizes, double limit, int pairs)
{
    std::signal(SIGPROF, SIG_DFL);
    std::signal(SIGALRM, SIG_DFL);
    sigset_t timers;
    sigemptyset(&timers);
    sigaddset(&timers, SIGPROF);
    sigaddset(&timers, SIGALRM);
    ::pthread_sigmask(SIG_UNBLOCK, &timers, nullptr);
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(new NoPainting);
    // A turn that another process interrupts finds its memory pushed out
    // of the caches and pays to bring it back, the more the larger it is:
    // on a busy machine that alone made sound work cost three times its
    // share.
    ::setpriority(PRIO_PROCESS, 0, -20);
    // A page first taken from the system costs more than the work done in
    // it, and by far more, and more unevenly, on a busy machine.
    ::mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    ::mallopt(M_TRIM_THRESHOLD, INT_MAX);
    std::vector<void*> reserve(kReserveMiB);
    for (void*& p : reserve) {
        p = std::malloc(1024 * 1024);
        if (p)
            std::memset(p, 1, 1024 * 1024);
    }
    for (void* p : reserve)
        std::free(p);
    auto send = [out](const TurnReport& r) {
        if (::write(out, &r, sizeof r) != ssize_t(sizeof r))
            ::_exit(1);
    };
    for (size_t k = 1; k < sizes.size(); ++k) {
        double smallerMs = 0;
        auto smaller = [&] {
            TurnReport r{};
            r.ms = runTimed(sizes[k - 1].work, r.right);
            smallerMs = r.ms;
            send(r);
        };
        for (int i = 0; i <= pairs; ++i) {
            if (!largerFirst(i))
                smaller();
            const auto us = static_cast<long long>(boundMs(smallerMs, limit) * 1000);
            itimerval bound{};
            bound.it_value.tv_sec = time_t(us / 1000000);
            bound.it_value.tv_usec = suseconds_t(us % 1000000);
            ::setitimer(ITIMER_PROF, &bound, nullptr);
            TurnReport larger{};
            larger.ms = runTimed(sizes[k].work, larger.right);
            const itimerval off{};
            ::setitimer(ITIMER_PROF, &off, nullptr);
            send(larger);
            if (largerFirst(i))
                smaller();
        }
    }
    // Nothing of the parent's (buffers, atexit handlers, Qt's objects) may
    // run twice.
    ::_exit(0);
}

QString ms(double v)
{
    return QString::number(v, 'f', v < 10 ? 2 : 0) + QStringLiteral(" ms");
}
} // namespace

namespace {
// One measure in a child of its own; overran tells that a turn was stopped
// at its bound.
CostGrowth measureOnce(const std::vector<CostGrowth::Size>& sizes, double limit, int pairs, bool& overran)
{
    using Size = CostGrowth::Size;
    overran = false;
    CostGrowth g;
    QStringList steps;
    int fds[2];
    if (::pipe(fds) != 0) {
        g.ok = false;
        g.report = QStringLiteral("no pipe for the child process");
        return g;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        runChild(fds[1], sizes, limit, pairs);
    }
    ::close(fds[1]);
    int status = 0;
    bool reaped = false;
    auto finish = [&](const QString& why) {
        if (!why.isEmpty()) {
            g.ok = false;
            steps << why;
        }
        if (pid > 0 && !reaped) {
            if (!g.ok)
                ::kill(pid, SIGKILL);
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }
        ::close(fds[0]);
        g.report = steps.join(QStringLiteral("; "));
        return g;
    };
    if (pid < 0)
        return finish(QStringLiteral("no child process"));
    // The next turn's report; false when the child ended without it.
    auto next = [&](TurnReport& r) {
        ssize_t got;
        while ((got = ::read(fds[0], &r, sizeof r)) < 0 && errno == EINTR) {
        }
        if (got == ssize_t(sizeof r))
            return true;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        reaped = true;
        return false;
    };
    auto lost = [&](const Size& s) {
        return finish(s.name + QStringLiteral(": the turn was lost (it crashed, or ran over %1 s)").arg(kWallCapSeconds));
    };
    for (size_t k = 1; k < sizes.size(); ++k) {
        const Size& a = sizes[k - 1];
        const Size& b = sizes[k];
        std::vector<double> ratios;
        double aMs = 0, bMs = 0;
        double smallerMs = 0;
        for (int i = 0; i <= pairs; ++i) {
            TurnReport smaller{}, larger{};
            auto readSmaller = [&] {
                if (!next(smaller))
                    return false;
                smallerMs = smaller.ms;
                return true;
            };
            if (!largerFirst(i) && !readSmaller())
                return lost(a);
            if (!largerFirst(i) && !smaller.right)
                return finish(a.name + QStringLiteral(": wrong result"));
            if (!next(larger)) {
                if (WIFSIGNALED(status) && WTERMSIG(status) == SIGPROF) {
                    overran = true;
                    return finish(QStringLiteral("%1 stopped after %2, over %3 times the %4 of %5")
                                      .arg(b.name, ms(boundMs(smallerMs, limit)))
                                      .arg(limit * 2)
                                      .arg(ms(smallerMs), a.name));
                }
                return lost(b);
            }
            if (!larger.right)
                return finish(b.name + QStringLiteral(": wrong result"));
            if (largerFirst(i) && !readSmaller())
                return lost(a);
            if (largerFirst(i) && !smaller.right)
                return finish(a.name + QStringLiteral(": wrong result"));
            if (i == 0)
                continue;
            aMs += smaller.ms;
            bMs += larger.ms;
            ratios.push_back(larger.ms / std::max(smaller.ms, 1e-3));
            // Once most pairs are over the limit, so is the median.
            if (std::count_if(ratios.begin(), ratios.end(), [limit](double r) { return r > limit; }) > pairs / 2)
                break;
        }
        std::sort(ratios.begin(), ratios.end());
        // Cut short, the least of the majority over the limit: the median
        // cannot be below it.
        const double median = ratios.size() < size_t(pairs) ? ratios[ratios.size() - size_t(pairs / 2 + 1)]
                                                            : ratios[ratios.size() / 2];
        steps << QStringLiteral("%1 cost %2 times %3 (%4 against %5 in all)")
                     .arg(b.name)
                     .arg(median, 0, 'f', 2)
                     .arg(a.name, ms(bMs), ms(aMs));
        if (median > limit)
            return finish(QStringLiteral("over the limit of %1").arg(limit));
    }
    return finish(QString());
}
} // namespace

CostGrowth CostGrowth::measure(const std::vector<Size>& sizes, double limit, int pairs)
{
    // One turn that a neighbour drove over its bound (a burst of page
    // faults, the caches emptied under it) must not decide alone: the
    // measure starts again. Work of quadratic cost overruns every time,
    // and each time it is stopped at the bound.
    constexpr int kTries = 3;
    CostGrowth g;
    QStringList overruns;
    for (int t = 0; t < kTries; ++t) {
        bool overran = false;
        g = measureOnce(sizes, limit, pairs, overran);
        if (!overran)
            break;
        overruns << g.report;
    }
    if (!overruns.isEmpty() && g.ok)
        g.report += QStringLiteral(" (after a measure stopped: %1)").arg(overruns.join(QStringLiteral("; ")));
    return g;
}
