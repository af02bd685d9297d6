// Resampling filters and contribution tables, the row accessor, the small
// memory DC and the pixel routines.
#include "ui/foundation/MemoryDC.h"
#include "ui/foundation/RuzaBitmapRows.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaImageResampling.h"
#include "ui/foundation/RuzaZoomKernel.h"

#include "user/user.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The tables are normalised, so this should be 1 for each entry. Another sum would make the image
// lighter or darker.
double SumOf(const CRuzaZoomKernel::Entry& e) {
    double sum = 0;
    for (int n = 0; n < e.count; ++n) sum += e.contributions[n].weight;
    return sum;
}

TEST(ZoomKernel, Filters) {
    // The box takes in only one of its two ends, so a sample exactly half way between two
    // positions counts once.
    EXPECT_EQ(ZoomFilterBox(-0.5), 0);
    EXPECT_EQ(ZoomFilterBox(0.5), 1);
    // Exact comparisons are used where the result is an exact binary fraction, such as 1 - 0.25 =
    // 0.75. Values with thirds or sines get a tolerance.
    EXPECT_EQ(ZoomFilterTriangle(0.25), 0.75);
    EXPECT_EQ(ZoomFilterHermite(0.5), 0.5);
    EXPECT_EQ(ZoomFilterBell(1.0), 0.125);
    EXPECT_NEAR(ZoomFilterBSpline(0), 2.0 / 3, 1e-15);
    EXPECT_EQ(ZoomFilterLanczos3(0), 1);
    EXPECT_NEAR(ZoomFilterLanczos3(1), 0, 1e-15);
    EXPECT_EQ(ZoomFilterLanczos3(3), 0);
    EXPECT_NEAR(ZoomFilterMitchell(0), (6 - 2.0 / 3) / 6, 1e-15);
    EXPECT_EQ(ZoomFilterMitchell(2), 0);
    // The formula would divide zero by zero here, so the limit value 1 has to be returned.
    EXPECT_EQ(Sinc(0), 1);
}

TEST(ZoomKernel, EnlargingReflectsAtTheEdges) {
    CRuzaZoomKernel k;
    // Two source pixels become four. The filter reaches past both ends of so short a row, so the
    // edge handling decides most of the table.
    k.CalcContributions(2, 4, 0, 2, 6);
    ASSERT_EQ(k.GetCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(SumOf(k[i]), 1.0, 1e-12) << i;
        for (int n = 0; n < k[i].count; ++n) {
            EXPECT_GE(k[i].contributions[n].source, 0);
            EXPECT_LE(k[i].contributions[n].source, 1);
            // A reflected position can fall on a source pixel the entry already has. The weights
            // must then be merged, so that each source appears only once.
            for (int m = 0; m < n; ++m) EXPECT_NE(k[i].contributions[m].source, k[i].contributions[n].source);
        }
    }
    // Position 0 (centre 0, shifted by -0.25) reads -1 as 1.
    EXPECT_EQ(k[0].count, 2);
}

TEST(ZoomKernel, ShrinkingWidensTheRadius) {
    CRuzaZoomKernel k;
    // The scale is 4 / 8 = 0.5, so the triangle's radius of 1 becomes 2 source pixels and the
    // centre of entry 2 is 2 / 0.5 = 4.
    k.CalcContributions(8, 4, 0, 8, 1);  // triangle, radius 2 at half size
    const CRuzaZoomKernel::Entry& e = k[2];  // centre 4
    ASSERT_EQ(e.count, 4);
    // Weights 0.5 x triangle((4 - j + 0.25) x 0.5) for j = 3..6, normalised.
    const double raw[4] = {0.5 * (1 - 0.625), 0.5 * (1 - 0.125), 0.5 * (1 - 0.375), 0.5 * (1 - 0.875)};
    // The raw weights are 0.1875, 0.4375, 0.3125 and 0.0625, which add up to 1. Source 2 is left
    // out because (4 - 2 + 0.25) x 0.5 = 1.125 lies beyond the triangle's end.
    const double sum = raw[0] + raw[1] + raw[2] + raw[3];
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(e.contributions[n].source, 3 + n);
        EXPECT_NEAR(e.contributions[n].weight, raw[n] / sum, 1e-12);
    }
}

TEST(ZoomKernel, BadSizesAndLimits) {
    CRuzaZoomKernel k;
    k.CalcContributions(4, 3, 0, 4, 0);
    ASSERT_EQ(k.GetCount(), 3);
    // No source, no destination and an unknown filter are each refused before the table is
    // touched, so its three entries remain.
    k.CalcContributions(0, 5, 0, 4, 0);
    k.CalcContributions(4, 0, 0, 4, 0);
    k.CalcContributions(4, 5, 0, 4, 99);
    EXPECT_EQ(k.GetCount(), 3) << "the previous table stays";
    // Without a limit the source's own end is the edge: no division by zero.
    k.CalcContributions(4, 9, 0, 0, 5);
    ASSERT_EQ(k.GetCount(), 9);
    for (int i = 0; i < 9; ++i)
        for (int n = 0; n < k[i].count; ++n) {
            EXPECT_GE(k[i].contributions[n].source, 0);
            EXPECT_LT(k[i].contributions[n].source, 4);
        }
    k.Clear();
    EXPECT_EQ(k.GetCount(), 0);
}

TEST(Resample, AUniformImageKeepsItsValueWithEveryFilter) {
    const int sw = 64, sh = 64, dw = 12, dh = 12;
    std::vector<BYTE> src((size_t)sw * sh * 4, 255), dst((size_t)dw * dh * 4, 0);
    for (int filter = 0; filter < CRuzaZoomKernel::filterCount; ++filter) {
        CRuzaZoomKernel columns, rows;
        columns.CalcContributions(sw, dw, 0, sw, filter);
        rows.CalcContributions(sh, dh, 0, sh, filter);
        ResamplePixels(src.data(), sw * 4, dst.data(), dw * 4, 4, columns, rows);
        // Channel values are truncated to whole numbers, so weights adding up to slightly less
        // than 1 could turn 255 into 254. The exact comparison requires that such rounding errors
        // are absorbed.
        for (BYTE b : dst) ASSERT_EQ(b, 255) << "filter " << filter;
    }
}

TEST(Resample, MatchesTheNestedSumsOfTheTables) {
    // Each channel: the sum over the row contributions of weight x (the sum
    // over the column contributions of weight x source), truncated.
    const int sw = 23, sh = 17, dw = 7, dh = 9;
    std::vector<BYTE> src((size_t)sw * sh * 3), dst((size_t)dw * dh * 3);
    unsigned seed = 12345;
    // A fixed seed gives the same pixels on every run. The higher bits are taken because the low
    // bits of this kind of generator repeat after a short period.
    for (BYTE& b : src) b = (BYTE)((seed = seed * 1103515245 + 12345) >> 16);
    for (int filter = 0; filter < CRuzaZoomKernel::filterCount; ++filter) {
        CRuzaZoomKernel columns, rows;
        columns.CalcContributions(sw, dw, 0, sw, filter);
        rows.CalcContributions(sh, dh, 0, sh, filter);
        ResamplePixels(src.data(), sw * 3, dst.data(), dw * 3, 3, columns, rows);
        for (int j = 0; j < dh; ++j)
            for (int i = 0; i < dw; ++i)
                for (int c = 0; c < 3; ++c) {
                    double sum = 0;
                    for (int n = 0; n < rows[j].count; ++n) {
                        double inner = 0;
                        for (int m = 0; m < columns[i].count; ++m)
                            inner += columns[i].contributions[m].weight *
                                     src[(size_t)rows[j].contributions[n].source * sw * 3 +
                                         columns[i].contributions[m].source * 3 + c];
                        sum += rows[j].contributions[n].weight * inner;
                    }
                    // Some filters have negative weights, so a sum can fall below 0 or rise above
                    // 255. Without the limits the conversion to a byte would wrap round.
                    const int expected = sum <= 0 ? 0 : sum >= 255 ? 255 : (int)sum;
                    // One level of difference is allowed, because adding in another order can move
                    // a sum just across a whole number before it is truncated.
                    EXPECT_NEAR(dst[(size_t)j * dw * 3 + i * 3 + c], expected, 1) << filter << " " << i << "," << j;
                }
    }
}

TEST(Resample, TwoByTwoEnlargedAndPremultipliedKept) {
    // 3-byte pixels: a black and a white column stay dark and light.
    const BYTE src[2][2 * 3] = {{0, 0, 0, 255, 255, 255}, {0, 0, 0, 255, 255, 255}};
    BYTE dst[4][4 * 3] = {};
    CRuzaZoomKernel columns, rows;
    columns.CalcContributions(2, 4, 0, 2, 1);
    rows.CalcContributions(2, 4, 0, 2, 1);
    ResamplePixels(&src[0][0], 6, &dst[0][0], 12, 3, columns, rows);
    EXPECT_LT(dst[0][0], 64);
    // Byte 9 is the first channel of the fourth and last pixel, at 3 x 3 bytes.
    EXPECT_GT(dst[0][9], 192);
    // Both source rows are equal, so the result must not change from top to bottom, including at
    // the reflected edges.
    EXPECT_EQ(dst[0][0], dst[3][0]);
    // 4-byte pixels never come out brighter than their alpha.
    const BYTE p[1][2 * 4] = {{255, 255, 255, 255, 0, 0, 0, 0}};
    BYTE q[1][4 * 4] = {};
    CRuzaZoomKernel one;
    // A table from one row to one row keeps the row as it is, so only the column filter affects
    // the result.
    one.CalcContributions(1, 1, 0, 1, 0);
    columns.CalcContributions(2, 4, 0, 2, 5);
    ResamplePixels(&p[0][0], 8, &q[0][0], 16, 4, columns, one);
    for (int i = 0; i < 4; ++i)
        for (int c = 0; c < 3; ++c) EXPECT_LE(q[0][i * 4 + c], q[0][i * 4 + 3]);
}

TEST(PixelRoutines, PowerAndClamp) {
    EXPECT_EQ(IntegerPower(2, -3), 0.125);
    EXPECT_EQ(IntegerPower(7.5, 0), 1);
    EXPECT_EQ(IntegerPower(3, 5), 243);
    EXPECT_EQ(IntegerPower(-2, 3), -8);
    BYTE pixel[3] = {200, 100, 50};
    ClampColorToAlpha(pixel, 100);
    // The largest channel, 200, is brought down to the alpha of 100 and the others are scaled by
    // the same 0.5, which keeps the hue. In the second pixel the largest is 90, so nothing
    // changes.
    EXPECT_EQ(pixel[0], 100);
    EXPECT_EQ(pixel[1], 50);
    EXPECT_EQ(pixel[2], 25);
    BYTE same[3] = {90, 10, 0};
    ClampColorToAlpha(same, 100);
    EXPECT_EQ(same[0], 90);
}

TEST(PixelRoutines, Greyscale) {
    struct Case {
        double factor;
        BYTE expected;
    };
    // Red 100: 0.299 x 100 x factor.
    const Case cases[] = {{1.0, 29}, {2.0, 59}, {3.0, 59}, {-1.0, 0}};
    for (const Case& c : cases) {
        void* raw = nullptr;
        HBITMAP b = CRuzaDrawManager::CreateBitmap32(CSize(2, 1), &raw);
        DWORD* px = (DWORD*)raw;
        px[0] = 0xFF640000;  // red 100, opaque
        px[1] = 0x00640000;  // transparent by alpha
        EXPECT_TRUE(ConvertBitmapToGrayscale(b, (COLORREF)-1, FALSE, c.factor));
        // Multiplying by 0x010101 copies the grey level into all three colour channels: 29 is 0x1D
        // and gives 0x1D1D1D. The alpha byte stays 255.
        EXPECT_EQ(px[0], 0xFF000000u | c.expected * 0x010101u) << c.factor;
        EXPECT_EQ(px[1], 0x00640000u);
        DeleteObject(b);
    }
    void* raw = nullptr;
    HBITMAP b = CRuzaDrawManager::CreateBitmap24(CSize(2, 1), &raw);
    BYTE* p = (BYTE*)raw;
    // A 24-bit pixel is stored as blue, green, red, so the 100 is red, and the bytes 3, 2, 1 are
    // the colour RGB(1, 2, 3) passed as transparent.
    p[0] = 0, p[1] = 0, p[2] = 100;
    p[3] = 3, p[4] = 2, p[5] = 1;
    EXPECT_TRUE(ConvertBitmapToGrayscale(b, RGB(1, 2, 3), FALSE, 1.0));
    EXPECT_EQ(p[0], 29);
    EXPECT_EQ(p[3], 3) << "the transparent colour stays";
    DeleteObject(b);
    EXPECT_FALSE(ConvertBitmapToGrayscale(NULL, 0, FALSE, 1));
}

TEST(PixelRoutines, RotateThreeByTwo) {
    void* raw = nullptr;
    HBITMAP b = CRuzaDrawManager::CreateBitmap32(CSize(3, -2), &raw);  // top-down
    DWORD* px = (DWORD*)raw;
    // Each pixel carries its own index, so a wrong position shows which source pixel was taken.
    for (int i = 0; i < 6; ++i) px[i] = 0xFF000000 | (DWORD)i;
    for (BOOL ccw : {FALSE, TRUE}) {
        HBITMAP r = RotateBitmap90(b, ccw);
        BITMAP bm{};
        ASSERT_EQ(GetObject(r, sizeof bm, &bm), (int)sizeof bm);
        EXPECT_EQ(bm.bmWidth, 2);
        EXPECT_EQ(std::abs(bm.bmHeight), 3);
        const DWORD* out = (const DWORD*)bm.bmBits;
        // Stored (x, y) of the result from stored (x, y) of the source.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 2; ++x) {
                // For the first result pixel the clockwise turn takes sx = 0 and sy = 1, which is
                // index 3, the start of the second row. The other turn takes sx = 2 and sy = 0,
                // index 2, the end of the first row.
                const int sx = ccw ? 3 - 1 - y : y, sy = ccw ? x : 2 - 1 - x;
                EXPECT_EQ(out[y * 2 + x], px[sy * 3 + sx]) << ccw << " " << x << "," << y;
            }
        DeleteObject(r);
    }
    EXPECT_EQ(RotateBitmap90(NULL, TRUE), nullptr);
    // RotateBitmap90 leaves its source alone, so the same bitmap served both turns and is deleted
    // only here.
    DeleteObject(b);
}

TEST(PixelRoutines, IconToBitmapKeepsTransparency) {
    HICON icon = LoadIcon(NULL, IDI_ERROR);
    HBITMAP b = IconToBitmap32(icon);
    ASSERT_NE(b, nullptr);
    BITMAP bm{};
    ASSERT_EQ(GetObject(b, sizeof bm, &bm), (int)sizeof bm);
    EXPECT_EQ(bm.bmWidth, 32);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    const DWORD* px = (const DWORD*)bm.bmBits;
    // The top byte of each pixel is its alpha. The corner must be fully transparent, and the
    // centre, at row 16 and column 16, fully opaque.
    EXPECT_EQ(px[0] >> 24, 0u) << "a corner outside the circle";
    EXPECT_EQ(px[16 * 32 + 16] >> 24, 255u);
    DeleteObject(b);
    EXPECT_EQ(IconToBitmap32(NULL), nullptr);
}

class CCountingDC : public CMemoryDC {
public:
    int ready = 0;
    void OnBitmapReady() override { ++ready; }
};

TEST(MemoryDC, SizeChangesMakeANewBitmap) {
    CCountingDC mem;
    mem.SetSize(CSize(10, 5));
    HGDIOBJ first = mem.GetBitmap().GetSafeHandle();
    ASSERT_NE(first, nullptr);
    // SetSize must also select the new bitmap into the DC, otherwise later drawing would go
    // elsewhere.
    EXPECT_EQ(GetCurrentObject(mem.GetDC().GetSafeHdc(), OBJ_BITMAP), first);
    mem.SetSize(CSize(10, 5));
    EXPECT_EQ(mem.GetBitmap().GetSafeHandle(), first);
    mem.SetSize(CSize(20, 5));
    BITMAP bm{};
    GetObject(mem.GetBitmap().GetSafeHandle(), sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 20);
    // Three calls of SetSize give three notifications. The call with an unchanged size counts too,
    // although it keeps the same bitmap.
    EXPECT_EQ(mem.ready, 3);
}

TEST(BitmapRows, AreasAndRefusals) {
    std::vector<BYTE> bits(8 * 10);
    CRuzaBitmapRows rows;
    const RECT area = {1, 2, 3, 5};  // two pixels wide, three rows
    ASSERT_TRUE(rows.InitRect(bits.data(), area, 10, 8, 2, TRUE));
    // In a bottom-up buffer the picture's row 2 is stored as row 10 - 2 - 1 = 7. The left edge
    // adds one pixel of 2 bytes, so the offset is 58, and the last row is at 42. The negative
    // stride leads from one to the other.
    EXPECT_EQ(rows.firstRow, bits.data() + 8 * (10 - 2 - 1) + 2);
    EXPECT_EQ(rows.lastRow, bits.data() + 8 * (10 - 2 - 3) + 2);
    EXPECT_EQ(rows.signedStride, -8);
    EXPECT_EQ(rows.rowBytes, 4);
    ASSERT_TRUE(rows.InitRect(bits.data(), area, 10, 8, 2, FALSE));
    EXPECT_EQ(rows.firstRow, bits.data() + 8 * 2 + 2);
    EXPECT_EQ(rows.lastRow, bits.data() + 8 * 4 + 2);

    EXPECT_FALSE(rows.InitRect(nullptr, area, 10, 8, 2, TRUE));
    EXPECT_FALSE(rows.InitRect(bits.data(), area, 10, 3, 2, TRUE)) << "stride below the width";
    EXPECT_FALSE(rows.InitRect(bits.data(), area, 4, 8, 2, TRUE)) << "fewer rows than the area";
    // A refusal also clears what the earlier successful call had set, so no pointer to an old area
    // remains.
    EXPECT_EQ(rows.firstRow, nullptr);

    void* raw = nullptr;
    HBITMAP b = CRuzaDrawManager::CreateBitmap24(CSize(3, 2), &raw);
    ASSERT_TRUE(rows.Attach(b, CPoint(5, 5)));
    // Three pixels of 3 bytes make 9, rounded up to a multiple of 4. With two rows stored
    // bottom-up, the top row of the picture starts 12 bytes into the buffer.
    EXPECT_EQ(rows.stride, 12);
    EXPECT_EQ(rows.bytesPerPixel, 3);
    EXPECT_EQ(rows.firstRow, (BYTE*)raw + 12);
    DeleteObject(b);
    EXPECT_FALSE(rows.Attach(NULL, CPoint(0, 0)));
}

}  // namespace
