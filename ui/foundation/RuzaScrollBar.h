// The layer's scroll bar control: the standard control underneath keeps the
// range, page and position, and a visual style lets the visual manager, the
// owner or the bar's own colours draw it and track the mouse instead. In the
// plain style, and whenever the bar does not draw itself, it is the standard
// control.
#pragma once

#include "afx/barctrls.h"
#include "ui/foundation/RuzaScrollBarColorData.h"
#include "ui/foundation/RuzaScrollBarDrawData.h"

// Sent to the owner of an owner-drawn bar: wParam the bar's control id,
// lParam the address of a RUZA_SCROLLBAR_DRAW_DATA. The answer is not read.
extern const UINT RUZA_ON_DRAW_SCROLLBAR;

class CRuzaScrollBar : public CScrollBar {
    DECLARE_DYNAMIC(CRuzaScrollBar)
public:
    // Styles: 0 plain (the standard control alone), 1 and 2 the visual
    // manager (2 a second look the managers may tell apart), 3 the owner,
    // 4 the bar's own colours.
    enum { kStylePlain = 0, kStyleVisualManager = 1, kStyleVisualManager2 = 2, kStyleOwner = 3, kStyleColors = 4 };

    // Parts of the bar, as HitTest answers them.
    enum Part {
        kPartNone = 0,         // outside the client area
        kPartFirstArrow = 1,   // left or top
        kPartSecondArrow = 2,  // right or bottom
        kPartThumb = 3,
        kPartPageBefore = 4,
        kPartPageAfter = 5,
        kPartTrack = 6,  // elsewhere in the client area
    };

    CRuzaScrollBar();
    ~CRuzaScrollBar() override;

    // Stores the style; a bar with a window is drawn again at once when
    // asked.
    void SetVisualStyle(int nStyle, BOOL bRedraw = TRUE);
    int GetVisualStyle() const { return m_nVisualStyle; }
    // Whether the bar paints and tracks itself: not plain, and either its
    // own colours or a visual manager that draws scroll bars.
    BOOL IsSelfDrawn() const;
    // The object deletes itself after its window is destroyed.
    void SetAutoDestroy(BOOL bAutoDestroy = TRUE) { m_bAutoDestroy = bAutoDestroy; }
    BOOL IsOnGlass() const { return m_bOnGlass; }

    int GetHotPart() const { return m_nHotPart; }
    int GetPressedPart() const { return m_nPressedPart; }

    // The part under a screen point.
    virtual int HitTest(const CPoint& ptScreen);
    // Arrows, thumb and track.
    virtual void DoPaint(CDC* pDC);
    virtual void OnDrawThumb(CDC* pDC, CRect rect, BOOL bHorz, BOOL bHighlighted, BOOL bPressed, BOOL bDisabled);
    virtual void OnDrawButton(CDC* pDC, CRect rect, BOOL bHorz, BOOL bHighlighted, BOOL bPressed, BOOL bFirst,
                              BOOL bDisabled);
    virtual void OnFillBackground(CDC* pDC, CRect rect, BOOL bHorz, BOOL bHighlighted, BOOL bPressed, BOOL bFirst,
                                  BOOL bDisabled);
    // One line or page scroll of the pressed part while the mouse is on it.
    virtual void DoScroll();

    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The thumb in a client rectangle; empty when the bar has none.
    CRect GetThumbRect(const CRect& rectClient, BOOL bHorz);
    // The position that a thumb whose leading edge lies offset pixels past
    // the lowest edge stands for.
    int PosFromThumb(int nOffset, int nLowest, int nHighest);
    // A face in the bar's own colours; answers the face colour.
    COLORREF DrawColoredFace(CDC* pDC, CRect rect, BOOL bHorz, BOOL bHighlighted, BOOL bPressed, BOOL bDisabled);

    BOOL IsHorizontal() const { return (GetStyle() & SBS_VERT) == 0; }

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnPrintClient(CDC* pDC, UINT nFlags);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnCancelMode();
    afx_msg void OnNcDestroy();
    afx_msg LRESULT OnSetControlAero(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // The two arrows and the track of a client rectangle.
    struct Layout {
        CRect first;
        CRect second;
        CRect track;
    };
    Layout GetLayout(const CRect& rectClient, BOOL bHorz) const;
    // The thumb, or empty when it would overlap an arrow.
    CRect GetVisibleThumb(const Layout& layout, const CRect& rectClient, BOOL bHorz);
    // Drawn without a thumb and not reacting to the track.
    BOOL IsDisabledLook();
    int ArrowMetric(BOOL bHorz) const;
    void Redraw(UINT nFlags = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    void SendScroll(UINT nCode, int nPos = 0, BOOL bPost = FALSE);
    void StopTracking();
    void KillRepeatTimers();
    void OnThumbDrag(CPoint point);
    // SBM_ messages that change range, page or position: redraw at most
    // once, and only when something visible changed.
    LRESULT OnSetScrollValue(UINT message, WPARAM wParam, LPARAM lParam);
    // The element to the owner of an owner-drawn bar.
    void SendDrawData(CDC* pDC, int nElement, const CRect& rect, BOOL bFirst, BOOL bHorz, BOOL bHighlighted,
                      BOOL bPressed, BOOL bDisabled);

    BOOL m_bAutoDestroy;
    BOOL m_bOnGlass;
    int m_nVisualStyle;
    BOOL m_bTracked;  // WM_MOUSELEAVE requested
    int m_nHotPart;
    int m_nPressedPart;
    // The window that held the capture before the bar took it; a handle,
    // since that window may be gone when the capture goes back.
    HWND m_hwndPrevCapture;
    UINT m_nArrowsState;  // last ESB_ flags taken through SBM_ENABLE_ARROWS
    UINT_PTR m_nDelayTimer;
    UINT_PTR m_nRepeatTimer;
    CPoint m_ptDragStart;
    CRect m_rectDragThumb;
    CRect m_rectStartThumb;
    int m_nTrackPos;

public:
    // Filled by an owner that wants the own-colours style.
    RUZA_SCROLLBAR_COLOR_DATA m_ColorData;
};
