/*
 * Drives the processor's saved state both ways: stateOf takes the bytes from getStateInformation,
 * and restore feeds text or bytes to setStateInformation. The checks then read the processor's
 * parameters, tone, mode, status and flags. Two processors, one saving and one restoring, prove
 * round trips in song mode and in the amp studio. Hand-written documents show which bad fields are
 * clamped, defaulted or ignored, while input that is no state document at all must leave
 * everything as it was. Flags are set to the opposite of the expected result before each restore,
 * so a pass shows that the restore acted on them.
 */
#include "processor/ParameterLayout.h"
#include "processor/ParameterWrites.h"
#include "processor/Processor.h"
#include "processor/StateDocument.h"
#include "processor/ToneRecord.h"
#include "tests/processor/TestFolder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
using P = FretprintProcessor;

using processorTest::Folder;

juce::MemoryBlock stateOf (P& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

void restore (P& p, const juce::String& text)
{
    // The byte count leaves out the terminating zero, which matches the saved form:
    // DocumentKeysAndTextForm checks that a block does not end in a zero byte.
    p.setStateInformation (text.toRawUTF8(), (int) text.getNumBytesAsUTF8());
}

void restore (P& p, const juce::MemoryBlock& block)
{
    p.setStateInformation (block.getData(), (int) block.getSize());
}

// Every parameter of `a` equals that of `b` within float noise; the first difference is named.
void expectSameParameters (const P& a, const P& b)
{
    for (const auto& spec : fpAudio::parameterSpecs())
    {
        const auto* id = spec.id.toRawUTF8();
        // An ASSERT inside a helper leaves only the helper. The calling test carries on after the
        // first differing parameter.
        ASSERT_NEAR (a.value (id), b.value (id), 1e-4) << id;
    }
}

void expectSameSet (const juce::var& a, const juce::var& b)
{
    // Two values that are both not objects pass as equal, so a set that was never stored on either
    // side compares clean.
    ASSERT_EQ (a.isObject(), b.isObject());
    if (!a.isObject())
        return;
    const auto& pa = a.getDynamicObject()->getProperties();
    const auto& pb = b.getDynamicObject()->getProperties();
    // The sizes must agree first because the loop pairs entries by position. The same ids in
    // another order therefore fail on the name check.
    ASSERT_EQ (pa.size(), pb.size());
    for (int i = 0; i < pa.size(); ++i)
    {
        ASSERT_EQ (pa.getName (i), pb.getName (i));
        ASSERT_NEAR ((double) pa.getValueAt (i), (double) pb.getValueAt (i), 1e-4)
            << pa.getName (i).toString();
    }
}
} // namespace

TEST (SavedState, DocumentKeysAndTextForm)
{
    Folder folder;
    P p (folder.favourites());
    const auto block = stateOf (p);
    const auto text = block.toString();
    EXPECT_TRUE (text.contains ("\n"));
    // The block holds bare text without a terminating zero, so a reader has to rely on its size.
    EXPECT_NE (block[(int) block.getSize() - 1], 0);
    const auto document = juce::JSON::parse (text);
    const auto& keys = document.getDynamicObject()->getProperties();
    juce::StringArray names;
    for (const auto& k : keys)
        names.add (k.name.toString());
    // The list is compared in order, so moving a key in the document fails here as well as adding
    // or dropping one.
    EXPECT_EQ (names, juce::StringArray ({ "parameters", "tone", "ampMode", "ampVoice", "songSound",
                                           "ampSound", "levelMatching", "version" }));
    // The document carries every parameter of the layout, including setup controls such as input
    // and globalBpm that soundParameters leaves out.
    EXPECT_EQ (document["parameters"].getDynamicObject()->getProperties().size(), fpAudio::parameterCount);
    EXPECT_EQ ((int) document["version"], 4);
    EXPECT_TRUE (document["songSound"].isObject());     // song mode: the live values
    EXPECT_TRUE (text.contains ("\"ampSound\": null")); // never stored yet
    // Reading a missing key also gives a void value. Only the text search above proves that the
    // key is written, with null as its value.
    EXPECT_TRUE (document["ampSound"].isVoid());
}

// Each listed tone, saved in song mode with a sound stored for the amp studio, comes back with the
// same parameters, tone, mode and sets, and names the tone.
TEST (SavedState, EveryListedToneRoundTrips)
{
    Folder folder;
    P saver (folder.favourites());
    P restored (folder.favourites());
    // Entering and leaving the amp studio stores a sound in ampSound, so every document saved
    // below carries both sets. The voice must be picked in between, since selectAmpVoice does
    // nothing in song mode.
    ASSERT_TRUE (saver.setAmpMode (true));
    saver.selectAmpVoice (2);
    ASSERT_TRUE (saver.setAmpMode (false));
    saver.levelMatching = false;

    int tones = 0;
    for (int i = 0; i < P::toneCount(); ++i)
    {
        if (!P::toneListed (i))
            continue;
        SCOPED_TRACE (i);
        ++tones;
        saver.loadTone (i);
        // The input runs through 0 to 6, for instance 2 for tone 9, so a value left in the
        // restored processor from an earlier tone is likely to show up as a difference.
        toneLibrary::setPlainValue (saver.parameters, "input", (float) (i % 7));
        // Both flags are raised so that finding them false afterwards can only come from the
        // restore.
        restored.matched = true;
        restored.cachedTake = true;
        restore (restored, stateOf (saver));

        EXPECT_EQ (restored.currentTone.load(), i);
        EXPECT_FALSE (restored.ampMode.load());
        EXPECT_FALSE (restored.levelMatching.load());
        EXPECT_FALSE (restored.matched.load());
        EXPECT_FALSE (restored.cachedTake.load());
        // The exchange reads the flag and clears it, so the next tone passes only if its own
        // restore raises it again.
        EXPECT_TRUE (restored.metronomeRestart.exchange (false));
        expectSameParameters (restored, saver);
        expectSameSet (restored.ampSound, saver.ampSound);
        // In song mode the document stores the live values as songSound, so the restored set is
        // compared with the saver's current sound and not with its songSound.
        expectSameSet (restored.songSound, saver.soundParameters());
        const auto status = restored.status();
        EXPECT_TRUE (status == P::toneName (i) + " restored. Play once to calibrate all tones."
                     || status.startsWith (P::toneName (i) + " selected."))
            << status;
        EXPECT_EQ (restored.reference.name, P::toneName (i));
    }
    // Without a lower bound the test would pass even if no tone were listed and the loop body
    // never ran.
    EXPECT_GT (tones, 150);
}

TEST (SavedState, AmpModeDocumentRestoresTheAmpSound)
{
    Folder folder;
    P saver (folder.favourites());
    // Taken before the switch, because the live parameters hold the amp sound from then on.
    const auto song = saver.soundParameters();
    ASSERT_TRUE (saver.setAmpMode (true));
    saver.selectAmpVoice (4);
    // Picking a voice leaves the board alone, so this value can come back only from the document
    // and not from loading voice 4 again.
    toneLibrary::setPlainValue (saver.parameters, "board5Type", 2.0f);

    P restored (folder.favourites());
    restore (restored, stateOf (saver));
    EXPECT_TRUE (restored.ampMode.load());
    EXPECT_EQ (restored.ampVoice.load(), 4);
    EXPECT_EQ (restored.status(), "Your custom amp sound restored. Ready to play.");
    expectSameParameters (restored, saver);

    // Leaving the amp studio brings back the stored song sound, which shows that the document
    // carried that set too and not just the live values.
    ASSERT_TRUE (restored.setAmpMode (false));
    expectSameSet (restored.soundParameters(), song);
}

// Damaged or foreign documents restore something sensible and never crash.
TEST (SavedState, DamagedDocumentsRestoreSensibly)
{
    Folder folder;
    P p (folder.favourites());
    // Going in and out fills both songSound and ampSound, so the first case below starts with
    // stored sets that the restore has to clear.
    ASSERT_TRUE (p.setAmpMode (true));
    ASSERT_TRUE (p.setAmpMode (false));
    const int first = toneLibrary::firstListedTone();
    // Finds the tone by its reference id, or gives -1. The case built from it expects the next
    // index up: a document naming a tone that is not listed lands on hidden + 1.
    const auto hidden = []
    {
        for (int i = 0; i < P::toneCount(); ++i)
            if (P::toneReferenceId (i) == "ArcV2_DoubleKick")
                return i;
        return -1;
    }();
    ASSERT_GE (hidden, 0);

    struct Case
    {
        const char* what;
        juce::String text;
        int tone;        // the current tone afterwards
        bool shortForm;  // the first listed tone loaded, its "selected" status
        // A negative value means the voice is not checked.
        int voice;       // ampVoice afterwards
        float globalBpm; // < 0: not checked
        float input;     // < -100: not checked
    };
    // A whole number that is out of range behaves differently per field. Tone 231 or -1 falls back
    // to the first listed tone, voice 9 becomes 4 and -7 becomes 0, and input 99 is clamped to 24.
    // Version 4294967297 is 2^32 + 1, which would wrap to 1 in 32 bits, and must not upset tone 3.
    const Case cases[] = {
        { "an empty object", "{}", 0, false, 0, 120.0f, -1000.0f },
        { "huge tone", "{\"tone\": 1e20, \"parameters\": {\"input\": 5, \"globalBpm\": 90, \"bass\": 0.9}}",
          first, true, -1, -1.0f, 5.0f },
        { "tone 231", "{\"tone\": 231, \"parameters\": {\"input\": 99, \"output\": \"x\"}}", first, true, -1,
          -1.0f, 24.0f },
        { "tone -1", "{\"tone\": -1}", first, true, -1, -1.0f, -1000.0f },
        { "huge version", "{\"version\": 4294967297, \"tone\": 3}", 3, false, 0, 120.0f, -1000.0f },
        { "text tone", "{\"tone\": \"abc\"}", 0, false, 0, 120.0f, -1000.0f },
        { "voice 9", "{\"tone\": 4, \"ampVoice\": 9}", 4, false, 4, 120.0f, -1000.0f },
        { "huge voice", "{\"tone\": 4, \"ampVoice\": 1e300}", 4, false, 4, 120.0f, -1000.0f },
        { "negative voice", "{\"tone\": 4, \"ampVoice\": -7}", 4, false, 0, 120.0f, -1000.0f },
        { "old tempo", "{\"tone\": 5, \"parameters\": {\"manualBpm\": 90}}", 5, false, 0, 90.0f, -1000.0f },
        { "old fast tempo", "{\"tone\": 5, \"parameters\": {\"manualBpm\": 400}}", 5, false, 0, 300.0f,
          -1000.0f },
        { "wrong types",
          "{\"tone\": 2, \"parameters\": [1, 2], \"songSound\": 5, \"ampSound\": \"x\", \"ampMode\": []}", 2,
          false, 0, 120.0f, -1000.0f },
        { "odd values",
          "{\"tone\": 2, \"parameters\": {\"input\": 1e300, \"time\": -5, \"bass\": null, \"globalBpm\": "
          "100}}",
          2, false, 0, 100.0f, -1000.0f },
        { "hidden tone", "{\"tone\": " + juce::String (hidden) + "}", hidden + 1, false, 0, -1.0f, -1000.0f },
        // Numbers beyond the range of the type they are read into (the casts were undefined).
        { "tone of 20 digits as text", "{\"tone\": \"99999999999999999999\"}", first, true, -1, -1.0f,
          -1000.0f },
        { "short restore, huge setup values",
          "{\"tone\": -1, \"parameters\": {\"input\": 1e300, \"globalBpm\": -1e39, \"output\": 3}}", first,
          true, -1, -1.0f, -1000.0f },
        { "beyond float", "{\"tone\": 2, \"parameters\": {\"input\": 3.5e38, \"bass\": -1e39}}", 2, false, 0,
          120.0f, -1000.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Neither value is a default that a restore would produce. A full restore without a usable
        // tempo gives 120, whereas input keeps its -3 unless the document has a usable one.
        toneLibrary::setPlainValue (p.parameters, "globalBpm", 77.0f);
        toneLibrary::setPlainValue (p.parameters, "input", -3.0f);
        p.levelTrimValid = true;
        // Voice and mode are written straight to the fields. Going through setAmpMode would store
        // a song sound before the restore runs.
        p.ampVoice = 2;
        p.ampMode = true;
        p.metronomeRestart = false;

        restore (p, c.text);
        EXPECT_EQ (p.currentTone.load(), c.tone);
        EXPECT_FALSE (p.ampMode.load());
        EXPECT_FALSE (p.levelTrimValid.load());
        EXPECT_TRUE (p.metronomeRestart.load());
        EXPECT_TRUE (p.songSound.isVoid());
        EXPECT_TRUE (p.ampSound.isVoid());
        if (c.voice >= 0)
        {
            EXPECT_EQ (p.ampVoice.load(), c.voice);
        }
        if (c.globalBpm > 0.0f)
        {
            EXPECT_NEAR (p.value ("globalBpm"), c.globalBpm, 1e-3);
        }
        // Cases marked with -1000 are still checked here: the input must remain at the -3 set
        // above, even where the document offers 1e300.
        EXPECT_NEAR (p.value ("input"), c.input > -100.0f ? c.input : -3.0f, 1e-3);
        if (c.shortForm || c.tone == hidden + 1)
            EXPECT_TRUE (p.status().startsWith (P::toneName (c.tone) + " selected.")) << p.status();
        else
        {
            EXPECT_EQ (p.status(), P::toneName (c.tone) + " restored. Play once to calibrate all tones.");
            // None of these documents mentions levelMatching, so a missing key has to mean on.
            EXPECT_TRUE (p.levelMatching.load());
        }
    }

    // Level matching follows the document, and the time of "odd values" was clamped.
    restore (p, "{\"tone\": 2, \"levelMatching\": false, \"parameters\": {\"time\": -5}}");
    EXPECT_FALSE (p.levelMatching.load());
    EXPECT_NEAR (p.value ("time"), 50.0f, 1e-3);
}

// Bytes that are not a state document (empty, not JSON, cut short, nested past the cap, not an
// object, not UTF-8) are refused: nothing of the sound, tone, mode or status changes, where they
// used to restore as an empty document and reset the sound.
TEST (SavedState, UnreadableBytesChangeNothing)
{
    Folder folder;
    P p (folder.favourites());
    // Three past the first listed tone, so falling back to either tone 0 or the first listed one
    // would be noticed.
    const int tone = toneLibrary::firstListedTone() + 3;
    p.loadTone (tone);
    toneLibrary::setPlainValue (p.parameters, "bass", 0.9f);
    toneLibrary::setPlainValue (p.parameters, "globalBpm", 77.0f);
    const auto good = stateOf (p).toString();
    const auto before = stateOf (p);
    const auto status = p.status();
    // Apart from 0xe9 this is well-formed JSON. That byte opens a three-byte UTF-8 sequence, and
    // the quote after it cannot continue one.
    const unsigned char latin1[] = { '{', '"', 't', 'o',  'n', 'e', '"', ':',
                                     '1', ',', '"', 0xe9, '"', ':', '1', '}' };

    // The zero-byte case passes 15 bytes: 11 for a complete object, the zero, two braces and the
    // literal's own terminator. A reader that stopped at the first zero would see a valid document
    // with tone 1.
    const struct
    {
        const char* what;
        juce::MemoryBlock bytes;
    } cases[] = {
        { "empty", {} },
        { "not JSON", juce::MemoryBlock ("Strumvale state", 15) },
        { "cut short", juce::MemoryBlock (good.toRawUTF8(), good.getNumBytesAsUTF8() / 2) },
        { "deep nesting",
          []
          {
              const auto deep =
                  juce::String::repeatedString ("[", 100000) + juce::String::repeatedString ("]", 100000);
              return juce::MemoryBlock (deep.toRawUTF8(), deep.getNumBytesAsUTF8());
          }() },
        { "an array", juce::MemoryBlock ("[1, 2, 3]", 9) },
        { "not UTF-8", juce::MemoryBlock (latin1, sizeof latin1) },
        { "a NUL inside", juce::MemoryBlock ("{\"tone\": 1}\0{}", 15) },
        { "over the cap",
          []
          {
              juce::MemoryBlock m ("{\"tone\": 1}", 11);
              m.setSize (toneLibrary::maxStateBytes + 1, true);
              // The growth is filled with spaces, which JSON allows after a value. Zeros there
              // would give a second reason to refuse the block, and only its size is meant to
              // count.
              std::memset (static_cast<char*> (m.getData()) + 11, ' ', m.getSize() - 11);
              return m;
          }() },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A successful restore clears levelTrimValid and raises metronomeRestart, so these
        // starting values reveal a refusal that came too late.
        p.levelTrimValid = true;
        p.metronomeRestart = false;
        p.setStateInformation (c.bytes.getData(), (int) c.bytes.getSize());
        EXPECT_EQ (p.currentTone.load(), tone);
        // Comparing the whole saved document covers parameters, tone, mode and both stored sets at
        // once.
        EXPECT_TRUE (stateOf (p) == before);
        EXPECT_EQ (p.status(), status);
        EXPECT_TRUE (p.levelTrimValid.load());
        EXPECT_FALSE (p.metronomeRestart.load());
    }
    // A null pointer with a positive size must be refused before any byte is read.
    p.setStateInformation (nullptr, 100);
    EXPECT_TRUE (stateOf (p) == before);
}
