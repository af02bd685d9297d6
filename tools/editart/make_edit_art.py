#!/usr/bin/env python3
"""Writes the edit control's artwork into res/.

- The browse strip: three 16 x 15 images side by side (48 x 15) on magenta,
  the strip's transparent colour: 0 a folder with a magnifier (folder mode),
  1 an open folder (file mode), 2 a calculator (calculator mode). Written at
  24 bits per pixel and, for screens without high-colour images, at 4.
- The search glyph (a magnifier) and the clear glyph (a cross), 14 x 14 each
  on the default button-face colour, which the edit makes transparent; again
  at 24 and at 4 bits per pixel.
- The message of an illegal file name.

Each picture is drawn below as rows of letters, one letter a colour (see
COLOURS; "." is the background). Run it again after changing them:

    python3 tools/editart/make_edit_art.py
"""

import os
import struct
import sys

BROWSE_LOW, BROWSE_HIGH = 17032, 17049
SEARCH_LOW, SEARCH_HIGH = 17136, 17137
CLEAR_LOW, CLEAR_HIGH = 17138, 17139
INCORRECT_FILENAME = 0xF100

MAGENTA = (255, 0, 255)
BUTTON_FACE = (240, 240, 240)   # the platform's default button face

# The 16 colours of a 4-bit bitmap.
PALETTE_16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]

# Letter -> (24-bit colour, nearest of the 16 colours).
COLOURS = {
    "k": ((0, 0, 0), (0, 0, 0)),
    "g": ((128, 128, 128), (128, 128, 128)),
    "s": ((192, 192, 192), (192, 192, 192)),
    "w": ((255, 255, 255), (255, 255, 255)),
    "y": ((244, 208, 96), (255, 255, 0)),
    "o": ((196, 148, 40), (128, 128, 0)),
    "b": ((70, 110, 200), (0, 0, 128)),
    "c": ((170, 210, 240), (0, 255, 255)),
    "r": ((200, 40, 40), (128, 0, 0)),
    "d": ((96, 96, 96), (128, 128, 128)),
}

FOLDER_MAGNIFIER = [
    "................",
    "................",
    ".oooo...........",
    "oyyyyo..........",
    "ooooooooooo.....",
    "oyyyyyyyyyo.....",
    "oyyyyyykkky.....",
    "oyyyyyykccck....",
    "oyyyyykcwcck....",
    "oyyyyykccccck...",
    "oyyyyyykccck....",
    "ooooooookkkkk...",
    "..........kkk...",
    "...........kkk..",
    "................",
]
OPEN_FOLDER = [
    "................",
    "................",
    ".oooo...........",
    "oyyyyo..........",
    "ooooooooooo.....",
    "oyyyyyyyyyo.....",
    "oyyyoooooooooooo",
    "oyyoyyyyyyyyyyo.",
    "oyyoyyyyyyyyyo..",
    "oyoyyyyyyyyyyo..",
    "oyoyyyyyyyyyo...",
    "ooyyyyyyyyyyo...",
    "oooooooooooo....",
    "................",
    "................",
]
CALCULATOR = [
    "...kkkkkkkkkk...",
    "...kssssssssk...",
    "...kcccccccck...",
    "...kcbbbbbbck...",
    "...kcccccccck...",
    "...kssssssssk...",
    "...kswkwkwkrk...",
    "...kssssssssk...",
    "...kswkwkwkrk...",
    "...kssssssssk...",
    "...kswkwkwkrk...",
    "...kssssssssk...",
    "...kswkwkwkrk...",
    "...kssssssssk...",
    "...kkkkkkkkkk...",
]
SEARCH = [
    "..............",
    ".....dddd.....",
    "....dccccd....",
    "...dcwccccd...",
    "...dcwccccd...",
    "...dcccccccd..",
    "...dcccccccd..",
    "....dccccd....",
    ".....ddddd....",
    "........kkk...",
    ".........kkk..",
    "..........kkk.",
    "...........kk.",
    "..............",
]
CLEAR = [
    "..............",
    "..............",
    "...dd....dd...",
    "...ddd..ddd...",
    "....dddddd....",
    ".....dddd.....",
    ".....dddd.....",
    "....dddddd....",
    "...ddd..ddd...",
    "...dd....dd...",
    "..............",
    "..............",
    "..............",
    "..............",
]


def check(name, picture, width, height):
    if len(picture) != height or any(len(row) != width for row in picture):
        sys.exit(f"{name}: {width} x {height} letters expected")
    for row in picture:
        for letter in row:
            if letter != "." and letter not in COLOURS:
                sys.exit(f"{name}: unknown colour '{letter}'")


def side_by_side(pictures):
    return ["".join(p[y] for p in pictures) for y in range(len(pictures[0]))]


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


def bitmap_24(rows, background):
    def colour(letter):
        return background if letter == "." else COLOURS[letter][0]

    def row_bytes(y):
        return b"".join(bytes((c[2], c[1], c[0])) for c in map(colour, rows[y]))
    return bmp_file(len(rows[0]), len(rows), 24, [], row_bytes)


def bitmap_4(rows, background):
    def index(letter):
        return PALETTE_16.index(background if letter == "." else COLOURS[letter][1])

    def row_bytes(y):
        indexes = [index(letter) for letter in rows[y]]
        if len(indexes) % 2:
            indexes.append(0)
        return bytes((indexes[i] << 4) | indexes[i + 1] for i in range(0, len(indexes), 2))
    return bmp_file(len(rows[0]), len(rows), 4, PALETTE_16, row_bytes)


def main():
    for name, picture in (("folder with magnifier", FOLDER_MAGNIFIER), ("open folder", OPEN_FOLDER),
                          ("calculator", CALCULATOR)):
        check(name, picture, 16, 15)
    check("search", SEARCH, 14, 14)
    check("clear", CLEAR, 14, 14)
    browse = side_by_side([FOLDER_MAGNIFIER, OPEN_FOLDER, CALCULATOR])
    # The 4-bit pictures stand on the nearest of the 16 colours to the face.
    face_4 = (192, 192, 192)

    res = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "res")
    note = "Generated by tools/editart/make_edit_art.py; run it again instead of editing."
    files = {
        "ruza_edit_browse24.bmp": bitmap_24(browse, MAGENTA),
        "ruza_edit_browse4.bmp": bitmap_4(browse, MAGENTA),
        "ruza_edit_search24.bmp": bitmap_24(SEARCH, BUTTON_FACE),
        "ruza_edit_search4.bmp": bitmap_4(SEARCH, face_4),
        "ruza_edit_clear24.bmp": bitmap_24(CLEAR, BUTTON_FACE),
        "ruza_edit_clear4.bmp": bitmap_4(CLEAR, face_4),
        "ruza_edit.h": (
            f"// {note}\n"
            "// Ids of the edit control's browse images, search and clear glyphs and message.\n"
            "#pragma once\n\n"
            f"#define IDB_RUZA_EDIT_BROWSE {BROWSE_LOW}\n"
            f"#define IDB_RUZA_EDIT_BROWSE24 {BROWSE_HIGH}\n"
            f"#define IDB_RUZA_EDIT_SEARCH {SEARCH_LOW}\n"
            f"#define IDB_RUZA_EDIT_SEARCH24 {SEARCH_HIGH}\n"
            f"#define IDB_RUZA_EDIT_CLEAR {CLEAR_LOW}\n"
            f"#define IDB_RUZA_EDIT_CLEAR24 {CLEAR_HIGH}\n"
            f"#define IDS_RUZA_EDIT_INCORRECT_FILENAME 0x{INCORRECT_FILENAME:X}\n").encode(),
        "ruza_edit.rc": (
            f"// {note}\n"
            "#include \"ruza_edit.h\"\n\n"
            "IDB_RUZA_EDIT_BROWSE BITMAP \"ruza_edit_browse4.bmp\"\n"
            "IDB_RUZA_EDIT_BROWSE24 BITMAP \"ruza_edit_browse24.bmp\"\n"
            "IDB_RUZA_EDIT_SEARCH BITMAP \"ruza_edit_search4.bmp\"\n"
            "IDB_RUZA_EDIT_SEARCH24 BITMAP \"ruza_edit_search24.bmp\"\n"
            "IDB_RUZA_EDIT_CLEAR BITMAP \"ruza_edit_clear4.bmp\"\n"
            "IDB_RUZA_EDIT_CLEAR24 BITMAP \"ruza_edit_clear24.bmp\"\n\n"
            "STRINGTABLE\n"
            "BEGIN\n"
            "    IDS_RUZA_EDIT_INCORRECT_FILENAME \"Incorrect filename.\"\n"
            "END\n").encode(),
    }
    for name, data in files.items():
        with open(os.path.join(res, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
