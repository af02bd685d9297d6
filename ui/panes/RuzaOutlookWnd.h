// The tab window of an outlook bar: one full-width button per page, stacked;
// the active page fills the rest. Classic mode keeps the buttons up to the
// active page at the top and the later ones at the bottom (switching may
// slide them); navigation-pane mode shows a caption, the page, a splitter,
// a stack of page buttons and a toolbar of the pages left over.
#pragma once

#include "ui/toolbars/RuzaBaseTabWnd.h"
#include "ui/panes/RuzaOutlookBarToolBar.h"
#include "ui/panes/RuzaOutlookSrcrollButton.h"

class CRuzaOutlookBar;

// Commands of the navigation pane.
enum : UINT {
    RUZA_OUTLOOK_SHOW_MORE = 0xF200,
    RUZA_OUTLOOK_SHOW_FEWER = 0xF201,
    RUZA_OUTLOOK_OPTIONS = 0xF202,
    RUZA_OUTLOOK_FIRST_PAGE_COMMAND = 0xF203,
    RUZA_OUTLOOK_LAST_COMMAND = 0xF20A,
};

class CRuzaOutlookWnd : public CRuzaBaseTabWnd {
    DECLARE_DYNCREATE(CRuzaOutlookWnd)
    friend class CRuzaOutlookBarToolBar;
    friend class CRuzaOutlookOptionsDlg;

public:
    CRuzaOutlookWnd();
    ~CRuzaOutlookWnd() override;

    // ---- overrides, in slot order
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL IsPtInTabArea(CPoint point) const override;
    void GetTabArea(CRect& rectTabAreaTop, CRect& rectTabAreaBottom) const override;
    void RecalcLayout() override;
    BOOL IsTabDetachable(int iTab) const override;
    void EnableInPlaceEdit(BOOL bEnable) override { m_bIsInPlaceEdit = bEnable; }
    void AdjustTabRect(CRect& rect) const override { rect.DeflateRect(1, 1); }
    BOOL SetActiveTab(int iTab) override;
    CWnd* FindTargetWnd(const CPoint& pt) override;
    void OnChangeTabs() override { m_nVisibleButtons = -1; }
    BOOL CanRestoreTabAttributes() const override;
    DROPEFFECT OnDragOver(COleDataObject* data, DWORD keyState, CPoint point) override;
    BOOL OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point) override;
    int ResolveTabIndex(int iTab) const override { return iTab == -1 ? m_iPressed : iTab; }

    // ---- introduced here, in slot order
    virtual void ShowMoreButtons();
    virtual void ShowFewerButtons();
    virtual BOOL CanShowMoreButtons() const { return m_nVisibleButtons < m_nMaxVisibleButtons; }
    virtual BOOL CanShowFewerButtons() const { return m_nVisibleButtons > 0; }
    virtual void ShowOptionsDialog();
    virtual BOOL Create(const RECT& rect, CWnd* parent, UINT id);

    // ---- operations
    void EnableScrollButtons(BOOL enable = TRUE, BOOL enableUp = TRUE, BOOL enableDown = TRUE);
    BOOL IsNavigationPaneMode() const;
    // Rebuilds the bottom toolbar (navigation-pane mode only).
    void UpdateToolBar();

    // ---- plain setters
    void SetLabelAlignment(int alignment) { m_nPageButtonTextAlign = alignment; }
    void EnableCaption(BOOL show) { m_bShowCaption = show; }
    void EnableBorder(BOOL draw) { m_bDrawFrame = draw; }
    void EnablePageLine(BOOL draw) { m_bDrawPageLine = draw; }
    void SetBorderSize(int size) { m_nBorderSize = size < 0 ? 0 : size; }
    // The image list is copied; TRUE for icons with alpha.
    BOOL SetToolbarImageList(UINT bitmapId, int cx, COLORREF clrTransparent = RGB(255, 0, 255));
    void SetToolbarIconsAlpha(BOOL alpha) { m_bIsToolbarImageAlpha = alpha; }
    static void EnableAnimation(BOOL enable = TRUE) { m_bEnableAnimation = enable; }
    static BOOL IsAnimation() { return m_bEnableAnimation; }

    // ---- queries (looks and tests)
    const CRect& GetPageRect() const { return m_rectWndArea; }
    const CRect& GetCaptionRect() const { return m_rectCaption; }
    const CRect& GetSplitterRect() const { return m_rectSplitter; }
    int GetButtonsShown() const { return m_nVisibleButtons; }
    void SetButtonsShown(int shown) { m_nVisibleButtons = shown; }
    int GetButtonsThatFit() const { return m_nMaxVisibleButtons; }
    BOOL IsSplitterDrag() const { return m_bIsTracking; }
    BOOL HasScrollButtons() const { return m_bScrollButtons; }
    int GetLabelAlignment() const { return m_nPageButtonTextAlign; }
    int GetBorderSize() const { return m_nBorderSize; }
    CRuzaOutlookBarToolBar& GetToolBar() { return m_wndToolBar; }
    CRuzaOutlookSrcrollButton& GetUpButton() { return m_btnUp; }
    CRuzaOutlookSrcrollButton& GetDownButton() { return m_btnDown; }
    // Rounds the last animated switch ran (0: none).
    int GetLastAnimationRounds() const { return m_nLastAnimationRounds; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnCancelMode();
    afx_msg LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
    afx_msg void OnToolbarCommand(UINT id);
    afx_msg void OnUpdateToolbarCommand(CCmdUI* cmdUI);
    DECLARE_MESSAGE_MAP()

private:
    CRuzaOutlookBar* GetParentOutlookBar() const;
    void Draw(CDC* pDC);
    void DrawPageButton(CDC* pDC, int page, BOOL drawPressed);
    // Steps of the layout (r: the client area inside the border).
    int ToolbarHeight() const;
    void LayoutNavigationPane(const CRect& r, int toolbarHeight);
    void LayoutPageButtons(const CRect& r, int toolbarHeight);
    // Places every visible page on the page rectangle.
    void PlacePages();
    // Hides an empty classic window or redraws; shows the navigation
    // pane's toolbar and rebuilds it.
    void ShowAfterLayout(const CRect& r, int toolbarHeight);
    // The animated part of a page switch.
    void AnimatePageSwitch(CWnd* oldWnd, int oldIndex, int newIndex);
    void EndSplitterDrag();

    // ---- members in declared order
    CRect m_rectWndArea;
    CRect m_rectCaption;
    BOOL m_bShowCaption;
    BOOL m_bDrawFrame;
    BOOL m_bDrawPageLine;
    int m_nBorderSize;
    CRect m_rectSplitter;
    BOOL m_bIsTracking;
    CRuzaOutlookBarToolBar m_wndToolBar;
    int m_nVisibleButtons;
    int m_nMaxVisibleButtons;
    BOOL m_bDontAdjustLayout;
    BOOL m_bScrollButtons;
    CRuzaOutlookSrcrollButton m_btnUp;
    CRuzaOutlookSrcrollButton m_btnDown;
    int m_nPageButtonTextAlign;
    CImageList m_imagesToolbar;
    CSize m_sizeToolbarImage;
    BOOL m_bIsToolbarImageAlpha;
    BOOL m_bPrintClient;

    int m_nLastAnimationRounds = 0;

    static BOOL m_bEnableAnimation;
};
