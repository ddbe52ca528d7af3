#pragma once

#include "engine/analysis/Profile.h"
#include "ui/hardware/Workspace.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

class FretprintProcessor;
namespace editorLayout
{
struct Placement;
}
namespace fpAudio
{
class MicCabinetEditor;
class MicPositionPad;
} // namespace fpAudio
class OutputEQView;
namespace toneLibrary
{
struct SongList;
}

// The single-window interface, designed at a fixed 1660 x 1040 and shown scaled by
// FretprintWindow. The constructor builds every control, card and picture up front and binds
// the controls to the processor's parameter tree; afterwards workspaces, cards and pedal slots
// are only shown, hidden and re-bound. A 15 Hz poll (30 Hz while a learn capture runs) pulls the
// processor's state into the controls. Message thread only.
//
// Where things live: construction and teardown in Editor.cpp, the control settings table in
// ControlSettings.*, the fixed layout in EditorLayout.*, workspaces and pedal binding in
// EditorWorkspaces.cpp, the poll in EditorPoll.cpp, the small text functions in EditorText.*,
// the control handlers in EditorHandlers.cpp.
class FretprintEditor : public juce::Component, private juce::Timer
{
public:
    static constexpr int designWidth = 1660;
    static constexpr int designHeight = 1040;
    static constexpr int boardSlotCount = 11; // pedal slots 2 to 12
    static constexpr int pedalSlotTotal = 12;
    static constexpr int dialCount = 18;
    static constexpr int choiceCount = 6;
    static constexpr int eqBandCount = 10;
    static constexpr int artworkCount = 29;
    static constexpr int ampFaceCount = 12;
    // The amp box's item for the Heavy Metal voice, which is also the model number the processor
    // selects that voice by (the other items are model + 1).
    static constexpr int heavyMetalItem = 101;

    // Indices into `dials` and `choices`.
    enum DialIndex : int
    {
        driveDial = 0,
        inputDial,
        outputDial,
        gateDial,
        amountDial,
        linkDial,
        doublerDial,
        delayDial,
        reverbDial,
        timeDial,
        pedalDriveDial,
        pedalLevelDial,
        bassDial,
        middleDial,
        trebleDial,
        presenceDial,
        resonanceDial,
        masterDial,
    };

    enum ChoiceIndex : int
    {
        ampChoice = 0,
        cabChoice,
        sourceChoice,
        modeChoice,
        durationChoice,
        pedalChoice,
    };

    explicit FretprintEditor (FretprintProcessor& processor);
    ~FretprintEditor() override;

    // The editor's looks and its custom-painted metronome button (ui/EditorLooks.h).
    class EditorLook;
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

    // The composites defined in files of their own under ui/.
    class ToolCard;
    class TunerCard;
    class LooperCard;
    class EffectsCard;
    class AccountCard;
    class SetupCard;
    class LibrarySidebar;
    struct SongBrowserState;

    // A knob or slider with its caption and its (re-bindable) parameter attachment. The
    // attachment is declared last so that it is released before the controls it binds.
    struct Dial
    {
        juce::Slider slider;
        juce::Label caption;
        std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
    };

    // A combo box with its parameter attachment (released first).
    struct Choice
    {
        juce::ComboBox box;
        std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> attachment;
    };

    // One pedal-board slot 2 to 12: its type box, three knobs and footswitch.
    struct BoardSlotUI
    {
        Choice type;
        std::array<Dial, 3> slotKnobs;
        juce::TextButton footswitch;
        int configuredType = -1; // the pedal type the knobs were last configured for
    };

    // The scrolled content of the pedal board: paints the editor's pedal-board drawing in its
    // own coordinates (the board's origin is the editor's (24, 334) inside the workspace panel).
    class PedalCanvas : public juce::Component
    {
    public:
        void paint (juce::Graphics& g) override;
        FretprintEditor* owner = nullptr;
    };

    //==============================================================================================
    // Workspaces, modes and pedal binding (EditorWorkspaces.cpp).
    void showWorkspace (int requested);
    int visiblePedalSlots() const;
    void configurePedal();
    void refreshPedalVisualState();
    juce::Image selectedCabArtwork() const;
    void promptSaveCustomPreset();
    void refreshCustomPresets();
    int workspace() const noexcept { return currentWorkspace; }

    // The library's operations that construction and the poll run (Editor.cpp, each over the
    // library's own functions): the song-part box for the current tone, the first-run check of
    // the setup guide, opening the guide, and the song holding a tone (0 when none does).
    void refreshParts();
    void checkFirstRun();
    void showSetupGuide();
    int songIndexForTone (int tone) const;

    // One poll tick (EditorPoll.cpp); public so that owners and tests can drive it directly.
    void timerCallback() override;
    void updateTuner();

    bool keyPressed (const juce::KeyPress& key) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    // The catalogue grouped into songs (the sidebar, the browser and the song-part box list it).
    const toneLibrary::SongList& songList() const noexcept { return *songs; }

    // The workspace panel (its origin is the editor's (480, 64)).
    juce::Component& workspacePanel() noexcept { return content; }

    //==============================================================================================
    // Control handlers (EditorHandlers.cpp). `installHandlers` stores every control's click,
    // change and text callbacks and the cards' close callbacks; the rest are the operations
    // those callbacks run.
    void installHandlers();
    bool switchMode (bool toAmpMode);                           // setAmpMode; on acceptance show workspace 3
    void selectAmpFromBox();                                    // ampModelBox change
    void stepAmpModel (int direction);                          // previous / next amp: the next enabled item
    void toggleBoardPedal (int slot);                           // footswitch of slot 0..11: toggles its On
    void moveBoardPedal (int from, int to);                     // movePedal, then re-show
    void addPedalSlot();                                        // "+": one more slot, scrolled into view
    void flattenEq();                                           // "Reset EQ"
    void startLearn();                                          // learn button
    void learnFromSetupGuide();                                 // the setup guide's learn request
    void toggleFavourite();                                     // the star of the current tone
    void enterTempo();                                          // bpmLabel text change
    void stepTempo (int direction);                             // "-" / "+"
    void toggleToolCard (ToolCard& card, juce::Button& button); // tuner and looper cards
    void toggleAccountCard();
    void toggleMetronomeCard();
    void loadPresetFromBox();                         // presetBox change
    void saveCustomPreset (const juce::String& name); // the save prompt's callback
    void selectLibraryTone (int index);               // sidebar and song-part box
    void selectAdjacentTone (int step);               // previous / next tone
    void showSongMenu();                              // "Browse tones"
    void showRouting();                               // "Routing"

private:
    void buildControls();
    void applyControlSettings();
    void reparentIntoContent();
    void layOutFixed();
    void layOutWorkspace();
    void bindPedalKnob (int slot, int knob, const juce::String& control, const juce::String& label);
    Dial& slotKnob (int slot, int knob);
    Choice& slotType (int slot);
    juce::Button& slotFootswitch (int slot);
    int slotTypeValue (int slot) const;
    float parameterValueOr (const char* id, float fallback) const;
    void place (const editorLayout::Placement& placement);
    void setAmpKnobLook (int faceIndex);
    juce::LookAndFeel* lookNamed (int look) const;

    // Indices into `artwork`.
    static constexpr size_t fullRigPicture = 1; // "cabinetv1_png"
    static constexpr size_t firstCabinetPicture = 4;
    static constexpr int cabinetPictureCount = 4; // the cabinets' distinct pictures
    static constexpr size_t firstAmpFacePicture = 10;
    static constexpr size_t firstPedalPicture = 22;

    void buildCards();
    void paintPedalBoard (juce::Graphics& g);   // board coordinates
    static juce::String songTitleOf (int tone); // the header's song title of a tone
    struct TunerReading;                        // the tuner card's smoothed reading between ticks

    // Whether a learn state is a capture, asked for or running.
    static bool isCapture (int learnState) noexcept;
    // Whether the amp studio plays the Heavy Metal voice (model 3, voice 4).
    static bool heavyMetalVoice (bool ampMode, int ampModel, int ampVoice) noexcept;

    // The poll's steps, each bringing one part of the interface up to date.
    bool pollDetectChanges();
    void pollRate();
    void pollSpectra();
    void pollStatus();
    void pollEnabling();
    void pollTempo (bool idle);
    void pollFavourite();
    void pollLearnControls (int learnState, bool idle);

    juce::TooltipWindow tooltipWindow{ nullptr, 700 };

    FretprintProcessor& processor;

    std::unique_ptr<SetupCard> setupCard;
    std::unique_ptr<ToolCard> metronomeCard;
    juce::ToggleButton metronomeToggle{ "Metronome on" };
    juce::Label metronomeCaption;

    std::unique_ptr<EditorLook> editorLook;
    std::unique_ptr<CardButtonLook> cardButtonLook;

    std::unique_ptr<fpAudio::MicCabinetEditor> micCabinetEditor;
    std::unique_ptr<fpAudio::MicPositionPad> micPositionPad;

    juce::Component content;

    juce::ComboBox songPartBox, presetBox;
    juce::TextButton savePresetButton{ "Save preset..." };
    juce::Array<juce::File> presetFiles;
    juce::TextButton songTonesButton{ "Song tones" }, ampStudioButton{ "Amp Studio" };
    juce::TextButton previousAmpButton{ "<" }, nextAmpButton{ ">" };
    std::array<juce::TextButton, 5> chainButtons;

    std::unique_ptr<SongPickerLook> songPickerLook;
    std::unique_ptr<CircularLearnLook> learnLook;
    std::unique_ptr<PlayerSliderLook> playerSliderLook;
    std::unique_ptr<EQFaderLook> eqFaderLook;
    std::unique_ptr<EQResetLook> eqResetLook;
    std::unique_ptr<HardwareLook> hardwareLook;
    std::unique_ptr<ImageKnobLook> pedalKnobLook;
    std::array<std::unique_ptr<ImageKnobLook>, ampFaceCount> ampKnobLooks;

    std::array<juce::Image, artworkCount> artwork;

    std::array<Dial, 3> pedalKnobs;
    std::array<BoardSlotUI, boardSlotCount> boardSlots;
    std::array<juce::TextButton, pedalSlotTotal> moveEarlierButtons, moveLaterButtons;
    PedalCanvas pedalCanvas;
    juce::Viewport pedalViewport;
    juce::TextButton addPedalButton{ "+" };
    int shownPedalSlots = 4;

    std::array<Dial, eqBandCount> eqFaders;
    std::unique_ptr<OutputEQView> outputEqView;
    double eqRateShown = 0.0; // the sample rate the EQ view was last redrawn for
    juce::TextButton pedalFootswitch;
    juce::TextButton resetEqButton{ "Reset EQ" };
    juce::TextButton ampTab{ "Amp" };
    std::unique_ptr<InvisibleSwitchLook> invisibleSwitchLook;

    int firstPedalConfiguredType = -1;
    int shownAmpModel = -1;
    int shownAmpVoice = -1;
    bool ampPageInAmpMode = false;

    Dial ampTightDial, ampLevelDial;
    juce::ComboBox ampTubeBox;
    std::array<juce::ToggleButton, 8> voicingToggles;
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>, 8> voicingAttachments;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> ampTubeAttachment;

    std::array<Dial, dialCount> dials;
    std::array<Choice, choiceCount> choices;
    juce::TextButton browseButton{ "Choose song" };
    juce::TextButton previousToneButton{ "<" }, nextToneButton{ ">" };
    juce::TextButton learnButton{ "Learn my guitar" };
    juce::TextButton clearCalibrationButton{ "Clear match" };

    std::unique_ptr<toneLibrary::SongList> songs;
    std::unique_ptr<SongBrowserState> songBrowserState;
    std::unique_ptr<LibrarySidebar> sidebar;
    int shownPartTone = -1; // the tone the song-part box was last filled for

    juce::ToggleButton ampToggle{ "Amp" }, cabinetToggle{ "Cabinet" }, pedalOnToggle{ "Pedal on" };
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> ampAttachment, cabinetAttachment,
        pedalOnAttachment;
    juce::TextButton tunerButton{ "Tuner" }, looperButton{ "Looper" };
    juce::TextButton effectsTab{ "Effects" }, matchTab{ "Match" }, eqTab{ "EQ" }, cabinetTab{ "Cabinet" },
        pedalsTab{ "Pedals" };
    juce::TextButton routingButton{ "Routing" };
    juce::TextButton cancelButton{ "Cancel" };
    juce::TextButton modeButton{ "Strumvale" };
    juce::ComboBox ampModelBox;
    bool ampModeShown = false;
    int currentWorkspace = 0;

    std::unique_ptr<TunerCard> tunerCard;
    std::unique_ptr<LooperCard> looperCard;
    std::unique_ptr<EffectsCard> effectsCard;
    std::unique_ptr<AccountCard> accountCard;

    juce::TextButton accountButton{ "Account" };
    juce::ToggleButton gateToggle{ "Gate" };
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> gateAttachment;
    juce::TextButton favouriteButton;
    Dial transposeDial;
    juce::Label bpmLabel;
    juce::TextButton bpmDownButton{ "-" }, bpmUpButton{ "+" };
    std::unique_ptr<MetronomeButton> metronomeButton;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> metronomeAttachment;
    std::unique_ptr<MeterLook> meterLook;
    juce::ComboBox beatsBox, unitBox;
    juce::ToggleButton accentToggle{ "Accent beat 1" };
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> beatsAttachment, unitAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> accentAttachment;

    std::vector<float> tunerSamples;
    std::unique_ptr<TunerReading> tunerReading;

    juce::Label statusLabel;
    fpAudio::Profile referenceShown, captureShown;
    std::array<float, 256> correctionShown{};
    std::array<float, 128> liveSpectrum{};
    std::array<float, 2> meterShown{ -100.0f, -100.0f }; // input and output level last painted, dB
    static constexpr size_t paintedValueCount = 17;
    std::array<float, paintedValueCount> paintedShown{}; // the processor values the painting read
    bool capturing = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FretprintEditor)
};
