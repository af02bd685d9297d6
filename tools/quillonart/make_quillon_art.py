#!/usr/bin/env python3
"""Draws the artwork of the wizard's application (our own pictures) and
writes it into res/: the program icon, the about box's banner and logo, and
the menu command images in 16 colours and in 24 bits.

    python3 tools/quillonart/make_quillon_art.py [res-dir]
"""
import math
import os
import struct
import sys

# ---------------------------------------------------------------- canvas


class Canvas:
    """RGBA pixels, rows from the top; shapes are drawn with 4x4 samples
    per pixel and blended over what is there."""

    def __init__(self, w, h, fill=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = [[list(fill) for _ in range(w)] for _ in range(h)]

    def blend(self, x, y, rgb, a):
        if not (0 <= x < self.w and 0 <= y < self.h) or a <= 0:
            return
        p = self.px[y][x]
        da = p[3] / 255.0
        oa = a + da * (1 - a)
        for i in range(3):
            c = rgb[i] * a + p[i] * da * (1 - a)
            p[i] = int(round(c / oa)) if oa > 0 else 0
        p[3] = int(round(oa * 255))

    def shape(self, inside, rgb, alpha=1.0, box=None):
        x0, y0, x1, y1 = box if box else (0, 0, self.w, self.h)
        x0, y0 = max(0, int(x0) - 1), max(0, int(y0) - 1)
        x1, y1 = min(self.w, int(math.ceil(x1)) + 1), min(self.h, int(math.ceil(y1)) + 1)
        for y in range(y0, y1):
            for x in range(x0, x1):
                hits = 0
                for sy in range(4):
                    for sx in range(4):
                        if inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4):
                            hits += 1
                if hits:
                    col = rgb(x, y) if callable(rgb) else rgb
                    self.blend(x, y, col, alpha * hits / 16.0)

    def rect(self, x0, y0, x1, y1, rgb, alpha=1.0):
        self.shape(lambda x, y: x0 <= x < x1 and y0 <= y < y1, rgb, alpha, (x0, y0, x1, y1))

    def round_rect(self, x0, y0, x1, y1, r, rgb, alpha=1.0):
        def inside(x, y):
            if not (x0 <= x < x1 and y0 <= y < y1):
                return False
            cx = min(max(x, x0 + r), x1 - r)
            cy = min(max(y, y0 + r), y1 - r)
            return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
        self.shape(inside, rgb, alpha, (x0, y0, x1, y1))

    def circle(self, cx, cy, r, rgb, alpha=1.0):
        self.shape(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, rgb, alpha,
                   (cx - r, cy - r, cx + r, cy + r))

    def ring(self, cx, cy, r0, r1, rgb, alpha=1.0):
        self.shape(lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 <= r1 * r1, rgb, alpha,
                   (cx - r1, cy - r1, cx + r1, cy + r1))

    def polygon(self, pts, rgb, alpha=1.0):
        def inside(x, y):
            c = False
            j = len(pts) - 1
            for i in range(len(pts)):
                xi, yi = pts[i]
                xj, yj = pts[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    c = not c
                j = i
            return c
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        self.shape(inside, rgb, alpha, (min(xs), min(ys), max(xs), max(ys)))

    def line(self, x0, y0, x1, y1, width, rgb, alpha=1.0):
        dx, dy = x1 - x0, y1 - y0
        n = math.hypot(dx, dy) or 1
        ox, oy = -dy / n * width / 2, dx / n * width / 2
        self.polygon([(x0 + ox, y0 + oy), (x1 + ox, y1 + oy), (x1 - ox, y1 - oy), (x0 - ox, y0 - oy)], rgb, alpha)

    def blit(self, other, dx, dy):
        for y in range(other.h):
            for x in range(other.w):
                p = other.px[y][x]
                self.blend(dx + x, dy + y, p[:3], p[3] / 255.0)

    def flatten(self, bg):
        out = Canvas(self.w, self.h, bg + (255,))
        out.blit(self, 0, 0)
        return out


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


# ---------------------------------------------------------------- file formats


def bmp_bytes(c, bits):
    """A BMP file of the canvas (opaque), 24 bits or 4 bits with the 16
    standard colours."""
    w, h = c.w, c.h
    if bits == 24:
        stride = (w * 3 + 3) & ~3
        palette = b""
        rows = []
        for y in range(h - 1, -1, -1):
            row = bytearray()
            for x in range(w):
                r, g, b, _ = c.px[y][x]
                row += bytes((b, g, r))
            row += b"\0" * (stride - len(row))
            rows.append(bytes(row))
    else:
        pal = VGA16
        stride = ((w + 1) // 2 + 3) & ~3
        palette = b"".join(bytes((b, g, r, 0)) for (r, g, b) in pal)
        rows = []
        for y in range(h - 1, -1, -1):
            idx = [nearest(pal, c.px[y][x][:3]) for x in range(w)]
            if w % 2:
                idx.append(0)
            row = bytearray((idx[i] << 4) | idx[i + 1] for i in range(0, len(idx), 2))
            row += b"\0" * (stride - len(row))
            rows.append(bytes(row))
    data = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, bits, 0, len(data), 2835, 2835,
                       16 if bits == 4 else 0, 0)
    off = 14 + len(info) + len(palette)
    head = struct.pack("<2sIHHI", b"BM", off + len(data), 0, 0, off)
    return head + info + palette + data


VGA16 = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
         (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
         (255, 0, 255), (0, 255, 255), (255, 255, 255)]


def nearest(pal, rgb):
    return min(range(len(pal)), key=lambda i: sum((pal[i][k] - rgb[k]) ** 2 for k in range(3)))


def ico_bytes(canvases):
    """An icon file of 32-bit images with their AND masks."""
    images = []
    for c in canvases:
        w, h = c.w, c.h
        xor = bytearray()
        for y in range(h - 1, -1, -1):
            for x in range(w):
                r, g, b, a = c.px[y][x]
                xor += bytes((b, g, r, a))
        mstride = ((w + 31) // 32) * 4
        mask = bytearray()
        for y in range(h - 1, -1, -1):
            row = bytearray(mstride)
            for x in range(w):
                if c.px[y][x][3] < 128:
                    row[x // 8] |= 0x80 >> (x % 8)
            mask += row
        info = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
        images.append((w, h, info + bytes(xor) + bytes(mask)))
    out = struct.pack("<HHH", 0, 1, len(images))
    off = 6 + 16 * len(images)
    for w, h, data in images:
        out += struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(data), off)
        off += len(data)
    for _, _, data in images:
        out += data
    return out


# ---------------------------------------------------------------- pictures

INK = (22, 52, 84)
TEAL = (20, 110, 130)
SEA = (42, 157, 143)
PAPER = (255, 255, 255)
RED = (200, 48, 44)
GREEN = (46, 150, 72)
AMBER = (236, 170, 40)


def page(c, x, y, w, h, band=RED, outline=INK):
    """A sheet with a folded corner and a coloured band at its top."""
    f = w * 0.3
    body = [(x, y), (x + w - f, y), (x + w, y + f), (x + w, y + h), (x, y + h)]
    c.polygon(body, outline)
    t = max(1.0, w / 14)
    inner = [(x + t, y + t), (x + w - f - t * 0.4, y + t), (x + w - t, y + f + t * 0.4), (x + w - t, y + h - t),
             (x + t, y + h - t)]
    c.polygon(inner, PAPER)
    c.rect(x + t, y + h * 0.18, x + w - t, y + h * 0.34, band)
    c.polygon([(x + w - f, y), (x + w - f, y + f), (x + w, y + f)], outline)
    for k in range(3):
        ly = y + h * (0.48 + 0.14 * k)
        c.rect(x + w * 0.2, ly, x + w * (0.8 if k < 2 else 0.6), ly + max(1.0, h / 22), (150, 165, 180))


def plaster(c, cx, cy, length, width, angle):
    """A repair strip laid across a sheet."""
    a = math.radians(angle)
    dx, dy = math.cos(a) * length / 2, math.sin(a) * length / 2
    c.line(cx - dx, cy - dy, cx + dx, cy + dy, width, AMBER)
    c.circle(cx, cy, width * 0.28, (255, 236, 190))


def icon(size):
    c = Canvas(size, size)
    s = size / 32.0
    page(c, 4 * s, 1 * s, 22 * s, 29 * s)
    plaster(c, 17 * s, 20 * s, 24 * s, 7 * s, -40)
    return c


def banner():
    w, h = 422, 78
    c = Canvas(w, h, (0, 0, 0, 255))
    for y in range(h):
        for x in range(w):
            t = x / (w - 1)
            col = mix(INK, TEAL, t) if t < 0.6 else mix(TEAL, SEA, (t - 0.6) / 0.4)
            col = mix(col, (255, 255, 255), 0.06 * (1 - y / h))
            c.px[y][x] = list(col) + [255]
    for k in range(9):
        x0 = 150 + k * 34
        c.polygon([(x0, h), (x0 + 40, 0), (x0 + 52, 0), (x0 + 12, h)], (255, 255, 255), 0.05)
    page(c, 24, 9, 44, 60)
    plaster(c, 50, 46, 50, 12, -38)
    c.ring(360, 39, 20, 26, (255, 255, 255), 0.35)
    c.ring(360, 39, 8, 12, (255, 255, 255), 0.5)
    return c


def logo():
    w, h = 144, 47
    c = Canvas(w, h, (255, 255, 255, 255))
    page(c, 6, 4, 30, 39)
    plaster(c, 24, 28, 32, 8, -38)
    for k, col in enumerate((INK, TEAL, SEA)):
        c.round_rect(46 + k * 31, 14, 72 + k * 31, 33, 5, col)
    c.rect(46, 38, 134, 40, (200, 210, 220))
    return c


def menu_images():
    """Images of the commands Select File(s), Remove File(s), Repair and
    About, 16x16 each, side by side in the toolbar's order."""
    c = Canvas(64, 16, (192, 192, 192, 255))
    # Select File(s): a folder with a sheet coming out of it
    c.polygon([(1, 4), (6, 4), (7, 6), (14, 6), (14, 14), (1, 14)], (176, 120, 20))
    c.rect(2, 7, 14, 14, (240, 196, 80))
    page(c, 5, 1, 8, 9, band=RED)
    # Remove File(s): a sheet and a red bar
    page(c, 16 + 2, 1, 10, 13, band=RED)
    c.rect(16 + 6, 9, 16 + 15, 13, RED)
    c.rect(16 + 7, 10, 16 + 14, 12, (255, 120, 110))
    # Repair: a sheet and a green tick
    page(c, 32 + 2, 1, 10, 13, band=RED)
    c.line(32 + 6, 10, 32 + 9, 13, 2.4, GREEN)
    c.line(32 + 9, 13, 32 + 15, 5, 2.4, GREEN)
    # About: a blue disc with an "i"
    c.circle(48 + 8, 8, 7, (30, 90, 180))
    c.rect(48 + 7, 7, 48 + 9, 12.5, PAPER)
    c.circle(48 + 8, 4.6, 1.2, PAPER)
    return c


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    if len(sys.argv) > 2 or (len(sys.argv) > 1 and sys.argv[1].startswith("-")):
        sys.exit("usage: %s [output folder]" % os.path.basename(sys.argv[0]))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "res")
    files = {
        "quillon.ico": ico_bytes([icon(32), icon(16)]),
        "quillon_about_banner.bmp": bmp_bytes(banner(), 24),
        "quillon_about_logo.bmp": bmp_bytes(logo(), 24),
        "quillon_menu_images.bmp": bmp_bytes(menu_images(), 4),
        "quillon_menu_images24.bmp": bmp_bytes(menu_images(), 24),
    }
    for name, data in files.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
        print(name, len(data))


if __name__ == "__main__":
    main()
