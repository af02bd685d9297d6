#!/usr/bin/env python3
"""Writes the galleries' resources into res/: the other-colours icon
(ruza_ribbon_other_colors.ico, 16 x 16, 32 bits with alpha: a painter's
palette with four dabs of colour) and the script ruza_ribbon_gallery.rc with
its ids in ruza_ribbon_gallery.h (the icon, the gallery's "More" and row
texts, the names of its scroll icons).

Run from anywhere: python3 tools/galleryart/make_gallery_art.py
"""
import os
import struct

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
RES = os.path.join(ROOT, "res")
SIZE = 16


def palette_pixels():
    """BGRA rows, top row first: an oval board with a thumb hole and dabs."""
    board = (0x9C, 0xC8, 0xE6, 0xFF)   # light wood (B, G, R, A)
    edge = (0x3C, 0x64, 0x8C, 0xFF)    # darker rim
    clear = (0, 0, 0, 0)
    dabs = {(4, 5): (0x20, 0x20, 0xE0, 0xFF),   # red
            (8, 4): (0x20, 0xC0, 0x20, 0xFF),   # green
            (11, 7): (0xE0, 0x40, 0x20, 0xFF),  # blue
            (5, 10): (0x20, 0xD0, 0xF0, 0xFF)}  # yellow
    rows = []
    cx, cy, rx, ry = 7.5, 7.5, 7.4, 6.2
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            d = ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2
            hole = ((x - 10.5) ** 2 + (y - 11) ** 2) <= 2.3
            if d > 1.0 or hole:
                row.append(clear)
                continue
            pixel = edge if d > 0.72 else board
            for (dx, dy), colour in dabs.items():
                if (x - dx) ** 2 + (y - dy) ** 2 <= 2.0:
                    pixel = colour
            row.append(pixel)
        rows.append(row)
    return rows


def write_ico(path, rows):
    # The bitmap is stored bottom row first, with an all-zero AND mask.
    xor = b"".join(bytes(p) for row in reversed(rows) for p in row)
    mask_row = (((SIZE + 31) // 32) * 4)
    and_mask = bytes(mask_row * SIZE)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 32, 0, len(xor) + len(and_mask), 0, 0, 0, 0)
    image = header + xor + and_mask
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32, len(image), 22)
    with open(path, "wb") as f:
        f.write(directory + image)


IDS = [
    ("IDI_RUZA_RIBBON_OTHER_COLORS", 17105, None),
    ("IDS_RUZA_RIBBON_GALLERY_MORE", 17107, "More"),
    ("IDS_RUZA_RIBBON_GALLERY_ROW", 17108, "Row %d of %d"),
    ("IDS_RUZA_RIBBON_GALLERY_ROWS", 17109, "Row %d-%d of %d"),
    ("IDS_RUZA_RIBBON_GALLERY_SCROLL_UP", 17123, "Scroll Up"),
    ("IDS_RUZA_RIBBON_GALLERY_SCROLL_DOWN", 17124, "Scroll Down"),
]


def main():
    write_ico(os.path.join(RES, "ruza_ribbon_other_colors.ico"), palette_pixels())
    with open(os.path.join(RES, "ruza_ribbon_gallery.h"), "w") as f:
        f.write("// Ids of the galleries' resources (written by tools/galleryart).\n#pragma once\n\n")
        for name, value, _ in IDS:
            f.write("#define %s %d\n" % (name, value))
    with open(os.path.join(RES, "ruza_ribbon_gallery.rc"), "w") as f:
        f.write("// Resources of the galleries (written by tools/galleryart).\n")
        f.write("#include \"ruza_ribbon_gallery.h\"\n\n")
        f.write("IDI_RUZA_RIBBON_OTHER_COLORS ICON \"ruza_ribbon_other_colors.ico\"\n\n")
        f.write("STRINGTABLE\nBEGIN\n")
        for name, _, text in IDS:
            if text is not None:
                f.write("    %s \"%s\"\n" % (name, text))
        f.write("END\n")


if __name__ == "__main__":
    main()
