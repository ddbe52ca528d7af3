/*
 * Puts the library sidebar, the song browser, the setup guide and the account card into chosen
 * states and saves each state as a PNG. writeAll first gives the processor a current tone and some
 * favourites, then runs the four groups in turn on that same processor. Each group builds its
 * component off screen, sets its fields or clicks its buttons, brings it up to date and writes the
 * picture. A failed write only lowers the count of files that is added up and returned, so the
 * rest still follow.
 */
#include "tools/snaplibrary/Snapshots.h"

#include "processor/Processor.h"
#include "tools/snapshot/PngFile.h"
#include "ui/cards/AccountCard.h"
#include "ui/library/LibrarySidebar.h"
#include "ui/library/SongBrowser.h"
#include "ui/setup/SetupCard.h"

namespace snapshots
{

// The folder must already exist. The result is false when the file can't be written, which the
// callers turn into 0 or 1 for their count.
bool write (juce::Component& component, const juce::File& folder, const juce::String& name)
{
    return snapshotFiles::writePng (snapshotFiles::componentImage (component),
                                    folder.getChildFile (name + ".png"));
}

namespace
{
// triggerClick posts its click as a message instead of acting at once, so the message loop has to
// run for a moment before the effect can be drawn. Call this on the message thread.
void pump()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}

int sidebarSnapshots (FretprintProcessor& processor, const toneLibrary::SongList& songs,
                      const juce::File& folder)
{
    int written = 0;
    FretprintEditor::CardButtonLook look;
    FretprintEditor::LibrarySidebar sidebar (processor, songs, look);
    sidebar.setSize (480, 975);
    sidebar.setVisible (true);
    sidebar.refresh (true);
    written += write (sidebar, folder, "sidebar-all") ? 1 : 0;

    // The false suppresses the change notification, so the list has to be rebuilt by hand.
    sidebar.search.setText ("lead", false);
    sidebar.rebuild (true);
    written += write (sidebar, folder, "sidebar-filtered-lead") ? 1 : 0;

    // Cleared first, or the favourites would also be filtered by the previous search.
    sidebar.search.setText ("", false);
    sidebar.favoritesButton.triggerClick();
    pump();
    sidebar.refresh (true);
    written += write (sidebar, folder, "sidebar-favorites") ? 1 : 0;

    // The text is set before the click and no rebuild follows, so this shot relies on the click's
    // own handling to apply the search.
    sidebar.search.setText ("no such song", false);
    sidebar.allButton.triggerClick();
    pump();
    written += write (sidebar, folder, "sidebar-no-match") ? 1 : 0;
    return written;
}

int browserSnapshots (FretprintProcessor& processor, const toneLibrary::SongList& songs,
                      const juce::File& folder)
{
    int written = 0;
    FretprintEditor::SongBrowserState state;
    juce::Component owner;
    // All three browsers work from this context and its one state, so owner and state are declared
    // outside the blocks and outlive each browser.
    const songBrowser::Browser::Context context{ processor, songs, state, &owner, {} };
    {
        songBrowser::Browser browser (context);
        written += write (browser, folder, "browser-current-song") ? 1 : 0;
    }
    {
        songBrowser::Browser browser (context);
        browser.search.setText ("lead", false);
        browser.filter (false);
        written += write (browser, folder, "browser-search-lead") ? 1 : 0;
    }
    {
        songBrowser::Browser browser (context);
        // Clears whatever text this browser may have started with from the shared state, so that
        // only the favourites button decides what is listed.
        browser.search.setText ("", false);
        browser.favoritesButton.triggerClick();
        pump();
        written += write (browser, folder, "browser-favorites") ? 1 : 0;
    }
    return written;
}
// The guide's steps as a first-time user meets them: muted on step 1, then a level.
int setupSnapshots (FretprintProcessor& processor, const juce::File& folder)
{
    int written = 0;
    // A reference into the processor, so these hooks stay installed until they are cleared below.
    // Together they play the part of a program that has its own audio settings and input mute.
    auto& hooks = processor.audioSetupActions;
    processor.inputMuted.store (true);
    hooks.showAudioSettings = [] {};
    hooks.isInputMuted = [&processor] { return processor.inputMuted.load(); };
    hooks.setInputMuted = [&processor] (bool m) { processor.inputMuted.store (m); };

    juce::TemporaryFile marker;
    FretprintEditor::SetupCard card;
    card.setBounds (220, 170, 740, 470);
    // Set before initialise and open, so the card works with a temporary marker that is removed at
    // the end of this function.
    card.marker = marker.getFile();
    card.initialise (processor);
    card.open();
    written += write (card, folder, "setup-step1-connect") ? 1 : 0;
    // Steps count from 0, so 1 is the guide's second step, as in the file names.
    card.step = 1;
    card.refresh();
    written += write (card, folder, "setup-step2-muted") ? 1 : 0;
    processor.inputMuted.store (false);
    // A peak of 0.1 is -20 dBFS, an ordinary playing level; the 0.995 used further down is about
    // -0.04 dBFS, just under full scale.
    processor.inputPeak.store (0.1f);
    card.refresh();
    written += write (card, folder, "setup-step2-level") ? 1 : 0;
    processor.inputPeak.store (0.995f);
    card.refresh();
    written += write (card, folder, "setup-step2-clipping") ? 1 : 0;
    card.step = 2;
    card.refresh();
    written += write (card, folder, "setup-step3-learn") ? 1 : 0;
    processor.inputPeak.store (0.0f);

    // Empties all the hooks, so the guide reopens with no audio settings or mute control on offer,
    // as inside a host.
    hooks = {};
    card.open();
    written += write (card, folder, "setup-step1-in-a-host") ? 1 : 0;
    return written;
}

// The account card for each kind of snapshot the connection hands it.
int accountSnapshots (FretprintProcessor& processor, const juce::File& folder)
{
    int written = 0;
    FretprintEditor::AccountCard card;
    card.setBounds (24, 158, 1132, 596);
    card.initialise (processor.cloud);

    // One state is changed step by step, so fields keep their values between shots:
    // cloudConnected, once set, remains true to the end. No sign-in takes place, as each state
    // goes straight to showState.
    strumvaleCloud::Connection::State state;
    card.showState (state);
    written += write (card, folder, "account-signed-out") ? 1 : 0;

    state.busy = state.signInPending = state.cloudConnected = true;
    card.showState (state);
    written += write (card, folder, "account-signing-in") ? 1 : 0;

    state.busy = state.signInPending = false;
    state.signedIn = true;
    state.accountEmail = "player@example.com";
    state.accountMessage = "Signed in.";
    card.showState (state);
    written += write (card, folder, "account-signed-in") ? 1 : 0;

    // The address goes together with the signed-in flag, so the declined shot carries nothing over
    // from the previous account.
    state.signedIn = false;
    state.accountEmail.clear();
    state.accountMessage = "Google sign-in was declined.";
    card.showState (state);
    written += write (card, folder, "account-declined") ? 1 : 0;
    return written;
}
} // namespace

// Returns how many pictures were written, at most 4 + 3 + 6 + 4 = 17.
int writeAll (FretprintProcessor& processor, const juce::File& folder)
{
    const auto songs = toneLibrary::SongList::fromCatalogue();
    // A few favourites and a current tone in a song with several parts.
    int multi = 0;
    // Takes the first song with three or more tones. If there is none, multi stays 0 and the first
    // song is used, which then needs at least two tones for group[1] below.
    for (int s = 0; s < songs.size(); ++s)
        if (songs.tones[static_cast<size_t> (s)].size() >= 3)
        {
            multi = s;
            break;
        }
    const auto& group = songs.tones[static_cast<size_t> (multi)];
    processor.currentTone.store (group[1]);
    processor.setToneFavorite (group[0], true);
    processor.setToneFavorite (group[1], true);
    // The last song's first tone is added so that the favourites aren't all taken from the chosen
    // song.
    processor.setToneFavorite (songs.tones.back().front(), true);

    // Runs after the favourites and the current tone are stored, since the sidebar and browser
    // shots are meant to show them.
    int written = sidebarSnapshots (processor, songs, folder);
    written += browserSnapshots (processor, songs, folder);
    written += setupSnapshots (processor, folder);
    written += accountSnapshots (processor, folder);
    return written;
}

} // namespace snapshots
