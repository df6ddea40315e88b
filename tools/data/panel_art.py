#!/usr/bin/env python3
"""Writes the pictures of the level's tool panel and build menu (data/game/UI/ToolPanel and
data/game/UI/HousePanel) as SVG, following data/ART_STYLE.md. Run from the top of the sources."""
import os

OUTLINE = '#3a2e39'
TOOL = 'data/game/UI/ToolPanel'
HOUSE = 'data/game/UI/HousePanel'

# Button sheets hold four frames side by side: normal, pressed, hover, disabled.
FRAMES = [('#f3d9a4', 0, 1.0), ('#c8a97a', 1, 1.0), ('#fff4c2', 0, 1.0), ('#c9c2b4', 0, 0.45)]


def write(path, width, height, body):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
                f'viewBox="0 0 {width} {height}">\n{body}</svg>\n')


def round_sheet(name, glyph, size=36):
    """A round button with a glyph drawn by glyph(cx, cy, opacity) in each of the four frames."""
    body = ''
    for i, (face, press, opacity) in enumerate(FRAMES):
        cx, cy = size * i + size / 2, size / 2 + press
        body += (f'<circle cx="{cx}" cy="{cy}" r="{size / 2 - 2}" fill="{face}" stroke="{OUTLINE}" '
                 f'stroke-width="1.5"/>\n')
        body += f'<ellipse cx="{cx - 5}" cy="{cy - 9}" rx="7" ry="3" fill="#ffffff" fill-opacity="0.35"/>\n'
        body += glyph(cx, cy, opacity)
    write(f'{TOOL}/{name}.svg', size * 4, size, body)


def dots(cx, cy, n, colour):
    return ''.join(f'<circle cx="{cx - (n - 1) * 3 + 6 * k}" cy="{cy + 11}" r="2" fill="{colour}" '
                   f'stroke="{OUTLINE}" stroke-width="0.75"/>\n' for k in range(n))


def coin(cx, cy, o):
    return (f'<g opacity="{o}"><circle cx="{cx}" cy="{cy}" r="8" fill="#f2c14e" stroke="{OUTLINE}" stroke-width="1"/>'
            f'<path d="M{cx} {cy - 4} V{cy + 4} M{cx - 4} {cy} H{cx + 4}" stroke="{OUTLINE}" stroke-width="2" '
            f'stroke-linecap="round"/></g>\n')


def leaf(level):
    def glyph(cx, cy, o):
        return (f'<g opacity="{o}"><path d="M{cx - 7} {cy + 6} C{cx - 8} {cy - 6} {cx + 2} {cy - 10} {cx + 8} {cy - 9} '
                f'C{cx + 8} {cy - 1} {cx + 2} {cy + 7} {cx - 7} {cy + 6} Z" fill="#5fbf5a" stroke="{OUTLINE}" '
                f'stroke-width="1" stroke-linejoin="round"/><path d="M{cx - 6} {cy + 5} L{cx + 5} {cy - 6}" '
                f'stroke="#3f8f3a" stroke-width="1"/>{dots(cx, cy, level, "#5fbf5a")}</g>\n')
    return glyph


def bolt(level):
    def glyph(cx, cy, o):
        return (f'<g opacity="{o}"><path d="M{cx + 2} {cy - 11} L{cx - 6} {cy + 1} H{cx - 1} L{cx - 3} {cy + 8} '
                f'L{cx + 6} {cy - 3} H{cx + 1} Z" fill="#f2c14e" stroke="{OUTLINE}" stroke-width="1" '
                f'stroke-linejoin="round"/>{dots(cx, cy, level, "#f2c14e")}</g>\n')
    return glyph


def hammer(cx, cy, o):
    return (f'<g opacity="{o}"><path d="M{cx - 6} {cy + 9} L{cx + 3} {cy - 2}" stroke="{OUTLINE}" stroke-width="4" '
            f'stroke-linecap="round"/><path d="M{cx - 6} {cy + 9} L{cx + 3} {cy - 2}" stroke="#a88b4a" '
            f'stroke-width="2" stroke-linecap="round"/><rect x="{cx - 1}" y="{cy - 10}" width="12" height="7" '
            f'transform="rotate(45 {cx + 5} {cy - 6})" fill="#6f86b8" stroke="{OUTLINE}" stroke-width="1"/></g>\n')


def tag(cx, cy, o):
    return (f'<g opacity="{o}"><path d="M{cx - 9} {cy - 3} L{cx - 2} {cy - 9} H{cx + 8} V{cy + 3} L{cx + 1} {cy + 9} Z" '
            f'fill="#f2c14e" stroke="{OUTLINE}" stroke-width="1" stroke-linejoin="round"/>'
            f'<circle cx="{cx + 4}" cy="{cy - 5}" r="1.6" fill="{OUTLINE}"/>'
            f'<path d="M{cx - 3} {cy + 2} L{cx + 1} {cy - 2}" stroke="#d9553b" stroke-width="2" '
            f'stroke-linecap="round"/></g>\n')


def cross(cx, cy, o):
    return (f'<g opacity="{o}"><path d="M{cx - 7} {cy - 7} L{cx + 7} {cy + 7} M{cx + 7} {cy - 7} L{cx - 7} {cy + 7}" '
            f'stroke="{OUTLINE}" stroke-width="6" stroke-linecap="round"/><path d="M{cx - 7} {cy - 7} L{cx + 7} '
            f'{cy + 7} M{cx + 7} {cy - 7} L{cx - 7} {cy + 7}" stroke="#e2473f" stroke-width="3.5" '
            f'stroke-linecap="round"/></g>\n')


def corner(name, size, flip_x, flip_y, colour):
    """One corner of the selection frame: an L of the frame's colour pointing into the corner."""
    s, t = size, max(3, size // 3)
    x0, x1 = (s, 0) if flip_x else (0, s)
    y0, y1 = (s, 0) if flip_y else (0, s)
    dx = -1 if flip_x else 1
    dy = -1 if flip_y else 1
    path = (f'M{x0} {y0} H{x1} V{y0 + dy * t} H{x0 + dx * t} V{y1} H{x0} Z')
    write(f'{TOOL}/{name}.svg', s, s,
          f'<path d="{path}" fill="{colour}" stroke="{OUTLINE}" stroke-width="1" stroke-linejoin="round"/>\n')


def main():
    round_sheet('Buy', coin)
    for level in range(3):
        round_sheet(f'Eco{level + 1}', leaf(level + 1))
        round_sheet(f'Power{level + 1}', bolt(level + 1))
    round_sheet('Repair', hammer)
    round_sheet('Sell', tag)
    round_sheet('Destroy', cross)
    for suffix, size in (('', 18), ('Small', 12)):
        corner(f'TopLeft{suffix}', size, False, False, '#f2c14e')
        corner(f'TopRight{suffix}', size, True, False, '#f2c14e')
        corner(f'BottomLeft{suffix}', size, False, True, '#f2c14e')
        corner(f'BottomRight{suffix}', size, True, True, '#f2c14e')

    # The build menu: the main button (a trowel over a roof), a tab sheet, the building button sheet,
    # the lock, the new badge, a grid cell and the strip under the row.
    body = ''
    for i, (face, press, opacity) in enumerate(FRAMES):
        cx, cy = 72 * i + 36, 36 + press
        body += (f'<circle cx="{cx}" cy="{cy}" r="33" fill="{face}" stroke="{OUTLINE}" stroke-width="1.5"/>\n'
                 f'<path d="M{cx - 18} {cy + 2} L{cx} {cy - 16} L{cx + 18} {cy + 2} Z" fill="#d9553b" '
                 f'stroke="{OUTLINE}" stroke-width="1.5" stroke-linejoin="round" opacity="{opacity}"/>\n'
                 f'<rect x="{cx - 13}" y="{cy + 2}" width="26" height="16" fill="#f6d5c4" stroke="{OUTLINE}" '
                 f'stroke-width="1.5" opacity="{opacity}"/>\n'
                 f'<rect x="{cx - 4}" y="{cy + 8}" width="8" height="10" fill="#a88b4a" stroke="{OUTLINE}" '
                 f'stroke-width="1" opacity="{opacity}"/>\n'
                 f'<ellipse cx="{cx - 12}" cy="{cy - 20}" rx="10" ry="4" fill="#ffffff" fill-opacity="0.35"/>\n')
    write(f'{HOUSE}/MainBtn.svg', 288, 72, body)

    body = ''
    for i, (face, press, opacity) in enumerate(FRAMES):
        x = 96 * i
        body += (f'<rect x="{x + 2}" y="{2 + press}" width="92" height="30" rx="10" fill="{face}" '
                 f'stroke="{OUTLINE}" stroke-width="1.5"/>\n'
                 f'<rect x="{x + 8}" y="{5 + press}" width="40" height="5" rx="2" fill="#ffffff" fill-opacity="0.35"/>\n')
    write(f'{HOUSE}/Tab.svg', 384, 34, body)

    body = ''
    for i, (face, press, opacity) in enumerate(FRAMES):
        x = 104 * i
        body += (f'<rect x="{x + 2}" y="{2 + press}" width="100" height="114" rx="12" fill="{face}" '
                 f'stroke="{OUTLINE}" stroke-width="1.5"/>\n'
                 f'<rect x="{x + 8}" y="{22 + press}" width="88" height="66" rx="8" fill="#efe6d2" '
                 f'stroke="{OUTLINE}" stroke-width="1"/>\n'
                 f'<rect x="{x + 10}" y="{6 + press}" width="50" height="6" rx="3" fill="#ffffff" fill-opacity="0.35"/>\n')
    write(f'{HOUSE}/HouseBtn.svg', 416, 120, body)

    write(f'{HOUSE}/Lock.svg', 32, 32,
          f'<path d="M10 14 V10 C10 4 22 4 22 10 V14" fill="none" stroke="{OUTLINE}" stroke-width="4"/>\n'
          f'<path d="M10 14 V10 C10 4 22 4 22 10 V14" fill="none" stroke="#bab3a4" stroke-width="2"/>\n'
          f'<rect x="6" y="14" width="20" height="15" rx="3" fill="#a88b4a" stroke="{OUTLINE}" stroke-width="1.5"/>\n'
          f'<circle cx="16" cy="20" r="2.5" fill="{OUTLINE}"/><path d="M16 21 V25" stroke="{OUTLINE}" stroke-width="2"/>\n')
    write(f'{HOUSE}/New.svg', 32, 18,
          f'<rect x="1" y="1" width="30" height="16" rx="8" fill="#e2473f" stroke="{OUTLINE}" stroke-width="1.5"/>\n'
          f'<path d="M16 4 L17.8 7.6 L21.7 8.1 L18.8 10.8 L19.6 14.6 L16 12.7 L12.4 14.6 L13.2 10.8 L10.3 8.1 '
          f'L14.2 7.6 Z" fill="#f2c14e" stroke="{OUTLINE}" stroke-width="0.75" stroke-linejoin="round"/>\n')
    write(f'{HOUSE}/Cell.svg', 6, 6,
          f'<rect x="0.5" y="0.5" width="5" height="5" fill="#c8a97a" stroke="{OUTLINE}" stroke-width="1"/>\n')
    # The shelf the row of house buttons stands on; its right end slides to the end of the row.
    write(f'{HOUSE}/Bottom.svg', 760, 16,
          f'<rect x="1" y="1" width="758" height="14" rx="7" fill="#c8a97a" stroke="{OUTLINE}" stroke-width="1.5"/>\n'
          f'<rect x="8" y="3" width="744" height="3" rx="1.5" fill="#ffffff" fill-opacity="0.35"/>\n')

if __name__ == '__main__':
    main()
