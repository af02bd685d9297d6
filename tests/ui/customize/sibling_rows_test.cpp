// Two paired toolbars docked on one dock bar: the customize menu's
// sibling-rows entry puts them on one row and back on two.
#include "CustomizeTestSupport.h"

#include "ui/customize/RuzaCustomizeMenuButton.h"
#include "ui/docking/RuzaDockBar.h"
#include "ui/docking/RuzaDockBarRow.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/toolbars/RuzaToolBar.h"

#include <utility>

namespace {

constexpr UINT kCommands[] = {57600, 57601, 57603};

class SiblingRows : public ctltest::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        frame = new CRuzaFrameWnd;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(NULL, _T("frame"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(20, 20, 900, 700)));
        ASSERT_TRUE(frame->EnableDocking(CBRS_ALIGN_ANY));
        for (auto [bar, id] : {std::pair{&first, 0x7101u}, std::pair{&second, 0x7102u}}) {
            ASSERT_TRUE(bar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, id));
            bar->SetButtons(kCommands, 3);
            bar->EnableDocking(CBRS_ALIGN_ANY);
            frame->DockControlBar(bar);
        }
        ctltest::Pump();
    }
    void TearDown() override {
        CRuzaCustomizeMenuButton::m_pWndToolBar = NULL;
        for (CWnd* bar : {(CWnd*)&first, (CWnd*)&second})
            if (bar->GetSafeHwnd() != NULL) bar->DestroyWindow();
        if (::IsWindow(frame->GetSafeHwnd())) frame->DestroyWindow();
        ctltest::Pump();
        ControlsTest::TearDown();
    }
    // The entry of the bar's customize menu, clicked.
    void ClickEntry(CRuzaToolBar& bar) {
        CRuzaCustomizeMenuButton::m_pWndToolBar = &bar;
        CRuzaCustomizeMenuButton entry((UINT)-20, NULL, -1);
        entry.SetSiblingRowsEntry(TRUE);
        EXPECT_FALSE(entry.OnClickMenuItem()) << "the menu closes";
        ctltest::Pump();
    }
    int RowIndex(const CRuzaToolBar& bar) const {
        CRuzaDockBar* dockBar = CRuzaDockBar::Of(bar.GetParentDockBar());
        return dockBar != NULL ? dockBar->FindRowIndex(CRuzaDockBarRow::Of(bar.GetDockBarRow())) : -1;
    }

    CRuzaFrameWnd* frame = nullptr;
    CRuzaToolBar first, second;
};

}  // namespace

TEST_F(SiblingRows, TheEntrySwitchesBetweenOneRowAndTwoAroundTheLeader) {
    ASSERT_NE(first.GetDockBarRow(), nullptr);
    ASSERT_NE(first.GetDockBarRow(), second.GetDockBarRow()) << "each docked on a row of its own";
    // Unpaired: no sibling, nothing moves.
    EXPECT_FALSE(first.IsSiblingOnSameDockBar());
    ClickEntry(first);
    EXPECT_NE(first.GetDockBarRow(), second.GetDockBarRow());

    // Paired, the second leading: the first joins the second's row.
    first.SetSiblingToolBar(&second, TRUE);
    EXPECT_TRUE(first.IsSiblingOnSameDockBar());
    EXPECT_TRUE(second.IsSiblingOnSameDockBar());
    EXPECT_FALSE(first.IsOneRowWithSibling());
    CRuzaDockBarRow* leaderRow = CRuzaDockBarRow::Of(second.GetDockBarRow());
    ClickEntry(first);
    EXPECT_TRUE(first.IsOneRowWithSibling());
    EXPECT_TRUE(second.IsOneRowWithSibling());
    EXPECT_EQ(first.GetDockBarRow(), leaderRow);
    CRect a, b;
    first.GetWindowRect(a);
    second.GetWindowRect(b);
    EXPECT_EQ(a.top, b.top);
    EXPECT_FALSE(CRect().IntersectRect(a, b)) << "side by side";

    // From the other bar's menu: two rows again, the first on a new row
    // before the shared one and the leader at the row's start.
    ClickEntry(second);
    EXPECT_FALSE(first.IsOneRowWithSibling());
    EXPECT_EQ(second.GetDockBarRow(), leaderRow);
    EXPECT_EQ(RowIndex(first) + 1, RowIndex(second));
    CRect row;
    leaderRow->GetWindowRect(row);
    second.GetWindowRect(b);
    first.GetWindowRect(a);
    EXPECT_EQ(b.left, row.left);
    EXPECT_LE(a.bottom, b.top);

    // Once the sibling is gone the entry does nothing.
    second.DestroyWindow();
    EXPECT_FALSE(first.IsSiblingOnSameDockBar());
    CRuzaDockBarRow* alone = CRuzaDockBarRow::Of(first.GetDockBarRow());
    ClickEntry(first);
    EXPECT_EQ(first.GetDockBarRow(), alone);
}
