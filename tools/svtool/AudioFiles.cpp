/*
 * Turns WAV files into float buffers and puts command outputs on disk. Reading has two stages:
 * readLayout walks the chunks and fills a WavLayout, then decodeWav pulls the frames through a
 * ByteSource in blocks, so files on disk and bytes in memory share one decoder. Writing resolves
 * each path with outputTarget before the bytes reach the platform's checked writer. Failures come
 * back as false with a one-line message that names the file as the caller gave it.
 */
#include "tools/svtool/AudioFiles.h"

#include "engine/core/BoundedFile.h"
#include "platform/CheckedFileWriter.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace svtool
{
namespace
{
enum class SampleKind
{
    integer,
    floating
};

// Where the audio of a WAV file lies and how its samples are stored.
struct WavLayout
{
    SampleKind kind = SampleKind::integer;
    int channels = 0;
    int bits = 0;
    // Bytes from one frame to the next, over all declared channels. readFormat accepts only
    // channels * bits / 8, so it is above zero by the time readLayout divides by it.
    int blockAlign = 0;
    double sampleRate = 0.0;
    juce::int64 dataOffset = 0;
    juce::int64 frames = 0;
};

// The tail shared by the standard sub-format GUIDs of the extensible format.
const uint8_t guidTail[14] = { 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                               0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71 };

// Builds the value from little-endian bytes by shifting, so neither the host's byte order nor the
// pointer's alignment matters.
uint32_t u32 (const uint8_t* p) noexcept
{
    return uint32_t (p[0]) | (uint32_t (p[1]) << 8) | (uint32_t (p[2]) << 16) | (uint32_t (p[3]) << 24);
}

uint16_t u16 (const uint8_t* p) noexcept
{
    return uint16_t (p[0] | (p[1] << 8));
}

// Unprintable bytes of a damaged id become "?", which keeps the error message readable on one
// line.
juce::String chunkName (const uint8_t* id)
{
    juce::String name;
    for (int i = 0; i < 4; ++i)
        name << (id[i] >= 32 && id[i] < 127 ? juce::String::charToString ((juce::juce_wchar) id[i]) : "?");
    return "\"" + name + "\"";
}

// Reads the "fmt " chunk body (its first 40 bytes at most) into the layout; the reason on failure.
juce::String readFormat (const uint8_t* f, uint32_t size, WavLayout& layout)
{
    if (size < 16)
        return "its format chunk is " + juce::String (size) + " bytes long; at least 16 are needed";
    int tag = u16 (f);
    layout.channels = u16 (f + 2);
    const uint32_t rate = u32 (f + 4);
    layout.blockAlign = u16 (f + 12);
    layout.bits = u16 (f + 14);
    if (tag == 0xFFFE)
    {
        if (size < 40)
            return "its extensible format chunk is " + juce::String (size) + " bytes long; 40 are needed";
        // The valid bits are checked but not stored: 24 valid bits in a 32-bit sample are decoded
        // and scaled as a 32-bit sample.
        const int validBits = u16 (f + 18);
        if (validBits == 0 || validBits > layout.bits)
            return "it declares " + juce::String (validBits) + " valid bits in " + juce::String (layout.bits)
                   + "-bit samples";
        // The first two bytes of the sub-format GUID hold the format code and the other 14 must
        // equal the shared tail. Code 2 gets through here and is refused by the tag check below.
        if (std::memcmp (f + 26, guidTail, sizeof guidTail) != 0 || u16 (f + 24) == 0 || u16 (f + 24) > 3)
            return "its extensible format names a sample format other than PCM or IEEE float";
        tag = u16 (f + 24);
    }
    if (tag != 1 && tag != 3)
        return "its sample format tag " + juce::String (tag) + " is not PCM (1) or IEEE float (3)";
    layout.kind = tag == 3 ? SampleKind::floating : SampleKind::integer;
    const bool bitsOk = layout.kind == SampleKind::floating ? (layout.bits == 32 || layout.bits == 64)
                                                            : (layout.bits == 8 || layout.bits == 16
                                                               || layout.bits == 24 || layout.bits == 32);
    if (!bitsOk)
        return juce::String (layout.bits) + "-bit "
               + (layout.kind == SampleKind::floating ? "float" : "integer")
               + " samples are not supported (integer: 8, 16, 24 or 32 bits; float: 32 or 64 bits)";
    if (layout.channels < 1)
        return "it holds no audio channel";
    if (layout.channels > maxAudioFileChannels)
        return "it declares " + juce::String (layout.channels) + " channels; at most "
               + juce::String (maxAudioFileChannels) + " are supported";
    // Two channels of 24 bits must give 6 bytes. decodeWav steps through the frames by this size,
    // so a mismatch would make it read samples from the wrong places.
    if (layout.blockAlign != layout.channels * layout.bits / 8)
        return "its frame size of " + juce::String (layout.blockAlign) + " bytes does not match "
               + juce::String (layout.channels) + " channels of " + juce::String (layout.bits) + " bits";
    layout.sampleRate = double (rate);
    if (!(layout.sampleRate >= minAudioFileRate && layout.sampleRate <= maxAudioFileRate))
        return "its sample rate " + juce::String (rate) + " Hz is outside 1000 to 768000 Hz";
    return {};
}

// Walks the RIFF chunks up to the audio data, checking every declared size against the file.
juce::String readLayout (const ByteSource& source, juce::int64 fileSize, WavLayout& layout)
{
    uint8_t header[12];
    if (fileSize < 12 || !source (0, header, sizeof header))
        return "it is too short to be a WAV file";
    if (std::memcmp (header, "RIFF", 4) != 0 || std::memcmp (header + 8, "WAVE", 4) != 0)
        return "it is not a WAV file (RIFF WAVE)";
    // The declared size leaves out the first 8 bytes. The sum is 64-bit, so even the largest
    // 32-bit size cannot wrap. A file longer than riffEnd is accepted, and the bytes after it are
    // ignored.
    const juce::int64 riffEnd = 8 + juce::int64 (u32 (header + 4));
    if (riffEnd > fileSize)
        return "its header declares " + juce::String (riffEnd) + " bytes but the file holds "
               + juce::String (fileSize);

    bool haveFormat = false;
    juce::int64 at = 12;
    // An empty chunk moves the walk on by only 8 bytes, so without this cap a large file of tiny
    // chunks could take a huge number of reads.
    for (int chunk = 0; chunk < maxWavChunks; ++chunk)
    {
        uint8_t head[8];
        if (at + 8 > riffEnd || !source (at, head, sizeof head))
            return haveFormat ? "it ends before its audio data" : "it ends before its format chunk";
        const juce::int64 size = u32 (head + 4);
        const juce::int64 body = at + 8;
        // Tested before the general size check so that a cut audio chunk gets its own message. The
        // walk ends here, and chunks after the audio are not looked at.
        if (std::memcmp (head, "data", 4) == 0)
        {
            if (!haveFormat)
                return "its audio data comes before its format chunk";
            if (body + size > riffEnd)
                return "it declares " + juce::String (size) + " bytes of audio but only "
                       + juce::String (riffEnd - body) + " follow";
            layout.dataOffset = body;
            // The division drops an incomplete last frame: 1003 bytes at 4 bytes a frame give 250
            // frames.
            layout.frames = size / layout.blockAlign;
            // This limit also keeps the frame count within an int, which the casts in decodeWav
            // rely on.
            if (layout.frames > maxAudioFileFrames)
                return "it is too long (more than " + juce::String (maxAudioFileFrames) + " sample frames)";
            return {};
        }
        if (body + size > riffEnd)
            return "its chunk " + chunkName (head) + " declares " + juce::String (size)
                   + " bytes, past the end of the file";
        if (std::memcmp (head, "fmt ", 4) == 0)
        {
            if (haveFormat)
                return "it has two format chunks";
            uint8_t format[40] = {};
            // At most the 40 bytes that readFormat looks at are fetched. It still receives the
            // full declared size, so it can tell a short chunk from the zeros that fill the rest
            // of the array.
            const auto wanted = static_cast<std::size_t> (std::min<juce::int64> (size, 40));
            if (!source (body, format, wanted))
                return "its format chunk cannot be read";
            if (auto why = readFormat (format, uint32_t (size), layout); why.isNotEmpty())
                return why;
            haveFormat = true;
        }
        // Chunks start at even offsets: a body at 20 with 5 bytes is followed by one pad byte, and
        // the next chunk head is at 26.
        at = body + size + (size & 1);
    }
    return "it has more than " + juce::String (maxWavChunks) + " chunks before its audio data";
}

// Integer samples are divided by half their range, so the lowest value gives exactly -1.0. Float
// samples keep their level, even beyond 1.0.
float sampleAt (const uint8_t* p, const WavLayout& layout) noexcept
{
    if (layout.kind == SampleKind::floating)
    {
        if (layout.bits == 32)
        {
            const uint32_t bits = u32 (p);
            float f;
            std::memcpy (&f, &bits, sizeof f);
            return f;
        }
        const uint64_t bits = uint64_t (u32 (p)) | (uint64_t (u32 (p + 4)) << 32);
        double d;
        std::memcpy (&d, &bits, sizeof d);
        // Narrowing a double outside float's range is undefined, so it is limited first; an
        // infinity becomes 1e30 with its sign.
        return static_cast<float> (std::clamp (d, -1.0e30, 1.0e30)); // NaN stays NaN
    }
    switch (layout.bits)
    {
        // 8-bit samples are unsigned with silence at 128: 0 gives -1.0 and 255 gives about 0.992.
        case 8:
            return float (int (p[0]) - 128) / 128.0f;
        case 16:
            return float (int16_t (u16 (p))) / 32768.0f;
        case 24: // three bytes: the last sample of the file has no fourth to read
            // The bytes go into the top of a 32-bit word, and the signed shift back by 8 extends
            // the sign: 00 00 80 becomes 0x80000000, then -8388608, then -1.0.
            return float (int32_t ((uint32_t (p[0]) << 8) | (uint32_t (p[1]) << 16) | (uint32_t (p[2]) << 24))
                          >> 8)
                   / 8388608.0f;
        // Only 32-bit samples arrive here, because readFormat refuses the other integer sizes.
        default:
            return float (double (int32_t (u32 (p))) / 2147483648.0);
    }
}
} // namespace

// The rate and bit depth are set only on success, but a failure while reading samples can leave
// `result.audio` resized and partly filled, so callers must not use it after false.
bool decodeWav (const ByteSource& source, juce::int64 size, const juce::String& name, AudioFile& result,
                juce::String& error)
{
    WavLayout layout;
    if (auto why = readLayout (source, size, layout); why.isNotEmpty())
    {
        error = "Cannot read " + name + ": " + why + ".";
        return false;
    }
    const int kept = std::min (layout.channels, 2);
    const int bytesPerSample = layout.bits / 8;
    // A header that passes all checks can still ask for more memory than there is; that becomes an
    // ordinary error message.
    try
    {
        result.audio.setSize (kept, static_cast<int> (layout.frames));
        constexpr juce::int64 blockFrames = 16384;
        // Holds all declared channels, not just the kept ones. At 64 channels of 64 bits, a block
        // is 8 MiB.
        std::vector<uint8_t> block (static_cast<std::size_t> (blockFrames * layout.blockAlign));
        for (juce::int64 done = 0; done < layout.frames; done += blockFrames)
        {
            // The last block may be shorter: 40000 frames are read as 16384, 16384 and 7232.
            const auto n = std::min (blockFrames, layout.frames - done);
            if (!source (layout.dataOffset + done * layout.blockAlign, block.data(),
                         static_cast<std::size_t> (n * layout.blockAlign)))
            {
                error = "Cannot read the samples of " + name + ".";
                return false;
            }
            for (int c = 0; c < kept; ++c)
            {
                float* out = result.audio.getWritePointer (c, static_cast<int> (done));
                // Points at this channel's first sample, and the loop then steps by whole frames.
                // In 24-bit stereo the second channel starts at byte 3 and advances by 6, which is
                // also how channels past the second are skipped.
                const uint8_t* in = block.data() + c * bytesPerSample;
                for (juce::int64 i = 0; i < n; ++i, in += layout.blockAlign)
                    out[i] = sampleAt (in, layout);
            }
        }
    }
    catch (const std::bad_alloc&)
    {
        error = "Cannot read " + name + ": not enough memory for its " + juce::String (layout.frames)
                + " frames.";
        return false;
    }
    result.sampleRate = layout.sampleRate;
    // 64-bit float is reported as 32 because the samples have already been narrowed to float.
    result.bitsPerSample = layout.kind == SampleKind::floating ? 32 : layout.bits;
    return true;
}

bool decodeWavBytes (const void* data, std::size_t size, const juce::String& name, AudioFile& result,
                     juce::String& error)
{
    const auto* bytes = static_cast<const uint8_t*> (data);
    const auto total = static_cast<juce::int64> (size);
    // Refers to the caller's bytes without copying them, which is enough because decodeWav uses
    // the source only during the call.
    const ByteSource source = [bytes, total] (juce::int64 offset, void* into, std::size_t count)
    {
        // Compares with the bytes left instead of adding offset and count, which could overflow.
        // With 100 bytes in total, 16 at offset 90 are refused because only 10 remain.
        if (offset < 0 || offset > total || static_cast<juce::int64> (count) > total - offset)
            return false;
        // memcpy must not be given a null pointer, even for zero bytes.
        if (count > 0)
            std::memcpy (into, bytes + offset, count);
        return true;
    };
    return decodeWav (source, total, name, result, error);
}

namespace
{
// Why a file was not opened for reading, or an empty string when it was.
juce::String whyNotOpened (const fpAudio::RegularFileReader& in)
{
    switch (in.opened())
    {
        case fpAudio::RegularFileReader::Opened::yes:
            return {};
        case fpAudio::RegularFileReader::Opened::missing:
            return "no such file";
        case fpAudio::RegularFileReader::Opened::refused:
            return "it cannot be opened";
        case fpAudio::RegularFileReader::Opened::notRegular:
            break;
    }
    return "it is not a regular file";
}

// The returned source holds a reference, so the reader must outlive it; readAudioFile keeps its
// reader alive until decodeWav returns.
ByteSource sourceOf (const fpAudio::RegularFileReader& in)
{
    return [&in] (juce::int64 offset, void* into, std::size_t count)
    { return in.readAt (offset, into, count); };
}
} // namespace

bool readAudioFile (const juce::String& path, AudioFile& result, juce::String& error)
{
    const fpAudio::RegularFileReader in (juce::File::getCurrentWorkingDirectory().getChildFile (path));
    if (auto why = whyNotOpened (in); why.isNotEmpty())
    {
        error = "Cannot read " + path + ": " + why + ".";
        return false;
    }
    return decodeWav (sourceOf (in), in.statedSize(), path, result, error);
}

namespace
{
// The file that writing `path` replaces: the path resolved against the working directory, or
// what a link there points at. False, with the message, when the path cannot take a file.
bool outputTarget (const juce::String& path, juce::File& target, juce::String& error)
{
    target = juce::File::getCurrentWorkingDirectory().getChildFile (path);
    struct stat info
    {
    };
    // stat follows links, so a link to a folder is refused like the folder itself. When stat
    // fails, as for a file that does not exist yet, the path is kept and the folder check below
    // decides.
    if (::stat (target.getFullPathName().toRawUTF8(), &info) == 0)
    {
        if (!S_ISREG (info.st_mode))
        {
            error = "Cannot write " + path + ": it exists and is not a regular file.";
            return false;
        }
        // Replace what a link points at, not the link.
        if (char* real = ::realpath (target.getFullPathName().toRawUTF8(), nullptr))
        {
            target = juce::File (juce::String::fromUTF8 (real));
            // realpath allocates its result when given no buffer, so it has to be freed here. If
            // realpath fails, the target stays as first resolved.
            std::free (real);
        }
    }
    // Comes after the link is resolved, so it tests the folder that will really receive the file.
    if (!target.getParentDirectory().isDirectory())
    {
        error = "Cannot write " + path + ": its folder does not exist.";
        return false;
    }
    return true;
}

// Joins the paths from `from` up to but not including `to`.
juce::String pathList (const std::vector<OutputFile>& files, std::size_t from, std::size_t to)
{
    juce::StringArray paths;
    for (auto i = from; i < to; ++i)
        paths.add (files[i].path);
    return paths.joinIntoString (", ");
}
} // namespace

bool writeOutputFile (const juce::String& path, const juce::MemoryBlock& bytes, juce::String& error)
{
    juce::File target;
    if (!outputTarget (path, target, error))
        return false;
    const auto written = strumvalePlatform::writeFileChecked (target, bytes.getData(), bytes.getSize());
    if (!written.succeeded())
    {
        error = "Cannot write " + path + ": " + written.reason + ".";
        return false;
    }
    return true;
}

// Stops at the first path that fails. The resolved targets are thrown away, and writing resolves
// each path again, since the disk may have changed in between.
bool checkOutputFiles (const juce::StringArray& paths, juce::String& error)
{
    juce::File target;
    for (const auto& path : paths)
        if (!outputTarget (path, target, error))
            return false;
    return true;
}

bool writeOutputFiles (const std::vector<OutputFile>& files, juce::String& error)
{
    const juce::String noneReplaced = " Nothing was replaced.";
    std::vector<strumvalePlatform::FileToWrite> set;
    // Every path is resolved before anything is written, so a bad last path leaves the earlier
    // targets untouched.
    for (const auto& file : files)
    {
        juce::File target;
        if (!outputTarget (file.path, target, error))
        {
            error << noneReplaced;
            return false;
        }
        // One entry per file in the same order, so the indexes in the writer's result also apply
        // to `files`. The entry is given a pointer to the caller's bytes, which stay in place for
        // the whole call.
        set.push_back ({ target, file.bytes.getData(), file.bytes.getSize() });
    }

    const auto written = strumvalePlatform::writeFilesChecked (set);
    if (written.succeeded())
        return true;
    // The replaced files are the first ones of the set. With three files and a count of 1, the
    // lists below cover index 0 and indexes 1 to 2.
    const auto failed = (std::size_t) written.failedIndex, replaced = (std::size_t) written.replacedCount;
    error = "Cannot write " + files[failed].path + ": " + written.failure.reason + ".";
    if (replaced == 0)
        error << noneReplaced;
    else
        error << " Replaced: " << pathList (files, 0, replaced)
              << ". Not replaced: " << pathList (files, replaced, files.size()) << ".";
    return false;
}

bool checkFolderWritable (const juce::String& path, juce::String& error)
{
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (path);
    juce::Random random;
    const auto freshName = [&]
    { return folder.getChildFile (".svtool-write-check-" + juce::String::toHexString (random.nextInt64())); };
    auto probe = freshName();
    // The probe is written and then deleted, so it must never take the name of a file that already
    // exists.
    while (probe.exists())
        probe = freshName();

    const auto written = strumvalePlatform::writeFileChecked (probe, juce::String ("svtool write check\n"));
    if (!written.succeeded())
    {
        error = "Cannot write " + path + ": " + written.reason + ".";
        return false;
    }
    // A folder that accepts the file but will not let it be removed also counts as a failure, and
    // the message names the file so that the user can find it.
    if (!probe.deleteFile())
    {
        error = "Cannot write " + path + ": its check file " + probe.getFileName() + " cannot be removed.";
        return false;
    }
    return true;
}

bool writeTextFile (const juce::String& path, const juce::String& text, juce::String& error)
{
    // The byte count leaves out the terminating zero, so none ends up in the file.
    return writeOutputFile (path, juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()), error);
}

bool writeWavFile (const juce::String& path, const juce::AudioBuffer<float>& audio, double sampleRate,
                   int bitsPerSample, juce::String& error)
{
    juce::WavAudioFormat wav;
    // A depth that the WAV format does not offer falls back to 24 bits without an error.
    if (!wav.getPossibleBitDepths().contains (bitsPerSample))
        bitsPerSample = 24;

    // Encoded in memory, then written as a whole through the checked writer.
    juce::MemoryBlock bytes;
    {
        // The stream and writer live in an inner scope because `bytes` has its final content and
        // size only once both are destroyed. It must not be used before the scope closes.
        auto stream = std::make_unique<juce::MemoryOutputStream> (bytes, false);
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (stream.get(), sampleRate, static_cast<unsigned int> (audio.getNumChannels()),
                                 bitsPerSample, {}, 0));
        if (writer == nullptr)
        {
            error = "Cannot write " + path + ": unsupported format.";
            return false;
        }
        // Ownership is given up only once a writer exists. Before that, the early return above
        // still frees the stream; without this line it would be deleted twice.
        stream.release(); // the writer owns the stream now
        if (!writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()))
        {
            error = "Cannot write " + path + ": the samples could not be encoded.";
            return false;
        }
    } // the writer completes the header here
    return writeOutputFile (path, bytes, error);
}
} // namespace svtool
