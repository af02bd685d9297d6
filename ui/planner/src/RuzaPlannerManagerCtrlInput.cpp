// The planner control's input: mouse, capture, wheel and scroll bars, keys,
// timers, cancelling, and its accessible answers.
#include "ui/planner/RuzaPlannerManagerCtrl.h"

#include "afx/commonctrls.h"
#include "ui/foundation/RuzaAccessibleAnswers.h"
#include "ui/foundation/RuzaTooltipFactory.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/grid/RuzaVariantHelpers.h"
#include "ui/planner/RuzaAppointment.h"
#include "ui/planner/RuzaPlannerManagerView.h"
#include "ui/planner/RuzaPlannerView.h"

#include <utility>

namespace {
// Separates the day-like types from TypeWeek and TypeMonth. OnLButtonUp uses it to decide whether
// a dragged range gets one more minimum span, and the tooltip code uses it to choose the bVertical
// value for ExcludeResizeZones.
BOOL RuzaPlannerInputIsDayLike(int nType) {
    return nType == CRuzaPlannerManagerCtrl::TypeDay || nType == CRuzaPlannerManagerCtrl::TypeWorkWeek ||
           nType == CRuzaPlannerManagerCtrl::TypeMulti;
}
}  // namespace

// ---------------------------------------------------------------- capture

void CRuzaPlannerManagerCtrl::StartCapture() {
    // A second call during a capture does nothing, so m_hwndCapturePrev keeps the window found by
    // the first call until StopCapture runs.
    if (m_bCaptured || m_pCurrentView == NULL || GetSafeHwnd() == NULL) return;
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    // Both points start equal and in client coordinates. OnMouseMove then moves only
    // m_ptCaptureLast, so m_ptCapture keeps the place where the capture began.
    m_ptCapture = m_ptCaptureLast = point;
    m_pCurrentView->StartCapture();
    const HWND hwndPrev = ::SetCapture(GetSafeHwnd());
    // If this control already had the capture, NULL is stored instead. Otherwise StopCapture would
    // hand the capture straight back to the control that is giving it up.
    m_hwndCapturePrev = hwndPrev != GetSafeHwnd() ? hwndPrev : NULL;
    m_bCaptured = TRUE;
}

// Callers that touch members afterwards must hold their own CRuzaWindowGuard, as WindowProc,
// OnCancelMode and OnLButtonUp do, because the view's last step can run owner code that destroys
// the control.
void CRuzaPlannerManagerCtrl::StopCapture() {
    if (!m_bCaptured) return;
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once, and before the view is
    // called, so a nested StopCapture returns at the test above instead of ending the capture
    // twice.
    m_bCaptured = FALSE;
    const HWND hwndPrev = m_hwndCapturePrev;
    m_hwndCapturePrev = NULL;
    const CRuzaWindowGuard guard(this);
    ::ReleaseCapture();
    // Handlers run by the release may have destroyed the control. From here on, members are read
    // only while the guard says it still exists.
    if (!guard.IsAlive()) return;
    // The window that had the capture may have gone meanwhile.
    if (hwndPrev != NULL && ::IsWindow(hwndPrev)) ::SetCapture(hwndPrev);
    m_ptCapture = m_ptCaptureLast = CPoint(0, 0);
    // Last: filing a resized appointment asks the owner.
    if (m_pCurrentView != NULL) m_pCurrentView->StopCapture();
}

// Runs ahead of the message map, so a capture can be ended by a message whose own handler knows
// nothing about captures.
LRESULT CRuzaPlannerManagerCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_bCaptured) {
        // The range runs from WM_LBUTTONDBLCLK to WM_MOUSEHWHEEL and so takes in the right, middle
        // and X buttons and both wheels. WM_MOUSEMOVE (0x200), WM_LBUTTONDOWN (0x201) and
        // WM_LBUTTONUP (0x202) lie below it, because moves and the left release belong to a
        // running capture.
        const BOOL bOtherMouse = message >= 0x203 && message <= 0x20E;
        const BOOL bEscape = message == WM_KEYDOWN && (wParam == VK_ESCAPE || wParam == VK_CANCEL);
        // Must come before StopCapture, whose call into the view files a resized appointment;
        // restoring later would be too late to undo the resize. During a drag and drop the
        // cancelling is left to StopDragDrop.
        if (bEscape && !m_bDragDrop && m_pCurrentView != NULL) m_pCurrentView->RestoreCapturedAppointment();
        // The message is then handled as usual (a key reaches the owner).
        if (bOtherMouse || bEscape) {
            // The cancel handling, less the default processing of a
            // message that is not WM_CANCELMODE.
            const CRuzaWindowGuard guard(this);
            StopDragDrop();
            StopCapture();
            // The base class must not be called on a destroyed window, so the message ends here.
            if (!guard.IsAlive()) return 0;
        }
    }
    return CRuzaWnd::WindowProc(message, wParam, lParam);
}

// The drag is stopped before the capture, the same order as in WindowProc and OnLButtonUp.
void CRuzaPlannerManagerCtrl::OnCancelMode() {
    StopDragDrop();
    const CRuzaWindowGuard guard(this);
    StopCapture();
    if (guard.IsAlive()) Default();
}

// ---------------------------------------------------------------- mouse

void CRuzaPlannerManagerCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
    // The second press of a double click arrives as WM_LBUTTONDBLCLK and not here, so a plain
    // press can drop the mark without disturbing the release that OnLButtonDblClk is waiting for.
    m_bUpAfterDblClk = FALSE;
    SetFocus();
    if (m_pCurrentView == NULL) {
        Default();
        return;
    }
    const CRuzaWindowGuard guard(this);
    const int nHit = m_pCurrentView->HitTest(point);
    if (nHit == CRuzaPlannerView::HitDayCaption || nHit == CRuzaPlannerView::HitWeekItem ||
        nHit == CRuzaPlannerView::HitUpIcon || nHit == CRuzaPlannerView::HitDownIcon) {
        // Both icons share one message, so wParam carries the hit code to tell up from down. The
        // two caption messages send 0.
        const UINT message = nHit == CRuzaPlannerView::HitDayCaption  ? RUZA_PLANNER_DAYCAPTION_CLICK
                             : nHit == CRuzaPlannerView::HitWeekItem ? RUZA_PLANNER_WEEKCAPTION_CLICK
                                                                      : RUZA_PLANNER_ICONUPDOWN_CLICK;
        const WPARAM wParam = message == RUZA_PLANNER_ICONUPDOWN_CLICK ? (WPARAM)nHit : 0;
        LRESULT reply = 0;
        // The owner can take over the click: a nonzero reply, or FALSE from Notify, ends the press
        // with no navigation and no capture.
        if (!Notify(message, wParam, 0, &reply) || reply != 0) return;
        // In the other view types a caption or icon hit that the owner let through goes on to the
        // view as an ordinary press.
        if (m_Type == TypeWeek || m_Type == TypeMonth) {
            // Painting is held back while type and date change one after the other, so the state
            // between them is not shown. It must be switched on again on the path where the window
            // survives.
            SetRedraw(FALSE);
            if (m_Type == TypeMonth && nHit == CRuzaPlannerView::HitWeekItem) {
                const int nWeek = m_pCurrentView->GetWeekFromPoint(point);
                if (nWeek != -1) {
                    // Weeks count from 0 at the first date shown. With a start of 2 March and
                    // nWeek 2, first is 2 + 14 = 16 March and the interval ends 6 days later, on
                    // 22 March, which makes seven dates.
                    const COleDateTime first = GetDateStart() + COleDateTimeSpan(7 * nWeek, 0, 0, 0);
                    SetDateInterval(first, first + COleDateTimeSpan(6, 0, 0, 0), TRUE);
                }
            } else {
                const COleDateTime day = m_pCurrentView->GetDateFromPoint(point);
                // A date value of 0.0 is taken as no day under the pointer; type and date then
                // stay as they are.
                if (day.m_dt != 0.0) {
                    const BOOL bSame = OleDateTimeEquals(day, GetDate());
                    // SetType gets TRUE only when the day is already current and no SetDate
                    // follows. If the day differs, SetType gets FALSE and the TRUE goes to
                    // SetDate.
                    SetType(TypeDay, bSame);
                    if (guard.IsAlive() && !bSame) SetDate(day, TRUE);
                }
            }
            if (!guard.IsAlive()) return;
            SetRedraw(TRUE);
            UpdateWindow();
            return;
        }
    }
    // Read before the view handles the press, so that the comparison at the end can tell whether
    // the press moved the date and OnDateChanged is due.
    const COleDateTime old = m_pCurrentView->GetDate();
    // TRUE from the view means the press begins something that needs the mouse, so the capture
    // starts. On FALSE the message gets its default handling.
    if (m_pCurrentView->OnLButtonDown(nFlags, point)) {
        if (!guard.IsAlive()) return;
        StartCapture();
        // The press, not where the pointer has gone since the button went
        // down: a resize or selection starts where it was pressed.
        if (m_bCaptured && m_pCurrentView != NULL) {
            m_ptCapture = m_ptCaptureLast = point;
            m_pCurrentView->StartCaptureAt(point);
        }
    } else {
        if (!guard.IsAlive()) return;
        Default();
    }
    if (guard.IsAlive() && m_pCurrentView != NULL && !OleDateTimeEquals(old, m_pCurrentView->GetDate()))
        OnDateChanged();
}

void CRuzaPlannerManagerCtrl::OnLButtonUp(UINT nFlags, CPoint point) {
    if (m_pCurrentView == NULL) {
        Default();
        return;
    }
    // The flag and both dates are copied before StopCapture, which clears m_bCaptured and lets the
    // view end its own capture. Reading them afterwards would lose the dragged range.
    const BOOL bWasCaptured = m_bCaptured;
    const BOOL bAfterDblClk = m_bUpAfterDblClk;
    // The mark covers one release only, so it is used up here before any early return below.
    m_bUpAfterDblClk = FALSE;
    COleDateTime start = m_pCurrentView->GetCaptureStartDate();
    COleDateTime end = m_pCurrentView->GetCaptureCurrentDate();
    const CRuzaWindowGuard guard(this);
    StopDragDrop();
    StopCapture();
    if (!guard.IsAlive() || m_pCurrentView == NULL) return;
    // Contradiction: the release that ends a double click would restart the
    // view's edit timer that the double click has just stopped, so every
    // double click on a selected appointment would open its editor; the
    // view's double-click rule holds, and that release skips the view.
    if (bAfterDblClk) {
        Default();
    } else if (!m_pCurrentView->OnLButtonUp(nFlags, point)) {
        if (!guard.IsAlive()) return;
        Default();
    }
    if (!guard.IsAlive() || m_pCurrentView == NULL) return;
    // A range is reported only after a captured drag whose two ends differ and which leaves no
    // appointment selected. A plain click has equal ends and reports nothing.
    if (bWasCaptured && !OleDateTimeEquals(start, end) && m_lsSelectedApps.IsEmpty()) {
        // The swap must precede the added span. With a 30 minute minimum span, a drag from 11:00
        // back to 9:00 becomes 9:00 to 11:00 and then 9:00 to 11:30; adding first would turn it
        // into 9:30 to 11:00.
        if (end < start) std::swap(start, end);
        if (RuzaPlannerInputIsDayLike(m_Type)) end += m_pCurrentView->GetMinimumSpan();
        OnSelectionChanged(start, end);
    }
}

// DYNAMIC_DOWNCAST gives NULL for a parent of another class, so under such a parent the selection
// is simply not reported.
void CRuzaPlannerManagerCtrl::OnSelectionChanged(const COleDateTime& start, const COleDateTime& end) {
    if (CRuzaPlannerManagerView* pHost = DYNAMIC_DOWNCAST(CRuzaPlannerManagerView, GetParent()))
        pHost->OnSelectionChanged(start, end);
}

// Without a CRuzaPlannerManagerView as parent the answer is 0 and colors is left untouched.
int CRuzaPlannerManagerCtrl::OnGetCellColors(int nResourceID, const COleDateTime& start, const COleDateTime& finish,
                                             XRuzaPlannerCellColors& colors) {
    CRuzaPlannerManagerView* pHost = DYNAMIC_DOWNCAST(CRuzaPlannerManagerView, GetParent());
    return pHost != NULL ? (int)pHost->OnGetCellColors((UINT)nResourceID, start, finish, colors) : 0;
}

void CRuzaPlannerManagerCtrl::OnMouseMove(UINT nFlags, CPoint point) {
    if (m_bCaptured) {
        m_ptCaptureLast = point;
        // The button state is tested as well as the capture, so a move without the left button
        // cannot start a drag. Once the drag starts, the view does not see this move.
        if ((nFlags & MK_LBUTTON) != 0 && IsDragDropStart()) {
            StartDragDrop();
            return;
        }
    }
    if (m_pCurrentView == NULL || !m_pCurrentView->OnMouseMove(nFlags, point)) Default();
}

void CRuzaPlannerManagerCtrl::OnLButtonDblClk(UINT nFlags, CPoint point) {
    // Set before the view is called and whatever it answers, so OnLButtonUp recognises the release
    // that follows.
    m_bUpAfterDblClk = TRUE;
    const CRuzaWindowGuard guard(this);
    if (m_pCurrentView == NULL || !m_pCurrentView->OnLButtonDblClk(nFlags, point)) {
        if (!guard.IsAlive()) return;
        Default();
    }
    if (!guard.IsAlive()) return;
    // The owner is told whether or not the view handled the double click, but after the view has
    // acted. The point is in client coordinates.
    Notify(RUZA_PLANNER_LBUTTONDBLCLK, nFlags, MAKELPARAM(point.x, point.y));
}

// If a capture was running, WindowProc has already ended it by the time this handler is reached.
void CRuzaPlannerManagerCtrl::OnRButtonDown(UINT nFlags, CPoint point) {
    SetFocus();
    const CRuzaWindowGuard guard(this);
    if (m_pCurrentView == NULL || !m_pCurrentView->OnRButtonDown(nFlags, point)) {
        if (!guard.IsAlive()) return;
        Default();
    }
}

BOOL CRuzaPlannerManagerCtrl::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    if (m_pCurrentView != NULL && m_pCurrentView->OnSetCursor(pWnd, nHitTest, message)) return TRUE;
    return CRuzaWnd::OnSetCursor(pWnd, nHitTest, message);
}

// ---------------------------------------------------------------- scrolling and keys

BOOL CRuzaPlannerManagerCtrl::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
    if (m_pCurrentView == NULL) return FALSE;
    m_pCurrentView->StopEditing();
    const COleDateTime old = m_pCurrentView->GetDate();
    const CRuzaWindowGuard guard(this);
    // The wheel point is in screen coordinates, unlike the points of the button and move handlers,
    // and is passed to the view unconverted.
    const BOOL bResult = m_pCurrentView->OnMouseWheel(nFlags, zDelta, pt);
    if (!guard.IsAlive() || m_pCurrentView == NULL) return bResult;
    // Only the week and month types report a date moved by the wheel, and only if the view says it
    // handled the turn. OnVScroll has no such result and compares the dates alone.
    if ((m_Type == TypeWeek || m_Type == TypeMonth) && bResult && !OleDateTimeEquals(old, m_pCurrentView->GetDate()))
        OnDateChanged();
    return bResult;
}

void CRuzaPlannerManagerCtrl::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    if (m_pCurrentView == NULL) return;
    const COleDateTime old = m_pCurrentView->GetDate();
    const CRuzaWindowGuard guard(this);
    m_pCurrentView->OnVScroll(nSBCode, nPos, pScrollBar);
    if (!guard.IsAlive() || m_pCurrentView == NULL) return;
    if ((m_Type == TypeWeek || m_Type == TypeMonth) && !OleDateTimeEquals(old, m_pCurrentView->GetDate()))
        OnDateChanged();
}

// The view gets the key first. Tab selection is tried only if the view declines, then a changed
// date is reported, and the owner hears of the key last, with a guard check after each step that
// can run owner code.
void CRuzaPlannerManagerCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (m_pCurrentView == NULL) {
        Default();
        return;
    }
    const CRuzaWindowGuard guard(this);
    const COleDateTime old = m_pCurrentView->GetDate();
    if (!m_pCurrentView->OnKeyDown(nChar, nRepCnt, nFlags)) {
        if (!guard.IsAlive()) return;
        // Tab steps through the appointments in the order of m_arQueryApps, whose entries can be
        // NULL and are then passed over.
        if (nChar == VK_TAB && m_arQueryApps.GetSize() > 0) {
            CRuzaAppointment* pTarget = NULL;
            const INT_PTR nSelected = m_lsSelectedApps.GetCount();
            // Several selected appointments shrink to one: with A, B and C in the list, C is kept
            // as target, the selection is cleared, and C is selected again below.
            if (nSelected >= 2) {
                pTarget = m_lsSelectedApps.GetTail();
                ClearAppointmentSelection(FALSE);
            } else if (nSelected == 1) {
                CRuzaAppointment* pOne = m_lsSelectedApps.GetHead();
                // The bound leaves out the last entry on purpose of the search: with A, B, C
                // queried and C selected nothing matches, pTarget stays NULL and the selection is
                // cleared. The next Tab then begins again at A.
                for (INT_PTR i = 0; i + 1 < m_arQueryApps.GetSize(); ++i)
                    if (m_arQueryApps[i] == pOne) {
                        // The next entry that still exists.
                        for (INT_PTR k = i + 1; k < m_arQueryApps.GetSize() && pTarget == NULL; ++k)
                            pTarget = m_arQueryApps[k];
                        break;
                    }
                // TRUE is passed only when there is no target, because otherwise the
                // SelectAppointment call below, itself passing TRUE, comes next.
                if (pTarget != pOne) ClearAppointmentSelection(pTarget == NULL);
            } else {
                for (INT_PTR k = 0; k < m_arQueryApps.GetSize() && pTarget == NULL; ++k) pTarget = m_arQueryApps[k];
            }
            if (!guard.IsAlive()) return;
            // The owner's answers may have queried again: the target must
            // still be queried.
            BOOL bQueried = FALSE;
            for (INT_PTR k = 0; pTarget != NULL && k < m_arQueryApps.GetSize(); ++k)
                bQueried = bQueried || m_arQueryApps[k] == pTarget;
            if (pTarget != NULL && bQueried) {
                // pTarget cannot be tested once it may have been freed, so the removal count is
                // compared instead. A change during SelectAppointment skips the scrolling, even if
                // a different appointment was removed.
                const DWORD dwRemovals = m_dwRemovals;
                SelectAppointment(pTarget, !pTarget->IsSelected(), TRUE);
                if (!guard.IsAlive()) return;
                // The owner's answers may have freed the target.
                if (m_dwRemovals == dwRemovals) EnsureVisible(pTarget, TRUE);
            }
            if (!guard.IsAlive()) return;
        }
        Default();
    }
    if (!guard.IsAlive() || m_pCurrentView == NULL) return;
    if (!OleDateTimeEquals(old, m_pCurrentView->GetDate())) {
        OnDateChanged();
        if (!guard.IsAlive()) return;
    }
    // Sent for handled and unhandled keys alike, with the repeat count in the low word of lParam
    // and the key flags in the high word.
    Notify(RUZA_PLANNER_KEYDOWN, nChar, MAKELPARAM(nRepCnt, nFlags));
}

// The view claims the timers it knows; those it does not claim get the default handling.
void CRuzaPlannerManagerCtrl::OnTimer(UINT_PTR nIDEvent) {
    if (m_pCurrentView == NULL || !m_pCurrentView->OnTimer(nIDEvent)) Default();
}

// ---------------------------------------------------------------- accessibility

HRESULT CRuzaPlannerManagerCtrl::get_accChild(VARIANT, IDispatch** ppdispChild) {
    // A NULL out pointer is refused before anything is read through it.
    if (ppdispChild == NULL || *ppdispChild == NULL) return E_INVALIDARG;
    *ppdispChild = NULL;
    if (SUCCEEDED(EnsureStdObj()) && m_pStdObject != NULL) {
        // By COM rules the caller releases what it receives, so the returned pointer needs a
        // reference of its own.
        m_pStdObject->AddRef();
        *ppdispChild = m_pStdObject;
    }
    // Also returned when no standard object could be had; the out pointer is then NULL.
    return S_OK;
}

namespace {
// The text of an accessible answer for the control or its first selected
// appointment.
HRESULT RuzaPlannerAccText(const CRuzaPlannerManagerCtrl* pCtrl, const VARIANT& child, BSTR* pOut,
                           CString (CRuzaPlannerView::*viewText)() const,
                           CString (CRuzaAppointment::*appText)() const, BOOL bCalendarName) {
    if (pOut == NULL) return E_INVALIDARG;
    *pOut = NULL;
    const CRuzaPlannerView* pView = pCtrl->GetCurrentView();
    if (pView == NULL) return S_FALSE;
    CString text;
    // A child id other than self stands for the first selected appointment, whatever its number.
    // With nothing selected the text stays empty.
    if (RuzaAcc::IsSelf(child)) {
        const CString viewPart = (pView->*viewText)();
        if (bCalendarName) {
            // A view text of "March" gives "Calendar - March"; an empty one gives just "Calendar",
            // without a dangling dash.
            text = _T("Calendar");
            if (!viewPart.IsEmpty()) text += _T(" - ") + viewPart;
        } else {
            text = viewPart;
        }
    } else if (const CRuzaAppointment* pApp = pCtrl->GetFirstSelected()) {
        text = (pApp->*appText)();
    }
    return RuzaAcc::AnswerText(text, pOut, TRUE);
}

// Role and state go through here as fixed values, so the control and its children get the same
// answer and the selection plays no part.
HRESULT RuzaPlannerAccNumber(const VARIANT& child, VARIANT* pOut, LONG value) {
    if (pOut == NULL || (child.vt != VT_I4 && child.lVal != 0)) return E_INVALIDARG;
    return RuzaAcc::AnswerNumber(value, pOut);
}
}  // namespace

// The one caller that asks for the calendar prefix, so the control has a name even when the view's
// own text is empty.
HRESULT CRuzaPlannerManagerCtrl::get_accName(VARIANT varChild, BSTR* pszName) {
    return RuzaPlannerAccText(this, varChild, pszName, &CRuzaPlannerView::GetAccName, &CRuzaAppointment::GetAccName,
                              TRUE);
}

HRESULT CRuzaPlannerManagerCtrl::get_accValue(VARIANT varChild, BSTR* pszValue) {
    return RuzaPlannerAccText(this, varChild, pszValue, &CRuzaPlannerView::GetAccValue,
                              &CRuzaAppointment::GetAccValue, FALSE);
}

HRESULT CRuzaPlannerManagerCtrl::get_accDescription(VARIANT varChild, BSTR* pszDescription) {
    return RuzaPlannerAccText(this, varChild, pszDescription, &CRuzaPlannerView::GetAccDescription,
                              &CRuzaAppointment::GetAccDescription, FALSE);
}

HRESULT CRuzaPlannerManagerCtrl::get_accRole(VARIANT varChild, VARIANT* pvarRole) {
    return RuzaPlannerAccNumber(varChild, pvarRole, ROLE_SYSTEM_STATICTEXT);
}

HRESULT CRuzaPlannerManagerCtrl::get_accState(VARIANT varChild, VARIANT* pvarState) {
    return RuzaPlannerAccNumber(varChild, pvarState, STATE_SYSTEM_FOCUSED | STATE_SYSTEM_READONLY);
}

HRESULT CRuzaPlannerManagerCtrl::accLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight,
                                             VARIANT varChild) {
    // All four pointers are checked before the zeroing below writes through them.
    if (pxLeft == NULL || pyTop == NULL || pcxWidth == NULL || pcyHeight == NULL) return E_INVALIDARG;
    *pxLeft = *pyTop = *pcxWidth = *pcyHeight = 0;
    if (m_pCurrentView == NULL) return S_FALSE;
    if (RuzaAcc::IsSelf(varChild)) {
        CRect rect;
        // accLocation answers in screen coordinates, which is what GetWindowRect delivers, so no
        // conversion is needed.
        GetWindowRect(rect);
        RuzaAcc::PutLocation(rect, pxLeft, pyTop, pcxWidth, pcyHeight);
        return S_OK;
    }
    // A child: an appointment's place is not reported; with none selected
    // there is nothing to report (zeros, S_FALSE).
    return GetFirstSelected() != NULL ? E_NOTIMPL : S_FALSE;
}

HRESULT CRuzaPlannerManagerCtrl::accHitTest(long xLeft, long yTop, VARIANT* pvarChild) {
    if (pvarChild == NULL) return E_INVALIDARG;
    if (m_pCurrentView == NULL) return S_FALSE;
    if (GetFirstSelected() != NULL) return RuzaAcc::AnswerNumber(MAKELONG(xLeft, yTop), pvarChild);
    return RuzaAcc::AnswerNumber(CHILDID_SELF, pvarChild);
}

// ---------------------------------------------------------------- tooltips

void CRuzaPlannerManagerCtrl::ClearToolTips() {
    // AddToolTipRect numbers the tools 1, 2, 3 and so on without gaps, so the count alone is
    // enough to find and delete each one.
    if (m_nTipCount > 0 && m_pToolTip != NULL && m_pToolTip->GetSafeHwnd() != NULL)
        for (int id = 1; id <= m_nTipCount; ++id) m_pToolTip->DelTool(this, id);
    // Reset even if the tip window no longer exists, since its tools went with it; numbering then
    // starts at 1 again.
    m_nTipCount = 0;
}

void CRuzaPlannerManagerCtrl::AddToolTipRect(const CRect& rect) {
    // Empty rectangles are turned away before the count rises, which keeps the ids free of gaps.
    if (m_pToolTip == NULL || m_pToolTip->GetSafeHwnd() == NULL || rect.IsRectEmpty()) return;
    ++m_nTipCount;
    // No text is stored with the tool. The tip window asks for it when it is about to show, and
    // OnNeedToolTipText answers.
    m_pToolTip->AddTool(this, LPSTR_TEXTCALLBACK, rect, m_nTipCount);
}

void CRuzaPlannerManagerCtrl::AddAppointmentToolTips(CRuzaAppointment* pApp) {
    if (pApp == NULL) return;
    const BOOL bVertical = RuzaPlannerInputIsDayLike(m_Type);
    const CRuzaAppointmentDSExMap& pieces = pApp->GetDSDraw();
    // An appointment drawn in pieces gets a tool for each piece that qualifies. Its single text
    // rectangle is used only if it has no pieces at all, not when the pieces are merely hidden.
    if (pieces.GetCount() > 0) {
        for (INT_PTR i = 0; i < pieces.GetCount(); ++i) {
            const auto* pDS = static_cast<const CRuzaAppointmentDrawStructEx*>(pieces.GetByIndex(i));
            if (pDS == NULL || !pDS->IsVisible() || !(m_bToolTipsForAll || pDS->IsToolTipNeeded())) continue;
            CRect rect = pDS->GetRectText();
            // Works on a copy, so the drawing data keeps its rectangle. If nothing is left after
            // the zones are cut out, AddToolTipRect drops it.
            pApp->ExcludeResizeZones(rect, bVertical);
            AddToolTipRect(rect);
        }
        return;
    }
    if (pApp->IsVisibleDraw() && (m_bToolTipsForAll || pApp->IsToolTipNeeded())) {
        CRect rect = pApp->GetTextRectDraw();
        pApp->ExcludeResizeZones(rect, bVertical);
        AddToolTipRect(rect);
    }
}

void CRuzaPlannerManagerCtrl::UpdateToolTips() {
    // Clearing comes before the enabled test, so an update after tooltips are switched off removes
    // the tools already registered.
    ClearToolTips();
    if (!m_bToolTipsEnabled) return;
    if (m_pCurrentView != NULL) m_pCurrentView->UpdateToolTips();
    for (INT_PTR i = 0; i < m_arQueryApps.GetSize(); ++i) AddAppointmentToolTips(m_arQueryApps[i]);
}

BOOL CRuzaPlannerManagerCtrl::PreTranslateMessage(MSG* pMsg) {
    // The tip window follows the mouse through these relayed messages. They are passed on before
    // the base class, which may consume the message.
    if (m_nTipCount > 0 && m_pToolTip != NULL && m_pToolTip->GetSafeHwnd() != NULL) m_pToolTip->RelayEvent(pMsg);
    return CRuzaWnd::PreTranslateMessage(pMsg);
}

BOOL CRuzaPlannerManagerCtrl::OnNeedToolTipText(UINT, NMHDR* pNMHDR, LRESULT* pResult) {
    // The tip window reads lpszText after this handler has returned, so the text must outlive the
    // call. The buffer is shared by all planner controls and overwritten by the next request.
    static CString s_strTipText;
    if (!m_bToolTipsEnabled || m_nTipCount == 0 || m_pToolTip == NULL || m_pToolTip->GetSafeHwnd() == NULL ||
        pNMHDR == NULL || pNMHDR->hwndFrom != m_pToolTip->GetSafeHwnd() || m_pCurrentView == NULL)
        return FALSE;
    // The text is looked up by the current cursor position, not by tool id, so the view alone
    // decides what lies under the pointer.
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    const CString text = m_pCurrentView->GetToolTipText(point);
    if (text.IsEmpty()) return FALSE;
    s_strTipText = text;
    NMTTDISPINFOW* pInfo = reinterpret_cast<NMTTDISPINFOW*>(pNMHDR);
    pInfo->lpszText = const_cast<LPTSTR>((LPCTSTR)s_strTipText);
    m_pToolTip->SendMessage(WM_SETFONT, SendMessage(WM_GETFONT), FALSE);
    if (pResult != NULL) *pResult = 0;
    return TRUE;
}

LRESULT CRuzaPlannerManagerCtrl::OnUpdateToolTips(WPARAM wParam, LPARAM) {
    if (m_pToolTip == NULL || (wParam & RUZA_TOOLTIP_TYPE_PLANNER) == 0) return 0;
    // Must run while m_pToolTip still names the old tip window. The pointer is tested again after
    // CreateToolTip, before new tools are added.
    ClearToolTips();
    CRuzaTooltipFactory::CreateToolTip(m_pToolTip, this, RUZA_TOOLTIP_TYPE_PLANNER);
    if (m_pToolTip != NULL) UpdateToolTips();
    return 0;
}

// ---------------------------------------------------------------- context menu

void CRuzaPlannerManagerCtrl::OnContextMenu(CWnd* pWnd, CPoint point) {
    CRuzaPlannerManagerView* pHost = DYNAMIC_DOWNCAST(CRuzaPlannerManagerView, GetParent());
    if (pHost == NULL) return;
    // Windows sends (-1, -1) when the menu is opened from the keyboard, so a position is worked
    // out from the first selected appointment or else from the selected time.
    if (point.x == -1 && point.y == -1 && m_pCurrentView != NULL) {
        const CRect& rectView = m_pCurrentView->GetAppsRect();
        CRect rect;
        if (const CRuzaAppointment* pApp = GetFirstSelected()) {
            const CRect visible = pApp->GetVisibleRectDraw(TRUE);
            // IntersectRect empties rect when the two do not meet; the unclipped rectangle is then
            // used instead.
            if (!rect.IntersectRect(visible, rectView)) rect = visible;
        }
        if (rect.IsRectEmpty()) {
            COleDateTime s = GetSelectionStart(), e = GetSelectionEnd();
            // A selection can run backwards, and the menu belongs at its earlier end.
            if (e < s) std::swap(s, e);
            const CRect cell = m_pCurrentView->GetRectFromDate(s);
            // A cell scrolled out of sight keeps its columns but takes the view's height. A cell
            // of (100, -40, 200, -10) in an area of (50, 20, 600, 400) gives (100, 20, 200, 400),
            // so the menu opens at client point (100, 20).
            if (!rect.IntersectRect(cell, rectView)) rect = CRect(cell.left, rectView.top, cell.right, rectView.bottom);
        }
        // If no rectangle was found, the host receives (-1, -1) unchanged.
        if (!rect.IsRectEmpty()) {
            point = rect.TopLeft();
            ClientToScreen(&point);
        }
    }
    pHost->SendMessage(WM_CONTEXTMENU, (WPARAM)(pWnd != NULL ? pWnd->GetSafeHwnd() : NULL),
                       MAKELPARAM(point.x, point.y));
}
