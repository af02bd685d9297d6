// Painting: update regions, RedrawWindow, BeginPaint/EndPaint, window DCs
// clipped by the window tree, LockWindowUpdate, scrolling, the surfaces of
// top-level windows and their composition onto the virtual screen.

#include "platform/user/src/user_internal.h"
#include "platform/user/src/gdi_seam.h"
#include "platform/user/src/input_internal.h"
#include "user/screenpeek.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <unordered_map>

namespace tuser {

namespace rgn = tgdi::rgn;

// ---------------------------------------------------------------- helpers
namespace {
// A client-area region of a right-to-left window between its caller's
// coordinates and the stored ones (the same both ways).
Region MirrorClientArea(const Window* w, Region area) {
    if (!IsMirrored(w)) return area;
    const LONG width = w->rcClient.right - w->rcClient.left;
    Region out;
    for (const RECT& r : area)
        out = tgdi::rgn::Combine(out, tgdi::rgn::FromRect(RECT{width - r.right, r.top, width - r.left, r.bottom}), RGN_OR);
    return out;
}

// Rectangles of a window in window coordinates.
RECT WholeRect(const Window* w) { return RECT{0, 0, w->rcWindow.right - w->rcWindow.left, w->rcWindow.bottom - w->rcWindow.top}; }
RECT ClientInWindow(const Window* w) {
    return RECT{w->rcClient.left - w->rcWindow.left, w->rcClient.top - w->rcWindow.top,
                w->rcClient.right - w->rcWindow.left, w->rcClient.bottom - w->rcWindow.top};
}
// Offset of a window's rectangle within its top-level window's surface.
POINT OffsetInTop(const Window* w) {
    const Window* top = TopLevelOf(const_cast<Window*>(w));
    RECT a = ScreenWindowRect(w);
    RECT t = top ? ScreenWindowRect(top) : a;
    return POINT{a.left - t.left, a.top - t.top};
}

HWND g_locked = nullptr;

bool UnderLock(const Window* w) {
    if (!g_locked) return false;
    for (const Window* c = w; c; c = c->parent)
        if (c->handle == g_locked) return true;
    return false;
}

// The display listener.
TAVDISPLAYPROC g_display = nullptr;
std::atomic<bool> g_displaySet{false};  // read without the lock: most programs have no display
void* g_displayData = nullptr;
std::atomic<TAVSURFACEPROC> g_surfaceMaker{nullptr};

Region WindowRegionInTop(const Window* w, POINT off) {
    Region r = *w->region;
    rgn::Offset(r, off.x, off.y);
    return r;
}
}  // namespace

// ---------------------------------------------------------------- update regions
namespace {
// Whether a banded region covers the rectangle whole: the bands from its
// top down meet one under another and one span of each holds it across.
bool CoversRect(const Region& r, const RECT& rc) {
    LONG y = rc.top;
    size_t i = 0;
    while (i < r.size() && y < rc.bottom) {
        const LONG top = r[i].top, bottom = r[i].bottom;
        if (bottom <= y) {
            ++i;
            continue;
        }
        if (top > y) return false;
        bool held = false;
        for (; i < r.size() && r[i].top == top; ++i)
            if (r[i].left <= rc.left && r[i].right >= rc.right) held = true;
        if (!held) return false;
        y = bottom;
    }
    return y >= rc.bottom;
}

// One rectangle (window coordinates) added to w's update region: cut to the
// window and added without region arithmetic when the update region is
// empty or holds it already (as Combine would). Under the lock.
void AddUpdateRect(Window* w, const RECT& area, bool erase) {
    RECT add;
    const RECT whole = WholeRect(w);
    if (!IntersectRect(&add, &area, &whole)) return;
    if (w->update.empty()) w->update = {add};
    else if (!CoversRect(w->update, add)) w->update = rgn::Combine(w->update, Region{add}, RGN_OR);
    MarkPaint(w);
    if (erase) w->erase = true;
    const RECT client = ClientInWindow(w);
    if (add.left < client.left || add.top < client.top || add.right > client.right || add.bottom > client.bottom)
        w->ncPaint = true;
}
}  // namespace

void AddUpdate(Window* w, const Region& area, bool erase) {
    if (area.empty()) return;
    std::lock_guard<std::recursive_mutex> g(Lock());
    if (area.size() == 1) {
        AddUpdateRect(w, area[0], erase);
        return;
    }
    Region clipped = rgn::Combine(area, rgn::FromRect(WholeRect(w)), RGN_AND);
    if (clipped.empty()) return;
    w->update = rgn::Combine(w->update, clipped, RGN_OR);
    MarkPaint(w);
    if (erase) w->erase = true;
    // Parts outside the client area are the frame's.
    if (!rgn::Combine(clipped, rgn::FromRect(ClientInWindow(w)), RGN_DIFF).empty()) w->ncPaint = true;
}

namespace {
void ValidateArea(Window* w, const Region& area) {
    std::lock_guard<std::recursive_mutex> g(Lock());
    w->update = rgn::Combine(w->update, area, RGN_DIFF);
    if (w->update.empty()) {
        w->erase = false;
        w->ncPaint = false;
    }
}

// One rectangle invalidated in a window without children whose update
// region is empty or one rectangle: the same result as the region
// arithmetic below, without a region made. False when it does not apply.
bool InvalidateOneRect(Window* w, const RECT& area, UINT flags, bool isRoot) {
    // RDW_ALLCHILDREN asks nothing more of a window without children.
    constexpr UINT kOneRectFlags = RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_NOCHILDREN | RDW_ALLCHILDREN;
    if (!(flags & RDW_INVALIDATE) || (flags & ~kOneRectFlags) != 0 ||
        (!w->children.empty() && !(flags & RDW_NOCHILDREN)))
        return false;
    const RECT whole = WholeRect(w), client = ClientInWindow(w);
    RECT add{};
    if (!IntersectRect(&add, &area, &whole)) return true;
    if (!(flags & RDW_FRAME) && isRoot && !IntersectRect(&add, &add, &client)) return true;
    std::lock_guard<std::recursive_mutex> g(Lock());
    if (w->update.empty()) {
        w->update = {add};
    } else {
        const RECT& held = w->update[0];
        if (w->update.size() != 1 || add.left < held.left || add.top < held.top || add.right > held.right ||
            add.bottom > held.bottom)
            return false;
    }
    MarkPaint(w);
    if (flags & RDW_ERASE) w->erase = true;
    if (add.left < client.left || add.top < client.top || add.right > client.right || add.bottom > client.bottom)
        w->ncPaint = true;
    return true;
}

void CutRect(Region& r, const RECT& rc);

// Storage for one level of a walk down the window tree, kept by the thread
// from walk to walk, so that a steady round of invalidating and painting
// allocates nothing. A level taken is given back when its scope ends; a
// walk that starts another (a paint handler redrawing) goes deeper.
template <class T>
class TreeWalkScratch {
public:
    TreeWalkScratch() : depth_(Depth()) {
        auto& levels = Levels();
        if (levels.size() <= depth_) levels.resize(depth_ + 1);
        ++Depth();
    }
    ~TreeWalkScratch() {
        Levels()[depth_].clear();
        --Depth();
    }
    TreeWalkScratch(const TreeWalkScratch&) = delete;
    TreeWalkScratch& operator=(const TreeWalkScratch&) = delete;
    // Empty on entry; the deque keeps each level where it is while deeper
    // ones are added.
    T& operator*() const { return Levels()[depth_]; }

private:
    static std::deque<T>& Levels() {
        thread_local std::deque<T> levels;
        return levels;
    }
    static size_t& Depth() {
        thread_local size_t depth = 0;
        return depth;
    }
    size_t depth_;
};

// Invalidates or validates `area` (window coordinates of w) in w and, as
// the flags ask, its children.
void RedrawTree(Window* w, const Region& area, UINT flags, bool isRoot) {
    if (!(w->style & WS_VISIBLE)) return;
    if (area.size() == 1 && InvalidateOneRect(w, area[0], flags, isRoot)) return;
    const bool toClient = !(flags & RDW_FRAME) && isRoot;
    // One rectangle stays one rectangle (or none) cut to the client area.
    RECT oneMine{};
    const RECT clientArea = ClientInWindow(w);
    const bool oneArea = area.size() == 1;
    const bool oneLeft = oneArea && (!toClient || IntersectRect(&oneMine, &area[0], &clientArea));
    if (oneArea && !toClient) oneMine = area[0];
    Region mine;
    if (!oneArea || (flags & RDW_VALIDATE)) {
        mine = area;
        if (toClient) mine = rgn::Combine(mine, rgn::FromRect(clientArea), RGN_AND);
    }
    if ((flags & RDW_INVALIDATE) && (oneArea ? oneLeft : mine.size() == 1)) {
        std::lock_guard<std::recursive_mutex> g(Lock());
        AddUpdateRect(w, oneArea ? oneMine : mine[0], flags & RDW_ERASE);
    } else if ((flags & RDW_INVALIDATE) && !oneArea) {
        Region add = rgn::Combine(mine, rgn::FromRect(WholeRect(w)), RGN_AND);
        if (!add.empty()) {
            std::lock_guard<std::recursive_mutex> g(Lock());
            w->update = rgn::Combine(w->update, add, RGN_OR);
            MarkPaint(w);
            if (flags & RDW_ERASE) w->erase = true;
            if (!rgn::Combine(add, rgn::FromRect(ClientInWindow(w)), RGN_DIFF).empty()) w->ncPaint = true;
        }
    }
    if (flags & RDW_INTERNALPAINT) {
        w->internalPaint = true;
        MarkPaint(w);
    }
    if (flags & RDW_NOINTERNALPAINT) w->internalPaint = false;
    if (flags & RDW_VALIDATE) {
        ValidateArea(w, mine);
        if (flags & RDW_NOERASE) w->erase = false;
        if (flags & RDW_NOFRAME) {
            w->ncPaint = false;
            w->update = rgn::Combine(w->update, rgn::FromRect(ClientInWindow(w)), RGN_AND);
        }
    }
    // Without either flag, children take part unless the window clips them.
    bool children = (flags & RDW_ALLCHILDREN) || !(w->style & WS_CLIPCHILDREN);
    if (flags & RDW_NOCHILDREN) children = false;
    if (!children) return;
    RECT client = ClientInWindow(w);
    // One rectangle stays one through the cuts to the client area and to
    // each child: cut without region arithmetic.
    const bool one = area.size() == 1;
    RECT oneIn{};
    Region inClient;
    if (one) {
        if (!IntersectRect(&oneIn, &area[0], &client)) return;
    } else {
        inClient = rgn::Combine(area, rgn::FromRect(client), RGN_AND);
    }
    // Invalidating sends nothing: the children stay as they are meanwhile.
    const std::vector<Window*>& kids = w->children;
    TreeWalkScratch<Region> scratch;
    Region& ca = *scratch;
    for (size_t i = 0; i < kids.size(); ++i) {
        Window* c = kids[i];
        if (!(c->style & WS_VISIBLE)) continue;
        const LONG dx = -(client.left + c->rcWindow.left), dy = -(client.top + c->rcWindow.top);
        if (one) {
            RECT moved = oneIn, cut;
            OffsetRect(&moved, dx, dy);
            const RECT whole = WholeRect(c);
            ca.clear();
            if (IntersectRect(&cut, &moved, &whole)) ca.push_back(cut);
        } else {
            ca = inClient;
            rgn::Offset(ca, dx, dy);
            ca = rgn::Combine(ca, rgn::FromRect(WholeRect(c)), RGN_AND);
        }
        // A child that clips its siblings never shows what the siblings above
        // it cover, so that is not invalidated: it is when they uncover it.
        if ((c->style & WS_CLIPSIBLINGS) && !(flags & (RDW_VALIDATE | RDW_INTERNALPAINT | RDW_NOINTERNALPAINT)))
            CutSiblingsAbove(kids, i, ca);
        if (ca.empty()) continue;
        RedrawTree(c, ca, flags | RDW_FRAME, false);
    }
}

}  // namespace

void AddExposed(Window* w, const Region& area) {
    RedrawTree(w, area, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN, false);
}

// Cuts from `area` (window coordinates of kids[i]) what the visible
// siblings above kids[i] cover.
void CutSiblingsAbove(const std::vector<Window*>& kids, size_t i, Region& area) {
    const Window* c = kids[i];
    for (size_t k = 0; k < i && !area.empty(); ++k) {
        const Window* s = kids[k];
        if (!(s->style & WS_VISIBLE)) continue;
        RECT sr = s->rcWindow;
        OffsetRect(&sr, -c->rcWindow.left, -c->rcWindow.top);
        if (s->region) {
            Region cover = *s->region;
            rgn::Offset(cover, sr.left, sr.top);
            area = rgn::Combine(area, rgn::Combine(cover, rgn::FromRect(sr), RGN_AND), RGN_DIFF);
        } else {
            CutRect(area, sr);
        }
    }
}

namespace {
void SendNcPaint(Window* w) {
    HWND h = w->handle;
    w->ncPaint = false;
    {
        std::lock_guard<std::recursive_mutex> g(Lock());
        w->update = rgn::Combine(w->update, rgn::FromRect(ClientInWindow(w)), RGN_AND);
        if (w->update.empty() && !w->internalPaint) w->erase = w->erase && false;
    }
    Send(w, WM_NCPAINT, 1, 0);
    (void)h;
}

void SendErase(Window* w) {
    if (!w->erase) return;
    w->erase = false;
    HDC hdc = GetDCEx(w->handle, nullptr, DCX_INTERSECTUPDATE | DCX_CACHE);
    if (!hdc) return;
    HWND h = w->handle;
    LRESULT erased = Send(w, WM_ERASEBKGND, (WPARAM)hdc, 0);
    ReleaseDC(h, hdc);
    // BeginPaint reports fErase when nobody erased.
    if (!erased) {
        if (Window* again = FromHandle(h)) again->erase = false;
    }
}

void UpdateTree(HWND h, UINT flags, bool paint) {
    Window* w = FromHandle(h);
    if (!w || !ReallyVisible(w)) return;
    if (w->ncPaint) {
        SendNcPaint(w);
        if (!(w = FromHandle(h))) return;
    }
    if (paint) {
        if (!w->update.empty() || w->internalPaint) {
            Send(w, WM_PAINT, 0, 0);
            if (!(w = FromHandle(h))) return;
        }
    } else if (w->erase && !w->update.empty()) {
        SendErase(w);
        if (!(w = FromHandle(h))) return;
    }
    if (flags & RDW_NOCHILDREN) return;
    // The children as they are now: painting may change them.
    TreeWalkScratch<std::vector<HWND>> scratch;
    std::vector<HWND>& kids = *scratch;
    for (Window* c : w->children) kids.push_back(c->handle);
    for (HWND k : kids) UpdateTree(k, flags, paint);
}
}  // namespace

// ---------------------------------------------------------------- visible regions
namespace {
// r AND rc, without the region arithmetic when r is one rectangle.
void AndRect(Region& r, const RECT& rc) {
    if (r.size() == 1) {
        RECT meet;
        if (IntersectRect(&meet, &r[0], &rc))
            r[0] = meet;
        else
            r.clear();
        return;
    }
    r = rgn::Combine(r, rgn::FromRect(rc), RGN_AND);
}

// r minus rc. Often rc misses every rectangle (a window stacked on one cut
// already), or covers them all: nothing to rebuild then. Else the drawing
// library's cut of a banded region by one rectangle, made in storage the
// last cut left behind, the region it replaces kept for the next.
void CutRect(Region& r, const RECT& rc) {
    if (r.empty() || rc.left >= rc.right || rc.top >= rc.bottom) return;
    bool meets = false, covers = true;
    for (const RECT& a : r) {
        const bool inX = a.left < rc.right && rc.left < a.right, inY = a.top < rc.bottom && rc.top < a.bottom;
        meets = meets || (inX && inY);
        covers = covers && rc.left <= a.left && a.right <= rc.right && rc.top <= a.top && a.bottom <= rc.bottom;
    }
    if (!meets) return;
    if (covers) {
        r.clear();
        return;
    }
    thread_local Region t_spare;
    if (rgn::MovedLessRect(r, 0, 0, rc, t_spare))
        r.swap(t_spare);
    else
        r = rgn::Combine(r, rgn::FromRect(rc), RGN_DIFF);
}

RECT BoxOf(const Region& r) {
    if (r.empty()) return RECT{};
    return r.size() == 1 ? r[0] : rgn::Box(r);
}

// Offset of a child within the top-level surface from its parent's offset.
POINT ChildOffset(const Window* p, POINT po, const Window* c) {
    const RECT pc = ClientInWindow(p);
    return POINT{po.x + pc.left + c->rcWindow.left, po.y + pc.top + c->rcWindow.top};
}
}  // namespace

namespace {
// Offset of a window's rectangle within the surface of top, its top-level
// window.
POINT OffsetIn(const Window* w, const Window* top) {
    const RECT a = ScreenWindowRect(w), t = ScreenWindowRect(top);
    return POINT{a.left - t.left, a.top - t.top};
}

// w's top-level window (null: none) and, in `off`, w's offset in its
// surface (0, 0 without one): TopLevelOf and OffsetIn in one walk up the
// tree, each step the parent's client area in the parent's window and the
// child's place in that.
[[gnu::always_inline]] inline Window* TopAndOffset(Window* w, POINT& off) {
    off = POINT{0, 0};
    for (Window* c = w; c != nullptr && c->parent != nullptr; c = c->parent) {
        // A top-level window's parent is a root, which has none.
        if (c->parent->parent == nullptr) return c;
        const Window* p = c->parent;
        off.x += p->rcClient.left - p->rcWindow.left + c->rcWindow.left;
        off.y += p->rcClient.top - p->rcWindow.top + c->rcWindow.top;
    }
    off = POINT{0, 0};
    return nullptr;
}

// Kinds of visible region a window may keep (Window::kept).
constexpr unsigned kKeptClient = 1, kKeptClipChildren = 2, kKeptClipSiblings = 4;

// The visible region of w worked out anew into r (its storage reused): w
// in its top-level window at `off`; its client area or all of it, less its
// children and its siblings above it as `kind` asks; none while it or a
// parent is hidden.
void WorkOutVisible(Window* w, Window* top, POINT off, unsigned kind, Region& r) {
    r.clear();
    if (!ReallyVisible(w)) return;
    RECT base = (kind & kKeptClient) ? ClientInWindow(w) : WholeRect(w);
    OffsetRect(&base, off.x, off.y);
    if (IsRectEmpty(&base)) return;
    r.push_back(base);
    if (w->region) r = rgn::Combine(r, WindowRegionInTop(w, off), RGN_AND);
    // What lies off the region so far cuts nothing from it.
    RECT box = BoxOf(r);
    // A child shows only within its parent's client area: what of it lies
    // over the parent's frame or scroll bars is the parent's to draw.
    auto cut = [&](Window* c, POINT co, const RECT& within) {
        RECT cw{co.x, co.y, co.x + c->rcWindow.right - c->rcWindow.left, co.y + c->rcWindow.bottom - c->rcWindow.top};
        RECT meet;
        if (r.empty() || !IntersectRect(&cw, &cw, &within) || !IntersectRect(&meet, &cw, &box)) return;
        if (c->region) {
            Region cr = rgn::Combine(rgn::FromRect(cw), WindowRegionInTop(c, co), RGN_AND);
            r = rgn::Combine(r, cr, RGN_DIFF);
        } else {
            CutRect(r, cw);
        }
        box = BoxOf(r);
    };
    // Children.
    if (kind & kKeptClipChildren) {
        RECT client = ClientInWindow(w);
        OffsetRect(&client, off.x, off.y);
        for (Window* c : w->children) {
            if (!(c->style & WS_VISIBLE)) continue;
            cut(c, ChildOffset(w, off, c), client);
        }
    }
    // Ancestors' client areas and clipped siblings.
    POINT co = off;
    for (Window* c = w; c != top; c = c->parent) {
        Window* p = c->parent;
        const RECT pcw = ClientInWindow(p);
        const POINT po{co.x - pcw.left - c->rcWindow.left, co.y - pcw.top - c->rcWindow.top};
        RECT pc = pcw;
        OffsetRect(&pc, po.x, po.y);
        RECT inside;
        if (!IntersectRect(&inside, &pc, &box) || !EqualRect(&inside, &box)) {
            AndRect(r, pc);
            box = BoxOf(r);
        }
        if (p->region) {
            r = rgn::Combine(r, WindowRegionInTop(p, po), RGN_AND);
            box = BoxOf(r);
        }
        const bool clipSiblings = c == w ? (kind & kKeptClipSiblings) != 0 : (c->style & WS_CLIPSIBLINGS) != 0;
        if (clipSiblings) {
            for (Window* s : p->children) {
                if (s == c) break;
                if (!(s->style & WS_VISIBLE)) continue;
                cut(s, ChildOffset(p, po, s), pc);
            }
        }
        if (r.empty()) break;
        co = po;
    }
}

// A visible region cut to `within` (none: all of it), in storage a DC
// gave back.
Region CutToWithin(const Region& vis, const Region* within) {
    Region r = tgdi::TakeRectStorage();
    if (vis.size() == 1 && (!within || within->size() == 1)) {
        // Mostly one rectangle, and a paint's one rectangle.
        RECT one = vis[0];
        if (!within || IntersectRect(&one, &one, &within->front())) r.push_back(one);
    } else if (!within) {
        r.assign(vis.begin(), vis.end());
    } else if (within->size() == 1) {
        rgn::MovedAndClipped(vis, 0, 0, within->front(), r);
    } else {
        r = rgn::Combine(vis, *within, RGN_AND);
    }
    return r;
}

// The visible region of w, whose top-level window and offset in it the
// caller knows; with `within` no more than that. A window keeps the last
// regions its own thread asked for while nothing in its tree changes that
// may change them (the tree's visibility stamp), and that thread reads
// them without the lock. The kept region, cut to `within`, is the region
// worked out anew rectangle for rectangle: banded regions of the same
// pixels are the same rectangles. `keptStamp` (if given) tells the stamp the
// region holds under when it is a kept one, else 0.
Region VisibleIn(Window* w, Window* top, POINT off, bool client, DWORD flags, const Region* within,
                 ULONGLONG* keptStamp = nullptr) {
    if (keptStamp) *keptStamp = 0;
    if (UnderLock(w) && !(flags & DCX_LOCKWINDOWUPDATE)) return {};
    const unsigned kind = (client ? kKeptClient : 0) |
                          (((w->style & WS_CLIPCHILDREN) || (flags & DCX_CLIPCHILDREN)) ? kKeptClipChildren : 0) |
                          (((w->style & WS_CLIPSIBLINGS) || (flags & DCX_CLIPSIBLINGS)) ? kKeptClipSiblings : 0);
    const bool own = w->threadId == GetCurrentThreadId();
    // Read before the work: a change made meanwhile leaves a newer stamp.
    const ULONGLONG stamp = __atomic_load_n(&top->visStamp, __ATOMIC_ACQUIRE);
    const Region* found = nullptr;
    if (own && stamp != 0)
        for (const Window::KeptVisible& k : w->kept)
            if (k.stamp == stamp && k.kind == kind) found = &k.rgn;
    if (found) {
        if (keptStamp) *keptStamp = stamp;
        return CutToWithin(*found, within);
    }
    std::lock_guard<std::recursive_mutex> g(Lock());
    // The place the caller found may have changed since (another thread's
    // window moved): such a region is not kept.
    POINT now;
    if (own && stamp != 0 && TopAndOffset(w, now) == top && now.x == off.x && now.y == off.y) {
        // One kept under an older stamp makes room first.
        Window::KeptVisible& k = w->kept[0].stamp != stamp ? w->kept[0] : w->kept[1];
        WorkOutVisible(w, top, off, kind, k.rgn);
        k.stamp = stamp;
        k.kind = kind;
        if (keptStamp) *keptStamp = stamp;
        return CutToWithin(k.rgn, within);
    }
    Region fresh;
    WorkOutVisible(w, top, off, kind, fresh);
    return CutToWithin(fresh, within);
}
}  // namespace

Region VisibleRegion(Window* w, bool client, DWORD flags, const Region* within) {
    std::lock_guard<std::recursive_mutex> g(Lock());
    Window* top = TopLevelOf(w);
    if (!top) return {};
    return VisibleIn(w, top, OffsetIn(w, top), client, flags, within);
}

// ---------------------------------------------------------------- surfaces
void SyncSurface(Window* top) {
    int cx = top->rcWindow.right - top->rcWindow.left;
    int cy = top->rcWindow.bottom - top->rcWindow.top;
    if (cx <= 0 || cy <= 0) {
        if (top->surface) DeleteObject(top->surface);
        top->surface = nullptr;
        return;
    }
    if (top->surface) {
        auto* held = tgdi::As<tgdi::Bitmap>(top->surface, OBJ_BITMAP);
        if (held && held->width == cx && held->height == cy) return;
    }
    HBITMAP nb = nullptr;
    if (TAVSURFACEPROC maker = g_surfaceMaker.load()) nb = maker(top->handle, cx, cy);
    if (!nb && top->surface) {
        // A new size: what was drawn is kept at the top-left, and only the
        // rest of the new surface is cleared.
        auto* from = tgdi::As<tgdi::Bitmap>(top->surface, OBJ_BITMAP);
        if (tgdi::Bitmap* b = from ? tgdi::NewBitmapFrom(*from, cx, cy) : nullptr) {
            tgdi::Register(b);
            DeleteObject(top->surface);
            top->surface = (HBITMAP)b;
            return;
        }
    }
    if (!nb) nb = CreateBitmap(cx, cy, 1, 32, nullptr);
    if (!nb) return;
    if (top->surface) {
        // Keep what was drawn, anchored at the top-left.
        auto* from = tgdi::As<tgdi::Bitmap>(top->surface, OBJ_BITMAP);
        auto* to = tgdi::As<tgdi::Bitmap>(nb, OBJ_BITMAP);
        if (from && to) {
            tgdi::Surface a = from->View(), b = to->View();
            int w = std::min(a.width, b.width), h = std::min(a.height, b.height);
            for (int y = 0; y < h; ++y) std::copy(a.Row(y), a.Row(y) + w, b.Row(y));
            to->alpha = from->alpha;
        }
        DeleteObject(top->surface);
    }
    top->surface = nb;
}

void NotifyDisplay(Window* top, UINT event, const RECT* rc) {
    if (!g_displaySet.load(std::memory_order_acquire)) return;
    TAVDISPLAYPROC proc;
    void* data;
    {
        std::lock_guard<std::recursive_mutex> g(Lock());
        proc = g_display;
        data = g_displayData;
    }
    // The display has let go of a window being destroyed: shown again on
    // its way out (by a handler of WM_DESTROY), it stays off the screen.
    if (top && top->destroying && event == TAV_DISPLAY_SHOWN) return;
    if (proc && top) proc(top->handle, event, rc, data);
}

void NotifyDisplayCursor(POINT pt) {
    TAVDISPLAYPROC proc;
    void* data;
    {
        std::lock_guard<std::recursive_mutex> g(Lock());
        proc = g_display;
        data = g_displayData;
    }
    const RECT rc{pt.x, pt.y, pt.x, pt.y};
    if (proc) proc(nullptr, TAV_DISPLAY_CURSOR, &rc, data);
}

}  // namespace tuser

using namespace tuser;

// ---------------------------------------------------------------- invalidation
BOOL RedrawWindow(HWND hwnd, const RECT* rc, HRGN hrgn, UINT flags) {
    if (!hwnd) {
        // Every top-level window.
        std::vector<HWND> tops;
        {
            std::lock_guard<std::recursive_mutex> g(Lock());
            for (Window* c : Desktop()->children) tops.push_back(c->handle);
        }
        for (HWND h : tops) RedrawWindow(h, nullptr, nullptr, flags | RDW_FRAME);
        return TRUE;
    }
    Window* w = FromHandle(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (IsDesktop(w)) return TRUE;
    if (!ReallyVisible(w)) return TRUE;
    RECT client = tuser::ClientInWindow(w);
    if (!hrgn && (w->style & WS_VISIBLE)) {
        // One rectangle (the whole window or client area without one):
        // invalidated without a region made when it can be.
        RECT one;
        if (rc) {
            const LONG width = w->rcClient.right - w->rcClient.left;
            one = tuser::IsMirrored(w) ? RECT{width - rc->right, rc->top, width - rc->left, rc->bottom} : *rc;
            OffsetRect(&one, client.left, client.top);
        } else {
            one = (flags & RDW_FRAME) ? tuser::WholeRect(w) : client;
        }
        if (tuser::InvalidateOneRect(w, one, flags, true)) {
            if (flags & RDW_UPDATENOW) tuser::UpdateTree(hwnd, flags, true);
            else if (flags & RDW_ERASENOW) tuser::UpdateTree(hwnd, flags, false);
            return TRUE;
        }
    }
    Region area;
    if (hrgn) {
        auto* r = tgdi::As<tgdi::Region>(hrgn, OBJ_REGION);
        if (!r) return FALSE;
        area = tuser::MirrorClientArea(w, r->rects);
        rgn::Offset(area, client.left, client.top);
    } else if (rc) {
        area = tuser::MirrorClientArea(w, rgn::FromRect(*rc));
        rgn::Offset(area, client.left, client.top);
    } else {
        area = rgn::FromRect((flags & RDW_FRAME) ? tuser::WholeRect(w) : client);
    }
    tuser::RedrawTree(w, area, flags, true);
    if (flags & RDW_UPDATENOW) tuser::UpdateTree(hwnd, flags, true);
    else if (flags & RDW_ERASENOW) tuser::UpdateTree(hwnd, flags, false);
    return TRUE;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rc, BOOL erase) {
    if (hwnd && !FromHandle(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return RedrawWindow(hwnd, rc, nullptr, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL InvalidateRgn(HWND hwnd, HRGN rgn, BOOL erase) {
    if (hwnd && !FromHandle(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return RedrawWindow(hwnd, nullptr, rgn, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL ValidateRect(HWND hwnd, const RECT* rc) {
    if (hwnd && !FromHandle(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (!hwnd) return RedrawWindow(nullptr, nullptr, nullptr, RDW_VALIDATE | RDW_NOCHILDREN);
    Window* w = FromHandle(hwnd);
    if (!rc) {
        // The whole update region, frame included.
        w->update.clear();
        w->erase = w->ncPaint = false;
        w->internalPaint = false;
        return TRUE;
    }
    return RedrawWindow(hwnd, rc, nullptr, RDW_VALIDATE | RDW_NOCHILDREN);
}

BOOL ValidateRgn(HWND hwnd, HRGN rgn) {
    if (!rgn) return ValidateRect(hwnd, nullptr);
    if (!FromHandle(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return RedrawWindow(hwnd, nullptr, rgn, RDW_VALIDATE | RDW_NOCHILDREN);
}

BOOL UpdateWindow(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    tuser::UpdateTree(hwnd, RDW_ALLCHILDREN, true);
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rc, BOOL erase) {
    Window* w = FromHandle(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    RECT client = tuser::ClientInWindow(w);
    Region u = rgn::Combine(w->update, rgn::FromRect(client), RGN_AND);
    if (erase && !u.empty() && w->erase) {
        if (w->ncPaint) tuser::SendNcPaint(w);
        if ((w = FromHandle(hwnd))) tuser::SendErase(w);
    }
    if (rc) {
        rgn::Offset(u, -client.left, -client.top);
        *rc = u.empty() ? RECT{0, 0, 0, 0} : rgn::Box(tuser::MirrorClientArea(w, u));
    }
    return u.empty() ? FALSE : TRUE;
}

int GetUpdateRgn(HWND hwnd, HRGN hrgn, BOOL erase) {
    Window* w = FromHandle(hwnd);
    if (!w || !hrgn) return ERROR;
    RECT client = tuser::ClientInWindow(w);
    Region u = rgn::Combine(w->update, rgn::FromRect(client), RGN_AND);
    if (erase && !u.empty() && w->erase) {
        if (w->ncPaint) tuser::SendNcPaint(w);
        if ((w = FromHandle(hwnd))) tuser::SendErase(w);
    }
    rgn::Offset(u, -client.left, -client.top);
    u = tuser::MirrorClientArea(w, std::move(u));
    SetRectRgn(hrgn, 0, 0, 0, 0);
    for (const RECT& r : u) {
        HRGN part = CreateRectRgnIndirect(&r);
        CombineRgn(hrgn, hrgn, part, RGN_OR);
        DeleteObject(part);
    }
    return u.empty() ? NULLREGION : u.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

int ExcludeUpdateRgn(HDC hdc, HWND hwnd) {
    HRGN r = CreateRectRgn(0, 0, 0, 0);
    int type = GetUpdateRgn(hwnd, r, FALSE);
    int result = type;
    if (type != ERROR && type != NULLREGION) result = ExtSelectClipRgn(hdc, r, RGN_DIFF);
    DeleteObject(r);
    return result;
}

// ---------------------------------------------------------------- DCs
namespace {
// Marks a DC as lent to a window (or the screen) until ReleaseDC.
void RememberDC(tgdi::DC* d, HWND hwnd, bool screen) {
    if (d) {
        d->lent = screen ? tgdi::DC::Lent::Screen : tgdi::DC::Lent::Window;
        d->lentTo = hwnd;
    }
}
void RememberDC(HDC dc, HWND hwnd, bool screen) { RememberDC(dc ? tgdi::GetDC(dc) : nullptr, hwnd, screen); }
// A DC just made here: its handle is its address.
tgdi::DC* MadeDC(HDC dc) { return reinterpret_cast<tgdi::DC*>(dc); }

// A DC of the window's own visible region, given back untouched, is lent
// again whole while the region holds (its tree's stamp unchanged), and so
// does its surface: sizing the window changes the stamp. Whether a DC of
// the window and flags may be.
constexpr DWORD kWholeFlags = DCX_CACHE | DCX_CLIPCHILDREN | DCX_CLIPSIBLINGS | DCX_WINDOW;
__attribute__((always_inline)) inline bool WholeDCKind(const Window* w, DWORD flags) {
    return (flags & ~kWholeFlags) == 0 && !IsMirrored(w);
}

// The key a DC of w (top its top-level window) with these flags is kept
// whole under now, on this thread; false: none.
__attribute__((always_inline)) inline bool WholeDCKey(Window* w, Window* top, DWORD flags, tgdi::SurfaceDCKey& key) {
    if (!top->surface || w->threadId != GetCurrentThreadId() || UnderLock(w)) return false;
    const ULONGLONG stamp = __atomic_load_n(&top->visStamp, __ATOMIC_ACQUIRE);
    if (stamp == 0) return false;
    key = tgdi::SurfaceDCKey{w, stamp, flags};
    return true;
}

// The DC kept whole for w (top its top-level window, org the DC's origin on
// its surface) and flags, lent again; null: none.
__attribute__((always_inline)) inline HDC KeptWholeDC(Window* w, Window* top, POINT org, DWORD flags) {
    tgdi::SurfaceDCKey key;
    if (!WholeDCKey(w, top, flags, key)) return nullptr;
    HDC dc = tgdi::TakeKeptSurfaceDC(key, top->surface, org);
    if (dc) RememberDC(MadeDC(dc), w->handle, false);
    return dc;
}

// A DC on the surface of the window's top-level window; `limit` (surface
// coordinates) is intersected with or cut from its visible region as
// DCX_INTERSECTRGN or DCX_EXCLUDERGN ask.
// `top` is the window's top-level window and `off` the window's offset in
// it.
HDC WindowDC(Window* w, Window* top, POINT off, const Region* limit, DWORD flags) {
    const bool client = !(flags & DCX_WINDOW);
    Window* visOf = w;
    if ((flags & DCX_PARENTCLIP) && w->parent && !IsTopLevel(w)) visOf = w->parent;
    const bool within = limit && (flags & DCX_INTERSECTRGN);
    RECT area = client ? tuser::ClientInWindow(w) : tuser::WholeRect(w);
    const POINT org{off.x + area.left, off.y + area.top};
    const bool whole = !limit && WholeDCKind(w, flags);
    if (whole)
        if (HDC dc = KeptWholeDC(w, top, org, flags)) return dc;
    SyncSurface(top);
    if (!top->surface) {
        // A window without area draws nowhere.
        HDC dc = tgdi::NewSurfaceDC(TavGetScreenBitmap(), POINT{0, 0}, {});
        RememberDC(MadeDC(dc), w->handle, false);
        return dc;
    }
    ULONGLONG keptStamp = 0;
    Region vis = visOf == w ? tuser::VisibleIn(w, top, off, client, flags, within ? limit : nullptr,
                                               whole ? &keptStamp : nullptr)
                            : VisibleRegion(visOf, true, flags, within ? limit : nullptr);
    if (visOf != w && !vis.empty()) {
        RECT a = area;
        OffsetRect(&a, off.x, off.y);
        vis = rgn::Combine(vis, rgn::FromRect(a), RGN_AND);
    }
    if (limit && !within && (flags & DCX_EXCLUDERGN) && !vis.empty()) vis = rgn::Combine(vis, *limit, RGN_DIFF);
    if (flags & (DCX_INTERSECTUPDATE | DCX_EXCLUDEUPDATE)) {
        if (!vis.empty()) {
            Region u = w->update;
            rgn::Offset(u, off.x, off.y);
            vis = rgn::Combine(vis, u, (flags & DCX_INTERSECTUPDATE) ? RGN_AND : RGN_DIFF);
        }
        if ((flags & DCX_VALIDATE) && (flags & DCX_INTERSECTUPDATE)) {
            w->update.clear();
            w->erase = w->ncPaint = false;
        }
    }
    HDC dc = tgdi::NewSurfaceDC(top->surface, org, std::move(vis));
    if (dc && keptStamp != 0) MadeDC(dc)->keptAs = tgdi::SurfaceDCKey{w, keptStamp, flags};
    if (IsMirrored(w)) {
        // A right-to-left window draws mirrored: its client area, or the
        // whole window for a window DC.
        if (dc) MadeDC(dc)->mirrorWidth = area.right - area.left;
        SetLayout(dc, LAYOUT_RTL);
    }
    RememberDC(MadeDC(dc), w->handle, false);
    return dc;
}

HDC WindowDC(Window* w, const Region* limit, DWORD flags) {
    POINT off;
    Window* top = tuser::TopAndOffset(w, off);
    if (!top) return nullptr;
    return WindowDC(w, top, off, limit, flags);
}

// GetDCEx for the window of the handle, already looked up (null when the
// handle names none).
HDC DCOf(Window* w, HWND hwnd, HRGN clip, DWORD flags) {
    if (!hwnd || IsDesktop(w)) {
        HDC dc = CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr);
        RememberDC(dc, hwnd, true);
        return dc;
    }
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    Region limit;
    bool haveLimit = false;
    if (clip && (flags & (DCX_INTERSECTRGN | DCX_EXCLUDERGN))) {
        if (auto* r = tgdi::As<tgdi::Region>(clip, OBJ_REGION)) {
            // The clip region is in screen coordinates.
            if (Window* top = TopLevelOf(w)) {
                limit = r->rects;
                RECT tr = ScreenWindowRect(top);
                rgn::Offset(limit, -tr.left, -tr.top);
                haveLimit = true;
            }
        }
    }
    return WindowDC(w, haveLimit ? &limit : nullptr, flags);
}
}  // namespace

HDC GetDCEx(HWND hwnd, HRGN clip, DWORD flags) { return DCOf(hwnd ? FromHandle(hwnd) : nullptr, hwnd, clip, flags); }

namespace {
// The flags GetDC asks a DC of w with.
[[gnu::always_inline]] inline DWORD GetDCFlags(const Window* w) {
    DWORD flags = DCX_CACHE;
    if (w->style & WS_CLIPCHILDREN) flags |= DCX_CLIPCHILDREN;
    if (w->style & WS_CLIPSIBLINGS) flags |= DCX_CLIPSIBLINGS;
    if (w->cls->style & CS_PARENTDC) flags |= DCX_PARENTCLIP;
    return flags;
}

// What was drawn with a DC lent to the window `owner` is shown: the display
// is told of its top-level window.
void ShowDrawn(HWND owner) {
    if (!tuser::g_displaySet.load(std::memory_order_acquire)) return;
    if (Window* w = FromHandle(owner)) {
        if (Window* top = TopLevelOf(w)) {
            RECT r = tuser::WholeRect(top);
            NotifyDisplay(top, TAV_DISPLAY_DAMAGED, &r);
        }
    }
}
}  // namespace

HDC GetDC(HWND hwnd) {
    Window* w = hwnd ? FromHandle(hwnd) : nullptr;
    DWORD flags = DCX_CACHE;
    if (w) {
        flags = GetDCFlags(w);
    } else if (hwnd) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // A DC kept whole first: a window drawn into at every step of a drag.
    if (w && WholeDCKind(w, flags)) {
        POINT off;
        if (Window* top = tuser::TopAndOffset(w, off)) {
            const RECT area = tuser::ClientInWindow(w);
            if (HDC dc = KeptWholeDC(w, top, POINT{off.x + area.left, off.y + area.top}, flags)) return dc;
        }
    }
    return DCOf(w, hwnd, nullptr, flags);
}

HDC GetWindowDC(HWND hwnd) {
    if (hwnd && !FromHandle(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return GetDCEx(hwnd, nullptr, DCX_WINDOW | DCX_CACHE);
}

int ReleaseDC(HWND hwnd, HDC hdc) {
    tgdi::DC* d = tgdi::As<tgdi::DC>(hdc, OBJ_DC);
    if (!d || d->lent == tgdi::DC::Lent::No) return 0;
    const bool screen = d->lent == tgdi::DC::Lent::Screen;
    const HWND owner = d->lentTo;
    d->lent = tgdi::DC::Lent::No;
    if (screen || d->kind != tgdi::DCKind::Window) DeleteDC(hdc);
    else if (!tgdi::KeepSurfaceDC(d)) tgdi::ReturnSurfaceDC(d);
    if (!screen) ShowDrawn(owner);
    return 1;
}

HDC TavKeepWindowDC(HWND hwnd, HDC dc) {
    if (!dc) return GetDC(hwnd);
    tgdi::DC* d = tgdi::As<tgdi::DC>(dc, OBJ_DC);
    Window* w = hwnd ? FromHandle(hwnd) : nullptr;
    // Still what GetDC would lend the window: lent to it whole (its visible
    // region kept for its key) and as it was lent, and still serving the
    // key GetDC would look a kept DC up by, at the same place of the same
    // surface.
    if (d && w && d->lent == tgdi::DC::Lent::Window && d->lentTo == hwnd && d->kind == tgdi::DCKind::Window &&
        !d->changed && d->keptAs.window == w) {
        const DWORD flags = GetDCFlags(w);
        POINT off;
        tgdi::SurfaceDCKey key;
        Window* top = WholeDCKind(w, flags) ? tuser::TopAndOffset(w, off) : nullptr;
        if (top && WholeDCKey(w, top, flags, key)) {
            const RECT area = tuser::ClientInWindow(w);
            if (tgdi::ServesKey(d, key, top->surface, POINT{off.x + area.left, off.y + area.top})) {
                tgdi::RefreshDevice(d);
                return dc;
            }
        }
    }
    if (d && d->lent != tgdi::DC::Lent::No) ReleaseDC(hwnd, dc);
    return GetDC(hwnd);
}

void TavShowWindowDC(HDC dc) {
    if (!tuser::g_displaySet.load(std::memory_order_acquire)) return;
    const tgdi::DC* d = tgdi::As<tgdi::DC>(dc, OBJ_DC);
    if (d && d->lent == tgdi::DC::Lent::Window) ShowDrawn(d->lentTo);
}

HWND WindowFromDC(HDC hdc) {
    tgdi::DC* d = hdc ? tgdi::GetDC(hdc) : nullptr;
    return d && d->lent != tgdi::DC::Lent::No ? d->lentTo : nullptr;
}

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps) {
    Window* w = FromHandle(hwnd);
    if (!w || !ps) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (w->ncPaint) {
        tuser::SendNcPaint(w);
        if (!(w = FromHandle(hwnd))) return nullptr;
    }
    RECT client = tuser::ClientInWindow(w);
    // The update region is validated now: what the window draws from here
    // on is what it was asked to draw.
    Region u;
    u.swap(w->update);
    tuser::AndRect(u, client);
    bool erase = w->erase;
    w->erase = false;
    w->internalPaint = false;
    w->inPaint = true;
    // The caret is drawn by inverting: it must not be on the surface while
    // the window paints. Only the thread's caret window has it to hide.
    w->paintHidCaret = tuser::in::ThreadCaretWindow() == hwnd && HideCaret(hwnd) != FALSE;

    DWORD flags = DCX_CACHE;
    if (w->style & WS_CLIPCHILDREN) flags |= DCX_CLIPCHILDREN;
    if (w->style & WS_CLIPSIBLINGS) flags |= DCX_CLIPSIBLINGS;
    if (w->cls->style & CS_PARENTDC) flags |= DCX_PARENTCLIP;
    RECT paint{0, 0, 0, 0};
    if (!u.empty() && tuser::IsMirrored(w)) {
        Region inClient = u;
        rgn::Offset(inClient, -client.left, -client.top);
        paint = rgn::Box(tuser::MirrorClientArea(w, std::move(inClient)));
    } else if (!u.empty()) {
        paint = tuser::BoxOf(u);
        OffsetRect(&paint, -client.left, -client.top);
    }
    // The DC reaches no further than the update region.
    Region limit = std::move(u);
    POINT off;
    Window* top = tuser::TopAndOffset(w, off);
    rgn::Offset(limit, off.x, off.y);
    HDC hdc = top ? WindowDC(w, top, off, &limit, flags | DCX_INTERSECTRGN) : nullptr;
    // Its memory serves the window's next update region.
    if (w->update.capacity() == 0) {
        limit.clear();
        w->update.swap(limit);
    }
    memset(ps, 0, sizeof(*ps));
    ps->hdc = hdc;
    ps->rcPaint = paint;
    ps->fErase = FALSE;
    if (erase) {
        LRESULT done = Send(w, WM_ERASEBKGND, (WPARAM)hdc, 0);
        ps->fErase = done ? FALSE : TRUE;
    }
    return hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
    if (!ps) return FALSE;
    bool caret = false;
    if (Window* w = FromHandle(hwnd)) {
        w->inPaint = false;
        caret = w->paintHidCaret;
        w->paintHidCaret = false;
    }
    if (ps->hdc) ReleaseDC(hwnd, ps->hdc);
    if (caret) ShowCaret(hwnd);
    return TRUE;
}

BOOL LockWindowUpdate(HWND hwnd) {
    if (hwnd) {
        if (!FromHandle(hwnd)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        if (tuser::g_locked && tuser::g_locked != hwnd) return FALSE;
        tuser::g_locked = hwnd;
        return TRUE;
    }
    HWND was = tuser::g_locked;
    tuser::g_locked = nullptr;
    // What was drawn meanwhile never reached the screen.
    if (was && FromHandle(was)) RedrawWindow(was, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    return TRUE;
}

// ---------------------------------------------------------------- scrolling
namespace {
// Copies the pixels of `area` (DC logical coordinates) by (dx, dy) within
// the DC, clipped to `clip`.
void ShiftPixels(HDC hdc, const RECT& area, int dx, int dy) {
    int w = area.right - area.left, h = area.bottom - area.top;
    if (w <= 0 || h <= 0) return;
    HDC mem = CreateCompatibleDC(hdc);
    HBITMAP bmp = CreateCompatibleBitmap(hdc, w, h);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(mem, 0, 0, w, h, hdc, area.left, area.top, SRCCOPY);
    BitBlt(hdc, area.left + dx, area.top + dy, w, h, mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
}
}  // namespace

int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update, LPRECT updateRect,
                   UINT flags) {
    Window* w = FromHandle(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return ERROR;
    }
    RECT client{0, 0, w->rcClient.right - w->rcClient.left, w->rcClient.bottom - w->rcClient.top};
    // A right-to-left window's client coordinates run from its right edge:
    // the work below is done left to right, and what it answers turned back.
    const bool rtl = tuser::IsMirrored(w);
    const int width = client.right;
    auto turn = [&](RECT r) { return rtl ? RECT{width - r.right, r.top, width - r.left, r.bottom} : r; };
    if (rtl) dx = -dx;
    RECT sr = scroll ? turn(*scroll) : client;
    RECT cr = clip ? turn(*clip) : client;
    IntersectRect(&cr, &cr, &client);
    RECT src;
    IntersectRect(&src, &sr, &cr);
    Region exposed;
    if (ReallyVisible(w) && !IsRectEmpty(&src)) {
        // Only what is visible moves; the rest of the scrolled area is
        // exposed and must be painted.
        Region vis = VisibleRegion(w, true, (w->style & WS_CLIPCHILDREN) ? DCX_CLIPCHILDREN : 0);
        POINT off = tuser::OffsetInTop(w);
        RECT ciw = tuser::ClientInWindow(w);
        rgn::Offset(vis, -(off.x + ciw.left), -(off.y + ciw.top));
        Region visSrc = rgn::Combine(vis, rgn::FromRect(src), RGN_AND);
        HDC hdc = GetDCEx(hwnd, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS);
        SetLayout(hdc, 0);  // scrolled as stored, left to right
        IntersectClipRect(hdc, cr.left, cr.top, cr.right, cr.bottom);
        ShiftPixels(hdc, src, dx, dy);
        ReleaseDC(hwnd, hdc);
        Region moved = visSrc;
        rgn::Offset(moved, dx, dy);
        moved = rgn::Combine(moved, rgn::FromRect(cr), RGN_AND);
        exposed = rgn::Combine(rgn::FromRect(src), moved, RGN_DIFF);
        // The pending update region moves with the pixels.
        RECT ciw2 = tuser::ClientInWindow(w);
        Region u = rgn::Combine(w->update, rgn::FromRect(RECT{src.left + ciw2.left, src.top + ciw2.top,
                                                               src.right + ciw2.left, src.bottom + ciw2.top}),
                                RGN_AND);
        if (!u.empty()) {
            w->update = rgn::Combine(w->update, u, RGN_DIFF);
            rgn::Offset(u, dx, dy);
            RECT cwin = cr;
            OffsetRect(&cwin, ciw2.left, ciw2.top);
            u = rgn::Combine(u, rgn::FromRect(cwin), RGN_AND);
            w->update = rgn::Combine(w->update, u, RGN_OR);
        }
    }
    if (flags & SW_SCROLLCHILDREN) {
        std::vector<HWND> kids;
        for (Window* c : w->children)
            if (!scroll || [&] { RECT i; return IntersectRect(&i, &c->rcWindow, &sr) != FALSE; }()) kids.push_back(c->handle);
        for (HWND k : kids) {
            Window* c = FromHandle(k);
            if (!c) continue;
            PlaceWindow(k, nullptr, c->rcWindow.left + dx, c->rcWindow.top + dy, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
            if ((c = FromHandle(k)) && (c->style & WS_VISIBLE)) RedrawWindow(k, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        }
        if (!(w = FromHandle(hwnd))) return ERROR;
    }
    exposed = tuser::MirrorClientArea(w, exposed);
    if (flags & SW_INVALIDATE) {
        for (const RECT& r : exposed) RedrawWindow(hwnd, &r, nullptr, RDW_INVALIDATE | ((flags & SW_ERASE) ? RDW_ERASE : 0));
    }
    if (update) {
        SetRectRgn(update, 0, 0, 0, 0);
        for (const RECT& r : exposed) {
            HRGN part = CreateRectRgnIndirect(&r);
            CombineRgn(update, update, part, RGN_OR);
            DeleteObject(part);
        }
    }
    if (updateRect) *updateRect = exposed.empty() ? RECT{0, 0, 0, 0} : rgn::Box(exposed);
    return exposed.empty() ? NULLREGION : exposed.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip) {
    return ScrollWindowEx(hwnd, dx, dy, scroll, clip, nullptr, nullptr,
                          SW_INVALIDATE | SW_ERASE | (scroll ? 0 : SW_SCROLLCHILDREN)) != ERROR;
}

BOOL ScrollDC(HDC hdc, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update, LPRECT updateRect) {
    RECT box;
    if (GetClipBox(hdc, &box) == ERROR) return FALSE;
    RECT sr = scroll ? *scroll : box;
    RECT cr = clip ? *clip : box;
    RECT src;
    IntersectRect(&src, &sr, &cr);
    int saved = SaveDC(hdc);
    IntersectClipRect(hdc, cr.left, cr.top, cr.right, cr.bottom);
    ShiftPixels(hdc, src, dx, dy);
    RestoreDC(hdc, saved);
    RECT moved = src;
    OffsetRect(&moved, dx, dy);
    IntersectRect(&moved, &moved, &cr);
    Region exposed = rgn::Combine(rgn::FromRect(src), rgn::FromRect(moved), RGN_DIFF);
    if (update) {
        SetRectRgn(update, 0, 0, 0, 0);
        for (const RECT& r : exposed) {
            HRGN part = CreateRectRgnIndirect(&r);
            CombineRgn(update, update, part, RGN_OR);
            DeleteObject(part);
        }
    }
    if (updateRect) *updateRect = exposed.empty() ? RECT{0, 0, 0, 0} : rgn::Box(exposed);
    return TRUE;
}

BOOL PrintWindow(HWND hwnd, HDC hdc, UINT flags) {
    if (!FromHandle(hwnd) || !hdc) return FALSE;
    LPARAM prf = PRF_CHILDREN | PRF_CLIENT | PRF_ERASEBKGND | PRF_OWNED;
    if (!(flags & PW_CLIENTONLY)) prf |= PRF_NONCLIENT;
    SendMessageW(hwnd, WM_PRINT, (WPARAM)hdc, prf);
    return TRUE;
}

// ---------------------------------------------------------------- the display seam
TAVDISPLAYPROC TavSetDisplayListener(TAVDISPLAYPROC proc, void* data) {
    std::lock_guard<std::recursive_mutex> g(Lock());
    TAVDISPLAYPROC old = tuser::g_display;
    tuser::g_display = proc;
    tuser::g_displaySet.store(proc != nullptr, std::memory_order_release);
    tuser::g_displayData = data;
    return old;
}

void TavSetSurfaceMaker(TAVSURFACEPROC proc) { tuser::g_surfaceMaker = proc; }

BOOL TavIsDisplayAttached() {
    std::lock_guard<std::recursive_mutex> g(Lock());
    return tuser::g_display != nullptr;
}

HBITMAP TavGetWindowSurface(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    if (!w || !IsTopLevel(w)) return nullptr;
    SyncSurface(w);
    return w->surface;
}

namespace {
inline uint32_t Blend(uint32_t dst, uint32_t src, unsigned a) {
    // src is premultiplied by `a` already for per-pixel alpha; here plain.
    unsigned ia = 255 - a;
    unsigned r = (((src >> 16) & 0xFF) * a + ((dst >> 16) & 0xFF) * ia + 127) / 255;
    unsigned g = (((src >> 8) & 0xFF) * a + ((dst >> 8) & 0xFF) * ia + 127) / 255;
    unsigned b = ((src & 0xFF) * a + (dst & 0xFF) * ia + 127) / 255;
    return (r << 16) | (g << 8) | b;
}
inline uint32_t BlendPremultiplied(uint32_t dst, uint32_t src, unsigned constant) {
    unsigned sa = ((src >> 24) * constant + 127) / 255;
    unsigned ia = 255 - sa;
    auto ch = [&](int shift) {
        unsigned s = (((src >> shift) & 0xFF) * constant + 127) / 255;
        unsigned d = ((dst >> shift) & 0xFF) * ia / 255;
        return std::min(255u, s + d);
    };
    return (ch(16) << 16) | (ch(8) << 8) | ch(0);
}
}  // namespace

HBITMAP TavComposeScreen(const RECT* limit) {
    HBITMAP screenHandle = TavGetScreenBitmap();
    auto* screen = tgdi::As<tgdi::Bitmap>(screenHandle, OBJ_BITMAP);
    if (!screen) return nullptr;
    tgdi::Surface s = screen->View();
    RECT all{0, 0, s.width, s.height};
    RECT lim = all;
    if (limit && !IntersectRect(&lim, limit, &all)) return screenHandle;
    uint32_t desk = tgdi::ToPixel(GetSysColor(COLOR_DESKTOP));
    for (int y = lim.top; y < lim.bottom; ++y) std::fill(s.Row(y) + lim.left, s.Row(y) + lim.right, desk);
    std::vector<Window*> tops;
    {
        std::lock_guard<std::recursive_mutex> g(Lock());
        tops = Desktop()->children;
    }
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        Window* w = *it;
        if (!FromHandle(w->handle) || !(w->style & WS_VISIBLE) || !w->surface) continue;
        auto* b = tgdi::As<tgdi::Bitmap>(w->surface, OBJ_BITMAP);
        if (!b) continue;
        tgdi::Surface ws = b->View();
        RECT wr = w->rcWindow;
        RECT area;
        if (!IntersectRect(&area, &wr, &lim)) continue;
        const bool layered = (w->exStyle & WS_EX_LAYERED) != 0;
        const UINT look = LayeredLook(w);
        const bool perPixel = (look & TAV_LAYERED_PERPIXEL) != 0;
        const bool constAlpha = (look & TAV_LAYERED_ALPHA) != 0;
        const bool keyed = (look & TAV_LAYERED_KEY) != 0;
        // A layered window that never set its look shows nothing.
        if (layered && !w->layeredAttrs && !w->layeredUpdate) continue;
        uint32_t key = tgdi::ToPixel(w->layeredKey) & 0xFFFFFFu;
        for (int y = area.top; y < area.bottom; ++y) {
            int sy = y - wr.top;
            if (sy >= ws.height) break;
            const uint32_t* src = ws.Row(sy);
            uint32_t* dst = s.Row(y);
            for (int x = area.left; x < area.right; ++x) {
                int sx = x - wr.left;
                if (sx >= ws.width) break;
                if (w->region && !rgn::Contains(*w->region, sx, sy)) continue;
                uint32_t p = src[sx];
                if (keyed && (p & 0xFFFFFFu) == key) continue;
                if (perPixel) dst[x] = BlendPremultiplied(dst[x], p, w->layeredAlpha);
                else if (constAlpha) dst[x] = Blend(dst[x], p & 0xFFFFFFu, w->layeredAlpha);
                else dst[x] = p & 0xFFFFFFu;
            }
        }
    }
    return screenHandle;
}

namespace {
// Screen DCs read the composed screen.
[[maybe_unused]] const bool g_screenComposerSet = [] {
    TavSetScreenComposer([](const RECT* area) { TavComposeScreen(area); });
    return true;
}();
}  // namespace

// ---------------------------------------------------------------- palette messages
// A change of the system palette is told to every window of the calling
// thread, top-level or child (the controls that keep palettes answer it
// themselves, and no window passes it on); an activated window on a
// palette screen is asked, with its descendants, to realise its palette.
namespace {
void CollectThreadWindows(Window* w, DWORD thread, std::vector<HWND>& out) {
    for (Window* c : w->children) {
        if (c->threadId == thread) out.push_back(c->handle);
        CollectThreadWindows(c, thread, out);
    }
}

void SendToAll(const std::vector<HWND>& windows, UINT message, WPARAM wParam) {
    for (HWND h : windows)
        if (IsWindow(h)) SendMessageW(h, message, wParam, 0);
}

void SendPaletteChanged(HDC hdc) {
    // A window realising its palette in answer changes nothing more here:
    // the others have heard of the change already.
    static thread_local bool sending = false;
    if (sending) return;
    const HWND from = WindowFromDC(hdc);
    std::vector<HWND> windows;
    {
        std::lock_guard<std::recursive_mutex> g(Lock());
        CollectThreadWindows(Desktop(), GetCurrentThreadId(), windows);
    }
    sending = true;
    SendToAll(windows, WM_PALETTECHANGED, (WPARAM)from);
    sending = false;
}

[[maybe_unused]] const bool g_paletteListenerSet = [] {
    TavSetPaletteChangedListener(SendPaletteChanged);
    return true;
}();
}  // namespace

namespace tuser {
void QueryNewPalette(Window* top) {
    int bitsPerPixel = 32;
    TavGetScreenSettings(nullptr, nullptr, &bitsPerPixel, nullptr);
    if (top == nullptr || bitsPerPixel > 8) return;
    std::vector<HWND> windows{top->handle};
    {
        std::lock_guard<std::recursive_mutex> g(Lock());
        CollectThreadWindows(top, top->threadId, windows);
    }
    SendToAll(windows, WM_QUERYNEWPALETTE, 0);
}
}  // namespace tuser

namespace {
COLORREF ScreenBitmapPixel(HBITMAP h, int x, int y) {
    auto* screen = tgdi::As<tgdi::Bitmap>(h, OBJ_BITMAP);
    if (!screen) return CLR_INVALID;
    tgdi::Surface s = screen->View();
    if (x < 0 || y < 0 || x >= s.width || y >= s.height) return CLR_INVALID;
    return tgdi::ToColorRef(s.Row(y)[x] & 0xFFFFFFu);
}
}  // namespace

COLORREF TavGetScreenPixel(int x, int y) {
    RECT r{x, y, x + 1, y + 1};
    return ScreenBitmapPixel(TavComposeScreen(&r), x, y);
}

COLORREF TavPeekScreenPixel(int x, int y) { return ScreenBitmapPixel(TavGetScreenBitmap(), x, y); }
