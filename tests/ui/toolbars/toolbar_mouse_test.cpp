// The toolbar under the mouse through the platform's input: press, moving
// off and back, release with one command or a cancelled click, checkboxes,
// disabled buttons, hot tracking with status prompts, commands that
// destroy the bar or change its buttons, tooltips, the command-update pass
// and the accessibility timer of menu-mode bars.
#include "ToolbarTestSupport.h"

#include "ui/toolbars/RuzaToolbarMenuButton.h"
#include "ui/toolbars/RuzaUserToolsManager.h"

using tbtest::CCountingButton;
using tbtest::ToolbarWindowTest;

namespace {

class ToolbarMouse : public ToolbarWindowTest {
protected:
    void Press(int index) { ctltest::MouseDown(bar, Centre(index)); }
    void Release(CPoint point) { ctltest::MouseUp(bar, point); }
    void Move(CPoint point) { ctltest::MouseMove(bar, point); }
    BOOL Pressed(int index) const { return (bar.GetButtonStyle(index) & CRuzaToolbarButton::kStylePressed) != 0; }
    CPoint Outside() const { return CPoint(-50, 100); }
};

// Handlers for the command-update pass: 40001 has a command handler,
// 40002 an update handler that checks it, the rest have none.
class CUpdateTarget : public CFrameWnd {
public:
    afx_msg void OnFirst() {}
    afx_msg void OnUpdateSecond(CCmdUI* ui) { ui->SetCheck(1); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CUpdateTarget, CFrameWnd)
    ON_COMMAND(40001, &CUpdateTarget::OnFirst)
    ON_UPDATE_COMMAND_UI(40002, &CUpdateTarget::OnUpdateSecond)
END_MESSAGE_MAP()

}  // namespace

TEST_F(ToolbarMouse, PressMoveOffAndBackThenReleaseSendsOneCommand) {
    AddTextButtons({40001, 40002, 40003});
    Press(1);
    EXPECT_EQ(bar.GetPressedIndex(), 1);
    EXPECT_TRUE(Pressed(1));
    EXPECT_EQ(::GetCapture(), bar.GetSafeHwnd());
    Move(Centre(2));
    EXPECT_FALSE(Pressed(1)) << "off the button it shows unpressed";
    EXPECT_FALSE(bar.IsButtonHighlighted(2)) << "no other button lights up while one is pressed";
    Move(Centre(1));
    EXPECT_TRUE(Pressed(1));
    Release(Centre(1));
    EXPECT_EQ(Commands(), (std::vector<WPARAM>{40002}));
    EXPECT_FALSE(Pressed(1));
    EXPECT_EQ(bar.GetPressedIndex(), -1);
    EXPECT_NE(::GetCapture(), bar.GetSafeHwnd());
    // The release leaves the button under the mouse hot again.
    EXPECT_EQ(bar.GetHotIndex(), 1);
}

TEST_F(ToolbarMouse, ReleaseElsewhereCancelsTheClick) {
    auto* counting = static_cast<CCountingButton*>(bar.AddButton(new CCountingButton(40001)));
    AddTextButtons({40002});
    Press(0);
    Release(Centre(1));
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(counting->cancelled, 1);
    Press(0);
    Release(Outside());
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(counting->cancelled, 2);
    EXPECT_FALSE(Pressed(0));
}

TEST_F(ToolbarMouse, ReleaseWithoutAPressDoesNothing) {
    AddTextButtons({40001});
    Release(Centre(0));
    EXPECT_TRUE(Commands().empty());
}

TEST_F(ToolbarMouse, CheckboxesToggleBeforeTheCommand) {
    AddTextButtons({40001, 40002});
    bar.SetButtonStyle(0, TBBS_CHECKBOX);
    bar.SetButtonStyle(1, TBBS_CHECKBOX | CRuzaToolbarButton::kStyleIndeterminate);
    UINT styleAtCommand = 0;
    owner.onNotice = [&](const ctltest::Notice& n) {
        if (n.message == WM_COMMAND) styleAtCommand = bar.GetButtonStyle(bar.CommandToIndex((UINT)n.wParam));
    };
    Press(0);
    Release(Centre(0));
    EXPECT_NE(styleAtCommand & CRuzaToolbarButton::kStyleChecked, 0u);
    EXPECT_EQ(bar.GetButtonStyle(0) & (CRuzaToolbarButton::kStyleChecked | CRuzaToolbarButton::kStylePressed),
              CRuzaToolbarButton::kStyleChecked);
    Press(0);
    Release(Centre(0));
    EXPECT_EQ(bar.GetButtonStyle(0) & CRuzaToolbarButton::kStyleChecked, 0u);
    // An indeterminate checkbox becomes checked.
    Press(1);
    Release(Centre(1));
    EXPECT_EQ(bar.GetButtonStyle(1) & (CRuzaToolbarButton::kStyleChecked | CRuzaToolbarButton::kStyleIndeterminate),
              CRuzaToolbarButton::kStyleChecked);
}

TEST_F(ToolbarMouse, DisabledButtonsAreNotPressedNorHot) {
    AddTextButtons({40001, 40002});
    bar.SetButtonStyle(0, CRuzaToolbarButton::kStyleDisabled);
    Move(Centre(0));
    EXPECT_EQ(bar.GetHotIndex(), -1);
    Press(0);
    EXPECT_EQ(bar.GetPressedIndex(), -1);
    EXPECT_FALSE(Pressed(0));
    Release(Centre(0));
    EXPECT_TRUE(Commands().empty());
}

TEST_F(ToolbarMouse, HotTrackingShowsPromptsAndRepeatedMovesChangeNothing) {
    AddTextButtons({40001, 0, 40002});
    Move(Centre(0));
    EXPECT_EQ(bar.GetHotIndex(), 0);
    EXPECT_TRUE(bar.IsButtonHighlighted(0));
    ASSERT_FALSE(owner.prompts.empty());
    EXPECT_EQ(owner.prompts.back(), 40001u);
    const size_t prompts = owner.prompts.size();
    const size_t hotChanges = bar.hotChanges.size();
    bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(Centre(0).x, Centre(0).y));
    EXPECT_EQ(owner.prompts.size(), prompts);
    EXPECT_EQ(bar.hotChanges.size(), hotChanges);
    // A separator is never hot; leaving the buttons shows the idle prompt.
    Move(Centre(1));
    EXPECT_EQ(bar.GetHotIndex(), -1);
    EXPECT_EQ(owner.prompts.back(), (WPARAM)AFX_IDS_IDLEMESSAGE);
    Move(Centre(2));
    EXPECT_EQ(owner.prompts.back(), 40002u);
    // Another prompt took the status line meanwhile: a move within the
    // button shows its prompt again.
    owner.prompts.push_back(0xE002);
    Move(Centre(2) + CPoint(1, 0));
    EXPECT_EQ(owner.prompts.back(), 40002u);
}

TEST_F(ToolbarMouse, CommandThatDestroysTheBarEndsTheRelease) {
    AddTextButtons({40001, 40002});
    owner.onNotice = [&](const ctltest::Notice& n) {
        if (n.message == WM_COMMAND) bar.DestroyWindow();
    };
    Press(1);
    Release(Centre(1));
    EXPECT_EQ(Commands(), (std::vector<WPARAM>{40002}));
    EXPECT_EQ(bar.GetSafeHwnd(), (HWND)NULL);
}

TEST_F(ToolbarMouse, CommandThatRemovesButtonsLeavesTheOthersAlone) {
    AddTextButtons({40001, 40002, 40003});
    bar.SetButtonStyle(1, TBBS_CHECKBOX);
    CRuzaToolbarButton* pressed = bar.GetButton(1);
    CRuzaToolbarButton* third = bar.GetButton(2);
    const UINT thirdStyle = third->m_nStyle;
    owner.onNotice = [&](const ctltest::Notice& n) {
        if (n.message == WM_COMMAND) bar.RemoveButton(0);
    };
    Press(1);
    Release(Centre(1));
    ASSERT_EQ(bar.GetButton(0), pressed);
    EXPECT_EQ(pressed->m_nStyle & (CRuzaToolbarButton::kStyleChecked | CRuzaToolbarButton::kStylePressed),
              CRuzaToolbarButton::kStyleChecked);
    // The style the release computed went to the pressed button, not to
    // the one that now has its old index.
    EXPECT_EQ(third->m_nStyle, thirdStyle);
}

TEST_F(ToolbarMouse, CommandThatRemovesThePressedButtonTouchesNothing) {
    AddTextButtons({40001, 40002, 40003});
    CRuzaToolbarButton* last = bar.GetButton(2);
    const UINT lastStyle = last->m_nStyle;
    owner.onNotice = [&](const ctltest::Notice& n) {
        if (n.message == WM_COMMAND) bar.RemoveButton(1);
    };
    Press(1);
    Release(Centre(1));
    EXPECT_EQ(bar.GetCount(), 2);
    EXPECT_EQ(last->m_nStyle, lastStyle);
}

TEST_F(ToolbarMouse, TooltipsShowTheShortNameAndNothingWithoutText) {
    AddTextButtons({ID_TEST_CMD1, ID_TEST_CMD3});
    bar.AddButton(new CRuzaToolbarButton(0, -1, _T("&Plain"), FALSE, TRUE));
    bar.AdjustLocations();
    ASSERT_NE(bar.GetToolTip(), nullptr);
    auto ask = [&](int index) {
        Move(Centre(index));
        NMTTDISPINFOW info = {};
        info.hdr.hwndFrom = bar.GetToolTip()->GetSafeHwnd();
        info.hdr.code = TTN_NEEDTEXTW;
        bar.SendMessage(WM_NOTIFY, 0, (LPARAM)&info);
        return info.lpszText != NULL ? CString(info.lpszText) : CString();
    };
    EXPECT_EQ(ask(0), CString(_T("First")));
    EXPECT_EQ(ask(1), CString()) << "a command string without a short name gives no tooltip";
    EXPECT_EQ(ask(2), CString(_T("Plain")));
    // Tooltips switched off answer nothing.
    CRuzaToolBar::m_bShowTooltips = FALSE;
    EXPECT_EQ(ask(0), CString());
    CRuzaToolBar::m_bShowTooltips = TRUE;
}

// A button's text from its command's string: the part after the first
// '\n', also when that part is empty; nothing changes without one.
TEST_F(ToolbarMouse, ButtonTextComesFromTheCommandsShortName) {
    const struct {
        UINT id;
        BOOL loaded;
        const TCHAR* text;
    } cases[] = {
        {ID_TEST_CMD1, TRUE, _T("First")},
        {ID_TEST_PROMPT_ONLY, TRUE, _T("")},
        {ID_TEST_CMD3, FALSE, _T("old")},
        {ID_TEST_CMD4, FALSE, _T("old")},
        {0, FALSE, _T("old")},
    };
    for (const auto& c : cases) {
        CRuzaToolbarButton button(c.id, -1, _T("old"), FALSE, TRUE);
        EXPECT_EQ(bar.LoadButtonTextFromCommand(&button), c.loaded) << c.id;
        EXPECT_EQ(button.m_strText, CString(c.text)) << c.id;
    }
}

TEST_F(ToolbarMouse, CommandUpdateSkipsSeparatorsAndSystemCommandsAndAUserToolEndsDisabling) {
    CRuzaUserToolsManager tools(50000, 50001, 50010);
    AddTextButtons({40001, 40002, 0, 40003, 50001, 40004, 0xF020, 0xFF10});
    auto* frame = new CUpdateTarget;  // a frame deletes itself with its window
    ASSERT_TRUE(frame->CreateEx(0, AfxRegisterWndClass(0), _T("target"), WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    CUpdateTarget& target = *frame;
    const UINT disabled = CRuzaToolbarButton::kStyleDisabled;
    bar.OnUpdateCmdUI(&target, TRUE);
    EXPECT_EQ(bar.GetButtonStyle(0) & disabled, 0u) << "a handler exists";
    EXPECT_NE(bar.GetButtonStyle(1) & CRuzaToolbarButton::kStyleChecked, 0u);
    EXPECT_EQ(bar.GetButtonStyle(2), (UINT)TBBS_SEPARATOR);
    EXPECT_NE(bar.GetButtonStyle(3) & disabled, 0u) << "no handler";
    EXPECT_EQ(bar.GetButtonStyle(4) & disabled, 0u) << "a user tool is never disabled";
    EXPECT_EQ(bar.GetButtonStyle(5) & disabled, 0u) << "after a user tool nothing is disabled for want of a handler";
    EXPECT_EQ(bar.GetButtonStyle(6), 0u) << "system commands are left alone";
    EXPECT_EQ(bar.GetButtonStyle(7), 0u);
    target.DestroyWindow();
}

TEST_F(ToolbarMouse, UpdateHandlersTextCutsAtTheTab) {
    AddTextButtons({40001});
    COldToolCmdUI ui;
    ui.m_pOther = &bar;
    ui.m_nIndex = 0;
    ui.m_nIndexMax = 1;
    ui.SetText(_T("Open\tCtrl+O"));
    EXPECT_EQ(bar.GetButtonText(0), CString(_T("Open")));
    ui.SetCheck(3);
    EXPECT_EQ(bar.GetButtonStyle(0) & (CRuzaToolbarButton::kStyleChecked | TBBS_CHECKBOX),
              CRuzaToolbarButton::kStyleChecked | TBBS_CHECKBOX);
    ui.Enable(FALSE);
    EXPECT_NE(bar.GetButtonStyle(0) & CRuzaToolbarButton::kStyleDisabled, 0u);
    bar.SetIgnoreSetText(TRUE);
    ui.SetText(_T("Other"));
    EXPECT_EQ(bar.GetButtonText(0), CString(_T("Open")));
}

TEST_F(ToolbarMouse, AccessibilityTimerStopsOnABarWithoutItsHandler) {
    CRuzaSystemData& data = GetGlobalData();
    const BOOL accessibility = data.accessibilitySupport;
    data.accessibilitySupport = TRUE;
    bar.SetMenuModeFlag(TRUE);
    AddTextButtons({40001, 40002});
    bar.SetButtonStyle(0, CRuzaToolbarButton::kStyleDisabled);
    Move(Centre(0));  // a disabled item under the mouse starts the timer
    EXPECT_EQ(bar.AccTimerIndex(), 0);
    ctltest::Advance(600);
    // The timer fired once and was stopped: there is none left to kill.
    EXPECT_FALSE(::KillTimer(bar.GetSafeHwnd(), 20));
    data.accessibilitySupport = accessibility;
}

// Hovering a menu-mode item waits 500 ms before its focus event, an item
// with a sub-menu 1300 ms; the timer starts again only for another item.
TEST_F(ToolbarMouse, AccessibilityTimerWaitsLongerOnASubMenuItem) {
    CRuzaSystemData& data = GetGlobalData();
    const BOOL accessibility = data.accessibilitySupport;
    data.accessibilitySupport = TRUE;
    bar.SetMenuModeFlag(TRUE);
    HMENU sub = ::CreatePopupMenu();
    ::AppendMenu(sub, MF_STRING, 40009, _T("X"));
    AddTextButtons({40001});
    bar.AddButton(new CRuzaToolbarMenuButton((UINT)-1, sub, -1, _T("Sub")));
    AddTextButtons({40003});
    const HWND hwnd = bar.GetSafeHwnd();
    Move(Centre(0));
    EXPECT_EQ(bar.AccTimerIndex(), 0);
    ctltest::Advance(490);
    EXPECT_TRUE(::KillTimer(hwnd, 20)) << "a plain item: still waiting at 490 ms";
    Move(Centre(2));
    EXPECT_EQ(bar.AccTimerIndex(), 2);
    ctltest::Advance(510);
    EXPECT_FALSE(::KillTimer(hwnd, 20)) << "a plain item: done at 510 ms";
    Move(Centre(1));
    EXPECT_EQ(bar.AccTimerIndex(), 1);
    ctltest::Advance(1200);
    EXPECT_TRUE(::KillTimer(hwnd, 20)) << "a sub-menu item: still waiting at 1200 ms";
    Move(Centre(1) + CSize(1, 0));
    EXPECT_FALSE(::KillTimer(hwnd, 20)) << "the same item starts nothing";
    data.accessibilitySupport = FALSE;
    Move(Centre(2));
    EXPECT_FALSE(::KillTimer(hwnd, 20)) << "accessibility support off";
    data.accessibilitySupport = accessibility;
    ::DestroyMenu(sub);
}

TEST_F(ToolbarMouse, EachButtonKeepsOneTooltipToolAsTheBarChanges) {
    AddTextButtons({40001, 0, 40002});
    CToolTipCtrl* tip = bar.GetToolTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->GetToolCount(), 2);
    bar.AdjustLocations();
    EXPECT_EQ(tip->GetToolCount(), 2) << "a layout that changed nothing";
    // A button before the separator moves every later button's place.
    bar.InsertButton(CRuzaToolbarButton(40003, -1, _T("C3"), FALSE, TRUE), 0);
    bar.AdjustLocations();
    EXPECT_EQ(tip->GetToolCount(), 3);
    bar.RemoveButton(0);
    bar.AdjustLocations();
    EXPECT_EQ(tip->GetToolCount(), 2);
    // Every tool left covers a button that is there.
    for (int i = 0; i < bar.GetCount(); ++i) {
        if (bar.GetButtonStyle(i) == TBBS_SEPARATOR)
            continue;
        TOOLINFO info = {};
        info.cbSize = sizeof(info);
        info.hwnd = bar.GetSafeHwnd();
        info.uId = (UINT_PTR)(i + 1);
        ASSERT_TRUE(tip->SendMessage(TTM_GETTOOLINFOW, 0, (LPARAM)&info)) << i;
        EXPECT_EQ(CRect(info.rect), bar.GetButton(i)->m_rect) << i;
    }
}

TEST_F(ToolbarMouse, HoveringShowsTheTooltipAfterItsDelay) {
    AddTextButtons({ID_TEST_CMD1, ID_TEST_CMD2});
    CToolTipCtrl* tip = bar.GetToolTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->GetToolCount(), 2);
    ::SetActiveWindow(parent.GetSafeHwnd());
    Move(Centre(0));
    EXPECT_FALSE(tip->IsWindowVisible()) << "not at once";
    ctltest::Advance(800);
    // The bar relays the mouse to its tooltip, which shows after its delay
    // (the text it shows is the bar's answer, tested above).
    EXPECT_TRUE(tip->IsWindowVisible());
    Move(CPoint(-40, 100));
    ctltest::Advance(200);
    EXPECT_FALSE(tip->IsWindowVisible());
    Move(Centre(0));
    // Escape leaves the bar: no hot button.
    MSG msg = {bar.GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
    EXPECT_TRUE(bar.PreTranslateMessage(&msg));
    EXPECT_EQ(bar.GetHotIndex(), -1);
}
