#pragma once

#include <juce_core/juce_core.h>

// The checked writer's temporary files: the one form of their names, and the removal of those a
// write left behind when it was killed between writing and renaming.
namespace strumvalePlatform
{

// The temporary's name for 64 random bits: ".sv-", the bits as 16 lower-case hex digits, then
// ".tmp". It is short, so a target whose own name is too long is the one the system refuses.
juce::String writerTemporaryName (juce::uint64 bits);

// Whether `name` is exactly of that form.
bool isWriterTemporaryName (const juce::String& name);

// How long ago a temporary must have been written for it to be taken for a killed write's
// leftover: a write ends in moments, but a younger one may be another running instance's.
juce::RelativeTime staleWriterTemporaryAge();

// Removes from each folder (not below it) the regular files named in the writer's form that
// were last modified at least `minimumAge` ago. Symbolic links, folders and any other name are
// left alone, and a folder that cannot be read is skipped. Returns how many were removed. Any
// thread but the audio thread.
int removeStaleWriterTemporaries (const juce::Array<juce::File>& folders,
                                  juce::RelativeTime minimumAge = staleWriterTemporaryAge());

} // namespace strumvalePlatform
