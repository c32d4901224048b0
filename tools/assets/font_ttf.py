"""Builds "Silver.ttf" from the bitmap glyphs: every lit pixel becomes part of
a square outline, so the rasterised font keeps the pixel look at any size."""

import io

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

import glyphs as G

UNIT = 100                     # font units per grid pixel
UPM = G.EM * UNIT
# 2024-01-01 00:00:00 UTC in seconds since 1904-01-01; fixed so builds repeat.
FIXED_TIME = 3787200000


def _rectangles(pixels):
    """Covers the lit pixels with disjoint rectangles: horizontal runs, merged
    downwards while the run below has the same extent."""
    rows = {}
    for x, y in pixels:
        rows.setdefault(y, set()).add(x)
    runs = []
    for y in sorted(rows):
        xs = sorted(rows[y])
        start = prev = xs[0]
        for x in xs[1:] + [None]:
            if x is not None and x == prev + 1:
                prev = x
                continue
            runs.append((start, prev + 1, y))
            if x is not None:
                start = prev = x
    open_rects = {}
    rects = []
    for x0, x1, y in runs:
        key = (x0, x1)
        r = open_rects.get(key)
        if r is not None and r[3] == y:
            r[3] = y + 1
        else:
            r = [x0, x1, y, y + 1]
            open_rects[key] = r
            rects.append(r)
    return rects


def _draw_glyph(glyph):
    pen = TTGlyphPen(None)
    baseline_row = G.CAP_ROWS  # rows above this index stand on the baseline
    for x0, x1, y0, y1 in _rectangles(glyph.pixels):
        left, right = x0 * UNIT, x1 * UNIT
        top, bottom = (baseline_row - y0) * UNIT, (baseline_row - y1) * UNIT
        # Clockwise: filled in TrueType.
        pen.moveTo((left, bottom))
        pen.lineTo((left, top))
        pen.lineTo((right, top))
        pen.lineTo((right, bottom))
        pen.closePath()
    return pen.glyph()


def _notdef():
    pen = TTGlyphPen(None)
    w, h, t = 4 * UNIT, G.CAP_ROWS * UNIT, UNIT
    pen.moveTo((0, 0)); pen.lineTo((0, h)); pen.lineTo((w, h)); pen.lineTo((w, 0)); pen.closePath()
    pen.moveTo((t, t)); pen.lineTo((w - t, t)); pen.lineTo((w - t, h - t)); pen.lineTo((t, h - t)); pen.closePath()
    return pen.glyph()


def build_font():
    """Returns the bytes of the TrueType font."""
    glyph_map = G.build()
    chars = sorted(glyph_map)
    names = [".notdef"] + ["uni%04X" % ord(c) for c in chars]
    cmap = {ord(c): "uni%04X" % ord(c) for c in chars}
    outlines = {".notdef": _notdef()}
    metrics = {".notdef": (5 * UNIT, 0)}
    for c in chars:
        g = glyph_map[c]
        outlines["uni%04X" % ord(c)] = _draw_glyph(g)
        lsb = min((x for x, _ in g.pixels), default=0) * UNIT
        metrics["uni%04X" % ord(c)] = (g.advance * UNIT, lsb)

    fb = FontBuilder(UPM, isTTF=True)
    fb.setupGlyphOrder(names)
    fb.setupCharacterMap(cmap)
    fb.setupGlyf(outlines)
    fb.setupHorizontalMetrics(metrics)
    ascent, descent = G.ASCENT * UNIT, G.DESCENT * UNIT
    fb.setupHorizontalHeader(ascent=ascent, descent=-descent, lineGap=0)
    fb.setupNameTable({
        "familyName": "Silver",
        "styleName": "Medium",
        "uniqueFontIdentifier": "Silver Medium 1.0",
        "fullName": "Silver Medium",
        "psName": "Silver-Medium",
        "version": "Version 1.000",
    })
    fb.setupOS2(
        sTypoAscender=ascent, sTypoDescender=-descent, sTypoLineGap=0,
        usWinAscent=ascent, usWinDescent=descent,
        sxHeight=5 * UNIT, sCapHeight=G.CAP_ROWS * UNIT,
        version=4, usWeightClass=500, fsSelection=0x40 | 0x80,
        achVendID="MOGU",
    )
    fb.setupPost(isFixedPitch=0, underlinePosition=-UNIT, underlineThickness=UNIT)
    fb.setupHead(unitsPerEm=UPM, fontRevision=1.0, created=FIXED_TIME, modified=FIXED_TIME)
    # No hinting: the outlines already sit on the pixel grid of the design.
    fb.font["head"].flags |= 0x0008
    out = io.BytesIO()
    fb.font.save(out, reorderTables=True)
    return out.getvalue()
