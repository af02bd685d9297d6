#include "ui/foundation/RuzaWnd.h"

IMPLEMENT_DYNCREATE(CRuzaWnd, CWnd)

BEGIN_MESSAGE_MAP(CRuzaWnd, CWnd)
    ON_WM_STYLECHANGED()
    ON_MESSAGE(WM_TABLET_QUERYSYSTEMGESTURESTATUS, &CRuzaWnd::OnTabletQuerySystemGestureStatus)
    ON_MESSAGE(WM_SETFONT, &CRuzaWnd::OnSetFont)
    ON_WM_GETFONT()
END_MESSAGE_MAP()

CRuzaWnd::CRuzaWnd() {
    EnableActiveAccessibility();
}

CRuzaWnd::~CRuzaWnd() = default;

BOOL CRuzaWnd::UpdateAccChildData(long) {
    return TRUE;
}

BOOL CRuzaWnd::UsesOwnAccessibility() {
    return TRUE;
}

void CRuzaWnd::NotifyAccFocus(int) {}

void CRuzaWnd::OnRTLChanged(BOOL) {}

void CRuzaWnd::OnStyleChanged(int nStyleType, LPSTYLESTRUCT lpStyleStruct) {
    Default();
    if (nStyleType != GWL_EXSTYLE || lpStyleStruct == nullptr)
        return;
    const DWORD oldRTL = lpStyleStruct->styleOld & WS_EX_LAYOUTRTL;
    const DWORD newRTL = lpStyleStruct->styleNew & WS_EX_LAYOUTRTL;
    if (oldRTL != newRTL)
        OnRTLChanged(newRTL != 0);
}

LRESULT CRuzaWnd::OnTabletQuerySystemGestureStatus(WPARAM, LPARAM) {
    return 1;
}

LRESULT CRuzaWnd::OnSetFont(WPARAM wParam, LPARAM lParam) {
    m_hFont = (HFONT)wParam;
    if (LOWORD(lParam) != 0) {
        InvalidateRect(nullptr, TRUE);
        UpdateWindow();
    }
    return 0;
}

HFONT CRuzaWnd::OnGetFont() {
    return m_hFont;
}
