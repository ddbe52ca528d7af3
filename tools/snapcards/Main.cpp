// svsnapcards OUT_DIR: writes PNG snapshots (scale 1.0, on the editor's background) of the
// tool cards, the effects card and the cabinet microphone studio in their main states, built
// on a real processor. For review by eye; not compared against stored pictures.

#include "processor/ParameterWrites.h"
#include "processor/Processor.h"
#include "tools/snapshot/PngFile.h"
#include "ui/Palette.h"
#include "ui/cabinet/MicCabinetEditor.h"
#include "ui/cabinet/MicPositionPad.h"
#include "ui/cards/EffectsCard.h"
#include "ui/cards/LooperCard.h"
#include "ui/cards/ResourceImage.h"
#include "ui/cards/TunerCard.h"

#include <iostream>

namespace
{
// Takes values in the parameter's own units, such as a pan of -12.4, not normalised to 0..1. An
// unknown id is only reported: the shot is still written and the exit code doesn't change.
void setParameter (FretprintProcessor& p, const char* id, float value)
{
    if (!toneLibrary::setPlainValue (p.parameters, id, value))
        std::cerr << "svsnapcards: no parameter " << id << "\n";
}

// Written paths go to stdout and failures to stderr, so the list of pictures can be piped on by
// itself.
bool write (juce::Component& component, const juce::File& folder, const juce::String& name)
{
    const auto file = folder.getChildFile (name + ".png");
    if (!snapshotFiles::writePng (snapshotFiles::componentImage (component, palette::background), file))
    {
        std::cerr << "svsnapcards: cannot write " << file.getFullPathName() << "\n";
        return false;
    }
    std::cout << file.getFullPathName() << "\n";
    return true;
}

bool tunerShots (const juce::File& folder)
{
    // This card gets no processor: its readings are assigned directly, so no pitch detection is
    // involved.
    FretprintEditor::TunerCard card;
    card.title = "TUNER";
    card.setSize (380, 300);
    const struct
    {
        const char* name;
        int note;
        float cents, frequency;
    } shots[] = { { "tuner-in-tune", 45, 1.6f, 110.1f },
                  { "tuner-flat", 64, -18.0f, 327.8f },
                  { "tuner-off", -1, 0.0f, 0.0f } };
    bool ok = true;
    for (const auto& s : shots)
    {
        card.note = s.note;
        card.cents = s.cents;
        card.frequency = s.frequency;
        // The write stands before && so that it runs even after an earlier failure; with the
        // operands swapped, the first failure would skip the remaining shots. The other functions
        // here do the same.
        ok = write (card, folder, s.name) && ok;
    }
    return ok;
}

bool looperShots (FretprintProcessor& processor, const juce::File& folder)
{
    FretprintEditor::LooperCard card;
    card.title = "LOOPER";
    card.processor = &processor;
    card.setSize (480, 300);
    // Length and position are in samples at the 48000 Hz that main prepares: 48000 * 8 is an eight
    // second loop, with playback shown five seconds in. While recording, the length is still 0 and
    // only the position has advanced.
    const struct
    {
        const char* name;
        int state, length, position;
    } shots[] = { { "looper-empty", FretprintProcessor::looperIdle, 0, 0 },
                  { "looper-recording", FretprintProcessor::looperRecording, 0, 48000 * 9 },
                  { "looper-playing", FretprintProcessor::looperPlaying, 48000 * 8, 48000 * 5 },
                  { "looper-overdubbing", FretprintProcessor::looperOverdubbing, 48000 * 8, 48000 * 2 } };
    bool ok = true;
    for (const auto& s : shots)
    {
        // The card is refreshed after all three values are in place, so that it shows one
        // consistent state.
        processor.looperState = s.state;
        processor.looperLength = s.length;
        processor.looperPosition = s.position;
        card.refresh();
        ok = write (card, folder, s.name) && ok;
    }
    // The processor is shared with the later shots, so the looper is put back to empty.
    processor.looperState = FretprintProcessor::looperIdle;
    processor.looperLength = 0;
    processor.looperPosition = 0;
    return ok;
}

bool effectsShots (FretprintProcessor& processor, const juce::File& folder)
{
    FretprintEditor::EffectsCard card;
    card.initialise (processor.parameters);
    card.setSize (1132, 466);
    bool ok = true;
    // The on state comes first, so the three effects are left off for the cabinet shots that
    // follow.
    for (bool on : { true, false })
    {
        for (const char* id : { "delayOn", "chorusOn", "reverbOn" })
            setParameter (processor, id, on ? 1.0f : 0.0f);
        setParameter (processor, "chorusMix", 0.35f);
        card.refresh (false, on ? 120.0f : 96.5f, !on);
        ok = write (card, folder, on ? "effects-on" : "effects-off") && ok;
    }
    return ok;
}

// The cabinet workspace's studio: the editor with the pad placed between its two strips.
bool cabinetShots (FretprintProcessor& processor, const juce::File& folder)
{
    // Stands in for the editor's workspace, so that the studio and the pad are captured together
    // in one image.
    juce::Component workspace;
    workspace.setSize (1092, 338);
    fpAudio::MicCabinetEditor studio (processor.parameters);
    fpAudio::MicPositionPad pad (processor.parameters);
    workspace.addAndMakeVisible (studio);
    // Added after the studio, which fills the whole workspace, so the pad lies on top of it.
    workspace.addAndMakeVisible (pad);
    studio.setBounds (workspace.getLocalBounds());
    // Ends at x 264 + 572 = 836 and y 50 + 288 = 338, exactly the bottom of the workspace.
    pad.setBounds (264, 50, 572, 288);
    pad.setCabinetPicture (resourceImage ("cabgreenbackv2_png"));

    setParameter (processor, "cabMicMode", 1.0f);
    setParameter (processor, "micAOn", 1.0f);
    setParameter (processor, "micBOn", 1.0f);
    setParameter (processor, "micAPosition", 0.2f);
    setParameter (processor, "micADistance", 0.1f);
    setParameter (processor, "micBType", 9.0f);
    setParameter (processor, "micBPosition", 0.75f);
    setParameter (processor, "micBDistance", 0.6f);
    setParameter (processor, "micBPan", -12.4f);
    // Called after the parameters are written and before the picture is taken, so that the shot
    // shows the new values.
    studio.refresh (true);
    pad.setEnabled (true);
    bool ok = write (workspace, folder, "cabinet-both-mics");

    // Each state builds on the one before: microphone A keeps its position and distance, and only
    // its type and microphone B's switch change.
    setParameter (processor, "micBOn", 0.0f);
    setParameter (processor, "micAType", 1.0f);
    studio.refresh (true);
    ok = write (workspace, folder, "cabinet-mic-b-off") && ok;

    setParameter (processor, "cabMicMode", 0.0f);
    studio.refresh (true);
    // The pad is a separate component, so this function switches it off itself when the studio is
    // off.
    pad.setEnabled (false);
    return write (workspace, folder, "cabinet-studio-off") && ok;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: svsnapcards OUT_DIR\n";
        return 2;
    }
    // Must come before the processor and the cards and outlive them, as they rely on JUCE's
    // message manager.
    const juce::ScopedJuceInitialiser_GUI juce;
    const auto folder =
        juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1]));
    if (!folder.createDirectory())
    {
        std::cerr << "svsnapcards: cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    FretprintProcessor processor;
    // The sample rate here is the one the looper's times assume; change both together.
    processor.prepareToPlay (48000.0, 512);
    bool ok = tunerShots (folder);
    // Each group is called before && looks at ok, so a failure in one doesn't keep the others from
    // being written.
    ok = looperShots (processor, folder) && ok;
    ok = effectsShots (processor, folder) && ok;
    ok = cabinetShots (processor, folder) && ok;
    processor.releaseResources();
    return ok ? 0 : 1;
}
