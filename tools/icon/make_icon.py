#!/usr/bin/env python3
"""Writes the program icon, ui/icon/velmora.ico, or a rendering of it.

The icon file holds one 32 x 32 image in 16 colours: a sheet of paper with a
folded corner and a few lines of writing, transparent around it. The file is
exactly 766 bytes: the icon directory with its one entry, then the image as a
bitmap info header, a 16-colour palette, the 4-bit colour bitmap and the 1-bit
transparency mask, both stored bottom row first.

The renderings, for the desktop's icon theme, are the same picture:

- a PNG of SIZE x SIZE pixels, each of its pixels the average of the part of
  the 32 x 32 picture it covers (at a multiple of 32, each picture pixel
  becomes a square of SIZE / 32 pixels; at 48, the pixels of the picture
  split between two rendered pixels blend);
- an SVG whose 32 x 32 view box holds each row's runs of one colour as
  rectangles with crisp edges, so it scales to any size as the picture.

Usage: make_icon.py [OUTPUT]           (default: ui/icon/velmora.ico in the repository)
       make_icon.py --png SIZE OUTPUT
       make_icon.py --svg OUTPUT
"""

import pathlib
import struct
import sys
import zlib

SIZE = 32

# The 16-colour palette as red, green, blue. Index 0 is what transparent
# pixels hold in the colour bitmap, as the mask alone decides what shows.
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]

# What each letter of the picture stands for: a palette index, or None for a
# transparent pixel.
INK = {
    ".": None,  # transparent
    "#": 0,     # black outline of the sheet
    "w": 15,    # white paper
    "s": 7,     # silver back of the folded corner
    "o": 8,     # grey edge of the fold
    "g": 8,     # grey shadow and lines of text
    "b": 12,    # blue heading
}

# The picture, top row first, one letter per pixel.
PICTURE = [
    "................................",
    ".....################...........",
    ".....#wwwwwwwwwwwwwwo#..........",
    ".....#wwwwwwwwwwwwwwos#.........",
    ".....#wwwwwwwwwwwwwwoss#........",
    ".....#wwwwwwwwwwwwwwosss#.......",
    ".....#wwwwwwwwwwwwwwossss#......",
    ".....#wwwwwwwwwwwwwwoooooo#.....",
    ".....#wwwwwwwwwwwwwwwwwwww#g....",
    ".....#wwwwwwwwwwwwwwwwwwww#g....",
    ".....#wwbbbbwbbbbbwwwwwwww#g....",
    ".....#wwwwwwwwwwwwwwwwwwww#g....",
    ".....#wwwwwwwwwwwwwwwwwwww#g....",
    ".....#wwgggwgggggwggggggww#g....",
    ".....#wwwwwwwwwwwwwwwwwwww#g....",
    ".....#wwwwwwwwwwwwwwwwwwww#g....",
    ".....#wwggggggwggggwggggww#g....",
    ".....#wwwwwwwwwwwwwwwwwwww#g....",
    ".....#wwwwwwwwwwwwwwwwwwww#g....",
    ".....#wwggwgggggwgggggggww#g....",
    ".....#wwwwwwwwwwwwwwwwwwww#g....",
    ".....#wwwwwwwwwwwwwwwwwwww#g....",
    ".....#wwgggggwggggggwggwww#g....",
    ".....#wwwwwwwwwwwwwwwwwwww#g....",
    ".....#wwwwwwwwwwwwwwwwwwww#g....",
    ".....#wwggggwgggwwwwwwwwww#g....",
    ".....#wwwwwwwwwwwwwwwwwwww#g....",
    ".....#wwwwwwwwwwwwwwwwwwww#g....",
    ".....#wwwwwwwwwwwwwwwwwwww#g....",
    ".....#wwwwwwwwwwwwwwwwwwww#g....",
    ".....######################g....",
    "......gggggggggggggggggggggg....",
]

COLOUR_ROW_BYTES = SIZE // 2  # two 4-bit pixels a byte
MASK_ROW_BYTES = SIZE // 8    # eight 1-bit pixels a byte, already a multiple of 4
IMAGE_BYTES = 40 + 4 * len(PALETTE) + SIZE * COLOUR_ROW_BYTES + SIZE * MASK_ROW_BYTES
FILE_BYTES = 6 + 16 + IMAGE_BYTES


def colour_bitmap():
    """The 4-bit colour rows, bottom row first, left pixel in the high nibble."""
    data = bytearray()
    for row in reversed(PICTURE):
        # A transparent pixel holds index 0 under its mask bit.
        indices = [0 if INK[letter] is None else INK[letter] for letter in row]
        for left, right in zip(indices[0::2], indices[1::2]):
            data.append(left << 4 | right)
    return bytes(data)


def mask_bitmap():
    """The 1-bit mask rows, bottom row first, 1 where the pixel is transparent."""
    data = bytearray()
    for row in reversed(PICTURE):
        bits = 0
        for letter in row:
            bits = bits << 1 | (INK[letter] is None)
        data += bits.to_bytes(MASK_ROW_BYTES, "big")
    return bytes(data)


def icon_file():
    if len(PICTURE) != SIZE or any(len(row) != SIZE for row in PICTURE):
        raise ValueError("the picture must be 32 rows of 32 letters")
    colours, mask = colour_bitmap(), mask_bitmap()
    # Icon directory: reserved, type 1 (icon), one image.
    directory = struct.pack("<HHH", 0, 1, 1)
    # Its entry: width, height, colour count, reserved, planes, bits per
    # pixel, bytes in the image, offset of the image from the file's start.
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, len(PALETTE), 0, 1, 4, IMAGE_BYTES, 6 + 16)
    # The image's bitmap info header counts the colour bitmap and the mask
    # together, so its height is twice the icon's.
    header = struct.pack(
        "<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 4, 0, len(colours) + len(mask), 0, 0, 0, 0
    )
    palette = b"".join(struct.pack("BBBB", blue, green, red, 0) for red, green, blue in PALETTE)
    data = directory + entry + header + palette + colours + mask
    if len(data) != FILE_BYTES or FILE_BYTES != 766:
        raise AssertionError(f"icon file is {len(data)} bytes, expected 766")
    return data


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def covered(start, end):
    """The picture pixels along one axis that [start, end) covers, each with
    the length it covers."""
    first = int(start)
    last = min(SIZE - 1, int(end - 1e-9))
    return [(i, min(end, i + 1) - max(start, i)) for i in range(first, last + 1)]


def rendered_pixel(x, y, size):
    """The RGBA of pixel (x, y) of a SIZE x SIZE rendering: the average of the
    picture pixels it covers, weighted by the area covered, colours
    weighted by their opacity so that transparency does not darken edges."""
    step = SIZE / size
    red = green = blue = alpha = 0.0
    for row, height in covered(y * step, (y + 1) * step):
        for column, width in covered(x * step, (x + 1) * step):
            index = INK[PICTURE[row][column]]
            if index is None:
                continue
            area = width * height
            r, g, b = PALETTE[index]
            red, green, blue, alpha = red + r * area, green + g * area, blue + b * area, alpha + area
    if alpha == 0:
        return bytes((0, 0, 0, 0))
    return bytes((round(red / alpha), round(green / alpha), round(blue / alpha), round(255 * alpha / (step * step))))


def png_file(size):
    """The picture as a SIZE x SIZE PNG in 8-bit RGBA, transparent around the sheet."""
    if size <= 0:
        raise ValueError(f"a PNG rendering needs a positive size, not {size}")
    rows = bytearray()
    for y in range(size):
        # Each row starts with its filter type, 0: none.
        rows += b"\x00" + b"".join(rendered_pixel(x, y, size) for x in range(size))
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) +
            png_chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + png_chunk(b"IEND", b""))


def svg_file():
    """The picture as an SVG: one rectangle per run of one colour in a row."""
    shapes = []
    for y, row in enumerate(PICTURE):
        x = 0
        while x < SIZE:
            index = INK[row[x]]
            run = 1
            while x + run < SIZE and INK[row[x + run]] == index:
                run += 1
            if index is not None:
                colour = "#%02x%02x%02x" % PALETTE[index]
                shapes.append(f'  <rect x="{x}" y="{y}" width="{run}" height="1" fill="{colour}"/>')
            x += run
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" '
            f'viewBox="0 0 {SIZE} {SIZE}" shape-rendering="crispEdges">\n'
            + "\n".join(shapes) + "\n</svg>\n").encode("ascii")


def main(argv):
    if len(argv) == 4 and argv[1] == "--png":
        pathlib.Path(argv[3]).write_bytes(png_file(int(argv[2])))
        return
    if len(argv) == 3 and argv[1] == "--svg":
        pathlib.Path(argv[2]).write_bytes(svg_file())
        return
    if len(argv) > 2:
        sys.exit(__doc__)
    default = pathlib.Path(__file__).resolve().parents[2] / "ui" / "icon" / "velmora.ico"
    output = pathlib.Path(argv[1]) if len(argv) == 2 else default
    output.write_bytes(icon_file())


if __name__ == "__main__":
    main(sys.argv)
