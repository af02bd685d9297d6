// Double-buffered painting: what reaches the target, where, and when.
#include "ui/foundation/RuzaMemDC.h"

#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaSystemData.h"

#include <gtest/gtest.h>

namespace {

const COLORREF kMemSentinel = RGB(1, 2, 3);
const COLORREF kRed = RGB(255, 0, 0);

class MemDCTest : public ::testing::Test {
protected:
    void SetUp() override {
        target.CreateCompatibleDC(nullptr);
        bitmap.Attach(CRuzaDrawManager::CreateBitmap32(CSize(kW, -kH), nullptr));
        old = target.SelectObject(&bitmap);
        target.FillSolidRect(0, 0, kW, kH, kMemSentinel);
    }
    void TearDown() override { target.SelectObject(old); }
    COLORREF At(int x, int y) { return target.GetPixel(x, y); }

    static const int kW = 300, kH = 200;
    CDC target;
    CBitmap bitmap;
    CBitmap* old = nullptr;
};

TEST_F(MemDCTest, ARectangleAwayFromTheOriginLandsWhereItWasDrawn) {
    const CRect rect(30, 20, 80, 60);
    {
        CRuzaMemDC mem(target, rect);
        ASSERT_TRUE(mem.IsMemDC());
        EXPECT_NE(&mem.GetDC(), &target);
        mem.GetDC().FillSolidRect(rect, kRed);
        // Nothing reaches the target before the object goes.
        EXPECT_EQ(At(30, 20), kMemSentinel);
    }
    EXPECT_EQ(At(30, 20), kRed);
    EXPECT_EQ(At(79, 59), kRed);
    EXPECT_EQ(At(29, 20), kMemSentinel);
    EXPECT_EQ(At(80, 59), kMemSentinel);
    EXPECT_EQ(At(79, 60), kMemSentinel);
}

TEST_F(MemDCTest, OnlyTheClipBoxIsCopied) {
    const CRect rect(0, 0, 100, 100);
    CRgn clip;
    clip.CreateRectRgn(40, 30, 50, 40);
    target.SelectClipRgn(&clip);
    {
        CRuzaMemDC mem(target, rect);
        mem.GetDC().FillSolidRect(rect, kRed);
    }
    ::SelectClipRgn(target.GetSafeHdc(), nullptr);
    EXPECT_EQ(At(40, 30), kRed);
    EXPECT_EQ(At(49, 39), kRed);
    EXPECT_EQ(At(39, 30), kMemSentinel);
    EXPECT_EQ(At(50, 39), kMemSentinel);

    // An empty update region copies nothing.
    CRgn empty;
    empty.CreateRectRgn(0, 0, 0, 0);
    target.SelectClipRgn(&empty);
    {
        CRuzaMemDC mem(target, rect);
        mem.GetDC().FillSolidRect(rect, RGB(0, 0, 255));
    }
    ::SelectClipRgn(target.GetSafeHdc(), nullptr);
    EXPECT_EQ(At(45, 35), kRed);
    EXPECT_EQ(At(5, 5), kMemSentinel);
}

TEST_F(MemDCTest, AHalfScaleShrinksThePictureAndFillsTheRest) {
    const CRect rect(0, 0, 200, 100);
    {
        CRuzaMemDC mem(target, rect, 0, 0.5);
        ASSERT_TRUE(mem.IsMemDC());
        mem.GetDC().FillSolidRect(rect, kRed);
    }
    const COLORREF window = GetGlobalData().colorWindow;
    EXPECT_EQ(At(0, 0), kRed);
    EXPECT_EQ(At(99, 49), kRed);
    EXPECT_EQ(At(100, 10), window);
    EXPECT_EQ(At(199, 99), window);
    EXPECT_EQ(At(10, 50), window);
    EXPECT_EQ(At(200, 10), kMemSentinel);

    // A scale at or below 0 is 1.
    {
        CRuzaMemDC mem(target, rect, 0, 0.0);
        mem.GetDC().FillSolidRect(rect, RGB(0, 255, 0));
    }
    EXPECT_EQ(At(199, 99), RGB(0, 255, 0));
}

TEST_F(MemDCTest, WithoutTheMemoryDCCallersDrawOnTheTarget) {
    CRuzaMemDC::useMemoryDC = FALSE;
    {
        CRuzaMemDC mem(target, CRect(0, 0, 10, 10));
        EXPECT_FALSE(mem.IsMemDC());
        EXPECT_EQ(&mem.GetDC(), &target);
        mem.GetDC().FillSolidRect(0, 0, 10, 10, kRed);
        EXPECT_EQ(At(5, 5), kRed);
    }
    CRuzaMemDC::useMemoryDC = TRUE;
}

// A scrolled window's buffer reaches past its client area by the scroll
// position.
class CScrolledWnd : public CWnd {
public:
    CDC* into = nullptr;
    int drawnAt = 0;

protected:
    void OnPaint() {
        CPaintDC paint(this);
        CRuzaMemDC mem(*into, this);
        mem.GetDC().FillSolidRect(drawnAt, 0, 5, 5, kRed);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CScrolledWnd, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

TEST_F(MemDCTest, AScrolledWindowGetsAWiderBuffer) {
    CScrolledWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), _T("s"), WS_OVERLAPPED | WS_HSCROLL | WS_VISIBLE, 0, 0, 150,
                             100, nullptr, nullptr));
    wnd.SetScrollRange(SB_HORZ, 0, 100);
    wnd.SetScrollPos(SB_HORZ, 30);
    CRect client;
    wnd.GetClientRect(client);
    wnd.into = &target;
    wnd.drawnAt = client.right + 25;
    wnd.Invalidate();
    wnd.UpdateWindow();
    EXPECT_EQ(At(client.right + 25, 0), kRed);

    target.FillSolidRect(0, 0, kW, kH, kMemSentinel);
    wnd.drawnAt = client.right + 30;
    wnd.Invalidate();
    wnd.UpdateWindow();
    EXPECT_EQ(At(client.right + 30, 0), kMemSentinel);
    wnd.DestroyWindow();
}

// A window's DC: the bitmap kept between paints starts black where the
// picture goes back, as a fresh one, also inside a clip of several pieces
// and for a memory DC made while another is drawing.
TEST_F(MemDCTest, AKeptBitmapStartsBlackAsAFreshOne) {
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), _T("k"), WS_POPUP | WS_VISIBLE, 0, 0, 160, 120, nullptr,
                             nullptr));
    wnd.UpdateWindow();
    CClientDC dc(&wnd);
    auto pixel = [&](int x, int y) { return dc.GetPixel(x, y); };
    const CRect whole(0, 0, 160, 120);
    {
        CRuzaMemDC mem(dc, whole);
        ASSERT_TRUE(mem.IsMemDC());
        mem.GetDC().FillSolidRect(whole, kRed);
    }
    EXPECT_EQ(pixel(100, 100), kRed);
    {
        // Drawn only on the left half: the right half goes back black.
        CRuzaMemDC mem(dc, CRect(0, 0, 150, 110));
        mem.GetDC().FillSolidRect(0, 0, 75, 110, RGB(0, 0, 255));
        {
            CRuzaMemDC inner(dc, CRect(0, 0, 20, 20));
            ASSERT_TRUE(inner.IsMemDC());
            EXPECT_NE(&inner.GetDC(), &mem.GetDC());
        }
    }
    EXPECT_EQ(pixel(10, 10), RGB(0, 0, 255));  // the outer picture went back last
    EXPECT_EQ(pixel(70, 50), RGB(0, 0, 255));
    EXPECT_EQ(pixel(100, 50), RGB(0, 0, 0));
    EXPECT_EQ(pixel(155, 115), kRed);  // outside the rectangle
    // A clip with a hole: black around it, the hole untouched.
    dc.FillSolidRect(whole, kRed);
    CRgn clip;
    clip.CreateRectRgn(0, 0, 160, 120);
    dc.SelectClipRgn(&clip);
    dc.ExcludeClipRect(40, 40, 80, 80);
    { CRuzaMemDC mem(dc, whole); }
    ::SelectClipRgn(dc.GetSafeHdc(), nullptr);
    EXPECT_EQ(pixel(20, 20), RGB(0, 0, 0));
    EXPECT_EQ(pixel(100, 100), RGB(0, 0, 0));
    EXPECT_EQ(pixel(60, 60), kRed);
    wnd.DestroyWindow();
}

// A window's DC again: whatever a paint leaves set on its memory DC, the next
// paint's starts as a new memory DC does, and still draws where it should.
TEST_F(MemDCTest, EachPaintStartsFromANewDCsState) {
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), _T("s"), WS_POPUP | WS_VISIBLE, 0, 0, 160, 120, nullptr,
                             nullptr));
    wnd.UpdateWindow();
    CClientDC dc(&wnd);
    CDC fresh;
    ASSERT_TRUE(fresh.CreateCompatibleDC(&dc));
    CFont font;
    font.CreatePointFont(140, _T("Sans"));
    CPen pen(PS_SOLID, 3, kRed);
    CBrush brush(kRed);
    const CRect whole(0, 0, 160, 120);
    {
        CRuzaMemDC mem(dc, whole);
        ASSERT_TRUE(mem.IsMemDC());
        CDC& d = mem.GetDC();
        d.SelectObject(&font);
        d.SelectObject(&pen);
        d.SelectObject(&brush);
        d.SetTextColor(kRed);
        d.SetBkMode(TRANSPARENT);
        d.SetROP2(R2_XORPEN);
        d.SetMapMode(MM_LOMETRIC);
        d.SetViewportOrg(30, 40);
        d.SaveDC();
        d.ExcludeClipRect(0, 0, 50, 50);
        ::SetBoundsRect(d.GetSafeHdc(), nullptr, DCB_ENABLE);
    }
    {
        CRuzaMemDC mem(dc, CRect(20, 10, 120, 90));
        ASSERT_TRUE(mem.IsMemDC());
        const HDC h = mem.GetDC().GetSafeHdc();
        const HDC f = fresh.GetSafeHdc();
        EXPECT_EQ(::GetCurrentObject(h, OBJ_FONT), ::GetCurrentObject(f, OBJ_FONT));
        EXPECT_EQ(::GetCurrentObject(h, OBJ_PEN), ::GetCurrentObject(f, OBJ_PEN));
        EXPECT_EQ(::GetCurrentObject(h, OBJ_BRUSH), ::GetCurrentObject(f, OBJ_BRUSH));
        EXPECT_EQ(::GetTextColor(h), ::GetTextColor(f));
        EXPECT_EQ(::GetBkMode(h), ::GetBkMode(f));
        EXPECT_EQ(::GetROP2(h), ::GetROP2(f));
        EXPECT_EQ(::GetMapMode(h), ::GetMapMode(f));
        POINT viewport{};
        ::GetViewportOrgEx(h, &viewport);
        EXPECT_EQ(CPoint(viewport), CPoint(0, 0));
        RECT bounds{};
        EXPECT_EQ(::GetBoundsRect(h, &bounds, 0), (UINT)DCB_RESET);
        EXPECT_EQ(::SetBoundsRect(h, nullptr, 0) & DCB_DISABLE, (UINT)DCB_DISABLE);
        // Clipped to its own rectangle only: the corner the last paint left
        // out is drawn, the rest of the window not.
        mem.GetDC().FillSolidRect(whole, RGB(0, 0, 255));
    }
    EXPECT_EQ(dc.GetPixel(25, 15), RGB(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(119, 89), RGB(0, 0, 255));
    EXPECT_NE(dc.GetPixel(10, 5), RGB(0, 0, 255));
    EXPECT_NE(dc.GetPixel(130, 100), RGB(0, 0, 255));
    // A paint that restores past every state it saved leaves the next one
    // a new DC's state too.
    {
        CRuzaMemDC mem(dc, whole);
        mem.GetDC().SetTextColor(kRed);
        ::RestoreDC(mem.GetDC().GetSafeHdc(), -1);
        ::RestoreDC(mem.GetDC().GetSafeHdc(), -1);
        mem.GetDC().SetTextColor(kRed);
    }
    {
        CRuzaMemDC mem(dc, whole);
        ASSERT_TRUE(mem.IsMemDC());
        EXPECT_EQ(::GetTextColor(mem.GetDC().GetSafeHdc()), ::GetTextColor(fresh.GetSafeHdc()));
    }
    wnd.DestroyWindow();
}

}  // namespace
