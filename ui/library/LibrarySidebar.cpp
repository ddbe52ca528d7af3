/*
 * Shows the songs or the favourite tones as a filtered list and reports the chosen tone through a
 * callback. Search text and filter buttons lead to a rebuild, which recomputes the rows and
 * selects the one that belongs to the current tone. Clicks and the return key look up those same
 * rows, so painting and choosing agree on what a row index means. A refresh compares the
 * favourites and the current tone with what was last shown and rebuilds when they differ. While a
 * capture is being learned, neither the tone nor the favourites can be changed from here.
 */
#include "ui/library/LibrarySidebar.h"

#include "processor/LaunchPlan.h"
#include "processor/Processor.h"
#include "ui/LookProperties.h"
#include "ui/library/SongKeys.h"
#include "ui/library/SongNames.h"

namespace
{
namespace colours = libraryColours;

const juce::String blackStar = juce::String::charToString (0x2605);
const juce::String whiteStar = juce::String::charToString (0x2606);
} // namespace

namespace libraryFilter
{
// Each pair is a song index and a tone index. If tones 10 and 11 of song 4 match, the favourites
// list gets (4, 10) and (4, 11), while the song list gets the single row (4, 10). A song without a
// matching tone gets no row, and the given song order is kept.
std::vector<std::pair<int, int>> sidebarRows (const toneLibrary::SongList& songs,
                                              const std::vector<int>& order, const juce::String& query,
                                              bool favoritesOnly, const std::function<bool (int)>& isFavorite)
{
    std::vector<std::pair<int, int>> result;
    for (const int song : order)
    {
        const auto matching = songs.matchingTones (song, query, favoritesOnly, isFavorite);
        if (favoritesOnly)
            for (const int tone : matching)
                result.emplace_back (song, tone);
        else if (!matching.empty())
            result.emplace_back (song, matching.front());
    }
    return result;
}
} // namespace libraryFilter

FretprintEditor::LibrarySidebar::LibrarySidebar (FretprintProcessor& p, const toneLibrary::SongList& songList,
                                                 FretprintEditor::CardButtonLook& buttonLook)
    : processor (p)
    , songs (songList)
{
    setTitle ("Persistent tone library");

    search.setTitle ("Search tone library");
    search.setTextToShowWhenEmpty ("Find a song or a sound", colours::muted);
    search.setIndents (18, 13);
    search.setColour (juce::TextEditor::backgroundColourId, colours::background);
    search.setColour (juce::TextEditor::outlineColourId, colours::rule);
    search.setColour (juce::TextEditor::textColourId, colours::light);
    search.setColour (juce::TextEditor::focusedOutlineColourId, colours::accent);
    search.setFont (juce::Font (13.0f));
    // Typing and filtering pass false so that the list does not jump to the current tone.
    search.onTextChange = [this] { rebuild (false); };
    search.onReturnKey = [this]
    {
        const int selected = list.getSelectedRow();
        // Without a selection, return takes the top row, so typing a search and pressing return
        // picks the first hit. An empty list is caught by the range check in choose.
        choose (selected >= 0 ? selected : 0);
    };

    for (auto* button : { &allButton, &favoritesButton })
    {
        // The look belongs to the caller and the buttons merely refer to it, so it must outlive
        // them or be detached first, as the destructor does.
        button->setLookAndFeel (&buttonLook);
        button->getProperties().set (lookProperty::studioStyle, "filter");
        button->setColour (juce::TextButton::buttonOnColourId, colours::accent);
        button->setColour (juce::TextButton::textColourOnId, colours::accent);
    }
    allButton.onClick = [this]
    {
        favoritesOnly = false;
        rebuild (false);
    };
    favoritesButton.onClick = [this]
    {
        favoritesOnly = true;
        rebuild (false);
    };

    list.setTitle ("Songs in tone library");
    list.setRowHeight (rowHeight);
    list.setColour (juce::ListBox::backgroundColourId, colours::background);
    list.setColour (juce::ListBox::outlineColourId, juce::Colours::transparentBlack);
    colours::colourScrollBars (list);
    list.setOutlineThickness (0);
    list.setMultipleSelectionEnabled (false);
    list.setMouseMoveSelectsRows (false);

    for (auto* child :
         std::initializer_list<juce::Component*>{ &search, &allButton, &favoritesButton, &list })
        addAndMakeVisible (child);
}

FretprintEditor::LibrarySidebar::~LibrarySidebar()
{
    // Detaches the list from its model and the buttons from the shared look before the members are
    // destroyed, so that none of them calls into something already gone.
    list.setModel (nullptr);
    allButton.setLookAndFeel (nullptr);
    favoritesButton.setLookAndFeel (nullptr);
}

bool FretprintEditor::LibrarySidebar::learning() const noexcept
{
    return processor.learnState.load() != FretprintProcessor::learnIdle;
}

void FretprintEditor::LibrarySidebar::resized()
{
    const int w = getWidth();
    search.setBounds (34, 96, w - 68, 52);
    allButton.setBounds (34, 176, 206, 48);
    // Starting at 240, a width of w - 274 ends the button at w - 34, level with the search field's
    // right edge.
    favoritesButton.setBounds (240, 176, w - 274, 48);
    list.setBounds (30, 280, w - 60, 560);
    // A sidebar laid out after its first rebuild still shows the current tone's row.
    if (const int selected = list.getSelectedRow(); selected >= 0)
        list.scrollToEnsureRowIsOnscreen (selected);
}

void FretprintEditor::LibrarySidebar::rebuild (bool scrollToCurrent)
{
    auto& viewport = *list.getViewport();
    // Taken before the rows change, because updating the list and selecting a row can both move
    // the viewport.
    const int rememberedY = viewport.getViewPositionY();

    rows = libraryFilter::sidebarRows (songs, songs.sortedSongs(), search.getText(), favoritesOnly,
                                       [this] (int tone) { return processor.toneIsFavorite (tone); });

    // Set without notification, since a click message would run the buttons' handlers and enter
    // this method again.
    allButton.setToggleState (!favoritesOnly, juce::dontSendNotification);
    favoritesButton.setToggleState (favoritesOnly, juce::dontSendNotification);
    // The list must learn the new row count before a row is selected; the old selection is dropped
    // because its index may now mean another song.
    list.updateContent();
    list.deselectAllRows();

    const int t = processor.currentTone.load();
    const int currentSong = songs.songIndexForTone (t);
    int found = -1;
    for (size_t i = 0; i < rows.size() && found < 0; ++i)
        if (favoritesOnly ? rows[i].second == t : rows[i].first == currentSong)
            found = static_cast<int> (i);

    if (found >= 0)
    {
        list.selectRow (found);
        if (scrollToCurrent)
            list.scrollToEnsureRowIsOnscreen (found);
        else
            viewport.setViewPosition (viewport.getViewPositionX(), rememberedY);
    }
    else if (!scrollToCurrent)
        viewport.setViewPosition (viewport.getViewPositionX(), rememberedY);

    // Remembered for refresh, which rebuilds once the processor's tone differs from it.
    shownTone = t;
    repaint();
}

// Joins the indices of the favourites: tones 3 and 17 give "3,17," and a count of 2. The count
// alone would miss one favourite being swapped for another.
juce::String FretprintEditor::LibrarySidebar::favoritesSignatureNow (int& count) const
{
    juce::String signature;
    count = 0;
    for (int i = 0; i < FretprintProcessor::toneCount(); ++i)
        if (processor.toneIsFavorite (i))
        {
            signature << i << ",";
            ++count;
        }
    return signature;
}

void FretprintEditor::LibrarySidebar::refresh (bool force)
{
    int count = 0;
    const auto signature = favoritesSignatureNow (count);
    const bool changed = signature != favoritesSignature;
    favoritesSignature = signature;

    const auto caption = blackStar + " Favorites  " + juce::String (count);
    // Comparing with the stored caption avoids a repaint when a repeated refresh finds the same
    // count.
    if (favoritesButton.getProperties()[lookProperty::studioCaption].toString() != caption)
    {
        favoritesButton.getProperties().set (lookProperty::studioCaption, caption);
        favoritesButton.repaint();
    }

    // A forced refresh also scrolls to the current tone; a change of favourites or tone leaves the
    // scroll position alone.
    if (force || changed || shownTone != processor.currentTone.load())
        rebuild (force);

    list.setEnabled (!learning());
}

void FretprintEditor::LibrarySidebar::choose (int row)
{
    if (row < 0 || row >= static_cast<int> (rows.size()) || learning())
        return;
    const auto [song, tone] = rows[static_cast<size_t> (row)];
    // A song row carries the song's first matching tone, so choosing the song already playing
    // would replace, say, its third tone with its first. That is ignored in the unfiltered song
    // list, unless amp mode is on, when the choice goes through.
    const bool playingSongRow = !favoritesOnly && search.getText().trim().isEmpty()
                                && song == songs.songIndexForTone (processor.currentTone.load());
    if (playingSongRow && !processor.ampMode.load())
        return;
    if (onSelectTone)
        onSelectTone (tone);
}

// Gives the tone a row's star stands for. In the song list the playing song's star follows the
// current tone; other rows use their stored tone. Painting and clicking both ask here, so the star
// toggled is the one shown.
int FretprintEditor::LibrarySidebar::starTone (const Row& row) const
{
    const int current = processor.currentTone.load();
    if (!favoritesOnly && row.first == songs.songIndexForTone (current))
        return current;
    return row.second;
}

void FretprintEditor::LibrarySidebar::listBoxItemClicked (int row, const juce::MouseEvent& e)
{
    const bool inRange = row >= 0 && row < static_cast<int> (rows.size());
    // The rightmost starWidth pixels of the list act as the star; a click there toggles the
    // favourite and does not choose the row.
    if (inRange && e.x >= list.getWidth() - starWidth)
    {
        if (learning())
            return;
        const int tone = starTone (rows[static_cast<size_t> (row)]);
        processor.setToneFavorite (tone, !processor.toneIsFavorite (tone));
        // Updates the caption and the rows at once without scrolling; in the favourites list a
        // tone that lost its star then drops out.
        refresh (false);
        return;
    }
    choose (row);
}

void FretprintEditor::LibrarySidebar::returnKeyPressed (int row)
{
    choose (row);
}

int FretprintEditor::LibrarySidebar::getNumRows()
{
    return static_cast<int> (rows.size());
}

juce::String FretprintEditor::LibrarySidebar::getNameForRow (int row)
{
    if (row < 0 || row >= static_cast<int> (rows.size()))
        return {};
    const auto [song, tone] = rows[static_cast<size_t> (row)];
    auto name = songs.labels[song];
    if (favoritesOnly)
        name << " / " << FretprintProcessor::displayToneName (tone);
    return name;
}

juce::String FretprintEditor::LibrarySidebar::getTooltipForRow (int row)
{
    if (row < 0 || row >= static_cast<int> (rows.size()))
        return {};
    return songKeys::tooltip (
        launchPresentation::canonicalSong (songs.labels[rows[static_cast<size_t> (row)].first]));
}

void FretprintEditor::LibrarySidebar::paintListBoxItem (int row, juce::Graphics& g, int w, int h,
                                                        bool selected)
{
    // A ListBox may ask for rows past the end to fill its visible height, so this check is needed
    // even though the rows are in step.
    if (row < 0 || row >= static_cast<int> (rows.size()))
        return;
    const auto& r = rows[static_cast<size_t> (row)];
    const auto& label = songs.labels[r.first];

    if (selected)
    {
        const juce::Rectangle<float> area (3.0f, 3.0f, static_cast<float> (w - 6),
                                           static_cast<float> (h - 6));
        g.setColour (colours::selected);
        g.fillRoundedRectangle (area, 3.0f);
        g.setColour (juce::Colour (0xff516655));
        g.drawRoundedRectangle (area, 3.0f, 1.0f);
    }

    // The colour follows the song index, not the row, so a song keeps its badge under any filter:
    // song 7 takes entry 7 % 3 = 1.
    g.setColour (colours::badges[r.first % colours::badges.size()]);
    g.fillRect (16, 20, 46, 49);
    g.setColour (colours::accent);
    g.setFont (juce::Font (20.0f, juce::Font::bold));
    g.drawFittedText (songKeys::lookup (launchPresentation::canonicalSong (label)).shortKey,
                      { 19, 20, 40, 49 }, juce::Justification::centred, 1, 0.85f);

    g.setColour (colours::light);
    g.setFont (juce::Font (16.0f));
    // The text starts at 80 and ends at w - 65, which leaves 13 pixels before the star's box at w
    // - 52.
    g.drawFittedText (songs.titles[r.first], { 80, 19, w - 145, 25 }, juce::Justification::centredLeft, 1);

    juce::String second;
    if (favoritesOnly)
        second = FretprintProcessor::displayToneName (r.second);
    else
    {
        second = launchPresentation::songStyle (label);
        if (second.isEmpty())
            second = "STRUMVALE LIBRARY";
    }
    g.setColour (colours::muted);
    g.setFont (juce::Font (14.0f));
    g.drawFittedText (second, { 80, 45, w - 145, 25 }, juce::Justification::topLeft, 2);

    const bool favourite = processor.toneIsFavorite (starTone (r));
    g.setColour (favourite ? colours::accent : colours::muted);
    g.setFont (juce::Font (29.0f));
    g.drawText (favourite ? blackStar : whiteStar, juce::Rectangle<int> (w - 52, 22, 36, 40),
                juce::Justification::centred, false);
}

void FretprintEditor::LibrarySidebar::paint (juce::Graphics& g)
{
    const int w = getWidth();
    g.fillAll (colours::background);
    g.setColour (colours::rule);
    g.fillRect (w - 1, 0, 1, getHeight());

    g.setColour (colours::light);
    g.setFont (juce::Font (23.0f));
    g.drawText ("Song library", 34, 31, 280, 36, juce::Justification::centredLeft, false);

    g.setColour (colours::muted);
    g.setFont (juce::Font (juce::Font::getDefaultMonospacedFontName(), 14.0f, juce::Font::plain));
    // Counts the rows shown, not the whole library, padded to two digits: 7 reads "07".
    g.drawText (juce::String (static_cast<int> (rows.size())).paddedLeft ('0', 2), w - 85, 34, 50, 30,
                juce::Justification::centredRight, false);

    g.setColour (colours::rule);
    g.fillRect (34, 223, w - 68, 1);
    g.setColour (colours::muted);
    g.setFont (juce::Font (juce::Font::getDefaultMonospacedFontName(), 11.0f, juce::Font::plain));
    g.drawText (favoritesOnly ? "FAVORITES" : "SONGS", 34, 247, w - 68, 24, juce::Justification::centredLeft,
                false);

    g.setColour (colours::rule);
    g.fillRect (34, 859, w - 68, 1);
    g.setColour (colours::muted);
    g.setFont (juce::Font (14.0f));
    g.drawText ("OUTPUT", 34, 861, w - 68, 18, juce::Justification::centredLeft, false);
}

// Runs after the children have painted, which lets the empty message and the fade lie over the
// list.
void FretprintEditor::LibrarySidebar::paintOverChildren (juce::Graphics& g)
{
    if (rows.empty())
    {
        g.setColour (colours::muted);
        g.setFont (juce::Font (14.0f));
        g.drawFittedText (favoritesOnly ? "Star a specific part to save it here."
                                        : "No matching tones. Try another song or artist.",
                          { 25, 330, getWidth() - 50, 80 }, juce::Justification::topLeft, 4);
        return;
    }

    const auto& viewport = *list.getViewport();
    // The fade hints at more rows below, so it is left out once the view reaches the end of the
    // last row or when all rows fit.
    if (viewport.getViewPositionY() + viewport.getViewHeight() >= rowHeight * static_cast<int> (rows.size()))
        return;

    const float x = static_cast<float> (list.getX());
    const float bottom = static_cast<float> (list.getBottom());
    const float top = bottom - 76.0f;
    // Runs from clear to the solid background over the list's last 76 pixels. The clear end uses
    // the background colour at zero alpha, so the blend does not pass through another hue.
    juce::ColourGradient fade (colours::background.withAlpha (0.0f), x, top, colours::background, x, bottom,
                               false);
    fade.addColour (0.45, colours::background.withAlpha (0.28f));
    fade.addColour (0.8, colours::background.withAlpha (0.78f));
    g.setGradientFill (fade);
    // The view width leaves out a visible vertical scroll bar, so the fade does not cover its
    // thumb.
    g.fillRect (juce::Rectangle<float> (x, top, static_cast<float> (viewport.getViewWidth()), 76.0f));
}
