/*
 * Hands out the cabinet WAVs embedded in the program and decodes one of them from memory into
 * samples. In the list from embeddedCabinetWavs a missing resource keeps its file name but has no
 * data, and readImpulseResponse turns that case into a failure that can still name the file.
 */
#include "engine/cabinet/CabinetImpulses.h"

#include "BinaryData.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace fpAudio
{

CabinetWavs embeddedCabinetWavs()
{
    CabinetWavs wavs;
    for (size_t i = 0; i < cabinetImpulses.size(); ++i)
    {
        int size = 0;
        wavs[i].data = BinaryData::getNamedResource (cabinetImpulses[i].resourceName, size);
        wavs[i].size = wavs[i].data != nullptr ? (size_t) size : 0;
        wavs[i].fileName = cabinetImpulses[i].fileName;
    }
    return wavs;
}

juce::Result readImpulseResponse (const WavBytes& wav, ImpulseResponse& out, double maxSeconds)
{
    // Cleared first, so a failure leaves no samples from an earlier read.
    out = {};
    const auto unreadable = juce::Result::fail ("The cabinet impulse response \"" + wav.fileName
                                                + "\" could not be read. Reinstall Strumvale to "
                                                  "restore it.");
    if (wav.data == nullptr || wav.size == 0)
        return unreadable;

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    // The stream reads wav.data in place (false means no copy), so those bytes must stay valid
    // until this function returns.
    std::unique_ptr<juce::AudioFormatReader> reader (
        formats.createReaderFor (std::make_unique<juce::MemoryInputStream> (wav.data, wav.size, false)));
    if (reader == nullptr || reader->numChannels < 1 || reader->sampleRate <= 0.0
        || reader->lengthInSamples < 1)
        return unreadable;

    auto frames = reader->lengthInSamples;
    // Half a second at 48000 Hz gives 24000 frames. The cap on the next line, 2^24 = 16777216
    // frames, applies with or without maxSeconds and keeps the count within int.
    if (maxSeconds > 0.0)
        frames = std::min (frames, (juce::int64) std::floor (maxSeconds * reader->sampleRate));
    frames = std::min<juce::int64> (frames, 1 << 24);

    juce::AudioBuffer<float> buffer ((int) reader->numChannels, (int) frames);
    if (!reader->read (&buffer, 0, (int) frames, 0, true, false))
        return unreadable;

    out.samples.assign (buffer.getReadPointer (0), buffer.getReadPointer (0) + frames);
    out.sampleRate = reader->sampleRate;
    return juce::Result::ok();
}

} // namespace fpAudio
