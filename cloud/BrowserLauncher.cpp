#include "cloud/BrowserLauncher.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace strumvaleCloud
{
namespace
{
// Opener processes still running; kept so that each one is reaped once it exits rather than
// left as a zombie. Touched only on the message thread.
struct OpenerProcesses
{
    std::vector<std::unique_ptr<juce::ChildProcess>> running;

    void reapFinished()
    {
        running.erase (
            std::remove_if (running.begin(), running.end(), [] (const auto& p) { return !p->isRunning(); }),
            running.end());
    }
};
} // namespace

BrowserLauncher makeSystemBrowserLauncher()
{
    auto processes = std::make_shared<OpenerProcesses>();

    return [processes] (const juce::String& url)
    {
        processes->reapFinished();

        if (!url.startsWithIgnoreCase ("https://"))
            return;

        auto opener = std::make_unique<juce::ChildProcess>();

        // Stream flags 0: the opener's output goes to /dev/null instead of a pipe nobody reads.
        if (opener->start (juce::StringArray{ "xdg-open", url }, 0))
            processes->running.push_back (std::move (opener));
    };
}
} // namespace strumvaleCloud
