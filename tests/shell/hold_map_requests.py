#!/usr/bin/env python3
"""Stands in for a window manager that takes over the screen and never maps a window: it
claims the root window's map requests and leaves them unanswered. Prints "ready" once it holds
them, then waits until it is ended. Needs only libX11.
Usage: hold_map_requests.py"""
import ctypes
import signal
import sys

SUBSTRUCTURE_REDIRECT_MASK = 1 << 20


def main():
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("cannot open the display")
    x11.XSelectInput(display, x11.XDefaultRootWindow(display), SUBSTRUCTURE_REDIRECT_MASK)
    x11.XSync(display, 0)  # a second window manager would fail here with BadAccess
    print("ready", flush=True)
    signal.pause()


if __name__ == "__main__":
    main()
