#!/usr/bin/env python3
"""Writes the calendar's resources into res/: the week-selection cursor
(ruza_calendar_week.cur, 32 x 32, 32 bits with alpha: a black arrow with a
white rim pointing right at a week row) and the script ruza_calendar.rc with
its ids in ruza_calendar.h (the cursor and the "Today" caption).

Run from anywhere: python3 tools/calendarart/make_calendar_art.py
"""
import os
import struct

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
RES = os.path.join(ROOT, "res")

SIZE = 32
HOTSPOT = (27, 16)  # the arrow's tip


def arrow_mask():
    """Pixels of the arrow: a shaft and a head pointing right."""
    inside = set()
    for y in range(SIZE):
        for x in range(SIZE):
            shaft = 4 <= x <= 17 and 13 <= y <= 19
            # The head: a triangle from x 17 to the tip at x 27.
            head = 17 <= x <= 27 and abs(y - 16) <= (27 - x) * 0.9
            if shaft or head:
                inside.add((x, y))
    return inside


def cursor_bytes():
    body = arrow_mask()
    rim = set()
    for (x, y) in body:
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                p = (x + dx, y + dy)
                if p not in body and 0 <= p[0] < SIZE and 0 <= p[1] < SIZE:
                    rim.add(p)
    xor = bytearray()
    for row in range(SIZE - 1, -1, -1):  # bottom-up rows
        for x in range(SIZE):
            if (x, row) in body:
                xor += bytes((0, 0, 0, 255))
            elif (x, row) in rim:
                xor += bytes((255, 255, 255, 255))
            else:
                xor += bytes((0, 0, 0, 0))
    and_mask = bytearray()
    for row in range(SIZE - 1, -1, -1):
        bits = 0
        for x in range(SIZE):
            transparent = (x, row) not in body and (x, row) not in rim
            bits = (bits << 1) | (1 if transparent else 0)
        and_mask += struct.pack(">I", bits)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 32, 0, len(xor) + len(and_mask), 0, 0, 0, 0)
    image = header + bytes(xor) + bytes(and_mask)
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, HOTSPOT[0], HOTSPOT[1], len(image), 6 + 16)
    return directory + entry + image


HEADER = """// Ids of the calendar's resources (written by tools/calendarart).
#pragma once

#define IDC_RUZA_CALENDAR_WEEK 17066
#define IDS_RUZA_CALENDAR_TODAY 17104
"""

SCRIPT = """// Resources of the calendar (written by tools/calendarart).
#include "ruza_calendar.h"

IDC_RUZA_CALENDAR_WEEK CURSOR "ruza_calendar_week.cur"

STRINGTABLE
BEGIN
    IDS_RUZA_CALENDAR_TODAY "Today"
END
"""


def main():
    with open(os.path.join(RES, "ruza_calendar_week.cur"), "wb") as f:
        f.write(cursor_bytes())
    with open(os.path.join(RES, "ruza_calendar.h"), "w") as f:
        f.write(HEADER)
    with open(os.path.join(RES, "ruza_calendar.rc"), "w") as f:
        f.write(SCRIPT)


if __name__ == "__main__":
    main()
