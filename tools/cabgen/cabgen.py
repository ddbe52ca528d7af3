#!/usr/bin/python3
"""Synthesises the five cabinet impulse responses that Strumvale embeds.

Each response is a close-miked guitar loudspeaker in a cabinet, built from first principles:

  * the loudspeaker's mechanical resonance and the sealed box's high-pass (second order,
    resonant), plus a box resonance a little above it;
  * the cone's break-up: a few narrow resonances and one cancellation notch in the upper mids;
  * the high-frequency roll-off of the cone and the microphone;
  * the microphone's proximity and presence voicing (shelves and a broad peak);
  * cabinet reflections (back panel, side panels, neighbouring speakers) as delayed, darker
    copies of the direct sound;
  * on the long response, a short room tail: the cabinet's response smeared by exponentially
    decaying noise.

Everything is causal and minimum phase: the loudspeaker is a cascade of minimum-phase
second-order sections (zeros inside or on the unit circle), and reflections and the room are
applied as a factor (1 + R) whose magnitude response |R| stays below 1 at every frequency, so
(by Rouche's theorem) the product keeps every zero inside the unit circle. The direct sound
starts at sample 0, the peak is scaled to -1 dBFS, and a raised-cosine fade takes the end to
true zero (the last samples quantise to exactly 0).

The files reproduce fixed sample formats and chunk layouts (see CABINETS) so that the WAV reader
is exercised on the same shapes as the resources the program looks up.

Usage: tools/cabgen/cabgen.py [OUTPUT_DIR]   (default: resources/ beside this tool's repo)
The output is deterministic: the only random input is the room noise, from SEED.
"""

import os
import struct
import sys

import numpy as np
from scipy import signal

RATE = 48000
SEED = 20261231
PEAK_DBFS = -1.0


def peaking(f0, q, gain_db):
    """Cookbook peaking section (minimum phase for any gain)."""
    a = 10.0 ** (gain_db / 40.0)
    w0 = 2.0 * np.pi * f0 / RATE
    alpha = np.sin(w0) / (2.0 * q)
    b = [1.0 + alpha * a, -2.0 * np.cos(w0), 1.0 - alpha * a]
    den = [1.0 + alpha / a, -2.0 * np.cos(w0), 1.0 - alpha / a]
    return np.concatenate([np.array(b) / den[0], np.array(den) / den[0]])


def shelf(f0, q, gain_db, high):
    """Cookbook shelving section (minimum phase for any gain)."""
    a = 10.0 ** (gain_db / 40.0)
    w0 = 2.0 * np.pi * f0 / RATE
    cw, alpha = np.cos(w0), np.sin(w0) / (2.0 * q)
    s = 2.0 * np.sqrt(a) * alpha
    if high:
        b = [a * ((a + 1) + (a - 1) * cw + s), -2 * a * ((a - 1) + (a + 1) * cw), a * ((a + 1) + (a - 1) * cw - s)]
        den = [(a + 1) - (a - 1) * cw + s, 2 * ((a - 1) - (a + 1) * cw), (a + 1) - (a - 1) * cw - s]
    else:
        b = [a * ((a + 1) - (a - 1) * cw + s), 2 * a * ((a - 1) - (a + 1) * cw), a * ((a + 1) - (a - 1) * cw - s)]
        den = [(a + 1) + (a - 1) * cw + s, -2 * ((a - 1) + (a + 1) * cw), (a + 1) + (a - 1) * cw - s]
    return np.concatenate([np.array(b) / den[0], np.array(den) / den[0]])


def resonant_highpass(f0, q):
    """The loudspeaker in its box: a second-order high-pass with a resonant peak (double zero at DC)."""
    w0 = 2.0 * np.pi * f0 / RATE
    alpha = np.sin(w0) / (2.0 * q)
    cw = np.cos(w0)
    b = [(1 + cw) / 2, -(1 + cw), (1 + cw) / 2]
    den = [1 + alpha, -2 * cw, 1 - alpha]
    return np.concatenate([np.array(b) / den[0], np.array(den) / den[0]])


def lowpass(f0, q):
    w0 = 2.0 * np.pi * f0 / RATE
    alpha = np.sin(w0) / (2.0 * q)
    cw = np.cos(w0)
    b = [(1 - cw) / 2, 1 - cw, (1 - cw) / 2]
    den = [1 + alpha, -2 * cw, 1 - alpha]
    return np.concatenate([np.array(b) / den[0], np.array(den) / den[0]])


def speaker_sections(c):
    """Second-order sections of one loudspeaker, box and microphone voicing."""
    sos = [resonant_highpass(c["resonance"], c["resonanceQ"]),
           peaking(c["box"], 1.4, c["boxGain"]),
           shelf(c["proximity"], 0.707, c["proximityGain"], high=False)]
    for f0, q, g in c["breakup"]:
        sos.append(peaking(f0, q, g))
    sos.append(peaking(c["presence"], 0.8, c["presenceGain"]))
    for f0, q in c["rolloff"]:
        sos.append(lowpass(f0, q))
    sos.append(shelf(c["air"], 0.707, c["airGain"], high=True))
    return np.array(sos)


def reflections(c, length, rng):
    """The factor R of (1 + R): reflections and the room, each a darker, delayed copy."""
    r = np.zeros(length)
    for delay_ms, gain, cutoff in c["reflections"]:
        d = int(round(delay_ms * 1e-3 * RATE))
        # A reflection loses highs on the cabinet walls and the way back: a short low-pass kernel.
        b, a = signal.butter(2, cutoff / (RATE / 2))
        kernel = signal.lfilter(b, a, np.r_[1.0, np.zeros(255)])
        kernel *= gain / np.sum(kernel)  # DC gain `gain`
        end = min(length, d + kernel.size)
        r[d:end] += kernel[: end - d]
    room = c.get("room")
    if room is not None:
        start = int(round(room["start_ms"] * 1e-3 * RATE))
        t = np.arange(length - start) / RATE
        envelope = np.exp(-6.907755 * t / room["rt60"])  # -60 dB after rt60 seconds
        noise = rng.standard_normal(t.size) * envelope
        # The room absorbs highs faster than lows: a gentle low-pass on the tail.
        b, a = signal.butter(1, room["cutoff"] / (RATE / 2))
        noise = signal.lfilter(b, a, noise)
        tail = np.zeros(length)
        tail[start:] = noise
        spectrum = np.abs(np.fft.rfft(tail, 1 << int(np.ceil(np.log2(4 * length)))))
        tail *= room["peak"] / np.max(spectrum)
        r += tail
    # Keep |R| < 1 on the unit circle so that (1 + R) stays minimum phase.
    n_fft = 1 << int(np.ceil(np.log2(4 * length)))
    worst = np.max(np.abs(np.fft.rfft(r, n_fft)))
    if worst >= 0.95:
        r *= 0.95 / worst
    return r


def render(c, rng):
    frames = c["frames"]
    work = frames + 8192  # render past the end so the fade, not the filter's start, shapes it
    impulse = np.zeros(work)
    impulse[0] = 1.0
    direct = signal.sosfilt(speaker_sections(c), impulse)
    r = reflections(c, work, rng)
    h = direct + signal.fftconvolve(direct, r)[:work]
    h = h[:frames]
    # Raised-cosine fade over the last part, ending at exactly zero.
    fade = int(frames * c["fade"])
    h[frames - fade:] *= 0.5 + 0.5 * np.cos(np.pi * np.arange(1, fade + 1) / fade)
    h *= 10.0 ** (PEAK_DBFS / 20.0) / np.max(np.abs(h))
    return h


# The five cabinets in index order, with the sample format and chunk layout of each file.
CABINETS = [
    dict(file="Greenback606.wav", frames=8907, format="pcm24", layout="plain",
         resonance=78.0, resonanceQ=1.25, box=135.0, boxGain=2.5, proximity=180.0, proximityGain=2.0,
         breakup=[(1250.0, 1.2, 2.5), (2450.0, 3.0, 5.5), (3650.0, 4.5, 3.5), (3050.0, 6.0, -6.0)],
         presence=2000.0, presenceGain=1.5, rolloff=[(5200.0, 0.75), (7800.0, 0.6)],
         air=9000.0, airGain=-6.0, fade=0.55,
         reflections=[(1.05, 0.32, 3500.0), (2.70, 0.18, 2500.0), (4.40, 0.08, 1800.0)]),
    dict(file="Greenback57.wav", frames=9542, format="pcm24", layout="plain",
         resonance=82.0, resonanceQ=1.1, box=150.0, boxGain=1.5, proximity=200.0, proximityGain=-1.0,
         breakup=[(1400.0, 1.0, 1.5), (2700.0, 2.5, 4.0), (4400.0, 3.0, 5.0), (3400.0, 5.0, -5.0)],
         presence=5000.0, presenceGain=4.0, rolloff=[(6400.0, 0.8), (9000.0, 0.6)],
         air=10000.0, airGain=-4.0, fade=0.55,
         reflections=[(0.95, 0.28, 4000.0), (2.45, 0.15, 3000.0), (5.10, 0.07, 2000.0)]),
    dict(file="Vintage3057.wav", frames=57420, format="pcm24", layout="plain",
         resonance=92.0, resonanceQ=1.6, box=170.0, boxGain=3.0, proximity=160.0, proximityGain=1.0,
         breakup=[(1500.0, 2.0, -3.5), (2800.0, 2.2, 7.0), (5100.0, 3.5, 5.0), (4000.0, 6.0, -7.0)],
         presence=3500.0, presenceGain=2.0, rolloff=[(6000.0, 0.9), (8500.0, 0.7)],
         air=11000.0, airGain=-8.0, fade=0.35,
         reflections=[(1.20, 0.30, 3000.0), (3.10, 0.20, 2200.0), (6.30, 0.10, 1500.0)],
         room=dict(start_ms=7.0, rt60=0.85, cutoff=4500.0, peak=0.45)),
    dict(file="MesaV30SM57.wav", frames=818, format="float32", layout="float_junk",
         resonance=112.0, resonanceQ=0.85, box=190.0, boxGain=1.0, proximity=240.0, proximityGain=1.5,
         breakup=[(2200.0, 2.5, 4.5), (4600.0, 3.0, 4.0), (3300.0, 5.0, -4.0)],
         presence=4000.0, presenceGain=2.5, rolloff=[(7000.0, 0.8), (10000.0, 0.6)],
         air=12000.0, airGain=-5.0, fade=0.5,
         reflections=[(0.60, 0.22, 5000.0), (1.60, 0.10, 3500.0)]),
    dict(file="EVM12L4x12Blend.wav", frames=32768, format="pcm24", layout="junk_first_with_metadata",
         resonance=66.0, resonanceQ=1.0, box=110.0, boxGain=2.0, proximity=150.0, proximityGain=1.5,
         breakup=[(650.0, 0.9, 2.0), (1900.0, 1.5, 1.5), (3300.0, 2.5, 2.5), (2500.0, 4.0, -2.5)],
         presence=2800.0, presenceGain=1.0, rolloff=[(4800.0, 0.7), (7000.0, 0.55)],
         air=8000.0, airGain=-7.0, fade=0.4,
         # Four speakers blended: path differences to the other cones, then the cabinet walls.
         reflections=[(0.22, 0.30, 6000.0), (0.41, 0.22, 5000.0), (0.63, 0.15, 4000.0),
                      (1.80, 0.15, 2500.0), (3.90, 0.08, 1800.0)],
         room=dict(start_ms=5.0, rt60=0.32, cutoff=3500.0, peak=0.30)),
]


def chunk(name, payload):
    data = name.encode("ascii") + struct.pack("<I", len(payload)) + payload
    return data + (b"\0" if len(payload) & 1 else b"")


def encode(h, fmt):
    if fmt == "float32":
        return h.astype("<f4").tobytes()
    q = np.clip(np.round(h * 8388608.0), -8388608, 8388607).astype("<i4")
    return b"".join(int(v).to_bytes(3, "little", signed=True) for v in q)


def wav_bytes(c, h):
    frames = c["frames"]
    data = encode(h, c["format"])
    if c["format"] == "float32":
        # Format tag 3 (IEEE float) with the 18-byte form of the format chunk (cbSize = 0).
        fmt = chunk("fmt ", struct.pack("<HHIIHHH", 3, 1, RATE, RATE * 4, 4, 32, 0))
    else:
        fmt = chunk("fmt ", struct.pack("<HHIIHH", 1, 1, RATE, RATE * 3, 3, 24))
    data_chunk = chunk("data", data)
    if c["layout"] == "plain":
        body = fmt + data_chunk
    elif c["layout"] == "float_junk":
        # JUNK sized so that the audio data starts at byte 4096.
        junk_payload = 4096 - (12 + len(fmt) + 8 + 8)
        body = fmt + chunk("JUNK", bytes(junk_payload)) + data_chunk
    else:
        info = chunk("ISFT", b"Strumvale cabgen".ljust(32, b"\0")[:31] + b"\0")
        listing = chunk("LIST", b"INFO" + info)
        # smpl: manufacturer, product, period (ns), MIDI unity note, pitch fraction, SMPTE format,
        # SMPTE offset, loop count, sampler data size; no loops.
        smpl = chunk("smpl", struct.pack("<9I", 0, 0, 1000000000 // RATE, 60, 0, 0, 0, 0, 0))
        # inst: unshifted note, fine tune, gain, low/high note, low/high velocity (7 bytes + pad).
        inst = chunk("inst", struct.pack("<BbbBBBB", 60, 0, 0, 0, 127, 1, 127))
        body = chunk("JUNK", bytes(28)) + fmt + data_chunk + listing + smpl + inst
    out = b"RIFF" + struct.pack("<I", 4 + len(body)) + b"WAVE" + body
    assert len(h) == frames
    return out


def check(c, h):
    """Refuses to write a response that breaks the rules the program relies on."""
    assert abs(np.max(np.abs(h)) - 10.0 ** (PEAK_DBFS / 20.0)) < 1e-6
    assert abs(h[0]) > 10.0 ** (-60.0 / 20.0), c["file"] + ": the direct sound must start at sample 0"
    assert h[-1] == 0.0


def check_minimum_phase(c, h):
    # Minimum phase: the energy builds up at least as fast as in the cepstral minimum-phase
    # response of the same magnitude (the fastest possible build-up).
    n_fft = 1 << int(np.ceil(np.log2(8 * len(h))))
    mag = np.maximum(np.abs(np.fft.fft(h, n_fft)), 1e-12)
    cep = np.fft.ifft(np.log(mag)).real
    fold = np.zeros(n_fft)
    fold[0] = cep[0]
    fold[1:n_fft // 2] = 2.0 * cep[1:n_fft // 2]
    fold[n_fft // 2] = cep[n_fft // 2]
    minimum = np.fft.ifft(np.exp(np.fft.fft(fold))).real[: len(h)]
    ours, best = np.cumsum(h ** 2), np.cumsum(minimum ** 2)
    worst = np.min(ours[:2048] / best[:2048])
    assert worst > 0.97, "%s: energy build-up %.3f of the minimum-phase one" % (c["file"], worst)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "resources")
    rng = np.random.default_rng(SEED)
    for c in CABINETS:
        h = render(c, rng)
        check_minimum_phase(c, h)
        if c["format"] == "pcm24":
            h = np.round(h * 8388608.0) / 8388608.0
        else:
            h = h.astype(np.float32).astype(np.float64)
        check(c, h)
        blob = wav_bytes(c, h)
        with open(os.path.join(out_dir, c["file"]), "wb") as f:
            f.write(blob)
        print("%s: %d frames, %d bytes" % (c["file"], c["frames"], len(blob)))


if __name__ == "__main__":
    main()
