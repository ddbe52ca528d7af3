#include "tools/digen/Guitar.h"
#include "tools/digen/StringVoice.h"
#include "tools/digen/Take.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace
{
constexpr double pi = 3.141592653589793238462643383279502884;

// Hann-windowed DFT at frequency f over [start, start + length) seconds, phase referenced to
// absolute time, so a steady tone at exactly f has the same phase in every window.
std::complex<double> toneAt (const std::vector<float>& x, double rate, double f, double start, double length)
{
    const int first = static_cast<int> (start * rate);
    const int n = static_cast<int> (length * rate);
    std::complex<double> sum = 0.0;
    for (int i = 0; i < n; ++i)
    {
        const double w = 0.5 - 0.5 * std::cos (2.0 * pi * i / n);
        const int k = first + i;
        sum +=
            w * static_cast<double> (x[static_cast<size_t> (k)]) * std::polar (1.0, -2.0 * pi * f * k / rate);
    }
    return sum;
}

// The fundamental's deviation from f in cents: the phase advance of the component at f between
// two windows 0.5 s apart (exact for a steady partial within +-1 Hz of f).
double centsOff (const std::vector<float>& x, double rate, double f)
{
    const double gap = 0.5;
    const auto a = toneAt (x, rate, f, 0.3, 0.5);
    const auto b = toneAt (x, rate, f, 0.3 + gap, 0.5);
    const double advance = std::arg (b / a); // -pi .. pi
    const double measured = f + advance / (2.0 * pi * gap);
    return 1200.0 * std::log2 (measured / f);
}

double dbOf (std::complex<double> c)
{
    return 20.0 * std::log10 (std::abs (c));
}

digen::TakeSpec takeSpec (digen::TakeKind kind, digen::Dynamic level, double rate, std::uint64_t seed,
                          double seconds)
{
    digen::TakeSpec spec;
    spec.kind = kind;
    spec.level = level;
    spec.sampleRate = rate;
    spec.seed = seed;
    spec.seconds = seconds;
    return spec;
}

std::vector<float> playVoice (const digen::Pluck& p, double rate, double seconds)
{
    digen::StringVoice voice;
    voice.prepare (rate, 60.0);
    digen::Random random (9);
    voice.pluck (p, random);
    std::vector<float> out (static_cast<size_t> (seconds * rate));
    for (auto& s : out)
        s = static_cast<float> (voice.process());
    return out;
}
} // namespace

// A single note's fundamental is the pitch asked for: the loop's integer delay, fractional
// allpass, loss and stiffness filters together make exactly one period at the fundamental.
TEST (Digen, SingleNoteIsInTune)
{
    struct Case
    {
        double rate, pitch;
    };
    const Case cases[] = { { 44100.0, 82.4069 }, { 44100.0, 987.77 }, { 48000.0, 110.0 }, { 48000.0, 196.0 },
                           { 48000.0, 233.08 },  { 96000.0, 146.83 }, { 96000.0, 659.26 } };
    for (const auto& c : cases)
    {
        auto spec = takeSpec (digen::TakeKind::note, digen::Dynamic::f, c.rate, 4, 2.0);
        spec.notePitch = c.pitch;
        const auto take = digen::renderTake (spec);
        // The fundamental stands out of its surroundings (so the phase measurement below
        // looks at the right component)...
        const double here = dbOf (toneAt (take, c.rate, c.pitch, 0.3, 1.0));
        EXPECT_GT (here, dbOf (toneAt (take, c.rate, c.pitch + 4.0, 0.3, 1.0)) + 20.0) << c.pitch;
        EXPECT_GT (here, dbOf (toneAt (take, c.rate, c.pitch - 4.0, 0.3, 1.0)) + 20.0) << c.pitch;
        // ...and sits on the requested pitch.
        EXPECT_NEAR (centsOff (take, c.rate, c.pitch), 0.0, 1.0) << c.pitch << " Hz at " << c.rate;
    }
}

// The loop gain is set so the fundamental loses 60 dB in the requested time.
TEST (Digen, FundamentalDecaysInItsDecayTime)
{
    for (double t60 : { 1.0, 4.0 })
        for (double f : { 98.0, 392.0 })
        {
            digen::Pluck p;
            p.frequency = f;
            p.decaySeconds = t60;
            const double rate = 48000.0;
            const auto x = playVoice (p, rate, 2.5);
            const double drop = dbOf (toneAt (x, rate, f, 1.5, 0.5)) - dbOf (toneAt (x, rate, f, 0.5, 0.5));
            EXPECT_NEAR (drop, -60.0 / t60, 0.05 * 60.0 / t60) << f << " Hz, T60 " << t60;
        }
}

// A pickup a quarter of the way along the string sits on a node of the 4th and 8th harmonics
// and hears none of them; a pick at a fifth excites no 5th harmonic.
TEST (Digen, PickAndPickupPositionsNotchTheirHarmonics)
{
    const double rate = 48000.0, f = 110.0;
    struct Case
    {
        double pick, pickup;
        int silent;
    };
    for (const Case c : { Case{ 0.13, 0.25, 4 }, Case{ 0.2, 0.07, 5 } })
    {
        digen::Pluck p;
        p.frequency = f;
        p.dispersion = 0.0; // harmonic partials, so they land exactly on the comb's notches
        p.pickPosition = c.pick;
        p.pickupPosition = c.pickup;
        const auto x = playVoice (p, rate, 1.5);
        auto harmonic = [&] (int k) { return dbOf (toneAt (x, rate, k * f, 0.2, 1.0)); };
        EXPECT_LT (harmonic (c.silent), harmonic (c.silent - 1) - 30.0) << "harmonic " << c.silent;
        EXPECT_LT (harmonic (c.silent), harmonic (c.silent + 1) - 30.0) << "harmonic " << c.silent;
        EXPECT_LT (harmonic (2 * c.silent), harmonic (2 * c.silent - 1) - 25.0)
            << "harmonic " << 2 * c.silent;
    }
}

TEST (Digen, PalmMutedNotesDieAwayFast)
{
    const double rate = 48000.0, seconds = 2.0;
    auto score = [] (bool muted)
    {
        digen::NoteEvent e;
        e.time = 0.05;
        e.release = 1.9;
        e.string = 0;
        e.frequency = 82.4069;
        e.muted = muted;
        return std::vector<digen::NoteEvent>{ e };
    };
    digen::GuitarSpec spec;
    spec.sampleRate = rate;
    spec.level = digen::Dynamic::f;
    const auto open = digen::playGuitar (score (false), seconds, spec);
    const auto muted = digen::playGuitar (score (true), seconds, spec);
    auto windowRms = [&] (const std::vector<float>& x, double start)
    {
        double sum = 0.0;
        const int first = static_cast<int> (start * rate), n = static_cast<int> (0.05 * rate);
        for (int i = first; i < first + n; ++i)
            sum += static_cast<double> (x[static_cast<size_t> (i)]) * x[static_cast<size_t> (i)];
        return 10.0 * std::log10 (sum / n);
    };
    // Half a second after the pick the open string has lost only a few dB, the muted one over 30.
    EXPECT_GT (windowRms (open, 0.6) - windowRms (open, 0.1), -12.0);
    EXPECT_LT (windowRms (muted, 0.6) - windowRms (muted, 0.1), -30.0);
}

TEST (Digen, TakesAreDeterministicFromTheirSeed)
{
    const auto spec = takeSpec (digen::TakeKind::mixed, digen::Dynamic::mf, 48000.0, 7, 6.0);
    const auto a = digen::renderTake (spec);
    EXPECT_EQ (a, digen::renderTake (spec));
    auto other = spec;
    other.seed = 8;
    EXPECT_NE (a, digen::renderTake (other));
}

// Harder playing is louder in every kind of take; ff peaks where a passive guitar DI does, and
// nothing comes near clipping.
TEST (Digen, LevelsFollowTheDynamicAndStayClearOfClipping)
{
    using digen::Dynamic;
    for (auto kind :
         { digen::TakeKind::notes, digen::TakeKind::chords, digen::TakeKind::mutes, digen::TakeKind::mixed })
    {
        double previousRms = -200.0;
        for (auto level : { Dynamic::pp, Dynamic::p, Dynamic::mp, Dynamic::mf, Dynamic::f, Dynamic::ff })
        {
            const auto take = digen::renderTake (takeSpec (kind, level, 48000.0, 11, 12.0));
            const double rms = digen::rmsDb (take);
            EXPECT_GT (rms, previousRms + 1.5) << digen::kindName (kind) << " " << digen::dynamicName (level);
            previousRms = rms;
            EXPECT_LT (digen::peakDb (take), -1.0)
                << digen::kindName (kind) << " " << digen::dynamicName (level);
            if (level == Dynamic::ff)
            {
                EXPECT_GT (digen::peakDb (take), -14.0) << digen::kindName (kind);
                EXPECT_LT (digen::peakDb (take), -3.0) << digen::kindName (kind);
            }
            if (level == Dynamic::pp)
            {
                EXPECT_GT (digen::peakDb (take), -40.0) << digen::kindName (kind);
            }
        }
    }
}

// The model is written in seconds and hertz, not samples: the same take at 44.1 and 96 kHz has
// the same length, level and tonal balance, and is finite throughout.
TEST (Digen, RateChangesNeitherLevelNorColour)
{
    auto centroid = [] (const std::vector<float>& x, double rate)
    {
        double weighted = 0.0, total = 0.0;
        for (double f = 100.0; f < 8000.0; f *= 1.1)
        {
            const double m = std::norm (toneAt (x, rate, f, 0.5, 5.0));
            weighted += f * m;
            total += m;
        }
        return weighted / total;
    };
    for (auto kind : { digen::TakeKind::chords, digen::TakeKind::notes })
    {
        const auto low = digen::renderTake (takeSpec (kind, digen::Dynamic::ff, 44100.0, 5, 6.0));
        const auto high = digen::renderTake (takeSpec (kind, digen::Dynamic::ff, 96000.0, 5, 6.0));
        ASSERT_EQ (low.size(), 6u * 44100u);
        ASSERT_EQ (high.size(), 6u * 96000u);
        for (const auto* take : { &low, &high })
            for (float s : *take)
                ASSERT_TRUE (std::isfinite (s));
        EXPECT_NEAR (digen::rmsDb (low), digen::rmsDb (high), 0.5);
        EXPECT_NEAR (centroid (low, 44100.0) / centroid (high, 96000.0), 1.0, 0.06);
    }
}

namespace
{
struct TempFolder
{
    juce::File dir = juce::File::createTempFile ("svdigen-test");
    TempFolder() { dir.createDirectory(); }
    ~TempFolder() { dir.deleteRecursively(); }
};

int runDigen (const juce::StringArray& args, juce::String& output)
{
    juce::StringArray command (juce::String (SV_BINARY_DIR) + "/tools/svdigen");
    command.addArray (args);
    juce::ChildProcess process;
    if (!process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return -1;
    output = process.readAllProcessOutput();
    process.waitForProcessToFinish (60000);
    return static_cast<int> (process.getExitCode());
}

std::vector<float> readMono (const juce::File& file, double& rate, int& bits)
{
    if (!file.existsAsFile()) // the reader must never be handed a null stream
        return {};
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (
        wav.createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr)
        return {};
    rate = reader->sampleRate;
    bits = static_cast<int> (reader->bitsPerSample);
    EXPECT_EQ (reader->numChannels, 1u);
    juce::AudioBuffer<float> buffer (1, static_cast<int> (reader->lengthInSamples));
    reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, false);
    return std::vector<float> (buffer.getReadPointer (0), buffer.getReadPointer (0) + buffer.getNumSamples());
}
} // namespace

// The command writes the take the library renders: exactly as float, to 24-bit resolution as PCM.
TEST (Digen, CommandWritesTheTakeAsWav)
{
    TempFolder temp;
    auto spec = takeSpec (digen::TakeKind::chords, digen::Dynamic::f, 44100.0, 42, 3.0);
    const auto expected = digen::renderTake (spec);

    for (const juce::String format : { "int24", "float" })
    {
        const auto file = temp.dir.getChildFile ("take-" + format + ".wav");
        juce::String printed;
        ASSERT_EQ (runDigen ({ "--kind", "chords", "--level", "f", "--seconds", "3", "--seed", "42", "--rate",
                               "44100", "--format", format, file.getFullPathName() },
                             printed),
                   0)
            << printed;
        EXPECT_TRUE (printed.startsWith ("wrote ")) << printed;
        double rate = 0.0;
        int bits = 0;
        const auto read = readMono (file, rate, bits);
        ASSERT_EQ (read.size(), expected.size());
        EXPECT_EQ (rate, 44100.0);
        EXPECT_EQ (bits, format == "float" ? 32 : 24);
        double worst = 0.0;
        for (size_t i = 0; i < read.size(); ++i)
            worst = std::max (worst, static_cast<double> (std::abs (read[i] - expected[i])));
        EXPECT_LE (worst, format == "float" ? 0.0 : 1.0 / 8388608.0) << format;
    }
}

TEST (Digen, CommandRefusesBadArgumentsWithOneClearLine)
{
    TempFolder temp;
    const auto out = temp.dir.getChildFile ("x.wav").getFullPathName();
    struct Case
    {
        juce::StringArray args;
        int code;
        const char* says;
    };
    const Case cases[] = {
        { { "--kind", "solo", out }, 2, "invalid value 'solo' for --kind" },
        { { "--level", "fff", out }, 2, "invalid value 'fff' for --level" },
        { { "--seconds", "-3", out }, 2, "invalid value '-3' for --seconds" },
        { { "--rate", "48k", out }, 2, "invalid value '48k' for --rate" },
        { { "--seed", "-1", out }, 2, "invalid value '-1' for --seed" },
        { { "--volume", "3", out }, 2, "unknown option --volume" },
        { { "--seconds" }, 2, "--seconds needs a value" },
        { { "--seconds", "1" }, 2, "give the output file" },
        { { "--seconds", "1", temp.dir.getChildFile ("missing/x.wav").getFullPathName() },
          1,
          "The output folder does not exist" },
    };
    for (const auto& c : cases)
    {
        juce::String printed;
        EXPECT_EQ (runDigen (c.args, printed), c.code) << c.args.joinIntoString (" ");
        EXPECT_TRUE (printed.contains (c.says)) << printed;
    }
    EXPECT_FALSE (juce::File (out).exists());
}

// Each kind of take plays what its name says: single-note lines one note at a time, chords as
// strums across several strings a few milliseconds apart, palm mutes muted on the low strings,
// and a mixed take some of each; every event lies within the take and the guitar's range.
TEST (Digen, PerformancesPlayWhatTheirKindSays)
{
    auto score = [] (digen::TakeKind kind)
    {
        digen::PerformanceSpec spec;
        spec.kind = kind;
        spec.seconds = 90.0;
        spec.seed = 21;
        return digen::perform (spec);
    };
    // Groups of onsets closer than 40 ms: the strums.
    auto strums = [] (const std::vector<digen::NoteEvent>& events)
    {
        std::vector<std::vector<digen::NoteEvent>> groups;
        for (const auto& e : events)
            if (!groups.empty() && e.time - groups.back().back().time < 0.04)
                groups.back().push_back (e);
            else
                groups.push_back ({ e });
        return groups;
    };

    for (auto kind :
         { digen::TakeKind::notes, digen::TakeKind::chords, digen::TakeKind::mutes, digen::TakeKind::mixed })
    {
        const auto events = score (kind);
        ASSERT_GT (events.size(), 40u) << digen::kindName (kind);
        int muted = 0;
        for (size_t i = 0; i < events.size(); ++i)
        {
            const auto& e = events[i];
            EXPECT_GE (e.time, 0.0);
            EXPECT_LT (e.time, 90.0);
            EXPECT_GT (e.release, e.time);
            EXPECT_GE (e.frequency, 82.0);
            EXPECT_LE (e.frequency, 1400.0);
            if (i > 0)
            {
                EXPECT_GE (e.time, events[i - 1].time);
            }
            muted += e.muted ? 1 : 0;
        }
        const auto groups = strums (events);
        size_t bigStrums = 0;
        for (const auto& g : groups)
            bigStrums += g.size() >= 3 ? 1 : 0;

        switch (kind)
        {
            case digen::TakeKind::notes:
                for (size_t i = 1; i < events.size(); ++i)
                    EXPECT_LE (events[i - 1].release, events[i].time + 0.02)
                        << "overlapping notes at " << events[i].time;
                EXPECT_EQ (muted, 0);
                break;
            case digen::TakeKind::chords:
                EXPECT_GT (bigStrums, groups.size() * 8 / 10);
                for (const auto& g : groups)
                    for (size_t i = 1; i < g.size(); ++i)
                    {
                        const double gap = g[i].time - g[i - 1].time;
                        EXPECT_GT (gap, 0.0005);
                        EXPECT_LT (gap, 0.03);
                        // Down low to high, up high to low.
                        EXPECT_EQ (g[i].string - g[i - 1].string, g[i].upstroke ? -1 : 1) << g[i].time;
                    }
                break;
            case digen::TakeKind::mutes:
                EXPECT_GT (muted, static_cast<int> (events.size()) * 7 / 10);
                for (const auto& e : events)
                    EXPECT_LE (e.string, 2);
                break;
            default: // mixed
                EXPECT_GT (muted, 10);
                EXPECT_LT (muted, static_cast<int> (events.size()) * 8 / 10);
                EXPECT_GT (bigStrums, 8u);
                break;
        }
    }
}
