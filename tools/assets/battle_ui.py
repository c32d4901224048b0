"""Pictures of the battle screen: the frame, its shadow overlay, the arena,
the portrait, the respawn button and the spare text box.

Every box here is placed around the spots where the battle scene draws:
arena at (11, 10) 354 x 296, message text from (20, 320), portrait at
(400, 37), bars at x 513..517 and 548..552 rising from y 105, weakness card
centred on (478, 200), button centred on (481, 335), tray x 11..588
y 374..589 with the hint line from y 580.
"""

import numpy as np

import art
import charms
import pixtext

HEART = [
    ".rr.rr.",
    "rwrrrrr",
    "rrrrrrr",
    ".rrrrr.",
    "..rrr..",
    "...r...",
]
DROP = [
    "...b...",
    "..bbb..",
    ".bbbbb.",
    "bwbbbbb",
    "bwbbbbb",
    ".bbbbb.",
]
_ICON_COLORS = {"r": art.BRIGHT_RED, "w": art.PAPER_LIGHT, "b": art.MANA, "k": art.INK}


def panel(img, x0, y0, x1, y1, fill=art.NIGHT):
    """A red-and-black panel: black rim, crimson band, red inner line,
    gold rivets in the corners. (x1, y1) is exclusive."""
    if fill is not None:
        art.rect(img, x0, y0, x1, y1, fill)
    art.frame(img, x0, y0, x1, y1, art.BLACK)
    art.frame(img, x0 + 1, y0 + 1, x1 - 1, y1 - 1, art.CRIMSON, 2)
    art.rect(img, x0 + 1, y0 + 1, x1 - 1, y0 + 2, art.RED)   # lit top edge
    art.frame(img, x0 + 3, y0 + 3, x1 - 3, y1 - 3, art.INK)
    for cx, cy in ((x0 + 1, y0 + 1), (x1 - 3, y0 + 1), (x0 + 1, y1 - 3), (x1 - 3, y1 - 3)):
        art.rect(img, cx, cy, cx + 2, cy + 2, art.GOLD)


def _cloth(w, h, seed):
    """Dark red cloth: a faint diamond lattice over near-black."""
    rng = np.random.default_rng(seed)
    img = art.canvas(w, h, art.NIGHT)
    ys, xs = np.mgrid[0:h, 0:w]
    lattice = ((xs + ys) % 24 == 0) | ((xs - ys) % 24 == 0)
    img[lattice] = art.DUSK
    speck = rng.random((h, w)) < 0.02
    img[speck & ~lattice] = (32, 8, 11, 255)
    return img


def heart_icon(scale=2):
    return art.pattern(HEART, _ICON_COLORS, scale)


def frame_picture():
    img = art.checkerboard(600, 600, 24, art.INK, (20, 5, 8, 255))
    # Arena and message line.
    panel(img, 6, 5, 370, 311, art.BLACK)
    panel(img, 6, 311, 370, 371)
    art.rect(img, 10, 315, 366, 367, (30, 7, 10, 255))
    # Portrait box and bar box.
    panel(img, 393, 30, 480, 128, art.BLACK)
    panel(img, 486, 30, 584, 128)
    for bx in (511, 546):
        art.rect(img, bx, 33, bx + 8, 107, art.BLACK)
        art.frame(img, bx, 33, bx + 8, 107, art.BLOOD)
        for ty in range(40, 105, 10):  # tick marks beside the slot
            art.rect(img, bx - 3, ty, bx - 1, ty + 1, art.CRIMSON)
    art.blend(img, 508, 110, heart_icon())
    art.blend(img, 543, 110, art.pattern(DROP, _ICON_COLORS, 2))
    # Weakness box with a sunken card slot.
    panel(img, 383, 132, 584, 238)
    art.rect(img, 458, 164, 498, 236, art.BLACK)
    art.frame(img, 458, 164, 498, 236, art.CRIMSON)
    art.frame(img, 459, 165, 497, 235, art.BLOOD)
    # Legend of the two healing charms.
    panel(img, 383, 239, 584, 314)
    cards = charms.all_cards()
    for card, x, label in ((cards["D"], 391, "HP"), (cards["C"], 488, "MP")):
        art.rect(img, x - 1, 243, x + 33, 309, art.BLACK)
        img[244:308, x:x + 32] = card
        pixtext.draw_text(img, "Heal", x + 38, 256, 2, art.BONE, shadow=(2, art.BLACK))
        pixtext.draw_text(img, label, x + 38, 280, 2, art.BRIGHT_RED, shadow=(2, art.BLACK))
    # Socket behind the respawn button.
    panel(img, 377, 316, 590, 371, (16, 4, 6, 255))
    # Charm tray and the hint strip at its foot.
    panel(img, 4, 371, 596, 600, None)
    img[375:596, 8:592] = _cloth(584, 221, 5)
    art.rect(img, 8, 576, 592, 577, art.CRIMSON)
    art.rect(img, 8, 577, 592, 596, art.INK)
    return img


def shadow_picture():
    img = art.canvas(600, 600)
    alpha = np.zeros((600, 600))

    def vignette(x0, y0, x1, y1, depth, strength):
        ys, xs = np.mgrid[y0:y1, x0:x1]
        d = np.minimum.reduce([xs - x0, x1 - 1 - xs, ys - y0, y1 - 1 - ys]).astype(np.float64)
        # Banded falloff in 2-pixel steps keeps the pixel-art look.
        d = (d // 2) * 2
        a = strength * np.clip(1 - d / depth, 0, 1) ** 1.6
        alpha[y0:y1, x0:x1] = np.maximum(alpha[y0:y1, x0:x1], a)

    vignette(11, 10, 365, 306, 40, 200)
    vignette(11, 315, 365, 367, 14, 150)
    vignette(397, 34, 476, 124, 14, 170)
    vignette(490, 34, 580, 124, 16, 140)
    vignette(387, 136, 580, 234, 18, 150)
    img[..., 3] = np.round(alpha).astype(np.uint8)
    img[..., :3] = (8, 0, 2)
    # Trough under the monster's health bar, and its heart.
    art.rect(img, 33, 22, 357, 30, (0, 0, 0, 210))
    art.frame(img, 33, 22, 357, 30, (110, 16, 22, 255))
    art.blend(img, 17, 20, heart_icon())
    return img


def arena_picture():
    w, h = 354, 296
    lw, lh = w // 2, h // 2
    low = art.canvas(lw, lh, art.NIGHT)
    ys, xs = np.mgrid[0:lh, 0:lw]
    # Floor darkening towards the bottom, a ritual circle where Mogu stands.
    low[ys > 100] = (30, 7, 11, 255)
    low[ys > 122] = (36, 8, 12, 255)
    cx, cy = lw / 2, 128
    r = ((xs - cx) / 64) ** 2 + ((ys - cy) / 14) ** 2
    low[(r > 0.82) & (r < 1.0)] = art.BLOOD
    r2 = ((xs - cx) / 48) ** 2 + ((ys - cy) / 10) ** 2
    low[(r2 > 0.75) & (r2 < 1.0)] = (62, 12, 18, 255)
    # Hanging talisman strips along the back wall.
    for k, x in enumerate(range(14, lw - 10, 30)):
        length = 14 + (k * 7) % 12
        art.rect(low, x, 6, x + 5, 6 + length, (96, 74, 30, 255))
        art.rect(low, x + 1, 8, x + 4, 9, (120, 30, 30, 255))
        art.rect(low, x + 2, 10, x + 3, 4 + length, (120, 30, 30, 255))
    img = art.upscale(low, 2)
    art.frame(img, 0, 0, w, h, art.RED, 2)
    art.frame(img, 2, 2, w - 2, h - 2, art.CRIMSON, 2)
    art.frame(img, 4, 4, w - 4, h - 4, art.INK)
    art.blend(img, 6, 10, heart_icon())
    return img


def player_picture():
    """A hooded exorcist, the player, on dark red."""
    P = {
        "k": art.INK, "h": (40, 12, 18, 255), "H": (70, 20, 28, 255), "s": (236, 196, 160, 255),
        "S": (196, 146, 116, 255), "e": art.BLACK, "r": art.RED, "y": art.PAPER, "Y": art.PAPER_DARK,
        "w": art.BONE, "c": art.CRIMSON, "b": art.BLOOD, "m": (150, 70, 60, 255), "g": art.GOLD,
    }
    rows = [
        "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
        "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
        "bbbbbbbbbbbbbbkkkkkkkkkbbbbbbbbbbbbbb",
        "bbbbbbbbbbbbkkhhhhhhhhhkkbbbbbbbbbbbb",
        "bbbbbbbbbbbkhhhHHHHHHHhhhkbbbbbbbbbbb",
        "bbbbbbbbbbkhhHHHHHHHHHHHhhkbbbbbbbbbb",
        "bbbbbbbbbkhhHHHHHHHHHHHHHhhkbbbbbbbbb",
        "bbbbbbbbkhhHHHHHHHHHHHHHHHhhkbbbbbbbb",
        "bbbbbbbbkhHHHHHHHHHHHHHHHHHhkbbbbbbbb",
        "bbbbbbbkhhHHcccccccccccccHHhhkbbbbbbb",
        "bbbbbbbkhHHcyyyyyyyyyyyyycHHhkbbbbbbb",
        "bbbbbbbkhHHcyrryyrrryyrrycHHhkbbbbbbb",
        "bbbbbbbkhHHcyyyyyyyyyyyyycHHhkbbbbbbb",
        "bbbbbbkhhHkkkkkkkkkkkkkkkkkHhhkbbbbbb",
        "bbbbbbkhHkkssssssssssssssskkHhkbbbbbb",
        "bbbbbbkhHkssssssssssssssssskHhkbbbbbb",
        "bbbbbbkhHksseeeessssseeeessskHhkbbbbb",
        "bbbbbbkhHksswwewssssswewwssskHhkbbbbb",
        "bbbbbbkhHksssSSssssssSSssssskHhkbbbbb",
        "bbbbbbkhHkssssssssSssssssssskHhkbbbbb",
        "bbbbbbkhHkssssssssSSsssssssskHhkbbbbb",
        "bbbbbbkhHkSssssssssssssssssSkHhkbbbbb",
        "bbbbbbkhHkSsssssmmmmmsssssSSkHhkbbbbb",
        "bbbbbbkhHkkSSssssssssssssSSkkHhkbbbbb",
        "bbbbbbkhhHkkSSSSSSSSSSSSSSkkHhhkbbbbb",
        "bbbbbkhhHHHkkkkkkkkkkkkkkkkHHHhhkbbbb",
        "bbbbkhhHHHHHhhhhhhhhhhhhhhhHHHHHhhkbb",
        "bbbkhhHHHHHHhhhhhhyyyhhhhhhHHHHHHhhkb",
        "bbkhhHHHHHHHhhhhhhyryhhhhhhHHHHHHHhhk",
        "bkhhHHHHHHHHHhhhhhyryhhhhhHHHHHHHHHhk",
        "bkhHHHHHHHHHHHhhhhyryhhhhHHHHHHHHHHhk",
        "khhHHHHHHHHHHHHhhhyyyhhhHHHHHHHHHHHhk",
        "khHHHHHgHHHHHHHHhhhhhhhHHHHHHHHgHHHhk",
        "khHHHHHgHHHHHHHHHhhhhhHHHHHHHHHgHHHhk",
        "khHHHHHgHHHHHHHHHHhhhHHHHHHHHHHgHHHhk",
        "khHHHHHgHHHHHHHHHHHhHHHHHHHHHHHgHHHhk",
        "khHHHHHgHHHHHHHHHHHHHHHHHHHHHHHgHHHhk",
        "khHHHHHgHHHHHHHHHHHHHHHHHHHHHHHgHHHhk",
        "khHHHHHgHHHHHHHHHHHHHHHHHHHHHHHgHHHhk",
        "khHHHHHgHHHHHHHHHHHHHHHHHHHHHHHgHHHhk",
        "khHHHHHgHHHHHHHHHHHHHHHHHHHHHHHgHHHhk",
        "khHHHHHgHHHHHHHHHHHHHHHHHHHHHHHgHHHhk",
    ]
    low = art.pattern(rows, P)
    img = art.upscale(low, 2)[:, :73]
    return np.ascontiguousarray(img)


def button_picture():
    w, h = 219, 45
    img = art.canvas(w, h)
    art.rect(img, 2, 0, w - 2, h, art.BLACK)
    art.rect(img, 0, 2, w, h - 2, art.BLACK)
    art.rect(img, 2, 2, w - 2, h - 2, art.RED)
    art.rect(img, 2, 2, w - 2, 5, art.BRIGHT_RED)
    art.rect(img, 2, h - 8, w - 2, h - 2, art.CRIMSON)
    art.frame(img, 2, 2, w - 2, h - 2, art.BLOOD)
    art.rect(img, 3, 3, w - 3, 4, (255, 110, 96, 255))
    for x in (8, w - 12):
        art.rect(img, x, 19, x + 4, 23, art.GOLD)
        art.rect(img, x + 1, 20, x + 3, 22, art.PAPER_LIGHT)
    text = "Refresh Spell Lists"
    tw = pixtext.text_width(text, 2)
    pixtext.draw_text(img, text, (w - tw) // 2, 14, 2, art.WHITE, shadow=(2, art.BLOOD))
    return img


def text_box_picture():
    img = art.canvas(354, 56)
    panel(img, 0, 0, 354, 56, (30, 7, 10, 255))
    return img
