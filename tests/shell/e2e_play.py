"""Plays the real program the way a person would and checks what the window shows: the window
itself, the loading bar or splash, the menu, the battle HUD, two charm casts dragged with the
left and the right button, and closing the window. Charms are found in the screenshots.
Usage: e2e_play.py <program> <screenshot folder>"""
import sys
import time

from e2e_screens import (CARD_FACE, DROP_BLUE, HEAL_HP_PICTURE, HEAL_MP_PICTURE, HOLD_AT,
                         MONSTER_BAR_FULL, PLAYER_BAR_FULL, PUT_BACK_SPOTS, WEAKNESS_TOP_LEFT,
                         camera_at_rest, full_bars_in_place, held_charm, hud, identify,
                         is_loading_bar, is_menu, is_splash, message_text, tray_point)
from e2e_x11 import TITLE, Failure, Game, load_factor, main_guard, run_tool

program, shots_dir = sys.argv[1:3]
# On an idle machine the first frame shows within this time of the start.
FIRST_FRAME_S = 1.0


def window_checks(game):
    name = run_tool("xdotool", "getwindowname", str(game.window)).strip()
    if name != TITLE:
        raise Failure("window title is %r" % name)
    info = run_tool("xwininfo", "-id", str(game.window))
    size = [line.split()[-1] for line in info.splitlines()
            if line.strip().startswith(("Width:", "Height:"))]
    if size != ["600", "600"]:
        raise Failure("client area is %s" % "x".join(size))
    hints = run_tool("xprop", "-id", str(game.window), "WM_NORMAL_HINTS")
    for bound in ("minimum size: 600 by 600", "maximum size: 600 by 600"):
        if bound not in hints:
            raise Failure("the window can be resized: %s" % hints)
    icon = run_tool("xprop", "-id", str(game.window), "_NET_WM_ICON")
    if "Icon (32 x 32)" not in icon:
        raise Failure("no 32 x 32 window icon: %s" % icon[:200])


def first_frames(game, budget):
    """A screenshot taken within `budget` seconds of the program's own time (see
    Game.own_time) shows the loading bar or the splash. Returns when that screenshot was
    taken: wall and own time."""
    while True:
        taken, own = game.elapsed(), game.own_time()
        image = game.grab()
        if is_loading_bar(image) or is_splash(image):
            game.save("first_frame")
            return taken, own
        if own > budget:
            game.save("not_loading_nor_splash")
            raise Failure("neither the loading bar nor the splash within %.1f s of the "
                          "program's own time (%.1f s since start)" % (budget, taken))
        time.sleep(0.01)


def wait_hud(game, what, expected, timeout=6):
    """Waits until the HUD bars, with no shake moving them, measure `expected` (monster, hp,
    mp; None: any)."""
    def matches(image):
        return camera_at_rest(image) and all(e is None or m == e
                                             for m, e in zip(hud(image), expected))
    try:
        return game.wait_for(what, matches, timeout)
    except Failure:
        raise Failure("%s: HUD bars measure %s, expected %s" % (what, hud(game.last),
                                                               expected)) from None


def wait_message(game, what, text):
    try:
        game.wait_for(what, lambda image: message_text(image) == text, 2)
    except Failure:
        raise Failure("%s: the message line shows %r, not %r" % (
            what, message_text(game.last), text)) from None


def pick_and_hold(game, button, point):
    """Presses `button` on a charm at `point`, glides to HOLD_AT; returns the held picture."""
    game.move(*point)
    time.sleep(0.1)  # the engine sees the pointer over the charm before the press
    game.press(button)
    time.sleep(0.05)
    game.glide(point, HOLD_AT)
    image = game.wait_for("holding charm", lambda i: held_charm(i) is not None, 3)
    return held_charm(image), image


def put_back(game, button, at, bars):
    """Releases a held charm over the tray: it stays there and the monster and mana bars
    keep the lengths `bars` measured before it was picked."""
    game.glide(HOLD_AT, at)
    game.release(button)
    wait_hud(game, "charm put back", (bars[0], None, bars[2]), 2)


def cast(game, button, look_for, wanted, attempts=8):
    """Drags a charm from the tray onto the arena with `button`: one showing `look_for`
    colours whose picture `wanted(picture)` accepts (others are put back).
    Returns the picture cast."""
    put_back_at = []
    for attempt in range(attempts):
        # A shaking camera moves the charms away from where the screenshot shows them.
        image = game.wait_for("camera at rest", camera_at_rest, 3, save=False)
        point = tray_point(image, look_for, 2, put_back_at)
        if point is None:
            game.key("space")  # a fresh spread of charms
            time.sleep(0.3)
            continue
        picture, holding = pick_and_hold(game, button, point)
        if picture is None:
            raise Failure("no charm followed the pointer after pressing at %s" % (point,))
        if wanted(picture):
            # The battle's timers rewrite the message line every few seconds: let go just
            # after one did, so the cast's own message stays up long enough to be seen.
            shown = message_text(holding)
            game.wait_for("timer message", lambda i: message_text(i) != shown, 12, save=False)
            game.release(button)
            return picture
        put_back_at.append(PUT_BACK_SPOTS[attempt % len(PUT_BACK_SPOTS)])
        put_back(game, button, put_back_at[-1], hud(image))
    raise Failure("no suitable charm found in the tray in %d tries" % attempts)


def play(game):
    game.find_window()
    appeared = game.elapsed()
    # Waiting for cores is not all a busy machine costs (the X server and the renderer's
    # threads are starved too): the budget also stretches with the load.
    budget = FIRST_FRAME_S * load_factor()
    shown, shown_own = first_frames(game, budget)
    window_checks(game)
    game.wait_for("menu", is_menu, 15)
    menu_at = game.elapsed()
    game.move(300, 300)  # keys go to the window under the pointer
    game.key("Return")
    battle = wait_hud(game, "battle", (MONSTER_BAR_FULL, PLAYER_BAR_FULL, PLAYER_BAR_FULL))
    if not full_bars_in_place(battle):
        raise Failure("the HUD bars do not fill their rectangles")
    if message_text(battle) != "> ...":
        raise Failure("the message line does not show '> ...'")
    weakness = identify(battle, *WEAKNESS_TOP_LEFT)
    if weakness is None:
        raise Failure("no charm picture in the weakness box")

    # Left drag: a spell charm (not a heal) costs 10 mana, and 5 monster health if it is the
    # charm the monster is weak to.
    spell = cast(game, 1, [c for c in CARD_FACE if c != DROP_BLUE],
                 lambda p: p not in (HEAL_HP_PICTURE, HEAL_MP_PICTURE))
    hit = spell == weakness
    said = "> Your Spell Worked ! (5 DMG)" if hit else "> Your Spell Failed..."
    wait_message(game, "left drag message", said)
    bars = (MONSTER_BAR_FULL - (16 if hit else 0), None, 63)  # 90 of 100 mana
    wait_hud(game, "left drag cast %s" % spell, bars)

    # Right drag: the mana charm gives 20 mana back, up to the full 100.
    cast(game, 3, [DROP_BLUE], lambda p: p == HEAL_MP_PICTURE)
    wait_message(game, "right drag message", "> Recover Mana ! (+20 MP)")
    wait_hud(game, "right drag cast mana charm", (bars[0], None, PLAYER_BAR_FULL))

    game.close()
    print("window after %.2f s, first frame after %.2f s (%.2f s of its own, budget %.1f s), "
          "menu after %.2f s; cast %s (weakness %s) with the left button, mana charm with the "
          "right; closed with status 0 after %.1f s" % (appeared, shown, shown_own, budget,
                                                        menu_at, spell, weakness,
                                                        game.elapsed()))


main_guard(play, lambda: Game(program, shots_dir))
