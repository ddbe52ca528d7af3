#pragma once

#include <juce_core/juce_core.h>

// Each svtool command takes its own arguments (after the command name) and returns the exit
// code. Output goes to standard output, one-line errors to standard error.
namespace svtool
{
using Command = int (*) (const juce::StringArray& args);

struct CommandEntry
{
    const char* name;
    const char* usage;
    Command run;
};

int profileCommand (const juce::StringArray& args);
int fitCommand (const juce::StringArray& args);
int shiftCommand (const juce::StringArray& args);
int tuneCommand (const juce::StringArray& args);
int modelCheckCommand (const juce::StringArray& args);
int renderCommand (const juce::StringArray& args);
int levelsCommand (const juce::StringArray& args);
int parametersCommand (const juce::StringArray& args);

// Prints a one-line error to standard error and returns exit code 1.
int fail (const juce::String& message);
} // namespace svtool
