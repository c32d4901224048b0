"""The real program's threads under a sanitizer: loader threads decode the pictures while the
menu starts, the sound device's thread mixes the music and the effects of a battle, and the
window system's events come from a real X server. An instrumented build stops at its first
report, so the program must reach the battle, take drags and keys, and close with status 0.
Limits are generous: an instrumented build runs several times slower.
Usage: e2e_sanitized.py <program> <screenshot folder>"""
import os
import random
import sys
import time

from e2e_screens import full_bars_in_place, is_menu
from e2e_x11 import Failure, Game, main_guard

program, shots_dir = sys.argv[1:3]
# Where the tray of charms and the monster's arena are (window pixels).
TRAY = ((30, 390), (570, 580))
ARENA = ((130, 80), (470, 330))
REPORTS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "WARNING: ThreadSanitizer",
           "runtime error:")


def anywhere(area, rng):
    (x0, y0), (x1, y1) = area
    return rng.randint(x0, x1), rng.randint(y0, y1)


def play(game):
    game.find_window(timeout=60)
    game.wait_for("menu", is_menu, 120)
    game.move(300, 300)  # keys go to the window under the pointer
    game.key("Return")
    game.wait_for("battle", full_bars_in_place, 60)
    rng = random.Random(7)
    for i in range(8):
        button = 3 if i % 3 == 2 else 1
        start = anywhere(TRAY, rng)
        game.move(*start)
        time.sleep(0.3)
        game.press(button)
        game.glide(start, anywhere(ARENA, rng), steps=6)
        game.release(button)
        time.sleep(0.5)
        if i == 4:
            game.key("space")  # a fresh spread of charms
    time.sleep(2)  # the monster's turn, its sounds
    game.save("after_the_drags", game.grab())
    game.close(within=30)


def checked(game):
    try:
        play(game)
    finally:
        game.stderr.flush()
        with open(os.path.join(shots_dir, "program_stderr.log")) as log:
            found = [line for line in log if any(r in line for r in REPORTS)]
        if found:
            print("the sanitizer reported:\n" + "".join(found[:5]), file=sys.stderr)
            raise Failure("a sanitizer report; the whole of it is in program_stderr.log")


# Game's default sound driver is SDL's dummy one: its thread pulls the mix as a sound card's
# would, on machines (CI's) without one.
main_guard(checked, lambda: Game(program, shots_dir))
