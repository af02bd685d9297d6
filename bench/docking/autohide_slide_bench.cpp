// An auto-hidden pane slid out and back in on the test clock: its button
// hovered for the delay, the slide's timer run tick by tick, the mouse moved
// away and the check's timer slides it in, tick by tick. Against the same
// two windows (pane and slider) moved with SetWindowPos through the places
// the slide left them at, each step painted with UpdateWindow and the queue
// dispatched. Prints the median of each and their ratio; the goal is at
// most 2.
//   bench_docking_autohide_slide_bench [runs]
#include "ui/docking/RuzaAutoHideButton.h"
#include "ui/docking/RuzaAutoHideToolBar.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/docking/RuzaSlider.h"
#include "user/input.h"
#include "user/timers.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "../BenchPump.h"
#include "../BenchTiming.h"
#include "AutoHideBenchSite.h"
#include "DockBenchPlaces.h"

namespace {

constexpr double kSlideGoal = 2.0;
constexpr int kSlideTickLimit = 100;

using benchpump::Pump;
using SlideClock = std::chrono::steady_clock;

double SlideMsSince(SlideClock::time_point from) {
    return std::chrono::duration<double, std::milli>(SlideClock::now() - from).count();
}

void SlideMoveTo(CPoint p) {
    TavMouseInput(MOUSEEVENTF_MOVE, p.x, p.y);
    Pump();
}

void SlideWait(DWORD ms) {
    TavAdvanceClock(ms);
    Pump();
}

// The ticks of the slide under way, each step's places of the pane and its
// slider kept when asked; -1 when it never ends.
int SlideRun(CRuzaDockingControlBar* pane, const std::vector<CWnd*>& windows, std::vector<std::vector<CRect>>* steps) {
    for (int ticks = 0; ticks < kSlideTickLimit; ++ticks) {
        if (!pane->IsSliding())
            return ticks;
        // The platform's shortest timer period.
        SlideWait(USER_TIMER_MINIMUM);
        if (steps != nullptr)
            steps->push_back(dockbench::Places(windows));
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    TavSetManualClock(TRUE, 5000000);
    TavResetInput();
    CRuzaFrameWnd* frame = autohidebench::MakeFrame(CRect(100, 100, 900, 700));
    if (frame == NULL) {
        std::fprintf(stderr, "the frame could not be made\n");
        return 1;
    }
    auto* pane = new CRuzaDockingControlBar;
    if (!autohidebench::MakePinnedPane(*pane, frame, L"Output", CSize(240, 360), 0x7400, CBRS_ALIGN_LEFT)) {
        std::fprintf(stderr, "the pane could not be made and pinned\n");
        return 1;
    }
    Pump();
    CWnd* slider = CWnd::FromHandlePermanent(pane->GetDefaultSlider());
    if (slider == NULL) {
        std::fprintf(stderr, "the pinned pane has no slider\n");
        return 1;
    }
    const std::vector<CWnd*> windows{pane, slider};
    CRect buttonRect = pane->GetAutoHideButton()->GetRect();
    pane->GetAutoHideToolBar()->ClientToScreen(buttonRect);
    const CPoint button = buttonRect.CenterPoint();
    CRect client;
    frame->GetClientRect(client);
    frame->ClientToScreen(client);
    const CPoint away(client.right - 40, client.CenterPoint().y);

    std::vector<std::vector<CRect>> steps;
    std::vector<double> slideRuns, bareRuns;
    for (int run = 0; run < runs; ++run) {
        // The slide: hover, out, leave, the check, in.
        SlideMoveTo(away);
        SlideMoveTo(button);
        auto begin = SlideClock::now();
        SlideWait(CRuzaAutoHideToolBar::m_nShowAHWndDelay);
        const bool sliding = pane->IsSliding();
        const int outTicks = SlideRun(pane, windows, run == 0 ? &steps : nullptr);
        double ms = SlideMsSince(begin);
        SlideMoveTo(away);
        begin = SlideClock::now();
        SlideWait(CRuzaDockingControlBar::kAutoHideCheckInterval);
        const bool slidingIn = pane->IsSliding();
        const int inTicks = SlideRun(pane, windows, run == 0 ? &steps : nullptr);
        ms += SlideMsSince(begin);
        if (!sliding || !slidingIn || outTicks < 0 || inTicks < 0 || pane->IsWindowVisible()) {
            std::fprintf(stderr, "the pane did not slide out and in (%d, %d ticks)\n", outTicks, inTicks);
            return 1;
        }
        slideRuns.push_back(ms);

        // The baseline: the same two windows through the same places.
        pane->ShowWindow(SW_SHOWNOACTIVATE);
        slider->ShowWindow(SW_SHOWNOACTIVATE);
        Pump();
        begin = SlideClock::now();
        for (const std::vector<CRect>& places : steps) {
            dockbench::PutBack(windows, places);
            pane->UpdateWindow();
            slider->UpdateWindow();
            Pump();
        }
        bareRuns.push_back(SlideMsSince(begin));
        pane->ShowWindow(SW_HIDE);
        slider->ShowWindow(SW_HIDE);
        Pump();
    }
    const double slideMs = benchtiming::Median(slideRuns);
    const double bareMs = benchtiming::Median(bareRuns);
    std::printf("an auto-hidden pane slid out and in, %zu steps: %.3f ms, SetWindowPos of pane and slider to the "
                "same places with UpdateWindow %.3f ms, ratio %.2f (goal %.1f)\n",
                steps.size(), slideMs, bareMs, slideMs / bareMs, kSlideGoal);
    pane->DestroyWindow();
    delete pane;
    frame->DestroyWindow();
    Pump();
    return 0;
}
