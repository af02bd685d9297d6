// A program on a virtual X server of the test's own: the server, the
// display started on it, a window class, and pumping with a time limit.
#pragma once

#include <gtest/gtest.h>

#include "display/xdisplay.h"
#include "tools/xvfb/XvfbServer.h"

#include <X11/Xlib.h>

#include <chrono>
#include <functional>

namespace dtest {

inline void Pump() {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
}

// Pumps until `done`, at most `seconds`.
inline bool PumpUntil(const std::function<bool()>& done, int seconds = 5) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        Pump();
        if (done()) return true;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return false;
}

class DisplayTest : public ::testing::Test {
protected:
    static constexpr const wchar_t* kClass = L"DisplayTestWindow";

    void SetUp() override {
        if (!XvfbServer::Installed("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (tools/deps.sh installs it)";
        ASSERT_TRUE(server.Start());
        setenv("DISPLAY", server.Name().c_str(), 1);
        ASSERT_TRUE(TavStartDisplay());
        static const bool registered = [] {
            WNDCLASSW wc{};
            wc.lpfnWndProc = DefWindowProcW;
            wc.lpszClassName = kClass;
            wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
            return RegisterClassW(&wc) != 0;
        }();
        ASSERT_TRUE(registered);
        x = XOpenDisplay(server.Name().c_str());
        ASSERT_NE(x, nullptr);
        window = Make(WS_POPUP, 0, 0, 10, 10);
        Pump();
    }
    void TearDown() override {
        for (HWND h : made)
            if (IsWindow(h)) DestroyWindow(h);
        if (x) XCloseDisplay(x);
        TavStopDisplay();
        server.Stop();
    }
    HWND Make(DWORD style, int left, int top, int width, int height, HWND owner = nullptr, DWORD exStyle = 0,
              const wchar_t* cls = kClass) {
        HWND h = CreateWindowExW(exStyle, cls, L"", style, left, top, width, height, owner, nullptr, nullptr, nullptr);
        if (h) made.push_back(h);
        return h;
    }

    // A key event of the server, as another program would send it to one
    // of the program's windows.
    void SendKey(::Window to, KeyCode code, bool press, unsigned state = 0) {
        XEvent ev{};
        ev.xkey.type = press ? KeyPress : KeyRelease;
        ev.xkey.display = x;
        ev.xkey.window = to;
        ev.xkey.root = DefaultRootWindow(x);
        ev.xkey.time = CurrentTime;
        ev.xkey.same_screen = True;
        ev.xkey.keycode = code;
        ev.xkey.state = state;
        XSendEvent(x, to, True, press ? KeyPressMask : KeyReleaseMask, &ev);
        XSync(x, False);
    }

    XvfbServer server;
    Display* x = nullptr;     // the test's own connection, as another program
    HWND window = nullptr;    // a hidden window of the program
    std::vector<HWND> made;
};

}  // namespace dtest
