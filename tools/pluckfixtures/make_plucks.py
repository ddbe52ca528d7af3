#!/usr/bin/env python3
"""Renders the recorded-like guitar plucks the tuner tests use.

Low E2 and F#2, and E3 and F#3, on General MIDI programs 25 (nylon-string guitar) and 26 (steel-string guitar),
rendered by Debian's fluidsynth with the FluidR3 General MIDI sound font (fluid-soundfont-gm;
both installed by scripts/setup --tools). Their fundamentals lie well below their second
harmonics, as real low strings do, which a clean synthetic tone does not reproduce.

Writes tests/engine/pitch/plucks/<program>-<note>.wav: mono, 16-bit, 48 kHz, the first 1.0 s
of each note. Run from the repository root:  python3 tools/pluckfixtures/make_plucks.py
"""
import array
import os
import struct
import subprocess
import sys
import tempfile
import wave

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "tests", "engine", "pitch", "plucks")
SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
RATE = 48000
SECONDS = 1.0

PROGRAMS = {25: "nylon", 26: "steel"}  # General MIDI numbering (1-based)
# The low strings, and the same notes an octave up (which must not read an octave low).
NOTES = {"E2": 40, "Fs2": 42, "E3": 52, "Fs3": 54}


def midi_file(program, note):
    """A one-track MIDI file: program change, the note at velocity 100 for 2 s, end."""
    ticks = 480
    events = bytes([0x00, 0xC0, program - 1,          # program change (0-based on the wire)
                    0x00, 0x90, note, 100])           # note on
    # 2 s at 120 bpm = 4 beats = 1920 ticks, as a variable-length quantity.
    events += bytes([0x8F, 0x00, 0x80, note, 0])      # note off after 1920 ticks
    events += bytes([0x00, 0xFF, 0x2F, 0x00])         # end of track
    header = b"MThd" + struct.pack(">IHHH", 6, 0, 1, ticks)
    return header + b"MTrk" + struct.pack(">I", len(events)) + events


def render(program, note, target):
    with tempfile.TemporaryDirectory() as tmp:
        mid = os.path.join(tmp, "note.mid")
        raw = os.path.join(tmp, "note.wav")
        with open(mid, "wb") as f:
            f.write(midi_file(program, note))
        subprocess.run(["fluidsynth", "-ni", "-q", "-g", "0.8", "-r", str(RATE), "-F", raw,
                        "-T", "wav", "-O", "s16", SOUNDFONT, mid], check=True)
        with wave.open(raw, "rb") as w:
            channels, width = w.getnchannels(), w.getsampwidth()
            assert width == 2 and w.getframerate() == RATE, "fluidsynth wrote an unexpected format"
            frames = array.array("h", w.readframes(w.getnframes()))
    # Mono: the mean of the channels, from the first sample above the noise floor.
    mono = [sum(frames[i:i + channels]) // channels for i in range(0, len(frames), channels)]
    start = next(i for i, v in enumerate(mono) if abs(v) > 64)
    mono = array.array("h", mono[start:start + int(SECONDS * RATE)])
    with wave.open(target, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(mono.tobytes())


def main():
    if not os.path.exists(SOUNDFONT):
        sys.exit("missing %s: run scripts/setup --tools" % SOUNDFONT)
    os.makedirs(OUT, exist_ok=True)
    for program, kind in PROGRAMS.items():
        for name, note in NOTES.items():
            target = os.path.join(OUT, "%s-%s.wav" % (kind, name))
            render(program, note, target)
            print(target)


if __name__ == "__main__":
    main()
