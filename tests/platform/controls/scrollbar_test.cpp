// The "ScrollBar" class: SBM_ messages, notifications to the parent with
// the control's handle, the keyboard, mouse tracking and drawing.
#include "controls/controls.h"
#include "tests/platform/controls/controls_fixture.h"

namespace {

using itest::Log;
using itest::OnMessage;

// Adds two helpers to the shared control fixture, which supplies the parent window, the message
// log and the hook that lets a test answer the parent's messages.
class ScrollBarTest : public ctest::ControlTest {
protected:
    // A test that needs a second bar passes its own id, since the default of 5 is then already
    // taken.
    HWND Bar(DWORD style, int x, int y, int cx, int cy, int id = 5) {
        return Control(WC_SCROLLBARW, style, x, y, cx, cy, id);
    }
    // (message, code, position) of the scroll notifications the parent got from bar.
    std::vector<std::tuple<UINT, int, int>> Notes(HWND bar) {
        std::vector<std::tuple<UINT, int, int>> out;
        // Comparing lParam with the handle leaves out notifications from other bars. The position
        // is read as a signed 16-bit value, so negative ones survive. The log is not emptied here,
        // so a test clears it first when earlier scrolling must not count.
        for (auto& r : Log())
            if (r.hwnd == parent && (r.msg == WM_HSCROLL || r.msg == WM_VSCROLL) && (HWND)r.lParam == bar)
                out.emplace_back(r.msg, LOWORD(r.wParam), (short)HIWORD(r.wParam));
        return out;
    }
};

TEST_F(ScrollBarTest, MessagesKeepRangePageAndPosition) {
    HWND h = Bar(SBS_HORZ, 10, 10, 200, 17);
    EXPECT_EQ(SendMessageW(h, SBM_SETRANGE, 0, 50), 0);
    // 70 lies beyond the maximum of 50, so the bar stores 50, as the next call reads back.
    EXPECT_EQ(SendMessageW(h, SBM_SETPOS, 70, TRUE), 0);  // answers the old position
    EXPECT_EQ(SendMessageW(h, SBM_GETPOS, 0, 0), 50);
    int mn = -1, mx = -1;
    SendMessageW(h, SBM_GETRANGE, (WPARAM)&mn, (LPARAM)&mx);
    EXPECT_EQ(mn, 0);
    EXPECT_EQ(mx, 50);
    // The window functions on SB_CTL reach the same state through the messages.
    SCROLLINFO si{sizeof si, SIF_PAGE, 0, 0, 20, 0, 0};
    // With a page the last reachable position is max - page + 1, here 50 - 20 + 1 = 31. Setting
    // only the page therefore pulls the position from 50 down to 31, which is the answer.
    EXPECT_EQ(SetScrollInfo(h, SB_CTL, &si, TRUE), 31);
    EXPECT_EQ(GetScrollPos(h, SB_CTL), 31);
    EXPECT_EQ(SetScrollPos(h, SB_CTL, 3, TRUE), 31);
    SCROLLINFO got{sizeof got, SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(h, SB_CTL, &got));
    EXPECT_EQ(got.nPage, 20u);
    EXPECT_EQ(got.nPos, 3);
    EXPECT_EQ(got.nMax, 50);
    // A range that fits the page keeps the control (only window bars go).
    EXPECT_TRUE(SetScrollRange(h, SB_CTL, 0, 5, TRUE));
    EXPECT_TRUE(IsWindowVisible(h));
    // Arrows: the answer says whether anything changed.
    EXPECT_TRUE(EnableScrollBar(h, SB_CTL, ESB_DISABLE_BOTH));
    // Both arrows are already disabled, so a repeat changes nothing and answers FALSE.
    EXPECT_FALSE(SendMessageW(h, SBM_ENABLE_ARROWS, ESB_DISABLE_BOTH, 0));
    EXPECT_TRUE(SendMessageW(h, SBM_ENABLE_ARROWS, ESB_ENABLE_BOTH, 0));
    EXPECT_TRUE(IsWindowEnabled(h));
}

TEST_F(ScrollBarTest, KeyboardSendsCodesToTheParent) {
    HWND h = Bar(SBS_VERT | WS_TABSTOP, 10, 10, 17, 200);
    SetScrollRange(h, SB_CTL, 0, 100, TRUE);
    SetFocus(h);
    EXPECT_EQ(SendMessageW(h, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
    Log().clear();
    struct Key {
        WORD vk;
        int code;
    } keys[] = {{VK_DOWN, SB_LINEDOWN}, {VK_UP, SB_LINEUP}, {VK_NEXT, SB_PAGEDOWN},
                {VK_PRIOR, SB_PAGEUP},   {VK_HOME, SB_TOP},  {VK_END, SB_BOTTOM}};
    // Each press should give the key's code and each release SB_ENDSCROLL, so six keys make twelve
    // notifications, in pairs: VK_NEXT at index 2 fills notes[4] and notes[5].
    for (const Key& k : keys) {
        TavKeyInput(k.vk, TRUE);
        TavKeyInput(k.vk, FALSE);
    }
    Pump();
    auto notes = Notes(h);
    // An assert rather than an expect, because the loop below indexes up to notes[11].
    ASSERT_EQ(notes.size(), 12u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(notes[2 * i], std::make_tuple((UINT)WM_VSCROLL, keys[i].code, 0)) << i;
        EXPECT_EQ(notes[2 * i + 1], std::make_tuple((UINT)WM_VSCROLL, (int)SB_ENDSCROLL, 0)) << i;
    }
    // The bar does not move by itself: its parent decides.
    EXPECT_EQ(GetScrollPos(h, SB_CTL), 0);
    // A horizontal bar notifies with WM_HSCROLL.
    HWND hz = Bar(SBS_HORZ | WS_TABSTOP, 40, 10, 200, 17, 6);
    SetScrollRange(hz, SB_CTL, 0, 10, TRUE);
    SetFocus(hz);
    Log().clear();
    // Only the press is sent, so a single notification is expected, with no SB_ENDSCROLL after it.
    TavKeyInput(VK_RIGHT, TRUE);
    Pump();
    ASSERT_EQ(Notes(hz).size(), 1u);
    EXPECT_EQ(Notes(hz)[0], std::make_tuple((UINT)WM_HSCROLL, (int)SB_LINERIGHT, 0));
}

TEST_F(ScrollBarTest, MouseOnArrowAndThumb) {
    HWND h = Bar(SBS_HORZ, 10, 10, 200, 17);
    // Range 0 to 9 with a page of 2 makes 9 - 2 + 1 = 8 the last position, the value the drag
    // below ends on.
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 9, 2, 0, 0};
    SetScrollInfo(h, SB_CTL, &si, TRUE);
    // The parent moves the bar as asked.
    OnMessage() = [&](HWND w, UINT m, WPARAM wp, LPARAM lp, LRESULT*) {
        if (w == parent && m == WM_HSCROLL && (HWND)lp == h) {
            int pos = GetScrollPos(h, SB_CTL);
            // Without these calls the bar would stay at 0, since it only reports what the user
            // did.
            if (LOWORD(wp) == SB_LINERIGHT) SetScrollPos(h, SB_CTL, pos + 1, TRUE);
            if (LOWORD(wp) == SB_THUMBPOSITION) SetScrollPos(h, SB_CTL, (short)HIWORD(wp), TRUE);
        }
        return false;
    };
    Click(At(h, 195, 8));  // the right arrow
    Pump();
    EXPECT_EQ(GetScrollPos(h, SB_CTL), 1);
    auto notes = Notes(h);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(std::get<1>(notes[0]), SB_LINERIGHT);
    EXPECT_EQ(std::get<1>(notes[1]), SB_ENDSCROLL);

    SCROLLBARINFO sbi{};
    sbi.cbSize = sizeof sbi;
    ASSERT_TRUE(GetScrollBarInfo(h, OBJID_CLIENT, &sbi));
    // The thumb's edges are measured from the start of the bar while rcScrollBar is in screen
    // coordinates, so adding left gives the screen x that the mouse input takes.
    int thumbX = sbi.rcScrollBar.left + (sbi.xyThumbTop + sbi.xyThumbBottom) / 2;
    int y = (sbi.rcScrollBar.top + sbi.rcScrollBar.bottom) / 2;
    Log().clear();
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, thumbX, y);
    // The old handler is copied into prev before the new one replaces it, so the parent still
    // moves the bar during the drag.
    OnMessage() = [&, prev = OnMessage()](HWND w, UINT m, WPARAM wp, LPARAM lp, LRESULT* r) {
        // The press itself reports position 1, and that is the cue to send the move and release
        // while tracking is under way. The test for 1 keeps the later report of 8 from sending
        // them again.
        if (w == parent && m == WM_HSCROLL && LOWORD(wp) == SB_THUMBTRACK && HIWORD(wp) == 1)
            TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, thumbX + 1000, y);  // to the far right end
        return prev(w, m, wp, lp, r);
    };
    Pump();
    notes = Notes(h);
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_EQ(notes[0], std::make_tuple((UINT)WM_HSCROLL, (int)SB_THUMBTRACK, 1));
    EXPECT_EQ(notes[1], std::make_tuple((UINT)WM_HSCROLL, (int)SB_THUMBTRACK, 8));
    EXPECT_EQ(notes[2], std::make_tuple((UINT)WM_HSCROLL, (int)SB_THUMBPOSITION, 8));
    EXPECT_EQ(std::get<1>(notes[3]), SB_ENDSCROLL);
    // The handler ignores SB_THUMBTRACK, so it is SB_THUMBPOSITION that puts the bar at 8.
    EXPECT_EQ(GetScrollPos(h, SB_CTL), 8);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ScrollBarTest, SizeGripSizesTheTopLevelWindow) {
    HWND grip = Bar(SBS_SIZEGRIP, 380, 260, 17, 17);
    RECT before;
    GetWindowRect(parent, &before);
    POINT p = At(grip, 8, 8);
    OnMessage() = [&](HWND w, UINT m, WPARAM, LPARAM, LRESULT*) {
        // The release waits until the parent has entered its sizing loop, so the loop sees the
        // move of 30 by 20 and then ends.
        if (w == parent && m == WM_ENTERSIZEMOVE) TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, p.x + 30, p.y + 20);
        return false;
    };
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, p.x, p.y);
    Pump();
    OnMessage() = nullptr;
    RECT after;
    GetWindowRect(parent, &after);
    // The grip drags the bottom right corner: the left edge stays and the size grows by exactly
    // the mouse movement.
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.right - after.left, before.right - before.left + 30);
    EXPECT_EQ(after.bottom - after.top, before.bottom - before.top + 20);
    // It draws the grip, not a bar: no notifications either.
    EXPECT_TRUE(Notes(grip).empty());
}

TEST_F(ScrollBarTest, DrawsWithTheParentsBrushAndPrintsItsClient) {
    HWND h = Bar(SBS_HORZ, 10, 10, 200, 17);
    // At position 0 with a page of 10 in 100 the short thumb sits at the left end, so x = 150
    // falls on the track, where the parent's brush shows.
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 0, 0};
    SetScrollInfo(h, SB_CTL, &si, TRUE);
    HBRUSH red = CreateSolidBrush(RGB(200, 0, 0));
    OnMessage() = [&](HWND w, UINT m, WPARAM, LPARAM lp, LRESULT* r) {
        if (w == parent && m == WM_CTLCOLORSCROLLBAR && (HWND)lp == h) {
            *r = (LRESULT)red;
            return true;
        }
        return false;
    };
    // The handler was installed after the bar was created, so a repaint is forced to make it ask
    // for the brush. UpdateWindow paints at once, without pumping messages.
    InvalidateRect(h, nullptr, TRUE);
    UpdateWindow(h);
    POINT page = At(h, 150, 8);
    EXPECT_EQ(TavGetScreenPixel(page.x, page.y), RGB(200, 0, 0));
    // WM_PRINTCLIENT draws the same into another DC; without PRF_CLIENT nothing.
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    // Made from the screen DC, because a new memory DC holds a monochrome bitmap and a bitmap
    // compatible with it could not show red.
    HBITMAP bmp = CreateCompatibleBitmap(screen, 200, 17);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(mem, bmp);
    RECT all{0, 0, 200, 17};
    // A known white background makes it visible when the first print request draws nothing.
    FillRect(mem, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    SendMessageW(h, WM_PRINTCLIENT, (WPARAM)mem, PRF_ERASEBKGND);
    EXPECT_EQ(GetPixel(mem, 150, 8), RGB(255, 255, 255));
    SendMessageW(h, WM_PRINTCLIENT, (WPARAM)mem, PRF_CLIENT);
    EXPECT_EQ(GetPixel(mem, 150, 8), RGB(200, 0, 0));
    EXPECT_EQ(GetPixel(mem, 8, 8) == RGB(200, 0, 0), false);  // the left arrow
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    // The handler hands out the red brush, so it is removed and the bar destroyed before the brush
    // is deleted.
    OnMessage() = nullptr;
    DestroyWindow(h);
    DeleteObject(red);
}

}  // namespace
