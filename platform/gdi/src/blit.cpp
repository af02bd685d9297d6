// Blits: PatBlt, BitBlt and StretchBlt with every ternary raster operation,
// MaskBlt, AlphaBlend, TransparentBlt, GradientFill and the DIB-to-device
// calls.
#include "dib.h"
#include "kernels.h"
#include "raster.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <emmintrin.h>
#include <cstring>

namespace tgdi {
namespace {

// The common operations spelled out; the rest go through the truth table.
inline uint32_t ApplyRop(uint8_t code, uint32_t p, uint32_t s, uint32_t d) {
    switch (code) {
    case 0x00: return 0;
    case 0xFF: return 0xFFFFFFFFu;
    case 0xCC: return s;
    case 0x88: return s & d;
    case 0xEE: return s | d;
    case 0x66: return s ^ d;
    case 0x44: return s & ~d;
    case 0x33: return ~s;
    case 0x11: return ~(s | d);
    case 0xC0: return p & s;
    case 0xBB: return ~s | d;
    case 0xF0: return p;
    case 0xFB: return p | ~s | d;
    case 0x5A: return p ^ d;
    case 0x55: return ~d;
    case 0xB8: return p ^ (s & (d ^ p));
    case 0xE2: return d ^ (s & (p ^ d));
    case 0x22: return ~s & d;
    default: return Rop3(code, p, s, d);
    }
}

// How source pixels become destination pixels.
struct Source {
    Surface s;
    enum Mode { Plain, MonoToColor, ColorToMono } mode = Plain;
    uint32_t fg = 0, bg = 0;  // MonoToColor: black -> fg, white -> bg
    uint32_t key = 0;         // ColorToMono: key -> white, others black

    uint32_t At(int x, int y) const {
        uint32_t v = s.Row(y)[x];
        switch (mode) {
        case MonoToColor: return (v & 0x00FFFFFF) ? bg : fg;
        case ColorToMono: return ((v & 0x00FFFFFF) == key) ? kMonoWhite : kMonoBlack;
        default: return s.alpha ? v : (v & 0x00FFFFFF);
        }
    }
};

Source MakeSource(DC* dst, DC* src, const Surface& ss) {
    Source r;
    r.s = ss;
    Bitmap* dt = dst->Target();
    bool dmono = dt && dt->mono;
    if (ss.mono && !dmono) {
        r.mode = Source::MonoToColor;
        r.fg = DevicePixel(dst, dst->st.textColor);
        r.bg = DevicePixel(dst, dst->st.bkColor);
    } else if (!ss.mono && dmono) {
        r.mode = Source::ColorToMono;
        r.key = DevicePixel(src, src->st.bkColor) & 0x00FFFFFF;
    }
    return r;
}

// Runs a raster operation over `dr` (surface coordinates of the
// destination, already inside the surface's bounds but not clipped) with
// source pixel (sx, sy) matching dr's top-left.
void RunRop(DC* dst, const Surface& d, RECT dr, const Source* src, int sx, int sy, uint8_t code, const Ink* pat) {
    AddBounds(dst, dr);
    bool same = src && src->s.base == d.base;
    std::vector<uint32_t> tmp;
    ForClip(dst, dr, [&](const RECT& c) {
        int n = c.right - c.left;
        int ox = sx + (c.left - dr.left), oy0 = sy + (c.top - dr.top);
        // Solid fills and copies from another surface go by whole blocks.
        const size_t rows = (size_t)(c.bottom - c.top);
        if ((code == 0xF0 && pat && pat->solid) || code == 0x00 || code == 0xFF) {
            const uint32_t v = code == 0xF0 ? pat->color : code == 0x00 ? 0u : 0xFFFFFFFFu;
            FillBlock(d.Row(c.top) + c.left, d.stride, (size_t)n, rows, Finish(d, v));
            return;
        }
        if (code == 0xCC && src && !same && src->mode == Source::Plain && (src->s.alpha || !d.alpha)) {
            CopyBlock(d.Row(c.top) + c.left, d.stride, src->s.Row(oy0) + ox, src->s.stride, (size_t)n, rows);
            return;
        }
        // Rows run upward when the source lies above on the same surface.
        bool up = same && oy0 < c.top;
        for (int k = 0; k < c.bottom - c.top; ++k) {
            int y = up ? c.bottom - 1 - k : c.top + k;
            int syy = oy0 + (y - c.top);
            uint32_t* row = d.Row(y) + c.left;
            if (code == 0xCC && src) {
                if (src->mode == Source::Plain) {
                    const uint32_t* sr = src->s.Row(syy) + ox;
                    if (src->s.alpha || !d.alpha) {
                        memmove(row, sr, (size_t)n * 4);
                    } else {
                        if (same) {
                            tmp.assign(sr, sr + n);
                            sr = tmp.data();
                        }
                        for (int i = 0; i < n; ++i) row[i] = sr[i] & 0x00FFFFFF;
                    }
                    continue;
                }
                for (int i = 0; i < n; ++i) row[i] = Finish(d, src->At(ox + i, syy));
                continue;
            }
            if (code == 0xF0 && pat && pat->solid) {
                FillPixels(row, (size_t)n, Finish(d, pat->color));
                continue;
            }
            // BLACKNESS and WHITENESS read nothing: a plain fill.
            if (code == 0x00 || code == 0xFF) {
                FillPixels(row, (size_t)n, Finish(d, code == 0x00 ? 0u : 0xFFFFFFFFu));
                continue;
            }
            uint32_t keep = d.alpha ? 0xFFFFFFFFu : 0x00FFFFFFu;
            if (code == 0x55) {
                RowInvert(row, (size_t)n, keep);
                continue;
            }
            if (code == 0x5A && pat && pat->solid) {
                RowXorValue(row, (size_t)n, pat->color, keep);
                continue;
            }
            if (src && src->mode == Source::Plain && (src->s.alpha || !d.alpha)) {
                RowOp op;
                bool fast = true;
                switch (code) {
                case 0x88: op = RowOp::And; break;
                case 0xEE: op = RowOp::Or; break;
                case 0x66: op = RowOp::Xor; break;
                case 0x44: op = RowOp::AndNotDst; break;
                case 0x33: op = RowOp::NotSrc; break;
                case 0xBB: op = RowOp::NotSrcOrDst; break;
                case 0x11: op = RowOp::NotOr; break;
                case 0x22: op = RowOp::NotSrcAndDst; break;
                default: fast = false; op = RowOp::And; break;
                }
                if (fast) {
                    const uint32_t* sr = src->s.Row(syy) + ox;
                    if (same) {
                        tmp.assign(sr, sr + n);
                        sr = tmp.data();
                    }
                    RowBitwise(row, sr, (size_t)n, op, keep);
                    continue;
                }
            }
            const uint32_t* sr = nullptr;
            if (src) {
                tmp.resize((size_t)n);
                for (int i = 0; i < n; ++i) tmp[(size_t)i] = src->At(ox + i, syy);
                sr = tmp.data();
            }
            for (int i = 0; i < n; ++i) {
                int x = c.left + i;
                uint32_t p = pat ? pat->At(x, y) : 0;
                uint32_t s = sr ? sr[i] : 0;
                row[i] = Finish(d, ApplyRop(code, p, s, row[i]));
            }
        }
    });
}

RECT NormRect(POINT a, POINT b) {
    return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// The source rectangle in device units. One outside the source surface is
// refused with ERROR_INVALID_PARAMETER.
bool SourceRect(DC* src, const Surface& s, int sx, int sy, int sw, int sh, RECT& sr) {
    sr = NormRect(src->ToDevice(sx, sy), src->ToDevice(sx + sw, sy + sh));
    if (sr.left < 0 || sr.top < 0 || sr.right > s.width || sr.bottom > s.height) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    return true;
}

// Resamples `src` rectangle (sx, sy, sw, sh; negative sizes mirror) to a
// w x h buffer of destination pixels.
std::vector<uint32_t> Resample(const Source& src, int sx, int sy, int sw, int sh, int w, int h, int mode) {
    std::vector<uint32_t> out((size_t)w * h);
    bool mx = sw < 0, my = sh < 0;
    int aw = std::abs(sw), ah = std::abs(sh);
    if (mx) sx = sx + sw + 1;  // leftmost column read
    if (my) sy = sy + sh + 1;
    // Each destination pixel covers [x0, x1) of the source.
    auto span = [](int i, int n, int an) {
        int a = (int)((long long)i * an / n), b = (int)((long long)(i + 1) * an / n);
        if (b <= a) b = a + 1;
        return std::pair<int, int>{a, std::min(b, an)};
    };
    bool shrink = aw > w || ah > h;
    if (!shrink || mode == COLORONCOLOR) {
        // Nearest pixel: the source column of every destination column is
        // found once, not per row (the divisions were most of a stretch).
        std::vector<int> column((size_t)w);
        for (int x = 0; x < w; ++x) {
            int xx = mx ? w - 1 - x : x;
            int cx = (int)(((long long)xx * 2 + 1) * aw / (2LL * w));
            column[(size_t)x] = sx + std::min(cx, aw - 1);
        }
        for (int y = 0; y < h; ++y) {
            int yy = my ? h - 1 - y : y;
            int cy = (int)(((long long)yy * 2 + 1) * ah / (2LL * h));
            const int row = sy + std::min(cy, ah - 1);
            uint32_t* o = out.data() + (size_t)y * w;
            if (src.mode == Source::Plain) {
                const uint32_t* r = src.s.Row(row);
                const uint32_t keep = src.s.alpha ? 0xFFFFFFFFu : 0x00FFFFFFu;
                for (int x = 0; x < w; ++x) o[x] = r[column[(size_t)x]] & keep;
            } else {
                for (int x = 0; x < w; ++x) o[x] = src.At(column[(size_t)x], row);
            }
        }
        return out;
    }
    for (int y = 0; y < h; ++y) {
        int yy = my ? h - 1 - y : y;
        auto [y0, y1] = span(yy, h, ah);
        for (int x = 0; x < w; ++x) {
            int xx = mx ? w - 1 - x : x;
            auto [x0, x1] = span(xx, w, aw);
            uint32_t v;
            if (mode == HALFTONE) {
                unsigned sum[4] = {0, 0, 0, 0}, n = 0;
                for (int j = y0; j < y1; ++j)
                    for (int i = x0; i < x1; ++i) {
                        uint32_t p = src.At(sx + i, sy + j);
                        for (int c = 0; c < 4; ++c) sum[c] += (p >> (8 * c)) & 0xFF;
                        ++n;
                    }
                v = 0;
                for (int c = 0; c < 4; ++c) v |= ((sum[c] + n / 2) / n) << (8 * c);
            } else {
                bool andMode = mode == BLACKONWHITE;
                v = andMode ? 0xFFFFFFFFu : 0;
                for (int j = y0; j < y1; ++j)
                    for (int i = x0; i < x1; ++i) {
                        uint32_t p = src.At(sx + i, sy + j);
                        v = andMode ? (v & p) : (v | p);
                    }
            }
            out[(size_t)y * w + x] = v;
        }
    }
    return out;
}

// The device ends of a blit's side on a right-to-left DC: the picture runs
// from its rightmost pixel column backwards (mirrored), or, with its
// orientation kept, between the mirrored edges.
void BlitEnds(const DC* dc, POINT& a, POINT& b) {
    if (!dc->Mirrored()) return;
    if (dc->st.layout & LAYOUT_BITMAPORIENTATIONPRESERVED) {
        std::swap(a.x, b.x);
    } else {
        --a.x;
        --b.x;
    }
}

BOOL StretchCore(DC* dst, int x, int y, int w, int h, const Source& src, int sx, int sy, int sw, int sh, DWORD rop) {
    uint8_t code = (uint8_t)(rop >> 16);
    SurfaceAccess d(dst);
    if (!d.Valid()) return TRUE;
    POINT a = dst->ToDevice(x, y), b = dst->ToDevice(x + w, y + h);
    BlitEnds(dst, a, b);
    int dw = b.x - a.x, dh = b.y - a.y;
    if (!dw || !dh || !sw || !sh) return TRUE;
    // A mirrored destination is a mirrored source: the source columns are
    // read from the other end.
    if (dw < 0) {
        sx = sx + sw - (sw > 0 ? 1 : -1);
        sw = -sw;
        dw = -dw;
        a.x = a.x - dw + 1;
    }
    if (dh < 0) {
        sy = sy + sh - (sh > 0 ? 1 : -1);
        sh = -sh;
        dh = -dh;
        a.y = a.y - dh + 1;
    }
    // Limit the source rectangle to the source surface.
    int sxl = sw > 0 ? sx : sx + sw + 1, syt = sh > 0 ? sy : sy + sh + 1;
    if (sxl < 0 || syt < 0 || sxl + std::abs(sw) > src.s.width || syt + std::abs(sh) > src.s.height) {
        // Only the part of the destination whose source lies inside is
        // drawn: clip by resampling a padded read.
        Source padded = src;
        std::vector<uint32_t> buf((size_t)std::abs(sw) * std::abs(sh), 0);
        std::vector<uint8_t> inside(buf.size(), 0);
        for (int j = 0; j < std::abs(sh); ++j)
            for (int i = 0; i < std::abs(sw); ++i) {
                int px = sxl + i, py = syt + j;
                if (px >= 0 && py >= 0 && px < src.s.width && py < src.s.height) {
                    buf[(size_t)j * std::abs(sw) + i] = src.At(px, py);
                    inside[(size_t)j * std::abs(sw) + i] = 1;
                }
            }
        (void)padded;
        Source tmp;
        tmp.s.base = buf.data();
        tmp.s.stride = std::abs(sw);
        tmp.s.width = std::abs(sw);
        tmp.s.height = std::abs(sh);
        tmp.s.alpha = true;
        std::vector<uint32_t> px = Resample(tmp, sw > 0 ? 0 : std::abs(sw) - 1, sh > 0 ? 0 : std::abs(sh) - 1, sw, sh,
                                            dw, dh, dst->st.stretchMode);
        Source ins;
        std::vector<uint32_t> insBuf(inside.begin(), inside.end());
        ins.s.base = insBuf.data();
        ins.s.stride = tmp.s.stride;
        ins.s.width = tmp.s.width;
        ins.s.height = tmp.s.height;
        ins.s.alpha = true;
        std::vector<uint32_t> in = Resample(ins, sw > 0 ? 0 : std::abs(sw) - 1, sh > 0 ? 0 : std::abs(sh) - 1, sw, sh, dw,
                                            dh, COLORONCOLOR);
        Ink pat;
        bool hasPat = RopUsesPattern(code) && RealizeBrush(dst, dst->st.brush, pat);
        RECT dr{a.x, a.y, a.x + dw, a.y + dh};
        AddBounds(dst, dr);
        ForClip(dst, dr, [&](const RECT& c) {
            for (int yy = c.top; yy < c.bottom; ++yy)
                for (int xx = c.left; xx < c.right; ++xx) {
                    size_t k = (size_t)(yy - a.y) * dw + (xx - a.x);
                    if (!in[k]) continue;
                    uint32_t* p = d->Row(yy) + xx;
                    *p = Finish(*d, ApplyRop(code, hasPat ? pat.At(xx, yy) : 0, px[k], *p));
                }
        });
        return TRUE;
    }
    std::vector<uint32_t> px = Resample(src, sx, sy, sw, sh, dw, dh, dst->st.stretchMode);
    Source tmp;
    tmp.s.base = px.data();
    tmp.s.stride = dw;
    tmp.s.width = dw;
    tmp.s.height = dh;
    tmp.s.alpha = true;
    Ink pat;
    bool hasPat = RopUsesPattern(code) && RealizeBrush(dst, dst->st.brush, pat);
    if (RopUsesPattern(code) && !hasPat) pat = Ink{};
    RunRop(dst, *d, RECT{a.x, a.y, a.x + dw, a.y + dh}, &tmp, 0, 0, code, RopUsesPattern(code) ? &pat : nullptr);
    return TRUE;
}

}  // namespace
}  // namespace tgdi

using namespace tgdi;

BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
    DC* dc = GetDC(hdc);
    if (!dc) return FALSE;
    uint8_t code = (uint8_t)(rop >> 16);
    if (RopUsesSource(code)) return FALSE;
    SurfaceAccess s(dc);
    if (!s.Valid()) return TRUE;
    RECT r = NormRect(dc->ToDevice(x, y), dc->ToDevice(x + w, y + h));
    Ink pat;
    if (RopUsesPattern(code) && !RealizeBrush(dc, dc->st.brush, pat)) return TRUE;  // a null brush paints nothing
    RunRop(dc, *s, r, nullptr, 0, 0, code, &pat);
    return TRUE;
}

BOOL BitBlt(HDC hdst, int x, int y, int w, int h, HDC hsrc, int sx, int sy, DWORD rop) {
    uint8_t code = (uint8_t)(rop >> 16);
    if (!RopUsesSource(code)) return PatBlt(hdst, x, y, w, h, rop);
    DC* dst = GetDC(hdst);
    DC* src = GetDC(hsrc);
    if (!dst || !src) return FALSE;
    if (!dst->IsIdentityScale() || !src->IsIdentityScale() || dst->Mirrored() || src->Mirrored())
        return StretchBlt(hdst, x, y, w, h, hsrc, sx, sy, w, h, rop);
    if (w < 0) { x += w; sx += w; w = -w; }
    if (h < 0) { y += h; sy += h; h = -h; }
    POINT a = dst->ToDevice(x, y);
    POINT sp = src->ToDevice(sx, sy);
    // Only the rows involved are converted for DIB sections that are not
    // 32-bit. The destination may be the same bitmap: its access comes
    // after the source's.
    SurfaceAccess ss(src, false, sp.y, sp.y + h);
    if (!ss.Valid()) return FALSE;
    SurfaceAccess d(dst, true, a.y, a.y + h);
    if (!d.Valid()) return TRUE;
    RECT dr{a.x, a.y, a.x + w, a.y + h};
    // Only pixels whose source lies on the source surface are drawn.
    int cl = std::max(0, -sp.x), ct = std::max(0, -sp.y);
    int cr = std::max(0, sp.x + w - ss->width), cb = std::max(0, sp.y + h - ss->height);
    dr.left += cl; dr.top += ct; dr.right -= cr; dr.bottom -= cb;
    if (dr.left >= dr.right || dr.top >= dr.bottom) return TRUE;
    Source s = MakeSource(dst, src, *ss);
    Ink pat;
    const Ink* pp = nullptr;
    if (RopUsesPattern(code)) {
        if (!RealizeBrush(dst, dst->st.brush, pat)) pat = Ink{};
        pp = &pat;
    }
    RunRop(dst, *d, dr, &s, sp.x + cl, sp.y + ct, code, pp);
    return TRUE;
}

BOOL StretchBlt(HDC hdst, int x, int y, int w, int h, HDC hsrc, int sx, int sy, int sw, int sh, DWORD rop) {
    uint8_t code = (uint8_t)(rop >> 16);
    if (!RopUsesSource(code)) return PatBlt(hdst, x, y, w, h, rop);
    DC* dst = GetDC(hdst);
    DC* src = GetDC(hsrc);
    if (!dst || !src) return FALSE;
    POINT s0 = src->ToDevice(sx, sy), s1 = src->ToDevice(sx + sw, sy + sh);
    BlitEnds(src, s0, s1);
    int dsw = s1.x - s0.x, dsh = s1.y - s0.y;
    SurfaceAccess ss(src, false, std::min(s0.y, s1.y) - 1, std::max(s0.y, s1.y) + 1);
    if (!ss.Valid()) return FALSE;
    Source s = MakeSource(dst, src, *ss);
    // A negative extent reads from its start backwards.
    return StretchCore(dst, x, y, w, h, s, s0.x, s0.y, dsw, dsh, rop);
}

BOOL MaskBlt(HDC hdst, int x, int y, int w, int h, HDC hsrc, int sx, int sy, HBITMAP hmask, int mx, int my, DWORD rop4) {
    if (!hmask) return BitBlt(hdst, x, y, w, h, hsrc, sx, sy, rop4 & 0x00FFFFFF);
    DC* dst = GetDC(hdst);
    DC* src = hsrc ? GetDC(hsrc) : nullptr;
    auto* mb = As<Bitmap>(hmask, OBJ_BITMAP);
    if (!dst || !mb || (hsrc && !src) || !(mb->mono || (mb->dib && mb->bpp == 1))) return FALSE;
    uint8_t fore = (uint8_t)(rop4 >> 16), back = (uint8_t)(rop4 >> 24);
    if (!src && (RopUsesSource(fore) || RopUsesSource(back))) return FALSE;
    if (mb->NeedsSync()) mb->Load();
    Surface ms = mb->View();
    SurfaceAccess d(dst);
    if (!d.Valid()) return TRUE;
    std::optional<SurfaceAccess> ss;
    Source s;
    if (src) {
        ss.emplace(src, false);
        if (!ss->Valid()) return FALSE;
        s = MakeSource(dst, src, **ss);
    }
    Ink pat;
    bool hasPat = RealizeBrush(dst, dst->st.brush, pat);
    // Right to left the picture is mirrored as the blits mirror it: the
    // destination's column i shows the source's and the mask's column k
    // (from the right on a mirrored DC, unless it keeps the orientation).
    POINT a = dst->ToDevice(dst->Mirrored() ? x + w : x, y);
    POINT sp = src ? src->ToDevice(src->Mirrored() ? sx + w : sx, sy) : POINT{0, 0};
    auto flips = [](const DC* dc) { return dc->Mirrored() && (dc->st.layout & LAYOUT_BITMAPORIENTATIONPRESERVED) == 0; };
    const bool flipDst = flips(dst), flipSrc = src && flips(src);
    RECT dr{a.x, a.y, a.x + w, a.y + h};
    AddBounds(dst, dr);
    ForClip(dst, dr, [&](const RECT& c) {
        for (int yy = c.top; yy < c.bottom; ++yy)
            for (int xx = c.left; xx < c.right; ++xx) {
                int i = xx - a.x, j = yy - a.y;
                const int k = flipDst ? w - 1 - i : i;
                int mxx = mx + k, myy = my + j;
                bool m = mxx >= 0 && myy >= 0 && mxx < ms.width && myy < ms.height && (ms.Row(myy)[mxx] & 0x00FFFFFF);
                uint8_t code = m ? fore : back;
                uint32_t sv = 0;
                if (src) {
                    int px = sp.x + (flipSrc ? w - 1 - k : k), py = sp.y + j;
                    if (px < 0 || py < 0 || px >= s.s.width || py >= s.s.height) continue;
                    sv = s.At(px, py);
                }
                uint32_t* p = d->Row(yy) + xx;
                *p = Finish(*d, ApplyRop(code, hasPat ? pat.At(xx, yy) : 0, sv, *p));
            }
    });
    return TRUE;
}

// ---------------------------------------------------------------- alpha blending
namespace {

// A run of equal source columns across a clip rectangle's width.
struct AlphaRun {
    int start, end, col;
};

// n pixels of one value: a long run by the fill kernel, a short one four a
// store, the last store overlapping the one before.
void FillPixels(uint32_t* d, int n, uint32_t value) {
    if (n >= 32) {
        tgdi::FillPixels(d, (size_t)n, value);
        return;
    }
    if (n < 4) {
        for (int i = 0; i < n; ++i) d[i] = value;
        return;
    }
    const __m128i v = _mm_set1_epi32((int)value);
    int i = 0;
    for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), v);
    if (i < n) _mm_storeu_si128(reinterpret_cast<__m128i*>(d + n - 4), v);
}

}  // namespace

BOOL AlphaBlend(HDC hdst, int x, int y, int w, int h, HDC hsrc, int sx, int sy, int sw, int sh, BLENDFUNCTION bf) {
    DC* dst = GetDC(hdst);
    DC* src = GetDC(hsrc);
    if (!dst || !src || bf.BlendOp != AC_SRC_OVER || w < 0 || h < 0 || sw < 0 || sh < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    SurfaceAccess ss(src, false);
    if (!ss.Valid()) return FALSE;
    RECT sr;
    if (!SourceRect(src, *ss, sx, sy, sw, sh, sr)) return FALSE;
    SurfaceAccess d(dst);
    if (!d.Valid()) return TRUE;
    RECT dr = NormRect(dst->ToDevice(x, y), dst->ToDevice(x + w, y + h));
    int dw = dr.right - dr.left, dh = dr.bottom - dr.top;
    int rsw = sr.right - sr.left, rsh = sr.bottom - sr.top;
    if (dw <= 0 || dh <= 0 || rsw <= 0 || rsh <= 0) return TRUE;
    // Right to left the picture is mirrored (as the blits mirror it): it is
    // blended from a mirrored copy of the source rectangle.
    Surface view = *ss;
    std::vector<uint32_t> flipped;
    auto flips = [](const DC* dc) {
        return dc->Mirrored() && (dc->st.layout & LAYOUT_BITMAPORIENTATIONPRESERVED) == 0;
    };
    if (flips(dst) != flips(src)) {
        flipped.resize((size_t)rsw * rsh);
        for (int y = 0; y < rsh; ++y) {
            const uint32_t* r = view.Row(sr.top + y);
            for (int x = 0; x < rsw; ++x) flipped[(size_t)y * rsw + x] = r[sr.right - 1 - x];
        }
        view.base = flipped.data();
        view.stride = rsw;
        view.width = rsw;
        view.height = rsh;
        sr = RECT{0, 0, rsw, rsh};
    }
    bool useAlpha = (bf.AlphaFormat & AC_SRC_ALPHA) != 0;
    unsigned sca = bf.SourceConstantAlpha;
    if (sca == 0) return TRUE;
    // A stretched source is read by the nearest pixel, a row at a time into
    // one buffer (the source column of each destination column found once).
    const bool stretched = dw != rsw || dh != rsh;
    const bool widened = dw >= rsw;
    const uint32_t keep = view.alpha ? 0xFFFFFFFFu : 0x00FFFFFFu;
    const uint32_t dstKeep = d->alpha ? 0xFFFFFFFFu : 0x00FFFFFFu;
    // Scratch kept per thread: a page of skin pieces blends thousands of
    // small pictures.
    thread_local std::vector<int> column;
    thread_local std::vector<uint32_t> row;
    thread_local std::vector<AlphaRun> runs;
    if (stretched) {
        column.resize((size_t)dw);
        // The nearest source column of each, (2i + 1) * rsw / (2 * dw),
        // stepped without a division per column.
        const long long den = 2LL * dw, step = 2LL * rsw;
        long long q = rsw / den, r = rsw % den;
        const long long stepQ = step / den, stepR = step % den;
        for (int i = 0; i < dw; ++i) {
            column[(size_t)i] = sr.left + (int)std::min<long long>(q, rsw - 1);
            q += stepQ;
            r += stepR;
            if (r >= den) {
                ++q;
                r -= den;
            }
        }
    }
    AddBounds(dst, dr);
    ForClip(dst, dr, [&](const RECT& c) {
        int n = c.right - c.left;
        if (!stretched && view.alpha && !d->mono) {
            // The source as it is: its rows blended in one call.
            BlendBlock(d->Row(c.top) + c.left, d->stride,
                       view.Row(sr.top + (c.top - dr.top)) + sr.left + (c.left - dr.left), view.stride, n,
                       (size_t)(c.bottom - c.top), sca, useAlpha, d->alpha);
            return;
        }
        if (stretched) {
            runs.clear();
            const int* cols = column.data() + (c.left - dr.left);
            for (int i = 0; i < n;) {
                int end = i + 1;
                while (end < n && cols[end] == cols[i]) ++end;
                runs.push_back(AlphaRun{i, end, cols[i]});
                i = end;
            }
            if (row.size() < (size_t)n) row.resize((size_t)n);
        }
        for (int yy = c.top; yy < c.bottom; ++yy) {
            const uint32_t* sp;
            if (stretched && dw == rsw && view.alpha && !d->mono) {
                // Stretched down only (a shadow's or a frame's side): each
                // destination row blends one source row as it is.
                int cy = (int)(((long long)(yy - dr.top) * 2 + 1) * rsh / (2LL * dh));
                sp = view.Row(sr.top + std::min(cy, rsh - 1)) + sr.left + (c.left - dr.left);
                BlendRow(d->Row(yy) + c.left, sp, n, sca, useAlpha, d->alpha);
                continue;
            }
            if (stretched && widened && !d->mono && runs.size() * 4 > (size_t)n) {
                // Runs of a pixel or two (a picture widened a little): the
                // row gathered pixel by pixel and blended in one call; opaque
                // pixels at full strength come out as themselves.
                int cy = (int)(((long long)(yy - dr.top) * 2 + 1) * rsh / (2LL * dh));
                const uint32_t* r = view.Row(sr.top + std::min(cy, rsh - 1));
                const int* cols = column.data() + (c.left - dr.left);
                uint32_t* buffer = row.data();
                uint32_t alphas = 0xFF000000u;
                for (int i = 0; i < n; ++i) {
                    const uint32_t px = r[cols[i]] & keep;
                    buffer[i] = px;
                    alphas &= px;
                }
                uint32_t* dp = d->Row(yy) + c.left;
                if (sca == 255 && (!useAlpha || alphas == 0xFF000000u)) {
                    for (int i = 0; i < n; ++i) dp[i] = (buffer[i] | 0xFF000000u) & dstKeep;
                } else {
                    BlendRow(dp, buffer, n, sca, useAlpha, d->alpha);
                }
                continue;
            }
            if (stretched && widened && !d->mono) {
                int cy = (int)(((long long)(yy - dr.top) * 2 + 1) * rsh / (2LL * dh));
                const uint32_t* r = view.Row(sr.top + std::min(cy, rsh - 1));
                uint32_t* dp = d->Row(yy) + c.left;
                // A widened source repeats each column over a run of pixels.
                // An opaque pixel at full strength covers its run: the run is
                // filled with it, as the blend would give; others blend.
                for (const AlphaRun& run : runs) {
                    const uint32_t px = r[run.col] & keep;
                    if (sca == 255 && (!useAlpha || (px >> 24) == 255)) {
                        FillPixels(dp + run.start, run.end - run.start, (px | 0xFF000000u) & dstKeep);
                    } else {
                        FillPixels(row.data() + run.start, run.end - run.start, px);
                        BlendRow(dp + run.start, row.data() + run.start, run.end - run.start, sca, useAlpha, d->alpha);
                    }
                }
                continue;
            }
            if (stretched) {
                int cy = (int)(((long long)(yy - dr.top) * 2 + 1) * rsh / (2LL * dh));
                const uint32_t* r = view.Row(sr.top + std::min(cy, rsh - 1));
                for (const AlphaRun& run : runs)
                    FillPixels(row.data() + run.start, run.end - run.start, r[run.col] & keep);
                sp = row.data();
            } else {
                sp = view.Row(sr.top + (yy - dr.top)) + sr.left + (c.left - dr.left);
                if (!view.alpha) {
                    row.assign(sp, sp + n);
                    for (auto& v : row) v &= 0x00FFFFFF;
                    sp = row.data();
                }
            }
            uint32_t* dp = d->Row(yy) + c.left;
            BlendRow(dp, sp, n, sca, useAlpha, d->alpha);
            if (d->mono)
                for (int i = 0; i < n; ++i) dp[i] = ToMono(dp[i]);
        }
    });
    return TRUE;
}

namespace {
// One row of a keyed copy: each source pixel but the key, without its
// alpha. Four at a time where the two rows do not overlap; a row read
// from just beside itself goes pixel by pixel, each reading what the one
// before may have written.
void KeyedCopyRow(uint32_t* dp, const uint32_t* sp, int n, uint32_t key) {
    int i = 0;
    if (dp == sp || dp + n <= sp || sp + n <= dp) {
        const __m128i low = _mm_set1_epi32(0x00FFFFFF), k = _mm_set1_epi32((int)key);
        for (; i + 4 <= n; i += 4) {
            const __m128i v = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(sp + i)), low);
            const __m128i skip = _mm_cmpeq_epi32(v, k);
            const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dp + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dp + i),
                             _mm_or_si128(_mm_and_si128(skip, old), _mm_andnot_si128(skip, v)));
        }
    }
    for (; i < n; ++i) {
        const uint32_t v = sp[i] & 0x00FFFFFF;
        if (v != key) dp[i] = v;
    }
}
}  // namespace

BOOL TransparentBlt(HDC hdst, int x, int y, int w, int h, HDC hsrc, int sx, int sy, int sw, int sh, UINT transparent) {
    DC* dst = GetDC(hdst);
    DC* src = GetDC(hsrc);
    if (!dst || !src || w <= 0 || h <= 0 || sw <= 0 || sh <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    SurfaceAccess ss(src, false);
    if (!ss.Valid()) return FALSE;
    RECT sr;
    if (!SourceRect(src, *ss, sx, sy, sw, sh, sr)) return FALSE;
    SurfaceAccess d(dst);
    if (!d.Valid()) return TRUE;
    RECT dr = NormRect(dst->ToDevice(x, y), dst->ToDevice(x + w, y + h));
    int dw = dr.right - dr.left, dh = dr.bottom - dr.top;
    int rsw = sr.right - sr.left, rsh = sr.bottom - sr.top;
    // Compare in the source's own colours, then convert what is drawn.
    Source raw;
    raw.s = *ss;
    // A plain colour is the key as it stands on the source's surface; the
    // palette's colours go the long way.
    uint32_t key = (transparent & 0xFF000000) == 0 ? (ss->mono ? ToMono(ToPixel(transparent)) : ToPixel(transparent))
                                                   : DevicePixel(src, transparent);
    key &= 0x00FFFFFF;
    // At the source's own size the source is read in place.
    const bool same = rsw == dw && rsh == dh;
    std::vector<uint32_t> px;
    if (!same) px = Resample(raw, sr.left, sr.top, rsw, rsh, dw, dh, COLORONCOLOR);
    // Surfaces of one kind copy plainly; only a change of kind converts.
    Source conv;
    if (ss->mono != d->mono) conv = MakeSource(dst, src, *ss);
    // A monochrome conversion draws one of two finished pixels: `hit` where
    // the source is non-black (to colour) or the background (to mono).
    uint32_t hit = 0, miss = 0;
    if (conv.mode == Source::MonoToColor) {
        hit = Finish(*d, conv.bg);
        miss = Finish(*d, conv.fg);
    } else if (conv.mode == Source::ColorToMono) {
        hit = Finish(*d, kMonoWhite);
        miss = Finish(*d, kMonoBlack);
    }
    AddBounds(dst, dr);
    // One pass per row run inside the clip; plain colours are written as
    // they are (24 bits, which every surface keeps).
    ForClip(dst, dr, [&](const RECT& c) {
        const int n = c.right - c.left;
        for (int yy = c.top; yy < c.bottom; ++yy) {
            uint32_t* dp = d->Row(yy) + c.left;
            const uint32_t* sp = (same ? raw.s.Row(sr.top + (yy - dr.top)) + sr.left
                                       : px.data() + (size_t)(yy - dr.top) * dw) +
                                 (c.left - dr.left);
            switch (conv.mode) {
            case Source::Plain: KeyedCopyRow(dp, sp, n, key); break;
            case Source::MonoToColor:
                for (int i = 0; i < n; ++i) {
                    const uint32_t v = sp[i] & 0x00FFFFFF;
                    if (v != key) dp[i] = v ? hit : miss;
                }
                break;
            case Source::ColorToMono:
                for (int i = 0; i < n; ++i) {
                    const uint32_t v = sp[i] & 0x00FFFFFF;
                    if (v != key) dp[i] = v == conv.key ? hit : miss;
                }
                break;
            }
        }
    });
    return TRUE;
}

// ---------------------------------------------------------------- gradients
BOOL GradientFill(HDC hdc, PTRIVERTEX v, ULONG nv, PVOID mesh, ULONG nm, ULONG mode) {
    DC* dc = GetDC(hdc);
    if (!dc || !v || !mesh) return FALSE;
    SurfaceAccess s(dc);
    if (!s.Valid()) return TRUE;
    auto px = [&](double r, double g, double b, double a) -> uint32_t {
        auto c = [](double x) { return (uint32_t)std::min(255.0, std::max(0.0, x)) ; };
        uint32_t p = (c(a) << 24) | (c(r) << 16) | (c(g) << 8) | c(b);
        if (s->mono) return ToMono(p);
        return Finish(*s, p);
    };
    if (mode == GRADIENT_FILL_RECT_H || mode == GRADIENT_FILL_RECT_V) {
        auto* rects = static_cast<GRADIENT_RECT*>(mesh);
        thread_local std::vector<uint32_t> line;
        for (ULONG k = 0; k < nm; ++k) {
            if (rects[k].UpperLeft >= nv || rects[k].LowerRight >= nv) return FALSE;
            TRIVERTEX a = v[rects[k].UpperLeft], b = v[rects[k].LowerRight];
            POINT pa = dc->ToDevice(a.x, a.y), pb = dc->ToDevice(b.x, b.y);
            // Colours run from the first vertex's side to the second's.
            bool horiz = mode == GRADIENT_FILL_RECT_H;
            if ((horiz && pa.x > pb.x) || (!horiz && pa.y > pb.y)) {
                std::swap(a, b);
                std::swap(pa, pb);
            }
            RECT r = NormRect(pa, pb);
            int len = horiz ? r.right - r.left : r.bottom - r.top;
            if (len <= 0 || r.left >= r.right || r.top >= r.bottom) continue;
            AddBounds(dc, r);
            // One colour per column (or row), worked out once for the part
            // inside the clip, then whole rows copied or filled.
            int lo = INT_MAX, hi = INT_MIN;
            ForClip(dc, r, [&](const RECT& c) {
                lo = std::min(lo, horiz ? c.left : c.top);
                hi = std::max(hi, horiz ? c.right : c.bottom);
            });
            if (lo >= hi) continue;
            const int base = horiz ? r.left : r.top;
            // On a mirrored DC the columns are the logical ones turned round:
            // the rightmost takes the colour of the logical leftmost.
            const int turn = horiz && dc->Mirrored() ? 1 : 0;
            line.resize((size_t)(hi - lo));
            for (int i = lo; i < hi; ++i) {
                double t = (double)(i - base + turn) / len;
                line[(size_t)(i - lo)] =
                    px((a.Red + (b.Red - a.Red) * t) / 256.0, (a.Green + (b.Green - a.Green) * t) / 256.0,
                       (a.Blue + (b.Blue - a.Blue) * t) / 256.0, (a.Alpha + (b.Alpha - a.Alpha) * t) / 256.0);
            }
            ForClip(dc, r, [&](const RECT& c) {
                const size_t n = (size_t)(c.right - c.left);
                for (int yy = c.top; yy < c.bottom; ++yy) {
                    uint32_t* row = s->Row(yy) + c.left;
                    if (horiz) std::memcpy(row, &line[(size_t)(c.left - lo)], n * sizeof(uint32_t));
                    else FillPixels(row, n, line[(size_t)(yy - lo)]);
                }
            });
        }
        return TRUE;
    }
    if (mode != GRADIENT_FILL_TRIANGLE) return FALSE;
    auto* tris = static_cast<GRADIENT_TRIANGLE*>(mesh);
    for (ULONG k = 0; k < nm; ++k) {
        if (tris[k].Vertex1 >= nv || tris[k].Vertex2 >= nv || tris[k].Vertex3 >= nv) return FALSE;
        const TRIVERTEX* t[3] = {&v[tris[k].Vertex1], &v[tris[k].Vertex2], &v[tris[k].Vertex3]};
        POINT p[3];
        for (int i = 0; i < 3; ++i) p[i] = dc->ToDevice(t[i]->x, t[i]->y);
        double den = (double)(p[1].y - p[2].y) * (p[0].x - p[2].x) + (double)(p[2].x - p[1].x) * (p[0].y - p[2].y);
        if (den == 0) continue;
        INT three = 3;
        std::vector<RECT> area = rgn::FromPolygons(p, &three, 1, ALTERNATE);
        for (const RECT& ar : area) {
            AddBounds(dc, ar);
            ForClip(dc, ar, [&](const RECT& c) {
                for (int yy = c.top; yy < c.bottom; ++yy)
                    for (int xx = c.left; xx < c.right; ++xx) {
                        double fx = xx + 0.5, fy = yy + 0.5;
                        double l0 = ((p[1].y - p[2].y) * (fx - p[2].x) + (p[2].x - p[1].x) * (fy - p[2].y)) / den;
                        double l1 = ((p[2].y - p[0].y) * (fx - p[2].x) + (p[0].x - p[2].x) * (fy - p[2].y)) / den;
                        double l2 = 1 - l0 - l1;
                        auto mix = [&](COLOR16 TRIVERTEX::*f) {
                            return (l0 * (t[0]->*f) + l1 * (t[1]->*f) + l2 * (t[2]->*f)) / 256.0;
                        };
                        s->Row(yy)[xx] = px(mix(&TRIVERTEX::Red), mix(&TRIVERTEX::Green), mix(&TRIVERTEX::Blue),
                                            mix(&TRIVERTEX::Alpha));
                    }
            });
        }
    }
    return TRUE;
}

// ---------------------------------------------------------------- DIBs to devices
namespace {
// The whole DIB decoded top-down (rows not given stay black).
bool DecodeDib(DC* dc, const void* bits, const BITMAPINFO* bmi, UINT usage, UINT start, UINT lines, DibFormat& f,
               std::vector<uint32_t>& px) {
    if (!bits || !ParseDibInfo(bmi, usage, dc, f)) return false;
    px.assign((size_t)f.width * f.height, 0);
    for (UINT i = 0; i < lines; ++i) {
        int k = (int)(start + i);
        if (k >= f.height) break;
        int y = f.topDown ? k : f.height - 1 - k;
        DecodeRow(f, static_cast<const uint8_t*>(bits) + (size_t)i * f.stride, &px[(size_t)y * f.width]);
    }
    return true;
}
}  // namespace

int StretchDIBits(HDC hdc, int x, int y, int w, int h, int sx, int sy, int sw, int sh, const void* bits,
                  const BITMAPINFO* bmi, UINT usage, DWORD rop) {
    DC* dc = GetDC(hdc);
    DibFormat f;
    std::vector<uint32_t> px;
    if (!dc || !DecodeDib(dc, bits, bmi, usage, 0, 0x7FFFFFFF, f, px)) return 0;
    Source s;
    s.s.base = px.data();
    s.s.stride = f.width;
    s.s.width = f.width;
    s.s.height = f.height;
    s.s.alpha = f.bpp == 32;
    // Source y counts from the bottom row of a bottom-up DIB.
    int ah = std::abs(sh);
    int top = f.topDown ? sy : f.height - sy - ah;
    int rsy = sh > 0 ? top : top + ah - 1;
    int rsx = sx;
    Bitmap* t = dc->Target();
    if (t && t->mono) {
        for (auto& p : px) p = ToMono(p);
    }
    StretchCore(dc, x, y, w, h, s, rsx, rsy, sw, sh, rop);
    return h < 0 ? -h : h;
}

int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD w, DWORD h, int sx, int sy, UINT start, UINT lines, const void* bits,
                      const BITMAPINFO* bmi, UINT usage) {
    DC* dc = GetDC(hdc);
    DibFormat f;
    std::vector<uint32_t> px;
    if (!dc || !DecodeDib(dc, bits, bmi, usage, start, lines, f, px)) return 0;
    Source s;
    s.s.base = px.data();
    s.s.stride = f.width;
    s.s.width = f.width;
    s.s.height = f.height;
    s.s.alpha = f.bpp == 32;
    Bitmap* t = dc->Target();
    if (t && t->mono)
        for (auto& p : px) p = ToMono(p);
    int top = f.topDown ? sy : f.height - sy - (int)h;
    SurfaceAccess d(dc);
    if (!d.Valid()) return (int)lines;
    // On a mirrored DC the picture is mirrored (unless the DC keeps the
    // orientation): copied from the rows turned round.
    if (dc->Mirrored() && !(dc->st.layout & LAYOUT_BITMAPORIENTATIONPRESERVED)) {
        for (int row = 0; row < f.height; ++row)
            std::reverse(px.begin() + (ptrdiff_t)row * f.width, px.begin() + (ptrdiff_t)(row + 1) * f.width);
        sx = f.width - sx - (int)w;
    }
    POINT a = dc->ToDevice(dc->Mirrored() ? x + (int)w : x, y);
    RECT dr{a.x, a.y, a.x + (int)w, a.y + (int)h};
    int cl = std::max(0, -sx), ct = std::max(0, -top);
    int cr = std::max(0, sx + (int)w - f.width), cb = std::max(0, top + (int)h - f.height);
    dr.left += cl; dr.top += ct; dr.right -= cr; dr.bottom -= cb;
    if (dr.left < dr.right && dr.top < dr.bottom) RunRop(dc, *d, dr, &s, sx + cl, top + ct, 0xCC, nullptr);
    return (int)lines;
}
