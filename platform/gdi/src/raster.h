// The rasteriser's shared pieces: inks (what a fill paints), the binary and
// ternary raster operations, and clipped rectangle and region fills.
#pragma once

#include "gdi_internal.h"

#include <algorithm>

namespace tgdi {

// What a pen or brush paints at a surface pixel.
struct Ink {
    bool solid = true;
    uint32_t color = 0;
    // Patterns: w x h pixels repeated from the brush origin (surface
    // coordinates). `skip` marks pixels left alone (hatch gaps drawn
    // transparently).
    std::vector<uint32_t> pat;
    std::vector<uint8_t> skip;
    int w = 0, h = 0;
    int ox = 0, oy = 0;

    uint32_t At(int x, int y) const {
        if (solid) return color;
        int px = (x - ox) % w, py = (y - oy) % h;
        if (px < 0) px += w;
        if (py < 0) py += h;
        return pat[(size_t)py * w + px];
    }
    bool Skip(int x, int y) const {
        if (solid || skip.empty()) return false;
        int px = (x - ox) % w, py = (y - oy) % h;
        if (px < 0) px += w;
        if (py < 0) py += h;
        return skip[(size_t)py * w + px] != 0;
    }
};

// The brush as an ink for this DC; false for null (hollow) brushes.
// Accepts the (HBRUSH)(COLOR_x + 1) form of system colours.
bool RealizeBrush(DC* dc, HBRUSH h, Ink& ink);
// The solid ink of a colour.
inline Ink SolidInk(DC* dc, COLORREF c) {
    Ink k;
    k.color = DevicePixel(dc, c);
    return k;
}

inline uint32_t Rop2(int rop, uint32_t p, uint32_t d) {
    switch (rop) {
    case R2_BLACK: return 0;
    case R2_NOTMERGEPEN: return ~(p | d);
    case R2_MASKNOTPEN: return ~p & d;
    case R2_NOTCOPYPEN: return ~p;
    case R2_MASKPENNOT: return p & ~d;
    case R2_NOT: return ~d;
    case R2_XORPEN: return p ^ d;
    case R2_NOTMASKPEN: return ~(p & d);
    case R2_MASKPEN: return p & d;
    case R2_NOTXORPEN: return ~(p ^ d);
    case R2_NOP: return d;
    case R2_MERGENOTPEN: return ~p | d;
    case R2_MERGEPEN: return p | d;
    case R2_MERGEPENNOT: return p | ~d;
    case R2_WHITE: return 0xFFFFFFFFu;
    default: return p;  // R2_COPYPEN
    }
}

// A ternary raster operation on whole pixels: bit i of `code` (the ROP's
// index byte) is the result for pattern, source and destination bits
// P = i & 4, S = i & 2, D = i & 1.
inline uint32_t Rop3(uint8_t code, uint32_t p, uint32_t s, uint32_t d) {
    uint32_t r = 0;
    for (int i = 0; i < 8; ++i) {
        if (!(code & (1 << i))) continue;
        uint32_t t = ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
        r |= t;
    }
    return r;
}
inline bool RopUsesSource(uint8_t code) { return ((code >> 2) & 0x33) != (code & 0x33); }
inline bool RopUsesPattern(uint8_t code) { return ((code >> 4) & 0x0F) != (code & 0x0F); }
inline bool RopUsesDest(uint8_t code) { return ((code >> 1) & 0x55) != (code & 0x55); }

// Calls fn(const RECT&) for each part of `r` (surface coordinates) inside
// the DC's clip.
template <class F>
void ForClip(DC* dc, const RECT& r, F&& fn) {
    if (r.left >= r.right || r.top >= r.bottom) return;
    for (const RECT& c : dc->Clip()) {
        if (c.top >= r.bottom) break;
        RECT t;
        if (IntersectRect(&t, &c, &r)) fn(t);
    }
}

// Nothing drawn on the DC can show: the clip leaves no pixel and no bounds
// are gathered. Calls then skip their work and keep only their answers.
inline bool NothingShows(DC* dc) { return !dc->boundsOn && dc->Clip().empty(); }

// Masks a computed pixel for the surface: monochrome surfaces keep black
// and white, surfaces without alpha keep alpha 0.
inline uint32_t Finish(const Surface& s, uint32_t v) {
    return s.alpha ? v : (v & 0x00FFFFFFu);
}

// Fills a rectangle in surface coordinates through the clip with an ink
// and a binary raster operation.
void FillInk(DC* dc, const Surface& s, const RECT& r, const Ink& ink, int rop2);
// Fills banded rectangles (surface coordinates).
void FillRectsInk(DC* dc, const Surface& s, const std::vector<RECT>& rects, const Ink& ink, int rop2);
// Logical rectangle to surface coordinates (normalised).
RECT ToDeviceRect(DC* dc, const RECT& r);

}  // namespace tgdi
