#include "ui/library/SongBrowser.h"

#include "processor/Processor.h"
#include "ui/library/SongNames.h"

#include <algorithm>

namespace songBrowser
{
using namespace colours;

Browser::StarRow::StarRow()
{
    setInterceptsMouseClicks (false, true);
    addAndMakeVisible (star);
}

void Browser::StarRow::resized()
{
    star.setBounds (getWidth() - 42, 9, 34, getHeight() - 18);
}

Browser::Browser (Context c)
    : context (std::move (c))
{
    look.setColour (juce::TextButton::textColourOffId, lightText);
    look.setColour (juce::TextButton::buttonColourId, fieldColour);
    setLookAndFeel (&look);

    for (auto* button : { &loadButton, &allButton, &favoritesButton })
        button->setLookAndFeel (&buttonLook);
    allButton.setColour (juce::TextButton::buttonOnColourId, mint);
    favoritesButton.setColour (juce::TextButton::buttonOnColourId, amber);

    search.setTextToShowWhenEmpty ("Search artist, song or tone...", mutedText);
    search.setTitle ("Search tones");
    search.setColour (juce::TextEditor::backgroundColourId, fieldColour);
    search.setColour (juce::TextEditor::textColourId, lightText);

    list.setTitle ("Songs and tone variants");
    list.setColour (juce::ListBox::backgroundColourId, panelColour);
    libraryColours::colourScrollBars (list); // as the sidebar's list
    list.setRowHeight (rowHeight);

    for (auto* child :
         std::initializer_list<juce::Component*>{ &search, &list, &loadButton, &allButton, &favoritesButton })
        addAndMakeVisible (child);

    allButton.onClick = [this]
    {
        favoritesOnly = false;
        filter (false);
    };
    favoritesButton.onClick = [this]
    {
        favoritesOnly = true;
        filter (false);
    };
    search.onTextChange = [this] { filter (false); };
    search.onReturnKey = [this] { choose(); };
    loadButton.onClick = [this] { choose(); };

    setSize (600, 480);
    auto& processor = context.processor;
    currentTone = processor.currentTone.load();

    const auto& saved = context.state;
    restored = saved.valid && saved.tone == currentTone;
    if (restored)
    {
        favoritesOnly = saved.favoritesOnly;
        expandedSongs = saved.expandedSongs;
        search.setText (saved.searchText, juce::dontSendNotification);
    }
    else if (context.songs.size() > 0)
    {
        const int song = context.songs.songIndexForTone (currentTone);
        if (group (song).size() > 1)
            expandedSongs.push_back (song);
    }

    filter (false);
    selectInitialRow();
}

Browser::~Browser()
{
    saveView(); // closing the call-out in any way keeps the view
    list.setModel (nullptr);
    for (auto* button : { &loadButton, &allButton, &favoritesButton })
        button->setLookAndFeel (nullptr);
    setLookAndFeel (nullptr);
}

void Browser::selectInitialRow()
{
    const auto& saved = context.state;
    if (restored)
    {
        const auto found = std::find (rows.begin(), rows.end(), saved.selectedRow);
        if (found != rows.end())
            list.selectRow (static_cast<int> (found - rows.begin()));
        list.getViewport()->setViewPosition (0, saved.scrollY);
        return;
    }
    if (context.songs.size() == 0)
        return;

    const int song = context.songs.songIndexForTone (currentTone);
    const bool single = group (song).size() == 1;
    for (size_t i = 0; i < rows.size(); ++i)
    {
        if (rows[i].first != song || !(single || rows[i].second == currentTone))
            continue;
        const int index = static_cast<int> (i);
        list.selectRow (index, true, true);
        const int viewHeight = list.getViewport()->getViewHeight();
        list.getViewport()->setViewPosition (0,
                                             std::max (0, rowHeight * index - (viewHeight - rowHeight) / 2));
        return;
    }
}

bool Browser::blocked() const noexcept
{
    return !alive() || context.processor.learnState.load() != FretprintProcessor::learnIdle
           || context.processor.ampMode.load();
}

juce::String Browser::titleOf (int song) const
{
    return context.songs.titles[song];
}

void Browser::filter (bool keepSelection)
{
    if (!alive())
        return;
    const int selectedIndex = list.getSelectedRow();
    const Row selectedPair = selectedIndex >= 0 && selectedIndex < static_cast<int> (rows.size())
                                 ? rows[static_cast<size_t> (selectedIndex)]
                                 : Row{ -1, -1 };
    const int viewY = list.getViewport()->getViewPositionY();
    rows.clear();
    songCount = toneCount = 0;

    allButton.setToggleState (!favoritesOnly, juce::dontSendNotification);
    favoritesButton.setToggleState (favoritesOnly, juce::dontSendNotification);

    const auto isFavorite = [this] (int tone) { return context.processor.toneIsFavorite (tone); };
    for (const int song : context.songs.sortedSongs())
    {
        const auto matching = context.songs.matchingTones (song, search.getText(), favoritesOnly, isFavorite);
        if (matching.empty())
            continue;
        songCount += 1;
        toneCount += static_cast<int> (matching.size());
        if (favoritesOnly)
        {
            for (const int tone : matching)
                rows.emplace_back (song, tone);
            continue;
        }
        rows.emplace_back (song, -1);
        const bool expandedSong =
            std::find (expandedSongs.begin(), expandedSongs.end(), song) != expandedSongs.end();
        if (group (song).size() > 1 && expandedSong)
            for (const int tone : matching)
                rows.emplace_back (song, tone);
    }

    list.updateContent();
    list.deselectAllRows();
    if (!rows.empty())
    {
        int target = 0;
        if (keepSelection)
        {
            const auto found = std::find (rows.begin(), rows.end(), selectedPair);
            target = found != rows.end() ? static_cast<int> (found - rows.begin())
                     : selectedIndex < 0 ? 0
                                         : std::min (selectedIndex, static_cast<int> (rows.size()) - 1);
        }
        list.selectRow (target, false, true);
    }
    if (keepSelection)
        list.getViewport()->setViewPosition (0, viewY);

    loadButton.setEnabled (!rows.empty());
    repaint();
}

void Browser::choose()
{
    if (blocked())
        return;
    const int index = list.getSelectedRow();
    if (index < 0 || index >= static_cast<int> (rows.size()))
        return;
    const auto [song, rowTone] = rows[static_cast<size_t> (index)];
    int tone = rowTone;
    if (tone < 0)
    {
        const auto& tones = group (song);
        if (tones.size() > 1)
        {
            const auto found = std::find (expandedSongs.begin(), expandedSongs.end(), song);
            if (found == expandedSongs.end())
                expandedSongs.push_back (song);
            else
                expandedSongs.erase (found);
            filter (true);
            return;
        }
        if (tones.empty())
            return;
        tone = tones.front();
    }

    if (context.loadTone)
        context.loadTone (tone);
    currentTone = context.processor.currentTone.load();
    saveView();
    if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
        box->dismiss();
}

void Browser::saveView()
{
    if (!alive())
        return; // the saved state belongs to the editor, which is gone
    auto& saved = context.state;
    saved.valid = true;
    saved.favoritesOnly = favoritesOnly;
    saved.searchText = search.getText();
    saved.expandedSongs = expandedSongs;
    saved.scrollY = list.getViewport()->getViewPositionY();
    saved.tone = currentTone;
    const int index = list.getSelectedRow();
    saved.selectedRow = index >= 0 && index < static_cast<int> (rows.size())
                            ? rows[static_cast<size_t> (index)]
                            : Row{ -1, -1 };
}

void Browser::listBoxItemClicked (int row, const juce::MouseEvent&)
{
    list.selectRow (row, false, true);
    choose();
}

void Browser::returnKeyPressed (int)
{
    choose();
}

void Browser::selectedRowsChanged (int row)
{
    const bool header = row >= 0 && row < static_cast<int> (rows.size())
                        && rows[static_cast<size_t> (row)].second < 0
                        && group (rows[static_cast<size_t> (row)].first).size() > 1;
    loadButton.setButtonText (header ? "Show / hide tones" : "Load tone");
}

int Browser::getNumRows()
{
    return static_cast<int> (rows.size());
}

int Browser::starToneFor (int row) const
{
    if (row < 0 || row >= static_cast<int> (rows.size()))
        return -1;
    const auto [song, tone] = rows[static_cast<size_t> (row)];
    if (tone >= 0)
        return tone;
    const auto& tones = group (song);
    return tones.size() == 1 ? tones.front() : -1;
}

juce::Component* Browser::refreshComponentForRow (int row, bool, juce::Component* existing)
{
    auto* starRow = dynamic_cast<StarRow*> (existing);
    if (starRow == nullptr)
    {
        delete existing;
        starRow = new StarRow();
    }
    auto& star = starRow->star;
    const int tone = starToneFor (row);
    star.setVisible (tone >= 0);
    if (tone < 0)
    {
        star.onClick = nullptr;
        return starRow;
    }

    const bool favourite = context.processor.toneIsFavorite (tone);
    star.setButtonText (juce::String::charToString (favourite ? 0x2605 : 0x2606));
    star.setColour (juce::TextButton::textColourOffId, favourite ? amber : mutedText);
    const auto what =
        FretprintProcessor::displayToneName (tone) + " / " + titleOf (rows[static_cast<size_t> (row)].first);
    const auto text = favourite ? "Remove " + what + " from favorites" : "Add " + what + " to favorites";
    star.setTitle (text);
    star.setTooltip (text);
    star.onClick = [safe = juce::Component::SafePointer<Browser> (this), tone]
    {
        if (safe == nullptr || !safe->alive())
            return;
        auto& processor = safe->context.processor;
        processor.setToneFavorite (tone, !processor.toneIsFavorite (tone));
        juce::MessageManager::callAsync (
            [safe]
            {
                if (safe != nullptr)
                    safe->filter (true);
            });
    };
    return starRow;
}

juce::String Browser::getNameForRow (int row)
{
    if (row < 0 || row >= static_cast<int> (rows.size()))
        return {};
    const auto [song, tone] = rows[static_cast<size_t> (row)];
    if (tone < 0)
        return context.songs.labels[song];
    const auto name = FretprintProcessor::displayToneName (tone);
    auto text = category (name) + " / " + name;
    if (favoritesOnly)
        text << " / " << titleOf (song);
    return text;
}

void Browser::paintListBoxItem (int row, juce::Graphics& g, int w, int h, bool selected)
{
    if (row < 0 || row >= static_cast<int> (rows.size()))
        return;
    const auto [song, tone] = rows[static_cast<size_t> (row)];

    if (selected)
    {
        g.setColour (mint.withAlpha (0.12f));
        g.fillRoundedRectangle (0.0f, 1.0f, static_cast<float> (w), static_cast<float> (h - 2), 6.0f);
    }

    if (tone < 0)
    {
        const auto& tones = group (song);
        const bool expandedSong =
            std::find (expandedSongs.begin(), expandedSongs.end(), song) != expandedSongs.end();
        g.setColour (mutedText);
        g.setFont (juce::Font (17.0f));
        if (tones.size() > 1)
            g.drawText (expandedSong ? "-" : "+", 10, 5, 20, 24, juce::Justification::centred, false);

        g.setColour (lightText);
        g.setFont (juce::Font (15.0f, juce::Font::bold));
        g.drawFittedText (titleOf (song), { 36, 5, w - 90, 22 }, juce::Justification::centredLeft, 1);

        g.setFont (juce::Font (12.0f));
        juce::AttributedString second;
        second.setJustification (juce::Justification::centredLeft);
        second.setWordWrap (juce::AttributedString::none);
        second.append (" / ", juce::Font (12.0f), mutedText);
        if (tones.size() == 1)
        {
            const auto name = FretprintProcessor::displayToneName (tones.front());
            const auto k = category (name);
            second.append (k + " / " + name, juce::Font (12.0f), categoryColour (k));
        }
        else
            second.append (juce::String (static_cast<int> (tones.size())) + " tones", juce::Font (12.0f),
                           mutedText);
        second.draw (g, juce::Rectangle<float> (36.0f, 28.0f, static_cast<float> (w - 90), 18.0f));
        return;
    }

    const auto name = FretprintProcessor::displayToneName (tone);
    const auto k = category (name);
    g.setColour (categoryColour (k));
    g.fillRoundedRectangle (38.0f, 12.0f, 4.0f, 28.0f, 2.0f);
    g.setFont (juce::Font (14.0f, juce::Font::bold));
    g.drawFittedText (name, { 54, 5, w - 108, 22 }, juce::Justification::centredLeft, 1);
    g.setFont (juce::Font (12.0f));
    g.drawFittedText (favoritesOnly ? " / " + titleOf (song) + " / " + k : k, { 54, 28, w - 108, 18 },
                      juce::Justification::centredLeft, 1);
}

juce::String Browser::footerText() const
{
    if (!rows.empty())
        return juce::String (songCount) + " songs / " + juce::String (toneCount) + " tones";
    if (!favoritesOnly)
        return "No tones found";
    return search.getText().trim().isNotEmpty() ? "No matching favorites" : "Star a tone to save it here";
}

void Browser::paint (juce::Graphics& g)
{
    g.fillAll (panelColour);
    g.setColour (mutedText);
    g.setFont (juce::Font (13.0f));
    g.drawText (footerText(), 16, getHeight() - 43, 390, 30, juce::Justification::centredLeft, false);
}

void Browser::resized()
{
    const int w = getWidth(), h = getHeight();
    allButton.setBounds (16, 12, 132, 32);
    favoritesButton.setBounds (156, 12, 132, 32);
    search.setBounds (16, 56, w - 32, 38);
    list.setBounds (16, 106, w - 32, h - 166);
    loadButton.setBounds (w - 188, h - 46, 172, 34);
}

Browser* show (Browser::Context context, juce::Component& parent, juce::Rectangle<int> target)
{
    auto& processor = context.processor;
    if (processor.learnState.load() != FretprintProcessor::learnIdle || processor.ampMode.load())
        return nullptr;
    processor.favorites.refresh();

    auto browser = std::make_unique<Browser> (std::move (context));
    auto* raw = browser.get();
    juce::CallOutBox::launchAsynchronously (std::move (browser), target, &parent);
    // The box lays its content out once more when it is shown: put the saved place back after.
    if (raw->restoredView())
        raw->list.getViewport()->setViewPosition (0, raw->state().scrollY);
    return raw;
}

} // namespace songBrowser
