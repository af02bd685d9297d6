/*
 * Lays out one or more days side by side as columns of equal time rows, with a header and a band
 * for all-day and multi-day appointments above them. LayoutGrid settles row height, band height
 * and scroll range, AdjustRects cuts the columns, and AdjustAppointments then places the pieces,
 * stacks the band and marks what is hidden. Placing pieces and turning points into dates use the
 * same row height and scroll offset, so these must be settled first. A timer runs while the
 * current time lies in the shown range.
 */
#include "ui/planner/RuzaPlannerViewDay.h"

#include "ui/planner/RuzaAppointment.h"
#include "ui/planner/RuzaAppointmentDSMap.h"
#include "ui/planner/RuzaPlannerManagerCtrl.h"
#include "ui/planner/RuzaPlannerTime.h"

#include <algorithm>
#include <cmath>
#include <vector>

IMPLEMENT_DYNCREATE(CRuzaPlannerViewDay, CRuzaPlannerView)

namespace {
using RuzaDayList = CArray<CRuzaAppointment*, CRuzaAppointment*>;

COleDateTime RuzaDayAfter(const COleDateTime& start, int days) { return start + COleDateTimeSpan(days, 0, 0, 0); }

int RuzaDayWholeDays(const COleDateTime& later, const COleDateTime& earlier) {
    const COleDateTimeSpan span = later - earlier;
    if (span.GetStatus() != COleDateTimeSpan::valid) return 0;
    return (int)std::clamp<long long>(RuzaPlannerWholeDays(span.m_span), -0x7FFFFFFF, 0x7FFFFFFF);
}

// IntersectRect is FALSE for rectangles that merely share an edge, so an appointment ending at
// 10:00 and one starting at 10:00 can stand in the same column.
BOOL RuzaDayIntersect(const CRect& a, const CRect& b) {
    CRect i;
    return i.IntersectRect(a, b);
}

}  // namespace

CRuzaPlannerViewDay::CRuzaPlannerViewDay() { m_DateEnd = m_DateStart + COleDateTimeSpan(0, 23, 59, 59); }

CRuzaPlannerViewDay::~CRuzaPlannerViewDay() { StopCurrentTimeTimer(FALSE); }

// Decides between band and grid. Counting, placing and the visibility checks all ask it, so an
// appointment is treated as belonging to the same part in each of them.
BOOL CRuzaPlannerViewDay::IsBandAppointment(const CRuzaAppointment* pApp) {
    return pApp->IsAllDay() || pApp->IsMultiDay();
}

// ---- the numbers of the grid ----

int CRuzaPlannerViewDay::GetTimeDelta() const { return m_pPlanner != NULL ? m_pPlanner->GetTimeDelta() : 0; }

int CRuzaPlannerViewDay::GetFirstWorkingHour(BOOL bOwnOnly) const {
    return m_pPlanner != NULL ? m_pPlanner->GetFirstWorkingHour(bOwnOnly) : 9;
}

int CRuzaPlannerViewDay::GetFirstWorkingMinute(BOOL bOwnOnly) const {
    return m_pPlanner != NULL ? m_pPlanner->GetFirstWorkingMinute(bOwnOnly) : 0;
}

int CRuzaPlannerViewDay::GetLastWorkingHour(BOOL bOwnOnly) const {
    return m_pPlanner != NULL ? m_pPlanner->GetLastWorkingHour(bOwnOnly) : 18;
}

int CRuzaPlannerViewDay::GetLastWorkingMinute(BOOL bOwnOnly) const {
    return m_pPlanner != NULL ? m_pPlanner->GetLastWorkingMinute(bOwnOnly) : 0;
}

int CRuzaPlannerViewDay::GetFirstViewHour() const { return m_pPlanner != NULL ? m_pPlanner->GetFirstViewHour() : 9; }

int CRuzaPlannerViewDay::GetFirstViewMinute() const {
    return m_pPlanner != NULL ? m_pPlanner->GetFirstViewMinute() : 0;
}

int CRuzaPlannerViewDay::GetLastViewHour() const { return m_pPlanner != NULL ? m_pPlanner->GetLastViewHour() : 18; }

int CRuzaPlannerViewDay::GetLastViewMinute() const { return m_pPlanner != NULL ? m_pPlanner->GetLastViewMinute() : 0; }

int CRuzaPlannerViewDay::GetMinutesPerRow() const { return TimeDeltaToMinutes(GetTimeDelta()); }

int CRuzaPlannerViewDay::GetFirstDisplayHour() const {
    return m_pPlanner != NULL ? (int)m_pPlanner->GetFirstDisplayHour() : 0;
}

int CRuzaPlannerViewDay::GetLastDisplayHour() const {
    return m_pPlanner != NULL ? (int)m_pPlanner->GetLastDisplayHour() : 23;
}

int CRuzaPlannerViewDay::GetDisplayHoursCount() const { return GetLastDisplayHour() - GetFirstDisplayHour() + 1; }

// Hours 0 to 23 with 30-minute rows give 24 * 60 / 30 = 48. The scroll range and the fitting of
// the row height are built on this count.
int CRuzaPlannerViewDay::GetRowsPerDay() const {
    // Our own: never below one row, whatever the hour settings hold.
    return std::max(1, GetDisplayHoursCount() * 60 / GetMinutesPerRow());
}

// Counted from midnight, not from the first display hour: a display from 8:00 with 30-minute rows,
// scrolled by 3, gives 16 + 3 = 19, the 9:30 row.
int CRuzaPlannerViewDay::GetFirstVisibleRow() const {
    return GetFirstDisplayHour() * 60 / GetMinutesPerRow() + m_nScrollOffset;
}

// ---- the current-time timer ----

BOOL CRuzaPlannerViewDay::IsCurrentTimeVisible() const {
    if (m_pPlanner == NULL) return FALSE;
    const COleDateTime now = COleDateTime::GetCurrentTime();
    const COleDateTime from = RuzaPlannerDateOnly(m_DateStart) + COleDateTimeSpan(0, GetFirstDisplayHour(), 0, 0);
    // The range is one unbroken stretch from the first day to the last, so in a view of several
    // days the undisplayed night hours between them count as visible too.
    const COleDateTime to = RuzaPlannerDateOnly(m_DateEnd) + COleDateTimeSpan(0, GetLastDisplayHour(), 59, 59);
    return from <= now && now <= to;
}

void CRuzaPlannerViewDay::StartCurrentTimeTimer(BOOL bRedraw) {
    CWnd* pWnd = GetPlannerWindow();
    if (pWnd == NULL) return;
    // An id of 0 means no timer is running. LayoutGrid can call this on each layout, and the test
    // keeps it from setting the timer again. A failed SetTimer also returns 0, so the next call
    // tries once more.
    if (m_nTimerCurrentTime == 0) {
        m_CurrentTime = COleDateTime::GetCurrentTime();
        m_nTimerCurrentTime = pWnd->SetTimer(CurrentTimeTimerID, CurrentTimeTimerPeriod, NULL);
    }
    if (bRedraw) OnTimer(CurrentTimeTimerID);
}

void CRuzaPlannerViewDay::StopCurrentTimeTimer(BOOL bRedraw) {
    if (!bRedraw && m_nTimerCurrentTime == 0) return;
    CWnd* pWnd = GetPlannerWindow();
    if (pWnd == NULL) return;
    if (m_nTimerCurrentTime != 0) {
        pWnd->KillTimer(CurrentTimeTimerID);
        m_nTimerCurrentTime = 0;
    }
    if (bRedraw) OnTimer(CurrentTimeTimerID);
}

void CRuzaPlannerViewDay::OnDeactivate(CRuzaPlannerManagerCtrl* pPlanner) {
    StopCurrentTimeTimer(FALSE);
    CRuzaPlannerView::OnDeactivate(pPlanner);
}

// ---- dates and the selection ----

COleDateTime CRuzaPlannerViewDay::CalculateDateStart(const COleDateTime& date) const {
    if (date < m_DateStart) return RuzaDayAfter(m_DateStart, -1);
    if (date > m_DateEnd) return RuzaDayAfter(m_DateStart, 1);
    return m_DateStart;
}

COleDateTime CRuzaPlannerViewDay::GetNextDateStart() const { return RuzaDayAfter(m_DateStart, 1); }

COleDateTime CRuzaPlannerViewDay::GetPrevDateStart() const { return RuzaDayAfter(m_DateStart, -1); }

void CRuzaPlannerViewDay::SetDate(const COleDateTime& date) {
    const int days = GetViewDuration();
    const COleDateTime day = RuzaPlannerDateOnly(date);
    m_DateStart = day;
    // Three days from the 10th end on the 12th at 23:59:59. The end is inclusive to the second,
    // and the comparisons with m_DateEnd in this class rely on that.
    m_DateEnd = day + COleDateTimeSpan(days - 1, 23, 59, 59);
    CRuzaPlannerView::SetDate(day);
}

void CRuzaPlannerViewDay::SetDateInterval(const COleDateTime& start, const COleDateTime& end) {
    // SetDate replaces both again: the start loses its time of day and the end is worked out from
    // GetViewDuration, so the end given here does not survive by itself.
    m_DateStart = start;
    m_DateEnd = end;
    SetDate(start);
}

COleDateTimeSpan CRuzaPlannerViewDay::GetMinimumSpan() const {
    const int m = GetMinutesPerRow();
    return COleDateTimeSpan(0, m / 60, m % 60, 0);
}

void CRuzaPlannerViewDay::GetDragScrollRect(CRect& rect) const {
    CRuzaPlannerView::GetDragScrollRect(rect);
    rect.left = m_rectTimeBar.left;
}

namespace {
// An OLE date is a floating-point count of days, so rounding to seconds removes the small errors
// that adding spans leaves.
long long RuzaDaySecond(const COleDateTime& t) { return std::llround(t.m_dt * 86400.0); }

// The minute is added as a span to the full hour, so a value below 0 or above 59 rolls into the
// neighbouring hour instead of giving an invalid date.
COleDateTime RuzaDayAt(const COleDateTime& t, int minute, int second) {
    return COleDateTime(t.GetYear(), t.GetMonth(), t.GetDay(), t.GetHour(), 0, 0) +
           COleDateTimeSpan(0, 0, minute, second);
}
}  // namespace

void CRuzaPlannerViewDay::SetSelection(const COleDateTime& start, const COleDateTime& end, BOOL bRedraw) {
    if (!m_bActive) return;
    const int m = GetMinutesPerRow();
    const BOOL equal = start == end;
    // Second 59 marks a row's end, other times a row's start. With 30-minute rows 10:44:59 becomes
    // 10:59:59 and 10:44:00 becomes 10:30:00.
    auto align = [m](const COleDateTime& t) {
        if (t.GetSecond() == 59) return RuzaDayAt(t, (t.GetMinute() / m) * m + m - 1, 59);
        return RuzaDayAt(t, (t.GetMinute() / m) * m, 0);
    };
    COleDateTime s = start, e = end;
    if (!equal) {
        s = align(s);
        e = align(e);
    } else {
        // Our own: equal times off a row start are aligned first, so the
        // row end below stays within its hour.
        s = e = RuzaDayAt(start, (start.GetMinute() / m) * m, 0);
    }
    // The row of the end time is included: 10:00:00 to 11:00:00 with 30-minute rows ends at
    // 11:29:59, while an end of 10:59:59 stays. Equal times select one row, 10:40 giving 10:30:00
    // to 10:59:59.
    if (s < e || equal) {
        if (s.GetSecond() == 59) s = RuzaDayAt(s, s.GetMinute() - m + 1, 0);
        if (e.GetSecond() == 0) e = RuzaDayAt(e, (equal ? s.GetMinute() : e.GetMinute()) + m - 1, 59);
    } else {
        // A selection made backwards keeps its start later than its end, and the row ends are
        // swapped to match: 11:00:00 to 10:00:00 becomes 11:29:59 to 10:00:00. Code that needs the
        // earlier end must compare the two first, as IsDateInSelection does.
        if (e.GetSecond() == 59) e = RuzaDayAt(e, e.GetMinute() - m + 1, 0);
        if (s.GetSecond() == 0) s = RuzaDayAt(s, s.GetMinute() + m - 1, 59);
    }
    const int days = GetViewDuration();
    if (m_SelectedWholeDays.GetSize() == days) {
        const COleDateTime lo = s < e ? s : e;
        const COleDateTime hi = s < e ? e : s;
        for (int i = 0; i < days; ++i) {
            const COleDateTime d = RuzaDayAfter(RuzaPlannerDateOnly(m_DateStart), i);
            // Compared by whole seconds: sums of spans differ in the last bits.
            const long long ds = RuzaDaySecond(d);
            m_SelectedWholeDays[i] = (ds >= RuzaDaySecond(lo) && ds + 86399 <= RuzaDaySecond(hi)) ? 1 : 0;
        }
    }
    CRuzaPlannerView::SetSelection(s, e, bRedraw);
}

BOOL CRuzaPlannerViewDay::IsDateInSelection(const COleDateTime& date) const {
    const COleDateTime lo = m_SelectionStart < m_SelectionEnd ? m_SelectionStart : m_SelectionEnd;
    const COleDateTime hi = m_SelectionStart < m_SelectionEnd ? m_SelectionEnd : m_SelectionStart;
    if (IsOneDay(date, lo) && IsOneDay(date, hi) && date.GetHour() == lo.GetHour() &&
        date.GetMinute() == lo.GetMinute() && date.GetSecond() == lo.GetSecond())
        return TRUE;
    return CRuzaPlannerView::IsDateInSelection(date);
}

COleDateTime CRuzaPlannerViewDay::GetDateFromPoint(const CPoint& point) const {
    CRect area = m_rectApps;
    if (!m_rectTimeBar.IsRectEmpty()) area.left = m_rectTimeBar.right;
    const int dx = point.x - area.left;
    const int dy = point.y - area.top;
    const int days = GetViewDuration();
    const int w = RoundToInt((double)area.Width() / days);
    const int column = w > 0 ? dx / w : 0;
    COleDateTime date = RuzaDayAfter(RuzaPlannerDateOnly(m_DateStart), column);
    if (date > m_DateEnd) date = m_DateEnd;
    // At or above the grid's top edge there is no time of day, so the result is the day's
    // midnight.
    if (point.y <= area.top) return RuzaPlannerDateOnly(date);
    const int h = std::max(1, m_nRowHeight);
    // Rows count from midnight. With first visible row 16, rows 20 pixels high and a point 50
    // pixels down, (16 * 20 + 50) / 20 = 18, which is 9:00 in 30-minute rows.
    const int row = (GetFirstVisibleRow() * h + dy) / h;
    date += COleDateTimeSpan(0, 0, row * GetMinutesPerRow(), 0);
    if (!m_rectTimeBar.IsRectEmpty() && m_rectTimeBar.PtInRect(point)) {
        const COleDateTime day = RuzaPlannerDateOnly(m_Date);
        return day + COleDateTimeSpan(0, date.GetHour(), date.GetMinute(), date.GetSecond());
    }
    return date;
}

CRect CRuzaPlannerViewDay::GetRectFromDate(const COleDateTime& date) const {
    return GetRowRect(m_ViewRects, date);
}

CRect CRuzaPlannerViewDay::GetRowRect(const CArray<CRect, const CRect&>& columns, const COleDateTime& date) const {
    const int days = GetViewDuration();
    // An empty rectangle is the answer for dates outside the range and for columns not yet laid
    // out for the current day count; callers must expect it.
    if (date < m_DateStart || date > m_DateEnd || columns.GetSize() != days) return CRect(0, 0, 0, 0);
    const int i = RuzaDayWholeDays(RuzaPlannerDateOnly(date), RuzaPlannerDateOnly(m_DateStart));
    if (i < 0 || i >= days) return CRect(0, 0, 0, 0);
    CRect r = columns[i];
    r.top = ((date.GetHour() * 60 + date.GetMinute()) / GetMinutesPerRow() - m_nScrollOffset) * m_nRowHeight + r.top;
    r.bottom = r.top + m_nRowHeight;
    return r;
}

// ---- captions, hit testing, scrolling ----

void CRuzaPlannerViewDay::GetCaptionFormatStrings(CStringArray& formats) {
    formats.RemoveAll();
    if (m_pPlanner != NULL && (m_pPlanner->GetDrawFlags() & DrawShortCaptions) != 0) {
        formats.Add(_T("d\ndddd"));
        formats.Add(_T("d\nddd"));
        formats.Add(_T("d"));
        return;
    }
    const CString sep = GetLocaleDateSeparator();
    if (IsLocaleDayFirst()) {
        formats.Add(_T("dddd d MMMM"));
        formats.Add(_T("dddd d MMM"));
        formats.Add(_T("ddd d MMM"));
        formats.Add(_T("d") + sep + _T("M"));
    } else {
        formats.Add(_T("dddd MMMM d"));
        formats.Add(_T("dddd MMM d"));
        formats.Add(_T("ddd MMM d"));
        formats.Add(_T("M") + sep + _T("d"));
    }
}

int CRuzaPlannerViewDay::HitTestArea(const CPoint& point) const {
    int area = HitNowhere;
    BOOL inBar = FALSE;
    if (m_rectTimeBar.PtInRect(point)) {
        // The corner beside header and band is HitNowhere, but inBar remembers it, because the
        // band's shared up and down icons stand there.
        area = point.y > m_rectTimeBar.top + m_nHeaderHeight + m_nHeaderAllDayHeight ? HitTimeBar : HitNowhere;
        inBar = TRUE;
    } else if (m_rectApps.left <= point.x && point.x <= m_rectApps.right) {
        if (0 <= point.y && point.y < m_nHeaderHeight)
            area = HitHeader;
        else if (m_nHeaderHeight <= point.y && point.y < m_nHeaderHeight + m_nHeaderAllDayHeight)
            area = HitAllDay;
        else if (m_rectApps.PtInRect(point))
            area = HitClient;
    }
    const BOOL noIcons = m_pPlanner != NULL && (m_pPlanner->GetDrawFlags() & DrawNoUpDownIcons) != 0;
    if (noIcons) return area;
    auto iconAt = [&](const CArray<CRect, const CRect&>& up, const CArray<CRect, const CRect&>& down) {
        for (INT_PTR i = 0; i < up.GetSize(); ++i)
            if (up[i].PtInRect(point)) return (int)HitUpIcon;
        for (INT_PTR i = 0; i < down.GetSize(); ++i)
            if (down[i].PtInRect(point)) return (int)HitDownIcon;
        return 0;
    };
    int icon = 0;
    // An icon wins over the area beneath it, and the area decides which icons are searched: grid
    // and time bar use one pair of lists, the band and the corner the other.
    if (area == HitTimeBar || area == HitClient)
        icon = iconAt(m_UpRects, m_DownRects);
    else if (area == HitAllDay || (inBar && area == HitNowhere))
        icon = iconAt(m_UpRectsAllDay, m_DownRectsAllDay);
    return icon != 0 ? icon : area;
}

int CRuzaPlannerViewDay::HitTest(const CPoint& point) const { return HitTestAreaOrAppointment(point, HitAllDay); }

BOOL CRuzaPlannerViewDay::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    const BOOL band = m_pPlanner != NULL && pScrollBar != NULL && pScrollBar == m_pPlanner->GetHeaderScrollBarCtrl(SB_VERT);
    int& pos = band ? m_nHeaderScrollOffset : m_nScrollOffset;
    const int total = band ? m_nHeaderScrollTotal : m_nScrollTotal;
    const int page = band ? m_nHeaderScrollPage : m_nScrollPage;
    int next = pos;
    switch (nSBCode) {
        case SB_LINEUP: next = pos - 1; break;
        case SB_LINEDOWN: next = pos + 1; break;
        case SB_PAGEUP: next = pos - page; break;
        case SB_PAGEDOWN: next = pos + page; break;
        case SB_TOP: next = 0; break;
        case SB_BOTTOM: next = total; break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: next = (int)nPos; break;
        default: return FALSE;
    }
    // UpdateScrollBars stores the grid's total as row count minus 1, so 48 rows with 20 visible
    // give 47 - 20 + 1 = 28, the offset that shows the last full page. SB_BOTTOM and thumb
    // positions are cut to it as well.
    const int upper = total == page ? 1 : total - page + 1;
    next = std::max(0, std::min(next, upper));
    if (next == pos) return FALSE;
    pos = next;
    return CRuzaPlannerView::OnVScroll(nSBCode, nPos, pScrollBar);
}

// ---- layout ----

// The band rows of the busiest day of the range (of one resource's
// appointments when bByResource).
int CRuzaPlannerViewDay::CountAllDayRows(BOOL bByResource, UINT nResource) const {
    const int days = GetViewDuration();
    std::vector<int> counters((size_t)std::max(days, 1), 0);
    const COleDateTime rangeStart = RuzaPlannerDateOnly(m_DateStart);
    auto count = [&](const CRuzaAppointment* pApp) {
        if (pApp == NULL || !IsBandAppointment(pApp)) return;
        if (bByResource && pApp->GetResourceID() != nResource) return;
        if (days <= 1) {
            ++counters[0];
            return;
        }
        COleDateTime s = RuzaPlannerDateOnly(pApp->GetStart());
        COleDateTime e;
        const COleDateTime& f = pApp->GetFinish();
        // e is the day after the last one covered. An all-day finish on the 4th gives the 5th; a
        // timed finish on the 4th at 14:00 gives the 5th too, but one at 00:00 gives the 4th,
        // which is then not counted.
        if (pApp->IsAllDay())
            e = RuzaDayAfter(f, 1);
        else if (f.GetHour() != 0 || f.GetMinute() != 0)
            e = RuzaDayAfter(RuzaPlannerDateOnly(f), 1);
        else
            e = f;
        if (s < rangeStart) s = rangeStart;
        const int i = RuzaDayWholeDays(s, rangeStart);
        const int n = RuzaDayWholeDays(e, s);
        // Added in long long, because a very long appointment could overflow int; the result is
        // cut to the shown days.
        const int last = (int)std::min<long long>((long long)i + n, days);
        for (int k = std::max(i, 0); k < last; ++k) ++counters[(size_t)k];
    };
    if (IsDraggedInUse())
        for (INT_PTR k = 0; k < m_DragAppointments.GetSize(); ++k) count(m_DragAppointments[k]);
    if (const auto* queried = GetQueryedAppointments())
        for (INT_PTR k = 0; k < queried->GetSize(); ++k) count((*queried)[k]);
    return *std::max_element(counters.begin(), counters.end());
}

void CRuzaPlannerViewDay::AdjustScrollSizes(CDC*, const CRect& rectClient) {
    const int most = CountAllDayRows(FALSE, 0);
    LayoutGrid(rectClient, 1, most > 0 ? most : 1);
}

// Expects m_rectApps to hold the client area again and m_nRowHeight its basic value on each call:
// the top is moved down from where it is, and the row height can grow here but is never brought
// below what came in.
void CRuzaPlannerViewDay::LayoutGrid(const CRect& rectClient, int nHeaderRows, int allDayRows) {
    if (IsCurrentTimeVisible())
        StartCurrentTimeTimer(FALSE);
    else
        StopCurrentTimeTimer(FALSE);

    const int m = GetMinutesPerRow();
    const int rows = GetRowsPerDay();
    m_rectTimeBar = rectClient;
    m_rectTimeBar.right = rectClient.left + (int)(m_nRowHeight * (m == 60 ? 2.5 : 3.0)) + 5;
    m_rectApps.left = m_rectTimeBar.right;

    const int h0 = m_nRowHeight;
    // First fit, with header and band counted as rows: 1000 pixels for 48 + 1 + 1 rows give 20,
    // which replaces a basic height of 17.
    const int fit = rectClient.Height() / (rows + nHeaderRows + allDayRows);
    if (fit > m_nRowHeight) m_nRowHeight = fit;

    const int a = m_nRowHeight + 2;
    m_nHeaderHeight = nHeaderRows * m_nRowHeight;
    m_nHeaderAllDayHeight = allDayRows * a;
    m_rectApps.top += m_nHeaderHeight;

    m_nHeaderScrollTotal = 0;
    m_nHeaderScrollPage = 1;
    const int below = m_rectApps.bottom - m_rectApps.top;
    if (m_pPlanner != NULL && m_pPlanner->IsHeaderScrollingEnabled() && allDayRows > 0 &&
        m_nHeaderAllDayHeight > below / 2) {
        // The band may take about half the space below the header, in whole rows but at least one.
        // With 400 pixels, 22 per band row and 12 rows needed, 400 / 44 = 9 are shown and the band
        // scrolls, with total 11 and page 9.
        int v = below / (2 * a) < allDayRows ? below / (2 * a) : allDayRows;
        if (v == 0) v = 1;
        if (v != allDayRows) {
            m_nHeaderScrollTotal = allDayRows - 1;
            m_nHeaderScrollPage = v;
        }
        m_nHeaderAllDayHeight = v * a;
    }

    const int fit2 = (below - m_nHeaderAllDayHeight) / rows;
    // Compared with the basic height and not the grown one, so the row may shrink again. In the
    // 1000-pixel example 980 lie below the header and 22 go to the band: 958 / 48 = 19, so all 48
    // rows fit where 20 pixels each would not.
    if (fit2 > h0) m_nRowHeight = fit2;

    const int rest = below - m_nHeaderAllDayHeight;
    if (rest < 0) {
        m_nHeaderAllDayHeight = below;
    } else if (m_nRowHeight > 0) {
        // The band takes the leftover pixels so that the grid holds whole rows. In the same
        // example 48 * 19 = 912 and the band becomes 980 - 912 = 68. If just part of the rows fit,
        // the band gets what is left after the last whole one.
        const int n = rest / m_nRowHeight;
        if (n >= rows)
            m_nHeaderAllDayHeight = below - rows * m_nRowHeight;
        else
            m_nHeaderAllDayHeight += rest - n * m_nRowHeight;
    }
    m_rectApps.top += m_nHeaderAllDayHeight;

    // Needs the final row height and grid rectangle, so it comes after the changes to them.
    // SetSelection then aligns the selection to the current minutes per row.
    UpdateScrollBars();
    SetSelection(m_SelectionStart, m_SelectionEnd, FALSE);
}

void CRuzaPlannerViewDay::AdjustRects() {
    const int days = GetViewDuration();
    const int w = RoundToInt((double)m_rectApps.Width() / days);
    CRect r(m_rectApps.left, m_rectApps.top, m_rectApps.left + w, m_rectApps.bottom);
    if (m_ViewRects.GetSize() != days) m_ViewRects.SetSize(days);
    if (m_SelectedWholeDays.GetSize() != days) m_SelectedWholeDays.SetSize(days);
    for (int i = 0; i < days; ++i) {
        m_ViewRects[i] = r;
        m_SelectedWholeDays[i] = 0;
        r.OffsetRect(w, 0);
        // The last column runs to the right edge and takes the rounding difference: 100 pixels for
        // 7 days give six columns of 14 and one of 16.
        if (i + 2 == days) r.right = m_rectApps.right;
    }
}

void CRuzaPlannerViewDay::UpdateScrollBars() {
    const int rows = GetRowsPerDay();
    m_nScrollPage = m_nRowHeight > 0 ? (m_rectApps.bottom - m_rectApps.top) / m_nRowHeight : 0;
    m_nScrollTotal = rows - 1;
    // Pulls the offset back when more rows fit than before, so the last page stays full; if the
    // whole day fits, the offset becomes 0.
    m_nScrollOffset = std::max(0, std::min(m_nScrollOffset, rows - m_nScrollPage));
    m_nHeaderScrollOffset =
        std::max(0, std::min(m_nHeaderScrollOffset, m_nHeaderScrollTotal - m_nHeaderScrollPage + 1));
    CRuzaPlannerView::UpdateScrollBars();
}

// The timed pieces of one day of one list; band appointments are noted.
void CRuzaPlannerViewDay::PlaceDay(int nDay, const CRect& day, const COleDateTime& date, const RuzaDayList& list,
                                   RuzaDayList& band) {
    const int m = GetMinutesPerRow();
    const int h = m_nRowHeight;
    const BOOL gap = m_pPlanner != NULL && (m_pPlanner->GetDrawFlags() & DrawDayGap) != 0;
    // The y of midnight, often above the visible grid. With the grid at 100, first visible row 16
    // and 20-pixel rows it is -220, and 9:30, row 19, falls at 160.
    const int top0 = day.top - GetFirstVisibleRow() * h;
    const int left = day.left + (gap && nDay > 0 ? 1 : 0);
    const int right = day.right;
    RuzaDayList placed;
    for (INT_PTR k = 0; k < list.GetSize(); ++k) {
        CRuzaAppointment* pApp = list[k];
        if (pApp == NULL || !IsAppointmentInDate(pApp, date)) continue;
        if (IsBandAppointment(pApp)) {
            BOOL known = FALSE;
            // PlaceDay runs once per day, so a band appointment already met on an earlier day must
            // not be added again.
            for (INT_PTR b = 0; b < band.GetSize() && !known; ++b) known = band[b] == pApp;
            if (!known) band.Add(pApp);
            continue;
        }
        const COleDateTime& s = pApp->GetStart();
        const COleDateTime& f = pApp->GetFinish();
        // The start is rounded down to its row. One pixel is taken off, as for the bottom below,
        // so appointments that follow each other touch but do not overlap.
        CRect r(left, top0 + ((s.GetHour() * 60 + s.GetMinute()) / m) * h - 1, right - 6, 0);
        if (s == f) {
            r.bottom = r.top + h;
        } else {
            int e = f.GetHour() * 60 + f.GetMinute();
            if (!IsOneDay(s, f)) {
                const BOOL startsToday = IsOneDay(s, date);
                if (startsToday) e = 1440;
                // A finish at exactly midnight leaves nothing to draw on the finish day. If the
                // appointment has a single piece so far, that piece's interval is closed at this
                // date instead.
                if (!startsToday && f.GetHour() == 0 && f.GetMinute() == 0) {
                    CRuzaAppointmentDSExMap& map = pApp->GetDSDraw();
                    if (map.GetCount() == 1) map.SetIntervalFinish(0, date);
                    continue;
                }
                if (!startsToday) r.top = top0 - 1;
            }
            // The finish is rounded up to a full row: 10:10 with 30-minute rows gives (610 + 29) /
            // 30 = 21, the start of the 10:30 row.
            r.bottom = top0 + ((e + m - 1) / m) * h - 1;
        }
        // Our own: a finish before the start on the same day gives no
        // upside-down or empty rectangle; the piece is one row high.
        if (r.bottom <= r.top) r.bottom = r.top + h;
        pApp->SetRectDraw(r, date);
        placed.Add(pApp);
    }
    // Queried and dragged lists come in separate calls, so appointments being dragged do not push
    // the others aside.
    if (placed.GetSize() > 1) PlaceColumns(placed, date, left, right);
}

// Overlapping appointments of one day side by side.
void CRuzaPlannerViewDay::PlaceColumns(RuzaDayList& day, const COleDateTime& date, int left, int right) const {
    std::vector<std::vector<CRuzaAppointment*>> columns(1);
    for (INT_PTR k = 0; k < day.GetSize(); ++k) columns[0].push_back(day[k]);
    // columns grows while it is walked. Each pass keeps at least its first appointment and moves
    // the overlapping ones to a new last column, so the loop ends.
    for (size_t c = 0; c < columns.size(); ++c) {
        std::vector<CRuzaAppointment*> kept;
        std::vector<CRuzaAppointment*> moved;
        CRuzaAppointment* ref = NULL;
        for (CRuzaAppointment* x : columns[c]) {
            if (ref != NULL && RuzaDayIntersect(x->GetRectDraw(date), ref->GetRectDraw(date))) {
                moved.push_back(x);
            } else {
                kept.push_back(x);
                ref = x;
            }
        }
        columns[c] = std::move(kept);
        if (!moved.empty()) columns.push_back(std::move(moved));
    }
    const int count = (int)columns.size();
    if (count < 2) return;
    const int w = (right - left) / count;
    const int inset = IsDrawShadow() ? 3 : 0;
    // Left edges are set in all columns before a right edge is cut, because the overlap test below
    // needs the later pieces already standing in their own columns.
    for (int c = 0; c < count; ++c) {
        for (CRuzaAppointment* x : columns[(size_t)c]) {
            CRect r = x->GetRectDraw(date);
            r.left = left + c * w;
            x->SetRectDraw(r, date);
        }
    }
    for (int c = 0; c < count; ++c) {
        for (CRuzaAppointment* x : columns[(size_t)c]) {
            CRect r = x->GetRectDraw(date);
            for (int later = c + 1; later < count; ++later) {
                for (CRuzaAppointment* y : columns[(size_t)later]) {
                    if (RuzaDayIntersect(r, y->GetRectDraw(date))) {
                        // The piece ends where the nearest later column that overlaps it begins.
                        // With 300 pixels and three columns, a first-column piece met just by the
                        // third is 200 wide, or 197 with the shadow inset. After the cut it no
                        // longer reaches the columns further right.
                        r.right = left + later * w - inset;
                        x->SetRectDraw(r, date);
                        break;
                    }
                }
            }
        }
    }
}

// The band's pieces, then each stacked below those it overlaps.
void CRuzaPlannerViewDay::PlaceBand(const RuzaDayList& band, int bandScrollPx) {
    const int top = m_nHeaderHeight - bandScrollPx + 1;
    const int bottom = top + m_nRowHeight;
    const int days = (int)m_ViewRects.GetSize();
    for (INT_PTR k = 0; k < band.GetSize(); ++k) {
        for (int i = 0; i < days; ++i) {
            const COleDateTime date = RuzaDayAfter(m_DateStart, i);
            if (IsAppointmentInDate(band[k], date))
                band[k]->SetRectDraw(CRect(m_ViewRects[i].left, top, m_ViewRects[i].right, bottom), date);
        }
    }
    StackBand(band, COleDateTime(0.0));
}

// Each band appointment moves below the ones before it that it overlaps;
// the piece of the date is moved (the first piece for the null date, the
// appointment's own rectangle without pieces).
void CRuzaPlannerViewDay::StackBand(const RuzaDayList& band, const COleDateTime& date) const {
    const BOOL first = OleDateTimeSame(date, COleDateTime(0.0));
    auto piece = [&](CRuzaAppointment* pApp) -> CRuzaAppointmentDrawStruct* {
        CRuzaAppointmentDSExMap& map = pApp->GetDSDraw();
        if (map.GetCount() == 0) return NULL;
        return first ? map.GetByIndex(0) : map.Get(date);
    };
    for (INT_PTR h = 1; h < band.GetSize(); ++h) {
        CRuzaAppointment* pM = band[h];
        CRuzaAppointmentDrawStruct* pPiece = piece(pM);
        CRect rM = pPiece != NULL ? pPiece->GetRect() : pM->GetRectDraw();
        for (INT_PTR u = 0; u < h;) {
            const CRuzaAppointmentDrawStruct* pOther = piece(band[u]);
            const CRect rU = pOther != NULL ? pOther->GetRect() : band[u]->GetRectDraw();
            if (!RuzaDayIntersect(rM, rU)) {
                ++u;
                continue;
            }
            // Takes the other's row and steps down by a row height plus 2: with 20-pixel rows, 21
            // to 41 becomes 43 to 63.
            rM.top = rU.top;
            rM.bottom = rU.bottom;
            rM.OffsetRect(0, m_nRowHeight + 2);
            if (pPiece != NULL)
                pPiece->SetRect(rM);
            else
                pM->SetRectDraw(rM, COleDateTime(0.0));
            // A move may land on a piece already passed, so the search starts over. Index 0 can be
            // left out: it stays in the top row, and the moved piece is now below that.
            u = 1;
        }
    }
}

BOOL CRuzaPlannerViewDay::ResetPieces(BOOL bSeparateDays) {
    const auto* queried = GetQueryedAppointments();
    const INT_PTR nQueried = queried != NULL ? queried->GetSize() : 0;
    // Nothing to place, or AdjustRects has not yet made a column for each day. Old icons are
    // cleared so they do not outlast their appointments, and FALSE stops the caller.
    if ((nQueried == 0 && m_DragAppointments.GetSize() == 0) || m_ViewRects.GetSize() != GetViewDuration()) {
        ClearVisibleUpDownIcons();
        return FALSE;
    }
    auto reset = [bSeparateDays](CRuzaAppointment* pApp) {
        if (pApp == NULL) return;
        pApp->ResetDraw();
        if (bSeparateDays) pApp->GetDSDraw().SetConcatenate(FALSE);
    };
    for (INT_PTR k = 0; k < nQueried; ++k) reset((*queried)[k]);
    if (IsDraggedInUse())
        for (INT_PTR k = 0; k < m_DragAppointments.GetSize(); ++k) reset(m_DragAppointments[k]);
    return TRUE;
}

void CRuzaPlannerViewDay::FinishPieces() {
    const int days = GetViewDuration();
    // Visibility comes first, since the icon check reads IsVisibleDraw.
    for (int i = 0; i < days; ++i) CheckVisibleAppointments(RuzaDayAfter(m_DateStart, i), m_rectApps, FALSE);
    CheckVisibleUpDownIcons(FALSE);
    m_bUpdateToolTipInfo = TRUE;
}

void CRuzaPlannerViewDay::AdjustAppointments() {
    if (!ResetPieces(FALSE)) return;
    const auto* queried = GetQueryedAppointments();
    const BOOL dragged = IsDraggedInUse();
    const int days = GetViewDuration();
    // One list for all days and both sources, so that the band is stacked once, after the last
    // day.
    RuzaDayList band;
    for (int i = 0; i < days; ++i) {
        const COleDateTime date = RuzaDayAfter(m_DateStart, i);
        if (queried != NULL) PlaceDay(i, m_ViewRects[i], date, *queried, band);
        if (dragged) PlaceDay(i, m_ViewRects[i], date, m_DragAppointments, band);
    }
    if (band.GetSize() > 0) PlaceBand(band, (m_nRowHeight + 2) * m_nHeaderScrollOffset);
    FinishPieces();
}

void CRuzaPlannerViewDay::CheckVisibleAppointments(const COleDateTime& date, const CRect& area, BOOL bFullVisible) {
    VisitForVisibility(date, IsDraggedInUse(), FALSE, [&](CRuzaAppointment* pApp) {
        CRect rect = area;
        BOOL full = bFullVisible;
        if (IsBandAppointment(pApp)) {
            // The band lies right above the grid area, and its appointments are checked for full
            // visibility whatever the caller asked for.
            rect = CRect(area.left, area.top - m_nHeaderAllDayHeight, area.right, area.top);
            full = TRUE;
        }
        MarkVisibleIn(pApp, date, rect, full);
    });
}

void CRuzaPlannerViewDay::ClearVisibleUpDownIcons() {
    CRuzaPlannerView::ClearVisibleUpDownIcons();
    // Must be emptied before a new check: with shared icons AddUpDownIcons adds to a list only
    // while it is empty.
    m_UpRectsAllDay.RemoveAll();
    m_DownRectsAllDay.RemoveAll();
}

void CRuzaPlannerViewDay::CheckVisibleUpDownIcons(BOOL) {
    if (!StartUpDownIconCheck()) return;
    const auto& queried = m_pPlanner->GetQueryedAppointments();
    const DROPEFFECT effect = m_pPlanner->GetDragDropEffect();
    // During a move, as opposed to a copy, the selected originals are on their way out of their
    // old place, so they raise no icons here.
    const BOOL movedAway = IsDraggedInUse() && effect != DROPEFFECT_NONE && (effect & DROPEFFECT_COPY) == 0 &&
                           !IsCaptureMatched();
    const int days = (int)m_ViewRects.GetSize();
    for (int pass = 0; pass < 2; ++pass) {
        const BOOL bandPass = pass == 0;
        for (int j = 0; j < days; ++j) {
            const COleDateTime date = RuzaDayAfter(m_DateStart, j);
            const CRect& day = m_ViewRects[j];
            const CRect area = bandPass ? CRect(day.left, day.top - m_nHeaderAllDayHeight, day.right, day.top) : day;
            UINT flags = 0;
            auto visit = [&](CRuzaAppointment* pApp, BOOL queriedList) {
                if (pApp == NULL || IsBandAppointment(pApp) != bandPass || GetColumns(pApp) == NULL) return;
                if (!IsAppointmentInDate(pApp, date) || pApp->IsVisibleDraw(date)) return;
                if (queriedList && pApp->IsSelected() && movedAway) return;
                if (area.IsRectEmpty()) return;
                const CRect& r = pApp->GetRectDraw(date);
                // A band piece raises an icon as soon as it is cut at the top or bottom, a timed
                // piece only when it lies wholly outside.
                if (bandPass) {
                    if (r.top < area.top)
                        flags |= 1;
                    else if (area.bottom < r.bottom)
                        flags |= 2;
                } else {
                    // The + 1 in the lower test makes up for the pixel by which PlaceDay lifts the
                    // tops: a piece in the first row below the area starts at area.bottom - 1 and
                    // must still count as outside.
                    if (r.bottom <= area.top)
                        flags |= 1;
                    else if (area.bottom <= r.top + 1)
                        flags |= 2;
                }
            };
            for (INT_PTR k = 0; k < queried.GetSize() && flags != 3; ++k) visit(queried[k], TRUE);
            for (INT_PTR k = 0; k < m_DragAppointments.GetSize() && flags != 3; ++k)
                visit(m_DragAppointments[k], FALSE);
            if (flags == 0) continue;
            if (bandPass)
                AddUpDownRectAllDay(flags, area);
            else
                AddUpDownRect(flags, area);
        }
    }
}

// The up and down icons of one area: per day at the area's right edge (a
// row's centre with 0x4000), else one each per area at the time bar's
// right edge, at the given heights.
void CRuzaPlannerViewDay::AddUpDownIcons(UINT nType, const CRect& area, CArray<CRect, const CRect&>& up,
                                         CArray<CRect, const CRect&>& down, int upBarY, int downBarY) {
    if (m_pPlanner == NULL) return;
    const CSize icon = m_pPlanner->GetUpDownIconSize();
    const DWORD flags = m_pPlanner->GetDrawFlags();
    const BOOL perDay = (flags & DrawUpDownPerDay) != 0;
    const int c = (flags & DrawUpDownCentred) != 0 ? (m_nRowHeight - icon.cy) / 2 : 0;
    auto add = [&](CArray<CRect, const CRect&>& list, const CPoint& dayPoint, int barY) {
        if (!perDay && list.GetSize() > 0) return;
        CRect r(0, 0, icon.cx, icon.cy);
        r.OffsetRect(perDay ? dayPoint : CPoint(m_rectTimeBar.right - icon.cx, barY));
        list.Add(r);
    };
    if (nType & 1) add(up, CPoint(area.right - icon.cx, area.top + c), upBarY);
    if (nType & 2) add(down, CPoint(area.right - icon.cx, area.bottom - icon.cy - c - 1), downBarY);
}

void CRuzaPlannerViewDay::AddUpDownRect(UINT nType, const CRect& area) {
    const int cy = m_pPlanner != NULL ? m_pPlanner->GetUpDownIconSize().cy : 0;
    AddUpDownIcons(nType, area, m_UpRects, m_DownRects,
                   m_rectTimeBar.top + m_nHeaderHeight + m_nHeaderAllDayHeight + 1, m_rectTimeBar.bottom - cy - 1);
}

// The shared band icons stand in the part of the time bar beside the band, where HitTestArea finds
// them through inBar.
void CRuzaPlannerViewDay::AddUpDownRectAllDay(UINT nType, const CRect& area) {
    const int cy = m_pPlanner != NULL ? m_pPlanner->GetUpDownIconSize().cy : 0;
    AddUpDownIcons(nType, area, m_UpRectsAllDay, m_DownRectsAllDay, m_rectTimeBar.top + m_nHeaderHeight + 1,
                   m_rectTimeBar.top + m_nHeaderHeight + m_nHeaderAllDayHeight - cy - 1);
}
