"""Our own pedal circuits, the teachers of the pedal captures.

Each is written as its circuit: a pre-filter that sets which frequencies drive the clipper, a
clipping stage (diodes in an op-amp feedback loop, or a diode pair to ground), a tone filter and an
output level chosen so a typical guitar level leaves at about the level it came in (these pedals
feed an amplifier). The compressor is a feed-forward design: a peak detector with separate attack
and release, a soft-knee gain computer and make-up gain. Everything runs at 48 kHz; the clippers
run at 4x oversampling so the teacher itself does not alias.
"""
import numpy as np
from scipy import signal

FS = 48000
OS = 4


def _lp1(fc, fs):
    return signal.bilinear([1.0], [1.0 / (2 * np.pi * fc), 1.0], fs)


def _hp1(fc, fs):
    return signal.bilinear([1.0 / (2 * np.pi * fc), 0.0], [1.0 / (2 * np.pi * fc), 1.0], fs)


def _peak(fc, q, gain_db, fs):
    a = 10 ** (gain_db / 40)
    w = 2 * np.pi * fc / fs
    alpha = np.sin(w) / (2 * q)
    b = [1 + alpha * a, -2 * np.cos(w), 1 - alpha * a]
    den = [1 + alpha / a, -2 * np.cos(w), 1 - alpha / a]
    return np.array(b) / den[0], np.array(den) / den[0]


def _lp2(fc, q, fs):
    w = 2 * np.pi * fc / fs
    alpha = np.sin(w) / (2 * q)
    c = np.cos(w)
    b = np.array([(1 - c) / 2, 1 - c, (1 - c) / 2])
    a = np.array([1 + alpha, -2 * c, 1 - alpha])
    return b / a[0], a / a[0]


def _filt(ba, x):
    return signal.lfilter(ba[0], ba[1], x)


def _diode_pair(v, vf, n_fwd=1, n_rev=1):
    """Current-limited diode clipper: soft, and asymmetric when the two sides stack differently."""
    pos = vf * n_fwd * np.tanh(v / (vf * n_fwd))
    neg = vf * n_rev * np.tanh(v / (vf * n_rev))
    return np.where(v >= 0, pos, neg)


def _feedback_clipper(v, vf, n_fwd, n_rev):
    """Diodes across an op-amp's feedback resistor: the gained signal is limited to the diode
    voltage with a smooth knee (an asinh-like law)."""
    pos = vf * n_fwd * np.arcsinh(v / (vf * n_fwd)) / np.arcsinh(4.0) * 1.0
    neg = vf * n_rev * np.arcsinh(v / (vf * n_rev)) / np.arcsinh(4.0) * 1.0
    return np.where(v >= 0, pos, neg)


def _up(x):
    return signal.resample_poly(x, OS, 1)


def _down(x):
    return signal.resample_poly(x, 1, OS)


class Overdrive:
    """Op-amp overdrive: the clipping branch sees the input through a high-pass (the mid hump),
    is gained and limited by feedback diodes, then rides on the clean input; a tone low-pass and
    the level follow."""

    def __init__(self, hp_hz, gain, vf, n_fwd, n_rev, mid_hz, mid_db, tone_hz, level, dry=1.0):
        self.hp_hz, self.gain, self.vf = hp_hz, gain, vf
        self.n_fwd, self.n_rev = n_fwd, n_rev
        self.mid_hz, self.mid_db, self.tone_hz, self.level, self.dry = mid_hz, mid_db, tone_hz, level, dry

    def __call__(self, x):
        fs = FS * OS
        u = _up(np.asarray(x, np.float64))
        pre = _filt(_peak(self.mid_hz, 0.8, self.mid_db, fs), u)
        branch = _filt(_hp1(self.hp_hz, fs), pre) * self.gain
        branch = _filt(_lp1(8000.0, fs), branch)        # the feedback capacitor
        clipped = _feedback_clipper(branch, self.vf, self.n_fwd, self.n_rev)
        y = self.dry * pre + clipped
        y = _down(y)
        y = _filt(_lp2(self.tone_hz, 0.707, FS), y)
        y = _filt(_hp1(25.0, FS), y)                     # output coupling capacitor
        return (self.level * y).astype(np.float32)


class ClipperToGround:
    """Lead boost: a mid-hump pre-filter into a gain stage, a diode pair to ground, a tone filter."""

    def __init__(self, hp_hz, gain, vf, n_fwd, n_rev, mid_hz, mid_db, tone_hz, level):
        self.hp_hz, self.gain, self.vf, self.n_fwd, self.n_rev = hp_hz, gain, vf, n_fwd, n_rev
        self.mid_hz, self.mid_db, self.tone_hz, self.level = mid_hz, mid_db, tone_hz, level

    def __call__(self, x):
        fs = FS * OS
        u = _up(np.asarray(x, np.float64))
        v = _filt(_hp1(self.hp_hz, fs), u)
        v = _filt(_peak(self.mid_hz, 0.9, self.mid_db, fs), v) * self.gain
        v = _diode_pair(v, self.vf, self.n_fwd, self.n_rev)
        y = _down(v)
        y = _filt(_lp2(self.tone_hz, 0.6, FS), y)
        y = _filt(_hp1(25.0, FS), y)
        return (self.level * y).astype(np.float32)


class Compressor:
    """Feed-forward compressor: peak detector (attack/release), soft-knee gain computer in dB,
    make-up gain, and a touch of the dry signal."""

    def __init__(self, threshold_db=-22.0, ratio=4.0, knee_db=8.0, attack_ms=4.0, release_ms=90.0,
                 makeup_db=4.0, dry=0.1):
        self.t, self.r, self.k = threshold_db, ratio, knee_db
        self.att = np.exp(-1.0 / (attack_ms * 1e-3 * FS))
        self.rel = np.exp(-1.0 / (release_ms * 1e-3 * FS))
        self.makeup = 10 ** (makeup_db / 20)
        self.dry = dry

    def __call__(self, x):
        x = np.asarray(x, np.float64)
        rect = np.abs(x)
        env = np.empty_like(rect)
        e = 0.0
        att, rel = self.att, self.rel
        for i, v in enumerate(rect):          # the detector is recursive; plain loop
            c = att if v > e else rel
            e = c * e + (1 - c) * v
            env[i] = e
        lvl = 20 * np.log10(np.maximum(env, 1e-6))
        over = lvl - self.t
        gain_db = np.where(over <= -self.k / 2, 0.0,
                           np.where(over >= self.k / 2, (1 / self.r - 1) * over,
                                    (1 / self.r - 1) * (over + self.k / 2) ** 2 / (2 * self.k)))
        g = 10 ** (gain_db / 20)
        y = self.makeup * g * x * (1 - self.dry) + self.dry * x
        return y.astype(np.float32)


# The five captured pedals: resource name -> (teacher, description for the resource table).
PEDALS = {
    "CinderPedal": (Overdrive(hp_hz=720.0, gain=40.0, vf=0.55, n_fwd=1, n_rev=1, mid_hz=900.0, mid_db=2.0,
                              tone_hz=3200.0, level=0.18),
                    "op-amp overdrive, 720 Hz pre-high-pass, gain 40, symmetric feedback diodes, 3.2 kHz tone"),
    "SlatePedal": (Overdrive(hp_hz=500.0, gain=90.0, vf=0.55, n_fwd=1, n_rev=2, mid_hz=1100.0, mid_db=5.0,
                             tone_hz=4500.0, level=0.09),
                   "op-amp overdrive, 1.1 kHz mid hump, gain 90, asymmetric feedback diodes (1:2), 4.5 kHz tone"),
    "TS9LeadBoost": (ClipperToGround(hp_hz=300.0, gain=6.0, vf=0.6, n_fwd=1, n_rev=1, mid_hz=800.0, mid_db=7.0,
                                     tone_hz=5000.0, level=0.28),
                     "mid-hump lead boost, 800 Hz +7 dB, gain 6, diode pair to ground, 5 kHz tone"),
    "SD1LeadBoost": (ClipperToGround(hp_hz=450.0, gain=14.0, vf=0.5, n_fwd=1, n_rev=2, mid_hz=1000.0, mid_db=4.0,
                                     tone_hz=3800.0, level=0.2),
                     "lead boost, 1 kHz +4 dB, gain 14, asymmetric diodes to ground (1:2), 3.8 kHz tone"),
    "DiamondCompressor": (Compressor(),
                          "feed-forward compressor, -22 dB threshold, ratio 4, 8 dB knee, 4/90 ms, +4 dB make-up"),
}
