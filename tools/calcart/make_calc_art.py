#!/usr/bin/env python3
"""Writes the edit list's artwork into res/: its caption buttons "New",
"Delete", "Up", "Down" at 16 x 16, at 4 bits per pixel (16929-16932) and
at 24 (17053-17055, 17057), on the light grey that buttons show as their
face; and their tooltip strings. (The calculator draws its key labels in
the layer's font itself.)

Run it again after changing them:

    python3 tools/calcart/make_calc_art.py
"""

import os
import struct

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
RES = os.path.join(ROOT, "res")


def bmp_file(width, height, bpp, pixel_rows, palette=b""):
    """A bottom-up BMP file; pixel_rows(y) gives the bytes of row y (top = 0)."""
    stride = ((width * bpp + 31) // 32) * 4
    data = bytearray()
    for y in range(height - 1, -1, -1):
        row = pixel_rows(y)
        data += row + b"\0" * (stride - len(row))
    colours = len(palette) // 4
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bpp, 0, len(data), 2835, 2835, colours, 0)
    offset = 14 + len(info) + len(palette)
    head = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    return head + info + palette + bytes(data)


# The edit list's buttons: "k" black, "b" blue, "r" red, "w" white, "." face.
FACE = (192, 192, 192)
COLOURS = {"k": (0, 0, 0), "b": (0, 0, 128), "r": (192, 0, 0), "w": (255, 255, 255), ".": FACE,
           "y": (255, 255, 0)}
PALETTE_16 = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
              (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
              (255, 0, 255), (0, 255, 255), (255, 255, 255)]
LOW = {"k": 0, "b": 4, "r": 9, "w": 15, ".": 7, "y": 11}

NEW = [
    "................",
    "...kkkkkkk..y...",
    "...kwwwwwkk.y.y.",
    "...kwwwwwkwk.y..",
    "...kwwwwwkkkky.y",
    "...kwwwwwwwwk.y.",
    "...kwwwwwwwwk...",
    "...kwwwwwwwwk...",
    "...kwwwwwwwwk...",
    "...kwwwwwwwwk...",
    "...kwwwwwwwwk...",
    "...kwwwwwwwwk...",
    "...kwwwwwwwwk...",
    "...kkkkkkkkkk...",
    "................",
    "................",
]
DELETE = [
    "................",
    "................",
    "...rr......rr...",
    "...rrr....rrr...",
    "....rrr..rrr....",
    ".....rrrrrr.....",
    "......rrrr......",
    "......rrrr......",
    ".....rrrrrr.....",
    "....rrr..rrr....",
    "...rrr....rrr...",
    "...rr......rr...",
    "................",
    "................",
    "................",
    "................",
]
UP = [
    "................",
    "................",
    ".......bb.......",
    "......bbbb......",
    ".....bbbbbb.....",
    "....bbbbbbbb....",
    "...bbbbbbbbbb...",
    "......bbbb......",
    "......bbbb......",
    "......bbbb......",
    "......bbbb......",
    "......bbbb......",
    "................",
    "................",
    "................",
    "................",
]
DOWN = ["................", "................"] + [r for r in reversed(UP[2:12])] + ["................"] * 4


def picture_24(rows):
    def row(y):
        out = bytearray()
        for c in rows[y]:
            r, g, b = COLOURS[c]
            out += bytes((b, g, r))
        return bytes(out)

    return bmp_file(16, 16, 24, row)


def picture_4(rows):
    palette = b"".join(bytes((b, g, r, 0)) for (r, g, b) in PALETTE_16)

    def row(y):
        out = bytearray()
        line = rows[y]
        for x in range(0, 16, 2):
            out.append((LOW[line[x]] << 4) | LOW[line[x + 1]])
        return bytes(out)

    return bmp_file(16, 16, 4, row, palette)


PICTURES = [  # name, picture, low-colour id, high-colour id
    ("new", NEW, 16929, 17053),
    ("delete", DELETE, 16930, 17054),
    ("up", UP, 16931, 17055),
    ("down", DOWN, 16932, 17057),
]

HEADER = """// Ids of the edit list's resources (written by tools/calcart).
#pragma once

#define IDB_RUZA_EDITLIST_NEW 16929
#define IDB_RUZA_EDITLIST_DELETE 16930
#define IDB_RUZA_EDITLIST_UP 16931
#define IDB_RUZA_EDITLIST_DOWN 16932
#define IDB_RUZA_EDITLIST_NEW24 17053
#define IDB_RUZA_EDITLIST_DELETE24 17054
#define IDB_RUZA_EDITLIST_UP24 17055
#define IDB_RUZA_EDITLIST_DOWN24 17057
#define IDS_RUZA_EDITLIST_NEW 16017
#define IDS_RUZA_EDITLIST_DELETE 16020
#define IDS_RUZA_EDITLIST_UP 16021
#define IDS_RUZA_EDITLIST_DOWN 16022
"""

SCRIPT = """// Resources of the edit list (written by tools/calcart).
#include "ruza_calc.h"

IDB_RUZA_EDITLIST_NEW BITMAP "ruza_editlist_new4.bmp"
IDB_RUZA_EDITLIST_DELETE BITMAP "ruza_editlist_delete4.bmp"
IDB_RUZA_EDITLIST_UP BITMAP "ruza_editlist_up4.bmp"
IDB_RUZA_EDITLIST_DOWN BITMAP "ruza_editlist_down4.bmp"
IDB_RUZA_EDITLIST_NEW24 BITMAP "ruza_editlist_new24.bmp"
IDB_RUZA_EDITLIST_DELETE24 BITMAP "ruza_editlist_delete24.bmp"
IDB_RUZA_EDITLIST_UP24 BITMAP "ruza_editlist_up24.bmp"
IDB_RUZA_EDITLIST_DOWN24 BITMAP "ruza_editlist_down24.bmp"

STRINGTABLE
BEGIN
    IDS_RUZA_EDITLIST_NEW "New"
    IDS_RUZA_EDITLIST_DELETE "Delete"
    IDS_RUZA_EDITLIST_UP "Move Item Up"
    IDS_RUZA_EDITLIST_DOWN "Move Item Down"
END
"""


def write(name, data):
    mode = "wb" if isinstance(data, bytes) else "w"
    with open(os.path.join(RES, name), mode) as f:
        f.write(data)


def main():
    for name, picture, _, _ in PICTURES:
        assert len(picture) == 16 and all(len(r) == 16 for r in picture), name
        write("ruza_editlist_%s4.bmp" % name, picture_4(picture))
        write("ruza_editlist_%s24.bmp" % name, picture_24(picture))
    write("ruza_calc.h", HEADER)
    write("ruza_calc.rc", SCRIPT)


if __name__ == "__main__":
    main()
