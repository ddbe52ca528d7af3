#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace svmodel
{

// Eight floats, one per network channel, aligned for 256-bit loads.
struct alignas (32) Vec8
{
    float v[8];
};

// The number of samples the inference runs through the layers at once.
constexpr int chunkSamples = 64;
constexpr int networkChannels = 8;
constexpr int headTaps = 16;

// Bounds on what a model file may ask for, checked before anything is allocated. The shipped
// files (48 kHz, receptive field 6347 samples, 12146 weights, all within 1 in magnitude) lie far
// inside them. With these limits one network's history stays under 5 MB (about twice the
// receptive field plus 128 vectors per layer, 32 bytes each), its weights under 4 MB, and the
// warm-up under 2 x 65536 samples.
constexpr uint32_t minSampleRate = 8000;
constexpr uint32_t maxSampleRate = 384000;
constexpr uint32_t maxReceptiveField = 65536; // 16 + sum of dilation x (kernel - 1), samples
constexpr uint32_t maxWeightCount = 262144;
constexpr float maxWeightMagnitude = 10000.0f;
// The largest file the limits allow: header, 128 layer shapes and the weights.
constexpr std::size_t maxModelFileBytes = 64 + 8 * 128 + 4 * std::size_t (maxWeightCount);

// One layer's weights, laid out for the block kernels.
struct LayerWeights
{
    int dilation = 1;
    int kernelSize = 1;
    int ringLength = 1;     // dilation x (kernel - 1) + 1: the samples one output looks at
    int bufferLength = 1;   // input vectors the layer's history buffer holds (window, chunk, slack)
    size_t ringOffset = 0;  // first vector of this layer's buffer in the state's history
    std::vector<Vec8> conv; // [tap][input channel] -> the 8 output-channel weights
    Vec8 bias{};
    Vec8 inputMix{};
    Vec8 mix[networkChannels]{}; // [input channel] -> the 8 output-channel weights
    Vec8 mixBias{};

    // The same weights for the paired-channel kernel: outputs split into the groups {0, 1, 4, 5}
    // and {2, 3, 6, 7}; in a group vector, lanes 2q and 2q + 1 belong to the group's output q and
    // multiply input channels 2p and 2p + 1 (p the pair), so one two-channel broadcast feeds four
    // outputs, and a pairwise horizontal add of the two group sums gives the outputs in order.
    std::vector<Vec8> convPairs;                                // [tap][pair][group]
    Vec8 mixPairs[8]{};                                         // [pair][group]
    Vec8 biasPairs[2]{}, inputMixPairs[2]{}, mixBiasPairs[2]{}; // [group], the value in even lanes
};

// The running state of one network instance: every layer's input history and write position, and
// the last skip vectors the head looks at. Each layer's buffer of bufferLength input vectors is
// written linearly; the ringLength - 1 vectors before the write position are the layer's window.
// When a chunk would run past the end, the window moves back to the start, so the inputs any run
// of consecutive outputs looks at are contiguous.
struct NetworkState
{
    std::vector<Vec8> history;    // all layers' buffers, one layer after another
    std::vector<int> writeIndex;  // per layer, where the next input goes
    std::vector<int> start;       // per layer, the write position of a cleared state
    std::vector<Vec8> headWindow; // headTaps - 1 past skip vectors (oldest first), then one chunk

    void clear();
};

// One validated network read from an ".svmodel" file. Immutable once loaded, except for the
// warmed state, which is computed once (by the first instance that is prepared) and then shared by
// every instance of the same file.
struct Network
{
    uint32_t sampleRate = 48000;
    uint32_t weightCount = 0;
    uint32_t checksum = 0;
    Vec8 inW{};
    std::vector<LayerWeights> layers;
    Vec8 head[headTaps]{}; // [tap] -> the 8 channel weights, tap 0 the oldest skip vector
    float headBias = 0.0f;
    float outputGain = 1.0f;
    size_t historyVectors = 0;     // total buffer vectors over all layers
    int receptiveField = headTaps; // headTaps + sum of dilation x (kernel - 1)
    std::vector<uint8_t> payload;  // the checksummed bytes (offset 64 to the end), to tell files apart

    // A state sized for this network, cleared.
    NetworkState makeState() const;

    // The state after 2 x receptiveField samples of silence from a cleared state, or null until
    // one instance has computed it. Thread-safe.
    std::shared_ptr<const NetworkState> warmedState() const;
    // Stores the warmed state unless another instance stored one first; returns the stored one.
    std::shared_ptr<const NetworkState> storeWarmedState (std::shared_ptr<const NetworkState> state) const;

private:
    mutable std::mutex warmLock;
    mutable std::shared_ptr<const NetworkState> warmed;
};

// Parses and validates a model file. On failure returns null and stores the loader's message.
std::shared_ptr<Network> parseNetwork (const void* data, size_t size, std::string& error);

// Returns the one shared network for these file contents: a network parsed from identical bytes
// that is still alive anywhere in the program, or `parsed` itself, which then becomes the shared
// one. Instances of one file so share their weights and their warmed state. Thread-safe; not for
// the audio thread.
std::shared_ptr<const Network> shareNetwork (std::shared_ptr<Network> parsed);

// Runs `count` samples (1..chunkSamples) of the network over `input` into `output`, advancing the
// state. The arithmetic for each sample is the same whatever the chunk boundaries are, so any
// partition of a signal into chunks gives bit-identical results. `input` and `output` may alias.
// Audio-thread safe: no allocation.
void runChunk (const Network& network, NetworkState& state, const float* input, float* output,
               int count) noexcept;
// The same without SIMD instructions; runChunk falls back to it where AVX2 and FMA are missing.
void runChunkPortable (const Network& network, NetworkState& state, const float* input, float* output,
                       int count) noexcept;

} // namespace svmodel
