// Cursors and the caret.
#include "input_fixture.h"

using namespace itest;

namespace {

// Moves the mouse, cursor and caret through the public calls, then reads the outcome back from the
// cursor state, the message log and screen pixels. The show count, the clip rectangle and the
// caret outlive a single call, so the tests bring each back to its starting state before they end.
class CursorTest : public InputTest {};

TEST_F(CursorTest, SystemCursorsAreSharedAndSetOverTheFrame) {
    HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(LoadCursorW(nullptr, IDC_ARROW), arrow);
    EXPECT_NE(LoadCursorW(nullptr, IDC_WAIT), arrow);
    EXPECT_EQ(LoadCursorW(nullptr, MAKEINTRESOURCEW(1)), nullptr);
    ICONINFO ii{};
    ASSERT_TRUE(GetIconInfo(LoadCursorW(nullptr, IDC_IBEAM), &ii));
    EXPECT_FALSE(ii.fIcon);
    EXPECT_EQ(ii.xHotspot, 15u);
    // GetIconInfo hands out bitmaps that the caller owns, so they are deleted although the shared
    // cursor itself must not be.
    if (ii.hbmMask) DeleteObject(ii.hbmMask);
    if (ii.hbmColor) DeleteObject(ii.hbmColor);

    HWND h = Top(100, 100, 300, 200);
    RECT wr;
    GetWindowRect(h, &wr);
    struct Case {
        POINT pt;
        LPCWSTR cursor;
    };
    // The right and bottom of a window rectangle lie one past its last pixel, so the border points
    // there step back by 1.
    const Case cases[] = {
        {At(h, 20, 20), IDC_IBEAM},                           // the class cursor
        {POINT{wr.left + 1, (wr.top + wr.bottom) / 2}, IDC_SIZEWE},  // left border
        {POINT{(wr.left + wr.right) / 2, wr.bottom - 1}, IDC_SIZENS},
        {POINT{wr.right - 1, wr.bottom - 1}, IDC_SIZENWSE},
        {POINT{wr.left + 60, wr.top + 10}, IDC_ARROW},        // caption
    };
    for (const Case& c : cases) {
        Move(c.pt);
        EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, c.cursor)) << c.pt.x << "," << c.pt.y;
    }
    // ShowCursor returns the new count, and the cursor shows only while it is at least 0: hiding
    // takes 0 to -1, and the later show restores 0.
    EXPECT_EQ(ShowCursor(FALSE), -1);
    CURSORINFO ci{};
    ci.cbSize = sizeof(ci);
    GetCursorInfo(&ci);
    EXPECT_EQ(ci.flags, 0u);
    EXPECT_EQ(ShowCursor(TRUE), 0);
}

TEST_F(CursorTest, SetCursorPosMovesTheMouseAndClipLimitsIt) {
    HWND h = Top(100, 100, 300, 200);
    Log().clear();
    POINT p = At(h, 30, 40);
    SetCursorPos(p.x, p.y);
    POINT now;
    GetCursorPos(&now);
    EXPECT_EQ(now.x, p.x);
    Pump();
    EXPECT_EQ(Got(h, WM_MOUSEMOVE).size(), 1u);
    RECT clip{0, 0, 50, 50};
    ClipCursor(&clip);
    // The clip's right edge is exclusive: x 500 is held to 49, while y 10 already lies inside.
    SetCursorPos(500, 10);
    GetCursorPos(&now);
    EXPECT_EQ(now.x, 49);
    ClipCursor(nullptr);
    SetCursorPos(5000, 5000);
    GetCursorPos(&now);
    EXPECT_EQ(now.x, 1919);
    EXPECT_EQ(now.y, 1079);
}

TEST_F(CursorTest, CaretShowsNestsBlinksAndInvertsPixels) {
    HWND h = Top(100, 100, 300, 200, kDbl, WS_POPUP);
    Pump();
    ASSERT_TRUE(CreateCaret(h, nullptr, 2, 10));
    EXPECT_FALSE(TavIsCaretDrawn());  // created hidden
    SetCaretPos(5, 6);
    auto pixel = [&] {
        POINT p = At(h, 5, 6);
        return TavGetScreenPixel(p.x, p.y);
    };
    COLORREF before = pixel();
    ASSERT_TRUE(ShowCaret(h));
    EXPECT_TRUE(TavIsCaretDrawn());
    // Drawing the caret flips all 24 colour bits, so flipping them again gives back the old pixel.
    EXPECT_EQ(pixel(), before ^ 0xFFFFFF);
    GUITHREADINFO gi{};
    gi.cbSize = sizeof(gi);
    ASSERT_TRUE(GetGUIThreadInfo(GetCurrentThreadId(), &gi));
    EXPECT_EQ(gi.hwndCaret, h);
    EXPECT_EQ(gi.rcCaret.left, 5);
    // The bottom is the caret's y plus its height, 6 + 10.
    EXPECT_EQ(gi.rcCaret.bottom, 16);

    // It blinks with the clock.
    TavAdvanceClock(GetCaretBlinkTime());
    Pump();
    EXPECT_FALSE(TavIsCaretDrawn());
    EXPECT_EQ(pixel(), before);
    TavAdvanceClock(GetCaretBlinkTime());
    Pump();
    EXPECT_TRUE(TavIsCaretDrawn());

    // Hide and show nest.
    HideCaret(h);
    HideCaret(h);
    // Two hides are outstanding, so this show leaves one and the caret stays off.
    ShowCaret(h);
    EXPECT_FALSE(TavIsCaretDrawn());
    ShowCaret(h);
    EXPECT_TRUE(TavIsCaretDrawn());
    EXPECT_FALSE(ShowCaret(Top(500, 100, 50, 50)));  // not the caret's window
    ASSERT_TRUE(DestroyCaret());
    // Destroying a caret that is drawn must also restore the pixels beneath it.
    EXPECT_EQ(pixel(), before);
    EXPECT_FALSE(DestroyCaret());
    // A destroyed window takes its caret along.
    CreateCaret(h, nullptr, 1, 1);
    DestroyWindow(h);
    EXPECT_FALSE(DestroyCaret());
}

}  // namespace
