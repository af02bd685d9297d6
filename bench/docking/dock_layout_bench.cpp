// The dock manager's layout of a frame with 20 toolbars in six rows on its
// four dock bars, the frame resized 200 times alternately narrower (the
// bars give way) and wider (they stretch back): the layouts' time against
// SetWindowPos of the same 24 windows (bars and dock bars) to the same
// final rectangles. Prints the median of each and their ratio; the goal is
// at most 2.
//   bench_docking_dock_layout_bench [runs]
#include "afx/docview.h"
#include "ui/docking/RuzaDockBar.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/toolbars/RuzaBaseToolBar.h"
#include "user/timers.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "../BenchPump.h"
#include "../BenchTiming.h"
#include "DockBenchPlaces.h"

namespace {

constexpr int kDockLayoutResizes = 200;
constexpr double kDockLayoutGoal = 2.0;
constexpr UINT kDockLayoutFirstId = 0xE900;
constexpr UINT kTop = 0xE81B, kLeft = 0xE81C, kRight = 0xE81D, kBottom = 0xE81E;
// Rows of bars on each dock bar: top three rows, the others one each.
constexpr struct {
    UINT dockBar;
    int bars;
} kRows[] = {{kTop, 4}, {kTop, 4}, {kTop, 3}, {kBottom, 3}, {kLeft, 3}, {kRight, 3}};

class CLayoutBenchBar : public CRuzaBaseToolBar {
public:
    CSize CalcFixedLayout(BOOL, BOOL horizontal) override {
        return horizontal ? CSize(110, 26) : CSize(26, 110);
    }
};

using benchpump::Pump;
using Clock = std::chrono::steady_clock;

struct DockLayoutLayoutSite {
    CRuzaFrameWnd* frame = nullptr;
    std::vector<std::unique_ptr<CLayoutBenchBar>> bars;
    std::vector<CWnd*> windows;  // the bars, then the four dock bars

    BOOL Make() {
        frame = new CRuzaFrameWnd;
        if (!frame->Create(NULL, L"bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 1050, 750)) ||
            !frame->EnableDocking(CBRS_ALIGN_ANY))
            return FALSE;
        for (const auto& row : kRows) {
            CRuzaDockBar* dockBar = FindDockBar(row.dockBar);
            if (dockBar == NULL)
                return FALSE;
            const BOOL firstRow = dockBar->GetRows().IsEmpty();
            if (!firstRow)
                dockBar->InsertRow(NULL, 26);
            for (int i = 0; i < row.bars; ++i) {
                auto bar = std::make_unique<CLayoutBenchBar>();
                const UINT id = kDockLayoutFirstId + (UINT)bars.size();
                if (!bar->Create(NULL, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 110, 26), frame, id,
                                 RUZA_BAR_CAN_FLOAT))
                    return FALSE;
                bar->EnableDocking(CBRS_ALIGN_ANY);
                CRect window;
                dockBar->GetWindowRect(window);
                CRect at = window;
                if (dockBar->IsHorizontal()) {
                    at.top = firstRow ? window.top : window.bottom - 26;
                    at.left = window.left + i * 140;
                } else {
                    at.left = firstRow ? window.left : window.right - 26;
                    at.top = window.top + i * 140;
                }
                at.right = at.left + 1;
                at.bottom = at.top + 1;
                frame->DockControlBar(bar.get(), row.dockBar, i == 0 && firstRow ? NULL : &at);
                windows.push_back(bar.get());
                bars.push_back(std::move(bar));
            }
        }
        for (DWORD edge : {CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT})
            windows.push_back(frame->GetDockManager()->FindControlBarByID(edge, TRUE));
        Pump();
        return TRUE;
    }
    CRuzaDockBar* FindDockBar(UINT id) const {
        return DYNAMIC_DOWNCAST(CRuzaDockBar, frame->GetDockManager()->FindBarByID(id, FALSE));
    }
    // The frame takes the size without laying itself out.
    void SizeFrame(int width, int height) {
        CRuzaDockManager::m_bLayoutSuspended = TRUE;
        frame->SetWindowPos(NULL, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        CRuzaDockManager::m_bLayoutSuspended = FALSE;
    }
    std::vector<CRect> Places() const { return dockbench::Places(windows); }
    void PutBack(const std::vector<CRect>& places) { dockbench::PutBack(windows, places); }
};

int DockLayoutWidthAt(int step) { return step % 2 == 0 ? 420 + (step % 7) * 3 : 1000 - (step % 5) * 3; }

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    TavSetManualClock(TRUE, 5000000);
    DockLayoutLayoutSite site;
    if (!site.Make()) {
        std::fprintf(stderr, "the dock site could not be made\n");
        return 1;
    }
    int rows = 0;
    for (DWORD edge : {CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT})
        rows += (int)site.frame->GetDockManager()->FindControlBarByID(edge, TRUE)->GetRows().GetCount();
    if (rows != 6) {
        std::fprintf(stderr, "the bars lie in %d rows, not 6\n", rows);
        return 1;
    }
    // The layouts, timed alone (the frame's own resizing is not), and the
    // places they leave after each resize.
    std::vector<std::vector<CRect>> finals(kDockLayoutResizes);
    std::vector<double> layoutRuns, bareRuns;
    const std::vector<CRect> start = site.Places();
    // The two halves take turns, run after run, so that a busy machine
    // weighs on both alike; the first layout run records the places.
    for (int run = 0; run < runs; ++run) {
        site.SizeFrame(1000, 700);
        site.frame->GetDockManager()->AdjustDockingLayout(NULL);
        double total = 0;
        for (int step = 0; step < kDockLayoutResizes; ++step) {
            site.SizeFrame(DockLayoutWidthAt(step), 700);
            const auto begin = Clock::now();
            site.frame->GetDockManager()->AdjustDockingLayout(NULL);
            total += std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
            if (run == 0)
                finals[step] = site.Places();
        }
        layoutRuns.push_back(total);

        site.SizeFrame(1000, 700);
        site.PutBack(start);
        total = 0;
        for (int step = 0; step < kDockLayoutResizes; ++step) {
            site.SizeFrame(DockLayoutWidthAt(step), 700);
            const auto begin = Clock::now();
            site.PutBack(finals[step]);
            total += std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
        }
        bareRuns.push_back(total);
    }
    const double layoutMs = benchtiming::Median(layoutRuns);
    const double bareMs = benchtiming::Median(bareRuns);
    std::printf("%d resizes of a frame with 20 toolbars in 6 rows: dock manager layout %.3f ms, "
                "SetWindowPos of the %zu windows %.3f ms, ratio %.2f (goal %.1f)\n",
                kDockLayoutResizes, layoutMs, site.windows.size(), bareMs, layoutMs / bareMs, kDockLayoutGoal);
    for (auto& bar : site.bars)
        bar->DestroyWindow();
    site.frame->DestroyWindow();
    Pump();
    return 0;
}
