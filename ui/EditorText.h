#pragma once

#include <juce_core/juce_core.h>

// Small text functions of the editor: the customer-facing wording of processor texts, the tempo
// display and the controls' value texts. Pure.
namespace customerUI
{
// The text with every " (experimental)" and then every " research" removed.
juce::String name (const juce::String& text);

// The customer-facing wording of a processor status sentence.
juce::String status (const juce::String& text);

// The status line as the editor shows it: in song mode a request to learn is hidden until a
// match has been applied, "<tone> selected." names the tone by its display name, and a sentence
// that maps to "EQ Match applied." says so only while a match is applied.
juce::String statusLine (const juce::String& processorStatus, bool songMode, bool matchApplied,
                         const juce::String& currentToneDisplayName);
} // namespace customerUI

namespace tempoTools
{
// A tempo with three decimals, trailing zeros and then a trailing "." removed ("120", "92.5").
juce::String display (double bpm);
} // namespace tempoTools

namespace valueText
{
// The dials' value-text formats: text for a value, and the value typed text gives (read as a
// number from its start).
enum class Format
{
    none,      // the slider's own text
    tenths,    // "5.0" for 0.5
    percent,   // "50%" for 0.5
    decibel,   // "-3.0 dB"
    gate,      // as decibel while the gate is on, else "Off"
    semitones, // "0 st", "+2 st", "-1 st"
    eqGain,    // "+3.0 dB", "0.0 dB"
};

juce::String text (Format format, double value, bool gateOn = true);
double fromText (Format format, const juce::String& typed);

// The text of a pedal knob: "<v> ms" with one decimal for Attack, else ten times the value.
juce::String pedalKnobText (bool attack, double value);
double pedalKnobFromText (bool attack, const juce::String& typed);
} // namespace valueText

namespace graphicEQFace
{
// A graphic-EQ fader's value: "+3.0 dB", "-6.0 dB", "0.0 dB" for magnitudes under 0.05.
juce::String gainText (double value);
} // namespace graphicEQFace
