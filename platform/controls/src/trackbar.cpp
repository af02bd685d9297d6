// The "msctls_trackbar32" window class: a thumb slid along a channel by the
// mouse or the keyboard, with tick marks and a selection range. Changes of
// the position are reported to the parent as WM_HSCROLL (WM_VSCROLL with
// TBS_VERT) carrying TB_ codes and the control's handle.
#include "controls/controls.h"
#include "controls/trackbar.h"
#include "controls_internal.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace tavtrackbar {
namespace {

constexpr UINT_PTR kTrackRepeatTimer = 0xFFFF5C40;
constexpr UINT kTrackFirstDelay = 500;
constexpr UINT kTrackRepeat = 100;
constexpr int kChannelMargin = 8;         // channel ends from the control's ends
constexpr int kThumbLength = 20;   // across the channel, unless TBS_FIXEDLENGTH sets another
constexpr int kTicLength = 3;

struct Trackbar {
    int min = 0, max = 100;
    int pos = 0;
    int line = 1;
    int page = 20;
    bool pageSet = false;          // TBM_SETPAGESIZE was used; otherwise a fifth of the range
    int freq = 1;
    std::vector<DWORD> tics;       // explicit tics, sorted, strictly inside the range
    int selStart = 0, selEnd = 0;
    int thumbLength = kThumbLength;
    HWND buddyLeft = nullptr, buddyRight = nullptr;
    // Mouse.
    bool dragging = false;
    int grab = 0;                  // where the thumb was taken, from its leading edge
    int paging = -1;               // TB_PAGEUP/TB_PAGEDOWN while held on the channel, else -1
    int pageTarget = 0;            // the pixel the paging moves toward
    bool pressed = false;
    bool focused = false;
};

Trackbar* FindTrackbar(HWND h) { return tavctl::FindWindowState<Trackbar>(h); }

using tavctl::Style;
bool Vertical(HWND h) { return (Style(h) & TBS_VERT) != 0; }

// Geometry along the bar ("along") and across it ("across"), made into
// rectangles for the orientation at the end.
struct Geo {
    bool vert = false;
    int chanStart = 0, chanEnd = 0;     // along
    int chanTop = 0, chanBottom = 0;    // across
    int thumbAcross0 = 0, thumbAcross1 = 0;
    int thumbW = 0;                     // thumb along the bar
    int thumbStart = 0;                 // along
    RECT Rect(int a0, int a1, int c0, int c1) const { return vert ? RECT{c0, a0, c1, a1} : RECT{a0, c0, a1, c1}; }
    RECT Channel() const { return Rect(chanStart, chanEnd, chanTop, chanBottom); }
    RECT Thumb() const { return Rect(thumbStart, thumbStart + thumbW, thumbAcross0, thumbAcross1); }
};

long long Span(const Trackbar& t) { return (long long)t.max - t.min; }  // may exceed int

// a * num / den rounded to the nearest, for any 32-bit inputs.
long long Scale(long long a, long long num, long long den) {
    if (den == 0) return 0;
    long double v = (long double)a * num / den;
    return (long long)(v < 0 ? v - 0.5L : v + 0.5L);
}

Geo Compute(HWND h, const Trackbar& t) {
    Geo g;
    g.vert = Vertical(h);
    RECT rc;
    GetClientRect(h, &rc);
    int len = g.vert ? rc.bottom - rc.top : rc.right - rc.left;
    int cross = g.vert ? rc.right - rc.left : rc.bottom - rc.top;
    DWORD st = Style(h);
    int thumb = (st & TBS_FIXEDLENGTH) ? t.thumbLength : std::min(kThumbLength, std::max(4, cross - 4));
    bool ticsBefore = !(st & TBS_NOTICKS) && (st & (TBS_TOP | TBS_BOTH));
    g.thumbAcross0 = 2 + (ticsBefore ? kTicLength + 3 : 0);
    g.thumbAcross1 = g.thumbAcross0 + thumb;
    g.chanStart = kChannelMargin;
    g.chanEnd = std::max(g.chanStart, len - kChannelMargin);
    int mid = (g.thumbAcross0 + g.thumbAcross1) / 2;
    g.chanTop = mid - 2;
    g.chanBottom = mid + 2;
    g.thumbW = thumb / 2 + 1;
    int room = g.chanEnd - g.chanStart - g.thumbW;
    g.thumbStart = g.chanStart + (Span(t) > 0 && room > 0 ? (int)Scale(room, (long long)t.pos - t.min, Span(t)) : 0);
    return g;
}

// Pixel (along) of a value's tic.
int TicPixel(const Geo& g, const Trackbar& t, int v) {
    int room = g.chanEnd - g.chanStart - g.thumbW;
    return g.chanStart + g.thumbW / 2 + (Span(t) > 0 && room > 0 ? (int)Scale(room, (long long)v - t.min, Span(t)) : 0);
}

// The value whose thumb starts at `lead` (along).
int ValueAt(const Geo& g, const Trackbar& t, int lead) {
    int room = g.chanEnd - g.chanStart - g.thumbW;
    if (room <= 0 || Span(t) <= 0) return t.min;
    return (int)std::clamp<long long>(t.min + Scale(lead - g.chanStart, Span(t), room), t.min, t.max);
}

int PageSize(const Trackbar& t) { return t.pageSet ? t.page : (int)std::max<long long>(1, Span(t) / 5); }

using tavctl::Redraw;

tavctl::Sent NotifyTrack(HWND h, WORD code, int pos = 0) {
    bool withPos = code == TB_THUMBTRACK || code == TB_THUMBPOSITION;
    return tavctl::NotifyScroll(h, Vertical(h), code, withPos ? (WORD)pos : 0);
}

// Moves the position; true when it changed.
bool SetPos(HWND h, Trackbar& t, long long v) {
    int next = (int)std::clamp<long long>(v, t.min, std::max(t.min, t.max));
    if (next == t.pos) return false;
    t.pos = next;
    Redraw(h);
    return true;
}

void RebuildAutoTics(HWND h, Trackbar& t) {
    if (!(Style(h) & TBS_AUTOTICKS)) return;
    t.tics.clear();
    if (t.freq <= 0) return;
    for (long long v = (long long)t.min + t.freq; v < t.max; v += t.freq) t.tics.push_back((DWORD)(int)v);
}

void PaintTrackbar(HWND h, HDC dc) {
    Trackbar* tp = FindTrackbar(h);
    if (!tp) return;
    const Trackbar& t = *tp;
    DWORD st = Style(h);
    RECT rc;
    GetClientRect(h, &rc);
    tavctl::Asked<HBRUSH> bk = tavctl::ParentBrush(h, WM_CTLCOLORSTATIC, dc);
    if (!bk.alive) return;  // the parent destroyed the control
    FillRect(dc, &rc, bk.value ? bk.value : GetSysColorBrush(COLOR_3DFACE));
    Geo g = Compute(h, t);
    RECT chan = g.Channel();
    DrawEdge(dc, &chan, EDGE_SUNKEN, BF_RECT);
    if ((st & TBS_ENABLESELRANGE) && t.selEnd > t.selStart) {
        int a = TicPixel(g, t, std::clamp(t.selStart, t.min, t.max));
        int b = TicPixel(g, t, std::clamp(t.selEnd, t.min, t.max));
        RECT sel = g.Rect(a, b + 1, g.chanTop + 1, g.chanBottom - 1);
        FillRect(dc, &sel, GetSysColorBrush(COLOR_HIGHLIGHT));
    }
    if (!(st & TBS_NOTICKS)) {
        HBRUSH ink = GetSysColorBrush(COLOR_BTNTEXT);
        bool before = (st & (TBS_TOP | TBS_BOTH)) != 0;
        bool after = !(st & TBS_TOP) || (st & TBS_BOTH);
        auto tic = [&](int v, int extra) {
            int a = TicPixel(g, t, v);
            if (after) {
                RECT r = g.Rect(a, a + 1, g.thumbAcross1 + 2, g.thumbAcross1 + 2 + kTicLength + extra);
                FillRect(dc, &r, ink);
            }
            if (before) {
                RECT r = g.Rect(a, a + 1, g.thumbAcross0 - 2 - kTicLength - extra, g.thumbAcross0 - 2);
                FillRect(dc, &r, ink);
            }
        };
        tic(t.min, 1);
        tic(t.max, 1);
        for (DWORD v : t.tics) tic((int)v, 0);
    }
    if (!(st & TBS_NOTHUMB)) {
        RECT th = g.Thumb();
        DrawEdge(dc, &th, t.dragging ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE);
    }
    if (t.focused) {
        RECT f = rc;
        DrawFocusRect(dc, &f);
    }
}

// A page step toward the point the button is held on, while the thumb has
// not reached it; false when the parent destroyed the control on hearing of it.
[[nodiscard]] bool PageStep(HWND h, Trackbar& t) {
    if (t.paging < 0) return true;
    Geo g = Compute(h, t);
    bool before = t.pageTarget < g.thumbStart;
    bool beyond = t.pageTarget >= g.thumbStart + g.thumbW;
    if ((t.paging == TB_PAGEUP && !before) || (t.paging == TB_PAGEDOWN && !beyond)) return true;
    int page = PageSize(t);
    return !SetPos(h, t, (long long)t.pos + (t.paging == TB_PAGEUP ? -page : page)) ||
           NotifyTrack(h, (WORD)t.paging).alive;
}

void EndMouse(HWND h) {
    Trackbar* t = FindTrackbar(h);
    if (!t || !t->pressed) return;
    bool dragged = t->dragging;
    t->pressed = false;
    t->dragging = false;
    t->paging = -1;
    KillTimer(h, kTrackRepeatTimer);
    if (GetCapture() == h) ReleaseCapture();
    Redraw(h);
    if (dragged && !NotifyTrack(h, TB_THUMBPOSITION, t->pos).alive) return;
    (void)NotifyTrack(h, TB_ENDTRACK);
}

int KeyCode(HWND h, WPARAM vk) {
    switch (vk) {
    case VK_LEFT:
    case VK_UP: return TB_LINEUP;
    case VK_RIGHT:
    case VK_DOWN: return TB_LINEDOWN;
    case VK_PRIOR: return TB_PAGEUP;
    case VK_NEXT: return TB_PAGEDOWN;
    case VK_HOME: return TB_TOP;
    case VK_END: return TB_BOTTOM;
    default: return -1;
    }
}

// ---------------------------------------------------------------- window messages
void OnFocus(HWND h, Trackbar& t, bool gained) {
    t.focused = gained;
    Redraw(h);
}

// A press on the thumb drags it; on the channel it pages toward the press,
// again and again while held.
void OnButtonDown(HWND h, Trackbar& t, POINT p) {
    if (GetFocus() != h) SetFocus(h);
    if (!IsWindow(h) || t.pressed) return;
    Geo g = Compute(h, t);
    int along = g.vert ? p.y : p.x;
    RECT thumb = g.Thumb();
    SetCapture(h);
    t.pressed = true;
    if (!(Style(h) & TBS_NOTHUMB) && PtInRect(&thumb, p)) {
        t.dragging = true;
        t.grab = along - g.thumbStart;
        Redraw(h);
        return;
    }
    t.paging = along < g.thumbStart ? TB_PAGEUP : TB_PAGEDOWN;
    t.pageTarget = along;
    if (PageStep(h, t) && t.pressed) SetTimer(h, kTrackRepeatTimer, kTrackFirstDelay, nullptr);
}

void OnMouseMove(HWND h, Trackbar& t, POINT p) {
    if (!t.pressed) return;
    Geo g = Compute(h, t);
    int along = g.vert ? p.y : p.x;
    if (!t.dragging)
        t.pageTarget = along;
    else if (SetPos(h, t, ValueAt(g, t, along - t.grab)))
        (void)NotifyTrack(h, TB_THUMBTRACK, t.pos);
}

bool OnTimer(HWND h, Trackbar& t, UINT_PTR id) {
    if (id != kTrackRepeatTimer) return false;
    SetTimer(h, kTrackRepeatTimer, kTrackRepeat, nullptr);
    (void)PageStep(h, t);
    return true;
}

// The keys step by a line or a page, or go to an end; false: not a key of the control.
bool OnKeyDown(HWND h, Trackbar& t, WPARAM vk) {
    int code = KeyCode(h, vk);
    if (code < 0) return false;
    long long next = t.pos;
    switch (code) {
    case TB_LINEUP: next -= t.line; break;
    case TB_LINEDOWN: next += t.line; break;
    case TB_PAGEUP: next -= PageSize(t); break;
    case TB_PAGEDOWN: next += PageSize(t); break;
    case TB_TOP: next = t.min; break;
    case TB_BOTTOM: next = t.max; break;
    }
    if (SetPos(h, t, next)) (void)NotifyTrack(h, (WORD)code);
    return true;
}

// ---------------------------------------------------------------- trackbar messages (TBM_)
LRESULT OnSetPos(HWND h, Trackbar& t, bool redraw, int pos) {
    if (redraw) SetPos(h, t, pos);
    return 0;
}

// The range, from either end; the position and the automatic tics follow.
LRESULT OnSetRange(HWND h, Trackbar& t, int min, int max, bool redraw) {
    t.min = min;
    t.max = max;
    if (t.max < t.min) t.max = t.min;
    t.pos = std::clamp(t.pos, t.min, t.max);
    RebuildAutoTics(h, t);
    if (redraw) Redraw(h);
    return 0;
}

LRESULT OnSetLineSize(Trackbar& t, int line) {
    int old = t.line;
    t.line = line;
    return old;
}

LRESULT OnSetPageSize(Trackbar& t, int page) {
    int old = PageSize(t);
    t.page = page;
    t.pageSet = true;
    return old;
}

LRESULT OnSetTicFreq(HWND h, Trackbar& t, int freq) {
    t.freq = freq;
    RebuildAutoTics(h, t);
    Redraw(h);
    return 0;
}

// A tic strictly inside the range; the tics stay sorted and single.
LRESULT OnSetTic(HWND h, Trackbar& t, int v) {
    if (v <= t.min || v >= t.max) return FALSE;
    auto it = std::lower_bound(t.tics.begin(), t.tics.end(), (DWORD)v, [](DWORD a, DWORD b) { return (int)a < (int)b; });
    if (it == t.tics.end() || (int)*it != v) t.tics.insert(it, (DWORD)v);
    Redraw(h);
    return TRUE;
}

LRESULT OnClearTics(HWND h, Trackbar& t, bool redraw) {
    t.tics.clear();
    if (redraw) Redraw(h);
    return 0;
}

// With the first and the last.
LRESULT OnGetNumTics(HWND h, const Trackbar& t) {
    return (Style(h) & TBS_NOTICKS) ? 0 : (LRESULT)t.tics.size() + 2;
}

LRESULT OnGetTic(const Trackbar& t, size_t i) { return i < t.tics.size() ? (int)t.tics[i] : -1; }

LRESULT OnGetTicPos(HWND h, const Trackbar& t, size_t i) {
    return i < t.tics.size() ? TicPixel(Compute(h, t), t, (int)t.tics[i]) : -1;
}

LRESULT OnSetSel(HWND h, Trackbar& t, int start, int end, bool redraw) {
    t.selStart = start;
    t.selEnd = end;
    if (redraw) Redraw(h);
    return 0;
}

LRESULT OnGetThumbRect(HWND h, const Trackbar& t, RECT* out) {
    if (out) *out = Compute(h, t).Thumb();
    return 0;
}

// A vertical bar answers its channel as if it lay horizontally.
LRESULT OnGetChannelRect(HWND h, const Trackbar& t, RECT* out) {
    if (!out) return 0;
    RECT r = Compute(h, t).Channel();
    if (Vertical(h)) r = RECT{r.top, r.left, r.bottom, r.right};
    *out = r;
    return 0;
}

LRESULT OnSetThumbLength(HWND h, Trackbar& t, int length) {
    if (length > 0) t.thumbLength = length;
    Redraw(h);
    return 0;
}

LRESULT OnGetThumbLength(HWND h, const Trackbar& t) {
    Geo g = Compute(h, t);
    return g.thumbAcross1 - g.thumbAcross0;
}

// The buddy on the left or top (wParam TRUE) or on the right or bottom.
LRESULT OnSetBuddy(Trackbar& t, bool leading, HWND buddy) {
    HWND& b = leading ? t.buddyLeft : t.buddyRight;
    HWND old = b;
    b = buddy;
    return (LRESULT)old;
}

// ---------------------------------------------------------------- the window procedure
LRESULT CALLBACK TrackbarProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    Trackbar* p = tavctl::ProcState<Trackbar>(h, msg);
    if (!p) return DefWindowProcW(h, msg, w, l);
    Trackbar& t = *p;
    switch (msg) {
    case WM_CREATE: RebuildAutoTics(h, t); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: return tavctl::PaintWindow(h, PaintTrackbar);
    case WM_PRINTCLIENT:
        if (l & PRF_CLIENT) PaintTrackbar(h, (HDC)w);
        return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_SETFOCUS: OnFocus(h, t, true); return 0;
    case WM_KILLFOCUS: OnFocus(h, t, false); return 0;
    case WM_ENABLE:
    case WM_SIZE: Redraw(h); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: OnButtonDown(h, t, tavctl::PointOf(l)); return 0;
    case WM_MOUSEMOVE: OnMouseMove(h, t, tavctl::PointOf(l)); return 0;
    case WM_LBUTTONUP: EndMouse(h); return 0;
    case WM_CAPTURECHANGED:
        if ((HWND)l != h) EndMouse(h);
        return 0;
    case WM_CANCELMODE: EndMouse(h); break;
    case WM_TIMER:
        if (OnTimer(h, t, (UINT_PTR)w)) return 0;
        break;
    case WM_KEYDOWN:
        if (OnKeyDown(h, t, w)) return 0;
        break;
    case WM_KEYUP:
        if (KeyCode(h, w) < 0) break;
        (void)NotifyTrack(h, TB_ENDTRACK);
        return 0;

    case TBM_GETPOS: return t.pos;
    case TBM_SETPOS: return OnSetPos(h, t, w != 0, (int)l);
    case TBM_GETRANGEMIN: return t.min;
    case TBM_GETRANGEMAX: return t.max;
    case TBM_SETRANGE: return OnSetRange(h, t, (short)LOWORD(l), (short)HIWORD(l), w != 0);
    case TBM_SETRANGEMIN: return OnSetRange(h, t, (int)l, t.max, w != 0);
    case TBM_SETRANGEMAX: return OnSetRange(h, t, t.min, (int)l, w != 0);
    case TBM_SETLINESIZE: return OnSetLineSize(t, (int)l);
    case TBM_SETPAGESIZE: return OnSetPageSize(t, (int)l);
    case TBM_GETLINESIZE: return t.line;
    case TBM_GETPAGESIZE: return PageSize(t);
    case TBM_SETTICFREQ: return OnSetTicFreq(h, t, (int)w);
    case TBM_SETTIC: return OnSetTic(h, t, (int)l);
    case TBM_CLEARTICS: return OnClearTics(h, t, w != 0);
    case TBM_GETNUMTICS: return OnGetNumTics(h, t);
    case TBM_GETPTICS: return t.tics.empty() ? 0 : (LRESULT)t.tics.data();
    case TBM_GETTIC: return OnGetTic(t, (size_t)w);
    case TBM_GETTICPOS: return OnGetTicPos(h, t, (size_t)w);
    case TBM_SETSEL: return OnSetSel(h, t, (short)LOWORD(l), (short)HIWORD(l), w != 0);
    case TBM_SETSELSTART: return OnSetSel(h, t, (int)l, t.selEnd, w != 0);
    case TBM_SETSELEND: return OnSetSel(h, t, t.selStart, (int)l, w != 0);
    case TBM_GETSELSTART: return t.selStart;
    case TBM_GETSELEND: return t.selEnd;
    case TBM_CLEARSEL: return OnSetSel(h, t, 0, 0, w != 0);
    case TBM_GETTHUMBRECT: return OnGetThumbRect(h, t, (RECT*)l);
    case TBM_GETCHANNELRECT: return OnGetChannelRect(h, t, (RECT*)l);
    case TBM_SETTHUMBLENGTH: return OnSetThumbLength(h, t, (int)w);
    case TBM_GETTHUMBLENGTH: return OnGetThumbLength(h, t);
    case TBM_SETBUDDY: return OnSetBuddy(t, w != 0, (HWND)l);
    case TBM_GETBUDDY: return (LRESULT)(w ? t.buddyLeft : t.buddyRight);
    }
    return tavctl::DefControlProc(h, msg, w, l);
}

}  // namespace
}  // namespace tavtrackbar

namespace tavctl {

BOOL RegisterTrackbar() { return RegisterControlClass(TRACKBAR_CLASSW, tavtrackbar::TrackbarProc); }

}  // namespace tavctl
