/*
 * Looks up an embedded resource by name and decodes its bytes through JUCE's image cache.
 */
#include "ui/cards/ResourceImage.h"

#include "BinaryData.h"

juce::Image resourceImage (const char* resourceId)
{
    int size = 0;
    const char* data = BinaryData::getNamedResource (resourceId, size);
    if (data == nullptr || size <= 0)
        return {};
    return juce::ImageCache::getFromMemory (data, size);
}
