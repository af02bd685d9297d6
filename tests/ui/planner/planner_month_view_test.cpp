// The month view on a real control through the platform's input: its range
// of whole weeks by the locale's first day, the cells with a shared weekend
// column, intervals of two to six weeks, the rows of appointments (bars
// keeping their row along a week row), hidden rows and the down icon, clicks
// on week bars, captions and icons, keys and scrolling, resizing by the ends.
#include "PlannerWholeDaySupport.h"

#include "ui/planner/RuzaPlannerManagerCtrl.h"
#include "ui/planner/RuzaPlannerTime.h"

#include <gtest/gtest.h>

#include <set>

namespace {
struct PlannerMonthFixture : PlannerWholeDayFixture {
    // A point of a piece's finish edge (the resize zone), (-1, -1) if none.
    CPoint FinishEdge(const CRect& piece) const {
        for (int x = piece.right; x > piece.left; --x)
            if (View()->HitTest(CPoint(x, piece.CenterPoint().y)) == CRuzaPlannerView::HitAppointmentRight)
                return CPoint(x, piece.CenterPoint().y);
        return CPoint(-1, -1);
    }
};
}  // namespace

TEST_F(PlannerMonthFixture, TheControlMakesBothViewsAndTheMonthStartsInItsDefaultState) {
    CRuzaPlannerManagerCtrl plain;
    for (CRuntimeClass* cls : {RUNTIME_CLASS(CRuzaPlannerViewMonth), RUNTIME_CLASS(CRuzaPlannerViewWeek)}) {
        CObject* made = cls->CreateObject();
        ASSERT_TRUE(made != NULL) << cls->m_lpszClassName;
        EXPECT_TRUE(made->IsKindOf(cls));
        delete made;
    }
    for (int type : {kPlannerMonth, (int)CRuzaPlannerManagerCtrl::TypeWeek}) {
        CRuzaPlannerView* made = plain.OnCreateView(type);
        ASSERT_TRUE(made != NULL);
        EXPECT_TRUE(made->IsKindOf(CRuzaPlannerManagerCtrl::GetViewClass(type)));
        delete made;
    }

    // US English: weeks from Sunday, but a shared weekend starts them on Monday.
    Make(kPlannerMonth);
    auto* view = ctrl->Month();
    ASSERT_EQ(view, View());
    EXPECT_EQ(35, view->GetViewDuration());
    EXPECT_TRUE(view->IsCompressWeekend());
    EXPECT_STREQ(L"Month View", (LPCTSTR)view->GetAccName());
    EXPECT_TRUE(PlannerSameDay(PlannerDate(2024, 4, 29), view->GetDateStart()));  // the Monday before 1 May
    EXPECT_TRUE(PlannerSameDay(PlannerDate(2024, 6, 2), view->GetDateEnd()));
    const auto& cells = view->GetDayRects();
    ASSERT_EQ(35, cells.GetSize());
    std::set<int> columns;
    for (int k = 0; k < 7; ++k) columns.insert(cells[k].left);
    EXPECT_EQ(6u, columns.size());
    // Saturday above Sunday in the last column, which reaches the right edge.
    EXPECT_EQ(cells[5].left, cells[6].left);
    EXPECT_EQ(cells[5].bottom + 1, cells[6].top);
    EXPECT_EQ(cells[4].top, cells[5].top);
    EXPECT_EQ(cells[4].bottom, cells[6].bottom);
    EXPECT_EQ(view->GetAppsRect().right, cells[6].right);
    EXPECT_EQ(view->GetHeaderHeight(), view->GetAppsRect().top);
    EXPECT_EQ(view->GetAppsRect().bottom, cells[34].bottom);
    // The scroll position counts weeks from the middle.
    EXPECT_EQ(125, view->GetScrollPos());
}

TEST_F(PlannerMonthFixture, TheFirstDayOfWeekSetsWhereEveryRowStarts) {
    struct Case {
        const char* name;
        LCID locale;
        LPCWSTR first;  // LOCALE_IFIRSTDAYOFWEEK, null: the locale's own
        BOOL compress;
        int firstDow;   // 1 Sunday .. 7 Saturday
    } cases[] = {
        {"Sunday, shared weekend", 0x0409, nullptr, TRUE, 2},
        {"Sunday, seven columns", 0x0409, nullptr, FALSE, 1},
        {"Monday, shared weekend", 0x0407, nullptr, TRUE, 2},
        {"Monday, seven columns", 0x0407, nullptr, FALSE, 2},
        {"Saturday, shared weekend", 0x0409, L"5", TRUE, 7},
        {"Saturday, seven columns", 0x0409, L"5", FALSE, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FirstDay(c.locale, c.first);
        Make(kPlannerMonth);
        auto* view = ctrl->Month();
        view->SetCompressWeekend(c.compress);
        EXPECT_EQ(c.compress, view->IsCompressWeekend());
        for (int row = 0; row < 5; ++row)
            EXPECT_EQ(c.firstDow, (view->GetDateStart() + COleDateTimeSpan(7 * row, 0, 0, 0)).GetDayOfWeek());
        const auto& cells = view->GetDayRects();
        std::set<int> columns;
        for (int k = 0; k < 7; ++k) columns.insert(cells[k].left);
        EXPECT_EQ(c.compress ? 6u : 7u, columns.size());
        if (c.compress && c.firstDow == 7) {
            // Saturday's upper half first, Sunday below it.
            EXPECT_EQ(cells[0].left, cells[1].left);
            EXPECT_LT(cells[0].bottom, cells[1].top);
        }
        TavResetLocale();
    }
    // Monday first: switching the shared weekend changes the cells only.
    FirstDay(0x0407);
    Make(kPlannerMonth);
    const COleDateTime start = View()->GetDateStart();
    View()->SetCompressWeekend(FALSE);
    EXPECT_TRUE(PlannerSameDay(start, View()->GetDateStart()));
    EXPECT_NE(View()->GetDayRects()[5].left, View()->GetDayRects()[6].left);
    // Sunday first: an interval starting on a Sunday starts on the Monday after.
    TavResetLocale();
    Make(kPlannerMonth);
    ctrl->SetDateInterval(PlannerDate(2024, 5, 5), PlannerDate(2024, 5, 25), FALSE);
    EXPECT_TRUE(PlannerSameDay(PlannerDate(2024, 5, 6), View()->GetDateStart()));
    // Saturday first, shared weekend: the week bar takes its rows from Monday.
    FirstDay(0x0409, L"5");
    Make(kPlannerMonth);
    ctrl->SetDrawFlags(ctrl->GetDrawFlags() | CRuzaPlannerViewMonth::DrawWeekBar, FALSE);
    ctrl->AdjustLayout(FALSE);
    const auto& bars = ctrl->Month()->GetWeekBarRects();
    ASSERT_EQ(5, bars.GetSize());
    const CRect monday = View()->GetDayRects()[2];
    EXPECT_EQ(monday.top + View()->GetRowHeight() - 1, bars[0].top);
    EXPECT_EQ(monday.bottom + 1, bars[0].bottom);
}

TEST_F(PlannerMonthFixture, AnIntervalShowsWholeWeeksFromTwoToSix) {
    Make(kPlannerMonth);
    struct Case {
        int days;
        int shown;
    } cases[] = {{3, 14}, {15, 21}, {28, 28}, {60, 42}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.days);
        const COleDateTime from = PlannerDate(2024, 5, 6);
        View()->SetDateInterval(from, from + COleDateTimeSpan(c.days, 0, 0, 0));
        EXPECT_EQ(c.shown, View()->GetViewDuration());
        EXPECT_EQ(c.shown, View()->GetDayRects().GetSize());
        EXPECT_TRUE(PlannerSameDay(from, View()->GetDateStart()));
        EXPECT_EQ(View()->GetAppsRect().bottom, View()->GetDayRects()[c.shown - 1].bottom);
    }
    // Through the control, and back to five weeks on the next activation.
    ctrl->SetDateInterval(PlannerDate(2024, 5, 6), PlannerDate(2024, 5, 21), FALSE);
    EXPECT_EQ(kPlannerMonth, ctrl->GetType());
    EXPECT_EQ(21, ctrl->GetViewDuration());
    ctrl->SetType(CRuzaPlannerManagerCtrl::TypeDay, FALSE);
    ctrl->SetType(kPlannerMonth, FALSE);
    EXPECT_EQ(35, ctrl->GetViewDuration());
}

TEST_F(PlannerMonthFixture, BarsKeepTheirRowAlongAWeekRowAndStartAgainBelow) {
    Make(kPlannerMonth, 700, 900);
    // Tuesday 7 May to Tuesday 14 May; an all-day one on the Tuesday sorts
    // before it; a short one on the Wednesday takes the first free row.
    Add(PlannerDate(2024, 5, 7), PlannerDate(2024, 5, 7), TRUE, _T("A"));
    Add(PlannerDate(2024, 5, 7) + COleDateTimeSpan(0, 10, 0, 0), PlannerDate(2024, 5, 14) + COleDateTimeSpan(0, 9, 0, 0), FALSE,
        _T("B"));
    Add(PlannerDate(2024, 5, 8) + COleDateTimeSpan(0, 9, 0, 0), PlannerDate(2024, 5, 8) + COleDateTimeSpan(0, 10, 0, 0), FALSE,
        _T("C"));
    ctrl->AdjustLayout(FALSE);
    CRuzaAppointment* b = Named(_T("B"));
    ASSERT_TRUE(b != NULL);
    const int H = View()->GetRowHeight();
    auto row = [&](CRuzaAppointment* app, const COleDateTime& d) {
        const CRect r = app->GetRectDraw(d);
        return (r.top - (DayRect(d).top + 1 + H)) / (H + 2);
    };
    struct Case {
        int day;
        int row;
    } cases[] = {
        {7, 1}, {8, 1}, {9, 1}, {10, 1},
        {11, 1},  // Saturday's half shares Friday's top
        {12, 0},  // Sunday's half: the lowest free row
        {13, 0}, {14, 0},  // a new week row
    };
    for (const Case& c : cases) EXPECT_EQ(c.row, row(b, PlannerDate(2024, 5, c.day))) << c.day;
    EXPECT_EQ(0, row(Named(_T("A")), PlannerDate(2024, 5, 7)));
    EXPECT_EQ(0, row(Named(_T("C")), PlannerDate(2024, 5, 8)));
    // One piece from Tuesday to Saturday, whose half holds the row; Sunday's
    // piece is its own.
    EXPECT_EQ(DayRect(PlannerDate(2024, 5, 7)).left + 1, b->GetRectDraw(PlannerDate(2024, 5, 11)).left);
    EXPECT_EQ(DayRect(PlannerDate(2024, 5, 11)).right - 1, b->GetRectDraw(PlannerDate(2024, 5, 7)).right);
    EXPECT_EQ(DayRect(PlannerDate(2024, 5, 12)).top + 1 + H, b->GetRectDraw(PlannerDate(2024, 5, 12)).top);
}

TEST_F(PlannerMonthFixture, RowsThatDoNotFitAreHiddenBehindTheDownIcon) {
    Make(kPlannerMonth, 700, 400);
    const COleDateTime day = PlannerDate(2024, 5, 15);
    for (int i = 0; i < 12; ++i)
        Add(day + COleDateTimeSpan(0, 8 + i, 0, 0), day + COleDateTimeSpan(0, 8 + i, 30, 0), FALSE, _T("x"));
    ctrl->AdjustLayout(FALSE);
    const CRect cell = DayRect(day);
    const int H = View()->GetRowHeight();
    const int top = cell.top + 1 + H;
    int shown = 0, hidden = 0;
    const auto& list = ctrl->GetQueryedAppointments();
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        const CRect r = list[i]->GetRectDraw(day);
        EXPECT_EQ(0, (r.top - top) % (H + 2));
        if (list[i]->IsVisibleDraw(day)) {
            ++shown;
            EXPECT_LT(r.bottom, cell.bottom);
        } else {
            ++hidden;
            EXPECT_GE(r.bottom, cell.bottom);
        }
    }
    EXPECT_GT(shown, 0);
    EXPECT_GT(hidden, 0);
    // One down icon, in the cell's lower right corner.
    const CSize icon = ctrl->GetUpDownIconSize();
    ASSERT_EQ(1, View()->GetDownRects().GetSize());
    EXPECT_EQ(CRect(cell.right - icon.cx, cell.bottom - icon.cy, cell.right, cell.bottom), View()->GetDownRects()[0]);
    EXPECT_EQ(0, View()->GetUpRects().GetSize());
    // Its click tells the owner and shows the day.
    const CPoint at = View()->GetDownRects()[0].CenterPoint();
    EXPECT_EQ(CRuzaPlannerView::HitDownIcon, View()->HitTest(at));
    Click(at);
    ASSERT_NE(nullptr, owner.Last(RUZA_PLANNER_ICONUPDOWN_CLICK));
    EXPECT_EQ(CRuzaPlannerManagerCtrl::TypeDay, ctrl->GetType());
    EXPECT_TRUE(PlannerSameDay(day, ctrl->GetDate()));
}

TEST_F(PlannerMonthFixture, WeekBarAndDayCaptionClicksOpenTheirWeekAndDay) {
    FirstDay(0x0407);  // Monday first: a week of the bar is a planner week
    Make(kPlannerMonth);
    ctrl->SetDrawFlags(ctrl->GetDrawFlags() | CRuzaPlannerViewMonth::DrawWeekBar, FALSE);
    ctrl->AdjustLayout(FALSE);
    auto* view = ctrl->Month();
    const int H = view->GetRowHeight();
    EXPECT_EQ(H + 3, view->GetWeekBarWidth());
    EXPECT_EQ(H + 3, view->GetAppsRect().left);
    const auto& bars = view->GetWeekBarRects();
    ASSERT_EQ(5, bars.GetSize());
    // The areas: header, week bar, its items, captions and cells.
    struct Area {
        CPoint at;
        int hit;
    } areas[] = {
        {CPoint(view->GetAppsRect().left + 30, H / 2), CRuzaPlannerView::HitHeader},
        {CPoint(1, bars[0].top - 2), CRuzaPlannerView::HitWeekBar},
        {bars[2].CenterPoint(), CRuzaPlannerView::HitWeekItem},
        {CPoint(view->GetDayRects()[3].left + 10, view->GetDayRects()[3].top + 2), CRuzaPlannerView::HitDayCaption},
        {view->GetDayRects()[3].CenterPoint(), CRuzaPlannerView::HitClient},
    };
    for (const Area& a : areas) EXPECT_EQ(a.hit, view->HitTestArea(a.at)) << a.hit;
    EXPECT_EQ(2, view->GetWeekFromPoint(bars[2].CenterPoint()));
    EXPECT_EQ(DROPEFFECT_NONE, view->GetDropEffect(0, areas[0].at));
    EXPECT_EQ(DROPEFFECT_COPY, view->GetDropEffect(MK_CONTROL, areas[4].at));

    const COleDateTime third = view->GetDateStart() + COleDateTimeSpan(14, 0, 0, 0);
    Click(bars[2].CenterPoint());
    ASSERT_NE(nullptr, owner.Last(RUZA_PLANNER_WEEKCAPTION_CLICK));
    EXPECT_EQ(CRuzaPlannerManagerCtrl::TypeWeek, ctrl->GetType());
    EXPECT_TRUE(PlannerSameDay(third, ctrl->GetDateStart()));

    // A day caption, the owner refusing first.
    ctrl->SetType(kPlannerMonth, FALSE);
    ctrl->SetDate(PlannerDate(2024, 5, 8), FALSE);
    ctrl->AdjustLayout(FALSE);
    const CRect friday = DayRect(PlannerDate(2024, 5, 17));
    owner.reply = [](UINT message, WPARAM, LPARAM) { return message == RUZA_PLANNER_DAYCAPTION_CLICK ? 1 : 0; };
    Click(CPoint(friday.left + 8, friday.top + 3));
    EXPECT_EQ(kPlannerMonth, ctrl->GetType());
    owner.reply = nullptr;
    Click(CPoint(friday.left + 8, friday.top + 3));
    EXPECT_EQ(CRuzaPlannerManagerCtrl::TypeDay, ctrl->GetType());
    EXPECT_TRUE(PlannerSameDay(PlannerDate(2024, 5, 17), ctrl->GetDate()));
}

TEST_F(PlannerMonthFixture, KeysMoveTheSelectionByDaysAndWeeksAndScrollAtTheEdges) {
    Make(kPlannerMonth);
    auto* view = View();
    Click(DayRect(PlannerDate(2024, 5, 15)).CenterPoint());  // a Wednesday
    auto sel = [&]() {
        return std::make_pair(RuzaPlannerDateOnly(view->GetSelectionStart()),
                              RuzaPlannerDateOnly(view->GetSelectionEnd()));
    };
    struct Case {
        WORD vk;
        bool shift;
        int start, end;  // days of May 2024 after the key
    } cases[] = {
        {VK_RIGHT, false, 16, 16}, {VK_DOWN, false, 23, 23}, {VK_LEFT, false, 22, 22}, {VK_UP, false, 15, 15},
        {VK_RIGHT, true, 15, 16},  {VK_DOWN, true, 15, 23},  {VK_LEFT, false, 22, 22}, {VK_END, false, 26, 26},
        {VK_HOME, false, 20, 20},  {VK_END, true, 20, 26},
    };
    for (const Case& c : cases) {
        Key(c.vk, c.shift);
        SCOPED_TRACE(testing::Message() << c.vk << (c.shift ? " shift" : ""));
        EXPECT_TRUE(PlannerSameDay(PlannerDate(2024, 5, c.start), sel().first));
        EXPECT_TRUE(PlannerSameDay(PlannerDate(2024, 5, c.end), sel().second));
    }
    // The selection holds whole days; a backward one keeps its anchor's day.
    EXPECT_EQ(0, view->GetSelectionStart().GetHour());
    EXPECT_EQ(23, view->GetSelectionEnd().GetHour());

    // Down on the last row scrolls one week and selects seven days later.
    Click(DayRect(PlannerDate(2024, 5, 29)).CenterPoint());
    const COleDateTime start = view->GetDateStart();
    const int pos = view->GetScrollPos();
    Key(VK_DOWN);
    EXPECT_EQ(pos + 1, view->GetScrollPos());
    EXPECT_TRUE(PlannerSameDay(start + COleDateTimeSpan(7, 0, 0, 0), view->GetDateStart()));
    EXPECT_TRUE(PlannerSameDay(PlannerDate(2024, 6, 5), view->GetSelectionEnd()));
    EXPECT_TRUE(PlannerSameDay(PlannerDate(2024, 6, 5), ctrl->GetDate()));
    // PageDown: five weeks, the date and the selection with them.
    Key(VK_NEXT);
    EXPECT_EQ(pos + 6, view->GetScrollPos());
    EXPECT_TRUE(PlannerSameDay(start + COleDateTimeSpan(42, 0, 0, 0), view->GetDateStart()));
    EXPECT_TRUE(PlannerSameDay(PlannerDate(2024, 7, 10), ctrl->GetDate()));
    EXPECT_TRUE(PlannerSameDay(PlannerDate(2024, 7, 10), view->GetSelectionStart()));
    // SB_TOP: the range goes back by as many weeks as the position held.
    const COleDateTime before = view->GetDateStart();
    const int held = view->GetScrollPos();
    ctrl->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
    EXPECT_EQ(0, view->GetScrollPos());
    EXPECT_TRUE(PlannerSameDay(before - COleDateTimeSpan(7 * held, 0, 0, 0), view->GetDateStart()));
    // Unclamped: a line up from 0 still moves a week back.
    ctrl->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEUP, 0), 0);
    EXPECT_EQ(-1, view->GetScrollPos());
    EXPECT_TRUE(PlannerSameDay(before - COleDateTimeSpan(7 * held + 7, 0, 0, 0), view->GetDateStart()));
    EXPECT_FALSE(view->OnKeyDown('A', 1, 0));
    EXPECT_FALSE(view->OnVScroll(SB_ENDSCROLL, 0, NULL));
}

TEST_F(PlannerMonthFixture, BarsAreResizedByTheirEndsOnly) {
    Make(kPlannerMonth, 700, 600);
    CRuzaAppointment* stored = Add(PlannerDate(2024, 5, 14) + COleDateTimeSpan(0, 9, 0, 0),
                                   PlannerDate(2024, 5, 16) + COleDateTimeSpan(0, 17, 0, 0), FALSE, _T("bar"));
    ctrl->AdjustLayout(FALSE);
    ctrl->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    struct Case {
        int hit;
        BOOL readOnly;
        BOOL captured;
    } cases[] = {
        {CRuzaPlannerView::HitAppointmentLeft, FALSE, TRUE},   {CRuzaPlannerView::HitAppointmentRight, FALSE, TRUE},
        {CRuzaPlannerView::HitAppointmentTop, FALSE, FALSE},   {CRuzaPlannerView::HitAppointmentBottom, FALSE, FALSE},
        {CRuzaPlannerView::HitAppointmentMove, FALSE, FALSE},  {CRuzaPlannerView::HitAppointmentRight, TRUE, FALSE},
    };
    for (const Case& c : cases) {
        ctrl->SetReadOnly(c.readOnly);
        EXPECT_EQ(c.captured, View()->CanCaptureAppointment(c.hit)) << c.hit << " " << c.readOnly;
    }
    ctrl->SetReadOnly(FALSE);
    // The finish dragged from Thursday to Saturday: two days longer.
    const CRect piece = Named(_T("bar"))->GetRectDraw(PlannerDate(2024, 5, 16));
    const CPoint edge = FinishEdge(piece);
    ASSERT_GE(edge.x, 0);
    Drag(edge, DayRect(PlannerDate(2024, 5, 18)).CenterPoint());
    EXPECT_TRUE(PlannerSameDay(PlannerDate(2024, 5, 19), stored->GetFinish()));
    EXPECT_TRUE(PlannerSameDay(PlannerDate(2024, 5, 14), stored->GetStart()));
    EXPECT_NE(nullptr, owner.Last(RUZA_PLANNER_UPDATE_APPOINTMENT));
}

TEST_F(PlannerMonthFixture, AKeyDuringAResizeOnlyCancelsIt) {
    Make(kPlannerMonth);
    Add(PlannerDate(2024, 5, 14) + COleDateTimeSpan(0, 9, 0, 0), PlannerDate(2024, 5, 16) + COleDateTimeSpan(0, 17, 0, 0), FALSE,
        _T("bar"));
    ctrl->AdjustLayout(FALSE);
    ctrl->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    const CRect piece = Named(_T("bar"))->GetRectDraw(PlannerDate(2024, 5, 16));
    const CPoint edge = FinishEdge(piece);
    ASSERT_GE(edge.x, 0);
    const CPoint p = Screen(edge);
    ::TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, p.x, p.y);
    PlannerWholeDayPump();
    ASSERT_TRUE(ctrl->IsCaptured());
    const COleDateTime selection = View()->GetSelectionEnd();
    Key(VK_RIGHT);
    EXPECT_FALSE(ctrl->IsCaptured());
    EXPECT_TRUE(PlannerSameDay(selection, View()->GetSelectionEnd()));
    ::TavMouseInput(MOUSEEVENTF_LEFTUP, p.x, p.y);
    PlannerWholeDayPump();
}
