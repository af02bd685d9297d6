// What the month and week views share: whole-day selections, a range that
// moves by weeks with the scroll position, the navigation keys, the down
// icon in a day's corner and the tooltips after a relayout.
#include "ui/planner/RuzaPlannerView.h"

#include "ui/planner/RuzaAppointment.h"
#include "ui/planner/RuzaPlannerManagerCtrl.h"
#include "ui/planner/RuzaPlannerTime.h"

#include <algorithm>
#include <utility>

namespace {
// Replaces the time of day of a date and keeps its day.
COleDateTime RuzaWeekRowsAt(const COleDateTime& date, int hour, int minute, int second) {
    return RuzaPlannerDateOnly(date) + COleDateTimeSpan(0, hour, minute, second);
}
}  // namespace

// Widens a selection to whole days and keeps its direction. From the 5th to the 8th it becomes the
// 5th 00:00:00 to the 8th 23:59:59; dragged back from the 8th to the 5th it starts at the 8th
// 23:59:59 and ends at the 5th 00:00:00. Two times on one day count as forward, whatever their
// order.
void CRuzaPlannerView::SetWholeDaySelection(const COleDateTime& start, const COleDateTime& end, BOOL bRedraw) {
    COleDateTime s, e;
    if (start < end || IsOneDay(start, end)) {
        s = RuzaWeekRowsAt(start, 0, 0, 0);
        e = RuzaWeekRowsAt(end, 23, 59, 59);
    } else {
        e = RuzaWeekRowsAt(end, 0, 0, 0);
        s = RuzaWeekRowsAt(start, 23, 59, 59);
    }
    // A date that does not convert keeps the selection as it is.
    if (s.GetStatus() != COleDateTime::valid || e.GetStatus() != COleDateTime::valid) return;
    // The qualified call matters: the week view overrides SetSelection to come here, so a virtual
    // call would recurse without end.
    CRuzaPlannerView::SetSelection(s, e, bRedraw);
}

BOOL CRuzaPlannerView::ScrollByWeeks(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    const int old = m_nScrollOffset;
    int next = old;
    switch (nSBCode) {
        case SB_LINEUP: next = old - 1; break;
        case SB_LINEDOWN: next = old + 1; break;
        case SB_PAGEUP: next = old - m_nScrollPage; break;
        case SB_PAGEDOWN: next = old + m_nScrollPage; break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: next = (int)nPos; break;
        case SB_TOP: next = 0; break;
        case SB_BOTTOM: next = m_nScrollTotal; break;
        default: return FALSE;
    }
    // Thumb codes give an absolute position and the others a step. From 25, a thumb at 28 moves
    // the dates by 21 days.
    if (next == old) return FALSE;
    // The position is not clamped: it counts weeks, and the dates move by
    // seven days per step whatever it reads. Our own: a move that would
    // take the range past either end of the calendar is refused.
    const COleDateTimeSpan span((double)(next - old) * 7.0);
    const COleDateTime start = m_DateStart + span;
    const COleDateTime end = m_DateEnd + span;
    if (start.GetStatus() != COleDateTime::valid || end.GetStatus() != COleDateTime::valid ||
        start < CRuzaPlannerManagerCtrl::GetMinDate() || end > CRuzaPlannerManagerCtrl::GetMaxDate())
        return FALSE;
    // State changes only after both ends have passed the test, so a refused move leaves position,
    // dates and selection untouched. OnWholeDayKey relies on the FALSE result to stop there.
    m_nScrollOffset = next;
    m_Date = RuzaPlannerDateOnly(m_Date + span);
    m_DateStart = start;
    m_DateEnd = end;
    // Shifting both ends by whole weeks keeps the selected weekdays. The query follows, once the
    // range has its new dates.
    SetSelection(m_SelectionStart + span, m_SelectionEnd + span, TRUE);
    QueryAppointments();
    return CRuzaPlannerView::OnVScroll(nSBCode, nPos, pScrollBar);
}

// Returns TRUE for the keys it handles, even when nothing moved. arrowTarget is still read after
// OnVScroll has shifted the selection, so a caller must pass a copy and not m_SelectionEnd itself.
BOOL CRuzaPlannerView::OnWholeDayKey(UINT nChar, const COleDateTime& weekFirst, const COleDateTime& arrowTarget) {
    const BOOL shift = ::GetKeyState(VK_SHIFT) < 0;
    switch (nChar) {
        case VK_PRIOR:
        case VK_NEXT:
            OnVScroll(nChar == VK_PRIOR ? SB_PAGEUP : SB_PAGEDOWN, 0, NULL);
            // Scrolling moved m_Date along, so the selection becomes that single day. If the
            // scroll was refused, the current day is selected.
            SetSelection(m_Date, m_Date, TRUE);
            return TRUE;
        case VK_HOME:
        case VK_END: {
            COleDateTime s = weekFirst;
            if (nChar == VK_END) s += COleDateTimeSpan(6, 0, 0, 0);
            if (s.GetStatus() != COleDateTime::valid) return TRUE;
            if (!shift) {
                m_Date = RuzaPlannerDateOnly(s);
            } else if (nChar == VK_HOME) {
                // With Shift, Home selects from the week's first day to the old date: with m_Date
                // on the 14th and the week starting on the 11th, m_Date becomes the 11th and s the
                // 14th.
                std::swap(m_Date, s);
                m_Date = RuzaPlannerDateOnly(m_Date);
            } else {
                // With Shift, End selects from the day of the selection's end to the week's last
                // day.
                m_Date = RuzaPlannerDateOnly(m_SelectionEnd);
            }
            SetSelection(m_Date, s, TRUE);
            return TRUE;
        }
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN: {
            const COleDateTime& s = arrowTarget;
            if (s.GetStatus() != COleDateTime::valid) return TRUE;
            BOOL scrolled = FALSE;
            if (s < m_DateStart) {
                // Our own: at the calendar's first week nothing moves.
                if (!OnVScroll(SB_LINEUP, 0, NULL)) return TRUE;
                scrolled = TRUE;
            } else if (s >= RuzaPlannerDateOnly(m_DateStart) + COleDateTimeSpan(GetViewDuration(), 0, 0, 0)) {
                if (!OnVScroll(SB_LINEDOWN, 0, NULL)) return TRUE;
                scrolled = TRUE;
            }
            // After a scroll Shift is ignored, and only the target day is selected.
            if (!shift || scrolled) {
                m_Date = RuzaPlannerDateOnly(s);
                SetSelection(s, s, TRUE);
            } else {
                // The selection's start stays as the anchor and only its end moves; m_Date follows
                // only when the target is not later than it.
                SetSelection(m_SelectionStart, s, TRUE);
                if (s <= m_Date) m_Date = RuzaPlannerDateOnly(s);
            }
            return TRUE;
        }
        default: return FALSE;
    }
}

void CRuzaPlannerView::AddCornerDownRect(UINT nType, const CRect& rectDay) {
    // Type 0 adds nothing: these views have a down icon only, set into the bottom right corner of
    // the day.
    if (nType == 0 || m_pPlanner == NULL) return;
    const CSize icon = m_pPlanner->GetUpDownIconSize();
    m_DownRects.Add(CRect(rectDay.right - icon.cx, rectDay.bottom - icon.cy, rectDay.right, rectDay.bottom));
}

void CRuzaPlannerView::UpdateToolTipsIfNeeded() {
    if (!m_bUpdateToolTipInfo || m_pPlanner == NULL) return;
    // Cleared before the call, so a relayout during it can raise the flag again without being
    // lost. Without a planner the flag stays set for later.
    m_bUpdateToolTipInfo = FALSE;
    m_pPlanner->UpdateToolTips();
}

BOOL CRuzaPlannerView::BeginWholeDayLayout() {
    const auto* queried = GetQueryedAppointments();
    const INT_PTR nQueried = queried != NULL ? queried->GetSize() : 0;
    // Nothing to place, or rectangles that do not match the range: icons from the previous layout
    // are cleared and the caller stops.
    if ((nQueried == 0 && m_DragAppointments.GetSize() == 0) || m_ViewRects.GetSize() != GetViewDuration()) {
        ClearVisibleUpDownIcons();
        return FALSE;
    }
    if (IsDraggedPass())
        for (INT_PTR k = 0; k < m_DragAppointments.GetSize(); ++k) m_DragAppointments[k]->ResetDraw();
    // Drawing data is reset for all queried appointments first, so one that gets no row in this
    // pass keeps no old rectangle.
    for (INT_PTR k = 0; k < nQueried; ++k)
        if ((*queried)[k] != NULL) (*queried)[k]->ResetDraw();
    return TRUE;
}

int CRuzaPlannerView::HitTestDayCaption(int nArea, const CPoint& point) const {
    if (nArea != HitClient) return nArea;
    const int n = std::min<int>(GetViewDuration(), (int)m_ViewRects.GetSize());
    for (int i = 0; i < n; ++i) {
        CRect c = m_ViewRects[i];
        // PtInRect excludes the right and bottom edges, so the extra pixel makes the grid line
        // belong to the cell before it.
        c.right++;
        c.bottom++;
        if (!c.PtInRect(point)) continue;
        // The caption is the top row of the cell, or the whole cell if that is lower. With a row
        // height of 18, offset 17 is caption and 18 is client.
        c.bottom = c.top + std::min(c.Height(), m_nRowHeight);
        return c.PtInRect(point) ? HitDayCaption : HitClient;
    }
    return HitClient;
}

BOOL CRuzaPlannerView::CancelCaptureByKey() {
    if (m_pCapturedAppointment == NULL) return FALSE;
    if (m_pPlanner != NULL && m_pPlanner->GetSafeHwnd() != NULL)
        ::SendMessage(m_pPlanner->GetSafeHwnd(), WM_CANCELMODE, 0, 0);
    return TRUE;
}
