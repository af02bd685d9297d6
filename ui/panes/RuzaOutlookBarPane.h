// A page of an outlook bar: a toolbar of large buttons stacked vertically
// over a solid colour, the look's bar background or a tiled image, scrolled
// by two arrow buttons, the wheel or a vertical pan.
#pragma once

#include "ui/controls/RuzaButton.h"
#include "ui/foundation/RuzaGestureBase.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/toolbars/RuzaToolBar.h"

class CRuzaOutlookButton;

class CRuzaOutlookBarPane : public CRuzaToolBar {  // gestures come with the window base
    DECLARE_SERIAL(CRuzaOutlookBarPane)
public:
    CRuzaOutlookBarPane();
    ~CRuzaOutlookBarPane() override;

    // ---- overrides, in slot order
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL CanBeAttached() const override { return TRUE; }
    DWORD GetCurrentAlignment() const override { return m_dwStyle & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT); }
    BOOL CanFloat() const override { return FALSE; }
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    void DoPaint(CDC* pDC) override;
    BOOL IsListedInBarsMenu() const override { return FALSE; }
    int CheckDockStateChange(int sensitivity, CRuzaBaseControlBar** target) override;
    BOOL OnBeforeFloat(CRect& rect, int method) override;
    BOOL DockControlBarToDockBar(CRuzaBaseControlBar* target, LPCRECT rect, int method) override;
    void RemoveAllButtons() override;
    BOOL CanBeRestored() const override;
    BOOL RestoreOriginalState() override;
    void AdjustLocations() override;
    DROPEFFECT OnDragOver(COleDataObject* data, DWORD keyState, CPoint point) override;
    BOOL AllowShowOnList() const override { return FALSE; }
    CRuzaToolbarButton* CreateDroppedButton(COleDataObject* data) override;
    BOOL EnableCustomizeMenuItems(CRuzaToolbarButton* button, CMenu* menu) override;
    BOOL AdjustGroupOnSelfDrop(CRuzaToolbarButton*, CPoint, CPoint) override { return FALSE; }
    BOOL ApplyResourceChanges(const CObList& savedOriginal) override;
    BOOL OnPanGesture(const CPoint& from, const CPoint& to, CSize& overPan) override;

    // ---- introduced here, in slot order
    // Pixel scrolling: a positive delta scrolls toward the first button.
    // FALSE when nothing moved and nothing was left over.
    virtual BOOL ScrollBy(int delta, CSize& overScroll);
    // Asked before a button draws its image; TRUE: the hook drew it.
    virtual BOOL OnDrawButtonImage(CDC* pDC, CRuzaOutlookButton* button, CRuzaToolBarImages* images, int image,
                                   const CRect& imageRect) {
        return FALSE;
    }
    virtual BOOL Create(CWnd* parent, DWORD style, UINT id, DWORD controlBarStyle);
    using CRuzaToolBar::Create;

    // ---- operations
    BOOL AddButtonWithIcon(HICON icon, LPCTSTR label, UINT command, int at = -1, BOOL alphaBlend = FALSE);
    BOOL AddButtonWithImage(int image, LPCTSTR label, UINT command, int at = -1);
    // The new image's index in the strip in use; -1 on failure.
    int AddImageToList(HBITMAP bitmap);
    void SetBackgroundBitmap(UINT bitmapId);
    // Ignored while the pane has buttons.
    void SetOwnImageList(BOOL own);
    void ScrollUp();
    void ScrollDown();
    void ScrollPageUp();
    void ScrollPageDown();
    // Deletes every button and appends copies of the source's.
    void CopyButtons(const CObList& source);

    // ---- plain setters
    void SetTextColor(COLORREF color) { m_clrRegText = color; }
    void SetBackgroundColor(COLORREF color) { m_clrBackColor = color; }
    void SetTransparentColor(COLORREF color);
    // Negative values count as 0.
    void SetButtonSpacing(int spacing);
    void EnablePageScrollMode(BOOL pageScroll = TRUE) { m_bPageScrollMode = pageScroll; }
    // Set by the outlook window around moving the page.
    void SetSizeOnly(BOOL sizeOnly) { m_bDontAdjustLayout = sizeOnly; }

    // ---- queries
    COLORREF GetTextColor() const { return m_clrRegText; }
    COLORREF GetBackgroundColor() const { return m_clrBackColor; }
    int GetScrollOffset() const { return m_nOffset; }
    int GetFirstVisibleButton() const { return m_iFirstVisibleButton; }
    // Back to the first button, unscrolled, laid out again.
    void ResetScroll();
    BOOL IsMoreButtonsBelow() const { return m_bScrollDown; }
    BOOL IsOwnImageList() const { return m_bUseOwnImageList; }
    BOOL IsAlphaHighlight() const { return m_bIsBackgroundTexture; }
    int GetButtonSpacing() const { return m_nExtraSpace; }
    BOOL IsPageScrollMode() const { return m_bPageScrollMode; }
    BOOL IsSizeOnly() const { return m_bDontAdjustLayout; }
    HWND GetRecentOutlookBar() const { return m_hRecentOutlookWnd; }
    UINT GetBackgroundBitmapId() const { return m_uiBackImageId; }
    BOOL HasBackgroundImage() const { return m_imagesBack.GetCount() > 0; }
    CRuzaButton& GetUpButton() { return m_btnUp; }
    CRuzaButton& GetDownButton() { return m_btnDown; }
    // The strip and image size the buttons draw from.
    CRuzaToolBarImages& GetImagesInUse() { return m_bUseOwnImageList ? m_Images : SharedImages(); }
    CSize GetImageSizeInUse() const { return m_bUseOwnImageList ? m_csImage : m_csSharedImage; }

    // Images count above 0: the pane has a background image (the looks read it).
    CRuzaToolBarImages m_imagesBack;

    // Timers of the held scroll buttons.
    enum { TIMER_SCROLL_UP = 1, TIMER_SCROLL_DOWN = 2 };
    static constexpr UINT kScrollTimerDelay = 200;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    afx_msg void OnSysColorChange();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnSetFocus(CWnd* oldWnd);
    DECLARE_MESSAGE_MAP()

private:
    // The scroll buttons' size: the menu glyph plus 3 on each side.
    static CSize ScrollButtonSize();
    void RedrawNow();
    CRuzaOutlookButton* ButtonAt(int index) const;
    // How many one-button scroll steps the client height holds, the button
    // (the first visible one) with its extra space setting the step.
    int PageScrollSteps(CRuzaToolbarButton* button);

    // ---- members in declared order
    COLORREF m_clrRegText;
    COLORREF m_clrTransparentColor;
    COLORREF m_clrBackColor;
    // (the background strip is the public m_imagesBack above)
    UINT m_uiBackImageId;
    CRuzaButton m_btnUp;
    CRuzaButton m_btnDown;
    int m_nOffset;
    int m_iFirstVisibleButton;
    BOOL m_bScrollDown;
    BOOL m_bUseOwnImageList;
    CSize m_csImage;
    CRuzaToolBarImages m_Images;
    BOOL m_bIsBackgroundTexture;
    int m_nExtraSpace;
    HWND m_hRecentOutlookWnd;
    BOOL m_bDontAdjustLayout;
    BOOL m_bPageScrollMode;

    // The strip all panes share unless they keep their own: made on first
    // use, not at start-up (a strip reads the system data, which must not
    // be made before the platform's exports are registered).
    static CRuzaToolBarImages& SharedImages();
    static CSize m_csSharedImage;
};
