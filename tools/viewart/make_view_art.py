#!/usr/bin/env python3
"""Writes the wizard view's bitmaps into res/ (24 bits per pixel).

The banner (left part, logo, stretched strip), the footer strip, the
instruction icon and the five button images, at the sizes the view draws
them. Run it again after changing the drawing below:

    python3 tools/viewart/make_view_art.py
"""

import math
import os
import struct

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
RES = os.path.join(ROOT, "res")

# Banner colours, top to bottom.
BANNER_TOP = (24, 62, 120)
BANNER_BOTTOM = (52, 112, 184)
WHITE = (255, 255, 255)
GOLD = (246, 196, 64)
# The button images' background: light grey, which the buttons draw as
# transparent (it maps to the button face).
BUTTON_BACK = (192, 192, 192)
# The outline of a page on a button, and its folded corner.
PAGE_EDGE = (96, 96, 96)
FOLD = (214, 214, 214)

# A 5 x 7 pixel font for the few capitals the artwork writes.
FONT = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "I": ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "W": ["10001", "10001", "10001", "10101", "10101", "11011", "10001"],
    "Z": ["11111", "00001", "00010", "00100", "01000", "10000", "11111"],
    " ": ["00000"] * 7,
}


class Image:
    def __init__(self, width, height, fill):
        self.width, self.height = width, height
        self.pixels = [[fill] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.put(x, y, colour)

    def disc(self, cx, cy, r, colour):
        for y in range(int(cy - r) - 1, int(cy + r) + 2):
            for x in range(int(cx - r) - 1, int(cx + r) + 2):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.put(x, y, colour)

    def polygon(self, points, colour):
        ys = [p[1] for p in points]
        for y in range(int(min(ys)), int(math.ceil(max(ys))) + 1):
            yc = y + 0.5
            xs = []
            n = len(points)
            for i in range(n):
                (x0, y0), (x1, y1) = points[i], points[(i + 1) % n]
                if (y0 <= yc < y1) or (y1 <= yc < y0):
                    xs.append(x0 + (yc - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for a, b in zip(xs[::2], xs[1::2]):
                for x in range(int(round(a)), int(round(b))):
                    self.put(x, y, colour)

    def text(self, x, y, text, scale, colour):
        for ch in text:
            rows = FONT[ch]
            for ry, row in enumerate(rows):
                for rx, bit in enumerate(row):
                    if bit == "1":
                        self.rect(x + rx * scale, y + ry * scale, x + (rx + 1) * scale, y + (ry + 1) * scale, colour)
            x += 6 * scale

    def save(self, name):
        row_bytes = (self.width * 3 + 3) & ~3
        data = bytearray()
        for row in reversed(self.pixels):
            line = bytearray()
            for r, g, b in row:
                line += bytes((b, g, r))
            line += b"\0" * (row_bytes - len(line))
            data += line
        header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(data), 0, 0, 54)
        info = struct.pack("<IiiHHIIiiII", 40, self.width, self.height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
        with open(os.path.join(RES, name), "wb") as f:
            f.write(header + info + data)


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def vertical_gradient(width, height, top, bottom):
    image = Image(width, height, top)
    for y in range(height):
        colour = mix(top, bottom, y / max(1, height - 1))
        for x in range(width):
            image.pixels[y][x] = colour
    return image


def document(image, x, y, w, h, paper, ink, edge=None):
    """A page with a folded corner and three lines of text; with an edge
    colour the page is outlined and its fold is drawn light, so that a white
    page on a light button face does not leave the fold as a lone mark."""
    fold = w // 3
    outline = [(x, y), (x + w - fold, y), (x + w, y + fold), (x + w, y + h), (x, y + h)]
    if edge is None:
        image.polygon(outline, paper)
        image.polygon([(x + w - fold, y), (x + w, y + fold), (x + w - fold, y + fold)], ink)
    else:
        image.polygon(outline, edge)
        image.polygon([(x + 1, y + 1), (x + w - fold, y + 1), (x + w - 1, y + fold), (x + w - 1, y + h - 1),
                       (x + 1, y + h - 1)], paper)
        fx = x + w - fold
        for j in range(1, fold):
            image.rect(fx + 1, y + j, fx + j, y + j + 1, FOLD)
        for i in range(fold + 1):
            image.put(fx + i, y + i, edge)
        image.rect(fx, y, fx + 1, y + fold + 1, edge)
        image.rect(fx, y + fold, x + w, y + fold + 1, edge)
    for i in range(3):
        ly = y + fold + 4 + i * max(3, h // 7)
        image.rect(x + 3, ly, x + w - 4, ly + max(1, h // 20), ink)


def banner_left():
    image = vertical_gradient(303, 78, BANNER_TOP, BANNER_BOTTOM)
    document(image, 16, 12, 40, 54, WHITE, BANNER_TOP)
    image.disc(52, 56, 12, GOLD)  # a seal on the page
    image.polygon([(46, 56), (50, 61), (59, 50), (57, 48), (50, 57), (48, 54)], BANNER_TOP)
    image.text(80, 16, "TAVIRO", 4, WHITE)
    image.text(82, 52, "PDF REPAIR", 2, GOLD)
    image.save("quillon_view_banner_left.bmp")


def banner_strip():
    vertical_gradient(270, 78, BANNER_TOP, BANNER_BOTTOM).save("quillon_view_banner_strip.bmp")


def banner_logo():
    image = vertical_gradient(178, 78, BANNER_TOP, BANNER_BOTTOM)
    image.disc(40, 39, 26, WHITE)
    image.disc(40, 39, 21, BANNER_TOP)
    image.text(29, 32, "T", 3, GOLD)
    image.text(76, 28, "WWW", 2, WHITE)
    image.text(76, 46, "TAVIRO", 2, GOLD)
    image.save("quillon_view_banner_logo.bmp")


def footer():
    vertical_gradient(173, 78, (236, 240, 246), (200, 214, 232)).save("quillon_view_footer.bmp")


def instruction_icon():
    image = Image(48, 48, (225, 255, 255))
    image.disc(24, 24, 21, (40, 96, 176))
    image.disc(24, 13, 3.5, WHITE)
    image.rect(21, 19, 27, 37, WHITE)
    image.rect(18, 35, 30, 38, WHITE)
    image.save("quillon_view_instruction.bmp")


def button(name, draw):
    image = Image(24, 24, BUTTON_BACK)
    draw(image)
    image.save(name)


def repair(image):
    document(image, 3, 2, 14, 19, WHITE, (60, 60, 60), PAGE_EDGE)
    image.polygon([(12, 19), (20, 8), (23, 11), (15, 22)], (150, 90, 30))  # a pencil mending it
    image.polygon([(12, 19), (15, 22), (10, 23)], (40, 40, 40))


def back(image):
    image.polygon([(2, 12), (11, 3), (11, 8), (21, 8), (21, 16), (11, 16), (11, 21)], (32, 120, 56))


def remove(image):
    document(image, 2, 2, 14, 19, WHITE, (60, 60, 60), PAGE_EDGE)
    image.disc(17, 17, 6, (200, 40, 40))
    image.rect(13, 16, 22, 19, WHITE)


def finish(image):
    image.polygon([(2, 13), (5, 10), (9, 14), (19, 4), (22, 7), (9, 20)], (32, 140, 56))


def select(image):
    image.polygon([(1, 6), (8, 6), (10, 8), (20, 8), (20, 20), (1, 20)], (230, 180, 60))
    image.rect(1, 10, 21, 20, (246, 206, 96))
    image.disc(18, 17, 5.5, (40, 96, 176))
    image.rect(15, 16, 22, 18, WHITE)
    image.rect(17, 14, 19, 21, WHITE)


def main():
    banner_left()
    banner_strip()
    banner_logo()
    footer()
    instruction_icon()
    button("quillon_view_repair.bmp", repair)
    button("quillon_view_back.bmp", back)
    button("quillon_view_remove.bmp", remove)
    button("quillon_view_finish.bmp", finish)
    button("quillon_view_select.bmp", select)


if __name__ == "__main__":
    main()
