#include "platform/Platform.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

// A signal handler may only make async-signal-safe calls (signal(7)): it writes one byte into a pipe, and a socket
// notifier on the GUI thread reads it and ends the event loop there, where anything may run.

namespace
{

struct StopSignal
{
    int signal;
    // An ignored signal stays ignored: nohup ignores SIGHUP so that the program outlives its terminal.
    bool keepIgnored;
};

// The requests to stop that a desktop session or a terminal sends: the session's logout and kill (SIGTERM), Ctrl+C
// in the terminal the program was started from (SIGINT), and that terminal being closed (SIGHUP).
constexpr std::array<StopSignal, 3> STOP_SIGNALS = {{{SIGTERM, false}, {SIGINT, false}, {SIGHUP, true}}};

int stopPipe[2] = {-1, -1};
std::atomic<bool> stopRequested{false};

extern "C" void onStopSignal(int signal)
{
    // A second request while the first is still being served ends the process the default way, so that a stuck
    // shutdown can always be stopped.
    if (stopRequested.exchange(true))
    {
        ::signal(signal, SIG_DFL);
        ::raise(signal);
        return;
    }
    const int savedErrno = errno;
    const char byte = static_cast<char>(signal);
    // A full pipe already holds a request; nothing is lost when this write fails.
    [[maybe_unused]] const ssize_t written = ::write(stopPipe[1], &byte, 1);
    errno = savedErrno;
}

bool makeStopPipe()
{
    if (::pipe2(stopPipe, O_CLOEXEC | O_NONBLOCK) != 0)
    {
        stopPipe[0] = stopPipe[1] = -1;
        return false;
    }
    return true;
}

} // namespace

bool stopSignalReceived()
{
    return stopRequested.load();
}

bool quitEventLoopOnStopSignals()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || stopPipe[0] >= 0 || !makeStopPipe())
        return false;

    auto* notifier = new QSocketNotifier(stopPipe[0], QSocketNotifier::Read, application);
    QObject::connect(notifier, &QSocketNotifier::activated, application, [notifier] {
        char bytes[16];
        while (::read(stopPipe[0], bytes, sizeof bytes) > 0)
        {
        }
        notifier->setEnabled(false);
        QCoreApplication::quit();
    });

    struct sigaction action = {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls resume, so that no other code of the program sees EINTR because of a stop request.
    action.sa_flags = SA_RESTART;
    for (const StopSignal& stop : STOP_SIGNALS)
    {
        struct sigaction current = {};
        ::sigaction(stop.signal, nullptr, &current);
        if (stop.keepIgnored && current.sa_handler == SIG_IGN)
            continue;
        // Replaced in one call: the catch from the start of main records a signal up to here, this handler after.
        ::sigaction(stop.signal, &action, nullptr);
    }
    // A request caught since the start of main is this handler's first one: the loop ends once it runs, and a
    // second request ends the process.
    if (takeOverStopRequests() != 0)
        stopRequested.store(true);
    return true;
}
