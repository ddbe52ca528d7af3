#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// Reading and writing the audio files the svtool commands take and produce.
namespace svtool
{
// Longest file a command reads whole into memory: 2^27 sample frames (46 minutes at 48 kHz,
// 1 GiB as two channels of floats), far more than any take.
constexpr juce::int64 maxAudioFileFrames = juce::int64 (1) << 27;
// Most channels a WAV file may declare (only the first two are read).
constexpr int maxAudioFileChannels = 64;
// Most RIFF chunks looked at before the audio data.
constexpr int maxWavChunks = 1024;
// Sample rates a file may declare.
constexpr double minAudioFileRate = 1000.0;
constexpr double maxAudioFileRate = 768000.0;

struct AudioFile
{
    juce::AudioBuffer<float> audio; // at most the first two channels
    double sampleRate = 0.0;
    int bitsPerSample = 24;
};

// Reads `count` bytes at `offset` of a file's contents into `into`; false when they are not
// all there.
using ByteSource = std::function<bool (juce::int64 offset, void* into, std::size_t count)>;

// Decodes a WAV file of `size` bytes read through `source`: RIFF "WAVE", a "fmt " chunk of
// integer PCM (8, 16, 24 or 32 bits, or the extensible form of those) or IEEE float (32 or 64
// bits) with 1 to 64 channels at 1 to 768 kHz, then a "data" chunk that lies wholly inside the
// file. Every declared size is checked against the file before it is used, so a cut or lying
// header is refused with its reason (in `error`, after `name` and a colon-free sentence) instead
// of being read as silence. Only the first two channels are kept.
bool decodeWav (const ByteSource& source, juce::int64 size, const juce::String& name, AudioFile& result,
                juce::String& error);

// The same over bytes in memory.
bool decodeWavBytes (const void* data, std::size_t size, const juce::String& name, AudioFile& result,
                     juce::String& error);

// Reads the first one or two channels of a whole WAV file, the path taken relative to the
// working directory. The file must be a regular file (links are followed). On failure returns
// false and sets error to a one-line message that names the file as the user gave it.
bool readAudioFile (const juce::String& path, AudioFile& result, juce::String& error);

// Writes an output file safely: `bytes` go through the checked writer (a temporary file in the
// target's folder, every write and the fsync checked, then renamed over the target), so the
// target (which may be one of the inputs) is replaced only by a complete file and is untouched by
// any failure, whose message names the reason ("No space left on device"). A target that exists
// and is not a regular file (a folder, FIFO or device) is refused; a link is followed and its
// target replaced. `path` is resolved against the working directory; messages name it.
bool writeOutputFile (const juce::String& path, const juce::MemoryBlock& bytes, juce::String& error);

// Checks, before a command spends its time on them, that each of `paths` can take an output
// file as writeOutputFile would write it: a path that exists and is not a regular file (a link is
// followed), or whose folder does not exist, fails with that function's message for it ("Cannot
// write PATH: it exists and is not a regular file."). Nothing is written.
bool checkOutputFiles (const juce::StringArray& paths, juce::String& error);

// One file of a set of outputs: the path as the user gave it (resolved against the working
// directory) and its whole contents.
struct OutputFile
{
    juce::String path;
    juce::MemoryBlock bytes;
};

// Writes outputs that belong together as one set, through the checked writer's set: every file
// is written to its temporary and put on disk before any target is replaced, so a failure
// (a full disk, a folder in a target's place) replaces none of them and its message names the
// file and says "Nothing was replaced." A rename that fails after others succeeded (which the
// checks before it leave rare) says which were replaced and which were not: "Replaced: A.
// Not replaced: B, C." Targets are taken as writeOutputFile takes them.
bool writeOutputFiles (const std::vector<OutputFile>& files, juce::String& error);

// Checks that the folder `path` (resolved against the working directory) takes new files before
// a command spends its time on what it will write there: a small file of a fresh name is written
// through the checked writer, as the outputs are, and removed again. On failure returns false and
// sets error to "Cannot write PATH: REASON." (the system's reason, "Read-only file system").
// Nothing is left behind either way.
bool checkFolderWritable (const juce::String& path, juce::String& error);

// Writes UTF-8 text (as it is, no line-end conversion) through writeOutputFile.
bool writeTextFile (const juce::String& path, const juce::String& text, juce::String& error);

// Writes the buffer as a WAV file (encoded in memory) through writeOutputFile. On failure returns
// false and sets error to a one-line message.
bool writeWavFile (const juce::String& path, const juce::AudioBuffer<float>& audio, double sampleRate,
                   int bitsPerSample, juce::String& error);
} // namespace svtool
