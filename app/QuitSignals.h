#pragma once

#include <functional>

namespace strumvaleShell
{

// SIGTERM, SIGINT and SIGHUP (a logout, `kill`, Ctrl-C in a terminal) as a quit request on the
// message thread: the handler only writes the signal's number to a pipe, which the message loop
// watches, and `onQuit` then runs there as if the window had been closed. One object at a time;
// the previous handlers are put back when it goes, unless the program is quitting (see
// absorbUntilExit). Create and destroy on the message thread.
class QuitSignals
{
public:
    explicit QuitSignals (std::function<void()> onQuit);
    ~QuitSignals();
    QuitSignals (const QuitSignals&) = delete;
    QuitSignals& operator= (const QuitSignals&) = delete;

    // False when the pipe or a handler could not be set up (the signals then keep their previous
    // handling).
    bool installed() const noexcept { return ready; }

    // The quit is under way: from now until the process ends, a further SIGTERM, SIGINT or SIGHUP
    // is ignored, so a second Ctrl-C or `kill` cannot end the program before its last save. The
    // previous handlers are not put back, not even when this object goes (SIGKILL still ends the
    // program at once).
    void absorbUntilExit();

private:
    void drain();

    std::function<void()> onQuit;
    int readEnd = -1, writeEnd = -1;
    bool ready = false;
    bool absorbing = false;
};

} // namespace strumvaleShell
