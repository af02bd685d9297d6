// SetWindowPos and its messages, z-order, ShowWindow, placement, deferred
// positions, hit testing and coordinates.

#include "tests/platform/user/window_fixture.h"

#include <algorithm>
#include <functional>
#include <vector>

using namespace wtest;

namespace {

// Drives real windows through moves, sizing, stacking, showing and hit testing, and compares the
// messages, rectangles and screen pixels that come out. The usual path is that Make builds the
// windows, Log().clear() drops what was recorded so far, one call is made, and Seen, Count or Last
// read what the window procedure recorded since. A handler put in OnMessage() sees messages first:
// returning true answers the message, returning false leaves it to the usual handling. Several
// tests walk a table whose rows start from the state the row before left, so the order of those
// rows matters.
constexpr std::initializer_list<UINT> kPosMessages = {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED,
                                                       WM_MOVE, WM_SIZE};

// The child has no border and its parent lies at the screen origin, so parent coordinates and
// screen coordinates are the same numbers throughout this test.
TEST_F(WindowTest, SetWindowPosSendsWhatChanged) {
    HWND parent = Make(WS_POPUP, 0, 0, 400, 400);
    HWND h = Make(WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, parent);
    struct Case {
        int x, y, cx, cy;
        UINT flags;
        std::vector<UINT> expect;
    };
    // Leaving z-order and activation out of it means only the position, the size and the frame
    // flag can make a difference between the cases.
    const UINT keep = SWP_NOZORDER | SWP_NOACTIVATE;
    const Case cases[] = {
        {20, 30, 60, 70, keep, {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}},
        {25, 35, 0, 0, keep | SWP_NOSIZE, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE}},
        {0, 0, 61, 70, keep | SWP_NOMOVE, {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_SIZE}},
        {0, 0, 0, 0, keep | SWP_NOMOVE | SWP_NOSIZE | SWP_FRAMECHANGED,
         {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED}},
        {0, 0, 0, 0, keep | SWP_NOMOVE | SWP_NOSIZE | SWP_NOSENDCHANGING, {WM_WINDOWPOSCHANGED}},
        // The same place again changes nothing but still reports.
        {25, 35, 61, 70, keep, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}},
    };
    // The cases build on each other: the child goes to (20,30) at 60x70, then to (25,35), then to
    // 61x70. The last case asks for exactly that state, so moving or reordering a row changes what
    // counts as a change in the rows after it.
    for (const Case& c : cases) {
        Log().clear();
        EXPECT_TRUE(SetWindowPos(h, nullptr, c.x, c.y, c.cx, c.cy, c.flags));
        EXPECT_EQ(Seen(h, kPosMessages), c.expect) << c.flags;
    }
    // The rows with SWP_NOMOVE or SWP_NOSIZE carry zeros for the values they leave out. Finding
    // 25, 35 and 61 here shows those zeros were ignored and not applied.
    RECT r;
    GetWindowRect(h, &r);
    EXPECT_EQ(r.left, 25);
    EXPECT_EQ(r.top, 35);
    EXPECT_EQ(r.right - r.left, 61);
}

// A child is not activated like a top-level window. A SetWindowPos without SWP_NOACTIVATE tells it
// by WM_CHILDACTIVATE instead, and this test fixes both the place of that message in the sequence
// and the calls that cause it.
TEST_F(WindowTest, ActivatingAChildWindowSendsChildActivate) {
    HWND parent = Make(WS_POPUP | WS_VISIBLE, 0, 0, 400, 400);
    HWND h = Make(WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, parent);
    Log().clear();
    ASSERT_TRUE(SetWindowPos(h, nullptr, 30, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
    // Where a top-level window activates: before the move is reported.
    EXPECT_EQ(Seen(h, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_CHILDACTIVATE}),
              (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_CHILDACTIVATE, WM_WINDOWPOSCHANGED, WM_MOVE}));
    struct Case {
        const char* what;
        std::function<void()> act;
        int want;
    };
    // The order of rows carries state: SW_HIDE must come before "moved while hidden", which shows
    // that a hidden child gets no WM_CHILDACTIVATE even though the call lacks SWP_NOACTIVATE, and
    // SW_SHOW then brings the child back. MoveWindow has no flag for activation and counts as a
    // move that does not activate.
    const Case cases[] = {
        {"move, no activate", [&] { SetWindowPos(h, nullptr, 31, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE); }, 0},
        {"z-order", [&] { SetWindowPos(h, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }, 1},
        {"MoveWindow", [&] { MoveWindow(h, 5, 5, 60, 60, TRUE); }, 0},
        {"SW_SHOWNORMAL", [&] { ShowWindow(h, SW_SHOWNORMAL); }, 1},
        {"SW_SHOWNA", [&] { ShowWindow(h, SW_SHOWNA); }, 0},
        {"SW_SHOWNOACTIVATE", [&] { ShowWindow(h, SW_SHOWNOACTIVATE); }, 0},
        {"SW_HIDE", [&] { ShowWindow(h, SW_HIDE); }, 0},
        {"moved while hidden", [&] { SetWindowPos(h, nullptr, 7, 7, 0, 0, SWP_NOSIZE | SWP_NOZORDER); }, 0},
        {"SW_SHOW", [&] { ShowWindow(h, SW_SHOW); }, 1},
        {"top-level window", [&] { SetWindowPos(parent, nullptr, 1, 1, 0, 0, SWP_NOSIZE | SWP_NOZORDER); }, 0},
    };
    for (const Case& c : cases) {
        Log().clear();
        c.act();
        EXPECT_EQ(Count(h, WM_CHILDACTIVATE), c.want) << c.what;
        // The parent must stay at zero in the last row too, where it is the window being moved:
        // the message belongs to child windows.
        EXPECT_EQ(Count(parent, WM_CHILDACTIVATE), 0) << c.what;
    }
}

// WM_WINDOWPOSCHANGING hands over the live WINDOWPOS, so edits to it decide the outcome. The call
// asks for (100,100) at 60x60; the added SWP_NOMOVE keeps left at 0, the new cx makes the width
// 80, and the untouched cy leaves the height at 60.
TEST_F(WindowTest, WindowPosChangingCanAlterTheMove) {
    HWND h = Make(WS_POPUP, 0, 0, 50, 50);
    OnMessage() = [](HWND, UINT m, WPARAM, LPARAM l, LRESULT*) {
        if (m == WM_WINDOWPOSCHANGING) {
            auto* wp = (WINDOWPOS*)l;
            wp->cx = 80;
            wp->flags |= SWP_NOMOVE;
        }
        // Returning false after the edit lets the usual handling go on with the altered structure.
        return false;
    };
    SetWindowPos(h, nullptr, 100, 100, 60, 60, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT r;
    GetWindowRect(h, &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right - r.left, 80);
    EXPECT_EQ(r.bottom - r.top, 60);
}

TEST_F(WindowTest, FrameChangeRecalculatesTheClientArea) {
    // Captured by reference, so the handler below uses the value current at the time of each
    // WM_NCCALCSIZE: 0 while the window is made, 5 afterwards.
    int inset = 0;
    OnMessage() = [&](HWND, UINT m, WPARAM w, LPARAM l, LRESULT*) {
        if (m != WM_NCCALCSIZE) return false;
        // The shape of lParam depends on wParam: when it is nonzero the rectangle is the first of
        // three in NCCALCSIZE_PARAMS, otherwise lParam points at a lone RECT. On entry it holds
        // the window rectangle, and what is left in it becomes the client area.
        RECT* r = w ? &((NCCALCSIZE_PARAMS*)l)->rgrc[0] : (RECT*)l;
        InflateRect(r, -inset, -inset);
        return true;
    };
    HWND h = Make(WS_POPUP, 100, 50, 80, 60);
    RECT c;
    GetClientRect(h, &c);
    EXPECT_EQ(c.right, 80);
    inset = 5;
    // Nothing moves and nothing is sized, so SWP_FRAMECHANGED alone brings about the new
    // WM_NCCALCSIZE. With an inset of 5 on both sides the client area goes from 80x60 to 70x50,
    // and its origin from (100,50) to (105,55).
    SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    GetClientRect(h, &c);
    EXPECT_EQ(c.right, 70);
    EXPECT_EQ(c.bottom, 50);
    POINT p{0, 0};
    ClientToScreen(h, &p);
    EXPECT_EQ(p.x, 105);
    EXPECT_EQ(p.y, 55);
    // WM_SIZE reports the client size, so it comes even though the window's outer size stayed the
    // same and SWP_NOSIZE was given.
    EXPECT_EQ(Count(h, WM_SIZE), 2);  // creation and the new client size
    POINT q{105, 55};
    ScreenToClient(h, &q);
    EXPECT_EQ(q.x, 0);
    EXPECT_EQ(q.y, 0);
}

// Two separate calculations must agree: the frame taken off when the window is made, and the frame
// AdjustWindowRectEx adds. Growing the client rectangle by the latter has to give back the 300x200
// the window was made with.
TEST_F(WindowTest, StandardFrameMatchesAdjustWindowRect) {
    for (DWORD style : {(DWORD)WS_OVERLAPPEDWINDOW, (DWORD)(WS_POPUP | WS_BORDER), (DWORD)(WS_POPUP | WS_CAPTION | WS_THICKFRAME)}) {
        // A braced list in a range-for needs one element type, hence the casts.
        for (DWORD ex : {0ul, (unsigned long)WS_EX_CLIENTEDGE, (unsigned long)WS_EX_TOOLWINDOW}) {
            HWND h = Make(style, 0, 0, 300, 200, nullptr, ex);
            RECT c;
            GetClientRect(h, &c);
            // The client rectangle starts at (0,0), so after the adjustment left and top may be
            // negative. That is why only the differences are compared.
            RECT want = c;
            AdjustWindowRectEx(&want, style, FALSE, ex);
            EXPECT_EQ(want.right - want.left, 300) << style << " " << ex;
            EXPECT_EQ(want.bottom - want.top, 200) << style << " " << ex;
            DestroyWindow(h);
        }
    }
}

TEST_F(WindowTest, ZOrder) {
    HWND a = Make(WS_POPUP, 0, 0, 10, 10);
    HWND b = Make(WS_POPUP, 0, 0, 10, 10);
    HWND c = Make(WS_POPUP, 0, 0, 10, 10);
    // These flags leave z-order as the only thing a call can change.
    const UINT f = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    // New top-level windows go on top.
    EXPECT_EQ(GetWindow(c, GW_HWNDNEXT), b);
    // The stack from the top is c, b, a at this point; it becomes a, c, b.
    SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, f);
    EXPECT_EQ(GetTopWindow(nullptr), a);
    // The second argument names the window to be placed behind, so this gives c, a, b.
    SetWindowPos(a, c, 0, 0, 0, 0, f);
    EXPECT_EQ(GetWindow(c, GW_HWNDNEXT), a);
    // This gives a, b and c last.
    SetWindowPos(c, HWND_BOTTOM, 0, 0, 0, 0, f);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
    // Windows left by other tests' ended threads may lie between b and c.
    EXPECT_EQ(GetWindow(a, GW_HWNDLAST), c);
    EXPECT_EQ(GetWindow(c, GW_HWNDNEXT), nullptr);
    // Topmost windows stay above the rest.
    SetWindowPos(c, HWND_TOPMOST, 0, 0, 0, 0, f);
    EXPECT_TRUE(GetWindowLongW(c, GWL_EXSTYLE) & WS_EX_TOPMOST);
    // HWND_TOP means the top of the window's own band: b passes a but stops below the topmost c,
    // giving c, b, a.
    SetWindowPos(b, HWND_TOP, 0, 0, 0, 0, f);
    EXPECT_EQ(GetTopWindow(nullptr), c);
    EXPECT_EQ(GetWindow(c, GW_HWNDNEXT), b);
    SetWindowPos(c, HWND_NOTOPMOST, 0, 0, 0, 0, f);
    EXPECT_FALSE(GetWindowLongW(c, GWL_EXSTYLE) & WS_EX_TOPMOST);
    // Children ignore the topmost band.
    HWND k1 = Make(WS_CHILD, 0, 0, 5, 5, a);
    HWND k2 = Make(WS_CHILD, 0, 0, 5, 5, a);
    // Children are stacked in creation order from the top, so k2 starts below k1. HWND_TOPMOST
    // still raises it to the front of its siblings, but the style bit is not set.
    SetWindowPos(k2, HWND_TOPMOST, 0, 0, 0, 0, f);
    EXPECT_EQ(GetWindow(a, GW_CHILD), k2);
    EXPECT_FALSE(GetWindowLongW(k2, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(GetWindow(k2, GW_HWNDNEXT), k1);
}

// Raising or showing an owner keeps every window it owns above it, a
// topmost one (a tip) among them.
// A child raised over an overlapping sibling, or lowered under one, shows
// what the other covered: the one now on top draws again, children too.
TEST_F(WindowTest, AZOrderChangeDrawsWhatTheSiblingsCovered) {
    // In screen coordinates a covers 310 to 410 both ways and b covers 330 to 430, so they share
    // 330 to 410. The child inner starts at 351 (310, one for a's border, then 40) and lies wholly
    // in the shared part, while apart starts at x 500 and touches neither.
    HWND top = Make(WS_POPUP | WS_VISIBLE, 300, 300, 400, 300, nullptr, WS_EX_NOACTIVATE);
    HWND a = Make(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_BORDER, 10, 10, 100, 100, top);
    HWND inner = Make(WS_CHILD | WS_VISIBLE, 40, 40, 20, 20, a);
    HWND b = Make(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 30, 30, 100, 100, top);
    HWND apart = Make(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 200, 10, 50, 50, top);
    // A different colour for each window lets one screen pixel tell which window drew there.
    Colours() = {{top, RGB(9, 9, 9)}, {a, RGB(1, 2, 3)}, {inner, RGB(7, 8, 9)}, {b, RGB(4, 5, 6)}, {apart, RGB(2, 2, 2)}};
    auto draw = [&] { RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW); };
    // UpdateWindow sends WM_PAINT only where there is something to redraw. Unlike draw, which
    // invalidates the whole tree, this paints just what the z-order change itself invalidated, so
    // a missing invalidation shows as a wrong pixel and a needless one as an extra WM_PAINT.
    auto paintAll = [&] {
        for (HWND h : {top, a, inner, b, apart}) UpdateWindow(h);
    };
    // a (with its child) under b, then raised; then lowered again.
    SetWindowPos(b, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    draw();
    EXPECT_EQ(TavGetScreenPixel(350, 350), RGB(4, 5, 6));
    EXPECT_EQ(TavGetScreenPixel(361, 361), RGB(4, 5, 6));
    SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    paintAll();
    // With a on top, (345,345) is a's own area, (361,361) lies in inner, and x 409 is the last
    // column of a (310 + 99), its border. (420,420) is beyond a and stays b's.
    EXPECT_EQ(TavGetScreenPixel(345, 345), RGB(1, 2, 3));
    EXPECT_EQ(TavGetScreenPixel(361, 361), RGB(7, 8, 9));
    EXPECT_EQ(TavGetScreenPixel(409, 350), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(TavGetScreenPixel(420, 420), RGB(4, 5, 6));
    SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    paintAll();
    // Lowered again, a loses the shared part to b but keeps (315,315), which b does not reach.
    EXPECT_EQ(TavGetScreenPixel(345, 345), RGB(4, 5, 6));
    EXPECT_EQ(TavGetScreenPixel(315, 315), RGB(1, 2, 3));
    // A window apart from the ones passed is not drawn again.
    Log().clear();
    SetWindowPos(apart, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    paintAll();
    EXPECT_EQ(std::count_if(Log().begin(), Log().end(), [](const Rec& r) { return r.msg == WM_PAINT; }), 0);
    // Nor one raised while a third window still hides it, until that goes.
    HWND cover = Make(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 150, 150, top);
    // Added to the list and not assigned, so the other windows keep their colours. The cover spans
    // 300 to 450 and hides both a and b completely.
    Colours().push_back({cover, RGB(3, 3, 3)});
    SetWindowPos(cover, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    paintAll();
    // paintAll goes over a fixed list that does not hold cover, so cover is painted by hand before
    // the log is cleared.
    UpdateWindow(cover);
    Log().clear();
    // Placed directly behind cover, a rises above b with no pixel of it coming into view.
    SetWindowPos(a, cover, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    paintAll();
    EXPECT_EQ(std::count_if(Log().begin(), Log().end(), [&](const Rec& r) { return r.msg == WM_PAINT && r.hwnd == a; }), 0);
    // The cover now starts at (550,450), clear of a and b. The uncovered area must be drawn by the
    // stacking set while it was hidden, so the shared pixel shows a and not b.
    SetWindowPos(cover, nullptr, 250, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    paintAll();
    EXPECT_EQ(TavGetScreenPixel(345, 345), RGB(1, 2, 3));
}

TEST_F(WindowTest, AnOwnerRaisedOrShownStaysBelowAllItOwns) {
    // The window other is made last and so starts above owner; passing it is what proves that
    // owner really rose. The tip is never shown, yet its place is checked as well.
    HWND owner = Make(WS_POPUP, 0, 0, 100, 100);
    HWND tip = Make(WS_POPUP, 0, 0, 10, 10, owner, WS_EX_TOPMOST);
    HWND floating = Make(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, owner);
    HWND other = Make(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    ASSERT_TRUE(owner && tip && floating && other);
    // Walks down from upper to the end of the stack, so it holds even if unrelated windows lie
    // between the two.
    auto above = [](HWND upper, HWND lower) {
        for (HWND h = GetWindow(upper, GW_HWNDNEXT); h; h = GetWindow(h, GW_HWNDNEXT))
            if (h == lower) return true;
        return false;
    };
    // The second step starts from the stack the first one left and shows the owner, which was
    // hidden until then.
    for (int step = 0; step < 2; ++step) {
        if (step == 0) SetWindowPos(owner, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        else ShowWindow(owner, SW_SHOW);
        EXPECT_TRUE(above(floating, owner)) << step;
        EXPECT_TRUE(above(tip, owner)) << step;
        EXPECT_TRUE(above(owner, other)) << step;
    }
}

TEST_F(WindowTest, ShowWindowStates) {
    HWND h = Make(WS_OVERLAPPEDWINDOW, 50, 60, 300, 200);
    Log().clear();
    // ShowWindow returns whether the window was visible before the call, not whether the call
    // succeeded: false here, true when it is repeated.
    EXPECT_FALSE(ShowWindow(h, SW_SHOWNA));
    EXPECT_EQ(Seen(h, {WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}),
              (std::vector<UINT>{WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}));
    EXPECT_EQ(Last(h, WM_SHOWWINDOW)->wParam, (WPARAM)TRUE);
    EXPECT_TRUE(IsWindowVisible(h));
    EXPECT_TRUE(ShowWindow(h, SW_SHOWNA));

    Log().clear();
    ShowWindow(h, SW_SHOWMAXIMIZED);
    EXPECT_TRUE(IsZoomed(h));
    const Rec* size = Last(h, WM_SIZE);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->wParam, (WPARAM)SIZE_MAXIMIZED);
    RECT c;
    GetClientRect(h, &c);
    int scx = 0, scy = 0;
    TavGetScreenSettings(&scx, &scy, nullptr, nullptr);
    EXPECT_EQ(c.right, scx);  // the frame lies outside the screen

    WINDOWPLACEMENT wp{};
    // The length must be set before the call, since the structure is checked by it.
    wp.length = sizeof(wp);
    GetWindowPlacement(h, &wp);
    EXPECT_EQ(wp.showCmd, (UINT)SW_SHOWMAXIMIZED);
    // While maximized, the placement still gives the rectangle to restore to: left 50 and right
    // 350, from the width of 300 at creation.
    EXPECT_EQ(wp.rcNormalPosition.left, 50);
    EXPECT_EQ(wp.rcNormalPosition.right, 350);

    ShowWindow(h, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(h));
    EXPECT_FALSE(IsZoomed(h));
    EXPECT_EQ(Last(h, WM_SIZE)->wParam, (WPARAM)SIZE_MINIMIZED);
    // Restoring a window minimized from maximized maximizes it again.
    ShowWindow(h, SW_RESTORE);
    EXPECT_TRUE(IsZoomed(h));
    // The first restore only undid the minimizing. This second one leaves the maximized state and
    // brings back the rectangle from creation.
    ShowWindow(h, SW_RESTORE);
    EXPECT_FALSE(IsZoomed(h));
    RECT r;
    GetWindowRect(h, &r);
    EXPECT_EQ(r.left, 50);
    EXPECT_EQ(r.top, 60);
    EXPECT_EQ(r.right, 350);

    Log().clear();
    EXPECT_TRUE(ShowWindow(h, SW_HIDE));
    EXPECT_EQ(Last(h, WM_SHOWWINDOW)->wParam, (WPARAM)FALSE);
    EXPECT_FALSE(IsWindowVisible(h));
    EXPECT_FALSE(ShowWindow(h, SW_HIDE));
}

// WS_VISIBLE is the window's own wish, whereas IsWindowVisible also asks its parents. The child's
// style never changes here; showing the parent is enough to turn the answer.
TEST_F(WindowTest, VisibilityFollowsTheParents) {
    HWND top = Make(WS_POPUP, 0, 0, 100, 100);
    HWND child = Make(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, top);
    EXPECT_TRUE(GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE);
    EXPECT_FALSE(IsWindowVisible(child));
    ShowWindow(top, SW_SHOWNOACTIVATE);
    EXPECT_TRUE(IsWindowVisible(child));
}

TEST_F(WindowTest, PlacementRoundTrip) {
    HWND h = Make(WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
    WINDOWPLACEMENT wp{};
    wp.length = sizeof(wp);
    wp.showCmd = SW_SHOWNORMAL;
    wp.rcNormalPosition = RECT{40, 30, 340, 230};
    EXPECT_TRUE(SetWindowPlacement(h, &wp));
    EXPECT_TRUE(IsWindowVisible(h));
    WINDOWPLACEMENT got{};
    got.length = sizeof(got);
    GetWindowPlacement(h, &got);
    EXPECT_EQ(got.showCmd, (UINT)SW_SHOWNORMAL);
    EXPECT_TRUE(EqualRect(&got.rcNormalPosition, &wp.rcNormalPosition));
    // With a maximized show command the normal rectangle is kept for later and not applied at
    // once, so it must read back unchanged while the window is zoomed.
    wp.showCmd = SW_SHOWMAXIMIZED;
    wp.rcNormalPosition = RECT{10, 10, 210, 110};
    SetWindowPlacement(h, &wp);
    EXPECT_TRUE(IsZoomed(h));
    GetWindowPlacement(h, &got);
    EXPECT_TRUE(EqualRect(&got.rcNormalPosition, &wp.rcNormalPosition));
}

// Placements of top-level windows are in workspace coordinates: a taskbar at
// the left or top moves their origin; child windows keep parent coordinates.
TEST_F(WindowTest, PlacementIsInWorkspaceCoordinates) {
    // The work area's origin is subtracted from screen coordinates. For a window at (200,150), the
    // left taskbar gives a normal position of (140,150) and the top one gives (200,110).
    struct Case {
        const char* name;
        RECT work;
    } cases[] = {
        {"taskbar left", RECT{60, 0, 1920, 1080}},
        {"taskbar top", RECT{0, 40, 1920, 1080}},
    };
    const RECT monitor{0, 0, 1920, 1080};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(TavSetMonitors(1, &monitor, &c.work));
        HWND h = Make(WS_OVERLAPPEDWINDOW, 200, 150, 300, 200);
        WINDOWPLACEMENT wp{};
        wp.length = sizeof(wp);
        ASSERT_TRUE(GetWindowPlacement(h, &wp));
        EXPECT_EQ(wp.rcNormalPosition.left, 200 - c.work.left);
        EXPECT_EQ(wp.rcNormalPosition.top, 150 - c.work.top);
        // Handing the placement back leaves the window where it was.
        wp.showCmd = SW_SHOWNORMAL;
        // The way back must add the same origin again. If only one direction converted, the window
        // would shift by 60 or 40 on a round trip.
        ASSERT_TRUE(SetWindowPlacement(h, &wp));
        RECT r;
        GetWindowRect(h, &r);
        EXPECT_EQ(r.left, 200);
        EXPECT_EQ(r.top, 150);
        // For a child the numbers stay (5,7) whatever the work area is.
        HWND child = Make(WS_CHILD, 5, 7, 10, 10, h);
        ASSERT_TRUE(GetWindowPlacement(child, &wp));
        EXPECT_EQ(wp.rcNormalPosition.left, 5);
        EXPECT_EQ(wp.rcNormalPosition.top, 7);
        DestroyWindow(h);
    }
    TavSetMonitors(0, nullptr, nullptr);
}

TEST_F(WindowTest, DeferredPositionsApplyTogether) {
    HWND parent = Make(WS_POPUP, 0, 0, 400, 400);
    HWND a = Make(WS_CHILD, 0, 0, 10, 10, parent);
    HWND b = Make(WS_CHILD, 0, 0, 10, 10, parent);
    HDWP d = BeginDeferWindowPos(2);
    // The returned handle replaces the old one after each call, because DeferWindowPos may return
    // a different handle, or null when it fails.
    d = DeferWindowPos(d, a, nullptr, 5, 6, 20, 20, SWP_NOZORDER);
    d = DeferWindowPos(d, b, nullptr, 50, 60, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
    d = DeferWindowPos(d, a, nullptr, 0, 0, 30, 30, SWP_NOZORDER | SWP_NOMOVE);  // merges with the first
    ASSERT_TRUE(d);
    Log().clear();
    // Nothing moves until this call. The merged entry for a takes its place (5,6) from the first
    // request and its size 30x30 from the second, and a hears of it in one WM_WINDOWPOSCHANGED,
    // not two.
    EXPECT_TRUE(EndDeferWindowPos(d));
    RECT ra, rb;
    GetWindowRect(a, &ra);
    GetWindowRect(b, &rb);
    EXPECT_EQ(ra.left, 5);
    EXPECT_EQ(ra.right - ra.left, 30);
    EXPECT_EQ(rb.left, 50);
    EXPECT_EQ(rb.right - rb.left, 10);
    EXPECT_EQ(Count(a, WM_WINDOWPOSCHANGED), 1);
    // A dead window drops the whole set.
    HDWP e = BeginDeferWindowPos(1);
    // The handle names no window. The failed call also ends the set, so ending it afterwards is
    // refused.
    EXPECT_EQ(DeferWindowPos(e, (HWND)(ULONG_PTR)0x7ffffff0, nullptr, 0, 0, 1, 1, 0), nullptr);
    EXPECT_FALSE(EndDeferWindowPos(e));
    // An ended set leaves nothing behind for the next one, and is refused.
    SetWindowPos(a, nullptr, 70, 80, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
    HDWP f = BeginDeferWindowPos(2);
    ASSERT_TRUE(f);
    // An empty set ends successfully and moves nothing. Had the first set's entry for a survived,
    // a would be back at 5 and not at 70.
    EXPECT_TRUE(EndDeferWindowPos(f));
    GetWindowRect(a, &ra);
    EXPECT_EQ(ra.left, 70);
    EXPECT_FALSE(EndDeferWindowPos(f));
}

// A chain of nested windows, each a pixel in from its parent, with two
// overlapping children at its foot under a hidden one. The first k windows
// asked answer HTTRANSPARENT: the next one takes the point, and the windows
// are asked in order, the upper sibling, the lower one, then up the chain.
TEST_F(WindowTest, HitTestingPassesThePointDownAndBackUpInOrder) {
    constexpr int kChain = 40;  // deeper than a walk keeps at hand
    HWND top = Make(WS_POPUP | WS_VISIBLE, 1200, 100, 300, 300, nullptr, 0, 0);
    std::vector<HWND> chain{top};
    for (int i = 0; i < kChain; ++i)
        chain.push_back(Make(WS_CHILD | WS_VISIBLE, 1, 1, 200 - 2 * i, 200 - 2 * i, chain.back()));
    HWND foot = chain.back();
    HWND upper = Make(WS_CHILD | WS_VISIBLE, 0, 0, 30, 30, foot);
    HWND lower = Make(WS_CHILD | WS_VISIBLE, 5, 5, 30, 30, foot);
    HWND hidden = Make(WS_CHILD, 0, 0, 50, 50, foot);
    // Raised to the top and lying over the point, the hidden window would be the first one asked
    // if visibility were not checked.
    SetWindowPos(hidden, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Forty steps of one pixel put the foot at (1240,140), so the point is (10,10) inside it. That
    // is within upper (0 to 30) and within lower (5 to 35).
    const POINT pt{1200 + kChain + 10, 100 + kChain + 10};
    std::vector<HWND> order = {upper, lower};
    // Up from the foot to top there are 41 windows, which with the two siblings makes 43 in the
    // order.
    for (int i = kChain; i >= 0; --i) order.push_back(chain[(size_t)i]);
    for (const size_t k : {size_t{0}, size_t{1}, size_t{2}, size_t{3}, order.size() / 2, order.size() - 1, order.size()}) {
        SCOPED_TRACE(k);
        std::vector<HWND> asked;
        OnMessage() = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
            if (m != WM_NCHITTEST) return false;
            asked.push_back(h);
            // The search covers only the first k windows; not finding h there means it is to take
            // the point, and the usual handling answers for it.
            if (std::find(order.begin(), order.begin() + (ptrdiff_t)k, h) == order.begin() + (ptrdiff_t)k) return false;
            *r = HTTRANSPARENT;
            return true;
        };
        EXPECT_EQ(WindowFromPoint(pt), k < order.size() ? order[k] : nullptr);
        // The windows asked are the k transparent ones and the one that took the point. When all
        // 43 are transparent there is no taker, so the count is held at 43 and the result above is
        // null.
        EXPECT_EQ(asked, std::vector<HWND>(order.begin(), order.begin() + (ptrdiff_t)std::min(k + 1, order.size())));
    }
    // The handler holds references to locals, so it is taken off before they end.
    OnMessage() = nullptr;
}

// The point asked again after each change to the children beneath it:
// every change shows at once, whatever was found the time before.
TEST_F(WindowTest, HitTestingSeesEveryChangeToTheChildren) {
    HWND top = Make(WS_POPUP | WS_VISIBLE, 1300, 600, 300, 200, nullptr, 0, 0);
    HWND other = Make(WS_POPUP | WS_VISIBLE, 1650, 600, 100, 100, nullptr, 0, 0);
    std::vector<HWND> kids;
    for (int i = 0; i < 9; ++i) kids.push_back(Make(WS_CHILD | WS_VISIBLE, 30 * i, 0, 30, 30, top));
    HWND added = nullptr;
    // In the client area of top this is (95,15), and kids[3] spans 90 to 120.
    const POINT pt{1300 + 95, 600 + 15};  // over kids[3]
    struct Step {
        const char* name;
        std::function<void()> change;
        // A function and not a plain handle, because added gets its value only when its own step
        // runs; it must therefore be called after change.
        std::function<HWND()> want;
    };
    // The steps add up and cannot be reordered. From the fourth on, kids[2] spans 60 to 120 and
    // kids[7] spans 80 to 110, so both hold the point and their stacking decides. In the last step
    // top moves 30 to the left, which puts the point at 125, past kids[7] and inside kids[4] (120
    // to 150).
    const Step steps[] = {
        {"as made", [] {}, [&] { return kids[3]; }},
        {"moved away", [&] { SetWindowPos(kids[3], nullptr, 0, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER); },
         [&] { return top; }},
        {"another moved in", [&] { SetWindowPos(kids[7], nullptr, 80, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER); },
         [&] { return kids[7]; }},
        {"one above it sized over it", [&] { SetWindowPos(kids[2], nullptr, 0, 0, 60, 30, SWP_NOMOVE | SWP_NOZORDER); },
         [&] { return kids[2]; }},
        {"raised", [&] { SetWindowPos(kids[7], HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); },
         [&] { return kids[7]; }},
        {"lowered", [&] { SetWindowPos(kids[7], HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); },
         [&] { return kids[2]; }},
        {"hidden", [&] { ShowWindow(kids[2], SW_HIDE); }, [&] { return kids[7]; }},
        {"disabled", [&] { EnableWindow(kids[7], FALSE); }, [&] { return top; }},
        {"enabled", [&] { EnableWindow(kids[7], TRUE); }, [&] { return kids[7]; }},
        {"a child added on top",
         [&] {
             added = Make(WS_CHILD | WS_VISIBLE, 90, 10, 10, 10, top);
             SetWindowPos(added, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
         },
         [&] { return added; }},
        {"destroyed", [&] { DestroyWindow(added); }, [&] { return kids[7]; }},
        {"given to another window", [&] { SetParent(kids[7], other); }, [&] { return top; }},
        {"given back", [&] { SetParent(kids[7], top); }, [&] { return kids[7]; }},
        {"the parent moved", [&] { SetWindowPos(top, nullptr, 1270, 600, 0, 0, SWP_NOSIZE | SWP_NOZORDER); },
         [&] { return kids[4]; }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.change();
        EXPECT_EQ(WindowFromPoint(pt), s.want());
    }
}

TEST_F(WindowTest, HitTestingFindsTheDeepestWindow) {
    // On the screen child starts at (1010,510), inner at (1020,520), glass at (1060,560), disabled
    // at (1120,620) and hidden at (1000,650). The points in the table are picked from these.
    HWND top = Make(WS_POPUP | WS_VISIBLE, 1000, 500, 200, 200, nullptr, 0, 0);
    HWND child = Make(WS_CHILD | WS_VISIBLE, 10, 10, 100, 100, top);
    HWND inner = Make(WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, child);
    HWND glass = Make(WS_CHILD | WS_VISIBLE, 50, 50, 40, 40, child);
    HWND disabled = Make(WS_CHILD | WS_VISIBLE | WS_DISABLED, 120, 120, 40, 40, top);
    HWND hidden = Make(WS_CHILD, 0, 150, 40, 40, top);
    OnMessage() = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
        if (m != WM_NCHITTEST || h != glass) return false;
        *r = HTTRANSPARENT;
        return true;
    };
    struct Case {
        POINT pt;
        HWND want;
    };
    const Case cases[] = {
        {{1025, 525}, inner},   {{1015, 515}, child}, {{1065, 565}, child},  // through the transparent one
        {{1130, 630}, top},                                                     // disabled child: its parent
        {{1010, 660}, top},                                                     // hidden child
        {{999, 500}, nullptr},
    };
    for (const Case& c : cases) {
        HWND got = WindowFromPoint(c.pt);
        // A null entry means only that top must not be found: the point is one pixel left of it,
        // and some other window may lie there.
        if (c.want) EXPECT_EQ(got, c.want) << c.pt.x << "," << c.pt.y;
        else EXPECT_NE(got, top);
    }
    // These calls take client coordinates of top and look at its direct children only. Disabled
    // and hidden children count unless a flag skips them; inside top with no child found the
    // answer is top itself, and outside it is null.
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{130, 130}), disabled);
    EXPECT_EQ(ChildWindowFromPointEx(top, POINT{130, 130}, CWP_SKIPDISABLED), top);
    EXPECT_EQ(ChildWindowFromPointEx(top, POINT{10, 160}, CWP_SKIPINVISIBLE), top);
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{10, 160}), hidden);
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{500, 500}), nullptr);
    POINT pts[2] = {{0, 0}, {1, 1}};
    // The offsets of inner in child and of child in top add up, 10 + 10, so (0,0) becomes (20,20)
    // and (1,1) becomes (21,21).
    MapWindowPoints(inner, top, pts, 2);
    EXPECT_EQ(pts[0].x, 20);
    EXPECT_EQ(pts[1].y, 21);
}

TEST_F(WindowTest, StandardNonClientHitTest) {
    HWND h = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 300, 400, 300, nullptr, WS_EX_NOACTIVATE);
    RECT w;
    GetWindowRect(h, &w);
    // WM_NCHITTEST carries screen coordinates, which is why the probes are built from the window
    // rectangle.
    auto hit = [&](int x, int y) { return (int)SendMessageW(h, WM_NCHITTEST, 0, MAKELPARAM(x, y)); };
    EXPECT_EQ(hit(w.left + 200, w.top + 150), HTCLIENT);
    EXPECT_EQ(hit(w.left + 1, w.top + 150), HTLEFT);
    EXPECT_EQ(hit(w.right - 1, w.bottom - 1), HTBOTTOMRIGHT);
    EXPECT_EQ(hit(w.left + 200, w.top + 1), HTTOP);
    // Twelve pixels down is past the sizing border, which answered one pixel down, and inside the
    // caption.
    EXPECT_EQ(hit(w.left + 200, w.top + 12), HTCAPTION);
    EXPECT_EQ(hit(w.right - 15, w.top + 12), HTCLOSE);
    EXPECT_EQ(hit(w.left - 5, w.top), HTNOWHERE);
}

TEST_F(WindowTest, LastActivePopupFollowsTheOwnerChain) {
    HWND owner = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 200);
    HWND popup = Make(WS_POPUP | WS_VISIBLE, 10, 10, 50, 50, owner);
    HWND nested = Make(WS_POPUP | WS_VISIBLE, 20, 20, 50, 50, popup);
    // Unlike a child, a popup is itself top-level, so it becomes the owner directly and the chain
    // is nested, popup, owner.
    EXPECT_EQ(GetWindow(nested, GW_OWNER), popup);
    SetActiveWindow(nested);
    // Asked of the first owner, the answer reaches through popup to the window two steps along the
    // chain.
    EXPECT_EQ(GetLastActivePopup(owner), nested);
    // A hidden popup is not answered (activation moved on).
    ShowWindow(nested, SW_HIDE);
    EXPECT_NE(GetLastActivePopup(owner), nested);
    EXPECT_EQ(GetWindow(owner, GW_ENABLEDPOPUP), popup);
}

// Hiding takes the capture (and the focus) away; a window that destroys
// itself on hearing of it ends the move there.
TEST_F(WindowTest, AWindowMayDestroyItselfWhenHidingTakesItsCapture) {
    HWND parent = Make(WS_POPUP | WS_VISIBLE, 0, 0, 400, 400);
    HWND h = Make(WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, parent);
    SetCapture(h);
    SetFocus(h);
    OnMessage() = [&](HWND to, UINT m, WPARAM, LPARAM, LRESULT*) {
        // Both messages can arrive for one hide, and destroying the window may itself set off the
        // other; the IsWindow check keeps a window already gone from being destroyed again.
        if (to == h && (m == WM_CAPTURECHANGED || m == WM_KILLFOCUS) && IsWindow(h)) DestroyWindow(h);
        return false;
    };
    // The window dies inside this call. It must notice that after the messages return and report
    // failure, without working further on the dead window.
    EXPECT_FALSE(SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER));
    OnMessage() = nullptr;
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace
