/*
 * Turns cabinet impulse responses into a grid of filtered variants, one for each microphone type,
 * distance and position. Each response is brought to 48000 Hz, cut to a fixed length, normalised
 * and run through three filters per variant; other sample rates are then resampled from that
 * finished grid. Callers receive shared, constant sets, and a mutex-guarded cache of weak
 * references lets engines reuse a set for as long as one of them still holds it.
 */
#include "engine/cabinet/MicGrid.h"

#include "engine/cabinet/MicResample.h"
#include "engine/core/Ramp.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <mutex>

namespace fpAudio
{
namespace
{
constexpr double baseRate = 48000.0;
constexpr int baseTaps = 2048;
constexpr int fadeLength = 64;
constexpr int maxTaps = 8192;

// Gives 0.1 for -20 dB; at -100 dB and below the gain is exactly 0.
float dbToGain (float db) noexcept
{
    return db <= -100.0f ? 0.0f : std::pow (10.0f, db / 20.0f);
}

// The cabinet's first 150 ms at 48000 Hz, cut or zero-padded to 2048 samples and scaled to an
// RMS sum of 0.28.
std::vector<float> baseResponse (const ImpulseResponse& ir)
{
    const int count = (int) std::min<size_t> (ir.samples.size(), (size_t) std::floor (0.15 * ir.sampleRate));
    auto resampled = resampleMicIR (ir.samples.data(), count, ir.sampleRate, baseRate);
    // Cutting comes before the energy sum, so the level is set by the 2048 samples that are kept,
    // about 43 ms.
    resampled.resize ((size_t) baseTaps, 0.0f);
    double energy = 0.0;
    for (float s : resampled)
        energy += (double) s * (double) s;
    // An energy of 0.49 has the root 0.7 and gives a scale of 0.4. A silent response keeps a scale
    // of 1, which avoids dividing by zero.
    const double scale = energy > 0.0 ? 0.28 / std::sqrt (energy) : 1.0;
    for (auto& s : resampled)
        s = (float) (s * scale);
    return resampled;
}

// Renders one microphone variant of a base response into `out` (2048 samples at 48000 Hz).
void renderVariant (const std::vector<float>& base, const MicVoicing& v, float* out)
{
    using Coefficients = juce::dsp::IIR::Coefficients<float>;
    // Built anew for each variant, so no filter memory carries over from one response to the next.
    juce::dsp::IIR::Filter<float> sections[3]{
        juce::dsp::IIR::Filter<float> (Coefficients::makeLowShelf (
            baseRate, (float) micLowShelfHz, (float) micLowShelfQ, dbToGain (v.lowShelfDb))),
        juce::dsp::IIR::Filter<float> (Coefficients::makePeakFilter (baseRate, (float) micPeakHz,
                                                                     (float) micPeakQ, dbToGain (v.peakDb))),
        juce::dsp::IIR::Filter<float> (Coefficients::makeHighShelf (
            baseRate, (float) micHighShelfHz, (float) micHighShelfQ, dbToGain (v.highShelfDb))),
    };
    for (int i = 0; i < baseTaps; ++i)
    {
        float x = base[(size_t) i];
        for (auto& s : sections)
            x = s.processSample (x);
        out[i] = x;
    }
    // Fades the last 64 samples linearly from a factor of 1 down to 1/64, so the cut at 2048
    // samples leaves no step at the end.
    for (int k = 0; k < fadeLength; ++k)
        out[baseTaps - fadeLength + k] *= (float) (fadeLength - k) / (float) fadeLength;
}

juce::String bankName (int cabinet)
{
    return "Strumvale original cabinet " + juce::String (cabinet + 1);
}

// The static cache: the last set built (any rate) and the last 48000 Hz set, both weak.
struct GridCache
{
    std::mutex mutex;
    std::weak_ptr<const MicGridSet> last;
    std::weak_ptr<const MicGridSet> base;
};

// The local static is created on first use, and C++ guarantees that this happens once even when
// several threads arrive together.
GridCache& gridCache()
{
    static GridCache cache;
    return cache;
}
} // namespace

int micGridTaps (double sampleRate) noexcept
{
    // Gives 1882 taps at 44100 Hz and 4096 at 96000 Hz; the limit of 8192 is reached at 192000 Hz.
    return (int) std::min<long long> (std::llround (sampleRate * baseTaps / baseRate), maxTaps);
}

std::shared_ptr<const MicGridSet> buildBaseMicGrid (const CabinetWavs& wavs, juce::Result* problem)
{
    auto set = std::make_shared<MicGridSet>();
    set->sampleRate = baseRate;
    set->banks.resize (wavs.size());
    for (int c = 0; c < (int) wavs.size(); ++c)
    {
        ImpulseResponse ir;
        const auto read = readImpulseResponse (wavs[(size_t) c], ir, 0.15);
        // One unreadable WAV abandons the whole grid, so a caller gets either every bank or an
        // empty pointer.
        if (read.failed())
        {
            if (problem != nullptr)
                *problem = read;
            return {};
        }
        const auto base = baseResponse (ir);

        auto& bank = set->banks[(size_t) c];
        bank.name = bankName (c);
        bank.speakerCount = 1;
        bank.taps = baseTaps;
        bank.typeAvailable.fill (true);
        // With 11 types and 18 placements this is 198 responses, or 405504 floats per cabinet.
        bank.responses.assign ((size_t) numMicTypes * micVariantsPerType * baseTaps, 0.0f);
        for (int t = 0; t < numMicTypes; ++t)
            for (int d = 0; d < numMicDistances; ++d)
                for (int p = 0; p < numMicPositions; ++p)
                    renderVariant (base, micVoicing (t, d, p),
                                   bank.responses.data() + MicGridBank::responseIndex (0, t, d, p, baseTaps));
    }
    // Overwrites whatever the caller's result held before, so an old failure does not outlast a
    // successful build.
    if (problem != nullptr)
        *problem = juce::Result::ok();
    return set;
}

std::shared_ptr<const MicGridSet> resampleMicGrid (const MicGridSet& base, double sampleRate)
{
    auto set = std::make_shared<MicGridSet>();
    set->sampleRate = sampleRate;
    set->banks.reserve (base.banks.size());
    for (const auto& from : base.banks)
    {
        // One resampler serves every response of the bank, as they share the same length and
        // rates.
        const SincResampler resampler (from.taps, base.sampleRate, sampleRate, maxTaps);
        MicGridBank bank;
        bank.name = from.name;
        bank.speakerCount = from.speakerCount;
        bank.typeAvailable = from.typeAvailable;
        // The resampler decides the length, and responses is sized from it, so this must be set
        // before the assign below.
        bank.taps = resampler.outputLength();
        const int count = from.speakerCount * numMicTypes * micVariantsPerType;
        bank.responses.assign ((size_t) count * (size_t) bank.taps, 0.0f);
        if (bank.taps > 0)
            resampler.applyMany (from.responses.data(), from.taps, bank.responses.data(), bank.taps, count);
        set->banks.push_back (std::move (bank));
    }
    return set;
}

std::shared_ptr<const MicGridSet> buildMicGrid (double sampleRate, const CabinetWavs& wavs,
                                                juce::Result* problem)
{
    auto base = buildBaseMicGrid (wavs, problem);
    // At exactly 48000 Hz the base grid is already the result and is returned without a copy.
    if (base == nullptr || sampleRate == baseRate)
        return base;
    return resampleMicGrid (*base, sampleRate);
}

// The lock is held during the build, so a second engine preparing at the same rate waits and then
// finds the finished set instead of building its own.
std::shared_ptr<const MicGridSet> originalMicGrid (double sampleRate)
{
    auto& cache = gridCache();
    const std::lock_guard<std::mutex> lock (cache.mutex);
    if (auto last = cache.last.lock(); last != nullptr && last->sampleRate == sampleRate)
        return last;

    // The 48000 Hz rendering is the same for every rate: reuse it while someone holds it.
    auto base = cache.base.lock();
    if (base == nullptr)
    {
        // On failure the cache stays as it was, so a later call tries again.
        base = buildBaseMicGrid (embeddedCabinetWavs());
        if (base == nullptr)
            return {};
    }
    auto set = sampleRate == baseRate ? base : resampleMicGrid (*base, sampleRate);
    // Both entries are weak. At another rate, a base built here is released on return, because
    // only this function holds it; at 48000 Hz it is the returned set itself and lives as long as
    // its users.
    cache.base = base;
    cache.last = set;
    return set;
}

} // namespace fpAudio
