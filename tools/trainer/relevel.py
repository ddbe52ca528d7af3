#!/usr/bin/python3
"""Brings a full-rig capture trained against the cabinet file's own level to the level its
mended teacher gives (train.py, amp_teacher), and writes its probe output again.

    relevel.py resources/MetalFullRig.svmodel --amp 2,0.6,0.5,0.5,0.5,0.5,0.5,0.5 \
        --cabinet resources/MesaV30SM57.wav --probe tests/engine/neural/probes/MetalFullRig.probe.f32

The full-rig teacher once convolved the amplifier with the response file as stored (its peak at
-1 dBFS), 22 to 24 dB hotter than the engine's cabinet stage plays any response. The teacher now
plays the cabinet at the engine's level and at the loudness the default cabinet gives the same
amplifier. The cabinet is linear, so the mended teacher's output is the old one times a constant
g, and the network that fits it best is the old one with its output times g: the error-to-signal
ratios, which are relative to the teacher's energy, stay what they were. The network's last stage
is linear (y = (headBias + head * skip) * outputGain), so g goes into the head's weights and bias
and the output gain stays 1, as in every freshly trained file. Give it a file as first trained
(against the response file's level): a second run would scale it again.
"""
import argparse
import sys
from pathlib import Path

import numpy as np
import torch

sys.path.insert(0, str(Path(__file__).resolve().parent))
from svnet import CaptureNet  # noqa: E402
from train import REPO, amp_teacher, probe_signal, run_full  # noqa: E402


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("model")
    ap.add_argument("--amp", required=True, help="the amplifier settings the capture was trained with")
    ap.add_argument("--cabinet", required=True, help="the cabinet response the capture was trained with")
    ap.add_argument("--cabinet-samples", type=int, default=6000)
    ap.add_argument("--teacher-bin", default=str(REPO / "build/tools/svteacher"))
    ap.add_argument("--probe", required=True, help="where to write the network's output on the probe")
    ap.add_argument("--out", help="the re-levelled file (default: the model file itself)")
    a = ap.parse_args()

    net = CaptureNet.from_bytes(Path(a.model).read_bytes())
    gain = amp_teacher(a.amp, a.cabinet, a.teacher_bin, a.cabinet_samples)[2]
    x = probe_signal(4096)
    before = run_full(net, x)
    with torch.no_grad():
        net.head.weight.mul_(gain)
        net.head.bias.mul_(gain)
    after = run_full(net, x)
    silence = run_full(net, np.zeros(4 * net.receptive_field, np.float32))
    if not np.max(np.abs(silence)) < 1e-4:
        raise SystemExit(f"re-levelled model is not silent on silence: {np.max(np.abs(silence))}")
    # The output is the old one times the gain, to single precision.
    deviation = np.sqrt(np.sum((after - gain * before) ** 2) / np.sum((gain * before) ** 2))
    if not deviation < 1e-5:
        raise SystemExit(f"re-levelled output deviates from the scaled output by {deviation:.2e}")
    data = net.to_bytes()
    if np.max(np.abs(run_full(CaptureNet.from_bytes(data), x) - after)) != 0.0:
        raise SystemExit("the written file does not read back to the same network")
    Path(a.out or a.model).write_bytes(data)
    after.astype("<f4").tofile(a.probe)
    print(f"{Path(a.model).stem}: output x {gain:.6f} ({20 * np.log10(gain):+.2f} dB), probe {a.probe}")


if __name__ == "__main__":
    main()
