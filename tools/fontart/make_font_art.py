#!/usr/bin/env python3
"""Writes the font combo's font-type strip into res/.

Bitmap 17000: two images of 16 x 15 side by side, 24 bits per pixel on a
white ground (the strip's transparent colour): 0 a printer (device fonts),
1 the TrueType mark, two overlapping letters T in grey and black.

Images are drawn below as rows of characters, one per pixel:
  "." white (transparent)   "#" black   "g" grey   "s" silver   "w" white
  paper, drawn white but not transparent (a near-white).

Run it again after changing them:

    python3 tools/fontart/make_font_art.py
"""

import os
import struct

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
RES = os.path.join(ROOT, "res")

IMAGE_W, IMAGE_H = 16, 15

PRINTER = [
    "................",
    "....#########...",
    "....#wwwwwww#...",
    "....#w#####w#...",
    "....#wwwwwww#...",
    "..#############.",
    ".#sssssssssssss#",
    ".#sssssssssss#s#",
    ".#sssssssssssss#",
    ".###############",
    ".#ggggggggggggg#",
    ".#g#########gg#.",
    ".#############..",
    "................",
    "................",
]

TRUETYPE = [
    "................",
    "ggggggg.........",
    "ggggggg.........",
    "g..gg.g.........",
    "...gg...........",
    "...gg#########..",
    "...gg#########..",
    "...gg#..##..##..",
    "...gg...##......",
    "..gggg..##......",
    "........##......",
    "........##......",
    "........##......",
    ".......####.....",
    "................",
]

COLOURS = {  # (red, green, blue)
    ".": (0xFF, 0xFF, 0xFF),
    "#": (0x00, 0x00, 0x00),
    "g": (0x80, 0x80, 0x80),
    "s": (0xC0, 0xC0, 0xC0),
    "w": (0xFE, 0xFE, 0xFE),
}


def bmp_file(width, height, pixel_rows):
    """A bottom-up 24-bit BMP file; pixel_rows(y) gives row y (top = 0)."""
    stride = ((width * 24 + 31) // 32) * 4
    data = bytearray()
    for y in range(height - 1, -1, -1):
        row = pixel_rows(y)
        data += row + b"\0" * (stride - len(row))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    offset = 14 + len(info)
    head = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    return head + info + bytes(data)


def strip():
    images = [PRINTER, TRUETYPE]
    for image in images:
        assert len(image) == IMAGE_H and all(len(row) == IMAGE_W for row in image)

    def row(y):
        out = bytearray()
        for image in images:
            for ch in image[y]:
                r, g, b = COLOURS[ch]
                out += bytes((b, g, r))
        return bytes(out)

    return bmp_file(IMAGE_W * len(images), IMAGE_H, row)


def main():
    with open(os.path.join(RES, "ruza_font_types.bmp"), "wb") as f:
        f.write(strip())
    with open(os.path.join(RES, "ruza_fonts.h"), "w") as f:
        f.write("// Ids of the font combo's resources (written by tools/fontart).\n#pragma once\n\n"
                "#define IDB_RUZA_FONT_TYPES 17000\n")
    with open(os.path.join(RES, "ruza_fonts.rc"), "w") as f:
        f.write("// Resources of the font combo (written by tools/fontart).\n#include \"ruza_fonts.h\"\n\n"
                "IDB_RUZA_FONT_TYPES BITMAP \"ruza_font_types.bmp\"\n")


if __name__ == "__main__":
    main()
