#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class FretprintProcessor;

// The single-window interface, designed at a fixed 1660 x 1040 and shown scaled by
// FretprintWindow. Its controls, workspaces, tool cards and artwork plug in here; until they
// land it is an empty surface of the design size.
class FretprintEditor : public juce::Component
{
public:
    static constexpr int designWidth = 1660;
    static constexpr int designHeight = 1040;

    explicit FretprintEditor (FretprintProcessor& processor);
    ~FretprintEditor() override;

    // The editor's looks and its custom-painted metronome button (ui/EditorLooks.h).
    class CircularLearnLook;
    class EQFaderLook;
    class EQResetLook;
    class PlayerSliderLook;
    class HardwareLook;
    class ImageKnobLook;
    class CardButtonLook;
    class SongPickerLook;
    class InvisibleSwitchLook;
    class MeterLook;
    class MetronomeButton;

    // The editor's composites, each defined in a file of its own under ui/.
    class Dial;
    class Choice;
    class BoardSlotUI;
    class PedalCanvas;
    class ToolCard;
    class TunerCard;
    class LooperCard;
    class EffectsCard;
    class AccountCard;
    class SetupCard;
    class LibrarySidebar;
    struct SongBrowserState;

private:
    FretprintProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FretprintEditor)
};
