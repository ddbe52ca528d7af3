#pragma once

#include "ui/Editor.h"
#include "ui/SpacePedalLooks.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

// The effects workspace: delay, chorus and reverb as three pedals side by side, each with its
// knobs and footswitch, and a top row with the delay type, note division, tempo sync, the tempo
// readout and the reverb type. Bound to the processor's parameter tree by initialise(); the
// editor's poll calls refresh() on every tick.
class FretprintEditor::EffectsCard : public juce::Component
{
public:
    static constexpr int knobCount = 11;
    static constexpr int pedalCount = 3;

    EffectsCard() = default;
    ~EffectsCard() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // Loads the pedal pictures, configures and binds every control, then refresh (false, 120, false).
    void initialise (juce::AudioProcessorValueTreeState& tree);
    // Enables the controls from the current parameter values and stores the tempo readout.
    // locked: a learn is running, every control is disabled.
    void refresh (bool locked, float tempo, bool hostTempo);

    // One knob of the card.
    enum class Unit
    {
        percent,
        milliseconds,
        hertz,
        seconds
    };
    struct KnobSpec
    {
        const char* parameterId;
        const char* title;
        const char* caption;
        int pedal;
        Unit unit;
    };
    static const std::array<KnobSpec, knobCount> knobSpecs;

    // The footswitch of a pedal: its on/off parameter, title and the mix it wakes.
    struct FootswitchSpec
    {
        const char* parameterId;
        const char* title;
        const char* mixId;
        float wakeMix; // the mix a switch-on sets when the mix is at 0
    };
    static const std::array<FootswitchSpec, pedalCount> footswitchSpecs;

    // A footswitch knows whether its click comes from the player (mouse, keyboard or an
    // accessibility press). Its attachment also "clicks" it when the parameter changes from
    // elsewhere (a loaded tone or state, the host), and such a change must not touch the mix.
    class Footswitch : public juce::ToggleButton
    {
    public:
        bool isPlayerClick() const noexcept { return playerClick; }

    protected:
        void internalClickCallback (const juce::ModifierKeys& modifiers) override
        {
            const juce::ScopedValueSetter<bool> during (playerClick, true);
            juce::ToggleButton::internalClickCallback (modifiers);
        }

    private:
        bool playerClick = false;
    };

    // The value text of knob k for x in real units, given the raw "delaySync" and "roomIr".
    static juce::String valueText (int k, double x, float delaySync, float roomIr);
    // The value of typed text for knob k: its leading number, over 100 for percent knobs.
    static double textValue (int k, const juce::String& text);
    // "120 BPM", "120.5 BPM / HOST".
    static juce::String tempoText (float tempo, bool hostTempo);

    juce::Image delayImage, chorusImage, reverbImage;
    spacePedals::KnobLook knobLook;
    spacePedals::FootLook footLook;
    juce::AudioProcessorValueTreeState* parameters = nullptr;
    std::array<juce::Slider, knobCount> knobs;
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>, knobCount>
        knobAttachments;
    std::array<Footswitch, pedalCount> footswitches;
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>, pedalCount>
        footswitchAttachments;
    juce::ToggleButton tempoSync{ "Tempo sync" };
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> tempoSyncAttachment;
    juce::ComboBox delayType, delayDivision;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> delayTypeAttachment,
        delayDivisionAttachment;
    juce::ComboBox reverbType;
    std::unique_ptr<juce::ParameterAttachment> roomAttachment;
    float tempo = 120.0f;
    bool hostTempo = false;
    bool syncShown = false;
    bool fixedRoomShown = false;

private:
    float raw (const char* parameterId) const;
    void footswitchClicked (int pedal);
    void roomChanged (float value);
    void refreshKeepingTempo();
    juce::Colour textColour (int k) const; // the knob's caption: its pedal's lettering, live or disabled
};
