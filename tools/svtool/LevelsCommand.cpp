#include "engine/analysis/Analysis.h"
#include "engine/analysis/CorrectionFit.h"
#include "processor/LevelMeasure.h"
#include "processor/ParameterLayout.h"
#include "processor/SettingsSnapshot.h"
#include "processor/ToneRecord.h"
#include "tools/digen/LoadedTone.h"
#include "tools/digen/ToneTake.h"
#include "tools/svtool/AudioFiles.h"
#include "tools/svtool/Commands.h"
#include "tools/svtool/OutputProbe.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <iostream>
#include <thread>
#include <vector>

namespace svtool
{
namespace
{
constexpr double levelRate = 48000.0;
constexpr int levelBlock = 512;
constexpr int levelThreads = 6;
// The reference output level of the trims: a trimmed tone sits at the target at this output.
constexpr double referenceOutputDb = -24.0;
// A tone has a double-tracked companion when its reference was recorded with a doubled part: a
// listed reference measurement whose rig carries at least this much doubler.
constexpr float companionDoublerFloor = 0.4f;
// A companion mix is kept when its render's width is within this many dB of the reference's.
constexpr double companionWidthToleranceDb = 1.0;
constexpr double maxListeningLiftDb = 6.0;

struct ToneLevels
{
    juce::String reference;
    float raw = NAN, matched = NAN, rawHeadroom = NAN, matchedHeadroom = NAN;
    double songPeakDb = NAN, listeningLiftDb = NAN;         // "DIFit_" tones
    double playbackBoostDb = NAN, unlearnedCeilingDb = NAN; // "LibraryV2_" tones
    bool companion = false;                                 // a companion candidate
    double sourceWidthDb = NAN, mix = NAN, measuredWidthDb = NAN, outputSafetyDb = NAN;
};

double rounded (double v)
{
    return std::round (v * 100.0) / 100.0;
}

bool companionCandidate (int index, const juce::String& reference)
{
    const auto& r = toneLibrary::toneRecord (index);
    const bool ownRig = reference.startsWith ("ArcV2_") || reference.startsWith ("YouthfireV2_")
                        || reference.startsWith ("LibraryV2_") || reference.startsWith ("DIFit_")
                        || reference.startsWith ("Marlowe_") || reference == "Tarn_96_MainRiff";
    return r.listing == 0 && r.amp != 8 && !ownRig && r.doubler >= companionDoublerFloor;
}

// The reverb companion of a doubled tone: the additive doubler mix (0.01 steps) whose render is as
// wide (side against mid) as the reference rendering with the tone's own doubler, and the trim
// that keeps the added double from raising the loudness.
void measureCompanion (int index, const juce::AudioBuffer<float>& render, fpAudio::ParameterValues values,
                       ToneLevels& t)
{
    const auto reading = [&] (const fpAudio::ParameterValues& v)
    { return readOutput (render, digen::loadedToneSettings (index, v, 0.0f), levelRate, levelBlock); };
    fpAudio::setParameterValue (values, "output", (float) referenceOutputDb);
    const auto source = reading (values);
    t.sourceWidthDb = source.sideToMidDb;

    auto additive = values;
    fpAudio::setParameterValue (additive, "doublerAdditive", 1.0f);
    auto widthAt = [&] (int hundredths)
    {
        fpAudio::setParameterValue (additive, "doubler", (float) hundredths / 100.0f);
        return reading (additive);
    };
    // The width grows with the mix: bisect on hundredths for the first mix at least as wide.
    int lo = 0, hi = 100;
    while (hi - lo > 1)
    {
        const int m = (lo + hi) / 2;
        (widthAt (m).sideToMidDb < t.sourceWidthDb ? lo : hi) = m;
    }
    const auto atLo = widthAt (lo), atHi = widthAt (hi);
    const bool takeHi =
        std::abs (atHi.sideToMidDb - t.sourceWidthDb) <= std::abs (atLo.sideToMidDb - t.sourceWidthDb);
    const auto& best = takeHi ? atHi : atLo;
    t.mix = (takeHi ? hi : lo) / 100.0;
    t.measuredWidthDb = best.sideToMidDb;
    t.outputSafetyDb = std::clamp (source.loudnessDb - best.loudnessDb, -12.0, 0.0);
}

// Each part's own reference take plays single notes at f, strummed chords or palm mutes, whose
// levels differ by 10 dB and more: trimmed on those, a clean tone measured on loud notes or a
// driven one on quiet mutes lands far from the song's other parts. The trims are measured on the
// level take instead, one performance for every tone.
const std::vector<float>& levelTake()
{
    static const auto take = digen::renderTake (digen::levelTakeSpec());
    return take;
}

struct Trims
{
    float raw = NAN, matched = NAN, rawHeadroom = NAN, matchedHeadroom = NAN;
};

Trims measureTrims (const juce::AudioBuffer<float>& render, const fpAudio::Settings& settings,
                    const fpAudio::CorrectionCurves& curves, const fpAudio::LevelMeasureSetup& setup)
{
    Trims t;
    t.raw = fpAudio::measureToneLevelTrim (render, settings, fpAudio::CorrectionCurves{}, false, setup,
                                           &t.rawHeadroom);
    t.matched = fpAudio::measureToneLevelTrim (render, settings, curves, true, setup, &t.matchedHeadroom);
    return t;
}

// The trim of the level take, held down by the headroom of the part's own take too, so that the
// part as its reference plays it stays under the ceiling; kept within the rows' accepted range.
void combineTrim (float level, float levelHeadroom, float ownHeadroom, const juce::String& referenceId,
                  float& trim, float& headroom)
{
    headroom = std::isfinite (ownHeadroom) ? std::min (levelHeadroom, ownHeadroom) : levelHeadroom;
    trim =
        std::isfinite (level) ? fpAudio::clampToneLevelTrim (referenceId, std::min (level, headroom)) : NAN;
}

// Renders the tone's reference take and the level take through its loaded rig. The reference take
// fits the correction to the tone's reference profile, as a learn of that take would; the level
// take, played through the rig without and with that correction, gives the trims; then the family
// rows that build on them.
ToneLevels measureTone (int index, const fpAudio::ParameterValues& values)
{
    const auto& record = toneLibrary::toneRecord (index);
    ToneLevels t;
    t.reference = toneLibrary::referenceIdOf (record.profile, record.profileSize);
    const bool diFit = t.reference.startsWith ("DIFit_");
    const auto settings = digen::loadedToneSettings (index, values, 0.0f);
    const auto render = digen::renderLoadedTone (index, digen::renderTake (digen::toneTakeSpec (index)),
                                                 values, levelRate, levelBlock);
    const auto levelRender = digen::renderLoadedTone (index, levelTake(), values, levelRate, levelBlock);

    fpAudio::LevelMeasureSetup setup;
    setup.sampleRate = levelRate;
    setup.blockSize = levelBlock;
    setup.referenceId = t.reference;

    const auto target = toneLibrary::profileForTone (index);
    const auto current = fpAudio::analyse (render, levelRate, render.getNumSamples(), "Reference take");
    if (!target.valid || !current.valid)
        return t;
    const auto style = fpAudio::matchStyleFromChoice (
        fpAudio::defaultParameterValues()[(size_t) fpAudio::parameterIndex ("matchStyle")]);
    const fpAudio::CorrectionCurves curves{
        fpAudio::fitCorrection (target.linked, current.linked, levelRate, style),
        fpAudio::fitCorrection (target.left, current.left, levelRate, style),
        fpAudio::fitCorrection (target.right, current.right, levelRate, style)
    };
    const auto own = measureTrims (render, settings, curves, setup);
    const auto level = measureTrims (levelRender, settings, curves, setup);
    combineTrim (level.raw, level.rawHeadroom, own.rawHeadroom, t.reference, t.raw, t.rawHeadroom);
    combineTrim (level.matched, level.matchedHeadroom, own.matchedHeadroom, t.reference, t.matched,
                 t.matchedHeadroom);
    if (!std::isfinite (t.raw) || !std::isfinite (t.matched))
        return t;

    // The tone as it plays before a learn: its raw trim from the table.
    const float trim = (float) rounded (t.raw);
    if (diFit)
    {
        // At output 0 dB (input 0 dB) with the raw trim: the peak, and the lift that would bring
        // the loudness to the target (which the trim reaches at the reference output) when the
        // headroom held the trim back; the program lifts only as far as the peak allows.
        auto v = values;
        fpAudio::setParameterValue (v, "output", 0.0f);
        fpAudio::setParameterValue (v, "input", 0.0f);
        const auto trimmedSettings = digen::loadedToneSettings (index, v, trim);
        const auto atZero = readOutput (levelRender, trimmedSettings, levelRate, levelBlock);
        t.songPeakDb =
            std::max (atZero.peakDb, readOutput (render, trimmedSettings, levelRate, levelBlock).peakDb);
        const double shortfall = (setup.targetDb - referenceOutputDb) - atZero.loudnessDb;
        t.listeningLiftDb = std::clamp (shortfall, 0.0, maxListeningLiftDb);
    }
    if (t.reference.startsWith ("LibraryV2_"))
    {
        // The boost is what the raw trim leaves short of the target at the reference output; the
        // ceiling before a learn is the headroom the raw render leaves to the family's ceiling.
        auto v = values;
        fpAudio::setParameterValue (v, "output", (float) referenceOutputDb);
        const auto trimmed =
            readOutput (levelRender, digen::loadedToneSettings (index, v, trim), levelRate, levelBlock);
        t.playbackBoostDb = std::clamp ((double) setup.targetDb - trimmed.loudnessDb, 0.0, 10.0);
        t.unlearnedCeilingDb = std::clamp ((double) t.rawHeadroom, -30.0, 18.0);
    }
    if (companionCandidate (index, t.reference))
    {
        t.companion = true;
        measureCompanion (index, render, values, t);
    }
    return t;
}

// The files levels writes, in the order they are written.
const char* const levelFileNames[] = { "ToneLevelTrims.json", "DIListeningLevels.json",
                                       "ReverbCompanions.json" };

juce::MemoryBlock jsonBytes (const juce::var& document)
{
    // LF line ends, as the committed calibration files have them.
    const auto text = juce::JSON::toString (document).replace ("\r\n", "\n") + "\n";
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

juce::var object (std::initializer_list<std::pair<const char*, juce::var>> fields)
{
    auto* o = new juce::DynamicObject();
    for (const auto& [key, value] : fields)
        o->setProperty (key, value);
    return juce::var (o);
}
} // namespace

// svtool levels OUT_DIR: renders every catalogue tone's reference take through the rig loading
// the tone sets and writes the level calibration into OUT_DIR: ToneLevelTrims.json (the trims,
// with the "LibraryV2_" tones' playback boost and unlearned ceiling), DIListeningLevels.json (the
// "DIFit_" tones' peak and listening lift) and ReverbCompanions.json (the doubled tones' companion
// mix and output safety). Tones whose trims cannot be measured get no row (their trims stay 0).
// A folder that does not take new files, or a level file's name taken by a folder or anything
// else that is not a file, is refused before anything is measured. The three files are replaced
// together: all are written out first, and a failure then replaces none of them.
int levelsCommand (const juce::StringArray& args)
{
    if (args.size() != 1)
        return fail ("usage: svtool levels OUT_DIR");
    const auto dir = juce::File::getCurrentWorkingDirectory().getChildFile (args[0]);
    if (!dir.isDirectory())
        return fail ("Cannot write the level files: " + args[0] + " is not a directory.");
    juce::StringArray paths;
    for (const auto* name : levelFileNames)
        paths.add (dir.getChildFile (name).getFullPathName());
    // Measuring takes about a minute: a folder or a name that will not take the files fails before it.
    juce::String error;
    if (!checkFolderWritable (args[0], error) || !checkOutputFiles (paths, error))
        return fail (error);

    // The loaded rigs first, one processor after another; then the renders in parallel.
    std::vector<fpAudio::ParameterValues> loaded;
    for (int i = 0; i < toneLibrary::catalogueSize; ++i)
        loaded.push_back (digen::loadedToneValues (i));
    std::vector<ToneLevels> levels ((size_t) toneLibrary::catalogueSize);
    std::atomic<int> next{ 0 };
    std::vector<std::thread> workers;
    for (int w = 0; w < levelThreads; ++w)
        workers.emplace_back (
            [&]
            {
                for (int i = next++; i < toneLibrary::catalogueSize; i = next++)
                    levels[(size_t) i] = measureTone (i, loaded[(size_t) i]);
            });
    for (auto& w : workers)
        w.join();

    juce::Array<juce::var> rows, listening, companions, skippedCompanions;
    int skipped = 0;
    for (int i = 0; i < toneLibrary::catalogueSize; ++i)
    {
        const auto& t = levels[(size_t) i];
        if (!std::isfinite (t.raw) || !std::isfinite (t.matched))
        {
            ++skipped;
            std::cerr << "tone " << i << " (" << t.reference << "): not measurable, no row" << std::endl;
            continue;
        }
        const auto& r = toneLibrary::toneRecord (i);
        auto row = object ({ { "index", i },
                             { "song", juce::String::fromUTF8 (r.song) },
                             { "name", juce::String::fromUTF8 (r.name) },
                             { "reference", t.reference },
                             { "rawTrimDb", rounded (t.raw) },
                             { "matchedTrimDb", rounded (t.matched) },
                             { "rawHeadroomDb", rounded (t.rawHeadroom) },
                             { "matchedHeadroomDb", rounded (t.matchedHeadroom) } });
        if (std::isfinite (t.playbackBoostDb))
        {
            row.getDynamicObject()->setProperty ("playbackBoostDb", rounded (t.playbackBoostDb));
            row.getDynamicObject()->setProperty ("unlearnedCeilingTrimDb", rounded (t.unlearnedCeilingDb));
        }
        rows.add (row);
        if (std::isfinite (t.songPeakDb))
            listening.add (object ({ { "index", i },
                                     { "reference", t.reference },
                                     { "song", juce::String::fromUTF8 (r.song) },
                                     { "outputLiftDb", rounded (t.listeningLiftDb) },
                                     { "songPeakAtOutputZeroDb", rounded (t.songPeakDb) } }));
        if (!t.companion)
            continue;
        const double difference = t.measuredWidthDb - t.sourceWidthDb;
        if (std::abs (difference) <= companionWidthToleranceDb)
            companions.add (object ({ { "reference", t.reference },
                                      { "mix", t.mix },
                                      { "sourceDifferenceDb", rounded (t.sourceWidthDb) },
                                      { "measuredDifferenceDb", rounded (t.measuredWidthDb) },
                                      { "directChannel", "mid" },
                                      { "wetChannel", "side" },
                                      { "outputSafetyDb", rounded (t.outputSafetyDb) } }));
        else
            skippedCompanions.add (object ({ { "reference", t.reference },
                                             { "reason", "no additive doubler mix comes within 1 dB of the "
                                                         "reference's width" },
                                             { "differenceDb", rounded (difference) } }));
    }

    const auto trimsDoc = object ({ { "version", 1 },
                                    { "targetDb", (double) fpAudio::defaultLevelTargetDb },
                                    { "referenceOutputDb", referenceOutputDb },
                                    { "headroomMarginDb", 3 },
                                    { "statistics", object ({ { "tones", toneLibrary::catalogueSize },
                                                              { "rows", rows.size() },
                                                              { "unmeasurable", skipped } }) },
                                    { "tones", rows } });
    const auto listeningDoc = object (
        { { "schema", "strumvale-di-listening-levels-v1" },
          { "date", juce::Time::getCurrentTime().formatted ("%Y-%m-%d") },
          { "outputLiftDb", maxListeningLiftDb },
          { "policy",
            "songPeakAtOutputZeroDb: peak (dBFS) of the reference take and the level take through the "
            "tone's loaded rig at "
            "output 0 dB and input 0 dB with its raw trim; outputLiftDb: the loudness the raw trim "
            "leaves short of the target (at the reference output -24 dB), at most 6 dB; the program "
            "lifts only while the peak stays at or below -1 dBFS" },
          { "tones", listening } });
    const auto companionsDoc = object (
        { { "schema", "strumvale-reference-doubles-v1" },
          { "rows", companions },
          { "skipped", skippedCompanions },
          { "policy",
            "Tones whose reference carries a doubled part (listed reference measurements with a doubler "
            "of 0.4 or more): mix is the additive doubler mix whose render is as wide (side against "
            "mid, dB) as the reference rendering; outputSafetyDb is the loudness change that mix causes, "
            "negated, within -12..0 dB" } });

    if (!writeOutputFiles ({ { paths[0], jsonBytes (trimsDoc) },
                             { paths[1], jsonBytes (listeningDoc) },
                             { paths[2], jsonBytes (companionsDoc) } },
                           error))
        return fail (error);
    std::cout << "wrote " << rows.size() << " tone trims (" << skipped << " tones not measurable), "
              << listening.size() << " listening rows, " << companions.size() << " companion rows ("
              << skippedCompanions.size() << " skipped)" << std::endl;
    return 0;
}
} // namespace svtool
