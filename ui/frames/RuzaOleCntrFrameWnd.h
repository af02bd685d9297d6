// the layer's wrapper of a container's frame during in-place activation: an
// in-place frame of the layer puts it in place of the platform's wrapper,
// and the server's bars dock into the container's frame through its own
// dock manager.
#pragma once

#include "core/collections.h"
#include "afx/oleframes.h"
#include "ui/frames/RuzaOleIPFrameWnd.h"

class CRuzaOleCntrFrameWnd : public CRuzaOleDockSite<COleCntrFrameWnd, CRuzaOleCntrFrameWnd> {
    DECLARE_DYNAMIC(CRuzaOleCntrFrameWnd)
public:
    // The in-place frame whose container frame this wraps.
    explicit CRuzaOleCntrFrameWnd(COleIPFrameWnd* pInPlaceFrame);
    // The layer's floating frames and the windows the activation left in
    // the container's window go; the container's window and its own
    // children stay.
    ~CRuzaOleCntrFrameWnd() override;

private:
    CRuzaDockManager m_dockManager;
    friend class CRuzaDockSite<COleCntrFrameWnd, CRuzaOleCntrFrameWnd>;

public:
    // The container's frame lays itself out again.
    void OnSiteBarFloated() override { RecalcLayout(TRUE); }
    // Re-negotiates the server's border only (the batch is not used).
    virtual void AdjustDockingLayout(HDWP hdwp = NULL);
    void RemoveControlBarFromDockManager(CRuzaBaseControlBar* bar, BOOL destroy = TRUE, BOOL adjustLayout = FALSE,
                                         BOOL autoHide = FALSE, CRuzaBaseControlBar* replacement = NULL);
    void DockControlBar(CRuzaBaseControlBar* bar, UINT dockBarId = 0, LPCRECT rect = NULL);
    // Wraps the container's window (the platform's wrapper let it go); the
    // windows it has now are the container's own.
    BOOL TakeWindow(HWND hwndContainer);
    // The in-place frame's active document takes its border space again.
    void ResizeServerBorder();

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // The server's border, the docking layout, then the in-place frame's
    // layout.
    void RecalcLayout(BOOL bNotify = TRUE) override;
    // The platform's idle update, then the floating frames' and every
    // descendant of the dock manager's bars.
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM);

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSizing(UINT fwSide, LPRECT pRect);
    DECLARE_MESSAGE_MAP()

private:
    CArray<HWND, HWND> m_containerChildren;  // the container's own child windows when taken
};
