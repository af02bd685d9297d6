// The planner control's own drag: starting it from a captured press, the
// drag loop, the drop back into the control and what a move elsewhere
// leaves behind.
#include "ui/planner/RuzaPlannerManagerCtrl.h"

#include "afx/oledataobject.h"
#include "afx/oledatasource.h"
#include "core/file.h"
#include "core/exceptions.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/grid/RuzaVariantHelpers.h"
#include "ui/planner/RuzaAppointment.h"
#include "ui/planner/RuzaPlannerTime.h"
#include "ui/planner/RuzaPlannerView.h"

#include <vector>

namespace {
// Decides whether a drop distinguishes the all-day area from the hours and whether the selection
// after it keeps times or only dates.
BOOL RuzaPlannerDragIsDayLike(int nType) {
    return nType == CRuzaPlannerManagerCtrl::TypeDay || nType == CRuzaPlannerManagerCtrl::TypeWorkWeek ||
           nType == CRuzaPlannerManagerCtrl::TypeMulti;
}

// Deletes what a drop read and did not file.
void RuzaPlannerDragDeleteRest(CRuzaPlannerManagerCtrl::XAppointmentArray& apps, INT_PTR from) {
    // Safe to call after a partial filing, since FileOwnDropped empties each slot it takes and
    // deleting a null pointer does nothing.
    for (INT_PTR i = from; i < apps.GetSize(); ++i) {
        delete apps[i];
        apps[i] = NULL;
    }
}
}  // namespace

// Tells whether the pointer has left the system's drag box around the press, so a click with a
// slight tremble is not taken for a drag.
BOOL CRuzaPlannerManagerCtrl::IsDragDropStart() {
    if (m_bDragDrop || m_pCurrentView == NULL || m_lsSelectedApps.IsEmpty()) return FALSE;
    if (!m_pCurrentView->CanStartDragDrop()) return FALSE;
    const int cx = ::GetSystemMetrics(SM_CXDRAG), cy = ::GetSystemMetrics(SM_CYDRAG);
    CRect box(m_ptCapture, CSize(cx, cy));
    // Centres the box on the press. With a drag size of 4 and a press at x 100 it spans 98 to 102,
    // and since the right edge lies outside, 97 or 102 starts the drag while 98 to 101 do not.
    box.OffsetRect(-cx / 2, -cy / 2);
    return !box.PtInRect(m_ptCaptureLast);
}

// Runs the whole drag, from asking the owner to the final notifications; it returns only once the
// button is released or the drag is cancelled. A drop into this same control runs inside
// DoDragDrop, through OnDrop.
void CRuzaPlannerManagerCtrl::StartDragDrop() {
    if (m_pCurrentView == NULL || m_bDragDrop || !IsDragDropStart()) return;
    const CRuzaWindowGuard guard(this);
    if (!StartChangeOperation(ChangeDrag, FALSE)) return;
    if (!guard.IsAlive()) return;
    // Reference counted, so it is released by InternalRelease and not deleted, on every way out
    // below.
    COleDataSource* pSource = new COleDataSource;
    BOOL bDragging = FALSE;
    try {
        CSharedFile file(GMEM_MOVEABLE, 4096);
        bDragging = SerializeTo(file);
        // Detach hands the memory over to the data source, so the shared file no longer frees it.
        if (bDragging) pSource->CacheGlobalData(GetClipboardFormat(), file.Detach());
    } catch (COleException* e) {
        e->Delete();
        bDragging = FALSE;
    } catch (CNotSupportedException* e) {
        e->Delete();
        bDragging = FALSE;
    }
    if (!bDragging) {
        pSource->InternalRelease();
        StartChangeOperation(ChangeNone, FALSE);
        return;
    }
    // Set before the drag loop, because OnDrop and OnDropAppointmentToCalendar use it to tell this
    // control's own drag from one that comes from elsewhere.
    m_bDragDrop = TRUE;
    const CPoint ptPress = m_ptCapture;
    StopCapture();
    if (!guard.IsAlive() || m_pCurrentView == NULL) {
        pSource->InternalRelease();
        if (guard.IsAlive()) {
            m_bDragDrop = FALSE;
            StartChangeOperation(ChangeNone, FALSE);
        }
        return;
    }
    // The view notes where the drag began (the press, not where the pointer
    // has gone since): the drop measures the move from it.
    m_pCurrentView->StartCaptureAt(ptPress);
    m_dragEffect = DROPEFFECT_NONE;
    m_DropSource.Reset();

    // A read-only control offers copying only, so no target can ask it to give appointments up.
    const DROPEFFECT allowed = DROPEFFECT_COPY | DROPEFFECT_SCROLL | (m_bReadOnly ? 0 : DROPEFFECT_MOVE);
    // The scroll bit is taken off so that the result can be compared with plain copy and move
    // below.
    const DROPEFFECT effect = pSource->DoDragDrop(allowed, NULL, &m_DropSource) & ~DROPEFFECT_SCROLL;
    // The drag loop dispatches messages and the target's code runs inside it, so the control may
    // be gone by now; then only the local data source may be touched.
    if (!guard.IsAlive()) {
        pSource->InternalRelease();
        return;
    }
    const BOOL bSuccess = effect == DROPEFFECT_COPY || effect == DROPEFFECT_MOVE;

    if (m_pCurrentView != NULL) m_pCurrentView->StopCapture();
    StopDragDrop();
    // A drop into this control has already cleared the selection: what is
    // still selected went to another window.
    const BOOL bRemove = effect == DROPEFFECT_MOVE && !m_lsSelectedApps.IsEmpty();
    if (bRemove) {
        // The target window has its copy, so the originals go, which completes the move.
        RemoveSelectedAppointments(FALSE, FALSE);
        if (!guard.IsAlive()) {
            pSource->InternalRelease();
            return;
        }
    }
    if (m_pCurrentView != NULL) m_pCurrentView->ClearDraggedAppointments();
    BOOL bAlive = TRUE;
    if (bRemove) {
        ClearAppointmentSelection(FALSE);
        bAlive = guard.IsAlive();
        if (bAlive) QueryAppointments();
        bAlive = bAlive && guard.IsAlive();
        if (bAlive) {
            AdjustLayout(TRUE);
            UpdateCalendarsState(NULL);
        }
    } else if (m_bRelayoutAfterDrag && !bSuccess) {
        // Set by AskOwnDrop when the owner refused the drop; the layout made for the drag is then
        // replaced even though nothing was filed.
        m_bRelayoutAfterDrag = FALSE;
        AdjustLayout(TRUE);
    }
    m_bRelayoutAfterDrag = FALSE;
    // A FALSE from Notify is treated like a destroyed control: the closing steps are skipped and
    // only the data source is released.
    if (bAlive && bSuccess && !Notify(RUZA_PLANNER_DRAG_APPOINTMENTS, (WPARAM)effect, 0)) bAlive = FALSE;
    if (bAlive) {
        StartChangeOperation(ChangeNone, bSuccess);
        if (m_bNotifyParent) NotifyParent(RUZA_PLANNER_UPDATED_ALL_APPOINTMENTS, 0, 0, TRUE);
    }
    pSource->InternalRelease();
}

// Resets the drag's state only. The selection stays, because StartDragDrop still reads it
// afterwards to see whether a move left the control.
void CRuzaPlannerManagerCtrl::StopDragDrop() {
    if (m_pCurrentView == NULL || !m_bDragDrop) return;
    m_DropSource.Reset();
    m_bDragDrop = FALSE;
    m_dragEffect = DROPEFFECT_NONE;
}

namespace {
// A dropped appointment takes the drop's resource and, in a day view, the
// area it lands in: a bar dropped among the hours becomes a timed one at
// the drop, a timed one dropped on the all-day area an all-day one.
void RuzaPlannerDropPlace(CRuzaAppointment* pApp, BOOL bConvert, UINT nResource, BOOL bDayLike, BOOL bAllDayArea,
                          const COleDateTime& dropDate) {
    // An occurrence keeps its tie to the series only when it is moved within its resource. A copy,
    // or a move to another resource, turns it into an appointment of its own.
    if (pApp->IsRecurrenceClone() && (bConvert || pApp->GetResourceID() != nResource)) pApp->RemoveRecurrence();
    pApp->SetResourceID(nResource);
    if (!bDayLike) return;
    const BOOL bHorizontal = pApp->IsAllDay() || pApp->IsMultiDay();
    if (bHorizontal && !bAllDayArea) {
        pApp->SetAllDay(FALSE);
        // Start and finish are both the drop date, so the former length is given up; ShowOwnDrop
        // widens such an empty interval for the selection.
        pApp->SetInterval(dropDate, dropDate);
    } else if (!bHorizontal && bAllDayArea) {
        pApp->SetAllDay(TRUE);
        pApp->SetInterval(dropDate, dropDate);
    }
}
}  // namespace

// Handles a drop of this control's own drag. The dragged block is read back as new objects and
// shifted by the distance dragged, while the originals are removed only for a move.
BOOL CRuzaPlannerManagerCtrl::OnDropOwn(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) {
    CRuzaPlannerView* pView = m_pCurrentView;
    // Brings the view's capture up to the drop point first; the match test and the current date
    // below depend on it.
    pView->TrackDrag(point);
    // A move back onto its own start does nothing.
    if (pView->IsCaptureMatched() && dropEffect != DROPEFFECT_COPY) return FALSE;
    const COleDateTime dropDate = pView->GetCaptureCurrentDate();
    if (dropDate.m_dt == 0.0) return FALSE;
    const CRuzaWindowGuard guard(this);
    if (!AskOwnDrop(dropDate)) return FALSE;
    // Fetched again, because the owner's answer may have changed or removed the current view.
    pView = m_pCurrentView;
    BOOL bResult = FALSE;
    if (pView != NULL) {
        const COleDateTime startDate = pView->GetCaptureStartDate();
        pView->ClearDraggedAppointments();
        XAppointmentArray apps;
        // The zero date keeps the dragged dates: the move is measured below.
        bResult = ReadDropped(pDataObject, apps, m_Type, COleDateTime());
        // Noted before the drop selects another resource, so that ShowOwnDrop can tell whether it
        // changed and fall back to it.
        const UINT nOldResource = pView->GetCurrentResourceID();
        if (bResult) {
            XOwnDrop drop;
            drop.dropDate = dropDate;
            drop.nResource = pView->GetResourceIDFromPoint(point);
            drop.bDayLike = RuzaPlannerDragIsDayLike(m_Type);
            const int nHit = drop.bDayLike ? pView->HitTestArea(point) : CRuzaPlannerView::HitNowhere;
            drop.bAllDayArea = nHit == CRuzaPlannerView::HitHeader || nHit == CRuzaPlannerView::HitAllDay ||
                               nHit == CRuzaPlannerView::HitResourceCaption;
            drop.bQuiet = dropEffect != DROPEFFECT_COPY;
            drop.bNotify = m_bNotifyParent;
            if (!OleDateTimeEquals(dropDate, startDate)) {
                const BOOL bForward = startDate < dropDate;
                // The distance is taken between press and drop, not from an appointment's start: a
                // press at 10:00 dropped at 13:30 moves a 9:15 start to 12:45. Ordering the two
                // dates keeps the span positive in both directions.
                MoveAppointments(apps, bForward ? dropDate - startDate : startDate - dropDate, bForward);
            }
            if (!FileOwnDropped(apps, drop, guard)) {
                RuzaPlannerDragDeleteRest(apps, 0);
                return FALSE;
            }
            if (!ShowOwnDrop(drop, nOldResource, guard)) return FALSE;
        }
    }
    if (m_bNotifyParent) {
        NotifyParent(RUZA_PLANNER_END_CHANGE_OPERATION, ChangeDrop, bResult, FALSE);
        if (!guard.IsAlive()) return FALSE;
    }
    m_dateDrop = COleDateTime();
    return bResult;
}

// Files the dropped objects one by one and leaves in drop the interval to select. During a move
// the general notifications are off, and the loop sends the update messages itself; ShowOwnDrop
// turns them on again.
BOOL CRuzaPlannerManagerCtrl::FileOwnDropped(XAppointmentArray& apps, XOwnDrop& drop, const CRuzaWindowGuard& guard) {
    const BOOL bQuiet = drop.bQuiet;
    const BOOL bNotify = drop.bNotify;
    if (bQuiet) m_bNotifyParent = FALSE;
    // Moved occurrences of the drop's resource become exceptions of their
    // series when they are added: they are not removed.
    for (INT_PTR i = 0; i < m_arQueryApps.GetSize(); ++i) {
        CRuzaAppointment* pApp = m_arQueryApps[i];
        if (pApp == NULL || !pApp->IsSelected() || !pApp->IsRecurrenceClone()) continue;
        if (pApp->GetResourceID() != drop.nResource) continue;
        if (POSITION pos = m_lsSelectedApps.Find(pApp)) m_lsSelectedApps.RemoveAt(pos);
    }
    // For a move the originals go before the new objects come in; a copy leaves them in place.
    if (bQuiet) RemoveSelectedAppointments(FALSE, FALSE);
    BOOL bAlive = guard.IsAlive();
    // The present selection serves as fallback in case no appointment gets as far as setting its
    // own interval.
    drop.s = GetSelectionStart();
    drop.e = GetSelectionEnd();
    for (INT_PTR i = 0; bAlive && i < apps.GetSize(); ++i) {
        CRuzaAppointment* pApp = apps[i];
        apps[i] = NULL;
        if (pApp == NULL) continue;
        // Placed before the owner is asked, so the owner sees the final resource and dates.
        RuzaPlannerDropPlace(pApp, !bQuiet, drop.nResource, drop.bDayLike, drop.bAllDayArea, drop.dropDate);
        // Decided before the add, which may free an occurrence (it becomes
        // an exception of its series).
        const BOOL bClone = pApp->IsRecurrenceClone();
        LRESULT before = 0;
        if (bQuiet && bNotify) {
            before = NotifyParent(RUZA_PLANNER_BEFORE_UPDATE_APPOINTMENT, 0, (LPARAM)pApp, FALSE);
            if (!guard.IsAlive()) {
                delete pApp;
                return FALSE;
            }
        }
        // A plain appointment is still added, since the removal of the originals has already run;
        // it just does not move the selection.
        if (before != 0) {
            // Refused: an occurrence stays in its series where it was.
            if (bClone || !AddAppointment(pApp, FALSE, FALSE)) delete pApp;
            bAlive = guard.IsAlive();
            continue;
        }
        // The selection goes where the appointment was dropped, filed or not.
        drop.s = pApp->GetStart();
        drop.e = pApp->GetFinish();
        if (!AddAppointment(pApp, FALSE, FALSE)) {
            // Refused by the owner or the storage: nobody holds it.
            delete pApp;
            bAlive = guard.IsAlive();
            continue;
        }
        if (!guard.IsAlive()) return FALSE;
        if (bQuiet && bNotify) {
            // An occurrence is reported as 0, because the add may have freed it and its pointer
            // can no longer be passed on.
            NotifyParent(RUZA_PLANNER_UPDATE_APPOINTMENT, 0, bClone ? 0 : (LPARAM)pApp, FALSE);
            bAlive = guard.IsAlive();
        }
    }
    return bAlive;
}

BOOL CRuzaPlannerManagerCtrl::ShowOwnDrop(const XOwnDrop& drop, UINT nOldResource, const CRuzaWindowGuard& guard) {
    CRuzaPlannerView* pView = m_pCurrentView;
    COleDateTime s = drop.s, e = drop.e;
    UINT nShown = drop.nResource;
    if (pView != NULL) {
        if (drop.bDayLike) {
            // An empty interval gets the view's smallest span, and then a second is taken off so
            // that the end does not touch the next slot: 14:00 to 14:00 with a 30 minute span
            // becomes 14:00 to 14:29:59.
            if (OleDateTimeEquals(s, e)) e = e + pView->GetMinimumSpan();
            e = e - COleDateTimeSpan(0, 0, 0, 1);
        } else {
            s = RuzaPlannerDateOnly(s);
            e = RuzaPlannerDateOnly(e);
        }
        if (!pView->SetCurrentResourceID(drop.nResource, FALSE, FALSE)) nShown = nOldResource;
        pView->SetSelection(s, e, FALSE);
    }
    ClearAppointmentSelection(FALSE);
    if (guard.IsAlive()) QueryAppointments();
    if (guard.IsAlive()) {
        AdjustLayout(TRUE);
        UpdateCalendarsState(NULL);
    }
    if (!guard.IsAlive()) return FALSE;
    // Restored only after the refresh, so a silent move stays silent until its result is laid out.
    m_bNotifyParent = drop.bNotify;
    m_dateLastDrop = drop.dropDate;
    if (m_bNotifyParent) {
        NotifyParent(RUZA_PLANNER_UPDATED_ALL_APPOINTMENTS, 0, 0, TRUE);
        if (!Notify(RUZA_PLANNER_DROP_APPOINTMENTS, 0, 0)) return FALSE;
        if (nShown != nOldResource && !Notify(RUZA_PLANNER_RESOURCEID_CHANGED, 0, 0)) return FALSE;
    }
    return TRUE;
}

// TRUE lets the drop proceed. A non-zero reply refuses it, clears the drop date and asks
// StartDragDrop for a new layout; a FALSE from Notify ends the drop without touching members.
BOOL CRuzaPlannerManagerCtrl::AskOwnDrop(const COleDateTime& dropDate) {
    m_dateDrop = dropDate;
    // The drag is the change operation under way: the drop is asked inside it.
    LRESULT reply = 0;
    if (!Notify(RUZA_PLANNER_BEGIN_CHANGE_OPERATION, ChangeDrop, 0, &reply)) return FALSE;
    if (reply == 0) return TRUE;
    m_dateDrop = COleDateTime();
    m_bRelayoutAfterDrag = TRUE;
    return FALSE;
}

// Forwarded to the current view, like the hit tests and OnScroll below; without a view each gives
// a neutral answer: no effect, an empty rectangle, 0 or FALSE.
DROPEFFECT CRuzaPlannerManagerCtrl::OnDragScroll(DWORD dwKeyState, CPoint point) {
    return m_pCurrentView != NULL ? m_pCurrentView->OnDragScroll(dwKeyState, point) : DROPEFFECT_NONE;
}

void CRuzaPlannerManagerCtrl::GetDragScrollRect(CRect& rect) {
    if (m_pCurrentView != NULL)
        m_pCurrentView->GetDragScrollRect(rect);
    else
        rect.SetRectEmpty();
}

int CRuzaPlannerManagerCtrl::HitTest(const CPoint& point) const {
    return m_pCurrentView != NULL ? m_pCurrentView->HitTest(point) : 0;
}

int CRuzaPlannerManagerCtrl::HitTestArea(const CPoint& point) const {
    return m_pCurrentView != NULL ? m_pCurrentView->HitTestArea(point) : 0;
}

int CRuzaPlannerManagerCtrl::HitTestAppointment(const CPoint& point) const {
    return m_pCurrentView != NULL ? m_pCurrentView->HitTestAppointment(point) : 0;
}

BOOL CRuzaPlannerManagerCtrl::OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll) {
    return m_pCurrentView != NULL && m_pCurrentView->OnScroll(nScrollCode, nPos, bDoScroll);
}
