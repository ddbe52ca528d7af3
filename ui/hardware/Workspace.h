#pragma once

// The editor's workspaces by index: the editor shows one at a time, the drawing paints the one
// shown. A header of its own so that both include it without each other.
namespace hardware
{
enum Workspace : int
{
    matchWorkspace = 0,
    eqWorkspace = 1,
    effectsWorkspace = 2,
    ampWorkspace = 3,
    cabinetWorkspace = 4,
    pedalsWorkspace = 5,
};
} // namespace hardware
