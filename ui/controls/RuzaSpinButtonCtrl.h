// The layer's spin (up-down) control: the platform's control keeps its
// behaviour; the two buttons are painted by the visual manager, which is
// told which one is hot or pressed.
#pragma once

#include "afx/barctrls.h"

class CRuzaSpinButtonCtrl : public CSpinButtonCtrl {
    DECLARE_DYNAMIC(CRuzaSpinButtonCtrl)
public:
    CRuzaSpinButtonCtrl() = default;
    ~CRuzaSpinButtonCtrl() override = default;

    // State bits passed to the visual manager's spin drawing. The first
    // button is the up one (the right one of a horizontal spin).
    static constexpr int kSpinFirstPressed = 0x0001;
    static constexpr int kSpinSecondPressed = 0x0002;
    static constexpr int kSpinFirstHot = 0x0004;
    static constexpr int kSpinSecondHot = 0x0008;
    static constexpr int kSpinDisabled = 0x0010;

    virtual void OnDraw(CDC* pDC);
    virtual BOOL IsRibbonControl() const { return FALSE; }

    // The bits OnDraw hands to the look.
    int GetDrawState() const;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnCancelMode();
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPrintClient(CDC* pDC, UINT nFlags);
    afx_msg LRESULT OnSetControlAero(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetControlVMMode(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    enum class Half { None, First, Second };
    Half HitTest(CPoint point) const;
    void ClearButtonStates();
    void Redraw();

    BOOL m_bOnGlass = FALSE;
    BOOL m_bVisualManagerStyle = FALSE;
    BOOL m_bIsButtonPressedUp = FALSE;
    BOOL m_bIsButtonPressedDown = FALSE;
    BOOL m_bIsButtonHighlightedUp = FALSE;
    BOOL m_bIsButtonHighlightedDown = FALSE;
    BOOL m_bTracked = FALSE;
};
