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
    # The overgrown park a street starts with: rough olive grass and dark, wild trees.
    'OldPark': ('#6f7d5a', '#2f5f22', 'trees', (4,), 'trees'),
    'ForestReserve': ('#4f9a48', '#3b7336', 'trees', (4,), 'forest'),
    'AirControl': ('#d8ecf7', '#4f9a48', 'dome', (40,), 'dome'),
    'WaterCleaner': ('#d8ecf7', '#3c7fb8', 'tank', (18,), 'water'),
    'PetHouse': ('#f3d9a4', '#b86f33', 'gable', (18, 24, 30), 'paw'),
    'Farm': ('#e2473f', '#7a4b2a', 'barn', (22, 28, 34), 'field'),
    'EcoHouse': ('#efe6d2', '#4f9a48', 'gable', (24, 32, 40), 'leaf'),
    'CityFountain': ('#d8ecf7', '#5aa9e6', 'fountain', (8, 12, 16), 'water'),
    'TownHall': ('#efe6d2', '#3c7fb8', 'dome', (46,), 'flag'),
    # The districts' own looks of shared types (see DISTRICT_SHAPES): by the river works,
    'BrickHouse': ('#d9553b', '#6f86b8', 'gable', (22,), 'bricks'),
    'Workshop': ('#c9c2b4', '#6f86b8', 'sawtooth', (22,), 'gate'),
    'WaterMill': ('#c9c2b4', '#7a4b2a', 'gable', (24,), 'wheel'),
    'Allotment': ('#c8a97a', '#5fbf5a', 'rows', (4,), 'rows'),
    # on the market hill,
    'OldTownHouse': ('#f0c6c6', '#d9553b', 'gable', (30,), 'timber'),
    'MarketStall': ('#b86f33', '#e2473f', 'stall', (10,), 'stall'),
    'TradingHouse': ('#f6d5c4', '#6f86b8', 'gable', (34, 40), 'stepped'),
    'Windmill': ('#efe6d2', '#7a4b2a', 'windmill', (44,), 'sails'),
    # and in the country.
    'OldCottage': ('#efe6d2', '#f2c14e', 'thatch', (16,), 'thatch'),
    'Orchard': ('#86c46a', '#3f8f3a', 'orchard', (4,), 'apples'),
}
# Waste footprints (x, y) in cells: every size the demolition awards tell apart.
WASTE = {'Garbage': (1, 1), 'RubblePile': (2, 2), 'ScrapYard': (3, 2), 'GarbageHeap': (3, 3), 'LitterBag': (1, 1),
         # The districts' own waste, each the size of the shared waste it stands for.
         'OilDrums': (1, 1), 'SludgeHeap': (3, 3), 'Brushwood': (1, 1), 'StoneHeap': (2, 2), 'CompostHeap': (3, 3)}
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


# ---- The districts' own looks -------------------------------------------------------------------
# Shapes and wall or roof details of the pre-placed types that stand for a shared type in a later
# district; each has its own silhouette (a saw-tooth works roof, a market awning, mill sails, a
# thatch, fruit trees) so that a district reads as a place of its own.

def lerp(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


def lifted(p, d):
    return (p[0], p[1] - d)


def line(a, b, colour, width, extra=''):
    return ('<line x1="%.1f" y1="%.1f" x2="%.1f" y2="%.1f" stroke="%s" stroke-width="%s" stroke-linecap="round"%s/>'
            % (a[0], a[1], b[0], b[1], colour, width, extra))


def stick(a, b, colour, width):
    """A line with the outline around it: a post, a spar, a branch."""
    return [line(a, b, OUTLINE, width + 2), line(a, b, colour, width)]


def wall_quad(a, b, u0, u1, z0, z1):
    """The part of the wall from corner a to corner b between u0 and u1 along it, z0 to z1 high."""
    p0, p1 = lerp(a, b, u0), lerp(a, b, u1)
    return [lifted(p0, z0), lifted(p1, z0), lifted(p1, z1), lifted(p0, z1)]


def on_top(corners, u, v, z=0.0):
    """A point of the diamond (top, right, bottom, left): u runs from the left corner to the bottom
    one, v from the left corner to the top one."""
    t, r, b, l = corners
    return (l[0] + u * (b[0] - l[0]) + v * (t[0] - l[0]), l[1] + u * (b[1] - l[1]) + v * (t[1] - l[1]) - z)


def blob(cx, cy, rx, ry, seed, points=8):
    """A rounded lump (a stone, a heap) as a polygon with a fixed irregular rim."""
    out = []
    for k in range(points):
        a = 2 * math.pi * k / points
        wobble = 0.82 + 0.18 * (((k + 1) * (seed + 3) * 7) % 5) / 4.0
        out.append((cx + rx * wobble * math.cos(a), cy - ry * wobble * math.sin(a)))
    return out


def wall_window(a, b, u, z, lit='#fff4c2', w=0.18, high=8):
    return poly(wall_quad(a, b, u, u + w, z, z + high), lit, OUTLINE, 1)


def bricks_wall(cx, cy, n, h):
    # Mortar courses on both walls, a lit window on the shaded side.
    t, r, b, l = diamond(cx, cy, n, 4.0)
    parts = []
    for z in range(4, int(h), 5):
        for a, c in ((l, b), (b, r)):
            parts.append(line(lifted(a, z), lifted(c, z), '#efe6d2', 0.7, ' stroke-opacity="0.55"'))
    parts.append(wall_window(b, r, 0.45, 8))
    return parts


def bricks_roof(top, ridge_l, ridge_r, wall, roof):
    x, y = lerp(ridge_l, ridge_r, 0.3)
    return ['<rect x="%.1f" y="%.1f" width="6" height="12" fill="%s" stroke="%s" stroke-width="1.2"/>'
            % (x - 3, y - 8, wall, OUTLINE),
            '<rect x="%.1f" y="%.1f" width="8" height="3" fill="%s" stroke="%s" stroke-width="1"/>'
            % (x - 4, y - 10, shade(wall, 0.78), OUTLINE)]


def timber_wall(cx, cy, n, h):
    # Half-timbering: corner posts, a beam halfway up, braces, a window with a flower box.
    t, r, b, l = diamond(cx, cy, n, INSETS['timber'])
    parts = []
    for a, c in ((l, b), (b, r)):
        for u in (0.04, 0.96):
            parts.append(line(lifted(lerp(a, c, u), 0), lifted(lerp(a, c, u), h), '#4a3f2f', 1.6))
        parts.append(line(lifted(a, h * 0.5), lifted(c, h * 0.5), '#4a3f2f', 1.6))
        parts.append(line(lifted(lerp(a, c, 0.04), h * 0.5), lifted(lerp(a, c, 0.45), h), '#4a3f2f', 1.4))
        parts.append(line(lifted(lerp(a, c, 0.96), h * 0.5), lifted(lerp(a, c, 0.55), h), '#4a3f2f', 1.4))
    parts.append(wall_window(b, r, 0.35, h * 0.5 + 3, w=0.28, high=9))
    box_pts = wall_quad(b, r, 0.33, 0.65, h * 0.5 - 1, h * 0.5 + 3)
    parts.append(poly(box_pts, '#7a4b2a', OUTLINE, 1))
    for k in range(3):
        x, y = lerp(lifted(box_pts[0], 4), lifted(box_pts[1], 4), 0.2 + 0.3 * k)
        parts.append('<circle cx="%.1f" cy="%.1f" r="2" fill="%s" stroke="%s" stroke-width="0.8"/>'
                     % (x, y, '#e86f9a' if k != 1 else '#e2473f', OUTLINE))
    return parts


def stepped_wall(cx, cy, n, h):
    # Two rows of tall windows, a door, and the merchants' gold sign.
    parts = windows(cx, cy, n, h, 2)
    t, r, b, l = diamond(cx, cy, n, 4.0)
    parts.append(wall_window(b, r, 0.2, h * 0.35, w=0.14, high=12))
    parts.append(wall_window(b, r, 0.6, h * 0.35, w=0.14, high=12))
    sx, sy = lifted(lerp(l, b, 0.82), h * 0.55)
    parts.append(line((sx, sy - 10), (sx + 8, sy - 10), '#4a3f2f', 1.5))
    parts.append('<circle cx="%.1f" cy="%.1f" r="5" fill="#f2c14e" stroke="%s" stroke-width="1.2"/>'
                 % (sx + 7, sy - 3, OUTLINE))
    parts.append('<circle cx="%.1f" cy="%.1f" r="2" fill="#b8862a"/>' % (sx + 7, sy - 3))
    return parts


def stepped_roof(top, ridge_l, ridge_r, wall, roof):
    # The stepped gable of a merchants' house, standing proud of the roof, with a hoist beam.
    t, r, b, l = top
    steps = 3
    mid = lerp(b, r, 0.5)
    up = (0.0, (ridge_r[1] - mid[1]) / steps)
    lift = 3.0
    pts = [b]
    for k in range(steps):
        p = lerp(b, ridge_r, k / float(steps))
        q = lerp(b, ridge_r, (k + 1) / float(steps))
        pts += [(p[0], p[1] + up[1] - lift), (q[0], q[1] - lift)]
    for k in range(steps, 0, -1):
        p = lerp(r, ridge_r, k / float(steps))
        q = lerp(r, ridge_r, (k - 1) / float(steps))
        pts += [(p[0], p[1] - lift), (q[0], q[1] + up[1] - lift)]
    pts.append(r)
    parts = [poly(pts, shade(wall, 0.78))]
    wx, wy = lerp(mid, ridge_r, 0.45)
    parts.append('<rect x="%.1f" y="%.1f" width="6" height="8" fill="#fff4c2" stroke="%s" stroke-width="1"/>'
                 % (wx - 3, wy - 4, OUTLINE))
    hx, hy = lerp(mid, ridge_r, 0.85)
    parts += stick((hx, hy), (hx + 9, hy + 4), '#7a4b2a', 2)
    parts.append(line((hx + 8, hy + 4), (hx + 8, hy + 14), OUTLINE, 0.8))
    parts.append('<rect x="%.1f" y="%.1f" width="6" height="5" fill="#c8a97a" stroke="%s" stroke-width="1"/>'
                 % (hx + 5, hy + 14, OUTLINE))
    return parts


def wheel_wall(cx, cy, n, h):
    # The mill race along the shaded wall and the water wheel turning in it.
    t, r, b, l = diamond(cx, cy, n, 4.0)
    out = (5.6, 2.8)
    race = [b, r, (r[0] + out[0], r[1] + out[1]), (b[0] + out[0], b[1] + out[1])]
    parts = [poly(race, '#5aa9e6', OUTLINE, 1)]
    centre = lifted(lerp((b[0] + out[0] * 0.5, b[1] + out[1] * 0.5), (r[0] + out[0] * 0.5, r[1] + out[1] * 0.5),
                         0.5), 10)
    along = ((r[0] - b[0]), (r[1] - b[1]))
    length = math.hypot(*along)
    ax, ay = along[0] / length, along[1] / length

    def at(radius, a):
        return (centre[0] + radius * math.cos(a) * ax, centre[1] + radius * math.cos(a) * ay - radius * math.sin(a))
    rim = [at(12, 2 * math.pi * k / 16) for k in range(16)]
    parts.append(poly(rim, '#7a4b2a', OUTLINE, 1.5))
    parts.append(poly([at(8.5, 2 * math.pi * k / 16) for k in range(16)], '#9c9588', OUTLINE, 1))
    for k in range(4):
        a = math.pi * k / 4 + 0.3
        parts.append(line(at(8.5, a), at(8.5, a + math.pi), '#4a3f2f', 1.6))
    for k in range(8):
        a = 2 * math.pi * k / 8 + 0.1
        parts.append(line(at(11, a), at(14.5, a), '#4a3f2f', 2.4))
    parts.append(line((b[0] + out[0] * 0.3 + 4, b[1] + out[1] * 0.5), (b[0] + out[0] * 0.3 + 10, b[1] - 3 + out[1] * 0.5),
                      '#ffffff', 1.2, ' stroke-opacity="0.8"'))
    parts.append(line((r[0] - 8, r[1] + 4), (r[0] - 3, r[1] + 1.5), '#ffffff', 1.2, ' stroke-opacity="0.8"'))
    return parts


def sawtooth_shape(cx, cy, n, h, wall, roof):
    # A works shed: a roller gate, a tall chimney and a saw-tooth roof of glass north lights.
    walls, top = box(cx, cy, n, h, wall)
    t, r, b, l = diamond(cx, cy, n, 4.0)
    parts = []
    tx, ty = lifted(lerp(t, l, 0.3), h)
    parts.append('<rect x="%.1f" y="%.1f" width="6" height="26" fill="#d9553b" stroke="%s" stroke-width="1.2"/>'
                 % (tx - 3, ty - 26, OUTLINE))
    parts.append('<rect x="%.1f" y="%.1f" width="8" height="3" fill="#a3402c" stroke="%s" stroke-width="1"/>'
                 % (tx - 4, ty - 28, OUTLINE))
    parts.append('<circle cx="%.1f" cy="%.1f" r="4" fill="#6b6b6b" fill-opacity="0.45"/>' % (tx + 3, ty - 33))
    parts += walls
    gate = wall_quad(l, b, 0.3, 0.78, 0, 14)
    parts.append(poly(gate, '#9c9588', OUTLINE, 1))
    for z in (3.5, 7, 10.5):
        parts.append(line(lifted(lerp(l, b, 0.32), z), lifted(lerp(l, b, 0.76), z), '#6b6b6b', 0.8))
    parts.append(wall_window(b, r, 0.25, 9, w=0.5, high=6))
    parts.append(poly(top, shade(roof, 0.85)))
    teeth, high = 3, 9
    for k in range(teeth):
        u0, u1 = k / float(teeth), (k + 1) / float(teeth)
        slope = [on_top(top, u0, 0.06), on_top(top, u1, 0.06, high), on_top(top, u1, 0.94, high), on_top(top, u0, 0.94)]
        glass = [on_top(top, u1, 0.06, high), on_top(top, u1, 0.06), on_top(top, u1, 0.94), on_top(top, u1, 0.94, high)]
        parts.append(poly(slope, roof))
        parts.append(poly(glass, '#b9d3e6', OUTLINE, 1.2))
    return parts


def rows_shape(cx, cy, n, h, wall, roof):
    # Vegetable rows on dug earth, cabbages and a wigwam of beans.
    ground = diamond(cx, cy, n, 2)
    parts = [poly(ground, wall)]
    for k in range(3):
        u0 = 0.1 + 0.29 * k
        parts.append(poly([on_top(ground, u0, 0.08), on_top(ground, u0 + 0.2, 0.08), on_top(ground, u0 + 0.2, 0.7),
                           on_top(ground, u0, 0.7)], '#7a4b2a', OUTLINE, 1))
    for k in range(3):
        for j in range(3):
            x, y = on_top(ground, 0.2 + 0.29 * k, 0.18 + 0.22 * j)
            if (k + j) % 2 == 0:
                parts.append('<circle cx="%.1f" cy="%.1f" r="3.6" fill="%s" stroke="%s" stroke-width="1"/>'
                             % (x, y - 2, roof, OUTLINE))
                parts.append('<circle cx="%.1f" cy="%.1f" r="1.5" fill="#3f8f3a"/>' % (x, y - 2.5))
            else:
                parts.append('<path d="M%.1f %.1f l-2 -5 M%.1f %.1f l0 -6 M%.1f %.1f l2 -5" stroke="#3f8f3a" '
                             'stroke-width="1.6" stroke-linecap="round"/>' % (x, y, x, y, x, y))
                parts.append('<circle cx="%.1f" cy="%.1f" r="1.6" fill="#e99056"/>' % (x, y + 0.5))
    fx, fy = on_top(ground, 0.55, 0.88)
    for dx in (-5, 0, 5):
        parts += stick((fx + dx, fy + (2 if dx == 0 else 0)), (fx, fy - 20), '#7a4b2a', 1.2)
    for k in range(5):
        parts.append('<circle cx="%.1f" cy="%.1f" r="2.2" fill="%s" stroke="%s" stroke-width="0.7"/>'
                     % (fx - 4 + 2 * k, fy - 4 - 3 * k, '#5fbf5a', OUTLINE))
    return parts


def stall_shape(cx, cy, n, h, wall, roof):
    # A market stall: a wooden counter heaped with fruit under a striped awning on four posts.
    corners = diamond(cx, cy, n, 9)
    t, r, b, l = corners
    post_h, awning_h = h + 20, 12
    parts = stick(t, lifted(t, post_h), '#7a4b2a', 2)
    counter, ctop = box(cx, cy, n, h, wall, 12)
    parts += counter
    parts.append(poly(ctop, shade(wall, 1.15)))
    fruit = ['#e99056', '#e2473f', '#5fbf5a', '#f2c14e']
    for k in range(3):
        for j in range(2):
            x, y = on_top(ctop, 0.2 + 0.3 * k, 0.3 + 0.4 * j)
            col = fruit[(k + 2 * j) % 4]
            for dx, dy in ((-2.5, 0), (2.5, 0), (0, -2.5)):
                parts.append('<circle cx="%.1f" cy="%.1f" r="2.4" fill="%s" stroke="%s" stroke-width="0.7"/>'
                             % (x + dx, y + dy - 1, col, OUTLINE))
    for p in (l, r, b):
        parts += stick(p, lifted(p, post_h), '#7a4b2a', 2)
    tt, rr, bb, ll = [lifted(p, post_h) for p in corners]
    ridge_l = ((tt[0] + ll[0]) / 2, (tt[1] + ll[1]) / 2 - awning_h)
    ridge_r = ((bb[0] + rr[0]) / 2, (bb[1] + rr[1]) / 2 - awning_h)
    parts.append(poly([tt, rr, ridge_r, ridge_l], shade(roof, 0.78)))
    parts.append(poly([ll, tt, ridge_l], shade(roof, 0.78)))
    stripes = 6
    for k in range(stripes):
        a, c = k / float(stripes), (k + 1) / float(stripes)
        strip = [lerp(ll, bb, a), lerp(ll, bb, c), lerp(ridge_l, ridge_r, c), lerp(ridge_l, ridge_r, a)]
        parts.append(poly(strip, roof if k % 2 == 0 else '#ffffff', OUTLINE, 0.8))
        p0, p1 = lerp(ll, bb, a), lerp(ll, bb, c)
        parts.append(poly([p0, p1, ((p0[0] + p1[0]) / 2, (p0[1] + p1[1]) / 2 + 4)],
                          roof if k % 2 == 0 else '#ffffff', OUTLINE, 0.8))
    parts.append(poly([bb, rr, ridge_r], shade(roof, 0.78)))
    for k in range(3):
        p0, p1 = lerp(bb, rr, k / 3.0), lerp(bb, rr, (k + 1) / 3.0)
        parts.append(poly([p0, p1, ((p0[0] + p1[0]) / 2, (p0[1] + p1[1]) / 2 + 4)],
                          '#ffffff' if k % 2 == 0 else shade(roof, 0.78), OUTLINE, 0.8))
    return parts


def windmill_shape(cx, cy, n, h, wall, roof):
    # A round tower mill narrowing to its cap, with four lattice sails.
    base, top = 15.0, 9.0
    front, front_top = (cx, cy + 6), (cx, cy + 3 - h)
    parts = [poly([(cx - base, cy), front, front_top, (cx - top, cy - h)], wall),
             poly([front, (cx + base, cy), (cx + top, cy - h), front_top], shade(wall, 0.78))]
    parts.append('<path d="M%.1f %.1f v-8 a3.5 3.5 0 0 1 7 0 v8 z" fill="#7a4b2a" stroke="%s" stroke-width="1"/>'
                 % (cx - 9, cy + 3, OUTLINE))
    parts.append('<rect x="%.1f" y="%.1f" width="5" height="6" fill="#fff4c2" stroke="%s" stroke-width="1"/>'
                 % (cx - 7, cy - h * 0.55, OUTLINE))
    cap_y = cy - h
    parts.append(poly([(cx - top - 2, cap_y), (cx, cap_y + 4), (cx, cap_y - 14)], roof))
    parts.append(poly([(cx, cap_y + 4), (cx + top + 2, cap_y), (cx, cap_y - 14)], shade(roof, 0.75)))
    hub = (cx + 2, cap_y - 2)
    for k in range(4):
        a = math.radians(22 + 90 * k)
        d = (math.cos(a), -math.sin(a))
        p = (-d[1], d[0])
        near, far, width = 6.0, 27.0, 7.0
        blade = [(hub[0] + d[0] * near, hub[1] + d[1] * near), (hub[0] + d[0] * far, hub[1] + d[1] * far),
                 (hub[0] + d[0] * far + p[0] * width, hub[1] + d[1] * far + p[1] * width),
                 (hub[0] + d[0] * near + p[0] * width, hub[1] + d[1] * near + p[1] * width)]
        parts.append(poly(blade, '#fff6e6', OUTLINE, 1.2))
        for j in range(1, 4):
            q0 = lerp(blade[0], blade[1], j / 4.0)
            q1 = lerp(blade[3], blade[2], j / 4.0)
            parts.append(line(q0, q1, '#7a4b2a', 0.8))
        parts += stick(hub, (hub[0] + d[0] * (far + 1), hub[1] + d[1] * (far + 1)), '#7a4b2a', 1.8)
    parts.append('<circle cx="%.1f" cy="%.1f" r="3" fill="#4a3f2f" stroke="%s" stroke-width="1"/>'
                 % (hub[0], hub[1], OUTLINE))
    return parts


def thatch_shape(cx, cy, n, h, wall, roof):
    # A low cottage under a deep straw thatch that hangs over its walls, with a smoking chimney.
    walls, top = box(cx, cy, n, h, wall, 6)
    t, r, b, l = diamond(cx, cy, n, 6)
    parts = list(walls)
    parts.append('<rect x="%.1f" y="%.1f" width="7" height="11" fill="#7a4b2a" stroke="%s" stroke-width="1"/>'
                 % (cx - 13, cy - 11, OUTLINE))
    parts.append(wall_window(b, r, 0.4, 4, w=0.26, high=7))
    parts.append(line(lerp(lifted(b, 7.5), lifted(r, 7.5), 0.4), lerp(lifted(b, 7.5), lifted(r, 7.5), 0.66),
                      '#7a4b2a', 0.9))
    for k in range(3):
        parts.append('<circle cx="%.1f" cy="%.1f" r="2" fill="%s" stroke="%s" stroke-width="0.7"/>'
                     % (cx - 20 + 4 * k, cy - 2 + 2 * k, '#e86f9a' if k != 1 else '#f2c14e', OUTLINE))
    roof_h = ROOF_HEIGHTS['thatch']
    tt, rr, bb, ll = top
    hang = 4.0
    ll, bb, rr = (ll[0] - 3, ll[1] + hang), (bb[0], bb[1] + hang + 1), (rr[0] + 3, rr[1] + hang)
    tt = (tt[0], tt[1] + hang - 2)
    ridge_l = ((tt[0] + ll[0]) / 2, (tt[1] + ll[1]) / 2 - roof_h)
    ridge_r = ((bb[0] + rr[0]) / 2, (bb[1] + rr[1]) / 2 - roof_h)
    cx2, cy2 = lerp(ridge_l, ridge_r, 0.72)
    parts.append('<rect x="%.1f" y="%.1f" width="6" height="12" fill="#c9c2b4" stroke="%s" stroke-width="1.2"/>'
                 % (cx2 - 3, cy2 - 9, OUTLINE))
    parts.append('<circle cx="%.1f" cy="%.1f" r="3.5" fill="#6b6b6b" fill-opacity="0.4"/>' % (cx2 + 2, cy2 - 14))
    parts.append('<circle cx="%.1f" cy="%.1f" r="2.5" fill="#6b6b6b" fill-opacity="0.3"/>' % (cx2 + 5, cy2 - 20))
    parts.append(poly([tt, rr, ridge_r, ridge_l], shade(roof, 0.85)))
    parts.append(poly([ll, tt, ridge_l], shade(roof, 0.75)))
    parts.append(poly([ll, bb, ridge_r, ridge_l], roof))
    for k in range(1, 6):
        a = k / 6.0
        parts.append(line(lerp(ll, bb, a), lerp(lerp(ll, bb, a), lerp(ridge_l, ridge_r, a), 0.45), '#b8862a', 0.9))
    parts.append(poly([bb, rr, ridge_r], shade(roof, 0.75)))
    parts += stick(ridge_l, ridge_r, '#b8862a', 3.5)
    return parts


def orchard_shape(cx, cy, n, h, wall, roof):
    # Fruit trees in rows on the grass, red apples in their crowns.
    ground = diamond(cx, cy, n, 2)
    parts = [poly(ground, wall)]
    trees = sorted(((i + j, i, j) for i in range(2 * n) for j in range(2 * n)))
    for _, i, j in trees:
        px = cx + (i - j) * TILE_W / 4
        py = cy - TILE_H * n / 2 + (i + j + 1) * TILE_H / 4
        parts.append('<ellipse cx="%.1f" cy="%.1f" rx="6" ry="2.5" fill="#000000" fill-opacity="0.15"/>' % (px, py))
        parts.append('<rect x="%.1f" y="%.1f" width="3" height="9" fill="#7a4b2a" stroke="%s" stroke-width="0.8"/>'
                     % (px - 1.5, py - 9, OUTLINE))
        parts.append('<circle cx="%.1f" cy="%.1f" r="7.5" fill="%s" stroke="%s" stroke-width="1.2"/>'
                     % (px, py - 15, roof, OUTLINE))
        parts.append('<circle cx="%.1f" cy="%.1f" r="2.5" fill="#ffffff" fill-opacity="0.35"/>' % (px - 3, py - 18))
        for dx, dy in ((-3, -12), (3, -15), (1, -19), (4.5, -11)):
            parts.append('<circle cx="%.1f" cy="%.1f" r="1.7" fill="#e2473f" stroke="%s" stroke-width="0.6"/>'
                         % (px + dx, py + dy, OUTLINE))
    return parts


DISTRICT_SHAPES = {'sawtooth': sawtooth_shape, 'rows': rows_shape, 'stall': stall_shape, 'windmill': windmill_shape,
                   'thatch': thatch_shape, 'orchard': orchard_shape}
WALL_EXTRAS = {'bricks': bricks_wall, 'timber': timber_wall, 'stepped': stepped_wall, 'wheel': wheel_wall}
ROOF_EXTRAS = {'bricks': bricks_roof, 'stepped': stepped_roof}
# Roof (or sail, or awning) height above the walls, where a look's own differs from its shape's.
ROOF_HEIGHTS = {'timber': 26, 'thatch': 26, 'sails': 34, 'stall': 36, 'stepped': 28, 'gate': 36, 'rows': 22,
                'apples': 26, 'wheel': 22}
# How far the walls stand in from the footprint's edge, where not the usual 4 px: a narrow town house.
INSETS = {'timber': 10.0}


def drums(cx, cy, n):
    parts = ['<ellipse cx="%.1f" cy="%.1f" rx="15" ry="5" fill="%s" fill-opacity="0.55"/>' % (cx + 5, cy + 5, OUTLINE)]
    for x, y, col in ((cx - 2, cy - 4, '#6f86b8'), (cx - 9, cy + 3, '#b86f33'), (cx + 6, cy + 5, '#e2473f')):
        parts.append('<path d="M%.1f %.1f v16 a6 2.5 0 0 0 12 0 v-16 z" fill="%s" stroke="%s" stroke-width="1.3"/>'
                     % (x - 6, y - 16, col, OUTLINE))
        for z in (5, 11):
            parts.append('<path d="M%.1f %.1f a6 2.5 0 0 0 12 0" fill="none" stroke="%s" stroke-width="0.8"/>'
                         % (x - 6, y - z, OUTLINE))
        parts.append('<ellipse cx="%.1f" cy="%.1f" rx="6" ry="2.5" fill="%s" stroke="%s" stroke-width="1.2"/>'
                     % (x, y - 16, shade(col, 1.15), OUTLINE))
        parts.append('<rect x="%.1f" y="%.1f" width="2" height="9" fill="#ffffff" fill-opacity="0.35"/>'
                     % (x - 4, y - 13))
    return parts


def brushwood(cx, cy, n):
    parts = []
    sticks = [(-14, 2, 12, -6), (-12, -4, 14, 2), (-8, 4, 10, -12), (-15, -8, 8, 4), (-4, -14, 6, 6),
              (4, -12, -10, 4), (-10, -10, 14, -8), (-2, 2, 16, -4), (-16, 0, 2, -16)]
    for k, (x0, y0, x1, y1) in enumerate(sticks):
        parts += stick((cx + x0 * 1.25, cy - 8 + y0 * 0.8), (cx + x1 * 1.25, cy - 8 + y1 * 0.8 - k * 1.2),
                       '#7a4b2a' if k % 3 else '#b86f33', 2.6)
    for k, (dx, dy) in enumerate(((-10, -12), (6, -14), (12, -6), (-4, -18), (0, -8))):
        parts.append('<ellipse cx="%.1f" cy="%.1f" rx="2.8" ry="1.6" fill="%s" stroke="%s" stroke-width="0.6"/>'
                     % (cx + dx * 1.25, cy + dy * 1.2 - 2, '#6f7d5a' if k % 2 else '#b8862a', OUTLINE))
    return parts


def stones(cx, cy, n):
    parts = []
    rows = [(5, 0.0, 11), (4, 9.0, 11), (3, 18.0, 10), (1, 27.0, 9)]
    cols = ['#c9c2b4', '#9c9588', '#8d929a', '#bab3a4']
    k = 0
    for count, lift, size in rows:
        for j in range(count):
            x = cx + (j - (count - 1) / 2.0) * size * 1.7
            y = cy - 4 - lift + (abs(j - (count - 1) / 2.0)) * 3
            parts.append(poly(blob(x, y, size, size * 0.75, k), cols[k % 4], OUTLINE, 1.3))
            parts.append('<ellipse cx="%.1f" cy="%.1f" rx="3" ry="1.8" fill="#ffffff" fill-opacity="0.35"/>'
                         % (x - size * 0.35, y - size * 0.35))
            k += 1
    return parts


def sludge(cx, cy, n):
    parts = [poly(blob(cx + 26, cy + 10, 46, 16, 2, 12), '#6f7d5a', OUTLINE, 1.5)]
    for k in range(3):
        parts.append('<ellipse cx="%.1f" cy="%.1f" rx="%d" ry="%d" fill="none" stroke="#3a2e39" '
                     'stroke-opacity="0.4" stroke-width="1"/>' % (cx + 16 + 16 * k, cy + 10 + 2 * (k % 2), 8, 3))
    parts.append(poly(blob(cx - 8, cy - 10, 50, 32, 5, 14), '#4a3f2f', OUTLINE, 1.6))
    for k, (dx, dy, rx, col) in enumerate(((-34, -4, 14, '#6f7d5a'), (-8, -26, 16, '#7a4b2a'), (14, -8, 13, '#6f7d5a'),
                                           (-26, -24, 10, '#7a4b2a'), (6, -30, 8, '#6f7d5a'))):
        parts.append(poly(blob(cx - 8 + dx, cy - 10 + dy, rx, rx * 0.55, k), col, OUTLINE, 1.2))
    for dx, dy, r in ((-20, -30, 3), (10, -20, 2.5), (-40, -14, 2), (24, 8, 2.5)):
        parts.append('<circle cx="%.1f" cy="%.1f" r="%s" fill="#d8ecf7" fill-opacity="0.5" stroke="%s" '
                     'stroke-width="0.8"/>' % (cx + dx, cy + dy, r, OUTLINE))
    return parts


def compost(cx, cy, n):
    parts = []
    corners = footprint(cx, cy, 3, 3)
    t, r, b, l = [(p[0] * 0.8 + cx * 0.2, p[1] * 0.8 + cy * 0.2) for p in corners]
    for a, c in ((l, t), (t, r)):
        parts.append(poly([a, c, lifted(c, 16), lifted(a, 16)], '#7a4b2a' if a == l else '#4a3f2f'))
        for z in (5.5, 11):
            parts.append(line(lifted(a, z), lifted(c, z), OUTLINE, 0.9))
    for p in (l, t, r):
        parts += stick(p, lifted(p, 20), '#7a4b2a', 2.2)
    parts.append(poly(blob(cx, cy - 8, 58, 30, 1, 14), '#4a3f2f', OUTLINE, 1.6))
    for k, (dx, dy, rx, col) in enumerate(((-30, -4, 14, '#7a4b2a'), (4, -22, 16, '#6f7d5a'), (26, -2, 12, '#7a4b2a'),
                                           (-12, -28, 10, '#b86f33'))):
        parts.append(poly(blob(cx + dx, cy - 8 + dy, rx, rx * 0.55, k + 2), col, OUTLINE, 1.2))
    for k in range(14):
        x = cx - 40 + (k * 37) % 80
        y = cy - 30 + (k * 23) % 30
        a = (k * 53) % 180
        dx, dy = 6 * math.cos(math.radians(a)), 3 * math.sin(math.radians(a))
        parts.append(line((x - dx, y - dy), (x + dx, y + dy), '#f2c14e' if k % 2 else '#b8862a', 1.4))
    for dx, dy, col in ((-20, -16, '#e99056'), (16, -12, '#5fbf5a'), (-2, -6, '#e99056')):
        parts.append('<ellipse cx="%.1f" cy="%.1f" rx="3.5" ry="2" fill="%s" stroke="%s" stroke-width="0.7"/>'
                     % (cx + dx, cy + dy, col, OUTLINE))
    fx, fy = cx + 14, cy - 34
    parts += stick((fx, fy), (fx + 10, fy - 30), '#7a4b2a', 2)
    for dx in (-3, 0, 3):
        parts.append(line((fx + dx, fy + 6), (fx + dx * 0.4, fy - 1), '#8d929a', 1.4))
    return parts


def dumpster(cx, cy, n):
    # A green skip with its lid thrown open, bags heaped over its rim and spilt before it.
    parts = []
    corners = [(cx - 2, cy - 17), (cx + 14, cy - 9), (cx + 2, cy - 3), (cx - 14, cy - 11)]
    walls, top = block(corners, 13, '#3f8f3a')
    parts += walls
    parts.append(poly(top, '#2f5f22'))
    for p, q in ((corners[3], corners[2]), (corners[2], corners[1])):
        parts.append(line(lifted(lerp(p, q, 0.5), 1), lifted(lerp(p, q, 0.5), 12), '#1f3f16', 1))
    lid = [top[0], top[1], (top[1][0] + 2, top[1][1] - 12), (top[0][0] + 2, top[0][1] - 12)]
    parts.append(poly(lid, '#5fbf5a'))
    for k, (dx, dy, col) in enumerate(((-6, -20, '#3a2e39'), (3, -22, '#6f86b8'), (-1, -26, '#3a2e39'), (7, -17, '#f2c14e'))):
        parts.append(poly(blob(cx + dx, cy + dy, 5.5, 4.5, k), col, OUTLINE, 1.1))
        parts.append(line((cx + dx - 1, cy + dy - 5), (cx + dx + 1, cy + dy - 7), '#fff6e6', 1))
    parts.append(poly(blob(cx - 12, cy - 1, 5, 3.5, 3), '#3a2e39', OUTLINE, 1.1))
    parts.append(poly([(cx + 8, cy + 2), (cx + 14, cy), (cx + 15, cy + 3), (cx + 9, cy + 5)], '#fff6e6', OUTLINE, 0.8))
    return parts


def rubble(cx, cy, n):
    # What a demolished house leaves: a broken brick wall still standing, broken bricks, beams and dust.
    parts = ['<ellipse cx="%.1f" cy="%.1f" rx="40" ry="12" fill="#c9c2b4" fill-opacity="0.6"/>' % (cx, cy - 6)]
    wall = [(cx - 30, cy - 12), (cx - 2, cy + 2), (cx - 2, cy - 14), (cx - 8, cy - 22), (cx - 14, cy - 16),
            (cx - 20, cy - 34), (cx - 30, cy - 38)]
    parts.append(poly(wall, '#d9553b'))
    parts.append('<clipPath id="wall"><polygon points="%s"/></clipPath>' % ' '.join('%.1f,%.1f' % p for p in wall))
    for z in range(4, 36, 5):
        parts.append(line((cx - 30, cy - 12 - z), (cx - 2, cy + 2 - z), '#fff6e6', 0.7,
                          ' stroke-opacity="0.5" clip-path="url(#wall)"'))
    parts.append(poly([(cx - 24, cy - 22), (cx - 16, cy - 18), (cx - 16, cy - 10), (cx - 24, cy - 14)], '#3a2e39'))
    parts += stick((cx + 2, cy - 2), (cx + 30, cy - 26), '#7a4b2a', 3)
    parts += stick((cx - 6, cy - 20), (cx + 24, cy - 6), '#b86f33', 2.6)
    bricks = [(-4, 2), (6, -2), (14, 4), (22, -4), (-14, 6), (28, 2), (10, -12), (0, -6), (18, -16), (-22, 2)]
    for k, (dx, dy) in enumerate(bricks):
        x, y = cx + dx, cy + dy - 4
        a = (k * 41) % 60 - 30
        parts.append('<rect x="%.1f" y="%.1f" width="9" height="5" transform="rotate(%d %.1f %.1f)" fill="%s" '
                     'stroke="%s" stroke-width="1"/>' % (x - 4.5, y - 2.5, a, x, y,
                                                         '#d9553b' if k % 3 else '#a3402c', OUTLINE))
    return parts


def wreck(cx, cy, n):
    # A scrap yard: a rusty car without its wheels, a stack of tyres, bent sheets and a crane's hook.
    parts = ['<ellipse cx="%.1f" cy="%.1f" rx="56" ry="18" fill="#9c9588" fill-opacity="0.6"/>' % (cx, cy - 6)]
    # The crane at the back.
    bx, by = cx + 34, cy - 22
    parts += stick((bx, by), (bx, by - 46), '#f2c14e', 3)
    parts += stick((bx, by - 46), (bx - 40, by - 38), '#f2c14e', 2.6)
    parts.append(line((bx - 36, by - 38), (bx - 36, by - 22), OUTLINE, 1))
    parts.append(circle(bx - 36, by - 20, 3.5, '#9c9588', 1.2))
    # Bent sheets leaning on each other.
    parts.append(poly([(cx - 40, cy - 14), (cx - 24, cy - 38), (cx - 14, cy - 30), (cx - 26, cy - 8)], '#90a4b3'))
    parts.append(poly([(cx - 30, cy - 8), (cx - 36, cy - 30), (cx - 22, cy - 34), (cx - 16, cy - 12)], '#6f86b8'))
    # The car: a rusty body on blocks with empty windows.
    body = [(cx - 14, cy - 8), (cx + 22, cy + 10), (cx + 28, cy + 4), (cx + 28, cy - 6), (cx - 8, cy - 24), (cx - 14, cy - 18)]
    parts.append(poly(body, '#b86f33'))
    cab = [(cx - 4, cy - 18), (cx + 14, cy - 9), (cx + 18, cy - 20), (cx + 2, cy - 28)]
    parts.append(poly(cab, '#e99056'))
    parts.append(poly([(cx, cy - 19), (cx + 12, cy - 13), (cx + 14, cy - 20), (cx + 3, cy - 25)], '#3a2e39', OUTLINE, 1))
    for dx, dy in ((-4, -8), (16, 2)):
        parts.append(ellipse(cx + dx, cy + dy, 3.5, 2.5, '#3a2e39', 1))
    parts.append('<ellipse cx="%.1f" cy="%.1f" rx="4" ry="2" fill="#7a4b2a" fill-opacity="0.6"/>' % (cx + 4, cy - 14))
    # A stack of tyres at the front.
    tx, ty = cx - 24, cy + 6
    for k in range(3):
        parts.append(ellipse(tx, ty - 5 * k, 9, 4, '#3a2e39', 1.2))
        parts.append(ellipse(tx, ty - 5 * k - 0.5, 4, 1.6, '#6b6b6b', 0.8))
    parts.append(ellipse(tx + 20, ty + 4, 8, 3.5, '#3a2e39', 1.2))
    parts.append(ellipse(tx + 20, ty + 3.5, 3.5, 1.4, '#6b6b6b', 0.8))
    return parts


def garbage_heap(cx, cy, n):
    # A town's dump: a wide mound of refuse with black and blue bags, an old mattress, a fridge on its
    # side, bottles, and flies over it.
    parts = [poly(blob(cx, cy - 12, 62, 30, 4, 16), '#6f7d5a', OUTLINE, 1.6)]
    parts.append(poly(blob(cx - 4, cy - 24, 40, 22, 2, 12), '#9c9588', OUTLINE, 1.4))
    parts.append(poly([(cx - 44, cy - 8), (cx - 20, cy + 4), (cx - 14, cy - 4), (cx - 38, cy - 16)], '#f0c6c6', OUTLINE, 1.2))
    parts.append(line((cx - 40, cy - 10), (cx - 18, cy + 1), '#e86f9a', 1, ' stroke-dasharray="3 2"'))
    fridge = [(cx + 14, cy - 28), (cx + 36, cy - 18), (cx + 36, cy - 6), (cx + 14, cy - 16)]
    parts.append(poly(fridge, '#ffffff'))
    parts.append(poly([fridge[0], fridge[1], (cx + 40, cy - 22), (cx + 18, cy - 32)], '#c9c2b4'))
    parts.append(line((cx + 26, cy - 22), (cx + 26, cy - 10), OUTLINE, 1))
    bags = [(-22, -34, '#3a2e39'), (-6, -42, '#3c7fb8'), (8, -36, '#3a2e39'), (-30, -22, '#3c7fb8'), (0, -22, '#3a2e39'),
            (22, -40, '#f2c14e'), (-14, -12, '#3a2e39'), (40, -2, '#3a2e39')]
    for k, (dx, dy, col) in enumerate(bags):
        parts.append(poly(blob(cx + dx, cy + dy, 8, 6.5, k), col, OUTLINE, 1.2))
        parts.append(line((cx + dx - 2, cy + dy - 6), (cx + dx + 1, cy + dy - 9), '#fff6e6', 1.2))
    for dx, dy, col in ((-40, -30, '#5fbf5a'), (30, -26, '#b86f33'), (10, -4, '#5fbf5a')):
        parts.append('<rect x="%.1f" y="%.1f" width="4" height="9" rx="1.5" transform="rotate(30 %.1f %.1f)" fill="%s" '
                     'stroke="%s" stroke-width="0.8"/>' % (cx + dx, cy + dy, cx + dx, cy + dy, col, OUTLINE))
    for dx, dy in ((-10, -60), (-4, -66), (6, -58)):
        parts.append('<path d="M%.1f %.1f q2 -3 4 0 q2 -3 4 0" fill="none" stroke="%s" stroke-width="1"/>'
                     % (cx + dx, cy + dy, OUTLINE))
    return parts


WASTE_LOOKS = {'Garbage': dumpster, 'RubblePile': rubble, 'ScrapYard': wreck, 'GarbageHeap': garbage_heap,
               'OilDrums': drums, 'Brushwood': brushwood, 'StoneHeap': stones, 'SludgeHeap': sludge,
               'CompostHeap': compost}


# ---- The town's own types ------------------------------------------------------------------------
# Each type of the first district has a silhouette and a detail of its own (a cafe's terrace, a bank's
# columns, a hotel's sign, a row of turbines), and each upgrade level adds to it: taller walls, a porch,
# a silo, more panels, with one gold pip per level above the first.

def circle(x, y, r, fill, width=1.0, extra=''):
    return '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s" stroke="%s" stroke-width="%s"%s/>' % (
        x, y, r, fill, OUTLINE, width, extra)


def ellipse(x, y, rx, ry, fill, width=1.0, extra=''):
    return '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="%s" stroke="%s" stroke-width="%s"%s/>' % (
        x, y, rx, ry, fill, OUTLINE, width, extra)


def level_pips(x, y, level):
    return [circle(x + 8 * k, y, 3, '#f2c14e') for k in range(level)]


def gable(top, roof_h, roof):
    """A gable roof over the walls' top (top, right, bottom, left): the ridge runs parallel to the lit
    wall, the gable end stands over the shaded one. Returns the parts and the two ends of the ridge."""
    t, r, b, l = top
    ridge_l = ((t[0] + l[0]) / 2, (t[1] + l[1]) / 2 - roof_h)
    ridge_r = ((b[0] + r[0]) / 2, (b[1] + r[1]) / 2 - roof_h)
    parts = [poly([l, b, ridge_r, ridge_l], shade(roof, 1.0)),
             poly([b, r, ridge_r], shade(roof, 0.75)),
             poly([l, t, ridge_l], shade(roof, 0.75)),
             poly([t, r, ridge_r, ridge_l], shade(roof, 0.85))]
    return parts, ridge_l, ridge_r


def shifted(corners, dx, dy):
    return [(p[0] + dx, p[1] + dy) for p in corners]


def block(corners, h, wall):
    """Upright walls on any diamond (top, right, bottom, left); returns the parts and the top."""
    t, r, b, l = corners
    parts = [poly([l, b, lifted(b, h), lifted(l, h)], shade(wall, 1.0)),
             poly([b, r, lifted(r, h), lifted(b, h)], shade(wall, 0.78))]
    return parts, [lifted(p, h) for p in corners]


def sub_diamond(corners, u0, u1, v0, v1):
    """The part of a diamond between u0 and u1 from the left corner to the bottom one and v0 and v1
    from the left corner to the top one, as (top, right, bottom, left)."""
    return [on_top(corners, u0, v1), on_top(corners, u1, v1), on_top(corners, u1, v0), on_top(corners, u0, v0)]


def standing(cx, cy, n, h, wall):
    """The walls of a building on its whole lot: the parts, the walls' top and the foot's corners."""
    walls, top = box(cx, cy, n, h, wall)
    return list(walls), top, diamond(cx, cy, n, 4.0)


def lot_with_house(cx, cy, n, ground, area, h, wall):
    """A lot laid with ground and a building standing on part of it (area: u0, u1, v0, v1 as for
    sub_diamond). Returns the lot's corners, the parts so far, the building's corners and its top."""
    foot = diamond(cx, cy, n, 2)
    house = sub_diamond(foot, *area)
    walls, top = block(house, h, wall)
    return foot, [poly(foot, ground, OUTLINE, 1)] + walls, house, top


def window_grid(a, b, floors, cols, z0, storey, lit='#fff4c2', frame=1.0, w=None):
    w = w or 0.5 / cols
    out = []
    for f in range(floors):
        for c in range(cols):
            u = (c + 0.5) / cols - w / 2
            out.append(poly(wall_quad(a, b, u, u + w, z0 + f * storey, z0 + f * storey + storey * 0.55),
                            lit, OUTLINE, frame))
    return out


def turbine(base, height, scale, angle, parts):
    """A wind turbine: a tapering white mast, the nacelle and three blades turned by angle."""
    x, y = base
    hub = (x, y - height)
    parts.append(poly([(x - 3 * scale, y), (x + 3 * scale, y), (x + 1.4 * scale, y - height), (x - 1.4 * scale, y - height)],
                      '#ffffff', OUTLINE, 1.2))
    parts.append(poly([(x + 1.5 * scale, y), (x + 3 * scale, y), (x + 1.4 * scale, y - height), (x + 0.7 * scale, y - height)],
                      '#c9c2b4', 'none', 0))
    parts.append(poly([(hub[0] - 3 * scale, hub[1] - 2 * scale), (hub[0] + 5 * scale, hub[1] - 3 * scale),
                       (hub[0] + 5 * scale, hub[1] + 1.5 * scale), (hub[0] - 3 * scale, hub[1] + 2 * scale)],
                      '#d8ecf7', OUTLINE, 1.1))
    for k in range(3):
        a = math.radians(angle + 120 * k)
        tip = (hub[0] + 22 * scale * math.cos(a), hub[1] - 22 * scale * math.sin(a))
        side = (hub[0] + 5 * scale * math.cos(a + 0.45), hub[1] - 5 * scale * math.sin(a + 0.45))
        parts.append(poly([hub, side, tip], '#ffffff', OUTLINE, 1.1))
    parts.append(circle(hub[0], hub[1], 2.6 * scale, '#e2473f', 1))


def small_house_shape(cx, cy, n, h, wall, roof, level):
    # A cottage with a door and a window; upgraded, it gains a storey, a porch, a chimney and a dormer.
    parts, top, (t, r, b, l) = standing(cx, cy, n, h, wall)
    parts.append(poly(wall_quad(l, b, 0.2, 0.42, 0, 13), '#7a4b2a', OUTLINE, 1))
    parts.append(wall_window(l, b, 0.62, 6, w=0.22, high=8))
    parts.append(wall_window(b, r, 0.38, 6, w=0.26, high=8))
    if level > 0:
        parts.append(line(lifted(l, 17), lifted(b, 17), shade(wall, 0.78), 1.4))
        parts.append(line(lifted(b, 17), lifted(r, 17), OUTLINE, 1.0, ' stroke-opacity="0.5"'))
        parts.append(wall_window(l, b, 0.25, 20, w=0.2, high=7))
        parts.append(wall_window(l, b, 0.62, 20, w=0.2, high=7))
        parts.append(wall_window(b, r, 0.38, 20, w=0.26, high=7))
    roof_parts, ridge_l, ridge_r = gable(top, 18 if level == 0 else 20, roof)
    if level > 0:
        cx2, cy2 = lerp(ridge_l, ridge_r, 0.75)
        parts.append('<rect x="%.1f" y="%.1f" width="6" height="13" fill="%s" stroke="%s" stroke-width="1.2"/>'
                     % (cx2 - 3, cy2 - 9, '#d9553b', OUTLINE))
        parts.append('<circle cx="%.1f" cy="%.1f" r="3" fill="#6b6b6b" fill-opacity="0.4"/>' % (cx2 + 2, cy2 - 14))
    parts += roof_parts
    if level > 0:
        # A dormer on the front slope and a porch with two posts before the door.
        d0 = lerp(lerp(top[3], top[2], 0.45), ridge_l, 0.15)
        parts.append(poly([d0, (d0[0] + 10, d0[1] + 5), (d0[0] + 10, d0[1] - 4), (d0[0] + 5, d0[1] - 11),
                           (d0[0], d0[1] - 9)], wall))
        parts.append(poly([(d0[0] + 2.5, d0[1] - 1), (d0[0] + 7.5, d0[1] + 1.5), (d0[0] + 7.5, d0[1] - 4.5),
                           (d0[0] + 2.5, d0[1] - 7)], '#fff4c2', OUTLINE, 0.9))
        p0, p1 = lerp(l, b, 0.08), lerp(l, b, 0.55)
        out = (-5, 2.5)
        f0, f1 = (p0[0] + out[0], p0[1] + out[1]), (p1[0] + out[0], p1[1] + out[1])
        parts.append(poly([p0, p1, f1, f0], '#c8a97a', OUTLINE, 1))
        for p in (f0, f1):
            parts += stick(p, lifted(p, 14), '#fff6e6', 1.6)
        parts.append(poly([lifted(p0, 16), lifted(p1, 16), lifted(f1, 13), lifted(f0, 13)], shade(roof, 0.75), OUTLINE, 1.2))
        parts += level_pips(cx + 10, cy + 2, level)
    return parts


def flats_shape(cx, cy, n, h, wall, roof, level):
    # A block of flats: storeys of windows with balconies, an entrance, a lift house and a water tank on
    # the flat roof; each level adds storeys, then a roof garden.
    parts, top, (t, r, b, l) = standing(cx, cy, n, h, wall)
    storey = 14
    floors = int((h - 6) // storey)
    parts += window_grid(l, b, floors, 4, 6, storey, w=0.13)
    parts += window_grid(b, r, floors, 4, 6, storey, w=0.13)
    for f in range(1, floors):
        z = 6 + f * storey - 2
        for c in (0, 2):
            u = (c + 0.5) / 4 - 0.1
            parts.append(poly(wall_quad(l, b, u, u + 0.2, z - 1, z + 3), shade(roof, 1.0), OUTLINE, 1))
    parts.append(poly(wall_quad(l, b, 0.44, 0.56, 0, 10), '#7a4b2a', OUTLINE, 1))
    parts.append(poly(top, shade(wall, 0.78)))
    parts.append(poly(diamond(cx, cy - h, n, 8), shade(roof, 0.75), OUTLINE, 1))
    lift_house = sub_diamond(top, 0.15, 0.4, 0.55, 0.8)
    walls2, top2 = block(lift_house, 9, '#c9c2b4')
    parts += walls2 + [poly(top2, '#9c9588')]
    tx, ty = on_top(top, 0.55, 0.6)
    for p in ((tx - 5, ty + 2), (tx + 5, ty + 2)):
        parts += stick(p, lifted(p, 9), '#7a4b2a', 1.2)
    parts.append('<path d="M%.1f %.1f v-8 a7 3 0 0 1 14 0 v8 a7 3 0 0 1 -14 0 z" fill="%s" stroke="%s" stroke-width="1.2"/>'
                 % (tx - 7, ty - 7, '#6f86b8', OUTLINE))
    if level >= 2:
        for u, v in ((0.7, 0.2), (0.85, 0.4), (0.3, 0.2)):
            x, y = on_top(top, u, v)
            parts.append(circle(x, y - 4, 5, '#5fbf5a', 1.1))
    parts += level_pips(cx + 14, cy + 2, level)
    return parts


def awning(l, b, z, out, stripes, colour, between):
    """A striped awning sloping out by out from the lit wall (corners l and b) at height z."""
    parts = []
    for k in range(stripes):
        p0, p1 = lifted(lerp(l, b, k / stripes), z), lifted(lerp(l, b, (k + 1) / stripes), z)
        q0, q1 = (p0[0] + out[0], p0[1] + out[1] + 4), (p1[0] + out[0], p1[1] + out[1] + 4)
        parts.append(poly([p0, p1, q1, q0], colour if k % 2 == 0 else between, OUTLINE, 0.9))
    return parts


def shop_shape(cx, cy, n, h, wall, roof, level):
    # A corner shop: a wide shop window under a striped awning and a sign board on the roof's edge.
    parts, top, (t, r, b, l) = standing(cx, cy, n, h, wall)
    parts.append(poly(wall_quad(l, b, 0.08, 0.62, 2, 13), '#b9d3e6', OUTLINE, 1.2))
    for u in (0.26, 0.44):
        parts.append(line(lifted(lerp(l, b, u), 2), lifted(lerp(l, b, u), 13), OUTLINE, 0.8))
    parts.append(poly(wall_quad(l, b, 0.7, 0.9, 0, 13), '#7a4b2a', OUTLINE, 1))
    parts.append(wall_window(b, r, 0.35, 6, w=0.3, high=8))
    parts.append(poly(top, shade(wall, 0.78)))
    parts += awning(l, b, 16, (-6, 3), 6, '#e2473f', '#ffffff')
    sign = [lifted(lerp(l, b, 0.12), h + 2), lifted(lerp(l, b, 0.88), h + 2), lifted(lerp(l, b, 0.88), h + 11),
            lifted(lerp(l, b, 0.12), h + 11)]
    parts.append(poly(sign, '#f2c14e', OUTLINE, 1.2))
    for k in range(3):
        x, y = lerp(lerp(sign[0], sign[1], 0.25 + 0.25 * k), lerp(sign[3], sign[2], 0.25 + 0.25 * k), 0.5)
        parts.append(circle(x, y, 2, '#e2473f', 0.8))
    return parts


def table(x, y, cloth, parts, umbrella=True):
    """A cafe table with two chairs, and a parasol over it."""
    parts.append(ellipse(x - 6, y + 2, 2.5, 1.5, '#7a4b2a', 0.8))
    parts.append(ellipse(x + 6, y + 2, 2.5, 1.5, '#7a4b2a', 0.8))
    parts.append(line((x, y), (x, y - 5), OUTLINE, 1.4))
    parts.append(ellipse(x, y - 5, 5, 2.2, '#ffffff', 1))
    if umbrella:
        parts.append(line((x, y - 5), (x, y - 17), OUTLINE, 1.2))
        parts.append('<path d="M%.1f %.1f q9 -9 18 0 q-4.5 -1.5 -9 0 q-4.5 -1.5 -9 0 z" fill="%s" stroke="%s" '
                     'stroke-width="1.1"/>' % (x - 9, y - 15, cloth, OUTLINE))


def cafe_shape(cx, cy, n, h, wall, roof, level):
    # A low cafe at the back of its lot with a striped awning and a big cup sign; tables with parasols
    # on the terrace before it. Upgraded, the terrace fills and the roof gets a garden with lights.
    foot = diamond(cx, cy, n, 2)
    parts = [poly(foot, '#efe6d2', OUTLINE, 1)]
    for k in range(1, 4):
        parts.append(line(on_top(foot, k / 4.0, 0.02), on_top(foot, k / 4.0, 0.98), '#bab3a4', 0.8))
    house = sub_diamond(foot, 0.05, 0.5, 0.12, 0.95)
    walls, top = block(house, h, wall)
    t, r, b, l = house
    parts += walls
    parts.append(poly(wall_quad(l, b, 0.1, 0.72, 2, 14), '#b9d3e6', OUTLINE, 1.2))
    parts.append(poly(wall_quad(l, b, 0.78, 0.94, 0, 14), '#7a4b2a', OUTLINE, 1))
    parts.append(wall_window(b, r, 0.2, 6, w=0.2, high=9))
    parts.append(wall_window(b, r, 0.6, 6, w=0.2, high=9))
    parts.append(poly(top, shade(roof, 0.85)))
    parts += awning(l, b, 17, (-8, 4), 8, roof, '#fff6e6')
    # The cup sign on the roof.
    sx, sy = on_top(top, 0.5, 0.5)
    parts += stick((sx, sy), (sx, sy - 8), '#4a3f2f', 1.2)
    parts.append('<path d="M%.1f %.1f h14 v6 a7 6 0 0 1 -14 0 z" fill="#ffffff" stroke="%s" stroke-width="1.3"/>'
                 % (sx - 7, sy - 20, OUTLINE))
    parts.append('<path d="M%.1f %.1f a3.5 3.5 0 0 1 0 7" fill="none" stroke="%s" stroke-width="1.6"/>'
                 % (sx + 7, sy - 18, OUTLINE))
    parts.append('<path d="M%.1f %.1f q-3 -4 0 -7 M%.1f %.1f q-3 -4 0 -7" fill="none" stroke="#6b6b6b" '
                 'stroke-width="1.2" stroke-opacity="0.6"/>' % (sx - 2, sy - 22, sx + 3, sy - 22))
    if level > 0:
        for u, v in ((0.2, 0.3), (0.8, 0.3)):
            x, y = on_top(top, u, v)
            parts.append(circle(x, y - 3, 3.5, '#5fbf5a', 0.9))
        for k in range(5):
            x, y = lerp(on_top(top, 0.05, 0.0), on_top(top, 0.95, 0.0), k / 4.0)
            parts.append(circle(x, y - 3, 1.4, '#f2c14e', 0.6))
    spots = [(0.72, 0.3), (0.72, 0.72)] + ([(0.9, 0.12), (0.9, 0.5), (0.9, 0.88)] if level > 0 else [])
    cloths = ['#e2473f', '#f2c14e', '#5fbf5a', '#e2473f', '#6f86b8']
    for k, (u, v) in enumerate(sorted(spots, key=lambda s: (s[0] - s[1]))):
        x, y = on_top(foot, u, v)
        table(x, y, cloths[k], parts)
    parts += level_pips(cx + 18, cy + 10, level)
    return parts


def office_shape(cx, cy, n, h, wall, roof, level):
    # A glass tower: blue-grey glass between white floor bands, a recessed crown and a mast on top.
    parts, top, (t, r, b, l) = standing(cx, cy, n, h, wall)
    for a, c, k in ((l, b, '#d8ecf7'), (b, r, '#b9d3e6')):
        for u in (0.2, 0.4, 0.6, 0.8):
            parts.append(line(lifted(lerp(a, c, u), 10), lifted(lerp(a, c, u), h), '#90a4b3', 1.0))
        for z in range(10, int(h) + 1, 10):
            parts.append(line(lifted(a, z), lifted(c, z), '#ffffff', 1.6))
        parts.append(poly(wall_quad(a, c, 0.0, 1.0, 0, 10), '#c9c2b4', OUTLINE, 1))
        parts.append(poly(wall_quad(a, c, 0.05, 0.25, h - 8, h - 4), k, 'none', 0, ' fill-opacity="0.8"'))
    parts.append(poly(wall_quad(l, b, 0.4, 0.6, 0, 9), '#3c7fb8', OUTLINE, 1))
    parts.append(poly(top, '#90a4b3'))
    crown = diamond(cx, cy - h, n, 18)
    walls2, top2 = block(crown, 10, '#efe6d2')
    parts += walls2 + [poly(top2, '#bab3a4')]
    mx, my = top2[2][0], (top2[0][1] + top2[2][1]) / 2
    parts += stick((mx, my), (mx, my - 22), '#c9c2b4', 1.6)
    parts.append(circle(mx, my - 23, 2, '#e2473f', 0.8))
    return parts


def bank_shape(cx, cy, n, h, wall, roof, level):
    # A temple of money: a plinth of steps, columns across the lit front, a pediment with a gold coin;
    # upgraded, a gold dome stands on the roof.
    foot = diamond(cx, cy, n, 1)
    walls0, top0 = block(foot, 4, '#c9c2b4')
    parts = walls0 + [poly(top0, '#efe6d2', OUTLINE, 1)]
    body = shifted(sub_diamond(foot, 0.12, 0.96, 0.04, 0.88), 0, -4)
    walls, top = block(body, h, wall)
    t, r, b, l = body
    parts += walls
    parts.append(poly(wall_quad(l, b, 0.05, 0.95, 4, h - 6), shade(wall, 0.78), 'none', 0))
    parts.append(poly(wall_quad(l, b, 0.42, 0.58, 4, 18), '#7a4b2a', OUTLINE, 1))
    parts += window_grid(b, r, 2 if h > 36 else 1, 3, 8, 14, w=0.14)
    # Porch columns stand on the plinth before the front wall.
    front_l, front_b = lifted(on_top(foot, 0.04, 0.04), 4), lifted(on_top(foot, 0.96, 0.04), 4)
    cols = 5 if level > 0 else 4
    for k in range(cols):
        p = lerp(front_l, front_b, 0.08 + 0.84 * k / (cols - 1))
        parts.append('<rect x="%.1f" y="%.1f" width="5" height="%.1f" fill="#ffffff" stroke="%s" stroke-width="1"/>'
                     % (p[0] - 2.5, p[1] - h + 6, h - 6, OUTLINE))
        parts.append('<rect x="%.1f" y="%.1f" width="1.6" height="%.1f" fill="#c9c2b4"/>' % (p[0] + 0.6, p[1] - h + 7, h - 8))
    tt, rr, bb, ll = top
    fl, fb = lifted(front_l, h - 6), lifted(front_b, h - 6)
    parts.append(poly([fl, fb, lifted(fb, 6), lifted(fl, 6)], '#efe6d2', OUTLINE, 1.2))
    parts.append(poly([lifted(fl, 6), lifted(fb, 6), bb, ll], '#bab3a4', OUTLINE, 1))
    # The roof rises to a ridge running back from the pediment over the front.
    ridge_f = lifted(lerp(fl, fb, 0.5), 6 + 16)
    ridge_b = lifted(lerp(tt, rr, 0.5), 16)
    parts.append(poly([lifted(fb, 6), rr, ridge_b, ridge_f], shade(roof, 0.85)))
    parts.append(poly([lifted(fl, 6), ll, tt, ridge_b, ridge_f], shade(roof, 1.0)))
    parts.append(poly([lifted(fl, 6), lifted(fb, 6), ridge_f], '#efe6d2', OUTLINE, 1.4))
    gx, gy = lerp(lerp(lifted(fl, 6), lifted(fb, 6), 0.5), ridge_f, 0.4)
    parts.append(circle(gx, gy, 4, '#f2c14e', 1))
    parts.append('<text x="%.1f" y="%.1f" font-size="6" font-weight="bold" text-anchor="middle" fill="%s" '
                 'font-family="DejaVu Sans">$</text>' % (gx, gy + 2.2, '#7e6837'))
    if level > 0:
        dx, dy = lerp(ridge_f, ridge_b, 0.6)
        parts.append('<rect x="%.1f" y="%.1f" width="16" height="6" fill="#efe6d2" stroke="%s" stroke-width="1"/>'
                     % (dx - 8, dy - 5, OUTLINE))
        parts.append('<path d="M%.1f %.1f a8 8 0 0 1 16 0 z" fill="#f2c14e" stroke="%s" stroke-width="1.2"/>'
                     % (dx - 8, dy - 5, OUTLINE))
        parts += stick((dx, dy - 13), (dx, dy - 18), '#b8862a', 1.2)
        parts += level_pips(cx + 20, cy + 6, level)
    return parts


def hotel_shape(cx, cy, n, h, wall, roof, level):
    # A hotel tower: storeys of windows between bands, a red canopy over the doors and a lit sign
    # with its name and stars on the roof.
    walls, top = box(cx, cy, n, h, wall, 16)
    t, r, b, l = diamond(cx, cy, n, 16)
    parts = []
    foot = diamond(cx, cy, n, 2)
    parts.append(poly(foot, '#c9c2b4', OUTLINE, 1))
    parts += walls
    storey = 12
    floors = int((h - 14) // storey)
    parts += window_grid(l, b, floors, 5, 16, storey, w=0.1)
    parts += window_grid(b, r, floors, 5, 16, storey, w=0.1)
    for f in range(floors + 1):
        z = 14 + f * storey
        parts.append(line(lifted(l, z), lifted(b, z), '#ffffff', 1.2))
        parts.append(line(lifted(b, z), lifted(r, z), '#efe6d2', 1.2))
    parts.append(poly(wall_quad(l, b, 0.4, 0.6, 0, 11), '#f2c14e', OUTLINE, 1))
    c0, c1 = lifted(lerp(l, b, 0.32), 12), lifted(lerp(l, b, 0.68), 12)
    parts.append(poly([c0, c1, (c1[0] - 10, c1[1] + 7), (c0[0] - 10, c0[1] + 7)], '#a9403d', OUTLINE, 1.2))
    for p in (c0, c1):
        q = (p[0] - 10, p[1] + 7)
        parts += stick(q, lifted(q, -10), '#b8862a', 1)
    parts.append(poly(top, shade(roof, 0.75)))
    parts.append(poly(diamond(cx, cy - h, n, 22), '#c9c2b4', OUTLINE, 1))
    # The sign stands along the lit side of the roof.
    s0, s1 = lerp(top[3], top[2], 0.15), lerp(top[3], top[2], 0.85)
    parts += stick(lerp(s0, s1, 0.25), lifted(lerp(s0, s1, 0.25), 6), '#4a3f2f', 1.2)
    parts += stick(lerp(s0, s1, 0.75), lifted(lerp(s0, s1, 0.75), 6), '#4a3f2f', 1.2)
    board = [lifted(s0, 5), lifted(s1, 5), lifted(s1, 23), lifted(s0, 23)]
    parts.append(poly(board, '#a9403d', OUTLINE, 1.4))
    slope = (s1[1] - s0[1]) / (s1[0] - s0[0])
    mx, my = lerp(board[0], board[1], 0.5)
    parts.append('<text transform="matrix(1 %.3f 0 1 %.1f %.1f)" font-size="12" font-weight="bold" '
                 'text-anchor="middle" fill="#fff4c2" font-family="DejaVu Sans">HOTEL</text>' % (slope, mx, my - 5))
    for k in range(3):
        x, y = lerp(board[3], board[2], 0.3 + 0.2 * k)
        parts.append('<path d="M%.1f %.1f l1.6 3.4 l3.6 0.4 l-2.7 2.4 l0.8 3.6 l-3.3 -1.9 l-3.3 1.9 l0.8 -3.6 '
                     'l-2.7 -2.4 l3.6 -0.4 z" fill="#f2c14e" stroke="%s" stroke-width="0.7"/>' % (x, y - 9, OUTLINE))
    return parts


def wind_park_shape(cx, cy, n, h, wall, roof, level):
    # A row of three turbines of different heights on a grass pad with a service track.
    foot = diamond(cx, cy, n, 2)
    parts = [poly(foot, '#86c46a', OUTLINE, 1)]
    parts.append(poly(sub_diamond(foot, 0.0, 1.0, 0.45, 0.55), '#c8a97a', 'none', 0))
    for k, (u, height, scale, angle) in enumerate(((0.15, h - 10, 0.8, 100), (0.5, h, 1.0, 75), (0.85, h - 6, 0.9, 20))):
        base = on_top(foot, u, 0.5)
        parts.append(ellipse(base[0], base[1], 6, 2.5, '#c9c2b4', 1))
        turbine(base, height, scale, angle, parts)
    return parts


def solar_panel(x, y, parts, s=1.0):
    parts.append(poly([(x - 8 * s, y), (x, y - 4 * s), (x + 8 * s, y - 1 * s), (x, y + 3 * s)], '#3c7fb8', OUTLINE, 1))
    parts.append(line((x - 4 * s, y - 2 * s), (x + 4 * s, y + 1 * s), '#d8ecf7', 0.7))


def air_control_shape(cx, cy, n, h, wall, roof, level):
    # An air-cleaning tower: a round stack with vent slats on a low plant house, a green fan ring on top
    # and clean air curling away.
    base, top = box(cx, cy, n, 12, wall)
    parts = list(base)
    parts.append(poly(top, shade(wall, 0.78)))
    t, r, b, l = diamond(cx, cy, n, 4.0)
    parts.append(wall_window(l, b, 0.2, 3, w=0.2, high=6))
    parts.append(wall_window(b, r, 0.6, 3, w=0.2, high=6))
    tx, ty = cx, cy - 12
    R, ry = 16, 7
    H = h + 8
    parts.append('<path d="M%.1f %.1f v-%.1f a%d %d 0 0 1 %d 0 v%.1f a%d %d 0 0 1 -%d 0 z" fill="%s" stroke="%s" '
                 'stroke-width="1.5"/>' % (tx - R, ty, H, R, ry, 2 * R, H, R, ry, 2 * R, wall, OUTLINE))
    # The stack's shaded half, inside its outline.
    edge = R - 0.75
    parts.append('<path d="M%.1f %.1f H%.1f V%.1f A%d %d 0 0 1 %.1f %.1f Z" fill="%s"/>'
                 % (tx + 5, ty - H, tx + edge, ty, R, ry, tx + 5, ty + ry * math.sqrt(1 - (5.0 / R) ** 2),
                    shade(wall, 0.78)))
    for z in range(10, int(H) - 4, 7):
        parts.append('<path d="M%.1f %.1f a%d %d 0 0 0 %d 0" fill="none" stroke="%s" stroke-width="1.1"/>'
                     % (tx - R, ty - z, R, ry, 2 * R, '#90a4b3'))
    parts.append(ellipse(tx, ty - H, R + 2, ry + 1, roof, 1.5))
    parts.append(ellipse(tx, ty - H, R - 4, ry - 2.5, '#3a2e39', 1))
    for k in range(4):
        a = math.radians(45 * k + 20)
        parts.append(line((tx, ty - H), (tx + (R - 5) * math.cos(a), ty - H - (ry - 3) * math.sin(a)), '#c9c2b4', 1.6))
        parts.append(line((tx, ty - H), (tx - (R - 5) * math.cos(a), ty - H + (ry - 3) * math.sin(a)), '#c9c2b4', 1.6))
    parts.append('<path d="M%.1f %.1f q-10 -6 -4 -14 q6 -6 12 -2 M%.1f %.1f q8 -8 2 -16" fill="none" stroke="#ffffff" '
                 'stroke-width="2.2" stroke-linecap="round" stroke-opacity="0.9"/>' % (tx - 6, ty - H - 6, tx + 8, ty - H - 6))
    lx, ly = tx - 8, ty - H / 2
    parts.append('<path d="M%.1f %.1f q9 -7 0 -16 q-9 9 0 16 z" fill="#5fbf5a" stroke="%s" stroke-width="1"/>'
                 % (lx, ly + 8, OUTLINE))
    parts.append(line((lx, ly + 8), (lx, ly - 4), '#3f8f3a', 1))
    return parts


def fence(a, b, posts, colour, parts, high=6):
    parts.append(line(lifted(a, high * 0.6), lifted(b, high * 0.6), colour, 1.4))
    for k in range(posts):
        p = lerp(a, b, k / float(posts - 1))
        parts += stick(p, lifted(p, high), colour, 1.2)


def kennel(x, y, colour, parts, s=1.0):
    """A small dog house with a round door."""
    parts.append(poly([(x - 9 * s, y - 2 * s), (x, y + 2 * s), (x, y - 8 * s), (x - 9 * s, y - 12 * s)], colour))
    parts.append(poly([(x, y + 2 * s), (x + 6 * s, y - 1 * s), (x + 6 * s, y - 11 * s), (x, y - 8 * s)], shade(colour, 0.78)))
    parts.append(poly([(x - 10 * s, y - 11 * s), (x - 4 * s, y - 19 * s), (x + 7 * s, y - 14 * s), (x + 1 * s, y - 7 * s)],
                      '#d9553b'))
    parts.append('<path d="M%.1f %.1f v-4 a2.5 2.5 0 0 1 5 0 v4 z" fill="%s" stroke="%s" stroke-width="0.8"/>'
                 % (x - 6.5 * s, y - 1 * s, OUTLINE, OUTLINE))


def paw(x, y, colour):
    out = [ellipse(x, y + 1.5, 3.2, 2.6, colour, 0.6)]
    for dx, dy in ((-3.6, -2.2), (-1.2, -4), (1.2, -4), (3.6, -2.2)):
        out.append(ellipse(x + dx, y + dy, 1.2, 1.4, colour, 0.5))
    return out


def pet_house_shape(cx, cy, n, h, wall, roof, level):
    # A pet shelter: a house with a big paw sign, and a fenced yard before it with a kennel, a bone and
    # a ball; each level adds a kennel, then a cat tower.
    foot, parts, house, top = lot_with_house(cx, cy, n, '#86c46a', (0.05, 0.55, 0.25, 0.95), h, wall)
    t, r, b, l = house
    parts.append('<path d="M%.1f %.1f v-7 a4 4 0 0 1 8 0 v9 z" fill="#7a4b2a" stroke="%s" stroke-width="1"/>'
                 % (lerp(l, b, 0.3)[0] - 4, lerp(l, b, 0.3)[1] + 2, OUTLINE))
    parts.append(wall_window(b, r, 0.3, 6, w=0.3, high=7))
    roof_parts, ridge_l, ridge_r = gable(top, 16, roof)
    parts += roof_parts
    sx, sy = lerp(lerp(top[3], top[2], 0.6), ridge_l, 0.45)
    parts.append(circle(sx, sy, 7, '#fff6e6', 1.2))
    parts += paw(sx, sy + 1, '#b86f33')
    yard = sub_diamond(foot, 0.55, 0.98, 0.02, 0.98)
    fence(on_top(foot, 0.56, 0.04), on_top(foot, 0.98, 0.04), 5, '#fff6e6', parts)
    kennels = [(0.8, 0.7, '#f3d9a4')] + ([(0.72, 0.3, '#f0c6c6')] if level >= 1 else [])
    for u, v, c in kennels:
        x, y = on_top(foot, u, v)
        kennel(x, y, c, parts)
    bx, by = on_top(yard, 0.5, 0.35)
    parts.append('<path d="M%.1f %.1f h8" stroke="%s" stroke-width="4.5" stroke-linecap="round"/>' % (bx - 4, by, OUTLINE))
    parts.append('<path d="M%.1f %.1f h8" stroke="#ffffff" stroke-width="2.5" stroke-linecap="round"/>' % (bx - 4, by))
    bx2, by2 = on_top(yard, 0.3, 0.2)
    parts.append(circle(bx2, by2 - 2, 3, '#e2473f', 0.8))
    if level >= 2:
        px, py = on_top(foot, 0.25, 0.1)
        parts += stick((px, py), (px, py - 22), '#c8a97a', 3)
        for z, w in ((8, 6), (16, 5), (23, 4)):
            parts.append(ellipse(px, py - z, w, w * 0.45, '#6f86b8', 1))
        parts.append(circle(px + 1, py - 27, 2.5, '#e99056', 0.8))
    parts += level_pips(cx - 4, cy + 14, level)
    return parts


def silo(x, y, high, parts):
    parts.append('<path d="M%.1f %.1f v-%.1f a7 3 0 0 1 14 0 v%.1f a7 3 0 0 1 -14 0 z" fill="#c9c2b4" stroke="%s" '
                 'stroke-width="1.3"/>' % (x - 7, y, high, high, OUTLINE))
    parts.append('<rect x="%.1f" y="%.1f" width="4" height="%.1f" fill="#9c9588"/>' % (x + 2, y - high + 2, high - 2))
    for z in range(6, int(high), 7):
        parts.append('<path d="M%.1f %.1f a7 3 0 0 0 14 0" fill="none" stroke="%s" stroke-width="0.7"/>'
                     % (x - 7, y - z, OUTLINE))
    parts.append('<path d="M%.1f %.1f a7 7 0 0 1 14 0 z" fill="#6f86b8" stroke="%s" stroke-width="1.2"/>'
                 % (x - 7, y - high, OUTLINE))


def farm_shape(cx, cy, n, h, wall, roof, level):
    # A farmyard: rows of golden crops at the front, a red barn with a white-crossed door at the back,
    # then a silo, then a second silo and hay bales as it grows.
    foot = diamond(cx, cy, n, 2)
    parts = [poly(foot, '#86c46a', OUTLINE, 1)]
    field = sub_diamond(foot, 0.04, 0.96, 0.04, 0.5)
    parts.append(poly(field, '#c8a97a', OUTLINE, 1))
    for k in range(7):
        u = 0.08 + 0.84 * k / 6.0
        parts.append(line(on_top(field, u, 0.08), on_top(field, u, 0.92), '#f2c14e', 3))
        parts.append(line(on_top(field, u, 0.08), on_top(field, u, 0.92), '#b8862a', 0.8, ' stroke-dasharray="2 3"'))
    barn = sub_diamond(foot, 0.1, 0.62, 0.58, 0.96)
    walls, top = block(barn, h, wall)
    t, r, b, l = barn
    parts += walls
    door = wall_quad(l, b, 0.32, 0.68, 0, h * 0.7)
    parts.append(poly(door, shade(wall, 0.78), '#ffffff', 1.5))
    parts.append(line(door[0], door[2], '#ffffff', 1.5))
    parts.append(line(door[1], door[3], '#ffffff', 1.5))
    parts.append(wall_window(b, r, 0.4, h * 0.55, lit='#ffffff', w=0.2, high=6))
    tt, rr, bb, ll = top
    # A barn's roof: steep below, flatter above (a gambrel), over the whole barn.
    knee_l, knee_r = lifted(lerp(ll, tt, 0.2), 10), lifted(lerp(bb, rr, 0.2), 10)
    knee_l2, knee_r2 = lifted(lerp(ll, tt, 0.8), 10), lifted(lerp(bb, rr, 0.8), 10)
    ridge_l, ridge_r = lifted(lerp(ll, tt, 0.5), 16), lifted(lerp(bb, rr, 0.5), 16)
    parts.append(poly([ll, bb, knee_r, knee_l], shade(roof, 1.0)))
    parts.append(poly([knee_l, knee_r, ridge_r, ridge_l], shade(roof, 0.85)))
    parts.append(poly([bb, knee_r, ridge_r, knee_r2, rr], shade(wall, 0.78)))
    parts.append(poly([knee_r2, ridge_r, ridge_l, knee_l2], shade(roof, 0.75)))
    parts.append(line(bb, rr, '#ffffff', 1.2))
    hx, hy = lerp(knee_r, knee_r2, 0.5)
    parts.append(poly([(hx - 3, hy + 3), (hx + 3, hy), (hx + 3, hy - 5), (hx - 3, hy - 2)], '#fff6e6', OUTLINE, 0.9))
    # The silos stand beside the barn's end, in front of it.
    if level >= 1:
        x, y = on_top(foot, 0.78, 0.86)
        silo(x, y, h + 20, parts)
    if level >= 2:
        x, y = on_top(foot, 0.9, 0.72)
        silo(x, y, h + 12, parts)
        for u in (0.3, 0.55):
            x, y = on_top(foot, u, 0.54)
            parts.append('<path d="M%.1f %.1f v-6 a5 2 0 0 1 10 0 v6 a5 2 0 0 1 -10 0 z" fill="#f2c14e" stroke="%s" '
                         'stroke-width="1"/>' % (x - 5, y, OUTLINE))
    parts += level_pips(cx + 24, cy + 20, level)
    return parts


def eco_house_shape(cx, cy, n, h, wall, roof, level):
    # A house that lives off the sun and rain: a grass roof set with solar panels, a round window, a rain
    # barrel and a young tree; more panels as it grows, then a small turbine on the ridge.
    foot, parts, house, top = lot_with_house(cx, cy, n, '#86c46a', (0.08, 0.78, 0.2, 0.92), h, wall)
    t, r, b, l = house
    tree = on_top(foot, 0.9, 0.2)
    parts.append(poly(wall_quad(l, b, 0.15, 0.3, 0, 14), '#7a4b2a', OUTLINE, 1))
    parts.append(poly(wall_quad(l, b, 0.42, 0.88, 6, 15), '#b9d3e6', OUTLINE, 1.2))
    if h > 30:
        parts.append(poly(wall_quad(l, b, 0.15, 0.88, h - 12, h - 5), '#b9d3e6', OUTLINE, 1.2))
    wx, wy = lifted(lerp(b, r, 0.5), h * 0.55)
    parts.append(circle(wx, wy, 4.5, '#b9d3e6', 1.2))
    rb = lerp(b, r, 0.15)
    parts.append('<path d="M%.1f %.1f v-8 a4 1.6 0 0 1 8 0 v8 a4 1.6 0 0 1 -8 0 z" fill="#3c7fb8" stroke="%s" '
                 'stroke-width="1"/>' % (rb[0] - 1, rb[1] + 3, OUTLINE))
    roof_parts, ridge_l, ridge_r = gable(top, 14, '#4f9a48')
    parts += roof_parts
    slope = [top[3], top[2], ridge_r, ridge_l]
    panels = 2 + level * 2
    for k in range(panels):
        u = 0.12 + 0.76 * (k // 2) / max(1, (panels // 2) - 1) if panels > 2 else 0.3 + 0.4 * (k // 2)
        v = 0.3 if k % 2 == 0 else 0.7
        p = lambda a, c: (lerp(lerp(slope[0], slope[1], a), lerp(slope[3], slope[2], a), c))
        w = 0.7 / (panels // 2 + 1)
        parts.append(poly([p(u - w / 2, v - 0.15), p(u + w / 2, v - 0.15), p(u + w / 2, v + 0.15), p(u - w / 2, v + 0.15)],
                          '#3c7fb8', OUTLINE, 1))
    if level >= 2:
        base = lerp(ridge_l, ridge_r, 0.5)
        turbine(base, 16, 0.45, 60, parts)
    parts.append('<ellipse cx="%.1f" cy="%.1f" rx="7" ry="2.5" fill="#000000" fill-opacity="0.18"/>' % tree)
    parts += stick(tree, lifted(tree, 10), '#7a4b2a', 2)
    parts.append(circle(tree[0], tree[1] - 16, 8, '#5fbf5a', 1.2))
    parts.append('<circle cx="%.1f" cy="%.1f" r="2.5" fill="#ffffff" fill-opacity="0.35"/>' % (tree[0] - 3, tree[1] - 19))
    parts += level_pips(cx - 6, cy + 10, level)
    return parts


def old_house_shape(cx, cy, n, h, wall, roof, level):
    # A run-down shack: weathered plank walls, a crooked chimney, a patched and sagging roof and a
    # window gone blind.
    parts, top, (t, r, b, l) = standing(cx, cy, n, h, wall)
    for a, c in ((l, b), (b, r)):
        for k in range(1, 7):
            p = lerp(a, c, k / 7.0)
            parts.append(line(lifted(p, 0.5), lifted(p, h - 0.5), '#7e6837', 0.8))
    parts.append(poly(wall_quad(l, b, 0.2, 0.42, 0, 12), '#4a3f2f', OUTLINE, 1))
    win = wall_quad(b, r, 0.35, 0.65, 6, 14)
    parts.append(poly(win, '#6b6b6b', OUTLINE, 1))
    parts.append(line(win[0], win[2], '#c8a97a', 1.6))
    roof_parts, ridge_l, ridge_r = gable(top, 16, roof)
    x, y = lerp(ridge_l, ridge_r, 0.3)
    parts.append(poly([(x - 3, y + 4), (x + 3, y + 4), (x + 5, y - 9), (x - 1, y - 9)], '#9c9588', OUTLINE, 1.1))
    parts += roof_parts
    # The sag: the ridge dips in its middle, and a patch of other boards covers a hole.
    mid = lerp(ridge_l, ridge_r, 0.5)
    parts.append(poly([lerp(ridge_l, ridge_r, 0.25), (mid[0], mid[1] + 3), lerp(ridge_l, ridge_r, 0.75)], roof, OUTLINE, 1))
    pa = lerp(lerp(top[3], top[2], 0.55), ridge_r, 0.35)
    parts.append(poly([pa, (pa[0] + 9, pa[1] + 4.5), (pa[0] + 9, pa[1] - 3), (pa[0], pa[1] - 7.5)], '#b86f33', OUTLINE, 1))
    return parts


def tree(x, y, crown, parts, r=7.0):
    parts.append('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="#000000" fill-opacity="0.15"/>' % (x, y, r * 0.9, r * 0.35))
    parts.append('<rect x="%.1f" y="%.1f" width="3" height="8" fill="#7a4b2a" stroke="%s" stroke-width="0.8"/>'
                 % (x - 1.5, y - 8, OUTLINE))
    parts.append(circle(x, y - 8 - r * 0.8, r, crown, 1.2))
    parts.append('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#ffffff" fill-opacity="0.35"/>' % (x - r * 0.4, y - 8 - r * 1.2, r * 0.35))


def park_shape(cx, cy, n, h, wall, roof, level):
    # A town park: lawn crossed by two gravel paths meeting at a round pond, trees in the corners,
    # a bench and flower beds by the paths.
    foot = diamond(cx, cy, n, 2)
    parts = [poly(foot, wall, OUTLINE, 1)]
    parts.append(poly(sub_diamond(foot, 0.0, 1.0, 0.42, 0.58), '#efe6d2', 'none', 0))
    parts.append(poly(sub_diamond(foot, 0.42, 0.58, 0.0, 1.0), '#efe6d2', 'none', 0))
    px, py = on_top(foot, 0.5, 0.5)
    parts.append(ellipse(px, py, 14, 7, '#c9c2b4', 1.2))
    parts.append(ellipse(px, py, 11, 5.5, '#5aa9e6', 1))
    parts.append('<path d="M%.1f %.1f q3 -2 6 0" fill="none" stroke="#ffffff" stroke-width="1"/>' % (px - 5, py - 1))
    for u, v in ((0.2, 0.22), (0.8, 0.22)):
        x, y = on_top(foot, u, v)
        parts.append(ellipse(x, y, 6, 3, '#e86f9a', 0.8))
    bx, by = on_top(foot, 0.72, 0.68)
    parts.append(poly([(bx - 7, by - 3), (bx + 5, by + 3), (bx + 5, by), (bx - 7, by - 6)], '#b86f33', OUTLINE, 0.9))
    for u, v in sorted(((0.18, 0.8), (0.8, 0.82), (0.2, 0.18), (0.82, 0.2)), key=lambda s: s[0] - s[1]):
        x, y = on_top(foot, u, v)
        tree(x, y, roof if (u + v) % 0.5 else '#5fbf5a', parts)
    return parts


def old_park_shape(cx, cy, n, h, wall, roof, level):
    # The old park, long untended: the lawn gone to rough grass, one path left and half grown over,
    # the pond silted up, a fallen bench, and trees grown wide and crowding every side.
    foot = diamond(cx, cy, n, 2)
    parts = [poly(foot, wall, OUTLINE, 1)]
    parts.append(poly(sub_diamond(foot, 0.0, 1.0, 0.45, 0.55), '#9c9588', 'none', 0))
    px, py = on_top(foot, 0.5, 0.5)
    parts.append(ellipse(px, py, 13, 6.5, '#7a4b2a', 1.2))
    parts.append(ellipse(px + 2, py + 1, 6, 3, '#6f7d5a', 0))
    for u, v in ((0.3, 0.45), (0.62, 0.52), (0.4, 0.6), (0.55, 0.38), (0.25, 0.55), (0.7, 0.42)):
        x, y = on_top(foot, u, v)
        parts.append('<path d="M%.1f %.1f l-2 -6 M%.1f %.1f l0 -7 M%.1f %.1f l2 -6" stroke="#5fbf5a" '
                     'stroke-width="1.2" fill="none"/>' % (x - 1, y, x, y, x + 1, y))
    bx, by = on_top(foot, 0.7, 0.66)
    parts.append(poly([(bx - 8, by + 1), (bx + 4, by - 2), (bx + 5, by + 1), (bx - 7, by + 4)], '#4a3f2f', OUTLINE, 0.9))
    spots = ((0.15, 0.15), (0.5, 0.12), (0.85, 0.15), (0.12, 0.5), (0.88, 0.5), (0.15, 0.85), (0.5, 0.88),
             (0.85, 0.85))
    for k, (u, v) in enumerate(sorted(spots, key=lambda s: s[0] + s[1])):
        x, y = on_top(foot, u, v)
        tree(x, y, roof if k % 3 else '#3f8f3a', parts, 9.0 + (k % 3))
    return parts


def conifer(x, y, parts, s=1.0):
    parts.append('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="#000000" fill-opacity="0.15"/>' % (x, y, 7 * s, 2.5 * s))
    parts.append('<rect x="%.1f" y="%.1f" width="3" height="5" fill="#7a4b2a"/>' % (x - 1.5, y - 5))
    for k, (w, z0, z1) in enumerate(((9, 4, 16), (7.5, 11, 23), (5.5, 18, 30))):
        col = '#2f5f22' if k % 2 == 0 else '#3f8f3a'
        parts.append(poly([(x - w * s, y - z0 * s), (x + w * s, y - z0 * s), (x, y - z1 * s)], col, OUTLINE, 1.1))


def forest_shape(cx, cy, n, h, wall, roof, level):
    # A forest reserve: a dense stand of dark firs of different heights on the forest floor, a
    # deer-stand of wood and a log pile at its edge.
    foot = diamond(cx, cy, n, 2)
    parts = [poly(foot, '#3f8f3a', OUTLINE, 1)]
    spots = []
    k = 0
    for i in range(5):
        for j in range(5):
            u, v = 0.1 + 0.2 * i, 0.1 + 0.2 * j
            if (i, j) in ((4, 0), (3, 0)):
                continue
            k += 1
            spots.append((u - v, u + ((k * 7) % 5 - 2) * 0.015, v, 0.85 + 0.1 * ((k * 3) % 4)))
    for _, u, v, s in sorted(spots):
        x, y = on_top(foot, u, v)
        conifer(x, y, parts, s)
    lx, ly = on_top(foot, 0.86, 0.12)
    for dx, dy in ((0, 0), (5, 2.5), (2.5, -3)):
        parts.append(ellipse(lx + dx, ly + dy, 3, 2.2, '#c8a97a', 0.9))
        parts.append(line((lx + dx - 12, ly + dy - 6), (lx + dx - 2, ly + dy - 1), '#7a4b2a', 0))
    return parts


def water_cleaner_shape(cx, cy, n, h, wall, roof, level):
    # A water works: two round settling basins, one clear and one still murky, with a turning
    # bridge over it, and a small pump house with a pipe between them.
    foot = diamond(cx, cy, n, 2)
    parts = [poly(foot, '#c9c2b4', OUTLINE, 1)]
    house = sub_diamond(foot, 0.05, 0.35, 0.6, 0.95)
    walls, top = block(house, 16, wall)
    parts += walls + [poly(top, '#3c7fb8')]
    t, r, b, l = house
    parts.append(poly(wall_quad(l, b, 0.3, 0.7, 0, 10), '#7a4b2a', OUTLINE, 1))
    for (u, v, water) in ((0.7, 0.72, '#6f7d5a'), (0.62, 0.26, '#5aa9e6')):
        x, y = on_top(foot, u, v)
        parts.append('<path d="M%.1f %.1f v-6 a20 10 0 0 1 40 0 v6 a20 10 0 0 1 -40 0 z" fill="%s" stroke="%s" '
                     'stroke-width="1.3"/>' % (x - 20, y, '#efe6d2', OUTLINE))
        parts.append(ellipse(x, y - 6, 20, 10, '#bab3a4', 1.3))
        parts.append(ellipse(x, y - 6, 16.5, 8, water, 1))
        parts += stick((x - 16, y - 6), (x + 16, y - 6), '#e2473f', 1.6)
        parts.append(circle(x, y - 6, 2.2, '#fff6e6', 0.8))
        if water == '#5aa9e6':
            parts.append('<path d="M%.1f %.1f q3 -2 6 0 M%.1f %.1f q3 -2 6 0" fill="none" stroke="#ffffff" '
                         'stroke-width="1"/>' % (x - 10, y - 2, x + 3, y - 10))
    a, c = on_top(foot, 0.35, 0.7), on_top(foot, 0.5, 0.5)
    parts += stick(lifted(a, 4), lifted(c, 4), '#6f86b8', 2.5)
    return parts


def flower_ring_shape(cx, cy, n, h, wall, roof, level):
    # A round bed of gold flowers around a young tree, edged with stones.
    foot = diamond(cx, cy, n, 2)
    parts = [poly(foot, wall, OUTLINE, 1)]
    parts.append(ellipse(cx, cy, 18, 9, '#7a4b2a', 1.2))
    for k in range(10):
        a = 2 * math.pi * k / 10
        parts.append(circle(cx + 14 * math.cos(a), cy + 6.5 * math.sin(a) - 1, 2.8, roof, 0.8))
        parts.append('<circle cx="%.1f" cy="%.1f" r="1" fill="#7a4b2a"/>' % (cx + 14 * math.cos(a), cy + 6.5 * math.sin(a) - 1))
    tree(cx, cy + 1, '#5fbf5a', parts, 6)
    return parts


def town_hall_shape(cx, cy, n, h, wall, roof, level):
    # The heart of the town: a broad hall of two floors of tall windows under a slate cornice, its
    # door under a gold-framed arch on the lit front, and a clock tower rising from the middle of the
    # roof to a blue dome with the town's flag.
    foot = diamond(cx, cy, n, 2)
    walls0, top0 = block(foot, 3, '#c9c2b4')
    parts = walls0 + [poly(top0, '#efe6d2', OUTLINE, 1)]
    body = shifted(sub_diamond(foot, 0.06, 0.94, 0.06, 0.94), 0, -3)
    hall = 30
    walls, top = block(body, hall, wall)
    t, r, b, l = body
    parts += walls
    parts += window_grid(l, b, 2, 4, 5, 12, w=0.09)
    parts += window_grid(b, r, 2, 4, 5, 12, w=0.1)
    # The cornice and the flat roof behind it.
    tt, rr, bb, ll = top
    parts.append(poly([ll, bb, lifted(bb, 3), lifted(ll, 3)], '#6f86b8', OUTLINE, 1))
    parts.append(poly([bb, rr, lifted(rr, 3), lifted(bb, 3)], shade('#6f86b8', 0.78), OUTLINE, 1))
    parts.append(poly([lifted(p, 3) for p in top], '#c9c2b4', OUTLINE, 1))
    # The door: steps, a gold arch and the double door in the middle of the lit front.
    parts.append(poly(wall_quad(l, b, 0.4, 0.6, 0, 3), '#efe6d2', OUTLINE, 1))
    d0, d1 = lifted(lerp(l, b, 0.44), 3), lifted(lerp(l, b, 0.56), 3)
    mid = lerp(d0, d1, 0.5)
    parts.append('<path d="M%.1f %.1f L%.1f %.1f L%.1f %.1f Q%.1f %.1f %.1f %.1f Z" fill="#7a4b2a" stroke="#f2c14e" '
                 'stroke-width="2"/>' % (d0[0], d0[1], d1[0], d1[1], d1[0], d1[1] - 13, mid[0], mid[1] - 22,
                                        d0[0], d0[1] - 13))
    parts.append(line(mid, lifted(mid, 13), OUTLINE, 1))
    # The tower on the middle of the roof: walls, a clock on each face, a drum, the dome and the flag.
    tower = shifted(sub_diamond(top, 0.34, 0.66, 0.34, 0.66), 0, -3)
    rise = h - 6
    twalls, ttop = block(tower, rise, wall)
    parts += twalls
    ta, tr_, tb, tl = tower
    for a, c, face in ((tl, tb, '#ffffff'), (tb, tr_, '#efe6d2')):
        x, y = lifted(lerp(a, c, 0.5), rise - 8)
        parts.append(ellipse(x, y, 5.2, 6, face, 1.2))
        parts.append(line((x, y), (x, y - 4), OUTLINE, 1.1))
        parts.append(line((x, y), (x + 2.5, y + 1), OUTLINE, 1.1))
    parts.append(poly(ttop, shade(roof, 0.9)))
    dx, dy = cx, (ttop[0][1] + ttop[2][1]) / 2
    parts.append('<path d="M%.1f %.1f a11 11 0 0 1 22 0 z" fill="%s" stroke="%s" stroke-width="1.5"/>'
                 % (dx - 11, dy + 1, roof, OUTLINE))
    parts.append('<path d="M%.1f %.1f a6 7 0 0 1 6 -6" fill="none" stroke="#ffffff" stroke-opacity="0.35" '
                 'stroke-width="2"/>' % (dx - 7, dy - 2))
    parts += stick((dx, dy - 10), (dx, dy - 26), '#7a4b2a', 1)
    parts.append('<path d="M%.1f %.1f l13 4 l-13 4 z" fill="#e2473f" stroke="%s" stroke-width="1"/>'
                 % (dx + 0.5, dy - 26, OUTLINE))
    return parts


TYPE_SHAPES = {'SmallHouse': small_house_shape, 'HousingComplex': flats_shape, 'Shop': shop_shape,
               'CafeGood': cafe_shape, 'Office': office_shape, 'Bank': bank_shape, 'Hotel': hotel_shape,
               'WindGenerator2x2': wind_park_shape, 'AirControl': air_control_shape, 'PetHouse': pet_house_shape,
               'Farm': farm_shape, 'EcoHouse': eco_house_shape, 'OldHouseSmall': old_house_shape, 'Park': park_shape,
               'OldPark': old_park_shape,
               'ForestReserve': forest_shape, 'WaterCleaner': water_cleaner_shape, 'Garden_G': flower_ring_shape,
               'TownHall': town_hall_shape}
# Room above the walls that a type's own shape needs for its roof, sign or mast.
TYPE_ROOM = {'SmallHouse': 34, 'HousingComplex': 26, 'Shop': 16, 'CafeGood': 30, 'Office': 36, 'Bank': 34,
             'Hotel': 30, 'WindGenerator2x2': 26, 'AirControl': 40, 'PetHouse': 24, 'Farm': 40, 'EcoHouse': 34,
             'OldHouseSmall': 26, 'Park': 30, 'ForestReserve': 36, 'WaterCleaner': 20, 'Garden_G': 26,
             'TownHall': 34}


def building(name, level):
    wall, roof, shape, heights, extra = BUILDINGS[name]
    n = SIZES[name]
    h = heights[min(level, len(heights) - 1)]
    w = TILE_W * n + 8
    roof_h = TYPE_ROOM.get(name, ROOF_HEIGHTS.get(extra, 24 if shape in ('gable', 'pediment', 'barn', 'dome', 'mast') else 6))
    H = TILE_H * n + h + roof_h + 40
    cx, cy = w / 2, H - TILE_H * n / 2 - 4
    parts = [poly(diamond(cx, cy, n), '#000000', 'none', 0, ' fill-opacity="0.18"')]    # shadow
    if name in TYPE_SHAPES:
        parts += TYPE_SHAPES[name](cx, cy, n, h, wall, roof, level)
    elif shape in DISTRICT_SHAPES:
        parts += DISTRICT_SHAPES[shape](cx, cy, n, h, wall, roof)
    elif shape in ('beds', 'trees', 'panels', 'fountain'):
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
        walls, top = box(cx, cy, n, h, wall, TILE_W * n / 2 - 7 if shape == 'mast' else INSETS.get(extra, 4.0))
        if shape == 'mast':
            parts.append(poly(diamond(cx, cy, n, 8), '#86c46a'))
        parts += walls
        if extra in ('windows', 'glass', 'columns'):
            parts += windows(cx, cy, n, h, max(1, h // 16), '#d8ecf7' if extra == 'glass' else '#fff4c2')
        if extra in WALL_EXTRAS:
            parts += WALL_EXTRAS[extra](cx, cy, n, h)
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
            if extra in ROOF_EXTRAS:
                parts += ROOF_EXTRAS[extra](top, ridge_l, ridge_r, wall, roof)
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
        if level > 0 and name == 'TradingHouse':
            for k in range(level):
                parts.append('<circle cx="%.1f" cy="%.1f" r="3" fill="#f2c14e" stroke="%s" stroke-width="1"/>'
                             % (cx + 12 + 8 * k, top[2][1] - 6, OUTLINE))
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
    if name in WASTE_LOOKS:
        parts += WASTE_LOOKS[name](cx, cy, n)
    elif name == 'LitterBag':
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
    for y1, y2 in re.findall(r'y1="(-?[\d.]+)" x2="-?[\d.]+" y2="(-?[\d.]+)"', body):
        ys += [float(y1), float(y2)]
    for d in re.findall(r' d="([^"]+)"', body):
        ys += path_ys(d)
    return min(ys) if ys else 0.0


def path_ys(d):
    """The heights a path reaches: its points, the middles of its curves, and over an arc its radius."""
    ys = []
    x = y = 0.0
    counts = {'m': 2, 'l': 2, 'h': 1, 'v': 1, 'q': 4, 'c': 6, 'a': 7, 'z': 0}
    for command, args in re.findall(r'([MmLlHhVvQqCcAaZz])([^MmLlHhVvQqCcAaZz]*)', d):
        values = [float(v) for v in re.findall(r'-?[\d.]+', args)]
        lower, step = command.lower(), counts[command.lower()]
        for k in range(0, len(values) - step + 1, step) if step else []:
            v = values[k:k + step]
            relative = command == lower
            if lower == 'h':
                x = x + v[0] if relative else v[0]
            elif lower == 'v':
                y = y + v[0] if relative else v[0]
            elif lower == 'a':
                end = y + v[6] if relative else v[6]
                ys.append(min(y, end) - v[1])
                x, y = (x + v[5], end) if relative else (v[5], end)
            else:
                points = [(v[j], v[j + 1]) if not relative else (x + v[j], y + v[j + 1]) for j in range(0, step, 2)]
                # A curve reaches about as far as its middle, not as far as its control points.
                if lower == 'q':
                    ys.append((y + 2 * points[0][1] + points[1][1]) / 4)
                elif lower == 'c':
                    ys.append((y + 3 * points[0][1] + 3 * points[1][1] + points[2][1]) / 8)
                x, y = points[-1]
            ys.append(y)
    return ys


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
    # Drawn twice its smallest size, so that it stays sharp stretched over a unit of 2 or 3 cells.
    write(os.path.join(ART, 'Scaffold.svg'), svg(80, 80, '<g transform="scale(2)"><path d="M4 38 V6 M20 38 V2 M36 38 '
                                                  'V6 M4 14 H36 M4 26 H36 M4 38 L20 26 L36 38" stroke="#b86f33" '
                                                  'stroke-width="2.5" fill="none"/></g>'))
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
            # from just under it to stand above it. Each level also gives its own roof, so that the
            # bubble of a low building stands on it, not over the roof of its tallest level.
            roof_y = 0
            level_roofs = []
            for level in range(levels if cat != 'special' else max(levels, 4)):
                lv = min(level, levels - 1) if cat != 'special' else level
                w, h, b = building(name, lv)
                write(os.path.join(ART, '%s%d.svg' % (name, level)), svg(w, h, b))
                top_y = -h / 2
                lift = -(h / 2 - TILE_H * n / 2 - 4)
                roof_y = min(roof_y, lift - h / 2 + drawn_top(b))
                level_roofs.append(lift - h / 2 + drawn_top(b))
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
                    # The scaffold stands on the lot, as wide as the unit, and the house rises behind it.
                    pic('Scaffold', (40 * n, 40 * n), ' pos_offset="0 %.0f" deep_offset="0.002"'
                        % (TILE_H * n / 2 - 4 - 20 * n))]))
                states.append(state('Upgrade%d' % level, [base, pic('Scaffold', (40, 40),
                                                                    ' pos_offset="12 %.0f" deep_offset="0.002"' % (lift + 4))]))
                states.append(state('Destroy%d' % level, [
                    '<Pic type="progress" Picture="Units/Art/%s.png" Size="%d %d" Side="3" ProgressMaxValue="1" '
                    'ProgressCurrentValue="1" Visible="true" Enable="true" shake="true" pos_offset="0 %.0f"/>'
                    % (art, w, h, lift)]))
                rows.append([('idle', 'Idle%d' % level), ('player', 'Idle%d' % level), ('build', 'Build%d' % level),
                             ('upgrade', 'Upgrade%d' % level), ('destroy', 'Destroy%d' % level),
                             ('damaged', 'Idle%d' % level), ('enemy', 'Idle%d' % level)])
            attrs = [('progress_offset', '0 %.0f' % (top_y - 10)), ('power_offset', '-24 %.0f' % (top_y - 4)),
                     ('eco_offset', '24 %.0f' % (top_y - 4)), ('status_offset', '0 %.0f' % (roof_y - STATUS_ABOVE_ROOF)),
                     ('level_status_offsets', ', '.join('0 %.0f' % (r - STATUS_ABOVE_ROOF) for r in level_roofs)),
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
    # The underlay of a feature bar: the feature's badge on the outer side (power left, eco right, so
    # that the two bars side by side keep apart) and a track with a slot for each step. Two frames:
    # a building with no feature of the kind yet shows a faint, dashed empty track and a grey badge
    # ("no feature yet"); one with a feature shows the badge in colour and a solid track.
    for name, badge_left in (('Power', True), ('Eco', False)):
        frames = []
        for has in (False, True):
            x0 = 60 if has else 0
            track = x0 + (16 if badge_left else 0)
            badge = x0 + (7 if badge_left else 53)
            if has:
                frames.append('<rect x="%.1f" y="1.5" width="41" height="11" rx="3.5" fill="#fff6e6" stroke="%s"/>'
                              % (track + 1.5, OUTLINE))
            else:
                frames.append('<rect x="%.1f" y="1.5" width="41" height="11" rx="3.5" fill="#fff6e6" '
                              'fill-opacity="0.6" stroke="%s" stroke-opacity="0.75" stroke-dasharray="3 2"/>'
                              % (track + 1.5, OUTLINE))
            frames.append(''.join('<rect x="%d.5" y="4.5" width="11" height="5" rx="2" fill="none" stroke="%s" '
                                  'stroke-opacity="%s"/>' % (track + 3 + 13 * k, OUTLINE, '0.3' if has else '0.5')
                                  for k in range(3)))
            icon = ACTION_ICONS[name] % {'o': OUTLINE}
            if has:
                frames.append('<circle cx="%d" cy="7" r="6.25" fill="#fff6e6" stroke="%s"/>' % (badge, OUTLINE))
            else:
                icon = icon.replace('#f2c14e', '#9c9588').replace('#5fbf5a', '#9c9588')
                frames.append('<circle cx="%d" cy="7" r="6.25" fill="#c9c2b4" fill-opacity="0.9" stroke="%s" '
                              'stroke-opacity="0.75"/>' % (badge, OUTLINE))
            frames.append('<g transform="translate(%.2f 1.56) scale(0.34)"%s>%s</g>'
                          % (badge - 5.44, '' if has else ' opacity="0.9"', icon))
        write(os.path.join(folder, '%sBack.svg' % name), svg(120, 14, '\n'.join(frames)))



if __name__ == '__main__':
    main()
