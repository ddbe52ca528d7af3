"""The capture network in PyTorch, mirroring the C++ inference exactly, and the ".svmodel" file.

Layout of one layer (single precision throughout):
    acc[o] = bias[o] + inputMix[o] * d + sum_j sum_c conv[o][c][j] * x[t - (k - 1 - j) * dilation][c]
    a      = leaky_relu(acc, 0.01)
    skip  += a
    x      = x + mixBias + mix @ a            (the next layer's input)
then y = headBias + sum_t sum_c head[c][t] * skip[t - 15 + t'][c], times outputGain.
"""
import struct
import zlib

import numpy as np
import torch
import torch.nn as nn
import torch.nn.functional as F

CHANNELS = 8
HEAD = 16
LEAK = 0.01

# The shipped topology: 23 layers, receptive field 6347 samples.
_BLOCK = [(1, 6), (3, 6), (7, 6), (17, 6), (41, 6), (101, 6), (239, 6)]
SHIPPED_SHAPES = _BLOCK + _BLOCK + [(1, 15), (13, 15)] + _BLOCK


def weight_count(shapes):
    return 8 + sum(64 * k + 88 for _, k in shapes) + 130


def receptive_field(shapes):
    return HEAD + sum(d * (k - 1) for d, k in shapes)


class CaptureNet(nn.Module):
    def __init__(self, shapes=SHIPPED_SHAPES):
        super().__init__()
        self.shapes = list(shapes)
        self.inW = nn.Parameter(torch.empty(CHANNELS).uniform_(-1.0, 1.0))
        self.convs = nn.ModuleList()
        self.inputMix = nn.ParameterList()
        self.mixes = nn.ModuleList()
        for d, k in self.shapes:
            conv = nn.Conv1d(CHANNELS, CHANNELS, k, dilation=d, bias=True)
            nn.init.normal_(conv.weight, 0.0, (1.0 / (CHANNELS * k)) ** 0.5)
            nn.init.normal_(conv.bias, 0.0, 0.02)
            self.convs.append(conv)
            self.inputMix.append(nn.Parameter(torch.randn(CHANNELS) * 0.1))
            mix = nn.Conv1d(CHANNELS, CHANNELS, 1, bias=True)
            nn.init.normal_(mix.weight, 0.0, 0.1)
            nn.init.zeros_(mix.bias)
            self.mixes.append(mix)
        self.head = nn.Conv1d(CHANNELS, 1, HEAD, bias=True)
        nn.init.normal_(self.head.weight, 0.0, 0.02)
        nn.init.zeros_(self.head.bias)
        self.register_buffer("outputGain", torch.ones(()))

    @property
    def receptive_field(self):
        return receptive_field(self.shapes)

    def forward(self, d):
        """d: (batch, time) -> (batch, time - receptive_field + 1); output n sees inputs n..n+rf-1."""
        x = d[:, None, :] * self.inW[None, :, None]
        skip = None
        for (dil, k), conv, im, mix in zip(self.shapes, self.convs, self.inputMix, self.mixes):
            off = dil * (k - 1)
            d = d[:, off:]
            acc = conv(x) + im[None, :, None] * d[:, None, :]
            a = F.leaky_relu(acc, LEAK)
            skip = a if skip is None else skip[:, :, off:] + a
            x = x[:, :, off:] + mix(a)
        return self.head(skip)[:, 0, :] * self.outputGain

    def zero_silence(self):
        """Moves the head bias so a long silence gives 0 (the state the C++ warm-up reaches)."""
        with torch.no_grad():
            y0 = self.forward(torch.zeros(1, self.receptive_field)).item()
            self.head.bias -= y0 / float(self.outputGain)

    # -- the file -------------------------------------------------------------------------------
    def weights(self):
        """Every weight in file order, as float32."""
        parts = [self.inW.detach().reshape(-1)]
        for conv, im, mix in zip(self.convs, self.inputMix, self.mixes):
            parts += [conv.weight.detach().reshape(-1),      # [out][in][tap], tap 0 the oldest
                      conv.bias.detach().reshape(-1),
                      im.detach().reshape(-1),
                      mix.weight.detach().reshape(-1),       # [out][in]
                      mix.bias.detach().reshape(-1)]
        parts += [self.head.weight.detach().reshape(-1),     # [channel][tap], tap 0 the oldest
                  self.head.bias.detach().reshape(-1),
                  self.outputGain.detach().reshape(-1)]
        return torch.cat(parts).to(torch.float32).numpy()

    def to_bytes(self, sample_rate=48000):
        w = self.weights()
        if not np.all(np.isfinite(w)):
            raise ValueError("non-finite weight; refusing to write the model")
        assert w.size == weight_count(self.shapes)
        body = b"".join(struct.pack("<II", d, k) for d, k in self.shapes) + w.astype("<f4").tobytes()
        header = struct.pack("<4sIIIIIII", b"SVMD", 1, sample_rate, CHANNELS, len(self.shapes), HEAD,
                             w.size, zlib.crc32(body) & 0xFFFFFFFF) + bytes(32)
        return header + body

    @classmethod
    def from_bytes(cls, data):
        magic, version, rate, ch, n, head, wc, crc = struct.unpack_from("<4sIIIIIII", data, 0)
        if magic != b"SVMD" or version != 1 or ch != CHANNELS or head != HEAD:
            raise ValueError("not a version-1 SVMD file")
        if zlib.crc32(data[64:]) & 0xFFFFFFFF != crc:
            raise ValueError("SVMD checksum failed")
        shapes = [struct.unpack_from("<II", data, 64 + 8 * i) for i in range(n)]
        net = cls(shapes)
        w = torch.from_numpy(np.frombuffer(data, "<f4", wc, 64 + 8 * n).astype(np.float32))
        pos = 0

        def take(t):
            nonlocal pos
            t.copy_(w[pos:pos + t.numel()].reshape(t.shape))
            pos += t.numel()

        with torch.no_grad():
            take(net.inW)
            for conv, im, mix in zip(net.convs, net.inputMix, net.mixes):
                take(conv.weight); take(conv.bias); take(im); take(mix.weight); take(mix.bias)
            take(net.head.weight); take(net.head.bias); take(net.outputGain)
        return net
