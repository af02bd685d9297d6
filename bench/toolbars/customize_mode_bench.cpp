// Customize mode switched on and off over 20 toolbars of 30 buttons
// against redrawing those bars twice (the work the switch cannot avoid:
// each bar is repainted on entry and on exit). Goal: at most 2.
//   bench_toolbars_customize_mode_bench [runs]
#include "afx/afx.h"
#include "controls/controls.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarButton.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>
#include "../BenchPump.h"
#include "../BenchTiming.h"

namespace {
// Stacks toolbars in one popup window, then times a batch of customize mode switches against a
// batch of forced redraws of the same bars. Both batches pump messages once per round, so queued
// work is charged to the side that caused it. The results of the calls are summed and printed,
// which keeps them in use.
constexpr int kBars = 20;
constexpr int kCustomizeModeButtons = 30;
constexpr int kCustomizeModeRounds = 20;
// RDW_UPDATENOW makes each redraw paint before the call returns, so the baseline's cost falls
// inside its own timing.
constexpr UINT kRedraw = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME | RDW_ALLCHILDREN;
}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    TavRegisterControlClasses();
    CWnd owner;
    owner.CreateEx(0, AfxRegisterWndClass(0), _T("owner"), WS_POPUP | WS_VISIBLE, 0, 0, 1000, 800, NULL, NULL);
    std::vector<std::unique_ptr<CRuzaToolBar>> bars;
    // Bars are 34 high at a pitch of 36, so they never overlap; the last starts at 684 and ends at
    // 718, inside the owner's 800.
    for (int b = 0; b < kBars; ++b) {
        auto bar = std::make_unique<CRuzaToolBar>();
        bar->Create(&owner, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x2000 + b);
        ::MoveWindow(bar->GetSafeHwnd(), 0, b * 36, 1000, 34, FALSE);
        for (int i = 0; i < kCustomizeModeButtons; ++i) {
            CString text;
            text.Format(_T("B%d"), i);
            bar->InsertButton(CRuzaToolbarButton(0x8000 + i, -1, text, FALSE, TRUE), -1);
        }
        bar->AdjustLayout();
        bars.push_back(std::move(bar));
    }
    // Handles messages left over from the setup before the first timed run.
    benchpump::Pump();
    size_t check = 0;
    const double modes = benchtiming::MedianMs(runs, [&] {
        for (int i = 0; i < kCustomizeModeRounds; ++i) {
            // The call names no bar: the mode is switched for the class as a whole, not per
            // object.
            check += CRuzaToolBar::SetCustomizeMode(TRUE);
            check += CRuzaToolBar::SetCustomizeMode(FALSE);
            benchpump::Pump();
        }
    });
    const double redraws = benchtiming::MedianMs(runs, [&] {
        for (int i = 0; i < kCustomizeModeRounds; ++i) {
            // Two passes stand for entry and exit, giving 20 x 2 x 20 = 800 bar redraws per timed
            // run.
            for (int pass = 0; pass < 2; ++pass)
                for (auto& bar : bars) check += bar->RedrawWindow(NULL, NULL, kRedraw);
            benchpump::Pump();
        }
    });
    std::printf("customize mode on and off over %d bars of %d buttons x %d: %.3f ms, two redraws %.3f ms, "
                "ratio %.2f (goal <= 2.0) [%zu]\n",
                kBars, kCustomizeModeButtons, kCustomizeModeRounds, modes, redraws, modes / redraws, check);
    for (auto& bar : bars) bar->DestroyWindow();
    owner.DestroyWindow();
    return 0;
}
