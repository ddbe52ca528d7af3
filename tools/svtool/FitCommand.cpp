#include "engine/analysis/CorrectionFit.h"
#include "engine/analysis/Profile.h"
#include "engine/core/JsonText.h"
#include "tools/svtool/Arguments.h"
#include "tools/svtool/Commands.h"

#include <iostream>

namespace svtool
{
namespace
{
const char* const usageLine = "usage: svtool fit REFERENCE.json TAKE.json --style gentle|full [--rate HZ]";

// Reads a profile file; on failure returns false with a one-line reason that names the path as
// it was given.
bool readProfile (const juce::String& path, fpAudio::Profile& profile, juce::String& error)
{
    profile = fpAudio::Profile::fromJsonFile (juce::File::getCurrentWorkingDirectory().getChildFile (path),
                                              error, path);
    return profile.valid;
}
} // namespace

// svtool fit REFERENCE.json TAKE.json --style gentle|full [--rate HZ]: fits the correction
// curves that bring the take toward the reference (at 48 kHz unless a rate is given) and prints
// {"linked": [40 dB gains], "left": [...], "right": [...]}.
int fitCommand (const juce::StringArray& args)
{
    juce::StringArray files;
    juce::String style;
    double rate = 48000.0;
    for (int i = 0; i < args.size(); ++i)
    {
        if (args[i] == "--style" || args[i] == "--rate")
        {
            if (i + 1 >= args.size())
                return fail (usageLine);
            if (args[i] == "--style")
                style = args[++i];
            else
            {
                if (!parseDecimal (args[++i], rate) || !(rate >= 22050.0 && rate <= 768000.0))
                    return fail ("The rate must be a number of Hz from 22050 to 768000.");
            }
        }
        else
            files.add (args[i]);
    }
    if (files.size() != 2 || (style != "gentle" && style != "full"))
        return fail (usageLine);

    fpAudio::Profile reference, take;
    juce::String error;
    if (!readProfile (files[0], reference, error) || !readProfile (files[1], take, error))
        return fail (error);

    const auto matchStyle = style == "full" ? fpAudio::MatchStyle::full : fpAudio::MatchStyle::gentle;
    const auto linked = fpAudio::fitCorrection (reference.linked, take.linked, rate, matchStyle);
    const auto left = fpAudio::fitCorrection (reference.left, take.left, rate, matchStyle);
    const auto right = fpAudio::fitCorrection (reference.right, take.right, rate, matchStyle);
    std::cout << "{\"linked\": " << fpAudio::jsonNumberList (linked)
              << ", \"left\": " << fpAudio::jsonNumberList (left)
              << ", \"right\": " << fpAudio::jsonNumberList (right) << "}" << std::endl;
    return 0;
}
} // namespace svtool
