// The dock-manager calls that every frame kind of the layer answers: each
// frame passes them to its own dock manager (GetDockManager). The bars
// reach them through the frame site (ui/toolbars/RuzaFrameSite.h).
#pragma once

#include "core/geometry.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/toolbars/RuzaFrameSite.h"

class CRuzaBaseControlBar;
struct CRuntimeClass;

#define RUZA_DOCK_SITE_CALLS()                                                                                   \
    RUZA_DOCK_SITE_CALLS_BUT_DOCK()                                                                              \
public:                                                                                                          \
    void DockControlBar(CRuzaBaseControlBar* bar, UINT dockBarId = 0, LPCRECT rect = NULL) {                     \
        m_dockManager.DockControlBar(bar, dockBarId, rect);                                                      \
    }                                                                                                            \
    /* The docked bars, then the view in what they leave. Inside a layout */                                     \
    /* pass of the frame (which places the view after the bars) or of its */                                      \
    /* dock manager (whose bars have no final places yet), the bars only. */                                      \
    void AdjustDockingLayout(HDWP hdwp = NULL) {                                                                 \
        if (this->m_bInRecalcLayout || m_dockManager.IsInLayout())                                               \
            m_dockManager.AdjustDockingLayout(hdwp);                                                             \
        else                                                                                                     \
            RuzaRecalcDockSiteLayout(this, m_dockManager, hdwp);                                                 \
    }                                                                                                            \
                                                                                                                 \
protected:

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

// The frame site's questions that the main frames (SDI and MDI) answer.
#define RUZA_MAIN_FRAME_SITE_CALLS()                                                                             \
public:                                                                                                          \
    BOOL IsMainFrameSite() const override { return TRUE; }                                                       \
    BOOL SiteMenuButtonToolHitTest(CRuzaToolbarButton* button, TOOLINFO* pTI) override {                         \
        return OnMenuButtonToolHitTest(button, pTI);                                                             \
    }                                                                                                            \
    BOOL SiteToolbarButtonToolTipText(CRuzaToolbarButton* button, CString& text) override {                      \
        return GetToolbarButtonToolTipText(button, text);                                                        \
    }                                                                                                            \
    BOOL SiteDrawMenuImage(CDC* pDC, const CRuzaToolbarMenuButton* item, const CRect& rect) override {           \
        return OnDrawMenuImage(pDC, item, rect);                                                                 \
    }                                                                                                            \
    BOOL IsSiteClosing() const override { return IsClosing(); }                                                  \
    BOOL SiteCloseMiniFrame(CRuzaFloatFrame* frame) override;                                                    \
    BOOL SiteCloseDockingBar(CRuzaControlBar* bar) override;                                                     \
    BOOL SiteMoveMiniFrame(CWnd* frame) override { return OnMoveMiniFrame(frame); }                              \
    void SiteSetMenuBar(CRuzaMenuBar* bar) override { m_Impl.SetMenuBar(bar); }                                  \
    void SiteSetDefaultMenu(HMENU menu) override { m_Impl.SetDefaultMenu(menu); }                                \
    BOOL SiteIsUserDefinedToolbar(const CWnd* bar) const override { return m_Impl.IsUserDefinedToolbar(bar); }   \
    void SiteAddTearOffBar(CWnd* bar) override { m_Impl.AddTearOffBar(bar); }                                    \
                                                                                                                 \
protected:

class CFrameWnd;
class CRuzaMiniFrameWnd;
// Lays a frame out: its docked bars along the edges (their moves deferred
// into the handle when one is given), the view (the first pane) over the
// area they leave.
void RuzaRecalcDockSiteLayout(CFrameWnd* frame, CRuzaDockManager& manager, HDWP hdwp = NULL);
