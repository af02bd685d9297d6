// Text in a grid cell: DrawText of 20 characters on one line with an end
// ellipsis, glyph caches warm; measuring alone for comparison.
#include "gdi/gdi.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

struct Cell {
    HDC dc;
    HBITMAP bmp;
    HFONT font;
    Cell() {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = 256;
        bi.bmiHeader.biHeight = -32;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        dc = CreateCompatibleDC(nullptr);
        SelectObject(dc, bmp);
        PatBlt(dc, 0, 0, 256, 32, WHITENESS);
        LOGFONTW lf{};
        lf.lfHeight = -11;
        wcscpy(lf.lfFaceName, L"Tahoma");
        font = CreateFontIndirectW(&lf);
        SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
    }
    ~Cell() {
        DeleteDC(dc);
        DeleteObject(bmp);
        DeleteObject(font);
    }
};

const wchar_t kText[] = L"Invoice 2026-12-0042";  // 20 characters

void DrawTextCell(benchmark::State& state) {
    Cell c;
    // Wide enough for the whole text, or narrow enough to cut it.
    RECT rc{4, 4, 4 + (int)state.range(0), 24};
    DrawTextW(c.dc, kText, 20, &rc, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    for (auto _ : state) {
        int h = DrawTextW(c.dc, kText, 20, &rc, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
        benchmark::DoNotOptimize(h);
    }
}
BENCHMARK(DrawTextCell)->Arg(200)->Arg(60);

void MeasureCell(benchmark::State& state) {
    Cell c;
    for (auto _ : state) {
        SIZE s;
        GetTextExtentPoint32W(c.dc, kText, 20, &s);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(MeasureCell);

}  // namespace

BENCHMARK_MAIN();
