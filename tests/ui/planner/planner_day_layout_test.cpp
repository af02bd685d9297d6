// The day view's layout on a planner control's window: the time bar, rows
// that scroll or stretch, the all-day band and its half-height limit, the
// day columns, overlapping appointments side by side, pieces across
// midnight, the band's stacking and the up/down icons; the areas under
// points, the caption pictures and the scrolling of both areas.
#include "PlannerHostedView.h"
#include "PlannerSeries.h"
#include "PlannerTestSupport.h"

#include "afx/wnd.h"
#include "core/datetime.h"
#include "controls/controls.h"
#include "ui/planner/RuzaAppointment.h"
#include "ui/planner/RuzaAppointmentStorage.h"
#include "ui/planner/RuzaPlannerManagerCtrl.h"
#include "ui/planner/RuzaPlannerTime.h"
#include "ui/planner/RuzaPlannerViewDay.h"
#include "ui/planner/RuzaRecurrenceRuleDaily.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The day view with its painting and keys left out: the layout is the
// view's own.
class PlannerDayLayoutView : public CRuzaPlannerViewDay {
public:
    void OnPaint(CDC*, const CRect&) override {}
    void OnDrawClient(CDC*, const CRect&) override {}
    // FALSE reports the key as not handled.
    BOOL OnKeyDown(UINT, UINT, UINT) override { return FALSE; }
    // The end is inclusive, one second before midnight: from 6 May with 2 days it is 7 May
    // 23:59:59. The range is written first, and SetDate is called by its qualified name, so the
    // base version runs whatever the day view overrides.
    void Show(const COleDateTime& from, int days) {
        m_DateStart = from;
        m_DateEnd = from + COleDateTimeSpan(days - 1, 23, 59, 59);
        CRuzaPlannerView::SetDate(from);
    }
    // Writes the offset without checking its range, so callers pass a row that exists. The
    // appointments must be placed again afterwards because their rectangles are measured from the
    // first visible row.
    void Scroll(int pos) {
        m_nScrollOffset = pos;
        AdjustAppointments();
    }
};

// Holds the steps the tests share. Layout gives the window its size and the view its days, Add
// puts appointments into the control's storage, and Requery fetches them for the view and places
// them. Rectangles read before Requery would not include newly added appointments.
struct PlannerDayLayoutFixture : PlannerHostedViewFixture<PlannerDayLayoutView> {
    void SetUp() override {
        Host(600, 300);
        // A fatal assertion inside Host returns from Host alone, so SetUp has to stop here itself
        // before it uses the control.
        if (HasFatalFailure()) return;
        // Scroll bars would take pixels from the client, and the tests compare its edges with the
        // sizes given to Layout, such as a bottom of exactly 1200.
        ctrl->SetScrollBarVisible(FALSE, FALSE);
    }
    // The control's client made width x height, the days shown, laid out.
    void Layout(int height, const COleDateTime& from = PlannerDate(2024, 5, 6), int days = 1, int width = 600) {
        // SWP_NOMOVE makes the two zeros irrelevant. The size and the days are both set before
        // AdjustLayout, which works out the rows and columns from them.
        ctrl->SetWindowPos(NULL, 0, 0, width, height, SWP_NOZORDER | SWP_NOMOVE);
        view.Show(from, days);
        view.AdjustLayout(FALSE);
    }
    // Returns the stored appointment, not the one the view lays out, so a description set on it
    // has to be there before Requery. The check is an EXPECT because an ASSERT cannot be used in a
    // function that returns a value.
    CRuzaAppointment* Add(const COleDateTime& from, const COleDateTime& to, BOOL allDay = FALSE) {
        auto* app = new CRuzaAppointment;
        app->SetInterval(from, to);
        app->SetAllDay(allDay);
        EXPECT_TRUE(ctrl->GetStorage()->Add(app));
        return app;
    }
    // The laid-out copy of a stored appointment starting at from.
    CRuzaAppointment* Queried(const COleDateTime& from) const {
        // Compares the start exactly and returns the first match, so it tells appointments apart
        // only where their starts differ; otherwise Named is used. The result is NULL when nothing
        // matches.
        const auto& list = ctrl->GetQueryedAppointments();
        for (INT_PTR i = 0; i < list.GetSize(); ++i)
            if (list[i]->GetStart() == from) return list[i];
        return NULL;
    }
    CRuzaAppointment* Named(const CString& text) const {
        const auto& list = ctrl->GetQueryedAppointments();
        for (INT_PTR i = 0; i < list.GetSize(); ++i)
            if (list[i]->GetDescription() == text) return list[i];
        return NULL;
    }
    void Requery() {
        // The query comes first, since the layout places the appointments it finds in the
        // control's queried list.
        ctrl->QueryAppointments();
        view.AdjustLayout(FALSE);
    }
};

TEST_F(PlannerDayLayoutFixture, RowsScrollInASmallClientAndStretchInATallOne) {
    // The rows follow from the minutes in a row: 1440 / 60 = 24, 1440 / 30 = 48, 1440 / 15 = 96
    // and 1440 / 1 = 1440. The time bar is narrower with hourly rows: at a row height of 20 it
    // ends at 20 * 2.5 + 5 = 55, against 65 for the finer rows.
    struct Case {
        int delta;
        int rows;
        double barFactor;
    } cases[] = {{0, 24, 2.5}, {1, 48, 3.0}, {3, 96, 3.0}, {10, 1440, 3.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delta);
        ASSERT_TRUE(ctrl->SetTimeDelta(c.delta, FALSE));
        Layout(300);
        const int h = view.GetRowHeight();
        EXPECT_EQ(c.rows, view.GetRowsPerDay());
        EXPECT_EQ((int)(h * c.barFactor) + 5, view.GetTimeBarRect().right);
        EXPECT_EQ(view.GetTimeBarRect().right, view.GetAppsRect().left);
        // The scroll total is the index of the last row, not the number of rows: 23 for 24 hourly
        // rows.
        EXPECT_EQ(c.rows - 1, view.GetScrollTotal());
        // The time area holds whole rows; the band takes the rest.
        EXPECT_EQ(0, view.GetAppsRect().Height() % h);
        EXPECT_EQ(view.GetAppsRect().Height() / h, view.GetScrollPage());
        EXPECT_EQ(view.GetHeaderHeight() + view.GetAllDayHeight(), view.GetAppsRect().top);
    }
    // A tall client: 24 rows stretched to fill it, the band the remainder.
    ASSERT_TRUE(ctrl->SetTimeDelta(0, FALSE));
    // Measures the unstretched height of an hourly row again, as the loop ended with one-minute
    // rows.
    Layout(300);
    const int h0 = view.GetRowHeight();
    Layout(1200);
    const int h = view.GetRowHeight();
    EXPECT_GT(h, h0);
    EXPECT_EQ(24 * h, view.GetAppsRect().Height());
    EXPECT_EQ(1200, view.GetAppsRect().bottom);
    EXPECT_EQ(h, view.GetHeaderHeight());
    // The band never gets less than one bar's row, which limits the stretching. For example, 1200
    // pixels with rows of 46 leave 1200 - 25 * 46 = 50 for the band, enough for 48; rows of 47
    // would leave 25, too little for 49.
    EXPECT_GE(view.GetAllDayHeight(), h + 2);
    EXPECT_EQ(0, view.GetScrollPos());
}

TEST_F(PlannerDayLayoutFixture, DayColumnsShareTheWidthAndTheLastTakesTheRest) {
    Layout(300, PlannerDate(2024, 5, 6), 3, 605);
    const auto& days = view.GetDayRects();
    ASSERT_EQ(3, days.GetSize());
    // The shared width is rounded and the last column absorbs the difference: an area of 550 gives
    // 183, 183 and 184. Without that the last column would miss the area's right edge by a pixel
    // or so.
    const int w = RoundToInt(view.GetAppsRect().Width() / 3.0);
    EXPECT_EQ(view.GetAppsRect().left, days[0].left);
    EXPECT_EQ(w, days[0].Width());
    EXPECT_EQ(days[0].right, days[1].left);
    EXPECT_EQ(view.GetAppsRect().right, days[2].right);
    EXPECT_EQ(3, view.GetWholeDayFlags().GetSize());
}

TEST_F(PlannerDayLayoutFixture, OverlappingAppointmentsGoSideBySideByTheChainRule) {
    ASSERT_TRUE(ctrl->SetTimeDelta(1, FALSE));
    const COleDateTime day = PlannerDate(2024, 5, 6);
    auto at = [&](int h, int m) { return day + COleDateTimeSpan(0, h, m, 0); };
    // The first overlaps the second and the second overlaps the third, but the first ends just as
    // the third starts. Two columns are therefore enough, and the third goes back into the first
    // column.
    Add(at(9, 0), at(10, 0));
    Add(at(9, 30), at(11, 0));
    Add(at(10, 0), at(10, 30));
    Layout(300);
    Requery();
    const CRect dayRect = view.GetDayRects()[0];
    const int w = dayRect.Width() / 2;
    const CRect a = Queried(at(9, 0))->GetRectDraw(day);
    const CRect b = Queried(at(9, 30))->GetRectDraw(day);
    const CRect c = Queried(at(10, 0))->GetRectDraw(day);
    EXPECT_EQ(dayRect.left, a.left);
    // A column with another to its right stops 3 pixels short of it, while the last column stops 6
    // pixels short of the day's edge.
    EXPECT_EQ(dayRect.left + w - 3, a.right);
    EXPECT_EQ(dayRect.left + w, b.left);
    EXPECT_EQ(dayRect.right - 6, b.right);
    EXPECT_EQ(dayRect.left, c.left);
    EXPECT_EQ(dayRect.left + w - 3, c.right);
    // Rows of 30 minutes: 09:00 starts on row 18, 10:30 ends row 20.
    const int h = view.GetRowHeight();
    // Where row 0 would lie at the present scroll position, possibly far above the window. With
    // the day's top at 60, rows of 20 and row 16 first, it is 60 - 320 = -260, so row 18 starts at
    // 100 and an appointment there has its top at 99.
    const int top0 = dayRect.top - view.GetFirstVisibleRow() * h;
    EXPECT_EQ(top0 + 18 * h - 1, a.top);
    // 10:30 is the start of row 21, so the piece ends one pixel above that row's top, just as its
    // own top lies one pixel above row 18.
    EXPECT_EQ(top0 + 21 * h - 1, c.bottom);

    // A 09:00-12:00, B 09:00-10:00, C 10:30-11:00: B and C share column 1.
    ctrl->RemoveAllAppointments(FALSE);
    Add(at(9, 0), at(12, 0));
    Add(at(9, 0), at(10, 0));
    Add(at(10, 30), at(11, 0));
    Requery();
    const auto& list = ctrl->GetQueryedAppointments();
    ASSERT_EQ(3, list.GetSize());
    int inColumn1 = 0;
    // Counted instead of looked up, because two of the three start at 09:00 and Queried would find
    // just one of them.
    for (INT_PTR i = 0; i < list.GetSize(); ++i) inColumn1 += list[i]->GetRectDraw(day).left == dayRect.left + w;
    EXPECT_EQ(2, inColumn1);
}

TEST_F(PlannerDayLayoutFixture, AnAppointmentAcrossMidnightIsCutAtTheDayBoundary) {
    const COleDateTime day = PlannerDate(2024, 5, 6);
    Add(day + COleDateTimeSpan(0, 22, 0, 0), day + COleDateTimeSpan(1, 2, 0, 0));
    Layout(300, day, 2);
    Requery();
    CRuzaAppointment* app = Queried(day + COleDateTimeSpan(0, 22, 0, 0));
    ASSERT_TRUE(app != NULL);
    const int h = view.GetRowHeight();
    const int row0 = view.GetFirstVisibleRow();
    // An appointment keeps a separate rectangle for each day it touches, and the day passed in
    // chooses the piece: 22:00 to 24:00 here, 00:00 to 02:00 on the next day.
    const CRect first = app->GetRectDraw(day);
    const CRect second = app->GetRectDraw(day + COleDateTimeSpan(1, 0, 0, 0));
    const int top0 = view.GetDayRects()[0].top - row0 * h;
    EXPECT_EQ(top0 + 22 * h - 1, first.top);
    // The first piece ends where row 24 would begin, the day's end, and the second starts at row 0
    // of the next column. Neither is clipped to the visible rows, so both can be checked at any
    // scroll position.
    EXPECT_EQ(top0 + 24 * h - 1, first.bottom);
    EXPECT_EQ(top0 - 1, second.top);
    EXPECT_EQ(top0 + 2 * h - 1, second.bottom);
    EXPECT_EQ(view.GetDayRects()[1].left, second.left);

    // A finish before its start on one day gives a one-row piece, not an
    // upside-down one.
    ctrl->RemoveAllAppointments(FALSE);
    Add(day + COleDateTimeSpan(0, 10, 0, 0), day + COleDateTimeSpan(0, 9, 0, 0));
    Requery();
    const CRect upside = Queried(day + COleDateTimeSpan(0, 10, 0, 0))->GetRectDraw(day);
    EXPECT_EQ(h, upside.Height());
}

// An owner's change or removal through the control lays the shown
// appointments out again: those left beside a moved or removed one take the
// whole day's width, and a moved one sits at its new time.
TEST_F(PlannerDayLayoutFixture, UpdatingOrRemovingThroughTheControlLaysTheDayOutAgain) {
    const COleDateTime day = PlannerDate(2024, 5, 6);
    auto at = [&](int h) { return day + COleDateTimeSpan(0, h, 0, 0); };
    // The last but one argument of UpdateAppointment chooses between querying again and just
    // sorting the list already there; the layout has to be renewed either way.
    for (const BOOL bQuery : {TRUE, FALSE}) {
        SCOPED_TRACE(bQuery ? "re-queried" : "sorted");
        ctrl->RemoveAllAppointments(FALSE);
        Add(at(9), at(11))->SetDescription(_T("A"));
        Add(at(10), at(12))->SetDescription(_T("B"));
        Layout(600);
        Requery();
        const CRect dayRect = view.GetDayRects()[0];
        const int h = view.GetRowHeight();
        const int top0 = dayRect.top - view.GetFirstVisibleRow() * h;
        // A must be narrowed by B at the start, or the full width expected after the update would
        // prove nothing.
        ASSERT_LT(Named(_T("A"))->GetRectDraw(day).right, dayRect.right - 6);

        CRuzaAppointment* b = Named(_T("B"));
        // UpdateAppointment is given the former start, so it has to be read before SetInterval
        // overwrites it.
        const COleDateTime old = b->GetStart();
        b->SetInterval(at(14), at(15));
        ASSERT_TRUE(ctrl->UpdateAppointment(b, old, bQuery, TRUE));
        // Both are looked up by name again after the update, so the checks hold whether or not the
        // list still has the same objects. B could not be found by its old start in any case.
        EXPECT_EQ(dayRect.right - 6, Named(_T("A"))->GetRectDraw(day).right);
        // With hourly rows the hour is the row number, so 14:00 sits at row 14.
        EXPECT_EQ(top0 + 14 * h - 1, Named(_T("B"))->GetRectDraw(day).top);
    }
    // B back beside A, then removed: A takes the width.
    ctrl->RemoveAllAppointments(FALSE);
    Add(at(9), at(11))->SetDescription(_T("A"));
    Add(at(10), at(12))->SetDescription(_T("B"));
    Requery();
    const CRect dayRect = view.GetDayRects()[0];
    ASSERT_LT(Named(_T("A"))->GetRectDraw(day).right, dayRect.right - 6);
    ctrl->SelectAppointment(Named(_T("B")), TRUE, FALSE);
    ctrl->RemoveSelectedAppointments(TRUE, TRUE);
    ASSERT_EQ(1, ctrl->GetQueryedAppointments().GetSize());
    EXPECT_EQ(dayRect.right - 6, Named(_T("A"))->GetRectDraw(day).right);
}

// A series removed whole through one of its timed occurrences, while
// another of its occurrences was made an all-day one beside an all-day
// appointment: the band's second row closes, as the view is laid out whole.
TEST_F(PlannerDayLayoutFixture, RemovingASeriesWhoseExceptionSatInTheBandClosesTheBand) {
    const COleDateTime day = PlannerDate(2024, 5, 6), next = day + COleDateTimeSpan(1, 0, 0, 0);
    CRuzaRecurrenceRuleDaily rule;
    rule.SetDateStart(day);
    // The rule gives the days and the two spans the hours, 10:00 to 11:00. The unique_ptr gives
    // the master up through release() when it goes into the storage, so it is not deleted here as
    // well.
    std::unique_ptr<CRuzaAppointment> master =
        PlannerMakeMaster(rule, COleDateTimeSpan(0, 10, 0, 0), COleDateTimeSpan(0, 11, 0, 0), 0);
    ASSERT_TRUE(ctrl->GetStorage()->Add(master.release()));
    Add(next, next, TRUE)->SetDescription(_T("holiday"));
    Layout(600, day, 2);
    Requery();
    // The band's height with the holiday as its one bar, the value it has to return to at the end.
    const int closed = view.GetAllDayHeight();
    CRuzaAppointment* tuesday = Queried(next + COleDateTimeSpan(0, 10, 0, 0));
    ASSERT_NE(nullptr, tuesday);
    const COleDateTime old = tuesday->GetStart();
    // This changes a single occurrence, which becomes an exception of the series and joins the
    // holiday in the band on the same day.
    tuesday->SetAllDay(TRUE);
    ASSERT_TRUE(ctrl->UpdateAppointment(tuesday, old, TRUE, FALSE));
    Requery();
    // The band has to have grown to two rows here; otherwise the final comparison would pass
    // without anything having closed.
    ASSERT_GT(view.GetAllDayHeight(), closed);

    // The owner answers 1: the whole series goes.
    PlannerNoticeOwner remover;
    ASSERT_TRUE(remover.CreateEx(0, AfxRegisterWndClass(0), _T("remover"), WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    // Answers 1 to the question about removal and 0 to any other notice, so the control goes on
    // with its default handling of those.
    remover.reply = [](UINT message, WPARAM, LPARAM) -> LRESULT {
        return message == RUZA_PLANNER_REMOVE_APPOINTMENT ? 1 : 0;
    };
    ctrl->SetNotifyWindow(&remover);
    CRuzaAppointment* monday = Queried(day + COleDateTimeSpan(0, 10, 0, 0));
    ASSERT_NE(nullptr, monday);
    // The selected occurrence is a timed one on the first day, outside the band. The row that has
    // to close belongs to another occurrence on another day, so placing the timed appointments
    // again would not be enough.
    ctrl->SelectAppointment(monday, TRUE, FALSE);
    ctrl->RemoveSelectedAppointments(TRUE, TRUE);
    // The control is detached before the window is destroyed, so it cannot send a notice to a
    // window that is gone.
    ctrl->SetNotifyWindow(NULL);
    remover.DestroyWindow();
    // The exception has to go along with the plain occurrences, leaving the holiday alone in the
    // list.
    ASSERT_EQ(1, ctrl->GetQueryedAppointmentsCount());
    EXPECT_EQ(_T("holiday"), ctrl->GetQueryedAppointments()[0]->GetDescription());
    EXPECT_EQ(closed, view.GetAllDayHeight());
}

TEST_F(PlannerDayLayoutFixture, TheBandStacksOverlappingBarsAndTakesTheBusiestDaysRows) {
    const COleDateTime day = PlannerDate(2024, 5, 6), next = day + COleDateTimeSpan(1, 0, 0, 0);
    Add(day, day, TRUE)->SetDescription(_T("P"));
    Add(day, next, TRUE)->SetDescription(_T("Q"));  // both days
    Add(next, next, TRUE)->SetDescription(_T("S"));
    Layout(600, day, 2);
    Requery();
    // The distance from one bar's row to the next in the band: a row's height and 2 pixels more.
    const int a = view.GetRowHeight() + 2;
    CRuzaAppointment* p = Named(_T("P"));
    CRuzaAppointment* q = Named(_T("Q"));
    CRuzaAppointment* s = Named(_T("S"));
    ASSERT_TRUE(p && q && s);
    // The planner order puts the two-day Q first: it keeps the first row,
    // P and S each go below it, beside each other.
    ASSERT_EQ(q, ctrl->GetQueryedAppointments()[0]);
    const int top = view.GetHeaderHeight() + 1;
    EXPECT_EQ(top, q->GetRectDraw(day).top);
    EXPECT_EQ(top, q->GetRectDraw(next).top);
    EXPECT_EQ(top + a, p->GetRectDraw(day).top);
    EXPECT_EQ(top + a, s->GetRectDraw(next).top);
    EXPECT_EQ(view.GetDayRects()[0].left, q->GetRectDraw(day).left);
    // A bar over two days runs through to the right edge of its last day, without the 6 pixels a
    // timed appointment leaves free.
    EXPECT_EQ(view.GetDayRects()[1].right, q->GetRectDraw(next).right);
    // Three bars need two rows, not three, since neither day holds more than two of them.
    EXPECT_GE(view.GetAllDayHeight(), 2 * a);
    EXPECT_TRUE(p->IsVisibleDraw(day));
    EXPECT_TRUE(q->IsVisibleDraw(next));
}

TEST_F(PlannerDayLayoutFixture, ABusyBandScrollsInHalfTheAreaWhenTheHeaderBarIsAllowed) {
    const COleDateTime day = PlannerDate(2024, 5, 6);
    // The starts are one second apart and the finish is midnight, so from the second bar on the
    // finish lies before the start. Each still counts as a bar of this day and takes a row.
    for (int i = 0; i < 6; ++i) Add(day + COleDateTimeSpan(0, 0, 0, i), day, TRUE);
    ctrl->SetHeaderScrollingEnabled(TRUE, FALSE);
    Layout(200);
    Requery();
    const int a = view.GetRowHeight() + 2;
    const int below = 200 - view.GetHeaderHeight();
    // As many bars as fit into half the area below the header, but at least one. With a header and
    // rows of 18, below is 182 and a is 20, so 182 / 40 gives 4 of the 6.
    const int visible = std::max(1, below / (2 * a));
    ASSERT_LT(visible, 6);
    // Like the time area's total, this is the index of the last row: 5 for six bars.
    EXPECT_EQ(5, view.GetHeaderScrollTotal());
    EXPECT_EQ(visible, view.GetHeaderScrollPage());
    // The band may pass the half by up to a row, because it also takes the pixels left over when
    // the time area is cut to whole rows.
    EXPECT_LE(view.GetAllDayHeight(), below / 2 + view.GetRowHeight());

    // Without the header bar the band takes every row.
    ctrl->SetHeaderScrollingEnabled(FALSE, FALSE);
    Layout(400);
    EXPECT_EQ(0, view.GetHeaderScrollTotal());
    EXPECT_GE(view.GetAllDayHeight(), 6 * a);
}

TEST_F(PlannerDayLayoutFixture, HiddenAppointmentsGiveOneIconPerAreaOrOnePerDay) {
    // Without the images the icon has no size, and the expected rectangles below would be empty.
    ASSERT_TRUE(ctrl->SetUpDownImages());
    const CSize icon = ctrl->GetUpDownIconSize();
    ASSERT_GT(icon.cx, 0);
    const COleDateTime day = PlannerDate(2024, 5, 6);
    for (int d = 0; d < 3; ++d) {
        const COleDateTime date = day + COleDateTimeSpan(d, 0, 0, 0);
        // One appointment early and one late on each day: once row 8 is the first visible, 01:00
        // is hidden above and 22:00 below the short time area.
        Add(date + COleDateTimeSpan(0, 1, 0, 0), date + COleDateTimeSpan(0, 2, 0, 0));
        Add(date + COleDateTimeSpan(0, 22, 0, 0), date + COleDateTimeSpan(0, 23, 0, 0));
    }
    // With no flags set, three days with hidden appointments still share one up and one down icon,
    // both at the time bar's right edge.
    ctrl->SetDrawFlags(0, FALSE);
    Layout(250, day, 3);
    Requery();
    view.Scroll(8);
    ASSERT_EQ(1, view.GetUpRects().GetSize());
    ASSERT_EQ(1, view.GetDownRects().GetSize());
    const CRect bar = view.GetTimeBarRect();
    EXPECT_EQ(CRect(bar.right - icon.cx, bar.top + view.GetHeaderHeight() + view.GetAllDayHeight() + 1, bar.right,
                    bar.top + view.GetHeaderHeight() + view.GetAllDayHeight() + 1 + icon.cy),
              view.GetUpRects()[0]);
    EXPECT_EQ(bar.bottom - icon.cy - 1, view.GetDownRects()[0].top);

    // Per day, centred in a row.
    ctrl->SetDrawFlags(CRuzaPlannerViewDay::DrawUpDownPerDay | CRuzaPlannerViewDay::DrawUpDownCentred, FALSE);
    view.Scroll(8);
    ASSERT_EQ(3, view.GetUpRects().GetSize());
    ASSERT_EQ(3, view.GetDownRects().GetSize());
    // The free space above and below an icon centred in a row: a row of 20 and an icon of 10 give
    // 5. The up icon is centred in the top visible row and the down icon in the bottom one, a
    // pixel higher.
    const int c = (view.GetRowHeight() - icon.cy) / 2;
    const CRect& last = view.GetDayRects()[2];
    EXPECT_EQ(CPoint(last.right - icon.cx, last.top + c), view.GetUpRects()[2].TopLeft());
    EXPECT_EQ(CPoint(last.right - icon.cx, last.bottom - icon.cy - c - 1), view.GetDownRects()[2].TopLeft());
}

TEST_F(PlannerDayLayoutFixture, AreasUnderPointsIncludeTheIconsAndTheRightEdge) {
    ASSERT_TRUE(ctrl->SetUpDownImages());
    const COleDateTime day = PlannerDate(2024, 5, 6);
    Add(day + COleDateTimeSpan(0, 1, 0, 0), day + COleDateTimeSpan(0, 2, 0, 0));
    for (int i = 0; i < 6; ++i) Add(day, day, TRUE);
    ctrl->SetHeaderScrollingEnabled(TRUE, FALSE);
    ctrl->SetDrawFlags(0, FALSE);
    Layout(250);
    Requery();
    // The time area and the band scroll separately. Row 8 hides the 01:00 appointment and gives
    // the up icon, while the band stays at its first bars and gets a down icon for those that do
    // not fit.
    view.Scroll(8);
    ASSERT_EQ(1, view.GetUpRects().GetSize());
    ASSERT_EQ(1, view.GetDownRectsAllDay().GetSize());
    const CRect bar = view.GetTimeBarRect(), apps = view.GetAppsRect();
    const int header = view.GetHeaderHeight(), band = view.GetAllDayHeight();
    struct Case {
        CPoint point;
        int area;
    } cases[] = {
        {CPoint(2, 2), CRuzaPlannerView::HitNowhere},                       // the bar's corner
        {CPoint(2, header + band + 5), CRuzaPlannerView::HitTimeBar},
        {CPoint(apps.left + 5, 2), CRuzaPlannerView::HitHeader},
        {CPoint(apps.right, 2), CRuzaPlannerView::HitHeader},               // inclusive right edge
        {CPoint(apps.left + 5, header + 2), CRuzaPlannerView::HitAllDay},
        {CPoint(apps.right, header + 2), CRuzaPlannerView::HitAllDay},
        {CPoint(apps.left + 5, apps.bottom - 3), CRuzaPlannerView::HitClient},
        {CPoint(apps.right, apps.bottom - 3), CRuzaPlannerView::HitNowhere}, // not in the time area
        {view.GetUpRects()[0].CenterPoint(), CRuzaPlannerView::HitUpIcon},
        {view.GetDownRectsAllDay()[0].CenterPoint(), CRuzaPlannerView::HitDownIcon},  // beside the band
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        EXPECT_EQ(c.area, view.HitTestArea(c.point));
    }
    // Without icons the icon's place is its area.
    ctrl->SetDrawFlags(CRuzaPlannerView::DrawNoUpDownIcons, FALSE);
    // The rectangles stay in the list when the icons are switched off, so the first can still be
    // read; just the hit test passes over them.
    EXPECT_EQ(CRuzaPlannerView::HitTimeBar, view.HitTestArea(view.GetUpRects()[0].CenterPoint()));
    EXPECT_EQ(bar.right, apps.left);
}

TEST_F(PlannerDayLayoutFixture, CaptionPicturesFollowTheShortFlagAndTheLocaleOrder) {
    CStringArray pictures;
    ctrl->SetDrawFlags(CRuzaPlannerView::DrawShortCaptions, FALSE);
    // The pictures go from the longest to the shortest. The array is filled afresh on each call:
    // reused below, it holds 4 entries and not 3 + 4.
    view.GetCaptionFormatStrings(pictures);
    ASSERT_EQ(3, pictures.GetSize());
    // The line break puts the day's number above the weekday's name.
    EXPECT_EQ(CString(_T("d\ndddd")), pictures[0]);
    EXPECT_EQ(CString(_T("d")), pictures[2]);
    ctrl->SetDrawFlags(0, FALSE);
    view.GetCaptionFormatStrings(pictures);
    ASSERT_EQ(4, pictures.GetSize());
    const CString sep = GetLocaleDateSeparator();
    // The shortest picture is built with the locale's own separator, so with a slash it is d/M or
    // M/d.
    EXPECT_EQ(IsLocaleDayFirst() ? _T("d") + sep + _T("M") : _T("M") + sep + _T("d"), pictures[3]);
    EXPECT_EQ(CString(IsLocaleDayFirst() ? _T("dddd d MMMM") : _T("dddd MMMM d")), pictures[0]);
}

TEST_F(PlannerDayLayoutFixture, ScrollCodesMoveTheTimeAreaInRowsWithinItsRange) {
    Layout(300);
    const int page = view.GetScrollPage();
    // The last position that still fills the page: with 10 visible rows it is 14, showing rows 14
    // to 23.
    const int upper = 23 - page + 1;
    ASSERT_GT(upper, 2);
    // The steps depend on their order, as each starts where the one before left off. With a page
    // of 10 the positions are 14, 14, 13, 0, 0, 10, 2, 14 and 14. The result is TRUE just when the
    // position changed, and a thumb position of 999 is cut to the upper limit.
    struct Step {
        UINT code;
        UINT pos;
        int expected;
        BOOL handled;
    } steps[] = {{SB_BOTTOM, 0, upper, TRUE},     {SB_LINEDOWN, 0, upper, FALSE}, {SB_LINEUP, 0, upper - 1, TRUE},
                 {SB_TOP, 0, 0, TRUE},            {SB_LINEUP, 0, 0, FALSE},       {SB_PAGEDOWN, 0, std::min(page, upper), TRUE},
                 {SB_THUMBTRACK, 2, 2, TRUE},     {SB_THUMBPOSITION, 999, upper, TRUE}, {SB_ENDSCROLL, 0, upper, FALSE}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.code);
        EXPECT_EQ(s.handled, view.OnVScroll(s.code, s.pos, NULL));
        EXPECT_EQ(s.expected, view.GetScrollPos());
    }
    EXPECT_EQ(DROPEFFECT_SCROLL, view.OnDragScroll(0, CPoint(0, 0)));
}

TEST_F(PlannerDayLayoutFixture, SelectionsAlignToRowsAndMarkWholeDays) {
    ASSERT_TRUE(ctrl->SetTimeDelta(1, FALSE));
    const COleDateTime day = PlannerDate(2024, 5, 6), next = day + COleDateTimeSpan(1, 0, 0, 0);
    Layout(300, day, 2);
    struct Case {
        COleDateTime start, end, wantStart, wantEnd;
    } cases[] = {
        // Equal off a row start: the row that holds it (not minute 74).
        {PlannerDate(2024, 5, 6, 9, 45), PlannerDate(2024, 5, 6, 9, 45), PlannerDate(2024, 5, 6, 9, 30),
         PlannerDate(2024, 5, 6, 9, 59, 59)},
        {PlannerDate(2024, 5, 6, 9, 10), PlannerDate(2024, 5, 6, 10, 40), PlannerDate(2024, 5, 6, 9, 0),
         PlannerDate(2024, 5, 6, 10, 59, 59)},
        // Backwards: the end is the earlier row's start.
        {PlannerDate(2024, 5, 6, 11, 0), PlannerDate(2024, 5, 6, 9, 59, 59), PlannerDate(2024, 5, 6, 11, 29, 59),
         PlannerDate(2024, 5, 6, 9, 30)},
    };
    // With half-hour rows, a forward selection widens to 09:00 and 10:59:59 from 09:10 and 10:40.
    // Backwards the roles swap: the start moves to its row's last second, 11:29:59, so that the
    // row where the selection began stays covered.
    for (const Case& c : cases) {
        view.SetSelection(c.start, c.end, FALSE);
        EXPECT_TRUE(view.GetSelectionStart() == c.wantStart);
        EXPECT_TRUE(view.GetSelectionEnd() == c.wantEnd);
        // A selection of hours leaves the whole-day flag clear; it is set when the selection runs
        // from a midnight to a 23:59:59, once for each day covered.
        EXPECT_EQ(0, view.GetWholeDayFlags()[0]);
    }
    view.SetSelection(day, next + COleDateTimeSpan(0, 23, 59, 59), FALSE);
    EXPECT_EQ(1, view.GetWholeDayFlags()[0]);
    EXPECT_EQ(1, view.GetWholeDayFlags()[1]);
    view.SetSelection(next, next + COleDateTimeSpan(0, 23, 59, 59), FALSE);
    EXPECT_EQ(0, view.GetWholeDayFlags()[0]);
    EXPECT_EQ(1, view.GetWholeDayFlags()[1]);
    // The row's own start is in the selection of that row.
    view.SetSelection(PlannerDate(2024, 5, 6, 9, 30), PlannerDate(2024, 5, 6, 9, 30), FALSE);
    EXPECT_TRUE(view.IsDateInSelection(PlannerDate(2024, 5, 6, 9, 30)));
    // The selection ends at 09:59:59, so 10:00 already belongs to the next row.
    EXPECT_FALSE(view.IsDateInSelection(PlannerDate(2024, 5, 6, 10, 0)));
    EXPECT_EQ(COleDateTimeSpan(0, 0, 30, 0), view.GetMinimumSpan());
}

TEST_F(PlannerDayLayoutFixture, PointsAndRowsMapToEachOtherAndTheRangeKeepsItsLength) {
    ASSERT_TRUE(ctrl->SetTimeDelta(1, FALSE));
    const COleDateTime day = PlannerDate(2024, 5, 6);
    Layout(300, day, 2);
    // Row 16 is 08:00 with half-hour rows, which brings the times tested below into the visible
    // part.
    view.Scroll(16);
    for (int d = 0; d < 2; ++d) {
        for (int minutes : {8 * 60, 8 * 60 + 30, 12 * 60}) {
            // The span takes minutes above 59 and carries them over: 510 becomes 8 hours 30.
            const COleDateTime t = day + COleDateTimeSpan(d, 0, minutes, 0);
            const CRect r = view.GetRectFromDate(t);
            ASSERT_FALSE(r.IsRectEmpty());
            EXPECT_EQ(view.GetRowHeight(), r.Height());
            // The point is taken slightly inside the rectangle, so it does not fall on an edge
            // shared with the neighbouring row or day.
            EXPECT_TRUE(view.GetDateFromPoint(CPoint(r.left + 2, r.top + 1)) == t) << d << " " << minutes;
        }
    }
    // Above the time area: the day at midnight; outside the range: no rectangle.
    const CRect second = view.GetDayRects()[1];
    EXPECT_TRUE(view.GetDateFromPoint(CPoint(second.left + 2, 2)) == day + COleDateTimeSpan(1, 0, 0, 0));
    EXPECT_TRUE(view.GetRectFromDate(day + COleDateTimeSpan(2, 1, 0, 0)).IsRectEmpty());

    // The time of day is dropped and the two-day length kept, giving 1 June 00:00 to 2 June
    // 23:59:59.
    view.SetDate(PlannerDate(2024, 6, 1, 15, 0));
    EXPECT_TRUE(view.GetDateStart() == PlannerDate(2024, 6, 1));
    EXPECT_TRUE(view.GetDateEnd() == PlannerDate(2024, 6, 2, 23, 59, 59));
    // A date past the end moves the range just far enough to make it the last day: 3 June gives 2
    // to 3 June. A date before the range becomes its first day.
    EXPECT_TRUE(view.CalculateDateStart(PlannerDate(2024, 6, 3, 1)) == PlannerDate(2024, 6, 2));
    EXPECT_TRUE(view.CalculateDateStart(PlannerDate(2024, 5, 31)) == PlannerDate(2024, 5, 31));
    // The next start is one day on, not a whole range of two.
    EXPECT_TRUE(view.GetNextDateStart() == PlannerDate(2024, 6, 2));
    EXPECT_EQ(CString(_T("Day View")), view.GetAccName());
    CRect drag;
    view.GetDragScrollRect(drag);
    EXPECT_EQ(view.GetTimeBarRect().left, drag.left);
}

TEST_F(PlannerDayLayoutFixture, TheCurrentTimeTimerRunsWhileNowIsInView) {
    // A fixed clock makes it certain which ranges contain the present: 6 May alone does not, 6 to
    // 7 May does.
    ASSERT_TRUE(TavSetLocalNow(PlannerLocalTime(2024, 5, 7, 10, 30)));
    Layout(300, PlannerDate(2024, 5, 6), 1);
    EXPECT_FALSE(view.IsCurrentTimeTimerRunning());
    Layout(300, PlannerDate(2024, 5, 6), 2);
    EXPECT_TRUE(view.IsCurrentTimeTimerRunning());
    EXPECT_TRUE(view.GetCurrentTimeRead() == PlannerDate(2024, 5, 7, 10, 30));
    // The timer is the control's window timer 1974.
    EXPECT_TRUE(ctrl->KillTimer(CRuzaPlannerViewDay::CurrentTimeTimerID));
    ctrl->SetTimer(CRuzaPlannerViewDay::CurrentTimeTimerID, CRuzaPlannerViewDay::CurrentTimeTimerPeriod, NULL);
    Layout(300, PlannerDate(2024, 5, 8), 1);
    EXPECT_FALSE(view.IsCurrentTimeTimerRunning());
    // Failure is the expected result here: the view has already removed the timer, not merely
    // cleared its own mark.
    EXPECT_FALSE(ctrl->KillTimer(CRuzaPlannerViewDay::CurrentTimeTimerID));
    // Deactivation stops it too.
    Layout(300, PlannerDate(2024, 5, 7), 1);
    ASSERT_TRUE(view.IsCurrentTimeTimerRunning());
    view.OnDeactivate(ctrl);
    EXPECT_FALSE(view.IsCurrentTimeTimerRunning());
    // Puts the view back into use as the fixture set it up, before the fixed clock is released for
    // the tests that follow.
    view.OnActivate(ctrl, NULL);
    TavClearNow();
}

TEST_F(PlannerDayLayoutFixture, BadHoursAndCrowdedHoursLayOutWithoutAFault) {
    const COleDateTime day = PlannerDate(2024, 5, 6);
    // All 500 overlap, and a client of 600 pixels leaves each column less than 2 pixels, narrower
    // than the usual gaps. The loop below therefore checks that the edges stay within the day and
    // makes no demand on the width.
    for (int i = 0; i < 500; ++i) Add(day + COleDateTimeSpan(0, 9, 0, i % 60), day + COleDateTimeSpan(0, 10, 0, 0));
    Add(day, day);  // zero length at midnight
    Layout(300);
    Requery();
    const auto& list = ctrl->GetQueryedAppointments();
    // The zero-length appointment at midnight is found by the query too, hence 501.
    ASSERT_EQ(501, list.GetSize());
    const CRect dayRect = view.GetDayRects()[0];
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        const CRect r = list[i]->GetRectDraw(day);
        EXPECT_GE(r.left, dayRect.left);
        EXPECT_LE(r.right, dayRect.right);
    }
    // The settings refuse what cannot be shown; the rows stay whole.
    for (double first : {24.0, 9.75}) {
        ctrl->SetViewHourInterval(first, 8.0, FALSE);
        Layout(300);
        // Whatever hours were asked for, there must be at least one row and no negative scroll
        // range, since heights and positions are worked out from them.
        EXPECT_GE(view.GetRowsPerDay(), 1);
        EXPECT_GE(view.GetScrollTotal(), 0);
    }
}

}  // namespace
