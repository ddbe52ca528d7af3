/*
 * Reads an audio file, analyses its full length and prints the profile, or explains why none could
 * be measured. The analysis only marks a profile as invalid, so the reason is worked out
 * afterwards from the rate, length and frame count.
 */
#include "engine/analysis/Analysis.h"
#include "tools/svtool/AudioFiles.h"
#include "tools/svtool/Commands.h"

#include <iostream>

namespace svtool
{
namespace
{
// Meant for an invalid profile: the last reason is what remains once the others are ruled out. The
// limits in the texts are written out, so they do not follow the constants.
juce::String whyInvalid (const fpAudio::Profile& p, double rate, int numSamples)
{
    // Negated so that a NaN rate is caught too.
    if (!(rate >= fpAudio::analysisMinimumRate))
        return "its sample rate " + juce::String (rate) + " Hz is below 22050 Hz";
    if (numSamples < fpAudio::analysisFftSize)
        return "it holds fewer than 8192 samples";
    if (p.frames == 0)
        return "it is silent";
    return "only " + juce::String (p.frames)
           + " analysis frames lie within 35 dB of the loudest; 8 are needed";
}
} // namespace

// svtool profile IN.wav: measures the file's spectral profile and prints it as profile JSON.
int profileCommand (const juce::StringArray& args)
{
    if (args.size() != 1)
        return fail ("usage: svtool profile IN.wav");

    AudioFile input;
    juce::String error;
    if (!readAudioFile (args[0], input, error))
        return fail (error);
    const int numSamples = input.audio.getNumSamples();
    const juce::File file = juce::File::getCurrentWorkingDirectory().getChildFile (args[0]);

    // The profile is named after the file, so "takes/lead.wav" gives "lead".
    const auto profile =
        fpAudio::analyse (input.audio, input.sampleRate, numSamples, file.getFileNameWithoutExtension());
    if (!profile.valid)
        return fail ("No profile measured from " + args[0] + ": "
                     + whyInvalid (profile, input.sampleRate, numSamples) + ".");

    std::cout << profile.toJsonText().toStdString() << std::flush;
    return 0;
}
} // namespace svtool
