#include "ui/library/SongKeys.h"

namespace songKeys
{

namespace
{
struct Row
{
    const char* song;
    const char* shortKey;
    const char* longKey;
    const char* note;
};

constexpr Row table[] = {
#include "ui/library/SongKeyTable.inc"
};

struct Alias
{
    const char* from;
    const char* to;
};

constexpr Alias aliases[] = {
#include "ui/library/SongKeyAlias.inc"
};

const Row* find (const juce::String& song)
{
    for (const auto& row : table)
        if (song == juce::String::fromUTF8 (row.song))
            return &row;
    return nullptr;
}
} // namespace

Key lookup (const juce::String& song)
{
    juce::String text = song;
    for (const auto& alias : aliases)
        if (text == juce::String::fromUTF8 (alias.from))
            text = juce::String::fromUTF8 (alias.to);

    if (text.endsWith (" - Tone Only"))
        text = text.dropLastCharacters (12);
    else if (text.endsWith (" - DI"))
        text = text.dropLastCharacters (5);
    else if (text.endsWith (" - V2") && find (text) == nullptr)
        text = text.dropLastCharacters (5);

    if (const auto* row = find (text))
        return { juce::String::fromUTF8 (row->shortKey), juce::String::fromUTF8 (row->longKey),
                 juce::String::fromUTF8 (row->note) };
    return { juce::String::fromUTF8 ("\xe2\x80\x94"), "Not verified", {} };
}

juce::String tooltip (const juce::String& song)
{
    const auto key = lookup (song);
    auto text = "Song key: " + key.longKey;
    if (key.note.isNotEmpty())
        text << ". " << key.note;
    return text;
}

int tableSize()
{
    return static_cast<int> (std::size (table));
}

} // namespace songKeys
