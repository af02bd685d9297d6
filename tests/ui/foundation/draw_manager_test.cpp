// Draw manager: pixel probes on a 32-bit canvas filled with a sentinel.
#include "ui/foundation/RuzaDrawManager.h"

#include "ui/foundation/RuzaScopedBrush.h"
#include "ui/foundation/RuzaScopedFont.h"
#include "ui/foundation/RuzaScopedPen.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaToolBarImages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// Stands for "nothing was drawn here", so a test must not expect this colour as the result of
// drawing.
const COLORREF kDrawSentinel = RGB(1, 2, 3);
const COLORREF kWhite = RGB(255, 255, 255);

// Each test draws into a fresh 120 x 110 bitmap selected into a memory DC. Results are read back
// through At as colours, or through bits as raw 32-bit values where the alpha byte matters or
// where whole images are compared.
class DrawManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dc.CreateCompatibleDC(NULL);
        // The negative height makes the rows run from the top, so bits[y * kW + x] is the pixel
        // (x, y). The memory belongs to the bitmap and goes with it.
        bitmap.Attach(CRuzaDrawManager::CreateBitmap32(CSize(kW, -kH), (void**)&bits));
        old = dc.SelectObject(&bitmap);
        Fill(kDrawSentinel);
    }
    void TearDown() override {
        // The members are destroyed in reverse order, the bitmap before the DC, and GDI does not
        // delete a bitmap that is still selected. It therefore has to leave the DC here.
        dc.SelectObject(old);
        // Tests change the colour depth and overwrite global colours. The settings and the screen
        // are put back first, then the colours are read again from them.
        TavResetSystemSettings();
        TavSetScreen(1920, 1080, 32, 96);
        GetGlobalData().UpdateSysColors();
    }
    void Fill(COLORREF color) { dc.FillSolidRect(0, 0, kW, kH, color); }
    COLORREF At(int x, int y) {
        ::GdiFlush();
        return dc.GetPixel(x, y);
    }
    // Whether every pixel outside the rectangle still holds the sentinel.
    bool UntouchedOutside(const CRect& r) {
        // PtInRect excludes the right and bottom edges, and an empty rectangle contains no point,
        // so passing CRect(0, 0, 0, 0) checks that the whole canvas is untouched.
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (!r.PtInRect(CPoint(x, y)) && At(x, y) != kDrawSentinel) return false;
        return true;
    }

    static const int kW = 120, kH = 110;
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
    DWORD* bits = nullptr;
};

TEST_F(DrawManagerTest, HighlightRectRules) {
    CRuzaDrawManager dm(dc);
    const CRect r(10, 10, 20, 20);
    // Nothing is drawn by these three calls: 100 per cent changes no pixel, an empty rectangle has
    // none, and more than 100 per cent together with a blend colour is refused with FALSE.
    EXPECT_TRUE(dm.HighlightRect(r, 100));
    EXPECT_TRUE(dm.HighlightRect(CRect(5, 5, 5, 9)));
    EXPECT_FALSE(dm.HighlightRect(r, 150, (COLORREF)-1, 0, RGB(9, 9, 9)));
    EXPECT_TRUE(UntouchedOutside(CRect(0, 0, 0, 0)));

    // Fixes the highlight colour so that the default call has a known result: black moves a third
    // of the way to white, 255 / 3 = 85, and white stays white.
    GetGlobalData().colorButtonHighlight = kWhite;
    dc.FillSolidRect(10, 10, 5, 10, kWhite);
    dc.FillSolidRect(15, 10, 5, 10, RGB(0, 0, 0));
    EXPECT_TRUE(dm.HighlightRect(r));
    EXPECT_EQ(At(12, 12), kWhite);
    EXPECT_EQ(At(17, 12), RGB(85, 85, 85)) << "a third of button highlight";
    EXPECT_TRUE(UntouchedOutside(r));

    // Scaling, tinting, the transparent colour and its tolerance.
    struct Case {
        COLORREF pixel;
        int percent;
        COLORREF transparent;
        // A channel matches when its difference is below this value, not equal to it. Against
        // RGB(10, 20, 30) with 3, a red of 12 matches and the pixel is kept; a red of 13 differs
        // by exactly 3, so the pixel is scaled.
        int tolerance;
        // With a blend colour the percentage is the distance moved from the pixel towards it, and
        // a negative one moves away: 100 + (255 - 100) * -0.5 = 22.5, expected as 22.
        COLORREF blend;
        COLORREF expected;
    };
    // Without a blend colour the channels are scaled and rounded: 13, 21 and 28 at 50 per cent
    // give 6.5, 10.5 and 14, expected as 7, 11 and 14.
    const Case cases[] = {
        {RGB(100, 50, 200), 50, (COLORREF)-1, 0, (COLORREF)-1, RGB(50, 25, 100)},
        {RGB(100, 50, 200), -40, (COLORREF)-1, 0, (COLORREF)-1, RGB(0, 0, 0)},  // never wraps
        {RGB(0, 0, 0), 50, (COLORREF)-1, 0, RGB(200, 100, 0), RGB(100, 50, 0)},
        {RGB(100, 100, 100), -50, (COLORREF)-1, 0, RGB(255, 255, 255), RGB(22, 22, 22)},
        {RGB(10, 20, 30), 50, RGB(10, 20, 30), 0, (COLORREF)-1, RGB(10, 20, 30)},
        {RGB(12, 21, 28), 50, RGB(10, 20, 30), 3, (COLORREF)-1, RGB(12, 21, 28)},
        {RGB(13, 21, 28), 50, RGB(10, 20, 30), 3, (COLORREF)-1, RGB(7, 11, 14)},
        {kWhite, 50, (COLORREF)-1, 0, (COLORREF)-1, RGB(128, 128, 128)},  // -1 matches nothing
        // With a tolerance -1 is white, so near-white is left alone.
        {RGB(250, 252, 253), 50, (COLORREF)-1, 10, (COLORREF)-1, RGB(250, 252, 253)},
        {RGB(240, 252, 254), 50, (COLORREF)-1, 10, (COLORREF)-1, RGB(120, 126, 127)},
    };
    for (const Case& c : cases) {
        dc.FillSolidRect(r, c.pixel);
        EXPECT_TRUE(dm.HighlightRect(r, c.percent, c.transparent, c.tolerance, c.blend));
        EXPECT_EQ(At(15, 15), c.expected) << c.percent << " " << c.pixel;
    }
}

TEST_F(DrawManagerTest, LowColourScreensFillWithTheDither) {
    // The depth has to change before the colours are updated and the draw manager is made, so that
    // both see an 8-bit screen.
    TavSetScreen(0, 0, 8, 0);
    GetGlobalData().UpdateSysColors();
    CRuzaDrawManager dm(dc);
    const CRect r(10, 10, 20, 20);
    EXPECT_TRUE(dm.HighlightRect(r));
    EXPECT_TRUE(dm.GrayRect(CRect(30, 10, 40, 20)));
    // Adjacent pixels must differ, which a plain fill would fail. For GrayRect the test asks just
    // that something was drawn.
    EXPECT_NE(At(10, 10), At(11, 10)) << "a checker";
    EXPECT_NE(At(30, 10), kDrawSentinel);
}

TEST_F(DrawManagerTest, GrayRect) {
    CRuzaDrawManager dm(dc);
    const CRect r(10, 10, 20, 20);
    dc.FillSolidRect(r, RGB(255, 0, 0));
    dc.SetPixel(12, 12, RGB(0, 255, 0));
    EXPECT_TRUE(dm.GrayRect(r, 100, RGB(0, 255, 0)));
    // The grey is half way between the largest and smallest channel: red has 255 and 0, which
    // gives 127.
    EXPECT_EQ(At(15, 15), RGB(127, 127, 127));
    EXPECT_EQ(At(12, 12), RGB(0, 255, 0)) << "transparent";
    dc.FillSolidRect(r, RGB(255, 0, 0));
    // With -1 as the percentage the grey is averaged with the last colour: (127 + 255) / 2 = 191.
    EXPECT_TRUE(dm.GrayRect(r, -1, (COLORREF)-1, kWhite));
    EXPECT_EQ(At(15, 15), RGB(191, 191, 191));
    EXPECT_TRUE(UntouchedOutside(r));
}

TEST_F(DrawManagerTest, MirrorRect) {
    CRuzaDrawManager dm(dc);
    const COLORREF row[4] = {RGB(10, 0, 0), RGB(20, 0, 0), RGB(30, 0, 0), RGB(40, 0, 0)};
    for (int i = 0; i < 4; ++i) dc.SetPixel(10 + i, 10, row[i]);
    // TRUE swaps left and right, FALSE top and bottom. A strip one pixel thick is enough to show
    // the order reversed.
    dm.MirrorRect(CRect(10, 10, 14, 11), TRUE);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(At(10 + i, 10), row[3 - i]) << i;
    for (int i = 0; i < 3; ++i) dc.SetPixel(20, 10 + i, row[i]);
    dm.MirrorRect(CRect(20, 10, 21, 13), FALSE);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(At(20, 10 + i), row[2 - i]) << i;
    // Outside the clip box nothing moves.
    dc.IntersectClipRect(0, 0, 12, 12);
    // The rectangle covers x 10 to 13 but the clip ends at 12. Mirroring it again would bring
    // row[0] back to x = 10; a rectangle that is partly clipped is left as it is instead.
    dm.MirrorRect(CRect(10, 10, 14, 11), TRUE);
    ::SelectClipRgn(dc.GetSafeHdc(), NULL);
    EXPECT_EQ(At(10, 10), row[3]);
}

TEST_F(DrawManagerTest, GradientBandsAndFlatParts) {
    CRuzaDrawManager dm(dc);
    const COLORREF start = RGB(0, 0, 0), finish = RGB(252, 128, 64);
    // The second percentage applies to what the first one leaves. Of 100 rows the first 20 are
    // flat finish colour, then 20 per cent of the other 80, that is 16 rows from 84 to 99, are
    // flat start colour. Rows 20 to 83 are 64 rows for 64 bands, one row each, counted from the
    // bottom.
    dm.FillGradientBands(CRect(0, 0, 10, 100), start, finish, TRUE, 20, 20);
    EXPECT_EQ(At(5, 0), finish);
    EXPECT_EQ(At(5, 19), finish);
    EXPECT_EQ(At(5, 99), start);
    EXPECT_EQ(At(5, 84), start);
    EXPECT_EQ(At(5, 83), start) << "band 0 is the start colour";
    // Band i adds i / 64 of the difference and drops the fraction: 252 * 63 / 64 = 248.06 gives
    // 248, and band 1 has 252 / 64 = 3.9, which gives 3. The finish colour itself is not reached
    // by a band.
    EXPECT_EQ(At(5, 20), RGB(248, 126, 63)) << "band 63";
    EXPECT_EQ(At(5, 82), RGB(3, 2, 1)) << "band 1";

    Fill(kDrawSentinel);
    // Flat rows 0 to 59 leave 40, half of which, rows 80 to 99, are flat at the other end. The
    // rows between them are not painted.
    dm.FillGradientBands(CRect(0, 0, 10, 100), start, finish, TRUE, 60, 50);
    EXPECT_EQ(At(5, 59), finish);
    EXPECT_EQ(At(5, 70), kDrawSentinel) << "only the flat parts";
    EXPECT_EQ(At(5, 80), start);

    Fill(kDrawSentinel);
    // Across 64 columns each band is one column wide and the start colour is on the left, so the
    // last column holds band 63 and not the finish colour.
    dm.FillGradient(CRect(0, 0, 64, 10), start, finish, FALSE);
    EXPECT_EQ(At(0, 5), start);
    EXPECT_EQ(At(63, 5), RGB(248, 126, 63));
    EXPECT_TRUE(UntouchedOutside(CRect(0, 0, 64, 10)));

    Fill(kDrawSentinel);
    // At 45 degrees the bands run from the top left corner to the bottom right one, so these two
    // corners show the first and the last band.
    dm.FillGradientAngle(CRect(10, 0, 110, 100), start, finish, 45);
    EXPECT_EQ(At(10, 0), start);
    EXPECT_EQ(At(109, 99), RGB(248, 126, 63));
    EXPECT_TRUE(UntouchedOutside(CRect(10, 0, 110, 100)));
}

TEST_F(DrawManagerTest, FourColourGradientAndBorder) {
    const CRect r(0, 0, 10, 20);
    // The height is split into two gradients of 10 rows. Row 5 is half way through the first, 200
    // * 5 / 10 = 100, and row 15 half way through the second, 100 + 100 * 5 / 10 = 150.
    CRuzaDrawManager::FillFourColorGradient(&dc, r, RGB(0, 0, 0), RGB(200, 0, 0), RGB(0, 100, 0), RGB(0, 200, 0));
    EXPECT_EQ(At(3, 0), RGB(0, 0, 0));
    EXPECT_EQ(At(3, 5), RGB(100, 0, 0));
    EXPECT_EQ(At(3, 10), RGB(0, 100, 0));
    EXPECT_EQ(At(3, 15), RGB(0, 150, 0));
    Fill(kDrawSentinel);
    CRuzaDrawManager::DrawFourColorBorder(&dc, r, RGB(9, 0, 0), RGB(200, 0, 0), RGB(0, 100, 0), RGB(0, 0, 9));
    EXPECT_EQ(At(3, 0), RGB(9, 0, 0));
    EXPECT_EQ(At(3, 19), RGB(0, 0, 9));
    // The sides take the same two gradients as the fill: at row 5 the red is 9 + (200 - 9) / 2 =
    // 104.5, expected as 104. The top and bottom lines use the first and last colour.
    EXPECT_EQ(At(0, 5), RGB(104, 0, 0));
    EXPECT_EQ(At(9, 5), RGB(104, 0, 0));
    EXPECT_EQ(At(3, 5), kDrawSentinel);
}

TEST_F(DrawManagerTest, ShadowPixelsAndCache) {
    // The flag is global and chooses how the shadow is drawn, so the test sets it to TRUE again at
    // its end for the tests that follow.
    GetGlobalData().alphaBlendSupported = FALSE;  // the per-pixel shadow
    Fill(kWhite);
    CRuzaDrawManager dm(dc);
    const CRect object(10, 10, 30, 40);
    // Both bitmaps start empty. The first DrawShadow fills them with the finished strips, and a
    // later call that receives them filled draws from them.
    CBitmap bottom, side;
    EXPECT_TRUE(dm.DrawShadow(object, 2, 100, 75, &bottom, &side));
    // The runs land one row above their coordinate: the bottom run shares
    // the object's last row.
    EXPECT_EQ(At(20, 39), RGB(191, 191, 191)) << "75 per cent next to the object";
    EXPECT_EQ(At(20, 40), RGB(213, 213, 213)) << "87 per cent further out";
    EXPECT_EQ(At(20, 41), kWhite);
    EXPECT_EQ(At(30, 20), RGB(191, 191, 191));
    EXPECT_EQ(At(31, 20), RGB(213, 213, 213));
    EXPECT_EQ(At(32, 20), kWhite);
    EXPECT_EQ(At(30, 11), RGB(237, 237, 237)) << "corner run at 99 per cent";
    EXPECT_EQ(At(30, 12), RGB(213, 213, 213)) << "corner run at 87 per cent";
    EXPECT_NE(bottom.GetSafeHandle(), nullptr);
    EXPECT_NE(side.GetSafeHandle(), nullptr);

    // The shadow darkens what lies below it, so the ground has to be white again; otherwise the
    // second shadow would fall on the first.
    Fill(kWhite);
    EXPECT_TRUE(dm.DrawShadow(object, 2, 100, 75, &bottom, &side));
    EXPECT_EQ(At(20, 40), RGB(213, 213, 213)) << "drawn from the cache";
    EXPECT_EQ(At(31, 20), RGB(213, 213, 213));

    Fill(kWhite);
    // The left shadow needs bitmaps of its own, because the kept ones hold strips made for the
    // right side.
    CBitmap leftBottom, leftSide;
    EXPECT_TRUE(dm.DrawShadow(object, 2, 100, 75, &leftBottom, &leftSide, (COLORREF)-1, FALSE));
    // Mirrored, the side columns land one column to the right as well.
    EXPECT_EQ(At(10, 20), RGB(191, 191, 191));
    EXPECT_EQ(At(9, 20), RGB(213, 213, 213));
    EXPECT_EQ(At(8, 20), kWhite);
    EXPECT_EQ(At(31, 20), kWhite);
    EXPECT_TRUE(dm.DrawShadow(object, 0, 100, 75));
    GetGlobalData().alphaBlendSupported = TRUE;
}

TEST_F(DrawManagerTest, SoftShadowOfTheRenderer) {
    Fill(kWhite);
    CRuzaDrawManager dm(dc);
    const CRect object(10, 10, 50, 40);
    CBitmap bottom, side;
    EXPECT_TRUE(dm.DrawShadow(object, 6, 100, 50, &bottom, &side));
    // The shadow is 6 deep, so on the right it ends before x = 50 + 6 = 56 and below before y = 40
    // + 6 = 46. The probes at 57 and 47 lie just past it.
    EXPECT_LT(GetRValue(At(51, 25)), 255) << "darker beside the object";
    EXPECT_LT(GetRValue(At(51, 25)), GetRValue(At(55, 25))) << "and lighter further out";
    EXPECT_EQ(At(57, 25), kWhite);
    EXPECT_EQ(At(30, 47), kWhite);
    EXPECT_NE(side.GetSafeHandle(), nullptr);
    const COLORREF drawn = At(51, 25);
    Fill(kWhite);
    EXPECT_TRUE(dm.DrawShadow(object, 6, 100, 50, &bottom, &side));
    EXPECT_EQ(At(51, 25), drawn) << "from the cache";
}

// The soft shadow blended on the DC itself, through work copies of its two
// strips (a DC that may not be drawn on in place) and mirrored to the left
// side: the same pixels, and nothing touched beside the strips.
TEST_F(DrawManagerTest, SoftShadowIsTheSameInPlaceThroughStripCopiesAndMirrored) {
    const CRect object(20, 10, 60, 40);
    const int d = 6;
    const int axis = object.left + object.right - 1;  // x and axis - x mirror each other
    // A ground that is its own mirror image around the object's middle.
    auto paintGround = [&] {
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                // The value is the same at x and axis - x, since 2 * (79 - x) - 79 is the negative
                // of 2 * x - 79. For the object at 20 to 60 the axis is 79, so column 20 pairs
                // with 59.
                const int v = std::abs(2 * x - axis) % 200;
                // The y % 7 term makes neighbouring rows differ, so a strip blended one row off
                // would show. Every channel stays within 0 to 255, and the alpha byte is 0.
                bits[y * kW + x] = RGB(120 + v / 2, 200 - v / 2 + y % 7, 30 + v) & 0xFFFFFF;
            }
    };
    auto snapshot = [&] {
        ::GdiFlush();
        return std::vector<DWORD>(bits, bits + kW * kH);
    };
    // `at` is the object in the DC's coordinates; the strips are checked
    // where the shadow lands on the bitmap.
    auto draw = [&](BOOL rightShadow, CBitmap* bottom = nullptr, CBitmap* side = nullptr, const CRect* at = nullptr) {
        // Each run starts from the same ground, which makes the returned images comparable pixel
        // by pixel.
        paintGround();
        const std::vector<DWORD> ground = snapshot();
        CRuzaDrawManager dm(dc);
        EXPECT_TRUE(dm.DrawShadow(at != nullptr ? *at : object, d, 100, 50, bottom, side, (COLORREF)-1, rightShadow));
        // In a right-to-left DC x runs from the right edge, so a shadow asked for on the right
        // lands on the left of the bitmap. The flag is turned after drawing, for the strip checks
        // alone.
        if ((dc.GetLayout() & LAYOUT_RTL) != 0) rightShadow = !rightShadow;
        std::vector<DWORD> image = snapshot();
        // Only the strips beside and below the object change.
        const CRect sideStrip = rightShadow ? CRect(object.right, object.top, object.right + d, object.bottom + d)
                                            : CRect(object.left - d, object.top, object.left, object.bottom + d);
        const CRect bottomStrip(rightShadow ? object.left : object.left - d, object.bottom,
                                rightShadow ? object.right + d : object.right, object.bottom + d);
        int changedOutside = 0, changedInside = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const bool strip = sideStrip.PtInRect(CPoint(x, y)) || bottomStrip.PtInRect(CPoint(x, y));
                if (image[y * kW + x] != ground[y * kW + x]) ++(strip ? changedInside : changedOutside);
            }
        EXPECT_EQ(0, changedOutside) << (rightShadow ? "right" : "left");
        // At least half of the object's height times the depth must change, 6 * 30 / 2 = 90
        // pixels, so a shadow that was not drawn cannot pass.
        EXPECT_GT(changedInside, d * object.Height() / 2) << (rightShadow ? "right" : "left");
        return image;
    };

    const std::vector<DWORD> inPlace = draw(TRUE);
    CBitmap bottom, side;
    // This run also fills the two bitmaps that are used again further down.
    const std::vector<DWORD> left = draw(FALSE, &bottom, &side);
    // A right-to-left DC is not drawn on in place: the strips are copied,
    // and its right shadow is the left one on the bitmap.
    dc.SetLayout(LAYOUT_RTL);
    // In the mirrored DC x becomes 119 - x on the bitmap. The object at 20 to 60 is therefore
    // given as 60 to 100 and lands on the same pixels as before.
    const CRect mirrored(kW - object.right, object.top, kW - object.left, object.bottom);
    const std::vector<DWORD> copied = draw(TRUE, nullptr, nullptr, &mirrored);
    dc.SetLayout(0);
    EXPECT_TRUE(left == copied) << "strip copies give what the in-place blend gives";
    int mismatches = 0;
    // Columns beyond the axis have no partner on the bitmap and are left out. Both shadows lie
    // within 0 to 79: the left one from 14, the right one up to 65.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x <= axis; ++x)
            if (left[y * kW + x] != inPlace[y * kW + (axis - x)]) ++mismatches;
    EXPECT_EQ(0, mismatches) << "the left shadow is the right one's mirror image";

    // Drawn again from the strips it kept.
    paintGround();
    CRuzaDrawManager dm(dc);
    EXPECT_TRUE(dm.DrawShadow(object, d, 100, 50, &bottom, &side, (COLORREF)-1, FALSE));
    EXPECT_TRUE(snapshot() == left) << "from the kept strips";

    // The side is the caller's, whatever the toolbar images' layout flag.
    CRuzaToolBarImages::SetRightToLeft(TRUE);
    EXPECT_TRUE(draw(FALSE) == left) << "left, with right-to-left toolbars about";
    EXPECT_TRUE(draw(TRUE) == inPlace) << "right, with right-to-left toolbars about";
    EXPECT_TRUE(CRuzaToolBarImages::IsRightToLeft()) << "the flag is left as it was";
    CRuzaToolBarImages::SetRightToLeft(FALSE);
}

TEST_F(DrawManagerTest, LinesAndPatterns) {
    CRuzaDrawManager dm(dc);
    const COLORREF ink = RGB(200, 10, 10);
    // A line whose ends coincide and a line with colour -1 both leave the canvas as it was.
    dm.DrawLine(5, 5, 5, 5, ink);
    dm.DrawLine(5, 5, 9, 5, (COLORREF)-1);
    EXPECT_TRUE(UntouchedOutside(CRect(0, 0, 0, 0)));

    dm.DrawLine(0, 50, 29, 50, ink, 1);
    // Pattern 1 draws 18 pixels, leaves 6 out and draws again from 24. The end point at x = 29 is
    // part of the line, unlike with GDI's LineTo.
    for (int x = 0; x < 30; ++x) EXPECT_EQ(At(x, 50), (x >= 18 && x <= 23) ? kDrawSentinel : ink) << x;
    dm.DrawLine(40, 10, 43, 40, ink);
    EXPECT_EQ(At(40, 10), ink);
    EXPECT_EQ(At(43, 40), ink);
    // The line moves 3 columns over 30 rows, so it has to step by rows: stepping by columns would
    // leave rows empty. The range 39 to 44 takes in one column on either side to catch stray
    // pixels.
    for (int y = 10; y <= 40; ++y) {
        int count = 0;
        for (int x = 39; x <= 44; ++x) count += At(x, y) == ink;
        EXPECT_EQ(count, 1) << "one pixel per row of a steep line, row " << y;
    }

    struct Gap {
        int pattern, position;
        BOOL gap;
    };
    // Patterns 0 and 7 have no gap at position 23, which lies in the gap of pattern 1.
    const Gap gaps[] = {{1, 17, FALSE}, {1, 18, TRUE}, {2, 1, FALSE}, {2, 2, TRUE}, {3, 10, TRUE}, {3, 15, FALSE},
                        {4, 11, TRUE},  {4, 14, FALSE}, {4, 21, TRUE}, {0, 23, FALSE}, {7, 23, FALSE}};
    for (const Gap& g : gaps) EXPECT_EQ(CRuzaDrawManager::IsPatternPixel(g.pattern, g.position), g.gap);

    // Anti-aliased: a vertical line takes the steep branch; on a white page
    // the pixels at whole coordinates are the full colour.
    Fill(kWhite);
    dm.DrawLineSmooth(60, 10, 60, 30, RGB(0, 0, 0));
    EXPECT_EQ(At(60, 20), RGB(0, 0, 0));
    EXPECT_EQ(At(59, 20), kWhite);
    EXPECT_EQ(At(62, 20), kWhite);
    // At y = 10.5 the line lies evenly between rows 10 and 11, so each gets half of the black on
    // white, about 128. One step of rounding is allowed.
    dm.DrawLineSmooth(70, 10.5, 90, 10.5, RGB(0, 0, 0));
    EXPECT_NEAR(GetRValue(At(80, 10)), 128, 1) << "half-way pixels share the colour";
    EXPECT_NEAR(GetRValue(At(80, 11)), 128, 1);
}

TEST_F(DrawManagerTest, RectanglesKeepTheDestinationWhereTransparent) {
    CRuzaDrawManager dm(dc);
    const COLORREF ink = RGB(0, 0, 200), paper = RGB(0, 150, 0);
    dm.DrawRect(CRect(5, 5, 6, 6), (COLORREF)-1, ink);
    EXPECT_EQ(At(5, 5), ink);
    EXPECT_TRUE(UntouchedOutside(CRect(5, 5, 6, 6)));

    // A frame two pixels wide has no interior: the left and right borders fill it entirely.
    dm.DrawRect(CRect(10, 10, 12, 15), (COLORREF)-1, ink);
    for (int y = 10; y < 15; ++y)
        for (int x = 10; x < 12; ++x) EXPECT_EQ(At(x, y), ink);

    dm.DrawRect(CRect(20, 10, 26, 16), (COLORREF)-1, ink);
    EXPECT_EQ(At(20, 12), ink);
    EXPECT_EQ(At(23, 13), kDrawSentinel) << "the interior keeps what was there";
    dm.DrawRect(CRect(30, 10, 36, 16), paper, ink);
    EXPECT_EQ(At(30, 10), ink);
    EXPECT_EQ(At(33, 13), paper);
    // Without a border colour the fill reaches the edges of the rectangle.
    dm.DrawRect(CRect(40, 10, 43, 12), paper, (COLORREF)-1);
    EXPECT_EQ(At(40, 10), paper);
    EXPECT_EQ(At(42, 11), paper);

    // Focus frame on 2 x 6, rows counted from the bottom.
    dm.DrawFocusRect(CRect(50, 10, 52, 16), ink);
    const bool left[6] = {false, true, false, true, false, false};
    const bool right[6] = {true, true, false, true, false, true};
    for (int row = 0; row < 6; ++row) {
        const int y = 15 - row;
        EXPECT_EQ(At(50, y) == ink, left[row]) << row;
        EXPECT_EQ(At(51, y) == ink, right[row]) << row;
        // A pixel that is not ink could still have been overwritten with some other colour, so the
        // gaps are also checked against the sentinel.
        if (!left[row]) {
            EXPECT_EQ(At(50, y), kDrawSentinel) << row;
        }
    }
}

TEST_F(DrawManagerTest, Ellipses) {
    CRuzaDrawManager dm(dc);
    const COLORREF fill = RGB(0, 200, 0), border = RGB(200, 0, 0);
    // An ellipse two pixels wide is too narrow to draw and leaves the canvas untouched.
    dm.DrawEllipse(CRect(10, 10, 12, 20), fill, border);
    EXPECT_TRUE(UntouchedOutside(CRect(0, 0, 0, 0)));
    dm.DrawEllipse(CRect(20, 20, 61, 41), fill, border);
    EXPECT_EQ(At(40, 30), fill);
    EXPECT_EQ(At(20, 20), kDrawSentinel) << "corners stay";
    EXPECT_EQ(At(60, 40), kDrawSentinel);
    EXPECT_NE(At(20, 30), kDrawSentinel) << "the border reaches the left edge";
    EXPECT_TRUE(UntouchedOutside(CRect(20, 20, 61, 41)));
    // An even width leaves the first and last rows without fill.
    Fill(kDrawSentinel);
    dm.DrawEllipse(CRect(70, 20, 80, 30), fill, (COLORREF)-1);
    EXPECT_EQ(At(75, 25), fill);
}

// A DC with a clip region is drawn through a work bitmap; without one the
// pixels of its bitmap are changed where they lie. Both give the same.
TEST_F(DrawManagerTest, DirectAndCopiedDrawingAgree) {
    const std::vector<std::function<void(CRuzaDrawManager&)>> ops = {
        [](CRuzaDrawManager& dm) { dm.HighlightRect(CRect(5, 5, 60, 50)); },
        [](CRuzaDrawManager& dm) { dm.HighlightRect(CRect(5, 5, 60, 50), 70, RGB(10, 200, 30), 20); },
        [](CRuzaDrawManager& dm) { dm.GrayRect(CRect(5, 5, 60, 50), 80, RGB(10, 200, 30)); },
        [](CRuzaDrawManager& dm) { dm.MirrorRect(CRect(5, 5, 60, 50), FALSE); },
        [](CRuzaDrawManager& dm) { dm.FillGradient(CRect(3, 4, 100, 90), RGB(0, 0, 0), RGB(250, 130, 60), FALSE); },
        [](CRuzaDrawManager& dm) { dm.FillGradient(CRect(3, 4, 100, 90), RGB(0, 0, 0), RGB(250, 130, 60), TRUE); },
        [](CRuzaDrawManager& dm) { dm.FillGradientAngle(CRect(3, 4, 100, 90), RGB(0, 0, 0), RGB(250, 130, 60), 30); },
        [](CRuzaDrawManager& dm) { dm.DrawShadow(CRect(10, 10, 60, 50), 5, 100, 40); },
        [](CRuzaDrawManager& dm) {
            // The loop below runs with the flag off to test the per-pixel shadow. This entry turns
            // it on for the other shadow and must turn it off again for the next run.
            GetGlobalData().alphaBlendSupported = TRUE;
            dm.DrawShadow(CRect(10, 10, 60, 50), 5, 100, 40);
            GetGlobalData().alphaBlendSupported = FALSE;
        },
    };
    auto paint = [&](const std::function<void(CRuzaDrawManager&)>& op, bool clip) {
        // The ground differs from pixel to pixel, and each seventh column has its alpha byte set.
        // The images are compared as raw values, so a difference in the handling of alpha shows
        // too.
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) bits[y * kW + x] = (DWORD)(x * 2 + y * 515) | (x % 7 == 0 ? 0xFF000000 : 0);
        // The clip covers the whole canvas: it cuts nothing off, but its presence makes the
        // drawing go through the work bitmap.
        if (clip) dc.IntersectClipRect(0, 0, kW, kH);
        CRuzaDrawManager dm(dc);
        op(dm);
        ::GdiFlush();
        ::SelectClipRgn(dc.GetSafeHdc(), NULL);
        return std::vector<DWORD>(bits, bits + kW * kH);
    };
    GetGlobalData().alphaBlendSupported = FALSE;
    for (size_t i = 0; i < ops.size(); ++i) EXPECT_EQ(paint(ops[i], false), paint(ops[i], true)) << "operation " << i;
    GetGlobalData().alphaBlendSupported = TRUE;
}

// Every operation leaves the DC as the caller set it up.
TEST_F(DrawManagerTest, OperationsLeaveTheDcStateAlone) {
    const std::vector<std::function<void(CRuzaDrawManager&)>> ops = {
        [](CRuzaDrawManager& dm) { dm.HighlightRect(CRect(5, 5, 60, 50)); },
        [](CRuzaDrawManager& dm) { dm.GrayRect(CRect(5, 5, 60, 50)); },
        [](CRuzaDrawManager& dm) { dm.MirrorRect(CRect(5, 5, 60, 50)); },
        [](CRuzaDrawManager& dm) { dm.FillGradient(CRect(3, 4, 100, 90), 0, RGB(250, 130, 60), TRUE, 10, 10); },
        [](CRuzaDrawManager& dm) { dm.FillGradientAngle(CRect(3, 4, 100, 90), 0, RGB(250, 130, 60), 60); },
        [](CRuzaDrawManager& dm) { dm.FillTwoPartGradient(CRect(3, 4, 100, 90), 0, 255, 0, 255); },
        [](CRuzaDrawManager& dm) { dm.DrawShadow(CRect(10, 10, 60, 50), 4); },
        [](CRuzaDrawManager& dm) { dm.DrawLine(1, 2, 80, 40, RGB(1, 1, 1), 3); },
        [](CRuzaDrawManager& dm) { dm.DrawLineSmooth(1, 2, 80, 40.5, RGB(1, 1, 1)); },
        [](CRuzaDrawManager& dm) { dm.DrawEllipse(CRect(5, 5, 60, 50), RGB(1, 1, 1), RGB(2, 2, 2)); },
        [](CRuzaDrawManager& dm) { dm.DrawRect(CRect(5, 5, 60, 50), RGB(1, 1, 1), RGB(2, 2, 2)); },
        [](CRuzaDrawManager& dm) { dm.DrawFocusRect(CRect(5, 5, 60, 50), RGB(1, 1, 1)); },
        [](CRuzaDrawManager& dm) { dm.FillAlphaChannel(CRect(5, 5, 60, 50), 0x80); },
    };
    // The values set from here on differ from a new DC's defaults, so an operation that put back
    // defaults instead of the caller's values would be noticed.
    CPen pen(PS_SOLID, 1, RGB(9, 9, 9));
    CBrush brush(RGB(8, 8, 8));
    dc.SelectObject(&pen);
    dc.SelectObject(&brush);
    dc.SelectObject(&GetGlobalData().fontBold);
    dc.SetTextColor(RGB(7, 7, 7));
    dc.SetBkColor(RGB(6, 6, 6));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_RIGHT);
    dc.SetROP2(R2_XORPEN);
    // A clip region also sends the operations through their work bitmap.
    dc.IntersectClipRect(2, 2, 100, 100);
    auto state = [&] {
        CRect clip;
        dc.GetClipBox(&clip);
        return std::vector<INT_PTR>{(INT_PTR)dc.GetCurrentPen()->GetSafeHandle(),
                                    (INT_PTR)dc.GetCurrentBrush()->GetSafeHandle(),
                                    (INT_PTR)dc.GetCurrentFont()->GetSafeHandle(),
                                    (INT_PTR)dc.GetTextColor(), (INT_PTR)dc.GetBkColor(), dc.GetBkMode(),
                                    (INT_PTR)dc.GetTextAlign(), dc.GetROP2(), dc.GetViewportOrg().x,
                                    dc.GetWindowOrg().y, clip.left, clip.bottom};
    };
    const std::vector<INT_PTR> before = state();
    for (size_t i = 0; i < ops.size(); ++i) {
        CRuzaDrawManager dm(dc);
        ops[i](dm);
        // Compared while the draw manager still exists, so the operation itself must have restored
        // the DC; its destructor has not run yet.
        EXPECT_EQ(state(), before) << "operation " << i;
    }
    // The pen and brush are destroyed when the test body ends, before TearDown, and must not be
    // selected in the DC at that point.
    dc.SelectStockObject(BLACK_PEN);
    dc.SelectStockObject(WHITE_BRUSH);
    dc.SelectStockObject(SYSTEM_FONT);
    ::SelectClipRgn(dc.GetSafeHdc(), NULL);
}

TEST_F(DrawManagerTest, BitmapHelpers) {
    // A non-null start value shows that a failed call sets the pointer to NULL instead of leaving
    // it alone.
    void* pixels = &pixels;
    EXPECT_EQ(CRuzaDrawManager::CreateBitmap32(CSize(0, 5), &pixels), nullptr);
    EXPECT_EQ(pixels, nullptr);
    pixels = &pixels;
    EXPECT_EQ(CRuzaDrawManager::CreateBitmap32(CSize(5, 0), &pixels), nullptr);
    EXPECT_EQ(pixels, nullptr);

    HBITMAP shadow = CRuzaDrawManager::CreateShadowBitmap(1, (COLORREF)-1, 0, 100, 1.0, 1.0);
    BITMAP bm{};
    ASSERT_EQ(GetObject(shadow, sizeof bm, &bm), (int)sizeof bm);
    EXPECT_EQ(bm.bmWidth, 7);
    EXPECT_EQ(bm.bmHeight, 7);
    // At 32 bits per pixel the rows have no padding, so the pixel in row r and column c is s[r * 7
    // + c]. The centre is row 3, column 3.
    const DWORD* s = (const DWORD*)bm.bmBits;
    EXPECT_EQ(s[0], 0u) << "the corner (q 18) lies beyond limit 12";
    EXPECT_EQ(s[3 * 7 + 3] >> 24, 255u) << "the centre is at the maximum";
    DeleteObject(shadow);
    EXPECT_EQ(CRuzaDrawManager::CreateShadowBitmap(0, 0, 0, 100, 1, 1), nullptr);

    // Alpha and colour clearing stay inside the bitmap.
    void* raw = nullptr;
    // A positive height stores the bottom row first: image row y is at store row 3 - y.
    HBITMAP b = CRuzaDrawManager::CreateBitmap32(CSize(4, 4), &raw);
    DWORD* p = (DWORD*)raw;
    for (int i = 0; i < 16; ++i) p[i] = 0x00102030;
    CRuzaDrawManager::SetBitmapAlpha(CRect(2, 2, 50, 50), b, 0x80);
    EXPECT_EQ(p[(4 - 1 - 3) * 4 + 3], 0x80102030u) << "image row 3 (bottom-up store row 0)";
    EXPECT_EQ(p[(4 - 1 - 0) * 4 + 0], 0x00102030u);
    // Cut to the bitmap, this rectangle leaves the single pixel (0, 0), which is p[12] in the
    // store.
    CRuzaDrawManager::SetBitmapAlpha(CRect(-10, -10, 1, 1), b, 0x40);
    EXPECT_EQ(p[3 * 4 + 0], 0x40102030u);
    // The rectangle covers image row 3, which is p[0] to p[3]. p[3] was given alpha 0x80 above and
    // is cleared too, so the alpha byte does not count in the match. p[4] is image row 2 and
    // stays.
    CRuzaDrawManager::ClearBitmapColor(CRect(-5, 3, 10, 100), b, RGB(0x10, 0x20, 0x30));
    EXPECT_EQ(p[0], 0u);
    EXPECT_EQ(p[3], 0u);
    EXPECT_EQ(p[4], 0x00102030u);
    DeleteObject(b);

    // A 24-bit picture becomes 32 bits, opaque, its transparent colour clear.
    void* raw24 = nullptr;
    HBITMAP b24 = CRuzaDrawManager::CreateBitmap24(CSize(2, 1), &raw24);
    BYTE* q = (BYTE*)raw24;
    // The bytes of a 24-bit pixel lie in the order blue, green, red. The first pixel is RGB(0x10,
    // 0x20, 0x30), and the second is RGB(3, 2, 1), the colour passed as transparent.
    q[0] = 0x30, q[1] = 0x20, q[2] = 0x10, q[3] = 0x01, q[4] = 0x02, q[5] = 0x03;
    HBITMAP b32 = CRuzaDrawManager::ConvertBitmapTo32(b24, RGB(3, 2, 1));
    ASSERT_EQ(GetObject(b32, sizeof bm, &bm), (int)sizeof bm);
    EXPECT_EQ(((DWORD*)bm.bmBits)[0], 0xFF102030u);
    EXPECT_EQ(((DWORD*)bm.bmBits)[1], 0u);
    DeleteObject(b24);
    DeleteObject(b32);
    EXPECT_EQ(CRuzaDrawManager::ConvertBitmapTo32(NULL), nullptr);
}

TEST_F(DrawManagerTest, AlphaChannelAndScopes) {
    CRuzaDrawManager dm(dc);
    dm.FillAlphaChannel(CRect(0, 0, 2, 1), 0xFF);
    ::GdiFlush();
    // GetPixel returns no alpha, so the raw values are read. bits[2] is the first pixel to the
    // right of the rectangle.
    EXPECT_EQ(bits[0] >> 24, 0xFFu);
    EXPECT_EQ(bits[2] >> 24, 0u);

    HGDIOBJ pen = dc.GetCurrentPen()->GetSafeHandle(), brush = dc.GetCurrentBrush()->GetSafeHandle(),
            font = dc.GetCurrentFont()->GetSafeHandle();
    {
        // Each object selects its tool for as long as it lives, and the end of the block puts the
        // earlier ones back. A NULL font selects the global regular font.
        CRuzaScopedPen p(dc, RGB(1, 1, 1));
        CRuzaScopedBrush b(dc, RGB(2, 2, 2));
        CRuzaScopedFont f(dc, NULL);
        EXPECT_NE(dc.GetCurrentPen()->GetSafeHandle(), pen);
        EXPECT_EQ(dc.GetCurrentFont()->GetSafeHandle(), GetGlobalData().fontRegular.GetSafeHandle());
    }
    EXPECT_EQ(dc.GetCurrentPen()->GetSafeHandle(), pen);
    EXPECT_EQ(dc.GetCurrentBrush()->GetSafeHandle(), brush);
    EXPECT_EQ(dc.GetCurrentFont()->GetSafeHandle(), font);
}

// White or black text on a fill, at the edges of each rule: lightness
// strictly below the limit is dark (grey 150 is not dark below 150, grey
// 128 is not lighter than 128); any channel at the limit or under it is
// dark, however light the others.
TEST(TextOnFillTest, WhiteOnDarkBlackOnLightAtTheEdges) {
    constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);
    EXPECT_EQ(CRuzaDrawManager::Lightness(RGB(128, 128, 128)), 128.0);
    EXPECT_EQ(CRuzaDrawManager::Lightness(RGB(255, 255, 255)), 255.0);
    // Pure green is not below 149, though the plain mean of its channels is 85, so the channels
    // are weighted. With a limit of 0 even black gets black text, because 0 is not below 0.
    const struct {
        COLORREF fill;
        double darkBelow;
        COLORREF text;
    } byLightness[] = {{RGB(149, 149, 149), 150, kWhite}, {RGB(150, 150, 150), 150, kBlack},
                       {RGB(255, 0, 0), 150, kWhite},     {RGB(0, 255, 0), 149, kBlack},
                       {RGB(0, 0, 0), 0, kBlack}};
    for (const auto& c : byLightness)
        EXPECT_EQ(CRuzaDrawManager::TextOnFill(c.fill, c.darkBelow), c.text) << std::hex << c.fill;
    const struct {
        COLORREF fill;
        int darkChannel;
        COLORREF text;
    } byChannel[] = {{RGB(255, 255, 100), 100, kWhite}, {RGB(101, 101, 101), 100, kBlack},
                     {RGB(100, 255, 255), 100, kWhite}, {RGB(255, 128, 255), 128, kWhite},
                     {RGB(129, 129, 129), 128, kBlack}};
    for (const auto& c : byChannel)
        EXPECT_EQ(CRuzaDrawManager::TextOnFillChannels(c.fill, c.darkChannel), c.text) << std::hex << c.fill;
}

}  // namespace
