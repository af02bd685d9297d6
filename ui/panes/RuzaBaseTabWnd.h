// The base of the layer's tab windows: the tabs, their labels, icons and
// colours, the active and highlighted tab and the look flags that the
// visual manager reads.
#pragma once

#include "core/collections.h"
#include "ui/foundation/RuzaWnd.h"

class CRuzaTabInfo;

// Sent by a tab window to its parent when the active tab changed (wParam:
// the new active tab, lParam: the tab window).
extern const UINT RUZA_ONCHANGE_ACTIVE_TAB;

class CRuzaBaseTabWnd : public CRuzaWnd {
    DECLARE_DYNAMIC(CRuzaBaseTabWnd)
public:
    enum Location { LOCATION_BOTTOM = 0, LOCATION_TOP = 1 };

    ~CRuzaBaseTabWnd() override;

    // Appends a tab; the tab window owns its record.
    int AddTab(CWnd* wnd, const CString& label, UINT icon = (UINT)-1, BOOL detachable = TRUE);
    int GetTabsNum() const { return m_iTabsNum; }
    int GetVisibleTabsNum() const;
    int GetActiveTab() const { return m_iActiveTab; }
    void SetActiveTabIndex(int tab) { m_iActiveTab = tab; }
    int GetHighlightedTab() const { return m_iHighlighted; }
    BOOL IsFirstTab(int tab) const;
    int GetTabFromHwnd(HWND hwnd) const;
    BOOL IsTabDetachable(int tab) const;
    // FALSE for an index that names no tab.
    BOOL IsTabVisible(int tab) const;
    // Shows or hides the tab (and its window); activate makes a shown tab
    // the active one. FALSE for an index that names no tab.
    BOOL ShowTab(int tab, BOOL show = TRUE, BOOL recalc = TRUE, BOOL activate = FALSE);
    // The tab's icon becomes a copy of icon (NULL: none).
    BOOL SetTabHicon(int tab, HICON icon);
    BOOL GetTabLabel(int tab, CString& label) const;
    // ---- dock53: a tabbed docking pane keeps its tab's label equal to its window text
    // The tab's text; FALSE for an index that names no tab.
    BOOL SetTabLabel(int tab, const CString& label);
    // ---- end dock53
    UINT GetTabIcon(int tab) const;
    HICON GetTabHicon(int tab) const;
    BOOL HasTabColors() const;
    BOOL SetTabBkColor(int tab, COLORREF clr);
    BOOL SetTabTextColor(int tab, COLORREF clr);
    virtual COLORREF GetTabBkColor(int tab) const;
    virtual COLORREF GetTabTextColor(int tab) const;
    BOOL GetTabRect(int tab, CRect& rect) const;
    // FALSE with an empty rectangle for a hidden tab; else the tab's close
    // button and its two state flags through the pointers that are not
    // NULL. (The look's notes call it GetTabRectEx.)
    BOOL GetTabCloseButton(int tab, CRect& rect, BOOL* highlighted = NULL, BOOL* pressed = NULL) const;
    // The tab shows its icon only.
    BOOL IsTabIconOnly(int tab) const;
    CSize GetImageSize() const { return m_sizeImage; }
    HIMAGELIST GetImageList() const { return m_hImageList; }
    int GetTabBorderSize() const { return m_nTabBorderSize; }

    Location GetLocation() const { return m_location; }
    virtual void SetLocation(Location location) { m_location = location; }

    BOOL IsLabelNoPrefix() const { return m_bLabelNoPrefix; }
    BOOL IsLabelsUpperCase() const { return m_bLabelsUpperCase; }
    BOOL IsScaleIcons() const { return m_bScaleIcons; }
    BOOL IsDialogControl() const { return m_bIsDlgControl; }
    BOOL IsFrameLine() const { return m_bFrameLine; }
    BOOL IsPropSheet() const { return m_bIsPropSheet; }
    BOOL IsMDITabs() const { return m_bIsMDITabs; }

    // The window of the tab; NULL for an index that names no tab.
    CWnd* GetTabWnd(int tab) const;
    CWnd* GetActiveWnd() const { return GetTabWnd(m_iActiveTab); }
    // The largest size among the tabs' windows: control bars by their
    // fixed horizontal layout, other windows by their window rectangle.
    virtual CSize GetMaxWindowSize() const;
    // 0: no close buttons on the tabs.
    void SetTabCloseMode(int mode) { m_nTabCloseMode = mode; }
    int GetTabCloseMode() const { return m_nTabCloseMode; }
    // Removing a tab or cleaning up destroys the tab's window.
    void SetAutoDestroyWindow(BOOL destroy) { m_bAutoDestroyWindow = destroy; }
    BOOL IsAutoDestroyWindow() const { return m_bAutoDestroyWindow; }
    // Detachable windows that are no docking bars get a docking wrapper.
    void EnableWrapping(BOOL wrap) { m_bEnableWrapping = wrap; }
    BOOL IsWrappingEnabled() const { return m_bEnableWrapping; }
    // Tabs are reordered by dragging them.
    void EnableTabSwap(BOOL swap) { m_bEnableTabSwap = swap; }
    BOOL IsTabSwapEnabled() const { return m_bEnableTabSwap; }

    BOOL m_bLabelNoPrefix;
    BOOL m_bLabelsUpperCase;
    BOOL m_bScaleIcons;
    BOOL m_bIsDlgControl;   // dialog colours
    BOOL m_bFrameLine;      // frame-line option
    BOOL m_bIsPropSheet;    // the property sheet's tab strip
    BOOL m_bIsMDITabs;      // the MDI client area's tab groups

protected:
    CRuzaBaseTabWnd();
    const CRuzaTabInfo* TabAt(int tab) const;

    Location m_location;
    CPtrArray m_arTabs;
    int m_iTabsNum;
    int m_iActiveTab;
    int m_iHighlighted;
    int m_nNextTabID;
    int m_nTabBorderSize;
    CSize m_sizeImage;
    HIMAGELIST m_hImageList;  // not owned
    int m_nTabCloseMode;
    BOOL m_bAutoDestroyWindow;
    BOOL m_bEnableWrapping;
    BOOL m_bEnableTabSwap;
};
