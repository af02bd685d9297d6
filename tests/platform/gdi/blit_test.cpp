// Blits: every ternary raster operation against its truth table, colour and
// monochrome conversion, stretching, AlphaBlend rounding, TransparentBlt,
// MaskBlt and gradients.
#include "gdi_fixture.h"

#include <cmath>

namespace {

// Owns a 1-bit bitmap of the given size, selected into its own memory DC for the lifetime of the
// object. The previous bitmap is kept in old because GDI cannot delete a bitmap that is still
// selected.
struct Mono {
    HDC dc;
    HBITMAP bmp;
    HGDIOBJ old;
    Mono(int w, int h) {
        dc = CreateCompatibleDC(nullptr);
        bmp = CreateBitmap(w, h, 1, 1, nullptr);
        old = SelectObject(dc, bmp);
    }
    // The order matters: select the old bitmap back, then delete ours, then the DC. Deleting bmp
    // while it is still selected would fail and leak it.
    ~Mono() {
        SelectObject(dc, old);
        DeleteObject(bmp);
        DeleteDC(dc);
    }
};

// Fills a canvas pixel by pixel.
void Paint(Canvas& c, int x, int y, COLORREF col) { SetPixelV(c.dc, x, y, col); }
}  // namespace

// The operation code is itself the truth table: bit i of the code is the result for pixel i. Code
// 0xCC is 11001100 in binary, so pixels 2, 3, 6 and 7 come out white, exactly those with the
// source bit set. One eight-pixel blit therefore checks a whole operation.
TEST(Rop3, EveryOperationFollowsItsTruthTable) {
    // Eight pixels hold every combination of pattern, source and
    // destination bits: pixel i has P = i & 4, S = i & 2, D = i & 1.
    // The pattern is an 8x1 brush, so pixel i reads pattern bit i.
    uint32_t patPixels[8];
    for (int i = 0; i < 8; ++i) patPixels[i] = (i & 4) ? 0x00FFFFFF : 0;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = 8;
    // A negative height makes the rows top-down; with a single row the picture is the same either
    // way.
    bi.bmiHeader.biHeight = -1;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    // A packed DIB is the header followed directly by the pixels. At 32 bits per pixel without
    // compression there is no colour table between them, so the two sizes simply add up.
    std::vector<uint8_t> packed(sizeof(BITMAPINFOHEADER) + sizeof(patPixels));
    memcpy(packed.data(), &bi.bmiHeader, sizeof(BITMAPINFOHEADER));
    memcpy(packed.data() + sizeof(BITMAPINFOHEADER), patPixels, sizeof(patPixels));
    HBRUSH pat = CreateDIBPatternBrushPt(packed.data(), DIB_RGB_COLORS);
    ASSERT_NE(pat, nullptr);
    Canvas src(8, 1), dst(8, 1);
    SelectObject(dst.dc, pat);
    for (int code = 0; code < 256; ++code) {
        // Both canvases are refilled for each code, since the previous blit has overwritten the
        // destination bits that this one depends on.
        for (int i = 0; i < 8; ++i) {
            src.SetRaw(i, 0, (i & 2) ? 0x00FFFFFF : 0);
            dst.SetRaw(i, 0, (i & 1) ? 0x00FFFFFF : 0);
        }
        // The low word does not matter to the operation; use the standard
        // one where there is one.
        DWORD rop = ((DWORD)code << 16);
        // The code goes into bits 16 to 23 with a zero low word for all 256 codes. 0xAA leaves the
        // destination as it is, and its return value is not held against the call; its pixels are
        // still compared below.
        ASSERT_TRUE(BitBlt(dst.dc, 0, 0, 8, 1, src.dc, 0, 0, rop) || code == 0xAA);
        for (int i = 0; i < 8; ++i) {
            bool expect = (code >> i) & 1;
            // The top byte is masked off because the truth table is only about the colour bits,
            // and an inverting operation may change that byte too.
            EXPECT_EQ(dst.Raw(i, 0) & 0x00FFFFFF, expect ? 0x00FFFFFFu : 0u) << "rop " << std::hex << code << " bit " << i;
        }
    }
    // The stock brush displaces the pattern brush, which can only be deleted once no DC has it
    // selected.
    SelectObject(dst.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(pat);
}

// Works out each named operation per channel with plain C++ operators and compares the result with
// the blit. The three bytes of each colour are chosen to differ or to mix bits, so a wrong operand
// or swapped channels show up in the result.
TEST(Rop3, CommonOperationsOnColours) {
    struct Case {
        DWORD rop;
        COLORREF expect;  // source 0x3C5A96 onto destination 0x0F0FF0, pattern 0x55AA00
    };
    const BYTE s[3] = {0x3C, 0x5A, 0x96}, d[3] = {0x0F, 0x0F, 0xF0}, p[3] = {0x55, 0xAA, 0x00};
    // Calls f with channel index 0, 1 and 2 for red, green and blue, so each case below is written
    // as a formula for one byte.
    auto rgb = [](auto f) { return RGB(f(0), f(1), f(2)); };
    // SRCINVERT, for example, gives 0x3C^0x0F=0x33, 0x5A^0x0F=0x55 and 0x96^0xF0=0x66. The two
    // numeric codes use the source as a selector: 0x00B8074A takes the destination where a source
    // bit is 1 and the pattern where it is 0, while 0x00E20746 takes the pattern for 1 and the
    // destination for 0. Red under the first is 0x0C|0x41=0x4D.
    Case cases[] = {
        {SRCCOPY, rgb([&](int i) { return s[i]; })},
        {SRCAND, rgb([&](int i) { return (BYTE)(s[i] & d[i]); })},
        {SRCPAINT, rgb([&](int i) { return (BYTE)(s[i] | d[i]); })},
        {SRCINVERT, rgb([&](int i) { return (BYTE)(s[i] ^ d[i]); })},
        {SRCERASE, rgb([&](int i) { return (BYTE)(s[i] & ~d[i]); })},
        {NOTSRCCOPY, rgb([&](int i) { return (BYTE)~s[i]; })},
        {NOTSRCERASE, rgb([&](int i) { return (BYTE)~(s[i] | d[i]); })},
        {MERGECOPY, rgb([&](int i) { return (BYTE)(p[i] & s[i]); })},
        {MERGEPAINT, rgb([&](int i) { return (BYTE)(~s[i] | d[i]); })},
        {PATCOPY, rgb([&](int i) { return p[i]; })},
        {PATPAINT, rgb([&](int i) { return (BYTE)(p[i] | ~s[i] | d[i]); })},
        {PATINVERT, rgb([&](int i) { return (BYTE)(p[i] ^ d[i]); })},
        {DSTINVERT, rgb([&](int i) { return (BYTE)~d[i]; })},
        {BLACKNESS, K},
        {WHITENESS, W},
        {0x00B8074A, rgb([&](int i) { return (BYTE)(p[i] ^ (s[i] & (d[i] ^ p[i]))); })},
        {0x00E20746, rgb([&](int i) { return (BYTE)(d[i] ^ (s[i] & (p[i] ^ d[i]))); })},
    };
    for (const auto& c : cases) {
        // Fresh canvases for each case, so no operation sees the result of the one before.
        Canvas src(2, 2, RGB(s[0], s[1], s[2])), dst(2, 2, RGB(d[0], d[1], d[2]));
        HBRUSH br = CreateSolidBrush(RGB(p[0], p[1], p[2]));
        SelectObject(dst.dc, br);
        BitBlt(dst.dc, 0, 0, 2, 2, src.dc, 0, 0, c.rop);
        EXPECT_EQ(dst.At(1, 1), c.expect) << std::hex << c.rop;
        // The solid brush must leave the DC before it is deleted.
        SelectObject(dst.dc, GetStockObject(WHITE_BRUSH));
        DeleteObject(br);
    }
}

TEST(Conversion, ColourToMonochromeUsesTheSourceBackground) {
    Canvas src(4, 1);
    Paint(src, 0, 0, R);
    Paint(src, 1, 0, G);
    Paint(src, 2, 0, R);
    Paint(src, 3, 0, K);
    SetBkColor(src.dc, R);  // pixels equal to it become white, others black
    Mono m(4, 1);
    BitBlt(m.dc, 0, 0, 4, 1, src.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(m.dc, 0, 0), W);
    EXPECT_EQ(GetPixel(m.dc, 1, 0), K);
    EXPECT_EQ(GetPixel(m.dc, 2, 0), W);
    EXPECT_EQ(GetPixel(m.dc, 3, 0), K);
    BYTE bits[2] = {0, 0};
    // Rows of a device-dependent bitmap are padded to 16 bits, so four 1-bit pixels occupy two
    // bytes, and the call returns the number of bytes copied.
    EXPECT_EQ(GetBitmapBits(m.bmp, 2, bits), 2);
    // The leftmost pixel is the highest bit: white, black, white, black gives 1010 and then
    // padding, 0xA0.
    EXPECT_EQ(bits[0], 0xA0);
}

// In this direction the colours come from the destination DC, whereas a blit to monochrome
// consults the source DC. Using B and G instead of black and white makes a plain expansion of the
// bits fail the test.
TEST(Conversion, MonochromeToColourUsesTheDestinationColours) {
    Mono m(4, 1);
    SetPixelV(m.dc, 0, 0, W);
    SetPixelV(m.dc, 2, 0, W);
    Canvas dst(4, 1);
    SetTextColor(dst.dc, B);  // 0 bits
    SetBkColor(dst.dc, G);    // 1 bits
    BitBlt(dst.dc, 0, 0, 4, 1, m.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(dst.At(0, 0), G);
    EXPECT_EQ(dst.At(1, 0), B);
    EXPECT_EQ(dst.At(2, 0), G);
    EXPECT_EQ(dst.At(3, 0), B);
}

TEST(Conversion, MaskIdiomMakesTransparentDrawing) {
    // The classic transparent blit: a mask from the key colour, then
    // SRCINVERT / SRCAND / SRCINVERT.
    Canvas img(3, 1), dst(3, 1, B);
    Paint(img, 0, 0, R);
    Paint(img, 1, 0, RGB(255, 0, 255));
    Paint(img, 2, 0, G);
    Mono mask(3, 1);
    // The key must be the background colour before the mask is made: key pixels then become 1 bits
    // and the others 0, so the mask reads 0, 1, 0.
    SetBkColor(img.dc, RGB(255, 0, 255));
    BitBlt(mask.dc, 0, 0, 3, 1, img.dc, 0, 0, SRCCOPY);
    // These two colours turn the mask's 0 bits into all zeros and its 1 bits into all ones when it
    // is expanded, which is what SRCAND needs to clear a pixel or to keep it whole.
    SetTextColor(dst.dc, K);
    SetBkColor(dst.dc, W);
    // The first XOR leaves D^S in every pixel. The mask then clears it where the image is to show,
    // so the last XOR yields 0^S=S; under the key it keeps D^S, and the last XOR yields D again.
    BitBlt(dst.dc, 0, 0, 3, 1, img.dc, 0, 0, SRCINVERT);
    BitBlt(dst.dc, 0, 0, 3, 1, mask.dc, 0, 0, SRCAND);
    BitBlt(dst.dc, 0, 0, 3, 1, img.dc, 0, 0, SRCINVERT);
    EXPECT_EQ(dst.At(0, 0), R);
    EXPECT_EQ(dst.At(1, 0), B);
    EXPECT_EQ(dst.At(2, 0), G);
}

TEST(Blits, OverlappingCopyWithinOneBitmap) {
    Canvas c(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) Paint(c, x, y, RGB(x * 10, y * 10, 0));
    // The rectangles overlap, so the copy must not read pixels it has already written. Copying
    // rows from the top down would overwrite (5,4) before (6,6) reads it, and (6,6) would get
    // RGB(40, 20, 0) instead of RGB(50, 40, 0).
    BitBlt(c.dc, 2, 3, 5, 4, c.dc, 1, 1, SRCCOPY);  // down and right
    EXPECT_EQ(c.At(2, 3), RGB(10, 10, 0));
    EXPECT_EQ(c.At(6, 6), RGB(50, 40, 0));
    // The opposite direction needs the opposite order: here (0,0) must read (2,3) before that
    // pixel is itself replaced.
    BitBlt(c.dc, 0, 0, 5, 4, c.dc, 2, 3, SRCCOPY);  // back up and left
    EXPECT_EQ(c.At(0, 0), RGB(10, 10, 0));
    EXPECT_EQ(c.At(4, 3), RGB(50, 40, 0));
}

// Fills and copies narrow and wide, through a clip of several pieces: every
// pixel inside both takes its value, every other keeps the destination's.
TEST(Blits, FillsAndCopiesNarrowAndWideThroughAClipOfSeveralPieces) {
    // Each source pixel encodes its own position, so a copy that is shifted by one column or row
    // cannot match. The largest values, 235 and 230, still fit in a byte.
    Canvas src(48, 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 48; ++x) Paint(src, x, y, RGB(x * 5, y * 10, 7));
    enum Kind { Pattern, Black, White, Copy, Fill };
    for (const Kind kind : {Pattern, Black, White, Copy, Fill}) {
        // Width 3 ends exactly at the gap that starts in column 6, the widths 15 to 17 lie on both
        // sides of 16, and 40 reaches column 42, still inside the canvas.
        for (const int width : {1, 3, 15, 16, 17, 40}) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " width " << width);
            Canvas dst(48, 24, G);
            // Taking out columns 6 to 7 and rows 10 to 12 leaves a clip of four rectangles, so
            // wide operations are cut both across and down.
            ExcludeClipRect(dst.dc, 6, 0, 8, 24);
            ExcludeClipRect(dst.dc, 0, 10, 48, 13);
            HBRUSH brush = CreateSolidBrush(B);
            HGDIOBJ old = SelectObject(dst.dc, brush);
            // The right and bottom edges are exclusive; rows 2 to 21 are the same 20 rows that the
            // blits below cover.
            const RECT area{3, 2, 3 + width, 22};
            switch (kind) {
            case Pattern: PatBlt(dst.dc, 3, 2, width, 20, PATCOPY); break;
            case Black: PatBlt(dst.dc, 3, 2, width, 20, BLACKNESS); break;
            case White: PatBlt(dst.dc, 3, 2, width, 20, WHITENESS); break;
            case Copy: BitBlt(dst.dc, 3, 2, width, 20, src.dc, 5, 1, SRCCOPY); break;
            case Fill: FillRect(dst.dc, &area, brush); break;
            }
            SelectObject(dst.dc, old);
            DeleteObject(brush);
            for (int y = 0; y < 24; ++y) {
                for (int x = 0; x < 48; ++x) {
                    // Restates the clip by hand: inside the rectangle and in neither of the two
                    // excluded bands.
                    const bool inside = x >= area.left && x < area.right && y >= area.top && y < area.bottom &&
                                        !(x >= 6 && x < 8) && !(y >= 10 && y < 13);
                    COLORREF expected = G;
                    if (inside) {
                        switch (kind) {
                        case Pattern: case Fill: expected = B; break;
                        case Black: expected = K; break;
                        case White: expected = W; break;
                        // The blit maps destination (3,2) to source (5,1), so the same offsets are
                        // undone here.
                        case Copy: expected = src.At(x - 3 + 5, y - 2 + 1); break;
                        }
                    }
                    // Asserting ends the test at the first wrong pixel rather than reporting up to
                    // 1152 of them for one combination.
                    ASSERT_EQ(dst.At(x, y), expected) << x << "," << y;
                }
            }
        }
    }
}

TEST(Blits, SourceOutsideItsBitmapLeavesTheDestination) {
    Canvas src(4, 4, R), dst(8, 8);
    BitBlt(dst.dc, 0, 0, 8, 8, src.dc, -2, -1, SRCCOPY);
    // Destination (x,y) reads source (x-2,y-1), so the 4x4 bitmap lands on columns 2 to 5 and rows
    // 1 to 4. The rest has no source pixel and stays W.
    EXPECT_EQ(dst.Bounds(W), (RECT{2, 1, 6, 5}));
}

// Sends one pixel with a non-zero top byte through a screen-compatible bitmap and back, then
// directly between two canvases, to show where that byte is dropped and where it is kept.
TEST(Blits, DeviceBitmapsCarryNoAlpha) {
    Canvas src(2, 1);
    src.SetRaw(0, 0, 0x80112233);
    HDC screen = CreateDC(L"DISPLAY", nullptr, nullptr, nullptr);
    HDC mem = CreateCompatibleDC(screen);
    // The bitmap has to be made from the screen DC: a new memory DC holds a 1-bit bitmap, and a
    // bitmap compatible with it would be monochrome.
    HBITMAP ddb = CreateCompatibleBitmap(screen, 2, 1);
    DeleteDC(screen);
    SelectObject(mem, ddb);
    BitBlt(mem, 0, 0, 2, 1, src.dc, 0, 0, SRCCOPY);
    Canvas back(2, 1);
    // Starting from all ones proves that the zero top byte read below was written by the blit and
    // was not there beforehand.
    back.SetRaw(0, 0, 0xFFFFFFFF);
    BitBlt(back.dc, 0, 0, 2, 1, mem, 0, 0, SRCCOPY);
    EXPECT_EQ(back.Raw(0, 0), 0x00112233u);
    // Between 32-bit DIB sections the alpha travels.
    Canvas dib(2, 1);
    BitBlt(dib.dc, 0, 0, 2, 1, src.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(dib.Raw(0, 0), 0x80112233u);
    // The bitmap is still selected in mem, so the DC goes first; only then can the bitmap be
    // deleted.
    DeleteDC(mem);
    DeleteObject(ddb);
}

TEST(Stretch, MirrorAndNearestPixel) {
    Canvas src(4, 1);
    for (int x = 0; x < 4; ++x) Paint(src, x, 0, RGB(x * 60, 0, 0));
    Canvas dst(8, 2);
    // This mode drops or repeats pixels without mixing them, so exact source colours can be
    // expected: columns 0 and 1 read source 0, columns 2 and 3 read source 1, and so on.
    SetStretchBltMode(dst.dc, COLORONCOLOR);
    StretchBlt(dst.dc, 0, 0, 8, 1, src.dc, 0, 0, 4, 1, SRCCOPY);
    for (int x = 0; x < 8; ++x) EXPECT_EQ(dst.At(x, 0), RGB((x / 2) * 60, 0, 0)) << x;
    // A negative destination width starting at the right edge mirrors.
    StretchBlt(dst.dc, 3, 1, -4, 1, src.dc, 0, 0, 4, 1, SRCCOPY);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(dst.At(x, 1), RGB((3 - x) * 60, 0, 0)) << x;
}

TEST(Stretch, HalftoneAveragesWhenShrinking) {
    Canvas src(4, 2);
    Paint(src, 0, 0, RGB(0, 0, 0));
    Paint(src, 1, 0, RGB(100, 0, 0));
    Paint(src, 0, 1, RGB(200, 0, 0));
    Paint(src, 1, 1, RGB(100, 0, 0));
    Canvas dst(2, 1);
    SetStretchBltMode(dst.dc, HALFTONE);
    StretchBlt(dst.dc, 0, 0, 2, 1, src.dc, 0, 0, 4, 2, SRCCOPY);
    // The left destination pixel covers a 2x2 source block: (0 + 100 + 200 + 100) / 4 = 100.
    EXPECT_EQ(dst.At(0, 0), RGB(100, 0, 0));
    // BLACKONWHITE keeps dark pixels (AND of the dropped ones).
    SetStretchBltMode(dst.dc, BLACKONWHITE);
    StretchBlt(dst.dc, 0, 0, 2, 1, src.dc, 0, 0, 4, 2, SRCCOPY);
    // The block contains a 0, and ANDing anything with it gives 0.
    EXPECT_EQ(dst.At(0, 0), K);
}

TEST(Alpha, PremultipliedRounding) {
    // Each channel is expected to be s*sca/255 + d*(255-a)/255, where a is the source alpha after
    // scaling by sca. With 0x40404040 at strength 128, 0x40 becomes 0x20 and the destination alpha
    // adds 0xDF, giving 0xFF. With format 0 the source counts as opaque, so its zero alpha byte
    // still yields 0x80+0x7F=0xFF. A sum such as 0xFF+0x7F stops at 0xFF.
    struct Case {
        uint32_t src, dst;
        BYTE sca;
        BYTE format;
        uint32_t expect;
    } cases[] = {
        {0xFF102030, 0xFF405060, 255, AC_SRC_ALPHA, 0xFF102030},    // opaque source replaces
        {0x00000000, 0xFF405060, 255, AC_SRC_ALPHA, 0xFF405060},    // clear source keeps
        {0x80808080, 0x00000000, 255, AC_SRC_ALPHA, 0x80808080},    // half white over black
        {0x80800000, 0xFF0000FF, 255, AC_SRC_ALPHA, 0xFF80007F},    // 255 * 127/255 = 127 blue left
        {0xFFFFFFFF, 0xFF000000, 128, AC_SRC_ALPHA, 0xFF808080},    // constant alpha 128
        {0x40404040, 0xFF000000, 128, AC_SRC_ALPHA, 0xFF202020},    // both scale
        {0x00FF0000, 0xFF0000FF, 128, 0, 0xFF80007F},               // constant only: source alpha ignored
        {0x80FFFFFF, 0xFFFFFFFF, 255, AC_SRC_ALPHA, 0xFFFFFFFF},    // not premultiplied: clamped
    };
    for (const auto& c : cases) {
        // Five pixels, so that both the wide and the single-pixel paths run.
        Canvas src(5, 1), dst(5, 1);
        for (int i = 0; i < 5; ++i) {
            src.SetRaw(i, 0, c.src);
            dst.SetRaw(i, 0, c.dst);
        }
        BLENDFUNCTION bf{AC_SRC_OVER, 0, c.sca, c.format};
        ASSERT_TRUE(AlphaBlend(dst.dc, 0, 0, 5, 1, src.dc, 0, 0, 5, 1, bf));
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(dst.Raw(i, 0), c.expect) << std::hex << c.src << " over " << c.dst << " sca " << std::dec
                                               << (int)c.sca << " pixel " << i;
    }
}

// A stretched source gives every covered pixel what the same pixel gives
// unscaled: widened runs of opaque pixels are filled, others blended.
TEST(Alpha, StretchedBlendsMatchTheUnscaledPixel) {
    const struct {
        uint32_t src, dst;
        BYTE sca, format;
    } cases[] = {
        {0xFF102030, 0xFF405060, 255, AC_SRC_ALPHA}, {0x00000000, 0xFF405060, 255, AC_SRC_ALPHA},
        {0x80808080, 0x00000000, 255, AC_SRC_ALPHA}, {0xFFFFFFFF, 0xFF000000, 128, AC_SRC_ALPHA},
        {0x00102030, 0xFF405060, 255, 0},            {0x00FF0000, 0xFF0000FF, 128, 0},
    };
    for (const auto& c : cases) {
        // The reference is made by AlphaBlend itself on a single unscaled pixel. The exact
        // arithmetic is left to the rounding test; here only a difference caused by stretching can
        // fail.
        Canvas one(1, 1), reference(1, 1);
        one.SetRaw(0, 0, c.src);
        reference.SetRaw(0, 0, c.dst);
        const BLENDFUNCTION bf{AC_SRC_OVER, 0, c.sca, c.format};
        ASSERT_TRUE(AlphaBlend(reference.dc, 0, 0, 1, 1, one.dc, 0, 0, 1, 1, bf));
        // Widened 2 x 2 to 11 x 5, and shrunk 11 x 5 to 3 x 2.
        Canvas small(2, 2), large(11, 5);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 11; ++x) {
                large.SetRaw(x, y, c.src);
                if (x < 2 && y < 2)
                    small.SetRaw(x, y, c.src);
            }
        // The widened canvas is one column and one row larger than the 11x5 blend, so a run that
        // writes too far shows up in the border.
        Canvas widened(12, 6), shrunk(3, 2);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 12; ++x) {
                widened.SetRaw(x, y, c.dst);
                if (x < 3 && y < 2)
                    shrunk.SetRaw(x, y, c.dst);
            }
        ASSERT_TRUE(AlphaBlend(widened.dc, 0, 0, 11, 5, small.dc, 0, 0, 2, 2, bf));
        ASSERT_TRUE(AlphaBlend(shrunk.dc, 0, 0, 3, 2, large.dc, 0, 0, 11, 5, bf));
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 12; ++x)
                EXPECT_EQ(widened.Raw(x, y), x < 11 && y < 5 ? reference.Raw(0, 0) : c.dst)
                    << std::hex << c.src << " over " << c.dst << std::dec << " at " << x << "," << y;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(shrunk.Raw(x, y), reference.Raw(0, 0)) << std::hex << c.src;
    }
}

// A varied source widened a little (runs of one or two pixels) and a lot
// (long runs), opaque and translucent pixels mixed, at full and half
// strength: each pixel is its nearest source pixel blended as it is.
TEST(Alpha, WidenedPixelsBlendTheirNearestSourcePixel) {
    const int sw = 7, sh = 3;
    Canvas src(sw, sh);
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x) {
            // One pixel in three is half transparent, in diagonals, so opaque runs are broken at
            // different columns in each row.
            const uint32_t a = (x + y) % 3 == 0 ? 0x80u : 0xFFu;
            // Scaling by a keeps the colour premultiplied. The position value is at most
            // 6*30+2*7=194, so v, a-v/2 and v/3 all stay at or below the alpha.
            const uint32_t v = (uint32_t)(x * 30 + y * 7) * a / 255;
            src.SetRaw(x, y, (a << 24) | (v << 16) | ((a - v / 2) << 8) | (v / 3));
        }
    const uint32_t ground = 0xFF30C060;
    // From 7 source pixels, widths 9 and 11 repeat each one once or twice, while 60 makes runs of
    // 8 or 9.
    for (int w : {9, 11, 60}) {
        for (BYTE sca : {(BYTE)255, (BYTE)128}) {
            for (bool allOpaque : {false, true}) {
                Canvas source(sw, sh);
                // Raising alpha to 0xFF leaves the colours valid as premultiplied values, since
                // they were already no larger than the smaller alpha.
                for (int y = 0; y < sh; ++y)
                    for (int x = 0; x < sw; ++x) source.SetRaw(x, y, src.Raw(x, y) | (allOpaque ? 0xFF000000u : 0));
                const int h = 5;
                Canvas dst(w, h);
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) dst.SetRaw(x, y, ground);
                const BLENDFUNCTION bf{AC_SRC_OVER, 0, sca, AC_SRC_ALPHA};
                ASSERT_TRUE(AlphaBlend(dst.dc, 0, 0, w, h, source.dc, 0, 0, sw, sh, bf));
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        // Maps the centre of the destination pixel into the source with integers
                        // only. At width 9, columns 1 and 2 give 21/18 and 35/18, both source
                        // column 1; the last gives 119/18=6, the last source column. The five rows
                        // read source rows 0, 0, 1, 2, 2.
                        const int sx = (2 * x + 1) * sw / (2 * w), sy = (2 * y + 1) * sh / (2 * h);
                        Canvas one(1, 1), reference(1, 1);
                        one.SetRaw(0, 0, source.Raw(sx, sy));
                        reference.SetRaw(0, 0, ground);
                        AlphaBlend(reference.dc, 0, 0, 1, 1, one.dc, 0, 0, 1, 1, bf);
                        ASSERT_EQ(dst.Raw(x, y), reference.Raw(0, 0))
                            << "width " << w << " strength " << (int)sca << " at " << x << "," << y;
                    }
            }
        }
    }
}

// A source stretched down only (a shadow's side): each destination row
// blends the nearest source row, pixel by pixel as it is, on both the wide
// and the single-pixel paths, and only inside the clip.
TEST(Alpha, StretchedDownOnlyBlendsTheNearestSourceRow) {
    const int w = 9, rows = 3, h = 8;
    // Rows with half, full and low alpha. Column x subtracts x from the blue byte, at most 8 and
    // so without a borrow, which makes neighbours differ; column 4 is fully clear and must leave
    // the ground showing.
    const uint32_t source[rows] = {0x80402010, 0xFF0000FF, 0x20101010};
    Canvas src(w, rows);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < w; ++x) src.SetRaw(x, y, x == 4 ? 0 : source[y] - (uint32_t)x);
    const uint32_t ground = 0xFF30C060;
    // The blend is placed at (2,1), which leaves two columns free at each side and one row above
    // and below to catch stray writes.
    Canvas dst(w + 4, h + 2);
    for (int y = 0; y < h + 2; ++y)
        for (int x = 0; x < w + 4; ++x) dst.SetRaw(x, y, ground);
    // The bottom row and the rightmost column stay outside the clip.
    HRGN clip = CreateRectRgn(0, 0, 2 + w - 1, 1 + h - 1);
    SelectClipRgn(dst.dc, clip);
    // SelectClipRgn works with a copy of the region, so the handle can be deleted at once.
    DeleteObject(clip);
    const BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ASSERT_TRUE(AlphaBlend(dst.dc, 2, 1, w, h, src.dc, 0, 0, w, rows, bf));
    for (int y = 0; y < h + 2; ++y)
        for (int x = 0; x < w + 4; ++x) {
            uint32_t want = ground;
            const int sx = x - 2, row = y - 1;
            // The clip ends at column 10 and row 8, exclusive, which takes away the last column
            // and the last row of the blend.
            if (sx >= 0 && sx < w - 1 && row >= 0 && row < h - 1) {
                // The centre of the row picks the source row: rows 0 to 2 read source 0, rows 3
                // and 4 read source 1, and rows 5 and 6 read source 2.
                const int sy = (2 * row + 1) * rows / (2 * h);
                Canvas one(1, 1), reference(1, 1);
                one.SetRaw(0, 0, src.Raw(sx, sy));
                reference.SetRaw(0, 0, ground);
                AlphaBlend(reference.dc, 0, 0, 1, 1, one.dc, 0, 0, 1, 1, bf);
                want = reference.Raw(0, 0);
            }
            EXPECT_EQ(dst.Raw(x, y), want) << "at " << x << "," << y;
        }
}

// Compares the green channel with floating-point arithmetic for 256 colour levels, four source
// alphas and two constant alphas.
TEST(Alpha, ExhaustiveAgainstTheFormula) {
    Canvas src(256, 1), dst(256, 1);
    for (unsigned a : {1u, 37u, 128u, 254u}) {
        for (unsigned sca : {255u, 100u}) {
            for (int i = 0; i < 256; ++i) {
                unsigned s = (unsigned)i * a / 255;  // premultiplied
                src.SetRaw(i, 0, (a << 24) | (s << 16) | (s << 8) | s);
                // The destination falls as the source rises, so one row pairs bright sources with
                // dark destinations and the reverse.
                dst.SetRaw(i, 0, 0xFF000000u | ((unsigned)(255 - i) << 8));
            }
            BLENDFUNCTION bf{AC_SRC_OVER, 0, (BYTE)sca, AC_SRC_ALPHA};
            AlphaBlend(dst.dc, 0, 0, 256, 1, src.dc, 0, 0, 256, 1, bf);
            for (int i = 0; i < 256; ++i) {
                unsigned s = (unsigned)i * a / 255;
                // The constant alpha scales both colour and alpha first, and the scaled alpha then
                // weighs the destination. For a=128, sca=100 and i=0, a2 is 50 and green is 0 +
                // 255*205/255 = 205.
                unsigned s2 = (unsigned)std::lround(s * sca / 255.0), a2 = (unsigned)std::lround(a * sca / 255.0);
                unsigned g = s2 + (unsigned)std::lround((255 - i) * (255 - a2) / 255.0);
                // One level of difference is accepted, because integer blending may round its
                // intermediate steps differently from lround.
                EXPECT_NEAR((double)((dst.Raw(i, 0) >> 8) & 0xFF), (double)std::min(255u, g), 1.0) << a << " " << i;
            }
        }
    }
}

TEST(Alpha, RefusesSourceOutsideItsBitmapAndScales) {
    Canvas src(4, 4, R), dst(8, 8);
    BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, 0};
    // Reading 4x4 from (1,1) would need source column and row 4, which a 4x4 bitmap does not have.
    EXPECT_FALSE(AlphaBlend(dst.dc, 0, 0, 4, 4, src.dc, 1, 1, 4, 4, bf));
    // Unlike StretchBlt, AlphaBlend takes no negative extents and does not mirror.
    EXPECT_FALSE(AlphaBlend(dst.dc, 0, 0, -4, 4, src.dc, 0, 0, 4, 4, bf));
    // A refused call must not have drawn part of the picture either.
    EXPECT_EQ(dst.Count(R), 0);
    EXPECT_TRUE(AlphaBlend(dst.dc, 0, 0, 8, 8, src.dc, 0, 0, 4, 4, bf));
    EXPECT_EQ(dst.Count(R), 64);
}

TEST(Transparent, KeyColourIsSkippedAndScaled) {
    Canvas src(2, 1), dst(4, 2, B);
    Paint(src, 0, 0, RGB(255, 0, 255));
    Paint(src, 1, 0, G);
    EXPECT_TRUE(TransparentBlt(dst.dc, 0, 0, 4, 2, src.dc, 0, 0, 2, 1, RGB(255, 0, 255)));
    // Each source pixel covers two columns and both rows, so the key leaves the left half alone
    // and green fills the right.
    EXPECT_EQ(dst.Picture(G, RECT{0, 0, 4, 2}), "..##\n..##\n");
    EXPECT_EQ(dst.At(0, 0), B);
    // Three source columns are requested from a bitmap that is two wide, so the call is refused.
    EXPECT_FALSE(TransparentBlt(dst.dc, 0, 0, 4, 2, src.dc, 0, 0, 3, 1, 0));
}

TEST(Transparent, AtTheSourcesOwnSizeEachPixelLandsOnItsPlace) {
    // Key and green alternate; the copy is read from an offset and clipped.
    const COLORREF K = RGB(255, 0, 255);
    Canvas src(4, 2, G), dst(4, 3, B);
    // The key lies at columns 0 and 2 of row 0 and at columns 1 and 3 of row 1.
    for (int x = 0; x < 4; ++x) Paint(src, x, x % 2 ? 1 : 0, K);
    HRGN clip = CreateRectRgn(0, 0, 4, 2);
    SelectClipRgn(dst.dc, clip);
    DeleteObject(clip);
    EXPECT_TRUE(TransparentBlt(dst.dc, 0, 1, 3, 2, src.dc, 1, 0, 3, 2, K));
    // Reading from column 1, source row 0 is green, key, green and lands on destination row 1.
    // Source row 1 would land on row 2, which the clip removes.
    EXPECT_EQ(dst.Picture(G, RECT{0, 0, 4, 3}), "....\n#.#.\n....\n");
    SelectClipRgn(dst.dc, nullptr);
    EXPECT_TRUE(TransparentBlt(dst.dc, 1, 0, 3, 2, src.dc, 1, 0, 3, 2, K));
    // Row 0 now receives green, key, green from column 1 on. Row 1 receives only the green of
    // column 2, which was already there, and its key pixels must not erase the earlier drawing.
    EXPECT_EQ(dst.Picture(G, RECT{0, 0, 4, 3}), ".#.#\n#.#.\n....\n");
}

// A 1:1 transparent copy against a per-pixel expectation: every pixel of
// the placed source lands where it belongs unless it is the key or outside
// the clip (or the surface), and nothing else changes.
TEST(Transparent, UnscaledCopyMatchesEachPixelThroughClipsAndOffsets) {
    // This local K is the key colour and hides the K that other tests compare with.
    const COLORREF K = RGB(255, 0, 255);
    struct Case {
        const char* name;
        int x, y, w, h, sx, sy;
        std::vector<RECT> clip;  // device rectangles; none: no clip
        // keyed puts key pixels into the source, deep24 makes it 24-bit instead of 32-bit, and rtl
        // mirrors the destination DC.
        bool keyed, deep24, rtl;
    };
    const Case cases[] = {
        {"whole", 1, 1, 8, 5, 1, 0, {}, true, false, false},
        {"no key", 1, 1, 8, 5, 1, 0, {}, false, false, false},
        {"clip left", 1, 1, 8, 5, 0, 1, {{4, 0, 12, 8}}, true, false, false},
        {"clip right", 2, 0, 8, 5, 2, 1, {{0, 0, 6, 8}}, true, false, false},
        {"clip top", 0, 1, 9, 5, 1, 1, {{0, 3, 12, 8}}, true, false, false},
        {"clip bottom", 3, 2, 7, 4, 0, 0, {{0, 0, 12, 4}}, true, false, false},
        {"two runs a row", 0, 0, 10, 6, 0, 0, {{1, 1, 4, 5}, {6, 1, 9, 5}}, true, false, false},
        {"off the left edge", -3, 2, 8, 4, 1, 1, {}, true, false, false},
        {"off the right edge", 7, 4, 8, 6, 0, 0, {}, true, false, false},
        {"24-bit source", 2, 1, 8, 5, 2, 1, {{3, 2, 8, 6}}, true, true, false},
        {"24-bit, no key", 0, 0, 10, 6, 0, 0, {}, false, true, false},
        {"right to left", 1, 1, 8, 5, 1, 0, {}, true, false, true},
        {"right to left, off an edge", -2, 0, 9, 6, 0, 0, {}, true, true, true},
    };
    const int SW = 10, SH = 6;
    // Distinct colours per source pixel, none equal to the key or to B.
    auto colour = [](int x, int y) { return RGB(20 + x * 23, 10 + y * 31, 40 + (x * 7 + y * 13) % 200); };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        HDC sdc = CreateCompatibleDC(nullptr);
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = SW;
        bi.bmiHeader.biHeight = -SH;
        bi.bmiHeader.biPlanes = 1;
        // At 24 bits a row of ten pixels takes 30 bytes and is padded to 32, so both pixel size
        // and row stride differ from the 32-bit case.
        bi.bmiHeader.biBitCount = t.deep24 ? 24 : 32;
        void* bits = nullptr;
        HBITMAP sbmp = CreateDIBSection(sdc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        ASSERT_NE(sbmp, nullptr);
        HGDIOBJ sold = SelectObject(sdc, sbmp);
        // A keyed source has the key at every third column, moved by one from row to row: columns
        // 0, 3, 6, 9, then 1, 4, 7, then 2, 5, 8.
        for (int y = 0; y < SH; ++y)
            for (int x = 0; x < SW; ++x)
                SetPixelV(sdc, x, y, t.keyed && (x + 2 * y) % 3 == 0 ? K : colour(x, y));

        Canvas dst(12, 8, B);
        // The clip is set before the layout changes, because its rectangles are given in
        // unmirrored device coordinates.
        ClipToRects(dst.dc, t.clip);
        if (t.rtl) SetLayout(dst.dc, LAYOUT_RTL);
        EXPECT_TRUE(TransparentBlt(dst.dc, t.x, t.y, t.w, t.h, sdc, t.sx, t.sy, t.w, t.h, K));
        // The layout is reset so that the pixels are read back from the left edge again.
        if (t.rtl) SetLayout(dst.dc, 0);

        // Right to left the place is mirrored; the columns keep their order.
        const int left = t.rtl ? dst.w - t.x - t.w : t.x;
        int drawn = 0;
        for (int y = 0; y < dst.h; ++y)
            for (int x = 0; x < dst.w; ++x) {
                bool in = x >= left && x < left + t.w && y >= t.y && y < t.y + t.h;
                // An empty list means there is no clip at all, not that everything is clipped
                // away.
                if (in && !t.clip.empty()) {
                    bool c = false;
                    for (const RECT& r : t.clip) c |= x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                    in = c;
                }
                COLORREF want = B;
                if (in) {
                    // Reads the source back through its own DC, so the expectation holds for both
                    // pixel depths. Subtracting left, not t.x, accounts for the mirrored place.
                    COLORREF s = GetPixel(sdc, t.sx + x - left, t.sy + y - t.y);
                    if (s != K) want = s, ++drawn;
                }
                ASSERT_EQ(dst.At(x, y), want) << "at " << x << "," << y;
            }
        // Guards the case table: a placement in which no source pixel is expected would otherwise
        // pass without testing a copy.
        EXPECT_GT(drawn, 0);
        SelectObject(sdc, sold);
        DeleteObject(sbmp);
        DeleteDC(sdc);
    }
}

TEST(Transparent, MonochromeSourceTakesTheDestinationColours) {
    // Black source pixels draw in the text colour, white in the background
    // colour; the key picks which of the two is left out.
    Mono src(4, 1);
    for (int x = 0; x < 4; ++x) SetPixelV(src.dc, x, 0, x % 2 ? W : K);
    Canvas dst(4, 2, B);
    SetTextColor(dst.dc, R);
    SetBkColor(dst.dc, G);
    // The key is compared with the source's own black or white, not with the colours it turns
    // into: W leaves out columns 1 and 3 although they would have been drawn as G.
    EXPECT_TRUE(TransparentBlt(dst.dc, 0, 0, 4, 1, src.dc, 0, 0, 4, 1, W));
    EXPECT_TRUE(TransparentBlt(dst.dc, 0, 1, 4, 1, src.dc, 0, 0, 4, 1, K));
    EXPECT_EQ(dst.Picture(R, RECT{0, 0, 4, 2}), "#.#.\n....\n");
    EXPECT_EQ(dst.Picture(G, RECT{0, 0, 4, 2}), "....\n.#.#\n");
}

TEST(Masks, MaskBltPicksForegroundOrBackgroundOperation) {
    Canvas src(4, 1, R), dst(4, 1, B);
    Mono mask(4, 1);
    SetPixelV(mask.dc, 1, 0, W);
    SetPixelV(mask.dc, 3, 0, W);
    // Mask 1: copy the source; mask 0: leave the destination.
    EXPECT_TRUE(MaskBlt(dst.dc, 0, 0, 4, 1, src.dc, 0, 0, mask.bmp, 0, 0, MAKEROP4(SRCCOPY, 0x00AA0029)));
    // Only the columns whose mask bit was set, 1 and 3, take the source. Swapping the two halves
    // of the operation would give the opposite picture.
    EXPECT_EQ(dst.Picture(R, RECT{0, 0, 4, 1}), ".#.#\n");
}

TEST(Gradients, RectanglesRunFromFirstToLastColour) {
    Canvas c(256, 4);
    // Vertex channels have 16 bits with the visible colour in the high byte. Over 256 columns,
    // 0xFF00 changes by exactly 255 per pixel.
    TRIVERTEX v[2] = {{0, 0, 0, 0, 0xFF00, 0xFF00}, {256, 4, 0xFF00, 0, 0, 0xFF00}};
    GRADIENT_RECT gr{0, 1};
    EXPECT_TRUE(GradientFill(c.dc, v, 2, &gr, 1, GRADIENT_FILL_RECT_H));
    EXPECT_EQ(c.At(0, 0), RGB(0, 0, 255));
    // 16-bit interpolation at the pixel's left edge, then the high byte.
    EXPECT_EQ(c.At(255, 3), RGB(254, 0, 0));
    // At column 128 red is 128*255=32640 and blue is 65280-32640, the same number; its high byte
    // is 127. Column 255 gives 65025, whose high byte is 254, so the end colour itself is not
    // reached.
    EXPECT_EQ(c.At(128, 2), RGB(127, 0, 127));
    EXPECT_EQ(c.Raw(0, 0) >> 24, 0xFFu);  // the vertices' alpha is written
    // All three vertices have the same colour, so this checks only which pixels the triangle
    // covers: (1,1) is inside, while (60,1) lies beyond its longest edge.
    TRIVERTEX t[3] = {{0, 0, 0xFF00, 0, 0, 0xFF00}, {40, 0, 0xFF00, 0, 0, 0xFF00}, {0, 4, 0xFF00, 0, 0, 0xFF00}};
    GRADIENT_TRIANGLE tri{0, 1, 2};
    c.Fill(W);
    GradientFill(c.dc, t, 3, &tri, 1, GRADIENT_FILL_TRIANGLE);
    EXPECT_EQ(c.At(1, 1), R);
    EXPECT_EQ(c.At(60, 1), W);
}

TEST(Gradients, AClippedFillKeepsTheUnclippedColoursInsideTheClipAndNothingOutside) {
    // Both directions, vertices given either way round, with a moved origin.
    for (ULONG mode : {GRADIENT_FILL_RECT_H, GRADIENT_FILL_RECT_V})
        for (bool reversed : {false, true}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << (reversed ? " reversed" : ""));
            // With the origin at (5,2) the rectangle runs from (-1,-1) to (55,43) on the device,
            // past every side of the 48x40 canvas, so the surface cuts the gradient as well as the
            // clip.
            TRIVERTEX v[2] = {{-6, -3, 0xFF00, 0x4000, 0, 0xFF00}, {50, 41, 0x1000, 0xC000, 0xFF00, 0xFF00}};
            // The vertices change places but each keeps its colour, so the second one is now the
            // upper left corner.
            if (reversed) std::swap(v[0], v[1]);
            GRADIENT_RECT gr{0, 1};
            Canvas whole(48, 40, W), clipped(48, 40, W);
            for (Canvas* c : {&whole, &clipped}) SetViewportOrgEx(c->dc, 5, 2, nullptr);
            // Two bands with a gap, starting inside the gradient on every side.
            HRGN clip = CreateRectRgn(9, 7, 41, 33);
            HRGN gap = CreateRectRgn(20, 0, 27, 40);
            CombineRgn(clip, clip, gap, RGN_DIFF);
            SelectClipRgn(clipped.dc, clip);
            DeleteObject(gap);
            DeleteObject(clip);
            ASSERT_TRUE(GradientFill(whole.dc, v, 2, &gr, 1, mode));
            ASSERT_TRUE(GradientFill(clipped.dc, v, 2, &gr, 1, mode));
            int inside = 0;
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 48; ++x) {
                    const bool in = x >= 9 && x < 41 && y >= 7 && y < 33 && (x < 20 || x >= 27);
                    inside += in;
                    // Raw values are compared, so the alpha byte counts too: outside the clip it
                    // must still be the zero that the canvas started with.
                    ASSERT_EQ(clipped.Raw(x, y), in ? whole.Raw(x, y) : 0x00FFFFFFu)
                        << x << "," << y;
                }
            // The clip has 41-9=32 columns less the 7 of the gap, and 33-7=26 rows.
            EXPECT_EQ(inside, 25 * 26);
            // The colours do run: the two ends of the clip differ.
            EXPECT_NE(whole.Raw(9, 7), whole.Raw(40, 32));
        }
}

TEST(PatBlt, UsesTheSelectedBrushAndRefusesSourceOperations) {
    Canvas c(10, 10);
    SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
    EXPECT_TRUE(PatBlt(c.dc, 2, 2, 3, 3, PATCOPY));
    EXPECT_EQ(c.Bounds(W), (RECT{2, 2, 5, 5}));
    // Inverting the black pixels in that corner turns them W, while (4,4), the starting point
    // itself, is left out.
    EXPECT_TRUE(PatBlt(c.dc, 4, 4, -2, -2, DSTINVERT));  // negative extents: x and y 2..3
    EXPECT_EQ(c.At(2, 2), W);
    EXPECT_EQ(c.At(3, 3), W);
    EXPECT_EQ(c.At(4, 4), K);
    // PatBlt has no source DC, so an operation that reads a source is refused.
    EXPECT_FALSE(PatBlt(c.dc, 0, 0, 1, 1, SRCCOPY));
}
