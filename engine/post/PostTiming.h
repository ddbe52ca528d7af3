#pragma once

#include "engine/core/Settings.h"

#include <algorithm>

namespace fpAudio::postTiming
{

// Length of one beat in seconds for a tempo: 60 / min(bpm, 300) from 30 BPM up, else 2 s.
inline double beatSeconds (float bpm) noexcept
{
    return bpm >= 30.0f ? 60.0 / std::min (static_cast<double> (bpm), 300.0) : 2.0;
}

// The delay's note length in beats: quarter 1, eighth 0.5, dotted eighth 0.75, sixteenth 0.25;
// any other division is an eighth.
inline double divisionBeats (int division) noexcept
{
    switch (division)
    {
        case 0:
            return 1.0;
        case 2:
            return 0.75;
        case 3:
            return 0.25;
        default:
            return 0.5;
    }
}

// The delay time of a block in seconds. Synced: the host tempo when it has one, else the global
// tempo, times the note length. Free: the "time" control, which slapback scales by 0.35 into
// 60..180 ms.
inline double delaySeconds (const Settings& s) noexcept
{
    if (s.delaySync)
        return beatSeconds (s.hostBpm > 0.0f ? s.hostBpm : s.globalBpm) * divisionBeats (s.delayDivision);
    const double t = s.time / 1000.0;
    return s.delayMode == 1 ? std::clamp (0.35 * t, 0.06, 0.18) : t;
}

} // namespace fpAudio::postTiming
