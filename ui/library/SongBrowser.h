#pragma once

#include "ui/EditorLooks.h"
#include "ui/Palette.h"
#include "ui/library/LibraryColours.h"
#include "ui/library/SongBrowserState.h"
#include "ui/library/SongList.h"

#include <functional>
#include <utility>
#include <vector>

namespace songBrowser
{
// The browser's colours, all the palette's.
namespace colours
{
inline const juce::Colour& panelColour = palette::panel;
inline const juce::Colour& fieldColour = palette::raised;
inline const juce::Colour& lightText = palette::text;
inline const juce::Colour& mutedText = palette::muted;
inline const juce::Colour& mint = palette::accent;
inline const juce::Colour& amber = palette::amber;
} // namespace colours

// The "Browse tones" call-out's content (600 x 480): songs as expandable groups of their tones,
// a search field, an "All songs" / "Favorites" switch, favourite stars and a "Load tone" button.
// It restores the view saved in `state` when that view was left on the tone now playing, and
// saves its view there whenever it closes. Every operation first checks that `owner` (the
// editor) still exists. Message thread only.
class Browser : public juce::Component, public juce::ListBoxModel
{
public:
    // What the browser acts on; `loadTone` loads a tone even when it is already current.
    struct Context
    {
        FretprintProcessor& processor;
        const toneLibrary::SongList& songs;
        FretprintEditor::SongBrowserState& state;
        juce::Component::SafePointer<juce::Component> owner;
        std::function<void (int tone)> loadTone;
    };

    explicit Browser (Context context);
    ~Browser() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    int getNumRows() override;
    juce::String getNameForRow (int row) override;
    juce::Component* refreshComponentForRow (int row, bool selected, juce::Component* existing) override;
    void selectedRowsChanged (int lastRowSelected) override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void returnKeyPressed (int row) override;

    // Rebuilds the rows from the search text, the mode and the expanded songs; with
    // keepSelection the selected row and the view position survive.
    void filter (bool keepSelection);
    // Acts on the selected row: a multi-tone song's header expands or collapses, a tone (or a
    // single-tone song's header) is loaded and the call-out closes.
    void choose();
    // Writes the view into the editor's saved state.
    void saveView();
    // Whether the view was taken from the saved state when the browser was built.
    bool restoredView() const noexcept { return restored; }
    const FretprintEditor::SongBrowserState& state() const noexcept { return context.state; }

    // The footer line: the counts of the last filter, or why the list is empty.
    juce::String footerText() const;

    using Row = std::pair<int, int>; // (song, tone); tone -1 is a song header
    const std::vector<Row>& visibleRows() const noexcept { return rows; }
    const std::vector<int>& expanded() const noexcept { return expandedSongs; }

    // The row component over each list row: it takes no clicks; its one child is the star.
    class StarRow : public juce::Component
    {
    public:
        StarRow();
        void resized() override;
        juce::TextButton star;
    };

    static constexpr int rowHeight = 52;

    juce::LookAndFeel_V4 look;
    FretprintEditor::CardButtonLook buttonLook;
    juce::TextEditor search;
    juce::ListBox list{ "Tone library", this };
    juce::TextButton loadButton{ "Load tone" };
    juce::TextButton allButton{ "All songs" };
    juce::TextButton favoritesButton{ "Favorites" };

private:
    bool alive() const noexcept { return context.owner != nullptr; }
    bool blocked() const noexcept;
    const std::vector<int>& group (int song) const { return context.songs.tones[static_cast<size_t> (song)]; }
    juce::String titleOf (int song) const;
    // The tone a row's star stands for, or -1 when the row shows no star.
    int starToneFor (int row) const;
    void selectInitialRow();

    Context context;
    bool favoritesOnly = false;
    int currentTone = 0;
    std::vector<Row> rows;
    std::vector<int> expandedSongs;
    int songCount = 0, toneCount = 0;
    bool restored = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Browser)
};

// Opens the call-out on `parent`, pointing at `target` (in the parent's coordinates): nothing
// while a learn runs or in custom amp mode. The favourites file is re-read first so that stars
// another instance changed show. Returns the browser (owned by its call-out box) or null.
Browser* show (Browser::Context context, juce::Component& parent, juce::Rectangle<int> target);

} // namespace songBrowser
