// Fills, blits and AlphaBlend against memcpy over the same bytes.
#include "gdi/gdi.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {
const int kW = 1024, kH = 768;
// 1024 * 768 * 4 = 3,145,728 bytes, the size of one 32-bit surface and the amount credited to each
// whole-surface iteration.
const size_t kBytes = (size_t)kW * kH * 4;

// A memory DC with a bitmap of its own, as a DIB section or as a device bitmap. It owns both
// handles and deletes them, so it must not be copied.
struct Surface {
    HDC dc;
    HBITMAP bmp;
    uint32_t* bits;
    explicit Surface(bool dib = true) {
        dc = CreateCompatibleDC(nullptr);
        if (dib) {
            BITMAPINFO bi{};
            bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
            bi.bmiHeader.biWidth = kW;
            // The negative height makes the DIB top-down, so bits[0] is the top left pixel.
            bi.bmiHeader.biHeight = -kH;
            bi.bmiHeader.biPlanes = 1;
            bi.bmiHeader.biBitCount = 32;
            void* p = nullptr;
            bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &p, nullptr, 0);
            bits = static_cast<uint32_t*>(p);
        } else {
            // The bitmap is made compatible with the screen, not with dc: a new memory DC holds a
            // monochrome bitmap, and one compatible with it would be monochrome too.
            HDC screen = CreateDC(L"DISPLAY", nullptr, nullptr, nullptr);
            bmp = CreateCompatibleBitmap(screen, kW, kH);
            DeleteDC(screen);
            // A device bitmap gives no direct access to its pixels, so bits may be used only on
            // surfaces made with the default argument.
            bits = nullptr;
        }
        SelectObject(dc, bmp);
    }
    // Deleting the DC first releases the bitmap, which can then be deleted; bits is invalid from
    // there on.
    ~Surface() {
        DeleteDC(dc);
        DeleteObject(bmp);
    }
};

// Times `op` once an iteration, each counted as the bytes of one whole surface.
template <class Op>
void TimeWholeSurface(benchmark::State& st, Op op) {
    for (auto _ : st) {
        op();
        // Makes the compiler treat the written memory as read, so it cannot drop the writes of an
        // iteration.
        benchmark::ClobberMemory();
    }
    // A blit or blend is counted once, although it also reads a source; this keeps its rate
    // comparable with memcpy's.
    st.SetBytesProcessed((int64_t)st.iterations() * (int64_t)kBytes);
}

void BM_Memcpy(benchmark::State& st) {
    // Filling both buffers beforehand touches their pages, so the first copy does not pay for page
    // faults.
    std::vector<uint32_t> a((size_t)kW * kH, 1), b((size_t)kW * kH, 2);
    TimeWholeSurface(st, [&] {
        memcpy(b.data(), a.data(), kBytes);
        benchmark::DoNotOptimize(b.data());
    });
}
BENCHMARK(BM_Memcpy);

void BM_Memset(benchmark::State& st) {
    std::vector<uint32_t> b((size_t)kW * kH, 2);
    int v = 0;
    TimeWholeSurface(st, [&] {
        // The value changes with every iteration, so no fill repeats the one before.
        memset(b.data(), ++v & 0xFF, kBytes);
        benchmark::DoNotOptimize(b.data());
    });
}
BENCHMARK(BM_Memset);

void BM_FillRectSolid(benchmark::State& st) {
    Surface s;
    HBRUSH br = CreateSolidBrush(RGB(10, 20, 30));
    RECT r{0, 0, kW, kH};
    TimeWholeSurface(st, [&] { FillRect(s.dc, &r, br); });
    DeleteObject(br);
}
BENCHMARK(BM_FillRectSolid);

void BM_FillSolidRectClass(benchmark::State& st) {
    Surface s;
    // FromHandle gives a wrapper that does not own the DC; Surface still deletes it.
    CDC* dc = CDC::FromHandle(s.dc);
    TimeWholeSurface(st, [&] { dc->FillSolidRect(0, 0, kW, kH, RGB(30, 20, 10)); });
}
BENCHMARK(BM_FillSolidRectClass);

void BM_PatBltPatcopy(benchmark::State& st) {
    Surface s;
    // A stock brush is not deleted, unlike the created one in BM_FillRectSolid.
    SelectObject(s.dc, GetStockObject(GRAY_BRUSH));
    TimeWholeSurface(st, [&] { PatBlt(s.dc, 0, 0, kW, kH, PATCOPY); });
}
BENCHMARK(BM_PatBltPatcopy);

void BM_BitBltSrccopyDib(benchmark::State& st) {
    Surface a, b;
    TimeWholeSurface(st, [&] { BitBlt(b.dc, 0, 0, kW, kH, a.dc, 0, 0, SRCCOPY); });
}
BENCHMARK(BM_BitBltSrccopyDib);

void BM_BitBltSrccopyDeviceBitmap(benchmark::State& st) {
    Surface a(false), b(false);
    TimeWholeSurface(st, [&] { BitBlt(b.dc, 0, 0, kW, kH, a.dc, 0, 0, SRCCOPY); });
}
BENCHMARK(BM_BitBltSrccopyDeviceBitmap);

// Combines source and target, so unlike SRCCOPY it must also read the pixels it writes.
void BM_BitBltSrcand(benchmark::State& st) {
    Surface a, b;
    TimeWholeSurface(st, [&] { BitBlt(b.dc, 0, 0, kW, kH, a.dc, 0, 0, SRCAND); });
}
BENCHMARK(BM_BitBltSrcand);

void BM_AlphaBlendPerPixel(benchmark::State& st) {
    Surface a, b;
    // Premultiplied pixels with alpha varying over the whole range.
    for (size_t i = 0; i < (size_t)kW * kH; ++i) {
        // 7 and 256 share no factor, so any 256 pixels in a row take each alpha once. Half the
        // alpha as colour keeps the pixel validly premultiplied: i = 1 gives alpha 7, colour 3 and
        // the pixel 0x07030303.
        uint32_t al = (uint32_t)(i * 7 % 256), c = al / 2;
        a.bits[i] = (al << 24) | (c << 16) | (c << 8) | c;
        b.bits[i] = 0xFF336699;
    }
    // A constant alpha of 255 leaves the pixels' own alpha alone in effect.
    BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    TimeWholeSurface(st, [&] { AlphaBlend(b.dc, 0, 0, kW, kH, a.dc, 0, 0, kW, kH, bf); });
}
BENCHMARK(BM_AlphaBlendPerPixel);

void BM_AlphaBlendConstant(benchmark::State& st) {
    Surface a, b;
    // Without AC_SRC_ALPHA the source's alpha bytes are ignored and every pixel is blended at
    // 128/255, about half.
    BLENDFUNCTION bf{AC_SRC_OVER, 0, 128, 0};
    TimeWholeSurface(st, [&] { AlphaBlend(b.dc, 0, 0, kW, kH, a.dc, 0, 0, kW, kH, bf); });
}
BENCHMARK(BM_AlphaBlendConstant);

void BM_AlphaBlendPerPixelAndConstant(benchmark::State& st) {
    Surface a, b;
    // Half-transparent and premultiplied, as 0x40 is not above 0x80. The constant 200 scales it
    // further, to an alpha of about 128 * 200 / 255 = 100.
    for (size_t i = 0; i < (size_t)kW * kH; ++i) a.bits[i] = 0x80404040;
    BLENDFUNCTION bf{AC_SRC_OVER, 0, 200, AC_SRC_ALPHA};
    TimeWholeSurface(st, [&] { AlphaBlend(b.dc, 0, 0, kW, kH, a.dc, 0, 0, kW, kH, bf); });
}
BENCHMARK(BM_AlphaBlendPerPixelAndConstant);

// A typical control paint: many small fills and blits.
void BM_SmallFills(benchmark::State& st) {
    Surface s;
    CDC* dc = CDC::FromHandle(s.dc);
    for (auto _ : st) {
        // The rectangles overlap, each 5 right and 3 down from the last; the final one ends at
        // 535, 315, well inside the surface.
        for (int i = 0; i < 100; ++i) dc->FillSolidRect(i * 5, i * 3, 40, 18, RGB(i, 0, 0));
        benchmark::ClobberMemory();
    }
    // Counts fills instead of bytes, so the rate shows the cost of a call.
    st.SetItemsProcessed((int64_t)st.iterations() * 100);
}
BENCHMARK(BM_SmallFills);
}  // namespace

BENCHMARK_MAIN();
