// The favourites store reading a damaged file: refused with its sentence, or a list of
// non-empty ids without duplicates.
#include "fuzz/FuzzInput.h"
#include "processor/Favorites.h"

#include <unistd.h>

// Writes the input to one reused file, has a new store read it back, and aborts when a refusal
// leaves ids behind or an accepted list holds an empty or repeated one.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // Set up on the first call only; the process id in the folder name keeps fuzzers running side
    // by side from overwriting each other's file.
    static const juce::File file = []
    {
        const juce::File shm ("/dev/shm");
        const auto folder =
            (shm.isDirectory() ? shm : juce::File::getSpecialLocation (juce::File::tempDirectory))
                .getChildFile ("svfuzz-favorites-" + juce::String (::getpid()));
        folder.createDirectory();
        return folder.getChildFile ("favorites.json");
    }();
    if (!file.replaceWithData (data, size))
        return 0;
    toneLibrary::Favorites store (file);
    if (store.lastError.isNotEmpty())
    {
        if (!store.ids.isEmpty())
            svfuzz::broken ("a refused file left ids");
        return 0;
    }
    juce::StringArray seen;
    for (const auto& id : store.ids)
    {
        if (id.isEmpty() || seen.contains (id))
            svfuzz::broken ("an empty or repeated id was read");
        seen.add (id);
    }
    return 0;
}
