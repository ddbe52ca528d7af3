#include "engine/analysis/Analysis.h"
#include "tools/svtool/Commands.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <iostream>

namespace svtool
{
namespace
{
// Longest file the command reads whole into memory: 2^27 sample frames (46 minutes at 48 kHz,
// 1 GiB as two channels of floats), far more than a learn take.
constexpr juce::int64 maxFrames = juce::int64 (1) << 27;

juce::String whyInvalid (const fpAudio::Profile& p, double rate, int numSamples)
{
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

    const juce::File file = juce::File::getCurrentWorkingDirectory().getChildFile (args[0]);
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr)
        return fail ("Cannot read " + args[0] + " as an audio file.");
    if (reader->lengthInSamples > maxFrames)
        return fail (args[0] + " is too long to profile (more than " + juce::String (maxFrames)
                     + " sample frames).");

    const int numSamples = static_cast<int> (reader->lengthInSamples);
    const int numChannels = static_cast<int> (juce::jmin (reader->numChannels, 2u));
    if (numChannels < 1)
        return fail (args[0] + " holds no audio channel.");
    juce::AudioBuffer<float> audio (numChannels, numSamples);
    if (!reader->read (&audio, 0, numSamples, 0, true, numChannels > 1))
        return fail ("Cannot read the samples of " + args[0] + ".");

    const auto profile =
        fpAudio::analyse (audio, reader->sampleRate, numSamples, file.getFileNameWithoutExtension());
    if (!profile.valid)
        return fail ("No profile measured from " + args[0] + ": "
                     + whyInvalid (profile, reader->sampleRate, numSamples) + ".");

    std::cout << profile.toJsonText().toStdString() << std::flush;
    return 0;
}
} // namespace svtool
