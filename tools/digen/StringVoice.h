#pragma once

#include "tools/digen/Random.h"

#include <vector>

namespace digen
{

// How one string is plucked.
struct Pluck
{
    double frequency = 110.0;     // fundamental of the vibrating length (Hz)
    double amplitude = 0.5;       // excitation level (linear)
    double hardness = 0.7;        // 0 soft (flesh, pp) .. 1 hard (pick, ff): pulse width and brightness
    double pickPosition = 0.18;   // pick distance from the bridge, fraction of the vibrating length
    double pickupPosition = 0.07; // pickup distance from the bridge, fraction of the vibrating length
    double decaySeconds = 5.0;    // 60 dB decay time of the fundamental
    double brightness = 40.0;     // loss-filter corner as a multiple of the fundamental
    double dispersion = 0.15;     // stiffness allpass coefficient (0 = ideal flexible string)
    bool upstroke = false;        // the pick moves the string the other way
};

// One plucked string as a digital waveguide: a delay loop whose length (integer delay plus a
// first-order allpass for the fraction) is tuned so that the loop's total phase delay at the
// fundamental, loss and dispersion filters included, is exactly one period. The pluck is a
// shaped pulse through a pick-position comb; the output is read through a pickup-position comb.
// prepare allocates; pluck, damp and process do not.
class StringVoice
{
public:
    // Sizes the loop for fundamentals down to `lowestFrequency`.
    void prepare (double sampleRate, double lowestFrequency);

    void pluck (const Pluck& p, Random& random) noexcept;

    // The finger leaves the string (or a new pluck stops it): the loop loses its energy with a
    // 60 dB decay of `seconds`, reached smoothly over a few milliseconds.
    void damp (double seconds) noexcept;

    bool active() const noexcept { return running; }

    // One output sample (string velocity at the pickup, arbitrary units).
    inline double process() noexcept
    {
        if (!running)
            return 0.0;

        // Loop read: integer delay, then the fractional allpass.
        const double delayed = loop[(write - delay) & mask];
        const double fractional = fractionCoefficient * (delayed - fractionState) + fractionLast;
        fractionLast = delayed;
        fractionState = fractional;

        // Stiffness: two first-order allpasses.
        double d = fractional;
        for (auto& s : dispersionStages)
        {
            const double out = dispersionCoefficient * (d - s.y) + s.x;
            s.x = d;
            s.y = out;
            d = out;
        }

        // Frequency-dependent loss, its gain gliding towards a damped target after a release.
        gain += gainGlide * (targetGain - gain);
        lossState = lossPole * lossState + (1.0 - lossPole) * d;
        const double y = gain * lossState;

        const double excite = excitationPos < excitationLength ? excitation[excitationPos++] : 0.0;
        loop[write] = y + excite;

        // Pickup comb: the pickup sees the sum of the two travelling waves at its position,
        // which in a single loop is the output minus the output a fraction of a period ago.
        history[write] = y;
        const double past = readFractional (history, pickupDelay);
        write = (write + 1) & mask;

        const double out = y - past;
        energy = energyCoefficient * energy + (1.0 - energyCoefficient) * out * out;
        if (++samplesSincePluck > silenceCheckAfter && energy < 1.0e-16 && excitationPos >= excitationLength)
            running = false;
        return out;
    }

private:
    struct AllpassState
    {
        double x = 0.0, y = 0.0;
    };

    double readFractional (const std::vector<double>& ring, double delaySamples) const noexcept;

    double sampleRate = 48000.0;
    std::vector<double> loop, history, excitation;
    int mask = 0;
    int write = 0;
    int delay = 1;
    double fractionCoefficient = 0.0, fractionState = 0.0, fractionLast = 0.0;
    double dispersionCoefficient = 0.0;
    AllpassState dispersionStages[2];
    double lossPole = 0.0, lossState = 0.0;
    double gain = 0.0, targetGain = 0.0, gainGlide = 1.0;
    double pickupDelay = 1.0;
    int excitationLength = 0, excitationPos = 0;
    double energy = 0.0, energyCoefficient = 0.999;
    int samplesSincePluck = 0, silenceCheckAfter = 0;
    double frequency = 110.0;
    bool running = false;
};

} // namespace digen
