/*
 * Checks the effects card through tables of inputs to its text functions and through a live card
 * on a real processor. The live tests write a parameter with set, or click a button through Bench,
 * then read the outcome from the parameter tree or the card's controls, so the link is tested in
 * both directions. Tests that loop over live cases build a new Bench each time, so no parameter
 * value carries over. The last test needs no processor: it paints pedal bodies into an image and
 * reads single pixels.
 */
#include "ui/cards/EffectsCard.h"

#include "CardTestKit.h"
#include "processor/Processor.h"
#include "ui/cards/SpacePedalBody.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using Card = FretprintEditor::EffectsCard;

float raw (FretprintProcessor& p, const char* id)
{
    return p.parameters.getRawParameterValue (id)->load();
}

void set (FretprintProcessor& p, const char* id, float value)
{
    auto* parameter = p.parameters.getParameter (id);
    // Values come in real units, such as 300 for a time in ms, but setValueNotifyingHost expects 0
    // to 1. Its notification is what lets the card follow the change.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// The text in a knob's value box.
juce::String shownText (juce::Slider& knob)
{
    for (auto* child : knob.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label->getText();
    return "(no value box)";
}

// A card initialised on a real processor's tree, at its design size.
struct Bench
{
    // Declared before the card so that it is destroyed after it: the card must not outlive the
    // parameter tree it was initialised on.
    FretprintProcessor processor;
    Card card;

    Bench()
    {
        card.initialise (processor.parameters);
        card.setSize (1132, 470);
    }

    // A real click: the button handles it from the message queue.
    void click (juce::Button& button)
    {
        button.triggerClick();
        // triggerClick only posts a message, so without this loop the checks would run before the
        // click had any effect.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    }
};
} // namespace

TEST (EffectsCard, ValueTexts)
{
    // Sync replaces the text of knob 1 and a non-zero room that of knob 8, so the table also
    // crosses them: knob 8 with sync on still reads 1.5 s, and knob 1 with room 3 still reads 300
    // ms. Percentages round to whole numbers, with 0.125 (12.5%) going up to 13%.
    const struct
    {
        int k;
        double x;
        float sync, room;
        const char* text;
    } cases[] = {
        { 0, 0.12, 0.0f, 0.0f, "12%" },     { 0, 0.125, 0.0f, 0.0f, "13%" },
        { 1, 300.4, 0.0f, 0.0f, "300 ms" }, { 1, 300.4, 1.0f, 0.0f, "Synced" },
        { 8, 1.5, 1.0f, 0.0f, "1.5 s" },    { 8, 1.5, 0.0f, 3.0f, "Fixed" },
        { 1, 300.0, 0.0f, 3.0f, "300 ms" }, { 5, 1.2, 0.0f, 0.0f, "1.2 Hz" },
        { 9, 0.0, 0.0f, 0.0f, "0 ms" },     { 10, 0.5, 0.0f, 0.0f, "50%" },
        { 6, 1.0, 1.0f, 3.0f, "100%" },     { 2, 0.85, 0.0f, 0.0f, "85%" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "knob " << c.k << " at " << c.x);
        EXPECT_EQ (Card::valueText (c.k, c.x, c.sync, c.room), c.text);
    }

    // The reverse direction, from typed text to a value. On a percent knob both 25% and a bare 40
    // are divided by 100, while ms, Hz and s values are taken as they stand. Text without a number
    // gives 0.
    const struct
    {
        int k;
        const char* text;
        double value;
    } typed[] = { { 0, "25%", 0.25 },   { 0, "40", 0.4 },     { 1, "450 ms", 450.0 },
                  { 5, "2.5 Hz", 2.5 }, { 8, " 3.2 s", 3.2 }, { 4, "abc", 0.0 } };
    for (const auto& t : typed)
        EXPECT_NEAR (Card::textValue (t.k, t.text), t.value, 1.0e-9) << t.text;
}

TEST (EffectsCard, TempoReadout)
{
    EXPECT_EQ (Card::tempoText (120.0f, false), "120 BPM");
    EXPECT_EQ (Card::tempoText (120.5f, true), "120.5 BPM / HOST");
    // A float holds 87.25 exactly, so this is a true tie, and it is expected to go down, unlike
    // the 12.5% in ValueTexts.
    EXPECT_EQ (Card::tempoText (87.25f, false), "87.2 BPM");
    EXPECT_EQ (Card::tempoText (300.0f, true), "300 BPM / HOST");
}

// Switching a pedal on whose mix is 0 sets the wake mix; a non-zero mix is left alone and a
// switch-off never changes it.
TEST (EffectsCard, FootswitchMixRule)
{
    // The rows are three groups: off at mix 0, where the click writes the pedal's own wake mix;
    // off at another mix, which must survive even below the wake mix, as 0.05 does for pedal 2;
    // and on, where the click only switches off and a mix of 0 stays 0.
    const struct
    {
        int pedal;
        bool startsOn;
        float mix, expected;
    } cases[] = {
        { 0, false, 0.0f, 0.12f }, { 1, false, 0.0f, 0.25f }, { 2, false, 0.0f, 0.12f },
        { 0, false, 0.3f, 0.3f },  { 1, false, 0.6f, 0.6f },  { 2, false, 0.05f, 0.05f },
        { 0, true, 0.0f, 0.0f },   { 1, true, 0.0f, 0.0f },   { 2, true, 0.4f, 0.4f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message()
                      << "pedal " << c.pedal << (c.startsOn ? " on" : " off") << ", mix " << c.mix);
        Bench bench;
        const auto& spec = Card::footswitchSpecs[(size_t) c.pedal];
        set (bench.processor, spec.parameterId, c.startsOn ? 1.0f : 0.0f);
        set (bench.processor, spec.mixId, c.mix);
        bench.click (bench.card.footswitches[(size_t) c.pedal]);
        EXPECT_EQ (raw (bench.processor, spec.parameterId) > 0.5f, !c.startsOn);
        EXPECT_NEAR (raw (bench.processor, spec.mixId), c.expected, 1.0e-6f);
    }
}

// A pedal switched on from elsewhere (a loaded tone, the host) keeps its mix of 0: the mix rule
// belongs to the player's click, while the card still follows the new switch state.
TEST (EffectsCard, SwitchedOnByItsParameterKeepsTheMix)
{
    for (int pedal = 0; pedal < Card::pedalCount; ++pedal)
    {
        SCOPED_TRACE (pedal);
        Bench bench;
        const auto& spec = Card::footswitchSpecs[(size_t) pedal];
        // This order makes the last call a real change from off to on with the mix already at 0,
        // the same state in which a click would write the wake mix.
        set (bench.processor, spec.parameterId, 0.0f);
        set (bench.processor, spec.mixId, 0.0f);
        set (bench.processor, spec.parameterId, 1.0f);
        EXPECT_TRUE (bench.card.footswitches[(size_t) pedal].getToggleState());
        EXPECT_EQ (raw (bench.processor, spec.mixId), 0.0f);
        // Knobs 0, 4 and 7 are the pedals' mix knobs. They must stay usable at a mix of 0, or the
        // player could not turn the pedal up.
        EXPECT_TRUE (bench.card.knobs[pedal == 0 ? 0 : (pedal == 1 ? 4 : 7)].isEnabled());
    }
}

// Which controls refresh() enables, for the switches and values that decide it.
TEST (EffectsCard, Enabling)
{
    // Positions in card.knobs: 0 to 3 belong to the delay, 4 to 6 to the chorus and 7 to 10 to the
    // reverb. Knobs 3 and 10 have no name here and appear as numbers.
    enum
    {
        mix = 0,
        time = 1,
        feedback = 2,
        chorusMix = 4,
        rate = 5,
        depth = 6,
        reverbMix = 7,
        decay = 8,
        preDelay = 9
    };
    struct Case
    {
        const char* what;
        bool locked, delayOn, chorusOn, reverbOn, sync;
        float chorusMixValue, room;
        std::vector<int> enabledKnobs;
        bool footswitches, delayTypeBox, division, reverbBox;
    };
    // A running learn locks every control although all three pedals are on. Sync swaps the time
    // knob for the division box, a chorus mix of 0 leaves only its mix knob usable, and a captured
    // room takes away just the decay. Each knob missing from a case's list must be disabled.
    const Case cases[] = {
        { "delay and reverb on",
          false,
          true,
          false,
          true,
          false,
          0.0f,
          0.0f,
          { mix, time, feedback, 3, reverbMix, decay, preDelay, 10 },
          true,
          true,
          false,
          true },
        { "learn running", true, true, true, true, false, 0.5f, 0.0f, {}, false, false, false, false },
        { "synced delay",
          false,
          true,
          false,
          false,
          true,
          0.0f,
          0.0f,
          { mix, feedback, 3 },
          true,
          true,
          true,
          false },
        { "chorus at zero mix",
          false,
          false,
          true,
          false,
          false,
          0.0f,
          0.0f,
          { chorusMix },
          true,
          false,
          false,
          false },
        { "chorus moving",
          false,
          false,
          true,
          false,
          false,
          0.4f,
          0.0f,
          { chorusMix, rate, depth },
          true,
          false,
          false,
          false },
        { "captured room",
          false,
          false,
          false,
          true,
          false,
          0.0f,
          3.0f,
          { reverbMix, preDelay, 10 },
          true,
          false,
          false,
          true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Bench bench;
        auto& p = bench.processor;
        set (p, "delayOn", c.delayOn ? 1.0f : 0.0f);
        set (p, "chorusOn", c.chorusOn ? 1.0f : 0.0f);
        set (p, "reverbOn", c.reverbOn ? 1.0f : 0.0f);
        set (p, "delaySync", c.sync ? 1.0f : 0.0f);
        set (p, "chorusMix", c.chorusMixValue);
        set (p, "roomIr", c.room);
        // The lock is an argument, not a parameter, so the calls to set cannot bring it in;
        // refresh combines it with the values already in the tree.
        bench.card.refresh (c.locked, 120.0f, false);
        for (int k = 0; k < Card::knobCount; ++k)
        {
            const bool expected =
                std::find (c.enabledKnobs.begin(), c.enabledKnobs.end(), k) != c.enabledKnobs.end();
            EXPECT_EQ (bench.card.knobs[(size_t) k].isEnabled(), expected)
                << Card::knobSpecs[(size_t) k].title;
        }
        for (auto& f : bench.card.footswitches)
            EXPECT_EQ (f.isEnabled(), c.footswitches);
        EXPECT_EQ (bench.card.delayType.isEnabled(), c.delayTypeBox);
        EXPECT_EQ (bench.card.tempoSync.isEnabled(), c.delayTypeBox);
        EXPECT_EQ (bench.card.delayDivision.isEnabled(), c.division);
        EXPECT_EQ (bench.card.reverbType.isEnabled(), c.reverbBox);
    }
}

// A saved room index shows the legacy text, fixes the decay and its text; choosing Studio
// Reverb clears the room and frees the decay again. Sync turns the time text to "Synced".
TEST (EffectsCard, RoomAndSyncTexts)
{
    // No pedal is switched on in this test. By the Enabling cases the decay needs the reverb on
    // and the division box needs the delay on, so the checks rest on a fresh processor starting
    // with both on.
    Bench bench;
    auto& card = bench.card;
    EXPECT_EQ (card.reverbType.getSelectedId(), 1);
    EXPECT_EQ (card.knobs[8].getTextFromValue (card.knobs[8].getValue()), "1.5 s");

    set (bench.processor, "roomIr", 3.0f);
    EXPECT_EQ (card.reverbType.getSelectedId(), 0);
    EXPECT_EQ (card.reverbType.getText(), "Legacy Room (preserved)");
    EXPECT_FALSE (card.knobs[8].isEnabled());
    // Only the room changed, not the decay value, so the card has to renew the text itself.
    // Reading the label catches a missed update, which getTextFromValue would hide.
    EXPECT_EQ (shownText (card.knobs[8]), "Fixed");

    card.reverbType.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (raw (bench.processor, "roomIr"), 0.0f);
    EXPECT_TRUE (card.knobs[8].isEnabled());
    EXPECT_EQ (shownText (card.knobs[8]), "1.5 s");

    set (bench.processor, "time", 300.0f); // the loaded tone's own delay time aside
    EXPECT_EQ (shownText (card.knobs[1]), "300 ms");
    bench.click (card.tempoSync);
    EXPECT_GT (raw (bench.processor, "delaySync"), 0.5f);
    EXPECT_EQ (shownText (card.knobs[1]), "Synced");
    EXPECT_FALSE (card.knobs[1].isEnabled());
    EXPECT_TRUE (card.delayDivision.isEnabled());

    // Typing into a percent knob sets the parameter in real units; a double-click value is the
    // parameter's default.
    card.knobs[0].setValue (card.knobs[0].getValueFromText ("30%"), juce::sendNotificationSync);
    EXPECT_NEAR (raw (bench.processor, "delay"), 0.3f, 1.0e-6f);
    EXPECT_NEAR (card.knobs[0].getDoubleClickReturnValue(), 0.12, 1.0e-6);
    EXPECT_NEAR (card.knobs[4].getDoubleClickReturnValue(), 0.0, 1.0e-6);
}

// Only the paint shows the bypass: a pedal that is off draws its picture at half opacity and a
// dark light; one that is on draws it whole with the lit light.
TEST (EffectsCard, BodyBypassAndLightPixels)
{
    juce::Image white (juce::Image::ARGB, 28, 40, true);
    white.clear (white.getBounds(), juce::Colours::white);
    const struct
    {
        int pedal;
        bool on;
        int bodyAlpha;
        juce::Colour light;
    } cases[] = {
        { 0, true, 255, juce::Colour (0xffff4936) },  { 0, false, 128, juce::Colour (0xff3c1b1b) },
        { 1, true, 255, juce::Colour (0xffff4936) },  { 2, true, 255, juce::Colour (0xff438dff) },
        { 2, false, 128, juce::Colour (0xff13223b) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "pedal " << c.pedal << (c.on ? " on" : " off"));
        juce::Image canvas (juce::Image::ARGB, 1132, 470, true);
        {
            // The inner scope destroys the graphics context before the pixels are read, so all
            // drawing has reached the canvas.
            juce::Graphics g (canvas);
            spacePedals::paintBody (g, c.pedal, c.on, white);
        }
        // Bodies start at x = 42, 426 and 810. One probe lies 40 inside the left edge; the other
        // lies 2 outside, where the canvas must still be fully transparent.
        const int left = 42 + 384 * c.pedal;
        const auto body = canvas.getPixelAt (left + 40, 300);
        EXPECT_NEAR (body.getAlpha(), c.bodyAlpha, 2);
        EXPECT_EQ (canvas.getPixelAt (left - 2, 300).getAlpha(), 0) << "outside the body";
        // Inside the light, left of and below its white highlight.
        const auto centre = spacePedals::lightCentre (c.pedal);
        const auto light =
            canvas.getPixelAt (static_cast<int> (centre.x - 2.0f), static_cast<int> (centre.y + 1.0f));
        EXPECT_NEAR (light.getRed(), c.light.getRed(), 12) << light.toDisplayString (true);
        EXPECT_NEAR (light.getGreen(), c.light.getGreen(), 12) << light.toDisplayString (true);
        EXPECT_NEAR (light.getBlue(), c.light.getBlue(), 12) << light.toDisplayString (true);
    }
}
