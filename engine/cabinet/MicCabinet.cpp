/*
 * Convolves the input with a kernel for each of two microphone slots, interpolated from a grid of
 * cabinet responses. Each block first hands the settings to the slots, which turn them into glide
 * targets, and then works in segments that end on 32-sample boundaries. Within a segment the
 * glides advance sample by sample, a slot whose kernel inputs have moved gets a new kernel on the
 * boundary sample, and the filters run once for the whole segment. The results are blended, scaled
 * and summed into the buffer. Preparation must come first, because it sizes the vectors that the
 * audio path writes into.
 */
#include "engine/cabinet/MicCabinet.h"

#include "engine/cabinet/VectorKernels.h"

#include <algorithm>
#include <cmath>

namespace fpAudio
{
namespace
{
// Pan law: left and right gains at pan -50, -25, 0, 25, 50.
constexpr float panLeft[5] = { 1.412537f, 1.279701f, 1.0f, 0.573433f, 0.0f };
constexpr float panRight[5] = { 0.0f, 0.573433f, 1.0f, 1.279701f, 1.412537f };

bool isFinite (float x) noexcept
{
    return std::isfinite (x);
}

// The grid neighbours of a placement and their bilinear weights: (d0, p0), (d0, p0 + 1),
// (d0 + 1, p0), (d0 + 1, p0 + 1).
struct Neighbours
{
    int d0, p0;
    float weight[4];

    // Scales position to 0..5 and distance to 0..2, counted in grid steps. The lower index stops
    // one short of the end so that an upper neighbour exists at the far edge too: position 1 gives
    // p0 = 4 and fp = 1, which moves all the position weight to step 5. Position 0.5 with distance
    // 0.75 gives P = 2.5 and D = 1.5, so p0 = 2, d0 = 1 and each weight is 0.25.
    Neighbours (float position, float distance) noexcept
    {
        const float P = std::clamp (position, 0.0f, 1.0f) * 5.0f;
        const float D = std::clamp (distance, 0.0f, 1.0f) * 2.0f;
        p0 = std::min ((int) P, 4);
        d0 = std::min ((int) D, 1);
        const float fp = P - (float) p0, fd = D - (float) d0;
        weight[0] = (1.0f - fp) * (1.0f - fd);
        weight[1] = fp * (1.0f - fd);
        weight[2] = fd * (1.0f - fp);
        weight[3] = fp * fd;
    }
    // Index j follows the order of weight: j / 2 picks the distance and j % 2 the position, so j =
    // 2 means (d0 + 1, p0).
    int distanceStep (int j) const noexcept { return d0 + j / 2; }
    int positionStep (int j) const noexcept { return p0 + j % 2; }
};
} // namespace

std::array<float, 2> MicCabinet::panGains (float pan) noexcept
{
    // Maps the pan to 0..4 along the tables and interpolates linearly between two entries. Pan 10
    // gives w = 2.4, so i = 2 and f = 0.4: left is about 0.829 and right about 1.112. At pan 50, i
    // stays at 3 with f = 1, so i + 1 does not pass the last entry.
    const float w = pan < -50.0f ? 0.0f : (std::clamp (pan, -50.0f, 50.0f) + 50.0f) * 0.04f;
    const int i = std::min ((int) w, 3);
    const float f = w - (float) i;
    return { panLeft[i] + f * (panLeft[i + 1] - panLeft[i]),
             panRight[i] + f * (panRight[i + 1] - panRight[i]) };
}

void MicCabinet::prepare (double rate, std::shared_ptr<const MicGridSet> original,
                          std::shared_ptr<const MicGridSet> privateGrids)
{
    sampleRate = rate;
    originalGrid = std::move (original);
    privateGrid = std::move (privateGrids);
    // Room for the longest kernel in each of the four filters.
    convolver.prepare (2, kernelInterval,
                       std::vector<std::vector<float>> (4, std::vector<float> (maxTaps, 0.0f)));
    // Sized for maxTaps, so a later switch to a bank of another length needs no allocation on the
    // audio thread.
    const size_t spectrumValues =
        (size_t) convolver.tailPartitionsFor (maxTaps) * (size_t) convolver.binsPerPartition();
    // At 44100 Hz the placement glide takes 470 samples and the other glides 705.
    const int placementLength = (int) std::floor (0.010666666666666666 * rate);
    const int shortLength = (int) std::floor (0.016 * rate);
    for (auto& s : slots)
    {
        s.kernel.assign (maxTaps, 0.0f);
        s.previousKernel.assign (maxTaps, 0.0f);
        s.placementRe.assign (spectrumValues * micVariantsPerType, 0.0f);
        s.placementIm.assign (spectrumValues * micVariantsPerType, 0.0f);
        for (auto* v : { &s.previousRe, &s.previousIm, &s.spectrumRe, &s.spectrumIm })
            v->assign (spectrumValues, 0.0f);
        s.position.setLength (placementLength);
        s.distance.setLength (placementLength);
        s.gain.setLength (shortLength);
        s.pan.setLength (shortLength);
        s.crossfade.setLength (shortLength);
    }
    // Gives 32 samples at 48000 Hz and 29 at 44100 Hz. It must be at least 1, because advanceSlot
    // starts the placement glide as the countdown falls to 0, and a countdown that began at 0
    // would never trigger it.
    placementDelay = std::max (1, (int) std::lround (32.0 * rate / 48000.0));
    // A usable bank has at least 1 tap, so the next block sees a change of length and restarts the
    // history.
    historyTaps = 0;
    clearState();
}

void MicCabinet::reset() noexcept
{
    clearState();
}

// Leaves the grids and vector sizes alone, so it can run without allocating. The -1 marks lie
// outside the clamped 0..1 range, so makeKernel cannot mistake them for a kernel that is already
// built.
void MicCabinet::clearState() noexcept
{
    convolver.reset();
    sampleCounter = 0;
    for (auto& s : slots)
    {
        s.bank = nullptr;
        s.type = 0;
        s.speaker = 0;
        s.placementCountdown = 0;
        s.receivedPosition = s.receivedDistance = -1.0f;
        s.usedPosition = s.usedDistance = s.usedCrossfade = -1.0f;
        for (auto* g : { &s.position, &s.distance, &s.gain, &s.pan })
            g->setCurrentAndTarget (0.0f);
        s.crossfade.setCurrentAndTarget (1.0f);
        std::fill (s.kernel.begin(), s.kernel.end(), 0.0f);
        std::fill (s.previousKernel.begin(), s.previousKernel.end(), 0.0f);
        s.placementReady.fill (false);
        s.stepSamplesLeft = 0;
    }
    // Tells the next prepareSlot calls to jump to their settings and build a kernel at once,
    // instead of gliding away from the zeros set here.
    resetPending = true;
}

void MicCabinet::makeKernel (Slot& slot, const MicGridBank* bank, int taps) noexcept
{
    const float position = slot.position.current(), distance = slot.distance.current();
    const float x = slot.crossfade.current();
    if (position == slot.usedPosition && distance == slot.usedDistance && x == slot.usedCrossfade)
        return;
    // loadKernel reads these same three values later, so the spectra it mixes describe the same
    // kernel as the taps built here.
    slot.usedPosition = position;
    slot.usedDistance = distance;
    slot.usedCrossfade = x;
    if (bank == nullptr || taps < 1 || taps > maxTaps)
        return;

    const Neighbours n (position, distance);
    const float w00 = n.weight[0], w01 = n.weight[1], w10 = n.weight[2], w11 = n.weight[3];
    // The pointer steps follow MicGridBank::responseIndex: the next position lies taps further on,
    // the next distance numMicPositions * taps further. This holds only if taps is the bank's own
    // length.
    const float* r00 = bank->response (slot.speaker, slot.type, n.d0, n.p0);
    const float* r01 = r00 + taps;
    const float* r10 = r00 + (size_t) numMicPositions * (size_t) taps;
    const float* r11 = r10 + taps;
    float* kernel = slot.kernel.data();
    const float* previous = slot.previousKernel.data();
    for (int k = 0; k < taps; ++k)
    {
        const float r = w00 * r00[k] + w01 * r01[k] + w10 * r10[k] + w11 * r11[k];
        // With 2048 taps, tap 0 lands in element 2047. previousKernel is reversed in the same way,
        // so the crossfade mixes matching taps.
        const int at = taps - 1 - k;
        kernel[at] = x == 1.0f ? r : previous[at] + x * (r - previous[at]);
    }
}

// Runs once per block for each slot, before any segment. Outside a reset it only sets glide
// targets, countdowns and marks; the kernel is rebuilt later by advanceSlot, on a 32-sample
// boundary.
void MicCabinet::prepareSlot (Slot& s, const MicSlotSettings& settings, const MicGridBank& bank) noexcept
{
    const bool typeInRange = settings.type >= 0 && settings.type < numMicTypes;
    const bool audible = typeInRange && settings.on && bank.typeAvailable[(size_t) settings.type];
    // A slot that is off, or whose type the bank lacks, is silenced through its gain, so it fades
    // out instead of stopping dead. Phase flips the sign, so switching it glides through zero.
    float gain = audible ? dbToGain (std::clamp (settings.level, -40.0f, 6.0f)) : 0.0f;
    if (settings.phase)
        gain = -gain;

    // Clamped for a silent slot too, because its kernel is still built and reads from the bank.
    const int speaker = std::clamp (settings.speaker, 0, std::max (0, bank.speakerCount - 1));
    const int type = std::clamp (settings.type, 0, numMicTypes - 1);
    if (s.bank != &bank || s.type != type || s.speaker != speaker)
    {
        if (!resetPending)
        {
            // Keeps the kernel as last built, even partway through an earlier crossfade, so a
            // second change carries on from there. It has bank.taps taps, since another length
            // would have set resetPending in process.
            std::copy (s.kernel.begin(), s.kernel.end(), s.previousKernel.begin());
            convolver.tailSpectra (s.previousKernel.data(), bank.taps, true, s.previousRe.data(),
                                   s.previousIm.data());
            s.crossfade.setCurrentAndTarget (0.0f);
            if (s.crossfade.lengthInSamples() < 1)
                s.crossfade.setCurrentAndTarget (1.0f);
            else
                s.crossfade.setTarget (1.0f);
        }
        s.bank = &bank;
        s.type = type;
        s.speaker = speaker;
        // The cached spectra belong to the old bank, type or speaker. Resetting the marks as well
        // forces a rebuild even when position, distance and crossfade keep their values.
        s.placementReady.fill (false);
        s.usedPosition = s.usedDistance = s.usedCrossfade = -1.0f;
    }

    const float position = std::clamp (settings.position, 0.0f, 1.0f);
    const float distance = std::clamp (settings.distance, 0.0f, 1.0f);
    const float pan = std::clamp (settings.pan, -50.0f, 50.0f);
    // After a reset there is nothing to glide from, so each value is taken at once and the kernel
    // is loaded before the first segment. The bank differs in this case, so the marks were just
    // set to -1 and makeKernel does build.
    if (resetPending)
    {
        s.receivedPosition = position;
        s.receivedDistance = distance;
        s.placementCountdown = 0;
        s.position.setCurrentAndTarget (position);
        s.distance.setCurrentAndTarget (distance);
        s.gain.setCurrentAndTarget (gain);
        s.pan.setCurrentAndTarget (pan);
        s.crossfade.setCurrentAndTarget (1.0f);
        s.stepSamplesLeft = 0;
        s.placementReady.fill (false);
        makeKernel (s, &bank, bank.taps);
        loadKernel (&s == &slots[0] ? 0 : 1, bank.taps);
        return;
    }
    // Each new placement restarts the countdown, so the glide waits for a pause when blocks are
    // shorter than the delay. At 48000 Hz with 16-sample blocks that each bring a new position,
    // the count goes from 32 to 16 and back to 32, and the glide starts 32 samples after the last
    // change.
    if (position != s.receivedPosition || distance != s.receivedDistance)
    {
        s.receivedPosition = position;
        s.receivedDistance = distance;
        s.placementCountdown = placementDelay;
    }
    s.gain.setTarget (gain);
    s.pan.setTarget (pan);
}

void MicCabinet::loadKernel (int index, int taps) noexcept
{
    auto& s = slots[(size_t) index];
    if (s.bank == nullptr)
        return;
    const size_t values = (size_t) convolver.tailPartitionsFor (taps) * (size_t) convolver.binsPerPartition();
    // Each placement occupies the room of the longest kernel; a shorter one fills only the first
    // values entries of it.
    const size_t stride = s.previousRe.size();
    const Neighbours n (s.usedPosition, s.usedDistance);
    float* re = s.spectrumRe.data();
    float* im = s.spectrumIm.data();
    std::fill (re, re + values, 0.0f);
    std::fill (im, im + values, 0.0f);
    for (int j = 0; j < 4; ++j)
    {
        const float w = n.weight[j];
        // Skipping zero weights also avoids transforming placements that are not needed. Position
        // 0.5 at distance 0 has weights 0.5, 0.5, 0 and 0, so only position steps 2 and 3 are
        // read.
        if (w == 0.0f)
            continue;
        const int d = n.distanceStep (j), p = n.positionStep (j);
        const size_t at = (size_t) (d * numMicPositions + p);
        float* placementRe = s.placementRe.data() + at * stride;
        float* placementIm = s.placementIm.data() + at * stride;
        if (!s.placementReady[at])
        {
            convolver.tailSpectra (s.bank->response (s.speaker, s.type, d, p), taps, false, placementRe,
                                   placementIm);
            s.placementReady[at] = true;
        }
        for (size_t k = 0; k < values; ++k)
        {
            re[k] += w * placementRe[k];
            im[k] += w * placementIm[k];
        }
    }
    const float x = s.usedCrossfade;
    // Repeats the crossfade of makeKernel on the spectra, so that they match the taps handed over
    // with them.
    if (x != 1.0f)
        for (size_t k = 0; k < values; ++k)
        {
            re[k] = s.previousRe[k] + x * (re[k] - s.previousRe[k]);
            im[k] = s.previousIm[k] + x * (im[k] - s.previousIm[k]);
        }
    convolver.setFilter (2 * index, s.kernel.data(), taps, re, im);
}

// Moves one slot on by one sample. It has to be called for every sample in order, because the
// countdown and the glides count in samples, while rebuild is true only on a boundary.
void MicCabinet::advanceSlot (int index, bool rebuild, int taps) noexcept
{
    auto& s = slots[(size_t) index];
    if (s.placementCountdown > 0 && --s.placementCountdown == 0)
    {
        s.position.setTarget (s.receivedPosition);
        s.distance.setTarget (s.receivedDistance);
    }
    s.position.next();
    s.distance.next();
    s.crossfade.next();
    if (rebuild
        && (s.position.current() != s.usedPosition || s.distance.current() != s.usedDistance
            || s.crossfade.current() != s.usedCrossfade))
    {
        // The running kernel becomes the one blended out; the new one takes its place.
        convolver.swapFilters (2 * index, 2 * index + 1);
        // The swap has to come first: loadKernel overwrites filter 2 * index, which until then
        // holds the kernel that the blend still needs.
        makeKernel (s, s.bank, taps);
        loadKernel (index, taps);
        // Lasts exactly until the next boundary, so the old filter has been blended out before
        // another rebuild can replace it.
        s.stepSamplesLeft = kernelInterval;
    }
}

void MicCabinet::process (juce::AudioBuffer<float>& buffer, const MicCabinetSettings& settings) noexcept
{
    const int numSamples = buffer.getNumSamples();
    const int numChannels = std::min (buffer.getNumChannels(), 2);
    if (numChannels <= 0)
        return;

    const auto& grid = settings.source ? privateGrid : originalGrid;
    // Without a bank inside these limits the output is silence. maxTaps is the length that prepare
    // sized the kernels and spectra for.
    const bool usable = grid != nullptr && settings.bank >= 0 && settings.bank < (int) grid->banks.size()
                        && grid->banks[(size_t) settings.bank].taps >= 1
                        && grid->banks[(size_t) settings.bank].taps <= maxTaps;
    if (!usable)
    {
        buffer.clear();
        return;
    }
    const MicGridBank& bank = grid->banks[(size_t) settings.bank];
    const int taps = bank.taps;
    if (taps != historyTaps)
    {
        // A new length starts from silence, on a fresh 32-sample grid.
        historyTaps = taps;
        convolver.reset();
        sampleCounter = 0;
        resetPending = true;
    }

    prepareSlot (slots[0], settings.A, bank);
    prepareSlot (slots[1], settings.B, bank);
    // Cleared only now, because both slots must see the flag.
    resetPending = false;

    float* left = buffer.getWritePointer (0);
    // With one channel this is the same pointer as left, so both convolver inputs carry the same
    // signal.
    float* right = buffer.getWritePointer (numChannels - 1);

    // Kernels change only every 32 samples, so the work runs in segments that end on those
    // boundaries (the convolver's partitions): within one, every kernel is fixed.
    for (int n = 0; n < numSamples;)
    {
        // Starting at counter 20, a block of 100 samples is split into 12, 32, 32 and 24.
        const int length = std::min (numSamples - n, kernelInterval - (int) (sampleCounter % kernelInterval));
        float input[2][kernelInterval];
        for (int m = 0; m < length; ++m)
        {
            // A NaN or infinity would otherwise enter the shared input history and spoil later
            // output as well.
            input[0][m] = isFinite (left[n + m]) ? left[n + m] : 0.0f;
            input[1][m] = isFinite (right[n + m]) ? right[n + m] : 0.0f;
        }

        // Per-sample glides; a kernel rebuild can only fall on the segment's first sample.
        float gain[2][kernelInterval], panLeftGain[2][kernelInterval], panRightGain[2][kernelInterval];
        float blend[2][kernelInterval];
        bool audible[2] = { false, false }, blending[2] = { false, false };
        for (int m = 0; m < length; ++m)
        {
            const bool rebuild = (sampleCounter + m) % kernelInterval == 0;
            for (int i = 0; i < 2; ++i)
            {
                auto& s = slots[(size_t) i];
                advanceSlot (i, rebuild, taps);
                const auto pan = panGains (s.pan.next());
                panLeftGain[i][m] = pan[0];
                panRightGain[i][m] = pan[1];
                gain[i][m] = s.gain.next();
                // One sample above the threshold (-180 dB) keeps the slot's filter running for the
                // whole segment.
                audible[i] = audible[i] || std::abs (gain[i][m]) > 1e-9f;
                blend[i][m] = 1.0f;
                if (s.stepSamplesLeft > 0)
                {
                    // Rises from 1/32 on the rebuild's first sample, when stepSamplesLeft is 32,
                    // to 1 on the last, when it is 1.
                    blend[i][m] = (float) (kernelInterval + 1 - s.stepSamplesLeft) / (float) kernelInterval;
                    blending[i] = true;
                    --s.stepSamplesLeft;
                }
            }
        }

        bool active[4];
        float results[4][2][kernelInterval];
        float* channelsOut[4][2];
        float* const* outputs[4];
        for (int i = 0; i < 2; ++i)
        {
            active[2 * i] = audible[i];
            // The old kernel costs a convolution only while it is being blended out.
            active[2 * i + 1] = audible[i] && blending[i];
        }
        for (int f = 0; f < 4; ++f)
        {
            channelsOut[f][0] = results[f][0];
            channelsOut[f][1] = results[f][1];
            outputs[f] = channelsOut[f];
        }
        const float* in[2] = { input[0], input[1] };
        convolver.process (in, length, active, outputs);

        for (int m = 0; m < length; ++m)
        {
            float sumLeft = 0.0f, sumRight = 0.0f;
            for (int i = 0; i < 2; ++i)
            {
                if (!audible[i] || std::abs (gain[i][m]) <= 1e-9f)
                    continue;
                float a = results[2 * i][0][m], b = results[2 * i][1][m];
                if (blending[i])
                {
                    // Move from the previous kernel's output to the new one's.
                    const float a0 = results[2 * i + 1][0][m], b0 = results[2 * i + 1][1][m];
                    a = a0 + blend[i][m] * (a - a0);
                    b = b0 + blend[i][m] * (b - b0);
                }
                sumLeft += gain[i][m] * a * panLeftGain[i][m];
                sumRight += gain[i][m] * b * panRightGain[i][m];
            }
            // The segment's input was copied above, so the buffer can be overwritten in place. A
            // mono buffer keeps the left sum; writing the right one would replace it.
            left[n + m] = sumLeft;
            if (numChannels == 2)
                right[n + m] = sumRight;
        }

        // Runs on across blocks, so the boundaries do not depend on the host's block sizes.
        sampleCounter += length;
        n += length;
    }
}

} // namespace fpAudio
