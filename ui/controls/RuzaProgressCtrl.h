// The layer's progress bar: the platform's progress control, painted as the
// visual manager paints a ribbon progress bar, with a marquee of its own.
#pragma once

#include "afx/barctrls.h"

class CRuzaProgressCtrl : public CProgressCtrl {
    DECLARE_DYNAMIC(CRuzaProgressCtrl)
public:
    CRuzaProgressCtrl() = default;
    ~CRuzaProgressCtrl() override = default;

    // Background, bar and chunk into the DC.
    void DoPaint(CDC* pDC);

    // 0 to 100; where the marquee block stands.
    int GetMarqueePos() const { return m_nMarqueePos; }
    BOOL IsOnGlass() const { return m_bOnGlass; }

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    afx_msg void OnNcPaint();
    afx_msg LRESULT OnSetMarquee(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg LRESULT OnPrintClient(CDC* pDC, UINT nFlags);
    afx_msg LRESULT OnSetControlAero(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetControlVMMode(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    BOOL m_bOnGlass = FALSE;
    BOOL m_bVisualManagerStyle = FALSE;  // kept; the painting does not read it
    int m_nMarqueePos = 0;
};
