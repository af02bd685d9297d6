// the layer's in-place frame of a document server: the twin of
// CRuzaOleIPFrameWnd; its layout is the dock manager's frame layout alone.
#pragma once

#include "afx/oleframes.h"
#include "ui/frames/RuzaOleIPFrameWnd.h"

class CRuzaOleDocIPFrameWnd : public COleDocIPFrameWnd, public CRuzaFrameSite {
    DECLARE_DYNCREATE(CRuzaOleDocIPFrameWnd)
public:
    CRuzaOleDocIPFrameWnd();
    ~CRuzaOleDocIPFrameWnd() override = default;

    virtual BOOL OnShowPopupMenu(CRuzaPopupMenu* menu);
    virtual BOOL OnShowingPopupMenu(CRuzaPopupMenu*) { return TRUE; }
    virtual BOOL OnShowCustomizePane(CRuzaPopupMenu* menu, UINT toolbarId);
    virtual BOOL OnDrawMenuImage(CDC*, const CRuzaToolbarMenuButton*, const CRect&) { return FALSE; }
    virtual BOOL OnMenuButtonToolHitTest(CRuzaToolbarButton* pButton, TOOLINFO* pTI) { return FALSE; }
    virtual BOOL GetToolbarButtonToolTipText(CRuzaToolbarButton*, CString&) { return FALSE; }
    virtual BOOL OnCloseMiniFrame(CRuzaMiniFrameWnd*) { return TRUE; }
    virtual BOOL OnCloseDockingBar(CRuzaDockingControlBar*) { return TRUE; }

    // The layer's active top-level frame this frame replaced when it was
    // activated (never itself).
    HWND GetPreviousActiveFrame() const { return m_hwndPrevActiveFrame; }
    BOOL IsInContextHelp() const { return m_bContextHelp; }
    // The frame's border size when it was last activated ((0, 0) before);
    // the ribbon's caption drawing reads it when the border it finds is
    // (0, 0).
    CSize GetFrameSize() const { return m_sizeFrame; }

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT) override;
    void HtmlHelp(DWORD_PTR dwData, UINT nCmd = 0x000F) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
    BOOL OnCreateControlBars(CFrameWnd* pWndFrame, CFrameWnd* pWndDoc) override;
    // The dock manager hides or shows the layer's bars, the platform its
    // own, then the frame is laid out again.
    void OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState) override;

    CRuzaFrameImpl m_Impl;

    RUZA_OLE_DOCK_SITE_CALLS()
    RUZA_POPUP_MENU_CALLS_BUT_SHOW()
public:
    virtual void AdjustDockingLayout(HDWP hdwp = NULL) { m_dockManager.AdjustDockingLayout(hdwp); }
    void RemoveControlBarFromDockManager(CRuzaBaseControlBar* bar, BOOL destroy = TRUE, BOOL adjustLayout = FALSE,
                                         BOOL autoHide = FALSE, CRuzaBaseControlBar* replacement = NULL) {
        m_dockManager.RemoveControlBarFromDockManager(bar, destroy, adjustLayout, autoHide, replacement);
    }
    void DockControlBar(CRuzaBaseControlBar* bar, UINT dockBarId = 0, LPCRECT rect = NULL) {
        m_dockManager.DockControlBar(bar, dockBarId, rect);
    }
    // The platform's layout, then the dock manager's frame layout.
    void RecalcLayout(BOOL bNotify = TRUE) override;

protected:
    afx_msg LRESULT OnMenuChar(UINT nChar, UINT nFlags, CMenu* pMenu);
    afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM);
    afx_msg LRESULT OnCreateUserToolbar(WPARAM, LPARAM lParam);
    afx_msg LRESULT OnDeleteUserToolbar(WPARAM, LPARAM lParam);
    afx_msg void OnUpdateControlBarMenu(CCmdUI* pCmdUI);
    afx_msg BOOL OnBarCheck(UINT nID);
    DECLARE_MESSAGE_MAP()

private:
    BOOL m_bContextHelp = FALSE;  // raised while the context-help routine runs
    HWND m_hwndPrevActiveFrame = NULL;
    CSize m_sizeFrame{0, 0};
};
