/*
 * Receives OLE drags for either a planner or a calendar and forwards them to whichever was
 * registered, with the planner taking precedence. Entering, moving and dropping are refused at
 * once unless the data has the planner's clipboard format. For a planner it also runs edge
 * scrolling, using the base class's timer fields to remember direction and time between calls.
 */
#include "ui/controls/RuzaPlannerDropTarget.h"

#include "ui/controls/RuzaCalendar.h"
#include "ui/planner/RuzaPlannerManagerCtrl.h"
#include "core/sync.h"

BOOL CRuzaPlannerDropTarget::Register(CRuzaPlannerManagerCtrl* planner) {
    // The pointer is stored before registration, so passing null clears the target and returns
    // FALSE.
    m_pPlanner = planner;
    return planner != nullptr && COleDropTarget::Register(planner);
}

BOOL CRuzaPlannerDropTarget::RegisterCalendar(CRuzaCalendar* calendar) {
    m_pCalendar = calendar;
    return calendar != nullptr && COleDropTarget::Register(calendar);
}

DROPEFFECT CRuzaPlannerDropTarget::OnDragEnter(CWnd*, COleDataObject* pDataObject, DWORD dwKeyState,
                                               CPoint point) {
    if (!CRuzaPlannerManagerCtrl::IsAppointmentDataAvailable(pDataObject)) return DROPEFFECT_NONE;
    if (m_pPlanner != nullptr) return m_pPlanner->OnDragEnter(pDataObject, dwKeyState, point);
    return m_pCalendar != nullptr ? m_pCalendar->OnDragEnter(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

DROPEFFECT CRuzaPlannerDropTarget::OnDragOver(CWnd*, COleDataObject* pDataObject, DWORD dwKeyState,
                                              CPoint point) {
    if (!CRuzaPlannerManagerCtrl::IsAppointmentDataAvailable(pDataObject)) return DROPEFFECT_NONE;
    if (m_pPlanner != nullptr) return m_pPlanner->OnDragOver(pDataObject, dwKeyState, point);
    return m_pCalendar != nullptr ? m_pCalendar->OnDragOver(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

BOOL CRuzaPlannerDropTarget::OnDrop(CWnd*, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) {
    if (!CRuzaPlannerManagerCtrl::IsAppointmentDataAvailable(pDataObject)) return FALSE;
    if (m_pPlanner != nullptr) return m_pPlanner->OnDrop(pDataObject, dropEffect, point);
    return m_pCalendar != nullptr && m_pCalendar->OnDrop(pDataObject, dropEffect, point);
}

// There is no data object to test here, so the leave is forwarded even for a drag that was refused
// on entry.
void CRuzaPlannerDropTarget::OnDragLeave(CWnd*) {
    if (m_pPlanner != nullptr) m_pPlanner->OnDragLeave();
    if (m_pCalendar != nullptr) m_pCalendar->OnDragLeave();
}

DROPEFFECT CRuzaPlannerDropTarget::OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point) {
    if (m_pPlanner == nullptr) return DROPEFFECT_NONE;
    const DROPEFFECT answer = m_pPlanner->OnDragScroll(dwKeyState, point);
    // Any answer other than DROPEFFECT_SCROLL is the planner's own decision and ends the work
    // here; that value asks for the edge scrolling below.
    if (answer != DROPEFFECT_SCROLL) return answer;
    CRect rect;
    m_pPlanner->GetDragScrollRect(rect);
    CRect inner = rect;
    inner.DeflateRect(nScrollInset, nScrollInset);
    // Low byte horizontal, high byte vertical: 0 up or left, 1 down or right.
    UINT code = 0xFFFF;
    // Only the band of nScrollInset pixels inside the edge scrolls; points further in or outside
    // the rectangle do not.
    if (rect.PtInRect(point) && !inner.PtInRect(point)) {
        BYTE horz = 0xFF, vert = 0xFF;
        if (point.x < inner.left) horz = SB_LINEUP;
        else if (point.x >= inner.right) horz = SB_LINEDOWN;
        if (point.y < inner.top) vert = SB_LINEUP;
        else if (point.y >= inner.bottom) vert = SB_LINEDOWN;
        // The top left corner gives 0x0000; the right edge alone gives 0xFF01, where 0xFF means no
        // movement on that axis.
        code = MAKEWORD(horz, vert);
        // The FALSE argument only asks whether scrolling is possible; the real scroll passes TRUE
        // further down.
        if (!m_pPlanner->OnScroll(code, 0, FALSE)) code = 0xFFFF;
    }
    if (m_nTimerID == 0xFFFF && code != 0xFFFF && m_lpDataObject != nullptr) {
        // Scrolling starts: the dragged appointments are loaded again.
        COleDataObject data;
        // FALSE leaves the release of the data object to its owner, since this wrapper is only a
        // temporary view of it.
        data.Attach(m_lpDataObject, FALSE);
        OnDragEnter(pWnd, &data, dwKeyState, point);
    }
    if (code == 0xFFFF) {
        // Resetting the code makes the next visit to the edge count as a new start, with the full
        // first delay.
        m_nTimerID = 0xFFFF;
        return DROPEFFECT_NONE;
    }
    const DWORD now = ::GetTickCount();
    // A new direction restarts the wait with the longer-lived start value nScrollDelay;
    // nScrollInterval applies after the first step.
    if (code != m_nTimerID) {
        m_dwLastTick = now;
        m_nScrollDelay = nScrollDelay;
    }
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms.
    if (now - m_dwLastTick > m_nScrollDelay) {
        m_pPlanner->OnScroll(code, 0, TRUE);
        m_dwLastTick = now;
        m_nScrollDelay = nScrollInterval;
    }
    m_nTimerID = code;
    // The scroll bit is joined by copy when Ctrl is held and by move otherwise.
    return DROPEFFECT_SCROLL | ((dwKeyState & MK_CONTROL) != 0 ? DROPEFFECT_COPY : DROPEFFECT_MOVE);
}
