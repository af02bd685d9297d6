// The mouse moved 500 times through the platform's input along an auto-hide
// dock bar holding the buttons of 20 auto-hidden panes, end to end and back
// (each button it enters lights up and starts its hover timer; the test
// clock stands, so none slides out). Against the same moves over a plain
// window of the dock bar's size. Prints the median of each and their ratio;
// the goal is at most 1.5.
//   bench_docking_autohide_hover_bench [runs]
#include "ui/docking/RuzaAutoHideButton.h"
#include "ui/docking/RuzaAutoHideDockBar.h"
#include "ui/docking/RuzaAutoHideToolBar.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "user/input.h"
#include "user/timers.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "../BenchPump.h"
#include "../BenchTiming.h"
#include "AutoHideBenchSite.h"

namespace {

constexpr int kHoverMoves = 500;
constexpr int kHoverPanes = 20;
constexpr double kHoverGoal = 1.5;

using benchpump::Pump;

// The i-th point of the path over a rectangle: along its middle from one
// end to the other and back, a pixel up and down on the way.
CPoint HoverPathAt(const CRect& rect, int i) {
    const int half = kHoverMoves / 2;
    const int along = i < half ? i : kHoverMoves - 1 - i;
    const int x = rect.left + 1 + (rect.Width() - 3) * along / (half - 1);
    return CPoint(x, rect.CenterPoint().y + (i % 3) - 1);
}

// The moves over a rectangle, the queue dispatched after each; the time in
// milliseconds.
double HoverMoveOver(const CRect& rect) {
    const auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < kHoverMoves; ++i) {
        const CPoint p = HoverPathAt(rect, i);
        TavMouseInput(MOUSEEVENTF_MOVE, p.x, p.y);
        Pump();
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
}

// The mouse parked away from both and the clock run past the hover delay
// and the leave watch: every pending hover ends without a slide.
void HoverSettle(CPoint away) {
    TavMouseInput(MOUSEEVENTF_MOVE, away.x, away.y);
    Pump();
    TavAdvanceClock(CRuzaAutoHideToolBar::m_nShowAHWndDelay + 200);
    Pump();
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    TavSetManualClock(TRUE, 5000000);
    TavResetInput();
    CRuzaFrameWnd* frame = autohidebench::MakeFrame(CRect(40, 40, 1640, 640));
    if (frame == NULL) {
        std::fprintf(stderr, "the frame could not be made\n");
        return 1;
    }
    std::vector<std::unique_ptr<CRuzaDockingControlBar>> panes;
    for (int i = 0; i < kHoverPanes; ++i) {
        auto pane = std::make_unique<CRuzaDockingControlBar>();
        CString title;
        title.Format(L"P%d", i + 1);
        if (!autohidebench::MakePinnedPane(*pane, frame, title, CSize(160, 120), 0x7400 + i, CBRS_ALIGN_BOTTOM)) {
            std::fprintf(stderr, "a pane could not be made and pinned\n");
            return 1;
        }
        panes.push_back(std::move(pane));
    }
    frame->GetDockManager()->AdjustDockingLayout(NULL);
    Pump();
    auto* dockBar =
        DYNAMIC_DOWNCAST(CRuzaAutoHideDockBar, frame->GetDockManager()->FindControlBarByID(CBRS_ALIGN_BOTTOM, FALSE));
    if (dockBar == NULL || dockBar->GetDockedBars().GetCount() != kHoverPanes) {
        std::fprintf(stderr, "the dock bar does not hold the %d buttons\n", kHoverPanes);
        return 1;
    }
    CRect bar;
    dockBar->GetWindowRect(bar);
    // Every button lies on the dock bar, where the path passes.
    for (const auto& pane : panes) {
        CRect button = pane->GetAutoHideButton()->GetRect();
        pane->GetAutoHideToolBar()->ClientToScreen(button);
        CRect both;
        if (!both.IntersectRect(button, bar) || both != button ||
            button.PtInRect(CPoint(button.left, bar.CenterPoint().y)) == FALSE) {
            std::fprintf(stderr, "a button lies off the dock bar\n");
            return 1;
        }
    }

    CWnd plain;
    const CRect plainRect(CPoint(bar.left, 900), bar.Size());
    plain.CreateEx(0, AfxRegisterWndClass(0), L"plain", WS_POPUP | WS_VISIBLE, plainRect, NULL, 0);
    if (CWnd::WindowFromPoint(plainRect.CenterPoint()) != &plain) {
        std::fprintf(stderr, "the plain window is covered\n");
        return 1;
    }
    const CPoint away(bar.CenterPoint().x, 760);
    HoverSettle(away);

    std::vector<double> barRuns, plainRuns;
    for (int run = 0; run < runs; ++run) {
        const double barMs = HoverMoveOver(bar);
        // Each button entered waits for its hover delay.
        for (const auto& pane : panes)
            if (!pane->GetAutoHideToolBar()->IsSlidePending()) {
                std::fprintf(stderr, "the moves did not reach every button\n");
                return 1;
            }
        HoverSettle(away);
        for (const auto& pane : panes)
            if (pane->IsWindowVisible() || pane->IsSliding()) {
                std::fprintf(stderr, "a pane slid out\n");
                return 1;
            }
        barRuns.push_back(barMs);
        plainRuns.push_back(HoverMoveOver(plainRect));
        HoverSettle(away);
    }
    const double barMs = benchtiming::Median(barRuns);
    const double plainMs = benchtiming::Median(plainRuns);
    std::printf("%d moves along an auto-hide dock bar with %d buttons: %.3f ms, over a plain window of its size "
                "%.3f ms, ratio %.2f (goal %.1f)\n",
                kHoverMoves, kHoverPanes, barMs, plainMs, barMs / plainMs, kHoverGoal);
    plain.DestroyWindow();
    for (auto& pane : panes)
        pane->DestroyWindow();
    frame->DestroyWindow();
    Pump();
    return 0;
}
