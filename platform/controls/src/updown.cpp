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

namespace tavupdown {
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

// UDS_SETBUDDYINT: the buddy shows the position. An edit buddy tells its
// parent of the change, which may be the up-down's too: false when that
// destroyed the control.
[[nodiscard]] bool ShowInBuddy(HWND h, const UpDown& s) {
    if (!IsSetBuddyInt(h) || !s.buddy || !IsWindow(s.buddy)) return true;
    std::wstring text = Format(h, s, s.pos);
    SetWindowTextW(s.buddy, text.c_str());
    return IsWindow(h) != FALSE;
}

// The position, from the buddy's text when it shows it. False: the text is no number.
bool ReadPos(HWND h, UpDown& s) {
    if (!IsSetBuddyInt(h) || !s.buddy || !IsWindow(s.buddy)) return true;
    int v;
    if (!ParseBuddy(h, s, &v)) return false;
    if (InRange(s, v)) s.pos = v;
    return InRange(s, v);
}

[[nodiscard]] bool Step(HWND h, UpDown& s, int button);

// The buddy's arrow keys step the control (UDS_ARROWKEYS).
// The link's data is the up-down control.
LRESULT CALLBACK BuddySubclass(HWND b, UINT msg, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR ref) {
    HWND ud = (HWND)ref;
    if (msg == WM_KEYDOWN && (w == VK_UP || w == VK_DOWN) && ud && IsWindowEnabled(ud)) {
        if (UpDown* s = FindUpDown(ud)) (void)Step(ud, *s, w == VK_UP ? kUp : kDown);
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
// stops at the ends of the range. False when the parent destroyed the control.
bool Step(HWND h, UpDown& s, int button) {
    if (button == kNone) return true;
    ReadPos(h, s);
    int inc = (int)Increment(s);
    // The up button moves toward the maximum, which may lie below the minimum.
    int delta = (button == kUp) == (s.max >= s.min) ? inc : -inc;
    NMUPDOWN nm{};
    nm.iPos = s.pos;
    nm.iDelta = delta;
    tavctl::Sent asked = tavctl::Notify(h, UDN_DELTAPOS, &nm.hdr);
    if (!asked.alive) return false;
    if (asked.result) return true;
    long long next = (long long)s.pos + delta;
    int lo = std::min(s.min, s.max), hi = std::max(s.min, s.max);
    if (!InRange(s, next)) {
        if (Style(h) & UDS_WRAP) next = next > hi ? lo : hi;
        else next = Clamp(s, next);
    }
    if ((int)next == s.pos) return true;
    s.pos = (int)next;
    if (!ShowInBuddy(h, s)) return false;
    InvalidateRect(h, nullptr, FALSE);
    return tavctl::NotifyScroll(h, !Horizontal(h), SB_THUMBPOSITION, (WORD)next).alive;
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

// ---------------------------------------------------------------- window messages
// A press on a button steps at once (the buddy takes the focus first) and
// repeats after a delay while held.
void OnButtonDown(HWND h, UpDown& s, POINT pt) {
    int b = ButtonAt(h, pt);
    if (b == kNone || s.pressed) return;
    if (s.buddy && IsWindow(s.buddy) && GetFocus() != s.buddy) SetFocus(s.buddy);
    if (!IsWindow(h)) return;
    SetCapture(h);
    s.pressed = b;
    s.hot = true;
    s.pressTime = GetTickCount64();
    InvalidateRect(h, nullptr, FALSE);
    if (Step(h, s, b) && s.pressed) SetTimer(h, kRepeatTimer, kFirstDelay, nullptr);
}

// The pressed button looks pressed while the mouse is over it.
void OnMouseMove(HWND h, UpDown& s, POINT pt) {
    if (!s.pressed) return;
    bool hot = ButtonAt(h, pt) == s.pressed;
    if (hot == s.hot) return;
    s.hot = hot;
    InvalidateRect(h, nullptr, FALSE);
}

// From the first delay on, the repeat rate.
bool OnTimer(HWND h, UpDown& s, UINT_PTR id) {
    if (id != kRepeatTimer) return false;
    if (!s.pressed) {
        KillTimer(h, kRepeatTimer);
        return true;
    }
    SetTimer(h, kRepeatTimer, kRepeat, nullptr);
    if (s.hot) (void)Step(h, s, s.pressed);
    return true;
}

// UDS_ARROWKEYS: the up and down keys step; false for other keys.
bool OnKeyDown(HWND h, UpDown& s, WPARAM vk) {
    if (!(Style(h) & UDS_ARROWKEYS) || (vk != VK_UP && vk != VK_DOWN)) return false;
    (void)Step(h, s, vk == VK_UP ? kUp : kDown);
    return true;
}

bool OnKeyUp(HWND h, WPARAM vk) {
    if (!(Style(h) & UDS_ARROWKEYS) || (vk != VK_UP && vk != VK_DOWN)) return false;
    (void)tavctl::NotifyScroll(h, !Horizontal(h), SB_ENDSCROLL);
    return true;
}

// ---------------------------------------------------------------- up-down messages (UDM_)
LRESULT OnSetRange(UpDown& s, int min, int max) {
    s.min = min;
    s.max = max;
    s.pos = Clamp(s, s.pos);
    return 0;
}

LRESULT OnGetRange32(const UpDown& s, int* min, int* max) {
    if (min) *min = s.min;
    if (max) *max = s.max;
    return 0;
}

// Answers the old position (its 16 bits for UDM_SETPOS).
int OnSetPos(HWND h, UpDown& s, int pos) {
    int old = s.pos;
    s.pos = Clamp(s, pos);
    if (ShowInBuddy(h, s)) InvalidateRect(h, nullptr, FALSE);
    return old;
}

// The position in the low word, TRUE in the high word when the buddy's text is no number.
LRESULT OnGetPos(HWND h, UpDown& s) {
    bool ok = ReadPos(h, s);
    return MAKELONG((WORD)s.pos, ok ? 0 : 1);
}

LRESULT OnGetPos32(HWND h, UpDown& s, BOOL* failed) {
    bool ok = ReadPos(h, s);
    if (failed) *failed = ok ? FALSE : TRUE;
    return s.pos;
}

LRESULT OnSetAccel(UpDown& s, size_t n, const UDACCEL* accel) {
    if (n && !accel) return FALSE;
    s.accel.assign(accel, accel + n);
    return TRUE;
}

LRESULT OnGetAccel(const UpDown& s, size_t n, UDACCEL* out) {
    n = std::min(n, s.accel.size());
    if (out) std::copy(s.accel.begin(), s.accel.begin() + (long)n, out);
    return (LRESULT)s.accel.size();
}

// Base 10 or 16; answers the old one.
LRESULT OnSetBase(HWND h, UpDown& s, int base) {
    if (base != 10 && base != 16) return 0;
    int old = s.base;
    s.base = base;
    (void)ShowInBuddy(h, s);
    return old;
}

// ---------------------------------------------------------------- the window procedure
LRESULT CALLBACK UpDownProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    UpDown* p = tavctl::ProcState<UpDown>(h, msg);
    if (!p) return DefWindowProcW(h, msg, w, l);
    UpDown& s = *p;
    switch (msg) {
    case WM_CREATE:
        if (Style(h) & UDS_AUTOBUDDY) SetBuddy(h, GetWindow(h, GW_HWNDPREV));
        return 0;
    case WM_DESTROY: Unhook(h, s.buddy); break;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: return tavctl::PaintWindow(h, PaintUpDown);
    case WM_PRINTCLIENT:
        if (l & PRF_CLIENT) PaintUpDown(h, (HDC)w);
        return 0;
    case WM_ENABLE: InvalidateRect(h, nullptr, FALSE); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: OnButtonDown(h, s, tavctl::PointOf(l)); return 0;
    case WM_MOUSEMOVE: OnMouseMove(h, s, tavctl::PointOf(l)); return 0;
    case WM_LBUTTONUP: EndPress(h, true); return 0;
    case WM_CAPTURECHANGED:
        if ((HWND)l != h) EndPress(h, true);
        return 0;
    case WM_CANCELMODE: EndPress(h, true); break;
    case WM_TIMER:
        if (OnTimer(h, s, (UINT_PTR)w)) return 0;
        break;
    case WM_KEYDOWN:
        if (OnKeyDown(h, s, w)) return 0;
        break;
    case WM_KEYUP:
        if (OnKeyUp(h, w)) return 0;
        break;

    case UDM_SETRANGE: return OnSetRange(s, (short)HIWORD(l), (short)LOWORD(l));
    case UDM_SETRANGE32: return OnSetRange(s, (int)w, (int)l);
    case UDM_GETRANGE: return MAKELONG((WORD)s.max, (WORD)s.min);
    case UDM_GETRANGE32: return OnGetRange32(s, (int*)w, (int*)l);
    case UDM_SETPOS: return (LRESULT)(WORD)OnSetPos(h, s, (short)LOWORD(l));
    case UDM_SETPOS32: return OnSetPos(h, s, (int)l);
    case UDM_GETPOS: return OnGetPos(h, s);
    case UDM_GETPOS32: return OnGetPos32(h, s, (BOOL*)l);
    case UDM_SETBUDDY: return (LRESULT)SetBuddy(h, (HWND)w);
    case UDM_GETBUDDY: return (LRESULT)s.buddy;
    case UDM_SETACCEL: return OnSetAccel(s, (size_t)w, (const UDACCEL*)l);
    case UDM_GETACCEL: return OnGetAccel(s, (size_t)w, (UDACCEL*)l);
    case UDM_SETBASE: return OnSetBase(h, s, (int)w);
    case UDM_GETBASE: return s.base;
    }
    return tavctl::DefControlProc(h, msg, w, l);
}

}  // namespace
}  // namespace tavupdown

namespace tavctl {

BOOL RegisterUpDown() { return RegisterControlClass(UPDOWN_CLASSW, tavupdown::UpDownProc); }

}  // namespace tavctl
