// The layer's MDI child window: it docks the layer's bars through its own dock
// manager and gives the MDI client area its tab's label, icon and colours.
#pragma once

#include "afx/mdi.h"
#include "ui/frames/RuzaDockSiteCalls.h"
#include "ui/frames/RuzaMDITabProxyWnd.h"

class CRuzaMDIFrameWnd;
class CRuzaTabWnd;
class CRuzaDockingControlBar;

class CRuzaMDIChildWnd : public CMDIChildWnd {
    DECLARE_DYNCREATE(CRuzaMDIChildWnd)
public:
    CRuzaMDIChildWnd();
    ~CRuzaMDIChildWnd() override = default;

    // ---- ribbon50: window lists
    // Whether the child may appear in window lists (a ribbon button's MDI
    // window list); every child may.
    virtual BOOL CanShowOnWindowsList() { return TRUE; }
    // ---- end ribbon50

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

    // Escape while the child's group drags a tab ends the drag.
    BOOL PreTranslateMessage(MSG* pMsg) override;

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
    // The bar leaves the child (the frame takes it back to docking).
    void ReleaseTabbedControlBar() { m_pTabbedControlBar = NULL; }
    // Places the content window on what the child's docked bars leave.
    virtual void AdjustClientArea();

    RUZA_DOCK_SITE_CALLS()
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
    afx_msg BOOL OnNcActivate(BOOL active);
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    DECLARE_MESSAGE_MAP()

private:
    // The client area of a layer MDI frame, or NULL.
    class CRuzaMainClientAreaWnd* ClientArea() const;

    CRuzaTabWnd* m_pRelatedTabGroup = NULL;
    CRuzaMDIFrameWnd* m_pMDIFrame = NULL;
    BOOL m_bToBeDestroyed = FALSE;
    CRuzaDockingControlBar* m_pTabbedControlBar = NULL;
    BOOL m_bWasMaximized = FALSE;  // the last WM_SIZE maximized the child
    CRuzaMDITabProxyWnd m_tabProxyWnd;
    // The top-level layer MDI frame, or NULL.
    CRuzaMDIFrameWnd* TopFrame() const;
    CRect m_rectNormal;  // the place to return to when the system menu comes back (client coordinates)
    // Places the child so that its client area covers the MDI client's.
    void CoverClient();
};
