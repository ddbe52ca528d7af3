#include "bench/Bench.h"
#include "ui/cards/ResourceImage.h"
#include "ui/hardware/EditorPaint.h"
#include "ui/hardware/HardwareGeometry.h"
#include "ui/hardware/LedMeter.h"
#include "ui/hardware/SpectrumDrawing.h"

#include <cmath>

namespace bench
{
namespace
{
// The clean amp's face picture, or a picture of the same size and detail when the art is not
// built, so that the resampling costs what it will.
juce::Image ampFacePicture()
{
    if (auto face = resourceImage ("ampcleanv3_png"); face.isValid())
        return face;
    juce::Image image (juce::Image::ARGB, 2200, 734, true);
    juce::Graphics g (image);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffd8cfb8), 0.0f, 0.0f, juce::Colour (0xff5a4e3a),
                                             0.0f, 734.0f, false));
    g.fillRoundedRectangle (0.0f, 0.0f, 2200.0f, 734.0f, 40.0f);
    juce::Random random (7);
    for (int i = 0; i < 4000; ++i)
    {
        g.setColour (juce::Colours::black.withAlpha (0.05f + 0.1f * random.nextFloat()));
        g.fillRect (random.nextInt (2200), random.nextInt (734), 3, 3);
    }
    return image;
}

fpAudio::Spectrum rippleSpectrum (float phase)
{
    fpAudio::Spectrum s{};
    for (int i = 0; i < fpAudio::numBands; ++i)
        s[(size_t) i] = -0.3f * (float) i + 6.0f * std::sin (0.2f * (float) i + phase);
    return s;
}
} // namespace

// The editor's painting of the amp workspace (header, headings, amp face with its lettering,
// rig summary, meters) into a 1660 x 1040 image, and one repaint of the meters and the live
// spectra of the match graph.
void groupPaint()
{
    hardware::EditorView view;
    view.workspace = hardware::ampWorkspace;
    view.ampMode = true;
    view.amp.ampModel = 0;
    view.amp.title = "Clean tube";
    view.amp.face = ampFacePicture();
    view.rig.ampMode = true;
    view.rig.cabinetName = "4x12 Greenback";
    view.rig.thumbnail = resourceImage ("cabgreenbackv2_png");
    view.inputPeak = 0.4f;
    view.outputPeak = 0.8f;

    juce::Image canvas (juce::Image::ARGB, 1660, 1040, true);
    const double amp = medianCpuSeconds (31,
                                         [&]
                                         {
                                             juce::Graphics g (canvas);
                                             hardware::paintEditor (g, view);
                                         });
    printMilliseconds ("paint-amp", 1000.0 * amp);

    // The first paint after an amp change renders the face layer afresh.
    int model = 0;
    const double change = medianCpuSeconds (15,
                                            [&]
                                            {
                                                view.amp.ampModel = model;
                                                model = (model + 1) % 11;
                                                juce::Graphics g (canvas);
                                                hardware::paintEditor (g, view);
                                            });
    printMilliseconds ("paint-amp-change", 1000.0 * change);
    view.amp.ampModel = 0;

    view.workspace = hardware::matchWorkspace;
    view.match.capturing = true;
    view.match.referenceValid = true;
    view.match.reference = rippleSpectrum (0.0f);
    const juce::Rectangle<float> graph (80.0f, 279.0f, 1020.0f, 223.0f);
    float phase = 0.0f;
    const double meters =
        medianCpuSeconds (101,
                          [&]
                          {
                              phase += 0.1f;
                              view.match.live = rippleSpectrum (phase);
                              view.inputPeak = 0.5f + 0.4f * std::sin (phase);
                              juce::Graphics g (canvas);
                              g.setOrigin (hardware::panelX, hardware::panelY);
                              {
                                  juce::Graphics::ScopedSaveState state (g);
                                  g.reduceClipRegion (graph.expanded (44.0f, 26.0f).toNearestInt());
                                  g.fillAll (juce::Colour (0xff1c231e));
                                  hardware::drawLiveSpectrum (g, graph, view.match);
                              }
                              hardware::drawMeters (g, view);
                          });
    printMilliseconds ("paint-meters", 1000.0 * meters);
}
} // namespace bench
