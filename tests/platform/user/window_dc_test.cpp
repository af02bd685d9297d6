// Window DCs lent by GetDC and BeginPaint and taken back by ReleaseDC and
// EndPaint: each starts as a new DC, and a released one is refused.

#include "tests/platform/user/window_fixture.h"
#include "user/screenpeek.h"

#include <functional>

using namespace wtest;

namespace {

class WindowDCTest : public WindowTest {};

TEST_F(WindowDCTest, AReleasedDCIsRefusedAndTheNextStartsFresh) {
    HWND top = Make(WS_POPUP | WS_VISIBLE, 300, 600, 60, 40, nullptr, WS_EX_NOACTIVATE);
    Pump();
    HDC first = GetDC(top);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(WindowFromDC(first), top);
    // Everything a caller may change.
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    HPEN pen = CreatePen(PS_SOLID, 3, RGB(4, 5, 6));
    SelectObject(first, brush);
    SelectObject(first, pen);
    SetBkColor(first, RGB(7, 8, 9));
    SetTextColor(first, RGB(10, 11, 12));
    SetBkMode(first, TRANSPARENT);
    SetROP2(first, R2_NOT);
    SetMapMode(first, MM_ANISOTROPIC);
    SetViewportOrgEx(first, 5, 5, nullptr);
    IntersectClipRect(first, 0, 0, 10, 10);
    SaveDC(first);
    EXPECT_EQ(ReleaseDC(top, first), 1);

    // Released: no DC any more, and not released twice.
    EXPECT_EQ(GetObjectType(first), 0u);
    EXPECT_EQ(SetBkColor(first, RGB(0, 0, 0)), CLR_INVALID);
    EXPECT_EQ(WindowFromDC(first), nullptr);
    EXPECT_EQ(ReleaseDC(top, first), 0);
    EXPECT_FALSE(DeleteObject(first));
    // Its selections were let go: the brush and pen go at once.
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_EQ(GetObjectType(brush), 0u);
    EXPECT_EQ(GetObjectType(pen), 0u);

    // A few DCs later, each starts from the defaults and reaches the whole
    // client area.
    for (int round = 0; round < 3; ++round) {
        HDC dc = GetDC(top);
        ASSERT_NE(dc, nullptr);
        EXPECT_EQ(GetObjectType(dc), (DWORD)OBJ_DC);
        EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
        EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
        EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
        EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
        EXPECT_EQ(GetBkMode(dc), OPAQUE);
        EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
        EXPECT_EQ(GetMapMode(dc), MM_TEXT);
        POINT org{-1, -1};
        GetViewportOrgEx(dc, &org);
        EXPECT_EQ(org.x, 0);
        EXPECT_EQ(SaveDC(dc), 1);  // no saved state came along
        RestoreDC(dc, -1);
        RECT box{};
        EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
        EXPECT_EQ(box.right, 60);
        EXPECT_EQ(box.bottom, 40);
        RECT all{0, 0, 60, 40};
        HBRUSH fill = CreateSolidBrush(RGB(0, 100 + round, 0));
        FillRect(dc, &all, fill);
        DeleteObject(fill);
        ReleaseDC(top, dc);
        EXPECT_EQ(TavGetScreenPixel(359, 639), RGB(0, 100 + round, 0));
    }
}

// A window's DC given back untouched is lent again whole; its device is
// the screen's as the screen is when it is lent, not when it was made.
TEST_F(WindowDCTest, ADCLentAgainHasTheScreensSettingsOfNow) {
    HWND top = Make(WS_POPUP | WS_VISIBLE, 300, 600, 60, 40, nullptr, WS_EX_NOACTIVATE);
    Pump();
    int width, height, bits, dpi;
    TavGetScreenSettings(&width, &height, &bits, &dpi);
    HDC first = GetDC(top);
    ASSERT_EQ(GetDeviceCaps(first, BITSPIXEL), bits);
    ReleaseDC(top, first);
    struct Setting {
        int bits, dpi;
    };
    for (const Setting& s : {Setting{16, dpi}, Setting{bits, 120}, Setting{bits, dpi}}) {
        TavSetScreenSettings(width, height, s.bits, s.dpi);
        HDC dc = GetDC(top);
        EXPECT_EQ(dc, first) << "lent again whole";
        EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), s.bits);
        EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), s.dpi);
        ReleaseDC(top, dc);
    }
    TavSetScreenSettings(width, height, bits, dpi);
}

void CALLBACK CountDamage(HWND, UINT event, const RECT*, void* data) {
    if (event == TAV_DISPLAY_DAMAGED) ++*(int*)data;
}

// A DC kept by its caller from one use to the next serves while nothing it
// depends on changed; after a change it is released and a new DC reaches
// the window where it is now. What it draws is shown on the display at once.
TEST_F(WindowDCTest, AKeptDCServesUntilItsWindowOrItChanges) {
    HWND top = Make(WS_POPUP | WS_VISIBLE, 300, 600, 80, 60, nullptr, WS_EX_NOACTIVATE);
    HWND child = Make(WS_CHILD | WS_VISIBLE, 10, 10, 30, 20, top);
    Pump();
    struct Case {
        const char* name;
        std::function<void(HDC)> change;  // none: the DC serves on
    };
    const Case cases[] = {
        {"nothing changed", nullptr},
        {"the child moved", [&](HDC) { SetWindowPos(child, nullptr, 20, 15, 0, 0, SWP_NOSIZE | SWP_NOZORDER); }},
        {"the child sized", [&](HDC) { SetWindowPos(child, nullptr, 0, 0, 40, 25, SWP_NOMOVE | SWP_NOZORDER); }},
        {"the top-level window sized",
         [&](HDC) { SetWindowPos(top, nullptr, 0, 0, 90, 70, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE); }},
        {"the child hidden and shown",
         [&](HDC) {
             ShowWindow(child, SW_HIDE);
             ShowWindow(child, SW_SHOWNA);
         }},
        {"the DC's state changed", [&](HDC dc) { SetBkColor(dc, RGB(1, 2, 3)); }},
        {"the DC released", [&](HDC dc) { ReleaseDC(child, dc); }},
    };
    int damaged = 0;
    TavSetDisplayListener(CountDamage, &damaged);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pump();
        HDC kept = TavKeepWindowDC(child, nullptr);
        ASSERT_NE(kept, nullptr);
        ASSERT_EQ(TavKeepWindowDC(child, kept), kept);
        if (c.change) c.change(kept);
        HDC next = TavKeepWindowDC(child, kept);
        ASSERT_NE(next, nullptr);
        if (!c.change) EXPECT_EQ(next, kept);
        else if (next == kept) EXPECT_EQ(GetObjectType(kept), (DWORD)OBJ_DC) << "released and lent again whole";
        EXPECT_EQ(WindowFromDC(next), child);
        EXPECT_EQ(GetBkColor(next), RGB(255, 255, 255));
        // It reaches the child where the child is now, and the display
        // learns of the drawing before the DC is released.
        RECT all{0, 0, 100, 100};
        HBRUSH fill = CreateSolidBrush(RGB(0, 120, 0));
        FillRect(next, &all, fill);
        DeleteObject(fill);
        damaged = 0;
        TavShowWindowDC(next);
        EXPECT_EQ(damaged, 1);
        RECT place;
        GetWindowRect(child, &place);
        EXPECT_EQ(TavGetScreenPixel(place.left, place.top), RGB(0, 120, 0));
        EXPECT_EQ(TavGetScreenPixel(place.right - 1, place.bottom - 1), RGB(0, 120, 0));
        EXPECT_NE(TavGetScreenPixel(place.right, place.bottom), RGB(0, 120, 0));
        EXPECT_EQ(ReleaseDC(child, next), 1);
    }
    TavSetDisplayListener(nullptr, nullptr);
}

TEST_F(WindowDCTest, APaintDCIsLimitedToItsUpdateThoughTheDCBeforeWasNot) {
    HWND top = Make(WS_POPUP | WS_VISIBLE, 400, 600, 60, 40, nullptr, WS_EX_NOACTIVATE);
    Pump();
    // A whole-window DC first, then a paint of one small rectangle: the
    // paint's DC reaches no further than that rectangle.
    HDC dc = GetDC(top);
    RECT all{0, 0, 60, 40};
    FillRect(dc, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
    ReleaseDC(top, dc);
    RECT part{10, 10, 20, 20};
    ValidateRect(top, nullptr);
    InvalidateRect(top, &part, FALSE);
    PAINTSTRUCT ps;
    HDC paint = BeginPaint(top, &ps);
    FillRect(paint, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    EndPaint(top, &ps);
    EXPECT_EQ(GetObjectType(paint), 0u);
    EXPECT_EQ(TavGetScreenPixel(415, 615), RGB(255, 255, 255));
    EXPECT_EQ(TavGetScreenPixel(405, 605), RGB(0, 0, 0));
    EXPECT_EQ(TavGetScreenPixel(425, 625), RGB(0, 0, 0));
}

}  // namespace
