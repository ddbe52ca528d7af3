#pragma once

namespace svTools
{

// Estimates the fundamental of a mono block (a cumulative-mean-normalised difference
// function, the first dip below 0.15 followed down to its minimum, or the dip at twice that lag
// when it is far deeper (a low string with a weak fundamental), refined by a parabola).
// Returns Hz, or 0 when there is no pitch: fewer than 512 samples, an RMS below 0.01, or no
// dip. confidence is set to 0..1 (1 - the dip's depth). Lags cover 1200 Hz down to 60 Hz.
// Allocates its work arrays: for the message thread, not the audio callback.
float detectPitch (const float* samples, int count, double sampleRate, float& confidence);

} // namespace svTools
