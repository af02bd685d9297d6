// The dock-manager calls that every frame kind of the layer answers: each
// frame passes them to its own dock manager (GetDockManager). The bars
// reach them through the frame site (ui/toolbars/RuzaFrameSite.h).
#pragma once

#include "core/geometry.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/toolbars/RuzaFrameSite.h"

class CRuzaBaseControlBar;
struct CRuntimeClass;

// The bar calls every frame kind passes to its dock manager alike, the
// dock manager itself and the bars menu's permission. Base: the platform's
// frame the frame kind is. Frame: the frame kind; it holds the dock manager
// (m_dockManager, among its own members) and docks and lays out its own
// way (DockControlBar, AdjustDockingLayout; it may remove its own way too).
template <class Base, class Frame>
class CRuzaDockSite : public Base, public CRuzaFrameSite {
public:
    using Base::Base;

    void RemoveControlBarFromDockManager(CRuzaBaseControlBar* bar, BOOL destroy = TRUE, BOOL adjustLayout = FALSE,
                                         BOOL autoHide = FALSE, CRuzaBaseControlBar* replacement = NULL) {
        Dock().RemoveControlBarFromDockManager(bar, destroy, adjustLayout, autoHide, replacement);
    }
    BOOL EnableDocking(DWORD alignment) { return Dock().EnableDocking(alignment); }
    BOOL AddControlBar(CRuzaBaseControlBar* bar, BOOL tail = TRUE) { return Dock().AddControlBar(bar, tail); }
    BOOL InsertControlBar(CRuzaBaseControlBar* bar, CRuzaBaseControlBar* target, BOOL after = TRUE) {
        return Dock().InsertControlBar(bar, target, after);
    }
    BOOL IsPointNearDockSite(CPoint point, DWORD& alignment, BOOL& outer) const {
        return Dock().IsPointNearDockSite(point, alignment, outer);
    }
    CRuzaBaseControlBar* ControlBarFromPoint(CPoint point, int sensitivity, BOOL exact,
                                             CRuntimeClass* barClass) const {
        return Dock().ControlBarFromPoint(point, sensitivity, exact, barClass);
    }
    // The bar with that control id (docked, listed or floating); NULL when none.
    CRuzaBaseControlBar* GetControlBar(UINT id) const { return Dock().FindBarByID(id, TRUE); }
    virtual BOOL OnMoveMiniFrame(CWnd* frame) { return Dock().OnMoveMiniFrame(frame); }
    // The frame's dock manager.
    CRuzaDockManager* GetDockManager() { return &Dock(); }
    const CRuzaDockManager* GetDockManager() const { return &Dock(); }

    // The frame site's dock calls: the frame kind's own members answer.
    CRuzaDockManager* SiteDockManager() override { return &Dock(); }
    void SiteDockControlBar(CRuzaBaseControlBar* bar) override { Self().DockControlBar(bar, 0, NULL); }
    void SiteRemoveControlBar(CRuzaBaseControlBar* bar, BOOL destroy, BOOL adjustLayout, BOOL autoHide,
                              CRuzaBaseControlBar* replacement) override {
        Self().RemoveControlBarFromDockManager(bar, destroy, adjustLayout, autoHide, replacement);
    }
    void SiteAdjustDockingLayout(HDWP hdwp) override { Self().AdjustDockingLayout(hdwp); }
    CRuzaBaseControlBar* SiteGetControlBar(UINT id) override { return Self().GetControlBar(id); }

protected:
    // VERUDAVODU_POPUPMENU: the frames let the bars menu show.
    afx_msg LRESULT OnToolbarContextMenu(WPARAM, LPARAM) { return TRUE; }

private:
    Frame& Self() { return static_cast<Frame&>(*this); }
    CRuzaDockManager& Dock() { return static_cast<Frame&>(*this).m_dockManager; }
    const CRuzaDockManager& Dock() const { return static_cast<const Frame&>(*this).m_dockManager; }
};

class CFrameWnd;
class CRuzaMiniFrameWnd;
// Lays a frame out: its docked bars along the edges (their moves deferred
// into the handle when one is given), the view (the first pane) over the
// area they leave.
void RuzaRecalcDockSiteLayout(CFrameWnd* frame, CRuzaDockManager& manager, HDWP hdwp = NULL);
