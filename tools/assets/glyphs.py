"""Bitmap design of the game's pixel typeface.

Each glyph is drawn on a grid of square pixels. Row 0 is the cap line, row 6
sits on the baseline, rows 7 and 8 hold descenders; rows above the cap line
(negative rows) carry accents. A glyph given with fewer than 9 rows is padded
with empty rows below.
"""

# Font metrics in grid pixels.
ASCENT = 10      # baseline to the top of the em box (room for accents on capitals)
DESCENT = 2      # baseline to the bottom of the em box
CAP_ROWS = 7     # rows 0..6 stand on the baseline
EM = ASCENT + DESCENT
SPACING = 1      # empty column after every glyph
SPACE_ADVANCE = 3

_SOURCE = r"""
A
.##.
#..#
#..#
####
#..#
#..#
#..#
B
###.
#..#
#..#
###.
#..#
#..#
###.
C
.##.
#..#
#...
#...
#...
#..#
.##.
D
###.
#..#
#..#
#..#
#..#
#..#
###.
E
####
#...
#...
###.
#...
#...
####
F
####
#...
#...
###.
#...
#...
#...
G
.##.
#..#
#...
#.##
#..#
#..#
.###
H
#..#
#..#
#..#
####
#..#
#..#
#..#
I
###
.#.
.#.
.#.
.#.
.#.
###
J
..##
...#
...#
...#
#..#
#..#
.##.
K
#..#
#..#
#.#.
##..
#.#.
#..#
#..#
L
#...
#...
#...
#...
#...
#...
####
M
#...#
##.##
#.#.#
#.#.#
#...#
#...#
#...#
N
#...#
##..#
#.#.#
#.#.#
#..##
#...#
#...#
O
.##.
#..#
#..#
#..#
#..#
#..#
.##.
P
###.
#..#
#..#
###.
#...
#...
#...
Q
.##.
#..#
#..#
#..#
#..#
#.#.
.#.#
R
###.
#..#
#..#
###.
#.#.
#..#
#..#
S
.###
#...
#...
.##.
...#
...#
###.
T
#####
..#..
..#..
..#..
..#..
..#..
..#..
U
#..#
#..#
#..#
#..#
#..#
#..#
.##.
V
#...#
#...#
#...#
.#.#.
.#.#.
.#.#.
..#..
W
#...#
#...#
#...#
#.#.#
#.#.#
#.#.#
.#.#.
X
#...#
#...#
.#.#.
..#..
.#.#.
#...#
#...#
Y
#...#
#...#
.#.#.
..#..
..#..
..#..
..#..
Z
#####
....#
...#.
..#..
.#...
#....
#####
a
....
....
.###
#..#
#..#
#..#
.###
b
#...
#...
###.
#..#
#..#
#..#
###.
c
...
...
.##
#..
#..
#..
.##
d
...#
...#
.###
#..#
#..#
#..#
.###
e
....
....
.##.
#..#
####
#...
.###
f
.##
#..
###
#..
#..
#..
#..
g
....
....
.###
#..#
#..#
#..#
.###
...#
###.
h
#...
#...
###.
#..#
#..#
#..#
#..#
i
#
.
#
#
#
#
#
j
.#
..
.#
.#
.#
.#
.#
.#
#.
k
#...
#...
#..#
#.#.
##..
#.#.
#..#
l
#.
#.
#.
#.
#.
#.
.#
m
.....
.....
####.
#.#.#
#.#.#
#.#.#
#.#.#
n
....
....
###.
#..#
#..#
#..#
#..#
o
....
....
.##.
#..#
#..#
#..#
.##.
p
....
....
###.
#..#
#..#
#..#
###.
#...
#...
q
....
....
.###
#..#
#..#
#..#
.###
...#
...#
r
....
....
#.##
##..
#...
#...
#...
s
....
....
.###
#...
.##.
...#
###.
t
.#.
.#.
###
.#.
.#.
.#.
..#
u
....
....
#..#
#..#
#..#
#..#
.###
v
...
...
#.#
#.#
#.#
#.#
.#.
w
.....
.....
#...#
#...#
#.#.#
#.#.#
.#.#.
x
....
....
#..#
#..#
.##.
#..#
#..#
y
....
....
#..#
#..#
#..#
#..#
.###
...#
###.
z
....
....
####
...#
.##.
#...
####
0
.##.
#..#
#.##
##.#
#..#
#..#
.##.
1
.#.
##.
.#.
.#.
.#.
.#.
###
2
.##.
#..#
...#
..#.
.#..
#...
####
3
###.
...#
...#
.##.
...#
...#
###.
4
#..#
#..#
#..#
####
...#
...#
...#
5
####
#...
#...
###.
...#
...#
###.
6
.##.
#...
#...
###.
#..#
#..#
.##.
7
####
...#
...#
..#.
.#..
.#..
.#..
8
.##.
#..#
#..#
.##.
#..#
#..#
.##.
9
.##.
#..#
#..#
.###
...#
...#
.##.
!
#
#
#
#
#
.
#
"
#.#
#.#
#
.....
.#.#.
#####
.#.#.
#####
.#.#.
.....
$
..#..
.####
#.#..
.###.
..#.#
####.
..#..
%
##..#
##.#.
...#.
..#..
.#...
.#.##
#..##
&
.##..
#..#.
#.#..
.#...
#.#.#
#..#.
.##.#
'
#
#
(
.#
#.
#.
#.
#.
#.
.#
)
#.
.#
.#
.#
.#
.#
#.
*
...
#.#
.#.
#.#
+
...
...
.#.
###
.#.
,
..
..
..
..
..
.#
.#
#.
-
...
...
...
###
.
.
.
.
.
.
.
#
/
..#
..#
.#.
.#.
.#.
#..
#..
:
.
.
#
.
.
.
#
;
..
..
.#
..
..
..
.#
#.
<
...
..#
.#.
#..
.#.
..#
=
...
...
###
...
###
>
...
#..
.#.
..#
.#.
#..
?
.##.
#..#
...#
..#.
.#..
....
.#..
@
.###.
#...#
#.###
#.#.#
#.###
#....
.###.
[
##
#.
#.
#.
#.
#.
##
\
#..
#..
.#.
.#.
.#.
..#
..#
]
##
.#
.#
.#
.#
.#
##
^
.#.
#.#
_
....
....
....
....
....
....
....
####
`
#.
.#
{
..#
.#.
.#.
#..
.#.
.#.
..#
|
#
#
#
#
#
#
#
#
}
#..
.#.
.#.
..#
.#.
.#.
#..
~
....
....
.#.#
#.#.
U+00A1
.
.
#
.
#
#
#
#
#
U+00A2
....
..#.
.###
#.#.
#.#.
.###
..#.
U+00A3
.##.
#..#
#...
###.
#...
#...
####
U+00A4
.....
#...#
.###.
.#.#.
.###.
#...#
U+00A5
#...#
.#.#.
..#..
#####
..#..
#####
..#..
U+00A6
#
#
#
.
#
#
#
#
U+00A7
.###
#...
.##.
#..#
.##.
...#
###.
U+00A8
#.#
U+00A9
.#####.
#.....#
#..##.#
#.#...#
#..##.#
#.....#
.#####.
U+00AA
.##
#.#
.##
...
###
U+00AB
.....
.....
..#.#
.#.#.
#.#..
.#.#.
..#.#
U+00AC
....
....
....
####
...#
U+00AD
...
...
...
###
U+00AE
.#####.
#.....#
#.##..#
#.#.#.#
#.##..#
#.#.#.#
.#####.
U+00AF
###
U+00B0
.#.
#.#
.#.
U+00B1
.#.
###
.#.
...
###
U+00B2
##.
..#
.#.
###
U+00B3
###
.##
..#
###
U+00B4
.#
#.
U+00B5
....
....
#..#
#..#
#..#
#..#
###.
#...
#...
U+00B6
.###
##.#
##.#
.#.#
...#
...#
...#
U+00B7
.
.
.
#
U+00B8
..
..
..
..
..
..
..
.#
#.
U+00B9
.#.
##.
.#.
###
U+00BA
.#.
#.#
.#.
...
###
U+00BB
.....
.....
#.#..
.#.#.
..#.#
.#.#.
#.#..
U+00BC
#....#.
#...#..
#..#...
..#..#.
.#..##.
#..####
.....#.
U+00BD
#....#.
#...#..
#..#...
..#.##.
.#....#
#....#.
....###
U+00BE
##...#.
.#..#..
##.#...
..#..#.
.#..##.
#..####
.....#.
U+00BF
....
....
..#.
....
..#.
.#..
#...
#..#
.##.
U+00C6
.#####
#..#..
#..#..
#####.
#..#..
#..#..
#..###
U+00D0
###..
#..#.
#...#
###.#
#...#
#..#.
###..
U+00D7
...
...
#.#
.#.
#.#
U+00D8
.###.
#..##
#.#.#
#.#.#
#.#.#
##..#
.###.
U+00DE
#...
###.
#..#
#..#
###.
#...
#...
U+00DF
.##.
#..#
#..#
#.#.
#..#
#..#
#.#.
U+00E6
.......
.......
.##.##.
...#..#
.######
#..#...
.##.###
U+00F0
..#.
.###
...#
.###
#..#
#..#
.##.
U+00F7
...
.#.
...
###
...
.#.
U+00F8
....
...#
.##.
#.##
##.#
.##.
#...
U+00FE
#...
#...
###.
#..#
#..#
#..#
###.
#...
#...
U+0131
.
.
#
#
#
#
#
"""

# Accent marks drawn above a base glyph, two rows each.
_ACCENTS = {
    "grave": ["#.", ".#"],
    "acute": [".#", "#."],
    "circumflex": [".#.", "#.#"],
    "tilde": [".#.#", "#.#."],
    "diaeresis": ["...", "#.#"],
    "ring": [".#.", "#.#", ".#."],
}

# Latin-1 letters built from a base letter and a mark.
_COMPOSED = {
    0xC0: ("A", "grave"), 0xC1: ("A", "acute"), 0xC2: ("A", "circumflex"),
    0xC3: ("A", "tilde"), 0xC4: ("A", "diaeresis"), 0xC5: ("A", "ring"),
    0xC7: ("C", "cedilla"),
    0xC8: ("E", "grave"), 0xC9: ("E", "acute"), 0xCA: ("E", "circumflex"),
    0xCB: ("E", "diaeresis"),
    0xCC: ("I", "grave"), 0xCD: ("I", "acute"), 0xCE: ("I", "circumflex"),
    0xCF: ("I", "diaeresis"),
    0xD1: ("N", "tilde"),
    0xD2: ("O", "grave"), 0xD3: ("O", "acute"), 0xD4: ("O", "circumflex"),
    0xD5: ("O", "tilde"), 0xD6: ("O", "diaeresis"),
    0xD9: ("U", "grave"), 0xDA: ("U", "acute"), 0xDB: ("U", "circumflex"),
    0xDC: ("U", "diaeresis"), 0xDD: ("Y", "acute"),
    0xE0: ("a", "grave"), 0xE1: ("a", "acute"), 0xE2: ("a", "circumflex"),
    0xE3: ("a", "tilde"), 0xE4: ("a", "diaeresis"), 0xE5: ("a", "ring"),
    0xE7: ("c", "cedilla"),
    0xE8: ("e", "grave"), 0xE9: ("e", "acute"), 0xEA: ("e", "circumflex"),
    0xEB: ("e", "diaeresis"),
    0xEC: ("\u0131", "grave"), 0xED: ("\u0131", "acute"),
    0xEE: ("\u0131", "circumflex"), 0xEF: ("\u0131", "diaeresis"),
    0xF1: ("n", "tilde"),
    0xF2: ("o", "grave"), 0xF3: ("o", "acute"), 0xF4: ("o", "circumflex"),
    0xF5: ("o", "tilde"), 0xF6: ("o", "diaeresis"),
    0xF9: ("u", "grave"), 0xFA: ("u", "acute"), 0xFB: ("u", "circumflex"),
    0xFC: ("u", "diaeresis"), 0xFD: ("y", "acute"), 0xFF: ("y", "diaeresis"),
}


class Glyph:
    """A glyph as a set of lit pixels (column, row) and an advance in pixels."""

    def __init__(self, pixels, width, advance):
        self.pixels = frozenset(pixels)
        self.width = width
        self.advance = advance


def _parse():
    glyphs = {}
    lines = _SOURCE.strip("\n").split("\n")
    i = 0
    while i < len(lines):
        name = lines[i]
        i += 1
        rows = []
        # A glyph's rows are made of '.' and '#' only and share one length;
        # a line of another length or with other characters names the next glyph.
        while i < len(lines) and set(lines[i]) <= {".", "#"} and \
                (not rows or len(lines[i]) == len(rows[0])):
            rows.append(lines[i])
            i += 1
        ch = chr(int(name[2:], 16)) if name.startswith("U+") else name
        pixels = {(x, y) for y, row in enumerate(rows) for x, c in enumerate(row) if c == "#"}
        width = len(rows[0])
        glyphs[ch] = Glyph(pixels, width, width + SPACING)
    return glyphs


def _compose(base, mark):
    pixels = set(base.pixels)
    capital = min(y for _, y in base.pixels) == 0
    if mark == "cedilla":
        cx = base.width // 2
        pixels |= {(cx, 7), (cx - 1, 8)}
        return Glyph(pixels, base.width, base.advance)
    rows = _ACCENTS[mark]
    w = len(rows[0])
    x0 = (base.width - w + 1) // 2
    # Capitals take the mark two rows above the cap line, lower-case letters
    # one row above their x-height (or ascender-free i).
    bottom = -2 if capital else 0
    if mark == "ring":
        bottom += 1
    top = bottom - len(rows) + 1
    for dy, row in enumerate(rows):
        for dx, c in enumerate(row):
            if c == "#":
                pixels.add((x0 + dx, top + dy))
    right = max(x for x, _ in pixels) + 1
    return Glyph(pixels, max(base.width, right), max(base.advance, right + SPACING))


def build():
    """All glyphs keyed by character: printable ASCII and Latin-1."""
    glyphs = _parse()
    glyphs[" "] = Glyph((), 0, SPACE_ADVANCE)
    glyphs["\u00a0"] = glyphs[" "]
    for code, (base, mark) in _COMPOSED.items():
        glyphs[chr(code)] = _compose(glyphs[base], mark)
    missing = [c for c in range(0x20, 0x7F) if chr(c) not in glyphs]
    missing += [c for c in range(0xA0, 0x100) if chr(c) not in glyphs]
    if missing:
        raise ValueError("glyphs missing: " + ", ".join("%04X" % c for c in missing))
    return glyphs
