// The base of the layer's tab windows: the list of tabs (label, icon,
// colours, flags and one window each), which tab is active, showing and
// hiding the tabs' windows, tooltips, image lists and fonts of the tabs,
// accessibility, the notifications to the parent and frame, and the mouse:
// clicks, dragging a tab over its neighbours, tearing a tab off, renaming
// in place. Layout, hit areas and drawing belong to the concrete windows.
#pragma once

#include "afx/commonctrls.h"
#include "afx/oledataobject.h"
#include "core/collections.h"
#include "ui/foundation/RuzaWnd.h"
#include "ui/toolbars/RuzaRestoredTabInfo.h"
#include "ui/toolbars/RuzaTabDropTarget.h"

class CArchive;
class CEdit;
class CRuzaControlBar;
class CRuzaTabInfo;
class CToolTipCtrl;

// Registered messages of the tab windows (all sent, never posted).
// wParam: the renamed tab, lParam: the new label; non-zero rejects it.
extern const UINT RUZA_ON_RENAME_TAB;
// wParam: the new active tab (-1 after every tab went), lParam: the window.
extern const UINT RUZA_ONCHANGE_ACTIVE_TAB;
// wParam: the tab's index before the drag, lParam: its index after it.
extern const UINT RUZA_ON_MOVE_TAB;
// wParam: the tab about to become active, lParam: the window; non-zero vetoes.
extern const UINT RUZA_ON_CHANGING_ACTIVE_TAB;
// lParam: a RUZA_TAB_TOOLTIP_INFO whose text the receiver fills.
extern const UINT RUZA_ON_GET_TAB_TOOLTIP;
// The new-tab placeholder was clicked; lParam: the window.
extern const UINT RUZA_NEW_TAB;

class CRuzaBaseTabWnd;

// The request of RUZA_ON_GET_TAB_TOOLTIP; one record serves every window.
struct RUZA_TAB_TOOLTIP_INFO {
    CString m_strText;
    CRuzaBaseTabWnd* m_pTabWnd = NULL;
    int m_nTabIndex = -1;
};

class CRuzaBaseTabWnd : public CRuzaWnd {
    DECLARE_DYNAMIC(CRuzaBaseTabWnd)
    friend class CRuzaTabDropTarget;

public:
    enum Location { LOCATION_BOTTOM = 0, LOCATION_TOP = 1 };

    ~CRuzaBaseTabWnd() override;

    // ---- overrides of the window base
    void Serialize(CArchive& ar) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    HRESULT get_accChildCount(long* pcountChildren) override;
    HRESULT get_accChild(VARIANT varChild, IDispatch** ppdispChild) override;
    HRESULT get_accValue(VARIANT varChild, BSTR* pszValue) override;
    HRESULT get_accRole(VARIANT varChild, VARIANT* pvarRole) override;
    HRESULT get_accState(VARIANT varChild, VARIANT* pvarState) override;
    HRESULT accNavigate(long navDir, VARIANT varStart, VARIANT* pvarEndUpAt) override;
    HRESULT accHitTest(long xLeft, long yTop, VARIANT* pvarChild) override;
    HRESULT accDoDefaultAction(VARIANT varChild) override;
    BOOL UpdateAccChildData(long childId) override;

    // ---- operations introduced here, in slot order
    virtual BOOL IsPtInTabArea(CPoint point) const = 0;
    virtual void GetTabArea(CRect& rectTabAreaTop, CRect& rectTabAreaBottom) const = 0;
    virtual BOOL SetImageList(HIMAGELIST hImageList);
    // Loads the icons from a bitmap resource of image width cx.
    virtual BOOL SetImageList(UINT uiID, int cx = 15, COLORREF clrTransp = RGB(255, 0, 255));
    virtual void ClearImageList();
    virtual void SetTabsHeight();
    virtual int GetTabsHeight() const { return m_nTabsHeight; }
    // The pane area where the tabs' windows sit.
    virtual void GetWndArea(CRect& rect) const { rect.SetRectEmpty(); }
    virtual void RecalcLayout() = 0;
    virtual void AddTabByLabelId(CWnd* pTabWnd, UINT uiResTabLabel, UINT uiImageId = (UINT)-1,
                                 BOOL bDetachable = TRUE);
    virtual void AddTab(CWnd* pTabWnd, LPCTSTR lpszTabLabel, UINT uiImageId = (UINT)-1, BOOL bDetachable = TRUE);
    virtual void InsertTabByLabelId(CWnd* pNewWnd, UINT uiResTabLabel, int nInsertAt, UINT uiImageId = (UINT)-1,
                                    BOOL bDetachable = TRUE);
    virtual void InsertTab(CWnd* pNewWnd, LPCTSTR lpszTabLabel, int nInsertAt, UINT uiImageId = (UINT)-1,
                           BOOL bDetachable = TRUE);
    virtual BOOL RemoveTab(int iTab, BOOL bRecalcLayout = TRUE);
    virtual void RemoveAllTabs();
    // Tears the tab's bar off into a floating frame (-1: the active tab).
    virtual BOOL DetachTab(int dockMethod, int nTabNum = -1, BOOL bHide = FALSE);
    virtual int GetVisibleTabsNum() const;
    virtual BOOL ShowTab(int iTab, BOOL bShow = TRUE, BOOL bRecalcLayout = TRUE, BOOL bActivate = FALSE);
    virtual int GetTabsNum() const { return m_iTabsNum; }
    virtual CWnd* GetTabWnd(int iTab) const;
    virtual CWnd* GetTabWndNoWrapper(int iTab) const;
    virtual BOOL GetTabRect(int iTab, CRect& rect) const;
    // FALSE with an empty rectangle for a hidden tab; else the tab's close
    // button and its two state flags (the looks' notes call it GetTabRectEx).
    virtual BOOL GetTabCloseButton(int iTab, CRect& rect, BOOL* pbHighlighted = NULL, BOOL* pbPressed = NULL) const;
    virtual BOOL GetTabLabel(int iTab, CString& strLabel) const;
    virtual BOOL SetTabLabel(int iTab, const CString& strLabel);
    virtual UINT GetTabIcon(int iTab) const;
    virtual BOOL SetTabIcon(int iTab, UINT uiIcon);
    virtual BOOL IsTabIconOnly(int iTab) const;
    virtual BOOL SetTabIconOnly(int iTab, BOOL bIconOnly = TRUE, BOOL bAlwaysShowToolTip = FALSE);
    virtual BOOL SetTabHicon(int iTab, HICON hIcon);
    virtual HICON GetTabHicon(int iTab) const;
    virtual COLORREF GetTabBkColor(int iTab) const;
    virtual BOOL SetTabBkColor(int iTab, COLORREF color = (COLORREF)-1);
    virtual COLORREF GetTabTextColor(int iTab) const;
    virtual BOOL SetTabTextColor(int iTab, COLORREF color = (COLORREF)-1);
    virtual int GetTabFullWidth(int iTab) const;
    virtual void EnableNewTab(BOOL) {}
    virtual BOOL IsNewTabEnabled() const { return FALSE; }
    virtual BOOL IsTabDetachable(int iTab) const;
    virtual BOOL EnableTabDetach(int iTab, BOOL bEnable);
    virtual BOOL StartRenameTab(int iTab);
    virtual BOOL RenameTab();
    virtual BOOL OnRenameTab(int, CString&) { return TRUE; }
    virtual void EnableInPlaceEdit(BOOL bEnable) = 0;
    virtual void AdjustTabRect(CRect& rect) const = 0;
    virtual int GetActiveTab() const { return m_iActiveTab; }
    virtual CWnd* GetActiveWnd() const;
    virtual BOOL SetActiveTab(int iTab) = 0;
    virtual int GetTabFromPoint(CPoint& pt) const;
    virtual int GetTabFromHwnd(HWND hwnd) const;
    virtual int GetTabByID(int id) const;
    virtual BOOL EnsureTabVisible(int) { return FALSE; }
    virtual void SetActiveTabColor(COLORREF clr);
    virtual void SetActiveTabTextColor(COLORREF clr);
    virtual COLORREF GetActiveTabColor() const;
    virtual COLORREF GetActiveTabTextColor() const;
    virtual CSize GetImageSize() const { return m_sizeImage; }
    virtual CImageList* GetImageList() const;
    virtual BOOL HasImage(int iTab) const;
    virtual void SetTabBorderSize(int nTabBorderSize, BOOL bRepaint = TRUE);
    virtual int GetTabBorderSize() const;
    // The window a press outside the tabs goes to, or NULL.
    virtual CWnd* FindTargetWnd(const CPoint& pt) = 0;
    virtual void ApplyRestoredTabInfo(BOOL bUseTabIndexes = FALSE);
    virtual CWnd* GetFirstVisibleTabFrom(int start, int& iTab) const;
    virtual CWnd* GetFirstVisibleTab(int& iTab) const { return GetFirstVisibleTabFrom(0, iTab); }
    virtual CWnd* GetLastVisibleTab(int& iTab) const;
    virtual void SwapTabs(int nFisrtTabID, int nSecondTabID);
    virtual void MoveTab(int nSource, int nDest);
    // The largest size among the tabs' windows.
    virtual CSize GetMaxWindowSize() const;
    virtual void OnChangeTabs() {}
    virtual void FireChangeActiveTab(int nNewTab);
    virtual BOOL FireChangingActiveTab(int nNewTab);
    virtual BOOL FireNewTab();
    virtual void CloseTabWnd(CWnd* pWnd);
    virtual BOOL IsActiveTabGroup() const { return FALSE; }
    // The active group's flag; only the tab window keeps it.
    virtual void SetActiveTabGroup(BOOL) {}
    virtual BOOL IsMDIFocused() const { return FALSE; }
    virtual void SetLocation(Location location);
    virtual BOOL IsTabVisible(int iTab) const;
    // The style queries of the concrete window.
    virtual BOOL IsFlatTab() const { return FALSE; }
    virtual BOOL IsActiveTabCloseButton() const { return FALSE; }
    virtual BOOL HasTabCloseButtons() const { return FALSE; }
    virtual BOOL IsNotebookStyle() const { return FALSE; }
    virtual BOOL Is3DTabStyle() const { return FALSE; }
    virtual BOOL IsSlantedStyle() const { return FALSE; }
    virtual BOOL IsTrapezoidStyle() const { return FALSE; }
    virtual BOOL IsPointerStyle() const { return FALSE; }
    virtual BOOL IsFlatFrame() const { return FALSE; }
    virtual BOOL IsInPlaceEdit() const { return m_bIsInPlaceEdit; }
    virtual int GetFirstOrderedTab() const { return -1; }
    virtual BOOL CanRestoreTabAttributes() const { return TRUE; }
    virtual BOOL IsHideSingleTab() const { return m_bHideSingleTab; }
    virtual void HideSingleTab(BOOL bHide = TRUE);
    virtual BOOL HasTabColors() const;
    virtual void OnChangeHighlightedTab(int) {}
    virtual BOOL OnDrop(COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }
    virtual DROPEFFECT OnDragEnter(COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
    virtual void OnDragLeave() {}
    virtual DROPEFFECT OnDragOver(COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
    virtual void CleanUpTabInfos();
    virtual int ResolveTabIndex(int iTab) const { return iTab == -1 ? m_iActiveTab : iTab; }
    virtual CWnd* CreateWrapper(CWnd* pWndToWrap, LPCTSTR lpszTabLabel, BOOL bDetachable);
    virtual void InitAutoColors();
    virtual BOOL IsActivateOnButtonUp() const { return m_bActivateOnBtnUp; }
    virtual BOOL SetTabAccData(const CRuzaTabInfo* tab, CRuzaAccessibilityData& data, BOOL active);
    virtual CFont* GetTabFont() const;
    virtual int CalcTabFontHeight(int& extra) const;
    virtual void OnFontChanged() {}

    // ---- other operations
    int GetTabID(int iTab) const;
    BOOL IsNewTabPlaceholder(int iTab) const;
    BOOL IsFirstTab(int iTab) const;
    void InvalidateTab(int iTab);
    // The first tab whose window has the control id; -1 and a NULL record
    // when none has it.
    int GetTabByCtrlID(int id, CRuzaTabInfo*& info) const;
    // Reorders the tabs: position i takes the tab at order[i]. Only a
    // permutation of the indexes is taken; anything else answers FALSE and
    // changes nothing.
    BOOL SetTabsOrder(const CArray<int, int>& arOrder);
    void ResetImageList();
    void SetDrawNoPrefix(BOOL bNoPrefix, BOOL bRedraw = TRUE);
    void SetTabLabelsUpperCase(BOOL bUpperCase) { m_bLabelsUpperCase = bUpperCase; }
    void EnableAutoColor(BOOL bEnable = TRUE);
    void SetAutoColors(const CArray<COLORREF, COLORREF>& arColors);
    BOOL EnableCustomToolTips(BOOL bEnable = TRUE);
    // The index of the n-th visible tab, counting from 1; -1 when fewer.
    int GetVisibleTabIndex(int n) const;
    void SetLargeFont(BOOL bLargeFont);

    // ---- options and state the looks, bars and tests read
    Location GetLocation() const { return m_location; }
    int GetHighlightedTab() const { return m_iHighlighted; }
    int GetPressedTab() const { return m_iPressed; }
    int GetPreviousActiveTab() const { return m_iPrevActiveTab; }
    int GetRenamedTab() const { return m_iEditedTab; }
    CEdit* GetRenameEditor() const { return m_pInPlaceEdit; }
    BOOL IsDragging() const { return m_bReadyToDetach; }
    BOOL IsLabelNoPrefix() const { return m_bLabelNoPrefix; }
    BOOL IsLabelsUpperCase() const { return m_bLabelsUpperCase; }
    BOOL IsScaleIcons() const { return m_bScaleIcons; }
    BOOL IsDialogControl() const { return m_bIsDlgControl; }
    BOOL IsFrameLine() const { return m_bFrameLine; }
    BOOL IsPropSheet() const { return m_bIsPropSheet; }
    BOOL IsMDITabs() const { return m_bIsMDITab; }
    BOOL IsAutoColor() const { return m_bIsAutoColor; }
    const CArray<COLORREF, COLORREF>& GetAutoColors() const { return m_arAutoColors; }
    const CArray<int, int>& GetTabsOrder() const { return m_arTabIndexes; }
    CToolTipCtrl* GetToolTip() const { return m_pToolTip; }
    CToolTipCtrl* GetCloseToolTip() const { return m_pToolTipClose; }
    const CList<CRuzaRestoredTabInfo, CRuzaRestoredTabInfo&>& GetRestoredTabs() const { return m_lstRestoredTabInfo; }
    int GetRestoredActiveTab() const { return m_nRestoredActiveTabID; }

    void SetAutoDestroyWindow(BOOL destroy) { m_bAutoDestoyWindow = destroy; }
    BOOL IsAutoDestroyWindow() const { return m_bAutoDestoyWindow; }
    void EnableWrapping(BOOL wrap) { m_bEnableWrapping = wrap; }
    BOOL IsWrappingEnabled() const { return m_bEnableWrapping; }
    void EnableTabSwap(BOOL swap) { m_bEnableTabSwap = swap; }
    BOOL IsTabSwapEnabled() const { return m_bEnableTabSwap; }
    void EnableActivateLastVisible(BOOL on = TRUE) { m_bActivateLastVisibleTab = on; }
    void EnableActivatePrevOnRemove(BOOL on = TRUE) { m_bActivateLastActiveTab = on; }
    void EnableHighlightTabs(BOOL on = TRUE) { m_bHighLightTabs = on; }
    void EnableActivateOnRightClick(BOOL on = TRUE) { m_bActivateTabOnRightClick = on; }
    void EnableActivateOnButtonUp(BOOL on = TRUE) { m_bActivateOnBtnUp = on; }
    void EnableHideInactiveWindows(BOOL on = TRUE) { m_bHideInactiveWnd = on; }
    void SetMDITabsMode(BOOL on = TRUE) { m_bIsMDITab = on; }
    void SetWrapperClass(CRuntimeClass* cls) { m_pDockingBarWrapperRTC = cls; }

    BOOL m_bLabelNoPrefix;
    BOOL m_bLabelsUpperCase;
    BOOL m_bScaleIcons;
    BOOL m_bIsDlgControl;  // dialog colours
    BOOL m_bFrameLine;     // frame-line option
    BOOL m_bIsPropSheet;   // the property sheet's tab strip

    static RUZA_TAB_TOOLTIP_INFO m_TabToolTipInfo;

protected:
    CRuzaBaseTabWnd();

    CRuzaTabInfo* TabAt(int iTab) const;
    // The frame notifications go to after the parent: the active in-place
    // frame while one is set, else the top-level frame.
    CWnd* GetNotifyFrame();
    // Sends to the parent, then (when it answered 0, for the asking
    // messages) to the frame when it differs; FALSE when this window did
    // not survive the sending.
    BOOL NotifyParentAndFrame(UINT message, WPARAM wParam, LPARAM lParam, BOOL stopOnNonZero, LRESULT* result);
    // Ends an open rename without applying it.
    void CloseRenameEditor();
    // Forgets the highlighted, pressed and renamed tab (their indexes would
    // name other tabs after a change of the list).
    void ResetTabStateIndexes();
    // The first visible tab at or after removed, scanning down from the
    // last; else start when it is a valid index; else the last visible one
    // before removed.
    int ScanNextActiveTab(int removed, int start) const;
    // Counter of the tab list: changes whenever a record is deleted or the
    // list is rebuilt, so a guard can tell that indexes held are stale.
    DWORD m_dwTabsVersion = 0;
    // Our own: the number of visible tabs, counted again after any change
    // of the list or of a tab's visibility (-1: to be counted). The looks
    // ask for the row height once per tab they draw.
    mutable int m_nVisibleTabsCache = -1;

    // ---- members in declared order
    BOOL m_bEnableWrapping;
    BOOL m_bActivateLastVisibleTab;
    BOOL m_bHighLightTabs;
    BOOL m_bActivateTabOnRightClick;
    Location m_location;
    CPtrArray m_arTabs;
    CArray<int, int> m_arTabIndexes;
    int m_iTabsNum;
    int m_iActiveTab;
    int m_nTabMovingStart;  // the active tab when the drag started
    CImageList m_Images;               // loaded by SetImageList(bitmap)
    HIMAGELIST m_hImageList;           // the caller's; not owned
    mutable CImageList m_ImagesGray;   // grey copy of m_Images, made on demand
    CSize m_sizeImage;
    CMap<UINT, UINT, UINT, UINT> m_mapAddedIcons;
    CToolTipCtrl* m_pToolTip;
    CToolTipCtrl* m_pToolTipClose;
    BOOL m_bCustomToolTips;
    int m_iCurTab;
    int m_nNextTabID;
    int m_nTabBorderSize;
    int m_nTabsHeight;
    BOOL m_bAutoDestoyWindow;
    BOOL m_bHideInactiveWnd;
    int m_iHighlighted;
    int m_iPressed;
    BOOL m_bActivateOnBtnUp;
    BOOL m_bEnableTabSwap;
    BOOL m_bHideSingleTab;
    COLORREF m_clrActiveTabBk;
    COLORREF m_clrActiveTabFg;
    CBrush m_brActiveTab;
    CFont m_fntTabs;
    CFont m_fntTabsBold;
    HFONT m_hFontCustom;
    BOOL m_bIsDefaultFont;  // the height follows the global large font
    // (no prefix and upper case are the public flags above)
    BOOL m_bIsMDITab;
    int m_iEditedTab;
    CEdit* m_pInPlaceEdit;
    BOOL m_bIsInPlaceEdit;
    BOOL m_bReadyToDetach;
    CPoint m_ptHot;
    int m_nOffsetFromTabLeft;
    CList<CRuzaRestoredTabInfo, CRuzaRestoredTabInfo&> m_lstRestoredTabInfo;
    int m_nRestoredActiveTabID;
    int m_nRestoredLocation;  // read from an archive; nothing applies it
    CRuntimeClass* m_pDockingBarWrapperRTC;
    CRuzaTabDropTarget m_DropTarget;
    CArray<COLORREF, COLORREF> m_arAutoColors;
    BOOL m_bIsAutoColor;
    BOOL m_bIsDefaultAutoColor;
    int m_iPrevActiveTab;
    BOOL m_bActivateLastActiveTab;
    BOOL m_bSetActiveTabFired;
    BOOL m_bUserSelectedTab;
    BOOL m_bWindowPosChanged;
    BOOL m_bSetActiveTabByMouse;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnSysColorChange();
    afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);
    afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    afx_msg BOOL OnNeedTipText(UINT id, NMHDR* pNMH, LRESULT* pResult);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnCancelMode();
    afx_msg void OnMButtonUp(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    // Steps of the left-button press.
    BOOL ActivateTabByClick(int tab, BOOL leftButton);
    void StartTabDrag();
    // Steps of the left-button release.
    BOOL ReleaseTabCloseButton(CPoint point);
    BOOL ActivatePressedTab();
    // Deletes a record after unlisting it; destroys its window first when
    // asked. FALSE when this window went with it.
    BOOL DestroyTabRecord(CRuzaTabInfo* info, BOOL destroyWindow);
    // Steps of DetachTab; tabbedBar is the tabbed pane, remaining a pane.
    BOOL MayDetachBar(CRuzaControlBar* bar, int dockMethod);
    BOOL FloatTabOut(CRuzaControlBar* tabbedBar, CRuzaControlBar* bar, int tab, int dockMethod, BOOL bHide,
                     CWnd*& toDestroy);
    void GiveWayToLastTab(CRuzaControlBar* tabbedBar, CRuzaControlBar* remainingBar, int dockMethod,
                          CWnd*& toDestroy);
};
