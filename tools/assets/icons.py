"""The program's icon: Mogu's face on black in a red frame with a small red
badge at the top right; raw RGBA for the window, PNGs for the executable's
icon group, and the packaging icons (PNGs, .ico and .icns)."""

import io
import struct

import numpy as np
from PIL import Image

import art

_HEAD = [
    "h..................h",
    "hh................hh",
    ".hh..ssssssssss..hh.",
    ".hhhssssssssssssshh.",
    "..hssssssssssssssh..",
    "...ssssssssssssss...",
    "..ssSSssssssssSSss..",
    "..ssyySSssssSSyyss..",
    "..ssyrysssssyryyss..",
    "..ssssssssssssssss..",
    "..ssmmmmmmmmmmmmss..",
    "..ssmtmtmtmtmtmtss..",
    "...smmmmmmmmmmmms...",
    "...ssmtmtmtmtmtss...",
    "....ssssssssssss....",
    ".....ssssssssss.....",
    "......ssssssss......",
]
_BADGE = [
    ".rrrrr.",
    "rrrwrrr",
    "rrrwrrr",
    "rrrwrrr",
    "rrrrrrr",
    "rrrwrrr",
    ".rrrrr.",
]
_COLORS = {
    "h": (226, 210, 186, 255), "s": (110, 26, 36, 255), "S": (40, 8, 12, 255),
    "y": (255, 214, 72, 255), "r": art.BRIGHT_RED, "m": (20, 2, 4, 255),
    "t": (240, 232, 214, 255), "w": art.WHITE,
}

SIZES = (16, 24, 32, 48, 64, 256)


def icon32():
    img = art.canvas(32, 32, art.BLACK)
    art.frame(img, 0, 0, 32, 32, art.RED, 2)
    art.frame(img, 2, 2, 30, 30, art.CRIMSON)
    head = art.pattern(_HEAD, _COLORS)
    art.outline(head, (0, 0, 0, 255))
    art.blend(img, 6, 10, head)
    art.blend(img, 24, 1, art.pattern(_BADGE, _COLORS))
    img[..., 3] = 255
    return img


def _resized(img, size):
    if size % 32 == 0:
        return art.upscale(img, size // 32)
    # Smaller and in-between sizes: enlarge to a whole multiple, then
    # average down, so edges stay crisp where they can.
    big = art.upscale(img, 3 if size == 48 else 1)
    out = Image.fromarray(big, "RGBA").resize((size, size), Image.BOX)
    arr = np.array(out)
    arr[..., 3] = 255
    return arr


def icon_set():
    """Pictures of the icon at every size the program and its packages use."""
    base = icon32()
    return {size: _resized(base, size) for size in SIZES + (128, 512)}


def ico_bytes(pngs):
    """An .ico container of PNG-compressed images, largest last."""
    sizes = sorted(pngs)
    header = struct.pack("<HHH", 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    entries, blobs = b"", b""
    for s in sizes:
        data = pngs[s]
        entries += struct.pack("<BBBBHHII", s % 256, s % 256, 0, 0, 1, 32, len(data), offset)
        blobs += data
        offset += len(data)
    return header + entries + blobs


def icns_bytes(pngs):
    types = {16: b"icp4", 32: b"icp5", 64: b"icp6", 128: b"ic07", 256: b"ic08", 512: b"ic09"}
    body = b""
    for s in sorted(types):
        data = pngs[s]
        body += types[s] + struct.pack(">I", len(data) + 8) + data
    return b"icns" + struct.pack(">I", len(body) + 8) + body


def files():
    """Relative path under the repository root -> bytes."""
    pics = icon_set()
    pngs = {s: art.png_bytes(p) for s, p in pics.items()}
    out = {"shell/icons/window_icon.rgba": pics[32].tobytes()}
    for s in SIZES:
        out["shell/icons/icon_%d.png" % s] = pngs[s]
    out["shell/icons/32x32.png"] = pngs[32]
    out["shell/icons/128x128.png"] = pngs[128]
    out["shell/icons/128x128@2x.png"] = pngs[256]
    out["shell/icons/icon.ico"] = ico_bytes({s: pngs[s] for s in SIZES})
    out["shell/icons/icon.icns"] = icns_bytes(pngs)
    return out
