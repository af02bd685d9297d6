// Views whose window is a control: the control draws itself.
#pragma once

#include "afx/docview.h"
#include "afx/editctrl.h"

class CCtrlView : public CView {
    DECLARE_DYNAMIC(CCtrlView)
public:
    CCtrlView(LPCTSTR lpszClass, DWORD dwStyle);
    // The control's window class and the view's default style.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnDraw(CDC* pDC) override {}

    CString m_strClass;
    DWORD m_dwDefaultStyle;

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};

// A view that is a rich edit control.
class CRichEditView : public CCtrlView {
    DECLARE_DYNCREATE(CRichEditView)
public:
    CRichEditView();
    ~CRichEditView() override;
    CRichEditCtrl& GetRichEditCtrl() const;

private:
    mutable CRichEditCtrl m_ctrl;  // the view's own window, seen as the control
};
