#!/usr/bin/env python3
"""Writes the tasks pane's navigation toolbar images into res/.

Two strips of four images each, in the order back, forward, home, close:
bitmap 17019 with 12 x 12 images (ruza_tasks_nav12.bmp) and bitmap 17052
with 16 x 16 images (ruza_tasks_nav16.bmp), 24 bits per pixel on the default
button face, which the toolbar makes transparent. The pictures are drawn
from shapes scaled to the image size. Run it again after changing them:

    python3 tools/tasksart/make_tasks_art.py
"""

import os
import struct

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
RES = os.path.join(ROOT, "res")

BUTTON_FACE = (240, 240, 240)  # the platform's default button face
GREEN = (40, 140, 60)
GREEN_DARK = (20, 90, 35)
WHITE = (255, 255, 255)
ROOF = (170, 50, 40)
WALL = (230, 200, 140)
LINE = (70, 60, 50)
CROSS = (60, 60, 60)


def bmp_file(width, height, pixels):
    """A bottom-up 24-bit BMP of pixels[y][x] = (r, g, b), top row first."""
    stride = ((width * 24 + 31) // 32) * 4
    data = bytearray()
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for (r, g, b) in pixels[y]:
            row += bytes((b, g, r))
        data += row + b"\0" * (stride - len(row))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    offset = 14 + len(info)
    head = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    return head + info + bytes(data)


def inside_circle(x, y, n):
    c = (n - 1) / 2.0
    return (x - c) ** 2 + (y - c) ** 2 <= (n / 2.0 - 0.5) ** 2


def arrow(n, left):
    """A green disc with a white arrow pointing left or right."""
    img = [[BUTTON_FACE] * n for _ in range(n)]
    c = (n - 1) / 2.0
    head = n * 0.28  # half height of the arrow head
    for y in range(n):
        for x in range(n):
            if not inside_circle(x, y, n):
                continue
            rim = not inside_circle(x, y, n - 2) if n > 12 else False
            img[y][x] = GREEN_DARK if rim else GREEN
            # Arrow along the centre line: a shaft and a triangular head.
            u = (x - c) if left else (c - x)  # distance along the arrow, head at negative u
            v = abs(y - c)
            tip = -n * 0.32
            neck = -n * 0.02
            if tip <= u <= neck and v <= (u - tip) * head / (neck - tip):
                img[y][x] = WHITE
            elif neck < u <= n * 0.30 and v <= max(1.0, n * 0.09):
                img[y][x] = WHITE
    return img


def home(n):
    """A house: a red roof over a light wall with a door."""
    img = [[BUTTON_FACE] * n for _ in range(n)]
    c = (n - 1) / 2.0
    roof_top = round(n * 0.08)
    roof_bottom = round(n * 0.48)
    for y in range(roof_top, roof_bottom + 1):
        half = (y - roof_top) * (n * 0.47) / max(1, roof_bottom - roof_top)
        for x in range(n):
            if abs(x - c) <= half:
                img[y][x] = ROOF
    left = round(n * 0.2)
    right = n - 1 - left
    for y in range(roof_bottom + 1, n - 1):
        for x in range(left, right + 1):
            edge = x in (left, right) or y == n - 2
            img[y][x] = LINE if edge else WALL
    door_w = max(2, n // 5)
    door_left = int(c - door_w / 2 + 0.5)
    for y in range(n - 1 - max(3, n * 3 // 8), n - 2):
        for x in range(door_left, door_left + door_w):
            img[y][x] = LINE
    return img


def close(n):
    """A dark cross."""
    img = [[BUTTON_FACE] * n for _ in range(n)]
    margin = max(2, n // 5)
    width = 1.0 if n <= 12 else 1.5
    for y in range(margin, n - margin):
        for x in range(margin, n - margin):
            if abs(x - y) < width or abs(x - (n - 1 - y)) < width:
                img[y][x] = CROSS
    return img


def strip(n):
    images = [arrow(n, True), arrow(n, False), home(n), close(n)]
    return [sum((img[y] for img in images), []) for y in range(n)]


def main():
    for n, name in ((12, "ruza_tasks_nav12.bmp"), (16, "ruza_tasks_nav16.bmp")):
        pixels = strip(n)
        with open(os.path.join(RES, name), "wb") as f:
            f.write(bmp_file(4 * n, n, pixels))


if __name__ == "__main__":
    main()
