#include "platform/EndRequests.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace EndRequests {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The handler only writes a byte here; the notifier reads it on the thread
// that installed it.
int g_pipe[2] = {-1, -1};
std::unique_ptr<QSocketNotifier> g_notifier;
std::function<void()> g_onRequest;

void OnSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    // A full pipe already holds a request: nothing is lost.
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

void SetAction(void (*handler)(int), int flags)
{
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    for (const int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
}

std::atomic<void (*)()> g_lastEffort{nullptr};

// Objects of the thread that calls exit() go before every static object and
// every exit handler, the framework's among them.
struct ExitWatch
{
    ~ExitWatch()
    {
        if (void (*lastEffort)() = g_lastEffort.exchange(nullptr)) {
            lastEffort();
            ::_exit(1);
        }
    }
};

void Drain()
{
    char bytes[64];
    while (::read(g_pipe[0], bytes, sizeof bytes) > 0) {
    }
}

} // namespace

bool Install(std::function<void()> onRequest)
{
    Uninstall();
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return false;
    }
    g_onRequest = std::move(onRequest);
    g_notifier = std::make_unique<QSocketNotifier>(g_pipe[0], QSocketNotifier::Read);
    QObject::connect(g_notifier.get(), &QSocketNotifier::activated, [] {
        Drain();
        if (g_onRequest)
            g_onRequest();
    });
    // SA_RESETHAND: a second request meets the default action.
    SetAction(OnSignal, SA_RESTART | SA_RESETHAND);
    // A write to the X server just gone would end the process unseen,
    // before the windowing system notices and ends it as WatchExit expects.
    ::signal(SIGPIPE, SIG_IGN);
    return true;
}

void Uninstall()
{
    if (g_pipe[0] < 0)
        return;
    SetAction(SIG_DFL, 0);
    ::signal(SIGPIPE, SIG_DFL);
    g_notifier.reset();
    g_onRequest = nullptr;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void WatchExit(void (*lastEffort)())
{
    thread_local ExitWatch watch;
    g_lastEffort = lastEffort;
}

void StopWatchingExit() { g_lastEffort = nullptr; }

} // namespace EndRequests
