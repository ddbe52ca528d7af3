#include "app/QuitSignals.h"

#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace strumvaleShell
{
namespace
{
constexpr std::array<int, 3> quitSignals{ SIGTERM, SIGINT, SIGHUP };

// The pipe's write end for the handler; -1 while no object is installed.
std::atomic<int> signalPipe{ -1 };
struct sigaction previousActions[quitSignals.size()];

extern "C" void onQuitSignal (int signal)
{
    // Async-signal-safe: one write to a non-blocking pipe; a full pipe already holds a request.
    const int saved = errno;
    const int fd = signalPipe.load (std::memory_order_relaxed);
    if (fd >= 0)
    {
        const auto byte = static_cast<unsigned char> (signal);
        [[maybe_unused]] const auto ignored = ::write (fd, &byte, 1);
    }
    errno = saved;
}
} // namespace

QuitSignals::QuitSignals (std::function<void()> callback)
    : onQuit (std::move (callback))
{
    int ends[2];
    if (signalPipe.load() >= 0 || ::pipe2 (ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    readEnd = ends[0];
    writeEnd = ends[1];
    signalPipe.store (writeEnd);
    juce::LinuxEventLoop::registerFdCallback (readEnd, [this] (int) { drain(); });

    struct sigaction action
    {
    };
    action.sa_handler = onQuitSignal;
    sigemptyset (&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ready = true;
    for (size_t i = 0; i < quitSignals.size(); ++i)
        if (::sigaction (quitSignals[i], &action, &previousActions[i]) != 0)
            ready = false;
}

QuitSignals::~QuitSignals()
{
    if (readEnd < 0)
        return;
    if (!absorbing)
        for (size_t i = 0; i < quitSignals.size(); ++i)
            ::sigaction (quitSignals[i], &previousActions[i], nullptr);
    signalPipe.store (-1);
    juce::LinuxEventLoop::unregisterFdCallback (readEnd);
    ::close (readEnd);
    ::close (writeEnd);
}

void QuitSignals::absorbUntilExit()
{
    // Ignored rather than left to the pipe: nothing reads it once the message loop has ended, and
    // an ignored signal cannot end the process between this object going and the process's exit.
    struct sigaction ignore
    {
    };
    ignore.sa_handler = SIG_IGN;
    sigemptyset (&ignore.sa_mask);
    for (const int signal : quitSignals)
        ::sigaction (signal, &ignore, nullptr);
    absorbing = true;
}

void QuitSignals::drain()
{
    unsigned char bytes[64];
    bool requested = false;
    while (::read (readEnd, bytes, sizeof (bytes)) > 0)
        requested = true;
    if (requested && onQuit)
        onQuit();
}

} // namespace strumvaleShell
