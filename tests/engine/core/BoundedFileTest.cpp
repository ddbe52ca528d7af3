/*
 * Checks that bounded reading accepts regular files up to a byte limit and refuses other paths
 * with an error that names the file. Paths builds a temporary folder of ordinary, malformed and
 * special files, and removes it when a test ends. Each test walks a table of cases over that
 * folder, the first for raw bytes, the second for text and then JSON. Output variables start with
 * stale content where a refusal must be seen to clear them.
 */
#include "engine/core/BoundedFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
// A scratch folder with the kinds of path a user may hand over as a document.
struct Paths
{
    // Must stay declared before folder, whose initialiser calls getFile() on it.
    juce::TemporaryFile folderHolder;
    juce::File folder = folderHolder.getFile();

    Paths()
    {
        // TemporaryFile merely picks an unused name; this turns it into a folder.
        folder.createDirectory();
        // ASCII text takes one byte per character, so these two files sit exactly at the 100-byte
        // cap and one past it.
        write ("cap.txt", juce::String::repeatedString ("x", 100));
        write ("over.txt", juce::String::repeatedString ("x", 101));
        write ("empty.txt", {});
        write ("doc.json", "{\"a\": [1, 2]}");
        write ("trailing.json", "{\"a\": 1} }");
        // The single-quoted string holds a double quote. A depth scan that knew just double quotes
        // would take the brackets after it for string content and miss the nesting.
        write ("deep.json", "['\"', " + juce::String::repeatedString ("[", 100000));
        // 0xC3 opens a two-byte sequence, but 0x28 is not a continuation byte.
        const unsigned char badUtf8[] = { 'a', 0xC3, 0x28, 'b' };
        folder.getChildFile ("latin1.txt").replaceWithData (badUtf8, sizeof badUtf8);
        // Two bytes for 0x3C, which fits in one; UTF-8 forbids such overlong forms.
        const unsigned char overlong[] = { '[', 0xC0, 0xBC, ']' };
        folder.getChildFile ("overlong.txt").replaceWithData (overlong, sizeof overlong);
        // These three bytes work out to U+D800, a surrogate, which UTF-8 may not encode.
        const unsigned char surrogate[] = { '[', 0xED, 0xA0, 0x80, ']' };
        folder.getChildFile ("surrogate.txt").replaceWithData (surrogate, sizeof surrogate);
        // Written as raw data because a juce::String would end at the zero byte.
        const char withNul[] = { 'a', 'b', 0, 'c' };
        folder.getChildFile ("nul.txt").replaceWithData (withNul, sizeof withNul);
        folder.getChildFile ("folder").createDirectory();
        ::mkfifo (at ("fifo").toRawUTF8(), 0600);
        ::symlink (at ("cap.txt").toRawUTF8(), at ("link-to-file").toRawUTF8());
        ::symlink ("/dev/zero", at ("link-to-zero").toRawUTF8());
        ::symlink (at ("missing").toRawUTF8(), at ("dangling").toRawUTF8());
    }
    // Runs before folderHolder is destroyed, so the folder is emptied and gone by the time the
    // holder tries to delete its path.
    ~Paths() { folder.deleteRecursively(); }

    void write (const char* name, const juce::String& text) const
    {
        // Writes UTF-8 without a byte order mark and leaves line endings alone, so file sizes
        // equal the text's byte counts.
        folder.getChildFile (name).replaceWithText (text, false, false, nullptr);
    }
    juce::String at (const char* name) const { return folder.getChildFile (name).getFullPathName(); }
};
} // namespace

// Every kind of path reads its bytes or is refused with a sentence naming the file, without
// blocking (FIFO with no writer) and without reading past the cap (devices report size 0 and
// never end).
TEST (BoundedFile, ReadsRegularFilesUpToTheCapAndRefusesEverythingElse)
{
    const Paths paths;
    // Tied to the sizes of cap.txt and over.txt and to the "larger than 100 bytes" phrase below.
    constexpr std::size_t cap = 100;
    struct Case
    {
        const char* what;
        juce::String path;
        int bytes;           // bytes read, or -1 for a refusal
        const char* refusal; // a phrase of the error
    };
    const Case cases[] = {
        { "exactly the cap", paths.at ("cap.txt"), 100, nullptr },
        { "one byte over the cap", paths.at ("over.txt"), -1, "larger than 100 bytes" },
        { "empty file", paths.at ("empty.txt"), 0, nullptr },
        { "link to a regular file", paths.at ("link-to-file"), 100, nullptr },
        { "character device", "/dev/zero", -1, "not a regular file" },
        { "link to a device", paths.at ("link-to-zero"), -1, "not a regular file" },
        { "null device", "/dev/null", -1, "not a regular file" },
        { "FIFO without a writer", paths.at ("fifo"), -1, "not a regular file" },
        { "folder", paths.at ("folder"), -1, "not a regular file" },
        { "missing file", paths.at ("missing"), -1, "does not exist" },
        { "dangling link", paths.at ("dangling"), -1, "does not exist" },
    };
    for (const auto& c : cases)
    {
        const juce::File file (c.path);
        // The old content must vanish in both outcomes: replaced on success, even by zero bytes,
        // and cleared on refusal.
        juce::MemoryBlock data ("stale", 5);
        juce::String error;
        const bool ok = fpAudio::readBoundedFile (file, cap, data, error);
        // Zero counts as success, since an empty file is readable; -1 alone marks a refusal.
        EXPECT_EQ (ok, c.bytes >= 0) << c.what << ": " << error;
        if (c.bytes >= 0)
        {
            EXPECT_EQ (data.getSize(), static_cast<size_t> (c.bytes)) << c.what;
            EXPECT_TRUE (error.isEmpty()) << c.what;
        }
        else
        {
            EXPECT_EQ (data.getSize(), 0u) << c.what;
            // refusal is null in the rows that succeed, so it may be used in this branch only.
            EXPECT_TRUE (error.contains (c.refusal)) << c.what << ": " << error;
            EXPECT_TRUE (error.contains (file.getFileName())) << c.what << ": " << error;
        }
    }
    juce::MemoryBlock data;
    juce::String error;
    // A default File has an empty path, so the error has no name to carry and is merely required
    // to exist.
    EXPECT_FALSE (fpAudio::readBoundedFile (juce::File(), cap, data, error));
    EXPECT_FALSE (error.isEmpty());
}

TEST (BoundedFile, TextMustBeUtf8WithoutNulAndJsonGoesThroughTheBoundedParser)
{
    const Paths paths;
    struct Case
    {
        const char* file;
        // The two outcomes are separate: empty.txt, trailing.json and deep.json are valid text yet
        // fail as JSON.
        bool text;               // readBoundedTextFile succeeds
        const char* jsonRefusal; // a phrase of readBoundedJsonFile's error, null when it parses
    };
    const Case cases[] = {
        { "doc.json", true, nullptr },
        { "latin1.txt", false, "not UTF-8 text" },
        { "nul.txt", false, "not UTF-8 text" },
        { "overlong.txt", false, "not UTF-8 text" },
        { "surrogate.txt", false, "not UTF-8 text" },
        { "empty.txt", true, "empty" },
        { "trailing.json", true, "after the JSON value" },
        { "deep.json", true, "nests deeper than 64" },
        { "fifo", false, "not a regular file" },
    };
    for (const auto& c : cases)
    {
        const auto file = paths.folder.getChildFile (c.file);
        juce::String text = "stale", error;
        // The limit of 1 MiB leaves room for deep.json, about 100 KB, so its refusal comes from
        // the nesting and not the size.
        EXPECT_EQ (fpAudio::readBoundedTextFile (file, 1 << 20, text, error), c.text)
            << c.file << ": " << error;
        if (!c.text)
        {
            EXPECT_TRUE (text.isEmpty()) << c.file;
        }

        const auto json = fpAudio::readBoundedJsonFile (file, error);
        if (c.jsonRefusal == nullptr)
        {
            EXPECT_TRUE (error.isEmpty()) << c.file << ": " << error;
            EXPECT_EQ (static_cast<int> (json["a"][1]), 2) << c.file;
        }
        else
        {
            // A void value stands for failure, and the reason is in error.
            EXPECT_TRUE (json.isVoid()) << c.file;
            EXPECT_TRUE (error.contains (c.jsonRefusal)) << c.file << ": " << error;
            EXPECT_TRUE (error.contains (c.file)) << c.file << ": " << error;
        }
    }
    // Text read back equals what was written, multi-byte characters included.
    const auto unicode = paths.folder.getChildFile ("unicode.txt");
    // The literal is split because a hex escape takes in as many hex digits as follow: the "e"
    // would otherwise join \x9f.
    const auto written = juce::String (juce::CharPointer_UTF8 ("Gr\xc3\xbc\xc3\x9f"
                                                               "e \xe2\x99\xaa"));
    unicode.replaceWithText (written, false, false, nullptr);
    juce::String text, error;
    // The 7 characters take 11 bytes, well under the limit of 64.
    ASSERT_TRUE (fpAudio::readBoundedTextFile (unicode, 64, text, error)) << error;
    EXPECT_EQ (text, written);
}
