// The layer's global utilities.
#include "ui/foundation/RuzaGlobalUtils.h"

#include "ui/controls/RuzaCalendar.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/docking/RuzaSlider.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/frames/RuzaMDIChildWnd.h"
#include "ui/frames/RuzaMDIFrameWnd.h"
#include "ui/frames/RuzaOleCntrFrameWnd.h"
#include "ui/frames/RuzaOleDocIPFrameWnd.h"
#include "ui/frames/RuzaOleIPFrameWnd.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The flip swaps or reverses edges and doesn't normalise the result, so a turned rectangle can
// have left greater than right. A 100 by 50 box at 90 degrees becomes (50, 0, 0, 100), 50 wide and
// 100 high with its x edges reversed, while -90 and 270 give the same (0, 100, 50, 0). An angle
// that is not a quarter turn, here 45, leaves the box as it was.
TEST(GlobalUtilsTest, FlipRect) {
    struct Case {
        int angle;
        CRect result;
    } cases[] = {
        {90, CRect(50, 0, 0, 100)}, {180, CRect(0, 50, 100, 0)}, {-90, CRect(0, 100, 50, 0)},
        {270, CRect(0, 100, 50, 0)}, {45, CRect(0, 0, 100, 50)}, {0, CRect(0, 0, 100, 50)},
    };
    for (const Case& c : cases) {
        // A fresh rectangle per case, because FlipRect changes its argument in place.
        CRect rect(0, 0, 100, 50);
        GetGlobalUtils().FlipRect(rect, c.angle);
        EXPECT_EQ(rect, c.result) << c.angle;
    }
}

// The rectangle is shifted and never resized, just far enough that a strip as wide as the margin
// stays on the work area. The expected left and top values take the work area to begin at 0, 0.
TEST(GlobalUtilsTest, RectanglesStayPartlyOnTheWorkArea) {
    CRect work;
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    // Four different margins, so that a mix-up of sides shows. Off the left, the right edge lands
    // at 5; off the right, the left edge lands at work.right - 7; below, the top lands at
    // work.bottom - 8; above, the bottom lands at 6.
    const CRect margins(5, 6, 7, 8);
    struct Case {
        CRect rect;
        CRect result;
    } cases[] = {
        {CRect(-300, 100, -200, 150), CRect(-95, 100, 5, 150)},
        {CRect(work.right + 10, 100, work.right + 110, 150), CRect(work.right - 7, 100, work.right + 93, 150)},
        {CRect(100, work.bottom + 1, 200, work.bottom + 41), CRect(100, work.bottom - 8, 200, work.bottom + 32)},
        {CRect(100, -100, 200, -50), CRect(100, -44, 200, 6)},
        {CRect(100, 100, 200, 150), CRect(100, 100, 200, 150)},
    };
    for (const Case& c : cases) {
        CRect rect = c.rect;
        GetGlobalUtils().AdjustRectToWorkArea(rect, &margins);
        EXPECT_EQ(rect, c.result);
    }
    // Without margins the rectangle is brought back only until it touches the edge: its right side
    // moves from -200 to 0, and the width of 100 is kept.
    CRect offLeft(-300, 100, -200, 150);
    GetGlobalUtils().AdjustRectToWorkArea(offLeft);
    EXPECT_EQ(offLeft, CRect(-100, 100, 0, 150));
}

// A drag keeps the work area it found under the cursor, yet sees it change,
// and sees the work area of the monitor the cursor moves to.
TEST(GlobalUtilsTest, ADragsHeldWorkAreaFollowsTheMonitorsAndTheCursor) {
    CRect work;
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    // The rule is changed on the object that GetGlobalUtils hands out, so the old value is saved
    // here and put back at the end for whatever else uses that object.
    CRuzaGlobalUtils& utils = GetGlobalUtils();
    const BOOL oldRule = utils.useCursorForWorkArea;
    utils.useCursorForWorkArea = TRUE;
    // A rectangle far right of every monitor comes back to the right edge
    // of the work area under the cursor.
    const auto clampedLeft = [&] {
        // With no margins the left edge ends exactly on the right edge of the work area in use, so
        // this one number tells which work area was chosen: 800, 700 or 1500 in the cases below.
        CRect rect(5000, 100, 5100, 150);
        utils.AdjustRectToWorkArea(rect);
        return (int)rect.left;
    };
    const CRect first(0, 0, 800, 600), second(800, 0, 1600, 600);
    const CRect firstWork(0, 0, 800, 560), secondWork(800, 0, 1500, 600), smaller(0, 0, 700, 560);
    // A monitor over the right half of the first one, listed after it.
    const CRect overlapping(400, 0, 1200, 600), overlappingWork(400, 0, 1100, 600);
    // Each case makes two look-ups within one hold, the first at `from` and the second at `to`;
    // `expected` is the result of the second. In the overlap case the cursor goes from (1000,
    // 100), which lies on the second monitor alone, to (600, 100), which lies on both. The answer
    // must be 800, from the monitor listed first, and not the 1100 of the held one, although that
    // monitor still contains the cursor.
    struct Case {
        const char* name;
        CRect monitors[2];
        CRect works[2];
        CPoint from, to;
        BOOL shrink;  // the first monitor's work area becomes `smaller` after the first look-up
        int expected;
    } cases[] = {
        {"same point, work area changed", {first, second}, {firstWork, secondWork}, {100, 100}, {100, 100}, TRUE,
         smaller.right},
        {"same monitor, work area changed", {first, second}, {firstWork, secondWork}, {100, 100}, {300, 200}, TRUE,
         smaller.right},
        {"same monitor", {first, second}, {firstWork, secondWork}, {100, 100}, {700, 500}, FALSE, firstWork.right},
        {"to the next monitor", {first, second}, {firstWork, secondWork}, {100, 100}, {900, 100}, FALSE,
         secondWork.right},
        {"into the overlap the first monitor takes", {first, overlapping}, {firstWork, overlappingWork}, {1000, 100},
         {600, 100}, FALSE, firstWork.right},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(TavSetMonitors(2, c.monitors, c.works)) << c.name;
        // The hold starts before the first look-up and ends with the case, so that nothing held
        // for one monitor layout reaches the next.
        utils.HoldCursorWorkArea(TRUE);
        ::SetCursorPos(c.from.x, c.from.y);
        // Called for its side effect: it makes the look-up at `from`, so that there is a held work
        // area for the second call to keep or drop.
        clampedLeft();
        if (c.shrink)
            ::SystemParametersInfo(SPI_SETWORKAREA, 0, const_cast<CRect*>(&smaller), 0);
        ::SetCursorPos(c.to.x, c.to.y);
        EXPECT_EQ(clampedLeft(), c.expected) << c.name;
        utils.HoldCursorWorkArea(FALSE);
    }
    TavSetMonitors(0, nullptr, nullptr);
    ::SystemParametersInfo(SPI_SETWORKAREA, 0, &work, 0);
    // Put back last, after the monitors and the work area, so that later users of this object find
    // the rule they had before.
    utils.useCursorForWorkArea = oldRule;
}

// The expected sizes are built from the system metrics and not from fixed numbers, as these differ
// with theme and scaling. A sizing frame counts the padded border as well, and without a caption
// it is one border thinner: with a frame of 4, a border of 1 and a padding of 4, that is 8 with a
// caption and 7 without.
TEST(GlobalUtilsTest, FrameSizesByStyle) {
    const CSize frame(::GetSystemMetrics(SM_CXFRAME), ::GetSystemMetrics(SM_CYFRAME));
    const CSize dialog(::GetSystemMetrics(SM_CXDLGFRAME), ::GetSystemMetrics(SM_CYDLGFRAME));
    const CSize border(::GetSystemMetrics(SM_CXBORDER), ::GetSystemMetrics(SM_CYBORDER));
    const int padding = ::GetSystemMetrics(SM_CXPADDEDBORDER);
    CRuzaGlobalUtils& utils = GetGlobalUtils();
    EXPECT_EQ(utils.GetFrameSizeFromStyle(WS_THICKFRAME | WS_CAPTION), frame + CSize(padding, padding));
    EXPECT_EQ(utils.GetFrameSizeFromStyle(WS_THICKFRAME), frame - border + CSize(padding, padding));
    // The minimised state outranks the sizing frame and the child style: the result is the dialog
    // frame, without padding.
    EXPECT_EQ(utils.GetFrameSizeFromStyle(WS_THICKFRAME | WS_MINIMIZE | WS_CHILD), dialog);
    EXPECT_EQ(utils.GetFrameSizeFromStyle(WS_BORDER), dialog);
    EXPECT_EQ(utils.GetFrameSizeFromStyle(0x80), dialog);
    // A child with no border style has no frame at all, unlike the non-child styles above, which
    // fall back to the dialog frame.
    EXPECT_EQ(utils.GetFrameSizeFromStyle(WS_CHILD), CSize(0, 0));
    EXPECT_EQ(utils.GetWindowFrameSize(nullptr), CSize(0, 0));
}

TEST(GlobalUtilsTest, CurrencyAndDecimalText) {
    CRuzaGlobalUtils& utils = GetGlobalUtils();
    CY cy;
    // A value other than zero, so that the zero expected next can only come from the call.
    cy.int64 = 123;
    EXPECT_TRUE(utils.StringToCurrency(cy, _T("")));
    EXPECT_EQ(cy.int64, 0);
    EXPECT_TRUE(utils.StringToCurrency(cy, _T("12.5")));
    // CY is a 64-bit integer scaled by 10,000, so 12.5 is held as 125000.
    EXPECT_EQ(cy.int64, 125000);
    CString text = _T("unchanged");
    EXPECT_TRUE(utils.CurrencyToString(text, cy));
    EXPECT_EQ(text, CString(_T("12.5")));
    EXPECT_FALSE(utils.StringToCurrency(cy, _T("twelve")));
    // A failed conversion leaves the target alone: it still holds the 125000 of the last good one.
    EXPECT_EQ(cy.int64, 125000);

    DECIMAL dec = {};
    // Seven marks the value as untouched, so that the failing call can be seen to leave it and the
    // null text to clear it.
    dec.Lo32 = 7;
    EXPECT_FALSE(utils.StringToDecimal(dec, _T("not a number")));
    EXPECT_EQ(dec.Lo32, 7u);
    EXPECT_TRUE(utils.StringToDecimal(dec, nullptr));
    EXPECT_EQ(dec.Lo32, 0u);
    EXPECT_TRUE(utils.StringToDecimal(dec, _T("-3.25")));
    EXPECT_TRUE(utils.DecimalToString(text, dec));
    EXPECT_EQ(text, CString(_T("-3.25")));
}

TEST(GlobalUtilsTest, SmallIconsOfAWindow) {
    HICON big = ::LoadIcon(nullptr, IDI_APPLICATION);
    // Two different stock icons, so that the handle that comes back tells whether the class or the
    // window supplied it. Both are shared system icons and must not be destroyed.
    HICON small = ::LoadIcon(nullptr, IDI_INFORMATION);
    WNDCLASSEX wc = {};
    wc.cbSize = sizeof(WNDCLASSEX);
    wc.lpfnWndProc = ::DefWindowProc;
    wc.hInstance = AfxGetInstanceHandle();
    wc.lpszClassName = _T("RuzaIconTest");
    wc.hIconSm = small;
    ASSERT_NE(::RegisterClassEx(&wc), 0);
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, _T("RuzaIconTest"), _T("i"), WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    CRuzaGlobalUtils& utils = GetGlobalUtils();
    // Starts as TRUE, so that the FALSE below proves that the call wrote it. The flag tells the
    // caller whether the icon is its own to destroy; a class icon is not.
    BOOL destroy = TRUE;
    // The class's small icon comes back whole, not cut to 32 bits.
    EXPECT_EQ(utils.GetWindowSmallIcon(&wnd, &destroy), small);
    EXPECT_FALSE(destroy);

    // A big icon of the window's own is shrunk into a new one.
    wnd.SendMessage(WM_SETICON, ICON_BIG, (LPARAM)big);
    // The window's own big icon now wins over the small icon of the class. The result is a new
    // icon that belongs to the caller, hence the TRUE in `destroy`.
    HICON made = utils.GetWindowSmallIcon(&wnd, &destroy);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(destroy);
    // GetIconInfo makes new colour and mask bitmaps, which the caller has to delete apart from the
    // icon.
    ICONINFO info = {};
    ASSERT_TRUE(::GetIconInfo(made, &info));
    BITMAP bm = {};
    ::GetObject(info.hbmColor, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmWidth, 16);
    ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    ::DestroyIcon(made);

    HICON grey = utils.CreateGrayIcon(big);
    EXPECT_NE(grey, nullptr);
    ::DestroyIcon(grey);
    EXPECT_EQ(utils.CreateGrayIcon(nullptr), nullptr);
    EXPECT_EQ(utils.GetWindowSmallIcon(nullptr), nullptr);
    // The window goes first, because a class cannot be unregistered while a window of it exists.
    wnd.DestroyWindow();
    ::UnregisterClass(_T("RuzaIconTest"), AfxGetInstanceHandle());
}

// None of these objects is given a window, so the look-up has to work from the C++ object alone.
// Each kind of frame is tried on its own, as the answer must be the manager of that very object.
TEST(GlobalUtilsTest, DockManagersOfFramesAndMiniFrames) {
    CRuzaGlobalUtils& utils = GetGlobalUtils();
    CRuzaFrameWnd frame;
    EXPECT_EQ(utils.GetDockManager(&frame), frame.GetDockManager());
    CRuzaMDIFrameWnd mdiFrame;
    EXPECT_EQ(utils.GetDockManager(&mdiFrame), mdiFrame.GetDockManager());
    CRuzaMDIChildWnd child;
    EXPECT_EQ(utils.GetDockManager(&child), child.GetDockManager());
    CRuzaOleIPFrameWnd inPlace;
    EXPECT_EQ(utils.GetDockManager(&inPlace), inPlace.GetDockManager());
    CRuzaOleDocIPFrameWnd docInPlace;
    EXPECT_EQ(utils.GetDockManager(&docInPlace), docInPlace.GetDockManager());
    CRuzaOleCntrFrameWnd container(&inPlace);
    EXPECT_EQ(utils.GetDockManager(&container), container.GetDockManager());
    // A frame of the class library without the layer's frame has none.
    COleIPFrameWnd plainInPlace;
    EXPECT_EQ(utils.GetDockManager(&plainInPlace), nullptr);
    CRuzaMiniFrameWnd mini;
    CRuzaDockManager own;
    // A mini frame doesn't supply a manager of its own here: the look-up returns the one its
    // member points to.
    mini.m_pDockManager = &own;
    EXPECT_EQ(utils.GetDockManager(&mini), &own);
    // A plain window, a null pointer and a dialog all give null instead of failing, so callers
    // have to check the result.
    CWnd plain;
    EXPECT_EQ(utils.GetDockManager(&plain), nullptr);
    EXPECT_EQ(utils.GetDockManager(nullptr), nullptr);
    CDialog dialog;
    EXPECT_EQ(utils.GetDockManager(&dialog), nullptr);
}

// A window that records the wheel messages it receives.
class CWheelWnd : public CWnd {
public:
    int wheels = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_MOUSEWHEEL)
            ++wheels;
        // The message is counted first and then passed on, so the window still behaves as an
        // ordinary CWnd.
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The window covers 300 to 400 in both directions, so the cursor at 350, 350 is over it. The 120
// in the high word is one notch of the wheel. The return value tells whether a window took the
// message, and the second call must leave the count at 1.
TEST(GlobalUtilsTest, TheWheelGoesToTheWindowUnderTheCursor) {
    CWheelWnd under;
    ASSERT_TRUE(under.CreateEx(0, AfxRegisterWndClass(0), _T("u"), WS_POPUP | WS_VISIBLE, 300, 300, 100, 100,
                               nullptr, nullptr));
    ::SetCursorPos(350, 350);
    EXPECT_TRUE(CRuzaGlobalUtils::ForwardMouseWheel(MAKEWPARAM(0, 120), MAKELPARAM(350, 350)));
    EXPECT_EQ(under.wheels, 1);
    ::SetCursorPos(5, 5);  // over no window of ours
    EXPECT_FALSE(CRuzaGlobalUtils::ForwardMouseWheel(MAKEWPARAM(0, 120), MAKELPARAM(5, 5)));
    EXPECT_EQ(under.wheels, 1);
    under.DestroyWindow();
}

// A calendar that counts the wheel messages it receives.
class CWheelCalendar : public CRuzaCalendar {
public:
    // Points to a counter outside the object, because a drop-down calendar deletes itself with its
    // window and a count kept inside would go with it.
    int* wheels = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_MOUSEWHEEL && wheels != nullptr)
            ++*wheels;
        return CRuzaCalendar::WindowProc(message, wParam, lParam);
    }
};

// A focused calendar shown as a drop-down takes the wheel, whatever lies
// under the cursor; a focused calendar in a window does not.
TEST(GlobalUtilsTest, AFocusedDropDownCalendarTakesTheWheel) {
    CWheelWnd under;
    ASSERT_TRUE(under.CreateEx(0, AfxRegisterWndClass(0), _T("u"), WS_POPUP | WS_VISIBLE, 300, 300, 100, 100,
                               nullptr, nullptr));
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), _T("p"), WS_POPUP | WS_VISIBLE, 0, 0, 250, 250, nullptr,
                                nullptr));
    // The two cases differ in the window style alone: the same wheel message goes to the focused
    // calendar when it is a popup and to the window under the cursor when it is a child.
    struct Case {
        const char* name;
        DWORD style;
        int calendarWheels;
        int underWheels;
    } cases[] = {
        {"a drop-down", WS_POPUP | WS_VISIBLE, 1, 0},
        {"a calendar in a window", WS_CHILD | WS_VISIBLE, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The window under the cursor serves both cases, so its count starts again for each.
        under.wheels = 0;
        int calendarWheels = 0;
        auto* calendar = new CWheelCalendar;  // a drop-down deletes itself with its window
        calendar->wheels = &calendarWheels;
        ASSERT_TRUE(calendar->Create(c.style, CRect(0, 0, 0, 0), &parent, 1));
        calendar->SetFocus();
        // The focus is what the forwarding goes by, so the case means nothing unless the calendar
        // really has it.
        ASSERT_EQ(::GetFocus(), calendar->GetSafeHwnd());
        ::SetCursorPos(350, 350);
        // Makes sure that the calendar does not cover the point, otherwise the child case could
        // not tell the two targets apart.
        ASSERT_EQ(CWnd::FromHandlePermanent(::WindowFromPoint(CPoint(350, 350))), &under);
        EXPECT_TRUE(CRuzaGlobalUtils::ForwardMouseWheel(MAKEWPARAM(0, 120), MAKELPARAM(350, 350)));
        EXPECT_EQ(calendarWheels, c.calendarWheels);
        EXPECT_EQ(under.wheels, c.underWheels);
        // Asked before the window is destroyed, because a drop-down no longer exists afterwards. A
        // child calendar outlives its window and is deleted here.
        const BOOL dropDown = calendar->IsPopup();
        calendar->DestroyWindow();
        if (!dropDown)
            delete calendar;
    }
    parent.DestroyWindow();
    under.DestroyWindow();
}

// The two parents lie 400 pixels apart on the screen, so the positions are compared in client
// coordinates of the new parent.
TEST(GlobalUtilsTest, BarsMoveToTheirNewParentOutOfSight) {
    CWnd from, to;
    ASSERT_TRUE(from.CreateEx(0, AfxRegisterWndClass(0), _T("from"), WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr,
                              nullptr));
    ASSERT_TRUE(to.CreateEx(0, AfxRegisterWndClass(0), _T("to"), WS_POPUP | WS_VISIBLE, 400, 0, 300, 300, nullptr,
                            nullptr));
    CWnd bar, hidden;
    // A slider deletes itself with its window.
    CRuzaSlider& slider = *new CRuzaSlider;
    ASSERT_TRUE(bar.Create(nullptr, _T("bar"), WS_CHILD | WS_VISIBLE, CRect(10, 10, 60, 30), &from, 1));
    ASSERT_TRUE(hidden.Create(nullptr, _T("hidden"), WS_CHILD, CRect(10, 40, 60, 60), &from, 2));
    ASSERT_TRUE(slider.Create(WS_VISIBLE | CRuzaSlider::kStyleVertical, CRect(70, 10, 75, 60), &from, 3));
    // The list holds bare pointers and owns nothing; the bars live on through their own windows.
    CObList bars;
    bars.AddTail(&bar);
    bars.AddTail(&hidden);
    bars.AddTail(&slider);
    GetGlobalUtils().ReparentBars(bars, &to, TRUE);
    EXPECT_EQ(bar.GetParent(), &to);
    CRect rect;
    bar.GetWindowRect(rect);
    to.ScreenToClient(rect);
    // The bar is 50 by 20 and is put up and to the left by its own size, so that its lower right
    // corner touches the client origin: moved and still visible, but showing nothing yet.
    EXPECT_EQ(rect, CRect(-50, -20, 0, 0));
    EXPECT_TRUE(bar.IsWindowVisible());
    EXPECT_EQ(hidden.GetParent(), &from);  // only visible bars move
    EXPECT_EQ(slider.GetParent(), &to);
    slider.GetWindowRect(rect);
    to.ScreenToClient(rect);
    EXPECT_EQ(rect.TopLeft(), CPoint(70, 10));  // a slider is only re-parented
    // Each parent takes its remaining children along: `hidden` goes with the old one, `bar` and
    // the slider with the new one. The slider reference is dead after that.
    from.DestroyWindow();
    to.DestroyWindow();
}

}  // namespace
