/*
 * Binds the knobs, footswitches and boxes of three effect pedals to their parameters and decides
 * which of them can be used. Static tables describe knobs and footswitches, and initialise walks
 * them to make the attachments and text functions. Refresh then derives enabled states and special
 * texts from the parameters; it runs after local changes through refreshKeepingTempo, which reuses
 * the stored tempo. Before initialise the parameter pointer is null, so raw gives 0 and refresh
 * does nothing. Pedal numbers 0, 1 and 2 mean delay, chorus and reverb in the tables, images and
 * loops.
 */
#include "ui/cards/EffectsCard.h"

#include "ui/LookProperties.h"
#include "ui/Palette.h"
#include "ui/cards/ParameterValue.h"
#include "ui/cards/ResourceImage.h"
#include "ui/cards/SpacePedalBody.h"

#include <cmath>

namespace
{
constexpr int knobWidth = 92, knobHeight = 76;

// In the order of knobSpecs: entries 0 to 3 are the delay, 4 to 6 the chorus, 7 to 10 the reverb.
const juce::Point<int> knobPositions[FretprintEditor::EffectsCard::knobCount] = {
    { 67, 92 },  { 205, 92 },  { 67, 186 },  { 205, 186 }, { 520, 186 }, { 451, 92 },
    { 589, 92 }, { 956, 194 }, { 852, 194 }, { 852, 100 }, { 956, 100 },
};
// Indices into knobSpecs. Refresh also uses plain numbers for other knobs, so reordering the table
// means changing both.
constexpr int timeKnob = 1, chorusMixKnob = 4, decayKnob = 8;
} // namespace

using Card = FretprintEditor::EffectsCard;

// The number in each row is the pedal the knob belongs to; it selects the lettering and the on
// state in refresh. The unit sets how a value is written and read.
const std::array<Card::KnobSpec, Card::knobCount> Card::knobSpecs{ {
    { "delay", "Delay mix", "MIX", 0, Unit::percent },
    { "time", "Delay time", "TIME", 0, Unit::milliseconds },
    { "delayFeedback", "Delay feedback", "FEEDBACK", 0, Unit::percent },
    { "delayTone", "Delay repeat tone", "TONE", 0, Unit::percent },
    { "chorusMix", "Chorus mix", "MIX", 1, Unit::percent },
    { "chorusRate", "Chorus rate", "RATE", 1, Unit::hertz },
    { "chorusDepth", "Chorus depth", "DEPTH", 1, Unit::percent },
    { "reverb", "Reverb mix", "MIX", 2, Unit::percent },
    { "reverbDecay", "Reverb decay", "DECAY", 2, Unit::seconds },
    { "reverbPreDelay", "Reverb pre-delay", "PRE-DELAY", 2, Unit::milliseconds },
    { "reverbTone", "Reverb tone", "TONE", 2, Unit::percent },
} };

// The last two fields name the pedal's mix parameter and the mix that footswitchClicked gives it
// when it is switched on at zero.
const std::array<Card::FootswitchSpec, Card::pedalCount> Card::footswitchSpecs{ {
    { "delayOn", "Delay enabled", "delay", 0.12f },
    { "chorusOn", "Chorus enabled", "chorusMix", 0.25f },
    { "reverbOn", "Reverb enabled", "reverb", 0.12f },
} };

juce::String Card::valueText (int k, double x, float delaySync, float roomIr)
{
    // These two texts replace the number where another parameter overrides the knob: a room
    // response fixes the decay, and tempo sync sets the time.
    if (k == decayKnob && roomIr > 0.0f)
        return "Fixed";
    if (k == timeKnob && delaySync > 0.5f)
        return "Synced";
    switch (knobSpecs[(size_t) k].unit)
    {
        case Unit::percent:
            // Percent parameters are held as fractions, so 0.12 reads "12%". The other units are
            // shown as stored.
            return juce::String (std::lround (x * 100.0)) + "%";
        case Unit::milliseconds:
            return juce::String (std::lround (x)) + " ms";
        case Unit::hertz:
            return juce::String (x, 1) + " Hz";
        case Unit::seconds:
            return juce::String (x, 1) + " s";
    }
    return {};
}

double Card::textValue (int k, const juce::String& text)
{
    const double number = text.trim().getDoubleValue();
    // Inverse of valueText's scaling: "35%" and "35" both give 0.35, while "350 ms" gives 350.
    return knobSpecs[(size_t) k].unit == Unit::percent ? number / 100.0 : number;
}

juce::String Card::tempoText (float tempo, bool hostTempo)
{
    // Whole tempos drop the decimal: 120 reads "120 BPM", and 93.5 from the host reads "93.5 BPM /
    // HOST".
    const bool whole = std::floor (tempo) == tempo;
    return (whole ? juce::String (static_cast<int> (tempo)) : juce::String (tempo, 1))
           + (hostTempo ? " BPM / HOST" : " BPM");
}

Card::~EffectsCard()
{
    // Knobs and footswitches let go of their looks before the members are destroyed, as JUCE
    // expects.
    for (auto& knob : knobs)
        knob.setLookAndFeel (nullptr);
    for (auto& footswitch : footswitches)
        footswitch.setLookAndFeel (nullptr);
}

float Card::raw (const char* parameterId) const
{
    if (parameters == nullptr)
        return 0.0f;
    return currentValue (*parameters, parameterId);
}

juce::Colour Card::textColour (int k) const
{
    return spacePedals::lettering (knobSpecs[(size_t) k].pedal).forKnob (knobs[(size_t) k].isEnabled());
}

void Card::initialise (juce::AudioProcessorValueTreeState& tree)
{
    delayImage = resourceImage ("spacedelayv1_png");
    chorusImage = resourceImage ("spacechorusv1_png");
    reverbImage = resourceImage ("spacereverbv1_png");
    // The card's own area lets clicks pass to what lies behind it, while its child controls still
    // receive them.
    setInterceptsMouseClicks (false, true);
    // Set before the loop, because the knobs' text functions read delaySync and roomIr through
    // raw.
    parameters = &tree;

    for (int k = 0; k < knobCount; ++k)
    {
        const auto& spec = knobSpecs[(size_t) k];
        auto& knob = knobs[(size_t) k];
        addAndMakeVisible (knob);
        knob.getProperties().set (lookProperty::spacePedal, spec.pedal);
        knob.setLookAndFeel (&knobLook);
        knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        knob.setRotaryParameters (3.926991f, 8.63938f, true);
        knob.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 92, 19);
        knob.setColour (juce::Slider::textBoxTextColourId, spacePedals::lettering (spec.pedal).text);
        knob.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colours::transparentBlack);
        knob.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
        // Drops an earlier attachment first. Assigning alone would build the new one while the old
        // one was still tied to the knob.
        knobAttachments[(size_t) k].reset();
        knobAttachments[(size_t) k] = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
            tree, spec.parameterId, knob);
        knob.setTitle (spec.title);
        knob.setTooltip (juce::String (spec.title)
                         + " / drag vertically or type a value. Double-click to reset.");
        // The default is stored normalised, so it is converted to the parameter's own range, which
        // the slider uses.
        if (auto* parameter = tree.getParameter (spec.parameterId))
            knob.setDoubleClickReturnValue (true, parameter->convertFrom0to1 (parameter->getDefaultValue()));
        // The attachment installs the parameter's own texts; these replace them.
        knob.textFromValueFunction = [this, k] (double x)
        { return valueText (k, x, raw ("delaySync"), raw ("roomIr")); };
        knob.valueFromTextFunction = [k] (const juce::String& text) { return textValue (k, text); };
        knob.updateText();
    }

    for (int i = 0; i < pedalCount; ++i)
    {
        const auto& spec = footswitchSpecs[(size_t) i];
        auto& footswitch = footswitches[(size_t) i];
        addAndMakeVisible (footswitch);
        footswitch.setButtonText ("On");
        footswitch.setTitle (spec.title);
        footswitch.setTooltip (
            juce::String (spec.title)
            + " / click the footswitch to enable or bypass without losing the knob settings.");
        footswitch.getProperties().set (lookProperty::spacePedal, i);
        footswitch.setLookAndFeel (&footLook);
        footswitchAttachments[(size_t) i] =
            std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (tree, spec.parameterId,
                                                                                    footswitch);
        footswitch.onClick = [this, i] { footswitchClicked (i); };
    }

    addAndMakeVisible (tempoSync);
    tempoSync.setTitle ("Delay tempo sync");
    tempoSyncAttachment =
        std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (tree, "delaySync", tempoSync);
    // JUCE calls a button's listeners before onClick, so the attachment has already written
    // delaySync when refresh reads it.
    tempoSync.onClick = [this] { refreshKeepingTempo(); };

    addAndMakeVisible (delayType);
    delayType.setTitle ("Delay type");
    // Filled before the attachment, which picks the item for the current value as it is created.
    delayType.addItemList ({ "Normal delay", "Slapback" }, 1);
    delayTypeAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
        tree, "delayMode", delayType);
    addAndMakeVisible (delayDivision);
    delayDivision.setTitle ("Delay note division");
    delayDivision.addItemList ({ "Quarter", "Eighth", "Dotted eighth", "Sixteenth" }, 1);
    delayDivisionAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
        tree, "delayDivision", delayDivision);

    addAndMakeVisible (reverbType);
    reverbType.setTitle ("Reverb type");
    reverbType.addItem ("Studio Reverb", 1);
    reverbType.setTooltip (
        "20 spaces, from intimate rooms to expansive venues. Studio Reverb is the default and "
        "has adjustable decay. Imported room responses retain their source credits.");
    if (auto* room = tree.getParameter ("roomIr"))
    {
        // An ordinary box attachment would not fit: the box has one item, yet roomIr may hold a
        // non-zero value that has no entry.
        roomAttachment = std::make_unique<juce::ParameterAttachment> (
            *room, [this] (float value) { roomChanged (value); }, nullptr);
        reverbType.onChange = [this]
        {
            // The box can only write 0. A preserved room has ID 0 and is left alone, but once
            // Studio Reverb is chosen the old value cannot be picked again here.
            if (reverbType.getSelectedId() == 1)
                roomAttachment->setValueAsCompleteGesture (0.0f);
            refreshKeepingTempo();
        };
        // A ParameterAttachment reports later changes by itself; this call makes it pass the
        // present value to roomChanged.
        roomAttachment->sendInitialUpdate();
    }

    // Replaces the general tooltip from the knob loop, so it has to come after it.
    knobs[decayKnob].setTooltip (
        "Nominal Studio reverb decay. Captured room tails are fixed; select Studio reverb to adjust decay.");
    refresh (false, 120.0f, false);
}

void Card::footswitchClicked (int pedal)
{
    const auto& spec = footswitchSpecs[(size_t) pedal];
    const auto& footswitch = footswitches[(size_t) pedal];
    // Switching a pedal on with its mix at exactly 0 would have no audible effect, so the mix is
    // raised: 0.12 for delay and reverb, 0.25 for chorus. Without isPlayerClick, a toggle that did
    // not come from the player could overwrite a stored mix of 0.
    if (footswitch.isPlayerClick() && footswitch.getToggleState() && raw (spec.mixId) == 0.0f)
    {
        if (auto* mix = parameters->getParameter (spec.mixId))
        {
            // The gesture lets the host treat the change as one complete edit. wakeMix is in the
            // parameter's own units and must be normalised first.
            mix->beginChangeGesture();
            mix->setValueNotifyingHost (mix->convertTo0to1 (spec.wakeMix));
            mix->endChangeGesture();
        }
    }
    refreshKeepingTempo();
}

void Card::roomChanged (float value)
{
    if (juce::roundToInt (value) != 0)
    {
        // Clearing the selection also clears the box's text, so the label has to be set
        // afterwards. Neither call notifies, which keeps onChange from running for a change that
        // came from the parameter.
        reverbType.setSelectedId (0, juce::dontSendNotification);
        reverbType.setText ("Legacy Room (preserved)", juce::dontSendNotification);
    }
    else
    {
        reverbType.setSelectedId (1, juce::dontSendNotification);
    }
    refreshKeepingTempo();
}

void Card::refreshKeepingTempo()
{
    refresh (false, tempo, hostTempo);
}

void Card::refresh (bool locked, float newTempo, bool newHostTempo)
{
    if (parameters == nullptr)
        return;
    tempo = newTempo;
    hostTempo = newHostTempo;
    const bool delayOn = raw ("delayOn") > 0.5f;
    const bool chorusOn = raw ("chorusOn") > 0.5f;
    const bool reverbOn = raw ("reverbOn") > 0.5f;
    const bool synced = raw ("delaySync") > 0.5f;
    const float room = raw ("roomIr");
    const bool e = !locked;
    // Ordered by pedal number, so KnobSpec::pedal can index it.
    const bool pedalOn[pedalCount] = { delayOn, chorusOn, reverbOn };
    for (int k = 0; k < knobCount; ++k)
        knobs[(size_t) k].getProperties().set (lookProperty::pedalBypassed,
                                               !pedalOn[knobSpecs[(size_t) k].pedal]);

    // Footswitches follow the lock alone; if they also followed the pedal's state, a bypassed
    // pedal could not be switched on again.
    for (auto& footswitch : footswitches)
        footswitch.setEnabled (e);

    const bool delay = e && delayOn;
    for (auto* c :
         std::initializer_list<juce::Component*>{ &knobs[0], &knobs[2], &knobs[3], &delayType, &tempoSync })
        c->setEnabled (delay);
    // Time and note division exclude each other: with sync on the division is open and the time
    // knob closed, with sync off the reverse.
    knobs[timeKnob].setEnabled (delay && !synced);
    delayDivision.setEnabled (delay && synced);

    knobs[chorusMixKnob].setEnabled (e && chorusOn);
    // Rate and depth need a mix above 0. The mix knob itself needs only the pedal on, so it can be
    // raised from 0 to open the other two.
    const bool chorusMoving = e && chorusOn && raw ("chorusMix") > 0.0f;
    knobs[5].setEnabled (chorusMoving);
    knobs[6].setEnabled (chorusMoving);

    const bool reverb = e && reverbOn;
    for (auto* c : std::initializer_list<juce::Component*>{ &knobs[7], &knobs[9], &knobs[10], &reverbType })
        c->setEnabled (reverb);
    // Decay can be adjusted only with roomIr at 0, the Studio Reverb.
    knobs[decayKnob].setEnabled (reverb && room == 0.0f);

    // The knob's text depends on a parameter other than its own, so a change of sync does not
    // rewrite it. The text is rebuilt when the state flips, not on each refresh; the decay knob
    // below works the same way.
    if (synced != syncShown)
    {
        syncShown = synced;
        knobs[timeKnob].updateText();
    }
    if ((room > 0.0f) != fixedRoomShown)
    {
        fixedRoomShown = room > 0.0f;
        knobs[decayKnob].updateText();
    }
    repaint();
}

void Card::resized()
{
    // Positions are fixed pixels and do not follow the card's size. They must match the pedal
    // bodies drawn in paint.
    for (int k = 0; k < knobCount; ++k)
        knobs[(size_t) k].setBounds (knobPositions[k].x, knobPositions[k].y, knobWidth, knobHeight);
    // Steps of 384 px put the three footswitches at x 59, 443 and 827.
    for (int i = 0; i < pedalCount; ++i)
        footswitches[(size_t) i].setBounds (59 + 384 * i, 335, 246, 100);
    delayType.setBounds (16, 8, 144, 30);
    delayDivision.setBounds (168, 8, 128, 30);
    tempoSync.setBounds (304, 8, 136, 30);
    reverbType.setBounds (784, 8, 332, 30);
    tempoSync.setColour (juce::ToggleButton::textColourId, palette::muted);
}

void Card::paint (juce::Graphics& g)
{
    const juce::Image* images[pedalCount] = { &delayImage, &chorusImage, &reverbImage };
    // Bodies go first, so the tempo and captions lie over them; child controls are painted later
    // still. The lit state comes from the footswitch, not from the parameter.
    for (int i = 0; i < pedalCount; ++i)
        spacePedals::paintBody (g, i, footswitches[(size_t) i].getToggleState(), *images[i]);

    g.setColour (palette::muted);
    g.setFont (juce::Font (13.0f));
    g.drawText (tempoText (tempo, hostTempo), juce::Rectangle<int> (444, 8, 120, 30),
                juce::Justification::centredLeft, false);

    g.setFont (juce::Font (14.0f, juce::Font::bold));
    for (int k = 0; k < knobCount; ++k)
    {
        const auto& knob = knobs[(size_t) k];
        g.setColour (textColour (k));
        // The caption sits in the 20 px above the knob and is 10 px wider on both sides. The first
        // knob at 67, 92 gets a caption box at 57, 72 that is 112 wide.
        g.drawText (knobSpecs[(size_t) k].caption,
                    juce::Rectangle<int> (knob.getX() - 10, knob.getY() - 20, knob.getWidth() + 20, 20),
                    juce::Justification::centred, false);
    }
}
