// The dialog popup: a dialog hosted in a popup menu under an edit (its size
// and layout, resizing), the edit's popup-dialog mode (opened and closed by
// the button, OK, Cancel, a choice and an outside click; the edit going
// first; classes and templates that give no dialog), and a dialog routing
// the input of the popup menus shown from it.
#include "../controls/ControlsTestSupport.h"

#include "afx/app.h"
#include "ui/controls/RuzaDialog.h"
#include "ui/toolbars/RuzaDlgImpl.h"
#include "ui/controls/RuzaEdit.h"
#include "ui/controls/RuzaParentEditPtr.h"
#include "ui/controls/RuzaDlgPopupMenu.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/toolbars/RuzaToolbarButton.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Dialog templates of data/dlgpopup.rc.
constexpr UINT kPickTemplate = 300;
constexpr UINT kWideTemplate = 301;
constexpr UINT kMissingTemplate = 399;
constexpr UINT kPickChooseId = 3002;

// The dialog hosted in the popup. "Pick" reports a choice through the link.
class CPickDialog : public CRuzaDialog {
    DECLARE_DYNCREATE(CPickDialog)
public:
    static int alive;
    static CSize designed;  // the window size the template gave
    CPickDialog() { ++alive; }
    ~CPickDialog() override { --alive; }
    BOOL OnInitDialog() override {
        CRect rect;
        GetWindowRect(rect);
        designed = rect.Size();
        return CRuzaDialog::OnInitDialog();
    }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (LOWORD(wParam) == kPickChooseId && HIWORD(wParam) == BN_CLICKED) {
            if (CRuzaClosePopupDialogImpl* closer = GetPopupCloser()) closer->ClosePopupDlg(_T("picked"), TRUE, 7);
            return TRUE;
        }
        return CRuzaDialog::OnCommand(wParam, lParam);
    }
};
IMPLEMENT_DYNCREATE(CPickDialog, CRuzaDialog)
int CPickDialog::alive = 0;
CSize CPickDialog::designed;

// A creatable class that is no dialog.
class CNotADialog : public CObject {
    DECLARE_DYNCREATE(CNotADialog)
public:
    static int alive;
    CNotADialog() { ++alive; }
    ~CNotADialog() override { --alive; }
};
IMPLEMENT_DYNCREATE(CNotADialog, CObject)
int CNotADialog::alive = 0;

// The edit that opens the popup; it keeps how it was asked to close it.
class CPickEdit : public CRuzaEdit {
public:
    std::vector<std::pair<BOOL, DWORD_PTR>> closes;
    void ClosePopupDlg(BOOL ok, DWORD_PTR data) override {
        closes.emplace_back(ok, data);
        CRuzaEdit::ClosePopupDlg(ok, data);
    }
};

// The host dialog: it keeps the commands, moves and wheel turns that reach it.
class CHostDialog : public CRuzaDialog {
public:
    std::vector<UINT> commands;
    int moves = 0;
    int wheels = 0;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) >= 500) commands.push_back(LOWORD(wParam));
        return CRuzaDialog::OnCommand(wParam, lParam);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_MOUSEMOVE) ++moves;
        if (message == WM_MOUSEWHEEL) ++wheels;
        return CRuzaDialog::WindowProc(message, wParam, lParam);
    }
};

struct HostTemplate {
    alignas(4) WORD words[32] = {};
    HostTemplate() {
        auto* t = reinterpret_cast<DLGTEMPLATE*>(words);
        t->style = WS_POPUP | WS_VISIBLE | WS_CAPTION;
        t->x = 20;
        t->y = 20;
        t->cx = 220;
        t->cy = 140;
    }
    DLGTEMPLATE* Get() { return reinterpret_cast<DLGTEMPLATE*>(words); }
};

// Runs every waiting message the way the application's loop does: the
// thread's pre-translation first, which also gives the main window the
// messages of windows outside its tree.
void PumpApp() {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (AfxGetThread() != nullptr && AfxGetThread()->PreTranslateMessage(&msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

// The pointer arrives first (windows that track it take it), then presses.
void ClickAt(CPoint screen, DWORD down = MOUSEEVENTF_LEFTDOWN, DWORD up = MOUSEEVENTF_LEFTUP) {
    TavAdvanceClock(1000);
    TavMouseInput(MOUSEEVENTF_MOVE, screen.x, screen.y);
    PumpApp();
    TavMouseInput(MOUSEEVENTF_MOVE | down, screen.x, screen.y);
    PumpApp();
    TavMouseInput(MOUSEEVENTF_MOVE | up, screen.x, screen.y);
    PumpApp();
}

CPoint CentreOf(HWND hwnd) {
    CRect rect;
    ::GetWindowRect(hwnd, rect);
    return rect.CenterPoint();
}

CRect WindowRectOf(const CWnd* wnd) {
    CRect rect;
    wnd->GetWindowRect(rect);
    return rect;
}

// The rectangle the hosted dialog must fill: the popup's client area inside
// its border, left of and above its shadow, beside its gripper.
CRect DialogArea(CRuzaDlgPopupMenu& popup) {
    CRect rect;
    popup.GetClientRect(rect);
    rect.DeflateRect(popup.GetBorderSize(), popup.GetBorderSize());
    rect.right -= popup.GetShadowDepth();
    rect.bottom -= popup.GetShadowDepth();
    if (!popup.GetGripperRect().IsRectEmpty()) {
        if (popup.IsGripperOnTop())
            rect.top += popup.GetGripperRect().Height();
        else
            rect.bottom -= popup.GetGripperRect().Height();
    }
    return rect;
}

CRect ClientRectOfChild(CWnd& parent, const CWnd* child) {
    CRect rect = WindowRectOf(child);
    parent.ScreenToClient(rect);
    return rect;
}

class DlgPopupTest : public ctltest::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        m_animation = CRuzaPopupMenu::m_AnimationType;
        m_minMenuWidth = CRuzaPopupMenu::m_nMinMenuWidth;
        CRuzaPopupMenu::m_AnimationType = CRuzaPopupMenu::NO_ANIMATION;
        HostTemplate t;
        ASSERT_TRUE(host.CreateIndirect(t.Get(), nullptr));
        app.m_pMainWnd = &host;
        edit = std::make_unique<CPickEdit>();
        ASSERT_TRUE(edit->Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 150, 32), &host, 77));
        edit->EnablePopupDialog(RUNTIME_CLASS(CPickDialog), kPickTemplate);
        host.SetFocus();
        PumpApp();
    }
    void TearDown() override {
        if (edit && edit->GetSafeHwnd() != NULL) edit->DestroyWindow();
        edit.reset();
        if (host.GetSafeHwnd() != NULL) host.DestroyWindow();
        PumpApp();
        app.m_pMainWnd = nullptr;
        CRuzaPopupMenu::m_AnimationType = m_animation;
        CRuzaPopupMenu::m_nMinMenuWidth = m_minMenuWidth;
        CRuzaPopupMenu::m_pActivePopupMenu = NULL;
        ControlsTest::TearDown();
    }

    // A click on the edit's browse button.
    void ClickBrowseButton() {
        // The button tracks the pointer from its arrival.
        const CPoint away = ctltest::ToScreen(host, CPoint(300, 180));
        TavMouseInput(MOUSEEVENTF_MOVE, away.x, away.y);
        PumpApp();
        CRect button = edit->GetBrowseButtonRect();
        edit->ClientToScreen(button);
        ClickAt(button.CenterPoint());
    }
    CRuzaDlgPopupMenu* OpenPopup() {
        CWnd* dialog = edit->GetPopupDlg();
        return dialog != nullptr ? DYNAMIC_DOWNCAST(CRuzaDlgPopupMenu, dialog->GetParent()) : nullptr;
    }

    CWinApp app;
    CHostDialog host;
    std::unique_ptr<CPickEdit> edit;

private:
    CRuzaPopupMenu::ANIMATION_TYPE m_animation = CRuzaPopupMenu::NO_ANIMATION;
    int m_minMenuWidth = 0;
};

// ---------------------------------------------------------------- size and layout

TEST_F(DlgPopupTest, DialogSizesThePopupUnderTheEditAndFillsItInsideBorderShadowAndGripper) {
    struct Case {
        const char* name;
        UINT templateId;
        int minMenuWidth;  // the popups' process-wide minimum width
        BOOL resizable;
        bool stretched;  // the dialog is wider than its template
    };
    const Case cases[] = {
        {"a dialog wider than the empty menu sets the width", kWideTemplate, 0, FALSE, false},
        {"a resizable popup keeps its gripper free", kPickTemplate, 0, TRUE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRuzaPopupMenu::m_nMinMenuWidth = c.minMenuWidth;
        edit->EnablePopupDialog(RUNTIME_CLASS(CPickDialog), c.templateId, c.resizable);
        ClickBrowseButton();
        CRuzaDlgPopupMenu* popup = OpenPopup();
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(popup->IsWindowVisible());
        const CRect rectEdit = WindowRectOf(edit.get());
        const CRect rectPopup = WindowRectOf(popup);
        EXPECT_EQ(rectPopup.left, rectEdit.left) << "aligned with the edit's left edge";
        EXPECT_EQ(rectPopup.top, rectEdit.bottom) << "opened under the edit";

        CRuzaDialog* dialog = popup->GetDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(ClientRectOfChild(*popup, dialog), DialogArea(*popup));
        EXPECT_EQ(popup->GetGripperRect().IsRectEmpty(), !c.resizable);
        EXPECT_EQ(dialog->GetPopupCloser() != nullptr, true) << "the dialog reaches the edit";
        const CSize size = WindowRectOf(dialog).Size();
        EXPECT_EQ(size.cy, CPickDialog::designed.cy);
        if (c.stretched)
            EXPECT_GT(size.cx, CPickDialog::designed.cx);
        else
            EXPECT_EQ(size.cx, CPickDialog::designed.cx);

        // A second click on the button only closes the popup (the dialog's
        // routing takes the press before the button sees it).
        const HWND hwndPopup = popup->GetSafeHwnd();
        ClickBrowseButton();
        EXPECT_FALSE(::IsWindow(hwndPopup));
        EXPECT_EQ(edit->GetPopupDlg(), nullptr);
        EXPECT_EQ(CPickDialog::alive, 0);
    }
}

// The hosted dialog's owner is the popup's top-level frame, so that what it
// sends to its owner reaches the frame.
TEST_F(DlgPopupTest, TheHostedDialogsOwnerIsTheTopLevelFrame) {
    auto* frame = new CFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(frame->Create(NULL, _T("frame"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 440, 340)));
    CPickEdit framed;
    ASSERT_TRUE(framed.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 150, 32), frame, 78));
    framed.EnablePopupDialog(RUNTIME_CLASS(CPickDialog), kPickTemplate);
    PumpApp();
    const CPoint away = ctltest::ToScreen(*frame, CPoint(300, 180));
    TavMouseInput(MOUSEEVENTF_MOVE, away.x, away.y);
    PumpApp();
    CRect button = framed.GetBrowseButtonRect();
    framed.ClientToScreen(button);
    ClickAt(button.CenterPoint());
    CWnd* dialog = framed.GetPopupDlg();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetOwner(), frame);
    EXPECT_NE(dialog->GetParent(), frame) << "the dialog stays inside its popup";
    framed.DestroyWindow();
    frame->DestroyWindow();
    PumpApp();
}

TEST_F(DlgPopupTest, ResizingGrowsAndShrinksTheDialogButNeverBelowTheFirstSize) {
    edit->EnablePopupDialog(RUNTIME_CLASS(CPickDialog), kPickTemplate, TRUE);
    ClickBrowseButton();
    CRuzaDlgPopupMenu* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    CRuzaDialog* dialog = popup->GetDialog();
    const CRect first = WindowRectOf(popup);
    const CSize dialogFirst = WindowRectOf(dialog).Size();

    // Drags the gripper's corner by (dx, dy).
    auto drag = [&](int dx, int dy) {
        CRect grip = popup->GetGripperRect();
        popup->ClientToScreen(grip);
        const CPoint from(grip.right - 2, grip.CenterPoint().y);
        ASSERT_EQ(popup->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(from.x, from.y)), HTBOTTOMRIGHT);
        TavAdvanceClock(1000);
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, from.x, from.y);
        TavMouseInput(MOUSEEVENTF_MOVE, from.x + dx, from.y + dy);
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, from.x + dx, from.y + dy);
        PumpApp();
    };
    drag(40, 30);
    ASSERT_TRUE(::IsWindow(popup->GetSafeHwnd()));
    const CSize grown = WindowRectOf(dialog).Size();
    EXPECT_GT(grown.cx, dialogFirst.cx);
    EXPECT_GT(grown.cy, dialogFirst.cy);
    EXPECT_EQ(ClientRectOfChild(*popup, dialog), DialogArea(*popup)) << "the dialog takes all of the new room";

    // Dragged back over the popup, far inside its first size.
    drag(-150, -90);
    const CSize shrunk = WindowRectOf(popup).Size();
    const CSize dialogShrunk = WindowRectOf(dialog).Size();
    EXPECT_GE(shrunk.cx, first.Width()) << "never smaller than the first size";
    EXPECT_GE(shrunk.cy, first.Height());
    EXPECT_GE(dialogShrunk.cx, dialogFirst.cx);
    EXPECT_GE(dialogShrunk.cy, dialogFirst.cy);
    EXPECT_LT(dialogShrunk.cy, grown.cy) << "it shrank";
    EXPECT_EQ(ClientRectOfChild(*popup, dialog), DialogArea(*popup));
}

// Right to left the shadow falls on the left: the dialog leaves the border
// and the shadow strip free there, and only the border on the right.
TEST_F(DlgPopupTest, RightToLeftTheDialogLeavesTheLeftShadowStripFree) {
    host.ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    edit->ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    edit->EnablePopupDialog(RUNTIME_CLASS(CPickDialog), kPickTemplate);
    ClickBrowseButton();
    CRuzaDlgPopupMenu* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->GetExStyle() & WS_EX_LAYOUTRTL, 0u);
    ASSERT_GT(popup->GetShadowDepth(), 0);
    const CRect outer = WindowRectOf(popup);
    const CRect inner = WindowRectOf(popup->GetDialog());
    const int border = popup->GetBorderSize();
    EXPECT_EQ(inner.left - outer.left, border + popup->GetShadowDepth());
    EXPECT_EQ(outer.right - inner.right, border);
    EXPECT_EQ(inner.top - outer.top, border);
    EXPECT_EQ(outer.bottom - inner.bottom, border + popup->GetShadowDepth());
}

// ---------------------------------------------------------------- the edit's popup-dialog mode

TEST_F(DlgPopupTest, PopupDialogClosesByButtonOkCancelChoiceAndOutsideClickAndTheEditForgetsIt) {
    enum class How { SecondClick, Ok, Cancel, Choice, OutsideClick };
    struct Case {
        const char* name;
        How how;
        const TCHAR* text;  // the edit's text afterwards
        std::vector<std::pair<BOOL, DWORD_PTR>> closes;
    };
    const Case cases[] = {
        // The press on the button that opened the popup closes it in the
        // host dialog's routing and never reaches the button.
        {"second click on the button", How::SecondClick, _T("start"), {}},
        {"OK", How::Ok, _T("start"), {{TRUE, 0}}},
        {"Cancel", How::Cancel, _T("start"), {{FALSE, 0}}},
        {"a choice writes its text", How::Choice, _T("picked"), {{TRUE, 7}}},
        {"a press outside closes through the dialog's routing", How::OutsideClick, _T("start"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        edit->SetWindowText(_T("start"));
        edit->closes.clear();
        ClickBrowseButton();
        CRuzaDlgPopupMenu* popup = OpenPopup();
        ASSERT_NE(popup, nullptr);
        const HWND hwndPopup = popup->GetSafeHwnd();
        EXPECT_EQ(CRuzaDlgImpl::GetActiveMenu(), popup) << "the host dialog routes for the popup";
        EXPECT_NE(CRuzaDlgImpl::GetMouseHook(), (HHOOK)NULL);
        CRuzaDialog* dialog = popup->GetDialog();
        switch (c.how) {
        case How::SecondClick: ClickBrowseButton(); break;
        case How::Ok: ClickAt(CentreOf(::GetDlgItem(dialog->GetSafeHwnd(), IDOK))); break;
        case How::Cancel: ClickAt(CentreOf(::GetDlgItem(dialog->GetSafeHwnd(), IDCANCEL))); break;
        case How::Choice: ClickAt(CentreOf(::GetDlgItem(dialog->GetSafeHwnd(), kPickChooseId))); break;
        case How::OutsideClick: ClickAt(ctltest::ToScreen(host, CPoint(300, 180))); break;
        }
        PumpApp();
        EXPECT_FALSE(::IsWindow(hwndPopup));
        EXPECT_EQ(edit->GetPopupDlg(), nullptr);
        CString text;
        edit->GetWindowText(text);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(edit->closes, c.closes);
        EXPECT_EQ(CRuzaDlgImpl::GetActiveMenu(), nullptr);
        EXPECT_EQ(CRuzaDlgImpl::GetMouseHook(), (HHOOK)NULL) << "the hook goes with the menu";
        EXPECT_EQ(CPickDialog::alive, 0);
    }
}

// The hosted dialog handles its own keys: the host dialog's routing gives
// keys to a shown menu only when the dialog is not inside that menu.
TEST_F(DlgPopupTest, TypingInTheHostedDialogStaysInItAndKeepsThePopupOpen) {
    ClickBrowseButton();
    CRuzaDlgPopupMenu* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    const HWND hwndPopup = popup->GetSafeHwnd();
    const HWND text = ::GetDlgItem(popup->GetDialog()->GetSafeHwnd(), 3001);
    ClickAt(CentreOf(text));
    ASSERT_EQ(::GetFocus(), text);
    for (WORD vk : {WORD('A'), WORD('B'), WORD(VK_DOWN)}) {
        TavKeyInput(vk, TRUE);
        TavKeyInput(vk, FALSE);
        PumpApp();
    }
    EXPECT_TRUE(::IsWindow(hwndPopup));
    wchar_t typed[16] = {};
    ::GetWindowTextW(text, typed, 16);
    EXPECT_STREQ(typed, L"ab");
    EXPECT_EQ(::GetFocus(), text);
}

// The link checks the edit's window before each use: an edit destroyed
// while its popup is open is never touched (run under AddressSanitizer).
TEST_F(DlgPopupTest, EditDestroyedWhileItsPopupIsOpenIsNeverTouched) {
    ClickBrowseButton();
    CRuzaDlgPopupMenu* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    const HWND hwndPopup = popup->GetSafeHwnd();
    CRuzaDialog* dialog = popup->GetDialog();
    edit->DestroyWindow();
    edit.reset();

    CRect area;
    EXPECT_EQ(popup->GetParentArea(area), nullptr);
    CString text = _T("unchanged");
    dialog->GetPopupCloser()->GetParentText(text);
    EXPECT_EQ(text, _T("unchanged"));
    // The choice finds no edit to write to or to close through.
    ClickAt(CentreOf(::GetDlgItem(dialog->GetSafeHwnd(), kPickChooseId)));
    ASSERT_TRUE(::IsWindow(hwndPopup));
    popup->RecalcLayout(TRUE);
    // Closed like any popup; both links find no edit.
    ClickAt(ctltest::ToScreen(host, CPoint(300, 180)));
    EXPECT_FALSE(::IsWindow(hwndPopup));
    EXPECT_EQ(CPickDialog::alive, 0);
}

// One owner: a popup that cannot host its dialog answers -1 to WM_CREATE,
// the edit deletes it with whatever the class made, forgets it and tries
// again on the next click.
TEST_F(DlgPopupTest, PopupThatCannotHostItsDialogFailsAndLeavesNothingBehind) {
    struct Case {
        const char* name;
        CRuntimeClass* dialogClass;
        UINT templateId;
    };
    const Case cases[] = {
        {"a class that makes no dialog", RUNTIME_CLASS(CNotADialog), kPickTemplate},
        {"no class", nullptr, kPickTemplate},
        {"a dialog class that cannot be created by name", RUNTIME_CLASS(CRuzaDialog), kPickTemplate},
        {"a template that is missing", RUNTIME_CLASS(CPickDialog), kMissingTemplate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        edit->EnablePopupDialog(c.dialogClass, c.templateId);
        ClickBrowseButton();
        EXPECT_EQ(edit->GetPopupDlg(), nullptr);
        EXPECT_EQ(CRuzaPopupMenu::GetActiveMenu(), nullptr);
        EXPECT_EQ(CRuzaDlgImpl::GetActiveMenu(), nullptr);
        EXPECT_EQ(CRuzaDlgImpl::GetMouseHook(), (HHOOK)NULL);
        EXPECT_EQ(CNotADialog::alive, 0) << "the object the class made is not leaked";
        EXPECT_EQ(CPickDialog::alive, 0);
    }
    // The class's object goes at once, and the popup still deletes cleanly.
    {
        CRuzaDlgPopupMenu popup(edit.get(), RUNTIME_CLASS(CNotADialog), kPickTemplate);
        EXPECT_EQ(popup.GetDialog(), nullptr);
        EXPECT_EQ(CNotADialog::alive, 0);
    }
    edit->EnablePopupDialog(RUNTIME_CLASS(CPickDialog), kPickTemplate);
    ClickBrowseButton();
    EXPECT_NE(OpenPopup(), nullptr) << "the next click tries again";
}

// ---------------------------------------------------------------- routing of popup menus shown from a dialog

class DlgMenuRoutingTest : public DlgPopupTest {
protected:
    // A popup menu of `count` items shown from the host (its commands go to
    // the host, which routes for it).
    CRuzaPopupMenu* OpenMenu(int count, CPoint client, int maxHeight = -1) {
        HMENU menu = ::CreatePopupMenu();
        for (int i = 0; i < count; ++i) {
            CString text;
            text.Format(_T("Item %d"), i + 1);
            ::AppendMenu(menu, MF_STRING, 900 + i, text);
        }
        auto* popup = new CRuzaPopupMenu;
        popup->m_bAutoDestroy = TRUE;
        if (maxHeight > 0) popup->SetMaxHeight(maxHeight);
        const CPoint screen = ctltest::ToScreen(host, client);
        if (!popup->Create(&host, screen.x, screen.y, menu, FALSE, TRUE)) {
            delete popup;
            return nullptr;
        }
        PumpApp();
        return popup;
    }
};

TEST_F(DlgMenuRoutingTest, PressesOnTheShadowOutsideOrInAnotherWindowCloseTheMenu) {
    const HWND button = ::CreateWindowExW(0, L"Button", L"b", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 200, 150, 60,
                                          24, host.GetSafeHwnd(), (HMENU)(UINT_PTR)501, nullptr, nullptr);
    // Another top-level window of the thread, beside the dialog.
    CRect rectHost = WindowRectOf(&host);
    const HWND other = ::CreateWindowExW(0, L"Button", L"", WS_POPUP | WS_VISIBLE, rectHost.right + 20,
                                         rectHost.top, 80, 60, NULL, NULL, nullptr, nullptr);
    enum class Where { Shadow, ControlOfTheDialog, OtherWindow, InsideTheMenu };
    struct Case {
        const char* name;
        Where where;
        bool closes;
        std::vector<UINT> commands;  // what the dialog's controls got
    };
    const Case cases[] = {
        {"the menu's right shadow: closed, the press swallowed", Where::Shadow, true, {}},
        {"a control of the dialog: closed, the control still clicked", Where::ControlOfTheDialog, true, {501}},
        {"another window of the thread (the hook)", Where::OtherWindow, true, {}},
        {"inside the menu: the menu's own", Where::InsideTheMenu, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.commands.clear();
        CRuzaPopupMenu* menu = OpenMenu(3, CPoint(20, 40));
        ASSERT_NE(menu, nullptr);
        const HWND hwndMenu = menu->GetSafeHwnd();
        ASSERT_EQ(CRuzaDlgImpl::GetActiveMenu(), menu);
        const CRect rectMenu = WindowRectOf(menu);
        CPoint at;
        switch (c.where) {
        case Where::Shadow:
            ASSERT_GT(menu->GetShadowDepth(), 0);
            at = CPoint(rectMenu.right - 1, rectMenu.CenterPoint().y);
            ASSERT_EQ(menu->HitTestArea(at), CRuzaPopupMenu::SHADOW_RIGHT);
            break;
        case Where::ControlOfTheDialog: at = CentreOf(button); break;
        case Where::OtherWindow: at = CentreOf(other); break;
        case Where::InsideTheMenu: at = CPoint(rectMenu.left + 3, rectMenu.top + 3); break;
        }
        if (c.where == Where::OtherWindow) {
            // A loop that pre-translates nothing (another window's modal
            // loop): only the hook sees the press.
            TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, at.x, at.y);
            TavMouseInput(MOUSEEVENTF_LEFTUP, at.x, at.y);
            MSG msg;
            while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
        } else {
            ClickAt(at);
        }
        EXPECT_EQ(!::IsWindow(hwndMenu), c.closes);
        EXPECT_EQ(host.commands, c.commands);
        if (::IsWindow(hwndMenu)) menu->SendMessage(WM_CLOSE);
        PumpApp();
    }
    ::DestroyWindow(other);
}

// A sub-menu shown from the dialog: presses on its parent menu are the
// parent menu's, and the item that opened it does not open it again.
TEST_F(DlgMenuRoutingTest, PressesOnTheParentMenuOfASubMenuAreTheParentMenus) {
    enum class Where { ParentItem, OtherItemOfTheParent };
    struct Case {
        const char* name;
        Where where;
    };
    const Case cases[] = {
        {"the item that opened the sub-menu: swallowed, the sub-menu stays", Where::ParentItem},
        {"another item of the parent menu: the parent menu's press", Where::OtherItemOfTheParent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HMENU sub = ::CreatePopupMenu();
        ::AppendMenu(sub, MF_STRING, 950, _T("Inner"));
        HMENU menu = ::CreatePopupMenu();
        ::AppendMenu(menu, MF_STRING, 900, _T("First"));
        ::AppendMenu(menu, MF_POPUP, (UINT_PTR)sub, _T("More"));
        auto* parent = new CRuzaPopupMenu;
        parent->m_bAutoDestroy = TRUE;
        const CPoint at = ctltest::ToScreen(host, CPoint(20, 40));
        ASSERT_TRUE(parent->Create(&host, at.x, at.y, menu, FALSE, TRUE));
        PumpApp();
        const HWND hwndParent = parent->GetSafeHwnd();
        // Down to "More", Right opens it.
        host.SetFocus();
        for (WORD vk : {WORD(VK_DOWN), WORD(VK_DOWN), WORD(VK_RIGHT)}) {
            TavKeyInput(vk, TRUE);
            TavKeyInput(vk, FALSE);
            PumpApp();
        }
        CRuzaPopupMenu* subMenu = CRuzaDlgImpl::GetActiveMenu();
        ASSERT_NE(subMenu, nullptr);
        ASSERT_NE(subMenu, parent) << "the sub-menu is the dialog's menu now";
        const HWND hwndSub = subMenu->GetSafeHwnd();
        CRuzaPopupMenuBar* bar = parent->GetMenuBar();
        CRect item = bar->GetButton(c.where == Where::ParentItem ? 1 : 0)->GetRect();
        bar->ClientToScreen(item);
        ClickAt(item.CenterPoint());
        // Closing the sub-menu as if the press were outside would take its
        // parent with it.
        EXPECT_TRUE(::IsWindow(hwndParent));
        if (c.where == Where::ParentItem) {
            EXPECT_TRUE(::IsWindow(hwndSub));
        }
        if (::IsWindow(hwndParent)) ::SendMessage(hwndParent, WM_CLOSE, 0, 0);
        PumpApp();
    }
}

TEST_F(DlgMenuRoutingTest, KeysMovesAndTheWheelGoToTheMenuAndNeverToTheDialogBehindIt) {
    CRuzaPopupMenu* menu = OpenMenu(30, CPoint(20, 40), 80);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->IsScrollable());
    CRuzaPopupMenuBar* bar = menu->GetMenuBar();

    // A key pressed in the dialog moves the menu's hot item.
    host.SetFocus();
    const int hotBefore = bar->GetHotIndex();
    TavKeyInput(VK_DOWN, TRUE);
    TavKeyInput(VK_DOWN, FALSE);
    PumpApp();
    EXPECT_NE(bar->GetHotIndex(), hotBefore);

    // Moves over the dialog away from the menu are swallowed.
    host.moves = 0;
    const CPoint away = ctltest::ToScreen(host, CPoint(300, 180));
    TavMouseInput(MOUSEEVENTF_MOVE, away.x, away.y);
    PumpApp();
    EXPECT_EQ(host.moves, 0);

    // The wheel over the dialog scrolls the menu.
    const int offset = bar->GetScrollOffset();
    host.wheels = 0;
    TavMouseInput(MOUSEEVENTF_WHEEL, away.x, away.y, (DWORD)-WHEEL_DELTA);
    PumpApp();
    EXPECT_GT(bar->GetScrollOffset(), offset);
    EXPECT_EQ(host.wheels, 0);
    menu->SendMessage(WM_CLOSE);
    PumpApp();

    // Without a menu the dialog has them again.
    TavMouseInput(MOUSEEVENTF_MOVE, away.x + 2, away.y);
    PumpApp();
    EXPECT_GT(host.moves, 0);
}

}  // namespace
