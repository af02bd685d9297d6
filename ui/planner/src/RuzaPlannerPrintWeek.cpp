/*
 * Prints one week as two columns of three slots, with Saturday and Sunday sharing a slot. SetDate
 * fixes the seven days, AdjustRects makes a cell for each and AdjustAppointments stacks the day's
 * appointments under its caption. OnPrint then draws captions, lines, appointments and frame. As
 * cells are found by day index, the start day used in SetDate and in AdjustRects has to be the
 * same.
 */
#include "ui/planner/RuzaPlannerPrintWeek.h"

#include "afx/docview.h"
#include "ui/planner/RuzaAppointment.h"
#include "ui/planner/RuzaPlannerManagerCtrl.h"
#include "ui/planner/RuzaPlannerTime.h"
#include "ui/planner/RuzaPlannerView.h"

IMPLEMENT_DYNCREATE(CRuzaPlannerPrintWeek, CRuzaPlannerPrint)

CRuzaPlannerPrintWeek::CRuzaPlannerPrintWeek() = default;
CRuzaPlannerPrintWeek::~CRuzaPlannerPrintWeek() = default;

void CRuzaPlannerPrintWeek::SetDate(const COleDateTime& date) {
    int nFirst = CRuzaPlannerManagerCtrl::GetFirstDayOfWeek() + 1;
    // Sunday as first day is replaced by Monday, because the shared slot needs Saturday and Sunday
    // next to each other.
    if (nFirst == 1) nFirst = 2;
    m_DateStart = RuzaPlannerDateOnly(GetWeekStart(date, nFirst));
    // The end is the last second of the seventh day. For Wednesday 15 May 2024 with weeks from
    // Monday, the range is 13 May 00:00:00 to 19 May 23:59:59.
    m_DateEnd = m_DateStart + COleDateTimeSpan(6, 23, 59, 59);
}

void CRuzaPlannerPrintWeek::GetCaptionFormatStrings(CStringArray& formats) {
    formats.RemoveAll();
    // Each list goes from the longest form to the shortest. Compact captions put the day number
    // and the weekday on separate lines.
    if (m_dwDrawFlags & FlagCompactCaptions) {
        for (LPCTSTR f : {_T("d\ndddd"), _T("d\nddd"), _T("d")}) formats.Add(f);
    } else if (IsLocaleDayFirst()) {
        for (LPCTSTR f : {_T("dddd d MMMM"), _T("dddd d MMM"), _T("ddd d MMM"), _T("ddd d")}) formats.Add(f);
    } else {
        for (LPCTSTR f : {_T("dddd MMMM d"), _T("dddd MMM d"), _T("ddd MMM d"), _T("ddd d")}) formats.Add(f);
    }
}

CString CRuzaPlannerPrintWeek::GetPageHeaderText() const {
    LPCTSTR picture = IsLocaleDayFirst() ? _T("d MMMM yyyy") : _T("MMMM d yyyy");
    return FormatDate(m_DateStart, picture) + _T(" -\r") + FormatDate(m_DateEnd, picture);
}

void CRuzaPlannerPrintWeek::AdjustRects() {
    const int sx = m_sizePixel.cx, sy = m_sizePixel.cy;
    const int nColumn = m_rectPage.Width() / 2, nRow = m_rectPage.Height() / 3;
    int nFirst = CRuzaPlannerManagerCtrl::GetFirstDayOfWeek();
    // Mirrors the change from Sunday to Monday in SetDate.
    if (nFirst == 0) nFirst = 1;
    CRect r(m_rectPage.left, m_rectPage.top, m_rectPage.left + nColumn, m_rectPage.top + nRow);
    for (int e = 0; e < 6; ++e) {
        // Gives -1 in the slot that starts with Saturday. With weeks from Monday this is e = 5,
        // the bottom right slot; with weeks from Wednesday it is e = 3, the top right one.
        const int g = nFirst + e - 7;
        // The third slot takes up the height lost in dividing by three; the next one starts again
        // at the top of the right column.
        if (e == 2) r.bottom = m_rectPage.bottom;
        if (e == 3) r = CRect(m_rectPage.left + nColumn + sx, m_rectPage.top, m_rectPage.right, m_rectPage.top + nRow);
        if (g == -1) {
            // Saturday over Sunday.
            CRect upper(r.left, r.top, r.right, r.top + r.Height() / 2);
            CRect lower(r.left, upper.bottom + sy, r.right, r.bottom);
            m_Rects.Add(upper);
            m_Rects.Add(lower);
        } else {
            m_Rects.Add(r);
        }
        r.OffsetRect(0, nRow + sy);
    }
}

// Needs one cell per day. Appointments are numbered afresh for each day, so one that covers
// several days may stand on a different line in each.
void CRuzaPlannerPrintWeek::AdjustAppointments() {
    const int nDays = GetViewDuration();
    if (m_Apps.GetSize() == 0 || m_Rects.GetSize() != nDays) return;
    const int sx = m_sizePixel.cx, sy = m_sizePixel.cy, H = m_nCaptionHeight;
    for (INT_PTR i = 0; i < m_Apps.GetSize(); ++i)
        if (m_Apps[i] != NULL) m_Apps[i]->ResetPrint();
    for (int nDay = 0; nDay < nDays; ++nDay) {
        const COleDateTime d = DayAfter(m_DateStart, nDay);
        const CRect c = m_Rects[nDay];
        const CRect area(c.left + sx, c.top + H + 2 * sy, c.right - sx, c.bottom);
        int k = 0;
        for (INT_PTR i = 0; i < m_Apps.GetSize(); ++i) {
            CRuzaAppointment* pApp = m_Apps[i];
            if (pApp == NULL || !CRuzaPlannerView::IsAppointmentInDate(pApp, d)) continue;
            // k counts only the appointments of this day, so the lines have no holes. With H 20
            // and sy 1, the third one starts 44 below the area top.
            const int nTop = area.top + k * (H + 2 * sy);
            pApp->SetRectPrint(CRect(area.left, nTop, area.right, nTop + H), d);
            ++k;
        }
        CheckVisibleAppointments(d, area, TRUE);
    }
}

void CRuzaPlannerPrintWeek::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
    CRuzaPlannerPrint::OnPrint(pDC, pInfo);
    if (pDC == NULL || pInfo == NULL) return;
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    CFont* pOldFont = pDC->SelectObject(&m_Font);
    OnDrawClient(pDC);
    OnDrawAppointments(pDC, CRect(0, 0, 0, 0), COleDateTime(0.0));
    pDC->SelectObject(pOldFont);
    pDC->SetBkMode(nOldMode);
    DrawPageFrame(pDC, m_rectPage);
}

void CRuzaPlannerPrintWeek::OnDrawClient(CDC* pDC) {
    const int nDays = GetViewDuration();
    if (m_Rects.GetSize() != nDays) return;
    const int sy = m_sizePixel.cy, H = m_nCaptionHeight;
    // NULL here means that no bold font was selected, and the restore below is skipped.
    CFont* pOldFont = (m_dwDrawFlags & FlagBoldCaptions) ? pDC->SelectObject(&m_FontBold) : NULL;
    for (int nDay = 0; nDay < nDays; ++nDay) {
        const CRect c = m_Rects[nDay];
        OnDrawCaptionDate(pDC, CRect(c.left, c.top, c.right, c.top + H), DayAfter(m_DateStart, nDay), FALSE, TRUE,
                          &m_brGray);
    }
    if (pOldFont != NULL) pDC->SelectObject(pOldFont);
    CPen* pOldPen = pDC->SelectObject(&m_penBlack);
    pDC->MoveTo(m_Rects[0].right, m_rectPage.top);
    pDC->LineTo(m_Rects[0].right, m_rectPage.bottom);
    for (int d = 1; d < nDays && d < 7; ++d) {
        const CRect c = m_Rects[d];
        // Cells at the page top need no line above them. The others get one, which also separates
        // Saturday from Sunday.
        if (c.top == m_rectPage.top) continue;
        pDC->MoveTo(c.left, c.top - sy);
        pDC->LineTo(c.right, c.top - sy);
    }
    pDC->SelectObject(pOldPen);
}
