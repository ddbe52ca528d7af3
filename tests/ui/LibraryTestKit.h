#pragma once

#include "processor/Processor.h"
#include "ui/EditorLooks.h"
#include "ui/library/SongList.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// What the library tests build on: a real processor with its own favourites file in a fresh
// folder, and the catalogue's song list.
namespace libraryTest
{
struct Folder
{
    juce::TemporaryFile folder;
    Folder() { folder.getFile().createDirectory(); }
    ~Folder() { folder.getFile().deleteRecursively(); }
    juce::File favourites() const { return folder.getFile().getChildFile ("Strumvale/favorites.json"); }
};

inline const toneLibrary::SongList& songs()
{
    static const auto list = toneLibrary::SongList::fromCatalogue();
    return list;
}

// The first song whose group has exactly `minTones` or more tones (exactly one when 1).
inline int songWithTones (size_t minTones)
{
    const auto& list = songs();
    for (int s = 0; s < list.size(); ++s)
    {
        const auto n = list.tones[static_cast<size_t> (s)].size();
        if (minTones == 1 ? n == 1 : n >= minTones)
            return s;
    }
    return -1;
}

// Presses and releases the left button at `p` (in `root`'s coordinates) on the component found
// there, as a real click would arrive.
inline void clickAt (juce::Component& root, juce::Point<int> p)
{
    auto* target = root.getComponentAt (p);
    if (target == nullptr)
        return;
    const auto local = target->getLocalPoint (&root, p).toFloat();
    const auto now = juce::Time::getCurrentTime();
    const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), local,
                              juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, target,
                              target, now, local, now, 1, false);
    target->mouseDown (e);
    target->mouseUp (e.withNewPosition (local));
}

// Runs the message loop for `ms`.
inline void pump (int ms = 30)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
}
} // namespace libraryTest
