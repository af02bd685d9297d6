// The layer's button: one owner-drawn class for push buttons, check boxes,
// 3-state check boxes and radio buttons, with images, hot tracking,
// tooltips, auto-repeat and a look chosen by the active visual manager.
#pragma once

#include "afx/commonctrls.h"
#include "afx/ctrls.h"
#include "core/geometry.h"
#include "gdi/afxgdi.h"
#include "ui/foundation/RuzaToolBarImages.h"

class CRuzaButton : public CButton {
    DECLARE_DYNCREATE(CRuzaButton)
public:
    enum BorderStyle { BUTTONSTYLE_3D = 0, BUTTONSTYLE_FLAT = 1, BUTTONSTYLE_SEMIFLAT = 2, BUTTONSTYLE_NOBORDERS = 3 };
    enum AlignStyle { ALIGN_LEFT = 0, ALIGN_RIGHT = 1, ALIGN_CENTER = 2 };

    CRuzaButton();
    ~CRuzaButton() override;

    // ---- painting and images (virtual, in this order)
    // Both standard glyphs off, no image size, all six strips emptied.
    virtual void ClearImages();
    // The size that fits text and image; the window takes it unless
    // bCalcOnly.
    virtual CSize SizeToContent(BOOL bCalcOnly = FALSE);
    // The parent's background under the rectangle.
    virtual void OnDrawParentBackground(CDC* pDC, const CRect& rect);
    // The whole button; itemState takes ODS_SELECTED, ODS_DISABLED,
    // ODS_FOCUS and ODS_NOFOCUSRECT.
    virtual void OnDraw(CDC* pDC, const CRect& rect, UINT itemState);
    virtual void OnFillBackground(CDC* pDC, const CRect& rect);
    // Draws the border and shrinks the rectangle to the content area.
    virtual void OnDrawBorder(CDC* pDC, CRect& rect, UINT itemState);
    virtual void OnDrawFocusRect(CDC* pDC, const CRect& rect);
    virtual void OnDrawImageAndText(CDC* pDC, const CRect& rect, UINT itemState);
    virtual void OnDrawText(CDC* pDC, const CRect& rect, const CString& text, UINT format, UINT itemState);
    // Selects the button's font (a stale handle is forgotten, none means the
    // default GUI font); answers the previous one.
    virtual CFont* SelectFont(CDC* pDC);
    virtual int GetImageHorzMargin() const { return 10; }
    virtual int GetVertMargin() const { return 5; }

    // ---- images; each empties the set it fills first
    void SetImage(HICON hIcon, BOOL bAutoDestroy, HICON hIconHot, BOOL bChecked, HICON hIconDisabled = NULL,
                  BOOL bAlphaBlend = FALSE);
    void SetImage(HBITMAP hBitmap, BOOL bAutoDestroy, HBITMAP hBitmapHot, BOOL bMap3dColors, BOOL bChecked,
                  HBITMAP hBitmapDisabled = NULL);
    void SetImage(UINT uiBmpResId, UINT uiBmpHotResId, BOOL bChecked, UINT uiBmpDsblResID);
    // The unchecked set.
    void SetImage(HICON hIcon, BOOL bAutoDestroy = TRUE, HICON hIconHot = NULL, HICON hIconDisabled = NULL,
                  BOOL bAlphaBlend = FALSE);
    void SetImage(HBITMAP hBitmap, BOOL bAutoDestroy = TRUE, HBITMAP hBitmapHot = NULL, BOOL bMap3dColors = TRUE,
                  HBITMAP hBitmapDisabled = NULL);
    void SetImage(UINT uiBmpResId, UINT uiBmpHotResId = 0, UINT uiBmpDsblResID = 0);
    // A PNG resource of that id, else the bitmap resource; NULL for 0.
    static HBITMAP LoadBitmapResource(UINT uiBmpResId);
    void ClearImageSet(BOOL bChecked);
    // A menu glyph instead of image strips; -1 leaves the disabled look to
    // the normal glyph.
    void SetStdImage(int nGlyph, int nState = 0, int nDisabledGlyph = -1, int nDisabledState = 0);
    // Resamples the images by the global image scale, once.
    void EnableAutoScaleImages();
    CSize GetImageSize() const { return m_sizeImage; }

    // ---- tooltip, cursor, behaviour
    // NULL switches an existing tooltip off.
    void SetTooltip(LPCTSTR lpszToolTipText);
    CToolTipCtrl* GetToolTipCtrl() const { return m_pToolTip; }
    void SetMouseCursor(HCURSOR hCursor) { m_hCursor = hCursor; }
    void SetMouseCursorHand();
    // 0 switches auto-repeat off.
    void SetAutoRepeatDelay(int nMilliseconds) { m_nAutoRepeatDelay = nMilliseconds; }
    void SetDrawText(BOOL bDrawText = TRUE, BOOL bRedraw = TRUE);
    // A second text under the window text, in the button font.
    void SetDescription(const CString& description) { m_strDescription = description; }
    const CString& GetDescription() const { return m_strDescription; }
    // Text and face colours; -1 gives the default back.
    void SetTextColor(COLORREF clr) { m_clrRegular = clr; }
    void SetTextHotColor(COLORREF clr) { m_clrHover = clr; }
    void SetFaceColor(COLORREF clr, BOOL bRedraw = TRUE);
    // The full text becomes the tooltip whenever it is cut, checked after
    // each resize.
    void EnableFullTextTooltip(BOOL bOn = TRUE) { m_bFullTextTooltip = bOn; }
    // Switches the themed look of every button.
    static void EnableThemedLook(BOOL bOn = TRUE);
    BOOL HasThemedLook() const;

    // ---- what the visual managers read
    BOOL IsPushed() const { return m_bPushed; }
    BOOL IsHighlighted() const { return m_bHighlighted; }
    BOOL IsChecked() const { return m_bChecked; }
    BOOL IsIndeterminate() const { return m_bIndeterminate; }
    BOOL IsDefaultButton() const { return m_bDefaultButton; }
    BOOL IsOnGlass() const { return m_bOnGlass; }
    // The button draws on glass (a ribbon's or a glass header's).
    void SetOnGlass(BOOL bOnGlass) { m_bOnGlass = bOnGlass; }
    // The press and hover state, for an owner that holds the button down
    // while a menu it opened is shown.
    void SetPushed(BOOL bPushed) { m_bPushed = bPushed; }
    void SetHighlighted(BOOL bHighlighted) { m_bHighlighted = bHighlighted; }
    // The check and default state as drawn, without the window's messages
    // (BM_SETCHECK and the default push style set them too).
    void SetChecked(BOOL bChecked) { m_bChecked = bChecked; }
    void SetDefaultButton(BOOL bDefault) { m_bDefaultButton = bDefault; }
    BOOL IsCheckBox() const { return m_bCheckButton; }
    BOOL IsRadioButton() const { return m_bRadioButton; }
    BOOL IsAutoCheck() const { return m_bAutoCheck; }
    BOOL IsVisualManagerStyle() const { return m_bVisualManagerStyle; }
    BOOL IsBackstageMode() const { return m_bBackstageMode; }
    // A check box or radio button not drawn as a push button.
    BOOL IsCheckStyle() const;

    // ---- overrides
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    HRESULT get_accRole(VARIANT varChild, VARIANT* pvarRole) override;
    HRESULT get_accState(VARIANT varChild, VARIANT* pvarState) override;

    // ---- configuration
    BorderStyle m_nFlatStyle;
    AlignStyle m_nAlignStyle;
    BOOL m_bRightImage;
    BOOL m_bTopImage;
    BOOL m_bTransparent;       // the face shows the parent's background
    BOOL m_bDrawFocus;
    BOOL m_bHighlightChecked;  // a checked push-like button gets a lighter face
    BOOL m_bGrayDisabled;      // disabled images and text colour when disabled
    BOOL m_bResponseOnButtonDown;  // the click goes to the parent at the press
    BOOL m_bDontUseWinXPTheme;
    CSize m_sizePushOffset;  // image and text move by it while pressed

protected:
    void PreSubclassWindow() override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    // Whether OnDraw's steps set every pixel of the client, so that the
    // off-screen picture need not be cleared first: none do here.
    virtual BOOL DrawsWholeClient() const { return FALSE; }
    // The kind from a window style's type and alignment bits.
    void InitStyle(DWORD dwStyle);
    // Sends BN_CLICKED to the parent; FALSE when the button's window did not
    // survive it.
    BOOL NotifyClick();
    // What a click does to the check state of an automatic button.
    void ToggleCheckByClick();
    // Moves the check to the next or previous radio button of the group.
    BOOL CheckNextRadio(BOOL bNext);
    void UncheckRadioGroup();
    BOOL IsBlockedByPopupMenu() const;

    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnCancelMode();
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnEnable(BOOL bEnable);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    afx_msg HFONT OnGetFont();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnDestroy();
    afx_msg LRESULT OnGetCheck(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetCheck(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetStyle(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetImage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetImage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnUpdateToolTips(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetControlVMMode(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetControlAero(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetControlBackstageMode(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    // The three strips of one check state.
    struct ImageSet {
        CRuzaToolBarImages& normal;
        CRuzaToolBarImages& hot;
        CRuzaToolBarImages& disabled;
    };
    ImageSet GetImageSet(BOOL bChecked);

    BOOL m_bVisualManagerStyle;
    BOOL m_bBackstageMode;
    BOOL m_bClickPending;  // a double click: the next release sends a click
    BOOL m_bClicked;       // the left button went down on the button and is held
    BOOL m_bCaptured;
    BOOL m_bMouseInside;
    BOOL m_bIndeterminate;
    BOOL m_bCheckButton;
    BOOL m_b3State;
    BOOL m_bRadioButton;
    BOOL m_bAutoCheck;
    BOOL m_bLeftText;
    BOOL m_bDrawText;
    CString m_strDescription;
    BOOL m_bImagesScaled;
    CSize m_sizeImage;
    CRuzaToolBarImages m_Image;
    CRuzaToolBarImages m_ImageHot;
    CRuzaToolBarImages m_ImageDisabled;
    CRuzaToolBarImages m_ImageChecked;
    CRuzaToolBarImages m_ImageCheckedHot;
    CRuzaToolBarImages m_ImageCheckedDisabled;
    BOOL m_bFullTextTooltip;
    BOOL m_bTooltipCheckPending;
    int m_nStdImageId;
    int m_nStdImageDisabledId;
    int m_nStdImageState;
    int m_nStdImageDisabledState;
    CToolTipCtrl* m_pToolTip;
    HCURSOR m_hCursor;
    COLORREF m_clrRegular;
    COLORREF m_clrHover;
    COLORREF m_clrFace;
    // Given to the visual manager while it paints a push button; -1 at the
    // start of every paint.
    COLORREF m_clrText;
    HFONT m_hFont;
    int m_nAutoRepeatDelay;

private:
    // Painting steps of OnDraw.
    void DrawFace(CDC* pDC, const CRect& rect, UINT itemState);
    void DrawCheckStyle(CDC* pDC, CRect& rect);
    BOOL DrawVisualManagerPushButton(CDC* pDC, CRect& rect, UINT itemState);
    void DrawImage(CDC* pDC, const CRect& rectImage, UINT itemState);
    // Where word-wrapped text of the given height sits in the rectangle.
    void PlaceWrappedText(CRect& rectText, int nTextHeight) const;
    // Ends a press: the capture, the pressed flags and the repeat timer.
    BOOL PaintsItself() const;
    UINT SelfPaintState() const;
    void StopTracking();
    void RedrawNow();
    // Adds one image to a strip, taking its size for the button.
    void AddStripImage(CRuzaToolBarImages& strip, CSize size, COLORREF clrTransparent, HBITMAP hBitmap,
                       HICON hIcon, BOOL bAlpha);

    // The icon BM_GETIMAGE made, freed with the images.
    HICON m_hIconExtracted;

    // The state the visual managers read through the queries above.
    BOOL m_bOnGlass;
    BOOL m_bPushed;
    BOOL m_bHighlighted;
    BOOL m_bChecked;
    BOOL m_bDefaultButton;

    static BOOL m_bThemedLook;
    static BOOL m_bThemedLookInitialized;
};
