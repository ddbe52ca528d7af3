/*
 * Checks both ways into and out of a profile document: reading a parsed JSON tree, and writing
 * text and reading it back. The tree tests build a small valid document in memory, spoil one place
 * in it through the helpers, and compare the reader's verdict with the expected one. The text
 * tests start from analysed noise, so the writer supplies the input, which is then nested,
 * enlarged, cut or randomly damaged before it is read. Refusal is reported through the profile's
 * valid flag, so the tests look at that flag first and at the stored values after it.
 */
#include "engine/analysis/Analysis.h"
#include "engine/analysis/Profile.h"
#include "engine/core/JsonText.h"
#include "tests/support/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>

using fpAudio::Profile;

namespace
{
// A well-formed profile document with distinct values in each spectrum.
juce::var validDocument()
{
    // The raw pointers here are owned once a juce::var wraps them, which counts references; root
    // gets its owner in the return statement.
    auto* root = new juce::DynamicObject();
    root->setProperty ("schema", "guitar-reference-experimental-v0.2");
    root->setProperty ("name", "ref_song_part");
    auto* channels = new juce::DynamicObject();
    const char* keys[] = { "linked", "left", "right" };
    for (int c = 0; c < 3; ++c)
    {
        juce::Array<juce::var> values;
        // Channel c shifts both the phase and the level, so swapped channels would show. Values
        // stay within -20 to 22, well inside the accepted 180 either way. For example, the last
        // left value is sin (12.7 + 1) * 20 + 1.
        for (int i = 0; i < fpAudio::numBands; ++i)
            values.add (std::sin (0.1 * i + c) * 20.0 + c);
        auto* channel = new juce::DynamicObject();
        channel->setProperty ("relative_spectrum_db", values);
        channel->setProperty ("rms_dbfs", -18.0);
        channels->setProperty (keys[c], juce::var (channel));
    }
    root->setProperty ("channel_profiles", juce::var (channels));
    return juce::var (root);
}

// Returns a reference into the document itself, so assigning to it changes what the reader will
// see. Each key on the path must still exist, because the pointers are followed without a check.
juce::var& spectrumOf (juce::var& doc, const char* channel)
{
    return *doc.getDynamicObject()
                ->getProperty ("channel_profiles")
                .getDynamicObject()
                ->getProperty (channel)
                .getDynamicObject()
                ->getProperties()
                .getVarPointer ("relative_spectrum_db");
}

void setElement (juce::var& doc, const char* channel, int index, const juce::var& value)
{
    // Array::set replaces an existing element but appends when the index is past the end, so an
    // index from 0 to 127 is what keeps the count at 128. The spectrum must still be an array
    // here.
    spectrumOf (doc, channel).getArray()->set (index, value);
}
} // namespace

TEST (ProfileJson, ReadsEveryValueOfAWellFormedDocument)
{
    const auto doc = validDocument();
    const auto p = Profile::fromJson (doc);
    ASSERT_TRUE (p.valid);
    EXPECT_EQ (p.name, "ref_song_part");
    EXPECT_EQ (p.frames, 0);
    for (int i = 0; i < fpAudio::numBands; ++i)
    {
        // Exact equality holds because the expected value repeats the document's double arithmetic
        // and is rounded to float once. A reader that rounded at another step could miss by a bit.
        EXPECT_EQ (p.linked[static_cast<size_t> (i)], static_cast<float> (std::sin (0.1 * i) * 20.0));
        EXPECT_EQ (p.right[static_cast<size_t> (i)], static_cast<float> (std::sin (0.1 * i + 2) * 20.0 + 2));
    }
}

TEST (ProfileJson, RefusesMissingWrongAndOutOfRangeValues)
{
    // Being constexpr, this can be read inside the lambdas below without a capture.
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* what;
        std::function<void (juce::var&)> spoil;
        bool valid;
    };
    // The limit is inclusive: 180 passes and 180.5 does not. The string, boolean and null cases
    // matter because juce::var would convert them to 1.5, 1 and 0, all in range, so the reader has
    // to look at the type and not just the converted number. 1.0e39 is finite as a double but
    // would overflow a float.
    const Case cases[] = {
        { "untouched", [] (juce::var&) {}, true },
        { "exactly 180", [] (juce::var& d) { setElement (d, "left", 3, 180.0); }, true },
        { "exactly -180", [] (juce::var& d) { setElement (d, "right", 127, -180.0); }, true },
        { "an integer", [] (juce::var& d) { setElement (d, "linked", 0, 7); }, true },
        { "180.5", [] (juce::var& d) { setElement (d, "left", 3, 180.5); }, false },
        { "-180.5", [] (juce::var& d) { setElement (d, "right", 0, -180.5); }, false },
        { "infinity", [] (juce::var& d) { setElement (d, "linked", 64, inf); }, false },
        { "NaN", [] (juce::var& d) { setElement (d, "right", 5, std::nan ("")); }, false },
        { "beyond float range", [] (juce::var& d) { setElement (d, "left", 1, 1.0e39); }, false },
        { "a numeric string", [] (juce::var& d) { setElement (d, "linked", 10, "1.5"); }, false },
        { "a boolean", [] (juce::var& d) { setElement (d, "left", 10, true); }, false },
        { "null", [] (juce::var& d) { setElement (d, "right", 10, juce::var()); }, false },
        { "an array element",
          [] (juce::var& d) { setElement (d, "right", 10, juce::Array<juce::var>{ 1.0 }); }, false },
        { "127 values", [] (juce::var& d) { spectrumOf (d, "left").getArray()->remove (0); }, false },
        { "129 values", [] (juce::var& d) { spectrumOf (d, "right").getArray()->add (0.0); }, false },
        { "spectrum is a string", [] (juce::var& d) { spectrumOf (d, "linked") = "[0, 1, 2]"; }, false },
        { "spectrum is a number", [] (juce::var& d) { spectrumOf (d, "linked") = 3.0; }, false },
        { "no name", [] (juce::var& d) { d.getDynamicObject()->removeProperty ("name"); }, false },
        { "empty name", [] (juce::var& d) { d.getDynamicObject()->setProperty ("name", ""); }, false },
        { "numeric name", [] (juce::var& d) { d.getDynamicObject()->setProperty ("name", 12); }, false },
        { "no channel profiles",
          [] (juce::var& d) { d.getDynamicObject()->removeProperty ("channel_profiles"); }, false },
        { "channel profiles an array",
          [] (juce::var& d)
          { d.getDynamicObject()->setProperty ("channel_profiles", juce::Array<juce::var>{}); },
          false },
        { "no right channel",
          [] (juce::var& d) { d["channel_profiles"].getDynamicObject()->removeProperty ("right"); }, false },
    };
    for (const auto& c : cases)
    {
        // Copies of a var share the same underlying object, so each case needs a newly built
        // document; otherwise one case's damage would carry into the next.
        auto doc = validDocument();
        c.spoil (doc);
        EXPECT_EQ (Profile::fromJson (doc).valid, c.valid) << c.what;
    }
    // Whatever the input, a refused document never crashes the reader.
    for (const juce::var& odd :
         { juce::var(), juce::var (3), juce::var ("text"), juce::var (juce::Array<juce::var>{}) })
        EXPECT_FALSE (Profile::fromJson (odd).valid);
}

// A failed read leaves a partly filled profile: the name, the left spectrum and right values 0 to
// 39 are there, while element 40 keeps its zero. Callers therefore have to test valid before using
// any values.
TEST (ProfileJson, KeepsTheValuesReadBeforeAFailure)
{
    auto doc = validDocument();
    setElement (doc, "right", 40, "oops");
    const auto p = Profile::fromJson (doc);
    EXPECT_FALSE (p.valid);
    EXPECT_EQ (p.name, "ref_song_part");
    EXPECT_EQ (p.left[127], static_cast<float> (std::sin (12.7 + 1) * 20.0 + 1));
    EXPECT_EQ (p.right[39], static_cast<float> (std::sin (3.9 + 2) * 20.0 + 2));
    EXPECT_EQ (p.right[40], 0.0f);
}

// A measured profile written as text reads back exactly, as a file would.
TEST (ProfileJson, WrittenTextReadsBackExactly)
{
    const auto noise = testSignals::pinkNoise (2, 48000 * 3, 0.2f, 12);
    auto measured = fpAudio::analyse (noise, 48000.0, noise.getNumSamples(), "take \"one\" \xc3\xa9");
    // fromUTF8 turns the bytes C3 A9 into the single character é. Together with the quotes, this
    // makes the name depend on correct escaping and encoding in the text.
    measured.name = juce::String::fromUTF8 ("take \"one\" \xc3\xa9");
    ASSERT_TRUE (measured.valid);
    const auto text = measured.toJsonText();
    EXPECT_TRUE (text.contains ("\r\n"));
    // With each CRLF pair removed, any line feed left over would be a bare one, so this proves the
    // line endings are uniform.
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n'));

    const auto back = Profile::fromJsonText (text);
    ASSERT_TRUE (back.valid);
    EXPECT_EQ (back.name, measured.name);
    // The frame count is written to the text, as checked below, but is not restored by reading.
    EXPECT_EQ (back.frames, 0);
    // Equality without a tolerance means the text must carry enough digits for every float to
    // return unchanged.
    EXPECT_EQ (back.linked, measured.linked);
    EXPECT_EQ (back.left, measured.left);
    EXPECT_EQ (back.right, measured.right);

    const auto parsed = juce::JSON::parse (text);
    EXPECT_EQ (static_cast<int> (parsed["analysis"]["frames_accepted"]), measured.frames);
    EXPECT_EQ (parsed["frequencies_hz"].size(), 128);
    EXPECT_NEAR (static_cast<double> (parsed["frequencies_hz"][127]), 12000.0, 0.01);
}

// Text from a user or another program: too deep, too large or broken JSON gives an invalid
// profile and never a crash in the recursive parser.
TEST (ProfileJson, BoundsTheTextBeforeParsing)
{
    const auto good = Profile{}.toJsonText(); // a default profile has an empty name
    auto named =
        fpAudio::analyse (testSignals::whiteNoise (1, 48000, 0.1f, 1), 48000.0, 48000, "n").toJsonText();
    ASSERT_TRUE (Profile::fromJsonText (named).valid);
    EXPECT_FALSE (Profile::fromJsonText (good).valid);

    // Adds a key just inside the outermost brace, leaving the rest of the document intact. The
    // added value therefore sits one level deep already: 60 brackets reach depth 61.
    const auto insertExtra = [&] (const juce::String& extra)
    { return named.replaceFirstOccurrenceOf ("{", "{\"extra\": " + extra + ", "); };
    struct Case
    {
        const char* what;
        juce::String text;
        bool valid;
    };
    // Depth 61 is accepted and depth 71 refused. The string case holds 10000 brackets and an
    // escaped quote, so a depth count must skip string contents and not take that quote for the
    // end. The huge array is shallow but about 8 million characters long, so it tests size rather
    // than nesting.
    const Case cases[] = {
        { "deep nesting", juce::String::repeatedString ("[", 200000), false },
        { "deep nesting closed",
          juce::String::repeatedString ("[", 100000) + juce::String::repeatedString ("]", 100000), false },
        { "deep objects",
          juce::String::repeatedString ("{\"a\":", 100000) + "1" + juce::String::repeatedString ("}", 100000),
          false },
        { "nesting 60 in an ignored key",
          insertExtra (juce::String::repeatedString ("[", 60) + juce::String::repeatedString ("]", 60)),
          true },
        { "nesting 70 in an ignored key",
          insertExtra (juce::String::repeatedString ("[", 70) + juce::String::repeatedString ("]", 70)),
          false },
        { "brackets inside a string",
          insertExtra ("\"" + juce::String::repeatedString ("[{", 5000) + "\\\"\""), true },
        { "huge array", insertExtra ("[" + juce::String::repeatedString ("1.0,", 2000000) + "0]"), false },
        { "truncated", named.dropLastCharacters (40), false },
        { "not JSON", "name: x", false },
        { "empty", "", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (Profile::fromJsonText (c.text).valid, c.valid) << c.what;

    juce::String error;
    // Unclosed brackets would fail as broken JSON anyway; the message is what shows that the depth
    // limit stopped them.
    EXPECT_TRUE (fpAudio::parseBoundedJson (juce::String::repeatedString ("[", 65), error).isVoid());
    EXPECT_TRUE (error.contains ("nests deeper"));
}

// Random damage to a valid document: the reader must survive every variant, and whatever it
// accepts must hold only sound values.
TEST (ProfileJson, SurvivesRandomlyDamagedText)
{
    const auto text =
        fpAudio::analyse (testSignals::whiteNoise (2, 48000, 0.1f, 2), 48000.0, 48000, "fuzz").toJsonText();
    const juce::String alphabet ("[]{}\",:0123456789.eE-+ aznul\\");
    // A fixed seed and plain remainders, rather than library distributions, repeat the same damage
    // on every run.
    std::mt19937 rng (99);
    int accepted = 0;
    for (int round = 0; round < 1500; ++round)
    {
        juce::String damaged = text;
        const int edits = 1 + static_cast<int> (rng() % 6);
        for (int e = 0; e < edits; ++e)
        {
            // The length is taken again for each edit because earlier ones change it. It cannot
            // reach zero: six deletions remove at most 300 characters, and the 384 spectrum values
            // alone take more.
            const int at = static_cast<int> (rng() % static_cast<unsigned> (damaged.length()));
            const auto c = alphabet[static_cast<int> (rng() % static_cast<unsigned> (alphabet.length()))];
            switch (rng() % 3)
            {
                case 0:
                    damaged = damaged.replaceSection (at, 1, juce::String::charToString (c));
                    break;
                case 1:
                    // Inserts a run of 1 to 300 equal characters, so a run of opening brackets can
                    // also exceed the nesting limit.
                    damaged = damaged.replaceSection (
                        at, 0,
                        juce::String::repeatedString (juce::String::charToString (c),
                                                      1 + static_cast<int> (rng() % 300)));
                    break;
                default:
                    damaged = damaged.replaceSection (at, 1 + static_cast<int> (rng() % 50), "");
            }
        }
        const auto p = Profile::fromJsonText (damaged);
        if (!p.valid)
            continue;
        // Counting acceptances keeps the test meaningful: a reader that refused everything would
        // otherwise pass without a single value being checked.
        ++accepted;
        for (const auto* s : { &p.linked, &p.left, &p.right })
            for (float v : *s)
                ASSERT_TRUE (std::isfinite (v) && std::abs (v) <= 180.0f) << damaged;
    }
    // Some edits land in ignored keys or digits and leave a readable document.
    EXPECT_GT (accepted, 0);
}
