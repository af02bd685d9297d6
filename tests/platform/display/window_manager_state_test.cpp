// A maximized window and the desktop around it: the server shows its work
// area with the frame beyond it, it is fitted again when the work area
// changes (a panel docks or goes), and the window manager's maximized state
// and the program's own stay in step both ways.
#include "tests/platform/display/display_fixture.h"

#include "tools/xvfb/WindowManager.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using dtest::DisplayTest;
using dtest::PumpUntil;

// WM_SIZE kinds the test windows were told, in order.
std::vector<WPARAM> g_wmStateSizes;

LRESULT CALLBACK WmStateProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_SIZE) g_wmStateSizes.push_back(wParam);
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

class WindowManagerState : public DisplayTest {
protected:
    static constexpr const wchar_t* kFrameClass = L"WmStateFrame";
    // Waits long enough for a loaded machine; the waits end on the event.
    static constexpr int kWait = 30;
    static constexpr COLORREF kClientColor = RGB(20, 200, 40);

    void SetUp() override {
        DisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        static const bool registered = [] {
            WNDCLASSW wc{};
            wc.lpfnWndProc = WmStateProc;
            wc.lpszClassName = kFrameClass;
            wc.hbrBackground = CreateSolidBrush(kClientColor);
            return RegisterClassW(&wc) != 0;
        }();
        ASSERT_TRUE(registered);
        g_wmStateSizes.clear();
        width = DisplayWidth(x, DefaultScreen(x));
        height = DisplayHeight(x, DefaultScreen(x));
    }

    void StartManager() {
        ASSERT_TRUE(XvfbServer::Installed("openbox")) << "openbox is missing (tools/deps.sh installs it)";
        ASSERT_TRUE(manager.Start(server.Name()));
        const ::Window probe = WindowManager::Probe(x);
        ASSERT_TRUE(PumpUntil([&] { return WindowManager::Manages(x, probe); }, kWait))
            << "the window manager did not start";
        XDestroyWindow(x, probe);
        ASSERT_TRUE(PumpUntil([&] { return !WindowManager::WorkArea(x).empty(); }, kWait));
    }

    HWND Frame() { return Make(WS_OVERLAPPEDWINDOW, 100, 100, 400, 300, nullptr, 0, kFrameClass); }

    // Shown and on the server, managed when a manager runs.
    ::Window Shown(HWND hwnd) {
        ::Window xwin = 0;
        EXPECT_TRUE(PumpUntil([&] { return (xwin = TavGetDisplayWindow(hwnd)) != 0 && Viewable(xwin); }, kWait));
        return xwin;
    }
    bool Viewable(::Window xwin) {
        XWindowAttributes a{};
        XSync(x, False);
        return XGetWindowAttributes(x, xwin, &a) && a.map_state == IsViewable;
    }

    // Whether the window's _NET_WM_STATE holds both maximized states
    // (1), neither (0) or one (-1).
    int MaximizedState(::Window xwin) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        XSync(x, False);
        int found = 0;
        if (XGetWindowProperty(x, xwin, XInternAtom(x, "_NET_WM_STATE", False), 0, 32, False, XA_ATOM, &type, &format,
                               &count, &after, &data) == Success &&
            type == XA_ATOM && format == 32) {
            const Atom* atoms = (const Atom*)data;
            for (unsigned long i = 0; i < count; ++i)
                if (atoms[i] == XInternAtom(x, "_NET_WM_STATE_MAXIMIZED_VERT", False) ||
                    atoms[i] == XInternAtom(x, "_NET_WM_STATE_MAXIMIZED_HORZ", False))
                    ++found;
        }
        if (data) XFree(data);
        return found == 2 ? 1 : found == 0 ? 0 : -1;
    }

    // Asks the manager to change the state, as a pager or its own menu does
    // (1 add, 0 remove).
    void AskManager(::Window xwin, long action) {
        XEvent ev{};
        ev.xclient.type = ClientMessage;
        ev.xclient.window = xwin;
        ev.xclient.message_type = XInternAtom(x, "_NET_WM_STATE", False);
        ev.xclient.format = 32;
        ev.xclient.data.l[0] = action;
        ev.xclient.data.l[1] = (long)XInternAtom(x, "_NET_WM_STATE_MAXIMIZED_VERT", False);
        ev.xclient.data.l[2] = (long)XInternAtom(x, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
        ev.xclient.data.l[3] = 2;  // from a pager
        XSendEvent(x, DefaultRootWindow(x), False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
        XSync(x, False);
    }

    // The X window's place on the root.
    RECT OnServer(::Window xwin) {
        XWindowAttributes a{};
        ::Window child = 0;
        int rx = 0, ry = 0;
        XSync(x, False);
        if (!XGetWindowAttributes(x, xwin, &a) ||
            !XTranslateCoordinates(x, xwin, DefaultRootWindow(x), 0, 0, &rx, &ry, &child))
            return RECT{0, 0, 0, 0};
        return RECT{rx, ry, rx + a.width, ry + a.height};
    }

    // A maximized window as the user sees it: the server shows the work area
    // `area`, and the window's own frame lies beyond it on every side.
    bool Fits(HWND hwnd, ::Window xwin, const RECT& area) {
        RECT window{}, server = OnServer(xwin);
        GetWindowRect(hwnd, &window);
        return EqualRect(&server, &area) && window.left < area.left && window.top < area.top &&
               window.right > area.right && window.bottom > area.bottom &&
               window.right - area.right == area.left - window.left;
    }
    // Whether the screen shows the client's colour at its first and last
    // pixels, where the window system has them.
    bool ClientShown(HWND hwnd) {
        RECT client{};
        GetClientRect(hwnd, &client);
        POINT corners[2] = {{0, 0}, {client.right - 1, client.bottom - 1}};
        for (POINT& p : corners) {
            ClientToScreen(hwnd, &p);
            XSync(x, False);
            XImage* image = XGetImage(x, DefaultRootWindow(x), p.x, p.y, 1, 1, AllPlanes, ZPixmap);
            if (!image) return false;
            const unsigned long pixel = XGetPixel(image, 0, 0);
            XDestroyImage(image);
            if (pixel != (((unsigned long)GetRValue(kClientColor) << 16) | (GetGValue(kClientColor) << 8) |
                          GetBValue(kClientColor)))
                return false;
        }
        return true;
    }
    std::string Describe(HWND hwnd, ::Window xwin) {
        RECT window{}, server = OnServer(xwin);
        GetWindowRect(hwnd, &window);
        char text[160];
        snprintf(text, sizeof text, "zoomed %d, window %ld,%ld,%ld,%ld, on the server %ld,%ld,%ld,%ld",
                 (int)IsZoomed(hwnd), (long)window.left, (long)window.top, (long)window.right, (long)window.bottom,
                 (long)server.left, (long)server.top, (long)server.right, (long)server.bottom);
        return text;
    }

    // A panel of another program docked at the top, keeping `rows` free.
    ::Window DockPanel(int rows) {
        const ::Window panel = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, (unsigned)width, (unsigned)rows, 0,
                                                   0, 0);
        const Atom dock = XInternAtom(x, "_NET_WM_WINDOW_TYPE_DOCK", False);
        XChangeProperty(x, panel, XInternAtom(x, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                        (const unsigned char*)&dock, 1);
        const long strut[12] = {0, 0, rows, 0, 0, 0, 0, 0, 0, width - 1, 0, 0};
        XChangeProperty(x, panel, XInternAtom(x, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32, PropModeReplace,
                        (const unsigned char*)strut, 12);
        XChangeProperty(x, panel, XInternAtom(x, "_NET_WM_STRUT", False), XA_CARDINAL, 32, PropModeReplace,
                        (const unsigned char*)strut, 4);
        XMapWindow(x, panel);
        XSync(x, False);
        return panel;
    }

    WindowManager manager;
    LONG width = 0, height = 0;
};

// Without a manager the desktop's work area is the root's _NET_WORKAREA as a
// desktop sets it: a maximized window follows each change.
TEST_F(WindowManagerState, AMaximizedWindowIsFittedAgainWhenTheWorkAreaChanges) {
    HWND frame = Frame();
    ShowWindow(frame, SW_SHOWMAXIMIZED);
    const ::Window xwin = Shown(frame);
    RECT whole{};
    GetWindowRect(frame, &whole);
    const struct {
        LONG x, y, w, h;
    } areas[] = {{0, 60, width, height - 60}, {50, 0, width - 50, height - 40}, {0, 0, width, height}};
    for (const auto& a : areas) {
        const long value[4] = {a.x, a.y, a.w, a.h};
        XChangeProperty(x, DefaultRootWindow(x), XInternAtom(x, "_NET_WORKAREA", False), XA_CARDINAL, 32,
                        PropModeReplace, (const unsigned char*)value, 4);
        XSync(x, False);
        const RECT want{whole.left + a.x, whole.top + a.y, whole.right - (width - a.x - a.w),
                        whole.bottom - (height - a.y - a.h)};
        RECT now{};
        const RECT area{a.x, a.y, a.x + a.w, a.y + a.h};
        EXPECT_TRUE(PumpUntil([&] {
            return GetWindowRect(frame, &now) && EqualRect(&now, &want) && Fits(frame, xwin, area) &&
                   ClientShown(frame);
        }, kWait)) << a.y << ": " << Describe(frame, xwin);
        EXPECT_TRUE(IsZoomed(frame));
        EXPECT_EQ(g_wmStateSizes.back(), (WPARAM)SIZE_MAXIMIZED);
    }
}

// The wizard started maximized under a manager, then a panel docks at the
// top and goes again: the caption never lies under the panel, and no gap
// stays where it was.
TEST_F(WindowManagerState, UnderAManagerAMaximizedWindowMakesRoomForAPanelAndTakesItBack) {
    StartManager();
    if (HasFatalFailure()) return;
    HWND frame = Frame();
    ShowWindow(frame, SW_SHOWMAXIMIZED);
    const ::Window xwin = Shown(frame);
    const RECT whole{0, 0, width, height}, below{0, 60, width, height};
    EXPECT_TRUE(PumpUntil([&] { return Fits(frame, xwin, whole); }, kWait)) << Describe(frame, xwin);
    const ::Window panel = DockPanel(60);
    EXPECT_TRUE(PumpUntil([&] { return Fits(frame, xwin, below); }, kWait)) << Describe(frame, xwin);
    XDestroyWindow(x, panel);
    XSync(x, False);
    EXPECT_TRUE(PumpUntil([&] { return Fits(frame, xwin, whole); }, kWait)) << Describe(frame, xwin);
    EXPECT_TRUE(IsZoomed(frame));
}

// The manager knows the window is maximized: from the start, after the
// program's Maximize and after its Restore.
TEST_F(WindowManagerState, TheManagerIsToldWhenTheProgramMaximizesOrRestores) {
    StartManager();
    if (HasFatalFailure()) return;
    HWND frame = Frame();
    ShowWindow(frame, SW_SHOWMAXIMIZED);
    const ::Window xwin = Shown(frame);
    EXPECT_TRUE(PumpUntil([&] { return MaximizedState(xwin) == 1; }, kWait)) << "started maximized";
    SendMessageW(frame, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_TRUE(PumpUntil([&] { return MaximizedState(xwin) == 0; }, kWait)) << "restored";
    const RECT normal{100, 100, 500, 400};
    RECT onServer{};
    EXPECT_TRUE(PumpUntil([&] { return EqualRect(&(onServer = OnServer(xwin)), &normal); }, kWait))
        << onServer.left << "," << onServer.top << "," << onServer.right << "," << onServer.bottom;
    SendMessageW(frame, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_TRUE(PumpUntil([&] { return MaximizedState(xwin) == 1; }, kWait)) << "maximized again";
}

// The manager maximizes or restores the window (its menu, a pager): the
// program sees the window zoomed or restored, and its own Restore works.
TEST_F(WindowManagerState, TheProgramFollowsTheManagersMaximizeAndRestore) {
    StartManager();
    if (HasFatalFailure()) return;
    HWND frame = Frame();
    ShowWindow(frame, SW_SHOWNORMAL);
    const ::Window xwin = Shown(frame);
    const RECT normal{100, 100, 500, 400};
    RECT now{};
    ASSERT_TRUE(PumpUntil([&] { return EqualRect(&(now = OnServer(xwin)), &normal); }, kWait));
    for (const bool managerRestores : {false, true}) {
        SCOPED_TRACE(managerRestores ? "the manager restores" : "the program restores");
        g_wmStateSizes.clear();
        AskManager(xwin, 1);
        const RECT whole{0, 0, width, height};
        EXPECT_TRUE(PumpUntil([&] { return IsZoomed(frame) && Fits(frame, xwin, whole); }, kWait))
            << Describe(frame, xwin);
        EXPECT_NE(std::find(g_wmStateSizes.begin(), g_wmStateSizes.end(), (WPARAM)SIZE_MAXIMIZED),
                  g_wmStateSizes.end());
        g_wmStateSizes.clear();
        if (managerRestores) AskManager(xwin, 0);
        else SendMessageW(frame, WM_SYSCOMMAND, SC_RESTORE, 0);
        EXPECT_TRUE(PumpUntil([&] {
            return !IsZoomed(frame) && MaximizedState(xwin) == 0 && GetWindowRect(frame, &now) &&
                   EqualRect(&now, &normal) && EqualRect(&(now = OnServer(xwin)), &normal);
        }, kWait)) << now.left << "," << now.top << "," << now.right << "," << now.bottom;
        EXPECT_FALSE(g_wmStateSizes.empty());
        if (!g_wmStateSizes.empty()) EXPECT_EQ(g_wmStateSizes.back(), (WPARAM)SIZE_RESTORED);
    }
}

}  // namespace
