// svtool's WAV reading: decoded within the stated bounds or refused with a reason.
#include "fuzz/FuzzInput.h"
#include "tools/svtool/AudioFiles.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    svtool::AudioFile file;
    juce::String error;
    if (!svtool::decodeWavBytes (data, size, "fuzz.wav", file, error))
    {
        if (error.isEmpty())
            svfuzz::broken ("a refusal without a reason");
        return 0;
    }
    const auto channels = file.audio.getNumChannels();
    if (channels < 1 || channels > 2 || file.audio.getNumSamples() > svtool::maxAudioFileFrames
        || !(file.sampleRate >= svtool::minAudioFileRate && file.sampleRate <= svtool::maxAudioFileRate))
        svfuzz::broken ("a file beyond the bounds was decoded");
    // Every frame decoded lies inside the data: the file holds at least 2 bytes per frame.
    if (size_t (file.audio.getNumSamples()) > size)
        svfuzz::broken ("more frames than the file holds bytes");
    return 0;
}
