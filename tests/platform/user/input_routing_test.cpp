// Mouse routing: activation by click, WM_SETCURSOR, client and non-client
// messages, double clicks, capture, the wheel and mouse tracking.
#include "input_fixture.h"

#include <thread>

using namespace itest;

namespace {

class MouseTest : public InputTest {};

TEST_F(MouseTest, ClickOnInactiveWindowActivatesThenDeliversTheButton) {
    HWND a = Top(100, 100, 300, 200);
    HWND b = Top(500, 100, 300, 200);
    SetActiveWindow(a);
    ASSERT_EQ(GetActiveWindow(), a);
    Log().clear();

    POINT p = At(b, 10, 20);
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, p.x, p.y);
    Pump();

    // The order the platform uses: the mouse activation question, the old
    // window deactivates, the new one activates and takes the focus, then
    // the cursor is set and the click arrives.
    auto seq = Seq({WM_MOUSEACTIVATE, WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS, WM_SETFOCUS, WM_SETCURSOR,
                    WM_LBUTTONDOWN});
    std::vector<UINT> want = {WM_SETCURSOR /* the move */, WM_MOUSEACTIVATE, WM_NCACTIVATE, WM_ACTIVATE,
                              WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS, WM_SETFOCUS, WM_SETCURSOR, WM_LBUTTONDOWN};
    EXPECT_EQ(seq, want);
    auto act = Got(b, WM_ACTIVATE);
    ASSERT_EQ(act.size(), 1u);
    EXPECT_EQ(LOWORD(act[0].wParam), WA_CLICKACTIVE);
    EXPECT_EQ((HWND)act[0].lParam, a);
    auto deact = Got(a, WM_ACTIVATE);
    ASSERT_EQ(deact.size(), 1u);
    EXPECT_EQ(LOWORD(deact[0].wParam), WA_INACTIVE);
    auto ma = Got(b, WM_MOUSEACTIVATE);
    EXPECT_EQ(LOWORD(ma[0].lParam), HTCLIENT);
    EXPECT_EQ(HIWORD(ma[0].lParam), WM_LBUTTONDOWN);

    auto down = Got(b, WM_LBUTTONDOWN);
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(GET_X_LPARAM(down[0].lParam), 10);
    EXPECT_EQ(GET_Y_LPARAM(down[0].lParam), 20);
    EXPECT_EQ(down[0].wParam & MK_LBUTTON, (WPARAM)MK_LBUTTON);
    EXPECT_EQ(GetActiveWindow(), b);
    EXPECT_EQ(GetForegroundWindow(), b);
    EXPECT_EQ(GetFocus(), b);
    // The class cursor was set over the client area.
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_IBEAM));
}

TEST_F(MouseTest, MouseActivateAnswersDecideActivationAndTheClick) {
    struct Case {
        LRESULT answer;
        bool activates;
        bool clickArrives;
    };
    for (Case c : {Case{MA_ACTIVATE, true, true}, Case{MA_ACTIVATEANDEAT, true, false},
                   Case{MA_NOACTIVATE, false, true}, Case{MA_NOACTIVATEANDEAT, false, false}}) {
        HWND a = Top(100, 100, 300, 200);
        HWND b = Top(500, 100, 300, 200);
        SetActiveWindow(a);
        OnMessage() = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
            if (h == b && m == WM_MOUSEACTIVATE) {
                *r = c.answer;
                return true;
            }
            return false;
        };
        Log().clear();
        Click(At(b, 5, 5));
        Pump();
        EXPECT_EQ(GetActiveWindow() == b, c.activates) << c.answer;
        EXPECT_EQ(Got(b, WM_LBUTTONDOWN).size(), c.clickArrives ? 1u : 0u) << c.answer;
        EXPECT_EQ(Got(b, WM_LBUTTONUP).size(), 1u) << c.answer;
        OnMessage() = nullptr;
        DestroyWindow(a);
        DestroyWindow(b);
    }
}

TEST_F(MouseTest, ChildGetsClientCoordinatesAndTheParentTheNonClientArea) {
    HWND top = Top(100, 100, 400, 300);
    HWND child = Child(top, 20, 30, 100, 50);
    SetActiveWindow(top);
    Log().clear();
    POINT in = At(child, 7, 9);
    Click(in);
    Pump();
    auto d = Got(child, WM_LBUTTONDOWN);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(GET_X_LPARAM(d[0].lParam), 7);
    EXPECT_EQ(GET_Y_LPARAM(d[0].lParam), 9);

    // The caption: non-client message with the hit-test code and screen coordinates.
    RECT wr;
    GetWindowRect(top, &wr);
    POINT cap{wr.left + 60, wr.top + GetSystemMetrics(SM_CYFRAME) + 5};
    Log().clear();
    // Released before the pump: the press starts the move loop, which ends
    // with the release.
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, cap.x, cap.y);
    TavMouseInput(MOUSEEVENTF_LEFTUP, cap.x, cap.y);
    Pump();
    auto nc = Got(top, WM_NCLBUTTONDOWN);
    ASSERT_EQ(nc.size(), 1u);
    EXPECT_EQ(nc[0].wParam, (WPARAM)HTCAPTION);
    EXPECT_EQ(GET_X_LPARAM(nc[0].lParam), cap.x);
    EXPECT_EQ(GET_Y_LPARAM(nc[0].lParam), cap.y);
    EXPECT_TRUE(Got(top, WM_LBUTTONDOWN).empty());
}

TEST_F(MouseTest, DisabledWindowGetsOnlyTheErrorCursorQuestion) {
    HWND owner = Top(100, 100, 300, 200);
    HWND modal = Top(500, 100, 200, 100);
    EnableWindow(owner, FALSE);
    SetActiveWindow(modal);
    Log().clear();
    Click(At(owner, 10, 10));
    Pump();
    auto sc = Got(owner, WM_SETCURSOR);
    ASSERT_FALSE(sc.empty());
    EXPECT_EQ((short)LOWORD(sc.back().lParam), HTERROR);
    EXPECT_TRUE(Got(owner, WM_LBUTTONDOWN).empty());
    EXPECT_TRUE(Got(owner, WM_MOUSEACTIVATE).empty());
    EXPECT_EQ(GetActiveWindow(), modal);
}

TEST_F(MouseTest, DoubleClicksNeedTheClassStyleTheTimeAndTheRectangle) {
    struct Case {
        const wchar_t* cls;
        DWORD gap;  // ms between the clicks
        int dx;     // pixels between the clicks
        bool dbl;
    };
    const Case cases[] = {
        {kDbl, 100, 0, true},
        {kDbl, 100, 2, true},    // inside the 4 x 4 rectangle
        {kDbl, 100, 3, false},   // outside it
        {kDbl, 500, 0, true},    // exactly the double-click time
        {kDbl, 501, 0, false},
        {kPlain, 100, 0, false},  // no CS_DBLCLKS: two plain clicks
    };
    for (const Case& c : cases) {
        HWND h = Top(100, 100, 300, 200, c.cls);
        SetActiveWindow(h);
        POINT p = At(h, 50, 50);
        Click(p);
        TavAdvanceClock(c.gap);
        Click(POINT{p.x + c.dx, p.y});
        Log().clear();
        Pump();
        auto seq = Seq({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONUP}, h);
        std::vector<UINT> want = {WM_LBUTTONDOWN, WM_LBUTTONUP, c.dbl ? (UINT)WM_LBUTTONDBLCLK : (UINT)WM_LBUTTONDOWN,
                                  WM_LBUTTONUP};
        EXPECT_EQ(seq, want) << c.gap << " " << c.dx;
        // A third click starts over.
        TavAdvanceClock(50);
        Click(POINT{p.x + c.dx, p.y});
        Log().clear();
        Pump();
        // Without a double click the third click pairs with the second.
        EXPECT_EQ(Got(h, WM_LBUTTONDOWN).size(), (c.dbl || c.cls == kPlain) ? 1u : 0u);
        DestroyWindow(h);
        TavAdvanceClock(1000);
    }
}

TEST_F(MouseTest, NonClientDoubleClickComesWithoutTheClassStyle) {
    HWND h = Top(100, 100, 300, 200, kPlain, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU);
    SetActiveWindow(h);
    RECT wr;
    GetWindowRect(h, &wr);
    POINT cap{wr.left + 40, wr.top + 8};
    Click(cap);
    Click(cap);
    Log().clear();
    Pump();
    EXPECT_EQ(Seq({WM_NCLBUTTONDOWN, WM_NCLBUTTONDBLCLK}, h),
              (std::vector<UINT>{WM_NCLBUTTONDOWN, WM_NCLBUTTONDBLCLK}));
}

TEST_F(MouseTest, RightButtonUpAsksForTheContextMenuAtTheScreenPoint) {
    HWND top = Top(100, 100, 400, 300);
    HWND child = Child(top, 20, 30, 100, 50);
    SetActiveWindow(top);
    RECT wr;
    GetWindowRect(top, &wr);
    struct Case {
        POINT at;
        HWND hit;      // the window the button goes up on
        bool inChild;  // its parent gets the request forwarded
    };
    const Case cases[] = {
        {At(child, 7, 9), child, true},
        {At(top, 200, 150), top, false},
        {POINT{wr.left + 60, wr.top + GetSystemMetrics(SM_CYFRAME) + 5}, top, false},  // the caption
    };
    for (const Case& c : cases) {
        Log().clear();
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_RIGHTDOWN, c.at.x, c.at.y);
        Pump();
        EXPECT_TRUE(Got(nullptr, WM_CONTEXTMENU).empty()) << c.at.x;  // not on the press
        TavMouseInput(MOUSEEVENTF_RIGHTUP, c.at.x, c.at.y);
        Pump();
        auto got = Got(c.hit, WM_CONTEXTMENU);
        ASSERT_EQ(got.size(), 1u) << c.at.x;
        EXPECT_EQ((HWND)got[0].wParam, c.hit);
        EXPECT_EQ(GET_X_LPARAM(got[0].lParam), c.at.x);
        EXPECT_EQ(GET_Y_LPARAM(got[0].lParam), c.at.y);
        // The child's default passes it on to the parent unchanged.
        auto up = Got(top, WM_CONTEXTMENU);
        EXPECT_EQ(up.size(), 1u) << c.at.x;
        if (c.inChild && !up.empty()) {
            EXPECT_EQ((HWND)up[0].wParam, child);
            EXPECT_EQ(up[0].lParam, got[0].lParam);
        }
    }
    // A window that answers the button-up itself gets no request.
    OnMessage() = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) { return h == child && m == WM_RBUTTONUP; };
    Log().clear();
    Click(At(child, 5, 5), MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
    Pump();
    EXPECT_TRUE(Got(nullptr, WM_CONTEXTMENU).empty());
}

TEST_F(MouseTest, PressingTheCaptionOrABorderMovesOrSizesTheWindow) {
    struct Case {
        int x, y;  // in the window rectangle (negative: from the right or bottom)
        WPARAM cmd;
        int dx, dy;
        RECT want;  // the window rectangle after the drag
    };
    const int f = GetSystemMetrics(SM_CYFRAME);
    const Case cases[] = {
        {60, f + 5, SC_MOVE | HTCAPTION, 30, 20, RECT{130, 120, 430, 320}},
        {1, 100, SC_SIZE | WMSZ_LEFT, 20, 0, RECT{120, 100, 400, 300}},
        {150, -1, SC_SIZE | WMSZ_BOTTOM, 0, -15, RECT{100, 100, 400, 285}},
        {-1, -1, SC_SIZE | WMSZ_BOTTOMRIGHT, -20, -10, RECT{100, 100, 380, 290}},
        {1, 1, SC_SIZE | WMSZ_TOPLEFT, 10, 10, RECT{110, 110, 400, 300}},
    };
    for (const Case& c : cases) {
        HWND h = Top(100, 100, 300, 200);
        SetActiveWindow(h);
        Pump();
        POINT p{c.x >= 0 ? 100 + c.x : 400 + c.x, c.y >= 0 ? 100 + c.y : 300 + c.y};
        // Press, drag (inwards, so the moves are routed to the window) and
        // release, all fed before the loop runs.
        Log().clear();
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, p.x, p.y);
        TavMouseInput(MOUSEEVENTF_MOVE, p.x + c.dx, p.y + c.dy);
        TavMouseInput(MOUSEEVENTF_LEFTUP, p.x + c.dx, p.y + c.dy);
        Pump();
        auto sc = Got(h, WM_SYSCOMMAND);
        ASSERT_EQ(sc.size(), 1u) << c.cmd;
        EXPECT_EQ(sc[0].wParam, c.cmd);
        EXPECT_EQ(GET_X_LPARAM(sc[0].lParam), p.x);
        EXPECT_EQ(GET_Y_LPARAM(sc[0].lParam), p.y);
        EXPECT_EQ(Seq({WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}, h), (std::vector<UINT>{WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}));
        RECT r;
        GetWindowRect(h, &r);
        EXPECT_TRUE(EqualRect(&r, &c.want)) << c.cmd << ": " << r.left << "," << r.top << "," << r.right << ","
                                            << r.bottom;
        EXPECT_EQ(GetCapture(), nullptr);
        DestroyWindow(h);
    }
}

TEST_F(MouseTest, CaptureTakesTheMouseAnywhereAndReportsItsEnd) {
    HWND a = Top(100, 100, 300, 200);
    HWND b = Top(500, 100, 300, 200);
    SetActiveWindow(a);
    EXPECT_EQ(SetCapture(a), nullptr);
    EXPECT_EQ(GetCapture(), a);
    Log().clear();
    POINT over = At(b, 10, 10);
    Move(over);
    Pump();
    // Over b, but a gets it in its own client coordinates, without WM_SETCURSOR.
    EXPECT_TRUE(Got(b, WM_MOUSEMOVE).empty());
    EXPECT_TRUE(Got(b, WM_SETCURSOR).empty());
    EXPECT_TRUE(Got(b, WM_NCHITTEST).empty());
    auto mv = Got(a, WM_MOUSEMOVE);
    ASSERT_EQ(mv.size(), 1u);
    POINT c = over;
    ScreenToClient(a, &c);
    EXPECT_EQ(GET_X_LPARAM(mv[0].lParam), c.x);
    EXPECT_EQ(GET_Y_LPARAM(mv[0].lParam), c.y);
    EXPECT_TRUE(Got(a, WM_SETCURSOR).empty());

    // Another window takes the capture: the first is told who has it.
    EXPECT_EQ(SetCapture(b), a);
    auto changed = Got(a, WM_CAPTURECHANGED);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ((HWND)changed[0].lParam, b);
    Log().clear();
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(GetCapture(), nullptr);
    changed = Got(b, WM_CAPTURECHANGED);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].lParam, 0);

    // Destroying the capture window ends the capture.
    SetCapture(a);
    DestroyWindow(a);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(MouseTest, WheelGoesToTheFocusWindow) {
    HWND top = Top(100, 100, 400, 300);
    HWND child = Child(top, 10, 10, 100, 100);
    SetFocus(child);
    Log().clear();
    POINT p{900, 900};  // anywhere
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_WHEEL, p.x, p.y, (DWORD)-WHEEL_DELTA);
    Pump();
    auto w = Got(child, WM_MOUSEWHEEL);
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(w[0].wParam), -WHEEL_DELTA);
    EXPECT_EQ(GET_X_LPARAM(w[0].lParam), 900);
}

TEST_F(MouseTest, LeaveIsPostedWhenTheMouseLeavesTheTrackedClientArea) {
    HWND h = Top(100, 100, 300, 200);
    Move(At(h, 50, 50));
    TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, h, 0};
    ASSERT_TRUE(TrackMouseEvent(&tme));
    TRACKMOUSEEVENT q{sizeof(q), TME_QUERY, nullptr, 0};
    TrackMouseEvent(&q);
    EXPECT_EQ(q.hwndTrack, h);
    EXPECT_EQ(q.dwFlags & TME_LEAVE, (DWORD)TME_LEAVE);
    Move(At(h, 60, 60));
    Pump();
    EXPECT_TRUE(Got(h, WM_MOUSELEAVE).empty());
    // Into the caption: that is leaving the client area.
    RECT wr;
    GetWindowRect(h, &wr);
    Move(POINT{wr.left + 50, wr.top + 8});
    Pump();
    EXPECT_EQ(Got(h, WM_MOUSELEAVE).size(), 1u);
    // Tracking ended with it.
    Log().clear();
    Move(POINT{2000, 1000});
    Pump();
    EXPECT_TRUE(Got(h, WM_MOUSELEAVE).empty());
    // Asking while the mouse is already outside answers at once.
    TrackMouseEvent(&tme);
    Pump();
    EXPECT_EQ(Got(h, WM_MOUSELEAVE).size(), 1u);
}

TEST_F(MouseTest, CaptureHoldsBackTheLeaveUntilReleased) {
    HWND h = Top(100, 100, 300, 200);
    Move(At(h, 50, 50));
    TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, h, 0};
    TrackMouseEvent(&tme);
    SetCapture(h);
    Move(POINT{1500, 900});
    Pump();
    EXPECT_TRUE(Got(h, WM_MOUSELEAVE).empty());
    ReleaseCapture();
    Pump();
    EXPECT_EQ(Got(h, WM_MOUSELEAVE).size(), 1u);
}

TEST_F(MouseTest, HoverComesAfterTheHoverTimeWhileTheMouseRests) {
    HWND h = Top(100, 100, 300, 200);
    Move(At(h, 50, 50));
    TRACKMOUSEEVENT tme{sizeof(tme), TME_HOVER | TME_LEAVE, h, HOVER_DEFAULT};
    TrackMouseEvent(&tme);
    TavAdvanceClock(399);
    Pump();
    EXPECT_TRUE(Got(h, WM_MOUSEHOVER).empty());
    // A move inside the hover rectangle does not restart the wait.
    Move(At(h, 51, 51));
    TavAdvanceClock(1);
    Pump();
    auto hv = Got(h, WM_MOUSEHOVER);
    ASSERT_EQ(hv.size(), 1u);
    EXPECT_EQ(GET_X_LPARAM(hv[0].lParam), 51);
    // Hover is one-shot; the leave stays tracked.
    TavAdvanceClock(1000);
    Pump();
    EXPECT_EQ(Got(h, WM_MOUSEHOVER).size(), 1u);
    Move(POINT{1500, 900});
    Pump();
    EXPECT_EQ(Got(h, WM_MOUSELEAVE).size(), 1u);

    // A move out of the rectangle starts the wait again.
    Log().clear();
    Move(At(h, 50, 50));
    TrackMouseEvent(&tme);
    TavAdvanceClock(300);
    Move(At(h, 80, 80));
    TavAdvanceClock(300);
    Pump();
    EXPECT_TRUE(Got(h, WM_MOUSEHOVER).empty());
    TavAdvanceClock(100);
    Pump();
    EXPECT_EQ(Got(h, WM_MOUSEHOVER).size(), 1u);
}

TEST_F(MouseTest, InputFedOnAnotherThreadIsRoutedByTheWindowsThread) {
    HWND a = Top(100, 100, 300, 200);
    HWND b = Top(500, 100, 300, 200);
    SetActiveWindow(a);
    Pump();
    Log().clear();
    DWORD self = GetCurrentThreadId();
    POINT p = At(b, 10, 20);
    std::thread feeder([&] {
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, p.x, p.y);
        TavMouseInput(MOUSEEVENTF_LEFTUP, p.x, p.y);
        TavKeyInput('K', TRUE);
        PostThreadMessageW(self, WM_QUIT, 0, 0);
    });
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0)) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    feeder.join();
    Pump();
    // The click activated b on this thread, in the usual order, and the key
    // went to b's focus.
    EXPECT_EQ(Seq({WM_MOUSEACTIVATE, WM_ACTIVATE, WM_SETFOCUS, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_KEYDOWN, WM_CHAR}, b),
              (std::vector<UINT>{WM_MOUSEACTIVATE, WM_ACTIVATE, WM_SETFOCUS, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_KEYDOWN,
                                 WM_CHAR}));
    EXPECT_EQ(GetActiveWindow(), b);
    TavKeyInput('K', FALSE);
    Pump();
}

TEST_F(MouseTest, InputFedOnAnotherThreadKeepsItsOrder) {
    // A press on b, which takes the capture, and the release away from any
    // window: the release must be routed after the press, to the capture,
    // whether the same thread feeds it or this one while the press waits.
    HWND a = Top(100, 100, 300, 200);
    HWND b = Top(500, 100, 300, 200);
    OnMessage() = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
        if (h == b && m == WM_LBUTTONDOWN) SetCapture(b);
        if (h == b && m == WM_LBUTTONUP) ReleaseCapture();
        return false;
    };
    POINT p = At(b, 10, 20);
    POINT away{1500, 900};
    for (bool releaseHere : {false, true}) {
        TavAdvanceClock(1000);  // no double click
        SetActiveWindow(a);
        Pump();
        Log().clear();
        std::thread feeder([&] {
            TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, p.x, p.y);
            if (!releaseHere) TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, away.x, away.y);
        });
        feeder.join();  // everything is fed before this thread routes any of it
        if (releaseHere) TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, away.x, away.y);
        EXPECT_NE(HIWORD(GetQueueStatus(QS_INPUT)), 0u);  // waiting as input
        Pump();
        EXPECT_EQ(Seq({WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP}, b),
                  (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP}))
            << releaseHere;
        auto up = Got(b, WM_LBUTTONUP);
        ASSERT_EQ(up.size(), 1u) << releaseHere;
        POINT c = away;
        ScreenToClient(b, &c);
        EXPECT_EQ(GET_X_LPARAM(up[0].lParam), c.x);
        EXPECT_EQ(GET_Y_LPARAM(up[0].lParam), c.y);
        POINT cur;
        GetCursorPos(&cur);
        EXPECT_EQ(cur.x, away.x);
        EXPECT_EQ(cur.y, away.y);
        EXPECT_EQ(GetCapture(), nullptr);
    }
}

TEST_F(MouseTest, DragDetectReportsLeavingTheDragRectangle) {
    HWND h = Top(100, 100, 300, 200);
    SetActiveWindow(h);
    POINT p = At(h, 50, 50);
    struct Case {
        int dx;
        bool release;  // the button comes up before any move
        BOOL want;
    };
    int cx = GetSystemMetrics(SM_CXDRAG);
    for (Case c : {Case{cx, false, FALSE}, Case{cx + 1, false, TRUE}, Case{cx + 5, true, FALSE}}) {
        Move(p);
        Pump();
        if (c.release) TavMouseInput(MOUSEEVENTF_LEFTUP, 0, 0);
        Move(POINT{p.x + c.dx, p.y});
        if (!c.release) TavMouseInput(MOUSEEVENTF_LEFTUP, 0, 0);
        EXPECT_EQ(DragDetect(h, p), c.want) << c.dx;
        EXPECT_EQ(GetCapture(), nullptr);
        Pump();
    }
}

}  // namespace
