// svteacher: renders the teacher output for a capture: our analog amplifier model at one voicing
// and setting, run exactly as the engine runs it (4x oversampling through JUCE's polyphase IIR
// half-band oversampler, the amplifier per oversampled sample), on raw float32 audio at 48 kHz.
//
//   svteacher VOICING DRIVE MASTER BASS MIDDLE TREBLE PRESENCE RESONANCE IN.f32 OUT.f32
//
// The cabinet of a full rig is applied by the trainer, which convolves with our cabinet impulse
// response.
#include "engine/amp/TubeAmplifier.h"

#include <juce_dsp/juce_dsp.h>

#include <iostream>
#include <vector>

int main (int argc, char** argv)
{
    if (argc != 11)
    {
        std::cerr
            << "usage: svteacher VOICING DRIVE MASTER BASS MIDDLE TREBLE PRESENCE RESONANCE IN.f32 OUT.f32\n";
        return 2;
    }
    const int voicing = juce::String (argv[1]).getIntValue();
    float v[7];
    for (int i = 0; i < 7; ++i)
        v[i] = juce::String (argv[2 + i]).getFloatValue();
    const float drive = v[0], master = v[1];

    juce::MemoryBlock raw;
    if (!juce::File (juce::String (argv[9])).loadFileAsData (raw) || raw.getSize() % sizeof (float) != 0)
    {
        std::cerr << "cannot read " << argv[9] << "\n";
        return 1;
    }
    const int n = int (raw.getSize() / sizeof (float));
    const auto* in = static_cast<const float*> (raw.getData());

    constexpr double rate = 48000.0;
    constexpr int block = 512;
    juce::dsp::Oversampling<float> oversampler (
        1, 2, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true, true);
    oversampler.initProcessing (block);
    fpAudio::TubeAmplifier amp;
    amp.prepare (4.0 * rate, voicing);
    amp.configure (v[2], v[3], v[4], v[5], v[6]);

    std::vector<float> out (size_t (n), 0.0f);
    juce::AudioBuffer<float> buffer (1, block);
    for (int start = 0; start < n; start += block)
    {
        const int count = std::min (block, n - start);
        buffer.clear();
        buffer.copyFrom (0, 0, in + start, count);
        juce::dsp::AudioBlock<float> audio (buffer.getArrayOfWritePointers(), 1, size_t (count));
        auto up = oversampler.processSamplesUp (audio);
        float* x = up.getChannelPointer (0);
        for (size_t i = 0; i < up.getNumSamples(); ++i)
            x[i] = amp.process (x[i], drive, master);
        oversampler.processSamplesDown (audio);
        std::copy (buffer.getReadPointer (0), buffer.getReadPointer (0) + count, out.begin() + start);
    }
    if (!juce::File (juce::String (argv[10])).replaceWithData (out.data(), out.size() * sizeof (float)))
    {
        std::cerr << "cannot write " << argv[10] << "\n";
        return 1;
    }
    return 0;
}
