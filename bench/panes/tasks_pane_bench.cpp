// The tasks pane scrolled by the wheel against the platform's list box, in
// one run:
//  1. A page of 10 groups of 20 tasks scrolled through 100 wheel notches
//     (each notch lays the page out and paints the window), against a list
//     box holding the same 200 texts scrolled through as many lines
//     (WM_VSCROLL, then its paint). Goal: at most 3 times the list box.
//  2. 20 groups against 10 (the pane alone): at most 2.2.
// The scrolling turns back at either end. Prints the median times and the
// ratios.
//   bench_panes_tasks_pane_bench [runs]
#include "afx/afx.h"
#include "afx/commonctrls.h"
#include "controls/controls.h"
#include "ui/panes/RuzaTasksPane.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>
#include "../BenchTiming.h"

namespace {

constexpr int kNotches = 100;
constexpr int kTasksPerGroup = 20;
constexpr int kWidth = 220;
constexpr int kTasksPaneHeight = 400;
constexpr double kGoalList = 3.0;
constexpr double kTasksPaneGoalScale = 2.2;

CString TasksBenchText(int group, int task) {
    CString text;
    text.Format(L"Repair step %d.%d", group, task);
    return text;
}

// Median ms of kNotches wheel steps over a page
// of `groups` groups.
double TasksPaneScrollMs(CWnd& parent, int groups, int runs) {
    auto pane = std::make_unique<CRuzaTasksPane>();
    if (!pane->CreateWithRect(L"Tasks", &parent, CRect(0, 0, kWidth, kTasksPaneHeight), FALSE, 0x7701,
                              WS_CHILD | WS_VISIBLE | CBRS_LEFT))
        return -1;
    for (int g = 0; g < groups; ++g) {
        const int group = pane->AddGroup(0, L"Group");
        for (int t = 0; t < kTasksPerGroup; ++t)
            pane->AddTask(group, TasksBenchText(g, t), -1, 1000 + (UINT)(g * kTasksPerGroup + t));
    }
    pane->RecalcAndRedraw(FALSE);
    short delta = -WHEEL_DELTA;
    const double ms = benchtiming::MedianMs(runs, [&] {
        for (int notch = 0; notch < kNotches; ++notch) {
            const int before = pane->GetScrollOffset();
            pane->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)delta), MAKELPARAM(10, 10));
            if (pane->GetScrollOffset() == before) {
                delta = (short)-delta;  // an end: turn back
                pane->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)delta), MAKELPARAM(10, 10));
            }
        }
    });
    pane->DestroyWindow();
    return ms;
}

double ListBoxScrollMs(CWnd& parent, int runs) {
    CListBox list;
    list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, CRect(0, 0, kWidth, kTasksPaneHeight), &parent, 2);
    for (int g = 0; g < 10; ++g)
        for (int t = 0; t < kTasksPerGroup; ++t) list.AddString(TasksBenchText(g, t));
    UINT code = SB_LINEDOWN;
    const double ms = benchtiming::MedianMs(runs, [&] {
        for (int notch = 0; notch < kNotches; ++notch) {
            const int before = list.GetTopIndex();
            list.SendMessage(WM_VSCROLL, code, 0);
            if (list.GetTopIndex() == before) {
                code = code == SB_LINEDOWN ? SB_LINEUP : SB_LINEDOWN;
                list.SendMessage(WM_VSCROLL, code, 0);
            }
            list.UpdateWindow();
        }
    });
    list.DestroyWindow();
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    AfxWinInit(::GetModuleHandle(NULL), NULL, ::GetCommandLine(), 0);
    if (!TavRegisterControlClasses())
        return 1;
    CFrameWnd* parent = new CFrameWnd;  // deletes itself with its window
    parent->CreateEx(0, AfxRegisterWndClass(0), L"bench", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, NULL, NULL);

    const double list = ListBoxScrollMs(*parent, runs);
    const double ten = TasksPaneScrollMs(*parent, 10, runs);
    const double twenty = TasksPaneScrollMs(*parent, 20, runs);
    const double ratio = ten / list;
    const double scale = twenty / ten;
    std::printf("10 groups of %d tasks, %d wheel notches laid out and painted: tasks pane %.1f ms, list box %.1f ms, "
                "ratio %.2f (goal <= %.1f)\n",
                kTasksPerGroup, kNotches, ten, list, ratio, kGoalList);
    std::printf("20 groups against 10: %.1f ms / %.1f ms, ratio %.2f (goal <= %.1f)\n", twenty, ten, scale,
                kTasksPaneGoalScale);
    parent->DestroyWindow();
    return ten > 0 && ratio <= kGoalList && scale <= kTasksPaneGoalScale ? 0 : 2;
}
