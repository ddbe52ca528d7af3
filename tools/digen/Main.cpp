// svdigen: writes a synthetic guitar DI take as a WAV file.
#include "tools/digen/Take.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace
{
// The ranges and defaults quoted here are plain text: the limits are enforced by the parseNumber
// calls in main, so a changed limit has to be changed in both places.
const char* const usageText =
    "usage: svdigen [options] OUT.wav\n"
    "  --kind KIND      note | notes | chords | mutes | mixed   (default mixed)\n"
    "  --level LEVEL    pp | p | mp | mf | f | ff               (default mf)\n"
    "  --seconds S      length, 0.1 .. 3600                     (default 10)\n"
    "  --seed N         any non-negative integer                (default 1)\n"
    "  --rate HZ        44100 | 48000 | 96000 (any 8000..384000) (default 48000)\n"
    "  --format F       int24 | float                           (default int24)\n"
    "  --pickup P       bridge | neck                           (default bridge)\n"
    "  --tempo BPM      40 .. 240; default: chosen by the seed\n"
    "  --pitch HZ       the note's pitch for --kind note, 60 .. 1200 (default 110)\n";

// Returns the exit code 2 so that main can end with "return usage (...)"; failures after the
// command line has been read return 1 instead.
int usage (const std::string& problem)
{
    if (!problem.empty())
        std::fprintf (stderr, "svdigen: %s\n", problem.c_str());
    std::fputs (usageText, stderr);
    return 2;
}

// Accepts text only if strtod consumes all of it, so "12x" and an empty string fail. On failure
// value keeps what it held.
bool parseNumber (const std::string& text, double lo, double hi, double& value)
{
    char* end = nullptr;
    const double v = std::strtod (text.c_str(), &end);
    // The range test is written as a negated "inside" test so that "nan" is rejected too: each
    // comparison with NaN is false.
    if (end == text.c_str() || *end != '\0' || !(v >= lo && v <= hi))
        return false;
    value = v;
    return true;
}

bool parseSeed (const std::string& text, std::uint64_t& seed)
{
    // Checking for digits first keeps out signs and spaces, which strtoull would accept, turning
    // "-1" into a huge seed. Nineteen digits at most reach 9999999999999999999, which still fits
    // in 64 bits, so the conversion cannot overflow.
    if (text.empty() || text.find_first_not_of ("0123456789") != std::string::npos || text.size() > 19)
        return false;
    seed = std::strtoull (text.c_str(), nullptr, 10);
    return true;
}
} // namespace

int main (int argc, char** argv)
{
    digen::TakeSpec spec;
    digen::SampleFormat format = digen::SampleFormat::int24;
    std::string output;

    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h")
        {
            std::fputs (usageText, stdout);
            return 0;
        }
        // Whatever does not begin with two dashes is taken as the output path, in any position
        // among the options.
        if (arg.rfind ("--", 0) != 0)
        {
            if (!output.empty())
                return usage ("give one output file, not two (" + output + ", " + arg + ").");
            output = arg;
            continue;
        }
        // From here on the argument is treated as an option with a value, and the next argument is
        // consumed whatever it looks like: "--kind --level" reports --level as an invalid kind.
        if (i + 1 >= argc)
            return usage (arg + " needs a value.");
        const std::string value = argv[++i];

        bool ok = true;
        if (arg == "--kind")
            ok = digen::parseKind (value, spec.kind);
        else if (arg == "--level")
            ok = digen::parseDynamic (value, spec.level);
        else if (arg == "--pickup")
            ok = digen::parsePickup (value, spec.pickup);
        else if (arg == "--seconds")
            ok = parseNumber (value, 0.1, 3600.0, spec.seconds);
        else if (arg == "--rate")
            ok = parseNumber (value, 8000.0, 384000.0, spec.sampleRate);
        else if (arg == "--tempo")
            ok = parseNumber (value, 40.0, 240.0, spec.tempo);
        else if (arg == "--pitch")
            ok = parseNumber (value, 60.0, 1200.0, spec.notePitch);
        else if (arg == "--seed")
            ok = parseSeed (value, spec.seed);
        else if (arg == "--format")
        {
            // An unrecognised format sets int24 here, but ok is then false and main returns before
            // using it.
            ok = value == "int24" || value == "float";
            format = value == "float" ? digen::SampleFormat::float32 : digen::SampleFormat::int24;
        }
        else
            return usage ("unknown option " + arg + ".");
        if (!ok)
            return usage ("invalid value '" + value + "' for " + arg + ".");
    }
    if (output.empty())
        return usage ("give the output file, e.g. take.wav.");

    std::vector<float> samples;
    // The longest take at the highest rate, 3600 s at 384000 Hz, is about 1.38 billion floats or
    // 5.5 GB, so running out of memory is an ordinary outcome to report.
    try
    {
        samples = digen::renderTake (spec);
    }
    catch (const std::bad_alloc&)
    {
        std::fprintf (stderr, "svdigen: not enough memory for a take this long; make it shorter.\n");
        return 1;
    }
    // An empty string means the file was written; any other text is the reason it was not.
    const std::string problem = digen::writeWav (output, samples, spec.sampleRate, format);
    if (!problem.empty())
    {
        std::fprintf (stderr, "svdigen: %s\n", problem.c_str());
        return 1;
    }
    // The levels are measured on the float samples in memory, not on the written file, and a
    // fractional rate is shown cut to whole hertz.
    std::printf (
        "wrote %s: %s, %s, %.1f s at %d Hz, %s, seed %llu, peak %.1f dBFS, RMS %.1f dBFS\n", output.c_str(),
        digen::kindName (spec.kind), digen::dynamicName (spec.level), spec.seconds,
        static_cast<int> (spec.sampleRate), format == digen::SampleFormat::float32 ? "float" : "24-bit",
        static_cast<unsigned long long> (spec.seed), digen::peakDb (samples), digen::rmsDb (samples));
    return 0;
}
