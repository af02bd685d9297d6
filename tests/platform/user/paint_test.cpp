// Update regions, WM_PAINT generation, RedrawWindow, WM_SETREDRAW, window
// DCs clipped by the tree, scrolling, printing and the composed screen.

#include "tests/platform/user/window_fixture.h"
#include "user/screenpeek.h"

#include "core/module.h"

using namespace wtest;

namespace {

struct Paint {
    HWND hwnd;
    RECT rc;
    BOOL erase;
};

// Fills all a window's client DC lets through with one colour.
void FillThroughDC(HWND h, COLORREF c) {
    HDC dc = GetDC(h);
    RECT rc{-1000, -1000, 1000, 1000};
    HBRUSH br = CreateSolidBrush(c);
    FillRect(dc, &rc, br);
    DeleteObject(br);
    ReleaseDC(h, dc);
}

class PaintTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        paints.clear();
        OnMessage() = [this](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
            if (m != WM_PAINT || recordOnly.count(h) == 0) return false;
            PAINTSTRUCT ps;
            BeginPaint(h, &ps);
            paints.push_back(Paint{h, ps.rcPaint, ps.fErase});
            EndPaint(h, &ps);
            return true;
        };
    }
    std::vector<Paint> paints;
    std::set<HWND> recordOnly;
};

TEST_F(PaintTest, OnlyWhatWasInvalidatedIsPainted) {
    HWND top = Make(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 200, 200, nullptr, WS_EX_NOACTIVATE);
    HWND a = Make(WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top);
    HWND b = Make(WS_CHILD | WS_VISIBLE, 100, 100, 50, 50, top);
    recordOnly = {top, a, b};
    Pump();
    paints.clear();
    EXPECT_EQ(Pump(), 0);

    RECT r{5, 6, 20, 30};
    InvalidateRect(a, &r, FALSE);
    Pump();
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_EQ(paints[0].hwnd, a);
    EXPECT_TRUE(EqualRect(&paints[0].rc, &r));
    EXPECT_FALSE(paints[0].erase);

    // Two rectangles of one window: one WM_PAINT with their bounds.
    paints.clear();
    RECT r1{0, 0, 10, 10}, r2{30, 30, 40, 40};
    InvalidateRect(b, &r1, TRUE);
    InvalidateRect(b, &r2, FALSE);
    Pump();
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_EQ(paints[0].rc.right, 40);
    // No background brush: BeginPaint reports that nothing erased.
    EXPECT_TRUE(paints[0].erase);

    // A parent that clips its children repaints alone; one that does not
    // takes the children under the rectangle along.
    paints.clear();
    InvalidateRect(top, nullptr, FALSE);
    Pump();
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_EQ(paints[0].hwnd, top);
    SetWindowLongW(top, GWL_STYLE, GetWindowLongW(top, GWL_STYLE) & ~WS_CLIPCHILDREN);
    paints.clear();
    RECT left{0, 0, 60, 60};
    InvalidateRect(top, &left, FALSE);
    Pump();
    ASSERT_EQ(paints.size(), 2u);
    EXPECT_EQ(paints[0].hwnd, top);  // parents before their children
    EXPECT_EQ(paints[1].hwnd, a);

    // Validated before it was painted: nothing comes.
    paints.clear();
    InvalidateRect(a, nullptr, FALSE);
    ValidateRect(a, nullptr);
    Pump();
    EXPECT_TRUE(paints.empty());
}

// Rectangles invalidated one after another in a childless window with a
// border: the update region, its erase flag and its frame part.
TEST_F(PaintTest, SuccessiveInvalidationsOfOneWindowAddUp) {
    HWND h = Make(WS_POPUP | WS_VISIBLE | WS_BORDER, 0, 0, 100, 100, nullptr, WS_EX_NOACTIVATE);
    recordOnly = {h};
    RECT client{};
    GetClientRect(h, &client);
    struct Step {
        RECT rc;  // client coordinates; empty = no rectangle (the whole area)
        UINT flags;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        RECT bounds;  // of the update region, client coordinates
        int kind;     // what GetUpdateRgn answers
        BOOL erase;
        bool frame;
    };
    const RECT none{};
    const Case cases[] = {
        {"one rectangle", {{{5, 5, 20, 20}, RDW_INVALIDATE}}, {5, 5, 20, 20}, SIMPLEREGION, FALSE, false},
        {"inside what is held, erasing",
         {{none, RDW_INVALIDATE}, {{10, 10, 20, 20}, RDW_INVALIDATE | RDW_ERASE}},
         client, SIMPLEREGION, TRUE, false},
        {"the same rectangle twice", {{{5, 5, 20, 20}, RDW_INVALIDATE}, {{5, 5, 20, 20}, RDW_INVALIDATE}},
         {5, 5, 20, 20}, SIMPLEREGION, FALSE, false},
        {"a larger one after a smaller one",
         {{{10, 10, 20, 20}, RDW_INVALIDATE}, {{5, 5, 30, 30}, RDW_INVALIDATE}},
         {5, 5, 30, 30}, SIMPLEREGION, FALSE, false},
        {"one reaching out of what is held",
         {{{10, 10, 20, 20}, RDW_INVALIDATE}, {{15, 15, 40, 18}, RDW_INVALIDATE}},
         {10, 10, 40, 20}, COMPLEXREGION, FALSE, false},
        {"inside one of two held rectangles",
         {{{0, 0, 10, 10}, RDW_INVALIDATE}, {{50, 50, 60, 60}, RDW_INVALIDATE}, {{2, 2, 5, 5}, RDW_INVALIDATE}},
         {0, 0, 60, 60}, COMPLEXREGION, FALSE, false},
        {"clipped to the client area", {{{-20, -20, 10, 10}, RDW_INVALIDATE}}, {0, 0, 10, 10}, SIMPLEREGION, FALSE,
         false},
        {"wholly outside", {{{200, 200, 220, 220}, RDW_INVALIDATE}}, none, NULLREGION, FALSE, false},
        {"with the frame", {{none, RDW_INVALIDATE | RDW_FRAME}}, client, SIMPLEREGION, FALSE, true},
        {"the frame after the client area",
         {{none, RDW_INVALIDATE}, {none, RDW_INVALIDATE | RDW_FRAME}}, client, SIMPLEREGION, FALSE, true},
    };
    HRGN update = CreateRectRgn(0, 0, 0, 0);
    for (const Case& c : cases) {
        Pump();
        ValidateRect(h, nullptr);
        Log().clear();
        paints.clear();
        for (const Step& s : c.steps)
            RedrawWindow(h, IsRectEmpty(&s.rc) ? nullptr : &s.rc, nullptr, s.flags);
        EXPECT_EQ(GetUpdateRgn(h, update, FALSE), c.kind) << c.name;
        RECT box{};
        GetRgnBox(update, &box);
        EXPECT_TRUE(EqualRect(&box, &c.bounds))
            << c.name << ": " << box.left << "," << box.top << "," << box.right << "," << box.bottom;
        Pump();
        bool framed = false;
        for (auto& r : Log())
            if (r.hwnd == h && r.msg == WM_NCPAINT) framed = true;
        EXPECT_EQ(framed, c.frame) << c.name;
        if (c.kind == NULLREGION) {
            EXPECT_TRUE(paints.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(paints.size(), 1u) << c.name;
        EXPECT_EQ(paints[0].erase, c.erase) << c.name;
    }
    DeleteObject(update);
}

// The loop finds every window with something to paint: after others were
// painted, validated or destroyed, and when a hidden parent shows a child
// invalidated meanwhile.
TEST_F(PaintTest, PaintIsFoundAfterValidationDestructionAndShowing) {
    HWND top = Make(WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, WS_EX_NOACTIVATE);
    HWND a = Make(WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top);
    HWND gone = Make(WS_CHILD | WS_VISIBLE, 60, 0, 50, 50, top);
    HWND hidden = Make(WS_CHILD, 0, 60, 100, 100, top);
    HWND inner = Make(WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, hidden);
    recordOnly = {top, a, hidden, inner};
    Pump();
    paints.clear();
    auto painted = [&] {
        std::vector<HWND> out;
        for (const Paint& p : paints) out.push_back(p.hwnd);
        paints.clear();
        return out;
    };

    InvalidateRect(a, nullptr, FALSE);
    ValidateRect(a, nullptr);
    EXPECT_EQ(GetQueueStatus(QS_PAINT) & QS_PAINT, 0u);
    Pump();
    EXPECT_TRUE(painted().empty());

    InvalidateRect(gone, nullptr, FALSE);
    DestroyWindow(gone);
    Pump();
    paints.clear();  // the parent shows where the window was
    InvalidateRect(a, nullptr, FALSE);
    EXPECT_NE(GetQueueStatus(QS_PAINT) & QS_PAINT, 0u);
    Pump();
    EXPECT_EQ(painted(), std::vector<HWND>{a});
    EXPECT_EQ(GetQueueStatus(QS_PAINT) & QS_PAINT, 0u);

    // Invalidated under a hidden parent: painted once the parent shows.
    InvalidateRect(inner, nullptr, FALSE);
    Pump();
    EXPECT_TRUE(painted().empty());
    for (int round = 0; round < 2; ++round) {
        InvalidateRect(a, nullptr, FALSE);
        Pump();
        EXPECT_EQ(painted(), std::vector<HWND>{a});
    }
    ShowWindow(hidden, SW_SHOWNA);
    Pump();
    std::vector<HWND> shown = painted();
    EXPECT_NE(std::find(shown.begin(), shown.end(), inner), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), hidden), shown.end());
    EXPECT_EQ(Pump(), 0);
}

TEST_F(PaintTest, SetRedrawSuppressesPainting) {
    HWND top = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, WS_EX_NOACTIVATE);
    recordOnly = {top};
    Pump();
    paints.clear();
    SendMessageW(top, WM_SETREDRAW, FALSE, 0);
    InvalidateRect(top, nullptr, TRUE);
    UpdateWindow(top);
    Pump();
    EXPECT_TRUE(paints.empty());
    SendMessageW(top, WM_SETREDRAW, TRUE, 0);
    EXPECT_TRUE(IsWindowVisible(top));
    InvalidateRect(top, nullptr, TRUE);
    Pump();
    EXPECT_EQ(paints.size(), 1u);
}

// The paint DC and a window DC of a window two levels down in framed
// windows land where the window is on the screen: each parent's frame moves
// its client area in.
TEST_F(PaintTest, DCsOfAWindowInFramedParentsLandWhereItIs) {
    HWND top = Make(WS_POPUP | WS_VISIBLE | WS_BORDER, 300, 50, 100, 100, nullptr, WS_EX_NOACTIVATE);
    HWND mid = Make(WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 50, 50, top);
    HWND inner = Make(WS_CHILD | WS_VISIBLE, 5, 5, 10, 10, mid);
    const COLORREF white = RGB(255, 255, 255), green = RGB(0, 255, 0), red = RGB(255, 0, 0);
    Colours() = {{top, white}, {mid, white}, {inner, green}};
    Pump();
    POINT at{0, 0};
    ClientToScreen(inner, &at);
    ASSERT_EQ(at.x, 300 + 1 + 10 + 1 + 5);
    for (const COLORREF colour : {green, red}) {
        if (colour == red) FillThroughDC(inner, red);
        EXPECT_EQ(TavGetScreenPixel(at.x, at.y), colour);
        EXPECT_EQ(TavGetScreenPixel(at.x + 9, at.y + 9), colour);
        EXPECT_EQ(TavGetScreenPixel(at.x - 1, at.y - 1), white);
        EXPECT_EQ(TavGetScreenPixel(at.x + 10, at.y + 10), white);
    }
}

TEST_F(PaintTest, RedrawWindowFlags) {
    HWND top = Make(WS_POPUP | WS_VISIBLE | WS_BORDER, 0, 0, 100, 100, nullptr, WS_EX_NOACTIVATE);
    HWND child = Make(WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, top);
    recordOnly = {top, child};
    Pump();
    struct Case {
        UINT flags;
        // What arrives during the call, and what the loop gives afterwards.
        std::vector<std::pair<HWND, UINT>> now, later;
    };
    const Case cases[] = {
        {RDW_INVALIDATE, {}, {{top, WM_PAINT}, {child, WM_PAINT}}},
        {RDW_INVALIDATE | RDW_NOCHILDREN, {}, {{top, WM_PAINT}}},
        {RDW_INVALIDATE | RDW_UPDATENOW | RDW_NOCHILDREN, {{top, WM_PAINT}}, {}},
        {RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW, {{top, WM_PAINT}, {child, WM_PAINT}}, {}},
        {RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW | RDW_NOCHILDREN, {{top, WM_ERASEBKGND}}, {{top, WM_PAINT}}},
        {RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_NOCHILDREN, {{top, WM_NCPAINT}, {top, WM_PAINT}}, {}},
        {RDW_INTERNALPAINT, {}, {{top, WM_PAINT}, {child, WM_PAINT}}},
        {RDW_INTERNALPAINT | RDW_NOCHILDREN, {}, {{top, WM_PAINT}}},
        {RDW_INVALIDATE | RDW_VALIDATE, {}, {}},
    };
    auto collect = [&] {
        std::vector<std::pair<HWND, UINT>> out;
        for (auto& r : Log())
            if ((r.hwnd == top || r.hwnd == child) &&
                (r.msg == WM_PAINT || r.msg == WM_ERASEBKGND || r.msg == WM_NCPAINT))
                out.emplace_back(r.hwnd, r.msg);
        Log().clear();
        return out;
    };
    for (const Case& c : cases) {
        Log().clear();
        RedrawWindow(top, nullptr, nullptr, c.flags);
        EXPECT_EQ(collect(), c.now) << std::hex << c.flags;
        Pump();
        EXPECT_EQ(collect(), c.later) << std::hex << c.flags;
    }
    // An internal paint has nothing to draw.
    paints.clear();
    RedrawWindow(top, nullptr, nullptr, RDW_INTERNALPAINT | RDW_NOCHILDREN);
    Pump();
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_TRUE(IsRectEmpty(&paints[0].rc));
}

TEST_F(PaintTest, ComposedScreenShowsTheWindowsInZOrder) {
    int scx = 0, scy = 0;
    TavGetScreenSettings(&scx, &scy, nullptr, nullptr);
    HWND back = Make(WS_POPUP | WS_VISIBLE, 100, 100, 60, 60, nullptr, WS_EX_NOACTIVATE);
    HWND front = Make(WS_POPUP | WS_VISIBLE, 140, 140, 60, 60, nullptr, WS_EX_NOACTIVATE);
    HWND child = Make(WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, back);
    const COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255), green = RGB(0, 255, 0);
    Colours() = {{back, red}, {front, blue}, {child, green}};
    InvalidateRect(back, nullptr, TRUE);
    InvalidateRect(front, nullptr, TRUE);
    Pump();
    EXPECT_EQ(TavGetScreenPixel(105, 105), red);
    EXPECT_EQ(TavGetScreenPixel(115, 115), green);
    EXPECT_EQ(TavGetScreenPixel(150, 150), blue);  // front covers back
    EXPECT_EQ(TavGetScreenPixel(199, 199), blue);
    EXPECT_EQ(TavGetScreenPixel(200, 200), GetSysColor(COLOR_DESKTOP));
    // Raising the back window brings its pixels up without repainting.
    SetWindowPos(back, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(TavGetScreenPixel(150, 150), red);
    // Hidden windows leave the screen.
    ShowWindow(back, SW_HIDE);
    EXPECT_EQ(TavGetScreenPixel(105, 105), GetSysColor(COLOR_DESKTOP));
    EXPECT_EQ(TavGetScreenPixel(150, 150), blue);
}

TEST_F(PaintTest, RegionsAndLayeredWindowsOnTheScreen) {
    HWND round = Make(WS_POPUP | WS_VISIBLE, 300, 300, 40, 40, nullptr, WS_EX_NOACTIVATE);
    HWND layered = Make(WS_POPUP | WS_VISIBLE, 400, 300, 40, 40, nullptr, WS_EX_NOACTIVATE | WS_EX_LAYERED);
    Colours() = {{round, RGB(255, 255, 255)}, {layered, RGB(200, 100, 0)}};
    SetWindowRgn(round, CreateRectRgn(10, 10, 30, 30), TRUE);
    // A layered window shows nothing before it says how.
    Pump();
    const COLORREF desk = GetSysColor(COLOR_DESKTOP);
    EXPECT_EQ(TavGetScreenPixel(405, 305), desk);
    ASSERT_TRUE(SetLayeredWindowAttributes(layered, 0, 128, LWA_ALPHA));
    InvalidateRect(layered, nullptr, TRUE);
    Pump();
    EXPECT_EQ(TavGetScreenPixel(305, 305), desk);
    EXPECT_EQ(TavGetScreenPixel(315, 315), RGB(255, 255, 255));
    COLORREF mixed = TavGetScreenPixel(405, 305);
    auto half = [](int a, int b) { return (a * 128 + b * 127 + 127) / 255; };
    EXPECT_EQ(GetRValue(mixed), half(200, GetRValue(desk)));
    EXPECT_EQ(GetGValue(mixed), half(100, GetGValue(desk)));
    // The region also limits hit testing.
    EXPECT_NE(WindowFromPoint(POINT{305, 305}), round);
    EXPECT_EQ(WindowFromPoint(POINT{315, 315}), round);
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetWindowRgn(round, copy), SIMPLEREGION);
    RECT box;
    GetRgnBox(copy, &box);
    EXPECT_EQ(box.left, 10);
    DeleteObject(copy);
}

TEST_F(PaintTest, AChildWindowsRegionClipsItsPaintingAndHitTests) {
    // A pane cut at its right half, over its parent: painting and the
    // mouse reach the pane only inside its region.
    HWND top = Make(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 600, 300, 100, 60, nullptr, WS_EX_NOACTIVATE);
    HWND pane = Make(WS_CHILD | WS_VISIBLE, 10, 10, 80, 40, top);
    Colours() = {{top, RGB(0, 0, 255)}, {pane, RGB(255, 0, 0)}};
    SetWindowRgn(pane, CreateRectRgn(0, 0, 40, 40), TRUE);
    Pump();
    EXPECT_EQ(TavGetScreenPixel(615, 315), RGB(255, 0, 0));
    EXPECT_EQ(TavGetScreenPixel(670, 315), RGB(0, 0, 255));
    // A DC of the pane is limited to the region too.
    HDC dc = GetDC(pane);
    RECT all{0, 0, 80, 40};
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    FillRect(dc, &all, green);
    DeleteObject(green);
    ReleaseDC(pane, dc);
    EXPECT_EQ(TavGetScreenPixel(615, 315), RGB(0, 255, 0));
    EXPECT_EQ(TavGetScreenPixel(670, 315), RGB(0, 0, 255));
    EXPECT_EQ(WindowFromPoint(POINT{615, 315}), pane);
    EXPECT_EQ(WindowFromPoint(POINT{670, 315}), top);
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{60, 15}), top);
    // No region: the whole pane again, painted on its next paint.
    SetWindowRgn(pane, nullptr, TRUE);
    Pump();
    EXPECT_EQ(TavGetScreenPixel(670, 315), RGB(255, 0, 0));
    EXPECT_EQ(WindowFromPoint(POINT{670, 315}), pane);
}

TEST_F(PaintTest, WindowDCsAreClippedByTheTree) {
    HWND top = Make(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 500, 500, 100, 100, nullptr, WS_EX_NOACTIVATE);
    HWND a = Make(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 10, 10, 40, 40, top);
    HWND b = Make(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 30, 30, 40, 40, top);
    Pump();
    const auto fill = FillThroughDC;
    fill(top, RGB(255, 0, 0));
    fill(a, RGB(0, 255, 0));
    fill(b, RGB(0, 0, 255));
    // a is above b (created first), so b does not draw over it.
    EXPECT_EQ(TavGetScreenPixel(545, 545), RGB(0, 255, 0));
    EXPECT_EQ(TavGetScreenPixel(555, 555), RGB(0, 0, 255));
    // The parent's drawing left both children alone.
    EXPECT_EQ(TavGetScreenPixel(515, 515), RGB(0, 255, 0));
    EXPECT_EQ(TavGetScreenPixel(505, 505), RGB(255, 0, 0));
    // A child draws nowhere outside its parent's client area.
    EXPECT_EQ(TavGetScreenPixel(599, 599), RGB(255, 0, 0));
    // Window DC: the whole window, the client DC's origin is the client area.
    HDC dc = GetDC(a);
    EXPECT_EQ(WindowFromDC(dc), a);
    POINT org;
    GetDCOrgEx(dc, &org);
    EXPECT_EQ(org.x, 10);
    ReleaseDC(a, dc);
}

TEST_F(PaintTest, ScrollingMovesPixelsAndInvalidatesWhatItUncovers) {
    HWND top = Make(WS_POPUP | WS_VISIBLE, 700, 100, 100, 100, nullptr, WS_EX_NOACTIVATE);
    recordOnly = {top};
    Pump();
    HDC dc = GetDC(top);
    HBRUSH br = CreateSolidBrush(RGB(0, 0, 255));
    RECT band{0, 0, 100, 10};
    FillRect(dc, &band, br);
    DeleteObject(br);
    ReleaseDC(top, dc);
    RECT upd;
    EXPECT_EQ(ScrollWindowEx(top, 0, 20, nullptr, nullptr, nullptr, &upd, SW_INVALIDATE), SIMPLEREGION);
    EXPECT_EQ(upd.top, 0);
    EXPECT_EQ(upd.bottom, 20);
    EXPECT_EQ(TavGetScreenPixel(750, 125), RGB(0, 0, 255));
    paints.clear();
    Pump();
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_TRUE(EqualRect(&paints[0].rc, &upd));
}

TEST_F(PaintTest, LockWindowUpdateKeepsDrawingOffTheScreen) {
    HWND top = Make(WS_POPUP | WS_VISIBLE, 700, 300, 50, 50, nullptr, WS_EX_NOACTIVATE);
    Colours() = {{top, RGB(10, 20, 30)}};
    InvalidateRect(top, nullptr, TRUE);
    Pump();
    HWND other = Make(WS_POPUP, 0, 0, 1, 1);
    EXPECT_TRUE(LockWindowUpdate(top));
    EXPECT_FALSE(LockWindowUpdate(other));  // one window at a time
    HDC dc = GetDC(top);
    RECT rc{0, 0, 50, 50};
    FillRect(dc, &rc, (HBRUSH)GetStockObject(WHITE_BRUSH));
    ReleaseDC(top, dc);
    EXPECT_EQ(TavGetScreenPixel(710, 310), RGB(10, 20, 30));
    Log().clear();
    LockWindowUpdate(nullptr);
    Pump();
    EXPECT_EQ(Count(top, WM_PAINT), 1);
}

// What the screen DC draws over the composed screen is read back until the
// next composition paints the windows over it again.
TEST_F(PaintTest, TheScreenDCsDrawingIsReadBackUntilTheScreenIsComposedAgain) {
    HWND top = Make(WS_POPUP | WS_VISIBLE, 700, 400, 50, 50, nullptr, WS_EX_NOACTIVATE);
    Colours() = {{top, RGB(10, 20, 30)}};
    InvalidateRect(top, nullptr, TRUE);
    Pump();
    TavComposeScreen(nullptr);
    const COLORREF desk = GetSysColor(COLOR_DESKTOP);
    EXPECT_EQ(TavPeekScreenPixel(710, 410), RGB(10, 20, 30));
    EXPECT_EQ(TavPeekScreenPixel(690, 410), desk);
    HDC dc = GetDC(nullptr);
    // An inverted band across the window's edge.
    PatBlt(dc, 690, 405, 30, 10, DSTINVERT);
    ReleaseDC(nullptr, dc);
    EXPECT_EQ(TavPeekScreenPixel(710, 410), RGB(245, 235, 225));
    EXPECT_EQ(TavPeekScreenPixel(690, 410), RGB(255 - GetRValue(desk), 255 - GetGValue(desk), 255 - GetBValue(desk)));
    EXPECT_EQ(TavPeekScreenPixel(710, 420), RGB(10, 20, 30));  // below the band
    // Reading what the screen shows composes it.
    EXPECT_EQ(TavGetScreenPixel(710, 410), RGB(10, 20, 30));
    EXPECT_EQ(TavPeekScreenPixel(710, 410), RGB(10, 20, 30));
    EXPECT_EQ(TavPeekScreenPixel(-1, 410), CLR_INVALID);
}

TEST_F(PaintTest, PrintDrawsClientAndChildrenIntoAnyDC) {
    HWND top = Make(WS_POPUP, 0, 0, 40, 40);  // hidden: printing does not need the screen
    HWND child = Make(WS_CHILD | WS_VISIBLE, 10, 10, 10, 10, top);
    OnMessage() = [&](HWND h, UINT m, WPARAM w, LPARAM, LRESULT*) {
        if (m != WM_PRINTCLIENT) return false;
        RECT rc{0, 0, 100, 100};
        HBRUSH br = CreateSolidBrush(h == child ? RGB(0, 0, 255) : RGB(255, 0, 0));
        FillRect((HDC)w, &rc, br);
        DeleteObject(br);
        return true;
    };
    HDC mem = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateBitmap(40, 40, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(mem, bmp);
    SendMessageW(top, WM_PRINT, (WPARAM)mem, PRF_CLIENT | PRF_CHILDREN);
    EXPECT_EQ(GetPixel(mem, 5, 5), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(mem, 15, 15), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(mem, 25, 25), RGB(255, 0, 0));
    // PRF_CHECKVISIBLE skips hidden windows.
    PatBlt(mem, 0, 0, 40, 40, BLACKNESS);
    SendMessageW(top, WM_PRINT, (WPARAM)mem, PRF_CLIENT | PRF_CHECKVISIBLE);
    EXPECT_EQ(GetPixel(mem, 5, 5), RGB(0, 0, 0));
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
}

TEST_F(PaintTest, UpdateLayeredWindowBlendsPerPixelAlpha) {
    // Programs find the layered calls by name.
    HMODULE user32 = LoadLibraryW(L"user32.dll");
    ASSERT_TRUE(user32);
    typedef BOOL(WINAPI * Ulw)(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF, BLENDFUNCTION*, DWORD);
    auto ulw = (Ulw)(void*)GetProcAddress(user32, "UpdateLayeredWindow");
    ASSERT_TRUE(ulw);

    HWND h = Make(WS_POPUP, 0, 0, 10, 10, nullptr, WS_EX_NOACTIVATE | WS_EX_LAYERED);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = 20;
    bi.bmiHeader.biHeight = -20;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_TRUE(dib);
    auto* px = (uint32_t*)bits;
    for (int i = 0; i < 400; ++i) px[i] = i < 200 ? 0xFF0000FFu : 0x80000080u;  // opaque blue, then half blue
    HDC src = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(src, dib);
    POINT dst{600, 600}, from{0, 0};
    SIZE size{20, 20};
    BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ASSERT_TRUE(ulw(h, nullptr, &dst, &size, src, &from, 0, &bf, ULW_ALPHA));
    ShowWindow(h, SW_SHOWNOACTIVATE);
    RECT r;
    GetWindowRect(h, &r);
    EXPECT_EQ(r.left, 600);
    EXPECT_EQ(r.right, 620);
    const COLORREF desk = GetSysColor(COLOR_DESKTOP);
    EXPECT_EQ(TavGetScreenPixel(605, 602), RGB(0, 0, 255));
    COLORREF half = TavGetScreenPixel(605, 615);
    EXPECT_EQ(GetRValue(half), GetRValue(desk) * 127 / 255);
    EXPECT_EQ(GetBValue(half), 0x80 + GetBValue(desk) * 127 / 255);
    // Attributes and per-pixel updates exclude each other.
    EXPECT_FALSE(GetLayeredWindowAttributes(h, nullptr, nullptr, nullptr));
    SelectObject(src, old);
    DeleteDC(src);
    DeleteObject(dib);
}

TEST_F(PaintTest, PaintingHidesTheCaret) {
    HWND h = Make(WS_POPUP | WS_VISIBLE, 700, 400, 60, 30, nullptr, WS_EX_NOACTIVATE);
    Colours() = {{h, RGB(255, 255, 255)}};
    Pump();
    ASSERT_TRUE(CreateCaret(h, nullptr, 2, 10));
    SetCaretPos(5, 5);
    ShowCaret(h);
    bool drawnWhilePainting = true;
    OnMessage() = [&](HWND w, UINT m, WPARAM, LPARAM, LRESULT*) {
        if (w != h || m != WM_PAINT) return false;
        PAINTSTRUCT ps;
        BeginPaint(w, &ps);
        drawnWhilePainting = TavIsCaretDrawn() != FALSE;
        FillRect(ps.hdc, &ps.rcPaint, (HBRUSH)GetStockObject(WHITE_BRUSH));
        EndPaint(w, &ps);
        return true;
    };
    InvalidateRect(h, nullptr, FALSE);
    UpdateWindow(h);
    EXPECT_FALSE(drawnWhilePainting);
    // Shown again after the paint: HideCaret answers as for a shown caret.
    EXPECT_TRUE(HideCaret(h));
    DestroyCaret();
}

}  // namespace

TEST_F(PaintTest, FrameChangeThatMovesTheClientAreaRedrawsChildren) {
    HWND top = Make(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 300, 300, 100, 100, nullptr, WS_EX_NOACTIVATE);
    HWND child = Make(WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, top);
    const COLORREF grey = RGB(128, 128, 128), green = RGB(0, 255, 0);
    Colours() = {{top, grey}, {child, green}};
    InvalidateRect(top, nullptr, TRUE);
    Pump();
    ASSERT_EQ(TavGetScreenPixel(315, 315), green);
    // A frame that now takes 30 pixels at the top (like a menu bar) moves the
    // client area, and the child with it, down in the window.
    int inset = 30;
    OnMessage() = [&](HWND h, UINT m, WPARAM w, LPARAM l, LRESULT* r) {
        if (h != top || m != WM_NCCALCSIZE || !w) return false;
        ((NCCALCSIZE_PARAMS*)l)->rgrc[0].top += inset;
        *r = 0;
        return true;
    };
    SetWindowPos(top, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    Pump();
    EXPECT_EQ(TavGetScreenPixel(315, 345), green);  // the child at its new place
    EXPECT_EQ(TavGetScreenPixel(315, 315 + 50), grey);
}

TEST_F(PaintTest, GrowingWithoutRedrawStylesPaintsOnlyTheFrameAndTheGainedArea) {
    // A window with a border and a class without CS_HREDRAW or CS_VREDRAW,
    // which does not clip its children (as a dialog): growing it keeps its
    // client pixels, so its children are not painted over.
    HWND top = Make(WS_POPUP | WS_VISIBLE | WS_BORDER, 320, 320, 100, 100, nullptr, WS_EX_NOACTIVATE);
    HWND child = Make(WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, top);
    const COLORREF grey = RGB(128, 128, 128), green = RGB(0, 255, 0);
    Colours() = {{top, grey}, {child, green}};
    InvalidateRect(top, nullptr, TRUE);
    Pump();
    POINT inChild{15, 15};
    ClientToScreen(top, &inChild);
    ASSERT_EQ(TavGetScreenPixel(inChild.x, inChild.y), green);

    SetWindowPos(top, nullptr, 0, 0, 130, 140, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
    EXPECT_EQ(TavGetScreenPixel(inChild.x, inChild.y), green);
    // What it gained is painted.
    RECT client;
    GetClientRect(top, &client);
    POINT gained{client.right - 5, client.bottom - 5};
    ClientToScreen(top, &gained);
    EXPECT_EQ(TavGetScreenPixel(gained.x, gained.y), grey);
}

// A window DC taken after a sibling changed clips to the new visible area,
// not the one an earlier DC of the window had.
TEST_F(PaintTest, WindowDCsFollowSiblingChangesBetweenCalls) {
    HWND top = Make(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 300, 600, 120, 120, nullptr, WS_EX_NOACTIVATE);
    HWND s = Make(WS_CHILD | WS_CLIPSIBLINGS, 20, 20, 30, 30, top);  // above w, hidden
    HWND w = Make(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 10, 10, 100, 100, top);
    ASSERT_TRUE(top && s && w);
    Pump();
    const auto fill = FillThroughDC;
    const COLORREF blue = RGB(0, 0, 255);
    const POINT first{345, 645}, moved{385, 685}, outside{400, 620};
    struct Step {
        const char* what;
        std::function<void()> change;
        POINT at;
        bool covered;  // s hides w at `at`
    };
    const UINT keep = SWP_NOACTIVATE | SWP_NOREDRAW;
    const Step steps[] = {
        {"hidden", [] {}, first, false},
        {"shown", [&] { ShowWindow(s, SW_SHOWNA); }, first, true},
        {"moved", [&] { SetWindowPos(s, nullptr, 60, 60, 0, 0, keep | SWP_NOZORDER | SWP_NOSIZE); }, moved, true},
        {"left behind", [] {}, first, false},
        {"lowered", [&] { SetWindowPos(s, HWND_BOTTOM, 0, 0, 0, 0, keep | SWP_NOMOVE | SWP_NOSIZE); }, moved, false},
        {"raised", [&] { SetWindowPos(s, HWND_TOP, 0, 0, 0, 0, keep | SWP_NOMOVE | SWP_NOSIZE); }, moved, true},
        {"shrunk", [&] { SetWindowPos(s, nullptr, 0, 0, 10, 10, keep | SWP_NOZORDER | SWP_NOMOVE); }, moved, false},
        {"grown", [&] { SetWindowPos(s, nullptr, 0, 0, 30, 30, keep | SWP_NOZORDER | SWP_NOMOVE); }, moved, true},
        {"hidden again", [&] { ShowWindow(s, SW_HIDE); }, moved, false},
    };
    int n = 0;
    for (const Step& st : steps) {
        SCOPED_TRACE(st.what);
        st.change();
        if (IsWindowVisible(s)) fill(s, blue);
        const COLORREF mine = RGB(10 + 20 * n, 200, 0);
        ++n;
        fill(w, mine);
        EXPECT_EQ(TavGetScreenPixel(st.at.x, st.at.y), st.covered ? blue : mine);
        EXPECT_EQ(TavGetScreenPixel(outside.x, outside.y), mine);
    }
}
