// Composite drawing calls: DrawEdge, DrawFocusRect, DrawFrameControl and
// DrawState.
#include "compose.h"

#include <cmath>

using namespace tgdi;

namespace {
// Edges are half-open: l = 3, r = 4 fills the single column 3. An empty or inverted rectangle
// draws nothing, so the glyph code below can pass computed extents without checking them.
void Solid(HDC hdc, int l, int t, int r, int b, COLORREF c) {
    DC* dc = GetDC(hdc);
    if (!dc || l >= r || t >= b) return;
    FillLogicalRect(dc, RECT{l, t, r, b}, c);
}

// (x1, y1) itself stays unpainted because LineTo leaves out its end point; callers aim one pixel
// past the last one they want. The DC's pen and current position are the same afterwards as
// before.
void Line(HDC hdc, int x0, int y0, int x1, int y1, COLORREF c) {
    HPEN pen = CreatePen(PS_SOLID, 1, c);
    HGDIOBJ old = SelectObject(hdc, pen);
    POINT cp{};
    MoveToEx(hdc, x0, y0, &cp);
    LineTo(hdc, x1, y1);
    MoveToEx(hdc, cp.x, cp.y, nullptr);
    // The old pen goes back before the delete, so the DC is not left holding a deleted handle.
    SelectObject(hdc, old);
    DeleteObject(pen);
}

// The pen has the brush's colour so that the border pixels, which a polygon fill alone would
// partly leave out, belong to the shape. R2_COPYPEN keeps a raster operation set by the caller
// from altering the colour.
void Polyfill(HDC hdc, const POINT* pts, int n, COLORREF c) {
    HPEN pen = CreatePen(PS_SOLID, 1, c);
    HBRUSH br = CreateSolidBrush(c);
    HGDIOBJ op = SelectObject(hdc, pen), ob = SelectObject(hdc, br);
    int rop = SetROP2(hdc, R2_COPYPEN);
    Polygon(hdc, pts, n);
    SetROP2(hdc, rop);
    SelectObject(hdc, op);
    SelectObject(hdc, ob);
    DeleteObject(pen);
    DeleteObject(br);
}

void Oval(HDC hdc, int l, int t, int r, int b, COLORREF fill, COLORREF outline, bool hasOutline) {
    HPEN pen = hasOutline ? CreatePen(PS_SOLID, 1, outline) : (HPEN)GetStockObject(NULL_PEN);
    HBRUSH br = CreateSolidBrush(fill);
    HGDIOBJ op = SelectObject(hdc, pen), ob = SelectObject(hdc, br);
    int rop = SetROP2(hdc, R2_COPYPEN);
    Ellipse(hdc, l, t, r, b);
    SetROP2(hdc, rop);
    SelectObject(hdc, op);
    SelectObject(hdc, ob);
    // Without an outline the pen is the shared stock NULL_PEN, which this function does not own;
    // only a pen created here is deleted.
    if (hasOutline) DeleteObject(pen);
    DeleteObject(br);
}

// One ring of an edge: top and left in `tl`, bottom and right in `br`.
void EdgeRing(HDC hdc, const RECT& r, COLORREF tl, COLORREF br, UINT flags) {
    // Left and top stop one pixel short, which gives the bottom-left and top-right corners to
    // `br`. In a 10 x 10 ring at the origin, `tl` covers rows and columns 0 to 8, while `br`
    // covers 0 to 9.
    if (flags & BF_LEFT) Solid(hdc, r.left, r.top, r.left + 1, r.bottom - 1, tl);
    if (flags & BF_TOP) Solid(hdc, r.left, r.top, r.right - 1, r.top + 1, tl);
    if (flags & BF_RIGHT) Solid(hdc, r.right - 1, r.top, r.right, r.bottom, br);
    if (flags & BF_BOTTOM) Solid(hdc, r.left, r.bottom - 1, r.right, r.bottom, br);
}
}  // namespace

// Works from the outside in: outer ring, inner ring, then the middle, with `r` shrinking after
// each ring. The caller's rectangle is written only under BF_ADJUST, and never for a diagonal.
BOOL DrawEdge(HDC hdc, LPRECT rc, UINT edge, UINT flags) {
    DC* dc = GetDC(hdc);
    if (!dc || !rc) return FALSE;
    RECT r = *rc;
    // Each ring is one pixel wide, so the count is also the inset per flagged side: 2 for
    // EDGE_RAISED, 1 for BDR_SUNKENOUTER alone.
    const int rings = ((edge & BDR_OUTER) ? 1 : 0) + ((edge & BDR_INNER) ? 1 : 0);
    // Callers place their content by the adjusted rectangle, so it has to come out the same even
    // when no pixel is drawn.
    if (NothingShows(dc)) {
        if ((flags & BF_DIAGONAL) == 0 && (flags & BF_ADJUST)) {
            if (flags & BF_LEFT) r.left += rings;
            if (flags & BF_TOP) r.top += rings;
            if (flags & BF_RIGHT) r.right -= rings;
            if (flags & BF_BOTTOM) r.bottom -= rings;
            *rc = r;
        }
        return TRUE;
    }
    COLORREF outerTL, outerBR, innerTL, innerBR;
    UINT outer = edge & BDR_OUTER, inner = edge & BDR_INNER;
    auto sc = [](int i) { return GetSysColor(i); };
    // Mono is tested before flat and wins when both are set, as can happen with the flags
    // DrawFrameControl builds.
    if (flags & BF_MONO) {
        outerTL = outerBR = sc(COLOR_WINDOWFRAME);
        innerTL = innerBR = sc(COLOR_WINDOW);
    } else if (flags & BF_FLAT) {
        outerTL = outerBR = sc(COLOR_BTNSHADOW);
        innerTL = innerBR = sc(COLOR_BTNFACE);
    } else {
        bool soft = (flags & BF_SOFT) != 0;
        // Whatever is not exactly BDR_RAISEDOUTER takes the sunken colours. That includes no outer
        // edge at all, where the colours go unused because the drawing below is guarded by
        // `outer`.
        if (outer == BDR_RAISEDOUTER) {
            outerTL = soft ? sc(COLOR_BTNHIGHLIGHT) : sc(COLOR_3DLIGHT);
            outerBR = sc(COLOR_3DDKSHADOW);
        } else {
            outerTL = soft ? sc(COLOR_3DDKSHADOW) : sc(COLOR_BTNSHADOW);
            outerBR = sc(COLOR_BTNHIGHLIGHT);
        }
        if (inner == BDR_RAISEDINNER) {
            innerTL = soft ? sc(COLOR_3DLIGHT) : sc(COLOR_BTNHIGHLIGHT);
            innerBR = sc(COLOR_BTNSHADOW);
        } else {
            innerTL = soft ? sc(COLOR_BTNSHADOW) : sc(COLOR_3DDKSHADOW);
            innerBR = sc(COLOR_3DLIGHT);
        }
    }
    if (flags & BF_DIAGONAL) {
        // A single diagonal line from the corner the flags name.
        int x0 = r.left, y0 = r.bottom - 1, x1 = r.right - 1, y1 = r.top;
        // Each of these names combines BF_DIAGONAL with two side bits, so the whole combination is
        // compared rather than tested for a single bit. If none matches, the line runs from bottom
        // left to top right, as initialised above.
        if ((flags & BF_DIAGONAL_ENDBOTTOMRIGHT) == BF_DIAGONAL_ENDBOTTOMRIGHT) {
            x0 = r.left; y0 = r.top; x1 = r.right - 1; y1 = r.bottom - 1;
        } else if ((flags & BF_DIAGONAL_ENDTOPLEFT) == BF_DIAGONAL_ENDTOPLEFT) {
            x0 = r.right - 1; y0 = r.bottom - 1; x1 = r.left; y1 = r.top;
        } else if ((flags & BF_DIAGONAL_ENDBOTTOMLEFT) == BF_DIAGONAL_ENDBOTTOMLEFT) {
            x0 = r.right - 1; y0 = r.top; x1 = r.left; y1 = r.bottom - 1;
        }
        // The diagonal path returns here, before the middle fill and the adjustment, so *rc keeps
        // its value.
        if (outer) Line(hdc, x0, y0, x1, y1, outerBR);
        return TRUE;
    }
    if (outer) {
        EdgeRing(hdc, r, outerTL, outerBR, flags);
        // Only the flagged sides move in, so the next ring and the middle still reach the
        // rectangle's border on the others. With EDGE_RAISED and BF_RECT, (0, 0, 20, 10) becomes
        // (1, 1, 19, 9) and then (2, 2, 18, 8).
        if (flags & BF_LEFT) ++r.left;
        if (flags & BF_TOP) ++r.top;
        if (flags & BF_RIGHT) --r.right;
        if (flags & BF_BOTTOM) --r.bottom;
    }
    if (inner) {
        EdgeRing(hdc, r, innerTL, innerBR, flags);
        if (flags & BF_LEFT) ++r.left;
        if (flags & BF_TOP) ++r.top;
        if (flags & BF_RIGHT) --r.right;
        if (flags & BF_BOTTOM) --r.bottom;
    }
    if (flags & BF_MIDDLE) Solid(hdc, r.left, r.top, r.right, r.bottom, GetSysColor((flags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE));
    if (flags & BF_ADJUST) *rc = r;
    return TRUE;
}

// Inverting is its own undo: a second call with the same rectangle is the usual way to remove the
// frame. That is why each pixel must be flipped exactly once per call.
BOOL DrawFocusRect(HDC hdc, const RECT* rc) {
    DC* dc = GetDC(hdc);
    if (!dc || !rc) return FALSE;
    SurfaceAccess s(dc);
    if (!s.Valid()) return TRUE;
    // From here on the work is in device pixels, so the frame is one pixel wide whatever the DC's
    // mapping.
    RECT r = ToDeviceRect(dc, *rc);
    if (r.left >= r.right || r.top >= r.bottom) return TRUE;
    const auto& clip = dc->Clip();
    // Every other pixel of the one-pixel frame is inverted.
    auto flip = [&](int x, int y) {
        // The pattern is anchored to the rectangle's own corner, so a repeated call hits the same
        // pixels. The top row of a frame four pixels wide flips columns 0 and 2.
        if (((x - r.left) + (y - r.top)) & 1) return;
        // This test must come before the row is touched: flip writes straight into the surface and
        // has no other bounds check.
        if (!rgn::Contains(clip, x, y)) return;
        uint32_t& p = s->Row(y)[x];
        p = Finish(*s, (p ^ 0x00FFFFFFu) & 0x00FFFFFFu);
    };
    for (int x = r.left; x < r.right; ++x) {
        flip(x, r.top);
        // In a frame one pixel high, top and bottom are the same row; a second flip would cancel
        // the first. The width is guarded in the same way below.
        if (r.bottom - 1 > r.top) flip(x, r.bottom - 1);
    }
    // The corners were already flipped with the top and bottom rows, so the sides leave them out.
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        flip(r.left, y);
        if (r.right - 1 > r.left) flip(r.right - 1, y);
    }
    AddBounds(dc, r);
    return TRUE;
}

// ---------------------------------------------------------------- frame controls
namespace {
void Triangle(HDC hdc, int cx, int cy, int size, int dir, COLORREF c) {
    // dir: 0 up, 1 down, 2 left, 3 right; size = half the base and the
    // height, so the glyph is size + 1 pixels deep, centred on (cx, cy).
    POINT p[3];
    // For odd sizes the longer part, `tip`, falls on the lower or right side in every direction.
    // With size 5, back is 2 and tip is 3: an up arrow has its apex at cy - 2 and its base at cy +
    // 3, from cx - 5 to cx + 5.
    const int back = size / 2, tip = size - size / 2;  // from the centre
    switch (dir) {
    case 0: p[0] = {cx, cy - back}; p[1] = {cx - size, cy + tip}; p[2] = {cx + size, cy + tip}; break;
    case 1: p[0] = {cx, cy + tip}; p[1] = {cx - size, cy - back}; p[2] = {cx + size, cy - back}; break;
    case 2: p[0] = {cx - back, cy}; p[1] = {cx + tip, cy - size}; p[2] = {cx + tip, cy + size}; break;
    default: p[0] = {cx + tip, cy}; p[1] = {cx - back, cy - size}; p[2] = {cx - back, cy + size}; break;
    }
    Polyfill(hdc, p, 3, c);
}

// Two 45-degree strokes, three pixels thick, meeting at `b`. For a 13 x 13 rectangle at the
// origin, s = 7 and t = 2, which gives a = (3, 5), b = (5, 7), e = (10, 2). The minimum of 3 for s
// keeps t at 1 or more, so the short stroke never vanishes.
void CheckMark(HDC hdc, const RECT& r, COLORREF c) {
    int w = r.right - r.left, h = r.bottom - r.top;
    int s = std::max(3, std::min(w, h) * 7 / 13);
    int x = r.left + (w - s) / 2, y = r.top + (h - s) / 2;
    int t = s / 3;
    POINT a{x, y + s / 2 - 1}, b{x + t, a.y + t}, e{x + s, b.y - (s - t)};
    for (int k = 0; k < 3; ++k) {
        Line(hdc, a.x, a.y + k, b.x, b.y + k, c);
        Line(hdc, b.x, b.y + k, e.x, e.y + k, c);
    }
}

void CaptionGlyph(HDC hdc, const RECT& r, UINT state, COLORREF c) {
    int w = r.right - r.left, h = r.bottom - r.top;
    int s = std::max(4, std::min(w, h) / 2);
    int x = r.left + (w - s) / 2, y = r.top + (h - s) / 2;
    if (state & DFCS_PUSHED) { ++x; ++y; }
    // The low byte picks the glyph; state bits such as DFCS_PUSHED and DFCS_INACTIVE lie above it.
    switch (state & 0xFF) {
    case DFCS_CAPTIONCLOSE:
        for (int k = 0; k < 2; ++k) {
            Line(hdc, x + k, y, x + s + k, y + s, c);
            // Runs upward to y - 1, which is exclusive, so that both strokes cover rows y to y + s
            // - 1. The loop repeats them one pixel to the right for thickness.
            Line(hdc, x + k, y + s - 1, x + s + k, y - 1, c);
        }
        break;
    case DFCS_CAPTIONMIN:
        Solid(hdc, x, y + s - 2, x + s, y + s, c);
        break;
    case DFCS_CAPTIONMAX:
        Solid(hdc, x, y, x + s, y + 2, c);
        Solid(hdc, x, y, x + 1, y + s, c);
        Solid(hdc, x + s - 1, y, x + s, y + s, c);
        Solid(hdc, x, y + s - 1, x + s, y + s, c);
        break;
    case DFCS_CAPTIONRESTORE: {
        // Two overlapping windows, each two thirds of the glyph. With s = 9, q is 6: the back one
        // starts 3 pixels right of x, the front one 3 pixels below y. The back one gets only its
        // top and right sides.
        int q = s * 2 / 3;
        RECT back{x + s - q, y, x + s, y + q}, front{x, y + s - q, x + q, y + s};
        Solid(hdc, back.left, back.top, back.right, back.top + 2, c);
        Solid(hdc, back.right - 1, back.top, back.right, back.bottom, c);
        Solid(hdc, front.left, front.top, front.right, front.top + 2, c);
        Solid(hdc, front.left, front.top, front.left + 1, front.bottom, c);
        Solid(hdc, front.right - 1, front.top, front.right, front.bottom, c);
        Solid(hdc, front.left, front.bottom - 1, front.right, front.bottom, c);
        break;
    }
    case DFCS_CAPTIONHELP: {
        // A question mark built from bars. With s = 8, the hook takes rows 0 to 3, the stem rows 4
        // and 5, row 6 stays open and the dot is row 7. At the minimum s of 4 the hook's right
        // side is empty and Solid skips it.
        int cx = x + s / 2;
        Solid(hdc, cx - s / 4, y, cx + s / 4, y + 1, c);
        Solid(hdc, cx + s / 4, y + 1, cx + s / 4 + 1, y + s / 2 - 1, c);
        Solid(hdc, cx, y + s / 2 - 1, cx + s / 4, y + s / 2, c);
        Solid(hdc, cx, y + s / 2, cx + 1, y + s * 3 / 4, c);
        Solid(hdc, cx, y + s - 1, cx + 1, y + s, c);
        break;
    }
    default:
        break;
    }
}
}  // namespace

// Returns FALSE only for a bad DC, a null rectangle or an unknown type; an unknown glyph within a
// known type still counts as drawn.
BOOL DrawFrameControl(HDC hdc, LPRECT rc, UINT type, UINT state) {
    DC* dc = GetDC(hdc);
    if (!dc || !rc) return FALSE;
    // The inset of 2 equals the two rings that `frame` would take off each side, and the return
    // value accepts the same types as the switch below.
    if (NothingShows(dc)) {
        // Only a push button's adjusted rectangle comes out.
        if (type == DFC_BUTTON && (state & 0x1F) == DFCS_BUTTONPUSH && (state & DFCS_ADJUSTRECT))
            InflateRect(rc, -2, -2);
        return type == DFC_BUTTON || type == DFC_CAPTION || type == DFC_SCROLL || type == DFC_MENU ||
               type == DFC_POPUPMENU;
    }
    RECT r = *rc;
    // A checked push button looks pressed too.
    bool pushed = (state & (DFCS_PUSHED | DFCS_CHECKED)) != 0;
    bool inactive = (state & DFCS_INACTIVE) != 0;
    COLORREF glyph = GetSysColor(inactive ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
    // BF_ADJUST shrinks the rectangle passed in to its interior. Cases that still need the full
    // extent afterwards pass a copy.
    auto frame = [&](RECT& f) {
        UINT flags = BF_RECT | BF_MIDDLE | BF_ADJUST | ((state & DFCS_FLAT) ? BF_FLAT : 0) |
                     ((state & DFCS_MONO) ? BF_MONO : 0);
        DrawEdge(hdc, &f, pushed ? EDGE_SUNKEN : EDGE_RAISED, flags);
    };
    switch (type) {
    case DFC_BUTTON: {
        UINT kind = state & 0x1F;
        if (kind == DFCS_BUTTONPUSH) {
            frame(r);
            if (state & DFCS_ADJUSTRECT) *rc = r;
            return TRUE;
        }
        // The square is flush left and centred vertically: in a 13 x 20 rectangle at the origin it
        // becomes (0, 3, 13, 16).
        int s = std::min(r.right - r.left, r.bottom - r.top);
        RECT box{r.left, r.top + (r.bottom - r.top - s) / 2, r.left + s, r.top + (r.bottom - r.top - s) / 2 + s};
        COLORREF face = GetSysColor((inactive || (state & DFCS_PUSHED)) ? COLOR_BTNFACE : COLOR_WINDOW);
        if (kind == DFCS_BUTTONRADIO || kind == DFCS_BUTTONRADIOIMAGE || kind == DFCS_BUTTONRADIOMASK) {
            if (kind == DFCS_BUTTONRADIOMASK) {
                Solid(hdc, box.left, box.top, box.right, box.bottom, RGB(255, 255, 255));
                Oval(hdc, box.left, box.top, box.right, box.bottom, RGB(0, 0, 0), RGB(0, 0, 0), true);
                return TRUE;
            }
            Oval(hdc, box.left, box.top, box.right, box.bottom, face, GetSysColor(COLOR_BTNSHADOW), true);
            if (state & DFCS_CHECKED) {
                // The dot is a third of the box but at least 2 pixels. A 13-pixel box gives d = 4,
                // spanning 4 to 8 around the centre 6.
                int d = std::max(2, s / 3);
                int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
                Oval(hdc, cx - d / 2, cy - d / 2, cx - d / 2 + d, cy - d / 2 + d, glyph, glyph, false);
            }
            return TRUE;
        }
        // Check boxes (and three-state ones, which show the check greyed).
        RECT b = box;
        // After this, `b` is the area inside the sunken edge, two pixels in on each side; both the
        // field and the check mark are sized from it.
        DrawEdge(hdc, &b, EDGE_SUNKEN, BF_RECT | BF_ADJUST | ((state & DFCS_FLAT) ? BF_FLAT : 0) | ((state & DFCS_MONO) ? BF_MONO : 0));
        Solid(hdc, b.left, b.top, b.right, b.bottom, (kind == DFCS_BUTTON3STATE && (state & DFCS_CHECKED)) ? GetSysColor(COLOR_BTNFACE) : face);
        if (state & DFCS_CHECKED) CheckMark(hdc, b, kind == DFCS_BUTTON3STATE ? GetSysColor(COLOR_BTNSHADOW) : glyph);
        return TRUE;
    }
    case DFC_CAPTION: {
        RECT f = r;
        frame(f);
        // Must follow the frame, whose middle fill would cover the glyph. It is centred in the
        // full `r`, not in the shrunken copy.
        CaptionGlyph(hdc, r, state, glyph);
        return TRUE;
    }
    case DFC_SCROLL: {
        UINT kind = state & 0x1F;
        if (kind == DFCS_SCROLLSIZEGRIP || kind == DFCS_SCROLLSIZEGRIPRIGHT) {
            Solid(hdc, r.left, r.top, r.right, r.bottom, GetSysColor(COLOR_BTNFACE));
            int s = std::min(r.right - r.left, r.bottom - r.top);
            // Diagonal ridges every 4 pixels, counted from the bottom-right corner, each a shadow
            // line with a highlight one pixel nearer the corner. A 13-pixel grip gets three, at k
            // = 2, 6 and 10.
            for (int k = 2; k < s; k += 4) {
                Line(hdc, r.right - 1, r.bottom - 1 - k, r.right - 1 - k, r.bottom - 1, GetSysColor(COLOR_BTNSHADOW));
                Line(hdc, r.right - 1, r.bottom - k, r.right - k, r.bottom - 1, GetSysColor(COLOR_BTNHIGHLIGHT));
            }
            return TRUE;
        }
        RECT f = r;
        frame(f);
        int w = r.right - r.left, h = r.bottom - r.top;
        int size = std::max(2, std::min(w, h) / 4);
        int cx = r.left + w / 2 + (pushed ? 1 : 0), cy = r.top + h / 2 + (pushed ? 1 : 0);
        // Down is the fallback, so a combo box button gets the down arrow as well.
        int dir = kind == DFCS_SCROLLUP ? 0 : kind == DFCS_SCROLLLEFT ? 2 : kind == DFCS_SCROLLRIGHT ? 3 : 1;
        // The highlight copy goes first so that the shadow-coloured arrow overlaps it and looks
        // engraved.
        if (inactive) Triangle(hdc, cx + 1, cy + 1, size, dir, GetSysColor(COLOR_BTNHIGHLIGHT));
        Triangle(hdc, cx, cy, size, dir, inactive ? GetSysColor(COLOR_BTNSHADOW) : glyph);
        return TRUE;
    }
    case DFC_MENU:
    case DFC_POPUPMENU: {
        // Menu glyphs are black shapes on white, for use as masks.
        Solid(hdc, r.left, r.top, r.right, r.bottom, RGB(255, 255, 255));
        int w = r.right - r.left, h = r.bottom - r.top;
        int cx = r.left + w / 2, cy = r.top + h / 2;
        switch (state & 0x1F) {
        case DFCS_MENUARROW:
        case DFCS_MENUARROWRIGHT:
            // DFCS_MENUARROWRIGHT points left: it is the submenu arrow for right-to-left menus.
            Triangle(hdc, cx, cy, std::max(2, std::min(w, h) / 4), (state & 0x1F) == DFCS_MENUARROW ? 3 : 2, RGB(0, 0, 0));
            break;
        case DFCS_MENUCHECK:
            CheckMark(hdc, r, RGB(0, 0, 0));
            break;
        case DFCS_MENUBULLET: {
            int d = std::max(2, std::min(w, h) / 3);
            Oval(hdc, cx - d / 2, cy - d / 2, cx - d / 2 + d, cy - d / 2 + d, RGB(0, 0, 0), RGB(0, 0, 0), false);
            break;
        }
        default:
            break;
        }
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// ---------------------------------------------------------------- DrawState
namespace {
// Draws the item in black on white into a mask-sized work bitmap and
// returns its pixels (non-white = shape).
bool RenderItem(HDC hdc, DRAWSTATEPROC proc, LPARAM data, WPARAM wdata, int cx, int cy, UINT type, UINT flags,
                std::vector<uint32_t>& px, std::vector<uint8_t>& shape) {
    HDC mem = CreateCompatibleDC(hdc);
    // Top-down rows of 32-bit pixels let `bits` be read as one array, with pixel (i, j) at j * cx
    // + i.
    BITMAPINFO bi = TopDownDib32(cx, cy);
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(hdc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bmp) {
        DeleteDC(mem);
        return false;
    }
    HGDIOBJ ob = SelectObject(mem, bmp);
    RECT all{0, 0, cx, cy};
    // White means "not part of the shape", so the whole bitmap must start white; white parts of
    // the item itself also drop out.
    FillRect(mem, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    // A new memory DC has the default font; the target's font makes the text match what DrawStateW
    // measured.
    SelectObject(mem, GetCurrentObject(hdc, OBJ_FONT));
    SetTextColor(mem, RGB(0, 0, 0));
    SetBkMode(mem, TRANSPARENT);
    switch (type) {
    case DST_TEXT:
    case DST_PREFIXTEXT: {
        UINT dt = DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOCLIP | (type == DST_TEXT ? DT_NOPREFIX : 0);
        if (flags & DSS_HIDEPREFIX) dt |= DT_HIDEPREFIX;
        if (flags & DSS_PREFIXONLY) dt |= DT_PREFIXONLY;
        DrawTextW(mem, (LPCWSTR)data, wdata ? (int)wdata : -1, &all, dt);
        break;
    }
    case DST_ICON:
        DrawIconEx(mem, 0, 0, (HICON)data, cx, cy, 0, nullptr, DI_NORMAL);
        break;
    case DST_BITMAP: {
        HDC src = CreateCompatibleDC(hdc);
        HGDIOBJ o = SelectObject(src, (HBITMAP)data);
        BitBlt(mem, 0, 0, cx, cy, src, 0, 0, SRCCOPY);
        SelectObject(src, o);
        DeleteDC(src);
        break;
    }
    default:
        if (proc) proc(mem, data, wdata, cx, cy);
        break;
    }
    // The pixels are copied out now because `bits` belongs to the bitmap, which is deleted below.
    px.assign(static_cast<uint32_t*>(bits), static_cast<uint32_t*>(bits) + (size_t)cx * cy);
    shape.resize(px.size());
    // The top byte is masked off so that alpha left by drawing does not make a white pixel count
    // as shape.
    for (size_t i = 0; i < px.size(); ++i) shape[i] = (px[i] & 0x00FFFFFF) != 0x00FFFFFF;
    SelectObject(mem, ob);
    DeleteObject(bmp);
    DeleteDC(mem);
    return true;
}

// `shape` holds cx * cy entries without row padding, hence cx as the row stride. Coverage is all
// or nothing, so edges are not smoothed.
void PaintShape(HDC hdc, int x, int y, int cx, int cy, const std::vector<uint8_t>& shape, COLORREF c) {
    DC* dc = GetDC(hdc);
    std::vector<uint8_t> cov(shape.size());
    for (size_t i = 0; i < shape.size(); ++i) cov[i] = shape[i] ? 255 : 0;
    BlendCoverage(dc, x, y, cov.data(), cx, cy, cx, c);
}
}  // namespace

BOOL DrawStateW(HDC hdc, HBRUSH brush, DRAWSTATEPROC proc, LPARAM data, WPARAM wdata, int x, int y, int cx, int cy,
                UINT flags) {
    DC* dc = GetDC(hdc);
    if (!dc) return FALSE;
    UINT type = flags & 0x000F;
    // The item's own size when none is given.
    if (cx == 0 || cy == 0) {
        SIZE sz{0, 0};
        if (type == DST_TEXT || type == DST_PREFIXTEXT) {
            const wchar_t* t = (LPCWSTR)data;
            int n = wdata ? (int)wdata : (t ? (int)wcslen(t) : 0);
            RECT r{0, 0, 0, 0};
            DrawTextW(hdc, t, n, &r, DT_CALCRECT | DT_SINGLELINE | (type == DST_TEXT ? DT_NOPREFIX : 0));
            sz = SIZE{r.right - r.left, r.bottom - r.top};
        } else if (type == DST_ICON) {
            if (Icon* ic = tgdi::GetIcon((HICON)data)) sz = SIZE{ic->width, ic->height};
        } else if (type == DST_BITMAP) {
            if (auto* b = As<Bitmap>((HBITMAP)data, OBJ_BITMAP)) sz = SIZE{b->width, b->height};
        }
        // Only the missing dimension is filled in; one the caller gave stays.
        if (cx == 0) cx = sz.cx;
        if (cy == 0) cy = sz.cy;
    }
    // An item without a size draws nothing and still succeeds. Callback items have no size of
    // their own, so their caller must give both cx and cy.
    if (cx <= 0 || cy <= 0) return TRUE;
    // The prefix flags are left out of `st` because they only change how text is drawn; text with
    // just DSS_HIDEPREFIX still takes the direct path.
    UINT st = flags & (DSS_DISABLED | DSS_UNION | DSS_MONO);
    if (st == DSS_NORMAL) {
        switch (type) {
        case DST_TEXT:
        case DST_PREFIXTEXT: {
            RECT r{x, y, x + cx, y + cy};
            UINT dt = DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOCLIP | (type == DST_TEXT ? DT_NOPREFIX : 0);
            if (flags & DSS_HIDEPREFIX) dt |= DT_HIDEPREFIX;
            if (flags & DSS_PREFIXONLY) dt |= DT_PREFIXONLY;
            DrawTextW(hdc, (LPCWSTR)data, wdata ? (int)wdata : -1, &r, dt);
            return TRUE;
        }
        case DST_ICON:
            return DrawIconEx(hdc, x, y, (HICON)data, cx, cy, 0, nullptr, DI_NORMAL);
        case DST_BITMAP: {
            HDC src = CreateCompatibleDC(hdc);
            HGDIOBJ o = SelectObject(src, (HBITMAP)data);
            BitBlt(hdc, x, y, cx, cy, src, 0, 0, SRCCOPY);
            SelectObject(src, o);
            DeleteDC(src);
            return TRUE;
        }
        default:
            if (proc) {
                POINT old{};
                // The callback draws from (0, 0) both here and in RenderItem, so the origin is
                // moved for the call and then put back.
                OffsetViewportOrgEx(hdc, x, y, &old);
                proc(hdc, data, wdata, cx, cy);
                SetViewportOrgEx(hdc, old.x, old.y, nullptr);
            }
            return TRUE;
        }
    }
    std::vector<uint32_t> px;
    std::vector<uint8_t> shape;
    // Every effect goes through a mask, so the item's own colours are lost and only its outline
    // and holes survive.
    if (!RenderItem(hdc, proc, data, wdata, cx, cy, type, flags, px, shape)) return FALSE;
    // Disabled takes priority over union and mono, and ignores the brush.
    if (st & DSS_DISABLED) {
        // Embossed: the shape in highlight one pixel down and right, then
        // in shadow on top.
        PaintShape(hdc, x + 1, y + 1, cx, cy, shape, GetSysColor(COLOR_BTNHIGHLIGHT));
        PaintShape(hdc, x, y, cx, cy, shape, GetSysColor(COLOR_BTNSHADOW));
        return TRUE;
    }
    COLORREF c = GetSysColor(COLOR_WINDOWTEXT);
    Ink ink;
    // A pattern brush contributes just its first pixel's colour. With no brush, or one that can't
    // be realized, the window text colour stays.
    if (brush && RealizeBrush(dc, brush, ink)) c = ToColorRef(ink.solid ? ink.color : ink.pat[0]);
    // Pixels with an odd i + j are cleared: row 0 keeps columns 0, 2, 4 and row 1 keeps 1, 3, 5.
    // DSS_MONO alone skips this and paints the full shape.
    if (st & DSS_UNION) {
        // Dithered: every other pixel of the shape in the brush colour.
        for (int j = 0; j < cy; ++j)
            for (int i = 0; i < cx; ++i)
                if ((i + j) & 1) shape[(size_t)j * cx + i] = 0;
    }
    PaintShape(hdc, x, y, cx, cy, shape, c);
    return TRUE;
}
