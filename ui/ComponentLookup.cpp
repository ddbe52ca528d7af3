/*
 * Searches a component tree recursively, taking an earlier child's whole subtree before the next
 * sibling; the root's own id is not tested.
 */
#include "ui/ComponentLookup.h"

namespace componentLookup
{
juce::Component* findById (juce::Component& root, const juce::String& id)
{
    for (auto* child : root.getChildren())
    {
        if (child->getComponentID() == id)
            return child;
        if (auto* found = findById (*child, id))
            return found;
    }
    return nullptr;
}
} // namespace componentLookup
