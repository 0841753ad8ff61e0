#include "sessionend.h"
#include "a_main.h"
#include "common/pacing.h"

#include <QApplication>
#include <QPointer>
#include <QSocketNotifier>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {
constexpr std::array<int, 3> endSignals{SIGTERM, SIGHUP, SIGINT};
// Written by the handler, read by the event loop: a signal handler may do
// next to nothing safely, so the quit itself runs from the loop.
int g_wake[2] = {-1, -1};
// The handler's mask keeps a second signal off the thread that runs the
// first, but the X and D-Bus threads can each take one at the same time:
// the first to land is the one kept, by an exchange either thread sees.
std::atomic<int> g_signal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler may use only a lock-free atomic");
volatile sig_atomic_t g_interrupted = 0;
std::array<struct sigaction, endSignals.size()> g_previous{};
std::array<bool, endSignals.size()> g_taken{};
QPointer<QSocketNotifier> g_notifier;

// Runs inside the signal, on whatever thread it lands: async-signal-safe
// calls only.
extern "C" void onEndSignal(int sig)
{
    // Ctrl+C pressed again: the person at the terminal will not wait for a
    // quit that may be stuck on a board or a disk. The signal's own action
    // ends the program as soon as this returns.
    if (sig == SIGINT && g_interrupted != 0) {
        ::signal(sig, SIG_DFL);
        ::raise(sig);
        return;
    }
    if (sig == SIGINT)
        g_interrupted = 1;
    // The ends a session sends come in pairs: a closed terminal hangs up
    // the shell, which passes its SIGHUP on, and then the terminal's
    // foreground group; a logout sends SIGTERM and SIGHUP straight after.
    // Whatever comes while a quit is under way (this program's own, a
    // signal's or the main window's) belongs to that quit, which goes on.
    int none = 0;
    const bool first = g_signal.compare_exchange_strong(none, sig);
    if (!first || quitting())
        return;
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_wake[1], &byte, 1);
    errno = saved;
}

void drainWake()
{
    char bytes[16];
    while (::read(g_wake[0], bytes, sizeof bytes) > 0) {
    }
}

void quitFromLoop()
{
    drainWake();
    // The main window's close already runs (its unloads serve the loop).
    if (quitting())
        return;
    if (mainWindowExists())
        mainWindow().close();
    else
        QCoreApplication::exit(0);
}

void release()
{
    for (std::size_t i = 0; i < endSignals.size(); ++i) {
        if (g_taken[i])
            ::sigaction(endSignals[i], &g_previous[i], nullptr);
        g_taken[i] = false;
    }
    delete g_notifier.data();
    for (int& fd : g_wake) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}
} // namespace

void quitOnSessionEnd(bool on)
{
    release();
    g_signal.store(0);
    g_interrupted = 0;
    if (!on)
        return;
    if (::pipe2(g_wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_wake[0] = g_wake[1] = -1;
        return; // the signals keep their own action: the program still ends
    }
    g_notifier = new QSocketNotifier(g_wake[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(g_notifier.data(), &QSocketNotifier::activated, [] { quitFromLoop(); });

    struct sigaction act {};
    act.sa_handler = onEndSignal;
    act.sa_flags = SA_RESTART;
    sigemptyset(&act.sa_mask);
    // One handler at a time: the first end is never taken for a second.
    for (const int sig : endSignals)
        sigaddset(&act.sa_mask, sig);
    for (std::size_t i = 0; i < endSignals.size(); ++i) {
        struct sigaction before {};
        ::sigaction(endSignals[i], nullptr, &before);
        // Started under nohup, or in the background by a shell that
        // ignores Ctrl+C there: the one who started it asked that this
        // signal not end it.
        if (before.sa_handler == SIG_IGN)
            continue;
        g_previous[i] = before;
        g_taken[i] = ::sigaction(endSignals[i], &act, nullptr) == 0;
    }
}

int sessionEndSignal()
{
    return g_signal.load();
}

int runMainWindow()
{
    quitOnSessionEnd(true);
    mainWindow().show();
    const int rc = QApplication::exec();
    destroyMainWindow();
    if (const int sig = sessionEndSignal()) {
        quitOnSessionEnd(false);
        ::signal(sig, SIG_DFL);
        ::raise(sig);
    }
    return rc;
}
