// Right-to-left DCs (SetLayout LAYOUT_RTL): drawing mirrored about the
// bitmap's width, pixels, lines, text, clipping and blits with and without
// LAYOUT_BITMAPORIENTATIONPRESERVED.
#include "gdi_fixture.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);

// The columns of row y that are not white.
std::vector<int> InkColumns(const Canvas& c, int y) {
    // The scan runs left to right, so the result is in ascending order and can be compared whole
    // with a literal list or with another canvas's row. A blank row gives an empty vector. At
    // counts columns from the bitmap's left edge whatever the DC's layout, which is what makes the
    // mirroring visible.
    std::vector<int> cols;
    for (int x = 0; x < c.w; ++x)
        if (c.At(x, y) != kWhite) cols.push_back(x);
    return cols;
}

TEST(Layout, SetLayoutAnswersTheOldLayout) {
    Canvas c(20, 10);
    EXPECT_EQ(GetLayout(c.dc), 0u);
    EXPECT_EQ(SetLayout(c.dc, LAYOUT_RTL), 0u);
    EXPECT_EQ(SetLayout(c.dc, LAYOUT_RTL | LAYOUT_BITMAPORIENTATIONPRESERVED), (DWORD)LAYOUT_RTL);
    EXPECT_EQ(GetLayout(c.dc), (DWORD)(LAYOUT_RTL | LAYOUT_BITMAPORIENTATIONPRESERVED));
    // Saved and restored with the DC's state.
    const int saved = SaveDC(c.dc);
    // Clearing the layout here means that the flags read after RestoreDC can have come from
    // nowhere but the saved state.
    SetLayout(c.dc, 0);
    RestoreDC(c.dc, saved);
    EXPECT_EQ(GetLayout(c.dc), (DWORD)(LAYOUT_RTL | LAYOUT_BITMAPORIENTATIONPRESERVED));
    // Failure has to be GDI_ERROR and not 0, because 0 is the valid answer for a left-to-right DC.
    EXPECT_EQ(SetLayout(nullptr, LAYOUT_RTL), GDI_ERROR);
}

TEST(Layout, ShapesPixelsAndLinesAreMirroredAboutTheBitmapWidth) {
    Canvas c(20, 10);
    SetLayout(c.dc, LAYOUT_RTL);
    HBRUSH red = CreateSolidBrush(kRed);
    const RECT left{0, 0, 5, 2};
    // A logical pixel x lands in column 19 - x of the 20 wide canvas, so 0..4 become 19 down to
    // 15.
    FillRect(c.dc, &left, red);
    EXPECT_EQ(InkColumns(c, 0), (std::vector<int>{15, 16, 17, 18, 19}));

    SetPixel(c.dc, 0, 3, kRed);
    SetPixel(c.dc, 7, 3, kRed);
    EXPECT_EQ(InkColumns(c, 3), (std::vector<int>{12, 19}));
    // GetPixel takes logical coordinates like SetPixel: 7 reads column 12, which is red, and 8
    // reads column 11, its untouched neighbour.
    EXPECT_EQ(GetPixel(c.dc, 7, 3), kRed);
    EXPECT_EQ(GetPixel(c.dc, 8, 3), kWhite);

    // A line from x 2 to x 6 draws logical columns 2..5.
    HGDIOBJ oldPen = SelectObject(c.dc, CreatePen(PS_SOLID, 1, kRed));
    MoveToEx(c.dc, 2, 5, nullptr);
    // The excluded end point is the logical one, 6, so column 13 stays white. Leaving out the
    // other end after mirroring would shift the run by one.
    LineTo(c.dc, 6, 5);
    EXPECT_EQ(InkColumns(c, 5), (std::vector<int>{14, 15, 16, 17}));
    // The inner call puts the old pen back and answers the red one, so the pen is deleted after it
    // has left the DC and needs no variable of its own.
    DeleteObject(SelectObject(c.dc, oldPen));

    // Logical and device points convert both ways.
    POINT p{3, 4};
    // The point goes to 20 - 3 = 17, whereas the pixel at 3 goes to column 16: a point is mirrored
    // as an edge, a pixel as the cell between two edges.
    LPtoDP(c.dc, &p, 1);
    EXPECT_EQ(p.x, 17);
    DPtoLP(c.dc, &p, 1);
    EXPECT_EQ(p.x, 3);
    DeleteObject(red);
}

TEST(Layout, ClipRectanglesAndRegionsAreLogical) {
    Canvas c(20, 4);
    SetLayout(c.dc, LAYOUT_RTL);
    HBRUSH red = CreateSolidBrush(kRed);
    const RECT all{0, 0, 20, 4};
    // The clip is given and read back in logical coordinates, 0 to 4, yet it keeps ink in columns
    // 16 to 19. Filling the whole canvas below makes the ink show exactly what the clip lets
    // through.
    IntersectClipRect(c.dc, 0, 0, 4, 4);
    RECT box{};
    GetClipBox(c.dc, &box);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, 4);
    FillRect(c.dc, &all, red);
    EXPECT_EQ(InkColumns(c, 1), (std::vector<int>{16, 17, 18, 19}));

    c.Fill(kWhite);
    HRGN rgn = CreateRectRgn(2, 0, 5, 4);
    // The region replaces the earlier clip rectangle and is not intersected with it: column 15 is
    // logical 4, which the old clip of 0 to 4 shut out.
    SelectClipRgn(c.dc, rgn);
    FillRect(c.dc, &all, red);
    EXPECT_EQ(InkColumns(c, 1), (std::vector<int>{15, 16, 17}));
    // GetClipRgn fills an existing region, so an empty one is made for it first. Comparing it with
    // rgn shows that the clip comes back in logical coordinates and not as the mirrored columns.
    HRGN back = CreateRectRgn(0, 0, 0, 0);
    ASSERT_EQ(GetClipRgn(c.dc, back), 1);
    EXPECT_TRUE(EqualRgn(back, rgn));
    DeleteObject(back);
    DeleteObject(rgn);
    DeleteObject(red);
}

TEST(Layout, TextKeepsItsReadingOrderInAMirroredBox) {
    Canvas plain(120, 30), mirrored(120, 30);
    SetLayout(mirrored.dc, LAYOUT_RTL);
    SIZE size{};
    // The width is measured on the plain DC, and both the shift and the DrawTextW bound below are
    // derived from it.
    GetTextExtentPoint32W(plain.dc, L"Abc", 3, &size);
    ASSERT_GT(size.cx, 0);
    for (Canvas* c : {&plain, &mirrored}) {
        SetBkMode(c->dc, TRANSPARENT);
        TextOutW(c->dc, 10, 5, L"Abc", 3);
    }
    // The ink of each row is the plain ink moved into the mirrored box: it
    // starts where the box [120 - 10 - width, 120 - 10) starts.
    const int shift = (120 - 10 - size.cx) - 10;
    bool inked = false;
    for (int y = 0; y < 30; ++y) {
        // With a width of 30, say, the shift would be (120 - 10 - 30) - 10 = 70, and plain ink in
        // column 12 would be wanted in column 82. Moving all columns by the same amount is what
        // proves that the letters are not reversed.
        std::vector<int> want = InkColumns(plain, y);
        for (int& x : want) x += shift;
        EXPECT_EQ(InkColumns(mirrored, y), want) << y;
        // Two blank canvases would agree on all rows, so the test also requires that some ink was
        // seen.
        inked = inked || !want.empty();
    }
    EXPECT_TRUE(inked);

    mirrored.Fill(kWhite);
    RECT box{0, 0, 60, 30};
    // DT_LEFT means the logical left, which is the right edge of the bitmap here, so the ink has
    // to lie in the last size.cx columns.
    DrawTextW(mirrored.dc, L"Abc", 3, &box, DT_LEFT | DT_TOP | DT_SINGLELINE);
    for (int y = 0; y < 30; ++y)
        for (int x : InkColumns(mirrored, y)) EXPECT_GE(x, 120 - size.cx) << y;
}

TEST(Layout, BlitsMirrorThePictureUnlessItsOrientationIsKept) {
    Canvas src(4, 1);
    const COLORREF colours[4] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(0, 0, 0)};
    for (int x = 0; x < 4; ++x) SetPixel(src.dc, x, 0, colours[x]);
    enum class Call { Bit, Stretch, Alpha };
    struct Case {
        DWORD layout;
        Call call;
        int first;     // the column colour 0 lands in
        int step;      // where the next colour goes
    };
    constexpr DWORD kKept = LAYOUT_RTL | LAYOUT_BITMAPORIENTATIONPRESERVED;
    // Colour i is looked for in column first + step * i. Plain mirroring gives 9, 8, 7, 6 and the
    // kept orientation 6, 7, 8, 9: the box covers the same columns either way, and just the order
    // inside it differs.
    const Case cases[] = {
        {LAYOUT_RTL, Call::Bit, 9, -1},   {LAYOUT_RTL, Call::Stretch, 9, -1}, {LAYOUT_RTL, Call::Alpha, 9, -1},
        {kKept, Call::Bit, 6, 1},         {kKept, Call::Stretch, 6, 1},       {kKept, Call::Alpha, 6, 1},
    };
    for (const Case& k : cases) {
        // A fresh canvas for each case keeps a call that draws nothing from passing on the
        // previous case's picture.
        Canvas dst(10, 1);
        SetLayout(dst.dc, k.layout);
        switch (k.call) {
        case Call::Bit: BitBlt(dst.dc, 0, 0, 4, 1, src.dc, 0, 0, SRCCOPY); break;
        case Call::Stretch: StretchBlt(dst.dc, 0, 0, 4, 1, src.dc, 0, 0, 4, 1, SRCCOPY); break;
        // A constant alpha of 255 without per-pixel alpha replaces the destination, so the colours
        // can be compared exactly as for the other two calls.
        case Call::Alpha: AlphaBlend(dst.dc, 0, 0, 4, 1, src.dc, 0, 0, 4, 1, BLENDFUNCTION{AC_SRC_OVER, 0, 255, 0}); break;
        }
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(dst.At(k.first + k.step * i, 0), colours[i]) << k.layout << " " << (int)k.call;
        // Column 5 lies just left of the mirrored box and catches a picture placed one column off.
        EXPECT_EQ(dst.At(5, 0), kWhite);
    }
    // A mirrored source into a mirrored destination keeps the picture.
    Canvas back(4, 1);
    // The picture was drawn before the source became mirrored and setting the layout moves no
    // pixels. Logical 0 is then column 3 on both sides, so the two mirrorings cancel out.
    SetLayout(src.dc, LAYOUT_RTL);
    SetLayout(back.dc, LAYOUT_RTL);
    BitBlt(back.dc, 0, 0, 4, 1, src.dc, 0, 0, SRCCOPY);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(back.At(i, 0), colours[i]);
}

// MaskBlt (the mask mirrored with the picture) and SetDIBitsToDevice
// mirror like the blits; a horizontal gradient starts at its first
// vertex's mirrored place.
TEST(Layout, MasksDibsAndGradientsFollowTheLayout) {
    const COLORREF colours[4] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(0, 0, 0)};
    Canvas src(4, 1);
    for (int x = 0; x < 4; ++x) SetPixel(src.dc, x, 0, colours[x]);
    // The highest bit is the leftmost column, so 0xC0 sets columns 0 and 1. The second byte pads
    // the row to a whole WORD, as CreateBitmap expects.
    const BYTE maskBits[2] = {0xC0, 0};  // the first two columns
    HBITMAP mask = CreateBitmap(4, 1, 1, 1, maskBits);
    uint32_t dib[4];
    // A COLORREF has red in its low byte and a 32-bit DIB pixel has blue there, so the channels
    // are swapped: 0x0000FF for red becomes 0xFF0000.
    for (int x = 0; x < 4; ++x) dib[x] = (GetRValue(colours[x]) << 16) | (GetGValue(colours[x]) << 8) | GetBValue(colours[x]);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = 4;
    bi.bmiHeader.biHeight = -1;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    constexpr DWORD kKept = LAYOUT_RTL | LAYOUT_BITMAPORIENTATIONPRESERVED;
    struct Case {
        DWORD layout;
        bool masked;
        int first, step;  // where colour 0 lands, and the next
    };
    const Case cases[] = {{LAYOUT_RTL, true, 9, -1}, {kKept, true, 6, 1}, {LAYOUT_RTL, false, 9, -1}, {kKept, false, 6, 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.layout << (k.masked ? " MaskBlt" : " SetDIBitsToDevice"));
        Canvas dst(10, 1);
        SetLayout(dst.dc, k.layout);
        // Where a mask bit is set the source is copied, elsewhere the destination stays. The two
        // columns let through are 9 and 8 when mirrored, 6 and 7 when the orientation is kept.
        if (k.masked)
            EXPECT_TRUE(MaskBlt(dst.dc, 0, 0, 4, 1, src.dc, 0, 0, mask, 0, 0, MAKEROP4(SRCCOPY, 0x00AA0029)));
        else
            EXPECT_EQ(SetDIBitsToDevice(dst.dc, 0, 0, 4, 1, 0, 0, 0, 1, dib, &bi, DIB_RGB_COLORS), 1);
        const int shown = k.masked ? 2 : 4;  // the mask lets two through
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(dst.At(k.first + k.step * i, 0), i < shown ? colours[i] : kWhite) << i;
        EXPECT_EQ(dst.At(5, 0), kWhite);
    }
    DeleteObject(mask);

    Canvas shade(10, 1);
    SetLayout(shade.dc, LAYOUT_RTL);
    // Vertex colours have 16 bits per channel. Red sits at logical 0 and so shows in column 9.
    // Column 0 is logical 9, about nine tenths of the way to blue, hence a lower bound there and
    // not an exact colour.
    TRIVERTEX v[2] = {{0, 0, 0xFF00, 0, 0, 0}, {10, 1, 0, 0, 0xFF00, 0}};
    GRADIENT_RECT gr{0, 1};
    ASSERT_TRUE(GradientFill(shade.dc, v, 2, &gr, 1, GRADIENT_FILL_RECT_H));
    EXPECT_EQ(shade.At(9, 0), RGB(255, 0, 0));
    EXPECT_GT(GetBValue(shade.At(0, 0)), 200);
}

TEST(Layout, ACompatibleDCTakesTheLayoutSoABufferedPictureComesBackAsDrawn) {
    Canvas direct(80, 20), buffered(80, 20);
    for (Canvas* c : {&direct, &buffered}) SetLayout(c->dc, LAYOUT_RTL);
    auto paint = [](HDC dc) {
        RECT cell{0, 0, 80, 20};
        FillRect(dc, &cell, (HBRUSH)GetStockObject(WHITE_BRUSH));
        RECT mark{2, 2, 12, 8};
        FillRect(dc, &mark, (HBRUSH)GetStockObject(BLACK_BRUSH));
        SetBkMode(dc, TRANSPARENT);
        TextOutW(dc, 14, 2, L"Ab", 2);
    };
    paint(direct.dc);
    // The memory DC has to take over the layout. A left-to-right one would hold the picture
    // unmirrored, and the BitBlt into the mirrored canvas would then reverse its letters.
    HDC mem = CreateCompatibleDC(buffered.dc);
    EXPECT_EQ(GetLayout(mem), (DWORD)LAYOUT_RTL);
    // The bitmap is as wide as the canvas, so both are mirrored about the same width.
    HBITMAP bmp = CreateCompatibleBitmap(buffered.dc, 80, 20);
    HGDIOBJ old = SelectObject(mem, bmp);
    paint(mem);
    BitBlt(buffered.dc, 0, 0, 80, 20, mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    int differing = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 80; ++x) differing += direct.At(x, y) != buffered.At(x, y);
    EXPECT_EQ(differing, 0);
    // Logical columns 2 to 11 become 77 down to 68, so column 70 is inside the mark. This also
    // rules out that the two canvases agree just because both are blank.
    EXPECT_EQ(direct.At(70, 5), RGB(0, 0, 0)) << "the mark at the right";
}

}  // namespace
