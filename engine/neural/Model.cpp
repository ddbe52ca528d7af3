#include "engine/neural/Model.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace svmodel
{

std::atomic<bool> Model::cacheOfflinePreparedState{ false };

Model::Model() = default;
Model::~Model() = default;

bool Model::load (const void* data, size_t size, std::string* error)
{
    ready = false;
    savedWarmedState.reset();
    preparedWarmedState.reset();
    std::string message;
    // Nothing escapes the loader: the bounds keep a valid file small, and an allocation that still
    // fails leaves the model not ready with a message like any other refusal.
    try
    {
        auto parsed = parseNetwork (data, size, message);
        if (parsed != nullptr)
        {
            net = shareNetwork (std::move (parsed));
            state = net->makeState();
            ready = true;
            return true;
        }
    }
    catch (const std::bad_alloc&)
    {
        net.reset();
        state = {};
        message = "not enough memory for the SVMD model";
    }
    if (error != nullptr)
        *error = message;
    return false;
}

void Model::reset() noexcept
{
    if (net != nullptr)
        state.clear();
}

void Model::restoreWarmedState() noexcept
{
    if (ready && preparedWarmedState != nullptr)
        restore (*preparedWarmedState);
    else
        reset();
}

void Model::restore (const NetworkState& from) noexcept
{
    std::copy (from.history.begin(), from.history.end(), state.history.begin());
    std::copy (from.writeIndex.begin(), from.writeIndex.end(), state.writeIndex.begin());
    std::copy (from.headWindow.begin(), from.headWindow.end(), state.headWindow.begin());
}

void Model::prepare (double /*sampleRate*/, int blockSize, bool reuseWarmedState)
{
    const bool keep = reuseWarmedState || cacheOfflinePreparedState.load();
    if (keep && ready && savedWarmedState != nullptr)
    {
        restore (*savedWarmedState);
        preparedWarmedState = savedWarmedState;
        return;
    }
    reset();
    if (!ready)
        return;

    // Every instance of one file reaches the same state after the same silence, so the first
    // instance computes it and the others copy it: the copy is bit-identical to running the
    // warm-up here, because each sample's arithmetic does not depend on how a signal is split.
    auto warmed = net->warmedState();
    if (warmed == nullptr)
    {
        const int chunk = std::max (1, blockSize);
        std::vector<float> silence (size_t (std::min (chunk, 4096)), 0.0f);
        for (int pass = 0; pass < 2; ++pass)
            for (int done = 0; done < net->receptiveField;)
            {
                const int n = std::min (int (silence.size()), net->receptiveField - done);
                process (silence.data(), silence.data(), n);
                std::fill (silence.begin(), silence.begin() + n, 0.0f);
                done += n;
            }
        warmed = net->storeWarmedState (std::make_shared<const NetworkState> (state));
    }
    restore (*warmed);
    preparedWarmedState = warmed;
    if (keep)
        savedWarmedState = warmed;
}

void Model::process (const float* input, float* output, int numSamples) noexcept
{
    if (!ready || input == nullptr || output == nullptr || numSamples <= 0)
        return;
    for (int done = 0; done < numSamples;)
    {
        const int n = std::min (chunkSamples, numSamples - done);
        runChunk (*net, state, input + done, output + done, n);
        done += n;
    }
}

} // namespace svmodel
