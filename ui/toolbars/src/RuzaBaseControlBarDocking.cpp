// The bar base's docking: the floating frame or tab window it lies in, how
// it shows and moves there, and what it asks of its dock site's frame and
// dock manager, through the places of ui/toolbars/RuzaDockPlaces.h.
#include "ui/toolbars/RuzaBaseControlBar.h"

#include "afx/docview.h"
#include "ui/foundation/RuzaGlobalUtils.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/toolbars/RuzaBaseTabWnd.h"
#include "ui/toolbars/RuzaControlBar.h"
#include "ui/toolbars/RuzaDockPlaces.h"
#include "ui/toolbars/RuzaFrameSite.h"

namespace {

// The window of a floating frame; NULL for NULL.
CWnd* FloatFrameWnd(CRuzaFloatFrame* frame) {
    return frame != NULL ? frame->GetFloatWnd() : NULL;
}

// Calls call(site) with the dock site's frame site; FALSE when the dock
// site is no frame of the layer.
template <typename Call>
BOOL CallDockSite(CFrameWnd* frame, Call&& call) {
    if (frame == NULL || GetGlobalUtils().dialogMainWindow)
        return FALSE;
    CRuzaFrameSite* site = CRuzaFrameSite::Of(frame);
    if (site == NULL)
        return FALSE;
    call(*site);
    return TRUE;
}

}  // namespace

// ---------------------------------------------------------------- floating, showing and placing

CRuzaFloatFrame* CRuzaBaseControlBar::GetParentMiniFrame(BOOL /*noAssert*/) const {
    for (CWnd* wnd = GetParent(); wnd != NULL; wnd = wnd->GetParent()) {
        if (CRuzaFloatFrame* frame = CRuzaFloatFrame::FromWnd(wnd)) {
            return frame;
        }
    }
    return NULL;
}

BOOL CRuzaBaseControlBar::IsDocked() const {
    CRuzaFloatFrame* miniFrame = GetParentMiniFrame();
    return miniFrame == NULL || miniFrame->GetFrameBarCount() != 1;
}

HDWP CRuzaBaseControlBar::MoveWindow(CRect& rect, BOOL repaint, HDWP hdwp) {
    CRect current;
    GetWindowRect(current);
    // The rectangle is in the mini frame's coordinates whenever the bar sits
    // in one, also a pane sharing a floating group.
    CRuzaFloatFrame* miniFrame = GetParentMiniFrame();
    CWnd* relative = miniFrame != NULL ? FloatFrameWnd(miniFrame) : static_cast<CWnd*>(m_pDockSite);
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
    return ::DeferWindowPos(hdwp, m_hWnd, NULL, rect.left, rect.top, rect.Width(), rect.Height(),
                            SWP_NOZORDER | SWP_NOACTIVATE);
}

void CRuzaBaseControlBar::ShowControlBar(BOOL show, BOOL delay, BOOL activate) {
    const int command = show ? SW_SHOWNOACTIVATE : SW_HIDE;
    CRuzaFloatFrame* miniFrame = GetParentMiniFrame();
    if (IsFloating() && !IsTabbed() && miniFrame != NULL) {
        ShowWindow(command);
        miniFrame->GetFloatWnd()->ShowWindow(command);
        miniFrame->PostCheckEmpty();
    } else if (m_pParentDockBar != NULL) {
        m_pParentDockBar->ShowEdgeBar(this, show, delay, activate);
    } else if (IsTabbed()) {
        HWND tab = NULL;
        CRuzaBaseTabWnd* tabs = GetParentTabWnd(tab);
        CWnd* host = tabs != NULL ? tabs->GetParent() : NULL;
        CRuzaDockTabs* tabbedBar = host != NULL ? CRuzaDockTabs::FromWnd(host) : NULL;
        if (tabbedBar != NULL) {
            // A hidden tabbed bar of several tabs only shows this tab.
            const BOOL onlyTheTab = (host->GetStyle() & WS_VISIBLE) == 0 && tabbedBar->GetDockTabCount() > 1 && show;
            tabbedBar->ShowDockTab(this, onlyTheTab ? TRUE : show, delay, activate);
        } else if (tabs != NULL) {
            tabs->ShowTab(tabs->GetTabFromHwnd(tab), show, !delay, FALSE);
        }
    } else {
        ShowWindow(command);
        if (!delay)
            AdjustDockingLayout(NULL);
    }
    if (m_pDockBarRow != NULL)
        m_pDockBarRow->RepositionRowBars(FALSE, NULL);
}

CRuzaBaseTabWnd* CRuzaBaseControlBar::GetParentTabWnd(HWND& tabHwnd) const {
    tabHwnd = m_hWnd;
    CWnd* parent = GetParent();
    if (parent != NULL && CRuzaTabWrapper::FromWnd(parent) != NULL) {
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
    CRuzaDockTabs* tabbedBar = tabs != NULL ? CRuzaDockTabs::FromWnd(tabs->GetParent()) : NULL;
    return tabbedBar != NULL ? tabbedBar->GetTabbedBar() : NULL;
}

// ---------------------------------------------------------------- the dock site frame

void CRuzaBaseControlBar::AddControlBarToFrame(CRuzaBaseControlBar* bar) {
    CallDockSite(m_pDockSite, [&](CRuzaFrameSite& frame) {
        frame.SiteDockManager()->AddLayoutBar(bar, TRUE);
    });
}

void CRuzaBaseControlBar::RemoveControlBarFromFrame(CRuzaBaseControlBar* bar, BOOL destroy, BOOL adjustLayout,
                                                    BOOL autoHide, CRuzaBaseControlBar* replacement) {
    CallDockSite(m_pDockSite, [&](CRuzaFrameSite& frame) {
        frame.SiteRemoveControlBar(bar, destroy, adjustLayout, autoHide, replacement);
    });
}

BOOL CRuzaBaseControlBar::IsPointNearFrameDockSite(CPoint point, DWORD& alignment, BOOL& outer) {
    if (m_pDockSite == NULL || GetGlobalUtils().dialogMainWindow)
        return TRUE;
    BOOL near = FALSE;
    CallDockSite(m_pDockSite, [&](CRuzaFrameSite& frame) {
        near = frame.SiteDockManager()->IsPointNearLayoutSite(point, alignment, outer);
    });
    return near;
}

CRuzaBaseControlBar* CRuzaBaseControlBar::FrameControlBarFromPoint(CPoint point, int sensitivity, BOOL exact,
                                                                   CRuntimeClass* barClass) {
    CRuzaBaseControlBar* bar = NULL;
    // No dock bar lies in the site's fresh hole (the site's own look-up asks
    // the same first): a toolbar's drag asks on every move.
    CallDockSite(m_pDockSite, [&](CRuzaFrameSite& frame) {
        CRuzaDockLayout* manager = frame.SiteDockManager();
        if (barClass != manager->GetEdgeBarClass() || !manager->InLayoutFreshHole(point, exact, sensitivity))
            bar = manager->LayoutBarFromPoint(point, sensitivity, exact, barClass);
    });
    return bar;
}

CRuzaDockLayout* CRuzaBaseControlBar::GetSiteDockManager() {
    if (m_pDockSite == NULL || GetGlobalUtils().dialogMainWindow)
        return NULL;
    if (m_pDockSite != m_pSiteOfDockManager) {
        m_pSiteDockManager = NULL;
        CallDockSite(m_pDockSite, [&](CRuzaFrameSite& frame) { m_pSiteDockManager = frame.SiteDockManager(); });
        m_pSiteOfDockManager = m_pDockSite;
    }
    return m_pSiteDockManager;
}

BOOL CRuzaBaseControlBar::InsertControlBarInFrame(CRuzaBaseControlBar* bar, CRuzaBaseControlBar* target,
                                                  BOOL after) {
    // A bar in a floating group lists the new bar with the group, however
    // many bars share it.
    if (CRuzaFloatFrame* group = GetParentMiniFrame(); group != NULL && group->IsGroupFrame())
        return group->InsertGroupBar(bar, target, after);
    BOOL inserted = TRUE;
    CallDockSite(m_pDockSite, [&](CRuzaFrameSite& frame) {
        inserted = frame.SiteDockManager()->InsertLayoutBar(bar, target, after);
    });
    return inserted;
}

void CRuzaBaseControlBar::DockToOwnerFrame(BOOL useDockSite) {
    CFrameWnd* frame = useDockSite ? m_pDockSite : DYNAMIC_DOWNCAST(CFrameWnd, GetOwnerFrameWnd(this));
    CallDockSite(frame, [&](CRuzaFrameSite& site) { site.SiteDockControlBar(this); });
}

void CRuzaBaseControlBar::OnSize(UINT type, int cx, int cy) {
    CRuzaWnd::OnSize(type, cx, cy);
    if (m_pDockBarRow != NULL)
        m_pDockBarRow->OnRowBarSize(static_cast<CRuzaControlBar*>(this));
}

void CRuzaBaseControlBar::AdjustDockingLayout(HDWP hdwp) {
    if (CRuzaFloatFrame* miniFrame = GetParentMiniFrame()) {
        miniFrame->AdjustFloatLayout();
        return;
    }
    if (m_pDockSite == NULL && GetGlobalUtils().dialogMainWindow)
        return;
    if (!CallDockSite(m_pDockSite, [&](CRuzaFrameSite& frame) { frame.SiteAdjustDockingLayout(hdwp); }) &&
        m_pDockSite != NULL)
        m_pDockSite->RecalcLayout();
}
