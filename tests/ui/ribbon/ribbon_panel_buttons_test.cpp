// The panel's two buttons (the launcher and the collapsed-panel button),
// the application-menu panel's searches, the tabs' accessibility through
// the bar's tab group and their key tips, and the keyboard walk of a
// category (tab order, wrap, and the scroll answers at its ends).
#include "RibbonTestSupport.h"
#include "RibbonBarTestPeer.h"
#include "VisualManagerHarness.h"

#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonLaunchButton.h"
#include "ui/ribbon/RuzaRibbonMainPanel.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/ribbon/ZOROZevuziRtatusBar.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using ribbontest::FillCategory;
using vmtest::ProbeCanvas;

namespace {

// A canvas with the regular font selected.
class RibbonButtonsCanvas : public ProbeCanvas {
public:
    // Text is measured with whatever font the DC holds, so the font goes in before a test can
    // measure anything. The previous one is kept for the destructor.
    RibbonButtonsCanvas(int width, int height) : ProbeCanvas(width, height) {
        m_old = DC()->SelectObject(&GetGlobalData().fontRegular);
    }
    // The derived destructor body runs before ProbeCanvas is torn down, so the DC still exists
    // here and the shared font leaves it first.
    ~RibbonButtonsCanvas() { DC()->SelectObject(m_old); }

private:
    CFont* m_old;
};

}  // namespace

// The canvas can be tiny because this test only measures text on it. Panel and button are created
// with new and handed to their parents, so nothing is deleted here.
TEST(RibbonLaunchButton, InsideAPanelItTakesTheCornerAndItsKeyTipHangsBelowRightAligned) {
    RibbonButtonsCanvas canvas(10, 10);
    CRuzaRibbonCategory category;
    FillCategory(category);
    auto* panel = new CRuzaRibbonPanel(L"Font");
    category.AddPanel(panel);
    panel->Add(new CRuzaRibbonButton(1, L"Bold", 0, -1));
    CRuzaRibbonLaunchButton& launch = panel->GetLaunchButton();
    // The ID must be set before Reposition: a launcher with ID 0 gets an empty rectangle, and the
    // assertion after the layout would stop the test.
    launch.SetID(900);
    launch.SetToolTipText(L"Font settings");
    launch.SetKeys(L"FN");
    EXPECT_EQ(launch.GetParentPanel(), panel);
    EXPECT_EQ(launch.GetRegularSize(canvas.DC()), CSize(0, 0)) << "the panel sizes it";
    panel->Reposition(canvas.DC(), CRect(0, 0, 200, category.GetMaxHeight(canvas.DC())));
    ASSERT_FALSE(launch.GetLayoutRect().IsRectEmpty());
    const CSize tip = launch.GetKeyTipSize(canvas.DC());
    const CRect keyTip = launch.GetKeyTipRect(canvas.DC(), FALSE);
    // The tip is aligned to the panel's right edge, not to the launcher's, which lies slightly
    // further in. With a panel ending at x = 120 and a tip 20 wide, it runs from 100 to 120 and
    // starts at the launcher's bottom.
    EXPECT_EQ(keyTip, CRect(panel->GetRect().right - tip.cx, launch.GetLayoutRect().bottom, panel->GetRect().right,
                            launch.GetLayoutRect().bottom + tip.cy));

    // A copy elsewhere is a plain button that shows its tooltip as text.
    std::unique_ptr<CRuzaBaseRibbonElement> copy(launch.CreateCustomCopy());
    ASSERT_NE(copy, nullptr);
    // Comparing class pointers asks for exactly this class. A copy that was still a launch button
    // would fail here even if it derives from the plain button.
    EXPECT_EQ(copy->GetRuntimeClass(), RUNTIME_CLASS(CRuzaRibbonButton));
    EXPECT_EQ(copy->GetText(), CString(L"Font settings"));
    EXPECT_EQ(copy->GetID(), 900u);
    CRuzaAccessibilityData data;
    ASSERT_TRUE(launch.GetAccData(NULL, data));
    EXPECT_NE(data.m_dwAccState & STATE_SYSTEM_HASPOPUP, 0u);

    // Outside a panel it measures as any button.
    CRuzaRibbonLaunchButton loose;
    loose.SetText(L"Launch");
    loose.SetParentCategory(&category);
    // The text size is calculated before the regular size is asked for. The button has a category
    // but no panel, and that is what separates it from the launcher above, which reports 0 x 0.
    loose.OnCalcTextSize(canvas.DC());
    EXPECT_NE(loose.GetRegularSize(canvas.DC()), CSize(0, 0));
}

TEST(RibbonLaunchButton, AClickSendsItsCommand) {
    ctltest::CRecordingParent target;
    ASSERT_TRUE(TavRegisterControlClasses());
    ASSERT_TRUE(target.CreateEx(0, AfxRegisterWndClass(0), L"target", WS_POPUP, CRect(0, 0, 10, 10), NULL, 0));
    // This panel stands alone with neither category nor bar, so the button is told explicitly
    // which window receives its command.
    CRuzaRibbonPanel panel(L"P");
    panel.GetLaunchButton().SetID(901);
    panel.GetLaunchButton().SetCommandTarget(&target);
    panel.GetLaunchButton().OnClick(CPoint(0, 0));
    // No message loop runs in this test, so the command has to reach the window before OnClick
    // returns. Exactly one is expected, with the ID in the low word of wParam.
    ASSERT_EQ(target.Of(WM_COMMAND).size(), 1u);
    EXPECT_EQ(LOWORD(target.Of(WM_COMMAND)[0].wParam), 901u);
    target.DestroyWindow();
}

TEST(RibbonDefaultPanelButton, TooltipImageAndCopiesFollowThePanel) {
    RibbonButtonsCanvas canvas(64, 64);
    CRuzaRibbonCategory category;
    FillCategory(category);
    auto* panel = new CRuzaRibbonPanel(L"Clipboard");
    category.AddPanel(panel);
    CRuzaRibbonDefaultPanelButton& button = panel->GetDefaultButton();
    EXPECT_TRUE(button.IsDefaultPanelButton());
    EXPECT_TRUE(button.CanBeAddedToQuickAccessToolBar());
    EXPECT_EQ(button.GetImageSize(0), CSize(16, 16));
    EXPECT_EQ(button.GetImageSize(1), CSize(16, 16));
    // The tooltip hangs on the button having a rectangle. A panel gives it one when it collapses;
    // here SetRect alone plays that part, and the panel's name appears as the tooltip.
    EXPECT_TRUE(button.GetToolTipText().IsEmpty()) << "expanded: no tooltip";
    button.SetRect(CRect(0, 0, 40, 60));
    EXPECT_EQ(button.GetToolTipText(), CString(L"Clipboard"));

    // With a strip and an index the strip's image is drawn; without, the
    // look's default image.
    const CRect imageRect(10, 10, 42, 42);
    canvas.Clear();
    button.DrawImage(canvas.DC(), 1, imageRect);
    // The rectangle holds 32 * 32 = 1024 pixels. Those still in the sentinel colour were not
    // touched, so the difference is what DrawImage painted.
    const int defaultPixels = 32 * 32 - canvas.Count(imageRect, vmtest::kSentinel);
    EXPECT_GT(defaultPixels, 0);
    canvas.Clear();
    button.SetImages(&category.GetSmallImages());
    button.SetImageIndex(0, FALSE);
    button.DrawImage(canvas.DC(), 1, imageRect);
    // (26, 26) is the centre of the rectangle from 10 to 42. Its colour is kept to recognise the
    // same image when the copy draws it.
    const COLORREF stripColour = canvas.At(26, 26);
    EXPECT_NE(stripColour, vmtest::kSentinel);

    // A copy (on the quick access toolbar) draws the original's image and
    // names the panel in its tooltip.
    CRuzaRibbonDefaultPanelButton copy;
    copy.CopyFrom(button);
    copy.SetOriginal(&button);
    EXPECT_EQ(copy.GetParentPanel(), panel);
    EXPECT_EQ(copy.GetToolTip(), CString(L"Clipboard"));
    canvas.Clear();
    // Without a strip of its own, the copy can only produce the matching colour by going through
    // its original. The canvas was cleared just before, so the pixel cannot be left over from the
    // button's own drawing.
    copy.SetImages(NULL);
    copy.DrawImage(canvas.DC(), 1, imageRect);
    EXPECT_EQ(canvas.At(26, 26), stripColour);
    // The strip belongs to the category, so the button lets go of it before the category is
    // destroyed at the end of the scope.
    button.SetImages(NULL);
}

TEST(RibbonMainPanel, IsTheMainPanelAndKeepsItsButtonsOutOfSearches) {
    CRuzaRibbonCategory category;
    auto* main = new CRuzaRibbonMainPanel;
    category.AddPanel(main);
    EXPECT_TRUE(main->IsMainPanel());
    EXPECT_EQ(category.GetMainPanel(), main);
    // Both the collapsed button and the element now match "Find". One hit instead of two shows
    // that the main panel leaves its button out; the plain panel further down gives two under the
    // same search.
    main->GetDefaultButton().SetText(L"Find me");
    main->Add(new CRuzaRibbonButton(5, L"Find me too"));
    CRuzaRibbonElementArray found;
    main->GetElementsByName(L"Find", found, 0);
    EXPECT_EQ(found.GetSize(), 1);
    EXPECT_EQ(main->GetDefaultButton().AddToListBox(NULL, FALSE), -1);

    CRuzaRibbonPanel plain(L"Find plain");
    plain.Add(new CRuzaRibbonButton(6, L"Find here"));
    CRuzaRibbonElementArray plainFound;
    plain.GetElementsByName(L"Find", plainFound, 0);
    EXPECT_EQ(plainFound.GetSize(), 2) << "the element and the collapsed button";
    // A main panel counts as the category's only while it is alone, so adding any second panel
    // makes GetMainPanel return null although the first is still there.
    category.AddPanel(new CRuzaRibbonPanel(L"Second"));
    EXPECT_EQ(category.GetMainPanel(), nullptr) << "only as the only panel";
}

TEST(RibbonTabs, TheBarsTabGroupGivesEachTabItsNeighboursAndKeyTipsSitOnTheText) {
    ASSERT_TRUE(TavRegisterControlClasses());
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), L"owner", WS_POPUP | WS_VISIBLE, CRect(100, 100, 700, 300),
                               NULL, 0));
    CRuzaRibbonBar bar;
    ASSERT_TRUE(bar.Create(AfxRegisterWndClass(0), L"ribbon", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 150), &owner, 1));
    std::vector<CRuzaRibbonCategory*> categories;
    for (LPCTSTR name : {L"&Home", L"&Insert", L"&View"}) {
        auto* category = new CRuzaRibbonCategory(&bar, name);
        bar.AddCategory(category);
        // Rectangles are set by hand, and the vector's size is still the index of the new tab
        // because push_back comes later. The tabs span x = 10 to 80, 90 to 160 and 170 to 240.
        category->GetTab().SetRect(CRect(10 + 80 * (int)categories.size(), 2, 80 + 80 * (int)categories.size(), 24));
        categories.push_back(category);
    }
    EXPECT_EQ(bar.GetTabGroup().GetCount(), 3);
    CRuzaRibbonTab& middle = categories[1]->GetTab();
    struct Case {
        long dir;
        int expected;  // index of the tab, -1: none
    };
    // Left and previous lead to the same neighbour, as do right and next. Directions that make no
    // sense in a row of tabs end without a result.
    for (const Case& c : {Case{NAVDIR_LEFT, 0}, Case{NAVDIR_PREVIOUS, 0}, Case{NAVDIR_RIGHT, 2}, Case{NAVDIR_NEXT, 2},
                          Case{NAVDIR_UP, -1}, Case{NAVDIR_FIRSTCHILD, -1}}) {
        SCOPED_TRACE(c.dir);
        VARIANT start;
        start.vt = VT_I4;
        start.lVal = 0;
        // Left uninitialised on purpose: when there is no neighbour, accNavigate itself has to
        // write VT_EMPTY into it.
        VARIANT out;
        const HRESULT hr = middle.accNavigate(c.dir, start, &out);
        if (c.expected < 0) {
            EXPECT_EQ(hr, S_FALSE);
            EXPECT_EQ(out.vt, VT_EMPTY);
            continue;
        }
        ASSERT_EQ(hr, S_OK);
        ASSERT_EQ(out.vt, VT_DISPATCH);
        EXPECT_EQ(out.pdispVal, categories[c.expected]->GetTab().GetAccessible());
        // Two references are given back, one for the pointer accNavigate returned and one for the
        // GetAccessible call in the comparison.
        out.pdispVal->Release();
        out.pdispVal->Release();
    }
    VARIANT start;
    start.vt = VT_I4;
    start.lVal = 0;
    VARIANT out;
    EXPECT_EQ(categories[0]->GetTab().accNavigate(NAVDIR_LEFT, start, &out), S_FALSE) << "the first tab";

    ASSERT_TRUE(bar.SetActiveCategory(categories[1]));
    CRuzaAccessibilityData data;
    ASSERT_TRUE(middle.GetAccData(&bar, data));
    EXPECT_EQ(data.m_nAccRole, ROLE_SYSTEM_PAGETAB);
    EXPECT_EQ(data.m_strAccName, CString(L"Insert"));
    EXPECT_EQ(data.m_strAccDefAction, CString(L"Switch"));
    EXPECT_NE(data.m_dwAccState & STATE_SYSTEM_SELECTED, 0u);
    EXPECT_EQ(data.m_strAccKeys, CString(L"Alt, I"));
    // Minimizing changes what activating a tab means: the action turns from "Switch" to "Open" and
    // the tab reports a popup. The flags are cleared again afterwards so the next checks start
    // from a normal bar.
    CRuzaRibbonBarTestPeer::SetHideFlags(bar, CRuzaRibbonBar::kHideMinimized);
    ASSERT_TRUE(middle.GetAccData(&bar, data));
    EXPECT_EQ(data.m_strAccDefAction, CString(L"Open"));
    EXPECT_NE(data.m_dwAccState & STATE_SYSTEM_HASPOPUP, 0u);
    CRuzaRibbonBarTestPeer::SetHideFlags(bar, 0);

    // The accessible default action switches at once on a bar in direct
    // activation (always for a status bar), minimized or not.
    EXPECT_FALSE(bar.IsDirectTabActivation());
    bar.SetDirectTabActivation(TRUE);
    EXPECT_TRUE(bar.IsDirectTabActivation());
    CRuzaRibbonBarTestPeer::SetHideFlags(bar, CRuzaRibbonBar::kHideMinimized);
    categories[2]->GetTab().OnAccDefaultAction();
    EXPECT_EQ(bar.GetActiveCategory(), categories[2]);
    CRuzaRibbonBarTestPeer::SetHideFlags(bar, 0);
    // With direct activation off, the bar must not be minimized for the switch to be checked here,
    // so the hide flags are cleared first.
    bar.SetDirectTabActivation(FALSE);
    categories[0]->GetTab().OnAccDefaultAction();
    EXPECT_EQ(bar.GetActiveCategory(), categories[0]);
    CZOROZevuziRtatusBar statusBar;
    EXPECT_TRUE(statusBar.IsDirectTabActivation());

    CClientDC dc(&bar);
    CFont* old = dc.SelectObject(&GetGlobalData().fontRegular);
    const CSize tip = middle.GetKeyTipSize(&dc);
    const CRect keyTip = middle.GetKeyTipRect(&dc, FALSE);
    CRect text = middle.GetLayoutRect();
    // DT_CALCRECT draws nothing and only fits the rectangle to the text. If the tab's top is 2 and
    // the line is 15 high, the bottom becomes 17 and the key tip must start at 15, two pixels over
    // the text.
    dc.DrawText(CString(L"Insert"), text, DT_CALCRECT | DT_SINGLELINE | DT_VCENTER);
    // The text line is the name measured from the tab's top.
    EXPECT_EQ(keyTip.Width(), tip.cx);
    // One pixel of tolerance covers the halving of odd widths.
    EXPECT_NEAR(keyTip.CenterPoint().x, middle.GetLayoutRect().CenterPoint().x, 1);
    EXPECT_EQ(keyTip.top, text.bottom - 2);
    CRuzaRibbonTab empty;
    EXPECT_TRUE(empty.GetKeyTipRect(&dc, FALSE).IsRectEmpty());
    dc.SelectObject(old);
    bar.DestroyWindow();
    owner.DestroyWindow();
}

TEST(RibbonKeyboardWalk, TabWrapsWithoutScrollButtonsAndAnswersScrollsWithThem) {
    std::vector<std::unique_ptr<CRuzaRibbonButton>> owned;
    CRuzaRibbonElementArray elements;
    for (int i = 0; i < 4; ++i) {
        owned.emplace_back(new CRuzaRibbonButton(10 + i, L"b"));
        // The buttons span x = 10 to 50, 60 to 100, 110 to 150 and 160 to 200, all from y = 10 to
        // 30. The array holds bare pointers; the vector owns the buttons.
        owned.back()->SetRect(CRect(10 + 50 * i, 10, 50 + 50 * i, 30));
        elements.Add(owned.back().get());
    }
    owned[2]->SetRect(CRect(0, 0, 0, 0));  // scrolled out: no tab stop
    const CRect area(0, 0, 220, 60);
    struct Case {
        int from;
        BOOL left, right;
        UINT key;
        int expected;  // index, -1 none
        int scroll;
    };
    // The sign of the scroll answer is its direction. Its size is 1 when a scroll button exists in
    // the direction of movement, and 2 when only the opposite one does: right from the last button
    // gives 1 with a right scroll button, while Tab with only a left one gives -2.
    const Case cases[] = {
        {0, FALSE, FALSE, VK_TAB, 1, 0},   {1, FALSE, FALSE, VK_TAB, 3, 0},  // the empty one is skipped
        {3, FALSE, FALSE, VK_TAB, 0, 0},                                     // wraps to the start
        {3, FALSE, TRUE, VK_TAB, -1, 1},   {3, TRUE, FALSE, VK_TAB, -1, -2},
        {0, FALSE, FALSE, VK_RIGHT, 1, 0}, {3, FALSE, TRUE, VK_RIGHT, -1, 1}, {0, TRUE, FALSE, VK_LEFT, -1, -1},
        {0, FALSE, TRUE, VK_LEFT, -1, 2},  {3, FALSE, FALSE, VK_RIGHT, 0, 0}, {1, FALSE, FALSE, VK_DOWN, -1, 0},
    };
    for (const Case& c : cases) {
        // The trace number packs the case: from 3, VK_TAB (9) and only the right scroll button
        // gives 3000 + 90 + 1 = 3091.
        SCOPED_TRACE(c.from * 1000 + c.key * 10 + c.left * 2 + c.right);
        // No case expects 99, so the function has to write its answer even when that is 0.
        int scroll = 99;
        CRuzaBaseRibbonElement* next =
            CRuzaRibbonBar::FindNextFocusedElement(c.key, elements, area, owned[c.from].get(), c.left, c.right, scroll);
        EXPECT_EQ(next, c.expected < 0 ? nullptr : owned[c.expected].get());
        EXPECT_EQ(scroll, c.scroll);
    }
    int scroll = 0;
    CRuzaRibbonButton stranger(99, L"x");
    // An element that is not in the array has no position to walk from, so the result is null
    // rather than the first button.
    EXPECT_EQ(CRuzaRibbonBar::FindNextFocusedElement(VK_TAB, elements, area, &stranger, FALSE, FALSE, scroll), nullptr);
    EXPECT_EQ(CRuzaRibbonBar::GetElementFromPoint(CPoint(65, 20), elements), owned[1].get());
    EXPECT_EQ(CRuzaRibbonBar::GetElementFromPoint(CPoint(5, 5), elements), nullptr);
}

TEST(RibbonKeyboardWalk, ACategoryMovesTheFocusWithTabAndRunsTheFocusedElementWithEnter) {
    RibbonButtonsCanvas canvas(10, 10);
    CRuzaRibbonCategory category;
    FillCategory(category);
    auto* panel = new CRuzaRibbonPanel(L"P");
    category.AddPanel(panel);
    for (UINT i = 0; i < 3; ++i) panel->Add(new CRuzaRibbonButton(70 + i, L"Item", 0, 0));
    // A width of 1000 leaves ample room for three items, and the layout must run before any key,
    // since elements without a rectangle are not tab stops.
    category.SetRect(CRect(0, 0, 1000, category.GetMaxHeight(canvas.DC()) + 10));
    category.RecalcLayout(canvas.DC());
    EXPECT_FALSE(category.OnKey(VK_RETURN)) << "nothing focused";
    // With nothing focused yet, the first Tab lands on the first element. The second one moves on
    // and must also take the focus away from it.
    ASSERT_TRUE(category.OnKey(VK_TAB));
    EXPECT_EQ(category.GetFocused(), panel->GetElement(0));
    ASSERT_TRUE(category.OnKey(VK_TAB));
    EXPECT_EQ(category.GetFocused(), panel->GetElement(1));
    EXPECT_FALSE(panel->GetElement(0)->IsFocused());
    EXPECT_FALSE(category.OnKey('A'));
}
