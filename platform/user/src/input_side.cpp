// The input side's answers to the window core (see user_internal.h).
#include "platform/user/src/input_internal.h"

// Asked for by the linker so that this file, and with it the input side,
// is in every program that uses the window library.
extern "C" void TavUserInputSide() {}

namespace tuser::input {

void WindowGone(Window* w, bool destroying) {
    if (w) in::InputWindowGone(w, destroying);
}

// Only top-level windows are activated: a child passes the call to the top-level window above it,
// and null does nothing. The false says the mouse did not cause it.
void Activate(Window* w) {
    if (Window* top = w ? TopLevelOf(w) : nullptr) in::ActivateWindow(top, false);
}

bool TakeTimer(Queue& q, HWND hwnd, UINT filterMin, UINT filterMax, bool remove, MSG* out) {
    return in::TakeTimer(q, hwnd, filterMin, filterMax, remove, out);
}

DWORD TimerWait(Queue& q) { return in::TimerWait(q); }

bool TimerMayBeDue() { return in::TimerMayBeDue(); }

// Runs the thread's mouse or keyboard hooks on a message about to be handed out; false means a
// hook swallowed it. A peek passes HC_NOREMOVE, so hooks can meet the same message again when it
// is removed.
bool FilterInput(Queue& q, MSG& msg, bool remove) {
    UINT m = msg.message;
    int code = remove ? HC_ACTION : HC_NOREMOVE;
    bool mouse = (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= WM_NCXBUTTONDBLCLK);
    bool key = m >= WM_KEYFIRST && m <= WM_KEYLAST;
    if (mouse && in::HasHooks(WH_MOUSE)) {
        MOUSEHOOKSTRUCTEX mh{};
        mh.base.pt = msg.pt;
        mh.base.hwnd = msg.hwnd;
        bool nc = m >= WM_NCMOUSEMOVE && m <= WM_NCXBUTTONDBLCLK;
        mh.base.wHitTestCode = nc ? (UINT)LOWORD(msg.wParam) : HTCLIENT;
        // These messages carry a wheel delta or X-button number in the high word of wParam. A
        // wheel wParam of 0x00780008 gives mouseData 0x00780000: the delta 120 stays, the key
        // flags in the low word go.
        if (m == WM_MOUSEWHEEL || m == WM_MOUSEHWHEEL || (m >= WM_XBUTTONDOWN && m <= WM_XBUTTONDBLCLK) ||
            (m >= WM_NCXBUTTONDOWN && m <= WM_NCXBUTTONDBLCLK))
            mh.mouseData = (DWORD)HIWORD(msg.wParam) << 16;
        if (in::RunHooks(WH_MOUSE, code, (WPARAM)m, (LPARAM)&mh)) {
            in::RunHooks(WH_CBT, HCBT_CLICKSKIPPED, (WPARAM)m, (LPARAM)&mh);
            return false;
        }
    } else if (key && in::HasHooks(WH_KEYBOARD)) {
        if (in::RunHooks(WH_KEYBOARD, code, msg.wParam, msg.lParam)) {
            in::RunHooks(WH_CBT, HCBT_KEYSKIPPED, msg.wParam, msg.lParam);
            return false;
        }
    }
    // A peeked message stays queued and will come by again, so the key state moves only on
    // removal.
    if (remove) in::ThreadSawInput(msg);
    return true;
}

// Forwarded input is routed first and then skips the hooks. Other messages reach the hooks by
// pointer, so a hook can rewrite the caller's message in place.
void GetMessageHook(MSG& msg, UINT remove) {
    if (in::TakeForwardedInput(msg, (remove & PM_REMOVE) != 0)) return;
    if (in::HasHooks(WH_GETMESSAGE)) in::RunHooks(WH_GETMESSAGE, HC_ACTION, (WPARAM)remove, (LPARAM)&msg);
}

void CallWndProcHook(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!in::HasHooks(WH_CALLWNDPROC)) return;
    // Hooks see a copy of the arguments, so changing it does not alter the message being sent.
    CWPSTRUCT cwp{lParam, wParam, msg, hwnd};
    in::RunHooks(WH_CALLWNDPROC, HC_ACTION, 1, (LPARAM)&cwp);
}

// True means a hook answered nonzero, which for CBT hooks refuses the operation; without hooks
// nothing is refused.
bool CbtHook(int code, WPARAM wParam, LPARAM lParam) {
    if (!in::HasHooks(WH_CBT)) return false;
    if (code == HCBT_CREATEWND) {
        // The window core passes the CREATESTRUCT; hooks see it inside CBT_CREATEWND.
        CBT_CREATEWNDW cw{(CREATESTRUCTW*)lParam, HWND_TOP};
        return in::RunHooks(WH_CBT, code, wParam, (LPARAM)&cw) != 0;
    }
    return in::RunHooks(WH_CBT, code, wParam, lParam) != 0;
}

void Disabled(Window* w) { in::WindowDisabled(w); }

bool WorkArea(const RECT& rc, RECT* work) {
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    if (!work || !GetMonitorInfoW(MonitorFromRect(&rc, MONITOR_DEFAULTTONEAREST), &mi)) return false;
    *work = mi.rcWork;
    return true;
}

void SetFocusTo(HWND hwnd) { ::SetFocus(hwnd); }

// True means a cursor was set. False leaves the current one alone, as for a client area whose
// class has no cursor.
bool DefaultCursor(Window* w, HCURSOR classCursor, int hitTest) {
    LPCWSTR id;
    switch (hitTest) {
    case HTCLIENT:
        if (!classCursor) return false;
        ::SetCursor(classCursor);
        return true;
    case HTERROR:
    case HTNOWHERE:
        return false;
    case HTLEFT: case HTRIGHT: id = IDC_SIZEWE; break;
    case HTTOP: case HTBOTTOM: id = IDC_SIZENS; break;
    case HTTOPLEFT: case HTBOTTOMRIGHT: id = IDC_SIZENWSE; break;
    case HTTOPRIGHT: case HTBOTTOMLEFT: id = IDC_SIZENESW; break;
    default: id = IDC_ARROW; break;
    }
    ::SetCursor(LoadCursorW(nullptr, id));
    return true;
}

void CancelMode(Window* w) {
    if (w && GetCapture() == w->handle) ReleaseCapture();
}

DWORD Now() { return (DWORD)TavClockNow(); }

POINT CursorPos() {
    POINT pt{0, 0};
    GetCursorPos(&pt);
    return pt;
}

}  // namespace tuser::input
