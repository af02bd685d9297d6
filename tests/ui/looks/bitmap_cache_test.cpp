// The per-size cache of pre-rendered renderer images, and the renderer's
// image count and guards on geometry and states it relies on.
#include "LookTest.h"

#include "ui/looks/RuzaBitmapCache.h"
#include "ui/foundation/RuzaControlRenderer.h"

namespace lookstest {
namespace {

// A colour apart from the three state colours and from white, so a pixel that still has it was not
// drawn on.
constexpr COLORREF kCanvas = RGB(1, 254, 3);
const COLORREF kStateColours[3] = {RGB(200, 0, 0), RGB(0, 0, 200), RGB(0, 150, 0)};

// A 32-bit bitmap of three 4 x 4 states stacked downward, each a solid
// colour with its left column white (to tell mirrored images apart).
HBITMAP MakeStates(int width = 4, int height = 4, int states = 3) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // The negative height makes the bitmap top-down: row 0 of the bits is the top row, so state s
    // starts at row s * height, with state 2 of the default size at row 8.
    info.bmiHeader.biHeight = -height * states;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(NULL, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    DWORD* px = static_cast<DWORD*>(bits);
    for (int s = 0; s < states; ++s)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const COLORREF c = x == 0 ? RGB(255, 255, 255) : kStateColours[s % 3];
                // COLORREF keeps red in its lowest byte while a 32-bit DIB pixel keeps blue there,
                // so the channels change places; the top byte makes the pixel opaque. RGB(200, 0,
                // 0) is stored as 0xFFC80000.
                px[(s * height + y) * width + x] = 0xFF000000 | GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c);
            }
    // The caller owns the bitmap and must delete it.
    return bitmap;
}

// Counts the renders of a renderer.
class CountingRenderer : public CRuzaControlRenderer {
public:
    int m_draws = 0;
    // Counts first and then draws as usual, so a test can check the number of renders and the
    // resulting pixels with the same renderer.
    void Draw(CDC* pDC, CRect rect, UINT index, BYTE alpha) override {
        ++m_draws;
        CRuzaControlRenderer::Draw(pDC, rect, index, alpha);
    }
};

// A memory canvas whose pixels can be read back after a drawing, filled with kCanvas from the
// start.
class Canvas {
public:
    Canvas(int w, int h) {
        m_dc.CreateCompatibleDC(NULL);
        // The depth is given outright because a bitmap made compatible with a fresh memory DC
        // would be monochrome.
        m_bitmap.CreateBitmap(w, h, 1, 32, NULL);
        m_previous = m_dc.SelectObject(&m_bitmap);
        m_dc.FillSolidRect(0, 0, w, h, kCanvas);
    }
    // Members are destroyed in reverse order, m_bitmap before m_dc, and GDI does not delete a
    // bitmap that is still selected, so the previous one has to go back first.
    ~Canvas() { m_dc.SelectObject(m_previous); }
    CDC* DC() { return &m_dc; }
    COLORREF At(int x, int y) { return m_dc.GetPixel(x, y); }

private:
    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_previous = nullptr;
};

class BitmapCacheTest : public LookTest {
protected:
    void SetUp() override {
        LookTest::SetUp();
        m_bitmap = MakeStates();
        // The image rectangle covers the first state only; over the 4 x 12 bitmap that makes three
        // images. The last CRect is not a place but four widths, one pixel for each side.
        CRuzaControlRendererParams params(m_bitmap, kRendererNoColor, CRect(0, 0, 4, 4), CRect(1, 1, 1, 1));
        ASSERT_TRUE(m_renderer.Create(params));
    }
    void TearDown() override {
        m_renderer.CleanUp();
        ::DeleteObject(m_bitmap);
        LookTest::TearDown();
    }
    // Owned by the fixture and kept until TearDown, since some tests build further renderers from
    // it.
    HBITMAP m_bitmap = NULL;
    CountingRenderer m_renderer;
};

TEST_F(BitmapCacheTest, OneRenderPerSize) {
    EXPECT_EQ(m_renderer.GetImageCount(), 3);
    CRuzaBitmapCache cache;
    EXPECT_EQ(cache.FindIndex(CSize(20, 10)), -1);
    EXPECT_EQ(cache.Cache(CSize(20, 10), m_renderer), 0);
    EXPECT_EQ(m_renderer.m_draws, 3) << "every state once";
    EXPECT_EQ(cache.Cache(CSize(20, 10), m_renderer), -1) << "a present size: -1, nothing added";
    EXPECT_EQ(cache.GetCount(), 1);
    // Still three: the refused second call did not render either.
    EXPECT_EQ(m_renderer.m_draws, 3);
    EXPECT_EQ(cache.FindIndex(CSize(20, 10)), 0);
    EXPECT_EQ(cache.CacheForHeight(10, m_renderer), 1) << "the image width and the height";
    EXPECT_EQ(cache.FindIndex(CSize(4, 10)), 1);

    // Get's bounds.
    EXPECT_EQ(cache.Get(-1), nullptr);
    // Two entries exist here, so this asks for index 2, the first one past the end.
    EXPECT_EQ(cache.Get(cache.GetCount()), nullptr);
    ASSERT_NE(cache.Get(0), nullptr);
    EXPECT_EQ(cache.Get(0)->GetCount(), 3);
    EXPECT_EQ(cache.Get(0)->GetImageSize(), CSize(20, 10));

    // The entry holds what the renderer draws.
    Canvas canvas(40, 20);
    // The target is 20 x 10, the size of the entry, so the images are copied without scaling.
    EXPECT_TRUE(cache.Get(0)->Draw(canvas.DC(), CRect(5, 5, 25, 15), 1));
    // Column 7 of the image, well clear of the white left column. The next two checks read the
    // pixels just outside the target, whose right edge, 25, is exclusive.
    EXPECT_EQ(canvas.At(12, 10), kStateColours[1]);
    EXPECT_EQ(canvas.At(4, 10), kCanvas);
    EXPECT_EQ(canvas.At(25, 10), kCanvas);
    EXPECT_FALSE(cache.Get(0)->Draw(canvas.DC(), CRect(5, 5, 25, 15), 3)) << "an index the entry lacks";

    cache.Clear();
    EXPECT_EQ(cache.GetCount(), 0);
    EXPECT_EQ(cache.Get(0), nullptr);
}

TEST_F(BitmapCacheTest, EmptyRendererAndEmptyImageRectangleGiveNoImages) {
    CRuzaBitmapCache cache;
    CRuzaControlRenderer empty;
    EXPECT_EQ(cache.Cache(CSize(8, 8), empty), 0) << "the entry stays";
    EXPECT_EQ(cache.Get(0)->GetCount(), 0);
    // A renderer of default parameters, as the context sets make when
    // their elements are missing: a bitmap but no image rectangle.
    CRuzaControlRenderer noRect;
    CRuzaControlRendererParams params(m_bitmap, kRendererNoColor, CRect(), CRect());
    noRect.Create(params);
    EXPECT_EQ(noRect.GetImageCount(), 0);
    // Index 1, because the entry without images made above still takes index 0. Code that gets an
    // entry must therefore also expect an image count of 0.
    EXPECT_EQ(cache.Cache(CSize(9, 9), noRect), 1);
    EXPECT_EQ(cache.Get(1)->GetCount(), 0);
}

TEST_F(BitmapCacheTest, MirroredRendererIsCachedUnmirrored) {
    ASSERT_TRUE(m_renderer.Mirror());
    CRuzaBitmapCache cache;
    // The entry has the image's own 4 x 4 size, so no stretching blurs where the white column
    // lies.
    cache.Cache(CSize(4, 4), m_renderer);
    EXPECT_TRUE(m_renderer.IsMirror()) << "left mirrored afterwards";
    CRuzaBitmapCache::CBitmapCacheItem* item = cache.Get(0);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->IsMirror());
    Canvas canvas(20, 10);
    // Draw copies the cached image as it is, also when the entry is marked as mirrored; DrawSides
    // below is the call that swaps the sides.
    item->Draw(canvas.DC(), CRect(0, 0, 4, 4), 0);
    EXPECT_EQ(canvas.At(0, 2), RGB(255, 255, 255)) << "the white column stays on the left";
    // Three parts of a mirrored entry: the left piece from the right edge.
    canvas.DC()->FillSolidRect(0, 0, 20, 10, kCanvas);
    // The target is 12 wide with one-pixel sides, so the white column, the image's left piece,
    // lands at x = 11 and the plain right piece at x = 0.
    item->DrawSides(canvas.DC(), CRect(0, 0, 12, 4), 1, 1, 0);
    EXPECT_EQ(canvas.At(0, 2), kStateColours[0]);
    EXPECT_EQ(canvas.At(11, 2), RGB(255, 255, 255));
}

TEST_F(BitmapCacheTest, ThreePartGeometry) {
    CRuzaBitmapCache cache;
    cache.CacheForHeight(4, m_renderer);
    CRuzaBitmapCache::CBitmapCacheItem* item = cache.Get(0);
    ASSERT_NE(item, nullptr);
    struct Case {
        const char* name;
        int left, right;
        // Expected colours at x = 0, 15 and 29 of a target 30 wide. Without sides the 4 columns
        // stretch to about 7 pixels each, so x = 0 is white and x = 15 already green. With sides
        // of 9 the left piece is cut to the 4 columns there are, and nothing is left to draw at 15
        // or 29.
        COLORREF at0, atMiddle, atEnd;
    } cases[] = {
        {"white left column kept, middle stretched", 1, 1, RGB(255, 255, 255), kStateColours[2], kStateColours[2]},
        {"no sides: all stretched", 0, 0, RGB(255, 255, 255), kStateColours[2], kStateColours[2]},
        // Our own guard: widths wider than the image are cut to it.
        {"sides wider than the image", 9, 9, RGB(255, 255, 255), kCanvas, kCanvas},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(40, 10);
        item->DrawSides(canvas.DC(), CRect(0, 0, 30, 4), c.left, c.right, 2);
        EXPECT_EQ(canvas.At(0, 2), c.at0);
        EXPECT_EQ(canvas.At(15, 2), c.atMiddle);
        EXPECT_EQ(canvas.At(29, 2), c.atEnd);
        EXPECT_EQ(canvas.At(30, 2), kCanvas) << "nothing outside";
        EXPECT_EQ(canvas.At(15, 4), kCanvas) << "the height is not stretched";
    }
}

TEST_F(BitmapCacheTest, ResetEmptiesTheLooksCaches) {
    LookProbe* look = Activate();
    look->m_ribbonCaches.m_cacheRibbonBtnGroup_S.Cache(CSize(10, 10), m_renderer);
    look->m_ribbon.m_ctrlRibbonContextCategory[3].m_cacheBack.Cache(CSize(10, 10), m_renderer);
    // One cache filled above sits directly in a group and the other inside an array element, so a
    // reset that misses the nested ones fails here.
    look->OnUpdateSystemColors();
    EXPECT_EQ(look->m_ribbonCaches.m_cacheRibbonBtnGroup_S.GetCount(), 0);
    EXPECT_EQ(look->m_ribbon.m_ctrlRibbonContextCategory[3].m_cacheBack.GetCount(), 0);
}

// The renderer keeps a style's pieces inside the image and draws nothing
// for a state its bitmap does not hold; pieces that fit draw as before.
TEST_F(BitmapCacheTest, RendererGuardsGeometryAndStates) {
    struct Case {
        const char* name;
        CRect corners;
        CRect interior;
        // The bitmap holds states 0 to 2, so 3 is the first one missing. For 0x7FFFFFFF the row
        // offset, state times 4, no longer fits in 32 bits, which a guard on the product alone
        // could miss.
        UINT state;
        BOOL drawn;
    } cases[] = {
        {"fitting pieces", CRect(1, 1, 1, 1), CRect(), 1, TRUE},
        {"corners past the image", CRect(3, 3, 9, 9), CRect(), 0, TRUE},
        {"huge corners", CRect(100000, 100000, 100000, 100000), CRect(), 0, TRUE},
        {"interior outside the image", CRect(1, 1, 1, 1), CRect(-50, -50, 50, 50), 0, TRUE},
        {"state past the bitmap", CRect(1, 1, 1, 1), CRect(), 3, FALSE},
        {"state far past the bitmap", CRect(1, 1, 1, 1), CRect(), 0x7FFFFFFF, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRuzaControlRenderer renderer;
        CRuzaControlRendererParams params(m_bitmap, kRendererNoColor, CRect(0, 0, 4, 4), c.corners, CRect(),
                                          c.interior);
        ASSERT_TRUE(renderer.Create(params));
        // The geometry as the renderer keeps it after Create, not as the case gave it: corners of
        // 100000 on each side must come back with sums of at most 4.
        const CRuzaControlRendererParams& used = renderer.GetParams();
        EXPECT_LE(used.m_rectCorners.left + used.m_rectCorners.right, 4);
        EXPECT_LE(used.m_rectCorners.top + used.m_rectCorners.bottom, 4);
        // An interior may be empty; otherwise it has to overlap the image, and the two checks
        // below keep its left and right edges inside.
        EXPECT_TRUE(CRect(0, 0, 4, 4).IntersectRect(CRect(0, 0, 4, 4), used.m_rectInter) ||
                    used.m_rectInter.IsRectEmpty());
        EXPECT_GE(used.m_rectInter.left, 0);
        EXPECT_LE(used.m_rectInter.right, 4);
        Canvas canvas(30, 30);
        renderer.Draw(canvas.DC(), CRect(5, 5, 25, 25), c.state);
        bool any = false;
        // Reads all 900 pixels: outside the 20 x 20 target the canvas must be untouched, and
        // inside a drawn pixel may only have the state's colour or white, so a piece taken from a
        // neighbouring state shows up.
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x) {
                const COLORREF p = canvas.At(x, y);
                if (x < 5 || y < 5 || x >= 25 || y >= 25) {
                    EXPECT_EQ(p, kCanvas) << x << "," << y;
                } else if (p != kCanvas) {
                    any = true;
                    // Only pixels of the state's own image.
                    EXPECT_TRUE(p == kStateColours[c.state % 3] || p == RGB(255, 255, 255)) << x << "," << y;
                }
            }
        // A state the bitmap holds must leave at least one drawn pixel, a missing one none at all.
        EXPECT_EQ(any, (bool)c.drawn);
    }
}

}  // namespace
}  // namespace lookstest
