// The tasks pane for accessibility clients and its focus in the dialog
// sense: the records of its page, captions and tasks, the focus events, the
// focus item redrawn as the pane gains and loses the focus, OK and Cancel.
#include "ui/panes/RuzaTasksPane.h"

#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/panes/RuzaTasksPaneGroup.h"
#include "ui/panes/RuzaTasksPaneTask.h"
#include "ui/toolbars/RuzaPopupMenu.h"

#include "ole/oleacc.h"

namespace {

// The rectangle comes in by value, so the caller's copy stays in client coordinates. Without a
// pane window there is nothing to convert with, and it is returned unconverted.
CRect TasksPaneAccScreenRect(CWnd* pane, CRect rect) {
    if (pane != NULL && pane->GetSafeHwnd() != NULL) pane->ClientToScreen(rect);
    return rect;
}

// The ancestor of a window that is a direct child of the pane; NULL when
// the window is not inside the pane.
HWND TasksPaneChildHolding(HWND pane, HWND wnd) {
    // IsChild accepts a descendant at any depth, so the climb below ends at the pane's direct
    // child: for an edit box in a dialog on the pane, the dialog is returned.
    if (pane == NULL || wnd == NULL || wnd == pane || !::IsChild(pane, wnd)) return NULL;
    while (wnd != NULL && ::GetParent(wnd) != pane) wnd = ::GetParent(wnd);
    return wnd;
}

}  // namespace

// ---------------------------------------------------------------- records

void CRuzaTasksPanePage::SetACCData(CRuzaAccessibilityData& data) {
    data.Clear();
    data.m_strAccName = m_strName;
    data.m_nAccRole = ROLE_SYSTEM_PAGETAB;
    data.m_dwAccState = STATE_SYSTEM_DEFAULT;
}

// Assigns its fields without clearing the record first, so the caller clears it, as
// UpdateAccChildData does.
void CRuzaTasksPaneGroup::SetACCData(CWnd* pane, CRuzaAccessibilityData& data) {
    data.m_strAccName = GetName();
    data.m_nAccRole = ROLE_SYSTEM_OUTLINEBUTTON;
    data.m_dwAccState = STATE_SYSTEM_FOCUSABLE | (m_bIsCollapsed ? STATE_SYSTEM_COLLAPSED : STATE_SYSTEM_EXPANDED);
    // The action names what a toggle would do next, so a collapsed group reports the collapsed
    // state together with "Expand".
    data.m_strAccDefAction = m_bIsCollapsed ? L"Expand" : L"Collapse";
    data.m_rectAccLocation = TasksPaneAccScreenRect(pane, GetRect());
}

void CRuzaTasksPaneTask::SetACCData(CWnd* pane, CRuzaAccessibilityData& data) {
    data.m_strAccName = GetName();
    // The order of the tests decides the role: a separator stays one whatever its command, and a
    // hosted window counts as a client even with command 0.
    if (m_bIsSeparator)
        data.m_nAccRole = ROLE_SYSTEM_SEPARATOR;
    else if (m_hwndTask != NULL)
        data.m_nAccRole = ROLE_SYSTEM_CLIENT;
    else if (m_uiCommandID == 0)
        data.m_nAccRole = ROLE_SYSTEM_STATICTEXT;
    else
        data.m_nAccRole = ROLE_SYSTEM_LINK;
    DWORD state = 0;
    if (!m_bEnabled) state |= STATE_SYSTEM_UNAVAILABLE;
    if (!m_bVisible) state |= STATE_SYSTEM_INVISIBLE;
    if (m_bEnabled && !m_bIsSeparator) state |= STATE_SYSTEM_FOCUSABLE;
    if (data.m_nAccRole == ROLE_SYSTEM_LINK) {
        state |= STATE_SYSTEM_LINKED;
        data.m_strAccDefAction = L"Click";
    }
    data.m_dwAccState = state;
    data.m_rectAccLocation = TasksPaneAccScreenRect(pane, GetRect());
}

// Refills the shared record m_AccData for the item under the cursor or the focused item, and
// returns TRUE in every case. Other child ids leave the record as it was.
BOOL CRuzaTasksPane::UpdateAccChildData(long childId) {
    if (childId != kAccHoverChild && childId != kAccFocusChild) return TRUE;
    // Once NotifyAccFocus has set the flag, a hover query must not overwrite the record with
    // whatever lies under the cursor.
    if (childId == kAccHoverChild && m_bHoverAnnounced) return TRUE;
    m_AccData.Clear();
    CRuzaTasksPaneGroup* group = NULL;
    CRuzaTasksPaneTask* task = NULL;
    DWORD added = STATE_SYSTEM_FOCUSED;
    if (childId == kAccHoverChild) {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        if (GetSafeHwnd() != NULL) ScreenToClient(&cursor);
        group = GroupCaptionHitTest(cursor);
        task = TaskHitTest(cursor);
        added |= STATE_SYSTEM_HOTTRACKED;
    } else {
        task = m_pFocusedTask;
        group = task == NULL ? m_pFocusedGroup : NULL;
    }
    if (group == NULL && task == NULL) {
        if (CRuzaTasksPanePage* page = GetPage(GetActivePage())) page->SetACCData(m_AccData);
        // Set after the page's SetACCData, which clears the whole record and would wipe the
        // location.
        m_AccData.m_rectAccLocation = TasksPaneAccScreenRect(this, m_rectTasks);
        return TRUE;
    }
    if (group != NULL) {
        group->SetACCData(this, m_AccData);
        // SetACCData assigns the state, so the focused and hot-tracked bits can only be merged in
        // afterwards.
        m_AccData.m_dwAccState |= added;
    }
    if (task != NULL) {
        task->SetACCData(this, m_AccData);
        m_AccData.m_dwAccState |= added;
    }
    return TRUE;
}

// ---------------------------------------------------------------- events

void CRuzaTasksPane::NotifyAccTaskFocus(int group, int task) {
    if (!GetGlobalData().accessibilitySupport || group == -1 || GetTask(group, task) == NULL) return;
    GetGlobalData().NotifyWinEvent(EVENT_OBJECT_FOCUS, GetSafeHwnd(), OBJID_CLIENT, CHILDID_SELF);
}

void CRuzaTasksPane::NotifyAccFocus(int hover) {
    if (!GetGlobalData().accessibilitySupport) return;
    if (hover) {
        if (m_bHoverAnnounced) return;
        GetGlobalData().NotifyWinEvent(EVENT_OBJECT_FOCUS, GetSafeHwnd(), OBJID_CLIENT, kAccHoverChild);
        return;
    }
    // Holds back hover events and hover records from here until a task or group is highlighted
    // again.
    m_bHoverAnnounced = TRUE;
    GetGlobalData().NotifyWinEvent(EVENT_OBJECT_FOCUS, GetSafeHwnd(), OBJID_CLIENT, kAccFocusChild);
}

void CRuzaTasksPane::OnHighlightTask(CRuzaTasksPaneTask* task) {
    if (task == NULL) return;
    // The flag has to be cleared before the call, since NotifyAccFocus drops hover events while it
    // is set.
    m_bHoverAnnounced = FALSE;
    NotifyAccFocus(TRUE);
}

void CRuzaTasksPane::OnHighlightGroup(CRuzaTasksPaneGroup* group) {
    if (group == NULL) return;
    m_bHoverAnnounced = FALSE;
    NotifyAccFocus(TRUE);
}

// ---------------------------------------------------------------- focus, OK and Cancel

void CRuzaTasksPane::OnSetFocus(CWnd* oldWnd) {
    CRuzaDockingControlBar::OnSetFocus(oldWnd);
    RedrawFocusedItem();
}

void CRuzaTasksPane::OnKillFocus(CWnd* newWnd) {
    CRuzaDockingControlBar::OnKillFocus(newWnd);
    RedrawFocusedItem();
}

void CRuzaTasksPane::OnCommandOK() {
    OnOK();
}

void CRuzaTasksPane::OnCommandCancel() {
    OnCancel();
}

void CRuzaTasksPane::OnOK() {
    if (IsToolBox()) return;
    // The child receives the wParam and lParam of the message now being handled, so this has to
    // run from a message handler.
    const MSG* current = GetCurrentMessage();
    if (HWND child = TasksPaneChildHolding(GetSafeHwnd(), ::GetFocus()))
        ::SendMessage(child, WM_COMMAND, current->wParam, current->lParam);
}

void CRuzaTasksPane::OnCancel() {
    if (IsToolBox()) return;
    const MSG* current = GetCurrentMessage();
    const CRuzaWindowGuard guard(this);
    if (HWND child = TasksPaneChildHolding(GetSafeHwnd(), ::GetFocus()))
        ::SendMessage(child, WM_COMMAND, current->wParam, current->lParam);
    // The child may destroy the pane while it handles the command, and GetTopLevelFrame below
    // needs a living pane.
    if (!guard.IsAlive()) return;
    CWnd* frame = CRuzaPopupMenu::m_pGlobalTopLevelFrame;
    if (frame == NULL) frame = GetTopLevelFrame();
    if (frame != NULL && frame->GetSafeHwnd() != NULL) frame->SetFocus();
}
