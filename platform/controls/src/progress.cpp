// The "msctls_progress32" window class: a position within a range shown as
// a filled bar (in chunks, or smooth with PBS_SMOOTH), left to right or,
// with PBS_VERTICAL, bottom to top. With PBS_MARQUEE a block runs along the
// bar under a timer instead.
#include "controls/controls.h"
#include "controls/progress.h"
#include "controls_internal.h"

#include <algorithm>
#include <unordered_map>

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

tavctl::WindowStateTable<Progress> ProgressStates() { return {}; }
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

LRESULT CALLBACK ProgressProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    switch (msg) {
    case WM_NCCREATE:
        ProgressStates()[h] = Progress{};
        break;
    case WM_NCDESTROY:
        ProgressStates().erase(h);
        break;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        return tavctl::PaintWindow(h, PaintProgress);
    case WM_PRINTCLIENT:
        if (l & PRF_CLIENT) PaintProgress(h, (HDC)w);
        return 0;
    case WM_TIMER:
        if (w == kMarqueeTimer) {
            Progress* p = FindProgress(h);
            if (!p) return 0;
            RECT in = Inner(h);
            bool vert = (Style(h) & PBS_VERTICAL) != 0;
            int len = vert ? in.bottom - in.top : in.right - in.left;
            int cross = vert ? in.right - in.left : in.bottom - in.top;
            // One chunk a step; the block enters again from the start once it has left.
            p->marqueePos += ChunkLength(cross) + 2;
            if (p->marqueePos >= len) p->marqueePos = -kMarqueeSteps * (ChunkLength(cross) + 2);
            Redraw(h);
            return 0;
        }
        break;

    case PBM_SETRANGE:
    case PBM_SETRANGE32: {
        Progress* p = FindProgress(h);
        if (!p) return 0;
        LRESULT old = MAKELONG((WORD)p->low, (WORD)p->high);
        if (msg == PBM_SETRANGE) {
            p->low = (WORD)LOWORD(l);
            p->high = (WORD)HIWORD(l);
        } else {
            p->low = (int)w;
            p->high = (int)l;
        }
        p->pos = Clamp(*p, p->pos);
        Redraw(h);
        return old;
    }
    case PBM_GETRANGE: {
        Progress* p = FindProgress(h);
        if (!p) return 0;
        if (l) *(PBRANGE*)l = PBRANGE{p->low, p->high};
        return w ? p->low : p->high;
    }
    case PBM_SETPOS:
    case PBM_DELTAPOS: {
        Progress* p = FindProgress(h);
        if (!p) return 0;
        int old = p->pos;
        p->pos = Clamp(*p, msg == PBM_SETPOS ? (long long)(int)w : (long long)old + (int)w);
        if (p->pos != old) Redraw(h);
        return old;
    }
    case PBM_GETPOS: {
        Progress* p = FindProgress(h);
        return p ? p->pos : 0;
    }
    case PBM_SETSTEP: {
        Progress* p = FindProgress(h);
        if (!p) return 0;
        int old = p->step;
        p->step = (int)w;
        return old;
    }
    case PBM_GETSTEP: {
        Progress* p = FindProgress(h);
        return p ? p->step : 0;
    }
    case PBM_STEPIT: {
        Progress* p = FindProgress(h);
        if (!p) return 0;
        int old = p->pos;
        long long next = (long long)old + p->step;
        // Past the end it starts again from the beginning.
        long long span = (long long)p->high - p->low;
        if (span > 0 && next > p->high) next = p->low + (next - p->low) % span;
        else if (span > 0 && next < p->low) next = p->high - (p->low - next) % span;
        p->pos = Clamp(*p, next);
        Redraw(h);
        return old;
    }
    case PBM_SETBARCOLOR:
    case PBM_SETBKCOLOR: {
        Progress* p = FindProgress(h);
        if (!p) return CLR_DEFAULT;
        COLORREF& c = msg == PBM_SETBARCOLOR ? p->bar : p->bk;
        COLORREF old = c;
        c = (COLORREF)l;
        Redraw(h);
        return old;
    }
    case PBM_GETBARCOLOR: {
        Progress* p = FindProgress(h);
        return p ? p->bar : CLR_DEFAULT;
    }
    case PBM_GETBKCOLOR: {
        Progress* p = FindProgress(h);
        return p ? p->bk : CLR_DEFAULT;
    }
    case PBM_SETSTATE: {
        Progress* p = FindProgress(h);
        if (!p || w < PBST_NORMAL || w > PBST_PAUSED) return 0;
        int old = p->state;
        p->state = (int)w;
        Redraw(h);
        return old;
    }
    case PBM_GETSTATE: {
        Progress* p = FindProgress(h);
        return p ? p->state : 0;
    }
    case PBM_SETMARQUEE: {
        Progress* p = FindProgress(h);
        if (!p) return FALSE;
        p->marquee = w != 0;
        if (p->marquee) SetTimer(h, kMarqueeTimer, l ? (UINT)l : kMarqueeDefault, nullptr);
        else KillTimer(h, kMarqueeTimer);
        return TRUE;
    }
    default:
        break;
    }
    return tavctl::DefControlProc(h, msg, w, l);
}

}  // namespace

namespace tavctl {

BOOL RegisterProgress() { return RegisterControlClass(PROGRESS_CLASSW, ProgressProc); }

}  // namespace tavctl
