// The settings file's XML check: what is accepted parses within the depth cap (JUCE's parser
// recurses per element), whatever the text.
#include "platform/SettingsFile.h"
#include "engine/core/XmlText.h"
#include "fuzz/FuzzInput.h"

namespace
{
int elementDepth (const juce::XmlElement& root)
{
    struct Item
    {
        const juce::XmlElement* e;
        int depth;
    };
    juce::Array<Item> stack;
    stack.add ({ &root, 1 });
    int deepest = 0;
    while (!stack.isEmpty())
    {
        const auto item = stack.removeAndReturn (stack.size() - 1);
        deepest = juce::jmax (deepest, item.depth);
        // Text is held as child elements too, but reading it does not recurse.
        for (auto* child = item.e->getFirstChildElement(); child != nullptr; child = child->getNextElement())
            if (!child->isTextElement())
                stack.add ({ child, item.depth + 1 });
    }
    return deepest;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    juce::String text;
    if (!svfuzz::asText (data, size, text))
        return 0;
    juce::String error;
    const auto root = fpAudio::parseBoundedXml (text, error, strumvalePlatform::maxSettingsFileBytes,
                                                strumvalePlatform::maxSettingsFileDepth);
    if (root == nullptr)
    {
        if (error.isEmpty())
            svfuzz::broken ("a refusal without a reason");
        return 0;
    }
    if (elementDepth (*root) > strumvalePlatform::maxSettingsFileDepth)
        svfuzz::broken ("a document over the depth cap was parsed");
    return 0;
}
