// 500 characters typed into a toolbar edit box button that has four copies
// on other toolbars (each key: the edit's change, the button's update and
// the copies set in step), against typing into a platform edit and setting
// the same text into four more platform edits after each key. Prints the
// median times and their ratio; the goal is at most 2.
//   bench_toolbars_edit_box_bench [runs]
#include "afx/afx.h"
#include "ui/controls/RuzaToolbarEditCtrl.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/controls/RuzaToolbarEditBoxButton.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "../BenchPump.h"
#include "../BenchTiming.h"

namespace {

// Sets up five toolbars with one edit box button each, all under the same command id, and five
// platform edits below them. Characters are sent to the first edit of each group; on the toolbar
// side the buttons carry the text to the copies themselves, while the baseline loop does it by
// hand. Both sides type the same letters and pump messages once per run. The exit code tells
// whether the ratio met the goal.
constexpr int kCharacters = 500;
constexpr int kCopies = 4;
constexpr double kEditBoxGoal = 2.0;
constexpr UINT kCmdEdit = 0x7F20;

class CBenchToolBar : public CRuzaToolBar {
public:
    // Returns the new button, or NULL when the bar refuses it; a refused button still belongs to
    // this method, which deletes it.
    CRuzaToolbarEditBoxButton* AddEdit() {
        auto* edit = new CRuzaToolbarEditBoxButton;
        edit->m_nID = kCmdEdit;
        if (InsertButtonObject(edit, -1) < 0) {
            delete edit;
            return NULL;
        }
        AdjustLocations();
        return edit;
    }
};

// Clearing first makes every run grow the text from empty to 500 characters instead of adding to
// the last run's. SendMessage returns only once a key has been handled, so keys cannot pile up.
// Letters wrap after z: key 26 is an a again, and key 499 is an f.
void Type(HWND edit) {
    ::SendMessage(edit, WM_SETTEXT, 0, (LPARAM)L"");
    for (int i = 0; i < kCharacters; ++i)
        ::SendMessage(edit, WM_CHAR, (WPARAM)(L'a' + i % 26), 1);
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    AfxWinInit(::GetModuleHandle(NULL), NULL, ::GetCommandLine(), 0);
    CWnd parent;
    parent.CreateEx(0, AfxRegisterWndClass(0), L"bench", WS_POPUP, 0, 0, 400, 400, NULL, NULL);

    std::vector<std::unique_ptr<CBenchToolBar>> bars;
    CRuzaToolbarEditBoxButton* typed = NULL;
    // The bound is inclusive: bar 0 takes the typing and bars 1 to 4 hold the copies.
    for (int i = 0; i <= kCopies; ++i) {
        auto bar = std::make_unique<CBenchToolBar>();
        bar->Create(&parent, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x1300 + (UINT)i);
        ::MoveWindow(bar->GetSafeHwnd(), 0, i * 40, 300, 30, TRUE);
        CRuzaToolbarEditBoxButton* edit = bar->AddEdit();
        if (i == 0)
            typed = edit;
        bars.push_back(std::move(bar));
    }
    // Index 0 is typed into and 1 to 4 are its copies, matching the order of the bars.
    HWND plain[kCopies + 1];
    for (int i = 0; i <= kCopies; ++i)
        plain[i] = ::CreateWindowEx(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 220 + i * 30, 300, 24,
                                    parent.GetSafeHwnd(), NULL, NULL, NULL);
    benchpump::Pump();

    const double button = benchtiming::MedianMs(runs, [&] {
        Type(typed->GetEditBox()->GetSafeHwnd());
        benchpump::Pump();
    });
    // One more than the characters typed, for the terminator.
    wchar_t text[kCharacters + 1];
    const double baseline = benchtiming::MedianMs(runs, [&] {
        ::SendMessage(plain[0], WM_SETTEXT, 0, (LPARAM)L"");
        for (int i = 0; i < kCharacters; ++i) {
            ::SendMessage(plain[0], WM_CHAR, (WPARAM)(L'a' + i % 26), 1);
            ::GetWindowText(plain[0], text, kCharacters + 1);
            // Starts at 1 so that the edit being typed into is not reset, which would also move
            // its caret.
            for (int copy = 1; copy <= kCopies; ++copy)
                ::SendMessage(plain[copy], WM_SETTEXT, 0, (LPARAM)text);
        }
        benchpump::Pump();
    });

    CString check;
    bars.back()->GetButton(0)->GetHwnd();
    // Reads the copy on the last bar, which was never typed into directly; a printed length of 500
    // shows that the final text reached it.
    static_cast<CRuzaToolbarEditBoxButton*>(bars.back()->GetButton(0))->GetEditBox()->GetWindowText(check);
    const double ratio = button / baseline;
    std::printf("edit box with %d copies: %.3f ms, platform edits: %.3f ms, ratio %.2f (goal <= %.1f); copy has %d\n",
                kCopies, button, baseline, ratio, kEditBoxGoal, check.GetLength());
    for (auto& bar : bars)
        bar->DestroyWindow();
    parent.DestroyWindow();
    return ratio <= kEditBoxGoal ? 0 : 1;
}
