/*
 * Turns the recipe texts into JSON values and offers the tone loader the lookups and the validity
 * check it runs on them. Failure is passed on as an empty string or a void var, without an error
 * message, so callers test what they get back.
 */
#include "processor/ToneRecipes.h"

#include "engine/core/JsonText.h"
#include "processor/ParameterWrites.h"

#include "BinaryData.h"

#include <cmath>
#include <cstring>

namespace toneLibrary
{
namespace
{
// The parser's error text is dropped; a caller sees only the resulting var.
juce::var parse (const juce::String& text)
{
    if (text.isEmpty())
        return {};
    juce::String error;
    return fpAudio::parseBoundedJson (text, error);
}

// The two property counts a recipe may have: the bank's recipes and a whole tree.
constexpr int bankRecipeSize = 94;
} // namespace

ToneRecipes parseToneRecipes (const juce::String& bank, const juce::String& decisions,
                              const juce::String& marlowe, const juce::String& tarn,
                              const juce::String& companions)
{
    return { parse (bank), parse (decisions), parse (marlowe), parse (tarn), parse (companions) };
}

juce::var rigParameters (const juce::var& toneJson)
{
    return objectProperty (objectProperty (toneJson, "rig"), "parameters");
}

juce::var ownRigParameters (const juce::var& toneJson, const juce::String& song, const juce::String& name)
{
    if (toneJson.getProperty ("song", {}).toString() != song
        || toneJson.getProperty ("name", {}).toString() != name)
        return {};
    return rigParameters (toneJson);
}

juce::String embeddedText (const char* fileName)
{
    // getNamedResource wants the generated resource name, not the file name. The two arrays run in
    // parallel, so the index found in one selects the entry in the other.
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
        if (std::strcmp (BinaryData::originalFilenames[i], fileName) == 0)
        {
            int size = 0;
            const char* data = BinaryData::getNamedResource (BinaryData::namedResourceList[i], size);
            return data != nullptr && size > 0 ? juce::String::fromUTF8 (data, size) : juce::String();
        }
    return {};
}

const ToneRecipes& embeddedToneRecipes()
{
    static const ToneRecipes recipes =
        parseToneRecipes (embeddedText ("EQAuditions.json"), embeddedText ("ApprovedToneWinners.json"),
                          embeddedText ("MarloweToneRigs.json"), embeddedText ("Tarn_96_MainRiff.json"),
                          embeddedText ("ReverbCompanions.json"));
    return recipes;
}

bool validRecipe (const juce::var& recipe, const juce::AudioProcessorValueTreeState& tree)
{
    auto* object = recipe.getDynamicObject();
    // An empty object passes this test and the loop, and is refused by the count at the end.
    if (object == nullptr || recipe.isArray())
        return false;

    const auto& properties = object->getProperties();
    for (const auto& property : properties)
    {
        auto* parameter = tree.getParameter (property.name.toString());
        if (parameter == nullptr)
            return false;
        const float value = (float) property.value;
        if (!std::isfinite (value))
            return false;
        const auto& range = parameter->getNormalisableRange();
        // Takes the value to 0..1 and back, then snaps it. On a range of 0 to 1 in steps of 0.01,
        // 0.503 comes back as 0.5 and is refused, and so is 1.2, which comes back as 1.
        const float back = range.snapToLegalValue (range.convertFrom0to1 (range.convertTo0to1 (value)));
        if (std::abs (back - value) > 0.001f)
            return false;
    }
    // Property names are unique within an object and each was found in the tree, so the count is
    // the number of different parameters the recipe sets.
    const int count = properties.size();
    return count == bankRecipeSize || count == (int) tree.processor.getParameters().size();
}

} // namespace toneLibrary
