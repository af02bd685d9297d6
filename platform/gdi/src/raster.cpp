// Lines, shapes, rectangle and region fills, pixels and flood fills.
#include "raster.h"

#include "kernels.h"

#include <cmath>
#include <cstring>

namespace tgdi {

// ---------------------------------------------------------------- inks
bool RealizeBrush(DC* dc, HBRUSH h, Ink& ink) {
    // Turns a brush handle into an Ink in the target's pixel values, starting from an empty one so
    // that nothing of an earlier use remains. False means there is nothing to paint with: no brush
    // handle, a null brush or a pattern without pixels. The shape calls then skip the inside,
    // while FillRect and its like return FALSE.
    ink = Ink{};
    // Small handle values are system colour numbers plus one, the Windows convention for brushes.
    // Handle 6 stands for colour index 5. This must come before the handle is looked up as an
    // object.
    if ((uintptr_t)h >= 1 && (uintptr_t)h <= 31) h = GetSysColorBrush((int)(uintptr_t)h - 1);
    auto* b = As<Brush>(h, OBJ_BRUSH);
    if (!b) return false;
    POINT org = dc->st.brushOrg;
    // The brush origin is relative to the DC, and adding the DC's own origin anchors the pattern
    // in surface coordinates, which are what FillInk passes to the ink.
    ink.ox = org.x + dc->dcOrg.x;
    ink.oy = org.y + dc->dcOrg.y;
    switch (b->style) {
    case BS_NULL:
        return false;
    case BS_SOLID:
        // A brush marked dcBrush has no fixed colour; it takes the one set in the DC at the time
        // of drawing.
        ink.color = DevicePixel(dc, b->dcBrush ? dc->st.dcBrushColor : b->color);
        return true;
    case BS_HATCHED: {
        ink.solid = false;
        // A hatch is an 8 by 8 cell. A set pixel gets the brush colour and the rest the background
        // colour, with skip marking the ones a transparent background leaves alone.
        ink.w = ink.h = 8;
        ink.pat.resize(64);
        ink.skip.assign(64, 0);
        uint32_t fg = DevicePixel(dc, b->color), bg = DevicePixel(dc, dc->st.bkColor);
        bool transparent = dc->st.bkMode == TRANSPARENT;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                bool on = false;
                switch (b->hatch) {
                case HS_HORIZONTAL: on = y == 7; break;
                case HS_VERTICAL: on = x == 7; break;
                case HS_FDIAGONAL: on = x == y; break;
                case HS_BDIAGONAL: on = x + y == 7; break;
                case HS_CROSS: on = x == 7 || y == 7; break;
                default: on = x == y || x + y == 7; break;
                }
                ink.pat[(size_t)y * 8 + x] = on ? fg : bg;
                ink.skip[(size_t)y * 8 + x] = (!on && transparent) ? 1 : 0;
            }
        // With an opaque background no pixel of the cell is left out, so the mask is dropped.
        if (!transparent) ink.skip.clear();
        return true;
    }
    default: {
        if (b->pat.empty()) return false;
        ink.solid = false;
        ink.w = b->patW;
        ink.h = b->patH;
        // The pattern is copied because its values are changed below for this DC, and the brush
        // may be used on others.
        ink.pat = b->pat;
        Bitmap* t = dc->Target();
        bool monoDst = t && t->mono;
        // In a monochrome pattern a zero takes the DC's text colour and a nonzero value the
        // background colour. Both are looked up on each use, so a later colour change affects the
        // same brush.
        if (b->patMono) {
            uint32_t fg = DevicePixel(dc, dc->st.textColor), bg = DevicePixel(dc, dc->st.bkColor);
            for (auto& p : ink.pat) p = p ? bg : fg;
        } else if (monoDst) {
            // A colour pattern is reduced to the target's two values here, once for the cell
            // instead of once for each pixel painted.
            for (auto& p : ink.pat) p = ToMono(p);
        }
        return true;
    }
    }
}

RECT ToDeviceRect(DC* dc, const RECT& r) {
    // Both corners are mapped and then sorted, so an inverted rectangle and a mirrored DC give a
    // proper one. Calls that must draw nothing for an inverted rectangle, such as FillRect, map
    // their corners themselves.
    POINT a = dc->ToDevice(r.left, r.top), b = dc->ToDevice(r.right, r.bottom);
    return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// The fill that the rectangle, region and outline code ends in. The rectangle is in surface pixels
// and may reach beyond the surface or the clip, as ForClip hands on only the parts inside. The
// DC's bounds get the rectangle as it was before clipping.
void FillInk(DC* dc, const Surface& s, const RECT& r, const Ink& ink, int rop2) {
    AddBounds(dc, r);
    ForClip(dc, r, [&](const RECT& c) {
        int n = c.right - c.left;
        // A plain colour that simply replaces the target needs no reading and no pattern, so whole
        // blocks are set at once.
        if (ink.solid && rop2 == R2_COPYPEN) {
            FillBlock(s.Row(c.top) + c.left, s.stride, (size_t)n, (size_t)(c.bottom - c.top), Finish(s, ink.color));
            return;
        }
        for (int y = c.top; y < c.bottom; ++y) {
            uint32_t* row = s.Row(y);
            for (int x = c.left; x < c.right; ++x) {
                if (ink.Skip(x, y)) continue;
                // Operations such as R2_NOT also flip the top byte. It is masked off, so Finish
                // starts from the colour bits alone.
                row[x] = Finish(s, Rop2(rop2, ink.At(x, y), row[x]) & 0x00FFFFFFu);
            }
        }
    });
}

// The rectangles must not overlap. With R2_NOT or an exclusive-or, a pixel covered twice would
// return to its old value, which is why callers merge their shapes into a region first.
void FillRectsInk(DC* dc, const Surface& s, const std::vector<RECT>& rects, const Ink& ink, int rop2) {
    for (const RECT& r : rects) FillInk(dc, s, r, ink, rop2);
}

void FillDeviceRect(DC* dc, const RECT& rc, COLORREF color) {
    // Leaves before the surface is opened when no pixel would be seen.
    if (NothingShows(dc)) return;
    SurfaceAccess s(dc);
    if (!s.Valid()) return;
    RECT r{std::min(rc.left, rc.right), std::min(rc.top, rc.bottom), std::max(rc.left, rc.right),
           std::max(rc.top, rc.bottom)};
    FillInk(dc, *s, r, SolidInk(dc, color), R2_COPYPEN);
}

void FillLogicalRect(DC* dc, const RECT& rc, COLORREF color) { FillDeviceRect(dc, ToDeviceRect(dc, rc), color); }

// Opens the surface and converts the colour once, so that many masks can be blended through one
// object. The clip rectangle is kept as a pointer and must outlive the blender. With no valid
// surface, Blend does nothing.
CoverageBlender::CoverageBlender(DC* dc, COLORREF color, const RECT* clip) : dc_(dc), surface_(dc), clip_(clip) {
    if (surface_.Valid()) pixel_ = DevicePixel(dc, color);
}

void CoverageBlender::Blend(int x0, int y0, const uint8_t* mask, int w, int h, int pitch) {
    if (!surface_.Valid() || !mask || w <= 0 || h <= 0) return;
    RECT r{x0, y0, x0 + w, y0 + h};
    // The mask may hang over the clip. Only the common part is drawn, and an empty one ends the
    // call before the bounds are touched.
    if (clip_ && !IntersectRect(&r, &r, clip_)) return;
    const Surface& s = *surface_;
    const uint32_t c = pixel_;
    AddBounds(dc_, r);
    ForClip(dc_, r, [&](const RECT& k) {
        if (!s.mono) {
            // The start in the mask moves along with the clipped corner. With a pitch of 16, a
            // part that begins 2 rows down and 3 columns in starts at byte 2 * 16 + 3 = 35.
            BlendCoverageRows(s.Row(k.top) + k.left, s.stride, mask + (size_t)(k.top - y0) * pitch + (k.left - x0),
                              pitch, (size_t)(k.right - k.left), (size_t)(k.bottom - k.top), c);
            return;
        }
        for (int y = k.top; y < k.bottom; ++y) {
            const uint8_t* m = mask + (size_t)(y - y0) * pitch;
            uint32_t* row = s.Row(y);
            // A monochrome surface cannot hold mixed colours, so a pixel is set from half coverage
            // up: 128 is drawn, 127 is not.
            for (int x = k.left; x < k.right; ++x)
                if (m[x - x0] >= 128) row[x] = c;
        }
    });
}

void BlendCoverageDevice(DC* dc, int x0, int y0, const uint8_t* mask, int w, int h, int pitch, COLORREF color,
                         const RECT* clip) {
    CoverageBlender(dc, color, clip).Blend(x0, y0, mask, w, h, pitch);
}

void BlendCoverage(DC* dc, int x, int y, const uint8_t* mask, int w, int h, int pitch, COLORREF color,
                   const RECT* clip) {
    POINT p = dc->ToDevice(x, y);
    RECT dc_clip;
    // The caller's clip is logical like the position, but the device version expects surface
    // pixels.
    if (clip) dc_clip = ToDeviceRect(dc, *clip);
    std::vector<uint8_t> flipped;
    if (dc->Mirrored() && w > 0 && h > 0) {
        // The cell lies mirrored: its columns run from the other end.
        flipped.resize((size_t)w * h);
        // Column i takes the source column w - 1 - i. The copy has no padding between rows, so its
        // pitch becomes w, and it must live until the blend below is done.
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) flipped[(size_t)j * w + i] = mask[(size_t)j * pitch + (w - 1 - i)];
        mask = flipped.data();
        pitch = w;
        // In a mirrored DC the logical left edge is the right edge on the surface, so the cell
        // begins w further left: from 100 with a width of 8 it covers 92 to 99.
        p.x -= w;
    }
    BlendCoverageDevice(dc, p.x, p.y, mask, w, h, pitch, color, clip ? &dc_clip : nullptr);
}

// ---------------------------------------------------------------- pens
namespace {
// The DC's pen worked out for one drawing call: its width in device pixels, its pattern of dashes
// and its ink. With null set, the other fields are not to be used.
struct PenInfo {
    bool null = false;
    int width = 1;       // device pixels
    bool cosmetic = true;
    int style = PS_SOLID;
    DWORD cap = PS_ENDCAP_ROUND;
    std::vector<int> dashes;  // on/off lengths for styled cosmetic pens
    bool alternate = false;
    Ink ink;
};

PenInfo RealizePen(DC* dc) {
    PenInfo pi;
    auto* p = As<Pen>(dc->st.pen, OBJ_PEN);
    if (!p) {
        // A DC without a usable pen is treated like one with the null pen, so nothing is stroked.
        pi.null = true;
        return pi;
    }
    int style = (int)(p->style & PS_STYLE_MASK);
    pi.style = style;
    if (style == PS_NULL) {
        pi.null = true;
        return pi;
    }
    pi.cosmetic = !p->extended || (p->style & PS_TYPE_MASK) == PS_COSMETIC;
    if (p->extended) {
        pi.cosmetic = (p->style & PS_TYPE_MASK) == PS_COSMETIC;
        pi.cap = p->style & PS_ENDCAP_MASK;
    }
    int w = p->width;
    // The width of an extended cosmetic pen is already in device pixels. Widths of the other pens
    // are logical and follow the DC's scale.
    if (!pi.cosmetic || !p->extended) w = dc->ScaleX(w);
    // A width of 0, or one scaled down to nothing, still draws a line of one pixel.
    pi.width = w < 1 ? 1 : w;
    COLORREF c = p->dcPen ? dc->st.dcPenColor : p->color;
    if (p->extended && (p->brushStyle != BS_SOLID)) {
        LOGBRUSH lb{p->brushStyle, p->color, p->hatch};
        // The pen's brush is made as a temporary object to reuse RealizeBrush. The ink holds its
        // own copy of the pattern, so the brush can be deleted right after. If it cannot be
        // realized, the pen's colour is used alone.
        HBRUSH hb = CreateBrushIndirect(&lb);
        if (!RealizeBrush(dc, hb, pi.ink)) pi.ink = SolidInk(dc, c);
        DeleteObject(hb);
    } else {
        pi.ink = SolidInk(dc, c);
    }
    // Only pens of one pixel get dashes; a wider pen of the same style is drawn unbroken. The
    // lists alternate between on and off, so PS_DASH draws 18 pixels and leaves 6.
    if (pi.width == 1) {
        switch (style) {
        case PS_DASH: pi.dashes = {18, 6}; break;
        case PS_DOT: pi.dashes = {3, 3}; break;
        case PS_DASHDOT: pi.dashes = {9, 6, 3, 6}; break;
        case PS_DASHDOTDOT: pi.dashes = {9, 3, 3, 3, 3, 3}; break;
        case PS_ALTERNATE: pi.dashes = {1, 1}; pi.alternate = true; break;
        case PS_USERSTYLE:
            // Lengths are raised to at least 1, so a non-empty list never adds up to zero, by
            // which Plot takes a remainder.
            for (DWORD d : p->userStyle) pi.dashes.push_back((int)std::max<DWORD>(d, 1));
            break;
        default: break;
        }
    }
    return pi;
}

// Plots single pixels through the clip with the pen's ink and ROP2; dashed
// pens keep their position along a figure.
struct Plotter {
    DC* dc;
    // The surface, the pen and the clip list are held by reference, so a plotter must not outlive
    // the drawing call that made it.
    const Surface& s;
    const PenInfo& pen;
    int rop2;
    // Pixels walked so far. It is not reset between lines, which lets dashes run on around the
    // corners of a figure.
    int dashPos = 0;
    uint32_t gap;
    bool opaqueGaps;
    const std::vector<RECT>& clip;
    // The box around the pixels drawn, empty until the first one. The callers add it to the DC's
    // bounds at the end, instead of doing so for each pixel.
    RECT bounds{0, 0, 0, 0};

    Plotter(DC* d, const Surface& sf, const PenInfo& p)
        : dc(d), s(sf), pen(p), rop2(d->st.rop2), clip(d->Clip()) {
        gap = DevicePixel(d, d->st.bkColor);
        opaqueGaps = d->st.bkMode == OPAQUE;
    }
    bool Visible(int x, int y) const {
        // A clip of one rectangle is tested directly, which spares the search through the list for
        // each pixel.
        if (clip.size() == 1) {
            const RECT& c = clip[0];
            return x >= c.left && x < c.right && y >= c.top && y < c.bottom;
        }
        return rgn::Contains(clip, x, y);
    }
    void Put(int x, int y, uint32_t v) {
        if (!Visible(x, y)) return;
        uint32_t* p = s.Row(y) + x;
        *p = Finish(s, Rop2(rop2, v, *p) & 0x00FFFFFFu);
        if (bounds.right <= bounds.left) bounds = RECT{x, y, x + 1, y + 1};
        else {
            bounds.left = std::min<LONG>(bounds.left, x);
            bounds.top = std::min<LONG>(bounds.top, y);
            bounds.right = std::max<LONG>(bounds.right, x + 1);
            bounds.bottom = std::max<LONG>(bounds.bottom, y + 1);
        }
    }
    void Plot(int x, int y) {
        if (pen.dashes.empty()) {
            if (pen.ink.Skip(x, y)) return;
            Put(x, y, pen.ink.At(x, y));
            return;
        }
        int total = 0;
        for (int d : pen.dashes) total += d;
        // Finds the piece of the pattern this pixel falls in. With dashes 9, 6, 3, 6 the sum is
        // 24, so position 40 becomes 16; less 9 and 6 that leaves 1, inside the third piece, and
        // even indexes are drawn.
        int pos = dashPos % total;
        // The position moves on even when Put then drops the pixel, so clipping does not shift the
        // dashes of the visible part.
        ++dashPos;
        bool on = true;
        for (size_t i = 0; i < pen.dashes.size(); ++i) {
            if (pos < pen.dashes[i]) {
                on = (i % 2) == 0;
                break;
            }
            pos -= pen.dashes[i];
        }
        // Gaps are painted in the background colour only in OPAQUE mode. The alternate style
        // leaves them untouched in either mode.
        if (on)
            Put(x, y, pen.ink.At(x, y));
        else if (opaqueGaps && !pen.alternate)
            Put(x, y, gap);
    }
    // A solid, undashed line along a row or a column: its pixels inside
    // each clip rectangle are set at once. False for any other line.
    bool Straight(int x0, int y0, int x1, int y1, bool last) {
        // True means that the line is done, even if clipping left nothing of it. Dashes and
        // patterns need Plot for each pixel.
        if (!pen.dashes.empty() || !pen.ink.solid || (x0 != x1 && y0 != y1)) return false;
        const bool row = y0 == y1;
        const int a0 = row ? x0 : y0, a1 = row ? x1 : y1;
        int lo = std::min(a0, a1), hi = std::max(a0, a1) + 1;
        // The end point is left out unless `last`.
        if (!last) {
            // The end point is at the low side when the line runs backwards. From 10 to 4 the
            // range 4 to 11 becomes 5 to 11, so the start at 10 is drawn and 4 is not; from 4 to
            // 10 it is 4 to 9.
            if (a1 < a0) ++lo;
            else --hi;
        }
        // A line from a point to itself without its last point has no pixels left.
        if (lo >= hi) return true;
        const RECT r = row ? RECT{lo, y0, hi, y0 + 1} : RECT{x0, lo, x0 + 1, hi};
        const uint32_t v = pen.ink.color;
        for (const RECT& c : clip) {
            // The clip rectangles come ordered from top to bottom, so none after this one can
            // touch the line.
            if (c.top >= r.bottom) break;
            RECT t;
            if (!IntersectRect(&t, &c, &r)) continue;
            const size_t n = (size_t)(t.right - t.left);
            if (rop2 == R2_COPYPEN) {
                FillBlock(s.Row(t.top) + t.left, s.stride, n, (size_t)(t.bottom - t.top), Finish(s, v & 0x00FFFFFFu));
            } else {
                for (int y = t.top; y < t.bottom; ++y) {
                    uint32_t* p = s.Row(y) + t.left;
                    for (size_t i = 0; i < n; ++i) p[i] = Finish(s, Rop2(rop2, v, p[i]) & 0x00FFFFFFu);
                }
            }
            if (bounds.right <= bounds.left) bounds = t;
            else UnionRect(&bounds, &bounds, &t);
        }
        return true;
    }
    // A thin line from (x0, y0) to (x1, y1) in surface coordinates; the
    // last point is left out unless `last`.
    void Line(int x0, int y0, int x1, int y1, bool last) {
        if (Straight(x0, y0, x1, y1, last)) return;
        int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
        int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        if (dx >= dy) {
            int err = 2 * dy - dx;
            int y = y0;
            for (int i = 0, x = x0; i < dx; ++i, x += sx) {
                Plot(x, y);
                // The sign of the error tells when to step aside. On a tie only lines running
                // backwards step, so both directions take the same pixels: (0,0) to (4,2) passes
                // (1,0), (2,1) and (3,1), and so does the way back.
                if (err > 0 || (err == 0 && sx < 0)) {
                    y += sy;
                    err -= 2 * dx;
                }
                err += 2 * dy;
            }
        } else {
            int err = 2 * dx - dy;
            int x = x0;
            for (int i = 0, y = y0; i < dy; ++i, y += sy) {
                Plot(x, y);
                // The same tie rule as above, with the roles of the axes exchanged.
                if (err > 0 || (err == 0 && sy < 0)) {
                    x += sx;
                    err -= 2 * dy;
                }
                err += 2 * dx;
            }
        }
        if (last) Plot(x1, y1);
    }
};

// The area a wide pen covers along a polyline (surface coordinates).
std::vector<RECT> WidePath(const std::vector<POINT>& pts, bool closed, const PenInfo& pen) {
    // Joins one four-sided figure for each segment with discs at the points. Joining them as a
    // region keeps overlaps from being painted twice, which would show with an inverting
    // operation.
    std::vector<RECT> acc;
    double r = pen.width / 2.0;
    auto disc = [&](POINT c) {
        // The centre of a pixel lies half a pixel in. A width of 3 around column 10 gives 10.5 -
        // 1.5 = 9, so the disc covers columns 9 to 11.
        int a = (int)std::floor(c.x + 0.5 - r), b = (int)std::floor(c.y + 0.5 - r);
        return rgn::FromEllipse(RECT{a, b, a + pen.width, b + pen.width});
    };
    size_t n = pts.size();
    // An open path has one segment fewer than points, a closed one also joins the last to the
    // first. The path must not be empty, or n - 1 would wrap around; the callers pass two points
    // or more.
    size_t segs = closed ? n : n - 1;
    for (size_t i = 0; i < segs; ++i) {
        POINT a = pts[i], b = pts[(i + 1) % n];
        double ax = a.x + 0.5, ay = a.y + 0.5, bx = b.x + 0.5, by = b.y + 0.5;
        double dx = bx - ax, dy = by - ay, len = std::sqrt(dx * dx + dy * dy);
        // Two equal points have no direction to divide by. The disc at the point still marks it,
        // if the caps allow one.
        if (len < 1e-9) continue;
        double ux = dx / len, uy = dy / len, nx = -uy * r, ny = ux * r;
        bool firstEnd = !closed && i == 0, lastEnd = !closed && i + 1 == segs;
        double ex0 = 0, ey0 = 0, ex1 = 0, ey1 = 0;
        // Square caps reach half the pen's width beyond the two ends of an open path. Inner joints
        // and closed paths get no such extension.
        if (pen.cap == PS_ENDCAP_SQUARE) {
            if (firstEnd) { ex0 = -ux * r; ey0 = -uy * r; }
            if (lastEnd) { ex1 = ux * r; ey1 = uy * r; }
        }
        POINT q[4] = {{(LONG)std::lround(ax + ex0 + nx), (LONG)std::lround(ay + ey0 + ny)},
                      {(LONG)std::lround(bx + ex1 + nx), (LONG)std::lround(by + ey1 + ny)},
                      {(LONG)std::lround(bx + ex1 - nx), (LONG)std::lround(by + ey1 - ny)},
                      {(LONG)std::lround(ax + ex0 - nx), (LONG)std::lround(ay + ey0 - ny)}};
        INT cnt = 4;
        acc = rgn::Combine(acc, rgn::FromPolygons(q, &cnt, 1, WINDING), RGN_OR);
    }
    for (size_t i = 0; i < n; ++i) {
        bool end = !closed && (i == 0 || i + 1 == n);
        // Inner joints are rounded with any cap. The ends of an open path get a disc only with
        // round caps; square ones were already lengthened above, and flat ones stop at the point.
        if (end && pen.cap != PS_ENDCAP_ROUND) continue;
        acc = rgn::Combine(acc, disc(pts[i]), RGN_OR);
    }
    return acc;
}

// Draws a polyline (logical points) with the DC's pen.
void StrokePath(DC* dc, const Surface& s, const PenInfo& pen, const POINT* lp, int n, bool closed) {
    // A single point makes no segment. This test also keeps WidePath from being called with too
    // few points.
    if (pen.null || n < 2) return;
    // The device points; a few (a line, a rectangle) need no allocation.
    POINT few[8];
    std::vector<POINT> many;
    POINT* pts = few;
    if (n > 8) {
        many.resize((size_t)n);
        pts = many.data();
    }
    for (int i = 0; i < n; ++i) pts[i] = dc->ToDevicePixel(lp[i].x, lp[i].y);
    if (pen.width > 1) {
        // The wide outline is one merged area, so the drawing operation reaches each of its pixels
        // once.
        FillRectsInk(dc, s, WidePath(std::vector<POINT>(pts, pts + n), closed, pen), pen.ink, dc->st.rop2);
        return;
    }
    // One plotter serves the whole path, so the dash position carries over from segment to
    // segment.
    Plotter pl(dc, s, pen);
    // Each segment leaves out its last point, which the next one draws as its first. A corner is
    // so touched only once, and the end of an open line stays undrawn.
    for (int i = 0; i + 1 < n; ++i) pl.Line(pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y, false);
    if (closed) pl.Line(pts[n - 1].x, pts[n - 1].y, pts[0].x, pts[0].y, false);
    AddBounds(dc, pl.bounds);
}

// The 1-pixel boundary of a banded region: pixels with a 4-neighbour
// outside.
std::vector<RECT> InnerBoundary(const std::vector<RECT>& r) {
    if (r.empty()) return {};
    RECT box = rgn::Box(r);
    std::vector<RECT> moved, inner = r;
    // Meeting the region with its copies shifted one pixel each way leaves the pixels whose four
    // neighbours are all inside. Taking those away leaves the edge: a 5 by 5 square keeps 3 by 3
    // inside and 16 pixels on the boundary.
    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        moved = r;
        rgn::Offset(moved, dx, dy);
        inner = rgn::Combine(inner, moved, RGN_AND);
    }
    (void)box;
    return rgn::Combine(r, inner, RGN_DIFF);
}

// Shapes bounded by a rectangle (ellipse, round rectangle): the outline
// with the pen, the inside with the brush.
template <class ShapeFn>
void DrawBoundedShape(DC* dc, RECT lr, ShapeFn shape) {
    // The shape function gets a device rectangle and how far it was shrunk, and returns a region.
    // The outline and the inside are cut so that they share no pixel, so the drawing operation
    // acts once on each.
    SurfaceAccess s(dc);
    if (!s.Valid()) return;
    RECT r = ToDeviceRect(dc, lr);
    PenInfo pen = RealizePen(dc);
    Ink brush;
    bool fill = RealizeBrush(dc, dc->st.brush, brush);
    if (pen.null) {
        // Without a pen the figure is one pixel smaller to the right and
        // below.
        RECT f{r.left, r.top, r.right - 1, r.bottom - 1};
        if (fill) FillRectsInk(dc, *s, shape(f, 0), brush, dc->st.rop2);
        return;
    }
    int w = pen.width;
    RECT outer = r;
    if (w > 1 && pen.style != PS_INSIDEFRAME) {
        // Centres a wide pen on the edge pixels. For a rectangle from 10 to 50 and a width of 4
        // the outer one runs from 8 to 51, which puts the bands at 8 to 11 and 47 to 50.
        // PS_INSIDEFRAME skips this and keeps the pen within the rectangle.
        outer = RECT{r.left - w / 2, r.top - w / 2, r.right - 1 + w - w / 2, r.bottom - 1 + w - w / 2};
    }
    std::vector<RECT> all = shape(outer, 0);
    std::vector<RECT> ring, inside;
    if (w == 1) {
        ring = InnerBoundary(all);
        inside = rgn::Combine(all, ring, RGN_DIFF);
    } else {
        // The inside of a wide outline is the same shape shrunk by the width on each side. The
        // width goes along as the inset, so that RoundRect can tighten its corners.
        inside = shape(RECT{outer.left + w, outer.top + w, outer.right - w, outer.bottom - w}, w);
        ring = rgn::Combine(all, inside, RGN_DIFF);
    }
    if (fill) FillRectsInk(dc, *s, inside, brush, dc->st.rop2);
    if (w == 1 && !pen.dashes.empty()) {
        // Styled outlines follow the boundary pixel by pixel in row order.
        Plotter pl(dc, *s, pen);
        for (const RECT& rc : ring)
            for (int y = rc.top; y < rc.bottom; ++y)
                for (int x = rc.left; x < rc.right; ++x) pl.Plot(x, y);
        return;
    }
    FillRectsInk(dc, *s, ring, pen.ink, dc->st.rop2);
}

std::vector<POINT> ArcPoints(const RECT& r, int x1, int y1, int x2, int y2, bool clockwise) {
    // The two given points only set directions from the centre and need not lie on the ellipse.
    // The result is a polyline in the unit of the rectangle.
    double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
    double rx = (r.right - r.left) / 2.0, ry = (r.bottom - r.top) / 2.0;
    // Angles in the y-up sense, so that counter-clockwise is positive.
    double a0 = std::atan2(-(y1 - cy) * (rx ? rx : 1), (x1 - cx) * (ry ? ry : 1));
    // Weighting by the radii turns the direction into the angle the loop below needs. With radii
    // 20 and 10, a point 20 right and 10 up gives equal terms and so 45 degrees, whose ellipse
    // point lies on the same ray. A zero radius counts as 1.
    double a1 = std::atan2(-(y2 - cy) * (rx ? rx : 1), (x2 - cx) * (ry ? ry : 1));
    double sweep = a1 - a0;
    // The sweep is brought to the sign of the direction. Equal start and end directions give 0,
    // which becomes a full turn, so the whole ellipse is drawn.
    if (!clockwise) {
        while (sweep <= 0) sweep += 2 * M_PI;
    } else {
        while (sweep >= 0) sweep -= 2 * M_PI;
    }
    // About one step for two units along the larger radius, and never fewer than 8. A quarter turn
    // at radius 100 takes 1.57 * 100 / 2, so 78 steps.
    int steps = std::max(8, (int)(std::abs(sweep) * std::max(rx, ry) / 2));
    std::vector<POINT> pts;
    for (int i = 0; i <= steps; ++i) {
        double a = a0 + sweep * i / steps;
        pts.push_back(POINT{(LONG)std::lround(cx + rx * std::cos(a) - 0.5), (LONG)std::lround(cy - ry * std::sin(a) - 0.5)});
    }
    return pts;
}

// Fills polygons (device points) with the brush and strokes them.
void FillAndStrokePolys(DC* dc, const std::vector<POINT>& dev, const std::vector<INT>& counts, bool strokeLogical,
                        const POINT* logical) {
    // The fill uses the device points and the outline the logical ones, which StrokePath maps
    // itself. The counts must add up to the number of points in both lists, since they are used to
    // walk through them.
    SurfaceAccess s(dc);
    if (!s.Valid()) return;
    Ink brush;
    // The inside goes first, so that the outline ends up on top of it where the two meet. Without
    // a brush only the outline is drawn.
    if (RealizeBrush(dc, dc->st.brush, brush))
        FillRectsInk(dc, *s, rgn::FromPolygons(dev.data(), counts.data(), (int)counts.size(), dc->st.polyFillMode,
                                                   rgn::Sample::Corners),
                     brush, dc->st.rop2);
    PenInfo pen = RealizePen(dc);
    if (pen.null) return;
    size_t off = 0;
    for (INT c : counts) {
        if (strokeLogical) {
            StrokePath(dc, *s, pen, logical + off, c, true);
        } else {
            // Device points: stroke with an identity mapping.
            std::vector<POINT> p(dev.begin() + (ptrdiff_t)off, dev.begin() + (ptrdiff_t)off + c);
            if (pen.width > 1) {
                FillRectsInk(dc, *s, WidePath(p, true, pen), pen.ink, dc->st.rop2);
            } else {
                Plotter pl(dc, *s, pen);
                for (size_t i = 0; i < p.size(); ++i) {
                    // The remainder leads the last point back to the first, which closes the
                    // figure.
                    POINT a = p[i], b = p[(i + 1) % p.size()];
                    pl.Line(a.x, a.y, b.x, b.y, false);
                }
                AddBounds(dc, pl.bounds);
            }
        }
        off += (size_t)c;
    }
}
}  // namespace

}  // namespace tgdi

using namespace tgdi;

// ---------------------------------------------------------------- lines
BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old) {
    DC* dc = GetDC(hdc);
    if (!dc) return FALSE;
    if (old) *old = dc->st.curPos;
    // The position is kept in logical units, so a later change of the mapping also moves where the
    // next line starts.
    dc->st.curPos = POINT{x, y};
    dc->changed = true;
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
    DC* dc = GetDC(hdc);
    if (!dc) return FALSE;
    POINT pts[2] = {dc->st.curPos, POINT{x, y}};
    // The position moves before the surface is tested, so a DC with nothing to draw on still
    // follows the calls and reports success.
    dc->st.curPos = pts[1];
    dc->changed = true;
    SurfaceAccess s(dc);
    if (!s.Valid()) return TRUE;
    // The end point is not drawn: a line from 0 to 5 sets 0 to 4. The next LineTo starts there and
    // draws it.
    StrokePath(dc, *s, RealizePen(dc), pts, 2, false);
    return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* pts, int count) {
    DC* dc = GetDC(hdc);
    if (!dc || !pts || count < 2) return FALSE;
    SurfaceAccess s(dc);
    if (!s.Valid()) return TRUE;
    StrokePath(dc, *s, RealizePen(dc), pts, count, false);
    return TRUE;
}

BOOL PolylineTo(HDC hdc, const POINT* pts, DWORD count) {
    DC* dc = GetDC(hdc);
    if (!dc || !pts || count < 1) return FALSE;
    std::vector<POINT> p;
    // The current position becomes the first point, so one given point is enough here, while
    // Polyline needs two.
    p.push_back(dc->st.curPos);
    p.insert(p.end(), pts, pts + count);
    dc->st.curPos = pts[count - 1];
    dc->changed = true;
    SurfaceAccess s(dc);
    if (!s.Valid()) return TRUE;
    StrokePath(dc, *s, RealizePen(dc), p.data(), (int)p.size(), false);
    return TRUE;
}

BOOL PolyPolyline(HDC hdc, const POINT* pts, const DWORD* counts, DWORD polys) {
    DC* dc = GetDC(hdc);
    if (!dc || !pts || !counts) return FALSE;
    // All counts are tested before anything is drawn, so a bad one cannot leave half the lines on
    // the surface.
    for (DWORD i = 0; i < polys; ++i)
        if (counts[i] < 2) return FALSE;
    SurfaceAccess s(dc);
    if (!s.Valid()) return TRUE;
    // The pen is worked out once for all lines. The dashes still start anew with each of them, as
    // StrokePath makes its own plotter.
    PenInfo pen = RealizePen(dc);
    for (DWORD i = 0; i < polys; ++i) {
        StrokePath(dc, *s, pen, pts, (int)counts[i], false);
        pts += counts[i];
    }
    return TRUE;
}

// ---------------------------------------------------------------- polygons
BOOL Polygon(HDC hdc, const POINT* pts, int count) {
    DC* dc = GetDC(hdc);
    if (!dc || !pts || count < 2) return FALSE;
    std::vector<POINT> dev((size_t)count);
    for (int i = 0; i < count; ++i) dev[(size_t)i] = dc->ToDevice(pts[i].x, pts[i].y);
    // The figure goes along twice: in device points for the fill, and in logical ones for the
    // outline, which StrokePath maps and closes.
    FillAndStrokePolys(dc, dev, {count}, true, pts);
    return TRUE;
}

BOOL PolyPolygon(HDC hdc, const POINT* pts, const INT* counts, int polys) {
    DC* dc = GetDC(hdc);
    if (!dc || !pts || !counts || polys <= 0) return FALSE;
    std::vector<INT> c(counts, counts + polys);
    size_t total = 0;
    for (INT k : c) {
        // The counts are tested and summed before the points are read, since the sum says how many
        // there are.
        if (k < 2) return FALSE;
        total += (size_t)k;
    }
    std::vector<POINT> dev(total);
    for (size_t i = 0; i < total; ++i) dev[i] = dc->ToDevice(pts[i].x, pts[i].y);
    FillAndStrokePolys(dc, dev, c, true, pts);
    return TRUE;
}

// ---------------------------------------------------------------- rectangles and curves
BOOL Rectangle(HDC hdc, int l, int t, int r, int b) {
    DC* dc = GetDC(hdc);
    if (!dc) return FALSE;
    SurfaceAccess s(dc);
    if (!s.Valid()) return TRUE;
    RECT d = ToDeviceRect(dc, RECT{l, t, r, b});
    PenInfo pen = RealizePen(dc);
    Ink brush;
    bool fill = RealizeBrush(dc, dc->st.brush, brush);
    int rop = dc->st.rop2;
    if (pen.null) {
        // Without a pen the figure loses its last column and row, as in DrawBoundedShape.
        if (fill) FillInk(dc, *s, RECT{d.left, d.top, d.right - 1, d.bottom - 1}, brush, rop);
        return TRUE;
    }
    int w = pen.width;
    RECT o = d;
    if (w > 1 && pen.style != PS_INSIDEFRAME)
        o = RECT{d.left - w / 2, d.top - w / 2, d.right - 1 + w - w / 2, d.bottom - 1 + w - w / 2};
    // What the pen leaves free. For 10, 10, 50, 30 and a width of 1 that is 11, 11, 49, 29. The
    // brush fills only this part, so fill and frame never meet.
    RECT in{o.left + w, o.top + w, o.right - w, o.bottom - w};
    if (fill && in.left < in.right && in.top < in.bottom) FillInk(dc, *s, in, brush, rop);
    if (w == 1 && !pen.dashes.empty()) {
        Plotter pl(dc, *s, pen);
        // Right and bottom edges are exclusive, so the last column and row lie one before them.
        // The four lines run around through one plotter, each leaving its end corner to the next.
        int x1 = o.right - 1, y1 = o.bottom - 1;
        pl.Line(o.left, o.top, x1, o.top, false);
        pl.Line(x1, o.top, x1, y1, false);
        pl.Line(x1, y1, o.left, y1, false);
        pl.Line(o.left, y1, o.left, o.top, false);
        AddBounds(dc, pl.bounds);
        return TRUE;
    }
    // The pen is so wide that no inside is left. The four bands would overlap, so the whole
    // rectangle is painted once with the pen.
    if (in.left >= in.right || in.top >= in.bottom) {
        FillInk(dc, *s, o, pen.ink, rop);
        return TRUE;
    }
    // The top and bottom bands take the full width and the side bands only the rows between, so no
    // corner is painted twice.
    FillInk(dc, *s, RECT{o.left, o.top, o.right, in.top}, pen.ink, rop);
    FillInk(dc, *s, RECT{o.left, in.bottom, o.right, o.bottom}, pen.ink, rop);
    FillInk(dc, *s, RECT{o.left, in.top, in.left, in.bottom}, pen.ink, rop);
    FillInk(dc, *s, RECT{in.right, in.top, o.right, in.bottom}, pen.ink, rop);
    return TRUE;
}

BOOL Ellipse(HDC hdc, int l, int t, int r, int b) {
    DC* dc = GetDC(hdc);
    if (!dc) return FALSE;
    DrawBoundedShape(dc, RECT{l, t, r, b}, [](const RECT& rc, int) { return rgn::FromEllipse(rc); });
    return TRUE;
}

BOOL RoundRect(HDC hdc, int l, int t, int r, int b, int w, int h) {
    DC* dc = GetDC(hdc);
    if (!dc) return FALSE;
    int dw = dc->ScaleX(w), dh = dc->ScaleY(h);
    DrawBoundedShape(dc, RECT{l, t, r, b}, [dw, dh](const RECT& rc, int inset) {
        // The inner edge of a wide outline has smaller corners: a corner width of 20 with an inset
        // of 3 becomes 14. It stops at 0, which makes them square.
        return rgn::FromRoundRect(rc, std::max(0, dw - 2 * inset), std::max(0, dh - 2 * inset));
    });
    return TRUE;
}

namespace {
// Shared by the four arc calls. Kind 0 is an open line, 1 is closed through the centre and 2 is
// closed straight from end to start; only the closed ones are filled. Points are worked out in
// logical units and mapped later.
BOOL ArcCommon(HDC hdc, int l, int t, int r, int b, int x1, int y1, int x2, int y2, int kind, bool updateCp) {
    DC* dc = GetDC(hdc);
    if (!dc) return FALSE;
    RECT rc{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
    std::vector<POINT> pts = ArcPoints(rc, x1, y1, x2, y2, dc->st.arcDirection == AD_CLOCKWISE);
    if (kind == 0) {
        if (updateCp) {
            // Starting from the current position draws the line that leads to the arc. The
            // position then moves to the arc's last point.
            pts.insert(pts.begin(), dc->st.curPos);
            dc->st.curPos = pts.back();
            dc->changed = true;
        }
        SurfaceAccess s(dc);
        if (s.Valid()) StrokePath(dc, *s, RealizePen(dc), pts.data(), (int)pts.size(), false);
        return TRUE;
    }
    // Adding the centre as the last point makes the closing lines run along the two radii.
    if (kind == 1) pts.push_back(POINT{(LONG)((rc.left + rc.right) / 2), (LONG)((rc.top + rc.bottom) / 2)});
    std::vector<POINT> dev(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) dev[i] = dc->ToDevice(pts[i].x, pts[i].y);
    FillAndStrokePolys(dc, dev, {(INT)pts.size()}, true, pts.data());
    return TRUE;
}
}  // namespace

BOOL Arc(HDC hdc, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
    return ArcCommon(hdc, l, t, r, b, x1, y1, x2, y2, 0, false);
}
BOOL ArcTo(HDC hdc, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
    return ArcCommon(hdc, l, t, r, b, x1, y1, x2, y2, 0, true);
}
BOOL Pie(HDC hdc, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
    return ArcCommon(hdc, l, t, r, b, x1, y1, x2, y2, 1, false);
}
BOOL Chord(HDC hdc, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
    return ArcCommon(hdc, l, t, r, b, x1, y1, x2, y2, 2, false);
}

// ---------------------------------------------------------------- rectangle calls
int FillRect(HDC hdc, const RECT* rc, HBRUSH brush) {
    DC* dc = GetDC(hdc);
    if (!dc || !rc) return FALSE;
    Ink ink;
    if (!RealizeBrush(dc, brush, ink)) return FALSE;
    SurfaceAccess s(dc);
    if (!s.Valid()) return TRUE;
    POINT a = dc->ToDevice(rc->left, rc->top), b = dc->ToDevice(rc->right, rc->bottom);
    // Mirroring swaps left and right for a proper rectangle, so they are swapped back. What is
    // still inverted below was so from the caller.
    if (dc->Mirrored()) std::swap(a.x, b.x);
    // An inverted rectangle draws nothing.
    if (a.x >= b.x || a.y >= b.y) return TRUE;
    FillInk(dc, *s, RECT{a.x, a.y, b.x, b.y}, ink, R2_COPYPEN);
    return TRUE;
}

int FrameRect(HDC hdc, const RECT* rc, HBRUSH brush) {
    DC* dc = GetDC(hdc);
    if (!dc || !rc) return FALSE;
    Ink ink;
    if (!RealizeBrush(dc, brush, ink)) return FALSE;
    SurfaceAccess s(dc);
    if (!s.Valid()) return TRUE;
    POINT a = dc->ToDevice(rc->left, rc->top), b = dc->ToDevice(rc->right, rc->bottom);
    if (dc->Mirrored()) std::swap(a.x, b.x);
    if (a.x >= b.x || a.y >= b.y) return TRUE;
    // The frame is one logical unit thick, and at least one pixel when the scale makes that less.
    int w = std::max(1, dc->ScaleX(1)), h = std::max(1, dc->ScaleY(1));
    FillInk(dc, *s, RECT{a.x, a.y, b.x, std::min<LONG>(a.y + h, b.y)}, ink, R2_COPYPEN);
    // The limits keep the bands apart in a small rectangle. With a height of 1 the top band covers
    // it all, and the bottom one starts below its own end and so is empty.
    FillInk(dc, *s, RECT{a.x, std::max<LONG>(b.y - h, a.y + h), b.x, b.y}, ink, R2_COPYPEN);
    FillInk(dc, *s, RECT{a.x, a.y + h, std::min<LONG>(a.x + w, b.x), b.y - h}, ink, R2_COPYPEN);
    FillInk(dc, *s, RECT{std::max<LONG>(b.x - w, a.x + w), a.y + h, b.x, b.y - h}, ink, R2_COPYPEN);
    return TRUE;
}

BOOL InvertRect(HDC hdc, const RECT* rc) {
    DC* dc = GetDC(hdc);
    if (!dc || !rc) return FALSE;
    SurfaceAccess s(dc);
    if (!s.Valid()) return TRUE;
    POINT a = dc->ToDevice(rc->left, rc->top), b = dc->ToDevice(rc->right, rc->bottom);
    if (dc->Mirrored()) std::swap(a.x, b.x);
    if (a.x >= b.x || a.y >= b.y) return TRUE;
    // R2_NOT uses only what is on the surface, so an empty ink will do.
    Ink none;
    FillInk(dc, *s, RECT{a.x, a.y, b.x, b.y}, none, R2_NOT);
    return TRUE;
}

// ---------------------------------------------------------------- regions on DCs
namespace {
std::vector<RECT> RegionOnSurface(DC* dc, HRGN h) {
    auto* r = As<Region>(h, OBJ_REGION);
    if (!r) return {};
    // The drawing calls take regions in logical coordinates.
    if (dc->IsIdentityScale() && !dc->Mirrored()) {
        std::vector<RECT> v = r->rects;
        // Without scaling or mirroring a shift by the mapped origin is enough, and the rectangles
        // stay in order.
        POINT o = dc->ToDevice(0, 0);
        rgn::Offset(v, o.x, o.y);
        return v;
    }
    std::vector<RECT> acc;
    // Once scaled or mirrored, the rectangles may overlap or lose their order. Joining them one by
    // one builds a proper region again, which the fills need.
    for (const RECT& rc : r->rects) acc = rgn::Combine(acc, rgn::FromRect(ToDeviceRect(dc, rc)), RGN_OR);
    return acc;
}
}  // namespace

BOOL FillRgn(HDC hdc, HRGN h, HBRUSH brush) {
    DC* dc = GetDC(hdc);
    if (!dc || !As<Region>(h, OBJ_REGION)) return FALSE;
    Ink ink;
    if (!RealizeBrush(dc, brush, ink)) return FALSE;
    SurfaceAccess s(dc);
    if (!s.Valid()) return TRUE;
    FillRectsInk(dc, *s, RegionOnSurface(dc, h), ink, R2_COPYPEN);
    return TRUE;
}

BOOL PaintRgn(HDC hdc, HRGN h) {
    DC* dc = GetDC(hdc);
    if (!dc) return FALSE;
    // Uses the DC's own brush with plain replacement, so the DC's drawing operation has no effect
    // here.
    return FillRgn(hdc, h, dc->st.brush);
}

BOOL InvertRgn(HDC hdc, HRGN h) {
    DC* dc = GetDC(hdc);
    if (!dc || !As<Region>(h, OBJ_REGION)) return FALSE;
    SurfaceAccess s(dc);
    if (!s.Valid()) return TRUE;
    Ink none;
    FillRectsInk(dc, *s, RegionOnSurface(dc, h), none, R2_NOT);
    return TRUE;
}

BOOL FrameRgn(HDC hdc, HRGN h, HBRUSH brush, int w, int hgt) {
    DC* dc = GetDC(hdc);
    if (!dc || !As<Region>(h, OBJ_REGION) || w <= 0 || hgt <= 0) return FALSE;
    Ink ink;
    if (!RealizeBrush(dc, brush, ink)) return FALSE;
    SurfaceAccess s(dc);
    if (!s.Valid()) return TRUE;
    std::vector<RECT> r = RegionOnSurface(dc, h);
    // The frame is the region minus the region shrunk by w and h: a pixel
    // stays inside only when the pixels w across and h up and down are in.
    std::vector<RECT> inner = r, moved;
    for (auto [dx, dy] : {std::pair{w, 0}, {-w, 0}, {0, hgt}, {0, -hgt}}) {
        // Each copy is shifted from the whole region, not from the shrunk one. A 10 by 10 region
        // with w 2 and a height of 1 keeps 6 by 8 inside, and the rest is the frame.
        moved = r;
        rgn::Offset(moved, dx, dy);
        inner = rgn::Combine(inner, moved, RGN_AND);
    }
    FillRectsInk(dc, *s, rgn::Combine(r, inner, RGN_DIFF), ink, R2_COPYPEN);
    return TRUE;
}

// ---------------------------------------------------------------- pixels
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
    DC* dc = GetDC(hdc);
    if (!dc) return CLR_INVALID;
    POINT p = dc->ToDevicePixel(x, y);
    uint32_t v = DevicePixel(dc, color);
    {
        // Only the row of the pixel is asked for. The block closes this access before the pixel is
        // read back below.
        SurfaceAccess s(dc, true, p.y, p.y + 1);
        if (!s.Valid()) return CLR_INVALID;
        // A pixel outside the clip is reported as CLR_INVALID, which SetPixelV turns into FALSE.
        if (!rgn::Contains(dc->Clip(), p.x, p.y)) return CLR_INVALID;
        s->Row(p.y)[p.x] = v & 0x00FFFFFFu;
        AddBounds(dc, RECT{p.x, p.y, p.x + 1, p.y + 1});
    }
    // The colour the surface holds (palette DIBs keep the nearest entry).
    Bitmap* t = dc->Target();
    if (t && t->NeedsSync()) {
        SurfaceAccess r(dc, false, p.y, p.y + 1);
        v = r->Row(p.y)[p.x];
    }
    return ToColorRef(v);
}

BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color) { return SetPixel(hdc, x, y, color) != CLR_INVALID; }

namespace {
// One function for the whole process, null when none is set. GetPixel calls it for screen DCs.
TAVSCREENCOMPOSER g_screenComposer = nullptr;
}  // namespace

void TavSetScreenComposer(TAVSCREENCOMPOSER composer) { g_screenComposer = composer; }

COLORREF GetPixel(HDC hdc, int x, int y) {
    DC* dc = GetDC(hdc);
    if (!dc) return CLR_INVALID;
    POINT p = dc->ToDevicePixel(x, y);
    if (dc->kind == DCKind::Screen && g_screenComposer != nullptr) {
        const RECT pixel{p.x, p.y, p.x + 1, p.y + 1};
        // Runs before the surface is opened, so that the read below sees what the composer put
        // there. It gets just the one pixel it has to bring up to date.
        g_screenComposer(&pixel);
    }
    SurfaceAccess s(dc, false, p.y, p.y + 1);
    if (!s.Valid()) return CLR_INVALID;
    if (!rgn::Contains(dc->Clip(), p.x, p.y)) return CLR_INVALID;
    return ToColorRef(s->Row(p.y)[p.x]);
}

BOOL ExtFloodFill(HDC hdc, int x, int y, COLORREF color, UINT type) {
    DC* dc = GetDC(hdc);
    if (!dc) return FALSE;
    SurfaceAccess s(dc);
    if (!s.Valid()) return FALSE;
    POINT p = dc->ToDevicePixel(x, y);
    const auto& clip = dc->Clip();
    if (!rgn::Contains(clip, p.x, p.y)) return FALSE;
    Ink ink;
    if (!RealizeBrush(dc, dc->st.brush, ink)) return FALSE;
    uint32_t ref = DevicePixel(dc, color) & 0x00FFFFFF;
    // Decides whether a pixel belongs to the area. FLOODFILLSURFACE takes the pixels that have the
    // given colour; the other type takes all that differ from it, which makes the colour a border.
    // The top byte is ignored in both.
    auto inside = [&](int px, int py) {
        uint32_t v = s->Row(py)[px] & 0x00FFFFFF;
        return type == FLOODFILLSURFACE ? v == ref : v != ref;
    };
    // A start on the border, or on another colour than the one to replace, fills nothing and
    // fails.
    if (!inside(p.x, p.y)) return FALSE;
    int W = s->width, H = s->height;
    std::vector<uint8_t> seen((size_t)W * H, 0);
    std::vector<std::pair<int, std::vector<std::pair<int, int>>>> rows;
    std::vector<POINT> stack{p};
    std::vector<std::vector<std::pair<int, int>>> spans((size_t)H);
    while (!stack.empty()) {
        POINT q = stack.back();
        stack.pop_back();
        // A pixel can be on the stack several times, as each run pushes all candidates beside it.
        // The mark lets the later ones pass.
        if (seen[(size_t)q.y * W + q.x]) continue;
        // The start grows left and right into a run, ending at the surface edge, the clip, a
        // marked pixel or one outside the area.
        int a = q.x, b = q.x;
        while (a > 0 && !seen[(size_t)q.y * W + a - 1] && rgn::Contains(clip, a - 1, q.y) && inside(a - 1, q.y)) --a;
        while (b + 1 < W && !seen[(size_t)q.y * W + b + 1] && rgn::Contains(clip, b + 1, q.y) && inside(b + 1, q.y)) ++b;
        for (int i = a; i <= b; ++i) seen[(size_t)q.y * W + i] = 1;
        // Spans exclude their right end, hence the 1 added to b.
        spans[(size_t)q.y].emplace_back(a, b + 1);
        // Looks for unmarked pixels of the area right above and below the run, so the fill does
        // not pass through diagonal gaps.
        for (int ny : {q.y - 1, q.y + 1}) {
            if (ny < 0 || ny >= H) continue;
            for (int i = a; i <= b; ++i)
                if (!seen[(size_t)ny * W + i] && rgn::Contains(clip, i, ny) && inside(i, ny)) stack.push_back(POINT{i, ny});
        }
    }
    // Painting waits until the search is over. Done earlier, it would change the very colours the
    // search tests. The rows of spans start at surface row 0.
    FillRectsInk(dc, *s, rgn::FromRows(0, spans), ink, R2_COPYPEN);
    return TRUE;
}

// The colour is that of the border here, not the one to be replaced.
BOOL FloodFill(HDC hdc, int x, int y, COLORREF color) { return ExtFloodFill(hdc, x, y, color, FLOODFILLBORDER); }
