// the layer's in-place frame: it docks the layer's bars through its own dock
// manager, into the container's frame through the container wrapper, and
// leaves input routing, menus and user toolbars to its frame
// implementation.
#pragma once

#include "afx/oleframes.h"
#include "ui/frames/RuzaDockSiteCalls.h"
#include "ui/frames/RuzaFrameImpl.h"
#include "ui/frames/RuzaPopupMenuCalls.h"
#include "controls/tooltip.h"

class CRuzaDockingControlBar;
class CRuzaMiniFrameWnd;
class CRuzaToolbarButton;
class CRuzaToolbarMenuButton;

// The one active top-level frame of the layer (CRuzaPopupMenu's global)
// follows the in-place frames: an activated frame takes it over and
// remembers the frame it replaced (never itself); deactivated or
// destroyed while it holds it, it hands it back.
void RuzaOleFrameOnActivate(CFrameWnd* frame, HWND& previous, BOOL active);
void RuzaOleFrameOnDestroy(CFrameWnd* frame, HWND& previous);
// Every child window that still has the frame as parent (each checked
// before it goes).
void RuzaOleFrameDestroyChildren(CFrameWnd* frame);
// What both in-place frames do alike.
// The container's frame wrapped by a container wrapper of the layer (made
// once per activation; the platform's wrapper goes).
BOOL RuzaOleFrameTakeOverContainer(COleIPFrameWnd* frame, CFrameWnd* containerFrame);
// Mouse and key messages for the frame implementation first: TRUE ends the
// message.
BOOL RuzaOleFramePreTranslate(CRuzaFrameImpl& impl, MSG* pMsg);
// An accelerator's command counted, Escape and user tools; -1: go on to
// the platform, else the result (a command dropped while toolbars are
// customized gives FALSE).
int RuzaOleFrameCommand(CRuzaFrameImpl& impl, WPARAM wParam);
// WM_IDLEUPDATECMDUI: the dock manager's mini frames and the container
// wrapper's bars too.
void RuzaOleFrameIdleUpdate(COleIPFrameWnd* frame, CRuzaDockManager& manager);
// The bars-menu commands: the check mark while the bar of that id shows,
// and the toggle. FALSE without such a bar.
BOOL RuzaOleFrameUpdateBarMenu(CRuzaDockManager& manager, CCmdUI* pCmdUI);
BOOL RuzaOleFrameBarCheck(CRuzaDockManager& manager, UINT id);
// A preview view of the frame, while the dock manager is in print preview,
// takes the area the docked bars leave.
void RuzaOleFramePlacePreview(CFrameWnd* frame, CRuzaDockManager& manager);

// The bar calls of the OLE frames: the dock site calls of every frame,
// with the docking layout a virtual of the frame (the container wrapper
// re-negotiates the server's border there); the frame lays itself out.
template <class Base, class Frame>
class CRuzaOleDockSite : public CRuzaDockSite<Base, Frame> {
public:
    using CRuzaDockSite<Base, Frame>::CRuzaDockSite;

    // ShowDelayedControlBars, then the docking layout; the dock manager's answer.
    virtual BOOL ShowControlBars(BOOL show) {
        const BOOL result = this->GetDockManager()->ShowDelayedControlBars(show);
        static_cast<Frame&>(*this).AdjustDockingLayout(NULL);
        return result;
    }
};

// What the two in-place frames (of a server and of a document server) share:
// the bar and popup-menu calls, the frame implementation's input first, the
// dock manager's bars menu and preview, the platform after. Base: the
// platform's in-place frame. The server's frame keeps its menus open on
// deactivation while toolbars are customized (KeepsMenuWhileCustomizing);
// the document server's frame closes them always.
template <class Base, bool KeepsMenuWhileCustomizing>
class CRuzaOleFrameBase
    : public CRuzaPopupMenuSite<CRuzaOleDockSite<Base, CRuzaOleFrameBase<Base, KeepsMenuWhileCustomizing>>,
                                CRuzaOleFrameBase<Base, KeepsMenuWhileCustomizing>> {
public:
    CRuzaOleFrameBase();
    ~CRuzaOleFrameBase() override = default;

    // TRUE: a popup may be shown unless the frame implementation refuses
    // it; a popup shown a second time is let through without asking
    // OnShowingPopupMenu.
    virtual BOOL OnShowPopupMenu(CRuzaPopupMenu* menu);
    virtual BOOL OnShowingPopupMenu(CRuzaPopupMenu*) { return TRUE; }
    virtual BOOL OnShowCustomizePane(CRuzaPopupMenu* menu, UINT toolbarId);
    // The menu item draws its own image.
    virtual BOOL OnDrawMenuImage(CDC*, const CRuzaToolbarMenuButton*, const CRect&) { return FALSE; }
    // An application frame may give a toolbar button's tooltip; FALSE:
    // the toolbar's own tooltip.
    virtual BOOL OnMenuButtonToolHitTest(CRuzaToolbarButton* pButton, TOOLINFO* pTI) { return FALSE; }
    virtual BOOL GetToolbarButtonToolTipText(CRuzaToolbarButton*, CString&) { return FALSE; }
    // Whether the frame lets a floating frame or a docking bar close.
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
    // Help on nothing runs the context-help mode (see CRuzaFrameImpl).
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
    // The frame implementation: read by all; the frame, its lookup and the tests act on it.
public:
    const CRuzaFrameImpl& GetFrameImpl() const { return m_Impl; }

protected:
    CRuzaFrameImpl& Impl() { return m_Impl; }
    friend class CRuzaFrameImpl;
    friend class CRuzaFrameTestPeer;

private:
    CRuzaFrameImpl m_Impl;
    CRuzaDockManager m_dockManager;
    friend class CRuzaDockSite<Base, CRuzaOleFrameBase>;

public:
    virtual void AdjustDockingLayout(HDWP hdwp = NULL) { m_dockManager.AdjustDockingLayout(hdwp); }
    void DockControlBar(CRuzaBaseControlBar* bar, UINT dockBarId = 0, LPCRECT rect = NULL) {
        m_dockManager.DockControlBar(bar, dockBarId, rect);
    }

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

private:
    BOOL m_bContextHelp = FALSE;  // raised while the context-help routine runs
    HWND m_hwndPrevActiveFrame = NULL;
    CSize m_sizeFrame{0, 0};
};

class CRuzaOleIPFrameWnd : public CRuzaOleFrameBase<COleIPFrameWnd, true> {
    DECLARE_DYNCREATE(CRuzaOleIPFrameWnd)
public:
    CRuzaOleIPFrameWnd() = default;
    ~CRuzaOleIPFrameWnd() override = default;

    BOOL SiteMenuButtonToolHitTest(CRuzaToolbarButton* button, TOOLINFO* pTI) override {
        return OnMenuButtonToolHitTest(button, pTI);
    }
    BOOL SiteToolbarButtonToolTipText(CRuzaToolbarButton* button, CString& text) override {
        return GetToolbarButtonToolTipText(button, text);
    }
    // The platform's layout, then the docking layout (not while it runs).
    void RecalcLayout(BOOL bNotify = TRUE) override;

protected:
    DECLARE_MESSAGE_MAP()
};
