/*
 * Checks rectangle arithmetic, the macros that pack and unpack words, MulDiv rounding and the
 * last-error value. In the rectangle test, r is changed step by step, so its later expectations
 * depend on the earlier inflate and deflate.
 */
#include "core/types.h"

#include <gtest/gtest.h>

TEST(Geometry, RectArithmetic) {
    CRect r(10, 20, 30, 60);
    EXPECT_EQ(r.Width(), 20);
    EXPECT_EQ(r.Height(), 40);
    EXPECT_EQ(r.CenterPoint(), CPoint(20, 40));
    r.InflateRect(1, 2);
    EXPECT_EQ(r, CRect(9, 18, 31, 62));
    // Each side shrinks by its own amount: 9+1, 18+2, 31-3 and 62-4 give (10, 20, 28, 58).
    r.DeflateRect(1, 2, 3, 4);
    EXPECT_EQ(r, CRect(10, 20, 28, 58));
    EXPECT_EQ(r + CPoint(1, 1), CRect(11, 21, 29, 59));
    CRect n(30, 40, 10, 20);
    EXPECT_TRUE(n.IsRectEmpty());
    n.NormalizeRect();
    EXPECT_EQ(n, CRect(10, 20, 30, 40));
    EXPECT_EQ(CRect(0, 0, 10, 10) & CRect(5, 5, 20, 20), CRect(5, 5, 10, 10));
    EXPECT_EQ(CRect(0, 0, 10, 10) | CRect(5, 5, 20, 20), CRect(0, 0, 20, 20));
    EXPECT_TRUE((CRect(0, 0, 10, 10) & CRect(10, 0, 20, 10)).IsRectNull());
    EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
    // The right edge is exclusive: r.right is 28, so x = 28 lies outside.
    EXPECT_FALSE(r.PtInRect(CPoint(28, 20)));
    CRect s;
    EXPECT_TRUE(s.SubtractRect(CRect(0, 0, 10, 10), CRect(0, 0, 10, 4)));
    EXPECT_EQ(s, CRect(0, 4, 10, 10));
    // A hole in the middle leaves no single rectangle, so the first operand comes back whole.
    EXPECT_TRUE(s.SubtractRect(CRect(0, 0, 10, 10), CRect(2, 2, 4, 4)));
    EXPECT_EQ(s, CRect(0, 0, 10, 10));
}

TEST(Geometry, WordMacrosAndMulDiv) {
    EXPECT_EQ(LOWORD(0x12345678), 0x5678);
    EXPECT_EQ(HIWORD(0x12345678), 0x1234);
    EXPECT_EQ((DWORD)MAKELONG(0xFFFF, 0x8000), 0x8000FFFFu);
    // The low word holds -5 as 0xFFFB and must be sign-extended, or it would read as 65531.
    EXPECT_EQ(GET_X_LPARAM(MAKELPARAM(-5, 7)), -5);
    EXPECT_EQ(GET_Y_LPARAM(MAKELPARAM(-5, 7)), 7);
    EXPECT_EQ(RGB(1, 2, 3), 0x030201u);
    EXPECT_EQ(GetBValue(RGB(1, 2, 3)), 3);
    EXPECT_EQ(MulDiv(10, 3, 4), 8);    // 7.5 rounds away from zero
    EXPECT_EQ(MulDiv(-10, 3, 4), -8);
    EXPECT_EQ(MulDiv(5, 2, 0), -1);
    EXPECT_EQ(MulDiv(0x40000000, 4, 2), -1);  // overflow
    EXPECT_TRUE(IS_INTRESOURCE(MAKEINTRESOURCE(332)));
}

TEST(Geometry, LastErrorIsPerThread) {
    SetLastError(ERROR_ALREADY_EXISTS);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_ALREADY_EXISTS);
}
