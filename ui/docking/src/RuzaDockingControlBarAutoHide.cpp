// The docking pane's auto-hide mode: pinned to a button on an auto-hide
// toolbar at the frame's edge, the pane slides out over the client area
// when its button is hovered and back in when the mouse has left it.
#include "ui/docking/RuzaDockingControlBar.h"

#include "afx/afx.h"
#include "afx/controlbar.h"
#include "afx/afx.h"
#include "controls/tooltip.h"
#include "ui/docking/RuzaAutoHideButton.h"
#include "ui/docking/RuzaAutoHideDockBar.h"
#include "ui/docking/RuzaAutoHideToolBar.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaSlider.h"
#include "ui/foundation/RuzaGlobalUtils.h"
#include "ui/foundation/RuzaInplaceToolTipCtrl.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/toolbars/RuzaPopupMenu.h"

#include <algorithm>


namespace {

// The slider is held by window handle and looked up again at each use. FromHandlePermanent yields
// NULL once no CWnd is attached to the handle, and the downcast yields NULL for another class, so
// callers test one pointer instead of risking a stale one.
CRuzaSlider* AutoHidePaneSlider(HWND slider) {
    return DYNAMIC_DOWNCAST(CRuzaSlider, CWnd::FromHandlePermanent(slider));
}

// Compares for equality, not by bits, so two edges combined or CBRS_ALIGN_ANY itself do not pass.
// The caller must mask off other style bits first.
BOOL AutoHidePaneIsEdge(DWORD alignment) {
    return alignment == CBRS_ALIGN_LEFT || alignment == CBRS_ALIGN_TOP || alignment == CBRS_ALIGN_RIGHT ||
           alignment == CBRS_ALIGN_BOTTOM;
}

BOOL AutoHidePaneHorizontalEdge(DWORD alignment) {
    return (alignment & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0;
}

// The window's rectangle in the client coordinates of site.
CRect AutoHidePaneRectIn(CWnd* window, CWnd* site) {
    // With a NULL site the result stays in screen coordinates.
    CRect rect;
    window->GetWindowRect(rect);
    if (site != NULL)
        site->ScreenToClient(rect);
    return rect;
}

// One step of a bar rolling out of (or back into) its edge.
struct AutoHideSlide {
    // Pixels per call of Move; the last step may be shorter because Move clamps it.
    int step;
    bool out;
    // The slider's size across the edge. It must be kept here because Move rewrites both of the
    // slider's edges.
    int thickness;

    // Moves the bar's free edge a step away from its fixed edge (toward is
    // +1 or -1), out at most full, in no further than the fixed edge; the
    // slider lies against the free edge on the outer side.
    void Move(LONG& edge, LONG fixed, int toward, int full, LONG& sliderNear, LONG& sliderFar) const {
        // Multiplying by toward makes the extent positive on either side. With fixed 500, edge
        // 450, toward -1, step 30 and full 70, the extent is 50, rolling out clamps 80 to 70, the
        // edge becomes 430, and a slider 4 thick spans 426 to 430.
        const LONG extent = toward * (edge - fixed);
        const LONG next = out ? std::min<LONG>(extent + step, full) : std::max<LONG>(extent - step, 0);
        edge = fixed + toward * next;
        sliderNear = edge;
        sliderFar = edge + toward * thickness;
    }
};

}  // namespace

// ---------------------------------------------------------------- pinning and unpinning

CRuzaAutoHideToolBar* CRuzaDockingControlBar::SetAutoHideMode(BOOL mode, DWORD alignment,
                                                              CRuzaAutoHideToolBar* toolbar, BOOL useTimer) {
    // Asking for the current mode changes nothing and hands back the caller's toolbar, so a
    // non-NULL result does not by itself mean that a button was added.
    if (mode == m_bAutoHideMode)
        return toolbar;
    // Unpinning starts at the dock bar that holds the toolbar, not at this pane. The return value
    // does not tell whether a dock bar was found.
    if (!mode) {
        if (m_pAutoHideBar != NULL)
            if (auto* dockBar = DYNAMIC_DOWNCAST(CRuzaAutoHideDockBar, m_pAutoHideBar->GetParent()))
                dockBar->UnSetAutoHideMode(m_pAutoHideBar);
        return toolbar;
    }

    // Refused before the pane moves.
    if (!CanPinTo(alignment))
        return NULL;
    // CanPinTo masked its own copy, so the mask is applied again here before the value reaches the
    // slider and both SetBarAlignment calls. CanPinTo has also ruled out a NULL manager for this
    // site.
    alignment &= CBRS_ALIGN_ANY;
    CFrameWnd* site = GetDockSiteFrameWnd();
    CRuzaDockManager* manager = GetGlobalUtils().GetDockManager(site);

    // Taken while the pane is still docked: after UndockControlBar the vacated area could no
    // longer be measured, and it is repainted below.
    const CRect oldRect = AutoHidePaneRectIn(this, site);
    StoreRecentDockInfo();
    UndockControlBar(FALSE);

    // The mode is set only once the slider exists: a pane that could not
    // have one goes back docked, not flagged auto-hidden.
    CRuzaSlider* slider = CreateDefaultSlider(alignment, site, NULL);
    if (slider == NULL) {
        DockControlBarToDockBar(NULL, NULL, RUZA_DM_DBLCLICK);
        return NULL;
    }
    // From here on a failure has to be rolled back by hand: the mode flag, the slider handle and
    // the pane's place in the slider are all reset if no toolbar comes back.
    m_bAutoHideMode = TRUE;
    m_hDefaultSlider = slider->GetSafeHwnd();
    slider->SetAutoHideMode(TRUE);
    slider->AddControlBar(this);
    SetBarAlignment(alignment);
    slider->SetBarAlignment(alignment);

    CRuzaAutoHideToolBar* result = manager->AddAutoHideBar(this, toolbar);
    if (result == NULL) {
        // Undone: no button, so the pane goes back where it was.
        m_bAutoHideMode = FALSE;
        m_hDefaultSlider = NULL;
        // The emptied slider goes (and deletes itself): held by window.
        const HWND sliderHwnd = slider->GetSafeHwnd();
        slider->RemoveControlBar(this);
        if (CWnd* left = CWnd::FromHandlePermanent(sliderHwnd); left != NULL && ::IsWindow(sliderHwnd))
            left->DestroyWindow();
        DockControlBarToDockBar(NULL, NULL, RUZA_DM_DBLCLICK);
        return NULL;
    }

    // A pane already on screen is repainted together with its slider and the area it left; a
    // hidden one is shown first, so that the slide below starts from a visible window.
    if (IsWindowVisible()) {
        slider->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
        site->RedrawWindow(oldRect, NULL, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    } else {
        ShowWindow(SW_SHOW);
    }
    // With useTimer the pane slides in over timer ticks and the focus moves to the frame. Without
    // it, Slide has hidden the pane by the time it returns, which suits pinning several panes in a
    // row.
    if (useTimer) {
        m_nAutoHideConditionTimerID = SetTimer(kTimerAutoHideCheck, kAutoHideCheckInterval, NULL);
        Slide(FALSE, TRUE);
        site->SetFocus();
    } else {
        Slide(FALSE, FALSE);
    }
    // Neither moves nor sizes the window; SWP_FRAMECHANGED makes Windows recalculate the
    // non-client area for the new mode.
    SetWindowPos(NULL, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return result;
}

// Has no side effects, so SetAutoHideMode can call it before undocking. The masked alignment value
// also serves as the ID under which the edge's dock bar is looked up.
BOOL CRuzaDockingControlBar::CanPinTo(DWORD alignment) const {
    // Only the four frame edges slide: anything else would never meet its
    // stop test. An edge without an auto-hide dock bar would leave the pane
    // without a button to bring it back.
    alignment &= CBRS_ALIGN_ANY;
    CRuzaDockManager* manager = GetGlobalUtils().GetDockManager(GetDockSiteFrameWnd());
    return AutoHidePaneIsEdge(alignment) && manager != NULL &&
           DYNAMIC_DOWNCAST(CRuzaAutoHideDockBar, manager->FindControlBarByID(alignment, FALSE)) != NULL;
}

// Returns TRUE only if the pane was docked or attached as a tab and still exists afterwards. FALSE
// also covers a pane that ended up floating, so it does not mean that nothing changed.
BOOL CRuzaDockingControlBar::UnSetAutoHideMode(CRuzaDockingControlBar* firstInGroup) {
    const BOOL active = DetachAutoHide();
    // A rolled-in pane takes its size again before it docks.
    if (m_nSlideMode == 2 && !m_rectRestored.IsRectEmpty())
        SetWindowPos(NULL, 0, 0, m_rectRestored.Width(), m_rectRestored.Height(),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    // Docking, floating and showing may destroy this pane, so the guard is asked again before
    // members are used after such a call.
    const CRuzaWindowGuard guard(this);
    // The first pane of a group, or a pane on its own, docks by itself; the others join that first
    // pane as tabs.
    if (firstInGroup != NULL && firstInGroup != this) {
        AttachToTabWnd(firstInGroup, RUZA_DM_RECENT_SHOW, active, NULL);
    } else if (!DockControlBarToDockBar(NULL, NULL, RUZA_DM_DBLCLICK)) {
        if (!guard.IsAlive())
            return FALSE;
        // A pane that cannot dock again would be nowhere: it floats at its
        // recent floating place.
        if (m_hDefaultSlider == NULL && !IsFloating() && !IsTabbed()) {
            // Three choices in turn: the recent floating rectangle, the window's present
            // rectangle, and, if both are empty, 200 by 200 pixels at (100, 100), so the floating
            // pane gets a size that can be seen.
            CRect floating = m_recentDockInfo.GetRecentFloatingRect();
            if (floating.IsRectEmpty()) {
                GetWindowRect(floating);
                if (floating.IsRectEmpty())
                    floating = CRect(CPoint(100, 100), CSize(200, 200));
            }
            FloatControlBar(floating, RUZA_DM_PLAIN, TRUE);
            if (guard.IsAlive() && !IsWindowVisible())
                ShowWindow(SW_SHOW);
        }
        return FALSE;
    }
    if (!guard.IsAlive())
        return FALSE;
    ShowControlBar(TRUE, FALSE, active);
    if (guard.IsAlive())
        AdjustDockingLayout();
    return TRUE;
}

// Works in both directions, taking the edge from the slider the pane currently has. When
// unpinning, SetAutoHideMode does not look at the alignment.
void CRuzaDockingControlBar::ToggleAutoHide() {
    CRuzaSlider* slider = AutoHidePaneSlider(m_hDefaultSlider);
    if (!CanAutoHide() || slider == NULL)
        return;
    SetAutoHideMode(!m_bAutoHideMode, slider->GetCurrentAlignment(), NULL, TRUE);
}

void CRuzaDockingControlBar::ToggleAutoHideAll() {
    CFrameWnd* site = GetDockSiteFrameWnd();
    if (site == NULL || site->GetSafeHwnd() == NULL)
        return;
    // Drawing is off while panes move one by one, so the frame is laid out and painted once at the
    // end. An early return added between here and the matching TRUE would leave the frame frozen.
    site->SendMessage(WM_SETREDRAW, FALSE);
    if (m_bAutoHideMode) {
        if (m_pAutoHideBar != NULL)
            if (auto* dockBar = DYNAMIC_DOWNCAST(CRuzaAutoHideDockBar, m_pAutoHideBar->GetParent()))
                dockBar->UnSetAutoHideMode(NULL);
    } else if (CRuzaSlider* slider = AutoHidePaneSlider(m_hDefaultSlider)) {
        const DWORD alignment = slider->GetCurrentAlignment();
        CObList bars;
        slider->GetControlBars(bars);
        // Each pin changes the group: its panes are held by window.
        CList<HWND, HWND> windows;
        for (POSITION pos = bars.GetHeadPosition(); pos != NULL;) {
            auto* bar = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, bars.GetNext(pos));
            // The pane's own style: the site draws nothing meanwhile.
            if (bar != NULL && (bar->GetStyle() & WS_VISIBLE) != 0 && bar->IsAutoHideAllEnabled())
                windows.AddTail(bar->GetSafeHwnd());
        }
        // A pane destroyed by an earlier pin no longer resolves and is skipped. The alignment was
        // read before the loop because pinning takes panes out of the slider. Passing FALSE for
        // useTimer hides each pane at once, with no animation while drawing is off.
        for (POSITION pos = windows.GetHeadPosition(); pos != NULL;)
            if (auto* bar = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, CWnd::FromHandlePermanent(windows.GetNext(pos))))
                bar->SetAutoHideMode(TRUE, alignment, NULL, FALSE);
    }
    if (!::IsWindow(site->GetSafeHwnd()))
        return;
    // Drawing must be on again before the layout and the repaint, or neither would reach the
    // screen.
    site->SendMessage(WM_SETREDRAW, TRUE);
    site->RecalcLayout(TRUE);
    site->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void CRuzaDockingControlBar::ShowAutoHidden(BOOL show, BOOL /*delay*/, BOOL activate) {
    CRuzaAutoHideButton* button = m_pAutoHideButton;
    // With this option the toolbar is told as well, after a visible pane has been asked to slide
    // in. The activate argument has no effect on this path.
    if (GetAutoHideVisibleOption()) {
        const CRuzaWindowGuard guard(this);
        if (!show && IsWindowVisible() && button != NULL)
            button->ShowAttachedWindow(FALSE);
        if (guard.IsAlive() && m_pAutoHideBar != NULL)
            m_pAutoHideBar->ShowAutoHideWindow(this, show);
        return;
    }
    // Our own: hiding slides a shown pane in, where sliding it out would
    // show what the caller hides.
    if (!show) {
        if (IsWindowVisible() && button != NULL)
            button->ShowAttachedWindow(FALSE);
        return;
    }
    const CRuzaWindowGuard guard(this);
    if (button != NULL)
        button->ShowAttachedWindow(TRUE);
    if (!guard.IsAlive() || !activate)
        return;
    // SetFocus may already have made the pane active, so the flag is tested afterwards and
    // OnCaptionActivated is not called a second time. An active pane also fails
    // CheckAutoHideCondition, which keeps it out while it is in use.
    SetFocus();
    if (!m_bActive) {
        m_bActive = TRUE;
        OnCaptionActivated();
    }
}

void CRuzaDockingControlBar::LeaveAutoHideOnDestroy() {
    if (!m_bAutoHideMode)
        return;
    // The button goes first: the toolbar must never paint or slide a pane
    // that is gone.
    DetachAutoHide();
}

// Cuts the ties to timers, toolbar, button and slider, but leaves the pane undocked. The result
// tells whether the toolbar's group was active, and is TRUE if there was no toolbar.
BOOL CRuzaDockingControlBar::DetachAutoHide() {
    StopAutoHideTimers();
    m_bAutoHideMode = FALSE;
    BOOL active = TRUE;
    if (m_pAutoHideBar != NULL) {
        // Read before the removal, which may change the group's state.
        active = m_pAutoHideBar->IsActiveInGroup();
        m_pAutoHideBar->RemoveAutoHideWindow(this);
    }
    m_pAutoHideBar = NULL;
    m_pAutoHideButton = NULL;
    if (CRuzaSlider* slider = AutoHidePaneSlider(m_hDefaultSlider)) {
        // Cleared before the call, so that code running inside RemoveControlBar no longer finds
        // the slider through this pane.
        m_hDefaultSlider = NULL;
        slider->RemoveControlBar(this);
    }
    // Also clears a handle that no longer resolves to a slider.
    m_hDefaultSlider = NULL;
    return active;
}

// KillTimer needs the window, but the state is reset even without one. The IDs go to 0 so that
// later code does not kill a timer twice.
void CRuzaDockingControlBar::StopAutoHideTimers() {
    if (m_hWnd != NULL) {
        if (m_nAutoHideConditionTimerID != 0)
            KillTimer(m_nAutoHideConditionTimerID);
        if (m_nSlideTimer != 0)
            KillTimer(m_nSlideTimer);
    }
    m_nAutoHideConditionTimerID = 0;
    m_nSlideTimer = 0;
    m_bIsSliding = FALSE;
    m_nSlideStepCount = 0;
}

// ---------------------------------------------------------------- sliding

void CRuzaDockingControlBar::Slide(BOOL slideOut, BOOL useTimer) {
    if (!m_bAutoHideMode)
        return;
    // Remembered because a slide in may interrupt a roll-out. If a 200 pixel pane has reached 80
    // when it turns back, its present rectangle must not be stored as the full size.
    const BOOL wasSliding = m_bIsSliding;
    // Both timers stop first, so a new slide replaces a running one and the mouse check does not
    // run in the middle of it.
    if (m_nSlideTimer != 0)
        KillTimer(m_nSlideTimer);
    m_nSlideTimer = 0;
    if (m_nAutoHideConditionTimerID != 0)
        KillTimer(m_nAutoHideConditionTimerID);
    m_nAutoHideConditionTimerID = 0;

    CWnd* site = GetDockSiteFrameWnd();
    CRuzaSlider* slider = AutoHidePaneSlider(m_hDefaultSlider);
    const DWORD alignment = GetCurrentAlignment();
    const BOOL horizontal = AutoHidePaneHorizontalEdge(alignment);
    CRect window;
    GetWindowRect(window);
    // Without animation one step is as large as the pane's current size across the edge, and at
    // least 1, because the step is a divisor below.
    const BOOL animate = useTimer && !m_bDisableAnimation && !GetGlobalData().isRemoteSession;
    if (!animate)
        m_nSlideStep = std::max(1, horizontal ? window.Height() : window.Width());

    // This path ends with the pane hidden, whatever slideOut says. The full rectangle has to be
    // saved before OnSlide: in mode 2 a pane 200 wide leaves that call 0 wide, and a later
    // roll-out needs the 200.
    if (!useTimer) {
        m_rectRestored = AutoHidePaneRectIn(this, site);
        m_nSlideStepCount = 0;
        m_nSlideMaxSteps = 1;
        OnSlide(FALSE);
        ShowWindow(SW_HIDE);
        if (slider != NULL)
            slider->ShowWindow(SW_HIDE);
        m_bIsSliding = FALSE;
        m_nSlideStepCount = 0;
        return;
    }

    CRuzaDockManager* manager = GetGlobalUtils().GetDockManager(site);
    if (manager != NULL) {
        // Hiding the other panes may destroy this one, so the guard is checked before anything
        // more is done with it.
        const CRuzaWindowGuard guard(this);
        if (slideOut) {
            manager->HideAutoHideBars(this, FALSE);
            if (!guard.IsAlive())
                return;
            manager->AlignAutoHideBar(slider, FALSE);
            // Shown without activation, so hovering over a button does not take the focus from the
            // user's work.
            ShowWindow(SW_SHOWNOACTIVATE);
            if (slider != NULL)
                slider->ShowWindow(SW_SHOWNOACTIVATE);
        }
        BringWindowToTop();
        if (slider != NULL)
            slider->BringWindowToTop();
        if (m_nSlideMode == 1)
            manager->BringBarsToTop(0, TRUE);
    }
    // The direction is carried by the timer ID; OnAutoHideTimer reads it back from there.
    m_nSlideTimer = SetTimer(slideOut ? kTimerSlideOut : kTimerSlideIn, kSlideStepInterval, NULL);

    const CRect inSite = AutoHidePaneRectIn(this, site);
    int extent = horizontal ? inSite.Height() : inSite.Width();
    // In mode 2 the window may be partly or fully rolled in, so the distance comes from the stored
    // size. That size is refreshed only when a slide in starts from rest.
    if (m_nSlideMode == 2) {
        if (!slideOut && !wasSliding)
            m_rectRestored = inSite;
        extent = horizontal ? m_rectRestored.Height() : m_rectRestored.Width();
    }
    // The division rounds down, and at least 1 pixel keeps a very small pane moving. The step
    // limit rounds up: an extent of 205 with a step of 20 needs 11 steps, so the limit is 12.
    if (animate)
        m_nSlideStep = std::max(1, extent / kSlideSteps);
    // Our own: the steps that cover the extent end the slide whatever the
    // rectangle test says, with one more for a correction.
    m_nSlideMaxSteps = std::max(1, (extent + m_nSlideStep - 1) / m_nSlideStep) + 1;
    m_nSlideStepCount = 0;
    m_bIsSliding = TRUE;
    m_bSlidingIn = !slideOut;
}

// Does one step and does not decide when to stop: the timer handler does that with the step count
// and CheckStopSlideCondition. Mode 2 changes the pane's size against a fixed edge; the other
// modes move the whole pane and the slider by the same offset.
void CRuzaDockingControlBar::OnSlide(BOOL slideOut) {
    CRuzaSlider* slider = AutoHidePaneSlider(m_hDefaultSlider);
    if (!m_bAutoHideMode && slider == NULL)
        return;
    CWnd* site = GetDockSiteFrameWnd();
    const BOOL rtl = site != NULL && (site->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    ++m_nSlideStepCount;
    CRect bar = AutoHidePaneRectIn(this, site);
    CRect rectSlider = slider != NULL ? AutoHidePaneRectIn(slider, site) : CRect();
    const DWORD alignment = GetCurrentAlignment();
    const int step = m_nSlideStep;

    // On the left edge with a step of 20, sliding out adds 20 to x and sliding in subtracts 20. A
    // right-to-left site reverses this for the left and right edges, while top and bottom stay the
    // same.
    if (m_nSlideMode != 2) {
        int dx = 0;
        int dy = 0;
        switch (alignment) {
        case CBRS_ALIGN_LEFT: dx = slideOut ? step : -step; break;
        case CBRS_ALIGN_RIGHT: dx = slideOut ? -step : step; break;
        case CBRS_ALIGN_TOP: dy = slideOut ? step : -step; break;
        case CBRS_ALIGN_BOTTOM: dy = slideOut ? -step : step; break;
        default: break;
        }
        if (rtl && (alignment == CBRS_ALIGN_LEFT || alignment == CBRS_ALIGN_RIGHT))
            dx = -dx;
        bar.OffsetRect(dx, dy);
        rectSlider.OffsetRect(dx, dy);
        // Sliding out never leaves a gap to the auto-hide dock bar.
        CWnd* dockBar = m_pAutoHideBar != NULL ? m_pAutoHideBar->GetParent() : NULL;
        // Corrects a step that went too far. If the dock bar ends at x = 24 and the pane's left
        // side has reached 30, the offset is -6, so the pane sits flush at 24 and the stop test,
        // which accepts equality, ends the slide.
        if (slideOut && dockBar != NULL) {
            const CRect d = AutoHidePaneRectIn(dockBar, site);
            // Acts as an exclusive or, since rtl is 0 or 1: a right pane in a left-to-right site
            // and a left pane in a right-to-left site both count as right.
            const BOOL rightSide = (alignment == CBRS_ALIGN_RIGHT) != rtl;
            int cx = 0;
            int cy = 0;
            if (alignment == CBRS_ALIGN_LEFT || alignment == CBRS_ALIGN_RIGHT) {
                if (rightSide && bar.right < d.left)
                    cx = d.left - bar.right;
                else if (!rightSide && d.right < bar.left)
                    cx = d.right - bar.left;
            } else if (alignment == CBRS_ALIGN_TOP && d.bottom < bar.top) {
                cy = d.bottom - bar.top;
            } else if (alignment == CBRS_ALIGN_BOTTOM && bar.bottom < d.top) {
                cy = d.top - bar.bottom;
            }
            bar.OffsetRect(cx, cy);
            rectSlider.OffsetRect(cx, cy);
        }
    } else {
        // The full size comes from the stored rectangle because bar is only as large as the roll
        // has got so far.
        const int fullW = m_rectRestored.Width();
        const int fullH = m_rectRestored.Height();
        const int thickness = slider != NULL ? (AutoHidePaneHorizontalEdge(alignment) ? rectSlider.Height()
                                                                                      : rectSlider.Width())
                                             : 0;
        // Right to left the left edge's bar lies at the right of the dock
        // site's client area and rolls out leftwards, and the other way round.
        DWORD side = alignment;
        if (rtl && alignment == CBRS_ALIGN_LEFT)
            side = CBRS_ALIGN_RIGHT;
        else if (rtl && alignment == CBRS_ALIGN_RIGHT)
            side = CBRS_ALIGN_LEFT;
        const AutoHideSlide slide{step, slideOut != FALSE, thickness};
        switch (side) {
        case CBRS_ALIGN_LEFT:
            // With left 24, right 84, a step of 20 and a slider 4 thick, rolling out puts the
            // pane's right side at 104 and the slider at 104 to 108; rolling in gives 64 and 64 to
            // 68.
            slide.Move(bar.right, bar.left, +1, fullW, rectSlider.left, rectSlider.right);
            break;
        case CBRS_ALIGN_RIGHT:
            // On this side the slider's near edge is its right one, so the two slider arguments
            // change places. Otherwise its rectangle would come out inverted.
            slide.Move(bar.left, bar.right, -1, fullW, rectSlider.right, rectSlider.left);
            break;
        case CBRS_ALIGN_TOP:
            slide.Move(bar.bottom, bar.top, +1, fullH, rectSlider.top, rectSlider.bottom);
            break;
        case CBRS_ALIGN_BOTTOM:
            slide.Move(bar.top, bar.bottom, -1, fullH, rectSlider.bottom, rectSlider.top);
            break;
        default:
            break;
        }
    }
    SetWindowPos(NULL, bar.left, bar.top, bar.Width(), bar.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    if (slider != NULL)
        slider->SetWindowPos(NULL, rectSlider.left, rectSlider.top, rectSlider.Width(), rectSlider.Height(),
                             SWP_NOZORDER | SWP_NOACTIVATE);
}

// Sliding out ends when the pane is wholly clear of the dock bar, sliding in when it lies wholly
// behind it. Mode 2 compares sizes instead. A pane no longer in auto-hide mode counts as finished.
BOOL CRuzaDockingControlBar::CheckStopSlideCondition(BOOL slideOut) {
    if (!m_bAutoHideMode)
        return TRUE;
    CWnd* site = GetDockSiteFrameWnd();
    const BOOL rtl = site != NULL && (site->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    const CRect b = AutoHidePaneRectIn(this, site);
    CWnd* dockBar = m_pAutoHideBar != NULL ? m_pAutoHideBar->GetParent() : NULL;
    const CRect d = dockBar != NULL ? AutoHidePaneRectIn(dockBar, site) : CRect();
    const BOOL roll = m_nSlideMode == 2;
    switch (GetCurrentAlignment()) {
    case CBRS_ALIGN_LEFT:
        if (roll)
            return slideOut ? b.Width() >= m_rectRestored.Width() : b.Width() < 1;
        if (slideOut)
            return rtl ? d.left >= b.right : b.left >= d.right;
        return rtl ? b.left >= d.left : d.right >= b.right;
    case CBRS_ALIGN_RIGHT:
        if (roll)
            return slideOut ? b.Width() >= m_rectRestored.Width() : b.Width() < 1;
        if (slideOut)
            return rtl ? b.left >= d.right : d.left >= b.right;
        return rtl ? d.right >= b.right : b.left >= d.left;
    case CBRS_ALIGN_TOP:
        if (roll)
            return slideOut ? b.Height() >= m_rectRestored.Height() : b.Height() < 1;
        return slideOut ? b.top >= d.bottom : d.bottom >= b.bottom;
    case CBRS_ALIGN_BOTTOM:
        if (roll)
            return slideOut ? b.Height() >= m_rectRestored.Height() : b.Height() < 1;
        return slideOut ? d.top >= b.bottom : b.top >= d.top;
    // No edge, so no test: the step limit in OnAutoHideTimer ends such a slide.
    default:
        return FALSE;
    }
}

// Returns TRUE only if it has started the slide in. An active pane, one held shown, an open popup
// menu or a visible tooltip keeps the pane out wherever the mouse is.
BOOL CRuzaDockingControlBar::CheckAutoHideCondition() {
    if (m_bActive || m_bHoldShown || !m_bAutoHideMode || CRuzaPopupMenu::GetActiveMenu() != NULL)
        return FALSE;
    if (m_pToolTip != NULL && m_pToolTip->GetSafeHwnd() != NULL && m_pToolTip->IsWindowVisible())
        return FALSE;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    CRuzaSlider* slider = AutoHidePaneSlider(m_hDefaultSlider);
    // Walks up the parents, so the mouse over a control inside the pane counts as over the pane.
    // An in-place tooltip counts too, since it may cover the spot under the cursor.
    for (CWnd* wnd = CWnd::WindowFromPoint(cursor); wnd != NULL; wnd = wnd->GetParent()) {
        if (wnd->GetSafeHwnd() == m_hWnd || (slider != NULL && wnd == slider) ||
            wnd->IsKindOf(RUNTIME_CLASS(CRuzaInplaceToolTipCtrl)))
            return FALSE;
    }
    CRect rect;
    GetWindowRect(rect);
    if (slider != NULL) {
        CRect rectSlider;
        slider->GetWindowRect(rectSlider);
        // The rectangle test also catches a cursor inside the pane's bounds where another window
        // lies on top, which the walk above misses.
        rect.UnionRect(rect, rectSlider);
    }
    if (rect.PtInRect(cursor))
        return FALSE;
    // The button that brought the pane out lies outside its rectangle. Without this test the pane
    // would slide back in while the mouse still rests on the button.
    if (m_pAutoHideBar != NULL && m_pAutoHideButton != NULL && m_pAutoHideBar->GetSafeHwnd() != NULL) {
        CRect button = m_pAutoHideButton->GetRect();
        m_pAutoHideBar->ClientToScreen(button);
        if (button.PtInRect(cursor))
            return FALSE;
    }
    Slide(FALSE, TRUE);
    return TRUE;
}

// Returns TRUE for the three auto-hide timers and FALSE for other IDs, which are left to the
// caller.
BOOL CRuzaDockingControlBar::OnAutoHideTimer(UINT_PTR id) {
    if (id == kTimerSlideIn || id == kTimerSlideOut) {
        const BOOL slideOut = id == kTimerSlideOut;
        m_bSlidingIn = !slideOut;
        OnSlide(slideOut);
        // Another tick follows only while both tests agree. The step count stops the slide even if
        // the dock bar moves and the position test is not met.
        if (m_nSlideStepCount < m_nSlideMaxSteps && !CheckStopSlideCondition(slideOut))
            return TRUE;
        if (m_nSlideTimer != 0)
            KillTimer(m_nSlideTimer);
        m_bIsSliding = FALSE;
        m_nSlideTimer = 0;
        m_nSlideStepCount = 0;
        CRuzaSlider* slider = AutoHidePaneSlider(m_hDefaultSlider);
        // The mouse check starts only once the pane is fully out. A pane sliding in stays visible
        // until its last step and is hidden here, together with its slider.
        if (slideOut) {
            RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
            if (slider != NULL)
                slider->Invalidate();
            m_nAutoHideConditionTimerID = SetTimer(kTimerAutoHideCheck, kAutoHideCheckInterval, NULL);
        } else {
            ShowWindow(SW_HIDE);
            if (slider != NULL)
                slider->ShowWindow(SW_HIDE);
        }
        return TRUE;
    }
    if (id == kTimerAutoHideCheck) {
        if (CheckAutoHideCondition()) {
            KillTimer(kTimerAutoHideCheck);
            m_nAutoHideConditionTimerID = 0;
        }
        return TRUE;
    }
    return FALSE;
}
