#!/usr/bin/python3
"""Invents the tone catalogue and renders its reference profiles.

    tools/tonegen/tonegen.py table      writes the generated C++ tables (the catalogue, the song
                                        tempos, the effect table) and resources/LaunchPlan.json
    tools/tonegen/tonegen.py profiles   renders every tone's profile into resources/tones/

Every song, artist, tone name and style is invented here from word lists and one seed; none
names or resembles a real song or artist. The same seed gives the same catalogue on every run.
Run from the repository root after scripts/build (profiles needs build/tools/svdigen and svtool).
"""

import json
import os
import random
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

SEED = 20261231
ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
TONE_DIR = os.path.join(ROOT, "resources", "tones")

SYL_A = ["Vel", "Cor", "Tam", "Ost", "Bren", "Quil", "Mar", "Hal", "Dov", "Sar", "Ketr", "Lun",
         "Pell", "Rav", "Thal", "Wyn", "Esk", "Gar", "Ivr", "Nol", "Orv", "Fenn", "Brac", "Sel"]
SYL_B = ["ora", "ewyn", "ick", "mere", "ath", "ondel", "iss", "avel", "una", "ethy", "orin",
         "aska", "ivane", "ulth", "emble", "arro", "indle", "oss", "ery", "anth"]
WORDS = ["Lantern", "Saltmarsh", "Copper", "Harbour", "Ember", "Thistle", "Glass", "Winter",
         "Gravel", "Orchard", "Signal", "Velvet", "Granite", "Hollow", "Meadow", "Cinder",
         "Static", "Ferry", "Quarry", "Juniper", "Lowland", "Iron", "Paper", "Tidal", "Ash",
         "Marble", "Pylon", "Rust", "Heron", "Canal", "Basalt", "Sparrow", "Kettle", "Mirror",
         "Willow", "Furnace", "Circuit", "Bramble", "Amber", "Drift"]
NOUNS = ["Hymn", "Parade", "Engine", "Letters", "Machine", "Weather", "Season", "Avenue",
         "Choir", "Fever", "Lights", "Tide", "Garden", "Static", "Ballroom", "Crossing", "Ghosts",
         "Heart", "Radio", "Rooms", "Skyline", "Summer", "Motel", "Bells"]
STYLES = ["70s classic rock", "90s alternative", "modern metal", "blues rock", "indie pop",
          "post-punk", "stoner rock", "country twang", "funk rock", "shoegaze",
          "progressive metal", "garage rock", "southern rock", "power pop", "jazz fusion"]
PARTS = ["Crunch Rhythm", "Opening Lead", "Acoustic Guitar", "Lead Metal", "Clean Intro",
         "Verse Rhythm", "Chorus Rhythm", "Main Riff", "Outro Lead", "Clean Arpeggio", "Lead",
         "Solo", "Rhythm", "Clean 1", "Clean 2", "Bridge Lead", "Fuzz Riff", "Heavy Rhythm",
         "Slide Lead", "Clean reverb", "Twin Lead", "Drop Riff", "Jangle Rhythm", "Wah Lead",
         "Chorus Lead", "Interlude", "rhythm crunch", "Harmony Lead"]


def word_name(rng):
    return rng.choice(SYL_A) + rng.choice(SYL_B)


def camel(text):
    out = []
    for w in text.replace("-", " ").replace("/", " ").replace("+", " ").replace("—", " ").split():
        w = "".join(c for c in w if c.isalnum())
        if w:
            out.append(w[0].upper() + w[1:])
    return "".join(out)


def underscored(text):
    return "_".join("".join(c for c in w if c.isalnum()) for w in text.split() if any(c.isalnum() for c in w))


def span(rng):
    a = rng.randint(5, 300)
    b = a + rng.randint(12, 40)
    end = "%d:%02d" % (b // 60, b % 60)
    if rng.random() < 0.2:
        end += ".5"
    return "%d:%02d-%s" % (a // 60, a % 60, end)


class Tone:
    def __init__(self, name, song, ref, listing=0):
        self.name, self.song, self.ref, self.listing = name, song, ref, listing
        self.transpose = 0
        self.ceiling = False
        self.rig = None
        self.shares = None  # another Tone whose profile this record uses


def rig_for(rng, name, amp=None):
    lead = any(k in name for k in ("Lead", "Solo", "solo"))
    clean = any(k in name for k in ("Clean", "Acoustic", "clean", "Jangle", "Interlude"))
    r = {
        "amp": amp if amp is not None else rng.choice([0, 1, 2, 3, 4, 5, 6, 7]),
        "cab": rng.randint(0, 4),
        "pedal": 0,
        "drive": round(rng.uniform(0.08, 0.3) if clean else rng.uniform(0.35, 0.96), 3),
        "pedalDrive": round(rng.uniform(0.2, 0.8), 2),
        "pedalLevel": round(rng.uniform(0.4, 0.8), 2),
        "bass": round(rng.uniform(0.2, 0.8), 2),
        "middle": round(rng.uniform(0.3, 0.9), 2),
        "treble": round(rng.uniform(0.35, 0.85), 2),
        "presence": round(rng.uniform(0.3, 0.8), 2),
        "resonance": round(rng.uniform(0.3, 0.7), 2),
        "master": round(rng.uniform(0.4, 0.75), 2),
        "delay": round(rng.uniform(0.08, 0.3) if lead else rng.uniform(0.0, 0.12), 3),
        "time": rng.randint(90, 560),
        "reverb": round(rng.uniform(0.04, 0.35), 3),
        "doubler": round(rng.uniform(0.0, 0.5) if not lead else rng.uniform(0.0, 0.15), 2),
    }
    if clean and amp is None:
        r["amp"] = rng.choice([0, 0, 2, 4])
    return r


def import_id(title, part, r):
    """The reference id of an imported measurement of `part` of the song titled `title`, its date
    drawn from the random stream `r`."""
    d = 20260105 + r.randint(0, 8) * 100 + r.randint(0, 22)
    return "Import%d_%s_%s" % (d, camel(title), camel(part))


LIBRARY_TONES = 9
OWN_PEDAL_CAPTURE_TONE = 6  # plays pedal type 1 through a capture of its own
CLEAN_SONG_PARTS = ["Clean Intro", "Clean 1", "Clean 2", "Clean Arpeggio", "Clean reverb"]


def make_clean_song(tones):
    """Gives one song five clean parts (the song whose clean tones share a chorus in the effect
    table): a song with four plain listed tones takes one more from a song that keeps others, and
    all five become clean parts on clean rigs. Its own random stream leaves the rest unchanged."""
    r = random.Random(SEED + 5)
    twin_songs = {t.song for t in tones if t.shares is not None}
    by_song = {}
    for t in tones:
        by_song.setdefault(t.song, []).append(t)
    song = sorted(s for s, ts in by_song.items() if len(ts) == 4 and s not in twin_songs)[0]
    donor = sorted(s for s, ts in by_song.items() if len(ts) >= 3 and s not in twin_songs and s != song)[0]
    moved = by_song[donor][-1]
    moved.song = song
    group = by_song[song] + [moved]
    title = song.split(" - ")[-1]
    for t, part in zip(group, CLEAN_SONG_PARTS):
        t.name = part + (" - " + span(r) if part == "Clean reverb" else "")
        if t.ref.startswith("Import"):
            t.ref = import_id(title, part, r)
        t.rig["drive"] = round(r.uniform(0.08, 0.3), 3)
        t.rig["amp"] = r.choice([0, 0, 2, 4])


def invent():
    rng = random.Random(SEED)
    used_titles, used_artists = set(), set()

    def title():
        while True:
            t = rng.choice(WORDS) + " " + rng.choice(NOUNS)
            if t not in used_titles:
                used_titles.add(t)
                return t

    def artist():
        while True:
            a = word_name(rng) + ("" if rng.random() < 0.5 else " " + rng.choice(["Reach", "Union", "Arcade", "Assembly", "Society", "Coast"]))
            if a not in used_artists and not a.startswith("Marlowe") and not a.startswith("Tarn"):
                used_artists.add(a)
                return a

    ordinary = []  # (artist or None, title)
    for i in range(71):
        live = ""
        if i % 17 == 5:
            live = " (Live)"
        elif i % 23 == 11:
            live = " (live)"
        ordinary.append((None if i % 9 == 4 else artist(), title() + live))

    def song_text(s):
        return s[1] if s[0] is None else s[0] + " - " + s[1]

    # Special songs.
    arc_artist, arc_title = artist(), title()
    arc_song = arc_artist + " - " + arc_title + " - V2"
    youth_song = artist() + " - " + title() + " - V2"
    marlowe_artist = "Marlowe " + rng.choice(["Reach", "Assembly", "Coast"])
    open_wing = marlowe_artist + " - Open Wing"
    marlowe_others = [marlowe_artist + " - " + title() for _ in range(2)]
    tarn_song = "Tarnwick - " + title()
    # The original of the re-analysed song appears under its title alone.
    ordinary[0] = (None, arc_title)
    # Two songs that the launch plan and the tempo table know under another (title-alone) text.
    ordinary[1] = (artist(), title())
    ordinary[2] = (None, ordinary[1][1] + " (Live)")
    ordinary[3] = (artist(), title())
    ordinary[4] = (None, ordinary[3][1] + " (live)")
    alias_from, alias_to = song_text(ordinary[1]), song_text(ordinary[2])
    renames = [(arc_artist + " - " + arc_title, arc_title), (alias_from, alias_to),
               (song_text(ordinary[3]), song_text(ordinary[4]))]

    # Tones per ordinary song: 124 listed named tones, 3 synth tones, 53 grouped sections.
    counts = [1] * 71
    for _ in range(123 - 71):  # the shared-profile twin below makes 124
        counts[rng.randrange(71)] += 1
    tones = []
    date = [20260101]

    single_words = set()
    shared_done = False
    for si, s in enumerate(ordinary):
        text = song_text(s)
        names = set()
        for k in range(counts[si]):
            while True:
                part = rng.choice(PARTS)
                r = rng.random()
                if r < 0.25:
                    name = part + " - " + span(rng)
                elif r < 0.28:
                    name = "Guitar / track 8 - " + span(rng)
                elif r < 0.31:
                    name = "%d / %s" % (rng.randint(1, 4), part)
                else:
                    name = part
                if name not in names:
                    break
            names.add(name)
            base_part = name.split(" - ")[0]
            if rng.random() < 0.06:
                while True:
                    ref = rng.choice(WORDS) + rng.choice(["wing", "fall", "line", "gate", "song", "drift"])
                    if ref not in single_words:
                        single_words.add(ref)
                        break
            else:
                ref = import_id(s[1], base_part, rng)
            tones.append(Tone(name, text, ref))
            if not shared_done and counts[si] >= 3 and k == 0:
                twin = Tone(name + " Echo", text, ref)
                twin.shares = tones[-1]
                tones.append(twin)
                names.add(twin.name)
                shared_done = True
    for t in tones:
        t.rig = rig_for(rng, t.name)
    make_clean_song(tones)
    for t in tones:
        if t.shares is not None:
            t.rig = dict(t.shares.rig)
            t.rig["delay"] = round(min(0.4, t.rig["delay"] + 0.12), 3)
            t.rig["time"] = min(583, t.rig["time"] + 120)

    # Guitar-synth tones.
    synth_a = song_text(ordinary[10])
    synth_b = song_text(ordinary[11])
    for name, song in (("Synth", synth_a), ("Rhythm Synth", synth_b), ("Melody Synth", synth_b)):
        t = Tone(name, song, import_id(song.split(" - ")[-1], name, rng), 3)
        t.rig = rig_for(rng, name, amp=8)
        tones.append(t)

    # Grouped sections: 49 rhythm and guitar groups (hidden, code 1), 4 lead groups (code 2).
    group_songs = [ordinary[i] for i in range(5, 71) if i not in (10, 11)]
    rng.shuffle(group_songs)
    group_no = {}
    for g in range(53):
        s = group_songs[g % 20]
        text = song_text(s)
        n = group_no.get(text, 0) + 1
        group_no[text] = n
        if g >= 49:
            name = text + " - Lead - Tone group %d" % n
            ref = underscored(s[1]) + "_Lead_Tone_group_%d" % n
            code = 2
        elif s[0] is not None and g % 3 == 0:
            name = text + " - Guitar - Tone group %d" % n
            ref = underscored(s[0] + " " + s[1]) + "_Guitar_Tone_group_%d" % n
            code = 1
        else:
            name = text + " - Rhythm - Tone group %d" % n
            ref = underscored(s[1]) + "_Rhythm_Tone_group_%d" % n
            code = 1
        t = Tone(name, text, ref, code)
        t.rig = rig_for(rng, "Rhythm")
        tones.append(t)

    # Families.
    fam = []
    for name, ref, code in (("Clean Intro", "ArcV2_CleanIntro", 0), ("Acoustic Guitar", "ArcV2_Acoustic", 0),
                            ("Rhythm - Chorus 110-114", "ArcV2_Chorus", 0),
                            ("Rhythm - Bridge 115-122", "ArcV2_Bridge", 0),
                            ("Double Kick", "ArcV2_DoubleKick", 4), ("Breakdown", "ArcV2_Breakdown", 0),
                            ("Guitar Solo - 3:12-3:40", "ArcV2_Solo", 0)):
        t = Tone(name, arc_song, ref, code)
        t.rig = rig_for(rng, name)
        if ref == "ArcV2_Acoustic":
            t.rig["amp"] = 11
        fam.append(t)
    for name, ref in (("Verse Rhythm", "YouthfireV2_Verse"), ("Chorus Rhythm", "YouthfireV2_Chorus"),
                      ("Solo + sustain", "YouthfireV2_Solo")):
        t = Tone(name, youth_song, ref)
        t.rig = rig_for(rng, name)
        fam.append(t)
    for name, ref in (("Acoustic Intro", "Marlowe_OpenWing_Acoustic"),
                      ("Electric — pre-solo", "Marlowe_OpenWing_ElectricPreSolo"),
                      ("Electric Solo — 5:01 onward", "Marlowe_OpenWing_ElectricSolo")):
        t = Tone(name, open_wing, ref)
        t.rig = rig_for(rng, name)
        fam.append(t)
    for song, part in zip(marlowe_others, ("Rhythm", "Lead")):
        t = Tone(part, song, "Marlowe_%s_%s" % (camel(song.split(" - ")[1]), part))
        t.rig = rig_for(rng, part)
        fam.append(t)
    t = Tone("Main Riff", tarn_song, "Tarn_96_MainRiff")
    t.rig = rig_for(rng, "Main Riff")
    fam.append(t)

    # DI-fit songs: seven DI versions of catalogue songs and two of their own, 35 tones.
    di_bases = [song_text(ordinary[i]) for i in (6, 8, 13, 17, 21, 27, 33)] + [title(), title()]
    di = []
    sizes = [4, 4, 4, 4, 4, 4, 4, 4, 3]
    for k, (base, size) in enumerate(zip(di_bases, sizes)):
        song = base + " - DI"
        ttl = base.split(" - ")[-1]
        d = 20260301 + k * 3
        names = ["Rhythm", "Lead - " + span(rng), "Clean 1 - " + span(rng), "Crunch Rhythm"][:size]
        if k == 8:
            names = ["Rhythm", "Tamsin solo", "Corwen solo"]
        for name in names:
            part = camel(name.split(" - ")[0])
            t = Tone(name, song, "DIFit_%d_%s_%s" % (d, camel(ttl), part))
            t.rig = rig_for(rng, name)
            t.ceiling = True
            di.append(t)

    body = tones + fam
    rng.shuffle(body)
    # Index 0 and a grouped rhythm section carry fixed rows.
    first = next(t for t in body if t.listing == 0 and t.ref.startswith("Import") and t.shares is None
                 and not any(o.shares is t for o in body))
    body.remove(first)
    body.insert(0, first)
    first.rig = {"amp": 7, "cab": 4, "pedal": 1, "drive": 0.52, "pedalDrive": 0.35, "pedalLevel": 0.92,
                 "bass": 0.42, "middle": 0.8, "treble": 0.7, "presence": 0.66, "resonance": 0.38,
                 "master": 0.62, "delay": 0.1, "time": 408, "reverb": 0.06, "doubler": 0.1}
    grouped = next(t for t in body if t.listing == 1 and "_Rhythm_" in t.ref)
    grouped.rig = {"amp": 1, "cab": 1, "pedal": 0, "drive": 0.512, "pedalDrive": 0, "pedalLevel": 1,
                   "bass": 0.46, "middle": 0.5, "treble": 0.6, "presence": 0.55, "resonance": 0.46,
                   "master": 0.55, "delay": 0.357, "time": 390, "reverb": 0.304, "doubler": 0.1}
    # The hidden double-kick section is followed by the breakdown that replaces it.
    dk = next(t for t in body if t.ref == "ArcV2_DoubleKick")
    bd = next(t for t in body if t.ref == "ArcV2_Breakdown")
    body.remove(bd)
    body.insert(body.index(dk) + 1, bd)
    # The twin of the shared profile sits right after its original.
    twin = next(t for t in body if t.shares is not None)
    body.remove(twin)
    body.insert(body.index(twin.shares) + 1, twin)
    # The "ArcV2_" records that other rules name by index: the hidden double-kick section at 185,
    # the breakdown that replaces it at 186, and the two clean-channel sections at 187 and 189.
    placed = {185: "ArcV2_DoubleKick", 186: "ArcV2_Breakdown", 187: "ArcV2_CleanIntro", 188: "ArcV2_Chorus",
              189: "ArcV2_Bridge"}
    moving = [next(t for t in body if t.ref == ref) for _, ref in sorted(placed.items())]
    for t in moving:
        body.remove(t)
    for (index, _), t in zip(sorted(placed.items()), moving):
        body.insert(index, t)
    assert body.index(twin) == body.index(twin.shares) + 1
    for t in moving:
        if t.ref in (placed[187], placed[189]):
            t.rig["amp"] = 2  # the clean channel of the metal amplifier: their own recipe switches to it
    everything = body + di

    # Main pedals: 81 records with a pedal (1..6), the others none.
    rng2 = random.Random(SEED + 1)
    candidates = [t for t in everything if t is not first and t is not grouped and t.rig["amp"] != 8]
    for t in everything:
        if t is not first:
            t.rig["pedal"] = 0
    for t in rng2.sample(candidates, 80):
        t.rig["pedal"] = rng2.randint(1, 6)
    # Record 6 plays pedal type 1 through a capture of its own.
    six = everything[OWN_PEDAL_CAPTURE_TONE]
    assert six in candidates and six.shares is None and not any(o.shares is six for o in everything)
    if six.rig["pedal"] == 0:
        spare = next(t for t in rng2.sample(candidates, len(candidates))
                     if t.rig["pedal"] != 0 and t is not six and t.shares is None
                     and not any(o.shares is t for o in everything))
        spare.rig["pedal"] = 0
    six.rig["pedal"] = 1
    # The DI-fit lead with the built-in transpose, and the other three transposed tones.
    di_lead = next(t for t in di if t.name.startswith("Lead"))
    di_lead.rig.update({"amp": 3, "cab": 3, "pedal": 0})
    di_lead.transpose = -1
    others = [t for t in body if t.listing == 0 and t.rig["amp"] != 11 and t is not first]
    for t, tr in zip(rng2.sample(others, 3), (-1, -1, -12)):
        t.transpose = tr
    # The stated ranges reached at their ends.
    everything[5].rig["drive"] = 0.075
    everything[6].rig["drive"] = 0.97
    everything[7].rig["time"] = 77
    everything[8].rig["time"] = 583
    for t in everything:
        if t.shares is not None:
            t.rig = dict(t.shares.rig, delay=t.rig["delay"], time=t.rig["time"])
    # 150 records without a main pedal: the adjustments above may move the count by one or two.
    free = [t for t in rng2.sample(candidates, len(candidates)) if t is not six and t is not di_lead
            and t.shares is None and not any(o.shares is t for o in everything)]
    while sum(t.rig["pedal"] == 0 for t in everything) > 150:
        next(t for t in free if t.rig["pedal"] == 0).rig["pedal"] = rng2.randint(1, 6)
    while sum(t.rig["pedal"] == 0 for t in everything) < 150:
        next(t for t in free if t.rig["pedal"] != 0).rig["pedal"] = 0

    # The re-analysed library tones: nine listed reference measurements get the "LibraryV2_" form.
    rng3 = random.Random(SEED + 3)
    pool = [t for t in body if t.listing == 0 and t.ref.startswith("Import") and t is not first
            and t is not everything[6]
            and t.shares is None and not any(o.shares is t for o in body)]
    for t in rng3.sample(pool, LIBRARY_TONES):
        t.ref = "LibraryV2_%s_%s" % (camel(t.song.split(" - ")[-1]), camel(t.name.split(" - ")[0]))

    facts = {"arc_song": arc_song, "youth_song": youth_song, "open_wing": open_wing,
             "alias": (alias_from, alias_to), "renames": renames,
             "player_solos": [(di_bases[8] + " - DI", "Tamsin solo", "First Solo"),
                              (di_bases[8] + " - DI", "Corwen solo", "Second Solo")]}
    return everything, facts, ordinary, rng


def tempo_lookup(song, name, rows, facts):
    if song == facts["alias"][0]:
        return tempo_lookup(facts["alias"][1], name, rows, facts)
    if song.endswith(" - Tone Only"):
        return tempo_lookup(song[:-12], name, rows, facts)
    if song.endswith(" - DI"):
        return tempo_lookup(song[:-5], name, rows, facts)
    if song == facts["youth_song"]:
        return 0
    if song == facts["arc_song"]:
        if name.startswith("Clean") or name.startswith("Acoustic") or "Solo" in name:
            return 0
        return 107 if "110-114" in name else 110 if "115-122" in name else 111
    if song.endswith(" - V2"):
        return tempo_lookup(song[:-5], name, rows, facts)
    if song == facts["open_wing"]:
        return 145 if "solo" in name.lower() else 75
    return rows.get(song, 0)


def choose_tempos(tones, facts, rng):
    keys = sorted({t.song[:-5] if t.song.endswith(" - DI") else t.song for t in tones
                   if t.song not in (facts["arc_song"], facts["youth_song"], facts["open_wing"], facts["alias"][0])})
    rng.shuffle(keys)

    def count(chosen):
        rows = {k: 100 for k in chosen}
        return sum(1 for t in tones if tempo_lookup(t.song, t.name, rows, facts) > 0)

    chosen, rest = keys[:45], keys[45:]
    for _ in range(20000):
        c = count(chosen)
        if c == 146:
            break
        i, j = rng.randrange(45), rng.randrange(len(rest))
        trial = chosen[:i] + [rest[j]] + chosen[i + 1:]
        if abs(count(trial) - 146) < abs(c - 146):
            chosen[i], rest[j] = rest[j], chosen[i]
    assert count(chosen) == 146, count(chosen)
    return [(k, float(rng.randint(89, 240))) for k in sorted(chosen)]


EFFECT_DEFAULTS = (0.28, 0.75, 0, 0, 0.0, 1.2, 0.5)
EFFECT_KEYS = ("delayFeedback", "delayTone", "delayMode", "roomIr", "chorusMix", "chorusRate", "chorusDepth")


def is_lead(name):
    return any(k in name for k in ("Lead", "Solo", "solo"))


def is_clean(name):
    return any(k in name for k in ("Clean", "Acoustic", "clean", "Jangle", "Interlude"))


def effect_rows(tones):
    """The 58 rows of the per-tone effect table: (tone, the seven values in EFFECT_KEYS order).
    Crunch and rhythm rows mostly keep the defaults (some with room 96), lead rows a darker, shorter
    repeat, clean rows a darker one again; the five clean parts of one song share a chorus, one
    lead has its own; two rhythm parts play a slapback in room 184; one song's three parts share a
    repeat of their own."""
    r = random.Random(SEED + 4)
    listed = [t for t in tones if t.listing == 0 and t.rig["amp"] != 8]
    by_song = {}
    for t in listed:
        by_song.setdefault(t.song, []).append(t)
    rows, used = [], set()

    def take(t, values):
        rows.append((t, values))
        used.add(id(t))

    clean_song = next(s for s, ts in by_song.items() if sum(is_clean(t.name) for t in ts) >= 5)
    for t in [t for t in by_song[clean_song] if is_clean(t.name)][:5]:
        take(t, (0.18, 0.27, 0, 0, 0.8, 0.842, 0.452))
    trio = r.choice(sorted(s for s, ts in by_song.items() if len(ts) == 3 and s != clean_song))
    for t in by_song[trio]:
        take(t, (0.132, 0.274, 0, 0, 0.0, 1.2, 0.5))
    free = [t for t in r.sample(listed, len(listed)) if id(t) not in used]
    leads = [t for t in free if is_lead(t.name)]
    cleans = [t for t in free if is_clean(t.name) and not is_lead(t.name)]
    rhythms = [t for t in free if not is_lead(t.name) and not is_clean(t.name)]
    take(leads.pop(), (0.2, 0.27, 0, 0, 0.8, 1.0, 0.697))
    for room in (96, 201, 96, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0):
        take(leads.pop(), (0.2, 0.27, 0, room, 0.0, 1.2, 0.5))
    for _ in range(8):
        take(cleans.pop(), (0.18, 0.27, 0, 0, 0.0, 1.2, 0.5))
    for _ in range(2):
        take(rhythms.pop(), (0.0, 0.913, 1, 184, 0.0, 1.2, 0.5))
    k = 0
    while len(rows) < 58:
        take(rhythms.pop(), EFFECT_DEFAULTS[:3] + ((96 if k % 5 == 1 else 0),) + EFFECT_DEFAULTS[4:])
        k += 1
    # Table order: by song, then name, so rows of one song sit together.
    return sorted(rows, key=lambda row: (row[0].song, row[0].name))


SYNTH_KEYS = ("synthSquare", "synthSub", "synthPoly", "synthDrive", "synthCutoff", "synthResonance", "synthEnv",
              "synthDecay", "synthAttack", "synthRelease", "synthLevel")
SYNTH_PRESETS = {"Synth": (0.25, 0, 0.78, 0.5, 0.75, 0.2, 0.1, 0.3, 0.08, 0.25, 0.65),
                 "Rhythm Synth": (0.287, 0.267, 0.101, 0.594, 0.729, 0.838, 0.698, 0.211, 0.479, 0, 1.64),
                 "Melody Synth": (0.743, 0.622, 0.379, 0.071, 0.901, 0.85, 0.445, 0.577, 0.07, 0.462, 0.62)}

# The extra settings of the tones' own rig recipes, beyond their starting point and effect row.
CLEAN_CHANNEL = {"ArcV2_CleanIntro": {"ampOn": 0, "cleanGain": 9.0, "cleanLowpass": 6800.0, "gEq4000": 2.0,
                                      "gEq8000": 1.5},
                 "ArcV2_Bridge": {"ampOn": 0, "cleanGain": 12.0, "cleanLowpass": 5200.0, "gEq4000": 3.0,
                                  "gEq8000": 2.0}}
LIBRARY_EXTRA = {"eq250": -1.5, "eq2200": 2.0, "reverbDecay": 2.2, "reverbTone": 0.4}
TARN_EXTRA = {"board2Type": 4, "board2On": 1, "board2Drive": 0.3, "board2Level": 0.6, "gEq125": -2.0,
              "gEq2000": 2.5}


def carries_rig(ref):
    return ref.startswith(RECIPE_FAMILIES) or ref == "Tarn_96_MainRiff"


def tone_settings(tone, effect):
    """The parameter values of the tone as loaded: its starting point, its effect row, its synth
    preset and, for the tones with a rig recipe of their own, that recipe's extra settings."""
    r = tone.rig
    settings = {k: r[k] for k in ("cab", "drive", "pedalDrive", "pedalLevel", "bass", "middle", "treble",
                                  "presence", "resonance", "master", "delay", "time", "reverb", "doubler")}
    settings.update({"amp": r["amp"], "pedal": r["pedal"], "pedalOn": 1 if r["pedal"] else 0, "ampOn": 1, "cabOn": 1,
                     "delayOn": 1 if r["delay"] > 0 else 0, "reverbOn": 1 if r["reverb"] > 0 else 0})
    if r["amp"] == 11:  # the acoustic section plays without amplifier and cabinet
        settings.update({"amp": 0, "ampOn": 0, "cabOn": 0})
    values = effect.get(id(tone), EFFECT_DEFAULTS)
    if values != EFFECT_DEFAULTS:
        settings.update(dict(zip(EFFECT_KEYS, values)))
        settings["chorusOn"] = 1 if values[4] > 0 else 0
    if tone.name in SYNTH_PRESETS and r["amp"] == 8:
        settings.update(dict(zip(SYNTH_KEYS, SYNTH_PRESETS[tone.name])))
    if tone.ref in CLEAN_CHANNEL:
        settings.update(CLEAN_CHANNEL[tone.ref])
    elif tone.ref.startswith("LibraryV2_"):
        settings.update(LIBRARY_EXTRA)
    elif tone.ref == "Tarn_96_MainRiff":
        settings.update(TARN_EXTRA)
    return settings


FLOAT_FIELDS = ("drive", "pedalDrive", "pedalLevel", "bass", "middle", "treble", "presence", "resonance", "master",
                "delay", "time", "reverb", "doubler")


def check(tones):
    """The catalogue's size rules; the generator refuses to write a table that breaks one."""
    refs = [t.ref for t in tones]
    codes = [t.listing for t in tones]
    assert len(tones) == 231 and len({t.song for t in tones}) == 86
    assert len(set(refs)) == 230 and len(set(r + ".json" for r in refs)) == 230
    assert [codes.count(c) for c in range(5)] == [174, 49, 4, 3, 1]
    assert all(t.rig["amp"] == 8 for t in tones if t.listing == 3)
    assert sum(t.rig["amp"] == 11 for t in tones) == 1 and sum(t.rig["pedal"] == 0 for t in tones) == 150
    assert [i for i, t in enumerate(tones) if t.ref.startswith("DIFit_")] == list(range(196, 231))
    assert all(t.ceiling == t.ref.startswith("DIFit_") for t in tones)
    assert sorted(t.transpose for t in tones if t.transpose) == [-12, -1, -1, -1]
    for t in tones:
        assert 0.075 <= t.rig["drive"] <= 0.97 and 77 <= t.rig["time"] <= 583, t.ref
        assert 0 <= t.rig["delay"] <= 0.4 and 0 <= t.rig["reverb"] <= 0.4 and 0 <= t.rig["doubler"] <= 0.6
        assert sum(o.song == t.song and o.name == t.name for o in tones) == 1
    dk = refs.index("ArcV2_DoubleKick")
    assert codes[dk] == 4 and refs[dk + 1] == "ArcV2_Breakdown"
    # Records that other rules name by index.
    assert refs[185] == "ArcV2_DoubleKick" and refs[186] == "ArcV2_Breakdown"
    for i in (187, 189):
        assert refs[i].startswith("ArcV2_") and tones[i].rig["amp"] == 2 and refs[i] in CLEAN_CHANNEL
    assert tones[OWN_PEDAL_CAPTURE_TONE].rig["pedal"] == 1
    assert sum(r.startswith("LibraryV2_") for r in refs) == LIBRARY_TONES
    assert sum(carries_rig(r) for r in set(refs)) == 55
    rows = effect_rows(tones)
    assert len(rows) == 58 and len({(t.name, t.song) for t, _ in rows}) == 58
    assert all(t in tones for t, _ in rows)
    assert sorted(t.name for t in tones if t.rig["amp"] == 8 and t.name in SYNTH_PRESETS) == sorted(SYNTH_PRESETS)
    assert len({t.song for t in tones if t.name in ("Rhythm Synth", "Melody Synth")}) == 1


def cstr(s):
    return json.dumps(s, ensure_ascii=False)


def resource_symbol(ref):
    return ref + "_json"


def write_tables():
    tones, facts, ordinary, rng = invent()
    check(tones)
    tempos = choose_tempos(tones, facts, rng)
    head = "// Generated by tools/tonegen/tonegen.py (seed %d); do not edit by hand.\n" % SEED
    with open(os.path.join(ROOT, "processor", "ToneTable.inc"), "w") as f:
        f.write(head + "// One row per catalogue tone, in tone-index order.\n")
        for t in tones:
            r = t.rig
            sym = resource_symbol(t.ref)
            floats = ", ".join(repr(float(r[k])) + "f" for k in FLOAT_FIELDS)
            f.write("{ %s, %s, BinaryData::%s, BinaryData::%sSize, %d, %d, %d, %s, %d, %d, %s },\n"
                    % (cstr(t.name), cstr(t.song), sym, sym, r["amp"], r["cab"], r["pedal"], floats, t.listing,
                       t.transpose, "true" if t.ceiling else "false"))
    with open(os.path.join(ROOT, "processor", "ToneEffectTable.inc"), "w") as f:
        f.write(head + "// Effect rows keyed by tone name and song: delayFeedback, delayTone, delayMode, roomIr,\n"
                "// chorusMix, chorusRate, chorusDepth.\n")
        for t, v in effect_rows(tones):
            f.write("{ %s, %s, %sf, %sf, %d, %d, %sf, %sf, %sf },\n"
                    % (cstr(t.name), cstr(t.song), repr(float(v[0])), repr(float(v[1])), v[2], v[3],
                       repr(float(v[4])), repr(float(v[5])), repr(float(v[6]))))
    with open(os.path.join(ROOT, "processor", "SongTempoTable.inc"), "w") as f:
        f.write(head + "// Song key -> tempo in BPM.\n")
        for k, bpm in tempos:
            f.write("{ %s, %sf },\n" % (cstr(k), repr(bpm)))
    with open(os.path.join(ROOT, "processor", "CatalogueSongs.h"), "w") as f:
        f.write("#pragma once\n\n" + head)
        f.write("// The songs and names that the catalogue's lookups treat specially.\nnamespace toneLibrary::catalogueSongs\n{\n")
        f.write("// The re-analysed songs of the \"ArcV2_\" and \"YouthfireV2_\" families.\n")
        f.write("inline constexpr const char* arcSong = %s;\n" % cstr(facts["arc_song"]))
        f.write("inline constexpr const char* youthfireSong = %s;\n" % cstr(facts["youth_song"]))
        f.write("// The song of the \"Marlowe_OpenWing_\" tones.\n")
        f.write("inline constexpr const char* openWingSong = %s;\n" % cstr(facts["open_wing"]))
        f.write("struct Rename\n{\n    const char* from;\n    const char* to;\n};\n")
        f.write("// A song whose tempo is kept under another text of the same song.\n")
        f.write("inline constexpr Rename tempoAlias{ %s, %s };\n" % tuple(cstr(x) for x in facts["alias"]))
        f.write("// Full song texts and the launch plan's key for each.\n")
        f.write("inline constexpr Rename songKeyRenames[] = {\n")
        for a, b in facts["renames"]:
            f.write("    { %s, %s },\n" % (cstr(a), cstr(b)))
        f.write("};\n")
        f.write("struct SoloName\n{\n    const char* song;\n    const char* name;\n    const char* display;\n};\n")
        f.write("// The two solos of one song named after their players, in the order the song plays them.\n")
        f.write("inline constexpr SoloName playerSolos[] = {\n")
        for s, n, d in facts["player_solos"]:
            f.write("    { %s, %s, %s },\n" % (cstr(s), cstr(n), cstr(d)))
        f.write("};\n} // namespace toneLibrary::catalogueSongs\n")

    # The launch plan: 15 songs with a release name and a style.
    prng = random.Random(SEED + 2)
    keys = [facts["renames"][0][1], facts["renames"][1][1], facts["renames"][2][1]]
    pool = sorted({t.song for t in tones if not t.song.endswith(" - DI") and not t.song.endswith(" - V2")} - set(keys)
                  - {a for a, _ in facts["renames"]})
    keys += prng.sample(pool, 12)
    all_songs = {t.song for t in tones}
    names, styles = {}, {}
    for k in keys:
        if " - " in k:
            value = k.split(" - ", 1)[1]
        else:
            value = k
        if value != k and value in all_songs:
            value = k
        names[k] = value
        styles[k] = prng.choice(STYLES)
    plan = {"schema": "strumvale-launch-plan-v1", "releaseNames": names, "releaseStyles": styles}
    with open(os.path.join(ROOT, "resources", "LaunchPlan.json"), "w") as f:
        f.write(json.dumps(plan, ensure_ascii=False, indent=2).replace("\n", "\r\n") + "\r\n")
    print("wrote %d tones over %d songs, %d tempo rows" % (len(tones), len({t.song for t in tones}), len(tempos)))


def render_one(job):
    tone, index, work, settings = job
    r = tone.rig
    rig_settings = dict(settings)
    n = tone.name
    kind = "notes" if any(k in n for k in ("Lead", "Solo", "solo", "Melody")) else \
        "chords" if any(k in n for k in ("Clean", "Acoustic", "Jangle", "Synth", "Interlude", "Electric")) else \
        "mutes" if any(k in n for k in ("Riff", "Heavy", "Metal", "Drop", "Kick", "Breakdown")) else "mixed"
    pickup = "neck" if kind in ("notes", "chords") and index % 2 == 0 else "bridge"
    di = os.path.join(work, "%s.di.wav" % tone.ref)
    out = os.path.join(work, "%s.wav" % tone.ref)
    sfile = os.path.join(work, "%s.settings.json" % tone.ref)
    subprocess.run([os.path.join(ROOT, "build/tools/svdigen"), "--kind", kind, "--seconds", "10", "--level",
                    "f" if kind == "notes" else "mf", "--seed", str(1000 + index), "--pickup", pickup, di],
                   check=True, capture_output=True)
    note = ""
    with open(sfile, "w") as f:
        json.dump(settings, f)
    cmd = [os.path.join(ROOT, "build/tools/svtool"), "render", "--settings", sfile, di, out]
    if index == OWN_PEDAL_CAPTURE_TONE and r["pedal"] == 1:
        # The pedal capture is chosen by the tone index, which only the loaded tone's render knows.
        cmd = [cmd[0], "render", "--tone", str(index), di, out]
    if subprocess.run(cmd, capture_output=True).returncode != 0:
        # A capture that is not embedded yet: its analog stand-in voicing.
        settings["amp"] = {5: 2, 6: 4, 7: 3}[settings["amp"]]
        with open(sfile, "w") as f:
            json.dump(settings, f)
        subprocess.run([cmd[0], "render", "--analog", "--settings", sfile, di, out], check=True, capture_output=True)
        note = " (analog stand-in for amp %d)" % r["amp"]
    profile = subprocess.run([os.path.join(ROOT, "build/tools/svtool"), "profile", out], check=True,
                             capture_output=True).stdout.decode()
    assert json.loads(profile)["name"] == tone.ref
    profile = dress(profile, tone, rig_settings)
    with open(os.path.join(TONE_DIR, tone.ref + ".json"), "w", newline="", encoding="utf-8") as f:
        f.write(profile)
    for p in (di, out, sfile):
        os.remove(p)
    return tone.ref + note


RECIPE_FAMILIES = ("ArcV2_", "YouthfireV2_", "LibraryV2_", "DIFit_")


def number(v):
    return "%.15f" % v


def dress(profile, tone, rig):
    """Adds the catalogue's keys to svtool's profile text (CRLF, 15 decimals kept as written).

    Tones of the recipe families and the "Tarn_96_MainRiff" tone carry their own rig recipe:
    "schema" "fretprint-profile-v1", "name" and "song" as in the catalogue (the recipe applies
    only to that tone), and "rig" "parameters" (the rig the profile was rendered with). Every
    other file is a reference measurement named by its reference id."""
    head = '{\r\n  "name": "%s",\r\n' % tone.ref
    assert profile.startswith(head)
    rest = profile[len(head):]
    if carries_rig(tone.ref):
        params = ", ".join('"%s": %s' % (k, number(rig[k])) for k in sorted(rig))
        extra = ('  "schema": "fretprint-profile-v1",\r\n  "name": %s,\r\n  "song": %s,\r\n  "id": "%s",\r\n'
                 '  "rig": {"parameters": {%s}},\r\n'
                 % (json.dumps(tone.name, ensure_ascii=False), json.dumps(tone.song, ensure_ascii=False), tone.ref,
                    params))
    else:
        extra = '  "schema": "guitar-reference-experimental-v0.2",\r\n  "name": "%s",\r\n' % tone.ref
    return "{\r\n" + extra + rest


def write_profiles():
    tones, _, _, _ = invent()
    effect = {id(t): v for t, v in effect_rows(tones)}
    os.makedirs(TONE_DIR, exist_ok=True)
    jobs, seen = [], set()
    with tempfile.TemporaryDirectory() as work:
        for i, t in enumerate(tones):
            if t.ref in seen:
                continue
            seen.add(t.ref)
            jobs.append((t, i, work, tone_settings(t, effect)))
        with ThreadPoolExecutor(max_workers=6) as pool:
            for line in pool.map(render_one, jobs):
                print(line)
    print("rendered %d profiles" % len(jobs))


if __name__ == "__main__":
    if len(sys.argv) != 2 or sys.argv[1] not in ("table", "profiles"):
        sys.exit(__doc__)
    write_tables() if sys.argv[1] == "table" else write_profiles()
