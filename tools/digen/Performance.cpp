/*
 * Turns a performance request into a list of timed plucks, ordered by onset. perform seeds one
 * random generator, settles the tempo and hands both to the players for lines, strums or chugs,
 * which write into a shared Score. The Score remembers which event rings on each string, so that a
 * new strike or a stop can shorten it. Since all random choices are drawn from the one generator,
 * adding, removing or reordering a draw changes everything after it for the same seed. The name
 * tables and parsers at the end serve the command line.
 */
#include "tools/digen/Performance.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>
#include <utility>

namespace digen
{
namespace
{
constexpr int strings = 6;
constexpr int openMidi[strings] = { 40, 45, 50, 55, 59, 64 }; // E2 A2 D3 G3 B3 E4
constexpr int highestFret = 15;

// Equal temperament from A4: 69 gives 440 Hz, and the low E, 40, gives 440 * 2^(-29/12), about
// 82.4 Hz.
double midiFrequency (double midi)
{
    return 440.0 * std::pow (2.0, (midi - 69.0) / 12.0);
}

// Chord shapes as frets from low E to high E (-1: string not played).
struct Shape
{
    int fret[strings];
};
// E, Em, A, Am, D, Dm, G, C, F (barre), Bm (barre), B7, A7 (the indices below name them).
constexpr Shape shapes[] = {
    { { 0, 2, 2, 1, 0, 0 } },  { { 0, 2, 2, 0, 0, 0 } },   { { -1, 0, 2, 2, 2, 0 } },
    { { -1, 0, 2, 2, 1, 0 } }, { { -1, -1, 0, 2, 3, 2 } }, { { -1, -1, 0, 2, 3, 1 } },
    { { 3, 2, 0, 0, 0, 3 } },  { { -1, 3, 2, 0, 1, 0 } },  { { 1, 3, 3, 2, 1, 1 } },
    { { -1, 2, 4, 4, 3, 2 } }, { { -1, 2, 1, 2, 0, 2 } },  { { -1, 0, 2, 0, 2, 0 } },
};
// The order must match the rows of shapes, as the values are used as indices: chordG is 6 and
// picks the row 3 2 0 0 0 3.
enum
{
    chordE,
    chordEm,
    chordA,
    chordAm,
    chordD,
    chordDm,
    chordG,
    chordC,
    chordF,
    chordBm,
    chordB7,
    chordA7
};
constexpr int progressions[][4] = {
    { chordG, chordD, chordEm, chordC },   { chordAm, chordF, chordC, chordG },
    { chordE, chordA, chordD, chordA },    { chordEm, chordC, chordG, chordD },
    { chordD, chordA, chordBm, chordG },   { chordA, chordD, chordE, chordA },
    { chordAm, chordDm, chordE, chordAm }, { chordEm, chordB7, chordEm, chordA7 },
};

// Strum patterns on an eighth-note grid of one bar: 'D' down, 'U' up, '.' nothing.
constexpr const char* strumPatterns[] = { "D.DU.UDU", "D...D...", "D.D.D.DU",
                                          "D..UD.DU", "D.DUD.DU", "D...D.DU" };

// A score under construction: events plus which event currently rings on each string.
class Score
{
public:
    // In ringing, -1 marks a string with nothing to stop; other values are indices into events,
    // which stay valid when the vector grows.
    explicit Score (double endTime)
        : end (endTime)
    {
        ringing.fill (-1);
    }

    // A strike outside 0 .. end is dropped whole and leaves the string's previous note alone.
    // Otherwise the previous note is stopped first, and the new one is set to ring to the end of
    // the take until a stop shortens it.
    void strike (double time, int string, double frequency, double velocity, bool muted, bool upstroke)
    {
        if (time < 0.0 || time >= end)
            return;
        stop (time, string);
        NoteEvent e;
        e.time = time;
        e.release = end;
        e.string = string;
        e.frequency = frequency;
        e.velocity = velocity;
        e.muted = muted;
        e.upstroke = upstroke;
        ringing[static_cast<size_t> (string)] = static_cast<int> (events.size());
        events.push_back (e);
    }

    // Sets the release of the string's current event and forgets it, so a second stop does
    // nothing. The time may lie in the future; a later strike then no longer shortens that event.
    // The release is kept at least 10 ms after the onset, even if that passes the end: an onset at
    // 9.995 s in a 10 s take releases at 10.005 s.
    void stop (double time, int string)
    {
        auto& r = ringing[static_cast<size_t> (string)];
        if (r >= 0)
            events[static_cast<size_t> (r)].release =
                std::max (events[static_cast<size_t> (r)].time + 0.01, std::min (time, end));
        r = -1;
    }

    void stopAll (double time)
    {
        for (int s = 0; s < strings; ++s)
            stop (time, s);
    }

    // Loose timing and strums can append events out of order, while playGuitar reads the list
    // front to back and waits at the first event still to come. Equal onsets keep their strike
    // order. Call this last: sorting breaks the indices in ringing, and the events are moved out.
    std::vector<NoteEvent> take()
    {
        std::stable_sort (events.begin(), events.end(),
                          [] (const NoteEvent& a, const NoteEvent& b) { return a.time < b.time; });
        return std::move (events);
    }

    const double end;

private:
    std::vector<NoteEvent> events;
    std::array<int, strings> ringing{};
};

// Loose human timing: a few milliseconds either way.
double humanise (Random& r, double t, double spread = 0.006)
{
    // Clamped at zero because strike would drop a note pushed before the start.
    return std::max (0.0, t + spread * r.bell());
}

double velocityAround (Random& r, double centre)
{
    return std::clamp (centre * (1.0 + 0.07 * r.bell()), 0.3, 1.25);
}

// Single-note lines in a scale, picked alternately, the hand drifting along the neck.
void playNotes (Score& score, Random& r, double start, double stop, double beat)
{
    // Semitones above the root; the -1 ends each row, as the rows differ in length.
    static constexpr int scales[][8] = { { 0, 3, 5, 7, 10, -1 },
                                         { 0, 2, 3, 5, 7, 8, 10, -1 },
                                         { 0, 2, 4, 7, 9, -1 } };
    const int* scale = scales[r.below (3)];
    const int root = 40 + r.below (8); // E2 .. B2
    // The playable notes in rising order, so that a step in index is a step in the scale. The
    // limits 40 and 76 keep each note within the frets of at least one string.
    std::vector<int> pool;
    for (int octave = 0; octave < 4; ++octave)
        for (int i = 0; scale[i] >= 0; ++i)
            if (const int m = root + 12 * octave + scale[i]; m >= 40 && m <= openMidi[5] + highestFret - 3)
                pool.push_back (m);

    int index = static_cast<int> (pool.size()) / 3 + r.below (4);
    double hand = 3.0 + r.below (6);
    double t = start;
    bool down = true;
    while (t < stop)
    {
        const double u = r.uniform();
        // Lengths in beats: 15% sixteenths, 45% eighths, 25% quarters, 8% dotted quarters and 7%
        // halves.
        const double length = u < 0.15 ? 0.25 : u < 0.6 ? 0.5 : u < 0.85 ? 1.0 : u < 0.93 ? 1.5 : 2.0;
        if (r.chance (0.1))
        {
            score.stopAll (humanise (r, t));
            t += length * beat;
            continue;
        }

        // A step of 0 repeats the note; at either end of the pool the line is held at the last
        // note.
        const int step = static_cast<int> (std::lround (1.6 * r.bell()));
        index = std::clamp (index + step, 0, static_cast<int> (pool.size()) - 1);
        const int midi = pool[static_cast<size_t> (index)];

        // The string that keeps the hand closest to where it is (open strings cost a little).
        int best = -1;
        double bestCost = std::numeric_limits<double>::max();
        for (int s = 0; s < strings; ++s)
        {
            const int fret = midi - openMidi[s];
            if (fret < 0 || fret > highestFret)
                continue;
            // With the hand at fret 5, B3 (59) costs 9 on the A string (fret 14), 4 on D (fret 9),
            // 1 on G (fret 4) and 6.5 on the open B, so G wins.
            const double cost = std::abs (fret - hand) + (fret == 0 ? 1.5 : 0.0);
            if (cost < bestCost)
                bestCost = cost, best = s;
        }
        if (best < 0)
            break;
        const int fret = midi - openMidi[best];
        // Open strings leave the hand where it is. Otherwise it moves 30% of the way: from 5
        // towards fret 9 gives 6.2.
        if (fret > 0)
            hand = 0.7 * hand + 0.3 * fret;

        const double onset = humanise (r, t);
        const bool onBeat = std::fmod (t - start, beat) < 1.0e-6;
        // This must come before the strike, or it would cut the new note as well. The old note may
        // overlap the new one by up to 12 ms.
        score.stopAll (onset + 0.012 * r.uniform()); // legato: the previous note ends as this starts
        score.strike (onset, best, midiFrequency (midi), velocityAround (r, onBeat ? 1.05 : 0.95), false,
                      !down);
        // After a note of a beat or longer the pick has time to return, so the next is a
        // downstroke.
        down = length < 1.0 ? !down : true;
        t += length * beat;
    }
    score.stopAll (stop);
}

// Strummed chords: one chord per bar over a progression, a strum pattern per bar.
void playChords (Score& score, Random& r, double start, double stop, double beat, bool hard)
{
    const auto& progression = progressions[r.below (static_cast<int> (std::size (progressions)))];
    const double eighth = beat / 2.0;
    const double spread = hard ? 0.005 : 0.011; // seconds between strings in a strum
    int bar = 0;
    for (double barStart = start; barStart < stop; barStart += 4.0 * beat, ++bar)
    {
        // One chord per bar, starting the progression again after four bars.
        const Shape& shape = shapes[progression[bar % 4]];
        const char* pattern = strumPatterns[r.below (static_cast<int> (std::size (strumPatterns)))];
        // Strings the new chord does not use stop when it arrives.
        for (int s = 0; s < strings; ++s)
            if (shape.fret[s] < 0)
                score.stop (barStart, s);

        for (int slot = 0; slot < 8; ++slot)
        {
            const char stroke = pattern[slot];
            const double t = barStart + slot * eighth;
            if (stroke == '.' || t >= stop)
                continue;
            const bool up = stroke == 'U';
            const double centre = up ? 0.8 : (slot == 0 ? 1.08 : 0.97);
            std::vector<int> hit;
            for (int s = 0; s < strings; ++s)
                if (shape.fret[s] >= 0)
                    hit.push_back (s);
            if (up) // an upstroke catches the top three or four strings, high to low
            {
                // Keeps the last three or four entries, the highest strings: an E chord becomes 3
                // 4 5, then 5 4 3 after the reversal. The minimum keeps the erase range valid
                // should a shape have fewer strings than asked for.
                hit.erase (hit.begin(),
                           hit.end() - std::min<int> (static_cast<int> (hit.size()), 3 + r.below (2)));
                std::reverse (hit.begin(), hit.end());
            }
            double onset = humanise (r, t);
            const double strumSpread = spread * (1.0 + 0.3 * r.bell());
            for (size_t i = 0; i < hit.size(); ++i)
            {
                const int s = hit[i];
                score.strike (onset, s, midiFrequency (openMidi[s] + shape.fret[s]),
                              velocityAround (r, centre * (1.0 - 0.03 * static_cast<double> (i))), false, up);
                // The step of at least 1 ms keeps the strings in stroke order even when the random
                // spread comes out near zero or negative.
                onset += std::max (0.001, strumSpread);
            }
        }
        if (r.chance (0.12)) // choke the chord just before the next bar
            score.stopAll (std::min (stop, barStart + 4.0 * beat - 0.06));
    }
    score.stopAll (stop);
}

// Palm-muted chugs on the low strings, with open accents that ring.
void playMutes (Score& score, Random& r, double start, double stop, double beat)
{
    const int rootString = r.below (2); // low E or A
    static constexpr int riffFrets[] = { 0, 0, 3, 5, 7, 0, 2, 5 };
    const double sixteenth = beat / 4.0;
    // Chosen once per section: either all sixteenths are candidates, or mainly the eighths, with a
    // 15% chance for each slot between them.
    const bool sixteenths = r.chance (0.4);
    int bar = 0;
    for (double barStart = start; barStart < stop; barStart += 4.0 * beat, ++bar)
    {
        const int fret = riffFrets[r.below (static_cast<int> (std::size (riffFrets)))];
        const bool power = r.chance (0.6);
        for (int slot = 0; slot < 16; ++slot)
        {
            const double t = barStart + slot * sixteenth;
            if (t >= stop)
                break;
            if (!sixteenths && slot % 2 == 1 && !r.chance (0.15))
                continue;
            if (r.chance (0.12))
                continue; // a rest
            // Accents can fall on beats one and three; they are louder, unmuted and always include
            // the second string.
            const bool accent = slot % 8 == 0 && r.chance (0.25);
            const double onset = humanise (r, t, 0.004);
            const double v = velocityAround (r, accent ? 1.1 : (slot % 4 == 0 ? 1.0 : 0.9));
            score.strike (onset, rootString, midiFrequency (openMidi[rootString] + fret), v, !accent, false);
            // The strings are five semitones apart, so two frets higher on the next one gives a
            // fifth: fret 3 on low E is 43, fret 5 on A is 50.
            if (power || accent)
                score.strike (onset + 0.003, rootString + 1,
                              midiFrequency (openMidi[rootString + 1] + fret + 2), v * 0.95, !accent, false);
            // At 120 BPM a sixteenth is 0.125 s: an accent rings 1 s, a chug 0.1125 s in
            // sixteenths or 0.2 s in eighths.
            const double ring = accent ? 2.0 * beat : (sixteenths ? 0.9 : 1.6) * sixteenth;
            score.stop (std::min (stop, onset + ring), rootString);
            // Does nothing when the second string was not struck in this slot, since its previous
            // event was already stopped.
            score.stop (std::min (stop, onset + ring), rootString + 1);
        }
    }
    score.stopAll (stop);
}
} // namespace

// Out-of-range strings are clamped to the nearest one. playGuitar divides a note's frequency by
// this to find how far the string is shortened.
double openStringFrequency (int string) noexcept
{
    return midiFrequency (openMidi[std::clamp (string, 0, 5)]);
}

std::vector<NoteEvent> perform (const PerformanceSpec& spec)
{
    Random r (spec.seed);
    const double seconds = std::max (0.0, spec.seconds);
    // Without a tempo the seed picks 84 .. 140 BPM. That takes a draw, so asking for the very
    // tempo the seed would pick still gives a different performance.
    const double tempo = spec.tempo > 0.0 ? std::clamp (spec.tempo, 40.0, 240.0) : 84.0 + r.below (57);
    const double beat = 60.0 / tempo;
    // Relies on Dynamic being declared from soft to loud; f and ff strum the strings closer
    // together.
    const bool hard = spec.level >= Dynamic::f;
    Score score (seconds);
    const double lead = 0.05 + 0.1 * r.uniform(); // a moment of silence before the first note

    switch (spec.kind)
    {
        case TakeKind::note:
        {
            const double f = std::clamp (spec.notePitch, 60.0, 1200.0);
            int s = 0;
            // Finds the highest string whose open pitch does not exceed the note. The 0.01% margin
            // lets a rounded pitch count as the open string: 146.83 Hz goes to the D string at
            // about 146.832 Hz. Pitches below low E stay on string 0.
            while (s < 5 && openStringFrequency (s + 1) <= f * 1.0001)
                ++s;
            score.strike (0.05, s, f, 1.0, false, false);
            // Leaves 50 ms after the release, though in a very short take the release is not
            // requested before 0.06 s.
            score.stopAll (std::max (0.06, seconds - 0.05));
            break;
        }
        case TakeKind::notes:
            playNotes (score, r, lead, seconds, beat);
            break;
        case TakeKind::chords:
            playChords (score, r, lead, seconds, beat, hard);
            break;
        case TakeKind::mutes:
            playMutes (score, r, lead, seconds, beat);
            break;
        case TakeKind::mixed:
        {
            double t = lead;
            int previous = -1;
            while (t < seconds)
            {
                int section = r.below (3);
                // Moves on by one or two places, so the same kind of section never comes twice
                // running: a repeated 2 becomes 0 or 1.
                if (section == previous)
                    section = (section + 1 + r.below (2)) % 3;
                previous = section;
                // A section lasts two to four bars of four beats, cut at the end of the take.
                const double end = std::min (seconds, t + (2 + r.below (3)) * 4.0 * beat);
                if (section == 0)
                    playNotes (score, r, t, end, beat);
                else if (section == 1)
                    playChords (score, r, t, end, beat, hard);
                else
                    playMutes (score, r, t, end, beat);
                t = end + beat * r.below (2); // sometimes a beat's breath between sections
            }
            break;
        }
    }
    return score.take();
}

const char* kindName (TakeKind kind) noexcept
{
    switch (kind)
    {
        case TakeKind::note:
            return "note";
        case TakeKind::notes:
            return "notes";
        case TakeKind::chords:
            return "chords";
        case TakeKind::mutes:
            return "mutes";
        case TakeKind::mixed:
            return "mixed";
    }
    return "mixed";
}

const char* dynamicName (Dynamic level) noexcept
{
    // Indexed by the enum value, so the order must match Dynamic.
    static constexpr const char* names[] = { "pp", "p", "mp", "mf", "f", "ff" };
    return names[static_cast<int> (level)];
}

bool parseKind (const std::string& name, TakeKind& kind) noexcept
{
    // Compares with kindName, so the accepted spelling and the printed one cannot differ; a new
    // kind must be added to this list to be parsed. The match is exact, and kind is untouched on
    // failure.
    for (auto k : { TakeKind::note, TakeKind::notes, TakeKind::chords, TakeKind::mutes, TakeKind::mixed })
        if (name == kindName (k))
        {
            kind = k;
            return true;
        }
    return false;
}

bool parseDynamic (const std::string& name, Dynamic& level) noexcept
{
    // Steps through the values from 0 to ff, which therefore has to stay the last dynamic.
    for (int i = 0; i <= static_cast<int> (Dynamic::ff); ++i)
        if (name == dynamicName (static_cast<Dynamic> (i)))
        {
            level = static_cast<Dynamic> (i);
            return true;
        }
    return false;
}

} // namespace digen
