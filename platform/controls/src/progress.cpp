// The "msctls_progress32" window class: a position within a range shown as
// a filled bar (in chunks, or smooth with PBS_SMOOTH), left to right or,
// with PBS_VERTICAL, bottom to top. With PBS_MARQUEE a block runs along the
// bar under a timer instead.
#include "controls/controls.h"
#include "controls/progress.h"
#include "controls_internal.h"

#include <algorithm>
#include <unordered_map>

namespace tavprogress {
namespace {

constexpr UINT_PTR kMarqueeTimer = 0xFFFF5C30;
constexpr UINT kMarqueeDefault = 30;  // ms per step when none is given
constexpr int kMarqueeSteps = 5;      // the block is this many chunks long

struct Progress {
    int low = 0, high = 100;
    int pos = 0;
    int step = 10;
    COLORREF bar = CLR_DEFAULT, bk = CLR_DEFAULT;
    int state = PBST_NORMAL;
    bool marquee = false;  // PBM_SETMARQUEE started it
    int marqueePos = 0;    // pixels: where the block starts along the bar
};

Progress* FindProgress(HWND h) { return tavctl::FindWindowState<Progress>(h); }

using tavctl::Style;

int Clamp(const Progress& p, long long v) { return (int)std::clamp<long long>(v, p.low, std::max(p.low, p.high)); }

using tavctl::Redraw;

// Length of a chunk along the bar for a bar `cross` pixels thick.
int ChunkLength(int cross) { return std::max(2, cross * 2 / 3); }

// The area inside the bar's border.
RECT Inner(HWND h) {
    RECT rc;
    GetClientRect(h, &rc);
    InflateRect(&rc, -1, -1);
    return rc;
}

void PaintProgress(HWND h, HDC dc) {
    Progress* p = FindProgress(h);
    if (!p) return;
    RECT rc;
    GetClientRect(h, &rc);
    const bool vert = (Style(h) & PBS_VERTICAL) != 0;
    const bool smooth = (Style(h) & PBS_SMOOTH) != 0;
    COLORREF bk = p->bk == CLR_DEFAULT ? GetSysColor(COLOR_3DFACE) : p->bk;
    COLORREF bar = p->bar == CLR_DEFAULT ? GetSysColor(COLOR_HIGHLIGHT) : p->bar;
    if (p->state == PBST_ERROR) bar = RGB(200, 0, 0);
    else if (p->state == PBST_PAUSED) bar = RGB(200, 200, 0);
    HBRUSH bkBrush = CreateSolidBrush(bk), barBrush = CreateSolidBrush(bar);
    FillRect(dc, &rc, bkBrush);
    RECT frame = rc;
    DrawEdge(dc, &frame, BDR_SUNKENOUTER, BF_RECT);
    RECT in = Inner(h);
    const int len = vert ? in.bottom - in.top : in.right - in.left;
    const int cross = vert ? in.right - in.left : in.bottom - in.top;
    // The filled stretch [from, to) along the bar, from its start.
    int from = 0, to = 0;
    if (Style(h) & PBS_MARQUEE) {
        from = p->marqueePos;
        to = from + kMarqueeSteps * (ChunkLength(cross) + 2);
    } else if (p->high > p->low) {
        to = (int)((long double)len * ((long long)p->pos - p->low) / ((long long)p->high - p->low));
    }
    auto fill = [&](int a, int b) {
        a = std::clamp(a, 0, len);
        b = std::clamp(b, 0, len);
        if (b <= a) return;
        RECT r = vert ? RECT{in.left, in.bottom - b, in.right, in.bottom - a} : RECT{in.left + a, in.top, in.left + b, in.bottom};
        FillRect(dc, &r, barBrush);
    };
    if (smooth) {
        fill(from, to);
    } else {
        // Chunks with a gap of two pixels; a chunk shows once it has begun.
        int chunk = ChunkLength(cross);
        for (int a = from; a < to && a < len; a += chunk + 2) fill(a, a + chunk);
    }
    DeleteObject(bkBrush);
    DeleteObject(barBrush);
}

// ---------------------------------------------------------------- messages
// One chunk a step; the marquee block enters again from the start once it has left.
bool OnTimer(HWND h, Progress& p, UINT_PTR id) {
    if (id != kMarqueeTimer) return false;
    RECT in = Inner(h);
    bool vert = (Style(h) & PBS_VERTICAL) != 0;
    int len = vert ? in.bottom - in.top : in.right - in.left;
    int cross = vert ? in.right - in.left : in.bottom - in.top;
    p.marqueePos += ChunkLength(cross) + 2;
    if (p.marqueePos >= len) p.marqueePos = -kMarqueeSteps * (ChunkLength(cross) + 2);
    Redraw(h);
    return true;
}

// Answers the old range, each end in 16 bits.
LRESULT OnSetRange(HWND h, Progress& p, int low, int high) {
    LRESULT old = MAKELONG((WORD)p.low, (WORD)p.high);
    p.low = low;
    p.high = high;
    p.pos = Clamp(p, p.pos);
    Redraw(h);
    return old;
}

LRESULT OnGetRange(const Progress& p, bool low, PBRANGE* range) {
    if (range) *range = PBRANGE{p.low, p.high};
    return low ? p.low : p.high;
}

// Answers the old position.
LRESULT OnSetPos(HWND h, Progress& p, long long pos) {
    int old = p.pos;
    p.pos = Clamp(p, pos);
    if (p.pos != old) Redraw(h);
    return old;
}

LRESULT OnSetStep(Progress& p, int step) {
    int old = p.step;
    p.step = step;
    return old;
}

// Past the end the position starts again from the beginning.
LRESULT OnStepIt(HWND h, Progress& p) {
    int old = p.pos;
    long long next = (long long)old + p.step;
    long long span = (long long)p.high - p.low;
    if (span > 0 && next > p.high) next = p.low + (next - p.low) % span;
    else if (span > 0 && next < p.low) next = p.high - (p.low - next) % span;
    p.pos = Clamp(p, next);
    Redraw(h);
    return old;
}

LRESULT OnSetColor(HWND h, COLORREF& slot, COLORREF color) {
    COLORREF old = slot;
    slot = color;
    Redraw(h);
    return old;
}

LRESULT OnSetState(HWND h, Progress& p, WPARAM state) {
    if (state < PBST_NORMAL || state > PBST_PAUSED) return 0;
    int old = p.state;
    p.state = (int)state;
    Redraw(h);
    return old;
}

// The marquee runs on a timer (every `ms`, or the default) until turned off.
LRESULT OnSetMarquee(HWND h, Progress& p, bool on, UINT ms) {
    p.marquee = on;
    if (on)
        SetTimer(h, kMarqueeTimer, ms ? ms : kMarqueeDefault, nullptr);
    else
        KillTimer(h, kMarqueeTimer);
    return TRUE;
}

LRESULT CALLBACK ProgressProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    Progress* found = tavctl::ProcState<Progress>(h, msg);
    if (!found) return DefWindowProcW(h, msg, w, l);
    Progress& p = *found;
    switch (msg) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: return tavctl::PaintWindow(h, PaintProgress);
    case WM_PRINTCLIENT:
        if (l & PRF_CLIENT) PaintProgress(h, (HDC)w);
        return 0;
    case WM_TIMER:
        if (OnTimer(h, p, (UINT_PTR)w)) return 0;
        break;
    case PBM_SETRANGE: return OnSetRange(h, p, (WORD)LOWORD(l), (WORD)HIWORD(l));
    case PBM_SETRANGE32: return OnSetRange(h, p, (int)w, (int)l);
    case PBM_GETRANGE: return OnGetRange(p, w != 0, (PBRANGE*)l);
    case PBM_SETPOS: return OnSetPos(h, p, (int)w);
    case PBM_DELTAPOS: return OnSetPos(h, p, (long long)p.pos + (int)w);
    case PBM_GETPOS: return p.pos;
    case PBM_SETSTEP: return OnSetStep(p, (int)w);
    case PBM_GETSTEP: return p.step;
    case PBM_STEPIT: return OnStepIt(h, p);
    case PBM_SETBARCOLOR: return OnSetColor(h, p.bar, (COLORREF)l);
    case PBM_SETBKCOLOR: return OnSetColor(h, p.bk, (COLORREF)l);
    case PBM_GETBARCOLOR: return p.bar;
    case PBM_GETBKCOLOR: return p.bk;
    case PBM_SETSTATE: return OnSetState(h, p, w);
    case PBM_GETSTATE: return p.state;
    case PBM_SETMARQUEE: return OnSetMarquee(h, p, w != 0, (UINT)l);
    }
    return tavctl::DefControlProc(h, msg, w, l);
}

}  // namespace
}  // namespace tavprogress

namespace tavctl {

BOOL RegisterProgress() { return RegisterControlClass(PROGRESS_CLASSW, tavprogress::ProgressProc); }

}  // namespace tavctl
