"""Training audio: DI-like guitar takes at levels across the drive range, plus sweeps, noise
bursts and silence. All generated here from a seed (plucked strings by the Karplus-Strong
recursion through a pickup resonance), or read from WAV files of DI takes (e.g. the DI generator's
output) when some are given."""
import wave

import numpy as np
from scipy import signal

FS = 48000


def _read_float_wav(path):
    """32-bit float WAV (format 3), which the wave module does not read: walk the RIFF chunks."""
    import struct
    data = open(path, "rb").read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise ValueError(f"{path}: not a WAV file")
    pos, fmt, samples = 12, None, None
    while pos + 8 <= len(data):
        cid, size = data[pos:pos + 4], struct.unpack_from("<I", data, pos + 4)[0]
        body = data[pos + 8:pos + 8 + size]
        if cid == b"fmt ":
            fmt = struct.unpack_from("<HHIIHH", body, 0)
        elif cid == b"data":
            samples = body
        pos += 8 + size + (size & 1)
    if fmt is None or samples is None or fmt[0] != 3 or fmt[5] != 32 or fmt[2] != FS:
        raise ValueError(f"{path}: unsupported WAV layout")
    return np.frombuffer(samples, "<f4").reshape(-1, fmt[1])[:, 0].copy()


def read_wav(path):
    try:
        return _read_wave_module(path)
    except wave.Error:
        return _read_float_wav(path)


def _read_wave_module(path):
    with wave.open(str(path), "rb") as w:
        n, ch, width, rate = w.getnframes(), w.getnchannels(), w.getsampwidth(), w.getframerate()
        raw = w.readframes(n)
    if rate != FS:
        raise ValueError(f"{path}: {rate} Hz, expected {FS}")
    if width == 2:
        x = np.frombuffer(raw, "<i2").astype(np.float32) / 32768.0
    elif width == 3:
        b = np.frombuffer(raw, np.uint8).reshape(-1, 3)
        x = ((b[:, 0].astype(np.int32) | (b[:, 1].astype(np.int32) << 8) | (b[:, 2].astype(np.int32) << 16))
             << 8 >> 8).astype(np.float32) / 8388608.0
    elif width == 4:
        x = np.frombuffer(raw, "<f4").astype(np.float32)
    else:
        raise ValueError(f"{path}: unsupported sample width {width}")
    return x.reshape(-1, ch)[:, 0].copy()


def write_wav(path, x):
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(FS)
        w.writeframes((np.clip(x, -1, 1) * 32767).astype("<i2").tobytes())


def pluck(rng, freq, seconds, brightness, decay):
    n = int(seconds * FS)
    period = max(2, int(round(FS / freq)))
    burst = rng.standard_normal(period)
    burst = signal.lfilter([1 - brightness], [1, -brightness], burst)   # pick softness
    exc = np.zeros(n)
    exc[:period] = burst
    g = decay
    a = np.zeros(period + 2)
    a[0] = 1.0
    a[period] = -g * 0.5
    a[period + 1] = -g * 0.5
    y = signal.lfilter([1.0], a, exc)
    return y


def pickup(x, rng):
    fc = rng.uniform(2500, 5500)
    w = 2 * np.pi * fc / FS
    q = rng.uniform(1.0, 3.0)
    alpha = np.sin(w) / (2 * q)
    c = np.cos(w)
    b = np.array([(1 - c) / 2, 1 - c, (1 - c) / 2])
    a = np.array([1 + alpha, -2 * c, 1 - alpha])
    return signal.lfilter(b / a[0], a / a[0], x)


def phrase(rng, seconds):
    """A take of picked single notes and chords with random dynamics."""
    n = int(seconds * FS)
    out = np.zeros(n)
    t = 0
    while t < n - FS // 10:
        chord = rng.random() < 0.35
        base = 82.41 * 2 ** (rng.integers(0, 30) / 12)
        notes = [base * 2 ** (s / 12) for s in ([0, 7, 12, 16] if chord else [0])]
        dur = rng.uniform(0.15, 1.6)
        vel = rng.uniform(0.2, 1.0)
        strum = int(rng.uniform(0.005, 0.025) * FS)
        for i, f in enumerate(notes):
            if f > 1400:
                continue
            s = pluck(rng, f, dur + 0.5, rng.uniform(0.1, 0.7), rng.uniform(0.990, 0.9995)) * vel
            if rng.random() < 0.3:                                   # palm mute
                s *= np.exp(-np.arange(s.size) / (0.08 * FS))
            start = t + i * strum
            m = min(s.size, n - start)
            if m > 0:
                out[start:start + m] += s[:m]
        t += int(dur * FS)
    out = pickup(out, rng)
    return out / (np.max(np.abs(out)) + 1e-9)


def sweep(rng, seconds):
    n = int(seconds * FS)
    t = np.arange(n) / FS
    f0, f1 = 40.0, rng.uniform(8000, 16000)
    k = np.log(f1 / f0) / seconds
    x = np.sin(2 * np.pi * f0 * (np.exp(k * t) - 1) / k)
    return x * np.minimum(1.0, np.minimum(t, seconds - t) / 0.02)


def noise_bursts(rng, seconds):
    n = int(seconds * FS)
    out = np.zeros(n)
    t = 0
    while t < n:
        length = int(rng.uniform(0.02, 0.4) * FS)
        gap = int(rng.uniform(0.0, 0.3) * FS)
        b = rng.standard_normal(length)
        if rng.random() < 0.5:
            b = signal.lfilter([1.0], [1.0, -rng.uniform(0.5, 0.98)], b)
        b *= np.exp(-np.arange(length) / (rng.uniform(0.01, 0.2) * FS))
        m = min(length, n - t)
        out[t:t + m] = b[:m] / (np.max(np.abs(b)) + 1e-9)
        t += length + gap
    return out


def level(rng):
    """Peak level of one piece: log-uniform over the range the engine feeds in (a DI take times
    the drive gain), with a few pieces driven into the +-8 clamp."""
    if rng.random() < 0.08:
        return rng.uniform(2.0, 8.0)
    return float(np.exp(rng.uniform(np.log(0.01), np.log(2.0))))


def build(seed, seconds, takes=()):
    """Returns one float32 signal of about `seconds`, pieces separated by short silences."""
    rng = np.random.default_rng(seed)
    pieces = []
    total = 0
    take_list = [t for t in takes]
    while total < seconds * FS:
        r = rng.random()
        if take_list and r < 0.45:
            src = take_list[rng.integers(0, len(take_list))]
            length = int(rng.uniform(2, 6) * FS)
            if src.size > length:
                start = rng.integers(0, src.size - length)
                p = src[start:start + length].astype(np.float64)
                p = p / (np.max(np.abs(p)) + 1e-9)
            else:
                p = src / (np.max(np.abs(src)) + 1e-9)
        elif r < 0.75:
            p = phrase(rng, rng.uniform(2, 6))
        elif r < 0.85:
            p = sweep(rng, rng.uniform(1, 3))
        elif r < 0.95:
            p = noise_bursts(rng, rng.uniform(0.5, 2))
        else:
            p = np.zeros(int(rng.uniform(0.2, 1.0) * FS))
        pieces.append(p * level(rng))
        pieces.append(np.zeros(int(rng.uniform(0.05, 0.3) * FS)))
        total += pieces[-2].size + pieces[-1].size
    return np.concatenate(pieces).astype(np.float32)
