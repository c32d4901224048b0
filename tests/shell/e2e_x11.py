"""Runs the real program on an X server the way a player meets it: starts the executable,
finds its window, reads the window's pixels straight from the server (XGetImage, the request
screenshot tools use, at a fraction of their start-up cost) and sends pointer and key input
through the XTEST extension (xdotool), so SDL receives ordinary device events."""
import ctypes
import os
import subprocess
import sys
import time

import numpy as np
from PIL import Image

TITLE = "Mogu Vorlith"
SIZE = 600
HERE = os.path.dirname(os.path.abspath(__file__))


class Failure(Exception):
    pass


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


class _Xlib:
    Z_PIXMAP = 2

    def __init__(self):
        x = ctypes.CDLL("libX11.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XGetImage.restype = ctypes.POINTER(_XImage)
        x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x.XFree.argtypes = [ctypes.c_void_p]
        x.XTranslateCoordinates.argtypes = [
            ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
            ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
            ctypes.POINTER(ctypes.c_ulong)]
        x.XSetErrorHandler.argtypes = [ctypes.c_void_p]
        self.x = x
        self.display = x.XOpenDisplay(None)
        if not self.display:
            raise Failure("cannot open the X display")
        # A window that vanishes between two requests must not kill the test through Xlib's
        # default error handler; the failed request just returns nothing.
        self._on_error = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(
            lambda display, event: 0)
        x.XSetErrorHandler(ctypes.cast(self._on_error, ctypes.c_void_p))

    def grab(self, window, x=0, y=0):
        """The window's client area (or the SIZE x SIZE square of `window` at x, y) as a
        height x width x 3 RGB array, or None."""
        image_ptr = self.x.XGetImage(self.display, window, x, y, SIZE, SIZE, 0xFFFFFFFF,
                                     self.Z_PIXMAP)
        if not image_ptr:
            return None
        image = image_ptr.contents
        if image.bits_per_pixel != 32 or image.red_mask != 0xFF0000:
            raise Failure("unexpected X visual: %d bpp" % image.bits_per_pixel)
        width, height, stride = image.width, image.height, image.bytes_per_line
        raw = ctypes.string_at(image.data, stride * height)
        self.x.XFree(image.data)
        self.x.XFree(image_ptr)
        rows = np.frombuffer(raw, np.uint8).reshape(height, stride // 4, 4)
        return rows[:, :width, 2::-1].copy()  # BGRX -> RGB

    def refresh_hz(self):
        """The screen's refresh rate as the X server reports it (0 when unknown)."""
        xrandr = ctypes.CDLL("libXrandr.so.2")
        xrandr.XRRGetScreenInfo.restype = ctypes.c_void_p
        xrandr.XRRGetScreenInfo.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        xrandr.XRRConfigCurrentRate.restype = ctypes.c_short
        xrandr.XRRConfigCurrentRate.argtypes = [ctypes.c_void_p]
        xrandr.XRRFreeScreenConfigInfo.argtypes = [ctypes.c_void_p]
        config = xrandr.XRRGetScreenInfo(self.display, self.x.XDefaultRootWindow(self.display))
        if not config:
            return 0
        rate = xrandr.XRRConfigCurrentRate(config)
        xrandr.XRRFreeScreenConfigInfo(config)
        return rate

    def origin(self, window):
        """Where the window's client area starts on the screen."""
        x, y, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
        self.x.XTranslateCoordinates(self.display, window, self.x.XDefaultRootWindow(
            self.display), 0, 0, ctypes.byref(x), ctypes.byref(y), ctypes.byref(child))
        return x.value, y.value


def load_factor():
    """How many runnable tasks share each core (at least 1): time limits meant for an idle
    machine stretch by this much, since a starved program is slow for reasons of its own."""
    return max(1.0, os.getloadavg()[0] / (os.cpu_count() or 1))


def run_tool(*args):
    return subprocess.run(args, capture_output=True, text=True, check=False).stdout


class Game:
    """One run of the program under test, its window, and the screenshots taken of it."""

    def __init__(self, program, shots_dir, extra_env=None, closed_streams=()):
        self.shots_dir = shots_dir
        os.makedirs(shots_dir, exist_ok=True)
        for old in os.listdir(shots_dir):
            if old.endswith(".png") or old.endswith(".log"):
                os.remove(os.path.join(shots_dir, old))
        self.xlib = _Xlib()
        # An `extra_env` value of None leaves that variable unset (a player's default).
        env = dict(os.environ, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy")
        env.update(extra_env or {})
        env = {name: value for name, value in env.items() if value is not None}
        self.stderr = open(os.path.join(shots_dir, "program_stderr.log"), "w")
        self.started = time.monotonic()
        # Standard streams closed as a launcher may leave them (numbers 0 to 2).
        close = (lambda: [os.close(fd) for fd in closed_streams]) if closed_streams else None
        self.process = subprocess.Popen([program], env=env, stderr=self.stderr,
                                        preexec_fn=close)
        self.window = None
        self.last = None
        self.count = 0

    def elapsed(self):
        return time.monotonic() - self.started

    def find_window(self, timeout=10):
        timeout *= load_factor()
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            self.check_alive()
            ids = run_tool("xdotool", "search", "--name", "^%s$" % TITLE).split()
            if ids:
                self.window = int(ids[0])
                self.origin = self.xlib.origin(self.window)
                return self.window
            time.sleep(0.02)
        raise Failure("no window titled %r appeared within %d s" % (TITLE, timeout))

    def own_time(self):
        """Seconds since the start less the time the program's main thread spent waiting for
        a free core: how long it took, in effect, on a machine it did not share."""
        try:
            with open("/proc/%d/task/%d/schedstat" % ((self.process.pid,) * 2)) as f:
                waited = int(f.read().split()[1]) / 1e9
        except (OSError, ValueError, IndexError):
            waited = 0.0
        return self.elapsed() - waited

    def cpu_seconds(self):
        """The CPU time the whole process has used so far, all its threads (the GL driver's
        too)."""
        with open("/proc/%d/stat" % self.process.pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def check_alive(self):
        if self.process.poll() is not None:
            raise Failure("the program ended by itself with status %d" % self.process.returncode)

    def try_grab(self):
        """The window's pixels, or None while they cannot be read: a window found by its
        title may not be shown yet, as a busy machine maps it a moment later."""
        self.check_alive()
        image = self.xlib.grab(self.window)
        if image is not None:
            self.last = image
        return image

    def grab(self):
        image = self.try_grab()
        if image is None:
            raise Failure("cannot read the window's pixels")
        return image

    def grab_screen(self):
        """What the screen shows where the window is, other windows over it included."""
        self.check_alive()
        root = self.xlib.x.XDefaultRootWindow(self.xlib.display)
        image = self.xlib.grab(root, *self.origin)
        if image is None:
            raise Failure("cannot read the screen's pixels")
        self.last = image
        return image

    def save(self, name, image=None):
        self.count += 1
        path = os.path.join(self.shots_dir, "%02d_%s.png" % (self.count, name))
        Image.fromarray(self.last if image is None else image).save(path)
        return path

    def wait_for(self, what, condition, timeout, save=True):
        """Grabs the window until `condition(image)` holds and returns that image (saved if
        `save`). `timeout` is for an idle machine."""
        timeout *= load_factor()
        deadline = time.monotonic() + timeout
        while True:
            image = self.try_grab()
            if image is not None and condition(image):
                if save:
                    self.save(what.replace(" ", "_"))
                return image
            if time.monotonic() > deadline:
                if self.last is None:
                    raise Failure("%s: the window's pixels could not be read within %.1f s" %
                                  (what, timeout))
                self.save("timeout_" + what.replace(" ", "_"))
                raise Failure("%s: not seen within %.1f s" % (what, timeout))
            time.sleep(0.03)

    # Input through XTEST (xdotool without a target window), in window coordinates. One
    # xdotool run takes a whole gesture: starting a process per step is slow on a busy machine.
    def _at(self, x, y):
        return ["mousemove", str(self.origin[0] + int(x)), str(self.origin[1] + int(y))]

    def move(self, x, y):
        run_tool("xdotool", *self._at(x, y))

    def press(self, button):
        run_tool("xdotool", "mousedown", str(button))

    def release(self, button):
        run_tool("xdotool", "mouseup", str(button))

    def key(self, name):
        run_tool("xdotool", "key", name)

    def glide(self, start, end, steps=12):
        """Moves the pointer in small steps, as a hand drags."""
        command = []
        for i in range(1, steps + 1):
            t = i / steps
            command += self._at(start[0] + (end[0] - start[0]) * t,
                                start[1] + (end[1] - start[1]) * t) + ["sleep", "0.02"]
        run_tool("xdotool", *command)

    def close(self, within=1.0):
        """Sends the window manager's close request; the process must end at once with 0."""
        self.check_alive()
        subprocess.run([sys.executable, os.path.join(HERE, "send_close_request.py"),
                        str(self.window)], check=True)
        limit = within * load_factor()
        try:
            status = self.process.wait(timeout=limit)
        except subprocess.TimeoutExpired:
            raise Failure("still running %.1f s after the close request" % limit) from None
        if status != 0:
            raise Failure("exit status %d after closing" % status)

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.stderr.close()


def main_guard(body, game_factory):
    """Runs `body(game)`; on failure prints where the screenshots are and exits non-zero."""
    game = game_factory()
    try:
        body(game)
    except Failure as failure:
        if game.window is not None and game.process.poll() is None:
            try:
                game.save("at_failure", game.grab())
            except Failure:
                pass
        print("FAIL: %s (%.1f s after start)" % (failure, game.elapsed()), file=sys.stderr)
        print("screenshots and the program's stderr: %s" % game.shots_dir, file=sys.stderr)
        sys.exit(1)
    finally:
        game.kill()
