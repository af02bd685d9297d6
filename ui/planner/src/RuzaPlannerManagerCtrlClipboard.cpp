// The planner control's clipboard: the appointment block, copy, cut, paste.
#include "ui/planner/RuzaPlannerManagerCtrl.h"

#include "afx/app.h"
#include "core/exceptions.h"
#include "res/ruza_images.h"
#include "user/clipboard.h"
#include "ui/foundation/RuzaLocalResource.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/planner/RuzaAppointment.h"
#include "ui/planner/RuzaPlannerView.h"

#include <cstring>
#include <vector>

namespace {
// While a child window with this id exists, copy, cut and paste go to it as window messages and
// the appointments are left alone.
constexpr UINT kRuzaPlannerClipEditID = 2;

// In these views the time of day counts: SerializeFrom lines a block up by the hour instead of by
// whole days, and an arriving all-day or multi-day appointment calls for a full layout.
BOOL RuzaPlannerClipIsDayLike(int nType) {
    return nType == CRuzaPlannerManagerCtrl::TypeDay || nType == CRuzaPlannerManagerCtrl::TypeWorkWeek ||
           nType == CRuzaPlannerManagerCtrl::TypeMulti;
}

// Frees the objects as well as emptying the array, so it suits only an array that owns its
// appointments, such as the partly read block in SerializeFrom.
void RuzaPlannerClipDeleteAll(CArray<CRuzaAppointment*, CRuzaAppointment*>& apps) {
    for (INT_PTR i = 0; i < apps.GetSize(); ++i) delete apps[i];
    apps.RemoveAll();
}

void RuzaPlannerClipShowError() {
    CRuzaLocalResource scope;
    AfxMessageBox(IDS_RUZA_TOOLBAR_INTERNAL_ERROR, MB_OK);
}
}  // namespace

// Writes a LONG count followed by that many objects, the format SerializeFrom reads back. When no
// entry may be copied, it returns FALSE before anything is written.
BOOL CRuzaPlannerManagerCtrl::SerializeTo(CArchive& ar, CArray<CRuzaAppointment*, CRuzaAppointment*>& apps) {
    LONG n = 0;
    // The count precedes the objects in the stream, so it takes a pass of its own. Both passes
    // must apply the same test: of five entries, one null and one not copyable, the count is 3 and
    // three objects follow.
    for (INT_PTR i = 0; i < apps.GetSize(); ++i)
        if (apps[i] != NULL && apps[i]->CanBeCopied()) ++n;
    if (n == 0) return FALSE;
    try {
        ar << n;
        for (INT_PTR i = 0; i < apps.GetSize(); ++i)
            if (apps[i] != NULL && apps[i]->CanBeCopied()) ar.WriteObject(apps[i]);
    } catch (CArchiveException* e) {
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

BOOL CRuzaPlannerManagerCtrl::SerializeTo(CFile& file, CArray<CRuzaAppointment*, CRuzaAppointment*>& apps) {
    if (apps.GetSize() == 0) return FALSE;
    CArchive ar(&file, CArchive::store, 4096);
    const BOOL bResult = SerializeTo(ar, apps);
    // Closing flushes the archive's buffer into the file, so callers can take the file's length or
    // its memory as soon as this returns.
    ar.Close();
    return bResult;
}

// Keeps the order of the selection list. OnDropOwnToCalendar relies on that order to pair what it
// reads back with the selected originals.
BOOL CRuzaPlannerManagerCtrl::SerializeTo(CFile& file) {
    XAppointmentArray apps;
    for (POSITION pos = m_lsSelectedApps.GetHeadPosition(); pos != NULL;) apps.Add(m_lsSelectedApps.GetNext(pos));
    return SerializeTo(file, apps);
}

// Shifts start and finish by the same span, so durations stay as they are. The direction is passed
// separately, and an invalid span leaves every appointment untouched.
void CRuzaPlannerManagerCtrl::MoveAppointments(CArray<CRuzaAppointment*, CRuzaAppointment*>& apps,
                                               const COleDateTimeSpan& span, BOOL bForward) {
    if (apps.GetSize() == 0 || span.GetStatus() != COleDateTimeSpan::valid) return;
    for (INT_PTR i = 0; i < apps.GetSize(); ++i) {
        CRuzaAppointment* pApp = apps[i];
        if (pApp == NULL) continue;
        const COleDateTime start = bForward ? pApp->GetStart() + span : pApp->GetStart() - span;
        const COleDateTime finish = bForward ? pApp->GetFinish() + span : pApp->GetFinish() - span;
        pApp->SetInterval(start, finish);
    }
}

BOOL CRuzaPlannerManagerCtrl::SerializeFrom(CArchive& ar, CArray<CRuzaAppointment*, CRuzaAppointment*>& apps,
                                            int nViewType, const COleDateTime& dtTo) {
    // Objects gather here first, so a failure halfway can free exactly what this call created
    // without touching what the caller's array held.
    XAppointmentArray read;
    try {
        LONG n = 0;
        ar >> n;
        // A count below 1 announces nothing; a count past the data ends in
        // the archive's end-of-data error below.
        if (n <= 0) return FALSE;
        // Emptied, not deleted: what the caller held may belong to a storage.
        apps.RemoveAll();
        for (LONG i = 0; i < n; ++i) {
            // Passing the runtime class makes the archive reject an object of another class with
            // an exception, which is what makes the static_cast below valid.
            CObject* pObject = ar.ReadObject(RUNTIME_CLASS(CRuzaAppointment));
            if (pObject != NULL) read.Add(static_cast<CRuzaAppointment*>(pObject));
        }
    } catch (CException* e) {
        // Whatever failed (the archive, or a value inside an appointment
        // the platform cannot read), the block is damaged: nothing of it.
        e->Delete();
        RuzaPlannerClipDeleteAll(read);
        apps.RemoveAll();
        return FALSE;
    } catch (...) {
        RuzaPlannerClipDeleteAll(read);
        apps.RemoveAll();
        return FALSE;
    }
    apps.Append(read);
    // A zero date asks for the stored dates to be kept. Otherwise the whole block moves as one,
    // measured from its earliest start, so the gaps between its appointments survive.
    if (apps.GetSize() > 0 && dtTo.m_dt != 0.0 && dtTo.GetStatus() == COleDateTime::valid) {
        COleDateTime m = apps[0]->GetStart();
        for (INT_PTR i = 1; i < apps.GetSize(); ++i)
            if (apps[i]->GetStart() < m) m = apps[i]->GetStart();
        const BOOL bBefore = m < dtTo;
        if (m.GetStatus() == COleDateTime::valid) {
            // In a day-like view a block starting 3 March 9:20 and 11:00, sent to 5 March 14:00,
            // is measured from 9:00 and lands at 14:20 and 16:00. In other views it is measured
            // from midnight, so a target of 5 March 0:00 gives 9:20 and 11:00 on that day.
            COleDateTime cut;
            if (RuzaPlannerClipIsDayLike(nViewType))
                cut.SetDateTime(m.GetYear(), m.GetMonth(), m.GetDay(), m.GetHour(), 0, 0);
            else
                cut.SetDateTime(m.GetYear(), m.GetMonth(), m.GetDay(), 0, 0, 0);
            MoveAppointments(apps, bBefore ? dtTo - cut : cut - dtTo, bBefore);
        }
    }
    return apps.GetSize() > 0;
}

BOOL CRuzaPlannerManagerCtrl::SerializeFrom(CFile& file, CArray<CRuzaAppointment*, CRuzaAppointment*>& apps,
                                            int nViewType, const COleDateTime& dtTo) {
    CArchive ar(&file, CArchive::load, 4096);
    const BOOL bResult = SerializeFrom(ar, apps, nViewType, dtTo);
    try {
        ar.Close();
    } catch (CException* e) {
        e->Delete();
    }
    return bResult;
}

// Files the block in the control instead of handing it to a caller. TRUE means that a block was
// read and the control survived, even if some appointments were refused.
BOOL CRuzaPlannerManagerCtrl::SerializeFrom(CFile& file, const COleDateTime& dtTo) {
    XAppointmentArray apps;
    if (!SerializeFrom(file, apps, m_Type, dtTo)) return FALSE;
    // AddAppointment and the refresh steps can reach the owner, which may destroy the control, so
    // the guard is asked after them and before members are used again.
    const CRuzaWindowGuard guard(this);
    const BOOL bDayLike = RuzaPlannerClipIsDayLike(m_Type);
    BOOL bFullLayout = FALSE;
    BOOL bAlive = TRUE;
    for (INT_PTR i = 0; i < apps.GetSize(); ++i) {
        CRuzaAppointment* pApp = apps[i];
        // From here the pointer is either filed or deleted, so the array must no longer hold it.
        apps[i] = NULL;
        // Once the control is gone nothing more is filed.
        if (!bAlive) {
            delete pApp;
            continue;
        }
        if (pApp->IsRecurrenceClone()) pApp->RemoveRecurrence();
        pApp->SetResourceID(0);
        // Decided before the add, which may hand the appointment on.
        if (bDayLike && (pApp->IsAllDay() || pApp->IsMultiDay())) bFullLayout = TRUE;
        // One the owner or the storage refuses is nobody's: it goes.
        if (!AddAppointment(pApp, FALSE, FALSE)) delete pApp;
        bAlive = guard.IsAlive();
    }
    if (!bAlive) return FALSE;
    // During a drag the drag code refreshes the control itself; here the selection is cleared
    // first, then the appointments are queried anew and laid out.
    if (!m_bDragDrop) {
        ClearAppointmentSelection(FALSE);
        if (!guard.IsAlive()) return FALSE;
        QueryAppointments();
        if (!guard.IsAlive()) return FALSE;
        if (m_pCurrentView != NULL && GetSafeHwnd() != NULL) {
            if (bFullLayout)
                m_pCurrentView->AdjustLayout(FALSE);
            else
                m_pCurrentView->AdjustAppointments();
        }
        RedrawNow();
    }
    return TRUE;
}

BOOL CRuzaPlannerManagerCtrl::IsEditCopyEnabled() const {
    // An open edit child counts as something to copy, whatever appointments are selected.
    if (GetSafeHwnd() != NULL && GetDlgItem(kRuzaPlannerClipEditID) != NULL) return TRUE;
    return GetClipboardFormat() != 0 && !m_lsSelectedApps.IsEmpty();
}

BOOL CRuzaPlannerManagerCtrl::IsEditCutEnabled() const { return IsEditCopyEnabled() && !m_bReadOnly; }

BOOL CRuzaPlannerManagerCtrl::IsEditPasteEnabled() const {
    if (m_bReadOnly) return FALSE;
    if (GetSafeHwnd() != NULL && GetDlgItem(kRuzaPlannerClipEditID) != NULL)
        return ::IsClipboardFormatAvailable(CF_TEXT);
    return GetClipboardFormat() != 0 && ::IsClipboardFormatAvailable(GetClipboardFormat());
}

// TRUE only when the appointment block reached the clipboard. A copy passed on to the edit child
// returns FALSE.
BOOL CRuzaPlannerManagerCtrl::EditCopy() {
    if (CWnd* pEdit = GetSafeHwnd() != NULL ? GetDlgItem(kRuzaPlannerClipEditID) : NULL) {
        pEdit->SendMessage(WM_COPY);
        return FALSE;
    }
    if (!IsEditCopyEnabled()) return FALSE;
    CWnd* pMain = AfxGetMainWnd();
    if (pMain == NULL || !::OpenClipboard(pMain->GetSafeHwnd())) return FALSE;
    // Kept: the clipboard is emptied before it is known whether anything
    // can be copied.
    if (!::EmptyClipboard()) {
        ::CloseClipboard();
        return FALSE;
    }
    BOOL bResult = FALSE;
    HGLOBAL hBlock = NULL;
    HGLOBAL hText = NULL;
    try {
        CSharedFile file(GMEM_MOVEABLE, 4096);
        // Nothing that may be copied: the emptied clipboard is all (a cut
        // then removes nothing it did not copy).
        if (!SerializeTo(file)) {
            ::CloseClipboard();
            return FALSE;
        }
        CString text;
        for (POSITION pos = m_lsSelectedApps.GetHeadPosition(); pos != NULL;) {
            const CRuzaAppointment* pApp = m_lsSelectedApps.GetNext(pos);
            // The text form joins the descriptions of the copied appointments, one after another;
            // "Dentist", an empty one and "Lunch" give two lines, with no blank line between.
            if (pApp == NULL || !pApp->CanBeCopied() || pApp->GetDescription().IsEmpty()) continue;
            if (!text.IsEmpty()) text += _T("\r\n");
            text += pApp->GetDescription();
        }
        const SIZE_T nLength = (SIZE_T)file.GetLength();
        // Writing left the position at the end, so without this the read below would yield
        // nothing.
        file.SeekToBegin();
        // The shared file grows in steps of 4096 bytes, so its own memory can be longer than the
        // data: 5000 written bytes occupy 8192. This block is requested with the written length.
        hBlock = ::GlobalAlloc(GMEM_DDESHARE | GMEM_MOVEABLE, nLength);
        if (hBlock == NULL) AfxThrowMemoryException();
        if (nLength > 0) {
            void* p = ::GlobalLock(hBlock);
            if (p == NULL) AfxThrowMemoryException();
            file.Read(p, (UINT)nLength);
            ::GlobalUnlock(hBlock);
        }
        file.Close();
        if (!text.IsEmpty()) {
            // UTF-16LE with its terminating zero.
            hText = TavAllocClipboardText(text, text.GetLength());
            if (hText == NULL) AfxThrowMemoryException();
        }
        // On success the system owns the handle and it must not be freed here, so the variable is
        // cleared; a handle still set at the end was not accepted and is freed.
        if (::SetClipboardData(GetClipboardFormat(), hBlock) != NULL) {
            hBlock = NULL;  // the clipboard's now
            bResult = TRUE;
            ::SetClipboardData(CF_OWNERDISPLAY, NULL);
            if (hText != NULL && ::SetClipboardData(CF_UNICODETEXT, hText) != NULL) hText = NULL;
            if (hText == NULL && text.IsEmpty()) ::SetClipboardData(CF_UNICODETEXT, NULL);
        }
    } catch (CException* e) {
        e->Delete();
        if (hBlock != NULL) ::GlobalFree(hBlock);
        if (hText != NULL) ::GlobalFree(hText);
        ::CloseClipboard();
        // Shown after the clipboard is closed, so that other programs are not locked out while the
        // message box waits.
        RuzaPlannerClipShowError();
        return FALSE;
    }
    if (hBlock != NULL) ::GlobalFree(hBlock);
    if (hText != NULL) ::GlobalFree(hText);
    ::CloseClipboard();
    return bResult;
}

// Asks for the change first, then copies, and removes the selection only if the copy succeeded, so
// a failed copy loses nothing.
BOOL CRuzaPlannerManagerCtrl::EditCut() {
    if (CWnd* pEdit = GetSafeHwnd() != NULL ? GetDlgItem(kRuzaPlannerClipEditID) : NULL) {
        pEdit->SendMessage(WM_CUT);
        return FALSE;
    }
    if (!IsEditCutEnabled()) return FALSE;
    const CRuzaWindowGuard guard(this);
    if (!StartChangeOperation(ChangeCut, FALSE)) return FALSE;
    if (!guard.IsAlive()) return FALSE;
    const BOOL bResult = EditCopy();
    if (bResult) {
        RemoveSelectedAppointments(TRUE, TRUE);
        if (!guard.IsAlive()) return bResult;
    }
    // Ends the operation begun with ChangeCut, on failure too, and passes on whether anything
    // changed.
    StartChangeOperation(ChangeNone, bResult);
    return bResult;
}

BOOL CRuzaPlannerManagerCtrl::EditPaste(const COleDateTime& dtTo) {
    if (CWnd* pEdit = GetSafeHwnd() != NULL ? GetDlgItem(kRuzaPlannerClipEditID) : NULL) {
        pEdit->SendMessage(WM_PASTE);
        return FALSE;
    }
    if (!IsEditPasteEnabled()) return FALSE;
    const CRuzaWindowGuard guard(this);
    if (!StartChangeOperation(ChangePaste, FALSE)) return FALSE;
    if (!guard.IsAlive()) return FALSE;
    BOOL bResult = FALSE;
    CWnd* pMain = AfxGetMainWnd();
    if (pMain != NULL && ::OpenClipboard(pMain->GetSafeHwnd())) {
        // The block is copied out and the clipboard closed before the owner
        // is asked anything: its answers may use the clipboard.
        std::vector<BYTE> bytes;
        BOOL bHaveData = FALSE;
        HANDLE hData = ::GetClipboardData(GetClipboardFormat());
        if (hData != NULL) {
            // The system may report more bytes than were written. The surplus does no harm, as
            // SerializeFrom stops after the announced number of objects.
            const SIZE_T nSize = ::GlobalSize(hData);
            const void* p = ::GlobalLock(hData);
            if (p != NULL) {
                bHaveData = TRUE;
                bytes.assign((const BYTE*)p, (const BYTE*)p + nSize);
                ::GlobalUnlock(hData);
            }
        }
        ::CloseClipboard();
        if (bHaveData) {
            COleDateTime target = dtTo;
            // A zero date means no explicit target: the block then goes to the start of the view's
            // selection.
            if (target.m_dt == 0.0 && m_pCurrentView != NULL) target = m_pCurrentView->GetSelectionStart();
            // The memory file works directly on the vector's bytes, so the vector must outlive it
            // and must not be resized meanwhile.
            CMemFile file(bytes.empty() ? NULL : bytes.data(), (UINT)bytes.size(), 0);
            bResult = SerializeFrom(file, target);
            if (!guard.IsAlive()) return bResult;
            if (bResult) UpdateCalendarsState(NULL);
        }
    }
    StartChangeOperation(ChangeNone, bResult);
    return bResult;
}
