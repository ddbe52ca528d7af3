#pragma once

#include "cloud/CloudConnection.h"
#include "engine/analysis/CorrectionFit.h"
#include "engine/analysis/Profile.h"
#include "engine/click/Metronome.h"
#include "engine/core/BandGrid.h"
#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "engine/neural/FactoryRigs.h"
#include "engine/pedals/PedalBoard.h"
#include "engine/pitch/PitchShifter.h"
#include "engine/synth/GuitarSynth.h"
#include "processor/Favorites.h"
#include "processor/LevelMeasure.h"
#include "processor/SettingsSnapshot.h"
#include "processor/ToneRecipes.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>

// The program's audio processor: it owns the parameter tree, the signal engine and its
// companions, the analysis thread of the learn-and-match workflow, the cloud connection and the
// favourites store, and publishes its state to the editor and the shell through atomics and
// copies taken under `lock`.
class FretprintProcessor : public juce::AudioProcessor, public juce::Thread
{
public:
    // Hooks the standalone shell installs; empty until then. The editor calls them when set.
    struct AudioSetupActions
    {
        std::function<void()> showAudioSettings;
        std::function<bool()> isInputMuted;
        std::function<void (bool)> setInputMuted;
    };

    // The learn workflow's states, held in `learnState`.
    enum LearnState : int
    {
        learnIdle = 0,
        learnStartRequested = 1,
        learnCapturing = 2,
        learnCaptured = 3,
        learnAnalysing = 4,
        learnApplyCached = 5,
    };

    // The looper's states and the editor's requests, held in `looperState` and `looperRequest`.
    enum LooperState : int
    {
        looperIdle = 0,
        looperRecording = 1,
        looperPlaying = 2,
        looperOverdubbing = 3,
        looperStopped = 4,
    };

    enum LooperRequest : int
    {
        looperNoRequest = 0,
        looperRecordRequest = 1, // record, close the loop, or overdub
        looperPlayRequest = 2,
        looperStopRequest = 3,
        looperClearRequest = 4,
    };

    static constexpr int tunerRingSize = 8192; // a power of two
    static constexpr int minimumBlockSize = 32;
    static constexpr double fallbackSampleRate = 48000.0;

    // `favouritesFile` empty: the favourites store's default file.
    explicit FretprintProcessor (const juce::File& favouritesFile = {});
    ~FretprintProcessor() override;

    // Framework answers.
    const juce::String getName() const override { return "Strumvale"; }
    double getTailLengthSeconds() const override { return 8.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool hasEditor() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override;
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return "Default"; }
    void changeProgramName (int, const juce::String&) override {}

    // Mono or stereo main input and output; a layout without an input is refused.
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // The reset point for a new device, rate or block size (message thread). A rate that is not
    // positive is taken as 48000 Hz, a block under 32 samples as 32.
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;

    // The block size the standalone shell prepares a new processor for before the audio device
    // opens, so that the device's own prepare at that rate (with blocks up to this size) is quick.
    static constexpr int warmUpBlockSize = 2048;
    void releaseResources() override;
    // The block road (audio thread): input selection, learn capture, tuner feed, transpose,
    // one of the three rigs, the post stage, the looper and the metronome, the meters.
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    // The last min(count, 8192) samples of the tuner ring, oldest first, into destination.
    // Nothing for count <= 0. Message thread.
    void tunerSnapshot (float* destination, int count) const noexcept;
    // The host's tempo when it gives one, else "globalBpm". Any thread.
    float globalTempo() const noexcept;
    // "transpose" rounded, plus the tone's preset transpose in song mode, within -12..12.
    int effectiveTranspose() const noexcept;
    // Adds the metronome's clicks to the buffer from the metronome controls (audio thread).
    void processMetronome (juce::AudioBuffer<float>& buffer) noexcept;
    // Runs the looper over the first numSamples of a two-channel buffer after taking the
    // editor's request: records, plays under the live signal or overdubs (audio thread).
    void processLooper (juce::AudioBuffer<float>& buffer, int numSamples) noexcept;

    void getStateInformation (juce::MemoryBlock& destination) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    // Status: the one sentence the editor shows. Any thread; the lock is held only to copy.
    void setStatus (const juce::String& text);
    juce::String status() const;

    // The settings snapshot. Const, any thread; allocation-free.
    float value (const char* parameterId) const noexcept; // raw value, 0 for an unknown id
    fpAudio::Settings settings() const noexcept;
    fpAudio::SynthSettings synthSettings() const noexcept;
    double toneSignature (const fpAudio::Settings& s) const noexcept;
    fpAudio::MatchStyle matchStyle() const noexcept; // full when "matchStyle" > 0.5

    static juce::AudioProcessorValueTreeState::ParameterLayout layout();

    // The tone catalogue. Any thread, no locks; indices are clamped to 0..230 except by the
    // favourite operations, which answer empty or false outside that range.
    static int toneCount();
    static juce::String toneName (int index);
    static juce::String toneSong (int index);
    static bool toneListed (int index);
    static juce::String toneReferenceId (int index); // the profile resource's file name, no extension
    static juce::String displayToneName (int index);
    static float toneTempo (int index); // BPM, 0 for none
    static juce::String toneFavoriteId (int index);
    bool toneIsFavorite (int index) const;
    // Through the favourites store (message thread); a failure posts the store's sentence as the
    // status and writes it, with the file's path, to standard error. Hidden tones and indices
    // outside 0..230 refuse.
    bool setToneFavorite (int index, bool favourite);
    // Loads the first listed tone (message thread).
    void loadFactory();
    static juce::String ampModelName (int index);
    static juce::String ampVoiceName (int index);

    // Loading a tone (message thread): the catalogue record's rig, refined by the effect table,
    // the synth presets, the approved recipe and the family recipes, then the status sentence.
    // Refused silently while a learn runs or in amp mode.
    void loadTone (int index);
    // A deep copy of the approved parameter object of tone `index`, or a void var.
    juce::var approvedToneRecipe (int index) const;
    // A copy of the recipe bank's entry i, or a void var outside the entries.
    juce::var auditionEntry (int i) const;
    // Whether bank entry i may be used: not withdrawn, matching the catalogue, valid recipes.
    bool auditionAvailable (int i) const;
    // The parsed recipe documents (the embedded ones unless useToneRecipes gave others).
    const toneLibrary::ToneRecipes& bank() const;
    // Makes the processor read `recipes` instead of the embedded documents; it must outlive the
    // processor or the next call. For tests and tools that check fixtures.
    void useToneRecipes (const toneLibrary::ToneRecipes& recipes);

    // Sound sets and amp voices (message thread). A sound-parameter object maps the id of every
    // parameter but the input, routing, tempo and metronome settings to its real value.
    juce::var soundParameters() const;
    void applyParameters (const juce::var& sound);
    // Switches between song mode (false) and amp mode (true), exchanging the sound sets; false
    // while a learn runs.
    bool setAmpMode (bool on);
    void selectAmpVoice (int voice);
    void selectAmpModel (int model); // 0..8, or 101 for the Heavy Metal voice
    void movePedal (int fromSlot, int toSlot);

    // Custom amp presets (message thread). An empty folder means customPresetFolder().
    static juce::File customPresetFolder();
    juce::Array<juce::File> customPresetFiles (const juce::File& folder) const;
    juce::Result saveCustomPreset (const juce::String& name, const juce::File& folder);
    // The inter-process lock every instance takes while it saves into `folder`.
    static juce::String customPresetLockName (const juce::File& folder);
    juce::Result loadCustomPreset (const juce::File& file);

    // The saved-state document (version 4) that getStateInformation writes.
    juce::var presetDocument() const;

    // The learn-and-match workflow (message thread). `learn` arms a capture, or with a take
    // already recording ends it (the second click); nothing in amp mode or while a take is
    // being analysed. `cancelLearn` abandons a capture or analysis; `clearMatch` drops the match,
    // the cached take and the correction.
    void learn();
    void cancelLearn();
    void clearMatch();

    // Copies taken under `lock`.
    fpAudio::Profile referenceCopy() const;
    fpAudio::Profile captureCopy() const;
    // A valid profile becomes `reference` and empties `capture`; an invalid one changes nothing.
    void setReference (const fpAudio::Profile& profile);

    static constexpr int displayCurvePoints = 128;
    // Two display curves of 128 points in dB (left or linked first, then right): the response of
    // the published correction as the current amount, mode and link apply it, at each analysis
    // band. Message thread.
    std::array<float, 2 * displayCurvePoints> correctionCurveCopy() const;

    // What the level measurement of a take of `tone` needs: the rate, block size, reference id
    // and loudness target.
    fpAudio::LevelMeasureSetup levelMeasureSetup (int tone) const;

    // Renders the cached take offline through the rig of `s` and tone `tone` with the analysis
    // thread's engine objects, and measures it as "Your guitar" (with the DI-fit rescue and the
    // fixed-EQ folding the tone's reference needs). The render is moved into `destination`
    // when one is given. Analysis thread only, while the capture buffer is not being written.
    fpAudio::Profile analyseCachedInput (const fpAudio::Settings& s, int tone,
                                         juce::AudioBuffer<float>* destination);

    // What the last prepareToPlay settled on (44100 Hz and 512 before the first).
    double preparedSampleRate() const noexcept { return sampleRate; }
    int preparedBlockSize() const noexcept { return blockSize; }
    int captureBufferLength() const noexcept { return captureBuffer.getNumSamples(); }
    int looperBufferLength() const noexcept { return looperBuffer.getNumSamples(); }

    //==============================================================================================
    // Members, in declaration order. The editor and the shell read and write several directly.
    juce::AudioProcessorValueTreeState parameters;

    strumvaleCloud::Connection cloud; // the account connection; its thread starts idle

    AudioSetupActions audioSetupActions;
    std::atomic<bool> inputMuted{ false };
    std::atomic<float> inputPeak{ 0.0f };
    std::atomic<float> outputPeak{ 0.0f };
    std::atomic<float> hostBpm{ 0.0f };
    std::atomic<int> matchStyleUsed{ -1 }; // 0 gentle, 1 full, -1 before any match

    tempoTools::Metronome metronome; // run by the block road after the looper

    std::atomic<bool> metronomeRestart{ false };
    std::atomic<bool> learnFinish{ false };
    std::atomic<float> captureReadiness{ 0.0f };
    std::atomic<bool> levelMatching{ true };
    std::atomic<bool> levelTrimValid{ false };

    toneLibrary::Favorites favorites; // built on the constructor's file (empty: the default)

    // The last match's level measurements (dB): the trim without and with the correction, then
    // the headroom without and with it. Meaningful while levelTrimValid is true.
    std::array<std::atomic<float>, 4> matchLevels{};
    std::atomic<bool> ampMode{ false };
    std::atomic<int> ampVoice{ 0 };
    juce::var songSound, ampSound; // the stored sound sets, guarded by `lock`

    fpAudio::Engine engine; // the live signal engine (the audio thread's)

    fpAudio::PedalBoard pedalBoard;         // the audio thread's
    fpAudio::PedalBoard analysisPedalBoard; // the analysis thread's renders

    fpAudio::GuitarSynth synth;
    svTools::PitchShifter shifter;
    bool shifterActive = false; // the live transpose is running

    // The selected, unprocessed input for the tuner; tunerWriteIndex is the next slot to write,
    // published with release order after the samples.
    std::array<std::atomic<float>, tunerRingSize> tunerRing{};
    std::atomic<int> tunerWriteIndex{ 0 };

    juce::AudioBuffer<float> looperBuffer; // two channels of 60 s, sized in prepareToPlay
    std::atomic<int> looperState{ looperIdle };
    std::atomic<int> looperRequest{ looperNoRequest };
    std::atomic<int> looperLength{ 0 };
    std::atomic<int> looperPosition{ 0 };

    // The neural-rig banks of the audio thread and of the analysis thread, both with all rigs.
    std::unique_ptr<fpAudio::FactoryRigs> rigs, analysisRigs;

    // Whether the audio thread has run a block since the last prepare. A prepare at the same rate
    // for blocks no longer than before, with nothing played since, finds every engine, bank and
    // buffer exactly as a new preparation would leave it, and skips re-making them: the host holds
    // its audio callback lock across prepareToPlay, so that prepare must not take long.
    std::atomic<bool> playedSincePrepare{ true };
    int preparedCapacity = 0; // the block size the engines were last made for; 0 before any

    juce::AudioBuffer<float> workBuffer;    // one sub-block of the live road, 2 channels
    juce::AudioBuffer<float> captureBuffer; // the learn capture: 2 channels of rate x 60 + 1
    int blockSize = 512;
    std::atomic<int> captureWritePosition{ 0 }; // the audio thread's; reset by clearMatch
    int captureCapacity = 0;
    int preRollRemaining = 0;
    std::atomic<int> captureProgress{ 0 };
    double sampleRate = 44100.0;
    double learnSignature = 0.0;
    double lastSignature = 0.0;
    fpAudio::Settings learnSettings;
    std::atomic<bool> controlsChangedNotice{ false };
    bool inputClipped = false;
    std::atomic<int> learnState{ learnIdle };
    std::atomic<float> matchMeter{ 0.0f };
    std::atomic<bool> matched{ false };
    std::atomic<bool> learnCancel{ false };
    std::atomic<bool> cachedTake{ false };
    std::atomic<bool> toneJustLoaded{ false };
    std::atomic<int> generation{ 0 };
    int learnGeneration = 0;
    int learnTone = 0;
    std::atomic<int> currentTone{ 0 };
    std::array<std::atomic<float>, 3 * fpAudio::numEqBands> correction{}; // linked, left, right

    // Guards `statusText`, `reference`, `capture`, `songSound` and `ampSound`, nothing else;
    // held only while copying.
    juce::CriticalSection lock;
    fpAudio::Profile reference; // the tone's reference profile
    fpAudio::Profile capture;   // the last measured profile of the player's guitar
    juce::String statusText;

private:
    void run() override; // the analysis thread

    // The analysis thread's steps, in the order `run` tries them.
    void refitForStyle();
    void postControlsChangedNotice();
    void analyseProgress (int& lastAnalysed);
    bool analyseTake();
    // Publishes the 120 correction values, and reads them back.
    void publishCurves (const fpAudio::CorrectionCurves& curves) noexcept;
    // Stores the match's four level measurements in matchLevels (dB).
    void publishMatchLevels (float rawTrim, float matchedTrim, float rawHeadroom,
                             float matchedHeadroom) noexcept;
    fpAudio::CorrectionCurves publishedCurves() const noexcept;
    // Ends the analysis thread's ownership of the learn state, unless another thread has moved
    // it on meanwhile (a clear followed by a new learn).
    void finishAnalysis() noexcept;
    // After an abandoned re-apply of the cached take: re-apply it to the tone now loaded.
    void rearmAbandonedReapply (bool fresh);

    // The host play head's tempo when it is positive and finite, else 0.
    float hostTempo() const noexcept;
    // Posts a status sentence from the audio thread: the displaced sentence is kept in
    // `retiredStatus` so that the audio thread does not free it.
    void postStatusFromAudioThread (const juce::String& text) noexcept;

    // One sub-block of the road, steps in order.
    void selectInput (const juce::AudioBuffer<float>& buffer, bool silent, int offset,
                      juce::AudioBuffer<float>& work, int source) const noexcept;
    void captureSubBlock (const juce::AudioBuffer<float>& work) noexcept;
    void feedTuner (const juce::AudioBuffer<float>& work) noexcept;

    // The raw values of the whole tree, read from its atomics. Allocation-free.
    fpAudio::ParameterValues currentValues() const noexcept;
    fpAudio::SnapshotContext snapshotContext (const fpAudio::ParameterValues& values) const noexcept;

    // The sentence an audio-thread post displaced, released by the next setStatus or status
    // on another thread. Guarded by `lock`.
    mutable juce::String retiredStatus;

    // Song mode: reloads tones 187 and 189 when the restored values left their amp on the
    // wrong channel, as switching back to song mode and restoring the state both need.
    void repairRestoredTone();

    // The recipe documents loadTone reads; null means the embedded ones.
    const toneLibrary::ToneRecipes* recipeOverride = nullptr;

    // The tree's value atomics in creation order, resolved once at construction.
    std::array<std::atomic<float>*, fpAudio::parameterCount> rawParameters{};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FretprintProcessor)
};
