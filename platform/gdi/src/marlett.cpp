// The built-in symbol font: window-frame and control glyphs drawn on the
// pixel grid of an em x em cell, baseline at the bottom of the cell.
//   '0' minimize   '1' maximize   '2' restore   'r' close
//   '3' arrow left '4' arrow right '5' arrow up '6' arrow down
//   'a' check mark 'h' bullet
//   'o' size grip (dark lines)  'p' size grip (light lines)  'x' 'o' mirrored
#include "font_engine.h"

#include <algorithm>
#include <cmath>

namespace tav::text {

namespace {

struct Canvas {
    int em;
    std::vector<uint8_t>& m;
    void Set(int x, int y) {
        if (x >= 0 && y >= 0 && x < em && y < em) m[(size_t)y * em + x] = 255;
    }
    void Fill(int l, int t, int r, int b) {
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x) Set(x, y);
    }
    void Frame(int l, int t, int r, int b, int w, int topW) {
        Fill(l, t, r, t + topW);
        Fill(l, b - w, r, b);
        Fill(l, t, l + w, b);
        Fill(r - w, t, r, b);
    }
    // Pixels whose centre lies within half the thickness of the segment.
    void Line(double x0, double y0, double x1, double y1, double thick) {
        double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
        for (int y = 0; y < em; ++y)
            for (int x = 0; x < em; ++x) {
                double px = x + 0.5, py = y + 0.5;
                double t = len2 > 0 ? ((px - x0) * dx + (py - y0) * dy) / len2 : 0;
                t = std::clamp(t, 0.0, 1.0);
                double qx = x0 + t * dx - px, qy = y0 + t * dy - py;
                if (qx * qx + qy * qy <= thick * thick / 4) Set(x, y);
            }
    }
};

// A solid triangle pointing in a direction, centred in the cell: rows of
// 2k-1, 2k-3 ... 1 pixels.
void Arrow(Canvas& c, int dir) {
    int em = c.em;
    int k = std::max(2, (em + 2) / 4);  // rows of the triangle
    int base = 2 * k - 1;
    int cx = (em - base) / 2, cy = (em - k) / 2;
    for (int r = 0; r < k; ++r) {
        int from = r, to = base - r;  // row r spans [from, to)
        for (int i = from; i < to; ++i) {
            switch (dir) {
            case 0: c.Set(cx + i, cy + r); break;                        // down
            case 1: c.Set(cx + i, cy + k - 1 - r); break;                // up
            case 2: c.Set((em - k) / 2 + r, (em - base) / 2 + i); break;          // right
            case 3: c.Set((em - k) / 2 + k - 1 - r, (em - base) / 2 + i); break;  // left
            }
        }
    }
}

void Grip(Canvas& c, bool light, bool mirrored) {
    int em = c.em;
    int s = std::max(1, em / 12);  // stripe unit
    for (int y = 0; y < em; ++y)
        for (int x = 0; x < em; ++x) {
            int d = (em - 1 - x) + (em - 1 - y);  // Manhattan distance from the corner
            int unit = d / s;
            if (unit >= 12) continue;
            int phase = unit % 4;
            bool on = light ? phase == 0 && unit > 0 : (phase == 1 || phase == 2);
            if (on) c.Set(mirrored ? em - 1 - x : x, y);
        }
}

}  // namespace

bool BuiltInSymbolGlyph(wchar_t ch, int em, std::vector<uint8_t>& mask) {
    if (em <= 0) return false;
    mask.assign((size_t)em * em, 0);
    Canvas c{em, mask};
    int w = std::max(1, em / 16);  // stroke
    int lo = em * 3 / 16, hi = em - em * 3 / 16;
    switch (ch) {
    case L'0': c.Fill(lo, hi - std::max(2, em / 8), hi - em / 8, hi); return true;
    case L'1': c.Frame(lo, lo, hi, hi, w, std::max(2, em / 8)); return true;
    case L'2': {
        int off = std::max(2, em / 6);
        c.Frame(lo + off, lo, hi, hi - off, w, std::max(2, em / 8));
        for (int y = lo + off; y < hi; ++y)
            for (int x = lo; x < hi - off; ++x) mask[(size_t)y * em + x] = 0;
        c.Frame(lo, lo + off, hi - off, hi, w, std::max(2, em / 8));
        return true;
    }
    case L'r': {
        double t = std::max(1.5, em / 7.0);
        c.Line(lo, lo, hi, hi, t);
        c.Line(hi, lo, lo, hi, t);
        return true;
    }
    case L'6': Arrow(c, 0); return true;
    case L'5': Arrow(c, 1); return true;
    case L'4': Arrow(c, 2); return true;
    case L'3': Arrow(c, 3); return true;
    case L'a': {
        double t = std::max(1.5, em / 7.0);
        c.Line(em * 0.22, em * 0.52, em * 0.42, em * 0.72, t);
        c.Line(em * 0.42, em * 0.72, em * 0.80, em * 0.30, t);
        return true;
    }
    case L'h': {
        double r = std::max(1.0, em / 6.0), cx = em / 2.0, cy = em / 2.0;
        for (int y = 0; y < em; ++y)
            for (int x = 0; x < em; ++x) {
                double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
                if (dx * dx + dy * dy <= r * r) c.Set(x, y);
            }
        return true;
    }
    case L'o': Grip(c, false, false); return true;
    case L'p': Grip(c, true, false); return true;
    case L'x': Grip(c, false, true); return true;
    default: return false;
    }
}

}  // namespace tav::text
