/*
 * Saves, lists and loads custom amp presets through a real processor in temporary folders, and
 * checks the outcome by the returned sentence, the status line, the control values and the files
 * on disk. A save or load gets past its first check only with amp mode on and learning idle, so
 * the tests call setAmpMode (true) before the other checks can be reached. The loading test saves
 * one good preset and derives its damaged documents from it. The two tests about several processes
 * start this same test program again, filtered to CustomPresetsChild.Save; that child takes its
 * orders from SV_PRESET_ environment variables and answers through files, which also serve as the
 * start and ready signals.
 */
#include "processor/ParameterLayout.h"
#include "processor/ParameterWrites.h"
#include "processor/Processor.h"
#include "tests/processor/TestFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <sys/stat.h>
#include <thread>

namespace
{
using P = FretprintProcessor;

// These sentences are compared whole with getErrorMessage(), so rewording one in the processor
// means changing it here too.
const juce::String modeSave = "Open Amp Studio and finish any learning before saving.";
const juce::String modeLoad = "Open Amp Studio and finish any learning before loading.";
// The literal is split after the dash because a hex escape takes in every hex digit that follows:
// unsplit, the 6 and 4 of "64" would become part of \x93.
const juce::String badName = juce::String::fromUTF8 ("Use a name of 1\xe2\x80\x93"
                                                     "64 characters without file-path symbols.");
const juce::String exists = "That preset name already exists. Choose a new name to keep both versions.";
// One sentence covers an absent file, a folder, a FIFO and a file above the size limit.
const juce::String missing = "Preset is missing or too large.";
const juce::String unsupported = "This is not a supported Strumvale amp preset.";
const juce::String otherVersion = "This preset requires a different Strumvale version.";
const juce::String invalid = "Preset contains an invalid control value.";
const juce::String outOfRange = "Preset contains an out-of-range control value.";
const juce::String incomplete = "Preset is incomplete; no controls were changed.";

using processorTest::Folder;

// An unset variable and an empty one both come back as an empty string, which the child test reads
// as "not requested".
juce::String environment (const char* name)
{
    const char* value = std::getenv (name);
    return value == nullptr ? juce::String() : juce::String::fromUTF8 (value);
}

// Values come in the order of parameterSpecs(), so two snapshots can be compared element by
// element to show that no control moved.
std::vector<float> allValues (const P& p)
{
    std::vector<float> values;
    for (const auto& spec : fpAudio::parameterSpecs())
        values.push_back (p.value (spec.id.toRawUTF8()));
    return values;
}

// Keeps the order of the files given, so comparing two of these lists checks the sorting as well
// as the contents.
juce::StringArray names (const juce::Array<juce::File>& files)
{
    juce::StringArray list;
    for (const auto& f : files)
        list.add (f.getFileName());
    return list;
}
} // namespace

TEST (CustomPresets, SavingChecksModeThenName)
{
    Folder folder;
    P p (folder.root().getChildFile ("favorites.json"));

    // The empty name would be refused too; getting the mode sentence shows that the mode is
    // checked first.
    EXPECT_EQ (p.saveCustomPreset ("", folder.presets()).getErrorMessage(), modeSave);
    ASSERT_TRUE (p.setAmpMode (true));
    // Set directly, without any real learning: amp mode is on by now, so only the pending learn
    // request can cause this refusal.
    p.learnState = P::learnStartRequested;
    EXPECT_EQ (p.saveCustomPreset ("Crunch", folder.presets()).getErrorMessage(), modeSave);
    p.learnState = P::learnIdle;
    // The refused saves must not even have created the presets folder.
    EXPECT_FALSE (folder.presets().exists());

    struct Case
    {
        juce::String name;
        juce::String message; // empty: saved
        juce::String file;
    };
    // The cases share one folder and their order matters: the first writes Crunch.svamp, which
    // "crunch" and "CRUNCH " later collide with, once trimmed and compared without regard to case.
    // The name length is tried on both sides of the limit, 64 characters saved and 65 refused,
    // with a different letter so that the second cannot be mistaken for an existing name.
    const Case cases[] = {
        { "  Crunch \t", {}, "Crunch.svamp" },
        { juce::String::repeatedString ("a", 64), {}, juce::String::repeatedString ("a", 64) + ".svamp" },
        { juce::String::repeatedString ("b", 65), badName, {} },
        { "", badName, {} },
        { "   ", badName, {} },
        { "Lead/Solo", badName, {} },
        { "Lead:Solo", badName, {} },
        { ".hidden", badName, {} },
        { "crunch", exists, {} },
        { "CRUNCH ", exists, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Taken before the save, so that a refused name can be shown to leave the listing as it
        // was.
        const auto listed = p.customPresetFiles (folder.presets());
        const auto result = p.saveCustomPreset (c.name, folder.presets());
        EXPECT_EQ (result.getErrorMessage(), c.message);
        if (c.message.isEmpty())
        {
            const auto file = folder.presets().getChildFile (c.file);
            ASSERT_TRUE (file.existsAsFile());
            const auto document = juce::JSON::parse (file);
            EXPECT_EQ (document["format"].toString(), "StrumvaleAmpPreset");
            EXPECT_EQ ((int) document["version"], 1);
            EXPECT_EQ (document["name"].toString(), c.name.trim());
            // The race test below expects the same count, so a change in the number of saved
            // parameters has to be made in both places.
            EXPECT_EQ (document["parameters"].getDynamicObject()->getProperties().size(), 204);
            EXPECT_TRUE (file.loadFileAsString().contains ("\r\n"));
            EXPECT_EQ (p.status(), "Saved custom preset: " + c.name.trim());
        }
        else
            EXPECT_EQ (names (p.customPresetFiles (folder.presets())), names (listed));
    }
    // Nothing but the presets themselves is left in the folder.
    EXPECT_EQ (folder.presets().getNumberOfChildFiles (juce::File::findFiles), 2);

    // A folder that cannot be made fails with the framework's sentence.
    const auto blocked = folder.root().getChildFile ("blocked");
    // A regular file stands where a parent directory is needed, so creating the folder fails
    // whatever the user's permissions are.
    ASSERT_TRUE (blocked.replaceWithText ("a file"));
    const auto result = p.saveCustomPreset ("Clean", blocked.getChildFile ("Presets"));
    EXPECT_TRUE (result.failed());
    EXPECT_FALSE (result.getErrorMessage().isEmpty());
}

// Every file holds just "{}", which is no valid preset, so the listing goes by name and kind and
// leaves the contents to the load. "lead 2" before "Lead 10" needs the digits compared as numbers:
// character by character, 1 sorts before 2.
TEST (CustomPresets, ListingIsNaturalCaseInsensitiveAndSkipsHiddenFiles)
{
    Folder folder;
    ASSERT_TRUE (folder.presets().createDirectory());
    for (const char* name :
         { "Lead 10.svamp", "lead 2.svamp", "Clean.svamp", ".Clean-1234.part", ".x.svamp", "notes.txt" })
        ASSERT_TRUE (folder.presets().getChildFile (name).replaceWithText ("{}"));
    // A directory with the right extension must not be listed.
    ASSERT_TRUE (folder.presets().getChildFile ("Folder.svamp").createDirectory());
    P p (folder.root().getChildFile ("favorites.json"));
    EXPECT_EQ (names (p.customPresetFiles (folder.presets())),
               juce::StringArray ({ "Clean.svamp", "lead 2.svamp", "Lead 10.svamp" }));
}

// Every refusal of a preset file, in the order of the checks, and the load that follows them.
TEST (CustomPresets, LoadingValidatesBeforeChangingAnything)
{
    Folder folder;
    P p (folder.root().getChildFile ("favorites.json"));
    const auto file = folder.presets().getChildFile ("Crunch.svamp");
    // Nothing has been saved yet, so the file is absent; the mode sentence shows that the mode is
    // checked before the file.
    EXPECT_EQ (p.loadCustomPreset (file).getErrorMessage(), modeLoad);

    ASSERT_TRUE (p.setAmpMode (true));
    p.selectAmpVoice (3);
    toneLibrary::setPlainValue (p.parameters, "bass", 0.91f);
    toneLibrary::setPlainValue (p.parameters, "gEq1000", 4.0f);
    ASSERT_TRUE (p.saveCustomPreset ("Crunch", folder.presets()).wasOk());
    const auto saved = juce::JSON::parse (file);
    // The raw text is kept beside the parsed tree because the size case needs the exact byte count
    // of the file.
    const auto savedText = file.loadFileAsString();

    // Back to another sound, so that a load shows.
    p.selectAmpVoice (0);
    toneLibrary::setPlainValue (p.parameters, "gEq1000", -2.0f);

    // Builds the text of one damaged preset: the callback gets the document and its parameters
    // object. The deep clone matters because a var holding an object shares it on copying, so
    // without it each change would carry over into the later cases.
    auto variant = [&] (const std::function<void (juce::DynamicObject&, juce::DynamicObject&)>& change)
    {
        auto copy = saved.clone();
        change (*copy.getDynamicObject(), *copy["parameters"].getDynamicObject());
        return juce::JSON::toString (copy);
    };
    struct Case
    {
        const char* what;
        juce::String text; // written as the preset file; "<dir>" and "<fifo>" make those instead
        juce::String message;
    };
    // Each case changes one thing, so only the check it aims at can refuse it. The huge integers
    // catch narrowing to 32 bits: 4294967297 is 2^32 + 1 and would become version 1, and
    // 4294967296 would become voice 0. The kind of number counts as well: a voice of 5 is a whole
    // number out of range and gives otherVersion, while 1e300 is a double and gives unsupported.
    // The last case is a valid document followed by spaces up to 1048577 bytes, so only its size
    // is at fault.
    const Case cases[] = {
        { "not JSON", "{ \"format\": ", unsupported },
        { "other format", variant ([] (auto& d, auto&) { d.setProperty ("format", "Other"); }), unsupported },
        { "version 2", variant ([] (auto& d, auto&) { d.setProperty ("version", 2); }), unsupported },
        { "huge version",
          variant ([] (auto& d, auto&) { d.setProperty ("version", (juce::int64) 4294967297LL); }),
          unsupported },
        { "text voice", variant ([] (auto& d, auto&) { d.setProperty ("ampVoice", "2"); }), unsupported },
        { "no parameters", variant ([] (auto& d, auto&) { d.removeProperty ("parameters"); }), unsupported },
        { "voice 5", variant ([] (auto& d, auto&) { d.setProperty ("ampVoice", 5); }), otherVersion },
        { "huge voice",
          variant ([] (auto& d, auto&) { d.setProperty ("ampVoice", (juce::int64) 4294967296LL); }),
          otherVersion },
        { "input", variant ([] (auto&, auto& v) { v.setProperty ("input", 0); }), invalid },
        { "text bass", variant ([] (auto&, auto& v) { v.setProperty ("bass", "0.5"); }), invalid },
        { "unknown id", variant ([] (auto&, auto& v) { v.setProperty ("noSuchControl", 0.5); }), invalid },
        { "amp 9", variant ([] (auto&, auto& v) { v.setProperty ("amp", 9); }), outOfRange },
        { "time 5000", variant ([] (auto&, auto& v) { v.setProperty ("time", 5000); }), outOfRange },
        // Numbers beyond any type's range are compared as doubles, never cast first.
        { "amp 1e300", variant ([] (auto&, auto& v) { v.setProperty ("amp", 1e300); }), outOfRange },
        { "bass -1e39", variant ([] (auto&, auto& v) { v.setProperty ("bass", -1e39); }), outOfRange },
        { "voice 1e300", variant ([] (auto& d, auto&) { d.setProperty ("ampVoice", 1e300); }), unsupported },
        { "version 1e300", variant ([] (auto& d, auto&) { d.setProperty ("version", 1e300); }), unsupported },
        { "no bass", variant ([] (auto&, auto& v) { v.removeProperty ("bass"); }), incomplete },
        { "a folder", "<dir>", missing },
        { "a FIFO", "<fifo>", missing },
        { "one byte too many",
          savedText + juce::String::repeatedString (" ", 1048577 - savedText.getNumBytesAsUTF8()), missing },
    };

    // Taken once, before all the cases, so a change made by any refused load shows up in that case
    // and in those after it.
    const auto before = allValues (p);
    const auto status = p.status();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case has a path of its own, so the directory and the FIFO need no removal before
        // the next one.
        const auto target = folder.root().getChildFile (juce::String ("case ") + c.what + ".svamp");
        if (c.text == "<dir>")
            ASSERT_TRUE (target.createDirectory());
        else if (c.text == "<fifo>")
            ASSERT_EQ (::mkfifo (target.getFullPathName().toRawUTF8(), 0600), 0);
        else
            ASSERT_TRUE (target.replaceWithText (c.text));
        // The FIFO has no writer, so an ordinary blocking open for reading would hang the test
        // here instead of returning the sentence.
        EXPECT_EQ (p.loadCustomPreset (target).getErrorMessage(), c.message);
        EXPECT_EQ (allValues (p), before);
        EXPECT_EQ (p.status(), status);
    }
    EXPECT_EQ (p.loadCustomPreset (folder.root().getChildFile ("absent.svamp")).getErrorMessage(), missing);

    // Exactly 1 MiB loads, as does a preset without the optional microphone, cabinet-studio,
    // graphic-EQ and voicing keys (those take their defaults).
    const auto trimmed = variant (
        [] (auto&, auto& v)
        {
            // Keys are chosen by prefix from the live parameter list, so a new parameter with one
            // of these prefixes is treated as optional here without an edit.
            for (const auto& spec : fpAudio::parameterSpecs())
                if (spec.id.startsWith ("mic") || spec.id.startsWith ("cabMic") || spec.id.startsWith ("gEq")
                    || spec.id.startsWith ("progressive"))
                    v.removeProperty (spec.id);
        });
    const auto full = folder.root().getChildFile ("full.svamp");
    ASSERT_TRUE (full.replaceWithText (
        trimmed + juce::String::repeatedString (" ", 1048576 - trimmed.getNumBytesAsUTF8())));
    // Confirms that writing the text did not alter its length, for example by converting line
    // ends; otherwise the limit itself would not be what is tested.
    ASSERT_EQ (full.getSize(), 1048576);
    // A load sets many controls but must raise the generation by exactly one.
    const int generation = p.generation.load();
    ASSERT_TRUE (p.loadCustomPreset (full).wasOk());
    // The name comes from inside the document, not from the file, which is called full.svamp.
    EXPECT_EQ (p.status(), "Loaded custom preset: Crunch");
    EXPECT_EQ (p.ampVoice.load(), 3);
    EXPECT_EQ (p.generation.load(), generation + 1);
    EXPECT_NEAR (p.value ("bass"), 0.91f, 1e-5);
    EXPECT_NEAR (p.value ("drive"), 0.78f, 1e-5);
    // The control was saved at 4 and then moved to -2, and its key was removed from this file, so
    // 0 can only be the default: neither the saved value nor the one in place before the load.
    EXPECT_NEAR (p.value ("gEq1000"), 0.0f, 1e-4);
    // The processor's stored amp sound has to agree with the live parameter after a load.
    EXPECT_NEAR ((double) p.ampSound["bass"], 0.91, 1e-5);
}

// The second process's part of the preset race; does nothing in an ordinary run. Saves the
// preset SV_PRESET_NAME into SV_PRESET_FOLDER with bass SV_PRESET_BASS as soon as the file
// SV_PRESET_GO exists, and writes the result's sentence ("ok" on success) to SV_PRESET_RESULT.
TEST (CustomPresetsChild, Save)
{
    // The test is registered like any other, so an ordinary run reaches it too and has to skip it.
    const auto folder = environment ("SV_PRESET_FOLDER");
    if (folder.isEmpty())
        GTEST_SKIP() << "run by the two-process preset test only";

    // SV_PRESET_HOLD set: takes the folder's save lock instead, creates SV_PRESET_GO and keeps
    // the lock SV_PRESET_HOLD seconds.
    if (const auto hold = environment ("SV_PRESET_HOLD"); hold.isNotEmpty())
    {
        // The lock's name is derived from the folder, which is how this process and the one saving
        // there meet on the same lock.
        juce::InterProcessLock lock (P::customPresetLockName (juce::File (folder)));
        ASSERT_TRUE (lock.enter (5000));
        // Created only once the lock is held: the parent takes this file as proof that its own
        // save will find the folder locked.
        ASSERT_TRUE (juce::File (environment ("SV_PRESET_GO")).create().wasOk());
        std::this_thread::sleep_for (std::chrono::seconds (hold.getIntValue()));
        lock.exit();
        return;
    }

    // The favourites file lies beside the presets folder, not in it, because the parent counts
    // every file in that folder.
    P p (juce::File (folder).getSiblingFile ("favorites.json"));
    ASSERT_TRUE (p.setAmpMode (true));
    toneLibrary::setPlainValue (p.parameters, "bass", environment ("SV_PRESET_BASS").getFloatValue());
    const juce::File go (environment ("SV_PRESET_GO"));
    // The slow work, building the processor and setting the controls, is done before this wait, so
    // the saves of all the children start close together once the file appears.
    while (!go.exists())
        std::this_thread::sleep_for (std::chrono::microseconds (200));
    const auto result = p.saveCustomPreset (environment ("SV_PRESET_NAME"), juce::File (folder));
    ASSERT_TRUE (juce::File (environment ("SV_PRESET_RESULT"))
                     .replaceWithText (result.wasOk() ? juce::String ("ok") : result.getErrorMessage()));
}

// Four processes save the same name at the same moment: one wins, the others are told the name
// exists, and the one file left is the winner's, whole.
TEST (CustomPresets, ConcurrentSavesOfOneNameLeaveOneWholeFile)
{
    Folder folder;
    ASSERT_TRUE (folder.presets().createDirectory());
    const auto go = folder.root().getChildFile ("go");
    std::vector<std::unique_ptr<juce::ChildProcess>> children;
    constexpr int writers = 4;
    for (int i = 0; i < writers; ++i)
    {
        // env sets the variables and then runs this same executable, since ChildProcess::start
        // takes no environment. The bass value marks each writer: child 0 gets 0.1 and child 3
        // gets 0.4. This holds for up to nine writers; a tenth would get "0.10", the same value as
        // the first.
        juce::StringArray command{
            "/usr/bin/env",
            "SV_PRESET_FOLDER=" + folder.presets().getFullPathName(),
            "SV_PRESET_NAME=Race",
            "SV_PRESET_BASS=0." + juce::String (i + 1),
            "SV_PRESET_GO=" + go.getFullPathName(),
            "SV_PRESET_RESULT=" + folder.root().getChildFile ("result" + juce::String (i)).getFullPathName(),
            juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
            "--gtest_filter=CustomPresetsChild.Save"
        };
        children.push_back (std::make_unique<juce::ChildProcess>());
        // With stream flags of 0 no output is captured, so a child cannot stall on a full pipe
        // that nobody reads.
        ASSERT_TRUE (children.back()->start (command, 0));
    }
    // A child that is still starting after this wait finds the file already there and saves at
    // once; the outcome checked below stays the same, with less overlap between the saves.
    std::this_thread::sleep_for (std::chrono::milliseconds (1500)); // every child built its processor
    ASSERT_TRUE (go.create().wasOk());
    for (auto& child : children)
    {
        ASSERT_TRUE (child->waitForProcessToFinish (60000));
        // A failed assertion inside a child shows up here as a non-zero exit code.
        EXPECT_EQ (child->getExitCode(), 0u);
    }

    int winner = -1, losers = 0;
    for (int i = 0; i < writers; ++i)
    {
        const auto result = folder.root().getChildFile ("result" + juce::String (i)).loadFileAsString();
        if (result == "ok")
        {
            // Fails if a second child also reports success.
            EXPECT_EQ (winner, -1);
            winner = i;
        }
        else
        {
            EXPECT_EQ (result, exists);
            ++losers;
        }
    }
    // Stops here when nobody won, because the bass check below is worked out from the winner's
    // index.
    ASSERT_GE (winner, 0);
    EXPECT_EQ (losers, writers - 1);
    // Hidden files are included in this search, so a temporary file left by any of the writers
    // would fail the count.
    const auto files = folder.presets().findChildFiles (juce::File::findFiles, false, "*");
    ASSERT_EQ (files.size(), 1);
    const auto document = juce::JSON::parse (files[0]);
    EXPECT_EQ (document["name"].toString(), "Race");
    // Ties the contents to the process that reported success: if child 2 won, it was given "0.3"
    // and the file must hold 0.1 * 3.
    EXPECT_NEAR ((double) document["parameters"]["bass"], 0.1 * (winner + 1), 1e-5);
    EXPECT_EQ (document["parameters"].getDynamicObject()->getProperties().size(), 204);
}

// Another instance holding the presets folder's lock past the two-second wait: the save says
// so (not a permissions problem), writes nothing, and succeeds once the lock is free.
TEST (CustomPresets, LockHeldByAnotherInstanceIsNamed)
{
    Folder folder;
    ASSERT_TRUE (folder.presets().createDirectory());
    const auto ready = folder.root().getChildFile ("ready");
    juce::ChildProcess holder;
    // The four-second hold has to outlast building the processor below plus the save's two-second
    // wait, which leaves about two seconds for the building.
    ASSERT_TRUE (holder.start (
        juce::StringArray{
            "/usr/bin/env", "SV_PRESET_FOLDER=" + folder.presets().getFullPathName(), "SV_PRESET_HOLD=4",
            "SV_PRESET_GO=" + ready.getFullPathName(),
            juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
            "--gtest_filter=CustomPresetsChild.Save" },
        0));
    // Waits at most 400 * 25 ms, ten seconds, for the child to report that it holds the lock.
    for (int i = 0; i < 400 && !ready.exists(); ++i)
        juce::Thread::sleep (25);
    ASSERT_TRUE (ready.exists());

    P p (folder.favourites());
    ASSERT_TRUE (p.setAmpMode (true));
    const auto status = p.status();
    const auto refused = p.saveCustomPreset ("Locked", folder.presets());
    EXPECT_EQ (refused.getErrorMessage(),
               "Could not save the preset: another Strumvale window kept the presets "
               "folder locked for two seconds. Try again.");
    EXPECT_EQ (p.status(), status);
    // Hidden files count here too, so the refused save may not leave a temporary file either.
    EXPECT_TRUE (folder.presets().findChildFiles (juce::File::findFiles, false, "*").isEmpty());

    // The child has exited by the time this returns, so the lock is certainly free for the second
    // attempt.
    ASSERT_TRUE (holder.waitForProcessToFinish (60000));
    EXPECT_EQ (holder.getExitCode(), 0u);
    // The same name works now, so the refused attempt neither reserved it nor left a file that
    // would count as existing.
    EXPECT_TRUE (p.saveCustomPreset ("Locked", folder.presets()).wasOk());
    EXPECT_EQ (p.status(), "Saved custom preset: Locked");
}
