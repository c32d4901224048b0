#!/usr/bin/python3
"""Makes burp.mp3, the engine's built-in sound: a short low, rough, falling buzz.

Deterministic (fixed seed). Needs python3-numpy and lame:
    ./make_burp.py && lame --quiet -m m -b 56 --resample 44.1 burp.wav burp.mp3
"""
import wave

import numpy as np

RATE = 44100
SECONDS = 0.38

rng = np.random.default_rng(7)
t = np.arange(int(RATE * SECONDS)) / RATE
# Pitch falls from 110 Hz to 70 Hz with a wobble, the way a burp sags.
pitch = 110 - 40 * (t / SECONDS) + 6 * np.sin(2 * np.pi * 9 * t)
phase = 2 * np.pi * np.cumsum(pitch) / RATE
# A pulse-like glottal wave: rich in harmonics, then lightly low-passed.
voice = np.sin(phase) + 0.6 * np.sin(2 * phase) + 0.4 * np.sin(3 * phase) + 0.25 * np.sin(5 * phase)
voice += 0.35 * rng.standard_normal(t.size) * (0.5 + 0.5 * np.sin(phase))
kernel = np.ones(9) / 9
voice = np.convolve(voice, kernel, mode="same")
# Fast attack, rough middle, soft tail.
env = np.minimum(1, t / 0.02) * np.exp(-3.2 * t) * (0.8 + 0.2 * np.sin(2 * np.pi * 23 * t))
sig = voice * env
sig = 0.8 * sig / np.max(np.abs(sig))

with wave.open("burp.wav", "wb") as w:
    w.setnchannels(1)
    w.setsampwidth(2)
    w.setframerate(RATE)
    w.writeframes((sig * 32767).astype("<i2").tobytes())
