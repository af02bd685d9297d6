// The layer's MDI child window: it docks the layer's bars through its own dock
// manager and gives the MDI client area its tab's label, icon and colours.
#pragma once

#include "afx/mdi.h"
#include "ui/frames/RuzaDockSiteCalls.h"
#include "ui/frames/RuzaFrameImpl.h"
#include "ui/frames/RuzaMDITabProxyWnd.h"

class CRuzaMDIFrameWnd;
class CRuzaTabWnd;
class CRuzaDockingControlBar;
class CRuzaToolbarButton;

class CRuzaMDIChildWnd : public CRuzaDockSite<CMDIChildWnd, CRuzaMDIChildWnd> {
    DECLARE_DYNCREATE(CRuzaMDIChildWnd)
public:
    CRuzaMDIChildWnd();
    ~CRuzaMDIChildWnd() override = default;

    // Window lists
    // Whether the child may appear in window lists (a ribbon button's MDI
    // window list); every child may.
    virtual BOOL CanShowOnWindowsList() { return TRUE; }

    // The tab's label: the window text.
    virtual CString GetFrameText() const;
    // The tab's icon: the small icon the window has, else its class's.
    virtual HICON GetFrameIcon() const;
    // The tab's colours (-1: the tab window's own).
    virtual COLORREF GetTabBkColor() const { return (COLORREF)-1; }
    virtual COLORREF GetTabTextColor() const { return (COLORREF)-1; }
    virtual BOOL CanShowOnMDITabs() { return TRUE; }
    // The name the saved MDI layout keeps for this window: the active
    // document's path, NULL without one. An application may hand out an
    // object to save with it (the caller deletes it).
    virtual LPCTSTR GetDocumentName(CObject** ppObj);

    // The group holding this child's tab (tabbed groups).
    CRuzaTabWnd* GetRelatedTabGroup() const { return m_pRelatedTabGroup; }
    void SetRelatedTabGroup(CRuzaTabWnd* group) { m_pRelatedTabGroup = group; }
    // Set by the client area when it removes this child's tab while the
    // child is destroyed: the child never gets a tab again.
    BOOL IsBeingDestroyed() const { return m_bToBeDestroyed; }
    void MarkBeingDestroyed() { m_bToBeDestroyed = TRUE; }
    CRuzaMDIFrameWnd* GetRuzaMDIFrame() const { return m_pMDIFrame; }
    // The last WM_SIZE minimized the child: its layout waits.
    BOOL IsMinimizedChild() const { return m_bIsMinimized; }
    // Asked by the child's toolbars for a tooltip of their own; FALSE: none.
    virtual BOOL GetToolbarButtonToolTipText(CRuzaToolbarButton*, CString&) { return FALSE; }
    BOOL SiteToolbarButtonToolTipText(CRuzaToolbarButton* button, CString& text) override {
        return GetToolbarButtonToolTipText(button, text);
    }

    // Keys wait while a popup menu of the layer is open; Escape while the
    // child's group drags a tab ends the drag.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The dock manager is bound to the child before its window is made.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // A child without a system menu is shown maximized (normal in tabbed
    // groups); with redraw locking the client repaints once afterwards.
    void ActivateFrame(int nCmdShow = -1) override;
    // The main frame remembers its preview child; the dock manager hides
    // the child's bars and keeps them out of the platform's hands.
    void OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState) override;
    // A changed title repaints the look's caption; the tabs follow.
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    // The dock manager's layout, then the content on what it leaves.
    virtual void AdjustDockingLayout(HDWP hdwp = NULL);
    // A floating or sizable bar docks on any side (and floats no more);
    // any other bar is only added.
    void DockControlBar(CRuzaBaseControlBar* bar, UINT dockBarId = 0, LPCRECT rect = NULL);

    // ---- taskbar tabs: a hidden proxy window stands for the child on the
    // taskbar while the child has no system menu
    virtual BOOL CanShowOnTaskBarTabs() { return TRUE; }
    BOOL IsTaskbarTabsSupportEnabled();
    BOOL IsRegisteredWithTaskbarTabs() const { return m_tabProxyWnd.GetSafeHwnd() != NULL; }
    // Registers the proxy before that child's (NULL: before the next
    // registered child of the tab order, else last).
    virtual void RegisterTaskbarTab(CRuzaMDIChildWnd* pWndBefore = NULL);
    // checkFrame: the frame's thumbnail clip goes with its last tab.
    virtual void UnregisterTaskbarTab(BOOL checkFrame = TRUE);
    BOOL InvalidateIconicBitmaps();
    void SetTaskbarTabOrder(CRuzaMDIChildWnd* pWndBefore = NULL);
    void SetTaskbarTabProperties(DWORD flags, BOOL invalidate = TRUE);
    void SetTaskbarTabActive();
    virtual void SetTaskbarTabIcon(HICON icon);
    // An application's own bitmaps (NULL: the proxy draws the view).
    virtual HBITMAP OnGetIconicThumbnail(int, int) { return NULL; }
    virtual HBITMAP OnGetIconicLivePreviewBitmap(BOOL, CPoint&) { return NULL; }
    // The taskbar tab clicked: the child activated in its restored frame.
    virtual void OnTaskbarTabActivate();
    virtual void OnTabProxyActivate(UINT state, CWnd* other, BOOL minimized);
    virtual int OnTabProxyMouseActivate(CWnd* top, UINT hitTest, UINT message);
    // The taskbar tab closed: the child is asked to close (its document
    // activated first when modified); FALSE without an enabled frame.
    virtual BOOL OnTabProxyClose();
    // The window drawn into the taskbar bitmaps.
    virtual CWnd* GetTaskbarPreviewWnd();
    // The frame's thumbnail clipped to a screen rectangle (empty: none);
    // only for the frame's active child.
    virtual BOOL SetTaskbarThumbnailClipRect(CRect rect);
    virtual CRect GetTaskbarThumbnailClipRect() const;
    CRuzaMDITabProxyWnd& GetTabProxyWnd() { return m_tabProxyWnd; }
    BOOL m_bTaskbarThumbnailClip = TRUE;

    // ---- tabbed documents: a docking bar shown as the child's content
    void AddTabbedControlBar(CRuzaDockingControlBar* bar);
    CRuzaDockingControlBar* GetTabbedControlBar() const { return m_pTabbedControlBar; }
    CRuzaControlBar* SiteTabbedDocumentBar() const override;
    // The bar leaves the child (the frame takes it back to docking).
    void ReleaseTabbedControlBar() { m_pTabbedControlBar = NULL; }
    // Places the content window on what the child's docked bars leave.
    virtual void AdjustClientArea();
    // The docked bars take their edges; the view what they leave.
    void RecalcLayout(BOOL notify = TRUE) override;

private:
    CRuzaDockManager m_dockManager;
    friend class CRuzaDockSite<CMDIChildWnd, CRuzaMDIChildWnd>;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg LRESULT OnMDIActivateMsg(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetTextMsg(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetIconMsg(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDestroy();
    // The system menu removed: the child remembers its place and covers the
    // MDI client; given back: it returns there.
    afx_msg void OnStyleChanged(int nStyleType, LPSTYLESTRUCT lpStyleStruct);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnSizing(UINT side, LPRECT rect);
    afx_msg BOOL OnNcActivate(BOOL active);
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    // ---- the look's caption and borders (outside tabbed groups)
    afx_msg void OnWindowPosChanged(WINDOWPOS* pos);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
    afx_msg void OnNcPaint();
    afx_msg void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnNcMouseMove(UINT hit, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnNcLButtonDown(UINT hit, CPoint point);
    afx_msg void OnNcLButtonDblClk(UINT hit, CPoint point);
    afx_msg void OnNcLButtonUp(UINT hit, CPoint point);
    // A tabbed document's caption offers its bar's position menu.
    afx_msg void OnNcRButtonUp(UINT hit, CPoint point);
    afx_msg void OnShowWindow(BOOL show, UINT status);
    afx_msg void OnSysCommand(UINT command, LPARAM lParam);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM);
    afx_msg LRESULT OnChangeVisualManager(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    CRuzaTabWnd* m_pRelatedTabGroup = NULL;

    // The frame implementation: read by all; the frame, its lookup and the tests act on it.
public:
    const CRuzaFrameImpl& GetFrameImpl() const { return m_Impl; }

protected:
    CRuzaFrameImpl& Impl() { return m_Impl; }
    friend class CRuzaFrameImpl;
    friend class CRuzaFrameTestPeer;

private:
    CRuzaFrameImpl m_Impl;

    // The client area of a layer MDI frame, or NULL.
    class CRuzaMainClientAreaWnd* ClientArea() const;

    // The top-level layer MDI frame, or NULL.
    CRuzaMDIFrameWnd* TopFrame() const;
    // Places the child so that its client area covers the MDI client's.
    void CoverClient();
    // The look draws this child's caption: outside tabbed groups, not
    // zoomed, the look's caption.
    BOOL IsLookCaption() const;
    BOOL InTabbedGroups() const;
    // The MDI frame shows a print preview: it is asked to end it.
    void EndFramePreview();
    // No part of the borders and caption lies inside the MDI client.
    BOOL IsNonClientHidden() const;

    CRuzaMDIFrameWnd* m_pMDIFrame = NULL;
    BOOL m_bToBeDestroyed = FALSE;
    BOOL m_bWasMaximized = FALSE;  // the last WM_SIZE maximized the child
    BOOL m_bIsMinimized = FALSE;   // the last WM_SIZE minimized the child
    CRect m_rectNormal;  // the place to return to when the system menu comes back (client coordinates)
    // m_bActive (the last WM_MDIACTIVATE activated the child) is the base's.
    CRuzaDockingControlBar* m_pTabbedControlBar = NULL;
    CRuzaMDITabProxyWnd m_tabProxyWnd;
};
