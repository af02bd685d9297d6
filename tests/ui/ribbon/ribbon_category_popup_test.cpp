// A category shown in a popup (the way a minimized ribbon shows it below
// its tab), driven by real mouse input and the test clock: a click on a
// copy runs the original's command and closes the popup, the scroll
// buttons repeat while held and stop at the limit, a collapsed panel
// opens its own popup, a key that moves the focus ends key-tip mode,
// opened under the cursor it highlights nothing until a 10-pixel move;
// and a panel on the bar whose command handler empties it during the
// click.
#include "RibbonTestSupport.h"

#include "ui/ribbon/RuzaRibbonDefaultPanelButton.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/ribbon/RuzaRibbonPanelMenu.h"
#include "ui/ribbon/RuzaRibbonPanelMenuBar.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <gtest/gtest.h>

namespace {

class RibbonCategoryPopup : public ribbontest::RibbonPopupTest {
protected:
    void SetUp() override {
        RibbonPopupTest::SetUp();
        for (int p = 0; p < 3; ++p) {
            auto* panel = new CRuzaRibbonPanel(p == 0 ? L"Clipboard" : p == 1 ? L"Font" : L"Editing");
            for (UINT i = 0; i < 3; ++i)
                panel->Add(new CRuzaRibbonButton(2000 + 10 * p + i, i == 0 ? L"Paste special" : i == 1 ? L"Format" : L"Clear all", 0, 0));
            category->AddPanel(panel);
        }
        CClientDC dc(&bar);
        CFont* old = dc.SelectObject(&GetGlobalData().fontRegular);
        height = category->GetMaxHeight(&dc) + CRuzaVisualManager::GetInstance()->GetRibbonTabsExtraHeight() + 4;
        minWidth = category->GetMinWidth(&dc);
        dc.SelectObject(old);
    }
    // Opens the category below the bar's top-left corner at the width.
    CRuzaRibbonPanelMenu* Open(int width) {
        auto* menu = new CRuzaRibbonPanelMenu(category, CSize(width, height));
        CPoint at(0, 130);
        bar.ClientToScreen(&at);
        if (!menu->Create(&bar, at.x, at.y, (HMENU)NULL)) return NULL;
        ctltest::Pump();
        return menu;
    }
    static CRuzaRibbonCategory* Shown(CRuzaRibbonPanelMenu* menu) { return menu->GetRibbonMenuBar().GetCategory(); }
    static CPoint Centre(const CRect& rect) { return rect.CenterPoint(); }

    int height = 0;
    int minWidth = 0;
};

}  // namespace

TEST_F(RibbonCategoryPopup, AClickOnACopyRunsTheOriginalsCommandAndClosesThePopup) {
    CRuzaRibbonPanelMenu* menu = Open(1000);
    ASSERT_NE(menu, nullptr);
    const HWND hwnd = menu->GetSafeHwnd();
    CRuzaRibbonCategory* shown = Shown(menu);
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown, category) << "a copy";
    EXPECT_EQ(shown->GetPanelCount(), 3);
    CRuzaBaseRibbonElement* target = shown->GetPanel(1)->GetElement(2);
    ASSERT_FALSE(target->GetLayoutRect().IsRectEmpty());
    EXPECT_EQ(target->GetOriginal(), category->GetPanel(1)->GetElement(2));
    EXPECT_EQ(target->GetParentPanel(), shown->GetPanel(1));
    CRuzaRibbonPanelMenuBar& menuBar = menu->GetRibbonMenuBar();
    ctltest::MouseMove(menuBar, Centre(target->GetLayoutRect()));
    EXPECT_TRUE(target->IsHighlighted());
    EXPECT_TRUE(shown->GetPanel(1)->IsHighlighted());
    ctltest::Click(menuBar, Centre(target->GetLayoutRect()));
    Drain();
    EXPECT_FALSE(::IsWindow(hwnd));
    ASSERT_EQ(frame.commands.size(), 1u);
    EXPECT_EQ(frame.commands[0], 2012u);
}

// In a category popup a point on a panel's caption finds that panel's
// collapsed-panel button, as on the ribbon itself.
TEST_F(RibbonCategoryPopup, APointOnAPanelsCaptionFindsThePanelsButton) {
    CRuzaRibbonPanelMenu* menu = Open(1000);
    ASSERT_NE(menu, nullptr);
    CRuzaRibbonCategory* shown = Shown(menu);
    ASSERT_NE(shown, nullptr);
    for (int p = 0; p < shown->GetPanelCount(); ++p) {
        CRuzaRibbonPanel* panel = shown->GetPanel(p);
        ASSERT_FALSE(panel->GetCaptionRect().IsRectEmpty()) << p;
        EXPECT_EQ(menu->GetRibbonMenuBar().HitTest(Centre(panel->GetCaptionRect())), &panel->GetDefaultButton()) << p;
    }
    menu->SendMessage(WM_CLOSE);
    Drain();
}

TEST_F(RibbonCategoryPopup, TabWalksTheElementsAndEnterRunsTheFocusedOne) {
    CRuzaRibbonPanelMenu* menu = Open(1000);
    ASSERT_NE(menu, nullptr);
    const HWND hwnd = menu->GetSafeHwnd();
    CRuzaRibbonCategory* shown = Shown(menu);
    ctltest::Key(VK_TAB);
    EXPECT_EQ(shown->GetFocused(), shown->GetPanel(0)->GetElement(0));
    ctltest::Key(VK_TAB);
    EXPECT_EQ(shown->GetFocused(), shown->GetPanel(0)->GetElement(1));
    EXPECT_FALSE(shown->GetPanel(0)->GetElement(0)->IsFocused());
    ctltest::Key(VK_RIGHT);
    CRuzaBaseRibbonElement* focused = shown->GetFocused();
    ASSERT_NE(focused, nullptr);
    EXPECT_GT(focused->GetLayoutRect().left, shown->GetPanel(0)->GetElement(1)->GetLayoutRect().right - 1)
        << "to the right";
    const UINT id = focused->GetID();
    ctltest::Key(VK_RETURN);
    Drain();
    EXPECT_FALSE(::IsWindow(hwnd));
    ASSERT_EQ(frame.commands.size(), 1u);
    EXPECT_EQ(frame.commands[0], id);
}

TEST_F(RibbonCategoryPopup, MovingTheFocusByKeyEndsTheKeyTipsOfThePopup) {
    CRuzaRibbonPanelMenu* menu = Open(1000);
    ASSERT_NE(menu, nullptr);
    CRuzaRibbonCategory* shown = Shown(menu);
    ASSERT_TRUE(bar.ShowKeyTips(shown, FALSE));
    ASSERT_EQ(bar.GetKeyTipLevel(), 1);
    ASSERT_GT(bar.GetKeyTips().GetSize(), 0);
    ctltest::Key(VK_TAB);
    EXPECT_EQ(shown->GetFocused(), shown->GetPanel(0)->GetElement(0));
    EXPECT_EQ(bar.GetKeyTipLevel(), -1) << "key-tip mode is over, not just hidden";
    EXPECT_EQ(bar.GetKeyTips().GetSize(), 0);
    EXPECT_TRUE(::IsWindow(menu->GetSafeHwnd()));
    menu->SendMessage(WM_CLOSE);
    Drain();
}

TEST_F(RibbonCategoryPopup, TheRightArrowAtTheEndScrollsInsteadOfWrapping) {
    CRuzaRibbonPanelMenu* menu = Open(minWidth / 2);
    ASSERT_NE(menu, nullptr);
    CRuzaRibbonCategory* shown = Shown(menu);
    ASSERT_FALSE(shown->GetScrollButton(FALSE).GetLayoutRect().IsRectEmpty());
    ctltest::Key(VK_TAB);
    ASSERT_NE(shown->GetFocused(), nullptr);
    int presses = 0;
    while (shown->GetScrollOffset() == 0 && presses < 20) {
        ctltest::Key(VK_RIGHT);
        ++presses;
    }
    EXPECT_GT(shown->GetScrollOffset(), 0) << "the walk reached the edge and scrolled";
    menu->DestroyWindow();
    Drain();
}

TEST_F(RibbonCategoryPopup, HeldScrollButtonsRepeatAndStopAtTheLimit) {
    CRuzaRibbonPanelMenu* menu = Open(minWidth / 2);
    ASSERT_NE(menu, nullptr);
    CRuzaRibbonCategory* shown = Shown(menu);
    CRuzaRibbonPanelMenuBar& menuBar = menu->GetRibbonMenuBar();
    const CRect right = shown->GetScrollButton(FALSE).GetLayoutRect();
    ASSERT_FALSE(right.IsRectEmpty());
    EXPECT_TRUE(shown->GetScrollButton(TRUE).GetLayoutRect().IsRectEmpty());

    ctltest::MouseMove(menuBar, Centre(right));
    ctltest::MouseDown(menuBar, Centre(right));
    const int afterPress = shown->GetScrollOffset();
    EXPECT_GT(afterPress, 0) << "the press scrolls at once";
    ctltest::Advance(100 * 20);
    const int held = shown->GetScrollOffset();
    EXPECT_GT(held, afterPress) << "the held button repeats";
    ctltest::MouseUp(menuBar, Centre(right));
    EXPECT_FALSE(shown->GetScrollButton(TRUE).GetLayoutRect().IsRectEmpty());
    EXPECT_FALSE(shown->GetPanel(2)->GetRect().IsRectEmpty()) << "the last panel in view";
    EXPECT_FALSE(shown->OnScrollHorz(FALSE)) << "held to the limit";

    // The left button brings it back to the start.
    const CRect left = shown->GetScrollButton(TRUE).GetLayoutRect();
    ctltest::MouseMove(menuBar, Centre(left));
    ctltest::MouseDown(menuBar, Centre(left));
    ctltest::Advance(100 * 30);
    ctltest::MouseUp(menuBar, Centre(left));
    EXPECT_EQ(shown->GetScrollOffset(), 0);
    EXPECT_FALSE(shown->GetPanel(0)->GetRect().IsRectEmpty());
    menu->DestroyWindow();
    Drain();
}

TEST_F(RibbonCategoryPopup, ACollapsedPanelInThePopupOpensItsOwnPopup) {
    CRuzaRibbonPanelMenu* menu = Open(minWidth + 8);
    ASSERT_NE(menu, nullptr);
    CRuzaRibbonCategory* shown = Shown(menu);
    CRuzaRibbonPanel* panel = shown->GetPanel(0);
    ASSERT_TRUE(panel->IsCollapsed());
    CRuzaRibbonDefaultPanelButton& button = panel->GetDefaultButton();
    EXPECT_EQ(button.GetParentPanel(), panel);
    EXPECT_EQ(button.GetToolTipText(), CString(L"Clipboard"));
    CRuzaRibbonPanelMenuBar& menuBar = menu->GetRibbonMenuBar();
    ctltest::MouseMove(menuBar, Centre(button.GetLayoutRect()));
    ctltest::Click(menuBar, Centre(button.GetLayoutRect()));
    ASSERT_TRUE(::IsWindow(menu->GetSafeHwnd()));
    ASSERT_TRUE(button.IsDroppedDown());
    CRuzaRibbonPanelMenu* sub = DYNAMIC_DOWNCAST(CRuzaRibbonPanelMenu, button.GetPopupMenu());
    ASSERT_NE(sub, nullptr);
    ASSERT_NE(sub->GetRibbonMenuBar().GetPanel(), nullptr);
    EXPECT_EQ(sub->GetRibbonMenuBar().GetPanel()->GetCount(), 3);
    // It opens below the button, inside the category's popup.
    CRect buttonScreen = button.GetLayoutRect();
    menuBar.ClientToScreen(&buttonScreen);
    CRect subRect;
    sub->GetWindowRect(&subRect);
    EXPECT_NEAR(subRect.top, buttonScreen.bottom, 2);
    EXPECT_NEAR(subRect.left, buttonScreen.left, 2);
    CRuzaAccessibilityData data;
    ASSERT_TRUE(button.GetAccData(&menuBar, data));
    EXPECT_EQ(data.m_strAccDefAction, CString(L"Close"));
    EXPECT_EQ(data.m_nAccRole, ROLE_SYSTEM_BUTTONDROPDOWNGRID);
    menu->DestroyWindow();
    Drain();
}

TEST_F(RibbonCategoryPopup, AFailedPopupLeavesTheCollapsedButtonAsItWas) {
    category->SetRect(CRect(0, 0, minWidth + 8, height));
    CClientDC dc(&bar);
    category->RecalcLayout(&dc);
    CRuzaRibbonPanel* panel = category->GetPanel(0);
    ASSERT_TRUE(panel->IsCollapsed());
    frame.refuse = TRUE;
    EXPECT_EQ(panel->ShowPopup(), nullptr);
    EXPECT_FALSE(panel->GetDefaultButton().IsDroppedDown());
    EXPECT_EQ(panel->GetDefaultButton().GetPopupMenu(), nullptr);
    frame.refuse = FALSE;
    CRuzaAccessibilityData data;
    ASSERT_TRUE(panel->GetDefaultButton().GetAccData(&bar, data));
    EXPECT_EQ(data.m_strAccDefAction, CString(L"Open"));
}

// On the bar itself the click sends the command at once; its handler
// (here in a plain window) empties or rebuilds the panel before the click
// has unwound.
TEST_F(RibbonCategoryPopup, AHandlerThatEmptiesOrRebuildsItsPanelDuringTheClick) {
    ctltest::CRecordingParent target;
    ASSERT_TRUE(target.CreateEx(0, AfxRegisterWndClass(0), L"target", WS_POPUP, CRect(0, 0, 10, 10), NULL, 0));
    category->SetRect(CRect(0, 0, 2000, height));
    for (BOOL rebuild : {FALSE, TRUE}) {
        SCOPED_TRACE(rebuild);
        CRuzaRibbonPanel* panel = category->GetPanel(0);
        CRuzaRibbonButton* button = DYNAMIC_DOWNCAST(CRuzaRibbonButton, panel->GetElement(0));
        ASSERT_NE(button, nullptr);
        button->SetCommandTarget(&target);
        {
            CClientDC dc(&bar);
            CFont* old = dc.SelectObject(&GetGlobalData().fontRegular);
            category->CleanUpSizes();
            category->RecalcLayout(&dc);
            dc.SelectObject(old);
        }
        ASSERT_FALSE(button->GetLayoutRect().IsRectEmpty());
        const UINT id = button->GetID();
        const CPoint point = button->GetLayoutRect().CenterPoint();
        target.notices.clear();
        target.onNotice = [&](const ctltest::Notice& n) {
            if (n.message != WM_COMMAND || LOWORD(n.wParam) != id) return;
            panel->RemoveAll();
            if (rebuild) panel->Add(new CRuzaRibbonButton(id, L"New", 0, 0));
        };
        category->OnMouseMove(point);
        ASSERT_EQ(panel->GetHighlighted(), button);
        ASSERT_EQ(category->OnLButtonDown(point), button);
        ASSERT_TRUE(button->IsPressed());
        category->OnLButtonUp(point);
        target.onNotice = nullptr;
        ASSERT_EQ(target.Of(WM_COMMAND).size(), 1u) << "the command ran";
        EXPECT_EQ(panel->GetCount(), rebuild ? 1 : 0);
        if (rebuild) {
            EXPECT_FALSE(panel->GetElement(0)->IsPressed()) << "the new button is not left pressed";
        }
        category->OnCancelMode();
        panel->RemoveAll();
        for (UINT i = 0; i < 3; ++i) panel->Add(new CRuzaRibbonButton(2000 + i, L"Again", 0, 0));
    }
    target.DestroyWindow();
}

// A screen reader walks the elements of the category the popup shows: their
// count, the one under a point and what each one says.
TEST_F(RibbonCategoryPopup, AScreenReaderSeesTheShownCategorysElements) {
    CRuzaRibbonPanelMenu* menu = Open(1000);
    ASSERT_NE(menu, nullptr);
    CRuzaRibbonCategory* shown = Shown(menu);
    ASSERT_NE(shown, nullptr);
    CRuzaRibbonPanelMenuBar& menuBar = menu->GetRibbonMenuBar();
    CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*> visible;
    shown->GetVisibleElements(visible);
    ASSERT_GE(visible.GetSize(), 9);
    long count = 0;
    ASSERT_EQ(menuBar.get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, (long)visible.GetSize());

    CRuzaBaseRibbonElement* target = shown->GetPanel(1)->GetElement(2);
    long index = -1;
    for (INT_PTR i = 0; i < visible.GetSize(); ++i)
        if (visible[i] == target) index = (long)i;
    ASSERT_GE(index, 0);
    CPoint at = target->GetLayoutRect().CenterPoint();
    menuBar.ClientToScreen(&at);
    VARIANT child;
    VariantInit(&child);
    ASSERT_EQ(menuBar.accHitTest(at.x, at.y, &child), S_OK);
    ASSERT_EQ(child.vt, VT_I4);
    EXPECT_EQ(child.lVal, index + 1);
    BSTR name = NULL;
    ASSERT_EQ(menuBar.get_accName(child, &name), S_OK);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(CString(name), CString(L"Clear all"));
    SysFreeString(name);
    menu->DestroyWindow();
    Drain();
}

// Escape closes the category popup and gives the keyboard to the frame,
// wherever the focus was.
TEST_F(RibbonCategoryPopup, EscapeGivesTheKeyboardBackToTheFrame) {
    CRuzaRibbonPanelMenu* menu = Open(1000);
    ASSERT_NE(menu, nullptr);
    const HWND hwnd = menu->GetSafeHwnd();
    bar.SetFocus();
    ASSERT_EQ(::GetFocus(), bar.GetSafeHwnd());
    menu->SendMessage(WM_KEYDOWN, VK_ESCAPE);
    Drain();
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(::GetFocus(), frame.GetSafeHwnd());
}

// A command update of the popup reaches the shown category's elements, and
// a popup opened while the ribbon shows key tips shows the category's.
TEST_F(RibbonCategoryPopup, ACommandUpdateReachesTheShownCategoryAndShowsItsKeyTips) {
    ASSERT_TRUE(bar.ShowKeyTips(category, FALSE));
    CRuzaRibbonPanelMenu* menu = Open(1000);
    ASSERT_NE(menu, nullptr);
    CRuzaRibbonCategory* shown = Shown(menu);
    ASSERT_NE(shown, nullptr);
    CRuzaBaseRibbonElement* copy = shown->GetPanel(1)->GetElement(2);
    ASSERT_FALSE(copy->IsDisabled());
    // No handler for the commands: the update disables them.
    frame.m_bAutoMenuEnable = TRUE;
    menu->GetRibbonMenuBar().SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    frame.m_bAutoMenuEnable = FALSE;
    EXPECT_TRUE(copy->IsDisabled());
    EXPECT_EQ(bar.GetKeyTipTarget(), shown) << "the shown category's key tips";
    menu->SendMessage(WM_CLOSE);
    Drain();
}

// A press in the popup closes the sub-menu a button of the shown category
// has open, whichever panel the press lands in.
TEST_F(RibbonCategoryPopup, APressClosesTheSubMenuOfAButtonOfTheShownCategory) {
    auto* more = new CRuzaRibbonButton(2090, L"More", 0, 0);
    ASSERT_TRUE(more->AddSubItem(new CRuzaRibbonButton(2091, L"Deep")));
    ASSERT_TRUE(category->GetPanel(0)->Add(more));
    CRuzaRibbonPanelMenu* menu = Open(1000);
    ASSERT_NE(menu, nullptr);
    CRuzaRibbonCategory* shown = Shown(menu);
    CRuzaBaseRibbonElement* copy = shown->FindByID(2090);
    ASSERT_NE(copy, nullptr);
    copy->OnShowPopupMenu();
    ctltest::Pump();
    ASSERT_NE(copy->GetPopupMenu(), nullptr);
    const HWND hwndSub = copy->GetPopupMenu()->GetSafeHwnd();
    EXPECT_EQ(menu->GetRibbonMenuBar().GetDroppedDownButton(), copy);
    CRuzaRibbonPanelMenuBar& menuBar = menu->GetRibbonMenuBar();
    const CRect far = shown->GetPanel(2)->GetElement(0)->GetLayoutRect();
    ctltest::MouseDown(menuBar, far.CenterPoint());
    EXPECT_FALSE(::IsWindow(hwndSub));
    EXPECT_EQ(copy->GetPopupMenu(), nullptr);
    ctltest::MouseUp(menuBar, far.CenterPoint());
    Drain();
}

// While a button of the shown category has its sub-menu open, moving the
// mouse over the popup highlights nothing else.
TEST_F(RibbonCategoryPopup, AnOpenSubMenuKeepsTheHighlightWhereItIs) {
    auto* more = new CRuzaRibbonButton(2090, L"More", 0, 0);
    ASSERT_TRUE(more->AddSubItem(new CRuzaRibbonButton(2091, L"Deep")));
    ASSERT_TRUE(category->GetPanel(0)->Add(more));
    CRuzaRibbonPanelMenu* menu = Open(1000);
    ASSERT_NE(menu, nullptr);
    CRuzaRibbonCategory* shown = Shown(menu);
    CRuzaBaseRibbonElement* copy = shown->FindByID(2090);
    ASSERT_NE(copy, nullptr);
    CRuzaRibbonPanelMenuBar& menuBar = menu->GetRibbonMenuBar();
    CRuzaBaseRibbonElement* other = shown->GetPanel(2)->GetElement(0);
    ctltest::MouseMove(menuBar, Centre(other->GetLayoutRect()));
    ASSERT_TRUE(other->IsHighlighted()) << "highlighted while no sub-menu is open";
    ctltest::MouseMove(menuBar, Centre(copy->GetLayoutRect()));
    copy->OnShowPopupMenu();
    ctltest::Pump();
    ASSERT_NE(copy->GetPopupMenu(), nullptr);
    ctltest::MouseMove(menuBar, Centre(other->GetLayoutRect()));
    EXPECT_FALSE(other->IsHighlighted());
    EXPECT_NE(copy->GetPopupMenu(), nullptr) << "the sub-menu stays";
    copy->ClosePopupMenu();
    menu->SendMessage(WM_CLOSE);
    Drain();
}

// A category popup opened under the cursor highlights nothing until the
// cursor moved ten pixels, as a panel's popup does.
TEST_F(RibbonCategoryPopup, OpenedUnderTheCursorItHighlightsNothingUntilTheCursorMovedTenPixels) {
    // Where an element will be: opened once to learn the place.
    CRuzaRibbonPanelMenu* probe = Open(1000);
    ASSERT_NE(probe, nullptr);
    CPoint at = Centre(Shown(probe)->GetPanel(1)->GetElement(0)->GetLayoutRect());
    probe->GetRibbonMenuBar().ClientToScreen(&at);
    probe->DestroyWindow();
    Drain();

    TavMouseInput(MOUSEEVENTF_MOVE, at.x, at.y);
    ctltest::Pump();
    CRuzaRibbonPanelMenu* menu = Open(1000);
    ASSERT_NE(menu, nullptr);
    CRuzaBaseRibbonElement* target = Shown(menu)->GetPanel(1)->GetElement(0);
    CPoint check = Centre(target->GetLayoutRect());
    menu->GetRibbonMenuBar().ClientToScreen(&check);
    ASSERT_EQ(check, at) << "opened at the same place";
    for (int dx : {3, 6, 9}) {
        TavMouseInput(MOUSEEVENTF_MOVE, at.x + dx, at.y);
        ctltest::Pump();
        EXPECT_FALSE(target->IsHighlighted()) << dx;
    }
    TavMouseInput(MOUSEEVENTF_MOVE, at.x + 10, at.y);
    ctltest::Pump();
    EXPECT_TRUE(target->IsHighlighted()) << "ten pixels away";
    TavMouseInput(MOUSEEVENTF_MOVE, at.x, at.y);
    ctltest::Pump();
    EXPECT_TRUE(target->IsHighlighted()) << "back at the start once it moved away";
    menu->DestroyWindow();
    Drain();
}

namespace {

// A look that notes the control's fill and border.
class CControlLookProbe : public CRuzaVisualManager {
    DECLARE_DYNCREATE(CControlLookProbe)
public:
    static std::vector<CString> calls;
    void OnFillRibbonMenuArea(CDC* pDC, CRuzaRibbonPanelMenu* menu, CRect rect) override {
        calls.push_back(L"fill");
        CRuzaVisualManager::OnFillRibbonMenuArea(pDC, menu, rect);
    }
    void OnDrawControlBorder(CDC*, CRect, CWnd*, BOOL) override { calls.push_back(L"border"); }
};
IMPLEMENT_DYNCREATE(CControlLookProbe, CRuzaVisualManager)
std::vector<CString> CControlLookProbe::calls;

}  // namespace

// A bar in control mode is a child control: framed, its elements inside
// the frame, the arrows, Home and End walk its elements and Tab does not,
// and a click runs the command while the bar stays and keeps the focus. In
// a popup the same bar walks with Tab only.
TEST_F(RibbonCategoryPopup, AControlModeBarStaysFocusedWalksByArrowsAndFramesItself) {
    CRuzaRibbonElementArray elements;
    for (UINT i = 0; i < 3; ++i) {
        elements.Add(new CRuzaRibbonButton(3000 + i, i == 0 ? L"Cut" : i == 1 ? L"Copy" : L"Paste", 0, -1));
        elements[i]->SetParentCategory(category);
    }
    for (const BOOL control : {TRUE, FALSE}) {
        CRuzaRibbonPanelMenuBar ctl(&bar, elements, FALSE);
        ctl.SetControlMode(control);
        ASSERT_TRUE(ctl.Create(AfxRegisterWndClass(0), _T(""), WS_CHILD | WS_VISIBLE, CRect(20, 150, 220, 260), &frame, 7));
        ctl.AdjustLocations();
        CRuzaRibbonPanel* panel = ctl.GetPanel();
        ASSERT_EQ(panel->GetCount(), 3);
        CRuzaBaseRibbonElement* first = panel->GetElement(0);
        ASSERT_FALSE(first->GetLayoutRect().IsRectEmpty());
        if (control) EXPECT_GE(first->GetLayoutRect().left, 1) << "inside the frame";

        panel->SetFocused(first);
        struct KeyCase {
            UINT vk;
            BOOL offered;
            int focused;  // the element focused after an offered key
        };
        const KeyCase keys[] = {{VK_END, control, 2}, {VK_HOME, control, 0}, {VK_DOWN, control, 1}, {VK_TAB, !control, 1}};
        for (const KeyCase& k : keys) {
            MSG msg = {ctl.GetSafeHwnd(), WM_KEYDOWN, k.vk, 0};
            const CRuzaBaseRibbonElement* before = panel->GetFocused();
            const BOOL eaten = ctl.PreTranslateMessage(&msg);
            // A key the panel leaves goes on to the toolbar's handling, whose
            // dialog-like input takes it; only the offered ones move the focus.
            if (k.offered) EXPECT_TRUE(eaten) << control << " key " << k.vk;
            if (k.offered)
                EXPECT_EQ(panel->GetFocused(), panel->GetElement(k.focused)) << control << " key " << k.vk;
            else
                EXPECT_EQ(panel->GetFocused(), before) << control << " key " << k.vk;
        }

        if (control) {
            CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CControlLookProbe));
            CControlLookProbe::calls.clear();
            ctl.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
            EXPECT_EQ(CControlLookProbe::calls, (std::vector<CString>{L"fill", L"border"}));
            CRuzaVisualManager::SetDefaultManager(NULL);

            frame.SetFocus();
            ctltest::MouseMove(ctl, first->GetLayoutRect().CenterPoint());
            ctltest::Click(ctl, first->GetLayoutRect().CenterPoint());
            Drain();
            EXPECT_TRUE(::IsWindow(ctl.GetSafeHwnd())) << "the control stays";
            EXPECT_EQ(::GetFocus(), ctl.GetSafeHwnd());
            EXPECT_EQ(frame.commands, (std::vector<UINT>{3000}));
        }
        ctl.DestroyWindow();
    }
    for (INT_PTR i = 0; i < elements.GetSize(); ++i) delete elements[i];
}

namespace {

// A look that notes which popup bar a category names while it is drawn.
class CCategoryBackProbe : public CRuzaVisualManager {
    DECLARE_DYNCREATE(CCategoryBackProbe)
public:
    static std::vector<CRuzaRibbonPanelMenuBar*> shownBy;
    void OnDrawRibbonCategory(CDC* pDC, CRuzaRibbonCategory* category, CRect rect) override {
        shownBy.push_back(category->GetParentMenuBar());
        CRuzaVisualManager::OnDrawRibbonCategory(pDC, category, rect);
    }
};
IMPLEMENT_DYNCREATE(CCategoryBackProbe, CRuzaVisualManager)
std::vector<CRuzaRibbonPanelMenuBar*> CCategoryBackProbe::shownBy;

}  // namespace

// A collapsed panel's popup has its category drawn as its background, the
// category naming the popup's bar while the look draws it (the looks draw a
// popup's background from it), and nothing after.
TEST_F(RibbonCategoryPopup, APanelPopupsCategoryBackgroundNamesThePopupWhileDrawn) {
    CRuzaRibbonPanel* panel = category->GetPanel(0);
    ASSERT_NE(panel, nullptr);
    auto* menu = new CRuzaRibbonPanelMenu(panel);
    CPoint at(0, 130);
    bar.ClientToScreen(&at);
    ASSERT_TRUE(menu->Create(&bar, at.x, at.y, (HMENU)NULL));
    ctltest::Pump();
    CRuzaRibbonPanelMenuBar& menuBar = menu->GetRibbonMenuBar();
    CRuzaRibbonCategory* drawn = menuBar.GetPanel()->GetParentCategory();
    ASSERT_NE(drawn, nullptr);
    CRuzaRibbonPanelMenuBar* before = drawn->GetParentMenuBar();
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CCategoryBackProbe));
    CCategoryBackProbe::shownBy.clear();
    menuBar.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    CRuzaVisualManager::SetDefaultManager(NULL);
    EXPECT_EQ(CCategoryBackProbe::shownBy, (std::vector<CRuzaRibbonPanelMenuBar*>{&menuBar}));
    EXPECT_EQ(drawn->GetParentMenuBar(), before) << "the link is given back";
    menu->DestroyWindow();
    Drain();
}
