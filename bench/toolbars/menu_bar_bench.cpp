// Building a menu into the menu bar of a frame through its first paint,
// against the platform's own frame menu showing the same menu (SetMenu,
// DrawMenuBar and the frame's paint). Two copies of the menu take turns, so
// that every build is a switch: the bar keeps the list it showed in the
// menu hash and builds the other from its items. Runs the wizard's menu 128
// and a menu of 12 titles and 400 commands. Prints the median time of each
// and their ratio; the goal is at most 3.
//   bench_toolbars_menu_bar_bench [runs]
#include "afx/afx.h"
#include "res/quillon.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaMenuHash.h"
#include "user/menu.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "../BenchTiming.h"

namespace {

constexpr int kSwitches = 100;
constexpr double kMenuBarGoal = 3.0;
constexpr int kTitles = 12;
constexpr int kCommands = 400;

HMENU MakeLargeMenu() {
    HMENU menu = ::CreateMenu();
    for (int t = 0; t < kTitles; ++t) {
        HMENU sub = ::CreatePopupMenu();
        for (int i = t; i < kCommands; i += kTitles) {
            CString text;
            text.Format(L"Command &%d\tCtrl+%d", i, i % 10);
            ::AppendMenu(sub, MF_STRING, 0x9000 + i, text);
        }
        CString title;
        title.Format(L"&Title %d", t);
        ::AppendMenu(menu, MF_POPUP, (UINT_PTR)sub, title);
    }
    return menu;
}

struct Result {
    double barMs;
    double platformMs;
};

Result Measure(HMENU first, HMENU second, int runs, size_t& check) {
    CFrameWnd* plain = new CFrameWnd;
    plain->Create(NULL, L"plain", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1000, 600));
    CRuzaFrameWnd* frame = new CRuzaFrameWnd;
    frame->Create(NULL, L"layer", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1000, 600));
    CRuzaMenuBar bar;
    bar.Create(frame);
    bar.EnableDocking(CBRS_ALIGN_ANY);
    frame->EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(&bar);

    HMENU menus[2] = {first, second};
    auto platform = [&] {
        for (int i = 0; i < kSwitches; ++i) {
            ::SetMenu(plain->GetSafeHwnd(), menus[i % 2]);
            ::DrawMenuBar(plain->GetSafeHwnd());
            plain->UpdateWindow();
            check += (size_t)::GetMenuItemCount(::GetMenu(plain->GetSafeHwnd()));
        }
    };
    auto layer = [&] {
        for (int i = 0; i < kSwitches; ++i) {
            bar.CreateFromMenu(menus[i % 2], FALSE, TRUE);
            frame->RecalcLayout();
            bar.Invalidate();
            bar.UpdateWindow();
            check += (size_t)bar.GetCount();
        }
    };
    platform();
    layer();
    std::vector<double> plainTimes, barTimes;
    for (int round = 0; round < 3; ++round) {
        plainTimes.push_back(benchtiming::MedianMs(runs, platform));
        barTimes.push_back(benchtiming::MedianMs(runs, layer));
    }
    ::SetMenu(plain->GetSafeHwnd(), NULL);
    bar.DestroyWindow();
    frame->DestroyWindow();
    plain->DestroyWindow();
    return {*std::min_element(barTimes.begin(), barTimes.end()),
            *std::min_element(plainTimes.begin(), plainTimes.end())};
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    AfxWinInit(::GetModuleHandle(NULL), NULL, ::GetCommandLine(), 0);
    size_t check = 0;
    struct Case {
        const char* name;
        HMENU first;
        HMENU second;
    } cases[] = {
        {"menu 128", ::LoadMenu(::AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_MAINFRAME)),
         ::LoadMenu(::AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_MAINFRAME))},
        {"12 titles, 400 commands", MakeLargeMenu(), MakeLargeMenu()},
    };
    for (const Case& c : cases) {
        const Result r = Measure(c.first, c.second, runs, check);
        std::printf("%s shown %d times in the menu bar through its first paint: %.1f ms; as the frame's own menu: "
                    "%.1f ms; ratio %.2f (goal <= %.1f)\n",
                    c.name, kSwitches, r.barMs, r.platformMs, r.barMs / r.platformMs, kMenuBarGoal);
        g_RuzaMenuHash.DestroyMenu(c.first);
        g_RuzaMenuHash.DestroyMenu(c.second);
    }
    std::printf("[%zu]\n", check);
    return 0;
}
