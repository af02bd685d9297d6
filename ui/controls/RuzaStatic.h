// The layer's static control: text statics painted through the visual
// manager (on glass, on backstage pages), etched frames and lines left to a
// look that draws them; every other static stays the platform's.
#pragma once

#include "afx/ctrls.h"

class CRuzaStatic : public CStatic {
    DECLARE_DYNAMIC(CRuzaStatic)
public:
    CRuzaStatic() = default;
    ~CRuzaStatic() override = default;

    // Draws the window text into the client area of the DC.
    void DoPaint(CDC* pDC);
    // An etched static whose frame the active look draws; horizontal tells
    // a horizontal line or frame from a vertical line.
    BOOL IsThemedFrame(BOOL& bHorizontal);

    // -1 gives the default colour back.
    void SetTextColor(COLORREF clr) { m_clrText = clr; }
    COLORREF GetTextColor() const { return m_clrText; }
    void SetBackstageMode() { m_bBackstageMode = TRUE; }
    BOOL IsBackstageMode() const { return m_bBackstageMode; }
    BOOL IsOnGlass() const { return m_bOnGlass; }
    BOOL IsVisualManagerStyle() const { return m_bVisualManagerStyle; }

    // The parent of a control repaints the control's rectangle with the
    // redraw flags; nothing for a control without a parent.
    static void RepaintInParent(CWnd* pControl, UINT nFlags);

    // A static of the text kinds (left, centred, right).
    BOOL IsTextStatic() const;
    BOOL IsEtched() const;

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg void OnEnable(BOOL bEnable);
    afx_msg void OnNcPaint();
    afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPrint(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetControlAero(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetControlVMMode(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetControlBackstageMode(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    BOOL m_bOnGlass = FALSE;
    BOOL m_bVisualManagerStyle = FALSE;
    BOOL m_bBackstageMode = FALSE;
    COLORREF m_clrText = (COLORREF)-1;
    HFONT m_hFont = NULL;  // NULL: the default GUI font
};
