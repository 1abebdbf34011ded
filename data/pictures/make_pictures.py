#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Rivo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws Rivo's pictures: the main window's background (rivo.bmp, 356 x 232,
4 bits per pixel, the standard 16-colour palette, uncompressed) and the
program icon (rivo.ico, 32 x 32, 16 colours with a transparency mask, and
the same icon as rivo.png), and the desktop's icons: icons/rivo-16.png and
icons/rivo-48.png drawn from the same shapes, and icons/rivo.svg, the icon as
a drawing that scales to any size.

Standard library only; the output is the same on every run.

    python3 data/pictures/make_pictures.py [OUTPUT_FOLDER]   (default: data/)
"""

import math
import os
import random
import struct
import sys
import zlib

# The 16 colours of the standard palette, in the order the bitmap stores them.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, DARK_BLUE, GREEN_BRIGHT, WHITE = 0, 4, 10, 15
DARK_GREY, LIGHT_GREY, BLUE = 8, 7, 12

WIDTH, HEIGHT = 356, 232


def lerp(a, b, t):
    return a + (b - a) * t


def mix(c1, c2, t):
    t = max(0.0, min(1.0, t))
    return tuple(lerp(x, y, t) for x, y in zip(c1, c2))


def nearest(colour):
    best, best_distance = 0, None
    for index, entry in enumerate(PALETTE):
        distance = sum((a - b) ** 2 for a, b in zip(colour, entry))
        if best_distance is None or distance < best_distance:
            best, best_distance = index, distance
    return best


def mountain_range(rng, peaks, low, high, steepness):
    """A skyline of jagged peaks: for every column its height and the apex
    of the peak it belongs to (for the light and shadow sides)."""
    apexes = []
    x = rng.uniform(-20, 10)
    while x < WIDTH + 40:
        apexes.append((x, rng.uniform(low, high), steepness * rng.uniform(0.7, 1.3)))
        x += rng.uniform(peaks * 0.6, peaks * 1.4)
    jitter = [0.0] * WIDTH
    value = 0.0
    for column in range(WIDTH):
        value = value * 0.7 + rng.uniform(-1.6, 1.6)
        jitter[column] = value
    line, owner = [], []
    for column in range(WIDTH):
        best = None
        for apex_x, apex_y, slope in apexes:
            height = apex_y + abs(column - apex_x) * slope
            if best is None or height < best[0]:
                best = (height, apex_x)
        line.append(best[0] + jitter[column])
        owner.append(best[1])
    return line, owner


def background_colours():
    """The scene in full colour, one (r, g, b) per pixel, rows top first."""
    rng = random.Random(1994)
    far, far_apex = mountain_range(rng, 70, 92, 108, 0.75)
    near, near_apex = mountain_range(rng, 95, 108, 124, 0.6)
    snowfield = [152 + 4 * math.sin(x / 23.0) + 2 * math.sin(x / 7.0 + 1) for x in range(WIDTH)]
    land = [187 + 3 * math.sin(x / 17.0) + 1.5 * math.sin(x / 5.3) for x in range(WIDTH)]
    texture = [[rng.random() for _ in range(WIDTH)] for _ in range(HEIGHT)]
    streaks = [rng.random() for _ in range(WIDTH + HEIGHT)]

    def sky(y):
        # Pale at the top, where the dark lettering sits; deep blue behind
        # the white title line.
        if y < 34:
            return mix((215, 232, 255), (150, 182, 245), y / 34)
        return mix((150, 182, 245), (25, 55, 200), (y - 34) / 30)

    def mountain(x, y, line, apex, lit, shade, rock):
        depth = y - line[x]
        face = lit if x <= apex[x] else shade
        # Rock shows through in diagonal gullies below the summits.
        gully = streaks[(x + int(y * 0.8)) % len(streaks)]
        if depth > 9 and gully > 0.82:
            return mix(rock, face, 0.25)
        if depth > 16 and gully > 0.6 and texture[y][x] > 0.5:
            return mix(rock, face, 0.5)
        return mix(face, shade, 0.15 * texture[y][x])

    rows = []
    for y in range(HEIGHT):
        row = []
        for x in range(WIDTH):
            if y >= land[x]:
                grain = texture[y][x]
                colour = mix((0, 105, 0), (0, 55, 0), grain * 0.7 + (y - 187) / 140)
            elif y >= snowfield[x]:
                colour = mix((252, 253, 255), (205, 215, 235), (y - snowfield[x]) / 70 + texture[y][x] * 0.12)
            elif y >= near[x]:
                colour = mountain(x, y, near, near_apex, (255, 255, 255), (165, 178, 210), (90, 90, 100))
            elif y >= far[x]:
                colour = mountain(x, y, far, far_apex, (232, 238, 252), (150, 162, 205), (110, 112, 135))
            else:
                colour = sky(y)
            row.append(colour)
        rows.append(row)
    return rows


def dither(rows):
    """Floyd-Steinberg error diffusion onto the 16 colours."""
    work = [[list(c) for c in row] for row in rows]
    out = [[0] * WIDTH for _ in range(HEIGHT)]
    for y in range(HEIGHT):
        for x in range(WIDTH):
            old = [max(0.0, min(255.0, v)) for v in work[y][x]]
            index = nearest(old)
            out[y][x] = index
            error = [o - n for o, n in zip(old, PALETTE[index])]
            for dx, dy, weight in ((1, 0, 7), (-1, 1, 3), (0, 1, 5), (1, 1, 1)):
                nx, ny = x + dx, y + dy
                if 0 <= nx < WIDTH and ny < HEIGHT:
                    cell = work[ny][nx]
                    for channel in range(3):
                        cell[channel] += error[channel] * weight / 16
    return out


# Connected script letters: points in a box whose baseline is y 0 and whose
# x-height is y 1, entering at the left of the baseline and leaving at its
# right; the second value is the advance.
GLYPHS = {
    "a": ([(0, 0), (0.55, 0.7), (0.5, 1), (0.1, 0.7), (0.15, 0.05), (0.55, 0.5), (0.6, 1), (0.6, 0.1), (0.9, 0)], 0.9),
    "c": ([(0, 0), (0.4, 0.6), (0.55, 0.95), (0.2, 0.8), (0.15, 0.15), (0.45, 0), (0.8, 0.1)], 0.8),
    "d": ([(0, 0), (0.55, 0.7), (0.45, 1), (0.1, 0.65), (0.15, 0.05), (0.55, 0.5), (0.7, 2.0), (0.6, 0.1), (0.95, 0)], 0.95),
    "e": ([(0, 0), (0.55, 0.45), (0.5, 0.9), (0.2, 0.7), (0.25, 0.1), (0.8, 0.05)], 0.8),
    "h": ([(0, 0), (0.45, 1.5), (0.4, 2.0), (0.15, 1.6), (0.15, 0), (0.35, 0.8), (0.65, 0.9), (0.7, 0.1), (1.0, 0)], 1.0),
    "i": ([(0, 0), (0.25, 0.95), (0.3, 0.1), (0.6, 0)], 0.6),
    "l": ([(0, 0), (0.45, 1.4), (0.45, 2.0), (0.15, 1.6), (0.2, 0.15), (0.65, 0)], 0.65),
    "n": ([(0, 0), (0.2, 0.9), (0.25, 0), (0.35, 0.7), (0.65, 0.95), (0.7, 0.1), (1.0, 0)], 1.0),
    "o": ([(0, 0), (0.45, 0.95), (0.15, 0.75), (0.25, 0.05), (0.65, 0.4), (0.45, 0.95), (0.9, 0.85)], 0.9),
    "r": ([(0, 0), (0.2, 0.95), (0.35, 0.75), (0.55, 0.9), (0.5, 0.1), (0.8, 0)], 0.8),
    "s": ([(0, 0), (0.4, 1.0), (0.55, 0.45), (0.35, 0.0), (0.1, 0.1), (0.75, 0.05)], 0.75),
    "t": ([(0, 0), (0.35, 1.7), (0.3, 0.2), (0.7, 0), (0.15, 1.0), (0.65, 1.05)], 0.7),
    "u": ([(0, 0), (0.15, 0.95), (0.2, 0.1), (0.55, 0.2), (0.7, 0.95), (0.65, 0.1), (0.95, 0)], 0.95),
    "v": ([(0, 0), (0.15, 0.9), (0.4, 0.0), (0.75, 0.95), (0.6, 0.7), (0.9, 0.8)], 0.9),
    "y": ([(0, 0), (0.15, 0.95), (0.2, 0.15), (0.55, 0.25), (0.7, 0.95), (0.6, -0.9), (0.35, -0.8), (0.95, 0.05)], 0.95),
    "R": ([(0, 0), (0.5, 1.2), (0.35, 2.0), (0.25, 0.0), (0.3, 2.0), (1.0, 1.8), (0.8, 1.2), (0.35, 1.05), (0.75, 0.3), (1.1, 0)], 1.15),
}


def catmull_rom(points, samples=10):
    if len(points) < 2:
        return points
    padded = [points[0]] + points + [points[-1]]
    curve = []
    for i in range(1, len(padded) - 2):
        p0, p1, p2, p3 = padded[i - 1], padded[i], padded[i + 1], padded[i + 2]
        for s in range(samples):
            t = s / samples
            curve.append(tuple(
                0.5 * ((2 * b) + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t * t + (-a + 3 * b - 3 * c + d) * t ** 3)
                for a, b, c, d in zip(p0, p1, p2, p3)))
    curve.append(points[-1])
    return curve


def write_script(pixels, text, left, baseline, x_height, colour):
    """Slanted, joined handwriting of the text, stamped as a thick stroke."""
    pen = 0.0
    for word in text.split():
        points = []
        dots = []
        for letter in word:
            shape, advance = GLYPHS[letter]
            points.extend((pen + px, py) for px, py in shape)
            if letter == "i":
                dots.append((pen + 0.35, 1.6))
            pen += advance
        for stroke in [points] + [[d, (d[0] + 0.05, d[1] + 0.05)] for d in dots]:
            for fx, fy in catmull_rom(stroke):
                cx = left + (fx + 0.3 * fy) * x_height
                cy = baseline - fy * x_height
                for dy in (0, 1):
                    for dx in (0, 1):
                        px, py = int(round(cx)) + dx, int(round(cy)) + dy
                        if 0 <= px < WIDTH and 0 <= py < HEIGHT:
                            pixels[py][px] = colour
        pen += 0.8


def bmp_bytes(indices, width, height):
    row_bytes = ((width * 4 + 31) // 32) * 4
    data = bytearray()
    for y in reversed(range(height)):
        row = bytearray()
        for x in range(0, width, 2):
            high = indices[y][x]
            low = indices[y][x + 1] if x + 1 < width else 0
            row.append(high << 4 | low)
        row.extend(b"\0" * (row_bytes - len(row)))
        data.extend(row)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    offset = 14 + 40 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, len(data), 3780, 3780, 16, 16)
    return header + info + palette + bytes(data)


def background():
    pixels = dither(background_colours())
    write_script(pixels, "Rivo starts your discs", 22, 216, 10, GREEN_BRIGHT)
    return pixels


# The icon's letters, 1 = stroke; each is outlined in dark blue.
LETTER_R = [
    "11111111.",
    "111111111",
    "111...111",
    "111...111",
    "111...111",
    "11111111.",
    "1111111..",
    "111.1111.",
    "111..1111",
    "111...111",
    "111...111",
]
LETTER_V = [
    "111.....111",
    "111.....111",
    "111.....111",
    ".111...111.",
    ".111...111.",
    "..111.111..",
    "..111.111..",
    "...11111...",
    "...11111...",
    "....111....",
    "....111....",
]

RAINBOW = [9, 11, 10, 14, 12, 13]


def icon_colour(u, v):
    """The icon's palette index at a point of its 32 x 32 square (pixel x
    covers u from x to x + 1), or None where it is transparent."""
    dx, dy = u - 16, v - 16
    r = math.hypot(dx, dy)
    cell = (math.floor(u), math.floor(v))
    if cell in LETTER_CELLS:
        return BLUE
    if cell in LETTER_OUTLINE:
        return DARK_BLUE
    if r > 15.6 or r < 2.6:
        return None
    if r > 14.6 or r < 3.6:
        return DARK_GREY
    if r < 6.0:
        return WHITE if r < 5.0 else LIGHT_GREY
    angle = math.degrees(math.atan2(dy, dx)) % 180
    # Two opposite fans of colour, as light breaks on the tracks.
    if RAINBOW_FROM <= angle < RAINBOW_TO:
        band = int((angle - RAINBOW_FROM) / RAINBOW_STEP) % len(RAINBOW)
        return RAINBOW[(band + int(r) // 4) % len(RAINBOW)]
    if GLINT_FROM <= angle < GLINT_TO:
        return WHITE
    return LIGHT_GREY


RAINBOW_FROM, RAINBOW_TO, RAINBOW_STEP = 95, 155, 10
GLINT_FROM, GLINT_TO = 28, 40
# The fans' rings, where int(r) // 4 changes.
RAINBOW_RINGS = [(6.0, 8.0, 1), (8.0, 12.0, 2), (12.0, 14.6, 3)]


def letter_cells():
    cells = set()
    for letter, left, top in ((LETTER_R, 2, 2), (LETTER_V, 19, 19)):
        cells |= {(left + x, top + y) for y, line in enumerate(letter) for x, c in enumerate(line) if c == "1"}
    outline = {(x + ox, y + oy) for (x, y) in cells for ox in (-1, 0, 1) for oy in (-1, 0, 1)}
    return cells, {(x, y) for (x, y) in outline - cells if 0 <= x < 32 and 0 <= y < 32}


LETTER_CELLS, LETTER_OUTLINE = letter_cells()


def icon_pixels():
    """Palette indices, or None where the icon is transparent."""
    return [[icon_colour(x + 0.5, y + 0.5) for x in range(32)] for y in range(32)]


def icon_rgba(size, samples=4):
    """The icon drawn at another size: each pixel the average of samples x
    samples points of the 32 x 32 drawing, transparency included."""
    rows = []
    step = 32 / size
    for y in range(size):
        row = []
        for x in range(size):
            total = [0.0, 0.0, 0.0, 0.0]
            for sy in range(samples):
                for sx in range(samples):
                    index = icon_colour((x + (sx + 0.5) / samples) * step, (y + (sy + 0.5) / samples) * step)
                    if index is not None:
                        for channel, value in enumerate(PALETTE[index]):
                            total[channel] += value
                        total[3] += 1
            covered = total[3]
            if covered == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(round(total[c] / covered) for c in range(3)) + (round(255 * covered / samples ** 2),))
        rows.append(row)
    return rows


def svg_text():
    """The icon as a drawing: the disc's rings and fans as shapes, the letters
    as their cells, in a 32 x 32 view box that scales to any size."""
    def colour(index):
        return "#%02x%02x%02x" % PALETTE[index]

    def point(radius, angle):
        a = math.radians(angle)
        return "%.3f %.3f" % (16 + radius * math.cos(a), 16 + radius * math.sin(a))

    def ring(outer, inner, index):
        def circle(radius):
            return "M%s A%g %g 0 1 0 %s A%g %g 0 1 0 %s Z" % (
                point(radius, 0), radius, radius, point(radius, 180), radius, radius, point(radius, 0))
        return '<path fill="%s" fill-rule="evenodd" d="%s %s"/>' % (colour(index), circle(outer), circle(inner))

    def sector(inner, outer, start, end, index):
        return '<path fill="%s" d="M%s A%g %g 0 0 1 %s L%s A%g %g 0 0 0 %s Z"/>' % (
            colour(index), point(outer, start), outer, outer, point(outer, end), point(inner, end), inner, inner,
            point(inner, start))

    shapes = [ring(15.6, 14.6, DARK_GREY), ring(14.6, 6.0, LIGHT_GREY)]
    for turn in (0, 180):
        for band in range(len(RAINBOW)):
            start = RAINBOW_FROM + band * RAINBOW_STEP + turn
            for inner, outer, offset in RAINBOW_RINGS:
                shapes.append(sector(inner, outer, start, start + RAINBOW_STEP,
                                     RAINBOW[(band + offset) % len(RAINBOW)]))
        shapes.append(sector(6.0, 14.6, GLINT_FROM + turn, GLINT_TO + turn, WHITE))
    shapes += [ring(6.0, 5.0, LIGHT_GREY), ring(5.0, 3.6, WHITE), ring(3.6, 2.6, DARK_GREY)]
    for cells, index in ((LETTER_OUTLINE, DARK_BLUE), (LETTER_CELLS, BLUE)):
        path = "".join("M%d %dh1v1h-1z" % cell for cell in sorted(cells))
        shapes.append('<path fill="%s" shape-rendering="crispEdges" d="%s"/>' % (colour(index), path))
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">\n'
            "<title>Rivo</title>\n" + "\n".join(shapes) + "\n</svg>\n")


def ico_bytes(pixels):
    size = 32
    xor = bytearray()
    mask = bytearray()
    for y in reversed(range(size)):
        for x in range(0, size, 2):
            high = pixels[y][x] or 0
            low = pixels[y][x + 1] or 0
            xor.append(high << 4 | low)
        bits = 0
        for x in range(size):
            bits = bits << 1 | (1 if pixels[y][x] is None else 0)
        mask.extend(struct.pack(">I", bits))
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = info + palette + bytes(xor) + bytes(mask)
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(image), 6 + 16)
    return directory + entry + image


def png_bytes(pixels):
    """A PNG of palette indices (None transparent) or of (r, g, b, a) values."""
    size = len(pixels)
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for value in row:
            if value is None:
                raw.extend(b"\0\0\0\0")
            elif isinstance(value, tuple):
                raw.extend(bytes(value))
            else:
                raw.extend(bytes(PALETTE[value]) + b"\xff")

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    bitmap = bmp_bytes(background(), WIDTH, HEIGHT)
    assert len(bitmap) == 41878, len(bitmap)
    icon = icon_pixels()
    outputs = {
        "rivo.bmp": bitmap,
        "rivo.ico": ico_bytes(icon),
        "rivo.png": png_bytes(icon),
        "icons/rivo-16.png": png_bytes(icon_rgba(16)),
        "icons/rivo-48.png": png_bytes(icon_rgba(48)),
        "icons/rivo.svg": svg_text().encode("ascii"),
    }
    os.makedirs(os.path.join(folder, "icons"), exist_ok=True)
    for name, data in outputs.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
