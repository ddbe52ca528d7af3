/*
 * Runs the tool's fit command on profiles that the same tool made from generated WAV files. One
 * test compares the printed curves with those the library fits from the same profile files, across
 * sample rates, channel counts and both styles. The other feeds the command bad arguments and
 * damaged or unsuitable files and checks how it fails. Both depend on the profile command working,
 * because profileFile supplies their input.
 */
#include "engine/analysis/Analysis.h"
#include "engine/analysis/CorrectionFit.h"
#include "tests/support/TestSignals.h"
#include "tests/tools/SvtoolTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Profiles a WAV through the tool itself and keeps the printed JSON as a file.
juce::File profileFile (const juce::File& dir, const juce::String& name,
                        const juce::AudioBuffer<float>& audio, double rate)
{
    const auto wav = dir.getChildFile (name + ".wav");
    svtoolTest::writeWav (wav, audio, rate);
    const auto run = svtoolTest::svtool ({ "profile", wav.getFullPathName() });
    // This is an EXPECT because gtest's fatal assertions cannot be used in a function that returns
    // a value. After a failure the function carries on and stores whatever was printed.
    EXPECT_EQ (run.exitCode, 0) << run.err;
    const auto json = dir.getChildFile (name + ".json");
    json.replaceWithText (run.out);
    return json;
}
} // namespace

// From WAV files to correction curves through the tool: the same gains the library fits.
TEST (SvtoolFit, PrintsTheThreeFittedCurves)
{
    svtoolTest::TempFolder temp;
    struct Case
    {
        double rate;
        int channels;
        const char* style;
        juce::StringArray extra;
        double fitRate;
    };
    // The first case pins the default: its WAV files are at 44100 Hz, yet without --rate the
    // curves must match a fit at 48000 Hz. The 96 kHz cases pass the rate explicitly.
    const Case cases[] = { { 44100.0, 1, "gentle", {}, 48000.0 },
                           { 48000.0, 2, "full", {}, 48000.0 },
                           { 96000.0, 2, "gentle", { "--rate", "96000" }, 96000.0 },
                           { 96000.0, 1, "full", { "--rate", "96000" }, 96000.0 } };
    for (const auto& c : cases)
    {
        const int n = static_cast<int> (c.rate * 2);
        const auto reference =
            profileFile (temp.dir, "reference", testSignals::pinkNoise (c.channels, n, 0.2f, 1), c.rate);
        auto takeAudio = testSignals::whiteNoise (c.channels, n, 0.05f, 2);
        // The right channel becomes pink while the left stays white, so the two sides call for
        // different corrections and swapped left and right curves would not go unnoticed.
        if (c.channels == 2)
            takeAudio.copyFrom (1, 0, testSignals::pinkNoise (1, n, 0.05f, 3), 0, 0, n);
        const auto take = profileFile (temp.dir, "take", takeAudio, c.rate);

        juce::StringArray args{ "fit", reference.getFullPathName(), take.getFullPathName(), "--style",
                                c.style };
        args.addArray (c.extra);
        const auto run = svtoolTest::svtool (args);
        ASSERT_EQ (run.exitCode, 0) << run.err;
        EXPECT_TRUE (run.err.isEmpty());
        const auto printed = juce::JSON::parse (run.out);
        ASSERT_TRUE (printed.isObject()) << run.out;

        // The expected curves start from the very JSON files the tool was given, so any rounding
        // in the stored profiles affects both sides alike and the comparison can be exact.
        const auto ref = fpAudio::Profile::fromJsonText (reference.loadFileAsString());
        const auto tk = fpAudio::Profile::fromJsonText (take.loadFileAsString());
        const auto style =
            juce::String (c.style) == "full" ? fpAudio::MatchStyle::full : fpAudio::MatchStyle::gentle;
        const fpAudio::CorrectionGains expected[] = {
            fpAudio::fitCorrection (ref.linked, tk.linked, c.fitRate, style),
            fpAudio::fitCorrection (ref.left, tk.left, c.fitRate, style),
            fpAudio::fitCorrection (ref.right, tk.right, c.fitRate, style)
        };
        // The order must match that of expected above, because k indexes both.
        const char* keys[] = { "linked", "left", "right" };
        // Guards against an empty success: if every gain were zero, the comparisons below would
        // agree without showing that anything was fitted.
        bool anyCorrection = false;
        for (int k = 0; k < 3; ++k)
        {
            const auto& curve = printed[keys[k]];
            // Stops here on a missing or short curve, before the loop indexes its 40 entries.
            ASSERT_EQ (curve.size(), 40) << keys[k];
            for (int b = 0; b < 40; ++b)
            {
                // JSON numbers are read back as doubles and narrowed to float. Exact equality
                // therefore also requires the tool to print enough digits for each float to
                // survive the round trip.
                EXPECT_EQ (static_cast<float> (static_cast<double> (curve[b])),
                           expected[k][static_cast<size_t> (b)]);
                anyCorrection = anyCorrection || expected[k][static_cast<size_t> (b)] != 0.0f;
            }
        }
        EXPECT_TRUE (anyCorrection); // pink against white needs a real correction
    }
}

TEST (SvtoolFit, FailsWithOneLineForBadArgumentsAndFiles)
{
    svtoolTest::TempFolder temp;
    const auto good = profileFile (temp.dir, "good", testSignals::pinkNoise (2, 96000, 0.2f, 4), 48000.0);
    // The first value replaced by a numeric string: JUCE would read it as a number, the profile
    // reader must not.
    const auto stringy = temp.dir.getChildFile ("stringy.json");
    auto text = good.loadFileAsString();
    // The 25 is the length of the search text, so first points just past the opening bracket. The
    // replacement then runs up to the next comma, which swaps exactly one array element and leaves
    // the rest of the profile valid. The search relies on the single space after the colon in the
    // printed JSON.
    const int first = text.indexOf ("\"relative_spectrum_db\": [") + 25;
    text = text.replaceSection (first, text.indexOfChar (first, ',') - first, "\"1.0\"");
    stringy.replaceWithText (text);
    const auto deep = temp.dir.getChildFile ("deep.json");
    deep.replaceWithText (juce::String::repeatedString ("[", 500000));
    // A single-quoted string holding a double quote, then deep nesting.
    const auto quoted = temp.dir.getChildFile ("quoted.json");
    // A depth check that knew only double quotes would take the inner one as the start of a string
    // and miss all the brackets after it.
    quoted.replaceWithText ("['\"', " + juce::String::repeatedString ("[", 100000));
    const auto trailing = temp.dir.getChildFile ("trailing.json");
    // The text begins with a complete, valid profile, so only a reader that looks beyond the end
    // of the first value can refuse it.
    trailing.replaceWithText (good.loadFileAsString() + "\n}garbage");
    const auto g = good.getFullPathName();

    struct Case
    {
        juce::StringArray args;
        const char* says;
    };
    // The files that are not under test are the good profile, so the fault in each row is the one
    // its message names. /dev/zero exists but never ends, so it has to be refused before its
    // content is read. The rates "22050.0.0" and "." contain only digits and dots, which a check
    // of the characters alone would let through.
    const Case cases[] = {
        { { "fit", g, g }, "usage" },
        { { "fit", g, g, "--style" }, "usage" },
        { { "fit", g, g, "--style", "loud" }, "usage" },
        { { "fit", g, "--style", "full" }, "usage" },
        { { "fit", g, g, "--style", "full", "--rate", "0" }, "rate" },
        { { "fit", g, g, "--style", "full", "--rate", "fast" }, "rate" },
        { { "fit", temp.dir.getChildFile ("none.json").getFullPathName(), g, "--style", "full" },
          "does not exist" },
        { { "fit", g, stringy.getFullPathName(), "--style", "gentle" }, "not a valid profile" },
        { { "fit", deep.getFullPathName(), g, "--style", "gentle" }, "nests deeper" },
        { { "fit", quoted.getFullPathName(), g, "--style", "gentle" }, "nests deeper" },
        { { "fit", g, trailing.getFullPathName(), "--style", "gentle" }, "after the JSON value" },
        { { "fit", "/dev/zero", g, "--style", "gentle" }, "not a regular file" },
        { { "fit", g, temp.dir.getFullPathName(), "--style", "gentle" }, "not a regular file" },
        { { "fit", g, g, "--style", "full", "--rate", "22050.0.0" }, "rate" },
        { { "fit", g, g, "--style", "full", "--rate", "." }, "rate" },
    };
    for (const auto& c : cases)
    {
        svtoolTest::expectOneLineFailure (svtoolTest::svtool (c.args), c.says, c.args.joinIntoString (" "));
    }
}
