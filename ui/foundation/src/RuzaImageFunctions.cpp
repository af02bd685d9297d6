/*
 * Works on bitmaps at pixel level: resampling with weight tables, turning an icon into a 32-bit
 * bitmap with alpha, conversion to grey and quarter turns. ResamplePixels goes across the source
 * rows first, into a buffer of doubles, and then sums these rows down for each destination row.
 * ClampColorToAlpha is shared by the resampling and the grey conversion, since both can leave a
 * colour above its alpha, which premultiplied pixels do not allow. Grey conversion and rotation
 * work straight on memory where they can and fall back to GetPixel and SetPixel.
 */
#include "ui/foundation/RuzaImageFunctions.h"

#include "ui/foundation/MemoryDC.h"
#include "ui/foundation/RuzaBitmapRows.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaZoomKernel.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

double IntegerPower(double x, int n) {
    // Repeated squaring: for 3 to the 5th, bits 101 multiply in 3 and 81 and skip 9, giving 243.
    // The unsigned subtraction also holds for the smallest int, whose negation would overflow.
    unsigned int bits = n < 0 ? 0u - (unsigned int)n : (unsigned int)n;
    double result = 1;
    for (double square = x; bits != 0; bits >>= 1, square *= square)
        if (bits & 1) result *= square;
    return n < 0 ? 1 / result : result;
}

void ClampColorToAlpha(BYTE* pixel, BYTE alpha) {
    const BYTE top = std::max({pixel[0], pixel[1], pixel[2]});
    // Past this test top is above alpha and so not zero, and the division is defined. With colours
    // 200, 100, 50 and alpha 100, x is 0.5 and the pixel becomes 100, 50, 25.
    if (alpha == 255 || top <= alpha) return;
    const double x = (double)alpha / top;
    for (int i = 0; i < 3; ++i) pixel[i] = (BYTE)std::min<int>((int)(pixel[i] * x), alpha);
}

namespace {

// One source row resampled across: channels x destination columns.
void ResampleRow(const BYTE* row, int bytesPerPixel, const CRuzaZoomKernel& columns, double* out) {
    // The output has four values a column even for 3-byte pixels, whose fourth value stays 0, so
    // the later sums need one layout.
    for (int i = 0; i < columns.GetCount(); ++i, out += 4) {
        const CRuzaZoomKernel::Entry& e = columns[i];
        double c0 = 0, c1 = 0, c2 = 0, c3 = 0;
        for (int n = 0; n < e.count; ++n) {
            const BYTE* p = row + (size_t)e.contributions[n].source * bytesPerPixel;
            const double w = e.contributions[n].weight;
            c0 += w * p[0];
            c1 += w * p[1];
            c2 += w * p[2];
            if (bytesPerPixel == 4) c3 += w * p[3];
        }
        out[0] = c0, out[1] = c1, out[2] = c2, out[3] = c3;
    }
}

// Truncated, after a margin far below one step that absorbs the rounding of
// the normalised weights (so that a uniform 255 stays 255, not 254).
inline BYTE ToByte(double v) {
    v += 1e-9;
    return (BYTE)(v <= 0 ? 0 : (v >= 255 ? 255 : (int)v));
}

}  // namespace

void ResamplePixels(const BYTE* source, int sourceStep, BYTE* dest, int destStep, int bytesPerPixel,
                    const CRuzaZoomKernel& columns, const CRuzaZoomKernel& rows) {
    // Other pixel sizes leave the destination untouched.
    if (bytesPerPixel != 3 && bytesPerPixel != 4) return;
    const int destWidth = columns.GetCount();
    // The inner sums of a source row are the same for every destination
    // row, so each row used is resampled across once.
    int lowest = 0, highest = -1;
    for (int j = 0; j < rows.GetCount(); ++j)
        for (int n = 0; n < rows[j].count; ++n) {
            const int s = rows[j].contributions[n].source;
            // highest starts below lowest to mark an empty range; the first source index sets
            // both.
            if (highest < lowest) lowest = highest = s;
            lowest = std::min(lowest, s);
            highest = std::max(highest, s);
        }
    if (highest < lowest) return;
    const size_t rowValues = (size_t)destWidth * 4;
    // Rows lowest to highest are kept, indexed from lowest: sources 10 to 19 and 50 columns need
    // 10 rows of 200 doubles.
    std::vector<double> across((size_t)(highest - lowest + 1) * rowValues);
    for (int s = lowest; s <= highest; ++s)
        ResampleRow(source + (ptrdiff_t)s * sourceStep, bytesPerPixel, columns,
                    across.data() + (size_t)(s - lowest) * rowValues);

    std::vector<double> sum(rowValues);
    for (int j = 0; j < rows.GetCount(); ++j, dest += destStep) {
        std::fill(sum.begin(), sum.end(), 0.0);
        const CRuzaZoomKernel::Entry& e = rows[j];
        for (int n = 0; n < e.count; ++n) {
            const double w = e.contributions[n].weight;
            const double* in = across.data() + (size_t)(e.contributions[n].source - lowest) * rowValues;
            for (size_t k = 0; k < rowValues; ++k) sum[k] += w * in[k];
        }
        BYTE* out = dest;
        for (int i = 0; i < destWidth; ++i, out += bytesPerPixel) {
            const double* v = sum.data() + (size_t)i * 4;
            out[0] = ToByte(v[0]);
            out[1] = ToByte(v[1]);
            out[2] = ToByte(v[2]);
            if (bytesPerPixel == 4) {
                out[3] = ToByte(v[3]);
                // The channels were summed separately, so colour is limited here by the alpha that
                // was just written.
                ClampColorToAlpha(out, out[3]);
            }
        }
    }
}

HBITMAP IconToBitmap32(HICON icon) {
    if (icon == NULL) return NULL;
    ICONINFO info{};
    // GetIconInfo hands over two bitmaps that must be deleted, so from here on the function runs
    // through to its end instead of returning early.
    if (!::GetIconInfo(icon, &info)) return NULL;
    HBITMAP result = NULL;
    BITMAP bm{};
    // An icon without a colour bitmap, such as a black-and-white one, gives NULL.
    if (info.hbmColor != NULL && ::GetObject(info.hbmColor, sizeof(bm), &bm) != 0) {
        const CSize size(bm.bmWidth, std::abs(bm.bmHeight));
        CMemoryDC image;
        image.SetSize(size);
        ::DrawIconEx(image.GetDC().GetSafeHdc(), 0, 0, icon, size.cx, size.cy, 0, NULL, DI_NORMAL);
        ::GdiFlush();
        DIBSECTION ds{};
        // GetObject fills a whole DIBSECTION only for a DIB section; another bitmap gives a
        // smaller size and no direct pixels. The flush before it completes batched drawing, so the
        // memory is up to date.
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
                mask.GetDC().FillSolidRect(0, 0, size.cx, size.cy, RGB(255, 255, 255));
                ::DrawIconEx(mask.GetDC().GetSafeHdc(), 0, 0, icon, size.cx, size.cy, 0, NULL, DI_MASK);
                ::GdiFlush();
                DIBSECTION mds{};
                ok = ::GetObject(mask.GetBitmap().GetSafeHandle(), sizeof(mds), &mds) == (int)sizeof(mds) &&
                     mds.dsBm.bmBits != NULL;
                if (ok) {
                    const DWORD* m = (const DWORD*)mds.dsBm.bmBits;
                    for (size_t i = 0; i < count; ++i) {
                        // The mask is drawn black where the icon shows: 0 gives alpha 255 and 255
                        // gives alpha 0.
                        const DWORD alpha = 255 - ((m[i] >> 16) & 0xFF);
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

BOOL ConvertBitmapToGrayscale(HBITMAP bitmap, COLORREF transparent, BOOL ignoreAlpha, double factor) {
    if (bitmap == NULL) return FALSE;
    BITMAP bm{};
    if (::GetObject(bitmap, sizeof(bm), &bm) != (int)sizeof(bm) || bm.bmBitsPixel <= 3) return FALSE;
    factor = std::clamp(factor, 0.0, 2.0);
    double wr = 0.299, wg = 0.587, wb = 0.114;
    if (factor != 1.0) wr *= factor, wg *= factor, wb *= factor;
    // Blue 50, green 100 and red 200 with factor 1 give 5.7 + 58.7 + 59.8 = 124.2, stored as 124.
    auto grey = [&](int b, int g, int r) {
        return (BYTE)std::min(std::max(b * wb + g * wg + r * wr, 0.0), 255.0);
    };

    CRuzaBitmapRows rows;
    if ((bm.bmBitsPixel == 24 || bm.bmBitsPixel == 32) && rows.Attach(bitmap, CPoint(0, 0))) {
        const int bpp = rows.bytesPerPixel;
        for (int y = 0; y < rows.height; ++y, rows.currentRow += rows.signedStride) {
            BYTE* p = rows.currentRow;
            for (int x = 0; x < bm.bmWidth; ++x, p += bpp) {
                // Without usable alpha, the transparent colour marks the pixels to leave alone;
                // with alpha, that colour is ignored and a zero alpha takes its place.
                if (bpp == 3 || ignoreAlpha) {
                    if (RGB(p[2], p[1], p[0]) == transparent) continue;
                    p[0] = p[1] = p[2] = grey(p[0], p[1], p[2]);
                } else if (p[3] != 0) {
                    p[0] = p[1] = p[2] = grey(p[0], p[1], p[2]);
                    // A factor above 1 can lift the grey above alpha.
                    ClampColorToAlpha(p, p[3]);
                }
            }
        }
        return TRUE;
    }

    CDC dc;
    if (!dc.CreateCompatibleDC(NULL)) return FALSE;
    // Fails if the bitmap is selected into another device context, since GDI allows one at a time.
    HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), bitmap);
    if (old == NULL) return FALSE;
    for (int y = 0; y < std::abs(bm.bmHeight); ++y)
        for (int x = 0; x < bm.bmWidth; ++x) {
            const COLORREF c = dc.GetPixel(x, y);
            if (c == transparent) continue;
            COLORREF g;
            if (bm.bmBitsPixel > 8) {
                const BYTE v = grey(GetBValue(c), GetGValue(c), GetRValue(c));
                g = RGB(v, v, v);
            } else {
                double h, s, l;
                CRuzaDrawManager::RGBToHLS(c, &h, &s, &l);
                // Few-colour bitmaps get four fixed greys. Lightness 0.5 gives 127 and so 128
                // grey; 0.7 gives 178 and so 192; white needs the full 255.
                const int v = (int)std::clamp(factor * l * 255, 0.0, 255.0);
                g = v < 64 ? RGB(0, 0, 0) : v < 128 ? RGB(128, 128, 128) : v == 255 ? RGB(255, 255, 255)
                                                                                  : RGB(192, 192, 192);
            }
            if (g != c) dc.SetPixel(x, y, g);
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
        // A 3 x 2 source gives a 2 x 3 result. Its pixel (0, 0) comes from (0, 1) clockwise and
        // from (2, 0) counter-clockwise.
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
        // Rows are padded to four bytes: 5 pixels of 3 bytes take 15 and are stored in 16. The
        // destination row has as many pixels as the source has rows.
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
    // The source bitmap has to be selected first: a compatible bitmap takes its colour format from
    // it, while a fresh memory context would give a monochrome one.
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
    // The result belongs to the caller, and the source is unchanged.
    return out;
}
