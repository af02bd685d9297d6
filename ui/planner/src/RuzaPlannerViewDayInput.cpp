// The day view's interaction: the keyboard, whole-day selection with the
// mouse, bringing an appointment into view, editing, the current-time
// timer and activation.
#include "ui/planner/RuzaPlannerViewDay.h"

#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/planner/RuzaAppointment.h"
#include "ui/planner/RuzaAppointmentDSMap.h"
#include "ui/planner/RuzaPlannerManagerCtrl.h"
#include "ui/planner/RuzaPlannerTime.h"

#include <algorithm>

namespace {
// Adding a span, rather than building a date from fields, lets minute values outside 0 to 59 carry
// over into the hour. The time of day in the argument is dropped first.
COleDateTime RuzaKeyAt(const COleDateTime& day, int hour, int minute, int second) {
    return RuzaPlannerDateOnly(day) + COleDateTimeSpan(0, hour, minute, second);
}

// A row-end time (seconds 59) moved to its row's first second.
COleDateTime RuzaKeyRowStart(const COleDateTime& t, int m) {
    // Selections end on a row's last second, while the key handlers count in row starts. With
    // 30-minute rows, 9:59:59 gives 59 - 30 + 1 = 30, so 9:30; a time whose seconds are not 59
    // passes unchanged.
    if (t.GetSecond() != 59) return t;
    return COleDateTime(t.GetYear(), t.GetMonth(), t.GetDay(), t.GetHour(), 0, 0) +
           COleDateTimeSpan(0, 0, t.GetMinute() - m + 1, 0);
}
}  // namespace

// Returns TRUE when the key was used. The handlers work on a KeyMove copy of the selection, where
// E is the end that moves and S the anchor that Shift holds; S may be later than E.
BOOL CRuzaPlannerViewDay::OnKeyDown(UINT nChar, UINT, UINT) {
    if (m_pPlanner == NULL) return FALSE;
    // While an appointment is captured, any key cancels the capture and is swallowed, so the
    // selection cannot move in the middle of a drag.
    if (m_pCapturedAppointment != NULL) {
        if (m_pPlanner->GetSafeHwnd() != NULL) ::SendMessage(m_pPlanner->GetSafeHwnd(), WM_CANCELMODE, 0, 0);
        return TRUE;
    }
    // The keys that move the selection, each pair with its handler.
    static const struct {
        UINT first, second;
        KeyResult (CRuzaPlannerViewDay::*handler)(KeyMove&);
    } kKeys[] = {
        {VK_PRIOR, VK_NEXT, &CRuzaPlannerViewDay::OnPageKey},
        {VK_HOME, VK_END, &CRuzaPlannerViewDay::OnHomeEndKey},
        {VK_LEFT, VK_RIGHT, &CRuzaPlannerViewDay::OnLeftRightKey},
        {VK_UP, VK_DOWN, &CRuzaPlannerViewDay::OnUpDownKey},
    };
    const auto* key = std::find_if(std::begin(kKeys), std::end(kKeys),
                                   [&](const auto& k) { return nChar == k.first || nChar == k.second; });
    if (key == std::end(kKeys)) return FALSE;
    const int m = GetMinutesPerRow();
    KeyMove move{nChar, (::GetKeyState(VK_SHIFT) & 0x8000) != 0, m, RuzaKeyRowStart(m_SelectionStart, m),
                 RuzaKeyRowStart(m_SelectionEnd, m)};
    // Done means the handler has already set the selection itself. Moved means only S and E were
    // changed, and FinishArrowKey must still bring date, range and scroll position in line.
    if ((this->*key->handler)(move) == KeyResult::Done) return TRUE;
    return FinishArrowKey(move);
}

// Page Up and Down scroll a page and take the end along, or to the day's
// first or last row when the view does not move.
CRuzaPlannerViewDay::KeyResult CRuzaPlannerViewDay::OnPageKey(KeyMove& k) {
    // The offset is compared before and after because an unchanged offset is the sign that the
    // view could not scroll. When it did scroll, the end moves by a page in minutes: 20 rows of 30
    // minutes make 600.
    const int before = m_nScrollOffset;
    OnVScroll(k.nChar == VK_PRIOR ? SB_PAGEUP : SB_PAGEDOWN, 0, NULL);
    if (before == m_nScrollOffset)
        k.E = k.nChar == VK_PRIOR ? RuzaKeyAt(m_Date, 0, 0, 0) : RuzaKeyAt(m_Date, 23, 60 - k.m, 0);
    else
        k.E += COleDateTimeSpan(0, 0, (k.nChar == VK_PRIOR ? -1 : 1) * m_nScrollPage * k.m, 0);
    if (!k.shift) k.S = k.E;
    SetSelection(k.S, k.E, TRUE);
    return KeyResult::Done;
}

// Home and End go to the first or last row of the planner's view hours.
CRuzaPlannerViewDay::KeyResult CRuzaPlannerViewDay::OnHomeEndKey(KeyMove& k) {
    const int m = k.m;
    if (k.nChar == VK_HOME) {
        k.E = RuzaKeyAt(m_Date, GetFirstViewHour(), (GetFirstViewMinute() / m) * m, 0);
    } else {
        // The last view time is exclusive, so a time in the hour's first row steps back an hour.
        // With 30-minute rows, 18:00 gives n = 0, then h = 17 and n = 60, so the row at 17:30;
        // 18:30 gives the row at 18:00. Hour 0 is not lowered further.
        int h = GetLastViewHour();
        int n = (GetLastViewMinute() / m) * m;
        if (n < m) {
            if (h > 0) --h;
            n = 60;
        }
        k.E = RuzaKeyAt(m_Date, h, n - m, 0);
    }
    if (!k.shift) k.S = k.E;
    // Rows are counted from midnight, so 17:30 with 30-minute rows is row 35. Home scrolls its row
    // to the top, End puts its row last on the page: with a page of 20, position 35 - 20 + 1 = 16.
    const int r = (k.E.GetHour() * 60 + k.E.GetMinute()) / m;
    if (r < m_nScrollOffset || r > m_nScrollOffset + m_nScrollPage)
        OnVScroll(SB_THUMBPOSITION, (UINT)std::max(0, k.nChar == VK_HOME ? r : r - m_nScrollPage + 1), NULL);
    SetSelection(k.S, k.E, TRUE);
    return KeyResult::Done;
}

// Left and Right move a day, or to the range before or after.
CRuzaPlannerViewDay::KeyResult CRuzaPlannerViewDay::OnLeftRightKey(KeyMove& k) {
    COleDateTime L = k.S <= k.E ? k.S : k.E;
    COleDateTime H = k.S <= k.E ? k.E : k.S;
    if (OleDateTimeSame(k.S, k.E)) L = H = k.S;
    // With Shift only the moving end decides whether the edge of the range is reached; without it,
    // Left looks at the earlier end and Right at the later one.
    if (k.shift) L = H = k.E;
    COleDateTimeSpan step(1, 0, 0, 0);
    BOOL cross = FALSE;
    // On the range's first day the step becomes the distance between range starts. If the previous
    // range starts 7 days earlier, the selection moves back 7 days and keeps its place within the
    // range.
    if (k.nChar == VK_LEFT && IsOneDay(L, m_DateStart)) {
        step = m_DateStart - GetPrevDateStart();
        cross = TRUE;
    } else if (k.nChar == VK_RIGHT && IsOneDay(H, m_DateEnd)) {
        step = GetNextDateStart() - m_DateStart;
        cross = TRUE;
    }
    if (k.nChar == VK_LEFT) step = -step;
    k.E += step;
    // Crossing into another range moves the anchor too, even with Shift, so the selection keeps
    // its length and does not stretch over both ranges.
    if (!k.shift || cross) k.S += step;
    return KeyResult::Moved;
}

// Up and Down move a row, within the day's hours, or into the range before
// or after when the view shows several days.
CRuzaPlannerViewDay::KeyResult CRuzaPlannerViewDay::OnUpDownKey(KeyMove& k) {
    const COleDateTimeSpan row(0, 0, k.m, 0);
    const int firstHour = GetFirstDisplayHour();
    const int lastHour = GetLastDisplayHour();
    const COleDateTime firstOfRange = RuzaKeyAt(m_DateStart, firstHour, 0, 0);
    const COleDateTime firstOfDay = RuzaKeyAt(m_Date, firstHour, 0, 0);
    const COleDateTime lastOfDay = RuzaKeyAt(m_Date, lastHour, 60 - k.m, 0);
    // m_DateEnd is the last day at 23:59:59, so taking off the hours after lastHour leaves that
    // hour's last second. With lastHour 17 the limit is 17:59:59, and a step from 17:30 to 18:00
    // passes it.
    const COleDateTime lastOfRange = m_DateEnd - COleDateTimeSpan(0, m_DateEnd.GetHour() - lastHour, 0, 0);
    const BOOL multi = GetViewDuration() > 1;
    BOOL cross = FALSE;
    COleDateTime& E = k.E;
    E = k.nChar == VK_UP ? E - row : E + row;
    // Adding the row back undoes the step, so the end lands at the same time of day in the
    // previous range. Inside the range, or in a one-day view, the end stops at the first row of
    // m_Date and does not slip into the day before.
    if (E < firstOfRange && multi) {
        E = E + row - (m_DateStart - GetPrevDateStart());
        cross = TRUE;
    } else if (E < firstOfDay) {
        E = firstOfDay;
    }
    if (E > lastOfRange && multi) {
        E = E - row + (GetNextDateStart() - m_DateStart);
        cross = TRUE;
    } else if (E > lastOfDay) {
        E = lastOfDay;
    }
    // After a crossing the selection collapses to the single point E even with Shift, unlike Left
    // and Right, which carry the anchor along.
    if (!k.shift || cross) k.S = E;
    return KeyResult::Moved;
}

// The arrow keys' common end: the current date follows the end, the range
// follows the current date, and Up or Down scroll a row to keep the
// selection in view.
BOOL CRuzaPlannerViewDay::FinishArrowKey(const KeyMove& k) {
    const COleDateTime& S = k.S;
    const COleDateTime& E = k.E;
    BOOL moved = FALSE;
    if (!IsOneDay(E, m_Date)) {
        m_Date = RuzaPlannerDateOnly(E);
        if (m_Date < m_DateStart || m_Date > m_DateEnd) {
            // The new range keeps the old number of days: with n = 5 it ends 4 days and 23:59:59
            // after its start.
            const int n = GetViewDuration();
            m_DateStart = CalculateDateStart(m_Date);
            m_DateEnd = m_DateStart + COleDateTimeSpan(n - 1, 23, 59, 59);
            moved = TRUE;
        }
    }
    // A new range needs its appointments fetched and laid out before the selection is set. The
    // scroll check below is skipped, since it concerns a step within the same range.
    if (moved) {
        QueryAppointments();
        CRuzaPlannerView::AdjustLayout(FALSE);
        SetSelection(S, E, TRUE);
        return TRUE;
    }
    BOOL scroll = FALSE;
    // Up watches the earlier end of the selection and Down the later one, whichever of S and E
    // that is, because Shift can leave them in reverse order.
    if (k.nChar == VK_UP) {
        const COleDateTime& lo = OleDateTimeSame(S, E) ? E : (S < E ? S : E);
        scroll = GetRectFromDate(lo).top < m_rectApps.top;
    } else if (k.nChar == VK_DOWN) {
        const COleDateTime& hi = OleDateTimeSame(S, E) ? S : (S < E ? E : S);
        scroll = GetRectFromDate(hi).bottom > m_rectApps.bottom;
    }
    SetSelection(S, E, !scroll);
    if (scroll) OnVScroll(k.nChar == VK_UP ? SB_LINEUP : SB_LINEDOWN, 0, NULL);
    return TRUE;
}

BOOL CRuzaPlannerViewDay::OnLButtonDown(UINT nFlags, CPoint point) {
    const int area = HitTest(point);
    if (area != HitHeader && area != HitAllDay && area != HitResourceCaption)
        return CRuzaPlannerView::OnLButtonDown(nFlags, point);
    if (m_pPlanner == NULL) return FALSE;
    const BOOL cleared = m_pPlanner->GetSelectedAppointmentsCount() > 0;
    if (cleared) {
        // The owner may answer by destroying the control: the click ends.
        const CRuzaWindowGuard guard(m_pPlanner);
        m_pPlanner->ClearAppointmentSelection(FALSE);
        if (!guard.IsAlive()) return TRUE;
    }
    const UINT resource = GetResourceIDFromPoint(point);
    const COleDateTime date = GetDateFromPoint(point);
    const COleDateTime day = RuzaPlannerDateOnly(date);
    // A zero or invalid date means no day was hit. If day, selection and resource would all stay
    // the same, nothing is set, and the branch below repaints only when appointments were
    // deselected.
    if (day.GetStatus() == COleDateTime::valid && day.m_dt != 0.0 &&
        (!OleDateTimeSame(day, RuzaPlannerDateOnly(m_Date)) || !OleDateTimeSame(date, m_SelectionStart) ||
         !OleDateTimeSame(date, m_SelectionEnd) || resource != GetCurrentResourceID())) {
        const COleDateTime oldStart = m_SelectionStart;
        m_Date = day;
        COleDateTime start = day;
        COleDateTime end = day + COleDateTimeSpan(0, 23, 59, 59);
        // Shift extends from the day of the old start, and whole days stay covered in both
        // directions. From 5 March, a click on 7 March gives 5 March 0:00 to 7 March 23:59:59; a
        // click on 3 March gives 5 March 23:59:59 back to 3 March 0:00.
        if ((nFlags & MK_SHIFT) != 0) {
            start = RuzaPlannerDateOnly(oldStart);
            if (oldStart >= date) {
                start += COleDateTimeSpan(0, 23, 59, 59);
                end = date;
            }
        }
        SetCurrentResourceID(resource, FALSE, TRUE);
        SetSelection(start, end, TRUE);
    } else if (cleared && m_pPlanner->GetSafeHwnd() != NULL) {
        ::RedrawWindow(m_pPlanner->GetSafeHwnd(), NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    }
    return TRUE;
}

BOOL CRuzaPlannerViewDay::OnMouseMove(UINT nFlags, CPoint point) {
    const int area = HitTestArea(point);
    // Only a plain selection drag over the header, band or resource captions is handled here;
    // appointment drags and the other areas go to the base class.
    if (m_pPlanner == NULL || !IsCaptured() || m_pPlanner->IsDragDrop() || m_pCapturedAppointment != NULL ||
        (area != HitHeader && area != HitAllDay && area != HitResourceCaption))
        return CRuzaPlannerView::OnMouseMove(nFlags, point);
    const COleDateTime date = GetDateFromPoint(point);
    if (date.GetStatus() != COleDateTime::valid || date.m_dt == 0.0) return TRUE;
    // Moves within the same day and area stop here, so the selection is not set again for every
    // pixel.
    if (OleDateTimeSame(date, m_dtCaptureCurrent) && area == m_nCaptureArea) return TRUE;
    m_dtCaptureCurrent = date;
    m_nCaptureArea = area;
    // The anchor is read back from the selection itself. Dropping its time recovers the anchor day
    // even after a backward drag left the start at 23:59:59, so the pointer can cross that day
    // repeatedly without losing it.
    COleDateTime start = RuzaPlannerDateOnly(m_SelectionStart);
    COleDateTime end = date + COleDateTimeSpan(0, 23, 59, 59);
    if (m_SelectionStart >= date) {
        start += COleDateTimeSpan(0, 23, 59, 59);
        end = date;
    }
    SetSelection(start, end, TRUE);
    return TRUE;
}

// TRUE without scrolling means the appointment is already visible enough. FALSE means there is
// nothing to scroll to or the offset would not change; otherwise the result is that of the base
// class's scroll handler.
BOOL CRuzaPlannerViewDay::EnsureVisible(CRuzaAppointment* pApp, BOOL bPartialOK) {
    if (pApp == NULL || m_pPlanner == NULL) return FALSE;
    // Our own: nothing is laid out yet, nothing can be scrolled.
    if (m_ViewRects.GetSize() == 0) return FALSE;
    const BOOL band = IsBandAppointment(pApp);
    if (band && !m_pPlanner->IsHeaderScrollingEnabled()) return TRUE;

    CRect rect;
    BOOL visible = FALSE;
    const CRuzaAppointmentDSExMap& map = pApp->GetDSDraw();
    if (map.GetCount() > 0) {
        BOOL found = FALSE;
        for (INT_PTR i = 0; i < map.GetCount(); ++i) {
            const auto* ds = map.GetByIndex(i);
            if (ds == NULL) continue;
            // The first non-null entry supplies the rectangle to scroll to. Later entries are
            // looked at only when partial visibility is enough and the first is hidden; one
            // visible entry then settles it.
            if (!found) {
                rect = ds->GetRect();
                visible = ds->IsVisible();
                found = TRUE;
                if (!bPartialOK || visible) break;
            } else if (ds->IsVisible()) {
                return TRUE;
            }
        }
    } else {
        rect = pApp->GetRectDraw(COleDateTime(0.0));
        visible = pApp->IsVisibleDraw(COleDateTime(0.0));
    }
    if (rect.IsRectEmpty()) return FALSE;

    int top = m_ViewRects[0].top;
    int bottom = m_ViewRects[0].bottom;
    int step = std::max(1, m_nRowHeight);
    // The band lies directly above the first view rectangle, so that rectangle's top is the band's
    // bottom. Its rows are 2 pixels taller than m_nRowHeight, and partial visibility is not
    // accepted there.
    if (band) {
        step = m_nRowHeight + 2;
        bottom = m_ViewRects[0].top;
        top = bottom - m_nHeaderAllDayHeight + 1;
        rect.top -= 1;
        rect.bottom += 2;
        bPartialOK = FALSE;
    }
    rect.OffsetRect(0, 1);
    // A reference, so that the assignment near the end writes to the offset of whichever area is
    // being scrolled.
    int& pos = band ? m_nHeaderScrollOffset : m_nScrollOffset;
    const int total = band ? m_nHeaderScrollTotal : m_nScrollTotal;
    const int page = band ? m_nHeaderScrollPage : m_nScrollPage;
    if (visible && (bPartialOK || (rect.top >= top && rect.bottom <= bottom))) return TRUE;

    // A rectangle above the area, or too tall for it, is aligned by its top, any other by its
    // bottom. With top 100, step 20 and a page of 10, a bottom at 380 gives 280 / 20 - 10 = 4 rows
    // down.
    const int delta =
        (rect.top < top || rect.Height() > bottom - top) ? (rect.top - top) / step : (rect.bottom - top) / step - page;
    int next = std::max(0, pos + delta);
    if (total == page)
        next = next > 0 ? 1 : 0;
    else
        next = std::min(next, total - page + 1);
    if (next == pos) return FALSE;
    pos = next;
    return CRuzaPlannerView::OnVScroll(0, 0, band ? m_pPlanner->GetHeaderScrollBarCtrl(SB_VERT) : NULL);
}

void CRuzaPlannerViewDay::EditAppointment(CRuzaAppointment* pApp) {
    if (pApp == NULL || m_pPlanner == NULL || m_pPlanner->GetSafeHwnd() == NULL) return;
    // An appointment scrolled up above the time area is not edited, as its edit rectangle would
    // start outside that area; band appointments belong up there and are exempt.
    if (pApp->GetEditRectDraw(COleDateTime(0.0)).top < m_rectApps.top && !IsBandAppointment(pApp)) return;
    pApp->OnEdit(m_pPlanner);
}

BOOL CRuzaPlannerViewDay::OnTimer(UINT_PTR nIDEvent) {
    CWnd* pWnd = GetPlannerWindow();
    if (pWnd == NULL) return FALSE;
    if (nIDEvent != CurrentTimeTimerID) return CRuzaPlannerView::OnTimer(nIDEvent);
    const BOOL visible = IsCurrentTimeVisible();
    // Even when the timer is stopped, the time bar is drawn once more with visible FALSE, so the
    // drawing code learns that the marker is no longer shown.
    if (!visible) StopCurrentTimeTimer(FALSE);
    m_CurrentTime = COleDateTime::GetCurrentTime();
    HDC hdc = ::GetDC(pWnd->GetSafeHwnd());
    if (hdc == NULL) return TRUE;
    CDC* pDC = CDC::FromHandle(hdc);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    OnDrawTimeBar(pDC, m_rectTimeBar, visible);
    pDC->SetBkMode(oldMode);
    ::ReleaseDC(pWnd->GetSafeHwnd(), hdc);
    return TRUE;
}

void CRuzaPlannerViewDay::OnActivate(CRuzaPlannerManagerCtrl* pPlanner, const CRuzaPlannerView* pOldView) {
    // The dates must be set before the base class call, which gets NULL in place of the old view.
    if (pOldView != NULL) m_Date = pOldView->GetDate();
    m_DateStart = RuzaPlannerDateOnly(m_Date);
    m_DateEnd = m_DateStart + COleDateTimeSpan(0, 23, 59, 59);
    CRuzaPlannerView::OnActivate(pPlanner, NULL);
    if (m_pPlanner == NULL) return;
    const int m = GetMinutesPerRow();
    const COleDateTime start = RuzaKeyAt(m_DateStart, GetFirstViewHour(), (GetFirstViewMinute() / m) * m, 0);
    // Selects the row holding the first view time, up to its last second: 8:15 with 30-minute rows
    // gives 8:00:00 to 8:29:59. The 59 seconds are what RuzaKeyRowStart recognises as a row end.
    SetSelection(start, start + COleDateTimeSpan(0, 0, m - 1, 59), TRUE);
}
