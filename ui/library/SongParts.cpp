#include "ui/library/SongParts.h"

#include "processor/Processor.h"

namespace songParts
{

bool fill (juce::ComboBox& box, const toneLibrary::SongList& songs, int tone, int& shownTone)
{
    // A part picked in the box reaches its handler only from the message loop: until then the
    // box shows the pick while the old part plays. Leaving it be lets that pick load; the
    // handler itself sets the box back when it refuses the pick.
    if (tone == shownTone)
        return false;
    shownTone = tone;
    box.clear (juce::dontSendNotification);
    if (songs.size() > 0)
        for (const int t : songs.tones[static_cast<size_t> (songs.songIndexForTone (tone))])
            box.addItem (FretprintProcessor::displayToneName (t), t + 1);
    box.setSelectedId (tone + 1, juce::dontSendNotification);
    return true;
}

void showPlaying (juce::ComboBox& box, int tone)
{
    if (box.getSelectedId() != tone + 1)
        box.setSelectedId (tone + 1, juce::dontSendNotification);
}

int toneForItem (int id)
{
    return id > 0 ? id - 1 : -1;
}

} // namespace songParts
