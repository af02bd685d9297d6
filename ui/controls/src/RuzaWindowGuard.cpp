/*
 * Detects whether a window object survived a call that may destroy it, by checking its saved
 * handle against MFC's permanent map; a handle reused by another object does not match.
 */
#include "ui/controls/RuzaWindowGuard.h"

CRuzaWindowGuard::CRuzaWindowGuard(const CWnd* pWnd) : m_pWnd(pWnd), m_hwnd(pWnd != nullptr ? pWnd->GetSafeHwnd() : NULL) {}

BOOL CRuzaWindowGuard::IsAlive() const {
    // The object is only compared, never followed: it may have been deleted.
    return m_hwnd != NULL && ::IsWindow(m_hwnd) && CWnd::FromHandlePermanent(m_hwnd) == m_pWnd;
}

BOOL CRuzaWindowGuard::Send(const CWnd* pSender, HWND hwndTarget, UINT message, WPARAM wParam, LPARAM lParam,
                            LRESULT* pResult) {
    CRuzaWindowGuard guard(pSender);
    const LRESULT result = ::SendMessage(hwndTarget, message, wParam, lParam);
    // Stored even if the sender has gone.
    if (pResult != nullptr) *pResult = result;
    return guard.IsAlive();
}
