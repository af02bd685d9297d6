// The bar base's docking: the floating frame or tab window it lies in, how
// it shows and moves there, and what it asks of its dock site's frame and
// dock manager. Declared with the bar base in toolbars.
#include "ui/toolbars/RuzaBaseControlBar.h"

#include "afx/docview.h"
#include "ui/docking/RuzaBaseTabbedBar.h"
#include "ui/docking/RuzaDockBar.h"
#include "ui/docking/RuzaDockBarRow.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaDockingCBWrapper.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/docking/RuzaMultiMiniFrameWnd.h"
#include "ui/foundation/RuzaGlobalUtils.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/toolbars/RuzaBaseTabWnd.h"
#include "ui/toolbars/RuzaBarGlobals.h"
#include "ui/toolbars/RuzaControlBar.h"
#include "ui/toolbars/RuzaFrameSite.h"

namespace {

// Calls call(site) with the dock site's frame site; FALSE when the dock
// site is no frame of the layer.
template <typename Call>
BOOL CallDockSite(CFrameWnd* frame, Call&& call) {
    // Every FALSE from here means the call did not run, so whatever the lambda was to fill keeps
    // the value its caller gave it beforehand. With dialogMainWindow set, the site is not even
    // looked up.
    if (frame == NULL || GetGlobalUtils().dialogMainWindow)
        return FALSE;
    CRuzaFrameSite* site = CRuzaFrameSite::Of(frame);
    if (site == NULL)
        return FALSE;
    // The call runs before this function returns, which is why the lambdas below can capture
    // locals and parameters by reference.
    call(*site);
    return TRUE;
}

}  // namespace

// ---------------------------------------------------------------- floating, showing and placing

CRuzaFloatFrame* CRuzaBaseControlBar::GetParentMiniFrame(BOOL /*noAssert*/) const {
    // The walk starts at the parent and stops at the nearest mini frame, so it also finds one that
    // holds the bar through tab windows or other nested parents.
    for (CWnd* wnd = GetParent(); wnd != NULL; wnd = wnd->GetParent()) {
        if (wnd->IsKindOf(RUNTIME_CLASS(CRuzaMiniFrameWnd))) {
            return static_cast<CRuzaMiniFrameWnd*>(wnd);
        }
    }
    return NULL;
}

// Being inside a mini frame does not by itself make a bar undocked: only a mini frame with exactly
// one bar does. With a count of 2 the bar is docked among its neighbours and the answer is TRUE,
// as it is with no mini frame at all.
BOOL CRuzaBaseControlBar::IsDocked() const {
    CRuzaMiniFrameWnd* miniFrame = CRuzaMiniFrameWnd::Of(GetParentMiniFrame());
    return miniFrame == NULL || miniFrame->GetControlBarCount() != 1;
}

// The caller must go on with the returned handle, not the one it passed in: DeferWindowPos may
// hand back a different one, or NULL when it fails. An unchanged position returns hdwp as it came.
HDWP CRuzaBaseControlBar::MoveWindow(CRect& rect, BOOL repaint, HDWP hdwp) {
    CRect current;
    GetWindowRect(current);
    // GetWindowRect gives screen coordinates while rect is in client coordinates, so current is
    // converted before the two are compared.
    CWnd* relative = IsFloating() ? static_cast<CWnd*>(CRuzaMiniFrameWnd::Of(GetParentMiniFrame()))
                                  : static_cast<CWnd*>(m_pDockSite);
    if (relative == NULL)
        relative = GetParent();
    if (relative != NULL)
        relative->ScreenToClient(current);
    if (current == rect)
        return hdwp;
    if (hdwp == NULL) {
        CWnd::MoveWindow(rect, repaint);
        return NULL;
    }
    // The move takes effect only when the caller ends the deferred batch, and repaint plays no
    // part on this path.
    return ::DeferWindowPos(hdwp, m_hWnd, NULL, rect.left, rect.top, rect.Width(), rect.Height(),
                            SWP_NOZORDER | SWP_NOACTIVATE);
}

// The first matching case wins: alone in a mini frame, in a dock bar, in a tab window, then any
// other parent. The bar's row, if it has one, is repositioned after each of them.
void CRuzaBaseControlBar::ShowControlBar(BOOL show, BOOL delay, BOOL activate) {
    const int command = show ? SW_SHOWNOACTIVATE : SW_HIDE;
    CRuzaMiniFrameWnd* miniFrame = CRuzaMiniFrameWnd::Of(GetParentMiniFrame());
    if (IsFloating() && !IsTabbed() && miniFrame != NULL) {
        ShowWindow(command);
        miniFrame->ShowWindow(command);
        // Posted rather than sent, so the mini frame checks whether it is empty only after this
        // call has finished changing visibility.
        miniFrame->PostMessage(RUZAMSG_CHECKEMPTYMINIFRAME);
    } else if (m_pParentDockBar != NULL) {
        CRuzaDockBar::Of(m_pParentDockBar)->ShowControlBar(this, show, delay, activate);
    } else if (IsTabbed()) {
        HWND tab = NULL;
        CRuzaBaseTabWnd* tabs = GetParentTabWnd(tab);
        auto* tabbedBar = tabs != NULL ? DYNAMIC_DOWNCAST(CRuzaBaseTabbedBar, tabs->GetParent()) : NULL;
        if (tabbedBar != NULL) {
            // A hidden tabbed bar of several tabs only shows this tab.
            const BOOL onlyTheTab = (tabbedBar->GetStyle() & WS_VISIBLE) == 0 && tabbedBar->GetTabsNum() > 1 && show;
            tabbedBar->ShowTab(this, onlyTheTab ? TRUE : show, delay, activate);
        } else if (tabs != NULL) {
            // The tab is looked up by the handle from GetParentTabWnd, which is the wrapper's when
            // the bar sits in one; the bar's own handle would not match that tab.
            tabs->ShowTab(tabs->GetTabFromHwnd(tab), show, !delay, FALSE);
        }
    } else {
        ShowWindow(command);
        if (!delay)
            AdjustDockingLayout(NULL);
    }
    if (m_pDockBarRow != NULL)
        CRuzaDockBarRow::Of(m_pDockBarRow)->RepositionBars(FALSE, NULL);
}

// tabHwnd is set even when the result is NULL. A bar placed directly in the tab window gives its
// own handle; one inside a docking wrapper gives the wrapper's, and the search moves up one more
// parent.
CRuzaBaseTabWnd* CRuzaBaseControlBar::GetParentTabWnd(HWND& tabHwnd) const {
    tabHwnd = m_hWnd;
    CWnd* parent = GetParent();
    if (parent != NULL && parent->IsKindOf(RUNTIME_CLASS(CRuzaDockingCBWrapper))) {
        tabHwnd = parent->GetSafeHwnd();
        parent = parent->GetParent();
    }
    return DYNAMIC_DOWNCAST(CRuzaBaseTabWnd, parent);
}
CRuzaBaseTabbedBar* CRuzaBaseControlBar::GetParentTabbedBar() const {
    if (!IsTabbed())
        return NULL;
    HWND tab = NULL;
    CRuzaBaseTabWnd* tabs = GetParentTabWnd(tab);
    return tabs != NULL ? DYNAMIC_DOWNCAST(CRuzaBaseTabbedBar, tabs->GetParent()) : NULL;
}

// ---------------------------------------------------------------- the dock site frame

void CRuzaBaseControlBar::AddControlBarToFrame(CRuzaBaseControlBar* bar) {
    CallDockSite(m_pDockSite, [&](CRuzaFrameSite& frame) {
        CRuzaDockManager::Of(frame.SiteDockManager())->AddControlBar(bar, TRUE);
    });
}

void CRuzaBaseControlBar::RemoveControlBarFromFrame(CRuzaBaseControlBar* bar, BOOL destroy, BOOL adjustLayout,
                                                    BOOL autoHide, CRuzaBaseControlBar* replacement) {
    CallDockSite(m_pDockSite, [&](CRuzaFrameSite& frame) {
        frame.SiteRemoveControlBar(bar, destroy, adjustLayout, autoHide, replacement);
    });
}

BOOL CRuzaBaseControlBar::IsPointNearFrameDockSite(CPoint point, DWORD& alignment, BOOL& outer) {
    // With no dock site to ask, the answer is TRUE and alignment and outer stay as the caller set
    // them. A site that is no frame of the layer gives FALSE instead.
    if (m_pDockSite == NULL || GetGlobalUtils().dialogMainWindow)
        return TRUE;
    BOOL near = FALSE;
    CallDockSite(m_pDockSite, [&](CRuzaFrameSite& frame) {
        near = CRuzaDockManager::Of(frame.SiteDockManager())->IsPointNearDockSite(point, alignment, outer);
    });
    return near;
}

CRuzaBaseControlBar* CRuzaBaseControlBar::FrameControlBarFromPoint(CPoint point, int sensitivity, BOOL exact,
                                                                   CRuntimeClass* barClass) {
    CRuzaBaseControlBar* bar = NULL;
    // No dock bar lies in the site's fresh hole (the site's own look-up asks
    // the same first): a toolbar's drag asks on every move.
    CallDockSite(m_pDockSite, [&](CRuzaFrameSite& frame) {
        CRuzaDockManager* manager = CRuzaDockManager::Of(frame.SiteDockManager());
        // The shortcut applies only when exactly the dock bar class is asked for; any other class,
        // or NULL, goes to the full look-up.
        if (barClass != RUNTIME_CLASS(CRuzaDockBar) || !manager->InFreshPlacesHole(point, exact, sensitivity))
            bar = manager->ControlBarFromPoint(point, sensitivity, exact, barClass);
    });
    return bar;
}

CRuzaDockLayout* CRuzaBaseControlBar::GetSiteDockManager() {
    if (m_pDockSite == NULL || GetGlobalUtils().dialogMainWindow)
        return NULL;
    // The manager is cached per dock site and fetched again only when m_pDockSite differs from the
    // site of the last look-up.
    if (m_pDockSite != m_pSiteOfDockManager) {
        // Cleared first because CallDockSite leaves it untouched for a frame outside the layer,
        // and the previous site's manager would otherwise be returned.
        m_pSiteDockManager = NULL;
        CallDockSite(m_pDockSite, [&](CRuzaFrameSite& frame) { m_pSiteDockManager = frame.SiteDockManager(); });
        m_pSiteOfDockManager = m_pDockSite;
    }
    return m_pSiteDockManager;
}

BOOL CRuzaBaseControlBar::InsertControlBarInFrame(CRuzaBaseControlBar* bar, CRuzaBaseControlBar* target,
                                                  BOOL after) {
    // Only a multi mini frame takes the bar itself; a bar floating in a plain mini frame falls
    // through to the dock manager.
    if (IsFloating())
        if (auto* group = DYNAMIC_DOWNCAST(CRuzaMultiMiniFrameWnd, CRuzaMiniFrameWnd::Of(GetParentMiniFrame())))
            return group->InsertControlBar(bar, target, after);
    // Stays TRUE when there is no site to ask, so TRUE does not prove that a manager inserted the
    // bar.
    BOOL inserted = TRUE;
    CallDockSite(m_pDockSite, [&](CRuzaFrameSite& frame) {
        inserted = CRuzaDockManager::Of(frame.SiteDockManager())->InsertControlBar(bar, target, after);
    });
    return inserted;
}

void CRuzaBaseControlBar::DockToOwnerFrame(BOOL useDockSite) {
    CFrameWnd* frame = useDockSite ? m_pDockSite : DYNAMIC_DOWNCAST(CFrameWnd, GetOwnerFrameWnd(this));
    CallDockSite(frame, [&](CRuzaFrameSite& site) { site.SiteDockControlBar(this); });
}

void CRuzaBaseControlBar::OnSize(UINT type, int cx, int cy) {
    CRuzaWnd::OnSize(type, cx, cy);
    // The static_cast is unchecked, so only a CRuzaControlBar may ever have m_pDockBarRow set.
    if (m_pDockBarRow != NULL)
        CRuzaDockBarRow::Of(m_pDockBarRow)->OnControlBarSize(static_cast<CRuzaControlBar*>(this));
}

void CRuzaBaseControlBar::AdjustDockingLayout(HDWP hdwp) {
    // Inside a mini frame only that frame is laid out; the dock site is left alone and hdwp goes
    // unused.
    if (CRuzaMiniFrameWnd* miniFrame = CRuzaMiniFrameWnd::Of(GetParentMiniFrame())) {
        miniFrame->AdjustLayout();
        return;
    }
    if (m_pDockSite == NULL && GetGlobalUtils().dialogMainWindow)
        return;
    // RecalcLayout is the fallback when the site call did not run: for a frame outside the layer,
    // or for any dock site while dialogMainWindow is set.
    if (!CallDockSite(m_pDockSite, [&](CRuzaFrameSite& frame) { frame.SiteAdjustDockingLayout(hdwp); }) &&
        m_pDockSite != NULL)
        m_pDockSite->RecalcLayout();
}

BOOL CRuzaBaseControlBar::OnShowControlBarMenu(CWnd* frame, CPoint point) {
    if (frame == NULL || frame->GetSafeHwnd() == NULL)
        return FALSE;
    // A failed send must end the method at once, since GetParentFrame below still uses this bar.
    // MAKELPARAM keeps 16 bits per coordinate, so x = -5 travels as 0xFFFB and the receiver has to
    // read it as signed.
    LRESULT answer = 0;
    // The frame may destroy the bar while it answers.
    if (!CRuzaWindowGuard::Send(this, frame->GetSafeHwnd(), VERUDAVODU_POPUPMENU, (WPARAM)m_hWnd,
                                MAKELPARAM(point.x, point.y), &answer) ||
        answer == 0)
        return FALSE;
    CRuzaDockManager* manager = GetGlobalUtils().GetDockManager(GetParentFrame());
    return manager != NULL && manager->OnControlBarContextMenu(point);
}
