/*
 * Checks the embedded cabinet impulse responses, first as raw WAV bytes and then as decoded
 * samples. One test walks the RIFF chunks by hand, opens the same bytes with JUCE's reader and
 * then decodes them with readImpulseResponse, so a mismatch shows at the level where it arises.
 * Another reduces each response to a third-octave curve with its mean level removed and compares
 * the curves pair by pair. The last passes bytes that hold no usable WAV and expects a failure
 * that names the file.
 */
#include "engine/cabinet/CabinetImpulses.h"
#include "tests/engine/cabinet/CabinetFixtures.h"

#include "BinaryData.h"

#include <gtest/gtest.h>

#include <numeric>

#include <juce_audio_formats/juce_audio_formats.h>

namespace
{
struct ExpectedWav
{
    const char* file;
    int bytes;
    int frames;
    unsigned bits;
    bool floating;
    std::vector<const char*> chunks; // in file order
};

// The chunk ids of a RIFF/WAVE file, in order.
std::vector<std::string> chunkIds (const void* data, size_t size)
{
    std::vector<std::string> ids;
    const auto* bytes = static_cast<const unsigned char*> (data);
    // The first chunk follows the 12-byte header: RIFF, a 4-byte size and WAVE. The loop condition
    // keeps the 8 bytes of a chunk's id and length inside the buffer; a chunk that claims too much
    // ends the loop and fails the size check below.
    size_t at = 12;
    while (at + 8 <= size)
    {
        ids.emplace_back (reinterpret_cast<const char*> (bytes + at), 4);
        const size_t length = (size_t) bytes[at + 4] | ((size_t) bytes[at + 5] << 8)
                              | ((size_t) bytes[at + 6] << 16) | ((size_t) bytes[at + 7] << 24);
        // An odd-length chunk is followed by a pad byte that its length field leaves out. In
        // Greenback606.wav 8907 frames of 3 bytes make 26721 bytes, so the data chunk at offset 36
        // takes 8 + 26721 + 1 bytes and ends at 26766, the file size.
        at += 8 + length + (length & 1);
    }
    EXPECT_EQ (at, size) << "chunks do not fill the file exactly";
    return ids;
}
} // namespace

// Every embedded cabinet decodes through the framework's reader with its own format, length
// and chunk layout, and is a usable close-miked response: the direct sound at sample 0, a peak
// at -1 dBFS and an end at exactly zero.
TEST (CabinetImpulses, EveryWavDecodesWithItsFormatAndLayout)
{
    // Rows must stand in the order embeddedCabinetWavs() returns, because both lists are read with
    // the same index.
    const std::vector<ExpectedWav> expected{
        { "Greenback606.wav", 26766, 8907, 24, false, { "fmt ", "data" } },
        { "Greenback57.wav", 28670, 9542, 24, false, { "fmt ", "data" } },
        { "Vintage3057.wav", 172304, 57420, 24, false, { "fmt ", "data" } },
        { "MesaV30SM57.wav", 7368, 818, 32, true, { "fmt ", "JUNK", "data" } },
        { "EVM12L4x12Blend.wav",
          98496,
          32768,
          24,
          false,
          { "JUNK", "fmt ", "data", "LIST", "smpl", "inst" } },
    };
    const auto wavs = fpAudio::embeddedCabinetWavs();
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const auto& e = expected[i];
        SCOPED_TRACE (e.file);
        EXPECT_EQ (wavs[i].fileName, juce::String (e.file));
        // Fatal, since chunkIds reads through this pointer next.
        ASSERT_NE (wavs[i].data, nullptr);
        EXPECT_EQ ((int) wavs[i].size, e.bytes);
        const auto ids = chunkIds (wavs[i].data, wavs[i].size);
        EXPECT_EQ (ids, std::vector<std::string> (e.chunks.begin(), e.chunks.end()));

        // The stream refers to the embedded bytes without copying them (the false), so wavs must
        // outlive the reader.
        std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (
            std::make_unique<juce::MemoryInputStream> (wavs[i].data, wavs[i].size, false)));
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (reader->getFormatName(), juce::String ("WAV file"));
        EXPECT_EQ (reader->numChannels, 1u);
        EXPECT_EQ (reader->sampleRate, 48000.0);
        EXPECT_EQ (reader->lengthInSamples, e.frames);
        EXPECT_EQ (reader->bitsPerSample, e.bits);
        EXPECT_EQ (reader->usesFloatingPointData, e.floating);

        fpAudio::ImpulseResponse ir;
        ASSERT_TRUE (fpAudio::readImpulseResponse (wavs[i], ir).wasOk());
        ASSERT_EQ ((int) ir.samples.size(), e.frames);
        float peak = 0.0f;
        for (float s : ir.samples)
            peak = std::max (peak, std::abs (s));
        EXPECT_NEAR (juce::Decibels::gainToDecibels (peak), -1.0f, 0.01f);
        EXPECT_GT (std::abs (ir.samples.front()), 1e-3f) << "the direct sound starts at sample 0";
        EXPECT_EQ (ir.samples.back(), 0.0f);
    }
}

// The five cabinets sound different: every pair differs by more than 2 dB RMS over
// third-octave bands from 80 Hz to 10 kHz.
TEST (CabinetImpulses, EveryPairOfCabinetsIsAudiblyDifferent)
{
    const auto wavs = fpAudio::embeddedCabinetWavs();
    std::vector<std::vector<double>> bands;
    for (const auto& wav : wavs)
    {
        fpAudio::ImpulseResponse ir;
        ASSERT_TRUE (fpAudio::readImpulseResponse (wav, ir).wasOk());
        const int n = std::min<int> (4096, (int) ir.samples.size());
        std::vector<double> level;
        // The steps give 21 bands, from 80 Hz to about 8127 Hz; the next centre, 10240 Hz, is past
        // the limit.
        for (double f = 80.0; f <= 10000.0; f *= std::pow (2.0, 1.0 / 3.0))
        {
            double sum = 0.0;
            // Adds power at points 5 percent apart across the band, so one narrow notch does not
            // decide its level. Dividing the dB value by 10 turns it back into power.
            for (double g = f * 0.9; g <= f * 1.1; g += f * 0.05)
                sum +=
                    std::pow (10.0, cabinetFixtures::magnitudeDb (ir.samples.data(), n, g, 48000.0) / 10.0);
            level.push_back (10.0 * std::log10 (sum));
        }
        // Without its mean a curve keeps only its shape, so a cabinet that is merely louder does
        // not count as different.
        const double mean = std::accumulate (level.begin(), level.end(), 0.0) / (double) level.size();
        for (auto& l : level)
            l -= mean;
        bands.push_back (level);
    }
    for (size_t a = 0; a < bands.size(); ++a)
        for (size_t b = a + 1; b < bands.size(); ++b)
        {
            double d = 0.0;
            for (size_t k = 0; k < bands[a].size(); ++k)
                d += (bands[a][k] - bands[b][k]) * (bands[a][k] - bands[b][k]);
            EXPECT_GT (std::sqrt (d / (double) bands[a].size()), 2.0) << "cabinets " << a << " and " << b;
        }
}

TEST (CabinetImpulses, UnreadableBytesFailWithTheFileName)
{
    // A RIFF/WAVE header with no format chunk behind it. sizeof counts the embedded zeros, where a
    // string length would stop at the first one.
    const char garbage[] = "RIFF\x10\0\0\0WAVEnot a format chunk";
    fpAudio::ImpulseResponse ir;
    for (const fpAudio::WavBytes& wav : { fpAudio::WavBytes{ garbage, sizeof (garbage), "Broken.wav" },
                                          fpAudio::WavBytes{ nullptr, 0, "Missing.wav" } })
    {
        const auto result = fpAudio::readImpulseResponse (wav, ir);
        EXPECT_TRUE (result.failed());
        EXPECT_TRUE (result.getErrorMessage().contains (wav.fileName));
        EXPECT_TRUE (ir.samples.empty());
    }
}
