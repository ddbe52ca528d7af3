// The editor's embedded pictures, checked as the editor uses them: each decodes through the
// image cache by its resource id, fits the box the layout draws it in, carries real alpha
// where the editor relies on it, and differs from every other picture of its group. The lamp
// sockets of the pedals are probed where the editor lights its status lamp.

#include "BinaryData.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{
struct Picture
{
    const char* id;
    const char* file;
    const char* group;
    float boxWidth, boxHeight; // the box the layout draws the picture in (drawn pixels); 0: none
    bool cutOut;               // transparent corners, opaque middle (drawn over other art)
    float lampY;               // status lamp centre as a fraction of the height; 0: none
};

// Boxes: cabinets and the full-rig picture share the rig summary's 66 x 55 thumbnail (and are
// fitted on the microphone pad); amp faces 1100 x 367; pedals are drawn 242 high and about
// 0.6 as wide; amp knob caps 0.88 x 52, the pedal knob cap 0.88 x 48 (the largest pedal knob);
// microphones 48 x 76; effect pedals exactly 280 x 406. Lamp heights are the pedal visuals'
// and the effect pedals' status-light fractions.
const std::vector<Picture> pictures{
    { "ampheadv1_png", "ampheadv1.png", "general", 0, 0, false, 0 },
    { "cabinetv1_png", "cabinetv1.png", "general", 66, 55, false, 0 },
    { "pedalv1_png", "pedalv1.png", "general", 145, 242, false, 0.679f },
    { "heavymetalv1_png", "heavymetalv1.png", "general", 0, 0, false, 0 },
    { "cabgreenbackv2_png", "cabgreenbackv2.png", "cabinets", 66, 55, false, 0 },
    { "cabvintage30v2_png", "cabvintage30v2.png", "cabinets", 66, 55, false, 0 },
    { "cabmesav30v2_png", "cabmesav30v2.png", "cabinets", 66, 55, false, 0 },
    { "cabevmv2_png", "cabevmv2.png", "cabinets", 66, 55, false, 0 },
    { "cabcrunchv2_png", "cabcrunchv2.png", "cabinets", 66, 55, false, 0 },
    { "cabbluev2_png", "cabbluev2.png", "cabinets", 66, 55, false, 0 },
    { "ampcleanv3_png", "ampcleanv3.png", "amp faces", 1100, 367, false, 0 },
    { "ampbritishv3_png", "ampbritishv3.png", "amp faces", 1100, 367, false, 0 },
    { "amp515rigv3_png", "amp515rigv3.png", "amp faces", 1100, 367, false, 0 },
    { "amp515redv3_png", "amp515redv3.png", "amp faces", 1100, 367, false, 0 },
    { "amp515bluev3_png", "amp515bluev3.png", "amp faces", 1100, 367, false, 0 },
    { "ampmegafourv3_png", "ampmegafourv3.png", "amp faces", 1100, 367, false, 0 },
    { "ampslow1000v3_png", "ampslow1000v3.png", "amp faces", 1100, 367, false, 0 },
    { "ampsexiv3_png", "ampsexiv3.png", "amp faces", 1100, 367, false, 0 },
    { "ampsynthv3_png", "ampsynthv3.png", "amp faces", 1100, 367, false, 0 },
    { "ampcrunchlabv3_png", "ampcrunchlabv3.png", "amp faces", 1100, 367, false, 0 },
    { "ampbluecurrentv3_png", "ampbluecurrentv3.png", "amp faces", 1100, 367, false, 0 },
    { "ampheavymetalv3_png", "ampheavymetalv3.png", "amp faces", 1100, 367, false, 0 },
    { "pedalgoldv3_png", "pedalgoldv3.png", "pedals", 145, 242, false, 0.679f },
    { "pedalboostv3_png", "pedalboostv3.png", "pedals", 145, 242, false, 0.687f },
    { "pedalwahv3_png", "pedalwahv3.png", "pedals", 145, 242, false, 0.688f },
    { "pedalgreen9v3_png", "pedalgreen9v3.png", "pedals", 145, 242, false, 0.675f },
    { "pedalsun1v3_png", "pedalsun1v3.png", "pedals", 145, 242, false, 0.66f },
    { "pedalcompressorv3_png", "pedalcompressorv3.png", "pedals", 145, 242, false, 0.67f },
    { "pedaloctavev3_png", "pedaloctavev3.png", "pedals", 145, 242, false, 0.671f },
    { "pedalknobcapv1_png", "pedalknobcapv1.png", "knob caps", 42.24f, 42.24f, true, 0 },
    { "ampknobcleanv1_png", "ampknobcleanv1.png", "knob caps", 45.76f, 45.76f, true, 0 },
    { "ampknobbritishv1_png", "ampknobbritishv1.png", "knob caps", 45.76f, 45.76f, true, 0 },
    { "ampknob515rigv1_png", "ampknob515rigv1.png", "knob caps", 45.76f, 45.76f, true, 0 },
    { "ampknob515redv1_png", "ampknob515redv1.png", "knob caps", 45.76f, 45.76f, true, 0 },
    { "ampknob515bluev1_png", "ampknob515bluev1.png", "knob caps", 45.76f, 45.76f, true, 0 },
    { "ampknobmegafourv1_png", "ampknobmegafourv1.png", "knob caps", 45.76f, 45.76f, true, 0 },
    { "ampknobslow1000v1_png", "ampknobslow1000v1.png", "knob caps", 45.76f, 45.76f, true, 0 },
    { "ampknobsexiv1_png", "ampknobsexiv1.png", "knob caps", 45.76f, 45.76f, true, 0 },
    { "ampknobsynthv1_png", "ampknobsynthv1.png", "knob caps", 45.76f, 45.76f, true, 0 },
    { "ampknobcrunchlabv1_png", "ampknobcrunchlabv1.png", "knob caps", 45.76f, 45.76f, true, 0 },
    { "ampknobbluecurrentv1_png", "ampknobbluecurrentv1.png", "knob caps", 45.76f, 45.76f, true, 0 },
    { "ampknobheavymetalv1_png", "ampknobheavymetalv1.png", "knob caps", 45.76f, 45.76f, true, 0 },
    { "mic57v1_png", "mic57v1.png", "microphones", 48, 76, true, 0 },
    { "mic409v1_png", "mic409v1.png", "microphones", 48, 76, true, 0 },
    { "mic421v1_png", "mic421v1.png", "microphones", 48, 76, true, 0 },
    { "mic184v1_png", "mic184v1.png", "microphones", 48, 76, true, 0 },
    { "mic414v1_png", "mic414v1.png", "microphones", 48, 76, true, 0 },
    { "mic4006v1_png", "mic4006v1.png", "microphones", 48, 76, true, 0 },
    { "mic67v1_png", "mic67v1.png", "microphones", 48, 76, true, 0 },
    { "mic121v1_png", "mic121v1.png", "microphones", 48, 76, true, 0 },
    { "mic160v1_png", "mic160v1.png", "microphones", 48, 76, true, 0 },
    { "spacedelayv1_png", "spacedelayv1.png", "effect pedals", 280, 406, false, 0.07f },
    { "spacechorusv1_png", "spacechorusv1.png", "effect pedals", 280, 406, false, 0.075f },
    { "spacereverbv1_png", "spacereverbv1.png", "effect pedals", 280, 406, false, 0.1f },
};

juce::Image load (const Picture& p)
{
    int size = 0;
    const char* data = BinaryData::getNamedResource (p.id, size);
    if (data == nullptr)
        return {};
    return juce::ImageCache::getFromMemory (data, size);
}

bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight())
        return false;
    const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData db (b, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < a.getHeight(); ++y)
        if (std::memcmp (da.getLinePointer (y), db.getLinePointer (y),
                         (size_t) (a.getWidth() * da.pixelStride))
            != 0)
            return false;
    return true;
}

float brightness (juce::Colour c)
{
    return (c.getFloatRed() + c.getFloatGreen() + c.getFloatBlue()) / 3.0f;
}
} // namespace

TEST (Artwork, EveryPictureDecodesUnderItsIdAndFitsItsBoxAtTwiceTheDrawnSize)
{
    for (const auto& p : pictures)
    {
        SCOPED_TRACE (p.id);
        EXPECT_STREQ (BinaryData::getNamedResourceOriginalFilename (p.id), p.file);
        const auto image = load (p);
        ASSERT_TRUE (image.isValid());
        EXPECT_TRUE (image.hasAlphaChannel());
        if (p.boxWidth <= 0)
            continue;
        const double aspect = (double) image.getWidth() / image.getHeight();
        const double box = (double) p.boxWidth / p.boxHeight;
        EXPECT_NEAR (aspect / box, 1.0, 0.05) << image.getWidth() << " x " << image.getHeight();
        // Cabinet pictures are drawn far larger than the thumbnail (on the microphone pad).
        const float drawnHeight = std::string (p.group) == "cabinets" || std::string (p.id) == "cabinetv1_png"
                                      ? 197.0f
                                      : p.boxHeight;
        EXPECT_GE (image.getHeight(), std::floor (2.0f * drawnHeight * 0.95f));
    }
}

TEST (Artwork, KnobCapsAndMicrophonesAreCutOutAndEverythingElseIsSolid)
{
    for (const auto& p : pictures)
    {
        SCOPED_TRACE (p.id);
        const auto image = load (p);
        ASSERT_TRUE (image.isValid());
        const int w = image.getWidth(), h = image.getHeight();
        const auto centre = image.getPixelAt (w / 2, h / 2);
        EXPECT_EQ (centre.getAlpha(), 255);
        if (p.cutOut)
        {
            for (auto [x, y] : { std::pair{ 0, 0 }, { w - 1, 0 }, { 0, h - 1 }, { w - 1, h - 1 } })
                EXPECT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << x << "," << y;
            // The ground round a microphone is clear well inside its box, not just at the rim.
            if (std::string (p.group) == "microphones")
            {
                EXPECT_EQ (image.getPixelAt (w / 8, h / 2).getAlpha(), 0);
            }
        }
        else if (std::string (p.group) != "general")
        {
            // Faces, cabinets and pedals fill their box: only rounded corners are clear.
            EXPECT_EQ (image.getPixelAt (w / 2, 4 * h / 100 + 2).getAlpha(), 255);
            EXPECT_EQ (image.getPixelAt (2 * w / 100 + 2, h / 2).getAlpha(), 255);
        }
    }
}

TEST (Artwork, KnobCapPointersStandAtTwelveOClock)
{
    // The pointer is the one mark on a cap that breaks its symmetry: the column above the
    // centre differs from the column below it more than any other direction does.
    for (const auto& p : pictures)
    {
        if (std::string (p.group) != "knob caps")
            continue;
        SCOPED_TRACE (p.id);
        const auto image = load (p);
        ASSERT_TRUE (image.isValid());
        const float c = image.getWidth() / 2.0f, r = image.getWidth() * 0.42f;
        auto ray = [&] (float angle)
        {
            std::vector<float> v;
            for (float t = 0.35f; t < 1.0f; t += 0.05f)
                v.push_back (brightness (image.getPixelAt ((int) (c + t * r * std::sin (angle)),
                                                           (int) (c - t * r * std::cos (angle)))));
            return v;
        };
        auto contrast = [&] (float angle)
        {
            // How far the ray at this angle stands out from its neighbours 30 degrees away.
            const auto a = ray (angle), l = ray (angle - 0.52f), rr = ray (angle + 0.52f);
            float sum = 0;
            for (size_t i = 0; i < a.size(); ++i)
                sum += std::abs (a[i] - 0.5f * (l[i] + rr[i]));
            return sum;
        };
        const float atTwelve = contrast (0.0f);
        for (float angle = 0.8f; angle < 5.5f; angle += 0.35f)
            EXPECT_GT (atTwelve, contrast (angle)) << "angle " << angle;
    }
}

TEST (Artwork, PedalLampSocketsSitWhereTheEditorLightsTheLamp)
{
    for (const auto& p : pictures)
    {
        if (p.lampY <= 0)
            continue;
        SCOPED_TRACE (p.id);
        const auto image = load (p);
        ASSERT_TRUE (image.isValid());
        const int x = image.getWidth() / 2, y = juce::roundToInt (p.lampY * image.getHeight());
        EXPECT_LT (brightness (image.getPixelAt (x, y)), 0.12f);
        // The socket is small: a lamp radius away (0.034 of the width x 1.5) the pedal shows.
        const int ring = juce::roundToInt (0.034f * image.getWidth() * 2.2f);
        const float around =
            (brightness (image.getPixelAt (x, y - ring)) + brightness (image.getPixelAt (x - ring, y))
             + brightness (image.getPixelAt (x + ring, y)) + brightness (image.getPixelAt (x, y + ring)))
            / 4.0f;
        EXPECT_GT (std::abs (around - brightness (image.getPixelAt (x, y))), 0.03f);
    }
}

TEST (Artwork, NoTwoPicturesOfAGroupAreTheSame)
{
    std::map<std::string, std::vector<std::pair<const char*, juce::Image>>> groups;
    for (const auto& p : pictures)
        groups[p.group].push_back ({ p.id, load (p) });
    for (const auto& [group, members] : groups)
        for (size_t i = 0; i < members.size(); ++i)
            for (size_t j = i + 1; j < members.size(); ++j)
                EXPECT_FALSE (samePixels (members[i].second, members[j].second))
                    << members[i].first << " = " << members[j].first;
}
