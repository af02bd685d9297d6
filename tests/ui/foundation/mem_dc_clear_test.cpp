// Double-buffered painting on a window's DC: the bitmap kept between paints
// is black inside the target's clip, whatever shape the clip has, and goes
// back only inside the rectangle it was asked for.
#include "ui/foundation/RuzaMemDC.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

const COLORREF kGround = RGB(1, 2, 3);
const COLORREF kLeft = RGB(250, 20, 20);

TEST(MemDCClearTest, TheKeptBitmapIsBlackInsideEveryClip) {
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), _T("c"), WS_POPUP | WS_VISIBLE, 0, 0, 160, 120, nullptr,
                             nullptr));
    wnd.UpdateWindow();
    CClientDC dc(&wnd);
    const CRect whole(0, 0, 160, 120);
    const struct {
        const char* what;
        std::function<void(CDC&)> clip;  // in the DC's own coordinates
        CPoint origin;                   // the DC's window origin
    } cases[] = {
        {"no clip", [](CDC&) {}, CPoint(0, 0)},
        {"one rectangle", [](CDC& d) { d.IntersectClipRect(30, 20, 90, 70); }, CPoint(0, 0)},
        {"one rectangle, origin moved", [](CDC& d) { d.IntersectClipRect(30, 20, 90, 70); }, CPoint(12, 7)},
        {"two rectangles",
         [](CDC& d) {
             CRgn a, b;
             a.CreateRectRgn(10, 10, 40, 40);
             b.CreateRectRgn(100, 60, 150, 110);
             a.CombineRgn(&a, &b, RGN_OR);
             d.SelectClipRgn(&a);
         },
         CPoint(0, 0)},
        {"a hole", [](CDC& d) { d.ExcludeClipRect(40, 40, 80, 80); }, CPoint(0, 0)},
    };
    for (const auto& c : cases) {
        // The kept bitmap left red by a paint of the whole window.
        {
            CRuzaMemDC mem(dc, whole);
            ASSERT_TRUE(mem.IsMemDC());
            mem.GetDC().FillSolidRect(whole, kLeft);
        }
        dc.FillSolidRect(whole, kGround);
        dc.SetWindowOrg(c.origin);
        c.clip(dc);
        CRgn clip;
        clip.CreateRectRgn(0, 0, 0, 0);
        const BOOL clipped = ::GetClipRgn(dc.GetSafeHdc(), (HRGN)clip.GetSafeHandle()) == 1;
        CRect rect = whole;
        rect.OffsetRect(c.origin);
        { CRuzaMemDC mem(dc, rect); }
        ::SelectClipRgn(dc.GetSafeHdc(), nullptr);
        dc.SetWindowOrg(0, 0);
        int wrong = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 160; ++x) {
                const BOOL inside = !clipped || clip.PtInRegion(x, y);
                if (dc.GetPixel(x, y) != (inside ? RGB(0, 0, 0) : kGround) && wrong++ == 0)
                    ADD_FAILURE() << c.what << ": pixel " << x << "," << y;
            }
        EXPECT_EQ(wrong, 0) << c.what;
    }
    wnd.DestroyWindow();
}

// A paint that buffers the rows and fills the corner beside them directly,
// as a grid with two scroll bars does: the corner keeps its colour whatever
// the kept bitmap held there, in either layout.
TEST(MemDCClearTest, WhatLiesOutsideTheRectangleIsTheTargets) {
    const COLORREF kCorner = RGB(240, 240, 240);
    const COLORREF kRows = RGB(20, 20, 250);
    for (const DWORD layout : {0ul, (unsigned long)WS_EX_LAYOUTRTL}) {
        SCOPED_TRACE(layout != 0 ? "right to left" : "left to right");
        CWnd wnd;
        ASSERT_TRUE(wnd.CreateEx(layout, AfxRegisterWndClass(0), _T("c"), WS_POPUP | WS_VISIBLE, 0, 0, 160, 120,
                                 nullptr, nullptr));
        wnd.UpdateWindow();
        CClientDC dc(&wnd);
        const CRect whole(0, 0, 160, 120), rows(0, 0, 140, 100);
        {
            CRuzaMemDC mem(dc, whole);
            ASSERT_TRUE(mem.IsMemDC());
            mem.GetDC().FillSolidRect(whole, kLeft);
        }
        dc.FillSolidRect(whole, kCorner);
        {
            CRuzaMemDC mem(dc, rows);
            ASSERT_TRUE(mem.IsMemDC());
            mem.GetDC().FillSolidRect(rows, kRows);
        }
        int wrong = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 160; ++x)
                if (dc.GetPixel(x, y) != (rows.PtInRect(CPoint(x, y)) ? kRows : kCorner) && wrong++ == 0)
                    ADD_FAILURE() << "pixel " << x << "," << y;
        EXPECT_EQ(wrong, 0);
        wnd.DestroyWindow();
    }
}

}  // namespace
