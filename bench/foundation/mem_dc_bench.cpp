// Painting a 1280 x 1024 window through the memory DC against painting it
// directly plus one SRCCOPY blit of the same size. The ratio of the two
// fastest runs is printed at the end; the goal is at most 1.2.
#include "ui/foundation/RuzaMemDC.h"
#include "ui/foundation/RuzaSystemData.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

double MinOf(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

const int kW = 1280, kH = 1024;

// The window every paint goes to, and what a paint handler draws: a
// background, a grid of cells with borders and a line of text in each row.
struct Window {
    CWnd wnd;
    Window() {
        wnd.CreateEx(0, AfxRegisterWndClass(0), _T("bench"), WS_POPUP | WS_VISIBLE, 0, 0, kW, kH, nullptr, nullptr);
    }
    ~Window() { wnd.DestroyWindow(); }
};

void PaintContent(CDC& dc) {
    dc.FillSolidRect(0, 0, kW, kH, RGB(250, 250, 250));
    CPen pen(PS_SOLID, 1, RGB(200, 200, 210));
    CPen* oldPen = dc.SelectObject(&pen);
    CFont* oldFont = dc.SelectObject(&GetGlobalData().fontRegular);
    dc.SetBkMode(TRANSPARENT);
    for (int y = 0; y < kH; y += 32) {
        for (int x = 0; x < kW; x += 160) {
            dc.FillSolidRect(x + 1, y + 1, 158, 30, (x / 160 + y / 32) % 2 ? RGB(235, 240, 250) : RGB(255, 255, 255));
            dc.MoveTo(x, y);
            dc.LineTo(x + 160, y);
        }
        dc.TextOut(8, y + 8, _T("Step 3 of 5  C:\\Documents\\Reports\\annual.pdf"));
    }
    dc.SelectObject(oldFont);
    dc.SelectObject(oldPen);
}

void BM_DirectPaintPlusBlit(benchmark::State& st) {
    Window w;
    CDC* target = w.wnd.GetDC();
    CDC source;
    source.CreateCompatibleDC(target);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(target, kW, kH);
    CBitmap* old = source.SelectObject(&bitmap);
    for (auto _ : st) {
        PaintContent(*target);
        target->BitBlt(0, 0, kW, kH, &source, 0, 0, SRCCOPY);
        ::GdiFlush();
    }
    source.SelectObject(old);
    w.wnd.ReleaseDC(target);
}
BENCHMARK(BM_DirectPaintPlusBlit)->Unit(benchmark::kMillisecond)->Repetitions(10)->ComputeStatistics("min", MinOf);

void BM_MemDCPaint(benchmark::State& st) {
    Window w;
    CDC* target = w.wnd.GetDC();
    for (auto _ : st) {
        CRuzaMemDC mem(*target, CRect(0, 0, kW, kH));
        PaintContent(mem.GetDC());
    }
    ::GdiFlush();
    w.wnd.ReleaseDC(target);
}
BENCHMARK(BM_MemDCPaint)->Unit(benchmark::kMillisecond)->Repetitions(10)->ComputeStatistics("min", MinOf);

// Prints the usual table, then the ratio of the fastest runs.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min")
                mins[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        if (mins.count("BM_DirectPaintPlusBlit") && mins.count("BM_MemDCPaint"))
            std::printf("memory DC / (direct paint + blit): %.3f (goal: at most 1.2)\n",
                        mins["BM_MemDCPaint"] / mins["BM_DirectPaintPlusBlit"]);
    }

private:
    std::map<std::string, double> mins;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
