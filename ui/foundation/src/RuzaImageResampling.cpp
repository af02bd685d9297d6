/*
 * Resamples bitmaps in single-precision floats, with SSE2 where available, and holds icon, grey
 * and rotation helpers. ResamplePixels finds which source rows and columns the two weight tables
 * read, converts that part once to four floats a pixel, and then calls SumRowsDown and
 * ResampleAcross for each destination row. Summing down first means that one row of floats is
 * enough between the two passes. Where pixels carry alpha, colours are treated as premultiplied,
 * so ClampColorToAlpha follows the steps that may push a colour above its alpha.
 */
#include "ui/foundation/RuzaImageResampling.h"

#include "ui/foundation/MemoryDC.h"
#include "ui/foundation/RuzaBitmapRows.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaZoomKernel.h"

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstdlib>
#include <cstring>
#include <vector>

double IntegerPower(double x, int n) {
    unsigned int bits = n < 0 ? 0u - (unsigned int)n : (unsigned int)n;
    double result = 1;
    // Each turn squares the base and uses up one bit: 2 to the 10th, bits 1010, multiplies in 4
    // and 256 and gives 1024.
    for (double square = x; bits != 0; bits >>= 1, square *= square)
        if (bits & 1) result *= square;
    return n < 0 ? 1 / result : result;
}

void ClampColorToAlpha(BYTE* pixel, BYTE alpha) {
    const BYTE top = std::max({pixel[0], pixel[1], pixel[2]});
    // Pixels already within alpha stay exactly as they are. For 240, 120, 60 and alpha 60, the
    // scale is 0.25 and the result 60, 30, 15, which keeps the hue.
    if (alpha == 255 || top <= alpha) return;
    const double x = (double)alpha / top;
    for (int i = 0; i < 3; ++i) pixel[i] = (BYTE)std::min<int>((int)(pixel[i] * x), alpha);
}

namespace {

// Four floats (blue, green, red, alpha) and the few operations the
// resampling needs, four lanes at a time where the processor has them.
#if defined(__SSE2__)
struct Lanes {
    __m128 v;
    static Lanes Zero() { return {_mm_setzero_ps()}; }
    // The unaligned load and the store below let the code use plain float arrays, which need not
    // start on a 16-byte boundary.
    static Lanes Load(const float* p) { return {_mm_loadu_ps(p)}; }
    void Store(float* p) const { _mm_storeu_ps(p, v); }
    void AddScaled(float w, Lanes x) { v = _mm_add_ps(v, _mm_mul_ps(_mm_set1_ps(w), x.v)); }
};
#else
struct Lanes {
    float v[4];
    static Lanes Zero() { return {{0, 0, 0, 0}}; }
    static Lanes Load(const float* p) { return {{p[0], p[1], p[2], p[3]}}; }
    void Store(float* p) const {
        for (int c = 0; c < 4; ++c) p[c] = v[c];
    }
    void AddScaled(float w, Lanes x) {
        for (int c = 0; c < 4; ++c) v[c] += w * x.v[c];
    }
};
#endif

// Truncated after a small margin that absorbs the rounding of the sums
// (so that a uniform 255 stays 255, not 254).
inline BYTE ToByte(float v) {
    v += 1e-3f;
    // A sum of 254.9995 becomes 255, while 254.9 stays 254. Sums outside 0 to 255, which negative
    // weights can cause, are cut off.
    return (BYTE)(v <= 0 ? 0 : (v >= 255 ? 255 : (int)v));
}

// The source rows or columns that a table reads; highest < lowest when none.
void KernelSourceRange(const CRuzaZoomKernel& k, int& lowest, int& highest) {
    lowest = 0, highest = -1;
    for (int j = 0; j < k.GetCount(); ++j)
        for (int n = 0; n < k[j].count; ++n) {
            const int s = k[j].contributions[n].source;
            if (highest < lowest) lowest = highest = s;
            lowest = std::min(lowest, s);
            highest = std::max(highest, s);
        }
}

// One source row as four floats a pixel.
void RowToFloats(const BYTE* in, float* out, int cols, int bytesPerPixel) {
    if (bytesPerPixel == 4) {
        int k = 0;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        // Four pixels, 16 bytes, at a time; the bound keeps the load inside the requested columns.
        // With 6 columns, one turn does 16 bytes and the plain loop below does the other 8.
        for (; k + 16 <= cols * 4; k += 16) {
            const __m128i bytes = _mm_loadu_si128((const __m128i*)(in + k));
            // Interleaving with zero widens unsigned bytes to 16 bits and, below, to 32 bits, the
            // size that the float conversion takes.
            const __m128i lo = _mm_unpacklo_epi8(bytes, zero), hi = _mm_unpackhi_epi8(bytes, zero);
            _mm_storeu_ps(out + k, _mm_cvtepi32_ps(_mm_unpacklo_epi16(lo, zero)));
            _mm_storeu_ps(out + k + 4, _mm_cvtepi32_ps(_mm_unpackhi_epi16(lo, zero)));
            _mm_storeu_ps(out + k + 8, _mm_cvtepi32_ps(_mm_unpacklo_epi16(hi, zero)));
            _mm_storeu_ps(out + k + 12, _mm_cvtepi32_ps(_mm_unpackhi_epi16(hi, zero)));
        }
#endif
        for (; k < cols * 4; ++k) out[k] = in[k];
    } else {
        // Three-byte pixels get a fourth float of 0, so that the later passes see one layout.
        for (int x = 0; x < cols; ++x, in += 3, out += 4) out[0] = in[0], out[1] = in[1], out[2] = in[2], out[3] = 0;
    }
}

// The rows a destination row reads, summed down into one row of floats
// (the same sums as across first, in the other order).
void SumRowsDown(const CRuzaZoomKernel::Entry& e, const float* pixels, int rowLow, int cols,
                 std::vector<const float*>& taps, std::vector<float>& weights, float* down) {
    taps.clear();
    weights.clear();
    for (int n = 0; n < e.count; ++n) {
        taps.push_back(pixels + (size_t)(e.contributions[n].source - rowLow) * cols * 4);
        weights.push_back((float)e.contributions[n].weight);
    }
    // Four pixels at a time, so that the four sums do not wait on each other.
    int x = 0;
    for (; x + 4 <= cols; x += 4) {
        Lanes a0 = Lanes::Zero(), a1 = Lanes::Zero(), a2 = Lanes::Zero(), a3 = Lanes::Zero();
        for (int n = 0; n < e.count; ++n) {
            const float* in = taps[n] + (size_t)x * 4;
            const float w = weights[n];
            a0.AddScaled(w, Lanes::Load(in));
            a1.AddScaled(w, Lanes::Load(in + 4));
            a2.AddScaled(w, Lanes::Load(in + 8));
            a3.AddScaled(w, Lanes::Load(in + 12));
        }
        a0.Store(&down[(size_t)x * 4]);
        a1.Store(&down[(size_t)x * 4 + 4]);
        a2.Store(&down[(size_t)x * 4 + 8]);
        a3.Store(&down[(size_t)x * 4 + 12]);
    }
    for (; x < cols; ++x) {
        Lanes acc = Lanes::Zero();
        for (int n = 0; n < e.count; ++n) acc.AddScaled(weights[n], Lanes::Load(taps[n] + (size_t)x * 4));
        acc.Store(&down[(size_t)x * 4]);
    }
}

// One summed row resampled across into a destination row.
void ResampleAcross(const float* down, int colLow, const CRuzaZoomKernel& columns, BYTE* out, int bytesPerPixel) {
    for (int i = 0; i < columns.GetCount(); ++i, out += bytesPerPixel) {
        const CRuzaZoomKernel::Entry& c = columns[i];
        // Two running sums let neighbouring additions overlap instead of waiting for each other.
        // With 5 contributions, even takes numbers 0, 2 and 4, and odd takes 1 and 3.
        Lanes even = Lanes::Zero(), odd = Lanes::Zero();
        int n = 0;
        for (; n + 2 <= c.count; n += 2) {
            // down begins at column colLow, so source columns are shifted by it.
            even.AddScaled((float)c.contributions[n].weight,
                           Lanes::Load(&down[(size_t)(c.contributions[n].source - colLow) * 4]));
            odd.AddScaled((float)c.contributions[n + 1].weight,
                          Lanes::Load(&down[(size_t)(c.contributions[n + 1].source - colLow) * 4]));
        }
        if (n < c.count)
            even.AddScaled((float)c.contributions[n].weight,
                           Lanes::Load(&down[(size_t)(c.contributions[n].source - colLow) * 4]));
        float v[4], w[4];
        even.Store(v);
        odd.Store(w);
        // The halves are added before the conversion, since truncating each one by itself would
        // lose both fractions.
        out[0] = ToByte(v[0] + w[0]);
        out[1] = ToByte(v[1] + w[1]);
        out[2] = ToByte(v[2] + w[2]);
        if (bytesPerPixel == 4) {
            out[3] = ToByte(v[3] + w[3]);
            ClampColorToAlpha(out, out[3]);
        }
    }
}

}  // namespace

void ResamplePixels(const BYTE* source, int sourceStep, BYTE* dest, int destStep, int bytesPerPixel,
                    const CRuzaZoomKernel& columns, const CRuzaZoomKernel& rows) {
    if (bytesPerPixel != 3 && bytesPerPixel != 4) return;
    int rowLow, rowHigh, colLow, colHigh;
    // The ranges may be smaller than the source, as when a part of it is enlarged; only that part
    // is read and converted.
    KernelSourceRange(rows, rowLow, rowHigh);
    KernelSourceRange(columns, colLow, colHigh);
    // If either table reads nothing, the destination is left as it was.
    if (rowHigh < rowLow || colHigh < colLow) return;
    const int cols = colHigh - colLow + 1;

    // The source as four floats a pixel, once.
    std::vector<float> pixels((size_t)(rowHigh - rowLow + 1) * cols * 4);
    // The signed step also allows rows that run backwards in memory. Rows 4 to 7 and columns 10 to
    // 29 fill 4 x 20 x 4 = 320 floats.
    for (int s = rowLow; s <= rowHigh; ++s)
        RowToFloats(source + (ptrdiff_t)s * sourceStep + (size_t)colLow * bytesPerPixel,
                    pixels.data() + (size_t)(s - rowLow) * cols * 4, cols, bytesPerPixel);
    // Each destination row: the rows it reads summed down, then resampled across.
    std::vector<float> down((size_t)cols * 4);
    std::vector<const float*> taps;
    std::vector<float> weights;
    for (int j = 0; j < rows.GetCount(); ++j, dest += destStep) {
        // A row entry without contributions gives sums of 0 and so a row of zero pixels.
        SumRowsDown(rows[j], pixels.data(), rowLow, cols, taps, weights, down.data());
        ResampleAcross(down.data(), colLow, columns, dest, bytesPerPixel);
    }
}

HBITMAP IconToBitmap32(HICON icon) {
    if (icon == NULL) return NULL;
    ICONINFO info{};
    // Windows creates copies of the colour and mask bitmaps for the caller; both are deleted at
    // the end, whether or not the later steps succeed.
    if (!::GetIconInfo(icon, &info)) return NULL;
    HBITMAP result = NULL;
    BITMAP bm{};
    if (info.hbmColor != NULL && ::GetObject(info.hbmColor, sizeof(bm), &bm) != 0) {
        const CSize size(bm.bmWidth, std::abs(bm.bmHeight));
        CMemoryDC image;
        image.SetSize(size);
        ::DrawIconEx(image.GetDC().GetSafeHdc(), 0, 0, icon, size.cx, size.cy, 0, NULL, DI_NORMAL);
        ::GdiFlush();
        DIBSECTION ds{};
        // The size check tells a DIB section from a bitmap without direct memory access. GDI may
        // queue drawing, so the flush has to come before the bits are read.
        BOOL ok = ::GetObject(image.GetBitmap().GetSafeHandle(), sizeof(ds), &ds) == (int)sizeof(ds) &&
                  ds.dsBm.bmBits != NULL;
        if (ok) {
            DWORD* pixels = (DWORD*)ds.dsBm.bmBits;
            const size_t count = (size_t)size.cx * size.cy;
            // Alpha that is all 0 (an icon without alpha) or, where drawing
            // leaves every pixel opaque, all 255 says nothing: the mask
            // says which pixels show.
            const bool noAlpha = std::all_of(pixels, pixels + count, [](DWORD p) { return (p >> 24) == 0; }) ||
                                 std::all_of(pixels, pixels + count, [](DWORD p) { return (p >> 24) == 0xFF; });
            if (noAlpha) {
                CMemoryDC mask;
                mask.SetSize(size);
                // Drawn over white, the mask leaves white where the icon is transparent and black
                // where it shows.
                mask.GetDC().FillSolidRect(0, 0, size.cx, size.cy, RGB(255, 255, 255));
                ::DrawIconEx(mask.GetDC().GetSafeHdc(), 0, 0, icon, size.cx, size.cy, 0, NULL, DI_MASK);
                ::GdiFlush();
                DIBSECTION mds{};
                ok = ::GetObject(mask.GetBitmap().GetSafeHandle(), sizeof(mds), &mds) == (int)sizeof(mds) &&
                     mds.dsBm.bmBits != NULL;
                if (ok) {
                    const DWORD* m = (const DWORD*)mds.dsBm.bmBits;
                    for (size_t i = 0; i < count; ++i) {
                        const DWORD alpha = 255 - ((m[i] >> 16) & 0xFF);
                        // White, 255, gives alpha 0 and clears the whole pixel, as premultiplied
                        // colour must not exceed alpha; black gives alpha 255 and keeps the
                        // colour.
                        pixels[i] = alpha == 0 ? 0 : (pixels[i] & 0x00FFFFFF) | (alpha << 24);
                    }
                }
            }
        }
        if (ok) result = CRuzaDrawManager::ConvertBitmapTo32((HBITMAP)image.GetBitmap().GetSafeHandle());
    }
    if (info.hbmColor != NULL) ::DeleteObject(info.hbmColor);
    if (info.hbmMask != NULL) ::DeleteObject(info.hbmMask);
    return result;
}

BOOL ConvertBitmapToGrayscale(HBITMAP bitmap, COLORREF clrTransparent, BOOL ignoreAlpha, double factor) {
    if (bitmap == NULL) return FALSE;
    BITMAP bm{};
    if (::GetObject(bitmap, sizeof(bm), &bm) != (int)sizeof(bm) || bm.bmBitsPixel <= 3) return FALSE;
    factor = std::clamp(factor, 0.0, 2.0);
    double wr = 0.299, wg = 0.587, wb = 0.114;
    if (factor != 1.0) wr *= factor, wg *= factor, wb *= factor;
    auto grey = [&](int b, int g, int r) {
        // Pure green 255 gives 149.685, cut to 149; with factor 2 it gives 299.37, limited to 255.
        return (BYTE)std::min(std::max(b * wb + g * wg + r * wr, 0.0), 255.0);
    };

    CRuzaBitmapRows rows;
    if ((bm.bmBitsPixel == 24 || bm.bmBitsPixel == 32) && rows.Attach(bitmap, CPoint(0, 0))) {
        const int bpp = rows.bytesPerPixel;
        for (int y = 0; y < rows.height; ++y, rows.currentRow += rows.signedStride) {
            BYTE* p = rows.currentRow;
            for (int x = 0; x < bm.bmWidth; ++x, p += bpp) {
                // This branch decides by the transparent colour; the one for 32-bit pixels with
                // alpha skips pixels whose alpha is 0 and does not look at that colour.
                if (bpp == 3 || ignoreAlpha) {
                    if (RGB(p[2], p[1], p[0]) == clrTransparent) continue;
                    p[0] = p[1] = p[2] = grey(p[0], p[1], p[2]);
                } else if (p[3] != 0) {
                    p[0] = p[1] = p[2] = grey(p[0], p[1], p[2]);
                    // Needed when the factor brightens: grey 90 at factor 1.5 would be 135, above
                    // an alpha of 100.
                    ClampColorToAlpha(p, p[3]);
                }
            }
        }
        return TRUE;
    }

    CDC dc;
    if (!dc.CreateCompatibleDC(NULL)) return FALSE;
    HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), bitmap);
    // A bitmap can be selected into one device context at a time, so one in use elsewhere ends
    // here with FALSE.
    if (old == NULL) return FALSE;
    for (int y = 0; y < std::abs(bm.bmHeight); ++y)
        for (int x = 0; x < bm.bmWidth; ++x) {
            const COLORREF clrPixel = dc.GetPixel(x, y);
            if (clrPixel == clrTransparent) continue;
            COLORREF clrGrey;
            if (bm.bmBitsPixel > 8) {
                const BYTE v = grey(GetBValue(clrPixel), GetGValue(clrPixel), GetRValue(clrPixel));
                clrGrey = RGB(v, v, v);
            } else {
                double h, s, l;
                CRuzaDrawManager::RGBToHLS(clrPixel, &h, &s, &l);
                // At 8 bits or fewer the lightness is reduced to one of four levels: 0.1 gives 25
                // and so black, 0.4 gives 102 and so 128 grey.
                const int v = (int)std::clamp(factor * l * 255, 0.0, 255.0);
                clrGrey = v < 64     ? RGB(0, 0, 0)
                        : v < 128  ? RGB(128, 128, 128)
                        : v == 255 ? RGB(255, 255, 255)
                                   : RGB(192, 192, 192);
            }
            if (clrGrey != clrPixel) dc.SetPixel(x, y, clrGrey);
        }
    ::SelectObject(dc.GetSafeHdc(), old);
    return TRUE;
}

HBITMAP RotateBitmap90(HBITMAP bitmap, BOOL counterClockwise) {
    if (bitmap == NULL) return NULL;
    BITMAP bm{};
    if (::GetObject(bitmap, sizeof(bm), &bm) != (int)sizeof(bm)) return NULL;
    const int width = bm.bmWidth, height = std::abs(bm.bmHeight);
    // Destination (x, y) of a width x height source turned a quarter.
    auto sourceOf = [&](int x, int y) {
        // The new image is height wide and width high. With a 4 x 3 source, its pixel (0, 0) comes
        // from (0, 2) clockwise and from (3, 0) counter-clockwise.
        return counterClockwise ? CPoint(width - 1 - y, x) : CPoint(y, height - 1 - x);
    };
    if (bm.bmBitsPixel >= 24 && bm.bmBits != NULL) {
        const int bpp = bm.bmBitsPixel / 8;
        void* raw = NULL;
        HBITMAP out = bpp == 4 ? CRuzaDrawManager::CreateBitmap32(CSize(height, width), &raw)
                               : CRuzaDrawManager::CreateBitmap24(CSize(height, width), &raw);
        if (out == NULL || raw == NULL) {
            if (out != NULL) ::DeleteObject(out);
            return NULL;
        }
        // Row lengths are rounded up to a multiple of four: 7 pixels of 3 bytes are 21 bytes,
        // stored in 24.
        const int srcStride = (width * bpp + 3) & ~3, dstStride = (height * bpp + 3) & ~3;
        const BYTE* src = (const BYTE*)bm.bmBits;
        BYTE* dst = (BYTE*)raw;
        // The mapping applies to the stored rows and columns of both arrays.
        for (int y = 0; y < width; ++y)
            for (int x = 0; x < height; ++x) {
                const CPoint s = sourceOf(x, y);
                std::memcpy(dst + (size_t)y * dstStride + (size_t)x * bpp, src + (size_t)s.y * srcStride + (size_t)s.x * bpp,
                            bpp);
            }
        return out;
    }
    CDC srcDC, dstDC;
    if (!srcDC.CreateCompatibleDC(NULL) || !dstDC.CreateCompatibleDC(NULL)) return NULL;
    HGDIOBJ oldSrc = ::SelectObject(srcDC.GetSafeHdc(), bitmap);
    if (oldSrc == NULL) return NULL;
    // Made from srcDC while the source is selected, so that it gets the source's colour format;
    // from an empty memory context it would be monochrome.
    HBITMAP out = ::CreateCompatibleBitmap(srcDC.GetSafeHdc(), height, width);
    HGDIOBJ oldDst = out != NULL ? ::SelectObject(dstDC.GetSafeHdc(), out) : NULL;
    if (oldDst == NULL) {
        ::SelectObject(srcDC.GetSafeHdc(), oldSrc);
        if (out != NULL) ::DeleteObject(out);
        return NULL;
    }
    for (int y = 0; y < width; ++y)
        for (int x = 0; x < height; ++x) {
            const CPoint s = sourceOf(x, y);
            dstDC.SetPixel(x, y, srcDC.GetPixel(s.x, s.y));
        }
    ::SelectObject(dstDC.GetSafeHdc(), oldDst);
    ::SelectObject(srcDC.GetSafeHdc(), oldSrc);
    // The caller owns the new bitmap and has to delete it; the source is kept.
    return out;
}
