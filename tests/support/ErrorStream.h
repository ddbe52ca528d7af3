#pragma once

#include <juce_core/juce_core.h>

#include <iostream>
#include <sstream>

// What the code under test writes to std::cerr while `action` runs (the stream is put back after).
namespace errorStream
{
template <typename Action>
juce::String capturedWhile (Action&& action)
{
    std::ostringstream errors;
    auto* standardError = std::cerr.rdbuf (errors.rdbuf());
    action();
    std::cerr.rdbuf (standardError);
    return errors.str();
}
} // namespace errorStream
