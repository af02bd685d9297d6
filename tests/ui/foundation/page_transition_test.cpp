// Page transitions run on the test clock: steps, captured pages, the end,
// and what the host and the caller's DC look like afterwards.
#include "ui/foundation/RuzaPageTransitionManager.h"

#include "ui/foundation/RuzaDrawManager.h"

#include "MessagePump.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The two colours share no channel, so red in a pixel can only come from an even page and blue
// only from an odd one.
const COLORREF kOldColor = RGB(200, 0, 0);
const COLORREF kNewColor = RGB(0, 0, 200);

// Moves the clock 10 ms at a time and pumps messages after each move, so that each timer step is
// handled before the next is due. One large move would not give the same sequence.
void Tick(int ticks = 1) {
    for (int i = 0; i < ticks; ++i) {
        TavAdvanceClock(10);
        PumpMessages();
    }
}

class CCountingTransition : public CRuzaPageTransitionManager {
public:
    int finished = 0;
    BOOL deleteWhenFinished = FALSE;

protected:
    // The deletion comes last because no member may be touched after it. With deleteWhenFinished
    // set the object must have been made with new.
    void OnTransitionFinished() override {
        ++finished;
        if (deleteWhenFinished)
            delete this;
    }
};

class PageTransitionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock becomes manual before a transition can start, so time passes only through
        // Tick.
        TavSetManualClock(TRUE, 5000);
        ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), _T("host"), WS_POPUP | WS_VISIBLE, 50, 50, 500, 400,
                                  nullptr, nullptr));
        for (int i = 0; i < 5; ++i) {
            HBRUSH brush = ::CreateSolidBrush(i % 2 == 0 ? kOldColor : kNewColor);
            brushes[i] = brush;
            // Each page has a window class with its own background brush, so erasing the page
            // fills it with one known colour. Only the first page starts visible.
            const LPCTSTR cls = AfxRegisterWndClass(0, nullptr, brush);
            ASSERT_TRUE(pages[i].CreateEx(0, cls, _T("page"), WS_CHILD | (i == 0 ? WS_VISIBLE : 0), 10, 10, 400,
                                          200, host.GetSafeHwnd(), nullptr));
        }
    }
    void TearDown() override {
        // Destroying the host also destroys its child pages. Their classes use the brushes, so
        // these are deleted afterwards. The array starts as nulls, so this also works when SetUp
        // stopped early.
        host.DestroyWindow();
        for (HBRUSH b : brushes)
            ::DeleteObject(b);
        TavSetManualClock(FALSE);
    }
    // The first `count` pages.
    void List(CArray<HWND, HWND>& list, int count) {
        list.RemoveAll();
        for (int i = 0; i < count; ++i)
            list.Add(pages[i].GetSafeHwnd());
    }

    CWnd host;
    CWnd pages[5];
    HBRUSH brushes[5] = {};
};

// The position runs to 256 in 32 steps of 8. StartTransition makes the first step itself, so 15
// ticks give 8 + 15 x 8 = 128, 30 give 248, and tick 31 reaches the end.
TEST_F(PageTransitionTest, AFadeAdvancesByEightAndEndsAfterThirtyTwoTicks) {
    CCountingTransition fade;
    fade.m_nEffect = CRuzaPageTransitionManager::effectFade;
    CArray<HWND, HWND> list;
    List(list, 2);
    ASSERT_TRUE(fade.StartTransition(host, list, FALSE));
    EXPECT_TRUE(fade.IsRunning());
    EXPECT_EQ(fade.GetStep(), 8);
    EXPECT_EQ(fade.GetPosition(), 8);  // the first step comes at once
    EXPECT_EQ(fade.GetTransitionRect(), CRect(10, 10, 410, 210));
    EXPECT_EQ(fade.GetPageImages().GetCount(), 2);
    // While the transition runs, the host shows the captured images and the real page windows stay
    // hidden.
    EXPECT_FALSE(pages[0].IsWindowVisible());
    EXPECT_TRUE(host.IsWindowVisible());  // the host draws again

    // Half way the frame mixes the two pages.
    Tick(15);
    EXPECT_EQ(fade.GetPosition(), 128);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.Attach(CRuzaDrawManager::CreateBitmap32(CSize(400, 200), nullptr));
    CBitmap* old = dc.SelectObject(&bitmap);
    fade.DrawTransition(&dc, TRUE);
    const COLORREF mixed = dc.GetPixel(200, 100);
    // An even mix has about 100 in both channels. A single page would leave one of them at 0, so
    // the low limit of 40 tells the cases apart without depending on rounding.
    EXPECT_GT(GetRValue(mixed), 40);
    EXPECT_GT(GetBValue(mixed), 40);
    dc.SelectObject(old);

    Tick(15);
    // The position is 248 here, one step before the end, so the finish must not have been reported
    // yet.
    EXPECT_EQ(fade.finished, 0);
    Tick();
    EXPECT_EQ(fade.finished, 1);
    EXPECT_FALSE(fade.IsRunning());
    EXPECT_TRUE(fade.GetTransitionRect().IsRectEmpty());
    EXPECT_EQ(fade.GetPageImages().GetCount(), 0);
    // More ticks after the end must not report it a second time.
    Tick(5);
    EXPECT_EQ(fade.finished, 1);
}

TEST_F(PageTransitionTest, SlidesStepByTheirWidthAndGoBackFromTheEnd) {
    CCountingTransition slide;
    slide.m_nEffect = CRuzaPageTransitionManager::effectSlide;
    CArray<HWND, HWND> two;
    List(two, 2);
    ASSERT_TRUE(slide.StartTransition(host, two, FALSE));
    // The step grows with the distance, 13 for 400 pixels and 26 for 800, so both slides take
    // about the same number of ticks.
    EXPECT_EQ(slide.GetStep(), 13);
    EXPECT_EQ(slide.GetTotal(), 400);

    // Back from the last to the first of three pages: from 2 x 400 down to 0.
    CArray<HWND, HWND> three;
    List(three, 3);
    // The first slide is still running here. The new start replaces it without reporting a finish,
    // which is why the count is 1 and not 2 after the loop.
    ASSERT_TRUE(slide.StartTransition(host, three, TRUE));
    EXPECT_EQ(slide.GetPageImages().GetCount(), 3);
    EXPECT_EQ(slide.GetTotal(), 800);
    EXPECT_EQ(slide.GetStep(), -26);
    EXPECT_EQ(slide.GetPosition(), 800 - 26);
    int ticks = 0;
    // The limit of 100 ticks makes a slide that never ends fail the test instead of hanging it.
    while (slide.IsRunning() && ticks < 100) {
        Tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 30);  // 774 / 26 rounded up
    EXPECT_EQ(slide.finished, 1);

    // The first-to-last slide passes over no page in between.
    slide.m_nEffect = CRuzaPageTransitionManager::effectSlideFirstLast;
    CArray<HWND, HWND> five;
    List(five, 5);
    ASSERT_TRUE(slide.StartTransition(host, five, FALSE));
    // Only the first and last of the five pages are captured, so the distance is one page width
    // and not 4 x 400.
    EXPECT_EQ(slide.GetPageImages().GetCount(), 2);
    EXPECT_EQ(slide.GetTotal(), 400);
    slide.StopTransition();
}

// Each refusal has to come before the visible page is hidden, and a refused start must not call
// OnTransitionFinished, since nothing ran.
TEST_F(PageTransitionTest, RefusedTransitionsLeaveEverythingAsItWas) {
    CCountingTransition manager;
    CArray<HWND, HWND> one;
    List(one, 1);
    manager.m_nEffect = CRuzaPageTransitionManager::effectSlide;
    EXPECT_FALSE(manager.StartTransition(host, one, FALSE));
    CArray<HWND, HWND> two;
    List(two, 2);
    manager.m_nEffect = CRuzaPageTransitionManager::effectNone;
    EXPECT_FALSE(manager.StartTransition(host, two, FALSE));
    manager.m_nEffect = CRuzaPageTransitionManager::effectFade;
    manager.m_nDuration = 0;
    EXPECT_FALSE(manager.StartTransition(host, two, FALSE));
    EXPECT_FALSE(manager.StartTransition(nullptr, two, FALSE));
    EXPECT_TRUE(pages[0].IsWindowVisible());

    // Pages with no width: no bitmap, and the host redraws again.
    manager.m_nDuration = 300;
    EXPECT_FALSE(manager.StartTransition(host, two, FALSE, CSize(400, 0)));
    EXPECT_TRUE(host.IsWindowVisible());
    EXPECT_FALSE(manager.IsRunning());
    EXPECT_TRUE(manager.GetTransitionRect().IsRectEmpty());
    EXPECT_EQ(manager.finished, 0);
}

TEST_F(PageTransitionTest, TheOwnerMayDeleteTheManagerWhenTold) {
    // Made with new because the object deletes itself in OnTransitionFinished. The pointer is
    // dangling once the ticks below have run, so the test then asks only for the number of pending
    // timers.
    auto* manager = new CCountingTransition;
    manager->deleteWhenFinished = TRUE;
    manager->m_nEffect = CRuzaPageTransitionManager::effectZoom;
    // A short duration lets the ten ticks below, 100 ms in all, run well past the end.
    manager->m_nDuration = 20;
    CArray<HWND, HWND> two;
    List(two, 2);
    ASSERT_TRUE(manager->StartTransition(host, two, FALSE));
    Tick(10);
    // Gone: later ticks find nothing to step.
    EXPECT_EQ(TavPendingTimers(0), 0);
}

TEST_F(PageTransitionTest, DrawingKeepsTheCallersClipRegion) {
    CCountingTransition zoom;
    zoom.m_nEffect = CRuzaPageTransitionManager::effectZoom;
    CArray<HWND, HWND> two;
    List(two, 2);
    ASSERT_TRUE(zoom.StartTransition(host, two, FALSE));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    // The bitmap has the size of the host, so the pages keep their place at (10, 10) when drawn in
    // host coordinates.
    bitmap.Attach(CRuzaDrawManager::CreateBitmap32(CSize(500, 400), nullptr));
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 500, 400, RGB(1, 2, 3));
    CRgn clip;
    clip.CreateRectRgn(0, 0, 60, 60);
    dc.SelectClipRgn(&clip);
    zoom.DrawTransition(&dc, FALSE);
    CRect box;
    // DrawTransition sets a clip of its own while it draws. Afterwards the caller's single
    // rectangle must be back, neither removed nor cut down to the page area.
    EXPECT_EQ(dc.GetClipBox(box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(0, 0, 60, 60));
    ::SelectClipRgn(dc.GetSafeHdc(), nullptr);
    // GetPixel returns CLR_INVALID outside the clip region, so the clip had to be removed before
    // the pixels are read.
    EXPECT_EQ(dc.GetPixel(20, 20), kOldColor);  // inside both clips: the old page, opaque
    EXPECT_EQ(dc.GetPixel(100, 100), RGB(1, 2, 3));  // outside the caller's clip
    dc.SelectObject(old);
}

}  // namespace
