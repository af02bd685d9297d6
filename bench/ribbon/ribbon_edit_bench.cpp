// Typing 1,000 characters through the input entry point (key down, key up,
// the application's loop with its pre-translation after each) into a
// ribbon edit's box on a ribbon bar, against typing them into a bare
// "RichEdit20W" window of the same size, style and font. The box starts
// empty each run. Goal: at most 2.
//   bench_ribbon_ribbon_edit_bench [runs]
#include "afx/afx.h"
#include "afx/editctrl.h"
#include "controls/controls.h"
#include "controls/richedit.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonEdit.h"
#include "ui/ribbon/RuzaRibbonEditCtrl.h"
#include "user/input.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include "../BenchPopupRounds.h"
#include "../BenchTiming.h"

namespace {

constexpr int kCharacters = 1000;

// The application's loop: each message is offered to the windows'
// pre-translation first.
void PumpApplication() {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (CWnd::WalkPreTranslateTree(NULL, &msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

// Letters and blanks as key strokes; answers the length of the text typed.
size_t TypeInto(HWND hwnd) {
    ::SetWindowTextW(hwnd, L"");
    ::SetFocus(hwnd);
    PumpApplication();
    static const WORD keys[] = {'T', 'A', 'V', 'I', 'R', 'O', VK_SPACE, 'E', 'D', 'I', 'T', VK_SPACE};
    for (int i = 0; i < kCharacters; ++i) {
        const WORD vk = keys[i % (sizeof keys / sizeof keys[0])];
        TavKeyInput(vk, TRUE);
        PumpApplication();
        TavKeyInput(vk, FALSE);
        PumpApplication();
    }
    return (size_t)::GetWindowTextLengthW(hwnd);
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    CWnd owner;
    benchpump::StartPopupOwner(owner);
    CRuzaRibbonBar bar;
    bar.Create(AfxRegisterWndClass(0), _T("ribbon"), WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 120), &owner, 1);
    bar.SendMessage(WM_SETFONT, (WPARAM)GetGlobalData().fontRegular.GetSafeHandle(), FALSE);
    CRuzaRibbonEdit edit(40, 200, _T("Find"), -1);
    edit.SetParentRibbonBar(&bar);
    edit.SetRect(CRect(10, 10, 260, 34));
    {
        CClientDC dc(&bar);
        edit.OnAfterChangeRect(&dc);
    }
    CRuzaRibbonEditCtrl* box = edit.GetEditCtrl();
    if (box == NULL) {
        std::printf("the ribbon edit made no box\n");
        return 1;
    }
    CRect rectBox;
    box->GetWindowRect(rectBox);
    bar.ScreenToClient(rectBox);
    CRichEditCtrl bare;
    bare.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_WANTRETURN | ES_AUTOHSCROLL,
                CRect(CPoint(rectBox.left, 60), rectBox.Size()), &bar, 2);
    bare.SendMessage(EM_SETTEXTMODE, TM_PLAINTEXT);
    bare.SendMessage(EM_SETEVENTMASK, 0, ENM_CHANGE);
    bare.SendMessage(WM_SETFONT, box->SendMessage(WM_GETFONT), TRUE);

    size_t check = 0;
    const double ribbon = benchtiming::MedianMs(runs, [&] { check += TypeInto(box->GetSafeHwnd()); });
    const double plain = benchtiming::MedianMs(runs, [&] { check += TypeInto(bare.GetSafeHwnd()); });
    std::printf("type %d characters: ribbon edit %.3f ms, bare RichEdit20W %.3f ms, ratio %.2f (goal <= 2.0) "
                "[%zu, element %d]\n",
                kCharacters, ribbon, plain, ribbon / plain, check, edit.GetEditText().GetLength());
    edit.DestroyCtrl();
    bare.DestroyWindow();
    bar.DestroyWindow();
    owner.DestroyWindow();
    return 0;
}
