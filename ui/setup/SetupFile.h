#pragma once

#include <juce_core/juce_core.h>

// The first-run marker "Strumvale/setup.json" in the application-data folder: {"guideVersion":1}
// once the setup guide has been finished. Message thread.
namespace setupGuide
{

// The marker in the application-data folder.
juce::File defaultFile();

// The recorded guide version: the integer "guideVersion" of the JSON object in `file`; 0 when
// the file is missing, unreadable, not a JSON object or has no such key.
int readGuideVersion (const juce::File& file);

// The integer "guideVersion" of a parsed marker: 0 when `document` is not an object or the key
// is missing or not a finite number; a number beyond int's range is held at its end.
int guideVersionOf (const juce::var& document);

// Whether a finished guide was recorded, and if not, why.
struct FinishRecord
{
    juce::String reason; // empty once the marker is written

    bool failed() const noexcept { return reason.isNotEmpty(); }
    // The status line once the guide has started a learn: the learn's `instruction` first (the
    // user acts on it now), then why the guide opens again, without the path so both fit.
    juce::String statusWithLearn (const juce::String& instruction) const;
};

// Records a finished guide: creates the folder (with its parents), then writes exactly
// {"guideVersion":1} through the checked writer, replacing `file` only when all of it was
// written. On failure the old file is as it was, the guide opens again at the next start, and
// the record says why.
FinishRecord writeFinished (const juce::File& file);

} // namespace setupGuide

namespace setupGuide
{
// The editor's one first-run check: postponed while the editor is not on screen or outside the
// standalone application (no audio-settings hook), then made once.
class FirstRunCheck
{
public:
    // True exactly once per check object: on the first call made while showing in the
    // standalone application, when `marker` records no finished guide.
    bool shouldOpenGuide (bool showing, bool standalone, const juce::File& marker);
    bool done() const noexcept { return checked; }

private:
    bool checked = false;
};
} // namespace setupGuide
