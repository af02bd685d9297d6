// A frame's context-help mode: the help cursor until a click names the
// window to ask for help on, or Escape, a right click or a lost capture ends it.
#include "afx_internal.h"

LRESULT CFrameWnd::OnHelpHitTest(WPARAM, LPARAM) {
    return m_nIDHelp != 0 ? (LRESULT)(HID_BASE_RESOURCE + m_nIDHelp) : 0;
}

BOOL CFrameWnd::CanEnterHelpMode() {
    return m_hWnd != nullptr && ::IsWindow(m_hWnd) && m_bHelpMode == HELP_INACTIVE;
}

void CFrameWnd::ExitHelpMode() {
    if (m_bHelpMode != HELP_ACTIVE) return;
    m_bHelpMode = HELP_INACTIVE;
    ::PostMessageW(m_hWnd, WM_EXITHELPMODE, 0, 0);
}

LRESULT PASCAL CFrameWnd::HelpIdFromPoint(POINT screen) {
    // The deepest window under the point first, then each parent.
    HWND hWnd = ::WindowFromPoint(screen);
    for (HWND child = hWnd; child != nullptr;) {
        POINT client = screen;
        ::ScreenToClient(child, &client);
        hWnd = child;
        child = ::ChildWindowFromPointEx(child, client, CWP_SKIPINVISIBLE);
        if (child == hWnd) break;
    }
    for (; hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
        POINT client = screen;
        ::ScreenToClient(hWnd, &client);
        const LRESULT id = ::SendMessageW(hWnd, WM_HELPHITTEST, 0, MAKELPARAM(client.x, client.y));
        if (id != 0) return id;
    }
    return 0;
}

void CFrameWnd::OnContextHelp() {
    if (!CanEnterHelpMode()) return;
    CWinApp* app = AfxGetApp();
    const HWND frame = m_hWnd;
    m_bHelpMode = HELP_ACTIVE;
    if (app != nullptr) app->m_bHelpMode = TRUE;
    ::SetCapture(frame);
    const HCURSOR helpCursor = ::LoadCursorW(nullptr, IDC_HELP);
    const HCURSOR oldCursor = ::SetCursor(helpCursor);

    BOOL ask = FALSE;
    POINT at{0, 0};
    MSG msg;
    while (::IsWindow(frame) && m_bHelpMode == HELP_ACTIVE && ::GetCapture() == frame) {
        if (!::GetMessageW(&msg, nullptr, 0, 0)) {
            ::PostQuitMessage((int)msg.wParam);
            break;
        }
        if (msg.message == WM_EXITHELPMODE || msg.message == WM_CANCELMODE) break;
        if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
            if (msg.wParam == VK_ESCAPE) break;
            continue;  // other keys do nothing in the mode
        }
        if (msg.message == WM_RBUTTONDOWN || msg.message == WM_NCRBUTTONDOWN) break;
        if (msg.message == WM_LBUTTONDOWN || msg.message == WM_NCLBUTTONDOWN) {
            at = msg.pt;
            ask = TRUE;
            break;
        }
        if ((msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) ||
            (msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCMBUTTONDBLCLK) || msg.message == WM_KEYUP ||
            msg.message == WM_CHAR || msg.message == WM_SYSKEYUP || msg.message == WM_SYSCHAR) {
            ::SetCursor(helpCursor);
            continue;  // the mode takes the input
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    if (::IsWindow(frame) && ::GetCapture() == frame) ::ReleaseCapture();
    ::SetCursor(oldCursor);
    if (app != nullptr) app->m_bHelpMode = FALSE;
    // The frame may have gone in a handler the mode dispatched.
    if (CWnd::FromHandlePermanent(frame) != this) return;
    m_bHelpMode = HELP_INACTIVE;
    if (!ask) return;
    LRESULT id = HelpIdFromPoint(at);
    if (id == -1) return;  // the window gave its help itself
    if (id == 0) id = (LRESULT)(HID_BASE_RESOURCE + m_nIDHelp);
    WinHelp((DWORD_PTR)id, HELP_CONTEXT);
}
