"""Mogu, the monster: a horned shadow demon drawn at half resolution.

Stages: 1 calm (sealed by a talisman on its brow, breathing slowly),
2 angry (seal torn, eyes open, claws raised, smoke), 3 furious (roaring,
burning). `draw(stage, phase)` gives one low-resolution picture; phase in
[0, 1) runs once around the stage's loop, so evenly spaced phases animate
smoothly and the last frame leads back into the first.
"""

import math

import numpy as np
from PIL import Image, ImageDraw

import art

LW, LH = 177, 148          # one sheet frame at half resolution
SCALE = 2

SKIN = (58, 14, 22, 255)
SKIN_LIGHT = (96, 26, 34, 255)
SKIN_DARK = (30, 6, 12, 255)
HORN = (214, 196, 170, 255)
HORN_DARK = (140, 112, 96, 255)
EYE = (255, 214, 72, 255)
EYE_HOT = (255, 246, 200, 255)
MOUTH = (20, 2, 4, 255)
TONGUE = (170, 30, 40, 255)
TOOTH = (240, 232, 214, 255)


def _mask(w, h, draw_fn):
    im = Image.new("L", (w, h), 0)
    draw_fn(ImageDraw.Draw(im))
    return np.array(im) > 0


def _shade(img, mask, base, light, dark, d=2):
    """Flat fill with a lit top-left rim and a shadowed bottom-right rim."""
    img[mask] = base
    h, w = mask.shape
    up = np.zeros_like(mask)
    up[d:, d:] = mask[:-d, :-d]
    down = np.zeros_like(mask)
    down[:-d, :-d] = mask[d:, d:]
    img[mask & ~up] = light
    img[mask & ~down] = dark


def _flames(img, cx, base_y, width, height, phase, count, colors, seed):
    """Tongues of fire rising from base_y; each flickers on whole turns of the
    phase so the loop closes."""
    rng = np.random.default_rng(seed)
    offsets = rng.random(count)
    for i in range(count):
        x = cx - width // 2 + int((i + 0.5) * width / count)
        t = 2 * math.pi * (phase + offsets[i])
        hgt = height * (0.55 + 0.3 * math.sin(t) + 0.15 * math.sin(2 * t + i))
        sway = 2.0 * math.sin(t + i * 0.7)
        for layer, col in enumerate(colors):
            k = 1.0 - 0.22 * layer
            top = base_y - hgt * k
            half = max(2.0, 7.0 * k)
            mid = base_y - hgt * k * 0.45
            pts = [(x - half, base_y), (x - half * 0.9 + sway * 0.3, mid),
                   (x - half * 0.35 + sway * 0.7, mid - hgt * k * 0.3), (x + sway * k * 1.4, top),
                   (x + half * 0.45 + sway * 0.7, mid - hgt * k * 0.25), (x + half * 0.9 + sway * 0.3, mid),
                   (x + half, base_y)]
            m = _mask(img.shape[1], img.shape[0], lambda d: d.polygon(pts, fill=255))
            img[m] = col


def draw(stage, phase, defeated=False):
    img = art.canvas(LW, LH)
    t = 2 * math.pi * phase
    cx = LW // 2
    if stage == 1:
        bob = round(1.5 * math.sin(t))
        shake = 0
    elif stage == 2:
        bob = round(2 * math.sin(t))
        shake = 0
    else:
        bob = round(2 * math.sin(t))
        shake = round(1.5 * math.sin(2 * t))
    if defeated:
        bob, shake = 0, 0
    hx = cx + shake
    hy = 66 + bob          # head centre

    # Back fire and smoke, behind the body.
    if stage == 2 and not defeated:
        _flames(img, cx, 150, 150, 40, phase, 9, [art.BLOOD, art.CRIMSON], 7)
    if stage == 3 and not defeated:
        _flames(img, cx, 150, 170, 90, phase, 13,
                [art.CRIMSON, art.RED, art.BRIGHT_RED, art.EMBER], 11)

    # Shoulders and body.
    body = _mask(LW, LH, lambda d: d.ellipse((cx - 58 + shake, hy + 16, cx + 58 + shake, hy + 130), fill=255))
    _shade(img, body, SKIN, SKIN_LIGHT, SKIN_DARK)

    # Red sigil scars on the chest, glowing brighter as the seal breaks.
    glow = {1: art.BLOOD, 2: art.CRIMSON, 3: art.BRIGHT_RED}[stage]
    if defeated:
        glow = art.BLOOD
    bx, by = hx, hy + 52
    art.rect(img, bx - 1, by, bx + 2, by + 34, glow)
    art.rect(img, bx - 14, by + 8, bx + 15, by + 10, glow)
    for k in range(8):
        art.rect(img, bx - 22 + k, by + 18 + k, bx - 20 + k, by + 19 + k, glow)
        art.rect(img, bx + 20 - k, by + 18 + k, bx + 22 - k, by + 19 + k, glow)
    m = _mask(LW, LH, lambda d: d.ellipse((bx - 6, by + 22, bx + 6, by + 34), outline=255, width=2))
    img[m] = glow

    # Arms: hanging when calm, raised claws otherwise.
    for side in (-1, 1):
        if stage == 1 or defeated:
            sx, sy = hx + side * 50, hy + 36
            ex, ey = hx + side * 64, hy + 74
            claw_y = ey + 4
        else:
            lift = 14 if stage == 2 else 26
            wave = math.sin(t + (0 if side < 0 else math.pi)) * (2 if stage == 2 else 4)
            sx, sy = hx + side * 50, hy + 34
            ex, ey = hx + side * 72, hy + 30 - lift + wave
            claw_y = ey - 6
        arm = _mask(LW, LH, lambda d: d.line((sx, sy, ex, ey), fill=255, width=15))
        _shade(img, arm, SKIN, SKIN_LIGHT, SKIN_DARK)
        hand = _mask(LW, LH, lambda d: d.ellipse((ex - 9, ey - 8, ex + 9, ey + 8), fill=255))
        _shade(img, hand, SKIN, SKIN_LIGHT, SKIN_DARK)
        for k in (-1, 0, 1):
            tip_x = ex + k * 6
            if stage == 1 or defeated:
                claw = [(tip_x - 2, ey + 6), (tip_x + 2, ey + 6), (tip_x + k, claw_y + 9)]
            else:
                claw = [(tip_x - 2, ey - 6), (tip_x + 2, ey - 6), (tip_x + k * 2, claw_y - 8)]
            m = _mask(LW, LH, lambda d: d.polygon(claw, fill=255))
            img[m] = HORN

    # Horns.
    for side in (-1, 1):
        base_x = hx + side * 22
        tip = (hx + side * 44, hy - 50)
        pts = [(base_x - 7, hy - 22), (base_x + 7, hy - 26), tip]
        if side > 0:
            pts = [(base_x + 7, hy - 22), (base_x - 7, hy - 26), tip]
        m = _mask(LW, LH, lambda d: d.polygon(pts, fill=255))
        _shade(img, m, HORN, (250, 240, 222, 255), HORN_DARK, 1)
        for ring in (0.35, 0.6):
            ry = int(hy - 24 + (tip[1] - hy + 24) * ring)
            rxm = int(base_x + (tip[0] - base_x) * ring)
            art.rect(img, rxm - 3, ry, rxm + 4, ry + 1, HORN_DARK)

    # Head.
    head = _mask(LW, LH, lambda d: d.ellipse((hx - 36, hy - 34, hx + 36, hy + 34), fill=255))
    _shade(img, head, SKIN, SKIN_LIGHT, SKIN_DARK)
    # Jaw plate.
    jaw = _mask(LW, LH, lambda d: d.ellipse((hx - 28, hy + 4, hx + 28, hy + 40), fill=255))
    _shade(img, jaw, SKIN, SKIN_LIGHT, SKIN_DARK)

    # Eyes.
    ey = hy - 6
    for side in (-1, 1):
        ex = hx + side * 15
        if defeated:
            for k in range(-4, 5):
                art.rect(img, ex + k, ey + k, ex + k + 2, ey + k + 1, EYE)
                art.rect(img, ex + k, ey - k, ex + k + 2, ey - k + 1, EYE)
        elif stage == 1:
            # Sleepy lids, opening a hair on the in-breath.
            lid = 2 if math.sin(t) > 0 else 1
            art.rect(img, ex - 7, ey, ex + 8, ey + lid, EYE)
            art.rect(img, ex - 8, ey - 2, ex + 9, ey, SKIN_DARK)
        else:
            hot = EYE if stage == 2 else EYE_HOT
            m = _mask(LW, LH, lambda d: d.ellipse((ex - 8, ey - 5, ex + 8, ey + 5), fill=255))
            img[m] = hot
            pupil = (200, 20, 20, 255) if stage == 2 else art.RED
            art.rect(img, ex - 1, ey - 4, ex + 2, ey + 5, pupil)
            # Angry brow slanting towards the nose.
            brow = [(ex - side * 10, ey - 4), (ex + side * 10, ey - 11), (ex + side * 10, ey - 15), (ex - side * 10, ey - 8)]
            m = _mask(LW, LH, lambda d: d.polygon(brow, fill=255))
            img[m] = SKIN_DARK

    # Mouth.
    my = hy + 20
    if defeated:
        art.rect(img, hx - 14, my, hx + 15, my + 2, MOUTH)
        art.rect(img, hx + 6, my + 2, hx + 10, my + 7, TONGUE)
    elif stage == 1:
        art.rect(img, hx - 16, my, hx + 17, my + 2, MOUTH)
        for fx in (hx - 10, hx + 9):
            m = _mask(LW, LH, lambda d: d.polygon([(fx - 2, my + 2), (fx + 3, my + 2), (fx, my + 8)], fill=255))
            img[m] = TOOTH
    else:
        open_h = 9 if stage == 2 else 14 + round(3 * math.sin(2 * t))
        m = _mask(LW, LH, lambda d: d.ellipse((hx - 20, my - 4, hx + 20, my + open_h), fill=255))
        img[m] = MOUTH
        m = _mask(LW, LH, lambda d: d.ellipse((hx - 10, my + open_h - 7, hx + 10, my + open_h + 1), fill=255))
        img[m & (img[..., 0] == MOUTH[0])] = TONGUE
        for k in range(-3, 4):
            fx = hx + k * 6
            up = [(fx - 2, my - 3), (fx + 3, my - 3), (fx, my + (5 if abs(k) == 2 else 2))]
            m = _mask(LW, LH, lambda d: d.polygon(up, fill=255))
            img[m] = TOOTH
            low = [(fx - 2, my + open_h - 1), (fx + 3, my + open_h - 1), (fx, my + open_h - 5)]
            m = _mask(LW, LH, lambda d: d.polygon(low, fill=255))
            img[m & (np.abs(img[..., 0].astype(int) - MOUTH[0]) < 160)] = TOOTH

    # The sealing talisman on its brow: whole when calm, torn when angry.
    if stage in (1, 2) or defeated:
        tx, ty = hx - 5, hy - 40
        rows = 18 if (stage == 1 or defeated) else 9
        angle_shift = 0 if stage == 1 or defeated else 2
        for r in range(rows):
            dx = (r * angle_shift) // 9
            art.rect(img, tx + dx, ty + r, tx + dx + 11, ty + r + 1, art.PAPER)
        art.rect(img, tx + 1, ty + 2, tx + 10, ty + 4, art.RED)
        art.rect(img, tx + 5, ty + 5, tx + 6, ty + rows - 2, art.RED)
        if stage == 2 and not defeated:
            # Ragged torn edge.
            for k in range(0, 11, 2):
                art.rect(img, tx + 2 + k, ty + rows, tx + 3 + k, ty + rows + 1 + (k % 3), art.PAPER_DARK)

    # Furious: embers licking up in front of the body.
    if stage == 3 and not defeated:
        _flames(img, cx, 150, 130, 36, phase + 0.5, 9, [art.RED, art.EMBER, art.PAPER_LIGHT], 23)

    art.outline(img, art.INK)
    return img


def sheet_frames():
    """The 12 drawn frames of the sheet: 2 calm, 4 angry, 6 furious."""
    frames = [draw(1, i / 2) for i in range(2)]
    frames += [draw(2, i / 4) for i in range(4)]
    frames += [draw(3, i / 6) for i in range(6)]
    return frames


def sheet():
    img = art.canvas(LW * SCALE * 5, LH * SCALE * 3)
    for i, f in enumerate(sheet_frames()):
        x, y = (i % 5) * LW * SCALE, (i // 5) * LH * SCALE
        img[y:y + LH * SCALE, x:x + LW * SCALE] = art.upscale(f, SCALE)
    return img
