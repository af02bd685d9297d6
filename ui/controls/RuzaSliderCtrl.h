// The layer's slider (trackbar): the platform's control keeps its
// behaviour; in the layer's style the visual manager paints the channel,
// selection, tics, markers and thumb.
#pragma once

#include "afx/barctrls.h"
#include "core/geometry.h"

class CRuzaSliderCtrl : public CSliderCtrl {
    DECLARE_DYNAMIC(CRuzaSliderCtrl)
public:
    CRuzaSliderCtrl() = default;
    ~CRuzaSliderCtrl() override = default;

    virtual void OnDraw(CDC* pDC);

    // The part of the channel between the selection's start and end
    // (clamped to the range, snapped to the tics) for a trackbar with a
    // selection range; empty otherwise.
    CRect GetSelectionRect() const;

    BOOL IsThumbHighlighted() const { return m_bIsThumbHighlighted; }
    BOOL IsThumbPressed() const { return m_bIsThumbPressed; }

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg LRESULT OnPrintClient(CDC* pDC, UINT nFlags);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnCancelMode();
    afx_msg LRESULT OnSetTicFreq(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetControlVMMode(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetControlAero(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // Where the tics stand and how long they are, shared by the painting
    // steps.
    struct TicLayout {
        BOOL vertical;
        BOOL ticsLeftTop;
        BOOL ticsRightBottom;
        CRect channel;
        CRect thumb;
        int length;  // of a tic, across the axis
    };
    TicLayout GetTicLayout() const;
    CRect GetAxisChannelRect() const;
    CRect GetThumbRectNow() const;
    void DrawBackground(CDC* pDC);
    void DrawTics(CDC* pDC, const TicLayout& layout);
    void DrawSelectionMarkers(CDC* pDC, const TicLayout& layout, const CRect& selection);
    void DrawThumb(CDC* pDC, const TicLayout& layout);
    void DrawFocus(CDC* pDC);
    void Redraw();

    BOOL m_bOnGlass = FALSE;
    BOOL m_bVisualManagerStyle = FALSE;
    // Our own choice: a focused slider shows its focus rectangle, as the
    // platform's trackbar does.
    BOOL m_bDrawFocus = TRUE;
    BOOL m_bIsThumbHighlighted = FALSE;
    BOOL m_bIsThumbPressed = FALSE;
    BOOL m_bTracked = FALSE;
    int m_nTicFreq = 1;
};
