// The layer's group box: the platform's group box, painted by the visual
// manager when a dialog asks for the manager's look or the box lies on
// glass.
#pragma once

#include "afx/ctrls.h"

class CRuzaGroup : public CButton {
    DECLARE_DYNAMIC(CRuzaGroup)
public:
    CRuzaGroup() = default;
    ~CRuzaGroup() override = default;

    // Frame and caption into the DC.
    virtual void OnDraw(CDC* pDC);

    // -1 gives the bar text colour back.
    void SetTextColor(COLORREF clr) { m_clrText = clr; }
    BOOL IsVisualManagerStyle() const { return m_bVisualManagerStyle; }
    BOOL IsOnGlass() const { return m_bOnGlass; }

    // The caption goes through the glass text path.
    BOOL m_bOnGlass = FALSE;

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg LRESULT OnPrintClient(CDC* pDC, UINT nFlags);
    afx_msg void OnEnable(BOOL bEnable);
    afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetControlAero(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetControlVMMode(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    BOOL IsDrawnByLook() const { return m_bVisualManagerStyle || m_bOnGlass; }
    void RepaintInParent();

    BOOL m_bVisualManagerStyle = FALSE;
    HFONT m_hFont = NULL;
    COLORREF m_clrText = (COLORREF)-1;
};
