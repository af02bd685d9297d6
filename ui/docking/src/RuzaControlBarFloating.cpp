// The dockable bar's docking that needs docking's own classes: docking at
// a dock bar (or where it was docked last), a new mini frame to float in,
// the drag step of a docked bar and the mini frames' map of bars. Declared
// with the bar in toolbars; the rest of its docking is there
// (ui/toolbars/src/RuzaControlBarDocking.cpp).
#include "ui/toolbars/RuzaControlBar.h"

#include "ui/docking/RuzaDockBar.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/foundation/RuzaGlobalUtils.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/toolbars/RuzaFrameSite.h"

// Checks, then moves the bar over in one go. A refused target returns FALSE before any window has
// been touched, so the bar stays where it was.
BOOL CRuzaControlBar::DockControlBarToDockBar(CRuzaBaseControlBar* target, LPCRECT rect, int method) {
    // A pane given as the target docks as a pane (its own override): here
    // the target is a dock bar.
    CRuzaDockBar* dockBar = static_cast<CRuzaDockBar*>(target);
    if (method == RUZA_DM_DBLCLICK) {
        // The bar may have floated for some time, so the target given by the caller is replaced by
        // the dock bar remembered from its last docking.
        dockBar = CRuzaDockBar::Of(m_recentDockInfo.GetRecentDockBar());
        if (dockBar == NULL) {
            if (CRuzaDockManager* manager = GetGlobalUtils().GetDockManager(m_pDockSite))
                manager->DockControlBar(this, 0, NULL);
            return TRUE;
        }
    }
    if (dockBar == NULL || !CanBeDocked(dockBar) || !dockBar->CanAcceptBar(this))
        return FALSE;
    CRect window;
    GetWindowRect(window);
    // The answer comes from the mini frame, so it is fetched before AttachToDockBar removes the
    // bar from that frame.
    BOOL continueDragging = TRUE;
    if (IsFloating())
        if (CRuzaMiniFrameWnd* miniFrame = CRuzaMiniFrameWnd::Of(GetParentMiniFrame()))
            continueDragging = miniFrame->IsInDragMode();
    dockBar->SetRedraw(FALSE);
    AttachToDockBar(dockBar, method);
    if (method == RUZA_DM_MOUSE) {
        // The dock bar gets the screen rectangle measured above, before the change of parent. If
        // the frame was still being dragged, the bar then takes over the drag inside the dock bar.
        dockBar->DockControlBar(this, method, &window);
        if (continueDragging)
            EnterDragModeKeepPoint();
    } else {
        dockBar->DockControlBar(this, method, rect);
    }
    dockBar->SetRedraw(TRUE);
    // RDW_ALLCHILDREN is needed because other bars in the row may have moved while drawing was
    // off.
    dockBar->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    return TRUE;
}

CRuzaFloatFrame* CRuzaControlBar::CreateDefaultMiniframe(CRect rect) {
    CRuntimeClass* frameClass = m_pMiniFrameRTC != NULL ? m_pMiniFrameRTC : RUNTIME_CLASS(CRuzaMiniFrameWnd);
    auto* miniFrame = DYNAMIC_DOWNCAST(CRuzaMiniFrameWnd, frameClass->CreateObject());
    if (miniFrame == NULL)
        return NULL;
    miniFrame->m_pDockManager = GetGlobalUtils().GetDockManager(m_pDockSite);
    CWnd* owner = m_pDockSite != NULL ? static_cast<CWnd*>(m_pDockSite) : GetTopLevelParent();
    CString title;
    GetWindowText(title);
    // No window owns the object after a failed Create, so it is deleted here and the caller sees
    // NULL.
    if (!miniFrame->Create(title, WS_POPUP, rect, owner)) {
        delete miniFrame;
        return NULL;
    }
    return miniFrame;
}

BOOL CRuzaControlBar::FloatControlBar(CRect rect, int method, BOOL show) {
    // A tab of a floating tabbed bar passes this test too, and leaves that bar for a frame of its
    // own. TRUE here means that nothing needed doing; FALSE is kept for a frame that could not be
    // made.
    if ((!IsDocked() && !IsTabbed()) || !CanFloat() || (GetStyle() & WS_CHILD) == 0)
        return TRUE;
    CRect oldArea;
    GetWindowRect(oldArea);
    if (m_pDockSite != NULL)
        m_pDockSite->ScreenToClient(oldArea);
    if (!OnBeforeFloat(rect, method))
        return TRUE;
    constexpr int kWorkAreaMargin = 16;
    const CRect margins(kWorkAreaMargin, kWorkAreaMargin, kWorkAreaMargin, kWorkAreaMargin);
    GetGlobalUtils().AdjustRectToWorkArea(rect, &margins);
    CRuzaMiniFrameWnd* miniFrame = CRuzaMiniFrameWnd::Of(CreateDefaultMiniframe(rect));
    if (miniFrame == NULL)
        return FALSE;
    CRuzaDockManager* manager = GetGlobalUtils().GetDockManager(m_pDockSite);
    // Stored while the bar is still in its row. It is skipped for a mouse drag, where the position
    // now is already a dragged one, and during a restore, where it would replace the values just
    // loaded.
    if (method != RUZA_DM_MOUSE && manager != NULL && !CRuzaDockManager::m_bRestoringDockState)
        StoreRecentDockInfo();
    miniFrame->m_rectRecentFloatingRect = m_recentDockInfo.GetRecentFloatingRect();
    OnBeforeChangeParent(miniFrame, FALSE);
    // The bar's own drag ends here; the mini frame takes it over.
    if (method == RUZA_DM_MOUSE) {
        SendMessage(WM_LBUTTONUP, RUZA_KEEP_LEFT_BEHIND, 0);
        // A tab leaving a floating tabbed bar ends that frame's drag too.
        if (IsTabbed()) {
            if (CRuzaFloatFrame* oldFrame = GetParentMiniFrame(TRUE)) {
                // SendMessage runs the old frame's handler before it returns, and that can destroy
                // this bar. The guard is checked before another member is used.
                const CRuzaWindowGuard guard(this);
                oldFrame->GetFloatWnd()->SendMessage(WM_LBUTTONUP, 0, 0);
                if (!guard.IsAlive()) {
                    // The new frame has not been given the bar yet, so it would stay behind empty
                    // and hidden. The return follows directly because this object may no longer
                    // exist.
                    miniFrame->DestroyWindow();  // nothing left to float in it
                    return TRUE;
                }
            }
        }
    }
    CWnd* oldParent = m_pParentDockBar != NULL ? static_cast<CWnd*>(CRuzaDockBar::Of(m_pParentDockBar)) : GetParent();
    SetParent(miniFrame);
    OnAfterChangeParent(oldParent);
    m_pParentDockBar = NULL;
    m_pDockBarRow = NULL;
    // Added after SetParent, so the frame takes in a bar that is already its child window.
    miniFrame->AddControlBar(this);
    SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    if (method == RUZA_DM_MOUSE && (GetDockingMode() & 1) != 0) {
        miniFrame->EnterDragMode(NULL);
        miniFrame->m_bDragStartedFromBar = TRUE;
    }
    OnAfterFloat();
    SetBarStyle(GetBarStyle() | CBRS_FLOATING);
    RecalcLayout();
    if (show)
        miniFrame->SizeToContent();
    // Needs the size set just above. For a frame 200 wide whose grab point is 50 from its left
    // edge, a cursor at x = 400 puts the left edge at 350.
    if (method == RUZA_DM_MOUSE)
        PlaceFrameUnderCursor(miniFrame);
    if (show) {
        miniFrame->ShowWindow(SW_SHOWNA);
        if (m_pDockSite != NULL && m_pDockSite->GetSafeHwnd() != NULL) {
            if (manager != NULL)
                manager->AdjustDockingLayout(NULL);
            // RDW_UPDATENOW repaints the uncovered area before the call returns, so no image of
            // the bar stays behind during the drag.
            m_pDockSite->RedrawWindow(oldArea, NULL,
                                      RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
            if (CRuzaFrameSite* site = CRuzaFrameSite::Of(m_pDockSite))
                site->OnSiteBarFloated();
        }
        if (CanFocus())
            miniFrame->SetFocus();
    }
    return TRUE;
}

// With bit 1 of the docking mode the bar itself moves by the cursor's step; otherwise just the
// drag frame moves and the bar waits for the button-up.
void CRuzaControlBar::OnMouseMove(UINT flags, CPoint point) {
    if (!m_bDragging) {
        CRuzaBaseControlBar::OnMouseMove(flags, point);
        return;
    }
    CPoint cursor;
    ::GetCursorPos(&cursor);
    if ((GetDockingMode() & 1) != 0) {
        // Measured in screen coordinates from the last hot point, so the step is right even when
        // the bar's window has moved in between.
        const CPoint delta = cursor - m_dragFrameImpl.GetHotPoint();
        if (delta == CPoint(0, 0))
            return;
        m_rectDrag.OffsetRect(delta);
        OffsetVirtualRect(delta.x, delta.y);
        m_dragFrameImpl.SetHotPoint(cursor);
        if (m_pParentDockBar != NULL && !IsFloating()) {
            const CRuzaWindowGuard guard(this);
            // The bar may float out of the dock bar (and change parent).
            if (CRuzaDockBar::Of(m_pParentDockBar)->MoveControlBar(this, flags, delta) || !guard.IsAlive())
                return;
            RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        }
        return;
    }
    m_dragFrameImpl.MoveDragFrame(FALSE);
}

void CRuzaControlBar::OnNcDestroy() {
    // The map entry is removed while the handle is still attached; the base class comes last
    // because CWnd detaches it there.
    CRuzaMiniFrameWnd::UpdateBarMap(this, FALSE);
    if (CRuzaMiniFrameWnd* miniFrame = CRuzaMiniFrameWnd::Of(GetParentMiniFrame()))
        miniFrame->RemoveControlBar(this, FALSE, FALSE);
    CRuzaBaseControlBar::OnNcDestroy();
}
