// The item bar inside every ribbon popup. It shows ribbon elements instead
// of menu items through a panel it owns, which lays them out, paints them,
// hit-tests them and moves the keyboard among them: a button's drop-down
// (copies of its sub-items as one menu column), a collapsed panel's popup
// (a copy of the panel), and the mini toolbar and quick-access overflow
// (copies laid out in one row). Delayed opening and closing of sub-menus,
// auto-repeat and the mouse-wheel of the popup are the bar's own.
#pragma once

#include "ui/foundation/RuzaScrollBar.h"
#include "ui/ribbon/RuzaBaseRibbonElement.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"

class CRuzaRibbonBar;
class CRuzaRibbonButton;
class CRuzaRibbonPaletteButton;
class CRuzaRibbonPanel;
class CRuzaRibbonCategory;

class CRuzaRibbonPanelMenuBar : public CRuzaPopupMenuBar {
    DECLARE_DYNAMIC(CRuzaRibbonPanelMenuBar)
public:
    // An empty menu-style panel (the mini toolbar fills it).
    CRuzaRibbonPanelMenuBar();
    // A copy of the panel (a collapsed panel's popup).
    explicit CRuzaRibbonPanelMenuBar(CRuzaRibbonPanel* pPanel);
    // Copies of the elements: one menu column, or one row when floaty.
    CRuzaRibbonPanelMenuBar(CRuzaRibbonBar* pBar, const CRuzaRibbonElementArray& arElements, BOOL bFloaty);
    // A copy of the category laid out in a popup of the size (the category
    // of a minimized ribbon below its tab).
    CRuzaRibbonPanelMenuBar(CRuzaRibbonCategory* pCategory, CSize size);
    // The copy of the category shown; NULL unless the bar shows a category.
    CRuzaRibbonCategory* GetCategory() const { return m_pCategory; }
    // The panel that holds the element: the shown panel, or the panel of
    // the shown category.
    CRuzaRibbonPanel* GetPanelOf(const CRuzaBaseRibbonElement* pElement) const;
    // ---- gallery popups
    // Copies of the gallery's items and sub-items in its popup panel, with
    // a vertical scroll bar.
    explicit CRuzaRibbonPanelMenuBar(CRuzaRibbonPaletteButton* pGallery);
    // The gallery whose popup this is; NULL for other popups.
    CRuzaRibbonPaletteButton* GetPaletteButton() const;
    CScrollBar* GetPaletteScrollBar() { return m_wndScrollBarVert.GetSafeHwnd() != NULL ? &m_wndScrollBarVert : NULL; }
    // ---- end of gallery popups
    ~CRuzaRibbonPanelMenuBar() override;

    // ---- new virtual operations, in their slot order
    virtual BOOL IsBackstageView() const { return FALSE; }
    // An element of the popup was clicked: its command is sent and the
    // popup closes (the mini toolbar stays). The popup, this bar, its panel
    // and the clicked copy may be gone when this returns.
    virtual void OnClickMenuItem(CRuzaBaseRibbonElement* pElement, CPoint point);
    // The panel's highlighted element changed: delayed sub-menus.
    virtual void OnChangeHighlighted(CRuzaBaseRibbonElement* pHighlighted);
    virtual void OnDrawMenuBorder(CDC* pDC);

    // ---- overrides
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    void DoPaint(CDC* pDC) override;
    // The size of the whole bar, asked by the popup before it sizes itself.
    CSize CalcButtonsExtent(BOOL vertical = TRUE) override;
    void AdjustLocations() override;
    BOOL OnKey(UINT vk) override;
    void CloseDelayedSubMenu() override;
    void RestoreDelayedSubMenu() override;
    BOOL IsRibbonPanel() const override { return TRUE; }
    BOOL IsParentClickKept() const override;
    HRESULT get_accChildCount(long* pcountChildren) override;
    HRESULT accHitTest(long xLeft, long yTop, VARIANT* pvarChild) override;
    BOOL UpdateAccChildData(long childId) override;

    // ---- not virtual
    // Fills the panel with copies of the elements (menu mode; one row
    // when floaty).
    void AddElementCopies(CRuzaRibbonBar* pBar, const CRuzaRibbonElementArray& arElements, BOOL bFloaty);
    // A gallery's popup is at least as wide as its smallest useful size.
    void SetPreferredSize(int cx, int cy);
    // The elements changed: the next AdjustLocations lays them out again
    // even in an unchanged rectangle.
    void InvalidateLayout() {
        m_bLayoutDirty = TRUE;
        m_bGalleryMeasured = FALSE;
    }
    CRuzaRibbonBar* GetTopLevelRibbonBar() const;
    BOOL IsMainPanel() const;
    void PopTooltip();
    // Tells the popup frame that the mouse entered or left a one-row panel.
    void NotifyHighlightChanged(BOOL bHighlighted);
    void StopDelayedMenuTimer();
    CRuzaBaseRibbonElement* FindByOriginal(CRuzaBaseRibbonElement* pOriginal) const;
    CRuzaRibbonButton* GetDroppedDownButton() const;
    CRuzaBaseRibbonElement* HitTest(CPoint point) const;
    CRuzaBaseRibbonElement* GetFocusedElement() const;
    // Scrolls a popup with scroll buttons until the element is inside.
    void ScrollToElement(CRuzaBaseRibbonElement* pElement);

    // The panel shown is in menu mode.
    BOOL IsMenuMode() const;
    CRuzaRibbonPanel* GetPanel() const { return m_pPanel; }
    CRuzaRibbonBar* GetRibbonBar() const { return GetTopLevelRibbonBar(); }
    CRuzaBaseRibbonElement* GetPendingElement() const { return m_pPendingElement; }
    CRuzaBaseRibbonElement* GetClosingElement() const { return m_pClosingElement; }
    BOOL IsAutoRepeating() const { return m_bAutoRepeat; }

    // What the popup shows, for the looks.
    BOOL HasMenuGutter() const { return m_bMenuGutter; }
    BOOL IsQuickAccessOverflow() const { return m_bQuickAccessOverflow; }
    BOOL IsFloatyMode() const { return m_bFloatyMode; }
    // A ribbon button's drop-down.
    BOOL IsButtonMenu() const { return m_bIsButtonMenu; }
    // Set by whoever opens the popup, before it shows.
    void SetButtonMenu(BOOL set) { m_bIsButtonMenu = set; }
    void SetMenuGutter(BOOL set) { m_bMenuGutter = set; }
    void SetQuickAccessOverflow(BOOL set) { m_bQuickAccessOverflow = set; }
    void SetFloatyMode(BOOL set) { m_bFloatyMode = set; }
    // Control mode: the bar is a focusable child control with a border, not
    // the item bar of a popup; a click runs its command and the bar stays.
    // Set before the window is made.
    BOOL IsControlMode() const { return m_bControlMode; }
    void SetControlMode(BOOL set) { m_bControlMode = set; }

protected:
    friend class CRuzaRibbonPanelMenuBarTestPeer;

    // ---- fields, in their declaration order; the backstage view lays out
    // its own panel in its own bar and scroll bar (protected)
    CRuzaRibbonPanel* m_pPanel;  // owned

private:
    BOOL m_bTracked;
    CRuzaRibbonPanel* m_pPanelOrigin;  // not owned

protected:
    CRuzaRibbonBar* m_pRibbonBar;      // not owned

private:
    BOOL m_bMenuMode;
    BOOL m_bIsButtonMenu;  // a ribbon button's drop-down
    BOOL m_bMenuGutter;
    CSize m_sizePreferred;
    CRuzaBaseRibbonElement* m_pClosingElement;   // its sub-menu closes on timer 2
    CRuzaBaseRibbonElement* m_pPendingElement;   // its sub-menu opens on timer 1
    CRuzaBaseRibbonElement* m_pAutoRepeatElement;
    BOOL m_bQuickAccessOverflow;
    BOOL m_bAllowContextMenu;
    BOOL m_bFloatyMode;  // the popup is a mini toolbar
    BOOL m_bAutoRepeat;
    CRect m_rectAutoRepeat;
    CPoint m_ptStartCursor;  // (-1, -1) once the cursor moved away
    BOOL m_bUseFirstColumnWidth;
    BOOL m_bControlMode = FALSE;

protected:
    CRuzaScrollBar m_wndScrollBarVert;  // gallery popups

public:
    // Timers of the bar.
    static constexpr UINT_PTR kTimerDelayedOpen = 1;
    static constexpr UINT_PTR kTimerDelayedClose = 2;
    static constexpr UINT_PTR kTimerAutoRepeat = 3;
    static constexpr UINT_PTR kTimerAccFocus = 20;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg LRESULT OnPanelMouseLeave(WPARAM, LPARAM);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg BOOL OnNeedToolTipText(UINT id, NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg LRESULT OnUpdateToolTips(WPARAM wParam, LPARAM);
    // Mouse messages reach the tooltip once the bar has handled them.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

private:
    CRuzaRibbonCategory* m_pCategory = NULL;  // owned; category mode
    CSize m_sizeCategory = CSize(0, 0);
    void LayOutCategory();
    void CommonInit();
    // The element of the shown category or panel whose popup is open.
    CRuzaBaseRibbonElement* GetDroppedDownElement() const;
    // The DC measuring and layout use: the bar's client DC with the menu font.
    CFont* SelectMenuFont(CDC& dc) const;
    void CloseOpenSubMenuOfButton();
    CSize MeasurePanel();
    // The popup frame of this bar; NULL outside one.
    CRuzaPopupMenu* GetPopupFrame() const;
    void ActivateParentPopup();
    // The visible elements of the shown category and of the panel.
    void GetAccElements(CRuzaRibbonElementArray& category, CRuzaRibbonElementArray& panel) const;
    // A mini toolbar shows tooltips only while the system setting allows.
    BOOL WantsToolTips() const;
    int m_nAccHitIndex = -1;
    const CRuzaBaseRibbonElement* m_pToolTipElement = NULL;  // compared only
    BOOL m_bInKeyNavigation = FALSE;
    BOOL m_bShowKeyTipsOnUpdate = FALSE;  // the next command update shows the key tips
    int m_nRowLayoutWidth = 0;
    CSize m_sizeLastMeasured = CSize(10, 10);
    BOOL m_bLayoutDirty = TRUE;
    BOOL m_bGalleryMeasured = FALSE;  // m_sizeGalleryMeasured holds the measure
    CSize m_sizeGalleryMeasured;
    CRect m_rectLastLayout;
    int m_nLastLayoutOffset = -1;  // one-row popups: the width the measuring used
};
