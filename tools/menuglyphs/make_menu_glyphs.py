#!/usr/bin/env python3
"""Writes the menu glyph strip of the component layer into res/.

The strip is 36 glyphs of 9 x 9 pixels side by side (324 x 9): glyph pixels
are black, everything else magenta, the strips' transparent colour. It is
written twice with the same pixels, at 24 and at 4 bits per pixel, with the
resource script and the header of their ids. Run it again after changing the
table below:

    python3 tools/menuglyphs/make_menu_glyphs.py
"""

import os
import struct
import sys

GLYPH_SIZE = 9

# One line per glyph, in strip order: nine rows top to bottom as 9-bit values,
# bit 8 (0x100) being the leftmost column; a set bit is a black pixel.
GLYPHS = [
    ("small arrow down", "000 000 000 07c 038 010 000 000 000"),
    ("small arrow right", "000 000 020 030 038 030 020 000 000"),
    ("check mark", "000 000 002 006 08c 0d8 070 020 000"),
    ("minimize bar", "000 000 000 000 000 000 0fc 0fc 000"),
    ("restore (two windows)", "03f 03f 021 0fd 0fd 087 084 084 0fc"),
    ("close cross", "000 186 0cc 078 030 078 0cc 186 000"),
    ("maximize (window)", "1ff 1ff 101 101 101 101 101 101 1ff"),
    ("small arrow up", "000 000 000 010 038 07c 000 000 000"),
    ("double chevron down", "000 022 036 01c 008 022 036 01c 008"),
    ("small arrow left", "000 000 004 00c 01c 00c 004 000 000"),
    ("small close cross", "000 000 0cc 078 030 078 0cc 000 000"),
    ("double chevron right", "000 000 198 0cc 066 0cc 198 000 000"),
    ("filled circle", "000 000 038 07c 07c 07c 038 000 000"),
    ("wide arrow down", "000 000 000 1ff 0fe 07c 038 010 000"),
    ("arrow right", "000 020 030 038 03c 038 030 020 000"),
    ("pin, lying (unpinned)", "000 010 01f 011 0f1 01f 01f 010 000"),
    ("pin, standing (pinned)", "000 07c 04c 04c 04c 04c 0fe 010 010"),
    ("arrow left", "000 008 018 038 078 038 018 008 000"),
    ("bar and arrow left (to first)", "000 084 08c 09c 0bc 09c 08c 084 000"),
    ("arrow right and bar (to last)", "000 042 062 072 07a 072 062 042 000"),
    ("tall arrow right", "040 060 070 078 07c 078 070 060 040"),
    ("tall arrow left", "004 00c 01c 03c 07c 03c 01c 00c 004"),
    ("tall arrow right, outline", "040 060 050 048 044 048 050 060 040"),
    ("tall arrow left, outline", "004 00c 014 024 044 024 014 00c 004"),
    ("wide arrow up", "000 000 010 038 07c 0fe 1ff 000 000"),
    ("small arrow left and bar", "000 000 014 034 074 034 014 000 000"),
    ("bar and small arrow right", "000 000 050 058 05c 058 050 000 000"),
    ("big arrow left with shaft", "010 030 07e 0fe 1fe 0fe 07e 030 010"),
    ("big arrow right with shaft", "010 018 0fc 0fe 0ff 0fe 0fc 018 010"),
    ("bar above arrow down", "000 000 07c 000 000 07c 038 010 000"),
    ("bar and arrow right", "000 000 048 04c 04e 04c 048 000 000"),
    ("two tiny arrows right", "000 000 000 048 06c 048 000 000 000"),
    ("two tiny arrows down", "000 000 000 038 010 000 038 010 000"),
    ("thick bar above wide arrow down", "000 0fe 0fe 000 0fe 07c 038 010 000"),
    ("bold cross", "000 0c3 0e7 07e 03c 03c 07e 0e7 0c3"),
    ("frame corner with arrow", "000 0fc 080 080 092 08e 08e 01e 000"),
]

RESOURCE_ID_24BPP = 17080
RESOURCE_ID_4BPP = 16129

BLACK = (0, 0, 0)
MAGENTA = (255, 0, 255)

# The 16 colours of a 4-bit bitmap; index 0 is black and 13 magenta.
PALETTE_16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]


def glyph_pixels():
    """Rows top to bottom of the whole strip, True for a black pixel."""
    rows = [[] for _ in range(GLYPH_SIZE)]
    for name, text in GLYPHS:
        values = [int(v, 16) for v in text.split()]
        if len(values) != GLYPH_SIZE or any(v >> GLYPH_SIZE for v in values):
            sys.exit(f"glyph '{name}': nine 9-bit rows expected")
        for r, value in enumerate(values):
            rows[r].extend(bool(value & (1 << (GLYPH_SIZE - 1 - c))) for c in range(GLYPH_SIZE))
    return rows


def bmp_file(width, height, bits, palette, row_bytes):
    """A bottom-up BMP file: the file header, BITMAPINFOHEADER, colours, rows."""
    stride = (len(row_bytes(0)) + 3) // 4 * 4
    pixels = b"".join(row_bytes(y).ljust(stride, b"\0") for y in reversed(range(height)))
    colours = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    offset = 14 + 40 + len(colours)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(pixels), 2835, 2835,
                       len(palette), 0)
    return header + info + colours + pixels


def strip_24(rows):
    def row_bytes(y):
        return b"".join(bytes((c[2], c[1], c[0])) for c in (BLACK if p else MAGENTA for p in rows[y]))
    return bmp_file(len(rows[0]), len(rows), 24, [], row_bytes)


def strip_4(rows):
    black, magenta = PALETTE_16.index(BLACK), PALETTE_16.index(MAGENTA)

    def row_bytes(y):
        indexes = [black if p else magenta for p in rows[y]]
        if len(indexes) % 2:
            indexes.append(0)
        return bytes((indexes[i] << 4) | indexes[i + 1] for i in range(0, len(indexes), 2))
    return bmp_file(len(rows[0]), len(rows), 4, PALETTE_16, row_bytes)


def main():
    res = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "res")
    rows = glyph_pixels()
    note = "Generated by tools/menuglyphs/make_menu_glyphs.py; run it again instead of editing."
    files = {
        "ruza_menu_glyphs24.bmp": strip_24(rows),
        "ruza_menu_glyphs4.bmp": strip_4(rows),
        "ruza_menu_glyphs.h": (
            f"// {note}\n"
            "// Ids of the menu glyph strip: the same 36 glyphs of 9 x 9 at 24 and at 4 bits per pixel.\n"
            "#pragma once\n\n"
            f"#define IDB_RUZA_MENU_GLYPHS {RESOURCE_ID_24BPP}\n"
            f"#define IDB_RUZA_MENU_GLYPHS_4BPP {RESOURCE_ID_4BPP}\n").encode(),
        "ruza_menu_glyphs.rc": (
            f"// {note}\n"
            "#include \"ruza_menu_glyphs.h\"\n\n"
            "IDB_RUZA_MENU_GLYPHS BITMAP \"ruza_menu_glyphs24.bmp\"\n"
            "IDB_RUZA_MENU_GLYPHS_4BPP BITMAP \"ruza_menu_glyphs4.bmp\"\n").encode(),
    }
    for name, data in files.items():
        with open(os.path.join(res, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
