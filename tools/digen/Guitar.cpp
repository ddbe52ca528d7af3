#include "tools/digen/Guitar.h"

#include "engine/core/Biquad.h"
#include "tools/digen/StringVoice.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace digen
{
namespace
{
constexpr int strings = 6;

// Level and pick hardness of each dynamic. ff peaks around -6 dBFS on a strummed chord, as a
// passive pickup straight into an interface does; each step down is 2.5 to 4 dB quieter and
// plucked with a softer attack.
struct Touch
{
    double levelDb;
    double hardness;
};
constexpr Touch touches[] = { { -16.0, 0.1 }, { -12.0, 0.25 }, { -8.5, 0.4 },
                              { -5.5, 0.55 }, { -2.5, 0.72 },  { 0.0, 0.9 } };

// Calibration from string excitation units to full scale.
constexpr double outputGain = 0.11;

// The strings: 60 dB decay of the open string's fundamental (seconds) and the stiffness of
// the wound (low four) and plain strings.
constexpr double openDecay[strings] = { 7.0, 6.2, 5.4, 4.6, 4.0, 3.5 };
constexpr double stiffness[strings] = { 0.26, 0.21, 0.16, 0.10, 0.06, 0.04 };

// Pickup: distance from the bridge over the scale length, and the resonance of its inductance
// with the cable's capacitance under the volume and tone pots.
struct PickupCircuit
{
    double position;
    double resonanceHz;
    double q;
};
constexpr PickupCircuit bridgePickup{ 0.065, 4100.0, 2.3 };
constexpr PickupCircuit neckPickup{ 0.24, 3300.0, 1.9 };

// What a string slot is doing.
struct Slot
{
    StringVoice voice;
    double release = 0.0;
    bool released = true;
    bool muted = false;
};
} // namespace

std::vector<float> playGuitar (const std::vector<NoteEvent>& score, double seconds, const GuitarSpec& spec)
{
    const double rate = spec.sampleRate;
    const size_t length = static_cast<size_t> (std::max (0.0, seconds) * rate);
    std::vector<float> out (length, 0.0f);
    if (length == 0)
        return out;

    // Separate streams, so that the per-pluck choices do not depend on the rate (which changes
    // how many noise samples each pluck and the noise floor draw).
    Random random (spec.seed ^ 0x5bd1e995u);
    Random hiss (spec.seed ^ 0x27d4eb2fu);
    const Touch touch = touches[static_cast<int> (spec.level)];
    const PickupCircuit pickup = spec.pickup == PickupPosition::neck ? neckPickup : bridgePickup;

    // Two slots per string: a new pluck starts in the free one while the pick stops the other.
    std::array<std::array<Slot, 2>, strings> slots;
    std::array<int, strings> current{};
    for (auto& pair : slots)
        for (auto& slot : pair)
            slot.voice.prepare (rate, 60.0);

    // Pickup resonance, the light colouring of a solid body and the input's DC blocking.
    fpAudio::Biquad resonance, bodyLow, bodyMid, bodyDip, dcBlock;
    resonance.lowpass (rate, pickup.resonanceHz, pickup.q);
    bodyLow.peak (rate, 110.0, 1.4, 1.0);
    bodyMid.peak (rate, 240.0, 2.0, 0.8);
    bodyDip.peak (rate, 1300.0, 1.2, -0.8);
    dcBlock.highpass (rate, 35.0, 0.707);

    // A faint hiss, -96 dBFS RMS at 48 kHz, of the same density at every rate.
    const double noiseFloor = std::pow (10.0, -96.0 / 20.0) * std::sqrt (3.0 * rate / 48000.0);

    size_t next = 0;
    for (size_t n = 0; n < length; ++n)
    {
        const double t = static_cast<double> (n) / rate;
        for (; next < score.size() && score[next].time <= t; ++next)
        {
            const NoteEvent& e = score[next];
            const int s = std::clamp (e.string, 0, strings - 1);
            auto& old =
                slots[static_cast<size_t> (s)][static_cast<size_t> (current[static_cast<size_t> (s)])];
            if (old.voice.active())
                old.voice.damp (0.02); // the pick meets the ringing string
            current[static_cast<size_t> (s)] ^= 1;
            auto& slot =
                slots[static_cast<size_t> (s)][static_cast<size_t> (current[static_cast<size_t> (s)])];

            Pluck p;
            p.frequency = e.frequency;
            const double relative = e.frequency / openStringFrequency (s); // 2^(fret / 12)
            p.amplitude = std::pow (10.0, touch.levelDb / 20.0) * e.velocity;
            p.hardness = std::clamp (touch.hardness + 0.4 * (e.velocity - 1.0), 0.0, 1.0);
            p.pickPosition = (e.muted ? 0.09 : 0.13 + 0.08 * random.uniform()) * relative;
            p.pickupPosition = pickup.position * relative;
            p.decaySeconds = e.muted
                                 ? 0.16 + 0.12 * random.uniform()
                                 : openDecay[s] * std::max (0.55, 1.0 - 0.025 * std::log2 (relative) * 12.0);
            p.brightness = e.muted ? 6.0 + 3.0 * random.uniform() : 70.0 + 40.0 * touch.hardness;
            p.dispersion = stiffness[s];
            p.upstroke = e.upstroke;
            Random pluckNoise = random.fork();
            slot.voice.pluck (p, pluckNoise);
            slot.release = e.release;
            slot.released = false;
            slot.muted = e.muted;
        }

        double sum = 0.0;
        for (auto& pair : slots)
            for (auto& slot : pair)
            {
                if (!slot.voice.active())
                    continue;
                if (!slot.released && t >= slot.release)
                {
                    slot.voice.damp (slot.muted ? 0.05 : 0.15); // the fretting finger lifts
                    slot.released = true;
                }
                sum += slot.voice.process();
            }

        double y = resonance.process (sum);
        y = dcBlock.process (bodyDip.process (bodyMid.process (bodyLow.process (y))));
        y = outputGain * y + noiseFloor * hiss.uniform (-1.0, 1.0);
        out[n] = static_cast<float> (y);
    }
    return out;
}

const char* pickupName (PickupPosition pickup) noexcept
{
    return pickup == PickupPosition::neck ? "neck" : "bridge";
}

bool parsePickup (const std::string& name, PickupPosition& pickup) noexcept
{
    if (name == "bridge" || name == "neck")
    {
        pickup = name == "neck" ? PickupPosition::neck : PickupPosition::bridge;
        return true;
    }
    return false;
}

} // namespace digen
