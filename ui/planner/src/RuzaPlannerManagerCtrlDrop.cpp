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

#include <algorithm>
#include <memory>
#include <vector>

namespace {
// Only for these views does OnDrop look at which area was hit and convert between all-day and
// timed appointments.
BOOL RuzaPlannerDropIsDayLike(int nType) {
    return nType == CRuzaPlannerManagerCtrl::TypeDay || nType == CRuzaPlannerManagerCtrl::TypeWorkWeek ||
           nType == CRuzaPlannerManagerCtrl::TypeMulti;
}

// Used when a block is rejected as a whole. Slots already emptied are harmless, since deleting a
// null pointer does nothing.
void RuzaPlannerDropDeleteAll(CRuzaPlannerManagerCtrl::XAppointmentArray& apps) {
    for (INT_PTR i = 0; i < apps.GetSize(); ++i) delete apps[i];
    apps.RemoveAll();
}

// -1 leaves the all-day state alone.
constexpr int kRuzaPlannerDropKeepAllDay = -1;
}  // namespace

// Turns the dragged data into appointments owned by the caller's array, with dates shifted as
// SerializeFrom describes for nViewType and dtTo. On FALSE there is nothing to file.
BOOL CRuzaPlannerManagerCtrl::ReadDropped(COleDataObject* pDataObject, XAppointmentArray& apps, int nViewType,
                                          const COleDateTime& dtTo) {
    if (!IsAppointmentDataAvailable(pDataObject)) return FALSE;
    // GetFileData hands over a file object that the caller must delete; the pointer does so on
    // every return, after SerializeFrom has closed its archive.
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

// Files appointments that arrive as new ones and leaves no pointer in the array. The result tells
// whether the control survived, not whether each appointment was accepted. nAllDay is TRUE, FALSE
// or the constant that leaves the state alone.
BOOL CRuzaPlannerManagerCtrl::AddDropped(XAppointmentArray& apps, UINT nResource, BOOL bSetResource, int nAllDay,
                                         const COleDateTime& dropDate, COleDateTime* pStart, COleDateTime* pEnd) {
    const CRuzaWindowGuard guard(this);
    BOOL bAlive = TRUE;
    for (INT_PTR i = 0; i < apps.GetSize(); ++i) {
        CRuzaAppointment* pApp = apps[i];
        apps[i] = NULL;
        if (pApp == NULL) continue;
        // After the control is gone the loop goes on only to free the remaining objects.
        if (!bAlive) {
            delete pApp;
            continue;
        }
        if (pApp->IsRecurrenceClone()) pApp->RemoveRecurrence();
        if (bSetResource) pApp->SetResourceID(nResource);
        if (nAllDay != kRuzaPlannerDropKeepAllDay) {
            // Only a change of area converts: a timed appointment among the hours keeps its
            // interval, while an all-day one dropped there becomes timed with start and finish
            // both at dropDate.
            const BOOL bHorizontal = pApp->IsAllDay() || pApp->IsMultiDay();
            if (bHorizontal && nAllDay == FALSE) {
                pApp->SetAllDay(FALSE);
                pApp->SetInterval(dropDate, dropDate);
            } else if (!bHorizontal && nAllDay == TRUE) {
                pApp->SetAllDay(TRUE);
                pApp->SetInterval(dropDate, dropDate);
            }
        }
        // The selection goes where the appointment was dropped, filed or
        // not; read before the add, which hands it to the storage.
        if (pStart != NULL) *pStart = pApp->GetStart();
        if (pEnd != NULL) *pEnd = pApp->GetFinish();
        // Refused by the owner or the storage: nobody else holds it.
        if (!AddAppointment(pApp, FALSE, FALSE)) delete pApp;
        bAlive = guard.IsAlive();
    }
    return bAlive;
}

DROPEFFECT CRuzaPlannerManagerCtrl::OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
    return OnDragOver(pDataObject, dwKeyState, point);
}

// Called repeatedly while the pointer moves. It returns the last stored effect, so an own drag
// that changed nothing answers the same as before without a new layout.
DROPEFFECT CRuzaPlannerManagerCtrl::OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
    if (m_bReadOnly || m_pCurrentView == NULL || !IsAppointmentDataAvailable(pDataObject)) return DROPEFFECT_NONE;
    // The view loads the dragged copies and follows the pointer; during the
    // own drag only what it says changed is laid out again.
    const DROPEFFECT effect = m_pCurrentView->OnDragOver(pDataObject, dwKeyState, point);
    const int changed = m_pCurrentView->GetDragChanged();
    // A drag from elsewhere is laid out on every call. For the own drag, 0 means no work, 1 moves
    // only the appointments and other values need the whole layout.
    if (!m_bDragDrop || changed != 0) {
        m_dragEffect = effect;
        if (changed == 1)
            m_pCurrentView->AdjustAppointments();
        else
            m_pCurrentView->AdjustLayout(FALSE);
        // Painted at once, so the picture keeps up with the pointer instead of waiting for the
        // next paint message.
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    }
    return m_dragEffect;
}

void CRuzaPlannerManagerCtrl::OnDragLeave() {
    m_dragEffect = DROPEFFECT_NONE;
    // Without dragged copies in the view there is nothing to take away, so no layout or painting
    // is spent.
    if (m_pCurrentView == NULL || m_pCurrentView->GetDraggedAppointments().GetSize() == 0) return;
    m_pCurrentView->ClearDraggedAppointments();
    m_pCurrentView->AdjustAppointments();
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
}

// Takes only a plain move or copy. For data from elsewhere both are filed alike, since removing
// the originals after a move is the source's work.
BOOL CRuzaPlannerManagerCtrl::OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) {
    if (dropEffect != DROPEFFECT_MOVE && dropEffect != DROPEFFECT_COPY) return FALSE;
    if (m_bReadOnly || m_pCurrentView == NULL || GetSafeHwnd() == NULL) return FALSE;
    if (!IsAppointmentDataAvailable(pDataObject)) return FALSE;
    // The own drag has its originals in this control and its change operation already running, so
    // it takes a separate path.
    if (m_bDragDrop) return OnDropOwn(pDataObject, dropEffect, point);
    // A drop from elsewhere lands on the date under the point.
    const COleDateTime target = m_pCurrentView->GetDateFromPoint(point);
    if (target.m_dt == 0.0) return FALSE;
    const CRuzaWindowGuard guard(this);
    // Set before the owner is asked, so the date is in place while the question is answered; every
    // later path with a living control that ends the operation clears it.
    m_dateDrop = target;
    if (!StartChangeOperation(ChangeDrop, FALSE)) {
        if (!guard.IsAlive()) return FALSE;
        m_dateDrop = COleDateTime();
        // Lays the control out anew after a refusal, since dragging over it had arranged it around
        // the dragged copies.
        AdjustLayout(TRUE);
        return FALSE;
    }
    m_pCurrentView->ClearDraggedAppointments();
    XAppointmentArray apps;
    // Passing the target lets the reader shift the block there. Unlike an own drop, no press
    // position is known here from which to measure a distance.
    BOOL bResult = ReadDropped(pDataObject, apps, m_Type, target);
    if (bResult) {
        const UINT nResource = m_pCurrentView->GetResourceIDFromPoint(point);
        const UINT nOldResource = m_pCurrentView->GetCurrentResourceID();
        const BOOL bDayLike = RuzaPlannerDropIsDayLike(m_Type);
        const int nHit = bDayLike ? m_pCurrentView->HitTestArea(point) : CRuzaPlannerView::HitNowhere;
        const BOOL bAllDayArea = nHit == CRuzaPlannerView::HitHeader || nHit == CRuzaPlannerView::HitAllDay ||
                                 nHit == CRuzaPlannerView::HitResourceCaption;
        // Start values for the selection, kept if AddDropped sets none.
        COleDateTime s = GetSelectionStart(), e = GetSelectionEnd();
        if (!AddDropped(apps, nResource, TRUE, bDayLike ? bAllDayArea : kRuzaPlannerDropKeepAllDay, target, &s, &e))
            return FALSE;
        CRuzaPlannerView* pView = m_pCurrentView;
        if (pView != NULL) {
            if (bDayLike) {
                if (OleDateTimeEquals(s, e)) e = e + pView->GetMinimumSpan();
                // The last second is left out, so that an appointment from 9:00 to 10:00 selects
                // up to 9:59:59 and not into the slot that starts at 10:00.
                e = e - COleDateTimeSpan(0, 0, 0, 1);
            } else {
                s = RuzaPlannerDateOnly(s);
                e = RuzaPlannerDateOnly(e);
            }
            UINT nShown = nResource;
            // If the view does not take the resource, the old one still counts as shown, and no
            // resource change is reported below.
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
                // The appointments are already filed at this point, so the drop counts as done
                // even if the owner destroys the control during the message.
                if (!Notify(RUZA_PLANNER_DROP_APPOINTMENTS, 0, 0)) return TRUE;
                if (nShown != nOldResource && !Notify(RUZA_PLANNER_RESOURCEID_CHANGED, 0, 0))
                    return TRUE;
            }
        }
        m_dateLastDrop = target;
    }
    m_dateDrop = COleDateTime();
    StartChangeOperation(ChangeNone, bResult);
    return bResult;
}

// Drops on a day of an attached calendar carry a date but no time or resource, so the appointments
// keep their own times, resources and all-day state.
BOOL CRuzaPlannerManagerCtrl::OnDropAppointmentToCalendar(COleDataObject* pDataObject, DROPEFFECT dropEffect,
                                                          const COleDateTime& date) {
    if (m_bReadOnly || (dropEffect != DROPEFFECT_MOVE && dropEffect != DROPEFFECT_COPY)) return FALSE;
    if (date.GetStatus() != COleDateTime::valid || !IsAppointmentDataAvailable(pDataObject)) return FALSE;
    if (m_bDragDrop) return OnDropOwnToCalendar(pDataObject, dropEffect, date);
    const CRuzaWindowGuard guard(this);
    // The control may be used here without a window. The guard's answer is then disregarded after
    // the later steps, as it says nothing about a window that never existed.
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
        // The refresh order matters: the old selection goes first, then the query picks up the new
        // appointments, and the layout comes after the date is set.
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
    // Closes the operation begun with ChangeDrop, also when the data could not be read.
    StartChangeOperation(ChangeNone, bResult);
    return bResult;
}

// For a move the new objects are filed first and the originals removed afterwards, so an original
// whose replacement was refused can stay. This is the reverse of FileOwnDropped.
BOOL CRuzaPlannerManagerCtrl::OnDropOwnToCalendar(COleDataObject* pDataObject, DROPEFFECT dropEffect,
                                                  const COleDateTime& date) {
    const CRuzaWindowGuard guard(this);
    const COleDateTime dropDate = RuzaPlannerDateOnly(date);
    if (!AskOwnDrop(dropDate)) return FALSE;
    if (m_pCurrentView != NULL) m_pCurrentView->ClearDraggedAppointments();
    // The dragged appointments in the order the block holds them.
    std::vector<XSelectionKey> originals;
    for (POSITION pos = m_lsSelectedApps.GetHeadPosition(); pos != NULL;) {
        CRuzaAppointment* pApp = m_lsSelectedApps.GetNext(pos);
        if (pApp != NULL && pApp->CanBeCopied())
            originals.push_back({pApp, pApp->IsRecurrenceClone(), pApp->GetRecurrenceID(), pApp->GetRecurrenceDate()});
    }
    XAppointmentArray apps;
    BOOL bResult = ReadDropped(pDataObject, apps, TypeWeek, dropDate);
    // FileCalendarDropped indexes the originals by position, so differing numbers would pair the
    // wrong ones or run past the end.
    if (bResult && (size_t)apps.GetSize() != originals.size()) {
        // Not the block this drag wrote: nothing of it.
        RuzaPlannerDropDeleteAll(apps);
        bResult = FALSE;
    }
    if (bResult) {
        std::vector<XSelectionKey> moved;
        std::vector<const CRuzaAppointment*> filed;
        // Remembers the owner's setting, as notifications are switched off for parts of a move and
        // must return to this value.
        const BOOL bNotify = m_bNotifyParent;
        if (!FileCalendarDropped(apps, dropEffect == DROPEFFECT_MOVE, originals, moved, filed, guard)) return FALSE;
        if (!moved.empty() && !RemoveMovedOriginals(moved, filed, bNotify, guard)) return FALSE;
        // A move stays silent until the calendars show it.
        if (dropEffect == DROPEFFECT_MOVE) m_bNotifyParent = FALSE;
        ClearAppointmentSelection(FALSE);
        if (!guard.IsAlive()) return FALSE;
        QueryAppointments();
        if (!guard.IsAlive()) return FALSE;
        SetDate(dropDate, FALSE);
        if (!guard.IsAlive()) return FALSE;
        AdjustLayout(TRUE);
        UpdateCalendarsState(NULL);
        // Back to the saved setting before the closing messages, which are sent only if
        // notifications were on at the start.
        m_bNotifyParent = bNotify;
        m_dateLastDrop = dropDate;
        if (m_bNotifyParent) {
            // Sent, as at the end of every drop on the calendar.
            if (!Notify(RUZA_PLANNER_UPDATED_ALL_APPOINTMENTS, 0, 0)) return FALSE;
            if (!Notify(RUZA_PLANNER_DROP_APPOINTMENTS, 0, 0)) return FALSE;
        }
    }
    if (m_bNotifyParent) {
        NotifyParent(RUZA_PLANNER_END_CHANGE_OPERATION, ChangeDrop, bResult, FALSE);
        if (!guard.IsAlive()) return FALSE;
    }
    // Clears only the drop date; the change operation belongs to the drag and StartDragDrop ends
    // it.
    m_dateDrop = COleDateTime();
    return bResult;
}

// Takes over every object in apps. For a move it also fills moved and filed in step, listing the
// plain appointments whose originals RemoveMovedOriginals must remove; for a copy both stay empty.
BOOL CRuzaPlannerManagerCtrl::FileCalendarDropped(XAppointmentArray& apps, BOOL bMove,
                                                  const std::vector<XSelectionKey>& originals,
                                                  std::vector<XSelectionKey>& moved,
                                                  std::vector<const CRuzaAppointment*>& filed,
                                                  const CRuzaWindowGuard& guard) {
    const BOOL bNotify = m_bNotifyParent;
    BOOL bAlive = TRUE;
    for (INT_PTR i = 0; i < apps.GetSize(); ++i) {
        CRuzaAppointment* pApp = apps[i];
        apps[i] = NULL;
        if (!bAlive || pApp == NULL) {
            delete pApp;
            continue;
        }
        if (!bMove) {
            // A copy arrives as a plain appointment, told as an add.
            if (pApp->IsRecurrenceClone()) pApp->RemoveRecurrence();
            // A copy is added with notifications as they stand, so the owner hears of it in the
            // usual way and no original is noted for removal.
            if (!AddAppointment(pApp, FALSE, FALSE)) delete pApp;
            bAlive = guard.IsAlive();
            continue;
        }
        // A move is told as an update. Decided before the add, which may
        // free an occurrence (it becomes an exception of its series).
        const BOOL bClone = pApp->IsRecurrenceClone();
        BOOL bRefused = FALSE;
        if (bNotify) {
            const LRESULT before = NotifyParent(RUZA_PLANNER_BEFORE_UPDATE_APPOINTMENT, 0, (LPARAM)pApp, FALSE);
            if (!guard.IsAlive()) {
                delete pApp;
                bAlive = FALSE;
                continue;
            }
            // A refusal is remembered because a plain appointment still moves; the flag later
            // holds back the message that would report it as updated.
            bRefused = before != 0;
            if (bRefused && bClone) {
                // A refused occurrence stays in its series; a plain
                // appointment moves all the same, untold.
                delete pApp;
                continue;
            }
        }
        // Off just for the add, so that a move is not also told as a new appointment.
        m_bNotifyParent = FALSE;
        const BOOL bAdded = AddAppointment(pApp, FALSE, FALSE);
        bAlive = guard.IsAlive();
        if (!bAlive) {
            // The control is gone, but the object is freed only if it was not accepted; an
            // accepted one is no longer ours. The flag is not restored, as it was a member of the
            // control.
            if (!bAdded) delete pApp;
            continue;
        }
        m_bNotifyParent = bNotify;
        if (!bAdded) {
            // Refused by the storage: nobody holds it; the original stays.
            delete pApp;
            continue;
        }
        // An occurrence filed at its new date is the exception that moves
        // it; a plain appointment leaves its original to remove.
        if (!bClone) {
            // Slots are emptied rather than removed, so i still matches the originals. If the
            // second of three plain appointments is refused, moved holds the originals 0 and 2 and
            // filed their two replacements.
            moved.push_back(originals[(size_t)i]);
            filed.push_back(pApp);
        }
        if (bNotify && !bRefused) {
            NotifyParent(RUZA_PLANNER_UPDATE_APPOINTMENT, 0, bClone ? 0 : (LPARAM)pApp, FALSE);
            bAlive = guard.IsAlive();
        }
    }
    return bAlive;
}

// Lends the selection list to RemoveSelectedAppointments, which works on the selection: the moved
// originals are put in, removed, and then the rest is put back. FALSE means the control did not
// survive.
BOOL CRuzaPlannerManagerCtrl::RemoveMovedOriginals(const std::vector<XSelectionKey>& moved,
                                                   const std::vector<const CRuzaAppointment*>& filed, BOOL bNotify,
                                                   const CRuzaWindowGuard& guard) {
    // The originals, looked up in the query array again (an owner's answer
    // may have queried anew), go quietly: the move was told.
    XAppointmentList rest, gone;
    // Begins as the whole selection and loses each original found below. With A, B and C selected
    // and only A moved, gone ends as A and rest as B and C.
    for (POSITION pos = m_lsSelectedApps.GetHeadPosition(); pos != NULL;) rest.AddTail(m_lsSelectedApps.GetNext(pos));
    for (INT_PTR i = 0; i < m_arQueryApps.GetSize(); ++i) {
        CRuzaAppointment* pApp = m_arQueryApps[i];
        // Occurrences are passed over, because their move was filed as an exception and leaves no
        // original to remove.
        if (pApp == NULL || pApp->IsRecurrenceClone()) continue;
        // Checked before the comparison with moved, so that an appointment just filed is not
        // removed even if it has the address of an original freed in the meantime.
        if (std::find(filed.begin(), filed.end(), pApp) != filed.end()) continue;
        // The remembered pointers are only compared, not followed, so a key whose appointment no
        // longer exists does no harm.
        const BOOL bMoved =
            std::any_of(moved.begin(), moved.end(), [pApp](const XSelectionKey& key) { return key.pApp == pApp; });
        if (!bMoved) continue;
        gone.AddTail(pApp);
        if (POSITION pos = rest.Find(pApp)) rest.RemoveAt(pos);
    }
    // Entries of gone come from the current query array, so the selection holds no outdated
    // pointer during the removal.
    m_lsSelectedApps.RemoveAll();
    m_lsSelectedApps.AddTail(&gone);
    m_bNotifyParent = FALSE;
    RemoveSelectedAppointments(FALSE, FALSE);
    // After the control's end neither the flag nor the list may be touched, so both are restored
    // only below this check.
    if (!guard.IsAlive()) return FALSE;
    m_bNotifyParent = bNotify;
    m_lsSelectedApps.RemoveAll();
    // What was not moved is selected again; the caller clears the selection as its next step.
    m_lsSelectedApps.AddTail(&rest);
    return TRUE;
}
