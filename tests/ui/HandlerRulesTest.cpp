/*
 * Checks the rules behind the editor's handlers as plain functions: tempo text and steps, moving
 * through a list with disabled items, the pedal scroll position and which card is open. Only the
 * last test needs a processor, since it changes parameters in a real tree and reads them back.
 */
#include "ui/handlers/HandlerRules.h"
#include "processor/Processor.h"
#include "tests/ui/LibraryTestKit.h"

#include <gtest/gtest.h>

using namespace handlerRules;

TEST (HandlerRules, TempoEntryAndSteps)
{
    // The range of 30 to 300 includes both ends. Spaces around the number are ignored and a
    // trailing point is accepted, but a lone point, a second point, a minus or a letter refuses
    // the whole text. A non-zero host tempo refuses even a valid 120.
    const struct
    {
        const char* text;
        float host;
        double accepted; // 0: refused
    } entries[] = {
        { "120.5", 0.0f, 120.5 }, { " 300 ", 0.0f, 300.0 }, { "30", 0.0f, 30.0 }, { "1.2.3", 0.0f, 0 },
        { "29", 0.0f, 0 },        { "301", 0.0f, 0 },       { "", 0.0f, 0 },      { "12a", 0.0f, 0 },
        { "-120", 0.0f, 0 },      { "120", 95.0f, 0 },      { ".", 0.0f, 0 },     { "99.", 0.0f, 99.0 },
    };
    for (const auto& e : entries)
    {
        const auto result = acceptTempoText (e.text, e.host);
        EXPECT_EQ (result.has_value(), e.accepted > 0) << e.text;
        if (result)
        {
            EXPECT_DOUBLE_EQ (*result, e.accepted) << e.text;
        }
    }

    // A step goes to the next whole number, so 120.4 becomes 121 or 120, while 120 becomes 121 or
    // 119. Results stay within 30 to 300.
    const struct
    {
        double from;
        int direction;
        double to;
    } steps[] = { { 120.4, 1, 121 }, { 120.4, -1, 120 }, { 120, 1, 121 }, { 120, -1, 119 },
                  { 300, 1, 300 },   { 30, -1, 30 },     { 29.5, 1, 30 }, { 300.5, -1, 300 } };
    for (const auto& s : steps)
        EXPECT_DOUBLE_EQ (steppedTempo (s.from, s.direction), s.to) << s.from << " " << s.direction;
}

TEST (HandlerRules, AdjacentEnabledItemWraps)
{
    const std::vector<bool> models{ true, true, false, true }; // item 2 disabled
    EXPECT_EQ (adjacentEnabledItem (models, 3, 1), 0);         // last wraps to first
    EXPECT_EQ (adjacentEnabledItem (models, 0, -1), 3);
    EXPECT_EQ (adjacentEnabledItem (models, 1, 1), 3); // skips the disabled item
    EXPECT_EQ (adjacentEnabledItem (models, 3, -1), 1);
    // A sole enabled item finds itself again, while an empty list has no answer and gives -1.
    EXPECT_EQ (adjacentEnabledItem ({ true, false, false }, 0, 1), 0);
    EXPECT_EQ (adjacentEnabledItem ({}, 0, 1), -1);
}

TEST (HandlerRules, PedalScrollAndCards)
{
    // The expected values fit 286 for each step past 3: 11 gives 8 * 286 = 2288.
    EXPECT_EQ (pedalScrollAfterAdding (4), 286);
    EXPECT_EQ (pedalScrollAfterAdding (3), 0);
    EXPECT_EQ (pedalScrollAfterAdding (11), 2288);

    using C = CardVisibility;
    const auto same = [] (C a, C b)
    { return a.tuner == b.tuner && a.looper == b.looper && a.account == b.account; };
    // Toggling an open card closes it; toggling another one opens that and closes the first.
    EXPECT_TRUE (same (toggledCards ({}, Card::tuner), { true, false, false }));
    EXPECT_TRUE (same (toggledCards ({ true, false, false }, Card::tuner), {}));
    EXPECT_TRUE (same (toggledCards ({ true, false, false }, Card::looper), { false, true, false }));
    EXPECT_TRUE (same (toggledCards ({ false, true, false }, Card::account), { false, false, true }));
    EXPECT_TRUE (same (toggledCards ({ false, false, true }, Card::account), {}));
}

// Gestures reach the tree: a plain value through the parameter's own range, and a bool flip.
TEST (HandlerRules, GesturesSetTheTree)
{
    libraryTest::Folder folder;
    FretprintProcessor processor (folder.favourites());
    ASSERT_TRUE (setWithGesture (processor.parameters, "globalBpm", 133.0f));
    EXPECT_NEAR (processor.value ("globalBpm"), 133.0f, 0.01f);
    ASSERT_TRUE (setWithGesture (processor.parameters, "eq750", 0.0f));
    EXPECT_NEAR (processor.value ("eq750"), 0.0f, 1.0e-4f);
    // Read first instead of assumed, so the check holds whatever state the pedal starts in.
    const bool before = processor.value ("pedalOn") > 0.5f;
    ASSERT_TRUE (toggleWithGesture (processor.parameters, "pedalOn"));
    EXPECT_EQ (processor.value ("pedalOn") > 0.5f, !before);
    EXPECT_FALSE (setWithGesture (processor.parameters, "noSuchParameter", 1.0f));
}
