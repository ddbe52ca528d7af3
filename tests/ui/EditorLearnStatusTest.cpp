// The status line around a re-apply of the session's cached take: the editor claims a match only
// once it exists, and a re-apply overtaken by a tone load ends with a true status.
#include "tests/processor/RoadKit.h"
#include "tests/support/TestSignals.h"
#include "ui/EditorText.h"

#include <gtest/gtest.h>

namespace
{
const juce::String applying = "Applying your cached performance to this tone...";
const juce::String matchedCached = "Matched using this session's cached performance.";

juce::String shown (const FretprintProcessor& p)
{
    return customerUI::statusLine (p.status(), true, p.matched.load(), "Tone");
}
} // namespace

TEST (EditorLearnStatus, ReapplyClaimsTheMatchOnlyOnceItExists)
{
    using namespace roadKit;
    constexpr int block = 512;
    auto p = prepared (block);
    p->learn();
    play (*p, testSignals::pinkNoise (2, 48000 * 4, 0.1f, 7), block);
    p->learn();
    play (*p, silence (block), block);
    ASSERT_TRUE (waitFor ([&] { return idle (*p) && p->matched.load(); })) << p->status();
    ASSERT_TRUE (p->cachedTake.load());

    // A tone load asks for the re-apply; until the analysis has fitted it nothing is matched,
    // and the line says what is happening rather than "EQ Match applied.".
    p->stopThread (-1);
    p->matched = false;
    p->toneJustLoaded = true;
    play (*p, silence (block), block);
    ASSERT_EQ (p->learnState.load(), FretprintProcessor::learnApplyCached);
    EXPECT_EQ (p->status(), applying);
    EXPECT_EQ (shown (*p), applying);

    // Another tone loads before the analysis finishes (the generation moves on without a
    // control-change notice): the stale re-apply is dropped and the take re-applied to the tone
    // now loaded, ending matched.
    ++p->generation;
    p->startThread();
    ASSERT_TRUE (waitFor ([&] { return idle (*p); }));
    for (int i = 0; i < 4 && p->status() != matchedCached; ++i)
    {
        play (*p, silence (block), block);
        ASSERT_TRUE (waitFor ([&] { return idle (*p); }));
    }
    EXPECT_EQ (p->status(), matchedCached);
    EXPECT_TRUE (p->matched.load());
    EXPECT_EQ (shown (*p), "EQ Match applied.");
}
