// The window tree and geometry: z-order links, coordinates, SetWindowPos
// and its deferred form, ShowWindow, placement, hit testing, window
// regions and layered windows.

#include "platform/user/src/user_internal.h"
#include "platform/user/src/gdi_seam.h"
#include "user/treestamp.h"

#include <algorithm>
#include <memory>

namespace tuser {

// ---------------------------------------------------------------- tree stamps
// A top-level window's stamp takes a new value, unique across windows,
// whenever a window of its tree is placed or sized or joins or leaves the
// tree: the screen rectangles of its windows hold while it stays.
static std::atomic<ULONGLONG> g_treeClock{0};

// The top-level window of w's tree: the one whose parent is a root (the
// desktop or the message windows' root, which have no parent); none for a
// root or a window outside every tree.
static inline Window* TreeTop(Window* w) {
    if (!w || !w->parent) return nullptr;
    while (w->parent->parent) w = w->parent;
    return w;
}

// The tree's visibility stamp (visible regions) takes the same new value,
// unless `visible` is false: the change clips nothing anew (a top-level
// window restacked), or the caller touches it itself once it knows.
static void TouchTree(Window* w, bool visible = true) {
    if (Window* top = TreeTop(w)) {
        const ULONGLONG now = g_treeClock.fetch_add(1, std::memory_order_relaxed) + 1;
        __atomic_store_n(&top->treeStamp, now, __ATOMIC_RELEASE);
        if (visible) __atomic_store_n(&top->visStamp, now, __ATOMIC_RELEASE);
    }
}

void TouchVisibility(Window* w) {
    if (Window* top = TreeTop(w))
        __atomic_store_n(&top->visStamp, g_treeClock.fetch_add(1, std::memory_order_relaxed) + 1, __ATOMIC_RELEASE);
}

// ---------------------------------------------------------------- tree links
static bool IsTopmost(const Window* w) { return (w->exStyle & WS_EX_TOPMOST) != 0; }

static void Unlink(Window* w, bool visible) {
    TouchTree(w, visible);
    auto& v = w->parent->children;
    v.erase(std::remove(v.begin(), v.end(), w), v.end());
    w->parent = nullptr;
}

void UnlinkChild(Window* w) {
    std::lock_guard<std::recursive_mutex> g(Lock());
    if (w->parent) Unlink(w, true);
}

void LinkChild(Window* parent, Window* w, HWND after) {
    std::lock_guard<std::recursive_mutex> g(Lock());
    // A top-level window restacked stays what it was in its own surface:
    // the order of top-level windows clips none of them.
    const bool restack = w->parent == parent && !parent->parent;
    // Restacked among its siblings, its tree is touched once, below.
    if (w->parent) Unlink(w, w->parent != parent);
    w->parent = parent;
    auto& v = parent->children;
    const bool top = IsDesktop(parent);
    // Top-level windows: topmost ones stay above the others.
    size_t firstNormal = 0;
    if (top)
        while (firstNormal < v.size() && IsTopmost(v[firstNormal])) ++firstNormal;
    size_t pos;
    if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
        pos = (top && !IsTopmost(w)) ? firstNormal : 0;
    } else if (after == HWND_BOTTOM) {
        pos = (top && IsTopmost(w)) ? firstNormal : v.size();
    } else {
        auto it = std::find_if(v.begin(), v.end(), [&](Window* c) { return c->handle == after; });
        pos = it == v.end() ? 0 : (size_t)(it - v.begin()) + 1;
        if (top) {
            if (IsTopmost(w)) pos = std::min(pos, firstNormal);
            else pos = std::max(pos, firstNormal);
        }
    }
    v.insert(v.begin() + (ptrdiff_t)std::min(pos, v.size()), w);
    TouchTree(w, !restack);
}

// ---------------------------------------------------------------- geometry
// Inline here: the coordinate calls below ask for it on every call.
static inline POINT OriginOf(const Window* w) {
    // The root's own client origin does not count.
    POINT p{0, 0};
    for (const Window* c = w; c && c->parent; c = c->parent) {
        p.x += c->rcClient.left;
        p.y += c->rcClient.top;
    }
    return p;
}

POINT ClientOrigin(const Window* w) { return OriginOf(w); }

static POINT ParentOrigin(const Window* w) { return w->parent ? OriginOf(w->parent) : POINT{0, 0}; }

RECT ScreenWindowRect(const Window* w) {
    RECT r = w->rcWindow;
    POINT o = ParentOrigin(w);
    OffsetRect(&r, o.x, o.y);
    return r;
}

RECT ScreenClientRect(const Window* w) {
    RECT r = w->rcClient;
    POINT o = ParentOrigin(w);
    OffsetRect(&r, o.x, o.y);
    return r;
}

bool MirroredInParent(const Window* w) { return !IsTopLevel(w) && IsMirrored(w->parent); }

RECT MirrorInParent(const Window* w, RECT r) {
    if (!MirroredInParent(w)) return r;
    const LONG width = w->parent->rcClient.right - w->parent->rcClient.left;
    return RECT{width - r.right, r.top, width - r.left, r.bottom};
}

// A client point of a right-to-left window in stored (left-to-right)
// client coordinates, as its children's rectangles are kept, and back: the
// columns count from the other edge.
static POINT MirrorInParentPoint(const Window* p, POINT pt) {
    if (IsMirrored(p)) pt.x = (p->rcClient.right - p->rcClient.left) - 1 - pt.x;
    return pt;
}

POINT ScreenToClientPoint(const Window* w, POINT screen) {
    const POINT o = ClientOrigin(w);
    return MirrorInParentPoint(w, POINT{screen.x - o.x, screen.y - o.y});
}

POINT LogicalClientPos(const Window* w) {
    const RECT c = MirrorInParent(w, w->rcClient);
    return POINT{c.left, c.top};
}

bool ReallyVisible(const Window* w) {
    for (const Window* c = w; c && !IsDesktop(c); c = c->parent)
        if (!(c->style & WS_VISIBLE)) return false;
    return w != nullptr;
}

// `origin` is the screen position of w's parent's client area.
static bool InsideRegion(const Window* w, POINT screen, POINT origin) {
    RECT wr = w->rcWindow;
    OffsetRect(&wr, origin.x, origin.y);
    if (!PtInRect(&wr, screen)) return false;
    int x = screen.x - wr.left, y = screen.y - wr.top;
    if (w->region && !tgdi::rgn::Contains(*w->region, x, y)) return false;
    // Layered windows let the mouse through where they show nothing.
    if ((w->exStyle & WS_EX_LAYERED) && IsTopLevel(w) && w->surface) {
        if (!w->layeredAttrs && !w->layeredUpdate) return false;
        auto* b = tgdi::As<tgdi::Bitmap>(w->surface, OBJ_BITMAP);
        if (b && x < b->width && y < b->height) {
            uint32_t p = b->View().Row(y)[x];
            bool keyed = (w->layeredAttrs && (w->layeredFlags & LWA_COLORKEY)) ||
                         (w->layeredUpdate && (w->layeredFlags & ULW_COLORKEY));
            if (keyed && (p & 0xFFFFFFu) == (tgdi::ToPixel(w->layeredKey) & 0xFFFFFFu)) return false;
            if (w->layeredUpdate && (w->layeredFlags & ULW_ALPHA) && (p >> 24) == 0) return false;
        }
    }
    return true;
}

namespace {
// w's own answer for the point, its children passed: the hit-test code, or
// HTCLIENT when w is not asked. Null when w passes the point on.
__attribute__((always_inline)) inline Window* OwnAnswer(Window* w, POINT pt, bool hitTest, DWORD thread, int* code) {
    if (!hitTest || w->threadId != thread) {
        *code = HTCLIENT;
        return w;
    }
    const HWND self = w->handle;
    const unsigned generation = g_handleTableGeneration.load(std::memory_order_acquire);
    *code = (int)(short)Send(w, WM_NCHITTEST, 0, MAKELPARAM((short)pt.x, (short)pt.y));
    if (*code == HTTRANSPARENT) return nullptr;
    // A window that went while it answered is not the one.
    if (g_handleTableGeneration.load(std::memory_order_acquire) != generation && FromHandle(self) != w) return nullptr;
    return w;
}

// The same for a child without children of its own: no walk of them.
__attribute__((noinline)) Window* LeafAnswer(Window* w, POINT pt, bool hitTest, DWORD thread, int* code) {
    return OwnAnswer(w, pt, hitTest, thread, code);
}

// The walk of w's children from the one at `start`, then w's own answer:
// the window beneath the point is asked first, the deepest child; one that
// answers HTTRANSPARENT passes the point to the windows beneath it, its
// lower siblings and then its parent. `origin` is the screen position of
// w's client area, which holds the point.
Window* HitTree(Window* w, POINT pt, POINT parentOrigin, bool hitTest, DWORD thread, int* code);
[[gnu::always_inline]] inline Window* HitChildrenFrom(Window* w, POINT pt, POINT origin, bool hitTest, DWORD thread,
                                                      int* code, size_t start) {
    const HWND self = w->handle;
    // The point in w's client coordinates, as its children's rectangles
    // are kept: most children are passed on those alone.
    const LONG lx = pt.x - origin.x, ly = pt.y - origin.y;
    const std::vector<Window*>& children = w->children;
    for (size_t i = start, n = children.size(); i < n; ++i) {
        Window* c = children[i];
        // Most children lie beside the point: their rectangle passes them
        // before their style is read.
        const RECT& cw = c->rcWindow;
        if (lx < cw.left || lx >= cw.right || ly < cw.top || ly >= cw.bottom) continue;
        if (!(c->style & WS_VISIBLE)) continue;
        // Inside its rectangle, only a child's region can leave the point
        // out (a child is never a layered top level).
        if (c->region && !InsideRegion(c, pt, origin)) continue;
        // A disabled child takes no input: its parent does.
        if (c->style & WS_DISABLED) break;
        // A child without children of its own answers for itself.
        Window* got = c->children.empty() ? LeafAnswer(c, pt, hitTest, thread, code)
                                          : HitTree(c, pt, origin, hitTest, thread, code);
        if (got) return got;
        // The answers may have destroyed w or changed its children.
        if (FromHandle(self) != w) return nullptr;
        n = children.size();
    }
    return OwnAnswer(w, pt, hitTest, thread, code);
}

// The window of w's tree that takes the point, which lies inside w; null
// when every one passed it on. `parentOrigin` is the screen position of
// w's parent's client area.
Window* HitTree(Window* w, POINT pt, POINT parentOrigin, bool hitTest, DWORD thread, int* code) {
    RECT cr = w->rcClient;
    OffsetRect(&cr, parentOrigin.x, parentOrigin.y);
    if (PtInRect(&cr, pt)) return HitChildrenFrom(w, pt, POINT{cr.left, cr.top}, hitTest, thread, code, 0);
    return OwnAnswer(w, pt, hitTest, thread, code);
}


// The way down a top-level window's tree to the child without children
// that last took a point, and the screen rectangle around the point where
// the walk takes the same way: inside every window on it and the client
// areas of their parents, beside every visible sibling above each. It
// holds while the tree's stamps stand (no window of it placed, linked,
// shown, hidden or given a region) and the windows on it stay visible,
// enabled and without regions.
struct HitWay {
    static constexpr size_t kDepth = 8;
    Window* top = nullptr;
    ULONGLONG treeStamp = 0, visStamp = 0;
    bool hitTest = false;
    bool busy = false;  // walked along: a walk nested in an answer keeps none
    RECT area{};
    size_t depth = 0;
    Window* node[kDepth] = {};  // node[0] a child of top
    HWND handle[kDepth] = {};
    size_t index[kDepth] = {};  // its place among its parent's children
    POINT origin[kDepth] = {};  // the screen position of its parent's client area
};
thread_local HitWay t_hitWay;

// Whether the walk of t's tree would take the kept way to the point.
inline bool OnHitWay(const HitWay& way, const Window* t, POINT pt, bool hitTest) {
    if (way.top != t || way.busy || way.hitTest != hitTest || !PtInRect(&way.area, pt)) return false;
    if (__atomic_load_n(&t->treeStamp, __ATOMIC_ACQUIRE) != way.treeStamp ||
        __atomic_load_n(&t->visStamp, __ATOMIC_ACQUIRE) != way.visStamp)
        return false;
    for (size_t k = 0; k < way.depth; ++k) {
        const Window* c = way.node[k];
        if ((c->style & (WS_VISIBLE | WS_DISABLED)) != WS_VISIBLE || c->region) return false;
    }
    return true;
}

// Narrows `area`, which holds pt, to leave out r on the side of it where pt
// lies; false when r holds pt.
inline bool LeaveOut(RECT& area, RECT r, POINT pt) {
    RECT meet;
    if (!IntersectRect(&meet, &r, &area)) return true;
    if (PtInRect(&r, pt)) return false;
    if (pt.x < r.left) area.right = r.left;
    else if (pt.x >= r.right) area.left = r.right;
    else if (pt.y < r.top) area.bottom = r.top;
    else area.top = r.bottom;
    return true;
}

// Keeps the way to `found`, a window below t that took pt; forgets the way
// kept when found is not one a kept way could lead to.
__attribute__((noinline)) void KeepHitWay(Window* t, Window* found, POINT pt, POINT parentOrigin, bool hitTest) {
    HitWay& way = t_hitWay;
    if (way.busy) return;
    way.top = nullptr;
    Window* chain[HitWay::kDepth];
    size_t depth = 0;
    for (Window* c = found; c != t; c = c->parent) {
        if (!c || !c->parent || depth == HitWay::kDepth) return;
        chain[depth++] = c;
    }
    // A window with children answers for itself only between them, where
    // a point seldom stays: only the way to one without is kept.
    if (depth == 0 || !found->children.empty()) return;
    RECT area = t->rcClient;
    OffsetRect(&area, parentOrigin.x, parentOrigin.y);
    POINT origin{area.left, area.top};
    for (size_t k = 0; k < depth; ++k) {
        Window* c = chain[depth - 1 - k];
        if ((c->style & (WS_VISIBLE | WS_DISABLED)) != WS_VISIBLE || c->region) return;
        const std::vector<Window*>& siblings = c->parent->children;
        size_t i = 0;
        while (i < siblings.size() && siblings[i] != c) ++i;
        if (i == siblings.size()) return;
        RECT own = c->rcWindow;
        OffsetRect(&own, origin.x, origin.y);
        if (!IntersectRect(&area, &area, &own)) return;
        // A visible sibling above may take the point.
        for (size_t j = 0; j < i; ++j) {
            const Window* s = siblings[j];
            if (!(s->style & WS_VISIBLE)) continue;
            RECT r = s->rcWindow;
            OffsetRect(&r, origin.x, origin.y);
            if (!LeaveOut(area, r, pt)) return;
        }
        way.node[k] = c;
        way.handle[k] = c->handle;
        way.index[k] = i;
        way.origin[k] = origin;
        if (k + 1 < depth) {
            RECT client = c->rcClient;
            OffsetRect(&client, origin.x, origin.y);
            if (!IntersectRect(&area, &area, &client) || !PtInRect(&area, pt)) return;
            origin = POINT{client.left, client.top};
        }
    }
    way.depth = depth;
    way.area = area;
    way.hitTest = hitTest;
    way.treeStamp = __atomic_load_n(&t->treeStamp, __ATOMIC_ACQUIRE);
    way.visStamp = __atomic_load_n(&t->visStamp, __ATOMIC_ACQUIRE);
    way.top = t;
}

// The walk of t's tree along the kept way: the child at its end is asked;
// when it passes the point on, the walk goes on where HitTree's would,
// with the siblings beneath it and then its parent, up to t.
__attribute__((noinline)) Window* HitAlongWay(Window* t, POINT pt, bool hitTest, DWORD thread, int* code) {
    HitWay& way = t_hitWay;
    struct Busy {
        HitWay& way;
        ~Busy() { way.busy = false; }
    } busy{way};
    way.busy = true;
    const HWND top = t->handle;
    if (Window* got = LeafAnswer(way.node[way.depth - 1], pt, hitTest, thread, code)) return got;
    for (size_t k = way.depth; k-- > 0;) {
        Window* p = k > 0 ? way.node[k - 1] : t;
        // The answers may have destroyed the parent or changed its children.
        if (FromHandle(k > 0 ? way.handle[k - 1] : top) != p) return nullptr;
        if (Window* got = HitChildrenFrom(p, pt, way.origin[k], hitTest, thread, code, way.index[k] + 1)) return got;
    }
    return nullptr;
}
}  // namespace

Window* WindowAtPoint(POINT pt, bool hitTest, int* htOut) {
    int ht = HTNOWHERE;
    Window* found = nullptr;
    const DWORD thread = GetCurrentThreadId();
    // The top-level windows as they stand, by handle: hit testing sends
    // messages, which may reorder or destroy them. A few fit on the stack.
    constexpr size_t kOnStack = 32;
    HWND onStack[kOnStack];
    std::vector<HWND> onHeap;
    HWND* tops = onStack;
    size_t count = 0;
    {
        std::lock_guard<std::recursive_mutex> g(Lock());
        const std::vector<Window*>& all = Desktop()->children;
        count = all.size();
        if (count > kOnStack) {
            onHeap.resize(count);
            tops = onHeap.data();
        }
        for (size_t i = 0; i < count; ++i) tops[i] = all[i]->handle;
    }
    for (size_t i = 0; i < count; ++i) {
        Window* t = FromHandle(tops[i]);
        if (!t) continue;
        // A top-level window's rectangle is kept in screen coordinates:
        // most are passed on it alone.
        const RECT& tw = t->rcWindow;
        if (pt.x < tw.left || pt.x >= tw.right || pt.y < tw.top || pt.y >= tw.bottom) continue;
        if (!(t->style & WS_VISIBLE)) continue;
        if ((t->exStyle & (WS_EX_LAYERED | WS_EX_TRANSPARENT)) == (WS_EX_LAYERED | WS_EX_TRANSPARENT)) continue;
        const POINT parentOrigin = ParentOrigin(t);
        if (!InsideRegion(t, pt, parentOrigin)) continue;
        int code = HTCLIENT;
        if (t->children.empty()) {
            found = HitTree(t, pt, parentOrigin, hitTest, thread, &code);
        } else if (OnHitWay(t_hitWay, t, pt, hitTest)) {
            found = HitAlongWay(t, pt, hitTest, thread, &code);
        } else {
            found = HitTree(t, pt, parentOrigin, hitTest, thread, &code);
            if (found) KeepHitWay(t, found, pt, parentOrigin, hitTest);
        }
        if (found) {
            ht = code;
            break;
        }
    }
    if (htOut) *htOut = found ? ht : HTNOWHERE;
    return found;
}

// ---------------------------------------------------------------- SetWindowPos
namespace {
// Minimized and maximized rectangles (parent client coordinates).
RECT MinimizedRect(Window* w) {
    int cx = Metric(SM_CXMINIMIZED), cy = Metric(SM_CYMINIMIZED);
    if (IsTopLevel(w)) return RECT{-32000, -32000, -32000 + cx, -32000 + cy};
    POINT p = w->minPos;
    if (p.x == -1 && p.y == -1) p = POINT{0, (w->parent->rcClient.bottom - w->parent->rcClient.top) - cy};
    return RECT{p.x, p.y, p.x + cx, p.y + cy};
}

RECT MaximizedRect(Window* w) {
    RECT area;
    if (IsTopLevel(w)) {
        int scx = 0, scy = 0;
        TavGetScreenSettings(&scx, &scy, nullptr, nullptr);
        area = RECT{0, 0, scx, scy};
        RECT cur = ScreenWindowRect(w);
        RECT work;
        if (input::WorkArea && input::WorkArea(cur, &work)) area = work;
    } else {
        area = RECT{0, 0, w->parent->rcClient.right - w->parent->rcClient.left,
                    w->parent->rcClient.bottom - w->parent->rcClient.top};
    }
    // The frame lies outside the area, as the maximized window's borders
    // are off screen.
    RECT client = StandardClient(w, RECT{0, 0, 1000, 1000});
    int bx = client.left, by = client.left;
    if ((w->style & WS_CAPTION) != WS_CAPTION) by = client.top;
    MINMAXINFO mmi{};
    mmi.ptMaxSize = POINT{area.right - area.left + 2 * bx, area.bottom - area.top + 2 * by};
    mmi.ptMaxPosition = POINT{area.left - bx, area.top - by};
    mmi.ptMinTrackSize = POINT{Metric(SM_CXMINTRACK), Metric(SM_CYMINTRACK)};
    mmi.ptMaxTrackSize = POINT{Metric(SM_CXMAXTRACK), Metric(SM_CYMAXTRACK)};
    Send(w, WM_GETMINMAXINFO, 0, (LPARAM)&mmi);
    return RECT{mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxPosition.x + mmi.ptMaxSize.x,
                mmi.ptMaxPosition.y + mmi.ptMaxSize.y};
}

Window* PrevSibling(Window* w) {
    auto& v = w->parent->children;
    auto it = std::find(v.begin(), v.end(), w);
    return (it == v.begin() || it == v.end()) ? nullptr : *(it - 1);
}

void InvalidateParentArea(Window* w, const RECT& rcInParent) {
    Window* p = w->parent;
    if (!p || IsDesktop(p)) return;
    RECT r = rcInParent;
    // Parent client coordinates to parent window coordinates.
    OffsetRect(&r, p->rcClient.left - p->rcWindow.left, p->rcClient.top - p->rcWindow.top);
    RECT client{p->rcClient.left - p->rcWindow.left, p->rcClient.top - p->rcWindow.top,
                p->rcClient.right - p->rcWindow.left, p->rcClient.bottom - p->rcWindow.top};
    if (!IntersectRect(&r, &r, &client)) return;
    // One rectangle, its storage kept between calls (nothing holds on to it).
    thread_local Region one(1);
    one[0] = r;
    AddUpdate(p, one, true);
    // Siblings under the old place show through too.
    const RECT& u = rcInParent;
    for (Window* s : p->children) {
        if (s == w || !(s->style & WS_VISIBLE)) continue;
        const RECT& sw = s->rcWindow;
        if (sw.left >= u.right || u.left >= sw.right || sw.top >= u.bottom || u.top >= sw.bottom) continue;
        RECT sr;
        if (!IntersectRect(&sr, &u, &sw)) continue;
        OffsetRect(&sr, -sw.left, -sw.top);
        one.assign(1, sr);
        AddExposed(s, one);
    }
}
}  // namespace

}  // namespace tuser

using namespace tuser;

namespace {

// One SetWindowPos call as it goes through its steps: fix the flags, ask
// the window, compute the new rectangles, move, repaint, tell.
struct PosChange {
    HWND hwnd;
    Window* w;
    HWND after;
    UINT flags;
    bool top = false, child = false;
    bool activateChild = false;  // announce the activation to the child (WM_CHILDACTIVATE)
    bool wasVisible = false;
    WINDOWPOS wp{};
    RECT oldWindow{}, oldClient{}, newWindow{}, newClient{};
    UINT wvr = 0;       // WM_NCCALCSIZE's answer
    UINT changed = 0;   // the flags WM_WINDOWPOSCHANGED reports
    bool sized = false, moved = false, shown = false, hidden = false;
    std::vector<Window*> above{};  // a child's siblings above it before a z-order change
};

// Show and hide flags that cannot apply to the window's visibility go.
UINT VisibilityFlags(UINT flags, bool wasVisible) {
    return wasVisible ? flags & ~SWP_SHOWWINDOW : flags & ~SWP_HIDEWINDOW;
}

// Drops what the call does not change: a size or place the window has, a
// z-order it is already in; children never activate or go topmost.
void FixFlags(PosChange& c, int x, int y, int cx, int cy) {
    Window* w = c.w;
    UINT flags = c.flags & ~(SWP_NOCLIENTSIZE | SWP_NOCLIENTMOVE | SWP_STATECHANGED);
    c.top = IsTopLevel(w);
    c.child = !c.top;
    if (c.child && (c.after == HWND_TOPMOST || c.after == HWND_NOTOPMOST)) c.after = HWND_TOP;
    if (c.after == c.hwnd) flags |= SWP_NOZORDER;
    // Activating a child window is announced to it with WM_CHILDACTIVATE.
    c.activateChild = c.child && !(flags & (SWP_NOACTIVATE | SWP_HIDEWINDOW));
    if (c.child) flags |= SWP_NOACTIVATE;
    if (cx < 0) cx = 0;
    if (cy < 0) cy = 0;
    if (!(flags & SWP_NOSIZE) && cx == w->rcWindow.right - w->rcWindow.left && cy == w->rcWindow.bottom - w->rcWindow.top)
        flags |= SWP_NOSIZE;
    if (!(flags & SWP_NOMOVE) && x == w->rcWindow.left && y == w->rcWindow.top) flags |= SWP_NOMOVE;
    if (!(flags & SWP_NOZORDER)) {
        // Already in place: no z-order change.
        Window* prev = PrevSibling(w);
        const HWND after = c.after;
        bool topmostChange = c.top && ((after == HWND_TOPMOST && !(w->exStyle & WS_EX_TOPMOST)) ||
                                       (after == HWND_NOTOPMOST && (w->exStyle & WS_EX_TOPMOST)));
        if (!topmostChange) {
            if ((after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) && !prev) flags |= SWP_NOZORDER;
            else if (after != HWND_BOTTOM && after != HWND_TOP && after != HWND_TOPMOST && after != HWND_NOTOPMOST &&
                     prev && prev->handle == after)
                flags |= SWP_NOZORDER;
            else if (after == HWND_BOTTOM && w->parent->children.back() == w)
                flags |= SWP_NOZORDER;
        }
    }
    c.wasVisible = (w->style & WS_VISIBLE) != 0;
    c.flags = VisibilityFlags(flags, c.wasVisible);
    c.wp = WINDOWPOS{c.hwnd, c.after, x, y, cx, cy, c.flags};
    if (c.flags & SWP_NOMOVE) {
        c.wp.x = w->rcWindow.left;
        c.wp.y = w->rcWindow.top;
    }
    if (c.flags & SWP_NOSIZE) {
        c.wp.cx = w->rcWindow.right - w->rcWindow.left;
        c.wp.cy = w->rcWindow.bottom - w->rcWindow.top;
    }
}

// WM_WINDOWPOSCHANGING: the window may change the position and the flags.
// False when it destroyed itself.
bool AskWindow(PosChange& c) {
    if (c.flags & SWP_NOSENDCHANGING) return true;
    // The window sees (and may change) its place in its parent's client
    // coordinates, mirrored under a right-to-left parent.
    const bool mirrored = MirroredInParent(c.w);
    if (mirrored) c.wp.x = MirrorInParent(c.w, RECT{c.wp.x, 0, FarEdge(c.wp.x, c.wp.cx), 0}).left;
    Send(c.w, WM_WINDOWPOSCHANGING, 0, (LPARAM)&c.wp);
    if (!(c.w = FromHandle(c.hwnd))) return false;
    if (mirrored) c.wp.x = MirrorInParent(c.w, RECT{c.wp.x, 0, FarEdge(c.wp.x, c.wp.cx), 0}).left;
    c.flags = VisibilityFlags(c.wp.flags & ~(SWP_NOCLIENTSIZE | SWP_NOCLIENTMOVE), c.wasVisible);
    return true;
}

// The new window rectangle, and the client area WM_NCCALCSIZE makes of it.
// False when the window destroyed itself.
bool ComputeRects(PosChange& c) {
    Window* w = c.w;
    c.oldWindow = w->rcWindow;
    c.oldClient = w->rcClient;
    c.newWindow = c.oldWindow;
    if (!(c.flags & SWP_NOMOVE)) {
        // Moved whole: the far edges keep the extents, held to the int range.
        c.newWindow = RECT{c.wp.x, c.wp.y,
                           FarEdge(c.wp.x, (long long)c.oldWindow.right - c.oldWindow.left),
                           FarEdge(c.wp.y, (long long)c.oldWindow.bottom - c.oldWindow.top)};
    }
    if (!(c.flags & SWP_NOSIZE)) {
        c.newWindow.right = FarEdge(c.newWindow.left, std::max(0, c.wp.cx));
        c.newWindow.bottom = FarEdge(c.newWindow.top, std::max(0, c.wp.cy));
    }
    c.sized = !EqualRect(&c.newWindow, &c.oldWindow) &&
              (c.newWindow.right - c.newWindow.left != c.oldWindow.right - c.oldWindow.left ||
               c.newWindow.bottom - c.newWindow.top != c.oldWindow.bottom - c.oldWindow.top);
    c.moved = c.newWindow.left != c.oldWindow.left || c.newWindow.top != c.oldWindow.top;
    if (c.sized || (c.flags & SWP_FRAMECHANGED)) {
        NCCALCSIZE_PARAMS p{};
        p.rgrc[0] = c.newWindow;
        p.rgrc[1] = c.oldWindow;
        p.rgrc[2] = c.oldClient;
        WINDOWPOS pos = c.wp;
        pos.x = c.newWindow.left;
        pos.y = c.newWindow.top;
        pos.cx = c.newWindow.right - c.newWindow.left;
        pos.cy = c.newWindow.bottom - c.newWindow.top;
        p.lppos = &pos;
        c.wvr = (UINT)Send(w, WM_NCCALCSIZE, TRUE, (LPARAM)&p);
        if (!(c.w = FromHandle(c.hwnd))) return false;
        c.newClient = p.rgrc[0];
        if (c.newClient.right < c.newClient.left) c.newClient.right = c.newClient.left;
        if (c.newClient.bottom < c.newClient.top) c.newClient.bottom = c.newClient.top;
    } else {
        c.newClient = c.oldClient;
        OffsetRect(&c.newClient, c.newWindow.left - c.oldWindow.left, c.newWindow.top - c.oldWindow.top);
    }
    c.changed = c.flags;
    if (c.newClient.right - c.newClient.left == c.oldClient.right - c.oldClient.left &&
        c.newClient.bottom - c.newClient.top == c.oldClient.bottom - c.oldClient.top)
        c.changed |= SWP_NOCLIENTSIZE;
    if (c.newClient.left == c.oldClient.left && c.newClient.top == c.oldClient.top) c.changed |= SWP_NOCLIENTMOVE;
    return true;
}

// Two window and client rectangles of the same size, the client area at
// the same place in the window.
bool SameShape(const RECT& w0, const RECT& c0, const RECT& w1, const RECT& c1) {
    return w0.right - w0.left == w1.right - w1.left && w0.bottom - w0.top == w1.bottom - w1.top &&
           c0.left - w0.left == c1.left - w1.left && c0.top - w0.top == c1.top - w1.top &&
           c0.right - w0.left == c1.right - w1.left && c0.bottom - w0.top == c1.bottom - w1.top;
}

// Puts the window at its new place, z-order and visibility.
void Move(PosChange& c) {
    Window* w = c.w;
    w->rcWindow = c.newWindow;
    w->rcClient = c.newClient;
    TouchTree(w, false);
    // A top-level window's visible regions lie in its own surface: only its
    // size and the place of its client area in it count, not its place on
    // the screen. The z-order links touch the stamps themselves.
    const bool reshaped =
        c.top ? !SameShape(c.oldWindow, c.oldClient, c.newWindow, c.newClient)
              : !EqualRect(&c.oldWindow, &c.newWindow) || !EqualRect(&c.oldClient, &c.newClient);
    // A right-to-left window's children keep their place from its right
    // edge when its client area changes width.
    const LONG grown = (c.newClient.right - c.newClient.left) - (c.oldClient.right - c.oldClient.left);
    if (grown != 0 && IsMirrored(w)) {
        for (Window* k : w->children) {
            OffsetRect(&k->rcWindow, grown, 0);
            OffsetRect(&k->rcClient, grown, 0);
            OffsetRect(&k->normalRect, grown, 0);
        }
    }
    if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) w->normalRect = c.newWindow;
    if (!(c.flags & SWP_NOZORDER)) {
        if (c.child) {
            auto& v = w->parent->children;
            c.above.assign(v.begin(), std::find(v.begin(), v.end(), w));
        }
        if (c.top && c.after == HWND_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
        if (c.top && c.after == HWND_NOTOPMOST) w->exStyle &= ~WS_EX_TOPMOST;
        Window* parent = w->parent;
        LinkChild(parent, w, c.after);
        // Owned windows stay above their owner.
        if (c.top && !(c.flags & SWP_NOOWNERZORDER)) {
            std::vector<Window*> owned;
            for (Window* o : parent->children)
                if (o->owner == w) owned.push_back(o);
            for (auto it = owned.rbegin(); it != owned.rend(); ++it) LinkChild(parent, *it, HWND_TOP);
            // Below the lowest of them (a topmost one lies above the rest).
            if (!owned.empty()) LinkChild(parent, w, owned.back()->handle);
        }
    }
    if ((c.flags & SWP_SHOWWINDOW) && !(w->style & WS_VISIBLE)) {
        w->style |= WS_VISIBLE;
        c.shown = true;
        MarkShown(w);
    } else if ((c.flags & SWP_HIDEWINDOW) && (w->style & WS_VISIBLE)) {
        w->style &= ~WS_VISIBLE;
        c.hidden = true;
    }
    if (reshaped || c.shown || c.hidden) TouchVisibility(w);
    if (c.top) SyncSurface(w);
}

// Invalidates what the move uncovered in the parent and what the window
// must draw again. False when the window destroyed itself.
bool Repaint(PosChange& c) {
    Window* w = c.w;
    const bool redraw = !(c.flags & SWP_NOREDRAW);
    if (redraw && c.child && ReallyVisible(w->parent)) {
        if (c.hidden) InvalidateParentArea(w, c.oldWindow);
        else if (c.wasVisible && (c.moved || c.sized)) {
            // What the window uncovered in its parent.
            RECT uncovered[4];
            const int count = tgdi::rgn::RectLessRect(c.oldWindow, c.newWindow, uncovered);
            for (int i = 0; i < count; ++i) InvalidateParentArea(w, uncovered[i]);
        }
    }
    if (!redraw || !(w->style & WS_VISIBLE) || !ReallyVisible(w)) return true;
    const HWND hwnd = c.hwnd;
    if (c.child && !(c.flags & SWP_NOZORDER)) {
        // What lay under the siblings the window passed shows now: the
        // window raised over them, or those raised over it, draw again.
        // Each draws the part they share (parent client coordinates).
        std::vector<std::pair<Window*, RECT>> again;
        bool passed = false;
        for (Window* s : w->parent->children) {
            if (s == w) {
                passed = true;
                continue;
            }
            RECT meet;
            if (!(s->style & WS_VISIBLE) || !IntersectRect(&meet, &s->rcWindow, &w->rcWindow)) continue;
            const bool wasAbove = std::find(c.above.begin(), c.above.end(), s) != c.above.end();
            if (wasAbove && passed) again.emplace_back(w, meet);
            else if (!wasAbove && !passed) again.emplace_back(s, meet);
        }
        std::vector<std::pair<HWND, RECT>> parts;
        for (auto& [x, meet] : again) {
            // Less what siblings above it still hide from a window that
            // clips them (in its window coordinates).
            OffsetRect(&meet, -x->rcWindow.left, -x->rcWindow.top);
            Region shows = tgdi::rgn::FromRect(meet);
            if (x->style & WS_CLIPSIBLINGS) {
                const std::vector<Window*>& kids = x->parent->children;
                CutSiblingsAbove(kids, (size_t)(std::find(kids.begin(), kids.end(), x) - kids.begin()), shows);
            }
            // In the window's client coordinates; a mirrored one draws whole.
            for (RECT part : shows) {
                OffsetRect(&part, x->rcWindow.left - x->rcClient.left, x->rcWindow.top - x->rcClient.top);
                parts.emplace_back(x->handle, IsMirrored(x) ? RECT{0, 0, 0, 0} : part);
            }
        }
        const UINT all = RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN;
        for (auto& [h, part] : parts) RedrawWindow(h, IsRectEmpty(&part) ? nullptr : &part, nullptr, all);
        if (!(w = c.w = FromHandle(hwnd))) return false;
    }
    UINT rdw = RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN;
    if (c.shown || (c.flags & SWP_NOCOPYBITS) || (c.child && c.moved)) {
        RedrawWindow(hwnd, nullptr, nullptr, rdw);
    } else if (c.sized || (c.flags & SWP_FRAMECHANGED)) {
        UINT cs = w->cls->style;
        int dw = (c.newWindow.right - c.newWindow.left) - (c.oldWindow.right - c.oldWindow.left);
        int dh = (c.newWindow.bottom - c.newWindow.top) - (c.oldWindow.bottom - c.oldWindow.top);
        // Kept client pixels stay where they were in the window: when the
        // client area moved within the window (a menu bar or scroll bar came
        // or went), they are stale, so everything is drawn again.
        // A right-to-left client area keeps nothing when its width changes:
        // its content and children stay anchored to the right edge.
        const bool clientShifted = c.newClient.left - c.newWindow.left != c.oldClient.left - c.oldWindow.left ||
                                   c.newClient.top - c.newWindow.top != c.oldClient.top - c.oldWindow.top ||
                                   (IsMirrored(w) && (c.changed & SWP_NOCLIENTSIZE) == 0);
        if (clientShifted || (dw && (cs & CS_HREDRAW)) || (dh && (cs & CS_VREDRAW)) ||
            (c.wvr & WVR_REDRAW) == WVR_REDRAW) {
            RedrawWindow(hwnd, nullptr, nullptr, rdw);
        } else {
            // The frame, and the client area the window gained; the kept
            // client area (and the children over it) stays as it was.
            RECT whole{0, 0, c.newWindow.right - c.newWindow.left, c.newWindow.bottom - c.newWindow.top};
            RECT clientIn = c.newClient;
            OffsetRect(&clientIn, -c.newWindow.left, -c.newWindow.top);
            RECT parts[4];
            int count = tgdi::rgn::RectLessRect(whole, clientIn, parts);
            AddUpdate(w, std::vector<RECT>(parts, parts + count), false);
            RECT gained = RECT{0, 0, c.newClient.right - c.newClient.left, c.newClient.bottom - c.newClient.top};
            RECT keep{0, 0, c.oldClient.right - c.oldClient.left, c.oldClient.bottom - c.oldClient.top};
            count = tgdi::rgn::RectLessRect(gained, keep, parts);
            for (int i = 0; i < count; ++i) RedrawWindow(hwnd, &parts[i], nullptr, RDW_INVALIDATE | RDW_ERASE);
        }
    }
    return (c.w = FromHandle(hwnd)) != nullptr;
}

// Focus and activation follow, the display hears of a top-level window,
// and the window gets WM_WINDOWPOSCHANGED. False when the window destroyed
// itself before it.
bool Tell(PosChange& c) {
    const HWND hwnd = c.hwnd;
    Window* w = c.w;
    if (c.hidden && input::WindowGone) {
        // Capture and focus leave the window, which may hear of it and go.
        input::WindowGone(w, false);
        if (!(w = FromHandle(hwnd))) return false;
    }
    if (!(c.flags & SWP_NOACTIVATE) && c.top && (w->style & WS_VISIBLE) && input::Activate) {
        input::Activate(w);
        if (!(w = FromHandle(hwnd))) return false;
    }
    if (c.activateChild && (w->style & WS_VISIBLE)) {
        Send(w, WM_CHILDACTIVATE, 0, 0);
        if (!(w = FromHandle(hwnd))) return false;
    }
    if (c.shown && c.top && !(c.flags & SWP_NOREDRAW)) {
        // A shown window draws its frame and background at once.
        RedrawWindow(hwnd, nullptr, nullptr, RDW_ERASENOW | RDW_NOCHILDREN);
        if (!(w = FromHandle(hwnd))) return false;
    }
    if (c.top) {
        RECT sr = ScreenWindowRect(w);
        if (c.shown) NotifyDisplay(w, TAV_DISPLAY_SHOWN, &sr);
        if (c.hidden) NotifyDisplay(w, TAV_DISPLAY_HIDDEN, &sr);
        if (c.moved || c.sized) NotifyDisplay(w, TAV_DISPLAY_MOVED, &sr);
        if (!(c.flags & SWP_NOZORDER)) NotifyDisplay(w, TAV_DISPLAY_ZORDER, &sr);
    }
    const RECT placed = MirrorInParent(w, c.newWindow);
    WINDOWPOS done{hwnd, c.after, placed.left, placed.top, c.newWindow.right - c.newWindow.left,
                   c.newWindow.bottom - c.newWindow.top, c.changed};
    Send(w, WM_WINDOWPOSCHANGED, 0, (LPARAM)&done);
    return true;
}

}  // namespace

BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
    Window* w = FromHandle(hwnd);
    if (w && !IsDesktop(w) && w->parent && MirroredInParent(w) && (flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE)) {
        // x is measured from the parent's right edge; kept in place, the
        // window keeps its right edge there and sizes towards the left.
        const int width = (flags & SWP_NOSIZE) ? w->rcWindow.right - w->rcWindow.left : std::max(cx, 0);
        if (flags & SWP_NOMOVE) {
            x = MirrorInParent(w, w->rcWindow).left;
            y = w->rcWindow.top;
            flags &= ~SWP_NOMOVE;
        }
        x = MirrorInParent(w, RECT{x, 0, FarEdge(x, width), 0}).left;
    }
    return PlaceWindow(hwnd, after, x, y, cx, cy, flags);
}

BOOL tuser::PlaceWindow(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
    Window* w = FromHandle(hwnd);
    if (!w || IsDesktop(w) || !w->parent) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    PosChange c{hwnd, w, after, flags};
    FixFlags(c, x, y, cx, cy);
    if (!AskWindow(c) || !ComputeRects(c)) return FALSE;
    Move(c);
    return Repaint(c) && Tell(c);
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

// ---------------------------------------------------------------- deferred positions
namespace {
struct DeferInfo {
    std::vector<WINDOWPOS> items;
    bool valid = true;
};
std::mutex& DeferLock() {
    static std::mutex m;
    return m;
}
std::vector<DeferInfo*>& Defers() {
    static std::vector<DeferInfo*> v;
    return v;
}
// Ended batches kept for the next ones: a layout begins and ends one every
// time it runs, mostly with nothing or a few windows in it.
std::vector<std::unique_ptr<DeferInfo>>& SpareDefers() {
    static std::vector<std::unique_ptr<DeferInfo>> v;
    return v;
}
constexpr size_t kSpareDefers = 8;
DeferInfo* FindDefer(HDWP h) {
    std::lock_guard<std::mutex> g(DeferLock());
    for (auto* d : Defers())
        if ((HDWP)d == h) return d;
    return nullptr;
}
void DropDefer(DeferInfo* d) {
    std::lock_guard<std::mutex> g(DeferLock());
    auto& v = Defers();
    v.erase(std::remove(v.begin(), v.end(), d), v.end());
    d->items.clear();
    if (SpareDefers().size() < kSpareDefers)
        SpareDefers().emplace_back(d);
    else
        delete d;
}
}  // namespace

HDWP BeginDeferWindowPos(int count) {
    if (count < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::lock_guard<std::mutex> g(DeferLock());
    DeferInfo* d;
    if (auto& spare = SpareDefers(); !spare.empty()) {
        d = spare.back().release();
        spare.pop_back();
    } else {
        d = new DeferInfo;
    }
    d->items.reserve((size_t)count);
    Defers().push_back(d);
    return (HDWP)d;
}

HDWP DeferWindowPos(HDWP info, HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
    DeferInfo* d = FindDefer(info);
    if (!d) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (!FromHandle(hwnd)) {
        // The whole set is dropped, as the platform does.
        DropDefer(d);
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // A later entry for the same window merges into the earlier one.
    for (auto& wp : d->items) {
        if (wp.hwnd != hwnd) continue;
        if (!(flags & SWP_NOMOVE)) { wp.x = x; wp.y = y; wp.flags &= ~SWP_NOMOVE; }
        if (!(flags & SWP_NOSIZE)) { wp.cx = cx; wp.cy = cy; wp.flags &= ~SWP_NOSIZE; }
        if (!(flags & SWP_NOZORDER)) { wp.hwndInsertAfter = after; wp.flags &= ~SWP_NOZORDER; }
        wp.flags |= flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_FRAMECHANGED | SWP_NOREDRAW | SWP_NOCOPYBITS);
        if (!(flags & SWP_NOACTIVATE)) wp.flags &= ~SWP_NOACTIVATE;
        return info;
    }
    d->items.push_back(WINDOWPOS{hwnd, after, x, y, cx, cy, flags});
    return info;
}

BOOL EndDeferWindowPos(HDWP info) {
    DeferInfo* d = FindDefer(info);
    if (!d) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::vector<WINDOWPOS> items = d->items;
    DropDefer(d);
    BOOL ok = TRUE;
    for (auto& wp : items)
        if (FromHandle(wp.hwnd) && !SetWindowPos(wp.hwnd, wp.hwndInsertAfter, wp.x, wp.y, wp.cx, wp.cy, wp.flags))
            ok = FALSE;
    return ok;
}

// ---------------------------------------------------------------- ShowWindow
BOOL ShowWindow(HWND hwnd, int cmd) {
    Window* w = FromHandle(hwnd);
    if (!w || IsDesktop(w)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    const bool wasVisible = (w->style & WS_VISIBLE) != 0;
    const bool child = !IsTopLevel(w);
    UINT swp = SWP_NOSIZE | SWP_NOMOVE;
    bool show = true;
    RECT target{};
    bool reposition = false;
    DWORD newState = w->style & (WS_MINIMIZE | WS_MAXIMIZE);

    switch (cmd) {
    case SW_HIDE:
        if (!wasVisible) return FALSE;
        show = false;
        swp |= SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER;
        break;
    case SW_SHOWMINNOACTIVE:
    case SW_MINIMIZE:
    case SW_FORCEMINIMIZE:
        swp |= SWP_NOACTIVATE;
        [[fallthrough]];
    case SW_SHOWMINIMIZED:
        swp |= SWP_SHOWWINDOW;
        if (!(w->style & WS_MINIMIZE)) {
            if (input::CbtHook && input::CbtHook(1 /* HCBT_MINMAX */, (WPARAM)hwnd, cmd)) return wasVisible;
            w->restoreToMaximized = (w->style & WS_MAXIMIZE) != 0;
            newState = WS_MINIMIZE;
            target = MinimizedRect(w);
            reposition = true;
        }
        break;
    case SW_SHOWMAXIMIZED:
        swp |= SWP_SHOWWINDOW;
        if (!(w->style & WS_MAXIMIZE)) {
            if (input::CbtHook && input::CbtHook(1, (WPARAM)hwnd, cmd)) return wasVisible;
            newState = WS_MAXIMIZE;
            target = MaximizedRect(w);
            reposition = true;
        }
        break;
    case SW_SHOWNA:
        swp |= SWP_NOACTIVATE | SWP_NOZORDER;
        [[fallthrough]];
    case SW_SHOW:
        swp |= SWP_SHOWWINDOW;
        if (child) swp |= SWP_NOZORDER;
        break;
    case SW_SHOWNOACTIVATE:
        swp |= SWP_NOACTIVATE;
        [[fallthrough]];
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
        swp |= SWP_SHOWWINDOW;
        if (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) {
            if (input::CbtHook && input::CbtHook(1, (WPARAM)hwnd, cmd)) return wasVisible;
            if ((w->style & WS_MINIMIZE) && w->restoreToMaximized && cmd == SW_RESTORE) {
                newState = WS_MAXIMIZE;
                target = MaximizedRect(w);
            } else {
                newState = 0;
                target = w->normalRect;
            }
            reposition = true;
        }
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }

    if (show != wasVisible) {
        Send(w, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        if (!(w = FromHandle(hwnd))) return wasVisible;
    }
    if (reposition) {
        // Keep the restored position before leaving the normal state.
        if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) w->normalRect = w->rcWindow;
        w->style = (w->style & ~(WS_MINIMIZE | WS_MAXIMIZE)) | newState;
        swp &= ~(SWP_NOSIZE | SWP_NOMOVE);
        swp |= SWP_FRAMECHANGED | SWP_STATECHANGED;
        PlaceWindow(hwnd, HWND_TOP, target.left, target.top, target.right - target.left, target.bottom - target.top,
                     swp & ~SWP_STATECHANGED);
    } else if (show != wasVisible || (swp & SWP_SHOWWINDOW)) {
        if (show || wasVisible) SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, swp);
    }
    return wasVisible;
}

void tuser::RefitMaximized() {
    std::vector<HWND> zoomed;
    {
        std::lock_guard<std::recursive_mutex> g(Lock());
        for (Window* c : Desktop()->children)
            if ((c->style & WS_MAXIMIZE) && !(c->style & WS_MINIMIZE)) zoomed.push_back(c->handle);
    }
    for (HWND hwnd : zoomed) {
        Window* w = FromHandle(hwnd);
        if (!w || (w->style & (WS_MAXIMIZE | WS_MINIMIZE)) != WS_MAXIMIZE) continue;
        const RECT target = MaximizedRect(w);
        const RECT now = ScreenWindowRect(w);
        if (EqualRect(&now, &target)) continue;
        PlaceWindow(hwnd, nullptr, target.left, target.top, target.right - target.left, target.bottom - target.top,
                    SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

BOOL ShowWindowAsync(HWND hwnd, int cmd) { return ShowWindow(hwnd, cmd), TRUE; }

BOOL ShowOwnedPopups(HWND hwnd, BOOL show) {
    Window* w = FromHandle(hwnd);
    if (!w) return FALSE;
    std::vector<HWND> owned;
    {
        std::lock_guard<std::recursive_mutex> g(Lock());
        for (Window* c : Desktop()->children)
            if (c->owner == w && (c->style & WS_POPUP)) owned.push_back(c->handle);
    }
    for (HWND h : owned) ShowWindow(h, show ? SW_SHOWNOACTIVATE : SW_HIDE);
    return TRUE;
}

BOOL CloseWindow(HWND hwnd) { return FromHandle(hwnd) ? (ShowWindow(hwnd, SW_MINIMIZE), TRUE) : FALSE; }
BOOL OpenIcon(HWND hwnd) { return FromHandle(hwnd) ? (ShowWindow(hwnd, SW_SHOWNORMAL), TRUE) : FALSE; }

// ---------------------------------------------------------------- placement
// The normal position of a top-level window (not a tool window) is in
// workspace coordinates: screen coordinates less the top-left corner of the
// primary work area, so a taskbar at the left or top moves the origin.
static POINT PlacementOrigin(const Window* w) {
    if (!w || (w->style & WS_CHILD) || (w->exStyle & WS_EX_TOOLWINDOW)) return POINT{0, 0};
    RECT work{};
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) return POINT{0, 0};
    return POINT{work.left, work.top};
}

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* wp) {
    Window* w = FromHandle(hwnd);
    if (!w || !wp) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    wp->length = sizeof(WINDOWPLACEMENT);
    wp->flags = w->restoreToMaximized && (w->style & WS_MINIMIZE) ? WPF_RESTORETOMAXIMIZED : 0;
    wp->showCmd = (w->style & WS_MINIMIZE) ? SW_SHOWMINIMIZED : (w->style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                                                                                          : SW_SHOWNORMAL;
    if (!(w->style & WS_VISIBLE) && !(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) wp->showCmd = SW_SHOWNORMAL;
    wp->ptMinPosition = w->minPos;
    wp->ptMaxPosition = w->maxPos;
    wp->rcNormalPosition = MirrorInParent(w, (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) ? w->normalRect : w->rcWindow);
    const POINT origin = PlacementOrigin(w);
    OffsetRect(&wp->rcNormalPosition, -origin.x, -origin.y);
    return TRUE;
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* wp) {
    Window* w = FromHandle(hwnd);
    if (!w || !wp) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (wp->flags & WPF_SETMINPOSITION) w->minPos = wp->ptMinPosition;
    w->maxPos = wp->ptMaxPosition;
    RECT r = MirrorInParent(w, wp->rcNormalPosition);
    const POINT origin = PlacementOrigin(w);
    OffsetRect(&r, origin.x, origin.y);
    // A top-level window that would lie off every monitor comes onto the
    // work area of the nearest one, keeping its size where it fits.
    if (!(w->style & WS_CHILD) && !MonitorFromRect(&r, MONITOR_DEFAULTTONULL)) {
        MONITORINFO mi{};
        mi.cbSize = sizeof(mi);
        if (GetMonitorInfoW(MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST), &mi)) {
            const RECT& work = mi.rcWork;
            const LONG cx = std::min(r.right - r.left, work.right - work.left);
            const LONG cy = std::min(r.bottom - r.top, work.bottom - work.top);
            const LONG x = std::max(work.left, std::min(r.left, work.right - cx));
            const LONG y = std::max(work.top, std::min(r.top, work.bottom - cy));
            r = RECT{x, y, x + cx, y + cy};
        }
    }
    w->normalRect = r;
    if (wp->flags & WPF_RESTORETOMAXIMIZED) w->restoreToMaximized = true;
    UINT cmd = wp->showCmd;
    if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE)))
        PlaceWindow(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    if (!(w = FromHandle(hwnd))) return FALSE;
    if (cmd == SW_HIDE) {
        ShowWindow(hwnd, SW_HIDE);
    } else {
        ShowWindow(hwnd, (int)cmd);
        if ((w = FromHandle(hwnd)) && !(w->style & (WS_MINIMIZE | WS_MAXIMIZE)) && !EqualRect(&w->rcWindow, &r))
            PlaceWindow(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return TRUE;
}

// ---------------------------------------------------------------- coordinates
BOOL GetWindowRect(HWND hwnd, LPRECT rc) {
    Window* w = FromHandle(hwnd);
    if (!w || !rc) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // The look-up has brought the desktop's size up to date; a root has no
    // parent to offset it.
    const POINT o = ParentOrigin(w);
    *rc = RECT{w->rcWindow.left + o.x, w->rcWindow.top + o.y, w->rcWindow.right + o.x, w->rcWindow.bottom + o.y};
    return TRUE;
}

ULONGLONG TavGetWindowTreeStamp(HWND hwnd) {
    const Window* top = TreeTop(FromHandle(hwnd));
    return top ? __atomic_load_n(&top->treeStamp, __ATOMIC_ACQUIRE) : 0;
}

void TavWatchWindowTree(HWND hwnd, TAVTREEWATCH* watch) {
    if (!watch) return;
    // The generation is read first: a window freed after it ends the watch.
    const unsigned generation = g_handleTableGeneration.load(std::memory_order_acquire);
    *watch = TAVTREEWATCH{hwnd, TreeTop(FromHandle(hwnd)), generation};
}

ULONGLONG TavWatchedTreeStamp(const TAVTREEWATCH* watch) {
    if (!watch || !watch->top || watch->generation != g_handleTableGeneration.load(std::memory_order_acquire))
        return 0;
    return __atomic_load_n(&static_cast<const Window*>(watch->top)->treeStamp, __ATOMIC_ACQUIRE);
}

BOOL GetClientRect(HWND hwnd, LPRECT rc) {
    Window* w = FromHandle(hwnd);
    if (!w || !rc) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *rc = RECT{0, 0, w->rcClient.right - w->rcClient.left, w->rcClient.bottom - w->rcClient.top};
    return TRUE;
}

// A client point of w on the screen: a right-to-left client area counts
// pixel columns from its right edge (column 0 is the rightmost).
static POINT ClientToScreenPoint(const Window* w, POINT pt) {
    const POINT o = ClientOrigin(w);
    pt = MirrorInParentPoint(w, pt);
    return POINT{pt.x + o.x, pt.y + o.y};
}

BOOL ClientToScreen(HWND hwnd, LPPOINT pt) {
    Window* w = FromHandle(hwnd);
    if (!w || !pt) return FALSE;
    *pt = ClientToScreenPoint(w, *pt);
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT pt) {
    Window* w = FromHandle(hwnd);
    if (!w || !pt) return FALSE;
    *pt = ScreenToClientPoint(w, *pt);
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT pts, UINT count) {
    Window* a = nullptr;
    Window* b = nullptr;
    if (from && !(a = FromHandle(from))) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (to && !(b = FromHandle(to))) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (!IsMirrored(a) && !IsMirrored(b)) {
        // Neither side mirrored: one offset moves every point.
        const POINT oa = a ? ClientOrigin(a) : POINT{0, 0};
        const POINT ob = b ? ClientOrigin(b) : POINT{0, 0};
        const LONG dx = oa.x - ob.x, dy = oa.y - ob.y;
        for (UINT i = 0; pts && i < count; ++i) {
            pts[i].x += dx;
            pts[i].y += dy;
        }
        SetLastError(0);
        return MAKELONG((WORD)(short)dx, (WORD)(short)dy);
    }
    auto map = [&](POINT p) {
        if (a) p = ClientToScreenPoint(a, p);
        if (b) p = ScreenToClientPoint(b, p);
        return p;
    };
    for (UINT i = 0; pts && i < count; ++i) pts[i] = map(pts[i]);
    // Two points are a rectangle: when one side is mirrored its left and
    // right change places, so that left stays the smaller, and its edges
    // (not pixel columns) map: [l, r) covers the mirrored columns exactly.
    if (pts && count == 2 && IsMirrored(a) != IsMirrored(b)) {
        std::swap(pts[0].x, pts[1].x);
        ++pts[0].x;
        ++pts[1].x;
    }
    const POINT o = map(POINT{0, 0});
    SetLastError(0);
    return MAKELONG((WORD)(short)o.x, (WORD)(short)o.y);
}

HWND WindowFromPoint(POINT pt) {
    Window* w = WindowAtPoint(pt, true, nullptr);
    return w ? w->handle : nullptr;
}


HWND ChildWindowFromPointEx(HWND parent, POINT pt, UINT flags) {
    Window* p = FromHandle(parent);
    if (!p) return nullptr;
    pt = MirrorInParentPoint(p, pt);
    RECT client{0, 0, p->rcClient.right - p->rcClient.left, p->rcClient.bottom - p->rcClient.top};
    if (!PtInRect(&client, pt)) return nullptr;
    std::lock_guard<std::recursive_mutex> g(Lock());
    for (Window* c : p->children) {
        if ((flags & CWP_SKIPINVISIBLE) && !(c->style & WS_VISIBLE)) continue;
        if ((flags & CWP_SKIPDISABLED) && (c->style & WS_DISABLED)) continue;
        if ((flags & CWP_SKIPTRANSPARENT) && (c->exStyle & WS_EX_TRANSPARENT)) continue;
        if (PtInRect(&c->rcWindow, pt)) {
            if (c->region && !tgdi::rgn::Contains(*c->region, pt.x - c->rcWindow.left, pt.y - c->rcWindow.top)) continue;
            return c->handle;
        }
    }
    return parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT pt) { return ChildWindowFromPointEx(parent, pt, CWP_ALL); }

HWND RealChildWindowFromPoint(HWND parent, POINT pt) {
    Window* p = FromHandle(parent);
    if (!p) return nullptr;
    const POINT screen = ClientToScreenPoint(p, pt);
    pt = MirrorInParentPoint(p, pt);
    for (Window* c : p->children) {
        if (!(c->style & WS_VISIBLE) || !PtInRect(&c->rcWindow, pt)) continue;
        int ht = (int)(short)Send(c, WM_NCHITTEST, 0, MAKELPARAM((short)screen.x, (short)screen.y));
        if (ht != HTTRANSPARENT) return c->handle;
    }
    return parent;
}

// ---------------------------------------------------------------- tree queries
HWND GetWindow(HWND hwnd, UINT cmd) {
    Window* w = FromHandle(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    std::lock_guard<std::recursive_mutex> g(Lock());
    switch (cmd) {
    case GW_CHILD:
        return w->children.empty() ? nullptr : w->children.front()->handle;
    case GW_OWNER:
        return w->owner ? w->owner->handle : nullptr;
    case GW_ENABLEDPOPUP:
        for (Window* c : Desktop()->children)
            if (c->owner == w && (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED)) return c->handle;
        return nullptr;
    default:
        break;
    }
    if (!w->parent) return nullptr;
    auto& v = w->parent->children;
    auto it = std::find(v.begin(), v.end(), w);
    switch (cmd) {
    case GW_HWNDFIRST: return v.front()->handle;
    case GW_HWNDLAST: return v.back()->handle;
    case GW_HWNDNEXT: return (it + 1) < v.end() ? (*(it + 1))->handle : nullptr;
    case GW_HWNDPREV: return it > v.begin() ? (*(it - 1))->handle : nullptr;
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
    }
}

HWND GetParent(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (IsDesktop(w)) return nullptr;
    if (IsTopLevel(w)) return (w->style & WS_POPUP) && w->owner ? w->owner->handle : nullptr;
    if (!IsChildStyle(w)) return w->owner ? w->owner->handle : nullptr;
    return w->parent ? w->parent->handle : nullptr;
}

HWND SetParent(HWND hwnd, HWND newParent) {
    Window* w = FromHandle(hwnd);
    if (!w || w == Desktop()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    Window* np = newParent ? (newParent == HWND_MESSAGE ? nullptr : FromHandle(newParent)) : Desktop();
    if (!np) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // No cycles.
    for (Window* p = np; p; p = p->parent)
        if (p == w) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
    Window* old = w->parent;
    HWND oldHandle = old ? old->handle : nullptr;
    if (old == np) return oldHandle;
    bool visible = (w->style & WS_VISIBLE) != 0;
    if (visible) ShowWindow(hwnd, SW_HIDE);
    if (!(w = FromHandle(hwnd))) return oldHandle;
    bool wasTop = IsTopLevel(w);
    // Taken into another window, it has no window of its own on the display.
    if (wasTop && np != Desktop()) NotifyDisplay(w, TAV_DISPLAY_DESTROYED, nullptr);
    LinkChild(np, w, HWND_TOP);
    if (wasTop && !IsTopLevel(w) && w->surface) {
        DeleteObject(w->surface);
        w->surface = nullptr;
    }
    if (IsTopLevel(w)) SyncSurface(w);
    PlaceWindow(hwnd, HWND_TOP, w->rcWindow.left, w->rcWindow.top, 0, 0,
                 SWP_NOSIZE | SWP_NOACTIVATE | (visible ? SWP_SHOWWINDOW : 0));
    return oldHandle;
}

HWND GetAncestor(HWND hwnd, UINT flags) {
    Window* w = FromHandle(hwnd);
    if (!w || IsDesktop(w)) return nullptr;
    switch (flags) {
    case GA_PARENT: return w->parent ? w->parent->handle : nullptr;
    case GA_ROOT: {
        Window* t = TopLevelOf(w);
        return t ? t->handle : nullptr;
    }
    case GA_ROOTOWNER: {
        Window* t = TopLevelOf(w);
        while (t && t->owner) t = t->owner;
        return t ? t->handle : nullptr;
    }
    default: return nullptr;
    }
}

HWND GetTopWindow(HWND hwnd) {
    Window* w = hwnd ? FromHandle(hwnd) : Desktop();
    if (!w) return nullptr;
    std::lock_guard<std::recursive_mutex> g(Lock());
    return w->children.empty() ? nullptr : w->children.front()->handle;
}

HWND GetLastActivePopup(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    if (!w) return nullptr;
    Window* p = FromHandle(w->lastActivePopup);
    if (!p || !(p->style & WS_VISIBLE) || (p->style & WS_DISABLED)) return hwnd;
    // Owned by w, directly or through other owned windows.
    for (Window* o = p->owner; o; o = o->owner)
        if (o == w) return p->handle;
    return hwnd;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
    if (!proc) return FALSE;
    std::vector<HWND> tops;
    {
        std::lock_guard<std::recursive_mutex> g(Lock());
        for (Window* c : Desktop()->children) tops.push_back(c->handle);
    }
    for (HWND h : tops)
        if (FromHandle(h) && !proc(h, lParam)) return FALSE;
    return TRUE;
}

static void CollectDescendants(Window* w, std::vector<HWND>& out) {
    for (Window* c : w->children) {
        out.push_back(c->handle);
        CollectDescendants(c, out);
    }
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
    if (!proc) return FALSE;
    Window* p = parent ? FromHandle(parent) : Desktop();
    if (!p) return FALSE;
    std::vector<HWND> all;
    {
        std::lock_guard<std::recursive_mutex> g(Lock());
        CollectDescendants(p, all);
    }
    for (HWND h : all)
        if (FromHandle(h) && !proc(h, lParam)) return FALSE;
    return TRUE;
}

BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC proc, LPARAM lParam) {
    if (!proc) return FALSE;
    std::vector<HWND> tops;
    {
        std::lock_guard<std::recursive_mutex> g(Lock());
        for (Window* c : Desktop()->children)
            if (c->threadId == threadId) tops.push_back(c->handle);
    }
    for (HWND h : tops)
        if (FromHandle(h) && !proc(h, lParam)) return FALSE;
    return TRUE;
}

BOOL IsWindowVisible(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    return w && ReallyVisible(w) ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = FromHandle(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    if (enable && wasDisabled) {
        w->style &= ~WS_DISABLED;
        Send(w, WM_ENABLE, TRUE, 0);
    } else if (!enable && !wasDisabled) {
        Send(w, WM_CANCELMODE, 0, 0);
        if (!(w = FromHandle(hwnd))) return wasDisabled;
        w->style |= WS_DISABLED;
        if (input::Disabled) input::Disabled(w);
        if ((w = FromHandle(hwnd))) Send(w, WM_ENABLE, FALSE, 0);
    }
    return wasDisabled;
}

BOOL IsIconic(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    return w && (w->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    return w && (w->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

BOOL IsChild(HWND parent, HWND hwnd) {
    Window* p = FromHandle(parent);
    Window* w = FromHandle(hwnd);
    if (!p || !w) return FALSE;
    // Only through child windows: a top-level window is nobody's child.
    for (Window* c = w; c && IsChildStyle(c) && !IsTopLevel(c); c = c->parent)
        if (c->parent == p) return TRUE;
    return FALSE;
}

// ---------------------------------------------------------------- regions
namespace {
// All of a top-level window, as a display takes its damage: in window
// coordinates.
RECT DamageAll(const tuser::Window* w) {
    return RECT{0, 0, w->rcWindow.right - w->rcWindow.left, w->rcWindow.bottom - w->rcWindow.top};
}
}  // namespace

int SetWindowRgn(HWND hwnd, HRGN rgn, BOOL redraw) {
    Window* w = FromHandle(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    std::optional<Region> rects;
    if (rgn) {
        auto* r = tgdi::As<tgdi::Region>(rgn, OBJ_REGION);
        if (!r) {
            SetLastError(ERROR_INVALID_HANDLE);
            return 0;
        }
        rects = r->rects;
    }
    RECT oldArea = w->rcWindow;
    if (w->regionHandle && w->regionHandle != rgn) DeleteObject(w->regionHandle);
    w->regionHandle = rgn;
    w->region = rects;
    TouchVisibility(w);
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | (redraw ? 0 : SWP_NOREDRAW));
    if (redraw && (w = FromHandle(hwnd)) && ReallyVisible(w)) {
        RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        if (!IsTopLevel(w)) InvalidateParentArea(w, oldArea);
    }
    if ((w = FromHandle(hwnd)) && IsTopLevel(w)) {
        RECT whole = DamageAll(w);
        NotifyDisplay(w, TAV_DISPLAY_DAMAGED, &whole);
    }
    return 1;
}

int GetWindowRgn(HWND hwnd, HRGN rgn) {
    Window* w = FromHandle(hwnd);
    if (!w || !rgn || !w->regionHandle) return ERROR;
    return CombineRgn(rgn, w->regionHandle, nullptr, RGN_COPY);
}

int GetWindowRgnBox(HWND hwnd, LPRECT rc) {
    Window* w = FromHandle(hwnd);
    if (!w || !rc || !w->region) return ERROR;
    *rc = tgdi::rgn::Box(*w->region);
    return w->region->empty() ? NULLREGION : w->region->size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// ---------------------------------------------------------------- layered windows
BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags) {
    Window* w = FromHandle(hwnd);
    if (!w || !(w->exStyle & WS_EX_LAYERED)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    w->layeredAttrs = true;
    w->layeredUpdate = false;
    w->layeredKey = key;
    w->layeredAlpha = alpha;
    w->layeredFlags = flags;
    if (IsTopLevel(w)) {
        RECT whole = DamageAll(w);
        NotifyDisplay(w, TAV_DISPLAY_DAMAGED, &whole);
    }
    return TRUE;
}

BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* key, BYTE* alpha, DWORD* flags) {
    Window* w = FromHandle(hwnd);
    if (!w || !(w->exStyle & WS_EX_LAYERED) || !w->layeredAttrs) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (key) *key = w->layeredKey;
    if (alpha) *alpha = w->layeredAlpha;
    if (flags) *flags = w->layeredFlags;
    return TRUE;
}

BOOL UpdateLayeredWindowIndirect(HWND hwnd, const UPDATELAYEREDWINDOWINFO* info) {
    Window* w = FromHandle(hwnd);
    if (!w || !info || !(w->exStyle & WS_EX_LAYERED) || !IsTopLevel(w) || w->layeredAttrs) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    RECT wr = w->rcWindow;
    int x = info->pptDst ? info->pptDst->x : wr.left;
    int y = info->pptDst ? info->pptDst->y : wr.top;
    int cx = info->psize ? info->psize->cx : wr.right - wr.left;
    int cy = info->psize ? info->psize->cy : wr.bottom - wr.top;
    if (cx <= 0 || cy <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const bool resized = cx != wr.right - wr.left || cy != wr.bottom - wr.top;
    if (x != wr.left || y != wr.top || resized)
        PlaceWindow(hwnd, nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    if (!(w = FromHandle(hwnd))) return FALSE;
    SyncSurface(w);
    // Only the dirty part is taken from the source, unless the size
    // changed: then all of it. The rest keeps its picture (a new surface
    // is transparent).
    RECT dirty{0, 0, cx, cy};
    const bool partial = info->prcDirty && !resized;
    if (partial && !IntersectRect(&dirty, &dirty, info->prcDirty)) SetRectEmpty(&dirty);
    if (info->hdcSrc && w->surface && !IsRectEmpty(&dirty)) {
        HDC dst = TavCreateSurfaceDC(w->surface, 0, 0, nullptr, 0);
        POINT src = info->pptSrc ? *info->pptSrc : POINT{0, 0};
        BitBlt(dst, dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top, info->hdcSrc,
               src.x + dirty.left, src.y + dirty.top, SRCCOPY);
        DeleteDC(dst);
        // Alpha comes from the source when it carries it.
        if (auto* b = tgdi::As<tgdi::Bitmap>(w->surface, OBJ_BITMAP)) b->alpha = true;
        tgdi::DC* sdc = tgdi::GetDC(info->hdcSrc);
        tgdi::Bitmap* sb = sdc ? sdc->Target() : nullptr;
        bool srcAlpha = sb && sb->alpha && info->pblend && (info->pblend->AlphaFormat & AC_SRC_ALPHA);
        if (!srcAlpha) {
            if (auto* b = tgdi::As<tgdi::Bitmap>(w->surface, OBJ_BITMAP)) {
                tgdi::Surface s = b->View();
                for (int yy = std::max(0, (int)dirty.top); yy < std::min(s.height, (int)dirty.bottom); ++yy)
                    for (int xx = std::max(0, (int)dirty.left); xx < std::min(s.width, (int)dirty.right); ++xx)
                        s.Row(yy)[xx] |= 0xFF000000u;
            }
        }
    }
    const BYTE alpha = info->pblend ? info->pblend->SourceConstantAlpha : 255;
    const bool same = w->layeredUpdate && w->layeredKey == info->crKey && w->layeredAlpha == alpha &&
                      w->layeredFlags == info->dwFlags;
    w->layeredUpdate = true;
    w->layeredKey = info->crKey;
    w->layeredAlpha = alpha;
    w->layeredFlags = info->dwFlags;
    RECT damage = partial && same ? dirty : DamageAll(w);
    if (!IsRectEmpty(&damage)) NotifyDisplay(w, TAV_DISPLAY_DAMAGED, &damage);
    return TRUE;
}

BOOL UpdateLayeredWindow(HWND hwnd, HDC dst, POINT* ptDst, SIZE* size, HDC src, POINT* ptSrc, COLORREF key,
                         BLENDFUNCTION* blend, DWORD flags) {
    UPDATELAYEREDWINDOWINFO info{};
    info.cbSize = sizeof(info);
    info.hdcDst = dst;
    info.pptDst = ptDst;
    info.psize = size;
    info.hdcSrc = src;
    info.pptSrc = ptSrc;
    info.crKey = key;
    info.pblend = blend;
    info.dwFlags = flags;
    return UpdateLayeredWindowIndirect(hwnd, &info);
}
