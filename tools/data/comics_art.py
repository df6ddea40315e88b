#!/usr/bin/env python3
"""Writes the comics' pictures of the districts beyond the old street (data/game/Comics) as SVG,
following data/ART_STYLE.md: the river works dry and in bloom (the river, a workshop with a
saw-tooth roof and its chimney, brick houses on the banks), the market hill dry and in bloom (a
hill with its windmill and the market square on top), and the pictures placed on them (a market
stall under a striped awning, a timbered town house, a brick house). Backdrops are 944 × 560 like
the comics' hills; the sun stands at the upper left. Run from the top of the sources."""
import os

OUT = 'data/game/Comics'
OUTLINE = '#3a2e39'
SKY_GLASS = '#b9d3e6'
SAND = '#efe6d2'
CREAM = '#f3d9a4'
CREAM_SHADE = '#bda97f'
BRICK = '#d9553b'
BRICK_SHADE = '#a3402c'
SLATE = '#6f86b8'
SLATE_SHADE = '#53648a'
GRASS = '#86c46a'
LEAF = '#5fbf5a'
DEEP_LEAF = '#3f8f3a'
WATER = '#5aa9e6'
DEEP_WATER = '#3c7fb8'
PALE_GLASS = '#d8ecf7'
LOT = '#c8a97a'
ROAD = '#8d929a'
GOLD = '#f2c14e'
RED = '#e2473f'
WOOD = '#7a4b2a'
DARK_WOOD = '#4a3f2f'
GREY = '#c9c2b4'
GREY_SHADE = '#9c9588'
WHITE = '#ffffff'
SMOKE = '#6b6b6b'


def write(name, width, height, comment, body):
    with open(os.path.join(OUT, name), 'w') as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
                f'viewBox="0 0 {width} {height}">\n  <!-- {comment} -->\n'
                f'  <g stroke="{OUTLINE}" stroke-width="1.5" stroke-linejoin="round">\n{body}  </g>\n</svg>\n')


def path(d, fill, extra=''):
    return f'    <path d="{d}" fill="{fill}"{extra}/>\n'


def cloud(x, y, s, fill):
    return path(f'M{x} {y} q{14 * s} {-20 * s} {36 * s} {-8 * s} q{22 * s} {-14 * s} {36 * s} {6 * s} '
                f'q{22 * s} 0 {18 * s} {18 * s} h{-100 * s} q{-6 * s} {-12 * s} {10 * s} {-16 * s} z', fill)


def sky(dry):
    if dry:
        return (f'    <rect width="944" height="560" fill="{SAND}" stroke="none"/>\n' +
                cloud(70, 110, 2, ROAD) + cloud(600, 80, 1.9, ROAD))
    return (f'    <rect width="944" height="560" fill="{SKY_GLASS}" stroke="none"/>\n' +
            f'    <circle cx="130" cy="110" r="52" fill="{GOLD}"/>\n' +
            cloud(620, 90, 1.4, WHITE) + cloud(270, 170, 1, WHITE))


def front_ground(dry, left_x, left_y, right_x, right_y):
    """The front slopes' marks left and right: cracks in the dry earth, or bushes in two pairs."""
    if dry:
        return path(f'M{left_x} {left_y + 30} l20 10 l-6 14 l18 8 M{right_x} {right_y} l-18 12 l10 12 l-16 10', 'none',
                    ' stroke-width="1"')
    body = ''
    for (x, y, r) in [(left_x, left_y, 12), (left_x + 60, left_y + 30, 9), (right_x, right_y, 12),
                      (right_x + 100, right_y + 30, 9)]:
        body += f'    <circle cx="{x}" cy="{y}" r="{r}" fill="{DEEP_LEAF}"/>\n'
    return body


def river_works(dry):
    """The river winding down from the hills, the works on its far bank with its chimney, fields on
    the near bank; dry, the river is a thin stream between sand banks and the chimney is cold."""
    far, near = (LOT, CREAM_SHADE) if dry else (GRASS, LEAF)
    body = sky(dry)
    body += path('M0 300 q240 -70 470 -20 q250 -60 474 0 v280 h-944 z', far)
    # The works: a long hall with a saw-tooth roof and a chimney, on the far bank.
    body += path('M560 300 v-60 h230 v60 z', BRICK)
    body += path('M560 240 l30 -30 v30 l30 -30 v30 l30 -30 v30 l30 -30 v30 l30 -30 v30 l30 -30 v30 l30 -30 v30 h-230 z',
                 SLATE)
    for x in range(576, 780, 40):
        body += path(f'M{x} 290 v-26 h20 v26 z', PALE_GLASS if not dry else GREY)
    body += path('M800 300 v-130 h24 v130 z', BRICK_SHADE)
    if not dry:
        body += path('M812 160 q-20 -26 6 -44 q-10 -26 22 -34', 'none', ' stroke="#6b6b6b" stroke-width="8" '
                     'stroke-linecap="round" stroke-opacity="0.5"')
    body += path('M0 420 q300 -90 560 -10 q200 -60 384 -20 v170 h-944 z', near)
    # The river from the hills to the front, under a bridge of planks.
    bank = 'M300 300 q40 40 -20 90 q-80 70 40 170 h170 q-140 -90 -20 -170 q50 -40 -40 -90 z'
    body += path(bank, LOT if dry else DEEP_WATER)
    stream = ('M320 302 q30 40 -24 88 q-70 70 60 170 h40 q-110 -90 -10 -170 q40 -40 -50 -88 z' if dry else
              'M308 300 q40 40 -18 90 q-80 70 46 170 h140 q-130 -90 -16 -170 q48 -40 -44 -90 z')
    body += path(stream, WATER)
    if not dry:
        body += path('M330 360 q-20 20 -40 28 M380 470 q-30 20 -50 50', 'none', f' stroke="{PALE_GLASS}" stroke-width="3"')
    body += path('M236 444 l190 -14 v14 l-190 14 z', WOOD)
    return body + front_ground(dry, 120, 440, 760, 450)


def market_hill(dry):
    """A round hill with the windmill's tower on its top and the market square's paving below it,
    a road climbing to the square; dry, the hill is bare and the windmill has lost its sails."""
    hill, front = (LOT, CREAM_SHADE) if dry else (GRASS, LEAF)
    body = sky(dry)
    body += path('M0 360 q160 -40 260 -30 q120 -200 360 -190 q200 10 324 200 v220 h-944 z', hill)
    # The windmill on the top.
    body += path('M486 150 l8 -70 h28 l8 70 z', CREAM)
    body += path('M490 82 l18 -20 l18 20 z', BRICK)
    if not dry:
        body += path('M508 88 l-52 -44 l8 -8 z M508 88 l44 -52 l8 8 z M508 88 l52 44 l-8 8 z M508 88 l-44 52 l-8 -8 z', WOOD)
    body += f'    <circle cx="508" cy="88" r="5" fill="{DARK_WOOD}"/>\n'
    # The market square on the hillside.
    body += path('M330 330 q180 -40 360 0 l-30 60 q-150 -30 -300 0 z', GREY if dry else SAND)
    body += path('M0 440 q300 -70 560 -10 q200 -40 384 -20 v150 h-944 z', front)
    body += path('M440 560 q20 -80 60 -140 q10 -20 30 -30 q10 4 14 10 q-40 60 -40 160 z', SAND if dry else LOT)
    return body + front_ground(dry, 140, 460, 780, 470)


def stall():
    """A market stall: a counter with its goods under a red and white striped awning on two posts."""
    body = path('M60 116 l-50 -18 l50 -18 l50 18 z', '#000000', ' fill-opacity="0.18" stroke="none"')
    body += path('M20 100 v-44 M100 100 v-44', 'none', ' stroke-width="3"')
    body += path('M14 96 v-26 h92 v26 z', WOOD)
    for (x, colour) in [(28, RED), (48, GOLD), (68, LEAF), (88, '#e99056')]:
        body += f'    <circle cx="{x}" cy="66" r="8" fill="{colour}"/>\n'
    stripes = ''
    for k in range(6):
        stripes += path(f'M{8 + k * 17.3:.1f} 50 l8 -30 h17.3 l-8 30 z', RED if k % 2 == 0 else WHITE)
    body += stripes
    body += path('M8 50 q8.6 10 17.3 0 q8.6 10 17.3 0 q8.6 10 17.3 0 q8.6 10 17.3 0 q8.6 10 17.3 0 q8.6 10 17.3 0', 'none')
    return body


def town_house():
    """A narrow town house of the market hill: cream walls crossed by dark timbers, a steep roof."""
    body = path('M56 108 l-40 -20 l40 -20 l40 20 z', '#000000', ' fill-opacity="0.18" stroke="none"')
    body += path('M22 90 v-50 l30 15 v52 z', CREAM)
    body += path('M52 107 v-52 l36 -18 v50 z', CREAM_SHADE)
    body += path('M22 52 l30 15 M22 40 l30 36 M52 81 l36 -18 M52 67 l36 -18 M70 98 v-52', 'none', f' stroke="{WOOD}" stroke-width="3"')
    body += path('M16 42 l26 -38 l52 30 l-42 24 z', BRICK)
    body += path('M16 42 l36 16 v5 l-36 -16 z', BRICK_SHADE)
    body += path('M28 76 v-10 l10 5 v10 z M60 90 v-10 l10 -5 v10 z', GOLD)
    return body


def brick_house(empty):
    """A worker's brick house by the river works; empty, its windows are dark and its door boarded."""
    body = path('M56 108 l-48 -24 l48 -24 l48 24 z', '#000000', ' fill-opacity="0.18" stroke="none"')
    body += path('M12 80 v-34 l40 20 v36 z', BRICK)
    body += path('M52 102 v-36 l44 -22 v34 z', BRICK_SHADE)
    body += path('M6 48 l38 -34 l56 28 l-46 26 z', SLATE)
    body += path('M6 48 l48 20 v6 l-48 -20 z', SLATE_SHADE)
    window = DARK_WOOD if empty else GOLD
    body += path('M22 74 v-12 l10 5 v12 z M66 86 v-14 l12 -6 v14 z', window)
    if empty:
        body += path('M62 90 l20 -12 M62 82 l20 -8', 'none', f' stroke="{WOOD}" stroke-width="3"')
    return body


def garden(dry):
    """A garden of the old street: a bed inside a white picket fence, in bloom with rows of red, gold
    and orange flowers among their leaves; dry, bare brown earth with wilted stalks and a fence that
    has lost a picket."""
    body = path('M60 118 l-56 -28 l56 -28 l56 28 z', '#000000', ' fill-opacity="0.18" stroke="none"')
    body += path('M60 112 l-50 -25 l50 -25 l50 25 z', CREAM_SHADE if dry else '#7a4b2a')
    # The flowers stand in three rows across the bed, back to front.
    for row in range(3):
        for k in range(5):
            x = 32 + k * 14 + row * 6 - 6
            y = 74 + row * 10 + (k - 2) * 1
            if dry:
                body += path(f'M{x} {y} v-7 q1 -5 6 -1', 'none', f' stroke="{WOOD}" stroke-width="1.2"')
            else:
                body += path(f'M{x} {y} v-8', 'none', f' stroke="{DEEP_LEAF}" stroke-width="1.5"')
                body += f'    <ellipse cx="{x - 4}" cy="{y - 4}" rx="4" ry="2" fill="{LEAF}" stroke-width="1"/>\n'
                colour = (RED, GOLD, '#e99056')[(k + row) % 3]
                body += f'    <circle cx="{x}" cy="{y - 10}" r="4" fill="{colour}" stroke-width="1"/>\n'
                body += f'    <circle cx="{x}" cy="{y - 10}" r="1.4" fill="{WHITE}" stroke="none"/>\n'
    # The picket fence along the two near sides.
    for (x0, y0, dx, dy) in [(10, 87, 50, 25), (60, 112, 50, -25)]:
        for k in range(8):
            if dry and (x0, k) == (60, 5):
                continue
            x, y = x0 + dx * (k + 0.5) / 8, y0 + dy * (k + 0.5) / 8
            body += path(f'M{x - 2:.1f} {y:.1f} v-12 l2 -3 l2 3 v12 z', GREY if dry else WHITE, ' stroke-width="1"')
        body += path(f'M{x0} {y0 - 6} l{dx} {dy}', 'none', f' stroke="{GREY_SHADE if dry else WHITE}" stroke-width="2"')
    return body


def main():
    write('RiverWorks.svg', 944, 560, 'The river works in bloom: a full river under a plank bridge, the '
          'works smoking on the far bank, green banks.', river_works(False))
    write('RiverWorksDry.svg', 944, 560, 'The river works gone dry: a thin stream between sand banks, the '
          'works cold, grey clouds.', river_works(True))
    write('MarketHill.svg', 944, 560, 'The market hill in bloom: the windmill turning on the top, the '
          'market square on its side, green slopes.', market_hill(False))
    write('MarketHillDry.svg', 944, 560, 'The market hill gone dry: bare slopes, an empty square, the '
          'windmill without its sails.', market_hill(True))
    write('Garden.svg', 120, 120, 'A garden of the old street in bloom: rows of flowers inside a white '
          'picket fence.', garden(False))
    write('GardenDry.svg', 120, 120, 'A garden of the old street dried up: bare earth, wilted stalks, a '
          'picket missing.', garden(True))
    write('Stall.svg', 120, 120, 'A market stall under a striped awning, its goods on the counter.', stall())
    write('TownHouse.svg', 112, 112, 'A timbered town house of the market hill.', town_house())
    write('BrickHouse.svg', 112, 112, "A worker's brick house by the river works, lit.", brick_house(False))
    write('BrickHouseEmpty.svg', 112, 112, "A worker's brick house by the river works, empty: dark windows, "
          'a boarded door.', brick_house(True))


if __name__ == '__main__':
    main()
