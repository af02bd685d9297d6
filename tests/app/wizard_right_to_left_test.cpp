// The wizard laid out right to left, as "--rtl" starts it: the instruction
// sentence reads in order, and a toolbar of the user's docked on the frame
// shows one drop-down mark.
#include "ShellTestSupport.h"

#include "app/QuillonView.h"
#include "res/quillon.h"
#include "res/ruza_customize.h"
#include "ui/customize/RuzaToolbarsPage.h"
#include "ui/toolbars/CustomizeButton.h"
#include "ui/toolbars/RuzaToolBar.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>

using shelltest::MessageBoxes;
using shelltest::PumpAsTheLoop;
using shelltest::StartWizard;

namespace {

CMainFrame* StartRightToLeft() {
    ::SetProcessDefaultLayout(LAYOUT_RTL);
    CMainFrame* frame = StartWizard();
    if (frame != nullptr) {
        frame->ShowWindow(SW_RESTORE);
        frame->MoveWindow(0, 0, 1000, 700);
        frame->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
        PumpAsTheLoop();
    }
    return frame;
}

// The frame's surface, where its windows show; saved for a look when
// TAVIRO_PICTURES names a folder.
void SaveSurface(CMainFrame* frame, const wchar_t* name) {
    const char* folder = std::getenv("TAVIRO_PICTURES");
    if (folder == nullptr)
        return;
    CString path(folder);
    path += L"/";
    path += name;
    TavSaveBitmapToPng(TavGetWindowSurface(frame->GetSafeHwnd()), path);
}

// Calls `each` with every pixel the frame's surface shows over a window
// (its window rectangle), and the pixel's place on the screen.
void ForEachPixel(CWnd* wnd, const std::function<void(int x, int y, COLORREF)>& each) {
    CWnd* top = wnd->GetTopLevelParent();
    CRect window, rect;
    top->GetWindowRect(window);
    wnd->GetWindowRect(rect);
    CDC dc;
    dc.CreateCompatibleDC(NULL);
    CBitmap* old = dc.SelectObject(CBitmap::FromHandle(TavGetWindowSurface(top->GetSafeHwnd())));
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x) each(x, y, dc.GetPixel(x - window.left, y - window.top));
    dc.SelectObject(old);
}

// The columns of a colour's ink over a window, from `fromX` up to `toX`: a
// pixel is of the colour when its channel leads the others.
struct Span {
    int first = INT_MAX, last = INT_MIN;
};
Span InkOf(CWnd* wnd, int channel, int fromX = INT_MIN, int toX = INT_MAX) {
    Span span;
    ForEachPixel(wnd, [&](int x, int, COLORREF c) {
        const int ch[3] = {GetRValue(c), GetGValue(c), GetBValue(c)};
        if (x < fromX || x > toX || ch[channel] - ch[(channel + 1) % 3] <= 60 ||
            ch[channel] - ch[(channel + 2) % 3] <= 60)
            return;
        span.first = std::min(span.first, x);
        span.last = std::max(span.last, x);
    });
    return span;
}

void Colour(CRichEditCtrl& edit, long from, long to, COLORREF color) {
    edit.SetSel(from, to);
    CHARFORMAT cf{};
    cf.dwMask = CFM_COLOR;
    cf.crTextColor = color;
    edit.SetSelectionCharFormat(cf);
}

// The first line of the instruction, its runs told apart by colour (their
// fonts kept): "Click" in red, the bold " Select File(s)" in blue, the rest
// in green. Read right to left it is one paragraph: the runs in reading
// order, the closing stop alone at the left end.
TEST(WizardRightToLeft, TheInstructionSentenceReadsInOrder) {
    CMainFrame* frame = StartRightToLeft();
    ASSERT_NE(frame, nullptr);
    auto* view = DYNAMIC_DOWNCAST(CQuillonView, frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->GetInstruction().GetExStyle() & WS_EX_LAYOUTRTL);
    CRichEditCtrl& instruction = view->GetInstruction();
    const long end = g_strInstructionSelect.Find(L'\n', 1);
    ASSERT_GT(end, 21);
    Colour(instruction, 1, 6, RGB(255, 0, 0));
    Colour(instruction, 6, 21, RGB(0, 0, 255));
    Colour(instruction, 21, end, RGB(0, 160, 0));
    instruction.SetSel(0, 0);
    instruction.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    PumpAsTheLoop();
    SaveSurface(frame, L"rtl-instruction.png");

    const Span click = InkOf(&instruction, 0), select = InkOf(&instruction, 2), rest = InkOf(&instruction, 1);
    ASSERT_LT(click.first, click.last);
    ASSERT_LT(select.first, select.last);
    ASSERT_LT(rest.first, rest.last);
    EXPECT_LT(click.last, select.first) << "\"Click\" before \"Select File(s)\"";
    EXPECT_LT(select.last, rest.last) << "\"Select File(s)\" before the rest";
    EXPECT_LT(rest.first, click.first) << "the stop at the left end";
    EXPECT_EQ(InkOf(&instruction, 1, click.first, select.last).first, INT_MAX)
        << "nothing of the rest among the first runs";
    MessageBoxes boxes;
    frame->SendMessage(WM_CLOSE);
}

// Names the toolbar in the next name dialog: run when a message is read
// while that dialog is the active window.
std::function<void(HWND)> g_rightToLeftNameStep;
LRESULT CALLBACK RightToLeftOnMessage(int code, WPARAM wParam, LPARAM lParam) {
    HWND active = ::GetActiveWindow();
    if (code >= 0 && g_rightToLeftNameStep && active != NULL && ::GetDlgItem(active, IDC_RUZA_TOOLBAR_NAME) != NULL)
        std::exchange(g_rightToLeftNameStep, nullptr)(active);
    return ::CallNextHookEx(NULL, code, wParam, lParam);
}

// A new toolbar "Mine" made on the Toolbars page, the sheet closed again.
CRuzaToolBar* NewToolbar(CMainFrame* frame) {
    frame->SendMessage(WM_COMMAND, ID_VIEW_CUSTOMIZE);
    PumpAsTheLoop();
    CRuzaToolbarCustomize* sheet = CRuzaToolbarCustomize::GetActiveSheet();
    if (sheet == nullptr || !sheet->SetActivePage((CPropertyPage*)sheet->GetToolbarsPage()))
        return nullptr;
    PumpAsTheLoop();
    g_rightToLeftNameStep = [](HWND dialog) {
        ::SetWindowText(::GetDlgItem(dialog, IDC_RUZA_TOOLBAR_NAME), _T("Mine"));
        ::PostMessage(dialog, WM_COMMAND, IDOK, 0);
    };
    HHOOK hook = ::SetWindowsHookEx(WH_GETMESSAGE, &RightToLeftOnMessage, NULL, ::GetCurrentThreadId());
    frame->PostMessage(WM_NULL);  // a message for the dialog's loop
    sheet->GetToolbarsPage()->SendMessage(WM_COMMAND, IDC_RUZA_TOOLBARS_NEW);
    ::UnhookWindowsHookEx(hook);
    g_rightToLeftNameStep = nullptr;
    sheet->SendMessage(WM_COMMAND, IDCANCEL);
    PumpAsTheLoop();
    return DYNAMIC_DOWNCAST(CRuzaToolBar, frame->GetControlBar(CMainFrame::kFirstUserToolbar));
}

// Downward triangles of dark pixels drawn over a window: rows of dark runs
// each two pixels narrower than the one above, centred on it, down to one
// or two pixels.
int DownMarks(CWnd* wnd) {
    CRect rect;
    wnd->GetWindowRect(rect);
    std::vector<std::vector<bool>> dark((size_t)rect.Height(), std::vector<bool>((size_t)rect.Width()));
    ForEachPixel(wnd, [&](int x, int y, COLORREF c) {
        dark[(size_t)(y - rect.top)][(size_t)(x - rect.left)] =
            GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 96;
    });
    auto run = [&](int y, int x) {  // the dark run starting at x on row y, or 0
        if (y >= (int)dark.size() || x < 0 || !dark[y][x] || (x > 0 && dark[y][x - 1]))
            return 0;
        int n = 0;
        while (x + n < (int)dark[y].size() && dark[y][x + n]) ++n;
        return n;
    };
    int marks = 0;
    for (int y = 0; y < (int)dark.size(); ++y)
        for (int x = 0; x < (int)dark[y].size(); ++x) {
            int width = run(y, x);
            if (width < 5 || (y > 0 && dark[y - 1][x + width / 2]))
                continue;
            int row = y, left = x;
            while (width > 2 && run(row + 1, left + 1) == width - 2) {
                ++row;
                ++left;
                width -= 2;
            }
            if (width <= 2 && row - y >= 2)
                ++marks;
        }
    return marks;
}

// A toolbar of the user's docked on the frame ends with its customize
// button: one drop-down mark, as left to right.
TEST(WizardRightToLeft, ADockedToolbarShowsOneDropDownMark) {
    CMainFrame* frame = StartRightToLeft();
    ASSERT_NE(frame, nullptr);
    CRuzaToolBar* mine = NewToolbar(frame);
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(mine->GetCustomizeButton(), nullptr);
    frame->DockControlBar(mine);
    frame->RecalcLayout();
    frame->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    PumpAsTheLoop();
    ASSERT_EQ(mine->GetParentMiniFrame(), nullptr) << "docked";
    SaveSurface(frame, L"rtl-docked-toolbar.png");
    EXPECT_EQ(DownMarks(mine), 1);
    MessageBoxes boxes;
    frame->SendMessage(WM_CLOSE);
}

}  // namespace
