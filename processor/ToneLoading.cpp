/*
 * Loads a catalogue tone into the parameters as a stack of layers, where a later write replaces an
 * earlier one: resets, the catalogue record, the effect row and synth preset, the approved and
 * family recipes, the on switches, the tone's own rig and last the reverb companion. The recipe
 * documents come through one accessor, which a caller can point at another set. A bank entry
 * reaches the parameters only when its run, its identity and its values agree with the decisions,
 * the catalogue and the parameter tree.
 */
#include "processor/ParameterLayout.h"
#include "processor/ParameterWrites.h"
#include "processor/Processor.h"
#include "processor/ToneEffects.h"
#include "processor/ToneRecord.h"

#include "engine/core/JsonText.h"

#include <array>
#include <cmath>
#include <cstring>

namespace
{
// The guitar-synth controls, in the order of the ids below.
const char* const synthIds[] = { "synthSquare", "synthSub",       "synthPoly", "synthDrive",
                                 "synthCutoff", "synthResonance", "synthEnv",  "synthDecay",
                                 "synthAttack", "synthRelease",   "synthLevel" };
using SynthPreset = std::array<float, std::size (synthIds)>;

// Values pair with synthIds by position, so the third one is synthPoly and the last synthLevel.
// Reordering the ids means reordering every preset; a preset with too few values would still
// compile, with zeros at its end.
constexpr SynthPreset defaultSynth{ 0.8f, 0.5f, 0.0f, 0.5f, 0.5f, 0.3f, 0.5f, 0.3f, 0.1f, 0.3f, 1.0f };
constexpr SynthPreset padSynth{ 0.25f, 0.0f, 0.78f, 0.5f, 0.75f, 0.2f, 0.1f, 0.3f, 0.08f, 0.25f, 0.65f };
constexpr SynthPreset rhythmSynth{ 0.287f, 0.267f, 0.101f, 0.594f, 0.729f, 0.838f,
                                   0.698f, 0.211f, 0.479f, 0.0f,   1.64f };
constexpr SynthPreset melodySynth{ 0.743f, 0.622f, 0.379f, 0.071f, 0.901f, 0.85f,
                                   0.445f, 0.577f, 0.07f,  0.462f, 0.62f };

// The song of the catalogue's guitar-synth tone (listing 3) named `name`; empty when none is.
juce::String synthToneSong (const char* name)
{
    for (int i = 0; i < toneLibrary::catalogueSize; ++i)
    {
        // Walks the catalogue in index order, so the lowest matching index decides when several
        // records share the name.
        const auto& r = toneLibrary::toneRecord (i);
        if (r.listing == 3 && std::strcmp (r.name, name) == 0)
            return juce::String::fromUTF8 (r.song);
    }
    return {};
}

// "Synth" of its song, "Rhythm Synth" of its song and "Melody Synth" of the same song as the
// "Rhythm Synth" each have their own preset; every other tone takes the default.
const SynthPreset& synthPresetFor (const juce::String& name, const juce::String& song)
{
    // The three searches run once, on the first call, and their results are kept; the catalogue is
    // constant, so they cannot go stale.
    static const juce::String padSong = synthToneSong ("Synth");
    static const juce::String rhythmSong = synthToneSong ("Rhythm Synth");
    static const juce::String melodySong = synthToneSong ("Melody Synth");
    // A search that finds nothing leaves an empty song above. Without this return a tone with an
    // empty song would equal it and could take a special preset.
    if (song.isEmpty())
        return defaultSynth;
    if (name == "Synth" && song == padSong)
        return padSynth;
    if (name == "Rhythm Synth" && song == rhythmSong)
        return rhythmSynth;
    // The second comparison ties this preset to the pair: if the two catalogue tones belong to
    // different songs, "Melody Synth" falls through to the default.
    if (name == "Melody Synth" && song == melodySong && melodySong == rhythmSong)
        return melodySynth;
    return defaultSynth;
}

// The per-tone controls every load resets before the record's starting point is written.
const std::pair<const char*, float> resetValues[] = {
    { "cleanGain", 0.0f },      { "cleanLowpass", 0.0f },    { "pedalTone", 0.5f }, { "boostTight", 0.5f },
    { "compressAmount", 0.5f }, { "compressAttack", 10.0f }, { "eq90", 0.0f },      { "eq250", 0.0f },
    { "eq750", 0.0f },          { "eq2200", 0.0f },          { "eq6500", 0.0f },    { "gEq31", 0.0f },
    { "gEq62", 0.0f },          { "gEq125", 0.0f },          { "gEq250", 0.0f },    { "gEq500", 0.0f },
    { "gEq1000", 0.0f },        { "gEq2000", 0.0f },         { "gEq4000", 0.0f },   { "gEq8000", 0.0f },
    { "gEq16000", 0.0f },
};

// Fixes the second argument of protectedFromRecipes, so that it can be handed to
// applyParameterObject as a filter taking just an id. The own-rig filter below differs only in
// passing true.
bool protectedFromToneRecipe (const juce::String& id)
{
    return toneLibrary::protectedFromRecipes (id, false);
}

bool protectedFromOwnRig (const juce::String& id)
{
    return toneLibrary::protectedFromRecipes (id, true);
}

// The recipe families whose tones carry their own rig in their profile JSON.
bool ownRigFamily (const juce::String& referenceId)
{
    // The match is on the start of the id and case-sensitive: "ArcV2_Breakdown" belongs, an id
    // with the prefix further in does not.
    for (const char* prefix : { "ArcV2_", "YouthfireV2_", "LibraryV2_", "DIFit_" })
        if (referenceId.startsWith (prefix))
            return true;
    return false;
}

// The sentence on a tone's built-in transpose, which the player's own transpose adds to.
juce::String builtInTransposeSentence (int semitones)
{
    if (semitones == 0)
        return {};
    // Only positive amounts need a sign added: 3 gives "+3", while -2 already prints as "-2". Zero
    // returned above, so the status line gets no sentence for it.
    const juce::String amount = semitones > 0 ? "+" + juce::String (semitones) : juce::String (semitones);
    return " Built-in " + amount + " st; global transpose adds to this.";
}
} // namespace

const toneLibrary::ToneRecipes& FretprintProcessor::bank() const
{
    return recipeOverride != nullptr ? *recipeOverride : toneLibrary::embeddedToneRecipes();
}

// Keeps the address and copies nothing, so the caller's recipes must outlive every later use of
// this processor's bank.
void FretprintProcessor::useToneRecipes (const toneLibrary::ToneRecipes& recipes)
{
    recipeOverride = &recipes;
}

juce::var FretprintProcessor::auditionEntry (int i) const
{
    // The var returned here is a temporary, but a juce::var shares its array by reference count,
    // so the pointer stays valid as long as the bank document holds the array.
    const auto* entries = bank().bank.getProperty ("entries", {}).getArray();
    if (entries == nullptr || i < 0 || i >= entries->size())
        return {};
    // A deep copy, so a caller can change the entry without altering the shared bank.
    return entries->getReference (i).clone();
}

bool FretprintProcessor::auditionAvailable (int i) const
{
    const auto e = auditionEntry (i);
    if (!toneLibrary::holdsObject (e))
        return false;

    // A bank without this list withdraws nothing; the entry then goes straight on to the checks
    // below.
    if (const auto* withdrawn = bank().bank.getProperty ("withdrawnRuns", {}).getArray())
    {
        const auto run = e.getProperty ("analysisRun", {}).toString();
        for (const auto& w : *withdrawn)
            if (w.toString() == run)
                return false;
    }

    const auto index = e.getProperty ("index", {});
    if (!toneLibrary::isNumber (index))
        return false;
    const double n = (double) index;
    // The range is tested before the cast, since converting an out-of-range or NaN double to int
    // is undefined. For example 230 passes, while 231, -1 and 12.5 are refused.
    if (!std::isfinite (n) || n < 0.0 || n >= (double) toneLibrary::catalogueSize || n != std::floor (n))
        return false;
    const int tone = (int) n;

    // The stored index alone is not trusted to mean the same tone: name, song and reference id
    // must match the catalogue too, so an entry made for another ordering is refused. Both recipes
    // must be valid, because a decision may pick either.
    return toneName (tone) == e.getProperty ("tone", {}).toString()
           && toneSong (tone) == e.getProperty ("song", {}).toString()
           && toneReferenceId (tone) == e.getProperty ("referenceId", {}).toString()
           && toneLibrary::validRecipe (e.getProperty ("old", {}), parameters)
           && toneLibrary::validRecipe (e.getProperty ("new", {}), parameters);
}

juce::var FretprintProcessor::approvedToneRecipe (int index) const
{
    // Decisions count only for the bank run they were made on. The hasProperty test is needed
    // because two documents that both lack "run" would compare equal as empty strings.
    const auto& recipes = bank();
    if (recipes.decisions.getProperty ("run", {}).toString()
            != recipes.bank.getProperty ("run", {}).toString()
        || !recipes.decisions.hasProperty ("run"))
        return {};

    const auto* choices = recipes.decisions.getProperty ("choices", {}).getArray();
    const auto* entries = recipes.bank.getProperty ("entries", {}).getArray();
    if (choices == nullptr || entries == nullptr)
        return {};

    // The type is tested first because a missing index converts to 0 and would otherwise match
    // tone 0.
    auto sameIndex = [index] (const juce::var& v)
    { return toneLibrary::isNumber (v) && (double) v == (double) index; };

    // The first choice that leads to a usable entry wins. A choice for this tone with another
    // decision, or with no matching entry, does not end the search.
    for (const auto& c : *choices)
    {
        if (!sameIndex (c.getProperty ("index", {})))
            continue;
        const auto decision = c.getProperty ("decision", {}).toString();
        if (decision != "keep-new" && decision != "keep-old")
            continue;
        for (int k = 0; k < entries->size(); ++k)
        {
            const auto& entry = entries->getReference (k);
            // Id and hash must both agree, so a decision does not carry over to an entry with the
            // same id but another recipe hash. The hashes are compared as stored text, not
            // computed here. auditionAvailable comes last as it clones the entry and checks both
            // recipes.
            if (entry.getProperty ("id", {}).toString() == c.getProperty ("id", {}).toString()
                && entry.getProperty ("recipeSha256", {}).toString()
                       == c.getProperty ("recipeSha256", {}).toString()
                && sameIndex (entry.getProperty ("index", {})) && auditionAvailable (k))
                return entry.getProperty (decision == "keep-new" ? "new" : "old", {}).clone();
        }
    }
    return {};
}

void FretprintProcessor::loadTone (int index)
{
    // A refused load returns before anything is written, so the current tone, the parameters and
    // the status line stay as they were.
    if (learnState.load() != learnIdle || ampMode.load())
        return;

    // Any index is accepted: -5 loads tone 0 and 500 loads tone 230.
    int i = toneLibrary::clampTone (index);
    if (toneReferenceId (i) == "ArcV2_DoubleKick")
    {
        // The hidden section stands for the breakdown that follows it.
        int breakdown = toneLibrary::clampTone (i + 1);
        // The next tone is only the fallback; a record carrying the breakdown's id replaces it,
        // wherever it stands. From here on i is the breakdown, so it also becomes currentTone.
        for (int k = 0; k < toneLibrary::catalogueSize; ++k)
            if (toneReferenceId (k) == "ArcV2_Breakdown")
                breakdown = k;
        i = breakdown;
    }
    const auto& record = toneLibrary::toneRecord (i);
    const auto name = toneName (i);
    const auto song = toneSong (i);
    const auto referenceId = toneReferenceId (i);

    // Read once, so that toneJustLoaded and the status text at the end agree even if the flag
    // changes during the load.
    const bool hadCachedTake = cachedTake.load();
    matched = false;
    levelTrimValid = false;
    ++generation;
    currentTone = i;

    setReference (toneLibrary::profileForTone (i));

    auto set = [this] (const juce::String& id, float v) { toneLibrary::setPlainValue (parameters, id, v); };

    // A tone without a tempo leaves globalBpm at whatever it was before.
    if (const float tempo = toneTempo (i); tempo > 0.0f)
        set ("globalBpm", tempo);

    // Only a companion row turns this on, at the very end, so it has to be cleared here or it
    // would carry over to the next tone.
    set ("doublerAdditive", 0.0f);

    // The record describes a single main pedal. The slots from 1 up return to their defaults so
    // that nothing set there for an earlier tone is left behind.
    for (int slot = 1; slot < fpAudio::pedalBoardSlots; ++slot)
        for (const char* control : toneLibrary::pedalSlotControls)
            toneLibrary::setDefaultValue (parameters, fpAudio::pedalSlotId (slot, control));

    // No record field covers these controls, but a recipe may have changed them. Without the
    // reset, an EQ band raised by one tone's recipe would still be raised in the next tone.
    for (const auto& [id, v] : resetValues)
        set (id, v);

    // The record's starting point.
    set ("pedalOn", record.pedal != 0 ? 1.0f : 0.0f);
    set ("pedal", (float) record.pedal);
    set ("pedalDrive", record.pedalDrive);
    set ("pedalLevel", record.pedalLevel);
    set ("bass", record.bass);
    set ("middle", record.middle);
    set ("treble", record.treble);
    set ("presence", record.presence);
    set ("resonance", record.resonance);
    set ("master", record.master);
    set ("amp", (float) record.amp);
    set ("cab", (float) record.cab);
    set ("drive", record.drive);
    set ("ampOn", 1.0f);
    set ("cabOn", 1.0f);
    set ("delay", record.delay);
    set ("time", record.time);
    set ("reverb", record.reverb);
    set ("doubler", record.doubler);

    // The effect table: the last row of this tone wins.
    const auto* effects = &toneLibrary::defaultToneEffects;
    // Name and song must both match, since a name is unique only within its song. Rows with a null
    // name or song are passed over.
    for (const auto& row : toneLibrary::toneEffectRows)
        if (row.name != nullptr && row.song != nullptr && name == juce::String::fromUTF8 (row.name)
            && song == juce::String::fromUTF8 (row.song))
            effects = &row;
    set ("delayFeedback", effects->delayFeedback);
    set ("delayTone", effects->delayTone);
    set ("delayMode", (float) effects->delayMode);
    set ("roomIr", (float) effects->roomIr);
    set ("chorusMix", effects->chorusMix);
    set ("chorusRate", effects->chorusRate);
    set ("chorusDepth", effects->chorusDepth);
    set ("delaySync", 0.0f);

    const auto& preset = synthPresetFor (name, song);
    for (size_t k = 0; k < preset.size(); ++k)
        set (synthIds[k], preset[k]);

    // Comes after the record, effects and synth so that the recipe's values replace theirs. With
    // no approved recipe the var is void and the starting point stands.
    const auto approved = approvedToneRecipe (i);
    if (toneLibrary::holdsObject (approved))
        toneLibrary::applyParameterObject (parameters, approved, protectedFromToneRecipe);

    const auto& recipes = bank();
    // There is no break, so if several rigs match on id, song and name they are applied in
    // document order and the last one's values stay.
    if (referenceId.startsWith ("Marlowe_"))
        if (const auto* marloweRigs = recipes.marlowe.getProperty ("tones", {}).getArray())
            for (const auto& rig : *marloweRigs)
                if (rig.getProperty ("id", {}).toString() == referenceId
                    && rig.getProperty ("song", {}).toString() == song
                    && rig.getProperty ("name", {}).toString() == name)
                    toneLibrary::applyParameterObject (parameters, rig.getProperty ("parameters", {}),
                                                       protectedFromToneRecipe);

    if (referenceId == "Tarn_96_MainRiff")
        toneLibrary::applyParameterObject (parameters, toneLibrary::rigParameters (recipes.tarn),
                                           protectedFromToneRecipe);

    // The switches follow the parameters as the recipes left them, not the record: a recipe that
    // brings the delay mix to 0 also switches the delay off. This must therefore stay below the
    // recipes.
    set ("delayOn", value ("delay") > 0.0f ? 1.0f : 0.0f);
    set ("chorusOn", value ("chorusMix") > 0.0f ? 1.0f : 0.0f);
    set ("reverbOn", value ("reverb") > 0.0f ? 1.0f : 0.0f);
    // Fixed for every tone and written after the recipes, so these replace any value a recipe
    // gave.
    set ("reverbDecay", 1.5f);
    set ("reverbPreDelay", 0.0f);
    set ("reverbTone", 0.5f);

    if (ownRigFamily (referenceId))
    {
        juce::String error;
        // The profile's size is passed because its bytes are not zero-terminated. This step runs
        // after the switches, so they are not worked out again from the rig's mixes.
        const auto own =
            fpAudio::parseBoundedJson (juce::String::fromUTF8 (record.profile, record.profileSize), error);
        toneLibrary::applyParameterObject (parameters, toneLibrary::ownRigParameters (own, song, name),
                                           protectedFromOwnRig);
    }

    if (const auto* rows = recipes.companions.getProperty ("rows", {}).getArray())
        for (const auto& row : *rows)
            if (row.getProperty ("reference", {}).toString() == referenceId)
            {
                const auto mix = row.getProperty ("mix", {});
                // A missing or non-numeric mix becomes NaN and fails the test below, which leaves
                // the doubler as the earlier steps set it. A mix of 1.4 is written as 1.
                const double m = toneLibrary::isNumber (mix) ? (double) mix : std::nan ("");
                if (std::isfinite (m))
                {
                    set ("doublerAdditive", 1.0f);
                    set ("doubler", (float) juce::jlimit (0.0, 1.0, m));
                }
                // Only the first row for this reference id counts, even when its mix was unusable.
                break;
            }

    toneJustLoaded = hadCachedTake;

    setStatus (name
               + (hadCachedTake ? " selected. Reusing this session's performance..."
                                : " selected. Rig starting point loaded; play once to calibrate.")
               + builtInTransposeSentence (record.presetTranspose));
}
