// Resizing a 150-control dialog 100 steps, side by side in one run: a
// CRuzaDialog whose layout object (anchors) and size grip move the children,
// against the same dialog moving the same children by the same shares with
// its own DeferWindowPos batch and no grip (goal 2). Both draw in
// visual-manager style, so the ratio is what the layout and the grip cost.
// Prints the medians and the ratio.
//   bench_controls_dialog_resize_bench [runs]
#include "controls/controls.h"
#include "ui/controls/RuzaDialog.h"
#include "ui/controls/RuzaStaticLayout.h"
#include "user/user.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "../BenchPump.h"
#include "../BenchTiming.h"

namespace {

constexpr int kDialogResizeControls = 150;
constexpr int kColumns = 10;
constexpr int kSteps = 100;
constexpr int kDialogResizeRounds = 3;
constexpr double kDialogResizeGoal = 2.0;

using benchpump::Pump;

// Each child moves right by its column's share of the width change and down
// by its row's share of the height change; edits also widen by a tenth.
struct Anchor {
    CSize move;
    CSize grow;
};
Anchor AnchorOf(int i) {
    const int column = i % kColumns, row = i / kColumns;
    const int rows = kDialogResizeControls / kColumns;
    return Anchor{CSize(column * 100 / kColumns, row * 100 / rows), CSize(i % 5 == 3 ? 10 : 0, 0)};
}

void DialogResizeAddControls(CWnd& dialog) {
    struct Kind {
        const wchar_t* cls;
        DWORD style;
    } const kinds[] = {
        {L"Static", SS_LEFT},          {L"Button", BS_PUSHBUTTON}, {L"Button", BS_AUTOCHECKBOX},
        {L"Edit", ES_AUTOHSCROLL | WS_BORDER}, {L"ComboBox", CBS_DROPDOWNLIST},
    };
    for (int i = 0; i < kDialogResizeControls; ++i) {
        const Kind& k = kinds[i % 5];
        const int x = 5 + (i % kColumns) * 75, y = 5 + (i / kColumns) * 26;
        ::CreateWindowExW(0, k.cls, L"Item", WS_CHILD | WS_VISIBLE | k.style, x, y, 70, 22, dialog.GetSafeHwnd(),
                          (HMENU)(UINT_PTR)(1000 + i), nullptr, nullptr);
    }
}

// The baseline: the dialog moves its children itself in one batch.
class CManualDialog : public CRuzaDialog {
public:
    void Record() {
        CRect client;
        GetClientRect(client);
        m_start = client.Size();
        m_rects.clear();
        for (int i = 0; i < kDialogResizeControls; ++i) {
            CRect rect;
            ::GetWindowRect(::GetDlgItem(GetSafeHwnd(), 1000 + i), rect);
            ScreenToClient(rect);
            m_rects.push_back(rect);
        }
    }
    void AdjustControlsLayout() override {
        if (m_rects.empty()) {
            CRuzaDialog::AdjustControlsLayout();  // the layout object's
            return;
        }
        CRect client;
        GetClientRect(client);
        const int dx = client.Width() - m_start.cx, dy = client.Height() - m_start.cy;
        HDWP hdwp = ::BeginDeferWindowPos(kDialogResizeControls);
        for (int i = 0; i < kDialogResizeControls && hdwp != NULL; ++i) {
            const Anchor a = AnchorOf(i);
            const CRect& r = m_rects[i];
            hdwp = ::DeferWindowPos(hdwp, ::GetDlgItem(GetSafeHwnd(), 1000 + i), NULL, r.left + dx * a.move.cx / 100,
                                    r.top + dy * a.move.cy / 100, r.Width() + dx * a.grow.cx / 100, r.Height(),
                                    SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS | SWP_NOOWNERZORDER);
        }
        if (hdwp != NULL) ::EndDeferWindowPos(hdwp);
    }

private:
    CSize m_start;
    std::vector<CRect> m_rects;
};

// Where the last child ended at the widest step, to check that both ways
// moved the children alike.
CRect g_lastRect[2];

template <bool withLayout>
void ResizeSteps() {
    alignas(4) WORD words[32] = {};
    auto* t = reinterpret_cast<DLGTEMPLATE*>(words);
    t->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    t->cx = 520;
    t->cy = 280;
    CManualDialog dialog;
    if (withLayout) dialog.EnableLayout(TRUE, NULL, TRUE);
    dialog.EnableVisualManagerStyle(TRUE);
    dialog.CreateIndirect(t, nullptr);
    DialogResizeAddControls(dialog);
    dialog.EnableVisualManagerStyle(TRUE);
    if (withLayout) {
        auto* layout = static_cast<CRuzaStaticLayout*>(dialog.GetImpl().GetLayout());
        for (int i = 0; i < kDialogResizeControls; ++i) {
            const Anchor a = AnchorOf(i);
            layout->AddAnchorById(1000 + i, CRuzaStaticLayout::e_Both,
                                  a.grow.cx != 0 ? CRuzaStaticLayout::e_Horz : CRuzaStaticLayout::e_None, a.move,
                                  a.grow.cx != 0 ? a.grow : CSize(100, 100));
        }
    } else {
        dialog.Record();
    }
    dialog.ShowWindow(SW_SHOW);
    dialog.UpdateWindow();
    Pump();
    CRect window;
    dialog.GetWindowRect(window);
    for (int step = 1; step <= kSteps; ++step) {
        // Grow for half the steps, then shrink back.
        const int d = (step <= kSteps / 2 ? step : kSteps - step) * 4;
        dialog.SetWindowPos(NULL, 0, 0, window.Width() + d, window.Height() + d / 2,
                            SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        dialog.UpdateWindow();
        if (step == kSteps / 2) {
            ::GetWindowRect(::GetDlgItem(dialog.GetSafeHwnd(), 1000 + kDialogResizeControls - 2), g_lastRect[withLayout]);
            dialog.ScreenToClient(g_lastRect[withLayout]);
        }
    }
    Pump();
    dialog.DestroyWindow();
    Pump();
}

using benchtiming::MedianMs;

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    TavRegisterControlClasses();
    ResizeSteps<false>();
    ResizeSteps<true>();
    std::vector<double> plainTimes, oursTimes;
    for (int round = 0; round < kDialogResizeRounds; ++round) {
        plainTimes.push_back(MedianMs(runs, [] { ResizeSteps<false>(); }));
        oursTimes.push_back(MedianMs(runs, [] { ResizeSteps<true>(); }));
    }
    if (g_lastRect[0] != g_lastRect[1]) {
        std::printf("the two ways placed the children differently\n");
        return 1;
    }
    const double plain = *std::min_element(plainTimes.begin(), plainTimes.end());
    const double ours = *std::min_element(oursTimes.begin(), oursTimes.end());
    std::printf("%d resize steps of a %d-control dialog: own DeferWindowPos batch %.1f ms, layout object with "
                "size grip %.1f ms, ratio %.2f (goal %.1f)\n",
                kSteps, kDialogResizeControls, plain, ours, ours / plain, kDialogResizeGoal);
    return 0;
}
