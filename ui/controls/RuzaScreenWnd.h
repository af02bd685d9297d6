// The eye-dropper's window over the whole desktop: it shows the dropper
// cursor, paints nothing and hands the mouse to its colour dialog.
#pragma once

#include "afx/wnd.h"

class CRuzaColorDialog;

class CRuzaScreenWnd : public CWnd {
public:
    CRuzaScreenWnd() = default;
    // FALSE when there is no desktop window or the window cannot be made.
    virtual BOOL Create(CRuzaColorDialog* dialog);

protected:
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnPaint();
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

    CRuzaColorDialog* m_pColorDlg = nullptr;
};
