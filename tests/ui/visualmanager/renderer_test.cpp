// Control and shadow renderers: geometry of the nine pieces, state images,
// the shadow cache, and the rectangle helpers.
#include "VisualManagerHarness.h"

#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/foundation/RuzaControlRenderer.h"
#include "ui/foundation/RuzaShadowRenderer.h"

#include <gtest/gtest.h>

using vmtest::kSentinel;
using vmtest::ProbeCanvas;

namespace {

// The nine regions of a test image, in reading order.
enum Region { TL, T, TR, L, C, R, BL, B, BR };

// Red tells the region and blue tells the state, so one probed pixel names both. Region BR (8) in
// state 2 gives RGB(220, 100, 130), and the TL of state 0 gives RGB(20, 100, 10). The blue byte
// has room for states 0 to 4.
COLORREF RegionColor(int region, int state) {
    return RGB(20 + region * 25, 100, 10 + state * 60);
}

// A 24-bit bitmap of `states` images of 12 x 12 stacked vertically, each cut
// into corners of 3 and a 6 x 6 middle, every region its own colour.
HBITMAP MakeNinePieceBitmap(int states) {
    constexpr int kSize = 12;
    constexpr int kCorner = 3;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kSize;
    // A negative height makes the DIB top-down, so state 0 comes first in memory as well as at the
    // top. Three states give a height of 36 rows.
    info.bmiHeader.biHeight = -kSize * states;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = NULL;
    HBITMAP bitmap = ::CreateDIBSection(NULL, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    HDC dc = ::CreateCompatibleDC(NULL);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    for (int state = 0; state < states; ++state) {
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                // Columns 0 to 2 map to 0, 3 to 8 map to 1 and 9 to 11 map to 2, and rows work the
                // same way. The index row * 3 + col then follows the order of the Region enum: x =
                // 10, y = 4 gives 1 * 3 + 2 = 5, which is R.
                const int col = x < kCorner ? 0 : x < kSize - kCorner ? 1 : 2;
                const int row = y < kCorner ? 0 : y < kSize - kCorner ? 1 : 2;
                ::SetPixel(dc, x, state * kSize + y, RegionColor(row * 3 + col, state));
            }
        }
    }
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    // The bitmap was selected out before its DC was deleted, so it can be selected elsewhere. The
    // caller owns it and has to call DeleteObject.
    return bitmap;
}

// The image rectangle covers just the first 12 x 12 image; the further states are reached by
// offset from it. Sides and interior are not passed here, so Create has to derive them.
CRuzaControlRendererParams NinePieceParams(HBITMAP bitmap) {
    return CRuzaControlRendererParams(bitmap, kRendererNoColor, CRect(0, 0, 12, 12), CRect(3, 3, 3, 3));
}

class RendererTest : public testing::Test {
protected:
    void SetUp() override { m_bitmap = MakeNinePieceBitmap(3); }
    // TearDown runs after the test body has returned, so renderers local to the body are destroyed
    // before the bitmap goes.
    void TearDown() override { ::DeleteObject(m_bitmap); }

    HBITMAP m_bitmap = NULL;
};

}  // namespace

TEST(RectHelpers, RotateAndScaleFollowTheWorkedValues) {
    RECT rect = {1, 2, 3, 4};
    // TRUE moves the values one place clockwise: left takes the old bottom (4), top the old left
    // (1), right the old top (2) and bottom the old right (3). FALSE moves them the other way.
    RotateRect(rect, TRUE);
    EXPECT_EQ(CRect(4, 1, 2, 3), CRect(rect));
    rect = {1, 2, 3, 4};
    RotateRect(rect, FALSE);
    EXPECT_EQ(CRect(2, 3, 4, 1), CRect(rect));

    // The exact results are 3, 4.5, 18 and 13.5, so this also pins that halves round up, to 5 and
    // 14.
    RECT scaled = {2, 3, 12, 9};
    ScaleRect(scaled, 1.5);
    EXPECT_EQ(CRect(3, 5, 18, 14), CRect(scaled));
}

TEST(RendererParams, ResourceIsANameOrANumber) {
    CRuzaControlRendererParams params;
    EXPECT_FALSE(params.HasResource());
    EXPECT_EQ(kRendererNoColor, params.m_clrTransparent);
    EXPECT_TRUE(params.m_bPreMultiplyCheck);
    params.SetResourceID(MAKEINTRESOURCEW(300));
    EXPECT_EQ(300u, params.m_uiResourceID);
    // A numeric resource ID is a number carried in a pointer, so it is compared as a pointer. A
    // string comparison would read from address 300.
    EXPECT_EQ(MAKEINTRESOURCEW(300), params.GetResourceID());
    params.SetResourceID(L"IDB_FRAME");
    EXPECT_STREQ(L"IDB_FRAME", params.GetResourceID());

    CRuzaControlRendererParams copy;
    // The copy is made while the resource is a name, so the text form has to survive CopyFrom as
    // well as the number would.
    copy.CopyFrom(params);
    EXPECT_STREQ(L"IDB_FRAME", copy.GetResourceID());
    copy.Rotate(TRUE);
}

TEST_F(RendererTest, EmptySidesAndInteriorComeFromTheCorners) {
    CRuzaControlRenderer renderer;
    ASSERT_TRUE(renderer.Create(NinePieceParams(m_bitmap)));
    EXPECT_EQ(CRect(3, 3, 3, 3), renderer.GetParams().m_rectSides);
    // The interior is in image coordinates: it starts after the corner of 3 and ends at 12 - 3 =
    // 9.
    EXPECT_EQ(CRect(3, 3, 9, 9), renderer.GetParams().m_rectInter);
}

TEST_F(RendererTest, NinePiecesLandAtTheirPlacesForTheState) {
    CRuzaControlRenderer renderer;
    ASSERT_TRUE(renderer.Create(NinePieceParams(m_bitmap)));
    ProbeCanvas canvas(64, 64);
    // A 40 x 30 target stretches the 6 x 6 middle to 34 x 24, while the corners keep their 3 x 3
    // size.
    const CRect rect(10, 10, 50, 40);
    // With images 12 high, state 2 occupies bitmap rows 24 to 35.
    const int state = 2;  // read from two image heights down
    renderer.Draw(canvas.DC(), rect, state);

    // One pixel per region, several of them on the last row or column the piece may cover. For
    // example, 49 is the last column before the right edge at 50, and 12 is the last row of the
    // top corners.
    struct Probe {
        int x, y;
        Region region;
    } probes[] = {{10, 10, TL}, {30, 11, T},  {49, 12, TR}, {11, 25, L}, {30, 25, C},
                  {48, 25, R},  {10, 39, BL}, {30, 38, B},  {49, 39, BR}};
    for (const Probe& probe : probes) {
        EXPECT_EQ(RegionColor(probe.region, state), canvas.At(probe.x, probe.y))
            << "at " << probe.x << "," << probe.y;
    }
    EXPECT_TRUE(canvas.UntouchedOutside(rect));
}

TEST_F(RendererTest, FrameNoLargerThanTheCornersDrawsNothing) {
    CRuzaControlRenderer renderer;
    ASSERT_TRUE(renderer.Create(NinePieceParams(m_bitmap)));
    ProbeCanvas canvas(64, 64);
    // The frame is 6 x 6, exactly the two corners of 3 in each direction, so nothing is left
    // between them. An empty rectangle excludes no pixel, so the next check covers the whole
    // canvas.
    renderer.DrawFrame(canvas.DC(), CRect(10, 10, 16, 16), 0);
    EXPECT_TRUE(canvas.UntouchedOutside(CRect(0, 0, 0, 0)));

    // Wider but not taller: the top and bottom edges and the corners.
    renderer.DrawFrame(canvas.DC(), CRect(10, 10, 30, 16), 0);
    // At a height of 6, rows 10 to 12 belong to the top pieces and rows 13 to 15 to the bottom
    // ones, with no row left for the left and right sides.
    EXPECT_EQ(RegionColor(T, 0), canvas.At(20, 11));
    EXPECT_EQ(RegionColor(B, 0), canvas.At(20, 14));
    EXPECT_EQ(RegionColor(TL, 0), canvas.At(10, 10));
    EXPECT_EQ(RegionColor(BR, 0), canvas.At(29, 15));
}

TEST_F(RendererTest, FrameLeavesTheInteriorToTheFill) {
    CRuzaControlRenderer renderer;
    ASSERT_TRUE(renderer.Create(NinePieceParams(m_bitmap)));
    ProbeCanvas canvas(64, 64);
    renderer.DrawFrame(canvas.DC(), CRect(10, 10, 50, 40), 1);
    // The target inset by the 3-pixel borders: 10 + 3 = 13, 50 - 3 = 47 and 40 - 3 = 37.
    EXPECT_TRUE(canvas.UntouchedInside(CRect(13, 13, 47, 37)));
    EXPECT_EQ(RegionColor(L, 1), canvas.At(11, 20));
}

TEST_F(RendererTest, ResourceThatDoesNotLoadIsAFailure) {
    CRuzaControlRenderer renderer;
    CRuzaControlRendererParams params(MAKEINTRESOURCEW(4242), CRect(0, 0, 12, 12), CRect(3, 3, 3, 3));
    EXPECT_FALSE(renderer.Create(params));
    EXPECT_FALSE(renderer.HasImage());

    // Nothing to load is not a failure.
    EXPECT_TRUE(renderer.Create(CRuzaControlRendererParams()));
}

TEST_F(RendererTest, CopyGoesToAnotherRendererOnly) {
    CRuzaControlRenderer renderer;
    ASSERT_TRUE(renderer.Create(NinePieceParams(m_bitmap)));
    EXPECT_FALSE(renderer.CopyTo(renderer));
    CRuzaControlRenderer copy;
    ASSERT_TRUE(renderer.CopyTo(copy));
    ProbeCanvas canvas(64, 64);
    // Drawing state 1 from the copy shows that the further state images came along, not just the
    // first one.
    copy.Draw(canvas.DC(), CRect(0, 0, 30, 30), 1);
    EXPECT_EQ(RegionColor(C, 1), canvas.At(15, 15));

}

TEST(ShadowRendererCopy, GoesIntoShadowRenderersOnly) {
    CRuzaShadowRenderer shadow;
    ASSERT_TRUE(shadow.CreateShadow(4, RGB(10, 20, 30), 0, 100));
    CRuzaControlRenderer plain;
    // The target is accepted by the compiler as a base renderer, so the refusal has to come from a
    // check at run time. Depth and base colour, read below, are shadow values that a plain
    // renderer has no place for.
    EXPECT_FALSE(shadow.CopyTo(plain));
    CRuzaShadowRenderer other;
    ASSERT_TRUE(shadow.CopyTo(other));
    EXPECT_EQ(4, other.GetDepth());
    EXPECT_EQ(RGB(10, 20, 30), other.GetBaseColor());
}

TEST_F(RendererTest, RotatingTurnsTheImageAndTheGeometry) {
    HBITMAP single = MakeNinePieceBitmap(1);
    CRuzaControlRenderer renderer;
    // Corner sizes that all differ make a turn in the wrong direction show. Clockwise, (3, 1, 2,
    // 4) becomes (4, 3, 1, 2), the same move as in RotateRect.
    CRuzaControlRendererParams params(single, kRendererNoColor, CRect(0, 0, 12, 12), CRect(3, 1, 2, 4));
    ASSERT_TRUE(renderer.Create(params));
    EXPECT_TRUE(renderer.Rotate(TRUE));
    EXPECT_EQ(CRect(4, 3, 1, 2), renderer.GetParams().m_rectCorners);
    EXPECT_TRUE(renderer.HasImage());
    ::DeleteObject(single);

    CRuzaControlRenderer empty;
    EXPECT_FALSE(empty.Rotate(TRUE));
}

class ShadowRendererTest : public testing::Test {
protected:
    void SetUp() override { vmtest::SysColorTags::Apply(); }
    void TearDown() override { vmtest::SysColorTags::Restore(); }
};

TEST_F(ShadowRendererTest, DepthGivesTheLayoutAndZeroFails) {
    CRuzaShadowRenderer shadow;
    EXPECT_FALSE(shadow.CreateShadow(0));
    EXPECT_FALSE(shadow.CreateShadow(4, RGB(0, 0, 0), 0, 0));

    ASSERT_TRUE(shadow.CreateShadow(1, RGB(50, 60, 70), 0, 75));
    // A depth of 1 gives corners and sides of 2 around a single middle pixel, so the image is 2 +
    // 1 + 2 = 5 wide and high, and the interior runs from 2 to 3.
    EXPECT_EQ(CRect(0, 0, 5, 5), shadow.GetParams().m_rectImage);
    EXPECT_EQ(CRect(2, 2, 2, 2), shadow.GetParams().m_rectCorners);
    EXPECT_EQ(CRect(2, 2, 2, 2), shadow.GetParams().m_rectSides);
    EXPECT_EQ(CRect(2, 2, 3, 3), shadow.GetParams().m_rectInter);
}

TEST_F(ShadowRendererTest, SameValuesKeepTheShadowAndAnyChangeMakesANewOne) {
    CRuzaShadowRenderer shadow;
    ASSERT_TRUE(shadow.CreateShadow(6, RGB(40, 40, 40), 0, 100, TRUE, 1.0, 1.0));
    ProbeCanvas first(40, 40);
    shadow.Draw(first.DC(), CRect(0, 0, 40, 40));
    ASSERT_TRUE(shadow.CreateShadow(6, RGB(40, 40, 40), 0, 100, TRUE, 1.0, 1.0));
    ProbeCanvas again(40, 40);
    shadow.Draw(again.DC(), CRect(0, 0, 40, 40));
    EXPECT_EQ(first.At(37, 37), again.At(37, 37));

    // A sharper shadow is a different shadow.
    ASSERT_TRUE(shadow.CreateShadow(6, RGB(40, 40, 40), 0, 100, TRUE, 3.0, 1.0));
    ProbeCanvas sharper(40, 40);
    shadow.Draw(sharper.DC(), CRect(0, 0, 40, 40));
    bool differs = false;
    for (int i = 0; i < 40 && !differs; ++i) {
        // The offset i % 6 runs from 0 to 5 and sweeps the 6-pixel strips at the right and at the
        // bottom, columns and rows 34 to 39. The loop stops at the first difference.
        differs = first.At(39 - i % 6, i) != sharper.At(39 - i % 6, i) || first.At(i, 39 - i % 6) != sharper.At(i, 39 - i % 6);
    }
    EXPECT_TRUE(differs);
}

TEST_F(ShadowRendererTest, DefaultBaseFollowsTheSystemColour) {
    CRuzaShadowRenderer shadow;
    ASSERT_TRUE(shadow.CreateShadow(4));
    EXPECT_EQ(GetGlobalData().colorBarFace, shadow.GetBaseColor());

    // The second CreateShadow(4) gets the same arguments as the first, so only the resolved base
    // colour can tell that the shadow is out of date. UpdateSysColors has to run first, because
    // the base is read from the global data.
    const INT index = COLOR_BTNFACE;
    const COLORREF face = RGB(90, 91, 92);
    TavSetSysColors(1, &index, &face);
    GetGlobalData().UpdateSysColors();
    ASSERT_TRUE(shadow.CreateShadow(4));
    EXPECT_EQ(face, shadow.GetBaseColor()) << "a stale shadow of the old colour was kept";
}

TEST_F(ShadowRendererTest, OnlyTheShadowSideIsDrawn) {
    CRuzaShadowRenderer shadow;
    ASSERT_TRUE(shadow.CreateShadow(4, RGB(0, 0, 0), 0, 100));
    ProbeCanvas canvas(60, 60);
    const CRect rect(10, 10, 50, 50);
    shadow.DrawFrame(canvas.DC(), rect, 0, 255);
    // Top edge, left edge and top-left corner stay as they were.
    EXPECT_TRUE(canvas.UntouchedInside(CRect(10, 10, 46, 14)));
    // With a depth of 4 the strips are 4 pixels thick: 10 to 14 at the top and left, 46 to 50 at
    // the right and bottom. The probed parts stop at 46 to stay clear of the drawn strips.
    EXPECT_TRUE(canvas.UntouchedInside(CRect(10, 10, 14, 46)));
    // The right and bottom edges are drawn.
    EXPECT_FALSE(canvas.UntouchedInside(CRect(46, 20, 50, 40)));
    EXPECT_FALSE(canvas.UntouchedInside(CRect(20, 46, 40, 50)));
}
