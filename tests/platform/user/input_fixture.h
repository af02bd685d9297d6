// Windows for the input, timer, settings and clipboard tests: each records
// the messages it gets; the clock is manual.
#pragma once

#include "message_log.h"
#include "user/user.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace itest {

using msglog::Handler;
using msglog::Log;
using msglog::OnMessage;
using msglog::Rec;

// Gives input tests real windows whose procedure logs each message and then offers it to the
// handler in OnMessage() before DefWindowProcW gets it. SetUp brings the clock, the input state
// and the queue to a known start. A test then feeds input, calls Pump to have it dispatched and
// reads the result back through Got or Seq. The log and the handler are shared by all windows of
// the fixture, so both are cleared before and after each test.
inline LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    Log().push_back(Rec{h, m, w, l});
    LRESULT r = 0;
    if (OnMessage() && OnMessage()(h, m, w, l, &r)) return r;
    return DefWindowProcW(h, m, w, l);
}

constexpr const wchar_t* kDbl = L"InputTestDbl";     // CS_DBLCLKS
constexpr const wchar_t* kPlain = L"InputTestPlain";  // no double clicks

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A static local runs the lambda once per process: registering the same class name again
        // would fail, so later tests reuse the first result.
        static bool registered = [] {
            WNDCLASSW wc{};
            wc.lpfnWndProc = Proc;
            wc.hCursor = LoadCursorW(nullptr, IDC_IBEAM);
            wc.style = CS_DBLCLKS;
            wc.lpszClassName = kDbl;
            bool a = RegisterClassW(&wc) != 0;
            wc.style = 0;
            wc.lpszClassName = kPlain;
            return a && RegisterClassW(&wc) != 0;
        }();
        ASSERT_TRUE(registered);
        TavSetManualClock(TRUE, 1000000);
        TavResetInput();
        TavMouseInput(MOUSEEVENTF_MOVE, 0, 0);
        MSG m;
        // Drained without dispatch, so messages left in the queue reach no window procedure.
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        }
        Log().clear();
        OnMessage() = nullptr;
    }
    void TearDown() override {
        // Cleared before the windows go: a handler may hold references to the test body's locals,
        // which are gone by now, and DestroyWindow still sends messages.
        OnMessage() = nullptr;
        for (HWND h : made_)
            if (IsWindow(h)) DestroyWindow(h);
        made_.clear();
        ReleaseCapture();
        Pump();
        Log().clear();
    }

    // A visible top-level window at (x, y) of the given size.
    HWND Top(int x, int y, int cx, int cy, const wchar_t* cls = kDbl, DWORD style = WS_OVERLAPPEDWINDOW) {
        HWND h = CreateWindowExW(0, cls, L"t", style | WS_VISIBLE, x, y, cx, cy, nullptr, nullptr, nullptr, nullptr);
        EXPECT_NE(h, nullptr);
        made_.push_back(h);
        return h;
    }
    HWND Child(HWND parent, int x, int y, int cx, int cy, int id = 1, const wchar_t* cls = kDbl) {
        // Not added to made_, because a child is destroyed together with its parent. The id
        // travels in the menu argument, as it does for child windows.
        HWND h = CreateWindowExW(0, cls, L"c", WS_CHILD | WS_VISIBLE, x, y, cx, cy, parent, (HMENU)(INT_PTR)id,
                                 nullptr, nullptr);
        EXPECT_NE(h, nullptr);
        return h;
    }

    static void Pump() {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
    }
    // Screen point of a client point.
    static POINT At(HWND h, int x, int y) {
        POINT p{x, y};
        ClientToScreen(h, &p);
        return p;
    }
    static void Move(POINT p) { TavMouseInput(MOUSEEVENTF_MOVE, p.x, p.y); }
    static void Click(POINT p, DWORD down = MOUSEEVENTF_LEFTDOWN, DWORD up = MOUSEEVENTF_LEFTUP) {
        // The press carries the move, so the cursor is at p when the button goes down.
        TavMouseInput(MOUSEEVENTF_MOVE | down, p.x, p.y);
        TavMouseInput(up, p.x, p.y);
    }
    // Messages of one kind (or all, 0) that a window got, in order.
    static std::vector<Rec> Got(HWND h, UINT msg = 0) {
        // Copies of the records, so the result outlives a later Log().clear().
        std::vector<Rec> out;
        for (auto& r : Log())
            if ((!h || r.hwnd == h) && (!msg || r.msg == msg)) out.push_back(r);
        return out;
    }
    // The order of the given messages in the log (others left out).
    static std::vector<UINT> Seq(std::initializer_list<UINT> keep, HWND h = nullptr) {
        std::vector<UINT> out;
        for (auto& r : Log())
            if ((!h || r.hwnd == h) && std::find(keep.begin(), keep.end(), r.msg) != keep.end()) out.push_back(r.msg);
        return out;
    }

    std::vector<HWND> made_;
};

}  // namespace itest
