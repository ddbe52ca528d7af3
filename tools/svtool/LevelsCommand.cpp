#include "engine/analysis/Analysis.h"
#include "engine/analysis/CorrectionFit.h"
#include "processor/LevelMeasure.h"
#include "processor/ParameterLayout.h"
#include "processor/SettingsSnapshot.h"
#include "processor/ToneRecord.h"
#include "tools/digen/ToneTake.h"
#include "tools/svtool/AudioFiles.h"
#include "tools/svtool/Commands.h"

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
constexpr int levelThreads = 4;

struct ToneTrims
{
    juce::String reference;
    float raw = NAN, matched = NAN, rawHeadroom = NAN, matchedHeadroom = NAN;
};

// Renders the tone's reference take through its rig and measures its trim without and with the
// correction fitted to the tone's reference profile, as a learn of that take would.
ToneTrims measureTone (int index)
{
    const auto& record = toneLibrary::toneRecord (index);
    ToneTrims t;
    t.reference = toneLibrary::referenceIdOf (record.profile, record.profileSize);
    const auto settings = digen::toneRigSettings (index);
    const auto render = digen::renderToneRig (index, digen::renderTake (digen::toneTakeSpec (index)),
                                              settings, levelRate, levelBlock);

    fpAudio::LevelMeasureSetup setup;
    setup.sampleRate = levelRate;
    setup.blockSize = levelBlock;
    setup.referenceId = t.reference;
    t.raw = fpAudio::measureToneLevelTrim (render, settings, fpAudio::CorrectionCurves{}, false, setup,
                                           &t.rawHeadroom);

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
    t.matched = fpAudio::measureToneLevelTrim (render, settings, curves, true, setup, &t.matchedHeadroom);
    return t;
}

bool writeJson (const juce::File& file, const juce::var& document, juce::String& error)
{
    const auto text = juce::JSON::toString (document) + "\n";
    return writeOutputFile (
        file.getFullPathName(),
        [&] (const juce::File& temporary, juce::String& why)
        {
            if (temporary.replaceWithText (text, false, false, "\n")
                && temporary.getSize() == static_cast<juce::int64> (text.getNumBytesAsUTF8()))
                return true;
            why = "Cannot write " + file.getFullPathName() + ".";
            return false;
        },
        error);
}

juce::var object (std::initializer_list<std::pair<const char*, juce::var>> fields)
{
    auto* o = new juce::DynamicObject();
    for (const auto& [key, value] : fields)
        o->setProperty (key, value);
    return juce::var (o);
}

double rounded (float v)
{
    return std::round ((double) v * 100.0) / 100.0;
}
} // namespace

// svtool levels OUT_DIR: measures every catalogue tone's output level trims from its reference
// take and writes ToneLevelTrims.json, DIListeningLevels.json and ReverbCompanions.json into
// OUT_DIR. Tones whose trims cannot be measured get no row (their trims stay 0).
int levelsCommand (const juce::StringArray& args)
{
    if (args.size() != 1)
        return fail ("usage: svtool levels OUT_DIR");
    const auto dir = juce::File::getCurrentWorkingDirectory().getChildFile (args[0]);
    if (!dir.isDirectory())
        return fail ("Cannot write the level files: " + args[0] + " is not a directory.");

    std::vector<ToneTrims> trims ((size_t) toneLibrary::catalogueSize);
    std::atomic<int> next{ 0 };
    std::vector<std::thread> workers;
    for (int w = 0; w < levelThreads; ++w)
        workers.emplace_back (
            [&]
            {
                for (int i = next++; i < toneLibrary::catalogueSize; i = next++)
                    trims[(size_t) i] = measureTone (i);
            });
    for (auto& w : workers)
        w.join();

    juce::Array<juce::var> rows;
    int skipped = 0;
    for (int i = 0; i < toneLibrary::catalogueSize; ++i)
    {
        const auto& t = trims[(size_t) i];
        if (!std::isfinite (t.raw) || !std::isfinite (t.matched))
        {
            ++skipped;
            std::cerr << "tone " << i << " (" << t.reference << "): not measurable, no row" << std::endl;
            continue;
        }
        const auto& r = toneLibrary::toneRecord (i);
        rows.add (object ({ { "index", i },
                            { "song", juce::String::fromUTF8 (r.song) },
                            { "name", juce::String::fromUTF8 (r.name) },
                            { "reference", t.reference },
                            { "rawTrimDb", rounded (t.raw) },
                            { "matchedTrimDb", rounded (t.matched) },
                            { "rawHeadroomDb", rounded (t.rawHeadroom) },
                            { "matchedHeadroomDb", rounded (t.matchedHeadroom) } }));
    }

    const auto trimsDoc = object ({ { "version", 1 },
                                    { "targetDb", (double) fpAudio::defaultLevelTargetDb },
                                    { "referenceOutputDb", -24 },
                                    { "headroomMarginDb", 3 },
                                    { "statistics", object ({ { "tones", toneLibrary::catalogueSize },
                                                              { "rows", rows.size() },
                                                              { "unmeasurable", skipped } }) },
                                    { "tones", rows } });
    const auto listeningDoc = object ({ { "schema", "strumvale-di-listening-levels-v1" },
                                        { "date", juce::Time::getCurrentTime().formatted ("%Y-%m-%d") },
                                        { "outputLiftDb", 0 },
                                        { "policy", "no listening lifts measured yet" },
                                        { "tones", juce::Array<juce::var>() } });
    const auto companionsDoc = object ({ { "schema", "strumvale-reference-doubles-v1" },
                                         { "rows", juce::Array<juce::var>() },
                                         { "skipped", juce::Array<juce::var>() },
                                         { "policy", "no companion doubles measured yet" } });

    juce::String error;
    if (!writeJson (dir.getChildFile ("ToneLevelTrims.json"), trimsDoc, error)
        || !writeJson (dir.getChildFile ("DIListeningLevels.json"), listeningDoc, error)
        || !writeJson (dir.getChildFile ("ReverbCompanions.json"), companionsDoc, error))
        return fail (error);
    std::cout << "wrote " << rows.size() << " tone trims (" << skipped << " tones not measurable)"
              << std::endl;
    return 0;
}
} // namespace svtool
