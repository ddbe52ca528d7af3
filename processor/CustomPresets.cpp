/*
 * Saves the amp's controls as JSON preset files and loads them back, reporting each outcome as a
 * juce::Result whose failure text is a sentence for the user. Both directions refuse to run unless
 * amp mode is on and learning is idle. Saving checks the name, takes an inter-process lock for the
 * folder, looks for a clashing name and then writes without replacing. Loading checks the whole
 * document before it touches a control, so a refused file leaves the sound as it was.
 */
#include "processor/ParameterLayout.h"
#include "processor/ParameterWrites.h"
#include "processor/Processor.h"

#include "engine/core/BoundedFile.h"
#include "engine/core/JsonText.h"
#include "platform/ApplicationData.h"
#include "platform/CheckedFileWriter.h"

#include <cerrno>
#include <cmath>

namespace
{
constexpr int maxNameLength = 64;
constexpr std::size_t maxPresetBytes = 1048576;
// lockedMessage tells the user "two seconds", so the two must change together; nameMessage
// likewise spells out maxNameLength.
constexpr int lockWaitMs = 2000;

const char* const presetFormat = "StrumvaleAmpPreset";
const char* const presetSuffix = ".svamp";

const char* const modeMessageSave = "Open Amp Studio and finish any learning before saving.";
const char* const modeMessageLoad = "Open Amp Studio and finish any learning before loading.";
// The literal is split because a hex escape swallows every hex digit that follows it: without the
// break, the 6 and 4 would join the last escaped byte. The bytes are UTF-8, which is why failure()
// decodes with fromUTF8.
const char* const nameMessage = "Use a name of 1\xe2\x80\x93"
                                "64 characters without file-path symbols.";
const char* const existsMessage = "That preset name already exists. Choose a new name to keep both versions.";
const char* const lockedMessage =
    "Could not save the preset: another Strumvale window kept the presets folder "
    "locked for two seconds. Try again.";
const char* const missingMessage = "Preset is missing or too large.";
const char* const unsupportedMessage = "This is not a supported Strumvale amp preset.";
const char* const versionMessage = "This preset requires a different Strumvale version.";
const char* const invalidMessage = "Preset contains an invalid control value.";
const char* const rangeMessage = "Preset contains an out-of-range control value.";
const char* const incompleteMessage = "Preset is incomplete; no controls were changed.";

juce::Result failure (const char* sentence)
{
    return juce::Result::fail (juce::String::fromUTF8 (sentence));
}

bool nameIsUsable (const juce::String& name)
{
    // createLegalFileName strips characters a file name may not hold, so any difference from the
    // input means the name had some. A leading dot would hide the file on Unix-like systems, and
    // customPresetFiles skips hidden files.
    return name.isNotEmpty() && name.length() <= maxNameLength
           && juce::File::createLegalFileName (name) == name && !name.startsWithChar ('.');
}

// Keys a preset may leave out: the microphones, the cabinet studio, the graphic EQ and the
// voicing switches take their defaults.
bool optionalInPresets (const juce::String& id)
{
    return id.startsWith ("mic") || id.startsWith ("cabMic") || id.startsWith ("gEq")
           || id.startsWith ("progressive");
}

// Writes `text` as `target` only when no file of that name exists (a hard link never replaces),
// so that two instances saving one name at the same moment cannot overwrite each other: one
// wins, the other is told the name exists. Anything else that fails is named.
juce::Result writeWithoutReplacing (const juce::File& target, const juce::String& text)
{
    const auto written =
        strumvalePlatform::writeFileChecked (target, text, strumvalePlatform::FileReplacement::keepExisting);
    if (written.succeeded())
        return juce::Result::ok();
    if (written.errorNumber == EEXIST)
        return failure (existsMessage);
    return juce::Result::fail ("Could not save the preset to " + target.getFullPathName() + ": "
                               + written.reason + ".");
}
} // namespace

juce::File FretprintProcessor::customPresetFolder()
{
    return strumvalePlatform::applicationDataFolder().getChildFile ("Strumvale").getChildFile ("Presets");
}

juce::String FretprintProcessor::customPresetLockName (const juce::File& folder)
{
    // Hashing the full path gives each folder a lock of its own, so saves to different folders do
    // not wait for each other, and keeps path separators out of the lock's name.
    return "StrumvalePresets-" + juce::String::toHexString (folder.getFullPathName().hashCode64());
}

juce::Array<juce::File> FretprintProcessor::customPresetFiles (const juce::File& folder) const
{
    const auto where = folder == juce::File() ? customPresetFolder() : folder;
    auto files = where.findChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, false,
                                       juce::String ("*") + presetSuffix, juce::File::FollowSymlinks::yes);
    // Natural order compares runs of digits as numbers, so "Lead 2" comes before "Lead 10"; case
    // is ignored.
    std::sort (files.begin(), files.end(),
               [] (const juce::File& a, const juce::File& b)
               { return a.getFileName().compareNatural (b.getFileName(), false) < 0; });
    return files;
}

juce::Result FretprintProcessor::saveCustomPreset (const juce::String& name, const juce::File& folder)
{
    if (!ampMode.load() || learnState.load() != learnIdle)
        return failure (modeMessageSave);

    const auto trimmed = name.trim();
    if (!nameIsUsable (trimmed))
        return failure (nameMessage);

    const auto where = folder == juce::File() ? customPresetFolder() : folder;
    if (const auto created = where.createDirectory(); created.failed())
        return created;

    // One instance at a time checks the names and writes; the link below still refuses an exact
    // name that appeared without the lock.
    juce::InterProcessLock guard (customPresetLockName (where));
    if (!guard.enter (lockWaitMs))
        return failure (lockedMessage);

    // The comparison ignores case because the write itself refuses only a name the file system
    // considers the same: where case matters, "Lead" and "lead" could otherwise both exist.
    for (const auto& file : customPresetFiles (where))
        if (file.getFileNameWithoutExtension().equalsIgnoreCase (trimmed))
        {
            // Each return after a successful enter gives the lock up first.
            guard.exit();
            return failure (existsMessage);
        }

    auto* document = new juce::DynamicObject();
    document->setProperty ("format", presetFormat);
    document->setProperty ("version", 1);
    document->setProperty ("name", trimmed);
    document->setProperty ("ampVoice", ampVoice.load());
    document->setProperty ("parameters", soundParameters());
    // The temporary var takes ownership of the reference-counted object and deletes it at the end
    // of this statement, so `document` must not be used afterwards.
    const auto text = juce::JSON::toString (juce::var (document), false, 15);

    const auto written = writeWithoutReplacing (where.getChildFile (trimmed + presetSuffix), text);
    guard.exit();
    if (written.failed())
        return written;

    setStatus ("Saved custom preset: " + trimmed);
    return juce::Result::ok();
}

juce::Result FretprintProcessor::loadCustomPreset (const juce::File& file)
{
    if (!ampMode.load() || learnState.load() != learnIdle)
        return failure (modeMessageLoad);

    juce::MemoryBlock bytes;
    juce::String error;
    if (!fpAudio::readBoundedFile (file, maxPresetBytes, bytes, error))
        return failure (missingMessage);

    const auto root = fpAudio::parseBoundedJson (
        juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), (int) bytes.getSize()), error,
        maxPresetBytes);
    // getProperty returns the given default when root is not an object, so these lookups need no
    // check of their own; the test below refuses such a root.
    const auto version = root.getProperty ("version", {});
    const auto voice = root.getProperty ("ampVoice", {});
    const auto values = toneLibrary::objectProperty (root, "parameters");
    // Compared as a double, so a huge number is never cast to int. Any finite value with a whole
    // part of 1 passes: 1.5 is accepted, 0.9 and 2 are not.
    const bool versionOne = toneLibrary::isNumber (version) && std::isfinite ((double) version)
                            && std::trunc ((double) version) == 1.0;
    // The voice must have been parsed as an integer; a double is refused even when it is whole.
    if (root.getDynamicObject() == nullptr || root.getProperty ("format", {}).toString() != presetFormat
        || !versionOne || values.isVoid() || !(voice.isInt() || voice.isInt64()))
        return failure (unsupportedMessage);

    // Kept at 64 bits until the range is checked: narrowed to a 32-bit int first, 4294967297 would
    // turn into voice 1.
    const auto voiceIndex = (juce::int64) voice;
    if (voiceIndex < 0 || voiceIndex > 4)
        return failure (versionMessage);

    const auto current = soundParameters();
    const auto& specs = fpAudio::parameterSpecs();
    // First pass: every key in the file must be a known parameter that is also part of the current
    // sound, with a finite value inside its limits, ends included. One bad entry refuses the whole
    // preset.
    for (const auto& property : values.getDynamicObject()->getProperties())
    {
        const auto& v = property.value;
        const int index = fpAudio::parameterIndex (property.name.toString());
        if (index < 0 || !current.hasProperty (property.name) || !toneLibrary::isNumber (v)
            || !std::isfinite ((double) v))
            return failure (invalidMessage);
        const auto& spec = specs[(size_t) index];
        if ((double) v < (double) spec.minimum || (double) v > (double) spec.maximum)
            return failure (rangeMessage);
    }

    // Second pass, the other way round: every current control must be in the file unless it is
    // optional.
    for (const auto& property : current.getDynamicObject()->getProperties())
        if (!values.hasProperty (property.name) && !optionalInPresets (property.name.toString()))
            return failure (incompleteMessage);

    ampVoice = (int) voiceIndex;
    applyParameters (values);
    // An analysis that began under the old generation sees the change and drops its result (see
    // analyseTake and refitForStyle).
    ++generation;
    // Read back after applying rather than copied from `values`, so that ampSound also covers
    // controls the file left out. The lock is held only for the assignment.
    const auto fresh = soundParameters();
    {
        const juce::ScopedLock sl (lock);
        ampSound = fresh;
    }

    setStatus ("Loaded custom preset: " + root.getProperty ("name", {}).toString());
    return juce::Result::ok();
}
