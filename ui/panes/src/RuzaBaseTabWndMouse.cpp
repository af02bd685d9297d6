// Clicks on tabs, hot tracking, dragging a tab over its neighbours, tearing
// it off, reordering by program and renaming in place.
#include "ui/toolbars/RuzaBaseTabWnd.h"

#include "afx/editctrl.h"
#include "ui/docking/RuzaBaseTabbedBar.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/panes/RuzaMDIClientAreaQuery.h"
#include "ui/panes/RuzaTabInfo.h"
#include "ui/toolbars/RuzaControlBar.h"

#include <vector>

namespace {
// The rename editor: a plain bordered edit over the tab, control id 1.
constexpr DWORD kBaseTabRenameStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL;
constexpr UINT kBaseTabRenameId = 1;

}  // namespace

// Called before the tab array or display order changes, because the highlight and the press are
// kept as indexes and would point at another tab afterwards. The close button flags sit on the
// records themselves, so they are cleared one by one. Nothing is repainted here.
void CRuzaBaseTabWnd::ResetTabStateIndexes() {
    for (int i = 0; i < m_iTabsNum; ++i) {
        CRuzaTabInfo* info = TabAt(i);
        info->m_bCloseHighlighted = FALSE;
        info->m_bClosePressed = FALSE;
    }
    m_iHighlighted = -1;
    m_iPressed = -1;
}

// Drops the editor without applying its text; a rename must already have gone through RenameTab.
// With no editor open it does nothing, so callers need not check first.
void CRuzaBaseTabWnd::CloseRenameEditor() {
    if (m_pInPlaceEdit == NULL)
        return;
    CEdit* editor = m_pInPlaceEdit;
    // The members are cleared before DestroyWindow because destroying the focused edit sends
    // messages, and a nested call must find no editor instead of deleting the same one twice.
    m_pInPlaceEdit = NULL;
    m_iEditedTab = -1;
    if (editor->GetSafeHwnd() != NULL)
        editor->DestroyWindow();
    // A CEdit does not delete itself when its window goes, so the object made in StartRenameTab is
    // freed here.
    delete editor;
    // StartRenameTab took the capture for this window; it is given back only if still held here,
    // so another window's capture is left alone.
    if (GetSafeHwnd() != NULL && ::GetCapture() == GetSafeHwnd())
        ::ReleaseCapture();
}

// ---- clicks

BOOL CRuzaBaseTabWnd::ActivateTabByClick(int tab, BOOL leftButton) {
    // SetActiveTab and FireChangeActiveTab run outside code that may destroy this window. FALSE
    // therefore means either a refused activation or a dead window, and a caller must ask its own
    // guard before touching members.
    const CRuzaWindowGuard guard(this);
    // Only a left click records the tab being left as the previous one; a right click activates
    // without changing that record.
    if (leftButton)
        m_iPrevActiveTab = m_iActiveTab;
    // Cleared before the activation so that its value afterwards tells whether the change was
    // already announced. If it is still FALSE, this method announces it, which keeps one click
    // from giving two notices.
    m_bSetActiveTabFired = FALSE;
    m_bUserSelectedTab = TRUE;
    m_bSetActiveTabByMouse = leftButton;
    const BOOL activated = SetActiveTab(tab);
    if (!guard.IsAlive())
        return FALSE;
    if (!activated) {
        m_bSetActiveTabFired = TRUE;
        m_bUserSelectedTab = FALSE;
        m_bSetActiveTabByMouse = FALSE;
        m_bWindowPosChanged = FALSE;
        return FALSE;
    }
    m_bUserSelectedTab = FALSE;
    m_bSetActiveTabByMouse = FALSE;
    if (!m_bSetActiveTabFired) {
        FireChangeActiveTab(m_iActiveTab);
        if (!guard.IsAlive())
            return FALSE;
    }
    m_bSetActiveTabFired = FALSE;
    return TRUE;
}

void CRuzaBaseTabWnd::StartTabDrag() {
    if (TabAt(m_iActiveTab) == NULL)
        return;
    // Arms the drag, and nothing moves yet. OnMouseMove reads this flag to swap or detach, and
    // OnLButtonUp or OnCancelMode disarms it. The tab tracked is the active one, even when a
    // different tab was pressed.
    m_bReadyToDetach = TRUE;
    SetCapture();
    ::GetCursorPos(&m_ptHot);
    // Kept until the release, where it is compared with the active index of that moment to see
    // whether the tab really moved.
    m_nTabMovingStart = m_iActiveTab;
    CRect rect = TabAt(m_iActiveTab)->m_rect;
    ClientToScreen(&rect);
    // Both values are in screen coordinates. A tab whose left edge is at 200, taken at 230, gives
    // 30; if a swap puts its left edge at 280, OnMouseMove sets the cursor to 310.
    m_nOffsetFromTabLeft = m_ptHot.x - rect.left;
}

void CRuzaBaseTabWnd::OnLButtonDown(UINT nFlags, CPoint point) {
    // Cleared at the start so that, if it is set further down, the change came from handling this
    // very click. In that case no drag starts, since the tab may no longer be under the cursor.
    m_bWindowPosChanged = FALSE;
    const CRuzaWindowGuard guard(this);
    CRuzaWnd::OnLButtonDown(nFlags, point);
    if (!guard.IsAlive())
        return;
    const int hit = GetTabFromPoint(point);
    if (CRuzaTabInfo* info = TabAt(hit)) {
        // A press on the close button neither activates nor arms a drag. It only marks the record,
        // and ReleaseTabCloseButton decides on the release whether to close.
        if (info->m_rectClose.PtInRect(point)) {
            info->m_bClosePressed = TRUE;
            m_iHighlighted = hit;
            RedrawWindow(info->m_rectClose, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
            return;
        }
    }
    m_iHighlighted = hit;
    if (hit >= 0) {
        // The activation below can reorder or remove tabs, so the clicked tab is remembered by its
        // ID and looked up again afterwards.
        const int hitId = GetTabID(hit);
        if (m_bActivateOnBtnUp) {
            // With activation on release the press is only noted; ActivatePressedTab completes it
            // if the button comes up over the same tab.
            m_iPressed = m_iHighlighted;
        } else if (hit != m_iActiveTab) {
            // The placeholder is not a real tab: clicking it asks for a new one and ends here,
            // with no activation and no drag.
            if (IsNewTabPlaceholder(hit)) {
                FireNewTab();
                return;
            }
            if (!ActivateTabByClick(hit, TRUE)) {
                if (guard.IsAlive())
                    m_bWindowPosChanged = FALSE;
                return;
            }
        } else if (CRuzaWindowGuard::HasLiveWindow(GetTabWnd(hit))) {
            // A click on the tab that is already active changes nothing in the tab row but moves
            // the focus into its window.
            GetTabWnd(hit)->SetFocus();
            if (!guard.IsAlive())
                return;
        }
        if (!m_bActivateOnBtnUp) {
            // The layout may have moved after the activation.
            CPoint pt = point;
            const int now = GetTabFromPoint(pt);
            const BOOL tabChanged = GetTabID(now) != hitId;
            m_iHighlighted = -1;
            if (::GetCapture() == GetSafeHwnd())
                ::ReleaseCapture();
            const int hitNow = GetTabByID(hitId);
            if (hitNow != m_iActiveTab)
                InvalidateTab(hitNow);
            // A drag is armed only if the same tab is still under the cursor, no position change
            // was flagged and that tab is the active one. Otherwise the next mouse move would drag
            // a tab the user did not take.
            if (!tabChanged && !m_bWindowPosChanged && hitNow == m_iActiveTab)
                StartTabDrag();
        } else {
            if (hit != m_iActiveTab)
                InvalidateTab(hit);
            // Nothing activates before the release, but the pressed tab
            // may still be dragged off.
            if (!m_bWindowPosChanged)
                StartTabDrag();
        }
    }
    m_bWindowPosChanged = FALSE;
}

void CRuzaBaseTabWnd::OnRButtonDown(UINT nFlags, CPoint point) {
    const CRuzaWindowGuard guard(this);
    CRuzaWnd::OnRButtonDown(nFlags, point);
    if (!guard.IsAlive() || !m_bActivateTabOnRightClick)
        return;
    const int hit = GetTabFromPoint(point);
    if (hit < 0)
        return;
    // Passing FALSE keeps the previous tab record and marks the activation as not made by the left
    // button. The result can be ignored because nothing is touched afterwards.
    if (hit != m_iActiveTab) {
        ActivateTabByClick(hit, FALSE);
    } else if (CRuzaWindowGuard::HasLiveWindow(GetTabWnd(hit))) {
        GetTabWnd(hit)->SetFocus();
    }
}

void CRuzaBaseTabWnd::OnLButtonDblClk(UINT nFlags, CPoint point) {
    const CRuzaWindowGuard guard(this);
    CRuzaWnd::OnLButtonDblClk(nFlags, point);
    if (!guard.IsAlive())
        return;
    // This flag says that renaming is allowed, not that an editor is open; m_pInPlaceEdit tells
    // the latter. Where renaming is allowed, a double click does not detach, even when it misses
    // the active tab.
    if (m_bIsInPlaceEdit) {
        if (GetTabFromPoint(point) == m_iActiveTab && m_iActiveTab >= 0)
            StartRenameTab(m_iActiveTab);
    } else if (FindTargetWnd(point) == NULL) {
        // Method 2 skips the drag distance test in MayDetachBar, which a double click made without
        // moving the mouse could not pass.
        DetachTab(2, -1, FALSE);
    }
}

// ---- hot tracking and dragging

void CRuzaBaseTabWnd::OnMouseMove(UINT nFlags, CPoint point) {
    const CRuzaWindowGuard guard(this);
    CRuzaWnd::OnMouseMove(nFlags, point);
    if (!guard.IsAlive())
        return;
    // The highlighted tab is still the one from the previous move here, so a cursor that has just
    // left its close button gets that button repainted before the highlight changes.
    if (HasTabCloseButtons()) {
        if (CRuzaTabInfo* info = TabAt(m_iHighlighted)) {
            const BOOL over = info->m_rectClose.PtInRect(point);
            if (over != info->m_bCloseHighlighted) {
                info->m_bCloseHighlighted = over;
                RedrawWindow(info->m_rectClose, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
            }
        }
    }
    // While hovering, the capture brings moves here even when another window covers the point. The
    // highlight and capture are then given up, unless a press or an armed drag still needs them.
    if (m_iHighlighted >= 0 && m_iPressed < 0 && !m_bReadyToDetach) {
        CPoint screen = point;
        ClientToScreen(&screen);
        const HWND under = ::WindowFromPoint(screen);
        if (under != NULL && under != GetSafeHwnd()) {
            if (::GetCapture() == GetSafeHwnd())
                ::ReleaseCapture();
            const int old = m_iHighlighted;
            m_iHighlighted = -1;
            InvalidateTab(old);
            OnChangeHighlightedTab(old);
            return;
        }
    }
    const int old = m_iHighlighted;
    int hot = GetTabFromPoint(point);
    // While a tab is pressed, only that tab can be hot. With tab 2 pressed, moving over tab 3
    // gives -1 and moving back gives 2 again, so a release over tab 3 activates nothing.
    if (m_iPressed >= 0 && hot != m_iPressed)
        hot = -1;
    m_iHighlighted = hot;
    if (hot != old && (m_bHighLightTabs || HasTabCloseButtons())) {
        // The capture is taken on entering a tab so that leaving the window is noticed too. It is
        // released on leaving the tabs, except during a press or drag, which must go on receiving
        // the moves.
        if (old < 0 && hot >= 0)
            SetCapture();
        else if (old >= 0 && hot < 0 && m_iPressed < 0 && !m_bReadyToDetach && ::GetCapture() == GetSafeHwnd())
            ::ReleaseCapture();
        OnChangeHighlightedTab(old);
        InvalidateTab(hot);
        InvalidateTab(old);
    }
    if (!m_bReadyToDetach)
        return;

    if (IsPtInTabArea(point)) {
        // Tabs that activate on release drag the pressed tab, not the
        // active one: no swap moves the active tab under the cursor.
        if (m_iTabsNum < 2 || !m_bEnableTabSwap || m_bActivateOnBtnUp)
            return;
        const int under = GetTabFromPoint(point);
        // Over the dragged tab itself there is nothing to swap; without this check each small move
        // would swap and lay out again.
        if (under < 0 || under == m_iActiveTab)
            return;
        const int draggedId = GetTabID(m_iActiveTab);
        SwapTabs(under, m_iActiveTab);
        RecalcLayout();
        // SwapTabs exchanges the records but leaves m_iActiveTab alone, so that index now holds
        // the neighbour. Activating the neighbour's old index makes the dragged tab active again.
        SetActiveTab(under);
        if (!guard.IsAlive())
            return;
        // Keeps the cursor on the dragged tab at the offset it was taken.
        CPoint pt = point;
        const int after = GetTabFromPoint(pt);
        const int dragged = GetTabByID(draggedId);
        // With tabs of unequal width the cursor can land on the neighbour after the swap, and the
        // next move would swap the two back. Moving the cursor onto the dragged tab prevents that
        // flicker.
        if (after != dragged && dragged >= 0) {
            CRect rect = TabAt(dragged)->m_rect;
            ClientToScreen(&rect);
            CPoint cursor;
            ::GetCursorPos(&cursor);
            ::SetCursorPos(rect.left + m_nOffsetFromTabLeft, cursor.y);
        }
        return;
    }
    const int tabsBefore = m_iTabsNum;
    if (DetachTab(1, -1, FALSE) && guard.IsAlive() && tabsBefore > 2)
        m_bReadyToDetach = FALSE;
}

// ---- release

BOOL CRuzaBaseTabWnd::ReleaseTabCloseButton(CPoint point) {
    // TRUE means the release belonged to a pressed close button and OnLButtonUp must stop, even
    // when the cursor had slid off the button and nothing closes.
    CRuzaTabInfo* info = TabAt(m_iHighlighted);
    if (info == NULL || !info->m_bClosePressed)
        return FALSE;
    info->m_bClosePressed = FALSE;
    info->m_bCloseHighlighted = FALSE;
    const CRect close = info->m_rectClose;
    RedrawWindow(close, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    // Closing comes last because it can remove the record, or this window along with it; neither
    // is read afterwards.
    if (close.PtInRect(point) && info->m_pWnd != NULL)
        CloseTabWnd(info->m_pWnd);
    return TRUE;
}

BOOL CRuzaBaseTabWnd::ActivatePressedTab() {
    const CRuzaWindowGuard guard(this);
    // The indexes are saved first, as the code below resets them to -1 and the tabs that looked
    // pressed or hot still need repainting.
    const BOOL activeWasHighlighted = m_iActiveTab == m_iHighlighted;
    const int oldHighlighted = m_iHighlighted;
    const int oldPressed = m_iPressed;
    // Activation needs the release to fall on the pressed tab. A release elsewhere skips this
    // block but still clears the press, gives back the capture and returns TRUE, so OnLButtonUp
    // goes on.
    if (m_iHighlighted == m_iPressed && TabAt(m_iHighlighted) != NULL && m_iHighlighted != m_iActiveTab) {
        m_iPrevActiveTab = m_iActiveTab;
        m_bUserSelectedTab = TRUE;
        m_bSetActiveTabByMouse = FALSE;
        m_bSetActiveTabFired = FALSE;
        const BOOL activated = SetActiveTab(m_iHighlighted);
        if (!guard.IsAlive())
            return FALSE;
        m_bUserSelectedTab = FALSE;
        if (!activated) {
            m_iPressed = -1;
            if (!IsNotebookStyle())
                m_iHighlighted = -1;
            if (::GetCapture() == GetSafeHwnd())
                ::ReleaseCapture();
            return FALSE;
        }
        // Announced once: the activation may have announced it already.
        if (!m_bSetActiveTabFired) {
            FireChangeActiveTab(m_iActiveTab);
            if (!guard.IsAlive())
                return FALSE;
        }
        m_bSetActiveTabFired = FALSE;
    }
    m_iPressed = -1;
    if (!IsNotebookStyle())
        m_iHighlighted = -1;
    if (::GetCapture() == GetSafeHwnd())
        ::ReleaseCapture();
    if (!activeWasHighlighted) {
        InvalidateTab(oldHighlighted);
        InvalidateTab(oldPressed);
    }
    return TRUE;
}

void CRuzaBaseTabWnd::OnLButtonUp(UINT nFlags, CPoint point) {
    if (ReleaseTabCloseButton(point))
        return;
    const CRuzaWindowGuard guard(this);
    // Only a drag that ends announces a move; the start is forgotten after.
    if (m_bReadyToDetach) {
        // The drag state is copied and cleared before any message goes out, so a handler that
        // causes further mouse input here does not find a drag still armed.
        const int start = m_nTabMovingStart;
        m_nTabMovingStart = -1;
        m_bReadyToDetach = FALSE;
        if (::GetCapture() == GetSafeHwnd())
            ::ReleaseCapture();
        // Tabs that activate on release keep both indexes, because ActivatePressedTab compares
        // them right after this.
        if (!m_bActivateOnBtnUp) {
            m_iPressed = -1;
            m_iHighlighted = -1;
        }
        // A plain click arms a drag too, but its start equals the active index, so no move is
        // announced. A tab taken at 1 and swapped along to 3 sends 1 and 3.
        if (start >= 0 && start != m_iActiveTab) {
            CWnd* parent = GetParent();
            LRESULT answer = 0;
            if (parent != NULL &&
                !CRuzaWindowGuard::Send(this, parent->GetSafeHwnd(), RUZA_ON_MOVE_TAB, start, m_iActiveTab, &answer))
                return;
            // A tabbed bar or an MDI client area is only a container, so its owner frame is told
            // as well, after the parent. Each send can destroy this window, and then nothing more
            // may run.
            if (parent != NULL && (parent->IsKindOf(RUNTIME_CLASS(CRuzaBaseTabbedBar)) ||
                                   RuzaIsMDIClientArea(parent))) {
                CWnd* frame = GetOwnerFrameWnd(parent);
                if (frame != NULL &&
                    !CRuzaWindowGuard::Send(this, frame->GetSafeHwnd(), RUZA_ON_MOVE_TAB, start, m_iActiveTab, &answer))
                    return;
            }
        }
    }
    if (m_bActivateOnBtnUp && !ActivatePressedTab())
        return;
    if (IsNotebookStyle()) {
        CRect top, bottom;
        GetTabArea(top, bottom);
        if (!top.IsRectEmpty())
            InvalidateRect(top);
        if (!bottom.IsRectEmpty())
            InvalidateRect(bottom);
        UpdateWindow();
    }
    CRuzaWnd::OnLButtonUp(nFlags, point);
}

void CRuzaBaseTabWnd::OnCancelMode() {
    CRuzaWnd::OnCancelMode();
    // Indexes are reset before OnChangeHighlightedTab is called, so that it sees the new state and
    // receives the old tab as its argument.
    if (m_iHighlighted >= 0) {
        if (::GetCapture() == GetSafeHwnd())
            ::ReleaseCapture();
        const int old = m_iHighlighted;
        m_iHighlighted = -1;
        m_iPressed = -1;
        OnChangeHighlightedTab(old);
        InvalidateTab(old);
    }
    // Cancelling drops a rename without applying it and disarms a drag without announcing a move,
    // even if tabs were already swapped.
    CloseRenameEditor();
    m_bReadyToDetach = FALSE;
    m_nTabMovingStart = -1;
}

void CRuzaBaseTabWnd::OnMButtonUp(UINT nFlags, CPoint point) {
    if (m_bIsMDITab) {
        // A point that misses the tabs yields no live window, so the click then passes to the base
        // class like one on tabs that are not MDI tabs.
        CWnd* wnd = GetTabWnd(GetTabFromPoint(point));
        if (CRuzaWindowGuard::HasLiveWindow(wnd)) {
            CloseTabWnd(wnd);
            return;
        }
    }
    CRuzaWnd::OnMButtonUp(nFlags, point);
}

// ---- detaching

BOOL CRuzaBaseTabWnd::DetachTab(int dockMethod, int nTabNum, BOOL bHide) {
    // Works in stages: checks that the bar may leave, lets FloatTabOut float it, replaces a tabbed
    // bar left with one tab, then either hands the drag to the new frame or destroys the emptied
    // bar. FALSE means the tab was not detached.
    const int tab = ResolveTabIndex(nTabNum);
    CRuzaTabInfo* info = TabAt(tab);
    if (info == NULL || !info->m_bIsDetachable)
        return FALSE;
    auto* bar = DYNAMIC_DOWNCAST(CRuzaControlBar, info->m_pWnd);
    if (bar == NULL || !bar->CanFloat() || !MayDetachBar(bar, dockMethod))
        return FALSE;
    // The docking modes' bits: 0x02 drags an outline (the floated bar
    // hidden meanwhile), 0x01 moves the frame itself.
    const BOOL outlineDrag = (bar->GetDockingMode() & 0x02) != 0;
    auto* tabbed = DYNAMIC_DOWNCAST(CRuzaBaseTabbedBar, GetParent());
    const CRuzaWindowGuard self(this);
    const CRuzaWindowGuard tabbedGuard(tabbed);
    CWnd* toDestroy = NULL;
    if (tabbed != NULL) {
        // A tabbed bar that cannot float keeps its last visible tab.
        if (!tabbed->CanFloat() && GetVisibleTabsNum() == 1)
            return FALSE;
        if (!FloatTabOut(tabbed, bar, tab, dockMethod, bHide || (dockMethod == 1 && outlineDrag), toDestroy))
            return FALSE;
    }
    // Looked up after the float, since only then does the bar sit in its new mini frame. The bar
    // is checked first because floating runs code that can destroy it.
    CRuzaMiniFrameWnd* barFrame = CRuzaWindowGuard::HasLiveWindow(bar) ? CRuzaMiniFrameWnd::Of(bar->GetParentMiniFrame(TRUE)) : NULL;
    if (dockMethod == 1 && outlineDrag && barFrame != NULL) {
        // The tab window held the capture for the drag; it lets go so that the floated frame can
        // follow the mouse.
        if (self.IsAlive() && ::GetCapture() == GetSafeHwnd())
            ::ReleaseCapture();
        barFrame->SetFocus();
        if (self.IsAlive() && GetParent() != NULL)
            GetParent()->SendMessage(WM_IDLEUPDATECMDUI, 0, 0);
    }
    if (self.IsAlive())
        m_bReadyToDetach = FALSE;

    // A tabbed bar left with one tab while single tabs hide gives way to
    // the bar of that tab.
    if (self.IsAlive() && tabbedGuard.IsAlive() && toDestroy == NULL && m_iTabsNum == 1 && m_bHideSingleTab)
        if (auto* remaining = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, GetTabWnd(0)))
            GiveWayToLastTab(tabbed, remaining, dockMethod, toDestroy);
    // A handle is kept for the end of the method, where IsWindow can tell whether the window still
    // exists; the object pointer could not be tested that way.
    const HWND destroyHwnd = toDestroy != NULL ? toDestroy->GetSafeHwnd() : NULL;
    if (dockMethod == 1 && barFrame != NULL && CRuzaWindowGuard::HasLiveWindow(barFrame)) {
        if (outlineDrag) {
            // The frame's drag takes the dissolved bar with it when it ends.
            barFrame->EnterDragMode(destroyHwnd);
            barFrame->MoveDragFrame();
            return TRUE;
        }
        barFrame->SetFocus();
    }
    if (CRuzaBaseTabbedBar::m_bDestroyDissolvedBar && destroyHwnd != NULL && ::IsWindow(destroyHwnd))
        ::DestroyWindow(destroyHwnd);
    return TRUE;
}

// Whether a tab's bar may leave: it agrees to float, a drag has gone past
// the drag distance, and it can be attached again.
BOOL CRuzaBaseTabWnd::MayDetachBar(CRuzaControlBar* bar, int dockMethod) {
    CRect rect;
    bar->GetWindowRect(&rect);
    // The bar can veto the float here, before anything has changed.
    if (!bar->OnBeforeFloat(rect, dockMethod))
        return FALSE;
    if (dockMethod == 1) {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        const CSize delta = m_ptHot - cursor;
        // Refuses only while both distances are below the system's limits. With limits of 4, a
        // move of 3 across and 2 down stays put, while 4 across and 0 down passes.
        if (std::abs(delta.cx) < ::GetSystemMetrics(SM_CXDRAG) && std::abs(delta.cy) < ::GetSystemMetrics(SM_CYDRAG))
            return FALSE;
    }
    return bar->CanBeAttached();
}

// The tabbed bar floats the tab's bar; an emptied tabbed bar leaves its
// frame, is marked to go (toDestroy) or hides. FALSE when the float was
// refused.
BOOL CRuzaBaseTabWnd::FloatTabOut(CRuzaControlBar* tabbedBar, CRuzaControlBar* bar, int tab, int dockMethod,
                                  BOOL bHide, CWnd*& toDestroy) {
    CRuzaBaseTabbedBar* tabbed = CRuzaBaseTabbedBar::Of(tabbedBar);
    const CRuzaWindowGuard self(this);
    const CRuzaWindowGuard tabbedGuard(tabbed);
    if (auto* docking = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, bar))
        docking->EnableGripper(TRUE);
    // The window of an inactive tab is hidden, so it is shown before it stands alone. If the float
    // is refused, it is hidden again below, or it would cover the active tab's window.
    if (tab != m_iActiveTab)
        bar->ShowWindow(SW_SHOW);
    // What the steps after the float need is taken first: an emptied
    // tabbed bar may take this window with it.
    CRuzaMiniFrameWnd* tabbedFrame = CRuzaMiniFrameWnd::Of(tabbed->GetParentMiniFrame(TRUE));
    const CRuzaWindowGuard tabbedFrameGuard(tabbedFrame);
    // A refused float leaves the tab (and a drag of it) where it was.
    if (!tabbed->FloatTab(bar, tab, dockMethod, bHide)) {
        if (tab != m_iActiveTab && self.IsAlive() && CRuzaWindowGuard::HasLiveWindow(bar))
            bar->ShowWindow(SW_HIDE);
        return FALSE;
    }
    // The float itself succeeded, so the answer is TRUE even though the tab window or its bar is
    // gone and the cleanup is skipped.
    if (!self.IsAlive() || !tabbedGuard.IsAlive())
        return TRUE;
    // An empty bar is removed from its mini frame if it had one; failing that, it is handed to the
    // caller for destruction if it goes when empty, or else this window is hidden. Tabs that
    // remain but are hidden only hide the bar.
    if (m_iTabsNum == 0) {
        if (tabbedFrame != NULL && tabbedFrameGuard.IsAlive())
            tabbedFrame->RemoveControlBar(tabbed, TRUE, FALSE);
        else if (tabbed->IsDestroyedWhenEmpty())
            toDestroy = tabbed;
        else
            ShowWindow(SW_HIDE);
    } else if (GetVisibleTabsNum() == 0) {
        tabbed->ShowControlBar(FALSE, FALSE, FALSE);
    }
    if (self.IsAlive())
        RecalcLayout();
    return TRUE;
}

// The last tab's bar takes the tabbed bar's place; the tabbed bar hides and
// is marked to go.
void CRuzaBaseTabWnd::GiveWayToLastTab(CRuzaControlBar* tabbedBar, CRuzaControlBar* remainingBar, int dockMethod,
                                       CWnd*& toDestroy) {
    CRuzaBaseTabbedBar* tabbed = CRuzaBaseTabbedBar::Of(tabbedBar);
    CRuzaDockingControlBar* remaining = CRuzaDockingControlBar::Of(remainingBar);
    const CRuzaWindowGuard tabbedGuard(tabbed);
    // The place is measured in screen coordinates while the tabbed bar still occupies it, then
    // converted once the new parent is known.
    CRect place;
    tabbed->GetWindowRect(place);
    // A floating tabbed bar passes on its mini frame; a docked one passes on the frame it is
    // docked to.
    CWnd* newParent = CRuzaMiniFrameWnd::Of(tabbed->GetParentMiniFrame(TRUE));
    if (newParent == NULL)
        newParent = tabbed->GetDockSiteFrameWnd();
    tabbed->InsertControlBarInFrame(remaining, tabbed, TRUE);
    tabbed->ReplaceControlBar(remaining, dockMethod, FALSE);
    remaining->SetBarAlignment(tabbed->GetCurrentAlignment());
    // The caller checked that a single tab is left, so index 0 is the remaining bar. It leaves the
    // tab window before being given its new parent.
    RemoveTab(0, TRUE);
    remaining->EnableGripper(TRUE);
    if (newParent != NULL) {
        remaining->SetParent(newParent);
        newParent->ScreenToClient(place);
        // The bar is moved while hidden and shown only by ShowControlBar below, so it does not
        // appear at its old position first.
        remaining->SetWindowPos(NULL, place.left, place.top, place.Width(), place.Height(),
                                SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    }
    remaining->ShowControlBar(TRUE, FALSE, FALSE);
    if (tabbedGuard.IsAlive()) {
        tabbed->ShowWindow(SW_HIDE);
        toDestroy = tabbed;
    }
    if (newParent != NULL && newParent->GetSafeHwnd() != NULL) {
        newParent->Invalidate();
        newParent->UpdateWindow();
    }
}

// ---- reordering

void CRuzaBaseTabWnd::SwapTabs(int nFisrtTabID, int nSecondTabID) {
    // Despite their names, both arguments are positions in m_arTabs, not tab IDs; out of range
    // values leave the order as it was.
    const int size = (int)m_arTabs.GetSize();
    if (nFisrtTabID < 0 || nSecondTabID < 0 || nFisrtTabID >= size || nSecondTabID >= size)
        return;
    // The placeholder for a new tab has to stay last, so a swap that involves it is ignored.
    if (IsNewTabEnabled() && (nFisrtTabID == size - 1 || nSecondTabID == size - 1) && IsNewTabPlaceholder(size - 1))
        return;
    CloseRenameEditor();
    ResetTabStateIndexes();
    void* first = m_arTabs[nFisrtTabID];
    m_arTabs[nFisrtTabID] = m_arTabs[nSecondTabID];
    m_arTabs[nSecondTabID] = first;
}

void CRuzaBaseTabWnd::MoveTab(int nSource, int nDest) {
    if (nSource < 0 || nSource >= m_iTabsNum || nDest < -1 || nDest >= m_iTabsNum)
        return;
    // For MDI tabs nSource is a tab index but nDest is a place in the display order, so equal
    // numbers can still mean a move: with order 2, 0, 1, moving 0 to 0 gives 0, 2, 1.
    if (nSource == nDest && !m_bIsMDITab)
        return;
    // A drop on the placeholder's slot lands just before it: with five tabs and the placeholder at
    // 4, a target of 4 becomes 3. That can turn the move into no move, hence the second
    // comparison.
    if (IsNewTabEnabled() && nDest == m_iTabsNum - 1 && IsNewTabPlaceholder(m_iTabsNum - 1))
        --nDest;
    if (nSource == nDest && !m_bIsMDITab)
        return;
    CloseRenameEditor();
    ResetTabStateIndexes();
    // MDI tabs keep their records in place and only the list of display positions changes, so the
    // active index stays valid and no change is announced. A list whose size does not match the
    // tabs is rebuilt in plain order first.
    if (m_bIsMDITab) {
        if (m_arTabIndexes.GetSize() != m_iTabsNum) {
            m_arTabIndexes.RemoveAll();
            for (int i = 0; i < m_iTabsNum; ++i)
                m_arTabIndexes.Add(i);
        }
        if (nDest == -1)
            nDest = m_iTabsNum - 1;
        int position = -1;
        for (int i = 0; i < m_arTabIndexes.GetSize(); ++i) {
            if (m_arTabIndexes[i] == nSource)
                position = i;
        }
        if (position >= 0) {
            m_arTabIndexes.RemoveAt(position);
            // The target counts positions after the removal: from 0, 1, 2, 3, moving 3 to 1 gives
            // 0, 3, 1, 2.
            m_arTabIndexes.InsertAt(nDest, nSource);
        }
        RecalcLayout();
        return;
    }
    // The active tab is remembered by ID because removing and inserting shifts the indexes between
    // source and target.
    const int activeId = GetTabID(m_iActiveTab);
    void* moved = m_arTabs[nSource];
    m_arTabs.RemoveAt(nSource);
    if (nDest == -1)
        m_arTabs.Add(moved);
    else
        m_arTabs.InsertAt(nDest, moved);
    if (activeId >= 0) {
        const int activeNow = GetTabByID(activeId);
        if (activeNow != m_iActiveTab) {
            // The same tab stays active at its new index.
            const CRuzaWindowGuard guard(this);
            m_iActiveTab = activeNow;
            FireChangeActiveTab(m_iActiveTab);
            if (!guard.IsAlive())
                return;
        }
    }
    RecalcLayout();
}

// Entry i names the old index of the tab that goes to position i. With A, B, C and the order 2, 0,
// 1 the result is C, A, B, and an active index of 0 becomes 1. The order is checked in full before
// anything changes, so a refusal leaves the tabs untouched. Neither a new layout nor a notice of
// the active tab is made here.
BOOL CRuzaBaseTabWnd::SetTabsOrder(const CArray<int, int>& arOrder) {
    if (arOrder.GetSize() != m_iTabsNum)
        return FALSE;
    // A repeated or foreign entry would list a record twice.
    std::vector<bool> seen((size_t)m_iTabsNum, false);
    for (int i = 0; i < m_iTabsNum; ++i) {
        const int from = arOrder[i];
        if (from < 0 || from >= m_iTabsNum || seen[(size_t)from])
            return FALSE;
        seen[(size_t)from] = true;
    }
    CloseRenameEditor();
    ResetTabStateIndexes();
    CPtrArray reordered;
    int newActive = -1;
    for (int i = 0; i < m_iTabsNum; ++i) {
        reordered.Add(m_arTabs[arOrder[i]]);
        if (arOrder[i] == m_iActiveTab && newActive < 0)
            newActive = i;
    }
    m_arTabs.Copy(reordered);
    m_iActiveTab = newActive;
    ++m_dwTabsVersion;
    return TRUE;
}

// ---- renaming

BOOL CRuzaBaseTabWnd::StartRenameTab(int iTab) {
    CRuzaTabInfo* info = TabAt(iTab);
    if (!m_bIsInPlaceEdit || info == NULL || info->m_rect.IsRectEmpty() || GetSafeHwnd() == NULL)
        return FALSE;
    CloseRenameEditor();
    CRect rect = info->m_rect;
    AdjustTabRect(rect);
    auto* editor = new CEdit;
    if (!editor->Create(kBaseTabRenameStyle, rect, this, kBaseTabRenameId)) {
        delete editor;
        return FALSE;
    }
    editor->SetWindowText(info->m_strText);
    editor->SendMessage(WM_SETFONT, (WPARAM)GetTabFont()->GetSafeHandle(), TRUE);
    editor->SetSel(0, -1);
    editor->SendMessage(EM_SCROLLCARET);
    // The members are set only after the window was created, so a non-null pointer means a usable
    // editor. CloseRenameEditor frees it.
    m_pInPlaceEdit = editor;
    m_iEditedTab = iTab;
    editor->SetFocus();
    // The capture sends clicks outside the editor to this window, where PreTranslateMessage closes
    // it. The price is that mouse input meant for the editor arrives here too and must be
    // forwarded.
    SetCapture();
    return TRUE;
}

// Applies the typed text but leaves the editor open; PreTranslateMessage closes it on success. An
// empty text, a refusal by OnRenameTab or a nonzero answer from the parent keeps the old label.
BOOL CRuzaBaseTabWnd::RenameTab() {
    if (m_pInPlaceEdit == NULL || TabAt(m_iEditedTab) == NULL)
        return FALSE;
    CString text;
    m_pInPlaceEdit->GetWindowText(text);
    if (text.IsEmpty() || !OnRenameTab(m_iEditedTab, text))
        return FALSE;
    // The ID is taken before the parent is asked, because m_iEditedTab may be stale once its
    // handler has run.
    const int renamedId = GetTabID(m_iEditedTab);
    LRESULT answer = 0;
    CWnd* parent = GetParent();
    if (parent != NULL &&
        !CRuzaWindowGuard::Send(this, parent->GetSafeHwnd(), RUZA_ON_RENAME_TAB, m_iEditedTab, (LPARAM)(LPCTSTR)text,
                                &answer))
        return FALSE;
    if (answer != 0)
        return FALSE;
    // The parent may have moved or removed tabs meanwhile.
    const int renamed = GetTabByID(renamedId);
    return renamed >= 0 && SetTabLabel(renamed, text);
}

BOOL CRuzaBaseTabWnd::PreTranslateMessage(MSG* pMsg) {
    if (m_pInPlaceEdit == NULL)
        return CRuzaWnd::PreTranslateMessage(pMsg);
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
        if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
            const CRuzaWindowGuard guard(this);
            if (!RenameTab()) {
                // A refused name beeps and leaves the editor open for another try. There is no
                // beep if the rename's handlers closed the editor or destroyed this window.
                if (guard.IsAlive() && m_pInPlaceEdit != NULL) {
                    ::MessageBeep((UINT)-1);
                    return TRUE;
                }
                return TRUE;
            }
            if (guard.IsAlive())
                CloseRenameEditor();
            return TRUE;
        }
        if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
            CloseRenameEditor();
            return TRUE;
        }
        // Other keys skip the base class's translation and go on towards the editor as ordinary
        // typing.
        return FALSE;
    }
    if (pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST) {
        CPoint pt(GET_X_LPARAM(pMsg->lParam), GET_Y_LPARAM(pMsg->lParam));
        ::MapWindowPoints(pMsg->hwnd, GetSafeHwnd(), &pt, 1);
        CRect editRect;
        m_pInPlaceEdit->GetClientRect(&editRect);
        m_pInPlaceEdit->MapWindowPoints(this, &editRect);
        if (editRect.PtInRect(pt)) {
            CPoint inEditor = pt;
            MapWindowPoints(m_pInPlaceEdit, &inEditor, 1);
            // With the capture here, the editor gets its mouse input only through this call, in
            // its own client coordinates. TRUE then stops the original message from being
            // dispatched as well.
            m_pInPlaceEdit->SendMessage(pMsg->message, pMsg->wParam, MAKELPARAM(inEditor.x, inEditor.y));
            return TRUE;
        }
        // Moving outside the editor is harmless, but another mouse message there, such as a click,
        // closes it without renaming. Either way the message is swallowed, so the click does not
        // also select a tab.
        if (pMsg->message != WM_MOUSEMOVE)
            CloseRenameEditor();
        return TRUE;
    }
    return FALSE;
}
