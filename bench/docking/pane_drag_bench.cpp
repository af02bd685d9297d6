// A floating pane dragged by its caption, 500 moves through the platform's
// input over a frame with a pane docked at each edge, never docking: in
// smart mode (the markers up, none highlighted, the frame following the
// cursor) against moving the same window to the same places with
// SetWindowPos and dispatching the same queue; in outline mode against
// DrawDragRect alone drawing and taking away the same outlines. Prints the
// median of each and their ratios; the goals are at most 3 (smart) and 2
// (outline).
//   bench_docking_pane_drag_bench [runs]
#include "afx/docview.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/toolbars/RuzaDragFrameImpl.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/docking/RuzaSmartDockingManager.h"
#include "ui/frames/RuzaFrameWnd.h"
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
#include "../BenchTiming.h"
#include "DockBenchPlaces.h"

namespace {

constexpr int kPaneDragMoves = 500;
constexpr double kSmartGoal = 3.0, kOutlineGoal = 2.0;
constexpr int kSmart = 0x80, kOutline = 0x02;

using benchpump::Pump;
using Clock = std::chrono::steady_clock;

// The cursor's path: a loop around the middle of the frame, clear of the
// docked panes, the side markers and the central group.
CPoint PaneDragPathAt(const CPoint& from, int step) {
    const double angle = step * 2.0 * 3.14159265358979 / 125.0;
    return CPoint(from.x + (int)std::lround(std::cos(angle) * 150.0) - 150,
                  from.y + (int)std::lround(std::sin(angle) * 110.0));
}

struct DragSite {
    CRuzaFrameWnd* frame = nullptr;
    std::vector<std::unique_ptr<CRuzaDockingControlBar>> panes;
    CRuzaDockingControlBar* dragged = nullptr;
    CRuzaMiniFrameWnd* mini = nullptr;

    CRuzaDockingControlBar* NewPane(CSize size) {
        auto pane = std::make_unique<CRuzaDockingControlBar>();
        if (!pane->CreateWithRect(L"pane", frame, CRect(CPoint(0, 0), size), TRUE, 0x7D00 + (UINT)panes.size(),
                                  WS_CHILD | WS_VISIBLE | CBRS_LEFT))
            return nullptr;
        pane->EnableDocking(CBRS_ALIGN_ANY);
        panes.push_back(std::move(pane));
        return panes.back().get();
    }
    BOOL Make() {
        frame = new CRuzaFrameWnd;
        if (!frame->Create(NULL, L"bench", WS_POPUP | WS_VISIBLE, CRect(40, 40, 1240, 900)) ||
            !frame->EnableDocking(CBRS_ALIGN_ANY))
            return FALSE;
        for (DWORD edge : {CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT, CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM}) {
            CRuzaDockingControlBar* pane = NewPane(CSize(160, 120));
            if (pane == nullptr || !pane->DockToFrameWindow(edge, NULL, 1, NULL, -1, FALSE))
                return FALSE;
        }
        dragged = NewPane(CSize(180, 140));
        if (dragged == nullptr || !dragged->DockToFrameWindow(CBRS_ALIGN_LEFT, NULL, 1, NULL, -1, FALSE))
            return FALSE;
        frame->GetDockManager()->AdjustDockingLayout(NULL);
        Pump();
        if (!dragged->FloatControlBar(CRect(500, 300, 680, 440), 2, TRUE))
            return FALSE;
        Pump();
        mini = CRuzaMiniFrameWnd::Of(dragged->GetParentMiniFrame(TRUE));
        return mini != nullptr;
    }
    // Puts the frame back at the middle, over its site, and presses on its
    // caption; the point pressed.
    CPoint Press() {
        CRect client;
        frame->GetClientRect(client);
        frame->ClientToScreen(client);
        const CPoint centre = client.CenterPoint();
        mini->SetWindowPos(&CWnd::wndTop, centre.x - 30, centre.y - 200, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
        Pump();
        CRect window;
        mini->GetWindowRect(window);
        const CPoint grab(window.left + 30, window.top + mini->GetCaptionHeight() / 2 + 2);
        TavMouseInput(MOUSEEVENTF_MOVE, grab.x, grab.y);
        Pump();
        TavAdvanceClock(1000);
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, grab.x, grab.y);
        Pump();
        return grab;
    }
    // The moves, timed; each place calls `after` once the move is handled.
    template <class After>
    double Drag(const CPoint& grab, After&& after) {
        // The cursor's places are worked out before the clock starts, as the
        // baseline's are.
        std::vector<CPoint> path(kPaneDragMoves);
        for (int step = 0; step < kPaneDragMoves; ++step)
            path[step] = PaneDragPathAt(grab, step + 1);
        const auto begin = Clock::now();
        for (int step = 0; step < kPaneDragMoves; ++step) {
            const CPoint& to = path[step];
            TavMouseInput(MOUSEEVENTF_MOVE, to.x, to.y);
            Pump();
            after(step);
        }
        return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
    }
    void Release(const CPoint& grab) {
        const CPoint last = PaneDragPathAt(grab, kPaneDragMoves);
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, last.x, last.y);
        Pump();
    }
};

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    TavSetManualClock(TRUE, 5000000);
    TavResetInput();
    const int oldMode = CRuzaDockManager::GetDockingMode();
    DragSite site;
    if (!site.Make()) {
        std::fprintf(stderr, "the dock site could not be made\n");
        return 1;
    }
    CRuzaMiniFrameWnd* mini = site.mini;
    std::vector<CRect> places(kPaneDragMoves), outlines(kPaneDragMoves);
    std::vector<double> smartRuns, moveRuns, outlineRuns, drawRuns;
    BOOL markersUp = FALSE;
    for (int run = 0; run < runs; ++run) {
        // Smart mode: the frame follows the cursor with the markers up.
        CRuzaDockManager::SetDockingMode(kSmart);
        CPoint grab = site.Press();
        if (!mini->IsInDragMode()) {
            std::fprintf(stderr, "the press did not start a smart drag\n");
            return 1;
        }
        smartRuns.push_back(site.Drag(grab, [&](int step) {
            if (run != 0)
                return;
            mini->GetWindowRect(places[step]);
            CRuzaSmartDockingManager* smart = site.frame->GetDockManager()->m_pSDManager;
            if (step == kPaneDragMoves / 2)
                markersUp = smart != NULL && smart->IsStarted() && smart->GetHighlightedMarker() == -1;
        }));
        site.Release(grab);
        if (CRuzaMiniFrameWnd::Of(site.dragged->GetParentMiniFrame(TRUE)) != mini) {
            std::fprintf(stderr, "the pane docked during the smart drag\n");
            return 1;
        }
        moveRuns.push_back(dockbench::MoveFrameThrough(mini, places));

        // Outline mode: the outline follows the cursor, the frame stays.
        CRuzaDockManager::SetDockingMode(kOutline);
        grab = site.Press();
        if (!mini->IsInDragMode()) {
            std::fprintf(stderr, "the press did not start an outline drag\n");
            return 1;
        }
        outlineRuns.push_back(site.Drag(grab, [&](int step) {
            if (run == 0)
                outlines[step] = mini->GetDragFrameImpl().GetDragRect();
        }));
        site.Release(grab);
        if (CRuzaMiniFrameWnd::Of(site.dragged->GetParentMiniFrame(TRUE)) != mini) {
            std::fprintf(stderr, "the pane docked during the outline drag\n");
            return 1;
        }
        CWnd* desktop = CWnd::GetDesktopWindow();
        const CSize thickness(4, 4);
        const auto drawBegin = Clock::now();
        for (int step = 0; step <= kPaneDragMoves; ++step) {
            CDC* dc = desktop->GetDCEx(NULL, DCX_WINDOW | DCX_CACHE | DCX_LOCKWINDOWUPDATE);
            if (step < kPaneDragMoves)
                dc->DrawDragRect(&outlines[step], thickness, step > 0 ? &outlines[step - 1] : NULL, thickness);
            else
                dc->DrawDragRect(&outlines[step - 1], thickness, NULL, thickness);
            desktop->ReleaseDC(dc);
        }
        drawRuns.push_back(std::chrono::duration<double, std::milli>(Clock::now() - drawBegin).count());
    }
    CRuzaDockManager::SetDockingMode(oldMode);
    if (!markersUp) {
        std::fprintf(stderr, "the smart drag showed no markers, or highlighted one\n");
        return 1;
    }
    const double smartMs = benchtiming::Median(smartRuns), moveMs = benchtiming::Median(moveRuns);
    const double outlineMs = benchtiming::Median(outlineRuns), drawMs = benchtiming::Median(drawRuns);
    std::printf("%d moves of a floating pane over a frame with 4 docked panes: smart drag %.3f ms, SetWindowPos to "
                "the same places %.3f ms, ratio %.2f (goal %.1f); outline drag %.3f ms, DrawDragRect of the same "
                "outlines %.3f ms, ratio %.2f (goal %.1f)\n",
                kPaneDragMoves, smartMs, moveMs, smartMs / moveMs, kSmartGoal, outlineMs, drawMs, outlineMs / drawMs,
                kOutlineGoal);
    for (auto& pane : site.panes)
        if (pane->GetSafeHwnd() != NULL)
            pane->DestroyWindow();
    site.frame->DestroyWindow();
    Pump();
    return 0;
}
