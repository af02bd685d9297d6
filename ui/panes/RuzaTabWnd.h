// The concrete tab window: a row of tabs above or below a pane area, one
// window per tab with only the active one shown. Nine tab styles, the
// layout of the row, the pane and every tab, scrolling of the row, the
// painting, the buttons of the tab area, the tabs menu, per-tab close
// buttons, the shared horizontal scroll bar and the resize edge.
#pragma once

#include "afx/barctrls.h"
#include "ui/toolbars/RuzaBaseTabWnd.h"
#include "ui/panes/RuzaTabButton.h"
#include <memory>

// Registered messages to the parent (all sent).
extern const UINT RUZA_ON_HSCROLL;
// A registered message gets its number from Windows at run time, so it cannot be a case label, and
// a parent's message map handles it with ON_REGISTERED_MESSAGE rather than ON_MESSAGE. Because it
// is sent and not posted, the parent's handler has finished by the time the tab window goes on.
extern const UINT RUZA_GETDRAGBOUNDS;
extern const UINT RUZA_ON_DRAGCOMPLETE;
extern const UINT RUZA_ON_TABGROUPMOUSEMOVE;
extern const UINT RUZA_ON_CANCELTABMOVE;
extern const UINT RUZA_ON_MOVETABCOMPLETE;

class CRuzaTabbedControlBar;
// The look is held twice: as the number in m_nStyle and as one flag per family of looks. The
// inline style queries mostly read the flags, while Is3DTabStyle compares the number. Layout
// results are kept in members too, and the getters hand those out without recomputing them, so
// they are as fresh as the last layout.
class CRuzaTabWnd : public CRuzaBaseTabWnd {
    DECLARE_DYNCREATE(CRuzaTabWnd)
public:
    // The names do not decide what the queries answer: Is3DTabStyle accepts only 0 and 3, so
    // STYLE_3D_NOTEBOOK (4), STYLE_3D_SLANTED (5) and the trapezoid styles (6 and 7) get FALSE
    // from it.
    enum Style {
        STYLE_3D = 0,
        STYLE_FLAT = 1,
        STYLE_FLAT_SHARED_HORZ_SCROLL = 2,
        STYLE_3D_SCROLLED = 3,
        STYLE_3D_NOTEBOOK = 4,
        STYLE_3D_SLANTED = 5,
        STYLE_3D_TRAPEZOID = 6,
        STYLE_3D_TRAPEZOID_SCROLLED = 7,
        STYLE_POINTER = 8,
    };
    // Every value but 0 makes HasTabCloseButtons answer TRUE, whereas IsActiveTabCloseButton is
    // TRUE for 1 alone. With TAB_CLOSE_ALL (4) the first says TRUE and the second FALSE.
    enum TabCloseMode { TAB_CLOSE_NONE = 0, TAB_CLOSE_ACTIVE = 1, TAB_CLOSE_HOT = 2, TAB_CLOSE_HOT_WIDE = 3,
                        TAB_CLOSE_ALL = 4 };

    // Static and not const: one value serves all tab windows, so writing it for one of them
    // changes the margin for the others as well.
    static int TAB_TEXT_MARGIN;
    static int TAB_IMAGE_MARGIN;

    CRuzaTabWnd();
    ~CRuzaTabWnd() override;

    using CRuzaBaseTabWnd::Create;
    // A child window of the class "RuzaTabWnd".
    BOOL Create(int style, const RECT& rect, CWnd* parent, UINT id, int location = LOCATION_BOTTOM,
                BOOL closeButton = FALSE);
    // Switches the look at run time (not the set of created buttons).
    BOOL ModifyTabStyle(int style);
    int GetTabStyle() const { return m_nStyle; }

    // ---- operations introduced here, in slot order
    virtual void DrawTabs(CDC* pDC);
    virtual void AdjustTabs();
    virtual void AdjustScroll();
    virtual void RepositionScrollBar();
    virtual int GetTabButtonGlyphState(CRuzaTabButton* button) const;
    virtual void ShowTabsMenu(int x, int y);
    virtual BOOL IsMDITab() const;
    virtual void DrawTabCore(CDC* pDC, CRuzaTabInfo* tab, BOOL active);
    virtual void DrawTab(CDC* pDC, CRuzaTabInfo* tab, BOOL active);
    virtual void DrawResizeLine(const CRect& rectNew, const CRect& rectOld);

    // ---- overrides of the base
    void OnRTLChanged(BOOL isRTL) override;
    BOOL IsPtInTabArea(CPoint point) const override;
    void GetTabArea(CRect& rectTabAreaTop, CRect& rectTabAreaBottom) const override;
    BOOL SetImageList(UINT uiID, int cx = 15, COLORREF clrTransp = RGB(255, 0, 255)) override;
    BOOL SetImageList(HIMAGELIST hImageList) override;
    void SetTabsHeight() override;
    int GetTabsHeight() const override;
    // Copies the stored rectangle. After a change that moves the pane, RecalcLayout has to run
    // before the answer is current.
    void GetWndArea(CRect& rect) const override { rect = m_rectWndArea; }
    void RecalcLayout() override;
    void EnableNewTab(BOOL enable = TRUE) override;
    BOOL IsNewTabEnabled() const override { return m_bNewTab; }
    void EnableInPlaceEdit(BOOL enable) override;
    void AdjustTabRect(CRect& rect) const override;
    BOOL SetActiveTab(int iTab) override;
    // The point comes in by non-const reference, so an override is free to change it; a caller
    // that needs the original keeps a copy.
    int GetTabFromPoint(CPoint& pt) const override;
    BOOL EnsureTabVisible(int iTab) override;
    CWnd* FindTargetWnd(const CPoint& pt) override;
    void SwapTabs(int nFisrtTabID, int nSecondTabID) override;
    void MoveTab(int nSource, int nDest) override;
    BOOL IsActiveTabGroup() const override { return m_bActiveTabGroup; }
    BOOL IsMDIFocused() const override { return m_bMDIFocused; }
    BOOL IsFlatTab() const override { return m_bFlat; }
    BOOL IsActiveTabCloseButton() const override { return m_nTabCloseMode == TAB_CLOSE_ACTIVE; }
    BOOL HasTabCloseButtons() const override { return m_nTabCloseMode != TAB_CLOSE_NONE; }
    BOOL IsNotebookStyle() const override { return m_bNotebook; }
    BOOL Is3DTabStyle() const override { return m_nStyle == STYLE_3D || m_nStyle == STYLE_3D_SCROLLED; }
    BOOL IsSlantedStyle() const override { return m_bSlanted; }
    BOOL IsTrapezoidStyle() const override { return m_bTrapezoid; }
    BOOL IsPointerStyle() const override { return m_bPointer; }
    BOOL IsFlatFrame() const override { return m_bFlatFrame; }
    int GetFirstOrderedTab() const override;
    void HideSingleTab(BOOL bHide = TRUE) override;
    void OnChangeHighlightedTab(int previous) override;
    DROPEFFECT OnDragEnter(COleDataObject* data, DWORD keyState, CPoint point) override;
    DROPEFFECT OnDragOver(COleDataObject* data, DWORD keyState, CPoint point) override;
    CFont* GetTabFont() const override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // ---- options
    void SetActiveTabBoldFont(BOOL bold = TRUE);
    BOOL IsActiveTabBoldFont() const { return m_bIsActiveTabBold; }
    void HideTabsWhenEmpty(BOOL hide = TRUE);
    // Just stores the flag, without a layout or a repaint, so the caller has to bring about both
    // when the window is already showing.
    void SetDrawFrame(BOOL draw = TRUE) { m_bDrawFrame = draw; }
    void SetFlatFrame(BOOL flat = TRUE, BOOL redraw = TRUE);
    void ShowNavigationButtons(BOOL show);
    // The separate close button of the tab area (Create's last argument).
    void ShowCloseButton(BOOL show);
    // Tab windows take the window area on every layout (the default).
    void EnableResizeTabWindows(BOOL resize) { m_bIsResizeTabWnd = resize; }
    void SetTabCloseButtonMode(int mode);
    int GetTabCloseButtonMode() const { return m_nTabCloseMode; }
    // Passing FALSE sets mode 0 whatever mode was on, so it also ends TAB_CLOSE_HOT or
    // TAB_CLOSE_ALL, not just the active tab's button.
    void EnableActiveTabCloseButton(BOOL enable = TRUE) { SetTabCloseButtonMode(enable ? TAB_CLOSE_ACTIVE : 0); }
    void SetMDIFocused(BOOL focused);
    // Unlike SetMDIFocused this is a plain store, so a caller that wants the change seen must
    // redraw the tabs itself.
    void SetActiveTabGroup(BOOL active) override { m_bActiveTabGroup = active; }
    void SetTopEdgeLines(BOOL on) { m_bTopEdge = on; }
    void SetNoErase(BOOL on) { m_bNoErase = on; }
    void EnableActiveFilesMenu(BOOL on = TRUE);
    BOOL IsActiveFilesMenu() const { return m_bActiveFilesMenu; }
    void SetResizeMode(int mode);
    int GetResizeMode() const { return m_nResizeMode; }
    int GetPointerAreaHeight() const;

    // ---- layout results and helpers
    const CRect& GetTabsRect() const { return m_rectTabsArea; }
    const CRect& GetSplitterBox() const { return m_rectTabSplitter; }
    const CRect& GetResizeEdge() const { return m_rectResize; }
    int GetScrollOffset() const { return m_nTabsHorzOffset; }
    int GetMaxScrollOffset() const { return m_nTabsHorzOffsetMax; }
    int GetFirstVisibleTabNum() const { return m_nFirstVisibleTab; }
    int GetTotalTabsWidth() const { return m_nTabsTotalWidth; }
    BOOL IsTabsHiddenByMenu() const { return m_bTabsHiddenByMenu; }
    // The button is a member and lives exactly as long as the tab window; the caller must neither
    // delete it nor keep the reference longer.
    CRuzaTabButton& GetScrollLeftButton() { return m_btnScrollLeft; }
    CRuzaTabButton& GetScrollRightButton() { return m_btnScrollRight; }
    CRuzaTabButton& GetScrollFirstButton() { return m_btnScrollFirst; }
    CRuzaTabButton& GetScrollLastButton() { return m_btnScrollLast; }
    CRuzaTabButton& GetCloseButton() { return m_btnClose; }
    CScrollBar& GetSharedScrollBar() { return m_wndScrollWnd; }
    int GetPointerOffset() const { return m_nPointerOffset; }
    void CalcTabCloseButtonRect(CRuzaTabInfo* tab, int index);
    void UpdateTabToolRects(CRuzaTabInfo* tab, BOOL show);
    BOOL SyncScrollBar(SCROLLINFO* info = NULL);
    void HideActiveWndScrollBar();
    void SetButtonImages();
    void UpdateScrollButtonsState();
    void ActivateMDITab(int tab = -1);
    void StopResize(BOOL cancel);

    // The pane area; public for the looks' tests that set up a tab window
    // without laying it out.
    CRect m_rectWndArea;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    // WM_PRINTCLIENT supplies the device context to draw on, so the painting must go through a
    // passed CDC, as DrawTabs and DrawTab take it, and not through a CPaintDC of its own.
    afx_msg LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSysColorChange();
    afx_msg void OnSettingChange(UINT uFlags, LPCTSTR lpszSection);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    // Despite afx_msg this is an override of a CWnd virtual, so it is reached without an entry in
    // the message map.
    afx_msg BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    afx_msg LRESULT OnUpdateToolTips(WPARAM wParam, LPARAM lParam);
    // pScrollBar is NULL when the message comes from a window's own standard scroll bar and names
    // the control otherwise; the shared bar is such a control, m_wndScrollWnd.
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    // In a window class with CS_DBLCLKS the second press of a quick pair arrives here instead of
    // at OnLButtonDown, so two fast clicks give one call of each.
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    // Windows can cancel the mouse capture without a button-up ever following, so a drag marked by
    // m_bTrackSplitter or m_bResize cannot count on OnLButtonUp to end it.
    afx_msg void OnCancelMode();
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnWindowPosChanging(WINDOWPOS* lpwndpos);
    afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    DECLARE_MESSAGE_MAP()

private:
    // The number and the flags must change together. With m_nStyle at STYLE_POINTER and m_bPointer
    // still FALSE, GetTabStyle and IsPointerStyle would contradict each other.
    void SetStyleMembers(int style);
    // Whether a paint draws every pixel outside the pane (no clearing first).
    BOOL DrawsWholeClient() const;
    BOOL IsRowHidden() const;
    // Gathers three looks in one test, so another look that scrolls the same way is added here and
    // not at each caller.
    BOOL IsScrolledByTabs() const { return m_bNotebook || m_bSlanted || m_bTrapezoid; }
    int CloseModeForLayout() const;
    void RepositionButtons(int x, int y, int width, int height, BOOL hide, int spacing);
    // The steps of RecalcLayout.
    struct ButtonsMetrics {
        int width = 0;   // one scroll button
        int height = 0;
        int total = 0;   // the shown buttons with their spacing
    };
    // The client rectangle is taken by non-const reference so that the edge can be cut from it. It
    // therefore goes before PlaceFlatTabsRow and PlaceWndArea, which only read the rectangle and
    // would otherwise lay out over the edge.
    void TakeResizeEdge(CRect& client);
    ButtonsMetrics ScrollButtonsMetrics() const;
    void PlaceTabsRow();
    void PlaceFlatTabsRow(const CRect& client);
    void PlaceWndArea(const CRect& client);
    // The steps of SetActiveTab.
    void ShowActivatedWindow(CWnd* wnd);
    void ShowActiveLabelAsCaption(CRuzaTabbedControlBar* tabbed);
    // oldRect must be a copy made before the new layout: a reference to a tab's m_rect would
    // already hold the new position, leaving no distance to slide.
    void StartPointerSlide(const CRect& oldRect);
    static BOOL CanCloseWindow(CWnd* wnd);
    // Steps of AdjustTabs.
    // The client DC is made by the first label that needs measuring.
    void MeasureTab(std::unique_ptr<CClientDC>& dc, CFont* rowFont, CRuzaTabInfo* info, int index, int& x,
                    int& total, int newTabWidth, int mode, int row);
    // The width is cached in the tab as m_nLabelWidth and holds only for the text and font stored
    // beside it. A changed label, another font or the initial -1 calls for a new measurement; when
    // none is needed, dc can stay empty.
    int LabelWidth(std::unique_ptr<CClientDC>& dc, CFont* font, CRuzaTabInfo* info, const CString& label);
    void ShrinkTabs(int newTabWidth, int mode);
    // The display order: the base order list when it has an entry per tab.
    int DisplayIndex(int position) const;
    void ScrollLeft();
    void ScrollRight();
    // oldOffset is the offset from before the scroll, so a clamped step can be told from a real
    // one: at 100 of at most 100, a step of 20 gives 120, which clamps back to 100 and moves
    // nothing.
    BOOL ClampScrollAndRelayout(int oldOffset);
    // Steps of DrawTabs.
    void DrawFrame(CDC* pDC, CRect client, BOOL filled, CBrush* brFace, CBrush* brBlack, CPen* penText,
                   CPen* penHighlight, COLORREF clrHighlight, COLORREF clrDarkShadow, COLORREF clrLight,
                   COLORREF clrShadow, COLORREF clrFace);
    void DrawAllTabs(CDC* pDC, CPen* penText);

    int m_nStyle;
    BOOL m_bFlat;
    BOOL m_bNotebook;
    BOOL m_bSlanted;
    BOOL m_bTrapezoid;
    BOOL m_bPointer;
    BOOL m_bSharedScroll;
    BOOL m_bScroll;
    BOOL m_bCloseBtn;
    int m_nScrollBarRight;
    CRect m_rectTabsArea;
    CScrollBar m_wndScrollWnd;
    CRuzaTabButton m_btnScrollLeft;
    CRuzaTabButton m_btnScrollRight;
    CRuzaTabButton m_btnScrollFirst;
    CRuzaTabButton m_btnScrollLast;
    CRuzaTabButton m_btnClose;
    // Holds window handles only. The button objects are the members above, so dropping an entry
    // does not destroy a button, and a handle is good only while its window exists.
    CList<HWND, HWND> m_lstButtons;
    BOOL m_bShowButtons;
    int m_nTabsHorzOffset;
    int m_nTabsHorzOffsetMax;
    int m_nTabsTotalWidth;
    int m_nFirstVisibleTab;
    int m_nHorzScrollWidth;
    CRect m_rectTabSplitter;
    BOOL m_bTrackSplitter;
    BOOL m_bFlatFrame;
    BOOL m_bIsResizeTabWnd;
    BOOL m_bNoErase;
    BOOL m_bTopEdge;
    BOOL m_bDrawFrame;
    BOOL m_bHideWhenEmpty;
    BOOL m_bIsActiveTabBold;
    // Kept as an int that holds a TabCloseMode value.
    int m_nTabCloseMode;
    CRect m_rectCurrClip;
    BOOL m_bActiveFilesMenu;
    BOOL m_bTabsHiddenByMenu;
    BOOL m_bNewTab;
    int m_nResizeMode;
    CRect m_rectResize;
    CRect m_rectResizeDrag;
    CRect m_rectResizeBounds;
    BOOL m_bResize;
    BOOL m_bActiveTabGroup;
    BOOL m_bMDIFocused;
    int m_nPointerOffset;
    int m_nPointerStep;

    // One handle for all tab windows, so the end of a single window must not destroy it while
    // others may still set it.
    static HCURSOR m_hcurStretch;
    static HCURSOR m_hcurStretchVert;
};
