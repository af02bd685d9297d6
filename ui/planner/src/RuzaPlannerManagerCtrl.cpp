#include "ui/planner/RuzaPlannerManagerCtrl.h"

#include "afx/oledataobject.h"
#include "ui/planner/RuzaRecurrenceRuleDaily.h"
#include "ui/planner/RuzaRecurrenceRuleMonthly.h"
#include "ui/planner/RuzaRecurrenceRuleRegistrator.h"
#include "ui/planner/RuzaRecurrenceRuleWeekly.h"
#include "ui/planner/RuzaRecurrenceRuleYearly.h"

IMPLEMENT_DYNCREATE(CRuzaPlannerManagerCtrl, CRuzaWnd)

const UINT RUZA_PLANNER_ADD_APPOINTMENT = ::RegisterWindowMessage(_T("RUZA_PLANNER_ADD_APPOINTMENT"));
const UINT RUZA_PLANNER_BEFORE_UPDATE_APPOINTMENT = ::RegisterWindowMessage(_T("RUZA_PLANNER_BEFORE_UPDATE_APPOINTMENT"));
const UINT RUZA_PLANNER_UPDATE_APPOINTMENT = ::RegisterWindowMessage(_T("RUZA_PLANNER_UPDATE_APPOINTMENT"));
const UINT RUZA_PLANNER_UPDATED_ALL_APPOINTMENTS = ::RegisterWindowMessage(_T("RUZA_PLANNER_UPDATED_ALL_APPOINTMENTS"));
const UINT RUZA_PLANNER_REMOVE_APPOINTMENT = ::RegisterWindowMessage(_T("RUZA_PLANNER_REMOVE_APPOINTMENT"));
const UINT RUZA_PLANNER_REMOVE_ALL_APPOINTMENTS = ::RegisterWindowMessage(_T("RUZA_PLANNER_REMOVE_ALL_APPOINTMENTS"));
const UINT RUZA_PLANNER_BEFORE_SELECT_APPOINTMENT = ::RegisterWindowMessage(_T("RUZA_PLANNER_BEFORE_SELECT_APPOINTMENT"));
const UINT RUZA_PLANNER_SELECT_APPOINTMENT = ::RegisterWindowMessage(_T("RUZA_PLANNER_SELECT_APPOINTMENT"));
const UINT RUZA_PLANNER_TYPE_CHANGED = ::RegisterWindowMessage(_T("RUZA_PLANNER_TYPE_CHANGED"));
const UINT RUZA_PLANNER_DATE_CHANGED = ::RegisterWindowMessage(_T("RUZA_PLANNER_DATE_CHANGED"));
const UINT RUZA_PLANNER_RESOURCEID_CHANGED = ::RegisterWindowMessage(_T("RUZA_PLANNER_RESOURCEID_CHANGED"));
const UINT RUZA_PLANNER_LBUTTONDBLCLK = ::RegisterWindowMessage(_T("RUZA_PLANNER_LBUTTONDBLCLK"));
const UINT RUZA_PLANNER_KEYDOWN = ::RegisterWindowMessage(_T("RUZA_PLANNER_KEYDOWN"));
const UINT RUZA_PLANNER_ICONUPDOWN_CLICK = ::RegisterWindowMessage(_T("RUZA_PLANNER_ICONUPDOWN_CLICK"));
const UINT RUZA_PLANNER_DAYCAPTION_CLICK = ::RegisterWindowMessage(_T("RUZA_PLANNER_DAYCAPTION_CLICK"));
const UINT RUZA_PLANNER_WEEKCAPTION_CLICK = ::RegisterWindowMessage(_T("RUZA_PLANNER_WEEKCAPTION_CLICK"));
const UINT RUZA_PLANNER_DROP_APPOINTMENTS = ::RegisterWindowMessage(_T("RUZA_PLANNER_DROP_APPOINTMENTS"));
const UINT RUZA_PLANNER_DRAG_APPOINTMENTS = ::RegisterWindowMessage(_T("RUZA_PLANNER_DRAG_APPOINTMENTS"));
const UINT RUZA_PLANNER_BEGIN_CHANGE_OPERATION = ::RegisterWindowMessage(_T("RUZA_PLANNER_BEGIN_CHANGE_OPERATION"));
const UINT RUZA_PLANNER_END_CHANGE_OPERATION = ::RegisterWindowMessage(_T("RUZA_PLANNER_END_CHANGE_OPERATION"));

CRuzaPlannerManagerCtrl::CRuzaPlannerManagerCtrl() {
    RegisterRule(RUNTIME_CLASS(CRuzaRecurrenceRuleDaily));
    RegisterRule(RUNTIME_CLASS(CRuzaRecurrenceRuleWeekly));
    RegisterRule(RUNTIME_CLASS(CRuzaRecurrenceRuleMonthly));
    RegisterRule(RUNTIME_CLASS(CRuzaRecurrenceRuleYearly));
}

BOOL CRuzaPlannerManagerCtrl::RegisterRule(CRuntimeClass* pClass) {
    return CRuzaRecurrenceRuleRegistrator::GetInstance().RegisterRule(pClass);
}

BOOL CRuzaPlannerManagerCtrl::UpdateAppointment(CRuzaAppointment* pApp, const COleDateTime&, BOOL, BOOL) {
    if (pApp == NULL) return FALSE;
    CWnd* pOwner = GetSafeHwnd() != NULL ? GetParent() : NULL;
    if (pOwner == NULL) return TRUE;
    if (pOwner->SendMessage(RUZA_PLANNER_BEFORE_UPDATE_APPOINTMENT, 0, (LPARAM)pApp) == -1) return FALSE;
    // The owner may have destroyed the control: it is not touched again.
    ::SendMessage(pOwner->GetSafeHwnd(), RUZA_PLANNER_UPDATE_APPOINTMENT, 0, (LPARAM)pApp);
    return TRUE;
}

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
