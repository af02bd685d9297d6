// The month view: its range of whole weeks, the cells of the weeks, the
// rows of appointments in them, hit testing and the keys.
#include "ui/planner/RuzaPlannerViewMonth.h"

#include "ui/planner/RuzaAppointment.h"
#include "ui/planner/RuzaAppointmentDSMap.h"
#include "ui/planner/RuzaAppointmentSort.h"
#include "ui/planner/RuzaPlannerManagerCtrl.h"
#include "ui/planner/RuzaPlannerTime.h"

#include <algorithm>
#include <vector>

// Lays out and drives a view of whole weeks, seven day cells to a week row. The date methods put
// m_DateStart on the first day of a week and derive m_DateEnd from m_nDuration, both cut to the
// calendar's dates. AdjustScrollSizes takes the header and the week bar off m_rectApps,
// AdjustRects divides the rest into m_ViewRects, and AdjustAppointments places rows in those
// cells, so each step needs the one before. A compressed weekend puts Saturday above Sunday in one
// column, which both the dates and the layout allow for.
IMPLEMENT_DYNCREATE(CRuzaPlannerViewMonth, CRuzaPlannerView)

namespace {
using RuzaMonthList = CArray<CRuzaAppointment*, CRuzaAppointment*>;

// Days shown by SetDateInterval: whole weeks, two to six of them.
constexpr int kRuzaMonthDefaultDays = 35;
constexpr int kRuzaMonthFewestDays = 14;
constexpr int kRuzaMonthMostDays = 42;

// The scroll position counts weeks from the middle of a long bar.
constexpr int kRuzaMonthScrollPage = 5;
constexpr int kRuzaMonthScrollTotal = 250;

// The last second of the range: 35 days from 1 March end on 4 April at 23:59:59.
COleDateTime RuzaMonthLastMoment(const COleDateTime& start, int days) {
    return start + COleDateTimeSpan(days - 1, 23, 59, 59);
}

// Our own: the weeks of the calendar's first and last months reach past
// its dates; the range is cut to the dates that exist.
COleDateTime RuzaMonthInCalendar(const COleDateTime& date) {
    if (date.GetStatus() != COleDateTime::valid || date < CRuzaPlannerManagerCtrl::GetMinDate())
        return CRuzaPlannerManagerCtrl::GetMinDate();
    return date;
}
COleDateTime RuzaMonthEndInCalendar(const COleDateTime& start, int days) {
    const COleDateTime end = RuzaMonthLastMoment(start, days);
    // A sum past the largest possible date comes out invalid rather than larger, so the status is
    // tested as well as the value.
    if (end.GetStatus() != COleDateTime::valid || end > CRuzaPlannerManagerCtrl::GetMaxDate())
        return CRuzaPlannerManagerCtrl::GetMaxDate();
    return end;
}

long long RuzaMonthDaysBetween(const COleDateTime& later, const COleDateTime& earlier) {
    const COleDateTimeSpan span = later - earlier;
    // An invalid date on either side makes the span invalid, which counts as no days apart. The
    // result is negative when the first date is the earlier one.
    if (span.GetStatus() != COleDateTimeSpan::valid) return 0;
    return RuzaPlannerWholeDays(span.m_span);
}
}  // namespace

CRuzaPlannerViewMonth::CRuzaPlannerViewMonth() {
    m_DateEnd = RuzaMonthLastMoment(m_DateStart, kRuzaMonthDefaultDays);
}

CRuzaPlannerViewMonth::~CRuzaPlannerViewMonth() { m_WeekBarRects.RemoveAll(); }

// ---- dates ----

COleDateTime CRuzaPlannerViewMonth::GetFirstWeekDay(const COleDateTime& date, int nDay) const {
    // Days count from 1 for Sunday here. A compressed Sunday lies below the Saturday before it, so
    // such a week cannot begin with Sunday and begins with Monday instead.
    if (m_bCompressWeekend && nDay == 1) nDay = 2;
    return GetWeekStart(date, nDay);
}

COleDateTime CRuzaPlannerViewMonth::CalculateDateStart(const COleDateTime& date) const {
    // The range opens with the week that holds the first of the month: if that is a Wednesday and
    // weeks begin on Monday, it starts two days earlier, in the month before.
    const COleDateTime first = RuzaPlannerMakeDate(date.GetYear(), date.GetMonth(), 1);
    if (first.GetStatus() != COleDateTime::valid) return date;
    return GetFirstWeekDay(first, CRuzaPlannerManagerCtrl::GetFirstDayOfWeek() + 1);
}

void CRuzaPlannerViewMonth::OnActivate(CRuzaPlannerManagerCtrl* pPlanner, const CRuzaPlannerView* pOldView) {
    if (pOldView != NULL) m_Date = pOldView->GetDate();
    m_nDuration = kRuzaMonthDefaultDays;
    m_DateStart = RuzaMonthInCalendar(CalculateDateStart(RuzaPlannerDateOnly(m_Date)));
    m_DateEnd = RuzaMonthEndInCalendar(m_DateStart, m_nDuration);
    // The range is five weeks whatever the month, so the date may lie outside it and then falls
    // back to the first day shown.
    if (m_Date > m_DateEnd || m_Date < m_DateStart) m_Date = m_DateStart;
    const COleDateTime start = pOldView != NULL ? pOldView->GetSelectionStart() : m_Date;
    const COleDateTime end = pOldView != NULL ? pOldView->GetSelectionEnd() : m_Date;
    SetSelection(start, end, FALSE);
    CRuzaPlannerView::OnActivate(pPlanner, NULL);
}

// A date already in the range leaves the weeks as they are. Otherwise the range is moved to begin
// with the week of that date, not of its month, and keeps its length.
void CRuzaPlannerViewMonth::SetDate(const COleDateTime& date) {
    COleDateTime d = RuzaPlannerDateOnly(date);
    if (d.GetStatus() != COleDateTime::valid) return;
    if (d > m_DateEnd || d < m_DateStart) {
        m_DateStart = RuzaMonthInCalendar(GetFirstWeekDay(d, CRuzaPlannerManagerCtrl::GetFirstDayOfWeek() + 1));
        m_DateEnd = RuzaMonthEndInCalendar(m_DateStart, m_nDuration);
    }
    // The cut to the calendar can leave the date outside even the new range.
    if (d > m_DateEnd || d < m_DateStart) d = m_DateStart;
    CRuzaPlannerView::SetDate(d);
}

void CRuzaPlannerViewMonth::SetDateInterval(const COleDateTime& start, const COleDateTime& end) {
    const long long n = RuzaMonthDaysBetween(end, start);
    // Rounds up to whole weeks: 30 days give 28, then 35. The limits apply afterwards, so 3 days
    // become 7 and then 14, and 50 become 56 and then 42.
    long long days = (n / 7) * 7;
    if (n > days) days += 7;
    m_nDuration = (int)std::clamp<long long>(days, kRuzaMonthFewestDays, kRuzaMonthMostDays);
    const int first = CRuzaPlannerManagerCtrl::GetFirstDayOfWeek();
    COleDateTime s = start;
    // With Monday as the first day, a start on Sunday would go back six days; a day later it stays
    // at the Monday that follows.
    if (m_bCompressWeekend && first == 0) s += COleDateTimeSpan(1, 0, 0, 0);
    m_DateStart = RuzaMonthInCalendar(GetFirstWeekDay(s, first + 1));
    m_DateEnd = RuzaMonthEndInCalendar(m_DateStart, m_nDuration);
    if (m_Date > m_DateEnd || m_Date < m_DateStart) m_Date = m_DateStart;
    SetDate(m_Date);
}

void CRuzaPlannerViewMonth::SetCompressWeekend(BOOL bCompress) {
    if (m_bCompressWeekend == bCompress) return;
    m_bCompressWeekend = bCompress;
    const int first = CRuzaPlannerManagerCtrl::GetFirstDayOfWeek();
    // Weeks that begin on Monday have the same first day with or without compression, so the range
    // stands and only the cells change.
    if (first == 1) {
        AdjustLayout(TRUE);
        return;
    }
    m_DateStart = RuzaMonthInCalendar(GetFirstWeekDay(m_DateStart, first + 1));
    m_DateEnd = RuzaMonthEndInCalendar(m_DateStart, m_nDuration);
    SetDate(m_Date);
}

void CRuzaPlannerViewMonth::SetDrawTimeFinish(BOOL bDraw) {
    if (m_bDrawTimeFinish == bDraw) return;
    m_bDrawTimeFinish = bDraw;
    AdjustLayout(TRUE);
}

void CRuzaPlannerViewMonth::SetDrawTimeAsIcons(BOOL bDraw) {
    if (m_bDrawTimeAsIcons == bDraw) return;
    m_bDrawTimeAsIcons = bDraw;
    AdjustLayout(TRUE);
}

void CRuzaPlannerViewMonth::SetSelection(const COleDateTime& start, const COleDateTime& end, BOOL bRedraw) {
    SetWholeDaySelection(start, end, bRedraw);
}

COleDateTime CRuzaPlannerViewMonth::GetDateFromPoint(const CPoint& point) const {
    return CRuzaPlannerView::GetDateFromPoint(point);
}

// Gives the week row's index, or -1 outside the bar and in the space above each week's rectangle,
// which starts lower than its cells.
int CRuzaPlannerViewMonth::GetWeekFromPoint(const CPoint& point) const {
    if (point.x < 0 || point.x >= m_nWeekBarWidth) return -1;
    for (INT_PTR i = 0; i < m_WeekBarRects.GetSize(); ++i)
        if (m_WeekBarRects[i].PtInRect(point)) return (int)i;
    return -1;
}

void CRuzaPlannerViewMonth::GetCaptionFormatStrings(CStringArray& formats) {
    formats.RemoveAll();
    formats.Add(_T("dddd"));
    formats.Add(_T("ddd"));
}

// ---- layout ----

void CRuzaPlannerViewMonth::UpdateScrollBars() {
    // Once both values are set the test fails, so later layouts keep the scroll position. The
    // first time it is put at 125, the middle, which leaves room to scroll both ways.
    if (m_nScrollPage != kRuzaMonthScrollPage && m_nScrollTotal != kRuzaMonthScrollTotal) {
        m_nScrollPage = kRuzaMonthScrollPage;
        m_nScrollTotal = kRuzaMonthScrollTotal;
        m_nScrollOffset = kRuzaMonthScrollTotal / 2;
    }
    CRuzaPlannerView::UpdateScrollBars();
}

// Cuts m_rectApps in place, so the rectangle has to be set afresh before each call; a second call
// on the same one would take the week bar and the header off again.
void CRuzaPlannerViewMonth::AdjustScrollSizes(CDC*, const CRect&) {
    m_nHeaderHeight = m_nRowHeight;
    const BOOL bar = m_pPlanner != NULL && (m_pPlanner->GetDrawFlags() & DrawWeekBar) != 0;
    m_nWeekBarWidth = bar ? m_nRowHeight + 3 : 0;
    m_rectApps.left += m_nWeekBarWidth;
    UpdateScrollBars();
    m_rectApps.top += m_nHeaderHeight;
}

void CRuzaPlannerViewMonth::AdjustRects() {
    const CRect R = m_rectApps;
    const int days = GetViewDuration();
    const int weeks = days / 7;
    const int first = CRuzaPlannerManagerCtrl::GetFirstDayOfWeek();
    // One pixel is left between columns: a width of 700 in seven columns gives 100 - 1 = 99, and
    // the next column starts 100 further on. Rows are spaced in the same way.
    const int w = RoundToInt(R.Width() / (m_bCompressWeekend ? 6.0 : 7.0)) - 1;
    const int h = weeks > 0 ? RoundToInt((double)R.Height() / weeks) - 1 : 0;
    const int f0 = m_bCompressWeekend && first == 0 ? 1 : first;
    const int lastColumn = m_bCompressWeekend ? 5 : 6;

    // Days of a range cut at the calendar's end beyond its whole weeks get
    // no cell.
    if (m_ViewRects.GetSize() != days) m_ViewRects.SetSize(days);
    for (int i = 0; i < days; ++i) m_ViewRects[i] = CRect(0, 0, 0, 0);

    for (int i = 0; i < weeks; ++i) {
        const int rowTop = R.top + (h + 1) * i;
        // The last row takes what rounding has left over, as the last column does below.
        const int rowBottom = i == weeks - 1 ? R.bottom : rowTop + h;
        CRect r(R.left, rowTop, R.left + w, rowBottom);
        int c = 0;
        for (int k = 0; k < 7; ++k) {
            // Reads -1 for Saturday and 0 for Sunday: with Monday first (f0 = 1), k = 5 gives 1 +
            // 5 - 7 = -1 and k = 6 gives 0. Other days match neither test.
            const int wd = f0 + k - 7;
            const BOOL saturday = m_bCompressWeekend && wd == -1;
            if (saturday) {
                r.bottom = r.top + h / 2;
            } else if (m_bCompressWeekend && wd == 0) {
                // Sunday starts one pixel below Saturday's half and goes to the bottom of the row.
                r.top = r.bottom + 1;
                r.bottom = rowBottom;
            } else if (m_bCompressWeekend) {
                // After a weekend at the start or in the middle of the row, the next day has to go
                // back to full height.
                r.top = rowTop;
            }
            m_ViewRects[7 * i + k] = r;
            // Sunday goes below a compressed Saturday in the same column.
            if (saturday) continue;
            r.OffsetRect(w + 1, 0);
            // c counts columns, not days, so a compressed weekend adds one to it.
            if (++c == lastColumn) r.right = R.right;
        }
    }

    m_WeekBarRects.RemoveAll();
    if (m_nWeekBarWidth <= 0 || weeks == 0) return;
    int j = 0;
    // Takes a day of full height as the measure of the week. If the week begins with a compressed
    // weekend, days 0 and 1 are half cells with different tops, and day 2 is used.
    if (m_bCompressWeekend && m_ViewRects[0].top != m_ViewRects[1].top) j = 2;
    m_WeekBarRects.SetSize(weeks);
    const int H = m_nRowHeight;
    for (int i = 0; i < weeks; ++i) {
        const CRect& ref = m_ViewRects[j + 7 * i];
        // Starts one row height below the top of the cells and lies right against them; the three
        // other pixels of the bar's width stay free at the left.
        CRect bar(R.left - H, ref.top + H, R.left, ref.bottom);
        bar.InflateRect(0, 1);
        m_WeekBarRects[i] = bar;
    }
}

namespace {
// The days of the range an appointment may occupy, [lo, hi] (empty when
// hi < lo); each is confirmed by the date test before use.
void RuzaMonthDaySpan(const CRuzaAppointment* pApp, const COleDateTime& rangeStart, int days, int& lo, int& hi) {
    lo = 0;
    hi = -1;
    const COleDateTime s = RuzaPlannerDateOnly(pApp->GetStart());
    const COleDateTime f = RuzaPlannerDateOnly(pApp->GetFinish());
    if (s.GetStatus() != COleDateTime::valid || f.GetStatus() != COleDateTime::valid) return;
    const long long a = RuzaMonthDaysBetween(s, rangeStart);
    const long long b = RuzaMonthDaysBetween(f, rangeStart);
    // Cuts the days to the range. With 35 days, an appointment from day -3 to day 2 gives 0 to 2;
    // one that ends on day -1 gives 0 to -1, and one that starts on day 40 gives 40 to 34, both
    // empty.
    lo = (int)std::max<long long>(a, 0);
    hi = (int)std::min<long long>(b, days - 1);
}

// Rows of one cell in use; the lowest free one is found from the last.
class RuzaMonthRows {
public:
    // Rows are never given back, so the search can go on from where it last stopped and still
    // finds the lowest free one.
    int LowestFree() {
        while (m_nFree < (int)m_used.size() && m_used[(size_t)m_nFree]) ++m_nFree;
        return m_nFree;
    }
    void Use(int row) {
        if (row < 0) return;
        // A row beyond the end leaves those before it free: when a bar keeps row 3 in an empty
        // cell, the next appointment still gets row 0.
        if ((size_t)row >= m_used.size()) m_used.resize((size_t)row + 1, 0);
        m_used[(size_t)row] = 1;
    }

private:
    std::vector<char> m_used;
    int m_nFree = 0;
};
using RuzaMonthDayLists = std::vector<std::vector<CRuzaAppointment*>>;

// The appointments of one day cell in one-line rows: the long ones first,
// keeping their row along a week row, then the others. i is the day's
// place in the range, cells the days' rectangles.
void RuzaMonthPlaceDay(int i, const COleDateTime& d, const COleDateTime& yesterday,
                       const CArray<CRect, const CRect&>& cells, int rowHeight,
                       const std::vector<CRuzaAppointment*>& longOnes, const std::vector<CRuzaAppointment*>& others) {
    const int H = rowHeight;
    const int p = H + 2;
    const CRect& cell = cells[i];
    CRect inner = cell;
    // The first row begins one row height and a pixel below the cell's top. Rows follow each other
    // at p, so with H = 18 they start at 0, 20 and 40 from there.
    inner.top = cell.top + 1 + H;
    inner.DeflateRect(1, 0);
    // The same top as yesterday means the same week row. The same top with another bottom is a
    // compressed Saturday, which is only half as high as the Friday before it.
    const BOOL sameTop = i == 0 || cell.top == cells[i - 1].top;
    const BOOL sameBottom = i == 0 || cell.bottom == cells[i - 1].bottom;
    RuzaMonthRows rows;
    auto place = [&](CRuzaAppointment* pApp, BOOL bLong) {
        const int n = rows.LowestFree();
        CRect a(inner.left, inner.top + n * p, inner.right, inner.top + n * p + H);
        // TRUE when the appointment already has a rectangle from a day placed earlier in this
        // layout.
        const BOOL pieces = pApp->GetDSDraw().GetCount() > 0;
        // A bar keeps yesterday's row along the week row.
        if (i > 0 && sameTop && bLong && pieces) {
            const CRect q = pApp->GetRectDraw(yesterday);
            // A bar that was not drawn yesterday has an empty rectangle and stays in the free row
            // found for it.
            if (!q.IsRectEmpty() && q.top != a.top) {
                a.top = q.top;
                a.bottom = q.bottom;
            }
        }
        // A compressed Saturday, or another day of a short one across
        // midnight, starts a piece of its own.
        if (((sameTop && !sameBottom) || (!bLong && !IsOneDay(pApp->GetStart(), pApp->GetFinish()))) && pieces) {
            CRect x;
            x.IntersectRect(a, cell);
            if (x.Height() < a.Height() || x.bottom >= cell.bottom || !bLong) {
                CRect moved = a;
                moved.OffsetRect(0, 1);
                pApp->SetRectDraw(moved, d);
            }
        }
        pApp->SetRectDraw(a, d);
        // The row is worked out from the final top, because a bar that kept yesterday's row is not
        // in row n: a top 40 below inner.top with p = 20 marks row 2.
        rows.Use((a.top - inner.top) / p);
    };
    for (CRuzaAppointment* pApp : longOnes) place(pApp, TRUE);
    for (CRuzaAppointment* pApp : others) place(pApp, FALSE);

    // Only whole rows above the cell's bottom edge are shown.
    auto visible = [&](CRuzaAppointment* pApp) {
        const CRect r = pApp->GetRectDraw(d);
        CRect x;
        x.IntersectRect(r, inner);
        // In an inner height of 60 with H = 18, the rows at 0, 20 and 40 are shown, the last
        // ending at 58. The row at 60 is outside and hidden.
        pApp->SetVisibleDraw(x.Height() == r.Height() && x.bottom < inner.bottom, d);
    };
    for (CRuzaAppointment* pApp : longOnes) visible(pApp);
    for (CRuzaAppointment* pApp : others) visible(pApp);
}

// Whether a day hides one of its appointments (not one moved away by the
// drag under way).
BOOL RuzaMonthDayHidesOne(const COleDateTime& d, const std::vector<CRuzaAppointment*>& longOnes,
                          const std::vector<CRuzaAppointment*>& others, BOOL movedAway,
                          const CArray<CRuzaAppointment*, CRuzaAppointment*>& dragged) {
    auto isDragged = [&](const CRuzaAppointment* pApp) {
        for (INT_PTR k = 0; k < dragged.GetSize(); ++k)
            if (dragged[k] == pApp) return TRUE;
        return FALSE;
    };
    for (const auto* list : {&longOnes, &others})
        for (CRuzaAppointment* pApp : *list) {
            if (pApp->IsVisibleDraw(d)) continue;
            // Dragged copies are selected as well, so they are told from the originals by their
            // pointers. A hidden copy still counts; an original that the drag takes away does not.
            if (movedAway && pApp->IsSelected() && !isDragged(pApp)) continue;
            return TRUE;
        }
    return FALSE;
}
}  // namespace

// Every appointment of the range in one-line rows of the day cells: the
// long ones first, in the planner order, keeping their row along a week
// row; then the others in list order, one row each.
void CRuzaPlannerViewMonth::AdjustAppointments() {
    if (!BeginWholeDayLayout()) return;
    const auto* queried = GetQueryedAppointments();
    const INT_PTR nQueried = queried != NULL ? queried->GetSize() : 0;
    const int days = GetViewDuration();
    const BOOL dragged = IsDraggedPass();

    auto isLong = [](const CRuzaAppointment* pApp) { return pApp->IsAllDay() || pApp->IsMultiDay(); };
    RuzaMonthList longOnes;
    for (INT_PTR k = 0; k < nQueried; ++k)
        if ((*queried)[k] != NULL && isLong((*queried)[k])) longOnes.Add((*queried)[k]);
    if (dragged)
        for (INT_PTR k = 0; k < m_DragAppointments.GetSize(); ++k)
            if (isLong(m_DragAppointments[k])) longOnes.Add(m_DragAppointments[k]);
    // Queried and dragged long ones are sorted together, so a dragged bar gets the row that fits
    // its place in the order.
    SortAppointments(longOnes, (int)longOnes.GetSize());

    // Each day's long and other appointments, in the order of the passes.
    const COleDateTime rangeStart = RuzaPlannerDateOnly(m_DateStart);
    std::vector<COleDateTime> dates((size_t)days);
    for (int i = 0; i < days; ++i) dates[(size_t)i] = rangeStart + COleDateTimeSpan(i, 0, 0, 0);
    RuzaMonthDayLists longOf((size_t)days), othersOf((size_t)days);
    // Adds an appointment to the list of each day it covers. The order of the calls becomes the
    // order in which RuzaMonthPlaceDay hands out the rows.
    auto file = [&](CRuzaAppointment* pApp, RuzaMonthDayLists& into) {
        int lo, hi;
        RuzaMonthDaySpan(pApp, rangeStart, days, lo, hi);
        for (int i = lo; i <= hi; ++i)
            if (IsAppointmentInDate(pApp, dates[(size_t)i])) into[(size_t)i].push_back(pApp);
    };
    for (INT_PTR k = 0; k < longOnes.GetSize(); ++k) file(longOnes[k], longOf);
    // The dragged copies are filed before the queried ones and so get the upper rows of a cell,
    // where they are less likely to be hidden.
    if (dragged)
        for (INT_PTR k = 0; k < m_DragAppointments.GetSize(); ++k)
            if (!isLong(m_DragAppointments[k])) file(m_DragAppointments[k], othersOf);
    for (INT_PTR k = 0; k < nQueried; ++k)
        if ((*queried)[k] != NULL && !isLong((*queried)[k])) file((*queried)[k], othersOf);

    // Days must be placed in ascending order, because a bar looks up its rectangle of the day
    // before.
    for (int i = 0; i < days; ++i)
        RuzaMonthPlaceDay(i, dates[(size_t)i], i > 0 ? dates[(size_t)i - 1] : dates[(size_t)i], m_ViewRects,
                          m_nRowHeight, longOf[(size_t)i], othersOf[(size_t)i]);

    // The down icon of every day with a hidden appointment.
    ClearVisibleUpDownIcons();
    const DROPEFFECT effect = m_pPlanner != NULL ? m_pPlanner->GetDragDropEffect() : DROPEFFECT_NONE;
    // In a move to another place the selected originals leave their days, so a hidden one there
    // calls for no icon.
    const BOOL movedAway =
        dragged && effect != DROPEFFECT_NONE && (effect & DROPEFFECT_COPY) == 0 && !IsCaptureMatched();
    const CSize icon = m_pPlanner != NULL ? m_pPlanner->GetUpDownIconSize() : CSize(0, 0);
    // Without an icon size there is nothing to show, and the search for hidden appointments is
    // left out.
    if (icon.cx != 0 || icon.cy != 0)
        for (int i = 0; i < days; ++i)
            if (RuzaMonthDayHidesOne(dates[(size_t)i], longOf[(size_t)i], othersOf[(size_t)i], movedAway,
                                     m_DragAppointments))
                AddUpDownRect(2, m_ViewRects[i]);
    m_bUpdateToolTipInfo = TRUE;
}

void CRuzaPlannerViewMonth::AddUpDownRect(UINT nType, const CRect& rectDay) { AddCornerDownRect(nType, rectDay); }

// ---- hit testing, keys and scrolling ----

int CRuzaPlannerViewMonth::HitTestArea(const CPoint& point) const {
    const int area = CRuzaPlannerView::HitTestArea(point);
    const CRect& R = m_rectApps;
    if (area != HitNowhere) return HitTestDayCaption(area, point);
    // The sides are settled before the header test, so the corner above the week bar counts as the
    // week bar and not as the header.
    if (point.x < R.left || point.x > R.right) {
        if (0 <= point.x && point.x < m_nWeekBarWidth) {
            for (INT_PTR i = 0; i < m_WeekBarRects.GetSize(); ++i)
                if (m_WeekBarRects[i].PtInRect(point)) return HitWeekItem;
            return HitWeekBar;
        }
        return HitNowhere;
    }
    if (0 <= point.y && point.y < m_nHeaderHeight) return HitHeader;
    return HitNowhere;
}

DROPEFFECT CRuzaPlannerViewMonth::GetDropEffect(DWORD dwKeyState, CPoint point) {
    const int area = HitTestArea(point);
    // A drop needs a place with a date, which the header does not give.
    if (area == HitNowhere || area == HitHeader) return DROPEFFECT_NONE;
    return (dwKeyState & MK_CONTROL) != 0 ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

BOOL CRuzaPlannerViewMonth::CanCaptureAppointment(int nHit) const {
    // Bars run sideways along the week row here, so only their left and right ends can be dragged.
    return (nHit == HitAppointmentLeft || nHit == HitAppointmentRight) && !IsReadOnly();
}

BOOL CRuzaPlannerViewMonth::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    return ScrollByWeeks(nSBCode, nPos, pScrollBar);
}

BOOL CRuzaPlannerViewMonth::OnKeyDown(UINT nChar, UINT, UINT) {
    if (m_pPlanner == NULL) return FALSE;
    // A capture under way takes the key first; if it is cancelled, the selection does not move.
    if (CancelCaptureByKey()) return TRUE;
    int step = 0;
    switch (nChar) {
        case VK_LEFT: step = -1; break;
        case VK_RIGHT: step = 1; break;
        case VK_UP: step = -7; break;
        case VK_DOWN: step = 7; break;
        default: break;
    }
    // The step counts from the end of the selection, a week for up and down. For other keys it is
    // 0, so the target is the end itself, and OnWholeDayKey decides by nChar.
    const COleDateTime target = m_SelectionEnd + COleDateTimeSpan(step, 0, 0, 0);
    const COleDateTime weekFirst = GetFirstWeekDay(m_Date, CRuzaPlannerManagerCtrl::GetFirstDayOfWeek() + 1);
    return OnWholeDayKey(nChar, weekFirst, target);
}
