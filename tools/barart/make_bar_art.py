#!/usr/bin/env python3
"""Writes the toolbar bitmaps of the bar tests and the bars sample sheet.

Each strip holds equally sized images side by side on the light grey
(192, 192, 192) that toolbars show as the button face. Every image is a
framed square in a colour of its own, so that a test can tell from one
pixel which image, from which strip, was drawn:

  bar_normal.bmp    6 images 16 x 15, saturated colours (the hot images)
  bar_cold.bmp      6 images 16 x 15, the same shapes in dull colours
  bar_disabled.bmp  6 images 16 x 15, one grey shape each
  bar_large.bmp     6 images 32 x 30, the normal colours at twice the size
  bar_second.bmp    3 images 16 x 15, a second bar's images

Usage: make_bar_art.py <output folder>
"""
import os
import struct
import sys

FACE = (192, 192, 192)
NORMAL = [(220, 30, 30), (30, 170, 40), (40, 60, 220), (240, 140, 20), (150, 40, 180), (20, 160, 160)]
COLD = [(150, 90, 90), (90, 130, 95), (95, 100, 150), (160, 130, 90), (125, 95, 140), (90, 130, 130)]
DISABLED = [(112, 112, 112)] * 6
SECOND = [(250, 230, 40), (230, 60, 140), (100, 200, 250)]


def strip(colours, width, height):
    """Rows of (r, g, b), top row first."""
    pixels = [[FACE] * (width * len(colours)) for _ in range(height)]
    for index, colour in enumerate(colours):
        left = index * width
        inset_x, inset_y = width // 8, height // 8
        for y in range(inset_y, height - inset_y):
            for x in range(inset_x, width - inset_x):
                edge = y in (inset_y, height - inset_y - 1) or x in (inset_x, width - inset_x - 1)
                pixels[y][left + x] = (0, 0, 0) if edge else colour
    return pixels


def write_bmp(path, pixels):
    height = len(pixels)
    width = len(pixels[0])
    row = (width * 3 + 3) & ~3
    data = bytearray()
    for y in range(height - 1, -1, -1):
        line = bytearray()
        for r, g, b in pixels[y]:
            line += bytes((b, g, r))
        line += b"\0" * (row - len(line))
        data += line
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    file_header = struct.pack("<2sIHHI", b"BM", 14 + len(header) + len(data), 0, 0, 14 + len(header))
    with open(path, "wb") as out:
        out.write(file_header + header + data)


def main():
    if len(sys.argv) > 2 or (len(sys.argv) > 1 and sys.argv[1].startswith("-")):
        sys.exit("usage: %s [output folder]" % os.path.basename(sys.argv[0]))
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    os.makedirs(folder, exist_ok=True)
    write_bmp(os.path.join(folder, "bar_normal.bmp"), strip(NORMAL, 16, 15))
    write_bmp(os.path.join(folder, "bar_cold.bmp"), strip(COLD, 16, 15))
    write_bmp(os.path.join(folder, "bar_disabled.bmp"), strip(DISABLED, 16, 15))
    write_bmp(os.path.join(folder, "bar_large.bmp"), strip(NORMAL, 32, 30))
    write_bmp(os.path.join(folder, "bar_second.bmp"), strip(SECOND, 16, 15))


if __name__ == "__main__":
    main()
