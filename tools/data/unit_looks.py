#!/usr/bin/env python3
"""Writes the look of every unit type: "data/game/Units/<Type>.xml" (offsets, state matrix, view
states) and the SVG pictures under "data/game/Units/Art/". Run from the repository root after a
change to the types file or to the art rules of data/ART_STYLE.md; the outputs are committed."""
import math
import re
import os
import xml.etree.ElementTree as ET

import palette

ROOT = os.path.join(os.path.dirname(__file__), '..', '..')
TYPES = os.path.join(ROOT, 'data/game/Units/Units.xml')
OUT = os.path.join(ROOT, 'data/game/Units')
ART = os.path.join(OUT, 'Art')

TILE_W, TILE_H = 56, 28          # one lattice cell: a 2:1 diamond
# The status bubble (44 px high) starts this far above the roof and rises by the game's
# "show_status_offset" (0 -16), so that its tail ends just over the roof.
STATUS_ABOVE_ROOF = 8
OUTLINE = '#3a2e39'
STROKE = 1.5

# Each body colour has its lit (left) and shaded (right) wall, in the palette's colours.
shade = palette.shade

# Type -> (wall, roof, roof shape, wall height per level in px, extra)
BUILDINGS = {
    'SmallHouse': ('#f3d9a4', '#d9553b', 'gable', (22, 30), 'door'),
    'OldHouseSmall': ('#c0a699', '#7e6837', 'gable', (20,), 'planks'),
    'HousingComplex': ('#f6d5c4', '#6f86b8', 'flat', (40, 56, 72), 'windows'),
    'Shop': ('#efe6d2', '#e2473f', 'awning', (22,), 'awning'),
    'CafeGood': ('#f6d5c4', '#7a4b2a', 'flat', (24, 30), 'umbrella'),
    'Office': ('#b9d3e6', '#90a4b3', 'flat', (70,), 'glass'),
    'Bank': ('#efe6d2', '#a88b4a', 'pediment', (34, 40), 'columns'),
    'Hotel': ('#f0c6c6', '#a9403d', 'flat', (80,), 'windows'),
    'WindGenerator': ('#ffffff', '#90a4b3', 'mast', (56,), 'blades'),
    'WindGenerator2x2': ('#ffffff', '#90a4b3', 'mast', (76,), 'blades'),
    'SunElectroStation': ('#3c7fb8', '#53648a', 'panels', (6,), 'panels'),
    'Garden': ('#86c46a', '#e86f9a', 'beds', (4,), 'flowers'),
    'Garden_G': ('#5fbf5a', '#f2c14e', 'beds', (4,), 'flowers'),
    'Park': ('#86c46a', '#3f8f3a', 'trees', (4,), 'trees'),
    'ForestReserve': ('#4f9a48', '#3b7336', 'trees', (4,), 'forest'),
    'AirControl': ('#d8ecf7', '#4f9a48', 'dome', (40,), 'dome'),
    'WaterCleaner': ('#d8ecf7', '#3c7fb8', 'tank', (18,), 'water'),
    'PetHouse': ('#f3d9a4', '#b86f33', 'gable', (18, 24, 30), 'paw'),
    'Farm': ('#e2473f', '#7a4b2a', 'barn', (22, 28, 34), 'field'),
    'EcoHouse': ('#efe6d2', '#4f9a48', 'gable', (24, 32, 40), 'leaf'),
    'CityFountain': ('#d8ecf7', '#5aa9e6', 'fountain', (8, 12, 16), 'water'),
    'TownHall': ('#efe6d2', '#3c7fb8', 'dome', (46,), 'flag'),
}
# Waste footprints (x, y) in cells: every size the demolition awards tell apart.
WASTE = {'Garbage': (1, 1), 'RubblePile': (2, 2), 'ScrapYard': (3, 2), 'GarbageHeap': (3, 3), 'LitterBag': (1, 1)}
DECOR = {'OldTree', 'Bench'}
CELLS = {'LotCell': '#c8a97a', 'RoadCell': '#8d929a', 'GrassCell': '#86c46a'}
# Vehicles: (body, roof or load, half length, half width). Car and truck drive everywhere; each
# district beyond the first has a vehicle of its own: the waste lorry by the river works, the bus up
# the market hill, the tractor in the country.
VEHICLES = {'Car': ('#e2473f', '#d8ecf7', 16, 8), 'Truck': ('#4f9a48', None, 20, 9),
            'WasteTruck': ('#6f7d5a', '#9c9588', 20, 9), 'Bus': ('#f2c14e', '#d8ecf7', 22, 9),
            'Tractor': ('#e99056', '#3a2e39', 12, 8)}
# Pedestrians: (shirt, trousers).
PEDS = {'Walker': ('#3c7fb8', '#3a2e39'), 'Jogger': ('#f2c14e', '#6f86b8')}


def svg(w, h, body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n%s\n</svg>\n'
            % (w, h, w, h, body))


def poly(points, fill, stroke=OUTLINE, width=STROKE, extra=''):
    return '<polygon points="%s" fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round"%s/>' % (
        ' '.join('%.1f,%.1f' % p for p in points), fill, stroke, width, extra)


def diamond(cx, cy, n, inset=0.0):
    hw, hh = TILE_W * n / 2 - inset, TILE_H * n / 2 - inset / 2
    return [(cx, cy - hh), (cx + hw, cy), (cx, cy + hh), (cx - hw, cy)]


def footprint(cx, cy, nx, ny):
    """The diamond of a footprint of nx by ny cells centred on (cx, cy): top, right, bottom, left."""
    rx, ry, dx, dy = TILE_W / 2, TILE_H / 2, -TILE_W / 2, TILE_H / 2
    top = (cx - (nx * rx + ny * dx) / 2, cy - (nx * ry + ny * dy) / 2)
    return [top, (top[0] + nx * rx, top[1] + nx * ry), (top[0] + nx * rx + ny * dx, top[1] + nx * ry + ny * dy),
            (top[0] + ny * dx, top[1] + ny * dy)]


def box(cx, cy, n, h, wall, inset=4.0):
    """An upright block on the diamond of n cells whose centre is (cx, cy); returns parts and top."""
    top, right, bottom, left = diamond(cx, cy, n, inset)
    up = lambda p: (p[0], p[1] - h)
    parts = [poly([left, bottom, up(bottom), up(left)], shade(wall, 1.0)),      # lit wall
             poly([bottom, right, up(right), up(bottom)], shade(wall, 0.78))]   # shaded wall
    return parts, [up(top), up(right), up(bottom), up(left)]


def windows(cx, cy, n, h, rows, lit='#fff4c2'):
    out = []
    hw, hh = TILE_W * n / 2 - 4, TILE_H * n / 2 - 2
    for r in range(rows):
        y = cy - 8 - r * (h / max(rows, 1)) * 0.9
        for k in range(1, 3 * n):
            t = k / (3.0 * n)
            x = cx - hw + t * hw
            yy = y + t * hh
            out.append('<rect x="%.1f" y="%.1f" width="4" height="6" fill="%s" stroke="%s" stroke-width="0.8"/>'
                       % (x - 2, yy - 6, lit, OUTLINE))
    return out


def building(name, level, damaged=False):
    wall, roof, shape, heights, extra = BUILDINGS[name]
    n = SIZES[name]
    h = heights[min(level, len(heights) - 1)]
    w = TILE_W * n + 8
    roof_h = 24 if shape in ('gable', 'pediment', 'barn', 'dome', 'mast') else 6
    H = TILE_H * n + h + roof_h + 40
    cx, cy = w / 2, H - TILE_H * n / 2 - 4
    parts = [poly(diamond(cx, cy, n), '#000000', 'none', 0, ' fill-opacity="0.18"')]    # shadow
    if shape in ('beds', 'trees', 'panels', 'fountain'):
        parts.append(poly(diamond(cx, cy, n, 2), wall if shape != 'panels' else '#86c46a'))
        rng = [(i, j) for i in range(n * 2) for j in range(n * 2)]
        for i, j in rng:
            px = cx + (i - j) * TILE_W / 4
            py = cy - TILE_H * n / 2 + (i + j + 1) * TILE_H / 4
            if shape == 'beds':
                parts.append('<circle cx="%.1f" cy="%.1f" r="4" fill="%s" stroke="%s" stroke-width="1"/>'
                             % (px, py - 3, roof, OUTLINE))
            elif shape == 'trees' and (i + j + level) % 2 == 0:
                parts.append('<rect x="%.1f" y="%.1f" width="3" height="8" fill="#7a4b2a"/>' % (px - 1.5, py - 8))
                parts.append('<circle cx="%.1f" cy="%.1f" r="%d" fill="%s" stroke="%s" stroke-width="1.2"/>'
                             % (px, py - 14, 8 if extra == 'forest' else 7, roof, OUTLINE))
                parts.append('<circle cx="%.1f" cy="%.1f" r="3" fill="#ffffff" fill-opacity="0.35"/>' % (px - 3, py - 17))
            elif shape == 'panels':
                parts.append(poly([(px - 8, py), (px, py - 4), (px + 8, py - 1), (px, py + 3)], wall))
        if shape == 'fountain':
            r = 10 + 4 * level
            parts.append('<ellipse cx="%.1f" cy="%.1f" rx="%d" ry="%d" fill="%s" stroke="%s" stroke-width="1.5"/>'
                         % (cx, cy, r * 2, r, roof, OUTLINE))
            parts.append('<path d="M%.1f %.1f q-6 -%d -12 0 M%.1f %.1f q6 -%d 12 0" stroke="#b9d3e6" '
                         'stroke-width="2" fill="none"/>' % (cx, cy - 2, 14 + h, cx, cy - 2, 14 + h))
    else:
        walls, top = box(cx, cy, n, h, wall, TILE_W * n / 2 - 7 if shape == 'mast' else 4.0)
        if shape == 'mast':
            parts.append(poly(diamond(cx, cy, n, 8), '#86c46a'))
        parts += walls
        if extra in ('windows', 'glass', 'columns'):
            parts += windows(cx, cy, n, h, max(1, h // 16), '#d8ecf7' if extra == 'glass' else '#fff4c2')
        if extra == 'door' or shape == 'gable':
            parts.append('<rect x="%.1f" y="%.1f" width="7" height="11" fill="#7a4b2a" stroke="%s" stroke-width="1"/>'
                         % (cx - 14, cy - 12, OUTLINE))
        if shape in ('gable', 'barn', 'pediment'):
            t, r, b, l = top
            ridge_l = ((t[0] + l[0]) / 2, (t[1] + l[1]) / 2 - roof_h)
            ridge_r = ((b[0] + r[0]) / 2, (b[1] + r[1]) / 2 - roof_h)
            parts.append(poly([l, b, ridge_r, ridge_l], shade(roof, 1.0)))
            parts.append(poly([b, r, ridge_r], shade(roof, 0.75)))
            parts.append(poly([l, t, ridge_l], shade(roof, 0.75)))
            parts.append(poly([t, r, ridge_r, ridge_l], shade(roof, 0.85)))
        elif shape == 'dome':
            parts.append(poly(top, shade(roof, 0.9)))
            parts.append('<path d="M%.1f %.1f a14 14 0 0 1 28 0 z" fill="%s" stroke="%s" stroke-width="1.5"/>'
                         % (cx - 14, top[0][1] + 10, roof, OUTLINE))
            if extra == 'flag':
                parts.append('<path d="M%.1f %.1f v-18 l12 4 l-12 4" fill="#e2473f" stroke="%s" stroke-width="1"/>'
                             % (cx, top[0][1] - 4, OUTLINE))
        elif shape == 'mast':
            parts.append(poly(top, shade(roof, 0.9)))
            mx, my = cx, top[0][1]
            parts.append('<circle cx="%.1f" cy="%.1f" r="4" fill="#ffffff" stroke="%s" stroke-width="1.2"/>' % (mx, my - 6, OUTLINE))
            for a in (90, 210, 330):
                ex = mx + 22 * math.cos(math.radians(a))
                ey = my - 6 - 22 * math.sin(math.radians(a))
                parts.append('<line x1="%.1f" y1="%.1f" x2="%.1f" y2="%.1f" stroke="%s" stroke-width="3.5" '
                             'stroke-linecap="round"/>' % (mx, my - 6, ex, ey, OUTLINE))
                parts.append('<line x1="%.1f" y1="%.1f" x2="%.1f" y2="%.1f" stroke="#ffffff" stroke-width="2" '
                             'stroke-linecap="round"/>' % (mx, my - 6, ex, ey))
        elif shape == 'tank':
            parts.append(poly(top, roof))
            parts.append(poly(diamond(cx, top[0][1] + TILE_H * n / 2 - 4, n, 14), '#b9d3e6', OUTLINE, 1))
        else:
            parts.append(poly(top, roof))
            if extra == 'awning':
                t, r, b, l = top
                for k in range(6):
                    a = k / 6.0
                    x0, y0 = l[0] + (b[0] - l[0]) * a, l[1] + (b[1] - l[1]) * a + h * 0.4
                    parts.append('<rect x="%.1f" y="%.1f" width="%.1f" height="6" fill="%s"/>'
                                 % (x0, y0, (b[0] - l[0]) / 6, '#e2473f' if k % 2 == 0 else '#ffffff'))
            if extra == 'umbrella':
                parts.append('<path d="M%.1f %.1f a12 6 0 0 1 24 0 z" fill="#f2c14e" stroke="%s" stroke-width="1.2"/>'
                             % (cx - 12, top[0][1] + 8, OUTLINE))
        if level > 0 and name in ('PetHouse', 'Farm', 'EcoHouse', 'SmallHouse', 'HousingComplex', 'CafeGood', 'Bank'):
            for k in range(level):
                parts.append('<circle cx="%.1f" cy="%.1f" r="3" fill="#f2c14e" stroke="%s" stroke-width="1"/>'
                             % (cx + 12 + 8 * k, top[2][1] - 6, OUTLINE))
    if damaged:
        parts.append('<path d="M%.1f %.1f l6 8 l-4 6 l7 9" stroke="#3a2e39" stroke-width="2" fill="none"/>'
                     % (cx - 6, cy - h))
        parts.append('<circle cx="%.1f" cy="%.1f" r="9" fill="#6b6b6b" fill-opacity="0.7"/>' % (cx + 6, cy - h - 26))
        parts.append('<circle cx="%.1f" cy="%.1f" r="6" fill="#8d929a" fill-opacity="0.6"/>' % (cx + 14, cy - h - 36))
    return w, int(H), '\n'.join(parts)


# The plot's looks while a building is dragged: free (state 7), inside a footprint that fits
# (state 6), blocked (state 8): the lot's colour with a coloured rim and dashes.
LOT_DRAG_LOOKS = {'Free': ('#f3d9a4', '#fff6e6'), 'Fit': ('#86c46a', '#3f8f3a'), 'Blocked': ('#e99056', '#e2473f')}


def cell_svg(name, kind=None):
    w, h = TILE_W + 2, TILE_H + 2
    if kind:
        fill, rim = LOT_DRAG_LOOKS[kind]
        body = [poly(diamond(w / 2, h / 2, 1), fill, rim, 1.5),
                poly(diamond(w / 2, h / 2, 1, 10), 'none', rim, 1, ' stroke-dasharray="3 3"')]
        return w, h, '\n'.join(body)
    fill = CELLS[name]
    body = [poly(diamond(w / 2, h / 2, 1), fill, shade(fill, 0.7), 1)]
    if name == 'RoadCell':
        body.append('<line x1="%.1f" y1="%.1f" x2="%.1f" y2="%.1f" stroke="#fff6e6" stroke-width="1.5" '
                    'stroke-dasharray="4 4"/>' % (w / 4, h / 4, 3 * w / 4, 3 * h / 4))
    if name == 'LotCell':
        body.append(poly(diamond(w / 2, h / 2, 1, 10), 'none', '#fff6e6', 1, ' stroke-dasharray="3 3"'))
    return w, h, '\n'.join(body)


def waste_svg(name):
    nx, ny = WASTE[name]
    n = max(nx, ny)
    w, h = TILE_W * (nx + ny) // 2 + 8, TILE_H * (nx + ny) // 2 + 24 * n
    cx = w / 2 + (ny - nx) * TILE_W / 4
    cy = h - TILE_H * (nx + ny) / 4 - 2
    parts = [poly(footprint(cx, cy, nx, ny), '#000000', 'none', 0, ' fill-opacity="0.18"')]
    if name == 'LitterBag':
        parts.append('<path d="M%.1f %.1f q-10 0 -8 -14 q8 -6 16 0 q2 14 -8 14 z" fill="#6b6b6b" stroke="%s" '
                     'stroke-width="1.5"/>' % (cx, cy, OUTLINE))
        parts.append('<path d="M%.1f %.1f l-3 -5 m3 5 l3 -5" stroke="#f2c14e" stroke-width="1.5"/>' % (cx, cy - 14))
    else:
        for k in range(2 * (nx + ny)):
            px = cx + ((k * 37) % (TILE_W * n) - TILE_W * n / 2) * 0.6
            py = cy - ((k * 23) % (TILE_H * n)) * 0.4
            col = ['#9c9588', '#6f7d5a', '#b86f33', '#6b6b6b'][k % 4]
            parts.append('<ellipse cx="%.1f" cy="%.1f" rx="%d" ry="%d" fill="%s" stroke="%s" stroke-width="1.2"/>'
                         % (px, py - 6, 9 + n, 6 + n, col, OUTLINE))
    return w, h, '\n'.join(parts)


def decor_svg(name):
    if name == 'OldTree':
        w, h = 60, 76
        body = ['<ellipse cx="30" cy="68" rx="20" ry="8" fill="#000" fill-opacity="0.18"/>',
                '<path d="M27 68 l1 -24 l-8 -8 m10 6 l8 -10 m-6 36 l3 0 l-1 -24" stroke="%s" stroke-width="7" '
                'fill="none" stroke-linecap="round"/>' % OUTLINE,
                '<path d="M27 68 l1 -24 l-8 -8 m10 6 l8 -10" stroke="#7a4b2a" stroke-width="4" fill="none" '
                'stroke-linecap="round"/>',
                '<circle cx="22" cy="28" r="14" fill="#4f9a48" stroke="%s" stroke-width="1.5"/>' % OUTLINE,
                '<circle cx="38" cy="24" r="13" fill="#3f8f3a" stroke="%s" stroke-width="1.5"/>' % OUTLINE,
                '<circle cx="30" cy="14" r="12" fill="#5fbf5a" stroke="%s" stroke-width="1.5"/>' % OUTLINE,
                '<circle cx="25" cy="10" r="4" fill="#ffffff" fill-opacity="0.35"/>']
    else:
        w, h = 48, 34
        body = ['<ellipse cx="24" cy="28" rx="18" ry="5" fill="#000" fill-opacity="0.18"/>',
                poly([(8, 20), (32, 8), (40, 12), (16, 24)], '#b86f33'),
                poly([(8, 14), (32, 2), (32, 8), (8, 20)], '#e99056'),
                '<path d="M10 22 v6 M38 13 v6 M16 25 v5" stroke="%s" stroke-width="2"/>' % OUTLINE]
    return w, h, '\n'.join(body)


def vehicle_svg(name, direction, frames):
    """Seen from above and squashed to the lattice; direction k of frames heads k * 360/frames degrees
    from the cell grid's +x towards its +y. On screen the grid's +x runs right and down (28, 14), so a
    heading of 0 is drawn at 45 degrees in the unsquashed top view."""
    w, h = 44, 34
    a = math.radians(direction * 360.0 / frames + 45.0)

    def pt(x, y):
        rx, ry = x * math.cos(a) - y * math.sin(a), x * math.sin(a) + y * math.cos(a)
        return (w / 2 + rx, h / 2 + 4 + ry * 0.5)
    if name in PEDS:
        shirt, legs = PEDS[name]
        # A figure standing upright; its nose and a leading foot point the way it walks.
        fx, fy = pt(4, 0)
        nx, ny = 22 + 3.2 * math.cos(a), 10 + 1.6 * math.sin(a)
        body = ['<ellipse cx="22" cy="29" rx="6" ry="3" fill="#000" fill-opacity="0.2"/>',
                '<line x1="22" y1="24" x2="%.1f" y2="%.1f" stroke="%s" stroke-width="2.5" stroke-linecap="round"/>'
                % (fx, fy + 4, legs),
                '<rect x="19" y="14" width="6" height="11" rx="2" fill="%s" stroke="%s" stroke-width="1.2"/>'
                % (shirt, OUTLINE),
                '<circle cx="22" cy="10" r="4" fill="#f3d9a4" stroke="%s" stroke-width="1.2"/>' % OUTLINE,
                '<circle cx="%.1f" cy="%.1f" r="1.1" fill="%s"/>' % (nx, ny, OUTLINE)]
        return w, h, '\n'.join(body)

    colour, top, length, width = VEHICLES.get(name, VEHICLES['Car'])
    hull = [pt(-length, -width), pt(length, -width), pt(length, width), pt(-length, width)]
    roof = [pt(-length * 0.4, -width * 0.8), pt(length * 0.4, -width * 0.8),
            pt(length * 0.4, width * 0.8), pt(-length * 0.4, width * 0.8)]
    lift = lambda ps, d: [(x, y - d) for x, y in ps]
    body = [poly(hull, '#000000', 'none', 0, ' fill-opacity="0.2"'),
            poly(lift(hull, 5), colour),
            poly(lift(roof, 9), top or shade(colour, 1.15)),
            '<circle cx="%.1f" cy="%.1f" r="1.8" fill="#fff4c2"/>' % lift([pt(length, 0)], 5)[0]]
    return w, h, '\n'.join(body)


def drawn_top(body):
    """The highest y that the picture's shapes reach, in its own pixels (0 is its top edge)."""
    ys = [float(y) for y in re.findall(r'[\d.]+,(-?[\d.]+)', body)]
    ys += [float(y) for y in re.findall(r' y="(-?[\d.]+)"', body)]
    for cy, r in re.findall(r'cy="(-?[\d.]+)" r="([\d.]+)"', body):
        ys.append(float(cy) - float(r))
    for cy, r in re.findall(r'cy="(-?[\d.]+)" rx="[\d.]+" ry="([\d.]+)"', body):
        ys.append(float(cy) - float(r))
    return min(ys) if ys else 0.0


def write(path, text):
    with open(path, 'w') as f:
        f.write(text)


def pic(name, size, extra=''):
    return '<Pic type="pic" Picture="Units/Art/%s.png" Size="%d %d" Visible="true" Enable="true"%s/>' % (
        name, size[0], size[1], extra)


def abtn(name, size, extra=''):
    # The part of a look that takes the pointer: the picture as a one-frame button whose hit mask
    # is the picture's own alpha, so the lot and the sky around a building stay the level's.
    return ('<Pic type="abtn" Picture="Units/Art/%s.png" TextureMask="Units/Art/%s.png" Size="%d %d" '
            'AnimColumns="1" FramesCount="1" FrameNormal="0" FrameHover="0" FramePressed="0" FrameDisabled="0" '
            'Visible="true" Enable="true"%s/>' % (name, name, size[0], size[1], extra))


def state(name, body, extra=''):
    return '    <State Name="%s" Visible="true" Enable="true"%s>\n%s\n    </State>' % (
        name, extra, '\n'.join('      ' + b for b in body))


def look(type_name, rows, states, attrs):
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             '<!-- The look of the unit type %s. Written by tools/data/unit_looks.py. -->' % type_name,
             '<Look %s>' % ' '.join('%s="%s"' % kv for kv in attrs),
             '  <UpStatesMatrix>']
    for row in rows:
        lines.append('    <Row %s/>' % ' '.join('%s="%s"' % kv for kv in row))
    lines.append('  </UpStatesMatrix>')
    lines.append('  <ViewStates>')
    lines += states
    lines.append('  </ViewStates>')
    lines.append('</Look>')
    write(os.path.join(OUT, type_name + '.xml'), '\n'.join(lines) + '\n')


def main():
    global SIZES
    os.makedirs(ART, exist_ok=True)
    write_progress_art()
    types = ET.parse(TYPES).getroot()
    SIZES = {}
    for u in types:
        if u.get('Category'):
            SIZES[u.get('Name')] = int(float(u.get('Size', '1 1').split()[0]))
    # Shared decorations: a solar panel for each power feature, a planter for each eco feature.
    write(os.path.join(ART, 'PowerUp.svg'), svg(20, 14, poly([(2, 8), (12, 2), (18, 6), (8, 12)], '#53648a')
                                                 + '<line x1="7" y1="5" x2="13" y2="9" stroke="#d8ecf7"/>'))
    write(os.path.join(ART, 'EcoUp.svg'), svg(16, 20, '<rect x="5" y="12" width="6" height="6" fill="#7a4b2a" '
                                               'stroke="%s"/><circle cx="8" cy="8" r="6" fill="#5fbf5a" stroke="%s"/>'
                                               % (OUTLINE, OUTLINE)))
    write(os.path.join(ART, 'Scaffold.svg'), svg(40, 40, '<path d="M4 38 V6 M20 38 V2 M36 38 V6 M4 14 H36 M4 26 H36 '
                                                  'M4 38 L20 26 L36 38" stroke="#b86f33" stroke-width="2.5" fill="none"/>'))
    write(os.path.join(ART, 'ForSale.svg'), svg(22, 26, '<rect x="10" y="10" width="2" height="14" fill="%s"/>'
                                                 '<rect x="2" y="2" width="18" height="10" rx="2" fill="#e2473f" '
                                                 'stroke="%s"/><text x="11" y="10" font-size="8" text-anchor="middle" '
                                                 'fill="#fff" font-family="DejaVu Sans">$</text>' % (OUTLINE, OUTLINE)))
    for u in types:
        name, cat = u.get('Name'), u.get('Category')
        if not cat:
            continue
        ups = u.find('Upgrades')
        levels = len(ups) if ups is not None else 1
        levels = max(levels, 1)
        powers = len(u.find('PowerUps') or [])
        ecos = len(u.find('EcoUps') or [])
        attrs = []
        states, rows = [], []
        if cat == 'cell':
            w, h, b = cell_svg(name)
            write(os.path.join(ART, name + '.svg'), svg(w, h, b))
            states.append(state('Idle', [pic(name, (w, h))]))
            rows = [[('idle', 'Idle'), ('build', 'Idle'), ('destroy', 'Idle'), ('player', 'Idle'), ('enemy', 'Idle')]]
            if name == 'LotCell':
                for kind in ('Free', 'Fit', 'Blocked'):
                    lw, lh, lb = cell_svg(name, kind)
                    write(os.path.join(ART, name + kind + '.svg'), svg(lw, lh, lb))
                    states.append(state(kind, [pic(name + kind, (lw, lh))]))
                rows = [[('idle', 'Idle'), ('build', 'Idle'), ('destroy', 'Idle'), ('player', 'Fit'), ('enemy', 'Free'),
                         ('damaged', 'Blocked')]]
        elif cat in ('vehicle', 'peds'):
            frames = 12 if cat == 'vehicle' else 4
            row = []
            for k in range(frames):
                w, h, b = vehicle_svg(name, k, frames)
                art = '%s%02d' % (name, k)
                write(os.path.join(ART, art + '.svg'), svg(w, h, b))
                st = 'Move%02d' % (k if frames == 12 else k * 3)
                states.append(state(st, [pic(art, (w, h))]))
                row.append(('move%02d' % (k if frames == 12 else k * 3), st))
            row += [('idle', row[0][1]), ('move', row[0][1])]
            rows = [row]
            # Cars keep 0.2 cells to their side of the centre line; pedestrians walk the road's outer
            # edge further out, so on a shared cell one is drawn clearly before the other.
            attrs.append(('move_offset', '0.2' if cat == 'vehicle' else '0.35'))
        elif cat in ('waste', 'dynwaste') or cat == 'decor':
            w, h, b = (waste_svg if cat != 'decor' else decor_svg)(name)
            write(os.path.join(ART, name + '.svg'), svg(w, h, b))
            states.append(state('Idle', [(abtn if cat != 'decor' else pic)(name, (w, h))]))
            states.append(state('Destroy', ['<Pic type="progress" Picture="Units/Art/%s.png" Size="%d %d" Side="3" '
                                            'ProgressMaxValue="1" ProgressCurrentValue="1" Visible="true" '
                                            'Enable="true" shake="true"/>' % (name, w, h)]))
            rows = [[('idle', 'Idle'), ('build', 'Idle'), ('destroy', 'Destroy'), ('player', 'Idle'),
                     ('enemy', 'Idle'), ('damaged', 'Idle')]] * levels
        else:
            rows = []
            n = SIZES[name]
            top_y = 0
            # The highest roof of any level, from the unit's position: the status bubble pops up
            # from just under it to stand above it.
            roof_y = 0
            for level in range(levels if cat != 'special' else max(levels, 4)):
                lv = min(level, levels - 1) if cat != 'special' else level
                w, h, b = building(name, lv)
                write(os.path.join(ART, '%s%d.svg' % (name, level)), svg(w, h, b))
                w2, h2, b2 = building(name, lv, damaged=True)
                write(os.path.join(ART, '%sDamaged%d.svg' % (name, level)), svg(w2, h2, b2))
                top_y = -h / 2
                lift = -(h / 2 - TILE_H * n / 2 - 4)
                roof_y = min(roof_y, lift - h / 2 + drawn_top(b))
                art = '%s%d' % (name, level)
                base = abtn(art, (w, h), ' pos_offset="0 %.0f"' % lift)
                feats = []
                for k in range(powers):
                    feats.append('<Pic type="pic" Picture="Units/Art/PowerUp.png" Size="20 14" Visible="true" '
                                 'Enable="true" power_up="%d" pos_offset="%d %.0f" deep_offset="0.001"/>'
                                 % (k + 1, -10 + 12 * k, lift - 8 + 4 * k))
                for k in range(ecos):
                    feats.append('<Pic type="pic" Picture="Units/Art/EcoUp.png" Size="16 20" Visible="true" '
                                 'Enable="true" eco_up="%d" pos_offset="%d %d" deep_offset="0.001"/>'
                                 % (k + 1, -TILE_W * n // 2 + 10 + 10 * k, -4 + 3 * k))
                states.append(state('Idle%d' % level, [base] + feats))
                states.append(state('Build%d' % level, [
                    '<Pic type="progress" Picture="Units/Art/%s.png" Size="%d %d" Side="3" ProgressMaxValue="1" '
                    'ProgressCurrentValue="0" Visible="true" Enable="true" pos_offset="0 %.0f"/>' % (art, w, h, lift),
                    pic('Scaffold', (40, 40), ' pos_offset="0 %.0f" deep_offset="0.002"' % (lift + 8))]))
                states.append(state('Upgrade%d' % level, [base, pic('Scaffold', (40, 40),
                                                                    ' pos_offset="12 %.0f" deep_offset="0.002"' % (lift + 4))]))
                states.append(state('Destroy%d' % level, [
                    '<Pic type="progress" Picture="Units/Art/%s.png" Size="%d %d" Side="3" ProgressMaxValue="1" '
                    'ProgressCurrentValue="1" Visible="true" Enable="true" shake="true" pos_offset="0 %.0f"/>'
                    % (art, w, h, lift)]))
                states.append(state('Damaged%d' % level, [abtn('%sDamaged%d' % (name, level), (w2, h2),
                                                              ' pos_offset="0 %.0f"' % lift)]))
                states.append(state('Enemy%d' % level, [base, pic('ForSale', (22, 26),
                                                                  ' pos_offset="%d -6" deep_offset="0.002"' % (TILE_W * n // 4))]))
                rows.append([('idle', 'Idle%d' % level), ('player', 'Idle%d' % level), ('build', 'Build%d' % level),
                             ('upgrade', 'Upgrade%d' % level), ('destroy', 'Destroy%d' % level),
                             ('damaged', 'Damaged%d' % level), ('enemy', 'Enemy%d' % level)])
            attrs = [('progress_offset', '0 %.0f' % (top_y - 10)), ('power_offset', '-24 %.0f' % (top_y - 4)),
                     ('eco_offset', '24 %.0f' % (top_y - 4)), ('status_offset', '0 %.0f' % (roof_y - STATUS_ABOVE_ROOF)),
                     ('eco_rent_offset', '0 %.0f' % (top_y + 4)), ('ppl_side_offset', '0 %.0f' % (top_y + 20)),
                     ('tip_offset', '0 %.0f' % top_y), ('salut_offset', '0 %.0f' % (top_y / 2)),
                     ('on_clicked_sound', 'btn_clicked')]
        look(name, rows, states, attrs)



# The bars and action icons of "Game.xml": the action indicator's round sheet (8 frames), its bar
# and underlay, the feature bars, and one icon per timed action.
ACTION_ICONS = {
    'Build': '<path d="M6 26 V12 L16 5 L26 12 V26 Z" fill="#f3d9a4" stroke="%(o)s" stroke-width="2"/>'
             '<path d="M4 13 L16 4 L28 13" stroke="#d9553b" stroke-width="3" fill="none"/>',
    'Upgrade': '<path d="M16 4 L27 16 H20 V28 H12 V16 H5 Z" fill="#5fbf5a" stroke="%(o)s" stroke-width="2"/>',
    'Destroy': '<path d="M8 8 L24 24 M24 8 L8 24" stroke="#e2473f" stroke-width="5" stroke-linecap="round"/>',
    'Repair': '<path d="M8 24 L20 12 A6 6 0 1 1 22 6 L18 10 L22 14 L26 10 A6 6 0 0 1 20 18 L8 28 Z" '
              'fill="#90a4b3" stroke="%(o)s" stroke-width="2"/>',
    'Sell': '<circle cx="16" cy="16" r="12" fill="#f2c14e" stroke="%(o)s" stroke-width="2"/>'
            '<path d="M11 16 H21" stroke="%(o)s" stroke-width="3"/>',
    'Buy': '<circle cx="16" cy="16" r="12" fill="#f2c14e" stroke="%(o)s" stroke-width="2"/>'
           '<path d="M11 16 H21 M16 11 V21" stroke="%(o)s" stroke-width="3"/>',
    'Power': '<path d="M19 2 L7 18 H15 L12 30 L25 13 H17 Z" fill="#f2c14e" stroke="%(o)s" stroke-width="2"/>',
    'Eco': '<path d="M16 4 C28 8 28 22 16 28 C4 22 4 8 16 4 Z" fill="#5fbf5a" stroke="%(o)s" stroke-width="2"/>',
    'Rent': '<rect x="5" y="9" width="22" height="14" rx="3" fill="#86c46a" stroke="%(o)s" stroke-width="2"/>'
            '<circle cx="16" cy="16" r="4" fill="#fff6e6"/>',
    'Clean': '<path d="M10 4 L14 20 M8 20 H22 L24 28 H6 Z" stroke="%(o)s" stroke-width="2" fill="#c8a97a"/>',
    'Special': '<path d="M16 3 L20 12 L30 13 L22 19 L25 29 L16 23 L7 29 L10 19 L2 13 L12 12 Z" fill="#f2c14e" '
               'stroke="%(o)s" stroke-width="2"/>',
    'Time': '<circle cx="16" cy="16" r="12" fill="#fff6e6" stroke="%(o)s" stroke-width="2"/>'
            '<path d="M16 8 V16 L22 19" stroke="%(o)s" stroke-width="2.5" fill="none"/>',
}


def write_progress_art():
    folder = os.path.join(ROOT, 'data/game/Game/Progress')
    os.makedirs(folder, exist_ok=True)
    for name, body in ACTION_ICONS.items():
        write(os.path.join(folder, 'Icon%s.svg' % name), svg(32, 32, body % {'o': OUTLINE}))
    # The feature actions show which step is being added: one to three gold pips under the icon.
    for name in ('Power', 'Eco'):
        for level in range(3):
            pips = ''.join('<circle cx="%d" cy="29" r="2.5" fill="#f2c14e" stroke="%s" stroke-width="1"/>'
                           % (16 + 7 * (k - level / 2.0), OUTLINE) for k in range(level + 1))
            write(os.path.join(folder, 'Icon%s%d.svg' % (name, level)),
                  svg(32, 32, ACTION_ICONS[name] % {'o': OUTLINE} + pips))
    frames = []
    for k in range(8):
        x0 = 24 * k + 12
        a = 2 * math.pi * (k + 1) / 8
        ex, ey = x0 + 10 * math.sin(a), 12 - 10 * math.cos(a)
        large = 1 if a > math.pi else 0
        frames.append('<circle cx="%d" cy="12" r="10" fill="#fff6e6" stroke="%s" stroke-width="1.5"/>' % (x0, OUTLINE))
        if k == 7:
            frames.append('<circle cx="%d" cy="12" r="8" fill="#5fbf5a"/>' % x0)
        else:
            frames.append('<path d="M%d 12 V2 A10 10 0 %d 1 %.1f %.1f Z" fill="#5fbf5a" transform="translate(0 0)"/>'
                          % (x0, large, ex, ey))
    write(os.path.join(folder, 'Round.svg'), svg(192, 24, '\n'.join(frames)))
    write(os.path.join(folder, 'Bar.svg'), svg(48, 8, '<rect x="1" y="1" width="46" height="6" rx="3" fill="#5fbf5a"/>'))
    write(os.path.join(folder, 'BarBack.svg'), svg(52, 12, '<rect x="1" y="1" width="50" height="10" rx="5" '
                                                    'fill="#3a2e39" fill-opacity="0.6" stroke="%s"/>' % OUTLINE))
    write(os.path.join(folder, 'PowerBar.svg'), svg(40, 8, ''.join(
        '<rect x="%d" y="1" width="12" height="6" rx="2" fill="#f2c14e" stroke="%s"/>' % (1 + 13 * k, OUTLINE)
        for k in range(3))))
    write(os.path.join(folder, 'EcoBar.svg'), svg(40, 8, ''.join(
        '<rect x="%d" y="1" width="12" height="6" rx="2" fill="#5fbf5a" stroke="%s"/>' % (1 + 13 * k, OUTLINE)
        for k in range(3))))
    write(os.path.join(folder, 'FeatureBack.svg'), svg(44, 12, '<rect x="1" y="1" width="42" height="10" rx="3" '
                                                        'fill="#fff6e6" stroke="%s"/>' % OUTLINE))



if __name__ == '__main__':
    main()
