"""Full-screen pictures around the battle: checkerboard, menu, win,
game over, the maker's logo, and the title lettering."""

import math

import numpy as np
from PIL import Image, ImageDraw

import art
import charms
import monster
import pixtext

CHECK_DARK = (16, 3, 6, 255)
CHECK_RED = (58, 10, 16, 255)


def checkerboard(seed=1):
    rng = np.random.default_rng(seed)
    low = art.checkerboard(300, 300, 15, CHECK_DARK, CHECK_RED, rng, noise=2)
    return art.upscale(low, 2)


def _glow(img, cx, cy, rx, ry, color, strength):
    """A banded radial glow painted over the picture."""
    h, w = img.shape[:2]
    ys, xs = np.mgrid[0:h, 0:w]
    d = np.sqrt(((xs - cx) / rx) ** 2 + ((ys - cy) / ry) ** 2)
    a = np.clip(1 - d, 0, 1)
    a = np.floor(a * 6) / 6 * strength
    rgb = img[..., :3].astype(np.float64)
    col = np.array(color[:3], dtype=np.float64)
    img[..., :3] = np.round(rgb * (1 - a[..., None]) + col * a[..., None]).astype(np.uint8)


def _rotated(card, angle):
    im = Image.fromarray(card, "RGBA").rotate(angle, resample=Image.NEAREST, expand=True)
    return np.array(im)


def menu_picture():
    img = checkerboard(2)
    _glow(img, 300, 300, 260, 220, (120, 16, 24), 0.8)
    # Floor shadow, then Mogu, sealed and calm.
    shadow = art.canvas(300, 40)
    m = np.zeros((40, 300), dtype=bool)
    ys, xs = np.mgrid[0:40, 0:300]
    m[((xs - 150) / 150) ** 2 + ((ys - 20) / 20) ** 2 < 1] = True
    shadow[m] = (0, 0, 0, 150)
    art.blend(img, 150, 428, shadow)
    mogu = art.upscale(monster.draw(2, 0.0), 2)
    art.blend(img, 123, 150, mogu[:, :, :])
    # Cut off the body at the floor line so Mogu stands in the light.
    cards = charms.all_cards()
    for letter, x, y, angle in (("A", 40, 200, 18), ("F", 520, 170, -22), ("I", 60, 360, -8), ("K", 505, 350, 14)):
        art.blend(img, x, y, _rotated(cards[letter], angle))
    credit = "art, sound & code by Tamvelk"
    w = pixtext.text_width(credit, 2)
    pixtext.draw_text(img, credit, 600 - w - 12, 578, 2, art.BONE, shadow=(2, art.BLACK))
    return img


def win_picture():
    img = checkerboard(3)
    _glow(img, 300, 250, 260, 200, (90, 12, 18), 0.7)
    mogu = art.upscale(monster.draw(1, 0.0, defeated=True), 2)
    # Defeated: slumped low and tilted, pinned by charms.
    im = Image.fromarray(mogu, "RGBA").rotate(-12, resample=Image.NEAREST, expand=True)
    mogu = np.array(im)
    art.blend(img, 300 - mogu.shape[1] // 2, 120, mogu)
    cards = charms.all_cards()
    for letter, x, y, angle in (("E", 170, 260, 25), ("G", 390, 240, -30), ("J", 280, 330, 5),
                                ("B", 210, 160, -15), ("L", 360, 170, 35)):
        art.blend(img, x, y, _rotated(cards[letter], angle))
    art.rect(img, 0, 470, 600, 600, (10, 2, 4, 255))
    art.rect(img, 0, 470, 600, 472, art.CRIMSON)
    pixtext.draw_text(img, "You Win !", 30, 488, 6, art.WHITE, art.BLOOD, 3)
    pixtext.draw_text(img, 'Press "enter" to continue', 32, 556, 3, art.BONE, shadow=(3, art.BLACK))
    return img


def gameover_picture():
    rng = np.random.default_rng(4)
    low = art.checkerboard(300, 300, 15, (22, 3, 6, 255), (70, 10, 16, 255), rng, noise=2)
    # Red splash: a ragged blob with drips, drawn at half resolution.
    im = Image.new("L", (300, 300), 0)
    d = ImageDraw.Draw(im)
    pts = []
    for i in range(48):
        a = 2 * math.pi * i / 48
        r = 92 + 16 * math.sin(5 * a) + 10 * math.sin(11 * a + 1) + rng.uniform(-6, 6)
        pts.append((150 + r * math.cos(a), 140 + 0.62 * r * math.sin(a)))
    d.polygon(pts, fill=255)
    for x, length in ((90, 70), (118, 40), (160, 90), (196, 55), (222, 30)):
        d.rectangle((x, 140, x + 5, 140 + length), fill=255)
        d.ellipse((x - 2, 136 + length, x + 7, 145 + length), fill=255)
    for _ in range(14):
        a = rng.uniform(0, 2 * math.pi)
        r = rng.uniform(110, 140)
        s = rng.uniform(2, 6)
        x, y = 150 + r * math.cos(a), 140 + 0.62 * r * math.sin(a)
        d.ellipse((x - s, y - s, x + s, y + s), fill=255)
    splash = np.array(im) > 0
    low[splash] = (150, 14, 22, 255)
    inner = np.array(im.resize((300, 300))) > 0
    edge = splash & ~np.roll(splash, 2, axis=0)
    low[edge] = (200, 34, 38, 255)
    img = art.upscale(low, 2)
    text = "Game Over"
    w = pixtext.text_width(text, 8)
    pixtext.draw_text(img, text, (600 - w) // 2, 232, 8, art.WHITE, art.INK, 4, shadow=(4, (60, 0, 6, 255)))
    art.rect(img, 0, 500, 600, 600, (10, 2, 4, 255))
    art.rect(img, 0, 500, 600, 502, art.CRIMSON)
    died = "You Died..."
    w = pixtext.text_width(died, 4)
    pixtext.draw_text(img, died, (600 - w) // 2, 516, 4, art.BRIGHT_RED, art.BLACK, 2)
    cont = 'Press "enter" to continue'
    w = pixtext.text_width(cont, 2)
    pixtext.draw_text(img, cont, (600 - w) // 2, 566, 2, art.BONE, shadow=(2, art.BLACK))
    del inner
    return img


def maker_logo():
    """White line drawing on black: a paper lantern with a flame, the maker's
    name and tagline."""
    low = art.canvas(300, 300, art.BLACK)
    im = Image.new("L", (300, 300), 0)
    d = ImageDraw.Draw(im)
    cx = 150
    d.line((cx, 40, cx, 62), fill=255, width=2)
    d.rectangle((cx - 22, 62, cx + 22, 70), outline=255, width=2)
    d.ellipse((cx - 44, 66, cx + 44, 176), outline=255, width=2)
    d.line((cx, 68, cx, 174), fill=255, width=2)
    for k in (14, 28):
        d.ellipse((cx - k, 66, cx + k, 176), outline=255, width=2)
    d.rectangle((cx - 22, 172, cx + 22, 180), outline=255, width=2)
    d.line((cx, 180, cx, 196), fill=255, width=2)
    d.polygon([(cx - 5, 196), (cx + 5, 196), (cx, 206)], outline=255)
    drawing = np.array(im) > 0
    low[drawing] = art.WHITE
    img = art.upscale(low, 2)
    name = "TAMVELK"
    w = pixtext.text_width(name, 7)
    pixtext.draw_text(img, name, (600 - w) // 2, 440, 7, art.WHITE)
    tag = "small games lit by paper lanterns"
    w = pixtext.text_width(tag, 2)
    pixtext.draw_text(img, tag, (600 - w) // 2, 510, 2, (200, 200, 200, 255))
    return img


def title_lettering():
    img = art.canvas(505, 96)
    dark = (28, 4, 8, 255)
    # "Mogu" sits up and to the left so the tail of its g clears "Vorlith".
    x_top, x_bot = 115, 215
    pixtext.draw_text(img, "Mogu", x_top, 4, 6, art.WHITE, dark, 3)
    pixtext.draw_text(img, "Vorlith", x_bot, 49, 6, art.WHITE, dark, 3)
    wb = pixtext.text_width("Vorlith", 6)
    # Brush-line flourishes with diamond ends.
    for x0, x1, y in ((12, x_top - 16, 24), (x_bot + wb + 16, 493, 70)):
        art.rect(img, x0 - 2, y - 3, x1 + 2, y + 5, dark)
        art.rect(img, x0, y - 1, x1, y + 3, art.WHITE)
        for x in (x0, x1):
            for k in range(6):
                art.rect(img, x - 6 + k, y + 1 - k - 1, x + 6 - k, y + 1 + k + 1, dark)
            for k in range(5):
                art.rect(img, x - 4 + k, y + 1 - k, x + 4 - k, y + 1 + k, art.WHITE)
    return img
