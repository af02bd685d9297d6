// The display seam: what a display is told about top-level windows, their
// surfaces (made by the display when it asks), and mouse pass-through of
// layered windows.

#include "tests/platform/user/window_fixture.h"
#include "platform/gdi/src/gdi_internal.h"

using namespace wtest;

namespace {

// Checks what the display side is given for top-level windows. One test records the listener's
// events across a window's life. Two read pixels from a window's surface, first an ordinary one
// and then one supplied by a surface maker, resizing in between to see that the drawing survives.
// The last compares hit testing over the drawn and the keyed half of a layered window. Listener
// and maker are set for the whole program, so each test that installs one takes it out again.
struct Event {
    HWND hwnd;
    UINT event;
    RECT rc;
};

// Data is the test's own vector. An event that comes without a rectangle is stored with an
// all-zero one.
void CALLBACK Listen(HWND h, UINT e, const RECT* rc, void* data) {
    ((std::vector<Event>*)data)->push_back(Event{h, e, rc ? *rc : RECT{}});
}

TEST_F(WindowTest, DisplayListenerFollowsTopLevelWindows) {
    std::vector<Event> events;
    TavSetDisplayListener(Listen, &events);
    HWND h = Make(WS_POPUP, 10, 20, 30, 40, nullptr, WS_EX_NOACTIVATE);
    HWND child = Make(WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, h);
    // With a colour set, the WM_PAINT handled in Pump really draws, which is what brings the
    // damage event.
    Colours() = {{h, RGB(9, 8, 7)}};
    ShowWindow(h, SW_SHOWNOACTIVATE);
    Pump();
    SetWindowPos(h, nullptr, 50, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(h, SW_HIDE);
    DestroyWindow(h);
    // The listener holds a pointer to the local events, so it must be gone before this function
    // returns. It stays on through DestroyWindow to catch the last event.
    TavSetDisplayListener(nullptr, nullptr);
    auto has = [&](UINT e) {
        return std::any_of(events.begin(), events.end(), [&](const Event& x) { return x.hwnd == h && x.event == e; });
    };
    EXPECT_TRUE(has(TAV_DISPLAY_SHOWN));
    EXPECT_TRUE(has(TAV_DISPLAY_DAMAGED));
    EXPECT_TRUE(has(TAV_DISPLAY_MOVED));
    EXPECT_TRUE(has(TAV_DISPLAY_HIDDEN));
    EXPECT_TRUE(has(TAV_DISPLAY_DESTROYED));
    // Only top-level windows are reported.
    EXPECT_TRUE(std::none_of(events.begin(), events.end(), [&](const Event& x) { return x.hwnd == child; }));
    auto moved = std::find_if(events.begin(), events.end(), [&](const Event& x) { return x.event == TAV_DISPLAY_MOVED; });
    ASSERT_NE(moved, events.end());
    EXPECT_EQ(moved->rc.left, 50);
    // Top 60 plus the unchanged height of 40: the move event carries the new rectangle in screen
    // coordinates.
    EXPECT_EQ(moved->rc.bottom, 100);
}

TEST_F(WindowTest, SurfaceHoldsTheWindowsPixels) {
    HWND h = Make(WS_POPUP | WS_VISIBLE, 10, 10, 30, 20, nullptr, WS_EX_NOACTIVATE);
    HWND child = Make(WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, h);
    Colours() = {{h, RGB(200, 0, 0)}};
    InvalidateRect(h, nullptr, TRUE);
    Pump();
    HBITMAP s = TavGetWindowSurface(h);
    ASSERT_TRUE(s);
    EXPECT_EQ(TavGetWindowSurface(child), nullptr);
    BITMAP bm{};
    GetObjectW(s, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmWidth, 30);
    EXPECT_EQ(bm.bmHeight, 20);
    HDC mem = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mem, s);
    // The point lies outside the 5 by 5 child, which has no colour of its own.
    EXPECT_EQ(GetPixel(mem, 20, 10), RGB(200, 0, 0));
    // A bitmap can be in only one memory DC at a time, so it is taken out here before it is
    // selected into another below.
    SelectObject(mem, old);
    DeleteDC(mem);
    // Growing keeps what was drawn.
    SetWindowPos(h, nullptr, 0, 0, 60, 40, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    // Fetched again because the resize may have replaced the bitmap. SWP_NOREDRAW keeps the window
    // from repainting, so the red found below must have been carried over.
    s = TavGetWindowSurface(h);
    GetObjectW(s, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmWidth, 60);
    mem = CreateCompatibleDC(nullptr);
    old = SelectObject(mem, s);
    EXPECT_EQ(GetPixel(mem, 20, 10), RGB(200, 0, 0));
    SelectObject(mem, old);
    DeleteDC(mem);
}

// Each surface the maker handed out, with its pixel memory, in order of making. The list outlives
// a test, so its user clears it first.
std::vector<std::pair<HBITMAP, uint32_t*>>& Made() {
    static std::vector<std::pair<HBITMAP, uint32_t*>> made;
    return made;
}
HBITMAP MakeDibSurface(HWND, int cx, int cy) {
    BITMAPINFO bi = tgdi::TopDownDib32(cx, cy);
    void* bits = nullptr;
    HBITMAP b = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    Made().push_back({b, (uint32_t*)bits});
    return b;
}

TEST_F(WindowTest, TheDisplaysSurfacesAreTheOnesWindowsDrawInto) {
    Made().clear();
    TavSetSurfaceMaker(MakeDibSurface);
    HWND h = Make(WS_POPUP | WS_VISIBLE, 10, 10, 30, 20, nullptr, WS_EX_NOACTIVATE);
    Colours() = {{h, RGB(0, 0, 200)}};
    InvalidateRect(h, nullptr, TRUE);
    Pump();
    ASSERT_EQ(Made().size(), 1u);
    EXPECT_EQ(TavGetWindowSurface(h), Made()[0].first);
    // Row 10, column 20 of a 30 pixel wide surface is element 320. The mask drops the top byte,
    // which holds no colour.
    EXPECT_EQ(Made()[0].second[10 * 30 + 20] & 0xFFFFFF, 0x0000C8u);  // blue in B,G,R order
    // A new size asks again and keeps what was drawn.
    SetWindowPos(h, nullptr, 0, 0, 60, 40, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    TavGetWindowSurface(h);
    ASSERT_EQ(Made().size(), 2u);
    EXPECT_EQ(TavGetWindowSurface(h), Made()[1].first);
    // The same point in the new surface: rows are now 60 pixels long, so it is element 620.
    EXPECT_EQ(Made()[1].second[10 * 60 + 20] & 0xFFFFFF, 0x0000C8u);
    // Without the maker, ordinary surfaces again.
    TavSetSurfaceMaker(nullptr);
    SetWindowPos(h, nullptr, 0, 0, 50, 30, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    TavGetWindowSurface(h);
    // Still two: the resize to 50 by 30 did not go through MakeDibSurface.
    EXPECT_EQ(Made().size(), 2u);
}

TEST_F(WindowTest, LayeredWindowsLetTheMouseThroughWhereTheyAreEmpty) {
    HWND below = Make(WS_POPUP | WS_VISIBLE, 900, 100, 40, 40, nullptr, WS_EX_NOACTIVATE);
    HWND keyed = Make(WS_POPUP | WS_VISIBLE, 900, 100, 40, 40, nullptr, WS_EX_NOACTIVATE | WS_EX_LAYERED);
    const COLORREF key = RGB(255, 0, 255);
    OnMessage() = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
        if (m != WM_PAINT || h != keyed) return false;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        RECT all{0, 0, 40, 40}, left{0, 0, 20, 40};
        HBRUSH k = CreateSolidBrush(key), solid = CreateSolidBrush(RGB(0, 128, 0));
        // The key colour goes over everything first, then the left 20 columns turn solid, leaving
        // x from 20 to 39 keyed.
        FillRect(dc, &all, k);
        FillRect(dc, &left, solid);
        DeleteObject(k);
        DeleteObject(solid);
        EndPaint(h, &ps);
        return true;
    };
    // Without attributes a layered window is neither seen nor hit.
    EXPECT_EQ(WindowFromPoint(POINT{910, 110}), below);
    SetLayeredWindowAttributes(keyed, key, 255, LWA_COLORKEY);
    InvalidateRect(keyed, nullptr, TRUE);
    Pump();
    EXPECT_EQ(WindowFromPoint(POINT{910, 110}), keyed);
    // Screen x 930 is column 30 of the window, in the keyed half, so the hit falls to the window
    // below; 910 is column 10, in the solid half.
    EXPECT_EQ(WindowFromPoint(POINT{930, 110}), below);
    EXPECT_EQ(TavGetScreenPixel(910, 110), RGB(0, 128, 0));
}

}  // namespace
