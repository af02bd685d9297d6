// The layer's MDI child window: it docks the layer's bars through its own dock
// manager and gives the MDI client area its tab's label, icon and colours.
#pragma once

#include "afx/mdi.h"
#include "ui/frames/RuzaDockSiteCalls.h"

class CRuzaMDIFrameWnd;
class CRuzaTabWnd;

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
    DECLARE_MESSAGE_MAP()

private:
    // The client area of a layer MDI frame, or NULL.
    class CRuzaMainClientAreaWnd* ClientArea() const;

    CRuzaTabWnd* m_pRelatedTabGroup = NULL;
    CRuzaMDIFrameWnd* m_pMDIFrame = NULL;
    BOOL m_bToBeDestroyed = FALSE;
    CRect m_rectNormal;  // the place to return to when the system menu comes back (client coordinates)
    // Places the child so that its client area covers the MDI client's.
    void CoverClient();
};
