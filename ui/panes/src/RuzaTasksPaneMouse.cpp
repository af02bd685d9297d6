// The tasks pane's mouse handling and the collapse animation.
#include "ui/panes/RuzaTasksPane.h"

#include "afx/afx.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/panes/RuzaTasksPaneGroup.h"
#include "ui/panes/RuzaTasksPaneTask.h"
#include "ole/oleacc.h"
#include "user/timers.h"

#include <cmath>

namespace {
// The one animation clock of every pane.
DWORD& TasksPaneAnimationClock() {
    // Returned by reference so that ToggleGroup and AnimationStep can store tick counts in it.
    // Starting an animation in one pane also resets the time measured for any other.
    static DWORD clock = 0;
    return clock;
}
constexpr WPARAM kTasksPaneIdleMessage = 0xE001;
}  // namespace

void CRuzaTasksPane::RedrawTaskOrGroup(CRuzaTasksPaneTask* task, CRuzaTasksPaneGroup* group) {
    // Marks the areas as dirty without painting them; callers use UpdateWindow when the change
    // must show at once. NULL is allowed for either argument.
    if (task != NULL) InvalidateRect(task->m_rect);
    if (group != NULL) InvalidateRect(group->m_rect);
}

BOOL CRuzaTasksPane::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    // The message carries no position, so the cursor is asked for. A pressed task or caption keeps
    // the hand cursor even when the mouse has moved off it.
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    const CRuzaTasksPaneTask* under = TaskHitTest(point);
    if ((m_pClickedTask != NULL && m_pClickedTask->m_bEnabled) || (under != NULL && under->m_bEnabled) ||
        (m_bCanCollapse && (m_pClickedGroupCaption != NULL || GroupCaptionHitTest(point) != NULL))) {
        ::SetCursor(GetGlobalData().GetHandCursor());
        return TRUE;
    }
    return CRuzaDockingControlBar::OnSetCursor(wnd, hitTest, message);
}

void CRuzaTasksPane::OnMouseMove(UINT flags, CPoint point) {
    CRuzaDockingControlBar::OnMouseMove(flags, point);
    if (m_bUseScrollButtons) {
        int hot = 0;
        // Scroll buttons are tested first and end the handling. The scrolling itself happens in
        // OnTimer, and leaving the button sets the mode to 0, which makes the next tick stop the
        // timer.
        if (m_rectScrollUp.PtInRect(point) && m_nScrollOffset >= 1) hot = -1;
        if (m_rectScrollDn.PtInRect(point) && CanScrollDown()) hot = 1;
        m_iScrollMode = hot;
        if (hot != 0) {
            InvalidateRect(hot < 0 ? m_rectScrollUp : m_rectScrollDn);
            SetTimer(kScrollTimer, kScrollTimerDelay, NULL);
            return;
        }
    }
    CRuzaTasksPaneGroup* group = GroupCaptionHitTest(point);
    CRuzaTasksPaneTask* task = TaskHitTest(point);
    if (group == m_pHotGroupCaption && task == m_pHotTask) return;
    CWnd* owner = GetOwner();
    if (group == NULL && task == NULL) {
        const BOOL redraw = m_pHotGroupCaption != NULL || m_pHotTask != NULL;
        RedrawTaskOrGroup(m_pHotTask, m_pHotGroupCaption);
        m_pHotGroupCaption = NULL;
        m_pHotTask = NULL;
        // The capture is kept while a press is pending, so that the button release still reaches
        // this pane.
        if (m_pClickedGroupCaption == NULL && m_pClickedTask == NULL && ::GetCapture() == m_hWnd) ::ReleaseCapture();
        if (owner != NULL) owner->SendMessage(WM_SETMESSAGESTRING, kTasksPaneIdleMessage);
        if (redraw) UpdateWindow();
        return;
    }
    if (task != NULL) {
        if (!task->m_bEnabled) {
            if (owner != NULL) owner->SendMessage(WM_SETMESSAGESTRING, kTasksPaneIdleMessage);
            return;
        }
        // Capture is taken when a highlight begins, so that moves outside the pane still arrive
        // and can clear it. If another window holds the capture, the highlight is left out.
        if (m_pHotTask == NULL) {
            const HWND capture = ::GetCapture();
            if (capture != NULL && capture != m_hWnd) return;
            SetCapture();
        }
        // The old item must be invalidated before the pointers change, or its highlight would stay
        // on screen.
        RedrawTaskOrGroup(m_pHotTask, m_pHotGroupCaption);
        m_pHotGroupCaption = NULL;
        m_pHotTask = task;
        RedrawTaskOrGroup(task, NULL);
        if (task->m_uiCommandID != 0) ShowCommandMessageString(task->m_uiCommandID);
        OnHighlightTask(task);
        UpdateWindow();
        return;
    }
    if (m_pHotGroupCaption == NULL) {
        const HWND capture = ::GetCapture();
        if (capture != NULL && capture != m_hWnd) return;
        SetCapture();
    }
    RedrawTaskOrGroup(m_pHotTask, m_pHotGroupCaption);
    m_pHotTask = NULL;
    m_pHotGroupCaption = group;
    RedrawTaskOrGroup(NULL, group);
    OnHighlightGroup(group);
    UpdateWindow();
}

void CRuzaTasksPane::OnLButtonDown(UINT flags, CPoint point) {
    // A press is merely remembered here; OnLButtonUp decides whether it becomes a click.
    m_pClickedGroupCaption = GroupCaptionHitTest(point);
    m_pClickedTask = TaskHitTest(point);
    if (m_pClickedTask != NULL && GetGlobalData().accessibilitySupport)
        GetGlobalData().NotifyWinEvent(EVENT_OBJECT_FOCUS, GetSafeHwnd(), OBJID_CLIENT, kAccHoverChild);
    CRect client;
    GetClientRect(client);
    if (!client.PtInRect(point) || m_rectToolbar.PtInRect(point)) {
        CRuzaDockingControlBar::OnLButtonDown(flags, point);
        return;
    }
    SetFocus();
    if (IsToolBox()) return;
    if (m_pClickedTask == NULL && m_pClickedGroupCaption == NULL)
        FocusFirstItem();
    else
        SetFocusedItem(m_pClickedTask, m_pClickedGroupCaption);
}

void CRuzaTasksPane::OnLButtonUp(UINT flags, CPoint point) {
    CRuzaDockingControlBar::OnLButtonUp(flags, point);
    if (m_pHotTask == NULL && m_pClickedTask == NULL && m_pHotGroupCaption == NULL && m_pClickedGroupCaption == NULL)
        return;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    CRuzaTasksPaneGroup* clickedGroup = NULL;
    // A click needs the press, the highlight and the release all on the same caption, so dragging
    // off it cancels the click. Tasks follow the same rule below.
    if (m_pHotGroupCaption != NULL && m_pHotGroupCaption == m_pClickedGroupCaption &&
        GroupCaptionHitTest(point) == m_pHotGroupCaption)
        clickedGroup = m_pHotGroupCaption;
    m_pClickedGroupCaption = NULL;
    if (clickedGroup == NULL) {
        CRuzaTasksPaneTask* clickedTask = NULL;
        if (m_pHotTask != NULL && m_pHotTask == m_pClickedTask && TaskHitTest(point) == m_pHotTask)
            clickedTask = m_pHotTask;
        RedrawTaskOrGroup(m_pHotTask, m_pHotGroupCaption);
        m_pHotTask = NULL;
        m_pClickedTask = NULL;
        UpdateWindow();
        // Runs after the hot and clicked pointers are cleared, so a command that changes the pane
        // finds no press still pending.
        if (clickedTask != NULL) ClickTask(clickedTask);
        return;
    }
    m_pHotGroupCaption = NULL;
    // Toggling may end with the window gone, so the guard is asked before the pane is used again.
    // The mouse move sent afterwards finds the item now under the cursor, as the layout has
    // shifted.
    const CRuzaWindowGuard guard(this);
    ToggleGroup(clickedGroup, FALSE);
    if (guard.IsAlive()) SendMessage(WM_MOUSEMOVE, flags, MAKELPARAM(point.x, point.y));
}

void CRuzaTasksPane::OnCancelMode() {
    CRuzaDockingControlBar::OnCancelMode();
    // Redraws both pairs first, while the pointers still name the items to be repainted.
    RedrawTaskOrGroup(m_pHotTask, m_pHotGroupCaption);
    RedrawTaskOrGroup(m_pClickedTask, m_pClickedGroupCaption);
    m_pHotTask = m_pClickedTask = NULL;
    m_pHotGroupCaption = m_pClickedGroupCaption = NULL;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    UpdateWindow();
}

void CRuzaTasksPane::SetFocusedItem(CRuzaTasksPaneTask* task, CRuzaTasksPaneGroup* group) {
    if (IsToolBox() || (task == m_pFocusedTask && group == m_pFocusedGroup)) return;
    RedrawTaskOrGroup(m_pFocusedTask, m_pFocusedGroup);
    m_pFocusedTask = task;
    // At most one of the two is focused, and a task wins over a group.
    m_pFocusedGroup = task != NULL ? NULL : group;
    if (GetSafeHwnd() == NULL) return;
    EnsureFocusedVisible();
    const HWND focus = ::GetFocus();
    // The keyboard focus moves just when it is already within the pane, so setting the item from
    // elsewhere does not steal it. A task with its own child window receives the focus directly.
    if (focus != NULL && (focus == m_hWnd || ::IsChild(m_hWnd, focus))) {
        const HWND window = m_pFocusedTask != NULL ? m_pFocusedTask->m_hwndTask : NULL;
        if (window != NULL && ::IsChild(m_hWnd, window))
            ::SetFocus(window);
        else
            SetFocus();
    }
    Invalidate();
    if (m_pFocusedTask != NULL || m_pFocusedGroup != NULL) NotifyAccFocus(FALSE);
}

void CRuzaTasksPane::ToggleGroup(CRuzaTasksPaneGroup* group, BOOL noAnimation) {
    if (group == NULL) return;
    // Flipped before the layout, which reads the flag to choose between open and closed.
    group->m_bIsCollapsed = !group->m_bIsCollapsed;
    if (m_bAnimationEnabled && !noAnimation && GetSafeHwnd() != NULL) {
        m_pAnimatedGroup = group;
        m_sizeAnim = group->m_rectGroup.Width();
        // Closing starts from the full body height and opening from 0. The height has to be read
        // before LayoutTasks writes a new m_rectGroup.
        m_nRollUpHeight = group->m_bIsCollapsed ? group->m_rectGroup.Height() : 0;
        SetTimer(kAnimationTimer, kAnimationTimerDelay, NULL);
        TasksPaneAnimationClock() = ::GetTickCount();
    }
    RecalcPaneLayout();
    LayoutTasks(FALSE);
    if (GetSafeHwnd() != NULL) RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CRuzaTasksPane::AnimationStep() {
    CRuzaTasksPaneGroup* group = m_pAnimatedGroup;
    // Also the normal way to stop the timer: the last step clears m_pAnimatedGroup, and the next
    // tick ends here. OnAnimationFinished then receives NULL.
    if (group == NULL || m_nRowHeight == 0) {
        KillTimer(kAnimationTimer);
        m_pAnimatedGroup = NULL;
        OnAnimationFinished(group);
        return;
    }
    const DWORD now = ::GetTickCount();
    // One step for each 30 ms, rounded: 47 ms gives 2. The unsigned difference stays right when
    // the tick count wraps round.
    int steps = (int)std::trunc((double)(now - TasksPaneAnimationClock()) / 30.0 + 0.5);
    const int lines = (int)std::trunc((double)(m_nRollUpHeight + m_nAnimCut) / m_nRowHeight + 0.5);
    // Speeds up tall groups: 1 step with 27 lines becomes 1 * 27 / 9 + 1 = 4 rows.
    if (lines > 9) steps = steps * lines / 9 + 1;
    if (group->m_bIsCollapsed)
        m_nRollUpHeight -= steps * m_nRowHeight;
    else
        m_nRollUpHeight += steps * m_nRowHeight;
    const int oldTop = group->m_rect.top - 1;
    CRect area(m_rectTasks.left, oldTop, m_rectTasks.right, m_rectTasks.bottom);
    InvalidateRect(area);
    RedrawWindow(NULL, NULL, RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    LayoutTasks(FALSE);
    // The layout can move the caption, as for a group held at the bottom, so the repaint starts at
    // the higher of its two places.
    area.top = std::min<LONG>(group->m_rect.top - 1, oldTop);
    InvalidateRect(area);
    RedrawWindow(NULL, NULL, RDW_ERASE);
    // Closing ends below 0, and opening once the roll-up height exceeds the body, so that nothing
    // is cut any more. The animated group is cleared before the final layout, which then places
    // the group without a cut.
    if ((group->m_bIsCollapsed && m_nRollUpHeight < 0) ||
        (!group->m_bIsCollapsed && group->m_rectGroup.Height() < m_nRollUpHeight)) {
        m_pAnimatedGroup = NULL;
        m_sizeAnim = 0;
        m_nRollUpHeight = 0;
        RecalcPaneLayout();
        LayoutTasks(FALSE);
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    TasksPaneAnimationClock() = now;
}
