// The processor's per-block audio road and the small operations around it: the tuner's copy,
// the tempo, the transpose and the metronome.

#include "processor/Processor.h"
#include "processor/ToneRecord.h"

#include "engine/input/RigPath.h"
#include "engine/pitch/Transpose.h"

#include <algorithm>
#include <cmath>

namespace
{
// An input peak at or above this marks a learn take as clipped.
constexpr float clipPeak = 0.999f;
// The start of a take that is not recorded: the pick noise of the click that armed it.
constexpr double preRollSeconds = 0.25;

// The metronome's beat units by the "metronomeUnit" choice.
constexpr int beatUnits[] = { 2, 4, 8, 16 };

// Built ahead of time, so the audio thread need not construct it from a literal when it posts it.
const juce::String applyingCachedStatus = "Applying your cached performance to this tone...";

// Rounds to the nearest integer, halves to the even neighbour; not-a-number counts as 0.
int roundHalfEven (float v) noexcept
{
    // Infinities count as 0 too.
    if (!std::isfinite (v))
        return 0;
    // The clamp keeps the cast within the range of int. In the default rounding mode 2.5 gives 2
    // and 3.5 gives 4.
    return (int) std::nearbyint (juce::jlimit (-1.0e6f, 1.0e6f, v));
}

// The largest absolute sample of the first `channels` channels (0 for none).
float peakOf (const juce::AudioBuffer<float>& buffer, int channels, int start, int n) noexcept
{
    float peak = 0.0f;
    for (int ch = 0; ch < channels; ++ch)
        peak = std::max (peak, buffer.getMagnitude (ch, start, n));
    return peak;
}
} // namespace

// Takes the settings once per host block, updates the match and learn states from them, then runs
// the audio through workBuffer in pieces of at most blockSize samples. The state changes come
// before the loop, so a take started in this block already records from its first piece.
void FretprintProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ignoreUnused (midi);
    playedSincePrepare.store (true, std::memory_order_relaxed);

    // Clearing also sets the buffer's cleared flag, so a muted input and one the host has already
    // cleared take the same silent path below.
    if (inputMuted.load() && !buffer.hasBeenCleared())
        buffer.clear();
    // Kept in a local because copying output into the buffer can reset the flag while later pieces
    // still need the answer.
    const bool silentInput = buffer.hasBeenCleared();

    juce::ScopedNoDenormals noDenormals;

    const float tempo = hostTempo();
    hostBpm = tempo;

    const int total = buffer.getNumSamples();
    const int inputs = std::min (getTotalNumInputChannels(), buffer.getNumChannels());
    const int outputs = std::min ({ getTotalNumOutputChannels(), buffer.getNumChannels(), 2 });

    // Before the first prepareToPlay there is nothing to run the rig with.
    if (workBuffer.getNumSamples() < blockSize || engine.maximumBlockSize() <= 0)
    {
        // The buffer still holds the input here, which would otherwise be heard as output.
        buffer.clear();
        inputPeak = 0.0f;
        outputPeak = 0.0f;
        return;
    }

    const bool songMode = !ampMode.load();
    auto s = settings();
    s.hostBpm = tempo;
    if (getTotalNumOutputChannels() == 1)
        s.mode = 0; // Mono
    s.heavyVoice = !songMode && s.amp == 3 && ampVoice.load() == 4;
    const auto voice = synthSettings();

    // A change of the tone controls makes the match stale.
    const double signature = fpAudio::toneSignature (s, voice);
    if (fpAudio::signaturesDiffer (signature, lastSignature))
    {
        lastSignature = signature;
        matched = false;
        levelTrimValid = false;
        ++generation;
        // Loading a tone moves the controls too, but that needs no notice. The flag is only read
        // here; the exchange below clears it, so this test has to come first.
        if (!toneJustLoaded.load())
            controlsChangedNotice = true;
    }

    // A freshly loaded tone re-uses the session's cached take.
    if (toneJustLoaded.exchange (false) && songMode && cachedTake.load() && learnState.load() == learnIdle)
    {
        // The exchange is the first operand of the condition, so the flag is used up in this block
        // even if another operand then fails. The learn fields are filled before learnState
        // changes, so whoever sees the new state finds them ready.
        learnSettings = s;
        learnTone = currentTone.load();
        learnGeneration = generation.load();
        learnCancel = false;
        learnState = learnApplyCached;
        postStatusFromAudioThread (applyingCachedStatus);
    }

    const float peakIn = silentInput ? 0.0f : peakOf (buffer, inputs, 0, total);
    inputPeak = peakIn;

    if (learnState.load() == learnStartRequested)
    {
        captureWritePosition = 0;
        captureProgress = 0;
        inputClipped = false;
        // At 48000 Hz this is 12000 samples, counted down by captureSubBlock over as many blocks
        // as it takes.
        preRollRemaining = (int) (sampleRate * preRollSeconds);
        captureCapacity = captureBuffer.getNumSamples();
        learnFinish = false;
        captureReadiness = 0.0f;
        learnSignature = signature;
        learnSettings = s;
        learnTone = currentTone.load();
        learnGeneration = generation.load();
        matchMeter = 0.0f;
        cachedTake = false;
        matched = false;
        int expected = learnStartRequested;
        // An exchange instead of a plain store: if another thread has changed the state since the
        // test above, its change stands.
        learnState.compare_exchange_strong (expected, learnCapturing);
    }

    if (learnState.load() == learnCapturing)
    {
        // A take belongs to the tone it was started with, so a changed signature or generation
        // drops it just as a cancel does.
        if (learnCancel.load() || fpAudio::signaturesDiffer (signature, learnSignature)
            || learnGeneration != generation.load())
        {
            int expected = learnCapturing;
            if (learnState.compare_exchange_strong (expected, learnIdle))
                matchMeter = 0.0f;
        }
        else if (peakIn >= clipPeak)
        {
            // Clipping only marks the take; recording goes on.
            inputClipped = true;
        }
    }

    // Fetched once, so all pieces of this block use the same curves.
    const auto curves = publishedCurves();

    const int tone = songMode ? currentTone.load() : 0;
    float peakOut = 0.0f;

    // With 1200 samples and a blockSize of 512 the pieces are 512, 512 and 176.
    for (int offset = 0; offset < total; offset += blockSize)
    {
        const int n = std::min (blockSize, total - offset);
        // Refers to workBuffer's own memory, so no samples are allocated on the audio thread.
        juce::AudioBuffer<float> work (workBuffer.getArrayOfWritePointers(), 2, 0, n);

        // The input is read before the output overwrites the same range of `buffer`. The take and
        // the tuner get the signal before the transpose, so neither is shifted by it.
        selectInput (buffer, silentInput, offset, work, s.source);
        captureSubBlock (work);
        feedTuner (work);
        svTools::applyTranspose (shifter, shifterActive, work, n, effectiveTranspose());

        engine.beginRecordedDiTone (s);
        fpAudio::runRigPath (engine, rigs.get(), &pedalBoard, synth, work, s, voice, tone);
        engine.afterMatch (work, s, curves, matched.load() && songMode);

        // The metronome comes after the looper, so the looper is not handed this piece's clicks.
        processLooper (work, n);
        processMetronome (work);

        for (int ch = 0; ch < outputs; ++ch)
            buffer.copyFrom (ch, offset, work, ch, 0, n);
        peakOut = std::max (peakOut, peakOf (work, outputs, 0, n));
    }

    outputPeak = peakOut;
}

void FretprintProcessor::selectInput (const juce::AudioBuffer<float>& buffer, bool silent, int offset,
                                      juce::AudioBuffer<float>& work, int source) const noexcept
{
    const int inputs = std::min (getTotalNumInputChannels(), buffer.getNumChannels());
    const int n = work.getNumSamples();
    if (silent || inputs <= 0)
    {
        work.clear();
        return;
    }
    // Sources 0 and 1 feed one input to both channels; source 2 keeps the pair. A missing
    // input is replaced by the device's last one.
    for (int ch = 0; ch < 2; ++ch)
    {
        // With a single input, source 1 and the right side of the pair both clamp to input 0.
        const int wanted = source == 2 ? ch : source;
        work.copyFrom (ch, 0, buffer, juce::jlimit (0, inputs - 1, wanted), offset, n);
    }
}

void FretprintProcessor::captureSubBlock (const juce::AudioBuffer<float>& work) noexcept
{
    if (learnState.load() != learnCapturing)
        return;

    const int n = work.getNumSamples();
    // The pre-roll may end inside a piece: with 12000 samples to skip and pieces of 512, 23 are
    // skipped whole, then 224 samples of the next are skipped and 288 recorded.
    const int skip = std::min (n, preRollRemaining);
    preRollRemaining -= skip;
    const int count = std::max (0, std::min (captureCapacity - captureWritePosition, n - skip));
    for (int ch = 0; ch < 2; ++ch)
        captureBuffer.copyFrom (ch, captureWritePosition, work, ch, skip, count);
    captureWritePosition += count;
    captureProgress = captureWritePosition.load();

    // A finish request ends the take early, with whatever has been recorded so far.
    if (captureWritePosition >= captureCapacity || learnFinish.load())
    {
        int expected = learnCapturing;
        learnState.compare_exchange_strong (expected, learnCaptured);
    }
}

void FretprintProcessor::feedTuner (const juce::AudioBuffer<float>& work) noexcept
{
    const float* samples = work.getReadPointer (0);
    int w = tunerWriteIndex.load (std::memory_order_relaxed);
    for (int i = 0; i < work.getNumSamples(); ++i)
    {
        tunerRing[(size_t) w].store (samples[i], std::memory_order_relaxed);
        // The mask wraps the index only if tunerRingSize is a power of two.
        w = (w + 1) & (tunerRingSize - 1);
    }
    // Pairs with the acquire load in tunerSnapshot: a reader that sees this index also sees the
    // samples stored before it.
    tunerWriteIndex.store (w, std::memory_order_release);
}

// Copies the newest samples, oldest first. When `count` exceeds the ring, only the first
// tunerRingSize entries of `destination` are written.
void FretprintProcessor::tunerSnapshot (float* destination, int count) const noexcept
{
    if (destination == nullptr || count <= 0)
        return;
    const int m = std::min (count, tunerRingSize);
    const int end = tunerWriteIndex.load (std::memory_order_acquire);
    for (int k = 0; k < m; ++k)
    {
        // Adding the ring size keeps the sum from going negative: with end 2 and m 4, the first
        // index is tunerRingSize - 2.
        const int index = (end - m + k + tunerRingSize) & (tunerRingSize - 1);
        destination[k] = tunerRing[(size_t) index].load (std::memory_order_relaxed);
    }
}

float FretprintProcessor::hostTempo() const noexcept
{
    auto* head = getPlayHead();
    if (head == nullptr)
        return 0.0f;
    const auto position = head->getPosition();
    if (!position.hasValue())
        return 0.0f;
    const auto bpm = position->getBpm();
    if (!bpm.hasValue())
        return 0.0f;
    const auto tempo = (float) *bpm;
    // 0 stands for no usable tempo, and makes globalTempo fall back to the "globalBpm" control.
    return tempo > 0.0f && std::isfinite (tempo) ? tempo : 0.0f;
}

float FretprintProcessor::globalTempo() const noexcept
{
    const float host = hostBpm.load();
    return host > 0.0f ? host : value ("globalBpm");
}

int FretprintProcessor::effectiveTranspose() const noexcept
{
    int semitones = roundHalfEven (value ("transpose"));
    if (!ampMode.load())
        semitones += toneLibrary::toneRecord (currentTone.load()).presetTranspose; // index clamped
    // The sum is limited, not each part: a control at 10 with a preset of 4 gives 12.
    return juce::jlimit (-12, 12, semitones);
}

void FretprintProcessor::processMetronome (juce::AudioBuffer<float>& buffer) noexcept
{
    if (buffer.getNumSamples() == 0 || buffer.getNumChannels() == 0)
        return;
    // Keeps the index inside the four entries of beatUnits.
    const int unit = juce::jlimit (0, 3, roundHalfEven (value ("metronomeUnit")));
    // The exchange uses up a restart request, so one request restarts the metronome once; the
    // early return above leaves it pending.
    metronome.process (buffer, value ("metronomeOn") > 0.5f, globalTempo(),
                       roundHalfEven (value ("metronomeBeats")), beatUnits[unit],
                       value ("metronomeAccent") > 0.5f, metronomeRestart.exchange (false));
}
