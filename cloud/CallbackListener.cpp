#include "cloud/CallbackListener.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include <fcntl.h>
#include <sys/socket.h>

namespace strumvaleCloud
{
namespace
{
// The browser is started from this process; without close-on-exec it (and whatever it
// starts) would inherit the listening socket and keep the port open after the sign-in.
void setCloseOnExec (int handle)
{
    if (handle >= 0)
    {
        const int flags = ::fcntl (handle, F_GETFD);
        if (flags >= 0)
            ::fcntl (handle, F_SETFD, flags | FD_CLOEXEC);
    }
}

bool endsRequestHead (const juce::MemoryBlock& bytes)
{
    static const char blankLine[] = "\r\n\r\n";
    const auto* data = static_cast<const char*> (bytes.getData());
    const auto size = bytes.getSize();

    for (std::size_t i = 0; i + 4 <= size; ++i)
        if (std::memcmp (data + i, blankLine, 4) == 0)
            return true;

    return false;
}
} // namespace

CallbackListener::~CallbackListener()
{
    close();
}

bool CallbackListener::open()
{
    if (!listener.createListener (0, "127.0.0.1"))
        return false;

    setCloseOnExec (listener.getRawSocketHandle());
    return true;
}

int CallbackListener::port() const
{
    return listener.getBoundPort();
}

void CallbackListener::close()
{
    listener.close();
}

std::unique_ptr<juce::StreamingSocket> CallbackListener::accept (int timeoutMs)
{
    const int ready = listener.waitUntilReady (true, timeoutMs);

    // A listener in an error state answers at once; pausing keeps the caller's loop from
    // spinning until its deadline.
    if (ready < 0)
        juce::Thread::sleep (timeoutMs);
    if (ready != 1)
        return nullptr;

    std::unique_ptr<juce::StreamingSocket> connection (listener.waitForNextConnection());

    if (connection != nullptr)
        setCloseOnExec (connection->getRawSocketHandle());

    return connection;
}

juce::MemoryBlock CallbackListener::readRequest (juce::StreamingSocket& socket, int byteLimit,
                                                 int timeLimitMs, const std::function<bool()>& shouldStop)
{
    juce::MemoryBlock received;
    const auto start = juce::Time::getMillisecondCounterHiRes();
    char chunk[1024];

    for (;;)
    {
        const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;

        if (endsRequestHead (received) || received.getSize() > (std::size_t) byteLimit
            || elapsed >= timeLimitMs || shouldStop())
            break;

        const int waitMs = juce::jlimit (1, 100, (int) std::ceil (timeLimitMs - elapsed));
        const int ready = socket.waitUntilReady (true, waitMs);

        if (ready < 0)
            break;
        if (ready == 0)
            continue;

        const int n = socket.read (chunk, (int) sizeof (chunk), false);
        if (n <= 0)
            break;

        received.append (chunk, (std::size_t) n);
    }

    return received;
}

void CallbackListener::writeReply (juce::StreamingSocket& socket, const juce::String& reply)
{
    if (socket.waitUntilReady (false, 100) != 1)
        return;

    const auto* data = reply.toRawUTF8();
    auto remaining = reply.getNumBytesAsUTF8();

    // MSG_NOSIGNAL: the framework's socket write would raise SIGPIPE (and end the program)
    // when the browser has already closed its end.
    while (remaining > 0)
    {
        const auto sent = ::send (socket.getRawSocketHandle(), data, remaining, MSG_NOSIGNAL);

        if (sent > 0)
        {
            data += sent;
            remaining -= (std::size_t) sent;
        }
        else if (sent < 0
                 && (errno == EINTR
                     || ((errno == EAGAIN || errno == EWOULDBLOCK)
                         && socket.waitUntilReady (false, 100) == 1)))
            continue;
        else
            break;
    }
}
} // namespace strumvaleCloud
