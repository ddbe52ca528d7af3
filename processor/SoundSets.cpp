/*
 * Captures, restores and switches whole sounds held as objects of plain parameter values keyed by
 * id. Amp mode and song mode each keep a set of their own, and changing mode stores the one being
 * left and brings back the other, or falls back to an amp voice or the current tone. Changes of
 * mode, voice, model and pedal order are refused while learnState is not learnIdle. Those of mode,
 * voice and model also clear matched and raise generation.
 */
#include "processor/ParameterLayout.h"
#include "processor/ParameterWrites.h"
#include "processor/Processor.h"
#include "processor/ToneRecord.h"

#include <cmath>

namespace
{
// The settings that belong to the player's setup rather than to a sound: the input, routing,
// tempo and metronome controls stay out of every sound set.
bool outsideSoundSets (const juce::String& id)
{
    static const juce::StringArray setup{ "input",  "output", "gate",     "gateOn",
                                          "source", "mode",   "duration", "globalBpm" };
    return setup.contains (id) || id.startsWith ("metronome");
}

// The rows below are filled by position, so the member order here must match their columns.
struct AmpVoice
{
    int amp, cab;
    float drive, bass, middle, treble, presence, resonance, master;
};

// The row number is the voice number. selectAmpVoice clamps to 0..4 and selectAmpModel maps models
// onto these rows, so a change in the rows has to be carried into both. Rows 3 and 4 share amp 3.
const AmpVoice ampVoices[] = {
    { 0, 0, 0.25f, 0.50f, 0.50f, 0.58f, 0.45f, 0.40f, 0.55f },
    { 7, 0, 0.48f, 0.48f, 0.62f, 0.54f, 0.48f, 0.40f, 0.58f },
    { 1, 2, 0.66f, 0.50f, 0.58f, 0.62f, 0.55f, 0.48f, 0.60f },
    { 3, 3, 0.78f, 0.55f, 0.38f, 0.62f, 0.58f, 0.58f, 0.55f },
    { 3, 3, 0.72f, 0.50f, 0.50f, 0.56f, 0.55f, 0.50f, 0.50f },
};

// What every voice sets after its own row, in this order.
const std::pair<const char*, float> voiceCommonValues[] = {
    { "ampOn", 1.0f },          { "cabOn", 1.0f },        { "pedalOn", 0.0f },     { "pedal", 0.0f },
    { "pedalDrive", 0.5f },     { "pedalLevel", 0.5f },   { "delay", 0.0f },       { "time", 320.0f },
    { "delayFeedback", 0.28f }, { "delayTone", 0.75f },   { "delayMode", 0.0f },   { "delaySync", 0.0f },
    { "delayDivision", 1.0f },  { "manualBpm", 120.0f },  { "reverb", 0.08f },     { "chorusMix", 0.0f },
    { "chorusRate", 1.2f },     { "chorusDepth", 0.5f },  { "wahOn", 0.0f },       { "wahPosition", 0.5f },
    { "roomIr", 0.0f },         { "doubler", 0.0f },      { "transpose", 0.0f },   { "amount", 0.0f },
    { "link", 0.0f },           { "ampTight", 0.5f },     { "ampLevel", 0.5f },    { "ampTube", 1.0f },
    { "blueBright", 0.0f },     { "blueMidBoost", 0.0f }, { "blueFet", 0.0f },     { "delayOn", 0.0f },
    { "chorusOn", 0.0f },       { "reverbOn", 1.0f },     { "reverbDecay", 1.5f }, { "reverbPreDelay", 0.0f },
    { "reverbTone", 0.5f },
};

// The values applyParameters writes for keys a sound set may lack (older sets and presets).
const std::pair<const char*, float> soundDefaults[] = {
    { "pedalTone", 0.5f },       { "boostTight", 0.5f },     { "compressAmount", 0.5f },
    { "compressAttack", 10.0f }, { "eq90", 0.0f },           { "eq250", 0.0f },
    { "eq750", 0.0f },           { "eq2200", 0.0f },         { "eq6500", 0.0f },
    { "blueBright", 0.0f },      { "blueMidBoost", 0.0f },   { "blueFet", 0.0f },
    { "reverbDecay", 1.5f },     { "reverbPreDelay", 0.0f }, { "reverbTone", 0.5f },
};

// The bottom of a parameter's range.
float rangeStart (const char* id)
{
    // An id that is not in the layout gives 0.
    const int index = fpAudio::parameterIndex (id);
    return index >= 0 ? fpAudio::parameterSpecs()[(size_t) index].minimum : 0.0f;
}
} // namespace

// rawParameters is read with the index of the spec, so both must stay in creation order. The
// returned var holds the reference that keeps the new object alive.
juce::var FretprintProcessor::soundParameters() const
{
    auto* object = new juce::DynamicObject();
    const auto& specs = fpAudio::parameterSpecs();
    for (size_t i = 0; i < specs.size(); ++i)
        if (!outsideSoundSets (specs[i].id))
            object->setProperty (specs[i].id, (double) rawParameters[i]->load());
    return juce::var (object);
}

// Writes fallbacks for absent keys first and the set's own values last. Without the fallbacks, an
// older set would take over whatever the previous sound had left in those controls.
void FretprintProcessor::applyParameters (const juce::var& sound)
{
    if (!toneLibrary::holdsObject (sound))
        return;

    auto setIfMissing = [&] (const juce::String& id, float v)
    {
        if (!sound.hasProperty (id))
            toneLibrary::setPlainValue (parameters, id, v);
    };
    // A missing or non-finite mix counts as 0, which leaves the effect's switch off below.
    auto mixOf = [&] (const char* id)
    {
        const float v = toneLibrary::floatOf (sound.getProperty (id, 0.0f));
        return std::isfinite (v) ? v : 0.0f;
    };

    for (const char* id : { "cleanGain", "cleanLowpass", "doublerAdditive" })
        setIfMissing (id, rangeStart (id));
    for (const char* id : { "gEq31", "gEq62", "gEq125", "gEq250", "gEq500", "gEq1000", "gEq2000", "gEq4000",
                            "gEq8000", "gEq16000" })
        setIfMissing (id, 0.0f);
    // Matching by prefix takes in each parameter of these families without listing it.
    for (const auto& spec : fpAudio::parameterSpecs())
        if (spec.id.startsWith ("mic") || spec.id.startsWith ("cabMic") || spec.id.startsWith ("progressive"))
            setIfMissing (spec.id, spec.defaultValue);
    setIfMissing ("pedalSlotCount", rangeStart ("pedalSlotCount"));
    // A set without the switches gets them from its mixes: delay at 0.3 turns delayOn on, delay at
    // 0 turns it off.
    setIfMissing ("delayOn", mixOf ("delay") > 0.0f ? 1.0f : 0.0f);
    setIfMissing ("chorusOn", mixOf ("chorusMix") > 0.0f ? 1.0f : 0.0f);
    setIfMissing ("reverbOn", mixOf ("reverb") > 0.0f ? 1.0f : 0.0f);
    for (const auto& [id, v] : soundDefaults)
        setIfMissing (id, v);
    // The index is used unchecked, so each pair of slot and control needs a parameter in the
    // layout.
    for (int slot = 1; slot < fpAudio::pedalBoardSlots; ++slot)
        for (const char* control : toneLibrary::pedalSlotControls)
        {
            const auto id = fpAudio::pedalSlotId (slot, control);
            const int index = fpAudio::parameterIndex (id);
            setIfMissing (id, fpAudio::parameterSpecs()[(size_t) index].defaultValue);
        }

    toneLibrary::applyParameterObject (parameters, sound, nullptr);
}

// Returns false only when a learn is in progress; asking for the mode already active succeeds and
// changes nothing.
bool FretprintProcessor::setAmpMode (bool on)
{
    if (learnState.load() != learnIdle)
        return false;
    if (on == ampMode.load())
        return true;

    // The set being left is stored; the other one, when there is one, is restored.
    const auto leaving = soundParameters();
    juce::var stored;
    {
        // The lock covers only the exchange of the stored sets. The restored set is applied after
        // it is released, so no parameter is written while it is held.
        const juce::ScopedLock sl (lock);
        (on ? songSound : ampSound) = leaving;
        stored = on ? ampSound : songSound;
    }

    // Has to be set before the fallback below, because selectAmpVoice returns at once outside amp
    // mode.
    ampMode = on;
    matched = false;
    ++generation;
    toneJustLoaded = false;

    // On the first change to a mode nothing has been stored for it, so this is false and the
    // fallback supplies the sound.
    const bool restored = toneLibrary::holdsObject (stored);
    if (restored)
        applyParameters (stored);

    if (on)
    {
        if (!restored)
            selectAmpVoice (0);
        setStatus ({});
        return true;
    }

    if (!restored)
        loadTone (currentTone.load());
    // Reads live parameter values, so it must follow the restore or the load.
    repairRestoredTone();

    setReference (toneLibrary::profileForTone (currentTone.load()));
    const bool cached = cachedTake.load();
    toneJustLoaded = cached;
    setStatus (cached ? "Song mode. Reapplying your session calibration..."
                      : "Song mode. Choose a tone or learn your guitar.");
    return true;
}

// Recognises particular value combinations for two tones and loads the tone afresh when it finds
// one. The second test reads the parameters again, so it judges what the first reload left behind.
void FretprintProcessor::repairRestoredTone()
{
    constexpr int arcCleanTone = 187, arcSplitTone = 189;
    const int tone = currentTone.load();
    if ((tone == arcCleanTone || tone == arcSplitTone) && value ("ampOn") > 0.5f && (int) value ("amp") == 2
        && value ("cleanGain") == 0.0f)
        loadTone (tone);
    if (currentTone.load() == arcSplitTone && value ("cleanGain") > 0.0f && value ("cleanLowpass") == 0.0f
        && value ("gEq8000") > 7.0f && value ("gEq4000") > 7.0f)
        loadTone (arcSplitTone);
}

void FretprintProcessor::selectAmpVoice (int voice)
{
    if (!ampMode.load() || learnState.load() != learnIdle)
        return;

    // Out-of-range voices go to the nearest row: 9 selects row 4.
    const int v = juce::jlimit (0, 4, voice);
    ampVoice = v;

    auto set = [this] (const juce::String& id, float x) { toneLibrary::setPlainValue (parameters, id, x); };
    for (const char* id : { "cleanGain", "cleanLowpass", "doublerAdditive" })
        set (id, rangeStart (id));

    const auto& row = ampVoices[(size_t) v];
    set ("amp", (float) row.amp);
    set ("cab", (float) row.cab);
    set ("drive", row.drive);
    set ("bass", row.bass);
    set ("middle", row.middle);
    set ("treble", row.treble);
    set ("presence", row.presence);
    set ("resonance", row.resonance);
    set ("master", row.master);
    // Controls in neither the row nor this list, such as the gEq bands, keep their present values.
    for (const auto& [id, x] : voiceCommonValues)
        set (id, x);

    matched = false;
    ++generation;
    setStatus (ampVoiceName (v) + " loaded.");
}

// Changes only the amp parameter and leaves the tone controls alone, unlike selectAmpVoice. Model
// 101 selects amp 3 under its own label; other numbers are clamped, so 12 becomes 8.
void FretprintProcessor::selectAmpModel (int model)
{
    if (learnState.load() != learnIdle)
        return;

    const bool heavy = model == 101;
    const int target = juce::jlimit (0, 8, heavy ? 3 : model);

    // Follows the amp column of ampVoices backwards: amp 7 is voice 1 and amp 1 is voice 2. Amps
    // without a row, such as 5, count as voice 3.
    if (ampMode.load())
        ampVoice = heavy ? 4 : target == 0 ? 0 : target == 7 ? 1 : target == 1 ? 2 : 3;

    if (auto* amp = parameters.getParameter ("amp"))
    {
        // The gesture calls must enclose the write so the host sees one complete edit. The write
        // itself takes a 0..1 value, hence the conversion.
        amp->beginChangeGesture();
        amp->setValueNotifyingHost (amp->convertTo0to1 ((float) target));
        amp->endChangeGesture();
    }

    matched = false;
    ++generation;
    setStatus ((heavy ? juce::String ("Heavy Metal") : ampModelName (target)) + " selected.");
}

// Exchanges two slots and shifts nothing between them: moving 0 to 2 leaves slot 1 as it was.
void FretprintProcessor::movePedal (int fromSlot, int toSlot)
{
    const auto inBoard = [] (int slot) { return slot >= 0 && slot < fpAudio::pedalBoardSlots; };
    if (!ampMode.load() || fromSlot == toSlot || !inBoard (fromSlot) || !inBoard (toSlot)
        || learnState.load() != learnIdle)
        return;

    for (const char* control : toneLibrary::pedalSlotControls)
    {
        auto* a = parameters.getParameter (fpAudio::pedalSlotId (fromSlot, control));
        auto* b = parameters.getParameter (fpAudio::pedalSlotId (toSlot, control));
        if (a == nullptr || b == nullptr)
            continue;
        // Both values are read before either is written, or one would be lost. They are
        // normalised, so the exchange relies on a control having the same range in both slots.
        const float va = a->getValue(), vb = b->getValue();
        a->beginChangeGesture();
        b->beginChangeGesture();
        a->setValueNotifyingHost (vb);
        b->setValueNotifyingHost (va);
        a->endChangeGesture();
        b->endChangeGesture();
    }
}
