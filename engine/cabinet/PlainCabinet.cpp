/*
 * Prepares one response per cabinet, runs them through a shared convolver and mixes the results
 * with one gliding weight per cabinet. prepare has to come first: until it has filled the
 * responses, process and listen return at once. Both of these feed the same input history, so a
 * block should go to one of them, not both. process also renders and mixes through processChunk,
 * while listen only records the input and sets the weights without a glide.
 */
#include "engine/cabinet/PlainCabinet.h"

#include "engine/cabinet/MicResample.h"

#include <climits>
#include <cmath>

namespace fpAudio
{
namespace
{
// Partitions of 128 samples at 48 kHz, longer at high rates so that the work per second of
// audio stays about the same.
int partitionFor (double sampleRate)
{
    int p = 128;
    // The factor 0.75 puts the first doubling above 64000 Hz: 44100 and 48000 keep 128, 96000
    // gives 256 and 192000 gives 512.
    while (p * 48000.0 < 128.0 * sampleRate * 0.75)
        p *= 2;
    return p;
}
} // namespace

std::vector<float> PlainCabinet::prepareResponse (const ImpulseResponse& ir, double sampleRate)
{
    // -80 dB is an amplitude of 0.0001. Trimming the front also removes any leading delay, so the
    // response starts at its first audible sample.
    const float threshold = std::pow (10.0f, -80.0f / 20.0f);
    const auto& s = ir.samples;
    size_t first = 0, last = s.size();
    while (first < last && std::abs (s[first]) < threshold)
        ++first;
    while (last > first && std::abs (s[last - 1]) < threshold)
        --last;
    std::vector<float> h;
    // The convolver needs at least one tap, so an entirely silent response becomes a single zero.
    if (first == last)
        h.assign (1, 0.0f);
    else
        h.assign (s.begin() + (std::ptrdiff_t) first, s.begin() + (std::ptrdiff_t) last);

    if (ir.sampleRate > 0.0 && ir.sampleRate != sampleRate)
    {
        const SincResampler resampler ((int) h.size(), ir.sampleRate, sampleRate, INT_MAX);
        // Very short responses can round to no output at all: one tap from 96000 to 44100 Hz gives
        // 0.46, hence 0. The buffer still holds one zero sample then.
        std::vector<float> resampled ((size_t) std::max (1, resampler.outputLength()), 0.0f);
        if (resampler.outputLength() > 0)
            resampler.apply (h.data(), resampled.data());
        h = std::move (resampled);
    }

    double energy = 0.0;
    for (float x : h)
        energy += (double) x * (double) x;
    // Below this energy the response is left as it is, which avoids dividing by zero and boosting
    // near silence. An energy of 4 gives a scale of 0.125 / 2 = 0.0625.
    if (energy >= 1e-8)
    {
        const double scale = 0.125 / std::sqrt (energy);
        for (auto& x : h)
            x = (float) (x * scale);
    }
    return h;
}

juce::Result PlainCabinet::prepare (double sampleRate, int maxBlockSize, const CabinetWavs& wavs)
{
    rate = sampleRate;
    maxBlock = std::max (1, maxBlockSize);
    loadStatus = juce::Result::ok();
    responses.assign ((size_t) numCabinets, {});
    for (int c = 0; c < numCabinets; ++c)
    {
        ImpulseResponse ir;
        const auto read = readImpulseResponse (wavs[(size_t) c], ir);
        if (read.failed())
        {
            // Keep the cabinet choice working, but tell the caller the cabinet is missing.
            if (loadStatus.wasOk())
                loadStatus = read;
            // The impulse still passes through prepareResponse, which scales it to 0.125; giving
            // it the target rate skips resampling.
            ir.samples.assign (1, 1.0f);
            ir.sampleRate = sampleRate;
        }
        responses[(size_t) c] = prepareResponse (ir, sampleRate);
    }
    convolver.prepare (2, partitionFor (sampleRate), responses);

    outputs.assign ((size_t) numCabinets * 2 * (size_t) maxBlock, 0.0f);
    for (int c = 0; c < numCabinets; ++c)
    {
        // These tables hold raw pointers into outputs and into this object, so they hold only
        // until outputs is resized or the object is copied or moved.
        for (int ch = 0; ch < 2; ++ch)
            outputChannels[(size_t) c][(size_t) ch] =
                outputs.data() + ((size_t) c * 2 + (size_t) ch) * (size_t) maxBlock;
        outputTable[(size_t) c] = outputChannels[(size_t) c].data();
    }
    // The length counts samples, as processChunk calls next() once per sample: 1920 at 48000 Hz.
    const int glide = (int) std::floor (0.04 * sampleRate);
    for (auto& w : weights)
        w.setLength (glide); // at rest on its target

    return loadStatus;
}

void PlainCabinet::reset() noexcept
{
    convolver.reset();
}

void PlainCabinet::process (juce::AudioBuffer<float>& buffer, int cabinet) noexcept
{
    const int numChannels = std::min (buffer.getNumChannels(), 2);
    if (numChannels <= 0 || responses.empty())
        return;

    const int chosen = std::clamp (cabinet, 0, numCabinets - 1);
    for (int c = 0; c < numCabinets; ++c)
        weights[(size_t) c].setTarget (c == chosen ? 1.0f : 0.0f);

    // The output buffers hold maxBlock samples per channel, so longer buffers are cut up: 1200
    // samples with a maxBlock of 512 run as 512, 512 and 176.
    for (int start = 0; start < buffer.getNumSamples(); start += maxBlock)
        processChunk (buffer, start, std::min (maxBlock, buffer.getNumSamples() - start), numChannels);
}

void PlainCabinet::listen (const juce::AudioBuffer<float>& buffer, int cabinet) noexcept
{
    const int numChannels = std::min (buffer.getNumChannels(), 2);
    if (numChannels <= 0 || responses.empty())
        return;
    const int chosen = std::clamp (cabinet, 0, numCabinets - 1);
    for (int c = 0; c < numCabinets; ++c)
        weights[(size_t) c].setCurrentAndTarget (c == chosen ? 1.0f : 0.0f);
    // With no filter active the convolver still stores the input and transforms finished
    // partitions, but writes no output.
    const std::array<bool, numCabinets> none{};
    for (int start = 0; start < buffer.getNumSamples(); start += maxBlock)
    {
        // The convolver is prepared for two channels, so a mono buffer passes its only channel
        // twice.
        const float* input[2] = { buffer.getReadPointer (0, start),
                                  buffer.getReadPointer (numChannels - 1, start) };
        convolver.process (input, std::min (maxBlock, buffer.getNumSamples() - start), none.data(),
                           outputTable.data());
    }
}

void PlainCabinet::processChunk (juce::AudioBuffer<float>& buffer, int start, int numSamples,
                                 int numChannels) noexcept
{
    // A weight leaving zero still reads 0 at first, so isMoving() is needed to catch the start of
    // a fade-in. The flags are fixed for the chunk: a fade-out that ends inside it is rendered to
    // the chunk's end.
    for (int c = 0; c < numCabinets; ++c)
        active[(size_t) c] = weights[(size_t) c].current() != 0.0f || weights[(size_t) c].isMoving();

    const float* input[2] = { buffer.getReadPointer (0, start),
                              buffer.getReadPointer (numChannels - 1, start) };
    convolver.process (input, numSamples, active.data(), outputTable.data());

    // Writing in place works because the convolver has already taken this chunk into its history.
    float* out[2] = { buffer.getWritePointer (0, start), buffer.getWritePointer (numChannels - 1, start) };
    for (int s = 0; s < numSamples; ++s)
    {
        float left = 0.0f, right = 0.0f;
        for (int c = 0; c < numCabinets; ++c)
        {
            if (!active[(size_t) c])
                continue;
            const float w = weights[(size_t) c].next();
            left += w * outputChannels[(size_t) c][0][s];
            right += w * outputChannels[(size_t) c][1][s];
        }
        out[0][s] = left;
        // In mono both pointers name the same channel, and this test keeps the right sum from
        // overwriting the left.
        if (numChannels == 2)
            out[1][s] = right;
    }
}

} // namespace fpAudio
