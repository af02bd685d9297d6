// Popup menus, two ratios in one run:
// 1. Opening a 30-item menu with images and a sub-menu (Create through its
//    first finished paint, animation off, shadow on, then closed) against
//    the platform's own popup menu of the same HMENU (TrackPopupMenu, ended
//    by an Escape queued before it starts); and 60 items against 30.
//    Goals: at most 3, and 60 items at most 2.2 times 30.
// 2. The drawn shadow of a 300 x 500 menu, the screen capture included,
//    against plain BitBlts of the same two strips from the screen (goal at
//    most 4); a repaint from the saved strips against the same BitBlts
//    (goal at most 2).
//   bench_toolbars_popup_bench [runs]
#include "afx/afx.h"
#include "controls/controls.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "user/display.h"
#include "user/menu.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include "../BenchPopupRounds.h"
#include "../BenchPump.h"
#include "../BenchTiming.h"

namespace {

constexpr int kPopupRounds = 40;
constexpr int kShadowRounds = 200;
constexpr UINT kFirstCommand = 0xE100;  // the wizard's file commands carry images

HMENU PopupMakeMenu(int items) {
    HMENU menu = ::CreatePopupMenu();
    HMENU sub = ::CreatePopupMenu();
    for (int i = 0; i < 5; ++i) ::AppendMenu(sub, MF_STRING, 0x9000 + i, _T("Sub-menu item"));
    for (int i = 0; i < items - 1; ++i) {
        CString text;
        text.Format(_T("Menu item number &%d\tCtrl+%d"), i, i % 10);
        if (i % 8 == 7)
            ::AppendMenu(menu, MF_SEPARATOR, 0, NULL);
        else
            ::AppendMenu(menu, MF_STRING, kFirstCommand + (i % 4), text);
    }
    ::AppendMenu(menu, MF_POPUP, (UINT_PTR)sub, _T("&More"));
    return menu;
}

using benchpump::Pump;

size_t TrackRounds(CWnd& owner, HMENU menu) {
    size_t done = 0;
    for (int i = 0; i < kPopupRounds; ++i) {
        TavKeyInput(VK_ESCAPE, TRUE);
        TavKeyInput(VK_ESCAPE, FALSE);
        done += ::TrackPopupMenu(menu, TPM_RETURNCMD, 100, 100, 0, owner.GetSafeHwnd(), NULL) == 0;
        Pump();
    }
    return done;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    CWnd owner;
    benchpump::StartPopupOwner(owner);
    owner.SetFocus();
    HMENU menu30 = PopupMakeMenu(30);
    HMENU menu60 = PopupMakeMenu(60);
    size_t check = 0;
    const double popup30 = benchtiming::MedianMs(runs, [&] { check += benchpump::OpenPopupMenus(owner, menu30, kPopupRounds); });
    const double popup60 = benchtiming::MedianMs(runs, [&] { check += benchpump::OpenPopupMenus(owner, menu60, kPopupRounds); });
    const double track30 = benchtiming::MedianMs(runs, [&] { check += TrackRounds(owner, menu30); });
    CRuzaPopupMenu::m_bMenuShadows = FALSE;
    const double plain30 = benchtiming::MedianMs(runs, [&] { check += benchpump::OpenPopupMenus(owner, menu30, kPopupRounds); });
    CRuzaPopupMenu::m_bMenuShadows = TRUE;
    std::printf("open 30 items without shadow: %.3f ms\n", plain30);
    std::printf("open 30 items x %d: popup %.3f ms, TrackPopupMenu %.3f ms, ratio %.2f (goal <= 3.0); "
                "60 items %.3f ms, 60/30 %.2f (goal <= 2.2) [%zu]\n",
                kPopupRounds, popup30, track30, popup30 / track30, popup60, popup60 / popup30, check);

    // The drawn shadow of a 300 x 500 menu with the base look's depth.
    const int depth = CRuzaVisualManager::GetInstance()->m_nMenuShadowDepth;
    const CRect menu(0, 0, 300, 500);
    const CRect place(200, 50, 200 + 300 + depth, 50 + 500 + depth);
    CDC screen;
    screen.CreateDC(_T("DISPLAY"), NULL, NULL, NULL);
    CDC mem;
    mem.CreateCompatibleDC(&screen);
    CBitmap canvas;
    canvas.CreateCompatibleBitmap(&screen, place.Width(), place.Height());
    CBitmap* old = mem.SelectObject(&canvas);
    const CRect side(place.left + menu.right, place.top, place.right, place.bottom);
    const CRect bottom(place.left, place.top + menu.bottom, place.right, place.bottom);
    // Reading the screen needs the strips composed first, on both sides.
    auto blitStrips = [&] {
        TavComposeScreen(&side);
        TavComposeScreen(&bottom);
        mem.BitBlt(menu.right, 0, depth, place.Height(), &screen, place.left + menu.right, place.top, SRCCOPY);
        mem.BitBlt(0, menu.bottom, place.Width(), depth, &screen, place.left, place.top + menu.bottom, SRCCOPY);
    };
    CBitmap savedBottom, savedRight;
    const double shadow = benchtiming::MedianMs(runs, [&] {
        for (int i = 0; i < kShadowRounds; ++i) {
            savedBottom.DeleteObject();
            savedRight.DeleteObject();
            blitStrips();
            CRuzaVisualManager::GetInstance()->OnDrawMenuShadow(&mem, menu, CRect(0, 0, 0, 0), depth, 100, 65,
                                                                &savedBottom, &savedRight, FALSE);
        }
    });
    const double repaint = benchtiming::MedianMs(runs, [&] {
        for (int i = 0; i < kShadowRounds; ++i)
            CRuzaVisualManager::GetInstance()->OnDrawMenuShadow(&mem, menu, CRect(0, 0, 0, 0), depth, 100, 65,
                                                                &savedBottom, &savedRight, FALSE);
    });
    const double blits = benchtiming::MedianMs(runs, [&] {
        for (int i = 0; i < kShadowRounds; ++i) blitStrips();
    });
    mem.SelectObject(old);
    std::printf("drawn shadow 300x500 x %d: capture+shade %.3f ms, repaint %.3f ms, BitBlts %.3f ms; ratios %.2f "
                "(goal <= 4.0), %.2f (goal <= 2.0)\n",
                kShadowRounds, shadow, repaint, blits, shadow / blits, repaint / blits);
    ::DestroyMenu(menu30);
    ::DestroyMenu(menu60);
    owner.DestroyWindow();
    return 0;
}
