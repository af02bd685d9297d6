// The ribbon category on a memory DC: which panel gives width first, the
// collapse orders, the all-collapsed fallback and its scroll buttons,
// scroll limits, stacked panels, hidden and reordered panels, the hide
// flags, names, the tab's double click on the test clock, and
// accessibility by direct calls.
#include "tests/ui/ribbon/RibbonPanelTestPeer.h"
#include "RibbonCategoryTestPeer.h"
#include "RibbonBarTestPeer.h"
#include "RibbonTestSupport.h"
#include "VisualManagerHarness.h"

#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonCategory.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "user/timers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <numeric>
#include <utility>
#include <vector>

using ribbontest::FillCategory;
using vmtest::ProbeCanvas;

namespace {

// Fixture with one category of three panels, each with three buttons and three width levels. Tests
// set the category's width through LayOut and read the outcome back with Levels. Level 0 is the
// widest and level 2 the collapsed form, and a panel is named by its index from the left.
class RibbonCategoryLayout : public ::testing::Test {
protected:
    RibbonCategoryLayout() : canvas(10, 10) {
        // Text is measured with the font selected in the DC, so the font goes in before the first
        // call that measures and stays until the destructor.
        m_old = canvas.DC()->SelectObject(&GetGlobalData().fontRegular);
        category = new CRuzaRibbonCategory;  // the bar owns it
        FillCategory(*category);
        bar.AddCategory(category);
        // A category with id 0 takes no part in customization, so the test that hides and reorders
        // panels needs a nonzero id here.
        category->SetCustomizationID(5);
        for (int p = 0; p < 3; ++p) {
            auto* panel = new CRuzaRibbonPanel(p == 0 ? L"First" : p == 1 ? L"Second" : L"Third");
            // The ids 1 to 3 give each panel a customization key of its own; panels that share an
            // id would share a key and be hidden or moved together.
            CRuzaRibbonPanelTestPeer::SetID(*panel, p + 1);
            // Command ids do not repeat across panels: panel 0 gets 100 to 102, panel 1 gets 200
            // to 202 and panel 2 gets 300 to 302.
            for (UINT i = 0; i < 3; ++i)
                panel->Add(new CRuzaRibbonButton(100 * (p + 1) + i, i == 0 ? L"Paste special" : i == 1 ? L"Format painter" : L"Clear all formats", 0, 0));
            category->AddPanel(panel);
        }
        // The height is worked out once and reused by LayOut, so the width is the one thing that
        // changes between layouts.
        height = category->GetMaxHeight(DC()) + CRuzaVisualManager::GetInstance()->GetRibbonTabsExtraHeight() + 4;
        category->SetRect(CRect(0, 0, 5000, height));
        category->RecalcLayout(DC());
        // The tests index levels 0 to 2 and take 2 as collapsed, so a panel with another number of
        // levels would make their expected values meaningless.
        for (int p = 0; p < 3; ++p) EXPECT_EQ(Panel(p)->GetLevelCount(), 3) << p;
        spacing = CRuzaVisualManager::GetInstance()->GetRibbonPanelMargin(category);
    }
    // The destructor body runs before the members are destroyed, so the old font goes back while
    // the canvas and its DC still exist.
    ~RibbonCategoryLayout() override { canvas.DC()->SelectObject(m_old); }

    CDC* DC() { return canvas.DC(); }
    CRuzaRibbonPanel* Panel(int index) { return category->GetPanel(index); }
    // The category width at which panels at these levels fit exactly.
    int WidthFor(const std::vector<int>& levels) {
        int sum = 0;
        // Each panel costs its width at the given level, its margin on both sides and one spacing,
        // the last panel included. The 8 added at the end is the part of the category's width that
        // panels cannot use, 4 at each side.
        for (int p = 0; p < 3; ++p) sum += Panel(p)->GetLevelWidth(levels[p]) + 2 * Panel(p)->GetHorzMargin() + spacing;
        return sum + 8;
    }
    // Lays the category out again at a new width, with the left edge at 0 and the height fixed.
    // Layouts follow one another on the same panels, so a test also sees whether levels left by
    // the previous width are taken back.
    void LayOut(int width) {
        category->SetRect(CRect(0, 0, width, height));
        category->RecalcLayout(DC());
    }
    std::vector<int> Levels() {
        std::vector<int> levels;
        for (int p = 0; p < 3; ++p) levels.push_back(Panel(p)->GetCurrentLevel());
        return levels;
    }

    ProbeCanvas canvas;
    CRuzaRibbonBar bar;
    CRuzaRibbonCategory* category = NULL;
    int height = 0;
    int spacing = 0;

private:
    CFont* m_old;
};

}  // namespace

// Walks the default reduction from all panels wide to all collapsed, giving each state exactly the
// width it needs and expecting that very state.
TEST_F(RibbonCategoryLayout, TheRightmostPanelWithTheMostStepsLeftGivesWidthFirst) {
    // Each state is the one before with one panel a level lower.
    const std::vector<std::vector<int>> states = {
        {0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {1, 1, 1}, {1, 1, 2}, {1, 2, 2}, {2, 2, 2},
    };
    // The choice goes by steps left, then by position. From {0, 0, 1}, panels 0 and 1 have two
    // steps left and panel 2 has one, so the rightmost of the first two shrinks and gives {0, 1,
    // 1}. At {1, 1, 1} all are equal again and panel 2 is next.
    for (const auto& state : states) {
        SCOPED_TRACE(::testing::PrintToString(state));
        LayOut(WidthFor(state));
        EXPECT_EQ(Levels(), state);
        // A panel counts as collapsed at its last level only; level 1 is narrower but still shows
        // its elements.
        for (int p = 0; p < 3; ++p) EXPECT_EQ(Panel(p)->IsCollapsed(), state[p] == 2) << p;
        // Even {2, 2, 2} has no scroll buttons here, because WidthFor leaves a spacing after each
        // panel and so more room than the bare minimum.
        EXPECT_TRUE(category->GetScrollButton(FALSE).GetLayoutRect().IsRectEmpty());
        EXPECT_TRUE(category->GetScrollButton(TRUE).GetLayoutRect().IsRectEmpty());
        // Panels sit side by side inside the category.
        for (int p = 1; p < 3; ++p) EXPECT_GE(Panel(p)->GetRect().left, Panel(p - 1)->GetRect().right);
        EXPECT_LE(Panel(2)->GetRect().right, category->GetRect().right);
    }
    // One pixel less than a state needs takes the next step.
    LayOut(WidthFor({0, 0, 0}) - 1);
    // All three panels have two steps left at this point, so the tie goes to the rightmost one.
    EXPECT_EQ(Levels(), (std::vector<int>{0, 0, 1}));
}

// Checks a collapse order set by the program. An entry is a panel index that takes that panel one
// level down, and a -1 after an index takes the panel to its collapsed level at once.
TEST_F(RibbonCategoryLayout, CollapseOrdersCollapseAtOnceOrFallBackToTheDefault) {
    // The order to set, the levels whose exact width the category is given, and the levels the
    // panels should end at.
    struct Case {
        std::vector<int> order;
        std::vector<int> fitAt;
        std::vector<int> expected;
    };
    // In the first case panel 2 goes straight from 0 to 2, which leaves {0, 0, 2}. That is still
    // too wide for a width made for {1, 0, 2}, so the next entry takes panel 0 to level 1 and the
    // layout fits. In the third case four entries name panel 1, but it has only two levels to
    // give.
    const Case cases[] = {
        // Panel 2 collapses in one step, then panel 0 goes one level down.
        {{2, -1, 0}, {1, 0, 2}, {1, 0, 2}},
        // An entry that is no panel ends the order: the default runs.
        {{7}, {0, 1, 1}, {0, 1, 1}},
        // Steps of one panel never go below its last level.
        {{1, 1, 1, 1}, {0, 2, 0}, {0, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.order));
        CArray<int, int> order;
        for (int entry : c.order) order.Add(entry);
        category->SetCollapseOrder(order);
        // The cases share one category, so each layout must also undo the last one: the first case
        // leaves panel 2 at level 2, and the second expects it at level 1.
        LayOut(WidthFor(c.fitAt));
        EXPECT_EQ(Levels(), c.expected);
        for (int p = 0; p < 3; ++p) EXPECT_EQ(Panel(p)->IsCollapsed(), c.expected[p] == 2) << p;
    }
}

// When an order runs out before the panels fit, its reductions must not remain. The result has to
// equal what the default gives from full width, with no panel left collapsed by the failed order.
TEST_F(RibbonCategoryLayout, AnOrderThatFailsAfterACollapseStartsTheDefaultFromTheWidest) {
    // Collapsing panel 0 is not enough here; the entry 9 then ends the order.
    const int width = WidthFor({2, 0, 0}) - 1;
    // No order is set yet, so this layout records the default result for the width, to compare
    // with later.
    LayOut(width);
    const std::vector<int> byDefault = Levels();
    // If the default collapsed panel 0 as well, a collapse left over from the order could not be
    // told from a correct result.
    ASSERT_NE(byDefault[0], 2);
    CArray<int, int> order;
    // The entries 0 and -1 collapse panel 0, and 9 names no panel. At one pixel less than {2, 0,
    // 0} needs, the collapse alone falls short and the order reaches the 9.
    for (int entry : {0, -1, 9}) order.Add(entry);
    category->SetCollapseOrder(order);
    // One pixel wider, the order succeeds with panel 0 collapsed. The next layout therefore starts
    // with a collapsed panel and has to open it again before the default runs.
    LayOut(width + 1);
    LayOut(width);
    EXPECT_EQ(Levels(), byDefault);
    for (int p = 0; p < 3; ++p) EXPECT_EQ(Panel(p)->IsCollapsed(), byDefault[p] == 2) << p;
}

// Tests the boundary of the fallback: a minimum that just equals the available width already
// counts as not fitting.
TEST_F(RibbonCategoryLayout, AMinimumWidthEqualToTheAvailableWidthCollapsesEverythingAndShowsTheRightButton) {
    const int minWidth = category->GetMinWidth(DC());
    // Panels have 8 less than the category's width, so this leaves exactly minWidth for them.
    LayOut(minWidth + 8);
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(Panel(p)->GetCurrentLevel(), 2) << p;
        EXPECT_TRUE(Panel(p)->IsCollapsed()) << p;
    }
    // The right button is 13 wide and flush with the category's right edge. The left one stays
    // empty because nothing is scrolled yet.
    EXPECT_EQ(category->GetScrollButton(FALSE).GetLayoutRect().Width(), 13);
    EXPECT_EQ(category->GetScrollButton(FALSE).GetLayoutRect().right, category->GetRect().right);
    EXPECT_TRUE(category->GetScrollButton(TRUE).GetLayoutRect().IsRectEmpty());
}

// Scrolls in steps of 50 to the right limit and back, checking the offset, both buttons and which
// panels have a rectangle at each end.
TEST_F(RibbonCategoryLayout, ScrollingStopsAtBothLimitsAndShowsTheLastPanel) {
    const int minWidth = category->GetMinWidth(DC());
    // Half the minimum width cannot hold even the collapsed panels, so there is a real distance to
    // scroll.
    LayOut(minWidth / 2);
    ASSERT_FALSE(category->GetScrollButton(FALSE).GetLayoutRect().IsRectEmpty());
    EXPECT_FALSE(category->OnScrollHorz(TRUE)) << "already at the left";
    // This counter bounds both loops: the way right must end before 100 steps and both ways
    // together before 200. A scroll that kept returning TRUE would fail the test instead of
    // hanging it.
    int steps = 0;
    int previous = 0;
    while (category->OnScrollHorz(FALSE, 50)) {
        ASSERT_LT(++steps, 100);
        // A step may be shorter than 50, because the offset stops at the limit; it may not be
        // longer.
        EXPECT_LE(category->GetScrollOffset() - previous, 50);
        previous = category->GetScrollOffset();
    }
    EXPECT_GT(category->GetScrollOffset(), 0);
    EXPECT_FALSE(category->OnScrollHorz(FALSE)) << "at the limit";
    // At the right limit the buttons swap: the right one loses its rectangle and the left one has
    // one.
    EXPECT_TRUE(category->GetScrollButton(FALSE).GetLayoutRect().IsRectEmpty());
    EXPECT_FALSE(category->GetScrollButton(TRUE).GetLayoutRect().IsRectEmpty());
    const CRect last = Panel(2)->GetRect();
    ASSERT_FALSE(last.IsRectEmpty()) << "the last panel is in view";
    EXPECT_LE(last.right, category->GetRect().right);
    // A panel scrolled out of view gets an empty rectangle, and the tests here use that as the
    // sign that it is not shown.
    EXPECT_TRUE(Panel(0)->GetRect().IsRectEmpty()) << "the first one scrolled out";
    while (category->OnScrollHorz(TRUE, 50)) ASSERT_LT(++steps, 200);
    EXPECT_EQ(category->GetScrollOffset(), 0);
    EXPECT_FALSE(Panel(0)->GetRect().IsRectEmpty());
}

TEST_F(RibbonCategoryLayout, TheLastVisibleElementEndsWhereTheRightButtonCannotScroll) {
    // Kept as asked: the right button shows although the offset cannot move.
    const int minWidth = category->GetMinWidth(DC());
    // This is 12 more than the width at which everything collapses and the button first shows, so
    // the panels need no scrolling although the button has a rectangle.
    LayOut(minWidth + 20);
    ASSERT_FALSE(category->GetScrollButton(FALSE).GetLayoutRect().IsRectEmpty());
    EXPECT_FALSE(category->OnScrollHorz(FALSE));
    CRuzaBaseRibbonElement* last = category->GetLastVisibleElement();
    ASSERT_NE(last, nullptr);
    // A collapsed panel is represented by its default button and an open one by its elements, so
    // the last visible element is either that button or the third button, at index 2.
    EXPECT_TRUE(last == &Panel(2)->GetDefaultButton() || last == Panel(2)->GetElement(2));
    EXPECT_EQ(category->GetScrollOffset(), 0);
    // The first visible element follows the same rule with panel 0. The cast gives both branches
    // of the conditional the same pointer type.
    EXPECT_EQ(category->GetFirstVisibleElement(), Panel(0)->IsCollapsed()
                                                      ? (CRuzaBaseRibbonElement*)&Panel(0)->GetDefaultButton()
                                                      : Panel(0)->GetElement(0));
}

// EnsureVisible must work in both directions: to the right for the last panel, and back to offset
// 0 for the first.
TEST_F(RibbonCategoryLayout, EnsureVisibleScrollsAScrolledOutPanelIntoView) {
    LayOut(category->GetMinWidth(DC()) / 2);
    CRuzaBaseRibbonElement* target = &Panel(2)->GetDefaultButton();
    // The target has to start out of view, or the call below would have nothing to prove.
    ASSERT_TRUE(Panel(2)->GetRect().IsRectEmpty());
    category->EnsureVisible(target);
    EXPECT_FALSE(Panel(2)->GetRect().IsRectEmpty());
    // The panel has to end inside the 4 pixel inner edge of the category, not merely inside its
    // rectangle.
    EXPECT_LE(Panel(2)->GetRect().right, category->GetRect().right - 4);
    category->EnsureVisible(&Panel(0)->GetDefaultButton());
    EXPECT_FALSE(Panel(0)->GetRect().IsRectEmpty());
    EXPECT_EQ(category->GetScrollOffset(), 0);
}

// In the vertical layout panels lie one below another, so width is not shared among them and no
// reduction takes place: each stays at level 0.
TEST_F(RibbonCategoryLayout, StackedPanelsAreNeverShownCollapsed) {
    CRuzaRibbonCategoryTestPeer::SetVertLayout(*category, TRUE);
    // Only 20 more than panel 0 needs when collapsed, far too little for three panels side by
    // side. The height of 2000 below leaves room for the stack.
    const int narrow = Panel(0)->GetLevelWidth(2) + 20;
    category->SetRect(CRect(0, 0, narrow, 2000));
    category->RecalcLayout(DC());
    int previousBottom = 0;
    for (int p = 0; p < 3; ++p) {
        EXPECT_FALSE(Panel(p)->IsCollapsed()) << p;
        EXPECT_EQ(Panel(p)->GetCurrentLevel(), 0) << p;
        EXPECT_GE(Panel(p)->GetRect().top, previousBottom) << p;
        // The panels end at one common right edge, 4 inside the category, whatever their own level
        // widths are.
        EXPECT_EQ(Panel(p)->GetRect().right, narrow - 4) << p;
        previousBottom = Panel(p)->GetRect().bottom;
    }
}

TEST_F(RibbonCategoryLayout, HiddenAndReorderedPanelsFollowTheCustomizationData) {
    CRuzaRibbonCustomizationData& data = bar.GetCustomizationData();
    // The positions run backwards: panel 0 gets 2, panel 1 gets 1 and panel 2 gets 0, so panel 2
    // should come out leftmost.
    for (int p = 0; p < 3; ++p) data.SetPanelOrder(CRuzaRibbonCustomizationData::GetPanelKey(Panel(p)), 2 - p);
    data.HidePanel(CRuzaRibbonCustomizationData::GetPanelKey(Panel(1)));
    // As asked, the hidden panel still takes reduction steps; the width
    // for the two shown at full size fits both.
    LayOut(WidthFor({0, 0, 0}));
    EXPECT_TRUE(Panel(1)->GetRect().IsRectEmpty());
    EXPECT_LT(Panel(2)->GetRect().left, Panel(0)->GetRect().left) << "position 0 comes first";
    EXPECT_EQ(Panel(0)->GetCurrentLevel(), 0);
    EXPECT_EQ(Panel(2)->GetCurrentLevel(), 0);
    data.RemoveAll();
}

// While a hide flag is set the layout gives panels empty rectangles, however wide the category is.
// Clearing the flag and laying out again brings them back.
TEST_F(RibbonCategoryLayout, AHiddenRibbonPlacesNoPanelUnlessInAPopup) {
    CRuzaRibbonBarTestPeer::SetHideFlags(bar, CRuzaRibbonBar::kHideTooSmall);
    LayOut(3000);
    for (int p = 0; p < 3; ++p) EXPECT_TRUE(Panel(p)->GetRect().IsRectEmpty()) << p;
    CRuzaRibbonBarTestPeer::SetHideFlags(bar, 0);
    // The width differs by one from the last layout, so the rectangle really changes and the
    // panels cannot simply keep their earlier state.
    LayOut(3001);
    for (int p = 0; p < 3; ++p) EXPECT_FALSE(Panel(p)->GetRect().IsRectEmpty()) << p;
}

TEST_F(RibbonCategoryLayout, ShowingPanelsChangesOnlyTheMinimizedBit) {
    // Starts once with no flag and once with the flag for a small frame, because the minimized bit
    // must be set and cleared without touching the other one.
    for (DWORD start : {DWORD(0), CRuzaRibbonBar::kHideTooSmall}) {
        SCOPED_TRACE(start);
        CRuzaRibbonBarTestPeer::SetHideFlags(bar, start);
        category->ShowPanelElements(FALSE);
        EXPECT_EQ(bar.GetHideFlags(), start | CRuzaRibbonBar::kHideMinimized);
        category->ShowPanelElements(TRUE);
        EXPECT_EQ(bar.GetHideFlags(), start) << "a frame too small stays hidden";
        // Activating the category in a frame too small keeps the bit.
        category->SetActive(TRUE);
        EXPECT_EQ(bar.GetHideFlags(), start);
        category->SetActive(FALSE);
    }
    CRuzaRibbonBarTestPeer::SetHideFlags(bar, 0);
}

namespace {

// A memory DC with the regular font selected while it lives.
class RegularFontCanvas {
public:
    RegularFontCanvas() : m_canvas(10, 10) { m_old = m_canvas.DC()->SelectObject(&GetGlobalData().fontRegular); }
    ~RegularFontCanvas() { m_canvas.DC()->SelectObject(m_old); }
    CDC* DC() { return m_canvas.DC(); }

private:
    ProbeCanvas m_canvas;
    // The font selected before; the destructor puts it back while m_canvas is still alive.
    CFont* m_old;
};

// A category with image strips, added to the bar (which owns it).
CRuzaRibbonCategory* AddFilledCategory(CRuzaRibbonBar& bar, LPCTSTR name) {
    auto* category = new CRuzaRibbonCategory(&bar, name);
    // The images go in before the category joins the bar and before it has panels, so whatever is
    // measured later already finds them.
    FillCategory(*category);
    bar.AddCategory(category);
    return category;
}

// Two empty categories of the bar (the bar owns them).
std::pair<CRuzaRibbonCategory*, CRuzaRibbonCategory*> AddTwoCategories(CRuzaRibbonBar& bar, LPCTSTR first,
                                                                       LPCTSTR second) {
    auto* a = new CRuzaRibbonCategory(&bar, first);
    auto* b = new CRuzaRibbonCategory(&bar, second);
    bar.AddCategory(a);
    bar.AddCategory(b);
    return {a, b};
}

}  // namespace

// Checks how the text given to a category is split into a display name and the keys of its tab,
// and then how an empty or customized name is displayed.
TEST(RibbonCategoryNames, AmpersandsGiveKeysAndTheLineFeedGivesTabKeys) {
    struct Case {
        LPCTSTR source;
        LPCTSTR name;
        LPCTSTR keys;
    };
    // Text after a line feed gives the tab's keys and leaves the name. Without one, the character
    // after the first ampersand is the key, so "&Insert" gives I. A doubled ampersand shows as one
    // and makes "&" the key, and an ampersand at the very end is dropped and gives none.
    const Case cases[] = {
        {L"&Home\nH", L"Home", L"H"},
        {L"a&&b", L"a&b", L"&"},
        {L"&Insert", L"Insert", L"I"},
        {L"Trailing&", L"Trailing", L""},
        {L"", L"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CStringA(c.source).GetString());
        CRuzaRibbonCategory category(NULL, c.source);
        EXPECT_EQ(CString(category.GetName()), CString(c.name));
        EXPECT_EQ(category.GetTab().GetKeys(), CString(c.keys));
    }
    CRuzaRibbonBar bar;
    auto* category = new CRuzaRibbonCategory(&bar, L"");
    bar.AddCategory(category);
    // An empty name is displayed as one space, so the tab still has text.
    EXPECT_EQ(category->GetDisplayName(), CString(L" "));
    // The rename is stored under the category's id and not in the category, so it takes effect
    // through GetDisplayName as soon as the ids agree.
    category->SetCustomizationID(3);
    bar.GetCustomizationData().SetCategoryName(3, L"Renamed");
    EXPECT_EQ(category->GetDisplayName(), CString(L"Renamed"));
    category->SetCustomizationID(0);
    bar.GetCustomizationData().SetCategoryName(0, L"Never");
    EXPECT_EQ(category->GetDisplayName(), CString(L" ")) << "id 0 takes no part";
}

// The first click of a double click may be the one that activates a tab, so a double click that
// closely follows activation must not minimize the ribbon too. A manual clock makes the limit
// exact.
TEST(RibbonCategoryTab, ADoubleClickWithinTheDoubleClickTimeOfActivationDoesNotMinimize) {
    // The clock is shared by the whole test program, so its mode and reading are kept here and put
    // back at the end.
    const BOOL wasManual = TavIsManualClock();
    const ULONGLONG wasAt = TavClockNow();
    TavSetManualClock(TRUE, 100000);
    CRuzaRibbonBar bar;
    auto [first, second] = AddTwoCategories(bar, L"First", L"Second");
    // Activation happens at clock reading 100000, and the time limit is counted from there.
    ASSERT_TRUE(bar.SetActiveCategory(second));
    EXPECT_TRUE(second->IsActive());
    second->GetTab().OnLButtonDblClk(CPoint(0, 0));
    EXPECT_EQ(bar.GetHideFlags() & CRuzaRibbonBar::kHideMinimized, 0u) << "the click that activated it";

    // Advancing by exactly the double click time is enough: the limit itself already lies outside
    // the blocked span.
    TavAdvanceClock(::GetDoubleClickTime());
    second->GetTab().OnLButtonDblClk(CPoint(0, 0));
    EXPECT_NE(bar.GetHideFlags() & CRuzaRibbonBar::kHideMinimized, 0u);
    second->GetTab().OnLButtonDblClk(CPoint(0, 0));
    EXPECT_EQ(bar.GetHideFlags() & CRuzaRibbonBar::kHideMinimized, 0u) << "restored";

    // The inactive tab does nothing; switching categories does.
    first->GetTab().OnLButtonDblClk(CPoint(0, 0));
    EXPECT_EQ(bar.GetHideFlags(), 0u);
    // A press of the button, not a double click, makes an inactive tab active, and the category
    // that was active gives way.
    first->GetTab().OnLButtonDown(CPoint(0, 0));
    EXPECT_TRUE(first->IsActive());
    EXPECT_FALSE(second->IsActive());
    EXPECT_EQ(bar.GetActiveCategory(), first);
    EXPECT_FALSE(bar.SetActiveCategory(first)) << "already active";
    // A category that was never added to the bar is refused just like the one already active, both
    // with FALSE.
    CRuzaRibbonCategory stranger;
    EXPECT_FALSE(bar.SetActiveCategory(&stranger));
    TavSetManualClock(wasManual, wasAt);
}

TEST(RibbonCategoryTab, OnlyATruncatedTabHasATooltip) {
    CRuzaRibbonCategory category(NULL, L"&Page Layout");
    EXPECT_TRUE(category.GetTab().GetToolTipText().IsEmpty());
    // The mark is set by hand here, as no layout runs. The tooltip then gives the name without its
    // ampersand.
    category.GetTab().SetTruncated(TRUE);
    EXPECT_EQ(category.GetTab().GetToolTipText(), CString(L"Page Layout"));
    // Without a DC the tab cannot measure text, and it reports an empty size.
    EXPECT_EQ(category.GetTab().GetRegularSize(NULL), CSize(0, 0));
}

TEST(RibbonCategoryScroll, AButtonWithoutRectangleNeverScrollsOrHighlights) {
    CRuzaRibbonCategory category;
    EXPECT_TRUE(category.GetScrollButton(TRUE).IsLeftScroll());
    EXPECT_FALSE(category.GetScrollButton(FALSE).IsLeftScroll());
    int delay = 0;
    // The button asks for auto-repeat whether or not it has a rectangle; it is OnAutoRepeat that
    // declines to scroll without one.
    EXPECT_TRUE(category.GetScrollButton(FALSE).IsAutoRepeatMode(delay));
    EXPECT_FALSE(category.GetScrollButton(FALSE).OnAutoRepeat());
    // The highlight is set by hand so that the mouse move has something to clear: with an empty
    // rectangle no point lies inside the button.
    category.GetScrollButton(FALSE).SetState(CRuzaBaseRibbonElement::StateHighlighted, TRUE);
    category.GetScrollButton(FALSE).OnMouseMove(CPoint(1, 1));
    EXPECT_FALSE(category.GetScrollButton(FALSE).IsHighlighted());
    // With a rectangle of 13 by 40, the same point (1, 1) is now inside and the same call sets the
    // highlight.
    category.GetScrollButton(FALSE).SetRect(CRect(0, 0, 13, 40));
    category.GetScrollButton(FALSE).OnMouseMove(CPoint(1, 1));
    EXPECT_TRUE(category.GetScrollButton(FALSE).IsHighlighted());
}

// Child ids in the accessibility interface start at 1, while panel indexes start at 0, so id 2 is
// GetPanel(1). Id 0 stands for the category itself and is not accepted as a child.
TEST(RibbonCategoryAccessibility, PanelsAreChildrenOneToCountAndOthersAreInvalid) {
    CRuzaRibbonCategory category(NULL, L"Home");
    category.AddPanel(new CRuzaRibbonPanel(L"One"));
    category.AddPanel(new CRuzaRibbonPanel(L"Two"));
    long count = 0;
    ASSERT_EQ(category.get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 2);

    struct Case {
        VARTYPE vt;
        long id;
        HRESULT expected;
    };
    // Both sides of the range 1 to 2 are covered, along with a negative and the largest id. A
    // variant that is not VT_I4 gives S_FALSE even with the valid id 1, so the type is judged
    // before the number.
    const Case cases[] = {
        {VT_I4, 1, S_OK}, {VT_I4, 2, S_OK}, {VT_I4, 0, E_INVALIDARG}, {VT_I4, 3, E_INVALIDARG},
        {VT_I4, -1, E_INVALIDARG}, {VT_I4, 0x7FFFFFFF, E_INVALIDARG}, {VT_BSTR, 1, S_FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        VARIANT child;
        child.vt = c.vt;
        child.lVal = c.id;
        IDispatch* dispatch = NULL;
        EXPECT_EQ(category.get_accChild(child, &dispatch), c.expected);
        // On failure the out pointer has to stay NULL, so a caller may decide by the pointer alone
        // whether there is something to release.
        EXPECT_EQ(dispatch != NULL, c.expected == S_OK);
        if (dispatch != NULL) dispatch->Release();
        // This call takes the bare id and no variant, so it succeeds for id 1 in the VT_BSTR case
        // as well, where get_accChild does not.
        EXPECT_EQ(category.UpdateAccChildData(c.id), c.id >= 1 && c.id <= 2);
    }
    VARIANT one;
    one.vt = VT_I4;
    one.lVal = 1;
    // The child id is valid here, so the error can only come from the missing out pointer.
    EXPECT_EQ(category.get_accChild(one, NULL), E_INVALIDARG);

    // One navigation: its direction, the child it starts from, the result code, and the child
    // reached, which is checked for S_OK only.
    struct Nav {
        long dir;
        long from;
        HRESULT expected;
        long to;
    };
    // Next and previous move among the panels and stop at the ends without wrapping. First and
    // last child are answered only from 0, the category itself, since a panel's own children are
    // not the category's to list.
    const Nav navs[] = {
        {NAVDIR_NEXT, 1, S_OK, 2},  {NAVDIR_NEXT, 2, S_FALSE, 0},     {NAVDIR_PREVIOUS, 2, S_OK, 1},
        {NAVDIR_LEFT, 1, S_FALSE, 0}, {NAVDIR_FIRSTCHILD, 0, S_OK, 1}, {NAVDIR_LASTCHILD, 0, S_OK, 2},
        {NAVDIR_FIRSTCHILD, 1, S_FALSE, 0}, {NAVDIR_UP, 1, S_FALSE, 0}, {NAVDIR_RIGHT, 0, S_FALSE, 0},
    };
    for (const Nav& n : navs) {
        // Puts direction and start into one number for the trace: NAVDIR_NEXT is 5, so next from
        // child 1 shows as 501.
        SCOPED_TRACE(n.dir * 100 + n.from);
        VARIANT start;
        start.vt = VT_I4;
        start.lVal = n.from;
        // The variant is deliberately given no value, so the VT_EMPTY checked on failure has to be
        // written by accNavigate.
        VARIANT out;
        EXPECT_EQ(category.accNavigate(n.dir, start, &out), n.expected);
        if (n.expected == S_OK) {
            EXPECT_EQ(out.vt, VT_I4);
            EXPECT_EQ(out.lVal, n.to);
        } else {
            EXPECT_EQ(out.vt, VT_EMPTY);
        }
    }
    CRuzaAccessibilityData data;
    ASSERT_TRUE(category.GetAccData(NULL, data));
    EXPECT_EQ(data.m_nAccRole, ROLE_SYSTEM_TOOLBAR);
    EXPECT_EQ(data.m_strAccValue, CString(L"Group"));
    EXPECT_EQ(data.m_strAccName, CString(L"Home"));
    // The same data object is filled again, so the panel's name must replace the category's.
    ASSERT_TRUE(category.GetPanel(1)->GetAccData(NULL, data));
    EXPECT_EQ(data.m_strAccName, CString(L"Two"));
    EXPECT_EQ(data.m_nAccRole, ROLE_SYSTEM_TOOLBAR);
}

// A panel is accepted once, and a repeated or NULL panel is refused without changing the count.
// Adding it also sets the category on the panel and on the panel's default button.
TEST(RibbonCategoryPanels, APanelIsAddedOnceAndPointsBackToItsCategory) {
    CRuzaRibbonCategory category;
    auto* panel = new CRuzaRibbonPanel(L"P");
    ASSERT_TRUE(category.AddPanel(panel));
    EXPECT_FALSE(category.AddPanel(panel));
    EXPECT_FALSE(category.AddPanel(NULL));
    EXPECT_EQ(category.GetPanelCount(), 1);
    EXPECT_EQ(panel->GetParentCategory(), &category);
    EXPECT_EQ(panel->GetDefaultButton().GetParentCategory(), &category);
    EXPECT_EQ(category.GetPanelIndex(panel), 0);
    // An index outside the panels is an invalid argument.
    for (const int index : {1, -1}) {
        // With one panel, 1 is the first index past the end and -1 the first before the start.
        BOOL raised = FALSE;
        try {
            category.GetPanel(index);
        } catch (CException* e) {
            raised = e->IsKindOf(RUNTIME_CLASS(CInvalidArgException));
            // MFC exceptions are caught by pointer, and the handler has to free them through
            // Delete.
            e->Delete();
        }
        EXPECT_TRUE(raised) << index;
    }
    EXPECT_EQ(category.GetPanel(0), panel);
    EXPECT_EQ(category.GetTab().GetParentCategory(), &category);
    EXPECT_EQ(category.GetScrollButton(TRUE).GetParentCategory(), &category);
}

// The application's panels and customization lists at their worst: ids 0,
// -1 and above the key's 16-bit shift, a repeated id, a panel without
// elements, names with "&", "&&", a line feed and 2,000 characters (wider
// than the ribbon; the panel tests measure 10,000), lists holding -1,
// repeated and unknown keys, and a category without panels. Every width
// lays the panels out inside the category, side by side, the hidden ones
// nowhere.
TEST(RibbonCategoryBadInput, OddPanelIdsNamesAndCustomizationListsLayOutOrAreIgnored) {
    RegularFontCanvas canvas;
    CRuzaRibbonBar bar;
    auto* category = AddFilledCategory(bar, L"&Odd\nO");
    category->SetCustomizationID(5);
    // One panel to build: its id, its name and how many buttons it gets.
    struct Spec {
        int id;
        CString name;
        int elements;
    };
    // Indexes matter below. Panels 0 and 4 share id 3, panels 1 and 3 have ids that give no key,
    // panels 2 and 5 differ only above the key's shift, panel 6 has no buttons and panel 7 has the
    // very long name.
    const Spec specs[] = {{3, L"A && B", 2},          {0, L"&", 2},
                          {0x8000, L"Above the shift", 2}, {-1, L"Line\nfeed", 2},
                          {3, L"Repeated id", 2},     {0x18000, L"Shifted out", 1},
                          {9, L"Empty", 0},           {0x7FFF, CString(L'w', 2000), 2}};
    std::vector<CRuzaRibbonPanel*> panels;
    // The command id runs on across the panels, so buttons stay distinct even where panel ids
    // repeat.
    UINT command = 100;
    for (const Spec& s : specs) {
        auto* panel = new CRuzaRibbonPanel(s.name);
        CRuzaRibbonPanelTestPeer::SetID(*panel, s.id);
        for (int e = 0; e < s.elements; ++e) panel->Add(new CRuzaRibbonButton(command++, L"Button", e, e));
        ASSERT_TRUE(category->AddPanel(panel));
        panels.push_back(panel);
    }
    auto key = [&](int index) { return CRuzaRibbonCustomizationData::GetPanelKey(panels[index]); };
    CRuzaRibbonCustomizationData& data = bar.GetCustomizationData();
    // Hiding the same key twice must act like hiding it once. As panel 5 ends up with the key of
    // panel 2, this hides both of them.
    data.HidePanel(key(2));
    data.HidePanel(key(2));
    data.HidePanel(-1);
    data.HidePanel(0x12340005);
    data.HideCategory(-1);
    data.HideCategory(99);
    data.SetPanelName(-1, L"Never");
    data.SetPanelName(0x77770005, L"Unknown");
    data.SetPanelName(key(0), L"Three");
    data.SetPanelOrder(-1, 0);
    // The later position for the same key replaces the earlier one, so panel 0 asks for 1 and not
    // 4.
    data.SetPanelOrder(key(0), 4);
    data.SetPanelOrder(key(0), 1);
    data.SetPanelOrder(0x00420005, 0);

    EXPECT_EQ(key(1), -1);
    EXPECT_EQ(key(3), -1);
    // Moved up by 16 bits in a 32-bit key, 0x18000 loses its top bit and becomes the same
    // 0x80000000 as 0x8000 does. With the same category id added, the two keys are equal.
    EXPECT_EQ(key(5), key(2)) << "ids above the shift lose their high bits, as the key is made";
    EXPECT_EQ(panels[0]->GetDisplayName(), CString(L"Three"));
    EXPECT_EQ(panels[4]->GetDisplayName(), CString(L"Three")) << "one id, one key";
    EXPECT_EQ(panels[1]->GetDisplayName(), CString(L"&")) << "no key: -1 in a list names nothing";
    EXPECT_FALSE(data.IsPanelHidden(panels[1]));
    EXPECT_FALSE(data.IsPanelHidden(panels[3]));
    EXPECT_FALSE(data.IsCategoryHidden(category));

    auto* empty = new CRuzaRibbonCategory(&bar, L"");
    bar.AddCategory(empty);
    const int height = category->GetMaxHeight(canvas.DC()) + 40;
    // The range runs from an empty rectangle, over widths too small even for collapsed panels, to
    // one wide enough to show the long name without scrolling.
    for (int width : {0, 1, 60, 400, 1600, 32767}) {
        SCOPED_TRACE(width);
        empty->SetRect(CRect(0, 0, width, height));
        empty->RecalcLayout(canvas.DC());
        // A category without panels has no first or last element at any width, and its layout must
        // cope with that.
        EXPECT_EQ(empty->GetFirstVisibleElement(), nullptr);
        EXPECT_EQ(empty->GetLastVisibleElement(), nullptr);
        category->SetRect(CRect(0, 0, width, height));
        category->RecalcLayout(canvas.DC());
        if (width == 0) continue;  // an empty rectangle lays nothing out
        EXPECT_TRUE(panels[2]->GetRect().IsRectEmpty());
        EXPECT_TRUE(panels[5]->GetRect().IsRectEmpty());
        std::vector<CRect> shown;
        for (int p = 0; p < (int)panels.size(); ++p) {
            const CRect rect = panels[p]->GetRect();
            // Hidden panels and those out of view have empty rectangles; they are left out so that
            // the checks and the count below cover shown panels only.
            if (rect.IsRectEmpty()) continue;
            EXPECT_GE(rect.left, 0) << p;
            EXPECT_LT(rect.left, width) << p;
            // A panel may run past the right edge where the scroll button
            // shows: the one with the long name below 32767, the others
            // only where even their buttons do not fit.
            if (width >= 400 && (p != 7 || width == 32767)) {
                EXPECT_LE(rect.right, width) << p;
            }
            for (const CRect& other : shown) {
                CRect overlap;
                // IntersectRect returns FALSE when the rectangles share no area, so panels that
                // merely touch at an edge pass.
                EXPECT_FALSE(overlap.IntersectRect(rect, other)) << p;
            }
            shown.push_back(rect);
        }
        if (width >= 1600) {
            // The panels without key come first (they reset the stored
            // positions each time), the rest in their order.
            EXPECT_EQ((int)shown.size(), 6);
            EXPECT_LT(panels[1]->GetRect().left, panels[0]->GetRect().left);
            EXPECT_LT(panels[3]->GetRect().left, panels[0]->GetRect().left);
            EXPECT_LT(panels[0]->GetRect().left, panels[4]->GetRect().left);
            EXPECT_LT(panels[4]->GetRect().left, panels[6]->GetRect().left);
            EXPECT_LT(panels[6]->GetRect().left, panels[7]->GetRect().left);
            // At 1600 the long name still forces the right scroll button to show; at 32767
            // everything fits and it has no rectangle.
            EXPECT_EQ(category->GetScrollButton(FALSE).GetLayoutRect().IsRectEmpty(), width == 32767);
        }
        EXPECT_NE(category->GetLastVisibleElement(), nullptr);
        EXPECT_NE(category->GetFirstVisibleElement(), nullptr);
        EXPECT_EQ(category->GetScrollOffset(), 0);
    }
}

namespace {

// Records whether the tab asked the look for its active form; asks for
// upper-case top-level captions.
class CTabLookProbe : public CRuzaVisualManager {
    // SetDefaultManager gets only the runtime class and has the object made from it, which needs
    // dynamic creation.
    DECLARE_DYNCREATE(CTabLookProbe)
public:
    // Static because the test never holds the instance that gets the calls. Each test clears it
    // before the drawing it wants to look at.
    static std::vector<BOOL> actives;
    COLORREF OnDrawRibbonCategoryTab(CDC*, CRuzaRibbonTab*, BOOL active) override {
        actives.push_back(active);
        // The returned colour is the one the tab draws its name in; the drawing test below relies
        // on its being black.
        return RGB(0, 0, 0);
    }
    BOOL IsTopLevelCaptionUpperCase() override { return TRUE; }
};
IMPLEMENT_DYNCREATE(CTabLookProbe, CRuzaVisualManager)
std::vector<BOOL> CTabLookProbe::actives;

}  // namespace

TEST(RibbonCategoryTab, TheActiveTabLooksActiveExceptUnderTheBackstageViewAndTheLookMayUpperCaseIt) {
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CTabLookProbe));
    ProbeCanvas canvas(200, 40);
    CRuzaRibbonBar bar;
    auto [home, insert] = AddTwoCategories(bar, L"Home", L"Insert");
    ASSERT_TRUE(bar.SetActiveCategory(home));
    // The rectangles are set by hand because no bar layout runs, and a tab with an empty one would
    // never ask the look.
    home->GetTab().SetRect(CRect(0, 0, 60, 24));
    insert->GetTab().SetRect(CRect(60, 0, 120, 24));
    struct Case {
        BOOL backstage;
        std::vector<BOOL> expected;  // home, insert
    };
    // With the backstage view shown, even the active category's tab asks for the plain form, so
    // both entries are FALSE.
    for (const Case& c : {Case{FALSE, {TRUE, FALSE}}, Case{TRUE, {FALSE, FALSE}}}) {
        SCOPED_TRACE(c.backstage);
        bar.OnBackstageViewShow(c.backstage);
        CTabLookProbe::actives.clear();
        home->GetTab().OnDraw(canvas.DC());
        insert->GetTab().OnDraw(canvas.DC());
        EXPECT_EQ(CTabLookProbe::actives, c.expected);
    }
    bar.OnBackstageViewShow(FALSE);
    // A look with upper-case captions gets the drawn name upper-cased,
    // tooltips and accessibility the name as it is.
    EXPECT_EQ(home->GetDisplayName(TRUE), CString(L"HOME"));
    EXPECT_EQ(home->GetDisplayName(FALSE), CString(L"Home"));
    home->GetTab().SetRect(CRect(0, 0, 0, 0));
    CTabLookProbe::actives.clear();
    home->GetTab().OnDraw(canvas.DC());
    EXPECT_TRUE(CTabLookProbe::actives.empty()) << "an empty tab draws nothing";
    // The default look is shared by the whole program, so the probe is taken out again for the
    // tests that follow.
    CRuzaVisualManager::SetDefaultManager(NULL);
}

// A tab narrower than its name cuts the name at its margins, with no dots
// (its tooltip gives the name whole); a name that fits is drawn whole. Both
// are the name drawn on one line, centred below the look's extra height.
TEST(RibbonCategoryTab, ANameIsDrawnOnOneLineInsideItsMarginsAndACutNameIsClipped) {
    // The probe paints no background of its own, so only the name reaches the canvas and the
    // pixels can be compared one by one.
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CTabLookProbe));
    CRuzaRibbonBar bar;
    auto [home, insert] = AddTwoCategories(bar, L"Home", L"References");
    // The upper-case REFERENCES does not fit a tab 50 wide and is cut, while HOME fits 80 with
    // room to spare.
    const struct {
        CRuzaRibbonCategory* category;
        int width;
    } cases[] = {{insert, 50}, {home, 80}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        const CRect tab(0, 0, c.width, 24);
        // One canvas gets the tab's own drawing and the other the same text drawn directly. Both
        // are larger than the tab, so ink outside it would show as a difference.
        ProbeCanvas drawn(120, 30), expected(120, 30);
        for (ProbeCanvas* canvas : {&drawn, &expected}) canvas->Clear(RGB(255, 255, 255));
        CFont* old = drawn.DC()->SelectObject(&GetGlobalData().fontRegular);
        c.category->GetTab().SetRect(tab);
        c.category->GetTab().OnDraw(drawn.DC());
        drawn.DC()->SelectObject(old);

        const CString name = c.category->GetDisplayName(TRUE);
        old = expected.DC()->SelectObject(&GetGlobalData().fontRegular);
        CRect measure = tab;
        // DT_CALCRECT draws nothing and only writes the size of the text into the rectangle.
        expected.DC()->DrawText(name, measure, DT_CALCRECT | DT_SINGLELINE | DT_VCENTER);
        CRect line = tab;
        // Centres the name with at least 4 at each side. A text 30 wide in a tab of 80 gets (80 -
        // 30) / 2 = 25; one of 70 in a tab of 50 gives -10, so 4 applies and DrawText clips the
        // name to the 42 that remain.
        line.DeflateRect(std::max<int>(4, (tab.Width() - measure.Width()) / 2), 0);
        line.top += CRuzaVisualManager::GetInstance()->GetRibbonTabsExtraHeight();
        expected.DC()->SetBkMode(TRANSPARENT);
        expected.DC()->SetTextColor(RGB(0, 0, 0));
        expected.DC()->DrawText(name, line, DT_SINGLELINE | DT_VCENTER);
        expected.DC()->SelectObject(old);
        // Two blank canvases would be equal as well, so the ink count proves that there was
        // something to compare.
        int differ = 0, ink = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 120; ++x) {
                differ += drawn.At(x, y) != expected.At(x, y);
                ink += drawn.At(x, y) != RGB(255, 255, 255);
            }
        EXPECT_GT(ink, 0) << "the name is drawn";
        EXPECT_EQ(differ, 0);
    }
    CRuzaVisualManager::SetDefaultManager(NULL);
}

// With the bar's window: locations in screen coordinates, hit tests on
// the panels, the way out to the tab row and the parent object.
TEST(RibbonCategoryAccessibility, LocationsHitTestsAndTheWayOutGoThroughTheBarsWindow) {
    CWnd owner;
    // The owner stands at (100, 100), so screen and client coordinates differ and a missing
    // conversion would show.
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), L"owner", WS_POPUP | WS_VISIBLE, CRect(100, 100, 900, 400),
                               NULL, 0));
    CRuzaRibbonBar bar;
    ASSERT_TRUE(bar.Create(AfxRegisterWndClass(0), L"ribbon", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 200), &owner, 1));
    auto* category = new CRuzaRibbonCategory(&bar, L"Home");
    FillCategory(*category);
    bar.AddCategory(category);
    for (LPCTSTR name : {L"One", L"Two"}) {
        auto* panel = new CRuzaRibbonPanel(name);
        panel->Add(new CRuzaRibbonButton(10, L"Go", 0, 0));
        category->AddPanel(panel);
    }
    CClientDC dc(&bar);
    CFont* old = dc.SelectObject(&GetGlobalData().fontRegular);
    // The category starts 30 below the top of the bar, so an offset lost inside the bar would be
    // noticed too.
    category->SetRect(CRect(0, 30, 700, 30 + category->GetMaxHeight(&dc)));
    category->RecalcLayout(&dc);
    dc.SelectObject(old);
    CPoint origin(0, 0);
    // From here on, adding origin turns a rectangle of the bar into the screen coordinates that
    // the accessibility calls use.
    bar.ClientToScreen(&origin);

    VARIANT self;
    self.vt = VT_I4;
    // Child id 0 means the object itself, so this variant asks for the category and not for a
    // panel.
    self.lVal = 0;
    long x = 0, y = 0, w = 0, h = 0;
    ASSERT_EQ(category->accLocation(&x, &y, &w, &h, self), S_OK);
    // The location comes back as a corner and a size, so the far corner has to be added up before
    // comparing.
    EXPECT_EQ(CRect(x, y, x + w, y + h), category->GetRect() + origin);
    VARIANT second = self;
    second.lVal = 2;
    ASSERT_EQ(category->accLocation(&x, &y, &w, &h, second), S_OK);
    EXPECT_EQ(CRect(x, y, x + w, y + h), category->GetPanel(1)->GetRect() + origin);

    const CPoint inSecond = category->GetPanel(1)->GetRect().CenterPoint() + origin;
    VARIANT hit;
    ASSERT_EQ(category->accHitTest(inSecond.x, inSecond.y, &hit), S_OK);
    ASSERT_EQ(hit.vt, VT_DISPATCH);
    EXPECT_EQ(hit.pdispVal, category->GetPanel(1)->GetAccessible());
    // Two references are given back: the one in the variant, and the one from the GetAccessible
    // call in the comparison.
    hit.pdispVal->Release();
    hit.pdispVal->Release();
    // The point is 10 left of the category's right edge and 2 above its bottom, inside the
    // category but past its two small panels. The answer is then S_FALSE with child id 0.
    const CPoint outside = CPoint(690, category->GetRect().bottom - 2) + origin;
    EXPECT_EQ(category->accHitTest(outside.x, outside.y, &hit), S_FALSE);
    EXPECT_EQ(hit.vt, VT_I4);
    EXPECT_EQ(hit.lVal, 0);

    // Left from the category itself: the last tab while the tab row holds
    // no elements.
    VARIANT out;
    ASSERT_EQ(category->accNavigate(NAVDIR_LEFT, self, &out), S_OK);
    ASSERT_EQ(out.vt, VT_DISPATCH);
    EXPECT_EQ(out.pdispVal, category->GetTab().GetAccessible());
    out.pdispVal->Release();
    out.pdispVal->Release();
    IDispatch* parent = NULL;
    EXPECT_EQ(category->get_accParent(&parent), S_OK);
    EXPECT_NE(parent, nullptr);
    if (parent != NULL) parent->Release();

    // The bar object and its categories outlive the window. Without a window there is nothing to
    // convert coordinates with, so both calls must return S_FALSE.
    bar.DestroyWindow();
    EXPECT_EQ(category->accHitTest(inSecond.x, inSecond.y, &hit), S_FALSE) << "no window";
    EXPECT_EQ(category->accLocation(&x, &y, &w, &h, self), S_FALSE);
    owner.DestroyWindow();
}

namespace {

// Counts the focus notices it gets.
class CFocusCountButton : public CRuzaRibbonButton {
public:
    CFocusCountButton(UINT id, LPCTSTR text) : CRuzaRibbonButton(id, text, 0, 0) {}
    // Only the matching counter changes. Whether the button is focused is kept elsewhere, which is
    // why IsFocused can still be checked beside the counts.
    void OnSetFocus(BOOL set) override { ++(set ? gained : lost); }
    int gained = 0;
    int lost = 0;
};

}  // namespace

// On the bar's active category the bar itself ends key-tip mode and tells
// the focused element first: the element hears of its loss once.
TEST(RibbonCategoryKeys, TheFocusMovesOnTheActiveCategoryWithOneNoticeEach) {
    RegularFontCanvas canvas;
    CRuzaRibbonBar bar;
    auto* category = AddFilledCategory(bar, L"Home");
    // SetActiveCategory returns FALSE for a category that is already active, so either outcome is
    // fine as long as this one ends up active.
    ASSERT_TRUE(bar.SetActiveCategory(category) || bar.GetActiveCategory() == category);
    auto* panel = new CRuzaRibbonPanel(L"Panel");
    auto* first = new CFocusCountButton(1, L"First");
    auto* second = new CFocusCountButton(2, L"Second");
    panel->Add(first);
    panel->Add(second);
    category->AddPanel(panel);
    category->SetRect(CRect(0, 0, 2000, category->GetMaxHeight(canvas.DC()) + 40));
    category->RecalcLayout(canvas.DC());
    // With nothing focused, the first Tab goes to the first button; the second Tab moves on to the
    // next one.
    ASSERT_TRUE(category->OnKey(VK_TAB));
    ASSERT_TRUE(first->IsFocused());
    ASSERT_TRUE(category->OnKey(VK_TAB));
    EXPECT_TRUE(second->IsFocused());
    EXPECT_FALSE(first->IsFocused());
    EXPECT_EQ(first->gained, 1);
    // Both the category and the bar take part in moving the focus, and a second notice for the
    // same loss would make this 2.
    EXPECT_EQ(first->lost, 1);
    EXPECT_EQ(second->gained, 1);
}

// A strip's image size stands whether or not it holds images; a scale
// factor other than 1.0 resamples the 16 x 16 and 32 x 32 strips it loads.
TEST(RibbonCategoryImages, StripSizesStandWithoutImagesAndScaleWithTheFactor) {
    CRuzaRibbonCategory empty(NULL, L"Empty");
    EXPECT_EQ(empty.GetImageSize(FALSE), CSize(16, 16));
    EXPECT_EQ(empty.GetImageSize(TRUE), CSize(32, 32));
    // Sizes given to the constructor are reported as they are, even with no strip loaded.
    CRuzaRibbonCategory other(NULL, L"Other", 0, 0, CSize(20, 18), CSize(40, 36));
    EXPECT_EQ(other.GetImageSize(FALSE), CSize(20, 18));
    EXPECT_EQ(other.GetImageSize(TRUE), CSize(40, 36));
    // So a category without images gives its panels the height of one with.
    CRuzaRibbonCategory filled(NULL, L"Filled");
    FillCategory(filled);
    // Both panels have the same name and no elements, so only the images of their categories could
    // make the heights differ.
    auto* bare = new CRuzaRibbonPanel(L"P");
    auto* full = new CRuzaRibbonPanel(L"P");
    ASSERT_TRUE(empty.AddPanel(bare));
    ASSERT_TRUE(filled.AddPanel(full));
    RegularFontCanvas canvas;
    EXPECT_EQ(bare->GetHeight(canvas.DC()), full->GetHeight(canvas.DC()));

    CRuzaSystemData& sys = GetGlobalData();
    // The scale and the scaling switch are global and affect later tests, so both are saved here
    // and restored after the loop.
    const double savedScale = sys.dpiScale;
    const BOOL savedScaling = sys.imageScaling;
    const struct {
        double scale;
        BOOL scaling;
        CSize small, large;
    } cases[] = {{1.5, TRUE, {24, 24}, {48, 48}}, {1.5, FALSE, {16, 16}, {32, 32}}, {1.0, TRUE, {16, 16}, {32, 32}}};
    for (const auto& c : cases) {
        sys.dpiScale = c.scale;
        sys.imageScaling = c.scaling;
        // The category is built after the globals are set because its strips are loaded and
        // resampled at that point.
        CRuzaRibbonCategory loaded(NULL, L"Loaded", 30200, 30201);
        // Resampling must change the size of the images and not their number.
        EXPECT_EQ(loaded.GetSmallImages().GetCount(), 2) << c.scale << c.scaling;
        EXPECT_EQ(loaded.GetImageSize(FALSE), c.small) << c.scale << c.scaling;
        EXPECT_EQ(loaded.GetImageSize(TRUE), c.large) << c.scale << c.scaling;
    }
    sys.dpiScale = savedScale;
    sys.imageScaling = savedScaling;
}
