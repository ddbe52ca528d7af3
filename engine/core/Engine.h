#pragma once

#include "engine/amp/TubeAmplifierPair.h"
#include "engine/cabinet/CabinetStage.h"
#include "engine/core/BandGrid.h"
#include "engine/core/Biquad.h"
#include "engine/core/FixedEq.h"
#include "engine/core/Ramp.h"
#include "engine/core/Settings.h"
#include "engine/core/StereoSection.h"
#include "engine/pedals/OctaveBlend.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace fpAudio
{

// The analog signal chain and the post-amplifier effects in one plain object. It owns every
// filter, ramp, delay line and amplifier model its stages use and sizes all of them in
// prepare(); it holds no parameters of its own: every stage is handed the block's Settings.
//
// One engine per rendering thread: the audio thread has one, offline renders build their own.
// prepare() may allocate; every stage operation is allocation- and lock-free. Stages process
// blocks of at most the prepared size; beforeMatch, afterMatch and cleanStage split longer
// blocks into frames of the prepared size themselves.
//
// The stage operations are defined by stage: the frame and prepare in engine/core/Engine.cpp,
// the input and rig stages in engine/input/, the post-amplifier stage in engine/post/.
class Engine
{
public:
    using Buffer = juce::AudioBuffer<float>;

    static constexpr int channels = 2;
    static constexpr int oversamplingFactor = 4;
    static constexpr int redesignInterval = 32; // samples between re-designs of gliding filters

    Engine();
    ~Engine();

    // Makes the engine ready for blocks of up to blockSize samples at sampleRate, clearing every
    // tail. Must be called before the first block and after every change of device, rate or block
    // size. Allocates only what changed size. Not on the audio thread.
    void prepare (double sampleRate, int blockSize);

    // Called once per block before any stage: when the block's diFitTone differs from the last one
    // seen, clears the effect tails, jumps the analog path's and the EQs' ramps and fades the
    // output in again.
    void beginRecordedDiTone (const Settings& settings) noexcept;

    // The oversampler's latency in whole samples at the base rate (what the processor reports).
    int latencySamples() const noexcept;
    double sampleRate() const noexcept { return rate; }
    int maximumBlockSize() const noexcept { return maxBlock; }

    //==========================================================================================
    // Input and rig stages (engine/input/). Buffers have one or two channels, processed in place.

    // Computes the gate gain of every sample into the gate-gain buffer without applying it.
    // Non-finite samples become 0; withHighPass also runs the 30 Hz input high-pass.
    void gateCapturedInput (Buffer& buffer, const Settings& settings, bool withHighPass) noexcept;
    // Multiplies each channel by the gate gains of the last gateCapturedInput.
    void applyCapturedGate (Buffer& buffer) noexcept;
    // The wah peak, mixed in by the wah ramp.
    void processWahOnly (Buffer& buffer, const Settings& settings) noexcept;
    // The main pedal's tone, tightness, compressor, octave and level.
    void processPedalControls (Buffer& buffer, const Settings& settings) noexcept;
    // The tightness high-pass ahead of the heavy amp voicing.
    void processAmpInput (Buffer& buffer, const Settings& settings) noexcept;
    // The heavy voicing's tube filters and output level.
    void processAmpVoicing (Buffer& buffer, const Settings& settings) noexcept;
    // Five tone-control peaks and the master gain after a captured amplifier, then the voicing.
    void shapeCapturedRig (Buffer& buffer, const Settings& settings) noexcept;
    // The clean preamp's bandwidth low-pass (bypassed when cleanLowpass is 0).
    void processCleanBandwidth (Buffer& buffer, const Settings& settings) noexcept;
    // The analog amplifier path: gate (unless already measured), input gain and clamp, wah, amp
    // input, the amplifier models under 4x oversampling, the cabinet, the gate gains.
    void beforeMatch (Buffer& buffer, const Settings& settings, bool gateAlreadyMeasured) noexcept;

    //==========================================================================================
    // Cabinet stage (engine/cabinet/). Buffers have one or two channels, processed in place.

    // The whole cabinet stage: the plain cabinet of the block's "cab" choice, and the
    // microphone studio blended over it when the block's settings switch it on.
    void processCabinetOnly (Buffer& buffer, const Settings& settings) noexcept;
    // The plain cabinet alone (choice 0..4; outside values are clamped).
    void processCabinetOnly (Buffer& buffer, int cabinet) noexcept;
    // Whether prepare() could read every cabinet impulse response; when not, the status names
    // the file and the cabinet it belongs to plays unfiltered.
    bool cabinetComplete() const noexcept { return cabinet.isComplete(); }
    const juce::Result& cabinetStatus() const noexcept { return cabinet.status(); }

    //==========================================================================================
    // Post-amplifier stage (engine/post/): correction EQ, chorus, doubler, delay, reverb, mono sum,
    // post and graphic EQ, output gain, fade and the clip at +-0.98. Two-channel buffer.
    void afterMatch (Buffer& buffer, const Settings& settings, const CorrectionCurves& curves,
                     bool applyMatch) noexcept;

    // Linear-interpolated read of a delay ring `delaySamples` behind writeIndex; silence for a
    // non-finite delay or an empty ring.
    float readDelay (const Buffer& ring, int channel, int writeIndex, float delaySamples) const noexcept;

    // The same read on one channel's samples.
    static float readRing (const float* ring, int length, int writeIndex, float delaySamples) noexcept;

    // Runs fn on the buffer, or on consecutive frames of it of at most the prepared block size.
    template <typename Fn>
    void forEachFrame (Buffer& buffer, Fn&& fn)
    {
        const int n = buffer.getNumSamples();
        if (n <= maxBlock)
        {
            fn (buffer);
            return;
        }
        for (int start = 0; start < n; start += maxBlock)
        {
            // Refers to the caller's samples; the channel pointers live inside the view.
            Buffer frame (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start,
                          std::min (maxBlock, n - start));
            fn (frame);
        }
    }

private:
    struct GateChannel
    {
        float envelope = 0.0f;
        float gain = 1.0f;
        bool open = false;
        int hold = 0;
    };

    // The amplifier's tone controls as last handed to the models or the shaping peaks.
    struct ToneControls
    {
        float bass = 0.5f, middle = 0.5f, treble = 0.5f, presence = 0.5f, resonance = 0.5f;
        static ToneControls of (const Settings& s) noexcept
        {
            return { s.bass, s.middle, s.treble, s.presence, s.resonance };
        }
        bool operator!= (const ToneControls& o) const noexcept
        {
            return bass != o.bass || middle != o.middle || treble != o.treble || presence != o.presence
                   || resonance != o.resonance;
        }
    };

    template <size_t N>
    using BandRow = std::array<Biquad, N>;

    // Runs fn on a two-channel frame: the frame itself, or for a one-channel frame a two-channel
    // copy whose first channel is written back.
    template <typename Fn>
    void withStereo (Buffer& frame, Fn&& fn)
    {
        if (frame.getNumChannels() >= channels)
        {
            fn (frame);
            return;
        }
        const int n = frame.getNumSamples();
        Buffer view (stereoWork.getArrayOfWritePointers(), channels, 0, n);
        view.copyFrom (0, 0, frame, 0, 0, n);
        view.copyFrom (1, 0, frame, 0, 0, n);
        fn (view);
        frame.copyFrom (0, 0, view, 0, 0, n);
    }

    // The common entry of the composite stages: an unprepared engine outputs silence; otherwise
    // fn runs on two-channel frames of at most the prepared size, with denormals flushed.
    template <typename Fn>
    void runStereoFrames (Buffer& buffer, Fn&& fn)
    {
        if (maxBlock <= 0 || buffer.getNumChannels() == 0)
        {
            buffer.clear();
            return;
        }
        juce::ScopedNoDenormals noDenormals;
        forEachFrame (buffer, [&] (Buffer& frame) { withStereo (frame, fn); });
    }

    void resetFilters();
    std::vector<Ramp*> allRamps();
    void afterMatchFrame (Buffer& buffer, const Settings& s, const CorrectionCurves& curves,
                          bool applyMatch) noexcept;
    void matchChunk (float* const* ch, int start, int len, const Settings& s, const CorrectionCurves& curves,
                     bool applyMatch, double smoothing) noexcept;
    void reverbStage (Buffer& buffer, const Settings& s, int n) noexcept;
    void outputStage (Buffer& buffer, const Settings& s, int n) noexcept;
    void beforeMatchFrame (Buffer& buffer, const Settings& s, bool gateAlreadyMeasured) noexcept;
    void runAmplifiers (juce::dsp::AudioBlock<float>& up, int n) noexcept;

    // The cabinet stage on the rig paths' copy; true when it rendered the buffer.
    bool runCabinet (Buffer& buffer, const Settings& settings) noexcept;

    // ---- frame ----
    double rate = 44100.0;
    int maxBlock = 0; // 0 until prepared
    int rampLength = 0;
    double doublerPhase = 0.0, chorusPhase = 0.0;
    Buffer stereoWork; // 2 x block: gives one-channel callers the two-channel paths

    // ---- oversampling ----
    juce::dsp::Oversampling<float> oversampler;
    int oversamplerBlock = 0; // the block size its buffers were sized for

    // ---- input ----
    std::array<Biquad, channels> inputHighPass{};
    Ramp inputGain;

    // ---- gate ----
    std::array<GateChannel, channels> gate{};
    Buffer gateGains; // 2 x block
    float gateDecay = 0.0f, gateAttack = 0.0f, gateRelease = 0.0f;
    int gateHold = 0;

    // ---- wah ----
    std::array<Biquad, channels> wahPeak{};
    Ramp wahPosition, wahMix;

    // ---- amp input and voicing ----
    std::array<Biquad, channels> ampInputHighPass{};
    Ramp ampInputCorner;
    std::array<Biquad, channels> voicingLow{}, voicingHigh{}; // 120 Hz and 900 Hz peaks
    Ramp tubeVoicing, ampLevel;

    // ---- pedal controls ----
    std::array<Biquad, channels> pedalLowPeak{}, pedalHighPeak{}, pedalTightHighPass{};
    juce::dsp::Compressor<float> compressor;
    Ramp pedalLevelGain, pedalTone, pedalTight, compressAmount, compressAttack;
    svTools::OctaveBlend octave; // main pedal type 7

    // ---- analog amplifier ----
    // One model per voicing, each running the left and right channel side by side.
    std::array<TubeAmplifierPair, TubeAmplifier::voicings> amps{};
    Ramp drive, master, ampOn;
    std::array<Ramp, TubeAmplifier::voicings> voicingWeight{};
    std::array<Biquad, channels> postAmpHighPass{};
    ToneControls ampTone{};
    bool analogFirstBlock = true;
    // Per-sample ramp values of one block for the oversampled loop: drive, master, amp on and the
    // five voicing weights, so that every ramp advances once per base-rate sample.
    std::vector<float> ampRampValues;
    std::vector<float> ampSum; // the weighted model outputs of one oversampled block
    // One oversampled block's drive and master per sample, and one model's two output channels.
    std::vector<float> ampScratch;

    // ---- rig shaping ----
    std::array<BandRow<5>, channels> shaping{};
    Ramp shapingMaster;
    ToneControls shapingTone{};
    bool shapingValid = false;

    // ---- cabinet ----
    CabinetStage cabinet; // the five convolutions, the microphone cabinet, weights and mix glide
    Ramp cabOn;
    Buffer cabinetScratch, cabinetScratch2; // 2 x block each

    // ---- clean preamp ----
    std::array<Biquad, channels> cleanLowpass{};

    // ---- match EQ ----
    // Two banks of 40 peaks, one per channel, held as packed left/right pairs.
    std::array<StereoSection, numEqBands> matchBank{};
    std::array<std::array<float, numEqBands>, channels> matchGain{};
    std::array<std::array<float, numEqBands>, channels> matchDesigned{};

    // ---- post effects ----
    Buffer chorusRing, doublerRing, delayRing, preDelayRing;
    int chorusWrite = 0, doublerWrite = 0, delayWrite = 0, preDelayWrite = 0;
    std::array<float, channels> delayLowpass{};
    float delayToneMemo = -1.0f, delayLoopCoefficient = 0.0f;
    Buffer reverbInput; // 2 x block
    juce::Reverb reverb;
    double reverbRate = 0.0; // the rate its delay lines were sized for
    std::array<Biquad, channels> reverbTone{};
    Ramp delayTime, delayMix, delayFeedback, delayTone, doubler, chorusMix, chorusRate, chorusDepth,
        reverbMix, preDelay, outputGain;

    // ---- post and graphic EQ ----
    std::array<StereoSection, postEQ::numBands> postEq{}; // left/right pairs
    std::array<Ramp, postEQ::numBands> postEqGain{};
    std::array<float, postEQ::numBands> postEqDesigned{};
    std::array<StereoSection, graphicEQ::numBands> graphicEq{}; // left/right pairs
    std::array<Ramp, graphicEQ::numBands> graphicEqGain{};
    std::array<float, graphicEQ::numBands> graphicEqDesigned{};

    // ---- DI-tone reset ----
    int lastDiFitTone = 0;
    int fadeCountdown = 0;
    bool playedSincePrepare = false; // the output stage has run since the last prepare
    bool reverbFirstBlock = true;

    JUCE_DECLARE_NON_COPYABLE (Engine)
};

inline float Engine::readDelay (const Buffer& ring, int channel, int writeIndex,
                                float delaySamples) const noexcept
{
    if (channel < 0 || channel >= ring.getNumChannels())
        return 0.0f;
    return readRing (ring.getReadPointer (channel), ring.getNumSamples(), writeIndex, delaySamples);
}

inline float Engine::readRing (const float* ring, int length, int writeIndex, float delaySamples) noexcept
{
    if (length < 1 || !std::isfinite (delaySamples))
        return 0.0f;

    const double l = length;
    double p = static_cast<double> (writeIndex) - static_cast<double> (delaySamples);
    if (p < 0.0)
        p += l;
    if (!(p >= 0.0 && p < l)) // a delay outside one ring length: reduce by floor division
    {
        p -= l * std::floor (p / l);
        if (!(p >= 0.0 && p < l)) // so large that the reduction lost its precision
            p = 0.0;
    }
    const int i = std::clamp (static_cast<int> (p), 0, length - 1);
    const float f = static_cast<float> (p - i);
    return (1.0f - f) * ring[i] + f * ring[i + 1 < length ? i + 1 : 0];
}

// A legacy room impulse response. The table is empty: the "roomIr" setting selects nothing.
struct RoomImpulse
{
    const char* resourceName;
};
const std::vector<RoomImpulse>& roomImpulses();

} // namespace fpAudio
