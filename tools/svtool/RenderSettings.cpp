/*
 * Overlays a JSON object of parameter values on a caller's set, all or nothing. The file reader
 * loads bounded text and hands it to the text reader, which checks each property for type, id,
 * range and wholeness, in that order. The first failure writes one sentence to the error string
 * and returns false, so a later mistake in the same file goes unreported.
 */
#include "tools/svtool/RenderSettings.h"

#include "engine/core/BoundedFile.h"
#include "engine/core/JsonText.h"
#include "processor/ParameterLayout.h"

#include <cmath>

namespace svtool
{
bool readRenderSettingsText (const juce::String& text, const juce::String& path,
                             fpAudio::ParameterValues& values, juce::String& error)
{
    juce::String why;
    const auto json = fpAudio::parseBoundedJson (text, why, maxRenderSettingsBytes);
    if (why.isNotEmpty())
    {
        // The parser's reason is joined on after a colon, so its first letter is lowered to read
        // as one sentence.
        error = "The settings file " + path + " cannot be used: " + why.substring (0, 1).toLowerCase()
                + why.substring (1);
        return false;
    }
    // Applied to a copy: a refused file changes nothing.
    auto read = values;
    auto* object = json.getDynamicObject();
    if (object == nullptr)
    {
        error = "The settings file " + path + " must hold one JSON object of parameter id -> value.";
        return false;
    }

    // An empty object passes: the loop does nothing and the values stay equal.
    for (const auto& property : object->getProperties())
    {
        const auto id = property.name.toString();
        const auto& v = property.value;
        double raw;
        if (v.isBool())
            raw = static_cast<bool> (v) ? 1.0 : 0.0;
        else if (v.isInt() || v.isInt64() || v.isDouble())
            raw = static_cast<double> (v);
        else
        {
            error = "The value of \"" + id + "\" in " + path + " is not a number or true/false.";
            return false;
        }
        const int index = fpAudio::parameterIndex (id);
        if (index < 0)
        {
            error = "The settings file " + path + " names \"" + id + "\", which is not a parameter id.";
            return false;
        }
        // Out of range is a mistake in the file, not a value to clamp silently.
        // Compared as the float the parameter holds (a double beyond float's range is refused
        // before the conversion, which would be undefined).
        const auto& spec = fpAudio::parameterSpecs()[static_cast<size_t> (index)];
        const float value = std::abs (raw) <= 1.0e30 ? static_cast<float> (raw) : NAN;
        // NAN makes both comparisons false, so the negated form refuses it. For 1e31 the line
        // above yields NAN and the file is reported as out of range.
        if (!(value >= spec.minimum && value <= spec.maximum))
        {
            error = "The value " + juce::String (raw) + " of \"" + id + "\" in " + path
                    + " is outside its range " + juce::String (spec.minimum) + " to "
                    + juce::String (spec.maximum) + ".";
            return false;
        }
        // For a toggle or choice, 2.5 differs from its floor of 2 and is refused, while 2.0
        // passes.
        if (spec.kind != fpAudio::ParameterKind::real && value != std::floor (value))
        {
            error = "The value " + juce::String (raw) + " of \"" + id + "\" in " + path
                    + " must be a whole number.";
            return false;
        }
        fpAudio::setParameterValue (read, id, value);
    }
    values = read;
    return true;
}

bool readRenderSettings (const juce::String& path, fpAudio::ParameterValues& values, juce::String& error)
{
    juce::String text;
    // An absolute path is used as it stands, since getChildFile returns it unchanged.
    if (!fpAudio::readBoundedTextFile (juce::File::getCurrentWorkingDirectory().getChildFile (path),
                                       maxRenderSettingsBytes, text, error, path))
        return false;
    return readRenderSettingsText (text, path, values, error);
}

} // namespace svtool
