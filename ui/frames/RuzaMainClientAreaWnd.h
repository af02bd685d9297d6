// The MDI client area of the layer's MDI frames. The frame subclasses the
// system MDI client window with it. Three modes: plain MDI, MDI tabs (one
// tab window along an edge of the client, a tab per child) and tabbed
// groups (several tab windows sharing the client).
#pragma once

#include "afx/afx.h"
#include "core/collections.h"
#include "gdi/afxgdi.h"
#include "ui/frames/RuzaMDITabOptions.h"
#include "ui/panes/RuzaTabWnd.h"

class CRuzaMDIChildWnd;

// Sent to the MDI frame after a tab moved between groups: wParam the
// source group's window, lParam the destination's.
extern const UINT RUZA_ON_MOVETOTABGROUP;

class CRuzaMainClientAreaWnd : public CWnd {
    DECLARE_DYNAMIC(CRuzaMainClientAreaWnd)
public:
    CRuzaMainClientAreaWnd();
    ~CRuzaMainClientAreaWnd() override;

    // Creates, reuses or configures a tab window of the client area: the
    // main tab window when one is given, a new group with NULL. NULL when
    // no window could be made.
    virtual CRuzaTabWnd* CreateTabWnd(CRuzaTabWnd* tab);

    void EnableMDITabs(BOOL enable, const CRuzaMDITabOptions& options);
    void ApplyMDITabOptions(CRuzaTabWnd* tab);
    // Brings the tabs in step with the MDI children.
    void UpdateTabs(BOOL ensureActiveVisible = FALSE);
    // Selects the tab of that child.
    void SetActiveTab(HWND hwndChild);
    // Closes the children of one group, or every MDI child.
    void CloseAllWindows(CRuzaTabWnd* group);
    // Plain MDI with an active child that has a system menu.
    BOOL IsActiveChildWithSysMenu() const;
    // Plain MDI: the scroll bars are set aside while the active child is
    // maximised (it fills the client; nothing is there to scroll).
    void UpdateScrollStyles();
    // The window rectangle of a maximised child: its client area covers
    // this window's, its caption and borders lie outside.
    CRect GetMaximizedChildRect(HWND child) const;

    BOOL IsMDITabsMode() const { return m_bMDITabs; }
    BOOL IsTabbedGroupsMode() const { return m_bTabbedGroups; }
    BOOL AreTabsShown() const { return m_bTabsShown; }
    // The frame hides the tab row for its print preview and shows it again.
    void SetTabsShown(BOOL shown) { m_bTabsShown = shown; }
    CRuzaTabWnd& GetMDITabs() { return m_wndTab; }
    const CRuzaMDITabOptions& GetMDITabOptions() const { return m_options; }
    CImageList& GetTabIcons() { return m_TabIcons; }
    BOOL IsRestoring() const { return m_bRestoring; }
    BOOL IsFocusInside() const { return m_bFocusInside; }

    // ---- tabbed groups
    void EnableMDITabbedGroups(BOOL enable, const CRuzaMDITabOptions& options);
    // Puts new children into a group, keeps labels and icons in step and
    // removes hidden children.
    void UpdateTabGroups(BOOL ensureActiveVisible = FALSE);
    // Lays the groups out in rect (the client's place in its frame).
    void AdjustTabGroups(LPRECT lpRect);
    // Sizes the pages of a group to its pane area.
    void AdjustTabGroupChildren(CRuzaTabWnd* group);
    // A new group after a live one, from a screen rectangle; NULL when
    // after is no live group or no window could be made.
    CRuzaTabWnd* CreateNewTabGroup(CRuzaTabWnd* after, CRect rect, BOOL vertical);
    // Moves a tab (-1: the active one) of source to destination.
    BOOL MoveWindowToTabGroup(CRuzaTabWnd* source, CRuzaTabWnd* destination, int index = -1);
    // Takes an emptied group out of the layout (kept hidden for reuse).
    void RemoveTabGroup(CRuzaTabWnd* group);
    CRuzaTabWnd* GetActiveTabGroup() const;
    CRuzaTabWnd* GetTabGroupOfActiveChild() const;
    CRuzaTabWnd* FindTabGroupByChild(HWND child, int& index) const;
    CRuzaTabWnd* GetNextTabGroup(CRuzaTabWnd* group) const;
    CRuzaTabWnd* TabGroupFromPoint(CPoint screen) const;
    // The tab context-menu items the groups allow (0x01 new vertical group,
    // 0x02 new horizontal group, 0x04 to the previous group, 0x08 to the
    // next group, 0x10 tabbed document).
    DWORD GetMDITabsContextMenuAllowedItems() const;
    const CObList& GetTabGroups() const { return m_lstGroups; }
    int GetGroupOrientation() const { return m_nGroupOrientation; }
    int GetMinGroupSize() const { return m_nMinGroupSize; }
    const CRect& GetDragMarker() const { return m_rectDragMarker; }
    // The drop marker: an XOR frame on the desktop (the old one erased).
    void DrawDragMarker(LPCRECT lpNew, LPCRECT lpOld);

    // The saved layout, value "MDITabsState" under
    // "<path of MDIClientArea><profile>MDIClientArea-<index>". Loading reads
    // and checks the whole value before it touches a window: FALSE and
    // nothing changed for a missing value; FALSE and every MDI child closed
    // for a value that does not parse.
    BOOL SaveState(LPCTSTR profile, int index);
    BOOL LoadState(LPCTSTR profile, int index);
    // Storing writes the layout; loading rebuilds it (a value that does not
    // parse throws an archive exception before any window changes).
    void Serialize(CArchive& ar) override;
    const CStringList& GetRestoredDocuments() const { return m_lstRestoredDocuments; }

    // A window of this client area's tabs: the main tab window or a group.
    BOOL IsMemberOfMDITabGroup(CWnd* wnd) const;
    // The cursor of a tab dragged between groups: where it can go (drop)
    // or outside the client area.
    static HCURSOR GetTabDragCursor(BOOL drop);
    // The first child with a taskbar tab after this one in the tab groups
    // (the rest of its group, then the following groups); NULL outside
    // the tabbed groups or when none follows.
    class CRuzaMDIChildWnd* FindNextRegisteredChild(class CRuzaMDIChildWnd* child) const;

    // Public switch: tab windows created from now on activate the
    // previously active tab when the active one goes.
    BOOL m_bActivatePrevTabOnClose;

    void CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType = 0) override;

protected:
    void PreSubclassWindow() override;

    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnStyleChanging(int nStyleType, LPSTYLESTRUCT lpStyleStruct);
    afx_msg LRESULT OnMDICreate(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMDISetMenu(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMDIRefreshMenu(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMDIDestroy(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMDINext(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnUpdateTabs(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetDragBounds(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDragComplete(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnTabGroupMouseMove(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMoveTabComplete(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCancelTabMove(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnChangeActiveTab(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    friend struct RuzaMDIStateApply;
    // Steps of storing.
    void StoreTabWnd(CArchive& ar, CRuzaTabWnd* tab);
    void StoreMDIWindows(CArchive& ar);
    // Steps of UpdateTabs.
    int TabIconOf(CWnd* wnd);
    void SizeMaximizedPages(const CRect& client);
    void MoveIconsDown(int heightChange);
    void RedrawClient(UINT flags);
    BOOL IsFrameClosing() const;
    // Steps of the groups.
    BOOL IsLiveGroup(CRuzaTabWnd* group) const { return group != NULL && m_lstGroups.Find(group) != NULL; }
    void SetMarker(const CRect& marker, BOOL vertical);
    int GroupIconOf(CRuzaTabWnd* group, CRuzaMDIChildWnd* child);
    void TellTaskbarIcon(CRuzaMDIChildWnd* child);

    CRuzaTabWnd m_wndTab;                              // the main tab window
    BOOL m_bTabsShown;                              // tabs shown
    BOOL m_bMDITabs;                              // the MDI-tabs mode
    CImageList m_TabIcons;                             // the children's small icons
    CMap<HICON, HICON, int, int> m_mapIcons;        // icon handle to image
    HICON m_hMadeFrameIcon = NULL;                   // the frame's small icon when it had to be made
    CRuzaMDITabOptions m_options;                 // the options of both tab modes
    CObList m_lstGroups;                         // live groups, in screen order
    CMap<HWND, HWND, CImageList*, CImageList*> m_mapGroupIcons;  // one icon list per group
    BOOL m_bTabbedGroups;                          // the tabbed-groups mode
    CObList m_lstRemovedGroups;                  // hidden groups kept for reuse
    int m_nGroupOrientation;                              // 0 none, 1 side by side, 2 stacked
    int m_nMinGroupSize;                               // the minimum group size
    CRect m_rectDragMarker;                           // the drop marker (screen)
    BOOL m_bMarkerVertical;                           // the marker stands for a group to the right
    int m_nNewGroupZone;                             // the new-group zone
    BOOL m_bRestoring;                        // restoring
    BOOL m_bResizingGroups;                         // resizing groups
    CStringList m_lstRestoredDocuments;               // documents opened by a restore
    BOOL m_bFocusInside;                                 // the focus was inside at the last idle update
    CRect m_rectLaidOut;                              // where the last layout placed the client (in the frame)
    // Our addition: the client's scroll-bar styles, set aside while a tab
    // mode is on (the pages fill the client; nothing is there to scroll).
    DWORD m_dwScrollStyles = 0;
    void SetScrollStylesFor(BOOL tabModeOn);
};
