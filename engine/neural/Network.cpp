/*
 * Turns the bytes of a model file into a checked Network and builds the objects that depend on it.
 * parseNetwork settles header, size, checksum and layer shapes first, then reads all weights in
 * one pass through WeightReader and lays the layer matrices out twice, plain and paired.
 * shareNetwork may swap a fresh parse for a living network with the same payload, so the pointer
 * it returns is the one to keep. makeState sizes the mutable history from lengths parseNetwork
 * computed, while the warmed state sits in the network behind warmLock.
 */
#include "engine/neural/Network.h"

#include "engine/neural/Crc32.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>

namespace svmodel
{
namespace
{
constexpr size_t headerBytes = 64;
// The split follows the 256-bit horizontal add, which works on each 128-bit half separately: it
// yields two sums from the first operand, two from the second, then the same for the upper halves.
// With these groups the sums land as outputs 0 to 7 and need no permutation.
constexpr int groupOutputs[2][4] = { { 0, 1, 4, 5 }, { 2, 3, 6, 7 } };

// An 8 x 8 matrix held as [input channel] -> outputs, laid out for the paired-channel kernel.
void pairMatrix (const Vec8* columns, Vec8* pairs)
{
    for (int p = 0; p < 4; ++p)
        for (int g = 0; g < 2; ++g)
            for (int q = 0; q < 4; ++q)
            {
                const int o = groupOutputs[g][q];
                // Example: p = 1, g = 1, q = 2 picks output 6, so pairs[3] gets input channel 2's
                // weight in lane 4 and input channel 3's in lane 5.
                pairs[p * 2 + g].v[2 * q] = columns[2 * p].v[o];
                pairs[p * 2 + g].v[2 * q + 1] = columns[2 * p + 1].v[o];
            }
}

// A per-output vector in the group layout: the value in the even lane, 0 in the odd one.
void pairVector (const Vec8& v, Vec8* pairs)
{
    for (int g = 0; g < 2; ++g)
        for (int q = 0; q < 4; ++q)
        {
            pairs[g].v[2 * q] = v.v[groupOutputs[g][q]];
            // The fold adds both lanes of an output, so a copy of the value here would count it
            // twice.
            pairs[g].v[2 * q + 1] = 0.0f;
        }
}
constexpr uint32_t maxLayers = 128;
// Not the effective limit on its own: a kernel of 1 adds nothing to the receptive field at any
// dilation, while a kernel of 2 at this dilation already exceeds maxReceptiveField.
constexpr uint32_t maxDilation = 65536;
constexpr uint32_t maxKernel = 256;

uint32_t readU32 (const uint8_t* p) noexcept
{
    // Assembled byte by byte, so neither the host's byte order nor the alignment of p matters.
    // Widening before the shift keeps the top byte out of the sign bit of an int.
    return uint32_t (p[0]) | (uint32_t (p[1]) << 8) | (uint32_t (p[2]) << 16) | (uint32_t (p[3]) << 24);
}

// Reads little-endian floats in file order and remembers whether every one was finite, and the
// first one (by index in the file's weights) beyond the magnitude limit.
struct WeightReader
{
    // Advances without a bounds check; parseNetwork must have matched the weight count to both the
    // file size and the topology before the first read.
    const uint8_t* p;
    bool allFinite = true;
    uint32_t index = 0;
    int64_t firstTooLarge = -1;
    float tooLargeValue = 0.0f;

    float next() noexcept
    {
        const uint32_t bits = readU32 (p);
        p += 4;
        float f;
        std::memcpy (&f, &bits, sizeof f);
        allFinite = allFinite && std::isfinite (f);
        if (firstTooLarge < 0 && std::isfinite (f) && std::abs (f) > maxWeightMagnitude)
        {
            firstTooLarge = index;
            tooLargeValue = f;
        }
        ++index;
        return f;
    }

    void vector (Vec8& v) noexcept
    {
        for (auto& f : v.v)
            f = next();
    }
};
} // namespace

void NetworkState::clear()
{
    std::fill (history.begin(), history.end(), Vec8{});
    std::fill (headWindow.begin(), headWindow.end(), Vec8{});
    // Restores positions as well as contents, since makeRoom shifts the write positions while
    // running. The vectors keep their sizes, so nothing is allocated.
    std::copy (start.begin(), start.end(), writeIndex.begin());
}

NetworkState Network::makeState() const
{
    NetworkState s;
    s.history.assign (historyVectors, Vec8{});
    // Starting ringLength - 1 vectors in leaves a full window of zeros before the first input.
    // Kernel 3 with dilation 4 starts at 8, and the first output's oldest tap reads vector 0.
    for (const auto& layer : layers)
        s.start.push_back (layer.ringLength - 1);
    s.writeIndex = s.start;
    // Holds 15 + 64 = 79 vectors: the last sample of a full chunk still finds its 16 skip vectors
    // inside.
    s.headWindow.assign (size_t (headTaps - 1 + chunkSamples), Vec8{});
    return s;
}

std::shared_ptr<const NetworkState> Network::warmedState() const
{
    const std::lock_guard<std::mutex> lock (warmLock);
    return warmed;
}

std::shared_ptr<const NetworkState>
Network::storeWarmedState (std::shared_ptr<const NetworkState> state) const
{
    const std::lock_guard<std::mutex> lock (warmLock);
    if (warmed == nullptr)
        warmed = std::move (state);
    // May differ from the state passed in when another instance stored first, so callers should go
    // on with this one.
    return warmed;
}

std::shared_ptr<Network> parseNetwork (const void* data, size_t size, std::string& error)
{
    const auto* bytes = static_cast<const uint8_t*> (data);
    if (bytes == nullptr || size < headerBytes)
    {
        error = "model is truncated";
        return nullptr;
    }
    if (std::memcmp (bytes, "SVMD", 4) != 0)
    {
        error = "invalid SVMD signature";
        return nullptr;
    }
    const uint32_t version = readU32 (bytes + 4);
    const uint32_t rate = readU32 (bytes + 8);
    const uint32_t channels = readU32 (bytes + 12);
    const uint32_t layerCount = readU32 (bytes + 16);
    const uint32_t headLength = readU32 (bytes + 20);
    const uint32_t weightCount = readU32 (bytes + 24);
    const uint32_t checksum = readU32 (bytes + 28);
    if (version != 1 || channels != uint32_t (networkChannels) || headLength != uint32_t (headTaps)
        || layerCount < 1 || layerCount > maxLayers)
    {
        error = "unsupported SVMD topology or version";
        return nullptr;
    }
    if (rate < minSampleRate || rate > maxSampleRate)
    {
        error = "unsupported SVMD sample rate of " + std::to_string (rate) + " Hz (the model file must state "
                + std::to_string (minSampleRate) + " to " + std::to_string (maxSampleRate) + " Hz)";
        return nullptr;
    }
    // 64-bit arithmetic: a weight count near 2^32 must not wrap around to a plausible size.
    const uint64_t expectedSize =
        uint64_t (headerBytes) + 8u * uint64_t (layerCount) + 4u * uint64_t (weightCount);
    // Exact equality also proves that the shape table and weightCount floats lie inside the
    // buffer, which the unchecked reads below rely on.
    if (uint64_t (size) != expectedSize)
    {
        error = "SVMD size does not match its header";
        return nullptr;
    }
    if (crc32 (bytes + headerBytes, size - headerBytes) != checksum)
    {
        error = "SVMD checksum failed";
        return nullptr;
    }

    auto net = std::make_shared<Network>();
    net->sampleRate = rate;
    net->weightCount = weightCount;
    net->checksum = checksum;
    net->layers.resize (layerCount);
    // 8 for inW, then 8 x 16 head weights plus the head bias and output gain.
    uint64_t expectedWeights = 8 + 130;
    uint64_t receptiveField = uint64_t (headTaps);
    const uint8_t* shapes = bytes + headerBytes;
    for (uint32_t l = 0; l < layerCount; ++l)
    {
        const uint32_t dilation = readU32 (shapes + 8 * l);
        const uint32_t kernel = readU32 (shapes + 8 * l + 4);
        if (dilation < 1 || dilation > maxDilation || kernel < 1 || kernel > maxKernel)
        {
            error = "invalid SVMD convolution shape";
            return nullptr;
        }
        auto& layer = net->layers[l];
        layer.dilation = int (dilation);
        layer.kernelSize = int (kernel);
        // Per layer, 64 weights per tap, and 88 = 8 bias + 8 inputMix + 64 mix + 8 mixBias. One
        // layer with kernel 3 gives 138 + 192 + 88 = 418 weights in total.
        expectedWeights += 64u * uint64_t (kernel) + 88u;
        receptiveField += uint64_t (dilation) * (kernel - 1u);
    }
    if (expectedWeights != weightCount)
    {
        error = "SVMD weight count does not match its topology";
        return nullptr;
    }
    // The history memory and the warm-up grow with the receptive field, the warm-up also with the
    // weight count: both are bounded before anything is allocated.
    if (receptiveField > uint64_t (maxReceptiveField))
    {
        error = "SVMD receptive field of " + std::to_string (receptiveField)
                + " samples exceeds the limit of " + std::to_string (maxReceptiveField);
        return nullptr;
    }
    if (weightCount > maxWeightCount)
    {
        error = "SVMD weight count of " + std::to_string (weightCount) + " exceeds the limit of "
                + std::to_string (maxWeightCount);
        return nullptr;
    }

    // The reads from here on must keep the file's order, as each value is identified only by its
    // position.
    WeightReader in{ shapes + 8 * size_t (layerCount) };
    in.vector (net->inW);
    size_t slots = 0;
    int lookBack = 0;
    for (auto& layer : net->layers)
    {
        const int k = layer.kernelSize;
        // The receptive field check above keeps these int products and the lookBack sum far from
        // overflow.
        layer.ringLength = layer.dilation * (k - 1) + 1;
        // Slack of at least the window itself (and 128 samples) keeps the window moves rare.
        layer.bufferLength =
            layer.ringLength - 1 + std::max (chunkSamples, std::max (128, layer.ringLength - 1));
        layer.ringOffset = slots;
        slots += size_t (layer.bufferLength);
        lookBack += layer.dilation * (k - 1);

        // File order [output][input][tap]; held as [tap][input] -> outputs.
        layer.conv.assign (size_t (k) * networkChannels, Vec8{});
        // Example for k = 3: the layer's weight 30 (24 + 6) is output 1, input 2, tap 0 and goes
        // to conv[2].v[1].
        for (int o = 0; o < networkChannels; ++o)
            for (int c = 0; c < networkChannels; ++c)
                for (int j = 0; j < k; ++j)
                    layer.conv[size_t (j) * networkChannels + size_t (c)].v[o] = in.next();
        in.vector (layer.bias);
        in.vector (layer.inputMix);
        for (int o = 0; o < networkChannels; ++o)
            for (int c = 0; c < networkChannels; ++c)
                layer.mix[c].v[o] = in.next();
        in.vector (layer.mixBias);

        layer.convPairs.assign (size_t (k) * 8, Vec8{});
        for (int j = 0; j < k; ++j)
            pairMatrix (layer.conv.data() + size_t (j) * networkChannels,
                        layer.convPairs.data() + size_t (j) * 8);
        pairMatrix (layer.mix, layer.mixPairs);
        pairVector (layer.bias, layer.biasPairs);
        pairVector (layer.inputMix, layer.inputMixPairs);
        pairVector (layer.mixBias, layer.mixBiasPairs);
    }
    // File order [channel][tap]; held as [tap] -> channels.
    for (int c = 0; c < networkChannels; ++c)
        for (int t = 0; t < headTaps; ++t)
            net->head[t].v[c] = in.next();
    net->headBias = in.next();
    net->outputGain = in.next();
    // Tested once after all reads, which keeps the loops free of error exits; the half-built
    // network is released on return.
    if (!in.allFinite)
    {
        // One non-finite weight would poison every later sample until the next prepare.
        error = "SVMD contains invalid coefficients";
        return nullptr;
    }
    if (in.firstTooLarge >= 0)
    {
        // Finite but absurd weights overflow to infinity within a few layers.
        char value[32];
        std::snprintf (value, sizeof value, "%g", double (in.tooLargeValue));
        error = "SVMD weight " + std::to_string (in.firstTooLarge) + " is " + value
                + ", beyond the magnitude limit of " + std::to_string (int (maxWeightMagnitude));
        return nullptr;
    }

    net->historyVectors = slots;
    net->receptiveField = headTaps + lookBack;
    // A copy of its own, so the caller may free the file data and shareNetwork can still compare
    // contents later.
    net->payload.assign (bytes + headerBytes, bytes + size);
    return net;
}

std::shared_ptr<const Network> shareNetwork (std::shared_ptr<Network> parsed)
{
    // Networks alive anywhere in the program, by checksum; entries whose networks have all been
    // released are dropped as they are met.
    static std::mutex lock;
    // Weak pointers let a network die with its last user. Several entries per key are needed
    // because different payloads can have the same CRC.
    static std::multimap<uint32_t, std::weak_ptr<const Network>> alive;

    const std::lock_guard<std::mutex> guard (lock);
    const auto range = alive.equal_range (parsed->checksum);
    for (auto it = range.first; it != range.second;)
    {
        // Locking yields an owning pointer, so the network cannot vanish between this test and the
        // return.
        auto existing = it->second.lock();
        if (existing == nullptr)
        {
            it = alive.erase (it);
            continue;
        }
        if (existing->payload == parsed->payload)
            return existing;
        ++it;
    }
    std::shared_ptr<const Network> shared = std::move (parsed);
    // The search and this insertion happen under one lock; otherwise two threads loading the same
    // file could both miss and register two networks.
    alive.emplace (shared->checksum, shared);
    return shared;
}

} // namespace svmodel
