#!/usr/bin/env python3
"""Writes the print preview toolbar's resources: its resource script, ids and
two image strips of eight 16 x 16 pictures on light grey (192, 192, 192),
the toolbar's transparent colour:

  printer, right arrow, left arrow, one page, magnifier with plus,
  magnifier with minus, red cross, two pages

  ruza_preview16.bmp   bitmap 16960   sixteen colours
  ruza_preview24.bmp   bitmap 16957   24-bit colour

and the template of the preview's dialog bar (dialog 16958): an empty bar a
toolbar row high, which the toolbar covers (controls of its own would show
through the toolbar).

Usage: make_preview_art.py [res folder]
"""
import os
import struct
import sys

BACK = (192, 192, 192)
PALETTE_16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
# Letter -> (24-bit colour, one of the 16 colours).
COLOURS = {
    "k": ((20, 20, 20), (0, 0, 0)),
    "g": ((120, 120, 128), (128, 128, 128)),
    "w": ((255, 255, 255), (255, 255, 255)),
    "b": ((40, 90, 190), (0, 0, 128)),
    "c": ((150, 200, 240), (0, 255, 255)),
    "r": ((210, 30, 30), (255, 0, 0)),
    "d": ((140, 20, 20), (128, 0, 0)),
    "y": ((250, 220, 90), (255, 255, 0)),
}

TOOLBAR, BITMAP24, HOLDER, BAR = 16960, 16957, 16959, 16958
# The dialog bar's size in dialog units: a toolbar row of the eight buttons.
BAR_WIDTH, BAR_HEIGHT = 324, 16
# Commands of the eight buttons, in the strip's order.
BUTTONS = [("AFX_ID_PREVIEW_PRINT", 0xE304), ("AFX_ID_PREVIEW_NEXT", 0xE302), ("AFX_ID_PREVIEW_PREV", 0xE303),
           ("AFX_ID_PREVIEW_NUMPAGE", 0xE301), ("AFX_ID_PREVIEW_ZOOMIN", 0xE305),
           ("AFX_ID_PREVIEW_ZOOMOUT", 0xE306), ("AFX_ID_PREVIEW_CLOSE", 0xE300),
           ("ID_RUZA_PREVIEW_TWOPAGES", HOLDER)]
STRINGS = [(0xE300, "Close Print Preview\\n&Close"),
           (0xE301, "Toggle One/Two Pages display\\nToggle One/Two Pages display"),
           (0xE302, "Next Page\\nNext Page"), (0xE303, "Previous Page\\nPrevious Page"),
           (0xE304, "Print Document\\n&Print"), (0xE305, "Zoom In\\nZoom In"), (0xE306, "Zoom Out\\nZoom Out")]


def blank():
    return [["."] * 16 for _ in range(16)]


def rect(p, x0, y0, x1, y1, fill, edge="k"):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            p[y][x] = edge if x in (x0, x1) or y in (y0, y1) else fill


def page(p, x0, x1):
    rect(p, x0, 1, x1, 14, "w")
    for y in range(4, 13, 2):
        for x in range(x0 + 2, x1 - 1):
            p[y][x] = "g"


def printer():
    p = blank()
    rect(p, 4, 1, 11, 6, "w")
    rect(p, 1, 6, 14, 12, "g")
    rect(p, 4, 10, 11, 14, "w")
    p[8][12] = "y"
    return p


def arrow(right):
    p = blank()
    for i in range(6):
        for y in range(7 - i, 9 + i):
            x = 12 - i if right else 3 + i
            p[y][x] = "b"
    for y in range(6, 10):
        for x in range(3, 7) if right else range(9, 13):
            p[y][x] = "b"
    return p


def magnifier(plus):
    p = blank()
    for y in range(16):
        for x in range(16):
            d = ((x - 6) ** 2 + (y - 6) ** 2) ** 0.5
            if d <= 3.6:
                p[y][x] = "c"
            elif d <= 5:
                p[y][x] = "k"
    for i in range(4):
        p[10 + i][10 + i] = p[11 + i][10 + i] = "d"
    for x in range(4, 9):
        p[6][x] = "k"
    if plus:
        for y in range(4, 9):
            p[y][6] = "k"
    return p


def cross():
    p = blank()
    for i in range(11):
        for w in (0, 1):
            p[2 + i][2 + i + w] = "r"
            p[2 + i][13 - i - w] = "r"
    return p


def one_page():
    p = blank()
    page(p, 3, 12)
    return p


def two_pages():
    p = blank()
    page(p, 0, 7)
    page(p, 8, 15)
    return p


def pictures():
    return [printer(), arrow(True), arrow(False), one_page(), magnifier(True), magnifier(False), cross(),
            two_pages()]


def rows_of(pics):
    return ["".join("".join(p[y]) for p in pics) for y in range(16)]


def bmp_file(width, height, bits, palette, row_bytes):
    stride = (len(row_bytes(0)) + 3) // 4 * 4
    pixels = b"".join(row_bytes(y).ljust(stride, b"\0") for y in reversed(range(height)))
    colours = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    offset = 14 + 40 + len(colours)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(pixels), 2835, 2835, len(palette), 0)
    return header + info + colours + pixels


def bitmap_24(rows):
    def row_bytes(y):
        out = bytearray()
        for letter in rows[y]:
            r, g, b = BACK if letter == "." else COLOURS[letter][0]
            out += bytes((b, g, r))
        return bytes(out)
    return bmp_file(len(rows[0]), len(rows), 24, [], row_bytes)


def bitmap_4(rows):
    def row_bytes(y):
        idx = [PALETTE_16.index(BACK if letter == "." else COLOURS[letter][1]) for letter in rows[y]]
        return bytes((idx[i] << 4) | idx[i + 1] for i in range(0, len(idx), 2))
    return bmp_file(len(rows[0]), len(rows), 4, PALETTE_16, row_bytes)


def main():
    if len(sys.argv) > 2 or (len(sys.argv) > 1 and sys.argv[1].startswith("-")):
        sys.exit("usage: %s [res folder]" % os.path.basename(sys.argv[0]))
    res = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "res")
    rows = rows_of(pictures())
    with open(os.path.join(res, "ruza_preview16.bmp"), "wb") as f:
        f.write(bitmap_4(rows))
    with open(os.path.join(res, "ruza_preview24.bmp"), "wb") as f:
        f.write(bitmap_24(rows))
    banner = "// Generated by tools/previewart/make_preview_art.py; run it again instead of editing.\n"
    with open(os.path.join(res, "ruza_preview.h"), "w") as f:
        f.write(banner + "// Ids of the print preview toolbar's resources.\n#pragma once\n\n")
        f.write("#define IDR_RUZA_PRINT_PREVIEW %d  // toolbar and its 16-colour strip\n" % TOOLBAR)
        f.write("#define IDB_RUZA_PRINT_PREVIEW24 %d\n" % BITMAP24)
        f.write("#define ID_RUZA_PREVIEW_TWOPAGES %d  // holder of the two-pages picture\n" % HOLDER)
        f.write("#define IDD_RUZA_PREVIEW_BAR %d  // the preview's dialog bar\n" % BAR)
        for name, cid in BUTTONS[:-1]:
            f.write("#ifndef %s\n#define %s 0x%X\n#endif\n" % (name, name, cid))
    with open(os.path.join(res, "ruza_preview.rc"), "w") as f:
        f.write(banner + "// The print preview toolbar: its buttons, pictures and command strings.\n")
        f.write("#include \"ruza_preview.h\"\n\n")
        f.write("IDR_RUZA_PRINT_PREVIEW BITMAP \"ruza_preview16.bmp\"\n")
        f.write("IDB_RUZA_PRINT_PREVIEW24 BITMAP \"ruza_preview24.bmp\"\n\n")
        f.write("IDR_RUZA_PRINT_PREVIEW TOOLBAR 16, 16\nBEGIN\n")
        for name, _ in BUTTONS:
            f.write("    BUTTON %s\n" % name)
        f.write("END\n\nSTRINGTABLE\nBEGIN\n")
        for cid, text in STRINGS:
            f.write("    %d \"%s\"\n" % (cid, text))
        f.write("END\n\n")
        f.write("IDD_RUZA_PREVIEW_BAR DIALOGEX 0, 0, %d, %d\n" % (BAR_WIDTH, BAR_HEIGHT))
        f.write("STYLE DS_SETFONT | WS_CHILD\nFONT 8, \"MS Shell Dlg\", 0, 0, 0x1\nBEGIN\nEND\n")


if __name__ == "__main__":
    main()
