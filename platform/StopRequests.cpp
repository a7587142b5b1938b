#include "platform/Platform.h"

#include <atomic>
#include <csignal>
#include <iterator>

namespace
{

// The signals that ask a process to stop: a service manager or kill (SIGTERM), Ctrl+C (SIGINT), and the terminal
// the program runs in being closed (SIGHUP); a batch finishes the rows in hand and logs its summary for each.
constexpr int STOP_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};

struct SignalName
{
    int signal;
    const char* name;
};
constexpr SignalName SIGNAL_NAMES[] = {
    {SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}, {SIGKILL, "SIGKILL"}};

std::atomic<int> g_request{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler may only touch a lock-free atomic");

void recordStopRequest(int signal)
{
    // Async-signal-safe: one lock-free store. The first request wins.
    int none = 0;
    g_request.compare_exchange_strong(none, signal);
}

// The actions the stop signals had before the catch, given back on release.
struct sigaction g_previous[std::size(STOP_SIGNALS)] = {};
bool g_caught = false;

} // namespace

void catchStopRequests()
{
    g_request.store(0);
    struct sigaction action = {};
    action.sa_handler = recordStopRequest;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND: the handler runs once, then the default action is back for a second signal. SA_RESTART: calls
    // in progress on any thread go on instead of failing with EINTR.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    for (std::size_t i = 0; i < std::size(STOP_SIGNALS); ++i)
    {
        // Caught again (after a request reset a handler), the actions from before the first catch are kept.
        if (!g_caught)
            ::sigaction(STOP_SIGNALS[i], nullptr, &g_previous[i]);
        // A signal ignored by whoever started us (a background job's SIGINT) stays ignored.
        if (g_previous[i].sa_handler != SIG_IGN)
            ::sigaction(STOP_SIGNALS[i], &action, nullptr);
    }
    g_caught = true;
}

void releaseStopRequests()
{
    if (!g_caught)
        return;
    for (std::size_t i = 0; i < std::size(STOP_SIGNALS); ++i)
        ::sigaction(STOP_SIGNALS[i], &g_previous[i], nullptr);
    g_caught = false;
}

int takeOverStopRequests()
{
    g_caught = false;
    return g_request.load();
}

int stopRequest()
{
    return g_request.load(std::memory_order_relaxed);
}

QString signalName(int signal)
{
    for (const SignalName& entry : SIGNAL_NAMES)
    {
        if (entry.signal == signal)
            return QString::fromLatin1(entry.name);
    }
    return QStringLiteral("signal %1").arg(signal);
}
