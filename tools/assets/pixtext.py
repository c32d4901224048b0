"""Paints text with the game's pixel typeface into pictures, so painted
captions and the font the engine loads share one design."""

import numpy as np

import glyphs as G

_GLYPHS = G.build()


def text_mask(text, scale=1):
    """Boolean mask of the text, one grid pixel = scale x scale screen pixels.
    The mask spans the em box: ASCENT - CAP_ROWS rows above the cap line and
    DESCENT rows below the baseline."""
    width = sum(_GLYPHS[c].advance for c in text)
    if text:
        width -= G.SPACING if text[-1] != " " else 0
    top_pad = G.ASCENT - G.CAP_ROWS
    mask = np.zeros((G.EM, max(width, 1)), dtype=bool)
    x = 0
    for c in text:
        g = _GLYPHS[c]
        for px, py in g.pixels:
            mask[py + top_pad, x + px] = True
        x += g.advance
    return np.kron(mask, np.ones((scale, scale), dtype=bool))


def trim(mask):
    """Crops empty rows and columns; returns the mask and its (x, y) offset."""
    ys, xs = np.nonzero(mask)
    return mask[ys.min():ys.max() + 1, xs.min():xs.max() + 1], (int(xs.min()), int(ys.min()))


def dilate(mask, r):
    """Grows a mask by r pixels in the 8 directions (square pixels)."""
    out = mask.copy()
    h, w = mask.shape
    for dy in range(-r, r + 1):
        for dx in range(-r, r + 1):
            src = mask[max(0, -dy):h - max(0, dy), max(0, -dx):w - max(0, dx)]
            out[max(0, dy):max(0, dy) + src.shape[0], max(0, dx):max(0, dx) + src.shape[1]] |= src
    return out


def draw_text(img, text, x, y, scale, color, outline=None, outline_width=0, shadow=None):
    """Paints text into an RGBA numpy image with the cap line's top-left at
    (x, y). An outline of outline_width pixels and a drop shadow (offset,
    color) are optional. Returns the painted box (x0, y0, x1, y1)."""
    m = text_mask(text, scale)
    top = (G.ASCENT - G.CAP_ROWS) * scale
    m = m[top:]
    pad = outline_width + (abs(shadow[0]) if shadow else 0)
    canvas = np.zeros((m.shape[0] + 2 * pad, m.shape[1] + 2 * pad), dtype=bool)
    canvas[pad:pad + m.shape[0], pad:pad + m.shape[1]] = m
    ox, oy = x - pad, y - pad

    def paint(mask, col, dx=0, dy=0):
        ys, xs = np.nonzero(mask)
        ys = ys + oy + dy
        xs = xs + ox + dx
        keep = (ys >= 0) & (ys < img.shape[0]) & (xs >= 0) & (xs < img.shape[1])
        img[ys[keep], xs[keep]] = col

    body = canvas
    if outline is not None and outline_width:
        ring = dilate(canvas, outline_width)
        if shadow:
            paint(ring, shadow[1], shadow[0], shadow[0])
        paint(ring, outline)
    elif shadow:
        paint(body, shadow[1], shadow[0], shadow[0])
    paint(body, color)
    return (x, y, x + m.shape[1], y + m.shape[0])


def text_width(text, scale=1):
    return text_mask(text, scale).shape[1]
