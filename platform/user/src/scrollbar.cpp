// Scroll bars: the state, geometry, drawing and mouse tracking shared by the
// bars of windows (non-client area) and the "ScrollBar" control (SB_CTL).

#include "user/user.h"
#include "user/scroll.h"
#include "platform/user/src/user_internal.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace {

// Parts of a bar.
enum Part { kNone = 0, kArrow1 = 1, kArrow2 = 2, kThumb = 3, kPage1 = 4, kPage2 = 5, kTrack = 6 };

constexpr UINT_PTR kTimerId = 0xFFFF5C01;  // the tracking loop's repeat timer
constexpr UINT kFirstDelay = 500;          // ms from the press to the first repeat
constexpr UINT kRepeat = 50;               // ms between repeats
constexpr int kMinThumb = 8;               // smallest thumb on a short track, pixels
constexpr int kSnapBack = 150;             // a drag this far across the bar puts the thumb back

// SetInfo keeps min <= pos <= MaxPos and page no larger than Range + 1. A default Bar has the
// empty range 0 to 0, for which Compute gives no thumb.
struct Bar {
    int min = 0, max = 0;
    UINT page = 0;
    int pos = 0;
    UINT arrows = ESB_ENABLE_BOTH;  // ESB_ disabled arrows
    bool noScrollDisabled = false;  // disabled by SIF_DISABLENOSCROLL, not by EnableScrollBar
    // Tracking.
    int pressed = kNone;
    bool hot = false;               // the mouse is over the pressed part
    bool tracking = false;          // the thumb is dragged
    // The position under the dragged thumb. The tracking loop leaves pos alone, so the thumb goes
    // back to pos after the drag unless the program sets a new one.
    int trackPos = 0;
    int dragOffset = 0;             // the dragged thumb's offset from the track start
};

struct Bars {
    Bar bar[3];  // SB_HORZ, SB_VERT, SB_CTL
};

// Not recursive: Get takes it, so Get must not be called while it is held.
std::mutex& Mutex() {
    static std::mutex m;
    return m;
}
// Allocated once and not deleted, so the table can still be used while static objects are
// destroyed at exit.
std::unordered_map<HWND, Bars>& Table() {
    static auto* t = new std::unordered_map<HWND, Bars>;
    return *t;
}

// The state of a bar, made on first use. Handles are never reused, so an
// entry of a destroyed window is only garbage; they are swept now and then.
Bar* Get(HWND hwnd, int nBar, bool create) {
    // nBar indexes Bars::bar below, so SB_BOTH and other values outside the array have to be
    // refused here.
    if (nBar < SB_HORZ || nBar > SB_CTL || !IsWindow(hwnd)) return nullptr;
    std::lock_guard<std::mutex> g(Mutex());
    auto& t = Table();
    auto it = t.find(hwnd);
    if (it == t.end()) {
        if (!create) return nullptr;
        static size_t sweepAt = 64;
        // The threshold follows the number of survivors, which keeps sweeps rare as the table
        // grows: 64 entries with 50 still alive put the next sweep at 100. Only entries of dead
        // windows go, so pointers to the bars of live ones stay good.
        if (t.size() >= sweepAt) {
            for (auto i = t.begin(); i != t.end();) i = IsWindow(i->first) ? std::next(i) : t.erase(i);
            sweepAt = std::max<size_t>(64, t.size() * 2);
        }
        Bars fresh;
        // The bars of windows start with the range 0 to 100; controls with an empty one.
        fresh.bar[SB_HORZ].max = fresh.bar[SB_VERT].max = 100;
        it = t.emplace(hwnd, fresh).first;
    }
    // The map does not move its elements when it grows, so the pointer holds until the entry is
    // erased. Code that sends messages can lose the window meanwhile and has to call Get again.
    return &it->second.bar[nBar];
}

DWORD Style(HWND h) { return (DWORD)GetWindowLongW(h, GWL_STYLE); }

bool IsVertical(HWND hwnd, int nBar) {
    if (nBar == SB_CTL) return (Style(hwnd) & SBS_VERT) != 0;
    return nBar == SB_VERT;
}

// The last page starts at max - page + 1: the range 0 to 100 with a page of 10 ends at 91. A page
// of 0 allows positions up to max. The result is not below min, which the clamps elsewhere depend
// on.
int MaxPos(const Bar& b) { return (int)std::max<long long>(b.min, (long long)b.max - (b.page ? (long long)b.page - 1 : 0)); }
long long Range(const Bar& b) { return (long long)b.max - b.min; }  // ranges may span the whole of int

// a * num / den rounded to the nearest, without overflow for 32-bit inputs.
long long Scale(long long a, long long num, long long den) {
    if (den == 0) return 0;
    long double v = (long double)a * num / den;
    // The cast cuts towards zero, so half is added away from zero first: 2.5 becomes 3 and -2.5
    // becomes -3.
    return (long long)(v < 0 ? v - 0.5L : v + 0.5L);
}

// The bar's rectangle in window coordinates (window bars) or client
// coordinates (the control); false when the bar is not shown.
bool BarRect(HWND hwnd, int nBar, RECT* out) {
    if (nBar == SB_CTL) return GetClientRect(hwnd, out) != FALSE;
    DWORD style = Style(hwnd);
    // For window bars the style bit alone decides whether the bar is shown, and *out is left
    // untouched when it is not.
    if (!(style & (nBar == SB_VERT ? WS_VSCROLL : WS_HSCROLL))) return false;
    RECT wr{}, cr{};
    GetWindowRect(hwnd, &wr);
    GetClientRect(hwnd, &cr);
    POINT o{0, 0};
    ClientToScreen(hwnd, &o);
    const tuser::Window* w = tuser::FromHandle(hwnd);
    if (!w) return false;
    // A right-to-left window's client x 0 is its rightmost column.
    if (tuser::IsMirrored(w) && cr.right > 0) o.x -= cr.right - 1;
    // Now cr is the client area measured from the window's corner. The bars lie just outside it:
    // the vertical one at its right or left edge, the horizontal one below it.
    OffsetRect(&cr, o.x - wr.left, o.y - wr.top);
    if (nBar == SB_VERT) {
        int sw = GetSystemMetrics(SM_CXVSCROLL);
        int x = tuser::VScrollOnLeft(w) ? cr.left - sw : cr.right;
        *out = RECT{x, cr.top, x + sw, cr.bottom};
    } else {
        *out = RECT{cr.left, cr.bottom, cr.right, cr.bottom + GetSystemMetrics(SM_CYHSCROLL)};
    }
    return true;
}

// Screen coordinates of a rectangle from BarRect.
RECT ScreenBarRect(HWND hwnd, int nBar, const RECT& r) {
    // BarRect measures a control from its client origin and a window bar from the window's corner,
    // so each needs a different shift.
    RECT s = r;
    if (nBar == SB_CTL) {
        POINT o{0, 0};
        ClientToScreen(hwnd, &o);
        OffsetRect(&s, o.x, o.y);
    } else {
        RECT wr;
        GetWindowRect(hwnd, &wr);
        OffsetRect(&s, wr.left, wr.top);
    }
    return s;
}

// Geometry along the bar; coordinates are those of the rectangle given.
struct Geo {
    RECT rc{};
    bool vert = false;
    // These and the offsets below count along the axis as Along does. On a reversed bar they run
    // from right to left, and Span turns them back into real x coordinates.
    int start = 0, end = 0;            // the bar along its axis
    int arrow = 0;                     // length of each arrow
    int trackStart = 0, trackEnd = 0;
    int thumbStart = 0, thumbLen = 0;  // thumbLen 0: no thumb
    // A right-to-left window's horizontal bar runs from its right end: its
    // first arrow and its minimum are on the right.
    bool reversed = false;
    int Track() const { return trackEnd - trackStart; }
    // The place of a point along the bar.
    int Along(POINT p) const { return vert ? p.y : reversed ? rc.left + rc.right - 1 - p.x : p.x; }
};

// Only a window's horizontal bar is reversed; a control keeps its minimum at the left or top.
bool Reversed(HWND hwnd, int nBar) {
    return nBar == SB_HORZ && tuser::IsMirrored(tuser::FromHandle(hwnd));
}

// One disabled arrow leaves the bar usable. With both disabled the bar counts as disabled, and
// Compute gives it no thumb.
bool BarEnabled(HWND hwnd, const Bar& b) { return IsWindowEnabled(hwnd) && (b.arrows & ESB_DISABLE_BOTH) != ESB_DISABLE_BOTH; }

int ThumbLength(const Geo& g, const Bar& b) {
    int track = g.Track();
    const int box = GetSystemMetrics(g.vert ? SM_CYVTHUMB : SM_CXHTHUMB);
    // The thumb takes the page's share of the Range + 1 positions: a track of 200 with a page of
    // 10 in 0 to 99 gives 20 pixels. Without a page it is the fixed box size, which may exceed a
    // short track; Compute checks for that.
    int len = b.page ? (int)Scale(track, b.page, Range(b) + 1) : box;
    // A small page in a long range still gets a thumb that reads as one and
    // can be caught: as long as the arrow boxes, or half a short track.
    return std::max(len, std::max(kMinThumb, std::min(box, track / 2)));
}

// Spreads min to MaxPos over the room the thumb can move in. With a track of 200, a thumb of 20,
// the range 0 to 99 and a page of 10, position 45 of 90 lies at 180 * 45 / 90 = 90. thumbLen is a
// parameter because Compute calls this with a length of its own choosing.
int OffsetOfPos(const Geo& g, const Bar& b, int thumbLen, int pos) {
    long long span = (long long)MaxPos(b) - b.min;
    if (span <= 0) return 0;
    return (int)Scale(g.Track() - thumbLen, (long long)pos - b.min, span);
}

// The inverse of OffsetOfPos: in the same example offset 90 gives 90 * 90 / 180 = 45. When there
// are more positions than pixels, neighbouring positions share an offset, so going there and back
// need not return the same position.
int PosOfOffset(const Geo& g, const Bar& b, int offset) {
    int room = g.Track() - g.thumbLen;
    long long span = (long long)MaxPos(b) - b.min;
    if (room <= 0 || span <= 0) return b.min;
    return (int)std::clamp<long long>(b.min + Scale(offset, span, room), b.min, MaxPos(b));
}

Geo Compute(const RECT& rc, bool vert, const Bar& b, bool enabled, bool reversed) {
    Geo g;
    g.rc = rc;
    g.vert = vert;
    g.reversed = reversed && !vert;
    g.start = vert ? rc.top : rc.left;
    g.end = vert ? rc.bottom : rc.right;
    int len = std::max(0, g.end - g.start);
    g.arrow = GetSystemMetrics(vert ? SM_CYVSCROLL : SM_CXHSCROLL);
    // A bar too short for both arrows is split between them: 25 pixels with arrows of 17 give 12
    // each and a track of 1.
    if (len < 2 * g.arrow) g.arrow = len / 2;
    g.trackStart = g.start + g.arrow;
    g.trackEnd = g.end - g.arrow;
    // No thumb when there is nothing to scroll. A page of 100 in 0 to 99 exceeds the Range of 99
    // and so shows everything. SetInfo uses the same test to decide whether a bar is needed.
    if (!enabled || b.max <= b.min || b.page > Range(b)) return g;
    int thumb = ThumbLength(g, b);
    if (thumb > g.Track()) return g;
    g.thumbLen = thumb;
    // During a drag the thumb follows the mouse and not pos, so a program that sets the position
    // in answer to SB_THUMBTRACK does not pull the thumb away from the cursor.
    int off = b.tracking ? b.dragOffset : OffsetOfPos(g, b, thumb, b.pos);
    g.thumbStart = g.trackStart + std::clamp(off, 0, g.Track() - thumb);
    return g;
}

// Expects the point in the same coordinates as g.rc. Each part includes its start and excludes its
// end, so neighbouring parts do not overlap; kTrack stands for the whole track when there is no
// thumb.
int PartAt(const Geo& g, POINT p) {
    if (!PtInRect(&g.rc, p)) return kNone;
    int a = g.Along(p);
    if (a < g.trackStart) return kArrow1;
    if (a >= g.trackEnd) return kArrow2;
    if (!g.thumbLen) return kTrack;
    if (a < g.thumbStart) return kPage1;
    if (a < g.thumbStart + g.thumbLen) return kThumb;
    return kPage2;
}

// Undoes the mirroring of Along. In a reversed bar from x 10 to 110, the stretch 10 to 27 becomes
// 93 to 110. There is no -1 as in Along, because these are edges and not pixels.
RECT Span(const Geo& g, int from, int to) {
    RECT r = g.rc;
    if (g.vert) {
        r.top = from;
        r.bottom = to;
    } else if (g.reversed) {
        r.left = g.rc.left + g.rc.right - to;
        r.right = g.rc.left + g.rc.right - from;
    } else {
        r.left = from;
        r.right = to;
    }
    return r;
}

void Draw(HWND hwnd, int nBar, HDC hdc, const RECT& rc, const Bar& b) {
    if (IsRectEmpty(&rc)) return;
    const bool vert = IsVertical(hwnd, nBar);
    const bool windowOn = IsWindowEnabled(hwnd) != FALSE;
    const bool enabled = BarEnabled(hwnd, b);
    Geo g = Compute(rc, vert, b, enabled, Reversed(hwnd, nBar));
    HBRUSH track = nullptr;
    if (nBar == SB_CTL) {
        HWND parent = GetParent(hwnd);
        // The control's parent may choose the track brush. Window bars, and controls whose parent
        // answers with null, get the system colour below.
        if (parent) track = (HBRUSH)SendMessageW(parent, WM_CTLCOLORSCROLLBAR, (WPARAM)hdc, (LPARAM)hwnd);
    }
    if (!track) track = GetSysColorBrush(COLOR_SCROLLBAR);
    auto arrow = [&](int from, int to, UINT kind, bool disabled, int part) {
        RECT r = Span(g, from, to);
        if (IsRectEmpty(&r)) return;
        // An arrow looks pushed only while the mouse is over it; moving off it with the button
        // held releases its look but not the press.
        UINT st = kind | (disabled ? DFCS_INACTIVE : 0) | (b.pressed == part && b.hot ? DFCS_PUSHED | DFCS_FLAT : 0);
        DrawFrameControl(hdc, &r, DFC_SCROLL, st);
    };
    // The first arrow of a reversed bar sits at the right end, so it has to point right.
    const UINT first = vert ? DFCS_SCROLLUP : g.reversed ? DFCS_SCROLLRIGHT : DFCS_SCROLLLEFT;
    const UINT last = vert ? DFCS_SCROLLDOWN : g.reversed ? DFCS_SCROLLLEFT : DFCS_SCROLLRIGHT;
    arrow(g.start, g.trackStart, first, !windowOn || (b.arrows & ESB_DISABLE_LTUP), kArrow1);
    arrow(g.trackEnd, g.end, last, !windowOn || (b.arrows & ESB_DISABLE_RTDN), kArrow2);
    if (g.Track() <= 0) return;
    auto page = [&](int from, int to, int part) {
        RECT r = Span(g, from, to);
        if (IsRectEmpty(&r)) return;
        FillRect(hdc, &r, b.pressed == part && b.hot ? GetSysColorBrush(COLOR_3DDKSHADOW) : track);
    };
    if (!g.thumbLen) {
        page(g.trackStart, g.trackEnd, kTrack);
        return;
    }
    page(g.trackStart, g.thumbStart, kPage1);
    page(g.thumbStart + g.thumbLen, g.trackEnd, kPage2);
    RECT t = Span(g, g.thumbStart, g.thumbStart + g.thumbLen);
    DrawEdge(hdc, &t, EDGE_RAISED, BF_RECT | BF_MIDDLE);
}

// Draws a bar again at once, where it is shown.
void Redraw(HWND hwnd, int nBar) {
    if (!IsWindowVisible(hwnd)) return;
    if (nBar == SB_CTL) {
        // The control paints itself: invalidating it and updating at once makes its paint run
        // before this returns. Window bars have no such message and are drawn directly below.
        InvalidateRect(hwnd, nullptr, FALSE);
        UpdateWindow(hwnd);
        return;
    }
    RECT r;
    Bar* b = Get(hwnd, nBar, false);
    if (!b || !BarRect(hwnd, nBar, &r)) return;
    HDC hdc = GetWindowDC(hwnd);
    if (!hdc) return;
    SetLayout(hdc, 0);  // the standard non-client parts are not mirrored
    Draw(hwnd, nBar, hdc, r, *b);
    ReleaseDC(hwnd, hdc);
}

bool StyleShown(HWND hwnd, int nBar) { return (Style(hwnd) & (nBar == SB_VERT ? WS_VSCROLL : WS_HSCROLL)) != 0; }

// Sets or clears WS_HSCROLL/WS_VSCROLL and lays the frame out again.
bool ShowBars(HWND hwnd, DWORD bits, bool show) {
    DWORD style = Style(hwnd);
    DWORD next = show ? (style | bits) : (style & ~bits);
    // Without a change there is no new frame layout, which spares a repaint when the same state is
    // set again.
    if (next == style) return false;
    SetWindowLongW(hwnd, GWL_STYLE, (LONG)next);
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

// The shorter size is a SCROLLINFO without its last field, nTrackPos. GetInfo writes that field
// only when the full size is given.
bool ValidSize(UINT cb) { return cb == sizeof(SCROLLINFO) || cb == sizeof(SCROLLINFO) - sizeof(int); }

// SetScrollInfo on the state itself (no SBM_ message).
int SetInfo(HWND hwnd, int nBar, const SCROLLINFO* si, BOOL redraw) {
    if (!si || !ValidSize(si->cbSize)) return 0;
    Bar* b = Get(hwnd, nBar, true);
    if (!b) return 0;
    if (!(si->fMask & (SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL))) return b->pos;
    Bar before = *b;
    if (si->fMask & SIF_RANGE) {
        b->min = si->nMin;
        // An inverted range collapses to its minimum: 10 to 5 is stored as 10 to 10, which needs
        // no bar.
        b->max = std::max(si->nMin, si->nMax);
    }
    if (si->fMask & SIF_PAGE) b->page = si->nPage;
    // Done even when only the range was given, since a smaller range can leave the old page too
    // large: 0 to 9 limits a page of 50 to 10.
    b->page = (UINT)std::min<long long>(b->page, (long long)b->max - b->min + 1);
    if (si->fMask & SIF_POS) b->pos = si->nPos;
    // Has to come after range and page, which set the limit: 95 in 0 to 99 with a page of 10
    // becomes 90.
    b->pos = std::clamp(b->pos, b->min, std::max(b->min, MaxPos(*b)));
    // Kept in a local because the frame change and the redraw below can run window code, after
    // which b may no longer be valid.
    const int pos = b->pos;
    bool changed = before.min != b->min || before.max != b->max || before.page != b->page || before.pos != b->pos;

    if (si->fMask & (SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL)) {
        const bool needed = b->max > b->min && b->page <= Range(*b);
        const bool keep = (si->fMask & SIF_DISABLENOSCROLL) != 0;
        // Only a bar that was disabled here is enabled again; arrows disabled through EnableArrows
        // stay as the program left them.
        if (needed && b->noScrollDisabled) {
            b->noScrollDisabled = false;
            b->arrows = ESB_ENABLE_BOTH;
            changed = true;
        } else if (!needed && keep && b->arrows != ESB_DISABLE_BOTH) {
            b->noScrollDisabled = true;
            b->arrows = ESB_DISABLE_BOTH;
            changed = true;
        }
        if (nBar != SB_CTL) {
            // A bar that is not needed goes, unless it is to stay disabled.
            bool shown = StyleShown(hwnd, nBar);
            bool want = needed || keep;
            if (shown != want && (want || (si->fMask & (SIF_RANGE | SIF_PAGE)))) {
                ShowBars(hwnd, nBar == SB_VERT ? WS_VSCROLL : WS_HSCROLL, want);
                return pos;  // the frame change repaints the bar
            }
        }
    }
    if (redraw && changed) Redraw(hwnd, nBar);
    return pos;
}

BOOL GetInfo(HWND hwnd, int nBar, SCROLLINFO* si) {
    if (!si || !ValidSize(si->cbSize) || !(si->fMask & SIF_ALL)) return FALSE;
    // State is made for a control or a shown bar. For a hidden bar this succeeds only if the
    // window already has an entry, as one entry holds the state of all its bars.
    Bar* b = Get(hwnd, nBar, nBar == SB_CTL || (nBar != SB_CTL && StyleShown(hwnd, nBar)));
    if (!b) return FALSE;
    if (si->fMask & SIF_RANGE) {
        si->nMin = b->min;
        si->nMax = b->max;
    }
    if (si->fMask & SIF_PAGE) si->nPage = b->page;
    if (si->fMask & SIF_POS) si->nPos = b->pos;
    if ((si->fMask & SIF_TRACKPOS) && si->cbSize == sizeof(SCROLLINFO)) si->nTrackPos = b->tracking ? b->trackPos : b->pos;
    return TRUE;
}

BOOL EnableArrows(HWND hwnd, int nBar, UINT arrows) {
    Bar* b = Get(hwnd, nBar, true);
    if (!b) return FALSE;
    arrows &= ESB_DISABLE_BOTH;
    // Cleared even when the arrows do not change: the program has now chosen their state itself,
    // and SetInfo must not enable them again when the bar becomes needed.
    b->noScrollDisabled = false;
    if (b->arrows == arrows) return FALSE;
    b->arrows = arrows;
    Redraw(hwnd, nBar);
    return TRUE;
}

BOOL BarInfo(HWND hwnd, int nBar, SCROLLBARINFO* info) {
    if (!info || info->cbSize != sizeof(SCROLLBARINFO)) return FALSE;
    Bar* b = Get(hwnd, nBar, nBar == SB_CTL);
    // Stands in for a bar without state: its empty range gives the arrows and no thumb.
    Bar none;
    const Bar& s = b ? *b : none;
    RECT r{0, 0, 0, 0};
    bool shown = BarRect(hwnd, nBar, &r);
    Geo g = Compute(r, IsVertical(hwnd, nBar), s, BarEnabled(hwnd, s), Reversed(hwnd, nBar));
    info->rcScrollBar = ScreenBarRect(hwnd, nBar, r);
    info->dxyLineButton = g.arrow;
    // Thumb places are measured from the bar's start, not from the screen.
    info->xyThumbTop = g.thumbLen ? g.thumbStart - g.start : 0;
    info->xyThumbBottom = g.thumbLen ? g.thumbStart + g.thumbLen - g.start : 0;
    info->reserved = 0;
    for (DWORD& st : info->rgstate) st = 0;
    if (!shown || !IsWindowVisible(hwnd)) info->rgstate[0] |= STATE_SYSTEM_INVISIBLE;
    if (!BarEnabled(hwnd, s)) info->rgstate[0] |= STATE_SYSTEM_UNAVAILABLE;
    if (!IsWindowEnabled(hwnd) || (s.arrows & ESB_DISABLE_LTUP)) info->rgstate[1] |= STATE_SYSTEM_UNAVAILABLE;
    if (!IsWindowEnabled(hwnd) || (s.arrows & ESB_DISABLE_RTDN)) info->rgstate[5] |= STATE_SYSTEM_UNAVAILABLE;
    if (!g.thumbLen) info->rgstate[2] = info->rgstate[3] = info->rgstate[4] = STATE_SYSTEM_INVISIBLE;
    // The states are ordered along the bar: whole bar, first arrow, first page area, thumb, second
    // page area, second arrow. So kArrow2, which is 2, maps to index 5, and kPage1, which is 4, to
    // index 2.
    static const int kChild[] = {0, 1, 5, 3, 2, 4};  // part -> rgstate index
    if (s.pressed >= kArrow1 && s.pressed <= kPage2 && s.hot) info->rgstate[kChild[s.pressed]] |= STATE_SYSTEM_PRESSED;
    return TRUE;
}

// ---------------------------------------------------------------- tracking
struct BarTracker {
    HWND hwnd;
    int nBar;
    bool vert;
    HWND target;   // gets the notifications
    UINT msg;      // WM_HSCROLL or WM_VSCROLL
    LPARAM lParam; // the control, or 0 for window bars

    void Notify(WORD code, int pos = 0) const {
        // The message carries only the low 16 bits of the position: 70000 arrives as 4464. The
        // full value can be read during the drag through SIF_TRACKPOS. The target is tested each
        // time because an earlier notification may have destroyed it.
        if (target && IsWindow(target)) SendMessageW(target, msg, MAKEWPARAM(code, (WORD)pos), lParam);
    }
    // Current geometry in screen coordinates; false when the bar went.
    bool Geometry(Geo* g) const {
        // Worked out anew at each call, since the program may move the window or change the range
        // or page between messages.
        Bar* b = Get(hwnd, nBar, false);
        RECT r;
        if (!b || !BarRect(hwnd, nBar, &r)) return false;
        *g = Compute(ScreenBarRect(hwnd, nBar, r), vert, *b, BarEnabled(hwnd, *b), Reversed(hwnd, nBar));
        return true;
    }
};

// One line or page step of the pressed part, while the mouse is over it.
void Step(const BarTracker& t, POINT cursor) {
    Bar* b = Get(t.hwnd, t.nBar, false);
    Geo g;
    if (!b || !t.Geometry(&g)) return;
    // The thumb moves as the program scrolls. Once it arrives under the cursor the part is kThumb
    // and no longer the pressed page area, so paging stops there.
    int part = PartAt(g, cursor);
    bool hot = part == b->pressed;
    if (hot != b->hot) {
        b->hot = hot;
        Redraw(t.hwnd, t.nBar);
    }
    if (!hot) return;
    switch (part) {
    case kArrow1: t.Notify(SB_LINEUP); break;
    case kArrow2: t.Notify(SB_LINEDOWN); break;
    case kPage1: t.Notify(SB_PAGEUP); break;
    case kPage2: t.Notify(SB_PAGEDOWN); break;
    default: break;
    }
}

}  // namespace

// ---------------------------------------------------------------- API
int SetScrollInfo(HWND hwnd, int nBar, LPCSCROLLINFO lpsi, BOOL redraw) {
    // A control is reached by message, so its own window procedure answers; window bars go
    // straight to the state.
    if (nBar == SB_CTL) return (int)SendMessageW(hwnd, SBM_SETSCROLLINFO, (WPARAM)redraw, (LPARAM)lpsi);
    if (nBar != SB_HORZ && nBar != SB_VERT) return 0;
    return SetInfo(hwnd, nBar, lpsi, redraw);
}

BOOL GetScrollInfo(HWND hwnd, int nBar, LPSCROLLINFO lpsi) {
    if (nBar == SB_CTL) return (BOOL)SendMessageW(hwnd, SBM_GETSCROLLINFO, 0, (LPARAM)lpsi);
    if (nBar != SB_HORZ && nBar != SB_VERT) return FALSE;
    return GetInfo(hwnd, nBar, lpsi);
}

int SetScrollPos(HWND hwnd, int nBar, int nPos, BOOL redraw) {
    if (nBar == SB_CTL) return (int)SendMessageW(hwnd, SBM_SETPOS, (WPARAM)nPos, redraw);
    int old = GetScrollPos(hwnd, nBar);
    SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, nPos, 0};
    if (nBar != SB_HORZ && nBar != SB_VERT) return 0;
    SetInfo(hwnd, nBar, &si, redraw);
    return old;
}

int GetScrollPos(HWND hwnd, int nBar) {
    if (nBar == SB_CTL) return (int)SendMessageW(hwnd, SBM_GETPOS, 0, 0);
    Bar* b = Get(hwnd, nBar, StyleShown(hwnd, nBar));
    return b ? b->pos : 0;
}

BOOL SetScrollRange(HWND hwnd, int nBar, int nMinPos, int nMaxPos, BOOL redraw) {
    // The width of the range has to fit an int: -1 to 2147483647 is one too wide and fails, for
    // controls too.
    if ((long long)nMaxPos - nMinPos > 0x7FFFFFFF) {
        SetLastError(1448L);  // ERROR_INVALID_SCROLLBAR_RANGE
        return FALSE;
    }
    if (nBar == SB_CTL) {
        SendMessageW(hwnd, redraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE, (WPARAM)nMinPos, nMaxPos);
        return TRUE;
    }
    if (nBar != SB_HORZ && nBar != SB_VERT) return FALSE;
    SCROLLINFO si{sizeof si, SIF_RANGE, nMinPos, nMaxPos, 0, 0, 0};
    SetInfo(hwnd, nBar, &si, redraw);
    // SetInfo returns a position, for which 0 is a valid value, so success is judged by the window
    // instead.
    return IsWindow(hwnd);
}

BOOL GetScrollRange(HWND hwnd, int nBar, LPINT lpMinPos, LPINT lpMaxPos) {
    if (!lpMinPos || !lpMaxPos) return FALSE;
    *lpMinPos = *lpMaxPos = 0;
    if (nBar == SB_CTL) {
        SendMessageW(hwnd, SBM_GETRANGE, (WPARAM)lpMinPos, (LPARAM)lpMaxPos);
        return TRUE;
    }
    Bar* b = Get(hwnd, nBar, StyleShown(hwnd, nBar));
    if (b) {
        *lpMinPos = b->min;
        *lpMaxPos = b->max;
    }
    return IsWindow(hwnd);
}

BOOL ShowScrollBar(HWND hwnd, int wBar, BOOL show) {
    if (!IsWindow(hwnd)) return FALSE;
    switch (wBar) {
    case SB_CTL: ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE); return TRUE;
    case SB_HORZ: ShowBars(hwnd, WS_HSCROLL, show != FALSE); return TRUE;
    case SB_VERT: ShowBars(hwnd, WS_VSCROLL, show != FALSE); return TRUE;
    // Both bits go in one call, so the frame is laid out once and not twice.
    case SB_BOTH: ShowBars(hwnd, WS_HSCROLL | WS_VSCROLL, show != FALSE); return TRUE;
    default: return FALSE;
    }
}

BOOL EnableScrollBar(HWND hwnd, UINT wSBflags, UINT wArrows) {
    if (!IsWindow(hwnd)) return FALSE;
    switch (wSBflags) {
    case SB_CTL: return (BOOL)SendMessageW(hwnd, SBM_ENABLE_ARROWS, wArrows, 0);
    case SB_HORZ:
    case SB_VERT: return EnableArrows(hwnd, (int)wSBflags, wArrows);
    case SB_BOTH: {
        // Both calls are made before the results are joined; writing them inside the || would skip
        // the vertical bar whenever the horizontal one changed.
        BOOL a = EnableArrows(hwnd, SB_HORZ, wArrows);
        BOOL b = EnableArrows(hwnd, SB_VERT, wArrows);
        return a || b;
    }
    default: return FALSE;
    }
}

BOOL GetScrollBarInfo(HWND hwnd, LONG idObject, PSCROLLBARINFO psbi) {
    switch (idObject) {
    case OBJID_CLIENT: return (BOOL)SendMessageW(hwnd, SBM_GETSCROLLBARINFO, 0, (LPARAM)psbi);
    case OBJID_HSCROLL: return IsWindow(hwnd) ? BarInfo(hwnd, SB_HORZ, psbi) : FALSE;
    case OBJID_VSCROLL: return IsWindow(hwnd) ? BarInfo(hwnd, SB_VERT, psbi) : FALSE;
    default: return FALSE;
    }
}

// The control's side of the SBM_ messages that the API functions send for SB_CTL. It works on the
// state directly through SetInfo and GetInfo; sending the same message again from here would loop.
LRESULT TavScrollBarMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case SBM_SETPOS: {
        int old = GetScrollPos(hwnd, SB_CTL);
        SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, (int)wParam, 0};
        SetInfo(hwnd, SB_CTL, &si, (BOOL)lParam);
        return old;
    }
    case SBM_GETPOS: {
        Bar* b = Get(hwnd, SB_CTL, true);
        return b ? b->pos : 0;
    }
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
        Bar* b = Get(hwnd, SB_CTL, true);
        // Read before SetInfo, as the new range may clamp the position.
        int old = b ? b->pos : 0;
        SCROLLINFO si{sizeof si, SIF_RANGE, (int)wParam, (int)lParam, 0, 0, 0};
        SetInfo(hwnd, SB_CTL, &si, msg == SBM_SETRANGEREDRAW);
        return old;
    }
    case SBM_GETRANGE: {
        Bar* b = Get(hwnd, SB_CTL, true);
        if (wParam) *(LPINT)wParam = b ? b->min : 0;
        if (lParam) *(LPINT)lParam = b ? b->max : 0;
        return 0;
    }
    case SBM_ENABLE_ARROWS:
        return EnableArrows(hwnd, SB_CTL, (UINT)wParam);
    case SBM_SETSCROLLINFO:
        return SetInfo(hwnd, SB_CTL, (const SCROLLINFO*)lParam, (BOOL)wParam);
    case SBM_GETSCROLLINFO:
        return GetInfo(hwnd, SB_CTL, (SCROLLINFO*)lParam);
    case SBM_GETSCROLLBARINFO:
        return BarInfo(hwnd, SB_CTL, (SCROLLBARINFO*)lParam);
    default:
        return 0;
    }
}

void TavDrawScrollBar(HWND hwnd, int nBar, HDC hdc, const RECT* rc) {
    if (!hdc || !rc) return;
    // Creates the state if needed, so a bar the program has not set up yet is drawn with its
    // default range.
    Bar* b = Get(hwnd, nBar, true);
    if (b) Draw(hwnd, nBar, hdc, *rc, *b);
}

void TavScrollBarDestroyed(HWND hwnd) {
    // Pointers that Get returned for this window are invalid after this.
    std::lock_guard<std::mutex> g(Mutex());
    Table().erase(hwnd);
}

// Runs a message loop of its own from the press until the button is released, the capture is lost
// or the window goes. FALSE means that nothing was tracked; TRUE means that the press was used up,
// even if the window was destroyed meanwhile. The point is in screen coordinates, as is the
// geometry from BarTracker.
BOOL TavTrackScrollBar(HWND hwnd, int nBar, POINT screen) {
    if (nBar < SB_HORZ || nBar > SB_CTL || !IsWindow(hwnd)) return FALSE;
    BarTracker t{hwnd, nBar, IsVertical(hwnd, nBar), nullptr, 0, 0};
    t.msg = t.vert ? WM_VSCROLL : WM_HSCROLL;
    if (nBar == SB_CTL) {
        t.target = GetParent(hwnd);
        t.lParam = (LPARAM)hwnd;
    } else {
        t.target = hwnd;
    }
    Bar* b = Get(hwnd, nBar, true);
    Geo g;
    // A part already pressed means a loop for this bar is running further up the stack, so a
    // second one is refused.
    if (!b || b->pressed || !t.Geometry(&g)) return FALSE;
    int part = PartAt(g, screen);
    if (part == kNone || part == kTrack || !BarEnabled(hwnd, *b)) return FALSE;
    if ((part == kArrow1 && (b->arrows & ESB_DISABLE_LTUP)) || (part == kArrow2 && (b->arrows & ESB_DISABLE_RTDN)))
        return FALSE;

    SetCapture(hwnd);
    b->pressed = part;
    b->hot = true;
    // Each drag step is measured from these two starting values and not from the step before, so
    // rounding does not add up and the thumb stays under the spot that was caught.
    const int along = g.Along(screen);
    const int startOffset = g.thumbStart - g.trackStart;
    if (part == kThumb) {
        // Set together with dragOffset before drawing: from here on Compute takes the thumb's
        // place from dragOffset.
        b->tracking = true;
        b->trackPos = b->pos;
        b->dragOffset = startOffset;
        Redraw(hwnd, nBar);
        t.Notify(SB_THUMBTRACK, b->trackPos);
    } else {
        Redraw(hwnd, nBar);
        // The first step comes with the press itself. The timer then waits kFirstDelay once before
        // the repeats at kRepeat begin.
        Step(t, screen);
        SetTimer(hwnd, kTimerId, kFirstDelay, nullptr);
    }

    // Only a release of the button confirms a drag with SB_THUMBPOSITION; when the loop ends in
    // another way, just SB_ENDSCROLL is sent.
    bool released = false;
    bool repeating = false;
    POINT cursor = screen;
    auto drag = [&](POINT p) {
        Bar* s = Get(hwnd, nBar, false);
        Geo cur;
        if (!s || !t.Geometry(&cur)) return;
        // The distance outside the bar, zero or less within it. If the rightmost column is x 399,
        // the cursor at 548 is 149 away and still drags; at 549 it is 150 away and the thumb snaps
        // back.
        int across = t.vert ? (p.x < cur.rc.left ? cur.rc.left - p.x : p.x - (cur.rc.right - 1))
                            : (p.y < cur.rc.top ? cur.rc.top - p.y : p.y - (cur.rc.bottom - 1));
        int offset = startOffset;
        if (across < kSnapBack && cur.thumbLen) {
            int a = cur.Along(p);
            offset = std::clamp(startOffset + (a - along), 0, std::max(0, cur.Track() - cur.thumbLen));
        }
        int pos = across < kSnapBack ? PosOfOffset(cur, *s, offset) : s->pos;
        // Worked out before the notification, after which s is not touched: the program may
        // destroy the window while it handles the message.
        bool moved = offset != s->dragOffset;
        s->dragOffset = offset;
        // Pixel moves within one position redraw the thumb but send nothing.
        if (pos != s->trackPos) {
            s->trackPos = pos;
            t.Notify(SB_THUMBTRACK, pos);
        }
        if (moved) Redraw(hwnd, nBar);
    };

    while (IsWindow(hwnd)) {
        MSG m;
        if (!tuser::NextDragMessage(hwnd, &m)) break;
        if (m.message == WM_TIMER && m.hwnd == hwnd && m.wParam == kTimerId) {
            if (!repeating) {
                repeating = true;
                // Setting the same timer id again replaces the first delay with the shorter repeat
                // interval.
                SetTimer(hwnd, kTimerId, kRepeat, nullptr);
            }
            // Uses the last mouse position, so an unmoved mouse keeps repeating.
            Step(t, cursor);
            continue;
        }
        bool mouse = (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) ||
                     (m.message >= WM_NCMOUSEMOVE && m.message <= WM_NCXBUTTONDBLCLK);
        if (mouse) {
            cursor = m.pt;
            if (m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE) {
                if (part == kThumb) {
                    drag(m.pt);
                } else if (Bar* s = Get(hwnd, nBar, false)) {
                    Geo cur;
                    bool hot = t.Geometry(&cur) && PartAt(cur, m.pt) == part;
                    if (hot != s->hot) {
                        s->hot = hot;
                        Redraw(hwnd, nBar);
                    }
                }
            } else if (m.message == WM_LBUTTONUP || m.message == WM_NCLBUTTONUP) {
                // One last step to the point of release, so the final position does not depend on
                // the last move message.
                if (part == kThumb) drag(m.pt);
                released = true;
                break;
            }
            continue;
        }
        // Keys are dropped while the bar is tracked.
        if (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) continue;
        TranslateMessage(&m);
        DispatchMessageW(&m);
        // A dispatched message may have led to the capture being taken away, which cancels the
        // tracking.
        if (GetCapture() != hwnd) break;
    }

    if (!IsWindow(hwnd)) return TRUE;
    KillTimer(hwnd, kTimerId);
    if (GetCapture() == hwnd) ReleaseCapture();
    if (Bar* s = Get(hwnd, nBar, false)) {
        // Sent while tracking is still set, so a program that asks for SIF_TRACKPOS in its handler
        // gets the dragged position and not the old pos.
        if (part == kThumb && released) t.Notify(SB_THUMBPOSITION, s->trackPos);
        // Looked up again because the handler of SB_THUMBPOSITION may have destroyed the window.
        if ((s = Get(hwnd, nBar, false))) {
            s->tracking = false;
            s->pressed = kNone;
            s->hot = false;
        }
    }
    // Ends each tracking, whatever part was pressed, and comes after the state is reset, so a new
    // press can be tracked from its handler.
    t.Notify(SB_ENDSCROLL);
    Redraw(hwnd, nBar);
    return TRUE;
}
