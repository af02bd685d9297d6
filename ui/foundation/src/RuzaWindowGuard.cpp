/*
 * Tells whether a window object is still alive, and optionally unchanged, after code that may have
 * destroyed it.
 */
#include "ui/foundation/RuzaWindowGuard.h"

CWnd* CRuzaWindowGuard::GetLiveWindow() const {
    return m_hwnd != NULL && IsAlive() ? const_cast<CWnd*>(m_pWnd) : nullptr;
}

BOOL CRuzaWindowGuard::Survived() const {
    // The counter is read only once the object is known to live.
    return IsAlive() && (m_pdwVersion == nullptr || *m_pdwVersion == m_dwVersion);
}

BOOL CRuzaWindowGuard::Send(const CWnd* pSender, HWND hwndTarget, UINT message, WPARAM wParam, LPARAM lParam,
                            LRESULT* pResult) {
    const CRuzaWindowGuard guard(pSender);
    const LRESULT result = ::SendMessage(hwndTarget, message, wParam, lParam);
    // Written even when the sender has gone, so pResult must not point into the sender.
    if (pResult != nullptr) *pResult = result;
    return guard.IsAlive();
}
