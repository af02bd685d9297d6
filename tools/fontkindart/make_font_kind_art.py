#!/usr/bin/env python3
"""Writes the font combo's high-colour font-kind strip into res/.

Bitmap 17294: five images of 16 x 15 side by side, 32 bits per pixel with
alpha (0 where nothing is drawn), in the order the font description's image
index names them: 0 a printer (device fonts), 1 the TrueType mark, 2 a
PostScript OpenType "O", 3 a TrueType OpenType "O", 4 a Type 1 mark.

Images are drawn below as rows of characters, one per pixel; "." is clear
and the other letters are colours of the table under them.

Run it again after changing them:

    python3 tools/fontkindart/make_font_kind_art.py
"""

import os
import struct

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
RES = os.path.join(ROOT, "res")

IMAGE_W, IMAGE_H = 16, 15

PRINTER = [
    "................",
    "....kkkkkkkkk...",
    "....kwwwwwwwk...",
    "....kwbbbbbwk...",
    "....kwwwwwwwk...",
    "..kkkkkkkkkkkkk.",
    ".kssssssssssssk.",
    ".ksssssssssskgk.",
    ".kssssssssssssk.",
    ".kkkkkkkkkkkkkk.",
    ".kgggggggggggk..",
    ".kgkkkkkkkkggk..",
    ".kkkkkkkkkkkkk..",
    "................",
    "................",
]

TRUETYPE = [
    "................",
    "ggggggg.........",
    "ggggggg.........",
    "g..gg.g.........",
    "...gg...........",
    "...gg.bbbbbbbb..",
    "...gg.bbbbbbbb..",
    "...gg.b..bb..b..",
    "...gg....bb.....",
    "..gggg...bb.....",
    ".........bb.....",
    ".........bb.....",
    ".........bb.....",
    "........bbbb....",
    "................",
]


def ring(colour, dark):
    """An "O" of two shades."""
    return [
        "................",
        ".....cccccc.....",
        "...cccccccccc...",
        "..cccd....dccc..",
        "..ccd......dcc..",
        ".ccd........dcc.",
        ".ccd........dcc.",
        ".ccd........dcc.",
        ".ccd........dcc.",
        ".ccd........dcc.",
        "..ccd......dcc..",
        "..cccd....dccc..",
        "...cccccccccc...",
        ".....cccccc.....",
        "................",
    ], {"c": colour, "d": dark}


POSTSCRIPT_OPENTYPE = ring((0xC0, 0x20, 0x20), (0x70, 0x10, 0x10))
TRUETYPE_OPENTYPE = ring((0x20, 0x90, 0x30), (0x10, 0x50, 0x18))

TYPE1 = [
    "................",
    ".pppppppppppppp.",
    ".p............p.",
    ".p.....qq.....p.",
    ".p....qqq.....p.",
    ".p...qqqq.....p.",
    ".p.....qq.....p.",
    ".p.....qq.....p.",
    ".p.....qq.....p.",
    ".p.....qq.....p.",
    ".p.....qq.....p.",
    ".p...qqqqqq...p.",
    ".p............p.",
    ".pppppppppppppp.",
    "................",
]

COLOURS = {  # (red, green, blue)
    "k": (0x20, 0x20, 0x20),
    "w": (0xFF, 0xFF, 0xFF),
    "b": (0x20, 0x50, 0xC0),
    "s": (0xC0, 0xC0, 0xC0),
    "g": (0x80, 0x80, 0x80),
    "p": (0x70, 0x30, 0x90),
    "q": (0x40, 0x10, 0x60),
}


def bmp_file(width, height, pixel_rows):
    """A bottom-up 32-bit BMP file; pixel_rows(y) gives row y (top = 0)."""
    data = bytearray()
    for y in range(height - 1, -1, -1):
        data += pixel_rows(y)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 32, 0, len(data), 2835, 2835, 0, 0)
    offset = 14 + len(info)
    head = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    return head + info + bytes(data)


def strip():
    images = [
        (PRINTER, COLOURS),
        (TRUETYPE, COLOURS),
        POSTSCRIPT_OPENTYPE,
        TRUETYPE_OPENTYPE,
        (TYPE1, COLOURS),
    ]
    for rows, _ in images:
        assert len(rows) == IMAGE_H and all(len(row) == IMAGE_W for row in rows)

    def row(y):
        out = bytearray()
        for rows, colours in images:
            for ch in rows[y]:
                if ch == ".":
                    out += bytes((0, 0, 0, 0))
                else:
                    r, g, b = colours[ch]
                    out += bytes((b, g, r, 0xFF))
        return bytes(out)

    return bmp_file(IMAGE_W * len(images), IMAGE_H, row)


def main():
    with open(os.path.join(RES, "ruza_font_kinds24.bmp"), "wb") as f:
        f.write(strip())
    with open(os.path.join(RES, "ruza_font_kinds.h"), "w") as f:
        f.write("// Ids of the font combo's high-colour resources (written by tools/fontkindart).\n#pragma once\n\n"
                "#define IDB_RUZA_FONT_KINDS24 17294\n")
    with open(os.path.join(RES, "ruza_font_kinds.rc"), "w") as f:
        f.write("// High-colour resources of the font combo (written by tools/fontkindart).\n"
                "#include \"ruza_font_kinds.h\"\n\nIDB_RUZA_FONT_KINDS24 BITMAP \"ruza_font_kinds24.bmp\"\n")


if __name__ == "__main__":
    main()
