#include "ui/controls/RuzaScreenWnd.h"

#include "afx/app.h"
#include "ui/controls/RuzaColorDialog.h"

BEGIN_MESSAGE_MAP(CRuzaScreenWnd, CWnd)
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

BOOL CRuzaScreenWnd::Create(CRuzaColorDialog* dialog) {
    CWnd* desktop = CWnd::GetDesktopWindow();
    if (desktop == NULL) return FALSE;
    m_pColorDlg = dialog;
    CRect rect;
    desktop->GetWindowRect(&rect);
    HCURSOR cursor = dialog != NULL ? dialog->GetDropperCursor() : NULL;
    LPCTSTR cls = AfxRegisterWndClass(CS_SAVEBITS, cursor, (HBRUSH)(COLOR_BTNFACE + 1), NULL);
    // The window paints nothing, but the screen here is composed from the
    // windows' own surfaces, so an opaque one would be read instead of what
    // lies under it: a layered window of no opacity lets that through.
    if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_LAYERED, cls, _T(""), WS_POPUP | WS_VISIBLE, rect, NULL, 0)) return FALSE;
    ::SetLayeredWindowAttributes(GetSafeHwnd(), 0, 0, LWA_ALPHA);
    return TRUE;
}

void CRuzaScreenWnd::OnPaint() {
    CPaintDC dc(this);  // validates; nothing is drawn
}

void CRuzaScreenWnd::OnMouseMove(UINT flags, CPoint point) {
    if (m_pColorDlg != NULL && m_pColorDlg->GetSafeHwnd() != NULL) {
        MapWindowPoints(m_pColorDlg, &point, 1);
        m_pColorDlg->SendMessage(WM_MOUSEMOVE, flags, MAKELPARAM(point.x, point.y));
    }
    CWnd::OnMouseMove(flags, point);
}

void CRuzaScreenWnd::OnLButtonDown(UINT flags, CPoint point) {
    if (m_pColorDlg != NULL && m_pColorDlg->GetSafeHwnd() != NULL) {
        MapWindowPoints(m_pColorDlg, &point, 1);
        m_pColorDlg->SendMessage(WM_LBUTTONDOWN, flags, MAKELPARAM(point.x, point.y));
    }
}
