// The first-run marker setup.json read from a file holding the input: whatever it holds, the
// recorded version is read without an undefined cast, and it is 0 unless the file is a JSON
// object whose "guideVersion" is a finite number.
#include "engine/core/JsonText.h"
#include "engine/core/Utf8Text.h"
#include "fuzz/FuzzInput.h"
#include "ui/setup/SetupFile.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static juce::TemporaryFile folder;
    static const bool made = folder.getFile().createDirectory().wasOk();
    if (!made)
        svfuzz::broken ("no folder for the marker");
    const auto marker = folder.getFile().getChildFile ("setup.json");
    if (!marker.replaceWithData (data, size))
        return 0;
    const int version = setupGuide::readGuideVersion (marker);

    // The comparison needs the same text the file reader accepts (no overlong forms).
    juce::String text, error;
    if (!fpAudio::isWellFormedUtf8 (reinterpret_cast<const char*> (data), size)
        || !svfuzz::asText (data, size, text))
        return 0;
    const auto parsed = fpAudio::parseBoundedJson (text, error, 4096, 8);
    const auto value = parsed.getProperty ("guideVersion", {});
    const bool number = parsed.isObject() && (value.isInt() || value.isInt64() || value.isDouble());
    if (!number && version != 0)
        svfuzz::broken ("a version read from a marker without a number");
    if (number && version != setupGuide::guideVersionOf (parsed))
        svfuzz::broken ("the file and its parsed text give different versions");
    return 0;
}
