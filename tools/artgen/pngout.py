"""A small, repeatable PNG writer: 8-bit RGBA, no time or text chunks, best filter per row,
maximum deflate compression. The same pixels always give the same bytes."""

import struct
import zlib

import numpy as np


def rgba_from_surface(surface):
    """Straight (not premultiplied) RGBA rows of a cairo ARGB32 image surface."""
    surface.flush()
    w, h = surface.get_width(), surface.get_height()
    stride = surface.get_stride()
    raw = np.ndarray(shape=(h, stride // 4, 4), dtype=np.uint8, buffer=surface.get_data())
    bgra = raw[:, :w, :].astype(np.uint32)
    a = bgra[..., 3]
    out = np.zeros((h, w, 4), dtype=np.uint8)
    nz = a > 0
    for src, dst in ((2, 0), (1, 1), (0, 2)):
        c = bgra[..., src]
        value = np.zeros_like(c)
        value[nz] = (c[nz] * 255 + a[nz] // 2) // a[nz]
        out[..., dst] = np.minimum(value, 255).astype(np.uint8)
    out[..., 3] = a.astype(np.uint8)
    return out


def _filtered(rows):
    """All five PNG filters of every row; picks the one with the smallest sum per row."""
    h, n = rows.shape
    x = rows.astype(np.int16)
    left = np.zeros_like(x)
    left[:, 4:] = x[:, :-4]
    up = np.zeros_like(x)
    up[1:, :] = x[:-1, :]
    upleft = np.zeros_like(x)
    upleft[1:, 4:] = x[:-1, :-4]
    p = left + up - upleft
    pa, pb, pc = np.abs(p - left), np.abs(p - up), np.abs(p - upleft)
    paeth = np.where((pa <= pb) & (pa <= pc), left, np.where(pb <= pc, up, upleft))
    candidates = [x, x - left, x - up, x - ((left + up) >> 1), x - paeth]
    candidates = [(c & 0xFF).astype(np.uint8) for c in candidates]
    cost = np.stack([np.abs(c.astype(np.int8).astype(np.int32)).sum(axis=1) for c in candidates])
    best = np.argmin(cost, axis=0)
    out = bytearray()
    for y in range(h):
        out.append(int(best[y]))
        out += candidates[best[y]][y].tobytes()
    return bytes(out)


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def encode(rgba):
    h, w, _ = rgba.shape
    header = struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)
    data = zlib.compress(_filtered(rgba.reshape(h, w * 4)), 9)
    return b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header) + _chunk(b"IDAT", data) + _chunk(b"IEND", b"")


def write(surface, path):
    with open(path, "wb") as f:
        f.write(encode(rgba_from_surface(surface)))
