#!/usr/bin/env python3
"""Checks the icon theme's renderings against the program's own icon.

Usage: check_icons.py ICON_FILE RENDERINGS_FOLDER

ICON_FILE is the program's 32 x 32 icon (velmora.ico). The folder holds
SIZExSIZE/NAME.png renderings and scalable/NAME.svg. Every rendered pixel
that lies wholly inside one pixel of the icon must be that pixel, colour and
transparency alike (pixels of the icon split between two rendered pixels may
blend); the SVG must draw exactly the icon's opaque pixels, each in its
colour, on a 32 x 32 view box. Exits 1 and names each difference otherwise.
"""

import pathlib
import re
import struct
import sys
import xml.etree.ElementTree as ET
import zlib

SIZE = 32


def icon_pixels(data):
    """The icon's 32 x 32 pixels, top row first: (r, g, b) or None."""
    count, = struct.unpack_from("<H", data, 4)
    width, height, _, _, _, bits, _, offset = struct.unpack_from("<BBBBHHII", data, 6)
    if count != 1 or width != SIZE or height != SIZE or bits != 4:
        raise ValueError("not one 32 x 32 image in 16 colours")
    header = struct.unpack_from("<I", data, offset)[0]
    palette_at = offset + header
    palette = [tuple(data[palette_at + 4 * i + c] for c in (2, 1, 0)) for i in range(16)]
    colours_at = palette_at + 64
    mask_at = colours_at + SIZE * SIZE // 2
    pixels = []
    for y in range(SIZE):
        row = SIZE - 1 - y  # stored bottom row first
        line = []
        for x in range(SIZE):
            byte = data[colours_at + row * SIZE // 2 + x // 2]
            index = byte >> 4 if x % 2 == 0 else byte & 15
            transparent = data[mask_at + row * SIZE // 8 + x // 8] >> (7 - x % 8) & 1
            line.append(None if transparent else palette[index])
        pixels.append(line)
    return pixels


def png_pixels(data):
    """An 8-bit RGBA PNG's size and its rows of (r, g, b, a)."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack_from(">I4s", data, at)
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour_type, _, _, interlace = header
    if depth != 8 or colour_type != 6 or interlace != 0:
        raise ValueError("not 8-bit RGBA without interlacing")
    raw = zlib.decompress(idat)
    stride = 4 * width
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - 4] if i >= 4 else 0
            up = previous[i]
            corner = previous[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append([tuple(line[4 * x:4 * x + 4]) for x in range(width)])
        previous = line
    return width, height, rows


def inside(pixel, size):
    """The icon pixel along one axis that rendered pixel PIXEL lies wholly
    inside, or None when it straddles two."""
    start, end = pixel * SIZE, (pixel + 1) * SIZE  # in units of 1 / size
    first = start // size
    return first if end <= (first + 1) * size else None


def check_png(path, size, icon):
    width, height, rows = png_pixels(path.read_bytes())
    if (width, height) != (size, size):
        return [f"{path}: {width} x {height}, expected {size} x {size}"]
    problems = []
    for y in range(size):
        for x in range(size):
            sx, sy = inside(x, size), inside(y, size)
            if sx is None or sy is None:
                continue
            want = icon[sy][sx]
            got = rows[y][x]
            ok = got[3] == 0 if want is None else got == want + (255,)
            if not ok:
                problems.append(f"{path}: pixel {x},{y} is {got}, the icon's {sx},{sy} is {want}")
    return problems[:5]


def check_svg(path, icon):
    root = ET.parse(path).getroot()
    if root.get("viewBox") != f"0 0 {SIZE} {SIZE}":
        return [f"{path}: view box {root.get('viewBox')}, expected 0 0 {SIZE} {SIZE}"]
    drawn = [[None] * SIZE for _ in range(SIZE)]
    problems = []
    for rect in root.iter("{http://www.w3.org/2000/svg}rect"):
        x, y, w, h = (int(rect.get(k)) for k in ("x", "y", "width", "height"))
        colour = rect.get("fill")
        if not re.fullmatch("#[0-9a-f]{6}", colour):
            return [f"{path}: a rectangle's colour is {colour}"]
        rgb = tuple(int(colour[i:i + 2], 16) for i in (1, 3, 5))
        for row in range(y, y + h):
            for column in range(x, x + w):
                if drawn[row][column] is not None:
                    problems.append(f"{path}: pixel {column},{row} is drawn twice")
                drawn[row][column] = rgb
    for y in range(SIZE):
        for x in range(SIZE):
            if drawn[y][x] != icon[y][x]:
                problems.append(f"{path}: pixel {x},{y} is drawn {drawn[y][x]}, the icon's is {icon[y][x]}")
    return problems[:5]


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__)
    icon = icon_pixels(pathlib.Path(argv[1]).read_bytes())
    folder = pathlib.Path(argv[2])
    problems = []
    pngs = sorted(folder.glob("*x*/*.png"))
    svgs = sorted(folder.glob("scalable/*.svg"))
    if not pngs or not svgs:
        problems.append(f"{folder}: no PNG or no SVG rendering")
    for path in pngs:
        size = int(path.parent.name.split("x")[0])
        problems += check_png(path, size, icon)
    for path in svgs:
        problems += check_svg(path, icon)
    for problem in problems:
        print(problem, file=sys.stderr)
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main(sys.argv)
