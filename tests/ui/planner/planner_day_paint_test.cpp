// The day view's painting read back by colour-tagged probes: working and
// non-working cells by the host's cell modes, the selection (none for a
// whole day), duration bars, the current-time mark; then its keys, caption
// clicks, scrolling an appointment into view, and the work-week range.
#include "PlannerDayFixture.h"
#include "PlannerHostedView.h"
#include "PlannerTestSupport.h"
#include "VisualManagerHarness.h"

#include "afx/wnd.h"
#include "controls/controls.h"
#include "core/datetime.h"
#include "core/nls.h"
#include "ui/planner/RuzaAppointment.h"
#include "ui/planner/RuzaAppointmentStorage.h"
#include "ui/planner/RuzaPlannerManagerCtrl.h"
#include "ui/planner/RuzaPlannerTime.h"
#include "ui/planner/RuzaPlannerViewDay.h"
#include "ui/planner/RuzaPlannerViewMulti.h"
#include "ui/planner/RuzaPlannerViewWorkWeek.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using vmtest::kSentinel;
using vmtest::ProbeCanvas;
using vmtest::SysColorTags;

TEST_F(PlannerDayPaintFixture, CellsFollowTheHostsModesAndTheWorkingHours) {
    // Monday to Sunday; the selection covers a whole day so no cell shows it.
    Layout(PlannerDate(2024, 5, 6), 7);
    view.SetSelection(PlannerDate(2024, 5, 6) + COleDateTimeSpan(2, 0, 0, 0),
                      PlannerDate(2024, 5, 6) + COleDateTimeSpan(2, 23, 59, 59), FALSE);
    struct Case {
        int mode;
        COLORREF mon10, mon20, sat10, sat20;
    } cases[] = {
        {1, kOff, kOff, kOff, kOff},
        {2, kWork, kWork, kWork, kWork},
        {3, kWork, kOff, kWork, kOff},
        {7, kWork, kOff, kOff, kOff},
    };
    const COleDateTime saturday = PlannerDate(2024, 5, 6) + COleDateTimeSpan(5, 0, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ProbeCanvas canvas(700, 1000);
        view.mode = c.mode;
        view.OnPaint(canvas.DC(), CRect(0, 0, 700, 1000));
        auto at = [&](const COleDateTime& t) {
            const CPoint p = Cell(t);
            return canvas.At(p.x, p.y);
        };
        EXPECT_EQ(c.mon10, at(PlannerDate(2024, 5, 6) + COleDateTimeSpan(0, 10, 0, 0)));
        EXPECT_EQ(c.mon20, at(PlannerDate(2024, 5, 6) + COleDateTimeSpan(0, 20, 0, 0)));
        EXPECT_EQ(c.sat10, at(saturday + COleDateTimeSpan(0, 10, 0, 0)));
        EXPECT_EQ(c.sat20, at(saturday + COleDateTimeSpan(0, 20, 0, 0)));
        // 08:00 and 18:00 lie outside the working hours 09:00 to 18:00.
        if (c.mode == 3) {
            EXPECT_EQ(kOff, at(PlannerDate(2024, 5, 6) + COleDateTimeSpan(0, 8, 0, 0)));
            EXPECT_EQ(kWork, at(PlannerDate(2024, 5, 6) + COleDateTimeSpan(0, 17, 0, 0)));
            EXPECT_EQ(kOff, at(PlannerDate(2024, 5, 6) + COleDateTimeSpan(0, 18, 0, 0)));
        }
    }
    // A day answer is asked once per day; an unanswered one per cell.
    view.mode = 0;
    view.asked = 0;
    ProbeCanvas canvas(700, 1000);
    view.OnPaint(canvas.DC(), CRect(0, 0, 700, 1000));
    EXPECT_EQ(7 * (1 + 24), view.asked);
    view.mode = 2;
    view.asked = 0;
    view.OnPaint(canvas.DC(), CRect(0, 0, 700, 1000));
    EXPECT_EQ(7, view.asked);
}

TEST_F(PlannerDayPaintFixture, ThePartialSelectionShowsInTheCellsAndAWholeDayDoesNot) {
    Layout(PlannerDate(2024, 5, 6), 2);
    view.mode = 2;
    const COLORREF highlight = SysColorTags::Tag(COLOR_HIGHLIGHT);
    view.SetSelection(PlannerDate(2024, 5, 6) + COleDateTimeSpan(0, 10, 0, 0),
                      PlannerDate(2024, 5, 6) + COleDateTimeSpan(0, 11, 59, 59), FALSE);
    ProbeCanvas canvas(700, 1000);
    view.OnPaint(canvas.DC(), CRect(0, 0, 700, 1000));
    auto at = [&](const COleDateTime& t) {
        const CPoint p = Cell(t);
        return canvas.At(p.x, p.y);
    };
    EXPECT_EQ(highlight, at(PlannerDate(2024, 5, 6) + COleDateTimeSpan(0, 10, 0, 0)));
    EXPECT_EQ(highlight, at(PlannerDate(2024, 5, 6) + COleDateTimeSpan(0, 11, 0, 0)));
    EXPECT_EQ(kWork, at(PlannerDate(2024, 5, 6) + COleDateTimeSpan(0, 9, 0, 0)));
    EXPECT_EQ(kWork, at(PlannerDate(2024, 5, 6) + COleDateTimeSpan(0, 12, 0, 0)));
    EXPECT_EQ(kWork, at(PlannerDate(2024, 5, 6) + COleDateTimeSpan(1, 10, 0, 0)));

    // A selected appointment elsewhere leaves the time selection shown.
    CRuzaAppointment* other = Add(PlannerDate(2024, 5, 7, 14), PlannerDate(2024, 5, 7, 15));
    ctrl->QueryAppointments();
    ctrl->SelectAppointment(other, TRUE, FALSE);
    ASSERT_EQ(1, ctrl->GetSelectedAppointmentsCount());
    canvas.Clear();
    view.OnPaint(canvas.DC(), CRect(0, 0, 700, 1000));
    EXPECT_EQ(highlight, at(PlannerDate(2024, 5, 6) + COleDateTimeSpan(0, 10, 0, 0)));
    ctrl->ClearAppointmentSelection(FALSE);

    view.SetSelection(PlannerDate(2024, 5, 6), PlannerDate(2024, 5, 6) + COleDateTimeSpan(0, 23, 59, 59), FALSE);
    EXPECT_EQ(1, view.GetWholeDayFlags()[0]);
    canvas.Clear();
    view.OnPaint(canvas.DC(), CRect(0, 0, 700, 1000));
    for (int hour : {0, 10, 23})
        EXPECT_EQ(kWork, at(PlannerDate(2024, 5, 6) + COleDateTimeSpan(0, hour, 0, 0))) << hour;
}

TEST_F(PlannerDayPaintFixture, DurationBarsFillTheDayStripsFromStartToFinish) {
    const COLORREF bar = RGB(220, 30, 90);
    // A timed appointment over three days: from 10:00 on Monday to 06:00 on
    // Wednesday; an all-day one on Thursday.
    CRuzaAppointment* timed = Add(PlannerDate(2024, 5, 6) + COleDateTimeSpan(0, 10, 0, 0),
                                  PlannerDate(2024, 5, 6) + COleDateTimeSpan(2, 6, 0, 0));
    timed->SetDurationColor(bar);
    CRuzaAppointment* whole = Add(PlannerDate(2024, 5, 6) + COleDateTimeSpan(3, 0, 0, 0),
                                  PlannerDate(2024, 5, 6) + COleDateTimeSpan(3, 0, 0, 0), TRUE);
    whole->SetDurationColor(bar);
    ctrl->QueryAppointments();
    Layout(PlannerDate(2024, 5, 6), 4);
    ProbeCanvas canvas(700, 1000);
    view.OnPaint(canvas.DC(), CRect(0, 0, 700, 1000));
    auto strip = [&](const COleDateTime& t) {
        const CRect r = view.GetRectFromDate(t);
        return canvas.At(r.left + 3, r.top + r.Height() / 2);
    };
    EXPECT_NE(bar, strip(PlannerDate(2024, 5, 6) + COleDateTimeSpan(0, 9, 0, 0)));
    EXPECT_EQ(bar, strip(PlannerDate(2024, 5, 6) + COleDateTimeSpan(0, 10, 0, 0)));
    EXPECT_EQ(bar, strip(PlannerDate(2024, 5, 6) + COleDateTimeSpan(0, 23, 0, 0)));
    EXPECT_EQ(bar, strip(PlannerDate(2024, 5, 6) + COleDateTimeSpan(1, 0, 0, 0)));
    EXPECT_EQ(bar, strip(PlannerDate(2024, 5, 6) + COleDateTimeSpan(2, 5, 0, 0)));
    EXPECT_NE(bar, strip(PlannerDate(2024, 5, 6) + COleDateTimeSpan(2, 6, 0, 0)));
    for (int hour : {0, 12, 23})
        EXPECT_EQ(bar, strip(PlannerDate(2024, 5, 6) + COleDateTimeSpan(3, hour, 0, 0))) << hour;
    // With the day gap: no strips, no bars.
    ctrl->SetDrawFlags(CRuzaPlannerViewDay::DrawDayGap, FALSE);
    canvas.Clear();
    view.OnPaint(canvas.DC(), CRect(0, 0, 700, 1000));
    EXPECT_NE(bar, strip(PlannerDate(2024, 5, 6) + COleDateTimeSpan(3, 12, 0, 0)));
}

TEST_F(PlannerDayPaintFixture, TheCurrentTimeMarkSitsAtNowInTheTimeBar) {
    ASSERT_TRUE(TavSetLocalNow(PlannerLocalTime(2024, 5, 6, 10, 30)));
    Layout(PlannerDate(2024, 5, 6), 1);
    ASSERT_TRUE(view.IsCurrentTimeTimerRunning());
    const COLORREF mark = SysColorTags::Tag(COLOR_ACTIVECAPTION);
    ProbeCanvas canvas(700, 1000);
    view.OnPaint(canvas.DC(), CRect(0, 0, 700, 1000));
    const CRect bar = view.GetTimeBarRect();
    const int h = view.GetRowHeight();
    const int y1 = view.GetAppsRect().top - 1 + RoundToInt(10.5 * h);
    EXPECT_EQ(mark, canvas.At(bar.right - 3, y1 - 1));
    EXPECT_NE(mark, canvas.At(bar.right - 3, y1 - h));
    EXPECT_NE(mark, canvas.At(bar.right - 3, y1 + 2));
    // The timer repaints the bar on the control's window; the next day
    // has no mark.
    EXPECT_TRUE(view.OnTimer(CRuzaPlannerViewDay::CurrentTimeTimerID));
    Layout(PlannerDate(2024, 5, 6) + COleDateTimeSpan(1, 0, 0, 0), 1);
    EXPECT_FALSE(view.IsCurrentTimeTimerRunning());
    canvas.Clear();
    view.OnPaint(canvas.DC(), CRect(0, 0, 700, 1000));
    EXPECT_EQ(0, canvas.Count(CRect(bar.left, bar.top, bar.right, bar.bottom), mark));
}

// The mark's timer on the test clock: each minute it reads the local time
// again, across summer-time changes in two zones and across midnight, and
// WM_TIMECHANGE makes it read at once.
TEST_F(PlannerDayPaintFixture, TheCurrentTimeTimerFollowsTheLocalClock) {
    PlannerZoneScope zone;
    struct ManualClock {
        BOOL was = ::TavIsManualClock();
        ManualClock() { ::TavSetManualClock(TRUE, ::TavClockNow()); }
        ~ManualClock() { ::TavSetManualClock(was, ::TavClockNow()); }
    } clock;
    auto pump = [] {
        MSG msg;
        while (::PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
    };
    struct Case {
        const char* zone;
        SYSTEMTIME start;
        DWORD minutes;
        int day, hour, minute;  // the local time read after them
        BOOL running;           // the view still shows now
    } cases[] = {
        {"Europe/Berlin", PlannerLocalTime(2024, 3, 31, 1, 30), 60, 31, 3, 30, TRUE},
        {"America/New_York", PlannerLocalTime(2024, 11, 3, 0, 30), 90, 3, 1, 0, TRUE},
        // Past midnight the day shown no longer holds now: the first tick
        // stops the timer, the second finds none.
        {"Europe/Berlin", PlannerLocalTime(2024, 5, 6, 23, 59), 2, 7, 0, 0, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        zone.Set(c.zone);
        ASSERT_TRUE(TavSetLocalNow(c.start));
        Layout(PlannerDate(c.start.wYear, c.start.wMonth, c.start.wDay), 1);
        ASSERT_TRUE(view.IsCurrentTimeTimerRunning());
        pump();
        for (DWORD k = 0; k < c.minutes; ++k) {
            ::TavAdvanceClock(60000);
            pump();
        }
        const COleDateTime& read = view.GetCurrentTimeRead();
        EXPECT_EQ(c.day, read.GetDay());
        EXPECT_EQ(c.hour, read.GetHour());
        EXPECT_EQ(c.minute, read.GetMinute());
        EXPECT_EQ(c.running, view.IsCurrentTimeTimerRunning());
        if (!c.running) continue;
        // The mark stands at the local time read.
        ProbeCanvas canvas(700, 1000);
        view.OnPaint(canvas.DC(), CRect(0, 0, 700, 1000));
        const CRect bar = view.GetTimeBarRect();
        const int y1 = view.GetAppsRect().top - 1 + RoundToInt((c.hour + c.minute / 60.0) * view.GetRowHeight());
        EXPECT_EQ(SysColorTags::Tag(COLOR_ACTIVECAPTION), canvas.At(bar.right - 3, y1 - 1));
    }
    // The clock set anew: WM_TIMECHANGE reads it without waiting a minute.
    ASSERT_TRUE(TavSetLocalNow(PlannerLocalTime(2024, 5, 7, 10, 20)));
    ASSERT_EQ(CRuzaPlannerManagerCtrl::TypeDay, ctrl->GetType());
    ctrl->SendMessage(WM_TIMECHANGE, 0, 0);
    EXPECT_EQ(10, view.GetCurrentTimeRead().GetHour());
    EXPECT_EQ(20, view.GetCurrentTimeRead().GetMinute());
}

TEST_F(PlannerDayPaintFixture, KeysMoveTheSelectionByRowsAndDaysAcrossTheRange) {
    Layout(PlannerDate(2024, 5, 6), 3, 300);
    const COleDateTime nine = PlannerDate(2024, 5, 6) + COleDateTimeSpan(0, 9, 0, 0);
    view.SetSelection(nine, nine, FALSE);
    EXPECT_TRUE(SameSecond(view.GetSelectionEnd(), PlannerDate(2024, 5, 6) + COleDateTimeSpan(0, 9, 59, 59)));
    EXPECT_TRUE(view.OnKeyDown(VK_DOWN, 1, 0));
    EXPECT_TRUE(SameSecond(view.GetSelectionStart(), PlannerDate(2024, 5, 6) + COleDateTimeSpan(0, 10, 0, 0)));
    EXPECT_TRUE(view.OnKeyDown(VK_UP, 1, 0));
    EXPECT_TRUE(view.OnKeyDown(VK_UP, 1, 0));
    EXPECT_TRUE(SameSecond(view.GetSelectionStart(), PlannerDate(2024, 5, 6) + COleDateTimeSpan(0, 8, 0, 0)));
    // End: the last working row (working hours end at 18:00).
    EXPECT_TRUE(view.OnKeyDown(VK_END, 1, 0));
    EXPECT_TRUE(SameSecond(view.GetSelectionStart(), PlannerDate(2024, 5, 6) + COleDateTimeSpan(0, 17, 0, 0)));
    EXPECT_TRUE(SameSecond(view.GetSelectionEnd(), PlannerDate(2024, 5, 6) + COleDateTimeSpan(0, 17, 59, 59)));
    EXPECT_TRUE(view.OnKeyDown(VK_HOME, 1, 0));
    EXPECT_TRUE(SameSecond(view.GetSelectionStart(), nine));
    // Right within the range moves a day; on the last day the range moves.
    EXPECT_TRUE(view.OnKeyDown(VK_RIGHT, 1, 0));
    EXPECT_TRUE(SameSecond(view.GetSelectionStart(), nine + COleDateTimeSpan(1, 0, 0, 0)));
    EXPECT_TRUE(view.OnKeyDown(VK_RIGHT, 1, 0));
    EXPECT_TRUE(view.OnKeyDown(VK_RIGHT, 1, 0));
    EXPECT_TRUE(SameSecond(view.GetSelectionStart(), nine + COleDateTimeSpan(3, 0, 0, 0)));
    EXPECT_TRUE(SameSecond(view.GetDateStart(), PlannerDate(2024, 5, 6) + COleDateTimeSpan(1, 0, 0, 0)));
    EXPECT_TRUE(SameSecond(view.GetDate(), PlannerDate(2024, 5, 6) + COleDateTimeSpan(3, 0, 0, 0)));
    EXPECT_FALSE(view.OnKeyDown('A', 1, 0));
}

TEST_F(PlannerDayPaintFixture, PageDownAtTheBottomTakesTheLastRow) {
    Layout(PlannerDate(2024, 5, 6), 1, 300);
    ASSERT_GT(view.GetScrollTotal(), view.GetScrollPage());
    for (int i = 0; i < 10; ++i) view.OnKeyDown(VK_NEXT, 1, 0);
    EXPECT_TRUE(SameSecond(view.GetSelectionStart(), PlannerDate(2024, 5, 6) + COleDateTimeSpan(0, 23, 0, 0)));
    EXPECT_TRUE(SameSecond(view.GetSelectionEnd(), PlannerDate(2024, 5, 6) + COleDateTimeSpan(0, 23, 59, 59)));
    const int bottom = view.GetScrollPos();
    EXPECT_GT(bottom, 0);
    view.OnKeyDown(VK_PRIOR, 1, 0);
    EXPECT_LT(view.GetScrollPos(), bottom);
}

TEST_F(PlannerDayPaintFixture, ACaptionClickSelectsItsWholeDay) {
    Layout(PlannerDate(2024, 5, 6), 3, 300);
    const CRect day1 = view.GetDayRects()[1];
    EXPECT_TRUE(view.OnLButtonDown(0, CPoint(day1.left + 20, view.GetHeaderHeight() / 2)));
    EXPECT_TRUE(SameSecond(view.GetSelectionStart(), PlannerDate(2024, 5, 6) + COleDateTimeSpan(1, 0, 0, 0)));
    EXPECT_TRUE(SameSecond(view.GetSelectionEnd(), PlannerDate(2024, 5, 6) + COleDateTimeSpan(1, 23, 59, 59)));
    EXPECT_EQ(0, view.GetWholeDayFlags()[0]);
    EXPECT_EQ(1, view.GetWholeDayFlags()[1]);
    EXPECT_TRUE(SameSecond(view.GetDate(), PlannerDate(2024, 5, 6) + COleDateTimeSpan(1, 0, 0, 0)));
}

namespace {
// A window the control tells instead of its owner; answers as the test says.
class PlannerDayReplyWnd : public CWnd {
public:
    std::function<LRESULT(UINT)> reply;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message >= 0xC000 && reply) return reply(message);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};
}  // namespace

TEST_F(PlannerDayPaintFixture, ACaptionClickEndsWhenTheOwnerDestroysTheControl) {
    Layout(PlannerDate(2024, 5, 6), 3, 300);
    ctrl->SelectAppointment(Add(PlannerDate(2024, 5, 6, 9), PlannerDate(2024, 5, 6, 10)), TRUE, FALSE);
    PlannerDayReplyWnd told;
    ASSERT_TRUE(told.CreateEx(0, AfxRegisterWndClass(0), _T("told"), WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    ctrl->SetNotifyWindow(&told);
    // What the control says while it goes is its own; nothing may be asked
    // after it went.
    bool going = false, gone = false;
    int askedAfter = 0;
    told.reply = [&](UINT) -> LRESULT {
        if (gone) {
            ++askedAfter;
        } else if (!going) {
            going = true;
            ctrl->DestroyWindow();
            gone = true;
        }
        return 0;
    };
    const COleDateTime start = view.GetSelectionStart(), date = view.GetDate();
    const CRect day1 = view.GetDayRects()[1];
    EXPECT_TRUE(view.OnLButtonDown(0, CPoint(day1.left + 20, view.GetHeaderHeight() / 2)));
    told.reply = nullptr;
    EXPECT_TRUE(gone);
    EXPECT_EQ(0, askedAfter);
    EXPECT_TRUE(SameSecond(view.GetSelectionStart(), start));
    EXPECT_TRUE(SameSecond(view.GetDate(), date));
    told.DestroyWindow();
}

TEST_F(PlannerDayPaintFixture, ShiftClicksAndCaptionDragsSelectWholeDays) {
    const COleDateTime day = PlannerDate(2024, 5, 6);
    Layout(day, 3, 300);
    const auto& days = view.GetDayRects();
    auto caption = [&](int i) { return CPoint(days[i].left + 20, view.GetHeaderHeight() / 2); };
    auto flags = [&]() {
        const auto& f = view.GetWholeDayFlags();
        return f[0] * 100 + f[1] * 10 + f[2];
    };
    // Shift+click before the selected day: both days, backwards.
    view.OnLButtonDown(0, caption(1));
    view.OnLButtonDown(MK_SHIFT, caption(0));
    EXPECT_TRUE(SameSecond(view.GetSelectionStart(), day + COleDateTimeSpan(1, 23, 59, 59)));
    EXPECT_TRUE(SameSecond(view.GetSelectionEnd(), day));
    EXPECT_EQ(110, flags());
    // A drag over the captions while the control holds the mouse.
    view.OnLButtonDown(0, caption(0));
    ctrl->StartCapture();
    ASSERT_TRUE(ctrl->IsCaptured());
    EXPECT_TRUE(view.OnMouseMove(MK_LBUTTON, caption(2)));
    EXPECT_TRUE(SameSecond(view.GetSelectionEnd(), day + COleDateTimeSpan(2, 23, 59, 59)));
    EXPECT_EQ(111, flags());
    EXPECT_TRUE(view.OnMouseMove(MK_LBUTTON, caption(1)));
    EXPECT_EQ(110, flags());
    ctrl->StopCapture();
}

TEST_F(PlannerDayPaintFixture, EnsureVisibleScrollsAHiddenAppointmentIntoView) {
    PlannerPaintView fresh;
    CRuzaAppointment loose;
    EXPECT_FALSE(fresh.EnsureVisible(&loose, FALSE));  // before any layout
    EXPECT_FALSE(view.EnsureVisible(NULL, FALSE));

    Add(PlannerDate(2024, 5, 6) + COleDateTimeSpan(0, 1, 0, 0), PlannerDate(2024, 5, 6) + COleDateTimeSpan(0, 2, 0, 0));
    Add(PlannerDate(2024, 5, 6) + COleDateTimeSpan(0, 20, 0, 0),
        PlannerDate(2024, 5, 6) + COleDateTimeSpan(0, 21, 0, 0));
    ctrl->QueryAppointments();
    Layout(PlannerDate(2024, 5, 6), 1, 300);
    const auto& list = ctrl->GetQueryedAppointments();
    ASSERT_EQ(2, list.GetSize());
    CRuzaAppointment* early = list[0]->GetStart().GetHour() == 1 ? list[0] : list[1];
    CRuzaAppointment* late = early == list[0] ? list[1] : list[0];
    // Scrolled to the working hours: the early one is hidden above.
    view.OnVScroll(SB_THUMBPOSITION, 8, NULL);
    view.AdjustLayout(FALSE);
    ASSERT_EQ(8, view.GetScrollPos());
    EXPECT_TRUE(view.EnsureVisible(early, FALSE));
    EXPECT_EQ(1, view.GetScrollPos());
    view.AdjustLayout(FALSE);
    EXPECT_TRUE(view.EnsureVisible(early, FALSE));  // shown: no scroll
    EXPECT_EQ(1, view.GetScrollPos());
    EXPECT_TRUE(view.EnsureVisible(late, FALSE));
    EXPECT_GT(view.GetScrollPos(), 1);
    view.AdjustLayout(FALSE);
    EXPECT_TRUE(late->IsVisibleDraw(COleDateTime(0.0)) || late->IsVisibleDraw(PlannerDate(2024, 5, 6)));
}

TEST_F(PlannerDayPaintFixture, BadDataPaintsAndHitTestsWithoutAFaultAndKeepsTheDC) {
    const COleDateTime day = PlannerDate(2024, 5, 6);
    for (int i = 0; i < 500; ++i) Add(day + COleDateTimeSpan(0, 9, 0, i % 60), day + COleDateTimeSpan(0, 10, 0, 0));
    Add(day, day);                                                                  // zero length at midnight
    Add(day + COleDateTimeSpan(0, 14, 0, 0), day + COleDateTimeSpan(0, 13, 0, 0));  // finish before start
    Add(day + COleDateTimeSpan(0, 16, 10, 0), day + COleDateTimeSpan(0, 15, 20, 0));
    CRuzaAppointment* band = Add(day + COleDateTimeSpan(1, 0, 0, 0), day, TRUE);  // all-day, reversed
    band->SetDurationColor(RGB(9, 9, 9));
    ctrl->QueryAppointments();
    ctrl->SetDrawFlags(0x0002 | 0x0001, FALSE);
    for (double first : {0.0, 24.0, 9.75}) {
        SCOPED_TRACE(first);
        ctrl->SetViewHourInterval(first, 8.0, FALSE);
        Layout(day, 2, 400);
        ProbeCanvas canvas(700, 400);
        view.OnPaint(canvas.DC(), CRect(0, 0, 700, 400));
        for (int y = 0; y < 400; y += 7)
            for (int x = 0; x < 700; x += 13) view.HitTest(CPoint(x, y));
        vmtest::DCStateCheck check;
        const std::string diff = check.Run([&](CDC* pDC) { view.OnPaint(pDC, CRect(0, 0, 700, 400)); });
        EXPECT_TRUE(diff.empty()) << diff;
    }
}

// The pixels of one hour's label in the time bar, as painted.
std::vector<COLORREF> PlannerHourLabel(PlannerPaintView& view, const ProbeCanvas& canvas, int hour) {
    const CRect bar = view.GetTimeBarRect();
    const int h = view.GetRowHeight() * 60 / view.GetMinutesPerRow();
    const int top = view.GetAppsRect().top - 1 + (hour - view.GetScrollPos()) * h;
    std::vector<COLORREF> pixels;
    for (int y = top + 1; y < top + h; ++y)
        for (int x = bar.left + 5; x < bar.right - 5; ++x) pixels.push_back(canvas.At(x, y));
    return pixels;
}

// The ink of one hour's label as columns of set pixels from the visual
// left, blank columns at either end left out: the label's picture wherever
// it stands. With mirror the canvas is laid out right to left (its pixels
// read at logical points, the visual left at the logical right).
std::vector<std::vector<bool>> PlannerHourLabelInk(PlannerPaintView& view, const ProbeCanvas& canvas, int hour,
                                                   bool mirror) {
    const CRect bar = view.GetTimeBarRect();
    const int h = view.GetRowHeight() * 60 / view.GetMinutesPerRow();
    const int top = view.GetAppsRect().top - 1 + (hour - view.GetScrollPos()) * h;
    auto at = [&](int x, int y) { return canvas.At(x, y); };
    // The bar's fill and the text's box are the two commonest colours.
    std::map<COLORREF, int> seen;
    for (int x = bar.left + 5; x < bar.right - 5; ++x)
        for (int y = top + 1; y < top + h; ++y) ++seen[at(x, y)];
    std::vector<std::pair<int, COLORREF>> common;
    for (const auto& [c, n] : seen) common.push_back({n, c});
    std::sort(common.rbegin(), common.rend());
    auto ground = [&](COLORREF c) { return c == common[0].second || (common.size() > 1 && c == common[1].second); };
    std::vector<std::vector<bool>> columns;
    for (int i = 0; i < bar.Width() - 10; ++i) {
        const int x = mirror ? bar.right - 6 - i : bar.left + 5 + i;
        std::vector<bool> column;
        for (int y = top + 1; y < top + h; ++y) column.push_back(!ground(at(x, y)));
        columns.push_back(column);
    }
    auto blank = [](const std::vector<bool>& c) { return std::find(c.begin(), c.end(), true) == c.end(); };
    while (!columns.empty() && blank(columns.back())) columns.pop_back();
    while (!columns.empty() && blank(columns.front())) columns.erase(columns.begin());
    return columns;
}

// A window laid out right to left reads its text right to left: the time
// bar's composed labels ("12 am", " 1:00") still read as written there.
TEST_F(PlannerDayPaintFixture, TimeBarLabelsReadAsWrittenRightToLeft) {
    ASSERT_TRUE(TavSetDefaultLocale(0x0409));
    Layout(PlannerDate(2024, 5, 6), 1);
    ProbeCanvas plain(700, 1000), mirrored(700, 1000);
    view.OnPaint(plain.DC(), CRect(0, 0, 700, 1000));
    mirrored.DC()->SetLayout(LAYOUT_RTL);
    view.OnPaint(mirrored.DC(), CRect(0, 0, 700, 1000));
    TavResetLocale();
    for (int hour : {0, 12, 13}) {
        SCOPED_TRACE(hour);
        const auto ink = PlannerHourLabelInk(view, plain, hour, false);
        ASSERT_FALSE(ink.empty());
        EXPECT_TRUE(ink == PlannerHourLabelInk(view, mirrored, hour, true));
    }
}

TEST_F(PlannerDayPaintFixture, TimeBarLabelsFollowTheLocalesHourFormat) {
    // 60-minute rows: midnight and noon read "12 am" / "12 pm" in a
    // 12-hour locale, " 0:00" and "12:00" in a 24-hour one; one o'clock
    // is " 1:00" in both; 13:00 is " 1:00" only in the 12-hour one.
    std::vector<COLORREF> labels[2][4];
    const LCID locales[2] = {0x0409, 0x0407};
    for (int k = 0; k < 2; ++k) {
        ASSERT_TRUE(TavSetDefaultLocale(locales[k]));
        Layout(PlannerDate(2024, 5, 6), 1);
        ProbeCanvas canvas(700, 1000);
        view.OnPaint(canvas.DC(), CRect(0, 0, 700, 1000));
        const int hours[4] = {0, 1, 12, 13};
        for (int i = 0; i < 4; ++i) labels[k][i] = PlannerHourLabel(view, canvas, hours[i]);
    }
    TavResetLocale();
    EXPECT_NE(labels[0][0], labels[1][0]);
    EXPECT_EQ(labels[0][1], labels[1][1]);
    EXPECT_NE(labels[0][2], labels[1][2]);
    EXPECT_NE(labels[0][3], labels[1][3]);
    EXPECT_EQ(labels[0][1], labels[0][3]);  // 1:00 twice in the 12-hour form
    EXPECT_NE(labels[1][1], labels[1][3]);
    EXPECT_NE(labels[0][0], labels[0][2]);  // am and pm differ
}

// ja-JP writes the 12-hour form with its marker before the time: the time
// bar's twelve o'clock labels and the first label's minute column carry
// its morning and afternoon texts; the hours between are those of en-US.
TEST_F(PlannerDayPaintFixture, JapaneseLabelsCarryTheLocalesMarkers) {
    std::vector<COLORREF> labels[2][3];
    const LCID locales[2] = {0x0409, 0x0411};
    for (int k = 0; k < 2; ++k) {
        ASSERT_TRUE(TavSetDefaultLocale(locales[k]));
        Layout(PlannerDate(2024, 5, 6), 1);
        ProbeCanvas canvas(700, 1000);
        view.OnPaint(canvas.DC(), CRect(0, 0, 700, 1000));
        const int hours[3] = {0, 1, 12};
        for (int i = 0; i < 3; ++i) labels[k][i] = PlannerHourLabel(view, canvas, hours[i]);
    }
    EXPECT_FALSE(IsLocale24Hour());
    CString morning = GetLocaleTimeDesignator(TRUE);
    EXPECT_EQ(CString(L"\u5348\u524D"), morning);
    // An appointment's times put the marker first.
    EXPECT_EQ(0, FormatTime(PlannerDate(2024, 5, 6, 9, 10), TIME_NOSECONDS, FALSE).Find(morning));
    TavResetLocale();
    EXPECT_EQ(labels[0][1], labels[1][1]);
    EXPECT_NE(labels[0][0], labels[1][0]);
    EXPECT_NE(labels[0][2], labels[1][2]);
    EXPECT_NE(labels[1][0], labels[1][1]);
}

TEST_F(PlannerDayPaintFixture, ShorterRowsWriteMinutesBesideTheHourAndMarkTheRows) {
    // The minute column of an hour, 18 pixels or the width of "000" wide
    // at the time bar's right, one row high.
    auto minutes = [&](const ProbeCanvas& canvas, int hour) {
        const CRect bar = view.GetTimeBarRect();
        const int h = view.GetRowHeight() * 60 / view.GetMinutesPerRow();
        const int top = view.GetAppsRect().top - 1 + hour * h;
        std::vector<COLORREF> pixels;
        for (int y = top + 1; y < top + view.GetRowHeight(); ++y)
            for (int x = bar.right - 5 - 18; x < bar.right - 5; ++x) pixels.push_back(canvas.At(x, y));
        return pixels;
    };
    ASSERT_TRUE(ctrl->SetTimeDelta(1, FALSE));  // 30-minute rows
    for (LCID locale : {0x0409, 0x0407}) {
        SCOPED_TRACE(locale);
        ASSERT_TRUE(TavSetDefaultLocale(locale));
        Layout(PlannerDate(2024, 5, 6), 1, 1700);
        ASSERT_EQ(0, view.GetScrollPos());
        ProbeCanvas canvas(700, 1700);
        view.OnPaint(canvas.DC(), CRect(0, 0, 700, 1700));
        // "am" on the first label and at noon ("pm") in the 12-hour form,
        // "00" everywhere in the 24-hour one.
        EXPECT_EQ(locale == 0x0407, minutes(canvas, 0) == minutes(canvas, 1));
        EXPECT_EQ(locale == 0x0407, minutes(canvas, 12) == minutes(canvas, 1));
        EXPECT_EQ(minutes(canvas, 1), minutes(canvas, 2));
    }
    TavResetLocale();
    // 15-minute rows: three short lines per hour in the minute column,
    // none with 30-minute rows.
    for (int delta : {1, 3}) {
        SCOPED_TRACE(delta);
        ASSERT_TRUE(ctrl->SetTimeDelta(delta, FALSE));
        Layout(PlannerDate(2024, 5, 6), 1, 300);
        ProbeCanvas canvas(700, 300);
        view.OnPaint(canvas.DC(), CRect(0, 0, 700, 300));
        const CRect bar = view.GetTimeBarRect();
        const int y = view.GetAppsRect().top - 1 + view.GetRowHeight();
        const COLORREF line = SysColorTags::Tag(COLOR_BTNSHADOW);
        EXPECT_EQ(delta == 3, canvas.At(bar.right - 7, y) == line);
    }
}

using PlannerWorkWeekView = PlannerPaintViewOf<CRuzaPlannerViewWorkWeek>;
using PlannerWorkWeekFixture = PlannerPaintFixtureOf<PlannerWorkWeekView>;

TEST_F(PlannerWorkWeekFixture, TheRangeIsMondayToFridayAndStepsByAWeek) {
    struct Case {
        COleDateTime date;
        COleDateTime monday;
    } cases[] = {
        {PlannerDate(2024, 5, 6), PlannerDate(2024, 5, 6)},   {PlannerDate(2024, 5, 10, 15), PlannerDate(2024, 5, 6)},
        {PlannerDate(2024, 5, 11), PlannerDate(2024, 5, 6)},  {PlannerDate(2024, 5, 12), PlannerDate(2024, 5, 6)},
        {PlannerDate(2024, 5, 13), PlannerDate(2024, 5, 13)},
    };
    for (const Case& c : cases) {
        view.SetDate(c.date);
        EXPECT_TRUE(SameSecond(view.GetDateStart(), c.monday) << c.date.GetDay());
        EXPECT_TRUE(SameSecond(view.GetDateEnd(), c.monday + COleDateTimeSpan(4, 23, 59, 59)));
    }
    EXPECT_EQ(CString(_T("Work Week View")), view.GetAccName());
    view.SetDate(PlannerDate(2024, 5, 6));
    view.SetDateInterval(PlannerDate(2024, 6, 1), PlannerDate(2024, 6, 2));
    EXPECT_TRUE(SameSecond(view.GetDateStart(), PlannerDate(2024, 5, 6)));
    EXPECT_TRUE(SameSecond(view.GetNextDateStart(), PlannerDate(2024, 5, 6) + COleDateTimeSpan(7, 0, 0, 0)));
    EXPECT_TRUE(SameSecond(view.GetPrevDateStart(), PlannerDate(2024, 5, 6) - COleDateTimeSpan(7, 0, 0, 0)));

    // Right on Friday: the selection, the date and the range a week on.
    ctrl->SetWindowPos(NULL, 0, 0, 700, 300, SWP_NOZORDER | SWP_NOMOVE);
    view.AdjustLayout(FALSE);
    const COleDateTime friday = PlannerDate(2024, 5, 6) + COleDateTimeSpan(4, 9, 0, 0);
    view.SetSelection(friday, friday, FALSE);
    EXPECT_TRUE(view.OnKeyDown(VK_RIGHT, 1, 0));
    EXPECT_TRUE(SameSecond(view.GetSelectionStart(), friday + COleDateTimeSpan(7, 0, 0, 0)));
    EXPECT_TRUE(SameSecond(view.GetDateStart(), PlannerDate(2024, 5, 6) + COleDateTimeSpan(7, 0, 0, 0)));
    EXPECT_EQ(5, view.GetDayRects().GetSize());
}

TEST(PlannerDayViewClasses, TheDayWorkWeekAndMultiResourceViewsAreCreatable) {
    for (CRuntimeClass* cls : {RUNTIME_CLASS(CRuzaPlannerViewDay), RUNTIME_CLASS(CRuzaPlannerViewWorkWeek),
                               RUNTIME_CLASS(CRuzaPlannerViewMulti)}) {
        CObject* made = cls->CreateObject();
        ASSERT_NE(nullptr, made) << cls->m_lpszClassName;
        EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CRuzaPlannerViewDay)));
        EXPECT_EQ(cls, made->GetRuntimeClass());
        delete made;
    }
}

}  // namespace
