#!/usr/bin/env python3
"""The game's palette (data/palette.gpl) for the scripts that draw pictures, and a check of the SVG
sources against it. Run from the top of the sources:
    palette.py check          lists every colour of data/**/*.svg that is not in the palette;
    palette.py snap FILE...   redraws the files with each colour moved to its nearest palette colour.
Nearest is measured in CIELAB, so a colour keeps its lightness first. The window tests' own pictures
(data/game/UI/Test) draw in pure colours a pixel probe tells apart and are left as they are."""
import math
import os
import re
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')
PALETTE = os.path.join(ROOT, 'data', 'palette.gpl')
EXEMPT = os.path.join('data', 'game', 'UI', 'Test') + os.sep

# A colour property in an attribute (fill="#abc") or in a style declaration (fill: #abc).
COLOUR = re.compile(r'(\b(?:fill|stroke|stop-color|flood-color|lighting-color|color)\s*(?:=\s*["\']|:\s*))'
                    r'(#[0-9a-fA-F]{6}\b|#[0-9a-fA-F]{3}\b)')


def load(path=PALETTE):
    """The palette's colours, '#rrggbb' by name, in file order."""
    colours = {}
    with open(path) as f:
        for line in f:
            parts = line.split(None, 3)
            if len(parts) == 4 and all(p.isdigit() for p in parts[:3]):
                colours[parts[3].strip()] = '#%02x%02x%02x' % tuple(int(p) for p in parts[:3])
    return colours


def normal(colour):
    colour = colour.lower()
    return '#' + ''.join(c * 2 for c in colour[1:]) if len(colour) == 4 else colour


def lab(colour):
    def linear(u):
        return u / 12.92 if u <= 0.04045 else ((u + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(int(colour[i:i + 2], 16) / 255) for i in (1, 3, 5))
    x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047
    y = 0.2126 * r + 0.7152 * g + 0.0722 * b
    z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883

    def f(t):
        return t ** (1 / 3) if t > 0.008856 else 7.787 * t + 16 / 116
    return 116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))


_colours = None


def nearest(colour, among=None):
    """The palette colour nearest to colour ('#rgb' or '#rrggbb'), or the nearest of among."""
    global _colours
    if _colours is None:
        _colours = sorted(set(load().values()))
    colour = normal(colour)
    target = lab(colour)
    return min(among or _colours, key=lambda p: math.dist(lab(p), target))


def shade(colour, k):
    """The palette colour for colour darkened (k < 1) or lightened (k > 1) by k: the nearest to the
    scaled colour among the palette colours darker (or lighter) than colour itself, so that a shaded
    side never takes the lit side's colour."""
    colour = normal(colour)
    scaled = '#%02x%02x%02x' % tuple(max(0, min(255, int(int(colour[i:i + 2], 16) * k))) for i in (1, 3, 5))
    if k == 1.0:
        return nearest(scaled)
    nearest(colour)
    light = lab(colour)[0]
    side = [p for p in _colours if (lab(p)[0] < light) == (k < 1) and p != colour]
    target = lab(scaled)
    return min(side, key=lambda p: math.dist(lab(p), target)) if side else nearest(scaled)


def snap(text):
    """The SVG text with every colour moved to its nearest palette colour."""
    return COLOUR.sub(lambda m: m.group(1) + nearest(m.group(2)), text)


def sources():
    for folder, _, files in os.walk(os.path.join(ROOT, 'data')):
        for name in sorted(files):
            path = os.path.relpath(os.path.join(folder, name), ROOT)
            if name.endswith('.svg') and not path.startswith(EXEMPT):
                yield path


def main(args):
    if args[:1] == ['check']:
        palette = set(load().values())
        bad = 0
        for path in sources():
            with open(os.path.join(ROOT, path)) as f:
                off = sorted({normal(m.group(2)) for m in COLOUR.finditer(f.read())} - palette)
            if off:
                bad += 1
                print('%s: %s' % (path, ' '.join(off)))
        return 1 if bad else 0
    if args[:1] == ['snap'] and len(args) > 1:
        for path in args[1:]:
            with open(path) as f:
                text = f.read()
            with open(path, 'w') as f:
                f.write(snap(text))
        return 0
    print(__doc__)
    return 2


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
