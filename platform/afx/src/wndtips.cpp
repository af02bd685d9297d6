// Tooltips of windows: a window with tooltips enabled names its tools
// (OnToolHitTest) as the mouse moves; the thread's tooltip control shows
// them, asking the window for the text (TTN_NEEDTEXT).
#include "afx_internal.h"

#include <cstdlib>

namespace {

// Shows tooltips by watching a thread's messages before they are dispatched. PreTranslateMessage
// passes each one to FilterToolTipMessage, which finds the window responsible, asks its
// OnToolHitTest for the tool under the mouse and updates the tooltip control when the answer
// changes. The control, the last hit and the last tool live in the thread state, so all windows of
// a thread share one tip. CFrameWnd::OnToolTipText later supplies the text from the string
// resources.
bool IsMouseButtonDown() {
    return (::GetKeyState(VK_LBUTTON) & 0x8000) || (::GetKeyState(VK_RBUTTON) & 0x8000) ||
           (::GetKeyState(VK_MBUTTON) & 0x8000);
}

// The window under the message's point and the point in its client area.
void Relay(HWND hWndTip, const MSG* pMsg) {
    // Works on a copy, so the message the caller goes on to dispatch keeps its own window and
    // coordinates.
    MSG msg = *pMsg;
    // Non-client moves lie outside this range and are relayed as they came.
    if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) {
        HWND hWnd = (HWND)::SendMessageW(hWndTip, TTM_WINDOWFROMPOINT, 0, (LPARAM)&msg.pt);
        if (hWnd != nullptr) {
            POINT pt = msg.pt;
            ::ScreenToClient(hWnd, &pt);
            msg.hwnd = hWnd;
            // The position must match the new window: with a client origin at (300, 200), screen
            // point (310, 220) becomes (10, 20).
            msg.lParam = MAKELPARAM(pt.x, pt.y);
        }
    }
    ::SendMessageW(hWndTip, TTM_RELAYEVENT, 0, (LPARAM)&msg);
}

}  // namespace

// Returns FALSE in every case: the filter only observes, and the message goes on to its normal
// handling.
BOOL CWnd::PreTranslateMessage(MSG* pMsg) {
    if (m_hWnd != nullptr && (m_nFlags & (WF_TOOLTIPS | WF_TRACKINGTOOLTIPS))) FilterToolTipMessage(pMsg);
    return FALSE;
}

// Returns the id of the child under a client point, or -1 for no tool. A child whose own id is -1,
// as with IDC_STATIC, therefore counts as no hit for the filter.
INT_PTR CWnd::OnToolHitTest(CPoint point, tagTOOLINFOW* pTI) const {
    // The child control under the point (disabled ones too) answers with its id.
    HWND hWndChild = ::ChildWindowFromPointEx(m_hWnd, point, CWP_SKIPINVISIBLE);
    if (hWndChild == nullptr || hWndChild == m_hWnd) return -1;
    // The fields filled in here all lie within the V1 layout, so callers with the shorter
    // structure work too.
    if (pTI != nullptr && pTI->cbSize >= TTTOOLINFOW_V1_SIZE) {
        pTI->hwnd = m_hWnd;
        pTI->uId = (UINT_PTR)hWndChild;
        pTI->uFlags |= TTF_IDISHWND;
        // Defers the text: the control asks for it with TTN_NEEDTEXT when it needs it.
        pTI->lpszText = LPSTR_TEXTCALLBACKW;
        if (!(::SendMessageW(hWndChild, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON)) pTI->uFlags |= TTF_CENTERTIP;
    }
    return ::GetDlgCtrlID(hWndChild);
}

BOOL CWnd::EnableToolTips(BOOL bEnable) {
    BOOL bOld = (m_nFlags & WF_TOOLTIPS) != 0;
    if (bEnable) {
        m_nFlags |= WF_TOOLTIPS;
    } else {
        m_nFlags &= ~WF_TOOLTIPS;
        AFX_THREAD_STATE* state = AfxGetThreadState();
        // The thread state is shared, so it is reset only when the last hit belongs to this
        // window.
        if (state->hWndLastHit == m_hWnd) {
            CancelToolTips();
            if (state->bLastInfo && state->hWndToolTip != nullptr)
                ::SendMessageW(state->hWndToolTip, TTM_DELTOOLW, 0, (LPARAM)&state->lastInfo);
            state->bLastInfo = FALSE;
            state->hWndLastHit = nullptr;
            state->nLastHit = -1;
        }
    }
    return bOld;
}

BOOL CWnd::EnableTrackingToolTips(BOOL bEnable) {
    BOOL bOld = (m_nFlags & WF_TRACKINGTOOLTIPS) != 0;
    if (bEnable) m_nFlags |= WF_TRACKINGTOOLTIPS;
    else m_nFlags &= ~WF_TRACKINGTOOLTIPS;
    return bOld;
}

// Deactivates the control but keeps its tools and the recorded hit. Moves over the same tool are
// then only relayed, so the tip stays away until the filter sees a different hit.
void PASCAL CWnd::CancelToolTips(BOOL bKeys) {
    AFX_THREAD_STATE* state = AfxGetThreadState();
    if (state->hWndToolTip != nullptr && ::IsWindow(state->hWndToolTip))
        ::SendMessageW(state->hWndToolTip, TTM_ACTIVATE, FALSE, 0);
}

BOOL CWnd::IsTopParentActive() const {
    HWND hTop = m_hWnd;
    // GetParent also returns the owner of a popup, so the climb can pass from a dialog to its
    // frame. For a control in a dialog owned by frame M, hTop ends as M, and an active dialog
    // matches through its owner.
    for (HWND h = m_hWnd; h != nullptr; h = ::GetParent(h)) hTop = h;
    HWND hActive = ::GetActiveWindow();
    if (hActive == nullptr) return FALSE;
    // The top window, or a window it owns, is active.
    for (HWND h = hActive; h != nullptr; h = ::GetWindow(h, GW_OWNER))
        if (h == hTop) return TRUE;
    return FALSE;
}

void CWnd::FilterToolTipMessage(MSG* pMsg) {
    AFX_THREAD_STATE* state = AfxGetThreadState();
    UINT message = pMsg->message;
    // The window that handles tooltips for the message: the first one from
    // the message's window up that has them enabled.
    auto handler = [&]() -> CWnd* {
        // Stops after the first window that is not a child, so an owner is not asked on behalf of
        // its popup.
        for (HWND h = pMsg->hwnd; h != nullptr; h = (::GetWindowLongW(h, GWL_STYLE) & WS_CHILD) ? ::GetParent(h) : nullptr) {
            CWnd* p = CWnd::FromHandlePermanent(h);
            if (p != nullptr && (p->m_nFlags & (WF_TOOLTIPS | WF_TRACKINGTOOLTIPS))) return p;
        }
        return nullptr;
    };
    bool mouse = message == WM_MOUSEMOVE || message == WM_NCMOUSEMOVE || message == WM_LBUTTONUP ||
                 message == WM_RBUTTONUP || message == WM_MBUTTONUP;
    if (mouse && !IsMouseButtonDown()) {
        CWnd* pWnd = handler();
        // Another window's turn is left to that window. When no window handles tooltips, the last
        // hit is forgotten, so coming back to the same tool counts as new.
        if (pWnd != this) {
            if (pWnd == nullptr) {
                state->hWndLastHit = nullptr;
                state->nLastHit = -1;
            }
            return;
        }
        // The thread's tooltip control, owned by this window's top window.
        HWND hOwner = m_hWnd;
        for (HWND h = m_hWnd; h != nullptr; h = ::GetParent(h))
            if (!(::GetWindowLongW(h, GWL_STYLE) & WS_CHILD)) {
                hOwner = h;
                break;
            }
        HWND& hTip = state->hWndToolTip;
        // A control owned by another top window is replaced, for example when the mouse goes from
        // a frame to a dialog. Its tools die with it, so the recorded tool and hit are dropped
        // too.
        if (hTip != nullptr && (!::IsWindow(hTip) || ::GetWindow(hTip, GW_OWNER) != hOwner)) {
            if (::IsWindow(hTip)) ::DestroyWindow(hTip);
            hTip = nullptr;
            state->bLastInfo = FALSE;
            state->hWndLastHit = nullptr;
            state->nLastHit = -1;
        }
        if (hTip == nullptr) {
            hTip = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0,
                                     hOwner, nullptr, AfxGetInstanceHandle(), nullptr);
            if (hTip == nullptr) return;
            ::SendMessageW(hTip, TTM_ACTIVATE, FALSE, 0);
        }

        // The message's pt is in screen coordinates for client and non-client messages alike,
        // unlike lParam.
        CPoint point = pMsg->pt;
        ::ScreenToClient(m_hWnd, &point);
        TTTOOLINFOW tiHit{};
        tiHit.cbSize = sizeof(tiHit);
        INT_PTR nHit = OnToolHitTest(point, &tiHit);
        HWND hHitWnd = nHit == -1 ? nullptr : m_hWnd;
        // Both parts count: id 100 in one window and id 100 in another are different hits.
        if (state->nLastHit != nHit || state->hWndLastHit != hHitWnd) {
            if (nHit != -1) {
                TTTOOLINFOW ti = tiHit;
                if (m_nFlags & WF_TRACKINGTOOLTIPS) ti.uFlags |= TTF_TRACK;
                ::SendMessageW(hTip, TTM_ADDTOOLW, 0, (LPARAM)&ti);
                // TTS_ALWAYSTIP would let tips show in inactive windows, so activation is held
                // back here.
                if (IsTopParentActive()) {
                    ::SendMessageW(hTip, TTM_ACTIVATE, TRUE, 0);
                    if (m_nFlags & WF_TRACKINGTOOLTIPS) ::SendMessageW(hTip, TTM_TRACKACTIVATE, TRUE, (LPARAM)&ti);
                }
            } else {
                ::SendMessageW(hTip, TTM_ACTIVATE, FALSE, 0);
            }
            Relay(hTip, pMsg);
            // The old tool goes once the control has seen the move.
            if (state->bLastInfo && !(state->lastInfo.hwnd == tiHit.hwnd && state->lastInfo.uId == tiHit.uId))
                ::SendMessageW(hTip, TTM_DELTOOLW, 0, (LPARAM)&state->lastInfo);
            // Recorded only after the old tool was compared and removed, since lastInfo is
            // overwritten. After a miss, bLastInfo is FALSE and marks lastInfo as not usable.
            state->hWndLastHit = hHitWnd;
            state->nLastHit = nHit;
            state->lastInfo = tiHit;
            state->bLastInfo = nHit != -1;
        } else if (m_nFlags & WF_TRACKINGTOOLTIPS) {
            // A tracking tip does not follow the mouse by itself; it is moved on each message
            // while the hit stays the same.
            POINT pt;
            ::GetCursorPos(&pt);
            ::SendMessageW(hTip, TTM_TRACKPOSITION, 0, MAKELPARAM(pt.x, pt.y));
        } else if (nHit != -1) {
            Relay(hTip, pMsg);
        }
        // Spares the callback marker and string ids that come with a module handle. It runs after
        // TTM_ADDTOOLW, which needed the text.
        if (tiHit.lpszText != LPSTR_TEXTCALLBACKW && tiHit.hinst == nullptr && tiHit.lpszText != nullptr)
            std::free(tiHit.lpszText);  // text an override allocated with malloc
    } else if (m_nFlags & (WF_TOOLTIPS | WF_TRACKINGTOOLTIPS)) {
        if (handler() != this) return;
        bool keys = (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
                    (message >= WM_SYSKEYDOWN && message <= WM_SYSDEADCHAR);
        bool buttons = message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDOWN ||
                       message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDOWN || message == WM_MBUTTONDBLCLK ||
                       message == WM_NCLBUTTONDOWN || message == WM_NCLBUTTONDBLCLK || message == WM_NCRBUTTONDOWN ||
                       message == WM_NCRBUTTONDBLCLK || message == WM_NCMBUTTONDOWN || message == WM_NCMBUTTONDBLCLK;
        // Tracking tips stay up through keys and clicks.
        if (!(m_nFlags & WF_TRACKINGTOOLTIPS) && (keys || buttons)) CancelToolTips(keys);
    }
}

// ---------------------------------------------------------------- frames
BOOL CFrameWnd::OnToolTipText(UINT, NMHDR* pNMHDR, LRESULT* pResult) {
    if (pNMHDR->code != TTN_NEEDTEXTW) return FALSE;
    NMTTDISPINFOW* pTTT = (NMTTDISPINFOW*)pNMHDR;
    UINT_PTR nID = pNMHDR->idFrom;
    if (pTTT->uFlags & TTF_IDISHWND) nID = (UINT_PTR)::GetDlgCtrlID((HWND)nID);  // the tool is a window
    // Stays empty for id 0, which is still answered, with an empty tip.
    CString strTipText;
    if (nID != 0) {
        CString full;
        if (!full.LoadString((UINT)nID)) return FALSE;  // no string: someone else may answer
        // Part 1 is the text after the first newline: "Open a document\nOpen" gives "Open". A
        // string without a newline gives an empty tip.
        AfxExtractSubString(strTipText, full, 1, '\n');
    }
    ::lstrcpynW(pTTT->szText, strTipText, (int)(sizeof(pTTT->szText) / sizeof(pTTT->szText[0])));
    *pResult = 0;
    ::SetWindowPos(pNMHDR->hwndFrom, HWND_TOP, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOMOVE | SWP_NOOWNERZORDER);
    return TRUE;
}
