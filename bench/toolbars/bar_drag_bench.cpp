// A docked bar dragged in immediate mode through the platform's input: 400
// moves along its row, then 100 moves down, off its dock bar, floating and
// carried on in its mini frame; against the same 500 steps done as a bare
// SetWindowPos and RedrawWindow of the bar. Prints the median time of each
// and their ratio; the goal is at most 2.
//   bench_toolbars_bar_drag_bench [runs]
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
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "../BenchPump.h"

namespace {

constexpr int kAlongRow = 400;
constexpr int kOffRow = 100;
constexpr double kBarDragGoal = 2.0;
constexpr UINT kBarDragBarId = 0xE900;

class CBenchBar : public CRuzaBaseToolBar {
public:
    CSize CalcFixedLayout(BOOL, BOOL horizontal) override {
        return horizontal ? CSize(120, 26) : CSize(26, 120);
    }
};

using benchpump::Pump;

// The cursor's path: back and forth along the row, then down and away.
std::vector<CPoint> DragPath(CPoint grab) {
    std::vector<CPoint> path;
    CPoint p = grab;
    for (int i = 0; i < kAlongRow; ++i) {
        p.x += (i / 50) % 2 == 0 ? 2 : -2;
        path.push_back(p);
    }
    for (int i = 0; i < kOffRow; ++i) {
        p.y += 3;
        path.push_back(p);
    }
    return path;
}

struct Site {
    CRuzaFrameWnd* frame = nullptr;
    CBenchBar bar;

    BOOL Make() {
        frame = new CRuzaFrameWnd;
        if (!frame->Create(NULL, L"bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(100, 100, 800, 500)) ||
            !frame->EnableDocking(CBRS_ALIGN_ANY))
            return FALSE;
        if (!bar.Create(NULL, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 120, 26), frame, kBarDragBarId,
                        RUZA_BAR_CAN_FLOAT))
            return FALSE;
        bar.EnableDocking(CBRS_ALIGN_ANY);
        Dock();
        return TRUE;
    }
    void Dock() {
        frame->DockControlBar(&bar, 0xE81B);
        Pump();
    }
    CPoint Grab() const {
        CRect rect;
        bar.GetWindowRect(rect);
        return CPoint(rect.left + 100, rect.top + 10);
    }
};

// One drag through the input; FALSE when the bar did not float.
BOOL DragOnce(Site& site, const std::vector<CPoint>& path) {
    const CPoint grab = path.front();
    TavAdvanceClock(1000);
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, grab.x, grab.y);
    Pump();
    for (const CPoint& p : path) {
        TavMouseInput(MOUSEEVENTF_MOVE, p.x, p.y);
        Pump();
    }
    TavMouseInput(MOUSEEVENTF_LEFTUP, path.back().x, path.back().y);
    Pump();
    return site.bar.GetParentMiniFrame() != nullptr;
}

// The same steps as bare window moves and redraws of the bar.
void MoveBare(Site& site, const std::vector<CPoint>& path) {
    const CPoint grab = path.front();
    CRect start;
    site.bar.GetWindowRect(start);
    site.bar.GetParent()->ScreenToClient(start);
    for (const CPoint& p : path) {
        site.bar.CWnd::SetWindowPos(NULL, start.left + p.x - grab.x, start.top, 0, 0,
                                    SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        site.bar.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    site.bar.CWnd::SetWindowPos(NULL, start.left, start.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

double BarDragMedianMs(int runs, const std::function<void()>& prepare, const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        prepare();
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    TavSetManualClock(TRUE, 5000000);
    Site site;
    if (!site.Make()) {
        std::fprintf(stderr, "the dock site could not be made\n");
        return 1;
    }
    const std::vector<CPoint> path = DragPath(site.Grab());
    BOOL floated = TRUE;
    std::vector<double> bare, dragged;
    for (int round = 0; round < 3; ++round) {
        bare.push_back(BarDragMedianMs(runs, [&] { site.Dock(); }, [&] { MoveBare(site, path); }));
        dragged.push_back(BarDragMedianMs(runs, [&] { site.Dock(); }, [&] { floated = DragOnce(site, path) && floated; }));
    }
    if (!floated)
        std::fprintf(stderr, "a drag did not float the bar\n");
    const double bareMs = *std::min_element(bare.begin(), bare.end());
    const double dragMs = *std::min_element(dragged.begin(), dragged.end());
    std::printf("%d moves of a docked bar dragged along its row and off to float: bare moves %.3f ms, "
                "drag %.3f ms, ratio %.2f (goal %.1f)\n",
                kAlongRow + kOffRow, bareMs, dragMs, dragMs / bareMs, kBarDragGoal);
    site.bar.DestroyWindow();
    site.frame->DestroyWindow();
    Pump();
    return floated ? 0 : 1;
}
