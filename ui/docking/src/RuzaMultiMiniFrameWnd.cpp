/*
 * Floats several docking bars in one window and docks them elsewhere as a group. The arrangement
 * lives in m_barContainerManager, while the base frame holds one bar as its hosted bar, so both
 * have to be kept in step. Docking the group notes the panes' window handles, moves the panes and
 * then sends RUZAMSG_CHECKEMPTYMINIFRAME, whose handler destroys the frame or hides it while nodes
 * are still remembered. Window guards tell whether the frame survived such a step. Loading takes
 * two steps: Serialize restores the window and the arrangement, and SetDockState then brings in
 * the bars.
 */
#include "ui/docking/RuzaMultiMiniFrameWnd.h"

#include <algorithm>

#include "afx/app.h"
#include "ui/docking/RuzaBarContainer.h"
#include "ui/docking/RuzaBaseTabbedBar.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/docking/RuzaSlider.h"
#include "ui/foundation/RuzaGlobalUtils.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/toolbars/RuzaBaseTabWnd.h"
#include "ui/toolbars/RuzaBaseControlBar.h"

// The archive creates the frame from its class record, which is why the class needs a default
// constructor. VERSIONABLE_SCHEMA makes the archive pass on a record with a different schema
// number instead of throwing.
IMPLEMENT_SERIAL(CRuzaMultiMiniFrameWnd, CRuzaMiniFrameWnd, VERSIONABLE_SCHEMA | 2)

BEGIN_MESSAGE_MAP(CRuzaMultiMiniFrameWnd, CRuzaMiniFrameWnd)
    ON_WM_CREATE()
    ON_WM_SETFOCUS()
    ON_WM_GETMINMAXINFO()
    ON_REGISTERED_MESSAGE(RUZAMSG_CHECKEMPTYMINIFRAME, &CRuzaMultiMiniFrameWnd::OnCheckEmptyGroup)
    ON_REGISTERED_MESSAGE(RUZA_CHANGEVISUALMANAGER, &CRuzaMultiMiniFrameWnd::OnChangeGroupVisualManager)
END_MESSAGE_MAP()

namespace {
// The control-bar style bit of a bar whose floating frame rolls up.
constexpr DWORD kMultiMiniFrameRollUpStyle = 0x10;
}  // namespace

// With no window remembered as last focused, OnSetFocus starts with the first visible bar.
CRuzaMultiMiniFrameWnd::CRuzaMultiMiniFrameWnd() : m_hWndLastFocused(NULL) {
    m_bIsToolbar = FALSE;
}

int CRuzaMultiMiniFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    // The container manager is created with this frame as its parent, so the window has to exist
    // first. A result of -1 makes window creation fail.
    if (CRuzaMiniFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_barContainerManager.Create(this, NULL);
    return 0;
}

// ---------------------------------------------------------------- counts and look-ups

BOOL CRuzaMultiMiniFrameWnd::CanBeTabbed() const {
    return m_barContainerManager.CanBeAttached();
}

int CRuzaMultiMiniFrameWnd::GetControlBarCount() const {
    return m_barContainerManager.GetBarCount();
}

int CRuzaMultiMiniFrameWnd::GetVisibleBarCount() const {
    return m_barContainerManager.GetVisibleBarCount();
}

// Falls back in three steps: the base frame's hosted bar, then the first visible bar of the group,
// then its first bar even if hidden. The result is NULL when none of these exists, so callers must
// test it.
CRuzaBaseControlBar* CRuzaMultiMiniFrameWnd::GetControlBar() const {
    if (CRuzaBaseControlBar* hosted = CRuzaMiniFrameWnd::GetControlBar())
        return hosted;
    if (CRuzaBaseControlBar* visible = GetFirstVisibleBar())
        return visible;
    return DYNAMIC_DOWNCAST(CRuzaBaseControlBar, m_barContainerManager.GetFirstBar());
}

CRuzaBaseControlBar* CRuzaMultiMiniFrameWnd::GetFirstVisibleBar() const {
    return DYNAMIC_DOWNCAST(CRuzaBaseControlBar, m_barContainerManager.GetFirstVisibleBar());
}

// Appends to the list without clearing it. Handles are collected instead of pointers because
// docking one bar may destroy another; the loops that use the list look each handle up again, and
// FromHandlePermanent gives NULL for a window that has gone.
void CRuzaMultiMiniFrameWnd::GetVisibleBarHandles(CList<HWND, HWND>& handles) const {
    CObList bars;
    m_barContainerManager.AddControlBarsToList(&bars, NULL);
    for (POSITION pos = bars.GetHeadPosition(); pos != NULL;)
        if (auto* bar = DYNAMIC_DOWNCAST(CWnd, bars.GetNext(pos)); bar != NULL && bar->GetSafeHwnd() != NULL)
            handles.AddTail(bar->GetSafeHwnd());
}

// checkVisible concerns the frame's own window; a hidden frame then finds nothing. The tab-area
// and caption results of the search are dropped here, and FindDockTargetAtCursor is the method
// that keeps them.
CRuzaBaseControlBar* CRuzaMultiMiniFrameWnd::ControlBarFromPoint(CPoint point, int sensitivity, BOOL checkVisible) {
    if (checkVisible && (GetStyle() & WS_VISIBLE) == 0)
        return NULL;
    BOOL tabArea = FALSE, caption = FALSE;
    return m_barContainerManager.ControlBarFromPoint(point, sensitivity, TRUE, tabArea, caption);
}

// A single visible bar lends the frame its title, which matches CheckGripperVisibility switching
// off that bar's own gripper. With several visible bars, or none, the application's name is used.
void CRuzaMultiMiniFrameWnd::GetCaptionText(CString& text) const {
    text.Empty();
    if (GetVisibleBarCount() == 1) {
        if (CRuzaBaseControlBar* bar = GetFirstVisibleBar(); bar != NULL && bar->GetSafeHwnd() != NULL)
            bar->GetWindowText(text);
        return;
    }
    if (LPCTSTR name = AfxGetAppName())
        text = name;
}

// One bar of the group is enough, but acceptance must be mutual: the bar has to accept the target
// and the target the bar. An empty group gives FALSE.
BOOL CRuzaMultiMiniFrameWnd::CanBeAttachedTo(CRuzaBaseControlBar* target) const {
    if (target == NULL)
        return FALSE;
    for (POSITION pos = m_barContainerManager.GetBars().GetHeadPosition(); pos != NULL;)
        if (auto* bar = DYNAMIC_DOWNCAST(CRuzaBaseControlBar, m_barContainerManager.GetBars().GetNext(pos));
            bar != NULL && bar->CanAcceptBar(target) && target->CanAcceptBar(bar))
            return TRUE;
    return FALSE;
}

// Computes where a dragged bar would land within this group, and whether the point is on a
// caption. A rolled-up frame shows no panes to dock beside, so it reports an empty rectangle.
void CRuzaMultiMiniFrameWnd::GetCaptionButtonsRect(CRuzaBaseControlBar* dragged, CPoint point, CRect& rect,
                                                   BOOL& onCaption, CRuzaBaseControlBar* target) {
    rect.SetRectEmpty();
    onCaption = FALSE;
    if (IsRolledUp())
        return;
    CRuzaDockingControlBar* found = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, target);
    GetGlobalUtils().CalcExpectedDockedRect(&m_barContainerManager, dragged, point, rect, onCaption, found);
}

// Each converted bar leaves the group, so the loop goes by handle. The check for an empty frame is
// posted, so it runs after the current message and not under the caller's feet.
void CRuzaMultiMiniFrameWnd::ConvertToTabbedDocument() {
    CList<HWND, HWND> handles;
    GetVisibleBarHandles(handles);
    const CRuzaWindowGuard guard(this);
    for (POSITION pos = handles.GetHeadPosition(); pos != NULL;)
        if (auto* bar = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, CWnd::FromHandlePermanent(handles.GetNext(pos))))
            bar->ConvertToTabbedDocument(FALSE);
    if (guard.IsAlive())
        PostMessage(RUZAMSG_CHECKEMPTYMINIFRAME);
}

// The minimum size comes from the arrangement of all panes and not from one bar, and is then
// passed to the base frame's overload.
void CRuzaMultiMiniFrameWnd::OnGetMinMaxInfo(MINMAXINFO* info) {
    CWnd::OnGetMinMaxInfo(info);
    CSize minSize;
    m_barContainerManager.GetMinSize(minSize);
    CRuzaMiniFrameWnd::OnGetMinMaxInfo(minSize, info);
}

// ---------------------------------------------------------------- bars in and out

void CRuzaMultiMiniFrameWnd::AddControlBar(CRuzaBaseControlBar* bar) {
    // Takes a bar only into an empty group, where no position is needed. Further bars come in
    // through methods that know their place, such as InsertDraggedBar and DockMultiMiniFrame.
    if (bar != NULL && m_barContainerManager.IsEmpty()) {
        m_barContainerManager.AddControlBar(bar);
        CRuzaMiniFrameWnd::AddControlBar(bar);
    }
    IsRollDown();
}

// Takes the bar out of the arrangement and then updates the base frame: in an emptied group the
// base forgets the bar, otherwise the first remaining bar becomes its replacement.
// destroyWhenEmpty decides whether an empty frame may close.
BOOL CRuzaMultiMiniFrameWnd::RemoveControlBar(CRuzaBaseControlBar* bar, BOOL destroyWhenEmpty, BOOL) {
    if (auto* docking = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, bar)) {
        m_barContainerManager.RemoveControlBar(docking);
        if (m_barContainerManager.IsEmpty()) {
            CRuzaMiniFrameWnd::RemoveControlBar(bar, FALSE, FALSE);
            if (CRuzaMiniFrameWnd::GetControlBar() == NULL)
                m_pHostedBar = DYNAMIC_DOWNCAST(CRuzaBaseControlBar, m_barContainerManager.GetFirstBar());
        } else {
            CRuzaMiniFrameWnd::ReplaceControlBar(
                bar, DYNAMIC_DOWNCAST(CRuzaBaseControlBar, m_barContainerManager.GetFirstBar()));
        }
    }
    // The frame stays: the bar that left gets its gripper back, since it may have been switched
    // off while it was the only visible one, and the others share the freed space.
    if (!destroyWhenEmpty || !m_barContainerManager.IsEmpty()) {
        if (bar != NULL && bar->GetSafeHwnd() != NULL)
            bar->EnableGripper(TRUE);
        AdjustLayout();
        if (m_hWnd != NULL)
            SendMessage(WM_NCPAINT);
    } else if (m_hWnd != NULL) {
        // Posted and not sent, so the frame is not destroyed while its caller is still working
        // with it.
        PostMessage(RUZAMSG_CHECKEMPTYMINIFRAME);
    }
    // The bar that left may have been the last one with the roll-up style.
    IsRollUp();
    return TRUE;
}

void CRuzaMultiMiniFrameWnd::ReplaceControlBar(CRuzaBaseControlBar* oldBar, CRuzaBaseControlBar* newBar) {
    m_barContainerManager.ReplaceControlBar(oldBar, newBar);
    // The hosted bar and the floating-bar map follow.
    CRuzaMiniFrameWnd::ReplaceControlBar(oldBar, newBar);
    IsRollDown();
}

BOOL CRuzaMultiMiniFrameWnd::OnDockBarAdded(CRuzaDockingControlBar* bar) {
    // In this class the map is updated with TRUE for a bar that comes into the frame and with
    // FALSE for one that leaves it.
    UpdateBarMap(bar, TRUE);
    return TRUE;
}

void CRuzaMultiMiniFrameWnd::CheckGripperVisibility() {
    // The frame's caption already stands for a single visible bar, so that bar's gripper would be
    // a second caption. With two or more visible, each needs its own to be told apart and dragged.
    // A hidden frame is left until it is shown.
    if (m_hWnd == NULL || (GetStyle() & WS_VISIBLE) == 0)
        return;
    if (GetVisibleBarCount() == 1) {
        if (CRuzaBaseControlBar* bar = GetFirstVisibleBar())
            bar->EnableGripper(FALSE);
    } else {
        m_barContainerManager.EnableGrippers(TRUE);
    }
}

// Follows one bar being shown or hidden. The containers are updated first, because the frame hides
// when the root container has nothing visible left; grippers come before the layout, since they
// affect the space inside a pane.
void CRuzaMultiMiniFrameWnd::OnShowControlBar(CRuzaDockingControlBar* bar, BOOL show) {
    m_barContainerManager.UpdateVisibility(bar, show);
    if (show) {
        ShowWindow(SW_SHOWNA);
        IsRollDown();
    } else {
        if (!m_barContainerManager.IsRootContainerVisible())
            ShowWindow(SW_HIDE);
        IsRollUp();
    }
    CheckGripperVisibility();
    AdjustLayout();
    // SWP_FRAMECHANGED makes the system recalculate the non-client area without moving or resizing
    // the window.
    SetWindowPos(NULL, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

LRESULT CRuzaMultiMiniFrameWnd::OnChangeGroupVisualManager(WPARAM wParam, LPARAM lParam) {
    const CRuzaWindowGuard guard(this);
    CRuzaMiniFrameWnd::OnChangeVisualManager(wParam, lParam);
    // The base handler may run code that destroys this frame, after which m_barContainerManager
    // must not be read.
    if (!guard.IsAlive())
        return 0;
    // Every bar of the group passes it to its windows; a bar is taken by
    // handle, any may go while it hears of the change.
    const CObList& bars = m_barContainerManager.GetBars();
    CList<HWND, HWND> handles;
    for (POSITION pos = bars.GetHeadPosition(); pos != NULL;)
        if (auto* bar = DYNAMIC_DOWNCAST(CWnd, bars.GetNext(pos)); bar != NULL && bar->GetSafeHwnd() != NULL)
            handles.AddTail(bar->GetSafeHwnd());
    for (POSITION pos = handles.GetHeadPosition(); pos != NULL;)
        if (CWnd* bar = CWnd::FromHandlePermanent(handles.GetNext(pos)))
            bar->SendMessageToDescendants(RUZA_CHANGEVISUALMANAGER, wParam, lParam, TRUE, FALSE);
    return 0;
}

void CRuzaMultiMiniFrameWnd::OnBarRecalcLayout() {
    m_barContainerManager.RemoveNonValidBars();
}

// Despite its name this answers no question: it enables rolling up as soon as one bar has the
// style bit. It does not disable, which is the part of IsRollUp, so it is called after bars come
// in.
void CRuzaMultiMiniFrameWnd::IsRollDown() {
    CObList bars;
    m_barContainerManager.AddControlBarsToList(&bars, NULL);
    for (POSITION pos = bars.GetHeadPosition(); pos != NULL;)
        if (auto* bar = DYNAMIC_DOWNCAST(CRuzaBaseControlBar, bars.GetNext(pos));
            bar != NULL && (bar->GetControlBarStyle() & kMultiMiniFrameRollUpStyle) != 0) {
            EnableRollUp();
            return;
        }
}

// The counterpart, called after a bar leaves or hides: one remaining bar with the style bit keeps
// rolling up enabled, and without such a bar it is disabled.
void CRuzaMultiMiniFrameWnd::IsRollUp() {
    CObList bars;
    m_barContainerManager.AddControlBarsToList(&bars, NULL);
    for (POSITION pos = bars.GetHeadPosition(); pos != NULL;)
        if (auto* bar = DYNAMIC_DOWNCAST(CRuzaBaseControlBar, bars.GetNext(pos));
            bar != NULL && (bar->GetControlBarStyle() & kMultiMiniFrameRollUpStyle) != 0)
            return;
    DisableRollUp();
}

// Moves and resizes nothing; SWP_FRAMECHANGED has each bar's non-client area recalculated.
void CRuzaMultiMiniFrameWnd::UpdateBarFrames() {
    for (POSITION pos = m_barContainerManager.GetBars().GetHeadPosition(); pos != NULL;)
        if (auto* bar = DYNAMIC_DOWNCAST(CWnd, m_barContainerManager.GetBars().GetNext(pos));
            bar != NULL && bar->GetSafeHwnd() != NULL)
            bar->SetWindowPos(NULL, 0, 0, 0, 0,
                              SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// ---------------------------------------------------------------- layout and state

void CRuzaMultiMiniFrameWnd::AdjustLayout() {
    if (m_hWnd == NULL)
        return;
    CRect client;
    GetClientRect(client);
    // The panes are moved together in one deferred batch; 20 is a starting capacity that the
    // system enlarges as needed. The handle goes by pointer because each deferral may replace it,
    // and it is NULL after a failure, when there is nothing left to end.
    HDWP hdwp = ::BeginDeferWindowPos(20);
    m_barContainerManager.ResizeBarContainers(client, &hdwp);
    if (hdwp != NULL)
        ::EndDeferWindowPos(hdwp);
    if (!CRuzaDockManager::m_bMinSizeHandling)
        return;
    CRect group;
    m_barContainerManager.GetWindowRect(group);
    // The frame grows by what the panes lack and does not shrink here: with a client area of 300
    // by 200 and a group of 340 by 180, dx is 40 and dy 0, so the window becomes 40 wider and
    // keeps its height.
    const int dx = std::max(0, group.Width() - client.Width());
    const int dy = std::max(0, group.Height() - client.Height());
    if (dx > 0 || dy > 0) {
        CRect window;
        GetWindowRect(window);
        SetWindowPos(NULL, 0, 0, window.Width() + dx, window.Height() + dy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

BOOL CRuzaMultiMiniFrameWnd::SaveState(LPCTSTR profile, UINT id) {
    BOOL ok = TRUE;
    for (POSITION pos = m_barContainerManager.GetBars().GetHeadPosition(); pos != NULL;)
        if (auto* bar = DYNAMIC_DOWNCAST(CRuzaBaseControlBar, m_barContainerManager.GetBars().GetNext(pos)))
            ok = bar->SaveState(profile, (int)id, (UINT)-1) && ok;
    return TRUE;
}

BOOL CRuzaMultiMiniFrameWnd::LoadState(LPCTSTR profile, UINT id) {
    for (POSITION pos = m_barContainerManager.GetBars().GetHeadPosition(); pos != NULL;)
        if (auto* bar = DYNAMIC_DOWNCAST(CRuzaBaseControlBar, m_barContainerManager.GetBars().GetNext(pos)))
            bar->LoadState(profile, (int)id, (UINT)-1);
    return TRUE;
}

// The record
void CRuzaMultiMiniFrameWnd::Serialize(CArchive& ar) {
    // Loading: the base record makes the window (and with it the group's
    // root); a group record that throws then leaves a window the reader
    // destroys.
    CRuzaMiniFrameWnd::Serialize(ar);
    // The group's part follows the base record in both directions, so storing and loading stay in
    // the same order.
    m_barContainerManager.Serialize(ar);
}

// Remembers which container held the bar and on which side, so that DockRecentControlBar can put
// it back there. GetInfo(FALSE) is the same entry that method reads. A bar that is not in the
// group leaves the stored information unchanged.
void CRuzaMultiMiniFrameWnd::StoreRecentDockSiteInfo(CRuzaBaseControlBar* bar) {
    auto* docking = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, bar);
    BOOL isLeft = FALSE;
    CRuzaBarContainer* node = docking != NULL ? m_barContainerManager.FindContainer(docking, isLeft) : NULL;
    if (node == NULL)
        return;
    docking->RecentDockInfo().GetInfo(FALSE).m_bIsRecentLeftBar = isLeft;
    docking->RecentDockInfo().StoreDockInfo(node);
}

// As above, but for a bar that was a tab: the container looked up is that of the tabbed bar,
// because the tab itself has no container of its own. The side tells DockRecentControlBar which of
// the container's two bars to join.
void CRuzaMultiMiniFrameWnd::StoreRecentTabRelatedInfo(CRuzaDockingControlBar* bar,
                                                       CRuzaDockingControlBar* tabbedBar) {
    BOOL isLeft = FALSE;
    CRuzaBarContainer* node =
        bar != NULL && tabbedBar != NULL ? m_barContainerManager.FindContainer(tabbedBar, isLeft) : NULL;
    if (node == NULL)
        return;
    bar->RecentDockInfo().GetInfo(FALSE).m_bIsRecentLeftBar = isLeft;
    bar->RecentDockInfo().StoreDockInfo(node, tabbedBar);
}

// All control bars in the list get the same rectangle, that of the whole frame. The restore
// rectangle is preferred, so a frame that is not at its normal size does not pass that size on.
void CRuzaMultiMiniFrameWnd::StoreRecentRect() {
    const CRect restore = GetRestoreRect();
    if (!restore.IsRectEmpty())
        m_rectRecentFloatingRect = restore;
    else if (m_hWnd != NULL)
        GetWindowRect(m_rectRecentFloatingRect);
    CObList bars;
    m_barContainerManager.AddControlBarsToList(&bars, NULL);
    for (POSITION pos = bars.GetHeadPosition(); pos != NULL;)
        if (auto* bar = DYNAMIC_DOWNCAST(CRuzaControlBar, bars.GetNext(pos)))
            bar->RecentDockInfo().SetRecentFloatingRect(m_rectRecentFloatingRect);
}

void CRuzaMultiMiniFrameWnd::CloseMiniFrame() {
    // Closing hides the frame and its bars and destroys nothing, so the arrangement is still there
    // when a bar is shown again.
    if (!CanClose())
        return;
    ShowWindow(SW_HIDE);
    m_barContainerManager.HideAll();
}

// ---------------------------------------------------------------- docking the group

BOOL CRuzaMultiMiniFrameWnd::DockFrame(int state, CWnd* target, int dockMethod) {
    // Docks the whole group and returns FALSE when it did, TRUE when the frame stays floating.
    // Without a target bar it goes to the frame edge; state 2 turns the panes into tabs of the
    // target; otherwise the arrangement is docked beside the target as one piece.
    auto* targetBar = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, target);
    if (state == 0 || (state == 2 && (targetBar == NULL || !targetBar->CanBeAttached())))
        return TRUE;
    CRuzaDockManager* manager = GetDockManagerOfFrame();
    if (manager == NULL)
        return TRUE;
    auto* firstVisible = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, GetFirstVisibleBar());
    CPoint cursor;
    ::GetCursorPos(&cursor);
    CList<HWND, HWND> handles;
    {
        CObList bars;
        m_barContainerManager.AddControlBarsToList(&bars, NULL);
        for (POSITION pos = bars.GetHeadPosition(); pos != NULL;)
            if (auto* bar = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, bars.GetNext(pos))) {
                // The panes note their present places before anything moves, since the containers
                // that describe those places are taken apart by docking.
                bar->StoreRecentDockInfo();
                handles.AddTail(bar->GetSafeHwnd());
            }
    }
    if (targetBar == NULL)
        return DockGroupToEdge(manager, cursor, handles, firstVisible, dockMethod);
    // The first bar speaks for the group, and acceptance has to be mutual.
    auto* firstBar = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, m_barContainerManager.GetFirstBar());
    if (firstBar == NULL || !firstBar->CanAcceptBar(targetBar) || !targetBar->CanAcceptBar(firstBar))
        return TRUE;

    const CRuzaWindowGuard guard(this);
    if (state == 2) {
        // Every visible pane becomes a tab of the target.
        for (POSITION pos = handles.GetHeadPosition(); pos != NULL;) {
            auto* bar = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, CWnd::FromHandlePermanent(handles.GetNext(pos)));
            // Attaching one pane can destroy another or the frame itself, so both are checked on
            // each round.
            if (bar == NULL || !guard.IsAlive())
                continue;
            UpdateBarMap(bar, FALSE);
            bar->AttachToTabWnd(targetBar, dockMethod, TRUE, NULL);
        }
        // The emptied frame is hidden and put back at its last floating place without redrawing,
        // so that it does not flash there. The check that follows may destroy it, so it comes
        // last.
        if (guard.IsAlive()) {
            ShowWindow(SW_HIDE);
            const CRect back = m_rectRecentFloatingRect;
            if (!back.IsRectEmpty())
                SetWindowPos(NULL, back.left, back.top, back.Width(), back.Height(),
                             SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
            if (IsInDragMode())
                LeaveDragMode();
            SendMessage(RUZAMSG_CHECKEMPTYMINIFRAME);
        }
        // The panes went: that is done, and each takes its after-dock step.
        for (POSITION pos = handles.GetHeadPosition(); pos != NULL;)
            if (auto* bar =
                    DYNAMIC_DOWNCAST(CRuzaDockingControlBar, CWnd::FromHandlePermanent(handles.GetNext(pos))))
                bar->OnAfterDockFromMiniFrame();
        return FALSE;
    }

    DWORD alignment = 0;
    // The side of the target is taken from the cursor position; a cursor that points to no side
    // leaves the group floating.
    if (!GetGlobalUtils().GetDockAlignmentAtPoint(cursor, targetBar, CRuzaDockManager::m_nDockSensitivity, NULL,
                                                  FALSE, alignment, CBRS_ALIGN_ANY))
        return TRUE;
    // The whole container manager is handed over, so the panes keep their arrangement among
    // themselves.
    if (!targetBar->DockContainer(m_barContainerManager, alignment, dockMethod))
        return TRUE;
    return FinishGroupDock(handles, firstVisible, targetBar, dockMethod);
}

// Common end of docking beside a target and at the frame edge. The panes are already in place;
// what remains is the map, the emptied frame, a continuing mouse drag and the layout. target is
// NULL for the edge, and the first visible pane then adjusts the layout. It returns FALSE, which
// DockFrame passes on as docked.
BOOL CRuzaMultiMiniFrameWnd::FinishGroupDock(const CList<HWND, HWND>& handles, CRuzaDockingControlBar* firstVisible,
                                             CRuzaDockingControlBar* target, int dockMethod) {
    for (POSITION pos = handles.GetHeadPosition(); pos != NULL;)
        if (auto* bar = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, CWnd::FromHandlePermanent(handles.GetNext(pos))))
            UpdateBarMap(bar, FALSE);
    // The emptied frame goes, or waits hidden at its floating place.
    const CRuzaWindowGuard guard(this);
    // Sent and not posted, so the frame's fate is settled before the guard is asked in the next
    // step.
    SendMessage(RUZAMSG_CHECKEMPTYMINIFRAME);
    if (guard.IsAlive())
        MoveToRecentFloatingRect();
    // In immediate docking the mouse button is still down, so the drag goes on with the pane the
    // user sees first. Other docking methods end here.
    if (dockMethod == RUZA_DM_MOUSE && CRuzaWindowGuard::HasLiveWindow(firstVisible))
        firstVisible->EnterDragMode(FALSE);
    if (CRuzaWindowGuard::HasLiveWindow(target))
        target->RecalcLayout();
    else if (CRuzaWindowGuard::HasLiveWindow(firstVisible))
        firstVisible->AdjustDockingLayout(NULL);
    if (guard.IsAlive())
        IsRollDown();
    for (POSITION pos = handles.GetHeadPosition(); pos != NULL;)
        if (auto* bar = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, CWnd::FromHandlePermanent(handles.GetNext(pos))))
            bar->OnAfterDockFromMiniFrame();
    return FALSE;
}

void CRuzaMultiMiniFrameWnd::MoveToRecentFloatingRect() {
    // Does nothing as long as no floating place has been stored.
    const CRect& back = m_rectRecentFloatingRect;
    if (!back.IsRectEmpty())
        SetWindowPos(NULL, back.left, back.top, back.Width(), back.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

CRuzaDockingControlBar* CRuzaMultiMiniFrameWnd::DockToTarget(BOOL* docked) {
    *docked = FALSE;
    // The group's version of the outline drop. It returns NULL in all cases, so the caller learns
    // of success through docked alone.
    if (!CanDock())
        return NULL;
    CList<HWND, HWND> handles;
    GetVisibleBarHandles(handles);
    // Docking hides windows and changes their parents, which can move the focus; it is put back if
    // its window still exists.
    const HWND focus = ::GetFocus();
    CRuzaDockingControlBar* target = CRuzaDockingControlBar::Of(GetDragFrameImpl().GetFinalTarget());
    const int state = GetDragFrameImpl().IsDockToTab() ? 2 : 1;
    auto* otherGroup = target != NULL ? DYNAMIC_DOWNCAST(CRuzaMultiMiniFrameWnd, CRuzaMiniFrameWnd::Of(target->GetParentMiniFrame(TRUE)))
                                      : NULL;
    // A target inside another floating group is handled by that group, which takes these panes in;
    // any other target goes to DockFrame. Both return FALSE for success, hence the negation.
    if (otherGroup != NULL && otherGroup != this)
        *docked = !otherGroup->DockMultiMiniFrame(this, RUZA_DM_OUTLINE);
    else
        *docked = !DockFrame(state, target, RUZA_DM_OUTLINE);
    if (focus != NULL && ::IsWindow(focus))
        ::SetFocus(focus);
    if (*docked)
        for (POSITION pos = handles.GetHeadPosition(); pos != NULL;)
            if (auto* bar =
                    DYNAMIC_DOWNCAST(CRuzaDockingControlBar, CWnd::FromHandlePermanent(handles.GetNext(pos))))
                bar->OnAfterDockFromMiniFrame();
    return NULL;
}

BOOL CRuzaMultiMiniFrameWnd::DockGroupToEdge(CRuzaDockManager* manager, CPoint cursor,
                                             const CList<HWND, HWND>& handles, CRuzaDockingControlBar* firstVisible,
                                             int dockMethod) {
    // Docks the group at an edge of the main frame by giving it a slider of its own there. Nothing
    // is changed until the cursor is known to be near the dock site, so the early returns leave
    // the frame floating as it was.
    DWORD alignment = 0;
    BOOL outer = FALSE;
    CFrameWnd* site = manager->GetDockSiteFrameWnd();
    if (site == NULL || handles.IsEmpty() || !manager->IsPointNearDockSite(cursor, alignment, outer))
        return TRUE;
    CRuzaSlider* slider = CRuzaDockingControlBar::CreateDefaultSlider(alignment, site, NULL);
    if (slider == NULL)
        return TRUE;
    slider->SetBarAlignment(alignment);
    // Docked panes no longer have the frame's caption, so each needs its gripper, even one that
    // had been alone.
    m_barContainerManager.EnableGrippers(TRUE);
    CRect rect;
    m_barContainerManager.GetWindowRect(rect);
    ScreenToClient(rect);
    // The group's present size is fitted to the client area and the panes are laid out in it
    // before the slider takes over the arrangement.
    manager->AdjustRectToClientArea(rect, alignment);
    m_barContainerManager.ResizeBarContainers(rect, NULL);
    if (!slider->AddContainerManager(m_barContainerManager, outer)) {
        // The group was refused; the new slider goes again, so that no empty one is left at the
        // edge.
        slider->DestroyWindow();
        return TRUE;
    }
    manager->AddControlBar(slider, !outer, FALSE, outer);
    return FinishGroupDock(handles, firstVisible, NULL, dockMethod);
}

void CRuzaMultiMiniFrameWnd::DockToRecentPos() {
    if (!GetRestoreRect().IsRectEmpty())
        Restore();
    CList<HWND, HWND> handles;
    GetVisibleBarHandles(handles);
    // All panes note their places before the first one docks; done in a single loop, the later
    // ones would record an arrangement that had already changed.
    for (POSITION pos = handles.GetHeadPosition(); pos != NULL;)
        if (auto* bar = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, CWnd::FromHandlePermanent(handles.GetNext(pos))))
            bar->StoreRecentDockInfo();
    const CRuzaWindowGuard guard(this);
    // Fetched before docking, because the layout pass below runs even if the frame no longer
    // exists.
    CRuzaDockManager* manager = GetDockManagerOfFrame();
    for (POSITION pos = handles.GetHeadPosition(); pos != NULL;) {
        auto* bar = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, CWnd::FromHandlePermanent(handles.GetNext(pos)));
        if (bar == NULL)
            continue;
        UpdateBarMap(bar, FALSE);
        bar->DockControlBar(NULL, NULL, RUZA_DM_DBLCLICK);
    }
    if (manager != NULL)
        GetGlobalUtils().ForceAdjustLayout(manager, FALSE, FALSE, FALSE);
    if (guard.IsAlive())
        SendMessage(RUZAMSG_CHECKEMPTYMINIFRAME);
}

BOOL CRuzaMultiMiniFrameWnd::DockBarToRecentPos(CRuzaDockingControlBar* bar) {
    if (bar == NULL)
        return FALSE;
    // Docks one pane of the group and leaves the others floating; the result is that of the pane's
    // own docking.
    UpdateBarMap(bar, FALSE);
    return bar->DockControlBar(NULL, NULL, RUZA_DM_DBLCLICK);
}

BOOL CRuzaMultiMiniFrameWnd::FindDockTargetAtCursor(DockTargetAtCursor& found) {
    CPoint cursor;
    ::GetCursorPos(&cursor);
    return GetGlobalUtils().FindDockTarget(&m_barContainerManager, cursor, found.targetWnd, found.alignment,
                                           found.tabArea, found.caption);
}

BOOL CRuzaMultiMiniFrameWnd::DockMultiMiniFrame(CRuzaMultiMiniFrameWnd* other, int method) {
    // Takes the panes of another floating group into this one, at the place under the cursor. TRUE
    // means nothing was moved, FALSE that the panes are here, as with DockFrame.
    if (other == NULL || other == this)
        return TRUE;
    // The other group's first visible pane decides whether docking is allowed at all, and it is
    // also the pane that carries on a mouse drag at the end.
    auto* otherFirst = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, other->GetFirstVisibleBar());
    if (otherFirst == NULL || (otherFirst->GetEnabledAlignment() & CBRS_ALIGN_ANY) == 0)
        return TRUE;
    DockTargetAtCursor found;
    if (!FindDockTargetAtCursor(found))
        return TRUE;
    auto* target = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, found.targetWnd);
    if (target == NULL)
        return TRUE;
    CList<HWND, HWND> handles;
    // Noted before the transfer, since the other group no longer lists these panes afterwards.
    other->GetVisibleBarHandles(handles);
    BOOL done = FALSE;
    // Over a tab area or a caption the panes become tabs of the target; elsewhere the other
    // arrangement is inserted whole on the side given by the alignment.
    if (found.tabArea || found.caption) {
        for (POSITION pos = handles.GetHeadPosition(); pos != NULL;)
            if (auto* bar = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, CWnd::FromHandlePermanent(handles.GetNext(pos))))
                UpdateBarMap(bar, FALSE);
        done = m_barContainerManager.AddContainerManagerToTabWnd(target, other->m_barContainerManager);
    } else {
        done = m_barContainerManager.InsertContainerManager(target, found.alignment, other->m_barContainerManager,
                                                            TRUE);
        if (done)
            for (POSITION pos = handles.GetHeadPosition(); pos != NULL;)
                if (auto* bar = DYNAMIC_DOWNCAST(CRuzaControlBar, CWnd::FromHandlePermanent(handles.GetNext(pos)))) {
                    // Inserting moves the containers; the windows still need this frame as their
                    // parent and an entry in its map.
                    bar->SetParent(this);
                    UpdateBarMap(bar, TRUE);
                }
    }
    if (!done)
        return TRUE;
    const CRuzaWindowGuard otherGuard(other);
    // The other frame, now without panes, destroys or hides itself; if it survives, it waits at
    // its last floating place.
    other->SendMessage(RUZAMSG_CHECKEMPTYMINIFRAME);
    if (otherGuard.IsAlive())
        other->MoveToRecentFloatingRect();
    AdjustLayout();
    CheckGripperVisibility();
    // A mouse drag goes on with the pane that came first.
    if (method == RUZA_DM_MOUSE && CRuzaWindowGuard::HasLiveWindow(otherFirst))
        otherFirst->EnterDragMode(TRUE);
    IsRollDown();
    return FALSE;
}

BOOL CRuzaMultiMiniFrameWnd::InsertDraggedBar(CRuzaDockingControlBar* bar) {
    if (bar == NULL)
        return TRUE;
    DockTargetAtCursor found;
    // Inserting needs both a neighbour and a side of it. Without them the bar is left as it was,
    // and TRUE reports that.
    if (!FindDockTargetAtCursor(found) || found.targetWnd == NULL || found.alignment == 0)
        return TRUE;
    // The bar leaves its old place and becomes a child of this frame before it gets a position
    // among the panes.
    bar->UndockControlBar(FALSE);
    bar->SetParent(this);
    if (m_barContainerManager.InsertControlBar(bar, found.targetWnd, found.alignment)) {
        UpdateBarMap(bar, TRUE);
        CheckGripperVisibility();
        AdjustLayout();
        // The title may change with the number of visible bars, so the caption is painted again.
        SendMessage(WM_NCPAINT);
    }
    IsRollDown();
    if (bar->GetSafeHwnd() != NULL && (bar->GetStyle() & WS_VISIBLE) != 0)
        bar->SetFocus();
    AdjustLayout();
    return FALSE;
}

BOOL CRuzaMultiMiniFrameWnd::DockRecentControlBar(CRuzaDockingControlBar* bar) {
    if (bar == NULL)
        return FALSE;
    // Puts a bar back where it last was in this group. There are three cases: it had a container
    // of its own, it was a tab in another bar's container, or no floating place is remembered. The
    // last returns FALSE, and the caller has to find a place for it.
    CRuzaRecentContainerInfo& floating = bar->RecentDockInfo().GetInfo(FALSE);
    if (CRuzaBarContainer* node = CRuzaBarContainer::Of(floating.m_pRecentBarContainer)) {
        bar->SetParent(this);
        UpdateBarMap(bar, TRUE);
        CWnd* result = m_barContainerManager.AddRecentControlBar(bar, node);
        // A frame that had been emptied and kept hidden has no hosted bar; the returning one fills
        // that role.
        if (CRuzaMiniFrameWnd::GetControlBar() == NULL)
            m_pHostedBar = DYNAMIC_DOWNCAST(CRuzaBaseControlBar, result);
        // If it is the only visible bar, the frame goes back to its last floating place before it
        // is shown.
        if (GetVisibleBarCount() == 1 && result == bar)
            MoveToRecentFloatingRect();
        if (auto* shown = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, result))
            OnShowControlBar(shown, TRUE);
    } else if (CRuzaBarContainer* tabNode = CRuzaBarContainer::Of(floating.m_pRecentTabContainer)) {
        bar->SetParent(this);
        UpdateBarMap(bar, TRUE);
        // The container is shared by two sides, and the stored flag picks the one the bar was
        // tabbed with. If no bar is on that side any more, the bar takes a place in the container
        // itself.
        CRuzaDockingControlBar* side = floating.m_bIsRecentLeftBar ? tabNode->GetLeftBar() : tabNode->GetRightBar();
        if (side != NULL) {
            bar->AttachToTabWnd(side, RUZA_DM_DBLCLICK, TRUE, NULL);
            side->ShowControlBar(TRUE, FALSE, TRUE);
            AdjustLayout();
        } else {
            m_barContainerManager.AddRecentControlBar(bar, tabNode);
            OnShowControlBar(bar, TRUE);
        }
    } else {
        return FALSE;
    }
    IsRollDown();
    return TRUE;
}

// ---------------------------------------------------------------- applying a loaded layout

BOOL CRuzaMultiMiniFrameWnd::SetDockState(CRuzaDockManager* manager) {
    // Second step of loading: the arrangement from the archive is matched with the real bars,
    // which may still be docked, tabbed or hidden elsewhere. FALSE means this frame was destroyed
    // on the way.
    if (m_barContainerManager.IsEmpty()) {
        PostMessage(RUZAMSG_CHECKEMPTYMINIFRAME);
        return TRUE;
    }
    if (manager == NULL)
        manager = GetDockManagerOfFrame();
    // The owner serves as the interim parent for bars taken out of tabbed bars. The handle is the
    // one that Serialize stored, if there is one.
    CWnd* ownerFrame = m_hWndOwner != NULL ? CWnd::FromHandlePermanent(m_hWndOwner) : GetOwner();
    // The list is walked by window: taking a tab from one tabbed bar of the
    // group may destroy another of the same list.
    CList<HWND, HWND> handles;
    for (POSITION pos = m_barContainerManager.GetBars().GetHeadPosition(); pos != NULL;)
        if (auto* bar = DYNAMIC_DOWNCAST(CWnd, m_barContainerManager.GetBars().GetNext(pos)))
            handles.AddTail(bar->GetSafeHwnd());
    const CRuzaWindowGuard guard(this);
    CList<HWND, HWND> emptyTabbed;
    for (POSITION pos = handles.GetHeadPosition(); pos != NULL && guard.IsAlive();) {
        const HWND hwnd = handles.GetNext(pos);
        CWnd* wnd = ::IsWindow(hwnd) ? CWnd::FromHandlePermanent(hwnd) : NULL;
        if (wnd == NULL)
            continue;
        if (auto* tabbed = DYNAMIC_DOWNCAST(CRuzaBaseTabbedBar, wnd)) {
            GatherLoadedTabs(tabbed, manager, ownerFrame);
            // Gathering tabs can destroy the tabbed bar itself, so its pointer is used again only
            // while its window exists.
            if (!::IsWindow(hwnd))
                continue;
            if (tabbed->GetTabsNum() > 0) {
                tabbed->GetUnderlinedWindow()->SetActiveTab(0);
                tabbed->RecalcLayout();
            } else {
                // A tabbed bar that received no tabs is set aside and removed after the loop, so
                // the group is not taken apart while its bars are being visited.
                emptyTabbed.AddTail(hwnd);
            }
            continue;
        }
        if (auto* bar = DYNAMIC_DOWNCAST(CRuzaControlBar, wnd))
            TakeLoadedBar(bar, ownerFrame);
    }
    if (!guard.IsAlive())
        return FALSE;
    for (POSITION pos = emptyTabbed.GetHeadPosition(); pos != NULL;) {
        const HWND hwnd = emptyTabbed.GetNext(pos);
        if (auto* tabbed = DYNAMIC_DOWNCAST(CRuzaBaseControlBar, CWnd::FromHandlePermanent(hwnd))) {
            RemoveControlBar(tabbed, FALSE, TRUE);
            // RemoveControlBar takes the bar out of the arrangement; a window that is still there
            // afterwards is destroyed separately.
            if (::IsWindow(hwnd))
                ::DestroyWindow(hwnd);
        }
    }
    if (!guard.IsAlive())
        return FALSE;
    if (m_barContainerManager.IsEmpty()) {
        SendMessage(RUZAMSG_CHECKEMPTYMINIFRAME);
        return TRUE;
    }
    ShowLoadedBars();
    return TRUE;
}

// A tabbed bar of the group takes back the tabs the layout lists for it,
// from wherever they are now.
void CRuzaMultiMiniFrameWnd::GatherLoadedTabs(CRuzaBaseTabbedBar* tabbed, CRuzaDockManager* manager,
                                              CWnd* ownerFrame) {
    // The list of tab ids is copied before use, because moving bars about can change or free the
    // container it belongs to. The tabbed bar is tracked by its handle for the same reason.
    const HWND hwnd = tabbed->GetSafeHwnd();
    BOOL isLeft = FALSE;
    CRuzaBarContainer* node = m_barContainerManager.FindContainer(tabbed, isLeft);
    const CList<UINT, UINT>* ids = node != NULL ? node->GetTabIdList(tabbed) : NULL;
    CList<UINT, UINT> tabIds;
    if (ids != NULL)
        tabIds.AddTail(ids);
    for (POSITION idPos = tabIds.GetHeadPosition(); idPos != NULL && ::IsWindow(hwnd);) {
        auto* bar = DYNAMIC_DOWNCAST(CRuzaDockingControlBar,
                                     manager != NULL ? manager->FindBarByID(tabIds.GetNext(idPos), TRUE) : NULL);
        if (bar == NULL || bar == tabbed)
            continue;
        if (bar->IsAutoHideMode())
            bar->SetAutoHideMode(FALSE, CBRS_ALIGN_ANY, NULL, TRUE);
        if (CRuzaBaseTabbedBar* holder =
                DYNAMIC_DOWNCAST(CRuzaBaseTabbedBar, bar->IsTabbed() ? bar->GetParent()->GetParent() : NULL)) {
            // The tab is already where the layout wants it, so taking it out and adding it again
            // would only risk closing the tabbed bar.
            if (holder == tabbed)
                continue;
            // The parent is changed first: if the old tabbed bar closes with its last tab, a bar
            // that is still its child would be destroyed too.
            bar->SetParent(ownerFrame);
            holder->RemoveControlBar(bar);
        } else {
            // A bar that is not a tab is floated for a moment to detach it from its present place.
            // The 10 by 10 rectangle hardly matters, since the bar becomes a tab right after.
            bar->FloatControlBar(CRect(0, 0, 10, 10), CRuzaDockingControlBar::RUZA_DM_RECENT_SHOW, FALSE);
        }
        CRuzaMiniFrameWnd* other = CRuzaMiniFrameWnd::Of(bar->GetParentMiniFrame(TRUE));
        if (other == this)
            other = NULL;
        // The handle is noted before the bar is removed, because the other frame may not exist
        // afterwards. Its check for emptiness is posted, so it closes after this loading step.
        const HWND otherHwnd = other != NULL ? other->GetSafeHwnd() : NULL;
        if (other != NULL)
            other->RemoveControlBar(bar, FALSE, FALSE);
        if (::IsWindow(hwnd))
            bar->AttachToTabWnd(tabbed, 0, FALSE, NULL);
        if (otherHwnd != NULL && ::IsWindow(otherHwnd))
            ::PostMessage(otherHwnd, RUZAMSG_CHECKEMPTYMINIFRAME, 0, 0);
    }
}

// A plain bar of the group leaves a tabbed bar or auto-hide mode and comes
// into this frame at its recent floating place.
void CRuzaMultiMiniFrameWnd::TakeLoadedBar(CRuzaControlBar* bar, CWnd* ownerFrame) {
    if (CRuzaBaseTabbedBar* holder =
            DYNAMIC_DOWNCAST(CRuzaBaseTabbedBar, bar->IsTabbed() ? bar->GetParent()->GetParent() : NULL)) {
        // The new parent comes before the removal, for the same reason as in GatherLoadedTabs: a
        // closing tabbed bar takes its child windows with it.
        bar->SetParent(ownerFrame);
        holder->RemoveControlBar(bar);
        bar->EnableGripper(TRUE);
        bar->ShowWindow(SW_SHOWNA);
    }
    if (bar->IsAutoHideMode())
        if (auto* docking = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, bar))
            docking->SetAutoHideMode(FALSE, CBRS_ALIGN_ANY, NULL, TRUE);
    CRect rect;
    bar->GetWindowRect(rect);
    // A bar outside this frame is floated on its own first; the step below then moves it from that
    // frame into this one. A bar that is already here skips both.
    if (CRuzaMiniFrameWnd::Of(bar->GetParentMiniFrame(TRUE)) != this)
        bar->FloatControlBar(rect, CRuzaDockingControlBar::RUZA_DM_RECENT_SHOW, FALSE);
    if (CRuzaMiniFrameWnd* frame = CRuzaMiniFrameWnd::Of(bar->GetParentMiniFrame(TRUE)); frame != NULL && frame != this) {
        bar->SetParent(this);
        frame->RemoveControlBar(bar, FALSE, FALSE);
        const CRect& recent = bar->GetRecentDockInfo().GetRecentFloatingRect();
        bar->SetWindowPos(NULL, recent.left, recent.top, recent.Width(), recent.Height(),
                          SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
}

// The group's bars in their recent visibility; a frame of one bar takes
// its title and icons.
void CRuzaMultiMiniFrameWnd::ShowLoadedBars() {
    for (POSITION pos = m_barContainerManager.GetBars().GetHeadPosition(); pos != NULL;)
        if (auto* bar = DYNAMIC_DOWNCAST(CRuzaBaseControlBar, m_barContainerManager.GetBars().GetNext(pos))) {
            bar->ShowControlBar(bar->GetRecentVisibleState(), FALSE, FALSE);
            UpdateBarMap(bar, TRUE);
        }
    auto* first = DYNAMIC_DOWNCAST(CRuzaBaseControlBar, m_barContainerManager.GetFirstBar());
    // With several bars, the first one is made the base frame's hosted bar.
    if (GetControlBarCount() > 1) {
        m_pHostedBar = first;
    } else if (first != NULL && first->GetSafeHwnd() != NULL) {
        CString title;
        first->GetWindowText(title);
        SetWindowText(title);
        for (WPARAM which : {(WPARAM)ICON_SMALL, (WPARAM)ICON_BIG})
            SendMessage(WM_SETICON, which, first->SendMessage(WM_GETICON, which, 0));
    }
    // The style of the loaded bars decides on rolling up, the caption buttons are applied, and the
    // layout comes last, when visibility and caption are settled.
    IsRollDown();
    SetCaptionButtons(GetCaptionButtonFlags());
    AdjustLayout();
}

// ---------------------------------------------------------------- messages

LRESULT CRuzaMultiMiniFrameWnd::OnCheckEmptyGroup(WPARAM, LPARAM) {
    // Decides what becomes of a frame that may have lost its panes. Empty containers are released
    // first, and the root is then fetched again, because releasing may have changed the tree.
    if (CRuzaBarContainer* root = m_barContainerManager.GetRootContainer())
        root->ReleaseEmptyContainers();
    CRuzaBarContainer* root = m_barContainerManager.GetRootContainer();
    const int nodes = m_barContainerManager.GetNodeCount();
    // The frame goes if no node is left, or if the root alone is left, empty and unreferenced. A
    // root with a reference count of 1 is still remembered as some bar's recent place, so the
    // frame is kept hidden for it.
    if (nodes == 0 || (nodes == 1 && root != NULL && root->GetRefCount() == 0 && root->IsEmpty())) {
        // Drag mode ends while the window still exists. After DestroyWindow the handler touches no
        // member, and callers that sent the message must ask their guard.
        if (IsInDragMode())
            LeaveDragMode();
        DestroyWindow();
        return 0;
    }
    // A hidden frame whose nodes are still remembered stays (kept).
    if (GetVisibleBarCount() == 0) {
        ShowWindow(SW_HIDE);
        if (IsInDragMode())
            LeaveDragMode();
    }
    return 0;
}

void CRuzaMultiMiniFrameWnd::OnSetFocus(CWnd* oldWnd) {
    // The frame passes the focus on to a pane: the one that had it last, if its window still
    // exists and still belongs to this group, otherwise the first visible bar. Checking the
    // container matters because a pane may have docked elsewhere since. With no pane to take it,
    // the base frame handles the focus.
    CWnd* focus = NULL;
    if (m_hWndLastFocused != NULL) {
        BOOL isLeft = FALSE;
        CWnd* last = CWnd::FromHandlePermanent(m_hWndLastFocused);
        if (::IsWindow(m_hWndLastFocused) && last != NULL && m_barContainerManager.FindContainer(last, isLeft) != NULL)
            focus = last;
        else
            focus = GetFirstVisibleBar();
    } else if (CRuzaBaseControlBar* first = GetFirstVisibleBar()) {
        focus = first;
    }
    if (focus != NULL && focus->GetSafeHwnd() != NULL)
        focus->SetFocus();
    else
        CRuzaMiniFrameWnd::OnSetFocus(oldWnd);
}
