// The week view: one week in two columns, its rows of appointments, keys
// and painting.
#include "ui/planner/RuzaPlannerViewWeek.h"

#include "ui/planner/RuzaAppointment.h"
#include "ui/planner/RuzaPlannerManagerCtrl.h"
#include "ui/planner/RuzaPlannerTime.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CRuzaPlannerViewWeek, CRuzaPlannerView)

namespace {
constexpr int kRuzaWeekDays = 7;
// The scroll position counts weeks from the middle of its bar.
constexpr int kRuzaWeekScrollPage = 1;
constexpr int kRuzaWeekScrollTotal = 50;

// Six days plus 23:59:59 reach the last second of the seventh day: a start on Monday the 11th at
// midnight gives Sunday the 17th at 23:59:59.
COleDateTime RuzaWeekLastMoment(const COleDateTime& start) {
    return start + COleDateTimeSpan(kRuzaWeekDays - 1, 23, 59, 59);
}

// Our own: the calendar's first and last weeks are cut to its dates.
void RuzaWeekInCalendar(COleDateTime& start, COleDateTime& end) {
    // The status is tested before the comparison, since an invalid date has no order. The end is
    // derived from the corrected start, so a week raised to the minimum date still runs seven days
    // from there; only the end test below can shorten the range.
    if (start.GetStatus() != COleDateTime::valid || start < CRuzaPlannerManagerCtrl::GetMinDate())
        start = CRuzaPlannerManagerCtrl::GetMinDate();
    end = RuzaWeekLastMoment(start);
    if (end.GetStatus() != COleDateTime::valid || end > CRuzaPlannerManagerCtrl::GetMaxDate())
        end = CRuzaPlannerManagerCtrl::GetMaxDate();
}
}  // namespace

CRuzaPlannerViewWeek::CRuzaPlannerViewWeek() { m_DateEnd = RuzaWeekLastMoment(m_DateStart); }

// Days count from 1 for Sunday. A week asked to begin on Sunday begins on Monday instead, because
// Saturday and Sunday share one cell in AdjustRects and so have to stay next to each other in the
// range.
COleDateTime CRuzaPlannerViewWeek::GetFirstWeekDay(const COleDateTime& date, int nDay) const {
    return GetWeekStart(date, nDay == 1 ? 2 : nDay);
}

COleDateTime CRuzaPlannerViewWeek::CalculateDateStart(const COleDateTime& date) const {
    return GetFirstWeekDay(date, CRuzaPlannerManagerCtrl::GetFirstDayOfWeek() + 1);
}

void CRuzaPlannerViewWeek::OnActivate(CRuzaPlannerManagerCtrl* pPlanner, const CRuzaPlannerView* pOldView) {
    if (pOldView != NULL) m_Date = pOldView->GetDate();
    m_DateStart = CalculateDateStart(RuzaPlannerDateOnly(m_Date));
    // Must follow the line above: it takes the computed start, may raise it, and sets the matching
    // end.
    RuzaWeekInCalendar(m_DateStart, m_DateEnd);
    const COleDateTime start = pOldView != NULL ? pOldView->GetSelectionStart() : m_Date;
    const COleDateTime end = pOldView != NULL ? pOldView->GetSelectionEnd() : m_Date;
    SetSelection(start, end, FALSE);
    // The old view's date and selection have been taken over by now, so the base class is given
    // NULL in its place.
    CRuzaPlannerView::OnActivate(pPlanner, NULL);
}

void CRuzaPlannerViewWeek::SetDate(const COleDateTime& date) {
    const COleDateTime d = RuzaPlannerDateOnly(date);
    // An unusable date leaves both the range and the current date as they were. The range is set
    // before the base call, so the base class already works with the new week.
    if (d.GetStatus() != COleDateTime::valid) return;
    m_DateStart = CalculateDateStart(d);
    RuzaWeekInCalendar(m_DateStart, m_DateEnd);
    CRuzaPlannerView::SetDate(d);
}

void CRuzaPlannerViewWeek::SetDrawTimeFinish(BOOL bDraw) {
    // An unchanged value returns early, which spares a full relayout.
    if (m_bDrawTimeFinish == bDraw) return;
    m_bDrawTimeFinish = bDraw;
    AdjustLayout(TRUE);
}

void CRuzaPlannerViewWeek::SetDrawTimeAsIcons(BOOL bDraw) {
    if (m_bDrawTimeAsIcons == bDraw) return;
    m_bDrawTimeAsIcons = bDraw;
    AdjustLayout(TRUE);
}

void CRuzaPlannerViewWeek::SetSelection(const COleDateTime& start, const COleDateTime& end, BOOL bRedraw) {
    SetWholeDaySelection(start, end, bRedraw);
}

COleDateTime CRuzaPlannerViewWeek::GetDateFromPoint(const CPoint& point) const {
    return CRuzaPlannerView::GetDateFromPoint(point);
}

// The formats run from the longest to the shortest. In the compact ones the line break separates
// the day number from the day name, and OnDrawClient splits the finished text there; the last one
// has no break and gives a number only.
void CRuzaPlannerViewWeek::GetCaptionFormatStrings(CStringArray& formats) {
    formats.RemoveAll();
    if (m_pPlanner != NULL && (m_pPlanner->GetDrawFlags() & DrawShortCaptions) != 0) {
        formats.Add(_T("d\ndddd"));
        formats.Add(_T("d\nddd"));
        formats.Add(_T("d"));
    } else if (IsLocaleDayFirst()) {
        formats.Add(_T("dddd d MMMM"));
        formats.Add(_T("dddd d MMM"));
        formats.Add(_T("ddd d MMM"));
        formats.Add(_T("ddd d"));
    } else {
        formats.Add(_T("dddd MMMM d"));
        formats.Add(_T("dddd MMM d"));
        formats.Add(_T("ddd MMM d"));
        formats.Add(_T("ddd d"));
    }
}

// ---- layout ----

void CRuzaPlannerViewWeek::UpdateScrollBars() {
    // Once page and total hold the week values, the offset is left alone, because ScrollByWeeks
    // moves it. The start at 50 / 2 = 25 leaves room to scroll both ways.
    if (m_nScrollPage != kRuzaWeekScrollPage && m_nScrollTotal != kRuzaWeekScrollTotal) {
        m_nScrollPage = kRuzaWeekScrollPage;
        m_nScrollTotal = kRuzaWeekScrollTotal;
        m_nScrollOffset = kRuzaWeekScrollTotal / 2;
    }
    CRuzaPlannerView::UpdateScrollBars();
}

void CRuzaPlannerViewWeek::AdjustScrollSizes(CDC*, const CRect&) { UpdateScrollBars(); }

// Fills m_ViewRects in date order, three cells down the left column and then three down the right.
// One of the six cells is halved for the weekend, so there are seven rectangles, the number
// AdjustAppointments and OnDrawClient index by day.
void CRuzaPlannerViewWeek::AdjustRects() {
    const CRect R = m_rectApps;
    const int w = R.Width() / 2;
    const int h = R.Height() / 3;
    const int first = CRuzaPlannerManagerCtrl::GetFirstDayOfWeek();
    // A first day of 0, Sunday, is laid out as Monday, matching the same substitution in
    // GetFirstWeekDay.
    const int f0 = first == 0 ? 1 : first;
    m_ViewRects.RemoveAll();
    CRect r(R.left, R.top, R.left + w, R.top + h);
    for (int e = 0; e < 6; ++e) {
        // The right column starts one pixel further on, which leaves x = R.left + w free for the
        // column line.
        if (e == 3) r = CRect(R.left + w + 1, R.top, R.right, R.top + h);
        // The last cell of each column takes the rounding remainder.
        if (e == 2 || e == 5) r.bottom = R.bottom;
        // True when f0 + e is 6, which is Saturday. With Monday first (f0 = 1) this is e = 5, the
        // bottom right cell; with Wednesday first (f0 = 3) it is e = 3, the top right one. The
        // bottom edge was settled before this, so the halves divide the final height.
        if (f0 + e - 7 == -1) {
            CRect saturday = r;
            saturday.bottom = r.top + r.Height() / 2;
            CRect sunday = r;
            sunday.top = saturday.bottom + 1;
            m_ViewRects.Add(saturday);
            m_ViewRects.Add(sunday);
        } else {
            m_ViewRects.Add(r);
        }
        // The extra pixel is the gap for the line between rows: with h = 100 the tops lie at 0,
        // 101 and 202.
        r.OffsetRect(0, h + 1);
    }
}

void CRuzaPlannerViewWeek::AdjustAppointments() {
    // A TRUE result also guarantees one rectangle per day, so indexing m_ViewRects by day below
    // stays in bounds.
    if (!BeginWholeDayLayout()) return;
    const auto* queried = GetQueryedAppointments();
    const INT_PTR nQueried = queried != NULL ? queried->GetSize() : 0;
    const int days = GetViewDuration();
    const BOOL dragged = IsDraggedPass();

    // Each appointment of a day takes the next row, in list order.
    const int H = m_nRowHeight;
    const COleDateTime rangeStart = RuzaPlannerDateOnly(m_DateStart);
    for (int i = 0; i < days; ++i) {
        const COleDateTime d = rangeStart + COleDateTimeSpan(i, 0, 0, 0);
        const CRect& cell = m_ViewRects[i];
        CRect inner = cell;
        // Rows begin under the caption and are H + 2 apart: with H = 18 and a cell top of 0 they
        // start at 19, 39 and 59. An appointment that covers several days is placed once in each,
        // with the day passed along.
        inner.top = cell.top + H + 1;
        inner.DeflateRect(1, 0);
        int n = 0;
        auto place = [&](CRuzaAppointment* pApp) {
            if (pApp == NULL || !IsAppointmentInDate(pApp, d)) return;
            const int top = inner.top + n * (H + 2);
            pApp->SetRectDraw(CRect(inner.left, top, inner.right, top + H), d);
            ++n;
        };
        // Dragged appointments are placed first and so take the top rows of the day.
        if (dragged)
            for (INT_PTR k = 0; k < m_DragAppointments.GetSize(); ++k) place(m_DragAppointments[k]);
        for (INT_PTR k = 0; k < nQueried; ++k) place((*queried)[k]);
        CheckVisibleAppointments(d, inner, TRUE);
    }
    CheckVisibleUpDownIcons(TRUE);
    // The tooltips are not rebuilt here; the next OnPaint does it through UpdateToolTipsIfNeeded.
    m_bUpdateToolTipInfo = TRUE;
}

void CRuzaPlannerViewWeek::AddUpDownRect(UINT nType, const CRect& rectDay) { AddCornerDownRect(nType, rectDay); }

// ---- hit testing, keys and scrolling ----

int CRuzaPlannerViewWeek::HitTestArea(const CPoint& point) const {
    return HitTestDayCaption(CRuzaPlannerView::HitTestArea(point), point);
}

BOOL CRuzaPlannerViewWeek::CanCaptureAppointment(int nHit) const {
    return (nHit == HitAppointmentLeft || nHit == HitAppointmentRight) && !IsReadOnly();
}

BOOL CRuzaPlannerViewWeek::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    return ScrollByWeeks(nSBCode, nPos, pScrollBar);
}

BOOL CRuzaPlannerViewWeek::OnKeyDown(UINT nChar, UINT, UINT) {
    if (m_pPlanner == NULL) return FALSE;
    // While an appointment is captured, a key only cancels the capture and does nothing else.
    if (CancelCaptureByKey()) return TRUE;
    const COleDateTimeSpan day(1, 0, 0, 0);
    // A copy that keeps the time of day of the selection's end, normally 23:59:59. OnWholeDayKey
    // needs a copy because it changes the selection while still reading the target.
    COleDateTime s = m_SelectionEnd;
    if (nChar == VK_UP) {
        s -= day;
    } else if (nChar == VK_DOWN) {
        s += day;
    } else if (nChar == VK_LEFT || nChar == VK_RIGHT) {
        // Three days across the columns; the shared weekend cell counts as
        // one, so a step out of the week goes one day further.
        const COleDateTime last = RuzaPlannerDateOnly(m_DateStart) + COleDateTimeSpan(6, 0, 0, 0);
        if (s == last) s -= day;
        s += COleDateTimeSpan(nChar == VK_LEFT ? -3 : 3, 0, 0, 0);
        // In a week from Monday the 11th, Left from Monday gives Friday the 8th and then Thursday
        // the 7th, the same row of the other column. Right from Thursday the 14th at 23:59:59
        // gives Sunday at 23:59:59, later than that day's midnight in last, and so moves on to
        // Monday the 18th.
        if (s < m_DateStart)
            s -= day;
        else if (s > last)
            s += day;
    }
    // Home and End work on the week of m_Date, so their first day is derived from it and not from
    // the displayed start.
    const COleDateTime weekFirst = GetFirstWeekDay(m_Date, CRuzaPlannerManagerCtrl::GetFirstDayOfWeek() + 1);
    return OnWholeDayKey(nChar, weekFirst, s);
}

// ---- painting ----

void CRuzaPlannerViewWeek::OnPaint(CDC* pDC, const CRect& rectClient) {
    if (pDC == NULL || pDC->GetSafeHdc() == NULL) return;
    // The order is the stacking order: cells first, appointments over them, icons on top.
    OnDrawClient(pDC, rectClient);
    OnDrawAppointments(pDC, CRect(0, 0, 0, 0), COleDateTime(0.0));
    OnDrawUpDownIcons(pDC);
    UpdateToolTipsIfNeeded();
}

void CRuzaPlannerViewWeek::OnDrawClient(CDC* pDC, const CRect& rect) {
    const int days = GetViewDuration();
    // The code below indexes seven rectangles, so nothing is drawn until the layout matches the
    // range.
    if (pDC == NULL || pDC->GetSafeHdc() == NULL || m_pPlanner == NULL || m_ViewRects.GetSize() != days ||
        days != kRuzaWeekDays)
        return;
    CRuzaVisualManager* vm = CRuzaVisualManager::GetInstance();
    const COleDateTime today = RuzaPlannerDateOnly(COleDateTime::GetCurrentTime());

    // The column line, and a line above every cell below the first row.
    CPen pen(PS_SOLID, 0, vm->GetPlannerGridLineColor(this));
    CPen* pOldPen = pDC->SelectObject(&pen);
    // The right edge of the first cell is the pixel left free between the two columns.
    pDC->MoveTo(m_ViewRects[0].right, rect.top);
    pDC->LineTo(m_ViewRects[0].right, rect.bottom);
    for (int i = 1; i < days; ++i) {
        const CRect& r = m_ViewRects[i];
        // Cells at the top of either column have no line above them. The comparison is by
        // position, since the weekend split changes which index starts the right column.
        if (r.top == m_rectApps.top) continue;
        pDC->MoveTo(r.left, r.top - 1);
        pDC->LineTo(r.right, r.top - 1);
    }
    // The old pen goes back before the local one is destroyed, as a GDI object must not be deleted
    // while selected.
    pDC->SelectObject(pOldPen);

    const DWORD flags = m_pPlanner->GetDrawFlags();
    const BOOL compact = (flags & DrawShortCaptions) != 0;
    HFONT hOldFont = (flags & DrawCaptionBold) != 0 ? SelectFont(pDC, TRUE) : NULL;
    const COleDateTime rangeStart = RuzaPlannerDateOnly(m_DateStart);
    for (int i = 0; i < days; ++i) {
        const COleDateTime d = rangeStart + COleDateTimeSpan(i, 0, 0, 0);
        const CRect& cell = m_ViewRects[i];
        const BOOL isToday = IsOneDay(d, today);
        const BOOL isSelected = IsDateInSelection(d);
        vm->OnBeginPlannerDraw(pDC, this, isToday, isSelected);
        OnFillPlanner(pDC, cell, TRUE);
        CRect caption = cell;
        caption.bottom = cell.top + m_nRowHeight;
        vm->SetPlannerDrawOption(0);
        const COLORREF colour = OnFillCaption(pDC, caption, isToday, isSelected, FALSE);
        const BOOL highlight = isToday && isSelected;
        if (!compact) {
            OnDrawCaptionDate(pDC, caption, d, colour, DT_RIGHT, highlight);
            continue;
        }
        // The day number at the left, the day name centred.
        CString text;
        FormatDate(d, text, m_strCaptionFormat);
        // For "14\nThursday" the break is at 2: the left part is "14" and the text from 3 on is
        // "Thursday".
        const int brk = text.Find(_T('\n'));
        if (brk < 0) {
            OnDrawCaptionText(pDC, caption, text, colour, DT_LEFT, highlight);
        } else {
            OnDrawCaptionText(pDC, caption, text.Left(brk), colour, DT_LEFT, highlight);
            OnDrawCaptionText(pDC, caption, text.Mid(brk + 1), colour, DT_CENTER, highlight);
        }
    }
    // NULL means no bold font was selected, so there is nothing to restore.
    if (hOldFont != NULL) ::SelectObject(pDC->GetSafeHdc(), hOldFont);
}
