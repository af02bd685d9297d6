// Copies of image strips, the exchange with image lists, icons, the
// clipboard and regions, the vertical flip and re-tinting.
#include "StripTestSupport.h"
#include "afx/app.h"
#include "data/strips.h"
#include "res/ruza_smart_docking.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "user/clipboard.h"

#include <future>
#include <string>
#include <thread>
#include <vector>

using namespace striptest;

namespace {

// Puts the clipboard and the message box under the control of the test. Error reports go to
// RecordMessage, which stores the text instead of showing a box that would wait for a user.
class ImageCopiesTest : public StripTest {
protected:
    void SetUp() override {
        StripTest::SetUp();
        TavResetClipboard();
        s_messages.clear();
        m_previousBox = TavSetMessageBoxProc(&RecordMessage);
    }
    // The filter is cleared here as well, since a failed ASSERT leaves a test early, before its
    // own clean-up. The base class comes last, in the reverse order of SetUp.
    void TearDown() override {
        TavSetMessageBoxProc(m_previousBox);
        TavSetClipboardFilter(NULL);
        TavResetClipboard();
        StripTest::TearDown();
    }
    // Static, because the hook is a plain function pointer with no object behind it. It answers
    // IDOK, as if the button had been pressed.
    static int RecordMessage(HWND, LPCTSTR text, LPCTSTR, UINT) {
        s_messages.push_back(text);
        return IDOK;
    }
    // Shared by the tests of the fixture, as the static hook can reach nothing else; SetUp empties
    // it, so counts start at zero in each test.
    static std::vector<std::wstring> s_messages;

private:
    TAVMESSAGEBOXPROC m_previousBox = NULL;
};
std::vector<std::wstring> ImageCopiesTest::s_messages;

constexpr COLORREF kMagenta = RGB(255, 0, 255);

// The image size is set before loading, so that the strip is divided into 16 by 16 images. `add`
// is handed on to Load; the copy test uses it to put two resources into one strip.
void LoadSixteen(CRuzaToolBarImages& strip, UINT id, BOOL add = FALSE) {
    ASSERT_TRUE(strip.SetImageSize(CSize(16, 16)));
    ASSERT_TRUE(strip.Load(id, NULL, add));
}

// A strip of one image of w x 1 pixels made from 32-bit elements (B, G, R, A).
void StripOfElements(CRuzaToolBarImages& strip, const std::vector<DWORD>& elements) {
    void* bits = NULL;
    HBITMAP bitmap = CRuzaDrawManager::CreateBitmap32(CSize((int)elements.size(), 1), &bits);
    // One row of 32-bit pixels has no padding, so the elements can be copied in one block.
    memcpy(bits, elements.data(), elements.size() * 4);
    // The image is as wide as the whole row, which makes the row a single image, and its index is
    // therefore 0.
    strip.SetImageSize(CSize((int)elements.size(), 1));
    ASSERT_EQ(0, strip.AddImage(bitmap, TRUE));
    ::DeleteObject(bitmap);
}

DWORD ElementOf(const CRuzaToolBarImages& strip, int x) {
    // Asking for a DIBSECTION gives the address of the pixels, so the raw alpha and premultiplied
    // colours can be read, which GetPixel would not show. The index is a plain x, so it is meant
    // for strips one row high.
    DIBSECTION ds = {};
    ::GetObject(strip.GetStripBitmap(), sizeof ds, &ds);
    return ((const DWORD*)ds.dsBm.bmBits)[x];
}

}  // namespace

// Hues run from 0 to 1 in a circle. Between 0.05 and 0.95 the plain difference is 0.9, though
// round the circle it is just 0.1; the test fixes the plain difference as the rule.
TEST_F(ImageCopiesTest, RetintMovesOnlyTheBaseHueFamily) {
    // Hue 0.05 (orange) is not near a base of hue 0.95: no wrap-around.
    const COLORREF orange = CRuzaDrawManager::HLSToRGB(0.05, 0.5, 1.0);
    const COLORREF crimson = CRuzaDrawManager::HLSToRGB(0.95, 0.5, 1.0);
    // COLORREF keeps red in its lowest byte, a 32-bit bitmap element keeps blue there, so the
    // channels are taken apart and put back in the other order.
    auto element = [](COLORREF c, int alpha) {
        return (DWORD)alpha << 24 | (DWORD)GetRValue(c) << 16 | (DWORD)GetGValue(c) << 8 | GetBValue(c);
    };
    CRuzaToolBarImages strip;
    StripOfElements(strip, {element(orange, 255), element(crimson, 255), 0u});
    strip.Retint(crimson, RGB(0, 0, 255), FALSE);
    EXPECT_EQ(element(orange, 255), ElementOf(strip, 0));
    const DWORD moved = ElementOf(strip, 1);
    // The colour changes and the alpha stays. The blue and red limits below are loose, since the
    // result passes through a hue conversion with rounding.
    EXPECT_EQ(0xFFu, moved >> 24);
    EXPECT_GT((int)(moved & 0xFF), 200);  // blue now
    EXPECT_LT((int)((moved >> 16) & 0xFF), 60);
    EXPECT_EQ(0u, ElementOf(strip, 2));
}

TEST_F(ImageCopiesTest, RetintOfAnOverfullPixelDoesNotWrap) {
    // Red 150 at alpha 60 is more than a premultiplied pixel can hold:
    // un-premultiplied it stops at 255 and comes back as 60.
    CRuzaToolBarImages strip;
    StripOfElements(strip, {0x3C960000u});
    // Old and new base are the same colour, so any change to the pixel comes from dividing by
    // alpha and multiplying back: 150 * 255 / 60 would be 637, is held at 255, and 255 * 60 / 255
    // gives 60, or 0x3C.
    strip.Retint(RGB(255, 0, 0), RGB(255, 0, 0), FALSE);
    EXPECT_EQ(0x3C3C0000u, ElementOf(strip, 0));
}

TEST_F(ImageCopiesTest, RegionFromImageCutsOutTheTransparentColour) {
    CRuzaToolBarImages strip;
    LoadSixteen(strip, IDB_TEST_STRIP24);
    // A colour that the strip does not contain cuts nothing, so the region is the whole 32 by 16
    // box of two images.
    HRGN none = CRuzaToolBarImages::CreateRegionFromImage(strip.GetStripBitmap(), RGB(1, 2, 3));
    ASSERT_NE(nullptr, none);
    RECT box;
    EXPECT_EQ(SIMPLEREGION, ::GetRgnBox(none, &box));
    EXPECT_EQ(CRect(0, 0, 32, 16), CRect(box));
    ::DeleteObject(none);

    HRGN cut = CRuzaToolBarImages::CreateRegionFromImage(strip.GetStripBitmap(), kMagenta);
    ASSERT_NE(nullptr, cut);
    EXPECT_FALSE(::PtInRegion(cut, 0, 0));
    EXPECT_TRUE(::PtInRegion(cut, 4, 4));
    // x = 27 is column 11 of the second image, the last solid one in this row; column 12, at x =
    // 28, is cut again.
    EXPECT_TRUE(::PtInRegion(cut, 27, 11));
    EXPECT_FALSE(::PtInRegion(cut, 28, 11));
    ::DeleteObject(cut);
    EXPECT_EQ(nullptr, CRuzaToolBarImages::CreateRegionFromImage(NULL, kMagenta));
}

// The region as reading one pixel at a time and cutting each run of the
// colour out of the whole box makes it.
HRGN RegionPixelByPixel(HBITMAP bitmap, COLORREF transparent) {
    BITMAP bm;
    if (bitmap == NULL || ::GetObject(bitmap, sizeof bm, &bm) != (int)sizeof bm) return NULL;
    HRGN region = ::CreateRectRgn(0, 0, bm.bmWidth, bm.bmHeight);
    CDC dc;
    dc.CreateCompatibleDC(NULL);
    HGDIOBJ previous = ::SelectObject(dc.GetSafeHdc(), bitmap);
    // A bitmap that is selected into another DC cannot be selected here. The region is then still
    // the uncut box, which is the result expected of the tested function too.
    if (previous == NULL) return region;
    for (int y = 0; y < bm.bmHeight; ++y)
        for (int x = 0; x < bm.bmWidth; ++x) {
            // The whole COLORREF is compared, flag byte included, so a PALETTERGB value never
            // equals what GetPixel returns.
            if (::GetPixel(dc.GetSafeHdc(), x, y) != transparent) continue;
            // XOR removes the pixel because it lies inside the box and is visited just once; a
            // second visit would put it back.
            HRGN pixel = ::CreateRectRgn(x, y, x + 1, y + 1);
            ::CombineRgn(region, region, pixel, RGN_XOR);
            ::DeleteObject(pixel);
        }
    ::SelectObject(dc.GetSafeHdc(), previous);
    return region;
}

// The first call asks for the size and the second fills the buffer. The rectangles begin after the
// header, at the offset that the header itself gives in dwSize. An empty region gives an empty
// vector.
std::vector<RECT> RectsOf(HRGN region) {
    const DWORD size = ::GetRegionData(region, 0, NULL);
    std::vector<BYTE> data(size);
    if (size == 0 || ::GetRegionData(region, size, (RGNDATA*)data.data()) != size) return {};
    const RGNDATA* rgn = (const RGNDATA*)data.data();
    const RECT* first = (const RECT*)(data.data() + rgn->rdh.dwSize);
    return std::vector<RECT>(first, first + rgn->rdh.nCount);
}

// Turns the list into text, such as (0,0,1,1)(2,1,3,2), so that a failed comparison prints both
// regions in full.
std::string Describe(const std::vector<RECT>& rects) {
    std::string s;
    for (const RECT& r : rects)
        s += "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
             std::to_string(r.bottom) + ")";
    return s;
}

enum class PixelFormat { Device32, Dib32Alpha, Dib24BottomUp, Dib24TopDown, Dib16, Dib8, Dib4, Dib1, Mono };
// How much of the box a case is expected to lose. It is checked apart from the reference region,
// so that both being wrong in the same way would still show.
enum class Cut { None, All, Some };

constexpr COLORREF kInk = RGB(0, 0, 128), kPaper = RGB(200, 200, 200);

// A bitmap of the format from rows of '.' (magenta), '#' (kInk) and 'o'
// (kPaper); the 32-bit one gets a different alpha per column.
HBITMAP BitmapOf(PixelFormat format, const std::vector<std::string>& rows) {
    const int height = (int)rows.size(), width = height > 0 ? (int)rows[0].size() : 0;
    auto colour = [&](int x, int y) {
        const char c = rows[y][x];
        return c == '.' ? kMagenta : c == '#' ? kInk : kPaper;
    };
    // At least one element, so that data() has something to point to even for a picture without
    // pixels.
    std::vector<DWORD> top(std::max(1, width * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const COLORREF c = colour(x, y);
            // Red moves from the low byte of the COLORREF to bits 16 to 23 of the pixel: kInk,
            // RGB(0, 0, 128), becomes 0x00000080.
            top[(size_t)y * width + x] = (DWORD)GetRValue(c) << 16 | (DWORD)GetGValue(c) << 8 | GetBValue(c);
        }
    BITMAPINFO source{};
    source.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    source.bmiHeader.biWidth = width;
    // A negative height means that the first row in memory is the top one, matching the order of
    // the strings.
    source.bmiHeader.biHeight = -height;
    source.bmiHeader.biPlanes = 1;
    source.bmiHeader.biBitCount = 32;
    // These two are device-dependent bitmaps, which have no pixel memory to write to, so they
    // leave through their own path. In the monochrome one the colours are reduced to black and
    // white.
    if (format == PixelFormat::Device32 || format == PixelFormat::Mono) {
        HBITMAP bitmap = ::CreateBitmap(width, height, 1, format == PixelFormat::Mono ? 1 : 32, NULL);
        ::SetDIBits(NULL, bitmap, 0, (UINT)height, top.data(), &source, DIB_RGB_COLORS);
        return bitmap;
    }
    // BITMAPINFO has room for a single colour; this one has the same start and sixteen entries
    // behind the header, enough for the four that are copied in.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[16];
    } info{};
    // Starts from the top-down 32-bit header, so a format below changes just what differs; the
    // bottom-up case also turns the height positive.
    info.header = source.bmiHeader;
    // RGBQUAD is stored blue, green, red, so {128, 0, 0, 0} is kInk. The order of the entries is
    // magenta, ink, paper, black.
    const RGBQUAD table[] = {{255, 0, 255, 0}, {128, 0, 0, 0}, {200, 200, 200, 0}, {0, 0, 0, 0}};
    switch (format) {
    case PixelFormat::Dib24BottomUp: info.header.biBitCount = 24; info.header.biHeight = height; break;
    case PixelFormat::Dib24TopDown: info.header.biBitCount = 24; break;
    case PixelFormat::Dib16: info.header.biBitCount = 16; break;
    case PixelFormat::Dib8: info.header.biBitCount = 8; info.header.biClrUsed = 4; break;
    case PixelFormat::Dib4: info.header.biBitCount = 4; info.header.biClrUsed = 4; break;
    case PixelFormat::Dib1: info.header.biBitCount = 1; info.header.biClrUsed = 2; break;
    default: break;
    }
    memcpy(info.colours, table, sizeof table);
    if (format == PixelFormat::Dib1) info.colours[1] = RGBQUAD{128, 0, 0, 0};  // magenta and ink only
    void* bits = NULL;
    HBITMAP bitmap = ::CreateDIBSection(NULL, (BITMAPINFO*)&info, DIB_RGB_COLORS, &bits, NULL, 0);
    if (bitmap == NULL) return NULL;
    if (format == PixelFormat::Dib32Alpha) {
        // Written straight into the pixels to set the alpha byte. It runs 0, 85, 170, 255 over the
        // first four columns and then 340 & 0xFF = 84, so magenta appears with several alphas and
        // must be cut whatever they are.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                ((DWORD*)bits)[(size_t)y * width + x] = top[(size_t)y * width + x] | (DWORD)((x * 85) & 0xFF) << 24;
    } else {
        ::SetDIBits(NULL, bitmap, 0, (UINT)height, top.data(), &source, DIB_RGB_COLORS);
    }
    return bitmap;
}

// Rows of width x height from a fixed sequence, with long runs of each
// colour and rows repeated now and then, so that bands form.
std::vector<std::string> Scattered(int width, int height, unsigned seed) {
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y) {
        seed = seed * 1103515245u + 12345u;
        // About one row in three repeats the one above. The first row is excluded because there is
        // nothing to repeat yet. The upper bits are used, as the low bits of such a generator have
        // short cycles.
        if (y > 0 && (seed >> 16) % 3 == 0) {
            rows.push_back(rows.back());
            continue;
        }
        std::string row;
        while ((int)row.size() < width) {
            seed = seed * 1103515245u + 12345u;
            const char c = ".#o"[(seed >> 16) % 3];
            // Runs are 1 to 5 pixels long, and two in a row may have the same colour and join into
            // a longer one. The last may overshoot, so the row is cut to its width afterwards.
            row.append(1 + (seed >> 8) % 5, c);
        }
        row.resize(width);
        rows.push_back(row);
    }
    return rows;
}

// Runs the same pictures through many pixel formats and compares the rectangles with those of the
// reference, not just the area covered. The regions must therefore agree in how they are split
// into bands as well.
TEST_F(ImageCopiesTest, RegionFromImageIsTheRegionOfItsPixels) {
    struct Case {
        const char* name;
        PixelFormat format;
        std::vector<std::string> rows;
        COLORREF transparent;
        Cut cut;
    };
    // Rows of 13 pixels: at 24 bits that is 39 bytes, padded to 40 in memory, so code that forgot
    // the padding would drift from one row to the next.
    const std::vector<std::string> edges = {
        ".............",  // transparent top row
        ".###.##o##.#.",
        ".###.##o##.#.",  // the row above again: one band
        ".............",
        ".###.##o##.#.",  // as above the gap: a band of its own
        "#o#o.o#o#o.#o",  // solid at both ends
        ".#..........#",
    };
    // The hardest picture for merging: 4 + 3 + 4 + 3 + 4 = 18 solid pixels, none sharing an edge
    // with another, so no two can join into one rectangle.
    const std::vector<std::string> checker = {"#.#.#.#", ".#.#.#.", "#.#.#.#", ".#.#.#.", "#.#.#.#"};
    const std::vector<Case> cases = {
        {"all transparent", PixelFormat::Device32, {".....", ".....", "....."}, kMagenta, Cut::All},
        {"all solid", PixelFormat::Device32, {"#o#o#", "o#o#o", "#####"}, kMagenta, Cut::None},
        {"checkerboard", PixelFormat::Device32, checker, kMagenta, Cut::Some},
        {"1x1 transparent", PixelFormat::Device32, {"."}, kMagenta, Cut::All},
        {"1x1 solid", PixelFormat::Device32, {"#"}, kMagenta, Cut::None},
        {"edges, odd width", PixelFormat::Device32, edges, kMagenta, Cut::Some},
        {"edges, 32-bit with alpha", PixelFormat::Dib32Alpha, edges, kMagenta, Cut::Some},
        {"edges, 24-bit bottom-up", PixelFormat::Dib24BottomUp, edges, kMagenta, Cut::Some},
        {"edges, 24-bit top-down", PixelFormat::Dib24TopDown, edges, kMagenta, Cut::Some},
        {"scattered, 24-bit bottom-up", PixelFormat::Dib24BottomUp, Scattered(35, 21, 3), kMagenta, Cut::Some},
        {"edges, 16-bit", PixelFormat::Dib16, edges, kMagenta, Cut::Some},
        {"edges, 8-bit palette", PixelFormat::Dib8, edges, kMagenta, Cut::Some},
        {"edges, 4-bit palette", PixelFormat::Dib4, edges, kMagenta, Cut::Some},
        {"checkerboard, 1-bit palette", PixelFormat::Dib1, checker, kMagenta, Cut::Some},
        {"checkerboard, monochrome, white cut", PixelFormat::Mono, checker, RGB(255, 255, 255), Cut::Some},
        {"edges, another colour cut", PixelFormat::Device32, edges, kPaper, Cut::Some},
        {"edges, a palette colour is not a pixel", PixelFormat::Device32, edges, PALETTERGB(255, 0, 255), Cut::None},
        {"scattered", PixelFormat::Device32, Scattered(37, 23, 7), kMagenta, Cut::Some},
        {"scattered, 32-bit with alpha", PixelFormat::Dib32Alpha, Scattered(31, 19, 11), kMagenta, Cut::Some},
        {"scattered, 8-bit palette", PixelFormat::Dib8, Scattered(29, 17, 5), kMagenta, Cut::Some},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HBITMAP bitmap = BitmapOf(c.format, c.rows);
        ASSERT_NE(nullptr, bitmap);
        HRGN expected = RegionPixelByPixel(bitmap, c.transparent);
        HRGN region = CRuzaToolBarImages::CreateRegionFromImage(bitmap, c.transparent);
        ASSERT_NE(nullptr, region);
        const std::vector<RECT> rects = RectsOf(region);
        // A region lists its rectangles from top to bottom and, within a band, from left to right,
        // so equal regions give equal text.
        EXPECT_EQ(Describe(RectsOf(expected)), Describe(rects));
        const CRect whole(0, 0, (int)c.rows[0].size(), (int)c.rows.size());
        switch (c.cut) {
        case Cut::None: EXPECT_EQ(Describe({whole}), Describe(rects)); break;
        case Cut::All: EXPECT_TRUE(rects.empty()); break;
        // More than one rectangle proves that something was cut out of the middle or the edges,
        // and that the comparison above was not between two plain boxes.
        case Cut::Some: EXPECT_GT(rects.size(), 1u); break;
        }
        ::DeleteObject(expected);
        ::DeleteObject(region);
        ::DeleteObject(bitmap);
    }
}

TEST_F(ImageCopiesTest, RegionFromImageOfMarkersAndOfBitmapsItCannotRead) {
    // The smart-docking markers as their windows load them.
    for (UINT id : {IDB_RUZA_SD_LEFT, IDB_RUZA_SD_RIGHT, IDB_RUZA_SD_TOP, IDB_RUZA_SD_BOTTOM, IDB_RUZA_SD_CENTRE}) {
        SCOPED_TRACE(id);
        CRuzaToolBarImages marker;
        ASSERT_TRUE(marker.Load(id));
        marker.SetSingleImage();
        HRGN expected = RegionPixelByPixel(marker.GetStripBitmap(), kMagenta);
        HRGN region = CRuzaToolBarImages::CreateRegionFromImage(marker.GetStripBitmap(), kMagenta);
        const std::vector<RECT> rects = RectsOf(region);
        // Guards against an empty comparison: were the marker to load without magenta, both
        // regions would be the same whole box and would still match.
        EXPECT_GT(rects.size(), 1u);
        EXPECT_EQ(Describe(RectsOf(expected)), Describe(rects));
        ::DeleteObject(expected);
        ::DeleteObject(region);
    }
    // The default bitmap that a bitmap of no size is.
    HBITMAP none = ::CreateBitmap(0, 0, 1, 32, NULL);
    // That bitmap is a single monochrome pixel. Trying both black and white covers the case in
    // which it is cut and the one in which it stays.
    for (COLORREF transparent : {RGB(0, 0, 0), RGB(255, 255, 255)}) {
        HRGN expected = RegionPixelByPixel(none, transparent);
        HRGN region = CRuzaToolBarImages::CreateRegionFromImage(none, transparent);
        EXPECT_EQ(Describe(RectsOf(expected)), Describe(RectsOf(region)));
        ::DeleteObject(expected);
        ::DeleteObject(region);
    }
    // Held by another DC, the pixels cannot be read: the box stays whole.
    HBITMAP bitmap = BitmapOf(PixelFormat::Device32, {"#..", "..#"});
    CDC holder;
    ASSERT_TRUE(holder.CreateCompatibleDC(NULL));
    // A bitmap can be selected into one DC at a time, so holding it here keeps the tested function
    // from selecting it.
    HGDIOBJ previous = ::SelectObject(holder.GetSafeHdc(), bitmap);
    ASSERT_NE(nullptr, previous);
    HRGN region = CRuzaToolBarImages::CreateRegionFromImage(bitmap, kMagenta);
    EXPECT_EQ(Describe({CRect(0, 0, 3, 2)}), Describe(RectsOf(region)));
    ::DeleteObject(region);
    ::SelectObject(holder.GetSafeHdc(), previous);
    // Once released, the same bitmap is read normally, and its two solid corners are all that
    // remains of the 3 by 2 box.
    region = CRuzaToolBarImages::CreateRegionFromImage(bitmap, kMagenta);
    EXPECT_EQ(Describe({CRect(0, 0, 1, 1), CRect(2, 1, 3, 2)}), Describe(RectsOf(region)));
    ::DeleteObject(region);
    ::DeleteObject(bitmap);
}

TEST_F(ImageCopiesTest, CopyToReplacesTheDestinationAndKeepsResourceIds) {
    CRuzaToolBarImages source;
    LoadSixteen(source, IDB_TEST_STRIP24, TRUE);
    LoadSixteen(source, IDB_TEST_STRIP24_SECOND, TRUE);
    source.SetTransparentColor(kMagenta);
    CRuzaToolBarImages dest;
    // The destination starts with another strip, so that the count of 3 below shows replacement
    // and not addition.
    LoadSixteen(dest, IDB_TEST_STRIP4);
    ASSERT_TRUE(source.CopyTo(dest));
    EXPECT_EQ(3, dest.GetCount());
    EXPECT_EQ(kMagenta, dest.GetTransparentColor());
    // The first resource brought two images, so the second one begins at index 2. The copy has to
    // carry this table along with the pixels.
    EXPECT_EQ(2, dest.GetResourceOffset(IDB_TEST_STRIP24_SECOND));
    // Different handles: the copy has a bitmap of its own, and changing one strip leaves the other
    // as it is.
    EXPECT_NE(source.GetStripBitmap(), dest.GetStripBitmap());
    ASSERT_TRUE(dest.SmoothResize(2.0));
    // Scaling the copy up and back again must end at the original size and count, so the copy can
    // be scaled like a strip that was loaded.
    dest.ResetScale();
    EXPECT_EQ(3, dest.GetCount());
    EXPECT_EQ(CSize(16, 16), dest.GetImageSize());

    CRuzaToolBarImages view;
    source.CopySharedTo(view);
    // A strip that merely shares the images of another is refused as a destination.
    EXPECT_FALSE(source.CopyTo(view));
}

// Runs one strip with an alpha channel and one with a transparent colour through the same steps,
// as the two carry transparency in different ways but must look alike once drawn.
TEST_F(ImageCopiesTest, IconsAndImageListsKeepTransparency) {
    CRuzaToolBarImages alpha;
    LoadSixteen(alpha, IDB_TEST_STRIP32);
    CRuzaToolBarImages masked;
    LoadSixteen(masked, IDB_TEST_STRIP24);
    masked.SetTransparentColor(kMagenta);
    // The strip has images 0 and 1, so 2 is the first index past the end; it and -1 give null.
    EXPECT_EQ(nullptr, alpha.ExtractIcon(2));
    EXPECT_EQ(nullptr, alpha.ExtractIcon(-1));

    struct Case {
        CRuzaToolBarImages* strip;
        COLORREF inside;
    } cases[] = {{&alpha, RGB(255, 0, 0)}, {&masked, RGB(0, 0, 0)}};
    for (const Case& c : cases) {
        HICON icon = c.strip->ExtractIcon(0);
        ASSERT_NE(nullptr, icon);
        Canvas fromIcon(16, 16);
        ::DrawIconEx(fromIcon.Dc()->GetSafeHdc(), 0, 0, icon, 16, 16, 0, NULL, DI_NORMAL);
        EXPECT_EQ(c.inside, fromIcon.At(6, 6));
        // The background still shows at a transparent point. Together with the solid point before
        // it, this tells a working mask from an icon that drew nothing or a full square.
        EXPECT_EQ(kSentinel, fromIcon.At(0, 8));
        ::DestroyIcon(icon);

        CImageList list;
        ASSERT_TRUE(c.strip->ExportToImageList(list));
        EXPECT_EQ(2, list.GetImageCount());
        Canvas fromList(16, 16);
        list.Draw(fromList.Dc(), 0, CPoint(0, 0), ILD_NORMAL);
        EXPECT_EQ(c.inside, fromList.At(6, 6));
        EXPECT_EQ(kSentinel, fromList.At(0, 8));

        // The way back from the image list: the new strip takes both the number of images and
        // their size from the list, with no size set beforehand.
        CRuzaToolBarImages rebuilt;
        ASSERT_TRUE(rebuilt.CreateFromImageList(list));
        EXPECT_EQ(2, rebuilt.GetCount());
        EXPECT_EQ(CSize(16, 16), rebuilt.GetImageSize());
    }
}

TEST_F(ImageCopiesTest, CopyImageToClipboardPutsTheImageOnAFaceColouredGround) {
    CRuzaToolBarImages strip;
    LoadSixteen(strip, IDB_TEST_STRIP24);
    strip.SetTransparentColor(kMagenta);
    ASSERT_TRUE(strip.CopyImageToClipboard(0));
    // A message would mean a reported failure, so success has to be silent.
    EXPECT_TRUE(s_messages.empty());
    ASSERT_TRUE(::OpenClipboard(NULL));
    // The handle belongs to the clipboard. It is read here but not deleted, and it is taken out of
    // the DC before the clipboard is closed.
    HBITMAP copied = (HBITMAP)::GetClipboardData(CF_BITMAP);
    ASSERT_NE(nullptr, copied);
    HDC dc = ::CreateCompatibleDC(NULL);
    HGDIOBJ old = ::SelectObject(dc, copied);
    EXPECT_EQ(RGB(0, 0, 0), ::GetPixel(dc, 6, 6));
    // The corner is magenta in the strip. A plain bitmap on the clipboard carries no transparent
    // colour, so the face colour must already be painted in.
    EXPECT_EQ(Face(), ::GetPixel(dc, 0, 0));
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::CloseClipboard();
}

TEST_F(ImageCopiesTest, ClipboardFailuresAreReportedAndFreeTheBitmap) {
    CRuzaToolBarImages strip;
    LoadSixteen(strip, IDB_TEST_STRIP24);
    const std::wstring message = L"Toolbar internal error. Please contact your application vendor.";

    // The clipboard refuses the bitmap: it stays ours and is deleted.
    static HANDLE s_refused = NULL;
    TavSetClipboardFilter([](UINT, HANDLE data) -> BOOL {
        s_refused = data;
        return FALSE;
    });
    EXPECT_FALSE(strip.CopyImageToClipboard(0));
    TavSetClipboardFilter(NULL);
    ASSERT_NE(nullptr, s_refused);
    // GetObjectType returns 0 for a handle that no longer names a GDI object, which shows that the
    // refused bitmap was deleted.
    EXPECT_EQ(0u, (UINT)::GetObjectType(s_refused));
    ASSERT_EQ(1u, s_messages.size());
    EXPECT_EQ(message, s_messages[0]);
    ASSERT_TRUE(::OpenClipboard(NULL));  // closed again
    EXPECT_FALSE(::IsClipboardFormatAvailable(CF_BITMAP));
    ::CloseClipboard();

    // Another thread holds the clipboard open.
    std::promise<void> opened, done;
    std::thread holder([&] {
        // EXPECT and not ASSERT, since an early return would skip set_value and leave the main
        // thread waiting.
        EXPECT_TRUE(::OpenClipboard(NULL));
        opened.set_value();
        done.get_future().wait();
        ::CloseClipboard();
    });
    opened.get_future().wait();
    EXPECT_FALSE(strip.CopyImageToClipboard(0));
    done.set_value();
    holder.join();
    // The messages add up over the test: one for the refusal, a second for the busy clipboard and
    // a third for the missing image below.
    EXPECT_EQ(2u, s_messages.size());

    // No image of that index.
    EXPECT_FALSE(strip.CopyImageToClipboard(2));
    EXPECT_EQ(3u, s_messages.size());
}

TEST_F(ImageCopiesTest, MirrorVerticalTurnsEveryImageUpsideDown) {
    CRuzaToolBarImages strip;
    LoadSixteen(strip, IDB_TEST_STRIP32);
    ASSERT_TRUE(strip.MirrorVertical());
    // The half-transparent band moves from the top rows to the bottom rows.
    Canvas canvas(32, 16);
    // Drawing takes place between BeginDraw and EndDraw, which share this scope object; the
    // colours are read after EndDraw.
    CRuzaImageDrawScope scope;
    ASSERT_TRUE(strip.BeginDraw(scope));
    strip.Draw(canvas.Dc(), 0, 0, 0);
    strip.Draw(canvas.Dc(), 16, 0, 1);
    strip.EndDraw(scope);
    EXPECT_EQ(kSentinel, canvas.At(3, 0));
    // The band is half transparent and mixes with the background, so the test asks for any change
    // here and not for an exact colour.
    EXPECT_NE(kSentinel, canvas.At(3, 15));
    EXPECT_EQ(kSentinel, canvas.At(16, 15));
    // The second image is drawn at x = 16, so this is its top left corner: solid blue after the
    // flip, while its bottom row has become empty.
    EXPECT_EQ(RGB(0, 0, 255), canvas.At(16, 0));
    HBITMAP none = NULL;
    // A null bitmap counts as success, since there is nothing to turn.
    EXPECT_TRUE(CRuzaToolBarImages::MirrorBitmapVertical(none, 16));
    // A separate copy, so that the call below does not touch the bitmap the strip is using; it is
    // deleted here.
    HBITMAP strip24 = CRuzaToolBarImages::CopyBitmap(strip.GetStripBitmap());
    EXPECT_FALSE(CRuzaToolBarImages::MirrorBitmapVertical(strip24, 0));
    ::DeleteObject(strip24);
}
