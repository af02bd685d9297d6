// Pixel rules of lines, shapes and fills: end points, edges, clipping,
// origins and binary raster operations.
#include "gdi_fixture.h"

#include "platform/gdi/src/kernels.h"

#include <cmath>

namespace {

// Selects a new pen for one scope. Declared after the canvas whose DC it uses, it is destroyed
// first, so the DC still exists when the old pen goes back.
struct PenSel {
    // Borrowed: the destructor puts the old pen back but leaves the DC itself alone.
    HDC dc;
    HPEN pen;
    HGDIOBJ old;
    PenSel(HDC d, int style, int width, COLORREF c) : dc(d), pen(CreatePen(style, width, c)) { old = SelectObject(dc, pen); }
    ~PenSel() {
        // The old object goes back before the delete, since GDI does not free a pen that is still
        // selected into a DC.
        SelectObject(dc, old);
        DeleteObject(pen);
    }
};
}  // namespace

// Draws each line alone on a fresh canvas, so the black count is the length of that one line. The
// count is the larger of the x and y distances: (2, 5) to (10, 5) covers x 2 to 9, which is 8
// pixels.
TEST(Lines, LastPixelIsLeftOut) {
    struct Case {
        POINT a, b;
        int expected;  // pixels drawn
        POINT lastDrawn;
    } cases[] = {
        {{2, 5}, {10, 5}, 8, {9, 5}},   // right
        {{10, 5}, {2, 5}, 8, {3, 5}},   // left
        {{5, 2}, {5, 12}, 10, {5, 11}}, // down
        {{1, 1}, {7, 7}, 6, {6, 6}},    // diagonal
        {{4, 4}, {4, 4}, 0, {-1, -1}},  // a point draws nothing
    };
    for (const auto& c : cases) {
        Canvas cv(16, 16);
        PenSel p(cv.dc, PS_SOLID, 1, K);
        MoveToEx(cv.dc, c.a.x, c.a.y, nullptr);
        LineTo(cv.dc, c.b.x, c.b.y);
        EXPECT_EQ(cv.Count(K), c.expected) << c.a.x << "," << c.a.y << " -> " << c.b.x << "," << c.b.y;
        EXPECT_EQ(cv.At(c.b.x, c.b.y), W);
        if (c.expected) {
            EXPECT_EQ(cv.At(c.lastDrawn.x, c.lastDrawn.y), K);
        }
        // The current position moves to the end point even though that pixel stays white, and also
        // for the line of no length. A following LineTo would start by drawing exactly the pixel
        // left out here.
        POINT cp;
        GetCurrentPositionEx(cv.dc, &cp);
        EXPECT_EQ(cp.x, c.b.x);
        EXPECT_EQ(cp.y, c.b.y);
    }
}

// Rows and columns through a clip of several pieces, both ways, copied and
// combined: every pixel of the line inside the clip and no other, the end
// point only when a figure closes on it, the gathered bounds those pixels'.
TEST(Lines, StraightLinesThroughAClipOfSeveralPieces) {
    // The two cuts below remove columns 8 to 11 and rows 14 to 15, leaving four separate pieces.
    // Two cases lie wholly inside a cut, the row at y 15 and the column at x 9, and the last has
    // no length, so these three must draw nothing and gather no bounds.
    struct Case {
        POINT a, b;
        int rop;
    } cases[] = {
        {{1, 5}, {22, 5}, R2_COPYPEN},  {{22, 6}, {1, 6}, R2_COPYPEN}, {{5, 1}, {5, 22}, R2_COPYPEN},
        {{18, 22}, {18, 1}, R2_COPYPEN}, {{2, 15}, {20, 15}, R2_COPYPEN}, {{9, 3}, {9, 20}, R2_XORPEN},
        {{20, 7}, {3, 7}, R2_XORPEN},   {{4, 4}, {4, 4}, R2_COPYPEN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a.x << "," << c.a.y << " -> " << c.b.x << "," << c.b.y);
        for (const bool closed : {false, true}) {
            Canvas cv(24, 24);
            ExcludeClipRect(cv.dc, 8, 0, 12, 24);
            ExcludeClipRect(cv.dc, 0, 14, 24, 16);
            PenSel p(cv.dc, PS_SOLID, 1, R);
            SetROP2(cv.dc, c.rop);
            // Starts gathering from an empty rectangle, after the clip is set and before the line
            // is drawn, so the bounds read later come from this line alone.
            SetBoundsRect(cv.dc, nullptr, DCB_ENABLE | DCB_RESET);
            if (closed) {
                // A closed figure of the line and back: each pixel twice
                // but the end points, the far one once (combined: gone).
                POINT pts[] = {c.a, c.b, c.a};
                // The first segment draws from a up to the pixel before b, the second from b back
                // to the pixel after a. That gives a and b one visit each and the pixels between
                // them two.
                Polyline(cv.dc, pts, 3);
            } else {
                MoveToEx(cv.dc, c.a.x, c.a.y, nullptr);
                LineTo(cv.dc, c.b.x, c.b.y);
            }
            // XOR of the pen with the white surface gives the complement of red, which is why the
            // combined cases look for cyan.
            const COLORREF ink = c.rop == R2_XORPEN ? RGB(0, 255, 255) : R;
            // Starts inside out so that the first pixel sets all four sides through min and max.
            // If no pixel is added, left stays 24 and right 0, which the check after the loops
            // reads as nothing drawn.
            RECT drawn{24, 24, 0, 0};
            for (int y = 0; y < 24; ++y) {
                for (int x = 0; x < 24; ++x) {
                    const bool onLine = (c.a.y == c.b.y && y == c.a.y && x >= std::min(c.a.x, c.b.x) &&
                                         x <= std::max(c.a.x, c.b.x)) ||
                                        (c.a.x == c.b.x && x == c.a.x && y >= std::min(c.a.y, c.b.y) &&
                                         y <= std::max(c.a.y, c.b.y));
                    const bool end = x == c.b.x && y == c.b.y;
                    const bool start = x == c.a.x && y == c.a.y;
                    const bool inClip = !(x >= 8 && x < 12) && !(y >= 14 && y < 16);
                    // Holds for a copying pen: the open line leaves out its end point, the closed
                    // figure includes it. The next two lines correct this for XOR and for the
                    // figure of a single point.
                    bool set = onLine && inClip && (!end || closed);
                    // Copied twice, still there; combined twice, back.
                    if (closed && c.rop == R2_XORPEN && !start && !end) set = false;
                    if (closed && start && end) set = false;
                    EXPECT_EQ(cv.At(x, y), set ? ink : W) << x << "," << y << (closed ? " closed" : "");
                    // Does not ask whether the pixel still has the ink. Pixels combined twice are
                    // white again but were touched, so they still belong to the gathered bounds.
                    if (onLine && inClip && (!end || closed) && !(closed && start && end)) {
                        drawn.left = std::min<LONG>(drawn.left, x);
                        drawn.top = std::min<LONG>(drawn.top, y);
                        drawn.right = std::max<LONG>(drawn.right, x + 1);
                        drawn.bottom = std::max<LONG>(drawn.bottom, y + 1);
                    }
                }
            }
            RECT bounds{};
            // The flag 0 reads the bounds without clearing them; the state tells an empty
            // rectangle from a filled one.
            const UINT state = GetBoundsRect(cv.dc, &bounds, 0);
            if (drawn.left < drawn.right) {
                EXPECT_EQ(state, (UINT)DCB_SET);
                EXPECT_EQ(bounds, drawn);
            } else {
                EXPECT_EQ(state, (UINT)DCB_RESET);
            }
        }
    }
}

// Text coverage against the rounded formula for every colour, coverage and
// destination value of a channel, each channel its own, rows of every
// length the vector steps leave a tail of: untouched where the coverage is
// 0 (alpha too), alpha 0 wherever touched.
TEST(Coverage, EveryChannelMovesTowardsTheColourByTheRoundedCoverage) {
    // Signed change of a channel, looked up by colour minus destination and coverage. The 255
    // shifts the difference into the range 0 to 510. For destination 200, colour 100 and coverage
    // 128 the change is -12800 / 255 = -50.2, rounded to -50, so the channel becomes 150. Exact
    // halves cannot occur, because 2 * k * a is even and an odd multiple of 255 is not.
    int moved[511][256];  // [c - d + 255][coverage]
    for (int k = -255; k <= 255; ++k)
        for (int a = 0; a < 256; ++a) moved[k + 255][a] = (int)std::lround(k * a / 255.0);
    // 256 pixels take each channel through all its byte values, since the factor 7 is odd and so
    // repeats none. The 3 more leave a tail behind steps of 4, 8 or 16 pixels.
    constexpr int n = 259;
    std::vector<uint32_t> row(n);
    std::vector<uint8_t> mask(n);
    for (int cv = 0; cv < 256; ++cv) {
        // Three different mappings of cv, each taking all 256 values over the outer loop. A kernel
        // that mixed up channels or used one colour byte for all of them would give wrong pixels.
        const uint32_t c = (uint32_t)cv | (uint32_t)(255 - cv) << 8 | (uint32_t)(cv ^ 0x5A) << 16;
        for (int a = 0; a < 256; ++a) {
            for (int i = 0; i < n; ++i) {
                row[i] = (uint32_t)(i & 255) | (uint32_t)((i * 7) & 255) << 8 | (uint32_t)((255 - i) & 255) << 16 |
                         0xAB000000u;
                // Every fifth pixel gets coverage 0, so touched and untouched pixels sit next to
                // each other within one vector step.
                mask[i] = i % 5 == 3 ? 0 : (uint8_t)a;
            }
            // With a single row the two strides have no next row to lead to, so 0 will do.
            tgdi::BlendCoverageRows(row.data(), 0, mask.data(), 0, n, 1, c);
            for (int i = 0; i < n; ++i) {
                // Computed again from i because the blend worked in place and the old value of the
                // row is gone.
                const uint32_t d = (uint32_t)(i & 255) | (uint32_t)((i * 7) & 255) << 8 |
                                   (uint32_t)((255 - i) & 255) << 16 | 0xAB000000u;
                uint32_t expected = d;
                if (mask[i] != 0) {
                    // Starting from 0 leaves the alpha byte 0; only the three colour channels are
                    // added back.
                    expected = 0;
                    for (int sh = 0; sh <= 16; sh += 8) {
                        const int dv = (int)((d >> sh) & 0xFF), ch = (int)((c >> sh) & 0xFF);
                        expected |= (uint32_t)(dv + moved[ch - dv + 255][mask[i]]) << sh;
                    }
                }
                if (row[i] != expected) {
                    ADD_FAILURE() << "colour " << cv << " coverage " << a << " pixel " << i << ": " << std::hex
                                  << row[i] << " instead of " << expected;
                    // One wrong pixel ends the test, as a broken formula would otherwise report
                    // millions of them.
                    return;
                }
            }
        }
    }
    // Shorter rows than a vector step, from odd places.
    for (int len = 1; len < 9; ++len) {
        // Element 0 is a guard that the call must not write. Starting at element 1 also moves both
        // pointers off the start of their buffers, so the kernel cannot count on aligned data.
        std::vector<uint32_t> r(len + 1, 0xAB102030u);
        std::vector<uint8_t> m(len + 1, 200);
        tgdi::BlendCoverageRows(r.data() + 1, 0, m.data() + 1, 0, (size_t)len, 1, 0x00F0E0D0u);
        EXPECT_EQ(r[0], 0xAB102030u) << len;
        for (int i = 1; i <= len; ++i) EXPECT_EQ(r[i] >> 24, 0u) << len;
    }
    // A block of rows (rows and coverages wider than the block, each row
    // different) of every length up to two vector steps and a tail: each
    // pixel by the rounded formula, nothing beside the rows, no pixel of a
    // row's last steps blended twice.
    for (int len = 1; len < 20; ++len) {
        // The mask starts at column 2, so the longest row of 19 ends at column 20 and just fits
        // the pitch of 21. Stride and pitch differ, which shows up any mix-up between them; the
        // stride counts pixels, not bytes.
        constexpr int kRows = 3, kStride = 24, kPitch = 21;
        constexpr uint32_t kColour = 0x00F0E0D0u;
        std::vector<uint32_t> block(kRows * kStride), expected;
        std::vector<uint8_t> m(kRows * kPitch);
        // Scattered values make each row different. The constant is OR-ed in so that the top byte
        // is never 0, and clearing it always shows.
        for (size_t i = 0; i < block.size(); ++i) block[i] = 0xAB000000u | (uint32_t)(i * 2654435761u >> 8);
        // Only multiples of 7 get coverage 0: for the other indices below 63, i * 37 is never a
        // multiple of 256.
        for (size_t i = 0; i < m.size(); ++i) m[i] = (uint8_t)(i % 7 == 0 ? 0 : i * 37);
        expected = block;
        for (int y = 0; y < kRows; ++y)
            for (int x = 0; x < len; ++x) {
                const uint8_t a = m[y * kPitch + 2 + x];
                uint32_t& px = expected[y * kStride + 1 + x];
                if (a == 0) continue;
                uint32_t out = 0;
                for (int sh = 0; sh <= 16; sh += 8) {
                    const int dv = (int)((px >> sh) & 0xFF), ch = (int)((kColour >> sh) & 0xFF);
                    out |= (uint32_t)(dv + moved[ch - dv + 255][a]) << sh;
                }
                px = out;
            }
        tgdi::BlendCoverageRows(block.data() + 1, kStride, m.data() + 2, kPitch, (size_t)len, kRows, kColour);
        // Compares the whole block, including the columns before and after each row, so a write
        // beside the rows fails too.
        EXPECT_EQ(block, expected) << len;
    }
}

// Each segment leaves its end point to the next one, and the last ends on the pixel the first
// began with. The 8 by 6 outline therefore has 8 + 6 + 8 + 6 = 28 pixels, each inverted once.
TEST(Lines, PolylineJoinsWithoutGapsOrDoubles) {
    Canvas cv(16, 16);
    PenSel p(cv.dc, PS_SOLID, 1, K);
    SetROP2(cv.dc, R2_NOT);  // a pixel drawn twice would come back white
    POINT pts[] = {{2, 2}, {10, 2}, {10, 8}, {2, 8}, {2, 2}};
    Polyline(cv.dc, pts, 5);
    EXPECT_EQ(cv.Count(K), 2 * 8 + 2 * 6);
    EXPECT_EQ(cv.Bounds(W), (RECT{2, 2, 11, 9}));
    // More points than a short path holds: stairs of twelve steps.
    cv.Fill(RGB(255, 255, 255));
    POINT stairs[13];
    // x grows on odd i and y on even i: (1, 1), (3, 1), (3, 3) and so on up to (13, 13). Each of
    // the twelve steps draws 2 pixels, and the final point is left out, so the bounds end at y 13
    // but at x 14.
    for (int i = 0; i < 13; ++i) stairs[i] = POINT{1 + 2 * ((i + 1) / 2), 1 + 2 * (i / 2)};
    Polyline(cv.dc, stairs, 13);
    EXPECT_EQ(cv.Count(K), 12 * 2);
    EXPECT_EQ(cv.Bounds(W), (RECT{1, 1, 14, 13}));
}

// The dot pattern is three pixels on and three off. x 4 lies in the first gap, which takes the
// background colour when opaque and keeps the white surface when transparent.
TEST(Lines, DashedPenDrawsGapsInBackgroundWhenOpaque) {
    Canvas cv(40, 4);
    PenSel p(cv.dc, PS_DOT, 1, K);
    SetBkColor(cv.dc, R);
    SetBkMode(cv.dc, OPAQUE);
    MoveToEx(cv.dc, 0, 1, nullptr);
    LineTo(cv.dc, 12, 1);
    EXPECT_EQ(cv.Picture(K, RECT{0, 1, 12, 2}), "###...###...\n");
    EXPECT_EQ(cv.At(4, 1), R);
    SetBkMode(cv.dc, TRANSPARENT);
    MoveToEx(cv.dc, 0, 2, nullptr);
    LineTo(cv.dc, 12, 2);
    EXPECT_EQ(cv.At(4, 2), W);
}

// Width 3 around y 10 covers rows 9 to 11, so the exclusive bottom is 12. Left and right are not
// checked, since a wide pen's end caps reach past the end points.
TEST(Lines, WidePenIsCentredOnThePath) {
    Canvas cv(20, 20);
    PenSel p(cv.dc, PS_SOLID, 3, K);
    MoveToEx(cv.dc, 5, 10, nullptr);
    LineTo(cv.dc, 15, 10);
    RECT b = cv.Bounds(W);
    EXPECT_EQ(b.top, 9);
    EXPECT_EQ(b.bottom, 12);
    EXPECT_EQ(cv.At(10, 9), K);
    EXPECT_EQ(cv.At(10, 11), K);
}

// The box (2, 3)-(8, 7) has its outline on columns 2 to 7 and rows 3 to 6, which leaves 4 by 2
// pixels for the brush. The picture starts at (1, 2) to show a margin of one pixel around it.
TEST(Shapes, RectangleOutlineInsideAndFillExcludesEdges) {
    Canvas cv(20, 20);
    PenSel p(cv.dc, PS_SOLID, 1, K);
    HBRUSH br = CreateSolidBrush(R);
    HGDIOBJ ob = SelectObject(cv.dc, br);
    Rectangle(cv.dc, 2, 3, 8, 7);
    EXPECT_EQ(cv.Picture(K, RECT{1, 2, 9, 8}),
              "........\n"
              ".######.\n"
              ".#....#.\n"
              ".#....#.\n"
              ".######.\n"
              "........\n");
    EXPECT_EQ(cv.Count(R), 4 * 2);
    // Without a pen the filled area is one pixel smaller right and below.
    cv.Fill(W);
    SelectObject(cv.dc, GetStockObject(NULL_PEN));
    Rectangle(cv.dc, 2, 3, 8, 7);
    EXPECT_EQ(cv.Bounds(W), (RECT{2, 3, 7, 6}));
    // The brush must be out of the DC before it is deleted.
    SelectObject(cv.dc, ob);
    DeleteObject(br);
}

// A 4 pixel frame at left edge 5 takes columns 5 to 8, so x 8 is black and x 9 is still white. A
// centred pen would have painted outside the box.
TEST(Shapes, InsideFramePenStaysInsideTheBox) {
    Canvas cv(30, 30);
    PenSel p(cv.dc, PS_INSIDEFRAME, 4, K);
    SelectObject(cv.dc, GetStockObject(NULL_BRUSH));
    Rectangle(cv.dc, 5, 5, 20, 18);
    EXPECT_EQ(cv.Bounds(W), (RECT{5, 5, 20, 18}));
    EXPECT_EQ(cv.At(8, 10), K);
    EXPECT_EQ(cv.At(9, 10), W);
    cv.Fill(W);
    Ellipse(cv.dc, 5, 5, 20, 18);
    EXPECT_EQ(cv.Bounds(W), (RECT{5, 5, 20, 18}));
}

TEST(Shapes, EllipseFillsItsBoxSymmetrically) {
    Canvas cv(40, 40);
    PenSel p(cv.dc, PS_SOLID, 1, K);
    HBRUSH br = CreateSolidBrush(R);
    HGDIOBJ ob = SelectObject(cv.dc, br);
    Ellipse(cv.dc, 4, 6, 25, 31);
    EXPECT_EQ(cv.Bounds(W), (RECT{4, 6, 25, 31}));
    for (int y = 6; y < 31; ++y)
        for (int x = 4; x < 25; ++x) {
            // The columns run from 4 to 24 and the rows from 6 to 30, so a pixel's mirror is first
            // plus last minus its coordinate. Both sizes are odd, which puts the centre on the
            // pixel (14, 18).
            EXPECT_EQ(cv.At(x, y), cv.At(4 + 24 - x, y)) << x << "," << y;
            EXPECT_EQ(cv.At(x, y), cv.At(x, 6 + 30 - y)) << x << "," << y;
        }
    EXPECT_EQ(cv.At(14, 18), R);  // centre filled
    EXPECT_EQ(cv.At(4, 6), W);    // corner outside
    SelectObject(cv.dc, ob);
    DeleteObject(br);
}

TEST(Shapes, PolygonFillModes) {
    // A pentagram: the centre is outside with ALTERNATE, inside with
    // WINDING.
    POINT star[] = {{20, 2}, {32, 36}, {2, 14}, {38, 14}, {8, 36}};
    for (int mode : {ALTERNATE, WINDING}) {
        Canvas cv(40, 40);
        SelectObject(cv.dc, GetStockObject(NULL_PEN));
        SelectObject(cv.dc, GetStockObject(BLACK_BRUSH));
        SetPolyFillMode(cv.dc, mode);
        Polygon(cv.dc, star, 5);
        // The outline winds twice around the centre: an even number of crossings for ALTERNATE,
        // but not zero for WINDING. The point (20, 8) lies in the upper tip, wound once, and is
        // filled in both modes.
        EXPECT_EQ(cv.At(20, 20), mode == WINDING ? K : W) << mode;
        EXPECT_EQ(cv.At(20, 8), K);
    }
}

// Four points are enough, because Polygon draws the side from the last back to the first itself.
// Four sides of 7 steps give 28 pixels with each corner counted once.
TEST(Shapes, PolygonOutlineClosesOnItsVertices) {
    Canvas cv(20, 20);
    PenSel p(cv.dc, PS_SOLID, 1, K);
    SelectObject(cv.dc, GetStockObject(NULL_BRUSH));
    POINT sq[] = {{3, 3}, {10, 3}, {10, 10}, {3, 10}};
    Polygon(cv.dc, sq, 4);
    EXPECT_EQ(cv.Bounds(W), (RECT{3, 3, 11, 11}));
    EXPECT_EQ(cv.Count(K), 4 * 7);
}

TEST(Fills, FillRectExcludesRightAndBottomAndIgnoresInvertedRects) {
    Canvas cv(10, 10);
    RECT r{2, 3, 6, 8};
    FillRect(cv.dc, &r, (HBRUSH)GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(cv.Bounds(W), r);
    cv.Fill(W);
    RECT inv{6, 3, 2, 8};
    FillRect(cv.dc, &inv, (HBRUSH)GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(cv.Count(K), 0);
    // The system colour index form of a brush.
    RECT all{0, 0, 10, 10};
    // The colour index is passed plus one, so that index 0 does not look like a null brush.
    FillRect(cv.dc, &all, (HBRUSH)(COLOR_BTNFACE + 1));
    EXPECT_EQ(cv.At(5, 5), GetSysColor(COLOR_BTNFACE));
}

TEST(Fills, FrameRectAndInvertRect) {
    Canvas cv(10, 10);
    RECT r{1, 1, 7, 6};
    FrameRect(cv.dc, &r, (HBRUSH)GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(cv.Picture(K, RECT{0, 0, 8, 7}),
              "........\n"
              ".######.\n"
              ".#....#.\n"
              ".#....#.\n"
              ".#....#.\n"
              ".######.\n"
              "........\n");
    // Inverts the frame and its inside together: the black corner turns white, the white inside
    // black. x 7 is the excluded right edge and stays as it was.
    InvertRect(cv.dc, &r);
    EXPECT_EQ(cv.At(1, 1), W);
    EXPECT_EQ(cv.At(3, 3), K);
    EXPECT_EQ(cv.At(7, 3), W);
}

TEST(Fills, HatchAndPatternBrushesFollowTheBrushOrigin) {
    Canvas cv(16, 16);
    WORD bits[8];
    // Rows of a bitmap are padded to 16 bits. The low byte comes first in memory and holds the 8
    // pixels, highest bit leftmost, so 0x7F clears only the pixel at x 0.
    for (int i = 0; i < 8; ++i) bits[i] = (WORD)(i == 0 ? 0x007F : 0x00FF);  // one black pixel at (0, 0)
    HBITMAP pat = CreateBitmap(8, 8, 1, 1, bits);
    HBRUSH br = CreatePatternBrush(pat);
    SetTextColor(cv.dc, B);  // mono patterns: 0 -> text colour
    SetBkColor(cv.dc, W);
    RECT all{0, 0, 16, 16};
    FillRect(cv.dc, &all, br);
    // The 8 by 8 pattern fits twice each way into 16 by 16, so its one dark pixel appears four
    // times.
    EXPECT_EQ(cv.Count(B), 4);
    EXPECT_EQ(cv.At(0, 0), B);
    EXPECT_EQ(cv.At(8, 8), B);
    cv.Fill(W);
    // Moves the pattern's corner to (3, 2), with the next repeat at (11, 10). The pixel (0, 0) now
    // falls on a background pixel of the pattern.
    SetBrushOrgEx(cv.dc, 3, 2, nullptr);
    FillRect(cv.dc, &all, br);
    EXPECT_EQ(cv.At(3, 2), B);
    EXPECT_EQ(cv.At(11, 10), B);
    EXPECT_EQ(cv.At(0, 0), W);
    DeleteObject(br);
    DeleteObject(pat);

    cv.Fill(W);
    SetBrushOrgEx(cv.dc, 0, 0, nullptr);
    HBRUSH hatch = CreateHatchBrush(HS_CROSS, R);
    SetBkMode(cv.dc, TRANSPARENT);
    FillRect(cv.dc, &all, hatch);
    // Two rows and two columns of 16 make 64 pixels; the 4 crossings would count twice, which
    // leaves 60.
    EXPECT_EQ(cv.Count(R), 2 * (2 * 16) - 4);  // two rows and two columns per 16
    EXPECT_EQ(cv.Count(W), 256 - cv.Count(R));
    SetBkMode(cv.dc, OPAQUE);
    SetBkColor(cv.dc, B);
    FillRect(cv.dc, &all, hatch);
    EXPECT_EQ(cv.Count(W), 0);
    DeleteObject(hatch);
}

TEST(Fills, Rop2TruthTable) {
    // Pen colour 0x0F0F0F over destination 0x333333, byte by byte.
    const BYTE P = 0x0F, D = 0x33;
    struct Case {
        int rop;
        BYTE expect;
    } cases[] = {
        {R2_BLACK, 0x00},          {R2_NOTMERGEPEN, (BYTE)~(P | D)}, {R2_MASKNOTPEN, (BYTE)(~P & D)},
        {R2_NOTCOPYPEN, (BYTE)~P}, {R2_MASKPENNOT, (BYTE)(P & ~D)},  {R2_NOT, (BYTE)~D},
        {R2_XORPEN, (BYTE)(P ^ D)}, {R2_NOTMASKPEN, (BYTE)~(P & D)}, {R2_MASKPEN, (BYTE)(P & D)},
        {R2_NOTXORPEN, (BYTE)~(P ^ D)}, {R2_NOP, D},                 {R2_MERGENOTPEN, (BYTE)(~P | D)},
        {R2_COPYPEN, P},           {R2_MERGEPENNOT, (BYTE)(P | ~D)}, {R2_MERGEPEN, (BYTE)(P | D)},
        {R2_WHITE, 0xFF},
    };
    for (const auto& c : cases) {
        Canvas cv(4, 4, RGB(D, D, D));
        HBRUSH br = CreateSolidBrush(RGB(P, P, P));
        // With no pen selected, the operation is seen through the brush filling the inside of the
        // rectangle.
        SelectObject(cv.dc, br);
        SelectObject(cv.dc, GetStockObject(NULL_PEN));
        SetROP2(cv.dc, c.rop);
        Rectangle(cv.dc, 0, 0, 4, 4);  // fills 0..2 without a pen
        EXPECT_EQ(cv.At(1, 1), RGB(c.expect, c.expect, c.expect)) << "rop2 " << c.rop;
        EXPECT_EQ(cv.At(3, 3), RGB(D, D, D));
        // Takes the test's brush out of the DC so that it can be deleted.
        SelectObject(cv.dc, GetStockObject(WHITE_BRUSH));
        DeleteObject(br);
    }
}

TEST(Clipping, ClipRegionsAndOriginsTogether) {
    Canvas cv(30, 30);
    HRGN rgn = CreateRectRgn(5, 5, 15, 15);  // device coordinates
    EXPECT_EQ(SelectClipRgn(cv.dc, rgn), SIMPLEREGION);
    // Together the origins map logical (x, y) to device (x + 10, y + 2). The clip region keeps its
    // device position, so its box reads back as x 5 - 10 to 15 - 10 and y 5 - 2 to 15 - 2.
    SetViewportOrgEx(cv.dc, 10, 0, nullptr);  // logical 0 -> device 10
    SetWindowOrgEx(cv.dc, 0, -2, nullptr);    // logical y -2 -> device 0
    RECT box;
    EXPECT_EQ(GetClipBox(cv.dc, &box), SIMPLEREGION);
    EXPECT_EQ(box, (RECT{-5, 3, 5, 13}));  // in logical coordinates
    RECT all{-20, -20, 40, 40};
    FillRect(cv.dc, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(cv.Bounds(W), (RECT{5, 5, 15, 15}));
    // Points through both.
    EXPECT_EQ(SetPixel(cv.dc, 0, 0, R), CLR_INVALID);  // device (10, 2): clipped
    EXPECT_EQ(cv.At(10, 2), W);
    EXPECT_NE(SetPixel(cv.dc, 0, 5, R), CLR_INVALID);  // device (10, 7)
    EXPECT_EQ(cv.At(10, 7), R);
    // Logical (-20, 0) is device (-10, 2), left of the surface.
    EXPECT_EQ(GetPixel(cv.dc, -20, 0), CLR_INVALID);
    DeleteObject(rgn);
}

TEST(Clipping, ClipBoxAnswers) {
    Canvas cv(30, 20);
    RECT box;
    EXPECT_EQ(GetClipBox(cv.dc, &box), SIMPLEREGION);
    EXPECT_EQ(box, (RECT{0, 0, 30, 20}));
    // A hole in the middle makes the region complex but does not shrink its bounding box.
    EXPECT_EQ(ExcludeClipRect(cv.dc, 10, 5, 20, 10), COMPLEXREGION);
    EXPECT_EQ(GetClipBox(cv.dc, &box), COMPLEXREGION);
    EXPECT_EQ(box, (RECT{0, 0, 30, 20}));
    EXPECT_FALSE(PtVisible(cv.dc, 12, 7));
    EXPECT_TRUE(PtVisible(cv.dc, 9, 7));
    // This rectangle lies wholly inside the hole cut before, so nothing remains and the box
    // becomes all zeros.
    EXPECT_EQ(IntersectClipRect(cv.dc, 12, 6, 18, 9), NULLREGION);
    EXPECT_EQ(GetClipBox(cv.dc, &box), NULLREGION);
    EXPECT_EQ(box, (RECT{0, 0, 0, 0}));
    RECT r{0, 0, 30, 20};
    EXPECT_FALSE(RectVisible(cv.dc, &r));
    // A null region removes the clipping altogether, so the whole surface is visible again.
    EXPECT_EQ(SelectClipRgn(cv.dc, nullptr), SIMPLEREGION);
    EXPECT_TRUE(RectVisible(cv.dc, &r));
}

// A window's DC with a visible region of several rectangles and an origin:
// cuts of its visible area, and a clip region reaching outside the visible
// region, let through exactly what both allow.
TEST(Clipping, CutsAndRegionsStayInsideTheVisibleRegion) {
    // In surface coordinates, while the cuts below are logical and lie one pixel further right and
    // down on the surface. The cut (5, 4)-(9, 9), for instance, takes surface columns 6 to 9 and
    // rows 5 to 9.
    const RECT visible[] = {{2, 2, 20, 8}, {2, 8, 8, 18}, {14, 12, 26, 18}};
    const POINT org{1, 1};
    auto insideVisible = [&](int x, int y) {
        for (const RECT& v : visible)
            if (x >= v.left && x < v.right && y >= v.top && y < v.bottom) return true;
        return false;
    };
    constexpr RECT kNone{0, 0, 0, 0};
    struct Case {
        const char* name;
        bool wide;      // a clip region over the whole surface first
        RECT cut;       // logical: excluded (when not empty), then
        RECT keep;      // logical: intersected (when not empty)
    } cases[] = {
        {"a cut of the visible area", false, {5, 4, 9, 9}, kNone},
        {"a part of the visible area", false, kNone, {4, 3, 20, 14}},
        {"two cuts of the visible area", false, {5, 4, 9, 9}, {0, 0, 22, 30}},
        {"a cut of a wider region", true, {5, 4, 9, 9}, kNone},
        {"a part of a wider region", true, kNone, {-5, -5, 40, 40}},
        {"a cut through every band", true, {0, 6, 30, 12}, {-5, -5, 40, 40}},
    };
    for (const Case& c : cases) {
        Canvas cv(30, 24);
        HDC dc = TavCreateSurfaceDC(cv.bmp, org.x, org.y, visible, 3);
        ASSERT_NE(dc, nullptr);
        if (c.wide) {
            HRGN all = CreateRectRgn(-1, -1, 30, 24);
            SelectClipRgn(dc, all);
            // The DC works on its own copy of a selected clip region, so the region can go at
            // once.
            DeleteObject(all);
        }
        // An empty keep rectangle means no intersection. Passing it on would empty the clip
        // instead.
        const bool cuts = !IsRectEmpty(&c.cut), keeps = !IsRectEmpty(&c.keep);
        if (cuts) ExcludeClipRect(dc, c.cut.left, c.cut.top, c.cut.right, c.cut.bottom);
        if (keeps) IntersectClipRect(dc, c.keep.left, c.keep.top, c.keep.right, c.keep.bottom);
        HBRUSH red = CreateSolidBrush(R);
        // Reaches past the surface on all sides, so only the clipping decides where red appears.
        RECT all{-5, -5, 40, 40};
        FillRect(dc, &all, red);
        DeleteObject(red);
        DeleteDC(dc);
        for (int y = 0; y < cv.h; ++y)
            for (int x = 0; x < cv.w; ++x) {
                const int lx = x - org.x, ly = y - org.y;
                // An empty cut contains no point and needs no flag, but an empty keep would reject
                // every point, hence the test of keeps below.
                const bool cut = lx >= c.cut.left && lx < c.cut.right && ly >= c.cut.top && ly < c.cut.bottom;
                const bool kept =
                    !keeps || (lx >= c.keep.left && lx < c.keep.right && ly >= c.keep.top && ly < c.keep.bottom);
                const bool painted = insideVisible(x, y) && !cut && kept;
                ASSERT_EQ(cv.At(x, y) == R, painted) << c.name << " at " << x << "," << y;
            }
    }
}

TEST(Clipping, SaveAndRestoreBringBackClipAndAttributes) {
    Canvas cv(20, 20);
    SetTextColor(cv.dc, R);
    int saved = SaveDC(cv.dc);
    EXPECT_EQ(saved, 1);
    IntersectClipRect(cv.dc, 0, 0, 5, 5);
    SetTextColor(cv.dc, B);
    SetViewportOrgEx(cv.dc, 3, 3, nullptr);
    EXPECT_EQ(SaveDC(cv.dc), 2);
    SetROP2(cv.dc, R2_XORPEN);
    // -1 goes back one level, to the state of the second save. The raster operation returns to its
    // default, while the blue text colour stays because it was set before that save.
    EXPECT_TRUE(RestoreDC(cv.dc, -1));
    EXPECT_EQ(GetROP2(cv.dc), R2_COPYPEN);
    EXPECT_EQ(GetTextColor(cv.dc), B);
    // A positive number names the saved level itself. Restoring level 1 also takes it off the
    // stack, so asking for it once more at the end fails.
    EXPECT_TRUE(RestoreDC(cv.dc, saved));
    EXPECT_EQ(GetTextColor(cv.dc), R);
    POINT org;
    GetViewportOrgEx(cv.dc, &org);
    EXPECT_EQ(org.x, 0);
    RECT box;
    GetClipBox(cv.dc, &box);
    EXPECT_EQ(box, (RECT{0, 0, 20, 20}));
    EXPECT_FALSE(RestoreDC(cv.dc, 1));  // nothing left to restore
}

TEST(Pixels, FloodFillStopsAtBorderOrSurface) {
    Canvas cv(20, 20);
    HPEN pen = CreatePen(PS_SOLID, 1, K);
    SelectObject(cv.dc, pen);
    SelectObject(cv.dc, GetStockObject(NULL_BRUSH));
    Rectangle(cv.dc, 2, 2, 12, 12);
    HBRUSH br = CreateSolidBrush(R);
    SelectObject(cv.dc, br);
    // With FLOODFILLBORDER the colour is where the fill stops. The outline covers 2 to 11 both
    // ways, leaving 8 by 8 pixels inside.
    EXPECT_TRUE(ExtFloodFill(cv.dc, 5, 5, K, FLOODFILLBORDER));
    EXPECT_EQ(cv.Count(R), 8 * 8);
    // With FLOODFILLSURFACE the colour is what gets replaced. The fill takes all the white around
    // the box, and the outline keeps its 4 * 9 = 36 black pixels.
    EXPECT_TRUE(ExtFloodFill(cv.dc, 0, 0, W, FLOODFILLSURFACE));
    EXPECT_EQ(cv.Count(W), 0);
    EXPECT_EQ(cv.Count(K), 36);
    // Stock objects take the places of the test's brush and pen, which can only be deleted once
    // they are no longer selected.
    SelectObject(cv.dc, GetStockObject(WHITE_BRUSH));
    SelectObject(cv.dc, GetStockObject(BLACK_PEN));
    DeleteObject(br);
    DeleteObject(pen);
}

TEST(Pixels, MonochromeSurfacesKeepBlackAndWhite) {
    HDC dc = CreateCompatibleDC(nullptr);
    // Created without initial bits, so the test reads back only a pixel it has set itself.
    HBITMAP mono = CreateBitmap(8, 8, 1, 1, nullptr);
    SelectObject(dc, mono);
    // SetPixel returns the colour actually stored, not the one asked for; on one bit per pixel
    // that is black or white.
    EXPECT_EQ(SetPixel(dc, 1, 1, RGB(200, 220, 240)), W);
    EXPECT_EQ(SetPixel(dc, 2, 1, RGB(40, 60, 20)), K);
    EXPECT_EQ(GetPixel(dc, 1, 1), W);
    EXPECT_EQ(GetNearestColor(dc, RGB(250, 0, 250)), W);
    // The DC goes first, because a bitmap cannot be deleted while it is selected.
    DeleteDC(dc);
    DeleteObject(mono);
}
