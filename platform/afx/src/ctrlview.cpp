// Views whose window is a control.
#include "afx/ctrlview.h"

// Lets a view's window be a platform control: the class name and style are put in before creation,
// and painting is left to the control.
IMPLEMENT_DYNAMIC(CCtrlView, CView)
IMPLEMENT_DYNCREATE(CRichEditView, CCtrlView)

BEGIN_MESSAGE_MAP(CCtrlView, CView)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CCtrlView::CCtrlView(LPCTSTR lpszClass, DWORD dwStyle) : m_strClass(lpszClass), m_dwDefaultStyle(dwStyle) {}

BOOL CCtrlView::PreCreateWindow(CREATESTRUCT& cs) {
    cs.lpszClass = m_strClass;
    cs.style |= m_dwDefaultStyle | WS_CLIPSIBLINGS;
    return TRUE;
}

void CCtrlView::OnPaint() { Default(); }

CRichEditView::CRichEditView()
    : CCtrlView(RICHEDIT_CLASSW, WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_AUTOVSCROLL | ES_MULTILINE | ES_NOHIDESEL) {}

// m_ctrl just borrows the view's handle, so it is cleared before m_ctrl is destroyed.
CRichEditView::~CRichEditView() { m_ctrl.m_hWnd = nullptr; }

CRichEditCtrl& CRichEditView::GetRichEditCtrl() const {
    m_ctrl.m_hWnd = m_hWnd;
    return m_ctrl;
}
