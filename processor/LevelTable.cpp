/*
 * Turns three JSON texts into one table of per-tone levels indexed by catalogue position. The
 * trims text is read first and replaces whole entries; the companion and listening texts then fill
 * in further fields of those entries, so the order in buildLevelTable matters. Each row is checked
 * against the catalogue's own record before it is stored, and a tone without an accepted row keeps
 * its zero defaults. levelTable builds the table once from the embedded resources, and
 * baseToneLevelTrimDb reads from that shared copy.
 */
#include "processor/LevelTable.h"

#include "BinaryData.h"
#include "engine/core/JsonText.h"

#include <algorithm>
#include <cmath>

namespace toneLibrary
{
namespace
{
// The document's top-level object, or a void var.
juce::var parseDocument (const juce::String& text)
{
    juce::String error;
    auto document = fpAudio::parseBoundedJson (text, error);
    // A void var has no properties, so the readers find no rows in it and leave the table as it
    // was.
    return document.isObject() ? document : juce::var();
}

// The rows of `key` that are objects.
juce::Array<juce::var> objectRows (const juce::var& document, const char* key)
{
    juce::Array<juce::var> rows;
    if (const auto* list = document.getProperty (key, {}).getArray())
        for (const auto& row : *list)
            if (row.isObject())
                rows.add (row);
    return rows;
}

bool isNumber (const juce::var& v)
{
    // Booleans and numeric text are refused here, although a var would convert them to a double.
    return v.isInt() || v.isInt64() || v.isDouble();
}

// A finite number held under `key`; false when absent, not a number or not finite.
bool finite (const juce::var& row, const char* key, double& out)
{
    const auto v = row.getProperty (key, {});
    if (!isNumber (v))
        return false;
    // out is written before the finiteness test, so it can hold an infinity when the result is
    // false. It keeps its old value when the key is absent or not a number.
    out = (double) v;
    return std::isfinite (out);
}

bool within (double v, double lo, double hi)
{
    return v >= lo && v <= hi;
}

// A whole-number index held under `key`, or -1.
int indexOf (const juce::var& row, const char* key)
{
    double v = 0.0;
    // The range is tested on the double, so a huge value never reaches the cast to int. 12.0 gives
    // 12, while 12.5 and -1 give -1.
    if (!finite (row, key, v) || v != std::floor (v) || v < 0.0 || v >= catalogueSize)
        return -1;
    return (int) v;
}

bool listed (const ToneRecord& r)
{
    // LevelTrimRules.cpp applies the same test; the two have to agree, or calibrated tones would
    // get a trim of 0 there.
    return r.listing == 0 || r.listing == 3;
}

juce::String referenceOf (int tone)
{
    const auto& r = toneRecord (tone);
    return referenceIdOf (r.profile, r.profileSize);
}

void readTrims (const juce::var& document, LevelTable& table)
{
    double target = 0.0;
    if (finite (document, "targetDb", target) && within (target, -70.0, -30.0))
        table.targetDb = (float) target;

    for (const auto& row : objectRows (document, "tones"))
    {
        const int tone = indexOf (row, "index");
        if (tone < 0)
            continue;
        const auto& record = toneRecord (tone);
        // Song and name must both match the record, so a row whose index points at a different
        // tone is dropped instead of calibrating the wrong one. The isString tests matter because
        // toString turns the number 1999 into the text "1999" and a missing value into empty text.
        if (!listed (record)
            || row.getProperty ("song", {}).toString() != juce::String::fromUTF8 (record.song)
            || row.getProperty ("name", {}).toString() != juce::String::fromUTF8 (record.name)
            || !row.getProperty ("song", {}).isString() || !row.getProperty ("name", {}).isString())
            continue;

        const auto reference = referenceOf (tone);
        const bool diFit = reference.startsWith ("DIFit_");
        const double lo = diFit ? -60.0 : -30.0, hi = diFit ? 72.0 : 18.0;
        double raw = 0.0, matched = 0.0, always = 0.0;
        if (!finite (row, "rawTrimDb", raw) || !finite (row, "matchedTrimDb", matched)
            || !within (raw, lo, hi) || !within (matched, lo, hi))
            continue;
        // An absent safety trim counts as 0, but one that is present and invalid rejects the whole
        // row.
        if (row.hasProperty ("alwaysTrimDb")
            && !(finite (row, "alwaysTrimDb", always) && within (always, -30.0, 0.0)))
            continue;

        ToneLevel level;
        level.rawTrimDb = (float) raw;
        level.matchedTrimDb = (float) matched;
        double eq = 0.0;
        level.hasReferenceEqGain = finite (row, "referenceEqGainDb", eq);
        level.referenceEqGainDb = level.hasReferenceEqGain ? (float) eq : 0.0f;
        level.alwaysTrimDb = (float) always;
        level.diFit = diFit;

        if (reference.startsWith ("LibraryV2_"))
        {
            // The ceiling starts as the safety trim and keeps that value when the row gives none.
            // A bad boost or ceiling leaves both fields at 0, yet the rest of the row is still
            // stored.
            double boost = 0.0, ceiling = always;
            const bool boostOk = !row.hasProperty ("playbackBoostDb")
                                 || (finite (row, "playbackBoostDb", boost) && within (boost, 0.0, 10.0));
            const bool ceilingOk =
                !row.hasProperty ("unlearnedCeilingTrimDb")
                || (finite (row, "unlearnedCeilingTrimDb", ceiling) && within (ceiling, -30.0, 18.0));
            if (boostOk && ceilingOk && within (ceiling, -30.0, 18.0))
            {
                level.playbackBoostDb = (float) boost;
                level.unlearnedCeilingTrimDb = (float) ceiling;
            }
        }
        // Assigns the whole entry, so the last accepted row for an index wins and anything set
        // earlier by another reader would be lost.
        table.tones[(size_t) tone] = level;
    }
}

void readCompanions (const juce::var& document, LevelTable& table)
{
    const auto rows = objectRows (document, "rows");
    if (rows.isEmpty())
        return;
    // Matching goes by reference id, so one row can serve several tones that share an id. If
    // several rows match a tone, the last usable one wins.
    for (int tone = 0; tone < catalogueSize; ++tone)
    {
        const auto reference = referenceOf (tone);
        for (const auto& row : rows)
        {
            double mix = 0.0, safety = 0.0;
            if (row.getProperty ("reference", {}).toString() != reference || reference.isEmpty()
                || !finite (row, "mix", mix))
                continue;
            // The reset is needed because finite may already have written a non-finite value to
            // safety.
            if (!finite (row, "outputSafetyDb", safety))
                safety = 0.0;
            auto& level = table.tones[(size_t) tone];
            // Out-of-range values are clamped here, not rejected as in the trims: a mix of 1.4 is
            // stored as 1.
            level.companionMix = (float) std::clamp (mix, 0.0, 1.0);
            level.outputSafetyDb = (float) std::clamp (safety, -12.0, 0.0);
        }
    }
}

void readListening (const juce::var& document, LevelTable& table)
{
    for (const auto& row : objectRows (document, "tones"))
    {
        const int tone = indexOf (row, "index");
        // diFit is set only by an accepted trims row, so readTrims must have run before this.
        if (tone < 0 || !table.tones[(size_t) tone].diFit
            || row.getProperty ("reference", {}).toString() != referenceOf (tone))
            continue;
        double lift = 0.0, peak = 0.0;
        // Lift and peak are stored together or not at all, since the lift is later limited by that
        // peak.
        if (finite (row, "outputLiftDb", lift) && within (lift, 0.0, 6.0)
            && finite (row, "songPeakAtOutputZeroDb", peak) && within (peak, -60.0, 0.0))
        {
            table.tones[(size_t) tone].outputLiftDb = (float) lift;
            table.tones[(size_t) tone].songPeakAtOutputZeroDb = (float) peak;
        }
    }
}

juce::String embedded (const char* resourceName)
{
    int size = 0;
    const char* data = BinaryData::getNamedResource (resourceName, size);
    return data != nullptr && size > 0 ? juce::String::fromUTF8 (data, size) : juce::String();
}
} // namespace

LevelTable buildLevelTable (const juce::String& trims, const juce::String& companions,
                            const juce::String& listening)
{
    LevelTable table;
    readTrims (parseDocument (trims), table);
    readCompanions (parseDocument (companions), table);
    readListening (parseDocument (listening), table);
    return table;
}

const LevelTable& levelTable()
{
    // A function-local static is initialised once even when several threads make the first call
    // together.
    static const LevelTable table =
        buildLevelTable (embedded ("ToneLevelTrims_json"), embedded ("ReverbCompanions_json"),
                         embedded ("DIListeningLevels_json"));
    return table;
}

float baseToneLevelTrimDb (int tone, bool matched)
{
    if (tone < 0 || tone >= catalogueSize)
        return 0.0f;
    const auto& level = levelTable().tones[(size_t) tone];
    return matched ? level.matchedTrimDb : level.rawTrimDb;
}

} // namespace toneLibrary
