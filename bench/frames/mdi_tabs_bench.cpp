// An MDI frame of the layer with MDI tabs opening 20 children, laid out,
// each visited with Ctrl+Tab and resized in 100 steps, against a plain MDI
// frame of the platform with 20 maximized children doing the same; then
// the layer's frame with the children in four tabbed groups. Prints the
// median time of each and the ratios; the goals are at most 2.5 (tabs) and
// 3 (groups).
//   bench_frames_mdi_tabs_bench [runs]
#include "afx/afx.h"
#include "afx/mdi.h"
#include "ui/frames/RuzaMDIChildWnd.h"
#include "ui/frames/RuzaMDIFrameWnd.h"
#include "ui/frames/RuzaMainClientAreaWnd.h"
#include "ui/frames/RuzaMDITabOptions.h"
#include "ui/panes/RuzaTabWnd.h"
#include "user/user.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include "../BenchTiming.h"

namespace {

constexpr int kChildren = 20;
constexpr int kMdiTabsSteps = 100;
constexpr double kTabsGoal = 2.5;
constexpr double kGroupsGoal = 3.0;

// Handles what is queued and returns once the queue is empty, without waiting. A message taken by
// the pretranslate walk is not dispatched again.
void MdiTabsPump() {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (CWnd::WalkPreTranslateTree(NULL, &msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

// Every child visited with Ctrl+Tab, then the frame resized in steps.
void VisitAndResize(CMDIFrameWnd* frame, size_t& check) {
    // Control stays down over all the Tab presses, and the queue is emptied after every key event,
    // so each switch of child is handled before the next key arrives.
    TavKeyInput(VK_CONTROL, TRUE);
    MdiTabsPump();
    for (int i = 0; i < kChildren; ++i) {
        TavKeyInput(VK_TAB, TRUE);
        MdiTabsPump();
        TavKeyInput(VK_TAB, FALSE);
        MdiTabsPump();
    }
    TavKeyInput(VK_CONTROL, FALSE);
    MdiTabsPump();
    // The frame shrinks from 898 x 699 to 700 x 600. The size differs at each step, so no step is
    // a resize to the same size, and pumping inside the loop keeps the work of every step in the
    // time.
    for (int step = 1; step <= kMdiTabsSteps; ++step) {
        frame->SetWindowPos(NULL, 0, 0, 900 - step * 2, 700 - step, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        MdiTabsPump();
    }
    // The width of the active child goes into a total that main prints, so the result of the run
    // is used.
    CMDIChildWnd* active = frame->MDIGetActive();
    if (active != NULL) {
        CRect rect;
        active->GetClientRect(rect);
        check += (size_t)rect.Width();
    }
}

// Creates the children one at a time and pumps after each, so the opening of every child is part
// of the time. Child is the only difference between the two sides.
template <class Child>
void OpenChildren(CMDIFrameWnd* frame, DWORD extra) {
    for (int i = 0; i < kChildren; ++i) {
        CString title;
        title.Format(L"Document %d", i + 1);
        auto* child = new Child;
        child->Create(NULL, title, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | extra, CRect(0, 0, 300, 200), frame);
        // Both callers pass 0 for extra, so the first child is maximized here; a standard MDI
        // client then carries the maximized state over to the children activated after it.
        if (i == 0 && (extra & WS_MAXIMIZE) == 0) frame->MDIMaximize(child);
        MdiTabsPump();
    }
}

// One full run of the layer's frame: 0 groups means plain MDI tabs, any other number turns on
// tabbed groups and splits the children among them. The frame is made with new and not deleted
// here; as with MFC frame windows, destroying the window ends the object, so it must not be used
// after DestroyWindow.
void LayerTabs(size_t& check, int groups) {
    auto* frame = new CRuzaMDIFrameWnd;
    frame->Create(NULL, L"layer", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 950, 750));
    frame->SetActiveWindow();
    if (groups == 0) frame->EnableMDITabs(TRUE, CRuzaMDITabOptions());
    else frame->m_wndClientArea.EnableMDITabbedGroups(TRUE, CRuzaMDITabOptions());
    OpenChildren<CRuzaMDIChildWnd>(frame, 0);
    CRuzaMainClientAreaWnd& client = frame->m_wndClientArea;
    // Groups: the children split into equal groups side by side.
    for (int g = 1; g < groups && !client.GetTabGroups().IsEmpty(); ++g) {
        auto* last = static_cast<CRuzaTabWnd*>(client.GetTabGroups().GetTail());
        CRect rect;
        last->GetWindowRect(rect);
        rect.left = rect.right - rect.Width() / (groups - g + 1);
        CRuzaTabWnd* group = client.CreateNewTabGroup(last, rect, TRUE);
        if (group == NULL) break;
        // Moves on the share of the groups still to be made. With 20 tabs and 4 groups, and the
        // newest group at the tail, 15 move, then 10, then 5, which leaves five in each.
        const int move = last->GetTabsNum() * (groups - g) / (groups - g + 1);
        // At least one tab stays behind, so the group being split is never emptied.
        for (int i = 0; i < move && last->GetTabsNum() > 1; ++i) client.MoveWindowToTabGroup(last, group, 0);
    }
    frame->RecalcLayout();
    MdiTabsPump();
    VisitAndResize(frame, check);
    frame->DestroyWindow();
    MdiTabsPump();
}

// Uses the same frame size, number of children and steps as LayerTabs; a change to one must be
// made in the other, or the ratio loses its meaning.
void PlainMDI(size_t& check) {
    auto* frame = new CMDIFrameWnd;
    frame->Create(NULL, L"plain", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 950, 750), NULL, NULL);
    frame->SetActiveWindow();
    OpenChildren<CMDIChildWnd>(frame, 0);
    frame->RecalcLayout();
    MdiTabsPump();
    VisitAndResize(frame, check);
    frame->DestroyWindow();
    MdiTabsPump();
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    AfxWinInit(::GetModuleHandle(NULL), NULL, ::GetCommandLine(), 0);
    size_t check = 0;
    // One untimed run of each variant, so that work done only on first use falls outside the
    // measurements.
    LayerTabs(check, 0);
    LayerTabs(check, 4);
    PlainMDI(check);
    const auto [tabsMs, plainMs] =
        benchtiming::MedianPairMs(runs, [&] { LayerTabs(check, 0); }, [&] { PlainMDI(check); });
    // The groups are paired with a plain measurement of their own, and their ratio uses plainMs2,
    // not the earlier plainMs.
    const auto [groupsMs, plainMs2] =
        benchtiming::MedianPairMs(runs, [&] { LayerTabs(check, 4); }, [&] { PlainMDI(check); });
    std::printf("%d children opened, laid out, visited with Ctrl+Tab and resized in %d steps: MDI tabs %.1f ms, "
                "plain MDI with maximized children %.1f ms, ratio %.2f (goal <= %.1f); four tabbed groups %.1f ms "
                "against %.1f ms, ratio %.2f (goal <= %.1f)\n",
                kChildren, kMdiTabsSteps, tabsMs, plainMs, tabsMs / plainMs, kTabsGoal, groupsMs, plainMs2,
                groupsMs / plainMs2, kGroupsGoal);
    std::printf("[%zu]\n", check);
    return 0;
}
