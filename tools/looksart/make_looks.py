#!/usr/bin/env python3
"""Writes the Office 2007 and 2010 style texts and their images into res/looks.

Four Office 2007 styles (blue, black, aqua, silver) share one layout: the
sections and values below, in the order the look's readers ask for them.
Three Office 2010 styles (blue, silver, black) share that layout with the
RIBBON vocabulary of the 2010 look (layout_2010). Each style has
a palette of our own, from which every colour and image is made. Images are
32-bit RGBA PNGs written by this script (one IDAT, zlib level 9, no other
chunks); renderers hold their states stacked downward, strips their images
side by side or as rows. Beside the texts and images it writes the resource
script ruza_looks.rc and manifest.txt (path, kind, value) for the tests.

    python3 tools/looksart/make_looks.py [output folder]

The default output is res/looks. Running it twice gives the same bytes.
"""

import os
import struct
import sys
import zlib

# ---------------------------------------------------------------- palettes

STYLES = [
    # name prefix, image prefix, base, accent (hot), accent (pressed), text
    ("BLUE_", "B7_", (92, 132, 196), (250, 206, 116), (238, 158, 74), (28, 48, 88)),
    ("BLACK_", "K7_", (74, 78, 86), (246, 196, 104), (228, 142, 62), (240, 240, 240)),
    ("AQUA_", "A7_", (70, 160, 172), (252, 214, 128), (236, 164, 80), (20, 60, 66)),
    ("SILVER_", "S7_", (164, 170, 184), (248, 204, 112), (232, 152, 70), (40, 44, 52)),
]

# The Office 2010 styles: no TYPE in their VERSION, a prefix of their own.
STYLES_2010 = [
    ("BLUE_", "B0_", (110, 150, 206), (252, 216, 128), (240, 170, 84), (30, 52, 94)),
    ("SILVER_", "S0_", (178, 184, 196), (252, 212, 120), (236, 162, 78), (44, 48, 56)),
    ("BLACK_", "K0_", (66, 68, 74), (248, 204, 112), (232, 150, 66), (236, 236, 236)),
]


def mix(a, b, t):
    """t = 0 gives a, 1 gives b."""
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


WHITE = (255, 255, 255)
BLACK = (0, 0, 0)


def palette(style):
    _, _, base, hot, pressed, text = style
    dark_style = sum(base) < 300
    p = {
        "base": base,
        "light": mix(base, WHITE, 0.82),
        "lighter": mix(base, WHITE, 0.92),
        "mid": mix(base, WHITE, 0.55),
        "dark": mix(base, BLACK, 0.25),
        "border": mix(base, BLACK, 0.1),
        "shadow": mix(base, WHITE, 0.3),
        "text": text,
        "text_hot": mix(text, BLACK, 0.3) if not dark_style else WHITE,
        "text_off": mix(base, WHITE, 0.4),
        "hot": hot,
        "hot_light": mix(hot, WHITE, 0.6),
        "pressed": pressed,
        "pressed_light": mix(pressed, WHITE, 0.5),
        "checked": mix(hot, WHITE, 0.35),
        "checked_light": mix(hot, WHITE, 0.75),
        "window": (255, 255, 255),
        "face": mix(base, WHITE, 0.75),
        "caption": mix(base, WHITE, 0.65),
        "caption_text": text if not dark_style else WHITE,
        "link": (30, 90, 200) if not dark_style else (140, 190, 255),
        "link_hot": (220, 110, 20),
        # Boxes drawn on the white popup menus: light in every style.
        "menu_face": mix(base, WHITE, 0.85),
        # The image of an element without one: the base look's green disc.
        "default_image": (160, 208, 128),
        # Popup menus are white in every style: their text is dark.
        "menu_text": text if not dark_style else mix(base, BLACK, 0.6),
        "menu_text_hot": mix(text, BLACK, 0.3) if not dark_style else mix(base, BLACK, 0.75),
    }
    # Ribbon buttons are drawn on panels and on the white menus (the
    # application menu's commands, drop-down menus) in one text colour.
    p["ribbon_text"] = p["menu_text"]
    p["ribbon_text_hot"] = p["menu_text_hot"]
    # The active ribbon tab shows the category's back, a context tab a warm
    # accent; both are light in every style: its text is the ribbon
    # buttons' dark one in the dark styles.
    p["tab_text_active"] = p["text_hot"] if not dark_style else p["ribbon_text"]
    # The backs of toolbars, the menu bar and the status bar are light or
    # middle fills in every style: their texts are dark.
    p["bar_text"] = p["text"] if not dark_style else p["ribbon_text"]
    # The status bar's extended area: a darker tone than the bar's back in
    # either state, its dark text still readable on it.
    p["status_ext"] = mix(base, WHITE, 0.68)
    p["status_ext_inactive"] = mix(base, WHITE, 0.8)
    if dark_style:
        # Bars of the dark style are dark with light text.
        p["light"] = mix(base, WHITE, 0.35)
        p["lighter"] = mix(base, WHITE, 0.5)
        # Out of the middle greys, where neither dark nor light text reads.
        p["face"] = mix(base, WHITE, 0.45)
        p["caption"] = mix(base, BLACK, 0.2)
        p["status_ext"] = mix(base, WHITE, 0.32)
        p["status_ext_inactive"] = mix(base, WHITE, 0.42)
    # The middle of the bars' gradient, where their labels stand.
    p["bar_mid"] = mix(p["light"], p["lighter"], 0.5)
    # A vertical toolbar's gradient runs across it, its dark text over the
    # darker end: in the dark styles the gradient keeps to the lighter
    # greys, as light as where a horizontal bar's text lies.
    p["bar_vert_light"] = mix(base, WHITE, 0.6) if dark_style else p["lighter"]
    p["bar_vert_dark"] = p["lighter"] if dark_style else p["light"]
    # A disabled push button: paler than a plain one, its quieter label
    # (the ribbon buttons' disabled one) still reading on it.
    p["push_off"] = p["lighter"]
    # A hot item of the white popup menus: a light tint in every style,
    # under the menus' dark text.
    p["menu_hot"] = mix(base, WHITE, 0.7) if dark_style else p["light"]
    # Edit fields are light in every style, under the edit's dark text; a
    # disabled one is a paler grey field, its grey text still reading.
    p["edit"] = mix(base, WHITE, 0.9) if dark_style else p["lighter"]
    p["edit_off"] = mix(base, WHITE, 0.78) if dark_style else p["face"]
    # The application menu's right pane lies beside the white command
    # column under the menus' dark text: a light grey in every style.
    p["main_pane"] = mix(base, WHITE, 0.82) if dark_style else p["light"]
    # An inactive window's frame and caption: paler than the active one's.
    # The dark styles' light and lighter greys lie too close together for
    # that: there the inactive frame is a plainly paler grey.
    p["frame_off"] = mix(base, WHITE, 0.7) if dark_style else p["lighter"]
    # The system's inactive caption colour: the inactive frame's caption in
    # the dark styles.
    p["inactive_caption"] = p["frame_off"] if dark_style else p["light"]
    # A dialog's body: the style's palest tone under the dialogs' dark
    # texts; in the dark styles a light grey of the style, not a middle one.
    p["dialog"] = mix(base, WHITE, 0.82) if dark_style else p["lighter"]
    # An inactive caption's text: quieter than the active one's, still
    # reading on the inactive caption ("frame_off").
    p["caption_text_off"] = mix(p["caption_text"], p["light"], 0.2)
    # Check boxes and radio buttons are light fields in every style, framed
    # darker, their dark mark plain on them; a disabled one a paler grey.
    p["check_face"] = mix(base, WHITE, 0.9)
    p["check_off"] = mix(base, WHITE, 0.8)
    return p


# ---------------------------------------------------------------- images

def png_bytes(width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for (r, g, b, a) in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
            chunk(b"IEND", b""))


# The fills of a renderer's states, by state index: a state shows the
# element plain, hot, pressed, checked, disabled, and so on.
STATE_FILLS = ["light", "hot", "pressed", "checked", "face", "hot_light", "pressed_light", "checked_light",
               "mid", "lighter", "shadow", "caption", "base"]


def frame_image(w, h, fill_top, fill_bottom, border, rounded=True, framed_sides=True):
    """One state: a vertical gradient framed by a one-pixel border; the
    four corner pixels transparent when rounded, the top two only when
    rounded is "top" (a caption, which joins the frame's sides below), the
    bottom two only when it is "bottom" (the frame's sides and bottom,
    drawn from under the caption).
    Without framed sides the border runs along the top and bottom only (an
    image stretched along its whole width); with "right" it closes the
    right side only (a part that ends a band another part begins)."""
    corner_rows = {"top": (0,), "bottom": (h - 1,)}.get(rounded, (0, h - 1))
    rows = []
    for y in range(h):
        t = y / max(h - 1, 1)
        fill = mix(fill_top, fill_bottom, t)
        row = []
        for x in range(w):
            left = framed_sides is True and x == 0
            right = framed_sides in (True, "right") and x == w - 1
            edge = y == 0 or y == h - 1 or left or right
            corner = (left or right) and (y in corner_rows)
            if corner and rounded and w > 2 and h > 2:
                row.append((0, 0, 0, 0))
            elif edge:
                row.append(border + (255,))
            else:
                row.append(fill + (255,))
        rows.append(row)
    return rows


# The marks of check boxes and radio buttons: their images come in groups
# of four states (plain, hot, pressed, disabled), a group per check state:
# a check box unchecked, checked (a tick), indeterminate (a square); a
# radio button off, on (a dot).
MARKS = {"check": [None, "check", "square"], "radio": [None, "dot"]}

# The tick of a check box: two pixels thick, clear of the frame.
CHECK_TICK = [".......##",
              "......##.",
              ".....##..",
              "#...##...",
              "##.##....",
              ".###.....",
              "..#......"]


def mark_shape(kind, w, h):
    if kind == "check":
        return pattern_points(CHECK_TICK, w, h)
    if kind == "square":
        cx, cy = (w - 1) / 2, (h - 1) / 2
        r = min(w, h) / 2 - 3.5
        return {(x, y) for y in range(h) for x in range(w) if abs(x - cx) <= r and abs(y - cy) <= r}
    if kind == "dot":
        # Round: its rows as wide as a circle through the pixels' middles.
        cx, cy = (w - 1) / 2, (h - 1) / 2
        r = (min(w, h) / 2 - 1.5) * 0.6 + 0.5
        return {(x, y) for y in range(h) for x in range(w) if (x - cx) ** 2 + (y - cy) ** 2 <= r * r}
    return glyph(kind, w, h)


CLEAR = (0, 0, 0, 0)


def category_tab_state(w, h, state, pal):
    """A category tab: an idle tab shows nothing of its own (the tabs lie on
    the frame); a hot or pressed one a light box; the active one the
    category's back, open at its foot so that it joins the category below
    (whose top row it covers) and framed above."""
    if state == 0:
        return [[CLEAR] * w for _ in range(h)]
    if state in (1, 2):
        fill = pal["hot_light"] if state == 1 else pal["hot"]
        return frame_image(w, h, mix(fill, WHITE, 0.6), fill, mix(fill, BLACK, 0.3))
    back_top = mix(pal["light"], WHITE, 0.45)  # the category back's first fill row
    border = pal["border"] if state != 4 else mix(pal["hot"], BLACK, 0.2)
    rows = []
    for y in range(h):
        fill = mix(mix(back_top, WHITE, 0.7), back_top, y / max(h - 1, 1))
        row = []
        for x in range(w):
            if y == 0 and x in (0, w - 1):
                row.append(CLEAR)
            elif y == 0 or x in (0, w - 1):
                row.append(border + (255,))
            else:
                row.append(fill + (255,))
        rows.append(row)
    return rows


# The 2010 look's tab images: hot (or pressed), active, active while the
# key tips show.
TAB_2010_STATES = (1, 3, 3)


def category_tab_state_2010(w, h, state, pal):
    """A category tab of the 2010 look: the active one as in the 2007 look;
    a hot one only a frame in the hot accent, its inside clear, so that
    its text keeps the bar's face it was made for."""
    if state != 0:
        return category_tab_state(w, h, TAB_2010_STATES[state], pal)
    border = mix(pal["hot"], BLACK, 0.2) + (255,)
    rows = []
    for y in range(h):
        row = []
        for x in range(w):
            corner = y == 0 and x in (0, w - 1)
            edge = y == 0 or x in (0, w - 1)
            row.append(border if edge and not corner else CLEAR)
        rows.append(row)
    return rows


def disc(w, h, fill_top, fill_bottom, ring, mark=None, mark_colour=None):
    """A round button filling the image, its outside transparent, with an
    optional glyph: "plus" or "minus" across its middle."""
    cx, cy = (w - 1) / 2, (h - 1) / 2
    r = min(w, h) / 2 - 0.5
    rows = []
    for y in range(h):
        fill = mix(fill_top, fill_bottom, y / max(h - 1, 1))
        row = []
        for x in range(w):
            d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
            arm = max(1.0, r * 0.55)
            across = abs(y - cy) < 0.8 and abs(x - cx) <= arm
            down = abs(x - cx) < 0.8 and abs(y - cy) <= arm
            if d > r:
                row.append(CLEAR)
            elif d > r - 1.2:
                row.append(ring + (255,))
            elif mark is not None and (across or (mark == "plus" and down)):
                row.append(mark_colour + (255,))
            else:
                row.append(fill + (255,))
        rows.append(row)
    return rows


def round_state(w, h, state, pal, mark=None):
    """The application button (no glyph: the program's icon is drawn over
    it) and the zoom buttons of the status bar (a dark plus or minus)."""
    if mark is None:
        fill = (mix(pal["base"], BLACK, 0.15), pal["hot"], pal["pressed"])[min(state, 2)]
        return disc(w, h, mix(fill, WHITE, 0.45), fill, mix(fill, BLACK, 0.35))
    fill = (pal["lighter"], pal["hot_light"], pal["pressed_light"])[min(state, 2)]
    # The glyph in the ring's dark colour on a light fill, white on a dark one.
    glyph_colour = mix(pal["dark"], BLACK, 0.3) if sum(fill) > 3 * 128 else WHITE
    return disc(w, h, mix(fill, WHITE, 0.4), fill, pal["dark"], mark, glyph_colour)

def round_image(image, border):
    """The square state made round: transparent outside the circle, the
    border colour on its rim."""
    h, w = len(image), len(image[0])
    # A little past the middle of the edge pixels, so that each side of
    # the circle is a short flat run, not a lone pixel sticking out.
    cx, cy, r = (w - 1) / 2, (h - 1) / 2, min(w, h) / 2 - 0.2
    out = []
    for y in range(h):
        row = []
        for x in range(w):
            d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
            if d > r:
                row.append((0, 0, 0, 0))
            elif d > r - 1:
                row.append(border + (255,))
            else:
                row.append(image[y][x])
        out.append(row)
    return out


def groove(w, h, pal, clear_ends=True):
    """A separator: a groove in the light fill it lies on, a shaded line
    beside a lit one along the image's length, clear at both ends unless
    the image is tiled end to end (`clear_ends` false). Three or more
    pixels across, it is a shaded line at either side with nothing between
    them: it marks the edges of what it is drawn round."""
    shade = readable(pal["shadow"], pal["light"], 3) + (255,)
    lit = mix(pal["light"], WHITE, 0.6) + (255,)
    across, length = (h, w) if w > h else (w, h)
    def pixel(a, l):
        if clear_ends and length > 2 and l in (0, length - 1):
            return CLEAR
        if across > 2:
            return shade if a in (0, across - 1) else CLEAR
        return shade if a == 0 else lit
    if w > h:
        return [[pixel(y, x) for x in range(w)] for y in range(h)]
    return [[pixel(x, y) for x in range(w)] for y in range(h)]


def renderer_pixels(desc, pal):
    w, h = desc["size"]
    rows = []
    shape = desc.get("shape")
    if shape is not None:
        for state in range(desc["states"]):
            if shape == "groove":
                rows += groove(w, h, pal)
            elif shape == "tab":
                rows += category_tab_state(w, h, state, pal)
            elif shape == "tab_2010":
                rows += category_tab_state_2010(w, h, state, pal)
            elif shape.startswith("marquee"):
                rows += marquee_state(w, h, state, pal, shape == "marquee_V")
            else:
                rows += round_state(w, h, state, pal, None if shape == "round" else shape)
        return w, h * desc["states"], rows
    fills = desc.get("fills") or STATE_FILLS
    marks = MARKS.get(desc.get("marks"))
    for state in range(desc["states"]):
        fill = pal[fills[state % len(fills)]]
        top = mix(fill, WHITE, 0.45)
        border = pal["border"] if state == 0 else mix(fill, BLACK, 0.35)
        if marks and state % 4 == 0:
            # A plain check box or radio button: its light field framed dark.
            border = readable(pal["dark"], pal["check_face"], 4.5, shades=False)
        image = frame_image(w, h, top, fill, border, desc.get("rounded", True), desc.get("framed_sides", True))
        if desc.get("marks") == "radio":
            image = round_image(image, border)
        kind = marks[state // 4] if marks and state // 4 < len(marks) else None
        if kind:
            # Dark on the light box in every style; a middle grey when
            # disabled, still plain on the paler box.
            ink = readable(mix(pal["base"], BLACK, 0.6), pal["check_face"], 9, shades=False)
            if state % 4 == 3:
                ink = mix(ink, fill, 0.4)
            for x, y in mark_shape(kind, w, h):
                image[y][x] = ink + (255,)
        if desc.get("mark"):
            draw_mark(image, 0, w, h, desc["mark"], pal["menu_text"])
        rows += image
    return w, h * desc["states"], rows


def outline(dx, dy, left, right, top, bottom):
    """The pixel at (dx, dy) lies on the outline of the box given by its
    sides, all relative to the image's centre."""
    on_side = (abs(dx - left) < 0.8 or abs(dx - right) < 0.8) and top - 0.8 < dy < bottom + 0.8
    on_edge = (abs(dy - top) < 0.8 or abs(dy - bottom) < 0.8) and left - 0.8 < dx < right + 0.8
    return on_side or on_edge


# Glyph shapes of the strips, drawn into each image: a function of the
# image size giving the set pixels.
def glyph(kind, w, h):
    cx, cy = (w - 1) / 2, (h - 1) / 2
    r = min(w, h) / 2 - 1.5
    points = set()
    for y in range(h):
        for x in range(w):
            dx, dy = x - cx, y - cy
            if kind == "cross":
                hit = abs(abs(dx) - abs(dy)) < 0.8 and abs(dx) <= r
            elif kind == "bar":
                hit = abs(dy - r * 0.6) < 1.0 and abs(dx) <= r
            elif kind == "box":
                hit = (abs(abs(dx) - r) < 0.8 and abs(dy) <= r) or (abs(abs(dy) - r) < 0.8 and abs(dx) <= r)
            elif kind == "boxes":
                # Two boxes, the front one lower left; of the one behind only
                # what the front one leaves uncovered.
                o = 2
                hit = (outline(dx, dy, -r, r - o, -r + o, r) or
                       (outline(dx, dy, -r + o, r, -r, r - o) and
                        not (-r - 0.8 < dx < r - o + 0.8 and -r + o - 0.8 < dy < r + 0.8)))
            elif kind == "check":
                hit = (abs(dy - (-dx) * 0.9 - r * 0.2) < 0.9 and dx > -r * 0.2) or (abs(dy - dx - r * 0.2) < 0.9 and dx <= -r * 0.2 and dx > -r)
            elif kind == "dot":
                hit = dx * dx + dy * dy <= (r * 0.6) ** 2
            elif kind == "disc":
                # The base look's 11-pixel disc in a 16-pixel image.
                hit = dx * dx + dy * dy <= (r * 0.85) ** 2
            elif kind == "grip":
                hit = x % 3 == 1 and y % 3 == 1
            elif kind == "arrow":
                hit = dy >= -r * 0.5 and abs(dx) <= (r * 0.5 - dy) * 0.9 and dy <= r * 0.5
            elif kind == "notch":
                # A triangle pointing left, its base the image's right edge,
                # as tall as the image.
                hit = abs(dy) <= (x + 1) * h / (2.0 * w)
            else:
                hit = abs(dx) <= r and abs(dy) <= r
            if hit:
                points.add((x, y))
    return points


ROW_COLOURS = ["text", "text_hot", "text_off", "window"]
MENU_MARKS = ["menu_text", "text_off"]


def size_grip(w, h, pal):
    """The status bar's corner: dots in the lower right triangle, each a
    dark 2 x 2 square with a light one showing one pixel below and right
    of it, so the grip reads as raised on the bar's back."""
    dark, light = pal["dark"], mix(pal["lighter"], WHITE, 0.6)
    img = [[(0, 0, 0, 0)] * w for _ in range(h)]
    cells_x, cells_y = w // 4, h // 4
    for cy in range(cells_y):
        for cx in range(cells_x):
            if (cells_x - 1 - cx) + (cells_y - 1 - cy) >= max(cells_x, cells_y):
                continue
            x0, y0 = w - 4 * (cells_x - cx) + 1, h - 4 * (cells_y - cy) + 1
            for colour, d in ((light, 1), (dark, 0)):
                for y in range(y0 + d, y0 + d + 2):
                    for x in range(x0 + d, x0 + d + 2):
                        if 0 <= x < w and 0 <= y < h:
                            img[y][x] = colour + (255,)
    return w, h, img


# The pin of menus and lists, standing (pinned) in a 12 x 12 image: the
# head with its lit and its shaded side, the plate, the needle below. The
# lying pin (not pinned) is the same turned, its needle to the left.
PIN_STANDING = ["............",
                "...######...",
                "...#...##...",
                "...#...##...",
                "...#...##...",
                "...#...##...",
                "...#...##...",
                "..########..",
                ".....##.....",
                ".....##.....",
                ".....##.....",
                "............"]


def pattern_points(rows, w, h):
    """The set pixels of a pattern of '#' rows, centred in w x h."""
    x0, y0 = (w - len(rows[0])) // 2, (h - len(rows)) // 2
    return {(x0 + x, y0 + y) for y, line in enumerate(rows) for x, ch in enumerate(line) if ch == "#"}


# The check mark of menus: a short stroke down and a long one up, two
# pixels thick.
CHECK_MARK = ["........##",
              ".......##.",
              "......##..",
              "##...##...",
              ".##.##....",
              "..###.....",
              "...#......"]


# The question mark of the help button, large and small: a hook over a
# stem, and the dot apart below it.
QUESTION_MARK = [".###.",
                 "#...#",
                 "....#",
                 "...#.",
                 "..#..",
                 "..#..",
                 ".....",
                 "..#.."]
QUESTION_MARK_SMALL = [".##.",
                       "#..#",
                       "..#.",
                       ".#..",
                       "....",
                       ".#.."]


def pin_points(kind, w, h):
    rows = PIN_STANDING
    if kind == "pin":
        n = len(rows)
        rows = ["".join(rows[n - 1 - x][y] for x in range(n)) for y in range(n)]
    return pattern_points(rows, w, h)


# Image colours by glyph: a disc (the image of an element without one of
# its own) is filled and edged; other glyphs are one colour.
DISC_EDGE = 0.45


def glyph_image(kind, w, h, colour):
    if kind in ("pin", "pin_pinned"):
        shape = pin_points(kind, w, h)
    elif kind == "menu_check":
        shape = pattern_points(CHECK_MARK, w, h)
    elif kind == "question":
        shape = pattern_points(QUESTION_MARK if h >= len(QUESTION_MARK) + 2 else QUESTION_MARK_SMALL, w, h)
    else:
        shape = glyph(kind, w, h)
    img = [[(colour + (255,)) if (x, y) in shape else (0, 0, 0, 0) for x in range(w)] for y in range(h)]
    if kind == "disc":
        edge = mix(colour, BLACK, DISC_EDGE) + (255,)
        for x, y in shape:
            if any((x + dx, y + dy) not in shape for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                img[y][x] = edge
    return img


def strip_pixels(desc, pal):
    w, h = desc["size"]
    if desc["glyph"] == "sizegrip":
        return size_grip(w, h, pal)
    if desc["glyph"] == "groove":
        return w, h, groove(w, h, pal, clear_ends=False)
    if desc["glyph"] == "etched":
        # A groove in the bar's back: a shaded column beside a lit one.
        back = mix(pal["light"], pal["lighter"], 0.5)
        columns = [mix(back, BLACK, 0.12), mix(back, WHITE, 0.35)]
        return w, h, [[columns[x % 2] + (255,) for x in range(w)] for _ in range(h)]
    count = desc["count"]
    by_rows = desc.get("rows", False)
    kinds = desc["glyph"] if isinstance(desc["glyph"], list) else [desc["glyph"]] * count
    images = []
    for i in range(count):
        roles = desc.get("row_colours") or ROW_COLOURS
        # Rows take their roles in turn; images side by side only when
        # their roles are given.
        colour = pal[roles[i % len(roles)]] if by_rows or desc.get("row_colours") else pal["text"]
        on, ratio = desc.get("on"), desc.get("ratio", 4.5)
        if on is not None:
            back = on[i % len(on)] if isinstance(on, list) else on
            colour = readable(colour, pal[back], ratio[i % len(ratio)] if isinstance(ratio, list) else ratio)
        images.append(glyph_image(kinds[i], w, h, colour))
    if by_rows:
        rows = [row for img in images for row in img]
        return w, h * count, rows
    rows = [[px for img in images for px in img[y]] for y in range(h)]
    return w * count, h, rows


# ---------------------------------------------------------------- the table

def R(base, w, h, corners=(2, 2, 2, 2), states=1, sides=None, interior=None, rounded=True, fills=None,
      framed_sides=True, marks=None, shape=None, mark=None):
    """fills: the palette roles of the states, when they are not the
    plain, hot, pressed ... order of STATE_FILLS. marks: "check" or
    "radio" for the boxes that carry their check state (see MARKS).
    shape: states drawn by a painter of their own ("tab", "round", "plus",
    "minus", "groove": a separator drawn at its own thickness). mark: a
    sign drawn in the middle of every state (see SIGNS)."""
    return {"kind": "renderer", "base": base, "size": (w, h), "corners": corners, "sides": sides,
            "interior": interior, "states": states, "rounded": rounded, "fills": fills,
            "framed_sides": framed_sides, "marks": marks, "shape": shape, "mark": mark}


# Signs of renderers, as rows of the pixels they set around the image's
# middle: the double arrow of a menu's "show all" item.
SIGNS = {
    "double_arrow": ["##....##",
                     ".##..##.",
                     "..####..",
                     "...##...",
                     "##....##",
                     ".##..##.",
                     "..####..",
                     "...##..."],
}


def draw_mark(rows, top, w, h, mark, colour):
    """Draws the sign centred in the state whose first row is `top`."""
    shape = SIGNS[mark]
    x0 = (w - len(shape[0])) // 2
    y0 = top + (h - len(shape)) // 2
    for dy, line in enumerate(shape):
        for dx, ch in enumerate(line):
            if ch == "#":
                rows[y0 + dy][x0 + dx] = colour + (255,)


# Frame parts whose images are the active window's and the inactive one's:
# an inactive window is paler, never in the hot colour.
ACTIVE_INACTIVE = ["light", "frame_off"]
# The status bar's back in either state: its separators are grooves made
# for these fills.
STATUS_ACTIVE_INACTIVE = ["light", "lighter"]


def I(base, w, h, count=1, rows=False, glyph_kind="dot", row_colours=None, on=None, ratio=4.5):
    """row_colours: the palette roles of the images, when they are not
    ROW_COLOURS (rows) or the text colour (images side by side).
    glyph_kind: one kind for every image, or a list of one per image.
    on: the palette role of the fill the glyphs are drawn on (one, or one
    per image), each glyph's colour moved until it reads there by `ratio`
    (one, or one per image), as a text on that fill does."""
    return {"kind": "images", "base": base, "size": (w, h), "count": count, "rows": rows, "glyph": glyph_kind,
            "row_colours": row_colours, "on": on, "ratio": ratio}


def C(role, on=None, ratio=4.5, disabled=False, dark_back=None):
    """A colour of the palette; with `on`, the palette role it is drawn
    on, and it is darkened or lightened until it reads there (`ratio`).
    disabled: a disabled text (see DISABLED_DARK_RATIO). dark_back: the
    palette role a disabled text stands on in the dark styles, when it is
    not `on`."""
    return {"kind": "colour", "role": role, "on": on, "ratio": ratio, "disabled": disabled, "dark_back": dark_back}


# Disabled texts of bars, buttons and tabs: quieter than the others, still
# reading on the bars' middle fill and on anything lighter. Thin smoothed
# strokes come out lighter than their colour: a colour at 4.5:1 leaves
# the strokes at about 3:1.
DISABLED_RATIO = 4.5
DISABLED = C("text_off", on="light", ratio=DISABLED_RATIO, disabled=True)
# The dark styles' bars are middle greys under near-black text: a disabled
# text darkened to 4.5:1 would be as dark as the enabled one. There it
# goes only as far as 3.3:1 on the back itself (its strokes about 3:1),
# a plainly lighter grey.
DISABLED_DARK_RATIO = 3.3
# The labels of bars and ribbon panels stand on the middle of the bar's
# gradient, not on its darker end: measured there, the dark styles'
# disabled label is a grey that plainly stands apart from the enabled one.
DISABLED_BAR = C("text_off", on="light", ratio=DISABLED_RATIO, disabled=True, dark_back="bar_mid")


def luminance(c):
    def channel(v):
        v /= 255.0
        return v / 12.92 if v <= 0.03928 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(v) for v in c)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def readable(text, back, ratio, shades=True):
    """The text colour, moved toward black or white (the one that stands
    out more from the back) until it stands out by the ratio from the back,
    from the light top of the back's renderer images and from the back's
    shades in the look's gradients (without `shades`: from the back only)."""
    backs = (mix(back, BLACK, 0.08), back, mix(back, WHITE, 0.45)) if shades else (back,)

    def worst(colour):
        return min(contrast(colour, b) for b in backs)
    extreme = BLACK if worst(BLACK) >= worst(WHITE) else WHITE
    for step in range(21):
        colour = mix(text, extreme, step / 20.0)
        if worst(colour) >= ratio:
            return colour
    return extreme


def colour_of(pal, value):
    colour = pal[value["role"]]
    if value.get("on") is None:
        return colour
    if value.get("disabled") and sum(pal["base"]) < 300:
        back = value.get("dark_back") or value["on"]
        return readable(colour, pal[back], DISABLED_DARK_RATIO, shades=False)
    return readable(colour, pal[value["on"]], value["ratio"])


def P(base, w, h, corners=(2, 2, 2, 2), states=1):
    """Parameters only: the description without a bitmap of its own."""
    return {"kind": "params", "size": (w, h), "corners": corners, "states": states}


def B(value):
    return {"kind": "bool", "value": value}


def N(value):
    return {"kind": "int", "value": value}


def T(value):
    return {"kind": "text", "value": value}


def S(w, h):
    return {"kind": "size", "value": (w, h)}


# The fills of check boxes and radio buttons, a group of four per check state.
CHECK_FILLS = ["check_face", "hot", "pressed", "check_off"]

# The fills of a hot popup menu item by state: plain, hot, pressed.
MENU_HOT_FILLS = ["menu_hot", "hot", "pressed"]
# A disabled item under the mouse: its frame on the white menu, with none
# of the tint that offers an item to be chosen.
MENU_HOT_OFF_FILLS = ["window", "hot", "pressed"]
# The back under a menu item's check: tinted, and for a disabled item its
# frame on the white menu.
MENU_CHECK_BACK_FILLS = ["light", "window"]

# The fills of push buttons by state.
PUSH_FILLS = ["light", "hot", "pressed", "checked", "face", "hot_light", "push_off", "checked_light"]
PALETTE_FILLS = ["light", "hot", "pressed", "push_off"]

# The fills of combo drop buttons by image: plain, hot, pressed, disabled
# (the face, as the style's disabled gradient), then the ribbon's
# alternate plain one.
COMBO_BUTTON_FILLS = ["light", "hot", "pressed", "face", "face", "hot_light"]

# The fills of the progress bar's parts.
PROGRESS_FILLS = {"BACK": "lighter", "NORMAL": "hot", "NORMAL_EXT": "pressed", "INFINITY": "hot"}

# The marquee: frames of a block that travels along the bar, one frame
# per step of the position; the rest of each frame is clear, so the
# back shows around the block.
MARQUEE_FRAMES = 10
MARQUEE_LENGTH = 60
MARQUEE_BLOCK = 15


def marquee_renderer(v):
    w, h = (MARQUEE_LENGTH, 12) if v == "" else (12, MARQUEE_LENGTH)
    return R("RB_PROGRESS_INFINITY" + v, w, h, (0, 0, 0, 0), MARQUEE_FRAMES, shape="marquee" + v)


def marquee_state(w, h, state, pal, vertical):
    """One frame: the fill's block, left to right along a horizontal bar,
    bottom to top along a vertical one; clear elsewhere."""
    length, across = (h, w) if vertical else (w, h)
    start = (length - MARQUEE_BLOCK) * state // (MARQUEE_FRAMES - 1)
    # Its ends unframed: the frame is stretched with the bar.
    block = frame_image(MARQUEE_BLOCK, across, mix(pal["hot"], WHITE, 0.45), pal["hot"], pal["border"],
                        rounded=False, framed_sides=False)
    rows = [[CLEAR] * w for _ in range(h)]
    for a in range(across):
        for l in range(MARQUEE_BLOCK):
            if vertical:
                rows[h - 1 - (start + l)][a] = block[a][l]
            else:
                rows[a][start + l] = block[a][l]
    return rows


# The fills of calculator keys by image: operator and memory keys (image
# 1) a deeper tone than the digits.
CALC_FILLS = ["light", "mid", "checked_light", "hot", "pressed"]

# Renderer state counts: the highest image index the drawing uses, plus one.
BUTTON_STATES = 6
# The two parts of a 2010 split button outside a group, by the 2010
# look's image: the part under the mouse, pressed or dropped command,
# checked, checked and hot, unused, the other part of a hot button. At
# rest nothing is drawn.
SPLIT_FILLS_2010 = ["hot", "pressed", "pressed", "checked", "face", "hot_light"]
CONTEXT_COLOURS = "ROYGBIV"
# The hue of each context colour set, in the order above.
CONTEXT_HUES = {"R": (214, 64, 64), "O": (232, 136, 40), "Y": (214, 184, 36), "G": (72, 160, 72),
                "B": (56, 116, 210), "I": (92, 72, 184), "V": (168, 72, 168)}


def context_palette(pal, letter, under_buttons=False, under_white=False, back=False):
    """The style's palette with its plain parts in a context colour's hue
    (darkened for the dark styles): a context category's tabs, caption and
    back show their colour; hot and pressed states keep the style's
    accents. A back under ribbon buttons (a context panel) carries their
    dark text in every style, so it stays light; a back under white text
    (the 2010 context caption) is dark in every style. In the dark styles
    the category's back, its panels and a collapsed panel's button
    (`back`, `under_buttons`) are the
    style's own greys tinted with the hue, not the hue itself: a grey look
    shows its context colour on the tabs and the caption."""
    hue = CONTEXT_HUES[letter]
    p = dict(pal)
    # Light texts of the dark styles need dark backs.
    dark_style = sum(pal["base"]) < 300
    shade = BLACK if dark_style else WHITE
    if dark_style and under_buttons:
        p["light"] = mix(pal["lighter"], hue, CONTEXT_DARK_PANEL_TINT)
    elif dark_style and back:
        p["light"] = mix(pal["light"], hue, CONTEXT_DARK_BACK_TINT)
    elif dark_style or under_white:
        p["light"] = mix(hue, BLACK, CONTEXT_DARK_SHADE)
    else:
        p["light"] = mix(hue, WHITE, 0.55)
    p["lighter"] = mix(hue, shade, 0.75)
    p["face"] = mix(hue, shade, 0.45)
    p["mid"] = mix(hue, shade, 0.35)
    p["base"] = hue
    p["border"] = mix(hue, BLACK, 0.2)
    return p


# How far the dark context backs go toward black.
CONTEXT_DARK_SHADE = 0.62
# How much of the hue the dark styles' context panels and category back
# take into their greys.
CONTEXT_DARK_PANEL_TINT = 0.12
CONTEXT_DARK_BACK_TINT = 0.18


def caption_buttons(suffix, side):
    return [
        ("ConstSize", S(side + 5, side + 3)),
        ("IconSize", S(side - 6, side - 6)),
        # Both sizes cut the same back images.
        ("RECT", T("0, 0, 23, 21")),
        ("CORNERS", T("3, 3, 3, 3")),
    ]


def layout():
    """The sections, in the order the readers look their values up."""
    tooltip = [
        ("BALLON", B(False)), ("DRAW_ICON", B(True)), ("DRAW_DESCRIPTION", B(True)), ("MAX_DESC_WIDTH", N(240)),
        ("ROUNDED_CORNERS", B(True)), ("BOLD_LABEL", B(True)), ("COLOR_FILL", C("lighter")),
        ("COLOR_FILLGRADIENT", C("light")), ("GRADIENT_ANGLE", N(90)), ("COLOR_TEXT", C("text", on="light")),
        ("COLOR_BORDER", C("border")), ("DRAW_SEPARATOR", B(True)),
    ]
    globals_ = [
        ("BarText", C("bar_text")), ("BarFace", C("face")), ("ActiveCaption", C("caption")),
        ("CaptionText", C("caption_text")), ("InactiveCaption", C("inactive_caption")),
        ("InactiveCaptionText", C("caption_text_off", on="inactive_caption")),
        ("BarShadow", C("shadow")), ("BarDkShadow", C("dark")), ("BarLight", C("lighter")), ("BarHilite", C("window")),
        ("FloatToolBarBorder", C("border")), ("HighlightGradientDark", C("hot")),
        ("HighlightGradientLight", C("hot_light")), ("HighlightDnGradientDark", C("pressed")),
        ("HighlightDnGradientLight", C("pressed_light")), ("HighlightCheckedGradientDark", C("checked")),
        ("HighlightCheckedGradientLight", C("checked_light")), ("PressedButtonBorder", C("dark")),
        ("Highlight", C("hot")), ("HighlightText", C("text", on="hot")), ("MenuShadowColor", C("shadow")),
        ("DlgBackColor", C("dialog")), ("DlgButtonsAreaColor", C("light")), ("TOOLTIP", tooltip),
    ]
    mainwnd = [
        ("CAPTION", [
            ("ActiveStart", C("caption")), ("ActiveFinish", C("light")), ("InactiveStart", C("light")),
            ("InactiveFinish", C("lighter")), ("ActiveText", C("caption_text", on="light")),
            ("InactiveText", C("caption_text_off", on="frame_off")),
            ("ActiveTitleText", C("caption_text", on="light")),
            ("InactiveTitleText", C("caption_text_off", on="frame_off")), ("TextCenter", B(True)),
            ("BORDER", R("MAINBRD_CAPTION", 16, 16, (4, 4, 4, 0), 2, fills=ACTIVE_INACTIVE, rounded="top")),
            ("APP_BORDER", R("MAINBRD_APPCAPTION", 16, 16, (4, 4, 4, 0), 4, fills=ACTIVE_INACTIVE, rounded="top")),
            ("BUTTONS", [("NORMAL", caption_buttons("", 18)), ("SMALL", caption_buttons("_S", 14))]),
        ]),
        # As wide as a padded sizing frame: the sides fill the whole border.
        ("BORDER", R("MAINBRD", 20, 20, (8, 8, 8, 8), 2, fills=ACTIVE_INACTIVE, rounded="bottom")),
        ("BORDER_MDICHILD", R("MDICHILDBRD", 20, 20, (8, 8, 8, 8), 2, fills=ACTIVE_INACTIVE, rounded="bottom")),
        ("BORDER_DIALOG", R("DIALOGBRD", 20, 20, (8, 8, 8, 8), 2, fills=ACTIVE_INACTIVE, rounded="bottom")),
        ("MainClientArea", C("shadow")),
    ]
    menu = [
        ("Light", C("window")), ("Rarely", C("lighter")), ("Border", C("border")), ("Separator1", C("shadow")),
        ("Separator2", C("window")), ("GroupBackground", C("light")), ("GroupText", C("text", on="light")),
        ("ItemBorder", C("hot")), ("BorderSize", N(1)),
        ("ItemBack", R("MENU_ITEM_BACK", 24, 8, (2, 2, 2, 2), 2, fills=MENU_CHECK_BACK_FILLS)),
        # Marks on the light menus and lists of every style: dark, the
        # disabled row in the disabled text colour, reading on the white
        # menu as that text does; pins lying, then standing (pinned).
        ("ItemCheck", I("MENU_ITEM_MARKER_C", 16, 16, 2, True, "menu_check", MENU_MARKS, "window", DISABLED_RATIO)),
        ("ItemRadio", I("MENU_ITEM_MARKER_R", 16, 16, 2, True, "dot", MENU_MARKS, "window", DISABLED_RATIO)),
        ("ItemPin", I("MENU_ITEM_PIN", 12, 12, 2, False, ["pin", "pin_pinned"], ["menu_text", "menu_text"])),
        ("ItemShowAll", R("MENU_ITEM_SHOWALL", 16, 12, (2, 2, 2, 2), 2, fills=["menu_face", "hot"],
                          mark="double_arrow")),
        ("Highlighted", R("MENU_BTN", 12, 12, (3, 3, 3, 3), 3, fills=MENU_HOT_FILLS)),
        ("HighlightedDisabled", R("MENU_BTN_DISABLED", 12, 12, (3, 3, 3, 3), 3, fills=MENU_HOT_OFF_FILLS)),
        ("ButtonBorder", R("MENU_BTN_V_SEPARATOR", 4, 12, (1, 2, 1, 2), 3)),
        ("ScrollBtn_T", R("MENU_BTN_SCROLL_T", 12, 10, (2, 2, 2, 2), 2)),
        ("ScrollBtn_B", R("MENU_BTN_SCROLL_B", 12, 10, (2, 2, 2, 2), 2)),
        ("TextNormal", C("menu_text")), ("TextHighlighted", C("menu_text_hot")),
        ("TextDisabled", C("text_off", on="window", ratio=DISABLED_RATIO)),
        # The glyph colours by their names: "Black" is the dark glyph drawn on
        # light backs (menus, hot and pressed buttons) in every style.
        ("COLORS", [("Black", C("menu_text")), ("Black2", C("menu_text_hot")), ("Gray", C("text_off")),
                    ("LtGray", C("lighter")), ("White", C("window")), ("DkGray", C("dark"))]),
    ]
    scroll = []
    for letter, name in (("H", "HORZ"), ("V", "VERT")):
        parts = []
        for variant in ("1", "2"):
            for part in ("BACK", "ITEM", "THUMB_BACK", "THUMB_ICON"):
                element = "%s_%s" % (part, variant)
                states = 4 if part in ("ITEM", "THUMB_BACK") else (2 if part == "THUMB_ICON" else 2)
                size = (8, 8) if part == "THUMB_ICON" else (16, 16)
                parts.append((element, R("SB_%s_%s" % (letter, element), size[0], size[1], (2, 2, 2, 2), states)))
        scroll.append((name, parts))
    bars = [
        ("DEFAULT", [("Bkgnd", C("face")), ("GradientLight", C("lighter")), ("GradientDark", C("light"))]),
        ("TOOLBAR", [
            ("GradientLight", C("lighter")), ("GradientDark", C("light")), ("GradientVertLight", C("bar_vert_light")),
            ("GradientVertDark", C("bar_vert_dark")), ("CustomizeButtonGradientLight", C("mid")),
            ("CustomizeButtonGradientDark", C("base")),
            # The grips lie on the bar's back.
            ("GRIPPER", I("GRIPPER", 4, 4, 1, False, "grip", on="light")),
            ("TEAR", I("TEAR", 8, 6, 1, False, "grip", on="light")),
            ("BUTTON", R("TB_BTN", 14, 14, (3, 3, 3, 3), 6)),
            # A hot button shows the light accent in every style.
            ("TextNormal", C("bar_text")), ("TextHighlighted", C("ribbon_text_hot")), ("TextDisabled", DISABLED_BAR),
            ("BottomLineColor", C("shadow")),
        ]),
        ("MENUBAR", [
            ("GradientLight", C("lighter")), ("GradientDark", C("light")), ("GradientVertLight", C("lighter")),
            ("GradientVertDark", C("light")), ("TextNormal", C("bar_text")), ("TextHighlighted", C("ribbon_text_hot")),
            ("TextDisabled", DISABLED_BAR), ("BUTTON", R("MB_BTN", 12, 12, (3, 3, 3, 3), 3)),
        ]),
        ("POPUPBAR", [
            ("BORDER", R("POPMENU_BRD", 10, 10, (3, 3, 3, 3))),
            ("RESIZEBAR", [
                ("BACK", R("POPMENU_RSB", 12, 10, (2, 2, 2, 2))),
                ("ICON_HV", I("POPMENU_RSB_ICON_HV", 8, 8, 1, False, "grip", on="light")),
                ("ICON_HVT", I("POPMENU_RSB_ICON_HVT", 8, 8, 1, False, "grip", on="light")),
                ("ICON_V", I("POPMENU_RSB_ICON_V", 8, 4, 1, False, "grip", on="light")),
            ]),
        ]),
        ("STATUSBAR", [
            # Drawn across the frame's bottom border, so its sides close the
            # frame's sides; the extended part only ends the band.
            ("BACK", R("SB_BACK", 8, 22, (1, 2, 1, 2), 2, fills=STATUS_ACTIVE_INACTIVE, rounded="bottom")),
            ("BACK_EXT", R("SB_BACK_EXT", 8, 22, (1, 2, 1, 2), 2, fills=["status_ext", "status_ext_inactive"],
                           rounded="bottom", framed_sides="right")),
            ("PANEBORDER", I("SB_PANEBRD", 2, 18, 1, False, "etched")),
            ("SIZEBOX", I("SB_SIZEBOX", 12, 12, 1, False, "sizegrip")),
            ("TextNormal", C("bar_text")), ("TextDisabled", DISABLED),
            ("TextExtendedDisabled", C("shadow", on="status_ext", ratio=3)),
        ]),
        ("CAPTIONBAR", [("GradientLight", C("lighter")), ("GradientDark", C("light")),
                        ("TextNormal", C("text", on="light")), ("TextMessage", C("text_hot", on="light"))]),
        ("SCROLLBAR", scroll),
    ]
    edit = [("BorderNormal", C("shadow")), ("BorderHighlighted", C("hot")), ("BorderDisabled", C("light")),
            ("Selection", C("hot_light"))]
    combo = [
        ("BorderNormal", C("shadow")), ("BorderHighlighted", C("hot")), ("BorderDisabled", C("light")),
        ("BorderPressed", C("pressed")), ("Selection", C("hot_light")),
        ("BUTTON", [
            ("GradientStartNormal", C("light")), ("GradientFinishNormal", C("lighter")),
            ("BtnBorderNormal", C("shadow")), ("IMAGE", R("COMBOBOX_BTN", 14, 16, (2, 2, 2, 2), BUTTON_STATES, fills=COMBO_BUTTON_FILLS)),
            ("GradientStartHighlighted", C("hot")), ("GradientFinishHighlighted", C("hot_light")),
            ("GradientStartDisabled", C("face")), ("GradientFinishDisabled", C("face")),
            ("GradientStartPressed", C("pressed")), ("GradientFinishPressed", C("pressed_light")),
            ("BtnBorderHighlighted", C("hot")), ("BtnBorderDisabled", C("light")), ("BtnBorderPressed", C("pressed")),
        ]),
    ]

    def task_group(prefix):
        return [
            ("CAPTION", [("DarkNormal", C(prefix + "base")), ("LightNormal", C("light")),
                         ("DarkHighlighted", C("hot")), ("LightHighlighted", C("hot_light")),
                         ("TextNormal", C("text")), ("TextHighlighted", C("text_hot"))]),
            ("AREA", [("DarkNormal", C("light")), ("LightNormal", C("lighter"))]),
        ]
    task = [
        ("GradientDark", C("light")), ("GradientLight", C("lighter")),
        ("GROUP", [("NORMAL", task_group("")), ("SPECIAL", task_group("")), ("BORDER", C("shadow"))]),
        ("SCROLL_BUTTON", R("TASKPANE_SCROLL_BTN", 12, 12, (2, 2, 2, 2), 3)),
    ]

    # Tabs are light, accent or white fills in every style (the active
    # one of a slanted or notebook tab is the window's white): their texts
    # are the ribbon buttons' dark ones.
    def tab_kind(base, flat):
        # 3D tabs: the active tab hot (under the pointer, or dragged) has
        # a picture of its own after the active one, warmer than both the
        # active and the inactive hot tab.
        button = R(base, 16, 16, (4, 4, 4, 1), 4) if flat else \
            R(base, 16, 16, (4, 4, 4, 1), 5, fills=["light", "hot", "pressed", "checked", "pressed_light"])
        values = [("BUTTON", button)]
        values += [(n, C(r)) for n, r in (("Face", "lighter"), ("Black", "dark"), ("Dark", "shadow"),
                                          ("DarkShadow", "border"), ("Light", "light"), ("Highlight", "window"))]
        if flat:
            values += [("BorderInnerNormal", C("light")), ("BorderInnerActive", C("window")),
                       ("BorderOuterNormal", C("shadow")), ("BorderOuterActive", C("border"))]
        values += [("TextActive", C("ribbon_text_hot")), ("TextInactive", C("ribbon_text")),
                   ("TextHighlighted", C("ribbon_text_hot"))]
        return values
    tabs = [
        ("TextColorActive", C("ribbon_text_hot")), ("TextColorInactive", C("ribbon_text")),
        ("TextColorHighlighted", C("ribbon_text_hot")),
        ("3D", tab_kind("TAB_3D", False)), ("FLAT", tab_kind("TAB_FLAT", True)),
    ]
    # Header texts lie on the light and middle fills and on the accents.
    header = [
        ("NormalStart", C("lighter")), ("NormalFinish", C("light")), ("NormalBorder", C("shadow")),
        ("TextNormal", C("bar_text")), ("HighlightedStart", C("hot_light")), ("HighlightedFinish", C("hot")),
        ("HighlightedBorder", C("hot")), ("TextHighlighted", C("ribbon_text_hot")), ("PressedStart", C("pressed")),
        ("PressedFinish", C("pressed_light")), ("PressedBorder", C("pressed")), ("TextPressed", C("ribbon_text_hot")),
    ]

    buttons = []
    for element, base, states in (
            ("BUTTON_GROUP_F", "RB_BTN_GRP_F", BUTTON_STATES), ("BUTTON_GROUP_M", "RB_BTN_GRP_M", BUTTON_STATES),
            ("BUTTON_GROUP_L", "RB_BTN_GRP_L", BUTTON_STATES), ("BUTTON_GROUP_S", "RB_BTN_GRP_S", BUTTON_STATES),
            ("BUTTON_GROUPMENU_F_C", "RB_BTN_GRPMENU_F_C", BUTTON_STATES),
            ("BUTTON_GROUPMENU_F_M", "RB_BTN_GRPMENU_F_M", BUTTON_STATES),
            ("BUTTON_GROUPMENU_M_C", "RB_BTN_GRPMENU_M_C", BUTTON_STATES),
            ("BUTTON_GROUPMENU_M_M", "RB_BTN_GRPMENU_M_M", BUTTON_STATES),
            ("BUTTON_GROUPMENU_L_C", "RB_BTN_GRPMENU_L_C", BUTTON_STATES),
            ("BUTTON_GROUPMENU_L_M", "RB_BTN_GRPMENU_L_M", BUTTON_STATES),
            ("BUTTON_NORMAL_S", "RB_BTN_NORMAL_S", BUTTON_STATES), ("BUTTON_NORMAL_B", "RB_BTN_NORMAL_B", BUTTON_STATES),
            ("BUTTON_DEFAULT", "RB_BTN_DEF", 4), ("BUTTON_DEFAULT_ICON", "RB_BTN_DEF_ICON", 1)):
        buttons.append((element, R(base, 16, 22 if element.endswith("_B") else 16, (3, 3, 3, 3), states)))
    # A filled disc, and a grey one for a disabled element.
    buttons.append(("BUTTON_DEFAULT_IMAGE", I("RB_BTN_DEF_IMAGE", 16, 16, 2, False, "disc",
                                              ["default_image", "text_off"])))
    buttons.append(("BUTTON_DEFAULT_QAT", R("RB_BTN_DEF_QAT", 16, 16, (3, 3, 3, 3), 4)))
    # Read only when the one above has no bitmap: its image is kept for a
    # style that leaves the one above out.
    buttons.append(("BUTTON_DEFAULT_QAT_ICON", R("RB_BTN_DEF_QAT_ICON", 16, 16, (3, 3, 3, 3))))
    for element, base in (("BUTTON_MENU_H_C", "RB_BTN_MENU_H_C"), ("BUTTON_MENU_H_M", "RB_BTN_MENU_H_M"),
                          ("BUTTON_MENU_V_C", "RB_BTN_MENU_V_C"), ("BUTTON_MENU_V_M", "RB_BTN_MENU_V_M")):
        buttons.append((element, R(base, 16, 16, (3, 3, 3, 3), BUTTON_STATES)))
    buttons += [
        # Drawn by their interior: no corners, so that the frame is drawn too.
        # States by four: plain, hot, pressed, disabled (greyed, never warm).
        ("BUTTON_CHECK", R("RB_BTN_CHECK", 13, 13, (0, 0, 0, 0), 13, marks="check", fills=CHECK_FILLS)),
        ("BUTTON_RADIO", R("RB_BTN_RADIO", 13, 13, (0, 0, 0, 0), 9, marks="radio", fills=CHECK_FILLS)),
        # Plain, hot, pressed, checked, checked hot, default, disabled
        # (quiet, never warm), default hot.
        ("BUTTON_PUSH", R("RB_BTN_PUSH", 16, 16, (3, 3, 3, 3), 8, fills=PUSH_FILLS)),
        ("BUTTON_GROUP", R("RB_BTN_GRP", 16, 16, (3, 3, 3, 3))),
        # A gallery's scroll and menu buttons: plain, hot, pressed, disabled
        # (quiet, never warm).
        ("BUTTON_PNL_T", R("RB_BTN_PALETTE_T", 14, 18, (2, 2, 2, 2), 4, fills=PALETTE_FILLS)),
        ("BUTTON_PNL_M", R("RB_BTN_PALETTE_M", 14, 18, (2, 2, 2, 2), 4, fills=PALETTE_FILLS)),
        ("BUTTON_PNL_B", R("RB_BTN_PALETTE_B", 14, 18, (2, 2, 2, 2), 4, fills=PALETTE_FILLS)),
        ("TextNormal", C("ribbon_text")), ("TextHighlighted", C("ribbon_text_hot")), ("TextDisabled", DISABLED_BAR),
    ]
    ribbon_edit = [
        ("Normal", C("edit")), ("Highlighted", C("window")), ("Disabled", C("edit_off")), ("Pressed", C("window")),
        ("BorderNormal", C("shadow")), ("BorderHighlighted", C("hot")), ("BorderDisabled", C("light")),
        ("BorderPressed", C("pressed")), ("Selection", C("hot_light")),
        ("BUTTON", [
            ("GradientStartNormal", C("light")), ("GradientFinishNormal", C("lighter")),
            ("BtnBorderNormal", C("shadow")), ("IMAGE", R("COMBOBOX_BTN", 14, 16, (2, 2, 2, 2), BUTTON_STATES, fills=COMBO_BUTTON_FILLS)),
            ("GradientStartHighlighted", C("hot")), ("GradientFinishHighlighted", C("hot_light")),
            ("GradientStartDisabled", C("face")), ("GradientFinishDisabled", C("face")),
            ("GradientStartPressed", C("pressed")), ("GradientFinishPressed", C("pressed_light")),
            ("BtnBorderHighlighted", C("hot")), ("BtnBorderDisabled", C("light")), ("BtnBorderPressed", C("pressed")),
        ]),
    ]
    context_sets = []
    for letter in CONTEXT_COLOURS:
        for base, size, corners, states in (("BTN_DEF", (16, 16), (3, 3, 3, 3), 4),
                                            ("CAT_CAPTION", (16, 16), (3, 3, 3, 3), 1),
                                            ("CAT_TAB", (16, 16), (4, 4, 4, 1), 6),
                                            ("CAT_BACK", (16, 24), (3, 3, 3, 3), 1)):
            context_sets.append(R("RB_CTX_%s_%s" % (letter, base), size[0], size[1], corners, states))
    ribbon = [
        ("CATEGORY", [
            ("BACK", R("RB_CAT_BACK", 16, 24, (3, 3, 3, 3))),
            # Idle tabs and those under the mouse lie on the frame's caption
            # border (a light box round the hot one in the 2007 look).
            ("TAB", [("BUTTON", R("RB_CAT_TAB", 16, 16, (4, 4, 4, 1), 6, shape="tab")),
                     ("TextNormal", C("text", on="light")), ("TextHighlighted", C("text_hot", on="light")),
                     ("TextActive", C("tab_text_active")), ("TextDisabled", DISABLED)]),
            ("TAB_SEPARATOR", R("RB_CAT_TAB_SEP", 2, 16, (0, 2, 0, 2), shape="groove")),
            ("BUTTON_PAGE_L", R("RB_BTN_PAGE_L", 12, 16, (2, 2, 2, 2), 3)),
            ("BUTTON_PAGE_R", R("RB_BTN_PAGE_R", 12, 16, (2, 2, 2, 2), 3)),
        ]),
        ("PANEL", [
            ("BACK", [("TOP", R("RB_PNL_BACK_T", 16, 24, (3, 3, 3, 0), 2)),
                      ("BOTTOM", R("RB_PNL_BACK_B", 16, 16, (3, 0, 3, 3), 2))]),
            # Panels are light in every style: their texts are the ribbon
            # buttons' dark ones.
            ("CAPTION", [("LAUNCH_BTN", R("RB_BTN_LAUNCH", 14, 14, (2, 2, 2, 2), 3)),
                         # Plain, hot, pressed and disabled, all on the
                         # button's plain image.
                         ("LAUNCH_ICON", I("RB_BTN_LAUNCH_ICON", 8, 8, 4, False, "arrow",
                                           ["text", "text_hot", "text_hot", "text_off"], "light", [4.5, 4.5, 4.5, 3])),
                         ("TextNormal", C("ribbon_text")), ("TextHighlighted", C("ribbon_text_hot"))]),
            ("SEPARATOR", I("RB_PNL_SEPARATOR", 2, 16, 1, False, "groove")),
            ("QAT", R("RB_PNL_QAT", 16, 16, (3, 3, 3, 3))),
            ("BUTTONS", buttons),
            ("EDIT", ribbon_edit),
            ("TextNormal", C("ribbon_text")), ("TextHighlighted", C("ribbon_text_hot")),
        ]),
        ("CONTEXT", [
            ("CATEGORY", [
                ("BACK", P("CAT_BACK", 16, 24)),
                ("TAB", [("BUTTON", P("CAT_TAB", 16, 16, (4, 4, 4, 1), 6)), ("TextNormal", C("text")),
                         ("TextHighlighted", C("text_hot", on="hot")), ("TextActive", C("tab_text_active"))]),
                ("CAPTION", [("BACK", P("CAT_CAPTION", 16, 16)), ("TextNormal", C("text"))]),
                ("BUTTON_DEFAULT", P("BTN_DEF", 16, 16, (3, 3, 3, 3), 4)),
            ]),
            ("PANEL", [
                ("BACK", [("TOP", R("RB_CTX_PNL_BACK_T", 16, 24, (3, 3, 3, 0), 2)),
                          ("BOTTOM", R("RB_CTX_PNL_BACK_B", 16, 16, (3, 0, 3, 3), 2))]),
                ("CAPTION", [("TextNormal", C("ribbon_text")), ("TextHighlighted", C("ribbon_text_hot"))]),
                ("TextNormal", C("ribbon_text")), ("TextHighlighted", C("ribbon_text_hot")),
            ]),
            ("SEPARATOR", R("RB_CTX_SEPARATOR", 2, 16, (0, 2, 0, 2), shape="groove")),
        ]),
        # Drawn by its interior alone: no corners, the whole round image.
        ("MAIN_BUTTON", R("RB_BTN_MAIN", 36, 36, (0, 0, 0, 0), 3, shape="round")),
        ("MAIN", [("Bkgnd", C("main_pane")), ("BACK", R("RB_PNL_MAIN", 16, 16, (3, 3, 3, 3))),
                  ("BORDER", R("RB_PNL_MAIN_BRD", 16, 16, (3, 3, 3, 3))),
                  ("BUTTON", R("RB_BTN_PNL_MAIN", 16, 16, (3, 3, 3, 3), 3))]),
        ("CAPTION", [("QA", R("RB_CAPTION_QA", 16, 20, (4, 4, 4, 4), 2, fills=ACTIVE_INACTIVE)),
                     ("QA_GLASS", R("RB_CAPTION_QA_GLASS", 16, 20, (4, 4, 4, 4), 2, fills=ACTIVE_INACTIVE))]),
        ("STATUS", [
            ("PANE_BUTTON", R("RB_BTN_STATUS_PANE", 12, 18, (2, 2, 2, 2), 3)),
            # The thumbs are drawn by their interior: no corners, so that
            # their outline, all that sets them off the bar, is drawn too.
            ("SLIDER", [(n, R("RB_SLIDER_" + n, 10, 12, (0, 0, 0, 0), 3))
                        for n in ("THUMB", "THUMB_H", "THUMB_T", "THUMB_R", "THUMB_V", "THUMB_L")] +
                       [("PLUS", R("RB_SLIDER_BTN_PLUS", 12, 12, (0, 0, 0, 0), 3, shape="plus")),
                        ("MINUS", R("RB_SLIDER_BTN_MINUS", 12, 12, (0, 0, 0, 0), 3, shape="minus"))]),
            # The fill and the marquee show the accent on the pale back,
            # the fill's leading edge its darker tone.
            ("PROGRESS", [(n + v, R("RB_PROGRESS_" + n + v, 10, 12, (2, 2, 2, 2), fills=[PROGRESS_FILLS[n]])
                           if n != "INFINITY" else marquee_renderer(v))
                          for v in ("", "_V") for n in ("BACK", "NORMAL", "NORMAL_EXT", "INFINITY")]),
        ]),
        ("BORDERS", [("QAT", R("RB_BRD_QAT", 12, 12, (3, 3, 3, 3))), ("FLOATY", R("RB_BRD_FLOATY", 12, 12, (3, 3, 3, 3))),
                     ("PANEL", R("RB_BRD_PNL", 12, 12, (3, 3, 3, 3)))]),
        ("KEYTIP", [("BACK", R("RB_KEYTIP_BACK", 12, 12, (3, 3, 3, 3))), ("TextNormal", C("text", on="light")),
                    ("TextDisabled", DISABLED)]),
        ("HYPERLINK", [("Inactive", C("link")), ("Active", C("link_hot")), ("StatusbarInactive", C("link")),
                       ("StatusbarActive", C("link_hot"))]),
    ]
    planner = [
        ("WorkColor", C("mid")), ("NcAreaColor", C("light")), ("NcLineColor", C("shadow")),
        ("NcTextColor", C("text", on="light")),
        ("TODAY", [("Caption1Start", C("hot_light")), ("Caption1Finish", C("hot")), ("Caption2Start", C("hot")),
                   ("Caption2Finish", C("pressed")), ("BorderColor", C("pressed"))]),
    ]

    def block(fill, text, gradient, border):
        return [("COLOR_FILL", C(fill)), ("COLOR_TEXT", C(text)), ("COLOR_FILLGRADIENT", C(gradient)),
                ("GRADIENT_ANGLE", N(90)), ("COLOR_BORDER", C(border))]
    grid = [
        ("HEADER", [
            ("NormalStart", C("lighter")), ("NormalFinish", C("light")), ("NormalBorder", C("shadow")),
            ("PressedStart", C("pressed_light")), ("PressedFinish", C("pressed")), ("PressedBorder", C("pressed")),
            ("ALL_AREA", [
                ("NormalBackStart", C("light")), ("NormalBackFinish", C("lighter")),
                ("PressedBackStart", C("pressed")), ("PressedBackFinish", C("pressed_light")),
                ("NormalBorderHighlighted", C("window")), ("NormalBorderShadow", C("shadow")),
                ("PressedBorderHighlighted", C("pressed_light")), ("PressedBorderShadow", C("dark")),
                ("NormalSignStart", C("mid")), ("NormalSignFinish", C("base")),
                ("PressedSignStart", C("pressed")), ("PressedSignFinish", C("dark")),
            ]),
            ("Separator", C("shadow")),
        ]),
        # The expand box's dark edges and its sign, on the box's white to
        # toolbar-light gradient: the sign reads there.
        ("ExpandBoxLight", C("window")), ("ExpandBoxDark", C("shadow", on="light", ratio=3)),
        ("LeftOffset", C("face")),
        ("GroupLine", C("shadow")), ("GroupSubLine", C("light")),
        # The grid's cells are white, light or accent fills: dark texts.
        ("COLORS", [
            ("EVEN_COLORS", block("window", "bar_text", "window", "light")),
            ("ODD_COLORS", block("lighter", "bar_text", "lighter", "light")),
            ("GROUP_COLORS", block("light", "bar_text", "lighter", "shadow")),
            ("GROUP_SEL_COLORS", block("hot", "bar_text", "hot_light", "pressed")),
            ("SEL_COLORS", block("hot_light", "bar_text", "hot_light", "hot")),
            ("HEADER_COLORS", block("lighter", "bar_text", "light", "shadow")),
            ("HEADER_SEL_COLORS", block("hot", "bar_text", "hot_light", "pressed")),
            ("OFFSET_COLORS", block("face", "bar_text", "face", "shadow")),
            ("COLOR_BACKGROUND", C("window")), ("COLOR_TEXT", C("bar_text")), ("COLOR_HEADER", C("light")),
            ("COLOR_H_LINE", C("light")), ("COLOR_V_LINE", C("light")), ("COLOR_PREVIEW_TEXT", C("shadow")),
        ]),
    ]
    outlook = [
        ("CAPTION", [("TextNormal", C("text", on="face"))]),
        ("PAGEBUTTON", [("BACK", R("OUTLOOK_BTN_PAGE", 16, 24, (2, 2, 2, 2), 4)),
                        ("TextNormal", C("text", on="light")), ("TextHighlighted", C("text_hot", on="hot")),
                        ("TextPressed", C("text_hot", on="pressed"))]),
        ("SPLITTER", [("BACK", R("OUTLOOK_SPLITTER", 16, 8, (2, 2, 2, 2)))]),
        ("BAR", [("BACK", R("OUTLOOK_BAR_BACK", 16, 16, (2, 2, 2, 2)))]),
    ]
    popup = [("GradientFillLight", C("lighter")), ("GradientFillDark", C("light"))]
    slider = [(n, R("SLIDER_" + n, 11, 18, (2, 2, 2, 2), 4))
              for n in ("THUMB_B", "THUMB_H", "THUMB_T", "THUMB_R", "THUMB_V", "THUMB_L")]
    # Keys by image: number, operator or memory, user, hot, pressed; each
    # kind's text reads on its key. The operator keys' tinted labels are
    # set in a thin font: their colour goes to 7:1.
    calculator = [("BUTTON", R("CALC_BTN", 16, 16, (3, 3, 3, 3), 5, fills=CALC_FILLS)),
                  ("TextNumber", C("text", on="light")), ("TextExtended", C("base", on="mid", ratio=7)),
                  ("TextUser", C("pressed", on="checked_light"))]
    sections = [
        ("GLOBALS", globals_), ("MAINWND", mainwnd), ("MENU", menu), ("BARS", bars), ("EDIT", edit),
        ("COMBO", combo), ("TASK", task), ("TABS", tabs), ("HEADER", header), ("RIBBON", ribbon),
        ("PLANNER", planner), ("GRID", grid), ("OUTLOOK", outlook), ("POPUP", popup), ("SLIDER", slider),
        ("CALCULATOR", calculator),
    ]
    return sections, context_sets


def _child(values, name):
    for child_name, child in values:
        if child_name == name:
            return child
    raise KeyError(name)


def _insert_after(values, after, entries):
    at = [n for n, _ in values].index(after) + 1
    values[at:at] = entries


def layout_2010():
    """The Office 2007 layout with the RIBBON vocabulary of the 2010 look:
    TAB_FRAME after the tab separator, one panel back (FULL), the minimize
    glyph and group separator in place of the button text colours, the tab
    glow, separator and panel of each context colour, and BACKSTAGE between
    MAIN and CAPTION."""
    sections, context_sets = layout()
    ribbon = _child(sections, "RIBBON")
    category = _child(ribbon, "CATEGORY")
    _insert_after(category, "TAB_SEPARATOR", [("TAB_FRAME", R("RB_CAT_TAB_FRAME", 16, 6, (2, 2, 2, 2)))])
    # The 2010 look's tabs have images of their own: hot, active, active
    # with key tips.
    category_tab = _child(category, "TAB")
    category_tab[:] = [(n, dict(v, states=len(TAB_2010_STATES), shape="tab_2010") if n == "BUTTON" else v)
                       for n, v in category_tab]
    panel = _child(ribbon, "PANEL")
    back = _child(panel, "BACK")
    back[:] = [("FULL", R("RB_PNL_BACK", 16, 40, (3, 3, 3, 3), 2))]
    buttons = _child(panel, "BUTTONS")
    buttons[:] = [(n, v) for n, v in buttons if n not in ("TextNormal", "TextHighlighted", "TextDisabled")]
    # Here the ribbon buttons take the toolbar's text colours.
    toolbar = _child(_child(sections, "BARS"), "TOOLBAR")
    toolbar[:] = [(n, C("ribbon_text") if n == "TextNormal" else C("ribbon_text_hot") if n == "TextHighlighted" else v)
                  for n, v in toolbar]
    # A plain button takes its images by the same rule (image 0 under the
    # mouse), so it is as warm as a split button's part under the mouse.
    buttons[:] = [(n, dict(v, fills=SPLIT_FILLS_2010) if n.startswith("BUTTON_MENU_") or n.startswith("BUTTON_NORMAL_")
                   else v) for n, v in buttons]
    # A grouped split button of the 2010 look draws a seventh image: a
    # focused button, and the part not under the mouse of a hot one.
    buttons[:] = [(n, dict(v, states=BUTTON_STATES + 1) if n.startswith("BUTTON_GROUPMENU_") else v)
                  for n, v in buttons]
    buttons += [("BUTTON_MINIMIZE_ICON", I("RB_BTN_MINIMIZE_ICON", 10, 10, 2, False, "arrow", on="light")),
                ("BUTTON_GROUP_SEPARATOR", R("RB_BTN_GRP_SEPARATOR", 2, 16, (0, 2, 0, 2), shape="groove"))]
    context_category = _child(_child(ribbon, "CONTEXT"), "CATEGORY")
    tab = _child(context_category, "TAB")
    # No box under an idle tab here: an idle context tab's name lies on the
    # bar's face; a hot one's on its light tint, in the ribbon buttons'
    # dark text.
    tab[:] = [(n, C("text", on="face") if n == "TextNormal" else C("ribbon_text_hot") if n == "TextHighlighted" else v)
              for n, v in tab]
    _insert_after(tab, "BUTTON", [("GLOW", P("CAT_TAB_GLOW", 24, 8))])
    _insert_after(context_category, "BUTTON_DEFAULT", [("SEPARATOR", P("CAT_SEPARATOR", 4, 16, (1, 2, 1, 2))),
                                                       ("PANEL", P("CAT_PANEL", 16, 40))])
    _insert_after(ribbon, "MAIN", [("BACKSTAGE", [
        ("PANEL_BACK", R("RB_BS_PNL_BACK", 16, 16, (3, 3, 3, 3))),
        ("BUTTON_NORMAL", R("RB_BS_BTN_NORMAL", 16, 16, (3, 3, 3, 3), 3)),
        ("BUTTON_VIEW", R("RB_BS_BTN_VIEW", 16, 16, (3, 3, 3, 3), 3)),
        # The marks of the selected view and list item: a notch as tall as
        # the image at their right edge.
        ("BUTTON_VIEW_ICON", I("RB_BS_BTN_VIEW_ICON", 8, 16, 1, False, "notch", on="light")),
        ("BUTTON_LIST_ICON", I("RB_BS_BTN_LIST_ICON", 8, 16, 1, False, "notch", on="light")),
        ("SEPARATOR_HORZ", I("RB_BS_SEP_H", 16, 1, 1, False, "groove")),
        ("SEPARATOR_VERT", I("RB_BS_SEP_V", 1, 16, 1, False, "groove")),
        ("BUTTON_PUSH", R("RB_BS_BTN_PUSH", 14, 14, (3, 3, 3, 3), 7)),
        # The commands' column is light in every style; hot and pressed
        # commands show the light accents.
        ("TextNormal", C("ribbon_text")), ("TextHighlighted", C("ribbon_text_hot")),
        ("TextActive", C("tab_text_active")), ("TextDisabled", DISABLED),
    ])])
    for letter in CONTEXT_COLOURS:
        for base, size, corners, states in (("CAT_TAB_GLOW", (24, 8), (2, 2, 2, 2), 1),
                                            ("CAT_SEPARATOR", (4, 16), (1, 2, 1, 2), 1),
                                            ("CAT_PANEL", (16, 40), (3, 3, 3, 3), 2)):
            context_sets.append(R("RB_CTX_%s_%s" % (letter, base), size[0], size[1], corners, states,
                                  shape="groove" if base == "CAT_SEPARATOR" else None))
    return sections, context_sets


# The caption buttons' glyph rows: normal, highlighted, pressed, and on an
# inactive caption, where they read as its text does. The fills under
# them: the active caption, the back's first and second images, the
# inactive caption.
SYS_BUTTON_ROWS = ["text", "text_hot", "text_off", "caption_text_off"]
SYS_BUTTON_BACKS = ["light", STATE_FILLS[0], STATE_FILLS[1], "frame_off"]
SYS_BUTTON_RATIOS = [4.5, 4.5, 4.5, 3]


# Images named by the readers rather than by an element of their own.
def extra_images():
    images = []
    for suffix, side in (("", 18), ("_S", 14)):
        for base, kind in (("SYS_BTN_CLOSE", "cross"), ("SYS_BTN_RESTORE", "boxes"), ("SYS_BTN_MAXIMIZE", "box"),
                           ("SYS_BTN_MINIMIZE", "bar"), ("SYS_BTN_HELP", "question")):
            images.append(I(base + suffix, side - 6, side - 6, 4, True, kind, SYS_BUTTON_ROWS, SYS_BUTTON_BACKS,
                            SYS_BUTTON_RATIOS))
        # The caption button backs share their names for both sizes.
    images.append(R("SYS_BTN_BACK", 23, 21, (3, 3, 3, 3), 4))
    images.append(R("SYS_BTN_CLOSE_BACK", 23, 21, (3, 3, 3, 3), 4))
    return images


# ---------------------------------------------------------------- writing

def fmt_colour(c):
    return "%d, %d, %d" % c


def write_text(sections, pal, prefix, number=2007, style_type=2):
    lines = ["<STYLE>", "  <VERSION>", "    <NUMBER>%d</NUMBER>" % number]
    if style_type is not None:
        lines.append("    <TYPE>%d</TYPE>" % style_type)
    lines += ["    <ID_PREFIX>%s</ID_PREFIX>" % prefix, "  </VERSION>"]
    manifest = []

    def value_text(value):
        kind = value["kind"]
        if kind == "colour":
            return fmt_colour(colour_of(pal, value))
        if kind == "bool":
            return "TRUE" if value["value"] else "FALSE"
        if kind == "int":
            return str(value["value"])
        if kind == "size":
            return "%d, %d" % value["value"]
        return value["value"]

    def emit(name, value, depth, path, skipped=False):
        pad = "  " * depth
        if isinstance(value, list):
            lines.append("%s<%s>" % (pad, name))
            after_image = False
            for child_name, child in value:
                emit(child_name, child, depth + 1, path + [child_name], skipped or after_image)
                # A drop button given as an image: the readers skip the
                # colours after it, which keep their defaults.
                after_image = after_image or (name == "BUTTON" and child_name == "IMAGE")
            lines.append("%s</%s>" % (pad, name))
            return
        kind = value["kind"]
        key = "/".join(path)
        # Read only when BUTTON_DEFAULT_QAT has no bitmap.
        skipped = skipped or key.endswith("BUTTON_DEFAULT_QAT_ICON")
        if kind in ("renderer", "params"):
            w, h = value["size"]
            lines.append("%s<%s>" % (pad, name))
            lines.append("%s  <RECT>0, 0, %d, %d</RECT>" % (pad, w, h))
            lines.append("%s  <CORNERS>%d, %d, %d, %d</CORNERS>" % ((pad,) + tuple(value["corners"])))
            lines.append("%s</%s>" % (pad, name))
            if kind == "renderer":
                manifest.append((key, "renderer", "%s %d, %d %d" % (value["base"], w, h, value["states"]), skipped))
            else:
                manifest.append((key, "params", "%d, %d" % (w, h), skipped))
        elif kind == "images":
            w, h = value["size"]
            lines.append("%s<%s>" % (pad, name))
            lines.append("%s  <SIZE>%d, %d</SIZE>" % (pad, w, h))
            lines.append("%s</%s>" % (pad, name))
            manifest.append((key, "images", "%s %d, %d %d" % (value["base"], w, h, value["count"]), skipped))
        else:
            text = value_text(value)
            lines.append("%s<%s>%s</%s>" % (pad, name, text, name))
            manifest.append((key, kind, text, skipped))

    for name, value in sections:
        emit(name, value, 1, [name])
    lines.append("</STYLE>")
    return "\n".join(lines) + "\n", manifest


def collect_images(value, out):
    if isinstance(value, list):
        for _, child in value:
            collect_images(child, out)
    elif value["kind"] in ("renderer", "images"):
        out.append(value)


def unique_images(sections, context_sets):
    images = []
    for _, value in sections:
        collect_images(value, images)
    images += context_sets + extra_images()
    # One image per name: a base named twice (the combo button of COMBO
    # and of the ribbon edit) is written once.
    unique = []
    seen = set()
    for image in images:
        if image["base"] not in seen:
            seen.add(image["base"])
            unique.append(image)
    return unique


def write_style(out_dir, style, sections, images, version, style_type, rc, manifest_lines):
    name_prefix, image_prefix = style[0], style[1]
    pal = palette(style)
    text, manifest = write_text(sections, pal, image_prefix, version, style_type)
    text_file = "%soffice%d.style" % (name_prefix.lower(), version)
    with open(os.path.join(out_dir, text_file), "w", newline="\n") as f:
        f.write(text)
    resource = "%sZER_IVO_OFFICE%d_STYLE" % (name_prefix, version)
    rc.append('%s STYLE_XML "%s"' % (resource, text_file))
    for key, kind, value, skipped in manifest:
        manifest_lines.append("%s\t%s\t%s\t%s" % (resource, key, kind + (":skipped" if skipped else ""), value))
    for image in images:
        base = image["base"]
        own = pal
        if base.startswith("RB_CTX_") and len(base) > 8 and base[8] == "_" and base[7] in CONTEXT_HUES:
            # The category's edge lines lie on its panels.
            # Panels, their edge lines and a collapsed panel's button carry
            # the ribbon buttons' dark text; so does a 2010 tab under the
            # mouse (its first image).
            dark_text = base.endswith(("_CAT_PANEL", "_CAT_SEPARATOR", "_BTN_DEF")) or (
                version == 2010 and base.endswith("_CAT_TAB"))
            own = context_palette(pal, base[7], dark_text,
                                  version == 2010 and base.endswith("_CAT_CAPTION"), base.endswith("_CAT_BACK"))
        if image["kind"] == "renderer":
            w, h, pixels = renderer_pixels(image, own)
        else:
            w, h, pixels = strip_pixels(image, own)
        file_name = (image_prefix + image["base"]).lower() + ".png"
        with open(os.path.join(out_dir, file_name), "wb") as f:
            f.write(png_bytes(w, h, pixels))
        rc.append('%s PNG "%s"' % (image_prefix + image["base"], file_name))
        manifest_lines.append("%s\t%s\t%s\t%d, %d" % (resource, "IMAGE:" + image_prefix + image["base"],
                                                      image["kind"], w, h))


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    if len(sys.argv) > 2 or (len(sys.argv) > 1 and sys.argv[1].startswith("-")):
        sys.exit("usage: %s [output folder]" % os.path.basename(sys.argv[0]))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "res", "looks")
    os.makedirs(out_dir, exist_ok=True)
    rc = ["// Generated by tools/looksart/make_looks.py: the Office 2007 and 2010 style",
          "// texts and their images. Do not edit; run the script again."]
    manifest_lines = []
    sections, context_sets = layout()
    images = unique_images(sections, context_sets)
    for style in STYLES:
        write_style(out_dir, style, sections, images, 2007, 2, rc, manifest_lines)
    sections, context_sets = layout_2010()
    images = unique_images(sections, context_sets)
    for style in STYLES_2010:
        write_style(out_dir, style, sections, images, 2010, None, rc, manifest_lines)
    with open(os.path.join(out_dir, "ruza_looks.rc"), "w", newline="\n") as f:
        f.write("\n".join(rc) + "\n")
    with open(os.path.join(out_dir, "manifest.txt"), "w", newline="\n") as f:
        f.write("# style resource <TAB> path <TAB> kind <TAB> value\n")
        f.write("\n".join(manifest_lines) + "\n")


if __name__ == "__main__":
    main()
