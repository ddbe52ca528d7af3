/*
 * Lays out the cabinet's microphone controls and ties them to the parameter tree. The constructor
 * fills the boxes and attaches them; after that, refresh() reads the parameters and decides what
 * is enabled, which types can be picked and which note applies. The two slots are treated alike
 * and differ by the index they are initialised with.
 */
#include "ui/cabinet/MicCabinetEditor.h"

#include "ui/cabinet/MicSlot.h"
#include "ui/cards/ParameterValue.h"

namespace fpAudio
{
MicCabinetEditor::MicCabinetEditor (juce::AudioProcessorValueTreeState& tree)
    : parameters (tree)
{
    using Tree = juce::AudioProcessorValueTreeState;
    setTitle ("Cabinet microphone studio");

    addAndMakeVisible (studioSwitch);
    switchAttachment = std::make_unique<Tree::ButtonAttachment> (tree, "cabMicMode", studioSwitch);

    sourceBox.setTitle ("Microphone response source");
    // Items go in before the attachment is made, because the attachment selects an item from the
    // parameter's value at once and needs the list to be there.
    sourceBox.addItemList ({ "Strumvale original mic voicings", "Private reference grids" }, 1);
    sourceBox.setItemEnabled (2, false); // no private grid set is ever loaded
    addChildComponent (sourceBox);
    sourceAttachment = std::make_unique<Tree::ComboBoxAttachment> (tree, "cabMicSource", sourceBox);

    bankBox.setTitle ("Private reference cabinet");
    bankBox.addItemList ({ "Vestra clean / reference", "Vestra crunch / reference", "Vestra lead / reference",
                           "Kalden smooth / reference", "Kalden headroom / reference",
                           "Kalden signature / reference" },
                         1);
    addChildComponent (bankBox);
    bankAttachment = std::make_unique<Tree::ComboBoxAttachment> (tree, "cabMicBank", bankBox);

    slotA = std::make_unique<Slot>();
    slotB = std::make_unique<Slot>();
    slotA->initialise (tree, 0);
    slotB->initialise (tree, 1);
    addAndMakeVisible (*slotA);
    addAndMakeVisible (*slotB);
}

MicCabinetEditor::~MicCabinetEditor() = default;

float MicCabinetEditor::valueOf (const char* parameterId) const
{
    // Reads the parameter rather than the widget, so the result does not depend on a box or switch
    // having caught up.
    return currentValue (parameters, parameterId);
}

// Must run again whenever the parameters it reads, the grids or the enabled state change; the
// constructor does not call it.
void MicCabinetEditor::refresh (bool enabled)
{
    studioSwitch.setEnabled (enabled);
    const bool active = enabled && valueOf ("cabMicMode") > 0.5f;
    const bool privateSource = valueOf ("cabMicSource") > 0.5f;
    const bool grids = privateGrids != nullptr;

    // Both boxes stay hidden whatever the source; their enabled state is still kept up to date.
    sourceBox.setVisible (false);
    bankBox.setVisible (false);
    sourceBox.setEnabled (active);
    bankBox.setEnabled (privateSource && active && grids);

    const int bank = juce::roundToInt (valueOf ("cabMicBank"));
    for (auto* slot : { slotA.get(), slotB.get() })
    {
        if (!privateSource)
        {
            slot->setEnabled (active);
            // Item ids start at 1 while types start at 0, hence t + 1. This also re-enables types
            // that a grid bank had ruled out.
            for (int t = 0; t < numMicTypes; ++t)
                slot->typeBox.setItemEnabled (t + 1, true);
            slot->setSpeakerBoxVisible (false);
            slot->speakerBox.setEnabled (false);
            continue;
        }
        slot->setEnabled (active && grids);
        // Null without grids or with a bank number outside the set, and then the loop below
        // disables all the types.
        const MicGridBank* offered = grids && bank >= 0 && bank < (int) privateGrids->banks.size()
                                         ? &privateGrids->banks[(size_t) bank]
                                         : nullptr;
        for (int t = 0; t < numMicTypes; ++t)
            slot->typeBox.setItemEnabled (t + 1, offered != nullptr && offered->typeAvailable[(size_t) t]);
        // The speaker choice belongs to banks 0 to 2: bank 2 shows it, bank 3 hides it.
        slot->setSpeakerBoxVisible (grids && bank < 3);
        slot->speakerBox.setEnabled (grids && bank < 3 && active);
    }

    // The note follows the source and the grids alone, so it reads the same with the studio
    // switched off.
    if (!privateSource)
        note = "Original voicings / approximate mic styles, not reference captures";
    else if (grids)
        note = "PRIVATE REFERENCE DATA / local research only";
    else
        note = "Reference pack unavailable / fixed cabinet fallback";
    repaint();
}

void MicCabinetEditor::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    studioSwitch.setBounds (4, 4, 230, 28);
    sourceBox.setBounds (246, 4, 390, 28);
    // Takes the width left over, with 4 pixels free at the right: 242 pixels in a 900 pixel
    // editor.
    bankBox.setBounds (654, 4, w - 658, 28);
    slotA->setBounds (0, 50, 252, h - 50);
    // The slots hug the two edges, so the space between them takes up any change in width: 396
    // pixels at a width of 900.
    slotB->setBounds (w - 252, 50, 252, h - 50);
}
} // namespace fpAudio
