// svsnap: writes snapshots (PNG, scale 1.0) of the editor's composites in their main states, for
// review by eye. Usage: svsnap hardware OUT_DIR
#include "processor/ParameterWrites.h"
#include "processor/Processor.h"
#include "tools/snapshot/PngFile.h"
#include "ui/EditorLayout.h"
#include "ui/EditorText.h"
#include "ui/Palette.h"
#include "ui/cards/ResourceImage.h"
#include "ui/eq/OutputEQView.h"
#include "ui/hardware/EditorPaint.h"
#include "ui/hardware/GraphicEqFace.h"
#include "ui/hardware/HardwareGeometry.h"
#include "ui/hardware/LedMeter.h"
#include "ui/hardware/PedalBoardDrawing.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <cstdio>
#include <functional>

namespace
{
// The artwork resources by the editor's picture order; absent until the art lands.
const char* const faceNames[] = { "ampcleanv3_png",     "ampbritishv3_png",     "amp515rigv3_png",
                                  "amp515redv3_png",    "amp515bluev3_png",     "ampmegafourv3_png",
                                  "ampslow1000v3_png",  "ampsexiv3_png",        "ampsynthv3_png",
                                  "ampcrunchlabv3_png", "ampbluecurrentv3_png", "ampheavymetalv3_png" };
// Looked up through pedalVisuals::pictureIndex and not by the pedal type itself, so the order here
// has to follow that function.
const char* const pedalNames[] = { "pedalgoldv3_png",   "pedalboostv3_png", "pedalwahv3_png",
                                   "pedalgreen9v3_png", "pedalsun1v3_png",  "pedalcompressorv3_png",
                                   "pedaloctavev3_png" };
// Loaded in this order into the array that cabVisuals::cabinetPicture receives; the 4 in the
// loading loop and in that call must change with the number of names.
const char* const cabinetNames[] = { "cabgreenbackv2_png", "cabvintage30v2_png", "cabmesav30v2_png",
                                     "cabevmv2_png" };
const char* const fullRigName = "cabinetv1_png";

// Counts failed lookups and not distinct names, so asking twice for an absent picture adds two. It
// feeds the closing message only and leaves the exit code alone.
int missingPictures = 0;

// An absent picture is counted but still handed back as an invalid image, so the shot is written
// all the same.
juce::Image resource (const char* name)
{
    auto image = resourceImage (name);
    if (!image.isValid())
        ++missingPictures;
    return image;
}

// The captions the editor shows under each pedal type's picture, with sample values.
std::vector<hardware::PedalKnobText> knobTexts (int type)
{
    // Types 4 and 5 have no case of their own and share the three default knobs. Type 0, the empty
    // slot, would get them too, which is why the caller asks only for types above 0.
    switch (type)
    {
        case 1:
            return { { "Output", "6.0" }, { "Distortion", "7.5" } };
        case 2:
            return { { "Boost", "5.0" }, { "Tight", "3.5" } };
        case 3:
            return { { "Position", "4.2" } };
        case 6:
            return { { "Compression", "6.0" }, { "Attack", "10.0 ms" }, { "Level", "5.0" } };
        case 7:
            return { { "Oct up", "5.0" }, { "Oct down", "2.0" }, { "Dry", "8.0" } };
        default:
            return { { "Drive", "6.5" }, { "Tone", "4.0" }, { "Level", "7.2" } };
    }
}

// Reports the outcome and returns it without stopping the run, so the caller can collect failures
// and still produce the remaining pictures.
bool write (const juce::File& directory, const juce::String& name, const juce::Image& image)
{
    const auto file = directory.getChildFile (name + ".png");
    const bool ok = snapshotFiles::writePng (image, file);
    std::printf ("svsnap: %s %s\n", ok ? "wrote" : "FAILED", file.getFullPathName().toRawUTF8());
    return ok;
}

// Runs the paint function before returning, so the callers' lambdas can capture their locals by
// reference. The image starts cleared and is then filled with the editor's background, so areas
// the painter leaves alone show that colour.
juce::Image render (int w, int h, const std::function<void (juce::Graphics&)>& paint)
{
    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);
    g.fillAll (palette::background);
    paint (g);
    return image;
}

// A plausible guitar-like spectrum: a broad mid hump with a high roll-off and some ripple.
fpAudio::Spectrum shapedSpectrum (float hump, float ripple, float tilt)
{
    fpAudio::Spectrum s{};
    for (int i = 0; i < fpAudio::numBands; ++i)
    {
        // Runs from 0 at the first band to 1 at the last; the float cast keeps the division from
        // truncating to 0. With hump 0.35, ripple 4 and tilt 12, the first band gives -30 * 0.1225
        // * 4 = -14.7, since tilt and ripple are both zero there.
        const float x = (float) i / (fpAudio::numBands - 1);
        s[(size_t) i] = -30.0f * (x - hump) * (x - hump) * 4.0f - tilt * x
                        + ripple * std::sin (19.0f * x) * std::cos (7.0f * x);
    }
    return s;
}

// One processor and one view serve all the shots, so a setting made for one stays in force until a
// later step replaces it. Moving a block can therefore change the pictures after it. Returns the
// process exit code: 0 only when every file was written.
int snapshotHardware (const juce::File& out)
{
    if (!out.createDirectory())
        return 1;
    // Gives the processor a favourites file of its own in the temporary folder, so the run doesn't
    // work on the user's list.
    const auto favourites = juce::File::createTempFile (".favourites.json");
    FretprintProcessor processor (favourites);
    bool ok = true;

    processor.inputPeak = 0.3f;
    processor.outputPeak = 1.0f;
    hardware::EditorView view;
    hardware::readProcessor (processor, view);
    view.songTitle = "Song title";
    const auto fullRig = resource (fullRigName);
    juce::Image cabinets[4];
    for (int i = 0; i < 4; ++i)
        cabinets[i] = resource (cabinetNames[i]);

    // The amp face of each model, and the heavy-metal voice, in amp mode with the rig summary.
    for (int model = 0; model <= 10; ++model)
    {
        // Passes 0 to 9 show the models themselves; pass 10 is an extra one that shows model 3
        // again with voice 4, under its own title and face.
        const bool heavy = model == 10;
        const int ampModel = heavy ? 3 : model;
        processor.ampMode = true;
        processor.ampVoice = heavy ? 4 : 0;
        // Set before readProcessor so that the view is filled from the new choice. The fields
        // assigned by hand come after that call, so it can't replace them.
        toneLibrary::setPlainValue (processor.parameters, "amp", (float) juce::jmin (ampModel, 8));
        hardware::readProcessor (processor, view);
        view.amp.ampModel = ampModel; // the "amp" choice stops at 8; the faces go on
        view.amp.title =
            heavy ? "Heavy Metal" : customerUI::name (FretprintProcessor::ampModelName (ampModel));
        view.amp.face = resource (faceNames[ampFace::faceIndex (ampModel, heavy)]);
        view.rig.ampModel = ampModel;
        view.rig.cabinetName = "4x12 Greenback";
        view.rig.thumbnail =
            cabVisuals::cabinetPicture (ampModel, processor.value ("cab"), cabinets, 4, fullRig);
        view.workspace = hardware::ampWorkspace;
        // The &= always evaluates write, so one failed file doesn't skip the later ones. Pass 3 is
        // saved as amp-face-03 and the extra pass as amp-face-10-heavy.
        ok &= write (out, "amp-face-" + juce::String (model).paddedLeft ('0', 2) + (heavy ? "-heavy" : ""),
                     render (1660, 1040, [&] (juce::Graphics& g) { hardware::paintEditor (g, view); }));
    }

    // The pedal board: several types, on and bypassed, and an empty slot.
    {
        hardware::PedalBoardView board;
        const int types[] = { 1, 4, 0, 6, 7, 3 };
        for (int s = 0; s < 6; ++s)
        {
            // Even slots are on and odd ones bypassed: types 1 and 7 appear on, types 4, 6 and 3
            // bypassed. Slot 2 has type 0 and keeps its default picture and knobs.
            hardware::PedalSlotView slot;
            slot.type = types[s];
            slot.on = s % 2 == 0;
            if (slot.type > 0)
            {
                const int p = pedalVisuals::pictureIndex (slot.type);
                slot.picture = resource (pedalNames[p]);
                slot.knobs = knobTexts (slot.type);
            }
            board.slots.push_back (slot);
        }
        const int width = (int) board.slots.size() * pedalVisuals::slotPitch - 12;
        ok &= write (out, "pedal-board",
                     render (width, 374,
                             [&] (juce::Graphics& g)
                             {
                                 // The board is drawn at its place in the whole editor, so the
                                 // origin moves back by that offset to bring its corner to the
                                 // corner of this smaller image.
                                 g.setOrigin (-pedalVisuals::boardLeft, -pedalVisuals::boardTop);
                                 hardware::drawPedalBoard (g, board);
                             }));
    }

    // The EQ workspace: the plate with the output EQ view over it, graphic EQ shaped.
    {
        const float gains[] = { 3.0f, 2.0f, -1.5f, -4.0f, 0.0f, 1.5f, 4.5f, 3.0f, -2.0f, -6.0f };
        // The gains pair with the graphic EQ ids by index, and they must be written before the
        // readProcessor call below for the view to show them.
        for (int b = 0; b < 10; ++b)
            toneLibrary::setPlainValue (processor.parameters, fpAudio::graphicEQ::ids[(size_t) b], gains[b]);
        toneLibrary::setPlainValue (processor.parameters, "eq750", 2.0f);
        processor.ampMode = true;
        hardware::readProcessor (processor, view);
        view.workspace = hardware::eqWorkspace;
        // The view gets the processor's parameters and a callback that refers to the processor, so
        // it is kept inside this block and ends before the processor does.
        OutputEQView eqView (processor.parameters, [&] { return processor.preparedSampleRate(); });
        // The placements are relative to the panel; adding the panel's position gives editor
        // coordinates, which the painting below uses as the view's origin.
        for (const auto& placement : editorLayout::eqPlacements())
            if (juce::String (placement.id) == "outputEqView")
                eqView.setBounds (placement.bounds.translated (hardware::panelX, hardware::panelY));
        ok &= write (out, "eq-plate",
                     render (1660, 1040,
                             [&] (juce::Graphics& g)
                             {
                                 hardware::paintEditor (g, view);
                                 // Puts the origin back when the lambda ends. The component paints
                                 // from its own 0,0, so the origin is first moved to where it sits
                                 // on the plate.
                                 juce::Graphics::ScopedSaveState state (g);
                                 g.setOrigin (eqView.getPosition());
                                 eqView.paintEntireComponent (g, false);
                             }));
        // The same view again without the plate, at its own size.
        ok &= write (out, "output-eq-view",
                     eqView.createComponentSnapshot (eqView.getLocalBounds(), true, 1.0f));
    }

    // The meters at several levels.
    ok &= write (out, "meters",
                 render (420, 150,
                         [&] (juce::Graphics& g)
                         {
                             // From silence to full scale. Meters are 68 apart and 62 wide, so the
                             // sixth starts at 350 and ends at 412, inside the 420 wide image;
                             // another level needs a wider one.
                             const float levels[] = { 0.0f, 0.01f, 0.1f, 0.5f, 0.9f, 1.0f };
                             for (int i = 0; i < 6; ++i)
                                 hardware::drawLedMeter (g, { 10.0f + 68.0f * i, 16.0f, 62.0f, 118.0f },
                                                         i % 2 == 0 ? "INPUT" : "OUTPUT", levels[i]);
                         }));

    // The match workspace: target only, capturing, and a fitted match on unlinked stereo.
    processor.ampMode = false;
    // Refills the view after leaving amp mode; the match fields below are then made up by hand,
    // with no capture or fit being run.
    hardware::readProcessor (processor, view);
    view.workspace = hardware::matchWorkspace;
    view.match.referenceValid = true;
    view.match.reference = shapedSpectrum (0.35f, 4.0f, 12.0f);
    view.match.live = shapedSpectrum (0.45f, 6.0f, 20.0f);
    view.match.capturing = false;
    view.match.matchApplied = false;
    ok &= write (out, "match-target",
                 render (1660, 1040, [&] (juce::Graphics& g) { hardware::paintEditor (g, view); }));
    // Only the capture fields change here, so both spectra stay as in the previous shot.
    view.match.capturing = true;
    view.capturedSeconds = 7.25;
    view.captureProgress = 0.62f;
    ok &= write (out, "match-capturing",
                 render (1660, 1040, [&] (juce::Graphics& g) { hardware::paintEditor (g, view); }));
    view.match.capturing = false;
    view.match.matchApplied = true;
    view.match.stereoUnlinked = true;
    for (int i = 0; i < hardware::displayCurvePoints; ++i)
    {
        // The correction is reference minus live, point by point. The second channel follows the
        // first in the same array, so curves must hold twice displayCurvePoints. At point 0 the
        // spectra are -14.7 and -24.3, which gives 9.6 for the first channel and 0.8 * 9.6 + 1 =
        // 8.68 for the second, far enough apart to tell the lines from each other.
        view.match.curves[(size_t) i] = view.match.reference[(size_t) i] - view.match.live[(size_t) i];
        view.match.curves[(size_t) (i + hardware::displayCurvePoints)] =
            0.8f * view.match.curves[(size_t) i] + 1.0f;
    }
    ok &= write (out, "match-applied",
                 render (1660, 1040, [&] (juce::Graphics& g) { hardware::paintEditor (g, view); }));

    // The cabinet, pedals and effects workspaces' painting in amp mode.
    processor.ampMode = true;
    // The face loop left this parameter at 3, from its last pass.
    toneLibrary::setPlainValue (processor.parameters, "amp", 0.0f);
    hardware::readProcessor (processor, view);
    for (const int workspace :
         { hardware::cabinetWorkspace, hardware::pedalsWorkspace, hardware::effectsWorkspace })
    {
        // The workspace number becomes part of the file name, so renumbering these constants
        // renames the pictures.
        view.workspace = workspace;
        ok &= write (out, "workspace-" + juce::String (workspace),
                     render (1660, 1040, [&] (juce::Graphics& g) { hardware::paintEditor (g, view); }));
    }

    if (missingPictures > 0)
        std::printf ("svsnap: %d artwork resources are not built yet; their fallbacks are shown\n",
                     missingPictures);
    // A juce::File only names a path and removes nothing when it goes out of scope, so the
    // deletion has to be explicit.
    favourites.deleteFile();
    return ok ? 0 : 1;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 3 || juce::String (argv[1]) != "hardware")
    {
        std::fprintf (stderr, "usage: svsnap hardware OUT_DIR\n");
        return 2;
    }
    // Has to exist before any JUCE component or image work and outlast it; everything
    // snapshotHardware creates is gone by the time this is destroyed.
    juce::ScopedJuceInitialiser_GUI juceInit;
    // A relative OUT_DIR is resolved against the working directory; getChildFile takes an absolute
    // path as it stands.
    return snapshotHardware (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));
}
