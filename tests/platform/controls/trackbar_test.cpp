// The "msctls_trackbar32" class: thumb and channel geometry, tics, the
// mouse (drag and page clicks) and the keyboard, with their notifications.
#include "afx/afx.h"
#include "controls/controls.h"
#include "tests/platform/controls/controls_fixture.h"

#include <climits>
#include <tuple>

namespace {

using itest::Log;
using itest::OnMessage;

class TrackbarTest : public ctest::ControlTest {
protected:
    HWND Make(DWORD style, int cx = 220, int cy = 32, int id = 9) {
        return Control(TRACKBAR_CLASSW, style, 10, 10, cx, cy, id);
    }
    static RECT Thumb(HWND h) {
        RECT r{};
        SendMessageW(h, TBM_GETTHUMBRECT, 0, (LPARAM)&r);
        return r;
    }
    static RECT Channel(HWND h) {
        RECT r{};
        SendMessageW(h, TBM_GETCHANNELRECT, 0, (LPARAM)&r);
        return r;
    }
    // (code, position) of the notifications the parent got.
    std::vector<std::pair<int, int>> Notes(HWND h, UINT msg = WM_HSCROLL) {
        std::vector<std::pair<int, int>> out;
        for (auto& r : Log())
            if (r.hwnd == parent && r.msg == msg && (HWND)r.lParam == h)
                out.push_back({LOWORD(r.wParam), (short)HIWORD(r.wParam)});
        return out;
    }
};

TEST_F(TrackbarTest, ThumbAndTicsFollowTheRange) {
    HWND h = Make(TBS_AUTOTICKS);
    SendMessageW(h, TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
    SendMessageW(h, TBM_SETTICFREQ, 2, 0);
    EXPECT_EQ(SendMessageW(h, TBM_GETNUMTICS, 0, 0), 6);  // 2, 4, 6, 8 and both ends
    const DWORD* tics = (const DWORD*)SendMessageW(h, TBM_GETPTICS, 0, 0);
    ASSERT_NE(tics, nullptr);
    EXPECT_EQ(std::vector<DWORD>(tics, tics + 4), (std::vector<DWORD>{2, 4, 6, 8}));
    EXPECT_EQ(SendMessageW(h, TBM_GETTIC, 1, 0), 4);
    EXPECT_EQ(SendMessageW(h, TBM_GETTICPOS, 4, 0), -1);
    EXPECT_EQ(SendMessageW(h, TBM_GETTIC, 4, 0), -1);

    RECT chan = Channel(h);
    EXPECT_LT(chan.left, chan.right);
    RECT t0 = Thumb(h);
    EXPECT_EQ(t0.left, chan.left);  // at the minimum the thumb starts the channel
    SendMessageW(h, TBM_SETPOS, TRUE, 10);
    RECT t10 = Thumb(h);
    EXPECT_EQ(t10.right, chan.right);  // and ends it at the maximum
    // Tics are evenly spaced, and the thumb's middle sits on its value's tic.
    int p[4];
    for (int i = 0; i < 4; ++i) p[i] = (int)SendMessageW(h, TBM_GETTICPOS, i, 0);
    EXPECT_NEAR(p[1] - p[0], p[3] - p[2], 1);
    SendMessageW(h, TBM_SETPOS, TRUE, 4);
    RECT t4 = Thumb(h);
    EXPECT_NEAR((t4.left + t4.right) / 2, p[1], 1);
    // Out of range positions are held at the ends.
    SendMessageW(h, TBM_SETPOS, TRUE, 99);
    EXPECT_EQ(SendMessageW(h, TBM_GETPOS, 0, 0), 10);
    // A range over the whole of int still puts the middle value in the middle.
    HWND wide = Make(0, 220, 32, 14);
    SendMessageW(wide, TBM_SETRANGEMIN, FALSE, INT_MIN);
    SendMessageW(wide, TBM_SETRANGEMAX, TRUE, INT_MAX);
    SendMessageW(wide, TBM_SETPOS, TRUE, 0);
    RECT wc = Channel(wide), wt = Thumb(wide);
    EXPECT_NEAR((wt.left + wt.right) / 2, (wc.left + wc.right) / 2, 1);
    EXPECT_EQ(SendMessageW(wide, TBM_GETPAGESIZE, 0, 0), (LRESULT)(((long long)INT_MAX - INT_MIN) / 5));
    // Selection.
    SendMessageW(h, TBM_SETSEL, TRUE, MAKELPARAM(3, 7));
    EXPECT_EQ(SendMessageW(h, TBM_GETSELSTART, 0, 0), 3);
    EXPECT_EQ(SendMessageW(h, TBM_GETSELEND, 0, 0), 7);
    // Without TBS_NOTICKS the count is there; with it, none.
    HWND bare = Make(TBS_NOTICKS, 220, 32, 10);
    EXPECT_EQ(SendMessageW(bare, TBM_GETNUMTICS, 0, 0), 0);

    // A vertical bar answers its channel as if it lay horizontally.
    HWND v = Make(TBS_VERT, 32, 200, 11);
    RECT vc = Channel(v), vt = Thumb(v);
    EXPECT_GT(vc.right - vc.left, vc.bottom - vc.top);  // long along x although the bar stands
    EXPECT_GT(vt.bottom - vt.top, 0);
    EXPECT_LT(vt.right - vt.left, 32 + 1);
}

TEST_F(TrackbarTest, DragThePageClickAndKeys) {
    HWND h = Make(0);
    SendMessageW(h, TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
    EXPECT_EQ(SendMessageW(h, TBM_GETPAGESIZE, 0, 0), 2);  // a fifth of the range
    RECT t = Thumb(h), chan = Channel(h);
    POINT grab = At(h, (t.left + t.right) / 2, (t.top + t.bottom) / 2);
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, grab.x, grab.y);
    Pump();
    // Drag to where value 8 sits.
    int room = chan.right - chan.left - (t.right - t.left);
    POINT to = grab;
    to.x += room * 8 / 10;
    Move(to);
    Pump();
    Move(POINT{to.x, to.y + 40});  // off the bar: the thumb keeps following along it
    Pump();
    TavMouseInput(MOUSEEVENTF_LEFTUP, to.x, to.y + 40);
    Pump();
    EXPECT_EQ(SendMessageW(h, TBM_GETPOS, 0, 0), 8);
    auto notes = Notes(h);
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[0], std::make_pair((int)TB_THUMBTRACK, 8));
    EXPECT_EQ(notes[1], std::make_pair((int)TB_THUMBPOSITION, 8));
    EXPECT_EQ(notes[2].first, (int)TB_ENDTRACK);
    EXPECT_EQ(GetCapture(), nullptr);

    // A click on the channel before the thumb pages toward it.
    Log().clear();
    Click(At(h, chan.left + 2, (t.top + t.bottom) / 2));
    Pump();
    EXPECT_EQ(SendMessageW(h, TBM_GETPOS, 0, 0), 6);
    notes = Notes(h);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].first, (int)TB_PAGEUP);
    EXPECT_EQ(notes[1].first, (int)TB_ENDTRACK);

    // Keys: the control moves itself, then says how.
    SetFocus(h);
    EXPECT_EQ(SendMessageW(h, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
    SendMessageW(h, TBM_SETLINESIZE, 0, 3);
    struct Key {
        WORD vk;
        int code;
        int pos;
    } keys[] = {{VK_RIGHT, TB_LINEDOWN, 9}, {VK_LEFT, TB_LINEUP, 6}, {VK_PRIOR, TB_PAGEUP, 4},
                {VK_NEXT, TB_PAGEDOWN, 6},  {VK_END, TB_BOTTOM, 10}, {VK_HOME, TB_TOP, 0}};
    for (const Key& k : keys) {
        Log().clear();
        TavKeyInput(k.vk, TRUE);
        TavKeyInput(k.vk, FALSE);
        Pump();
        EXPECT_EQ(SendMessageW(h, TBM_GETPOS, 0, 0), k.pos) << k.vk;
        EXPECT_EQ(Notes(h), (std::vector<std::pair<int, int>>{{k.code, 0}, {TB_ENDTRACK, 0}})) << k.vk;
    }
}

TEST_F(TrackbarTest, VerticalBarNotifiesWithVScroll) {
    HWND v = Make(TBS_VERT, 32, 200, 12);
    SendMessageW(v, TBM_SETRANGE, TRUE, MAKELPARAM(0, 4));
    SetFocus(v);
    Log().clear();
    TavKeyInput(VK_DOWN, TRUE);
    Pump();
    EXPECT_EQ(SendMessageW(v, TBM_GETPOS, 0, 0), 1);
    EXPECT_EQ(Notes(v, WM_VSCROLL), (std::vector<std::pair<int, int>>{{TB_LINEDOWN, 0}}));
    // The thumb moves down the bar as the value grows.
    int before = Thumb(v).top;
    SendMessageW(v, TBM_SETPOS, TRUE, 4);
    EXPECT_GT(Thumb(v).top, before);
}

TEST_F(TrackbarTest, WrapperReadsWhatItSet) {
    CSliderCtrl slider;
    ASSERT_TRUE(slider.Create(WS_CHILD | WS_VISIBLE | TBS_ENABLESELRANGE, CRect(10, 100, 230, 132),
                              CWnd::FromHandle(parent), 13));
    slider.SetRange(-50, 50, TRUE);
    int mn = 0, mx = 0;
    slider.GetRange(mn, mx);
    EXPECT_EQ(mn, -50);
    EXPECT_EQ(mx, 50);
    slider.SetPos(20);
    EXPECT_EQ(slider.GetPos(), 20);
    slider.SetSelection(-10, 30);
    slider.GetSelection(mn, mx);
    EXPECT_EQ(mn, -10);
    EXPECT_EQ(mx, 30);
    EXPECT_EQ(slider.SetPageSize(7), 20);  // a fifth of the range before
    EXPECT_EQ(slider.GetPageSize(), 7);
    EXPECT_TRUE(slider.SetTic(0));
    EXPECT_EQ(slider.GetNumTics(), 3u);
    EXPECT_EQ(slider.GetTic(0), 0);
    CRect thumb, chan;
    slider.GetThumbRect(&thumb);
    slider.GetChannelRect(&chan);
    EXPECT_TRUE(thumb.left > chan.left && thumb.right < chan.right);
    slider.DestroyWindow();
}

// A parent that destroys the trackbar when asked for its colours, or on
// hearing of a page step from a press on the channel, stops it there.
TEST_F(TrackbarTest, ParentMayDestroyTheTrackbarWhileItPaintsOrPages) {
    for (UINT destroyOn : {(UINT)WM_CTLCOLORSTATIC, (UINT)WM_HSCROLL}) {
        SCOPED_TRACE(destroyOn);
        HWND h = Make(0);
        OnMessage() = [&](HWND to, UINT m, WPARAM, LPARAM, LRESULT*) {
            if (to == parent && m == destroyOn && IsWindow(h)) DestroyWindow(h);
            return false;
        };
        if (destroyOn == WM_CTLCOLORSTATIC) {
            InvalidateRect(h, nullptr, TRUE);
            UpdateWindow(h);
        } else {
            RECT ch = Channel(h);
            TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, At(h, ch.right - 5, 10).x, At(h, ch.right - 5, 10).y);
            Pump();
        }
        EXPECT_FALSE(IsWindow(h));
        EXPECT_EQ(GetCapture(), nullptr);
        OnMessage() = nullptr;
        TavMouseInput(MOUSEEVENTF_LEFTUP, 0, 0);
        Pump();
    }
}

}  // namespace
