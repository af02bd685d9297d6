// A docking bar whose client area is a tab window, each tab holding
// another docking bar: tabs are added, removed, shown, floated out and
// detached; docking, auto-hide and tabbed documents go on to the tabs; the
// bar keeps its tabs' states with its own.
#pragma once

#include "core/collections.h"
#include "ui/docking/RuzaDockingControlBar.h"

class CArchive;
class CRuzaBaseTabWnd;
class CRuzaTabInfo;

class CRuzaBaseTabbedBar : public CRuzaDockingControlBar, public CRuzaDockTabs {
    DECLARE_DYNAMIC(CRuzaBaseTabbedBar)
public:
    // The tabbed pane a bar named by the toolbars is; NULL for NULL.
    static CRuzaBaseTabbedBar* Of(CRuzaControlBar* bar) {
        ASSERT(bar == NULL || bar->IsKindOf(RUNTIME_CLASS(CRuzaBaseTabbedBar)));
        return static_cast<CRuzaBaseTabbedBar*>(bar);
    }

    CRuzaBaseTabbedBar* GetTabbedBar() override { return this; }
    int GetDockTabCount() const override { return GetTabsNum(); }
    BOOL ShowDockTab(CWnd* bar, BOOL show, BOOL delay, BOOL activate) override {
        return ShowTab(bar, show, delay, activate);
    }
    BOOL RemoveDockTab(CWnd* bar) override { return RemoveControlBar(bar); }

    // autoDestroy: the object deletes itself once its window is gone.
    explicit CRuzaBaseTabbedBar(BOOL autoDestroy = FALSE);
    ~CRuzaBaseTabbedBar() override;

    // ---------------------------------------------------------------- overrides
    // The docking bar's record, then LONG auto-destroy.
    void Serialize(CArchive& ar) override;
    // The bar's own icon, else the active tab's.
    HICON GetControlBarIcon(BOOL big) override;
    BOOL CanFloat() const override;
    // The active tab's bar answers.
    BOOL GetTooltipText(int id, CString& text) override;
    // Floats like any bar; a mini frame then shows the active tab's icon.
    BOOL FloatControlBar(CRect rect, int method, BOOL show = TRUE) override;
    void RecalcLayout() override;
    // The bar's state, then every tab's (when LoadsTabBarStates); FALSE
    // when any part failed (every part is still tried).
    BOOL LoadState(LPCTSTR profile = NULL, int index = -1, UINT id = (UINT)-1) override;
    // The bar's state, then every tab's; FALSE when any part failed (every
    // tab is still saved).
    BOOL SaveState(LPCTSTR profile = NULL, int index = -1, UINT id = (UINT)-1) override;
    // With minimum sizes handled: the active tab's bar's minimum size.
    void GetMinSize(CSize& size) const override;
    // Docking back by double click sends the tabs home one by one when
    // each remembers where it was.
    BOOL DockControlBarToDockBar(CRuzaBaseControlBar* target, LPCRECT rect, int method) override;
    // Every tab's bar records this bar's node, then the bar's own place.
    void StoreRecentDockInfo() override;
    // The active tab (activeOnly) or every visible tab becomes an MDI
    // tabbed document, its tab gone from here; a tab the MDI frame cannot
    // take stays. Left with hidden tabs only, the bar hides.
    void ConvertToTabbedDocument(BOOL activeOnly = TRUE) override;
    void OnCaptionActivated() override;
    // Pinning pins every detachable visible tab on its own, the buttons
    // shown as one group (only the formerly active one titled); tabs that
    // stay keep this bar, which then pins itself.
    CRuzaAutoHideToolBar* SetAutoHideMode(BOOL mode, DWORD alignment, CRuzaAutoHideToolBar* toolbar = NULL,
                                          BOOL useTimer = TRUE) override;
    // Marks the drag of a tabbed bar (the global flag below).
    void SetDragMode(BOOL drag) override;

    // ---------------------------------------------------------------- new slots, in order
    // The tab window (other code calls it GetUnderlyingWindow).
    virtual CRuzaBaseTabWnd* GetUnderlinedWindow() const { return m_pTabWnd; }
    virtual int GetTabsNum() const;
    virtual int GetVisibleTabsNum() const;
    // The tab window's active-tab close button; FALSE without a window.
    virtual BOOL GetTabCloseMode() const;
    // The bar is destroyed when its last tab goes (other code calls it
    // DestroyWhenEmpty).
    virtual BOOL IsDestroyedWhenEmpty() const { return TRUE; }
    // LoadState also loads each tab's state (other code: IsTabsStateLoaded).
    virtual BOOL LoadsTabBarStates() const { return TRUE; }
    // Adds a bar as a tab; a tabbed bar given here has its tabs moved over
    // in order, is destroyed and FALSE comes back (other code calls this
    // AddBarTab).
    virtual BOOL AddTab(CWnd* bar, BOOL visible = TRUE, BOOL setActive = TRUE, BOOL detachable = TRUE);
    // Takes tab index out and floats its bar (method 1: a mouse drag, 2:
    // back to its recent place).
    virtual BOOL FloatTab(CWnd* bar, int index, int method, BOOL hide = FALSE);
    // The tab window's DetachTab for the bar's tab.
    virtual BOOL DetachTab(CWnd* bar, BOOL hide = FALSE);
    // Removes the bar's tab; the last tab gone destroys this bar (or hides
    // it) and FALSE comes back.
    virtual BOOL RemoveControlBar(CWnd* bar);
    // Shows or hides the bar's tab; this bar shows while a tab is visible.
    virtual BOOL ShowTab(CWnd* bar, BOOL show, BOOL delay, BOOL activate);
    virtual CWnd* FindBarByID(UINT id);
    // The window of tab index; with getWrapped, the window a wrapper holds.
    virtual CWnd* GetTabBar(int index, BOOL getWrapped = FALSE) const;
    virtual CWnd* GetFirstVisibleTab(int& index);
    virtual void ApplyRestoredTabInfo(BOOL useTabIndexes = FALSE);
    virtual void SerializeTabWindow(CArchive& ar);
    // When storing with tabs: LONG count, then each tab's bar's control id.
    virtual void SaveSiblingBarIDs(CArchive& ar);
    // Whether the caption follows the active tab's label (other code:
    // EnableSetCaptionTextToTabName / IsCaptionFromActiveTab).
    virtual void SetCaptionFromActiveTab(BOOL follow) { m_bSetCaptionTextToTabName = follow; }
    virtual BOOL GetCaptionFromActiveTab() const { return m_bSetCaptionTextToTabName; }
    // Appends the bar of every tab, of exactly barClass when given.
    virtual void GetTabBars(CObList& list, CRuntimeClass* barClass = NULL) const;
    // After another tab became active; nothing here.
    virtual void OnActivateTab(int index) {}

    // ---------------------------------------------------------------- non-virtual
    // The tab ids of every tab, in order.
    void StoreTabIDs();
    const CArray<int, int>& GetTabIDs() const { return m_arTabIDs; }
    // Reads what SaveSiblingBarIDs wrote (when loading).
    static void LoadSiblingBarIDs(CArchive& ar, CList<UINT, UINT>& ids);
    BOOL IsAutoDestroy() const { return m_bAutoDestroy; }
    void SetAutoDestroy(BOOL on) { m_bAutoDestroy = on; }

    // Lets the tab window's DetachTab destroy a tabbed bar it dissolved;
    // TRUE, and the layer never changes it.
    static BOOL m_bDestroyDissolvedBar;
    // Set while a tabbed bar is dragged.
    static BOOL m_bTabbedBarDragging;

protected:
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnNcDestroy();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSetFocus(CWnd* oldWnd);
    afx_msg LRESULT OnTabWndActiveTabChanged(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    // A tab's bar as a docking bar (NULL for other windows).
    CRuzaDockingControlBar* TabDockingBar(int index) const;

    // ---- fields in order
    BOOL m_bAutoDestroy;
    CRuzaBaseTabWnd* m_pTabWnd;
    BOOL m_bSetCaptionTextToTabName;
    CArray<int, int> m_arTabIDs;
};
