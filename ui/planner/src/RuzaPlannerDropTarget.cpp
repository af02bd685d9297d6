#include "ui/planner/RuzaPlannerDropTarget.h"

#include "ui/controls/RuzaCalendar.h"
#include "ui/planner/RuzaPlannerManagerCtrl.h"

BOOL CRuzaPlannerDropTarget::Register(CRuzaPlannerManagerCtrl* planner) {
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

void CRuzaPlannerDropTarget::OnDragLeave(CWnd*) {
    if (m_pPlanner != nullptr) m_pPlanner->OnDragLeave();
    if (m_pCalendar != nullptr) m_pCalendar->OnDragLeave();
}

DROPEFFECT CRuzaPlannerDropTarget::OnDragScroll(CWnd*, DWORD, CPoint) { return DROPEFFECT_NONE; }
