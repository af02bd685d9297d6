// The floating frame's mouse: its caption drag, moving, docking on the way
// and cancelling.
#include "ui/docking/RuzaMiniFrameWnd.h"

#include "ui/docking/RuzaCaptionButton.h"
#include "ui/docking/RuzaDockBar.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/docking/RuzaSmartDockingManager.h"
#include "ui/foundation/RuzaGlobalUtils.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/toolbars/RuzaControlBar.h"
#include "ui/toolbars/RuzaFrameSite.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "RuzaKeptKind.h"
#include "RuzaMiniFrameWndParts.h"

#include <algorithm>

// ---------------------------------------------------------------- mouse: buttons and drag

void CRuzaMiniFrameWnd::OnLButtonDown(UINT flags, CPoint point) {
    if (CRuzaPopupMenu* menu = CRuzaPopupMenu::GetActiveMenu()) {
        menu->SendMessage(WM_CLOSE);
    }
    m_bMovedSinceCapture = FALSE;
    if (m_nHotHit != 0) {
        if (CRuzaCaptionButton* button = FindButton(m_nHotHit)) {
            m_nHit = m_nHotHit;
            button->m_bPushed = TRUE;
            RedrawCaptionButton(button);
        }
    } else {
        BeginCaptionDrag();
    }
    CWnd::OnLButtonDown(flags, point);
}

void CRuzaMiniFrameWnd::BeginCaptionDrag() {
    EnterDragMode(NULL);
    StoreRecentRect();
    if (auto* bar = DYNAMIC_DOWNCAST(CRuzaControlBar, m_pHostedBar)) {
        bar->SetDragStarted(TRUE);
    }
    if (!IsToolbarFrame()) {
        SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
}

namespace {
// Whether a drop of the frame ends on the centre of the marker group over
// the MDI frame's own area, which makes its pane a tabbed document.
BOOL MiniFrameDropsAsTabbedDocument(CRuzaMiniFrameWnd* frame, CRuzaDockManager* manager) {
    CRuzaSmartDockingManager* smart = manager != NULL ? manager->m_pSDManager : NULL;
    if (smart == NULL || !smart->IsStarted() || smart->GetHighlightedMarker() != 8 || ::GetKeyState(VK_CONTROL) < 0)
        return FALSE;
    CRuzaFrameSite* site = CRuzaFrameSite::Of(manager->GetDockSiteFrameWnd());
    auto* own = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, frame->GetFirstVisibleBar());
    if (site == NULL || !site->SiteShowsMDITabs() || own == NULL)
        return FALSE;
    // The centre of the group over the frame's own area: no floating frame
    // and no pane under the cursor.
    CPoint cursor;
    ::GetCursorPos(&cursor);
    return manager->MiniFrameFromPoint(cursor, frame, FALSE) == NULL &&
           manager->ControlBarFromPoint(cursor, CRuzaDockManager::m_nDockSensitivity, TRUE, NULL, TRUE, own) == NULL;
}
}  // namespace

void CRuzaMiniFrameWnd::OnLButtonUp(UINT flags, CPoint point) {
    m_bMovedSinceCapture = FALSE;
    if (m_nHit != 0 && !m_bCaptured) {
        const UINT hot = m_nHotHit;
        const UINT pressed = m_nHit;
        StopCaptionButtonsTracking();
        if (hot != pressed) {
            CWnd::OnLButtonUp(flags, point);
            return;
        }
        switch (pressed) {
        case kHitClose:
            if (CanClose()) {
                CloseMiniFrame();
            }
            return;
        case kHitMaximize:
            Maximize();
            break;
        case kHitRestore:
            Restore();
            break;
        case kHitPin:
            m_bPinned = !m_bPinned;
            SendMessage(WM_NCPAINT);
            break;
        default:
            if (!CRuzaToolBar::IsCustomizeMode()) {
                const CRuzaWindowGuard guard(this);
                OnPressButton(pressed);
                if (!guard.IsAlive()) return;
            }
            break;
        }
        CWnd::OnLButtonUp(flags, point);
        return;
    }
    if (!m_bCaptured) {
        CWnd::OnLButtonUp(flags, point);
        return;
    }
    // The drag ends here.
    LeaveDragMode();
    const CRuzaWindowGuard guard(this);
    BOOL docked = FALSE;
    CRuzaDockManager* manager = GetDockManagerOfFrame();
    if (MiniFrameDropsAsTabbedDocument(this, manager)) {
        ConvertToTabbedDocument();
        if (guard.IsAlive())
            m_dragFrameImpl.Reset();
        manager->m_pSDManager->Stop();
        return;
    }
    CRuzaDockingControlBar* bar = DockControlBarByAlignment(&docked);
    if (bar != NULL || docked) {
        if (docked && manager != NULL) {
            GetGlobalUtils().ForceAdjustLayout(manager, FALSE, FALSE, FALSE);
        }
        return;
    }
    if (!guard.IsAlive()) {
        return;
    }
    m_dragFrameImpl.EndDrawDragFrame(TRUE);
    // The frame is drawn again where the drag left it.
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    CWnd::OnLButtonUp(flags, point);
}

void CRuzaMiniFrameWnd::OnLButtonDblClk(UINT flags, CPoint point) {
    CPoint screen = point;
    ClientToScreen(&screen);
    if (FindButtonByPoint(screen) != NULL) {
        CWnd::OnLButtonDblClk(flags, point);
        return;
    }
    if (m_bCaptured) {
        LeaveDragMode();
    }
    CRuzaDockManager* manager = GetDockManagerOfFrame();
    if (!IsToolbarFrame() && manager != NULL && manager->AreFloatingBarsCanBeMaximized() &&
        manager->IsMaximizeFloatingBarsByDblClick()) {
        if (m_rectRestore.IsRectEmpty()) {
            Maximize();
        } else {
            Restore();
        }
    } else {
        // The bar may leave this frame, which then closes itself.
        const CRuzaWindowGuard guard(this);
        DockToRecentPos();
        if (!guard.IsAlive()) return;
    }
    CWnd::OnLButtonDblClk(flags, point);
}

void CRuzaMiniFrameWnd::EnterDragMode(HWND companion) {
    if (m_bCaptured) {
        return;
    }
    SetCapture();
    if (m_hwndDragCompanion == NULL) {
        m_hwndDragCompanion = companion;
    }
    m_bCaptured = TRUE;
    SetDragMode(TRUE);
    ::GetCursorPos(&m_dragFrameImplPoint);
    m_dragFrameImpl.SetHotPoint(m_dragFrameImplPoint);
    const int mode = GetDockingMode();
    if ((mode & kMiniFrameImmediate) != 0 && (mode & kMiniFrameSmart) == 0) {
        ::SetCursor(::LoadCursor(NULL, IDC_SIZEALL));
    }
    m_ptLastCursor = m_dragFrameImplPoint;
    if ((mode & kMiniFrameOutline) != 0) {
        m_dragFrameImpl.StartDrawDragFrame();
    }
    // The frames under the cursor are looked up topmost first.
    if (CRuzaDockManager* manager = GetDockManagerOfFrame()) {
        manager->ResortMiniFramesForZOrder();
    }
}

void CRuzaMiniFrameWnd::SetDragMode(BOOL on) {
    auto* bar = DYNAMIC_DOWNCAST(CRuzaControlBar, m_pHostedBar);
    if (bar != NULL && bar->GetSafeHwnd() != NULL) {
        bar->SetDragMode(on);
    }
    if (on) {
        return;
    }
    if (m_hwndDragCompanion != NULL && m_hwndDragCompanion != m_hWnd && ::IsWindow(m_hwndDragCompanion)) {
        ::DestroyWindow(m_hwndDragCompanion);
    }
    m_hwndDragCompanion = NULL;
}

void CRuzaMiniFrameWnd::LeaveDragMode() {
    const BOOL wasCaptured = m_bCaptured;
    m_bCaptured = FALSE;
    SetDockCheckTimer(0);
    m_bDragStartedFromBar = FALSE;
    if (::GetCapture() == m_hWnd) {
        ::ReleaseCapture();
    }
    if (wasCaptured) {
        SetDragMode(FALSE);
    }
}

BOOL CRuzaMiniFrameWnd::NotifyMoveToFrame() {
    CWnd* owner = m_hWndOwner != NULL ? CWnd::FromHandlePermanent(m_hWndOwner) : NULL;
    CRuzaFrameSite* site = CRuzaFrameSite::Of(owner);
    if (site != NULL && site->IsMainFrameSite()) return site->SiteMoveMiniFrame(this);
    // A frame made without an owner still asks its own dock manager.
    return m_pDockManager != NULL ? m_pDockManager->OnMoveMiniFrame(this) : TRUE;
}

void CRuzaMiniFrameWnd::OnMoving(UINT edge, LPRECT rect) {
    CWnd::OnMoving(edge, rect);
    NotifyMoveToFrame();
}

void CRuzaMiniFrameWnd::OnMouseMove(UINT flags, CPoint point) {
    if (m_bSkipNextMove) {
        m_bSkipNextMove = FALSE;
        return;
    }
    if (!m_bCaptured) {
        CPoint screen = point;
        ClientToScreen(&screen);
        OnTrackCaptionButtons(screen);
        CWnd::OnMouseMove(flags, point);
        return;
    }
    CPoint cursor;
    ::GetCursorPos(&cursor);
    DragMoveTo(cursor);
}

void CRuzaMiniFrameWnd::DragMoveTo(CPoint cursor) {
    const BOOL changed = cursor != m_ptLastCursor;
    if (!changed) {
        return;
    }
    if (!m_rectRestore.IsRectEmpty()) {
        // The first move of a maximized frame restores it under the cursor.
        const CRect restore = m_rectRestore;
        CPoint centre(restore.CenterPoint().x, restore.top + GetCaptionHeight() / 2);
        m_bSkipNextMove = TRUE;
        ::SetCursorPos(centre.x, centre.y);
        Restore();
        m_dragFrameImplPoint = centre;
        m_ptLastCursor = centre;
        return;
    }
    m_ptLastCursor = cursor;
    const int mode = GetDockingMode();
    if (!m_bMovedSinceCapture) {
        m_bMovedSinceCapture = TRUE;
        auto* bar = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, GetFirstVisibleBar());
        CRuzaDockManager* manager = GetDockManagerOfFrame();
        if ((mode & kMiniFrameSmart) != 0 && bar != NULL && (bar->GetEnabledAlignment() & CBRS_ALIGN_ANY) != 0 &&
            manager != NULL) {
            // The markers come up for this drag
            CRuzaSmartDockingManager* smart = manager->GetSmartDockingManager();
            smart->SetDockArea(manager->GetOuterDockRect());
            smart->Start(this);
        }
    }
    CRuzaGlobalUtils& utils = GetGlobalUtils();
    const BOOL oldCursorRule = utils.useCursorForWorkArea;
    utils.useCursorForWorkArea = TRUE;
    utils.HoldCursorWorkArea(TRUE);
    if ((mode & kMiniFrameSmart) != 0) {
        if (CRuzaDockManager* manager = GetDockManagerOfFrame(); manager != NULL && manager->m_pSDManager != NULL) {
            manager->m_pSDManager->TrackCursor(cursor);
        }
    }
    if ((mode & kMiniFrameOutline) != 0) {
        m_dragFrameImpl.MoveDragFrame(FALSE);
    } else if ((mode & kMiniFrameSmart) == 0 || !MoveSmart(cursor)) {
        MoveImmediate(cursor);
    }
    // The rule is global: it goes back even when the frame went meanwhile.
    utils.useCursorForWorkArea = oldCursorRule;
    utils.HoldCursorWorkArea(FALSE);
}

void CRuzaMiniFrameWnd::MoveImmediate(CPoint cursor) {
    // The bar may dock and leave this frame behind (which then goes); the
    // frame is touched only while it lives and still drags.
    const CRuzaWindowGuard guard(this);
    const BOOL keepFloating = NotifyMoveToFrame();
    if (!guard.IsAlive() || !keepFloating || !m_bCaptured) {
        return;
    }
    const CPoint delta = cursor - m_dragFrameImplPoint;
    CRect window;
    GetPlacedRect(window);
    SetWindowPos(NULL, window.left + delta.x, window.top + delta.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    m_dragFrameImplPoint = cursor;
    m_dragFrameImpl.SetHotPoint(cursor);
    CRect placed;
    GetPlacedRect(placed);
    m_dragFrameImpl.SetDragRect(placed);
}

namespace {

// The bar of another floating frame whose caption is under the cursor, when
// the dragged bar may join it there.
[[gnu::noinline]] CRuzaDockingControlBar* RuzaCaptionTabTarget(CRuzaMiniFrameWnd* self, CRuzaMiniFrameWnd* other,
                                                               CPoint cursor, CRuzaDockingControlBar* own) {
    auto* bar = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, other->GetFirstVisibleBar());
    CRect caption;
    other->GetCaptionRect(caption);
    CRect window;
    other->GetWindowRect(window);
    caption.OffsetRect(window.TopLeft());
    if (bar != NULL && bar->CanBeAttached() && own->CanBeAttached() && self->CanBeAttachedTo(bar) &&
        GetGlobalUtils().CanFloatMulti(self) && bar->GetEnabledAlignment() == own->GetEnabledAlignment() &&
        caption.PtInRect(cursor))
        return bar;
    return NULL;
}

// The bar under the cursor as a tab target: when it may take the dragged bar
// and the cursor is on its caption or its tabs.
[[gnu::noinline]] CRuzaDockingControlBar* RuzaBarTabTarget(CRuzaMiniFrameWnd* self, CRuzaDockingControlBar* bar,
                                                           CPoint cursor, CRuzaDockingControlBar* own) {
    CRuzaGlobalUtils& utils = GetGlobalUtils();
    const BOOL acceptable = (bar->GetParentMiniFrame(TRUE) == NULL || utils.CanFloatMulti(self)) &&
                            bar->GetEnabledAlignment() == own->GetEnabledAlignment() && bar->CanBeAttached() &&
                            own->CanBeAttached() && bar->CanAcceptBar(own);
    if (!acceptable) return NULL;
    CRect window;
    bar->GetWindowRect(window);
    if (window.PtInRect(cursor) && cursor.y < window.top + bar->GetCaptionHeight()) return bar;
    CRect tabTop, tabBottom;
    bar->GetTabArea(tabTop, tabBottom);
    return tabTop.PtInRect(cursor) || tabBottom.PtInRect(cursor) ? bar : NULL;
}

}  // namespace

// An immediate drag with smart docking; asked on every move, where mostly
// no bar is under the cursor: the rest is apart.
CRuzaDockingControlBar* CRuzaMiniFrameWnd::FindSmartTabTarget(CPoint cursor, CRuzaDockingControlBar* own,
                                                              CRuzaDockingControlBar*& underCursor) {
    underCursor = NULL;
    CRuzaDockManager* manager = GetDockManagerOfFrame();
    if (manager == NULL || own == NULL) return NULL;
    // The look-up passes over this frame: with no other frame it finds none.
    const CObList& frames = manager->GetMiniFrames();
    const BOOL othersFloat = frames.GetCount() > 1 || (frames.GetCount() == 1 && frames.GetHead() != this);
    CRuzaMiniFrameWnd* other = othersFloat ? manager->MiniFrameFromPoint(cursor, this, FALSE) : NULL;
    if (other != NULL) {
        if (CRuzaDockingControlBar* bar = RuzaCaptionTabTarget(this, other, cursor, own)) return bar;
    }
    // With no other frame under the cursor only a docked bar can be there
    // (own lies in this frame, the one the look-up passes over).
    CRuzaBaseControlBar* found =
        other == NULL
            ? manager->DockedControlBarFromPoint(cursor, CRuzaDockManager::m_nDockSensitivity, TRUE, NULL, TRUE, own)
            : manager->ControlBarFromPoint(cursor, CRuzaDockManager::m_nDockSensitivity, TRUE, NULL, TRUE, own);
    auto* bar = found != NULL ? RUZA_KEPT_DOWNCAST(CRuzaDockingControlBar, found) : NULL;
    if (bar == NULL) return NULL;
    underCursor = bar;
    return RuzaBarTabTarget(this, bar, cursor, own);
}

namespace {

// The group over the bar under the cursor, when the dragged bar may dock
// beside or into it; FALSE (nothing placed) otherwise.
[[gnu::noinline]] BOOL RuzaPlaceGroupOnBar(CRuzaMiniFrameWnd* self, CRuzaSmartDockingManager* smart,
                                           CRuzaDockingControlBar* underCursor, CRuzaDockingControlBar* own) {
    const DWORD enabled = own->GetEnabledAlignment();
    const BOOL targetFloats = underCursor->GetParentMiniFrame(TRUE) != NULL;
    const BOOL groupOnBar =
        (GetGlobalUtils().CanFloatMulti(self) || !targetFloats) && underCursor->CanAcceptBar(own) &&
        (((enabled & underCursor->GetCurrentAlignment()) != 0 && underCursor->GetDefaultSlider() != NULL) ||
         (targetFloats && enabled == underCursor->GetEnabledAlignment()));
    if (!groupOnBar) return FALSE;
    CRect host;
    underCursor->GetWindowRect(host);
    const BOOL centre =
        self->CanBeTabbed() && underCursor->CanBeAttached() && enabled == underCursor->GetEnabledAlignment();
    smart->PlaceCentralGroup(host, centre ? 1 : 0, enabled);
    smart->SetCentralGroupVisible(TRUE, CBRS_ALIGN_ANY);
    return TRUE;
}

}  // namespace

BOOL CRuzaMiniFrameWnd::MoveSmart(CPoint cursor) {
    CRuzaDockManager* manager = GetDockManagerOfFrame();
    CRuzaSmartDockingManager* smart = manager != NULL ? manager->m_pSDManager : NULL;
    if (smart == NULL || !smart->IsStarted()) return FALSE;
    // The frame's own steps and the dock manager's see Ctrl as read here.
    const CRuzaDockManager::CMoveControlKey controlKey;
    const BOOL ctrl = controlKey.IsDown();
    auto* own = RUZA_KEPT_DOWNCAST(CRuzaDockingControlBar, GetFirstVisibleBar());
    CRuzaDockingControlBar* underCursor = NULL;
    CRuzaDockingControlBar* tabTarget = !ctrl ? FindSmartTabTarget(cursor, own, underCursor) : NULL;
    const CRuzaWindowGuard guard(this);
    if (ctrl || tabTarget != NULL) {
        smart->ShowMarkers(FALSE);
        if (tabTarget != NULL) m_dragFrameImpl.ShowDummyTabFor(tabTarget);
    } else if (own != NULL) {
        smart->ShowMarkers(TRUE);
        if (underCursor == NULL || !RuzaPlaceGroupOnBar(this, smart, underCursor, own)) {
            const CRect outer = manager->GetOuterDockRectOnScreen();
            if (outer.PtInRect(cursor)) {
                // Over the frame's own area the centre makes an MDI tabbed
                // document, where the frame shows MDI tabs and takes the pane.
                const DWORD enabled = own->GetEnabledAlignment();
                CRuzaFrameSite* site = CRuzaFrameSite::Of(manager->GetDockSiteFrameWnd());
                const BOOL centre = site != NULL && site->SiteShowsMDITabs() && own->CanBeTabbedDocument();
                smart->PlaceCentralGroup(outer, centre ? 1 : 0, enabled);
                smart->SetCentralGroupVisible(TRUE, enabled);
            } else if (smart->GetHighlightedMarker() < 0 || smart->GetHighlightedMarker() > 3) {
                smart->SetCentralGroupVisible(FALSE, 0);
            }
        }
    }
    if (!guard.IsAlive()) return TRUE;
    if (ctrl || smart->GetHighlightedMarker() == -1) {
        if (tabTarget == NULL) {
            if (m_dragFrameImpl.HasDummyTab()) m_dragFrameImpl.RemoveDummyTab(NULL);
            smart->HideDockPreview();
            MoveImmediate(cursor);
        }
        return TRUE;
    }
    // A marker is highlighted: the frame stays, the preview shows the place.
    m_dragFrameImpl.MoveDragFrame(FALSE);
    return TRUE;
}

void CRuzaMiniFrameWnd::MoveDragFrame() {
    m_dragFrameImpl.MoveDragFrame(TRUE);
}

// ---------------------------------------------------------------- cancelling

void CRuzaMiniFrameWnd::OnCancelMode() {
    StopCaptionButtonsTracking();
    if (m_bCaptured) {
        CancelDrag(FALSE);
    }
    if (m_hWnd != NULL) {
        CWnd::OnCancelMode();
    }
}

void CRuzaMiniFrameWnd::CancelDrag(BOOL escape) {
    const int mode = GetDockingMode();
    // Drag mode ends and the capture goes first, whatever the docking
    // back below does.
    LeaveDragMode();
    const CRuzaWindowGuard guard(this);
    if ((mode & kMiniFrameOutline) != 0) {
        m_dragFrameImpl.EndDrawDragFrame(TRUE);
        auto* bar = DYNAMIC_DOWNCAST(CRuzaControlBar, m_pHostedBar);
        if ((GetStyle() & WS_VISIBLE) == 0 && bar != NULL && bar->GetParent() == this) {
            const HWND barHwnd = bar->GetSafeHwnd();
            CRuzaDockBar* recent = CRuzaDockBar::Of(bar->GetRecentDockInfo().GetRecentDockBar());
            bar->DockControlBar(recent, NULL, RUZA_DM_DBLCLICK);
            if (::IsWindow(barHwnd)) {
                bar->ShowControlBar(TRUE, FALSE, TRUE);
            }
            // A bar that could not go back leaves its frame shown.
            if (guard.IsAlive() && bar->GetParent() == this && ::IsWindow(barHwnd)) {
                ShowWindow(SW_SHOWNA);
            }
        }
        return;
    }
    CRuzaDockManager* manager = GetDockManagerOfFrame();
    if ((mode & kMiniFrameSmart) != 0 && manager != NULL && manager->m_pSDManager != NULL) {
        m_dragFrameImpl.RemoveDummyTab(NULL);  // The tab preview goes too
        manager->m_pSDManager->Stop();
    }
    if (escape) {
        auto* bar = DYNAMIC_DOWNCAST(CRuzaControlBar, m_pHostedBar);
        if (bar != NULL && (bar->GetEnabledAlignment() & CBRS_ALIGN_ANY) != 0) {
            bar->RecentDockInfo().SetRecentFloatingRect(m_rectRecentFloatingRect);
            CRuzaDockBar* recent = CRuzaDockBar::Of(bar->GetRecentDockInfo().GetRecentDockBar());
            bar->DockControlBar(recent, NULL, RUZA_DM_DBLCLICK);
        }
    }
}

void CRuzaMiniFrameWnd::OnChar(UINT ch, UINT repeat, UINT flags) {
    if (ch != VK_ESCAPE || !m_bCaptured) {
        CWnd::OnChar(ch, repeat, flags);
        return;
    }
    CancelDrag(TRUE);
}

void CRuzaMiniFrameWnd::OnContextMenu(CWnd*, CPoint point) {
    if (CRuzaToolBar::IsCustomizeMode() || m_bCaptured || CRuzaPopupMenu::GetActiveMenu() != NULL) {
        return;
    }
    StopCaptionButtonsTracking();
    auto* bar = DYNAMIC_DOWNCAST(CRuzaControlBar, GetFirstVisibleBar());
    if (bar == NULL) {
        return;
    }
    const CRuzaWindowGuard guard(this);
    if (bar->OnShowPositionMenu(point) || !guard.IsAlive()) {
        return;
    }
    CRect window;
    GetWindowRect(window);
    CRect border;
    GetBorderSize(border);
    const CRect caption(window.left + border.left, window.top + border.top, window.right - border.right,
                        window.top + border.top + GetCaptionHeight());
    CWnd* owner = m_hWndOwner != NULL ? CWnd::FromHandlePermanent(m_hWndOwner) : NULL;
    if (caption.PtInRect(point) && owner != NULL) {
        bar->OnShowControlBarMenu(owner, point);
    }
}
