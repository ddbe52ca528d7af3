#include "engine/pitch/PitchShifter.h"
#include "tools/svtool/AudioFiles.h"
#include "tools/svtool/Commands.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace svtool
{
// svtool shift SEMITONES IN.wav OUT.wav: transposes a file by whole semitones (-12..12) with
// the live transpose's shifter, in blocks of 128 samples. The output has the input's length,
// channels, rate and bit depth; the shifter's own delay is kept, as it is live.
int shiftCommand (const juce::StringArray& args)
{
    if (args.size() != 3)
        return fail ("usage: svtool shift SEMITONES IN.wav OUT.wav");

    auto digits = args[0].trim();
    if (digits.startsWithChar ('+') || digits.startsWithChar ('-'))
        digits = digits.substring (1);
    const bool whole = digits.isNotEmpty() && digits.containsOnly ("0123456789") && digits.length() <= 3;
    const int semitones = args[0].trim().getIntValue();
    if (!whole || semitones < -12 || semitones > 12)
        return fail ("The shift must be a whole number of semitones from -12 to 12, not \"" + args[0]
                     + "\".");

    AudioFile input;
    juce::String error;
    if (!readAudioFile (args[1], input, error))
        return fail (error);

    auto& audio = input.audio;
    juce::ScopedNoDenormals noDenormals;
    svTools::PitchShifter shifter;
    shifter.prepare (input.sampleRate);
    constexpr int block = 128;
    for (int start = 0; start < audio.getNumSamples(); start += block)
    {
        const int n = std::min (block, audio.getNumSamples() - start);
        juce::AudioBuffer<float> view (audio.getArrayOfWritePointers(), audio.getNumChannels(), start, n);
        shifter.process (view, n, static_cast<float> (semitones));
    }

    if (!writeWavFile (args[2], audio, input.sampleRate, input.bitsPerSample, error))
        return fail (error);
    return 0;
}
} // namespace svtool
