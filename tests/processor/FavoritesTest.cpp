#include "processor/Favorites.h"
#include "processor/Processor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace
{
using toneLibrary::Favorites;

// A fresh folder per test, removed afterwards.
struct FavoritesFolder
{
    juce::TemporaryFile folder;
    FavoritesFolder() { folder.getFile().createDirectory(); }
    ~FavoritesFolder() { folder.getFile().deleteRecursively(); }
    juce::File file() const
    {
        return folder.getFile().getChildFile ("Strumvale").getChildFile ("favorites.json");
    }
};

juce::String environment (const char* name)
{
    const char* value = std::getenv (name);
    return value == nullptr ? juce::String() : juce::String::fromUTF8 (value);
}

// Runs this test executable again as a second process that performs one step of a test (the
// FavoritesChild case below) with the given environment. Returns the child, started.
std::unique_ptr<juce::ChildProcess> startChild (const juce::StringArray& settings)
{
    juce::StringArray command{ "/usr/bin/env" };
    command.addArray (settings);
    command.add (juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName());
    command.add ("--gtest_filter=FavoritesChild.Step");
    auto child = std::make_unique<juce::ChildProcess>();
    if (!child->start (command, 0))
        return nullptr;
    return child;
}

bool runChild (const juce::StringArray& settings)
{
    auto child = startChild (settings);
    return child != nullptr && child->waitForProcessToFinish (60000) && child->getExitCode() == 0;
}
} // namespace

// The second process's part of the two-process tests; does nothing in an ordinary run.
// SV_FAVORITES_STEP "add": adds SV_FAVORITES_ID to SV_FAVORITES_FILE through its own store.
// "hold": takes the file's lock, creates SV_FAVORITES_READY, and keeps the lock 3 s.
TEST (FavoritesChild, Step)
{
    const auto step = environment ("SV_FAVORITES_STEP");
    if (step.isEmpty())
        GTEST_SKIP() << "run by the two-process favourites tests only";

    const juce::File file (environment ("SV_FAVORITES_FILE"));
    if (step == "add")
    {
        Favorites store (file);
        ASSERT_TRUE (store.set (environment ("SV_FAVORITES_ID"), true)) << store.lastError;
    }
    else if (step == "hold")
    {
        juce::InterProcessLock lock (Favorites::lockName (file));
        ASSERT_TRUE (lock.enter (5000));
        ASSERT_TRUE (juce::File (environment ("SV_FAVORITES_READY")).create().wasOk());
        std::this_thread::sleep_for (std::chrono::seconds (3));
        lock.exit();
    }
    else
        FAIL() << "unknown step " << step;
}

TEST (Favorites, FirstSetCreatesFolderAndOneSortedLine)
{
    FavoritesFolder folder;
    Favorites store (folder.file());
    EXPECT_TRUE (store.ids.isEmpty());
    EXPECT_TRUE (store.lastError.isEmpty());
    EXPECT_FALSE (folder.file().getParentDirectory().exists());

    ASSERT_TRUE (store.set ("b::Song::Lead", true)) << store.lastError;
    ASSERT_TRUE (store.set ("B::Song::Lead", true));
    // Non-ASCII text must reach the store as UTF-8, not as bytes in the platform's narrow encoding.
    const juce::String unicode (juce::CharPointer_UTF8 ("a \"quoted\" ::Song \xe2\x80\x94 \xc3\x84::Rhythm"));
    ASSERT_EQ (unicode.length(), 29); // one character each for the dash and the umlaut
    ASSERT_TRUE (store.set (unicode, true));
    ASSERT_TRUE (store.set ("b::Song::Lead", true)); // twice: kept once

    const juce::StringArray expected{ "B::Song::Lead", unicode, "b::Song::Lead" };
    EXPECT_EQ (store.ids, expected);

    // One line, CRLF-terminated, that another store reads back to the same sorted list.
    juce::MemoryBlock bytes;
    ASSERT_TRUE (folder.file().loadFileAsData (bytes));
    const auto text =
        juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), (int) bytes.getSize());
    EXPECT_TRUE (text.endsWith ("\r\n"));
    EXPECT_EQ (text.trimEnd().indexOfAnyOf ("\r\n"), -1) << text;
    const auto parsed = juce::JSON::parse (text);
    EXPECT_TRUE (parsed["version"].isInt());
    EXPECT_EQ (static_cast<int> (parsed["version"]), 1);
    ASSERT_NE (parsed["tones"].getArray(), nullptr);
    EXPECT_EQ (parsed["tones"].size(), 3);

    Favorites reader (folder.file());
    EXPECT_EQ (reader.ids, expected);

    // No temporary file is left beside the target.
    EXPECT_EQ (folder.file().getParentDirectory().getNumberOfChildFiles (juce::File::findFiles), 1);
}

TEST (Favorites, RemovingRewritesAndAbsentIdKeepsContent)
{
    FavoritesFolder folder;
    Favorites store (folder.file());
    ASSERT_TRUE (store.set ("x", true));
    ASSERT_TRUE (store.set ("y", true));
    ASSERT_TRUE (store.set ("x", false));
    EXPECT_EQ (store.ids, juce::StringArray{ "y" });

    const auto before = folder.file().loadFileAsString();
    folder.file().setLastModificationTime (juce::Time (2001, 0, 1, 0, 0));
    ASSERT_TRUE (store.set ("absent", false));
    EXPECT_EQ (folder.file().loadFileAsString(), before);
    EXPECT_GT (folder.file().getLastModificationTime().getYear(), 2001); // rewritten all the same

    EXPECT_FALSE (store.set ({}, true)); // an empty id fails silently
    EXPECT_TRUE (store.lastError.isEmpty());
}

// Files the store must refuse: the message, `ids` kept, and a later set leaves the file alone.
TEST (Favorites, BadFilesAreReportedAndNeverOverwritten)
{
    const juce::String unreadable = "Could not read favorites; the existing file has not been changed.";
    const juce::String invalid = "Invalid favorite entry; the existing file has not been changed.";
    struct Case
    {
        const char* text;
        juce::String message;
    };
    const Case cases[] = {
        { R"({"version": 2, "tones": ["a"]})", unreadable },
        { R"({"version": "1", "tones": ["a"]})", unreadable },
        { R"({"version": 4294967297, "tones": ["a"]})", unreadable },
        { R"({"version": 1.5, "tones": ["a"]})", unreadable },
        { R"({"tones": ["a"]})", unreadable },
        { R"({"version": 1, "tones": "a"})", unreadable },
        { R"(["a"])", unreadable },
        { "{\"version\": 1, \"tones\": [\"a\"", unreadable },
        { "", unreadable },
        { R"({"version": 1, "tones": ["a", 5]})", invalid },
        { R"({"version": 1, "tones": ["a", ""]})", invalid },
        { R"({"version": 1, "tones": [null]})", invalid },
        // Refused by the bounded reader before JUCE's parser sees them.
        { "{\"version\": 1, \"tones\": ['\"', "
          "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]",
          unreadable },
        { R"({"version": 1, "tones": ["a"]} trailing)", unreadable },
        { R"({"version": 1e99999999999, "tones": ["a"]})", unreadable },
        // Versions that a cast to int would turn into 1 (or undefined behaviour).
        { R"({"version": 1.5, "tones": ["a"]})", unreadable },
        { R"({"version": 1e300, "tones": ["a"]})", unreadable },
        { R"({"version": 4294967297, "tones": ["a"]})", unreadable },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        FavoritesFolder folder;
        Favorites store (folder.file());
        ASSERT_TRUE (store.set ("kept", true));

        ASSERT_TRUE (folder.file().replaceWithText (c.text));
        EXPECT_FALSE (store.refresh());
        EXPECT_EQ (store.lastError, c.message);
        EXPECT_EQ (store.ids, juce::StringArray{ "kept" });

        EXPECT_FALSE (store.set ("new", true));
        EXPECT_EQ (store.lastError, c.message);
        EXPECT_EQ (store.ids, juce::StringArray{ "kept" });
        EXPECT_EQ (folder.file().loadFileAsString(), juce::String (c.text));
    }
}

// Something other than a regular file in the file's place (a FIFO would block a plain read, a
// device never ends) is unreadable, and a later set neither reads nor replaces it.
TEST (Favorites, NonRegularFilesAreRefusedAndLeftInPlace)
{
    const juce::String unreadable = "Could not read favorites; the existing file has not been changed.";
    for (const char* kind : { "fifo", "folder", "link to /dev/zero", "oversized" })
    {
        SCOPED_TRACE (kind);
        FavoritesFolder folder;
        const auto file = folder.file();
        file.getParentDirectory().createDirectory();
        const juce::String k (kind);
        if (k == "fifo")
            ASSERT_EQ (::mkfifo (file.getFullPathName().toRawUTF8(), 0600), 0);
        else if (k == "folder")
            ASSERT_TRUE (file.createDirectory());
        else if (k == "oversized")
            ASSERT_TRUE (file.replaceWithText ("{\"version\": 1, \"tones\": [\""
                                               + juce::String::repeatedString ("x", 2 << 20) + "\"]}"));
        else
            ASSERT_EQ (::symlink ("/dev/zero", file.getFullPathName().toRawUTF8()), 0);

        Favorites store (file);
        EXPECT_EQ (store.lastError, unreadable);
        EXPECT_TRUE (store.ids.isEmpty());
        EXPECT_FALSE (store.set ("new", true));
        EXPECT_EQ (store.lastError, unreadable);
        EXPECT_TRUE (k == "folder" ? file.isDirectory() : file.exists());
    }
}

TEST (Favorites, ReadKeepsFirstAppearanceAndAcceptsEmptyList)
{
    FavoritesFolder folder;
    folder.file().getParentDirectory().createDirectory();
    ASSERT_TRUE (folder.file().replaceWithText (R"({"version": 1, "tones": ["z", "a", "z", "A"]})"));
    Favorites store (folder.file());
    juce::StringArray list;
    ASSERT_TRUE (store.read (list));
    EXPECT_EQ (list, (juce::StringArray{ "z", "a", "A" }));

    ASSERT_TRUE (folder.file().replaceWithText (R"({"version": 1, "tones": []})"));
    EXPECT_TRUE (store.refresh());
    EXPECT_TRUE (store.ids.isEmpty());
}

TEST (Favorites, UnwritableFolderReportsItsSentence)
{
    FavoritesFolder folder;
    // The store's folder path is taken by a plain file: the folder cannot be made.
    ASSERT_TRUE (folder.file().getParentDirectory().replaceWithText ("not a folder"));
    Favorites store (folder.file());
    EXPECT_FALSE (store.set ("a", true));
    EXPECT_EQ (store.lastError, "Could not create the favorites folder.");

    // A folder nobody may create files in (not even root): the save fails with the system's
    // reason, and the path beside it for the error stream.
    const juce::File unwritable ("/proc/strumvale-favorites.json");
    Favorites blocked (unwritable);
    ASSERT_TRUE (blocked.lastError.isEmpty());
    EXPECT_FALSE (blocked.set ("a", true));
    EXPECT_EQ (
        blocked.lastError,
        "Could not save favorites (no such file or directory); the existing file has not been changed.");
    EXPECT_EQ (blocked.lastErrorAndFile(),
               blocked.lastError + " The favorites file is \"/proc/strumvale-favorites.json\".");
    EXPECT_TRUE (blocked.ids.isEmpty());
}

TEST (Favorites, DefaultFileAndLockName)
{
    EXPECT_TRUE (Favorites::defaultFile().getFullPathName().endsWith ("/Strumvale/favorites.json"));
    EXPECT_EQ (Favorites::defaultFile().getParentDirectory().getParentDirectory(),
               juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory));

    const juce::File f ("/tmp/some folder/favorites.json");
    const auto hash = static_cast<juce::uint64> (f.getFullPathName().hashCode64());
    juce::String hex;
    for (auto h = hash; h != 0; h >>= 4)
        hex = juce::String::charToString ("0123456789abcdef"[h & 15]) + hex;
    EXPECT_EQ (Favorites::lockName (f), "StrumvaleFavorites-" + hex);
}

// Two processes on one file: each adds its own favourite after the other; nothing is lost.
TEST (Favorites, TwoProcessesKeepEachOthersChanges)
{
    FavoritesFolder folder;
    const auto path = folder.file().getFullPathName();
    Favorites store (folder.file());
    ASSERT_TRUE (store.set ("first::Song::Lead", true));
    ASSERT_TRUE (runChild (
        { "SV_FAVORITES_STEP=add", "SV_FAVORITES_FILE=" + path, "SV_FAVORITES_ID=second::Song::Rhythm" }));
    ASSERT_TRUE (store.set ("third::Song::Solo", true));
    const juce::StringArray all{ "first::Song::Lead", "second::Song::Rhythm", "third::Song::Solo" };
    EXPECT_EQ (store.ids, all);
    EXPECT_EQ (Favorites (folder.file()).ids, all);
}

// While another process holds the lock, a change gives up after about a second with its
// sentence and leaves the file alone; once the lock is free the change goes through.
TEST (Favorites, LockHeldByAnotherProcessRefusesChange)
{
    FavoritesFolder folder;
    Favorites store (folder.file());
    ASSERT_TRUE (store.set ("a", true));
    const auto before = folder.file().loadFileAsString();

    const auto ready = folder.folder.getFile().getChildFile ("ready");
    auto child =
        startChild ({ "SV_FAVORITES_STEP=hold", "SV_FAVORITES_FILE=" + folder.file().getFullPathName(),
                      "SV_FAVORITES_READY=" + ready.getFullPathName() });
    ASSERT_NE (child, nullptr);
    for (int i = 0; i < 400 && !ready.exists(); ++i)
        juce::Thread::sleep (25);
    ASSERT_TRUE (ready.exists());

    const auto start = juce::Time::getMillisecondCounterHiRes();
    EXPECT_FALSE (store.set ("b", true));
    const auto waited = juce::Time::getMillisecondCounterHiRes() - start;
    EXPECT_EQ (store.lastError, "Favorites are being saved by another Strumvale window. Try again.");
    EXPECT_GE (waited, 900.0);
    EXPECT_EQ (folder.file().loadFileAsString(), before);
    EXPECT_EQ (store.ids, juce::StringArray{ "a" });

    ASSERT_TRUE (child->waitForProcessToFinish (60000));
    EXPECT_EQ (child->getExitCode(), 0u);
    EXPECT_TRUE (store.set ("b", true)) << store.lastError;
    EXPECT_EQ (store.ids, (juce::StringArray{ "a", "b" }));
}

TEST (Favorites, ProcessorStoreReadsItsFile)
{
    FavoritesFolder folder;
    folder.file().getParentDirectory().createDirectory();
    ASSERT_TRUE (folder.file().replaceWithText (R"({"version": 1, "tones": ["one", "two"]})"));
    FretprintProcessor processor (folder.file());
    EXPECT_EQ (processor.favorites.file, folder.file());
    EXPECT_EQ (processor.favorites.ids, (juce::StringArray{ "one", "two" }));
}
