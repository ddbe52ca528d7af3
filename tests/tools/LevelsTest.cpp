#include "engine/core/Engine.h"
#include "engine/input/OfflineRender.h"
#include "engine/neural/FactoryRigs.h"
#include "engine/pedals/PedalBoard.h"
#include "processor/Processor.h"
#include "processor/SettingsSnapshot.h"
#include "processor/ToneRecord.h"
#include "tools/digen/Take.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

namespace
{
constexpr double rate = 48000.0;
constexpr int block = 512;
constexpr float ceilingSample = 0.975f; // |sample| at or above this sits on the output's ±0.98 clip

// One rig to play: an amp choice at the parameters' defaults (amp mode), or a catalogue tone as a
// processor holds it after loading it (song mode, with its level trim).
struct Rig
{
    int tone = -1; // -1 for an amp choice
    int amp = 0;
    bool listed = true; // a tone the song browser offers (a hidden one plays without trims)
    fpAudio::Settings settings;
    fpAudio::SynthSettings voice;
    int transpose = 0;
    int rigTone = 0; // the tone index the captured rigs are chosen for
};

struct Reading
{
    double rmsDb = -200.0;
    double ceilingShare = 0.0; // fraction of samples at the ceiling
    bool finite = true;
};

Rig ampRig (int amp)
{
    auto values = fpAudio::defaultParameterValues();
    fpAudio::setParameterValue (values, "amp", (float) amp);
    fpAudio::SnapshotContext context;
    context.ampMode = true;
    Rig r;
    r.amp = amp;
    r.settings = fpAudio::makeSettings (values, context);
    r.voice = fpAudio::makeSynthSettings (values);
    return r;
}

Rig toneRig (int tone, const juce::File& favourites)
{
    FretprintProcessor processor (favourites);
    processor.loadTone (tone);
    Rig r;
    r.tone = tone;
    r.listed = FretprintProcessor::toneListed (tone);
    r.settings = processor.settings();
    r.amp = r.settings.amp;
    r.voice = processor.synthSettings();
    r.transpose = processor.effectiveTranspose();
    r.rigTone = processor.currentTone.load();
    return r;
}

// The take through the rig and the post-amplifier stage, as the program plays it, measured over
// the whole render (both channels).
Reading play (const Rig& rig, const std::vector<float>& take, fpAudio::FactoryRigs& rigs,
              fpAudio::PedalBoard& board)
{
    const int n = (int) take.size();
    juce::AudioBuffer<float> audio (2, n);
    for (int ch = 0; ch < 2; ++ch)
        audio.copyFrom (ch, 0, take.data(), n);
    rigs.prepare (rate, block, false);
    board.prepare (rate, block, false);
    fpAudio::renderRigOffline (audio, n, rig.settings, rig.voice, &rigs, &board, rig.rigTone, rig.transpose,
                               rate, block);

    auto engine = std::make_unique<fpAudio::Engine>();
    engine->prepare (rate, block);
    const fpAudio::CorrectionCurves none{};
    Reading reading;
    double energy = 0.0, atCeiling = 0.0;
    for (int offset = 0; offset < n; offset += block)
    {
        juce::AudioBuffer<float> part (audio.getArrayOfWritePointers(), 2, offset,
                                       std::min (block, n - offset));
        engine->beginRecordedDiTone (rig.settings);
        engine->afterMatch (part, rig.settings, none, false);
    }
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < n; ++i)
        {
            const float v = audio.getSample (ch, i);
            reading.finite = reading.finite && std::isfinite (v);
            energy += (double) v * v;
            atCeiling += std::abs (v) >= ceilingSample ? 1.0 : 0.0;
        }
    reading.rmsDb = energy > 0.0 ? 10.0 * std::log10 (energy / (2.0 * n)) : -200.0;
    reading.ceilingShare = atCeiling / (2.0 * n);
    return reading;
}

double median (std::vector<double> v)
{
    std::sort (v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 == 1 ? v[m] : 0.5 * (v[m - 1] + v[m]);
}
} // namespace

// A generated DI take at mf and at ff through every amp choice at its defaults and through every
// catalogue tone as loading it sets the rig: every render is finite and audible, keeps off the
// output ceiling (at most 0.1 % of samples at mf, 1 % at ff), every listed tone plays within 9 dB
// of the catalogue's median loudness and every amp choice within 6 dB of the amp choices' median.
// The hidden grouped sections (listing codes 1, 2 and 4), which the trim rules leave untrimmed
// and no browser offers, are held to the first three checks and shown in the table.
TEST (Levels, EveryAmpAndToneKeepsOffTheCeilingNearTheOthers)
{
    struct Take
    {
        const char* name;
        digen::Dynamic level;
        double ceilingShare;
    };
    const Take takes[] = { { "mf", digen::Dynamic::mf, 0.001 }, { "ff", digen::Dynamic::ff, 0.01 } };
    std::vector<std::vector<float>> audio;
    for (const auto& t : takes)
    {
        digen::TakeSpec spec;
        spec.kind = digen::TakeKind::mixed;
        spec.level = t.level;
        spec.seconds = 2.5;
        spec.sampleRate = rate;
        spec.seed = 4;
        audio.push_back (digen::renderTake (spec));
    }

    // The rigs: processors one after another on this thread, then the renders in parallel.
    const auto favourites = juce::File::createTempFile ("levels-favourites.json");
    std::vector<Rig> rigs;
    for (int amp = 0; amp <= 8; ++amp)
        rigs.push_back (ampRig (amp));
    for (int tone = 0; tone < toneLibrary::catalogueSize; ++tone)
        rigs.push_back (toneRig (tone, favourites));
    favourites.deleteFile();

    const size_t takeCount = std::size (takes);
    std::vector<Reading> readings (rigs.size() * takeCount);
    std::atomic<size_t> next{ 0 };
    std::vector<std::thread> workers;
    const unsigned threads = std::clamp (std::thread::hardware_concurrency(), 1u, 6u);
    for (unsigned w = 0; w < threads; ++w)
        workers.emplace_back (
            [&]
            {
                auto bank = std::make_unique<fpAudio::FactoryRigs> (false);
                auto board = std::make_unique<fpAudio::PedalBoard>();
                for (size_t job = next++; job < readings.size(); job = next++)
                    readings[job] = play (rigs[job / takeCount], audio[job % takeCount], *bank, *board);
            });
    for (auto& w : workers)
        w.join();

    for (size_t k = 0; k < takeCount; ++k)
    {
        SCOPED_TRACE (takes[k].name);
        std::vector<double> amps, tones;
        for (size_t r = 0; r < rigs.size(); ++r)
            (rigs[r].tone < 0 ? amps : tones).push_back (readings[r * takeCount + k].rmsDb);
        const double ampMedian = median (amps), toneMedian = median (tones);

        std::ostringstream table;
        table << "take " << takes[k].name << ": amp median " << ampMedian << " dBFS, tone median "
              << toneMedian << " dBFS\n  tone  amp   RMS dBFS  from median  ceiling %\n";
        bool failed = false;
        for (size_t r = 0; r < rigs.size(); ++r)
        {
            const auto& rig = rigs[r];
            const auto& m = readings[r * takeCount + k];
            const double fromMedian = m.rmsDb - (rig.tone < 0 ? ampMedian : toneMedian);
            const bool bad = !m.finite || m.rmsDb < -80.0 || m.ceilingShare > takes[k].ceilingShare
                             || (rig.listed && std::abs (fromMedian) > (rig.tone < 0 ? 6.0 : 9.0));
            failed = failed || bad;
            char line[128];
            std::snprintf (line, sizeof line, "  %4s  %3d  %8.1f  %+10.1f  %9.3f%s%s\n",
                           rig.tone < 0 ? "-" : std::to_string (rig.tone).c_str(), rig.amp, m.rmsDb,
                           fromMedian, 100.0 * m.ceilingShare, rig.listed ? "" : "  hidden",
                           bad ? "  <--" : "");
            table << line;
        }
        EXPECT_FALSE (failed) << table.str();
    }
}
