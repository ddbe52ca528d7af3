// sveditorsnap OUT_DIR: builds the real editor on a real processor (no audio device, no window)
// and writes a PNG at scale 1.0 of each workspace in song mode and in the amp studio, of the
// tuner and looper cards open over song mode, and of the amp studio's preset dialog and its
// "Couldn't save preset" message.
// sveditorsnap --window OUT_DIR: starts the application as a user does (with the user's HOME),
// waits for the window to settle and writes it as window.png; prints the editor's size and the
// tone loaded.
#include "app/StandaloneApp.h"
#include "processor/Processor.h"
#include "tools/snapshot/PngFile.h"
#include "ui/ComponentLookup.h"
#include "ui/Editor.h"
#include "ui/FretprintWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

using componentLookup::findById;
using snapshotFiles::writePng;

namespace
{
const char* const workspaceNames[] = { "match", "eq", "effects", "amp", "cabinet", "pedals" };

class SnapshotApp : public StrumvaleMacApp
{
protected:
    void requestQuit() override {}
};

// The editor with a modal dialog drawn centred over it, as the window shows it.
juce::Image withDialog (FretprintEditor& editor, juce::Component& dialog)
{
    auto image = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::black.withAlpha (0.35f));
    const auto picture = dialog.createComponentSnapshot (dialog.getLocalBounds(), true, 1.0f);
    g.drawImageAt (picture, (image.getWidth() - picture.getWidth()) / 2,
                   (image.getHeight() - picture.getHeight()) / 2);
    return image;
}

// Closes the modal dialog and lets it delete itself.
void closeDialog (juce::Component& dialog)
{
    dialog.exitModalState (0);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
}

int firstListedTone()
{
    for (int i = 0; i < FretprintProcessor::toneCount(); ++i)
        if (FretprintProcessor::toneListed (i))
            return i;
    return -1;
}

int snapshotWindow (const juce::File& out)
{
    SnapshotApp app;
    app.initialise ({});
    juce::MessageManager::getInstance()->runDispatchLoopUntil (2000);
    auto* window = app.mainWindow();
    auto* processor = window != nullptr
                          ? dynamic_cast<FretprintProcessor*> (window->getPluginHolder()->processor.get())
                          : nullptr;
    auto* editor =
        processor != nullptr ? dynamic_cast<FretprintWindow*> (processor->getActiveEditor()) : nullptr;
    if (editor == nullptr)
    {
        std::cerr << "sveditorsnap: the application showed no editor\n";
        app.shutdown();
        return 1;
    }
    const auto image = window->createComponentSnapshot (window->getLocalBounds(), true, 1.0f);
    const bool written = writePng (image, out.getChildFile ("window.png"));
    const int tone = processor->currentTone.load();
    juce::String part;
    if (auto* box = dynamic_cast<juce::ComboBox*> (findById (*editor, "songPartBox")))
        part = box->getText();
    std::cout << "sveditorsnap: window editor " << editor->getWidth() << "x" << editor->getHeight()
              << ", tone " << tone << " \"" << FretprintProcessor::displayToneName (tone)
              << "\", first listed " << firstListedTone() << ", part \"" << part << "\"\n";
    app.shutdown();
    return written ? 0 : 1;
}
} // namespace

int main (int argc, char** argv)
{
    const bool windowMode = argc == 3 && juce::String (argv[1]) == "--window";
    if (argc != 2 && !windowMode)
    {
        std::cerr << "usage: sveditorsnap [--window] OUT_DIR\n";
        return 2;
    }
    // As in the application: the framework runs the windowing system as a standalone program's.
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* { return nullptr; };
    const juce::ScopedJuceInitialiser_GUI gui;
    const juce::File out (juce::File::getCurrentWorkingDirectory().getChildFile (argv[argc - 1]));
    if (!out.createDirectory())
    {
        std::cerr << "sveditorsnap: cannot create " << out.getFullPathName() << "\n";
        return 1;
    }

    if (windowMode)
        return snapshotWindow (out);

    int written = 0;
    {
        FretprintProcessor processor;
        FretprintEditor editor (processor);
        for (const bool amp : { false, true })
        {
            if (processor.ampMode.load() != amp)
                processor.setAmpMode (amp);
            const std::vector<int> workspaces =
                amp ? std::vector<int>{ 3, 1, 2, 4, 5 } : std::vector<int>{ 0, 3 };
            for (int w : workspaces)
            {
                // The board with a pedal of four kinds, one of them bypassed, so the knobs over
                // the pictures can be reviewed.
                if (w == 5)
                    for (const auto& [id, value] : { std::pair<const char*, float>{ "pedal", 1.0f },
                                                     { "board2Type", 3.0f },
                                                     { "board3Type", 6.0f },
                                                     { "board4Type", 7.0f },
                                                     { "board3On", 0.0f } })
                        if (auto* p = processor.parameters.getParameter (id))
                            p->setValueNotifyingHost (p->convertTo0to1 (value));
                editor.showWorkspace (w);
                editor.timerCallback();
                const auto image = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
                const auto name = juce::String (amp ? "amp-studio-" : "song-") + workspaceNames[w] + ".png";
                if (!writePng (image, out.getChildFile (name)))
                {
                    std::cerr << "sveditorsnap: cannot write " << name << "\n";
                    return 1;
                }
                ++written;
            }
            // The tool cards open over song mode's amp workspace, one after the other.
            if (!amp)
                for (const char* card : { "tuner", "looper" })
                {
                    editor.showWorkspace (3);
                    auto* button =
                        dynamic_cast<juce::Button*> (findById (editor, juce::String (card) + "Button"));
                    if (button == nullptr)
                        return 1;
                    button->triggerClick();
                    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
                    editor.timerCallback();
                    const auto name = juce::String ("song-amp-") + card + ".png";
                    if (!writePng (editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f),
                                   out.getChildFile (name)))
                        return 1;
                    ++written;
                    button->triggerClick(); // closed again
                    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
                }
        }
        // The amp studio's heavy-metal voice: nine knobs on its face and the tube choice.
        processor.selectAmpModel (101);
        editor.showWorkspace (3);
        editor.timerCallback();
        if (!writePng (editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f),
                       out.getChildFile ("amp-studio-heavy-metal.png")))
            return 1;
        ++written;

        // The preset dialog as the amp studio's "Save preset..." opens it, a name typed, drawn
        // centred over the editor as the window shows it.
        processor.selectAmpModel (0);
        editor.showWorkspace (3);
        editor.timerCallback();
        editor.promptSaveCustomPreset();
        auto* prompt = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
        if (prompt == nullptr)
        {
            std::cerr << "sveditorsnap: the preset dialog did not open\n";
            return 1;
        }
        if (auto* field = prompt->getTextEditor ("name"))
            field->setText ("Sunday clean", false);
        auto image = withDialog (editor, *prompt);
        closeDialog (*prompt);
        if (!writePng (image, out.getChildFile ("amp-studio-save-preset.png")))
            return 1;
        ++written;

        // The message a refused save shows (a name of blanks only is refused).
        editor.saveCustomPreset ("   ");
        auto* message = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
        if (message == nullptr)
        {
            std::cerr << "sveditorsnap: the preset message did not open\n";
            return 1;
        }
        image = withDialog (editor, *message);
        closeDialog (*message);
        if (!writePng (image, out.getChildFile ("amp-studio-preset-refused.png")))
            return 1;
        ++written;
    }
    std::cout << "sveditorsnap: " << written << " snapshots in " << out.getFullPathName() << "\n";
    return 0;
}
