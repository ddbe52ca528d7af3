#include "engine/input/RigPath.h"
#include "engine/neural/FactoryRigs.h"
#include "tests/engine/neural/ModelBytes.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
// A bank whose every capture is a plain gain, except slot 2 (amp 1's capture) when asked.
struct GainBank
{
    std::array<std::vector<uint8_t>, fpAudio::FactoryRigs::slotCount> bytes;
    std::unique_ptr<fpAudio::FactoryRigs> rigs;

    explicit GainBank (bool withAmp1)
    {
        for (size_t s = 0; s < bytes.size(); ++s)
            bytes[s] = (s == 2 && !withAmp1) ? std::vector<uint8_t>() : modeltest::gainModel (0.5f);
        rigs =
            std::make_unique<fpAudio::FactoryRigs> (false,
                                                    [this] (int s) -> std::pair<const void*, size_t>
                                                    {
                                                        const auto& b = bytes[size_t (s)];
                                                        return { b.empty() ? nullptr : b.data(), b.size() };
                                                    });
    }
};
} // namespace

// The synthesizer wins for amp 8 with the amplifier on, although the bank answers that it can run
// amp 8's chain (its pedal alone); a captured rig needs the amplifier on and its capture loaded.
TEST (RigPath, SelectionFollowsAmpSwitchAndBank)
{
    using fpAudio::RigPath;
    const GainBank fullBank (true), bankWithoutAmp1 (false);
    const auto* full = fullBank.rigs.get();
    const auto* withoutAmp1 = bankWithoutAmp1.rigs.get();
    const struct
    {
        bool ampOn;
        int amp, pedal;
        const fpAudio::FactoryRigs* rigs;
        RigPath expected;
    } cases[] = {
        { true, 8, 0, full, RigPath::synth },     { true, 8, 1, full, RigPath::synth },
        { true, 8, 0, nullptr, RigPath::synth },  { false, 8, 0, full, RigPath::analog },
        { true, 1, 0, full, RigPath::neural },    { true, 1, 4, full, RigPath::neural },
        { false, 1, 0, full, RigPath::analog },   { true, 1, 0, withoutAmp1, RigPath::analog },
        { true, 1, 0, nullptr, RigPath::analog }, { true, 0, 0, full, RigPath::analog },
    };
    ASSERT_TRUE (full->readyFor (0, 8, 1)); // so the amp 8 rows are not decided by the bank
    for (const auto& c : cases)
    {
        fpAudio::Settings s;
        s.ampOn = c.ampOn;
        s.amp = c.amp;
        s.pedal = c.pedal;
        EXPECT_EQ (fpAudio::selectRigPath (c.rigs, s, 0), c.expected)
            << "ampOn " << c.ampOn << ", amp " << c.amp << ", pedal " << c.pedal << ", bank "
            << (c.rigs == full      ? "full"
                : c.rigs == nullptr ? "none"
                                    : "without amp 1");
    }
}
