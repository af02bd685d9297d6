// A ribbon panel background of 1,000 x 90 painted warm from the bitmap
// cache in three parts, against one AlphaBlend of a 32-bit bitmap of that
// size; the uncached nine-part draw of the same renderer is reported beside.
// Prints the median time of each and the ratios; the goal for the cached
// paint is at most 1.5.
//   bench_looks_panel_paint_bench [runs]
#include "../BenchTiming.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/looks/RuzaBitmapCache.h"
#include "ui/foundation/RuzaControlRenderer.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kPanelPaintWidth = 1000;
constexpr int kPanelPaintHeight = 90;
// Every measurement below repeats its paint this many times, so the printed times are for 200
// paints and their ratios need no scaling.
constexpr int kPanelPaintPaintsPerRun = 200;
constexpr double kPanelPaintGoal = 1.5;

// Makes a 32-bit bitmap filled with scattered colours; the caller must delete it.
HBITMAP MakeDib(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(NULL, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    DWORD* px = static_cast<DWORD*>(bits);
    // The multiplication wraps in unsigned arithmetic and spreads neighbouring indexes over the
    // colour range: pixel 0 is 0xFF000000 and pixel 1 is 0xFF9E3779. Alpha is 255 throughout, so
    // the colours already meet the premultiplied form that AlphaBlend expects.
    for (int i = 0; i < width * height; ++i)
        px[i] = 0xFF000000 | (DWORD)(i * 2654435761u >> 8 & 0xFFFFFF);
    return bitmap;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 15;
    GetGlobalData();

    CDC target;
    target.CreateCompatibleDC(NULL);
    HBITMAP canvas = MakeDib(kPanelPaintWidth, kPanelPaintHeight);
    // The previous bitmap is kept because a bitmap must be out of its DC before it can be deleted
    // at the end.
    HGDIOBJ oldTarget = ::SelectObject(target.GetSafeHdc(), canvas);

    // The blue style's upper panel background.
    CRuzaControlRenderer renderer;
    CRuzaControlRendererParams params(_T("B7_RB_PNL_BACK_T"), CRect(0, 0, 16, 24), CRect(3, 3, 3, 0));
    // Without the image there is nothing to compare, so the program ends here with 1.
    if (!renderer.Create(params)) {
        std::printf("the panel background image is missing\n");
        return 1;
    }
    CRuzaBitmapCache cache;
    const CRect rect(0, 0, kPanelPaintWidth, kPanelPaintHeight);
    const CRect& inter = renderer.GetParams().m_rectInter;
    const int left = inter.left;
    // inter.right is taken as a position counted from the image's left edge, so the width of the
    // right side is what remains beyond it. DrawSides is given these two side widths.
    const int right = renderer.GetParams().m_rectImage.Width() - inter.right;

    CDC source;
    source.CreateCompatibleDC(NULL);
    HBITMAP picture = MakeDib(kPanelPaintWidth, kPanelPaintHeight);
    HGDIOBJ oldSource = ::SelectObject(source.GetSafeHdc(), picture);
    // A constant alpha of 255 leaves the source's own alpha in charge, so the baseline takes the
    // per-pixel blending path.
    const BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};

    // The lookup is inside the timed loop, as it is part of what a cached paint costs. An entry is
    // found by the image's own width and the painted height, here 16 by 90; the painted width of
    // 1000 plays no part. Only when none is found is one built from the renderer.
    auto cached = [&] {
        for (int i = 0; i < kPanelPaintPaintsPerRun; ++i) {
            int index = cache.FindIndex(CSize(renderer.GetParams().m_rectImage.Width(), kPanelPaintHeight));
            if (index < 0)
                index = cache.CacheForHeight(kPanelPaintHeight, renderer);
            if (CRuzaBitmapCache::CBitmapCacheItem* item = cache.Get(index))
                item->DrawSides(&target, rect, left, right, 0, 255);
        }
    };
    cached();  // warm: the entry exists from here on
    const double cachedMs = benchtiming::MedianMs(runs, cached);
    const double blendMs = benchtiming::MedianMs(runs, [&] {
        for (int i = 0; i < kPanelPaintPaintsPerRun; ++i)
            ::AlphaBlend(target.GetSafeHdc(), 0, 0, kPanelPaintWidth, kPanelPaintHeight, source.GetSafeHdc(), 0, 0, kPanelPaintWidth, kPanelPaintHeight, blend);
    });
    // Goes straight to the renderer with the same rectangle, passing the cache by.
    const double nineMs = benchtiming::MedianMs(runs, [&] {
        for (int i = 0; i < kPanelPaintPaintsPerRun; ++i)
            renderer.Draw(&target, rect, 0, 255);
    });

    const double ratio = cachedMs / blendMs;
    std::printf("panel background %dx%d, %d paints a run, median of %d runs\n", kPanelPaintWidth, kPanelPaintHeight, kPanelPaintPaintsPerRun, runs);
    std::printf("  cached three-part paint  %8.3f ms\n", cachedMs);
    std::printf("  one AlphaBlend (baseline) %7.3f ms\n", blendMs);
    std::printf("  uncached nine-part draw  %8.3f ms\n", nineMs);
    std::printf("ratio cached/AlphaBlend = %.2f (goal <= %.1f)%s\n", ratio, kPanelPaintGoal, ratio <= kPanelPaintGoal ? "" : "  ABOVE GOAL");
    std::printf("ratio nine-part/AlphaBlend = %.2f\n", nineMs / blendMs);

    ::SelectObject(source.GetSafeHdc(), oldSource);
    ::SelectObject(target.GetSafeHdc(), oldTarget);
    ::DeleteObject(picture);
    ::DeleteObject(canvas);
    // A ratio above the goal shows only in the printed text, not in the exit code.
    return 0;
}
