/*
 * Runs several FIR filters over one input, splitting each into a directly computed head of one
 * partition and a tail computed from spectra. process appends input to recent and adds both parts
 * for the active filters. When a partition fills up, finishPartition stores its spectrum in a ring
 * shared by the filters and marks their tails stale; renderTail rebuilds a tail only when an
 * active filter next needs it. prepare sizes the buffers and must come before the rest.
 */
#include "engine/cabinet/SharedInputConvolver.h"

#include "engine/cabinet/VectorKernels.h"

#include <algorithm>
#include <cassert>

namespace fpAudio
{

void SharedInputConvolver::prepare (int numChannels, int partitionSize,
                                    const std::vector<std::vector<float>>& responses)
{
    assert (numChannels >= 1 && numChannels <= 2);
    channels = numChannels;
    partition = partitionSize;
    bins = partition + 1;
    // Twice the partition length leaves room for P taps against 2P inputs, so the last P results
    // are free of circular wraparound.
    fft.prepare (2 * partition);

    timeScratch.assign ((size_t) (2 * partition), 0.0f);
    filters.assign (responses.size(), {});
    int longest = 0;
    for (size_t i = 0; i < responses.size(); ++i)
    {
        const auto& h = responses[i];
        auto& f = filters[i];
        const int length = (int) h.size();
        // Tap 0 goes last, so a forward dot product pairs it with the newest sample. Short
        // responses leave zeros at the front.
        f.headReversed.assign ((size_t) partition, 0.0f);
        for (int k = 0; k < std::min (length, partition); ++k)
            f.headReversed[(size_t) (partition - 1 - k)] = h[(size_t) k];
        // With P = 128, 300 taps need 2 tail partitions, the second holding the remaining 44 taps.
        // capacity keeps this size as the limit for setFilter.
        f.tailPartitions = f.capacity = tailPartitionsFor (length);
        f.re.assign ((size_t) f.tailPartitions * (size_t) bins, 0.0f);
        f.im.assign (f.re.size(), 0.0f);
        for (int p = 0; p < f.tailPartitions; ++p)
        {
            const int start = (p + 1) * partition;
            transformPartition (h.data() + start, std::min (partition, length - start),
                                f.re.data() + (size_t) p * (size_t) bins,
                                f.im.data() + (size_t) p * (size_t) bins);
        }
        f.tail.assign ((size_t) (channels * partition), 0.0f);
        longest = std::max (longest, f.tailPartitions);
    }

    // At least one slot is kept even when no filter has a tail, since finishPartition takes a
    // remainder by this count and stores a spectrum regardless.
    historySlots = std::max (1, longest);
    recent.assign ((size_t) channels, std::vector<float> ((size_t) (2 * partition), 0.0f));
    historyRe.assign ((size_t) channels, std::vector<float> ((size_t) historySlots * (size_t) bins, 0.0f));
    historyIm.assign ((size_t) channels, std::vector<float> ((size_t) historySlots * (size_t) bins, 0.0f));
    accRe.assign ((size_t) bins, 0.0f);
    accIm.assign ((size_t) bins, 0.0f);
    reset();
}

void SharedInputConvolver::transformPartition (const float* taps, int count, float* re, float* im) noexcept
{
    // Clearing the whole buffer provides the zero padding after the taps, which the overlap-save
    // method depends on.
    std::fill (timeScratch.begin(), timeScratch.end(), 0.0f);
    std::copy (taps, taps + count, timeScratch.begin());
    fft.forward (timeScratch.data(), re, im);
    // The inverse transform is unscaled; the filter carries the 1 / (2P).
    const float inverseScale = 1.0f / (float) (2 * partition);
    for (int k = 0; k < bins; ++k)
    {
        re[k] *= inverseScale;
        im[k] *= inverseScale;
    }
}

void SharedInputConvolver::tailSpectra (const float* taps, int length, bool reversed, float* re,
                                        float* im) noexcept
{
    assert (partition <= 1024);
    // A stack array avoids allocation and holds the taps in rising order, whichever way the source
    // runs. Reversed with 300 taps and P = 128, tap 128 is read from index 171.
    float block[1024];
    const int parts = tailPartitionsFor (length);
    for (int p = 0; p < parts; ++p)
    {
        const int start = (p + 1) * partition;
        const int count = std::min ({ partition, length - start, (int) std::size (block) });
        for (int k = 0; k < count; ++k)
            block[k] = reversed ? taps[length - 1 - (start + k)] : taps[start + k];
        transformPartition (block, count, re + (size_t) p * (size_t) bins, im + (size_t) p * (size_t) bins);
    }
}

void SharedInputConvolver::setFilter (int index, const float* reversed, int length, const float* re,
                                      const float* im) noexcept
{
    auto& f = filters[(size_t) index];
    // The spectra were sized for capacity tail partitions, so this bound keeps the copies below
    // inside them. swapFilters exchanges whole filters, so capacity stays with its arrays.
    length = std::clamp (length, 0, (f.capacity + 1) * partition);
    std::fill (f.headReversed.begin(), f.headReversed.end(), 0.0f);
    const int head = std::min (length, partition);
    for (int k = 0; k < head; ++k)
        f.headReversed[(size_t) (partition - 1 - k)] = reversed[length - 1 - k];
    // A shorter filter leaves old spectra behind the new ones, but renderTail stops at
    // tailPartitions and doesn't read them.
    f.tailPartitions = tailPartitionsFor (length);
    const size_t values = (size_t) f.tailPartitions * (size_t) bins;
    std::copy (re, re + values, f.re.begin());
    std::copy (im, im + values, f.im.begin());
    // The input history is untouched, so the next active run can rebuild the tail from it with the
    // new taps.
    f.tailValid = false;
}

void SharedInputConvolver::reset() noexcept
{
    for (auto& r : recent)
        std::fill (r.begin(), r.end(), 0.0f);
    for (auto& h : historyRe)
        std::fill (h.begin(), h.end(), 0.0f);
    for (auto& h : historyIm)
        std::fill (h.begin(), h.end(), 0.0f);
    for (auto& f : filters)
    {
        std::fill (f.tail.begin(), f.tail.end(), 0.0f);
        f.tailValid = true; // silence before: the tail of the first partition is zero
    }
    position = 0;
    newest = 0;
}

// Computes a filter's tail for the whole current partition. Its taps reach back at least P
// samples, so only finished partitions matter and the result is known before the new samples
// arrive, which is why no latency is added.
void SharedInputConvolver::renderTail (Filter& f) noexcept
{
    f.tailValid = true;
    if (f.tailPartitions == 0)
    {
        std::fill (f.tail.begin(), f.tail.end(), 0.0f);
        return;
    }
    for (int c = 0; c < channels; ++c)
    {
        std::fill (accRe.begin(), accRe.end(), 0.0f);
        std::fill (accIm.begin(), accIm.end(), 0.0f);
        // Partition p (1-based) meets the spectrum p - 1 partitions older than the newest: the
        // slots from the newest down to 0, then from the last slot down.
        const auto bins_ = (std::ptrdiff_t) bins;
        const float* xRe = historyRe[(size_t) c].data();
        const float* xIm = historyIm[(size_t) c].data();
        // With 4 slots, newest = 1 and 4 tail partitions, the first run reads slots 1 and 0 and
        // the second reads 3 and 2.
        const int firstRun = std::min (f.tailPartitions, newest + 1);
        vectorKernels::complexMultiplyAddRun (xRe + newest * bins_, xIm + newest * bins_, -bins_, f.re.data(),
                                              f.im.data(), firstRun, bins, accRe.data(), accIm.data());
        if (f.tailPartitions > firstRun)
            vectorKernels::complexMultiplyAddRun (
                xRe + (historySlots - 1) * bins_, xIm + (historySlots - 1) * bins_, -bins_,
                f.re.data() + firstRun * bins_, f.im.data() + firstRun * bins_, f.tailPartitions - firstRun,
                bins, accRe.data(), accIm.data());
        fft.inverse (accRe.data(), accIm.data(), timeScratch.data());
        // The first P values contain circular wraparound and are dropped.
        std::copy (timeScratch.begin() + partition, timeScratch.end(),
                   f.tail.begin() + (size_t) (c * partition));
    }
}

void SharedInputConvolver::finishPartition() noexcept
{
    // Advancing first makes the new spectrum replace the oldest one in the ring.
    newest = (newest + 1) % historySlots;
    for (int c = 0; c < channels; ++c)
    {
        auto& r = recent[(size_t) c];
        const size_t x = (size_t) newest * (size_t) bins;
        // The transform covers the previous and the just finished partition together, so it has to
        // run before the copy below shifts the samples.
        fft.forward (r.data(), historyRe[(size_t) c].data() + x, historyIm[(size_t) c].data() + x);
        std::copy (r.begin() + partition, r.end(), r.begin());
    }
    position = 0;
    // Idle filters are marked too, so one that becomes active later renders from the current
    // history and not from an old tail.
    for (auto& f : filters)
        f.tailValid = false;
}

void SharedInputConvolver::process (const float* const* input, int numSamples, const bool* active,
                                    float* const* const* output) noexcept
{
    int done = 0;
    while (done < numSamples)
    {
        // A run stops at the partition boundary, since the tail changes there: with P = 128,
        // position 100 and 64 new samples, the runs are 28 and 36.
        const int run = std::min (numSamples - done, partition - position);
        // Input is stored whether or not a filter is active, which keeps the history complete for
        // later switches.
        for (int c = 0; c < channels; ++c)
            std::copy (input[c] + done, input[c] + done + run,
                       recent[(size_t) c].begin() + partition + position);

        for (size_t i = 0; i < filters.size(); ++i)
        {
            if (!active[i])
                continue;
            auto& f = filters[i];
            if (!f.tailValid)
                renderTail (f);
            // With one channel both pointers name the same samples, and the second result is
            // discarded below.
            const float* left = recent[0].data();
            const float* right = recent[(size_t) (channels - 1)].data();
            float* outLeft = output[i][0] + done;
            float* outRight = output[i][channels - 1] + done;
            for (int s = 0; s < run; ++s)
            {
                const int q = position + s;
                float a = 0.0f, b = 0.0f;
                // The window covers indices q + 1 to q + P of recent, ending at the newest sample.
                // It doesn't reach the older samples that finishPartition leaves beyond that
                // point.
                vectorKernels::dotPair (f.headReversed.data(), left + q + 1, right + q + 1, partition, a, b);
                outLeft[s] = a + f.tail[(size_t) q];
                if (channels == 2)
                    outRight[s] = b + f.tail[(size_t) (partition + q)];
            }
        }

        position += run;
        done += run;
        // This comes after the filters have rendered, because it shifts recent and makes their
        // tails stale.
        if (position == partition)
            finishPartition();
    }
}

} // namespace fpAudio
