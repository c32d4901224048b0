"""A window that was covered shows all of the game again once uncovered: the program presents
only what changed from frame to frame, so it must draw the whole window again when the window
system says the window lost its pixels (an Expose).
Usage: e2e_expose.py <program> <screenshot folder>"""
import subprocess
import sys
import time

import numpy as np

from e2e_screens import is_menu
from e2e_x11 import Failure, Game, load_factor, main_guard

program, shots_dir = sys.argv[1:3]
# The part of the window the other one covers (window pixels): mostly the menu's still
# background, which no frame draws again unless the whole window is.
LEFT, TOP, WIDTH, HEIGHT = 10, 380, 140, 210


def white_share(image):
    part = image[TOP:TOP + HEIGHT, LEFT:LEFT + WIDTH]
    return float(np.mean(np.all(part >= 250, axis=-1)))


def body(game):
    game.find_window()
    before = game.wait_for("menu", is_menu, 15)
    x, y = game.origin
    # xmessage's face is white: what a window that is not drawn again shows after it goes.
    cover = subprocess.Popen(["xmessage", "-geometry", "%dx%d+%d+%d" % (WIDTH, HEIGHT,
                              x + LEFT, y + TOP), " " * 16], stderr=subprocess.DEVNULL)
    try:
        deadline = time.monotonic() + 5 * load_factor()
        while white_share(game.grab_screen()) < 0.5:
            if time.monotonic() > deadline:
                raise Failure("the covering window did not appear")
            time.sleep(0.05)
        game.save("covered")
    finally:
        cover.kill()
        cover.wait()
    time.sleep(0.5 * load_factor())
    after = game.grab_screen()
    game.save("uncovered")
    if white_share(after) > white_share(before) + 0.02:
        raise Failure("%.0f%% of the uncovered part is still the other window's white" %
                      (100 * white_share(after)))
    if not is_menu(after):
        raise Failure("the menu is not shown whole after the window was uncovered")
    print("uncovered: %.1f%% white (%.1f%% before)" % (100 * white_share(after),
                                                        100 * white_share(before)))


main_guard(body, lambda: Game(program, shots_dir))
