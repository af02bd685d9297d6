// Whether a window survived a notification: taken before a message goes to
// a parent or owner, asked after it. When the window is gone its object
// may be gone too, so nothing it held may be touched.
#pragma once

#include "afx/afx.h"

class CRuzaWindowGuard {
public:
    explicit CRuzaWindowGuard(const CWnd* pWnd);

    // The window still exists and still belongs to the same object.
    BOOL IsAlive() const;

    // Sends the message to the target and answers whether the sender's
    // window survived it; the target's answer goes to pResult.
    static BOOL Send(const CWnd* pSender, HWND hwndTarget, UINT message, WPARAM wParam, LPARAM lParam,
                     LRESULT* pResult = nullptr);

private:
    const CWnd* m_pWnd;
    HWND m_hwnd;
};
