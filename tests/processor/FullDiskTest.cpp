#include "processor/Processor.h"
#include "processor/ToneRecord.h"
#include "tests/support/ErrorStream.h"
#include "tests/support/SmallDisk.h"

#include <gtest/gtest.h>

namespace
{
using testDisk::bytesOf;
using testDisk::namesIn;

// The first `count` tones the catalogue lists.
std::vector<int> listedTones (int count)
{
    std::vector<int> tones;
    for (int i = 0; i < toneLibrary::catalogueSize && (int) tones.size() < count; ++i)
        if (FretprintProcessor::toneListed (i))
            tones.push_back (i);
    return tones;
}
} // namespace

// The program's folder on a full disk. Starring a tone and saving a custom preset fail, say the
// disk is full where the user looks (the favourites file's path only beside it, for the error
// stream), and leave every file as it was: the favourites keep every byte, no preset (cut or
// whole) appears, the one saved before is untouched. With one page free the preset (two pages) is
// a short write, the favourites file (one) fits.
TEST (FullDisk, StarringAToneAndSavingAPresetLoseNothing)
{
    testDisk::SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << disk.whyNot().toStdString();

    const auto favourites = disk.root().getChildFile ("Strumvale").getChildFile ("favorites.json");
    const auto presets = disk.root().getChildFile ("Strumvale").getChildFile ("Presets");
    FretprintProcessor p (favourites);
    const auto tones = listedTones (4);
    ASSERT_EQ (tones.size(), 4u);
    ASSERT_TRUE (p.setToneFavorite (tones[0], true)) << p.status();
    ASSERT_TRUE (p.setToneFavorite (tones[1], true)) << p.status();
    ASSERT_TRUE (p.setAmpMode (true));
    ASSERT_TRUE (p.saveCustomPreset ("Old", presets).wasOk());
    const auto oldPreset = bytesOf (presets.getChildFile ("Old.svamp"));
    ASSERT_GT (oldPreset.getSize(), 4096u); // more than one page, so one free page is too little

    struct Case
    {
        std::size_t freeBytes;
        bool favouriteFits;
    };
    for (const auto& c : { Case{ 0, false }, Case{ 4096, true } })
    {
        SCOPED_TRACE (c.freeBytes);
        const auto favouritesBefore = bytesOf (favourites);
        ASSERT_TRUE (disk.fillLeaving (c.freeBytes));

        const int tone = c.freeBytes == 0 ? tones[2] : tones[3];
        bool starred = false;
        const auto said = errorStream::capturedWhile ([&] { starred = p.setToneFavorite (tone, true); });
        EXPECT_EQ (starred, c.favouriteFits) << p.status();
        EXPECT_EQ (p.toneIsFavorite (tone), c.favouriteFits);
        if (!c.favouriteFits)
        {
            EXPECT_EQ (bytesOf (favourites), favouritesBefore);
            EXPECT_TRUE (p.status().containsIgnoreCase ("No space left on device")) << p.status();
            EXPECT_TRUE (said.contains (favourites.getFullPathName())) << said;
        }
        EXPECT_EQ (namesIn (favourites.getParentDirectory()),
                   (juce::StringArray{ "Presets", "favorites.json" }));

        const auto status = p.status();
        const auto saved = p.saveCustomPreset ("New", presets);
        EXPECT_TRUE (saved.failed());
        EXPECT_EQ (saved.getErrorMessage(), "Could not save the preset to "
                                                + presets.getChildFile ("New.svamp").getFullPathName()
                                                + ": No space left on device.");
        EXPECT_EQ (p.status(), status);
        EXPECT_EQ (namesIn (presets), juce::StringArray{ "Old.svamp" });
        EXPECT_EQ (bytesOf (presets.getChildFile ("Old.svamp")), oldPreset);
        ASSERT_TRUE (disk.makeRoom());
    }

    // Room again: both work, and what the store holds is what the file holds.
    ASSERT_TRUE (p.saveCustomPreset ("New", presets).wasOk());
    EXPECT_EQ (p.status(), "Saved custom preset: New");
    ASSERT_TRUE (p.setToneFavorite (tones[2], true)) << p.status();
    toneLibrary::Favorites reread (favourites);
    EXPECT_EQ (reread.ids, p.favorites.ids);
    EXPECT_EQ (reread.ids.size(), 4);
}
