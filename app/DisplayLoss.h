#pragma once

#include <functional>

namespace strumvaleShell
{

// A lost connection to the display (the X server went away): Xlib calls its I/O error handler
// and ends the process when it returns. This installs a handler that first runs `save` (which
// must not touch the display), then lets Xlib end the process as before. Install after the
// framework has opened the display (it installs its own handler then); `save` runs at most once.
// False when there is no Xlib in the process.
bool saveWhenTheDisplayIsLost (std::function<void()> save);

// Puts back the handler that was there before saveWhenTheDisplayIsLost.
void stopSavingWhenTheDisplayIsLost();

} // namespace strumvaleShell
