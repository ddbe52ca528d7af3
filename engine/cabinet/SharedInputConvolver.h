#pragma once

#include "engine/core/RealFft.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace fpAudio
{

// Several FIR filters run over the same input with no latency, each as a uniformly
// partitioned convolution that shares one history of input spectra.
//
// Every partition of P input samples is transformed once, however many filters there are. A
// filter's first P taps run directly in the time domain, sample by sample; its later taps are
// summed in the frequency domain from the shared spectrum history once per partition. A
// filter's output is a function of the input history alone (overlap-save keeps no per-filter
// state), so a filter that sat idle for any time renders exactly from the sample it is asked
// for again: idle filters cost nothing and switching between them needs no warm-up.
class SharedInputConvolver
{
public:
    // Sizes everything for up to two channels, partitions of `partitionSize` samples (a power
    // of two) and the given impulse responses (each at least one tap). Allocates; clears.
    void prepare (int numChannels, int partitionSize, const std::vector<std::vector<float>>& filters);

    // Clears the input history. No allocation.
    void reset() noexcept;

    int numFilters() const noexcept { return (int) filters.size(); }
    int partitionSize() const noexcept { return partition; }
    // Samples of the current partition already taken in (0 at a partition boundary).
    int partitionPosition() const noexcept { return position; }

    // The number of spectrum partitions (beyond the first, time-domain one) and of bins per
    // partition that a filter of `length` taps has.
    int tailPartitionsFor (int length) const noexcept
    {
        return std::max (0, (length + partition - 1) / partition - 1);
    }
    int binsPerPartition() const noexcept { return bins; }

    // The tail spectra of `length` taps (time-reversed when `reversed`: taps[length - 1 - k] is
    // tap k) into re and im, tailPartitionsFor(length) x binsPerPartition() values each, in the
    // form the filters hold them. Spectra are linear in the taps, so a caller may blend spectra
    // it keeps instead of transforming a blended response. No allocation.
    void tailSpectra (const float* taps, int length, bool reversed, float* re, float* im) noexcept;

    // Replaces filter `index` by `length` taps given time-reversed and their tail spectra (as
    // tailSpectra gives them), at most as long as the response it was prepared with. Exact only at
    // a partition boundary (partitionPosition() == 0): the filter then applies from the next
    // sample on. No allocation; audio-thread safe.
    void setFilter (int index, const float* reversed, int length, const float* re, const float* im) noexcept;

    // Exchanges two filters (their taps, spectra and rendered tails). No allocation.
    void swapFilters (int a, int b) noexcept { std::swap (filters[(size_t) a], filters[(size_t) b]); }

    // Takes numSamples new samples of every channel from `input` and writes, for each filter
    // whose `active` flag is set, its output to output[filter][channel]. Filters that are not
    // active are skipped (their outputs are left alone). Audio-thread safe.
    void process (const float* const* input, int numSamples, const bool* active,
                  float* const* const* output) noexcept;

private:
    struct Filter
    {
        std::vector<float> headReversed; // taps P-1 .. 0
        int tailPartitions = 0;          // partitions after the first
        int capacity = 0;                // tail partitions the spectra have room for
        std::vector<float> re, im;       // tailPartitions x bins, scaled for the inverse
        std::vector<float> tail;         // channels x P: the tail of the current partition
        bool tailValid = false;
    };

    void finishPartition() noexcept;
    void transformPartition (const float* taps, int count, float* re, float* im) noexcept;
    void renderTail (Filter& f) noexcept;

    int channels = 0, partition = 0, bins = 0, position = 0;
    int historySlots = 1, newest = 0;
    RealFft fft;
    std::vector<Filter> filters;
    std::vector<std::vector<float>> recent;               // per channel: the last 2P input samples
    std::vector<std::vector<float>> historyRe, historyIm; // per channel: historySlots x bins
    std::vector<float> accRe, accIm, timeScratch;
};

} // namespace fpAudio
