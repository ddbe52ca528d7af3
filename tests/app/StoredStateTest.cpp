#include "platform/StoredState.h"
#include "app/StoredStateCheck.h"
#include "processor/StateDocument.h"

#include "tests/support/AtOnce.h"

#include <gtest/gtest.h>

// The stored form is taken only exactly as the framework's encoder writes it; the sizes that
// made its decoder allocate without bound (and throw) are refused before anything decodes them.
TEST (StoredState, DecodesOnlyTheEncodersOwnForm)
{
    const struct
    {
        juce::String text;
        bool accepted;
        const char* reason; // a word of the refusal
    } cases[] = {
        { "-1.A", false, "size" },
        { "4294967295.A", false, "4294967295" },
        { "2147483648.A", false, "2147483648" },
        { "-2147483648.A", false, "size" },
        { "99999999999999999999.A", false, "more" },
        { "4194305.A", false, "4194305" },
        { "", false, "size" },
        { "12", false, "size" },
        { ".AAAA", false, "size" },
        { " 3.AAAA", false, "size" },
        { "+3.AAAA", false, "size" },
        { "3.AAA", false, "cut short" },
        { "3.AAAAA", false, "cut short" },
        { "3.AA A", false, "characters" },
        { "3.AA=A", false, "characters" },
        { juce::String::fromUTF8 ("3.AA\xc3\xa9"), false, "characters" },
        { juce::String::fromUTF8 ("2.A\xc3\xa9"), false, "characters" },
        { "0.", true, "" },
        { "3.AAAA", true, "" },
        { "0003.AAAA", true, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        juce::MemoryBlock bytes ("left over", 9);
        juce::String error;
        EXPECT_EQ (strumvalePlatform::decodeStoredState (c.text, toneLibrary::maxStateBytes, bytes, error),
                   c.accepted);
        EXPECT_EQ (error.isEmpty(), c.accepted) << error;
        EXPECT_TRUE (error.contains (c.reason)) << error;
        if (!c.accepted)
        {
            EXPECT_TRUE (bytes.isEmpty());
        }
    }
}

// Whatever the framework writes, of any size up to the cap, decodes to the same bytes.
TEST (StoredState, RoundTripsTheFrameworksEncoding)
{
    juce::Random random (20);
    for (const std::size_t size : { std::size_t (1), std::size_t (2), std::size_t (3), std::size_t (4),
                                    std::size_t (5), std::size_t (6), std::size_t (7), std::size_t (255),
                                    std::size_t (40000), toneLibrary::maxStateBytes })
    {
        SCOPED_TRACE (size);
        juce::MemoryBlock original (size);
        random.fillBitsRandomly (original.getData(), size);
        juce::MemoryBlock decoded;
        juce::String error;
        ASSERT_TRUE (strumvalePlatform::decodeStoredState (original.toBase64Encoding(),
                                                           toneLibrary::maxStateBytes, decoded, error))
            << error;
        EXPECT_TRUE (decoded == original);
    }
    juce::MemoryBlock over (toneLibrary::maxStateBytes + 1);
    juce::MemoryBlock decoded;
    juce::String error;
    EXPECT_FALSE (strumvalePlatform::decodeStoredState (over.toBase64Encoding(), toneLibrary::maxStateBytes,
                                                        decoded, error));
}

// The stored value's whole check: its form, then whether the processor can read the bytes.
TEST (StoredState, ProblemsNamedForEachDamage)
{
    const auto encode = [] (const juce::String& text)
    { return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()).toBase64Encoding(); };
    const unsigned char latin1[] = { '{', '"', 0xe9, '"', ':', '1', '}' };
    const struct
    {
        const char* what;
        juce::String value;
        const char* reason; // empty: restorable
    } cases[] = {
        { "no state", "", "" },
        { "empty block", "0.", "" },
        { "a document", encode ("{\"tone\": 3}"), "" },
        { "negative size", "-1.A", "size" },
        { "not JSON", encode ("Strumvale state"), "JSON" },
        { "cut-short document", encode ("{\"tone\": 3, \"parameters\": {"), "JSON" },
        { "an array", encode ("[1, 2]"), "object" },
        { "deep nesting", encode (juce::String::repeatedString ("[", 5000)), "JSON" },
        { "not UTF-8", juce::MemoryBlock (latin1, sizeof latin1).toBase64Encoding(), "UTF-8" },
        { "a NUL", juce::MemoryBlock ("{}\0", 3).toBase64Encoding(), "UTF-8" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto problem = strumvaleShell::problemWithStoredState (c.value);
        EXPECT_EQ (problem.isEmpty(), juce::String (c.reason).isEmpty()) << problem;
        EXPECT_TRUE (problem.contains (c.reason)) << problem;
    }
}

// Two instances started at once over one damaged stored state: both have read the settings file
// before either sets the state aside, then each sets it aside at the same moment, and each keeps
// a copy of its own that holds the settings file byte for byte; neither says the state could not
// be kept aside. Repeated, since the race is for a moment.
TEST (StoredState, TwoProcessesSetTheSameStateAsideAtOnce)
{
    const juce::TemporaryFile folder;
    ASSERT_TRUE (folder.getFile().createDirectory());
    const auto settingsFile = folder.getFile().getChildFile ("Strumvale Release.settings");
    const juce::String damaged =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n  <VALUE name=\"filterState\" "
        "val=\"12.%%%%\"/>\n</PROPERTIES>\n";

    // What a child found, as its exit status.
    enum Outcome
    {
        keptItsCopy = 0,
        notKeptAside = 1,
        copyDiffers = 2,
        nothingRefused = 3,
    };
    juce::PropertiesFile::Options options;
    options.millisecondsBeforeSaving = -1;
    options.storageFormat = juce::PropertiesFile::storeAsXML;

    for (int round = 0; round < 20; ++round)
    {
        SCOPED_TRACE (round);
        for (const auto& entry : folder.getFile().findChildFiles (juce::File::findFiles, false, "*"))
            ASSERT_TRUE (entry.deleteFile());
        ASSERT_TRUE (settingsFile.replaceWithText (damaged, false, false, "\n"));

        // Read here, so each forked child holds what it read at its start. Were each child to read
        // the file itself, a child that finished first would save the emptied state before the
        // other had read it, and the other would rightly find nothing to set aside. The children
        // end without saving, so the settings file itself stays as it was.
        juce::PropertiesFile settings (settingsFile, options);
        const auto setAside = [&settings, &damaged]
        {
            const auto check = strumvaleShell::setAsideUnrestorableState (settings);
            if (check.notice.isEmpty())
                return nothingRefused;
            if (!check.usable || check.notice.detail.contains ("nor kept aside"))
                return notKeptAside;
            return check.keptAs.loadFileAsString() == damaged ? keptItsCopy : copyDiffers;
        };
        EXPECT_EQ (testAtOnce::runAtOnce (2, setAside), (std::vector<int>{ keptItsCopy, keptItsCopy }));
        const auto copies = folder.getFile().findChildFiles (juce::File::findFiles, false, "*.bad");
        EXPECT_EQ (copies.size(), 2);
        for (const auto& copy : copies)
            EXPECT_EQ (copy.loadFileAsString(), damaged) << copy.getFullPathName();
    }
}
