"""Shared palette and small drawing helpers for the pixel art.

Pictures are numpy arrays of shape (h, w, 4), uint8 RGBA. Most art is drawn
at a low resolution and enlarged by whole factors with `upscale`.
"""

import io
import zlib

import numpy as np
from PIL import Image

# Palette: dark reds and blacks, talisman yellow, a little bone white.
BLACK = (0, 0, 0, 255)
INK = (12, 4, 6, 255)
NIGHT = (24, 6, 9, 255)
DUSK = (44, 10, 14, 255)
BLOOD = (78, 14, 20, 255)
CRIMSON = (128, 22, 28, 255)
RED = (190, 30, 34, 255)
BRIGHT_RED = (232, 58, 48, 255)
EMBER = (255, 120, 64, 255)
GOLD = (214, 160, 52, 255)
PAPER = (236, 196, 82, 255)
PAPER_LIGHT = (250, 222, 128, 255)
PAPER_DARK = (186, 132, 40, 255)
PAPER_EDGE = (120, 72, 22, 255)
BONE = (238, 228, 210, 255)
WHITE = (255, 255, 255, 255)
GREY = (120, 104, 108, 255)
MANA = (60, 96, 230, 255)
MANA_LIGHT = (140, 176, 255, 255)
CLEAR = (0, 0, 0, 0)


def canvas(w, h, color=CLEAR):
    img = np.zeros((h, w, 4), dtype=np.uint8)
    img[:, :] = color
    return img


def upscale(img, k):
    return np.repeat(np.repeat(img, k, axis=0), k, axis=1)


def rect(img, x0, y0, x1, y1, color):
    """Fills [x0, x1) x [y0, y1), clipped to the picture."""
    h, w = img.shape[:2]
    x0, x1 = max(0, x0), min(w, x1)
    y0, y1 = max(0, y0), min(h, y1)
    if x0 < x1 and y0 < y1:
        img[y0:y1, x0:x1] = color


def frame(img, x0, y0, x1, y1, color, t=1):
    rect(img, x0, y0, x1, y0 + t, color)
    rect(img, x0, y1 - t, x1, y1, color)
    rect(img, x0, y0, x0 + t, y1, color)
    rect(img, x1 - t, y0, x1, y1, color)


def blend(img, x0, y0, layer):
    """Alpha-composites an RGBA layer onto img at (x0, y0), clipped."""
    h, w = img.shape[:2]
    lh, lw = layer.shape[:2]
    ax0, ay0 = max(0, x0), max(0, y0)
    ax1, ay1 = min(w, x0 + lw), min(h, y0 + lh)
    if ax0 >= ax1 or ay0 >= ay1:
        return
    src = layer[ay0 - y0:ay1 - y0, ax0 - x0:ax1 - x0].astype(np.float64) / 255.0
    dst = img[ay0:ay1, ax0:ax1].astype(np.float64) / 255.0
    sa = src[..., 3:4]
    da = dst[..., 3:4]
    oa = sa + da * (1 - sa)
    rgb = np.where(oa > 0, (src[..., :3] * sa + dst[..., :3] * da * (1 - sa)) / np.maximum(oa, 1e-9), 0)
    out = np.concatenate([rgb, oa], axis=-1)
    img[ay0:ay1, ax0:ax1] = np.round(out * 255).astype(np.uint8)


def paint_mask(img, mask, color, x0=0, y0=0):
    """Sets every pixel where mask is true (mask placed at x0, y0)."""
    h, w = img.shape[:2]
    ys, xs = np.nonzero(mask)
    ys = ys + y0
    xs = xs + x0
    keep = (ys >= 0) & (ys < h) & (xs >= 0) & (xs < w)
    img[ys[keep], xs[keep]] = color


def pattern(rows, colors, scale=1):
    """Turns a list of strings into an RGBA layer; '.' is transparent and
    every other character is looked up in colors."""
    h, w = len(rows), len(rows[0])
    img = canvas(w, h)
    for y, row in enumerate(rows):
        if len(row) != w:
            raise ValueError("ragged pattern row %r" % row)
        for x, c in enumerate(row):
            if c != ".":
                img[y, x] = colors[c]
    return upscale(img, scale) if scale > 1 else img


def outline(img, color, solid_alpha=128):
    """Adds a 1-pixel outline (4-neighbourhood) around the opaque shape."""
    a = img[..., 3] >= solid_alpha
    grown = a.copy()
    grown[1:, :] |= a[:-1, :]
    grown[:-1, :] |= a[1:, :]
    grown[:, 1:] |= a[:, :-1]
    grown[:, :-1] |= a[:, 1:]
    ring = grown & ~a
    img[ring] = color
    return img


def checkerboard(w, h, cell, dark, light, rng=None, noise=0):
    img = canvas(w, h, dark)
    ys, xs = np.mgrid[0:h, 0:w]
    on = ((xs // cell) + (ys // cell)) % 2 == 1
    img[on] = light
    if rng is not None and noise:
        jitter = rng.integers(-noise, noise + 1, size=(h, w, 1))
        rgb = img[..., :3].astype(np.int16) + jitter
        img[..., :3] = np.clip(rgb, 0, 255).astype(np.uint8)
    return img


def png_bytes(img):
    """8-bit RGBA PNG bytes; PIL writes no time chunk, so output repeats."""
    if img.dtype != np.uint8 or img.ndim != 3 or img.shape[2] != 4:
        raise ValueError("pictures must be uint8 RGBA")
    out = io.BytesIO()
    Image.fromarray(img, "RGBA").save(out, format="PNG", optimize=False, compress_level=9)
    return out.getvalue()


def crc_of(data):
    return zlib.crc32(data) & 0xFFFFFFFF
