"""The game's music and sound effects, synthesised with numpy and encoded to
MP3 with lame (fixed settings, no ID3 tag, so the bytes repeat).

Levels: the game plays the music at volume 0.3, "moguHit" at 1 and the
other effects at 0.7, so "moguHit" peaks lower than the rest to sit at the
same loudness, and the music is normalised near full scale.
"""

import io
import os
import shutil
import subprocess
import tempfile
import wave

import numpy as np

RATE = 44100
TAU = 2 * np.pi


def _t(seconds):
    return np.arange(int(round(seconds * RATE))) / RATE


def _env(n, attack, release):
    """Linear attack and release ramps (seconds) so no sound starts or ends
    with a click."""
    e = np.ones(n)
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    e[:a] = np.linspace(0, 1, a)
    e[-r:] *= np.linspace(1, 0, r)
    return e


def _norm(x, peak):
    return x * (peak / np.max(np.abs(x)))


def _note_hz(midi):
    return 440.0 * 2 ** ((midi - 69) / 12)


# ---------------------------------------------------------------- music

BPM = 90
BEAT = 60 / BPM
BARS = 12
LOOP = int(round(BARS * 4 * BEAT * RATE))   # 32 s exactly

# One chord root (MIDI) per bar: D minor, B flat, G minor, A.
ROOTS = [38, 38, 34, 34, 43, 43, 45, 45, 38, 34, 43, 45]
SCALE = [0, 2, 3, 5, 7, 8, 10]             # natural minor steps


def _place(buf, start, sound):
    """Adds a sound into the looping buffer, wrapping its tail to the start
    so the loop joins without a seam."""
    n = len(sound)
    idx = (start + np.arange(n)) % LOOP
    np.add.at(buf, idx, sound)


def _pluck(hz, seconds, bright=1.0):
    t = _t(seconds)
    tone = (np.sin(TAU * hz * t) + 0.45 * bright * np.sin(TAU * 2 * hz * t) * np.exp(-t * 6)
            + 0.2 * bright * np.sin(TAU * 3 * hz * t) * np.exp(-t * 9))
    return tone * np.exp(-t * 3.2) * _env(len(t), 0.004, 0.05)


def _drum(seconds=0.9, pitch=70.0, rng=None):
    t = _t(seconds)
    f = pitch * (1 + 1.6 * np.exp(-t * 22))
    phase = TAU * np.cumsum(f) / RATE
    body = np.sin(phase) * np.exp(-t * 5.5)
    noise = rng.standard_normal(len(t)) * np.exp(-t * 40) * 0.25
    return (body + noise) * _env(len(t), 0.002, 0.05)


def music():
    rng = np.random.default_rng(2024)
    left = np.zeros(LOOP)
    right = np.zeros(LOOP)
    t = np.arange(LOOP) / RATE
    loop_s = LOOP / RATE
    # Drone on D and A; detuned a little differently per side. Every
    # frequency completes whole cycles over the loop, so the seam is smooth.
    for hz, amp in ((73.42, 0.18), (110.0, 0.09), (146.83, 0.05)):
        for side, buf in ((-1, left), (1, right)):
            f = round((hz + side * 0.15) * loop_s) / loop_s
            wob = 0.75 + 0.25 * np.sin(TAU * 4 * t / loop_s + side)
            buf += amp * wob * (np.sin(TAU * f * t) + 0.3 * np.sin(TAU * 2 * f * t))
    bar = int(round(4 * BEAT * RATE))
    beat = int(round(BEAT * RATE))
    eighth = beat // 2
    for b, root in enumerate(ROOTS):
        start = b * bar
        # Bass: root on 1 and 3, fifth on the and of 4.
        for pos, step in ((0, 0), (2 * beat, 0), (3 * beat + eighth, 7)):
            s = _pluck(_note_hz(root + step), 1.2, 0.6) * 0.35
            _place(left, start + pos, s)
            _place(right, start + pos, s)
        # Taiko-like drums.
        for pos, p, g in ((0, 62, 0.55), (2 * beat, 70, 0.35), (3 * beat + eighth, 78, 0.25)):
            d = _drum(0.9, p, rng) * g
            _place(left, start + pos, d)
            _place(right, start + pos, d)
        # Melody: a koto-like line walking the minor scale over the chord.
        degree = 4
        for k in range(8):
            if rng.random() < 0.3 and k % 2 == 1:
                continue
            degree = int(np.clip(degree + rng.integers(-2, 3), 0, 9))
            midi = 62 + 12 * (degree // 7) + SCALE[degree % 7]
            s = _pluck(_note_hz(midi), 1.4) * 0.16
            pan = 0.3 if k % 2 == 0 else 0.7
            _place(left, start + k * eighth, s * (1 - pan) * 1.4)
            _place(right, start + k * eighth, s * pan * 1.4)
    # Soft room: a few echoes, wrapped like everything else.
    for delay, g in ((int(0.23 * RATE), 0.25), (int(0.41 * RATE), 0.15)):
        left, right = left + g * np.roll(right, delay), right + g * np.roll(left, delay)
    peak = max(np.max(np.abs(left)), np.max(np.abs(right)))
    return np.stack([left, right], axis=1) * (0.9 / peak)


# ---------------------------------------------------------------- effects

def mogu_hit():
    """A spell striking the monster: sharp crack, then a low grunt."""
    rng = np.random.default_rng(11)
    t = _t(0.55)
    crack = rng.standard_normal(len(t)) * np.exp(-t * 30)
    f = 140 * np.exp(-t * 3) + 55
    thud = np.sin(TAU * np.cumsum(f) / RATE) * np.exp(-t * 7)
    growl = np.sign(np.sin(TAU * 62 * t)) * 0.25 * np.exp(-((t - 0.18) / 0.12) ** 2)
    x = 0.6 * crack + thud + growl
    return _norm(x * _env(len(t), 0.002, 0.06), 0.68)


def monster_attack():
    """The monster's claw: a rising whoosh into a heavy slam."""
    rng = np.random.default_rng(12)
    t = _t(0.75)
    noise = rng.standard_normal(len(t))
    # Whoosh: noise smoothed by a moving average that shortens (gets brighter).
    whoosh = np.convolve(noise, np.ones(12) / 12, mode="same") * np.exp(-((t - 0.18) / 0.1) ** 2)
    hit_t = np.clip(t - 0.26, 0, None)
    on = t >= 0.26
    f = 90 * np.exp(-hit_t * 6) + 40
    slam = np.sin(TAU * np.cumsum(f * on) / RATE) * np.exp(-hit_t * 6) * on
    crunch = noise * np.exp(-hit_t * 25) * on * 0.5
    x = 0.8 * whoosh + slam + crunch
    return _norm(x * _env(len(t), 0.004, 0.08), 0.95)


def heal():
    """Health restored: a warm rising major arpeggio of bells."""
    t_all = _t(1.0)
    x = np.zeros(len(t_all))
    for i, midi in enumerate((72, 76, 79, 84)):
        start = int(i * 0.09 * RATE)
        t = t_all[:len(t_all) - start]
        hz = _note_hz(midi)
        bell = (np.sin(TAU * hz * t) + 0.3 * np.sin(TAU * 2.76 * hz * t) * np.exp(-t * 8)) * np.exp(-t * 4)
        x[start:] += bell
    return _norm(x * _env(len(x), 0.003, 0.1), 0.95)


def recover():
    """Mana restored: a shimmering upward glide with a soft chorus."""
    t = _t(0.9)
    f = 300 * 2 ** (t * 2.2)
    phase = TAU * np.cumsum(f) / RATE
    chorus = np.sin(phase) + 0.6 * np.sin(phase * 1.006) + 0.4 * np.sin(phase * 1.5)
    trem = 0.7 + 0.3 * np.sin(TAU * 14 * t)
    swell = np.sin(np.pi * np.clip(t / 0.9, 0, 1)) ** 0.8
    return _norm(chorus * trem * swell * _env(len(t), 0.01, 0.1), 0.95)


def failed():
    """A fizzled spell: two falling buzzes."""
    x = []
    for hz in (330, 220):
        t = _t(0.2)
        f = hz * (1 - 0.25 * t / 0.2)
        phase = TAU * np.cumsum(f) / RATE
        buzz = np.sign(np.sin(phase)) * 0.5 + 0.5 * np.sin(phase)
        x.append(buzz * _env(len(t), 0.004, 0.03))
        x.append(np.zeros(int(0.04 * RATE)))
    y = np.concatenate(x)
    # Soften the square edges with a short moving average.
    y = np.convolve(y, np.ones(6) / 6, mode="same")
    return _norm(y * _env(len(y), 0.002, 0.02), 0.95)


# ---------------------------------------------------------------- encoding

def _wav_bytes(samples):
    if samples.ndim == 1:
        samples = samples[:, None]
    pcm = np.round(np.clip(samples, -1, 1) * 32767).astype("<i2")
    out = io.BytesIO()
    with wave.open(out, "wb") as w:
        w.setnchannels(pcm.shape[1])
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())
    return out.getvalue()


def _lame(samples, args):
    if shutil.which("lame") is None:
        raise RuntimeError("lame is needed to encode the sounds (apt-get install lame)")
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "in.wav")
        dst = os.path.join(tmp, "out.mp3")
        with open(src, "wb") as f:
            f.write(_wav_bytes(samples))
        subprocess.run(["lame", "--quiet", "--noreplaygain", "--resample", "44.1"] + args + [src, dst],
                       check=True)
        with open(dst, "rb") as f:
            return f.read()


MONO = ["-m", "m", "-b", "64"]


def files():
    return {
        "assets/bgm.mp3": _lame(music(), ["-m", "j", "-V", "5"]),
        "assets/moguHit.mp3": _lame(mogu_hit(), MONO),
        "assets/hit.mp3": _lame(monster_attack(), MONO),
        "assets/heal.mp3": _lame(heal(), MONO),
        "assets/recover.mp3": _lame(recover(), MONO),
        "assets/failed.mp3": _lame(failed(), MONO),
    }
