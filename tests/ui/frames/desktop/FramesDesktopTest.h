// A virtual X server of the test's own with a window manager on it, for the
// frames' tests on a real desktop, and the message pump they wait with.
#pragma once

#include "display/xdisplay.h"
#include "tools/xvfb/XvfbServer.h"
#include "user/winuser.h"

#include <gtest/gtest.h>

#include "tools/xvfb/WindowManager.h"

#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>

// SetUp starts the server and the manager (and skips where Xvfb, or the
// other program the fixture needs, is missing); TearDown stops them. A
// fixture on it makes its windows after FramesDesktopTest::SetUp and
// destroys them before FramesDesktopTest::TearDown.
class FramesDesktopTest : public ::testing::Test {
protected:
    // waitSeconds: how long PumpUntil waits at the most; alsoNeeded: a
    // program besides Xvfb the tests run.
    explicit FramesDesktopTest(int waitSeconds, const char* alsoNeeded = nullptr)
        : waitSeconds_(waitSeconds), alsoNeeded_(alsoNeeded) {}

    void SetUp() override {
        if (!XvfbServer::Installed("Xvfb") || (alsoNeeded_ != nullptr && !XvfbServer::Installed(alsoNeeded_))) {
            if (alsoNeeded_ == nullptr) GTEST_SKIP() << "Xvfb is not installed (tools/deps.sh installs it)";
            GTEST_SKIP() << "Xvfb or " << alsoNeeded_ << " is not installed (tools/deps.sh installs them)";
        }
        ASSERT_TRUE(XvfbServer::Installed("openbox")) << "openbox is missing (tools/deps.sh installs it)";
        ASSERT_TRUE(server.Start("800x600x24"));
        setenv("DISPLAY", server.Name().c_str(), 1);
        ASSERT_TRUE(TavStartDisplay());
        x = XOpenDisplay(server.Name().c_str());
        ASSERT_NE(x, nullptr);
        ASSERT_TRUE(manager.Start(server.Name()));
        const ::Window probe = WindowManager::Probe(x);
        ASSERT_TRUE(PumpUntil([&] { return WindowManager::Manages(x, probe); })) << "the window manager did not start";
        XDestroyWindow(x, probe);
        XSync(x, False);
    }
    void TearDown() override {
        manager.Stop();
        if (x != nullptr) XCloseDisplay(x);
        TavStopDisplay();
        server.Stop();
    }

    // Dispatches what is in the queue.
    virtual void Pump() {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
    }
    // Pumps until done() holds; false when it did not within the wait.
    bool PumpUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(waitSeconds_);
        while (std::chrono::steady_clock::now() < end) {
            Pump();
            if (done()) return true;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
        return false;
    }

    XvfbServer server;
    WindowManager manager;
    ::Display* x = nullptr;

private:
    int waitSeconds_;
    const char* alsoNeeded_;
};
