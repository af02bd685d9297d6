// The draw manager's gradients, highlight and shadow on a 1024 x 768 32-bit
// area against memcpy over the same bytes. Each iteration counts the bytes
// of the whole area.
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaSystemData.h"

#include <benchmark/benchmark.h>

#include <algorithm>

#include <cstring>
#include <vector>

namespace {

// With repetitions, the fastest run: the least disturbed by other work on
// the machine.
double MinOf(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

const int kW = 1024, kH = 768;
// The cast comes before the multiplication so the product is formed in size_t: 1024 * 768 * 4 =
// 3,145,728 bytes.
const size_t kBytes = (size_t)kW * kH * 4;

// Owns the DC and the 32-bit bitmap drawn on. The fill runs once, in the constructor, so each
// later iteration draws over what the one before it left.
struct Surface {
    CDC dc;
    CBitmap bitmap;
    CBitmap* old;
    Surface() {
        dc.CreateCompatibleDC(NULL);
        bitmap.Attach(CRuzaDrawManager::CreateBitmap32(CSize(kW, -kH), NULL));
        old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, kW, kH, RGB(200, 180, 160));
    }
    // Members are destroyed in reverse order, bitmap before dc, and GDI does not delete a bitmap
    // that is still selected, so the old one goes back first.
    ~Surface() { dc.SelectObject(old); }
};

// GDI may batch calls, so the flush inside the loop keeps the drawing within the iteration that
// asked for it. ClobberMemory makes the compiler treat the written pixels as read.
template <class Op>
void TimeArea(benchmark::State& st, Op op) {
    for (auto _ : st) {
        op();
        ::GdiFlush();
        benchmark::ClobberMemory();
    }
    st.SetBytesProcessed((int64_t)st.iterations() * (int64_t)kBytes);
}

void BM_Memcpy(benchmark::State& st) {
    // Filling both buffers here touches their pages before the timing starts.
    std::vector<uint32_t> a((size_t)kW * kH, 1), b((size_t)kW * kH, 2);
    TimeArea(st, [&] {
        std::memcpy(b.data(), a.data(), kBytes);
        benchmark::DoNotOptimize(b.data());
    });
}
// No repetition count is set here, so the "min" row needs one from the command line
// (--benchmark_repetitions).
BENCHMARK(BM_Memcpy)->ComputeStatistics("min", MinOf);

void BM_FillGradientVertical(benchmark::State& st) {
    Surface s;
    CRuzaDrawManager dm(s.dc);
    TimeArea(st, [&] { dm.FillGradient(CRect(0, 0, kW, kH), RGB(0, 60, 160), RGB(220, 240, 255), FALSE); });
}
BENCHMARK(BM_FillGradientVertical)->ComputeStatistics("min", MinOf);

void BM_FillGradientHorizontal(benchmark::State& st) {
    Surface s;
    CRuzaDrawManager dm(s.dc);
    TimeArea(st, [&] { dm.FillGradient(CRect(0, 0, kW, kH), RGB(0, 60, 160), RGB(220, 240, 255), TRUE); });
}
BENCHMARK(BM_FillGradientHorizontal)->ComputeStatistics("min", MinOf);

void BM_FillGradientAngle(benchmark::State& st) {
    Surface s;
    CRuzaDrawManager dm(s.dc);
    TimeArea(st, [&] { dm.FillGradientAngle(CRect(0, 0, kW, kH), RGB(0, 60, 160), RGB(220, 240, 255), 45); });
}
BENCHMARK(BM_FillGradientAngle)->ComputeStatistics("min", MinOf);

void BM_HighlightRect(benchmark::State& st) {
    Surface s;
    CRuzaDrawManager dm(s.dc);
    const int percent = (int)st.range(0);
    TimeArea(st, [&] { dm.HighlightRect(CRect(0, 0, kW, kH), percent); });
}
// Registers two runs, whose arguments reach the body through st.range(0) as percent -1 and 90.
BENCHMARK(BM_HighlightRect)->Arg(-1)->Arg(90)->ComputeStatistics("min", MinOf);

void BM_HighlightRectTint(benchmark::State& st) {
    Surface s;
    CRuzaDrawManager dm(s.dc);
    TimeArea(st, [&] { dm.HighlightRect(CRect(0, 0, kW, kH), 40, RGB(255, 0, 255), 0, RGB(0, 120, 0)); });
}
BENCHMARK(BM_HighlightRectTint)->ComputeStatistics("min", MinOf);

// The shadow of an object that, with its shadow, covers the whole area.
void BM_DrawShadow(benchmark::State& st) {
    Surface s;
    CRuzaDrawManager dm(s.dc);
    const int depth = 8;
    // The object is 1016 x 760, and a shadow 8 deep brings it to 1024 x 768.
    TimeArea(st, [&] { dm.DrawShadow(CRect(0, 0, kW - depth, kH - depth), depth, 100, 50); });
}
BENCHMARK(BM_DrawShadow)->ComputeStatistics("min", MinOf);

void BM_DrawShadowPerPixel(benchmark::State& st) {
    Surface s;
    CRuzaDrawManager dm(s.dc);
    const int depth = 8;
    CRuzaSystemData& data = GetGlobalData();
    const BOOL saved = data.alphaBlendSupported;
    // data refers to the process-wide settings, so the saved value must be put back after the loop
    // or later drawing would run with the flag off.
    data.alphaBlendSupported = FALSE;
    TimeArea(st, [&] { dm.DrawShadow(CRect(0, 0, kW - depth, kH - depth), depth, 100, 50); });
    data.alphaBlendSupported = saved;
}
BENCHMARK(BM_DrawShadowPerPixel)->ComputeStatistics("min", MinOf);

}  // namespace

BENCHMARK_MAIN();
