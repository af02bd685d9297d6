// The show-all item of a personalised menu: its size, the look's expand
// glyph inside its 3-D border (probed on pixels) and its tooltip.
#include "ui/toolbars/RuzaShowAllButton.h"

#include "../foundation/StripTestSupport.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <gtest/gtest.h>

namespace {

using striptest::Canvas;
using striptest::kSentinel;

// Matched exactly when glyph pixels are counted, so a pixel blended with its surroundings does not
// count as glyph.
constexpr COLORREF kGlyph = RGB(0, 0, 0);

class ShowAllButton : public striptest::StripTest {
protected:
    void SetUp() override {
        StripTest::SetUp();
        // NULL names no look of its own, so the sizes and colours read below do not depend on one
        // picked by an earlier test in the process.
        CRuzaVisualManager::SetDefaultManager(NULL);
    }
    // Draws the item at (4, 4) in its own size; answers the rectangle.
    CRect Draw(Canvas& canvas, BOOL highlight) {
        // The item sets its own size. At 50 wide it covers x 4 to 53, which leaves a margin on
        // both sides of the 64-wide canvases where stray drawing would show.
        const CSize size = button.OnCalculateSize(canvas.Dc(), CSize(23, 22), TRUE);
        const CRect rect(CPoint(4, 4), size);
        // No image strip is passed, so the glyph has to come from the item and the look alone.
        button.OnDraw(canvas.Dc(), rect, NULL, TRUE, FALSE, highlight);
        return rect;
    }
    // Right and bottom are excluded, as usual for a CRect, so two areas that share an edge never
    // count a pixel twice. The centring check relies on this.
    static int Count(const Canvas& canvas, const CRect& area, COLORREF colour) {
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                count += canvas.At(x, y) == colour;
        return count;
    }

    // Each test gets a new button, but within one test m_nStyle stays as last set from one Draw to
    // the next.
    CRuzaShowAllButton button;
};

}  // namespace

TEST_F(ShowAllButton, IsFiftyWideAndAsHighAsTheLooksItem) {
    // The canvas only lends a device context for measuring, so it can be smaller than the item.
    Canvas canvas(8, 8);
    const CSize size = button.OnCalculateSize(canvas.Dc(), CSize(23, 22), TRUE);
    EXPECT_EQ(size.cx, 50);
    EXPECT_EQ(size.cy, CRuzaVisualManager::GetInstance()->GetShowAllMenuItemsHeight(canvas.Dc(), CSize(23, 22)));
    // Without this, a look and an item that both answered zero would pass the comparison above.
    EXPECT_GT(size.cy, 0);
}

TEST_F(ShowAllButton, DrawsTheExpandGlyphInsideItsRectangleOnly) {
    Canvas canvas(64, 40);
    const CRect rect = Draw(canvas, FALSE);
    // The border would lie on the edge of this area. For the 50-wide item at x 4 it runs from x 5
    // up to, but not including, 53.
    CRect inner = rect;
    inner.DeflateRect(1, 1);
    EXPECT_GT(Count(canvas, inner, kGlyph), 4) << "the glyph is drawn";
    // Outside the rectangle nothing changed, and without highlight or press
    // no border is drawn on the inner edge.
    const CRect all(0, 0, 64, 40);
    // A pixel that no longer holds the sentinel has been painted, whatever its colour, so this
    // also catches spilt background or border.
    int outside = 0;
    for (int y = all.top; y < all.bottom; ++y)
        for (int x = all.left; x < all.right; ++x)
            if (!rect.PtInRect(CPoint(x, y)) && canvas.At(x, y) != kSentinel) ++outside;
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(canvas.At(inner.left, inner.top), kSentinel);
    EXPECT_EQ(canvas.At(inner.right - 1, inner.bottom - 1), kSentinel);
    // The glyph is centred: as many glyph pixels left as right of the middle.
    const int middle = inner.CenterPoint().x;
    // The inner columns 5 to 52 split at x 29 into two halves of 24. A glyph that sits one column
    // off can differ by one column of pixels at most, which is the slack the check below allows.
    const int left = Count(canvas, CRect(inner.left, inner.top, middle, inner.bottom), kGlyph);
    const int right = Count(canvas, CRect(middle, inner.top, inner.right, inner.bottom), kGlyph);
    EXPECT_LE(std::abs(left - right), inner.Height());
}

TEST_F(ShowAllButton, HighlightRaisesAndPressSinksTheInnerBorder) {
    const CRuzaSystemData& data = GetGlobalData();
    // With equal colours a raised and a sunken border would look the same, and the cases below
    // would prove nothing.
    ASSERT_NE(data.colorBarHighlight, data.colorBarShadow);
    // One state of the item and the border it must give: raised is light at the top left and dark
    // at the bottom right, sunken is the reverse.
    struct Case {
        UINT style;
        BOOL highlight;
        COLORREF topLeft;
        COLORREF bottomRight;
    };
    const Case cases[] = {
        {0, TRUE, data.colorBarHighlight, data.colorBarShadow},
        {CRuzaToolbarButton::kStylePressed, FALSE, data.colorBarShadow, data.colorBarHighlight},
        {CRuzaToolbarButton::kStyleChecked, FALSE, data.colorBarShadow, data.colorBarHighlight},
        // Pressed wins over highlight.
        {CRuzaToolbarButton::kStylePressed, TRUE, data.colorBarShadow, data.colorBarHighlight},
    };
    for (const Case& c : cases) {
        Canvas canvas(64, 40);
        // Assigned rather than combined, so no flag of the previous case remains.
        button.m_nStyle = c.style;
        const CRect rect = Draw(canvas, c.highlight);
        CRect inner = rect;
        inner.DeflateRect(1, 1);
        SCOPED_TRACE(testing::Message() << std::hex << c.style << " highlight " << c.highlight);
        // The probes keep two pixels away from the corners, where the two colours meet and either
        // could win.
        EXPECT_EQ(canvas.At(inner.left, inner.top + 2), c.topLeft);
        EXPECT_EQ(canvas.At(inner.left + 2, inner.top), c.topLeft);
        EXPECT_EQ(canvas.At(inner.right - 1, inner.bottom - 3), c.bottomRight);
        EXPECT_EQ(canvas.At(inner.left + 2, inner.bottom - 1), c.bottomRight);
        // The border lies one pixel inside the item's edge (a highlighted
        // item's fill reaches the edge).
        EXPECT_NE(canvas.At(rect.left, rect.top + 2), c.topLeft);
        EXPECT_NE(canvas.At(rect.right - 1, rect.bottom - 3), c.bottomRight);
        // The glyph must survive the border and the highlight's fill, which are drawn in the same
        // area.
        EXPECT_GT(Count(canvas, inner, kGlyph), 4);
    }
}

TEST_F(ShowAllButton, TheTooltipNamesCtrlDown) {
    TOOLINFO info = {};
    info.cbSize = sizeof(info);
    // A marker value: the hit test has to overwrite it with 0, which a field left at zero could
    // not show.
    info.uId = 77;
    EXPECT_TRUE(button.OnToolHitTest(NULL, &info));
    ASSERT_NE(info.lpszText, nullptr);
    EXPECT_EQ(CString(info.lpszText), CString(_T("Expand (Ctrl+Down)")));
    EXPECT_EQ(info.uId, 0u);
    // The text is allocated for the caller, who releases it with free, so it is compared before
    // this line.
    free(info.lpszText);
    EXPECT_FALSE(button.OnToolHitTest(NULL, NULL));
}

// ---------------------------------------------------------------- the click

#include "../controls/ControlsTestSupport.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/toolbars/RuzaToolBar.h"

namespace {

class ShowAllClick : public ctltest::ControlsTest {
protected:
    void TearDown() override {
        // The switch is static and outlives the menu that set it, while tests of this fixture
        // expect it off without clearing it first.
        CRuzaMenuBar::SetShowAllCommands(FALSE);
        ControlsTest::TearDown();
    }
};

}  // namespace

TEST_F(ShowAllClick, OutsideAPopupMenuBarItDoesNothing) {
    CRuzaToolBar bar;
    ASSERT_TRUE(bar.Create(&parent, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x1236));
    // The argument is a temporary that ends with this statement, so the item is fetched from the
    // bar by its index.
    const int index = bar.InsertButton(CRuzaShowAllButton());
    ASSERT_GE(index, 0);
    CRuzaToolbarButton* item = bar.GetButton(index);
    // The second argument tells a real click (FALSE) from the pointer resting on the item (TRUE).
    // Neither has a menu to expand here.
    EXPECT_FALSE(item->OnClick(&bar, FALSE));
    EXPECT_FALSE(item->OnClick(&bar, TRUE));
    EXPECT_FALSE(CRuzaMenuBar::IsShowAllCommands());
    bar.DestroyWindow();  // leaves the list of toolbars before the object goes
}

TEST_F(ShowAllClick, AMenuBarInNoPopupMenuIsNotExpanded) {
    CRuzaPopupMenuBar bar;
    ASSERT_TRUE(bar.Create(&parent, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x1237));
    const int index = bar.InsertButton(CRuzaShowAllButton());
    ASSERT_GE(index, 0);
    EXPECT_FALSE(bar.GetButton(index)->OnClick(&bar, FALSE)) << "no popup menu holds the bar";
    EXPECT_FALSE(CRuzaMenuBar::IsShowAllCommands());
    // The reply only says that the delay was accepted. No time passes before the bar is destroyed,
    // so nothing expands.
    EXPECT_TRUE(bar.GetButton(index)->OnClick(&bar, TRUE)) << "resting on it only schedules the expansion";
    bar.DestroyWindow();
}

TEST_F(ShowAllClick, InAMenuOpenedFromAButtonItExpandsTheMenu) {
    CRuzaToolbarMenuButton opener(0, NULL, -1, _T("&File"));
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenu(menu, MF_STRING, 40001, _T("&Open"));
    ::AppendMenu(menu, MF_STRING, 40002, _T("&Close"));
    auto* popup = new CRuzaPopupMenu;
    popup->m_pParentBtn = &opener;
    ASSERT_TRUE(popup->Create(&parent, 150, 150, menu));
    // Kept because the click may close this menu, after which popup must not be used to ask for
    // its window.
    const HWND hwnd = popup->GetSafeHwnd();
    CRuzaPopupMenuBar* bar = popup->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    const int index = bar->InsertButton(CRuzaShowAllButton());
    ASSERT_GE(index, 0);
    EXPECT_TRUE(bar->GetButton(index)->OnClick(bar, FALSE));
    EXPECT_TRUE(CRuzaMenuBar::IsShowAllCommands());
    // popup is touched only while its window still exists. The link to the opener is cut first,
    // since the opener is a local of this test and should play no part in the menu's closing.
    if (::IsWindow(hwnd)) {
        popup->m_pParentBtn = NULL;
        ::DestroyWindow(hwnd);
    }
    ::DestroyMenu(menu);
}

TEST_F(ShowAllClick, RestingOnItExpandsTheMenuAfterTwiceTheMenuDelayWhenAllowed) {
    for (const BOOL allowed : {FALSE, TRUE}) {
        SCOPED_TRACE(allowed ? "delay setting on" : "delay setting off");
        CRuzaMenuBar::SetShowAllCommands(FALSE);
        CRuzaMenuBar::SetShowAllCommandsDelay(allowed);
        CRuzaToolbarMenuButton opener(0, NULL, -1, _T("&File"));
        HMENU menu = ::CreatePopupMenu();
        ::AppendMenu(menu, MF_STRING, 40001, _T("&Open"));
        auto* popup = new CRuzaPopupMenu;
        popup->m_pParentBtn = &opener;
        // Each round's menu opens elsewhere: a menu ignores a pointer that
        // has not moved since it opened.
        ASSERT_TRUE(popup->Create(&parent, allowed ? 300 : 150, 150, menu));
        ::DestroyMenu(menu);
        const HWND hwnd = popup->GetSafeHwnd();
        CRuzaPopupMenuBar* bar = popup->GetMenuBar();
        ASSERT_NE(bar, nullptr);
        ASSERT_GE(bar->InsertButton(CRuzaShowAllButton()), 0);
        // The item was added after the menu had been laid out, so both the bar and the menu are
        // laid out again. Until then it has no rectangle for the pointer to move to.
        bar->AdjustLayout();
        popup->RecalcLayout();
        ctltest::Pump();
        CRuzaToolbarButton* item = bar->GetButton(bar->GetCount() - 1);
        ASSERT_FALSE(item->m_rect.IsRectEmpty());
        // A menu ignores the first move after it opens.
        ctltest::MouseMove(*bar, bar->GetButton(0)->m_rect.CenterPoint());
        ctltest::MouseMove(*bar, item->m_rect.CenterPoint());
        const int delay = CRuzaPopupMenuBar::GetMenuShowDelay();
        ASSERT_GT(delay, 0);
        // With a delay of 400 the two steps end at 450 and 900: past one delay but short of two,
        // then past both. This works for any delay above 50.
        ctltest::Advance((DWORD)delay + 50);
        EXPECT_FALSE(CRuzaMenuBar::IsShowAllCommands()) << "not after one menu delay";
        ctltest::Advance((DWORD)delay + 50);
        EXPECT_EQ(CRuzaMenuBar::IsShowAllCommands(), allowed);
        if (::IsWindow(hwnd)) {
            popup->m_pParentBtn = NULL;
            ::DestroyWindow(hwnd);
        }
        // Lets the messages left by the closed menu run out before the next round opens another.
        ctltest::Pump();
    }
    CRuzaMenuBar::SetShowAllCommandsDelay(TRUE);
}
