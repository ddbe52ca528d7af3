/*
 * Holds the arithmetic and parameter writes behind the editor's controls as free functions without
 * state of their own: each result depends on the arguments and, for the two gesture functions, on
 * the parameter tree.
 */
#include "ui/handlers/HandlerRules.h"

#include <cmath>

namespace handlerRules
{

std::optional<double> acceptTempoText (const juce::String& text, float hostBpm)
{
    const auto t = text.trim();
    // Checked before parsing, because getDoubleValue would read "120abc" as 120. A lone "." passes
    // here, parses as 0 and fails the range below.
    if (hostBpm > 0.0f || t.isEmpty() || !t.containsOnly ("0123456789.")
        || t.indexOfChar ('.') != t.lastIndexOfChar ('.'))
        return std::nullopt;
    const double value = t.getDoubleValue();
    if (!std::isfinite (value) || value < 30.0 || value > 300.0)
        return std::nullopt;
    return value;
}

double steppedTempo (double bpm, int direction)
{
    // Steps land on whole numbers: 120.4 goes up to 121 and down to 120, while 120 goes down to
    // 119.
    const double next = direction < 0 ? std::ceil (bpm) - 1.0 : std::floor (bpm) + 1.0;
    return juce::jlimit (30.0, 300.0, next);
}

int adjacentEnabledItem (const std::vector<bool>& enabled, int selected, int direction)
{
    const int n = static_cast<int> (enabled.size());
    if (n == 0)
        return -1;
    const int step = direction < 0 ? -1 : 1;
    for (int k = 1; k <= n; ++k)
    {
        // The remainder of a negative number is negative in C++, so n is added: with 3 items, one
        // step back from 0 gives -1, then 2.
        const int candidate = (((selected + step * k) % n) + n) % n;
        if (enabled[static_cast<size_t> (candidate)])
            return candidate;
    }
    return selected;
}

int pedalScrollAfterAdding (int shownSlots)
{
    // Three slots of 286 fill 858, so 3 slots give 0 and 4 give 286.
    return juce::jmax (0, 286 * shownSlots - 858);
}

bool setWithGesture (juce::AudioProcessorValueTreeState& tree, const juce::String& id, float plainValue)
{
    auto* parameter = tree.getParameter (id);
    if (parameter == nullptr)
        return false;
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    parameter->endChangeGesture();
    return true;
}

bool toggleWithGesture (juce::AudioProcessorValueTreeState& tree, const juce::String& id)
{
    auto* parameter = tree.getParameter (id);
    if (parameter == nullptr)
        return false;
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (parameter->getValue() > 0.5f ? 0.0f : 1.0f);
    parameter->endChangeGesture();
    return true;
}

CardVisibility toggledCards (CardVisibility before, Card clicked)
{
    CardVisibility after;
    const bool wasOpen = clicked == Card::tuner    ? before.tuner
                         : clicked == Card::looper ? before.looper
                                                   : before.account;
    // The fresh value has all cards closed, which is the result of a second click.
    if (wasOpen)
        return after;
    after.tuner = clicked == Card::tuner;
    after.looper = clicked == Card::looper;
    after.account = clicked == Card::account;
    return after;
}

} // namespace handlerRules
