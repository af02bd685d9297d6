// A ribbon button's drop-down of 30 sub-items, two ratios in one run:
// 1. Opening it (the copies made, measured, laid out, the popup created
//    and painted once, then closed) against the platform's own popup menu
//    of the same 30 texts (TrackPopupMenu, ended by an Escape queued before
//    it starts). Goal: at most 3.
// 2. Laying out that panel menu (every text measured again) against
//    measuring the same texts with GetTextExtentPoint32 and DrawText
//    (DT_CALCRECT) on the same DC. Goal: at most 3.
//   bench_ribbon_ribbon_menu_bench [runs]
#include "afx/afx.h"
#include "controls/controls.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonButton.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/ribbon/RuzaRibbonPanelMenuBar.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "user/menu.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include "../BenchPopupRounds.h"
#include "../BenchPump.h"
#include "../BenchTiming.h"

namespace {

// Times a ribbon drop-down in two ways, once opened as a popup and once only laid out, each beside
// its platform counterpart with the same texts. DropDownRounds and TrackRounds open their menus 40
// times a call; RibbonMenuLayoutRounds and MeasureRounds go over the texts 400 times on one shared
// DC. The second pair needs the regular font in that DC, and its menu bar is built from the
// sub-items of the button timed before.
constexpr int kRibbonMenuItems = 30;
constexpr int kRibbonMenuRounds = 40;
constexpr int kLayouts = 400;
using benchpump::Pump;

// The & marks the access key, the first digit of the number. DrawText leaves it out and underlines
// the digit, while GetTextExtentPoint32 measures it as a character like the rest.
CString ItemText(int i) {
    CString text;
    text.Format(_T("Menu item number &%d"), i);
    return text;
}

size_t DropDownRounds(CRuzaRibbonButton& button) {
    size_t shown = 0;
    for (int i = 0; i < kRibbonMenuRounds; ++i) {
        button.OnShowPopupMenu();
        CRuzaPopupMenu* popup = button.GetPopupMenu();
        // A round without a popup adds nothing, so the sum shows how many really opened.
        if (popup == NULL) continue;
        // Forces the first paint now, as the popup is destroyed two lines on and might otherwise
        // never be painted.
        popup->UpdateWindow();
        shown += popup->IsShown();
        popup->DestroyWindow();
        Pump();
    }
    return shown;
}

size_t TrackRounds(CWnd& owner, HMENU menu) {
    size_t done = 0;
    for (int i = 0; i < kRibbonMenuRounds; ++i) {
        // TrackPopupMenu runs its own message loop and returns only when the menu ends. With no
        // Escape waiting it would stay open until somebody closed it.
        TavKeyInput(VK_ESCAPE, TRUE);
        TavKeyInput(VK_ESCAPE, FALSE);
        // With TPM_RETURNCMD the result is the chosen id, or 0 when nothing was chosen. The ids
        // start at 0xE100, so 0 cannot be an item.
        done += ::TrackPopupMenu(menu, TPM_RETURNCMD, 100, 100, 0, owner.GetSafeHwnd(), NULL) == 0;
        Pump();
    }
    return done;
}

size_t RibbonMenuLayoutRounds(CRuzaRibbonPanel& panel, CDC& dc) {
    size_t width = 0;
    for (int i = 0; i < kLayouts; ++i) {
        // Has to come before each Reposition, so that every one of the 400 layouts measures the
        // texts afresh.
        panel.CleanUpSizes();
        panel.Reposition(&dc, CRect(0, 0, 0, 0));
        width += panel.GetContentWidth();
    }
    return width;
}

// The 30 texts are formatted once before the rounds, which keeps the formatting out of the 30 x
// 400 = 12,000 pairs of measurings.
size_t MeasureRounds(CDC& dc) {
    size_t width = 0;
    CString texts[kRibbonMenuItems];
    for (int i = 0; i < kRibbonMenuItems; ++i) texts[i] = ItemText(i);
    for (int round = 0; round < kLayouts; ++round) {
        for (int i = 0; i < kRibbonMenuItems; ++i) {
            SIZE size;
            ::GetTextExtentPoint32(dc.GetSafeHdc(), texts[i], texts[i].GetLength(), &size);
            // Starts empty for each text, because DT_CALCRECT draws nothing and stores the size it
            // found in the rectangle.
            CRect rect(0, 0, 0, 0);
            dc.DrawText(texts[i], rect, DT_CALCRECT | DT_SINGLELINE);
            width += size.cx + rect.Width();
        }
    }
    return width;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    CWnd owner;
    benchpump::StartPopupOwner(owner);
    owner.SetFocus();
    CRuzaRibbonBar bar;
    bar.Create(AfxRegisterWndClass(0), _T("ribbon"), WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 120), &owner, 1);
    CRuzaRibbonButton button(1, _T("Paste"));
    button.SetParentRibbonBar(&bar);
    button.SetRect(CRect(10, 10, 60, 100));
    HMENU menu = ::CreatePopupMenu();
    for (int i = 0; i < kRibbonMenuItems; ++i) {
        // Both menus get the same text and id for each item, from 0xE100 to 0xE11D.
        button.AddSubItem(new CRuzaRibbonButton(0xE100 + i, ItemText(i)));
        ::AppendMenu(menu, MF_STRING, 0xE100 + i, ItemText(i));
    }

    size_t check = 0;
    const double dropDown = benchtiming::MedianMs(runs, [&] { check += DropDownRounds(button); });
    const double track = benchtiming::MedianMs(runs, [&] { check += TrackRounds(owner, menu); });

    CRuzaRibbonPanelMenuBar menuBar(&bar, button.GetSubItems(), FALSE);
    CClientDC dc(&owner);
    // Both functions of the second pair measure with the font selected here, so their texts have
    // the same widths to find.
    CFont* oldFont = dc.SelectObject(&GetGlobalData().fontRegular);
    const double layout = benchtiming::MedianMs(runs, [&] { check += RibbonMenuLayoutRounds(*menuBar.GetPanel(), dc); });
    const double measure = benchtiming::MedianMs(runs, [&] { check += MeasureRounds(dc); });
    dc.SelectObject(oldFont);

    std::printf("open a drop-down of %d sub-items x %d: ribbon popup %.3f ms, TrackPopupMenu %.3f ms, ratio %.2f "
                "(goal <= 3.0)\n",
                kRibbonMenuItems, kRibbonMenuRounds, dropDown, track, dropDown / track);
    std::printf("lay out the panel menu x %d: %.3f ms, GetTextExtentPoint32 and DrawText %.3f ms, ratio %.2f "
                "(goal <= 3.0) [%zu]\n",
                kLayouts, layout, measure, layout / measure, check);
    ::DestroyMenu(menu);
    bar.DestroyWindow();
    owner.DestroyWindow();
    return 0;
}
