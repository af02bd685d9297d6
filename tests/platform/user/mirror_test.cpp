// Right-to-left windows (WS_EX_LAYOUTRTL): inherited layout, client
// coordinates counted from the right edge, child places, mouse messages
// and mirrored client DCs.
#include "window_fixture.h"

#include "user/input.h"

namespace {

using wtest::Log;
using wtest::OnMessage;
using wtest::WindowTest;

class MirrorTest : public WindowTest {
protected:
    // A borderless right-to-left popup at (100, 50), 300 x 200, with a child
    // 40 x 30 placed 10 pixels from its right edge.
    void SetUp() override {
        WindowTest::SetUp();
        frame = Make(WS_POPUP | WS_VISIBLE, 100, 50, 300, 200, nullptr, WS_EX_LAYOUTRTL | WS_EX_NOACTIVATE);
        child = Make(WS_CHILD | WS_VISIBLE, 10, 20, 40, 30, frame, 0, 1);
        ASSERT_TRUE(frame && child);
    }
    static RECT ScreenRect(HWND h) {
        RECT r{};
        GetWindowRect(h, &r);
        return r;
    }
    HWND frame = nullptr;
    HWND child = nullptr;
};

TEST_F(MirrorTest, ChildrenInheritTheLayoutUnlessTheParentKeepsIt) {
    EXPECT_TRUE(GetWindowLongW(child, GWL_EXSTYLE) & WS_EX_LAYOUTRTL);
    HWND grandchild = Make(WS_CHILD, 0, 0, 5, 5, child);
    EXPECT_TRUE(GetWindowLongW(grandchild, GWL_EXSTYLE) & WS_EX_LAYOUTRTL);
    HWND keeper = Make(WS_POPUP, 0, 0, 50, 50, nullptr, WS_EX_LAYOUTRTL | WS_EX_NOINHERITLAYOUT);
    HWND plain = Make(WS_CHILD, 0, 0, 5, 5, keeper);
    EXPECT_FALSE(GetWindowLongW(plain, GWL_EXSTYLE) & WS_EX_LAYOUTRTL);
    // Owned popups are no children: they keep their own layout.
    HWND owned = Make(WS_POPUP, 0, 0, 5, 5, frame);
    EXPECT_FALSE(GetWindowLongW(owned, GWL_EXSTYLE) & WS_EX_LAYOUTRTL);
}

// The process's default layout right to left: windows without parent or
// owner are made right to left, owned ones and those made after it is
// taken back are not.
TEST_F(MirrorTest, ProcessDefaultLayoutMirrorsWindowsWithoutParentOrOwner) {
    DWORD layout = 5;
    ASSERT_TRUE(GetProcessDefaultLayout(&layout));
    EXPECT_EQ(layout, 0u);
    EXPECT_FALSE(SetProcessDefaultLayout(0x8));
    ASSERT_TRUE(SetProcessDefaultLayout(LAYOUT_RTL));
    ASSERT_TRUE(GetProcessDefaultLayout(&layout));
    EXPECT_EQ(layout, (DWORD)LAYOUT_RTL);
    HWND top = Make(WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr);
    HWND owned = Make(WS_POPUP, 0, 0, 50, 50, top);
    HWND inside = Make(WS_CHILD, 0, 0, 5, 5, top);
    ASSERT_TRUE(SetProcessDefaultLayout(0));
    HWND after = Make(WS_POPUP, 0, 0, 50, 50, nullptr);
    EXPECT_TRUE(GetWindowLongW(top, GWL_EXSTYLE) & WS_EX_LAYOUTRTL);
    EXPECT_TRUE(GetWindowLongW(inside, GWL_EXSTYLE) & WS_EX_LAYOUTRTL);
    EXPECT_FALSE(GetWindowLongW(owned, GWL_EXSTYLE) & WS_EX_LAYOUTRTL);
    EXPECT_FALSE(GetWindowLongW(after, GWL_EXSTYLE) & WS_EX_LAYOUTRTL);
    // Its client area counts from the right edge as any right-to-left window's.
    POINT p{0, 0};
    ClientToScreen(top, &p);
    RECT client{};
    GetClientRect(top, &client);
    POINT left{client.right - 1, 0};
    ClientToScreen(top, &left);
    EXPECT_GT(p.x, left.x);
}

TEST_F(MirrorTest, ClientCoordinatesRunFromTheRightEdge) {
    // The child lies 10 pixels in from the frame's right edge (x 400).
    const RECT placed = ScreenRect(child);
    EXPECT_EQ(placed.left, 350);
    EXPECT_EQ(placed.right, 390);
    EXPECT_EQ(placed.top, 70);

    struct Case {
        HWND from, to;
        POINT in, out;
    };
    const Case points[] = {
        {frame, nullptr, {0, 0}, {399, 50}},      // client pixel 0 is the rightmost column
        {frame, nullptr, {299, 199}, {100, 249}},  // the last is the leftmost
        {child, nullptr, {0, 0}, {389, 70}},
        {child, frame, {0, 0}, {10, 20}},          // both mirrored: no flip between them
        {nullptr, frame, {350, 70}, {49, 20}},
    };
    for (const Case& c : points) {
        POINT p = c.in;
        MapWindowPoints(c.from, c.to, &p, 1);
        EXPECT_EQ(p.x, c.out.x) << c.in.x;
        EXPECT_EQ(p.y, c.out.y) << c.in.y;
    }
    POINT p{25, 5};
    ClientToScreen(frame, &p);
    EXPECT_EQ(p.x, 374);
    ScreenToClient(frame, &p);
    EXPECT_EQ(p.x, 25);

    // Two points are a rectangle: its edges map and left stays left.
    RECT r = placed;
    MapWindowPoints(nullptr, frame, (LPPOINT)&r, 2);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.right, 50);
    RECT c{0, 0, 40, 30};
    MapWindowPoints(child, nullptr, (LPPOINT)&c, 2);
    EXPECT_TRUE(EqualRect(&c, &placed));
    RECT both{0, 0, 40, 30};
    MapWindowPoints(child, frame, (LPPOINT)&both, 2);
    EXPECT_EQ(both.left, 10);
    EXPECT_EQ(both.right, 50);

    EXPECT_EQ(ChildWindowFromPoint(frame, POINT{15, 25}), child);
    EXPECT_EQ(ChildWindowFromPoint(frame, POINT{285, 25}), frame);
}

TEST_F(MirrorTest, PlacesAreGivenAndReportedFromTheParentsRightEdge) {
    Log().clear();
    int asked = -1, told = -1;
    OnMessage() = [&](HWND h, UINT m, WPARAM, LPARAM l, LRESULT*) {
        if (h == child && m == WM_WINDOWPOSCHANGING) asked = ((WINDOWPOS*)l)->x;
        if (h == child && m == WM_WINDOWPOSCHANGED) told = ((WINDOWPOS*)l)->x;
        return false;
    };
    ASSERT_TRUE(MoveWindow(child, 30, 20, 60, 30, TRUE));
    OnMessage() = nullptr;
    RECT r = ScreenRect(child);
    EXPECT_EQ(r.left, 400 - 30 - 60);
    EXPECT_EQ(r.right, 400 - 30);
    EXPECT_EQ(asked, 30);
    EXPECT_EQ(told, 30);
    const auto* moved = Last(child, WM_MOVE);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ((short)LOWORD(moved->lParam), 30);

    // Kept in place, a resized child keeps its right edge where it was.
    SetWindowPos(child, nullptr, 0, 0, 20, 30, SWP_NOMOVE | SWP_NOZORDER);
    r = ScreenRect(child);
    EXPECT_EQ(r.right, 370);
    EXPECT_EQ(r.left, 350);

    // The frame grows to the right: the child keeps its distance to the
    // frame's right edge.
    SetWindowPos(frame, nullptr, 0, 0, 400, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    r = ScreenRect(child);
    EXPECT_EQ(r.right, 500 - 30);

    // A place the window changes while it is asked is read back mirrored.
    OnMessage() = [&](HWND h, UINT m, WPARAM, LPARAM l, LRESULT*) {
        if (h == child && m == WM_WINDOWPOSCHANGING) ((WINDOWPOS*)l)->x = 5;
        return false;
    };
    SetWindowPos(child, nullptr, 80, 20, 20, 30, SWP_NOZORDER);
    OnMessage() = nullptr;
    r = ScreenRect(child);
    EXPECT_EQ(r.right, 500 - 5);

    WINDOWPLACEMENT wp{};
    wp.length = sizeof(wp);
    GetWindowPlacement(child, &wp);
    EXPECT_EQ(wp.rcNormalPosition.left, 5);
    EXPECT_EQ(wp.rcNormalPosition.right, 25);
}

TEST_F(MirrorTest, MouseMessagesCarryMirroredClientPoints) {
    TavSetManualClock(TRUE, 5000000);
    TavResetInput();
    Log().clear();
    // Screen column 398 is client column 1 of the frame; 389 is column 0 of the child.
    const struct {
        POINT screen;
        HWND target;
        int x, y;
    } cases[] = {{{398, 60}, frame, 1, 10}, {{389, 75}, child, 0, 5}, {{101, 60}, frame, 298, 10}};
    for (const auto& c : cases) {
        Log().clear();
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, c.screen.x, c.screen.y);
        TavMouseInput(MOUSEEVENTF_LEFTUP, c.screen.x, c.screen.y);
        Pump();
        const auto* down = Last(c.target, WM_LBUTTONDOWN);
        ASSERT_NE(down, nullptr) << c.screen.x;
        EXPECT_EQ((short)LOWORD(down->lParam), c.x) << c.screen.x;
        EXPECT_EQ((short)HIWORD(down->lParam), c.y) << c.screen.x;
    }
    TavSetManualClock(FALSE, 0);
}

TEST_F(MirrorTest, ClientDrawingAndUpdateAreasAreMirrored) {
    HDC dc = GetDC(frame);
    EXPECT_EQ(GetLayout(dc) & LAYOUT_RTL, (DWORD)LAYOUT_RTL);
    RECT left{0, 0, 20, 10};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &left, red);
    ReleaseDC(frame, dc);
    DeleteObject(red);
    EXPECT_EQ(TavGetScreenPixel(399, 55), RGB(255, 0, 0));
    EXPECT_EQ(TavGetScreenPixel(380, 55), RGB(255, 0, 0));
    EXPECT_NE(TavGetScreenPixel(379, 55), RGB(255, 0, 0));

    // A window DC mirrors about the whole window; the standard non-client
    // parts the platform draws stay as they are.
    HWND framed = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 500, 300, 200, 150, nullptr, WS_EX_LAYOUTRTL | WS_EX_NOACTIVATE);
    const COLORREF frameCorner = TavGetScreenPixel(699, 300);
    HDC whole = GetWindowDC(framed);
    EXPECT_EQ(GetLayout(whole) & LAYOUT_RTL, (DWORD)LAYOUT_RTL);
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    RECT corner{0, 0, 3, 3};
    FillRect(whole, &corner, blue);
    ReleaseDC(framed, whole);
    DeleteObject(blue);
    EXPECT_EQ(TavGetScreenPixel(699, 300), RGB(0, 0, 255));
    EXPECT_NE(TavGetScreenPixel(500, 300), RGB(0, 0, 255));
    RedrawWindow(framed, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(TavGetScreenPixel(699, 300), frameCorner) << "the platform's frame drawn as before";

    Pump();
    ValidateRect(frame, nullptr);
    RECT area{20, 30, 60, 40};
    InvalidateRect(frame, &area, FALSE);
    RECT got{};
    ASSERT_TRUE(GetUpdateRect(frame, &got, FALSE));
    EXPECT_TRUE(EqualRect(&got, &area));
    PAINTSTRUCT ps{};
    BeginPaint(frame, &ps);
    EXPECT_TRUE(EqualRect(&ps.rcPaint, &area));
    EndPaint(frame, &ps);
}

// The standard frame of a right-to-left window, mirrored: caption buttons
// on the left, the system menu on the right, the caption's colour running
// from the right, the menu bar from the right and the vertical scroll bar
// left of the client area, hit-tested where they are drawn.
TEST_F(MirrorTest, StandardFramePartsAreMirrored) {
    HWND h = Make(WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE, 100, 300, 300, 200, nullptr,
                  WS_EX_LAYOUTRTL | WS_EX_NOACTIVATE);
    SendMessageW(h, WM_NCACTIVATE, FALSE, 0);
    HMENU bar = CreateMenu();
    AppendMenuW(bar, MF_STRING, 1, L"&File");
    AppendMenuW(bar, MF_STRING, 2, L"&Edit");
    ASSERT_TRUE(SetMenu(h, bar));
    RedrawWindow(h, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    const RECT wr = ScreenRect(h);
    // A sizing frame is padded.
    const int frameX = GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXPADDEDBORDER);
    const int sw = GetSystemMetrics(SM_CXVSCROLL);
    const int captionY = wr.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;

    // The client area: the frame on the right, frame and scroll bar on the left.
    RECT calc = wr;
    SendMessageW(h, WM_NCCALCSIZE, FALSE, (LPARAM)&calc);
    EXPECT_EQ(calc.left, wr.left + frameX + sw);
    EXPECT_EQ(calc.right, wr.right - frameX);
    POINT origin{0, 0};
    ClientToScreen(h, &origin);
    RECT client{};
    GetClientRect(h, &client);
    EXPECT_EQ(origin.x, wr.right - frameX - 1) << "client x 0 is the rightmost column";
    const int clientTop = origin.y;

    RECT item0{}, item1{};
    ASSERT_TRUE(GetMenuItemRect(h, bar, 0, &item0));
    ASSERT_TRUE(GetMenuItemRect(h, bar, 1, &item1));
    EXPECT_EQ(item0.right, wr.right - frameX);
    EXPECT_LT(item1.right, item0.left + 1);
    EXPECT_EQ(MenuItemFromPoint(h, bar, POINT{item0.right - 3, item0.top + 3}), 0);

    struct Hit {
        POINT pt;
        LRESULT code;
    } hits[] = {
        {{wr.left + frameX + 10, captionY}, HTCLOSE},
        {{wr.right - frameX - 8, captionY}, HTSYSMENU},
        {{(wr.left + wr.right) / 2, captionY}, HTCAPTION},
        {{wr.left + frameX + sw / 2, clientTop + 40}, HTVSCROLL},
        {{wr.right - frameX - sw / 2, clientTop + 40}, HTCLIENT},
        {{wr.left + frameX + sw / 2, wr.bottom - frameX - 2}, HTBOTTOMLEFT},  // the size box
        {{(wr.left + wr.right) / 2, wr.bottom - frameX - 2}, HTHSCROLL},
        {{wr.left + 1, (wr.top + wr.bottom) / 2}, HTLEFT},
        {{wr.right - 2, (wr.top + wr.bottom) / 2}, HTRIGHT},
        {{item0.right - 3, item0.top + 3}, HTMENU},
    };
    for (const Hit& k : hits) {
        SCOPED_TRACE(::testing::Message() << k.pt.x << "," << k.pt.y);
        EXPECT_EQ(SendMessageW(h, WM_NCHITTEST, 0, MAKELPARAM(k.pt.x, k.pt.y)), k.code);
    }

    // Pixels: the caption starts on the left in its gradient's far colour;
    // the close button's face is near the left end, not the right; the
    // scroll bar's up arrow stands on the left.
    EXPECT_EQ(TavGetScreenPixel(wr.left + frameX, wr.top + frameX + 1), GetSysColor(COLOR_GRADIENTINACTIVECAPTION));
    EXPECT_NE(TavGetScreenPixel(wr.right - frameX - 1, wr.top + frameX + 1), GetSysColor(COLOR_GRADIENTINACTIVECAPTION));
    auto faceInColumn = [&](int x) {
        // The caption's rows, without the line under it.
        for (int y = wr.top + frameX; y < wr.top + frameX + GetSystemMetrics(SM_CYCAPTION) - 1; ++y)
            if (TavGetScreenPixel(x, y) == GetSysColor(COLOR_3DFACE)) return true;
        return false;
    };
    EXPECT_TRUE(faceInColumn(wr.left + frameX + 6));
    EXPECT_FALSE(faceInColumn(wr.right - frameX - 30));
    EXPECT_EQ(TavGetScreenPixel(wr.left + frameX + 3, clientTop + 3), GetSysColor(COLOR_3DFACE));
    EXPECT_NE(TavGetScreenPixel(wr.right - frameX - 3, clientTop + 3), GetSysColor(COLOR_3DFACE));
    // The first item's label is drawn at the bar's right end; its left end is bare.
    auto inkIn = [&](int left, int right) {
        int ink = 0;
        for (int y = item0.top + 1; y < item0.bottom - 1; ++y)
            for (int x = left; x < right; ++x) ink += TavGetScreenPixel(x, y) != GetSysColor(COLOR_MENUBAR);
        return ink;
    };
    EXPECT_GT(inkIn(item0.left, item0.right), 0);
    EXPECT_EQ(inkIn(wr.left + frameX, wr.left + frameX + (item0.right - item0.left)), 0);
    (void)client;
}

// ScrollWindowEx in a right-to-left window: rectangles and shifts in its
// client coordinates (from the right edge); the pixels, the exposed area
// and the children move accordingly.
TEST_F(MirrorTest, ScrollWindowMovesAlongMirroredCoordinates) {
    Pump();
    HDC dc = GetDC(frame);
    RECT mark{0, 0, 20, 10};  // the rightmost 20 columns on screen
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &mark, red);
    ReleaseDC(frame, dc);
    DeleteObject(red);
    ASSERT_EQ(TavGetScreenPixel(390, 55), RGB(255, 0, 0));

    RECT exposed{};
    HRGN update = CreateRectRgn(0, 0, 0, 0);
    const int kind = ScrollWindowEx(frame, 30, 0, nullptr, nullptr, update, &exposed, SW_SCROLLCHILDREN);
    EXPECT_EQ(kind, SIMPLEREGION);
    // Towards larger client x: leftwards on screen.
    EXPECT_EQ(TavGetScreenPixel(360, 55), RGB(255, 0, 0));
    EXPECT_EQ(TavGetScreenPixel(351, 55), RGB(255, 0, 0));
    EXPECT_NE(TavGetScreenPixel(349, 55), RGB(255, 0, 0));
    const RECT strip{0, 0, 30, 200};
    EXPECT_TRUE(EqualRect(&exposed, &strip));
    RECT box{};
    GetRgnBox(update, &box);
    EXPECT_TRUE(EqualRect(&box, &strip));
    DeleteObject(update);
    // The child, 10 from the right edge, is now 40 from it.
    EXPECT_EQ(ScreenRect(child).right, 400 - 40);
    EXPECT_EQ(ScreenRect(child).left, 400 - 40 - 40);
}

// The caret of a right-to-left window stands at its mirrored place: x 5
// of the client, 2 wide, covers screen columns 393 and 394.
TEST_F(MirrorTest, CaretStandsAtItsMirroredPlace) {
    Pump();
    const COLORREF right = TavGetScreenPixel(393, 75), left = TavGetScreenPixel(106, 75);
    ASSERT_TRUE(CreateCaret(frame, nullptr, 2, 10));
    ASSERT_TRUE(SetCaretPos(5, 20));
    ASSERT_TRUE(ShowCaret(frame));
    EXPECT_NE(TavGetScreenPixel(393, 75), right);
    EXPECT_NE(TavGetScreenPixel(394, 75), right);
    EXPECT_EQ(TavGetScreenPixel(392, 75), right);
    EXPECT_EQ(TavGetScreenPixel(106, 75), left);
    POINT p{};
    ASSERT_TRUE(GetCaretPos(&p));
    EXPECT_EQ(p.x, 5);
    DestroyCaret();
}

// A right-to-left window's horizontal scroll bar runs from its right end:
// the arrow there steps back, the thumb at the minimum stands next to it,
// and the page beyond the thumb lies to its left.
TEST_F(MirrorTest, HorizontalScrollBarRunsFromTheRight) {
    HWND h = Make(WS_OVERLAPPEDWINDOW | WS_HSCROLL | WS_VISIBLE, 100, 300, 300, 200, nullptr,
                  WS_EX_LAYOUTRTL | WS_EX_NOACTIVATE);
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 100, 10, 0, 0};
    SetScrollInfo(h, SB_HORZ, &si, TRUE);
    RedrawWindow(h, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    SCROLLBARINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetScrollBarInfo(h, OBJID_HSCROLL, &info));
    const RECT bar = info.rcScrollBar;
    const int arrow = info.dxyLineButton, y = (bar.top + bar.bottom) / 2;
    EXPECT_EQ(TavGetScreenPixel(bar.right - arrow - 3, y), GetSysColor(COLOR_3DFACE)) << "the thumb";
    EXPECT_NE(TavGetScreenPixel(bar.left + arrow + 3, y), GetSysColor(COLOR_3DFACE)) << "the track";
    struct Click {
        int x;
        WORD code;
    } clicks[] = {{bar.right - arrow / 2, SB_LINELEFT}, {bar.left + arrow / 2, SB_LINERIGHT}, {bar.left + arrow + 5, SB_PAGERIGHT}};
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.x);
        Log().clear();
        SendMessageW(h, WM_NCLBUTTONDOWN, HTHSCROLL, MAKELPARAM(c.x, y));
        std::vector<WORD> codes;
        for (const auto& r : Log())
            if (r.hwnd == h && r.msg == WM_HSCROLL) codes.push_back(LOWORD(r.wParam));
        EXPECT_EQ(codes, (std::vector<WORD>{c.code, SB_ENDSCROLL}));
    }
}

// The frame's and the client area's 3D edges of a right-to-left window are
// the left-to-right window's mirrored: its light side on the right, its dark
// side on the left.
TEST_F(MirrorTest, FrameAndClientEdgesAreShadedMirrored) {
    const struct {
        const char* name;
        DWORD style, exStyle;
    } frames[] = {
        {"thick frame", WS_POPUP | WS_THICKFRAME, 0},
        {"dialog frame", WS_POPUP | WS_DLGFRAME, 0},
        {"client edge", WS_POPUP, WS_EX_CLIENTEDGE},
        {"static edge", WS_POPUP, WS_EX_STATICEDGE},
        {"both edges in a thick frame", WS_POPUP | WS_THICKFRAME, WS_EX_CLIENTEDGE | WS_EX_STATICEDGE},
    };
    for (const auto& f : frames) {
        SCOPED_TRACE(f.name);
        HWND ltr = Make(f.style | WS_VISIBLE, 100, 300, 200, 120, nullptr, f.exStyle | WS_EX_NOACTIVATE);
        HWND rtl = Make(f.style | WS_VISIBLE, 400, 300, 200, 120, nullptr, f.exStyle | WS_EX_LAYOUTRTL | WS_EX_NOACTIVATE);
        ASSERT_TRUE(ltr && rtl);
        for (HWND h : {ltr, rtl}) {
            SendMessageW(h, WM_NCACTIVATE, FALSE, 0);
            RedrawWindow(h, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        }
        const RECT a = ScreenRect(ltr), b = ScreenRect(rtl);
        // Both sides of the frame, up to the client area, on a middle row.
        RECT client{};
        GetClientRect(ltr, &client);
        const int side = ((a.right - a.left) - (client.right - client.left)) / 2, y = 60;
        ASSERT_GT(side, 0);
        int shades = 0;
        for (int i = 0; i < side; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(TavGetScreenPixel(b.left + i, b.top + y), TavGetScreenPixel(a.right - 1 - i, a.top + y));
            EXPECT_EQ(TavGetScreenPixel(b.right - 1 - i, b.top + y), TavGetScreenPixel(a.left + i, a.top + y));
            shades += TavGetScreenPixel(a.left + i, a.top + y) != TavGetScreenPixel(a.right - 1 - i, a.top + y);
        }
        EXPECT_GT(shades, 0) << "the two sides differ";
        DestroyWindow(ltr);
        DestroyWindow(rtl);
    }
}

}  // namespace
