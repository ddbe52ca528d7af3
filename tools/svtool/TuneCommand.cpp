#include "engine/pitch/NoteNames.h"
#include "engine/pitch/PitchDetection.h"
#include "tools/svtool/AudioFiles.h"
#include "tools/svtool/Commands.h"

#include <cstdio>

namespace svtool
{
// svtool tune IN.wav: runs the tuner's pitch detection over consecutive windows of 4096
// samples of the first channel (the tuner's window) and prints one line per window: the
// nearest note and its offset in cents ("A4 +1.2"), or "-" when the window has no pitch the
// tuner would accept (no detection, or a confidence of 0.6 or less).
int tuneCommand (const juce::StringArray& args)
{
    if (args.size() != 1)
        return fail ("usage: svtool tune IN.wav");

    AudioFile input;
    juce::String error;
    if (!readAudioFile (args[0], input, error))
        return fail (error);

    constexpr int window = 4096;
    const float* samples = input.audio.getReadPointer (0);
    for (int start = 0; start + window <= input.audio.getNumSamples(); start += window)
    {
        float confidence = 0.0f;
        const float hz = svTools::detectPitch (samples + start, window, input.sampleRate, confidence);
        const auto reading = svTools::nearestNote (hz);
        if (hz > 0.0f && confidence > 0.6f && reading.note >= 0)
            std::printf ("%s %+.1f\n", svTools::noteName (reading.note).c_str(),
                         static_cast<double> (reading.cents));
        else
            std::printf ("-\n");
    }
    std::fflush (stdout);
    return 0;
}
} // namespace svtool
