// Icons, DrawState and image lists.
#include "gdi_fixture.h"

namespace {

// A 4x4 32-bit top-down DIB section with the given pixels.
HBITMAP IconDib(int w, int h, const std::vector<uint32_t>& px) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP b = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    memcpy(bits, px.data(), px.size() * 4);
    return b;
}

// A monochrome mask: '#' opaque (0), '.' transparent (1).
HBITMAP Mask(int w, const char* rows) {
    std::string s(rows);
    int h = (int)s.size() / w;
    HBITMAP m = CreateBitmap(w, h, 1, 1, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ o = SelectObject(dc, m);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) SetPixelV(dc, x, y, s[(size_t)(y * w + x)] == '.' ? W : K);
    SelectObject(dc, o);
    DeleteDC(dc);
    return m;
}

// An icon of a colour DIB of the pixels and a mask of the rows (as Mask
// takes them); the icon and both bitmaps go at the end of the scope.
struct IconOfPixels {
    HBITMAP color;
    HBITMAP mask;
    HICON handle = nullptr;
    IconOfPixels(int w, int h, const std::vector<uint32_t>& px, const char* maskRows)
        : color(IconDib(w, h, px)), mask(Mask(w, maskRows)) {
        ICONINFO ii{TRUE, 0, 0, mask, color};
        handle = CreateIconIndirect(&ii);
    }
    ~IconOfPixels() {
        DestroyIcon(handle);
        DeleteObject(color);
        DeleteObject(mask);
    }
    IconOfPixels(const IconOfPixels&) = delete;
    IconOfPixels& operator=(const IconOfPixels&) = delete;
};
}  // namespace

TEST(Icons, MaskAndXorRules) {
    // Opaque left half in red; transparent right half, one pixel of which
    // inverts the screen (mask 1, colour white).
    std::vector<uint32_t> col(16, 0x00FF0000);
    for (int y = 0; y < 4; ++y) col[(size_t)y * 4 + 2] = col[(size_t)y * 4 + 3] = 0;
    col[3] = 0x00FFFFFF;
    HBITMAP color = IconDib(4, 4, col);
    HBITMAP mask = Mask(4, "##..##..##..##..");
    ICONINFO ii{TRUE, 0, 0, mask, color};
    HICON icon = CreateIconIndirect(&ii);
    ASSERT_NE(icon, nullptr);
    DeleteObject(color);
    DeleteObject(mask);  // the icon keeps its own copies
    Canvas c(8, 8, B);
    EXPECT_TRUE(DrawIconEx(c.dc, 1, 1, icon, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(c.At(1, 1), R);
    EXPECT_EQ(c.At(3, 1), B);
    EXPECT_EQ(c.At(4, 1), RGB(255, 255, 0));  // blue inverted
    EXPECT_EQ(c.At(0, 0), B);
    // Scaled to twice the size.
    c.Fill(B);
    DrawIconEx(c.dc, 0, 0, icon, 8, 8, 0, nullptr, DI_NORMAL);
    EXPECT_EQ(c.Count(R), 32);
    // GetIconInfo hands out copies the caller deletes.
    ICONINFO out{};
    ASSERT_TRUE(GetIconInfo(icon, &out));
    BITMAP bm;
    GetObject(out.hbmColor, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmWidth, 4);
    EXPECT_TRUE(out.fIcon);
    EXPECT_EQ(out.xHotspot, 2u);
    DeleteObject(out.hbmColor);
    DeleteObject(out.hbmMask);
    EXPECT_FALSE(DeleteObject(icon));  // icons go with DestroyIcon
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_FALSE(DestroyIcon(icon));
}

TEST(Icons, ARightToLeftDCMirrorsIconsUnlessAskedNotTo) {
    const IconOfPixels icon(4, 1, {0x00FF0000, 0x0000FF00, 0x0000FF00, 0x0000FF00}, "####");
    struct Case {
        DWORD layout;
        UINT flags;
        bool mirrored;
    };
    const Case cases[] = {
        {0, DI_NORMAL, false},
        {0, DI_NORMAL | DI_NOMIRROR, false},
        {LAYOUT_RTL, DI_NORMAL, true},
        {LAYOUT_RTL, DI_NORMAL | DI_NOMIRROR, false},
        {LAYOUT_RTL | LAYOUT_BITMAPORIENTATIONPRESERVED, DI_NORMAL, false},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.layout * 100 + t.flags);
        Canvas c(8, 1, B);
        SetLayout(c.dc, t.layout);
        ASSERT_TRUE(DrawIconEx(c.dc, 2, 0, icon.handle, 0, 0, 0, nullptr, t.flags));
        SetLayout(c.dc, 0);
        // The four drawn pixels, left to right on the device.
        std::vector<COLORREF> drawn;
        for (int x = 0; x < 8; ++x)
            if (c.At(x, 0) != B) drawn.push_back(c.At(x, 0));
        ASSERT_EQ(drawn.size(), 4u);
        EXPECT_EQ(drawn.front() == R, !t.mirrored);
        EXPECT_EQ(drawn.back() == R, t.mirrored);
    }
}

TEST(Icons, AlphaIconsBlend) {
    // The mask is ignored when the colour has alpha.
    const IconOfPixels icon(4, 1, {0xFFFF0000, 0x80FF0000, 0x00FF0000, 0xFF00FF00}, "....");
    Canvas c(4, 1, B);
    DrawIconEx(c.dc, 0, 0, icon.handle, 0, 0, 0, nullptr, DI_NORMAL);
    EXPECT_EQ(c.At(0, 0), R);
    EXPECT_EQ(c.At(1, 0), RGB(128, 0, 127));
    EXPECT_EQ(c.At(2, 0), B);
    EXPECT_EQ(c.At(3, 0), G);
}

// Drawn onto a zeroed 32-bit DIB section, an icon leaves its alpha in the
// pixels as a blend over them does: opaque pixels 255, the rest their own.
TEST(Icons, AnAlphaIconLeavesItsAlphaInA32BitDib) {
    const IconOfPixels icon(4, 1, {0xFFFF0000, 0x80FF0000, 0x00FF0000, 0xFF00FF00}, "....");
    struct Way {
        const char* name;
        bool state;
    } ways[] = {{"DrawIconEx", false}, {"DrawState", true}};
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        HBITMAP target = IconDib(4, 1, {0, 0, 0, 0});
        DIBSECTION ds{};
        ASSERT_EQ(GetObject(target, sizeof(ds), &ds), (int)sizeof(ds));
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, target);
        if (way.state)
            DrawState(dc, nullptr, nullptr, (LPARAM)icon.handle, 0, 0, 0, 4, 1, DST_ICON);
        else
            DrawIconEx(dc, 0, 0, icon.handle, 4, 1, 0, nullptr, DI_NORMAL);
        GdiFlush();
        const uint32_t* px = static_cast<const uint32_t*>(ds.dsBm.bmBits);
        EXPECT_EQ(px[0], 0xFFFF0000u);
        EXPECT_EQ(px[1], 0x80800000u);
        EXPECT_EQ(px[2], 0x00000000u);
        EXPECT_EQ(px[3], 0xFF00FF00u);
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(target);
    }
}

TEST(ImageLists, AddMaskedDrawStylesAndIcons) {
    // Two 2x2 images side by side; magenta is the mask colour.
    const uint32_t M = 0x00FF00FF;
    std::vector<uint32_t> strip = {0x00FF0000, M, 0x0000FF00, 0x0000FF00,  //
                                   M, 0x00FF0000, 0x0000FF00, M};
    HBITMAP bmp = IconDib(4, 2, strip);
    HIMAGELIST il = ImageList_Create(2, 2, ILC_COLOR24 | ILC_MASK, 2, 2);
    EXPECT_EQ(ImageList_AddMasked(il, bmp, RGB(255, 0, 255)), 0);
    EXPECT_EQ(ImageList_GetImageCount(il), 2);
    int cx, cy;
    ImageList_GetIconSize(il, &cx, &cy);
    EXPECT_EQ(cx, 2);

    Canvas c(4, 2, B);
    EXPECT_TRUE(ImageList_Draw(il, 0, c.dc, 0, 0, ILD_TRANSPARENT));
    EXPECT_EQ(c.Picture(R, RECT{0, 0, 2, 2}), "#.\n.#\n");
    EXPECT_EQ(c.At(1, 0), B);
    // A background colour fills the masked pixels unless drawn transparent.
    ImageList_SetBkColor(il, W);
    ImageList_Draw(il, 1, c.dc, 2, 0, ILD_NORMAL);
    EXPECT_EQ(c.At(3, 1), W);
    EXPECT_EQ(c.At(2, 1), G);
    // The mask alone.
    ImageList_Draw(il, 1, c.dc, 0, 0, ILD_MASK);
    EXPECT_EQ(c.Picture(W, RECT{0, 0, 2, 2}), "..\n.#\n");
    // ILD_ROP blits the colour image with the operation.
    c.Fill(RGB(0, 255, 255));
    IMAGELISTDRAWPARAMS p{};
    p.cbSize = sizeof(p);
    p.himl = il;
    p.i = 1;
    p.hdcDst = c.dc;
    p.fStyle = ILD_ROP;
    p.dwRop = SRCAND;
    p.rgbBk = p.rgbFg = CLR_DEFAULT;
    EXPECT_TRUE(ImageList_DrawIndirect(&p));
    EXPECT_EQ(c.At(0, 0), G);  // green AND cyan
    EXPECT_EQ(c.At(1, 1), K);  // masked pixel stored black

    IMAGEINFO info;
    ASSERT_TRUE(ImageList_GetImageInfo(il, 1, &info));
    EXPECT_EQ(info.rcImage, (RECT{2, 0, 4, 2}));
    EXPECT_EQ(GetObjectType(info.hbmImage), (DWORD)OBJ_BITMAP);
    EXPECT_EQ(GetObjectType(info.hbmMask), (DWORD)OBJ_BITMAP);

    HICON icon = ImageList_GetIcon(il, 0, 0);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(ImageList_AddIcon(il, icon), 2);
    c.Fill(B);
    ImageList_Draw(il, 2, c.dc, 0, 0, ILD_TRANSPARENT);
    EXPECT_EQ(c.Picture(R, RECT{0, 0, 2, 2}), "#.\n.#\n");
    DestroyIcon(icon);
    EXPECT_TRUE(ImageList_Remove(il, 0));
    EXPECT_EQ(ImageList_GetImageCount(il), 2);
    EXPECT_TRUE(ImageList_RemoveAll(il));
    EXPECT_EQ(ImageList_GetImageCount(il), 0);
    EXPECT_TRUE(ImageList_Destroy(il));
    DeleteObject(bmp);
}

TEST(ImageLists, Colour32KeepsAlphaAndBlendsSelection) {
    std::vector<uint32_t> px = {0xFFFF0000, 0x00000000, 0x80FF0000, 0xFF0000FF};
    HBITMAP bmp = IconDib(2, 2, px);
    HIMAGELIST il = ImageList_Create(2, 2, ILC_COLOR32 | ILC_MASK, 1, 1);
    EXPECT_EQ(ImageList_Add(il, bmp, nullptr), 0);
    Canvas c(2, 2, G);
    ImageList_Draw(il, 0, c.dc, 0, 0, ILD_TRANSPARENT);
    EXPECT_EQ(c.At(0, 0), R);
    EXPECT_EQ(c.At(1, 0), G);
    EXPECT_EQ(c.At(0, 1), RGB(128, 127, 0));
    c.Fill(W);
    ImageList_DrawEx(il, 0, c.dc, 0, 0, 0, 0, CLR_NONE, K, ILD_BLEND50);
    EXPECT_EQ(c.At(0, 0), RGB(128, 0, 0));
    ImageList_Destroy(il);
    DeleteObject(bmp);
    CImageList list;
    ASSERT_TRUE(list.Create(16, 16, ILC_COLOR32, 0, 4));
    EXPECT_EQ(CImageList::FromHandle(list.m_hImageList), &list);
}

TEST(DrawStateCall, DisabledBitmapIsEmbossed) {
    std::vector<uint32_t> px(9, 0x00FFFFFF);
    px[4] = 0;  // a black centre pixel on white
    HBITMAP bmp = IconDib(3, 3, px);
    Canvas c(6, 6, B);
    EXPECT_TRUE(DrawState(c.dc, nullptr, nullptr, (LPARAM)bmp, 0, 1, 1, 0, 0, DST_BITMAP | DSS_DISABLED));
    EXPECT_EQ(c.At(2, 2), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(c.At(3, 3), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(c.At(1, 1), B);  // white around the shape is not drawn
    c.Fill(B);
    DrawState(c.dc, nullptr, nullptr, (LPARAM)bmp, 0, 1, 1, 0, 0, DST_BITMAP);
    EXPECT_EQ(c.At(1, 1), W);
    EXPECT_EQ(c.At(2, 2), K);
    DeleteObject(bmp);
}

TEST(ImageLists, OverlaysDrawOnTop) {
    std::vector<uint32_t> px = {0x00FF0000, 0x00FF0000, 0x00FF00FF, 0x0000FF00};  // image 0 red, 1: magenta | green
    HBITMAP bmp = IconDib(4, 1, px);
    HIMAGELIST il = ImageList_Create(2, 1, ILC_COLOR24 | ILC_MASK, 2, 1);
    ImageList_AddMasked(il, bmp, RGB(255, 0, 255));
    EXPECT_TRUE(ImageList_SetOverlayImage(il, 1, 1));
    EXPECT_FALSE(ImageList_SetOverlayImage(il, 1, 16));
    Canvas c(2, 1, B);
    ImageList_Draw(il, 0, c.dc, 0, 0, ILD_TRANSPARENT | INDEXTOOVERLAYMASK(1));
    EXPECT_EQ(c.At(0, 0), R);  // the overlay's masked pixel shows the image
    EXPECT_EQ(c.At(1, 0), G);
    ImageList_Destroy(il);
    DeleteObject(bmp);
}
