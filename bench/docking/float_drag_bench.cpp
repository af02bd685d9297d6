// A floating toolbar dragged by its caption in immediate mode: 500 moves
// through the platform's input over a frame with 20 docked toolbars,
// never near a dock bar, so it never docks. Against moving the same window
// to the same places with SetWindowPos and dispatching the same queue
// (the repaints it causes). Prints the median of each and their ratio; the
// goal is at most 2.
//   bench_docking_float_drag_bench [runs]
#include "afx/docview.h"
#include "ui/docking/RuzaDockBar.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/toolbars/RuzaBaseToolBar.h"
#include "user/input.h"
#include "user/timers.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "../BenchPump.h"
#include "DockBenchPlaces.h"

namespace {

constexpr int kFloatDragMoves = 500;
constexpr double kFloatDragGoal = 2.0;
constexpr UINT kFloatDragFirstId = 0xE900;
constexpr UINT kEdges[] = {0xE81B, 0xE81E, 0xE81C, 0xE81D};  // top, bottom, left, right

class CDragBenchBar : public CRuzaBaseToolBar {
public:
    CSize CalcFixedLayout(BOOL, BOOL horizontal) override {
        return horizontal ? CSize(100, 26) : CSize(26, 100);
    }
};

using benchpump::Pump;
using Clock = std::chrono::steady_clock;

double Median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The cursor's path: a loop around the middle of the frame, far from the
// dock bars.
CPoint FloatDragPathAt(const CPoint& centre, int step) {
    const double angle = step * 2.0 * 3.14159265358979 / 125.0;
    return CPoint(centre.x + (int)std::lround(std::cos(angle) * 120.0),
                  centre.y + (int)std::lround(std::sin(angle) * 80.0));
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    TavSetManualClock(TRUE, 5000000);
    TavResetInput();
    auto* frame = new CRuzaFrameWnd;
    if (!frame->Create(NULL, L"bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 1040, 760)) ||
        !frame->EnableDocking(CBRS_ALIGN_ANY)) {
        std::fprintf(stderr, "the frame could not be made\n");
        return 1;
    }
    std::vector<std::unique_ptr<CDragBenchBar>> bars;
    for (int i = 0; i < 21; ++i) {
        auto bar = std::make_unique<CDragBenchBar>();
        if (!bar->Create(NULL, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 100, 26), frame, kFloatDragFirstId + i,
                         RUZA_BAR_CAN_FLOAT)) {
            std::fprintf(stderr, "a bar could not be made\n");
            return 1;
        }
        bar->EnableDocking(CBRS_ALIGN_ANY);
        frame->DockControlBar(bar.get(), kEdges[i % 4]);
        bars.push_back(std::move(bar));
    }
    CDragBenchBar* dragged = bars.back().get();
    if (!dragged->FloatControlBar(CRect(400, 300, 500, 326), RUZA_DM_PLAIN, TRUE)) {
        std::fprintf(stderr, "the bar could not float\n");
        return 1;
    }
    Pump();
    CRuzaMiniFrameWnd* mini = CRuzaMiniFrameWnd::Of(dragged->GetParentMiniFrame());
    if (mini == NULL) {
        std::fprintf(stderr, "no floating frame\n");
        return 1;
    }
    CRect client;
    frame->GetClientRect(client);
    frame->ClientToScreen(client);
    const CPoint centre = client.CenterPoint();

    std::vector<CRect> places(kFloatDragMoves);
    std::vector<double> dragRuns, bareRuns;
    for (int run = 0; run < runs; ++run) {
        // The drag: press on the caption, 500 moves, release.
        mini->SetWindowPos(NULL, centre.x - 50, centre.y - 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        CRect start;
        mini->GetWindowRect(start);
        const CPoint grab(start.left + 10, start.top + 4 + mini->GetCaptionHeight() / 2);
        TavMouseInput(MOUSEEVENTF_MOVE, grab.x, grab.y);
        Pump();
        TavAdvanceClock(1000);
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, grab.x, grab.y);
        Pump();
        if (!mini->IsInDragMode()) {
            std::fprintf(stderr, "the press did not start a drag\n");
            return 1;
        }
        // The cursor's places are worked out before the clock starts, as the
        // baseline's are.
        std::vector<CPoint> path(kFloatDragMoves);
        for (int step = 0; step < kFloatDragMoves; ++step)
            path[step] = FloatDragPathAt(grab, step + 1);
        const auto begin = Clock::now();
        for (int step = 0; step < kFloatDragMoves; ++step) {
            const CPoint& to = path[step];
            TavMouseInput(MOUSEEVENTF_MOVE, to.x, to.y);
            Pump();
            if (run == 0)
                mini->GetWindowRect(places[step]);
        }
        dragRuns.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
        const CPoint last = FloatDragPathAt(grab, kFloatDragMoves);
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, last.x, last.y);
        Pump();
        if (CRuzaMiniFrameWnd::Of(dragged->GetParentMiniFrame()) != mini) {
            std::fprintf(stderr, "the bar docked during the drag\n");
            return 1;
        }

        // The baseline: the same window to the same places.
        bareRuns.push_back(dockbench::MoveFrameThrough(mini, places));
    }
    const double dragMs = Median(dragRuns);
    const double bareMs = Median(bareRuns);
    std::printf("%d moves of a floating toolbar over a frame with 20 docked toolbars: drag %.3f ms, "
                "SetWindowPos to the same places %.3f ms, ratio %.2f (goal %.1f)\n",
                kFloatDragMoves, dragMs, bareMs, dragMs / bareMs, kFloatDragGoal);
    for (auto& bar : bars)
        bar->DestroyWindow();
    frame->DestroyWindow();
    Pump();
    return 0;
}
