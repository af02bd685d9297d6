// Tooltips of the ribbon: hovering an element of the bar, of the quick
// access toolbar or of a popup shows its tip after the delay, with the
// description, the F1 prompt and the element's image the bar gives it.
#include "RibbonTestSupport.h"

#include "ui/foundation/RuzaToolTipCtrl.h"
#include "ui/ribbon/RuzaRibbonCategoryScroll.h"
#include "ui/ribbon/RuzaRibbonPanelMenu.h"
#include "ui/ribbon/RuzaRibbonPanelMenuBar.h"
#include "ui/ribbon/RuzaRibbonQuickAccessToolbar.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The ids tell the commands apart where one is compared: kOpen is the help id the F1 tests expect,
// and kSave stands in for another command that has help when kOpen has none.
constexpr UINT kOpen = 7001;
constexpr UINT kSave = 7002;
constexpr UINT kMore = 0;  // menu only: no command to disable it
constexpr UINT kInner = 7010;
// The two icon colours differ so that a pixel found in a tip shows which button's image was drawn;
// the match in Shows is exact.
constexpr COLORREF kSaveIcon = RGB(200, 40, 60);
constexpr COLORREF kInnerIcon = RGB(30, 160, 70);

// A 16 x 16 icon of one colour; the button that gets it destroys it.
HICON SolidIcon(COLORREF colour) {
    // The bitmap is made for the screen DC because one made for a fresh memory DC would be
    // monochrome and lose the colour.
    HDC screen = ::GetDC(NULL);
    HBITMAP image = ::CreateCompatibleBitmap(screen, 16, 16);
    HDC dc = ::CreateCompatibleDC(screen);
    // The old bitmap is kept so it can go back before the DC is deleted; a bitmap still selected
    // into a DC cannot be deleted.
    HGDIOBJ old = ::SelectObject(dc, image);
    HBRUSH brush = ::CreateSolidBrush(colour);
    RECT all = {0, 0, 16, 16};
    ::FillRect(dc, &all, brush);
    ::DeleteObject(brush);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::ReleaseDC(NULL, screen);
    HBITMAP mask = ::CreateBitmap(16, 16, 1, 1, NULL);  // all opaque
    ICONINFO info = {TRUE, 0, 0, mask, image};
    // CreateIconIndirect copies both bitmaps, so they are deleted here and the caller gets only
    // the icon to look after.
    HICON icon = ::CreateIconIndirect(&info);
    ::DeleteObject(mask);
    ::DeleteObject(image);
    return icon;
}

// A button that notes, when pressed, whether the bar's tip still shows.
class CPressProbeButton : public CRuzaRibbonButton {
public:
    CPressProbeButton(UINT id, LPCTSTR text) : CRuzaRibbonButton(id, text) {}
    void OnLButtonDown(CPoint point) override {
        // The tip is looked at before the base class handles the press, so the flag holds what was
        // on screen when the press arrived, not what the button's own action left behind.
        CToolTipCtrl* tip = GetTopLevelRibbonBar()->GetToolTip();
        tipShownAtPress = tip != NULL && tip->IsWindowVisible();
        CRuzaRibbonButton::OnLButtonDown(point);
    }
    // Starts as TRUE so that a press that never reaches the button fails the test instead of
    // passing it.
    BOOL tipShownAtPress = TRUE;
};

// A frame that keeps the help requests it gets.
class CHelpFrame : public ribbontest::CRibbonFrame {
public:
    std::vector<LPARAM> helpRequests;

protected:
    // Records the lParam, which carries the help id, and returns TRUE as handled, so the request
    // goes no further than this frame.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMANDHELP) {
            helpRequests.push_back(lParam);
            return TRUE;
        }
        return CRibbonFrame::WindowProc(message, wParam, lParam);
    }
};

// Each test starts with a frame whose bar has one panel of four buttons: Open with a description,
// Save with its own icon, More with a popup holding Inner, and the press probe. Tests move the
// mouse with Hover and then read the one tooltip control of the bar, or that of the popup.
class RibbonToolTipTest : public ribbontest::RibbonFrameTest<CRuzaRibbonBar, CHelpFrame> {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        OpenFrame(CRect(40, 40, 1240, 640));
        // A failed ASSERT inside OpenFrame returns only from OpenFrame, so SetUp has to stop by
        // itself before it uses the frame.
        if (HasFatalFailure()) return;
        open = new CRuzaRibbonButton(kOpen, L"Open", 1);
        open->SetToolTipText(L"Open a file");
        open->SetDescription(L"Opens a damaged file to repair it.");
        save = new CRuzaRibbonButton(kSave, SolidIcon(kSaveIcon), L"Save", TRUE, FALSE);
        save->SetToolTipText(L"Save");
        more = new CRuzaRibbonButton(kMore, L"More", 0);
        more->SetToolTipText(L"More");
        auto* inner = new CRuzaRibbonButton(kInner, SolidIcon(kInnerIcon), L"Inner", TRUE, FALSE);
        inner->SetToolTipText(L"Inner tip");
        more->AddSubItem(inner);
        probe = new CPressProbeButton(7004, L"Probe");
        probe->SetToolTipText(L"Probe");
        panel = ribbontest::AddHomePanel(bar, L"File", {open, save, more, probe});
        // The tests aim at the centres of the buttons' rectangles, so the layout must run after
        // the buttons are added.
        Relayout();
        ::SetActiveWindow(frame.GetSafeHwnd());
    }
    // Null when the bar has no tooltip or one of another class, so a test should check it before
    // relying on it.
    CRuzaToolTipCtrl* Tip() { return DYNAMIC_DOWNCAST(CRuzaToolTipCtrl, bar.GetToolTip()); }
    // Rests the mouse on the point of the window long enough for a tip.
    void Hover(CWnd& wnd, CPoint point) {
        ctltest::MouseMove(wnd, point);
        ctltest::Advance(800);
    }
    CString Label(CWnd* tip) {
        CString text;
        tip->GetWindowText(text);
        return text;
    }
    // Whether the tip shows the colour somewhere (its image).
    static BOOL Shows(CWnd* tip, COLORREF colour) {
        // Paints what is still pending first, since the loop below reads the pixels actually on
        // the window.
        tip->UpdateWindow();
        CRect client;
        tip->GetClientRect(client);
        CClientDC dc(tip);
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x)
                if (dc.GetPixel(x, y) == colour) return TRUE;
        return FALSE;
    }

    CRuzaRibbonPanel* panel = nullptr;
    CRuzaRibbonButton* open = nullptr;
    CRuzaRibbonButton* save = nullptr;
    CRuzaRibbonButton* more = nullptr;
    CPressProbeButton* probe = nullptr;
};

TEST_F(RibbonToolTipTest, HoveringAnElementOfTheBarOrTheToolbarShowsItsTipAfterTheDelay) {
    // Save now stands both in the panel and on the toolbar, and the same label and image are
    // expected from either place.
    ASSERT_TRUE(bar.GetQuickAccessToolbar().Add(save));
    Relayout();
    CRuzaToolTipCtrl* tip = Tip();
    ASSERT_NE(tip, nullptr) << "the layer's own tooltip without a tooltip manager";
    CRuzaBaseRibbonElement* qatSave = bar.GetQuickAccessToolbar().GetButton(0);
    struct Case {
        const CRuzaBaseRibbonElement* element;
        LPCTSTR label;
        LPCTSTR description;
        COLORREF image;  // CLR_INVALID: not probed
    };
    // Open is given an image index rather than an icon of known colour, so its image is not
    // probed.
    const Case cases[] = {
        {open, L"Open a file", L"Opens a damaged file to repair it.", CLR_INVALID},
        {save, L"Save", L"", kSaveIcon},
        {qatSave, L"Save", L"", kSaveIcon},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_FALSE(c.element->GetRect().IsRectEmpty());
        // The move and the wait are separate here, unlike in Hover, to look at the tip in between.
        // From the second case on, the previous element's tip was showing, so this also checks
        // that moving to another element hides it.
        ctltest::MouseMove(bar, c.element->GetRect().CenterPoint());
        EXPECT_FALSE(tip->IsWindowVisible()) << "not at once";
        ctltest::Advance(800);
        ASSERT_TRUE(tip->IsWindowVisible());
        EXPECT_EQ(Label(tip), CString(c.label));
        EXPECT_EQ(tip->GetDescription(), CString(c.description));
        if (c.image != CLR_INVALID) EXPECT_TRUE(Shows(tip, c.image)) << "the element's image";
    }
    // A click ends the tip; leaving the bar too.
    ctltest::Click(bar, open->GetRect().CenterPoint());
    EXPECT_FALSE(tip->IsWindowVisible());
    // One pixel beside the click is a real move that stays within the same button.
    Hover(bar, open->GetRect().CenterPoint() + CPoint(1, 0));
    EXPECT_FALSE(tip->IsWindowVisible()) << "quiet after the click until the mouse leaves the element";
    Hover(bar, save->GetRect().CenterPoint());
    EXPECT_TRUE(tip->IsWindowVisible());
    ctltest::MouseMove(frame, CPoint(600, 400));
    ctltest::Advance(300);
    EXPECT_FALSE(tip->IsWindowVisible());
}

// The mouse reaching a category's scroll button ends the bar's tip.
TEST_F(RibbonToolTipTest, EnteringACategoryScrollButtonEndsTheBarsTip) {
    CRuzaRibbonCategory* category = bar.GetActiveCategory();
    ASSERT_NE(category, nullptr);
    CRuzaRibbonCategoryScroll& scroll = category->GetScrollButton(FALSE);
    Hover(bar, open->GetRect().CenterPoint());
    ASSERT_TRUE(Tip()->IsWindowVisible());
    // The button gets a rectangle by hand and is told of the move directly, with (610, 30) inside
    // it. The bar itself sees no mouse move, so the tip can end only through the scroll button's
    // handling.
    scroll.SetRect(CRect(600, 10, 620, 60));
    scroll.OnMouseMove(CPoint(610, 30));
    EXPECT_TRUE(scroll.IsHighlighted());
    EXPECT_FALSE(Tip()->IsWindowVisible());
    // The button belongs to the category, so the made-up rectangle is taken away again.
    scroll.SetRect(CRect());
}

TEST_F(RibbonToolTipTest, APressEndsTheTipBeforeTheElementActs) {
    // The tip has to be showing first; otherwise a FALSE from the probe would prove nothing.
    Hover(bar, probe->GetRect().CenterPoint());
    ASSERT_TRUE(Tip()->IsWindowVisible());
    ctltest::Click(bar, probe->GetRect().CenterPoint());
    EXPECT_FALSE(probe->tipShownAtPress) << "an element may open a menu on the press";
}

TEST_F(RibbonToolTipTest, TheBarsOptionsGiveTheDescriptionTheF1PromptAndTheHelpCommand) {
    struct Case {
        BOOL descriptions;
        BOOL f1;
        std::vector<UINT> helpIDs;
        LPCTSTR description;
        LPCTSTR extra;
        UINT helpID;
    };
    // An empty id list sets no limit on which commands have F1 help, while a filled one admits
    // just its members. In the last case the list holds 7002 and the mouse is on 7001, so the
    // prompt is empty and the help id is 0 although F1 help is on.
    const Case cases[] = {
        {TRUE, FALSE, {}, L"Opens a damaged file to repair it.", L"", 0},
        {FALSE, FALSE, {}, L"", L"", 0},
        {TRUE, TRUE, {}, L"Opens a damaged file to repair it.", L"Press F1 for more help.", kOpen},
        {TRUE, TRUE, {kOpen}, L"Opens a damaged file to repair it.", L"Press F1 for more help.", kOpen},
        {TRUE, TRUE, {kSave}, L"Opens a damaged file to repair it.", L"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.descriptions << " " << c.f1 << " " << c.helpIDs.size());
        bar.EnableToolTipDescriptions(c.descriptions);
        bar.EnableToolTipsF1Help(c.f1, L"Press F1 for more help.");
        CList<UINT, UINT> ids;
        for (UINT id : c.helpIDs) ids.AddTail(id);
        bar.SetHelpIDs(ids);
        // The mouse leaves the bar before each case so that the next hover enters Open anew and
        // brings up a tip under the options just set.
        ctltest::MouseMove(frame, CPoint(600, 400));
        ctltest::Advance(300);
        Hover(bar, open->GetRect().CenterPoint());
        CRuzaToolTipCtrl* tip = Tip();
        ASSERT_TRUE(tip != nullptr && tip->IsWindowVisible());
        EXPECT_EQ(tip->GetDescription(), CString(c.description));
        EXPECT_EQ(tip->GetExtraText(), CString(c.extra));
        EXPECT_EQ(bar.GetToolTipHelpID(), c.helpID);
    }
    // The tip gone, no command is offered for F1.
    ctltest::MouseMove(frame, CPoint(600, 400));
    ctltest::Advance(300);
    EXPECT_EQ(bar.GetToolTipHelpID(), 0u);
}

TEST_F(RibbonToolTipTest, F1OnACommandsTipAsksTheFrameForItsHelp) {
    bar.EnableToolTipsF1Help(TRUE, L"Press F1 for more help.");
    ctltest::Key(VK_F1);
    EXPECT_TRUE(frame.helpRequests.empty()) << "no tip, no command";
    Hover(bar, open->GetRect().CenterPoint());
    ASSERT_TRUE(Tip()->IsWindowVisible());
    ctltest::Key(VK_F1);
    // Command help ids are the command plus 0x10000, so 7001 arrives as 72537. Comparing the whole
    // vector also shows that exactly one request came, none of them from the first key press.
    EXPECT_EQ(frame.helpRequests, (std::vector<LPARAM>{0x10000 + kOpen}));
    EXPECT_FALSE(Tip()->IsWindowVisible()) << "the tip gives way to the help";
    EXPECT_EQ(bar.GetToolTipHelpID(), 0u);
}

TEST_F(RibbonToolTipTest, TipsSwitchedOffShowNone) {
    bar.SetShowToolTips(FALSE);
    Hover(bar, open->GetRect().CenterPoint());
    EXPECT_FALSE(Tip()->IsWindowVisible());
    bar.SetShowToolTips(TRUE);
    // Hovers Save rather than Open, where the mouse already rests, so that it enters a new element
    // once tips are back on.
    Hover(bar, save->GetRect().CenterPoint());
    EXPECT_TRUE(Tip()->IsWindowVisible());
}

TEST_F(RibbonToolTipTest, AnItemOfAButtonsPopupShowsItsTip) {
    ASSERT_FALSE(more->GetRect().IsRectEmpty());
    more->OnShowPopupMenu();
    ctltest::Pump();
    auto* menu = DYNAMIC_DOWNCAST(CRuzaRibbonPanelMenu, more->GetPopupMenu());
    ASSERT_NE(menu, nullptr) << "the drop-down opened";
    CRuzaRibbonPanelMenuBar& items = menu->GetRibbonMenuBar();
    // The popup's bar has a tooltip of its own, so Tip(), which asks the ribbon bar, would look at
    // the wrong one.
    auto* tip = DYNAMIC_DOWNCAST(CRuzaToolTipCtrl, items.GetToolTip());
    ASSERT_NE(tip, nullptr);
    CRuzaBaseRibbonElement* copy = items.GetPanel()->GetElement(0);
    ASSERT_NE(copy, nullptr);
    // Away from where the popup opened first, then onto the item.
    ctltest::MouseMove(items, copy->GetRect().CenterPoint() + CPoint(0, 40));
    Hover(items, copy->GetRect().CenterPoint());
    ASSERT_TRUE(tip->IsWindowVisible());
    EXPECT_EQ(Label(tip), CString(L"Inner tip"));
    EXPECT_TRUE(Shows(tip, kInnerIcon)) << "the item's image";
}

// The mouse moves a popup's tooltip hears.
int g_relayedMoves = 0;
// The window procedure that CountRelays replaces; it is global because a window procedure has no
// access to the fixture.
WNDPROC g_tipProc = NULL;
LRESULT CALLBACK CountRelays(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The lParam of TTM_RELAYEVENT points to the relayed MSG. Other relayed messages are not
    // counted, and everything is passed on so the tooltip keeps working.
    if (message == TTM_RELAYEVENT && reinterpret_cast<const MSG*>(lParam)->message == WM_MOUSEMOVE) ++g_relayedMoves;
    return ::CallWindowProc(g_tipProc, hwnd, message, wParam, lParam);
}

TEST_F(RibbonToolTipTest, APopupRelaysEachMouseMoveToItsTipOnce) {
    more->OnShowPopupMenu();
    ctltest::Pump();
    auto* menu = DYNAMIC_DOWNCAST(CRuzaRibbonPanelMenu, more->GetPopupMenu());
    ASSERT_NE(menu, nullptr);
    CRuzaRibbonPanelMenuBar& items = menu->GetRibbonMenuBar();
    ASSERT_NE(items.GetToolTip(), nullptr);
    const HWND tip = items.GetToolTip()->GetSafeHwnd();
    // SetWindowLongPtr returns the procedure it replaces, which CountRelays needs for forwarding.
    // No ASSERT stands between this and the restoring call, as its early return would leave the
    // hook in place.
    g_tipProc = (WNDPROC)::SetWindowLongPtr(tip, GWLP_WNDPROC, (LONG_PTR)&CountRelays);
    // Reset after the popup has opened, so only the single move below counts: 0 would mean the tip
    // hears nothing, 2 that the move is relayed twice.
    g_relayedMoves = 0;
    ctltest::MouseMove(items, items.GetPanel()->GetElement(0)->GetRect().CenterPoint());
    ::SetWindowLongPtr(tip, GWLP_WNDPROC, (LONG_PTR)g_tipProc);
    EXPECT_EQ(g_relayedMoves, 1);
}

}  // namespace
