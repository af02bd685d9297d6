// The wizard laid out right to left, as "--rtl" starts it: the instruction
// sentence reads in order, and a toolbar of the user's docked on the frame
// shows one drop-down mark.
#include "ShellTestSupport.h"

#include "app/DlgCustomMessage.h"
#include "app/QuillonView.h"
#include "controls/stddlg.h"
#include "res/quillon.h"
#include "res/ruza_customize.h"
#include "ui/customize/RuzaToolbarsPage.h"
#include "ui/toolbars/CustomizeButton.h"
#include "ui/toolbars/RuzaPopupMenu.h"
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
// in green. English in a mirrored window keeps its own order: the runs from
// the left, the closing stop at the right end of the rest.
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
    EXPECT_LT(select.last, rest.first) << "\"Select File(s)\" before the rest, the stop at its right end";
    CRect area;
    instruction.GetWindowRect(area);
    EXPECT_GT(rest.last, area.CenterPoint().x) << "the line starts from the window's right";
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

// What the dialog up now shows: its layout, its place and where a control
// of it lies, on the screen.
struct RightToLeftDialogSeen {
    bool seen = false;
    bool mirrored = false;
    CRect window, control;
};
RightToLeftDialogSeen g_rightToLeftDialog;
int g_rightToLeftControl = 0;

void SeeDialog(HWND dialog) {
    RightToLeftDialogSeen& seen = g_rightToLeftDialog;
    seen.seen = true;
    seen.mirrored = (::GetWindowLong(dialog, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
    ::GetWindowRect(dialog, seen.window);
    if (HWND control = ::GetDlgItem(dialog, g_rightToLeftControl)) ::GetWindowRect(control, seen.control);
}

// The standard dialogs run; each is seen once up, then cancelled.
int SeeStandardDialog(const TAVSTDDIALOG* rq, TAVSTDANSWER*, void*) {
    if (rq->hwndDialog != nullptr) {
        SeeDialog(rq->hwndDialog);
        ::SendMessage(rq->hwndDialog, WM_COMMAND, rq->kind == TAVSD_MESSAGEBOX ? IDOK : IDCANCEL, 0);
    }
    return TAVSD_SHOW;
}

// The wizard's own dialogs: seen when a message is read while one holding
// the control is the active window, then closed with OK.
LRESULT CALLBACK SeeOwnDialog(int code, WPARAM wParam, LPARAM lParam) {
    HWND active = ::GetActiveWindow();
    if (code >= 0 && !g_rightToLeftDialog.seen && active != NULL && ::GetDlgItem(active, g_rightToLeftControl)) {
        SeeDialog(active);
        ::PostMessage(active, WM_COMMAND, IDOK, 0);
    }
    return ::CallNextHookEx(NULL, code, wParam, lParam);
}

// The dialogs of a right-to-left wizard are mirrored: a control the
// template places on one side shows on the other.
TEST(WizardRightToLeft, TheDialogsAreMirrored) {
    CMainFrame* frame = StartRightToLeft();
    ASSERT_NE(frame, nullptr);
    auto* view = DYNAMIC_DOWNCAST(CQuillonView, frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    view->GetFileList().DeleteAllItems();
    enum Side { kLeft, kRight, kEither };
    const struct {
        const char* name;
        int control;
        Side side;  // where the control's centre lies on the screen
        std::function<void()> open;
    } dialogs[] = {
        {"a message box", IDOK, kEither, [&] { view->SendMessage(WM_COMMAND, ID_FILE_SAVE); }},  // nothing listed
        {"the file dialog", IDOK, kLeft, [&] { view->SendMessage(WM_COMMAND, ID_FILE_NEW); }},
        {"Browse For Folder", IDOK, kLeft,
         [&] {
             view->GetFileList().InsertItem(0, L"Z:\\tmp\\one.pdf");
             view->SendMessage(WM_COMMAND, ID_FILE_SAVE);
         }},
        {"About", 1008, kLeft, [&] { frame->SendMessage(WM_COMMAND, ID_APP_ABOUT); }},
        {"the completion message", 1011, kRight,
         [&] {
             CDlgCustomMessage message;
             message.m_strFolder = L"Z:\\tmp\\out\\";
             message.DoModal();
         }},
    };
    TavSetStdDialogResponder(&SeeStandardDialog, nullptr);
    HHOOK hook = ::SetWindowsHookEx(WH_GETMESSAGE, &SeeOwnDialog, NULL, ::GetCurrentThreadId());
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.name);
        g_rightToLeftDialog = RightToLeftDialogSeen();
        g_rightToLeftControl = d.control;
        frame->PostMessage(WM_NULL);  // a message for the dialog's loop
        d.open();
        PumpAsTheLoop();
        ASSERT_TRUE(g_rightToLeftDialog.seen);
        EXPECT_TRUE(g_rightToLeftDialog.mirrored);
        const int middle = g_rightToLeftDialog.window.CenterPoint().x, at = g_rightToLeftDialog.control.CenterPoint().x;
        ASSERT_FALSE(g_rightToLeftDialog.control.IsRectEmpty());
        if (d.side == kLeft) EXPECT_LT(at, middle);
        if (d.side == kRight) EXPECT_GT(at, middle);
    }
    ::UnhookWindowsHookEx(hook);
    TavSetStdDialogResponder(nullptr, nullptr);
    view->GetFileList().DeleteAllItems();
    MessageBoxes boxes;
    frame->SendMessage(WM_CLOSE);
}

// The File menu's shadow lies at the screen's left of a right-to-left menu
// and darkens what lies under it, column for column: no pixel of the shadow
// is brighter than the frame's pixel beneath it, and the strip as a whole is
// clearly darker.
TEST(WizardRightToLeft, TheMenuShadowDarkensWhatLiesBeneathIt) {
    CMainFrame* frame = StartRightToLeft();
    ASSERT_NE(frame, nullptr);
    for (UINT look : {ID_VIEW_APPLOOK_OFF_2007_BLUE, ID_VIEW_APPLOOK_OFF_XP}) {
        SCOPED_TRACE(look);
        frame->SendMessage(WM_COMMAND, look);
        PumpAsTheLoop();
        frame->SetActiveWindow();
        TavKeyInput(VK_MENU, TRUE);
        PumpAsTheLoop();
        shelltest::PressKey('F');
        TavKeyInput(VK_MENU, FALSE);
        PumpAsTheLoop();
        CRuzaPopupMenu* menu = CRuzaPopupMenu::GetActiveMenu();
        ASSERT_NE(menu, nullptr);
        const int depth = menu->GetShadowDepth();
        ASSERT_GT(depth, 0);
        ASSERT_TRUE(menu->GetExStyle() & WS_EX_LAYOUTRTL);
        menu->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
        CRect popup, top;
        menu->GetWindowRect(popup);
        frame->GetWindowRect(top);
        CDC shadow, beneath;
        shadow.CreateCompatibleDC(NULL);
        beneath.CreateCompatibleDC(NULL);
        CBitmap* oldShadow = shadow.SelectObject(CBitmap::FromHandle(TavGetWindowSurface(menu->GetSafeHwnd())));
        CBitmap* oldBeneath = beneath.SelectObject(CBitmap::FromHandle(TavGetWindowSurface(frame->GetSafeHwnd())));
        long sumShadow = 0, sumBeneath = 0;
        int lighter = 0;
        auto compare = [&](int x, int y) {
            const COLORREF s = shadow.GetPixel(x - popup.left, y - popup.top);
            const COLORREF b = beneath.GetPixel(x - top.left, y - top.top);
            const int sv = GetRValue(s) + GetGValue(s) + GetBValue(s);
            const int bv = GetRValue(b) + GetGValue(b) + GetBValue(b);
            sumShadow += sv;
            sumBeneath += bv;
            lighter += sv > bv + 6;
        };
        // The side strip below the depth the shadow starts at, and the
        // bottom strip beside the depth it starts at.
        for (int y = popup.top + 2 * depth; y < popup.bottom; ++y)
            for (int x = popup.left; x < popup.left + depth; ++x) compare(x, y);
        for (int y = popup.bottom - depth; y < popup.bottom; ++y)
            for (int x = popup.left + depth; x < popup.right - 2 * depth; ++x) compare(x, y);
        shadow.SelectObject(oldShadow);
        beneath.SelectObject(oldBeneath);
        ASSERT_GT(sumBeneath, 0);
        EXPECT_EQ(lighter, 0) << "shadow pixels lighter than what lies beneath them";
        EXPECT_LT(sumShadow * 100, sumBeneath * 92) << "the strips are darkened: " << sumShadow << " of " << sumBeneath;
        ::SendMessage(menu->GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0);
        PumpAsTheLoop();
    }
    frame->SendMessage(WM_COMMAND, ID_VIEW_APPLOOK_OFF_2007_BLUE);
    MessageBoxes boxes;
    frame->SendMessage(WM_CLOSE);
}

}  // namespace
