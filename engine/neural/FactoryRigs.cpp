/*
 * Loads captured pedals and amplifiers into numbered slots and runs them on audio blocks. The
 * static lookups turn a tone, amplifier and pedal type into slot numbers, and the ready flag of
 * each slot decides whether that chain may run. Both processing methods go through forEachChannel,
 * which copies each channel into scratch buffers, lets a callback run the models and writes the
 * result back. prepare must come first: until then the block size is 0 and each block is refused.
 */
#include "engine/neural/FactoryRigs.h"

#include "BinaryData.h"

#include <algorithm>

namespace fpAudio
{

// The position in this list is the slot number. fileNames, ampSlots, pedalSlotFor and inMode rely
// on the same numbering, so a change of order has to be made in all of them.
const std::array<const char*, FactoryRigs::slotCount> FactoryRigs::resourceNames{
    "CinderPedal_svmodel",       "SlatePedal_svmodel",     "JCM800Head_svmodel",     "MetalFullRig_svmodel",
    "YouthAmp_svmodel",          "InstructorAmp_svmodel",  "BritishFullRig_svmodel", "MesaMarkIV_svmodel",
    "SoldanoSLOLead_svmodel",    "PlexiSuperLead_svmodel", "TS9LeadBoost_svmodel",   "SD1LeadBoost_svmodel",
    "DiamondCompressor_svmodel",
};

const std::array<const char*, FactoryRigs::slotCount> FactoryRigs::fileNames{
    "CinderPedal.svmodel",       "SlatePedal.svmodel",     "JCM800Head.svmodel",     "MetalFullRig.svmodel",
    "YouthAmp.svmodel",          "InstructorAmp.svmodel",  "BritishFullRig.svmodel", "MesaMarkIV.svmodel",
    "SoldanoSLOLead.svmodel",    "PlexiSuperLead.svmodel", "TS9LeadBoost.svmodel",   "SD1LeadBoost.svmodel",
    "DiamondCompressor.svmodel",
};

std::atomic<bool> FactoryRigs::offlineMonoInput{ false };

namespace
{
constexpr int minimumBlock = 32;
constexpr float inputLimit = 8.0f;
// amp 1..7 -> slot
constexpr int ampSlots[7] = { 2, 3, 5, 4, 7, 8, 9 };
} // namespace

// The compressor in slot 12 is a pedal too, but a pedals-only bank leaves it out.
bool FactoryRigs::inMode (int slot, bool pedalsOnly) noexcept
{
    return !pedalsOnly || slot == 0 || slot == 1 || slot == 10 || slot == 11;
}

std::pair<const void*, size_t> FactoryRigs::embeddedFile (int slot)
{
    int size = 0;
    const char* data = BinaryData::getNamedResource (resourceNames[size_t (slot)], size);
    // A missing or empty resource becomes a null pointer, which the constructor treats like a file
    // that failed to load.
    if (data == nullptr || size <= 0)
        return { nullptr, 0 };
    return { data, size_t (size) };
}

FactoryRigs::FactoryRigs (bool pedalsOnly)
    : FactoryRigs (pedalsOnly, &FactoryRigs::embeddedFile)
{
}

FactoryRigs::FactoryRigs (bool pedalsOnly, const FileSource& files)
    : pedalsOnlyMode (pedalsOnly)
{
    for (int s = 0; s < slotCount; ++s)
    {
        if (!inMode (s, pedalsOnly))
            continue;
        const auto file = files (s);
        auto& rig = rigs[size_t (s)];
        // Both sides load the same bytes but stay separate models, because each channel needs its
        // own running history.
        for (auto* side : { &rig.left, &rig.right })
        {
            auto model = std::make_unique<svmodel::Model>();
            if (file.first != nullptr && model->load (file.first, file.second, nullptr))
                *side = std::move (model);
        }
        // One failed side makes the whole slot unusable, so the processing methods need no null
        // checks once a slot is ready.
        rig.ready = rig.left != nullptr && rig.right != nullptr;
    }
}

FactoryRigs::~FactoryRigs() = default;

void FactoryRigs::prepare (double sampleRate, int newBlockSize, bool reuseWarmedState)
{
    // A requested size of 16 still gives 32 samples of scratch. The processing methods compare
    // against this stored value, so the buffers and the models must be sized from it as well.
    blockSize = std::max (minimumBlock, newBlockSize);
    for (auto* v : { &inLeft, &inRight, &outLeft, &outRight })
        v->assign (size_t (blockSize), 0.0f);
    for (auto& rig : rigs)
        for (auto* side : { rig.left.get(), rig.right.get() })
            if (side != nullptr)
                side->prepare (sampleRate, blockSize, reuseWarmedState);
}

void FactoryRigs::resetPedals() noexcept
{
    for (auto& rig : rigs)
        for (auto* side : { rig.left.get(), rig.right.get() })
            if (side != nullptr)
                side->reset();
}

void FactoryRigs::restoreWarmedPedals() noexcept
{
    for (auto& rig : rigs)
        for (auto* side : { rig.left.get(), rig.right.get() })
            if (side != nullptr)
                side->restoreWarmedState();
}

int FactoryRigs::pedalSlotFor (int tone, int pedalType) noexcept
{
    switch (pedalType)
    {
        case 1:
            // Tone matters for pedal type 1 alone; the other types have one slot whatever the
            // tone.
            return tone == 6 ? 1 : 0;
        case 4:
            return 10;
        case 5:
            return 11;
        case 6:
            return 12;
        default:
            return -1;
    }
}

FactoryRigs::Chain FactoryRigs::chainFor (int tone, int amp, int pedalType) noexcept
{
    Chain c;
    c.pedalSlot = pedalSlotFor (tone, pedalType);
    // Amplifier numbers start at 1 and the table at 0: amp 3 reads ampSlots[2], which is slot 5.
    // Amp 0 or 8 gives -1.
    c.ampSlot = amp >= 1 && amp <= 7 ? ampSlots[amp - 1] : -1;
    return c;
}

bool FactoryRigs::readyFor (int tone, int amp, int pedalType) const noexcept
{
    const Chain c = chainFor (tone, amp, pedalType);
    // A slot of -1 means that part is not wanted, so it does not block the chain. Only a named
    // slot that is not ready does.
    if (c.pedalSlot >= 0 && !slotReady (c.pedalSlot))
        return false;
    if (c.ampSlot >= 0 && !slotReady (c.ampSlot))
        return false;
    return amp > 0;
}

bool FactoryRigs::capturedRigMissing (int tone, int amp, int pedalType) const noexcept
{
    if (amp <= 0)
        return false;
    const Chain c = chainFor (tone, amp, pedalType);
    // Slots outside the bank's mode do not count as missing. In a pedals-only bank, amp 1 needs
    // slot 2, which was never loaded: readyFor returns false, yet that slot is not reported here.
    return (c.pedalSlot >= 0 && inMode (c.pedalSlot, pedalsOnlyMode) && !slotReady (c.pedalSlot))
           || (c.ampSlot >= 0 && inMode (c.ampSlot, pedalsOnlyMode) && !slotReady (c.ampSlot));
}

std::vector<const char*> FactoryRigs::missingSlots() const
{
    std::vector<const char*> names;
    for (int s = 0; s < slotCount; ++s)
        if (inMode (s, pedalsOnlyMode) && !rigs[size_t (s)].ready)
            names.push_back (fileNames[size_t (s)]);
    return names;
}

void FactoryRigs::clampInto (const float* src, float* dst, int n, float gain) noexcept
{
    // The gain is applied before the limit: a sample of 3 with gain 4 becomes 12 and is held at 8.
    for (int i = 0; i < n; ++i)
        dst[i] = juce::jlimit (-inputLimit, inputLimit, src[i] * gain);
}

// The callback returns a pointer to wherever its result lies, which may be the input scratch
// itself. A chain that runs no model thus needs no extra copy.
template <typename RunChannel>
void FactoryRigs::forEachChannel (juce::AudioBuffer<float>& buffer, float inputGain, float outputGain,
                                  RunChannel&& run) noexcept
{
    const int n = buffer.getNumSamples();
    const bool mono = offlineMonoInput.load (std::memory_order_relaxed);
    const int channels = std::min (2, buffer.getNumChannels());
    for (int ch = 0; ch < channels; ++ch)
    {
        float* data = buffer.getWritePointer (ch);
        // This relies on channel 0 being finished first, output gain included. The right models
        // are skipped, so their state does not advance.
        if (ch == 1 && mono)
        {
            juce::FloatVectorOperations::copy (data, buffer.getReadPointer (0), n);
            continue;
        }
        float* in = ch == 0 ? inLeft.data() : inRight.data();
        float* out = ch == 0 ? outLeft.data() : outRight.data();
        clampInto (data, in, n, inputGain);
        const float* result = run (ch, in, out, n);
        juce::FloatVectorOperations::multiply (data, result, outputGain, n);
    }
}

void FactoryRigs::processPedalOnly (int pedalType, juce::AudioBuffer<float>& buffer, int tone,
                                    float inputGain, float outputGain) noexcept
{
    const int n = buffer.getNumSamples();
    const int slot = pedalSlotFor (tone, pedalType);
    // The scratch buffers hold blockSize samples, so a longer block would overrun them. The slot
    // is tested directly rather than through readyFor, so no amplifier has to be chosen.
    if (slot < 0 || n > blockSize || n <= 0 || !slotReady (slot))
        return;
    auto& rig = rigs[size_t (slot)];
    forEachChannel (buffer, inputGain, outputGain,
                    [&rig] (int ch, const float* in, float* out, int count)
                    {
                        (ch == 0 ? rig.left : rig.right)->process (in, out, count);
                        return out;
                    });
}

void FactoryRigs::process (int tone, int amp, int pedalType, juce::AudioBuffer<float>& buffer,
                           bool includePedal, float inputGain) noexcept
{
    const int n = buffer.getNumSamples();
    if (n > blockSize || n <= 0 || !readyFor (tone, amp, pedalType))
        return;
    const Chain c = chainFor (tone, amp, pedalType);
    // Without an amplifier slot the pedal runs even if includePedal is false, since it is then the
    // sole model in the chain.
    const bool runPedal = c.pedalSlot >= 0 && (includePedal || c.ampSlot < 0);
    forEachChannel (buffer, inputGain, 1.0f,
                    [this, c, runPedal] (int ch, const float* in, float* out, int count)
                    {
                        auto model = [ch, this] (int slot)
                        {
                            auto& rig = rigs[size_t (slot)];
                            return ch == 0 ? rig.left.get() : rig.right.get();
                        };
                        // If neither model runs, this input pointer is returned and the buffer
                        // receives its own samples, scaled and clamped.
                        const float* result = in;
                        if (runPedal)
                        {
                            model (c.pedalSlot)->process (result, out, count);
                            result = out;
                        }
                        if (c.ampSlot >= 0)
                        {
                            // After a pedal, result and out are the same buffer, so the amplifier
                            // works in place, which Model::process allows.
                            model (c.ampSlot)->process (result, out, count);
                            result = out;
                        }
                        return result;
                    });
    buffer.setNotClear();
}

} // namespace fpAudio
