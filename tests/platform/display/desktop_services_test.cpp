// What the desktop sees of the program from another client: the bell rung
// when no player sounds, and the strip an app bar keeps free as the struts
// of its X window.
#include "tests/platform/display/display_fixture.h"

#include "controls/shell.h"
#include "tools/xvfb/WindowManager.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using dtest::DisplayTest;
using dtest::Pump;
using dtest::PumpUntil;

class DesktopServices : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        int opcode = 0, event = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
        ASSERT_TRUE(XkbQueryExtension(x, &opcode, &xkbEvent, &error, &major, &minor));
        ASSERT_TRUE(XkbSelectEvents(x, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask));
        XSync(x, False);
        (void)event;
    }

    // Bells the test's client has seen since the last call.
    int BellsSeen() {
        XSync(x, False);
        int bells = 0;
        while (XPending(x)) {
            XEvent ev;
            XNextEvent(x, &ev);
            if (ev.type == xkbEvent && ((XkbEvent*)&ev)->any.xkb_type == XkbBellNotify) ++bells;
        }
        return bells;
    }

    // The cardinals of a property of an X window (empty when it has none).
    std::vector<long> Cardinals(::Window w, const char* name) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::vector<long> out;
        XSync(x, False);
        if (XGetWindowProperty(x, w, XInternAtom(x, name, False), 0, 64, False, XA_CARDINAL, &type, &format, &count,
                               &after, &data) == Success &&
            type == XA_CARDINAL && format == 32)
            out.assign((long*)data, (long*)data + count);
        if (data) XFree(data);
        return out;
    }

    int xkbEvent = 0;
};

TEST_F(DesktopServices, WithoutAPlayerTheAlertsRingTheBellAndMenuSoundsStayQuiet) {
    const char* path = getenv("PATH");
    const std::string oldPath = path != nullptr ? path : "";
    setenv("PATH", "/nonexistent", 1);
    BellsSeen();
    // A sound that asks for no default makes none.
    EXPECT_FALSE(PlaySoundW(L"MenuPopup", nullptr, SND_ALIAS | SND_NODEFAULT | SND_NOWAIT));
    Pump();
    usleep(100000);
    EXPECT_EQ(0, BellsSeen());
    // An alert, the simple beep and a sound with the default ring the bell.
    int bells = 0;
    for (int i = 0; i < 3; ++i) {
        if (i == 0) EXPECT_TRUE(MessageBeep(MB_ICONEXCLAMATION));
        if (i == 1) EXPECT_TRUE(MessageBeep(0xFFFFFFFF));
        if (i == 2) EXPECT_TRUE(PlaySoundW(L"SystemHand", nullptr, SND_ALIAS));
        EXPECT_TRUE(PumpUntil([&] { return (bells = BellsSeen()) > 0; })) << i;
        EXPECT_EQ(1, bells) << i;
    }
    setenv("PATH", oldPath.c_str(), 1);
}

TEST_F(DesktopServices, AnAppBarsStripIsReservedOnTheDesktopWhileItKeepsIt) {
    const long width = DisplayWidth(x, DefaultScreen(x)), height = DisplayHeight(x, DefaultScreen(x));
    // Docked before it is shown: the strip is given with its X window.
    HWND bar = Make(WS_POPUP, 0, 0, (int)width, 60);
    ASSERT_NE(bar, nullptr);
    APPBARDATA data{};
    data.cbSize = sizeof(data);
    data.hWnd = bar;
    data.uCallbackMessage = WM_APP;
    ASSERT_TRUE(SHAppBarMessage(ABM_NEW, &data));
    data.uEdge = ABE_TOP;
    data.rc = RECT{0, 0, (LONG)width, 60};
    ASSERT_TRUE(SHAppBarMessage(ABM_SETPOS, &data));
    ShowWindow(bar, SW_SHOWNOACTIVATE);
    ::Window xwin = 0;
    ASSERT_TRUE(PumpUntil([&] { return (xwin = TavGetDisplayWindow(bar)) != 0; }));
    const std::vector<long> top = {0, 0, 60, 0, 0, 0, 0, 0, 0, width - 1, 0, 0};
    EXPECT_TRUE(PumpUntil([&] { return Cardinals(xwin, "_NET_WM_STRUT_PARTIAL") == top; }));
    EXPECT_EQ(Cardinals(xwin, "_NET_WM_STRUT"), (std::vector<long>{0, 0, 60, 0}));

    // Moved to another edge, the strip follows.
    const struct {
        UINT edge;
        RECT rc;
        std::vector<long> strut;
    } moves[] = {
        {ABE_RIGHT, RECT{(LONG)width - 80, 0, (LONG)width, (LONG)height},
         {0, 80, 0, 0, 0, 0, 0, height - 1, 0, 0, 0, 0}},
        {ABE_LEFT, RECT{0, 100, 50, 300}, {50, 0, 0, 0, 100, 299, 0, 0, 0, 0, 0, 0}},
        {ABE_BOTTOM, RECT{0, (LONG)height - 40, (LONG)width, (LONG)height},
         {0, 0, 0, 40, 0, 0, 0, 0, 0, 0, 0, width - 1}},
    };
    for (const auto& m : moves) {
        data.uEdge = m.edge;
        data.rc = m.rc;
        ASSERT_TRUE(SHAppBarMessage(ABM_SETPOS, &data));
        SetWindowPos(bar, nullptr, m.rc.left, m.rc.top, m.rc.right - m.rc.left, m.rc.bottom - m.rc.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        EXPECT_TRUE(PumpUntil([&] { return Cardinals(xwin, "_NET_WM_STRUT_PARTIAL") == m.strut; })) << m.edge;
    }

    // Auto-hiding keeps nothing free; docked again it does; removed, nothing.
    data.lParam = TRUE;
    ASSERT_TRUE(SHAppBarMessage(ABM_SETAUTOHIDEBAR, &data));
    EXPECT_TRUE(PumpUntil([&] { return Cardinals(xwin, "_NET_WM_STRUT_PARTIAL").empty(); }));
    EXPECT_TRUE(Cardinals(xwin, "_NET_WM_STRUT").empty());
    data.lParam = FALSE;
    ASSERT_TRUE(SHAppBarMessage(ABM_SETAUTOHIDEBAR, &data));
    ASSERT_TRUE(SHAppBarMessage(ABM_SETPOS, &data));
    EXPECT_TRUE(PumpUntil([&] { return Cardinals(xwin, "_NET_WM_STRUT_PARTIAL") == moves[2].strut; }));
    ASSERT_TRUE(SHAppBarMessage(ABM_REMOVE, &data));
    EXPECT_TRUE(PumpUntil([&] { return Cardinals(xwin, "_NET_WM_STRUT_PARTIAL").empty(); }));
    EXPECT_TRUE(Cardinals(xwin, "_NET_WM_STRUT").empty());

    // A bar destroyed without giving its strip back leaves none to a later
    // window that gets its handle.
    HWND gone = Make(WS_POPUP | WS_VISIBLE, 0, 0, 50, (int)height);
    data.hWnd = gone;
    ASSERT_TRUE(SHAppBarMessage(ABM_NEW, &data));
    data.uEdge = ABE_LEFT;
    data.rc = RECT{0, 0, 50, (LONG)height};
    ASSERT_TRUE(SHAppBarMessage(ABM_SETPOS, &data));
    ASSERT_TRUE(TavGetDesktopStrip(gone, nullptr, nullptr));
    DestroyWindow(gone);
    EXPECT_TRUE(PumpUntil([&] { return !TavGetDesktopStrip(gone, nullptr, nullptr); }));
    TavResetAppBars();
}

}  // namespace

// Under a real window manager the app bar is a window it manages, of the
// dock type, and the strip it keeps leaves the work area of every other
// window: the manager's work area shrinks while the bar is docked.
TEST_F(DesktopServices, UnderAWindowManagerAnAppBarsStripLeavesTheWorkArea) {
    ASSERT_TRUE(XvfbServer::Installed("openbox")) << "openbox is missing (tools/deps.sh installs it)";
    WindowManager manager;
    ASSERT_TRUE(manager.Start(server.Name()));
    // Ready once it manages a window of the test's own.
    const ::Window probe = WindowManager::Probe(x);
    ASSERT_TRUE(PumpUntil([&] { return WindowManager::Manages(x, probe); })) << "the window manager did not start";
    XDestroyWindow(x, probe);
    std::vector<long> full;
    ASSERT_TRUE(PumpUntil([&] { return !(full = WindowManager::WorkArea(x)).empty(); }));
    const long width = DisplayWidth(x, DefaultScreen(x)), height = DisplayHeight(x, DefaultScreen(x));
    ASSERT_EQ(full[1], 0);
    ASSERT_EQ(full[3], height);

    // As the layer makes an app bar: a topmost popup without a caption,
    // shown before it docks.
    HWND bar = Make(WS_POPUP | WS_VISIBLE, 0, 0, (int)width, 60, nullptr, WS_EX_TOPMOST);
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return TavGetDisplayWindow(bar) != 0; }));
    APPBARDATA data{};
    data.cbSize = sizeof(data);
    data.hWnd = bar;
    data.uCallbackMessage = WM_APP;
    ASSERT_TRUE(SHAppBarMessage(ABM_NEW, &data));
    data.uEdge = ABE_TOP;
    data.rc = RECT{0, 0, (LONG)width, 60};
    ASSERT_TRUE(SHAppBarMessage(ABM_SETPOS, &data));
    EXPECT_TRUE(PumpUntil([&] {
        const std::vector<long> area = WindowManager::WorkArea(x);
        return !area.empty() && area[1] == 60 && area[3] == height - 60;
    })) << "the manager keeps the strip free";
    const ::Window xwin = TavGetDisplayWindow(bar);
    XWindowAttributes a{};
    ASSERT_TRUE(XGetWindowAttributes(x, xwin, &a));
    EXPECT_FALSE(a.override_redirect);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* items = nullptr;
    ASSERT_EQ(XGetWindowProperty(x, xwin, XInternAtom(x, "_NET_WM_WINDOW_TYPE", False), 0, 4, False, XA_ATOM, &type,
                                 &format, &count, &after, &items),
              Success);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(*(Atom*)items, XInternAtom(x, "_NET_WM_WINDOW_TYPE_DOCK", False));
    XFree(items);
    RECT placed{};
    GetWindowRect(bar, &placed);
    EXPECT_EQ(placed.top, 0);
    EXPECT_EQ(placed.bottom, 60);

    // Removed, the work area is whole again.
    ASSERT_TRUE(SHAppBarMessage(ABM_REMOVE, &data));
    EXPECT_TRUE(PumpUntil([&] {
        const std::vector<long> area = WindowManager::WorkArea(x);
        return !area.empty() && area[1] == 0 && area[3] == height;
    }));
}
