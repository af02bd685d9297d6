// The layer's MDI frame window: it docks the layer's bars through its own dock
// manager.
#pragma once

#include "afx/mdi.h"
#include "ui/frames/RuzaMainClientAreaWnd.h"
#include "ui/frames/RuzaMainFrameBase.h"

class CRuzaTabWnd;
class CRuzaMDIChildWnd;

class CRuzaMDIFrameWnd : public CRuzaMainFrameBase<CMDIFrameWnd> {
    DECLARE_DYNCREATE(CRuzaMDIFrameWnd)
public:
    CRuzaMDIFrameWnd() = default;
    ~CRuzaMDIFrameWnd() override = default;

    // Docking bars may become tabbed documents.
    virtual BOOL AreTabbedDocumentsAllowed() const { return m_bCanConvertControlBarToMDIChild; }

    BOOL PreTranslateMessage(MSG* pMsg) override;
    // ID_CONTEXT_HELP: the context-help mode.
    afx_msg void OnContextHelpCommand();
    // ID_WINDOW_NEW: a maximized child is restored for the command and
    // maximized again after it.
    afx_msg void OnWindowNewCommand();
    // The frame loaded as every main frame is; with a menu bar the bar's
    // default menu is the frame's.
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
    // The Window menu is remembered as the base finds it.
    HMENU GetWindowMenuPopup(HMENU hMenuBar) override;
    HMENU GetWindowMenu() const { return m_hmenuWindow; }
    // After the frame implementation accepts a popup: a popup built from
    // the Window menu lists the MDI children, the active one checked.
    BOOL OnShowPopupMenu(CRuzaPopupMenu* menu) override;

    // The client area and its MDI tabs
    // The client area subclasses the MDI client window.
    CRuzaMainClientAreaWnd m_wndClientArea;
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    // Switches the MDI tabs on or off with these options.
    void EnableMDITabs(BOOL enable = TRUE, const CRuzaMDITabOptions& options = CRuzaMDITabOptions());
    // The object of a new tab group window: a plain tab window.
    virtual CRuzaTabWnd* CreateMDITabGroupWnd();
    // The frame may erase the empty client itself (TRUE when it did).
    virtual BOOL OnEraseMDIClientBackground(CDC*) { return FALSE; }
    // The client moved from old to new (the frame's client coordinates).
    virtual void OnSizeMDIClient(const CRect& rectOld, const CRect& rectNew) {}
    // Places the client area (with its tab row) on what the docked bars leave.
    virtual void AdjustClientArea();
    // Class-wide: while FALSE the client switches redraw off around a
    // child's destruction. Nothing in the layer changes it.
    static BOOL m_bDisableSetRedraw;
    // The tab context menu at a screen point with the items the client
    // allows (a tab dropped on its own group: tabDrop); TRUE when a menu
    // took over. The layer offers none of the group items (an application
    // overriding this does, acting through the client area's
    // CreateNewTabGroup and MoveWindowToTabGroup).
    // The layer's own menu offers the way back to docking (item 0x10) only.
    virtual BOOL ShowMDITabContextMenu(CPoint point, DWORD allowedItems, BOOL tabDrop);
    // A docking bar shown as an MDI child of its own (NULL when the child
    // cannot be made; the bar stays), and back to its recent dock place.
    virtual CRuzaMDIChildWnd* ControlBarToTabbedDocument(CRuzaDockingControlBar* bar);
    virtual BOOL TabbedDocumentToControlBar(CRuzaMDIChildWnd* child);
    // The MDI children that have a taskbar tab.
    int GetTaskbarTabChildCount() const;
    // Asked by the client area for WM_MDISETMENU: with a menu bar, the bar
    // shows the menu (the default menu for NULL) and the window gets none
    // (TRUE); otherwise FALSE and the window shows it.
    virtual BOOL OnSetMDIMenu(HMENU hMenu);
    // The saved MDI layout under this index.
    BOOL LoadMDIState(LPCTSTR profile) { return m_wndClientArea.LoadState(profile, m_nMDIStateIndex); }
    BOOL SaveMDIState(LPCTSTR profile) { return m_wndClientArea.SaveState(profile, m_nMDIStateIndex); }
    int m_nMDIStateIndex = 0;
    // A restored layout opens its documents through these: the window of a
    // document by name (NULL: an application overrides it to open one) and
    // a further window of a document already open.
    virtual CRuzaMDIChildWnd* CreateDocumentWindow(LPCTSTR lpcszDocName, CObject* pObj) { return NULL; }
    virtual CRuzaMDIChildWnd* CreateNewWindow(LPCTSTR lpcszDocName, CObject* pObj);
    // Ends the window's mouse capture and pressed states (WM_CANCELMODE).
    virtual void CancelMode(CWnd* pWnd) {
        if (pWnd != NULL && ::IsWindow(pWnd->GetSafeHwnd())) pWnd->SendMessage(WM_CANCELMODE);
    }

public:
    BOOL SiteAllowsTabbedDocuments() const override { return AreTabbedDocumentsAllowed(); }
    BOOL SiteShowsMDITabs() const override { return AreMDITabs(); }
    CWnd* SiteMakeTabbedDocument(CRuzaControlBar* bar) override;
    BOOL SiteTabbedDocumentToBar(CWnd* child) override;
    BOOL m_bCanConvertControlBarToMDIChild = FALSE;

    // The windows-dialog command of window lists
    // The command a window list ends with (id 0: none), its menu text, and
    // whether it shows however few children there are.
    void SetWindowsDialogCommand(UINT nID, LPCTSTR lpszText, BOOL bAlwaysShow = FALSE) {
        m_nWindowsDialogCmd = nID;
        m_strWindowsDialogText = lpszText != NULL ? lpszText : _T("");
        m_bShowWindowsDialogAlways = bAlwaysShow;
    }
    // FALSE without a command.
    BOOL GetWindowsDialogCommand(UINT& nID, CString& strText, BOOL& bAlwaysShow) const {
        nID = m_nWindowsDialogCmd;
        strText = m_strWindowsDialogText;
        bAlwaysShow = m_bShowWindowsDialogAlways;
        return m_nWindowsDialogCmd != 0;
    }
    UINT m_nWindowsDialogCmd = 0;
    CString m_strWindowsDialogText;
    BOOL m_bShowWindowsDialogAlways = FALSE;
    // The MDI tab row and the dock manager's bars hide for
    // a print preview; leaving shows the tab row as it was
    void OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState) override;
    // The child that shows a preview of its own (NULL: none); closing the
    // frame ends that preview first.
    void SetPrintPreviewChild(CWnd* child) { m_pPrintPreviewChild = child; }
    CWnd* GetPrintPreviewChild() const { return m_pPrintPreviewChild; }
    // The MDI tabs or tabbed groups are on; type gets 1 for tabs (they win
    // when both are on), 2 for tabbed groups, 0 for neither.
    BOOL AreMDITabs(int* type = NULL) const {
        const int kind = m_wndClientArea.IsMDITabsMode() ? 1 : m_wndClientArea.IsTabbedGroupsMode() ? 2 : 0;
        if (type != NULL) *type = kind;
        return kind != 0;
    }
    afx_msg void OnClose();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnWindowPosChanged(WINDOWPOS* pos);
    afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
    afx_msg LRESULT OnAfterTaskbarActivate(WPARAM wParam, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    // A popup built from the Window menu gets the window list.
    void AddWindowList(CRuzaPopupMenu* menu);
    BOOL m_bTabsShownBeforePreview = FALSE;
    CWnd* m_pPrintPreviewChild = NULL;
    HMENU m_hmenuWindow = NULL;
    BOOL m_bWasMaximized = FALSE;
    BOOL m_bIsMinimized = FALSE;
};
