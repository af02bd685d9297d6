// Window surfaces: what a resized window keeps and clears, what a window
// made hidden shows when it is shown, and what a per-pixel layered update
// with a dirty rectangle takes from its source.
#include "tests/platform/user/window_fixture.h"
#include "user/display.h"
#include "user/screenpeek.h"

#include <cstdint>
#include <vector>

using namespace wtest;

namespace {

// A 32-bit top-down DIB section of one colour (alpha included).
HBITMAP Dib(int cx, int cy, uint32_t pixel) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = cx;
    bi.bmiHeader.biHeight = -cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (dib)
        for (int i = 0; i < cx * cy; ++i) static_cast<uint32_t*>(bits)[i] = pixel;
    return dib;
}

// The pixels of a window's surface, alpha included, row by row.
std::vector<uint32_t> SurfaceOf(HWND hwnd) {
    HBITMAP surface = TavGetWindowSurface(hwnd);
    BITMAP bm{};
    if (!surface || !GetObjectW(surface, sizeof(bm), &bm)) return {};
    std::vector<uint32_t> px((size_t)bm.bmWidth * bm.bmHeight);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = bm.bmWidth;
    bi.bmiHeader.biHeight = -bm.bmHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    HDC screen = GetDC(nullptr);
    const int rows = GetDIBits(screen, surface, 0, bm.bmHeight, px.data(), &bi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return rows == bm.bmHeight ? px : std::vector<uint32_t>();
}

// Puts a source of one colour on the window with an optional dirty
// rectangle; the source is `cx` x `cy` and its (0, 0) lies at `from`
// in the window.
BOOL Put(HWND hwnd, SIZE size, uint32_t pixel, int cx, int cy, POINT from, const RECT* dirty) {
    HBITMAP dib = Dib(cx, cy, pixel);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, dib);
    POINT src{-from.x, -from.y};
    BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    UPDATELAYEREDWINDOWINFO info{sizeof(info), nullptr, nullptr, &size, dc, &src, 0, &bf, ULW_ALPHA, dirty};
    const BOOL done = UpdateLayeredWindowIndirect(hwnd, &info);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(dib);
    return done;
}

using WindowSurface = WindowTest;
using LayeredSurface = WindowTest;

TEST_F(WindowSurface, AResizedWindowKeepsItsTopLeftAndIsClearElsewhere) {
    // A large window drawn white and destroyed leaves its memory to the
    // next surfaces of about its size.
    HWND big = Make(WS_POPUP | WS_VISIBLE, 0, 0, 320, 240, nullptr, WS_EX_NOACTIVATE);
    HDC dc = GetWindowDC(big);
    PatBlt(dc, 0, 0, 320, 240, WHITENESS);
    ReleaseDC(big, dc);
    DestroyWindow(big);
    HWND h = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 80, nullptr, WS_EX_NOACTIVATE);
    dc = GetWindowDC(h);
    PatBlt(dc, 0, 0, 100, 80, WHITENESS);
    SetPixel(dc, 99, 79, RGB(1, 2, 3));
    ReleaseDC(h, dc);
    for (SIZE size : {SIZE{300, 230}, SIZE{60, 50}, SIZE{120, 90}}) {
        SCOPED_TRACE(size.cx);
        const std::vector<uint32_t> before = SurfaceOf(h);
        BITMAP bm{};
        GetObjectW(TavGetWindowSurface(h), sizeof(bm), &bm);
        SetWindowPos(h, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
        const std::vector<uint32_t> px = SurfaceOf(h);
        ASSERT_EQ(px.size(), (size_t)size.cx * size.cy);
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x) {
                const uint32_t kept =
                    x < bm.bmWidth && y < bm.bmHeight ? before[(size_t)y * bm.bmWidth + x] & 0x00FFFFFFu : 0u;
                ASSERT_EQ(px[(size_t)y * size.cx + x] & 0x00FFFFFFu, kept) << x << "," << y;
            }
    }
}

// A window made hidden and shown later, by any of the ways that show one,
// shows a clear surface of its size until it draws: not what lies under it.
TEST_F(WindowSurface, AWindowMadeHiddenShowsClearWhenItIsShown) {
    const COLORREF under = RGB(200, 30, 40);
    HWND below = Make(WS_POPUP | WS_VISIBLE, 580, 480, 120, 100, nullptr, WS_EX_NOACTIVATE);
    Colours() = {{below, under}};
    InvalidateRect(below, nullptr, TRUE);
    Pump();
    const struct {
        const char* way;
        void (*show)(HWND);
    } ways[] = {
        {"ShowWindow", [](HWND h) { ShowWindow(h, SW_SHOWNOACTIVATE); }},
        {"SetWindowLong", [](HWND h) { SetWindowLongW(h, GWL_STYLE, GetWindowLongW(h, GWL_STYLE) | WS_VISIBLE); }},
        {"WM_SETREDRAW", [](HWND h) { SendMessageW(h, WM_SETREDRAW, TRUE, 0); }},
    };
    for (const auto& way : ways)
        for (bool moved : {false, true}) {
            SCOPED_TRACE(way.way);
            SCOPED_TRACE(moved ? "moved while hidden" : "shown where it was made");
            HWND h = moved ? Make(WS_POPUP, 600, 500, 40, 30, nullptr, WS_EX_NOACTIVATE)
                           : Make(WS_POPUP, 610, 505, 60, 50, nullptr, WS_EX_NOACTIVATE);
            ASSERT_NE(h, nullptr);
            // Moved and grown while hidden: the surface follows.
            if (moved) SetWindowPos(h, nullptr, 610, 505, 60, 50, SWP_NOZORDER | SWP_NOACTIVATE);
            TavComposeScreen(nullptr);
            EXPECT_EQ(TavPeekScreenPixel(615, 510), under);
            way.show(h);
            ASSERT_TRUE(IsWindowVisible(h));
            TavComposeScreen(nullptr);
            EXPECT_EQ(TavPeekScreenPixel(615, 510), RGB(0, 0, 0));
            EXPECT_EQ(TavPeekScreenPixel(665, 550), RGB(0, 0, 0));
            EXPECT_EQ(TavPeekScreenPixel(605, 510), under);
            DestroyWindow(h);
        }
}

TEST_F(LayeredSurface, ADirtyRectangleTakesOnlyThatPartAndANewSizeTakesAll) {
    HWND h = Make(WS_POPUP, 300, 300, 40, 30, nullptr, WS_EX_NOACTIVATE | WS_EX_LAYERED);
    ShowWindow(h, SW_SHOWNOACTIVATE);
    const uint32_t red = 0xFFFF0000u, blue = 0x800000FFu;
    // A new window is transparent; a dirty part of it takes its pixels
    // from the source at that place, even a source smaller than the window.
    const RECT strip{30, 0, 40, 30};
    ASSERT_TRUE(Put(h, SIZE{40, 30}, blue, 10, 30, POINT{30, 0}, &strip));
    std::vector<uint32_t> px = SurfaceOf(h);
    ASSERT_EQ(px.size(), 40u * 30u);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(px[(size_t)y * 40 + x], x >= 30 ? blue : 0u) << x << "," << y;

    ASSERT_TRUE(Put(h, SIZE{40, 30}, red, 40, 30, POINT{0, 0}, nullptr));
    const RECT dirty{5, 6, 15, 20}, beyond{35, 25, 90, 90};
    ASSERT_TRUE(Put(h, SIZE{40, 30}, blue, 40, 30, POINT{0, 0}, &dirty));
    ASSERT_TRUE(Put(h, SIZE{40, 30}, blue, 40, 30, POINT{0, 0}, &beyond));
    px = SurfaceOf(h);
    ASSERT_EQ(px.size(), 40u * 30u);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const POINT p{x, y};
            const bool in = PtInRect(&dirty, p) || PtInRect(&beyond, p);
            ASSERT_EQ(px[(size_t)y * 40 + x], in ? blue : red) << x << "," << y;
        }
    // A new size: the whole source, whatever the dirty rectangle says.
    ASSERT_TRUE(Put(h, SIZE{50, 30}, blue, 50, 30, POINT{0, 0}, &dirty));
    px = SurfaceOf(h);
    ASSERT_EQ(px.size(), 50u * 30u);
    for (uint32_t p : px) ASSERT_EQ(p, blue);
}

}  // namespace
