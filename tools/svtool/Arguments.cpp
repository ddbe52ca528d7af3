/*
 * Accepts or refuses plain decimal text before converting it, leaving the caller's value untouched
 * when it refuses.
 */
#include "tools/svtool/Arguments.h"

namespace svtool
{
bool parseDecimal (const juce::String& text, double& value)
{
    if (text.isEmpty() || text.length() > 20 || !text.containsOnly ("0123456789.")
        || text.indexOfChar ('.') != text.lastIndexOfChar ('.') || !text.containsAnyOf ("0123456789"))
        return false;
    value = text.getDoubleValue();
    return true;
}
} // namespace svtool
