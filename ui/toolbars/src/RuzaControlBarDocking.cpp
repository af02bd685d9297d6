// The dockable bar's docking: it saves and restores where it was docked or
// floating, docks on a dock bar and moves in its row, floats in a mini
// frame, and is dragged between them, through the places of
// ui/toolbars/RuzaDockPlaces.h. What needs docking's own classes is in
// ui/docking/src/RuzaControlBarFloating.cpp.
#include "ui/toolbars/RuzaControlBar.h"

#include "core/overrides.h"
#include "ui/foundation/RuzaRegistryHolder.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/toolbars/RuzaBaseTabWnd.h"
#include "ui/toolbars/RuzaDockPlaces.h"

namespace {

// The registry values of a bar's dock state.
const TCHAR kControlBarStateKeyName[] = _T("RuzaControlBar");
// SaveState writes and LoadState reads under these same names, so after a rename a state already
// saved loses that value silently and the field keeps what it had.
const TCHAR kControlBarValueId[] = _T("ID");
const TCHAR kControlBarValueRecentFloat[] = _T("RectRecentFloat");
const TCHAR kControlBarValueRecentDocked[] = _T("RectRecentDocked");
const TCHAR kControlBarValueAlignment[] = _T("RecentFrameAlignment");
const TCHAR kControlBarValueRowIndex[] = _T("RecentRowIndex");
const TCHAR kControlBarValueFloating[] = _T("IsFloating");
const TCHAR kControlBarValueMRUWidth[] = _T("MRUWidth");
const TCHAR kControlBarValuePinState[] = _T("PinState");

// The dock bar window of an edge; NULL for NULL.
CRuzaBaseControlBar* EdgeBarOf(CRuzaDockEdge* edge) {
    return edge != NULL ? edge->GetEdgeBar() : NULL;
}

}  // namespace

// Decided from the parent's window classes, not from a stored flag. The bar is tabbed when its
// parent is a CRuzaBaseTabWnd hosted by a CRuzaDockTabs, or when it sits in a CRuzaTabWrapper that
// is itself a child of a CRuzaBaseTabWnd. A bar without a parent is not tabbed.
BOOL CRuzaControlBar::IsTabbed() const {
    CWnd* parent = GetParent();
    // A bar on a dock bar, the common case, is not tabbed.
    if (parent == NULL || dynamic_cast<CRuzaDockEdge*>(parent) != NULL)
        return FALSE;
    if (parent->IsKindOf(RUNTIME_CLASS(CRuzaBaseTabWnd))) {
        CWnd* host = parent->GetParent();
        // (The tabbed toolbar joins this test when it is built.)
        return host != NULL && CRuzaDockTabs::FromWnd(host) != NULL;
    }
    if (CRuzaTabWrapper::FromWnd(parent) != NULL) {
        CWnd* tabs = parent->GetParent();
        return tabs != NULL && tabs->IsKindOf(RUNTIME_CLASS(CRuzaBaseTabWnd));
    }
    return FALSE;
}

// Both alignments are masks of edge bits, and one common bit is enough. A bar enabled for
// CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM has none in common with a left dock bar and is refused there.
// A NULL edge gives FALSE.
BOOL CRuzaControlBar::CanBeDocked(CRuzaDockEdge* edge) const {
    CRuzaBaseControlBar* dockBar = EdgeBarOf(edge);
    return dockBar != NULL && (GetEnabledAlignment() & dockBar->GetCurrentAlignment()) != 0;
}

// ---------------------------------------------------------------- state

BOOL CRuzaControlBar::SaveState(LPCTSTR profile, int index, UINT id) {
    // The recent dock info is refreshed from the live window before it is written: a floating bar
    // records its mini frame's window rectangle, a docked one its own rectangle, edge and row. An
    // empty path or a key that cannot be created skips all this and leaves the result FALSE.
    const CString path = GetRegistryPath(CRuzaDockSettings::m_strControlBarsSection, profile);
    BOOL written = FALSE;
    if (!path.IsEmpty()) {
        const CString key = BuildStateKey(path, kControlBarStateKeyName, index, id, (int)GetDlgCtrlID());
        CRuzaRegistryHolder holder;
        CRuzaRegistry& registry = holder.Create(FALSE, FALSE);
        if (registry.CreateKey(key)) {
            if (IsFloating()) {
                if (CRuzaFloatFrame* miniFrame = GetParentMiniFrame()) {
                    CRect window;
                    miniFrame->GetFloatWnd()->GetWindowRect(window);
                    m_recentDockInfo.SetRecentFloatingRect(window);
                }
            } else if (m_hWnd != NULL) {
                StoreRecentDockedRect();
                // The row it is docked in now, so that it comes back there.
                if (CRuzaDockEdge* dockBar = m_pParentDockBar) {
                    m_recentDockInfo.SetRecentAlignment(dockBar->GetEdgeBar()->GetCurrentAlignment());
                    m_recentDockInfo.SetRecentRowIndex(dockBar->FindEdgeRowIndex(m_pDockBarRow));
                }
            }
            // The chain stops at the first write that fails, so the values after it keep whatever
            // the registry held before.
            written = registry.WriteInt(kControlBarValueId, (int)m_nID) &&
                      registry.WriteRect(kControlBarValueRecentFloat, m_recentDockInfo.GetRecentFloatingRect()) &&
                      registry.WriteRect(kControlBarValueRecentDocked,
                                         m_recentDockInfo.GetInfo(TRUE).m_rectDockedRect) &&
                      registry.WriteInt(kControlBarValueAlignment,
                                        (int)m_recentDockInfo.GetRecentAlignment()) &&
                      registry.WriteInt(kControlBarValueRowIndex, m_recentDockInfo.GetRecentRowIndex()) &&
                      registry.WriteInt(kControlBarValueFloating, IsFloating()) &&
                      registry.WriteInt(kControlBarValueMRUWidth, m_nMRUWidth) &&
                      registry.WriteInt(kControlBarValuePinState, m_nPinState);
        }
    }
    // The base part is written in any case; either failing is reported.
    const BOOL baseWritten = CRuzaBaseControlBar::SaveState(profile, index, id);
    return written && baseWritten;
}

// The code here only fills fields; DockToRecentPos and SetDockState later act on the alignment,
// the docked rectangle and the floating flag. When the key does not open, nothing is changed and
// the base part is not read either.
BOOL CRuzaControlBar::LoadState(LPCTSTR profile, int index, UINT id) {
    const CString path = GetRegistryPath(CRuzaDockSettings::m_strControlBarsSection, profile);
    const CString key = BuildStateKey(path, kControlBarStateKeyName, index, id, (int)GetDlgCtrlID());
    CRuzaRegistryHolder holder;
    CRuzaRegistry& registry = holder.Create(FALSE, TRUE);
    if (!registry.Open(key))
        return FALSE;
    // Each value is taken only when it reads as its type; a value of the
    // wrong type or size leaves the field as it was.
    int number = 0;
    if (registry.ReadInt(kControlBarValueId, number)) m_nID = (UINT)number;
    CRect rect;
    if (registry.ReadRect(kControlBarValueRecentFloat, rect)) m_recentDockInfo.SetRecentFloatingRect(rect);
    if (registry.ReadRect(kControlBarValueRecentDocked, rect)) {
        m_rectSavedDockedRect = rect;
        m_recentDockInfo.GetInfo(TRUE).m_rectDockedRect = rect;
    }
    // The mask keeps the edge bits alone: a stored 0x2800 comes back as 0x2000, which is
    // CBRS_ALIGN_TOP.
    if (registry.ReadInt(kControlBarValueAlignment, number))
        m_recentDockInfo.SetRecentAlignment((DWORD)number & CBRS_ALIGN_ANY);
    if (registry.ReadInt(kControlBarValueRowIndex, number)) m_recentDockInfo.SetRecentRowIndex(number);
    if (registry.ReadInt(kControlBarValueFloating, number)) m_bRecentFloatingState = number != 0;
    if (registry.ReadInt(kControlBarValueMRUWidth, number)) m_nMRUWidth = number;
    if (registry.ReadInt(kControlBarValuePinState, number)) m_nPinState = number;
    return CRuzaBaseControlBar::LoadState(profile, index, id);
}

// Compares one side only, along the dock bar: left sides on a horizontal one, top sides on a
// vertical one, and equal positions give FALSE. With screen FALSE, rect is in the dock bar's
// client coordinates, so the bar's own rectangle is converted to match. A bar in no dock bar
// answers TRUE.
BOOL CRuzaControlBar::IsPointBeforeBar(CRect rect, BOOL screen) const {
    if (m_pParentDockBar == NULL)
        return TRUE;
    CRect window;
    GetWindowRect(window);
    if (!screen)
        m_pParentDockBar->GetEdgeBar()->ScreenToClient(window);
    return m_pParentDockBar->GetEdgeBar()->IsHorizontal() ? rect.left < window.left : rect.top < window.top;
}

// ---------------------------------------------------------------- recent positions

void CRuzaControlBar::StoreRecentDockedRect() {
    if (m_hWnd == NULL)
        return;
    CRect rect;
    GetWindowRect(rect);
    // The rectangle is kept relative to the dock bar, or to the dock site when there is no dock
    // bar, so that it stays valid when the main window moves. DockToRecentPos and SetDockState
    // turn it back with the dock bar's ClientToScreen. With neither window it stays in screen
    // coordinates.
    CWnd* relative = m_pParentDockBar != NULL ? static_cast<CWnd*>(m_pParentDockBar->GetEdgeBar())
                                              : static_cast<CWnd*>(m_pDockSite);
    if (relative != NULL && relative->GetSafeHwnd() != NULL)
        relative->ScreenToClient(rect);
    m_recentDockInfo.GetInfo(TRUE).m_rectDockedRect = rect;
}

// OnLButtonDown calls this before a drag starts, while the bar is still in its old place. For a
// bar in no dock bar the row index and alignment are not set here.
void CRuzaControlBar::StoreRecentDockInfo() {
    m_recentDockInfo.SetRecentDock(m_pParentDockBar, m_pDockBarRow);
    if (CRuzaDockEdge* dockBar = m_pParentDockBar) {
        m_recentDockInfo.SetRecentRowIndex(dockBar->FindEdgeRowIndex(m_pDockBarRow));
        m_recentDockInfo.SetRecentAlignment(dockBar->GetEdgeBar()->GetCurrentAlignment());
    }
    StoreRecentDockedRect();
}

// A bar whose recent state is floating is only shown or hidden here; SetDockState is what floats
// it. Otherwise the edge is looked up by the recent alignment and the bar docks there at its
// stored rectangle. Without a manager or a matching edge nothing happens.
void CRuzaControlBar::DockToRecentPos(CRuzaDockLayout* manager) {
    if (m_bRecentFloatingState) {
        ShowControlBar(m_bRecentVisibleState, TRUE, FALSE);
        return;
    }
    if (manager == NULL)
        return;
    CRuzaBaseControlBar* dockBar = EdgeBarOf(manager->FindLayoutEdge(m_recentDockInfo.GetRecentAlignment(), TRUE));
    if (dockBar == NULL)
        return;
    CRect rect = m_recentDockInfo.GetInfo(TRUE).m_rectDockedRect;
    dockBar->ClientToScreen(rect);
    // Docking can be refused by OnBeforeDock or fail later, so visibility is set through the dock
    // bar only after success and with a parent dock bar in place.
    if (DockControlBar(dockBar, rect, RUZA_DM_RECT) && m_pParentDockBar != NULL)
        m_pParentDockBar->ShowEdgeBar(this, m_bRecentVisibleState, TRUE, FALSE);
}

// Brings the bar to its recent state from wherever it is now: it floats if it should and does not,
// docks straight from a mini frame if it should be docked, and leaves the other cases to
// DockToRecentPos. Visibility is applied last, after any move.
void CRuzaControlBar::SetDockState(CRuzaDockLayout* manager) {
    if (m_bRecentFloatingState) {
        // Read before FloatControlBar, so that floating and showing both use the state as it stood
        // on entry.
        const BOOL visible = m_bRecentVisibleState;
        if (!IsFloating())
            FloatControlBar(m_recentDockInfo.GetRecentFloatingRect(), RUZA_DM_DBLCLICK, visible);
        ShowControlBar(visible, TRUE, FALSE);
        return;
    }
    if (IsFloating() && GetParentMiniFrame() != NULL) {
        CRuzaBaseControlBar* dockBar = EdgeBarOf(manager->FindLayoutEdge(m_recentDockInfo.GetRecentAlignment(), TRUE));
        if (dockBar != NULL) {
            CRect rect = m_recentDockInfo.GetInfo(TRUE).m_rectDockedRect;
            dockBar->ClientToScreen(rect);
            DockControlBar(dockBar, rect, RUZA_DM_RECT);
        }
    } else {
        DockToRecentPos(manager);
    }
    ShowControlBar(m_bRecentVisibleState, TRUE, FALSE);
}

// ---------------------------------------------------------------- docking

void CRuzaControlBar::AttachToDockBar(CRuzaDockEdge* edge, int method) {
    CRuzaBaseControlBar* dockBar = EdgeBarOf(edge);
    // The bar leaves the dock bar it was docked in (through its old parent
    // pointer) before it names the new one.
    ChangeParent(dockBar, method);
    m_pParentDockBar = edge;
    // Clearing CBRS_FLOATING matters to the gripper too: the non-client painting draws one only
    // for a bar that has CBRS_GRIPPER without CBRS_FLOATING.
    SetBarStyle((GetBarStyle() | CBRS_BORDER_ANY) & ~CBRS_FLOATING);
    SetBarAlignment(dockBar->GetCurrentAlignment());
}

BOOL CRuzaControlBar::OnBeforeDock(CRuzaBaseControlBar**, LPCRECT, int) {
    // The pin state has to be read while the bar still has its mini frame, since docking takes it
    // out. OnAfterFloat gives the saved state to the next frame.
    if (CRuzaFloatFrame* miniFrame = GetParentMiniFrame())
        m_nPinState = miniFrame->IsFramePinned();
    return TRUE;
}

// The three steps run in a fixed order: OnBeforeDock may refuse, DockControlBarToDockBar does the
// docking, and OnAfterDock runs only when that succeeded. DockByMouse follows the same order with
// no rectangle and RUZA_DM_MOUSE.
BOOL CRuzaControlBar::DockControlBar(CRuzaBaseControlBar* dockBar, LPCRECT rect, int method) {
    CRuzaBaseControlBar* target = dockBar;
    if (!OnBeforeDock(&target, rect, method))
        return FALSE;
    if (!DockControlBarToDockBar(dockBar, rect, method))
        return FALSE;
    OnAfterDock(dockBar, rect, method);
    return TRUE;
}

BOOL CRuzaControlBar::DockByMouse(CRuzaDockEdge* edge) {
    CRuzaBaseControlBar* dockBar = EdgeBarOf(edge);
    CRuzaBaseControlBar* target = dockBar;
    if (!OnBeforeDock(&target, NULL, RUZA_DM_MOUSE) || !DockControlBarToDockBar(dockBar, NULL, RUZA_DM_MOUSE))
        return FALSE;
    OnAfterDock(dockBar, NULL, RUZA_DM_MOUSE);
    return TRUE;
}

// The bar leaves its dock bar first, then its mini frame, and only then gets the new parent.
// OnAfterChangeParent comes last because it looks at the new parent to decide whether the dock
// pointers still hold.
void CRuzaControlBar::ChangeParent(CWnd* newParent, int method) {
    CWnd* oldParent = GetParent();
    // The frame is found first: the bar hears of its new parent below.
    CRuzaFloatFrame* miniFrame = GetParentMiniFrame();
    OnBeforeChangeParent(newParent, FALSE);
    if (miniFrame != NULL) {
        // When a mouse drag docks the bar, the frame is kept for now and its handle stored in
        // m_hwndMiniFrameToBeClosed, and it is told that the button went up. There is room for one
        // such frame: with a handle already stored, keep is FALSE.
        const BOOL keep = method == RUZA_DM_MOUSE && m_hwndMiniFrameToBeClosed == NULL;
        miniFrame->RemoveFrameBar(this, FALSE, keep);
        if (keep) {
            m_hwndMiniFrameToBeClosed = miniFrame->GetFloatWnd()->GetSafeHwnd();
            miniFrame->GetFloatWnd()->SendMessage(WM_LBUTTONUP, 0, 0);
        }
    }
    SetParent(newParent);
    OnAfterChangeParent(oldParent);
}

void CRuzaControlBar::OnBeforeChangeParent(CWnd*, BOOL delay) {
    if (m_pParentDockBar != NULL)
        m_pParentDockBar->RemoveEdgeBar(this, delay);
}

// The dock bar and row pointers last only while the parent is a CRuzaDockEdge. Under any other
// parent both become NULL, which is what RecalcLayout, AdjustSizeImmediate and
// CheckDockStateChange test to tell a docked bar from the rest.
void CRuzaControlBar::OnAfterChangeParent(CWnd*) {
    UpdateVirtualRect();
    CWnd* parent = GetParent();
    if (parent == NULL || dynamic_cast<CRuzaDockEdge*>(parent) == NULL) {
        m_pParentDockBar = NULL;
        m_pDockBarRow = NULL;
    }
}

// With delay TRUE the bar leaves its dock bar but AdjustDockingLayout is not called, so the caller
// has to see to the layout.
void CRuzaControlBar::UndockControlBar(BOOL delay) {
    if (m_pParentDockBar != NULL)
        m_pParentDockBar->RemoveEdgeBar(this, delay);
    if (!delay)
        AdjustDockingLayout(NULL);
}

// A bar in a row only refreshes its virtual rectangle. Outside a row the mini frame does the
// layout, unless the bar's parent is a tab window.
void CRuzaControlBar::RecalcLayout() {
    if (m_pDockBarRow != NULL) {
        UpdateVirtualRect();
        return;
    }
    CRuzaFloatFrame* miniFrame = GetParentMiniFrame();
    CWnd* parent = GetParent();
    if (miniFrame != NULL && (parent == NULL || !parent->IsKindOf(RUNTIME_CLASS(CRuzaBaseTabWnd))))
        miniFrame->AdjustFloatLayout();
}

// A bar inside a rebar is left alone. Elsewhere the window is resized only when the calculated
// size differs. For a docked bar the virtual rectangle is updated before the row fixes its bar
// positions, and the dock site is laid out after the row.
void CRuzaControlBar::AdjustSizeImmediate(BOOL recalcLayout) {
    CWnd* parent = GetParent();
    if (auto* parentBar = DYNAMIC_DOWNCAST(CRuzaBaseControlBar, parent); parentBar != NULL && parentBar->IsReBar())
        return;
    const CSize size = CalcFixedLayout(FALSE, IsHorizontal());
    CRect window;
    GetWindowRect(window);
    if (window.Size() != size)
        SetWindowPos(NULL, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (m_pParentDockBar == NULL)
        return;
    UpdateVirtualRect();
    if (recalcLayout) {
        if (m_pDockBarRow != NULL)
            m_pDockBarRow->FixRowBarPositions(this);
        if (m_pDockSite != NULL)
            m_pDockSite->RecalcLayout(TRUE);
    }
}

// ---------------------------------------------------------------- floating

void CRuzaControlBar::PlaceFrameUnderCursor(CRuzaFloatFrame* frame) {
    // The grab point (taken through the mini frame) stays under the cursor.
    CPoint hot = m_ptClientHotSpot;
    ClientToScreen(&hot);
    CRect frameRect;
    frame->GetFloatWnd()->GetWindowRect(frameRect);
    // When the grab point is not over the frame, the middle of its caption is used instead. A
    // frame at (100,100)-(300,200) with a caption 20 high gives (200,110); with the cursor at
    // (500,400) the offset is (300,290) and the frame moves to (400,390).
    if (!frameRect.PtInRect(hot)) {
        hot.x = frameRect.CenterPoint().x;
        hot.y = frameRect.top + frame->GetFrameCaptionHeight() / 2;
    }
    CPoint cursor;
    ::GetCursorPos(&cursor);
    frameRect.OffsetRect(cursor - hot);
    frame->GetFloatWnd()->SetWindowPos(NULL, frameRect.left, frameRect.top, 0, 0,
                                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The drag point is set to the same cursor position the frame was just placed by, so the next
    // mouse move is measured from there.
    frame->SetFrameDragPoint(cursor);
}

void CRuzaControlBar::OnAfterFloat() {
    SetBarAlignment(CBRS_ALIGN_TOP);
    if (CRuzaFloatFrame* miniFrame = GetParentMiniFrame()) {
        miniFrame->SetFramePinned(m_nPinState);
        // Nothing is moved or resized: SWP_FRAMECHANGED makes Windows calculate the frame's
        // non-client area again after the pin state was set.
        miniFrame->GetFloatWnd()->SetWindowPos(NULL, 0, 0, 0, 0,
                                               SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    // A NULL region removes any window region set earlier, so the whole floating bar shows.
    if (CRuzaDockSettings::m_bMinSizeHandling)
        SetWindowRgn(NULL, TRUE);
}

void CRuzaControlBar::OnPressCloseButton() {
    CRuzaFloatFrame* miniFrame = GetParentMiniFrame();
    if (miniFrame != NULL && miniFrame->CanCloseFrame())
        miniFrame->CloseFrame();
}

// ---------------------------------------------------------------- the docking decision

BOOL CRuzaControlBar::AnswersNoDockChangeAt(CPoint point, int sensitivity, const CRuzaDockLayout& manager) {
    // A derived class's check may answer otherwise; a bar in no dock bar
    // answers 0 whenever no dock bar is found.
    return TAV_RUNS_OWN(CRuzaControlBar, CheckDockStateChange, this) && m_pParentDockBar == NULL &&
           GetSiteDockManager() == &manager && manager.InLayoutFreshHole(point, FALSE, sensitivity);
}

// Returns 1 when the drag should change the bar's docked or floating state, and 0 otherwise. The
// dock bar found at the cursor goes to target in either case. A bar in a dock bar is tested for
// leaving it, a floating one for docking.
int CRuzaControlBar::CheckDockStateChange(int sensitivity, CRuzaBaseControlBar** target) {
    CPoint cursor;
    ::GetCursorPos(&cursor);
    // Only a dock site with a dock manager has dock bars to find.
    const CRuzaDockLayout* layout = GetSiteDockManager();
    CRuzaBaseControlBar* found =
        layout != NULL ? FrameControlBarFromPoint(cursor, sensitivity, FALSE, layout->GetEdgeBarClass()) : NULL;
    if (target != NULL)
        *target = found;
    if (!IsFloating() || m_pParentDockBar != NULL) {
        if (m_pParentDockBar == NULL)
            return 0;
        CRect dock;
        m_pParentDockBar->GetEdgeBar()->GetWindowRect(dock);
        CRect moved;
        GetVirtualRect(moved);
        CRect overlap;
        // Once the moved bar no longer overlaps its dock bar it leaves, wherever the cursor is.
        if (!overlap.IntersectRect(dock, moved))
            return 1;
        // Along the dock bar the bar must stick out by more than the slack, and the cursor must be
        // off the dock bar as well. With a sensitivity of 10 the slack is 20: if a horizontal dock
        // bar starts at x 0, a bar at -20 stays and one at -21 may leave.
        const int slack = 2 * sensitivity;
        const BOOL out = m_pParentDockBar->GetEdgeBar()->IsHorizontal()
                             ? (dock.left - moved.left > slack || moved.right - dock.right > slack)
                             : (dock.top - moved.top > slack || moved.bottom - dock.bottom > slack);
        return out && !dock.PtInRect(cursor) ? 1 : 0;
    }
    // Mostly no dock bar is near a floating bar's drag.
    if (found == NULL)
        return 0;
    auto* dockBar = dynamic_cast<CRuzaDockEdge*>(found);
    if (dockBar == NULL || !CanBeDocked(dockBar))
        return 0;
    CRect dock;
    dockBar->GetEdgeBar()->GetWindowRect(dock);
    CRect window;
    GetWindowRect(window);
    return IsNearDockBar(cursor, dock, window, sensitivity) ? 1 : 0;
}

// ---------------------------------------------------------------- dragging

void CRuzaControlBar::OnLButtonDown(UINT flags, CPoint point) {
    m_bForwardedMouseDown = FALSE;
    if (m_bDragging || !CanFloat()) {
        CRuzaBaseControlBar::OnLButtonDown(flags, point);
        return;
    }
    const int mode = GetDockingMode();
    CRuzaFloatFrame* miniFrame = GetParentMiniFrame();
    // A bar in a mini frame takes this path whatever the mode. The recent position is stored
    // before EnterDragMode or the frame can move anything.
    if ((mode & 1) != 0 || miniFrame != NULL) {
        StoreRecentDockInfo();
        if (miniFrame == NULL) {
            EnterDragMode(TRUE);
            CRuzaBaseControlBar::OnLButtonDown(flags, point);
            return;
        }
        if (miniFrame->GetFrameBarCount() == 1) {
            // A bar alone in its frame: the frame drags itself.
            CPoint inFrame = point;
            // The point is in the bar's client coordinates and the frame expects its own, so it is
            // mapped before being sent.
            MapWindowPoints(miniFrame->GetFloatWnd(), &inFrame, 1);
            miniFrame->GetFloatWnd()->SendMessage(WM_LBUTTONDOWN, flags, MAKELPARAM(inFrame.x, inFrame.y));
            m_bForwardedMouseDown = TRUE;
            return;
        }
        // Other bars share the frame, so this bar enters drag mode itself instead of passing the
        // press to the frame.
        EnterDragMode(TRUE);
        return;
    }
    if ((mode & 2) != 0)
        EnterDragMode(TRUE);
    CRuzaBaseControlBar::OnLButtonDown(flags, point);
}

void CRuzaControlBar::OnLButtonUp(UINT flags, CPoint point) {
    const BOOL wasDragging = m_bDragging;
    if (wasDragging) {
        EndDrag(flags != RUZA_KEEP_LEFT_BEHIND);
        if (CRuzaDockLayout* manager = GetSiteDockManager())
            manager->HideLayoutSmartMarkers();
        if ((GetDockingMode() & 2) != 0 && m_dragFrameImpl.IsDragStarted()) {
            // The outline is copied before EndDrawDragFrame ends the drag frame.
            const CRect outline = m_dragFrameImpl.GetDragRect();
            m_dragFrameImpl.EndDrawDragFrame(TRUE);
            StoreRecentDockInfo();
            int status = 0;
            CRuzaBaseControlBar* target = ProcessDragMove(&status);
            // The bar floats at the outline only if the last move reported status 0, the outline
            // has an area and the target is not the bar itself. The early return skips the row's
            // repositioning and the base handler.
            if (status == 0 && !outline.IsRectEmpty() && target != this) {
                FloatControlBar(outline, RUZA_DM_OUTLINE, TRUE);
                return;
            }
        }
    } else {
        CRuzaFloatFrame* miniFrame = GetParentMiniFrame();
        // The counterpart of the press that OnLButtonDown forwards: the frame gets the release
        // too. With m_bCancelNextButtonUp set, this one release stays with the bar and the flag is
        // cleared below.
        if (miniFrame != NULL && miniFrame->GetFloatWnd()->IsWindowVisible() && !m_bCancelNextButtonUp) {
            CPoint inFrame = point;
            MapWindowPoints(miniFrame->GetFloatWnd(), &inFrame, 1);
            miniFrame->GetFloatWnd()->SendMessage(WM_LBUTTONUP, flags, MAKELPARAM(inFrame.x, inFrame.y));
            return;
        }
    }
    m_bCancelNextButtonUp = FALSE;
    if (m_pDockBarRow != NULL)
        m_pDockBarRow->RepositionRowBars(FALSE, NULL);
    CRuzaBaseControlBar::OnLButtonUp(flags, point);
}

void CRuzaControlBar::OnDestroy() {
    // A tab leaves its tabbed bar first, so that no tab is left without
    // its window.
    if (CWnd* tabs = GetParent(); tabs != NULL && tabs->IsKindOf(RUNTIME_CLASS(CRuzaBaseTabWnd))) {
        if (CRuzaDockTabs* tabbedBar = CRuzaDockTabs::FromWnd(tabs->GetParent())) {
            // Removing the tab may destroy this bar, so the guard is asked before any member is
            // used again.
            const CRuzaWindowGuard guard(this);
            tabbedBar->RemoveDockTab(this);
            if (!guard.IsAlive())
                return;
        }
    }
    // A bar destroyed in the middle of a drag gives the mouse back.
    if (m_bDragging)
        EndDrag(TRUE);
    // A bar leaves its dock bar and row as it dies, so that neither keeps
    // a pointer to it.
    if (m_pParentDockBar != NULL && m_pParentDockBar->GetEdgeBar()->GetSafeHwnd() != NULL)
        m_pParentDockBar->RemoveEdgeBar(this, TRUE);
    // Cleared in any case, even when the dock bar's window is already gone and RemoveEdgeBar was
    // not called.
    m_pParentDockBar = NULL;
    m_pDockBarRow = NULL;
    RemoveControlBarFromFrame(this, FALSE, FALSE, FALSE, NULL);
    CRuzaBaseControlBar::OnDestroy();
}

