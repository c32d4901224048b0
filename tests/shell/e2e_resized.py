"""The window is made 600 x 600 and not resizable, but without a window manager (or under one
that ignores the fixed size: a tiling one, a full-screen key) anyone may give it another size.
The program must play on through each size, larger ones too, where a copy of the back buffer
sized for the old window was an X error that ended it; back at 600 x 600 it shows the whole
menu again and still closes with status 0.
Usage: e2e_resized.py <program> <screenshot folder>"""
import sys
import time

from e2e_screens import is_menu
from e2e_x11 import Game, load_factor, main_guard, run_tool

program, shots_dir = sys.argv[1:3]
SIZES = [(700, 650), (200, 150), (1, 1), (900, 700), (601, 601), (600, 600)]


def body(game):
    window = game.find_window()
    game.wait_for("menu", is_menu, 15)
    for width, height in SIZES:
        run_tool("xdotool", "windowsize", str(window), str(width), str(height))
        # Pointer moves change parts of the frame: they are shown by partial copies.
        for step in range(5):
            game.move(20 + step * 30, 20 + step * 20)
        time.sleep(0.5 * load_factor())
        game.check_alive()
        print("%d x %d: still running" % (width, height))
    game.wait_for("menu again", is_menu, 5)
    game.close(within=2.0)
    print("menu shown again at 600 x 600, closed with status 0")


main_guard(body, lambda: Game(program, shots_dir))
