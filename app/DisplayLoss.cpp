#include "app/DisplayLoss.h"

#include <dlfcn.h>

namespace strumvaleShell
{
namespace
{
using IoErrorHandler = int (*) (void* display);
using SetIoErrorHandler = IoErrorHandler (*) (IoErrorHandler);

std::function<void()> displayLossSave;
IoErrorHandler previousIoHandler = nullptr;
bool displayLossHandlerInstalled = false;

SetIoErrorHandler xlibSetter()
{
    // Only an Xlib the process has already loaded (the framework loads it at run time).
    void* xlib = ::dlopen ("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (xlib == nullptr)
        return nullptr;
    auto* setter = reinterpret_cast<SetIoErrorHandler> (::dlsym (xlib, "XSetIOErrorHandler"));
    ::dlclose (xlib); // still loaded by the framework
    return setter;
}

extern "C" int onDisplayLost (void*)
{
    // Xlib ends the process when this returns; nothing here may talk to the display.
    if (auto save = std::move (displayLossSave))
        save();
    return 0;
}
} // namespace

bool saveWhenTheDisplayIsLost (std::function<void()> save)
{
    auto* setter = xlibSetter();
    if (setter == nullptr)
        return false;
    displayLossSave = std::move (save);
    const auto previous = setter (onDisplayLost);
    if (!displayLossHandlerInstalled)
        previousIoHandler = previous;
    displayLossHandlerInstalled = true;
    return true;
}

void stopSavingWhenTheDisplayIsLost()
{
    if (!displayLossHandlerInstalled)
        return;
    if (auto* setter = xlibSetter())
        setter (previousIoHandler);
    displayLossSave = nullptr;
    previousIoHandler = nullptr;
    displayLossHandlerInstalled = false;
}

} // namespace strumvaleShell
