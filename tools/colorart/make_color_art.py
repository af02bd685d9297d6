#!/usr/bin/env python3
"""Writes the colour dialog's resources into res/: the eye-dropper cursor
(ruza_color_dropper.cur, 32 x 32, 32 bits with alpha: a pipette pointing
down-left, its tip the hot spot), the select button's image
(ruza_color_select.bmp, 16 x 16, 24 bits: the same pipette over a small
swatch, the 3D face grey 0xC0C0C0 where the button shows through: the
button drops that grey from a bitmap of 24 bits) and the script
ruza_color.rc with its ids in ruza_color.h (the dialog "Colors" and its
"Standard" and "Custom" pages).

Run from anywhere: python3 tools/colorart/make_color_art.py
"""
import os
import struct

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
RES = os.path.join(ROOT, "res")


def pipette(size, scale):
    """Pixels of a pipette lying from the top right to the tip at the
    bottom left: a bulb, a collar and a thin glass stem."""
    body, glass = set(), set()
    for y in range(size):
        for x in range(size):
            # Coordinates along the stem (u from the tip) and across it (v).
            u = ((x - 1 * scale) - (size - 2 * scale - y)) / 2 ** 0.5
            u = ((x) + (size - 1 - y)) / 2 ** 0.5
            v = ((x) - (size - 1 - y)) / 2 ** 0.5
            length = size * 1.38
            if u < 0 or u > length:
                continue
            if u > length * 0.72 and abs(v) <= 3.2 * scale:  # the bulb
                body.add((x, y))
            elif u > length * 0.62 and abs(v) <= 2.2 * scale:  # the collar
                body.add((x, y))
            elif abs(v) <= 1.1 * scale and u > 1:  # the stem
                glass.add((x, y))
    return body, glass


def cursor_bytes():
    size = 32
    body, glass = pipette(size, 1.6)
    shape = body | glass
    rim = set()
    for (x, y) in shape:
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                p = (x + dx, y + dy)
                if p not in shape and 0 <= p[0] < size and 0 <= p[1] < size:
                    rim.add(p)
    xor = bytearray()
    for row in range(size - 1, -1, -1):
        for x in range(size):
            if (x, row) in body:
                xor += bytes((40, 40, 40, 255))
            elif (x, row) in glass:
                xor += bytes((230, 200, 150, 255))
            elif (x, row) in rim:
                xor += bytes((255, 255, 255, 255))
            else:
                xor += bytes((0, 0, 0, 0))
    and_mask = bytearray()
    for row in range(size - 1, -1, -1):
        bits = 0
        for x in range(size):
            transparent = (x, row) not in shape and (x, row) not in rim
            bits = (bits << 1) | (1 if transparent else 0)
        and_mask += struct.pack(">I", bits)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(xor) + len(and_mask), 0, 0, 0, 0)
    image = header + bytes(xor) + bytes(and_mask)
    hotspot = (1, size - 2)  # the stem's tip
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", size, size, 0, 0, hotspot[0], hotspot[1], len(image), 6 + 16)
    return directory + entry + image


def bitmap_bytes():
    size = 16
    body, glass = pipette(size, 0.8)
    rows = []
    for y in range(size - 1, -1, -1):  # bottom-up rows
        row = bytearray()
        for x in range(size):
            if x >= 10 and y >= 10:
                bgr = (0, 0, 220)  # a red swatch in the corner
            elif (x, y) in body:
                bgr = (48, 48, 48)
            elif (x, y) in glass:
                bgr = (160, 120, 80)
            else:
                bgr = (192, 192, 192)  # shows the button through
            row += bytes(bgr)
        while len(row) % 4:
            row += b"\0"
        rows.append(bytes(row))
    pixels = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, size, size, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return header + info + pixels


HEADER = """// Ids of the colour dialog's resources (written by tools/colorart).
#pragma once

#define IDD_RUZA_COLOR_DIALOG 16961
#define IDD_RUZA_COLOR_PAGE_STANDARD 16962
#define IDD_RUZA_COLOR_PAGE_CUSTOM 16963
#define IDC_RUZA_COLOR_RED 16964
#define IDC_RUZA_COLOR_GREEN 16965
#define IDC_RUZA_COLOR_BLUE 16966
#define IDC_RUZA_COLOR_LUM 16967
#define IDC_RUZA_COLOR_SAT 16968
#define IDC_RUZA_COLOR_HUE 16969
#define IDC_RUZA_COLOR_PLACEHOLDER 16970
#define IDC_RUZA_COLOR_GREY 16972
#define IDC_RUZA_COLOR_LUMINANCE 16973
#define IDC_RUZA_COLOR_HEX 16974
#define IDC_RUZA_COLOR_SPIN_HUE 16976
#define IDC_RUZA_COLOR_SPIN_SAT 16977
#define IDC_RUZA_COLOR_SPIN_LUM 16978
#define IDC_RUZA_COLOR_SPIN_RED 16979
#define IDC_RUZA_COLOR_SPIN_GREEN 16980
#define IDC_RUZA_COLOR_SPIN_BLUE 16981
#define IDC_RUZA_COLOR_PREVIEW 16662
#define IDC_RUZA_COLOR_SELECT 17045
#define IDB_RUZA_COLOR_SELECT 17046
#define IDC_RUZA_COLOR_DROPPER 16145
"""

SPIN = "UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS"

SCRIPT = """// Resources of the colour dialog (written by tools/colorart).
#include "ruza_color.h"

IDC_RUZA_COLOR_DROPPER CURSOR "ruza_color_dropper.cur"
IDB_RUZA_COLOR_SELECT BITMAP "ruza_color_select.bmp"

IDD_RUZA_COLOR_DIALOG DIALOGEX 0, 0, 222, 180
STYLE DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Colors"
FONT 8, "MS Shell Dlg", 0, 0, 0x1
BEGIN
    LTEXT           "Tab Placeholder", IDC_RUZA_COLOR_PLACEHOLDER, 4, 4, 152, 172, NOT WS_VISIBLE
    DEFPUSHBUTTON   "OK", IDOK, 164, 16, 53, 14
    PUSHBUTTON      "Cancel", IDCANCEL, 164, 34, 53, 14
    PUSHBUTTON      "S&elect...", IDC_RUZA_COLOR_SELECT, 164, 65, 53, 14
    LTEXT           "New", -1, 164, 110, 53, 9
    CONTROL         "Color", IDC_RUZA_COLOR_PREVIEW, "Button", BS_OWNERDRAW, 164, 122, 53, 41
    LTEXT           "Current", -1, 164, 166, 53, 10
END

IDD_RUZA_COLOR_PAGE_STANDARD DIALOGEX 0, 0, 147, 161
STYLE DS_SETFONT | DS_CONTROL | WS_CHILD | WS_CAPTION
CAPTION "Standard"
FONT 8, "MS Shell Dlg", 0, 0, 0x1
BEGIN
    LTEXT           "Colors:", -1, 2, 4, 43, 10
    CONTROL         "Hex", IDC_RUZA_COLOR_HEX, "Button", BS_OWNERDRAW | WS_TABSTOP, 2, 17, 143, 107
    CONTROL         "Gray", IDC_RUZA_COLOR_GREY, "Button", BS_OWNERDRAW | WS_TABSTOP, 2, 131, 143, 26
END

IDD_RUZA_COLOR_PAGE_CUSTOM DIALOGEX 0, 0, 147, 161
STYLE DS_SETFONT | DS_CONTROL | WS_CHILD | WS_CAPTION
CAPTION "Custom"
FONT 8, "MS Shell Dlg", 0, 0, 0x1
BEGIN
    LTEXT           "H&ue:", -1, 2, 103, 23, 8
    EDITTEXT        IDC_RUZA_COLOR_HUE, 26, 102, 30, 13, ES_AUTOHSCROLL
    CONTROL         "Spin1", IDC_RUZA_COLOR_SPIN_HUE, "msctls_updown32", %(spin)s, 45, 102, 11, 14
    LTEXT           "&Sat:", -1, 2, 120, 23, 8
    EDITTEXT        IDC_RUZA_COLOR_SAT, 26, 119, 30, 13, ES_AUTOHSCROLL
    CONTROL         "Spin1", IDC_RUZA_COLOR_SPIN_SAT, "msctls_updown32", %(spin)s, 45, 119, 11, 14
    LTEXT           "&Lum:", -1, 2, 137, 23, 8
    EDITTEXT        IDC_RUZA_COLOR_LUM, 26, 136, 30, 13, ES_AUTOHSCROLL
    CONTROL         "Spin1", IDC_RUZA_COLOR_SPIN_LUM, "msctls_updown32", %(spin)s, 45, 135, 11, 14
    LTEXT           "&Red:", -1, 66, 103, 23, 8
    EDITTEXT        IDC_RUZA_COLOR_RED, 90, 102, 30, 13, ES_AUTOHSCROLL
    CONTROL         "Spin1", IDC_RUZA_COLOR_SPIN_RED, "msctls_updown32", %(spin)s, 109, 102, 11, 14
    LTEXT           "&Green:", -1, 66, 120, 23, 8
    EDITTEXT        IDC_RUZA_COLOR_GREEN, 90, 119, 30, 13, ES_AUTOHSCROLL
    CONTROL         "Spin1", IDC_RUZA_COLOR_SPIN_GREEN, "msctls_updown32", %(spin)s, 109, 119, 11, 14
    LTEXT           "&Blue:", -1, 66, 137, 23, 8
    EDITTEXT        IDC_RUZA_COLOR_BLUE, 90, 136, 30, 13, ES_AUTOHSCROLL
    CONTROL         "Spin1", IDC_RUZA_COLOR_SPIN_BLUE, "msctls_updown32", %(spin)s, 109, 136, 11, 14
    LTEXT           "Colors:", -1, 2, 4, 48, 9
    CONTROL         "Color", IDC_RUZA_COLOR_PREVIEW, "Button", BS_OWNERDRAW | WS_TABSTOP, 2, 14, 100, 80
    CONTROL         "Lum", IDC_RUZA_COLOR_LUMINANCE, "Button", BS_OWNERDRAW | WS_TABSTOP, 106, 14, 18, 80
END
""" % {"spin": SPIN}


def main():
    with open(os.path.join(RES, "ruza_color_dropper.cur"), "wb") as f:
        f.write(cursor_bytes())
    with open(os.path.join(RES, "ruza_color_select.bmp"), "wb") as f:
        f.write(bitmap_bytes())
    with open(os.path.join(RES, "ruza_color.h"), "w") as f:
        f.write(HEADER)
    with open(os.path.join(RES, "ruza_color.rc"), "w") as f:
        f.write(SCRIPT)


if __name__ == "__main__":
    main()
