// A horizontal bar that shows one line of information across a frame:
// message text (with bold parts and hyperlinks), an image, a button and, in
// the message-bar look, a close button.
//
// The text setter reads a small markup of our own:
//   <b>bold</b>      a bold part
//   <a>link</a>      a hyperlink part (numbered from 0 in text order)
//   <<               a literal '<'
// A tag that is not closed runs to the end of the text; a tag inside another
// tag, an unknown tag or a stray closing tag is taken as plain text.
#pragma once

#include "afx/commonctrls.h"
#include "core/collections.h"
#include "ui/foundation/RuzaGestureBase.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/toolbars/RuzaControlBar.h"

class CToolTipCtrl;

// Sent to the owner when a hyperlink part is clicked: wParam is the link's
// index among the hyperlink parts, lParam 0; the answer is ignored.
extern const UINT RUZA_ON_CLICK_CAPTIONBAR_HYPERLINK;

class CRuzaCaptionBar : public CRuzaControlBar {  // gestures come with the window base
    DECLARE_DYNCREATE(CRuzaCaptionBar)
public:
    // Alignments of the image, the button and the text.
    // Any int: callers may pass values outside the named ones, refused by the setters.
    enum BarElementAlignment : int { ALIGN_INVALID = 0, ALIGN_LEFT = 1, ALIGN_RIGHT = 2, ALIGN_CENTER = 3 };
    // Kinds of the text parts.
    enum { PART_PLAIN = 0, PART_LINK = 1, PART_BOLD = 2 };

    CRuzaCaptionBar();
    ~CRuzaCaptionBar() override;

    // A child bar of the frame, docked at the top (CBRS_TOP) unless the
    // style says otherwise; height -1: computed from the font and content.
    BOOL Create(DWORD style, CWnd* parent, UINT id, int height = -1, BOOL messageBarMode = FALSE);

    // ---- overrides, at their base slots
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL AllowsDynamicInsertBefore() const override { return FALSE; }
    void AdjustLayout() override;
    void RecalcLayout() override;
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    void DoPaint(CDC* pDC) override;
    void DrawCaption(CDC* pDC) override;
    BOOL OnShowPositionMenu(CPoint) override { return FALSE; }

    // ---- introduced here, in slot order
    virtual void OnDrawBackground(CDC* pDC, CRect rect);
    virtual void OnDrawBorder(CDC* pDC, CRect rect);
    virtual void OnDrawText(CDC* pDC, CRect rect, const CString& text);
    virtual void OnDrawImage(CDC* pDC, CRect rect);
    virtual void OnDrawButton(CDC* pDC, CRect rect, const CString& label, BOOL enabled);
    virtual CSize GetTextSize(CDC* pDC, const CString& text);
    virtual BOOL CanHideOnClose() const { return TRUE; }

    // ---- setters (each re-lays out a bar that has a window). Alignments
    // other than 1-3 are refused (FALSE, nothing changes).
    BOOL SetText(const CString& markup, BarElementAlignment alignment = ALIGN_LEFT);
    void RemoveText() { SetText(CString()); }
    // The icon is not owned; it wins over a bitmap.
    BOOL SetIcon(HICON icon, BarElementAlignment alignment = ALIGN_LEFT);
    // A bitmap strip of one image (not owned: copied into the bar's strip).
    BOOL SetBitmap(HBITMAP bitmap, COLORREF clrTransparent, BOOL stretch = FALSE,
                   BarElementAlignment alignment = ALIGN_LEFT);
    void RemoveIcon();
    void RemoveBitmap();
    void SetImageToolTip(LPCTSTR toolTip, LPCTSTR description = NULL);
    BOOL SetButton(LPCTSTR label, UINT command, BarElementAlignment alignment = ALIGN_LEFT, BOOL hasDropDownArrow = TRUE);
    void RemoveButton() { SetButton(_T(""), 0, ALIGN_LEFT, FALSE); }
    void SetButtonToolTip(LPCTSTR toolTip, LPCTSTR description = NULL);
    void EnableButton(BOOL enable = TRUE);
    void SetButtonPressed(BOOL pressed = TRUE);
    void SetTextColor(COLORREF color) { m_clrBarText = color; RedrawIfWindow(); }
    void SetBackgroundColor(COLORREF color) { m_clrBarBackground = color; RedrawIfWindow(); }
    void SetBorderColor(COLORREF color) { m_clrBarBorder = color; RedrawIfWindow(); }
    void SetFlatBorder(BOOL flat = TRUE) { m_bFlatBorder = flat; RedrawIfWindow(); }
    // Margins of at least 0 (negative values are taken as 0).
    void SetMargin(int margin);
    void SetHorizontalMargin(int margin);
    void SetBorderSize(int size);
    // -1: computed.
    void SetFixedHeight(int height);
    void SetMessageBarMode(BOOL messageBar);

    // ---- queries (the looks read the first two)
    BOOL IsMessageBarMode() const { return m_bIsMessageBarMode; }
    // The message area's own colour; -1 when not set.
    COLORREF GetBackgroundColor() const { return m_clrBarBackground; }
    COLORREF GetTextColor() const { return m_clrBarText; }
    COLORREF GetBorderColor() const { return m_clrBarBorder; }
    const CString& GetText() const { return m_strText; }
    int GetTextPartCount() const { return (int)m_arTextParts.GetSize(); }
    CString GetTextPart(int i) const { return m_arTextParts[i]; }
    int GetTextPartKind(int i) const { return m_arPartKinds[i]; }
    CString GetButtonText() const { return m_strBtnText; }
    UINT GetButtonCommand() const { return m_uiBtnID; }
    BOOL IsButtonPressed() const { return m_bIsBtnPressed; }
    BOOL IsButtonHighlighted() const { return m_bIsBtnHighlighted; }
    BOOL IsButtonEnabled() const { return m_bBtnEnabled; }
    BOOL IsCloseButtonPressed() const { return m_bIsCloseBtnPressed; }
    BOOL IsCloseButtonHighlighted() const { return m_bIsCloseBtnHighlighted; }
    BOOL IsTextTruncated() const { return m_bTextIsTruncated; }
    int GetHotLink() const { return m_nHotLink; }
    int GetPressedLink() const { return m_nPressedLink; }
    int GetMargin() const { return m_nMargin; }
    int GetHorizontalMargin() const { return m_nHorzElementOffset; }
    int GetBarHeight() const { return m_nCurrentHeight; }
    const CRect& GetImageRect() const { return m_rectImage; }
    const CRect& GetTextRect() const { return m_rectText; }
    const CRect& GetTextDrawRect() const { return m_rectDrawText; }
    const CRect& GetButtonRect() const { return m_rectButton; }
    const CRect& GetCloseButtonRect() const { return m_rectClose; }
    const CArray<CRect, CRect>& GetLinkRects() const { return m_arLinks; }
    CToolTipCtrl* GetToolTip() const { return m_pToolTip; }

    CSize GetImageSize() const;
    // The first hyperlink rectangle holding the point; -1.
    int HitTestLink(CPoint point) const;

protected:
    void ClampRect(CRect& rect, const CRect& bounds, int margin, BOOL keepSize) const;
    void AvoidOverlap(CRect& rect, const CRect& obstacle, BOOL obstacleOnRight) const;
    void UpdateTooltips();

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSysColorChange();
    afx_msg void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    afx_msg void OnNcPaint();
    afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    afx_msg void OnRButtonUp(UINT flags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    afx_msg LRESULT OnUpdateToolTips(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnNeedTipText(UINT id, NMHDR* nmhdr, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    // Steps of the layout.
    struct LayoutCursor;
    int ComputeHeight(CDC* pDC);
    // The close button of the message-bar look; the client area loses it.
    void LayoutCloseButton(CRect& client);
    void LayoutImage(LayoutCursor& cursor);
    // FALSE for an alignment outside 1-3: the layout ends there.
    BOOL LayoutButton(CDC* pDC, LayoutCursor& cursor);
    BOOL LayoutText(CDC* pDC, LayoutCursor& cursor);
    void PlaceCentred(LayoutCursor& cursor);
    // The button after the text, the image and button kept inside or
    // dropped, the text's drawing rectangle, truncation and tooltips.
    void FitElements(const LayoutCursor& cursor);
    BOOL CreateToolTipWithTools();
    void RedrawIfWindow();
    void InvalidateButton();
    void InvalidateCloseButton();
    void DrawDropDownArrow(CDC* pDC, const CRect& button, const CRect& label);
    CFont* BarFont() const;
    // Splits markup into m_strText, m_arTextParts and m_arPartKinds.
    void ParseMarkup(const CString& markup);

    // ---- members in declared order
    COLORREF m_clrBarText;
    COLORREF m_clrBarBackground;
    COLORREF m_clrBarBorder;
    BOOL m_bIsMessageBarMode;
    CToolTipCtrl* m_pToolTip;
    HICON m_hIcon;
    CRuzaToolBarImages m_Bitmap;
    BOOL m_bStretchImage;
    int m_bmpAlignment;
    CRect m_rectImage;
    CString m_strImageToolTip;
    CString m_strImageDescription;
    HFONT m_hFont;
    CString m_strText;
    CStringArray m_arTextParts;
    CArray<int, int> m_arPartKinds;
    CArray<CRect, CRect> m_arLinks;
    int m_textAlignment;
    CRect m_rectText;
    CRect m_rectDrawText;
    BOOL m_bTextIsTruncated;
    int m_nHotLink;
    int m_nPressedLink;
    CString m_strBtnText;
    CString m_strButtonToolTip;
    CString m_strButtonDescription;
    UINT m_uiBtnID;
    int m_btnAlignment;
    CRect m_rectButton;
    BOOL m_bIsBtnPressed;
    BOOL m_bIsBtnHighlighted;
    BOOL m_bIsBtnForcePressed;
    BOOL m_bTracked;
    BOOL m_bBtnEnabled;
    BOOL m_bBtnHasDropDownArrow;
    int m_nBorderSize;
    int m_nMargin;
    int m_nHorzElementOffset;
    int m_nDefaultHeight;
    int m_nCurrentHeight;
    BOOL m_bFlatBorder;
    BOOL m_bIsCloseBtnPressed;
    BOOL m_bIsCloseBtnHighlighted;
    CRect m_rectClose;

    // Our own: the button is placed after the text (message-bar look, both
    // left-aligned); the side the image pushes the others from.
    BOOL m_bButtonAfterText = FALSE;
};
