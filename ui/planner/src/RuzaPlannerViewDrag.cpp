// A view's side of a drag over the control: the dragged copies are read
// afresh from the data object whenever the place or the effect under the
// pointer changes, and the view tells the control how much to lay out again.
#include "ui/planner/RuzaPlannerView.h"

#include "afx/oledataobject.h"
#include "core/exceptions.h"
#include "core/file.h"
#include "ui/planner/RuzaAppointment.h"
#include "ui/planner/RuzaAppointmentStorage.h"
#include "ui/planner/RuzaPlannerManagerCtrl.h"

#include <memory>

// Rebuilds the appointments shown during a drag from the dragged data. OnDragOver works out the
// effect and the date under the pointer and calls ReadDragged when either has changed. ReadDragged
// empties the drag storage, reads the copies, shifts them by the distance from m_dtCaptureStart to
// m_dtCaptureCurrent if the drag began in this control, and queries the shown range into
// m_DragAppointments. So m_dtCaptureCurrent has to be set before the call. The outcome reaches the
// control as the returned effect and m_nDragChanged.
CRuzaPlannerView::XDragRead CRuzaPlannerView::ReadDragged(COleDataObject* pDataObject, DWORD dwKeyState,
                                                           CPoint point, DROPEFFECT& effect, int nBand) {
    if (m_pDragAppointments != NULL)
        m_pDragAppointments->RemoveAll();
    else
        m_pDragAppointments = static_cast<CRuzaAppointmentStorage*>(RUNTIME_CLASS(CRuzaAppointmentStorage)->CreateObject());
    // This list is filled from the storage and must be emptied with it. With a NULL data object
    // the call ends here as a plain clearing.
    m_DragAppointments.RemoveAll();
    if (m_pPlanner == NULL || pDataObject == NULL || m_pDragAppointments == NULL) return XDragRead::NoData;
    std::unique_ptr<CFile> file;
    try {
        file.reset(pDataObject->GetFileData(CRuzaPlannerManagerCtrl::GetClipboardFormat()));
    } catch (CException* e) {
        e->Delete();
    }
    if (file == nullptr) return XDragRead::NoData;
    const BOOL own = m_pPlanner->IsDragDrop();
    CArray<CRuzaAppointment*, CRuzaAppointment*> apps;
    const BOOL read =
        CRuzaPlannerManagerCtrl::SerializeFrom(*file, apps, m_pPlanner->GetType(), own ? COleDateTime() : m_dtCaptureCurrent);
    file.reset();
    if (!read) return XDragRead::Failed;
    // The span passed on is positive and the direction separate: from 10:00 to 11:30 gives 1:30
    // forward, from 11:30 to 10:00 gives 1:30 back.
    if (own && !OleDateTimeSame(m_dtCaptureStart, m_dtCaptureCurrent) &&
        m_dtCaptureStart.GetStatus() == COleDateTime::valid && m_dtCaptureCurrent.GetStatus() == COleDateTime::valid) {
        const BOOL forward = m_dtCaptureStart < m_dtCaptureCurrent;
        CRuzaPlannerManagerCtrl::MoveAppointments(
            apps, forward ? m_dtCaptureCurrent - m_dtCaptureStart : m_dtCaptureStart - m_dtCaptureCurrent, forward);
    }
    for (INT_PTR i = 0; i < apps.GetSize(); ++i) {
        CRuzaAppointment* pApp = apps[i];
        // From here pApp alone holds the appointment; it goes either to the storage or, when Add
        // refuses it, to delete.
        apps[i] = NULL;
        if (pApp == NULL) continue;
        pApp->SetSelected(TRUE);
        if (nBand >= 0) {
            const BOOL horizontal = pApp->IsAllDay() || pApp->IsMultiDay();
            // Band 0 turns an all-day or multi-day appointment into a timed one and band 1 does
            // the reverse, both with an empty interval at the date under the pointer. A negative
            // band changes nothing.
            if (horizontal && nBand == 0) {
                pApp->SetAllDay(FALSE);
                pApp->SetInterval(m_dtCaptureCurrent, m_dtCaptureCurrent);
            } else if (!horizontal && nBand == 1) {
                pApp->SetAllDay(TRUE);
                pApp->SetInterval(m_dtCaptureCurrent, m_dtCaptureCurrent);
            }
            pApp->SetResourceID(m_nCaptureResource);
        }
        // Our own: a series' master would make occurrences the drag storage
        // does not own; its copy is shown as a plain appointment.
        if (pApp->IsRecurrence() && !pApp->IsRecurrenceClone()) pApp->RemoveRecurrence();
        if (!m_pDragAppointments->Add(pApp)) delete pApp;
    }
    m_pDragAppointments->Query(m_DragAppointments, m_DateStart, m_DateEnd);
    // Asked again now that the copies are in place; a refusal at this point drops them.
    const DROPEFFECT effect2 = GetDragEffect(dwKeyState, point);
    if (effect2 != effect) {
        effect = effect2;
        if (effect == DROPEFFECT_NONE) {
            m_pDragAppointments->RemoveAll();
            m_DragAppointments.RemoveAll();
            return XDragRead::Refused;
        }
    }
    return XDragRead::Read;
}

DROPEFFECT CRuzaPlannerView::OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
    DROPEFFECT effect = GetDropEffect(dwKeyState, point);
    const BOOL effectChanged = m_pPlanner == NULL || effect != m_pPlanner->GetDragDropEffect();
    const BOOL unmovedBefore = IsCaptureMatched();
    m_nDragChanged = 0;
    BOOL dateChanged = FALSE;
    if (effect != DROPEFFECT_NONE) {
        const COleDateTime date = GetDateFromPoint(point);
        // A zero date means no date under the pointer, and the last one is kept.
        if (!OleDateTimeSame(date, COleDateTime(0.0)) && !OleDateTimeSame(date, m_dtCaptureCurrent)) {
            m_dtCaptureCurrent = date;
            dateChanged = TRUE;
        }
    }
    BOOL rebuilt = FALSE;
    if (effectChanged || dateChanged) {
        if (effect == DROPEFFECT_NONE) {
            ReadDragged(NULL, dwKeyState, point, effect, -1);
            m_nDragChanged = 1;
            return DROPEFFECT_NONE;
        }
        switch (ReadDragged(pDataObject, dwKeyState, point, effect, -1)) {
            case XDragRead::NoData: return DROPEFFECT_NONE;
            case XDragRead::Refused: m_nDragChanged = 1; return DROPEFFECT_NONE;
            // A failed read goes on as rebuilt too, since the earlier copies are gone and the
            // layout has to follow.
            default: break;
        }
        rebuilt = TRUE;
    }
    if (rebuilt || IsCaptureMatched() != unmovedBefore) m_nDragChanged = 1;
    return effect;
}
