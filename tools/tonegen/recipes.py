#!/usr/bin/python3
"""Makes the recipe bank and its decisions from measured renders.

    tools/tonegen/recipes.py    writes resources/EQAuditions.json, resources/ApprovedToneWinners.json
                                and resources/MarloweToneRigs.json

For a few ordinary catalogue tones it proposes candidate recipes (an EQ match of the tone's loaded
rig towards its reference profile), renders our reference performance through the tone's current
recipe ("old") and through each candidate ("new"), measures both renders' spectral profiles and
their distance to the tone's reference profile, and decides each candidate from those measured
similarities. Run from the repository root after scripts/build (needs build/tools/svdigen and
svtool); the same engine gives the same files.
"""

import hashlib
import json
import math
import os
import random
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tonegen  # noqa: E402

ROOT = tonegen.ROOT
RESOURCES = os.path.join(ROOT, "resources")
SVTOOL = os.path.join(ROOT, "build/tools/svtool")
SVDIGEN = os.path.join(ROOT, "build/tools/svdigen")

RUN = "eqmatch-20261214"
WITHDRAWN_RUN = "eqmatch-20261120"
RECIPE_SIZE = 94  # a recipe holds the first 94 parameters of the layout (the sound of one rig)
# Our reference performance: one mixed DI take (single notes, chords and palm mutes).
PERFORMANCE = ["--kind", "mixed", "--seconds", "12", "--level", "mf", "--seed", "4242", "--pickup", "bridge"]
# The post-EQ bands and their centres (Hz); the candidates move these bands.
POST_EQ = (("eq90", 90.0), ("eq250", 250.0), ("eq750", 750.0), ("eq2200", 2200.0), ("eq6500", 6500.0))
PAIRED_TONES, SINGLE_TONES = 9, 4
CAVEAT = ("Measured on one synthetic reference performance through our own rig; a player's guitar, "
          "pickups and touch shift the balance, so the similarity ranks candidates but is no promise.")


def parameter_specs():
    out = subprocess.run([SVTOOL, "parameters"], check=True, capture_output=True, text=True).stdout
    return json.loads(out)


def legal(spec, value):
    """The value the parameter would hold: clamped to its range, on its grid (0.001 for reals,
    whole numbers for choices, integers and toggles)."""
    lo, hi = spec["minimum"], spec["maximum"]
    v = min(max(float(value), lo), hi)
    if spec["kind"] == "real":
        v = lo + round((v - lo) / 0.001) * 0.001
        return round(min(max(v, lo), hi), 3)
    return int(round(v))


def plain(v):
    """A number as the bank writes it: whole numbers as integers."""
    return int(v) if float(v) == int(v) else float(v)


def canonical_json(obj):
    """RFC 8785 canonical JSON for our objects of parameter id -> number: keys sorted by code
    point, no whitespace, integers without a fraction and other numbers in their shortest
    round-trip form."""
    def number(v):
        if float(v) == int(v):
            return str(int(v))
        return repr(float(v))
    return "{" + ",".join(json.dumps(k) + ":" + number(obj[k]) for k in sorted(obj)) + "}"


def sha256(obj):
    return hashlib.sha256(canonical_json(obj).encode("utf-8")).hexdigest()


def profile_of(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)["channel_profiles"]["linked"]["relative_spectrum_db"]


def distance(a, b):
    """RMS difference in dB of two zero-mean 128-band spectra."""
    return math.sqrt(sum((x - y) ** 2 for x, y in zip(a, b)) / len(a))


def similarity(d):
    return round(1.0 / (1.0 + d), 4)


def full_settings(recipe):
    """What the render plays: the recipe, with the delay, chorus and reverb switches following
    their mixes as a loaded tone's do."""
    s = dict(recipe)
    s["delayOn"] = 1 if s.get("delay", 0) > 0 else 0
    s["chorusOn"] = 1 if s.get("chorusMix", 0) > 0 else 0
    s["reverbOn"] = 1 if s.get("reverb", 0) > 0 else 0
    return s


def render_profile(job):
    key, settings, take, work = job
    sfile = os.path.join(work, key + ".settings.json")
    out = os.path.join(work, key + ".wav")
    with open(sfile, "w") as f:
        json.dump(settings, f)
    subprocess.run([SVTOOL, "render", "--settings", sfile, take, out], check=True, capture_output=True)
    text = subprocess.run([SVTOOL, "profile", out], check=True, capture_output=True, text=True).stdout
    os.remove(out)
    os.remove(sfile)
    return key, json.loads(text)["channel_profiles"]["linked"]["relative_spectrum_db"]


def band_difference(reference, measured, centre):
    """The mean of reference - measured over the analysis bands within a third of an octave of
    `centre`."""
    lo, hi = centre / 2 ** (1 / 3), centre * 2 ** (1 / 3)
    picked = [r - m for f, r, m in zip(band_frequencies(), reference, measured) if lo <= f <= hi]
    return sum(picked) / len(picked)


def band_frequencies():
    return [60.0 * (12000.0 / 60.0) ** (i / 127.0) for i in range(128)]


def candidate(specs, old, reference, measured, kind):
    """A proposed recipe: the post-EQ bands set to the measured shortfall of the render against the
    reference near each band (the primary at full strength; the bolder alternative at twice that,
    with the treble and presence controls following the top band), within the bands' +-12 dB."""
    new = dict(old)
    strength = 1.0 if kind == "primary" else 2.0
    for band, centre in POST_EQ:
        new[band] = legal(specs[band], strength * band_difference(reference, measured, centre))
    if kind == "alternative":
        top = band_difference(reference, measured, 6500.0)
        new["treble"] = legal(specs["treble"], old["treble"] + 0.04 * top)
        new["presence"] = legal(specs["presence"], old["presence"] + 0.04 * top)
    return new


def main():
    specs_list = parameter_specs()
    specs = {s["id"]: s for s in specs_list}
    recipe_ids = [s["id"] for s in specs_list[:RECIPE_SIZE]]
    tones, _, _, _ = tonegen.invent()
    tonegen.check(tones)
    effect = {id(t): v for t, v in tonegen.effect_rows(tones)}

    def loaded_recipe(t):
        values = {k: s["default"] for k, s in specs.items()}
        values.update(tonegen.tone_settings(t, effect))
        return {k: plain(legal(specs[k], values[k])) for k in recipe_ids}

    # Ordinary listed tones (reference measurements, not synth, not tone 6 with its own pedal capture).
    rng = random.Random(tonegen.SEED + 6)
    pool = [i for i, t in enumerate(tones) if t.listing == 0 and not tonegen.carries_rig(t.ref)
            and not t.ref.startswith("Marlowe_") and t.rig["amp"] not in (8, 11) and i not in (0, 6)
            and t.shares is None and not any(o.shares is t for o in tones)]
    chosen = rng.sample(pool, PAIRED_TONES + SINGLE_TONES + 2)
    paired, single = chosen[:PAIRED_TONES], chosen[PAIRED_TONES:PAIRED_TONES + SINGLE_TONES]
    withdrawn_tone, mismatch_tone = chosen[-2:]
    # The mismatched entry carries the index of one tone and the song and name of another.
    mismatch_named = next(i for i in pool if i not in chosen and tones[i].song != tones[mismatch_tone].song)

    with tempfile.TemporaryDirectory() as work:
        take = os.path.join(work, "performance.wav")
        subprocess.run([SVDIGEN] + PERFORMANCE + [take], check=True, capture_output=True)

        plan = []  # (entry kind, index in file, named tone, analysis run or None)
        for i in paired:
            plan += [("primary", i, i, None), ("alternative", i, i, None)]
        for i in single:
            plan.append(("primary", i, i, None))
        plan.append(("primary", withdrawn_tone, withdrawn_tone, WITHDRAWN_RUN))
        plan.append(("primary", mismatch_tone, mismatch_named, None))

        olds = {n: loaded_recipe(tones[n]) for _, _, n, _ in plan}
        with ThreadPoolExecutor(max_workers=6) as pool_exec:
            measured_old = dict(pool_exec.map(
                render_profile, [("old-%d" % n, full_settings(olds[n]), take, work) for n in sorted(olds)]))
        references = {n: profile_of(os.path.join(tonegen.TONE_DIR, tones[n].ref + ".json")) for n in olds}

        news = []
        for kind, _, n, _ in plan:
            news.append(candidate(specs, olds[n], references[n], measured_old["old-%d" % n], kind))
        with ThreadPoolExecutor(max_workers=6) as pool_exec:
            measured_new = dict(pool_exec.map(
                render_profile, [("new-%d" % k, full_settings(news[k]), take, work) for k in range(len(plan))]))

    entries = []
    for k, ((kind, index, n, run), new) in enumerate(zip(plan, news)):
        old = olds[n]
        new = {key: plain(v) for key, v in new.items()}
        digest = sha256(new)
        entry = {"id": "%03d-%s-%s" % (k + 1, kind, digest[:16]), "index": index, "kind": kind,
                 "song": tones[n].song, "tone": tones[n].name, "referenceId": tones[n].ref}
        if run is not None:
            entry["analysisRun"] = run
        entry.update({
            "recipeSha256": digest, "old": old, "new": new,
            "oldSimilarity": similarity(distance(references[n], measured_old["old-%d" % n])),
            "newSimilarity": similarity(distance(references[n], measured_new["new-%d" % k])),
            "caveat": CAVEAT})
        entries.append(entry)

    bank = {"version": 1, "run": RUN, "entries": entries, "withdrawnRuns": [WITHDRAWN_RUN]}

    def decision(e):
        return "keep-new" if e["newSimilarity"] > e["oldSimilarity"] else "keep-old"

    def kept(e):
        return max(e["newSimilarity"], e["oldSimilarity"])

    choices = []
    decided = paired + [withdrawn_tone, mismatch_tone]
    for index in decided:
        mine = [e for e in entries if e["index"] == index]
        for e in sorted(mine, key=lambda e: (-kept(e), e["id"])):
            choices.append({"id": e["id"], "recipeSha256": e["recipeSha256"], "index": index,
                            "decision": decision(e), "song": e["song"], "tone": e["tone"], "kind": e["kind"]})
    winners = {"version": 1, "run": RUN,
               "basis": "For each decided candidate: keep-new when its measured newSimilarity is above its "
                        "oldSimilarity, else keep-old; a tone's choices are listed best first by the "
                        "similarity of the recipe they keep.",
               "choices": choices}
    assert len(entries) == 24 and len(choices) == 20, (len(entries), len(choices))

    marlowe = {"version": 1,
               "basis": "Rig recipes for the Marlowe tones by reference id, song and name; none is "
                        "measured yet, so every Marlowe tone plays its catalogue starting point.",
               "tones": []}
    for name, doc in (("EQAuditions.json", bank), ("ApprovedToneWinners.json", winners),
                      ("MarloweToneRigs.json", marlowe)):
        with open(os.path.join(RESOURCES, name), "w", encoding="utf-8", newline="") as f:
            f.write(json.dumps(doc, ensure_ascii=False, indent=2).replace("\n", "\r\n") + "\r\n")
    for e in entries:
        print("%s  old %.4f  new %.4f  %s" % (e["id"], e["oldSimilarity"], e["newSimilarity"],
                                             e.get("analysisRun", "")))
    print("decisions:", sum(c["decision"] == "keep-new" for c in choices), "keep-new,",
          sum(c["decision"] == "keep-old" for c in choices), "keep-old")


if __name__ == "__main__":
    if len(sys.argv) != 1:
        sys.exit(__doc__)
    main()
