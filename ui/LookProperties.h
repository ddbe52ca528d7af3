#pragma once

// Names of the component properties through which a control tells its look how to draw it.
// The looks read them at every paint, so a change shows at the next repaint.
namespace lookProperty
{
// string: a text button's drawing style ("star", "filter", "quiet", "mode", "chain"; anything
// else is the default card button).
inline constexpr const char* studioStyle = "studioStyle";
// string: text drawn instead of the button's own text when not empty.
inline constexpr const char* studioCaption = "studioCaption";
// bool: centre a picture knob on the whole component instead of the slider's knob area.
inline constexpr const char* ampFaceMount = "ampFaceMount";
// bool: darken a picture knob because its pedal is switched off.
inline constexpr const char* pedalBypassed = "pedalBypassed";
// int: the effects pedal a control belongs to (0 delay, 1 chorus, 2 reverb).
inline constexpr const char* spacePedal = "spacePedal";
} // namespace lookProperty
