#pragma once

#include "engine/neural/Network.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

namespace svmodel
{

// One captured amplifier or pedal: a stack of dilated causal convolutions on eight channels with
// leaky-ReLU activations, residual mixing and a summed skip path into a 16-tap output filter, read
// from an ".svmodel" file and run on one audio channel.
//
// Instances loaded from identical file bytes share their weights and the state reached after the
// warm-up, so that state is computed once per file and copied into every later instance.
class Model
{
public:
    Model();
    ~Model();

    // Parses and validates the file. Returns true on success; on failure returns false, leaves the
    // model not ready and, when `error` is not null, stores the message (one of "model is
    // truncated", "invalid SVMD signature", "unsupported SVMD topology or version", "SVMD size does
    // not match its header", "SVMD checksum failed", "invalid SVMD convolution shape", "SVMD weight
    // count does not match its topology", "SVMD contains invalid coefficients", or, for a file beyond
    // the bounds in Network.h, a sentence naming the field: its sample rate, receptive field,
    // weight count or the first weight beyond the magnitude limit). Never throws. Not for the
    // audio thread.
    bool load (const void* data, size_t size, std::string* error);

    // Clears (or, with reuseWarmedState and a saved warmed state, restores) the state and warms the
    // network up on 2 x receptiveField samples of silence, so the first block carries no start-up
    // transient. With reuseWarmedState (or cacheOfflinePreparedState) the warmed state is kept
    // and later such prepares restore it. The sample rate is not used. Not for the audio thread.
    void prepare (double sampleRate, int blockSize, bool reuseWarmedState);

    // Clears every layer's history and write index and the head state. No allocation.
    void reset() noexcept;

    // Puts the state back to where the last prepare's warm-up left it, so the next block starts
    // as after silence instead of from cold (which reset() gives). Before any prepare this is
    // reset(). No allocation, no lock: audio-thread safe.
    void restoreWarmedState() noexcept;

    // Runs the network over numSamples samples; input and output may be the same buffer. Does
    // nothing unless the model is ready, both pointers are set and numSamples > 0. Audio-thread
    // safe.
    void process (const float* input, float* output, int numSamples) noexcept;

    bool isReady() const noexcept { return ready; }
    // The loaded network (null before a successful load), for topology reports.
    const Network* network() const noexcept { return net.get(); }
    double storedSampleRate() const noexcept { return net != nullptr ? double (net->sampleRate) : 48000.0; }

    // Makes every prepare behave as if reuseWarmedState were set. Starts false; nothing sets it.
    static std::atomic<bool> cacheOfflinePreparedState;

private:
    std::shared_ptr<const Network> net;
    NetworkState state;
    std::shared_ptr<const NetworkState> savedWarmedState;
    std::shared_ptr<const NetworkState> preparedWarmedState; // the last prepare's starting state
    bool ready = false;

    void restore (const NetworkState& from) noexcept;

    Model (const Model&) = delete;
    Model& operator= (const Model&) = delete;
};

} // namespace svmodel
