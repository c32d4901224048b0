"""A minimised window costs nothing and a restored one plays on: under a real window manager,
the program minimised from the menu stops drawing (next to no CPU, all threads counted) and
waits instead of waking at every refresh, and restored it shows the whole menu again,
animating, and still closes with status 0.
Usage: e2e_minimise.py <program> <screenshot folder>"""
import subprocess
import sys
import time

import numpy as np

from e2e_screens import is_menu
from e2e_x11 import Failure, Game, load_factor, main_guard, run_tool

program, shots_dir = sys.argv[1:3]
# Far below a drawing menu's (about 0.2 cores on two processors, 0.4 on more): a program that
# went on drawing while minimised could not stay under it.
HIDDEN_CORES = 0.03


def window_state(window):
    out = run_tool("xprop", "-id", str(window), "WM_STATE")
    return out.split("window state:")[1].split()[0] if "window state:" in out else ""


def wait_for_state(window, state, timeout=5):
    deadline = time.monotonic() + timeout * load_factor()
    while window_state(window) != state:
        if time.monotonic() > deadline:
            raise Failure("the window did not become %s (it is %r)" %
                          (state, window_state(window)))
        time.sleep(0.05)


# A hidden window is waited on, not polled at every refresh: a few wakeups of the main thread
# a second at most (120 a second when it woke for every frame it did not draw).
HIDDEN_WAKEUPS_PER_S = 10


def main_thread_wakeups(game):
    with open("/proc/%d/task/%d/status" % ((game.process.pid,) * 2)) as f:
        for line in f:
            if line.startswith("voluntary_ctxt_switches:"):
                return int(line.split()[1])
    raise Failure("no context switch count for the main thread")


def cores_over(game, seconds):
    """The whole process's cores, and its main thread's wakeups a second, over `seconds`."""
    start_cpu, start_wakeups, start = game.cpu_seconds(), main_thread_wakeups(game), \
        time.monotonic()
    time.sleep(seconds)
    spent = time.monotonic() - start
    return ((game.cpu_seconds() - start_cpu) / spent,
            (main_thread_wakeups(game) - start_wakeups) / spent)


def body(game):
    window = game.find_window()
    game.wait_for("menu", is_menu, 15)
    wait_for_state(window, "Normal")
    shown, _ = cores_over(game, 1.5)

    run_tool("xdotool", "windowminimize", str(window))
    wait_for_state(window, "Iconic")
    time.sleep(0.3)  # the frame in flight, and the window system's events
    hidden, wakeups = cores_over(game, 2.0)
    print("cores: %.3f shown, %.3f minimised; main thread wakeups %.1f a second minimised" %
          (shown, hidden, wakeups))
    if hidden > HIDDEN_CORES:
        raise Failure("minimised, the program still used %.3f cores (%.3f shown)" %
                      (hidden, shown))
    if wakeups > HIDDEN_WAKEUPS_PER_S:
        raise Failure("minimised, the main thread still woke %.0f times a second" % wakeups)

    run_tool("xdotool", "windowactivate", str(window))
    wait_for_state(window, "Normal")
    # What the screen shows, not only the window's own pixels: the whole menu again. The
    # window manager puts the frame back in place a moment after the window is mapped.
    deadline = time.monotonic() + 3 * load_factor()
    while True:
        game.origin = game.xlib.origin(window)
        try:
            if is_menu(game.grab_screen()):
                break
        except Failure:
            game.check_alive()
        if time.monotonic() > deadline:
            raise Failure("the menu is not shown whole after the window was restored")
        time.sleep(0.05)
    first = game.grab()
    game.save("restored")
    time.sleep(0.5)
    if np.array_equal(first, game.grab()):
        game.save("restored_later")
        raise Failure("the restored menu stands still: no frame was drawn in 0.5 s")
    game.close(within=2.0)
    print("restored, animating, closed with status 0")


# No video driver named: SDL picks the one a player gets.
main_guard(body, lambda: Game(program, shots_dir, {"SDL_VIDEODRIVER": None}))
