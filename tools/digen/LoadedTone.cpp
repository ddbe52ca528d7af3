#include "tools/digen/LoadedTone.h"

#include "engine/core/JsonText.h"
#include "processor/ToneRecord.h"
#include "tools/digen/ToneTake.h"

#include <cstring>

namespace digen
{
namespace
{
struct SynthPreset
{
    const char* name;
    float values[11];
};

// The synth voices of the catalogue's three synth tones, in the order of synthIds.
const char* const synthIds[] = { "synthSquare", "synthSub",       "synthPoly", "synthDrive",
                                 "synthCutoff", "synthResonance", "synthEnv",  "synthDecay",
                                 "synthAttack", "synthRelease",   "synthLevel" };
const SynthPreset synthPresets[] = {
    { "Synth", { 0.25f, 0.0f, 0.78f, 0.5f, 0.75f, 0.2f, 0.1f, 0.3f, 0.08f, 0.25f, 0.65f } },
    { "Rhythm Synth",
      { 0.287f, 0.267f, 0.101f, 0.594f, 0.729f, 0.838f, 0.698f, 0.211f, 0.479f, 0.0f, 1.64f } },
    { "Melody Synth",
      { 0.743f, 0.622f, 0.379f, 0.071f, 0.901f, 0.85f, 0.445f, 0.577f, 0.07f, 0.462f, 0.62f } },
};

// Ids a tone's own rig recipe never sets.
bool protectedId (const juce::String& id)
{
    static const juce::StringArray ids{
        "input",  "output", "gate",       "gateOn",    "source",   "mode",
        "amount", "link",   "matchStyle", "transpose", "duration", "globalBpm"
    };
    return ids.contains (id) || id.startsWith ("metronome");
}

void set (fpAudio::ParameterValues& values, const char* id, float v)
{
    fpAudio::setParameterValue (values, id, v);
}

// The "rig" "parameters" of the tone's own profile JSON, for the tones that carry one: the recipe
// families when the file names this tone, and the Tarn tone.
void applyOwnRig (int index, fpAudio::ParameterValues& values)
{
    const auto& r = toneLibrary::toneRecord (index);
    const auto reference = toneLibrary::referenceIdOf (r.profile, r.profileSize);
    const bool family = reference.startsWith ("ArcV2_") || reference.startsWith ("YouthfireV2_")
                        || reference.startsWith ("LibraryV2_") || reference.startsWith ("DIFit_");
    if (!family && reference != "Tarn_96_MainRiff")
        return;
    juce::String error;
    const auto json = fpAudio::parseBoundedJson (juce::String::fromUTF8 (r.profile, r.profileSize), error);
    if (family
        && (json["song"].toString() != juce::String::fromUTF8 (r.song)
            || json["name"].toString() != juce::String::fromUTF8 (r.name)))
        return;
    if (auto* parameters = json["rig"]["parameters"].getDynamicObject())
        for (const auto& p : parameters->getProperties())
            if (!protectedId (p.name.toString()))
                fpAudio::setParameterValue (values, p.name.toString(), (float) (double) p.value);
}
} // namespace

const std::vector<EffectRow>& effectTable()
{
    static const std::vector<EffectRow> rows{
#include "processor/ToneEffectTable.inc"
    };
    return rows;
}

fpAudio::ParameterValues loadedToneValues (int index)
{
    const auto& r = toneLibrary::toneRecord (index);
    auto values = toneRigValues (index);
    for (const auto& row : effectTable())
        if (std::strcmp (row.name, r.name) == 0 && std::strcmp (row.song, r.song) == 0)
        {
            set (values, "delayFeedback", row.delayFeedback);
            set (values, "delayTone", row.delayTone);
            set (values, "delayMode", (float) row.delayMode);
            set (values, "roomIr", (float) row.roomIr);
            set (values, "chorusMix", row.chorusMix);
            set (values, "chorusRate", row.chorusRate);
            set (values, "chorusDepth", row.chorusDepth);
            set (values, "chorusOn", row.chorusMix > 0.0f ? 1.0f : 0.0f);
        }
    if (r.amp == 8)
        for (const auto& preset : synthPresets)
            if (std::strcmp (preset.name, r.name) == 0)
                for (int k = 0; k < 11; ++k)
                    set (values, synthIds[k], preset.values[k]);
    applyOwnRig (index, values);
    return values;
}

fpAudio::Settings loadedToneSettings (int index, const fpAudio::ParameterValues& values, float toneTrimDb)
{
    const auto& r = toneLibrary::toneRecord (index);
    fpAudio::SnapshotContext context;
    context.tone = toneLibrary::clampTone (index);
    context.toneLevelCeiling = r.levelCeiling;
    context.toneDiFit = toneLibrary::referenceIdBeginsWith (r, "DIFit_");
    context.toneLevelTrim = toneTrimDb;
    return fpAudio::makeSettings (values, context);
}

juce::AudioBuffer<float> renderLoadedTone (int index, const std::vector<float>& take,
                                           const fpAudio::ParameterValues& values, double sampleRate,
                                           int blockSize)
{
    const auto voice = fpAudio::makeSynthSettings (values);
    return renderToneRig (index, take, loadedToneSettings (index, values, 0.0f), sampleRate, blockSize,
                          &voice);
}

} // namespace digen
