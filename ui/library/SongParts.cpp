#include "ui/library/SongParts.h"

#include "processor/Processor.h"

namespace songParts
{

bool fill (juce::ComboBox& box, const toneLibrary::SongList& songs, int tone, int& shownTone)
{
    if (tone == shownTone)
    {
        // A choice the handler refused (during a learn, say) must not stay on show.
        if (box.getSelectedId() != tone + 1)
            box.setSelectedId (tone + 1, juce::dontSendNotification);
        return false;
    }
    shownTone = tone;
    box.clear (juce::dontSendNotification);
    if (songs.size() > 0)
        for (const int t : songs.tones[static_cast<size_t> (songs.songIndexForTone (tone))])
            box.addItem (FretprintProcessor::displayToneName (t), t + 1);
    box.setSelectedId (tone + 1, juce::dontSendNotification);
    return true;
}

int toneForItem (int id)
{
    return id > 0 ? id - 1 : -1;
}

} // namespace songParts
