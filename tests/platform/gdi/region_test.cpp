// Regions: combinations against pixel sets, scan conversion, queries and
// drawing through regions.
#include "gdi_fixture.h"
#include "platform/gdi/src/gdi_internal.h"

#include <cstring>
#include <map>
#include <random>
#include <set>

namespace {
using Pixels = std::set<std::pair<int, int>>;

Pixels PixelsOf(HRGN r, int w, int h) {
    Pixels p;
    for (int y = -2; y < h; ++y)
        for (int x = -2; x < w; ++x)
            if (PtInRegion(r, x, y)) p.insert({x, y});
    return p;
}

Pixels Rects(const std::vector<RECT>& rs) {
    Pixels p;
    for (const RECT& r : rs)
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) p.insert({x, y});
    return p;
}

HRGN Union(const std::vector<RECT>& rs) {
    HRGN acc = CreateRectRgn(0, 0, 0, 0);
    for (const RECT& r : rs) {
        HRGN one = CreateRectRgnIndirect(&r);
        CombineRgn(acc, acc, one, RGN_OR);
        DeleteObject(one);
    }
    return acc;
}

// The fewest bands of a pixel set: each row's runs, rows with the same runs
// one under another joined.
std::vector<RECT> Bands(const Pixels& pixels) {
    std::map<int, std::vector<std::pair<int, int>>> rows;
    for (const auto& [x, y] : pixels) {
        auto& runs = rows[y];
        if (!runs.empty() && runs.back().second == x) ++runs.back().second;
        else runs.emplace_back(x, x + 1);
    }
    std::vector<RECT> out;
    std::vector<std::pair<int, int>> above;
    int aboveBottom = 0;
    size_t aboveStart = 0;
    for (const auto& [y, runs] : rows) {
        if (y == aboveBottom && runs == above) {
            for (size_t k = aboveStart; k < out.size(); ++k) out[k].bottom = y + 1;
        } else {
            aboveStart = out.size();
            for (const auto& [l, r] : runs) out.push_back(RECT{l, y, r, y + 1});
        }
        above = runs;
        aboveBottom = y + 1;
    }
    return out;
}

// The region's rectangles through GetRegionData: they must not overlap,
// must cover exactly its pixels and be its fewest bands.
void ExpectWellFormed(HRGN r, const Pixels& expect) {
    DWORD n = GetRegionData(r, 0, nullptr);
    std::vector<char> buf(n);
    auto* d = reinterpret_cast<RGNDATA*>(buf.data());
    ASSERT_EQ(GetRegionData(r, n, d), n);
    const RECT* rc = reinterpret_cast<const RECT*>(d->Buffer);
    std::vector<RECT> rs(rc, rc + d->rdh.nCount);
    size_t area = 0;
    for (const RECT& x : rs) {
        EXPECT_LT(x.left, x.right);
        EXPECT_LT(x.top, x.bottom);
        area += (size_t)(x.right - x.left) * (x.bottom - x.top);
    }
    EXPECT_EQ(area, expect.size());
    EXPECT_EQ(Rects(rs), expect);
    const std::vector<RECT> bands = Bands(expect);
    ASSERT_EQ(rs.size(), bands.size());
    for (size_t i = 0; i < rs.size(); ++i) EXPECT_TRUE(EqualRect(&rs[i], &bands[i])) << i;
}
}  // namespace

TEST(Regions, CombineEveryModeMatchesPixelSets) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> c(0, 24);
    for (int round = 0; round < 40; ++round) {
        std::vector<RECT> ra, rb;
        for (int i = 0; i < 3; ++i) {
            int l = c(rng), t = c(rng);
            ra.push_back(RECT{l, t, l + 1 + c(rng) / 3, t + 1 + c(rng) / 3});
            l = c(rng);
            t = c(rng);
            rb.push_back(RECT{l, t, l + 1 + c(rng) / 3, t + 1 + c(rng) / 3});
        }
        // Every other round the second operand is one rectangle.
        if (round % 2 == 1) rb.resize(1);
        Pixels pa = Rects(ra), pb = Rects(rb);
        HRGN a = Union(ra), b = Union(rb), d = CreateRectRgn(0, 0, 0, 0);
        for (int mode : {RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF, RGN_COPY}) {
            int type = CombineRgn(d, a, b, mode);
            Pixels expect;
            for (auto& p : pa) {
                bool inB = pb.count(p) != 0;
                if (mode == RGN_COPY || (mode == RGN_AND && inB) || mode == RGN_OR || (mode == RGN_XOR && !inB) ||
                    (mode == RGN_DIFF && !inB))
                    expect.insert(p);
            }
            if (mode == RGN_OR || mode == RGN_XOR)
                for (auto& p : pb)
                    if (!pa.count(p) || mode == RGN_OR) expect.insert(p);
            EXPECT_EQ(PixelsOf(d, 40, 40), expect) << "mode " << mode << " round " << round;
            ExpectWellFormed(d, expect);
            EXPECT_EQ(type, expect.empty() ? NULLREGION : type == SIMPLEREGION ? SIMPLEREGION : COMPLEXREGION);
            RECT box;
            GetRgnBox(d, &box);
            if (!expect.empty()) {
                EXPECT_EQ(box.left, std::min_element(expect.begin(), expect.end(), [](auto& x, auto& y) { return x.first < y.first; })->first);
                EXPECT_EQ(box.bottom, std::max_element(expect.begin(), expect.end(), [](auto& x, auto& y) { return x.second < y.second; })->second + 1);
            }
        }
        DeleteObject(a);
        DeleteObject(b);
        DeleteObject(d);
    }
}

// Two rectangles combined in every mode, placed as layouts place them
// (crossing, side by side, touching, one above the other, sharing an
// edge) and at random: the region is the pixels the mode keeps, as its
// fewest bands.
TEST(Regions, TwoRectanglesCombineInEveryModeAsTheirPixels) {
    std::vector<std::pair<RECT, RECT>> pairs = {
        {{2, 2, 12, 10}, {6, 5, 16, 14}},   // corners overlap
        {{2, 2, 8, 10}, {8, 2, 14, 10}},    // side by side, touching
        {{2, 2, 8, 10}, {8, 4, 14, 12}},    // touching, shifted down
        {{2, 2, 14, 6}, {2, 6, 14, 12}},    // one above the other, same width
        {{2, 2, 14, 6}, {4, 6, 10, 12}},    // one above the other, narrower
        {{6, 1, 10, 15}, {1, 6, 15, 10}},   // crossing
        {{2, 2, 14, 12}, {5, 2, 9, 12}},    // a column of the same height
        {{2, 2, 6, 6}, {10, 10, 14, 14}},   // apart
        {{2, 2, 10, 10}, {2, 2, 10, 10}},   // the same
        {{2, 2, 12, 8}, {4, 3, 8, 6}},      // one inside
    };
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> c(0, 20);
    for (int i = 0; i < 60; ++i) {
        const int l = c(rng), t = c(rng), l2 = c(rng), t2 = c(rng);
        const RECT a{l, t, l + 1 + c(rng) / 2, t + 1 + c(rng) / 2};
        pairs.push_back({a, RECT{l2, t2, l2 + 1 + c(rng) / 2, t2 + 1 + c(rng) / 2}});
    }
    for (size_t n = 0; n < pairs.size(); ++n) {
        const auto& [ra, rb] = pairs[n];
        HRGN a = CreateRectRgnIndirect(&ra), b = CreateRectRgnIndirect(&rb), d = CreateRectRgn(0, 0, 0, 0);
        const Pixels pa = Rects({ra}), pb = Rects({rb});
        for (int mode : {RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF}) {
            CombineRgn(d, a, b, mode);
            Pixels expect;
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 40; ++x) {
                    const bool inA = pa.count({x, y}) != 0, inB = pb.count({x, y}) != 0;
                    const bool kept = mode == RGN_AND ? inA && inB : mode == RGN_OR ? inA || inB
                                    : mode == RGN_XOR ? inA != inB : inA && !inB;
                    if (kept) expect.insert({x, y});
                }
            SCOPED_TRACE(testing::Message() << "pair " << n << " mode " << mode);
            EXPECT_EQ(PixelsOf(d, 40, 40), expect);
            ExpectWellFormed(d, expect);
        }
        DeleteObject(a);
        DeleteObject(b);
        DeleteObject(d);
    }
}

// Cut to one rectangle, a region has the same rectangles as the same cut
// made as a difference (bands equal after the cut join the band above).
TEST(Regions, CutToOneRectangleMatchesTheDifferenceOfItsOutside) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> c(0, 30);
    HRGN d = CreateRectRgn(0, 0, 0, 0), e = CreateRectRgn(0, 0, 0, 0), outside = CreateRectRgn(0, 0, 0, 0);
    HRGN big = CreateRectRgn(-5, -5, 60, 60);
    for (int round = 0; round < 60; ++round) {
        std::vector<RECT> ra;
        for (int i = 0; i < 5; ++i) {
            const int l = c(rng), t = c(rng);
            ra.push_back(RECT{l, t, l + 1 + c(rng) / 2, t + 1 + c(rng) / 2});
        }
        HRGN a = Union(ra);
        const int l = c(rng), t = c(rng);
        const RECT cut{l, t, l + 1 + c(rng), t + 1 + c(rng)};
        HRGN r = CreateRectRgnIndirect(&cut);
        for (bool cutFirst : {false, true}) {
            CombineRgn(d, cutFirst ? r : a, cutFirst ? a : r, RGN_AND);
            CombineRgn(outside, big, r, RGN_DIFF);
            CombineRgn(e, a, outside, RGN_DIFF);
            EXPECT_TRUE(EqualRgn(d, e)) << "round " << round;
            Pixels expect;
            for (auto& p : Rects(ra))
                if (p.first >= cut.left && p.first < cut.right && p.second >= cut.top && p.second < cut.bottom)
                    expect.insert(p);
            ExpectWellFormed(d, expect);
        }
        DeleteObject(a);
        DeleteObject(r);
    }
    for (HRGN each : {d, e, outside, big})
        DeleteObject(each);
}

// Every pair of rectangles with corners on a small grid, empty and
// upside-down ones among them: a rectangle less another gives the
// rectangles of the region difference, one for one and in order.
TEST(Regions, RectangleLessRectangleIsTheRegionDifference) {
    const int kCorners[] = {0, 1, 2, 3, 5};
    std::vector<RECT> rects;
    for (int l : kCorners)
        for (int t : kCorners)
            for (int r : kCorners)
                for (int b : kCorners) rects.push_back(RECT{l, t, r, b});
    int split = 0;
    for (const RECT& a : rects)
        for (const RECT& b : rects) {
            const std::vector<RECT> want =
                tgdi::rgn::Combine(tgdi::rgn::FromRect(a), tgdi::rgn::FromRect(b), RGN_DIFF);
            RECT got[4];
            const int n = tgdi::rgn::RectLessRect(a, b, got);
            ASSERT_EQ(n, (int)want.size()) << a.left << "," << a.top << "," << a.right << "," << a.bottom << " less "
                                           << b.left << "," << b.top << "," << b.right << "," << b.bottom;
            for (int k = 0; k < n; ++k) ASSERT_TRUE(EqualRect(&got[k], &want[k])) << "rectangle " << k;
            split += n == 4;
        }
    EXPECT_GT(split, 0);  // a cut inside leaves four
}

TEST(Regions, PolygonModesAndEdges) {
    // A square is exactly its rectangle: left and top in, right and
    // bottom out.
    POINT sq[] = {{2, 3}, {12, 3}, {12, 9}, {2, 9}};
    HRGN r = CreatePolygonRgn(sq, 4, ALTERNATE);
    RECT box;
    EXPECT_EQ(GetRgnBox(r, &box), SIMPLEREGION);
    EXPECT_EQ(box, (RECT{2, 3, 12, 9}));
    DeleteObject(r);
    // Two overlapping squares drawn as one figure in the same direction:
    // WINDING keeps the overlap, ALTERNATE drops it.
    POINT two[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {5, 5}, {15, 5}, {15, 15}, {5, 15}};
    INT counts[] = {4, 4};
    HRGN wind = CreatePolyPolygonRgn(two, counts, 2, WINDING);
    HRGN alt = CreatePolyPolygonRgn(two, counts, 2, ALTERNATE);
    EXPECT_TRUE(PtInRegion(wind, 7, 7));
    EXPECT_FALSE(PtInRegion(alt, 7, 7));
    EXPECT_TRUE(PtInRegion(alt, 2, 2));
    EXPECT_TRUE(PtInRegion(alt, 12, 12));
    DeleteObject(wind);
    DeleteObject(alt);
}

// Round regions leave out their right and bottom edges, as rectangle
// regions do: made at a size plus one they cover exactly that size, with
// corners cut alike on all four sides.
TEST(Regions, RoundShapesLeaveOutTheRightAndBottomEdges) {
    struct Case {
        int w, h;    // the size covered
        int rx, ry;  // the corner ellipse
    };
    const Case cases[] = {
        {200, 150, 9, 9}, {40, 30, 9, 9}, {20, 20, 6, 6},   {9, 9, 9, 9},     {10, 7, 4, 6},
        {30, 12, 16, 4},  {8, 8, 0, 0},   {8, 8, 1, 1},     {0, 5, 9, 9},     {5, 0, 9, 9},
        {0, 0, 9, 9},     {1, 1, 9, 9},   {1, 6, 9, 9},     {6, 1, 9, 9},     {2, 2, 2, 2},
        {20, 10, 20, 10}, {15, 4, 15, 4}, {12, 8, 100, 100}, {7, 11, 100, 3},
    };
    const int l = 5, t = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " corners " << c.rx << "x" << c.ry);
        const int r = l + c.w + 1, b = t + c.h + 1;
        HRGN rr = CreateRoundRectRgn(l, t, r, b, c.rx, c.ry);
        const Pixels in = PixelsOf(rr, r + 3, b + 3);
        ExpectWellFormed(rr, in);
        Pixels outside, unevenX, unevenY;
        for (auto [x, y] : in) {
            if (x < l || x >= l + c.w || y < t || y >= t + c.h) outside.insert({x, y});
            if (!in.count({2 * l + c.w - 1 - x, y})) unevenX.insert({x, y});
            if (!in.count({x, 2 * t + c.h - 1 - y})) unevenY.insert({x, y});
        }
        EXPECT_EQ(outside, Pixels{});
        EXPECT_EQ(unevenX, Pixels{});
        EXPECT_EQ(unevenY, Pixels{});
        RECT box;
        if (c.w > 0 && c.h > 0) {
            EXPECT_NE(GetRgnBox(rr, &box), NULLREGION);
            EXPECT_EQ(box, (RECT{l, t, l + c.w, t + c.h}));
        } else {
            EXPECT_EQ(GetRgnBox(rr, &box), NULLREGION);
        }
        const bool cut = c.w >= 6 && c.h >= 6 && c.rx >= 6 && c.ry >= 6;
        if (cut) {
            for (auto [x, y] : {std::pair{l, t}, {l + c.w - 1, t}, {l, t + c.h - 1}, {l + c.w - 1, t + c.h - 1}})
                EXPECT_FALSE(in.count({x, y})) << x << "," << y;
        }
        HRGN rect = CreateRectRgn(l, t, l + c.w, t + c.h);
        if (c.rx <= 1 || c.ry <= 1) {
            EXPECT_TRUE(EqualRgn(rr, rect));
        }
        // The corners in any order; an ellipse is the round shape with the
        // box for its corners, and corners past the box are the box.
        HRGN swapped = CreateRoundRectRgn(r, b, l, t, c.rx, c.ry);
        EXPECT_TRUE(EqualRgn(rr, swapped));
        const RECT whole{l, t, r, b};
        HRGN e = CreateEllipticRgnIndirect(&whole), full = CreateRoundRectRgn(l, t, r, b, c.w, c.h),
             past = CreateRoundRectRgn(l, t, r, b, c.w + 50, c.h + 50);
        EXPECT_TRUE(EqualRgn(e, full));
        EXPECT_TRUE(EqualRgn(e, past));
        for (HRGN x : {rr, rect, swapped, e, full, past}) DeleteObject(x);
    }
}

TEST(Regions, QueriesOffsetsAndData) {
    HRGN r = CreateRectRgn(10, 10, 5, 5);  // corners in any order
    RECT box;
    GetRgnBox(r, &box);
    EXPECT_EQ(box, (RECT{5, 5, 10, 10}));
    RECT hit{9, 9, 12, 12}, miss{10, 0, 20, 20};
    EXPECT_TRUE(RectInRegion(r, &hit));
    EXPECT_FALSE(RectInRegion(r, &miss));
    EXPECT_EQ(OffsetRgn(r, -5, 2), SIMPLEREGION);
    EXPECT_TRUE(PtInRegion(r, 0, 7));
    EXPECT_FALSE(PtInRegion(r, 0, 6));
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    DWORD n = GetRegionData(r, 0, nullptr);
    std::vector<char> buf(n);
    GetRegionData(r, n, reinterpret_cast<RGNDATA*>(buf.data()));
    HRGN back = ExtCreateRegion(nullptr, n, reinterpret_cast<RGNDATA*>(buf.data()));
    EXPECT_TRUE(EqualRgn(r, back));
    EXPECT_EQ(CombineRgn(copy, r, nullptr, RGN_COPY), SIMPLEREGION);
    EXPECT_TRUE(EqualRgn(copy, r));
    EXPECT_EQ(CombineRgn(copy, r, nullptr, RGN_AND), ERROR);
    DeleteObject(r);
    DeleteObject(copy);
    DeleteObject(back);
}

TEST(Regions, ExtCreateRegionIsTheUnionOfItsRectangles) {
    // Lists already as the set operations leave them, and lists that are
    // not: whatever the list, the region is the same as its union's.
    const std::vector<std::vector<RECT>> lists = {
        {},
        {{2, 1, 5, 4}},
        {{0, 0, 3, 2}, {5, 0, 7, 2}, {1, 2, 7, 3}, {0, 4, 3, 6}, {5, 4, 7, 6}},  // banded
        {{0, 0, 3, 1}, {5, 0, 7, 1}, {0, 1, 3, 2}, {5, 1, 7, 2}},                // one band in two
        {{0, 0, 3, 1}, {0, 2, 3, 3}},                                            // a gap between
        {{0, 0, 2, 1}, {2, 0, 4, 1}},                                            // spans that touch
        {{0, 3, 4, 5}, {0, 0, 4, 2}},                                            // bottom first
        {{5, 0, 7, 2}, {0, 0, 3, 2}},                                            // right first
        {{0, 0, 4, 4}, {2, 2, 6, 6}},                                            // overlapping
        {{0, 0, 3, 2}, {4, 0, 6, 3}},                                            // a band of two heights
        {{0, 0, 3, 2}, {3, 3, 3, 5}, {1, 4, 6, 4}},                              // empty ones
    };
    for (size_t i = 0; i < lists.size(); ++i) {
        const std::vector<RECT>& rects = lists[i];
        std::vector<char> data(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
        auto* rgn = reinterpret_cast<RGNDATA*>(data.data());
        rgn->rdh.dwSize = sizeof(RGNDATAHEADER);
        rgn->rdh.iType = RDH_RECTANGLES;
        rgn->rdh.nCount = (DWORD)rects.size();
        rgn->rdh.nRgnSize = (DWORD)(rects.size() * sizeof(RECT));
        if (!rects.empty()) memcpy(data.data() + sizeof(RGNDATAHEADER), rects.data(), rects.size() * sizeof(RECT));
        HRGN made = ExtCreateRegion(nullptr, (DWORD)data.size(), rgn);
        HRGN expected = Union(rects);
        ASSERT_NE(made, nullptr);
        EXPECT_TRUE(EqualRgn(made, expected)) << "list " << i;
        DeleteObject(made);
        DeleteObject(expected);
    }
}

TEST(Regions, FillFrameInvertPaint) {
    Canvas c(20, 20);
    HRGN r = CreateRectRgn(2, 2, 10, 8);
    HRGN hole = CreateRectRgn(4, 4, 6, 6);
    CombineRgn(r, r, hole, RGN_DIFF);
    EXPECT_TRUE(FillRgn(c.dc, r, (HBRUSH)GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(c.Count(RGB(0, 0, 0)), 8 * 6 - 4);
    EXPECT_EQ(c.At(4, 4), RGB(255, 255, 255));
    c.Fill(RGB(255, 255, 255));
    HRGN box = CreateRectRgn(2, 2, 10, 8);
    EXPECT_TRUE(FrameRgn(c.dc, box, (HBRUSH)GetStockObject(BLACK_BRUSH), 2, 1));
    EXPECT_EQ(c.Picture(RGB(0, 0, 0), RECT{2, 2, 10, 8}),
              "########\n"
              "##....##\n"
              "##....##\n"
              "##....##\n"
              "##....##\n"
              "########\n");
    EXPECT_TRUE(InvertRgn(c.dc, box));
    EXPECT_EQ(c.At(5, 5), RGB(0, 0, 0));
    SelectObject(c.dc, GetStockObject(GRAY_BRUSH));
    SetViewportOrgEx(c.dc, 1, 10, nullptr);  // these calls take logical coordinates
    EXPECT_TRUE(PaintRgn(c.dc, box));
    EXPECT_EQ(c.At(5, 5), RGB(0, 0, 0));
    EXPECT_EQ(c.Bounds(RGB(255, 255, 255)), (RECT{3, 3, 11, 18}));
    EXPECT_EQ(c.At(3, 12), RGB(128, 128, 128));
    DeleteObject(r);
    DeleteObject(hole);
    DeleteObject(box);
}
