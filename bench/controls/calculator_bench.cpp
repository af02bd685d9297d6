// The calculator popup: opening it under an edit in calculator mode (the
// edit's browse, the popup created, the calculator's 27 items built, laid
// out and painted, then closed) against opening a popup menu of the layer
// with 26 items (Create through its first paint, then closed), animation
// off in both. Goal: at most 1.5. A process's first few hundred popups
// cost more than the later ones (fresh heap pages and handle tables),
// whichever kind comes first: both sides are warmed before timing and
// their runs alternate.
//   bench_controls_calculator_bench [runs]
#include "afx/afx.h"
#include "controls/controls.h"
#include "ui/controls/RuzaCalculatorPopup.h"
#include "ui/controls/RuzaEdit.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "user/menu.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "../BenchPopupRounds.h"
#include "../BenchPump.h"
#include "../BenchTiming.h"

namespace {

constexpr int kCalculatorRounds = 40;
constexpr int kWarmRuns = 5;

double CalcBenchMedian(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}
using benchpump::Pump;

HMENU CalculatorMakeMenu(int items) {
    HMENU menu = ::CreatePopupMenu();
    for (int i = 0; i < items; ++i) {
        CString text;
        text.Format(_T("Menu item number &%d"), i);
        ::AppendMenu(menu, MF_STRING, 0xE100 + (i % 4), text);
    }
    return menu;
}

size_t CalculatorRounds(CRuzaEdit& edit) {
    size_t painted = 0;
    for (int i = 0; i < kCalculatorRounds; ++i) {
        edit.OnBrowse();
        auto* popup = static_cast<CRuzaCalculatorPopup*>(edit.GetCalculatorPopup());
        if (popup == NULL) continue;
        popup->UpdateWindow();
        painted += popup->GetCalculator().GetCount();
        popup->SendMessage(WM_CLOSE);
        Pump();
    }
    return painted;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    CWnd owner;
    benchpump::StartPopupOwner(owner);
    CRuzaEdit edit;
    edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(20, 20, 220, 44), &owner, 1);
    edit.EnableCalculatorButton();
    edit.SetWindowText(_T("12.5"));
    edit.SetFocus();
    HMENU menu26 = CalculatorMakeMenu(26);
    size_t check = 0;
    auto calculatorRun = [&] { check += CalculatorRounds(edit); };
    auto menuRun = [&] { check += benchpump::OpenPopupMenus(owner, menu26, kCalculatorRounds); };
    for (int i = 0; i < kWarmRuns; ++i) {
        calculatorRun();
        menuRun();
    }
    std::vector<double> calculatorTimes;
    std::vector<double> menuTimes;
    for (int run = 0; run < runs; ++run) {
        calculatorTimes.push_back(benchtiming::MedianMs(1, calculatorRun));
        menuTimes.push_back(benchtiming::MedianMs(1, menuRun));
    }
    const double calculator = CalcBenchMedian(calculatorTimes);
    const double menu = CalcBenchMedian(menuTimes);
    std::printf("open x %d: calculator popup under an edit %.3f ms, popup menu of 26 items %.3f ms, ratio %.2f "
                "(goal <= 1.5) [%zu]\n",
                kCalculatorRounds, calculator, menu, calculator / menu, check);
    ::DestroyMenu(menu26);
    edit.DestroyWindow();
    owner.DestroyWindow();
    return 0;
}
