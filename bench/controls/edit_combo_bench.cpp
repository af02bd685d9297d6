// The layer's edits and combo against the platform's own controls, side by
// side in one run:
// - 2,000 characters typed through the input entry point into a CRuzaEdit
//   (visual-manager style, with a prompt) and into the platform's edit, each
//   character dispatched and repainted as a user would see it (goal 1.5);
// - the same into a CRuzaMaskEdit with a 60-position template (goal 2);
// - a combo box painted 2,000 times in visual-manager style against the
//   platform's combo (goal 2).
// Prints the median of each and the ratios.
//   bench_controls_edit_combo_bench [runs]
#include "controls/controls.h"
#include "ui/controls/RuzaComboBox.h"
#include "ui/controls/RuzaEdit.h"
#include "ui/controls/RuzaMaskEdit.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "user/user.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "../BenchTiming.h"

namespace {

constexpr int kChars = 2000;
constexpr int kPaints = 2000;
constexpr int kLine = 50;  // the field is emptied after this many characters
constexpr double kEditGoal = 1.5, kMaskGoal = 2.0, kComboGoal = 2.0;

void EditComboPump() {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (CWnd::WalkPreTranslateTree(NULL, &msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

// Types kChars digits into the focused edit one by one, each dispatched and
// painted before the next.
void Type(CWnd& edit) {
    edit.SetFocus();
    wchar_t ch[2] = {0, 0};
    for (int i = 0; i < kChars; ++i) {
        if (i % kLine == 0) {
            edit.SetWindowText(L"");
            EditComboPump();
        }
        ch[0] = (wchar_t)(L'0' + i % 10);
        TavTypeText(ch);
        EditComboPump();
        edit.UpdateWindow();
    }
}

void Paint(CWnd& combo) {
    for (int i = 0; i < kPaints; ++i) combo.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
}

using benchtiming::MedianMs;

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    TavRegisterControlClasses();
    CWnd parent;
    parent.CreateEx(0, AfxRegisterWndClass(0), L"bench", WS_POPUP | WS_VISIBLE, 0, 0, 700, 200, nullptr, nullptr);
    const DWORD editStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL;

    CEdit plainEdit;
    plainEdit.Create(editStyle, CRect(10, 10, 690, 34), &parent, 1);
    CRuzaEdit edit;
    edit.Create(editStyle, CRect(10, 40, 690, 64), &parent, 2);
    edit.SendMessage(RUZA_ONSETCONTROLVMMODE, TRUE);
    edit.SetPrompt(L"Type here");
    CRuzaMaskEdit maskEdit;
    CString templ, mask;
    for (int i = 0; i < 15; ++i) {
        templ += L"___-";
        mask += L"DDDD";
    }
    maskEdit.EnableMask(mask, templ, L'_');
    maskEdit.Create(editStyle, CRect(10, 70, 690, 94), &parent, 3);

    const DWORD comboStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST;
    CComboBox plainCombo;
    plainCombo.Create(comboStyle, CRect(10, 100, 300, 250), &parent, 4);
    CRuzaComboBox combo;
    combo.Create(comboStyle, CRect(310, 100, 600, 250), &parent, 5);
    combo.SendMessage(RUZA_ONSETCONTROLVMMODE, TRUE);
    for (const wchar_t* item : {L"Alpha", L"Beta", L"Gamma"}) {
        plainCombo.AddString(item);
        combo.AddString(item);
    }
    plainCombo.SetCurSel(1);
    combo.SetCurSel(1);
    EditComboPump();

    // Warm up, then take the best of three rounds of medians.
    Type(plainEdit);
    Type(edit);
    Type(maskEdit);
    std::vector<double> tPlain, tEdit, tMask, tPlainCombo, tCombo;
    for (int round = 0; round < 3; ++round) {
        tPlain.push_back(MedianMs(runs, [&] { Type(plainEdit); }));
        tEdit.push_back(MedianMs(runs, [&] { Type(edit); }));
        tMask.push_back(MedianMs(runs, [&] { Type(maskEdit); }));
        tPlainCombo.push_back(MedianMs(runs, [&] { Paint(plainCombo); }));
        tCombo.push_back(MedianMs(runs, [&] { Paint(combo); }));
    }
    const auto best = [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); };
    const double plain = best(tPlain), ours = best(tEdit), masked = best(tMask);
    const double plainCb = best(tPlainCombo), oursCb = best(tCombo);
    std::printf("%d characters typed: platform edit %.1f ms, CRuzaEdit %.1f ms, ratio %.2f (goal %.1f)\n", kChars,
                plain, ours, ours / plain, kEditGoal);
    std::printf("%d characters typed: platform edit %.1f ms, CRuzaMaskEdit (60 positions) %.1f ms, ratio %.2f "
                "(goal %.1f)\n",
                kChars, plain, masked, masked / plain, kMaskGoal);
    std::printf("%d combo paints: platform combo %.1f ms, CRuzaComboBox (visual-manager style) %.1f ms, ratio %.2f "
                "(goal %.1f)\n",
                kPaints, plainCb, oursCb, oursCb / plainCb, kComboGoal);
    parent.DestroyWindow();
    return 0;
}
