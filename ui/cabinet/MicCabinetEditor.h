#pragma once

#include "engine/cabinet/MicGrid.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

namespace fpAudio
{
// The controls of the cabinet's microphone studio: the on/off switch, the response source and
// private bank boxes (kept hidden: the editor carries no private grid set) and the two
// microphone strips, all bound to their parameters. The editor's poll calls refresh().
class MicCabinetEditor : public juce::Component
{
public:
    class MicKnobLook;
    class Slot;

    explicit MicCabinetEditor (juce::AudioProcessorValueTreeState& tree);
    ~MicCabinetEditor() override;

    // enabled: the studio may be edited now (its workspace shown, no learn running, an amplifier
    // without its own cabinet, the cabinet on).
    void refresh (bool enabled);

    void resized() override;
    void paint (juce::Graphics&) override {}

    const juce::String& statusNote() const noexcept { return note; }

    juce::AudioProcessorValueTreeState& parameters;
    juce::ToggleButton studioSwitch{ "Enable microphone studio" };
    juce::ComboBox sourceBox, bankBox;
    std::unique_ptr<Slot> slotA, slotB;

private:
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> switchAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> sourceAttachment, bankAttachment;
    std::shared_ptr<const MicGridSet> privateGrids; // always empty in this program
    juce::String note;

    float valueOf (const char* parameterId) const;
};
} // namespace fpAudio
