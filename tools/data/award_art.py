#!/usr/bin/env python3
"""Writes the pictures of the awards (data/game/Awards) as SVG, following data/ART_STYLE.md: the 25
award medals, each a sheet of two 48 px frames (earned, then not yet earned), the pop-up's card,
the award screen's board, row strip, scroll track, knob and arrows. Run from the top of the sources."""
import os

import palette

OUTLINE = '#3a2e39'
OUT = 'data/game/Awards'
GOLD = '#f2c14e'
GREY = '#c9c2b4'
GREY_DARK = '#9c9588'
# The palette's greys, darkest first, that a medal not yet earned is drawn in.
GREYS = ['#6b6b6b', '#8d929a', GREY_DARK, '#bab3a4', GREY]
LEAF = '#5fbf5a'
DEEP_LEAF = '#3f8f3a'
RED = '#e2473f'
SKY = '#b9d3e6'
CREAM = '#f3d9a4'
BRICK = '#d9553b'
SLATE = '#6f86b8'
WATER = '#5aa9e6'
LOT = '#c8a97a'


def write(path, width, height, body):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
                f'viewBox="0 0 {width} {height}">\n{body}</svg>\n')


def line(d, width=1.5, colour=OUTLINE):
    return (f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{width}" stroke-linecap="round" '
            f'stroke-linejoin="round"/>')


def shape(d, fill, width=1):
    return f'<path d="{d}" fill="{fill}" stroke="{OUTLINE}" stroke-width="{width}" stroke-linejoin="round"/>'


def circle(cx, cy, r, fill, width=1):
    return f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{fill}" stroke="{OUTLINE}" stroke-width="{width}"/>'


def rect(x, y, w, h, fill, rx=0, width=1):
    return (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{rx}" fill="{fill}" stroke="{OUTLINE}" '
            f'stroke-width="{width}"/>')


# The glyphs stand on the medal's face, centred on (24, 21) within a circle of radius 13. Each takes
# the colour function c, which greys the colours of a medal not yet earned.
def g_money(c):
    return (circle(20, 24, 7, c(GOLD)) + circle(27, 18, 7, c(GOLD)) +
            line('M27 14 V22 M23 18 H31', 1.5))


def g_bolt(c):
    return shape('M26 9 L17 23 H23 L20 33 L31 18 H25 Z', c(GOLD))


def g_leaf(c):
    return (shape('M15 30 C14 18 24 11 33 12 C33 22 26 31 15 30 Z', c(LEAF)) +
            line('M16 29 L29 16', 1, c(DEEP_LEAF)))


def g_big_heap(c):
    return (shape('M11 30 L17 18 L22 22 L27 13 L37 30 Z', c('#8d929a')) +
            shape('M20 30 L24 24 L28 30 Z', c(LOT)) + line('M12 30 H36', 1.5))


def g_shop(c):
    return (rect(14, 20, 20, 12, c(CREAM)) +
            shape('M12 20 L15 13 H33 L36 20 Z', c(RED)) + rect(21, 24, 6, 8, c(SKY)))


def g_cup(c, leaf=False):
    body = (shape('M14 17 H30 V26 C30 31 26 33 22 33 C18 33 14 31 14 26 Z', c(CREAM)) +
            line('M30 20 C35 20 35 26 30 26', 1.5) + line('M18 10 C17 12 19 13 18 15 M23 10 C22 12 24 13 23 15', 1))
    if leaf:
        body += shape('M27 17 C27 10 33 8 37 9 C37 14 33 18 27 17 Z', c(LEAF))
    return body


def g_cafe(c):
    return g_cup(c)


def g_green_cafe(c):
    return g_cup(c, True)


def g_bank(c):
    return (shape('M12 17 L24 9 L36 17 Z', c(SLATE)) + rect(13, 30, 22, 3, c(CREAM)) +
            ''.join(rect(x, 18, 3, 12, c(CREAM)) for x in (15, 20.5, 26, 31)))


def tree(c, x, y, s=1.0):
    return (rect(x - 1, y, 2, 5 * s, c('#a88b4a'), 0, 0.75) +
            shape(f'M{x} {y - 11 * s} L{x + 6 * s} {y + 1} H{x - 6 * s} Z', c(DEEP_LEAF)))


def g_forest(c):
    return tree(c, 17, 26, 0.9) + tree(c, 31, 26, 0.9) + tree(c, 24, 27, 1.2)


def g_complex(c):
    return (rect(13, 14, 10, 19, c('#efe6d2')) + rect(23, 9, 12, 24, c('#f6d5c4')) +
            ''.join(rect(x, y, 3, 3, c(SKY), 0, 0.75) for x in (15, 19) for y in (17, 23)) +
            ''.join(rect(x, y, 3, 3, c(SKY), 0, 0.75) for x in (26, 30) for y in (12, 18, 24)))


def g_wrench(c):
    return (shape('M14 31 L26 19 C24 14 28 9 33 10 L29 14 L30 17 L33 18 L37 14 C38 19 33 23 28 21 L16 33 Z',
                  c('#8d929a')))


def g_hard_hat(c):
    return (shape('M13 27 C13 18 18 13 24 13 C30 13 35 18 35 27 Z', c(GOLD)) +
            rect(10, 27, 28, 4, c(GOLD), 2) + line('M24 13 V20', 1))


def g_people(c):
    return (circle(18, 16, 4, c('#f6d5c4')) + shape('M11 32 C11 24 25 24 25 32 Z', c(SLATE)) +
            circle(30, 17, 4, c('#f6d5c4')) + shape('M23 32 C23 25 37 25 37 32 Z', c(RED)))


def g_green_hotel(c):
    return (rect(14, 12, 16, 21, c(SKY)) + line('M19 18 V27 M25 18 V27 M19 22.5 H25', 1.5) +
            shape('M27 17 C27 10 33 8 37 9 C37 14 33 18 27 17 Z', c(LEAF)))


def g_wind(c):
    return (shape('M23 21 L22.5 34 H25.5 L25 21 Z', c('#efe6d2')) +
            ''.join(shape(d, c('#efe6d2')) for d in (
                'M24 20 L22 8 L26 8 Z', 'M24 20 L35 25 L33 28 Z', 'M24 20 L13 25 L15 28 Z')) +
            circle(24, 20, 2, c(SLATE)))


def g_sun(c):
    rays = ''.join(line(d, 1.5, c(GOLD)) for d in (
        'M24 7 V10', 'M24 32 V35', 'M10 21 H13', 'M35 21 H38', 'M14 11 L16 13', 'M32 29 L34 31',
        'M34 11 L32 13', 'M16 29 L14 31'))
    return rays + circle(24, 21, 8, c(GOLD))


def g_paw(c):
    return (shape('M17 27 C17 21 31 21 31 27 C31 32 17 32 17 27 Z', c('#a88b4a')) +
            ''.join(circle(x, y, 2.6, c('#a88b4a')) for x, y in ((15, 19), (20, 14), (28, 14), (33, 19))))


def g_farm(c):
    return (shape('M12 33 V19 L24 11 L36 19 V33 Z', c(BRICK)) + rect(20, 24, 8, 9, c(CREAM)) +
            line('M20 24 L28 33 M28 24 L20 33', 1))


def g_eco_house(c):
    return (rect(14, 20, 18, 13, c(CREAM)) + shape('M11 21 L23 11 L35 21 Z', c('#4f9a48')) +
            rect(20, 25, 6, 8, c(SKY)) + shape('M29 14 C29 8 34 6 38 7 C38 12 34 15 29 14 Z', c(LEAF)))


def g_fountain(c):
    return (shape('M11 29 H37 L34 33 H14 Z', c('#efe6d2')) + rect(22, 20, 4, 9, c('#efe6d2')) +
            line('M24 19 C19 11 14 15 14 22 M24 19 C29 11 34 15 34 22', 1.5, c(WATER)) +
            circle(24, 17, 2.2, c(WATER), 0.75))


def g_full_plots(c):
    cells = ''
    for i in range(3):
        for j in range(3):
            cx, cy = 24 + (i - j) * 6, 12 + (i + j) * 3.5
            cells += shape(f'M{cx} {cy - 3.5} L{cx + 6} {cy} L{cx} {cy + 3.5} L{cx - 6} {cy} Z', c(LEAF if (i + j) % 2 else '#86c46a'), 0.75)
    return cells + rect(19, 26, 10, 7, c(CREAM), 1, 0.75)


def g_clock(c):
    return circle(24, 21, 11, c('#efe6d2')) + line('M24 13 V21 L30 24', 1.75) + circle(24, 21, 1.2, c(RED), 0.5)


def g_trio(c):
    return (tree(c, 31, 26, 1.0) + circle(17, 20, 5, c(LEAF)) + rect(16, 24, 2, 8, c('#a88b4a'), 0, 0.75) +
            circle(24, 29, 2.5, c(RED), 0.75) + circle(24, 29, 0.9, c(GOLD), 0.5))


def g_litter_bag(c):
    return (shape('M16 18 C14 25 15 33 24 33 C33 33 34 25 32 18 Z', c('#8d929a')) +
            line('M16 18 L20 13 M32 18 L28 13 M20 13 L24 16 L28 13', 1.25) + line('M19 25 H29', 1, c('#6b6b6b')))


def g_crown(c):
    return (shape('M12 30 L13 14 L19 21 L24 11 L29 21 L35 14 L36 30 Z', c(GOLD)) +
            ''.join(circle(x, y, 1.6, c(RED), 0.6) for x, y in ((18, 26), (24, 25), (30, 26))))


# By award number: the file name and its glyph.
MEDALS = [
    ('Money', g_money), ('PowerFeatures', g_bolt), ('EcoFeatures', g_leaf), ('BigWaste', g_big_heap),
    ('Shops', g_shop), ('Cafes', g_cafe), ('Banks', g_bank), ('ForestReserves', g_forest),
    ('HousingComplexes', g_complex), ('GreenCafe', g_green_cafe), ('Repairs', g_wrench),
    ('Builders', g_hard_hat), ('Population', g_people), ('GreenHotel', g_green_hotel),
    ('WindGenerators', g_wind), ('SunStations', g_sun), ('PetHouse', g_paw), ('Farm', g_farm),
    ('EcoHouse', g_eco_house), ('Fountain', g_fountain), ('NoFreePlot', g_full_plots),
    ('CloseGold', g_clock), ('GreenTrio', g_trio), ('SmallWaste', g_litter_bag), ('AllGold', g_crown),
]


def grey(colour):
    """The colour of a medal not yet earned: its brightness on the grey of the style's disabled look."""
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    v = int(0.3 * r + 0.59 * g + 0.11 * b)
    v = 150 + (v - 150) // 2
    return palette.nearest(f'#{v:02x}{v - 4:02x}{v - 12:02x}', GREYS)


def medal(glyph, earned):
    c = (lambda colour: colour) if earned else grey
    rim = GOLD if earned else GREY
    face = '#fff6e6' if earned else '#efe6d2'
    ribbon_l, ribbon_r = (RED, SLATE) if earned else (GREY_DARK, GREY_DARK)
    body = (shape('M15 30 L11 46 L17 43 L20 47 L23 32 Z', ribbon_l) +
            shape('M33 30 L37 46 L31 43 L28 47 L25 32 Z', ribbon_r) +
            f'<circle cx="24.5" cy="22.5" r="19" fill="{OUTLINE}" fill-opacity="0.18"/>' +
            circle(24, 21, 19, rim, 1.5) + circle(24, 21, 15, face, 1) + glyph(c) +
            '<ellipse cx="17" cy="9" rx="6" ry="2.5" fill="#ffffff" fill-opacity="0.35"/>')
    if not earned:
        body = f'<g opacity="0.8">{body}</g>'
    return body


def medals():
    for name, glyph in MEDALS:
        body = medal(glyph, True) + f'<g transform="translate(48,0)">{medal(glyph, False)}</g>\n'
        write(f'{OUT}/Icons/{name}.svg', 96, 48, body)


def card(width, height, radius, rim='#b86f33'):
    return (f'<rect x="3" y="5" width="{width - 6}" height="{height - 6}" rx="{radius}" fill="{OUTLINE}" '
            f'fill-opacity="0.18"/>\n'
            f'<rect x="3" y="3" width="{width - 6}" height="{height - 6}" rx="{radius}" fill="#fff6e6" '
            f'stroke="{rim}" stroke-width="4"/>\n'
            f'<rect x="10" y="10" width="{width - 20}" height="{height - 20}" rx="{radius - 6}" fill="none" '
            f'stroke="#f3d9a4" stroke-width="2"/>\n')


def interface():
    # The pop-up's card, with a gold band at the left where the medal stands.
    write(f'{OUT}/InfoPanel.svg', 440, 110, card(440, 110, 22, GOLD) +
          f'<rect x="14" y="14" width="76" height="82" rx="14" fill="{GOLD}" fill-opacity="0.35"/>\n')
    # The award screen's board, sliced 40 pixels in from each side.
    write(f'{OUT}/Board.svg', 120, 120, card(120, 120, 30))
    # The strip under each row of the list.
    write(f'{OUT}/Row.svg', 640, 54,
          f'<rect x="1" y="1" width="638" height="52" rx="12" fill="{CREAM}" fill-opacity="0.45" '
          f'stroke="#f3d9a4" stroke-width="1.5"/>\n')
    # The vertical scroll track, its knob and its two arrows (normal, pressed, hover, disabled).
    write(f'{OUT}/Track.svg', 16, 256,
          f'<rect x="3" y="1" width="10" height="254" rx="5" fill="{LOT}" stroke="{OUTLINE}" stroke-width="1.5"/>\n')
    faces = [('#4f9a48', 0), ('#3f8f3a', 1), ('#5fbf5a', 0), (GREY, 0)]
    knob = ''.join(f'<rect x="{32 * i + 3}" y="{3 + press}" width="26" height="18" rx="6" fill="{face}" '
                   f'stroke="{OUTLINE}" stroke-width="1.5"/>\n' for i, (face, press) in enumerate(faces))
    write(f'{OUT}/Knob.svg', 128, 24, knob)
    for name, tip, base in (('ArrowUp', 9, 21), ('ArrowDown', 23, 11)):
        body = ''
        for i, (face, press) in enumerate(faces):
            cx, cy = 32 * i + 16, 16 + press
            body += circle(cx, cy, 14, face, 1.5) + '\n'
            body += (f'<path d="M{cx} {tip + press} L{cx + 7} {base + press} H{cx - 7} Z" fill="#ffffff" '
                     f'stroke="{OUTLINE}" stroke-width="1" stroke-linejoin="round"/>\n')
        write(f'{OUT}/{name}.svg', 128, 32, body)


if __name__ == '__main__':
    medals()
    interface()
