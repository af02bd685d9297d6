// The "msctls_updown32" window class: two arrow buttons that step a
// position within a range, ask the parent first (UDN_DELTAPOS), report it
// (WM_VSCROLL/WM_HSCROLL with SB_THUMBPOSITION) and can show it in a buddy
// window. A held button repeats under timers and speeds up as UDACCEL says.
#include "controls/controls.h"
#include "controls/updown.h"
#include "controls_internal.h"
#include "core/nls.h"

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr UINT_PTR kRepeatTimer = 0xFFFF5C20;
constexpr UINT kFirstDelay = 500;  // ms from the press to the first repeat
constexpr UINT kRepeat = 100;      // ms between repeats

enum Button { kNone = 0, kUp = 1, kDown = 2 };

struct UpDown {
    int min = 100, max = 0;  // the platform's default range runs backwards
    int pos = 0;
    int base = 10;
    HWND buddy = nullptr;
    std::vector<UDACCEL> accel{{0, 1}, {2, 5}, {5, 20}};
    int pressed = kNone;  // the button the left button went down on
    bool hot = false;     // the mouse is over the pressed button
    ULONGLONG pressTime = 0;
};

tavctl::WindowStateTable<UpDown> UpDownStates() { return {}; }
UpDown* FindUpDown(HWND h) { return tavctl::FindWindowState<UpDown>(h); }

using tavctl::Style;
bool Horizontal(HWND h) { return (Style(h) & UDS_HORZ) != 0; }

// The two buttons: up (right when horizontal) and down (left).
RECT ButtonRect(HWND h, int which) {
    RECT rc;
    GetClientRect(h, &rc);
    if (Horizontal(h)) {
        int mid = (rc.left + rc.right) / 2;
        return which == kUp ? RECT{mid, rc.top, rc.right, rc.bottom} : RECT{rc.left, rc.top, mid, rc.bottom};
    }
    int mid = (rc.top + rc.bottom) / 2;
    return which == kUp ? RECT{rc.left, rc.top, rc.right, mid} : RECT{rc.left, mid, rc.right, rc.bottom};
}

int ButtonAt(HWND h, POINT p) {
    RECT up = ButtonRect(h, kUp), down = ButtonRect(h, kDown);
    if (PtInRect(&up, p)) return kUp;
    if (PtInRect(&down, p)) return kDown;
    return kNone;
}

bool InRange(const UpDown& s, long long v) {
    return v >= std::min(s.min, s.max) && v <= std::max(s.min, s.max);
}
int Clamp(const UpDown& s, long long v) {
    return (int)std::clamp<long long>(v, std::min(s.min, s.max), std::max(s.min, s.max));
}

// ---------------------------------------------------------------- the buddy
bool IsSetBuddyInt(HWND h) { return (Style(h) & UDS_SETBUDDYINT) != 0; }

std::wstring Format(HWND h, const UpDown& s, int v) {
    wchar_t buf[64];
    if (s.base == 16) {
        swprintf(buf, 64, L"0x%04X", (unsigned)v);
        return buf;
    }
    swprintf(buf, 64, L"%d", v);
    std::wstring digits = buf;
    if (Style(h) & UDS_NOTHOUSANDS) return digits;
    wchar_t sep[8] = L",";
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, sep, 8);
    bool neg = !digits.empty() && digits[0] == L'-';
    std::wstring body = neg ? digits.substr(1) : digits;
    std::wstring out;
    for (size_t i = 0; i < body.size(); ++i) {
        if (i > 0 && (body.size() - i) % 3 == 0) out += sep;
        out += body[i];
    }
    return neg ? L"-" + out : out;
}

// The number in the buddy's text; false when it is not one.
bool ParseBuddy(HWND h, const UpDown& s, int* out) {
    if (!s.buddy || !IsWindow(s.buddy)) return false;
    wchar_t text[128] = {};
    GetWindowTextW(s.buddy, text, 128);
    std::wstring t;
    wchar_t sep[8] = L",";
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, sep, 8);
    for (const wchar_t* p = text; *p; ++p) {
        if (*p == L' ' || *p == sep[0]) continue;  // spaces and thousands separators
        t += *p;
    }
    if (t.empty()) return false;
    wchar_t* end = nullptr;
    long long v = (s.base == 16) ? wcstoll(t.c_str(), &end, 16) : wcstoll(t.c_str(), &end, 10);
    if (!end || *end || v < INT32_MIN || v > INT32_MAX) return false;
    *out = (int)v;
    return true;
}

void ShowInBuddy(HWND h, const UpDown& s) {
    if (!IsSetBuddyInt(h) || !s.buddy || !IsWindow(s.buddy)) return;
    std::wstring text = Format(h, s, s.pos);
    SetWindowTextW(s.buddy, text.c_str());
}

// The position, from the buddy's text when it shows it. False: the text is no number.
bool ReadPos(HWND h, UpDown& s) {
    if (!IsSetBuddyInt(h) || !s.buddy || !IsWindow(s.buddy)) return true;
    int v;
    if (!ParseBuddy(h, s, &v)) return false;
    if (InRange(s, v)) s.pos = v;
    return InRange(s, v);
}

void Step(HWND h, int button);

// The buddy's arrow keys step the control (UDS_ARROWKEYS).
// The link's data is the up-down control.
LRESULT CALLBACK BuddySubclass(HWND b, UINT msg, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR ref) {
    HWND ud = (HWND)ref;
    if (msg == WM_KEYDOWN && (w == VK_UP || w == VK_DOWN) && ud && IsWindow(ud) && IsWindowEnabled(ud)) {
        Step(ud, w == VK_UP ? kUp : kDown);
        return 0;
    }
    if (msg == WM_KEYUP && (w == VK_UP || w == VK_DOWN) && ud && IsWindow(ud)) {
        (void)tavctl::NotifyScroll(ud, !Horizontal(ud), SB_ENDSCROLL);
        return 0;
    }
    if (msg == WM_GETDLGCODE && ud) return DefSubclassProc(b, msg, w, l) | DLGC_WANTARROWS;
    if (msg == WM_NCDESTROY) RemoveWindowSubclass(b, BuddySubclass, 0);
    return DefSubclassProc(b, msg, w, l);
}

// The up-down control whose arrow keys the buddy passes on, or null.
HWND BuddyOwner(HWND buddy) {
    DWORD_PTR ref = 0;
    return GetWindowSubclass(buddy, BuddySubclass, 0, &ref) ? (HWND)ref : nullptr;
}

void Unhook(HWND h, HWND buddy) {
    if (!buddy || !IsWindow(buddy) || BuddyOwner(buddy) != h) return;
    RemoveWindowSubclass(buddy, BuddySubclass, 0);
}

// Places the control against its buddy (UDS_ALIGNRIGHT/LEFT), narrowing the buddy.
void Align(HWND h, HWND buddy) {
    DWORD st = Style(h);
    if (!(st & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) || !buddy) return;
    RECT br;
    GetWindowRect(buddy, &br);
    HWND parent = GetParent(h);
    MapWindowPoints(nullptr, parent, (LPPOINT)&br, 2);
    RECT mine;
    GetWindowRect(h, &mine);
    int cx = mine.right - mine.left;
    if (cx <= 0) cx = GetSystemMetrics(SM_CXVSCROLL);
    int bw = std::max(0L, (long)(br.right - br.left - cx));
    int cy = br.bottom - br.top;
    if (st & UDS_ALIGNRIGHT) {
        SetWindowPos(buddy, nullptr, br.left, br.top, bw, cy, SWP_NOZORDER | SWP_NOACTIVATE);
        SetWindowPos(h, nullptr, br.left + bw, br.top, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        SetWindowPos(buddy, nullptr, br.left + cx, br.top, bw, cy, SWP_NOZORDER | SWP_NOACTIVATE);
        SetWindowPos(h, nullptr, br.left, br.top, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

HWND SetBuddy(HWND h, HWND buddy) {
    UpDown* s = FindUpDown(h);
    if (!s) return nullptr;
    HWND old = s->buddy;
    if (old != buddy) Unhook(h, old);
    s->buddy = (buddy && IsWindow(buddy)) ? buddy : nullptr;
    if (!s->buddy) return old;
    if ((Style(h) & UDS_ARROWKEYS) && old != buddy && !BuddyOwner(buddy))
        SetWindowSubclass(buddy, BuddySubclass, 0, (DWORD_PTR)h);
    // The buddy keeps its text: it may hold a value the position has not caught up with.
    Align(h, buddy);
    return old;
}

// ---------------------------------------------------------------- stepping
UINT Increment(const UpDown& s) {
    if (s.accel.empty()) return 1;
    ULONGLONG held = s.pressed ? (GetTickCount64() - s.pressTime) / 1000 : 0;
    UINT inc = s.accel[0].nInc;
    for (const UDACCEL& a : s.accel)
        if (held >= a.nSec) inc = a.nInc;
    return inc;
}

// One step of a button: the parent may refuse it; the position wraps or
// stops at the ends of the range.
void Step(HWND h, int button) {
    UpDown* s = FindUpDown(h);
    if (!s || button == kNone) return;
    ReadPos(h, *s);
    int inc = (int)Increment(*s);
    // The up button moves toward the maximum, which may lie below the minimum.
    int delta = (button == kUp) == (s->max >= s->min) ? inc : -inc;
    NMUPDOWN nm{};
    nm.iPos = s->pos;
    nm.iDelta = delta;
    tavctl::Sent asked = tavctl::Notify(h, UDN_DELTAPOS, &nm.hdr);
    if (!asked.alive || asked.result) return;
    long long next = (long long)s->pos + delta;
    int lo = std::min(s->min, s->max), hi = std::max(s->min, s->max);
    if (!InRange(*s, next)) {
        if (Style(h) & UDS_WRAP) next = next > hi ? lo : hi;
        else next = Clamp(*s, next);
    }
    if ((int)next == s->pos) return;
    s->pos = (int)next;
    ShowInBuddy(h, *s);
    InvalidateRect(h, nullptr, FALSE);
    (void)tavctl::NotifyScroll(h, !Horizontal(h), SB_THUMBPOSITION, (WORD)next);
}

void EndPress(HWND h, bool notify) {
    UpDown* s = FindUpDown(h);
    if (!s || !s->pressed) return;
    s->pressed = kNone;
    s->hot = false;
    KillTimer(h, kRepeatTimer);
    if (GetCapture() == h) ReleaseCapture();
    InvalidateRect(h, nullptr, FALSE);
    if (notify) (void)tavctl::NotifyScroll(h, !Horizontal(h), SB_ENDSCROLL);
}

void PaintUpDown(HWND h, HDC dc) {
    UpDown* s = FindUpDown(h);
    if (!s) return;
    bool horz = Horizontal(h), enabled = IsWindowEnabled(h);
    for (int b : {kUp, kDown}) {
        RECT r = ButtonRect(h, b);
        UINT kind = b == kUp ? (horz ? DFCS_SCROLLRIGHT : DFCS_SCROLLUP) : (horz ? DFCS_SCROLLLEFT : DFCS_SCROLLDOWN);
        if (s->pressed == b && s->hot) kind |= DFCS_PUSHED;
        if (!enabled) kind |= DFCS_INACTIVE;
        DrawFrameControl(dc, &r, DFC_SCROLL, kind);
    }
}

LRESULT CALLBACK UpDownProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    switch (msg) {
    case WM_NCCREATE:
        UpDownStates()[h] = UpDown{};
        break;
    case WM_CREATE:
        if (Style(h) & UDS_AUTOBUDDY) SetBuddy(h, GetWindow(h, GW_HWNDPREV));
        return 0;
    case WM_DESTROY: {
        UpDown* s = FindUpDown(h);
        if (s) Unhook(h, s->buddy);
        break;
    }
    case WM_NCDESTROY:
        UpDownStates().erase(h);
        break;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        return tavctl::PaintWindow(h, PaintUpDown);
    case WM_PRINTCLIENT:
        if (l & PRF_CLIENT) PaintUpDown(h, (HDC)w);
        return 0;
    case WM_ENABLE:
        InvalidateRect(h, nullptr, FALSE);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        UpDown* s = FindUpDown(h);
        int b = ButtonAt(h, POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)});
        if (!s || b == kNone || s->pressed) return 0;
        if (s->buddy && IsWindow(s->buddy) && GetFocus() != s->buddy) SetFocus(s->buddy);
        if (!(s = FindUpDown(h))) return 0;
        SetCapture(h);
        s->pressed = b;
        s->hot = true;
        s->pressTime = GetTickCount64();
        InvalidateRect(h, nullptr, FALSE);
        Step(h, b);
        if (FindUpDown(h) && FindUpDown(h)->pressed) SetTimer(h, kRepeatTimer, kFirstDelay, nullptr);
        return 0;
    }
    case WM_MOUSEMOVE: {
        UpDown* s = FindUpDown(h);
        if (!s || !s->pressed) return 0;
        bool hot = ButtonAt(h, POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)}) == s->pressed;
        if (hot != s->hot) {
            s->hot = hot;
            InvalidateRect(h, nullptr, FALSE);
        }
        return 0;
    }
    case WM_LBUTTONUP:
        EndPress(h, true);
        return 0;
    case WM_CAPTURECHANGED:
        if ((HWND)l != h) EndPress(h, true);
        return 0;
    case WM_CANCELMODE:
        EndPress(h, true);
        break;
    case WM_TIMER:
        if (w == kRepeatTimer) {
            UpDown* s = FindUpDown(h);
            if (!s || !s->pressed) {
                KillTimer(h, kRepeatTimer);
                return 0;
            }
            SetTimer(h, kRepeatTimer, kRepeat, nullptr);  // from the first delay on, the repeat rate
            if (s->hot) Step(h, s->pressed);
            return 0;
        }
        break;
    case WM_KEYDOWN:
        if ((Style(h) & UDS_ARROWKEYS) && (w == VK_UP || w == VK_DOWN)) {
            Step(h, w == VK_UP ? kUp : kDown);
            return 0;
        }
        break;
    case WM_KEYUP:
        if ((Style(h) & UDS_ARROWKEYS) && (w == VK_UP || w == VK_DOWN)) {
            (void)tavctl::NotifyScroll(h, !Horizontal(h), SB_ENDSCROLL);
            return 0;
        }
        break;

    case UDM_SETRANGE:
    case UDM_SETRANGE32: {
        UpDown* s = FindUpDown(h);
        if (!s) return 0;
        if (msg == UDM_SETRANGE) {
            s->max = (short)LOWORD(l);
            s->min = (short)HIWORD(l);
        } else {
            s->min = (int)w;
            s->max = (int)l;
        }
        s->pos = Clamp(*s, s->pos);
        return 0;
    }
    case UDM_GETRANGE: {
        UpDown* s = FindUpDown(h);
        return s ? MAKELONG((WORD)s->max, (WORD)s->min) : 0;
    }
    case UDM_GETRANGE32: {
        UpDown* s = FindUpDown(h);
        if (s && w) *(int*)w = s->min;
        if (s && l) *(int*)l = s->max;
        return 0;
    }
    case UDM_SETPOS:
    case UDM_SETPOS32: {
        UpDown* s = FindUpDown(h);
        if (!s) return 0;
        int old = s->pos;
        s->pos = Clamp(*s, msg == UDM_SETPOS ? (short)LOWORD(l) : (int)l);
        ShowInBuddy(h, *s);
        InvalidateRect(h, nullptr, FALSE);
        return msg == UDM_SETPOS ? (LRESULT)(WORD)old : (LRESULT)old;
    }
    case UDM_GETPOS: {
        UpDown* s = FindUpDown(h);
        if (!s) return MAKELONG(0, 1);
        bool ok = ReadPos(h, *s);
        return MAKELONG((WORD)s->pos, ok ? 0 : 1);
    }
    case UDM_GETPOS32: {
        UpDown* s = FindUpDown(h);
        if (!s) return 0;
        bool ok = ReadPos(h, *s);
        if (l) *(BOOL*)l = ok ? FALSE : TRUE;
        return s->pos;
    }
    case UDM_SETBUDDY:
        return (LRESULT)SetBuddy(h, (HWND)w);
    case UDM_GETBUDDY: {
        UpDown* s = FindUpDown(h);
        return s ? (LRESULT)s->buddy : 0;
    }
    case UDM_SETACCEL: {
        UpDown* s = FindUpDown(h);
        if (!s || (w && !l)) return FALSE;
        s->accel.assign((const UDACCEL*)l, (const UDACCEL*)l + w);
        return TRUE;
    }
    case UDM_GETACCEL: {
        UpDown* s = FindUpDown(h);
        if (!s) return 0;
        size_t n = std::min<size_t>(w, s->accel.size());
        if (l) std::copy(s->accel.begin(), s->accel.begin() + (long)n, (UDACCEL*)l);
        return (LRESULT)s->accel.size();
    }
    case UDM_SETBASE: {
        UpDown* s = FindUpDown(h);
        if (!s || (w != 10 && w != 16)) return 0;
        int old = s->base;
        s->base = (int)w;
        ShowInBuddy(h, *s);
        return old;
    }
    case UDM_GETBASE: {
        UpDown* s = FindUpDown(h);
        return s ? s->base : 0;
    }
    default:
        break;
    }
    return tavctl::DefControlProc(h, msg, w, l);
}

}  // namespace

namespace tavctl {

BOOL RegisterUpDown() { return RegisterControlClass(UPDOWN_CLASSW, UpDownProc); }

}  // namespace tavctl
