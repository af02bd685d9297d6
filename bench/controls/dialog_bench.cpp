// A dialog of 150 controls in visual-manager style against the platform's
// plain dialog with the same controls, side by side in one run: create the
// dialog, add the controls, (style them,) show it and paint it once, then
// destroy it (goal 2). Prints the medians and the ratio.
//   bench_controls_dialog_bench [runs]
#include "controls/controls.h"
#include "ui/controls/RuzaDialog.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "user/user.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <type_traits>
#include <vector>
#include "../BenchPump.h"
#include "../BenchTiming.h"

namespace {

constexpr int kDialogControls = 150;
constexpr int kDialogRounds = 3;
constexpr double kDialogGoal = 2.0;

using benchpump::Pump;

// Statics, push buttons, check boxes, edits and combo boxes in a grid.
void DialogAddControls(CWnd& dialog) {
    struct Kind {
        const wchar_t* cls;
        DWORD style;
    } const kinds[] = {
        {L"Static", SS_LEFT},          {L"Button", BS_PUSHBUTTON}, {L"Button", BS_AUTOCHECKBOX},
        {L"Edit", ES_AUTOHSCROLL | WS_BORDER}, {L"ComboBox", CBS_DROPDOWNLIST},
    };
    for (int i = 0; i < kDialogControls; ++i) {
        const Kind& k = kinds[i % 5];
        const int x = 5 + (i % 10) * 75, y = 5 + (i / 10) * 26;
        ::CreateWindowExW(0, k.cls, L"Item", WS_CHILD | WS_VISIBLE | k.style, x, y, 70, 22, dialog.GetSafeHwnd(),
                          (HMENU)(UINT_PTR)(1000 + i), nullptr, nullptr);
    }
}

template <class DialogT>
void OpenAndClose() {
    alignas(4) WORD words[32] = {};
    auto* t = reinterpret_cast<DLGTEMPLATE*>(words);
    t->style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    t->cx = 520;
    t->cy = 280;
    DialogT dialog;
    dialog.CreateIndirect(t, nullptr);
    DialogAddControls(dialog);
    if constexpr (std::is_same_v<DialogT, CRuzaDialog>) dialog.EnableVisualManagerStyle(TRUE);
    dialog.ShowWindow(SW_SHOW);
    dialog.UpdateWindow();
    Pump();
    dialog.DestroyWindow();
    Pump();
}

using benchtiming::MedianMs;

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    TavRegisterControlClasses();
    // Warm up both, then take the best of three rounds of medians.
    OpenAndClose<CDialog>();
    OpenAndClose<CRuzaDialog>();
    std::vector<double> plainTimes, oursTimes;
    for (int round = 0; round < kDialogRounds; ++round) {
        plainTimes.push_back(MedianMs(runs, [] { OpenAndClose<CDialog>(); }));
        oursTimes.push_back(MedianMs(runs, [] { OpenAndClose<CRuzaDialog>(); }));
    }
    const double plain = *std::min_element(plainTimes.begin(), plainTimes.end());
    const double ours = *std::min_element(oursTimes.begin(), oursTimes.end());
    std::printf("%d-control dialog created, shown, painted and closed: platform dialog %.1f ms, CRuzaDialog "
                "(visual-manager style) %.1f ms, ratio %.2f (goal %.1f)\n",
                kDialogControls, plain, ours, ours / plain, kDialogGoal);
    return 0;
}
