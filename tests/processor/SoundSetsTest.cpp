/*
 * Exercises the two sounds the processor keeps, one for song mode and one for the amp studio,
 * through the calls that swap, load and edit them. The live parameters hold the current sound,
 * setAmpMode stores it and brings in the other, and soundParameters gives a copy that the tests
 * compare before and after. Voices, amp models and pedal moves then edit the live sound, and
 * applyParameters writes a whole one. Most tests enter the amp studio first, because voices and
 * pedal moves do nothing in song mode.
 */
#include "processor/ParameterLayout.h"
#include "processor/ParameterWrites.h"
#include "processor/Processor.h"
#include "tests/processor/TestFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using P = FretprintProcessor;

using processorTest::Folder;

void set (P& p, const char* id, float v)
{
    // Values are in the control's own units, and an id that does not exist fails here. The ASSERT
    // ends only this helper, so the test itself continues.
    ASSERT_TRUE (toneLibrary::setPlainValue (p.parameters, id, v)) << id;
}

// Two sound objects hold the same ids in the same order with values equal within float noise.
void expectSameSound (const juce::var& a, const juce::var& b)
{
    // Both must be objects, so the comparison cannot pass just because neither sound was ever
    // stored.
    ASSERT_TRUE (a.isObject() && b.isObject());
    const auto& pa = a.getDynamicObject()->getProperties();
    const auto& pb = b.getDynamicObject()->getProperties();
    ASSERT_EQ (pa.size(), pb.size());
    for (int i = 0; i < pa.size(); ++i)
    {
        ASSERT_EQ (pa.getName (i), pb.getName (i));
        EXPECT_NEAR ((double) pa.getValueAt (i), (double) pb.getValueAt (i), 1e-4)
            << pa.getName (i).toString();
    }
}
} // namespace

TEST (SoundSets, SoundObjectLeavesOutTheSetupControls)
{
    Folder folder;
    P p (folder.favourites());
    const auto sound = p.soundParameters();
    const auto& properties = sound.getDynamicObject()->getProperties();
    // A new sound control changes this count and has to be added here. A new setup control must be
    // kept out of the object, or it would be swapped with the mode.
    EXPECT_EQ (properties.size(), 204);
    for (const char* id : { "input", "output", "gate", "gateOn", "source", "mode", "duration", "globalBpm",
                            "metronomeOn", "metronomeBeats", "metronomeUnit", "metronomeAccent" })
        EXPECT_FALSE (sound.hasProperty (id)) << id;
    // In parameter order, with the real (not normalised) values.
    EXPECT_EQ (properties.getName (0).toString(), "drive");
    // A normalised value would lie between 0 and 1, so reading back 640 settles which form is
    // stored.
    set (p, "time", 640.0f);
    EXPECT_NEAR ((double) p.soundParameters()["time"], 640.0, 1e-3);
}

// Song mode -> amp studio -> song mode -> amp studio: each mode gets back exactly the sound it
// left, board slots and graphic EQ included.
TEST (SoundSets, ModeRoundTripKeepsBothSounds)
{
    Folder folder;
    P p (folder.favourites());
    // Moved off their defaults, so that a switch which dropped the board or the graphic EQ would
    // show.
    set (p, "board6Type", 3.0f);
    set (p, "gEq250", -4.5f);
    const auto song = p.soundParameters();
    const int generation = p.generation.load();
    p.matched = true;

    // No amp sound is stored yet, so the first entry loads voice 0 over the current parameters.
    // That sets drive to 0.25 and time to 320 but leaves board6Type at the song's 3.
    ASSERT_TRUE (p.setAmpMode (true));
    EXPECT_TRUE (p.ampMode.load());
    EXPECT_FALSE (p.matched.load());
    EXPECT_GT (p.generation.load(), generation);
    expectSameSound (p.songSound, song);
    EXPECT_EQ (p.ampVoice.load(), 0);
    EXPECT_EQ (p.status(), "");
    EXPECT_NEAR (p.value ("amp"), 0.0f, 1e-4);
    EXPECT_NEAR (p.value ("drive"), 0.25f, 1e-5);
    EXPECT_NEAR (p.value ("time"), 320.0f, 1e-3);
    EXPECT_NEAR (p.value ("board6Type"), 3.0f, 1e-4); // a voice leaves the board alone

    set (p, "board4Type", 5.0f);
    set (p, "board4Drive", 0.9f);
    set (p, "gEq8000", 6.0f);
    set (p, "bass", 0.91f);
    // Taken after the edits, so it differs from plain voice 0 and can tell a restored sound from a
    // reloaded voice.
    const auto amp = p.soundParameters();

    ASSERT_TRUE (p.setAmpMode (false));
    expectSameSound (p.ampSound, amp);
    expectSameSound (p.soundParameters(), song);
    EXPECT_EQ (p.status(), "Song mode. Choose a tone or learn your guitar.");
    EXPECT_FALSE (p.toneJustLoaded.load());

    // This time a stored sound exists and wins over voice 0: bass has to come back as 0.91 with
    // the board and EQ edits.
    ASSERT_TRUE (p.setAmpMode (true));
    expectSameSound (p.soundParameters(), amp);

    // With a cached take, song mode asks for it to be applied again.
    p.cachedTake = true;
    ASSERT_TRUE (p.setAmpMode (false));
    EXPECT_TRUE (p.toneJustLoaded.load());
    EXPECT_EQ (p.status(), "Song mode. Reapplying your session calibration...");
}

TEST (SoundSets, RefusalsChangeNothing)
{
    Folder folder;
    P p (folder.favourites());
    const auto before = p.soundParameters();
    const auto status = p.status();

    // While learning is under way the switch is refused with false, and it must be refused before
    // the current sound is stored, so songSound stays void.
    p.learnState = P::learnStartRequested;
    EXPECT_FALSE (p.setAmpMode (true));
    EXPECT_FALSE (p.ampMode.load());
    EXPECT_TRUE (p.songSound.isVoid());
    // Learning has to be idle again, or the calls below might be refused for that reason and not
    // because of song mode.
    p.learnState = P::learnIdle;

    // Asking for the mode already in use counts as success. False is kept for a refusal.
    EXPECT_TRUE (p.setAmpMode (false)); // already in song mode
    p.selectAmpVoice (2);               // song mode: nothing
    p.movePedal (0, 3);
    expectSameSound (p.soundParameters(), before);
    EXPECT_EQ (p.status(), status);
    EXPECT_EQ (p.ampVoice.load(), 0);
}

TEST (SoundSets, AmpVoices)
{
    struct Case
    {
        // The number asked for is limited to 0 to 4, so 9 loads voice 4 and -3 loads voice 0.
        int asked, voice, amp, cab;
        float drive, master;
        const char* status;
    };
    Folder folder;
    P p (folder.favourites());
    ASSERT_TRUE (p.setAmpMode (true));
    for (const auto& c : { Case{ 0, 0, 0, 0, 0.25f, 0.55f, "Glass / Clean loaded." },
                           Case{ 1, 1, 7, 0, 0.48f, 0.58f, "Ember / Blues & classic rock loaded." },
                           Case{ 2, 2, 1, 2, 0.66f, 0.60f, "Voltage / Hard rock loaded." },
                           Case{ 3, 3, 3, 3, 0.78f, 0.55f, "Forge / Metal loaded." },
                           Case{ 9, 4, 3, 3, 0.72f, 0.50f, "Heavy Metal loaded." },
                           Case{ -3, 0, 0, 0, 0.25f, 0.55f, "Glass / Clean loaded." } })
    {
        SCOPED_TRACE (c.asked);
        // These three are moved away from 0 before every voice, so finding 0 afterwards proves
        // that each voice resets them.
        set (p, "cleanGain", 12.0f);
        set (p, "doublerAdditive", 1.0f);
        set (p, "pedal", 4.0f);
        p.selectAmpVoice (c.asked);
        EXPECT_EQ (p.ampVoice.load(), c.voice);
        EXPECT_NEAR (p.value ("amp"), (float) c.amp, 1e-4);
        EXPECT_NEAR (p.value ("cab"), (float) c.cab, 1e-4);
        EXPECT_NEAR (p.value ("drive"), c.drive, 1e-5);
        EXPECT_NEAR (p.value ("master"), c.master, 1e-5);
        EXPECT_NEAR (p.value ("cleanGain"), 0.0f, 1e-4);
        EXPECT_NEAR (p.value ("doublerAdditive"), 0.0f, 1e-4);
        EXPECT_NEAR (p.value ("pedal"), 0.0f, 1e-4);
        EXPECT_NEAR (p.value ("reverb"), 0.08f, 1e-5);
        EXPECT_NEAR (p.value ("ampTube"), 1.0f, 1e-4);
        EXPECT_NEAR (p.value ("reverbOn"), 1.0f, 1e-4);
        EXPECT_EQ (p.status(), c.status);
    }
}

TEST (SoundSets, AmpModelsAndTheirVoices)
{
    struct Case
    {
        // The model number is not the amp parameter: model 101 selects amp 3 with voice 4, and
        // model 12 selects amp 8 with voice 3.
        int model, amp, voice;
        const char* status;
    };
    Folder folder;
    P p (folder.favourites());
    ASSERT_TRUE (p.setAmpMode (true));
    for (const auto& c :
         { Case{ 7, 7, 1, "Sexi Super Lead capture selected." }, Case{ 101, 3, 4, "Heavy Metal selected." },
           Case{ 12, 8, 3, "Guitar synth selected." }, Case{ 0, 0, 0, "Clean tube selected." },
           Case{ 1, 1, 2, "British head capture selected." },
           Case{ 5, 5, 3, "Mega boogie 4 full rig selected." } })
    {
        SCOPED_TRACE (c.model);
        p.selectAmpModel (c.model);
        EXPECT_NEAR (p.value ("amp"), (float) c.amp, 1e-4);
        EXPECT_EQ (p.ampVoice.load(), c.voice);
        EXPECT_EQ (p.status(), c.status);
    }

    ASSERT_TRUE (p.setAmpMode (false));
    const int voice = p.ampVoice.load();
    // In song mode the amp still changes, but the voice remembered for the amp studio must stay.
    p.selectAmpModel (7);
    EXPECT_NEAR (p.value ("amp"), 7.0f, 1e-4);
    EXPECT_EQ (p.ampVoice.load(), voice);
}

TEST (SoundSets, MovingPedalsSwapsEveryControl)
{
    Folder folder;
    P p (folder.favourites());
    ASSERT_TRUE (p.setAmpMode (true));
    set (p, "pedal", 3.0f);
    set (p, "wahPosition", 0.2f);
    set (p, "pedalDrive", 0.9f);
    set (p, "board4Type", 6.0f);
    set (p, "board4Position", 0.7f);
    set (p, "board4Attack", 30.0f);

    const auto before = p.soundParameters();
    // None of these is a move: the same position twice, 12, which is one past the last of the
    // twelve positions, and a negative one.
    p.movePedal (2, 2);
    p.movePedal (0, 12);
    p.movePedal (-1, 3);
    expectSameSound (p.soundParameters(), before);

    // Position 0 is the front pedal with its own control names, and position n is board n + 1, so
    // 3 means board4. Types 3 and 6 change places, wahPosition pairs with board4Position, and
    // compressAttack with board4Attack, which ends up with the 10 the front pedal had.
    p.movePedal (0, 3);
    EXPECT_NEAR (p.value ("pedal"), 6.0f, 1e-4);
    EXPECT_NEAR (p.value ("board4Type"), 3.0f, 1e-4);
    EXPECT_NEAR (p.value ("wahPosition"), 0.7f, 1e-5);
    EXPECT_NEAR (p.value ("board4Position"), 0.2f, 1e-5);
    EXPECT_NEAR (p.value ("board4Drive"), 0.9f, 1e-5);
    EXPECT_NEAR (p.value ("compressAttack"), 30.0f, 1e-3);
    EXPECT_NEAR (p.value ("board4Attack"), 10.0f, 1e-3);
}

TEST (SoundSets, ApplyingFillsDefaultsAndClamps)
{
    Folder folder;
    P p (folder.favourites());
    // Each of these is set to something other than its default, so that a control missing from the
    // object is seen to be reset.
    set (p, "delayOn", 0.0f);
    set (p, "chorusOn", 1.0f);
    set (p, "micBLevel", -10.0f);
    set (p, "gEq500", 5.0f);
    set (p, "board9Type", 2.0f);
    set (p, "bass", 0.4f);

    auto* o = new juce::DynamicObject();
    o->setProperty ("delay", 0.2);
    o->setProperty ("time", 5000.0);
    o->setProperty ("bass", std::numeric_limits<double>::quiet_NaN());
    o->setProperty ("noSuchControl", 1.0);
    // The var takes over the reference-counted object, so it needs no delete.
    p.applyParameters (juce::var (o));

    EXPECT_NEAR (p.value ("delayOn"), 1.0f, 1e-4);
    EXPECT_NEAR (p.value ("chorusOn"), 0.0f, 1e-4);
    // 5000 lies beyond the range and is clamped to its upper end of 1000 instead of being skipped.
    EXPECT_NEAR (p.value ("time"), 1000.0f, 1e-3);
    // The earlier 0.4 stays. A control that is present but unusable is left alone, whereas a
    // missing one goes to its default.
    EXPECT_NEAR (p.value ("bass"), 0.4f, 1e-5); // not finite: skipped
    EXPECT_NEAR (p.value ("micBLevel"), 0.0f, 1e-4);
    EXPECT_NEAR (p.value ("gEq500"), 0.0f, 1e-4);
    EXPECT_NEAR (p.value ("board9Type"), 0.0f, 1e-4);
    EXPECT_NEAR (p.value ("pedalSlotCount"), 4.0f, 1e-4);

    const auto before = p.soundParameters();
    // A number or a void value is ignored altogether. Treated as an empty object, it would reset
    // every sound control to its default.
    p.applyParameters (juce::var (3.0));
    p.applyParameters (juce::var());
    expectSameSound (p.soundParameters(), before);
}
