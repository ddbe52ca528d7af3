#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <vector>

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

// The first half of a checked write, for callers that must have several files written before
// any of them is replaced: the constructor writes the bytes to a temporary in the target's folder
// and puts them on disk (checked writes, fsync, close), and commit() gives the temporary the
// target's name. A PreparedFile destroyed before it is committed removes its temporary, so the
// target keeps what it held. Any thread but the audio thread.
class PreparedFile
{
public:
    PreparedFile (const juce::File& target, const void* data, std::size_t size);
    PreparedFile (PreparedFile&& other) noexcept;
    PreparedFile& operator= (PreparedFile&&) = delete;
    ~PreparedFile();

    // How the writing went; a failed one has left no temporary.
    const FileWriteResult& written() const noexcept { return writing; }

    // Moves the written temporary to the target's name (as writeFileChecked does) and puts the
    // folder's entry on disk. Once only, and only after a successful write; on failure the
    // temporary is removed and the target is as it was.
    FileWriteResult commit (FileReplacement replacement = FileReplacement::replace);

private:
    juce::File target;
    juce::String temporary; // the temporary's path while it exists
    FileWriteResult writing;

    JUCE_DECLARE_NON_COPYABLE (PreparedFile)
};

// One member of a set of files written together.
struct FileToWrite
{
    juce::File target;
    const void* data = nullptr;
    std::size_t size = 0;
};

// What writing a set did. On failure `failedIndex` is the member that could not be written or
// could not take its name, `failure` says why, and `replacedCount` is how many members before it
// had already taken their names (those are replaced; it and the rest are not).
struct FileSetWriteResult
{
    int failedIndex = -1;
    int replacedCount = 0;
    FileWriteResult failure;

    bool succeeded() const noexcept { return failedIndex < 0; }
};

// Writes every member to its temporary first; only when all of them are written and on disk, and
// no target is a folder or a name the system refuses, are they renamed over their targets, in
// order. A failure before the renames removes every temporary and replaces nothing. A rename that
// still fails stops there: the members before it are replaced, the rest keep their old files,
// and no temporary is left. Links at the targets are themselves replaced, as writeFileChecked
// does. Any thread but the audio thread.
FileSetWriteResult writeFilesChecked (const std::vector<FileToWrite>& files);

} // namespace strumvalePlatform
