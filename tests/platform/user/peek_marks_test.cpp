// A peek that takes a message leaves the thread marked while anything else
// waits (another post, mouse input, the quit request, painting, a due
// timer), so the next peek finds it; once nothing is left the next peek
// is the cheap look at the mark alone.
#include "input_fixture.h"

#include <functional>
#include <thread>

using namespace itest;

namespace {

class PeekMarksTest : public InputTest {};

TEST_F(PeekMarksTest, WhatWaitsBehindATakenMessageIsFoundByTheNextPeek) {
    struct Case {
        const char* name;
        UINT expected;
        std::function<void(HWND)> leave;  // what comes to wait behind the post
    };
    const Case cases[] = {
        {"another post", WM_USER + 2, [](HWND h) { PostMessageW(h, WM_USER + 2, 0, 0); }},
        {"mouse input", WM_MOUSEMOVE,
         [](HWND h) {
             RECT r;
             GetWindowRect(h, &r);
             TavMouseInput(MOUSEEVENTF_MOVE, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
         }},
        {"the quit request", WM_QUIT, [](HWND) { PostQuitMessage(3); }},
        {"painting", WM_PAINT, [](HWND h) { InvalidateRect(h, nullptr, FALSE); }},
        {"a due timer",  WM_TIMER,
         [](HWND h) {
             SetTimer(h, 5, 10, nullptr);
             TavAdvanceClock(20);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND h = Top(100, 100, 200, 120);
        ShowWindow(h, SW_SHOWNOACTIVATE);
        Pump();
        MSG m;
        ASSERT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
        PostMessageW(h, WM_USER + 1, 0, 0);
        c.leave(h);
        // The post comes first; a look without removing leaves it there.
        ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE));
        EXPECT_EQ(m.message, (UINT)WM_USER + 1);
        ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(m.message, (UINT)WM_USER + 1);
        ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(m.message, c.expected);
        DispatchMessageW(&m);
        KillTimer(h, 5);
        Pump();
        EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
        DestroyWindow(h);
        Pump();
    }
}

// The word PeekMessage reads in line: a peek that finds nothing leaves it
// clear, and whatever arrives marks it, posted by this thread or by
// another, or fed as input here.
TEST_F(PeekMarksTest, APeekThatFindsNothingClearsTheMarkAndEachArrivalSetsIt) {
    struct Case {
        const char* name;
        UINT expected;
        std::function<void(HWND)> arrive;
    };
    const Case cases[] = {
        {"a post of this thread", WM_USER + 1, [](HWND h) { PostMessageW(h, WM_USER + 1, 0, 0); }},
        {"a post of another thread", WM_USER + 2,
         [](HWND h) { std::thread([h] { PostMessageW(h, WM_USER + 2, 0, 0); }).join(); }},
        {"mouse input", WM_MOUSEMOVE,
         [](HWND h) {
             RECT r;
             GetWindowRect(h, &r);
             TavMouseInput(MOUSEEVENTF_MOVE, (r.left + r.right) / 2 + 1, (r.top + r.bottom) / 2);
         }},
        {"the quit request", WM_QUIT, [](HWND) { PostQuitMessage(4); }},
    };
    HWND h = Top(100, 100, 200, 120);
    ShowWindow(h, SW_SHOWNOACTIVATE);
    Pump();
    auto marked = [] { return __atomic_load_n(tavPendingWord, __ATOMIC_ACQUIRE) != 0; };
    MSG m;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
        EXPECT_FALSE(marked());
        c.arrive(h);
        EXPECT_TRUE(marked());
        ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(m.message, c.expected);
        DispatchMessageW(&m);
        Pump();
    }
    DestroyWindow(h);
    Pump();
}

}  // namespace
