"""What the program's window shows, judged from its pixels alone: the load screen, the splash,
the menu, the battle HUD (bar lengths in pixels, the message line) and charm pictures."""
import os

import numpy as np
from PIL import Image, ImageFont

from e2e_x11 import SIZE

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")

# Where the battle draws its HUD (window pixels; see game/battle_scene.cpp).
MONSTER_BAR_ROW, MONSTER_BAR_X, MONSTER_BAR_FULL = 25, 35, 320
HP_BAR_X, MP_BAR_X, PLAYER_BAR_BOTTOM, PLAYER_BAR_FULL = 515, 550, 104, 70
MESSAGE_BOX = (slice(314, 360), slice(12, 380))  # with room for a shake
WEAKNESS_TOP_LEFT = (168, 462)  # 32 x 64 charm centred on (478, 200)
TRAY = (slice(374, 589), slice(11, 588))
HOLD_AT = (90, 230)  # a spot on the arena clear of the monster's yellow details
# Tray spots for charms that were picked and not wanted, apart from each other.
PUT_BACK_SPOTS = [(x, y) for y in (540, 430) for x in (80, 220, 360, 500)]
RED, BLUE = (255, 0, 0), (0, 0, 255)

# Charm pictures: the outer frame, the face (paper and symbols, framed by two browns that
# split overlapping faces apart); the blue drop marks the mana charm.
CARD_FRAME = (120, 72, 22)
CARD_FACE = [(236, 196, 82), (250, 222, 128), (190, 30, 34), (128, 22, 28), (60, 96, 230)]
DROP_BLUE = (60, 96, 230)
# Picture files by what their charm does at the start of a battle.
HEAL_HP_PICTURE, HEAL_MP_PICTURE = "charmD", "charmC"


def load_rgb(name):
    image = Image.open(os.path.join(ASSETS, name)).convert("RGBA")
    rgba = np.asarray(image).astype(np.float64)
    return rgba[..., :3] * (rgba[..., 3:] / 255.0)  # over the black background


CHARMS = {"charm" + c: load_rgb("charm%s.PNG" % c).astype(np.uint8) for c in "ABCDEFGHIJKL"}


def has_colour(image, colours):
    mask = np.zeros(image.shape[:2], bool)
    for c in colours:
        mask |= np.all(image == c, axis=2)
    return mask


def run_length(pixels, colour):
    match = np.all(pixels == colour, axis=-1)
    return int(np.argmin(match)) if not match.all() else len(match)


def camera_at_rest(image):
    """No shake offsets the scene: the monster bar's top-left corner is where it belongs."""
    row, x = MONSTER_BAR_ROW - 1, MONSTER_BAR_X
    return (np.all(image[row, x] == RED) and not np.all(image[row - 1, x] == RED) and
            not np.all(image[row, x - 1] == RED))


def monster_bar(image):
    return run_length(image[MONSTER_BAR_ROW, MONSTER_BAR_X:], RED)


def player_bar(image, x, colour):
    return run_length(image[PLAYER_BAR_BOTTOM::-1, x], colour)


def hud(image):
    return (monster_bar(image), player_bar(image, HP_BAR_X, RED),
            player_bar(image, MP_BAR_X, BLUE))


def full_bars_in_place(image):
    """The three bars fill exactly their rectangles: 320 x 4 monster health from (35, 24),
    4 x 70 player health and mana standing on y = 105, centred on x = 515 and 550."""
    rects = [(slice(24, 28), slice(35, 355), RED), (slice(35, 105), slice(513, 517), RED),
             (slice(35, 105), slice(548, 552), BLUE)]
    for rows, cols, colour in rects:
        inside = np.all(image[rows, cols] == colour)
        grown = image[rows.start - 1:rows.stop + 1, cols.start - 1:cols.stop + 1]
        if not inside or np.all(grown == colour, axis=2).sum() != np.all(
                image[rows, cols] == colour, axis=2).sum():
            return False
    return True


# The battle's messages, told apart on screen by the size of their lettering.
MESSAGES = ["> ...", "> Your Spell Failed...", "> Your Spell Worked ! (5 DMG)",
            "> Recover Mana ! (+20 MP)", "> Recover Health ! (+20 HP)",
            "> Mogu Attack You (-5 HP)", "> Mogu Use Vorlith !", "> Not enough mana.."]


def _message_sizes():
    font = ImageFont.truetype(os.path.join(ASSETS, "Silver.ttf"), 30)
    sizes = {}
    for text in MESSAGES:
        left, top, right, bottom = font.getbbox(text)
        sizes[text] = (right - left, bottom - top)
    return sizes


MESSAGE_SIZES = _message_sizes()


def message_text(image):
    """The message on the message line: the one whose lettering has the size of the light
    pixels there (within a few pixels), or None."""
    lit = np.all(image[MESSAGE_BOX] > 200, axis=2)
    cols, rows = np.nonzero(lit.any(axis=0))[0], np.nonzero(lit.any(axis=1))[0]
    if len(cols) == 0:
        return None
    width, height = cols[-1] - cols[0] + 1, rows[-1] - rows[0] + 1
    text, (w, h) = min(MESSAGE_SIZES.items(),
                       key=lambda item: abs(item[1][0] - width) + abs(item[1][1] - height))
    return text if abs(w - width) + abs(h - height) <= 6 else None


def bright(image):
    return np.all(image > 200, axis=2)


def is_loading_bar(image):
    """The load screen: a white bar outline (and fill) centred on black, nothing else."""
    lit = bright(image)
    box = np.zeros_like(lit)
    box[276:325, 140:461] = True
    return lit[box].sum() > 1200 and lit[~box].sum() == 0 and image[~box].max() < 40


SPLASH = load_rgb("tamvelk.png")


def is_splash(image):
    """The splash picture at any opacity above a trace: image = opacity x picture."""
    shot = image.astype(np.float64)
    opacity = (shot * SPLASH).sum() / max((SPLASH * SPLASH).sum(), 1)
    return opacity > 0.1 and np.abs(shot - opacity * SPLASH).mean() < 6


MENU = load_rgb("menu.png")


def is_menu(image):
    # Between the rocking title and the bobbing prompt the menu picture stands as drawn.
    rows = slice(150, 460)
    return np.abs(image[rows].astype(np.float64) - MENU[rows]).mean() < 4


def deepest_point(mask):
    """A pixel of `mask` farthest (in erosion steps) from its edge, and that depth."""
    depth, point = 0, None
    while mask.any():
        ys, xs = np.nonzero(mask)
        point = (int(xs[len(xs) // 2]), int(ys[len(ys) // 2]))
        eroded = mask.copy()
        eroded[1:, :] &= mask[:-1, :]
        eroded[:-1, :] &= mask[1:, :]
        eroded[:, 1:] &= mask[:, :-1]
        eroded[:, :-1] &= mask[:, 1:]
        mask, depth = eroded, depth + 1
    return point, depth


def tray_point(image, colours, min_depth, avoid):
    """Window point deep inside a visible charm face (faces are split by the card edges),
    away from the window points in `avoid`."""
    tray = image[TRAY]
    mask = has_colour(tray, colours)
    for x, y in avoid:
        x, y = x - TRAY[1].start, y - TRAY[0].start
        mask[max(y - 72, 0):max(y + 73, 0), max(x - 72, 0):max(x + 73, 0)] = False
    point, depth = deepest_point(mask)
    if point is None or depth < min_depth:
        return None
    return point[0] + TRAY[1].start, point[1] + TRAY[0].start


def identify(image, top, left, search=0):
    """The charm picture drawn upright with its top-left corner near (top, left), or None."""
    best, best_error = None, None
    for dy in range(-search, search + 1):
        for dx in range(-search, search + 1):
            y, x = top + dy, left + dx
            if y < 0 or x < 0 or y + 64 > SIZE or x + 32 > SIZE:
                continue
            crop = image[y:y + 64, x:x + 32].astype(int)
            for name, picture in CHARMS.items():
                error = np.abs(crop - picture).mean()
                if best_error is None or error < best_error:
                    best, best_error = name, error
    return best if best_error is not None and best_error < 8 else None


def _pieces_error(image, top, left, picture, search):
    """The mean error of the picture's inner rows at (top, left), each half of each row
    matched at its own shift of up to `search` pixels."""
    p = picture.astype(int)
    height, width = p.shape[:2]
    best = np.full((height, 2), 1e9)
    for dy in range(-search, search + 1):
        for dx in range(-search, search + 1):
            y, x = top + dy, left + dx
            if y < 0 or x < 0 or y + height > SIZE or x + width > SIZE:
                continue
            d = np.abs(image[y:y + height, x:x + width].astype(int) - p).mean(axis=2)
            halves = np.stack([d[:, 1:width // 2].mean(axis=1),
                               d[:, width // 2:width - 1].mean(axis=1)], axis=1)
            best = np.minimum(best, halves)
    return float(best[1:height - 1].mean())


def held_charm(image):
    """The upright charm following the pointer at HOLD_AT: its picture name, or None.
    It keeps the fraction of a pixel its place in the tray had, and between whole pixels it
    is drawn with an edge row or column left out, or a row or column doubled somewhere: so
    each half row is matched at its own shift, leaving the outer frame out. (The nearest
    other picture then scores 8.4 or more; the held one was seen up to 4.3.)"""
    # The charm keeps the offset at which it was picked: its centre may lie up to the
    # half diagonal of a charm (36 px) from the pointer, its edges 36 + 32 px.
    reach = 72
    x0, y0 = HOLD_AT[0] - reach, HOLD_AT[1] - reach
    window = image[y0:y0 + 2 * reach + 1, x0:x0 + 2 * reach + 1]
    ys, xs = np.nonzero(has_colour(window, [CARD_FRAME]))
    if len(xs) < 50:
        return None
    top, left = y0 + int(ys.min()), x0 + int(xs.min())
    error, name = min((_pieces_error(image, top, left, picture, 2), name)
                      for name, picture in CHARMS.items())
    return name if error < 6 else None
