/*
 * Checks what the system browser launcher hands to the desktop's opener command. Each test first
 * builds a RecordingOpener, which changes PATH for the whole process until it is destroyed, then
 * calls the launcher and reads back the arguments the script recorded. An accepted address must
 * arrive whole, and a refused one must leave no record.
 */
#include "cloud/BrowserLauncher.h"
#include "tests/cloud/FakeBrowser.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
// Puts a stand-in "xdg-open" first on PATH that records each argument it receives, NUL
// separated, in a file; nothing is opened and nothing leaves the machine.
struct RecordingOpener
{
    juce::TemporaryFile folderName;
    juce::File folder{ folderName.getFile() };
    juce::File record{ folder.getChildFile ("arguments") };
    // Exists only if a shell ran one of the touch commands embedded in the test address.
    juce::File injected{ folder.getChildFile ("injected") };
    juce::String oldPath{ std::getenv ("PATH") };

    RecordingOpener()
    {
        folder.createDirectory();
        const auto opener = folder.getChildFile ("xdg-open");
        // The script writes to a ".part" file and renames it, so once "arguments" exists it is
        // complete and the polling reader can't see half a record.
        opener.replaceWithText ("#!/bin/sh\nprintf '%s\\0' \"$@\" > '" + record.getFullPathName()
                                    + ".part'\nmv '" + record.getFullPathName() + ".part' '"
                                    + record.getFullPathName() + "'\n",
                                false, false, "\n");
        opener.setExecutePermission (true);
        ::setenv ("PATH", (folder.getFullPathName() + ":" + oldPath).toRawUTF8(), 1);
    }

    ~RecordingOpener()
    {
        ::setenv ("PATH", oldPath.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    juce::StringArray arguments (int timeoutMs)
    {
        // On a timeout the file is missing, the block stays empty and the result is an empty
        // array.
        cloudtest::pumpUntil ([&] { return record.existsAsFile(); }, timeoutMs);
        juce::MemoryBlock bytes;
        record.loadFileAsData (bytes);
        juce::StringArray args;
        const auto* d = static_cast<const char*> (bytes.getData());
        for (size_t start = 0, i = 0; i < bytes.getSize(); ++i)
        {
            // Every argument ends in NUL, so the bytes "ab", NUL, "c", NUL give "ab" and "c".
            if (d[i] == 0)
            {
                args.add (juce::String::fromUTF8 (d + start, (int) (i - start)));
                start = i + 1;
            }
        }
        return args;
    }
};
} // namespace

TEST (CloudBrowserLauncher, TheOpenerGetsTheUrlAsOneArgumentAndNoShellReadsIt)
{
    RecordingOpener opener;
    const auto launch = strumvaleCloud::makeSystemBrowserLauncher();

    const auto url = "https://sign-in.invalid/auth?a=1&b=$(touch '" + opener.injected.getFullPathName()
                     + "')&c=`touch " + opener.injected.getFullPathName() + "`;touch${IFS}x|true 'q' \"d\"";
    launch (url);

    const auto args = opener.arguments (5000);
    ASSERT_EQ (args.size(), 1);
    EXPECT_EQ (args[0], url);
    EXPECT_FALSE (opener.injected.exists());
}

TEST (CloudBrowserLauncher, OnlyHttpsAddressesAreOpened)
{
    RecordingOpener opener;
    const auto launch = strumvaleCloud::makeSystemBrowserLauncher();

    for (const char* url :
         { "file:///etc/passwd", "http://sign-in.invalid/", "--help", "javascript:alert(1)" })
        launch (url);

    // Nothing signals a refusal, so this waits out the full 500 ms.
    EXPECT_TRUE (opener.arguments (500).isEmpty());
}
