/*
 * Turns one TakeSpec into mono samples, stores samples as a WAV file and measures their level.
 * Rendering runs in two stages, the score first and then the guitar that plays it, both fed from
 * the same spec. The writer and the two meters take plain sample vectors and share no state with
 * the renderer.
 */
#include "tools/digen/Take.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <limits>

namespace digen
{

std::vector<float> renderTake (const TakeSpec& spec)
{
    PerformanceSpec performance;
    performance.kind = spec.kind;
    performance.level = spec.level;
    performance.seconds = spec.seconds;
    performance.seed = spec.seed;
    performance.tempo = spec.tempo;
    performance.notePitch = spec.notePitch;

    // Level and seed go to both stages, so the score and the guitar's own choices follow from the
    // one spec.
    GuitarSpec guitar;
    guitar.sampleRate = spec.sampleRate;
    guitar.level = spec.level;
    guitar.pickup = spec.pickup;
    guitar.seed = spec.seed;
    return playGuitar (perform (performance), spec.seconds, guitar);
}

std::string writeWav (const std::string& path, const std::vector<float>& samples, double sampleRate,
                      SampleFormat format)
{
    // A relative path is resolved against the working directory; an absolute one is used as it
    // stands.
    const juce::File file (
        juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (path.c_str())));
    if (file.isDirectory())
        return "The output path is a folder; give a file name ending in .wav.";
    if (!file.getParentDirectory().isDirectory())
        return "The output folder does not exist: "
               + file.getParentDirectory().getFullPathName().toStdString();

    // Write next to the target and move into place, so a failed write leaves no half file.
    const juce::TemporaryFile temporary (file);
    {
        auto stream = temporary.getFile().createOutputStream();
        if (stream == nullptr)
            return "Cannot write to " + file.getFullPathName().toStdString()
                   + "; check the folder's permissions.";

        juce::WavAudioFormat wav;
        const int bits = format == SampleFormat::float32 ? 32 : 24;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (stream.get(), sampleRate, 1, bits, {}, 0));
        if (writer == nullptr)
            return "The WAV writer refused the format (" + std::to_string (bits) + "-bit at "
                   + std::to_string (static_cast<int> (sampleRate)) + " Hz).";
        // Released only after the null check: when no writer is made, `stream` still owns the
        // stream and closes it on return.
        stream.release(); // the writer owns the stream now

        const float* channels[] = { samples.data() };
        if (!writer->writeFromFloatArrays (channels, 1, static_cast<int> (samples.size())))
            return "Writing the samples failed; is the disk full?";
    }
    // The block above has ended, so the writer has been destroyed, which completes the WAV header
    // and closes the file before the move.
    if (!temporary.overwriteTargetFileWithTemporary())
        return "Cannot replace " + file.getFullPathName().toStdString() + ".";
    return {};
}

double peakDb (const std::vector<float>& samples) noexcept
{
    float peak = 0.0f;
    for (float x : samples)
        peak = std::max (peak, std::abs (x));
    return peak > 0.0f ? 20.0 * std::log10 (peak) : -std::numeric_limits<double>::infinity();
}

double rmsDb (const std::vector<float>& samples) noexcept
{
    double sum = 0.0;
    for (float x : samples)
        sum += static_cast<double> (x) * x;
    // Ten times the log of the mean square equals twenty times the log of the RMS: a constant 0.5
    // gives 0.25, about -6.02 dB. An empty vector leaves the sum at 0 and so never reaches the
    // division.
    return sum > 0.0 ? 10.0 * std::log10 (sum / static_cast<double> (samples.size()))
                     : -std::numeric_limits<double>::infinity();
}

} // namespace digen
