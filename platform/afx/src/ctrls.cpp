// CButton and CStatic: owner drawing comes back to the control.
#include "afx/ctrls.h"

// Hands a WM_DRAWITEM that comes back from the parent to the control's own DrawItem and reports it
// as handled; other notifications go on to CWnd. Both classes do this in the same way.
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CStatic, CWnd)

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    DrawItem((tagDRAWITEMSTRUCT*)lParam);
    if (pResult) *pResult = TRUE;
    return TRUE;
}

BOOL CStatic::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    DrawItem((tagDRAWITEMSTRUCT*)lParam);
    if (pResult) *pResult = TRUE;
    return TRUE;
}
