// The month calendar: layout of one to twelve months, painting with
// colour-tagged probes, selection by mouse and by call, scrolling on the
// test clock, Today on the test clock's "now", bad dates, and drops for a
// linked planner.
#include "../planner/PlannerBlockCases.h"
#include "../planner/PlannerTestCtrl.h"
#include "ui/controls/RuzaCalendar.h"

#include "ControlsTestSupport.h"

#include "afx/oledatasource.h"
#include "afx/oledataobject.h"
#include "core/datetime.h"
#include "ui/controls/RuzaPlannerDropTarget.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/planner/RuzaPlannerManagerCtrl.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using namespace ctltest;

namespace {

// Colours the probes look for: every palette entry distinct.
class CCalendarProbeLook : public CRuzaVisualManager {
    DECLARE_DYNCREATE(CCalendarProbeLook)
public:
    void GetCalendarColors(CWnd*, RUZA_CALENDAR_PALETTE& colors) override {
        colors.clrCaption = RGB(10, 20, 30);
        colors.clrCaptionText = RGB(250, 250, 250);
        colors.clrSelected = RGB(200, 40, 40);
        colors.clrSelectedText = RGB(255, 255, 0);
        colors.clrTodayBorder = RGB(0, 200, 0);
        colors.clrBackground = RGB(240, 240, 250);
        colors.clrText = RGB(0, 0, 90);
        colors.clrInactiveText = RGB(120, 120, 0);
        colors.clrLine = RGB(90, 0, 90);
    }
};
IMPLEMENT_DYNCREATE(CCalendarProbeLook, CRuzaVisualManager)

const COLORREF kCalProbeBackground = RGB(240, 240, 250);
const COLORREF kCalProbeSelected = RGB(200, 40, 40);
const COLORREF kCalProbeToday = RGB(0, 200, 0);

struct CalPixels {
    int width = 0;
    std::vector<COLORREF> pixels;
    COLORREF At(int x, int y) const { return pixels[(size_t)y * width + x]; }
    int Count(const CRect& r, COLORREF c) const {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += At(x, y) == c;
        return n;
    }
};

CalPixels CalPrint(CWnd& wnd) {
    CRect client;
    wnd.GetClientRect(client);
    CClientDC screen(nullptr);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, client.Width(), client.Height());
    CBitmap* old = dc.SelectObject(&bitmap);
    wnd.SendMessage(WM_PRINTCLIENT, (WPARAM)dc.GetSafeHdc(), PRF_CLIENT);
    CalPixels out;
    out.width = client.Width();
    for (int y = 0; y < client.Height(); ++y)
        for (int x = 0; x < client.Width(); ++x) out.pixels.push_back(dc.GetPixel(x, y));
    dc.SelectObject(old);
    return out;
}

COleDateTime CalDay(int y, int m, int d, int h = 0, int mi = 0) { return COleDateTime(y, m, d, h, mi, 0); }

class CalendarTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CCalendarProbeLook));
        SYSTEMTIME now{};
        now.wYear = 2024;
        now.wMonth = 3;
        now.wDay = 15;
        now.wHour = 10;
        ASSERT_TRUE(TavSetLocalNow(now));
    }
    void TearDown() override {
        if (cal.GetSafeHwnd() != NULL) cal.DestroyWindow();
        TavClearNow();
        ControlsTest::TearDown();
    }
    // A child calendar `columns` months wide and `rows` high.
    void Make(int columns = 1, int rows = 1) {
        ASSERT_TRUE(cal.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &parent, 7));
        cal.RecalcLayout(FALSE);
        const CSize month = cal.GetMonthSize();
        cal.SetWindowPos(NULL, 0, 0, month.cx * columns + 1, month.cy * rows + 1, SWP_NOZORDER);
        Pump();
    }
    CPoint DayPoint(int y, int m, int d) {
        CRect r;
        EXPECT_TRUE(cal.GetDayRect(y, m, d, r)) << y << "-" << m << "-" << d;
        return r.CenterPoint();
    }
    int SelChanges() const { return (int)parent.Of(RUZA_CALENDAR_ON_SELCHANGED).size(); }

    CRuzaCalendar cal;
};

}  // namespace

TEST(CalendarDays, DaysInMonthFollowTheGregorianRule) {
    const struct {
        int month, year, days;
    } cases[] = {{2, 1900, 28}, {2, 2000, 29}, {2, 2100, 28}, {2, 2024, 29}, {2, 2023, 28},
                 {1, 2023, 31}, {4, 2023, 30}, {12, 9998, 31}, {0, 2023, 0}, {13, 2023, 0}};
    for (const auto& c : cases) EXPECT_EQ(GetDaysInMonth(c.month, c.year), c.days) << c.month << "/" << c.year;
}

TEST_F(CalendarTest, MonthsFillTheWindowAndCountAtLeastOne) {
    Make(3, 4);
    EXPECT_EQ(cal.GetMonthCount(), 12);
    cal.SetWindowPos(NULL, 0, 0, 5, 5, SWP_NOZORDER);
    Pump();
    EXPECT_EQ(cal.GetMonthCount(), 1);
}

// The 1st lands in the column the first day of the week gives; a month
// starting on that day shows no previous-month days.
TEST_F(CalendarTest, FirstColumnFollowsTheFirstDayOfTheWeek) {
    Make();
    cal.SetDate(CalDay(2024, 9, 10));  // September 2024 starts on a Sunday
    CRect rects[42];
    int first = -1, prev = -1;
    cal.GetDayRects(0, rects, first, prev);
    EXPECT_EQ(first, 0);
    cal.SetFirstDayOfWeek(1);
    cal.GetDayRects(0, rects, first, prev);
    EXPECT_EQ(first, 6);
    EXPECT_EQ(cal.GetDayName(0), CString(_T("M")));
    EXPECT_EQ(cal.GetDayName(6), CString(_T("S")));
    EXPECT_FALSE(rects[0].IsRectEmpty());  // a previous-month day: the first shown month shows them
    EXPECT_EQ(prev, 31);
}

TEST_F(CalendarTest, OnlyTheOuterMonthsShowDaysOfTheirNeighbours) {
    Make(3, 1);
    cal.SetDate(CalDay(2024, 5, 2));
    ASSERT_EQ(cal.GetMonthCount(), 3);
    for (int i = 0; i < 3; ++i) {
        CRect rects[42];
        int first, prev;
        cal.GetDayRects(i, rects, first, prev);
        const int days = GetDaysInMonth(cal.GetMonthDate(i).GetMonth(), cal.GetMonthDate(i).GetYear());
        const BOOL leading = first > 0 && !rects[0].IsRectEmpty();
        const BOOL trailing = !rects[41].IsRectEmpty() && 41 - first + 1 > days;
        EXPECT_EQ(leading, i == 0) << i;
        EXPECT_EQ(trailing, i == 2) << i;
    }
}

// A minimum on the 15th empties the cells before it, keeps the rest where
// they were, and leaves the months before it blank when painted.
TEST_F(CalendarTest, MinimumCutsCellsAndBlanksEarlierMonths) {
    Make(2, 1);
    cal.SetDate(CalDay(2024, 5, 20));
    CRect before;
    ASSERT_TRUE(cal.GetDayRect(2024, 5, 20, before));
    cal.SetMinDate(CalDay(2024, 5, 15));
    CRect r;
    EXPECT_TRUE(cal.GetDayRect(2024, 5, 14, r));
    EXPECT_TRUE(r.IsRectEmpty());
    ASSERT_TRUE(cal.GetDayRect(2024, 5, 20, r));
    EXPECT_EQ(r, before);
    // Shown from April: April lies wholly before the minimum's month.
    cal.SetMinDate(CalDay(2024, 6, 3));
    cal.SelectDate(CalDay(2024, 6, 10));
    cal.ScrollPrevMonth();  // stops at the minimum's month
    EXPECT_EQ(cal.GetMonthDate(0).GetMonth(), 6);
    cal.SetMinDate(CalDay(2024, 7, 1));
    const CalPixels shot = CalPrint(cal);
    CRect june;
    ASSERT_TRUE(cal.GetMonthRect(0, june));
    // Only the background shows, but for the arrow glyphs over its caption.
    CRect below = june;
    below.top = cal.GetPrevArrowRect().bottom;
    EXPECT_EQ(shot.Count(below, kCalProbeBackground), below.Width() * below.Height());
    EXPECT_EQ(shot.Count(june, RGB(10, 20, 30)), 0);  // no caption face
}

TEST_F(CalendarTest, MaximumAtMidnightExcludesItsDay) {
    Make();
    cal.SetMaxDate(CalDay(2024, 3, 20));
    EXPECT_EQ(cal.GetMaxDate(), COleDateTime(2024, 3, 19, 23, 59, 0));
    cal.SetDate(CalDay(2024, 3, 20));
    EXPECT_FALSE(cal.IsDateSelected(CalDay(2024, 3, 20)));
    cal.SetMaxDate(CalDay(2024, 3, 20, 0, 1));
    cal.SetDate(CalDay(2024, 3, 20));
    EXPECT_TRUE(cal.IsDateSelected(CalDay(2024, 3, 20)));
}

TEST_F(CalendarTest, WeekNumbersStartAtJanuaryAndShow54AsOne) {
    Make();
    cal.EnableWeekNumbers(TRUE);
    cal.SetDate(CalDay(2000, 1, 10));
    EXPECT_EQ(cal.GetWeekNumber(0, 0), 1);
    cal.SetDate(CalDay(2000, 12, 10));
    EXPECT_EQ(cal.GetWeekNumber(0, 0), 49);
    EXPECT_EQ(cal.GetWeekNumber(0, 4), 53);
    EXPECT_EQ(cal.GetWeekNumber(0, 5), 1);  // would be 54
}

// Each limit is stored alone: a minimum after the maximum leaves the
// maximum as it was, and the other way round.
TEST_F(CalendarTest, EachLimitIsStoredWithoutMovingTheOther) {
    Make();
    cal.SetMaxDate(CalDay(2024, 3, 20, 12));
    cal.SetMinDate(CalDay(2024, 5, 1));
    EXPECT_EQ(cal.GetMinDate(), CalDay(2024, 5, 1));
    EXPECT_EQ(cal.GetMaxDate(), CalDay(2024, 3, 20, 12));
    cal.SetMinDate(CalDay(2024, 5, 1, 8));
    cal.SetMaxDate(CalDay(2024, 2, 10, 9));
    EXPECT_EQ(cal.GetMinDate(), CalDay(2024, 5, 1, 8));
    EXPECT_EQ(cal.GetMaxDate(), CalDay(2024, 2, 10, 9));
    cal.SetMinDate(COleDateTime());
    cal.SetMaxDate(COleDateTime());
    EXPECT_EQ(cal.GetMinDate(), COleDateTime(100, 1, 1, 0, 0, 0));
    EXPECT_EQ(cal.GetMaxDate(), COleDateTime(9998, 12, 31, 23, 59, 59));
}

// A disabled calendar's arrows are silver glyphs, whatever the caption.
TEST_F(CalendarTest, DisabledArrowsAreSilverInEveryLook) {
    for (CRuntimeClass* look : {RUNTIME_CLASS(CCalendarProbeLook), (CRuntimeClass*)nullptr}) {
        CRuzaVisualManager::SetDefaultManager(look);
        if (cal.GetSafeHwnd() != NULL) cal.DestroyWindow();
        Make();
        cal.EnableWindow(FALSE);
        const CalPixels shot = CalPrint(cal);
        const COLORREF silver = CRuzaMenuGlyphImages::GetStateColor(CRuzaMenuGlyphImages::stateSilver);
        EXPECT_GT(shot.Count(cal.GetPrevArrowRect(), silver), 0) << (look != nullptr);
        EXPECT_GT(shot.Count(cal.GetNextArrowRect(), silver), 0) << (look != nullptr);
    }
}

// Week numbers and their line start below the names by the spacing, in
// rows of the day cells' height, and the line runs down to the last one.
TEST_F(CalendarTest, WeekNumbersAndTheirLineStartBelowTheNamesBySpacing) {
    Make();
    cal.EnableWeekNumbers(TRUE);
    cal.SetDate(CalDay(2024, 3, 5));
    Pump();
    CRect month;
    ASSERT_TRUE(cal.GetMonthRect(0, month));
    CRect rects[42];
    int firstColumn = 0, prevDays = 0;
    cal.GetDayRects(0, rects, firstColumn, prevDays);
    ASSERT_FALSE(rects[0].IsRectEmpty());
    const int cellHeight = rects[0].Height();
    const int gridLeft = rects[0].left;
    int rows = 0;
    for (int k = 0; k < 42; k += 7) rows += rects[k].IsRectEmpty() && rects[k + 6].IsRectEmpty() ? 0 : 1;
    // Caption (cell + spacing 2), names (1 + cell), then spacing 2.
    const int namesBottom = month.top + cellHeight + 2 + 1 + cellHeight;
    const int weeksTop = namesBottom + 2;
    const CalPixels shot = CalPrint(cal);
    const COLORREF line = RGB(90, 0, 90), weekText = RGB(120, 120, 0);
    for (int y = namesBottom - 1; y < weeksTop + rows * cellHeight; ++y)
        EXPECT_EQ(shot.At(gridLeft - 1, y), line) << y;
    EXPECT_NE(shot.At(gridLeft - 1, weeksTop + rows * cellHeight), line);

    // The first week's number lies as its text drawn in that row would.
    auto inkTop = [](const CalPixels& pixels, int left, int right, int top, int bottom, COLORREF back) {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (pixels.At(x, y) != back) return y;
        return -1;
    };
    CalPixels expected;
    {
        CClientDC screen(nullptr);
        CDC dc;
        dc.CreateCompatibleDC(&screen);
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(&screen, gridLeft, shot.pixels.size() / shot.width);
        CBitmap* old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, gridLeft, shot.pixels.size() / shot.width, kCalProbeBackground);
        CFont* oldFont = dc.SelectObject(&GetGlobalData().fontSmall);
        dc.SetTextColor(weekText);
        dc.SetBkMode(TRANSPARENT);
        CString text;
        text.Format(_T("%d"), cal.GetWeekNumber(0, 0));
        CRect rect(0, weeksTop, gridLeft - 4, weeksTop + cellHeight);
        dc.DrawText(text, rect, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        dc.SelectObject(oldFont);
        expected.width = gridLeft;
        for (int y = 0; y < (int)(shot.pixels.size() / shot.width); ++y)
            for (int x = 0; x < gridLeft; ++x) expected.pixels.push_back(dc.GetPixel(x, y));
        dc.SelectObject(old);
    }
    const int want = inkTop(expected, 0, gridLeft - 1, namesBottom, weeksTop + cellHeight, kCalProbeBackground);
    ASSERT_GE(want, 0);
    EXPECT_EQ(inkTop(shot, month.left, gridLeft - 1, namesBottom - 3, weeksTop + cellHeight, kCalProbeBackground), want);
}

// Probes: the selected day is filled, today is framed, the right-to-left
// layout swaps the arrows.
TEST_F(CalendarTest, SelectedDayAndTodayPaintInTheirColours) {
    Make();
    cal.SetDate(CalDay(2024, 3, 5));
    CRect sel, today;
    ASSERT_TRUE(cal.GetDayRect(2024, 3, 5, sel));
    ASSERT_TRUE(cal.GetDayRect(2024, 3, 15, today));
    const CalPixels shot = CalPrint(cal);
    EXPECT_GT(shot.Count(sel, kCalProbeSelected), sel.Width() * sel.Height() / 2);
    EXPECT_EQ(shot.At(today.left, today.top), kCalProbeToday);
    EXPECT_EQ(shot.At(today.right - 1, today.bottom - 1), kCalProbeToday);
    EXPECT_EQ(shot.Count(today, kCalProbeSelected), 0);
}

// Pressing a day selects it and notifies at once; a grey day of the
// previous month scrolls back and selects it.
TEST_F(CalendarTest, SingleSelectionByMouse) {
    Make();
    cal.SetDate(CalDay(2024, 3, 1));
    parent.notices.clear();
    Click(cal, DayPoint(2024, 3, 12));
    EXPECT_TRUE(cal.IsDateSelected(CalDay(2024, 3, 12)));
    EXPECT_EQ(cal.GetSelectedCount(), 1);
    EXPECT_EQ(SelChanges(), 1);
    // 2024-03-01 is a Friday: the first row shows 25..29 February.
    CRect rects[42];
    int first, prev;
    cal.GetDayRects(0, rects, first, prev);
    Click(cal, rects[0].CenterPoint());
    EXPECT_EQ(cal.GetMonthDate(0).GetMonth(), 2);
    EXPECT_TRUE(cal.IsDateSelected(CalDay(2024, 2, 25)));
    EXPECT_EQ(cal.GetSelectedCount(), 1);
}

TEST_F(CalendarTest, DragsSelectRangesAndControlTogglesThem) {
    Make();
    cal.EnableMultipleSelection(TRUE);
    cal.SetDate(CalDay(2024, 3, 1));
    parent.notices.clear();
    MouseDown(cal, DayPoint(2024, 3, 3));
    MouseMove(cal, DayPoint(2024, 3, 8));
    MouseMove(cal, DayPoint(2024, 3, 12));
    EXPECT_EQ(SelChanges(), 0);
    MouseUp(cal, DayPoint(2024, 3, 12));
    EXPECT_EQ(cal.GetSelectedCount(), 10);
    EXPECT_EQ(SelChanges(), 1);
    EXPECT_EQ(cal.GetDate(), CalDay(2024, 3, 3));
    // The same drag with Control held toggles each day.
    TavKeyInput(VK_CONTROL, TRUE);
    MouseDown(cal, DayPoint(2024, 3, 10));
    MouseMove(cal, DayPoint(2024, 3, 14));
    MouseUp(cal, DayPoint(2024, 3, 14));
    TavKeyInput(VK_CONTROL, FALSE);
    Pump();
    EXPECT_FALSE(cal.IsDateSelected(CalDay(2024, 3, 11)));
    EXPECT_TRUE(cal.IsDateSelected(CalDay(2024, 3, 9)));
    EXPECT_TRUE(cal.IsDateSelected(CalDay(2024, 3, 14)));
    EXPECT_EQ(cal.GetSelectedCount(), 7 + 2);
}

TEST_F(CalendarTest, WholeWeeksWidenLongDragsOnly) {
    Make();
    cal.EnableMultipleSelection(TRUE, -1, TRUE);
    cal.SetDate(CalDay(2024, 3, 1));
    MouseDown(cal, DayPoint(2024, 3, 5));
    MouseMove(cal, DayPoint(2024, 3, 11));  // seven days: kept
    MouseUp(cal, DayPoint(2024, 3, 11));
    EXPECT_EQ(cal.GetSelectedCount(), 7);
    EXPECT_EQ(cal.GetDate(), CalDay(2024, 3, 5));
    MouseDown(cal, DayPoint(2024, 3, 5));
    MouseMove(cal, DayPoint(2024, 3, 12));  // eight days: whole weeks
    MouseUp(cal, DayPoint(2024, 3, 12));
    EXPECT_EQ(cal.GetSelectedCount(), 14);
    EXPECT_EQ(cal.GetDate(), CalDay(2024, 3, 3));
}

TEST_F(CalendarTest, WeekColumnSelectsWholeWeeks) {
    Make();
    cal.EnableWeekNumbers(TRUE);
    cal.EnableMultipleSelection(TRUE);
    cal.SetDate(CalDay(2024, 3, 1));
    CRect month, cell;
    cal.GetMonthRect(0, month);
    ASSERT_TRUE(cal.GetDayRect(2024, 3, 13, cell));
    const CPoint inColumn(month.left + 2, cell.CenterPoint().y);
    MouseDown(cal, inColumn);
    MouseUp(cal, inColumn);
    EXPECT_EQ(cal.GetSelectedCount(), 7);
    EXPECT_EQ(cal.GetDate(), CalDay(2024, 3, 10));
}

// The arrow scrolls at once, every 300 ms, and every 100 ms from the
// eleventh repeat; off the arrow the timer runs without scrolling.
TEST_F(CalendarTest, ArrowAutoRepeatRunsOnTheTestClock) {
    Make();
    cal.SetDate(CalDay(2024, 1, 10));
    const CPoint arrow = cal.GetNextArrowRect().CenterPoint();
    MouseDown(cal, arrow);
    auto shown = [this] { return cal.GetMonthDate(0).GetYear() * 12 + cal.GetMonthDate(0).GetMonth(); };
    const int start = 2024 * 12 + 1;
    EXPECT_EQ(shown(), start + 1);
    Advance(300);
    EXPECT_EQ(shown(), start + 2);
    // Ticks two to eleven at 300 ms; the eleventh speeds the repeat up.
    for (int tick = 2; tick <= 11; ++tick) {
        Advance(300);
        EXPECT_EQ(shown(), start + tick + 1) << tick;
    }
    Advance(100);
    EXPECT_EQ(shown(), start + 13);
    Advance(100);
    EXPECT_EQ(shown(), start + 14);
    MouseMove(cal, CPoint(1, cal.GetMonthSize().cy - 2));
    Advance(500);
    EXPECT_EQ(shown(), start + 14);
    MouseUp(cal, CPoint(1, cal.GetMonthSize().cy - 2));
    Advance(500);
    EXPECT_EQ(shown(), start + 14);
}

TEST_F(CalendarTest, SelectionFollowsScrollingAndStopsAtTheMaximum) {
    Make();
    cal.SetDate(CalDay(2024, 1, 31));
    cal.ScrollNextMonth();
    EXPECT_TRUE(cal.IsDateSelected(CalDay(2024, 2, 29)));
    EXPECT_EQ(cal.GetSelectedCount(), 1);
    cal.SetMaxDate(CalDay(2024, 3, 31, 12));
    cal.ScrollNextMonth();
    cal.ScrollNextMonth();
    EXPECT_EQ(cal.GetMonthDate(0).GetMonth(), 3);
    // The wheel: toward the user is forward, a partial notch does nothing.
    EXPECT_FALSE(cal.DoWheelScroll(0));
    EXPECT_TRUE(cal.DoWheelScroll(2));
    EXPECT_EQ(cal.GetMonthDate(0).GetMonth(), 1);
    // Each message scrolls by its own whole notches: halves never add up.
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(cal.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-60), 0));
    EXPECT_EQ(cal.GetMonthDate(0).GetMonth(), 1);
    EXPECT_TRUE(cal.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-180), 0));
    EXPECT_EQ(cal.GetMonthDate(0).GetMonth(), 2);
    EXPECT_FALSE(cal.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-60), 0));
    EXPECT_EQ(cal.GetMonthDate(0).GetMonth(), 2);
}

// A multi-day block moves by the span of its earliest day, whatever order
// the selection map keeps.
TEST_F(CalendarTest, BlocksMoveFromTheirEarliestDay) {
    Make();
    cal.EnableMultipleSelection(TRUE);
    cal.SetDate(CalDay(2024, 3, 1));
    CList<DATE, DATE> dates;
    for (int d : {20, 4, 11, 7, 28}) dates.AddTail(CalDay(2024, 3, d).m_dt);
    cal.SetSelectedDates(dates, FALSE, TRUE);
    EXPECT_EQ(cal.GetDate(), CalDay(2024, 3, 4));
    cal.ScrollNextMonth();
    EXPECT_TRUE(cal.IsDateSelected(CalDay(2024, 4, 4)));
    EXPECT_TRUE(cal.IsDateSelected(CalDay(2024, 4, 28)));
    EXPECT_EQ(cal.GetSelectedCount(), 5);
}

// Selected days keep no time and never lie outside the range, so every
// selected day can be painted and unselected.
TEST_F(CalendarTest, SetSelectedDatesStripsTimesAndSkipsOutOfRange) {
    Make();
    cal.EnableMultipleSelection(TRUE);
    cal.SetMinDate(CalDay(2024, 3, 2));
    cal.SetDate(CalDay(2024, 3, 5));
    CList<DATE, DATE> dates;
    dates.AddTail(COleDateTime(2024, 3, 10, 15, 30, 0).m_dt);
    dates.AddTail(CalDay(2024, 3, 1).m_dt);  // before the minimum
    dates.AddTail(std::numeric_limits<double>::quiet_NaN());
    cal.SetSelectedDates(dates, FALSE, TRUE);
    EXPECT_EQ(cal.GetSelectedCount(), 1);
    EXPECT_TRUE(cal.IsDateSelected(CalDay(2024, 3, 10)));
    CList<DATE, DATE> back;
    cal.GetSelectedDates(back);
    ASSERT_EQ(back.GetCount(), 1);
    EXPECT_EQ(back.GetHead(), CalDay(2024, 3, 10).m_dt);
    CRect cell;
    ASSERT_TRUE(cal.GetDayRect(2024, 3, 10, cell));
    EXPECT_GT(CalPrint(cal).Count(cell, kCalProbeSelected), 0);
    cal.UnselectDate(COleDateTime(2024, 3, 10, 8, 0, 0), FALSE);
    EXPECT_EQ(cal.GetSelectedCount(), 0);
}

TEST_F(CalendarTest, BadDatesAreRefused) {
    Make();
    cal.SetDate(CalDay(2024, 3, 5));
    COleDateTime invalid;
    invalid.SetStatus(COleDateTime::invalid);
    COleDateTime nan;
    nan.m_dt = std::numeric_limits<double>::quiet_NaN();
    COleDateTime huge;
    huge.m_dt = 1e12;
    for (const COleDateTime& bad : {invalid, nan, huge, COleDateTime(99, 12, 31, 0, 0, 0)}) {
        cal.SetDate(bad);
        cal.SelectDate(bad, TRUE);
        EXPECT_EQ(cal.GetSelectedCount(), 1);
        EXPECT_EQ(cal.GetDate(), CalDay(2024, 3, 5));
        // As limits they count as none.
        cal.SetMinDate(bad);
        cal.SetMaxDate(bad);
        EXPECT_EQ(cal.GetMinDate(), COleDateTime(100, 1, 1, 0, 0, 0));
        EXPECT_EQ(cal.GetMaxDate(), COleDateTime(9998, 12, 31, 23, 59, 59));
    }
    // A minimum after the maximum leaves no day to pick, and paints.
    cal.SetMaxDate(CalDay(2024, 3, 10, 12));
    cal.SetMinDate(CalDay(2024, 4, 2));
    cal.SetDate(CalDay(2024, 4, 2));
    EXPECT_FALSE(cal.IsDateSelected(CalDay(2024, 4, 2)));
    CalPrint(cal);
}

// Today shows today's month (from the test clock's "now") without selecting it.
TEST_F(CalendarTest, TodayButtonShowsTodaysMonth) {
    cal.EnableTodayButton(TRUE);
    Make();
    cal.SetWindowPos(NULL, 0, 0, cal.GetMonthSize().cx + 1, cal.GetMonthSize().cy + 60, SWP_NOZORDER);
    Pump();
    cal.SetDate(CalDay(2023, 6, 5));
    ASSERT_NE(cal.GetTodayButton(), nullptr);
    TavAdvanceClock(24 * 3600 * 1000);  // now is 2024-03-16
    CRect button;
    cal.GetTodayButton()->GetWindowRect(button);
    cal.ScreenToClient(button);
    Click(cal, button.CenterPoint());
    EXPECT_EQ(cal.GetMonthDate(0).GetMonth(), 3);
    EXPECT_EQ(cal.GetMonthDate(0).GetYear(), 2024);
    EXPECT_FALSE(cal.IsDateSelected(CalDay(2024, 3, 16)));
    EXPECT_TRUE(cal.IsDateSelected(CalDay(2023, 6, 5)));
}

namespace {
// A planner block of one appointment, as a drag carries it.
HGLOBAL CalPlannerBlock() {
    const std::vector<BYTE> bytes =
        PlannerClipBlock({PlannerClipApp(COleDateTime(2024, 3, 1, 9, 0, 0), COleDateTime(2024, 3, 1, 10, 0, 0))});
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(::GlobalLock(block), bytes.data(), bytes.size());
    ::GlobalUnlock(block);
    return block;
}
}  // namespace

// A linked planner takes appointment drops on the days of the shown month:
// move by default, copy with Control; a read-only planner refuses.
TEST_F(CalendarTest, PlannerDropsLandOnTheDayUnderTheCursor) {
    Make();
    cal.SetDate(CalDay(2024, 3, 1));
    CRuzaPlannerManagerCtrl planner;
    cal.SetPlanner(&planner);
    COleDataSource source;
    HGLOBAL block = CalPlannerBlock();
    source.CacheGlobalData(CRuzaPlannerManagerCtrl::GetClipboardFormat(), block);
    IDataObject* object = nullptr;
    ASSERT_EQ(S_OK, source.ExternalQueryInterface(&IID_IDataObject, (void**)&object));
    COleDataObject data;
    data.Attach(object, TRUE);
    const CPoint day = DayPoint(2024, 3, 21);
    EXPECT_EQ(cal.OnDragEnter(&data, 0, day), (DROPEFFECT)DROPEFFECT_MOVE);
    EXPECT_EQ(cal.OnDragOver(&data, MK_CONTROL, day), (DROPEFFECT)DROPEFFECT_COPY);
    EXPECT_TRUE(cal.OnDrop(&data, DROPEFFECT_COPY, day));
    EXPECT_EQ(planner.GetLastDropDate(), CalDay(2024, 3, 21));
    // Outside every day, or a data object without the format: nothing.
    EXPECT_EQ(cal.OnDragOver(&data, 0, CPoint(1, 1)), (DROPEFFECT)DROPEFFECT_NONE);
    COleDataSource other;
    other.CacheGlobalData(CF_UNICODETEXT, ::GlobalAlloc(GMEM_MOVEABLE, 4));
    IDataObject* otherObject = nullptr;
    ASSERT_EQ(S_OK, other.ExternalQueryInterface(&IID_IDataObject, (void**)&otherObject));
    COleDataObject text;
    text.Attach(otherObject, TRUE);
    EXPECT_EQ(cal.OnDragOver(&text, 0, day), (DROPEFFECT)DROPEFFECT_NONE);
    planner.SetReadOnly(TRUE);
    EXPECT_EQ(cal.OnDragOver(&data, 0, day), (DROPEFFECT)DROPEFFECT_NONE);
    EXPECT_FALSE(cal.OnDrop(&data, DROPEFFECT_MOVE, DayPoint(2024, 3, 22)));
    EXPECT_EQ(planner.GetLastDropDate(), CalDay(2024, 3, 21));
}

// The layer's resources hold the Today caption and the week cursor, which
// shows over the week column when weeks can be picked.
TEST_F(CalendarTest, WeekColumnShowsTheWeekCursorAndTodayHasItsCaption) {
    const HCURSOR week = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(17066));
    ASSERT_NE(week, (HCURSOR)NULL);
    cal.EnableTodayButton(TRUE);
    Make();
    cal.EnableWeekNumbers(TRUE);
    cal.SetDate(CalDay(2024, 3, 1));
    CString caption;
    ASSERT_NE(cal.GetTodayButton(), nullptr);
    cal.GetTodayButton()->GetWindowText(caption);
    EXPECT_EQ(caption, CString(_T("Today")));
    CRect month, cell;
    cal.GetMonthRect(0, month);
    ASSERT_TRUE(cal.GetDayRect(2024, 3, 13, cell));
    MouseMove(cal, CPoint(month.left + 2, cell.CenterPoint().y));
    EXPECT_NE(::GetCursor(), week);  // single selection: no week picking
    cal.EnableMultipleSelection(TRUE);
    MouseMove(cal, CPoint(month.left + 3, cell.CenterPoint().y));
    EXPECT_EQ(::GetCursor(), week);
    MouseMove(cal, cell.CenterPoint());
    EXPECT_NE(::GetCursor(), week);
}

// Right to left, the previous-month arrow shows the glyph the next-month
// arrow shows left to right.
TEST_F(CalendarTest, RightToLeftSwapsTheArrows) {
    Make();
    cal.SetDate(CalDay(2024, 3, 1));
    auto arrowPixels = [this](const CRect& area) {
        const CalPixels shot = CalPrint(cal);
        std::vector<CPoint> dark;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (shot.At(x, y) != RGB(10, 20, 30) && shot.At(x, y) != kCalProbeBackground)
                    dark.emplace_back(x - area.left, y - area.top);
        return dark;
    };
    const std::vector<CPoint> prevLtr = arrowPixels(cal.GetPrevArrowRect());
    const std::vector<CPoint> nextLtr = arrowPixels(cal.GetNextArrowRect());
    ASSERT_FALSE(prevLtr.empty());
    ASSERT_NE(prevLtr, nextLtr);
    cal.ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    const CRect prev = cal.GetPrevArrowRect(), next = cal.GetNextArrowRect();
    ASSERT_EQ(prev.Size(), next.Size());
    EXPECT_EQ(arrowPixels(prev), nextLtr);
    EXPECT_EQ(arrowPixels(next), prevLtr);
}

// Locale names overridden empty or over-long: the names fall back or are
// cut to one letter, the captions draw, the days stay where they were.
TEST_F(CalendarTest, EmptyAndOverLongLocaleNames) {
    TavSetLocaleValue(LOCALE_USER_DEFAULT, LOCALE_SABBREVDAYNAME1, L"");
    const std::wstring longName(400, L'Q');
    TavSetLocaleValue(LOCALE_USER_DEFAULT, LOCALE_SMONTHNAME3, longName.c_str());
    TavSetLocaleValue(LOCALE_USER_DEFAULT, LOCALE_SENGCOUNTRY, L"");
    Make();
    cal.SetFirstDayOfWeek(1);
    cal.SetDate(CalDay(2024, 3, 1));
    CRect before;
    ASSERT_TRUE(cal.GetDayRect(2024, 3, 20, before));
    CalPrint(cal);
    EXPECT_EQ(cal.GetDayName(0).GetLength(), 1);
    CRect after;
    ASSERT_TRUE(cal.GetDayRect(2024, 3, 20, after));
    EXPECT_EQ(after, before);
    TavResetLocale();
}

// The planner's drop target passes a drag to its calendar only when the
// data carries the appointment format.
TEST_F(CalendarTest, PlannerDropTargetFiltersByFormat) {
    Make();
    cal.SetDate(CalDay(2024, 3, 1));
    CRuzaPlannerManagerCtrl planner;
    cal.SetPlanner(&planner);
    CRuzaPlannerDropTarget target;
    target.RegisterCalendar(&cal);
    auto dataWith = [](CLIPFORMAT format, COleDataSource& source, COleDataObject& data) {
        source.CacheGlobalData(format, format == CRuzaPlannerManagerCtrl::GetClipboardFormat()
                                           ? CalPlannerBlock()
                                           : ::GlobalAlloc(GMEM_MOVEABLE, 8));
        IDataObject* object = nullptr;
        ASSERT_EQ(S_OK, source.ExternalQueryInterface(&IID_IDataObject, (void**)&object));
        data.Attach(object, TRUE);
    };
    COleDataSource appointmentSource, textSource;
    COleDataObject appointments, text;
    dataWith(CRuzaPlannerManagerCtrl::GetClipboardFormat(), appointmentSource, appointments);
    dataWith(CF_UNICODETEXT, textSource, text);
    const CPoint day = DayPoint(2024, 3, 12);
    EXPECT_EQ(target.OnDragEnter(&cal, &appointments, 0, day), (DROPEFFECT)DROPEFFECT_MOVE);
    EXPECT_EQ(target.OnDragOver(&cal, &text, 0, day), (DROPEFFECT)DROPEFFECT_NONE);
    EXPECT_FALSE(target.OnDrop(&cal, &text, DROPEFFECT_MOVE, day));
    EXPECT_EQ(target.OnDragScroll(&cal, 0, day), (DROPEFFECT)DROPEFFECT_NONE);
    target.OnDragLeave(&cal);
    EXPECT_TRUE(target.OnDrop(&cal, &appointments, DROPEFFECT_MOVE, day));
    EXPECT_EQ(planner.GetLastDropDate(), CalDay(2024, 3, 12));
    // Nothing is dropped for an effect other than copy or move.
    EXPECT_FALSE(planner.OnDropAppointmentToCalendar(&appointments, DROPEFFECT_LINK, CalDay(2024, 3, 13)));
    EXPECT_FALSE(planner.OnDropAppointmentToCalendar(NULL, DROPEFFECT_COPY, CalDay(2024, 3, 13)));
    EXPECT_EQ(planner.GetLastDropDate(), CalDay(2024, 3, 12));
}

namespace {
// A planner window (with the planner tests' views) that counts the keys it is sent.
class CKeyCountingPlanner : public PlannerTestCtrl {
public:
    int keys = 0;
    WPARAM lastKey = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_KEYDOWN) {
            ++keys;
            lastKey = wParam;
        }
        return CRuzaPlannerManagerCtrl::WindowProc(message, wParam, lParam);
    }
};
}  // namespace

// With a planner linked, the keys pressed in the calendar go to the planner.
TEST_F(CalendarTest, KeysGoToTheLinkedPlanner) {
    Make();
    CKeyCountingPlanner planner;
    ASSERT_TRUE(planner.CreateEx(0, AfxRegisterWndClass(0), _T("planner"), WS_CHILD | WS_VISIBLE,
                                 CRect(300, 0, 390, 90), &parent, 8));
    cal.SetFocus();
    Pump();
    Key(VK_DOWN);
    EXPECT_EQ(planner.keys, 0);
    cal.SetPlanner(&planner);
    Key(VK_DOWN);
    EXPECT_EQ(planner.keys, 1);
    EXPECT_EQ(planner.lastKey, (WPARAM)VK_DOWN);
    planner.DestroyWindow();
}

// Selection, own colours and marks land on their own day, in months whose
// dates count back from 1900 as in those counting forward.
TEST_F(CalendarTest, SelectedColouredAndMarkedDaysPaintOnTheirDayBeforeAndAfter1900) {
    Make();
    cal.EnableMultipleSelection(TRUE);
    const COLORREF own = RGB(0, 0, 255);
    for (const int year : {1850, 2024}) {
        SCOPED_TRACE(year);
        CList<DATE, DATE> dates;
        dates.AddTail(CalDay(year, 3, 5).m_dt);
        cal.SetSelectedDates(dates, FALSE, FALSE);
        cal.SetDate(CalDay(year, 3, 5));
        cal.SetDateColor(CalDay(year, 3, 20), own);
        CArray<DATE, DATE> marked;
        marked.Add(CalDay(year, 3, 9).m_dt);
        cal.MarkDates(marked, FALSE);
        const CalPixels shot = CalPrint(cal);
        for (int day = 3; day <= 22; ++day) {
            SCOPED_TRACE(day);
            CRect r;
            ASSERT_TRUE(cal.GetDayRect(year, 3, day, r));
            EXPECT_EQ(shot.Count(r, kCalProbeSelected) > r.Width() * r.Height() / 2, day == 5);
            EXPECT_EQ(shot.Count(r, own) > 0, day == 20);
        }
        // The marked day draws in the bold font: more ink than unmarked.
        CRect nine;
        ASSERT_TRUE(cal.GetDayRect(year, 3, 9, nine));
        const COLORREF text = RGB(0, 0, 90);
        const CArray<DATE, DATE> none;
        cal.MarkDates(none, FALSE);
        EXPECT_GT(shot.Count(nine, text), CalPrint(cal).Count(nine, text));
        cal.SetDateColor(CalDay(year, 3, 20), (COLORREF)-1);
    }
}

// A new font sets the spacing of a popup calendar from its size; a child
// calendar keeps its spacing of 5 and 2.
TEST_F(CalendarTest, NewFontSpacesOnlyAPopup) {
    LOGFONT lf{};
    GetGlobalData().fontRegular.GetLogFont(&lf);
    lf.lfHeight = -30;
    CFont big;
    ASSERT_TRUE(big.CreateFontIndirect(&lf));
    int maxW = 0, maxH = 0;
    TEXTMETRIC tm{};
    {
        CClientDC dc(&parent);
        CFont* old = dc.SelectObject(&big);
        for (int digit = 0; digit <= 9; ++digit) {
            CString text;
            text.Format(_T("%d"), digit);
            const CSize size = dc.GetTextExtent(text);
            maxW = std::max(maxW, (int)size.cx);
            maxH = std::max(maxH, (int)size.cy);
        }
        dc.GetTextMetrics(&tm);
        dc.SelectObject(old);
    }
    ASSERT_NE(std::max(1, (int)tm.tmMaxCharWidth / 3), 5);

    Make();
    cal.SendMessage(WM_SETFONT, (WPARAM)big.GetSafeHandle(), FALSE);
    cal.RecalcLayout(FALSE);
    EXPECT_EQ(cal.GetCellSize(), CSize(5 + 2 * maxW, maxH + 2));

    auto* popup = new CRuzaCalendar;  // deletes itself with its window
    ASSERT_TRUE(popup->Create(WS_POPUP | WS_VISIBLE, CRect(50, 50, 50, 50), &parent, 0));
    popup->SendMessage(WM_SETFONT, (WPARAM)big.GetSafeHandle(), FALSE);
    popup->RecalcLayout(FALSE);
    EXPECT_EQ(popup->GetCellSize(),
              CSize(std::max(1, (int)tm.tmMaxCharWidth / 3) + 2 * maxW, maxH + std::max(1, (int)tm.tmHeight / 3)));
    popup->DestroyWindow();
}

// The selection calls notify only on a change; marking takes the shown
// months only and whole days.
TEST_F(CalendarTest, SelectionCallsNotifyOnlyOnAChangeAndMarksOnlyShownDays) {
    Make();
    cal.SetDate(CalDay(2024, 3, 5));
    struct Case {
        const char* name;
        std::function<void()> call;
        int notices;
        int selected;
    } cases[] = {
        {"the only selected day again", [&] { cal.SetDate(CalDay(2024, 3, 5, 13, 30)); }, 0, 1},
        {"a day before the minimum",
         [&] {
             cal.SetMinDate(CalDay(2024, 3, 2));
             cal.SelectDate(CalDay(2024, 3, 1), FALSE, TRUE, TRUE);
             cal.SetMinDate(COleDateTime());
         },
         0, 1},
        {"unselecting a day not selected", [&] { cal.UnselectDate(CalDay(2024, 3, 6), TRUE, TRUE); }, 0, 1},
        {"three days with multiple selection",
         [&] {
             cal.EnableMultipleSelection(TRUE);
             cal.SelectDate(CalDay(2024, 3, 6), TRUE, TRUE, TRUE);
             cal.SelectDate(CalDay(2024, 3, 7), TRUE, TRUE, TRUE);
         },
         2, 3},
        {"a selected day added again", [&] { cal.SelectDate(CalDay(2024, 3, 7), TRUE, TRUE, TRUE); }, 0, 3},
        {"single selection again empties quietly", [&] { cal.EnableMultipleSelection(FALSE); }, 0, 0},
        {"clearing nothing", [&] { cal.ClearSelection(TRUE, TRUE); }, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        parent.notices.clear();
        c.call();
        EXPECT_EQ(SelChanges(), c.notices);
        EXPECT_EQ(cal.GetSelectedCount(), c.selected);
    }

    CArray<DATE, DATE> marks;
    marks.Add(CalDay(2024, 3, 9, 15, 0).m_dt);  // shown, with a time
    marks.Add(CalDay(2024, 5, 9).m_dt);         // not shown
    cal.MarkDates(marks, FALSE);
    EXPECT_TRUE(cal.IsDateMarked(2024, 3, 9));
    EXPECT_FALSE(cal.IsDateMarked(2024, 5, 9));
}
