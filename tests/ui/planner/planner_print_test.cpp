// Printing the planner into page images at 600 and 300 dpi against the
// 96 dpi screen: the scale and the page bands, the footer's print time, the
// day, week, month and day-beside-week layouts read back from the page and
// from the texts the printing drew.
#include "PlannerPrintSupport.h"
#include "PlannerTestSupport.h"

#include "afx/wnd.h"
#include "controls/controls.h"
#include "core/datetime.h"
#include "core/nls.h"
#include "ui/grid/RuzaVariantHelpers.h"
#include "ui/planner/RuzaAppointment.h"
#include "ui/planner/RuzaAppointmentDrawStruct.h"
#include "ui/planner/RuzaPlannerPrintDay.h"
#include "ui/planner/RuzaPlannerPrintDual.h"
#include "ui/planner/RuzaPlannerPrintMonth.h"
#include "ui/planner/RuzaPlannerPrintWeek.h"
#include "ui/planner/RuzaPlannerTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace plannerprint;

namespace {

// The texts drawn inside a rectangle with a format, in drawing order.
std::vector<CString> TextsIn(const CPaperDC& dc, const CRect& rect, UINT format) {
    std::vector<CString> found;
    for (const DrawnText& t : dc.texts) {
        CRect meet;
        if (t.format == format && meet.IntersectRect(t.rect, rect) && meet == t.rect) found.push_back(t.text);
    }
    return found;
}

}  // namespace

// ---------------------------------------------------------------- the page

TEST_F(PlannerPrintFixture, ScaleFontsAndPageBandsFollowThePrinter) {
    struct Band {
        BOOL header, footer;
    };
    for (const Resolution& res : kResolutions)
        for (const Band band : {Band{TRUE, TRUE}, Band{FALSE, TRUE}, Band{TRUE, FALSE}, Band{FALSE, FALSE}}) {
            SCOPED_TRACE(testing::Message() << res.dpi << " dpi, header " << band.header << " footer " << band.footer);
            CPlannerJob job(*ctrl, res.dpi);
            job.Prepare();
            ASSERT_NE(job.Printer(), nullptr);
            job.Printer()->SetDrawPageHeader(band.header);
            job.Printer()->SetDrawPageFooter(band.footer);
            job.Begin();
            job.PrintPage();
            const CRuzaPlannerPrint* p = job.Printer();
            const int s = res.scale;
            EXPECT_EQ(p->GetPixelScale(), CSize(s, s));
            // The printer's regular font is the screen's scaled to the paper.
            LOGFONT lfScreen = {};
            ::GetObject((HFONT)ctrl->SendMessage(WM_GETFONT), sizeof lfScreen, &lfScreen);
            const CRect paper = job.Paper();
            const CRect page = p->GetPageRect();
            EXPECT_EQ(p->GetHeaderRect().IsRectEmpty(), !band.header);
            EXPECT_EQ(p->GetFooterRect().IsRectEmpty(), !band.footer);
            // The day layout's page starts below the header and all-day area;
            // the time bar's band (caption row and all-day area) starts at the band.
            const auto* day = static_cast<const CRuzaPlannerPrintDay*>(p);
            const int nTop = page.top - day->GetAllDayHeight() - day->GetHeaderHeight();
            EXPECT_EQ(nTop, band.header ? p->GetHeaderRect().bottom + 6 * s + s : paper.top + s);
            EXPECT_EQ(page.bottom, band.footer ? p->GetFooterRect().top - 6 * s - s : paper.bottom - s);
            EXPECT_EQ(job.dc.Find(_T("1")) != nullptr, band.footer == TRUE) << "the page number";
            EXPECT_EQ(job.dc.Find(_T("Wednesday")) != nullptr, band.header == TRUE);
            // Caption height: the bold font's height at the printer plus 4 pixels scaled.
            CFont bold;
            LOGFONT lf = lfScreen;
            lf.lfHeight = ::MulDiv(lf.lfHeight, res.dpi, 96);
            lf.lfWeight = FW_BOLD;
            bold.CreateFontIndirect(&lf);
            CFont* pOld = job.dc.SelectObject(&bold);
            TEXTMETRIC tm = {};
            job.dc.GetTextMetrics(&tm);
            job.dc.SelectObject(pOld);
            EXPECT_GE(p->GetCaptionHeight(), tm.tmHeight + 4 * s);
        }
}

TEST_F(PlannerPrintFixture, FooterPrintsTheTestsTimeAndThePageNumber) {
    CPlannerJob job(*ctrl, 300);
    const CPrintedPage page = job.Run();
    const CRuzaPlannerPrint* p = job.Printer();
    const DrawnText* time = job.dc.Find(_T("4/15/2026 2:30 PM"));
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->format, (UINT)(DT_RIGHT | DT_VCENTER | DT_SINGLELINE));
    const DrawnText* number = job.dc.Find(_T("1"));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->format, (UINT)(DT_CENTER | DT_VCENTER | DT_SINGLELINE));
    EXPECT_GT(page.Inked(p->GetFooterRect()), 0);
    EXPECT_TRUE(OleDateTimeEquals(p->GetPrintTime(), COleDateTime(2026, 4, 15, 14, 30, 0)));
}

// ---------------------------------------------------------------- day

TEST_F(PlannerPrintFixture, DayLayoutPlacesTimedAllDayAndOverlappingAppointments) {
    const COLORREF kRed = RGB(200, 0, 0), kGreen = RGB(0, 150, 0);
    CRuzaAppointment* whole = Add(At(9, 0), At(10, 0), _T("whole"));
    CRuzaAppointment* quarter = Add(At(9, 15), At(10, 0), _T("quarter"), kRed);
    CRuzaAppointment* timed = Add(At(13, 15), At(14, 30), _T("timed"));
    CRuzaAppointment* instant = Add(At(16, 0), At(16, 0), _T("instant"), kGreen);
    std::vector<CRuzaAppointment*> allDay;
    for (LPCTSTR t : {_T("all 1"), _T("all 2"), _T("all 3")}) allDay.push_back(Add(day, day, t, kRed, TRUE));
    for (const Resolution& res : kResolutions) {
        SCOPED_TRACE(res.dpi);
        CPlannerJob job(*ctrl, res.dpi);
        const CPrintedPage page = job.Run();
        const auto* p = dynamic_cast<const CRuzaPlannerPrintDay*>(job.Printer());
        ASSERT_NE(p, nullptr);
        const int s = res.scale, H = p->GetCaptionHeight();
        ASSERT_EQ(p->GetCells().GetSize(), 1);
        const CRect c = p->GetCells()[0];
        // Whole rows: 9:00 starts nine rows down; the two overlapping ones
        // share the column, the left ending 3 pixels (scaled) before the right.
        const CRect rw = whole->GetRectPrint(day), rq = quarter->GetRectPrint(day);
        EXPECT_EQ(rw.top, c.top + 9 * H - s);
        EXPECT_EQ(rw.Height(), H);
        EXPECT_EQ(rq.left, c.left + c.Width() / 2);
        EXPECT_EQ(rw.right, rq.left - 3 * s);
        EXPECT_EQ(rq.right, c.right - 6 * s);
        // Time texts only for appointments off the row boundaries.
        EXPECT_EQ(job.dc.Find(whole->GetStartTimeText() + _T("-") + whole->GetFinishTimeText()), nullptr);
        EXPECT_NE(job.dc.Find(quarter->GetStartTimeText() + _T("-") + quarter->GetFinishTimeText()), nullptr);
        EXPECT_NE(job.dc.Find(timed->GetStartTimeText() + _T("-") + timed->GetFinishTimeText()), nullptr);
        EXPECT_NE(job.dc.Find(_T("whole")), nullptr);
        // The duration bar of 9:15 starts a quarter of the way down its row.
        const int x = rq.left + 3 * s;
        EXPECT_EQ(page.At(x, rq.top + H / 4 + 2 * s), kRed);
        EXPECT_NE(page.At(x, rq.top + H / 4 - 2 * s), kRed);
        EXPECT_EQ(page.At(x, rq.bottom - 2 * s), kRed);
        // Start = finish: one row, a triangle instead of a bar.
        const CRect ri = instant->GetRectPrint(day);
        EXPECT_EQ(ri.Height(), H);
        EXPECT_EQ(page.At(ri.left + 5 * s, ri.top + s + 1), kGreen);
        EXPECT_NE(page.At(ri.left + s, ri.top + 5 * s), kGreen);
        // Three all-day rows, one below the other; their duration strips
        // run down the day column's left edge.
        std::vector<int> tops;
        for (CRuzaAppointment* a : allDay) tops.push_back(a->GetRectPrint(day).top);
        std::sort(tops.begin(), tops.end());
        EXPECT_EQ(tops[1] - tops[0], H + 2 * s);
        EXPECT_EQ(tops[2] - tops[1], H + 2 * s);
        EXPECT_EQ(tops[0], c.top - p->GetAllDayHeight() + s);
        EXPECT_GE(p->GetAllDayHeight(), 3 * (H + 2 * s));
        EXPECT_EQ(page.At(c.left + 3 * s, c.top + 11 * H), kRed);
    }
}

TEST_F(PlannerPrintFixture, DayTimeBarLabelsFollowTheClockAndThePrintedHours) {
    const struct {
        LPCWSTR clock;  // LOCALE_ITIME
        double first, last;
        std::vector<CString> labels;  // first, the one at 12 (or the second), last
    } cases[] = {
        {L"0", 0, 23, {_T("12 AM"), _T("12 PM"), _T("11:00")}},
        {L"1", 0, 23, {_T(" 0:00"), _T("12:00"), _T("23:00")}},
        {L"0", 8, 18, {_T(" 8:00"), _T("12 PM"), _T(" 6:00")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "clock " << c.clock << " hours " << c.first);
        TavResetLocale();
        TavSetLocaleValue(LOCALE_USER_DEFAULT, LOCALE_ITIME, c.clock);
        ASSERT_TRUE(ctrl->SetPrintHourInterval(c.first, c.last));
        CRuzaAppointment* early = Add(At(6, 0), At(7, 30), _T("early"));
        CRuzaAppointment* cut = Add(At(7, 0), At(9, 0), _T("cut"));
        CPlannerJob job(*ctrl, 300, 900, 2400);  // tall enough for every hour
        job.Run();
        const auto* p = static_cast<const CRuzaPlannerPrintDay*>(job.Printer());
        const std::vector<CString> labels =
            TextsIn(job.dc, p->GetTimeBarRect(), DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        ASSERT_EQ((int)labels.size(), (int)(c.last - c.first) + 1);
        EXPECT_EQ(labels.front(), c.labels[0]);
        EXPECT_EQ(labels[12 - (int)c.first], c.labels[1]);
        EXPECT_EQ(labels.back(), c.labels[2]);
        // Before the first printed hour: not printed; across it: cut at the grid's top.
        const CRect page = p->GetPageRect();
        EXPECT_EQ(early->IsVisiblePrint(day), c.first > 7.5 ? FALSE : TRUE);
        const DrawnText* cutText = job.dc.Find(_T("cut"));
        ASSERT_NE(cutText, nullptr);
        EXPECT_GE(cutText->rect.top, page.top);
        EXPECT_EQ(cut->GetRectPrint(day).top < page.top, c.first > 7);
        job.End();
        ctrl->RemoveAllAppointments(FALSE);
    }
}

// One printed piece of the week and month layouts, drawn on its own: the
// time columns as wide as "23:59PM" that the piece's width allows, the
// finish column kept for an appointment without length, and the frame of a
// bar open on the side where it goes on.
TEST_F(PlannerPrintFixture, PrintedPiecesShowTheTimesTheirWidthAllowsAndOpenBars) {
    ctrl->SetType(CRuzaPlannerManagerCtrl::TypeWeek, FALSE);
    CRuzaAppointment* timed = Add(At(9, 15), At(10, 0), _T("timed"));
    CRuzaAppointment* instant = Add(At(11, 0), At(11, 0), _T("instant"));
    CRuzaAppointment* bar = Add(day, day + COleDateTimeSpan(2, 0, 0, 0), _T("bar"));
    CPlannerJob job(*ctrl, 300);
    job.Run();
    CRuzaPlannerPrint* p = job.Printer();
    ASSERT_NE(p, nullptr);
    const int s = 3;
    CPaperDC& dc = job.dc;
    ASSERT_GT(dc.StartPage(), 0);
    const COLORREF kPaper = RGB(100, 100, 100);
    dc.FillSolidRect(0, 0, 2000, 2000, kPaper);
    const int W = dc.GetTextExtent(COleDateTime(2005, 1, 1, 23, 59, 0).Format(_T("%H:%M%p"))).cx;
    const int space = dc.GetTextExtent(_T(" ")).cx;
    auto draw = [&](CRuzaAppointment* a, const CRect& r, DWORD border) {
        CRuzaAppointmentDrawStruct piece;
        piece.SetRect(r);
        piece.SetBorder(border);
        piece.SetVisible(TRUE);
        dc.texts.clear();
        p->DrawAppointment(&dc, a, &piece);
    };
    // Widths inside the 5-pixel (scaled) margins.
    const struct {
        int width;
        bool start, finish;
    } widths[] = {{2 * W - 1, false, false}, {2 * W, true, false}, {4 * W + space - 1, true, false}, {4 * W + space, true, true}};
    int y = 10;
    for (const auto& w : widths) {
        SCOPED_TRACE(w.width);
        draw(timed, CRect(100, y, 100 + w.width + 10 * s, y + 60), 3);
        EXPECT_EQ(w.start, dc.Find(timed->GetStartTimeText()) != nullptr);
        EXPECT_EQ(w.finish, dc.Find(timed->GetFinishTimeText()) != nullptr);
        const DrawnText* text = dc.Find(_T("timed"));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(100 + 5 * s + ((int)w.start + (int)w.finish) * (W + space) + 4 * s, text->rect.left);
        EXPECT_EQ(kPaper, dc.GetPixel(100 + 5 * s + 1, y + 55));  // no colour, no fill
        y += 70;
    }
    draw(instant, CRect(100, y, 100 + 6 * W, y + 60), 3);
    int times = 0;
    for (const DrawnText& t : dc.texts) times += t.text == instant->GetStartTimeText();
    EXPECT_EQ(1, times);
    ASSERT_NE(dc.Find(_T("instant")), nullptr);
    EXPECT_EQ(100 + 5 * s + 2 * (W + space) + 4 * s, dc.Find(_T("instant"))->rect.left);
    y += 70;
    // A bar: white inside 3-pixel margins; its left edge only where it
    // starts, its right edge only where it ends.
    for (DWORD border : {1u, 2u}) {
        SCOPED_TRACE(border);
        draw(bar, CRect(100, y, 700, y + 60), border);
        const int l = 100 + 3 * s, r = 700 - 3 * s;
        EXPECT_EQ(kPaper, dc.GetPixel(l - 1, y + 30));
        EXPECT_EQ(RGB(255, 255, 255), dc.GetPixel(l + 20, y + 30));
        EXPECT_EQ(RGB(0, 0, 0), dc.GetPixel(l + 20, y));
        EXPECT_EQ(RGB(0, 0, 0), dc.GetPixel(l + 20, y + 60 - s));
        EXPECT_EQ(border == 1, dc.GetPixel(l, y + 30) == RGB(0, 0, 0));
        EXPECT_EQ(border == 2, dc.GetPixel(r - s, y + 30) == RGB(0, 0, 0));
        y += 70;
    }
    dc.EndPage();
}

// ---------------------------------------------------------------- week

TEST_F(PlannerPrintFixture, WeekLayoutFollowsTheFirstDayOfTheWeek) {
    const struct {
        LPCWSTR firstDay;  // LOCALE_IFIRSTDAYOFWEEK: 0 Monday .. 6 Sunday
        int startDay;      // 1 Sunday .. 7 Saturday
        LPCTSTR header;
        int leftBottom;  // the cell at the bottom of the left column
    } cases[] = {
        {L"6", 2, _T("April 13 2026 -\rApril 19 2026"), 2},  // Sunday: the print starts on Monday
        {L"0", 2, _T("April 13 2026 -\rApril 19 2026"), 2},
        {L"5", 7, _T("April 11 2026 -\rApril 17 2026"), 3},  // Saturday over Sunday first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "first day " << c.firstDay);
        TavResetLocale();
        TavSetLocaleValue(LOCALE_USER_DEFAULT, LOCALE_IFIRSTDAYOFWEEK, c.firstDay);
        Make();
        ctrl->SetType(CRuzaPlannerManagerCtrl::TypeWeek, FALSE);
        std::vector<CRuzaAppointment*> thursday;
        for (int k = 0; k < 3; ++k) thursday.push_back(Add(At(9 + k, 0, 1), At(10 + k, 0, 1), _T("thu")));
        for (const Resolution& res : kResolutions) {
            SCOPED_TRACE(res.dpi);
            CPlannerJob job(*ctrl, res.dpi);
            const CPrintedPage page = job.Run();
            const auto* p = dynamic_cast<const CRuzaPlannerPrintWeek*>(job.Printer());
            ASSERT_NE(p, nullptr);
            const int s = res.scale, H = p->GetCaptionHeight();
            EXPECT_EQ(p->GetDateStart().GetDayOfWeek(), c.startDay);
            EXPECT_NE(job.dc.Find(c.header), nullptr);
            const auto& cells = p->GetCells();
            ASSERT_EQ(cells.GetSize(), 7);
            const CRect page1 = p->GetPageRect();
            // Saturday over Sunday in one cell; the third cell of the left
            // column reaches the page's bottom.
            for (int i = 0; i < 7; ++i) {
                const COleDateTime d = p->GetDateStart() + COleDateTimeSpan(i, 0, 0, 0);
                if (d.GetDayOfWeek() != 7) continue;
                ASSERT_LT(i, 6);
                EXPECT_EQ(cells[i].left, cells[i + 1].left);
                EXPECT_EQ(cells[i + 1].top, cells[i].bottom + s);
            }
            EXPECT_EQ(cells[c.leftBottom].bottom, page1.bottom);
            EXPECT_EQ(cells[c.leftBottom].left, page1.left);
            EXPECT_EQ(cells[0].left, page1.left);
            EXPECT_GT(cells[6].left, page1.left + page1.Width() / 2 - s);
            // Each day's caption on light grey; three lines on Thursday.
            for (int i = 0; i < 7; ++i) {
                const COleDateTime d = p->GetDateStart() + COleDateTimeSpan(i, 0, 0, 0);
                EXPECT_NE(job.dc.Find(CRuzaPlannerPrint::FormatDate(d, p->GetCaptionFormat())), nullptr) << i;
                EXPECT_EQ(page.At(cells[i].left + 4 * s, cells[i].top + s), RGB(228, 228, 228)) << i;
            }
            const COleDateTime thu = day + COleDateTimeSpan(1, 0, 0, 0);
            for (int k = 1; k < 3; ++k)
                EXPECT_EQ(thursday[k]->GetRectPrint(thu).top - thursday[k - 1]->GetRectPrint(thu).top, H + 2 * s);
        }
    }
}

// A day with more appointments than its cell holds prints those that fit
// and no mark in the cell's lower right corner.
TEST_F(PlannerPrintFixture, WeekAndMonthPrintNoMarkOnTheDaysThatHoldMore) {
    const struct {
        int type;
        CRuntimeClass* pClass;
    } cases[] = {
        {CRuzaPlannerManagerCtrl::TypeWeek, RUNTIME_CLASS(CRuzaPlannerPrintWeek)},
        {CRuzaPlannerManagerCtrl::TypeMonth, RUNTIME_CLASS(CRuzaPlannerPrintMonth)},
    };
    for (int k = 0; k < 20; ++k) Add(At(8, k), At(8, k + 1), _T("x"));
    Add(At(9, 0, 1), At(10, 0, 1), _T("x"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        ctrl->SetType(c.type, FALSE);
        CPlannerJob job(*ctrl, 300);
        const CPrintedPage page = job.Run(c.pClass);
        const CRuzaPlannerPrint* p = job.Printer();
        ASSERT_NE(p, nullptr);
        const int s = 3, h = std::max(3 * s, p->GetCaptionHeight() / 3);
        const int nDay = (int)(day - p->GetDateStart()).GetDays();
        ASSERT_GE(nDay, 0);
        ASSERT_LT(nDay + 1, (int)p->GetCells().GetSize());
        auto corner = [&](int j) {
            const CRect& cell = p->GetCells()[j];
            return CRect(cell.right - 2 * h - 3 * s, cell.bottom - h - 3 * s, cell.right - s, cell.bottom - s);
        };
        EXPECT_EQ(page.Count(corner(nDay), RGB(0, 0, 0)), 0);
        EXPECT_EQ(page.Count(corner(nDay + 1), RGB(0, 0, 0)), 0);
    }
}

// An appointment across midnight prints midnight as the end of its first
// day and the start of its second, written as its own times are.
TEST_F(PlannerPrintFixture, WeekPrintsMidnightAsTheAppointmentsOwnTimes) {
    ctrl->SetType(CRuzaPlannerManagerCtrl::TypeWeek, FALSE);
    CRuzaAppointment* night = Add(At(22, 0), At(2, 0, 1), _T("night"));
    CString midnight = FormatTime(day + COleDateTimeSpan(1, 0, 0, 0), 2, FALSE);
    midnight.MakeLower();
    ASSERT_NE(midnight, FormatTime(day + COleDateTimeSpan(1, 0, 0, 0), 2, FALSE));  // a 12-hour clock
    CPlannerJob job(*ctrl, 300, 1500, 1100);
    job.Run();
    int found = 0;
    for (const DrawnText& t : job.dc.texts) found += t.text == midnight;
    EXPECT_EQ(found, 2);
    EXPECT_NE(job.dc.Find(night->GetStartTimeText()), nullptr);
    EXPECT_NE(job.dc.Find(night->GetFinishTimeText()), nullptr);
}

// ---------------------------------------------------------------- month

TEST_F(PlannerPrintFixture, MonthLayoutNamesItsMonthsAndShadesOtherMonths) {
    ctrl->SetType(CRuzaPlannerManagerCtrl::TypeMonth, FALSE);
    // 30 March to 3 May: the first week is mostly March, the last mostly May.
    ASSERT_TRUE(OleDateTimeEquals(ctrl->GetDateStart(), PlannerDate(2026, 3, 30)));
    for (const Resolution& res : kResolutions) {
        SCOPED_TRACE(res.dpi);
        CPlannerJob job(*ctrl, res.dpi, 1500, 1100);
        const CPrintedPage page = job.Run();
        const auto* p = dynamic_cast<const CRuzaPlannerPrintMonth*>(job.Printer());
        ASSERT_NE(p, nullptr);
        const int s = res.scale;
        EXPECT_NE(job.dc.Find(_T("April 2026")), nullptr);
        const auto& cells = p->GetCells();
        ASSERT_EQ(cells.GetSize(), 35);
        // Seven weekday names, from Monday.
        EXPECT_NE(job.dc.Find(CRuzaPlannerPrint::FormatDate(PlannerDate(2026, 3, 30), p->GetCaptionFormat())), nullptr);
        EXPECT_EQ(job.dc.Find(_T("Sat/Sun")), nullptr);
        // First cell and 1st of a month with the month's name.
        EXPECT_NE(job.dc.Find(_T("March 30")), nullptr);
        EXPECT_NE(job.dc.Find(_T("April 1")), nullptr);
        EXPECT_NE(job.dc.Find(_T("May 1")), nullptr);
        EXPECT_NE(job.dc.Find(_T("2")), nullptr);
        // Other months' captions darker.
        EXPECT_EQ(page.At(cells[0].left + 4 * s, cells[0].top + 2 * s), RGB(192, 192, 192));
        EXPECT_EQ(page.At(cells[7].left + 4 * s, cells[7].top + 2 * s), RGB(228, 228, 228));
        EXPECT_EQ(page.At(cells[34].left + 4 * s, cells[34].top + 2 * s), RGB(192, 192, 192));
        // No week bar without its flag.
        EXPECT_EQ(p->GetWeekBarWidth(), 0);
        EXPECT_EQ(cells[0].left, p->GetPageRect().left);
    }
    // Mostly April at the start, mostly May at the end: two months named.
    ctrl->GetCurrentView()->SetDateInterval(PlannerDate(2026, 4, 13), PlannerDate(2026, 5, 17));
    CPlannerJob job(*ctrl, 300);
    job.Run();
    EXPECT_NE(job.dc.Find(_T("April 2026 -\rMay 2026")), nullptr);
}

TEST_F(PlannerPrintFixture, MonthLayoutCompressesTheWeekendAndWritesTheWeekBarUpwards) {
    ctrl->SetType(CRuzaPlannerManagerCtrl::TypeMonth, FALSE);
    ctrl->Month()->compress = TRUE;
    ctrl->SetDrawFlags(CRuzaPlannerPrint::FlagWeekBar, FALSE);
    for (const Resolution& res : kResolutions) {
        SCOPED_TRACE(res.dpi);
        CPlannerJob job(*ctrl, res.dpi, 1500, 1100);
        const CPrintedPage page = job.Run();
        const auto* p = static_cast<const CRuzaPlannerPrintMonth*>(job.Printer());
        const int s = res.scale, H = p->GetCaptionHeight();
        ASSERT_TRUE(p->IsCompressWeekend());
        const auto& cells = p->GetCells();
        // Saturday over Sunday in the sixth column, which reaches the page's right.
        EXPECT_EQ(cells[5].left, cells[6].left);
        EXPECT_EQ(cells[6].top, cells[5].bottom + s);
        EXPECT_EQ(cells[5].right, p->GetPageRect().right);
        EXPECT_NE(job.dc.Find(_T("Sat/Sun")), nullptr);
        // The week bar: one upward text per week, its rectangle's top below its bottom.
        ASSERT_EQ(p->GetWeekBarWidth(), H);
        std::vector<DrawnText> upwards;
        for (const DrawnText& t : job.dc.texts)
            if (t.rect.top > t.rect.bottom) upwards.push_back(t);
        ASSERT_EQ(upwards.size(), 5u);
        // 30 March to 5 April, across two months: both ends name their month.
        EXPECT_NE(upwards[0].text.Find(_T("30")), -1) << (LPCTSTR)upwards[0].text;
        EXPECT_NE(upwards[0].text.Find(_T(" - ")), -1);
        EXPECT_NE(upwards[0].text.Find(_T("5")), -1);
        EXPECT_NE(upwards[1].text.Find(_T("6")), -1);
        EXPECT_LE(upwards[0].rect.right, p->GetPageRect().left);
        // The text shows: ink other than the bar's grey and frame inside it.
        CRect bar(p->GetPageRect().left - H + 2 * s, cells[0].top + H + 3 * s, p->GetPageRect().left - 2 * s,
                  cells[0].bottom - 2 * s);
        const int nArea = bar.Width() * bar.Height();
        EXPECT_GT(nArea - page.Count(bar, RGB(228, 228, 228)), 0);
    }
}

// The weekday names over the grid name the days of the columns under them,
// whichever view the month is printed from.
TEST_F(PlannerPrintFixture, MonthLayoutNamesTheWeekdaysOfItsColumns) {
    using Ctrl = CRuzaPlannerManagerCtrl;
    const struct {
        LPCWSTR firstDay;  // LOCALE_IFIRSTDAYOFWEEK: 0 Monday .. 6 Sunday
        int type;
    } cases[] = {
        // Ranges too short for a month: the print picks its weeks.
        {L"6", Ctrl::TypeDay},  // Sunday first: the weeks start on Monday
        {L"5", Ctrl::TypeDay},
        {L"0", Ctrl::TypeDay},
        {L"6", Ctrl::TypeWeek},  // the weekend compressed
        {L"5", Ctrl::TypeWeek},  // Saturday over Sunday in the first column
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "first day " << c.firstDay << ", type " << c.type);
        TavResetLocale();
        TavSetLocaleValue(LOCALE_USER_DEFAULT, LOCALE_IFIRSTDAYOFWEEK, c.firstDay);
        Make();
        ctrl->SetType(c.type, FALSE);
        CPlannerJob job(*ctrl, 300, 1500, 1100);
        job.Run(RUNTIME_CLASS(CRuzaPlannerPrintMonth));
        const auto* p = dynamic_cast<const CRuzaPlannerPrintMonth*>(job.Printer());
        ASSERT_NE(p, nullptr);
        const auto& cells = p->GetCells();
        ASSERT_GE(cells.GetSize(), 7);
        CString expected;
        for (int j = 0; j < 7; ++j) {
            if (j > 0 && cells[j].left == cells[j - 1].left) continue;  // Sunday under Saturday
            const COleDateTime d = p->GetDateStart() + COleDateTimeSpan(j, 0, 0, 0);
            if (j < 6 && cells[j + 1].left == cells[j].left)
                expected += CRuzaPlannerPrint::FormatDate(d, _T("ddd")) + _T("/") +
                            CRuzaPlannerPrint::FormatDate(d + COleDateTimeSpan(1, 0, 0, 0), _T("ddd")) + _T(" ");
            else
                expected += CRuzaPlannerPrint::FormatDate(d, p->GetCaptionFormat()) + _T(" ");
        }
        // The names drawn in the row above the grid, left to right.
        const CRect& grid = p->GetPageRect();
        std::vector<DrawnText> row;
        for (const DrawnText& t : job.dc.texts)
            if (t.rect.bottom <= grid.top && t.rect.top >= grid.top - p->GetCaptionHeight()) row.push_back(t);
        std::sort(row.begin(), row.end(), [](const DrawnText& a, const DrawnText& b) { return a.rect.left < b.rect.left; });
        CString names;
        for (const DrawnText& t : row) names += t.text + _T(" ");
        EXPECT_STREQ(names, expected);
    }
}

// ---------------------------------------------------------------- dual

TEST_F(PlannerPrintFixture, DualLayoutPrintsTheDayBesideItsWeek) {
    ctrl->GetCurrentView()->SetDateInterval(PlannerDate(2026, 4, 14), PlannerDate(2026, 4, 16));
    ASSERT_EQ(ctrl->GetViewDuration(), 3);
    const COleDateTime shown = RuzaPlannerDateOnly(ctrl->GetDate());
    Add(shown + COleDateTimeSpan(0, 10, 0, 0), shown + COleDateTimeSpan(0, 11, 0, 0), _T("both"));
    for (BOOL bHeader : {TRUE, FALSE}) {
        SCOPED_TRACE(bHeader);
        CPlannerJob job(*ctrl, 300);
        job.Prepare();
        auto* p = dynamic_cast<CRuzaPlannerPrintDual*>(job.Printer());
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->IsDrawTimeFinish());
        p->SetDrawTimeFinish(FALSE);
        EXPECT_FALSE(p->IsDrawTimeFinish());
        p->SetDrawPageHeader(bHeader);
        job.Begin();
        const CPrintedPage page = job.PrintPage();
        const CRect paper = job.Paper();
        const int s = p->GetPixelScale().cx;
        const CRuzaPlannerPrintDay* pDay = p->GetDayPrint();
        const CRuzaPlannerPrintWeek* pWeek = p->GetWeekPrint();
        // The day at the left, its week at the right, 6 pixels apart; one
        // footer across the page, none in the halves; no header of its own.
        EXPECT_TRUE(p->GetHeaderRect().IsRectEmpty());
        EXPECT_EQ(p->GetFooterRect().Width(), paper.Width());
        EXPECT_TRUE(pDay->GetFooterRect().IsRectEmpty());
        EXPECT_TRUE(pWeek->GetFooterRect().IsRectEmpty());
        EXPECT_EQ(pDay->GetHeaderRect().IsRectEmpty(), !bHeader);
        EXPECT_EQ(pWeek->GetHeaderRect().IsRectEmpty(), !bHeader);
        const int nMiddle = p->GetPageRect().left + p->GetPageRect().Width() / 2;
        EXPECT_LE(pDay->GetPageRect().right, nMiddle - 3 * s);
        EXPECT_GE(pWeek->GetPageRect().left, nMiddle + 3 * s);
        EXPECT_TRUE(OleDateTimeEquals(pDay->GetDateStart(), shown));
        EXPECT_EQ(pWeek->GetViewDuration(), 7);
        // The shared appointment printed in both halves.
        int nBoth = 0;
        for (const DrawnText& t : job.dc.texts) nBoth += t.text == _T("both");
        EXPECT_EQ(nBoth, 2);
        EXPECT_EQ(job.dc.Find(_T("April 13 2026 -\rApril 19 2026")) != nullptr, bHeader == TRUE);
        EXPECT_GT(page.Inked(pDay->GetPageRect()), 0);
    }
}

// The printed days count by calendar days, before 1900 as after it.
TEST(PlannerPrintDuration, ADayAndAWeekCountTheirDaysInEveryCentury) {
    for (int year : {1850, 1899, 2020}) {
        SCOPED_TRACE(year);
        const COleDateTime date(year, 6, 12, 0, 0, 0);
        CRuzaPlannerPrintDay dayPrint;
        dayPrint.SetDate(date);
        EXPECT_EQ(dayPrint.GetViewDuration(), 1);
        CRuzaPlannerPrintWeek weekPrint;
        weekPrint.SetDate(date);
        EXPECT_EQ(weekPrint.GetViewDuration(), 7);
    }
}
