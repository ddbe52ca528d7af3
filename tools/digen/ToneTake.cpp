/*
 * Chooses the performance that stands for a catalogue tone and plays a rendered take through that
 * tone's rig. The specs made here are meant for renderTake, whose mono result is then passed to
 * renderToneRig together with the settings.
 */
#include "tools/digen/ToneTake.h"

#include "engine/input/OfflineRender.h"
#include "engine/neural/FactoryRigs.h"
#include "engine/pedals/PedalBoard.h"
#include "processor/ToneRecord.h"

#include <algorithm>
#include <memory>

namespace digen
{
namespace
{
// The match is case-sensitive and finds a word anywhere in the name, even inside a longer word.
bool nameHas (const juce::String& name, std::initializer_list<const char*> words)
{
    return std::any_of (words.begin(), words.end(), [&] (const char* w) { return name.contains (w); });
}
} // namespace

TakeSpec toneTakeSpec (int index)
{
    const auto name = juce::String::fromUTF8 (toneLibrary::toneRecord (index).name);
    TakeSpec spec;
    // The first matching group wins, so a name with both "Clean" and "Lead" becomes single-note
    // lines. Tone 4 with such a name gets the neck pickup, dynamic f and seed 1004.
    if (nameHas (name, { "Lead", "Solo", "solo", "Melody" }))
        spec.kind = TakeKind::notes;
    else if (nameHas (name, { "Clean", "Acoustic", "Jangle", "Synth", "Interlude", "Electric" }))
        spec.kind = TakeKind::chords;
    else if (nameHas (name, { "Riff", "Heavy", "Metal", "Drop", "Kick", "Breakdown" }))
        spec.kind = TakeKind::mutes;
    else
        spec.kind = TakeKind::mixed;
    // Only lines and chords alternate pickups, neck for even indices and bridge for odd; mutes and
    // mixed takes stay on the bridge.
    const bool neckKind = spec.kind == TakeKind::notes || spec.kind == TakeKind::chords;
    spec.pickup = neckKind && index % 2 == 0 ? PickupPosition::neck : PickupPosition::bridge;
    spec.level = spec.kind == TakeKind::notes ? Dynamic::f : Dynamic::mf;
    spec.seconds = 10.0;
    spec.sampleRate = 48000.0;
    spec.seed = (std::uint64_t) (1000 + index);
    return spec;
}

TakeSpec levelTakeSpec()
{
    TakeSpec spec;
    spec.kind = TakeKind::mixed;
    spec.level = Dynamic::mf;
    spec.pickup = PickupPosition::bridge;
    spec.seconds = 10.0;
    spec.sampleRate = 48000.0;
    spec.seed = 1;
    return spec;
}

// The take is copied without resampling, so `sampleRate` must be the rate it was rendered at.
juce::AudioBuffer<float> renderToneRig (int index, const std::vector<float>& take, const fpAudio::Settings& s,
                                        double sampleRate, int blockSize, const fpAudio::SynthSettings& voice)
{
    const int length = (int) take.size();
    juce::AudioBuffer<float> render (2, length);
    for (int ch = 0; ch < 2; ++ch)
        render.copyFrom (ch, 0, take.data(), length);

    // Both objects are local and passed as raw pointers, so they live just until this function
    // returns. They are prepared with the same rate and block size that the render call gets.
    auto rigs = std::make_unique<fpAudio::FactoryRigs> (false);
    rigs->prepare (sampleRate, blockSize, false);
    auto board = std::make_unique<fpAudio::PedalBoard>();
    board->prepare (sampleRate, blockSize, false);
    fpAudio::renderRigOffline (render, length, s, voice, rigs.get(), board.get(),
                               toneLibrary::clampTone (index),
                               toneLibrary::toneRecord (index).presetTranspose, sampleRate, blockSize);
    return render;
}

} // namespace digen
