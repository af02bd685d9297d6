// The Office 2007 look painting bars and a frame's non-client area, against
// the same work in the base look (bars) and in the platform's own frame
// painting (the non-client area):
//  - a toolbar of 24 buttons in mixed states (hot, pressed, checked,
//    disabled, drop-down), a menu bar and the items of a popup menu of 20,
//    painted whole, through each Office 2007 style and through the base
//    look; the goal is at most 3 times the base look;
//  - the non-client area of a 1280 x 1024 frame with its caption buttons
//    and a status bar, painted by the look and by the platform; the goal is
//    at most 3 times the platform.
// Prints the median time of each and the ratios.
//   bench_looks_office_bars_bench [runs]
#include "../BenchTiming.h"
#include "LookBench.h"
#include "afx/docview.h"
#include "ui/controls/RuzaStatusBar.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/looks/RuzaVisualManager2007.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarButton.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kOfficeBarsPaintsPerRun = 10;
constexpr double kOfficeBarsGoal = 3.0;

class CBenchToolBar : public CRuzaToolBar {
public:
    void SetHot(int index) { m_iHighlighted = index; }
};
class CBenchMenuItems : public CRuzaPopupMenuBar {
public:
    void SetHot(int index) { m_iHighlighted = index; }
};

// The bars of the measure on one host window.
struct BenchBars {
    CWnd host;
    CRuzaMenuBar menuBar;
    CBenchToolBar toolbar;
    CBenchMenuItems items;
    HMENU menu = NULL;
    HMENU popup = NULL;

    BOOL Build() {
        if (!host.CreateEx(0, AfxRegisterWndClass(0, NULL, (HBRUSH)(COLOR_BTNFACE + 1)), _T("bars"),
                           WS_POPUP | WS_VISIBLE, CRect(0, 0, 900, 560), NULL, 0))
            return FALSE;
        menu = ::CreateMenu();
        for (const wchar_t* title : {L"&File", L"&Edit", L"&View", L"&Tools", L"&Window", L"&Help"}) {
            HMENU sub = ::CreatePopupMenu();
            ::AppendMenu(sub, MF_STRING, 0x8001, L"Item");
            ::AppendMenu(menu, MF_POPUP, (UINT_PTR)sub, title);
        }
        menuBar.Create(&host, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 0xE806);
        menuBar.CreateFromMenu(menu, TRUE, FALSE);
        ::MoveWindow(menuBar.GetSafeHwnd(), 0, 0, 900, 24, FALSE);
        menuBar.AdjustLocations();

        toolbar.Create(&host, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 0x2001);
        for (int i = 0; i < 24; ++i) {
            CString text;
            text.Format(_T("B%d"), i);
            if (i % 6 == 5) {
                CRuzaToolbarMenuButton drop(0x8100 + i, NULL, -1, text);
                drop.m_bText = TRUE;
                drop.m_bImage = FALSE;
                toolbar.InsertButton(drop, -1);
                continue;
            }
            CRuzaToolbarButton button(0x8100 + i, -1, text, FALSE, FALSE);
            button.m_bText = TRUE;
            button.m_bImage = FALSE;
            toolbar.InsertButton(button, -1);
        }
        for (int i = 0; i < 24; ++i) {
            if (i % 6 == 1) toolbar.SetButtonStyle(i, CRuzaToolbarButton::kStylePressed);
            if (i % 6 == 2) toolbar.SetButtonStyle(i, TBBS_CHECKBOX | CRuzaToolbarButton::kStyleChecked);
            if (i % 6 == 3) toolbar.SetButtonStyle(i, CRuzaToolbarButton::kStyleDisabled);
        }
        ::MoveWindow(toolbar.GetSafeHwnd(), 0, 26, 900, 30, FALSE);
        toolbar.AdjustLocations();
        toolbar.SetHot(4);

        popup = ::CreatePopupMenu();
        for (int i = 0; i < 20; ++i) {
            CString text;
            text.Format(_T("Menu item &%d"), i + 1);
            UINT flags = MF_STRING;
            if (i % 5 == 1) flags |= MF_CHECKED;
            if (i % 7 == 3) flags |= MF_GRAYED;
            ::AppendMenu(popup, flags, 0x8200 + i, text);
            if (i % 6 == 5) ::AppendMenu(popup, MF_SEPARATOR, 0, NULL);
        }
        items.Create(&host, WS_CHILD | WS_VISIBLE | 0x402808, 1);
        items.ImportFromMenu(popup, TRUE);
        const CSize size = items.CalcButtonsExtent(FALSE);
        ::MoveWindow(items.GetSafeHwnd(), 20, 60, size.cx, size.cy, FALSE);
        items.AdjustLocations();
        items.SetHot(6);
        return TRUE;
    }
    void Paint() {
        host.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    ~BenchBars() {
        if (host.GetSafeHwnd() != NULL) host.DestroyWindow();
        if (menu != NULL) ::DestroyMenu(menu);
        if (popup != NULL) ::DestroyMenu(popup);
    }
};

using lookbench::UseLook;

double PaintBarsMs(int runs, CRuntimeClass* look, int style) {
    UseLook(look, style);
    BenchBars bars;
    if (!bars.Build()) return -1;
    bars.Paint();  // warm
    return benchtiming::MedianMs(runs, [&] {
        for (int i = 0; i < kOfficeBarsPaintsPerRun; ++i) bars.Paint();
    });
}

double PaintFrameMs(int runs, CRuntimeClass* look) {
    UseLook(look, 0);
    auto* frame = new CRuzaFrameWnd;  // deletes itself with its window
    if (!frame->Create(NULL, _T("Repair - damaged.pdf"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1280, 1024)))
        return -1;
    auto* bar = new CRuzaStatusBar;
    bar->Create(frame);
    frame->RecalcLayout();
    frame->SendMessage(WM_NCPAINT, 1, 0);  // warm
    const double ms = benchtiming::MedianMs(runs, [&] {
        for (int i = 0; i < kOfficeBarsPaintsPerRun; ++i) frame->SendMessage(WM_NCPAINT, 1, 0);
    });
    frame->DestroyWindow();
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 9;
    GetGlobalData();

    const double baseBars = PaintBarsMs(runs, RUNTIME_CLASS(CRuzaVisualManager), 0);
    std::printf("bars, base look: %.3f ms for %d paints\n", baseBars, kOfficeBarsPaintsPerRun);
    BOOL met = baseBars > 0;
    for (const lookbench::OfficeStyle& office : lookbench::kOfficeStyles) {
        const double ms = PaintBarsMs(runs, office.look, office.style);
        const double ratio = ms / baseBars;
        std::printf("bars, %s: %.3f ms, ratio %.2f (goal at most %.1f)\n", office.name, ms, ratio, kOfficeBarsGoal);
        met = met && ms > 0 && ratio <= kOfficeBarsGoal;
    }

    const double platform = PaintFrameMs(runs, RUNTIME_CLASS(CRuzaVisualManager));
    const double office = PaintFrameMs(runs, RUNTIME_CLASS(CRuzaVisualManager2007));
    const double ratio = office / platform;
    std::printf("frame 1280 x 1024 non-client area: platform %.3f ms, Office 2007 %.3f ms, ratio %.2f (goal at most %.1f)\n",
                platform, office, ratio, kOfficeBarsGoal);
    met = met && platform > 0 && office > 0 && ratio <= kOfficeBarsGoal;
    CRuzaVisualManager::SetDefaultManager(NULL);
    std::printf(met ? "goals met\n" : "goal missed\n");
    return 0;
}
