// Resampling a 256 x 256 32-bit image to 48 x 48 with each filter (the two
// contribution tables included) against the platform's HALFTONE StretchBlt
// of the same sizes.
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaImageResampling.h"
#include "ui/foundation/RuzaZoomKernel.h"

#include <benchmark/benchmark.h>

#include <algorithm>

#include <vector>

namespace {

// With repetitions, the fastest run: the least disturbed by other work on
// the machine.
double MinOf(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

const int kSource = 256, kDest = 48;

struct Picture {
    CDC dc;
    CBitmap bitmap;
    CBitmap* old;
    BYTE* bits = nullptr;
    explicit Picture(int size) {
        dc.CreateCompatibleDC(NULL);
        bitmap.Attach(CRuzaDrawManager::CreateBitmap32(CSize(size, -size), (void**)&bits));
        old = dc.SelectObject(&bitmap);
        for (int i = 0; i < size * size * 4; ++i) bits[i] = (BYTE)(i * 37 + (i >> 10));
    }
    ~Picture() { dc.SelectObject(old); }
};

void BM_StretchBltHalftone(benchmark::State& st) {
    Picture source(kSource), dest(kDest);
    dest.dc.SetStretchBltMode(HALFTONE);
    for (auto _ : st) {
        dest.dc.StretchBlt(0, 0, kDest, kDest, &source.dc, 0, 0, kSource, kSource, SRCCOPY);
        ::GdiFlush();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_StretchBltHalftone)->ComputeStatistics("min", MinOf);

void BM_Resample(benchmark::State& st) {
    Picture source(kSource), dest(kDest);
    const int filter = (int)st.range(0);
    for (auto _ : st) {
        CRuzaZoomKernel columns, rows;
        columns.CalcContributions(kSource, kDest, 0, kSource, filter);
        rows.CalcContributions(kSource, kDest, 0, kSource, filter);
        ResamplePixels(source.bits, kSource * 4, dest.bits, kDest * 4, 4, columns, rows);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Resample)->DenseRange(0, CRuzaZoomKernel::filterCount - 1)->ComputeStatistics("min", MinOf);

// The two contribution tables alone.
void BM_Kernels(benchmark::State& st) {
    const int filter = (int)st.range(0);
    for (auto _ : st) {
        CRuzaZoomKernel columns, rows;
        columns.CalcContributions(kSource, kDest, 0, kSource, filter);
        rows.CalcContributions(kSource, kDest, 0, kSource, filter);
        benchmark::DoNotOptimize(&columns);
    }
}
BENCHMARK(BM_Kernels)->Arg(5)->ComputeStatistics("min", MinOf);

}  // namespace

BENCHMARK_MAIN();
