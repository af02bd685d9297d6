// Opening a 40-item menu (5 separators, 1 sub-menu, accelerator texts) in a
// popup menu bar: import, size, placement and one paint into a memory DC,
// against walking the same menu with GetMenuItemInfo and GetMenuString and
// drawing each text with DrawText into the same memory DC. Prints the
// median time of each and their ratio; the goal is at most 3.
//   bench_toolbars_menu_open_bench [runs]
#include "afx/afx.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"
#include "user/menu.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "../BenchTiming.h"

namespace {

constexpr int kMenuOpenItems = 40;
constexpr int kOpens = 200;
constexpr double kMenuOpenGoal = 3.0;
constexpr int kMenuOpenWidth = 400;
constexpr int kMenuOpenHeight = 1000;

HMENU MenuOpenMakeMenu() {
    HMENU menu = ::CreatePopupMenu();
    for (int i = 0; i < kMenuOpenItems; ++i) {
        CString text;
        text.Format(L"Menu item &number %d\tCtrl+%d", i, i % 10);
        if (i % 8 == 7) {
            ::AppendMenu(menu, MF_SEPARATOR, 0, NULL);
        } else if (i == 20) {
            HMENU sub = ::CreatePopupMenu();
            ::AppendMenu(sub, MF_STRING, 0x8100, L"Inner");
            ::AppendMenu(menu, MF_POPUP, (UINT_PTR)sub, L"&Sub-menu");
        } else {
            ::AppendMenu(menu, MF_STRING | (i % 5 == 0 ? MF_CHECKED : 0), 0x8000 + i, text);
        }
    }
    return menu;
}

// What any menu must do to show itself: read each item and draw its text.
size_t WalkAndDraw(HMENU menu, CDC& dc) {
    CFont* previous = dc.SelectObject(&GetGlobalData().fontRegular);
    dc.FillSolidRect(0, 0, kMenuOpenWidth, kMenuOpenHeight, GetGlobalData().colorBarFace);
    dc.SetBkMode(TRANSPARENT);
    const int count = ::GetMenuItemCount(menu);
    const int row = GetGlobalData().textHeight;
    size_t drawn = 0;
    int y = 0;
    for (int i = 0; i < count; ++i) {
        MENUITEMINFO info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_TYPE | MIIM_DATA;
        wchar_t text[256] = {};
        info.dwTypeData = text;
        info.cch = 255;
        ::GetMenuItemInfo(menu, (UINT)i, TRUE, &info);
        if (info.fType & MFT_SEPARATOR) {
            y += 8;
            continue;
        }
        CRect rect(24, y, kMenuOpenWidth, y + row);
        dc.DrawText(text, -1, rect, DT_SINGLELINE | DT_VCENTER);
        y += row;
        ++drawn;
    }
    dc.SelectObject(previous);
    return drawn;
}

using benchtiming::MedianMs;

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    AfxWinInit(::GetModuleHandle(NULL), NULL, ::GetCommandLine(), 0);
    CWnd parent;
    parent.CreateEx(0, AfxRegisterWndClass(0), L"bench", WS_POPUP, 0, 0, kMenuOpenWidth, kMenuOpenHeight, NULL, NULL);
    CRuzaPopupMenuBar bar;
    // The bar style a popup gives its bar.
    bar.Create(&parent, WS_CHILD | WS_VISIBLE | 0x402808, 1);
    HMENU menu = MenuOpenMakeMenu();

    CDC screen;
    screen.Attach(::GetDC(NULL));
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap canvas;
    canvas.CreateCompatibleBitmap(&screen, kMenuOpenWidth, kMenuOpenHeight);
    CBitmap* previous = dc.SelectObject(&canvas);

    size_t check = 0;
    auto open = [&] {
        for (int i = 0; i < kOpens; ++i) {
            bar.ImportFromMenu(menu, TRUE);
            const CSize size = bar.CalcButtonsExtent();
            ::SetWindowPos(bar.GetSafeHwnd(), NULL, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
            bar.AdjustLocations();
            bar.DoPaint(&dc);
            check += (size_t)bar.GetCount();
        }
    };
    auto walk = [&] {
        for (int i = 0; i < kOpens; ++i) check += WalkAndDraw(menu, dc);
    };
    open();
    walk();
    std::vector<double> plain, opened;
    for (int round = 0; round < 3; ++round) {
        plain.push_back(MedianMs(runs, walk));
        opened.push_back(MedianMs(runs, open));
    }
    const double plainMs = *std::min_element(plain.begin(), plain.end());
    const double openMs = *std::min_element(opened.begin(), opened.end());
    std::printf("a %d-item menu opened %d times (import, size, placement, one paint): %.1f ms; walked and drawn with "
                "DrawText: %.1f ms; ratio %.2f (goal <= %.1f) [%zu]\n",
                kMenuOpenItems, kOpens, openMs, plainMs, openMs / plainMs, kMenuOpenGoal, check);

    dc.SelectObject(previous);
    ::ReleaseDC(NULL, screen.Detach());
    ::DestroyMenu(menu);
    bar.DestroyWindow();
    parent.DestroyWindow();
    return 0;
}
