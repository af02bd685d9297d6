// The docking pane's docking, tabbing and floating: docking along a frame
// edge with a default slider, beside another pane in its group, back to its
// recent place, undocking, replacement and showing in a group.
#include "ui/docking/RuzaDockingControlBar.h"

#include "ui/docking/RuzaBarContainer.h"
#include "ui/docking/RuzaBarContainerManager.h"
#include "ui/docking/RuzaBaseTabbedBar.h"
#include "ui/docking/RuzaDockBar.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/docking/RuzaMultiMiniFrameWnd.h"
#include "ui/docking/RuzaSlider.h"
#include "ui/foundation/RuzaGlobalUtils.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/toolbars/RuzaBaseTabWnd.h"
#include "ui/docking/RuzaSmartDockingManager.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/toolbars/RuzaFrameSite.h"

#include <algorithm>
#include <cstdlib>

namespace {

// A default slider is made this size and laid out with its group later.
constexpr int kDockDefaultSliderSize = 4;

// Panes keep their slider as a window handle, not a pointer, and resolve it here on each use. Once
// the slider's window is gone, or when the handle belongs to another class, the result is NULL, so
// callers test for that instead of holding a dangling pointer.
CRuzaSlider* DockSliderFromHandle(HWND slider) {
    return DYNAMIC_DOWNCAST(CRuzaSlider, CWnd::FromHandlePermanent(slider));
}

// The pane's window updates locked while it moves between parents;
// released on every way out.
class DockRedrawLock {
public:
    // Windows lets one window at a time be locked, so the call can fail; the result is kept so
    // that Unlock releases only a lock this object really took.
    explicit DockRedrawLock(CWnd* window) : m_locked(window->GetSafeHwnd() != NULL && window->LockWindowUpdate()) {}
    ~DockRedrawLock() { Unlock(); }
    // May be called early and again from the destructor: clearing m_locked makes the second call
    // do nothing.
    void Unlock() {
        if (m_locked)
            ::LockWindowUpdate(NULL);
        m_locked = FALSE;
    }

private:
    BOOL m_locked;
};

}  // namespace

CRuntimeClass* CRuzaDockingControlBar::m_pDefaultSliderRTC = RUNTIME_CLASS(CRuzaSlider);

// Tries the caller's class first and falls back to m_pDefaultSliderRTC when that yields no slider.
// A pane on the left or right edge is resized sideways, so those alignments give a vertical slider
// and the others a horizontal one. Returns NULL when neither the object nor its window can be
// made.
CRuzaSlider* CRuzaDockingControlBar::CreateDefaultSlider(DWORD alignment, CWnd* parent, CRuntimeClass* sliderClass) {
    const DWORD style = (alignment & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) != 0 ? CRuzaSlider::kStyleVertical
                                                                               : CRuzaSlider::kStyleHorizontal;
    CRuzaSlider* slider = NULL;
    if (sliderClass != NULL) {
        slider = DYNAMIC_DOWNCAST(CRuzaSlider, sliderClass->CreateObject());
        if (slider != NULL)
            slider->Init(TRUE, parent);
    }
    if (slider == NULL) {
        slider = DYNAMIC_DOWNCAST(CRuzaSlider, m_pDefaultSliderRTC->CreateObject());
        if (slider == NULL)
            return NULL;
        slider->Init(TRUE, parent);
    }
    if (!slider->CreateEx(0, style | WS_VISIBLE, CRect(0, 0, kDockDefaultSliderSize, kDockDefaultSliderSize), parent,
                          (UINT)-1)) {
        delete slider;
        return NULL;
    }
    slider->SetBarAlignment(alignment);
    return slider;
}

// Starts a new group at a frame edge: the pane leaves its old slider, gets a fresh one, is brought
// to at least its minimum size, and both enter the frame's bar list before the layout runs. Of
// rect only the width and height are used; the position comes from the layout.
BOOL CRuzaDockingControlBar::DockToFrameWindow(DWORD alignment, LPCRECT rect, DWORD /*flags*/,
                                               CRuzaBaseControlBar* /*target*/, int /*index*/, BOOL outer) {
    CWnd* frame = GetDockSiteFrameWnd();
    if (frame == NULL)
        frame = GetOwnerFrameWnd(this);
    if (frame == NULL)
        return FALSE;
    // A pane never registered yet docks at the frame it belongs to.
    if (GetDockSiteFrameWnd() == NULL)
        if (auto* dockSite = DYNAMIC_DOWNCAST(CFrameWnd, frame))
            SetDockSiteFrameWnd(dockSite);
    // Held until every way out below: a pane left locked never repaints.
    DockRedrawLock lock(this);
    if (GetParent() != frame)
        ChangeParent(frame, RUZA_DM_PLAIN);
    // The old group must let the pane go before m_hDefaultSlider is overwritten, because that
    // handle is the pane's link to it.
    if (CRuzaSlider* old = DockSliderFromHandle(m_hDefaultSlider))
        old->RemoveControlBar(this);
    m_hDefaultSlider = NULL;

    CRuzaSlider* slider = CreateDefaultSlider(alignment, frame, NULL);
    if (slider == NULL) {
        // Unlocked before showing, so that the pane is painted even though the docking failed.
        lock.Unlock();
        ShowWindow(SW_SHOW);
        return FALSE;
    }
    m_hDefaultSlider = slider->GetSafeHwnd();

    CRect window;
    GetWindowRect(window);
    CSize minimum;
    GetMinSize(minimum);
    // The sizes are compared before the rectangle is widened, since afterwards the difference is
    // lost. A window of 80 by 300 with a minimum of 100 by 50 counts as grown and becomes 100 by
    // 300: the right edge moves to left + 100 and the bottom stays.
    const BOOL grown = window.Width() < minimum.cx || window.Height() < minimum.cy;
    window.right = std::max<LONG>(window.right, window.left + minimum.cx);
    window.bottom = std::max<LONG>(window.bottom, window.top + minimum.cy);
    CRuzaDockManager* dockManager = GetGlobalUtils().GetDockManager(frame);
    const BOOL fitted = dockManager != NULL && dockManager->AdjustRectToClientArea(window, alignment);
    // Only the size is applied, because the rectangle is in screen coordinates and the position is
    // the layout's business.
    if (grown || fitted)
        SetWindowPos(NULL, 0, 0, window.Width(), window.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    slider->AddControlBar(this);
    // At the outer edge both go before the first bar that lets others in
    // before it; otherwise to the list's end.
    if (outer && dockManager != NULL) {
        dockManager->AddControlBar(slider, FALSE, FALSE, TRUE);
        dockManager->AddControlBar(this, FALSE, FALSE, TRUE);
    } else {
        // The two branches add in opposite order: here the pane goes to the end and its slider
        // after it, while the outer branch, which puts bars in further forward, adds the slider
        // first.
        AddControlBarToFrame(this);
        AddControlBarToFrame(slider);
    }
    SetBarAlignment(alignment);
    slider->SetBarAlignment(alignment);
    // The edge is also kept in the recent dock info, from which DockControlBarToDockBar brings the
    // pane back on a double click.
    m_recentDockInfo.SetRecentAlignment(alignment);
    EnableGripper(TRUE);
    // Applied after the minimum and client area adjustments, so a caller's size overrides them.
    if (rect != NULL)
        SetWindowPos(NULL, 0, 0, CRect(rect).Width(), CRect(rect).Height(),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Released before the layout, so that what the layout moves is painted.
    lock.Unlock();
    AdjustDockingLayout();
    OnAfterDock(this, NULL, 0);
    return TRUE;
}

// Joins the group of a target that is already docked, using the target's slider. A target without
// a slider, such as NULL or a pane with no group, cannot be joined: this pane is just shown and
// FALSE is returned.
BOOL CRuzaDockingControlBar::DockToWindow(CRuzaDockingControlBar* target, DWORD alignment, LPCRECT rect) {
    CRuzaSlider* slider = target != NULL ? DockSliderFromHandle(target->m_hDefaultSlider) : NULL;
    if (slider == NULL) {
        ShowWindow(SW_SHOW);
        return FALSE;
    }
    // When both panes already stand on the same slider the removal is skipped and InsertControlBar
    // alone settles the new place.
    if (CRuzaSlider* own = DockSliderFromHandle(m_hDefaultSlider); own != NULL && own != slider)
        own->RemoveControlBar(this);
    // Stays empty until the insertion succeeds, so a refused pane does not claim membership of a
    // group that does not hold it.
    m_hDefaultSlider = NULL;
    CWnd* frame = target->GetParent();
    if (GetParent() != frame)
        ChangeParent(frame, RUZA_DM_PLAIN);
    if (!slider->InsertControlBar(this, target, alignment, rect)) {
        ShowWindow(SW_SHOW);
        return FALSE;
    }
    InsertControlBarInFrame(this, target, TRUE);
    m_hDefaultSlider = slider->GetSafeHwnd();
    // The alignment argument tells which side of the target to take, while the pane's own
    // alignment is the edge the whole group stands on. A pane docked below a target in a left edge
    // group is therefore recorded as left, not bottom.
    SetBarAlignment(target->GetCurrentAlignment());
    EnableGripper(TRUE);
    // Moves and sizes nothing: SWP_FRAMECHANGED makes the window work out its non-client area
    // again now that the gripper is on, and SWP_SHOWWINDOW shows it.
    SetWindowPos(NULL, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_FRAMECHANGED |
                     SWP_SHOWWINDOW);
    AdjustDockingLayout();
    OnAfterDock(this, NULL, 0);
    return TRUE;
}

// Merges a whole container tree into this pane's group. The panes in it are first given the frame
// position, slider and alignment of this pane, then the slider takes over the tree itself. FALSE
// when this pane has no slider.
BOOL CRuzaDockingControlBar::DockContainer(CRuzaBarContainerManager& manager, DWORD alignment, int /*method*/) {
    CRuzaSlider* slider = DockSliderFromHandle(m_hDefaultSlider);
    if (slider == NULL)
        return FALSE;
    CObList bars;
    manager.AddControlBarsToList(&bars, NULL);
    // Walked from the tail because each bar is inserted at the same target: bars A, B, C go in as
    // C, B, A, which keeps their order when each new one lands directly at this pane. Entries that
    // are not docking panes are skipped.
    for (POSITION pos = bars.GetTailPosition(); pos != NULL;) {
        auto* bar = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, bars.GetPrev(pos));
        if (bar == NULL)
            continue;
        InsertControlBarInFrame(bar, this, TRUE);
        bar->m_hDefaultSlider = m_hDefaultSlider;
        bar->SetBarAlignment(GetCurrentAlignment());
    }
    return slider->InsertContainerManager(this, manager, alignment);
}

// Takes the pane out of its place without giving it a new parent. A floating pane is released by
// its mini frame and nothing else is done here; a docked one leaves its slider and then the
// frame's list. With delay the layout is left to the caller, as AttachToTabWnd does while it is
// still moving panes.
void CRuzaDockingControlBar::UndockControlBar(BOOL delay) {
    if (CRuzaMiniFrameWnd* miniFrame = CRuzaMiniFrameWnd::Of(GetParentMiniFrame(TRUE))) {
        miniFrame->RemoveControlBar(this, FALSE, FALSE);
        return;
    }
    if (CRuzaSlider* slider = DockSliderFromHandle(m_hDefaultSlider))
        slider->RemoveControlBar(this);
    // From here on the pane counts as ungrouped, so anything that needs the old slider, such as
    // StoreRecentDockInfo, has to run before undocking.
    m_hDefaultSlider = NULL;
    RemoveControlBarFromFrame(this, FALSE, !delay, FALSE, NULL);
    if (!delay && !IsFloating())
        AdjustDockingLayout();
}

// Puts the other pane in this pane's node, so that the group keeps its shape. In a docked group
// FALSE means the slider refused or there was no slider or no other pane, and the frame's list is
// then untouched.
BOOL CRuzaDockingControlBar::ReplaceControlBar(CRuzaDockingControlBar* other, int /*method*/, BOOL registerWithFrame) {
    // A floating pane's frame swaps the two itself.
    if (CRuzaMiniFrameWnd* miniFrame = CRuzaMiniFrameWnd::Of(GetParentMiniFrame(TRUE)); miniFrame != NULL && other != NULL) {
        miniFrame->ReplaceControlBar(this, other);
        return TRUE;
    }
    CRuzaSlider* slider = DockSliderFromHandle(m_hDefaultSlider);
    if (slider == NULL || other == NULL || !slider->ReplaceControlBar(this, other))
        return FALSE;
    // With registerWithFrame the other pane is handed over to be entered in the frame's list.
    // AttachToTabWnd passes FALSE because it has already inserted its tabbed bar there.
    RemoveControlBarFromFrame(this, FALSE, FALSE, FALSE, registerWithFrame ? other : NULL);
    return TRUE;
}

// Brings a pane that lies outside its group's area back into it. Returns TRUE only when the window
// was moved.
BOOL CRuzaDockingControlBar::UpdateFromSlider(CRuzaSlider* slider) {
    if (slider == NULL || GetParent() == NULL)
        return FALSE;
    CRect container = slider->GetRootContainerRect();
    CRect window;
    GetWindowRect(window);
    CWnd* parent = GetParent();
    parent->ScreenToClient(container);
    parent->ScreenToClient(window);
    CRect both;
    // Nothing to do when the group has no area yet or already contains the whole window: the
    // intersection equals the window only if no part sticks out.
    if (container.IsRectEmpty() || (both.IntersectRect(container, window) && both == window))
        return FALSE;
    // The size is cut to the group but never enlarged. With a group at 0,0 of 200 by 400, a window
    // of 300 by 100 at 250,50 goes to 0,0 with 200 by 100.
    SetWindowPos(NULL, container.left, container.top, std::min(window.Width(), container.Width()),
                 std::min(window.Height(), container.Height()), SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

CRuzaBaseControlBar* CRuzaDockingControlBar::GetPaneDefaultSlider() const {
    return DockSliderFromHandle(m_hDefaultSlider);
}

// Remembers the docked place for a later return, so it must run while the pane is still in it. For
// a pane on a tab the record is made for the tabbed bar, because that bar, not the tab, holds the
// node and the slider.
void CRuzaDockingControlBar::StoreRecentDockInfo() {
    CRuzaDockingControlBar* subject = this;
    HWND tab = NULL;
    if (CRuzaBaseTabWnd* tabs = GetParentTabWnd(tab))
        if (auto* tabbed = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, tabs->GetParent()))
            subject = tabbed;
    // A floating group remembers its own nodes; a lone floating pane has none.
    if (CRuzaMiniFrameWnd* miniFrame = CRuzaMiniFrameWnd::Of(GetParentMiniFrame(TRUE))) {
        miniFrame->StoreRecentDockSiteInfo(subject);
        return;
    }
    if (CRuzaSlider* slider = DockSliderFromHandle(subject->m_hDefaultSlider)) {
        slider->StoreRecentDockInfo(subject);
        // The way back: the group's slider and the edge it stands on.
        subject->m_recentDockInfo.SetRecentDefaultSlider(slider->GetSafeHwnd());
        subject->m_recentDockInfo.SetRecentAlignment(slider->GetCurrentAlignment());
    }
}

// Only records the way back to the tab group and moves nothing; the actual removal is left to the
// caller. The pane must still be a tab when this runs, since the tabbed bar is found through its
// parent windows.
void CRuzaDockingControlBar::DetachFromTabbedBar() {
    HWND tab = NULL;
    CRuzaBaseTabWnd* tabs = GetParentTabWnd(tab);
    auto* tabbed = tabs != NULL ? DYNAMIC_DOWNCAST(CRuzaDockingControlBar, tabs->GetParent()) : NULL;
    if (!IsTabbed() || tabbed == NULL)
        return;
    if (CRuzaMiniFrameWnd* miniFrame = CRuzaMiniFrameWnd::Of(tabbed->GetParentMiniFrame(TRUE))) {
        miniFrame->StoreRecentTabRelatedInfo(this, tabbed);
        return;
    }
    if (CRuzaSlider* slider = DockSliderFromHandle(tabbed->m_hDefaultSlider)) {
        slider->StoreRecentTabbedInfo(this, tabbed);
        // The way back, as for a pane of the group itself.
        m_recentDockInfo.SetRecentDefaultSlider(slider->GetSafeHwnd());
        m_recentDockInfo.SetRecentAlignment(slider->GetCurrentAlignment());
    }
}

// Tells a dragged pane what dropping at the point would do: 3 makes a tab of it, 2 docks it beside
// this pane, 0 does nothing. ProcessDragMove acts on the same values. A sensitivity of -1 stands
// for docking with markers, other values for a border width in pixels.
int CRuzaDockingControlBar::GetDockingStatus(CPoint point, int sensitivity) {
    int marker = -1;
    CRuzaDockManager* dockManager = GetGlobalUtils().GetDockManager(GetDockSiteFrameWnd());
    if (sensitivity == -1 && dockManager != NULL && dockManager->m_pSDManager != NULL &&
        dockManager->m_pSDManager->AreMarkersShown())
        marker = dockManager->m_pSDManager->GetHighlightedMarker();
    CRect tabTop, tabBottom;
    GetTabArea(tabTop, tabBottom);
    // Tested before the border, so the caption and tab areas give a tab even where they overlap
    // the docking border. A highlighted marker 8 counts the same.
    if (HitTest(point, TRUE) == HTCAPTION || tabTop.PtInRect(point) || tabBottom.PtInRect(point) || marker == 8)
        return 3;
    CRect window;
    GetWindowRect(window);
    // With markers there is no border to hit: the point merely has to be over the window.
    if (sensitivity == -1)
        return window.PtInRect(point) ? 2 : 0;
    // Outside the window shrunk by the sensitivity, outside the window too.
    CRect inner = window;
    // For a window from 0,0 to 300,200 and a sensitivity of 15 the inner part runs from 15,15 to
    // 285,185, so the point 10,100 gives 2 and 150,100 gives 0.
    inner.DeflateRect(sensitivity, sensitivity);
    return !inner.PtInRect(point) ? 2 : 0;
}

// ---------------------------------------------------------------- showing and moving between parents

void CRuzaDockingControlBar::ShowControlBar(BOOL show, BOOL delay, BOOL activate) {
    // A document pane: hiding closes its document (the child hands the pane
    // back hidden), showing makes a document of it again.
    if (IsMDITabbed() && !m_bAutoHideMode) {
        CWnd* parent = GetParent();
        const BOOL inChild = CRuzaFrameSite::IsMDIChildSite(parent);
        // After WM_CLOSE nothing more is done with the pane, because the child's closing has
        // already settled its parent and visibility.
        if (!show) {
            if (inChild)
                parent->SendMessage(WM_CLOSE);
            else
                ShowWindow(SW_HIDE);
            return;
        }
        // Converting moves the pane through other windows' code, so the guard tells whether its
        // window still exists before it is shown.
        const CRuzaWindowGuard guard(this);
        if (!inChild)
            ConvertToTabbedDocument(TRUE);
        if (guard.IsAlive())
            ShowWindow(SW_SHOW);
        return;
    }
    // A pane of a floating group shows or hides alone; the group decides
    // about its frame.
    if (auto* group = DYNAMIC_DOWNCAST(CRuzaMultiMiniFrameWnd, GetParent()); group != NULL && !m_bAutoHideMode) {
        // Shown without activation whatever the activate argument says; the group is told
        // afterwards, when the pane's visibility is already set.
        ShowWindow(show ? SW_SHOWNOACTIVATE : SW_HIDE);
        group->OnShowControlBar(this, show);
        return;
    }
    CRuzaSlider* slider = DockSliderFromHandle(m_hDefaultSlider);
    // Only a docked pane with a slider goes on to the group handling below. Auto-hidden panes,
    // lone floating ones, tabs and panes without a slider have no node to update here.
    if (m_bAutoHideMode || IsFloating() || IsTabbed() || slider == NULL) {
        // An auto-hidden pane slides or shows its button instead.
        if (m_bAutoHideMode) {
            ShowAutoHidden(show, delay, activate);
            return;
        }
        CRuzaControlBar::ShowControlBar(show, delay, activate);
        // A tab shown with activation comes to the front of its tab window.
        HWND tab = NULL;
        CRuzaBaseTabWnd* tabs = show && activate && IsTabbed() ? GetParentTabWnd(tab) : NULL;
        // The index stays -1 when the pane is not a tab, is being hidden or is shown without
        // activation, and then no tab is switched.
        const int index = tabs != NULL ? tabs->GetTabFromHwnd(tab) : -1;
        if (index >= 0)
            tabs->SetActiveTab(index);
        return;
    }
    ShowWindow(show ? SW_SHOW : SW_HIDE);
    // Showing first pulls the pane back into its group's area if it ended up outside, then raises
    // its share by one up to 50: 30 becomes 31, 50 stays and 70 drops to 50.
    if (show) {
        UpdateFromSlider(slider);
        // A pane shown again in a group asks for half its node at most.
        m_nSplitShare = m_nSplitShare >= 50 ? 50 : m_nSplitShare + 1;
    }
    // The slider is told of hiding as well as showing, and before the layout, which would
    // otherwise work with the group's old state.
    slider->OnShowControlBar(this, show);
    if (!delay)
        AdjustDockingLayout();
}

// Frees the pane's old place according to where it is going. A tabbed document records the way
// back first, since undocking clears the slider handle that the record needs. A mini frame or tab
// window only undocks it. For another parent, such as the frame itself, the place is left alone
// and the docking code deals with the slider.
void CRuzaDockingControlBar::OnBeforeChangeParent(CWnd* newParent, BOOL delay) {
    if (CRuzaFrameSite::IsMDIChildSite(newParent)) {
        // Becoming a tabbed document: the way back is remembered, then the
        // pane leaves its place (a tab leaves through its tabbed bar).
        StoreRecentDockInfo();
        if (!IsTabbed())
            UndockControlBar(delay);
    } else if (newParent != NULL && (newParent->IsKindOf(RUNTIME_CLASS(CRuzaMiniFrameWnd)) ||
                                     newParent->IsKindOf(RUNTIME_CLASS(CRuzaBaseTabWnd)))) {
        UndockControlBar(delay);
    }
    CRuzaControlBar::OnBeforeChangeParent(newParent, delay);
}

void CRuzaDockingControlBar::OnAfterChangeParent(CWnd* oldParent) {
    CRuzaControlBar::OnAfterChangeParent(oldParent);
    // A floating group left with one pane draws it as a lone pane.
    if (auto* group = DYNAMIC_DOWNCAST(CRuzaMultiMiniFrameWnd, oldParent);
        group != NULL && group->GetSafeHwnd() != NULL && group->GetControlBarCount() == 1)
        if (CRuzaBaseControlBar* last = group->GetControlBar())
            last->SetWindowPos(NULL, 0, 0, 0, 0,
                               SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // Enters the pane in the mini frames' bar map once it really has a floating parent;
    // OnAfterDock makes the opposite call for a docked pane.
    if (GetParentMiniFrame(TRUE) != NULL)
        CRuzaMiniFrameWnd::UpdateBarMap(this, TRUE);
}

// ---------------------------------------------------------------- tabs

namespace {

// The tabbed bar that holds the pane: itself, or its tab window's owner.
CRuzaBaseTabbedBar* DockTabbedBarOf(CRuzaDockingControlBar* pane) {
    if (auto* tabbed = DYNAMIC_DOWNCAST(CRuzaBaseTabbedBar, pane))
        return tabbed;
    CWnd* parent = pane->GetParent();
    // A tab is a child of the tab window, which is a child of the tabbed bar, hence the two steps
    // up. NULL tells AttachToTabWnd that it has to make a tabbed bar first.
    if (parent != NULL && parent->IsKindOf(RUNTIME_CLASS(CRuzaBaseTabWnd)))
        return DYNAMIC_DOWNCAST(CRuzaBaseTabbedBar, parent->GetParent());
    return NULL;
}

// Adds the pane as a tab of the tabbed bar's tab window; FALSE when the
// tabbed bar has no tab window to take it.
BOOL DockAddTab(CRuzaBaseTabbedBar* tabbed, CRuzaDockingControlBar* pane, BOOL setActive) {
    CRuzaBaseTabWnd* tabs = tabbed->GetUnderlinedWindow();
    if (tabs == NULL || tabs->GetSafeHwnd() == NULL)
        return FALSE;
    CString caption;
    pane->GetWindowText(caption);
    CRuzaBaseTabWnd* base = tabs;
    base->AddTab(pane, caption, (UINT)-1, TRUE);
    // The index is looked up after adding instead of assumed; a negative one means the tab window
    // did not take the pane.
    const int tab = base->GetTabFromHwnd(pane->GetSafeHwnd());
    if (tab < 0)
        return FALSE;
    if (setActive)
        base->SetActiveTab(tab);
    return TRUE;
}

}  // namespace

// Makes this pane a tab together with the target. If the target is a lone pane B, a new tabbed bar
// takes B's node, B becomes its first tab and this pane is added after it. Returns this pane when
// it became a tab, the tabbed bar when the bar exists but did not take the pane, and NULL when
// nothing was attached.
CRuzaDockingControlBar* CRuzaDockingControlBar::AttachToTabWnd(CRuzaDockingControlBar* target, int method,
                                                               BOOL setActive, CRuzaDockingControlBar** tabbedBar) {
    if (tabbedBar != NULL)
        *tabbedBar = NULL;
    // Both panes must allow attaching and the target must accept this one; checked before anything
    // is changed, so a refusal leaves both where they were.
    if (target == NULL || target == this || !target->CanBeAttached() || !CanBeAttached() ||
        !target->CanAcceptBar(this))
        return NULL;

    CRuzaBaseTabbedBar* tabbed = DockTabbedBarOf(target);
    CRect targetRect;
    BOOL madeHere = FALSE;
    if (tabbed == NULL) {
        // Recorded while the target still stands in its place, and before CreateTabbedControlBar,
        // which copies the target's recent rectangles to the new bar.
        target->StoreRecentDockInfo();
        tabbed = target->CreateTabbedControlBar();
        if (tabbed == NULL)
            return NULL;
        madeHere = TRUE;
        // Kept in parent coordinates because the target soon becomes a child of the tab window;
        // the new tabbed bar is put on this rectangle at the end.
        target->GetWindowRect(targetRect);
        if (CWnd* parent = target->GetParent())
            parent->ScreenToClient(targetRect);
        // A tabbed bar that cannot take tabs would swallow both panes:
        // it goes before the target leaves its place.
        const BOOL canTakeTabs = tabbed->GetUnderlinedWindow() != NULL;
        InsertControlBarInFrame(tabbed, target, TRUE);
        if (!canTakeTabs || !target->ReplaceControlBar(tabbed, method, FALSE)) {
            if (target->GetParentMiniFrame(TRUE) == NULL)
                RemoveControlBarFromFrame(tabbed, FALSE, FALSE, FALSE, NULL);
            // With SetAutoDestroy the object goes when its window is destroyed, so deleting it as
            // well would free it twice; only a bar without a window is deleted by hand.
            if (tabbed->GetSafeHwnd() != NULL)
                tabbed->DestroyWindow();  // deletes it
            else
                delete tabbed;
            return NULL;
        }
        // The group takes over the edges the target was allowed to dock at and the one it stands
        // on, so it behaves in the frame as the target did.
        tabbed->EnableDocking(target->GetEnabledAlignment());
        tabbed->SetBarAlignment(target->GetCurrentAlignment());
        // The node already belongs to the tabbed bar, so this clears the target's own ties. It is
        // delayed because the layout must wait until both tabs are in.
        target->UndockControlBar(TRUE);
        target->EnableGripper(FALSE);
        // Fetched before SetParent, since OnAfterChangeParent needs the parent the target came
        // from.
        CWnd* targetOld = target->GetParent();
        target->SetParent(tabbed->GetUnderlinedWindow());
        // Not activated: only the newly attached pane may come to the front, as setActive decides.
        DockAddTab(tabbed, target, FALSE);
        target->OnAfterChangeParent(targetOld);
    }
    if (tabbedBar != NULL)
        *tabbedBar = tabbed;

    EnableGripper(FALSE);
    CRuzaBaseControlBar* dockTarget = tabbed;
    CRuzaControlBar::OnBeforeDock(&dockTarget, NULL, method);
    // The same rule as for the target: the old parent has to be read before ChangeParent. The
    // notifications follow a fixed order around the move, and the closing ones are sent only if
    // the tab was really added.
    CWnd* oldParent = GetParent();
    OnBeforeChangeParent(tabbed, TRUE);
    ChangeParent(tabbed->GetUnderlinedWindow(), method);
    const BOOL added = DockAddTab(tabbed, this, setActive);
    if (added) {
        OnAfterChangeParent(oldParent);
        OnAfterDock(tabbed, NULL, method);
    }
    if (madeHere) {
        // Only a bar made here needs placing; an existing tabbed bar keeps the place it has.
        tabbed->SetWindowPos(NULL, targetRect.left, targetRect.top, targetRect.Width(), targetRect.Height(),
                             SWP_NOZORDER | SWP_NOACTIVATE);
        if (added)
            tabbed->AdjustDockingLayout();
    }
    tabbed->RecalcLayout();
    return added ? this : tabbed;
}

// Makes an empty tabbed bar over this pane's rectangle, with the same parent and style, from the
// class in m_pTabbedControlBarRTC. The pane itself is not moved into it; AttachToTabWnd does that.
// Returns NULL if there is no parent or class, or if creation fails.
CRuzaBaseTabbedBar* CRuzaDockingControlBar::CreateTabbedControlBar() {
    CWnd* parent = GetParent();
    if (parent == NULL || m_pTabbedControlBarRTC == NULL)
        return NULL;
    CRect rect;
    GetWindowRect(rect);
    parent->ScreenToClient(rect);
    CObject* made = m_pTabbedControlBarRTC->CreateObject();
    auto* tabbed = made != NULL ? DYNAMIC_DOWNCAST(CRuzaBaseTabbedBar, made) : NULL;
    // The made object is deleted through its CObject pointer, because an object of another class
    // has no tabbed bar pointer; deleting NULL does nothing.
    if (tabbed == NULL) {
        delete made;
        return NULL;
    }
    if (!tabbed->CreateWithRect(L"", parent, rect, TRUE, (UINT)-1, GetStyle() | CBRS_FLOAT_MULTI, 0x20, 0x0F)) {
        delete tabbed;
        return NULL;
    }
    // The framework's tabbed bar goes with its window.
    tabbed->SetAutoDestroy(TRUE);
    // Where this pane was floating and docked is where the group goes.
    CRuzaRecentDockInfo& recent = tabbed->m_recentDockInfo;
    recent.SetRecentDockedRect(FALSE, m_recentDockInfo.GetRecentDockedRect(FALSE));
    recent.SetRecentDockedRect(TRUE, m_recentDockInfo.GetRecentDockedRect(TRUE));
    recent.SetRecentFloatingRect(m_recentDockInfo.GetRecentFloatingRect());
    return tabbed;
}

// Decides during a drag whether the pane docks where the cursor is. It returns the pane when a
// floating group is the target and the attached bar when it became a tab. Docking beside a pane or
// at a frame edge returns NULL, so that outcome can be read only from status.
CRuzaBaseControlBar* CRuzaDockingControlBar::ProcessDragMove(int* status) {
    if (status != NULL)
        *status = 0;
    // Mode bit 0x80 selects -1, which GetDockingStatus reads as docking by markers; otherwise the
    // common border width applies.
    const int sensitivity = (GetDockingMode() & 0x80) != 0 ? -1 : CRuzaDockManager::m_nDockSensitivity;
    CRuzaBaseControlBar* target = NULL;
    const int dockStatus = CheckDockStateChange(sensitivity, &target);
    // Ctrl held keeps the pane floating wherever it is dropped.
    if (target == this || ::GetKeyState(VK_CONTROL) < 0)
        return NULL;
    auto* targetPane = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, target);
    if (dockStatus == 2) {
        auto* group = targetPane != NULL
                          ? DYNAMIC_DOWNCAST(CRuzaMultiMiniFrameWnd, CRuzaMiniFrameWnd::Of(targetPane->GetParentMiniFrame(TRUE)))
                          : NULL;
        if (group != NULL) {
            // Only a pane that may share a floating group joins one, where
            // the group places it at the cursor.
            if ((GetControlBarStyle() & RUZA_CBRS_FLOAT_MULTI) == 0)
                return NULL;
            const BOOL docked = !group->InsertDraggedBar(this);
            if (status != NULL)
                *status = docked;
            return this;
        }
        const BOOL docked =
            DockControlBar(target, NULL, RUZA_DM_OUTLINE);
        if (status != NULL)
            *status = docked;
        return NULL;
    }
    if (dockStatus == 3 && targetPane != NULL && targetPane->CanAcceptBar(this) && CanBeAttached()) {
        CRuzaMiniFrameWnd* miniFrame = CRuzaMiniFrameWnd::Of(GetParentMiniFrame(TRUE));
        // Undocking may destroy a mini frame that loses its last pane. The handle is saved
        // beforehand so that ::IsWindow can prove the frame still exists before its pointer is
        // used again.
        const HWND miniFrameHwnd = miniFrame != NULL ? miniFrame->GetSafeHwnd() : NULL;
        UndockControlBar(FALSE);
        CRuzaDockingControlBar* attached = AttachToTabWnd(targetPane, RUZA_DM_OUTLINE, TRUE, NULL);
        // A pane that could not be tabbed goes back to the frame it floats in.
        if (attached == NULL && miniFrameHwnd != NULL && ::IsWindow(miniFrameHwnd) && GetParent() == miniFrame &&
            miniFrame->GetControlBar() != this)
            miniFrame->AddControlBar(this);
        if (status != NULL)
            *status = attached != NULL;
        return attached;
    }
    return NULL;
}

// Asks the dock manager what lies under the cursor for this pane, limited to the edges it may dock
// at. The bar found goes to target, which is NULL whenever the status is 0.
int CRuzaDockingControlBar::CheckDockStateChange(int sensitivity, CRuzaBaseControlBar** target) {
    if (target != NULL)
        *target = NULL;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    // The dock site: the parent, or for a floating pane the frame that
    // owns its mini frame.
    CWnd* site = GetParent();
    if (CRuzaMiniFrameWnd* miniFrame = CRuzaMiniFrameWnd::Of(GetParentMiniFrame(TRUE)))
        site = miniFrame->GetOwner();
    // If the site has no dock manager, the one of the pane's own dock site frame is used; without
    // either, the pane can dock nowhere and 0 is returned.
    CRuzaDockManager* dockManager = site != NULL ? GetGlobalUtils().GetDockManager(site) : NULL;
    if (dockManager == NULL)
        dockManager = GetGlobalUtils().GetDockManager(GetDockSiteFrameWnd());
    if (dockManager == NULL)
        return 0;
    CRuzaBaseControlBar* found = NULL;
    const int dockStatus =
        dockManager->FindDockSiteAtPoint(cursor, sensitivity, GetEnabledAlignment(), found, this, this);
    if (dockStatus == 0)
        found = NULL;
    if (target != NULL)
        *target = found;
    return dockStatus;
}

// Floating by mouse ends the preparation phase, so that MoveImmediateDrag no longer waits for the
// drag threshold.
BOOL CRuzaDockingControlBar::OnBeforeFloat(CRect& rect, int method) {
    if (method == RUZA_DM_MOUSE)
        m_bPrepareToFloat = FALSE;
    return CRuzaControlBar::OnBeforeFloat(rect, method);
}

// Handles mouse moves between pressing the button and the pane floating: it drops a drag that has
// ended, moves the virtual rectangle along and floats the pane once the cursor has gone far
// enough. FALSE is returned only when no floating is being prepared.
BOOL CRuzaDockingControlBar::MoveImmediateDrag() {
    const BOOL captured = ::GetCapture() == m_hWnd;
    const int primary = ::GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
    // Capture and dragging flag have to agree: a pane marked as dragging without the capture has
    // lost it, and the drag is dropped. Caption buttons hold the capture for themselves, so they
    // are left out of the test.
    if (!m_bCaptionButtonsCaptured && (captured != (m_bDragging != 0) || ::GetKeyState(primary) >= 0)) {
        // The capture went elsewhere or the button is up: no drag any more.
        if (captured)
            ::ReleaseCapture();
        m_bDragging = FALSE;
        SetDragMode(FALSE);
        m_bPrepareToFloat = FALSE;
        m_bReadyToFloat = FALSE;
        KillTimer(kTimerScrollRepeat);
        return TRUE;
    }
    if (!m_bPrepareToFloat)
        return FALSE;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    CRect window;
    GetWindowRect(window);
    // Once set, the flag stays for the rest of the drag: the cursor has to have been over the
    // window, and may then leave it.
    if (window.PtInRect(cursor))
        m_bReadyToFloat = TRUE;
    // The rectangle follows each move even below the threshold. From a hot point of 100,100 to a
    // cursor at 108,103 it shifts by 8,3, and the new hot point prevents counting that distance
    // again.
    const CPoint delta = cursor - m_dragFrameImpl.GetHotPoint();
    OffsetVirtualRect(delta.x, delta.y);
    m_dragFrameImpl.SetHotPoint(cursor);
    CPoint hot = m_ptClientHotSpot;
    ClientToScreen(&hot);
    // The distance is measured from the original grab point, not from the last move, so slow drags
    // also add up. With a system drag width of 4 a cursor 4 pixels away does not float the pane, 5
    // pixels does; one axis is enough.
    if (!m_bReadyToFloat || (std::abs(cursor.x - hot.x) <= ::GetSystemMetrics(SM_CXDRAG) &&
                             std::abs(cursor.y - hot.y) <= ::GetSystemMetrics(SM_CYDRAG)))
        return TRUE;
    // Detaching or floating may destroy this pane's window, so the flags below are touched only if
    // it is still alive.
    const CRuzaWindowGuard guard(this);
    if (auto* tabbed = DYNAMIC_DOWNCAST(CRuzaBaseTabbedBar, this); tabbed != NULL &&
                                                                   tabbed->GetUnderlinedWindow() != NULL) {
        tabbed->GetUnderlinedWindow()->DetachTab(RUZA_DM_MOUSE, -1, FALSE);
    } else {
        // Fetched before floating, so the layout afterwards does not have to ask a pane that may
        // be gone.
        CRuzaDockManager* dockManager = GetGlobalUtils().GetDockManager(GetDockSiteFrameWnd());
        FloatControlBar(m_recentDockInfo.GetRecentFloatingRect(), RUZA_DM_MOUSE, TRUE);
        if (dockManager != NULL)
            GetGlobalUtils().ForceAdjustLayout(dockManager, FALSE, FALSE, FALSE);
    }
    if (guard.IsAlive()) {
        m_bPrepareToFloat = FALSE;
        m_bReadyToFloat = FALSE;
    }
    return TRUE;
}

// NULL means the pane cannot become a tabbed document: it is auto-hidden or its dock site is not
// an MDI frame. ConvertToTabbedDocument then does nothing.
CRuzaFrameSite* CRuzaDockingControlBar::TabbedDocumentFrame() const {
    if (IsAutoHideMode())
        return NULL;
    CFrameWnd* frame = GetDockSiteFrameWnd();
    return CRuzaFrameSite::IsMDIFrameSite(frame) ? CRuzaFrameSite::Of(frame) : NULL;
}

// A pane standing by itself is turned into a document by the frame. A tab passes the request to
// its tabbed bar, which converts either the active tab or, without activeOnly, the group.
void CRuzaDockingControlBar::ConvertToTabbedDocument(BOOL activeOnly) {
    CRuzaFrameSite* mdiFrame = TabbedDocumentFrame();
    if (mdiFrame == NULL) return;
    if (!IsTabbed()) {
        mdiFrame->SiteMakeTabbedDocument(this);
        return;
    }
    HWND tabHwnd = NULL;
    CRuzaBaseTabWnd* tabs = GetParentTabWnd(tabHwnd);
    auto* tabbed = tabs != NULL ? DYNAMIC_DOWNCAST(CRuzaBaseTabbedBar, tabs->GetParent()) : NULL;
    if (tabbed == NULL) return;
    if (activeOnly) {
        // Asked alone, this tab is the one that goes (unless its tab window
        // refuses to show it).
        const int tab = tabs->GetTabFromHwnd(tabHwnd);
        if (tab < 0) return;
        if (tabs->GetActiveTab() != tab) {
            // Switching tabs can run code that destroys the tabbed bar, so it is checked before
            // use; the active tab is read again so that no other pane is converted by mistake.
            const CRuzaWindowGuard guard(tabbed);
            tabs->SetActiveTab(tab);
            if (!guard.IsAlive() || tabs->GetActiveTab() != tab) return;
        }
    }
    tabbed->ConvertToTabbedDocument(activeOnly);
}

void CRuzaDockingControlBar::DrawDragRect(CRect rectNew, CRect rectOld) {
    // An inverted frame on the desktop: drawing the old one again erases it.
    CWindowDC dc(CWnd::GetDesktopWindow());
    dc.DrawDragRect(rectNew, CSize(1, 1), rectOld, CSize(1, 1));
}

void CRuzaDockingControlBar::OnAfterDock(CRuzaBaseControlBar* /*dockBar*/, LPCRECT /*rect*/, int /*method*/) {
    // While a saved layout is being restored many panes dock in a row, and each would otherwise
    // take the focus.
    if (!CRuzaDockManager::m_bRestoringDockState)
        SetFocus();
    if ((GetDockingMode() & 0x01) != 0) {
        // A drag that goes on after docking keeps the cursor's grab point.
        CPoint cursor;
        ::GetCursorPos(&cursor);
        ScreenToClient(&cursor);
        m_ptClientHotSpot = cursor;
    }
    // Takes a docked pane out of the mini frames' bar map, the counterpart of the call in
    // OnAfterChangeParent. Panes with control ID 0 are left out.
    if (GetDlgCtrlID() != 0 && GetParentMiniFrame(TRUE) == NULL)
        CRuzaMiniFrameWnd::UpdateBarMap(this, FALSE);
    AdjustScrollRange();
    SetWindowPos(NULL, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// Chooses the way of docking by method: mouse and outline docking go by the cursor, double click
// and recent show go back to the remembered place, and other methods need both a target pane and a
// rectangle. A given bar that is not a docking pane is left to the base class.
BOOL CRuzaDockingControlBar::DockControlBarToDockBar(CRuzaBaseControlBar* given, LPCRECT rect, int method) {
    // The target is a pane when one is given (the caller's drop target).
    CRuzaDockingControlBar* target = given != NULL ? DYNAMIC_DOWNCAST(CRuzaDockingControlBar, given) : NULL;
    if (given != NULL && target == NULL)
        return CRuzaControlBar::DockControlBarToDockBar(given, rect, method);
    // Refused before anything changes: a target that does not accept this pane, or docking by
    // rectangle without a rectangle.
    if ((target != NULL && target != this && !target->CanAcceptBar(this)) || (method == RUZA_DM_RECT && rect == NULL))
        return FALSE;
    m_bPrepareToFloat = FALSE;

    if (method == RUZA_DM_MOUSE || method == RUZA_DM_OUTLINE) {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        // Without a target pane only a frame edge can take the pane, and the cursor must be near
        // one; that test also supplies the edge and whether it is the outer one.
        if (target == NULL) {
            if (GetDockSiteFrameWnd() == NULL)
                if (auto* frame = DYNAMIC_DOWNCAST(CFrameWnd, GetOwnerFrameWnd(this)))
                    SetDockSiteFrameWnd(frame);
            DWORD alignment = 0;
            BOOL outer = FALSE;
            if (!IsPointNearFrameDockSite(cursor, alignment, outer))
                return FALSE;
            return DockToFrameWindow(alignment, NULL, 1, NULL, -1, outer);
        }
        DWORD alignment = 0;
        if (!GetGlobalUtils().GetDockAlignmentAtPoint(cursor, target, 15, NULL, FALSE, alignment, CBRS_ALIGN_ANY))
            return FALSE;
        return DockToWindow(target, alignment, NULL);
    }
    if (method == RUZA_DM_DBLCLICK || method == RUZA_DM_RECENT_SHOW) {
        // Back where the pane was docked last: beside its group's panes
        // through its recent slider, else at the frame edge it left.
        CRuzaSlider* recent = CRuzaSlider::Of(m_recentDockInfo.GetRecentDefaultSlider());
        CWnd* frame = GetOwnerFrameWnd(this);
        // Hidden while the parent and place change, so the moves in between are not seen; both
        // branches below show it again.
        ShowWindow(SW_HIDE);
        if (frame != NULL && GetParent() != frame)
            ChangeParent(frame, method);
        SetBarAlignment(m_recentDockInfo.GetRecentAlignment());
        if (recent == NULL) {
            ShowWindow(SW_SHOW);
            // A caller's rectangle wins over the remembered one. The remembered one is copied to a
            // local variable because a pointer to it is passed on.
            CRect docked = m_recentDockInfo.GetRecentDockedRect(TRUE);
            return DockToFrameWindow(m_recentDockInfo.GetRecentAlignment(), rect != NULL ? rect : &docked, 1,
                                     NULL, -1, FALSE);
        }
        m_hDefaultSlider = recent->GetSafeHwnd();
        EnableGripper(TRUE);
        UpdateFromSlider(recent);
        InsertControlBarInFrame(this, recent, FALSE);
        ShowWindow(SW_SHOW);
        CWnd* back = recent->AddRecentControlBar(this);
        // The recent slider returns the pane itself when it got its own part back, and another
        // window when that part is now held by someone else, whose layout then has to be redone.
        if (back == this) {
            AdjustDockingLayout();
            return TRUE;
        }
        if (auto* other = DYNAMIC_DOWNCAST(CRuzaBaseControlBar, back))
            other->AdjustDockingLayout();
        // Back in its part as a tab of the pane that holds it now: docked.
        auto* holder = DYNAMIC_DOWNCAST(CRuzaBaseTabbedBar, back);
        // Counts as docked only if this pane really is a tab of that holder: its parent is the tab
        // window and the parent of that is the tabbed bar.
        return holder != NULL && GetSafeHwnd() != NULL && IsTabbed() && GetParent() != NULL &&
               GetParent()->GetParent() == holder;
    }
    // No side is given here (alignment 0), so the slider places the pane by the rectangle.
    if (target != NULL && rect != NULL)
        return DockToWindow(target, 0, rect);
    return FALSE;
}

// Marks floating as pending before the drag starts, so that MoveImmediateDrag holds the pane in
// place until the cursor has passed the drag threshold.
void CRuzaDockingControlBar::EnterDragMode(BOOL changeHotPoint) {
    m_bPrepareToFloat = TRUE;
    CRuzaControlBar::EnterDragMode(changeHotPoint);
}
