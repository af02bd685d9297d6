/*
 * Runs the planner control: it owns the appointment storage, the views, the query array of what is
 * shown, the selection, the scroll bars and the images. A change goes to the storage, the query
 * array is refilled for the current view's dates, the view is laid out again and an attached
 * calendar gets new day marks. The owner window is asked or told by messages along the way, and
 * may re-query, remove appointments or destroy the control while it answers. Hence the window
 * guards and the m_dwRemovals counter, which are checked after such calls before any held pointer
 * is used.
 */
#include "ui/planner/RuzaPlannerManagerCtrl.h"

#include "afx/oledataobject.h"
#include "ui/controls/RuzaCalendar.h"
#include "ui/foundation/RuzaLocalResource.h"
#include "ui/foundation/RuzaScrollBar.h"
#include "ui/foundation/RuzaTooltipFactory.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/grid/RuzaVariantHelpers.h"
#include "ui/planner/RuzaAppointment.h"
#include "ui/planner/RuzaAppointmentSort.h"
#include "ui/planner/RuzaPlannerView.h"
#include "ui/planner/RuzaAppointmentMultiStorage.h"
#include "ui/planner/RuzaAppointmentStorage.h"
#include "ui/planner/RuzaPlannerClockIcons.h"
#include "ui/planner/RuzaPlannerPrint.h"
#include "ui/planner/RuzaPlannerTime.h"
#include "ui/planner/RuzaRecurrenceRuleDaily.h"
#include "ui/planner/RuzaRecurrenceRuleMonthly.h"
#include "ui/planner/RuzaRecurrenceRuleRegistrator.h"
#include "ui/planner/RuzaRecurrenceRuleWeekly.h"
#include "ui/planner/RuzaRecurrenceRuleYearly.h"

#include <algorithm>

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
    // A NULL or unsuitable class falls back to the default storage, so the control starts with one
    // in either case.
    SetStorage(pStorageClass, TRUE);
    SetClockIcons(pClockIconsClass, TRUE);
    SetUpDownImages(0, RGB(255, 0, 255));
    // The four built-in recurrence kinds go to a registrator shared by the whole program, not to
    // this control alone.
    RegisterRule(RUNTIME_CLASS(CRuzaRecurrenceRuleDaily));
    RegisterRule(RUNTIME_CLASS(CRuzaRecurrenceRuleWeekly));
    RegisterRule(RUNTIME_CLASS(CRuzaRecurrenceRuleMonthly));
    RegisterRule(RUNTIME_CLASS(CRuzaRecurrenceRuleYearly));
    ReadLocaleFirstDayOfWeek();
}

BOOL CRuzaPlannerManagerCtrl::RegisterRule(CRuntimeClass* pClass) {
    return CRuzaRecurrenceRuleRegistrator::GetInstance().RegisterRule(pClass);
}

// OnUpdateToolTips needs the registered-message form because its number exists only at run time.
// The range 0 to 0xFFFF takes tooltip text requests for tools of any ID.
BEGIN_MESSAGE_MAP(CRuzaPlannerManagerCtrl, CRuzaWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_MESSAGE(WM_PRINTCLIENT, &CRuzaPlannerManagerCtrl::OnPrintClient)
ON_MESSAGE(WM_SETFONT, &CRuzaPlannerManagerCtrl::OnSetFont)
ON_MESSAGE(WM_GETFONT, &CRuzaPlannerManagerCtrl::OnGetFont)
ON_MESSAGE(WM_TIMECHANGE, &CRuzaPlannerManagerCtrl::OnTimeChange)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_SETCURSOR()
ON_WM_MOUSEWHEEL()
ON_WM_VSCROLL()
ON_WM_KEYDOWN()
ON_WM_TIMER()
ON_WM_CANCELMODE()
ON_WM_CONTEXTMENU()
ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, &CRuzaPlannerManagerCtrl::OnNeedToolTipText)
ON_REGISTERED_MESSAGE(RUZA_UPDATETOOLTIPS, &CRuzaPlannerManagerCtrl::OnUpdateToolTips)
END_MESSAGE_MAP()

CRuzaPlannerManagerCtrl::~CRuzaPlannerManagerCtrl() {
    // An attached calendar that outlives the control forgets it.
    if (m_pCalendar != NULL && m_CalendarGuard.GetLiveWindow() == static_cast<CWnd*>(m_pCalendar) &&
        m_pCalendar->GetPlanner() == this)
        m_pCalendar->SetPlanner(NULL);
    // The calendar is not owned, so the pointer is only dropped.
    m_pCalendar = NULL;
    // The print object first: it lets go of stored appointments.
    delete m_pPrinter;
    m_pPrinter = NULL;
    // Views made for a window that was never created, or outlived it.
    DeleteViews();
    if (m_pToolTip != NULL) CRuzaTooltipFactory::DeleteToolTip(m_pToolTip);
    if (m_hUpDownImages != NULL) ::ImageList_Destroy(m_hUpDownImages);
    m_hUpDownImages = NULL;
    delete m_pScrollVert;
    m_pScrollVert = NULL;
    delete m_pScrollHeader;
    m_pScrollHeader = NULL;
    // The occurrences of the query array are the control's.
    m_lsSelectedApps.RemoveAll();
    // Frees recurrence occurrences still in the array; this must come before the storage goes. The
    // qualified name rules out virtual dispatch in the destructor.
    CRuzaPlannerManagerCtrl::ClearQuery();
    delete m_pAppsStorage;
    m_pAppsStorage = NULL;
    delete m_pClockIcons;
    m_pClockIcons = NULL;
}

// Replaces the storage with a new object of the given class. With bDeleteOld FALSE the old storage
// is not freed here, so the caller must already hold a pointer to it.
void CRuzaPlannerManagerCtrl::SetStorage(CRuntimeClass* pStorageClass, BOOL bDeleteOld) {
    const BOOL bHadStorage = m_pAppsStorage != NULL;
    if (m_pAppsStorage != NULL) {
        // Nothing may point into the old storage once it goes: the
        // selection and the query array are let go first.
        for (POSITION pos = m_lsSelectedApps.GetHeadPosition(); pos != NULL;) {
            CRuzaAppointment* pApp = m_lsSelectedApps.GetNext(pos);
            if (pApp != NULL) pApp->SetSelected(FALSE);
        }
        m_lsSelectedApps.RemoveAll();
        // Frees the occurrences and empties the array, so no entry from the old storage can be
        // read later.
        ClearQuery();
        if (m_pPrinter != NULL) m_pPrinter->RemoveStoredAppointments();
        if (bDeleteOld) delete m_pAppsStorage;
        m_pAppsStorage = NULL;
    }
    if (pStorageClass == NULL || !pStorageClass->IsDerivedFrom(RUNTIME_CLASS(CRuzaAppointmentBaseStorage)))
        pStorageClass = m_bMultiResourceMode ? RUNTIME_CLASS(CRuzaAppointmentMultiStorage)
                                             : RUNTIME_CLASS(CRuzaAppointmentStorage);
    CObject* pObject = pStorageClass->CreateObject();
    m_pAppsStorage = static_cast<CRuzaAppointmentBaseStorage*>(pObject);
    // This flag decides whether other methods may cast the storage to the multi-resource type, so
    // it must follow each change of storage.
    if (m_pAppsStorage != NULL)
        m_bIsStorageMulti = m_pAppsStorage->IsKindOf(RUNTIME_CLASS(CRuzaAppointmentBaseMultiStorage));
    // The shown range from the new storage.
    if (bHadStorage && m_pCurrentView != NULL) QueryAppointments();
}

void CRuzaPlannerManagerCtrl::SetClockIcons(CRuntimeClass* pIconsClass, BOOL bDeleteOld) {
    if (m_pClockIcons != NULL) {
        if (bDeleteOld) delete m_pClockIcons;
        m_pClockIcons = NULL;
    }
    // The cast below relies on this test: a class not derived from CRuzaPlannerClockIcons is
    // replaced by the default.
    if (pIconsClass == NULL || !pIconsClass->IsDerivedFrom(RUNTIME_CLASS(CRuzaPlannerClockIcons)))
        pIconsClass = RUNTIME_CLASS(CRuzaPlannerClockIcons);
    m_pClockIcons = static_cast<CRuzaPlannerClockIcons*>(pIconsClass->CreateObject());
}

void CRuzaPlannerManagerCtrl::SetBackgroundColor(COLORREF clr, BOOL bRedraw) {
    m_clrBackground = clr;
    if (bRedraw) RedrawNow();
}

CWnd* CRuzaPlannerManagerCtrl::GetNotifyWindow() const {
    return m_hwndNotify != NULL && ::IsWindow(m_hwndNotify) ? CWnd::FromHandle(m_hwndNotify) : NULL;
}

// Sends or posts to the notify window if one was set, else to the parent. The result is the
// receiver's reply when sent, but only the success of posting when posted.
LRESULT CRuzaPlannerManagerCtrl::NotifyParent(UINT message, WPARAM wParam, LPARAM lParam, BOOL bPost) {
    if (GetSafeHwnd() == NULL) return 0;
    // A notify window that is gone is no target (its handle is not reused
    // for the parent).
    HWND hwndTarget = m_hwndNotify != NULL ? m_hwndNotify : ::GetParent(GetSafeHwnd());
    if (hwndTarget == NULL || !::IsWindow(hwndTarget)) return 0;
    if (bPost) return ::PostMessage(hwndTarget, message, wParam, lParam);
    return ::SendMessage(hwndTarget, message, wParam, lParam);
}

// Returns FALSE only when the control was destroyed during the call; the caller must then leave
// without touching members. With notifications off it returns TRUE and a reply of 0.
BOOL CRuzaPlannerManagerCtrl::Notify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pReply) {
    if (pReply != NULL) *pReply = 0;
    if (!m_bNotifyParent) return TRUE;
    // The guard is made before sending, because afterwards the control itself may no longer be
    // there to ask.
    const CRuzaWindowGuard guard(this);
    const LRESULT reply = NotifyParent(message, wParam, lParam, FALSE);
    if (!guard.IsAlive()) return FALSE;
    // A refusal is reported through pReply and not through the return value, so callers have to
    // test both.
    if (pReply != NULL) *pReply = reply;
    return TRUE;
}

// Opens or closes a change operation. ChangeNone closes the running one and returns FALSE; another
// value opens one and returns TRUE only if the owner replied 0.
BOOL CRuzaPlannerManagerCtrl::StartChangeOperation(int nOperation, BOOL bResult) {
    // Starting the operation that already runs, or closing when none runs, does nothing and
    // returns FALSE.
    if (nOperation == m_nChangeOperation) return FALSE;
    if (m_nChangeOperation != ChangeNone) {
        if (nOperation == ChangeNone) {
            // Posted, so the owner handles the end only after the present call chain has finished.
            if (m_bNotifyParent) NotifyParent(RUZA_PLANNER_END_CHANGE_OPERATION, m_nChangeOperation, bResult, TRUE);
            m_nChangeOperation = ChangeNone;
        }
        return FALSE;
    }
    // Set before the owner is asked, so that a second start made from inside its handler is
    // refused.
    m_nChangeOperation = nOperation;
    // Kept: with the notify flag off nothing is asked and nothing may run.
    BOOL bMayRun = FALSE;
    if (m_bNotifyParent) {
        LRESULT reply = 0;
        // The control is gone, so the operation member can't be reset.
        if (!Notify(RUZA_PLANNER_BEGIN_CHANGE_OPERATION, nOperation, 0, &reply)) return FALSE;
        bMayRun = reply == 0;
    }
    if (!bMayRun) m_nChangeOperation = ChangeNone;
    return bMayRun;
}

// The owner may refuse with -1. On success the storage has taken over the appointment, and the
// caller must not use the pointer again.
BOOL CRuzaPlannerManagerCtrl::AddAppointment(CRuzaAppointment* pApp, BOOL bQuery, BOOL bRedraw) {
    if (pApp == NULL || m_pAppsStorage == NULL) return FALSE;
    LRESULT reply = 0;
    if (!Notify(RUZA_PLANNER_ADD_APPOINTMENT, 0, (LPARAM)pApp, &reply) || reply == -1) return FALSE;
    // An appointment without a resource gets the one now in view; one that already names a
    // resource keeps it.
    if (pApp->GetResourceID() == 0) pApp->SetResourceID(GetCurrentResourceID());
    // A day-like view lays itself out fully for one in its all-day area.
    const BOOL bFullLayout = NeedsFullLayout(pApp);
    // The storage may free pApp (an occurrence becomes an exception of its
    // series): nothing reads it after.
    if (!m_pAppsStorage->Add(pApp)) return FALSE;
    // The refresh steps can send messages whose handler destroys the control. The addition already
    // stands by then, so the result is still TRUE.
    const CRuzaWindowGuard guard(this);
    if (bQuery) {
        QueryAppointments();
        if (!guard.IsAlive()) return TRUE;
    }
    if (bRedraw && GetSafeHwnd() != NULL) {
        AdjustViewAppointments(bFullLayout);
        if (!guard.IsAlive()) return TRUE;
        RedrawNow();
    }
    // Calendar marks come from the storage, so they are refreshed only when the caller asked for a
    // new query.
    if (bQuery) UpdateCalendarsState(NULL);
    return TRUE;
}

// In the day, work week and multi-day types an all-day or multi-day appointment can change the
// size of the all-day area, so moving the appointments alone is not enough.
BOOL CRuzaPlannerManagerCtrl::NeedsFullLayout(const CRuzaAppointment* pApp) const {
    return pApp != NULL && (m_Type == TypeDay || m_Type == TypeWorkWeek || m_Type == TypeMulti) &&
           (pApp->IsAllDay() || pApp->IsMultiDay());
}

void CRuzaPlannerManagerCtrl::AdjustViewAppointments(BOOL bFull) {
    if (m_pCurrentView == NULL || GetSafeHwnd() == NULL) return;
    if (bFull)
        m_pCurrentView->AdjustLayout(FALSE);
    else
        m_pCurrentView->AdjustAppointments();
}

// Asks the owner, updates the storage, tells the owner, then refreshes the view. dtOld is handed
// to the storage together with the changed appointment.
BOOL CRuzaPlannerManagerCtrl::UpdateAppointment(CRuzaAppointment* pApp, const COleDateTime& dtOld, BOOL bQuery,
                                                BOOL bRedraw) {
    if (pApp == NULL || m_pAppsStorage == NULL) return FALSE;
    LRESULT reply = 0;
    // Compared after the owner's answer: a different count means appointments were freed and pApp
    // may be one of them.
    const DWORD removals = m_dwRemovals;
    if (!Notify(RUZA_PLANNER_BEFORE_UPDATE_APPOINTMENT, 0, (LPARAM)pApp, &reply) || reply == -1) return FALSE;
    // The owner's answer may have queried again or removed appointments,
    // freeing pApp (an occurrence goes with every query): it is not read.
    if (m_dwRemovals != removals) return FALSE;
    if (!m_pAppsStorage->Update(pApp, dtOld, FALSE)) return FALSE;
    // An occurrence that the re-query below frees is announced as NULL.
    const BOOL bFreedByQuery = bQuery && pApp->IsRecurrenceClone();
    // The owner may destroy the control here: it is not touched after.
    if (!Notify(RUZA_PLANNER_UPDATE_APPOINTMENT, 0, bFreedByQuery ? 0 : (LPARAM)pApp)) return TRUE;
    const CRuzaWindowGuard guard(this);
    if (bQuery) {
        QueryAppointments();
        if (!guard.IsAlive()) return TRUE;
    } else {
        // Without a new query the array keeps its entries, but the changed times may call for
        // another order; gaps are closed before sorting.
        CompactQuery();
        SortAppointments(m_arQueryApps, (int)m_arQueryApps.GetSize());
        // The view places what changed (and what stood beside it) again; an
        // edit in place may still be open, so the layout stays the
        // appointments' own.
        AdjustViewAppointments(FALSE);
        if (!guard.IsAlive()) return TRUE;
    }
    if (bRedraw && GetSafeHwnd() != NULL) {
        AdjustViewAppointments(FALSE);
        if (!guard.IsAlive()) return TRUE;
        RedrawNow();
    }
    // Posted after the refresh, so the owner hears of it once this update has finished.
    if (m_bNotifyParent) NotifyParent(RUZA_PLANNER_UPDATED_ALL_APPOINTMENTS, 0, 0, TRUE);
    if (bQuery) UpdateCalendarsState(NULL);
    return TRUE;
}

// Closes the gaps left by removed appointments and keeps the order: A, NULL, B, NULL becomes A, B.
// The write index never passes the read index, so no entry is lost.
void CRuzaPlannerManagerCtrl::CompactQuery() {
    INT_PTR n = 0;
    for (INT_PTR i = 0; i < m_arQueryApps.GetSize(); ++i)
        if (m_arQueryApps[i] != NULL) m_arQueryApps[n++] = m_arQueryApps[i];
    m_arQueryApps.SetSize(n, -1);
}

// Removes the selected appointments one at a time after asking the owner. A reply of -1 keeps the
// appointment, 1 on an occurrence removes its whole series, and anything else removes just that
// appointment.
void CRuzaPlannerManagerCtrl::RemoveSelectedAppointments(BOOL bQuery, BOOL bRedraw) {
    if (m_pAppsStorage == NULL) return;
    const CRuzaWindowGuard guard(this);
    // A copy is walked: the list changes as appointments go.
    std::vector<CRuzaAppointment*> selected;
    for (POSITION pos = m_lsSelectedApps.GetHeadPosition(); pos != NULL;) selected.push_back(m_lsSelectedApps.GetNext(pos));
    // Holds the series removed whole, so that further selected occurrences of the same series are
    // neither asked about nor read from the storage again.
    std::vector<DWORD> handledSeries;
    std::vector<CRuzaAppointment*> kept;
    BOOL bFullLayout = FALSE;
    for (size_t k = 0; k < selected.size(); ++k) {
        CRuzaAppointment* pApp = selected[k];
        if (pApp == NULL) continue;
        const BOOL bOccurrence = pApp->IsRecurrenceClone();
        // Read before the owner is asked, as pApp may not be readable afterwards.
        const DWORD dwSeries = pApp->GetRecurrenceID();
        const BOOL bHandled =
            bOccurrence && std::find(handledSeries.begin(), handledSeries.end(), dwSeries) != handledSeries.end();
        // A series already removed whole takes its occurrences with it.
        if (bHandled) continue;
        LRESULT reply = 0;
        if (m_bNotifyParent) {
            const DWORD dwRemovals = m_dwRemovals;
            // FALSE means that the control is gone, so even the clean-up after the loop must not
            // run.
            if (!Notify(RUZA_PLANNER_REMOVE_APPOINTMENT, 0, (LPARAM)pApp, &reply)) return;
            // The owner re-queried or removed appointments: what is left of
            // the copy may be freed.
            if (m_dwRemovals != dwRemovals) break;
        }
        if (reply == -1) {
            kept.push_back(pApp);
            continue;
        }
        CRuzaAppointment* pGone = pApp;
        if (bOccurrence && reply == 1) {
            // The master stands for the series, and it is the object passed to the storage for
            // removal.
            pGone = GetRecurrence(dwSeries);
            handledSeries.push_back(dwSeries);
            // The series is already noted as handled, so a missing master is not looked up again
            // for its other occurrences.
            if (pGone == NULL) continue;
        }
        // Nothing keeps pointing at what the storage frees.
        for (INT_PTR i = 0; i < m_arQueryApps.GetSize(); ++i)
            if (m_arQueryApps[i] == pGone) {
                m_arQueryApps[i] = NULL;
                break;
            }
        // The master can be in the selection as well as the occurrence, so both are looked for and
        // taken out.
        if (POSITION pos = m_lsSelectedApps.Find(pGone)) m_lsSelectedApps.RemoveAt(pos);
        if (m_pPrinter != NULL) m_pPrinter->RemoveAppointment(pGone);
        if (pGone != pApp) {
            if (POSITION pos = m_lsSelectedApps.Find(pApp)) m_lsSelectedApps.RemoveAt(pos);
        }
        // Worked out before Remove, which may free both objects.
        bFullLayout = bFullLayout || NeedsFullLayout(pApp) || NeedsFullLayout(pGone);
        m_pAppsStorage->Remove(pGone);
    }
    if (!guard.IsAlive()) return;
    // A series removed whole may have had an occurrence of another kind
    // (an all-day exception) in the view.
    for (INT_PTR i = 0; !bFullLayout && !handledSeries.empty() && i < m_arQueryApps.GetSize(); ++i) {
        const CRuzaAppointment* pApp = m_arQueryApps[i];
        // Only occurrences are compared, since they are the entries that carry the ID of a series
        // removed above.
        if (pApp != NULL && pApp->IsRecurrenceClone() &&
            std::find(handledSeries.begin(), handledSeries.end(), pApp->GetRecurrenceID()) != handledSeries.end())
            bFullLayout = NeedsFullLayout(pApp);
    }
    // What the owner refused stays selected; the rest leaves the list.
    for (POSITION pos = m_lsSelectedApps.GetHeadPosition(); pos != NULL;) {
        const POSITION posThis = pos;
        CRuzaAppointment* pApp = m_lsSelectedApps.GetNext(pos);
        // Compares addresses only, because entries not in the kept list may already be freed.
        if (std::find(kept.begin(), kept.end(), pApp) == kept.end()) m_lsSelectedApps.RemoveAt(posThis);
    }
    if (bQuery) {
        // This clears the remaining selection as well, so kept appointments stay selected only
        // when bQuery is FALSE.
        QueryAppointments();
        if (!guard.IsAlive()) return;
    }
    // What stood beside the removed appointments takes their place.
    if (bRedraw && GetSafeHwnd() != NULL) {
        AdjustViewAppointments(bFullLayout);
        if (!guard.IsAlive()) return;
        RedrawNow();
    }
    if (bQuery) UpdateCalendarsState(NULL);
}

CLIPFORMAT CRuzaPlannerManagerCtrl::GetClipboardFormat() {
    // Registered once; programs that register the same name get the same format, which is how data
    // from another instance is recognised.
    static const CLIPFORMAT format = (CLIPFORMAT)::RegisterClipboardFormat(_T("RuzaPlannerManagerClpFmt"));
    return format;
}

BOOL CRuzaPlannerManagerCtrl::IsAppointmentDataAvailable(COleDataObject* pDataObject) {
    return pDataObject != NULL && pDataObject->IsDataAvailable(GetClipboardFormat());
}

// ---------------------------------------------------------------- query and selection

void CRuzaPlannerManagerCtrl::RedrawNow() {
    // RDW_UPDATENOW paints before the call returns, so the owner of the window sees the new state
    // at once.
    if (GetSafeHwnd() != NULL) RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
}

// Fills an array the caller provides. Recurrence occurrences in it belong to the caller, who has
// to delete them; other entries stay the storage's.
void CRuzaPlannerManagerCtrl::QueryAppointments(XAppointmentArray& ar, const COleDateTime& from,
                                                const COleDateTime& to) {
    if (m_pAppsStorage != NULL) m_pAppsStorage->Query(ar, from, to);
}

// Refills the shown array from the current view's date range. Occurrence pointers taken earlier
// are invalid afterwards, and the selection is empty.
void CRuzaPlannerManagerCtrl::QueryAppointments() {
    const CRuzaWindowGuard guard(this);
    // Must come before ClearQuery: deselecting writes to the appointments, and ClearQuery frees
    // the occurrences among them.
    ClearAppointmentSelection(FALSE);
    if (!guard.IsAlive()) return;
    ClearQuery();
    if (m_pCurrentView != NULL)
        QueryAppointments(m_arQueryApps, m_pCurrentView->GetDateStart(), m_pCurrentView->GetDateEnd());
}

// Empties the shown array, deleting the occurrences, which were made for the query, and leaving
// the stored appointments alone.
void CRuzaPlannerManagerCtrl::ClearQuery() {
    // Nothing the control held from the array may be read after this.
    NoteRemoval();
    for (INT_PTR i = 0; i < m_arQueryApps.GetSize(); ++i) {
        CRuzaAppointment* pApp = m_arQueryApps[i];
        if (pApp != NULL && pApp->IsRecurrenceClone()) delete pApp;
    }
    m_arQueryApps.SetSize(0, -1);
}

BOOL CRuzaPlannerManagerCtrl::RemoveAllAppointments(BOOL bRedraw) {
    if (m_pAppsStorage == NULL) return FALSE;
    // Read before the removal so that the owner is told only when there was something to remove.
    const BOOL bWasEmpty = m_pAppsStorage->IsEmpty();
    ClearQuery();
    // The selection goes before the storage frees what it lists.
    m_lsSelectedApps.RemoveAll();
    NoteRemoval();
    // A print job (an open preview) lets go of what the storage frees.
    if (m_pPrinter != NULL) m_pPrinter->RemoveStoredAppointments();
    if (!m_pAppsStorage->RemoveAll()) return FALSE;
    if (bRedraw) RedrawNow();
    // If the owner destroyed the control in its handler, the calendar update is skipped, but the
    // removal itself succeeded.
    if (!bWasEmpty && !Notify(RUZA_PLANNER_REMOVE_ALL_APPOINTMENTS, 0, 0)) return TRUE;
    UpdateCalendarsState(NULL);
    return TRUE;
}

// Looks up the master appointment of a series, or returns NULL without a storage.
CRuzaAppointment* CRuzaPlannerManagerCtrl::GetRecurrence(DWORD dwRecurrenceID) const {
    if (m_pAppsStorage == NULL) return NULL;
    CRuzaAppointmentBaseMultiStorage* pMulti =
        m_bIsStorageMulti ? static_cast<CRuzaAppointmentBaseMultiStorage*>(m_pAppsStorage) : NULL;
    if (pMulti == NULL || pMulti->GetCurrentResourceID() != 0) return m_pAppsStorage->GetRecurrence(dwRecurrenceID);
    // A multi-resource storage set to 0 has no single resource to search, so it is switched to the
    // current one for the lookup and put back to 0.
    pMulti->SetCurrentResourceID(GetCurrentResourceID());
    CRuzaAppointment* pMaster = pMulti->GetRecurrence(dwRecurrenceID);
    pMulti->SetCurrentResourceID(0);
    return pMaster;
}

// Selects or deselects one appointment, asking the owner before and telling it after. bSelect must
// be exactly TRUE or FALSE, as it is compared with the result of a test.
void CRuzaPlannerManagerCtrl::SelectAppointment(CRuzaAppointment* pApp, BOOL bSelect, BOOL bRedraw) {
    if (pApp == NULL) return;
    const INT_PTR nBefore = m_lsSelectedApps.GetCount();
    const BOOL bListed = m_lsSelectedApps.Find(pApp) != NULL;
    // Already in the wanted state: no message is sent and nothing is redrawn.
    if (bSelect == bListed) return;
    if (m_bNotifyParent) {
        const DWORD dwRemovals = m_dwRemovals;
        LRESULT reply = 0;
        if (!Notify(RUZA_PLANNER_BEFORE_SELECT_APPOINTMENT, bSelect, (LPARAM)pApp, &reply)) return;
        // Any non-zero reply refuses the change, unlike adding and updating, where only -1 does.
        if (reply != 0) return;
        // The owner re-queried or removed appointments: the one asked about
        // may be freed, and its address may already be another's.
        if (m_dwRemovals != dwRemovals) return;
    }
    // The list may have changed while the owner was asked.
    POSITION pos = m_lsSelectedApps.Find(pApp);
    // If the owner's handler made the same change itself, it must not be made twice; this also
    // makes sure pos is valid for RemoveAt.
    if (bSelect == (pos != NULL)) return;
    pApp->SetSelected(bSelect);
    if (bSelect) {
        m_lsSelectedApps.AddTail(pApp);
    } else {
        m_lsSelectedApps.RemoveAt(pos);
    }
    if (!Notify(RUZA_PLANNER_SELECT_APPOINTMENT, bSelect, (LPARAM)pApp)) return;
    // The count is compared with the one at the start, so no redraw happens if the owner undid the
    // change in its handler.
    if (bRedraw && m_lsSelectedApps.GetCount() != nBefore) RedrawNow();
}

void CRuzaPlannerManagerCtrl::ClearAppointmentSelection(BOOL bRedraw) {
    if (m_lsSelectedApps.IsEmpty()) return;
    // Tests the list afresh on each pass, because a handler may itself change the selection. The
    // entry leaves the list before the owner is told.
    while (!m_lsSelectedApps.IsEmpty()) {
        CRuzaAppointment* pApp = m_lsSelectedApps.RemoveTail();
        if (pApp == NULL) continue;
        pApp->SetSelected(FALSE);
        // FALSE means the control was destroyed, so the list is gone too.
        if (!Notify(RUZA_PLANNER_SELECT_APPOINTMENT, FALSE, (LPARAM)pApp)) return;
    }
    if (bRedraw) RedrawNow();
}

// Finds the pointer in the shown array by address before the view reads it, so an appointment
// outside the shown range gives FALSE.
BOOL CRuzaPlannerManagerCtrl::EnsureVisible(CRuzaAppointment* pApp, BOOL bPartialOK) {
    if (pApp == NULL || m_pCurrentView == NULL) return FALSE;
    for (INT_PTR i = 0; i < m_arQueryApps.GetSize(); ++i)
        if (m_arQueryApps[i] == pApp) return m_pCurrentView->EnsureVisible(pApp, bPartialOK);
    return FALSE;
}

// Records the selection in a form that survives a new query. Occurrences are recreated by each
// query, so their series ID and date are kept beside the address.
std::vector<CRuzaPlannerManagerCtrl::XSelectionKey> CRuzaPlannerManagerCtrl::GetSelectionKeys() const {
    std::vector<XSelectionKey> keys;
    for (POSITION pos = m_lsSelectedApps.GetHeadPosition(); pos != NULL;) {
        CRuzaAppointment* pApp = m_lsSelectedApps.GetNext(pos);
        if (pApp == NULL) continue;
        keys.push_back({pApp, pApp->IsRecurrenceClone(), pApp->GetRecurrenceID(), pApp->GetRecurrenceDate()});
    }
    return keys;
}

void CRuzaPlannerManagerCtrl::RestoreAppointmentSelection(const XAppointmentList& apps, BOOL bRedraw) {
    // By address only: an entry may be an occurrence a re-query freed, so
    // none is read.
    const CRuzaWindowGuard guard(this);
    // Empties the control's own list, so apps has to be a separate copy of the selection and not
    // that list itself.
    ClearAppointmentSelection(FALSE);
    if (!guard.IsAlive() || apps.IsEmpty()) return;
    XAppointmentArray queried;
    queried.Copy(m_arQueryApps);
    const DWORD dwRemovals = m_dwRemovals;
    for (INT_PTR i = 0; i < queried.GetSize(); ++i) {
        // A handler called by SelectAppointment may have re-queried, which would leave freed
        // pointers in the copied array.
        if (m_dwRemovals != dwRemovals) break;
        CRuzaAppointment* pApp = queried[i];
        if (pApp == NULL || apps.Find(pApp) == NULL) continue;
        SelectAppointment(pApp, TRUE, FALSE);
        if (!guard.IsAlive()) return;
    }
    if (!m_lsSelectedApps.IsEmpty() && bRedraw) RedrawNow();
}

// Selects again what the keys describe after a query has rebuilt the array. Stored appointments
// are matched by address and occurrences by series and date, so series 7 on 3 May is found even
// though its object is new.
void CRuzaPlannerManagerCtrl::RestoreAppointmentSelection(const std::vector<XSelectionKey>& keys, BOOL bRedraw) {
    const CRuzaWindowGuard guard(this);
    ClearAppointmentSelection(FALSE);
    if (!guard.IsAlive() || keys.empty()) return;
    // Walks a copy: the owner may re-query while it is told.
    XAppointmentArray queried;
    queried.Copy(m_arQueryApps);
    const DWORD dwRemovals = m_dwRemovals;
    for (INT_PTR i = 0; i < queried.GetSize(); ++i) {
        // The copy holds the pointers of one query; once anything was removed, the rest of it
        // can't be read.
        if (m_dwRemovals != dwRemovals) break;
        CRuzaAppointment* pApp = queried[i];
        if (pApp == NULL) continue;
        const BOOL bOccurrence = pApp->IsRecurrenceClone();
        BOOL bMatch = FALSE;
        for (const XSelectionKey& key : keys) {
            // An occurrence by its series and date: its address may be one
            // that a freed occurrence had.
            if (bOccurrence ? key.bOccurrence && key.dwRecurrenceID == pApp->GetRecurrenceID() &&
                                  OleDateTimeEquals(key.dtRecurrence, pApp->GetRecurrenceDate())
                            : !key.bOccurrence && key.pApp == pApp) {
                bMatch = TRUE;
                break;
            }
        }
        if (!bMatch) continue;
        SelectAppointment(pApp, TRUE, FALSE);
        if (!guard.IsAlive()) return;
    }
    if (!m_lsSelectedApps.IsEmpty() && bRedraw) RedrawNow();
}

// The view's own resource wins; if it reports 0, the storage's current resource is used. A storage
// for a single resource gives 0.
UINT CRuzaPlannerManagerCtrl::GetCurrentResourceID() const {
    if (!m_bIsStorageMulti || m_pAppsStorage == NULL) return 0;
    const UINT nViewResource = m_pCurrentView != NULL ? m_pCurrentView->GetCurrentResourceID() : 0;
    if (nViewResource != 0) return nViewResource;
    return static_cast<CRuzaAppointmentBaseMultiStorage*>(m_pAppsStorage)->GetCurrentResourceID();
}

// Changes the shown resource. Returns FALSE for a single-resource storage, for ID 0 and when the
// storage refuses the ID.
BOOL CRuzaPlannerManagerCtrl::SetCurrentResourceID(UINT nResourceID, BOOL bRedraw) {
    if (!m_bIsStorageMulti || m_pAppsStorage == NULL || nResourceID == 0) return FALSE;
    CRuzaAppointmentBaseMultiStorage* pMulti = static_cast<CRuzaAppointmentBaseMultiStorage*>(m_pAppsStorage);
    const UINT nOld = pMulti->GetCurrentResourceID();
    if (!pMulti->SetCurrentResourceID(nResourceID)) return FALSE;
    if (m_pCurrentView == NULL) return TRUE;
    // When the view accepts the resource, the view holds the choice and the storage goes back to
    // 0, so GetCurrentResourceID reads it from the view.
    if (m_pCurrentView->SetCurrentResourceID(nResourceID, FALSE, FALSE)) pMulti->SetCurrentResourceID(0);
    const BOOL bChanged = m_pCurrentView->UpdateResources();
    // Queries again only if something changed. If the storage was at 0 and the view took the ID,
    // it is 0 again, and UpdateResources alone decides.
    if (pMulti->GetCurrentResourceID() != nOld || bChanged) {
        const CRuzaWindowGuard guard(this);
        QueryAppointments();
        if (!guard.IsAlive()) return TRUE;
        AdjustViewLayout(FALSE);
        if (bRedraw) RedrawNow();
        // The calendar marks the days of what is shown now.
        UpdateCalendarsState(NULL);
    } else if (bRedraw) {
        RedrawNow();
    }
    return TRUE;
}

// ---------------------------------------------------------------- attached calendar

void CRuzaPlannerManagerCtrl::AttachCalendar(CRuzaCalendar* pCalendar) {
    // The former calendar is released only if it still refers to this planner; it may have been
    // given another one since.
    if (m_pCalendar != NULL && m_pCalendar != pCalendar && m_pCalendar->GetPlanner() == this)
        m_pCalendar->SetPlanner(NULL);
    m_pCalendar = pCalendar;
    // The guard follows the calendar's window, so that the destructor can tell whether the
    // calendar still exists before calling it.
    m_CalendarGuard = CRuzaWindowGuard(static_cast<CWnd*>(pCalendar));
    // Clearing the remembered range makes UpdateCalendars see a change and mark the days of the
    // new calendar.
    m_dateCalendarFirst = m_dateCalendarLast = COleDateTime(0.0);
    if (pCalendar == NULL) return;
    pCalendar->SetPlanner(this);
    UpdateCalendars(NULL);
}

CWnd* CRuzaPlannerManagerCtrl::GetPlannerWnd() { return this; }

void CRuzaPlannerManagerCtrl::DetachCalendar(CRuzaCalendar* calendar) {
    if (GetCalendar() == calendar) AttachCalendar(NULL);
}

BOOL CRuzaPlannerManagerCtrl::AcceptsAppointments(COleDataObject* data) {
    // A read-only planner refuses drops even when the format fits.
    return CRuzaPlannerManagerCtrl::IsAppointmentDataAvailable(data) && !IsReadOnly();
}

BOOL CRuzaPlannerManagerCtrl::DropOnDay(COleDataObject* data, DROPEFFECT effect, const COleDateTime& day) {
    return OnDropAppointmentToCalendar(data, effect, day);
}

// Brings the calendar's selection into line with the planner, and renews the day marks only if the
// calendar now shows another range. NULL means the attached calendar.
void CRuzaPlannerManagerCtrl::UpdateCalendars(CRuzaCalendar* pCalendar) {
    if (pCalendar == NULL) pCalendar = HeldCalendar();
    if (pCalendar == NULL || pCalendar->GetSafeHwnd() == NULL) return;
    UpdateCalendarsSelection(pCalendar);
    if (OleDateTimeEquals(pCalendar->GetFirstShownDate(), m_dateCalendarFirst) &&
        OleDateTimeEquals(pCalendar->GetLastShownDate(), m_dateCalendarLast))
        return;
    m_dateCalendarFirst = pCalendar->GetFirstShownDate();
    m_dateCalendarLast = pCalendar->GetLastShownDate();
    // The new range is stored first, so a repeated call for the same months stops at the
    // comparison above.
    UpdateCalendarsState(pCalendar);
}

// Collects the days that have appointments in the calendar's shown range and hands them over as
// marks. It runs its own query, because the calendar usually shows more days than the view.
void CRuzaPlannerManagerCtrl::UpdateCalendarsState(CRuzaCalendar* pCalendar) {
    if (pCalendar == NULL) pCalendar = HeldCalendar();
    if (pCalendar == NULL || pCalendar->GetSafeHwnd() == NULL) return;
    XAppointmentArray ar;
    QueryAppointments(ar, pCalendar->GetFirstShownDate(), pCalendar->GetLastShownDate());
    CArray<DATE, DATE> dates;
    for (INT_PTR i = 0; i < ar.GetSize(); ++i) {
        const CRuzaAppointment* pApp = ar[i];
        // All-day appointments leave no mark.
        if (pApp == NULL || pApp->IsAllDay()) continue;
        const COleDateTime& start = pApp->GetStart();
        const COleDateTime& finish = pApp->GetFinish();
        dates.Add(start.m_dt);
        // The start day is already added, which is enough for an appointment within one day.
        if (IsOneDay(start, finish)) continue;
        const COleDateTime first = RuzaPlannerDateOnly(start);
        // A finish at midnight does not mark its own day.
        const COleDateTime finishDay = RuzaPlannerDateOnly(finish);
        const COleDateTime last =
            OleDateTimeEquals(finish, finishDay) ? finishDay - COleDateTimeSpan(1, 0, 0, 0) : finishDay;
        // Monday 10:00 to Thursday 00:00 gives Monday as first and Wednesday as last, so nDays is
        // 2 and the loop adds Tuesday and Wednesday.
        const long long nDays = RuzaPlannerWholeDays((last - first).m_span);
        // The calendar ignores days outside its months: only those are added.
        for (long long d = 1; d <= nDays; ++d) {
            const COleDateTime day = first + COleDateTimeSpan((double)d);
            // Days are visited in rising order, so the first one past the range ends the loop;
            // days before the range are only skipped.
            if (day > pCalendar->GetLastShownDate()) break;
            if (day >= pCalendar->GetFirstShownDate()) dates.Add(day.m_dt);
        }
    }
    // The occurrences were made for this query and belong to this method, so they are freed once
    // their dates are copied.
    for (INT_PTR i = 0; i < ar.GetSize(); ++i)
        if (ar[i] != NULL && ar[i]->IsRecurrenceClone()) delete ar[i];
    pCalendar->MarkDates(dates, TRUE);
}

int CRuzaPlannerManagerCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CRuzaWnd::OnCreate(lpCreateStruct) == -1) return -1;
    // The two vertical bars the views place: the main one and the header's.
    const struct {
        CRuzaScrollBar** ppBar;
        UINT nID;
    } bars[] = {{&m_pScrollVert, 1}, {&m_pScrollHeader, 3}};
    for (const auto& bar : bars) {
        CRuzaScrollBar** ppBar = bar.ppBar;
        // A bar left from an earlier window of the same control is replaced and not leaked.
        delete *ppBar;
        *ppBar = new CRuzaScrollBar;
        (*ppBar)->SetVisualStyle(CRuzaScrollBar::kStylePlain, TRUE);
        // A bar that can't be created is left NULL and the control still opens; the two getters
        // below then return NULL.
        if (!(*ppBar)->Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 0, 0), this, bar.nID)) {
            delete *ppBar;
            *ppBar = NULL;
        }
    }
    // Appointments dragged from other controls and programs.
    m_DropTarget.Register(this);
    if (CRuzaTooltipFactory::CreateToolTip(m_pToolTip, this, RUZA_TOOLTIP_TYPE_PLANNER)) {
        m_pToolTip->SendMessage(TTM_ACTIVATE, TRUE);
        // Setting a maximum width of 150 pixels also makes the tooltip break long text into
        // several lines.
        m_pToolTip->SendMessage(TTM_SETMAXTIPWIDTH, 0, 150);
        m_pToolTip->SetWindowPos(&CWnd::wndTop, -1, -1, -1, -1, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    // Last, because the layout needs the scroll bars created above.
    AdjustLayout(FALSE);
    return 0;
}

// Takes down what depends on the window while the handle is still valid. The appointments go
// first, because clearing the query cancels the current view's capture and so needs the view; then
// the views are deleted, and the base class comes last.
void CRuzaPlannerManagerCtrl::OnDestroy() {
    m_nTipCount = 0;
    CRuzaTooltipFactory::DeleteToolTip(m_pToolTip);
    // The storage is emptied with the window (the owner is told).
    RemoveAllAppointments(FALSE);
    // The view is deactivated while it still exists; the pointer is cleared below so that later
    // calls find no view.
    if (m_pCurrentView != NULL) m_pCurrentView->OnDeactivate(this);
    DeleteViews();
    m_pCurrentView = NULL;
    CRuzaWnd::OnDestroy();
}

CScrollBar* CRuzaPlannerManagerCtrl::GetScrollBarCtrl(int nBar) const {
    // The bar is offered only with a live window, so callers can use a non-NULL result without a
    // further test.
    if (nBar == SB_VERT && m_pScrollVert != NULL && m_pScrollVert->GetSafeHwnd() != NULL) return m_pScrollVert;
    return NULL;
}

CScrollBar* CRuzaPlannerManagerCtrl::GetHeaderScrollBarCtrl(int nBar) const {
    // Any value except SB_HORZ gives the header's vertical bar.
    if (nBar != SB_HORZ && m_pScrollHeader != NULL && m_pScrollHeader->GetSafeHwnd() != NULL) return m_pScrollHeader;
    return NULL;
}

void CRuzaPlannerManagerCtrl::AdjustViewLayout(BOOL bRedraw) {
    if (m_pCurrentView != NULL && GetSafeHwnd() != NULL) m_pCurrentView->AdjustLayout(bRedraw);
}

// Returns the flags in force: the visual manager's while the look decides, otherwise the control's
// own.
DWORD CRuzaPlannerManagerCtrl::GetDrawFlags() const {
    if (!m_bLookDrawFlags) return m_dwDrawFlags;
    const CRuzaVisualManager* pLook = CRuzaVisualManager::GetInstance();
    return pLook != NULL ? pLook->GetPlannerDrawFlags() : 0;
}

void CRuzaPlannerManagerCtrl::SetDrawFlags(DWORD dwFlags, BOOL bRedraw) {
    // The effective flags are read before the switch, so the layout runs only if the result really
    // differs. Setting flags also ends the look's control over them.
    const DWORD dwOld = GetDrawFlags();
    m_dwDrawFlags = dwFlags;
    m_bLookDrawFlags = FALSE;
    if (dwOld != dwFlags) AdjustViewLayout(bRedraw);
}

void CRuzaPlannerManagerCtrl::SetLookDrawFlags(BOOL bLook, BOOL bRedraw) {
    const DWORD dwOld = GetDrawFlags();
    m_bLookDrawFlags = bLook ? TRUE : FALSE;
    // Compares the flags in force and not the switch: if both sources hold the same flags, no new
    // layout is needed.
    if (dwOld != GetDrawFlags()) AdjustViewLayout(bRedraw);
}

void CRuzaPlannerManagerCtrl::SetScrollBarVisible(BOOL bVisible, BOOL bRedraw) {
    // Reduced to TRUE or FALSE first, so that another non-zero value does not look like a change.
    bVisible = bVisible ? TRUE : FALSE;
    if (m_bScrollVisible == bVisible) return;
    m_bScrollVisible = bVisible;
    AdjustViewLayout(bRedraw);
}

void CRuzaPlannerManagerCtrl::SetHeaderScrollingEnabled(BOOL bEnabled, BOOL bRedraw) {
    bEnabled = bEnabled ? TRUE : FALSE;
    if (m_bHeaderScrollingEnabled == bEnabled) return;
    m_bHeaderScrollingEnabled = bEnabled;
    AdjustViewLayout(bRedraw);
}

// Takes ownership of the list and destroys the former one, unless the same handle is passed again.
// NULL removes the images and leaves a size of 0 by 0.
void CRuzaPlannerManagerCtrl::SetUpDownImageList(HIMAGELIST hImages) {
    if (m_hUpDownImages != NULL && m_hUpDownImages != hImages) ::ImageList_Destroy(m_hUpDownImages);
    m_hUpDownImages = hImages;
    m_sizeUpDown = CSize(0, 0);
    int cx = 0, cy = 0;
    if (hImages != NULL && ::ImageList_GetIconSize(hImages, &cx, &cy)) m_sizeUpDown = CSize(cx, cy);
}

// ImageList_GetIcon creates a new icon, so the caller has to destroy it. An index outside the list
// gives NULL.
HICON CRuzaPlannerManagerCtrl::GetUpDownIcon(int nIndex) const {
    if (m_hUpDownImages == NULL || nIndex < 0 || nIndex >= ::ImageList_GetImageCount(m_hUpDownImages)) return NULL;
    return ::ImageList_GetIcon(m_hUpDownImages, nIndex, ILD_NORMAL);
}

void CRuzaPlannerManagerCtrl::OnSize(UINT nType, int cx, int cy) {
    CRuzaWnd::OnSize(nType, cx, cy);
    AdjustViewLayout(TRUE);
}

// Gives the view a copy of the font, so that the sender may delete its own handle at any time. A
// wParam of 0 hands the view NULL.
LRESULT CRuzaPlannerManagerCtrl::OnSetFont(WPARAM wParam, LPARAM) {
    if (m_pCurrentView == NULL) return 0;
    HFONT hCopy = NULL;
    LOGFONT lf = {};
    if (wParam != 0 && ::GetObject((HFONT)wParam, sizeof(lf), &lf) != 0) hCopy = ::CreateFontIndirect(&lf);
    // The view returns the font it held, which was an earlier copy and is deleted here once it is
    // out of use.
    HFONT hOld = m_pCurrentView->SetFont(hCopy);
    // The font the view held was its copy of an earlier one.
    if (hOld != NULL && hOld != hCopy) ::DeleteObject(hOld);
    AdjustViewLayout(TRUE);
    return 0;
}

LRESULT CRuzaPlannerManagerCtrl::OnGetFont(WPARAM, LPARAM) {
    return m_pCurrentView != NULL ? (LRESULT)m_pCurrentView->GetFont(FALSE) : 0;
}

void CRuzaPlannerManagerCtrl::NoteRemoval() {
    // Code that calls out to the owner notes this number before and compares it after; a
    // difference means that held appointment pointers may be freed.
    ++m_dwRemovals;
    // A capture never outlives what it captured.
    if (m_pCurrentView != NULL) m_pCurrentView->CancelCapture();
}

void CRuzaPlannerManagerCtrl::SortQueryedAppointments() {
    // NULL entries are squeezed out first, so the sort gets only real appointments.
    CompactQuery();
    SortAppointments(m_arQueryApps, (int)m_arQueryApps.GetSize());
}

namespace {
constexpr UINT kRuzaPlannerUpDownID = 17059;
constexpr UINT kRuzaPlannerViewImagesID = 17062;

// A bitmap resource loaded as a section, with its bits per pixel.
HBITMAP RuzaPlannerLoadStrip(UINT nResID, BITMAP& info) {
    CRuzaLocalResource scope;
    // Loaded as a DIB section so that GetObject reports the resource's own colour depth, which
    // later picks the image list type.
    HBITMAP hbmp = (HBITMAP)::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nResID), IMAGE_BITMAP, 0, 0,
                                         LR_CREATEDIBSECTION);
    if (hbmp == NULL) return NULL;
    // Refuses empty or unreadable bitmaps, so the callers can divide the width and use the height
    // as they are.
    if (::GetObject(hbmp, sizeof(info), &info) == 0 || info.bmWidth <= 0 || info.bmHeight <= 0) {
        ::DeleteObject(hbmp);
        return NULL;
    }
    return hbmp;
}

// An image list of cx-wide images of the strip: masked by the colour unless
// it is -1; a 32-bit strip without colour keeps its alpha.
HIMAGELIST RuzaPlannerMakeList(HBITMAP hbmp, const BITMAP& info, int cx, COLORREF clrTransparent) {
    // The value -1 stands for no transparent colour.
    const BOOL masked = clrTransparent != (COLORREF)-1;
    UINT flags = masked ? ILC_MASK : 0;
    switch (info.bmBitsPixel) {
        case 4: flags |= ILC_COLOR4; break;
        case 8: flags |= ILC_COLOR8; break;
        case 16: flags |= ILC_COLOR16; break;
        case 24: flags |= ILC_COLOR24; break;
        case 32: flags |= ILC_COLOR32 | (masked ? 0 : ILC_MASK); break;
        default: flags |= ILC_COLOR24; break;
    }
    // Tested before the width is divided by cx below.
    if (cx < 1) return NULL;
    // The initial size is the number of whole images, so 48 pixels at 16 each give 3. At least 1
    // is requested for a strip narrower than one image.
    HIMAGELIST list = ::ImageList_Create(cx, info.bmHeight, flags, std::max(1, (int)info.bmWidth / cx), 0);
    if (list == NULL) return NULL;
    // Only a 32-bit strip without a key colour is added as it is, which preserves its alpha; the
    // others go through the masked form.
    if (info.bmBitsPixel == 32 && !masked)
        ::ImageList_Add(list, hbmp, NULL);
    else
        ::ImageList_AddMasked(list, hbmp, clrTransparent);
    return list;
}

// One list for the whole program, so InitViewImages changes the pictures for all planner controls.
HIMAGELIST g_hRuzaPlannerViewImages = NULL;
CSize g_sizeRuzaPlannerViewImage(0, 0);
}  // namespace

// Loads the pair of up and down images; ID 0 selects the built-in strip. On failure the present
// images stay in place.
BOOL CRuzaPlannerManagerCtrl::SetUpDownImages(UINT nResID, COLORREF clrTransparent) {
    // The layer's own strip has its own transparent colour.
    if (nResID == 0) clrTransparent = RGB(255, 0, 255);
    BITMAP info = {};
    HBITMAP hbmp = RuzaPlannerLoadStrip(nResID != 0 ? nResID : kRuzaPlannerUpDownID, info);
    if (hbmp == NULL) return FALSE;
    // The strip holds two images side by side, so a width of 32 gives two of 16. The list copies
    // the pixels, and the bitmap can be deleted at once.
    HIMAGELIST list = RuzaPlannerMakeList(hbmp, info, info.bmWidth / 2, clrTransparent);
    ::DeleteObject(hbmp);
    if (list == NULL) return FALSE;
    // The control now owns the list and frees it on the next change or in the destructor.
    SetUpDownImageList(list);
    return TRUE;
}

// Replaces the shared view images. An ID of 0 or a width below 1 only frees the present list.
void CRuzaPlannerManagerCtrl::InitViewImages(UINT nResID, int cx, COLORREF clrTransparent) {
    if (g_hRuzaPlannerViewImages != NULL) ::ImageList_Destroy(g_hRuzaPlannerViewImages);
    g_hRuzaPlannerViewImages = NULL;
    g_sizeRuzaPlannerViewImage = CSize(0, 0);
    if (nResID == 0 || cx < 1) return;
    BITMAP info = {};
    HBITMAP hbmp = RuzaPlannerLoadStrip(nResID, info);
    if (hbmp == NULL) return;
    g_hRuzaPlannerViewImages = RuzaPlannerMakeList(hbmp, info, cx, clrTransparent);
    ::DeleteObject(hbmp);
    // The size is set only together with a valid list, since EnsureViewImages takes a size of 0 by
    // 0 to mean not loaded.
    if (g_hRuzaPlannerViewImages != NULL) g_sizeRuzaPlannerViewImage = CSize(cx, info.bmHeight);
}

void CRuzaPlannerManagerCtrl::EnsureViewImages() {
    // Loads the built-in images on first need and leaves images set by InitViewImages alone. After
    // a failed load the size is still zero, so the next call tries again.
    if (g_sizeRuzaPlannerViewImage.cx == 0 && g_sizeRuzaPlannerViewImage.cy == 0)
        InitViewImages(kRuzaPlannerViewImagesID, 16, RGB(255, 0, 255));
}

// Does not load anything: before the first EnsureViewImages or InitViewImages it returns 0 by 0.
CSize CRuzaPlannerManagerCtrl::GetViewImageSize() { return g_sizeRuzaPlannerViewImage; }

void CRuzaPlannerManagerCtrl::DrawViewImage(CDC* pDC, const CPoint& pt, int nIndex) {
    EnsureViewImages();
    // An index outside the list or a missing list draws nothing.
    if (pDC == NULL || pDC->GetSafeHdc() == NULL || nIndex < 0 || g_hRuzaPlannerViewImages == NULL ||
        nIndex >= ::ImageList_GetImageCount(g_hRuzaPlannerViewImages))
        return;
    ::ImageList_Draw(g_hRuzaPlannerViewImages, nIndex, pDC->GetSafeHdc(), pt.x, pt.y, ILD_NORMAL);
}

void CRuzaPlannerManagerCtrl::OnPaint() {
    CPaintDC dc(this);
    OnDraw(&dc);
}

// Reports the background as erased without touching it; OnDraw copies a finished picture over it,
// which avoids flicker.
BOOL CRuzaPlannerManagerCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

LRESULT CRuzaPlannerManagerCtrl::OnPrintClient(WPARAM wParam, LPARAM lParam) {
    // Only a request for the client area is drawn, with the same code as normal painting.
    if ((lParam & PRF_CLIENT) != 0) {
        CDC* pDC = CDC::FromHandle((HDC)wParam);
        if (pDC != NULL) OnDraw(pDC);
    }
    return 0;
}

// Draws the view into a memory bitmap and copies it to the target in one step. If the DC or bitmap
// can't be created, it draws straight to the target.
void CRuzaPlannerManagerCtrl::OnDraw(CDC* pDC) {
    if (pDC == NULL || pDC->GetSafeHdc() == NULL || m_pCurrentView == NULL) return;
    CRect rect;
    GetClientRect(rect);
    // The area stops at the right edge of the view's appointment area, so what lies beyond it is
    // not painted over.
    rect.right = m_pCurrentView->GetAppsRect().right;
    if (rect.IsRectEmpty()) return;
    CDC memDC;
    CBitmap bmp;
    CDC* pDraw = pDC;
    CBitmap* pOldBmp = NULL;
    if (memDC.CreateCompatibleDC(pDC) && bmp.CreateCompatibleBitmap(pDC, rect.Width(), rect.Height())) {
        pOldBmp = memDC.SelectObject(&bmp);
        pDraw = &memDC;
    }
    pDraw->SetBkMode(TRANSPARENT);
    // Chosen on the DC really drawn to, and the old font is kept to be put back there.
    HFONT hOldFont = m_pCurrentView->SelectFont(pDraw, FALSE);
    OnDrawView(pDraw, rect);
    if (pDraw == &memDC)
        pDC->BitBlt(rect.left, rect.top, rect.Width(), rect.Height(), &memDC, rect.left, rect.top, SRCCOPY);
    if (hOldFont != NULL) ::SelectObject(pDraw->GetSafeHdc(), hOldFont);
    // The old bitmap must be back in the memory DC before bmp is destroyed, because a bitmap that
    // is still selected can't be deleted.
    if (pOldBmp != NULL) memDC.SelectObject(pOldBmp);
}

void CRuzaPlannerManagerCtrl::OnDrawView(CDC* pDC, const CRect& rect) {
    if (m_pCurrentView != NULL) m_pCurrentView->OnPaint(pDC, rect);
}
