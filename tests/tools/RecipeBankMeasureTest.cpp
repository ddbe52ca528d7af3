/*
 * Checks the similarity figures stored in the embedded recipe bank by measuring them again. One
 * generated performance is rendered through an entry's old and new recipes with svtool, each
 * render is profiled with svtool, and its distance from the tone's reference profile becomes a
 * score. The score must match the stored one closely, so a change in the generator, the renderer
 * or the analysis that shifts the sound can fail this test.
 */
#include "engine/analysis/Profile.h"
#include "processor/ToneRecord.h"
#include "tests/tools/SvtoolTestSupport.h"

#include "BinaryData.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Our reference performance, as the recipe generator plays it.
juce::File makePerformance (const juce::File& dir)
{
    const auto take = dir.getChildFile ("performance.wav");
    // The stored similarities belong to this exact performance: another seed, length, level or
    // pickup would move the measured values away from them.
    svtoolTest::writeDigenTake (take, { "--kind", "mixed", "--seconds", "12", "--level", "mf", "--seed",
                                        "4242", "--pickup", "bridge" });
    return take;
}

// 1 / (1 + the RMS dB distance) between the tone's reference profile and the profile of the
// performance rendered through `recipe` (with the effect switches following their mixes).
double measuredSimilarity (const juce::File& dir, const juce::File& take, int tone, const juce::var& recipe,
                           const juce::String& label)
{
    // The recipe's object is shared with the parsed bank, so the switches are set on a clone and
    // the bank stays as it was read.
    const juce::DynamicObject::Ptr settings = recipe.getDynamicObject()->clone();
    // A delay of 0.3 gives delayOn 1. A recipe without the id reads as 0 and gives 0, which
    // matters because delayOn is on by default.
    settings->setProperty ("delayOn", (double) recipe["delay"] > 0.0 ? 1 : 0);
    settings->setProperty ("chorusOn", (double) recipe["chorusMix"] > 0.0 ? 1 : 0);
    settings->setProperty ("reverbOn", (double) recipe["reverb"] > 0.0 ? 1 : 0);
    const auto settingsFile = dir.getChildFile (label + ".json");
    settingsFile.replaceWithText (juce::JSON::toString (juce::var (settings.get())));
    const auto out = dir.getChildFile (label + ".wav");
    const auto render = svtoolTest::svtool ({ "render", "--settings", settingsFile.getFullPathName(),
                                              take.getFullPathName(), out.getFullPathName() });
    EXPECT_EQ (render.exitCode, 0) << render.err;
    const auto profile = svtoolTest::svtool ({ "profile", out.getFullPathName() });
    EXPECT_EQ (profile.exitCode, 0) << profile.err;
    const auto measured = fpAudio::Profile::fromJsonText (profile.out);
    const auto reference = toneLibrary::profileForTone (tone);
    EXPECT_TRUE (measured.valid && reference.valid);
    // Identical profiles score 1. If every band is off by 3 dB, the RMS is 3 and the score is 1 /
    // (1 + 3) = 0.25.
    double sum = 0.0;
    for (size_t b = 0; b < measured.linked.size(); ++b)
        sum += std::pow ((double) reference.linked[b] - (double) measured.linked[b], 2.0);
    return 1.0 / (1.0 + std::sqrt (sum / (double) measured.linked.size()));
}
} // namespace

// The similarities in the recipe bank are measurements: rendering the reference performance
// through an entry's old and new recipes gives them again.
TEST (RecipeBank, SimilaritiesAreMeasuredFromRenders)
{
    int size = 0;
    const char* data = BinaryData::getNamedResource ("EQAuditions_json", size);
    ASSERT_NE (data, nullptr);
    const auto bank = juce::JSON::parse (juce::String::fromUTF8 (data, size));
    const auto* entries = bank["entries"].getArray();
    ASSERT_TRUE (entries != nullptr && entries->size() >= 2);

    svtoolTest::TempFolder temp;
    const auto take = makePerformance (temp.dir);
    for (const int k : { 0, 3 })
    {
        const auto& e = entries->getReference (k);
        SCOPED_TRACE (e["id"].toString());
        const int tone = (int) e["index"];
        // Around a similarity of 0.25 this tolerance allows about 0.01 dB of RMS distance. The
        // labels keep the four renders in separate files.
        EXPECT_NEAR (measuredSimilarity (temp.dir, take, tone, e["old"], "old" + juce::String (k)),
                     (double) e["oldSimilarity"], 6.0e-4);
        EXPECT_NEAR (measuredSimilarity (temp.dir, take, tone, e["new"], "new" + juce::String (k)),
                     (double) e["newSimilarity"], 6.0e-4);
    }
}
