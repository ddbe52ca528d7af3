#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

namespace strumvaleCloud
{
// The loopback TCP listener on which the browser returns from the sign-in page, and the
// reading and answering of one request on it. Used by the connection thread only.
class CallbackListener
{
public:
    CallbackListener() = default;
    ~CallbackListener();

    // Listens on 127.0.0.1 on a port the system picks. False when that fails.
    bool open();

    // The bound port, or a value below 1 when the listener is not open.
    int port() const;

    void close();

    // Waits up to `timeoutMs` for a connection and accepts it. Returns nullptr when none
    // arrived in time or the accept failed.
    std::unique_ptr<juce::StreamingSocket> accept (int timeoutMs);

    // Reads one request: waits up to 100 ms at a time and reads up to 1024 bytes, until the
    // bytes contain a blank line ("\r\n\r\n"), hold more than `byteLimit` bytes, `timeLimitMs`
    // have passed since the call, the peer sends nothing more, or `shouldStop` returns true.
    static juce::MemoryBlock readRequest (juce::StreamingSocket& socket, int byteLimit, int timeLimitMs,
                                          const std::function<bool()>& shouldStop);

    // Writes `reply` when the socket is ready for writing within 100 ms; a peer that has gone
    // away is not an error (and never raises SIGPIPE).
    static void writeReply (juce::StreamingSocket& socket, const juce::String& reply);

private:
    juce::StreamingSocket listener;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CallbackListener)
};
} // namespace strumvaleCloud
