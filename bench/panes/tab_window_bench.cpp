// The tab window against the platform's tab control ("SysTabControl32")
// doing the same work, in one run:
//  1. 200 tabs with labels and icons, styles 0 and 3: 100 rounds of
//     RecalcLayout (which also repaints the window, as it always does) and a
//     full paint into a memory DC; the tab control is resized (its layout)
//     and printed into the same DC. Goal: at most 3 times the tab control.
//  2. The same with 400 tabs against 200 (the tab window alone): at most 2.2.
//  3. Activating each of 200 tabs in turn (each with its own window) against
//     TCM_SETCURSEL and the two ShowWindow calls: at most 3.
// Prints the median times and the ratios.
//   bench_panes_tab_window_bench [runs]
#include "afx/afx.h"
#include "afx/commonctrls.h"
#include "controls/controls.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/panes/RuzaTabWnd.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>
#include "../BenchTiming.h"

namespace {

constexpr int kRounds = 100;
constexpr int kTabWindowHeight = 60;
constexpr double kGoalPaint = 3.0;
constexpr double kTabWindowGoalScale = 2.2;
constexpr double kGoalActivate = 3.0;

// Makes a list of four plain 16 by 16 icons, which the caller must destroy. Both kinds of tab
// window are given the same list.
HIMAGELIST MakeBenchIcons() {
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 4, 0);
    CClientDC screen(nullptr);
    for (int i = 0; i < 4; ++i) {
        CBitmap color, mask;
        color.CreateCompatibleBitmap(&screen, 16, 16);
        mask.CreateBitmap(16, 16, 1, 1, nullptr);
        CDC dc;
        dc.CreateCompatibleDC(&screen);
        CBitmap* old = dc.SelectObject(&color);
        // Each icon gets its own colour, from (0, 100, 200) for the first to (180, 100, 80) for
        // the last.
        dc.FillSolidRect(0, 0, 16, 16, RGB(60 * i, 100, 200 - 40 * i));
        dc.SelectObject(&mask);
        // Black in the mask means opaque, so the whole square is drawn.
        dc.FillSolidRect(0, 0, 16, 16, RGB(0, 0, 0));
        // Selecting the mask already released the colour bitmap, and this releases the mask.
        // ImageList_Add needs both free of any DC; it copies them, so they can go at the end of
        // each turn.
        dc.SelectObject(old);
        ImageList_Add(list, (HBITMAP)color.GetSafeHandle(), (HBITMAP)mask.GetSafeHandle());
    }
    return list;
}

// Both sides of every comparison take their labels from here, so they measure and draw the same
// text.
CString BenchLabel(int i) {
    CString label;
    label.Format(L"Document %d.pdf", i);
    return label;
}

// A memory DC with a bitmap to paint into. Its users make it 1200 wide, enough for the tab control
// at its widest, 1100.
struct Canvas {
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
    Canvas(int width) {
        CClientDC screen(nullptr);
        dc.CreateCompatibleDC(&screen);
        // Compatible with the screen, not with dc: a new memory DC holds a monochrome bitmap, and
        // one made to match it would have no colour.
        bitmap.CreateCompatibleBitmap(&screen, width, kTabWindowHeight);
        old = dc.SelectObject(&bitmap);
    }
    // Members are destroyed last to first, so the bitmap goes before the DC and has to be taken
    // out of it here.
    ~Canvas() { dc.SelectObject(old); }
};

// Median ms of kRounds layouts and paints of a tab window of `count` tabs.
double TabWindowPaintMs(CWnd& parent, int style, int count, int runs, HIMAGELIST icons) {
    CRuzaTabWnd tabs;
    tabs.Create(style, CRect(0, 0, 1000, kTabWindowHeight), &parent, 1);
    tabs.SetImageList(icons);
    for (int i = 0; i < count; ++i)
        tabs.AddTab(nullptr, BenchLabel(i), (UINT)(i % 4));
    Canvas canvas(1200);
    const double ms = benchtiming::MedianMs(runs, [&] {
        for (int round = 0; round < kRounds; ++round) {
            tabs.RecalcLayout();
            tabs.DrawTabs(&canvas.dc);
        }
    });
    // Gone before the next measurement, and before main destroys the icons it uses.
    tabs.DestroyWindow();
    return ms;
}

double TabControlPaintMs(CWnd& parent, int count, int runs, HIMAGELIST icons) {
    CTabCtrl control;
    control.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, kTabWindowHeight), &parent, 2);
    // The control does not take the list over, so main still has to destroy it.
    control.SendMessage(TCM_SETIMAGELIST, 0, (LPARAM)icons);
    for (int i = 0; i < count; ++i)
        control.InsertItem(i, BenchLabel(i), i % 4);
    Canvas canvas(1200);
    const double ms = benchtiming::MedianMs(runs, [&] {
        for (int round = 0; round < kRounds; ++round) {
            // The width alternates between 1000 and 1100, because setting the same size again
            // would cause no layout. With an even number of rounds a run ends at 1100, so the next
            // one starts with a real change too.
            control.SetWindowPos(nullptr, 0, 0, 1000 + round % 2 * 100, kTabWindowHeight, SWP_NOMOVE | SWP_NOZORDER);
            // Paints into the given DC at once, background included, without waiting for a paint
            // message.
            control.SendMessage(WM_PRINTCLIENT, (WPARAM)canvas.dc.GetSafeHdc(), PRF_CLIENT | PRF_ERASEBKGND);
        }
    });
    control.DestroyWindow();
    return ms;
}

// The pages start hidden. The returned vector owns the window objects, so it must outlive whatever
// keeps pointers to them.
std::vector<std::unique_ptr<CWnd>> MakeBenchPages(CWnd& parent, int count) {
    std::vector<std::unique_ptr<CWnd>> pages;
    for (int i = 0; i < count; ++i) {
        auto page = std::make_unique<CWnd>();
        page->CreateEx(0, AfxRegisterWndClass(0), L"page", WS_CHILD, 0, 20, 100, 40, parent.GetSafeHwnd(), nullptr);
        pages.push_back(std::move(page));
    }
    return pages;
}

double TabWindowActivateMs(CWnd& parent, int count, int runs) {
    CRuzaTabWnd tabs;
    tabs.Create(CRuzaTabWnd::STYLE_3D, CRect(0, 0, 1000, 300), &parent, 3);
    // The pages belong to the vector, so the tab window must not destroy them when it goes.
    tabs.SetAutoDestroyWindow(FALSE);
    auto pages = MakeBenchPages(tabs, count);
    for (int i = 0; i < count; ++i)
        tabs.AddTab(pages[(size_t)i].get(), BenchLabel(i));
    // Each run goes once round all the tabs, with the last followed by 0, and so ends on the tab
    // it started from. Every run therefore does the same work.
    const double ms = benchtiming::MedianMs(runs, [&] {
        for (int i = 0; i < count; ++i)
            tabs.SetActiveTab((tabs.GetActiveTab() + 1) % count);
    });
    // The page windows are children of the tab window and go with it, while the vector still holds
    // their objects.
    tabs.DestroyWindow();
    return ms;
}

// Does by hand what activating a tab involves: select it, hide the old page and show the new one.
// The control knows nothing of the pages, which are children of the parent beside it.
double TabControlActivateMs(CWnd& parent, int count, int runs) {
    CTabCtrl control;
    control.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 300), &parent, 4);
    for (int i = 0; i < count; ++i)
        control.InsertItem(i, BenchLabel(i));
    auto pages = MakeBenchPages(parent, count);
    int current = 0;
    const double ms = benchtiming::MedianMs(runs, [&] {
        for (int i = 0; i < count; ++i) {
            const int next = (current + 1) % count;
            control.SetCurSel(next);
            pages[(size_t)current]->ShowWindow(SW_HIDE);
            pages[(size_t)next]->ShowWindow(SW_SHOW);
            current = next;
        }
    });
    control.DestroyWindow();
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    // This is a plain main, so the framework has to be started by hand before any window is
    // created.
    AfxWinInit(::GetModuleHandle(NULL), NULL, ::GetCommandLine(), 0);
    if (!TavRegisterControlClasses())
        return 1;
    CWnd parent;
    // The parent is visible because children of a hidden window are not shown, and their painting
    // would be missing from the times.
    parent.CreateEx(0, AfxRegisterWndClass(0), L"bench", WS_POPUP | WS_VISIBLE, 0, 0, 1200, 400, NULL, NULL);
    HIMAGELIST icons = MakeBenchIcons();
    BOOL met = TRUE;

    // Measured once; it is the baseline for both styles.
    const double control200 = TabControlPaintMs(parent, 200, runs, icons);
    for (int style : {CRuzaTabWnd::STYLE_3D, CRuzaTabWnd::STYLE_3D_SCROLLED}) {
        const double ours200 = TabWindowPaintMs(parent, style, 200, runs, icons);
        const double ours400 = TabWindowPaintMs(parent, style, 400, runs, icons);
        const double ratio = ours200 / control200;
        // Work that grows in step with the tabs gives 2.0, so the goal of 2.2 leaves a tenth for
        // noise, while quadratic growth would come near 4.
        const double scale = ours400 / ours200;
        std::printf("style %d, 200 tabs, %d layouts and paints: tab window %.1f ms, tab control %.1f ms, ratio %.2f "
                    "(goal <= %.1f)\n",
                    style, kRounds, ours200, control200, ratio, kGoalPaint);
        std::printf("style %d, 400 tabs against 200: %.1f ms / %.1f ms, ratio %.2f (goal <= %.1f)\n", style, ours400,
                    ours200, scale, kTabWindowGoalScale);
        met = met && ratio <= kGoalPaint && scale <= kTabWindowGoalScale;
    }
    const double oursActivate = TabWindowActivateMs(parent, 200, runs);
    const double controlActivate = TabControlActivateMs(parent, 200, runs);
    const double activateRatio = oursActivate / controlActivate;
    std::printf("activating 200 tabs in turn: tab window %.2f ms, TCM_SETCURSEL + 2 ShowWindow %.2f ms, ratio %.2f "
                "(goal <= %.1f)\n",
                oursActivate, controlActivate, activateRatio, kGoalActivate);
    met = met && activateRatio <= kGoalActivate;
    ImageList_Destroy(icons);
    parent.DestroyWindow();
    // 0 means every goal was met and 2 that one was missed; 1 is kept for a failed start.
    return met ? 0 : 2;
}
