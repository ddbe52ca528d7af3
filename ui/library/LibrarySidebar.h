#pragma once

#include "ui/Editor.h"
#include "ui/EditorLooks.h"
#include "ui/library/LibraryColours.h"
#include "ui/library/SongList.h"

#include <functional>
#include <utility>
#include <vector>

// The persistent song library in the editor's left column: a search field, "All tones" and
// "Favorites" filters, and one 88-pixel row per song (per favourite tone in favourites mode) with
// the song's key, title, style and a favourite star. Reads the catalogue, the favourites and the
// current tone from the processor; a chosen row goes to `onSelectTone` (the editor's tone
// selection, which loads the tone). Message thread only.
class FretprintEditor::LibrarySidebar : public juce::Component, public juce::ListBoxModel
{
public:
    LibrarySidebar (FretprintProcessor& processor, const toneLibrary::SongList& songs,
                    FretprintEditor::CardButtonLook& buttonLook);
    ~LibrarySidebar() override;

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

    int getNumRows() override;
    juce::String getNameForRow (int row) override;
    juce::String getTooltipForRow (int row) override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void returnKeyPressed (int row) override;

    // Recomputes the rows from the search text, the mode and the favourites, and selects the row
    // of the current tone (scrolled into view when `scrollToCurrent`, else the view stays).
    void rebuild (bool scrollToCurrent);
    // The per-tick check: the favourites caption, and a rebuild when forced or when the
    // favourites or the current tone changed since the last one.
    void refresh (bool force);
    // Acts on a row as a selection.
    void choose (int row);

    // What a row stands for: (song index, tone index).
    using Row = std::pair<int, int>;
    const std::vector<Row>& visibleRows() const noexcept { return rows; }
    bool showsFavoritesOnly() const noexcept { return favoritesOnly; }

    // The width from the list's right edge within which a click lands on a row's star.
    static constexpr int starWidth = 58;
    static constexpr int rowHeight = 88;

    // Loads a tone the library chose (set by the owner to the editor's tone selection).
    std::function<void (int tone)> onSelectTone;

    juce::TextEditor search;
    juce::TextButton allButton{ "All tones" };
    juce::TextButton favoritesButton{ "Favorites" };
    juce::ListBox list{ "Tone library", this };

private:
    bool learning() const noexcept;
    // The tone a row's star stands for: the row's tone, or in all-tones mode on the playing
    // song's row the playing tone.
    int starTone (const Row& row) const;
    juce::String favoritesSignatureNow (int& count) const;

    FretprintProcessor& processor;
    const toneLibrary::SongList& songs;
    std::vector<Row> rows;
    bool favoritesOnly = false;
    int shownTone = -1;
    juce::String favoritesSignature;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LibrarySidebar)
};

namespace libraryFilter
{
// The rows the sidebar shows: songs in `order`; a tone matches when its song label + " " + its
// display name contains the trimmed `query`, ignoring case (in favourites mode only favourite
// tones count). Favourites mode: one row per matching tone; otherwise one row per song with a
// matching tone, standing for its first.
std::vector<std::pair<int, int>> sidebarRows (const toneLibrary::SongList& songs,
                                              const std::vector<int>& order, const juce::String& query,
                                              bool favoritesOnly,
                                              const std::function<bool (int)>& isFavorite);
} // namespace libraryFilter
