// An inner slider between two docked panes dragged through the platform's
// input: pressed, moved 500 times along a path and released; against a
// plain window that, for the same input, captures the mouse and moves a
// plain top-most popup of the tracking window's size along the same path.
// Prints the median of each and two ratios: the moves alone (press and
// 500 moves), and the whole drag with its release, which lays the split
// out and keeps the slider's 20 ms pause before it repaints. The goal is at
// most 1.5.
//   bench_docking_slider_drag_bench [runs]
#include "afx/docview.h"
#include "ui/docking/RuzaBarContainerManager.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/docking/RuzaSlider.h"
#include "ui/frames/RuzaFrameWnd.h"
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

namespace {

constexpr int kSliderDragMoves = 500;
constexpr double kSliderDragGoal = 1.5;

class CSliderBenchPane : public CRuzaDockingControlBar {
public:
    void SetMinSize(CSize size) { m_sizeMin = size; }
};

// The baseline: a window that captures on press and moves a top-most popup
// with the cursor.
class CSliderBenchPlain : public CWnd {
public:
    CWnd popup;
    int thickness = 4;

protected:
    afx_msg void OnLButtonDown(UINT, CPoint) { SetCapture(); }
    afx_msg void OnMouseMove(UINT, CPoint) {
        if (::GetCapture() != m_hWnd)
            return;
        CPoint cursor;
        ::GetCursorPos(&cursor);
        popup.SetWindowPos(&CWnd::wndTopMost, cursor.x - thickness / 2, 320, 0, 0,
                           SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    }
    afx_msg void OnLButtonUp(UINT, CPoint) { ::ReleaseCapture(); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSliderBenchPlain, CWnd)
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

using benchpump::Pump;
using Clock = std::chrono::steady_clock;

// Press, the path, and (timed apart) the release; the window that should
// hold the capture after the press is checked.
bool Drag(CPoint start, HWND capturing, double& movesMs, double& releaseMs) {
    const auto begin = Clock::now();
    TavMouseInput(MOUSEEVENTF_LEFTDOWN, start.x, start.y);
    Pump();
    if (::GetCapture() != capturing) {
        std::fprintf(stderr, "capture %p, under the point %p, wanted %p\n", (void*)::GetCapture(),
                     (void*)::WindowFromPoint(start), (void*)capturing);
        return false;
    }
    for (int i = 1; i <= kSliderDragMoves; ++i) {
        // Out 100 pixels and back, five times, ending where it began.
        const int phase = i % 100;
        const int x = start.x + (phase < 50 ? phase : 100 - phase) * 2;
        TavMouseInput(MOUSEEVENTF_MOVE, x, start.y + (i % 3));
        Pump();
    }
    const auto moved = Clock::now();
    TavMouseInput(MOUSEEVENTF_LEFTUP, start.x, start.y);
    Pump();
    const auto end = Clock::now();
    movesMs = std::chrono::duration<double, std::milli>(moved - begin).count();
    releaseMs = std::chrono::duration<double, std::milli>(end - moved).count();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    TavSetManualClock(TRUE, 5000000);
    auto* frame = new CRuzaFrameWnd;
    if (!frame->Create(NULL, L"bench", WS_POPUP | WS_VISIBLE, CRect(100, 100, 900, 700))) {
        std::fprintf(stderr, "the frame could not be made\n");
        return 1;
    }
    CRuzaBarContainerManager manager;
    manager.Create(frame, NULL);
    CSliderBenchPane left, right;
    for (CSliderBenchPane* pane : {&left, &right}) {
        if (!pane->Create(AfxRegisterWndClass(0), L"pane", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 500), frame,
                          pane == &left ? 1 : 2))
            return 1;
        pane->SetMinSize(CSize(40, 40));
    }
    manager.AddControlBar(&left);
    if (!manager.InsertControlBar(&right, &left, CBRS_ALIGN_RIGHT)) {
        std::fprintf(stderr, "the split could not be made\n");
        return 1;
    }
    auto* slider = DYNAMIC_DOWNCAST(CRuzaSlider, manager.GetSliders().GetHead());
    CRect sliderRect;
    slider->GetWindowRect(sliderRect);
    const CPoint sliderStart = sliderRect.CenterPoint();

    CSliderBenchPlain plain;
    plain.CreateEx(0, AfxRegisterWndClass(0), L"plain", WS_POPUP | WS_VISIBLE, CRect(950, 100, 1150, 300), NULL, 0);
    plain.popup.CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, AfxRegisterWndClass(0), L"", WS_POPUP,
                         CRect(0, 0, sliderRect.Width(), sliderRect.Height()), &plain, 0);
    plain.popup.ShowWindow(SW_SHOWNOACTIVATE);
    plain.thickness = sliderRect.Width();
    const CPoint plainStart(1050, 200);
    Pump();

    std::vector<double> sliderMoves, sliderWhole, plainMoves, plainWhole;
    for (int run = 0; run < runs; ++run) {
        TavResetInput();
        TavMouseInput(MOUSEEVENTF_MOVE, sliderStart.x, sliderStart.y);
        Pump();
        double moves = 0, release = 0;
        if (!Drag(sliderStart, slider->GetSafeHwnd(), moves, release)) {
            std::fprintf(stderr, "the press did not reach the slider\n");
            return 1;
        }
        if (slider->IsTracking() || slider->GetTrackingWnd() != NULL) {
            std::fprintf(stderr, "the slider still tracks after the release\n");
            return 1;
        }
        sliderMoves.push_back(moves);
        sliderWhole.push_back(moves + release);

        TavResetInput();
        TavMouseInput(MOUSEEVENTF_MOVE, plainStart.x, plainStart.y);
        Pump();
        if (!Drag(plainStart, plain.GetSafeHwnd(), moves, release)) {
            std::fprintf(stderr, "the press did not reach the plain window\n");
            return 1;
        }
        plainMoves.push_back(moves);
        plainWhole.push_back(moves + release);
    }
    const double sMoves = benchtiming::Median(sliderMoves), pMoves = benchtiming::Median(plainMoves);
    const double sWhole = benchtiming::Median(sliderWhole), pWhole = benchtiming::Median(plainWhole);
    std::printf("an inner slider dragged %d moves: %.3f ms, a plain top-most popup moved along the same path "
                "%.3f ms, ratio %.2f (goal %.1f); with the release: %.3f ms against %.3f ms, ratio %.2f\n",
                kSliderDragMoves, sMoves, pMoves, sMoves / pMoves, kSliderDragGoal, sWhole, pWhole, sWhole / pWhole);
    plain.popup.DestroyWindow();
    plain.DestroyWindow();
    frame->DestroyWindow();
    Pump();
    return 0;
}
