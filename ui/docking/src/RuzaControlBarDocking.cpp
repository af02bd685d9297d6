// The dockable bar's docking: it saves and restores where it was docked or
// floating, docks on a dock bar and moves in its row, floats in a mini
// frame, and is dragged between them. Declared with the bar in toolbars.
#include "ui/toolbars/RuzaControlBar.h"

#include "core/overrides.h"
#include "ui/docking/RuzaBaseTabbedBar.h"
#include "ui/docking/RuzaDockBar.h"
#include "ui/docking/RuzaDockBarRow.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaDockingCBWrapper.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/docking/RuzaReBar.h"
#include "ui/foundation/RuzaGlobalUtils.h"
#include "ui/foundation/RuzaRegistryHolder.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/toolbars/RuzaBaseTabWnd.h"
#include "ui/toolbars/RuzaFrameSite.h"

namespace {

// The registry values of a bar's dock state.
const TCHAR kControlBarStateKeyName[] = _T("RuzaControlBar");
// SaveState and LoadState share these names. A value that cannot be read leaves its field alone,
// so renaming one loses that part of the layouts already saved.
const TCHAR kControlBarValueId[] = _T("ID");
const TCHAR kControlBarValueRecentFloat[] = _T("RectRecentFloat");
const TCHAR kControlBarValueRecentDocked[] = _T("RectRecentDocked");
const TCHAR kControlBarValueAlignment[] = _T("RecentFrameAlignment");
const TCHAR kControlBarValueRowIndex[] = _T("RecentRowIndex");
const TCHAR kControlBarValueFloating[] = _T("IsFloating");
const TCHAR kControlBarValueMRUWidth[] = _T("MRUWidth");
const TCHAR kControlBarValuePinState[] = _T("PinState");

}  // namespace

// Two window chains count as tabbed: the bar sits directly in a tab window whose parent is a
// tabbed bar, or it sits in a wrapper whose parent is a tab window. In the second chain the parent
// of the tab window is not looked at.
BOOL CRuzaControlBar::IsTabbed() const {
    CWnd* parent = GetParent();
    // A bar on a dock bar, the common case, is not tabbed.
    if (parent == NULL || parent->GetRuntimeClass() == RUNTIME_CLASS(CRuzaDockBar))
        return FALSE;
    if (parent->IsKindOf(RUNTIME_CLASS(CRuzaBaseTabWnd))) {
        CWnd* host = parent->GetParent();
        // (The tabbed toolbar joins this test when it is built.)
        return host != NULL && host->IsKindOf(RUNTIME_CLASS(CRuzaBaseTabbedBar));
    }
    if (parent->IsKindOf(RUNTIME_CLASS(CRuzaDockingCBWrapper))) {
        CWnd* tabs = parent->GetParent();
        return tabs != NULL && tabs->IsKindOf(RUNTIME_CLASS(CRuzaBaseTabWnd));
    }
    return FALSE;
}

BOOL CRuzaControlBar::CanBeDocked(CRuzaDockEdge* edge) const {
    CRuzaDockBar* dockBar = CRuzaDockBar::Of(edge);
    // Both sides are bit masks, so one shared bit is enough. A bar enabled for CBRS_ALIGN_TOP |
    // CBRS_ALIGN_BOTTOM gives 0 against a dock bar aligned left and is refused there.
    return dockBar != NULL && (GetEnabledAlignment() & dockBar->GetCurrentAlignment()) != 0;
}

// ---------------------------------------------------------------- state

BOOL CRuzaControlBar::SaveState(LPCTSTR profile, int index, UINT id) {
    const CString path = GetRegistryPath(CRuzaDockManager::m_strControlBarsSection, profile);
    BOOL written = FALSE;
    if (!path.IsEmpty()) {
        const CString key = BuildStateKey(path, kControlBarStateKeyName, index, id, (int)GetDlgCtrlID());
        CRuzaRegistryHolder holder;
        CRuzaRegistry& registry = holder.Create(FALSE, FALSE);
        if (registry.CreateKey(key)) {
            // The remembered position is brought up to date from the live window before it is
            // written: the frame's rectangle for a floating bar, the place and row for a docked
            // one. A bar without a window writes what it remembered last.
            if (IsFloating()) {
                if (CRuzaMiniFrameWnd* miniFrame = CRuzaMiniFrameWnd::Of(GetParentMiniFrame())) {
                    CRect window;
                    miniFrame->GetWindowRect(window);
                    m_recentDockInfo.SetRecentFloatingRect(window);
                }
            } else if (m_hWnd != NULL) {
                StoreRecentDockedRect();
                // The row it is docked in now, so that it comes back there.
                if (CRuzaDockBar* dockBar = CRuzaDockBar::Of(m_pParentDockBar)) {
                    m_recentDockInfo.SetRecentAlignment(dockBar->GetCurrentAlignment());
                    m_recentDockInfo.SetRecentRowIndex(dockBar->FindRowIndex(CRuzaDockBarRow::Of(m_pDockBarRow)));
                }
            }
            // The chain stops at the first write that fails. The values after it then keep
            // whatever the key held before, and the result is FALSE even if the base part
            // succeeds.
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

// Fills in the remembered fields but moves nothing; SetDockState or DockToRecentPos applies them
// afterwards. When the key cannot be opened the base class is not asked to load either, and the
// fields stay as they were.
BOOL CRuzaControlBar::LoadState(LPCTSTR profile, int index, UINT id) {
    const CString path = GetRegistryPath(CRuzaDockManager::m_strControlBarsSection, profile);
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
    // The mask keeps the alignment bits alone, since this value is later used to look up a dock
    // bar by its side.
    if (registry.ReadInt(kControlBarValueAlignment, number))
        m_recentDockInfo.SetRecentAlignment((DWORD)number & CBRS_ALIGN_ANY);
    if (registry.ReadInt(kControlBarValueRowIndex, number)) m_recentDockInfo.SetRecentRowIndex(number);
    // This flag decides later whether SetDockState floats the bar or docks it.
    if (registry.ReadInt(kControlBarValueFloating, number)) m_bRecentFloatingState = number != 0;
    if (registry.ReadInt(kControlBarValueMRUWidth, number)) m_nMRUWidth = number;
    if (registry.ReadInt(kControlBarValuePinState, number)) m_nPinState = number;
    return CRuzaBaseControlBar::LoadState(profile, index, id);
}

// Compares along the dock bar's direction: left edges when it is horizontal, top edges when it is
// vertical. With screen FALSE, rect must be in the dock bar's client coordinates. For a bar
// starting at 120, a rect starting at 100 is before it and one starting at 120 is not. A bar in no
// dock bar answers TRUE.
BOOL CRuzaControlBar::IsPointBeforeBar(CRect rect, BOOL screen) const {
    if (m_pParentDockBar == NULL)
        return TRUE;
    CRect window;
    GetWindowRect(window);
    if (!screen)
        CRuzaDockBar::Of(m_pParentDockBar)->ScreenToClient(window);
    return CRuzaDockBar::Of(m_pParentDockBar)->IsHorizontal() ? rect.left < window.left : rect.top < window.top;
}

// ---------------------------------------------------------------- recent positions

void CRuzaControlBar::StoreRecentDockedRect() {
    if (m_hWnd == NULL)
        return;
    CRect rect;
    GetWindowRect(rect);
    // The rectangle is kept relative to the dock bar, or to the dock site if there is none, so it
    // still fits after the main window has moved. DockToRecentPos and SetDockState turn it back
    // with ClientToScreen on the dock bar.
    CWnd* relative = m_pParentDockBar != NULL ? static_cast<CWnd*>(CRuzaDockBar::Of(m_pParentDockBar))
                                              : static_cast<CWnd*>(m_pDockSite);
    if (relative != NULL && relative->GetSafeHwnd() != NULL)
        relative->ScreenToClient(rect);
    m_recentDockInfo.GetInfo(TRUE).m_rectDockedRect = rect;
}

// Must run while the bar still has its dock bar and row. Without a dock bar, the row index and
// alignment remembered earlier are left unchanged.
void CRuzaControlBar::StoreRecentDockInfo() {
    m_recentDockInfo.SetRecentDock(m_pParentDockBar, m_pDockBarRow);
    if (CRuzaDockBar* dockBar = CRuzaDockBar::Of(m_pParentDockBar)) {
        m_recentDockInfo.SetRecentRowIndex(dockBar->FindRowIndex(CRuzaDockBarRow::Of(m_pDockBarRow)));
        m_recentDockInfo.SetRecentAlignment(dockBar->GetCurrentAlignment());
    }
    StoreRecentDockedRect();
}

// Puts a docked bar back by side and rectangle. A bar remembered as floating is just shown or
// hidden here, because the floating itself is done by SetDockState. If no dock bar is found or
// docking is refused, the visibility is not touched.
void CRuzaControlBar::DockToRecentPos(CRuzaDockLayout* layout) {
    CRuzaDockManager* manager = CRuzaDockManager::Of(layout);
    if (m_bRecentFloatingState) {
        ShowControlBar(m_bRecentVisibleState, TRUE, FALSE);
        return;
    }
    if (manager == NULL)
        return;
    // The dock bar is looked up by its side, not through a stored pointer, so this also works with
    // values that LoadState has just read.
    CRuzaDockBar* dockBar = manager->FindControlBarByID(m_recentDockInfo.GetRecentAlignment(), TRUE);
    if (dockBar == NULL)
        return;
    CRect rect = m_recentDockInfo.GetInfo(TRUE).m_rectDockedRect;
    dockBar->ClientToScreen(rect);
    if (DockControlBar(dockBar, rect, RUZA_DM_RECT) && m_pParentDockBar != NULL)
        CRuzaDockBar::Of(m_pParentDockBar)->ShowControlBar(this, m_bRecentVisibleState, TRUE, FALSE);
}

// Brings the bar from its present state to the remembered one. A bar that should float is floated
// if it is not floating yet, a floating bar that should be docked is docked at its old rectangle,
// and the remaining bars go through DockToRecentPos. The remembered visibility is applied last in
// each case.
void CRuzaControlBar::SetDockState(CRuzaDockLayout* layout) {
    CRuzaDockManager* manager = CRuzaDockManager::Of(layout);
    if (m_bRecentFloatingState) {
        // Copied before the bar is floated, so the final show uses the value that was remembered
        // before the move.
        const BOOL visible = m_bRecentVisibleState;
        if (!IsFloating())
            FloatControlBar(m_recentDockInfo.GetRecentFloatingRect(), RUZA_DM_DBLCLICK, visible);
        ShowControlBar(visible, TRUE, FALSE);
        return;
    }
    if (IsFloating() && GetParentMiniFrame() != NULL) {
        CRuzaDockBar* dockBar = manager->FindControlBarByID(m_recentDockInfo.GetRecentAlignment(), TRUE);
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
    CRuzaDockBar* dockBar = CRuzaDockBar::Of(edge);
    // The bar leaves the dock bar it was docked in (through its old parent
    // pointer) before it names the new one.
    ChangeParent(dockBar, method);
    m_pParentDockBar = dockBar;
    // The bar may come from a mini frame, so the floating bit is cleared and the borders of all
    // four sides are switched on. The alignment then follows the new dock bar.
    SetBarStyle((GetBarStyle() | CBRS_BORDER_ANY) & ~CBRS_FLOATING);
    SetBarAlignment(dockBar->GetCurrentAlignment());
}

BOOL CRuzaControlBar::OnBeforeDock(CRuzaBaseControlBar**, LPCRECT, int) {
    // The pin state has to be read while the bar is still in its mini frame, because docking takes
    // it out. OnAfterFloat gives the state to the next frame the bar floats in. An override can
    // return FALSE to stop the docking before anything has changed.
    if (CRuzaMiniFrameWnd* miniFrame = IsFloating() ? CRuzaMiniFrameWnd::Of(GetParentMiniFrame()) : NULL)
        m_nPinState = miniFrame->m_bPinned;
    return TRUE;
}

BOOL CRuzaControlBar::DockControlBar(CRuzaBaseControlBar* dockBar, LPCRECT rect, int method) {
    CRuzaBaseControlBar* target = dockBar;
    if (!OnBeforeDock(&target, rect, method))
        return FALSE;
    if (!DockControlBarToDockBar(dockBar, rect, method))
        return FALSE;
    // Reached after a successful dock alone, so an override of OnAfterDock can count on the bar
    // being in place.
    OnAfterDock(dockBar, rect, method);
    return TRUE;
}

// Takes the same steps as DockControlBar but has no rectangle to pass: for RUZA_DM_MOUSE the
// position comes from the bar's own window.
BOOL CRuzaControlBar::DockByMouse(CRuzaDockEdge* edge) {
    CRuzaDockBar* dockBar = CRuzaDockBar::Of(edge);
    CRuzaBaseControlBar* target = dockBar;
    if (!OnBeforeDock(&target, NULL, RUZA_DM_MOUSE) || !DockControlBarToDockBar(dockBar, NULL, RUZA_DM_MOUSE))
        return FALSE;
    OnAfterDock(dockBar, NULL, RUZA_DM_MOUSE);
    return TRUE;
}

BOOL CRuzaControlBar::DockControlBarToDockBar(CRuzaBaseControlBar* target, LPCRECT rect, int method) {
    // A pane given as the target docks as a pane (its own override): here
    // the target is a dock bar.
    CRuzaDockBar* dockBar = static_cast<CRuzaDockBar*>(target);
    // A double-click ignores the target passed in and returns the bar to the dock bar it was last
    // in. If none is remembered, the dock manager is left to place it.
    if (method == RUZA_DM_DBLCLICK) {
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
    // Read before AttachToDockBar, which takes the bar out of its mini frame. A bar that does not
    // come from a mini frame counts as still being dragged.
    BOOL continueDragging = TRUE;
    if (IsFloating())
        if (CRuzaMiniFrameWnd* miniFrame = CRuzaMiniFrameWnd::Of(GetParentMiniFrame()))
            continueDragging = miniFrame->IsInDragMode();
    // Drawing is off while the bar changes parent and the row makes room, so the steps between do
    // not flicker. SetRedraw(TRUE) repaints nothing by itself, hence the RedrawWindow at the end.
    // The refusals above return before this point, so the dock bar is not left with drawing off.
    dockBar->SetRedraw(FALSE);
    AttachToDockBar(dockBar, method);
    if (method == RUZA_DM_MOUSE) {
        // The window rectangle was taken before the parent changed, so the bar lands where the
        // user sees it and not where the new parent would put it.
        dockBar->DockControlBar(this, method, &window);
        if (continueDragging)
            EnterDragModeKeepPoint();
    } else {
        dockBar->DockControlBar(this, method, rect);
    }
    dockBar->SetRedraw(TRUE);
    dockBar->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    return TRUE;
}

// The order matters: OnBeforeChangeParent works through the old m_pParentDockBar, SetParent moves
// the window, and OnAfterChangeParent looks at the parent it has now. The old parent is fetched
// first because SetParent would lose it.
void CRuzaControlBar::ChangeParent(CWnd* newParent, int method) {
    CWnd* oldParent = GetParent();
    // The frame is found first: a bar may stop calling itself floating as
    // soon as it hears of its new parent.
    CRuzaMiniFrameWnd* miniFrame = IsFloating() ? CRuzaMiniFrameWnd::Of(GetParentMiniFrame()) : NULL;
    OnBeforeChangeParent(newParent, FALSE);
    if (miniFrame != NULL) {
        // Docking by mouse happens in the middle of a drag, so the frame is removed in the keeping
        // way and its handle is noted for later. One handle fits in the field: if it is already
        // taken, this frame is not kept.
        const BOOL keep = method == RUZA_DM_MOUSE && m_hwndMiniFrameToBeClosed == NULL;
        miniFrame->RemoveControlBar(this, FALSE, keep);
        if (keep) {
            m_hwndMiniFrameToBeClosed = miniFrame->GetSafeHwnd();
            // The frame gets a button-up at once, since the real one will go to the docked bar.
            miniFrame->SendMessage(WM_LBUTTONUP, 0, 0);
        }
    }
    SetParent(newParent);
    OnAfterChangeParent(oldParent);
}

void CRuzaControlBar::OnBeforeChangeParent(CWnd*, BOOL delay) {
    if (m_pParentDockBar != NULL)
        CRuzaDockBar::Of(m_pParentDockBar)->RemoveControlBar(this, delay);
}

void CRuzaControlBar::OnAfterChangeParent(CWnd*) {
    UpdateVirtualRect();
    CWnd* parent = GetParent();
    // Under a parent that is not a dock bar the old pointers would be stale, so they are cleared.
    // Under a dock bar they are left, and AttachToDockBar then sets the new one.
    if (parent == NULL || !parent->IsKindOf(RUNTIME_CLASS(CRuzaDockBar))) {
        m_pParentDockBar = NULL;
        m_pDockBarRow = NULL;
    }
}

// Takes the bar out of its dock bar without changing its parent window. With delay TRUE the layout
// is not adjusted here, which leaves that step to the caller.
void CRuzaControlBar::UndockControlBar(BOOL delay) {
    if (m_pParentDockBar != NULL)
        CRuzaDockBar::Of(m_pParentDockBar)->RemoveControlBar(this, delay);
    if (!delay)
        AdjustDockingLayout(NULL);
}

// A bar in a row just brings its virtual rectangle into line with its window. A floating bar has
// its mini frame adjusted, unless it sits in a tab window, where the frame is left alone.
void CRuzaControlBar::RecalcLayout() {
    if (m_pDockBarRow != NULL) {
        UpdateVirtualRect();
        return;
    }
    CRuzaMiniFrameWnd* miniFrame = IsFloating() ? CRuzaMiniFrameWnd::Of(GetParentMiniFrame()) : NULL;
    CWnd* parent = GetParent();
    if (miniFrame != NULL && (parent == NULL || !parent->IsKindOf(RUNTIME_CLASS(CRuzaBaseTabWnd))))
        miniFrame->AdjustLayout();
}

void CRuzaControlBar::AdjustSizeImmediate(BOOL recalcLayout) {
    CWnd* parent = GetParent();
    // A rebar sets the size of the windows in its bands, so resizing the bar here would work
    // against it.
    if (parent != NULL && parent->IsKindOf(RUNTIME_CLASS(CRuzaReBar)))
        return;
    const CSize size = CalcFixedLayout(FALSE, IsHorizontal());
    CRect window;
    GetWindowRect(window);
    if (window.Size() != size)
        SetWindowPos(NULL, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (m_pParentDockBar == NULL)
        return;
    // Updated after the resize and before the row is fixed, so that the row does not work with the
    // old size.
    UpdateVirtualRect();
    if (recalcLayout) {
        if (m_pDockBarRow != NULL)
            CRuzaDockBarRow::Of(m_pDockBarRow)->FixBarPositions(this);
        if (m_pDockSite != NULL)
            m_pDockSite->RecalcLayout(TRUE);
    }
}

// ---------------------------------------------------------------- floating

CRuzaFloatFrame* CRuzaControlBar::CreateDefaultMiniframe(CRect rect) {
    CRuntimeClass* frameClass = m_pMiniFrameRTC != NULL ? m_pMiniFrameRTC : RUNTIME_CLASS(CRuzaMiniFrameWnd);
    auto* miniFrame = DYNAMIC_DOWNCAST(CRuzaMiniFrameWnd, frameClass->CreateObject());
    if (miniFrame == NULL)
        return NULL;
    miniFrame->m_bAutoDelete = TRUE;
    // Set before Create, so that the manager is known during the messages Windows sends while the
    // window is being made.
    miniFrame->m_pDockManager = GetGlobalUtils().GetDockManager(m_pDockSite);
    // An owned popup stays above its owner and is hidden when the owner is minimized, so the dock
    // site is preferred as the owner.
    CWnd* owner = m_pDockSite != NULL ? static_cast<CWnd*>(m_pDockSite) : GetTopLevelParent();
    CString title;
    GetWindowText(title);
    if (!miniFrame->Create(title, WS_POPUP, rect, owner)) {
        delete miniFrame;
        return NULL;
    }
    return miniFrame;
}

void CRuzaControlBar::PlaceFrameUnderCursor(CRuzaFloatFrame* frame) {
    CRuzaMiniFrameWnd* miniFrame = CRuzaMiniFrameWnd::Of(frame);
    // The grab point (taken through the mini frame) stays under the cursor.
    CPoint hot = m_ptClientHotSpot;
    ClientToScreen(&hot);
    CRect frameRect;
    miniFrame->GetWindowRect(frameRect);
    // With the frame at (100,100)-(300,200), the grab point at (150,110) and the cursor at
    // (400,300), the offset is (250,190) and the frame moves to (350,290). If the grab point falls
    // outside the frame, the middle of the caption is used instead, so the cursor still ends up on
    // the frame.
    if (!frameRect.PtInRect(hot)) {
        hot.x = frameRect.CenterPoint().x;
        hot.y = frameRect.top + miniFrame->GetCaptionHeight() / 2;
    }
    CPoint cursor;
    ::GetCursorPos(&cursor);
    frameRect.OffsetRect(cursor - hot);
    miniFrame->SetWindowPos(NULL, frameRect.left, frameRect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    miniFrame->m_dragFrameImplPoint = cursor;
}

// FALSE means that no mini frame could be made. TRUE is also returned when nothing was done: the
// bar cannot float, floats already, or OnBeforeFloat refused. A caller that needs to know must ask
// IsFloating.
BOOL CRuzaControlBar::FloatControlBar(CRect rect, int method, BOOL show) {
    if ((!IsDocked() && !IsTabbed()) || !CanFloat() || (GetStyle() & WS_CHILD) == 0)
        return TRUE;
    if (IsFloating() && GetParentMiniFrame() != NULL)
        return TRUE;  // already floating
    // Taken before the bar leaves, in the dock site's client coordinates, so that the area it
    // uncovers can be repainted at the end.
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
    // A mouse drag stored this in OnLButtonDown, before the bar began to move. While a saved state
    // is being restored, the loaded values must not be overwritten by the present position. It has
    // to come before OnBeforeChangeParent, which takes the bar out of its dock bar.
    if (method != RUZA_DM_MOUSE && manager != NULL && !CRuzaDockManager::m_bRestoringDockState)
        StoreRecentDockInfo();
    miniFrame->m_rectRecentFloatingRect = m_recentDockInfo.GetRecentFloatingRect();
    OnBeforeChangeParent(miniFrame, FALSE);
    // The bar's own drag ends here; the mini frame takes it over.
    if (method == RUZA_DM_MOUSE)
        SendMessage(WM_LBUTTONUP, RUZA_KEEP_LEFT_BEHIND, 0);
    CWnd* oldParent = m_pParentDockBar != NULL ? static_cast<CWnd*>(CRuzaDockBar::Of(m_pParentDockBar)) : GetParent();
    SetParent(miniFrame);
    OnAfterChangeParent(oldParent);
    m_pParentDockBar = NULL;
    m_pDockBarRow = NULL;
    miniFrame->AddControlBar(this);
    SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    // With bit 1 of the docking mode set the window itself follows the mouse, so the new frame
    // carries on the drag that the bar has just ended.
    if (method == RUZA_DM_MOUSE && (GetDockingMode() & 1) != 0) {
        miniFrame->EnterDragMode(NULL);
        miniFrame->m_bDragStartedFromBar = TRUE;
    }
    OnAfterFloat();
    SetBarStyle(GetBarStyle() | CBRS_FLOATING);
    RecalcLayout();
    if (show)
        miniFrame->SizeToContent();
    // Placed after SizeToContent, because the offset is worked out from the frame's final
    // rectangle, and before ShowWindow, so the frame does not appear in one spot and jump to
    // another.
    if (method == RUZA_DM_MOUSE)
        PlaceFrameUnderCursor(miniFrame);
    if (show) {
        // SW_SHOWNA does not activate the frame; the focus moves below if the bar accepts it.
        miniFrame->ShowWindow(SW_SHOWNA);
        if (m_pDockSite != NULL && m_pDockSite->GetSafeHwnd() != NULL) {
            // The layout closes the gap first, then the old area is repainted with what now lies
            // there.
            if (manager != NULL)
                manager->AdjustDockingLayout(NULL);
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

void CRuzaControlBar::OnAfterFloat() {
    SetBarAlignment(CBRS_ALIGN_TOP);
    if (CRuzaMiniFrameWnd* miniFrame = CRuzaMiniFrameWnd::Of(GetParentMiniFrame())) {
        miniFrame->m_bPinned = m_nPinState;
        // Nothing is moved or resized: SWP_FRAMECHANGED makes Windows recalculate the non-client
        // area after the pin state has been set.
        miniFrame->SetWindowPos(NULL, 0, 0, 0, 0,
                                SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    if (CRuzaDockManager::m_bMinSizeHandling)
        SetWindowRgn(NULL, TRUE);
}

void CRuzaControlBar::OnPressCloseButton() {
    CRuzaMiniFrameWnd* miniFrame = IsFloating() ? CRuzaMiniFrameWnd::Of(GetParentMiniFrame()) : NULL;
    if (miniFrame != NULL && miniFrame->CanClose())
        miniFrame->CloseMiniFrame();
}

// ---------------------------------------------------------------- the docking decision

BOOL CRuzaControlBar::AnswersNoDockChangeAt(CPoint point, int sensitivity, const CRuzaDockLayout& layout) {
    const CRuzaDockManager& manager = CRuzaDockManager::Of(layout);
    // A derived class's check may answer otherwise; a bar in no dock bar
    // answers 0 whenever no dock bar is found.
    return TAV_RUNS_OWN(CRuzaControlBar, CheckDockStateChange, this) && m_pParentDockBar == NULL &&
           GetSiteDockManager() == &manager && manager.InFreshPlacesHole(point, FALSE, sensitivity);
}

// Returns 1 when the drag should change the bar between docked and floating, and 0 when it should
// stay as it is. The target is filled in before the decision, so a caller can receive a dock bar
// together with the answer 0.
int CRuzaControlBar::CheckDockStateChange(int sensitivity, CRuzaBaseControlBar** target) {
    CPoint cursor;
    ::GetCursorPos(&cursor);
    CRuzaBaseControlBar* found = FrameControlBarFromPoint(cursor, sensitivity, FALSE, RUNTIME_CLASS(CRuzaDockBar));
    if (target != NULL)
        *target = found;
    if (!IsFloating() || m_pParentDockBar != NULL) {
        if (m_pParentDockBar == NULL)
            return 0;
        CRect dock;
        CRuzaDockBar::Of(m_pParentDockBar)->GetWindowRect(dock);
        CRect moved;
        GetVirtualRect(moved);
        CRect overlap;
        // Dragged clear of the dock bar, the bar leaves at once, whatever the slack or the cursor
        // position.
        if (!overlap.IntersectRect(dock, moved))
            return 1;
        // While the two still overlap, just the dock bar's long direction is measured. With
        // sensitivity 5 the slack is 10: against a left edge at 0, a bar at -10 stays and one at
        // -11 counts as out. It still stays if the cursor is over the dock bar.
        const int slack = 2 * sensitivity;
        const BOOL out = CRuzaDockBar::Of(m_pParentDockBar)->IsHorizontal()
                             ? (dock.left - moved.left > slack || moved.right - dock.right > slack)
                             : (dock.top - moved.top > slack || moved.bottom - dock.bottom > slack);
        return out && !dock.PtInRect(cursor) ? 1 : 0;
    }
    // Mostly no dock bar is near a floating bar's drag.
    if (found == NULL)
        return 0;
    auto* dockBar = DYNAMIC_DOWNCAST(CRuzaDockBar, found);
    if (dockBar == NULL || !CanBeDocked(dockBar))
        return 0;
    CRect dock;
    dockBar->GetWindowRect(dock);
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
    CRuzaMiniFrameWnd* miniFrame = IsFloating() ? CRuzaMiniFrameWnd::Of(GetParentMiniFrame()) : NULL;
    if ((mode & 1) != 0 || miniFrame != NULL) {
        StoreRecentDockInfo();
        if (miniFrame == NULL) {
            EnterDragMode(TRUE);
            CRuzaBaseControlBar::OnLButtonDown(flags, point);
            return;
        }
        if (miniFrame->GetControlBarCount() == 1) {
            // A bar alone in its frame: the frame drags itself.
            CPoint inFrame = point;
            // Mouse messages carry client coordinates, so the point is converted to those of the
            // frame before it is sent on.
            MapWindowPoints(miniFrame, &inFrame, 1);
            miniFrame->SendMessage(WM_LBUTTONDOWN, flags, MAKELPARAM(inFrame.x, inFrame.y));
            m_bForwardedMouseDown = TRUE;
            return;
        }
        EnterDragMode(TRUE);
        return;
    }
    if ((mode & 2) != 0)
        EnterDragMode(TRUE);
    CRuzaBaseControlBar::OnLButtonDown(flags, point);
}

void CRuzaControlBar::OnMouseMove(UINT flags, CPoint point) {
    if (!m_bDragging) {
        CRuzaBaseControlBar::OnMouseMove(flags, point);
        return;
    }
    CPoint cursor;
    ::GetCursorPos(&cursor);
    if ((GetDockingMode() & 1) != 0) {
        const CPoint delta = cursor - m_dragFrameImpl.GetHotPoint();
        // Windows also sends mouse moves when the cursor has not moved; these would lay out the
        // row for nothing.
        if (delta == CPoint(0, 0))
            return;
        // The drag rectangle, the virtual rectangle and the hot point advance by the same step.
        // From 200 to 205 the delta is 5, and the next one is measured from 205, so no movement is
        // counted twice.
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

void CRuzaControlBar::OnLButtonUp(UINT flags, CPoint point) {
    if (m_bDragging) {
        // FloatControlBar sends RUZA_KEEP_LEFT_BEHIND when a mini frame takes over, and EndDrag
        // then gets FALSE. A real button-up gives TRUE.
        EndDrag(flags != RUZA_KEEP_LEFT_BEHIND);
        if ((GetDockingMode() & 2) != 0 && m_dragFrameImpl.IsDragStarted()) {
            // Copied before EndDrawDragFrame, which ends the outline it comes from.
            const CRect outline = m_dragFrameImpl.GetDragRect();
            m_dragFrameImpl.EndDrawDragFrame(TRUE);
            StoreRecentDockInfo();
            int status = 0;
            CRuzaBaseControlBar* target = ProcessDragMove(&status);
            // With status 0 and a target other than this bar, the bar floats where its outline was
            // dropped. An empty outline gives no place to float to, so the bar stays.
            if (status == 0 && !outline.IsRectEmpty() && target != this) {
                FloatControlBar(outline, RUZA_DM_OUTLINE, TRUE);
                return;
            }
        }
        if (m_pDockBarRow != NULL) {
            CRuzaDockBarRow::Of(m_pDockBarRow)->RepositionBars(FALSE, NULL);
            // Our choice: the cursor's moves across the row during the drag
            // do not stay in the bar's preferred place.
            UpdateVirtualRect();
        }
        return;
    }
    CRuzaMiniFrameWnd* miniFrame = IsFloating() ? CRuzaMiniFrameWnd::Of(GetParentMiniFrame()) : NULL;
    // A visible frame gets the button-up so that it can end the drag it began in OnLButtonDown.
    // m_bCancelNextButtonUp stops this for a single message and is cleared below.
    if (miniFrame != NULL && miniFrame->IsWindowVisible() && !m_bCancelNextButtonUp) {
        CPoint inFrame = point;
        MapWindowPoints(miniFrame, &inFrame, 1);
        miniFrame->SendMessage(WM_LBUTTONUP, flags, MAKELPARAM(inFrame.x, inFrame.y));
        return;
    }
    m_bCancelNextButtonUp = FALSE;
    if (m_pDockBarRow != NULL)
        CRuzaDockBarRow::Of(m_pDockBarRow)->RepositionBars(FALSE, NULL);
    CRuzaBaseControlBar::OnLButtonUp(flags, point);
}

void CRuzaControlBar::OnDestroy() {
    // A bar destroyed in the middle of a drag gives the mouse back.
    if (m_bDragging)
        EndDrag(TRUE);
    // Our choice: a bar leaves its dock bar and row as it dies, so that
    // neither keeps a pointer to it.
    if (m_pParentDockBar != NULL && CRuzaDockBar::Of(m_pParentDockBar)->GetSafeHwnd() != NULL)
        CRuzaDockBar::Of(m_pParentDockBar)->RemoveControlBar(this, TRUE);
    // Cleared before the base class runs, so that nothing later in the destruction reaches the
    // dock bar or row through this bar.
    m_pParentDockBar = NULL;
    m_pDockBarRow = NULL;
    RemoveControlBarFromFrame(this, FALSE, FALSE, FALSE, NULL);
    CRuzaBaseControlBar::OnDestroy();
}

void CRuzaControlBar::OnNcDestroy() {
    // Both removals need the bar's handle or parent, so they come before the base class: CWnd
    // detaches the handle in OnNcDestroy and may delete the object.
    CRuzaMiniFrameWnd::UpdateBarMap(this, FALSE);
    if (CRuzaMiniFrameWnd* miniFrame = CRuzaMiniFrameWnd::Of(GetParentMiniFrame()))
        miniFrame->RemoveControlBar(this, FALSE, FALSE);
    CRuzaBaseControlBar::OnNcDestroy();
}
