// The calculator popup: opening it under an edit in calculator mode (the
// edit's browse, the popup created, the calculator's 27 items built, laid
// out and painted, then closed) against opening a popup menu of the layer
// with 26 items (Create through its first paint, then closed), animation
// off in both. Goal: at most 1.5.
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
#include "../BenchPopupRounds.h"
#include "../BenchPump.h"
#include "../BenchTiming.h"

namespace {

constexpr int kRounds = 40;
using benchpump::Pump;

HMENU MakeMenu(int items) {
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
    for (int i = 0; i < kRounds; ++i) {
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
    TavRegisterControlClasses();
    CRuzaPopupMenu::SetAnimationType(CRuzaPopupMenu::NO_ANIMATION);
    CWnd owner;
    owner.CreateEx(0, AfxRegisterWndClass(0), _T("owner"), WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, NULL, NULL);
    CRuzaEdit edit;
    edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(20, 20, 220, 44), &owner, 1);
    edit.EnableCalculatorButton();
    edit.SetWindowText(_T("12.5"));
    edit.SetFocus();
    HMENU menu26 = MakeMenu(26);
    size_t check = 0;
    const double calculator = benchtiming::MedianMs(runs, [&] { check += CalculatorRounds(edit); });
    const double menu = benchtiming::MedianMs(runs, [&] { check += benchpump::OpenPopupMenus(owner, menu26, kRounds); });
    std::printf("open x %d: calculator popup under an edit %.3f ms, popup menu of 26 items %.3f ms, ratio %.2f "
                "(goal <= 1.5) [%zu]\n",
                kRounds, calculator, menu, calculator / menu, check);
    ::DestroyMenu(menu26);
    edit.DestroyWindow();
    owner.DestroyWindow();
    return 0;
}
