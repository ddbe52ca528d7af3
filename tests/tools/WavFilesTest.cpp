/*
 * Builds WAV files byte by byte and checks what the svtool reader makes of them, then runs the
 * commands themselves on bad input and on outputs that cannot be written. The builders nest:
 * numbers are written little-endian, a format body is made from them, each body gets an id and a
 * size, and the chunks are wrapped into a RIFF file. Sizes can be overridden at both levels, which
 * is how the lying files are made. The decoder tests stay in memory, while the command tests work
 * in a temporary folder and look at what is left there after a failure.
 */
#include "tests/support/SmallDisk.h"
#include "tests/tools/SvtoolTestSupport.h"
#include "tools/svtool/AudioFiles.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <sys/stat.h>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

// Low byte first, as RIFF stores its numbers. Bits above the low 16 are dropped, so 0x12345 is
// written as 45 23.
void put16 (Bytes& b, uint32_t v)
{
    b.push_back (uint8_t (v));
    b.push_back (uint8_t (v >> 8));
}

// The low half goes first: 0x12345678 becomes 78 56 34 12.
void put32 (Bytes& b, uint32_t v)
{
    put16 (b, v & 0xffff);
    put16 (b, v >> 16);
}

// A declared size is written as it stands and also turns off the pad byte, so the body can be
// shorter than the chunk says. Without one, an odd body gets a zero byte that the size does not
// count: 5 bytes are stored as size 5 followed by 6 bytes. The parameter is 64 bits wide so that
// 0xFFFFFFF0 stays positive and only a negative value means the real size.
Bytes chunk (const char* id, const Bytes& body, int64_t declared = -1)
{
    Bytes b (id, id + 4);
    put32 (b, uint32_t (declared >= 0 ? declared : int64_t (body.size())));
    b.insert (b.end(), body.begin(), body.end());
    if (body.size() % 2 == 1 && declared < 0)
        b.push_back (0);
    return b;
}

// Makes the 16-byte body of a plain format chunk. The frame size is channels * bits / 8, such as 2
// * 16 / 8 = 4 for 16-bit stereo, unless blockAlign is given. For 12-bit mono the division would
// come to 1, so that case passes 2 itself.
Bytes fmt (int tag, int channels, uint32_t rate, int bits, int blockAlign = -1)
{
    Bytes b;
    put16 (b, uint32_t (tag));
    put16 (b, uint32_t (channels));
    put32 (b, rate);
    const int align = blockAlign >= 0 ? blockAlign : channels * bits / 8;
    // Unsigned arithmetic wraps here: a rate of 4294967295 with 2-byte frames stores 4294967294.
    put32 (b, rate * uint32_t (align));
    put16 (b, uint32_t (align));
    put16 (b, uint32_t (bits));
    return b;
}

// The extensible form: 40 bytes with the valid bits and the sub-format GUID.
Bytes extensible (int subTag, int channels, int bits, int validBits, bool standardGuid = true)
{
    auto b = fmt (0xFFFE, channels, 48000, bits);
    // The 22 counts the bytes that follow it: 2 for the valid bits, 4 for the channel mask and 16
    // for the GUID, made of the 2-byte tag and the 14-byte tail. With the 16 bytes from fmt and
    // the count's own 2 that makes 40.
    put16 (b, 22);
    put16 (b, uint32_t (validBits));
    put32 (b, 0);
    put16 (b, uint32_t (subTag));
    const uint8_t tail[14] = { 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                               0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71 };
    b.insert (b.end(), tail, tail + 14);
    // Changing the last byte keeps the length and the tag right, so only a reader that compares
    // the whole GUID notices it.
    if (!standardGuid)
        b.back() ^= 0xff;
    return b;
}

// RIFF "WAVE" around the chunks, its size field right unless given.
Bytes riff (const std::vector<Bytes>& chunks, int64_t declared = -1)
{
    Bytes body{ 'W', 'A', 'V', 'E' };
    for (const auto& c : chunks)
        body.insert (body.end(), c.begin(), c.end());
    Bytes b{ 'R', 'I', 'F', 'F' };
    // The size counts "WAVE" and the chunks but not the 8 bytes of id and size in front of them. A
    // declared 1000 therefore stands for a file of 1008 bytes, the number the error message is
    // expected to give.
    put32 (b, uint32_t (declared >= 0 ? declared : int64_t (body.size())));
    b.insert (b.end(), body.begin(), body.end());
    return b;
}

// Negative values are stored in two's complement: -32768 becomes 0x8000, written as 00 80.
Bytes samples16 (std::initializer_list<int> values)
{
    Bytes b;
    for (int v : values)
        put16 (b, uint32_t (v) & 0xffff);
    return b;
}

Bytes floats (std::initializer_list<float> values)
{
    Bytes b;
    for (float v : values)
    {
        uint32_t bits;
        // The bits are copied because reading a float through an integer pointer is undefined
        // behaviour in C++.
        std::memcpy (&bits, &v, 4);
        put32 (b, bits);
    }
    return b;
}

// Returns "ok" or the decoder's reason, so one string comparison covers both outcomes and a failed
// one prints the reason. The name take.wav is what the messages are expected to quote.
juce::String decodeError (const Bytes& bytes, svtool::AudioFile& file)
{
    juce::String error;
    return svtool::decodeWavBytes (bytes.data(), bytes.size(), "take.wav", file, error) ? juce::String ("ok")
                                                                                        : error;
}
// Writes a stereo sine take of `samples` frames at 48 kHz, the same wave on both channels.
void writeSineTake (const juce::File& take, int samples, float gain, float radiansPerSample)
{
    // The pitch is given as a phase step: 0.05 radians per sample at 48 kHz is 0.05 * 48000 / (2 *
    // pi), about 382 Hz.
    juce::AudioBuffer<float> tone (2, samples);
    for (int i = 0; i < samples; ++i)
        for (int ch = 0; ch < 2; ++ch)
            tone.setSample (ch, i, gain * std::sin (radiansPerSample * float (i)));
    svtoolTest::writeWav (take, tone, 48000.0);
}
} // namespace

// Each stored form decodes to the values its bits stand for (the scaling JUCE's reader uses),
// only the first two channels are kept, and JUCE's own reader agrees on every valid fixture.
TEST (WavFiles, DecodesEverySupportedSampleFormatToItsValues)
{
    Bytes int24, int32, float64;
    // As signed 24-bit numbers over 8388608 these are 0, 0.5, -1 and the largest value below 1.
    // 0x400000 is 4194304, half the scale, and 0x800000 has only its sign bit set, which makes it
    // -8388608.
    for (uint32_t v : { 0x000000u, 0x400000u, 0x800000u, 0x7fffffu })
    {
        int24.push_back (uint8_t (v));
        int24.push_back (uint8_t (v >> 8));
        int24.push_back (uint8_t (v >> 16));
    }
    // The same idea over 2^31: 0x40000000 gives 0.5, 0x80000000 gives -1 and 0xc0000000 gives
    // -0.5.
    for (uint32_t v : { 0u, 0x40000000u, 0x80000000u, 0xc0000000u })
        put32 (int32, v);
    for (double v : { 0.0, -0.75, 0.5, 1.0 })
    {
        uint64_t bits;
        std::memcpy (&bits, &v, 8);
        // The low 32 bits go first, so that the two halves together form one little-endian double.
        put32 (float64, uint32_t (bits));
        put32 (float64, uint32_t (bits >> 32));
    }
    // The bits field is the depth the decoder is expected to report, not always the stored one:
    // the 64-bit float row expects 32. Rows with juceReadsIt false skip the comparison with JUCE's
    // reader.
    struct Case
    {
        const char* what;
        Bytes file;
        std::vector<std::vector<float>> expected; // per kept channel
        int bits;
        bool juceReadsIt;
    };
    // 8-bit samples are unsigned with 128 as zero, so 192 gives (192 - 128) / 128 = 0.5 and 0
    // gives -1. In the three-channel row 1 to 6 make two frames, and the kept channels hold 1, 4
    // and 2, 5. The half-frame row has three values for two channels, so 4096 has no partner and
    // is dropped. The 5-byte LIST chunk needs its pad byte skipped, or the data chunk after it
    // would not be found.
    const Case cases[] = {
        { "8-bit unsigned",
          riff ({ chunk ("fmt ", fmt (1, 1, 48000, 8)), chunk ("data", Bytes{ 128, 192, 0, 255 }) }),
          { { 0.0f, 0.5f, -1.0f, 127.0f / 128.0f } },
          8,
          true },
        { "16-bit stereo",
          riff ({ chunk ("fmt ", fmt (1, 2, 44100, 16)),
                  chunk ("data", samples16 ({ 0, 16384, -32768, 32767 })) }),
          { { 0.0f, -1.0f }, { 0.5f, 32767.0f / 32768.0f } },
          16,
          true },
        { "24-bit",
          riff ({ chunk ("fmt ", fmt (1, 1, 48000, 24)), chunk ("data", int24) }),
          { { 0.0f, 0.5f, -1.0f, 8388607.0f / 8388608.0f } },
          24,
          true },
        { "32-bit integer",
          riff ({ chunk ("fmt ", fmt (1, 1, 48000, 32)), chunk ("data", int32) }),
          { { 0.0f, 0.5f, -1.0f, -0.5f } },
          32,
          true },
        { "32-bit float after other chunks",
          riff ({ chunk ("JUNK", Bytes (28, 0)), chunk ("fmt ", fmt (3, 1, 96000, 32)),
                  chunk ("LIST", Bytes (5, 'x')), chunk ("data", floats ({ 0.25f, -2.0f, 0.0f })) }),
          { { 0.25f, -2.0f, 0.0f } },
          32,
          true },
        { "64-bit float",
          riff ({ chunk ("fmt ", fmt (3, 1, 48000, 64)), chunk ("data", float64) }),
          { { 0.0f, -0.75f, 0.5f, 1.0f } },
          32,
          false },
        { "three channels keep two",
          riff ({ chunk ("fmt ", fmt (1, 3, 48000, 16)), chunk ("data", samples16 ({ 1, 2, 3, 4, 5, 6 })) }),
          { { 1 / 32768.0f, 4 / 32768.0f }, { 2 / 32768.0f, 5 / 32768.0f } },
          16,
          true },
        { "extensible 24 in 24",
          riff ({ chunk ("fmt ", extensible (1, 1, 24, 24)), chunk ("data", int24) }),
          { { 0.0f, 0.5f, -1.0f, 8388607.0f / 8388608.0f } },
          24,
          true },
        { "extensible float",
          riff ({ chunk ("fmt ", extensible (3, 1, 32, 32)), chunk ("data", floats ({ 0.125f })) }),
          { { 0.125f } },
          32,
          true },
        { "a trailing half frame is left out",
          riff ({ chunk ("fmt ", fmt (1, 2, 48000, 16)), chunk ("data", samples16 ({ 8192, 0, 4096 })) }),
          { { 0.25f }, { 0.0f } },
          16,
          true },
        { "no frames",
          riff ({ chunk ("fmt ", fmt (1, 1, 48000, 16)), chunk ("data", {}) }),
          { {} },
          16,
          true },
    };
    for (const auto& c : cases)
    {
        svtool::AudioFile file;
        ASSERT_EQ (decodeError (c.file, file), "ok") << c.what;
        // The counts are asserted rather than expected, because the loops below would otherwise
        // index outside the decoded buffer.
        ASSERT_EQ (file.audio.getNumChannels(), int (c.expected.size())) << c.what;
        EXPECT_EQ (file.bitsPerSample, c.bits) << c.what;
        for (size_t ch = 0; ch < c.expected.size(); ++ch)
        {
            ASSERT_EQ (file.audio.getNumSamples(), int (c.expected[ch].size())) << c.what;
            // Exact comparison works because each expected value is a whole number over a power of
            // two that a float holds without rounding.
            for (size_t i = 0; i < c.expected[ch].size(); ++i)
                EXPECT_EQ (file.audio.getSample (int (ch), int (i)), c.expected[ch][i]) << c.what << " " << i;
        }
        if (!c.juceReadsIt || file.audio.getNumSamples() == 0)
            continue;
        juce::WavAudioFormat wav;
        // The stream does not copy the bytes (the false), so c.file has to outlive the reader. The
        // final true has the stream deleted if no reader can be made; otherwise the reader owns
        // it.
        std::unique_ptr<juce::AudioFormatReader> reader (
            wav.createReaderFor (new juce::MemoryInputStream (c.file.data(), c.file.size(), false), true));
        ASSERT_NE (reader, nullptr) << c.what;
        juce::AudioBuffer<float> reference (file.audio.getNumChannels(), file.audio.getNumSamples());
        reader->read (&reference, 0, reference.getNumSamples(), 0, true, true);
        for (int ch = 0; ch < reference.getNumChannels(); ++ch)
            for (int i = 0; i < reference.getNumSamples(); ++i)
                EXPECT_FLOAT_EQ (file.audio.getSample (ch, i), reference.getSample (ch, i)) << c.what;
    }
}

// A 24-bit sample is three bytes: the last one of a file (here the last of a full read block)
// decodes without reading past the data.
TEST (WavFiles, TheLastThreeByteSampleReadsAlone)
{
    constexpr int frames = 16384;
    Bytes data;
    // The samples form a ramp of 64 per frame, so each position has its own value: frame 1000
    // holds 64000, which decodes to 64000 / 8388608. The highest, 16383 * 64 = 1048512, stays far
    // below the sign bit.
    for (int i = 0; i < frames; ++i)
        for (uint32_t v : { uint32_t (i) * 64u })
        {
            data.push_back (uint8_t (v));
            data.push_back (uint8_t (v >> 8));
            data.push_back (uint8_t (v >> 16));
        }
    // The bytes 00 00 C0 are 0xC00000, which is -4194304 as a signed 24-bit number, and over
    // 8388608 that is -0.5. The ramp has no negative value, so this result can come only from
    // these three bytes.
    data[data.size() - 3] = 0x00;
    data[data.size() - 2] = 0x00;
    data[data.size() - 1] = 0xC0; // -0.5
    svtool::AudioFile file;
    ASSERT_EQ (decodeError (riff ({ chunk ("fmt ", fmt (1, 1, 48000, 24)), chunk ("data", data) }), file),
               "ok");
    ASSERT_EQ (file.audio.getNumSamples(), frames);
    EXPECT_EQ (file.audio.getSample (0, frames - 1), -0.5f);
    EXPECT_EQ (file.audio.getSample (0, 1000), 1000.0f * 64.0f / 8388608.0f);
}

// Cut, lying and unsupported files are refused with their reason, never read as silence or
// garbage.
TEST (WavFiles, RefusesMalformedFilesWithTheirReason)
{
    const auto pcm = chunk ("fmt ", fmt (1, 1, 48000, 16));
    const auto good = riff ({ pcm, chunk ("data", samples16 ({ 1, 2, 3, 4 })) });
    Bytes manyJunk;
    // An empty chunk is 8 bytes, so this makes 1.6 MB of headers. Each is well formed and they are
    // placed between a valid format chunk and a valid data chunk, which leaves their number as the
    // one thing to refuse.
    for (int i = 0; i < 200000; ++i)
    {
        const auto j = chunk ("JUNK", {});
        manyJunk.insert (manyJunk.end(), j.begin(), j.end());
    }
    Bytes junkThenData (manyJunk);
    const auto data = chunk ("data", samples16 ({ 1 }));
    junkThenData.insert (junkThenData.begin(), pcm.begin(), pcm.end());
    junkThenData.insert (junkThenData.end(), data.begin(), data.end());
    auto junkFile = riff ({ junkThenData });
    const auto cutExtensible = extensible (1, 1, 16, 16);

    struct Case
    {
        const char* what;
        Bytes file;
        const char* says;
    };
    // Most rows break one thing and keep the rest right, so the reason in the message is the one
    // under test. The good file is 12 + 24 + 16 = 52 bytes with its format chunk at bytes 12 to
    // 35, so a cut at 30 falls inside that chunk while the header still declares 52. In the 2 KB
    // row the RIFF size is true, 4 + 24 + 8 + 2000 = 2036, and only the data chunk lies, with 2^28
    // bytes or 2^27 mono 16-bit frames.
    const Case cases[] = {
        { "empty", {}, "too short to be a WAV file" },
        { "header cut at 10 bytes", Bytes (good.begin(), good.begin() + 10), "too short" },
        { "header cut inside fmt", Bytes (good.begin(), good.begin() + 30), "header declares" },
        { "cut before the data chunk", riff ({ pcm }), "ends before its audio data" },
        { "no format chunk", riff ({ chunk ("LIST", Bytes (4, 0)) }), "ends before its format chunk" },
        { "not RIFF", Bytes{ 'F', 'O', 'R', 'M', 0, 0, 0, 4, 'A', 'I', 'F', 'F' }, "not a WAV file" },
        { "2^27 frames declared in 2 KB",
          riff ({ pcm, chunk ("data", Bytes (2000, 0), int64_t (1) << 28) }, 2036),
          "declares 268435456 bytes of audio but only 2000 follow" },
        { "RIFF size past the end", riff ({ pcm, chunk ("data", samples16 ({ 1 })) }, 1000),
          "header declares 1008 bytes" },
        { "fmt size 0xFFFFFFF0", riff ({ chunk ("fmt ", fmt (1, 1, 48000, 16), 0xFFFFFFF0u) }, 0xFFFFFFF0u),
          "header declares" },
        { "fmt size 0xFFFFFFF0 inside a plausible RIFF",
          [&]
          {
              // No RIFF size is given, so riff fills in the true one and the outer size raises no
              // objection. The bad length, 4294967280 in decimal, has to be caught while the
              // chunks are walked.
              auto b = riff (
                  { chunk ("fmt ", fmt (1, 1, 48000, 16), 0xFFFFFFF0u), chunk ("data", samples16 ({ 1 })) });
              return b;
          }(),
          "declares 4294967280 bytes, past the end" },
        { "fmt of 14 bytes", riff ({ chunk ("fmt ", Bytes (14, 0)), chunk ("data", {}) }), "at least 16" },
        { "200000 JUNK chunks", junkFile, "more than 1024 chunks" },
        { "12-bit samples",
          riff ({ chunk ("fmt ", fmt (1, 1, 48000, 12, 2)), chunk ("data", samples16 ({ 1 })) }),
          "12-bit integer samples are not supported" },
        { "float tag with 16 bits",
          riff ({ chunk ("fmt ", fmt (3, 1, 48000, 16)), chunk ("data", samples16 ({ 1 })) }),
          "16-bit float samples are not supported" },
        { "ADPCM", riff ({ chunk ("fmt ", fmt (2, 1, 48000, 16)), chunk ("data", samples16 ({ 1 })) }),
          "sample format tag 2" },
        { "65535 channels",
          riff ({ chunk ("fmt ", fmt (1, 65535, 48000, 8, 65535)), chunk ("data", Bytes (65535, 0)) }),
          "65535 channels; at most 64" },
        { "65 channels", riff ({ chunk ("fmt ", fmt (1, 65, 48000, 16)), chunk ("data", Bytes (130, 0)) }),
          "65 channels" },
        { "no channel", riff ({ chunk ("fmt ", fmt (1, 0, 48000, 16)), chunk ("data", {}) }),
          "no audio channel" },
        { "frame size wrong",
          riff ({ chunk ("fmt ", fmt (1, 2, 48000, 16, 3)), chunk ("data", Bytes (6, 0)) }),
          "frame size of 3 bytes" },
        { "sample rate 0", riff ({ chunk ("fmt ", fmt (1, 1, 0, 16)), chunk ("data", samples16 ({ 1 })) }),
          "sample rate 0 Hz" },
        { "sample rate 4294967295",
          riff ({ chunk ("fmt ", fmt (1, 1, 0xffffffffu, 16)), chunk ("data", samples16 ({ 1 })) }),
          "sample rate 4294967295 Hz" },
        { "data before fmt", riff ({ chunk ("data", samples16 ({ 1 })), pcm }), "before its format chunk" },
        { "two fmt chunks", riff ({ pcm, pcm, chunk ("data", samples16 ({ 1 })) }), "two format chunks" },
        { "extensible with 20 valid bits of 16",
          riff ({ chunk ("fmt ", extensible (1, 1, 16, 20)), chunk ("data", {}) }), "20 valid bits" },
        { "extensible of an unknown kind",
          riff ({ chunk ("fmt ", extensible (1, 1, 16, 16, false)), chunk ("data", {}) }),
          "other than PCM or IEEE float" },
        { "extensible cut to 24 bytes",
          riff ({ chunk ("fmt ", Bytes (cutExtensible.begin(), cutExtensible.begin() + 24)) }),
          "40 are needed" },
    };
    for (const auto& c : cases)
    {
        svtool::AudioFile file;
        const auto error = decodeError (c.file, file);
        // Both the reason and the opening with the file's name are checked, and a file that
        // decodes by mistake fails too, since "ok" contains neither.
        EXPECT_TRUE (error.contains (c.says)) << c.what << ": " << error;
        EXPECT_TRUE (error.startsWith ("Cannot read take.wav: ")) << c.what << ": " << error;
    }
    // 64 channels is the most supported.
    svtool::AudioFile file;
    // A frame is 64 * 2 = 128 bytes, so 256 bytes make 2 samples. Together with the 65-channel row
    // above this pins the limit from both sides.
    EXPECT_EQ (
        decodeError (riff ({ chunk ("fmt ", fmt (1, 64, 48000, 16)), chunk ("data", Bytes (256, 0)) }), file),
        "ok");
    EXPECT_EQ (file.audio.getNumSamples(), 2);
}

// The commands refuse a bad file with one line and write nothing; outputs go through a temporary
// file, so writing over the input is safe, a target that is not a regular file is refused and
// left alone, and a write that fails part-way (the file size limit standing in for a full disk)
// leaves the old file intact and no temporary file behind.
TEST (WavFiles, CommandsRefuseBadFilesAndReplaceOutputsOnlyWhenComplete)
{
    svtoolTest::TempFolder temp;
    const auto lying = temp.dir.getChildFile ("lying.wav");
    // As in the decoder test, the RIFF size is true and only the data chunk overstates itself,
    // here with 2^29 bytes.
    const auto bytes = riff (
        { chunk ("fmt ", fmt (1, 2, 48000, 16)), chunk ("data", Bytes (2000, 0), int64_t (1) << 29) }, 2036);
    ASSERT_TRUE (lying.replaceWithData (bytes.data(), bytes.size()));
    const auto out = temp.dir.getChildFile ("out.wav");
    // The tune and profile commands get only an input. The shift and render commands also get an
    // output path, and that file must still not exist after the loop.
    for (const auto& args :
         { juce::StringArray{ "tune", lying.getFullPathName() },
           juce::StringArray{ "shift", "2", lying.getFullPathName(), out.getFullPathName() },
           juce::StringArray{ "render", lying.getFullPathName(), out.getFullPathName() },
           juce::StringArray{ "profile", lying.getFullPathName() } })
        svtoolTest::expectOneLineFailure (svtoolTest::svtool (args), "bytes of audio but only 2000 follow",
                                          args.joinIntoString (" "));
    EXPECT_FALSE (out.exists());

    const auto take = temp.dir.getChildFile ("take.wav");
    writeSineTake (take, 48000, 0.5f, 0.05f);

    // Output equal to input: the take is replaced by the shifted version of itself.
    const auto before = take.getSize();
    // The helper runs the command twice, so the second shift reads the output of the first. Length
    // and file size have to hold through both replacements.
    auto run = svtoolTest::svtool ({ "shift", "0", take.getFullPathName(), take.getFullPathName() });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    svtool::AudioFile shifted;
    juce::String error;
    ASSERT_TRUE (svtool::readAudioFile (take.getFullPathName(), shifted, error)) << error;
    EXPECT_EQ (shifted.audio.getNumSamples(), 48000);
    EXPECT_EQ (take.getSize(), before);
    // The sine was written with a peak of 0.5, so the second half must still come close to it; a
    // silent or faded output of the right length would not pass.
    EXPECT_GT (shifted.audio.getMagnitude (0, 24000, 24000), 0.4f);

    // Targets that exist and are not regular files are refused and left as they are.
    const auto folder = temp.dir.getChildFile ("folder.wav");
    ASSERT_TRUE (folder.createDirectory());
    // Opening a FIFO for writing normally blocks until something reads from it, so the command has
    // to look at the kind of target before it opens it, or the run would hang.
    const auto fifo = temp.dir.getChildFile ("fifo.wav");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    for (const auto& target :
         { folder.getFullPathName(), fifo.getFullPathName(), juce::String ("/dev/null") })
    {
        svtoolTest::expectOneLineFailure (
            svtoolTest::svtool ({ "shift", "1", take.getFullPathName(), target }),
            "exists and is not a regular file", target);
        svtoolTest::expectOneLineFailure (svtoolTest::svtool ({ "render", take.getFullPathName(), target }),
                                          "exists and is not a regular file", target);
    }
    svtoolTest::expectOneLineFailure (svtoolTest::svtool ({ "load-tone", "0", fifo.getFullPathName() }),
                                      "exists and is not a regular file", "load-tone into a FIFO");
    EXPECT_TRUE (folder.isDirectory());
    // The word struct is needed because stat is also the name of the function called below.
    struct stat info
    {
    };
    // A file renamed over the FIFO would leave the name in place but make it a regular file, so
    // the kind is checked and not just that it exists.
    ASSERT_EQ (::stat (fifo.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_TRUE (S_ISFIFO (info.st_mode));

    // A write that fails part-way: the take stays as it was and nothing else is left behind.
    const auto takeBytes = [&]
    {
        // The whole take is kept in memory, so the comparison after the failed write covers every
        // byte and not only the size.
        juce::MemoryBlock m;
        take.loadFileAsData (m);
        return m;
    }();
    juce::ChildProcess limited;
    // The limit of 64 blocks is at most 64 KB with blocks of 512 or 1024 bytes, far below the
    // 48000 * 2 * 4 = 384000 bytes of samples in the take. Passing it raises SIGXFSZ, which would
    // kill the process; the empty trap ignores the signal, and an ignored signal stays ignored
    // across exec, so the write itself fails and svtool can report it.
    const juce::String script = "ulimit -f 64; trap '' XFSZ; exec '" + juce::String (SV_BINARY_DIR)
                                + "/tools/svtool' shift 3 '" + take.getFullPathName() + "' '"
                                + take.getFullPathName() + "'";
    ASSERT_TRUE (
        limited.start (juce::StringArray{ "/bin/sh", "-c", script }, juce::ChildProcess::wantStdErr));
    const auto said = limited.readAllProcessOutput();
    limited.waitForProcessToFinish (60000);
    EXPECT_EQ (limited.getExitCode(), 1u) << said;
    EXPECT_TRUE (said.startsWith ("Cannot write " + take.getFullPathName() + ": File too large.")) << said;
    const auto after = [&]
    {
        juce::MemoryBlock m;
        take.loadFileAsData (m);
        return m;
    }();
    EXPECT_TRUE (after == takeBytes);
    // The pattern matches hidden names with "part" in them, and findFiles lists hidden files as
    // well.
    EXPECT_EQ (temp.dir.findChildFiles (juce::File::findFiles, false, ".*part*").size(), 0);
}

// Row by row, an output that cannot be written names the real reason, and the old output keeps
// every byte: a full disk (none free, or one page free so the write is cut short), and a name
// too long for the folder (the temporary file's own name is short, so it is the target's fault
// and nothing is left behind).
TEST (WavFiles, OutputsThatCannotBeWrittenSayWhy)
{
    svtoolTest::TempFolder temp;
    const auto take = temp.dir.getChildFile ("take.wav");
    constexpr int takeSamples = 4800;
    writeSineTake (take, takeSamples, 0.3f, 0.07f);

    // The name is 304 characters with its extension, over the 255 bytes that common Linux file
    // systems allow for one name.
    const auto longName = temp.dir.getChildFile (juce::String::repeatedString ("n", 300) + ".wav");
    auto run = svtoolTest::svtool ({ "render", take.getFullPathName(), longName.getFullPathName() });
    svtoolTest::expectOneLineFailure (
        run, "Cannot write " + longName.getFullPathName() + ": File name too long.", "a 300-character name");
    // Hidden files are counted too, so a temporary file left by either of the two runs would make
    // this more than 1.
    EXPECT_EQ (temp.dir.findChildFiles (juce::File::findFiles, false, "*").size(), 1); // the take

    // Room for the old render and the new one side by side, once the filler is gone.
    testDisk::SmallDisk disk ({}, "256k");
    // Where the small disk cannot be mounted the rest is skipped with the reason; the long-name
    // check above has already run by then.
    if (!disk.mounted())
        GTEST_SKIP() << disk.whyNot().toStdString();
    const auto out = disk.root().getChildFile ("out.wav");
    // The old output is plain text rather than audio, so even a new WAV header written over its
    // start would show.
    ASSERT_TRUE (out.replaceWithText ("the last render"));
    for (const std::size_t freeBytes : { std::size_t (0), std::size_t (4096) })
    {
        SCOPED_TRACE (freeBytes);
        ASSERT_TRUE (disk.fillLeaving (freeBytes));
        run = svtoolTest::svtool ({ "render", take.getFullPathName(), out.getFullPathName() });
        svtoolTest::expectOneLineFailure (
            run, "Cannot write " + out.getFullPathName() + ": No space left on device.",
            "render onto a full disk");
        EXPECT_EQ (out.loadFileAsString(), "the last render");
        EXPECT_EQ (testDisk::namesIn (disk.root()), juce::StringArray{ "out.wav" });
        // Frees the space again, both for the next round, which fills the disk to a different
        // level, and for the render after the loop that has to succeed.
        ASSERT_TRUE (disk.makeRoom());
    }
    // With room the render replaces the old output whole.
    run = svtoolTest::svtool ({ "render", take.getFullPathName(), out.getFullPathName() });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    svtool::AudioFile rendered;
    juce::String error;
    // The output must read back as a WAV file with as many frames as the take, so neither the old
    // text nor a cut render would pass.
    ASSERT_TRUE (svtool::readAudioFile (out.getFullPathName(), rendered, error)) << error;
    EXPECT_EQ (rendered.audio.getNumSamples(), takeSamples);
}
