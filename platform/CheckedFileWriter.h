#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

// The one way the program writes a file: the new bytes go to a short-named temporary file in
// the target's folder, every write, the fsync and the close are checked, and only then does the
// temporary take the target's name. Any failure removes the temporary and leaves the target
// exactly as it was. A short write (a full disk, a file-size limit) is a failure, never a
// truncated file. A kill between the write and the rename leaves the temporary (its name form is
// in WriterTemporaries.h, which also removes such leftovers).
namespace strumvalePlatform
{

// How the finished file takes the target's name.
enum class FileReplacement
{
    replace,     // renamed over the target, whatever was there
    keepExisting // linked to the name only when nothing has it; a file already there is kept
};

// What a write did. On failure `errorNumber` is the errno behind it and `reason` says it in
// words, as the system does ("No space left on device", "Permission denied", "File name too
// long"); both are empty on success, which means the target now holds the new bytes.
struct FileWriteResult
{
    int errorNumber = 0;
    juce::String reason;

    bool succeeded() const noexcept { return errorNumber == 0; }
};

// Writes `size` bytes at `data` as the whole of `target`. The target's folder must exist. With
// FileReplacement::keepExisting a name that is taken fails with EEXIST ("File exists"). A
// symbolic link at the target is itself replaced. Safe from any thread but the audio thread.
FileWriteResult writeFileChecked (const juce::File& target, const void* data, std::size_t size,
                                  FileReplacement replacement = FileReplacement::replace);

// The same for text, written as its UTF-8 bytes without any line-end conversion.
FileWriteResult writeFileChecked (const juce::File& target, const juce::String& text,
                                  FileReplacement replacement = FileReplacement::replace);

// The reason for an errno value in words ("No space left on device").
juce::String describeError (int errorNumber);

} // namespace strumvalePlatform
