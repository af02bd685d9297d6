// The mouse's way from the input to the window: which windows are asked
// where the cursor is, and hooks of one type left alone by another's.
#include "input_fixture.h"

#include <atomic>
#include <chrono>
#include <thread>

using namespace itest;

namespace {

class InputPathTest : public InputTest {};

// A top-level window with two overlapping children; either may answer the
// hit test with HTTRANSPARENT, the lower holds a grandchild. The window
// beneath the cursor is asked, once; the windows beneath it only when it
// passes the point on.
TEST_F(InputPathTest, EachMoveAsksTheWindowBeneathTheCursorOnce) {
    HWND top = Top(100, 100, 400, 300);
    HWND lower = Child(top, 10, 10, 200, 150, 1);
    HWND upper = Child(top, 10, 10, 60, 40, 2);
    SetWindowPos(upper, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    HWND inner = Child(lower, 100, 80, 50, 40, 3);
    bool upperTransparent = false;
    bool lowerTransparent = false;
    int innerCode = HTCLIENT;
    OnMessage() = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
        if (m != WM_NCHITTEST) return false;
        if (h == upper && upperTransparent) return *r = HTTRANSPARENT, true;
        if (h == lower && lowerTransparent) return *r = HTTRANSPARENT, true;
        if (h == inner) return *r = innerCode, true;
        return false;
    };
    struct Case {
        const char* name;
        POINT at;  // client point of `of`
        HWND of;
        bool transparent;  // the upper child
        bool lowerTransparent;
        int innerAnswer;
        HWND target;       // gets the move
        int asked[4];      // WM_NCHITTEST counts: top, lower, upper, inner
        int cursorCode;    // WM_SETCURSOR's hit-test code
    };
    const Case cases[] = {
        {"top's client area", {300, 250}, top, false, false, HTCLIENT, top, {1, 0, 0, 0}, HTCLIENT},
        {"the upper child", {5, 5}, upper, false, false, HTCLIENT, upper, {0, 0, 1, 0}, HTCLIENT},
        {"through the transparent child", {5, 5}, upper, true, false, HTCLIENT, lower, {0, 1, 1, 0}, HTCLIENT},
        {"through both children", {5, 5}, upper, true, true, HTCLIENT, top, {1, 1, 1, 0}, HTCLIENT},
        {"the grandchild", {10, 10}, inner, false, false, HTCLIENT, inner, {0, 0, 0, 1}, HTCLIENT},
        {"the grandchild's border", {10, 10}, inner, false, false, HTBORDER, inner, {0, 0, 0, 1}, HTBORDER},
        {"the grandchild of a transparent child", {10, 10}, inner, false, true, HTCLIENT, inner, {0, 0, 0, 1},
         HTCLIENT},
        {"through the grandchild and its parent", {10, 10}, inner, false, true, HTTRANSPARENT, top, {1, 1, 0, 1},
         HTCLIENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        upperTransparent = c.transparent;
        lowerTransparent = c.lowerTransparent;
        innerCode = c.innerAnswer;
        Move(POINT{0, 0});
        Pump();
        Log().clear();
        Move(At(c.of, c.at.x, c.at.y));
        Pump();
        const HWND windows[4] = {top, lower, upper, inner};
        for (int i = 0; i < 4; ++i) EXPECT_EQ((int)Got(windows[i], WM_NCHITTEST).size(), c.asked[i]) << i;
        auto cursor = Got(c.target, WM_SETCURSOR);
        ASSERT_FALSE(cursor.empty());
        EXPECT_EQ((int)(short)LOWORD(cursor[0].lParam), c.cursorCode);
        EXPECT_EQ(Got(c.target, c.cursorCode == HTCLIENT ? WM_MOUSEMOVE : WM_NCMOUSEMOVE).size(), 1u);
    }
}

// Hooks of each type counted apart: taking one type's hook away leaves the
// others, and a second hook of a type keeps the type hooked.
std::vector<int>& Ran() {
    static std::vector<int> ran;
    return ran;
}
LRESULT CALLBACK MouseHook(int code, WPARAM w, LPARAM l) {
    Ran().push_back(WH_MOUSE);
    return CallNextHookEx(nullptr, code, w, l);
}
LRESULT CALLBACK GetMessageHook(int code, WPARAM w, LPARAM l) {
    Ran().push_back(WH_GETMESSAGE);
    return CallNextHookEx(nullptr, code, w, l);
}
LRESULT CALLBACK CallWndProcHook(int code, WPARAM w, LPARAM l) {
    Ran().push_back(WH_CALLWNDPROC);
    return CallNextHookEx(nullptr, code, w, l);
}

TEST_F(InputPathTest, RemovingAHookLeavesTheOtherTypesHooked) {
    HWND top = Top(100, 100, 300, 200);
    const DWORD thread = GetCurrentThreadId();
    HHOOK mouse = SetWindowsHookExW(WH_MOUSE, MouseHook, nullptr, thread);
    HHOOK getMessage = SetWindowsHookExW(WH_GETMESSAGE, GetMessageHook, nullptr, thread);
    HHOOK sent = SetWindowsHookExW(WH_CALLWNDPROC, CallWndProcHook, nullptr, thread);
    HHOOK sentAgain = SetWindowsHookExW(WH_CALLWNDPROC, CallWndProcHook, nullptr, thread);
    ASSERT_TRUE(mouse && getMessage && sent && sentAgain);
    auto count = [](int type) { return (int)std::count(Ran().begin(), Ran().end(), type); };
    auto moveAndSend = [&](int x) {
        Ran().clear();
        Move(At(top, x, 20));
        Pump();
        SendMessageW(top, WM_NULL, 0, 0);
    };
    moveAndSend(30);
    EXPECT_GE(count(WH_MOUSE), 1);
    EXPECT_GE(count(WH_GETMESSAGE), 1);
    EXPECT_GE(count(WH_CALLWNDPROC), 1);

    ASSERT_TRUE(UnhookWindowsHookEx(mouse));
    ASSERT_TRUE(UnhookWindowsHookEx(sent));
    EXPECT_FALSE(UnhookWindowsHookEx(mouse));  // gone: the count stays right
    moveAndSend(40);
    EXPECT_EQ(count(WH_MOUSE), 0);
    EXPECT_GE(count(WH_GETMESSAGE), 1);
    EXPECT_GE(count(WH_CALLWNDPROC), 1);  // the second hook of the type

    ASSERT_TRUE(UnhookWindowsHookEx(sentAgain));
    ASSERT_TRUE(UnhookWindowsHookEx(getMessage));
    moveAndSend(50);
    EXPECT_TRUE(Ran().empty());
    mouse = SetWindowsHookExW(WH_MOUSE, MouseHook, nullptr, thread);
    moveAndSend(60);
    EXPECT_GE(count(WH_MOUSE), 1);
    EXPECT_EQ(count(WH_CALLWNDPROC), 0);
    UnhookWindowsHookEx(mouse);
}

// A drag's moves go to whichever window holds the capture now: taken by
// another window, let go, or gone with its window.
TEST_F(InputPathTest, MovesFollowTheCaptureFromWindowToWindow) {
    HWND a = Top(100, 100, 200, 150);
    HWND b = Top(400, 100, 200, 150);
    HWND c = Top(700, 100, 200, 150);
    HWND gone = Top(100, 400, 200, 150);
    SetActiveWindow(a);
    struct Step {
        const char* name;
        HWND capture;  // null: let go
        HWND target;   // gets the moves over c
    };
    const Step steps[] = {
        {"a takes it", a, a},   {"b takes it", b, b}, {"let go", nullptr, c},
        {"a again", a, a},      {"c itself", c, c},   {"gone's, then gone", gone, c},
    };
    int x = 10;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.capture)
            SetCapture(s.capture);
        else
            ReleaseCapture();
        Move(At(c, x++, 20));
        if (s.capture == gone) DestroyWindow(gone);
        Pump();
        Log().clear();
        // Two moves each: the second finds what the first left.
        for (int i = 0; i < 2; ++i) {
            Move(At(c, x++, 20));
            Pump();
        }
        EXPECT_EQ(Got(s.target, WM_MOUSEMOVE).size(), 2u);
        EXPECT_EQ(Log().size() - Got(s.target).size(), 0u);
        // Only a move nobody holds asks for the cursor.
        EXPECT_EQ(Got(s.target, WM_SETCURSOR).empty(), GetCapture() != nullptr);
    }
}

// Captured moves carry the buttons and keys as they are at each move.
TEST_F(InputPathTest, CapturedMovesCarryTheKeysAsTheyChange) {
    HWND h = Top(100, 100, 300, 200);
    SetActiveWindow(h);
    SetCapture(h);
    struct Step {
        const char* name;
        std::function<void()> act;
        WPARAM keys;
    };
    const Step steps[] = {
        {"nothing down", [] {}, 0},
        {"shift", [] { TavKeyInput(VK_SHIFT, TRUE); }, MK_SHIFT},
        {"and control", [] { TavKeyInput(VK_CONTROL, TRUE); }, MK_SHIFT | MK_CONTROL},
        {"shift up", [] { TavKeyInput(VK_SHIFT, FALSE); }, MK_CONTROL},
        {"right button", [] { TavMouseInput(MOUSEEVENTF_RIGHTDOWN, 0, 0); }, MK_CONTROL | MK_RBUTTON},
        {"control up", [] { TavKeyInput(VK_CONTROL, FALSE); }, MK_RBUTTON},
        {"right button up", [] { TavMouseInput(MOUSEEVENTF_RIGHTUP, 0, 0); }, 0},
        {"left button", [] { TavMouseInput(MOUSEEVENTF_LEFTDOWN, 0, 0); }, MK_LBUTTON},
        {"reset", [] { TavResetInput(); }, 0},
    };
    int x = 10;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        Pump();
        if (GetCapture() != h) SetCapture(h);
        Log().clear();
        Move(At(h, x++, 20));
        Pump();
        auto mv = Got(h, WM_MOUSEMOVE);
        ASSERT_EQ(mv.size(), 1u);
        EXPECT_EQ(mv[0].wParam, s.keys);
    }
}

// A captured move still does what every move does: a window tracked
// elsewhere hears that the mouse left it, a move to where the cursor is
// says nothing, and an event's own time is the message's.
TEST_F(InputPathTest, CapturedMovesKeepWhatEveryMoveDoes) {
    HWND tracked = Top(100, 100, 300, 200);
    HWND holder = Top(500, 100, 300, 200);
    SetActiveWindow(holder);
    Move(At(tracked, 50, 50));
    TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, tracked, 0};
    ASSERT_TRUE(TrackMouseEvent(&tme));
    SetCapture(holder);
    Pump();
    Log().clear();
    Move(At(tracked, 60, 50));  // still inside
    Move(At(holder, 20, 20));   // out of it
    Pump();
    EXPECT_EQ(Got(tracked, WM_MOUSELEAVE).size(), 1u);
    EXPECT_EQ(Got(holder, WM_MOUSEMOVE).size(), 2u);

    Log().clear();
    Move(At(holder, 20, 20));
    Pump();
    EXPECT_TRUE(Log().empty());

    DWORD seen = 0;
    OnMessage() = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
        if (h == holder && m == WM_MOUSEMOVE) seen = (DWORD)GetMessageTime();
        return false;
    };
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = 30;
    in.mi.dy = 40;
    in.mi.dwFlags = MOUSEEVENTF_MOVE;
    in.mi.time = 4242;
    ASSERT_EQ(TavSendInput(1, &in), 1u);
    Pump();
    EXPECT_EQ(seen, 4242u);
}

// Moves fed on another thread for this thread's capture wait for this
// thread to read them, and a move fed here waits behind them.
TEST_F(InputPathTest, CapturedMovesFedElsewhereOrBehindWaitingInputKeepTheirTurn) {
    HWND a = Top(100, 100, 300, 200);
    HWND b = Top(500, 100, 300, 200);
    SetActiveWindow(a);
    SetCapture(b);
    const POINT start = At(a, 10, 10);
    Move(start);
    Pump();
    Log().clear();
    const POINT away{1500, 900};
    std::thread([&] { Move(away); }).join();
    POINT cur;
    GetCursorPos(&cur);
    EXPECT_EQ(cur.x, start.x);  // not routed yet
    EXPECT_NE(HIWORD(GetQueueStatus(QS_INPUT)), 0u);
    Pump();
    auto mv = Got(b, WM_MOUSEMOVE);
    ASSERT_EQ(mv.size(), 1u);
    POINT c = away;
    ScreenToClient(b, &c);
    EXPECT_EQ(GET_X_LPARAM(mv[0].lParam), c.x);
    GetCursorPos(&cur);
    EXPECT_EQ(cur.x, away.x);

    // A press fed elsewhere waits here; this thread's next move follows it.
    Log().clear();
    const POINT press = At(b, 20, 30);
    std::thread([&] { TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, press.x, press.y); }).join();
    Move(start);
    Pump();
    EXPECT_EQ(Seq({WM_MOUSEMOVE, WM_LBUTTONDOWN}, b), (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_MOUSEMOVE}));
    mv = Got(b, WM_MOUSEMOVE);
    ASSERT_EQ(mv.size(), 2u);
    c = start;
    ScreenToClient(b, &c);
    EXPECT_EQ(GET_X_LPARAM(mv[1].lParam), c.x);
    GetCursorPos(&cur);
    EXPECT_EQ(cur.x, start.x);
    TavMouseInput(MOUSEEVENTF_LEFTUP, start.x, start.y);
    Pump();
}

// The input follows the foreground window's thread: a capture on another
// thread takes the moves only while that thread's window is in front.
std::atomic<int>& OtherMoves() {
    static std::atomic<int> n{0};
    return n;
}
LRESULT CALLBACK CountingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_MOUSEMOVE) OtherMoves().fetch_add(1);
    return DefWindowProcW(h, m, w, l);
}
// A class for windows of other threads: they count their moves.
bool CountingClass() {
    static const bool registered = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = CountingProc;
        wc.lpszClassName = L"InputPathCounting";
        return RegisterClassW(&wc) != 0;
    }();
    return registered;
}

TEST_F(InputPathTest, MovesLeaveAnotherThreadsCaptureWhenTheForegroundComesBack) {
    HWND here = Top(100, 100, 300, 200);
    SetActiveWindow(here);
    Pump();
    ASSERT_TRUE(CountingClass());
    OtherMoves() = 0;
    std::atomic<DWORD> otherThread{0};
    std::thread other([&] {
        HWND w = CreateWindowExW(0, L"InputPathCounting", L"o", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 600, 400, 200,
                                 150, nullptr, nullptr, nullptr, nullptr);
        SetActiveWindow(w);
        SetCapture(w);
        MSG m;
        PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE);  // the queue stands
        otherThread = GetCurrentThreadId();
        while (GetMessageW(&m, nullptr, 0, 0)) DispatchMessageW(&m);
        DestroyWindow(w);
    });
    // Its activation tells this thread's windows (sent): answered meanwhile.
    while (!otherThread.load()) {
        MSG m;
        PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE);
        std::this_thread::yield();
    }
    auto waitFor = [](int moves) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (OtherMoves().load() < moves && std::chrono::steady_clock::now() < until) std::this_thread::yield();
    };
    // In front: over this thread's window, the other capture takes them.
    Log().clear();
    for (int i = 0; i < 2; ++i) Move(At(here, 10 + i, 20));
    waitFor(2);
    Pump();
    EXPECT_EQ(OtherMoves().load(), 2);
    EXPECT_TRUE(Got(here, WM_MOUSEMOVE).empty());
    // This thread's window in front again: the moves are its own.
    SetActiveWindow(here);
    Pump();
    Log().clear();
    for (int i = 0; i < 2; ++i) Move(At(here, 20 + i, 20));
    Pump();
    EXPECT_EQ(Got(here, WM_MOUSEMOVE).size(), 2u);
    PostThreadMessageW(otherThread, WM_QUIT, 0, 0);
    other.join();
    EXPECT_EQ(OtherMoves().load(), 2);
}

// The foreground window of another thread goes while its handle is still
// the foreground: the input falls back to this thread's queue and its
// capture, not to what the gone window's queue held.
TEST_F(InputPathTest, MovesFindThisThreadsCaptureOnceTheForegroundWindowIsGone) {
    HWND a = Top(100, 100, 300, 200);
    HWND b = Top(500, 100, 300, 200);
    ASSERT_TRUE(CountingClass());
    std::atomic<HWND> hidden{nullptr};
    std::atomic<bool> gone{false};
    std::atomic<DWORD> otherThread{0};
    std::thread other([&] {
        // Hidden: never active on its thread, so its going leaves the
        // foreground handle as it was.
        hidden = CreateWindowExW(0, L"InputPathCounting", L"h", WS_OVERLAPPEDWINDOW, 900, 500, 100, 100, nullptr,
                                 nullptr, nullptr, nullptr);
        MSG m;
        PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE);
        otherThread = GetCurrentThreadId();
        while (GetMessageW(&m, nullptr, 0, 0)) {
            if (m.message == WM_APP) {
                DestroyWindow(hidden);
                gone = true;
            }
            DispatchMessageW(&m);
        }
    });
    while (!otherThread.load()) std::this_thread::yield();
    ASSERT_TRUE(SetForegroundWindow(hidden));
    Move(At(b, 10, 10));
    Pump();
    PostThreadMessageW(otherThread, WM_APP, 0, 0);
    while (!gone.load()) std::this_thread::yield();
    SetCapture(a);
    Log().clear();
    Move(At(b, 20, 10));
    Pump();
    EXPECT_EQ(Got(a, WM_MOUSEMOVE).size(), 1u);
    EXPECT_TRUE(Got(b, WM_MOUSEMOVE).empty());
    PostThreadMessageW(otherThread, WM_QUIT, 0, 0);
    other.join();
}

}  // namespace
