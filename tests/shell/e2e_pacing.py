"""Frame pacing in the real window while the menu runs: frames per second, counted by the
preloaded swap counter (tools/pacing), and the CPU the whole process uses, from /proc.
The program must show about one frame per display refresh and must not spin.
Usage: e2e_pacing.py <program> <swap counter library> <screenshot folder> [seconds]"""
import os
import sys
import time

from e2e_screens import is_menu
from e2e_x11 import Failure, Game, main_guard

program, counter_library, shots_dir = sys.argv[1:4]
SECONDS = float(sys.argv[4]) if len(sys.argv) > 4 else 5.0
COUNTER_FILE = os.path.join(shots_dir, "swaps.txt")
TICKS = os.sysconf("SC_CLK_TCK")


def swaps():
    """Frames shown so far and when the last one was shown (monotonic seconds)."""
    try:
        with open(COUNTER_FILE) as f:
            count, ns = f.read().split()
        return int(count), int(ns) / 1e9
    except (OSError, ValueError):
        return 0, 0.0


def cpu_seconds(pid):
    """User and system CPU time of all the process's threads (the renderer's included)."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def run_queue_seconds(pid):
    """How long the process's threads have waited for a free core, summed. The main thread
    waits for the software renderer's threads, so their waits slow the frames as well."""
    total = 0
    for task in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/schedstat" % (pid, task)) as f:
                total += int(f.read().split()[1])
        except (OSError, ValueError, IndexError):
            pass  # a thread that just ended
    return total / 1e9


def measure(game):
    game.find_window()
    game.wait_for("menu", is_menu, 15)
    refresh = game.xlib.refresh_hz() or 60
    pid = game.process.pid
    frames0, shown0 = swaps()
    cpu0, wait0, start = cpu_seconds(pid), run_queue_seconds(pid), time.monotonic()
    time.sleep(SECONDS)
    frames1, shown1 = swaps()
    cpu1, wait1, wall = cpu_seconds(pid), run_queue_seconds(pid), time.monotonic() - start
    game.check_alive()
    if frames0 == 0:
        raise Failure("the swap counter saw no frames: was it preloaded?")
    fps = (frames1 - frames0) / (shown1 - shown0)
    cpu = (cpu1 - cpu0) / wall
    starved = (wait1 - wait0) / wall
    print("menu: %.1f frames/s on a %d Hz screen, CPU %.0f%% of one core, threads waited "
          "for a core %.0f%% of %.1f s" % (fps, refresh, 100 * cpu, 100 * starved, wall))
    # A frame loop never shows frames faster than the screen refreshes, however the
    # machine is loaded; a spinning loop does.
    if fps > refresh * 1.1:
        raise Failure("%.1f frames/s on a %d Hz screen: the frame loop is not paced" %
                      (fps, refresh))
    # Without a GPU the frames are drawn on the CPU, which alone takes a good part of a core;
    # a loop that never sleeps keeps every core busy.
    cores = os.cpu_count() or 1
    if cpu > 0.75 * cores:
        raise Failure("the menu keeps %.0f%% of a core busy on %d cores" % (100 * cpu, cores))
    # Too few frames (a limiter sleeping whole extra periods) counts only when the program got
    # the cores it asked for.
    if starved < 0.1 and fps < refresh * 0.5:
        raise Failure("only %.1f frames/s on a %d Hz screen" % (fps, refresh))
    game.close()


main_guard(measure, lambda: Game(program, shots_dir, {"LD_PRELOAD": counter_library,
                                                      "SWAP_COUNTER_FILE": COUNTER_FILE}))
