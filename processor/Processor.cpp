#include "processor/Processor.h"

#include "processor/CloudSettings.h"
#include "processor/EditorFactory.h"
#include "processor/LevelTable.h"
#include "processor/LevelTrimRules.h"
#include "processor/ToneRecord.h"

#include <thread>

namespace
{
const juce::String initialStatus = "Choose a tone, then play once to calibrate this session.";
} // namespace

FretprintProcessor::FretprintProcessor (const juce::File& favouritesFile)
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    , juce::Thread ("Strumvale analysis")
    , parameters (*this, nullptr, "Strumvale", layout())
    , cloud ({}, cloudConfigFromSettings())
    , favorites (favouritesFile)
    , statusText (initialStatus)
{
    const auto& specs = fpAudio::parameterSpecs();
    for (size_t i = 0; i < rawParameters.size(); ++i)
    {
        rawParameters[i] = parameters.getRawParameterValue (specs[i].id);
        jassert (rawParameters[i] != nullptr);
    }

    metronome.setSampleRate (fallbackSampleRate);

    // The snapshot's tables are built here, on the message thread, so that the audio thread's
    // first snapshot does not build them.
    lastSignature = toneSignature (settings());

    reference = toneLibrary::profileForTone (0);
    statusText = toneName (0) + " loaded. Neural rig ready; play once to calibrate.";

    rigs = std::make_unique<fpAudio::FactoryRigs> (false);
    analysisRigs = std::make_unique<fpAudio::FactoryRigs> (false);

    loadFactory();

    startThread();

    // The level-trim table is built here, once, so that the audio thread never builds it.
    toneLibrary::baseToneLevelTrimDb (0, false);
}

FretprintProcessor::~FretprintProcessor()
{
    learnCancel = true;
    stopThread (-1);
}

juce::AudioProcessorEditor* FretprintProcessor::createEditor()
{
    return createFretprintEditor (*this);
}

bool FretprintProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    auto monoOrStereo = [] (const juce::AudioChannelSet& set)
    { return set == juce::AudioChannelSet::mono() || set == juce::AudioChannelSet::stereo(); };
    return monoOrStereo (layouts.getMainInputChannelSet())
           && monoOrStereo (layouts.getMainOutputChannelSet());
}

void FretprintProcessor::prepareToPlay (double newSampleRate, int maximumBlockSize)
{
    // A rate that is not positive (or not a number) means "none given".
    const double fs =
        newSampleRate > 0.0 && std::isfinite (newSampleRate) ? newSampleRate : fallbackSampleRate;

    metronome = tempoTools::Metronome();
    metronome.setSampleRate (fs);
    metronomeRestart = false;
    levelTrimValid = false;

    // The analysis thread leaves within microseconds of being told when it is idle, but
    // stopThread looks only every 2 ms: watch for it closely first, so that a quick prepare
    // stays quick.
    signalThreadShouldExit();
    notify();
    const double giveUpAt = juce::Time::getMillisecondCounterHiRes() + 5.0;
    while (isThreadRunning() && juce::Time::getMillisecondCounterHiRes() < giveUpAt)
        std::this_thread::yield();
    stopThread (-1);

    blockSize = juce::jmax (minimumBlockSize, maximumBlockSize);
    const bool remake = fs != sampleRate || blockSize > preparedCapacity || playedSincePrepare.load();
    if (remake)
    {
        sampleRate = fs;
        preparedCapacity = blockSize;
    }
    // Same sizes keep their memory, and clearing a buffer nothing wrote to since is free.
    workBuffer.setSize (2, preparedCapacity);
    workBuffer.clear();
    captureBuffer.setSize (2, (int) (fs * 60.0) + 1);
    captureBuffer.clear();
    captureWritePosition = 0;
    captureCapacity = captureBuffer.getNumSamples();
    preRollRemaining = 0;
    learnState = learnIdle;
    matchMeter = 0.0f;
    captureProgress = 0;
    cachedTake = false;
    matched = false;

    if (remake)
    {
        engine.prepare (fs, preparedCapacity);
        pedalBoard.prepare (fs, preparedCapacity, false);
        rigs->prepare (fs, preparedCapacity, false);
        analysisRigs->prepare (fs, preparedCapacity, false);
        shifter.prepare (fs);
        synth.prepare (fs);
    }

    lastSignature = toneSignature (settings());

    setLatencySamples (engine.latencySamples());

    shifterActive = false;
    looperBuffer.setSize (2, (int) (fs * 60.0));
    looperBuffer.clear();
    looperState = looperIdle;
    looperRequest = looperNoRequest;
    looperLength = 0;
    looperPosition = 0;

    playedSincePrepare = false;
    startThread();
}

void FretprintProcessor::releaseResources()
{
    learnCancel = true;
}

void FretprintProcessor::setStatus (const juce::String& text)
{
    const juce::ScopedLock sl (lock);
    statusText = text;
    retiredStatus = {};
}

juce::String FretprintProcessor::status() const
{
    const juce::ScopedLock sl (lock);
    retiredStatus = {};
    return statusText;
}

void FretprintProcessor::postStatusFromAudioThread (const juce::String& text) noexcept
{
    // `text` outlives the call (a sentence held elsewhere), so taking it shares its buffer; the
    // displaced sentence moves to `retiredStatus` instead of being freed here.
    const juce::ScopedLock sl (lock);
    if (retiredStatus.isEmpty())
        retiredStatus.swapWith (statusText);
    statusText = text;
}

float FretprintProcessor::value (const char* parameterId) const noexcept
{
    const int index = fpAudio::parameterIndex (parameterId);
    return index >= 0 ? rawParameters[(size_t) index]->load() : 0.0f;
}

fpAudio::ParameterValues FretprintProcessor::currentValues() const noexcept
{
    fpAudio::ParameterValues values;
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = rawParameters[i]->load();
    return values;
}

namespace
{
// The indices of the controls the level-trim rules read, looked up once (the constructor's first
// snapshot does it, so the audio thread never does).
struct LevelControlIndices
{
    size_t amount, doublerAdditive, doubler, output, input;
};

const LevelControlIndices& levelControlIndices()
{
    static const LevelControlIndices indices{ (size_t) fpAudio::parameterIndex ("amount"),
                                              (size_t) fpAudio::parameterIndex ("doublerAdditive"),
                                              (size_t) fpAudio::parameterIndex ("doubler"),
                                              (size_t) fpAudio::parameterIndex ("output"),
                                              (size_t) fpAudio::parameterIndex ("input") };
    return indices;
}
} // namespace

fpAudio::SnapshotContext
FretprintProcessor::snapshotContext (const fpAudio::ParameterValues& values) const noexcept
{
    fpAudio::SnapshotContext context;
    context.ampMode = ampMode.load();
    context.tone = currentTone.load();
    context.hostBpm = hostBpm.load();
    const auto& tone = toneLibrary::toneRecord (context.tone);
    context.toneLevelCeiling = tone.levelCeiling;
    context.toneDiFit = toneLibrary::referenceIdBeginsWith (tone, "DIFit_");

    const auto& k = levelControlIndices();
    toneLibrary::LevelTrimInputs in;
    in.ampMode = context.ampMode;
    in.tone = context.tone;
    in.matched = matched.load();
    in.levelTrimValid = levelTrimValid.load();
    in.levelMatching = levelMatching.load();
    in.amount = values[k.amount];
    in.doublerAdditive = values[k.doublerAdditive];
    in.doubler = values[k.doubler];
    in.output = values[k.output];
    in.input = values[k.input];
    in.measuredRawTrimDb = matchLevels[0].load();
    in.measuredMatchedTrimDb = matchLevels[1].load();
    in.rawHeadroomDb = matchLevels[2].load();
    in.matchedHeadroomDb = matchLevels[3].load();
    context.toneLevelTrim = toneLibrary::toneLevelTrimDb (toneLibrary::levelTable(), in);
    return context;
}

fpAudio::Settings FretprintProcessor::settings() const noexcept
{
    const auto values = currentValues();
    return fpAudio::makeSettings (values, snapshotContext (values));
}

fpAudio::SynthSettings FretprintProcessor::synthSettings() const noexcept
{
    return fpAudio::makeSynthSettings (currentValues());
}

double FretprintProcessor::toneSignature (const fpAudio::Settings& s) const noexcept
{
    return fpAudio::toneSignature (s, synthSettings());
}

fpAudio::MatchStyle FretprintProcessor::matchStyle() const noexcept
{
    return fpAudio::matchStyleFromChoice (value ("matchStyle"));
}

juce::AudioProcessorValueTreeState::ParameterLayout FretprintProcessor::layout()
{
    return fpAudio::createParameterLayout();
}

juce::String FretprintProcessor::ampModelName (int index)
{
    return fpAudio::ampModelName (index);
}

juce::String FretprintProcessor::ampVoiceName (int index)
{
    return fpAudio::ampVoiceName (index);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // The standalone wrapper opens the audio device before it hands the processor to its player,
    // and the player prepares the processor while holding the lock its audio callback takes: a
    // first preparation there (the captures' warm-up, the microphone grid, every buffer) would
    // stall the running device for tens of milliseconds. Preparing here, before any device runs,
    // makes that later prepare at the usual rate a quick reset.
    auto* processor = new FretprintProcessor (juce::File());
    processor->prepareToPlay (FretprintProcessor::fallbackSampleRate, FretprintProcessor::warmUpBlockSize);
    return processor;
}
