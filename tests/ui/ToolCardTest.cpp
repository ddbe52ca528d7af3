#include "ui/cards/ToolCard.h"

#include "CardTestKit.h"

#include <gtest/gtest.h>

// The close box answers only once the frame has been painted, only inside the box and only
// with a callback set.
TEST (ToolCard, CloseBoxClicks)
{
    FretprintEditor::ToolCard card;
    card.title = "TUNER";
    card.setSize (380, 300);
    int closes = 0;
    card.onClose = [&closes] { ++closes; };

    cardTest::click (card, { 354.0f, 24.0f });
    EXPECT_EQ (closes, 0) << "closed before the first paint";
    EXPECT_TRUE (card.closeBox.isEmpty());

    cardTest::render (card);
    EXPECT_EQ (card.closeBox, juce::Rectangle<int> (336, 8, 36, 32));

    const struct
    {
        float x, y;
        bool closes;
    } cases[] = {
        { 354.0f, 24.0f, true },  // centre of the box
        { 336.0f, 8.0f, true },   // its top-left pixel
        { 371.0f, 39.0f, true },  // its bottom-right pixel
        { 372.0f, 24.0f, false }, // just right of it
        { 354.0f, 40.0f, false }, // just below it
        { 335.0f, 24.0f, false }, // just left of it
        { 60.0f, 24.0f, false },  // on the title
        { 190.0f, 150.0f, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.x << ", " << c.y);
        const int before = closes;
        cardTest::click (card, { c.x, c.y });
        EXPECT_EQ (closes - before, c.closes ? 1 : 0);
    }

    card.onClose = nullptr;
    cardTest::click (card, { 354.0f, 24.0f }); // no callback: nothing happens, no crash
    EXPECT_EQ (closes, 3);
}

// The close box follows the card's width at the next paint.
TEST (ToolCard, CloseBoxFollowsWidth)
{
    FretprintEditor::ToolCard card;
    for (int width : { 480, 200, 44 })
    {
        card.setSize (width, 120);
        cardTest::render (card);
        EXPECT_EQ (card.closeBox, juce::Rectangle<int> (width - 44, 8, 36, 32)) << width;
    }
}
