// The mouse's way from the input to the window: which windows are asked
// where the cursor is, and hooks of one type left alone by another's.
#include "input_fixture.h"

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

}  // namespace
