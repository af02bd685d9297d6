// Key tips of a ribbon bar in a frame with 8 tabs and 12 quick access
// commands: the top-level key tips from the key-tip timer to their last
// paint, then a tab's key until the 48 key tips of its category's
// elements are painted, and leaving key-tip mode; against creating,
// placing, painting (one DrawText each) and destroying as many plain
// WS_POPUP windows. Goal: at most 2.
//   bench_ribbon_ribbon_keytip_bench [runs]
#include "afx/afx.h"
#include "controls/controls.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonButton.h"
#include "ui/ribbon/RuzaRibbonCategory.h"
#include "ui/ribbon/RuzaRibbonKeyTip.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/toolbars/RuzaPopupMenu.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "../BenchPump.h"
#include "../BenchTiming.h"

namespace {

// Drives a ribbon's key tips through both levels and sets the time against plain popup windows.
// main gives every tab, panel element and quick access button a known key; KeyTipRounds then sends
// the timer message and a tab key itself and counts the visible tips it paints. That count,
// perRound, tells PlainRounds how many windows to make, so KeyTipRounds has to run once before the
// timing starts.
constexpr int kTabs = 8;
constexpr int kQuickCommands = 12;
constexpr int kRibbonKeytipPanels = 6;
constexpr int kRibbonKeytipPerPanel = 8;  // 48 elements in a category
constexpr int kRibbonKeytipRounds = 10;
using benchpump::Pump;

class CKeyTipBenchFrame : public CRuzaFrameWnd {
public:
    // The frame lives on the stack of main. An MFC frame window deletes itself here, which must
    // not happen to an object that was not made with new.
    void PostNcDestroy() override {}
};

// Adds to the caller's count and does not reset it, so two calls in a round sum both levels. Tips
// without a window or not visible are passed over.
void PaintAll(const CArray<CRuzaRibbonKeyTip*, CRuzaRibbonKeyTip*>& tips, size_t& shown) {
    for (INT_PTR i = 0; i < tips.GetSize(); ++i)
        if (tips[i]->GetSafeHwnd() != NULL && tips[i]->IsWindowVisible()) {
            tips[i]->UpdateWindow();
            ++shown;
        }
}

[[gnu::noinline]] size_t KeyTipRounds(CRuzaRibbonBar& bar, size_t& perRound) {
    size_t shown = 0;
    for (int i = 0; i < kRibbonKeytipRounds; ++i) {
        size_t before = shown;
        // Sending the timer's message directly enters key-tip mode without waiting for a real
        // timer to run out.
        bar.SendMessage(WM_TIMER, CRuzaRibbonBar::kKeyTipTimer);
        PaintAll(bar.GetKeyTips(), shown);
        bar.ProcessKey('B');  // the second tab
        // The list is fetched again because the key has changed which tips are on show.
        PaintAll(bar.GetKeyTips(), shown);
        // Leaves the mode, so that the next round starts from the top level again.
        bar.DeactivateKeyboardFocus(TRUE);
        Pump();
        // Holds the count of the last round alone, while shown runs on over all ten.
        perRound = shown - before;
    }
    return shown;
}

LRESULT CALLBACK PlainTipProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        // BeginPaint and EndPaint also mark the window as painted; without them WM_PAINT would
        // come again and again.
        HDC dc = ::BeginPaint(hwnd, &ps);
        RECT rect;
        ::GetClientRect(hwnd, &rect);
        ::SelectObject(dc, GetGlobalData().fontRegular.GetSafeHandle());
        ::SetBkMode(dc, TRANSPARENT);
        ::DrawText(dc, L"B2", -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        ::EndPaint(hwnd, &ps);
        return 0;
    }
    return ::DefWindowProc(hwnd, message, wParam, lParam);
}

[[gnu::noinline]] size_t PlainRounds(size_t count) {
    static const wchar_t* const kClass = L"KeyTipBenchPlain";
    static bool registered = false;
    // A window class can be registered under its name only once in a process, and this function is
    // called for every run.
    if (!registered) {
        WNDCLASS wc = {};
        wc.lpfnWndProc = PlainTipProc;
        // A class brush given as a system colour has to be the colour's index plus one.
        wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
        wc.lpszClassName = kClass;
        ::RegisterClass(&wc);
        registered = true;
    }
    size_t painted = 0;
    std::vector<HWND> windows;
    for (int i = 0; i < kRibbonKeytipRounds; ++i) {
        windows.clear();
        // The windows start hidden, are placed in rows of 24 and then shown without taking the
        // activation. Window 30 is in column 6 of row 1, at x = 220 and y = 84; steps of 30 and 24
        // pixels keep windows of 20 x 18 apart.
        for (size_t w = 0; w < count; ++w) {
            HWND hwnd = ::CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kClass, L"", WS_POPUP, 0, 0, 20, 18, NULL,
                                         NULL, NULL, NULL);
            // A window that could not be made is neither counted nor destroyed later.
            if (hwnd == NULL) continue;
            ::SetWindowPos(hwnd, NULL, 40 + (int)(w % 24) * 30, 60 + (int)(w / 24) * 24, 0, 0,
                           SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOSIZE);
            ::ShowWindow(hwnd, SW_SHOWNOACTIVATE);
            ::UpdateWindow(hwnd);
            windows.push_back(hwnd);
            ++painted;
        }
        // All windows of a round stay open together until the last one is painted.
        for (HWND hwnd : windows) ::DestroyWindow(hwnd);
        Pump();
    }
    return painted;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    TavRegisterControlClasses();
    CRuzaPopupMenu::SetAnimationType(CRuzaPopupMenu::NO_ANIMATION);
    CKeyTipBenchFrame frame;
    frame.Create(NULL, _T("frame"), WS_POPUP | WS_VISIBLE, CRect(0, 0, 1400, 600));
    CRuzaRibbonBar bar;
    bar.Create(&frame);
    frame.AddControlBar(&bar);
    UINT id = 100;
    for (int t = 0; t < kTabs; ++t) {
        CString name;
        name.Format(L"Tab %d", t + 1);
        auto* category = new CRuzaRibbonCategory(&bar, name);
        // The tabs get the letters A to H, so the B sent in KeyTipRounds means the category at
        // index 1.
        category->GetTab().SetKeys(CString((wchar_t)(L'A' + t)));
        for (int p = 0; p < kRibbonKeytipPanels; ++p) {
            auto* panel = new CRuzaRibbonPanel(L"Panel");
            for (int e = 0; e < kRibbonKeytipPerPanel; ++e) {
                auto* button = new CRuzaRibbonButton(id++, L"Command");
                CString keys;
                // The panel gives the letter and the place in it the number: panel 1, element 3
                // has B4. The 48 keys A1 to F8 are distinct within a category and repeat in every
                // other one.
                keys.Format(L"%c%d", L'A' + p, e + 1);
                button->SetKeys(keys);
                panel->Add(button);
            }
            category->AddPanel(panel);
        }
        bar.AddCategory(category);
    }
    for (int q = 0; q <= kQuickCommands; ++q) {  // the last place is the toolbar's own
        auto* button = new CRuzaRibbonButton(id++, L"Quick");
        CString keys;
        // The keys run from 1 to 13, since the loop includes its upper bound.
        keys.Format(L"%d", q + 1);
        button->SetKeys(keys);
        bar.GetQuickAccessToolbar().AddButton(button);
    }
    bar.SetActiveCategory(bar.GetCategory(0));
    // Comes after all categories and buttons are in, so that the elements have their places before
    // the first key tip is shown.
    frame.RecalcLayout();
    Pump();
    frame.SetFocus();

    size_t check = 0;
    size_t perRound = 0;
    check += KeyTipRounds(bar, perRound);  // how many windows a round makes
    // A tab's 6 x 8 elements alone should give 48 tips, so a smaller count means that the second
    // level did not come up in full and the comparison would say nothing.
    if (perRound < 48) {
        std::printf("only %zu key tips were painted in a round\n", perRound);
        return 1;
    }
    // Timed in turns, so that a busy machine slows both alike.
    const auto [keyTips, plain] = benchtiming::MedianPairMs(
        runs, [&] { check += KeyTipRounds(bar, perRound); }, [&] { check += PlainRounds(perRound); });
    std::printf("key tips: top level and a tab's 48, %zu windows a round x %d: %.3f ms, as many plain popups "
                "created, placed and painted %.3f ms, ratio %.2f (goal <= 2.0) [%zu]\n",
                perRound, kRibbonKeytipRounds, keyTips, plain, keyTips / plain, check);
    bar.DestroyWindow();
    frame.DestroyWindow();
    return 0;
}
