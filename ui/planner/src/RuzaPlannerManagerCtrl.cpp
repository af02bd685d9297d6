#include "ui/planner/RuzaPlannerManagerCtrl.h"

#include "afx/oledataobject.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/planner/RuzaAppointmentMultiStorage.h"
#include "ui/planner/RuzaAppointmentStorage.h"
#include "ui/planner/RuzaPlannerClockIcons.h"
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

CRuzaPlannerManagerCtrl::CRuzaPlannerManagerCtrl(CRuntimeClass* pStorageClass, CRuntimeClass* pClockIconsClass) {
    GetClipboardFormat();
    SetStorage(pStorageClass, TRUE);
    SetClockIcons(pClockIconsClass, TRUE);
    RegisterRule(RUNTIME_CLASS(CRuzaRecurrenceRuleDaily));
    RegisterRule(RUNTIME_CLASS(CRuzaRecurrenceRuleWeekly));
    RegisterRule(RUNTIME_CLASS(CRuzaRecurrenceRuleMonthly));
    RegisterRule(RUNTIME_CLASS(CRuzaRecurrenceRuleYearly));
}

BOOL CRuzaPlannerManagerCtrl::RegisterRule(CRuntimeClass* pClass) {
    return CRuzaRecurrenceRuleRegistrator::GetInstance().RegisterRule(pClass);
}

CRuzaPlannerManagerCtrl::~CRuzaPlannerManagerCtrl() {
    delete m_pAppsStorage;
    m_pAppsStorage = NULL;
    delete m_pClockIcons;
    m_pClockIcons = NULL;
}

void CRuzaPlannerManagerCtrl::SetStorage(CRuntimeClass* pStorageClass, BOOL bDeleteOld) {
    if (m_pAppsStorage != NULL) {
        if (bDeleteOld) delete m_pAppsStorage;
        m_pAppsStorage = NULL;
    }
    if (pStorageClass == NULL || !pStorageClass->IsDerivedFrom(RUNTIME_CLASS(CRuzaAppointmentBaseStorage)))
        pStorageClass = m_bMultiResourceMode ? RUNTIME_CLASS(CRuzaAppointmentMultiStorage)
                                             : RUNTIME_CLASS(CRuzaAppointmentStorage);
    CObject* pObject = pStorageClass->CreateObject();
    m_pAppsStorage = static_cast<CRuzaAppointmentBaseStorage*>(pObject);
    if (m_pAppsStorage != NULL)
        m_bIsStorageMulti = m_pAppsStorage->IsKindOf(RUNTIME_CLASS(CRuzaAppointmentBaseMultiStorage));
}

void CRuzaPlannerManagerCtrl::SetClockIcons(CRuntimeClass* pIconsClass, BOOL bDeleteOld) {
    if (m_pClockIcons != NULL) {
        if (bDeleteOld) delete m_pClockIcons;
        m_pClockIcons = NULL;
    }
    if (pIconsClass == NULL || !pIconsClass->IsDerivedFrom(RUNTIME_CLASS(CRuzaPlannerClockIcons)))
        pIconsClass = RUNTIME_CLASS(CRuzaPlannerClockIcons);
    m_pClockIcons = static_cast<CRuzaPlannerClockIcons*>(pIconsClass->CreateObject());
}

CWnd* CRuzaPlannerManagerCtrl::GetNotifyWindow() const {
    return m_hwndNotify != NULL && ::IsWindow(m_hwndNotify) ? CWnd::FromHandle(m_hwndNotify) : NULL;
}

LRESULT CRuzaPlannerManagerCtrl::NotifyParent(UINT message, WPARAM wParam, LPARAM lParam, BOOL bPost) {
    if (GetSafeHwnd() == NULL) return 0;
    // A notify window that is gone is no target (its handle is not reused
    // for the parent).
    HWND hwndTarget = m_hwndNotify != NULL ? m_hwndNotify : ::GetParent(GetSafeHwnd());
    if (hwndTarget == NULL || !::IsWindow(hwndTarget)) return 0;
    if (bPost) return ::PostMessage(hwndTarget, message, wParam, lParam);
    return ::SendMessage(hwndTarget, message, wParam, lParam);
}

BOOL CRuzaPlannerManagerCtrl::Notify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pReply) {
    if (pReply != NULL) *pReply = 0;
    if (!m_bNotifyParent) return TRUE;
    const CRuzaWindowGuard guard(this);
    const LRESULT reply = NotifyParent(message, wParam, lParam, FALSE);
    if (!guard.IsAlive()) return FALSE;
    if (pReply != NULL) *pReply = reply;
    return TRUE;
}

BOOL CRuzaPlannerManagerCtrl::StartChangeOperation(int nOperation, BOOL bResult) {
    if (nOperation == m_nChangeOperation) return FALSE;
    if (m_nChangeOperation != ChangeNone) {
        if (nOperation == ChangeNone) {
            if (m_bNotifyParent) NotifyParent(RUZA_PLANNER_END_CHANGE_OPERATION, m_nChangeOperation, bResult, TRUE);
            m_nChangeOperation = ChangeNone;
        }
        return FALSE;
    }
    m_nChangeOperation = nOperation;
    // Kept: with the notify flag off nothing is asked and nothing may run.
    BOOL bMayRun = FALSE;
    if (m_bNotifyParent) {
        LRESULT reply = 0;
        if (!Notify(RUZA_PLANNER_BEGIN_CHANGE_OPERATION, nOperation, 0, &reply)) return FALSE;
        bMayRun = reply == 0;
    }
    if (!bMayRun) m_nChangeOperation = ChangeNone;
    return bMayRun;
}

BOOL CRuzaPlannerManagerCtrl::UpdateAppointment(CRuzaAppointment* pApp, const COleDateTime&, BOOL, BOOL) {
    if (pApp == NULL) return FALSE;
    LRESULT reply = 0;
    if (!Notify(RUZA_PLANNER_BEFORE_UPDATE_APPOINTMENT, 0, (LPARAM)pApp, &reply)) return FALSE;
    if (reply == -1) return FALSE;
    // The owner may destroy the control here: it is not touched after.
    Notify(RUZA_PLANNER_UPDATE_APPOINTMENT, 0, (LPARAM)pApp);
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
