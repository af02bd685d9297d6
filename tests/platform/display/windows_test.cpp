// Top-level windows as the server has them: hints for owned windows and
// menus, the platform's stacking order, window regions as shapes, exposed
// parts put again, a window moved by another program followed, and the
// program's own cursors; a window that is gone leaves none on the server.
#include "tests/platform/display/display_fixture.h"
#include "platform/gdi/src/gdi_internal.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/shape.h>

#include <string>
#include <unistd.h>

namespace {

using dtest::Pump;
using dtest::PumpUntil;

class XWindows : public dtest::DisplayTest {
protected:
    ::Window XOf(HWND h) { return (::Window)TavGetDisplayWindow(h); }
    bool Viewable(HWND h) {
        XWindowAttributes a;
        return XOf(h) && XGetWindowAttributes(x, XOf(h), &a) && a.map_state == IsViewable;
    }
    // Our windows among the root's children, bottom first.
    std::vector<HWND> Stacking(std::initializer_list<HWND> ours) {
        ::Window root, parent, *children = nullptr;
        unsigned n = 0;
        std::vector<HWND> out;
        if (!XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &n)) return out;
        for (unsigned i = 0; i < n; ++i)
            for (HWND h : ours)
                if (XOf(h) == children[i]) out.push_back(h);
        if (children) XFree(children);
        return out;
    }
    // What the screen shows at a point of the window.
    COLORREF ServerPixel(HWND h, int px, int py) {
        RECT rc;
        GetWindowRect(h, &rc);
        XImage* image = XGetImage(x, DefaultRootWindow(x), rc.left + px, rc.top + py, 1, 1, AllPlanes, ZPixmap);
        if (!image) return CLR_INVALID;
        const unsigned long p = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
};

TEST_F(XWindows, OwnedWindowsAreTransientAndPopupsOverrideRedirect) {
    HWND frame = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 200);
    HWND dialog = Make(WS_POPUP | WS_CAPTION | WS_VISIBLE, 80, 80, 200, 100, frame);
    HWND menu = Make(WS_POPUP | WS_VISIBLE, 60, 70, 100, 80, frame, WS_EX_TOPMOST | WS_EX_NOACTIVATE);
    ASSERT_TRUE(frame && dialog && menu);
    ASSERT_TRUE(PumpUntil([&] { return Viewable(frame) && Viewable(dialog) && Viewable(menu); }));
    ::Window owner = 0;
    ASSERT_TRUE(XGetTransientForHint(x, XOf(dialog), &owner));
    EXPECT_EQ(owner, XOf(frame));
    XWindowAttributes a;
    XGetWindowAttributes(x, XOf(menu), &a);
    EXPECT_TRUE(a.override_redirect);
    XGetWindowAttributes(x, XOf(frame), &a);
    EXPECT_FALSE(a.override_redirect);
    // Where the program put them, at their size.
    EXPECT_EQ(a.x, 50);
    EXPECT_EQ(a.width, 300);
    // Owned and topmost windows above their owner, as the platform stacks them.
    EXPECT_EQ(Stacking({frame, dialog, menu}), (std::vector<HWND>{frame, dialog, menu}));
}

// The process id is told with the machine it runs on, so that another
// client can tell whose it is (and kill a hung one only on this machine).
TEST_F(XWindows, TheProcessIdComesWithTheMachinesName) {
    HWND frame = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 200);
    ASSERT_TRUE(frame);
    ASSERT_TRUE(PumpUntil([&] { return Viewable(frame); }));
    char host[256] = {0};
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    XTextProperty machine{};
    ASSERT_TRUE(XGetWMClientMachine(x, XOf(frame), &machine));
    EXPECT_EQ(std::string((const char*)machine.value, machine.nitems), std::string(host));
    XFree(machine.value);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    ASSERT_EQ(XGetWindowProperty(x, XOf(frame), XInternAtom(x, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL,
                                 &type, &format, &count, &after, &data),
              Success);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(*(long*)data, (long)getpid());
    XFree(data);
}

TEST_F(XWindows, AnOwnedTopMostToolPopupStaysAboveEveryWindow) {
    // A slider's drag feedback: a small top-most tool popup owned by the
    // frame, moved with the cursor while other windows come up.
    HWND frame = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400, 300);
    HWND tool = Make(WS_POPUP | WS_VISIBLE | 0x100, 100, 100, 4, 200, frame, WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
    ASSERT_TRUE(PumpUntil([&] { return Viewable(frame) && Viewable(tool); }));
    XWindowAttributes a;
    XGetWindowAttributes(x, XOf(tool), &a);
    EXPECT_TRUE(a.override_redirect);
    // Another frame comes up and takes the activation: the popup stays on
    // top of both.
    HWND other = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 80, 80, 300, 200);
    SetWindowPos(other, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ASSERT_TRUE(PumpUntil([&] { return Viewable(other); }));
    ASSERT_TRUE(PumpUntil([&] { return Stacking({frame, other, tool}) == std::vector<HWND>{frame, other, tool}; }));
    // Moved the way the drag moves it: still on top, where it was put.
    SetWindowPos(tool, HWND_TOPMOST, 150, 100, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    ASSERT_TRUE(PumpUntil([&] {
        XWindowAttributes moved;
        return XGetWindowAttributes(x, XOf(tool), &moved) && moved.x == 150 && moved.width == 4;
    }));
    EXPECT_EQ(Stacking({frame, other, tool}), (std::vector<HWND>{frame, other, tool}));
    EXPECT_EQ(GetActiveWindow(), other);
    // Even the owner raised again stays below it.
    SetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ASSERT_TRUE(PumpUntil([&] { return Stacking({frame, other, tool}) == std::vector<HWND>{other, frame, tool}; }));
}

TEST_F(XWindows, StackingFollowsThePlatformsOrder) {
    HWND a = Make(WS_POPUP | WS_VISIBLE, 10, 10, 100, 100);
    HWND b = Make(WS_POPUP | WS_VISIBLE, 50, 50, 100, 100);
    ASSERT_TRUE(PumpUntil([&] { return Viewable(a) && Viewable(b); }));
    EXPECT_EQ(Stacking({a, b}), (std::vector<HWND>{a, b}));
    SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ASSERT_TRUE(PumpUntil([&] { return Stacking({a, b}) == std::vector<HWND>{b, a}; }));
    EXPECT_EQ(GetActiveWindow(), a);
    // Hidden: off the server's screen; shown again: back.
    ShowWindow(a, SW_HIDE);
    ASSERT_TRUE(PumpUntil([&] { return !Viewable(a); }));
    ShowWindow(a, SW_SHOWNA);
    ASSERT_TRUE(PumpUntil([&] { return Viewable(a); }));
}

TEST_F(XWindows, AWindowRegionCutsTheServersWindow) {
    HWND h = Make(WS_POPUP | WS_VISIBLE, 100, 100, 200, 100);
    SetWindowRgn(h, CreateRectRgn(10, 10, 60, 40), TRUE);
    int count = 0, ordering = 0;
    XRectangle* rects = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
        if (!Viewable(h)) return false;
        if (rects) XFree(rects);
        rects = XShapeGetRectangles(x, XOf(h), ShapeBounding, &count, &ordering);
        return count == 1 && rects[0].width == 50;
    }));
    EXPECT_EQ(rects[0].x, 10);
    EXPECT_EQ(rects[0].y, 10);
    EXPECT_EQ(rects[0].height, 30);
    XFree(rects);
    // No region: the whole rectangle again.
    SetWindowRgn(h, nullptr, TRUE);
    rects = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
        if (rects) XFree(rects);
        rects = XShapeGetRectangles(x, XOf(h), ShapeBounding, &count, &ordering);
        return count == 1 && rects[0].width == 200;
    }));
    XFree(rects);
}

TEST_F(XWindows, AConstantAlphaWindowShowsBlendedWithWhatLiesBeneath) {
    static const bool registered = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = L"XWindowsRed";
        wc.hbrBackground = CreateSolidBrush(RGB(255, 0, 0));
        return RegisterClassW(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    HWND below = Make(WS_POPUP | WS_VISIBLE, 100, 100, 200, 100);
    // An owner-less top-most popup that never takes the focus, as key tips are.
    HWND tip = Make(WS_POPUP, 150, 120, 60, 40, nullptr, WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_LAYERED,
                    L"XWindowsRed");
    ASSERT_TRUE(below && tip);
    SetActiveWindow(below);
    ASSERT_TRUE(SetLayeredWindowAttributes(tip, 0, 128, LWA_ALPHA));
    ShowWindow(tip, SW_SHOWNOACTIVATE);
    ASSERT_TRUE(PumpUntil([&] { return Viewable(below) && Viewable(tip); }));
    XWindowAttributes a;
    XGetWindowAttributes(x, XOf(tip), &a);
    EXPECT_TRUE(a.override_redirect);
    EXPECT_EQ(GetActiveWindow(), below);
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(x, &focus, &revert);
    EXPECT_NE(focus, XOf(tip)) << "the server's focus stays off it";
    // On the server as on the program's own screen: neither window's colour.
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    auto blendedThere = [&](int px, int py) {
        const COLORREF shown = ServerPixel(tip, px, py);
        RECT rc;
        GetWindowRect(tip, &rc);
        return shown == TavGetScreenPixel(rc.left + px, rc.top + py) && shown != RGB(255, 0, 0) && shown != window;
    };
    EXPECT_TRUE(PumpUntil([&] { return blendedThere(10, 10); }));
    // Fully opaque again: its own colour.
    ASSERT_TRUE(SetLayeredWindowAttributes(tip, 0, 255, LWA_ALPHA));
    EXPECT_TRUE(PumpUntil([&] { return ServerPixel(tip, 10, 10) == RGB(255, 0, 0); }));
    // Half again; then the window beneath changes colour and the blend
    // follows it.
    ASSERT_TRUE(SetLayeredWindowAttributes(tip, 0, 128, LWA_ALPHA));
    ASSERT_TRUE(PumpUntil([&] { return blendedThere(10, 10); }));
    const COLORREF before = ServerPixel(tip, 10, 10);
    HDC dc = GetDC(below);
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    RECT all{0, 0, 200, 100};
    FillRect(dc, &all, blue);
    DeleteObject(blue);
    ReleaseDC(below, dc);
    EXPECT_TRUE(PumpUntil([&] { return ServerPixel(tip, 10, 10) != before && blendedThere(10, 10); }));
}

TEST_F(XWindows, UncoveredPartsArePutAgainFromTheSurface) {
    HWND h = Make(WS_POPUP | WS_VISIBLE, 100, 100, 200, 100);
    ASSERT_TRUE(PumpUntil([&] { return Viewable(h) && ServerPixel(h, 50, 50) == GetSysColor(COLOR_WINDOW); }));
    // Another program's window covers it and goes: X forgets what was under
    // it (no backing store); the program puts it back.
    ::Window cover = XCreateSimpleWindow(x, DefaultRootWindow(x), 120, 120, 80, 50, 0, 0, 0x102030);
    XSetWindowAttributes attrs{};
    attrs.override_redirect = True;
    XChangeWindowAttributes(x, cover, CWOverrideRedirect, &attrs);
    XMapRaised(x, cover);
    XSync(x, False);
    EXPECT_EQ(ServerPixel(h, 50, 40), RGB(0x10, 0x20, 0x30));
    XDestroyWindow(x, cover);
    XSync(x, False);
    EXPECT_TRUE(PumpUntil([&] { return ServerPixel(h, 50, 40) == GetSysColor(COLOR_WINDOW); }));
}

TEST_F(XWindows, AWindowMovedByAnotherProgramMovesThePlatformsWindow) {
    HWND h = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 200, 150);
    ASSERT_TRUE(PumpUntil([&] { return Viewable(h); }));
    XMoveResizeWindow(x, XOf(h), 300, 250, 220, 160);
    XSync(x, False);
    RECT rc{};
    EXPECT_TRUE(PumpUntil([&] {
        GetWindowRect(h, &rc);
        return rc.left == 300 && rc.top == 250 && rc.right == 520 && rc.bottom == 410;
    }));
    // The program's own moves reach the server.
    SetWindowPos(h, nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(PumpUntil([&] {
        XWindowAttributes a;
        XGetWindowAttributes(x, XOf(h), &a);
        return a.x == 40 && a.y == 30 && a.width == 220;
    }));
}

TEST_F(XWindows, APlaceTheProgramAskedOnceIsFollowedWhenAnotherProgramGivesItBack) {
    HWND h = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 200, 150);
    ASSERT_TRUE(PumpUntil([&] { return Viewable(h); }));
    // The program's own place (as a maximized frame takes), then another
    // program's size, then the first place again, each from outside.
    SetWindowPos(h, nullptr, -4, -4, 648, 488, SWP_NOZORDER | SWP_NOACTIVATE);
    const RECT places[] = {{-4, -4, 644, 484}, {10, 20, 410, 320}, {-4, -4, 644, 484}, {10, 20, 410, 320}};
    for (size_t i = 1; i < std::size(places); ++i) {
        ASSERT_TRUE(PumpUntil([&] {
            XWindowAttributes a;
            XGetWindowAttributes(x, XOf(h), &a);
            return a.x == places[i - 1].left && a.width == places[i - 1].right - places[i - 1].left;
        })) << "step " << i;
        const RECT& to = places[i];
        XMoveResizeWindow(x, XOf(h), to.left, to.top, to.right - to.left, to.bottom - to.top);
        XSync(x, False);
        RECT rc{};
        EXPECT_TRUE(PumpUntil([&] {
            GetWindowRect(h, &rc);
            return EqualRect(&rc, &to);
        })) << "step " << i << ": " << rc.left << "," << rc.top << " " << rc.right << "," << rc.bottom;
    }
}

TEST_F(XWindows, AnotherProgramsSizeOvertakenByTheProgramsOwnPlaceEndsAtTheProgramsPlace) {
    HWND h = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 200, 150);
    ASSERT_TRUE(PumpUntil([&] { return Viewable(h); }));
    // Another program sizes the window; before the program has read that, it
    // asks a place of its own, which the server applies after the size.
    XMoveResizeWindow(x, XOf(h), 300, 250, 220, 160);
    XSync(x, False);
    SetWindowPos(h, nullptr, 40, 30, 320, 240, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(PumpUntil([&] {
        XWindowAttributes a;
        XGetWindowAttributes(x, XOf(h), &a);
        return a.x == 40 && a.y == 30 && a.width == 320 && a.height == 240;
    }));
    // Both notices read, the platform's window is where the server has it.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (std::chrono::steady_clock::now() < end) {
        Pump();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    RECT rc{};
    GetWindowRect(h, &rc);
    EXPECT_EQ(rc.left, 40);
    EXPECT_EQ(rc.top, 30);
    EXPECT_EQ(rc.right, 360);
    EXPECT_EQ(rc.bottom, 270);
}

// A window that can be sized and the smallest size it answers.
POINT gSmallest{400, 300};
LRESULT CALLBACK SmallestProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_GETMINMAXINFO) {
        ((MINMAXINFO*)l)->ptMinTrackSize = gSmallest;
        return 0;
    }
    return DefWindowProcW(h, m, w, l);
}

// The manager is told the smallest size the window answers, again when it
// changes; a smaller size the manager gives anyway is taken as it is: the
// window is laid out at it and asks nothing back.
TEST_F(XWindows, TheManagerKnowsTheSmallestSizeAndASmallerOneItGivesIsTaken) {
    static const bool registered = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = SmallestProc;
        wc.lpszClassName = L"SmallestSize";
        return RegisterClassW(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    gSmallest = POINT{400, 300};
    HWND h = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 500, 400, nullptr, 0, L"SmallestSize");
    ASSERT_TRUE(PumpUntil([&] { return Viewable(h); }));
    auto smallestOnServer = [&] {
        XSizeHints hints{};
        long supplied = 0;
        if (!XGetWMNormalHints(x, XOf(h), &hints, &supplied) || !(hints.flags & PMinSize)) return std::pair(0, 0);
        return std::pair(hints.min_width, hints.min_height);
    };
    EXPECT_EQ(smallestOnServer(), std::pair(400, 300));
    // The frame grew (a bar more): the manager hears of it.
    gSmallest = POINT{450, 320};
    InvalidateRect(h, nullptr, TRUE);
    EXPECT_TRUE(PumpUntil([&] { return smallestOnServer() == std::pair(450, 320); }))
        << smallestOnServer().first << " x " << smallestOnServer().second;

    // The test's connection manages the windows from here on: the
    // program's requests come to it and are not carried out.
    XSelectInput(x, DefaultRootWindow(x), SubstructureRedirectMask);
    XSync(x, False);
    XMoveResizeWindow(x, XOf(h), 120, 110, 260, 180);
    XSync(x, False);
    RECT rc{};
    EXPECT_TRUE(PumpUntil([&] {
        GetWindowRect(h, &rc);
        return rc.left == 120 && rc.top == 110 && rc.right == 380 && rc.bottom == 290;
    })) << rc.left << "," << rc.top << " " << rc.right << "," << rc.bottom;
    // Its client area is what that size leaves inside the frame.
    RECT client{}, around{0, 0, 0, 0};
    GetClientRect(h, &client);
    around = client;
    AdjustWindowRectEx(&around, WS_OVERLAPPEDWINDOW, FALSE, 0);
    EXPECT_EQ(around.right - around.left, 260);
    EXPECT_EQ(around.bottom - around.top, 180);
    // The window asks for no other size.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
    while (std::chrono::steady_clock::now() < end) {
        Pump();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    XSync(x, False);
    int asked = 0;
    while (XPending(x)) {
        XEvent ev;
        XNextEvent(x, &ev);
        if (ev.type == ConfigureRequest && ev.xconfigurerequest.window == XOf(h)) ++asked;
    }
    EXPECT_EQ(asked, 0) << "the program asked the manager for another size";
    XWindowAttributes a{};
    XGetWindowAttributes(x, XOf(h), &a);
    EXPECT_EQ(a.width, 260);
    EXPECT_EQ(a.height, 180);
    XSelectInput(x, DefaultRootWindow(x), 0);
    XSync(x, False);
    gSmallest = POINT{400, 300};
}

TEST_F(XWindows, AProgramsOwnCursorIsShownWithItsHotSpot) {
    BITMAPINFO bi = tgdi::TopDownDib32(16, 16);
    void* bits = nullptr;
    HBITMAP color = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    for (int i = 0; i < 16 * 16; ++i) ((uint32_t*)bits)[i] = 0xFFFF0000;  // opaque red
    HBITMAP mask = CreateBitmap(16, 16, 1, 1, nullptr);
    ICONINFO info{FALSE, 3, 5, mask, color};
    HCURSOR cursor = (HCURSOR)CreateIconIndirect(&info);
    ASSERT_NE(cursor, nullptr);
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = L"CursorTestWindow";
    wc.hCursor = cursor;
    ASSERT_TRUE(RegisterClassW(&wc));
    HWND h = Make(WS_POPUP | WS_VISIBLE, 200, 200, 100, 100, nullptr, 0, L"CursorTestWindow");
    ASSERT_TRUE(PumpUntil([&] { return Viewable(h); }));
    XWarpPointer(x, None, DefaultRootWindow(x), 0, 0, 0, 0, 250, 250);
    XSync(x, False);
    XFixesCursorImage* image = nullptr;
    EXPECT_TRUE(PumpUntil([&] {
        if (image) XFree(image);
        image = XFixesGetCursorImage(x);
        return image && image->width == 16 && image->xhot == 3 && image->yhot == 5;
    }));
    if (image) {
        EXPECT_EQ(image->pixels[0] & 0xFFFFFFFF, 0xFFFF0000u);
        XFree(image);
    }
    DestroyWindow(h);
    DeleteObject(color);
    DeleteObject(mask);
}

}  // namespace

namespace {

// Shows its window again while it is being destroyed, as a handler that
// lays out or restores its frame on the way out may.
LRESULT CALLBACK ShownOnDestroy(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_DESTROY) ShowWindow(h, SW_SHOWNA);
    return DefWindowProcW(h, m, w, l);
}

// The server's windows under the root.
unsigned RootChildren(Display* x) {
    ::Window root, parent, *children = nullptr;
    unsigned n = 0;
    XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &n);
    if (children) XFree(children);
    return n;
}

}  // namespace

// A top-level window that is gone leaves no window on the server: shown
// again during its destruction, or taken into another window first.
TEST_F(XWindows, AWindowThatIsGoneLeavesNoServerWindow) {
    static const bool registered = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = ShownOnDestroy;
        wc.lpszClassName = L"ShownOnDestroy";
        return RegisterClassW(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    HWND frame = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 200);
    ASSERT_TRUE(PumpUntil([&] { return Viewable(frame); }));
    XSync(x, False);
    const unsigned before = RootChildren(x);
    struct Case {
        const char* what;
        const wchar_t* cls;
        bool intoFrame;
    };
    const Case cases[] = {
        {"shown again while destroyed", L"ShownOnDestroy", false},
        {"taken into a window, then destroyed", kClass, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND popup = Make(WS_POPUP | WS_VISIBLE, 120, 120, 80, 40, frame, 0, c.cls);
        ASSERT_TRUE(PumpUntil([&] { return Viewable(popup); }));
        const ::Window server = XOf(popup);
        if (c.intoFrame) {
            SetWindowLongW(popup, GWL_STYLE, WS_CHILD | WS_VISIBLE);
            SetParent(popup, frame);
            Pump();
        }
        DestroyWindow(popup);
        Pump();
        XSync(x, False);
        EXPECT_EQ(0u, TavGetDisplayWindow(popup));
        EXPECT_EQ(before, RootChildren(x)) << "server window " << server << " stays";
    }
}
