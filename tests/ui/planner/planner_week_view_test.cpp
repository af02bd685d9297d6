// The week view on a real control through the platform's input: its two
// columns by the locale's first day, the keys across the columns, paging a
// week, and the rows of appointments with the down icon.
#include "PlannerWholeDaySupport.h"

#include "ui/planner/RuzaPlannerManagerCtrl.h"
#include "ui/planner/RuzaPlannerTime.h"

#include <gtest/gtest.h>

namespace {
using PlannerWeekFixture = PlannerWholeDayFixture;

}  // namespace

TEST_F(PlannerWeekFixture, TwoColumnsOfThreeCellsWithTheWeekendSharingOne) {
    struct Case {
        const char* name;
        LCID locale;
        LPCWSTR first;
        int firstDow;       // of the range's first day
        int sharedCell;     // the day index of the Saturday half
    } cases[] = {
        {"Sunday first: Monday to Sunday", 0x0409, nullptr, 2, 5},
        {"Monday first", 0x0407, nullptr, 2, 5},
        {"Saturday first", 0x0409, L"5", 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FirstDay(c.locale, c.first);
        Make(kPlannerWeek, 601, 400);
        CRuzaPlannerView* view = View();
        EXPECT_STREQ(L"Week View", (LPCTSTR)view->GetAccName());
        EXPECT_EQ(7, view->GetViewDuration());
        EXPECT_EQ(c.firstDow, view->GetDateStart().GetDayOfWeek());
        const auto& cells = view->GetDayRects();
        ASSERT_EQ(7, cells.GetSize());
        const CRect R = view->GetAppsRect();
        const int w = R.Width() / 2;
        // Saturday above Sunday in one cell.
        const CRect& sat = cells[c.sharedCell];
        const CRect& sun = cells[c.sharedCell + 1];
        EXPECT_EQ(sat.left, sun.left);
        EXPECT_EQ(sat.bottom + 1, sun.top);
        EXPECT_EQ(7, (view->GetDateStart() + COleDateTimeSpan(c.sharedCell, 0, 0, 0)).GetDayOfWeek());
        // The left column w wide, the right one the rest after a pixel; the
        // bottom cells take the remainder of the height.
        EXPECT_EQ(R.left + w, cells[0].right);
        EXPECT_EQ(R.left + w + 1, cells[6].left);
        EXPECT_EQ(R.right, cells[6].right);
        EXPECT_EQ(R.bottom, cells[6].bottom);
        EXPECT_EQ(FALSE, view->IsCompressWeekend());
        TavResetLocale();
    }
}

TEST_F(PlannerWeekFixture, LeftAndRightCrossTheColumnsAndLeaveTheWeekAtItsEnds) {
    FirstDay(0x0407);
    // Monday 6 May 2024 to Sunday 12 May; 13 is next week's Monday.
    struct Case {
        int from;
        WORD vk;
        int to;
    } cases[] = {
        {6, VK_LEFT, 2},  {7, VK_LEFT, 3},   {8, VK_LEFT, 4},   {9, VK_LEFT, 6},   {10, VK_LEFT, 7},
        {11, VK_LEFT, 8}, {12, VK_LEFT, 9},  {6, VK_RIGHT, 9},  {8, VK_RIGHT, 11}, {9, VK_RIGHT, 13},
        {11, VK_RIGHT, 15}, {12, VK_RIGHT, 16}, {8, VK_UP, 7},  {12, VK_DOWN, 13}, {6, VK_UP, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " " << c.vk);
        Make(kPlannerWeek, 600, 400, PlannerDate(2024, 5, c.from));
        Click(DayRect(PlannerDate(2024, 5, c.from)).CenterPoint());
        ASSERT_TRUE(PlannerSameDay(PlannerDate(2024, 5, c.from), View()->GetSelectionEnd()));
        const int pos = View()->GetScrollPos();
        Key(c.vk);
        EXPECT_TRUE(PlannerSameDay(PlannerDate(2024, 5, c.to), View()->GetSelectionEnd()));
        EXPECT_TRUE(PlannerSameDay(PlannerDate(2024, 5, c.to), ctrl->GetDate()));
        const int moved = c.to < 6 ? -1 : c.to > 12 ? 1 : 0;
        EXPECT_EQ(pos + moved, View()->GetScrollPos());
        EXPECT_TRUE(PlannerSameDay(PlannerDate(2024, 5, 6) + COleDateTimeSpan(7 * moved, 0, 0, 0), View()->GetDateStart()));
    }
    // Shift extends from the anchor; PageDown moves exactly one week.
    Make(kPlannerWeek, 600, 400, PlannerDate(2024, 5, 7));
    Click(DayRect(PlannerDate(2024, 5, 7)).CenterPoint());
    Key(VK_RIGHT, true);
    EXPECT_TRUE(PlannerSameDay(PlannerDate(2024, 5, 7), View()->GetSelectionStart()));
    EXPECT_TRUE(PlannerSameDay(PlannerDate(2024, 5, 10), View()->GetSelectionEnd()));
    Key(VK_NEXT);
    EXPECT_TRUE(PlannerSameDay(PlannerDate(2024, 5, 13), View()->GetDateStart()));
    EXPECT_TRUE(PlannerSameDay(PlannerDate(2024, 5, 14), ctrl->GetDate()));
    EXPECT_TRUE(PlannerSameDay(PlannerDate(2024, 5, 14), View()->GetSelectionStart()));
    EXPECT_TRUE(PlannerSameDay(PlannerDate(2024, 5, 14), View()->GetSelectionEnd()));
}

TEST_F(PlannerWeekFixture, AppointmentsTakeRowsInListOrderAndHiddenOnesShowTheIcon) {
    Make(kPlannerWeek, 600, 300);
    // A two-day one and short ones; each day lists its own in query order.
    Add(PlannerDate(2024, 5, 7) + COleDateTimeSpan(0, 8, 0, 0), PlannerDate(2024, 5, 8) + COleDateTimeSpan(0, 20, 0, 0), FALSE,
        _T("two days"));
    for (int i = 0; i < 10; ++i)
        Add(PlannerDate(2024, 5, 8) + COleDateTimeSpan(0, 9 + i, 0, 0), PlannerDate(2024, 5, 8) + COleDateTimeSpan(0, 9 + i, 30, 0),
            FALSE, _T("short"));
    ctrl->AdjustLayout(FALSE);
    const int H = View()->GetRowHeight();
    CRuzaAppointment* two = Named(_T("two days"));
    ASSERT_TRUE(two != NULL);
    EXPECT_EQ(DayRect(PlannerDate(2024, 5, 7)).top + H + 1, two->GetRectDraw(PlannerDate(2024, 5, 7)).top);
    EXPECT_EQ(DayRect(PlannerDate(2024, 5, 8)).top + H + 1, two->GetRectDraw(PlannerDate(2024, 5, 8)).top);
    const CRect wed = DayRect(PlannerDate(2024, 5, 8));
    const CSize icon = ctrl->GetUpDownIconSize();
    ASSERT_EQ(1, View()->GetDownRects().GetSize());
    EXPECT_EQ(CRect(wed.right - icon.cx, wed.bottom - icon.cy, wed.right, wed.bottom), View()->GetDownRects()[0]);
    EXPECT_EQ(CRuzaPlannerView::HitDayCaption, View()->HitTestArea(CPoint(wed.left + 5, wed.top + 2)));
    EXPECT_FALSE(View()->CanCaptureAppointment(CRuzaPlannerView::HitAppointmentBottom));
    EXPECT_TRUE(View()->CanCaptureAppointment(CRuzaPlannerView::HitAppointmentRight));
}
