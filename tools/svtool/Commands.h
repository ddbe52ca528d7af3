#pragma once

#include "engine/core/Settings.h"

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
int loadToneCommand (const juce::StringArray& args);

// What a processor plays after loading a catalogue tone: its settings snapshot, synth voice,
// transpose (with the tone's built-in one) and the tone it settled on.
struct ToneRig
{
    fpAudio::Settings settings;
    fpAudio::SynthSettings voice;
    int semitones = 0;
    int tone = 0;
};

// Reads a tone index (a whole number from 0 to 230); false with `error` set otherwise.
bool parseToneIndex (const juce::String& text, int& index, juce::String& error);
ToneRig toneRig (int index);

// Prints a one-line error to standard error and returns exit code 1.
int fail (const juce::String& message);
} // namespace svtool
