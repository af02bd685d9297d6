// The frame's input while the ribbon shows something over it: presses on
// the ribbon and keys while the backstage view is open, keys and the wheel
// while the mini toolbar is open.
#include "../ribbon/RibbonTestSupport.h"

#include "ui/controls/RuzaPopupWindow.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/frames/RuzaFrameImpl.h"
#include "ui/ribbon/RuzaRibbonBackstageView.h"
#include "ui/ribbon/RuzaRibbonCaptionButton.h"
#include "ui/ribbon/RuzaRibbonFloaty.h"
#include "ui/ribbon/RuzaRibbonMainButton.h"
#include "ui/ribbon/ZOROZevuziRtatusBar.h"
#include "ui/toolbars/RuzaToolBar.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// A window that keeps the system commands it gets.
class CSysCommandTarget : public CWnd {
public:
    std::vector<UINT> commands;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_SYSCOMMAND) {
            commands.push_back((UINT)wParam);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A ribbon bar that keeps the wheel turns it gets and answers them with
// `wheelAnswer`.
class CWheelRibbonBar : public CRuzaRibbonBar {
public:
    std::vector<short> wheel;
    LRESULT wheelAnswer = TRUE;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_MOUSEWHEEL) {
            wheel.push_back((short)HIWORD(wParam));
            return wheelAnswer;
        }
        return CRuzaRibbonBar::WindowProc(message, wParam, lParam);
    }
};

// A frame with a ribbon: the application button opens a backstage view
// from 60 pixels below the bar's top; a caption button at the tab row's end
// sends its command to a window of the test.
class FrameRibbonInput : public ribbontest::RibbonFrameTest<CWheelRibbonBar> {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        OpenFrame(CRect(40, 40, 1040, 740));
        if (HasFatalFailure()) return;
        CRuzaRibbonCategory* file = ribbontest::AddHomeAndFile(bar, main);
        auto* panel = new CRuzaRibbonBackstageViewPanel;
        ASSERT_TRUE(panel->AddCommand(new CRuzaRibbonButton(4001, L"Save")));
        ASSERT_TRUE(panel->AddCommand(new CRuzaRibbonButton(4002, L"Print")));
        file->AddPanel(panel);
        bar.SetBackstageCategory(file);
        bar.SetBackstageTopOffset(60);
        ASSERT_TRUE(target.CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP, CRect(0, 0, 10, 10), NULL, 0));
        caption = new CRuzaRibbonCaptionButton(SC_MINIMIZE, target.GetSafeHwnd());
        ASSERT_TRUE(bar.AddToTabs(caption));
        Relayout();
    }
    void TearDown() override {
        for (INT_PTR i = 0; i < elements.GetSize(); ++i) delete elements[i];
        if (CRuzaRibbonFloaty* floaty = CRuzaRibbonFloaty::GetActive()) floaty->DestroyWindow();
        if (CRuzaRibbonBackstageView* open = View()) open->DestroyWindow();
        ctltest::Pump();
        if (target.GetSafeHwnd() != NULL) target.DestroyWindow();
        RibbonFrameTest::TearDown();
    }
    CRuzaFrameImpl& Impl() { return *CRuzaFrameImpl::FindImpl(&frame); }
    // The view among the frame's children; NULL when none is open.
    CRuzaRibbonBackstageView* View() {
        if (frame.GetSafeHwnd() == NULL) return NULL;
        for (HWND child = ::GetWindow(frame.GetSafeHwnd(), GW_CHILD); child != NULL;
             child = ::GetWindow(child, GW_HWNDNEXT))
            if (auto* view = DYNAMIC_DOWNCAST(CRuzaRibbonBackstageView, CWnd::FromHandlePermanent(child))) return view;
        return NULL;
    }
    BOOL OpenBackstage() {
        ctltest::MouseMove(bar, main->GetRect().CenterPoint());
        ctltest::Click(bar, main->GetRect().CenterPoint());
        return View() != NULL && Impl().GetBackstageView() != NULL;
    }
    CRuzaRibbonFloaty* OpenMiniToolbar() {
        if (elements.GetSize() == 0) {
            elements.Add(new CRuzaRibbonButton(601, L"Bold", 0, -1));
            elements.Add(new CRuzaRibbonButton(602, L"Italic", 1, -1));
            for (INT_PTR i = 0; i < elements.GetSize(); ++i) elements[i]->SetParentCategory(bar.GetActiveCategory());
        }
        auto* floaty = new CRuzaRibbonFloaty;
        if (!floaty->Show(&bar, elements, &frame, 300, 300)) {
            delete floaty;
            return NULL;
        }
        ctltest::Pump();
        return floaty;
    }

    CRuzaRibbonMainButton* main = NULL;
    CRuzaRibbonCaptionButton* caption = NULL;
    CSysCommandTarget target;
    CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*> elements;
};

}  // namespace

// A press on an element of the ribbon closes the open view, except on a
// caption button; the application button's press goes no further, so it
// does not open the view again.
TEST_F(FrameRibbonInput, APressOnTheRibbonClosesTheBackstageViewButACaptionButtonsDoesNot) {
    const CRect tabs = bar.GetTabsRect();
    const struct {
        const char* what;
        CPoint client;
        UINT message;
        BOOL consumed;
        bool closes;
    } cases[] = {
        {"application button", main->GetRect().CenterPoint(), WM_LBUTTONDOWN, TRUE, true},
        {"application button, right", main->GetRect().CenterPoint(), WM_RBUTTONDOWN, TRUE, true},
        {"a category's tab", bar.GetCategory(0)->GetTab().GetRect().CenterPoint(), WM_LBUTTONDOWN, FALSE, true},
        {"a caption button", caption->GetRect().CenterPoint(), WM_LBUTTONDOWN, FALSE, false},
        {"no element", CPoint((tabs.left + tabs.right) / 2, tabs.CenterPoint().y), WM_LBUTTONDOWN, FALSE, false},
    };
    ASSERT_EQ(bar.HitTest(cases[4].client), nullptr);
    for (const auto& c : cases) {
        ASSERT_TRUE(OpenBackstage()) << c.what;
        EXPECT_EQ(Impl().ProcessMouseClick(c.message, ctltest::ToScreen(bar, c.client), bar.GetSafeHwnd()),
                  c.consumed)
            << c.what;
        ctltest::Pump();
        EXPECT_EQ(View() == NULL, c.closes) << c.what;
        EXPECT_EQ(Impl().GetBackstageView() == NULL, c.closes) << c.what;
        if (CRuzaRibbonBackstageView* open = View()) open->SendMessage(WM_CLOSE);
        ctltest::Pump();
    }
    // The same through the mouse: the tab closes the view, the caption
    // button sends its command with the view open.
    ASSERT_TRUE(OpenBackstage());
    ctltest::MouseMove(bar, caption->GetRect().CenterPoint());
    ctltest::Click(bar, caption->GetRect().CenterPoint());
    ctltest::Pump();
    EXPECT_NE(View(), nullptr);
    EXPECT_EQ(target.commands, std::vector<UINT>{SC_MINIMIZE});
    const CPoint tab = bar.GetCategory(0)->GetTab().GetRect().CenterPoint();
    ctltest::MouseMove(bar, tab);
    ctltest::Click(bar, tab);
    EXPECT_EQ(View(), nullptr);
    // A press on a window other than the ribbon leaves the view open.
    ASSERT_TRUE(OpenBackstage());
    EXPECT_FALSE(Impl().ProcessMouseClick(WM_LBUTTONDOWN, ctltest::ToScreen(*View(), CPoint(5, 5)),
                                          View()->GetSafeHwnd()));
    EXPECT_NE(View(), nullptr);
}

// With the view open, a key the frame gets goes to the view; Escape closes
// it; Alt+F4 still closes the frame.
TEST_F(FrameRibbonInput, TheBackstageViewTakesTheFramesKeysEscapeClosesItAltF4TheFrame) {
    ASSERT_TRUE(OpenBackstage());
    frame.SetFocus();
    auto* panel = DYNAMIC_DOWNCAST(CRuzaRibbonBackstageViewPanel, View()->GetPanel());
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(Impl().ProcessKeyboard(VK_DOWN));
    EXPECT_NE(View(), nullptr);
    EXPECT_TRUE(Impl().ProcessKeyboard('Q'));
    EXPECT_NE(View(), nullptr);
    ctltest::Key(VK_ESCAPE);
    EXPECT_EQ(View(), nullptr);
    EXPECT_EQ(Impl().GetBackstageView(), nullptr);

    ASSERT_TRUE(OpenBackstage());
    frame.SetFocus();
    const HWND hwnd = frame.GetSafeHwnd();
    TavKeyInput(VK_MENU, TRUE);
    ctltest::Pump();
    ctltest::Key(VK_F4);
    TavKeyInput(VK_MENU, FALSE);
    ctltest::Pump();
    EXPECT_FALSE(::IsWindow(hwnd));
}

// An open mini toolbar closes on a key or the wheel unless the focus is on
// it or inside it; the key goes on, the wheel goes no further.
TEST_F(FrameRibbonInput, AKeyOrTheWheelClosesTheMiniToolbarUnlessTheFocusIsInIt) {
    enum class Focus { Frame, Toolbar, Inside };
    const struct {
        const char* what;
        bool wheel;
        Focus focus;
        bool closes;
    } cases[] = {
        {"key, focus on the frame", false, Focus::Frame, true},
        {"key, focus on the toolbar", false, Focus::Toolbar, false},
        {"key, focus inside the toolbar", false, Focus::Inside, false},
        {"wheel, focus on the frame", true, Focus::Frame, true},
        {"wheel, focus on the toolbar", true, Focus::Toolbar, false},
        {"wheel, focus inside the toolbar", true, Focus::Inside, false},
    };
    for (const auto& c : cases) {
        CRuzaRibbonFloaty* floaty = OpenMiniToolbar();
        ASSERT_NE(floaty, nullptr) << c.what;
        ASSERT_EQ(CRuzaPopupMenu::GetActiveMenu(), floaty) << c.what;
        const HWND hwnd = floaty->GetSafeHwnd();
        const HWND inner = ::GetWindow(hwnd, GW_CHILD);
        ASSERT_NE(inner, nullptr) << c.what;
        ::SetFocus(c.focus == Focus::Frame ? frame.GetSafeHwnd() : c.focus == Focus::Toolbar ? hwnd : inner);
        if (c.wheel) {
            const CPoint at = ctltest::ToScreen(frame, CPoint(600, 500));
            EXPECT_TRUE(Impl().ProcessMouseWheel(MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(at.x, at.y))) << c.what;
        } else {
            EXPECT_FALSE(Impl().ProcessKeyboard('B')) << c.what;
        }
        ctltest::Pump();
        EXPECT_EQ(!::IsWindow(hwnd), c.closes) << c.what;
        if (::IsWindow(hwnd)) ::DestroyWindow(hwnd);
        ctltest::Pump();
    }
}

// A press anywhere ends the ribbon's key tips; only one on the ribbon
// gives the frame the focus back. The frame going inactive ends them too,
// leaving the focus where it is.
TEST_F(FrameRibbonInput, APressOrTheFrameGoingInactiveEndsTheRibbonsKeyTips) {
    const CRect tabs = bar.GetTabsRect();
    const CPoint onRibbon = ctltest::ToScreen(bar, CPoint((tabs.left + tabs.right) / 2, tabs.CenterPoint().y));
    const CPoint onFrame = ctltest::ToScreen(frame, CPoint(500, 600));
    const struct {
        const char* what;
        UINT message;  // 0: the frame goes inactive
        bool ribbon;
    } cases[] = {
        {"left press on the frame", WM_LBUTTONDOWN, false},
        {"middle press on the frame", WM_MBUTTONDOWN, false},
        {"non-client left press", WM_NCLBUTTONDOWN, false},
        {"left press on the ribbon", WM_LBUTTONDOWN, true},
        {"right release on the ribbon", WM_RBUTTONUP, true},
        {"the frame goes inactive", 0, false},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(bar.ShowKeyTips(NULL, TRUE)) << c.what;
        ASSERT_EQ(bar.GetKeyTipLevel(), 0) << c.what;
        ASSERT_GT(bar.GetKeyTips().GetSize(), 0) << c.what;
        bar.SetFocus();
        if (c.message == 0)
            Impl().DeactivateMenu();
        else
            Impl().ProcessMouseClick(c.message, c.ribbon ? onRibbon : onFrame,
                                     c.ribbon ? bar.GetSafeHwnd() : frame.GetSafeHwnd());
        ctltest::Pump();
        EXPECT_EQ(bar.GetKeyTipLevel(), -1) << c.what;
        EXPECT_EQ(bar.GetKeyTips().GetSize(), 0) << c.what;
        EXPECT_EQ(::GetFocus(), c.ribbon ? frame.GetSafeHwnd() : bar.GetSafeHwnd()) << c.what;
    }
}

// Without a menu, the wheel goes to the window under the cursor when the
// workspace says so; else to the open backstage view or the visible
// ribbon, whose answer is the frame's.
TEST_F(FrameRibbonInput, TheWheelGoesToTheBackstageViewOrTheRibbonAndTheirAnswerIsTheFrames) {
    CRuzaAppWorkspace* installed = GetAppWorkspace();
    const BOOL autoDeleted = IsAppWorkspaceAutoDeleted();
    SetAppWorkspace(nullptr);
    const struct {
        const char* what;
        bool forward;      // a workspace that forwards the wheel, the cursor on the ribbon
        bool backstage;    // the view is open (it scrolls: it answers TRUE)
        bool hidden;       // the ribbon is hidden
        bool disabled;     // the frame is disabled
        LRESULT answer;    // the ribbon's
        BOOL consumed;
        size_t toRibbon;
    } cases[] = {
        {"the ribbon answers TRUE", false, false, false, false, TRUE, TRUE, 1},
        {"the ribbon answers FALSE", false, false, false, false, FALSE, FALSE, 1},
        {"the view is open", false, true, false, false, FALSE, TRUE, 0},
        {"the ribbon is hidden", false, false, true, false, TRUE, FALSE, 0},
        {"the frame is disabled", false, false, false, true, TRUE, FALSE, 0},
        {"forwarded to the ribbon under the cursor", true, false, false, false, FALSE, TRUE, 1},
    };
    // Commands enough for the view to scroll.
    auto* commands = DYNAMIC_DOWNCAST(CRuzaRibbonBackstageViewPanel, bar.GetBackstageCategory()->GetPanel(0));
    ASSERT_NE(commands, nullptr);
    for (UINT id = 4100; id < 4140; ++id) ASSERT_TRUE(commands->AddCommand(new CRuzaRibbonButton(id, L"More")));
    const CPoint at = ctltest::ToScreen(frame, CPoint(500, 600));
    for (const auto& c : cases) {
        std::optional<CRuzaAppWorkspace> workspace;
        if (c.forward) {
            workspace.emplace();
            workspace->m_bForwardMouseWheel = TRUE;
            ctltest::MouseMove(bar, bar.GetTabsRect().CenterPoint());
        }
        if (c.backstage) ASSERT_TRUE(OpenBackstage()) << c.what;
        if (c.hidden) bar.ShowWindow(SW_HIDE);
        if (c.disabled) frame.EnableWindow(FALSE);
        bar.wheel.clear();
        bar.wheelAnswer = c.answer;
        EXPECT_EQ(Impl().ProcessMouseWheel(MAKEWPARAM(0, -WHEEL_DELTA), MAKELPARAM(at.x, at.y)), c.consumed)
            << c.what;
        EXPECT_EQ(bar.wheel, std::vector<short>(c.toRibbon, -WHEEL_DELTA)) << c.what;
        frame.EnableWindow(TRUE);
        bar.ShowWindow(SW_SHOW);
        if (CRuzaRibbonBackstageView* open = View()) open->SendMessage(WM_CLOSE);
        ctltest::Pump();
    }
    SetAppWorkspace(installed, autoDeleted);
}

// Ctrl+F1 minimizes or restores the ribbon only when nothing before it
// takes the key: an open popup menu gets it, customize mode and an
// accelerator of the frame let it go on, and the flags must be Ctrl alone.
TEST_F(FrameRibbonInput, CtrlF1TogglesTheRibbonOnlyAloneAndWhenNothingBeforeItTakesTheKey) {
    enum class With { Nothing, Menu, Customize, Accelerator };
    const struct {
        const char* what;
        std::vector<WORD> held;
        With with;
        BOOL consumed;
        bool toggles;
    } cases[] = {
        {"Ctrl+F1", {VK_CONTROL}, With::Nothing, TRUE, true},
        {"Ctrl+Shift+F1", {VK_CONTROL, VK_SHIFT}, With::Nothing, FALSE, false},
        {"Ctrl+Alt+F1", {VK_CONTROL, VK_MENU}, With::Nothing, FALSE, false},
        {"F1", {}, With::Nothing, FALSE, false},
        {"Ctrl+F1 with a popup menu open", {VK_CONTROL}, With::Menu, TRUE, false},
        {"Ctrl+F1 in customize mode", {VK_CONTROL}, With::Customize, FALSE, false},
        {"Ctrl+F1, an accelerator of the frame", {VK_CONTROL}, With::Accelerator, FALSE, false},
    };
    for (const auto& c : cases) {
        frame.SetFocus();
        ctltest::Pump();
        ASSERT_EQ(bar.GetHideFlags(), 0u) << c.what;
        HWND menu = NULL;
        if (c.with == With::Menu) {
            HMENU items = ::CreatePopupMenu();
            ::AppendMenu(items, MF_STRING, 0x8201, _T("&First"));
            auto* popup = new CRuzaPopupMenu;
            ASSERT_TRUE(popup->Create(&frame, 300, 300, items, FALSE, FALSE)) << c.what;
            ::DestroyMenu(items);
            ctltest::Pump();
            menu = popup->GetSafeHwnd();
        }
        if (c.with == With::Customize) CRuzaToolBar::SetCustomizeMode(TRUE);
        if (c.with == With::Accelerator) {
            ACCEL accel = {FVIRTKEY | FCONTROL, VK_F1, 0x8101};
            frame.m_hAccelTable = ::CreateAcceleratorTable(&accel, 1);
        }
        for (WORD vk : c.held) TavKeyInput(vk, TRUE);
        EXPECT_EQ(Impl().ProcessKeyboard(VK_F1), c.consumed) << c.what;
        for (WORD vk : c.held) TavKeyInput(vk, FALSE);
        ctltest::Pump();
        EXPECT_EQ(bar.GetHideFlags() == (DWORD)CRuzaRibbonBar::kHideMinimized, c.toggles) << c.what;
        if (c.with == With::Customize) CRuzaToolBar::SetCustomizeMode(FALSE);
        if (frame.m_hAccelTable != NULL) ::DestroyAcceleratorTable(frame.m_hAccelTable);
        frame.m_hAccelTable = NULL;
        if (::IsWindow(menu)) ::SendMessage(menu, WM_CLOSE, 0, 0);
        if (bar.GetHideFlags() != 0) bar.ToggleMinimized();
        ctltest::Pump();
    }
}

// A ribbon status bar is the frame's ribbon status bar, never its ribbon:
// made or gone, the ribbon bar stays the one the frame's keys and wheel go to.
TEST_F(FrameRibbonInput, ARibbonStatusBarNeverBecomesTheFramesRibbonBar) {
    ASSERT_EQ(&bar, frame.GetRibbonBar());
    auto* status = new CZOROZevuziRtatusBar;
    ASSERT_TRUE(status->Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, 0xE801));
    EXPECT_EQ(&bar, frame.GetRibbonBar());
    EXPECT_EQ(status, Impl().GetRibbonStatusBar() != NULL ? Impl().GetRibbonStatusBar()->FrameRibbonBar() : NULL);
    status->DestroyWindow();
    delete status;
    EXPECT_EQ(&bar, frame.GetRibbonBar());
    EXPECT_EQ(nullptr, Impl().GetRibbonStatusBar());
}

// Closing the frame first closes an open backstage view, with or without
// a workspace.
TEST_F(FrameRibbonInput, ClosingTheFrameClosesTheBackstageViewFirst) {
    ASSERT_TRUE(OpenBackstage());
    ASSERT_EQ(nullptr, GetAppWorkspace());
    Impl().OnCloseFrame();
    ctltest::Pump();
    EXPECT_EQ(nullptr, View());
    EXPECT_EQ(nullptr, Impl().GetBackstageView());
}

// Activation gives the focus back to an open backstage view; an activation
// change caused by a popup window that asks to be ignored changes nothing.
TEST_F(FrameRibbonInput, ActivationFocusesAnOpenBackstageViewUnlessAnIgnoredPopupCausedIt) {
    ASSERT_TRUE(OpenBackstage());
    CRuzaPopupWindow popup;
    ASSERT_TRUE(popup.CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP, CRect(0, 0, 10, 10), NULL, 0));
    const struct {
        const char* what;
        BOOL ignore;
        bool focused;
    } cases[] = {{"ignored popup", TRUE, false}, {"popup", FALSE, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        frame.SetFocus();
        popup.SetIgnoreActivation(c.ignore);
        frame.SendMessage(WM_ACTIVATE, WA_ACTIVE, (LPARAM)popup.GetSafeHwnd());
        const HWND focus = ::GetFocus();
        const bool inView = focus != NULL && (focus == View()->GetSafeHwnd() || ::IsChild(View()->GetSafeHwnd(), focus));
        EXPECT_EQ(inView, c.focused);
    }
    popup.DestroyWindow();
}
