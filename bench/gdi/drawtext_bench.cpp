// Text in a grid cell: DrawText of 20 characters on one line with an end
// ellipsis, glyph caches warm; measuring alone for comparison. Lines of
// mixed right-to-left and Latin words measured and drawn against Latin
// lines of the same length.
#include "gdi/gdi.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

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

// A line of n characters: Latin words only, or Hebrew, Arabic and Latin
// words mixed (put in visual order and shaped), to set against each other.
std::wstring Line(bool mixed, int n) {
    const wchar_t* words[] = {L"Invoice ", L"\u05D7\u05E9\u05D1\u05D5\u05DF ", L"\u0641\u0627\u062A\u0648\u0631\u0629 ",
                              L"2026 "};
    std::wstring s;
    for (size_t i = 0; s.size() < (size_t)n; ++i) s += mixed ? words[i % 4] : words[(i % 2) * 3];
    s.resize((size_t)n);
    return s;
}

// Arguments: mixed (0 or 1), length.
void MeasureLine(benchmark::State& state) {
    Cell c;
    const std::wstring s = Line(state.range(0) != 0, (int)state.range(1));
    for (auto _ : state) {
        SIZE sz;
        GetTextExtentPoint32W(c.dc, s.c_str(), (int)s.size(), &sz);
        benchmark::DoNotOptimize(sz);
    }
}
BENCHMARK(MeasureLine)->Args({0, 20})->Args({1, 20})->Args({0, 100000})->Args({1, 100000});

void DrawLine(benchmark::State& state) {
    Cell c;
    const std::wstring s = Line(state.range(0) != 0, (int)state.range(1));
    for (auto _ : state) {
        BOOL ok = ExtTextOutW(c.dc, 4, 4, ETO_RTLREADING, nullptr, s.c_str(), (UINT)s.size(), nullptr);
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(DrawLine)->Args({0, 20})->Args({1, 20})->Args({0, 100000})->Args({1, 100000});

}  // namespace

BENCHMARK_MAIN();
