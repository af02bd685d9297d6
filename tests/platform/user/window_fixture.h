// Test windows that record the messages they receive.
#pragma once

#include "message_log.h"
#include "user/user.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <functional>
#include <initializer_list>
#include <vector>

namespace wtest {

using msglog::Handler;
using msglog::Log;
using msglog::OnMessage;
using msglog::Rec;

// Paint colour of each window (WM_PAINT fills the update box with it).
inline std::vector<std::pair<HWND, COLORREF>>& Colours() {
    static std::vector<std::pair<HWND, COLORREF>> c;
    return c;
}

// Logs the message before anything handles it, so nested sends appear in order of arrival. The
// test's handler comes next and ends the matter by returning true, with r as the result, 0 if left
// alone. Otherwise a coloured window paints itself and the rest gets the default handling.
inline LRESULT CALLBACK RecordingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    Log().push_back(Rec{h, m, w, l});
    LRESULT r = 0;
    if (OnMessage() && OnMessage()(h, m, w, l, &r)) return r;
    if (m == WM_PAINT) {
        auto it = std::find_if(Colours().begin(), Colours().end(), [&](auto& p) { return p.first == h; });
        if (it != Colours().end()) {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(h, &ps);
            HBRUSH b = CreateSolidBrush(it->second);
            RECT rc;
            GetClientRect(h, &rc);
            // Fills the whole client area, but the DC from BeginPaint clips it to the update
            // region.
            FillRect(dc, &rc, b);
            DeleteObject(b);
            EndPaint(h, &ps);
            return 0;
        }
    }
    return DefWindowProcW(h, m, w, l);
}

constexpr const wchar_t* kClass = L"WindowTestClass";

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Static, because registering the same class name a second time would fail. The kept
        // result lets each later test assert it too.
        static bool registered = [] {
            WNDCLASSW wc{};
            // Without this style a second quick click would arrive as another button-down, not as
            // a double-click message.
            wc.style = CS_DBLCLKS;
            wc.lpfnWndProc = RecordingProc;
            wc.lpszClassName = kClass;
            return RegisterClassW(&wc) != 0;
        }();
        ASSERT_TRUE(registered);
        Log().clear();
        OnMessage() = nullptr;
        Colours().clear();
    }
    void TearDown() override {
        // The handler may capture locals of the finished test, so it goes before DestroyWindow
        // sends more messages.
        OnMessage() = nullptr;
        // Newest first, so children usually go before their parents. IsWindow skips those already
        // destroyed.
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            if (IsWindow(*it)) DestroyWindow(*it);
        Pump();
        MSG m;
        // Pump puts a WM_QUIT back when it meets one; left there, it would cut short the next
        // test's first Pump.
        while (PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        Log().clear();
    }

    // For a child window id is the control id, for others a menu handle. A failed creation returns
    // null and is not remembered.
    HWND Make(DWORD style, int x, int y, int cx, int cy, HWND parent = nullptr, DWORD exStyle = 0, UINT_PTR id = 0,
              const wchar_t* text = L"") {
        HWND h = CreateWindowExW(exStyle, kClass, text, style, x, y, cx, cy, parent, (HMENU)id, nullptr, nullptr);
        if (h) made.push_back(h);
        return h;
    }

    // Handles what is queued, without waiting.
    static int Pump() {
        MSG m;
        int n = 0;
        // The limit ends the loop when a window never validates its update region and so keeps
        // getting WM_PAINT.
        while (n < 10000 && PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT) {
                // Posted again so that an outer loop or a later caller still sees it; it is not
                // counted in the result.
                PostQuitMessage((int)m.wParam);
                break;
            }
            DispatchMessageW(&m);
            ++n;
        }
        return n;
    }

    // The messages of one window from the given set, in order.
    static std::vector<UINT> Seen(HWND h, std::initializer_list<UINT> only) {
        std::vector<UINT> out;
        for (auto& r : Log())
            if (r.hwnd == h && std::find(only.begin(), only.end(), r.msg) != only.end()) out.push_back(r.msg);
        return out;
    }
    static int Count(HWND h, UINT msg) {
        return (int)std::count_if(Log().begin(), Log().end(), [&](const Rec& r) { return r.hwnd == h && r.msg == msg; });
    }
    // The newest match, or null. It points into the log, so read it before the log is cleared.
    static const Rec* Last(HWND h, UINT msg) {
        for (auto it = Log().rbegin(); it != Log().rend(); ++it)
            if (it->hwnd == h && it->msg == msg) return &*it;
        return nullptr;
    }

    std::vector<HWND> made;
};

}  // namespace wtest
