// An app bar on a real screen under a window manager: docked at a side, the
// manager keeps its strip out of every other window's work area; floating,
// it keeps none.
#include "ui/frames/RuzaAppBarWnd.h"

#include "display/xdisplay.h"
#include "tools/xvfb/XvfbServer.h"

#include <gtest/gtest.h>

#include "tools/xvfb/WindowManager.h"

#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <functional>

namespace {

void Pump() {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}

bool PumpUntil(const std::function<bool()>& done, int seconds = 5) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        Pump();
        if (done()) return true;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return false;
}

class AppBarOnADesktop : public ::testing::Test {
protected:
    void SetUp() override {
        if (!XvfbServer::Installed("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (tools/deps.sh installs it)";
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
        if (bar.GetSafeHwnd() != NULL) bar.DestroyWindow();
        Pump();
        manager.Stop();
        if (x != nullptr) XCloseDisplay(x);
        TavStopDisplay();
        server.Stop();
    }
    // Pumps until the manager's work area is (left, top, width, height).
    bool WorkAreaBecomes(long left, long top, long width, long height) {
        const std::vector<long> wanted{left, top, width, height};
        return PumpUntil([&] { return WindowManager::WorkArea(x) == wanted; });
    }

    XvfbServer server;
    WindowManager manager;
    ::Display* x = nullptr;
    CRuzaAppBarWnd bar;
};

}  // namespace

TEST_F(AppBarOnADesktop, TheManagerKeepsTheDockedStripOutOfTheWorkArea) {
    // As an application makes it: a popup without frame or caption, above
    // the other windows, shown, then docked.
    ASSERT_TRUE(bar.CreateEx(WS_EX_TOPMOST, AfxRegisterWndClass(0), _T("bar"), WS_POPUP | WS_VISIBLE,
                             CRect(200, 200, 400, 300), nullptr, 0));
    bar.SetAlwaysOnTop(TRUE);
    Pump();
    ASSERT_TRUE(bar.SetSide(CRuzaAppBarWnd::Side_Top));
    EXPECT_TRUE(WorkAreaBecomes(0, 60, 800, 540)) << "docked at the top, 60 high";
    CRect placed;
    bar.GetWindowRect(placed);
    EXPECT_EQ(placed, CRect(0, 0, 800, 60)) << "the manager leaves it on its edge";

    ASSERT_TRUE(bar.SetSide(CRuzaAppBarWnd::Side_Left));
    EXPECT_TRUE(WorkAreaBecomes(80, 0, 720, 600)) << "docked at the left, 80 wide";

    bar.SetFloatRect(CRect(300, 200, 500, 320));
    ASSERT_TRUE(bar.Float());
    EXPECT_TRUE(WorkAreaBecomes(0, 0, 800, 600)) << "floating keeps nothing";
}
