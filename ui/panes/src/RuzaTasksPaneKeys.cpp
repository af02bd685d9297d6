// The tasks pane's keyboard focus walk.
#include "ui/panes/RuzaTasksPane.h"

#include "ui/panes/RuzaTasksPaneGroup.h"
#include "ui/panes/RuzaTasksPaneTask.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "user/input.h"

#include <algorithm>

// Steps through the groups of the active page only. A NULL group stands for the position outside
// the list: forward gives the first group, backward the last. With A and C on the page and B on
// another, the step forward from A gives C.
CRuzaTasksPaneGroup* CRuzaTasksPane::GetNextPageGroup(CRuzaTasksPaneGroup* group, BOOL forward) const {
    const CRuzaTasksPanePage* shown = GetPage(GetActivePage());
    CRuzaTasksPaneGroup* previous = NULL;
    BOOL passed = group == NULL;
    for (POSITION pos = m_lstTaskGroups.GetHeadPosition(); pos != NULL;) {
        auto* each = static_cast<CRuzaTasksPaneGroup*>(m_lstTaskGroups.GetNext(pos));
        if (each->m_pPage != shown) continue;
        if (forward) {
            if (passed) return each;
            if (each == group) passed = TRUE;
        } else {
            if (each == group) return previous;
            previous = each;
        }
    }
    // A backward walk gets here only when group is NULL or not on the active page; in the second
    // case there is no neighbour to give.
    return forward ? NULL : (group == NULL ? previous : NULL);
}

CRuzaTasksPaneTask* CRuzaTasksPane::GetNextFocusTask(CRuzaTasksPaneGroup* group, CRuzaTasksPaneTask* task,
                                                     BOOL forward) const {
    if (group == NULL || group->m_bIsCollapsed) return NULL;
    std::vector<CRuzaTasksPaneTask*> items;
    for (POSITION pos = group->m_lstTasks.GetHeadPosition(); pos != NULL;) {
        auto* each = static_cast<CRuzaTasksPaneTask*>(group->m_lstTasks.GetNext(pos));
        if (each->m_bEnabled && !each->m_bIsSeparator) items.push_back(each);
    }
    // Reversing lets one search serve both directions: tasks 1, 2, 3 become 3, 2, 1, and the entry
    // after 2 is 1.
    if (!forward) std::reverse(items.begin(), items.end());
    if (task == NULL) return items.empty() ? NULL : items.front();
    auto at = std::find(items.begin(), items.end(), task);
    // A task that is no longer in the list, for instance because it was disabled, counts as the
    // end, and the callers go on from its group.
    if (at == items.end() || at + 1 == items.end()) return NULL;
    return *(at + 1);
}

void CRuzaTasksPane::FocusNextItem() {
    CRuzaTasksPaneGroup* group = NULL;
    CRuzaTasksPaneTask* task = NULL;
    if (m_pFocusedTask != NULL) {
        group = m_pFocusedTask->m_pGroup;
        task = GetNextFocusTask(group, m_pFocusedTask, TRUE);
    } else if (m_pFocusedGroup != NULL) {
        group = m_pFocusedGroup;
        task = GetNextFocusTask(group, NULL, TRUE);
    }
    CRuzaTasksPaneGroup* caption = NULL;
    while (task == NULL) {
        group = GetNextPageGroup(group, TRUE);
        if (group == NULL) return;  // the last item keeps the focus
        // A named group is entered at its caption, even when collapsed or without tasks. An
        // unnamed one has no caption to stop at, so its first task is tried and, failing that, the
        // next group.
        if (!group->m_strName.IsEmpty()) {
            caption = group;
            break;
        }
        task = GetNextFocusTask(group, NULL, TRUE);
    }
    SetFocusedItem(task, caption);
}

void CRuzaTasksPane::FocusPrevItem() {
    CRuzaTasksPaneTask* task = m_pFocusedTask;
    CRuzaTasksPaneGroup* group = task != NULL ? task->m_pGroup : m_pFocusedGroup;
    CRuzaTasksPaneTask* found = NULL;
    CRuzaTasksPaneGroup* caption = NULL;
    BOOL first = TRUE;
    while (found == NULL && caption == NULL) {
        if (task == NULL && !first) {
            group = GetNextPageGroup(group, FALSE);
        } else if (task == NULL && first) {
            // From a caption (or nothing) the group above is next.
            group = GetNextPageGroup(group, FALSE);
        }
        first = FALSE;
        if (group == NULL) return;
        // Walking up, a group's tasks come before its caption: from the first task of a named
        // group the focus goes to that caption, and from there to the last task of the group
        // above.
        found = GetNextFocusTask(group, task, FALSE);
        if (found == NULL && !group->m_strName.IsEmpty()) caption = group;
        // With the task cleared, the next pass moves one group up and starts from its last task.
        task = NULL;
    }
    SetFocusedItem(found, found != NULL ? NULL : caption);
}

BOOL CRuzaTasksPane::ActivateFocusedItem() {
    if (m_pFocusedTask != NULL) {
        ClickTask(m_pFocusedTask);
        return TRUE;
    }
    if (m_pFocusedGroup != NULL) {
        ToggleGroup(m_pFocusedGroup, TRUE);
        return TRUE;
    }
    // FALSE leaves the key unused, so PreTranslateMessage hands it to the base class.
    return FALSE;
}

BOOL CRuzaTasksPane::ProcessNavigationKey(UINT key) {
    switch (key) {
    case VK_TAB:
        if (::GetAsyncKeyState(VK_SHIFT) < 0)
            FocusPrevItem();
        else
            FocusNextItem();
        // Tab and the vertical arrows count as used even when the focus is already on the last or
        // first item and stays there.
        return TRUE;
    case VK_DOWN:
        FocusNextItem();
        return TRUE;
    case VK_UP:
        FocusPrevItem();
        return TRUE;
    case VK_RETURN:
        return ActivateFocusedItem();
    case VK_LEFT:
    case VK_SUBTRACT:
        // ToggleGroup flips the state, so the check keeps these keys to collapsing; the keys below
        // do the reverse.
        if (m_pFocusedGroup == NULL || m_pFocusedGroup->m_bIsCollapsed) return FALSE;
        ToggleGroup(m_pFocusedGroup, TRUE);
        return TRUE;
    case VK_RIGHT:
    case VK_ADD:
        if (m_pFocusedGroup == NULL || !m_pFocusedGroup->m_bIsCollapsed) return FALSE;
        ToggleGroup(m_pFocusedGroup, TRUE);
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CRuzaTasksPane::PreTranslateMessage(MSG* msg) {
    int group = -1, task = -1;
    const BOOL toTask = msg->hwnd != NULL && FindTaskByWindow(msg->hwnd, group, task);
    if (msg->message == WM_LBUTTONDBLCLK && !toTask) {
        CRect client;
        GetClientRect(client);
        if (IsToolBox()) client.DeflateRect(1, 1);
        if (client.PtInRect(CPoint(GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)))) return TRUE;
    }
    // A window hosted by a task keeps its own keys except Tab, which the pane takes so that the
    // focus can move on from it.
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_TAB || !toTask)) {
        CRuzaPopupMenu* menu = CRuzaPopupMenu::GetActiveMenu();
        // An open popup menu gets the key through the base class before the pane's own navigation
        // may use it.
        if (menu != NULL && menu->GetSafeHwnd() != NULL && CRuzaDockingControlBar::PreTranslateMessage(msg))
            return TRUE;
        if (ProcessNavigationKey((UINT)msg->wParam)) return TRUE;
    }
    return CRuzaDockingControlBar::PreTranslateMessage(msg);
}

void CRuzaTasksPane::EnsureFocusedVisible() {
    // The row height is a divisor below, so zero must leave here.
    if (m_nRowHeight == 0 || (m_pFocusedTask == NULL && m_pFocusedGroup == NULL)) return;
    const int line = m_nRowHeight;
    const int t = m_rectTasks.top, c = m_rectTasks.bottom;
    int a = 0, b = 0;
    if (m_pFocusedTask != NULL) {
        a = m_pFocusedTask->m_rect.top;
        b = m_pFocusedTask->m_rect.bottom;
        if (m_pFocusedTask->m_hwndTask != NULL) {
            if (a > t + 1)
                b = a + m_pFocusedTask->m_nWindowHeight;
            else if (b < c)
                a = b - m_pFocusedTask->m_nWindowHeight;
        }
    } else {
        a = m_pFocusedGroup->m_rect.top;
        b = m_pFocusedGroup->m_rect.bottom;
    }
    const int before = m_nScrollOffset;
    if (b > c && a > t) {
        // Rows to scroll, rounded up: with rows of 20, a pane from 0 to 100 and an item from 90 to
        // 110, (110 + 20 - 100 - 1) / 20 gives 1.
        int e = (b + line - c - 1) / line;
        // Showing the bottom of a tall item would push its top out of the pane, so the top wins:
        // for an item from 90 to 230, 7 rows are cut to 4 and its top lands at 10.
        if (a - e * line < t) e = (a + line - t - a % line - 1) / line;
        m_nScrollOffset += e;
    } else if (a < t && b < c) {
        int f = (t + line - a - 1) / line;
        if (c < b + f * line) f = (t + line - a - 1 + a % line) / line;
        m_nScrollOffset = std::max(0, m_nScrollOffset - f);
    }
    // The item rectangles depend on the offset, so the layout is redone, but only when the offset
    // really changed.
    if (m_nScrollOffset != before) {
        RecalcPaneLayout();
        LayoutTasks(FALSE);
    }
}
