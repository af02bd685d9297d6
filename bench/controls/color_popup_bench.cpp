// The colour popup: opening a popup of 40 colours with the automatic and
// other-colours buttons (created, laid out and painted, then closed)
// against opening a popup menu of the layer with 42 text items (Create
// through its first paint, then closed), animation off in both. Goal: at
// most 1.5.
//   bench_controls_color_popup_bench [runs]
#include "afx/afx.h"
#include "controls/controls.h"
#include "ui/controls/ColorPopup.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "user/menu.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include "../BenchPopupRounds.h"
#include "../BenchPump.h"
#include "../BenchTiming.h"

namespace {

constexpr int kColorPopupRounds = 40;
// Must stay above 3, because ColorPopupRounds passes colors[3] to each popup.
constexpr int kColors = 40;
using benchpump::Pump;

// Command ids repeat every four items, so item 5 gets 0xE101 just as item 1 does. The caller owns
// the returned menu and has to destroy it.
HMENU ColorPopupMakeMenu(int items) {
    HMENU menu = ::CreatePopupMenu();
    for (int i = 0; i < items; ++i) {
        CString text;
        text.Format(_T("Menu item number &%d"), i);
        ::AppendMenu(menu, MF_STRING, 0xE100 + (i % 4), text);
    }
    return menu;
}

// Returns the cell counts of all opened popups added up; a round whose Create fails adds nothing,
// so failures show as a smaller total.
size_t ColorPopupRounds(CWnd& owner, const CArray<COLORREF, COLORREF>& colors) {
    size_t cells = 0;
    CList<COLORREF, COLORREF> docColors;
    for (int i = 0; i < kColorPopupRounds; ++i) {
        auto* popup = new CColorPopup(colors, colors[3], _T("Automatic"), _T("More Colors..."), NULL, docColors, 8,
                                      -1, -1, RGB(0, 0, 0), 0xE200, NULL);
        if (!popup->Create(&owner, 100, 100, NULL, FALSE, TRUE)) {
            // Only a popup that failed to open is deleted here; an opened one is closed through
            // DestroyWindow and its pointer is not used again.
            delete popup;
            continue;
        }
        // Paints now rather than when messages are next handled, so the paint falls inside the
        // timed round.
        popup->UpdateWindow();
        cells += popup->GetColorBar()->GetCount();
        popup->DestroyWindow();
        Pump();
    }
    return cells;
}

}  // namespace

int main(int argc, char** argv) {
    // Text that is not a number, or 0, still gives one run.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    TavRegisterControlClasses();
    CRuzaPopupMenu::SetAnimationType(CRuzaPopupMenu::NO_ANIMATION);
    CWnd owner;
    owner.CreateEx(0, AfxRegisterWndClass(0), _T("owner"), WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, NULL, NULL);
    CArray<COLORREF, COLORREF> colors;
    // The odd factor 37 keeps the 40 red values distinct modulo 256; entry 3, for example, is
    // RGB(111, 17, 159).
    for (int i = 0; i < kColors; ++i) colors.Add(RGB((i * 37) % 256, (i * 91) % 256, (i * 53) % 256));
    HMENU menu42 = ColorPopupMakeMenu(42);
    size_t check = 0;
    const double colorPopup = benchtiming::MedianMs(runs, [&] { check += ColorPopupRounds(owner, colors); });
    const double menu = benchtiming::MedianMs(runs, [&] { check += benchpump::OpenPopupMenus(owner, menu42, kColorPopupRounds); });
    // Both times cover all 40 openings, not one, and the goal is only printed: the exit code stays
    // 0 whatever the ratio.
    std::printf("open x %d: colour popup of %d colours with automatic and other buttons %.3f ms, popup menu of 42 "
                "items %.3f ms, ratio %.2f (goal <= 1.5) [%zu]\n",
                kColorPopupRounds, kColors, colorPopup, menu, colorPopup / menu, check);
    ::DestroyMenu(menu42);
    owner.DestroyWindow();
    return 0;
}
