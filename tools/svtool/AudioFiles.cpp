#include "tools/svtool/AudioFiles.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace svtool
{
bool readAudioFile (const juce::String& path, AudioFile& result, juce::String& error)
{
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (path);
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr)
    {
        error = "Cannot read " + path + " as an audio file.";
        return false;
    }
    if (reader->lengthInSamples > maxAudioFileFrames)
    {
        error = path + " is too long (more than " + juce::String (maxAudioFileFrames) + " sample frames).";
        return false;
    }
    const int numSamples = static_cast<int> (reader->lengthInSamples);
    const int numChannels = static_cast<int> (juce::jmin (reader->numChannels, 2u));
    if (numChannels < 1)
    {
        error = path + " holds no audio channel.";
        return false;
    }
    if (!(reader->sampleRate > 0.0))
    {
        error = path + " has no valid sample rate.";
        return false;
    }
    result.audio.setSize (numChannels, numSamples);
    result.audio.clear();
    if (!reader->read (&result.audio, 0, numSamples, 0, true, numChannels > 1))
    {
        error = "Cannot read the samples of " + path + ".";
        return false;
    }
    result.sampleRate = reader->sampleRate;
    result.bitsPerSample = static_cast<int> (reader->bitsPerSample);
    return true;
}

bool writeWavFile (const juce::String& path, const juce::AudioBuffer<float>& audio, double sampleRate,
                   int bitsPerSample, juce::String& error)
{
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (path);
    juce::WavAudioFormat wav;
    if (!wav.getPossibleBitDepths().contains (bitsPerSample))
        bitsPerSample = 24;

    file.deleteFile();
    auto stream = file.createOutputStream();
    if (stream == nullptr)
    {
        error = "Cannot write " + path + ".";
        return false;
    }
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (
        stream.get(), sampleRate, static_cast<unsigned int> (audio.getNumChannels()), bitsPerSample, {}, 0));
    if (writer == nullptr)
    {
        error = "Cannot write " + path + ": unsupported format.";
        return false;
    }
    stream.release(); // the writer owns the stream now
    if (!writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()))
    {
        error = "Cannot write " + path + ".";
        return false;
    }
    return true;
}
} // namespace svtool
