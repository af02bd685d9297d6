// The desktop app bar on the platform's app bar host: docking to each side
// with the work area shrinking and coming back, refused requests, bars
// stacking on one edge, auto-hide taking and losing its slot and sliding on
// the test clock, drags to the edges and into the open (Ctrl floats), a
// drag cancelled by the system, hit codes, size-move loops, and the saved
// state with bad stored values.
#include "afx/afx.h"
#include "controls/controls.h"
#include "controls/shell.h"
#include "ui/foundation/RuzaRegistry.h"
#include "ui/foundation/RuzaRegistryHolder.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/frames/RuzaAppBarWnd.h"
#include "user/user.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

// Rectangles print as their edges in this program's failures.
inline void PrintTo(const CRect& r, std::ostream* os) {
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace {

// SaveState, LoadState and Key() must all use this one name, or the tests would look for the
// values under another key than the bar's.
constexpr LPCTSTR kAppBarTestProfile = _T("AppBarTest");

// A bar that can record where it is moved and step the test clock on each
// move, so that a slide ends under a manual clock.
class CAppBarTestBar : public CRuzaAppBarWnd {
public:
    // The window is visible and has no parent. Opening it reserves nothing: a bar joins the shell
    // only through SetSide or a loaded state.
    BOOL Open(const CRect& rect) {
        return CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(0), _T("bar"), WS_POPUP | WS_VISIBLE, rect, nullptr,
                        0);
    }
    CRect Window() const {
        CRect rect;
        GetWindowRect(rect);
        return rect;
    }
    // Window rectangles in screen coordinates, one for each position change while recording is on.
    // Tests clear the list between slides, so front() is the first step of the slide just made.
    std::vector<CRect> moves;
    BOOL recording = FALSE;
    // Milliseconds the test clock goes on after each recorded move. It has no effect while
    // recording is off, and 0 records without moving time.
    DWORD stepMs = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // The base class handles the message first, so the rectangle recorded is the final one. A
        // slide lasts for a span of clock time, and a manual clock stands still by itself, so time
        // has to be moved from inside the slide, at each move.
        const LRESULT result = CRuzaAppBarWnd::WindowProc(message, wParam, lParam);
        if (message == WM_WINDOWPOSCHANGED && recording) {
            moves.push_back(Window());
            if (stepMs != 0) TavAdvanceClock(stepMs);
        }
        return result;
    }
};

class AppBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Bars left registered by an earlier test would make the work area smaller, so the reset
        // comes before the base area is read. Every expected strip is computed from that area.
        TavResetAppBars();
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &baseWork, 0);
        w = ::GetSystemMetrics(SM_CXSCREEN);
        h = ::GetSystemMetrics(SM_CYSCREEN);
    }
    void TearDown() override {
        // Tests may destroy their bars themselves, which leaves a null handle here. The windows go
        // before the objects are released, and the shared state of the host, taskbar, clock and
        // keyboard is put back afterwards, whatever the test changed.
        for (auto& bar : bars)
            if (bar->GetSafeHwnd() != NULL) bar->DestroyWindow();
        bars.clear();
        TavResetAppBars();
        TavSetAutoHideTaskbar(-1);
        TavSetTaskbarAlwaysOnTop(FALSE);
        if (TavIsManualClock()) TavSetManualClock(FALSE);
        // A test that stops early could leave Ctrl down, and the drags of the next test would then
        // float instead of docking.
        if (::GetKeyState(VK_CONTROL) & 0x8000) {
            TavKeyInput(VK_CONTROL, FALSE);
            Pump();
        }
        ::SystemParametersInfoW(SPI_SETDRAGFULLWINDOWS, TRUE, nullptr, 0);
        EXPECT_EQ(Work(), baseWork) << "the work area is given back";
    }
    CAppBarTestBar& NewBar(CRect rect = CRect(300, 300, 500, 400)) {
        // Each bar is held by pointer, so the reference returned stays valid when a later call
        // makes the vector grow. The fixture owns the bar until TearDown.
        bars.push_back(std::make_unique<CAppBarTestBar>());
        EXPECT_TRUE(bars.back()->Open(rect));
        // The floating rectangle is set to the opening one, so that SetSide(-2) leaves the bar at
        // a place the test knows.
        bars.back()->SetFloatRect(rect);
        return *bars.back();
    }
    static CRect Work() {
        CRect work;
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        return work;
    }
    // A docked bar's place: the strip along the side of what the shell
    // grants (the work area before any bar).
    CRect Strip(int side, int thickness) const {
        // Sides are numbered 0 left, 1 top, 2 right and 3 bottom. On a work area of (0, 0, 1024,
        // 768), side 1 with a thickness of 60 gives (0, 0, 1024, 60), and side 2 with 80 gives
        // (944, 0, 1024, 768).
        const CRect work(baseWork);
        switch (side) {
        case 0: return CRect(work.left, work.top, work.left + thickness, work.bottom);
        case 1: return CRect(work.left, work.top, work.right, work.top + thickness);
        case 2: return CRect(work.right - thickness, work.top, work.right, work.bottom);
        default: return CRect(work.left, work.bottom - thickness, work.right, work.bottom);
        }
    }
    CRect WorkWithout(int side, int thickness) const {
        CRect work(baseWork);
        const CRect strip = Strip(side, thickness);
        // Only the edge on the bar's side moves, up to the inner edge of its strip. For stacked
        // bars the caller passes the sum of their thicknesses, as 120 for two bars of 60.
        switch (side) {
        case 0: work.left = strip.right; break;
        case 1: work.top = strip.bottom; break;
        case 2: work.right = strip.left; break;
        default: work.bottom = strip.top; break;
        }
        return work;
    }
    static void Pump() {
        MSG msg;
        // Handles what is waiting and returns without blocking. Injected mouse input and timers
        // that became due on the test clock reach the bar only through this loop.
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
    static void MouseTo(CPoint p) {
        // The point is in screen pixels. Pumping at once keeps each move a step of its own,
        // handled before the next press or release.
        TavMouseInput(MOUSEEVENTF_MOVE, p.x, p.y);
        Pump();
    }
    // Presses in the bar's client area, moves to `to`, releases.
    static void Drag(CAppBarTestBar& bar, CPoint to, BOOL release = TRUE) {
        CRect client;
        bar.GetClientRect(client);
        bar.ClientToScreen(client);
        // The press is in the middle of the client area, which is where a bar is picked up whether
        // docked or floating. Tests that need the pointer's offset compute the same point.
        const CPoint from = client.CenterPoint();
        MouseTo(from);
        TavMouseInput(MOUSEEVENTF_LEFTDOWN, from.x, from.y);
        Pump();
        MouseTo(to);
        // Without a release the bar is still being dragged and the button is still down, so the
        // caller has to send the button-up later.
        if (!release) return;
        TavMouseInput(MOUSEEVENTF_LEFTUP, to.x, to.y);
        Pump();
    }

    // Read in SetUp with no bar registered. It is the reference for every strip and for the final
    // check that the space came back.
    RECT baseWork{};
    int w = 0, h = 0;
    std::vector<std::unique_ptr<CAppBarTestBar>> bars;
};

TEST_F(AppBarTest, EachSideDocksReservesItsStripAndGivesItBack) {
    // These are a new bar's own thicknesses: 80 for the vertical sides, 60 for the horizontal
    // ones. They do not come from the opening rectangle, which is 200 by 100.
    const int thickness[4] = {80, 60, 80, 60};
    for (int side = 0; side < 4; ++side) {
        SCOPED_TRACE(side);
        CAppBarTestBar& bar = NewBar();
        ASSERT_TRUE(bar.SetSide(side));
        EXPECT_TRUE(bar.IsRegistered());
        EXPECT_TRUE(bar.IsDocked());
        EXPECT_EQ(bar.GetSide(), side);
        EXPECT_EQ(bar.Window(), Strip(side, thickness[side]));
        EXPECT_EQ(bar.GetDockedRect(), Strip(side, thickness[side]));
        EXPECT_EQ(Work(), WorkWithout(side, thickness[side]));
        // Destroying the window is enough to leave the shell. The bar is not taken off its side
        // first, and the next side starts from the full work area.
        bar.DestroyWindow();
        EXPECT_EQ(Work(), baseWork);
    }
}

TEST_F(AppBarTest, MaximizedWindowsStopAtADockedBar) {
    CAppBarTestBar& bar = NewBar();
    ASSERT_TRUE(bar.SetSide(1));
    CWnd window;
    ASSERT_TRUE(window.CreateEx(0, AfxRegisterWndClass(0), _T("doc"), WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                CRect(100, 100, 400, 300), nullptr, 0));
    window.ShowWindow(SW_MAXIMIZE);
    CRect client;
    window.GetClientRect(client);
    window.ClientToScreen(client);
    // The client area is compared, not the window, since the sizing frame of a maximized window
    // may reach past the work area.
    EXPECT_GE(client.top, bar.Window().bottom);
    window.DestroyWindow();
}

TEST_F(AppBarTest, RequestsTheAllowedActionsExcludeAreRefusedAndChangeNothing) {
    using W = CRuzaAppBarWnd;
    // Each refused row takes away just the one flag its side depends on, so a refusal can have no
    // other cause. Sides 5 and -1 are refused with everything allowed.
    constexpr DWORD all =
        W::Allow_DockLeftRight | W::Allow_DockTopBottom | W::Allow_Float | W::Allow_AutoHide | W::Allow_AlwaysOnTop;
    struct Case {
        const char* name;
        DWORD allowed;
        int side;
        BOOL expected;
    } cases[] = {
        {"float not allowed", all & ~DWORD(W::Allow_Float), W::Side_Float, FALSE},
        {"no such side", all, 5, FALSE},
        {"undecided is not a side", all, -1, FALSE},
        {"left without left-right", all & ~DWORD(W::Allow_DockLeftRight), W::Side_Left, FALSE},
        {"right without left-right", all & ~DWORD(W::Allow_DockLeftRight), W::Side_Right, FALSE},
        {"top without top-bottom", all & ~DWORD(W::Allow_DockTopBottom), W::Side_Top, FALSE},
        {"bottom without top-bottom", all & ~DWORD(W::Allow_DockTopBottom), W::Side_Bottom, FALSE},
        {"top with top-bottom only", all & ~DWORD(W::Allow_DockLeftRight), W::Side_Top, TRUE},
        {"float allowed", all, W::Side_Float, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CAppBarTestBar& bar = NewBar();
        bar.SetAllowedActions(c.allowed);
        // A refusal must come before anything is done: the window stays where it was, the bar is
        // not registered and no space is reserved.
        const CRect before = bar.Window();
        EXPECT_EQ(bar.SetSide(c.side), c.expected);
        if (!c.expected) {
            EXPECT_FALSE(bar.IsRegistered());
            EXPECT_EQ(bar.Window(), before);
            EXPECT_EQ(Work(), baseWork);
        }
        bar.DestroyWindow();
    }
    // A bar without a window cannot join the shell.
    CRuzaAppBarWnd unbuilt;
    EXPECT_FALSE(unbuilt.SetSide(0));
    EXPECT_FALSE(unbuilt.IsRegistered());
}

TEST_F(AppBarTest, BarsOnOneEdgeStackAndCloseUpWhenOneLeaves) {
    CAppBarTestBar& first = NewBar();
    CAppBarTestBar& second = NewBar();
    ASSERT_TRUE(first.SetSide(1));
    ASSERT_TRUE(second.SetSide(1));
    // The second bar keeps its own 60 pixels and is placed after the first, from 60 to 120, and
    // the reserved space adds up to 120.
    CRect below = Strip(1, 60);
    below.OffsetRect(0, 60);
    EXPECT_EQ(second.Window(), below);
    EXPECT_EQ(Work(), WorkWithout(1, 120));
    // Nothing is pumped before the checks, so the second bar has to be moved while this call is
    // still running.
    first.DestroyWindow();
    // The shell's position change brings the second bar to the edge.
    EXPECT_EQ(second.Window(), Strip(1, 60));
    EXPECT_EQ(Work(), WorkWithout(1, 60));
}

TEST_F(AppBarTest, AutoHideSlidesOutOnThePointerAndBackAfterTheTimer) {
    TavSetManualClock(TRUE, 1000);
    CAppBarTestBar& bar = NewBar();
    ASSERT_TRUE(bar.SetSide(1));
    // The pointer is taken off the bar before auto-hide is turned on, as a bar under the pointer
    // would not hide. The window stays at its full 60 pixels until the hide timer has run.
    MouseTo(CPoint(w / 2, h / 2));
    ASSERT_TRUE(bar.SetAutoHide(TRUE));
    EXPECT_TRUE(bar.IsAutoHideRegistered());
    EXPECT_EQ(Work(), WorkWithout(1, 2)) << "an auto-hide bar keeps only its 2-pixel strip";
    EXPECT_EQ(bar.Window(), CRect(0, 0, w, 60));

    bar.recording = TRUE;
    // Each recorded move lets 40 ms pass, short enough for the slide to take several steps and
    // still come to an end.
    bar.stepMs = 40;
    TavAdvanceClock(500);
    Pump();
    EXPECT_TRUE(bar.IsHidden());
    EXPECT_EQ(bar.Window(), CRect(0, 0, w, 2));
    ASSERT_GE(bar.moves.size(), 4u) << "slid in steps";
    // The bar slides up at full size until its top is at -58, which leaves 2 of its 60 pixels on
    // the screen. The last move is left out because it sets the final strip, whose top is 0 again.
    for (size_t i = 1; i + 1 < bar.moves.size(); ++i) {
        EXPECT_LT(bar.moves[i].top, bar.moves[i - 1].top) << i;
        EXPECT_GE(bar.moves[i].top, -58) << i;
    }

    // The pointer on the strip slides it out to its docked height.
    bar.moves.clear();
    // Row 0 belongs to the 2-pixel strip, the only part of a hidden bar the pointer can reach.
    MouseTo(CPoint(w / 2, 0));
    EXPECT_FALSE(bar.IsHidden());
    EXPECT_EQ(bar.Window(), CRect(0, 0, w, 60));
    ASSERT_GE(bar.moves.size(), 4u);
    EXPECT_EQ(bar.moves.front(), CRect(0, -58, w, 2)) << "starts above the screen at full size";
    // Equal tops are allowed between steps here, but the bar must never go back up while it slides
    // out.
    for (size_t i = 2; i < bar.moves.size(); ++i) EXPECT_GE(bar.moves[i].top, bar.moves[i - 1].top) << i;

    // Without the slide, or without full-window dragging, it jumps.
    struct Case {
        const char* name;
        BOOL slideDisabled, fullDrag;
    } cases[] = {{"slide disabled", TRUE, TRUE}, {"no full-window dragging", FALSE, FALSE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second case turns the slide on again, so there the system setting alone causes the
        // jump. In both cases one move hides the bar and one shows it. TearDown turns full-window
        // dragging back on.
        bar.DisableSlide(c.slideDisabled);
        ::SystemParametersInfoW(SPI_SETDRAGFULLWINDOWS, c.fullDrag, nullptr, 0);
        MouseTo(CPoint(w / 2, h / 2));
        bar.moves.clear();
        TavAdvanceClock(500);
        Pump();
        EXPECT_TRUE(bar.IsHidden());
        EXPECT_EQ(bar.moves.size(), 1u);
        bar.moves.clear();
        MouseTo(CPoint(w / 2, 0));
        EXPECT_FALSE(bar.IsHidden());
        EXPECT_EQ(bar.moves.size(), 1u);
    }
    bar.recording = FALSE;
}

TEST_F(AppBarTest, AutoHideRefusedForATakenSlotLeavesTheBarDockedAndReserving) {
    CAppBarTestBar& holder = NewBar();
    ASSERT_TRUE(holder.SetSide(1));
    ASSERT_TRUE(holder.SetAutoHide(TRUE));
    CAppBarTestBar& second = NewBar();
    ASSERT_TRUE(second.SetSide(1));
    // One edge has one auto-hide slot, and the first bar holds it. The refusal keeps the wish but
    // not the registration, so the two getters give different answers. The reserved 62 pixels are
    // the holder's 2 and the docked bar's 60.
    EXPECT_FALSE(second.SetAutoHide(TRUE));
    EXPECT_FALSE(second.IsAutoHideRegistered());
    EXPECT_TRUE(second.IsAutoHideSetting()) << "a later SetSide tries again";
    EXPECT_EQ(Work(), WorkWithout(1, 62)) << "docked below the holder's strip, reserving";

    // The auto-hiding taskbar holds its edge too.
    TavSetAutoHideTaskbar(3);
    CAppBarTestBar& third = NewBar();
    ASSERT_TRUE(third.SetSide(3));
    // No bar is on the bottom edge, yet its slot is taken by the taskbar. The bar therefore stays
    // docked at its full 60 pixels.
    EXPECT_FALSE(third.SetAutoHide(TRUE));
    EXPECT_EQ(third.Window(), Strip(3, 60));

    // When the holder leaves, the second bar's next SetSide takes the slot.
    holder.DestroyWindow();
    // A freed slot is not taken up by itself; the bar asks for it again only when it is given a
    // side.
    ASSERT_TRUE(second.SetSide(1));
    EXPECT_TRUE(second.IsAutoHideRegistered());
}

TEST_F(AppBarTest, BarsFollowTheTaskbarsState) {
    CAppBarTestBar& bar = NewBar();
    ASSERT_TRUE(bar.SetSide(0));
    TavSetAutoHideTaskbar(3);
    TavSetTaskbarAlwaysOnTop(TRUE);
    // Setting the taskbar's state alone tells the bars nothing. They read it again when this
    // notification comes, and then take over both auto-hide and the topmost style.
    TavAppBarNotify(ABN_STATECHANGE, 0);
    EXPECT_TRUE(bar.IsAutoHideSetting());
    EXPECT_TRUE(bar.IsAutoHideRegistered());
    EXPECT_TRUE(bar.IsAlwaysOnTopSetting());
    EXPECT_NE(bar.GetExStyle() & WS_EX_TOPMOST, 0u);
    // Only the topmost state is turned back, which shows that the bar also follows the taskbar
    // down and does not merely add settings.
    TavSetTaskbarAlwaysOnTop(FALSE);
    TavAppBarNotify(ABN_STATECHANGE, 0);
    EXPECT_FALSE(bar.IsAlwaysOnTopSetting());
    EXPECT_EQ(bar.GetExStyle() & WS_EX_TOPMOST, 0u);
}

TEST_F(AppBarTest, DragsDockAtTheNearestEdgeAndFloatInTheOpenOrWithCtrl) {
    struct Case {
        const char* name;
        double fx, fy;  // share of the screen, or an edge pixel below
        BOOL ctrl;
        int side;
    } cases[] = {
        {"left edge", 0, 0.5, FALSE, CRuzaAppBarWnd::Side_Left},
        {"top edge", 0.3, 0, FALSE, CRuzaAppBarWnd::Side_Top},
        {"right edge", 1, 0.4, FALSE, CRuzaAppBarWnd::Side_Right},
        {"bottom edge", 0.5, 1, FALSE, CRuzaAppBarWnd::Side_Bottom},
        {"in the open", 0.5, 0.5, FALSE, CRuzaAppBarWnd::Side_Float},
        {"left edge with Ctrl", 0, 0.5, TRUE, CRuzaAppBarWnd::Side_Float},
    };
    const int thickness[4] = {80, 60, 80, 60};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CAppBarTestBar& bar = NewBar();
        // Side -2 is floating, so every case starts from an unregistered bar at a known place and
        // has the whole work area to dock in.
        ASSERT_TRUE(bar.SetSide(-2));
        const CRect start = bar.Window();
        CRect client;
        bar.GetClientRect(client);
        bar.ClientToScreen(client);
        const CPoint press = client.CenterPoint();
        // A share of 1 would give w or h, one pixel past the screen, so it is limited to the last
        // column or row. For a width of 1024 the right edge is 1023.
        const CPoint to(std::min(w - 1, (int)(c.fx * w)), std::min(h - 1, (int)(c.fy * h)));
        // Ctrl has to be down through the whole drag, the release included, since that is what
        // turns the left edge case into floating. It is let go before the checks, so a failed one
        // cannot keep it down.
        if (c.ctrl) TavKeyInput(VK_CONTROL, TRUE);
        Drag(bar, to);
        if (c.ctrl) {
            TavKeyInput(VK_CONTROL, FALSE);
            Pump();
        }
        EXPECT_FALSE(bar.IsDragging());
        EXPECT_EQ(bar.GetSide(), c.side);
        if (c.side >= 0) {
            EXPECT_TRUE(bar.IsRegistered());
            EXPECT_EQ(bar.Window(), Strip(c.side, thickness[c.side]));
            EXPECT_EQ(Work(), WorkWithout(c.side, thickness[c.side]));
        } else {
            EXPECT_FALSE(bar.IsRegistered());
            CRect moved = start;
            // A floating bar keeps the pointer at the same spot inside it. A press at (400, 350)
            // that ends at (512, 384) moves the window by (112, 34), and the saved floating
            // rectangle moves with it.
            moved.OffsetRect(to - press);
            EXPECT_EQ(bar.Window(), moved);
            EXPECT_EQ(bar.GetFloatRect(), moved);
            EXPECT_EQ(Work(), baseWork);
        }
        // The space is given back before the next case, whose strip is computed from the full work
        // area.
        bar.DestroyWindow();
    }
}

TEST_F(AppBarTest, CancelledDragGoesBackToWhereItStarted) {
    CAppBarTestBar& docked = NewBar();
    ASSERT_TRUE(docked.SetSide(0));
    // The button stays down. The bar changes side while it is dragged, not on release, so it is
    // already at the bottom when the cancel arrives.
    Drag(docked, CPoint(w / 2, h - 1), FALSE);
    ASSERT_TRUE(docked.IsDragging());
    EXPECT_EQ(docked.GetSide(), 3) << "follows the pointer to the bottom";
    docked.SendMessage(WM_CANCELMODE);
    EXPECT_FALSE(docked.IsDragging());
    EXPECT_EQ(docked.GetSide(), 0);
    EXPECT_EQ(docked.Window(), Strip(0, 80));
    // The drag captured the mouse, and cancelling has to let it go, or the bar would go on
    // receiving input meant for other windows.
    EXPECT_NE(::GetCapture(), docked.GetSafeHwnd());
    // The button is still down in the input state, so it is released here. The bar must take this
    // as an ordinary button-up and not as the end of a drag.
    TavMouseInput(MOUSEEVENTF_LEFTUP, w / 2, h - 1);
    Pump();
    docked.DestroyWindow();

    CAppBarTestBar& floating = NewBar();
    ASSERT_TRUE(floating.SetSide(-2));
    const CRect start = floating.Window();
    Drag(floating, CPoint(w / 2 + 50, h / 2 + 20), FALSE);
    ASSERT_TRUE(floating.IsDragging());
    floating.SendMessage(WM_CANCELMODE);
    EXPECT_FALSE(floating.IsDragging());
    // A cancelled floating drag does not return to the start: the floating rectangle was updated
    // on the way, so that is where the window stays. Only a docked bar goes back to its old side.
    EXPECT_EQ(floating.Window(), floating.GetFloatRect());
    EXPECT_NE(floating.Window(), start) << "the floating rectangle follows the drag";
    TavMouseInput(MOUSEEVENTF_LEFTUP, w / 2, h / 2);
    Pump();
}

TEST_F(AppBarTest, DockedBarsSizeOnlyAtTheInnerEdgeAndFloatingOnesEverywhere) {
    CAppBarTestBar& bar = NewBar();
    ASSERT_TRUE(bar.SetSide(1));
    CRect r = bar.Window();
    const int fy = ::GetSystemMetrics(SM_CYFRAME);
    struct Point {
        const char* name;
        CPoint p;
        UINT hit;
    };
    // A bar docked at the top can be sized at its bottom edge only. The band is fy rows high, so
    // row bottom - fy still belongs to it and bottom - fy - 2 is client. The corner gives
    // HTBOTTOM, not a diagonal code, and the caption counts as client.
    const Point docked[] = {
        {"inner edge", CPoint(r.CenterPoint().x, r.bottom - 1), HTBOTTOM},
        {"inner edge's corner", CPoint(r.left, r.bottom - fy), HTBOTTOM},
        {"caption", CPoint(r.CenterPoint().x, r.top + 2), HTCLIENT},
        {"client", CPoint(r.CenterPoint().x, r.bottom - fy - 2), HTCLIENT},
    };
    for (const Point& c : docked)
        EXPECT_EQ((UINT)bar.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(c.p.x, c.p.y)), c.hit) << c.name;

    ASSERT_TRUE(bar.SetSide(-2));
    r = bar.Window();
    // The corners of a floating bar reach half a cursor along each edge. With a cursor 32 pixels
    // wide, left + 15 is still the top-left corner and left + 16 is the plain top edge.
    const int cx = ::GetSystemMetrics(SM_CXCURSOR) / 2, cy = ::GetSystemMetrics(SM_CYCURSOR) / 2;
    const int fx = ::GetSystemMetrics(SM_CXFRAME);
    CRect client;
    bar.GetClientRect(client);
    bar.ClientToScreen(client);
    const Point floating[] = {
        {"top-left", CPoint(r.left, r.top), HTTOPLEFT},
        {"top-left, half a cursor along", CPoint(r.left + cx - 1, r.top), HTTOPLEFT},
        {"top-left, half a cursor down", CPoint(r.left, r.top + cy - 1), HTTOPLEFT},
        {"top edge past the corner", CPoint(r.left + cx, r.top), HTTOP},
        {"top-right", CPoint(r.right - 1, r.top), HTTOPRIGHT},
        {"bottom-right", CPoint(r.right - 1, r.bottom - 1), HTBOTTOMRIGHT},
        {"bottom-left", CPoint(r.left, r.bottom - 1), HTBOTTOMLEFT},
        {"left edge", CPoint(r.left, r.CenterPoint().y), HTLEFT},
        {"right edge", CPoint(r.right - fx, r.CenterPoint().y), HTRIGHT},
        {"top edge", CPoint(r.CenterPoint().x, r.top), HTTOP},
        {"bottom edge", CPoint(r.CenterPoint().x, r.bottom - 1), HTBOTTOM},
        {"caption", CPoint(r.CenterPoint().x, client.top - 2), HTCAPTION},
        {"client", client.CenterPoint(), HTCLIENT},
        {"outside", CPoint(r.right + 5, r.bottom + 5), HTNOWHERE},
    };
    // The hit test takes screen coordinates packed into lParam, which is why the points come from
    // the window rectangle and not from the client one.
    for (const Point& c : floating)
        EXPECT_EQ((UINT)bar.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(c.p.x, c.p.y)), c.hit) << c.name;
    // The same point answers HTCAPTION through the message and HTCLIENT when asked with FALSE, so
    // the caption is told apart only on request.
    EXPECT_EQ(bar.HitTest(CPoint(r.CenterPoint().x, client.top - 2), FALSE), (UINT)HTCLIENT);

    // The reserved non-client area: caption plus the floating borders.
    CRect window = bar.Window();
    // Above the client area lie one frame height and the caption; at the side there is the frame
    // width only.
    EXPECT_EQ(client.top - window.top, fy + bar.GetCaptionHeight());
    EXPECT_EQ(client.left - window.left, fx);
}

TEST_F(AppBarTest, AMoveLoopWithoutAChangeStillLetsTheBarRedock) {
    CAppBarTestBar& bar = NewBar();
    ASSERT_TRUE(bar.SetSide(1));
    // The loop is entered and left without any size change between the two messages. The flag has
    // to be cleared all the same, or the later resize would be taken for one inside a loop and the
    // new thickness not reserved.
    bar.SendMessage(WM_ENTERSIZEMOVE);
    EXPECT_TRUE(bar.IsInSizeMove());
    bar.SendMessage(WM_EXITSIZEMOVE);
    EXPECT_FALSE(bar.IsInSizeMove());
    // Sizing the inner edge afterwards is remembered.
    bar.SetWindowPos(NULL, 0, 0, w, 90, SWP_NOZORDER | SWP_NOACTIVATE);
    // A size change outside a loop is stored for this side at once and passed to the shell, so the
    // reserved strip grows from 60 to 90.
    EXPECT_EQ(bar.GetDockedThickness(1), 90);
    EXPECT_EQ(Work(), WorkWithout(1, 90));
}

TEST_F(AppBarTest, DeactivationAndTheShowOnceTimerDriveAutoHide) {
    TavSetManualClock(TRUE, 1000);
    CAppBarTestBar& bar = NewBar();
    ASSERT_TRUE(bar.SetSide(1));
    MouseTo(CPoint(w / 2, h / 2));
    ASSERT_TRUE(bar.SetAutoHide(TRUE));
    bar.recording = TRUE;  // steps the clock so that slides end
    // The slides in this test need time as well, and 50 ms go by at each recorded move.
    bar.stepMs = 50;
    TavAdvanceClock(500);
    Pump();
    ASSERT_TRUE(bar.IsHidden());
    // Timer 2 shows a hidden bar once.
    bar.SetTimer(2, 100, NULL);
    // The pointer is still in the middle of the screen, so the bar can only have come out because
    // of the timer.
    TavAdvanceClock(100);
    Pump();
    EXPECT_FALSE(bar.IsHidden());
    EXPECT_EQ(bar.Window(), Strip(1, 60));
    // Deactivation starts the hide timer again.
    bar.KillTimer(1);
    // With timer 1 stopped, even 600 ms, more than the 500 it needs to hide, leave the bar out.
    // This shows that the later hiding comes from the deactivation.
    TavAdvanceClock(600);
    Pump();
    EXPECT_FALSE(bar.IsHidden()) << "no timer, no hide";
    bar.SendMessage(WM_ACTIVATE, WA_INACTIVE, 0);
    TavAdvanceClock(500);
    Pump();
    EXPECT_TRUE(bar.IsHidden());
    bar.recording = FALSE;
}

// The non-client area is painted by the look around a client area left
// alone: the caption band in the bar face colour.
TEST_F(AppBarTest, CaptionAndBordersArePaintedAroundAnUntouchedClientArea) {
    CAppBarTestBar& bar = NewBar();
    ASSERT_TRUE(bar.SetSide(-2));
    // A colour the look is not expected to use. Wherever it is still found after painting, nothing
    // was drawn.
    const COLORREF sentinel = RGB(1, 2, 3);
    CRect window = bar.Window(), client;
    bar.GetClientRect(client);
    bar.ClientToScreen(client);
    {
        // The block releases this DC before the paint message is sent. The whole window is filled,
        // non-client parts included.
        CWindowDC dc(&bar);
        dc.FillSolidRect(0, 0, window.Width(), window.Height(), sentinel);
    }
    // A wParam of 1 asks for the entire non-client area to be painted, without a region.
    bar.SendMessage(WM_NCPAINT, 1, 0);
    CWindowDC dc(&bar);
    CRect caption;
    bar.GetCaptionRect(caption);
    EXPECT_EQ(dc.GetPixel(caption.right - 3, caption.CenterPoint().y), GetGlobalData().colorBarFace);
    EXPECT_NE(dc.GetPixel(0, window.Height() / 2), sentinel) << "left border";
    // A window DC has its origin at the window's corner, so the screen point is shifted by the
    // window's position before it is read.
    const CPoint inside(client.CenterPoint().x - window.left, client.CenterPoint().y - window.top);
    EXPECT_EQ(dc.GetPixel(inside.x, inside.y), sentinel) << "client area";
}

TEST_F(AppBarTest, CaptionTextComesFromItsSourceWindowWhenThatHasAnObject) {
    CAppBarTestBar& bar = NewBar();
    EXPECT_EQ(bar.GetCaptionText(), CString(_T("SideBar")));
    CWnd source;
    ASSERT_TRUE(source.CreateEx(0, AfxRegisterWndClass(0), _T("Tools"), WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    bar.SetCaptionSource(source.GetSafeHwnd());
    EXPECT_EQ(bar.GetCaptionText(), CString(_T("Tools")));
    WNDCLASSW wc{};
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.lpszClassName = L"RuzaAppBarRawSource";
    ::RegisterClassW(&wc);
    HWND raw = ::CreateWindowExW(0, wc.lpszClassName, L"raw", WS_POPUP, 0, 0, 10, 10, NULL, NULL, nullptr, nullptr);
    ASSERT_NE(raw, (HWND)NULL);
    // The handle must have no permanent CWnd, as that is the difference between the two sources.
    // For such a window the caption is empty; it neither reads "raw" nor falls back to "SideBar".
    ASSERT_EQ(CWnd::FromHandlePermanent(raw), nullptr);
    bar.SetCaptionSource(raw);
    EXPECT_EQ(bar.GetCaptionText(), CString());
    ::DestroyWindow(raw);
    source.DestroyWindow();
}

// A full-screen application sends the bar to the bottom; when it closes the
// bar goes back behind the window that stood above it.
TEST_F(AppBarTest, FullScreenApplicationsPushTheBarDownAndBack) {
    CAppBarTestBar& bar = NewBar();
    ASSERT_TRUE(bar.SetSide(0));
    CWnd above;
    ASSERT_TRUE(above.CreateEx(0, AfxRegisterWndClass(0), _T("above"), WS_POPUP | WS_VISIBLE, CRect(0, 0, 10, 10),
                               nullptr, 0));
    above.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    bar.SetWindowPos(&above, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    CWnd below;
    ASSERT_TRUE(below.CreateEx(0, AfxRegisterWndClass(0), _T("below"), WS_POPUP | WS_VISIBLE, CRect(0, 0, 10, 10),
                               nullptr, 0));
    // This window is needed under the bar, which would otherwise be the last one already, and
    // being sent to the bottom would not show.
    below.SetWindowPos(&bar, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    ASSERT_EQ(::GetWindow(bar.GetSafeHwnd(), GW_HWNDPREV), above.GetSafeHwnd());
    ASSERT_EQ(::GetWindow(bar.GetSafeHwnd(), GW_HWNDNEXT), below.GetSafeHwnd());
    TavAppBarNotify(ABN_FULLSCREENAPP, TRUE);
    // No next window means that the bar is the last in the z-order, behind the window that was
    // under it.
    EXPECT_EQ(::GetWindow(bar.GetSafeHwnd(), GW_HWNDNEXT), (HWND)NULL) << "at the bottom";
    TavAppBarNotify(ABN_FULLSCREENAPP, FALSE);
    EXPECT_EQ(::GetWindow(bar.GetSafeHwnd(), GW_HWNDPREV), above.GetSafeHwnd());
    below.DestroyWindow();
    above.DestroyWindow();
}

// ---------------------------------------------------------------- saved state

class AppBarStateTest : public AppBarTest {
protected:
    static CString Key(int index) {
        // The key is built with the same section and profile that the bar uses and ends in the
        // index, so index 2 gives RuzaAppBar-2. Each index is a separate saved bar.
        CString key;
        key.Format(_T("%sRuzaAppBar-%d"), (LPCTSTR)GetRegistryPath(CRuzaAppBarWnd::m_strRegSection,
                                                                     kAppBarTestProfile),
                   index);
        return key;
    }
    static BOOL ReadDword(int index, LPCTSTR name, DWORD& value) {
        CRuzaRegistryHolder holder;
        CRuzaRegistry& registry = holder.Create(FALSE, TRUE);
        return registry.Open(Key(index)) && registry.ReadInt(name, value);
    }
    template <typename F>
    static void Write(int index, F&& write) {
        CRuzaRegistryHolder holder;
        CRuzaRegistry& registry = holder.Create(FALSE, FALSE);
        // A failed assertion returns from this helper only, not from the test, and the values are
        // then not written; the checks after LoadState show it.
        ASSERT_TRUE(registry.CreateKey(Key(index)));
        write(registry);
    }
};

TEST_F(AppBarStateTest, DockedAndFloatingBarsComeBackAsSaved) {
    CAppBarTestBar& bar = NewBar();
    ASSERT_TRUE(bar.SetSide(3));
    // 100 differs from the 60 a new bar has at the bottom, so a thickness that was not saved could
    // not pass for the right one.
    const CRect taller = Strip(3, 100);
    bar.SetWindowPos(NULL, taller.left, taller.top, taller.Width(), taller.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_EQ(bar.GetDockedThickness(3), 100);
    ASSERT_TRUE(bar.SaveState(kAppBarTestProfile, 1));
    DWORD value = 0;
    ASSERT_TRUE(ReadDword(1, _T("Side"), value));
    EXPECT_EQ(value, 3u);
    ASSERT_TRUE(ReadDword(1, _T("DimsDock3"), value));
    EXPECT_EQ(value, 100u);
    // The saved bar has to leave the edge first, or the restored one would be stacked against it
    // and miss the expected strip.
    bar.DestroyWindow();

    CAppBarTestBar& again = NewBar();
    // Loading docks the bar by itself; SetSide is not called, yet the place and the reserved space
    // must both be right.
    ASSERT_TRUE(again.LoadState(kAppBarTestProfile, 1));
    EXPECT_EQ(again.GetSide(), 3);
    EXPECT_EQ(again.Window(), Strip(3, 100));
    EXPECT_EQ(Work(), WorkWithout(3, 100));
    again.DestroyWindow();

    CAppBarTestBar& floating = NewBar();
    floating.SetFloatRect(CRect(200, 150, 420, 330));
    floating.SetAlwaysOnTop(TRUE);
    ASSERT_TRUE(floating.SetSide(-2));
    ASSERT_TRUE(floating.SaveState(kAppBarTestProfile, 2));
    ASSERT_TRUE(ReadDword(2, _T("Side"), value));
    // The side is stored as an unsigned number, so -2 appears as 0xFFFFFFFE.
    EXPECT_EQ(value, 0xFFFFFFFEu);
    CAppBarTestBar& back = NewBar();
    ASSERT_TRUE(back.LoadState(kAppBarTestProfile, 2));
    EXPECT_EQ(back.GetSide(), -2);
    EXPECT_FALSE(back.IsRegistered());
    EXPECT_EQ(back.Window(), CRect(200, 150, 420, 330));
    EXPECT_TRUE(back.IsAlwaysOnTopSetting());
    EXPECT_EQ(back.GetExStyle() & WS_EX_TOPMOST, 0u) << "stored, not applied to the z-order, as asked";

    // No key: nothing changes.
    CRuzaAppBarWnd unsaved;
    EXPECT_FALSE(unsaved.LoadState(kAppBarTestProfile, 999));
    // With no key to read, the load fails and the side stays at 1, the value a new bar has.
    EXPECT_EQ(unsaved.GetSide(), 1);
    // A key that cannot be made.
    EXPECT_FALSE(floating.SaveState(CString(L'x', 300), 2));
}

TEST_F(AppBarStateTest, BadStoredValuesAreLimitedOrIgnored) {
    CRuzaAppBarWnd probe;
    // Thicknesses: negative and zero are no bar's and leave the member;
    // any other comes back as it was saved.
    Write(10, [](CRuzaRegistry& r) {
        r.WriteDword(_T("DimsDock0"), (DWORD)-5);
        r.WriteDword(_T("DimsDock1"), 0);
        r.WriteDword(_T("DimsDock2"), 648);
        r.WriteDword(_T("DimsDock3"), 12);
    });
    // The state is loaded without a window, so only the members are tested and no space is
    // reserved. Sides 0 and 1 are compared with a fresh bar, as their stored values must be
    // ignored.
    CRuzaAppBarWnd thick;
    ASSERT_TRUE(thick.LoadState(kAppBarTestProfile, 10));
    EXPECT_EQ(thick.GetDockedThickness(0), probe.GetDockedThickness(0));
    EXPECT_EQ(thick.GetDockedThickness(1), probe.GetDockedThickness(1));
    EXPECT_EQ(thick.GetDockedThickness(2), 648);
    EXPECT_EQ(thick.GetDockedThickness(3), 12);

    struct SideCase {
        const char* name;
        DWORD stored;
        int side;
    } sides[] = {
        {"unknown side", 7, 1},
        {"undecided", 0xFFFFFFFF, 1},
        {"huge", 0x80000000, 1},
        {"left", 0, 0},
    };
    int index = 20;
    // Values that name no side leave the 1 of a new bar. The last row stores a valid 0, which
    // shows that the value is really read.
    for (const SideCase& c : sides) {
        Write(index, [&](CRuzaRegistry& r) { r.WriteDword(_T("Side"), c.stored); });
        CRuzaAppBarWnd bar;
        // The index goes up after each load, so every case has a key of its own and finds no
        // values of the case before.
        ASSERT_TRUE(bar.LoadState(kAppBarTestProfile, index++));
        EXPECT_EQ(bar.GetSide(), c.side) << c.name;
    }

    // A floating rectangle on no monitor lands on the nearest work area
    // whole; a turned-over one is ignored.
    struct RectCase {
        const char* name;
        CRect stored;
        BOOL kept;
    } rects[] = {
        {"far right and below", CRect(w + 5000, h + 4000, w + 5200, h + 4150), TRUE},
        {"far left and above", CRect(-9000, -7000, -8800, -6900), TRUE},
        {"larger than the screen, away", CRect(w + 100, 0, 3 * w + 100, 10), TRUE},
        {"turned over", CRect(400, 400, 300, 300), FALSE},
    };
    for (const RectCase& c : rects) {
        Write(index, [&](CRuzaRegistry& r) { r.WriteRect(_T("RectFloat"), c.stored); });
        CRuzaAppBarWnd bar;
        // An odd little rectangle that no stored case contains, so it is clear whether the loaded
        // one replaced it.
        bar.SetFloatRect(CRect(1, 2, 3, 4));
        ASSERT_TRUE(bar.LoadState(kAppBarTestProfile, index++));
        const CRect loaded = bar.GetFloatRect();
        if (!c.kept) {
            EXPECT_EQ(loaded, CRect(1, 2, 3, 4)) << c.name;
            continue;
        }
        CRect inside;
        // The intersection with the work area equals the rectangle only when no part of it lies
        // outside.
        EXPECT_TRUE(inside.IntersectRect(loaded, CRect(baseWork)) && inside == loaded) << c.name;
        // The size is kept unless the work area is smaller. The first case stays 200 wide, while
        // the third, 2 * w wide, is cut to the width of the work area.
        EXPECT_EQ(loaded.Width(), std::min<int>(c.stored.Width(), CRect(baseWork).Width())) << c.name;
        EXPECT_EQ(loaded.Height(), std::min<int>(c.stored.Height(), CRect(baseWork).Height())) << c.name;
    }

    // Short numbers read as the same numbers stored whole; a short
    // rectangle leaves its member alone.
    Write(index + 1, [](CRuzaRegistry& r) {
        // These values go to the key after the one used for the short values, so the two bars
        // compared below read separate keys.
        r.WriteInt(_T("Side"), 3);
        r.WriteInt(_T("DimsDock1"), 3);
        r.WriteInt(_T("IsAutoHide"), 3);
    });
    CRuzaAppBarWnd whole;
    ASSERT_TRUE(whole.LoadState(kAppBarTestProfile, index + 1));
    Write(index, [](CRuzaRegistry& r) {
        // The bytes 3, 0 are the number 3 in little-endian order with the upper half missing.
        // IsAutoHide gets only the first of them. The eight bytes for the rectangle are half of
        // the sixteen that its four numbers take.
        BYTE two[2] = {3, 0};
        BYTE eight[8] = {1, 0, 0, 0, 2, 0, 0, 0};
        r.WriteBinary(_T("Side"), two, 2);
        r.WriteBinary(_T("DimsDock1"), two, 2);
        r.WriteBinary(_T("RectFloat"), eight, 8);
        r.WriteBinary(_T("IsAutoHide"), two, 1);
    });
    CRuzaAppBarWnd truncated;
    truncated.SetFloatRect(CRect(10, 20, 30, 40));
    ASSERT_TRUE(truncated.LoadState(kAppBarTestProfile, index));
    EXPECT_EQ(truncated.GetSide(), 3);
    EXPECT_EQ(truncated.GetSide(), whole.GetSide());
    EXPECT_EQ(truncated.GetDockedThickness(1), whole.GetDockedThickness(1));
    // Half a rectangle cannot be completed in the way a short number can, so the one set before
    // loading has to survive.
    EXPECT_EQ(truncated.GetFloatRect(), CRect(10, 20, 30, 40));
    EXPECT_EQ(truncated.IsAutoHideSetting(), whole.IsAutoHideSetting());
    EXPECT_TRUE(truncated.IsAutoHideSetting());
}

}  // namespace
