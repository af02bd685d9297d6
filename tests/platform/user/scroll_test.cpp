// The scroll bars of windows: scroll information, showing and hiding with
// the range, drawing, and the mouse tracking loop under the test clock.
#include "input_fixture.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using itest::Log;
using itest::OnMessage;

class Scroll : public itest::InputTest {
protected:
    HWND Bars(DWORD bars, int cx = 220, int cy = 200) { return Top(100, 100, cx, cy, itest::kDbl, WS_OVERLAPPED | bars); }

    static SCROLLINFO Info(UINT mask, int mn = 0, int mx = 0, UINT page = 0, int pos = 0) {
        SCROLLINFO si{sizeof(SCROLLINFO), mask, mn, mx, page, pos, 0};
        return si;
    }
    // The vertical bar in screen coordinates, with its thumb.
    static SCROLLBARINFO VInfo(HWND h) {
        SCROLLBARINFO sbi{};
        sbi.cbSize = sizeof sbi;
        EXPECT_TRUE(GetScrollBarInfo(h, OBJID_VSCROLL, &sbi));
        return sbi;
    }
    // A window with a vertical bar of that range, page and position, drawn;
    // its bar as from VInfo.
    SCROLLBARINFO DrawnBar(int mx, UINT page, int pos) {
        HWND h = Bars(WS_VSCROLL);
        SCROLLINFO si = Info(SIF_RANGE | SIF_PAGE | SIF_POS, 0, mx, page, pos);
        SetScrollInfo(h, SB_VERT, &si, TRUE);
        Pump();
        UpdateWindow(h);
        return VInfo(h);
    }
    // The scroll codes (and positions) the window got, in order.
    static std::vector<std::pair<int, int>> Codes(HWND h, UINT msg = WM_VSCROLL) {
        std::vector<std::pair<int, int>> out;
        for (auto& r : Got(h, msg)) out.push_back({LOWORD(r.wParam), (short)HIWORD(r.wParam)});
        return out;
    }
};

TEST_F(Scroll, SetScrollInfoClampsPageAndPosition) {
    HWND h = Bars(WS_VSCROLL);
    struct Case {
        int mn, mx;
        UINT page;
        int pos;
        int wantMax;
        UINT wantPage;
        int wantPos;
    } cases[] = {
        {0, 100, 10, 95, 100, 10, 91},   // the last page ends at the maximum
        {0, 100, 0, 150, 100, 0, 100},   // no page: up to the maximum itself
        {0, 100, 10, -5, 100, 10, 0},
        {10, 20, 50, 15, 20, 11, 10},    // the page is at most the whole range
        {-50, 50, 20, 40, 50, 20, 31},
        {5, 1, 0, 3, 5, 0, 5},           // a reversed range is empty, not inverted
        {INT_MIN, INT_MAX, 100, INT_MAX, INT_MAX, 100, INT_MAX - 99},  // the whole of int
    };
    for (const Case& c : cases) {
        SCROLLINFO si = Info(SIF_ALL, c.mn, c.mx, c.page, c.pos);
        int ret = SetScrollInfo(h, SB_VERT, &si, FALSE);
        SCROLLINFO got = Info(SIF_ALL);
        ASSERT_TRUE(GetScrollInfo(h, SB_VERT, &got));
        EXPECT_EQ(ret, c.wantPos) << c.mn << ".." << c.mx << " page " << c.page << " pos " << c.pos;
        EXPECT_EQ(got.nPos, c.wantPos);
        EXPECT_EQ(got.nTrackPos, c.wantPos);
        EXPECT_EQ(got.nMin, c.mn);
        EXPECT_EQ(got.nMax, c.wantMax);
        EXPECT_EQ(got.nPage, c.wantPage);
    }
    // Even over the whole of int, the thumb of the middle position is in the middle.
    SCROLLINFO wide = Info(SIF_ALL, INT_MIN, INT_MAX, 0, 0);
    SetScrollInfo(h, SB_VERT, &wide, FALSE);
    SCROLLBARINFO sbi = VInfo(h);
    int len = sbi.rcScrollBar.bottom - sbi.rcScrollBar.top;
    EXPECT_NEAR((sbi.xyThumbTop + sbi.xyThumbBottom) / 2, len / 2, 1);
    // The simple forms go through the same rules.
    ASSERT_TRUE(SetScrollRange(h, SB_VERT, 0, 40, FALSE));
    EXPECT_EQ(SetScrollPos(h, SB_VERT, 25, FALSE), 0);  // the previous position
    EXPECT_EQ(SetScrollPos(h, SB_VERT, 99, FALSE), 25);
    EXPECT_EQ(GetScrollPos(h, SB_VERT), 40);
    int mn = -1, mx = -1;
    ASSERT_TRUE(GetScrollRange(h, SB_VERT, &mn, &mx));
    EXPECT_EQ(mn, 0);
    EXPECT_EQ(mx, 40);
    // A record of the wrong size is refused.
    SCROLLINFO bad = Info(SIF_POS, 0, 0, 0, 3);
    bad.cbSize = 12;
    EXPECT_EQ(SetScrollInfo(h, SB_VERT, &bad, FALSE), 0);
    EXPECT_EQ(GetScrollPos(h, SB_VERT), 40);
    EXPECT_FALSE(GetScrollInfo(h, SB_VERT, &bad));
}

TEST_F(Scroll, BarTakesClientSpaceAndGoesWhenTheRangeFitsThePage) {
    HWND h = Bars(WS_VSCROLL | WS_HSCROLL);
    // Until told otherwise a window's bar runs from 0 to 100.
    int mn = -1, mx = -1;
    ASSERT_TRUE(GetScrollRange(h, SB_HORZ, &mn, &mx));
    EXPECT_EQ(mn, 0);
    EXPECT_EQ(mx, 100);
    HWND plain = Bars(0);
    RECT with, without;
    GetClientRect(h, &with);
    GetClientRect(plain, &without);
    EXPECT_EQ(without.right - with.right, GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(without.bottom - with.bottom, GetSystemMetrics(SM_CYHSCROLL));
    RECT wr;
    GetWindowRect(h, &wr);
    POINT onBar = At(h, with.right + 3, with.bottom / 2);
    EXPECT_EQ(SendMessageW(h, WM_NCHITTEST, 0, MAKELPARAM(onBar.x, onBar.y)), HTVSCROLL);

    // Everything fits: the bar goes and the client area grows.
    SCROLLINFO si = Info(SIF_RANGE | SIF_PAGE, 0, 50, 100);
    SetScrollInfo(h, SB_VERT, &si, TRUE);
    EXPECT_FALSE(GetWindowLongW(h, GWL_STYLE) & WS_VSCROLL);
    RECT now;
    GetClientRect(h, &now);
    EXPECT_EQ(now.right, without.right);
    EXPECT_FALSE(Got(h, WM_SIZE).empty());

    // With SIF_DISABLENOSCROLL it comes back disabled instead.
    si.fMask |= SIF_DISABLENOSCROLL;
    SetScrollInfo(h, SB_VERT, &si, TRUE);
    EXPECT_TRUE(GetWindowLongW(h, GWL_STYLE) & WS_VSCROLL);
    SCROLLBARINFO sbi = VInfo(h);
    EXPECT_TRUE(sbi.rgstate[0] & STATE_SYSTEM_UNAVAILABLE);
    EXPECT_TRUE(sbi.rgstate[3] & STATE_SYSTEM_INVISIBLE);  // no thumb

    // A range larger than the page enables it again, with a thumb.
    si = Info(SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL, 0, 500, 100);
    SetScrollInfo(h, SB_VERT, &si, TRUE);
    sbi = VInfo(h);
    EXPECT_FALSE(sbi.rgstate[0] & STATE_SYSTEM_UNAVAILABLE);
    EXPECT_GT(sbi.xyThumbBottom, sbi.xyThumbTop);

    // ShowScrollBar and EnableScrollBar.
    EXPECT_TRUE(ShowScrollBar(h, SB_BOTH, FALSE));
    EXPECT_FALSE(GetWindowLongW(h, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL));
    EXPECT_TRUE(ShowScrollBar(h, SB_VERT, TRUE));
    EXPECT_TRUE(EnableScrollBar(h, SB_VERT, ESB_DISABLE_UP));
    EXPECT_FALSE(EnableScrollBar(h, SB_VERT, ESB_DISABLE_UP));  // no change
    sbi = VInfo(h);
    EXPECT_TRUE(sbi.rgstate[1] & STATE_SYSTEM_UNAVAILABLE);
    EXPECT_FALSE(sbi.rgstate[5] & STATE_SYSTEM_UNAVAILABLE);
}

TEST_F(Scroll, HeldArrowScrollsAtOnceThenRepeatsUnderTheClock) {
    HWND h = Bars(WS_VSCROLL);
    SCROLLINFO si = Info(SIF_RANGE | SIF_PAGE | SIF_POS, 0, 100, 10, 0);
    SetScrollInfo(h, SB_VERT, &si, TRUE);
    SCROLLBARINFO sbi = VInfo(h);
    POINT down{(sbi.rcScrollBar.left + sbi.rcScrollBar.right) / 2, sbi.rcScrollBar.bottom - sbi.dxyLineButton / 2};

    std::vector<ULONGLONG> times;
    OnMessage() = [&](HWND w, UINT m, WPARAM wp, LPARAM, LRESULT*) {
        if (w == h && m == WM_VSCROLL && LOWORD(wp) == SB_LINEDOWN) {
            times.push_back(TavClockNow());
            SetScrollPos(h, SB_VERT, GetScrollPos(h, SB_VERT) + 1, TRUE);
            if (times.size() == 4) TavMouseInput(MOUSEEVENTF_LEFTUP, down.x, down.y);
        }
        return false;
    };
    Log().clear();
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, down.x, down.y);
    ULONGLONG t0 = TavClockNow();
    Pump();
    ASSERT_EQ(times.size(), 4u);
    EXPECT_EQ(times[0], t0);
    EXPECT_EQ(times[1], t0 + 500);
    EXPECT_EQ(times[2], t0 + 550);
    EXPECT_EQ(times[3], t0 + 600);
    auto codes = Codes(h);
    ASSERT_EQ(codes.size(), 5u);
    EXPECT_EQ(codes.back().first, SB_ENDSCROLL);
    EXPECT_EQ(GetScrollPos(h, SB_VERT), 4);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(Scroll, HeldArrowPausesWhileTheMouseIsOffIt) {
    HWND h = Bars(WS_VSCROLL);
    SCROLLINFO si = Info(SIF_RANGE | SIF_PAGE | SIF_POS, 0, 100, 10, 0);
    SetScrollInfo(h, SB_VERT, &si, TRUE);
    SCROLLBARINFO sbi = VInfo(h);
    POINT down{(sbi.rcScrollBar.left + sbi.rcScrollBar.right) / 2, sbi.rcScrollBar.bottom - sbi.dxyLineButton / 2};
    POINT off = At(h, 20, 20);
    std::vector<ULONGLONG> times;
    OnMessage() = [&](HWND w, UINT m, WPARAM wp, LPARAM, LRESULT*) {
        if (w == h && m == WM_VSCROLL && LOWORD(wp) == SB_LINEDOWN) {
            times.push_back(TavClockNow());
            if (times.size() == 2) TavMouseInput(MOUSEEVENTF_MOVE, off.x, off.y);
            if (times.size() == 3) TavMouseInput(MOUSEEVENTF_LEFTUP, down.x, down.y);
        }
        if (w == h && m == WM_TIMER && wp == 79) {  // half a second later, back onto the arrow
            KillTimer(h, 79);
            TavMouseInput(MOUSEEVENTF_MOVE, down.x, down.y);
            return true;
        }
        return false;
    };
    ULONGLONG t0 = TavClockNow();
    SetTimer(h, 79, 1000, nullptr);
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, down.x, down.y);
    Pump();
    ASSERT_EQ(times.size(), 3u);
    EXPECT_EQ(times[1], t0 + 500);
    EXPECT_GE(times[2], t0 + 1000);  // nothing while the mouse was away
    EXPECT_LE(times[2], t0 + 1050);
}

TEST_F(Scroll, ThumbDragTracksThenReportsThePosition) {
    HWND h = Bars(WS_VSCROLL);
    SCROLLINFO si = Info(SIF_RANGE | SIF_PAGE | SIF_POS, 0, 100, 10, 0);
    SetScrollInfo(h, SB_VERT, &si, TRUE);
    SCROLLBARINFO sbi = VInfo(h);
    int x = (sbi.rcScrollBar.left + sbi.rcScrollBar.right) / 2;
    int y = sbi.rcScrollBar.top + (sbi.xyThumbTop + sbi.xyThumbBottom) / 2;

    // Each step follows the previous one's SB_THUMBTRACK (queued moves would
    // merge): a small move, past the end, far off to the side (the thumb
    // goes back), back onto the bar at the end, release.
    std::vector<POINT> steps{{x, y + 10}, {x, y + 1000}, {x - 400, y + 1000}, {x, y + 1000}};
    size_t next = 0;
    std::vector<int> trackPosSeen;
    OnMessage() = [&](HWND w, UINT m, WPARAM wp, LPARAM, LRESULT*) {
        if (w == h && m == WM_VSCROLL && LOWORD(wp) == SB_THUMBTRACK) {
            SCROLLINFO now = Info(SIF_POS | SIF_TRACKPOS);
            GetScrollInfo(h, SB_VERT, &now);
            trackPosSeen.push_back(now.nTrackPos);
            EXPECT_EQ(now.nPos, 0);  // the application moves it, not the bar
            if (next < steps.size()) {
                TavMouseInput(MOUSEEVENTF_MOVE, steps[next].x, steps[next].y);
                ++next;
            } else {
                TavMouseInput(MOUSEEVENTF_LEFTUP, x, y + 1000);
            }
        }
        if (w == h && m == WM_TIMER && wp == 78) {  // never hang on a failure
            KillTimer(h, 78);
            TavMouseInput(MOUSEEVENTF_LEFTUP, x, y + 1000);
        }
        return false;
    };
    SetTimer(h, 78, 10000, nullptr);
    Log().clear();
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, x, y);
    Pump();

    auto codes = Codes(h);
    ASSERT_EQ(codes.size(), 7u);
    EXPECT_EQ(codes[0], std::make_pair(SB_THUMBTRACK, 0));  // at the press
    EXPECT_EQ(codes[1].first, SB_THUMBTRACK);
    EXPECT_GT(codes[1].second, 0);
    EXPECT_LT(codes[1].second, 91);
    EXPECT_EQ(codes[2], std::make_pair(SB_THUMBTRACK, 91));  // the last page
    EXPECT_EQ(codes[3], std::make_pair(SB_THUMBTRACK, 0));   // dragged too far off: back to the start
    EXPECT_EQ(codes[4], std::make_pair(SB_THUMBTRACK, 91));
    EXPECT_EQ(codes[5], std::make_pair(SB_THUMBPOSITION, 91));
    EXPECT_EQ(codes[6].first, SB_ENDSCROLL);
    EXPECT_EQ(trackPosSeen, (std::vector<int>{0, codes[1].second, 91, 0, 91}));
    // Outside the drag the track position is the position.
    SCROLLINFO after = Info(SIF_POS | SIF_TRACKPOS);
    GetScrollInfo(h, SB_VERT, &after);
    EXPECT_EQ(after.nTrackPos, after.nPos);
}

TEST_F(Scroll, PageClickRepeatsUntilTheThumbReachesTheCursor) {
    HWND h = Bars(WS_VSCROLL, 220, 300);
    SCROLLINFO si = Info(SIF_RANGE | SIF_PAGE | SIF_POS, 0, 1000, 50, 0);
    SetScrollInfo(h, SB_VERT, &si, TRUE);
    SCROLLBARINFO sbi = VInfo(h);
    int x = (sbi.rcScrollBar.left + sbi.rcScrollBar.right) / 2;
    int y = sbi.rcScrollBar.bottom - sbi.dxyLineButton - 40;  // low in the page area
    int pages = 0;
    OnMessage() = [&](HWND w, UINT m, WPARAM wp, LPARAM, LRESULT*) {
        if (w == h && m == WM_VSCROLL && LOWORD(wp) == SB_PAGEDOWN) {
            ++pages;
            SetScrollPos(h, SB_VERT, GetScrollPos(h, SB_VERT) + 50, TRUE);
        }
        if (w == h && m == WM_TIMER && wp == 77) {
            KillTimer(h, 77);
            TavMouseInput(MOUSEEVENTF_LEFTUP, x, y);
            return true;
        }
        return false;
    };
    SetTimer(h, 77, 5000, nullptr);  // lets go long after the thumb stopped
    Log().clear();
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, x, y);
    Pump();
    sbi = VInfo(h);
    int cursor = y - sbi.rcScrollBar.top;
    EXPECT_GT(pages, 3);
    EXPECT_GE(cursor, sbi.xyThumbTop);
    EXPECT_LT(cursor, sbi.xyThumbBottom);
    EXPECT_EQ(Codes(h).back().first, SB_ENDSCROLL);
    // Another press, released at once, scrolls one page.
    SetScrollPos(h, SB_VERT, 0, TRUE);
    sbi = VInfo(h);
    pages = 0;
    Log().clear();
    Click(POINT{x, y});
    Pump();
    EXPECT_EQ(pages, 1);
}

TEST_F(Scroll, DrawnBarShowsArrowsTrackAndThumb) {
    SCROLLBARINFO sbi = DrawnBar(99, 25, 50);
    ASSERT_NE(GetSysColor(COLOR_SCROLLBAR), GetSysColor(COLOR_3DFACE));
    int x = (sbi.rcScrollBar.left + sbi.rcScrollBar.right) / 2 + 2;
    int top = sbi.rcScrollBar.top;
    auto at = [&](int y) { return TavGetScreenPixel(x, top + y); };
    EXPECT_EQ(at((sbi.xyThumbTop + sbi.xyThumbBottom) / 2), GetSysColor(COLOR_3DFACE));  // thumb face
    EXPECT_EQ(at(sbi.dxyLineButton + 2), GetSysColor(COLOR_SCROLLBAR));              // page area above
    EXPECT_EQ(at(sbi.xyThumbBottom + 2), GetSysColor(COLOR_SCROLLBAR));              // and below
    EXPECT_EQ(TavGetScreenPixel(sbi.rcScrollBar.left + 3, top + 3), GetSysColor(COLOR_3DFACE));  // arrow face
    // Half way the thumb is half way along the track.
    int track = (sbi.rcScrollBar.bottom - sbi.rcScrollBar.top) - 2 * sbi.dxyLineButton;
    int len = sbi.xyThumbBottom - sbi.xyThumbTop;
    EXPECT_NEAR(sbi.xyThumbTop - sbi.dxyLineButton, (track - len) * 50 / 75, 1);
    EXPECT_NEAR(len, track / 4, 1);
}

// A page that is a tiny part of the range still shows a thumb as long as
// the arrow boxes, its raised face drawn across it.
TEST_F(Scroll, TinyPageStillShowsAThumbOfArrowSize) {
    SCROLLBARINFO sbi = DrawnBar(9999, 10, 5000);
    const int box = GetSystemMetrics(SM_CYVTHUMB);
    EXPECT_GE(sbi.xyThumbBottom - sbi.xyThumbTop, box);
    int x = (sbi.rcScrollBar.left + sbi.rcScrollBar.right) / 2;
    int top = sbi.rcScrollBar.top + sbi.xyThumbTop;
    for (int y : {3, box / 2, box - 4}) EXPECT_EQ(TavGetScreenPixel(x, top + y), GetSysColor(COLOR_3DFACE)) << y;
    EXPECT_EQ(TavGetScreenPixel(x, top - 2), GetSysColor(COLOR_SCROLLBAR));
}

}  // namespace
