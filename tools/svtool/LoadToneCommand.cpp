/*
 * Loads a catalogue tone into a processor created for that purpose, then reads the result back,
 * either as a rig for rendering or as JSON of its parameter values. Both routes go through the
 * same helper, so they see the same loaded state, and both need the JUCE framework running while
 * the processor lives.
 */
#include "processor/ParameterLayout.h"
#include "processor/Processor.h"
#include "tools/svtool/AudioFiles.h"
#include "tools/svtool/Commands.h"

#include <iostream>

namespace svtool
{
namespace
{
// A processor on its own: no favourites file of the user's is read.
std::unique_ptr<FretprintProcessor> loadedProcessor (int index)
{
    // The random hexadecimal folder name makes a path that is not expected to exist, so loading
    // finds no favourites there.
    const auto noFavourites =
        juce::File::getSpecialLocation (juce::File::tempDirectory)
            .getChildFile ("svtool-" + juce::String::toHexString (juce::Random().nextInt64()))
            .getChildFile ("favorites.json");
    auto processor = std::make_unique<FretprintProcessor> (noFavourites);
    processor->loadTone (index);
    return processor;
}
} // namespace

bool parseToneIndex (const juce::String& text, int& index, juce::String& error)
{
    // Signs and decimals fail the digit test, so "-1" is refused while " 07 " gives 7. The
    // three-character limit keeps the conversion far from integer overflow. On failure index keeps
    // its old value.
    const auto trimmed = text.trim();
    if (trimmed.isEmpty() || !trimmed.containsOnly ("0123456789") || trimmed.length() > 3
        || trimmed.getIntValue() >= FretprintProcessor::toneCount())
    {
        error = "The tone index \"" + text + "\" is not a whole number from 0 to "
                + juce::String (FretprintProcessor::toneCount() - 1) + ".";
        return false;
    }
    index = trimmed.getIntValue();
    return true;
}

ToneRig toneRig (int index)
{
    // Declared before the processor so that it is destroyed after it; the rig is filled with
    // copies and outlives both.
    const juce::ScopedJuceInitialiser_GUI framework;
    const auto processor = loadedProcessor (index);
    ToneRig rig;
    rig.settings = processor->settings();
    rig.voice = processor->synthSettings();
    rig.semitones = processor->effectiveTranspose();
    rig.tone = processor->currentTone.load();
    return rig;
}

// svtool load-tone INDEX OUT.json: the parameter values a processor holds after loading tone
// INDEX, as one JSON object of parameter id -> value in parameter order; OUT "-" prints it.
int loadToneCommand (const juce::StringArray& args)
{
    if (args.size() != 2)
        return fail ("usage: svtool load-tone INDEX OUT.json");
    int index = 0;
    juce::String error;
    if (!parseToneIndex (args[0], index, error))
        return fail (error);

    juce::String text;
    {
        const juce::ScopedJuceInitialiser_GUI framework;
        const auto processor = loadedProcessor (index);
        // The object is reference counted: the var built below takes it over and frees it.
        auto* values = new juce::DynamicObject();
        for (const auto& spec : fpAudio::parameterSpecs())
            values->setProperty (spec.id, (double) processor->value (spec.id.toRawUTF8()));
        text = juce::JSON::toString (juce::var (values), false, 15);
    }

    if (args[1] == "-")
    {
        std::cout << text.toStdString() << std::endl;
        return 0;
    }
    if (!writeTextFile (args[1], text + "\n", error))
        return fail (error);
    return 0;
}
} // namespace svtool
