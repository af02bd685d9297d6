// The dock-manager calls that every frame kind of the layer answers: each
// frame passes them to its own dock manager (GetDockManager). The bars
// reach them through the frame site (ui/toolbars/RuzaFrameSite.h).
#pragma once

#include "core/geometry.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/toolbars/RuzaFrameSite.h"

class CRuzaBaseControlBar;
struct CRuntimeClass;

// Every call but DockControlBar and AdjustDockingLayout, which a frame kind
// may do its own way.

#define RUZA_DOCK_SITE_CALLS_BUT_DOCK()                                                                          \
public:                                                                                                          \
    void RemoveControlBarFromDockManager(CRuzaBaseControlBar* bar, BOOL destroy = TRUE, BOOL adjustLayout = FALSE, \
                                         BOOL autoHide = FALSE, CRuzaBaseControlBar* replacement = NULL) {       \
        m_dockManager.RemoveControlBarFromDockManager(bar, destroy, adjustLayout, autoHide, replacement);        \
    }                                                                                                            \
    /* The docked bars take their edges; the view what they leave. */                                            \
    void RecalcLayout(BOOL notify = TRUE) override { RuzaRecalcDockSiteLayout(this, m_dockManager); }            \
    RUZA_DOCK_SITE_BAR_CALLS()

// The bar calls every frame kind passes to its dock manager alike, the
// dock manager itself and the bars menu's permission.
#define RUZA_DOCK_SITE_BAR_CALLS()                                                                               \
public:                                                                                                          \
    RUZA_FRAME_SITE_DOCK_CALLS()                                                                                 \
    BOOL EnableDocking(DWORD alignment) { return m_dockManager.EnableDocking(alignment); }                       \
    BOOL AddControlBar(CRuzaBaseControlBar* bar, BOOL tail = TRUE) {                                             \
        return m_dockManager.AddControlBar(bar, tail);                                                           \
    }                                                                                                            \
    BOOL InsertControlBar(CRuzaBaseControlBar* bar, CRuzaBaseControlBar* target, BOOL after = TRUE) {            \
        return m_dockManager.InsertControlBar(bar, target, after);                                               \
    }                                                                                                            \
    BOOL IsPointNearDockSite(CPoint point, DWORD& alignment, BOOL& outer) const {                                \
        return m_dockManager.IsPointNearDockSite(point, alignment, outer);                                       \
    }                                                                                                            \
    CRuzaBaseControlBar* ControlBarFromPoint(CPoint point, int sensitivity, BOOL exact,                          \
                                             CRuntimeClass* barClass) const {                                    \
        return m_dockManager.ControlBarFromPoint(point, sensitivity, exact, barClass);                           \
    }                                                                                                            \
    /* The bar with that control id (docked, listed or floating); NULL when none. */                             \
    CRuzaBaseControlBar* GetControlBar(UINT id) const { return m_dockManager.FindBarByID(id, TRUE); }            \
    virtual BOOL OnMoveMiniFrame(CWnd* frame) { return m_dockManager.OnMoveMiniFrame(frame); }                   \
    /* The frame's dock manager. */                                                                              \
    CRuzaDockManager* GetDockManager() { return &m_dockManager; }                                                \
    const CRuzaDockManager* GetDockManager() const { return &m_dockManager; }                                    \
                                                                                                                 \
private:                                                                                                         \
    CRuzaDockManager m_dockManager;                                                                              \
                                                                                                                 \
protected:                                                                                                       \
    /* VERUDAVODU_POPUPMENU: the frames let the bars menu show. */                                               \
    afx_msg LRESULT OnToolbarContextMenu(WPARAM, LPARAM) { return TRUE; }

// The frame site's dock calls (CRuzaFrameSite): every frame kind answers
// them with its own members.
#define RUZA_FRAME_SITE_DOCK_CALLS()                                                                             \
    CRuzaDockManager* SiteDockManager() override { return &m_dockManager; }                                      \
    void SiteDockControlBar(CRuzaBaseControlBar* bar) override { DockControlBar(bar, 0, NULL); }                 \
    void SiteRemoveControlBar(CRuzaBaseControlBar* bar, BOOL destroy, BOOL adjustLayout, BOOL autoHide,          \
                              CRuzaBaseControlBar* replacement) override {                                       \
        RemoveControlBarFromDockManager(bar, destroy, adjustLayout, autoHide, replacement);                      \
    }                                                                                                            \
    void SiteAdjustDockingLayout(HDWP hdwp) override { AdjustDockingLayout(hdwp); }                              \
    CRuzaBaseControlBar* SiteGetControlBar(UINT id) override { return GetControlBar(id); }

class CFrameWnd;
class CRuzaMiniFrameWnd;
// Lays a frame out: its docked bars along the edges (their moves deferred
// into the handle when one is given), the view (the first pane) over the
// area they leave.
void RuzaRecalcDockSiteLayout(CFrameWnd* frame, CRuzaDockManager& manager, HDWP hdwp = NULL);
