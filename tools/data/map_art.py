#!/usr/bin/env python3
"""Writes the pictures of the town map (data/game/UI/Map) as SVG, following data/ART_STYLE.md: the
town seen from above with its four districts, the level buttons by state (each a sheet of four
96 px frames: normal, hover, pressed, disabled), the page switcher's place, marker and arrows, the
buttons between the grid and the bare map, the reputation star, the decorations of finished
levels and the forty puzzle pieces that cover the map over the levels not finished yet (eight
columns by five rows; each piece has tabs to the right and below and notches to the left and above
where it meets its neighbours). Run from the top of the sources."""
import os

OUTLINE = '#3a2e39'
OUT = 'data/game/UI/Map'
GRASS = '#86c46a'
LEAF = '#5fbf5a'
DEEP_LEAF = '#3f8f3a'
WATER = '#5aa9e6'
ROAD = '#8d929a'
LOT = '#c8a97a'
CREAM = '#f3d9a4'
PEACH = '#f6d5c4'
SAND = '#efe6d2'
ROSE = '#f0c6c6'
BRICK = '#d9553b'
SLATE = '#6f86b8'
BRONZE = '#a88b4a'
ROOF_GREEN = '#4f9a48'
GOLD = '#f2c14e'
RED = '#e2473f'
SILVER = '#b9d3e6'
GREY = '#c9c2b4'


def write(name, width, height, body):
    os.makedirs(os.path.dirname(os.path.join(OUT, name)), exist_ok=True)
    with open(os.path.join(OUT, name), 'w') as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
                f'viewBox="0 0 {width} {height}">\n{body}</svg>\n')


def shape(d, fill, width=1.5, opacity=1):
    extra = f' fill-opacity="{opacity}"' if opacity != 1 else ''
    return (f'<path d="{d}" fill="{fill}"{extra} stroke="{OUTLINE}" stroke-width="{width}" '
            f'stroke-linejoin="round"/>\n')


def line(d, width=1.5, colour=OUTLINE):
    return (f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{width}" stroke-linecap="round" '
            f'stroke-linejoin="round"/>\n')


def circle(cx, cy, r, fill, width=1.5):
    return f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{fill}" stroke="{OUTLINE}" stroke-width="{width}"/>\n'


def shade(x, y, w, h, rx):
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{rx}" fill="#000000" fill-opacity="0.18"/>\n'


def house(x, y, s, wall, roof):
    """A small house seen from the front-left: wall body, right wall at 78 %, a gable roof."""
    w = 18 * s
    h = 14 * s
    return (shape(f'M{x} {y} h{w} v{-h} h{-w} Z', wall, 1) +
            shape(f'M{x + w} {y} h{6 * s} v{-h} l{-6 * s} {-3 * s} Z', wall, 1) +
            f'<path d="M{x + w} {y} h{6 * s} v{-h} l{-6 * s} {-3 * s} Z" fill="#000" fill-opacity="0.22"/>\n' +
            shape(f'M{x - 2 * s} {y - h} L{x + w / 2} {y - h - 10 * s} L{x + w + 2 * s} {y - h} Z', roof, 1))


def tree(x, y, r):
    return (f'<ellipse cx="{x}" cy="{y + r * 0.9}" rx="{r}" ry="{r * 0.35}" fill="#000" fill-opacity="0.18"/>\n' +
            shape(f'M{x - 1.5} {y + r * 0.9} v{-r * 0.6} h3 v{r * 0.6} Z', BRONZE, 1) +
            circle(x, y, r * 0.7, LEAF, 1))


def town():
    """The whole town, 1024 × 768: a river, the roads and four districts of houses, fields, parks
    and the windmill hill."""
    body = f'<rect width="1024" height="768" fill="{GRASS}"/>\n'
    # Soft patches of deeper grass.
    for (cx, cy, rx, ry) in [(160, 180, 150, 90), (820, 170, 170, 100), (190, 600, 170, 110), (840, 610, 160, 100)]:
        body += f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="{LEAF}" fill-opacity="0.35"/>\n'
    # The river from the top to the bottom, with its banks.
    river = 'M560 0 C520 120 610 220 540 330 C470 440 560 540 500 650 C470 710 480 740 470 768'
    body += line(river, 46, OUTLINE) + line(river, 43, WATER)
    body += line('M548 40 C530 110 590 200 548 300', 3, '#ffffff')
    # Roads: a ring and the cross streets, with their bridges.
    roads = ['M0 390 C200 370 380 400 512 384 C650 368 820 400 1024 380',
             'M300 0 C310 150 280 260 300 384 C320 520 290 640 300 768',
             'M760 0 C740 140 780 260 760 384 C740 520 770 640 760 768']
    for d in roads:
        body += line(d, 26, OUTLINE) + line(d, 23, ROAD) + line(d, 1.5, '#d8ecf7')
    body += shape('M520 370 h44 v30 h-44 Z', BRONZE, 1.5)
    # The districts' lots and houses.
    lots = [(60, 90, 200, 230), (340, 70, 160, 250), (610, 80, 120, 240), (800, 70, 190, 260),
            (60, 440, 200, 260), (340, 430, 150, 290), (610, 440, 120, 270), (800, 440, 190, 270)]
    for (x, y, w, h) in lots:
        body += f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="10" fill="{LOT}" fill-opacity="0.45"/>\n'
    walls = [CREAM, PEACH, SAND, ROSE]
    roofs = [BRICK, SLATE, BRONZE, ROOF_GREEN]
    i = 0
    for (x, y, w, h) in lots:
        for row in range(2):
            for col in range(3):
                hx = x + 20 + col * (w - 40) / 3
                hy = y + 60 + row * (h - 40) / 2
                if (row + col + i) % 4 == 3:
                    body += tree(hx + 14, hy - 16, 14)
                else:
                    body += house(hx, hy, 1.2, walls[(row + col + i) % 4], roofs[(i + col) % 4])
        i += 1
    # The windmill hill.
    body += shape('M860 768 C880 700 1000 690 1024 720 V768 Z', DEEP_LEAF, 1.5)
    return body


# A button's plate in its four looks, side by side: normal, hover (lighter), pressed (darker,
# lower) and disabled (greyed); glyph(c) draws its sign in the colours c gives.
def button_sheet(name, size, plate, rim, glyph, round_plate=False):
    frames = ''
    looks = [(plate, rim, 0, 1.0), (plate, rim, 0, 1.12), (plate, rim, 2, 0.85), (GREY, '#9c9588', 0, 1.0)]
    for k, (fill, ring, drop, light) in enumerate(looks):
        def c(colour, grey=(k == 3)):
            if grey:
                return GREY if colour not in (OUTLINE,) else OUTLINE
            return colour
        x0 = k * size
        s = size
        inner = f'<g transform="translate({x0} {drop})">\n'
        if round_plate:
            inner += f'<circle cx="{s / 2}" cy="{s / 2 + 3}" r="{s / 2 - 6}" fill="#000" fill-opacity="0.18"/>\n'
            inner += circle(s / 2, s / 2, s / 2 - 6, fill, 2)
        else:
            inner += shade(6, 9, s - 12, s - 12, 16)
            inner += (f'<rect x="6" y="5" width="{s - 12}" height="{s - 12}" rx="16" fill="{fill}" '
                      f'stroke="{OUTLINE}" stroke-width="2"/>\n')
            inner += (f'<rect x="11" y="10" width="{s - 22}" height="{s - 22}" rx="12" fill="none" '
                      f'stroke="{ring}" stroke-width="3"/>\n')
        if light > 1:
            inner += (f'<rect x="8" y="7" width="{s - 16}" height="{(s - 16) / 2}" rx="12" fill="#ffffff" '
                      f'fill-opacity="0.3"/>\n')
        elif light < 1:
            inner += (f'<rect x="8" y="7" width="{s - 16}" height="{s - 16}" rx="12" fill="#000000" '
                      f'fill-opacity="0.12"/>\n')
        else:
            inner += (f'<rect x="14" y="12" width="{s - 28}" height="10" rx="5" fill="#ffffff" '
                      f'fill-opacity="0.35"/>\n')
        inner += glyph(c, s) + '</g>\n'
        frames += inner
    write(name, size * 4, size, frames)


def g_lock(c, s):
    m = s / 2
    return (line(f'M{m - 11} {m} v-8 a11 11 0 0 1 22 0 v8', 4, OUTLINE) +
            shape(f'M{m - 16} {m - 2} h32 v24 h-32 Z', c('#8d929a'), 2) +
            circle(m, m + 8, 3.5, OUTLINE, 1))


def g_house(c, s):
    m = s / 2
    return (shape(f'M{m - 16} {m + 18} v-18 h32 v18 Z', c(CREAM), 2) +
            shape(f'M{m - 21} {m + 1} L{m} {m - 18} L{m + 21} {m + 1} Z', c(BRICK), 2) +
            shape(f'M{m - 4} {m + 18} v-10 h8 v10 Z', c(BRONZE), 1.5))


def g_check(c, s):
    m = s / 2
    return g_house(c, s) + circle(m + 18, m + 16, 9, c(LEAF), 1.5) + line(f'M{m + 13} {m + 16} l4 4 l7 -8', 2.5, '#ffffff')


def g_medal(colour):
    def glyph(c, s):
        m = s / 2
        return (shape(f'M{m - 10} {m + 10} l-6 18 l8 -3 l5 7 l4 -16 Z', c(RED), 1.5) +
                shape(f'M{m + 10} {m + 10} l6 18 l-8 -3 l-5 7 l-4 -16 Z', c(SLATE), 1.5) +
                circle(m, m - 2, 17, c(colour), 2) + circle(m, m - 2, 11, c('#ffffff'), 1) +
                g_house_small(c, m, m - 2))
    return glyph


def g_house_small(c, x, y):
    return (shape(f'M{x - 6} {y + 7} v-7 h12 v7 Z', c(CREAM), 1) +
            shape(f'M{x - 8} {y} L{x} {y - 7} L{x + 8} {y} Z', c(BRICK), 1))


def g_arrow(direction):
    def glyph(c, s):
        m = s / 2
        d = 1 if direction == 'right' else -1
        return shape(f'M{m - 7 * d} {m - 11} L{m + 8 * d} {m} L{m - 7 * d} {m + 11} Z', c('#ffffff'), 2)
    return glyph


def g_map(c, s):
    m = s / 2
    return (shape(f'M{m - 16} {m - 12} l10 -4 l12 4 l10 -4 v24 l-10 4 l-12 -4 l-10 4 Z', c(SAND), 2) +
            line(f'M{m - 6} {m - 16} v24 M{m + 6} {m - 12} v24', 1.5) +
            circle(m + 2, m - 2, 4, c(RED), 1.5))


def g_grid(c, s):
    m = s / 2
    out = ''
    for (dx, dy) in [(-12, -12), (4, -12), (-12, 4), (4, 4)]:
        out += shape(f'M{m + dx} {m + dy} h9 v9 h-9 Z', c(CREAM), 1.5)
    return out


def star(cx, cy, r, fill):
    import math
    pts = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        rr = r if k % 2 == 0 else r * 0.45
        pts.append(f'{cx + rr * math.cos(a):.1f} {cy + rr * math.sin(a):.1f}')
    return shape('M' + ' L'.join(pts) + ' Z', fill, 1.5)


def decor_flowers():
    body = ''
    for (x, y, col) in [(12, 30, RED), (24, 24, GOLD), (36, 32, ROSE), (20, 38, GOLD), (32, 40, RED)]:
        body += line(f'M{x} {y + 4} v8', 1.5, DEEP_LEAF) + circle(x, y, 4.5, col, 1) + circle(x, y, 1.5, '#ffffff', 0.5)
    return body


def decor_fountain():
    return (f'<ellipse cx="24" cy="38" rx="18" ry="6" fill="#000" fill-opacity="0.18"/>\n' +
            shape('M6 34 h36 v6 h-36 Z', SAND, 1.5) + shape('M8 34 h32 v-3 h-32 Z', WATER, 1) +
            shape('M21 31 v-12 h6 v12 Z', SAND, 1.5) + line('M24 18 C18 8 12 14 10 30 M24 18 C30 8 36 14 38 30', 1.5, WATER))


PUZZLE_COLUMNS = 8
PUZZLE_ROWS = 5
PIECE_W = 128
PIECE_H = 153.6
TAB = 14


def piece_outline(column, row):
    """The piece's edge clockwise from its top left corner, the body placed TAB in from the edges of
    its picture: a tab sticks out right and below, a notch takes one in left and above."""
    x0, y0, w, h, t = TAB, TAB, PIECE_W, PIECE_H, TAB

    def edge(x, y, dx, dy, bump):
        # A straight edge of length (dx, dy) with a round bump of height `bump` outwards in its middle.
        if not bump:
            return f'L{x + dx:.1f} {y + dy:.1f} '
        length = (dx * dx + dy * dy) ** 0.5
        ux, uy = dx / length, dy / length
        nx, ny = uy, -ux
        a = (length - 2 * t) / 2
        p1 = (x + ux * a, y + uy * a)
        p2 = (p1[0] + ux * 2 * t, p1[1] + uy * 2 * t)
        c1 = (p1[0] + nx * bump * 1.2 - ux * t * 0.4, p1[1] + ny * bump * 1.2 - uy * t * 0.4)
        c2 = (p2[0] + nx * bump * 1.2 + ux * t * 0.4, p2[1] + ny * bump * 1.2 + uy * t * 0.4)
        return (f'L{p1[0]:.1f} {p1[1]:.1f} C{c1[0]:.1f} {c1[1]:.1f} {c2[0]:.1f} {c2[1]:.1f} {p2[0]:.1f} {p2[1]:.1f} '
                f'L{x + dx:.1f} {y + dy:.1f} ')

    top = -t if row > 0 else 0
    right = t if column < PUZZLE_COLUMNS - 1 else 0
    bottom = t if row < PUZZLE_ROWS - 1 else 0
    left = -t if column > 0 else 0
    return (f'M{x0} {y0} ' + edge(x0, y0, w, 0, top) + edge(x0 + w, y0, 0, h, right) +
            edge(x0 + w, y0 + h, -w, 0, bottom) + edge(x0, y0 + h, 0, -h, left) + 'Z')


def puzzle_piece(k):
    column, row = k % PUZZLE_COLUMNS, k // PUZZLE_COLUMNS
    outline = piece_outline(column, row)
    # Plain, so that nothing on a piece reads as a level's button or mark.
    return (shape(outline, '#efe6d2', 2) +
            f'<path d="{outline}" fill="none" stroke="#ffffff" stroke-opacity="0.5" stroke-width="1" '
            f'transform="translate(2 2)"/>\n')


def main():
    write('Town.svg', 1024, 768, town())
    for k in range(PUZZLE_COLUMNS * PUZZLE_ROWS):
        write(f'Puzzle/Piece{k + 1}.svg', round(PIECE_W + 2 * TAB), round(PIECE_H + 2 * TAB), puzzle_piece(k))
    button_sheet('LevelLocked.svg', 96, '#bab3a4', '#9c9588', g_lock)
    button_sheet('LevelNew.svg', 96, SAND, GOLD, g_house)
    button_sheet('LevelNormal.svg', 96, '#efe6d2', LEAF, g_check)
    button_sheet('LevelSilver.svg', 96, '#ffffff', SILVER, g_medal(SILVER))
    button_sheet('LevelGold.svg', 96, '#efe6d2', GOLD, g_medal(GOLD))
    button_sheet('ArrowLeft.svg', 56, '#e99056', '#b86f33', g_arrow('left'), True)
    button_sheet('ArrowRight.svg', 56, '#e99056', '#b86f33', g_arrow('right'), True)
    button_sheet('ShowMap.svg', 64, SAND, BRONZE, g_map, True)
    button_sheet('ShowGrid.svg', 64, SAND, BRONZE, g_grid, True)
    write('Place.svg', 24, 24, circle(12, 12, 7, '#fff6e6', 1.5))
    write('PageIcon.svg', 32, 32, circle(16, 16, 12, '#e99056', 2) + circle(16, 16, 5, GOLD, 1.5))
    # The corner's badge behind the level's number; an inactive button's corner shows the empty frame.
    write('Corner.svg', 72, 36, circle(18, 18, 15, '#fff6e6', 2))
    write('Repute.svg', 40, 40, star(20, 21, 17, GOLD))
    write('Flowers.svg', 48, 48, decor_flowers())
    write('Tree.svg', 48, 48, tree(24, 22, 18))
    write('Fountain.svg', 48, 48, decor_fountain())


if __name__ == '__main__':
    main()
