/*
 * Moves values between documents and the parameter tree. applyParameterObject reads each property
 * through floatOf and hands it to setPlainValue, which drops NaN and unknown ids, so one bad entry
 * does not stop the rest.
 */
#include "processor/ParameterWrites.h"

#include "processor/ParameterLayout.h"

#include <cmath>
#include <limits>

namespace toneLibrary
{

bool setPlainValue (juce::AudioProcessorValueTreeState& tree, const juce::String& id, float value)
{
    const int index = fpAudio::parameterIndex (id);
    auto* parameter = index >= 0 ? tree.getParameter (id) : nullptr;
    if (parameter == nullptr || !std::isfinite (value))
        return false;
    // The value is made legal in plain units first and only then normalised: -12 for "output",
    // with range -30 to 6, is sent as 0.5.
    const float legal = fpAudio::legalParameterValue (index, value);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (legal));
    return true;
}

float floatOf (double value) noexcept
{
    if (!std::isfinite (value) || std::abs (value) > (double) std::numeric_limits<float>::max())
        return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float> (value);
}

float floatOf (const juce::var& value)
{
    return floatOf (static_cast<double> (value));
}

void setDefaultValue (juce::AudioProcessorValueTreeState& tree, const juce::String& id)
{
    if (auto* parameter = tree.getParameter (id))
        parameter->setValueNotifyingHost (parameter->getDefaultValue());
}

float plainValue (const juce::AudioProcessorValueTreeState& tree, const juce::String& id)
{
    if (auto* parameter = tree.getParameter (id))
        return parameter->convertFrom0to1 (parameter->getValue());
    return 0.0f;
}

bool protectedFromRecipes (const juce::String& id, bool ownRig)
{
    static const juce::StringArray always{ "input", "output", "gate", "gateOn",     "source",
                                           "mode",  "amount", "link", "matchStyle", "transpose" };
    if (always.contains (id))
        return true;
    // The prefix test covers every metronome parameter, including ones added later under that
    // prefix.
    return ownRig && (id == "duration" || id == "globalBpm" || id.startsWith ("metronome"));
}

void applyParameterObject (juce::AudioProcessorValueTreeState& tree, const juce::var& object,
                           const std::function<bool (const juce::String&)>& skip)
{
    // The loop dereferences the object pointer, so this test must come first.
    if (!holdsObject (object))
        return;
    for (const auto& property : object.getDynamicObject()->getProperties())
    {
        const auto id = property.name.toString();
        // An empty function means nothing is skipped; calling it unchecked would throw.
        if (skip != nullptr && skip (id))
            continue;
        setPlainValue (tree, id, floatOf (property.value));
    }
}

juce::var objectProperty (const juce::var& value, const juce::Identifier& key)
{
    const auto property = value.getProperty (key, {});
    return holdsObject (property) ? property : juce::var();
}

bool holdsObject (const juce::var& value) noexcept
{
    return value.getDynamicObject() != nullptr && !value.isArray();
}

bool isNumber (const juce::var& value) noexcept
{
    // Booleans and numeric text do not count as numbers here.
    return value.isInt() || value.isInt64() || value.isDouble();
}

} // namespace toneLibrary
