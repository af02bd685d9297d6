// The in-place tooltip over clipped items, and mouse-leave tracking.
#include "ui/foundation/RuzaInplaceToolTipCtrl.h"
#include "ui/foundation/RuzaTrackMouseLeave.h"

#include "MessagePump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// An owner that records the mouse messages it is given.
class COwnerWnd : public CWnd {
public:
    // One relayed message as it arrived. lParam is kept raw, so a test can tell client coordinates
    // from screen coordinates.
    struct Seen {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Seen> seen;
    std::vector<UINT_PTR> timers;
    int leaves = 0;

protected:
    // Each message is noted first and then goes on to CWnd, so recording does not change how the
    // window behaves.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST)
            seen.push_back({message, wParam, lParam});
        if (message == WM_TIMER)
            timers.push_back(wParam);
        // WM_MOUSELEAVE lies outside the WM_MOUSEFIRST to WM_MOUSELAST range, so a leave is
        // counted here and adds nothing to seen.
        if (message == WM_MOUSELEAVE)
            ++leaves;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class CCountingTip : public CRuzaInplaceToolTipCtrl {
public:
    int moves = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Windows sends this after a move, a resize, a show or a hide alike, so tests compare the
        // count before and after a call instead of expecting a fixed number.
        if (message == WM_WINDOWPOSCHANGED)
            ++moves;
        return CRuzaInplaceToolTipCtrl::WindowProc(message, wParam, lParam);
    }
};

// Builds a message to hand straight to PreTranslateMessage without the queue. The time and cursor
// position stay zero.
MSG Message(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg = {};
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    return msg;
}

class InplaceToolTipTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The owner has to exist before the tip is created on it. A failed ASSERT here ends SetUp,
        // and the test body does not run.
        ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), _T("owner"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100,
                                   100, 400, 300, nullptr, nullptr));
        ASSERT_TRUE(tip.Create(&owner));
        ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    }
    void TearDown() override {
        tip.DestroyWindow();
        owner.DestroyWindow();
    }
    CRect TipRect() {
        CRect r;
        tip.GetWindowRect(r);
        return r;
    }
    // The expected widths hold only while the tip draws with this same stock font. The old font is
    // selected back before the DC is released.
    int TextWidth(const CString& text) {
        CClientDC dc(&tip);
        CFont* old = (CFont*)dc.SelectStockObject(DEFAULT_GUI_FONT);
        const int cx = dc.GetTextExtent(text).cx;
        dc.SelectObject(old);
        return cx;
    }

    COwnerWnd owner;
    CCountingTip tip;
    CRect work;
};

TEST_F(InplaceToolTipTest, ASingleLineGrowsToItsTextAndKeepsTheItemsHeight) {
    const CRect item(200, 200, 400, 220);
    tip.ShowAtRect(item, _T("Short"));
    EXPECT_TRUE(tip.IsWindowVisible());
    // The width comes from the text plus 20, not from the item's 200 pixels: a text 30 pixels wide
    // would give a right edge of 250.
    EXPECT_EQ(TipRect(), CRect(200, 200, 200 + TextWidth(_T("Short")) + 20, 220));
    // Showing the tip must not take activation from the window the user works in.
    EXPECT_NE(::GetActiveWindow(), tip.GetSafeHwnd());

    // The same item and text again: not moved, not repainted.
    const int moves = tip.moves;
    tip.ShowAtRect(item, _T("Short"));
    EXPECT_EQ(tip.moves, moves);

    tip.Deactivate();
    EXPECT_FALSE(tip.IsWindowVisible());
    EXPECT_TRUE(tip.GetText().IsEmpty());
}

TEST_F(InplaceToolTipTest, StaysInsideTheWorkArea) {
    const CString text = _T("A text that is longer than its cell");
    const int width = TextWidth(text) + 20;
    // The tip is moved left, not cut. With a work area ending at 1920 and a width of 220, it spans
    // 1700 to 1920.
    tip.ShowAtRect(CRect(work.right - 30, 300, work.right + 20, 320), text);
    EXPECT_EQ(TipRect(), CRect(work.right - width, 300, work.right, 320));

    // The item lies wholly above the work area, so the tip moves down 50 pixels and keeps its
    // height of 20.
    tip.ShowAtRect(CRect(300, work.top - 50, 500, work.top - 30), text);
    EXPECT_EQ(TipRect(), CRect(300, work.top, 300 + width, work.top + 20));

    // Wider than the work area: exactly the work area's width.
    CString wide;
    for (int i = 0; i < 200; ++i)
        wide += _T("wide ");
    tip.ShowAtRect(CRect(10, 400, 50, 420), wide);
    EXPECT_EQ(TipRect().left, work.left);
    EXPECT_EQ(TipRect().right, work.right);
}

TEST_F(InplaceToolTipTest, MouseMessagesReachTheOwner) {
    tip.ShowAtRect(CRect(250, 250, 300, 270), _T("Clipped text"));
    ASSERT_TRUE(tip.IsWindowVisible());
    // The screen place of client point (5, 4). Adding it to the window's corner relies on the tip
    // having no border.
    CPoint screen(TipRect().left + 5, TipRect().top + 4);

    MSG click = Message(tip.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 4));
    EXPECT_TRUE(tip.PreTranslateMessage(&click));
    EXPECT_FALSE(tip.IsWindowVisible());
    ASSERT_EQ(owner.seen.size(), 1u);
    CPoint atOwner = screen;
    owner.ScreenToClient(&atOwner);
    EXPECT_EQ(owner.seen[0].message, (UINT)WM_LBUTTONDOWN);
    EXPECT_EQ(owner.seen[0].wParam, (WPARAM)MK_LBUTTON);
    EXPECT_EQ(owner.seen[0].lParam, MAKELPARAM(atOwner.x, atOwner.y));

    // Wheel messages carry screen coordinates: they go on unchanged.
    owner.seen.clear();
    // The click has already hidden the tip, so this also shows that relaying does not depend on
    // its being visible.
    MSG wheel = Message(tip.GetSafeHwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(screen.x, screen.y));
    EXPECT_TRUE(tip.PreTranslateMessage(&wheel));
    ASSERT_FALSE(owner.seen.empty());
    EXPECT_EQ(owner.seen[0].message, (UINT)WM_MOUSEWHEEL);
    EXPECT_EQ(owner.seen[0].lParam, MAKELPARAM(screen.x, screen.y));

    // Keys are not relayed: FALSE leaves them to normal dispatch.
    MSG key = Message(tip.GetSafeHwnd(), WM_KEYDOWN, 'A', 0);
    EXPECT_FALSE(tip.PreTranslateMessage(&key));
}

class TrackMouseLeaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With the manual clock, time moves only through TavAdvanceClock, so the tests decide when
        // ticks fall due.
        TavSetManualClock(TRUE, 1000);
        ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), _T("w"), WS_POPUP | WS_VISIBLE, 100, 100, 200, 100,
                                 nullptr, nullptr));
        ::SetCursorPos(150, 150);
        PumpMessages();
    }
    void TearDown() override {
        wnd.DestroyWindow();
        TavSetManualClock(FALSE);
    }
    TRACKMOUSEEVENT Request(DWORD size, DWORD flags) {
        TRACKMOUSEEVENT tme = {size, flags, wnd.GetSafeHwnd(), 0};
        return tme;
    }

    COwnerWnd wnd;
};

TEST_F(TrackMouseLeaveTest, RefusesShortRequestsAndOtherFlags) {
    TRACKMOUSEEVENT small = Request(12, TME_LEAVE);
    TRACKMOUSEEVENT hover = Request(sizeof(TRACKMOUSEEVENT), TME_HOVER);
    EXPECT_FALSE(TrackMouseLeave(&small));
    EXPECT_FALSE(TrackMouseLeave(&hover));
    ::SetCursorPos(10, 10);
    // The cursor is now outside the window, and 300 is several ticks long, so a request taken by
    // mistake would have produced its leave by now.
    TavAdvanceClock(300);
    PumpMessages();
    EXPECT_EQ(wnd.leaves, 0);
}

TEST_F(TrackMouseLeaveTest, TheLeaveComesAtTheNextTickAndTheWindowsTimersGoOn) {
    // It has the same period as the advances below, so both kinds of tick fall due together and
    // must be told apart.
    wnd.SetTimer(2, 100);
    TRACKMOUSEEVENT tme = Request(sizeof(TRACKMOUSEEVENT), TME_LEAVE);
    ASSERT_TRUE(TrackMouseLeave(&tme));
    TavAdvanceClock(100);
    PumpMessages();
    EXPECT_EQ(wnd.leaves, 0);  // the cursor is still over the window

    // Another window covers the cursor position.
    CWnd cover;
    // The cover spans 140 to 170 both ways and so contains the cursor at (150, 150). The leave
    // must come although the cursor itself never moves.
    ASSERT_TRUE(cover.CreateEx(WS_EX_TOPMOST, AfxRegisterWndClass(0), _T("c"), WS_POPUP | WS_VISIBLE, 140, 140, 30,
                               30, nullptr, nullptr));
    TavAdvanceClock(100);
    PumpMessages();
    EXPECT_EQ(wnd.leaves, 1);
    TavAdvanceClock(300);
    PumpMessages();
    EXPECT_EQ(wnd.leaves, 1);  // tracking ends with the leave
    cover.DestroyWindow();

    // The window's own timer 2 keeps running.
    wnd.timers.clear();
    // The list was emptied after the leave, so a 2 found in it shows that ending the tracking did
    // not stop this timer.
    TavAdvanceClock(100);
    PumpMessages();
    EXPECT_NE(std::count(wnd.timers.begin(), wnd.timers.end(), (UINT_PTR)2), 0);
}

}  // namespace
