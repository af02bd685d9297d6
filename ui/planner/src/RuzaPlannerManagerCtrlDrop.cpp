// The planner control as a drop target: drops from another control or
// program and an attached calendar's drops on its days.
#include "ui/planner/RuzaPlannerManagerCtrl.h"

#include "afx/oledataobject.h"
#include "core/exceptions.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/grid/RuzaVariantHelpers.h"
#include "ui/planner/RuzaAppointment.h"
#include "ui/planner/RuzaPlannerTime.h"
#include "ui/planner/RuzaPlannerView.h"

#include <memory>

namespace {
BOOL RuzaPlannerDropIsDayLike(int nType) {
    return nType == CRuzaPlannerManagerCtrl::TypeDay || nType == CRuzaPlannerManagerCtrl::TypeWorkWeek ||
           nType == CRuzaPlannerManagerCtrl::TypeMulti;
}

// -1 leaves the all-day state alone.
constexpr int kRuzaPlannerDropKeepAllDay = -1;
}  // namespace

BOOL CRuzaPlannerManagerCtrl::ReadDropped(COleDataObject* pDataObject, XAppointmentArray& apps, int nViewType,
                                          const COleDateTime& dtTo) {
    if (!IsAppointmentDataAvailable(pDataObject)) return FALSE;
    std::unique_ptr<CFile> file;
    try {
        file.reset(pDataObject->GetFileData(GetClipboardFormat()));
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
    if (file == nullptr) return FALSE;
    return SerializeFrom(*file, apps, nViewType, dtTo);
}

BOOL CRuzaPlannerManagerCtrl::AddDropped(XAppointmentArray& apps, UINT nResource, BOOL bSetResource, int nAllDay,
                                         const COleDateTime& dropDate, COleDateTime* pStart, COleDateTime* pEnd) {
    const CRuzaWindowGuard guard(this);
    BOOL bAlive = TRUE;
    for (INT_PTR i = 0; i < apps.GetSize(); ++i) {
        CRuzaAppointment* pApp = apps[i];
        apps[i] = NULL;
        if (pApp == NULL) continue;
        if (!bAlive) {
            delete pApp;
            continue;
        }
        if (pApp->IsRecurrenceClone()) pApp->RemoveRecurrence();
        if (bSetResource) pApp->SetResourceID(nResource);
        if (nAllDay != kRuzaPlannerDropKeepAllDay) {
            const BOOL bHorizontal = pApp->IsAllDay() || pApp->IsMultiDay();
            if (bHorizontal && nAllDay == FALSE) {
                pApp->SetAllDay(FALSE);
                pApp->SetInterval(dropDate, dropDate);
            } else if (!bHorizontal && nAllDay == TRUE) {
                pApp->SetAllDay(TRUE);
                pApp->SetInterval(dropDate, dropDate);
            }
        }
        // Read before the add, which hands the appointment to the storage.
        const COleDateTime start = pApp->GetStart(), finish = pApp->GetFinish();
        if (AddAppointment(pApp, FALSE, FALSE)) {
            if (pStart != NULL) *pStart = start;
            if (pEnd != NULL) *pEnd = finish;
        } else {
            // Refused by the owner or the storage: nobody else holds it.
            delete pApp;
        }
        bAlive = guard.IsAlive();
    }
    return bAlive;
}

DROPEFFECT CRuzaPlannerManagerCtrl::OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
    return OnDragOver(pDataObject, dwKeyState, point);
}

DROPEFFECT CRuzaPlannerManagerCtrl::OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
    if (m_bReadOnly || m_pCurrentView == NULL || !IsAppointmentDataAvailable(pDataObject)) return DROPEFFECT_NONE;
    const DROPEFFECT effect = m_pCurrentView->GetDropEffect(dwKeyState, point);
    if (!m_bDragDrop) {
        m_dragEffect = effect;
        return effect;
    }
    // The own drag: the view follows the pointer; Ctrl switches copy and
    // move on the way.
    const BOOL bMoved = m_pCurrentView->TrackDrag(point);
    if (bMoved || effect != m_dragEffect) {
        m_dragEffect = effect;
        m_pCurrentView->AdjustAppointments();
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    }
    return m_dragEffect;
}

void CRuzaPlannerManagerCtrl::OnDragLeave() {
    m_dragEffect = DROPEFFECT_NONE;
    if (m_pCurrentView != NULL) m_pCurrentView->ClearDraggedAppointments();
}

BOOL CRuzaPlannerManagerCtrl::OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) {
    if (dropEffect != DROPEFFECT_MOVE && dropEffect != DROPEFFECT_COPY) return FALSE;
    if (m_bReadOnly || m_pCurrentView == NULL || GetSafeHwnd() == NULL) return FALSE;
    if (!IsAppointmentDataAvailable(pDataObject)) return FALSE;
    if (m_bDragDrop) return OnDropOwn(pDataObject, dropEffect, point);
    // A drop from elsewhere lands on the date under the point.
    const COleDateTime target = m_pCurrentView->GetDateFromPoint(point);
    if (target.m_dt == 0.0) return FALSE;
    const CRuzaWindowGuard guard(this);
    m_dateDrop = target;
    if (!StartChangeOperation(ChangeDrop, FALSE)) {
        if (!guard.IsAlive()) return FALSE;
        m_dateDrop = COleDateTime();
        AdjustLayout(TRUE);
        return FALSE;
    }
    m_pCurrentView->ClearDraggedAppointments();
    XAppointmentArray apps;
    BOOL bResult = ReadDropped(pDataObject, apps, m_Type, target);
    if (bResult) {
        const UINT nResource = m_pCurrentView->GetResourceIDFromPoint(point);
        const UINT nOldResource = m_pCurrentView->GetCurrentResourceID();
        const BOOL bDayLike = RuzaPlannerDropIsDayLike(m_Type);
        const int nHit = bDayLike ? m_pCurrentView->HitTestArea(point) : CRuzaPlannerView::HitNowhere;
        const BOOL bAllDayArea = nHit == CRuzaPlannerView::HitHeader || nHit == CRuzaPlannerView::HitAllDay ||
                                 nHit == CRuzaPlannerView::HitResourceCaption;
        COleDateTime s = GetSelectionStart(), e = GetSelectionEnd();
        if (!AddDropped(apps, nResource, TRUE, bDayLike ? bAllDayArea : kRuzaPlannerDropKeepAllDay, target, &s, &e))
            return FALSE;
        CRuzaPlannerView* pView = m_pCurrentView;
        if (pView != NULL) {
            if (bDayLike) {
                if (OleDateTimeEquals(s, e)) e = e + pView->GetMinimumSpan();
                e = e - COleDateTimeSpan(0, 0, 0, 1);
            } else {
                s = RuzaPlannerDateOnly(s);
                e = RuzaPlannerDateOnly(e);
            }
            UINT nShown = nResource;
            if (!pView->SetCurrentResourceID(nResource, FALSE, FALSE)) nShown = nOldResource;
            pView->SetSelection(s, e, FALSE);
            ClearAppointmentSelection(FALSE);
            if (!guard.IsAlive()) return FALSE;
            QueryAppointments();
            if (!guard.IsAlive()) return FALSE;
            AdjustLayout(TRUE);
            UpdateCalendarsState(NULL);
            if (m_bNotifyParent) {
                NotifyParent(RUZA_PLANNER_UPDATED_ALL_APPOINTMENTS, 0, 0, TRUE);
                if (!Notify(RUZA_PLANNER_DROP_APPOINTMENTS, 0, 0)) return TRUE;
                if (nShown != nOldResource && !Notify(RUZA_PLANNER_RESOURCEID_CHANGED, nOldResource, nShown))
                    return TRUE;
            }
        }
        m_dateLastDrop = target;
    }
    m_dateDrop = COleDateTime();
    StartChangeOperation(ChangeNone, bResult);
    return bResult;
}

BOOL CRuzaPlannerManagerCtrl::OnDropAppointmentToCalendar(COleDataObject* pDataObject, DROPEFFECT dropEffect,
                                                          const COleDateTime& date) {
    if (m_bReadOnly || (dropEffect != DROPEFFECT_MOVE && dropEffect != DROPEFFECT_COPY)) return FALSE;
    if (date.GetStatus() != COleDateTime::valid || !IsAppointmentDataAvailable(pDataObject)) return FALSE;
    const CRuzaWindowGuard guard(this);
    const BOOL bWindow = GetSafeHwnd() != NULL;
    m_dateDrop = RuzaPlannerDateOnly(date);
    if (!StartChangeOperation(ChangeDrop, FALSE)) {
        if (bWindow && !guard.IsAlive()) return FALSE;
        m_dateDrop = COleDateTime();
        return FALSE;
    }
    if (m_pCurrentView != NULL) m_pCurrentView->ClearDraggedAppointments();
    XAppointmentArray apps;
    // Whole days, the times kept.
    const BOOL bResult = ReadDropped(pDataObject, apps, TypeWeek, m_dateDrop);
    if (bResult) {
        const COleDateTime dropDate = m_dateDrop;
        if (!AddDropped(apps, 0, FALSE, kRuzaPlannerDropKeepAllDay, dropDate, NULL, NULL)) return FALSE;
        ClearAppointmentSelection(FALSE);
        if (bWindow && !guard.IsAlive()) return FALSE;
        QueryAppointments();
        if (bWindow && !guard.IsAlive()) return FALSE;
        SetDate(dropDate, FALSE);
        if (bWindow && !guard.IsAlive()) return FALSE;
        AdjustLayout(TRUE);
        UpdateCalendarsState(NULL);
        m_dateLastDrop = dropDate;
        if (m_bNotifyParent && bWindow) {
            if (!Notify(RUZA_PLANNER_UPDATED_ALL_APPOINTMENTS, 0, 0)) return TRUE;
            if (!Notify(RUZA_PLANNER_DROP_APPOINTMENTS, 0, 0)) return TRUE;
        }
    }
    m_dateDrop = COleDateTime();
    StartChangeOperation(ChangeNone, bResult);
    return bResult;
}
