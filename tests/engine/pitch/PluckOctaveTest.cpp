#include "engine/pitch/NoteNames.h"
#include "engine/pitch/PitchDetection.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <memory>

// Low strings whose fundamental lies far below the second harmonic first dip under the
// threshold at half their period; the tuner must still read the string's own note in every
// window it accepts, and the same notes an octave up must not read an octave low.
TEST (DetectPitch, RecordedLikePlucksReadTheirOwnOctave)
{
    const auto folder = juce::File (SV_SOURCE_DIR).getChildFile ("tests/engine/pitch/plucks");
    struct Case
    {
        const char* file;
        const char* note;
    };
    const Case cases[] = {
        { "nylon-E2.wav", "E2" },   { "nylon-Fs2.wav", "F#2" }, { "steel-E2.wav", "E2" },
        { "steel-Fs2.wav", "F#2" }, { "nylon-E3.wav", "E3" },   { "nylon-Fs3.wav", "F#3" },
        { "steel-E3.wav", "E3" },   { "steel-Fs3.wav", "F#3" },
    };
    constexpr int window = 4096; // the tuner's window
    for (const auto& c : cases)
    {
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatReader> reader (
            wav.createReaderFor (folder.getChildFile (c.file).createInputStream().release(), true));
        ASSERT_NE (reader, nullptr) << c.file;
        juce::AudioBuffer<float> audio (1, static_cast<int> (reader->lengthInSamples));
        ASSERT_TRUE (reader->read (&audio, 0, audio.getNumSamples(), 0, true, false));
        ASSERT_GE (audio.getNumSamples(), 10 * window) << c.file;

        int accepted = 0;
        for (int start = 0; start + window <= audio.getNumSamples(); start += window)
        {
            float confidence = 0.0f;
            const float hz = svTools::detectPitch (audio.getReadPointer (0, start), window,
                                                   reader->sampleRate, confidence);
            if (!(hz > 0.0f && confidence > 0.6f)) // what the tuner shows as no reading
                continue;
            ++accepted;
            const auto reading = svTools::nearestNote (hz);
            EXPECT_EQ (svTools::noteName (reading.note), c.note) << c.file << " window " << start / window;
            EXPECT_LT (std::abs (reading.cents), 25.0f) << c.file << " window " << start / window;
        }
        EXPECT_GE (accepted, 9) << c.file;
    }
}
