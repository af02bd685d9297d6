// CScrollView over real scroll bars, and CWnd's scroll functions handing
// a bar over to the control that GetScrollBarCtrl names.
#include "afx/afx.h"
#include "controls/controls.h"
#include "tests/platform/user/input_fixture.h"

#include <functional>

namespace {

constexpr COLORREF kDot = RGB(255, 0, 0);

// Draws a 10x10 dot at logical (500, 400).
class CDotView : public CScrollView {
public:
    void OnDraw(CDC* pDC) override { pDC->FillSolidRect(500, 400, 10, 10, kDot); }
    void PostNcDestroy() override {}  // a member of the test
    // Called with each WM_VSCROLL before the view handles it.
    std::function<void(WPARAM)> onVScroll;
    LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
        if (m == WM_VSCROLL && onVScroll) onVScroll(w);
        return CScrollView::WindowProc(m, w, l);
    }
};

class ScrollViewTest : public itest::InputTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(TavRegisterControlClasses());
        itest::InputTest::SetUp();
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0, nullptr, (HBRUSH)(COLOR_WINDOW + 1)), _T("p"),
                                    WS_POPUP | WS_VISIBLE, 100, 100, 600, 500, nullptr, nullptr));
        ASSERT_TRUE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 150), &parent, 1));
    }
    void TearDown() override {
        if (view.m_hWnd) view.DestroyWindow();
        if (parent.m_hWnd) parent.DestroyWindow();
        itest::InputTest::TearDown();
    }
    CSize Client() {
        CRect rc;
        view.GetClientRect(&rc);
        return rc.Size();
    }
    SCROLLINFO Info(int bar) {
        SCROLLINFO si{};
        EXPECT_TRUE(view.GetScrollInfo(bar, &si, SIF_ALL));
        return si;
    }
    CWnd parent;
    CDotView view;
};

TEST_F(ScrollViewTest, BarsShowOnlyWhileTheContentIsLarger) {
    const int sb = GetSystemMetrics(SM_CXVSCROLL), sbh = GetSystemMetrics(SM_CYHSCROLL);
    view.SetScrollSizes(MM_TEXT, CSize(1000, 800));
    EXPECT_TRUE(view.GetStyle() & WS_VSCROLL);
    EXPECT_TRUE(view.GetStyle() & WS_HSCROLL);
    EXPECT_EQ(Client(), CSize(200 - sb, 150 - sbh));
    SCROLLINFO v = Info(SB_VERT);
    EXPECT_EQ(v.nMax, 799);
    EXPECT_EQ(v.nPage, (UINT)(150 - sbh));
    EXPECT_EQ(view.GetScrollLimit(SB_VERT), 800 - (150 - sbh));

    // Only one direction too large: one bar, unless it takes the room the other needed.
    view.SetScrollSizes(MM_TEXT, CSize(150, 800));
    EXPECT_TRUE(view.GetStyle() & WS_VSCROLL);
    EXPECT_FALSE(view.GetStyle() & WS_HSCROLL);
    view.SetScrollSizes(MM_TEXT, CSize(195, 800));  // fits 200, not 200 less the vertical bar
    EXPECT_TRUE(view.GetStyle() & WS_HSCROLL);

    // Everything fits: no bars, back at the origin.
    view.ScrollToPosition(CPoint(10, 100));
    EXPECT_EQ(view.GetScrollPosition(), CPoint(10, 100));
    view.SetScrollSizes(MM_TEXT, CSize(120, 100));
    EXPECT_FALSE(view.GetStyle() & (WS_VSCROLL | WS_HSCROLL));
    EXPECT_EQ(Client(), CSize(200, 150));
    EXPECT_EQ(view.GetScrollPosition(), CPoint(0, 0));

    // Resizing the window updates the bars and their pages.
    view.SetScrollSizes(MM_TEXT, CSize(1000, 800));
    view.ScrollToPosition(CPoint(900, 700));
    view.MoveWindow(0, 0, 400, 300);
    v = Info(SB_VERT);
    EXPECT_EQ(v.nPage, (UINT)(300 - sbh));
    EXPECT_EQ(view.GetScrollPosition(), CPoint(1000 - (400 - sb), 800 - (300 - sbh)));
    view.MoveWindow(0, 0, 1100, 900);
    EXPECT_FALSE(view.GetStyle() & (WS_VSCROLL | WS_HSCROLL));
    EXPECT_EQ(view.GetScrollPosition(), CPoint(0, 0));
}

TEST_F(ScrollViewTest, DrawingFollowsTheScrollPosition) {
    view.SetScrollSizes(MM_TEXT, CSize(1000, 800), CSize(100, 50), CSize(10, 5));
    view.ScrollToPosition(CPoint(450, 380));
    EXPECT_EQ(view.GetScrollPosition(), CPoint(450, 380));
    EXPECT_EQ(view.GetDeviceScrollPosition(), CPoint(450, 380));
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    view.OnPrepareDC(&dc);
    EXPECT_EQ(dc.GetViewportOrg(), CPoint(-450, -380));
    view.Invalidate();
    view.UpdateWindow();
    CPoint dot(55, 25);  // logical (505, 405)
    view.ClientToScreen(&dot);
    EXPECT_EQ(TavGetScreenPixel(dot.x, dot.y), kDot);
    // A line down moves the picture up by the line.
    view.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(view.GetScrollPosition(), CPoint(450, 385));
    EXPECT_NE(TavGetScreenPixel(dot.x, dot.y + 3), kDot);
    EXPECT_EQ(TavGetScreenPixel(dot.x, dot.y - 5), kDot);
    // CenterOnPoint brings a client point to the middle.
    CSize c = Client();
    view.CenterOnPoint(CPoint(c.cx / 2 + 30, c.cy / 2 + 20));
    EXPECT_EQ(view.GetScrollPosition(), CPoint(480, 405));
}

TEST_F(ScrollViewTest, TheWheelScrollsByLinesAndKeepsWhatFineWheelsLeave) {
    UINT saved = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &saved, 0);
    ASSERT_TRUE(SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, 3, nullptr, 0));
    view.SetScrollSizes(MM_TEXT, CSize(1000, 800), CSize(100, 50), CSize(10, 5));
    auto wheel = [&](short delta) {
        CPoint pt(10, 10);
        view.ClientToScreen(&pt);
        view.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)delta), MAKELPARAM(pt.x, pt.y));
    };
    // A notch toward the user: three lines down.
    wheel(-WHEEL_DELTA);
    EXPECT_EQ(view.GetScrollPosition().y, 15);
    // Twelve twelfths of a notch scroll the same three lines.
    for (int i = 0; i < 12; ++i) wheel(-WHEEL_DELTA / 12);
    EXPECT_EQ(view.GetScrollPosition().y, 30);
    // A part kept toward the user goes when the wheel turns back.
    wheel(-WHEEL_DELTA / 4);  // three quarters of a line kept
    wheel(WHEEL_DELTA / 12);  // a quarter line up: nothing moves
    EXPECT_EQ(view.GetScrollPosition().y, 30);
    wheel(WHEEL_DELTA);
    EXPECT_EQ(view.GetScrollPosition().y, 15);
    SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, saved, nullptr, 0);
}

TEST_F(ScrollViewTest, OtherMappingModesScrollInDeviceUnits) {
    // Hundredths of an inch: the bars count pixels, positions read back in
    // logical units with y growing upwards.
    view.SetScrollSizes(MM_LOENGLISH, CSize(1000, 2000));
    int nMapMode = 0;
    SIZE total, page, line;
    view.GetDeviceScrollSizes(nMapMode, total, page, line);
    EXPECT_EQ(nMapMode, MM_LOENGLISH);
    HDC screen = ::GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ::ReleaseDC(nullptr, screen);
    EXPECT_NEAR(total.cx, 1000 * dpi / 100, 1);
    EXPECT_NEAR(total.cy, 2000 * dpi / 100, 1);
    view.ScrollToPosition(CPoint(100, -500));
    CPoint pos = view.GetScrollPosition();
    EXPECT_NEAR(pos.x, 100, 2);
    EXPECT_NEAR(pos.y, -500, 2);
    EXPECT_NEAR(view.GetDeviceScrollPosition().y, 500 * dpi / 100, 1);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    view.OnPrepareDC(&dc);
    EXPECT_EQ(dc.GetMapMode(), MM_LOENGLISH);
}

TEST_F(ScrollViewTest, DraggingTheBarScrollsBeyondSixteenBits) {
    view.SetScrollSizes(MM_TEXT, CSize(100, 200000));
    SCROLLBARINFO sbi{};
    sbi.cbSize = sizeof sbi;
    ASSERT_TRUE(::GetScrollBarInfo(view.m_hWnd, OBJID_VSCROLL, &sbi));
    int x = (sbi.rcScrollBar.left + sbi.rcScrollBar.right) / 2;
    int y = sbi.rcScrollBar.top + (sbi.xyThumbTop + sbi.xyThumbBottom) / 2;
    // Once the bar holds the mouse: far down, and let go there.
    view.onVScroll = [&](WPARAM w) {
        if (LOWORD(w) == SB_THUMBTRACK && HIWORD(w) == 0) TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, x, y + 1000);
    };
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, x, y);
    Pump();
    view.onVScroll = nullptr;
    EXPECT_EQ(view.GetScrollPosition().y, 200000 - Client().cy);
    // A click on the arrow below scrolls one line from there: nothing, at the end.
    POINT down{x, sbi.rcScrollBar.bottom - 3};
    Click(down);
    Pump();
    EXPECT_EQ(view.GetScrollPosition().y, 200000 - Client().cy);
    // The wheel scrolls three lines up per notch.
    int line = 200000 / 100;
    view.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    EXPECT_EQ(view.GetScrollPosition().y, 200000 - Client().cy - 3 * line);
}

// A window whose vertical bar is a control of its own.
class CWithBar : public CWnd {
public:
    CScrollBar bar;
    CScrollBar* GetScrollBarCtrl(int nBar) const override {
        return nBar == SB_VERT && bar.m_hWnd ? const_cast<CScrollBar*>(&bar) : nullptr;
    }
};

TEST(ScrollBarCtrl, WindowFunctionsReachTheBarControl) {
    ASSERT_TRUE(TavRegisterControlClasses());
    CWithBar w;
    ASSERT_TRUE(w.CreateEx(0, AfxRegisterWndClass(0), _T("w"), WS_POPUP | WS_VSCROLL, 0, 0, 300, 200, nullptr, nullptr));
    ASSERT_TRUE(w.bar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(280, 0, 297, 200), &w, 5));
    EXPECT_TRUE(w.bar.IsKindOf(RUNTIME_CLASS(CScrollBar)));
    SCROLLINFO si{};
    si.fMask = SIF_RANGE | SIF_PAGE;
    si.nMax = 99;
    si.nPage = 10;
    EXPECT_TRUE(w.SetScrollInfo(SB_VERT, &si));
    w.SetScrollPos(SB_VERT, 95);
    EXPECT_EQ(w.bar.GetScrollPos(), 90);  // clamped by the control's page
    EXPECT_EQ(w.GetScrollPos(SB_VERT), 90);
    EXPECT_EQ(::GetScrollPos(w.m_hWnd, SB_VERT), 0);  // the window's own bar is untouched
    EXPECT_EQ(w.GetScrollLimit(SB_VERT), 90);
    int mn = -1, mx = -1;
    w.GetScrollRange(SB_VERT, &mn, &mx);
    EXPECT_EQ(mx, 99);
    w.EnableScrollBarCtrl(SB_VERT, FALSE);
    EXPECT_FALSE(w.bar.IsWindowEnabled());
    // The horizontal bar has no control: the window's own one is used.
    w.SetScrollRange(SB_HORZ, 0, 500);
    EXPECT_TRUE(w.GetStyle() & WS_HSCROLL);
    w.EnableScrollBarCtrl(SB_HORZ, FALSE);
    EXPECT_FALSE(w.GetStyle() & WS_HSCROLL);
    w.DestroyWindow();
}

}  // namespace
