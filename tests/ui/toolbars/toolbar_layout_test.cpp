// The toolbar's layout: rows wrapped by width, floating lengths, buttons
// hidden behind the customize button, separators that take no room,
// centred label rows, vertical bars and the stretched size.
#include "ToolbarTestSupport.h"

#include "controls/rebar.h"
#include "ui/docking/RuzaReBar.h"

#include <string>

using tbtest::ToolbarWindowTest;

namespace {

class ToolbarLayout : public ToolbarWindowTest {
protected:
    // A locked bar of image buttons, each the given width.
    void ImageButtons(int count, CSize button = CSize(20, 20)) {
        bar.SetLockedFlag(TRUE);
        bar.SetLockedSizes(button, CSize(16, 15), TRUE);
        for (int i = 0; i < count; ++i) {
            auto* b = bar.AddButton(new CRuzaToolbarButton(40001 + i, i, NULL, FALSE, TRUE));
            b->m_bText = FALSE;
        }
    }
    // The indexes of the buttons whose row ends after them.
    std::string Wraps() const {
        std::string text;
        for (int i = 0; i < bar.GetCount(); ++i) text += bar.GetButton(i)->m_bWrap ? 'w' : '.';
        return text;
    }
    CRect Client() const {
        CRect rect;
        bar.GetClientRect(&rect);
        return rect;
    }
};

}  // namespace

TEST_F(ToolbarLayout, RowsWrapAtTheWidth) {
    ImageButtons(6);
    const struct {
        int width;
        int rows;
        const char* wraps;
    } cases[] = {
        {32767, 1, "......"}, {120, 1, "......"}, {119, 2, "....w."},
        {60, 2, "..w..."},    {40, 3, ".w.w.."}, {0, 6, "wwwww."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bar.WrapButtons(c.width, 32767), c.rows) << c.width;
        EXPECT_EQ(Wraps(), c.wraps) << c.width;
    }
}

TEST_F(ToolbarLayout, FloatingLengthsChooseTheNarrowestWidthOfTheirRows) {
    ImageButtons(6);
    bar.SetFloatingCache(TRUE);
    // Two rows fit into 100 pixels: the narrowest width for two rows is 60.
    const CSize two = bar.CalcSize(100, FALSE);
    EXPECT_EQ(Wraps(), "..w...");
    EXPECT_EQ(two.cx, 61);  // the leading pixel and three buttons
    // A height below one row keeps a single row.
    bar.CalcSize(5, TRUE);
    EXPECT_EQ(Wraps(), "......");
    // A height of three rows narrows the bar to three rows.
    const int rowHeight = bar.GetRowHeight();
    bar.CalcSize(3 * rowHeight + 10, TRUE);
    EXPECT_EQ(Wraps(), ".w.w..");
}

TEST_F(ToolbarLayout, ZeroButtonWidthStillEndsTheHeightSearch) {
    // Text buttons are wider than the button size of 0 that the bar was
    // given: the search for a height between one and two rows used to
    // stay at width 0 for ever.
    bar.SetLockedFlag(TRUE);
    bar.SetLockedSizes(CSize(0, 20), CSize(16, 15), TRUE);
    AddTextButtons({40001, 40002, 40003, 40004});
    bar.SetFloatingCache(TRUE);
    bar.FitButtonsToLength(bar.GetRowHeight() + 3, TRUE);
    EXPECT_EQ(Wraps(), "....");
}

TEST_F(ToolbarLayout, StretchedLayoutTakesTheWholeLength) {
    ImageButtons(3);
    EXPECT_EQ(bar.CalcLayout(LM_STRETCH | LM_HORZ).cx, 32767);
    EXPECT_EQ(bar.CalcLayout(LM_STRETCH).cy, 32767);
    const CSize fixed = bar.CalcFixedLayout(FALSE, TRUE);
    EXPECT_LT(fixed.cx, 32767);
    EXPECT_GE(fixed.cx, 61);
}

TEST_F(ToolbarLayout, ButtonsThatDoNotFitGoBehindTheCustomizeButton) {
    ImageButtons(12, CSize(40, 20));
    bar.EnableCustomizeButton(TRUE, 77, _T("more"));
    bar.AdjustLocations();
    const CRect client = Client();
    CCustomizeButton* customize = bar.GetCustomizeButton();
    ASSERT_NE(customize, nullptr);
    EXPECT_FALSE(customize->m_bIsHidden);
    EXPECT_EQ(customize->m_rect.right, client.right - 1);
    int shown = 0;
    for (int i = 0; i < 12; ++i) {
        const CRuzaToolbarButton* b = bar.GetButton(i);
        if (!b->m_bIsHidden) {
            ++shown;
            EXPECT_LE(b->m_rect.right, customize->m_rect.left) << i;
        }
    }
    EXPECT_EQ(customize->m_lstInvisibleButtons.GetCount(), 12 - shown);
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, 12);
    // The hidden buttons are the trailing ones, in order.
    EXPECT_EQ(customize->m_lstInvisibleButtons.GetHead(), bar.GetButton(shown));
    // A click on a hidden button's place finds nothing.
    EXPECT_EQ(bar.HitTest(bar.GetButton(11)->m_rect.CenterPoint()), -1);
}

TEST_F(ToolbarLayout, WithoutACustomizeCommandTheLastButtonNeedsNoRoom) {
    // Exactly as many buttons as the client width holds.
    const int width = Client().Width() - 1;
    ImageButtons(width / 20, CSize(20, 20));
    bar.EnableCustomizeButton(TRUE, 0, _T("more"));
    bar.AdjustLocations();
    CCustomizeButton* customize = bar.GetCustomizeButton();
    EXPECT_TRUE(customize->m_lstInvisibleButtons.IsEmpty());
    EXPECT_TRUE(customize->m_bIsHidden);
    EXPECT_TRUE(customize->m_rect.IsRectEmpty());
}

TEST_F(ToolbarLayout, SeparatorsAtARowStartOrDoubledTakeNoRoom) {
    ImageButtons(1);
    bar.InsertSeparator(-1);
    bar.InsertSeparator(-1);  // the layout shows one
    bar.AddButton(new CRuzaToolbarButton(40009, 1, NULL, FALSE, TRUE));
    bar.AdjustLocations();
    EXPECT_FALSE(bar.GetButton(1)->m_bIsHidden);
    EXPECT_EQ(bar.GetButton(1)->m_rect.Width(), 8);
    EXPECT_TRUE(bar.GetButton(2)->m_bIsHidden);
    EXPECT_EQ(bar.GetButton(2)->m_rect.Width(), 0);
    EXPECT_EQ(bar.GetButton(3)->m_rect.left, bar.GetButton(1)->m_rect.right);
}

TEST_F(ToolbarLayout, FloatingRowsWithLabelsAreCentred) {
    ImageButtons(2);
    bar.SetFloatingCache(TRUE);
    bar.AdjustLocations();
    const int plainLeft = bar.GetButton(0)->m_rect.left;
    EXPECT_EQ(plainLeft, Client().left + 1);

    bar.EnableTextLabels(TRUE);  // lays out again
    const CRect client = Client();
    const CRect first = bar.GetButton(0)->m_rect;
    const CRect last = bar.GetButton(1)->m_rect;
    // The row's space left and right of it differs by at most the rounding.
    const int left = first.left - (client.left + 1);
    const int right = client.right - last.right;
    EXPECT_GT(left, 0);
    EXPECT_LE(abs(left - right), 2);
}

TEST_F(ToolbarLayout, VerticalBarsStackTheirButtons) {
    ImageButtons(3);
    bar.SetBarAlignment(CBRS_ALIGN_LEFT);
    ::MoveWindow(bar.GetSafeHwnd(), 10, 10, 40, 200, TRUE);
    bar.AdjustLocations();
    const CRect client = Client();
    int top = client.top + 1;
    for (int i = 0; i < 3; ++i) {
        const CRect rect = bar.GetButton(i)->m_rect;
        EXPECT_EQ(rect.left, client.left) << i;
        EXPECT_EQ(rect.top, top) << i;
        top = rect.bottom;
    }
    EXPECT_EQ(bar.CalcButtonsExtent(TRUE).cy, 1 + 3 * 20);
}

namespace {

// The bar as the one band of a rebar that starts with placeholder sizes.
class ToolbarInReBar : public ToolbarLayout {
protected:
    void SetUp() override {
        ToolbarLayout::SetUp();
        ASSERT_TRUE(rebar.Create(REBARCLASSNAMEW, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 400, 60), &parent,
                                 0xEAF0, 0));
        AddTextButtons({40001, 40002, 0, 40003});
        REBARBANDINFO band = {};
        band.cbSize = sizeof(band);
        band.fMask = RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_IDEALSIZE;
        band.hwndChild = bar.GetSafeHwnd();
        band.cxMinChild = 1;
        band.cyMinChild = 3;
        band.cxIdeal = 1;
        ASSERT_TRUE(rebar.SendMessage(RB_INSERTBAND, (WPARAM)-1, (LPARAM)&band));
    }
    void TearDown() override {
        if (bar.GetSafeHwnd() != NULL) bar.DestroyWindow();
        rebar.DestroyWindow();
        ToolbarLayout::TearDown();
    }
    REBARBANDINFO Band() {
        REBARBANDINFO band = {};
        band.cbSize = sizeof(band);
        band.fMask = RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_IDEALSIZE;
        EXPECT_TRUE(rebar.SendMessage(RB_GETBANDINFO, 0, (LPARAM)&band));
        return band;
    }
    // The buttons' extent with the bar's borders.
    CSize Wanted() {
        CSize size = bar.CalcButtonsExtent(FALSE);
        CRect inside(0, 0, 0, 0);
        bar.CalcInsideRect(inside, TRUE);
        return CSize(std::max<int>(0, size.cx - inside.Width()), std::max<int>(0, size.cy - inside.Height()));
    }
    CRuzaReBar rebar;
};

}  // namespace

TEST_F(ToolbarInReBar, LayoutSetsTheBandToTheButtons) {
    bar.AdjustLayout();
    const REBARBANDINFO band = Band();
    const CSize wanted = Wanted();
    ASSERT_GT(wanted.cx, 3);
    EXPECT_EQ(band.cxMinChild, (UINT)CRuzaToolBar::GetBaseButtonSize().cx);
    EXPECT_EQ(band.cyMinChild, (UINT)wanted.cy);
    EXPECT_EQ(band.cxIdeal, (UINT)wanted.cx);
}

TEST_F(ToolbarInReBar, AMovedBarLaysItsBandOutAgain) {
    bar.AdjustLayout();
    REBARBANDINFO band = Band();
    band.fMask = RBBIM_CHILDSIZE | RBBIM_IDEALSIZE;
    band.cxMinChild = 1;
    band.cyMinChild = 3;
    band.cxIdeal = 1;
    ASSERT_TRUE(rebar.SendMessage(RB_SETBANDINFO, 0, (LPARAM)&band));
    bar.SetWindowPos(NULL, 0, 0, 250, 30, SWP_NOZORDER | SWP_NOACTIVATE);
    band = Band();
    const CSize wanted = Wanted();
    EXPECT_EQ(band.cxMinChild, (UINT)CRuzaToolBar::GetBaseButtonSize().cx);
    EXPECT_EQ(band.cyMinChild, (UINT)wanted.cy);
    EXPECT_EQ(band.cxIdeal, (UINT)wanted.cx);
}

// Resetting the images lays a floating bar out again; a docked one waits
// for its dock row.
TEST_F(ToolbarLayout, ResettingTheImagesLaysAFloatingBarOut) {
    AddTextButtons({40001, 40002});
    for (BOOL floating : {FALSE, TRUE}) {
        bar.SetFloatingCache(floating);
        bar.GetButton(1)->m_rect.SetRectEmpty();
        bar.ResetAllImages();
        EXPECT_EQ(!bar.GetButton(1)->m_rect.IsRectEmpty(), floating) << floating;
    }
}

// A button dropped back onto its own place over a separator that is not
// shown keeps the separator, and the bar is laid out with no selection.
TEST_F(ToolbarLayout, ADropBackOverAHiddenSeparatorClearsTheSelection) {
    AddTextButtons({40001, 0, 40002});
    bar.GetButton(1)->m_bVisible = FALSE;
    bar.SetSelected(2);
    const CPoint from = Centre(2);
    EXPECT_TRUE(bar.AdjustGroupOnSelfDrop(bar.GetButton(2), from, from - CSize(10, 0)));
    EXPECT_EQ(bar.GetSelectedIndex(), -1);
    EXPECT_EQ(bar.GetCount(), 3);
    EXPECT_EQ(bar.GetItemID(1), 0u);
}
