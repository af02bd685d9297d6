// The small popup that shows the whole text of an item cut off in its cell
// or row, exactly over the item and inside the monitor's work area. It never
// takes the focus, lets the mouse through to the window under it and passes
// on to its owner any mouse message it is given.
#pragma once

#include "afx/afx.h"

class CRuzaInplaceToolTipCtrl : public CWnd {
    DECLARE_DYNCREATE(CRuzaInplaceToolTipCtrl)
public:
    CRuzaInplaceToolTipCtrl() = default;
    ~CRuzaInplaceToolTipCtrl() override = default;

    BOOL Create(CWnd* owner);
    // Shows the text over the item (screen coordinates), grown to the text.
    void ShowAtRect(CRect itemRect, const CString& text);
    void Hide();
    void Deactivate();

    void SetTextMargin(int margin) { m_nTextMargin = margin; }
    void SetMultiline(BOOL multiline) { m_bMultiline = multiline; }
    const CString& GetText() const { return m_strText; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    DECLARE_MESSAGE_MAP()

public:
    afx_msg void OnPaint();
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnNcHitTest(CPoint point);

private:
    // The popup's size for the stored text, before it is fitted on screen.
    CSize MeasureText();
    CFont* SelectTextFont(CDC& dc);
    BOOL IsBlockText() const;

    CString m_strText;
    CRect m_rectItem;
    int m_nTextMargin = 10;
    // From WM_SETFONT (not owned); null: the stock GUI font. The handle is
    // kept rather than a temporary font object, which idle time frees.
    HFONT m_hFont = nullptr;
    CWnd* m_pOwner = nullptr;
    BOOL m_bMultiline = FALSE;
};
