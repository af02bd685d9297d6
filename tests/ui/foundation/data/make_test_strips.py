#!/usr/bin/env python3
"""Writes the small image strips that the image strip tests load as
resources and files. Run it again after changing a picture:

    python3 tests/ui/foundation/data/make_test_strips.py
"""

import os
import struct
import sys
import zlib

sys.dont_write_bytecode = True

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "tools", "menuglyphs"))
from make_menu_glyphs import PALETTE_16, bmp_file  # noqa: E402

SIDE = 16
MAGENTA = (255, 0, 255)


def png_file(width, height, rgba_rows):
    """An 8-bit RGBA PNG (colour type 6) of rows of (r, g, b, a)."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in rgba_rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")


def inside(x, y, lo=4, hi=11):
    return lo <= x % SIDE <= hi and lo <= y <= hi


def alpha_strip(premultiplied):
    """Two images: a red square with a half-transparent green band on a
    transparent ground, and an opaque blue image with a transparent corner."""
    green = (0, 100, 0, 128) if premultiplied else (0, 200, 0, 128)
    rows = []
    for y in range(SIDE):
        row = []
        for x in range(2 * SIDE):
            if x < SIDE:
                p = (255, 0, 0, 255) if inside(x, y) else green if y < 2 else (0, 0, 0, 0)
            else:
                p = (0, 0, 0, 0) if (x % SIDE < 2 and y < 2) else (0, 0, 255, 255)
            row.append(p)
        rows.append(row)
    return png_file(2 * SIDE, SIDE, rows)


def rgb_strip(images, picture):
    """A 24-bit strip on magenta; picture(image, x, y) gives a colour or None."""
    def row_bytes(y):
        out = b""
        for x in range(images * SIDE):
            c = picture(x // SIDE, x % SIDE, y) or MAGENTA
            out += bytes((c[2], c[1], c[0]))
        return out
    return bmp_file(images * SIDE, SIDE, 24, [], row_bytes)


def four_bit_strip():
    black, magenta, white = PALETTE_16.index((0, 0, 0)), PALETTE_16.index(MAGENTA), PALETTE_16.index((255, 255, 255))

    def row_bytes(y):
        idx = [black if inside(x, y) else white if (x % SIDE == 1 and y == 1) else magenta for x in range(2 * SIDE)]
        return bytes((idx[i] << 4) | idx[i + 1] for i in range(0, len(idx), 2))
    return bmp_file(2 * SIDE, SIDE, 4, PALETTE_16, row_bytes)


def main():
    def squares(image, x, y):
        if image == 0 and inside(x, y):
            return (0, 0, 0)
        if image == 1 and inside(x, y):
            return (192, 192, 192) if x < 8 else (200, 30, 30)
        return None

    files = {
        "strip32.png": alpha_strip(False),
        "strip32pm.png": alpha_strip(True),
        "strip24.bmp": rgb_strip(2, squares),
        "strip24b.bmp": rgb_strip(1, lambda i, x, y: (0, 160, 0) if inside(x, y) else None),
        "strip4.bmp": four_bit_strip(),
    }
    for name, data in files.items():
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
