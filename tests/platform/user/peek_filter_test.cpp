// A filtered peek takes the first input message that passes its filter,
// leaving those before it in the queue, in their order.
#include "input_fixture.h"

#include <utility>
#include <vector>

using namespace itest;

namespace {

class PeekFilterTest : public InputTest {};

TEST_F(PeekFilterTest, InputBeforeTheFilteredMessageStaysQueued) {
    struct Case {
        const char* name;
        bool byWindow;  // filter on the second window rather than on the message
        UINT lo, hi, flags;
        UINT taken;     // what the filtered peek takes
    };
    const Case cases[] = {
        {"message range", false, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE, WM_LBUTTONDOWN},
        {"input type", false, 0, 0, PM_REMOVE | (QS_MOUSEBUTTON << 16), WM_LBUTTONDOWN},
        {"window", true, 0, 0, PM_REMOVE, WM_MOUSEMOVE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND a = Top(100, 100, 200, 120);
        HWND b = Top(400, 100, 200, 120);
        Pump();
        RECT ra, rb;
        GetWindowRect(a, &ra);
        GetWindowRect(b, &rb);
        const POINT pa{(ra.left + ra.right) / 2, (ra.top + ra.bottom) / 2};
        const POINT pb{(rb.left + rb.right) / 2, (rb.top + rb.bottom) / 2};
        // From elsewhere, and no double click with the case before.
        TavMouseInput(MOUSEEVENTF_MOVE, 5, 5);
        TavAdvanceClock(2000);
        Pump();
        TavMouseInput(MOUSEEVENTF_MOVE, pa.x, pa.y);
        if (c.byWindow) {
            TavMouseInput(MOUSEEVENTF_MOVE, pb.x, pb.y);
        } else {
            TavMouseInput(MOUSEEVENTF_LEFTDOWN, pa.x, pa.y);
        }
        MSG m;
        ASSERT_TRUE(PeekMessageW(&m, c.byWindow ? b : nullptr, c.lo, c.hi, c.flags));
        EXPECT_EQ(m.message, c.taken);
        EXPECT_EQ(m.hwnd, c.byWindow ? b : a);
        EXPECT_EQ(m.pt.x, c.byWindow ? pb.x : pa.x);
        // The move over the first window is still there, next in line.
        ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(m.message, (UINT)WM_MOUSEMOVE);
        EXPECT_EQ(m.hwnd, a);
        EXPECT_EQ(m.pt.x, pa.x);
        if (!c.byWindow) TavMouseInput(MOUSEEVENTF_LEFTUP, pa.x, pa.y);
        Pump();
        DestroyWindow(a);
        DestroyWindow(b);
        Pump();
    }
}

// What the mouse hook below was shown: message and hook code. It eats
// button-downs.
std::vector<std::pair<UINT, int>>& Shown() {
    static std::vector<std::pair<UINT, int>> shown;
    return shown;
}
LRESULT CALLBACK EatDowns(int code, WPARAM w, LPARAM l) {
    Shown().emplace_back((UINT)w, code);
    if (w == WM_LBUTTONDOWN) return 1;
    return CallNextHookEx(nullptr, code, w, l);
}

// An unfiltered peek: posted messages before input; a message a hook eats
// leaves the queue, looked at once, whether the peek removes or not.
TEST_F(PeekFilterTest, AnUnfilteredPeekTakesPostedFirstAndSkipsWhatAHookAte) {
    for (UINT remove : {(UINT)PM_REMOVE, (UINT)PM_NOREMOVE}) {
        SCOPED_TRACE(remove == PM_REMOVE ? "remove" : "no remove");
        const int code = remove == PM_REMOVE ? HC_ACTION : HC_NOREMOVE;
        HWND a = Top(100, 100, 200, 120);
        Pump();
        RECT ra;
        GetWindowRect(a, &ra);
        const POINT pa{(ra.left + ra.right) / 2, (ra.top + ra.bottom) / 2};
        TavMouseInput(MOUSEEVENTF_MOVE, pa.x, pa.y);
        TavAdvanceClock(2000);
        Pump();
        TavMouseInput(MOUSEEVENTF_LEFTDOWN, pa.x, pa.y);
        TavMouseInput(MOUSEEVENTF_LEFTUP, pa.x, pa.y);
        PostMessageW(a, WM_APP, 7, 0);
        Shown().clear();
        HHOOK hook = SetWindowsHookExW(WH_MOUSE, EatDowns, nullptr, GetCurrentThreadId());
        ASSERT_NE(hook, nullptr);
        MSG m;
        ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, remove));
        EXPECT_EQ(m.message, (UINT)WM_APP);
        if (remove == PM_NOREMOVE) ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(m.message, (UINT)WM_APP);
        EXPECT_TRUE(Shown().empty());
        ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, remove));
        EXPECT_EQ(m.message, (UINT)WM_LBUTTONUP);
        EXPECT_EQ(m.hwnd, a);
        std::vector<std::pair<UINT, int>> shown{{WM_LBUTTONDOWN, code}, {WM_LBUTTONUP, code}};
        EXPECT_EQ(Shown(), shown);
        if (remove == PM_NOREMOVE) {
            ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
            EXPECT_EQ(m.message, (UINT)WM_LBUTTONUP);
            shown.emplace_back(WM_LBUTTONUP, HC_ACTION);
            EXPECT_EQ(Shown(), shown);
        }
        EXPECT_FALSE(PeekMessageW(&m, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE));
        UnhookWindowsHookEx(hook);
        Pump();
        DestroyWindow(a);
        Pump();
    }
}

}  // namespace
