#include "tools/svtool/AudioFiles.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace svtool
{
bool readAudioFile (const juce::File& file, AudioFile& result, juce::String& error)
{
    if (!file.existsAsFile())
    {
        error = "Cannot read " + file.getFullPathName() + ": no such file.";
        return false;
    }
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr)
    {
        error = "Cannot read " + file.getFullPathName() + ": not an audio file this tool understands.";
        return false;
    }
    if (reader->lengthInSamples > std::numeric_limits<int>::max() || reader->numChannels < 1)
    {
        error = "Cannot read " + file.getFullPathName() + ": too long or without channels.";
        return false;
    }
    const int length = static_cast<int> (reader->lengthInSamples);
    const int channels = static_cast<int> (reader->numChannels);
    result.audio.setSize (channels, length);
    result.audio.clear();
    if (length > 0 && !reader->read (&result.audio, 0, length, 0, true, true))
    {
        error = "Cannot read " + file.getFullPathName() + ": the samples could not be decoded.";
        return false;
    }
    result.sampleRate = reader->sampleRate;
    result.bitsPerSample = static_cast<int> (reader->bitsPerSample);
    if (!(result.sampleRate > 0.0))
    {
        error = "Cannot read " + file.getFullPathName() + ": it has no valid sample rate.";
        return false;
    }
    return true;
}

bool writeWavFile (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate,
                   int bitsPerSample, juce::String& error)
{
    juce::WavAudioFormat wav;
    if (!wav.getPossibleBitDepths().contains (bitsPerSample))
        bitsPerSample = 24;

    file.deleteFile();
    auto stream = file.createOutputStream();
    if (stream == nullptr)
    {
        error = "Cannot write " + file.getFullPathName() + ".";
        return false;
    }
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (
        stream.get(), sampleRate, static_cast<unsigned int> (audio.getNumChannels()), bitsPerSample, {}, 0));
    if (writer == nullptr)
    {
        error = "Cannot write " + file.getFullPathName() + ": unsupported format.";
        return false;
    }
    stream.release(); // the writer owns the stream now
    if (!writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()))
    {
        error = "Cannot write " + file.getFullPathName() + ".";
        return false;
    }
    return true;
}
} // namespace svtool
