"""Started with its standard streams closed (`2>&-`, as some launchers leave them), the
program still plays and closes: the files it opens must not take the free numbers, or the
lines written to stderr (here ALSA's, from a sound configuration it cannot read) go into
whatever took number 2, such as the X server's connection, and the window stays black and
deaf to the close request.
Usage: e2e_closed_streams.py <program> <screenshot folder>"""
import os
import sys

from e2e_screens import is_menu
from e2e_x11 import Failure, Game, main_guard

program, shots_dir = sys.argv[1:3]
CASES = [("stderr closed", (2,)), ("all three closed", (0, 1, 2))]
# No video driver named, as a player starts it; ALSA (which the sound falls back to without
# a sound server) writes its complaints about the configuration to stderr once the window
# is open.
ENV = {"SDL_VIDEODRIVER": None, "SDL_AUDIODRIVER": "alsa", "ALSA_CONFIG_PATH": "/nonexistent"}


def run(name, closed):
    def body(game):
        game.find_window()
        game.wait_for("menu", is_menu, 15)
        streams = [os.readlink("/proc/%d/fd/%d" % (game.process.pid, fd)) for fd in closed]
        game.close(within=2.0)
        print("%s: menu shown, closed with status 0 (streams: %s)" % (name, ", ".join(streams)))

    main_guard(body, lambda: Game(program, os.path.join(shots_dir, name.replace(" ", "_")), ENV,
                                  closed_streams=closed))


for case in CASES:
    run(*case)
