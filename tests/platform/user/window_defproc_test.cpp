// DefWindowProc's defaults: forwarding to parents, closing, system
// commands, caption buttons, printing of the frame and the standard frame's
// pixels.

#include "tests/platform/user/window_fixture.h"

using namespace wtest;

namespace {

TEST_F(WindowTest, ChildrenForwardToTheirParents) {
    HWND top = Make(WS_POPUP, 0, 0, 100, 100);
    HWND child = Make(WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top);
    HWND grand = Make(WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, child);
    OnMessage() = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
        if (h != top) return false;
        if (m == WM_MOUSEACTIVATE) { *r = MA_NOACTIVATEANDEAT; return true; }
        if (m == WM_SETCURSOR) { *r = TRUE; return true; }
        if (m == WM_MOUSEWHEEL) { *r = 17; return true; }
        return false;
    };
    struct Case {
        UINT msg;
        WPARAM w;
        LPARAM l;
        LRESULT want;
    };
    const Case cases[] = {
        {WM_MOUSEACTIVATE, (WPARAM)top, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN), MA_NOACTIVATEANDEAT},
        {WM_SETCURSOR, (WPARAM)grand, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE), TRUE},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0, 17},
        {WM_CONTEXTMENU, (WPARAM)grand, MAKELPARAM(5, 5), 0},
    };
    for (const Case& c : cases) {
        Log().clear();
        EXPECT_EQ(SendMessageW(grand, c.msg, c.w, c.l), c.want) << c.msg;
        // Through the child to the top-level window.
        EXPECT_EQ(Count(child, c.msg), 1) << c.msg;
        EXPECT_EQ(Count(top, c.msg), 1) << c.msg;
    }
    // Top-level windows answer themselves.
    OnMessage() = nullptr;
    EXPECT_EQ(SendMessageW(top, WM_MOUSEACTIVATE, (WPARAM)top, 0), MA_ACTIVATE);
}

// The windows a hook for sent messages saw WM_SETCURSOR reach, in order.
std::vector<HWND>& CursorHookSaw() {
    static std::vector<HWND> saw;
    return saw;
}
LRESULT CALLBACK CursorHook(int code, WPARAM w, LPARAM l) {
    const auto* cwp = reinterpret_cast<const CWPSTRUCT*>(l);
    if (code == HC_ACTION && cwp->message == WM_SETCURSOR) CursorHookSaw().push_back(cwp->hwnd);
    return CallNextHookEx(nullptr, code, w, l);
}

// WM_SETCURSOR passed up by default: each window hears it before its
// parent, the first answer that sets the cursor comes back, and a hook for
// sent messages sees every level while it is installed, none after.
TEST_F(WindowTest, TheCursorMessagePassesUpEveryLevelInOrder) {
    HWND top = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND child = Make(WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top);
    HWND grand = Make(WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, child);
    HWND answers = nullptr;
    OnMessage() = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
        if (m != WM_SETCURSOR || h != answers) return false;
        *r = TRUE;
        return true;
    };
    struct Case {
        HWND answers;
        bool hooked;
        std::vector<HWND> heard;
    };
    const Case cases[] = {
        {top, false, {grand, child, top}},
        {top, true, {grand, child, top}},
        {child, true, {grand, child}},
        {grand, true, {grand}},
        {child, false, {grand, child}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.heard.size() << (c.hooked ? " hooked" : ""));
        answers = c.answers;
        CursorHookSaw().clear();
        HHOOK hook = c.hooked ? SetWindowsHookExW(WH_CALLWNDPROC, CursorHook, nullptr, GetCurrentThreadId()) : nullptr;
        Log().clear();
        EXPECT_EQ(SendMessageW(grand, WM_SETCURSOR, (WPARAM)grand, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), TRUE);
        if (hook) UnhookWindowsHookEx(hook);
        std::vector<HWND> heard;
        for (const auto& r : Log())
            if (r.msg == WM_SETCURSOR) heard.push_back(r.hwnd);
        EXPECT_EQ(heard, c.heard);
        EXPECT_EQ(CursorHookSaw(), c.hooked ? c.heard : std::vector<HWND>{});
    }
    OnMessage() = nullptr;
}

TEST_F(WindowTest, CloseAndSystemCommands) {
    HWND h = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200);
    SendMessageW(h, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_TRUE(IsZoomed(h));
    SendMessageW(h, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsZoomed(h));
    SendMessageW(h, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(IsIconic(h));
    SendMessageW(h, WM_SYSCOMMAND, SC_RESTORE, 0);
    // A caption button acts when the button goes up on it.
    RECT w;
    GetWindowRect(h, &w);
    POINT close{w.right - 15, w.top + 12};
    ASSERT_EQ(SendMessageW(h, WM_NCHITTEST, 0, MAKELPARAM(close.x, close.y)), HTCLOSE);
    SendMessageW(h, WM_NCLBUTTONDOWN, HTCLOSE, MAKELPARAM(close.x, close.y));
    SendMessageW(h, WM_NCLBUTTONUP, HTCAPTION, MAKELPARAM(close.x - 100, close.y));
    EXPECT_TRUE(IsWindow(h));  // released elsewhere: nothing
    SendMessageW(h, WM_NCLBUTTONDOWN, HTCLOSE, MAKELPARAM(close.x, close.y));
    Log().clear();
    SendMessageW(h, WM_NCLBUTTONUP, HTCLOSE, MAKELPARAM(close.x, close.y));
    EXPECT_EQ(Seen(h, {WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}),
              (std::vector<UINT>{WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
    EXPECT_FALSE(IsWindow(h));
}

TEST_F(WindowTest, StandardFramePixels) {
    HWND h = Make(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 800, 600, 200, 100, nullptr, WS_EX_NOACTIVATE, 0, L"T");
    Colours() = {{h, RGB(1, 2, 3)}};
    SendMessageW(h, WM_NCACTIVATE, FALSE, 0);
    RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    RECT c;
    GetClientRect(h, &c);
    POINT o{0, 0};
    ClientToScreen(h, &o);
    EXPECT_EQ(TavGetScreenPixel(o.x + 5, o.y + 5), RGB(1, 2, 3));
    // The caption starts in the inactive caption colour; the dialog frame's
    // outer edge is the light 3D colour.
    const int border = o.x - 800;
    EXPECT_EQ(TavGetScreenPixel(800 + border, 600 + border), GetSysColor(COLOR_INACTIVECAPTION));
    EXPECT_EQ(TavGetScreenPixel(800, 600), GetSysColor(COLOR_3DLIGHT));
    SendMessageW(h, WM_NCACTIVATE, TRUE, 0);
    EXPECT_EQ(TavGetScreenPixel(800 + border, 600 + border), GetSysColor(COLOR_ACTIVECAPTION));
    // WM_PRINT with PRF_NONCLIENT draws the same frame into another DC.
    HDC mem = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateBitmap(200, 100, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(mem, bmp);
    SendMessageW(h, WM_PRINT, (WPARAM)mem, PRF_NONCLIENT);
    EXPECT_EQ(GetPixel(mem, border, border), GetSysColor(COLOR_ACTIVECAPTION));
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
}

TEST_F(WindowTest, MoveAndSizeLoopsFollowTheMouse) {
    HWND h = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    Pump();
    // Down on the caption, a move and the release, all queued before the
    // loop runs.
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, 150, 110);
    TavMouseInput(MOUSEEVENTF_MOVE, 180, 130);
    TavMouseInput(MOUSEEVENTF_LEFTUP, 180, 130);
    Log().clear();
    SendMessageW(h, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, MAKELPARAM(150, 110));
    RECT r;
    GetWindowRect(h, &r);
    EXPECT_EQ(r.left, 130);
    EXPECT_EQ(r.top, 120);
    EXPECT_EQ(r.right - r.left, 300);
    EXPECT_EQ(Seen(h, {WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}), (std::vector<UINT>{WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}));
    EXPECT_GE(Count(h, WM_MOVING), 1);
    EXPECT_EQ(GetCapture(), nullptr);

    // Sizing by the bottom-right corner; Esc puts the window back. (The
    // input is routed when it is fed, before the loop captures the mouse,
    // so it stays over the window.)
    struct Case {
        bool escape;
        int width, height;
    };
    for (const Case& c : {Case{true, 300, 200}, Case{false, 280, 190}}) {
        GetWindowRect(h, &r);
        POINT corner{r.right - 1, r.bottom - 1};
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, corner.x, corner.y);
        TavMouseInput(MOUSEEVENTF_MOVE, corner.x - 20, corner.y - 10);
        if (c.escape) {
            TavKeyInput(VK_ESCAPE, TRUE);
            TavKeyInput(VK_ESCAPE, FALSE);
        }
        TavMouseInput(MOUSEEVENTF_LEFTUP, corner.x - 20, corner.y - 10);
        SendMessageW(h, WM_SYSCOMMAND, SC_SIZE | WMSZ_BOTTOMRIGHT, MAKELPARAM(corner.x, corner.y));
        Pump();
        GetWindowRect(h, &r);
        EXPECT_EQ(r.right - r.left, c.width) << c.escape;
        EXPECT_EQ(r.bottom - r.top, c.height) << c.escape;
        EXPECT_EQ(r.left, 130) << c.escape;
    }
    // With the button already up and nothing queued the loop ends at once.
    SendMessageW(h, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, MAKELPARAM(200, 130));
    GetWindowRect(h, &r);
    EXPECT_EQ(r.left, 130);
}

// A child that stands for its frame's caption hands its press on to the
// frame: the frame follows the mouse as if its own caption were dragged.
TEST_F(WindowTest, APressAChildHandsOnAsACaptionPressMovesTheFrame) {
    HWND frame = Make(WS_POPUP | WS_VISIBLE, 100, 100, 300, 200);
    HWND strip = Make(WS_CHILD | WS_VISIBLE, 0, 0, 300, 30, frame);
    Pump();
    OnMessage() = [&](HWND h, UINT m, WPARAM, LPARAM l, LRESULT* r) {
        if (h != strip || m != WM_LBUTTONDOWN) return false;
        SetCapture(strip);
        POINT at{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        ClientToScreen(strip, &at);
        SendMessageW(frame, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(at.x, at.y));
        *r = 0;
        return true;
    };
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, 150, 110);
    TavMouseInput(MOUSEEVENTF_MOVE, 170, 150);
    TavMouseInput(MOUSEEVENTF_MOVE, 190, 160);
    TavMouseInput(MOUSEEVENTF_LEFTUP, 190, 160);
    Log().clear();
    Pump();
    RECT r;
    GetWindowRect(frame, &r);
    EXPECT_EQ(r.left, 140);
    EXPECT_EQ(r.top, 150);
    EXPECT_EQ(r.right - r.left, 300);
    EXPECT_EQ(Seen(frame, {WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}),
              (std::vector<UINT>{WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}));
    EXPECT_EQ(GetCapture(), nullptr) << "the loop let go of the mouse";
    EXPECT_EQ(Count(strip, WM_LBUTTONUP), 0) << "the release ended the loop";
    // A later click on the child is its own again.
    OnMessage() = nullptr;
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, 150, 160);
    TavMouseInput(MOUSEEVENTF_LEFTUP, 150, 160);
    Pump();
    EXPECT_EQ(Count(strip, WM_LBUTTONUP), 1);
    GetWindowRect(frame, &r);
    EXPECT_EQ(r.left, 140);
}

// A window under its siblings paints only the part of its frame that shows:
// a sliver left uncovered still gets its edge, and the whole frame comes
// back when the cover moves away.
TEST_F(WindowTest, AFrameUnderItsSiblingsPaintsWhatShowsOfIt) {
    HWND top = Make(WS_POPUP | WS_VISIBLE, 300, 300, 400, 300, nullptr, WS_EX_NOACTIVATE);
    HWND child = Make(WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_CLIPSIBLINGS, 10, 10, 200, 100, top, 0, 0, L"C");
    HWND cover = Make(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 12, 0, 300, 200, top);
    Colours() = {{top, RGB(9, 9, 9)}, {child, RGB(1, 2, 3)}, {cover, RGB(4, 5, 6)}};
    SetWindowPos(cover, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    const COLORREF edge = GetSysColor(COLOR_3DLIGHT);
    EXPECT_EQ(TavGetScreenPixel(310, 360), edge);
    EXPECT_EQ(TavGetScreenPixel(312, 360), RGB(4, 5, 6));
    // Covered whole, then uncovered: the caption is drawn again.
    SetWindowPos(cover, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    RedrawWindow(child, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    SetWindowPos(cover, nullptr, 250, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    UpdateWindow(top);
    UpdateWindow(child);
    EXPECT_EQ(TavGetScreenPixel(310, 360), edge);
    const int border = GetSystemMetrics(SM_CXDLGFRAME);
    EXPECT_EQ(TavGetScreenPixel(310 + border, 310 + border), GetSysColor(COLOR_INACTIVECAPTION));
}

// What DefWindowProc sends on (to the parent, or to the window itself) may
// destroy the window: the default handling stops there.
TEST_F(WindowTest, DefaultHandlingStopsWhenWhatItSendsDestroysTheWindow) {
    for (UINT destroyOn : {(UINT)WM_MOUSEACTIVATE, (UINT)WM_SETCURSOR, (UINT)WM_GETMINMAXINFO}) {
        SCOPED_TRACE(destroyOn);
        HWND top = Make(WS_POPUP, 0, 0, 100, 100);
        HWND child = Make(WS_CHILD | WS_VISIBLE | WS_THICKFRAME, 0, 0, 50, 50, top);
        OnMessage() = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
            // The child asks itself for its sizes; it passes the others to its parent.
            HWND asked = destroyOn == WM_GETMINMAXINFO ? child : top;
            if (m != destroyOn || h != asked || !IsWindow(child)) return false;
            DestroyWindow(child);
            *r = 0;
            return true;
        };
        if (destroyOn == WM_GETMINMAXINFO)
            SetWindowPos(child, nullptr, 0, 0, 60, 60, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        else
            SendMessageW(child, destroyOn, (WPARAM)child, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
        EXPECT_FALSE(IsWindow(child));
        OnMessage() = nullptr;
        DestroyWindow(top);
    }
}

}  // namespace
