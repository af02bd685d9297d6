#include "ui/planner/RuzaPlannerManagerCtrl.h"

#include "afx/oledataobject.h"

IMPLEMENT_DYNCREATE(CRuzaPlannerManagerCtrl, CRuzaWnd)

CLIPFORMAT CRuzaPlannerManagerCtrl::GetClipboardFormat() {
    static const CLIPFORMAT format = (CLIPFORMAT)::RegisterClipboardFormat(_T("RuzaPlannerManagerClpFmt"));
    return format;
}

BOOL CRuzaPlannerManagerCtrl::IsAppointmentDataAvailable(COleDataObject* pDataObject) {
    return pDataObject != NULL && pDataObject->IsDataAvailable(GetClipboardFormat());
}

BOOL CRuzaPlannerManagerCtrl::OnDropAppointmentToCalendar(COleDataObject* pDataObject, DROPEFFECT dropEffect,
                                                          const COleDateTime& date) {
    if (m_bReadOnly || (dropEffect != DROPEFFECT_MOVE && dropEffect != DROPEFFECT_COPY)) return FALSE;
    if (date.GetStatus() != COleDateTime::valid || !IsAppointmentDataAvailable(pDataObject)) return FALSE;
    m_dateDrop = date;
    HGLOBAL block = pDataObject->GetGlobalData(GetClipboardFormat());
    const BOOL read = block != NULL && ::GlobalSize(block) > 0;
    if (block != NULL) ::GlobalFree(block);
    if (read) m_dateLastDrop = m_dateDrop;
    m_dateDrop = COleDateTime();
    return read;
}
