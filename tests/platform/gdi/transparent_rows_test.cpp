// TransparentBlt row by row: every width (whole groups of four pixels and
// the pixels left over), stretched and at the source's size, mirrored, and
// clipped to several pieces, against the source placed by StretchBlt and
// keyed pixel by pixel; and a copy within one surface that overlaps itself.
#include "gdi_fixture.h"

namespace {

constexpr COLORREF kKey = RGB(192, 192, 192);
constexpr uint32_t kKeyRaw = 0xC0C0C0;
constexpr COLORREF kBack = RGB(0, 0, 255);
constexpr uint32_t kBackRaw = 0x0000FF;

// Distinct colours with an alpha byte that the key's comparison ignores;
// every third pixel (diagonally) is the key, some of them with alpha too.
uint32_t SourcePixel(int x, int y) {
    const uint32_t alpha = (uint32_t)((x * 37 + y * 11) % 3) * 0x7F000000u;
    if ((x + 2 * y) % 3 == 0) return alpha | kKeyRaw;
    return alpha | (uint32_t)((20 + x * 23) % 256) << 16 | (uint32_t)((10 + y * 31) % 256) << 8 |
           (uint32_t)(40 + (x * 7 + y * 13) % 150);
}

TEST(TransparentRows, EachWidthStretchMirrorAndClipMatchThePlacedSource) {
    struct Case {
        const char* name;
        int x, y, w, h;      // destination (logical)
        int sx, sy, sw, sh;  // source
        std::vector<RECT> clip;  // device rectangles; none: no clip
        bool rtl;
    };
    const Case cases[] = {
        {"one pixel", 2, 1, 1, 1, 3, 2, 1, 1, {}, false},
        {"three", 0, 0, 3, 2, 0, 0, 3, 2, {}, false},
        {"four", 1, 1, 4, 3, 2, 0, 4, 3, {}, false},
        {"five", 1, 2, 5, 3, 0, 1, 5, 3, {}, false},
        {"sixteen", 3, 2, 16, 16, 1, 1, 16, 16, {}, false},
        {"seventeen", 0, 0, 17, 5, 0, 3, 17, 5, {}, false},
        {"thirty-three", 2, 4, 33, 6, 0, 0, 33, 6, {}, false},
        {"widened", 1, 1, 32, 20, 0, 0, 16, 16, {}, false},
        {"narrowed", 4, 3, 7, 9, 2, 1, 16, 16, {}, false},
        {"odd stretch", 0, 1, 13, 11, 3, 3, 5, 4, {}, false},
        {"mirrored", 2, 3, 17, 7, 1, 2, 17, 7, {}, true},
        {"mirrored, stretched", 5, 0, 29, 12, 0, 0, 10, 6, {}, true},
        {"three pieces", 0, 0, 33, 14, 0, 0, 33, 14, {{1, 1, 6, 5}, {9, 1, 14, 5}, {3, 7, 40, 12}}, false},
        {"pieces, stretched", 2, 2, 30, 18, 1, 1, 15, 9, {{0, 0, 7, 30}, {11, 4, 22, 9}, {25, 3, 26, 40}}, false},
        {"pieces, mirrored", 1, 1, 21, 9, 0, 0, 21, 9, {{30, 0, 48, 5}, {20, 6, 27, 10}}, true},
        {"off the edges", -5, -2, 60, 40, 0, 0, 36, 24, {}, false},
    };
    const int SW = 36, SH = 24, DW = 48, DH = 40;
    Canvas src(SW, SH);
    for (int y = 0; y < SH; ++y)
        for (int x = 0; x < SW; ++x) src.SetRaw(x, y, SourcePixel(x, y));
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        // The source as placed: stretched by the nearest pixel, unkeyed.
        Canvas placed(t.w, t.h);
        SetStretchBltMode(placed.dc, COLORONCOLOR);
        ASSERT_TRUE(StretchBlt(placed.dc, 0, 0, t.w, t.h, src.dc, t.sx, t.sy, t.sw, t.sh, SRCCOPY));

        Canvas dst(DW, DH, kBack);
        for (int y = 0; y < DH; ++y)
            for (int x = 0; x < DW; ++x) dst.SetRaw(x, y, dst.Raw(x, y) | 0x55000000u);
        ClipToRects(dst.dc, t.clip);
        if (t.rtl) SetLayout(dst.dc, LAYOUT_RTL);
        EXPECT_TRUE(TransparentBlt(dst.dc, t.x, t.y, t.w, t.h, src.dc, t.sx, t.sy, t.sw, t.sh, kKey));
        if (t.rtl) SetLayout(dst.dc, 0);

        // Right to left the place is mirrored; the columns keep their order.
        const int left = t.rtl ? DW - t.x - t.w : t.x;
        int drawn = 0, kept = 0;
        for (int y = 0; y < DH; ++y)
            for (int x = 0; x < DW; ++x) {
                bool in = x >= left && x < left + t.w && y >= t.y && y < t.y + t.h;
                if (in && !t.clip.empty()) {
                    bool c = false;
                    for (const RECT& r : t.clip) c |= x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                    in = c;
                }
                uint32_t want = kBackRaw | 0x55000000u;
                if (in) {
                    const uint32_t s = placed.Raw(x - left, y - t.y) & 0x00FFFFFF;
                    if (s != kKeyRaw)
                        want = s, ++drawn;
                    else
                        ++kept;
                }
                ASSERT_EQ(dst.Raw(x, y), want) << "at " << x << "," << y;
            }
        EXPECT_GT(drawn, 0);
        if (t.w * t.h > 1) {
            EXPECT_GT(kept, 0);
        }
    }
}

TEST(TransparentRows, ACopyOverlappingItselfReadsWhatEachPixelBeforeLeft) {
    // Source and destination are one surface: row by row from the top, each
    // row from the left, every pixel reads the surface as the copy has left
    // it so far.
    struct Case {
        const char* name;
        int dx, dy;  // destination minus source
    };
    const Case cases[] = {{"in place", 0, 0}, {"one right", 1, 0},  {"three right", 3, 0},
                          {"five left", -5, 0}, {"one down", 0, 1}, {"right and up", 2, -1}};
    const int W = 40, H = 12, sx = 6, sy = 2, w = 27, h = 8;
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        Canvas c(W, H);
        std::vector<uint32_t> want((size_t)W * H);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) c.SetRaw(x, y, want[(size_t)y * W + x] = SourcePixel(x, y));
        for (int r = 0; r < h; ++r)
            for (int i = 0; i < w; ++i) {
                const uint32_t v = want[(size_t)(sy + r) * W + sx + i] & 0x00FFFFFF;
                if (v != kKeyRaw) want[(size_t)(sy + t.dy + r) * W + sx + t.dx + i] = v;
            }
        EXPECT_TRUE(TransparentBlt(c.dc, sx + t.dx, sy + t.dy, w, h, c.dc, sx, sy, w, h, kKey));
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) ASSERT_EQ(c.Raw(x, y), want[(size_t)y * W + x]) << "at " << x << "," << y;
    }
}

}  // namespace
