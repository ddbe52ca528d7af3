#include "engine/pedals/PedalBoard.h"
#include "tests/engine/neural/ModelBytes.h"
#include "tests/support/Spectrum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <vector>

namespace
{
using fpAudio::PedalBoard;
using fpAudio::Settings;
constexpr double rate = 48000.0;
constexpr int block = 256;
constexpr int fade = 960; // 20 ms

// Small random captures, with biases, for the four pedal slots of a pedals-only bank: a cold
// network's start differs from its warmed state, so a wrong reset shows.
struct Captures
{
    std::array<std::vector<uint8_t>, fpAudio::FactoryRigs::slotCount> bytes;
    Captures()
    {
        const modeltest::Shapes shapes{ { 1, 3 }, { 2, 3 }, { 4, 3 }, { 8, 3 }, { 16, 3 } };
        for (int slot : { 0, 1, 10, 11 })
        {
            auto w = modeltest::randomWeights (shapes, static_cast<uint32_t> (100 + slot));
            bytes[static_cast<size_t> (slot)] = modeltest::buildFile (shapes, w);
        }
    }
    fpAudio::FactoryRigs::FileSource source() const
    {
        return [this] (int s) -> std::pair<const void*, size_t>
        {
            const auto& b = bytes[static_cast<size_t> (s)];
            return { b.empty() ? nullptr : b.data(), b.size() };
        };
    }
};
const Captures& captures()
{
    static const Captures c;
    return c;
}

juce::AudioBuffer<float> guitarLike (int channels, int length, double hz = 196.0)
{
    juce::AudioBuffer<float> b (channels, length);
    for (int i = 0; i < length; ++i)
    {
        const double t = i / rate;
        double v = 0.0;
        for (int k = 1; k <= 6; ++k)
            v += std::sin (2.0 * juce::MathConstants<double>::pi * k * hz * t + k) / k;
        for (int c = 0; c < channels; ++c)
            b.setSample (c, i, static_cast<float> (0.3 * v * (c == 0 ? 1.0 : 0.8)));
    }
    return b;
}

// Runs a board over the buffer in blocks; `change` may alter the settings before each block.
void run (PedalBoard& board, juce::AudioBuffer<float>& audio, Settings s,
          const std::function<void (int, Settings&)>& change = {})
{
    for (int start = 0; start < audio.getNumSamples(); start += block)
    {
        const int n = std::min (block, audio.getNumSamples() - start);
        juce::AudioBuffer<float> view (audio.getArrayOfWritePointers(), audio.getNumChannels(), start, n);
        if (change)
            change (start, s);
        board.process (view, s, 3);
    }
}

float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int from = 0,
                         int to = -1)
{
    if (to < 0)
        to = a.getNumSamples();
    float worst = 0.0f;
    for (int c = 0; c < a.getNumChannels(); ++c)
        for (int i = from; i < to; ++i)
            worst = std::max (worst, std::abs (a.getSample (c, i) - b.getSample (c, i)));
    return worst;
}

Settings withSlot (int slot, int type, std::function<void (fpAudio::PedalSlotSettings&)> edit = {})
{
    Settings s;
    s.slots[static_cast<size_t> (slot - 2)].type = type;
    if (edit)
        edit (s.slots[static_cast<size_t> (slot - 2)]);
    return s;
}
} // namespace

TEST (PedalBoard, EmptySlotsLeaveTheAudioUntouched)
{
    PedalBoard board (captures().source());
    board.prepare (rate, block, false);
    const auto input = guitarLike (2, 9000);
    auto out = input;
    Settings s; // every slot empty
    s.slots[4].on = false;
    run (board, out, s);
    EXPECT_EQ (largestDifference (out, input), 0.0f);
}

// Slots run in series from slot 2 upward: a board with a boost in slot 2 and a compressor in
// slot 7 gives exactly the boost alone followed by the compressor alone, and not the reverse.
TEST (PedalBoard, SlotsRunInOrder)
{
    auto boost = [] (fpAudio::PedalSlotSettings& p) { p.drive = 0.8f; };
    auto squash = [] (fpAudio::PedalSlotSettings& p)
    {
        p.compression = 1.0f;
        p.attack = 1.0f;
        p.level = 0.9f;
    };
    Settings both = withSlot (2, 2, boost);
    both.slots[5].type = 6;
    squash (both.slots[5]);

    const auto input = guitarLike (2, 12000);
    auto together = input;
    PedalBoard board (captures().source());
    board.prepare (rate, block, false);
    run (board, together, both);

    auto apart = input;
    PedalBoard first (captures().source()), second (captures().source());
    first.prepare (rate, block, false);
    second.prepare (rate, block, false);
    run (first, apart, withSlot (2, 2, boost));
    run (second, apart, withSlot (7, 6, squash));
    EXPECT_EQ (largestDifference (together, apart), 0.0f);

    auto reversed = input;
    PedalBoard third (captures().source()), fourth (captures().source());
    third.prepare (rate, block, false);
    fourth.prepare (rate, block, false);
    run (third, reversed, withSlot (7, 6, squash));
    run (fourth, reversed, withSlot (2, 2, boost));
    EXPECT_GT (largestDifference (together, reversed), 0.01f);
}

// Switching a slot off fades it over 20 ms on a straight line; after that the audio passes
// exactly unchanged. Switching on again fades in the same way.
TEST (PedalBoard, SwitchingFadesOverTwentyMilliseconds)
{
    PedalBoard board (captures().source());
    board.prepare (rate, block, false);
    const int length = 8 * block;
    juce::AudioBuffer<float> ones (2, length);
    juce::FloatVectorOperations::fill (ones.getWritePointer (0), 0.5f, length);
    juce::FloatVectorOperations::fill (ones.getWritePointer (1), 0.5f, length);
    // A type beyond the table is a plain level stage: +12 dB at level 1.
    Settings s = withSlot (4, 9, [] (fpAudio::PedalSlotSettings& p) { p.level = 1.0f; });
    const float gain = std::pow (10.0f, 12.0f / 20.0f);
    run (board, ones, s, [] (int start, Settings& k) { k.slots[2].on = start < 2 * block; });
    EXPECT_NEAR (ones.getSample (0, 2 * block - 1), 0.5f * gain, 1e-5f);
    for (int j : { 0, fade / 4, fade / 2, fade - 1 })
    {
        const float w = 1.0f - static_cast<float> (j + 1) / fade;
        EXPECT_NEAR (ones.getSample (0, 2 * block + j), 0.5f + w * (0.5f * gain - 0.5f), 1e-4f) << j;
    }
    for (int i = 2 * block + fade; i < length; ++i)
        ASSERT_EQ (ones.getSample (0, i), 0.5f);
}

// The magnitude of an impulse response at a frequency (its plain DFT there).
double responseAt (const float* h, int length, double hz)
{
    std::complex<double> sum = 0.0;
    const double w = -2.0 * juce::MathConstants<double>::pi * hz / rate;
    for (int n = 0; n < length; ++n)
        sum += static_cast<double> (h[n]) * std::polar (1.0, w * n);
    return std::abs (sum);
}

// The wah's peak: 350 Hz at position 0, 2200 Hz at position 1, +17 dB over the flat response.
TEST (PedalBoard, WahPeakFollowsThePosition)
{
    for (auto [position, hz] : { std::pair<float, double>{ 0.0f, 350.0 },
                                 { 0.5f, 350.0 * std::sqrt (44.0 / 7.0) },
                                 { 1.0f, 2200.0 } })
    {
        PedalBoard board (captures().source());
        board.prepare (rate, block, false);
        const int length = 4096;
        juce::AudioBuffer<float> impulse (1, length);
        impulse.clear();
        impulse.setSample (0, 0, 1.0f);
        run (board, impulse, withSlot (5, 3, [=] (fpAudio::PedalSlotSettings& p) { p.position = position; }));
        const float* h = impulse.getReadPointer (0);
        double best = 0.0, bestHz = 0.0;
        for (double f = 100.0; f < 8000.0; f *= 1.002)
        {
            const double m = responseAt (h, length, f);
            if (m > best)
            {
                best = m;
                bestHz = f;
            }
        }
        EXPECT_NEAR (bestHz / hz, 1.0, 0.01) << position;
        EXPECT_NEAR (20.0 * std::log10 (best), 17.0, 0.1) << position;
        EXPECT_NEAR (responseAt (h, length, 20000.0), 1.0, 0.05) << position;
    }
}

// A mono buffer feeds both work channels with its one channel: the result is the first
// channel of the same signal run in stereo, for the stereo-state pedals too.
TEST (PedalBoard, MonoInputFeedsBothWorkChannels)
{
    for (int type : { 1, 2, 4, 6, 7 })
    {
        const auto mono = guitarLike (1, 8000);
        juce::AudioBuffer<float> stereo (2, 8000);
        stereo.copyFrom (0, 0, mono, 0, 0, 8000);
        stereo.copyFrom (1, 0, mono, 0, 0, 8000);
        auto monoOut = mono;
        PedalBoard a (captures().source()), b (captures().source());
        a.prepare (rate, block, false);
        b.prepare (rate, block, false);
        const auto s = withSlot (3, type, [] (fpAudio::PedalSlotSettings& p) { p.drive = 0.7f; });
        run (a, monoOut, s);
        run (b, stereo, s);
        float worst = 0.0f;
        for (int i = 0; i < 8000; ++i)
            worst = std::max (worst, std::abs (monoOut.getSample (0, i) - stereo.getSample (0, i)));
        EXPECT_EQ (worst, 0.0f) << "type " << type;
        EXPECT_GT (largestDifference (monoOut, mono), 1e-3f) << "type " << type; // the pedal did act
    }
}

// A type change while playing starts the new pedal exactly as a freshly prepared board would:
// no glide from the old settings, clean filters and compressor, and the captured models at
// their warmed state rather than cold, so there is no start-up transient.
TEST (PedalBoard, TypeChangeStartsTheNewPedalAsFresh)
{
    struct Case
    {
        int from, to;
    };
    const Case cases[] = { { 2, 3 }, { 6, 4 }, { 7, 6 }, { 3, 7 }, { 1, 5 }, { 4, 1 }, { 5, 2 }, { 0, 4 } };
    const int switchAt = 6 * block;
    const auto input = guitarLike (2, 12 * block);
    for (const auto& c : cases)
    {
        auto edit = [] (fpAudio::PedalSlotSettings& p)
        {
            p.drive = 0.9f;
            p.tone = 0.8f;
            p.compression = 0.9f;
        };
        auto played = input;
        PedalBoard board (captures().source());
        board.prepare (rate, block, false);
        run (board, played, withSlot (6, c.from, edit),
             [&] (int start, Settings& k) { k.slots[4].type = start < switchAt ? c.from : c.to; });

        // The fresh board sees only what follows the change.
        juce::AudioBuffer<float> tail (2, input.getNumSamples() - switchAt);
        for (int ch = 0; ch < 2; ++ch)
            tail.copyFrom (ch, 0, input, ch, switchAt, tail.getNumSamples());
        PedalBoard fresh (captures().source());
        fresh.prepare (rate, block, false);
        run (fresh, tail, withSlot (6, c.to, edit));

        float worst = 0.0f;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < tail.getNumSamples(); ++i)
                worst =
                    std::max (worst, std::abs (played.getSample (ch, switchAt + i) - tail.getSample (ch, i)));
        EXPECT_EQ (worst, 0.0f) << c.from << " -> " << c.to;
    }
}

// A captured pedal starts from its warmed state, both on the first block after prepare and
// after a type change: on silence it gives its settled output from the first sample, with no
// start-up transient (a cold network would ring while its histories fill).
TEST (PedalBoard, CapturedPedalsStartWarm)
{
    for (bool shipped : { false, true })
        for (int type : { 1, 4, 5 })
            for (int before : { type, 2, 6 })
            {
                auto board = shipped ? std::make_unique<PedalBoard>()
                                     : std::make_unique<PedalBoard> (captures().source());
                board->prepare (rate, block, false);
                const int switchAt = 4 * block;
                juce::AudioBuffer<float> silence (2, 24 * block);
                silence.clear();
                run (*board, silence, withSlot (8, before),
                     [&] (int start, Settings& k) { k.slots[6].type = start < switchAt ? before : type; });
                const int from = before == type ? 0 : switchAt;
                const float settled = silence.getSample (0, silence.getNumSamples() - 1);
                float worst = 0.0f;
                for (int i = from; i < silence.getNumSamples(); ++i)
                    worst = std::max (worst, std::abs (silence.getSample (0, i) - settled));
                EXPECT_LT (worst, 1e-6f) << (shipped ? "shipped " : "fixture ") << before << " -> " << type;
            }
}

// The fixture's captures do start differently cold and warm, so the test above can tell.
TEST (PedalBoard, FixtureCapturesHaveAColdStartTransient)
{
    fpAudio::FactoryRigs rigs (true, captures().source());
    rigs.prepare (rate, block, false);
    juce::AudioBuffer<float> warm (2, block), cold (2, block);
    warm.clear();
    cold.clear();
    rigs.restoreWarmedPedals();
    rigs.processPedalOnly (4, warm, 0, 1.0f, 1.0f);
    rigs.resetPedals();
    rigs.processPedalOnly (4, cold, 0, 1.0f, 1.0f);
    EXPECT_GT (largestDifference (warm, cold), 1e-3f);
}

// Controls glide on 20 ms ramps: a level change moves on a straight line over 960 samples.
TEST (PedalBoard, ControlsGlide)
{
    PedalBoard board (captures().source());
    board.prepare (rate, block, false);
    const int length = 8 * block;
    juce::AudioBuffer<float> ones (1, length);
    juce::FloatVectorOperations::fill (ones.getWritePointer (0), 0.25f, length);
    run (board, ones, withSlot (12, 9),
         [] (int start, Settings& k) { k.slots[10].level = start < 2 * block ? 0.5f : 0.75f; });
    const float from = 0.25f, to = 0.25f * std::pow (10.0f, 6.0f / 20.0f);
    EXPECT_EQ (ones.getSample (0, 2 * block - 1), from);
    EXPECT_NEAR (ones.getSample (0, 2 * block + fade / 2 - 1), 0.5f * (from + to), 1e-4f);
    EXPECT_NEAR (ones.getSample (0, 2 * block + fade - 1), to, 1e-5f);
    EXPECT_NEAR (ones.getSample (0, length - 1), to, 1e-5f);
}
