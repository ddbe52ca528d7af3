#include "processor/ParameterLayout.h"
#include "processor/ParameterWrites.h"
#include "processor/Processor.h"
#include "processor/StateDocument.h"
#include "processor/ToneRecord.h"

#include <cmath>
#include <cstdlib>

namespace
{
// A JSON number read as a finite double; false for other types and for non-finite numbers.
bool finiteNumber (const juce::var& v, double& out)
{
    if (!toneLibrary::isNumber (v))
        return false;
    out = (double) v;
    return std::isfinite (out);
}

// An integer read from `v` the way the document's readers expect one: a number truncated toward
// zero (held within +-9e15 first, so that the cast is defined and a huge value stays huge), a
// boolean as 0 or 1, text by its leading digits (held within the 64-bit range). A number that is not finite
// gives `fallback`, as does anything else.
juce::int64 integerOf (const juce::var& v, juce::int64 fallback)
{
    if (v.isInt() || v.isInt64())
        return (juce::int64) v;
    if (v.isDouble())
    {
        const double d = (double) v;
        return std::isfinite (d) ? (juce::int64) juce::jlimit (-9.0e15, 9.0e15, d) : fallback;
    }
    if (v.isBool())
        return (bool) v ? 1 : 0;
    if (v.isString())
        return std::strtoll (v.toString().toRawUTF8(), nullptr, 10); // saturates instead of overflowing
    return fallback;
}

// A switch read from `v`: a boolean, or a number other than 0; anything else gives `fallback`.
bool flagOf (const juce::var& v, bool fallback)
{
    if (v.isBool())
        return (bool) v;
    if (toneLibrary::isNumber (v))
        return (double) v != 0.0;
    return fallback;
}

// The parameters a restore of an unknown tone keeps from the document: the player's setup.
const char* const setupIds[] = { "input",          "output",        "source",         "mode", "gate",
                                 "gateOn",         "amount",        "transpose",      "link", "globalBpm",
                                 "metronomeBeats", "metronomeUnit", "metronomeAccent" };

// Parameters added after the first documents: a document without them restores their defaults.
const char* const laterIds[] = { "gateOn",         "cleanGain",     "cleanLowpass",
                                 "metronomeBeats", "metronomeUnit", "metronomeAccent" };
} // namespace

juce::var FretprintProcessor::presetDocument() const
{
    auto* values = new juce::DynamicObject();
    const auto& specs = fpAudio::parameterSpecs();
    for (size_t i = 0; i < specs.size(); ++i)
        values->setProperty (specs[i].id, (double) rawParameters[i]->load());

    const bool amp = ampMode.load();
    juce::var storedSong, storedAmp;
    {
        const juce::ScopedLock sl (lock);
        storedSong = songSound;
        storedAmp = ampSound;
    }
    const auto live = soundParameters();

    auto* document = new juce::DynamicObject();
    document->setProperty ("parameters", juce::var (values));
    document->setProperty ("tone", currentTone.load());
    document->setProperty ("ampMode", amp);
    document->setProperty ("ampVoice", ampVoice.load());
    document->setProperty ("songSound", amp ? storedSong : live);
    document->setProperty ("ampSound", amp ? live : storedAmp);
    document->setProperty ("levelMatching", levelMatching.load());
    document->setProperty ("version", 4);
    return juce::var (document);
}

void FretprintProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    const auto text = juce::JSON::toString (presetDocument(), false, 15);
    destination.replaceAll (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

void FretprintProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // Bytes that are not a state document are refused and change nothing: restoring them as an
    // empty document would reset the user's sound, and the settings file would then save that
    // over the state at the next quit. The shell checks the stored state the same way first and
    // keeps a copy of what it refuses.
    juce::String error;
    const auto document =
        toneLibrary::readStateDocument (data, sizeInBytes > 0 ? (std::size_t) sizeInBytes : 0, error);
    if (error.isNotEmpty())
        return;

    levelTrimValid = false;

    const auto values = toneLibrary::objectProperty (document, "parameters");
    const auto tone = integerOf (document.getProperty ("tone", 0), -1);

    if (tone < 0 || tone >= toneLibrary::catalogueSize)
    {
        for (const char* id : setupIds)
        {
            double v = 0.0;
            if (finiteNumber (values.getProperty (id, {}), v))
                toneLibrary::setPlainValue (parameters, id, toneLibrary::floatOf (v));
        }
        {
            const juce::ScopedLock sl (lock);
            songSound = juce::var();
            ampSound = juce::var();
        }
        ampMode = false;
        learnCancel = true;
        cachedTake = false;
        matched = false;
        learnState = learnIdle;
        matchMeter = 0.0f;
        loadFactory();
        metronomeRestart = true;
        return;
    }

    for (const char* id : laterIds)
        if (!values.hasProperty (id))
            toneLibrary::setDefaultValue (parameters, id);

    levelMatching = flagOf (document.getProperty ("levelMatching", {}), true);
    ampMode = flagOf (document.getProperty ("ampMode", {}), false);
    ampVoice = (int) juce::jlimit<juce::int64> (0, 4, integerOf (document.getProperty ("ampVoice", 0), 0));

    {
        const juce::ScopedLock sl (lock);
        songSound = toneLibrary::objectProperty (document, "songSound");
        ampSound = toneLibrary::objectProperty (document, "ampSound");
    }

    if (!values.hasProperty ("globalBpm"))
    {
        double bpm = 120.0;
        if (!finiteNumber (values.getProperty ("manualBpm", 120.0), bpm))
            bpm = 120.0;
        toneLibrary::setPlainValue (parameters, "globalBpm", (float) juce::jlimit (30.0, 300.0, bpm));
    }

    applyParameters (values);

    currentTone = (int) tone;
    setReference (toneLibrary::profileForTone ((int) tone));

    learnCancel = true;
    matched = false;
    cachedTake = false;
    learnState = learnIdle;
    matchMeter = 0.0f;
    captureWritePosition = 0;
    for (auto& c : correction)
        c = 0.0f;
    {
        const juce::ScopedLock sl (lock);
        capture = {};
    }

    const bool amp = ampMode.load();
    setStatus (amp ? juce::String ("Your custom amp sound restored. Ready to play.")
                   : toneName ((int) tone) + " restored. Play once to calibrate all tones.");

    if (!amp)
    {
        if (toneReferenceId ((int) tone) == "ArcV2_DoubleKick")
            loadTone ((int) tone);
        repairRestoredTone();
    }

    metronomeRestart = true;
}
