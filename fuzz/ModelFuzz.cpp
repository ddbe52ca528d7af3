// The model loader, on the bytes as given and with their checksum made right (so the fuzzer
// gets past it to the shapes and weights): no exception, no allocation beyond the stated
// bounds, and a loaded network runs.
#include "engine/neural/Crc32.h"
#include "engine/neural/Model.h"
#include "fuzz/FuzzInput.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{
void load (const uint8_t* data, size_t size)
{
    svmodel::Model model;
    std::string error;
    if (!model.load (data, size, &error))
    {
        if (error.empty() || model.isReady())
            svfuzz::broken ("a refused model without a reason, or ready");
        return;
    }
    const auto& net = *model.network();
    if (net.receptiveField > int (svmodel::maxReceptiveField) || net.weightCount > svmodel::maxWeightCount
        || net.sampleRate < svmodel::minSampleRate || net.sampleRate > svmodel::maxSampleRate)
        svfuzz::broken ("a model beyond the bounds was loaded");
    float block[64] = { 0.5f, -0.25f, 1.0f };
    model.process (block, block, 64);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > svmodel::maxModelFileBytes)
        return 0;
    load (data, size);
    if (size >= 64)
    {
        std::vector<uint8_t> fixed (data, data + size);
        const uint32_t crc = svmodel::crc32 (fixed.data() + 64, fixed.size() - 64);
        for (int i = 0; i < 4; ++i)
            fixed[size_t (28 + i)] = uint8_t (crc >> (8 * i));
        load (fixed.data(), fixed.size());
    }
    return 0;
}
