#!/usr/bin/env python3
"""Writes the planner's clock artwork into res/.

- Bitmap 17060: 48 clock faces of 16 x 16 in one row, two per hour of the
  day: face 2h shows the hour hand of hour h at the full hour (minutes 0 to
  24), face 2h + 1 half way to the next hour (minutes 25 to 59). Morning
  faces (hours 0 to 11) are light with a dark hand, afternoon faces (12 to
  23) dark with a light hand.
- Bitmap 17061: 24 minute hands of the same size at the twelve 5-minute
  positions: images 0 to 11 black hands on white (drawn over morning faces
  with AND), images 12 to 23 white hands on black (drawn over afternoon faces
  with OR).

White (0xFFFFFF) outside the dial is the icons' transparent colour, so no
drawn pixel is pure white.

- Bitmap 17059: the up/down strip of the day views, two images of 16 x 10:
  image 0 an arrow head pointing up (appointments hidden above), image 1 one
  pointing down (hidden below).
- Bitmap 17062: the view image strip, images of 16 x 16: image 0 marks an
  occurrence of a recurring appointment (a ring with an arrow head), image 1
  an exception occurrence (the same ring crossed out).

Magenta (0xFF00FF) is the transparent colour of these two strips. Run it again after changing the drawing:

    python3 tools/plannerart/make_planner_art.py
"""

import math
import os
import struct

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
RES = os.path.join(ROOT, "res")

SIZE = 16
CENTRE = 7.5
RADIUS = 7.0

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
AM_FACE = (255, 250, 205)
AM_RIM = (96, 96, 96)
AM_HAND = (0, 0, 128)
PM_FACE = (32, 48, 96)
PM_RIM = (16, 24, 48)
PM_HAND = (255, 215, 0)
TICK_AM = (128, 128, 128)
TICK_PM = (128, 144, 192)


def bmp24(width, height, pixel):
    """A bottom-up 24-bit BMP; pixel(x, y) gives (r, g, b) with y = 0 on top."""
    stride = ((width * 24 + 31) // 32) * 4
    data = bytearray()
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        data += row + b"\0" * (stride - len(row))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    head = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(data), 0, 0, 14 + 40)
    return head + info + bytes(data)


def inside(x, y, r):
    return (x - CENTRE) ** 2 + (y - CENTRE) ** 2 <= r * r


def hand_pixels(angle_deg, length):
    """Pixels of a hand from the centre at an angle clockwise from twelve."""
    a = math.radians(angle_deg)
    dx, dy = math.sin(a), -math.cos(a)
    pts = set()
    steps = int(length * 4)
    for i in range(steps + 1):
        t = length * i / steps
        pts.add((int(math.floor(CENTRE + 0.5 + dx * t)), int(math.floor(CENTRE + 0.5 + dy * t))))
    return pts


def face(index):
    hour = index // 2
    pm = hour >= 12
    angle = (hour % 12) * 30 + (15 if index % 2 else 0)
    hand = hand_pixels(angle, 3.6)
    ticks = set()
    for k in range(12):
        a = math.radians(k * 30)
        ticks.add((int(math.floor(CENTRE + 0.5 + math.sin(a) * 5.6)),
                   int(math.floor(CENTRE + 0.5 - math.cos(a) * 5.6))))

    def pixel(x, y):
        if not inside(x, y, RADIUS + 0.3):
            return WHITE
        if not inside(x, y, RADIUS - 0.9):
            return PM_RIM if pm else AM_RIM
        if (x, y) in hand:
            return PM_HAND if pm else AM_HAND
        if (x, y) in ticks:
            return TICK_PM if pm else TICK_AM
        return PM_FACE if pm else AM_FACE

    return pixel


def minute_hand(index):
    pm = index >= 12
    hand = hand_pixels((index % 12) * 30, 5.4)

    def pixel(x, y):
        on = (x, y) in hand
        if pm:
            return WHITE if on else BLACK
        return BLACK if on else WHITE

    return pixel


MAGENTA = (255, 0, 255)
ARROW_EDGE = (64, 64, 64)
ARROW_FILL = (240, 240, 240)
RING = (40, 90, 160)
CROSS = (200, 30, 30)
UPDOWN_W = 16
UPDOWN_H = 10


def up_down(index):
    """An arrow head 12 wide and 6 high in a 16 x 10 cell, up for 0, down for 1."""
    def pixel(x, y):
        row = y - 2 if index == 0 else 7 - y  # 0 at the tip
        if row < 0 or row > 5:
            return MAGENTA
        half = row + 0.5
        d = abs(x - 7.5)
        if d > half + 0.5:
            return MAGENTA
        if d > half - 0.5 or row == 5:
            return ARROW_EDGE
        return ARROW_FILL
    return pixel


def view_image(index):
    def pixel(x, y):
        r2 = (x - 7.5) ** 2 + (y - 7.5) ** 2
        if index == 1 and abs(x - y) <= 1 and 1 <= x <= 14:
            return CROSS
        if 16 <= r2 <= 36 and not (x >= 8 and y <= 4):
            return RING
        # the arrow head at the ring's open end
        if 8 <= x <= 12 and 0 <= y <= 4 and x - 8 <= 4 - abs(y - 2) * 2:
            return RING
        return MAGENTA
    return pixel


def strip(count, make):
    cells = [make(i) for i in range(count)]
    return bmp24(SIZE * count, SIZE, lambda x, y: cells[x // SIZE](x % SIZE, y))


def main():
    with open(os.path.join(RES, "ruza_planner_clock_faces.bmp"), "wb") as f:
        f.write(strip(48, face))
    with open(os.path.join(RES, "ruza_planner_clock_hands.bmp"), "wb") as f:
        f.write(strip(24, minute_hand))
    updown = [up_down(i) for i in range(2)]
    with open(os.path.join(RES, "ruza_planner_updown.bmp"), "wb") as f:
        f.write(bmp24(UPDOWN_W * 2, UPDOWN_H, lambda x, y: updown[x // UPDOWN_W](x % UPDOWN_W, y)))
    with open(os.path.join(RES, "ruza_planner_view_images.bmp"), "wb") as f:
        f.write(strip(2, view_image))
    with open(os.path.join(RES, "ruza_planner.h"), "w") as f:
        f.write("// Ids of the planner's resources (written by tools/plannerart).\n#pragma once\n\n"
                "#define IDB_RUZA_PLANNER_UPDOWN 17059\n"
                "#define IDB_RUZA_PLANNER_CLOCK_FACES 17060\n"
                "#define IDB_RUZA_PLANNER_CLOCK_HANDS 17061\n"
                "#define IDB_RUZA_PLANNER_VIEW_IMAGES 17062\n")
    with open(os.path.join(RES, "ruza_planner.rc"), "w") as f:
        f.write("// Resources of the planner (written by tools/plannerart).\n#include \"ruza_planner.h\"\n\n"
                "IDB_RUZA_PLANNER_UPDOWN BITMAP \"ruza_planner_updown.bmp\"\n"
                "IDB_RUZA_PLANNER_CLOCK_FACES BITMAP \"ruza_planner_clock_faces.bmp\"\n"
                "IDB_RUZA_PLANNER_CLOCK_HANDS BITMAP \"ruza_planner_clock_hands.bmp\"\n"
                "IDB_RUZA_PLANNER_VIEW_IMAGES BITMAP \"ruza_planner_view_images.bmp\"\n")


if __name__ == "__main__":
    main()
