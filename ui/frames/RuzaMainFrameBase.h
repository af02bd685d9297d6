// What the layer's two main frames (SDI and MDI) share: they dock the layer's
// bars through their own dock manager and leave input routing, menus, bars,
// saved state and the owner-drawn caption to their frame implementation.
// Base: the platform's frame the main frame is.
#pragma once

#include "ui/frames/RuzaFrameImpl.h"
#include "ui/frames/RuzaDockSiteCalls.h"
#include "ui/frames/RuzaPopupMenuCalls.h"
#include "ui/foundation/RuzaShadowOwner.h"
#include "controls/tooltip.h"

#include <type_traits>

// Posted to a main frame whose ribbon bar replaces its caption when a print
// preview starts or ends: wParam TRUE on entering it. The frames answer 0.
extern const UINT RUZA_POSTSETPREVIEWFRAME;

class CRuzaDockingControlBar;
class CRuzaMiniFrameWnd;
class CRuzaToolbarButton;
class CRuzaToolbarMenuButton;
class COleClientItem;

template <class Base>
class CRuzaMainFrameBase
    : public CRuzaPopupMenuSite<CRuzaDockSite<Base, CRuzaMainFrameBase<Base>>, CRuzaMainFrameBase<Base>>,
      public CRuzaShadowOwner {
public:
    CRuzaMainFrameBase();
    ~CRuzaMainFrameBase() override = default;

    // An application frame may give a toolbar button's tooltip; FALSE:
    // the toolbar's own tooltip.
    virtual BOOL OnMenuButtonToolHitTest(CRuzaToolbarButton* pButton, TOOLINFO* pTI) { return FALSE; }
    // Asked for the image of a menu item that has none of its own; FALSE:
    // nothing drawn. The frame's ribbon bar answers once it draws its
    // commands' images.
    virtual BOOL OnDrawMenuImage(CDC* pDC, const CRuzaToolbarMenuButton* pMenuButton, const CRect& rectImage) {
        return FALSE;
    }
    // A toolbar's add-or-remove menu is being filled: the bar's default
    // buttons it no longer shows go in.
    virtual BOOL OnShowCustomizePane(CRuzaPopupMenu* menu, UINT toolbarId) {
        m_Impl.AddDefaultButtonsToCustomizePane(menu, toolbarId);
        return TRUE;
    }
    // Asked by toolbars for a tooltip of their own; FALSE: none.
    virtual BOOL GetToolbarButtonToolTipText(CRuzaToolbarButton*, CString&) { return FALSE; }

    // Help on nothing runs the context-help mode (see CRuzaFrameImpl).
    void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT) override;
    void HtmlHelp(DWORD_PTR dwData, UINT nCmd = 0x000F) override;
    BOOL IsInContextHelp() const { return m_bContextHelp; }
    // What the frame's routing leaves of the bars menu's commands and check
    // marks is the dock manager's.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // A command from an accelerator counts as a use of it; with a popup
    // menu open it only closes the menu; a user tool's runs the tool.
    // While toolbars are customized no command runs.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The workspace's placement before the window is made.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // The default menu's resource and the toolbar parameters before the
    // base loads the frame; the workspace's state after.
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;

    // Set from the frame's WM_CLOSE: docking bars then leave the frame's
    // layout alone.
    BOOL IsClosing() const { return m_bClosing; }
    // Whether the frame lets a floating frame or a docking bar close.
    virtual BOOL OnCloseMiniFrame(CRuzaMiniFrameWnd*) { return TRUE; }
    virtual BOOL OnCloseDockingBar(CRuzaDockingControlBar*) { return TRUE; }

    // The looks' queries of the frame's shared part.
    BOOL IsFullScreen() const { return m_Impl.IsFullScreen(); }
    CRuzaRibbonBar* GetRibbonBar() const {
        return m_Impl.m_pRibbonBar != NULL ? m_Impl.m_pRibbonBar->FrameRibbonBar() : NULL;
    }
    // The user-defined toolbars take the ids first to last.
    void SetUserToolbarIds(UINT first, UINT last) { m_Impl.SetUserToolbarIds(first, last); }
    // The frame is marked as shown full screen by command: saved is its
    // placement before, fullScreen its rectangle now, section where the
    // bars of full screen are kept.
    void MarkFullScreen(UINT command, const CRect& saved, const CRect& fullScreen, LPCTSTR section) {
        m_Impl.GetFullScreen().SetFullScreen(command, saved, fullScreen, section);
    }

    // The frame implementation: read by all; the frame, its lookup and the tests act on it.
public:
    const CRuzaFrameImpl& GetFrameImpl() const { return m_Impl; }

protected:
    CRuzaFrameImpl& Impl() { return m_Impl; }
    friend class CRuzaFrameImpl;
    friend class CRuzaFrameTestPeer;

private:
    CRuzaFrameImpl m_Impl;
    // Besides: the workspace loading the frame's state, the ribbon bar
    // hooking itself in and its backstage view act on the implementation.
    friend class CRuzaAppWorkspace;
    friend class CRuzaRibbonBar;
    friend class CRuzaRibbonBackstageView;

    CRuzaDockManager m_dockManager;
    friend class CRuzaDockSite<Base, CRuzaMainFrameBase>;

public:
    // The docked bars take their edges; the view what they leave.
    void RecalcLayout(BOOL notify = TRUE) override { RuzaRecalcDockSiteLayout(this, m_dockManager); }
    void DockControlBar(CRuzaBaseControlBar* bar, UINT dockBarId = 0, LPCRECT rect = NULL) {
        m_dockManager.DockControlBar(bar, dockBarId, rect);
    }
    // An item active in place gets the room the docked bars leave (the MDI
    // frame lays them out first); it may ask for any border.
    BOOL NegotiateBorderSpace(UINT nBorderCmd, LPRECT lpRectBorder) override {
        switch (nBorderCmd) {
        case CFrameWnd::borderGet: {
            if (!Base::NegotiateBorderSpace(nBorderCmd, lpRectBorder)) return FALSE;
            if constexpr (std::is_base_of_v<CMDIFrameWnd, Base>) m_dockManager.AdjustDockingLayout();
            const CRect inner = m_dockManager.GetInnerDockRect();
            if (!inner.IsRectEmpty() || !m_dockManager.GetControlBars().IsEmpty()) *lpRectBorder = inner;
            return TRUE;
        }
        case CFrameWnd::borderSet:
            return Base::NegotiateBorderSpace(nBorderCmd, lpRectBorder);
        default:
            return TRUE;
        }
    }
    // The docked bars, then the view in what they leave. Inside a layout
    // pass of the frame (which places the view after the bars) or of its
    // dock manager (whose bars have no final places yet), the bars only.
    void AdjustDockingLayout(HDWP hdwp = NULL) {
        if (this->m_bInRecalcLayout || m_dockManager.IsInLayout())
            m_dockManager.AdjustDockingLayout(hdwp);
        else
            RuzaRecalcDockSiteLayout(this, m_dockManager, hdwp);
    }

public:
    // TRUE: the popup may be shown; it becomes the active menu. A popup
    // shown the first time is then left to OnShowingPopupMenu.
    virtual BOOL OnShowPopupMenu(CRuzaPopupMenu* menu) {
        return CRuzaFrameImpl::OnShowPopupMenu(menu) && AskShowingPopupMenu(menu);
    }
    // The last word before a popup shows: it is announced to accessibility;
    // FALSE refuses it.
    virtual BOOL OnShowingPopupMenu(CRuzaPopupMenu* menu);
    // Shows or hides the bars that hide in place (CBRS_HIDE_INPLACE) as one
    // group and lays the frame out; the dock manager's answer.
    virtual BOOL ShowControlBars(BOOL show);
    // The item of the active view's document that is active in place.
    virtual COleClientItem* GetInPlaceActiveItem();
    // The frame site's questions that the main frames answer.
public:
    BOOL IsMainFrameSite() const override { return TRUE; }
    BOOL SiteMenuButtonToolHitTest(CRuzaToolbarButton* button, TOOLINFO* pTI) override {
        return OnMenuButtonToolHitTest(button, pTI);
    }
    BOOL SiteToolbarButtonToolTipText(CRuzaToolbarButton* button, CString& text) override {
        return GetToolbarButtonToolTipText(button, text);
    }
    BOOL SiteDrawMenuImage(CDC* pDC, const CRuzaToolbarMenuButton* item, const CRect& rect) override {
        return OnDrawMenuImage(pDC, item, rect);
    }
    BOOL IsSiteClosing() const override { return IsClosing(); }
    BOOL SiteCloseMiniFrame(CRuzaFloatFrame* frame) override;
    BOOL SiteCloseDockingBar(CRuzaControlBar* bar) override;
    BOOL SiteMoveMiniFrame(CWnd* frame) override { return this->OnMoveMiniFrame(frame); }
    void SiteSetMenuBar(CRuzaMenuBar* bar) override { m_Impl.SetMenuBar(bar); }
    void SiteSetDefaultMenu(HMENU menu) override { m_Impl.SetDefaultMenu(menu); }
    BOOL SiteIsUserDefinedToolbar(const CWnd* bar) const override { return m_Impl.IsUserDefinedToolbar(bar); }
    void SiteAddTearOffBar(CWnd* bar) override { m_Impl.AddTearOffBar(bar); }
    void SiteRemoveTearOffBar(CWnd* bar) override { m_Impl.RemoveTearOffBar(bar); }
    // The shadow's question: the caption the frame draws, or its ribbon's.
    BOOL IsShadowMeasuredWithCaption() const override;

    // A mnemonic typed with Alt goes to the menu bar and the frame's
    // toolbars (MNC_EXECUTE with 0xFFFF when one takes it).
    afx_msg LRESULT OnMenuChar(UINT nChar, UINT nFlags, CMenu* pMenu);
    // After the default handling, a resume re-reads the system data.
    afx_msg LRESULT OnPowerBroadcast(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSysColorChange();
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    // A preview shown ends; otherwise the frame closes, flagged closing
    // while the close runs (and after, when it went).
    afx_msg void OnClose();
    // The accelerators, the frame's own child windows (an MDI frame keeps
    // its client) and its place in the frames list go before the platform's
    // handling.
    afx_msg void OnDestroy();
    afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized);
    afx_msg void OnActivateApp(BOOL active, DWORD threadId);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
    afx_msg void OnWindowPosChanging(WINDOWPOS* pos);
    // A changed frame is measured again; the shadow follows the window.
    afx_msg void OnWindowPosChanged(WINDOWPOS* pos);
    afx_msg void OnNcPaint();
    afx_msg void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg BOOL OnNcActivate(BOOL active);
    afx_msg void OnNcMouseMove(UINT hit, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnNcLButtonDown(UINT hit, CPoint point);
    afx_msg void OnNcLButtonDblClk(UINT hit, CPoint point);
    afx_msg void OnNcLButtonUp(UINT hit, CPoint point);
    afx_msg void OnSysCommand(UINT command, LPARAM lParam);
    afx_msg BOOL OnViewBar(UINT id);
    afx_msg void OnUpdateViewBar(CCmdUI* pCmdUI);
    afx_msg LRESULT OnCreateUserToolbar(WPARAM, LPARAM lParam);
    afx_msg LRESULT OnDeleteUserToolbar(WPARAM, LPARAM lParam);
    afx_msg LRESULT OnChangeVisualManager(WPARAM, LPARAM);
    afx_msg LRESULT OnDWMCompositionChanged(WPARAM, LPARAM);
    // The frame's own idle update, then its floating bars' (their windows
    // are no children of the frame).
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    // A ribbon in the caption's place shows the new title.
    afx_msg LRESULT OnSetTextMsg(WPARAM, LPARAM lParam);
    // The end of a move or size: the frame and every dock bar are laid out
    // again.
    afx_msg LRESULT OnExitSizeMove(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

protected:
    // A popup shown once before is not asked about again.
    BOOL AskShowingPopupMenu(CRuzaPopupMenu* menu);
    BOOL m_bContextHelp = FALSE;  // set while the frame runs context help
    BOOL m_bClosing = FALSE;
};
