// Every text colour of the editor's looks against the colour it is drawn on reaches 4.5:1 (3:1
// for text of 18 points and more), by the relative-luminance contrast ratio of sRGB colours. The
// colours come from the colour tables the looks are built from, for the effects pedals from the
// pedal pictures themselves under each caption and value, and for the cards' buttons from
// pictures of the cards as they paint themselves.
#include "processor/Processor.h"
#include "tests/ui/LibraryTestKit.h"
#include "tests/ui/PixelColours.h"
#include "ui/ControlSettings.h"
#include "ui/EditorLooks.h"
#include "ui/Palette.h"
#include "ui/SpacePedalLooks.h"
#include "ui/cards/EffectsCard.h"
#include "ui/cards/LooperCard.h"
#include "ui/cards/ResourceImage.h"
#include "ui/cards/SpacePedalBody.h"
#include "ui/eq/OutputEQView.h"
#include "ui/hardware/GraphicEqFace.h"
#include "ui/library/LibrarySidebar.h"
#include "ui/library/SongBrowser.h"
#include "ui/library/SongNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
double channel (juce::uint8 v)
{
    const double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow ((c + 0.055) / 1.055, 2.4);
}

double luminance (juce::Colour c)
{
    return 0.2126 * channel (c.getRed()) + 0.7152 * channel (c.getGreen()) + 0.0722 * channel (c.getBlue());
}

// The ratio of two opaque colours; a translucent text or fill is first laid over what lies below.
double contrast (juce::Colour text, juce::Colour background)
{
    const double a = luminance (background.overlaidWith (text)), b = luminance (background);
    return (std::max (a, b) + 0.05) / (std::min (a, b) + 0.05);
}

double required (float points)
{
    return points >= 18.0f ? 3.0 : 4.5;
}

struct Pair
{
    const char* where;
    juce::Colour text, background;
    float points;
};

// A colour of one of the looks' colour tables.
juce::Colour colourIn (const std::vector<std::pair<int, juce::Colour>>& table, int id)
{
    for (const auto& [colourId, colour] : table)
        if (colourId == id)
            return colour;
    ADD_FAILURE() << "the look sets no colour " << id;
    return {};
}

juce::Colour lookColour (int id)
{
    return colourIn (controlSettings::editorLookColours(), id);
}

juce::Colour pickerColour (int id)
{
    return colourIn (controlSettings::songPickerColours(), id);
}

// What a button shows in a state, measured on a picture of its place in `parent` painted with
// everything in it: the fill is the colour of most of its inside (kept off the outline and the
// rounded corners), the text the inside's pixel that stands out from the fill the most. A glyph's
// edge pixels lie between the two colours, so the measure can only come out under the real one.
struct Shown
{
    juce::Colour text, fill;
};

Shown shownIn (juce::Component& parent, juce::Button& button, juce::Button::ButtonState state)
{
    button.setState (state);
    const auto image = parent.createComponentSnapshot (button.getBounds(), true, 1.0f);
    button.setState (juce::Button::buttonNormal);

    const auto counts = pixelColours::counts (image, image.getBounds().reduced (4));
    Shown shown;
    shown.fill = pixelColours::commonest (counts, {});
    shown.text = shown.fill;
    for (const auto& [argb, count] : counts)
        if (contrast (juce::Colour (argb), shown.fill) > contrast (shown.text, shown.fill))
            shown.text = juce::Colour (argb);
    return shown;
}

// Every enabled button of `buttons`, as it is drawn at rest, under the pointer and pressed, shows
// its text at 4.5:1 or better on its fill (the buttons' text is under 18 points). A disabled
// button is not checked: an inactive control has no contrast to keep.
void expectButtonsRead (juce::Component& parent, std::initializer_list<juce::TextButton*> buttons,
                        const juce::String& where)
{
    const std::pair<juce::Button::ButtonState, const char*> states[] = {
        { juce::Button::buttonNormal, "at rest" },
        { juce::Button::buttonOver, "under the pointer" },
        { juce::Button::buttonDown, "pressed" },
    };
    for (auto* button : buttons)
    {
        if (!button->isEnabled())
            continue;
        for (const auto& [state, name] : states)
        {
            const auto shown = shownIn (parent, *button, state);
            EXPECT_GE (contrast (shown.text, shown.fill), 4.5)
                << where << ", \"" << button->getButtonText() << "\" " << name << ": "
                << shown.text.toDisplayString (false) << " on " << shown.fill.toDisplayString (false)
                << " is " << contrast (shown.text, shown.fill) << ":1";
        }
    }
}
} // namespace

// Checks of the ratio itself against known values: black on white is 21:1, a colour on itself 1:1,
// and the mid grey 0xff777777 on white just passes 4.5:1.
TEST (LookContrast, RatioOfKnownPairs)
{
    EXPECT_NEAR (contrast (juce::Colours::black, juce::Colours::white), 21.0, 1e-9);
    EXPECT_NEAR (contrast (juce::Colour (0xff336699), juce::Colour (0xff336699)), 1.0, 1e-9);
    EXPECT_NEAR (contrast (juce::Colour (0xff777777), juce::Colours::white), 4.48, 0.01);
    // A half-transparent white on black reads as the mid grey it makes.
    EXPECT_NEAR (contrast (juce::Colours::white.withAlpha (0.5f), juce::Colours::black),
                 contrast (juce::Colours::black.overlaidWith (juce::Colours::white.withAlpha (0.5f)),
                           juce::Colours::black),
                 1e-9);
}

// The looks' tables: the framework controls in the editor's look, its dialogs, the song picker's
// menus, the editor's own looks and cards, the library, the output EQ view and the EQ plate.
TEST (LookContrast, EveryTextColourReadsOnItsBackground)
{
    const auto window = lookColour (juce::ResizableWindow::backgroundColourId);
    const auto textField = lookColour (juce::TextEditor::backgroundColourId);
    const auto menu = pickerColour (juce::PopupMenu::backgroundColourId);
    namespace library = libraryColours;
    namespace browser = songBrowser::colours;
    namespace plate = graphicEQFace::colours;

    std::vector<Pair> pairs{
        // The editor's look: the framework's controls and dialogs.
        { "label", lookColour (juce::Label::textColourId), window, 12.0f },
        { "button", lookColour (juce::TextButton::textColourOffId),
          lookColour (juce::TextButton::buttonColourId), 14.0f },
        { "combo box", lookColour (juce::ComboBox::textColourId),
          lookColour (juce::ComboBox::backgroundColourId), 14.0f },
        { "slider value", lookColour (juce::Slider::textBoxTextColourId), window, 12.0f },
        { "dialog", lookColour (juce::AlertWindow::textColourId),
          lookColour (juce::AlertWindow::backgroundColourId), 16.0f },
        { "dialog button", lookColour (juce::TextButton::textColourOffId),
          lookColour (juce::TextButton::buttonColourId), 14.0f },
        { "text field", lookColour (juce::TextEditor::textColourId), textField, 16.0f },
        { "selected text", lookColour (juce::TextEditor::highlightedTextColourId),
          textField.overlaidWith (lookColour (juce::TextEditor::highlightColourId)), 16.0f },
        // The song picker's menus.
        { "menu item", pickerColour (juce::PopupMenu::textColourId), menu, 14.0f },
        { "menu header", pickerColour (juce::PopupMenu::headerTextColourId), menu, 14.0f },
        { "highlighted menu item", pickerColour (juce::PopupMenu::highlightedTextColourId),
          menu.overlaidWith (pickerColour (juce::PopupMenu::highlightedBackgroundColourId)), 14.0f },
        // The editor's looks: card buttons off and on, the learn block, the status line.
        { "card button", palette::accent, palette::raised, 16.0f },
        { "card button on", palette::text, cardButtonColours::on, 16.0f },
        { "chosen card button", palette::text,
          palette::background.overlaidWith (palette::accent.withAlpha (0.28f)), 16.0f },
        { "learn button", palette::background, palette::accent, 16.0f },
        { "status line", palette::muted, palette::background, 12.0f },
        // The cards (tuner, looper, metronome, setup, account) on their panel.
        { "card title", palette::accent, palette::panel, 13.0f },
        { "card text", palette::text, palette::panel, 12.0f },
        { "card hint", palette::muted, palette::panel, 11.0f },
        { "tuner off pitch", palette::amber, palette::panel, 14.0f },
        { "looper recording", palette::red, palette::panel, 26.0f },
        { "looper playing", palette::accent, palette::panel, 26.0f },
        { "second data colour", palette::violet, palette::background, 11.0f },
        { "warning", palette::amber, palette::background, 12.0f },
        // The library sidebar and the song browser.
        { "library title", library::light, library::background, 16.0f },
        { "library second line", library::muted, library::background, 14.0f },
        { "library star", library::accent, library::background, 29.0f },
        { "selected row title", library::light, library::selected, 16.0f },
        { "selected row second line", library::muted, library::selected, 14.0f },
        { "library search", library::light, library::background, 13.0f },
        { "browser selected row", browser::lightText,
          browser::panelColour.overlaidWith (browser::mint.withAlpha (0.12f)), 15.0f },
        { "browser lead", songBrowser::categoryColour ("Lead"), browser::panelColour, 12.0f },
        { "browser rhythm", songBrowser::categoryColour ("Rhythm"), browser::panelColour, 12.0f },
        { "browser clean", songBrowser::categoryColour ("Clean"), browser::panelColour, 12.0f },
        { "browser favourite", browser::amber, browser::fieldColour, 14.0f },
        // The output EQ view and the EQ plate's lettering on the plate's lightest and darkest ends.
        { "EQ view labels", outputEQColours::labelColour, outputEQColours::backgroundColour, 11.0f },
        { "plate lettering (top)", plate::lettering, plate::plateTop, 10.0f },
        { "plate lettering (bottom)", plate::lettering, plate::plateBottom, 10.0f },
        { "plate value text", plate::valueText, plate::plateBottom, 12.0f },
    };
    // The key badges' short keys, bold 20 points, on each of the three badge colours.
    for (const auto& badge : library::badges)
        pairs.push_back ({ "key badge", library::accent, badge, 20.0f });

    for (const auto& p : pairs)
        EXPECT_GE (contrast (p.text, p.background), required (p.points))
            << p.where << ": " << p.text.toDisplayString (true) << " on "
            << p.background.toDisplayString (true) << " is " << contrast (p.text, p.background) << ":1";
}

// The effects pedals: each knob's caption and value text against the picture's own pixels under
// it (their median by luminance; the picture faded over the window's colour while the pedal is
// off, and under the value plate where the pedal has one), in both states.
TEST (LookContrast, EffectsPedalLetteringReadsOnThePictures)
{
    FretprintProcessor processor;
    FretprintEditor::EffectsCard card;
    card.initialise (processor.parameters);
    card.setSize (1132, 466);
    const char* const pictures[] = { "spacedelayv1_png", "spacechorusv1_png", "spacereverbv1_png" };

    // The median colour of the picture over an area of the card, as drawn for the pedal's state.
    const auto faceUnder = [&] (int pedal, juce::Rectangle<int> area, bool on)
    {
        const auto image = resourceImage (pictures[pedal]);
        EXPECT_TRUE (image.isValid()) << pictures[pedal];
        const auto body = spacePedals::bodyBounds (pedal);
        std::vector<juce::Colour> colours;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const int ix = (int) ((x + 0.5f - body.getX()) * image.getWidth() / body.getWidth());
                const int iy = (int) ((y + 0.5f - body.getY()) * image.getHeight() / body.getHeight());
                if (ix < 0 || iy < 0 || ix >= image.getWidth() || iy >= image.getHeight())
                    continue;
                const auto pixel = image.getPixelAt (ix, iy);
                colours.push_back (palette::background.overlaidWith (
                    pixel.withMultipliedAlpha (spacePedals::bodyOpacity (pedal, on))));
            }
        EXPECT_FALSE (colours.empty());
        std::sort (colours.begin(), colours.end(),
                   [] (juce::Colour a, juce::Colour b) { return luminance (a) < luminance (b); });
        return colours.empty() ? palette::background : colours[colours.size() / 2];
    };

    for (int k = 0; k < FretprintEditor::EffectsCard::knobCount; ++k)
    {
        const auto& knob = card.knobs[(size_t) k];
        const int pedal = FretprintEditor::EffectsCard::knobSpecs[(size_t) k].pedal;
        const auto& letters = spacePedals::lettering (pedal);
        juce::Rectangle<int> valueArea;
        for (auto* child : knob.getChildren())
            if (dynamic_cast<juce::Label*> (child) != nullptr)
                valueArea = child->getBounds() + knob.getPosition();
        ASSERT_FALSE (valueArea.isEmpty()) << k;
        const juce::Rectangle<int> captionArea (knob.getX() - 10, knob.getY() - 20, knob.getWidth() + 20, 20);

        for (const bool on : { true, false })
            for (const bool live : { true, false })
            {
                if (!on && live)
                    continue; // an off pedal's knobs are disabled
                const auto text = letters.forKnob (live);
                const auto caption = faceUnder (pedal, captionArea, on);
                auto value = faceUnder (pedal, valueArea, on);
                if (!letters.valuePlate.isTransparent())
                    value = value.overlaidWith (
                        letters.valuePlate.withMultipliedAlpha (spacePedals::bodyOpacity (pedal, on)));
                const auto state = juce::String (knob.getTitle()) + (on ? ", pedal on" : ", pedal off")
                                   + (live ? ", knob live" : ", knob disabled");
                EXPECT_GE (contrast (text, caption), 4.5)
                    << state << ", caption: " << contrast (text, caption) << ":1 on "
                    << caption.toDisplayString (false);
                EXPECT_GE (contrast (text, value), 4.5) << state << ", value: " << contrast (text, value)
                                                        << ":1 on " << value.toDisplayString (false);
            }
    }
}

// The cards' buttons as the card draws them: the looper's in each of its states (the first button
// reading Record, Close loop, Overdub and End overdub, filled with its state's colour while on),
// and the song browser's in both of its modes (the All songs and Favorites switches filled with
// their colours while chosen).
TEST (LookContrast, CardButtonsReadInEveryState)
{
    libraryTest::Folder folder;
    FretprintProcessor processor{ folder.favourites() };
    processor.prepareToPlay (48000.0, 512);

    FretprintEditor::LooperCard looper;
    looper.title = "LOOPER";
    looper.processor = &processor;
    looper.setSize (480, 300);
    using P = FretprintProcessor;
    const std::pair<int, const char*> looperStates[] = { { P::looperIdle, "empty" },
                                                         { P::looperRecording, "recording" },
                                                         { P::looperPlaying, "playing" },
                                                         { P::looperOverdubbing, "overdubbing" },
                                                         { P::looperStopped, "stopped" } };
    for (const auto& [state, name] : looperStates)
    {
        processor.looperState = state;
        processor.looperLength = state == P::looperIdle || state == P::looperRecording ? 0 : 48000 * 8;
        processor.looperPosition = 48000 * 2;
        looper.refresh();
        expectButtonsRead (
            looper, { &looper.recordButton, &looper.playButton, &looper.stopButton, &looper.clearButton },
            juce::String ("looper ") + name);
    }
    // The first button is on, filled with its state's colour, while recording and overdubbing.
    processor.looperState = P::looperRecording;
    looper.refresh();
    EXPECT_EQ (looper.recordButton.getButtonText(), "Close loop");
    EXPECT_TRUE (looper.recordButton.getToggleState());
    processor.looperState = P::looperOverdubbing;
    looper.refresh();
    EXPECT_EQ (looper.recordButton.getButtonText(), "End overdub");
    EXPECT_TRUE (looper.recordButton.getToggleState());
    processor.looperState = P::looperIdle;

    FretprintEditor::SongBrowserState saved;
    juce::Component owner;
    songBrowser::Browser browser (
        songBrowser::Browser::Context{ processor, libraryTest::songs(), saved, &owner, [] (int) {} });
    expectButtonsRead (browser, { &browser.allButton, &browser.favoritesButton, &browser.loadButton },
                       "browser, all songs");
    EXPECT_TRUE (browser.allButton.getToggleState());
    browser.favoritesButton.onClick();
    EXPECT_TRUE (browser.favoritesButton.getToggleState());
    expectButtonsRead (browser, { &browser.allButton, &browser.favoritesButton, &browser.loadButton },
                       "browser, favourites");
}
