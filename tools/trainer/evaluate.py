#!/usr/bin/python3
"""Error-to-signal ratio of a trained capture file against its teacher on held-out DI takes.

    evaluate.py resources/CinderPedal.svmodel --pedal CinderPedal --di take1.wav take2.wav ...
    evaluate.py resources/JCM800Head.svmodel --amp 1,0.35,... [--cabinet IR.wav] --di ...

Each take is peak-normalised and played at three levels (peaks 0.05, 0.3 and 1.5), the file is
read back with the trainer's network (which matches the C++ inference to 1e-4), and the ESR over
all of it is printed.
"""
import argparse
import sys
from pathlib import Path

import numpy as np
import torch

sys.path.insert(0, str(Path(__file__).resolve().parent))
import didata  # noqa: E402
import pedals  # noqa: E402
from svnet import CaptureNet  # noqa: E402
from train import REPO, amp_teacher, esr, run_full  # noqa: E402


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("model")
    ap.add_argument("--pedal", choices=sorted(pedals.PEDALS))
    ap.add_argument("--amp")
    ap.add_argument("--cabinet")
    ap.add_argument("--cabinet-samples", type=int, default=6000)
    ap.add_argument("--teacher-bin", default=str(REPO / "build/tools/svteacher"))
    ap.add_argument("--di", nargs="+", required=True)
    ap.add_argument("--threads", type=int, default=2)
    a = ap.parse_args()
    torch.set_num_threads(a.threads)
    if a.pedal:
        teacher = pedals.PEDALS[a.pedal][0]
    else:
        teacher = amp_teacher(a.amp, a.cabinet, a.teacher_bin, a.cabinet_samples)[0]
    net = CaptureNet.from_bytes(Path(a.model).read_bytes())
    pieces = []
    for path in a.di:
        x = didata.read_wav(path)
        x = x / (np.max(np.abs(x)) + 1e-9)
        for peak in (0.05, 0.3, 1.5):
            pieces += [x * peak, np.zeros(4800)]
    x = np.concatenate(pieces).astype(np.float32)
    print(f"{Path(a.model).stem}: ESR {esr(run_full(net, x), teacher(x)):.4f} on {len(a.di)} DI takes at 3 levels")


if __name__ == "__main__":
    main()
