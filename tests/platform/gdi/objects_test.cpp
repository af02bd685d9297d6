// Objects and DCs: stock objects, GetObject, selection and deletion rules,
// mapping, device capabilities, the class wrappers and PNG output.
#include "gdi_fixture.h"
#include "gdi/printers.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
}

TEST(Objects, StockObjectsAndGetObject) {
    LOGBRUSH lb;
    ASSERT_EQ(GetObject(GetStockObject(NULL_BRUSH), sizeof(lb), &lb), (int)sizeof(lb));
    EXPECT_EQ(lb.lbStyle, (UINT)BS_NULL);
    GetObject(GetStockObject(GRAY_BRUSH), sizeof(lb), &lb);
    EXPECT_EQ(lb.lbColor, RGB(128, 128, 128));
    LOGPEN lp;
    GetObject(GetStockObject(WHITE_PEN), sizeof(lp), &lp);
    EXPECT_EQ(lp.lopnColor, W);
    LOGFONT lf;
    ASSERT_EQ(GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf), (int)sizeof(lf));
    EXPECT_LT(lf.lfHeight, 0);
    EXPECT_EQ(GetObjectType(GetStockObject(DEFAULT_PALETTE)), (DWORD)OBJ_PAL);
    // For a palette GetObject fills in a WORD with the number of entries, not a structure.
    WORD entries = 0;
    GetObject(GetStockObject(DEFAULT_PALETTE), sizeof(entries), &entries);
    EXPECT_EQ(entries, 20);
    // Deleting a stock object reports success but does nothing, as the handle still answering as a
    // pen shows.
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));  // harmless
    EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), (DWORD)OBJ_PEN);
    // Asking for the size.
    EXPECT_EQ(GetObject(GetStockObject(BLACK_PEN), 0, nullptr), (int)sizeof(LOGPEN));
    HPEN ext;
    LOGBRUSH solid{BS_SOLID, R, 0};
    // A geometric pen is a type of its own and is read back through EXTLOGPEN. It has no custom
    // dash entries, so the fixed size of the structure is enough.
    ext = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT, 5, &solid, 0, nullptr);
    EXPECT_EQ(GetObjectType(ext), (DWORD)OBJ_EXTPEN);
    EXTLOGPEN elp;
    GetObject(ext, sizeof(elp), &elp);
    EXPECT_EQ(elp.elpWidth, 5u);
    EXPECT_EQ(elp.elpColor, R);
    DeleteObject(ext);
}

TEST(Objects, StaleHandlesAreRefused) {
    HBRUSH b = CreateSolidBrush(R);
    EXPECT_TRUE(DeleteObject(b));
    // Deleting twice must fail the second time and not reach an object that is already gone. The
    // lookups below have to refuse the same handle, each with its own failure value: 0, or null
    // for a selection.
    EXPECT_FALSE(DeleteObject(b));
    EXPECT_EQ(GetObjectType(b), 0u);
    LOGBRUSH lb;
    EXPECT_EQ(GetObject(b, sizeof(lb), &lb), 0);
    Canvas c(4, 4);
    EXPECT_EQ(SelectObject(c.dc, b), nullptr);
    // The address of a local variable was never a handle. It has to be refused like a stale one,
    // both as an object and as a DC.
    int local = 0;
    EXPECT_EQ(GetObjectType(&local), 0u);
    EXPECT_EQ(SetTextColor(reinterpret_cast<HDC>(&local), R), CLR_INVALID);
}

TEST(Objects, HandlesUsedInTurnAnswerTheirDeletion) {
    // Many handles used over and over, then every other one deleted: each
    // answers as what it is now, however often it was asked before.
    std::vector<HBRUSH> brushes;
    // The low byte goes to red and the rest to green, so 1023 gives (255, 3) and all 1024 colours
    // differ.
    for (int i = 0; i < 1024; ++i) brushes.push_back(CreateSolidBrush(RGB(i & 0xFF, i >> 8, 0)));
    // Asking three times before the deletions means that an answer remembered for a handle would
    // show up as wrong afterwards.
    for (int pass = 0; pass < 3; ++pass)
        for (HBRUSH b : brushes) ASSERT_EQ(GetObjectType(b), (DWORD)OBJ_BRUSH);
    for (size_t i = 0; i < brushes.size(); i += 2) ASSERT_TRUE(DeleteObject(brushes[i]));
    // The even brushes are gone and answer 0. The odd ones must still be brushes, so a deletion
    // may not disturb its neighbours.
    for (size_t i = 0; i < brushes.size(); ++i)
        EXPECT_EQ(GetObjectType(brushes[i]), i % 2 == 0 ? 0u : (DWORD)OBJ_BRUSH) << i;
    for (size_t i = 1; i < brushes.size(); i += 2) DeleteObject(brushes[i]);
}

TEST(Objects, AReleasedDCsHandleNamesNoLaterDC) {
    // DCs come and go with every paint: a stale one must not reach the
    // DCs made after it.
    HDC old = CreateCompatibleDC(nullptr);
    EXPECT_TRUE(DeleteDC(old));
    // Each new DC is deleted at once, which makes it likely that its storage is used again. Even
    // so none of the 64 may get the old handle.
    for (int i = 0; i < 64; ++i) {
        HDC dc = CreateCompatibleDC(nullptr);
        EXPECT_NE(dc, old);
        DeleteDC(dc);
    }
    EXPECT_EQ(GetObjectType(old), 0u);
    EXPECT_EQ(SetBkColor(old, R), CLR_INVALID);
}

TEST(Objects, DeletingASelectedObjectWaitsForItsRelease) {
    Canvas c(4, 4);
    HBRUSH b = CreateSolidBrush(R);
    HGDIOBJ old = SelectObject(c.dc, b);
    // The call reports success although the brush is in use. The deletion is merely noted and
    // takes effect when the DC lets go.
    EXPECT_TRUE(DeleteObject(b));
    // Still usable while selected.
    EXPECT_EQ(GetObjectType(b), (DWORD)OBJ_BRUSH);
    RECT r{0, 0, 2, 2};
    // Without an outline the pixel at (1, 1) can have got its colour from the brush alone.
    SelectObject(c.dc, GetStockObject(NULL_PEN));
    Rectangle(c.dc, 0, 0, 3, 3);
    EXPECT_EQ(c.At(1, 1), R);
    (void)r;
    // Selecting the old brush drops the last hold on b, and this is the moment at which its handle
    // dies.
    SelectObject(c.dc, old);
    EXPECT_EQ(GetObjectType(b), 0u);
}

TEST(Objects, SaveDCKeepsSelectedObjectsAlive) {
    Canvas c(4, 4);
    HPEN p = CreatePen(PS_SOLID, 1, B);
    SelectObject(c.dc, p);
    SaveDC(c.dc);
    // The DC's current pen is now another one, so what keeps p alive through the deletion below is
    // the saved state by itself.
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    DeleteObject(p);
    EXPECT_EQ(GetObjectType(p), (DWORD)OBJ_PEN);  // the saved state holds it
    // -1 names the most recently saved state. Its hold on p passes back to the DC, so the pen can
    // still draw and goes away when BLACK_PEN replaces it.
    RestoreDC(c.dc, -1);
    EXPECT_EQ(GetCurrentObject(c.dc, OBJ_PEN), (HGDIOBJ)p);
    MoveToEx(c.dc, 0, 0, nullptr);
    LineTo(c.dc, 3, 0);
    EXPECT_EQ(c.At(1, 0), B);
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetObjectType(p), 0u);
}

TEST(Objects, PalettesAndPaletteColours) {
    // LOGPALETTE declares room for one entry. This structure has the same layout with three, so it
    // can be passed through a cast.
    struct {
        WORD ver, n;
        PALETTEENTRY e[3];
    } lp{0x300, 3, {{255, 0, 0, 0}, {0, 255, 0, 0}, {10, 20, 30, 0}}};
    HPALETTE pal = CreatePalette(reinterpret_cast<LOGPALETTE*>(&lp));
    ASSERT_NE(pal, nullptr);
    // The colour differs from entry 2, (10, 20, 30), by 2, 2 and 3, and lies far from the pure red
    // and green of the other two.
    EXPECT_EQ(GetNearestPaletteIndex(pal, RGB(12, 18, 33)), 2u);
    Canvas c(2, 1);
    SelectPalette(c.dc, pal, FALSE);
    EXPECT_EQ(RealizePalette(c.dc), 3u);
    // PALETTEINDEX names an entry of the selected palette and not a colour, so 1 comes out as that
    // palette's green.
    SetPixelV(c.dc, 0, 0, PALETTEINDEX(1));
    EXPECT_EQ(c.At(0, 0), RGB(0, 255, 0));
    SelectPalette(c.dc, (HPALETTE)GetStockObject(DEFAULT_PALETTE), FALSE);
    DeleteObject(pal);
}

// A logical palette of the given colours (the caller deletes it).
HPALETTE ObjectsTestPalette(std::initializer_list<COLORREF> colours) {
    // LOGPALETTE already contains one entry, so the buffer has room for one more than is used. It
    // lives until CreatePalette returns, and the caller gets nothing but the handle.
    std::vector<BYTE> buffer(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * colours.size());
    auto* lp = reinterpret_cast<LOGPALETTE*>(buffer.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = (WORD)colours.size();
    int i = 0;
    for (COLORREF c : colours) lp->palPalEntry[i++] = PALETTEENTRY{GetRValue(c), GetGValue(c), GetBValue(c), 0};
    return CreatePalette(lp);
}

TEST(Objects, PalettesRealisedOnAnEightBitScreenFillTheSystemPalette) {
    int w, h, bpp, dpi;
    // The screen settings are shared with the other tests, so they are kept here and put back on
    // the last line. The checks are all EXPECTs, because a failing ASSERT would return before that
    // line.
    TavGetScreenSettings(&w, &h, &bpp, &dpi);
    TavSetScreenSettings(w, h, 8, dpi);
    HDC screen = CreateDC(L"DISPLAY", nullptr, nullptr, nullptr);
    // Two new colours and one of the static colours (white).
    HPALETTE first = ObjectsTestPalette({RGB(10, 20, 30), RGB(200, 100, 0), RGB(255, 255, 255)});
    HPALETTE second = ObjectsTestPalette({RGB(1, 2, 3)});
    // Looks for an exact match among all 256 entries of the system palette. It reads through the
    // DC made at eight bits, even when it is called again later at 32 bits.
    auto systemHas = [&](COLORREF c) {
        PALETTEENTRY e[256];
        EXPECT_EQ(GetSystemPaletteEntries(screen, 0, 256, e), 256u);
        for (const PALETTEENTRY& x : e)
            if (RGB(x.peRed, x.peGreen, x.peBlue) == c) return true;
        return false;
    };
    EXPECT_FALSE(systemHas(RGB(10, 20, 30)));
    // FALSE selects the palette as a foreground one. Realising it places two colours, since white
    // is among the static ones already.
    SelectPalette(screen, first, FALSE);
    EXPECT_EQ(RealizePalette(screen), 2u) << "the static colour needs no entry";
    EXPECT_EQ(RealizePalette(screen), 0u) << "nothing new the second time";
    EXPECT_TRUE(systemHas(RGB(10, 20, 30)));
    EXPECT_TRUE(systemHas(RGB(200, 100, 0)));
    // The screen shows the nearest colour it holds.
    EXPECT_EQ(GetNearestColor(screen, RGB(12, 19, 33)), RGB(10, 20, 30));
    // A palette-relative colour takes the nearest entry of the selected
    // palette on the screen, and stays itself at more bits.
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, 2, 1);
    HGDIOBJ oldBmp = SelectObject(mem, bmp);
    SelectPalette(mem, first, FALSE);
    // The colour is off by 10, 10 and 5 from the entry (200, 100, 0), which is the nearest in the
    // palette and so the one that is stored.
    SetPixelV(mem, 0, 0, PALETTERGB(190, 110, 5));
    EXPECT_EQ(GetPixel(mem, 0, 0), RGB(200, 100, 0));
    // A background palette only fills free entries; a second one adds its
    // colour beside the first.
    SelectPalette(screen, second, TRUE);
    EXPECT_EQ(RealizePalette(screen), 1u);
    EXPECT_TRUE(systemHas(RGB(1, 2, 3)));
    EXPECT_TRUE(systemHas(RGB(10, 20, 30)));
    // The stock palette goes back into both DCs first, so that neither still holds one of the
    // palettes deleted at the end.
    SelectPalette(screen, (HPALETTE)GetStockObject(DEFAULT_PALETTE), FALSE);
    SelectPalette(mem, (HPALETTE)GetStockObject(DEFAULT_PALETTE), FALSE);
    SelectObject(mem, oldBmp);
    DeleteObject(bmp);
    DeleteDC(mem);

    // At more bits nothing is placed, and what was placed is forgotten.
    TavSetScreenSettings(w, h, 32, dpi);
    // A new DC is made after the change so that it is created with 32 bits.
    HDC wide = CreateDC(L"DISPLAY", nullptr, nullptr, nullptr);
    SelectPalette(wide, first, FALSE);
    EXPECT_EQ(RealizePalette(wide), 3u) << "every entry maps as it is";
    // The old DC is asked here, so the colour has gone from the system palette itself and is not
    // just absent from the new DC's view.
    EXPECT_FALSE(systemHas(RGB(10, 20, 30)));
    HDC wideMem = CreateCompatibleDC(wide);
    HBITMAP wideBmp = CreateCompatibleBitmap(wide, 1, 1);
    HGDIOBJ oldWide = SelectObject(wideMem, wideBmp);
    SelectPalette(wideMem, first, FALSE);
    // This is the same request that gave (200, 100, 0) at eight bits. Here it has to come back
    // unchanged.
    SetPixelV(wideMem, 0, 0, PALETTERGB(190, 110, 5));
    EXPECT_EQ(GetPixel(wideMem, 0, 0), RGB(190, 110, 5));
    SelectPalette(wideMem, (HPALETTE)GetStockObject(DEFAULT_PALETTE), FALSE);
    SelectObject(wideMem, oldWide);
    DeleteObject(wideBmp);
    DeleteDC(wideMem);
    SelectPalette(wide, (HPALETTE)GetStockObject(DEFAULT_PALETTE), FALSE);
    DeleteDC(wide);
    DeleteDC(screen);
    DeleteObject(first);
    DeleteObject(second);
    TavSetScreenSettings(w, h, bpp, dpi);
}

TEST(Mapping, OriginsExtentsAndConversions) {
    Canvas c(50, 50);
    SetWindowOrgEx(c.dc, 10, 20, nullptr);
    SetViewportOrgEx(c.dc, 1, 2, nullptr);
    POINT p{15, 25};
    // The window origin is taken off and the viewport origin added: 15 - 10 + 1 = 6 and 25 - 20 +
    // 2 = 7.
    LPtoDP(c.dc, &p, 1);
    EXPECT_EQ(p.x, 6);
    EXPECT_EQ(p.y, 7);
    DPtoLP(c.dc, &p, 1);
    EXPECT_EQ(p.x, 15);
    SetMapMode(c.dc, MM_ANISOTROPIC);
    SetWindowOrgEx(c.dc, 0, 0, nullptr);
    SetViewportOrgEx(c.dc, 0, 0, nullptr);
    // Extents of 10 to 20 and 10 to 30 scale x by 2 and y by 3, so the rectangle (1, 1, 3, 2)
    // covers (2, 3, 6, 6) on the canvas.
    SetWindowExtEx(c.dc, 10, 10, nullptr);
    SetViewportExtEx(c.dc, 20, 30, nullptr);
    RECT r{1, 1, 3, 2};
    FillRect(c.dc, &r, (HBRUSH)GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(c.Bounds(W), (RECT{2, 3, 6, 6}));
    // Extents only change in the scalable modes.
    SetMapMode(c.dc, MM_TEXT);
    SIZE s;
    // MM_TEXT fixes the extents at 1, so this call must leave them alone.
    SetWindowExtEx(c.dc, 5, 5, nullptr);
    GetWindowExtEx(c.dc, &s);
    EXPECT_EQ(s.cx, 1);
    SetMapMode(c.dc, MM_LOMETRIC);  // 0.1 mm, y up
    // 254 tenths of a millimetre are one inch, which is 96 pixels at 96 dpi. Since y points up in
    // this mode, -254 lies below the origin and becomes +96.
    p = POINT{254, -254};
    LPtoDP(c.dc, &p, 1);
    EXPECT_EQ(p.x, 96);
    EXPECT_EQ(p.y, 96);
}

TEST(Devices, CapabilitiesFollowTheScreenSettings) {
    int w, h, bpp, dpi;
    TavGetScreenSettings(&w, &h, &bpp, &dpi);
    TavSetScreenSettings(800, 600, 16, 120);
    HDC screen = CreateDC(L"DISPLAY", nullptr, nullptr, nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 800);
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 16);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 120);
    EXPECT_EQ(GetDeviceCaps(screen, TECHNOLOGY), DT_RASDISPLAY);
    // A memory DC takes its capabilities from the DC it is made for, so it reports the changed
    // resolution too.
    HDC mem = CreateCompatibleDC(screen);
    EXPECT_EQ(GetDeviceCaps(mem, LOGPIXELSX), 120);
    RECT box;
    GetClipBox(screen, &box);
    EXPECT_EQ(box, (RECT{0, 0, 800, 600}));
    DeleteDC(mem);
    DeleteDC(screen);
    // The settings go back before the information DC is made, which is why that one is expected to
    // report the original width.
    TavSetScreenSettings(w, h, bpp, dpi);
    HDC info = CreateIC(L"DISPLAY", nullptr, nullptr, nullptr);
    EXPECT_EQ(GetDeviceCaps(info, HORZRES), w);
    EXPECT_FALSE(SetPixelV(info, 0, 0, R));  // nothing to draw on
    DeleteDC(info);
}

TEST(Devices, PrinterPagesAreBitmaps) {
    DEVMODEW dm{};
    dm.dmSize = sizeof(dm);
    dm.dmYResolution = 100;
    // Landscape puts the long side across: 1100 pixels at 100 dpi are 11 inches.
    dm.dmOrientation = DMORIENT_LANDSCAPE;
    // A printer nobody knows gives no DC (that would print nowhere).
    SetLastError(0);
    EXPECT_EQ(CreateDC(L"WINSPOOL", L"Printer", nullptr, &dm), nullptr);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PRINTER_NAME);
    HDC prn = CreateDC(L"WINSPOOL", TAV_PAGE_PRINTER_NAME, nullptr, &dm);
    ASSERT_NE(prn, nullptr);
    EXPECT_EQ(GetDeviceCaps(prn, TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(GetDeviceCaps(prn, LOGPIXELSX), 100);
    EXPECT_EQ(GetDeviceCaps(prn, HORZRES), 1100);
    DOCINFOW di{sizeof(di), L"doc", nullptr, nullptr, 0};
    EXPECT_GT(StartDoc(prn, &di), 0);
    // Both pages get the same square, but each has to be kept as a bitmap of its own, so the count
    // must be 2 after EndDoc.
    for (int page = 0; page < 2; ++page) {
        EXPECT_GT(StartPage(prn), 0);
        RECT r{10, 10, 20, 20};
        FillRect(prn, &r, (HBRUSH)GetStockObject(BLACK_BRUSH));
        EXPECT_GT(EndPage(prn), 0);
    }
    EndDoc(prn);
    ASSERT_EQ(TavGetPrinterPageCount(prn), 2);
    HDC dc = CreateCompatibleDC(nullptr);
    // A finished page is read like any other bitmap, by selecting it into a memory DC. (15, 15) is
    // inside the square of 10 to 20, and (25, 15) is to the right of it.
    SelectObject(dc, TavGetPrinterPage(prn, 1));
    EXPECT_EQ(GetPixel(dc, 15, 15), K);
    EXPECT_EQ(GetPixel(dc, 25, 15), W);
    DeleteDC(dc);
    DeleteDC(prn);
}

TEST(Classes, WrappersFromHandlesAndOwnership) {
    CPen pen(PS_SOLID, 1, R);
    HGDIOBJ h = pen.GetSafeHandle();
    // For a handle that a living wrapper owns, FromHandle has to find that same wrapper and not
    // make a second one.
    EXPECT_EQ(CGdiObject::FromHandle(h), &pen);
    // No wrapper exists for the stock brush, so a temporary one is made. Asking again gives the
    // same pointer until DeleteTempMap, after which tmp must not be used.
    CBrush* tmp = CBrush::FromHandle((HBRUSH)GetStockObject(BLACK_BRUSH));
    EXPECT_TRUE(tmp->IsKindOf(RUNTIME_CLASS(CBrush)));
    EXPECT_EQ(CBrush::FromHandle((HBRUSH)GetStockObject(BLACK_BRUSH)), tmp);
    {
        CBrush b(B);
        EXPECT_EQ(GetObjectType(b), (DWORD)OBJ_BRUSH);
        // The raw handle is kept beyond the life of its wrapper, so that it can be asked about
        // once the destructor has run.
        h = b.m_hObject;
    }
    EXPECT_EQ(GetObjectType(h), 0u);  // the destructor deleted it
    CGdiObject::DeleteTempMap();

    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    EXPECT_EQ(CDC::FromHandle(dc.GetSafeHdc()), &dc);
    CBitmap bmp;
    CDC screen;
    screen.CreateDC(L"DISPLAY", nullptr, nullptr, nullptr);
    // The bitmap is made to suit the screen and not dc: a new memory DC holds a monochrome bitmap,
    // and one compatible with that could not show the pen's colour.
    ASSERT_TRUE(bmp.CreateCompatibleBitmap(&screen, 10, 10));
    CBitmap* old = dc.SelectObject(&bmp);
    ASSERT_NE(old, nullptr);
    CPen* oldPen = dc.SelectObject(&pen);
    dc.MoveTo(0, 0);
    dc.LineTo(5, 0);
    EXPECT_EQ(dc.GetPixel(2, 0), R);
    // The pen and the bitmap leave the DC before their wrappers go out of scope and delete them.
    dc.SelectObject(oldPen);
    dc.SelectObject(old);
    // After Detach the wrapper no longer owns the DC, so its destructor will not delete it and the
    // test has to.
    HDC raw = dc.Detach();
    EXPECT_EQ(GetObjectType(raw), (DWORD)OBJ_MEMDC);
    DeleteDC(raw);
}

TEST(Classes, FillSolidRectAndDraw3dRect) {
    Canvas c(12, 12);
    CDC* dc = CDC::FromHandle(c.dc);
    // Starting at (8, 8), a width of -4 and a height of -3 reach back to (4, 5), so the filled
    // area is (4, 5, 8, 8).
    dc->FillSolidRect(8, 8, -4, -3, R);  // negative extents are normalised
    EXPECT_EQ(c.Bounds(W), (RECT{4, 5, 8, 8}));
    EXPECT_EQ(GetBkColor(c.dc), R);  // and the background colour stays set
    c.Fill(W);
    // The first colour takes the top and left sides, each one pixel short. The top right and
    // bottom left corners therefore belong to the second colour, as the two pictures show.
    dc->Draw3dRect(1, 1, 6, 5, K, B);
    EXPECT_EQ(c.Picture(K, RECT{1, 1, 7, 6}),
              "#####.\n"
              "#.....\n"
              "#.....\n"
              "#.....\n"
              "......\n");
    EXPECT_EQ(c.Picture(B, RECT{1, 1, 7, 6}),
              ".....#\n"
              ".....#\n"
              ".....#\n"
              ".....#\n"
              "######\n");
    // The wrapper from FromHandle is temporary and not owned by the test, so it is dropped by
    // emptying the map.
    CDC::DeleteTempMap();
}

TEST(Drawing, DrawEdgeFocusRectAndFrameControls) {
    Canvas c(20, 20);
    RECT r{2, 2, 12, 10};
    // A sunken edge has an outer and an inner line, so BF_ADJUST takes two pixels off each side:
    // (2, 2, 12, 10) becomes (4, 4, 10, 8). The pixels checked next step inwards from both corners
    // and end in the filled middle.
    EXPECT_TRUE(DrawEdge(c.dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST | BF_MIDDLE));
    EXPECT_EQ(r, (RECT{4, 4, 10, 8}));
    EXPECT_EQ(c.At(2, 2), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(c.At(3, 3), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(c.At(11, 9), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(c.At(10, 8), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(c.At(5, 5), GetSysColor(COLOR_BTNFACE));
    c.Fill(W);
    RECT f{1, 1, 9, 6};
    // The frame is dotted, so (1, 1) is inverted and its neighbour (2, 1) is not, and the inside
    // stays as it was.
    DrawFocusRect(c.dc, &f);
    EXPECT_EQ(c.At(1, 1), K);
    EXPECT_EQ(c.At(2, 1), W);
    EXPECT_EQ(c.At(3, 3), W);
    DrawFocusRect(c.dc, &f);  // drawing twice removes it
    // 400 is the whole 20 by 20 canvas, so no dot may be left behind.
    EXPECT_EQ(c.Count(W), 400);
    RECT btn{0, 0, 16, 14};
    EXPECT_TRUE(DrawFrameControl(c.dc, &btn, DFC_CAPTION, DFCS_CAPTIONCLOSE));
    EXPECT_EQ(c.At(8, 0), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(c.At(15, 8), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_GT(c.Count(GetSysColor(COLOR_BTNTEXT)), 8);  // the glyph
}

TEST(Drawing, EdgesAndFrameControlsUnderAnEmptyClipDrawNothingYetAdjustAndGatherBounds) {
    Canvas open(20, 20), shut(20, 20);
    HRGN none = CreateRectRgn(0, 0, 0, 0);
    // SelectClipRgn works with a copy, so the region can be deleted at once. From here on the
    // empty clip lets nothing through on this canvas.
    SelectClipRgn(shut.dc, none);
    DeleteObject(none);
    // The adjusted rectangles are those of the same calls with nothing clipped.
    struct Edge { UINT edge, flags; };
    // The last case has no BF_ADJUST and so also covers a rectangle that is to stay as it is.
    for (Edge e : {Edge{EDGE_SUNKEN, BF_RECT | BF_ADJUST | BF_MIDDLE}, Edge{BDR_RAISEDOUTER, BF_LEFT | BF_TOP | BF_ADJUST},
                   Edge{EDGE_ETCHED, BF_RIGHT | BF_BOTTOM | BF_ADJUST | BF_FLAT}, Edge{EDGE_BUMP, BF_RECT}}) {
        RECT a{2, 2, 12, 10}, b = a;
        EXPECT_EQ(DrawEdge(open.dc, &a, e.edge, e.flags), DrawEdge(shut.dc, &b, e.edge, e.flags));
        EXPECT_EQ(a, b) << e.edge << " " << e.flags;
    }
    // 99 is not a control type. Whatever the call answers for it, the two canvases have to agree.
    for (UINT type : {(UINT)DFC_BUTTON, (UINT)DFC_CAPTION, (UINT)DFC_SCROLL, (UINT)DFC_MENU, 99u}) {
        RECT a{1, 1, 17, 15}, b = a;
        // DFCS_ADJUSTRECT is passed for the push button alone; the other types run with a state of
        // 0.
        const UINT state = type == DFC_BUTTON ? DFCS_BUTTONPUSH | DFCS_ADJUSTRECT : 0;
        EXPECT_EQ(DrawFrameControl(open.dc, &a, type, state), DrawFrameControl(shut.dc, &b, type, state)) << type;
        EXPECT_EQ(a, b) << type;
    }
    EXPECT_EQ(shut.Count(W), 400);
    // Without this check the comparison would also pass if the calls drew nothing on the open
    // canvas.
    EXPECT_LT(open.Count(W), 400);
    // Gathered bounds still cover what would have been drawn.
    SetBoundsRect(shut.dc, nullptr, DCB_ENABLE | DCB_RESET);
    RECT edge{3, 4, 9, 8};
    DrawEdge(shut.dc, &edge, EDGE_RAISED, BF_RECT);
    RECT bounds{};
    GetBoundsRect(shut.dc, &bounds, 0);
    EXPECT_EQ(bounds, (RECT{3, 4, 9, 8}));
    EXPECT_EQ(shut.Count(W), 400);
}

TEST(Output, PngFileHoldsThePixels) {
    Canvas c(3, 2);
    // Raw pixels have red in the high byte, unlike a COLORREF. The two marks sit in opposite
    // corners, so swapped rows, columns or channels would all show.
    c.SetRaw(0, 0, 0x00FF0000);
    c.SetRaw(2, 1, 0x000000FF);
    const char* dir = getenv("TAVIRO_BINARY_DIR");
    std::string path = std::string(dir ? dir : "/tmp") + "/gdi_objects_test.png";
    // The path is widened one char at a time, so it has to be plain ASCII.
    std::wstring wpath(path.begin(), path.end());
    ASSERT_TRUE(TavSaveDCToPng(c.dc, wpath.c_str()));
    png_image img{};
    // libpng wants the rest of the structure zeroed and the version set before reading begins.
    img.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&img, path.c_str()));
    // The format chosen here decides how the pixels are delivered, three bytes each.
    // PNG_IMAGE_SIZE depends on it, so it has to be set before the buffer is sized.
    img.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> px(PNG_IMAGE_SIZE(img));
    ASSERT_TRUE(png_image_finish_read(&img, nullptr, px.data(), 0, nullptr));
    EXPECT_EQ(img.width, 3u);
    EXPECT_EQ(img.height, 2u);
    EXPECT_EQ(px[0], 255);  // red at (0, 0)
    EXPECT_EQ(px[1], 0);
    EXPECT_EQ(px[3], 255);  // white at (1, 0)
    // The index is (row * width + column) * 3 + channel. For (2, 1) and blue that is 17, the last
    // of the 18 bytes.
    EXPECT_EQ(px[(1 * 3 + 2) * 3 + 2], 255);  // blue at (2, 1)
    EXPECT_EQ(px[(1 * 3 + 2) * 3 + 0], 0);
    remove(path.c_str());
}

// Restoring over several saved states lets go of the bitmaps each dropped
// state held: another DC may take them, the restored one's stays held.
TEST(Objects, RestoreOverManyStatesLetsGoOfTheirBitmaps) {
    HDC dc = CreateCompatibleDC(nullptr);
    HDC other = CreateCompatibleDC(nullptr);
    std::vector<HBITMAP> bitmaps;
    HGDIOBJ first = nullptr;
    // Seven bitmaps are selected with six saves between them: saved states 1 to 6 hold bitmaps 0
    // to 5, and bitmap 6 is the current one.
    for (int level = 0; level < 7; ++level) {
        bitmaps.push_back(CreateBitmap(2, 2, 1, 32, nullptr));
        HGDIOBJ old = SelectObject(dc, bitmaps.back());
        if (level == 0) first = old;
        if (level < 6) SaveDC(dc);
    }
    // A positive number names a state by its level, so this goes straight back to the first one
    // and drops the five above it in a single call.
    ASSERT_TRUE(RestoreDC(dc, 1));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BITMAP), (HGDIOBJ)bitmaps[0]);
    // Bitmap 0 is selected in dc again, and a bitmap can be in one memory DC at a time, so the
    // other DC is refused.
    EXPECT_EQ(SelectObject(other, bitmaps[0]), nullptr);
    for (size_t i = 1; i < bitmaps.size(); ++i) {
        HGDIOBJ old = SelectObject(other, bitmaps[i]);
        EXPECT_NE(old, nullptr) << "bitmap " << i;
        // Each bitmap is put back out at once, so the next turn starts from the other DC's own
        // bitmap and the deletions below find none in use.
        SelectObject(other, old);
    }
    SelectObject(dc, first);
    for (HBITMAP b : bitmaps) EXPECT_TRUE(DeleteObject(b));
    DeleteDC(other);
    DeleteDC(dc);
}

// A DC selected into, then gone in one way or another before the next
// selection: the bitmap is refused there and stays free for another DC.
TEST(Objects, SelectingIntoAGoneDCLeavesTheBitmapFree) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*between)(HDC dc);  // after the DC is deleted
    };
    const Case cases[] = {
        {"deleted at once", [](HDC) {}},
        {"deleted, then DCs made and drawn with",
         [](HDC) {
             // New DCs may take over the storage of the gone one, and selecting and drawing in
             // them replaces whatever was remembered about the last DC used. The old handle has to
             // be refused even then.
             for (int i = 0; i < 8; ++i) {
                 HDC other = CreateCompatibleDC(nullptr);
                 HBITMAP b = CreateBitmap(2, 2, 1, 32, nullptr);
                 HGDIOBJ old = SelectObject(other, b);
                 SetPixel(other, 0, 0, R);
                 SelectObject(other, old);
                 DeleteObject(b);
                 DeleteDC(other);
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP bmp = CreateBitmap(3, 3, 1, 32, nullptr);
        // Selected in and out in turn, as an editor does at every step.
        for (int i = 0; i < 3; ++i) {
            HGDIOBJ own = SelectObject(dc, bmp);
            ASSERT_NE(own, nullptr);
            // Putting the DC's own bitmap back has to answer bmp, which shows that it was really
            // selected and is free again before the DC is deleted.
            ASSERT_EQ(SelectObject(dc, own), (HGDIOBJ)bmp);
        }
        ASSERT_TRUE(DeleteDC(dc));
        c.between(dc);
        EXPECT_EQ(SelectObject(dc, bmp), nullptr);
        // A stock brush is refused as well, so it is the DC that is turned down and not the
        // bitmap.
        EXPECT_EQ(SelectObject(dc, GetStockObject(WHITE_BRUSH)), nullptr);
        // A living DC has to accept the bitmap: the failed selection above may not have marked it
        // as in use.
        HDC other = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(other, bmp);
        EXPECT_NE(old, nullptr) << "the bitmap is held by the gone DC";
        SelectObject(other, old);
        DeleteDC(other);
        EXPECT_TRUE(DeleteObject(bmp));
    }
}

// What a memory DC takes and refuses, each selection answering the bitmap
// it replaced.
TEST(Objects, BitmapSelectionRules) {
    HDC a = CreateCompatibleDC(nullptr);
    HDC b = CreateCompatibleDC(nullptr);
    HDC screen = CreateDC(L"DISPLAY", nullptr, nullptr, nullptr);
    HBITMAP one = CreateBitmap(5, 4, 1, 32, nullptr);
    HBITMAP two = CreateBitmap(2, 7, 1, 32, nullptr);
    // A new memory DC comes with a bitmap of 1 by 1, which is why the clip box is (0, 0, 1, 1)
    // whenever a DC holds its own.
    const HGDIOBJ ownA = GetCurrentObject(a, OBJ_BITMAP);
    const HGDIOBJ ownB = GetCurrentObject(b, OBJ_BITMAP);
    HGDIOBJ surface = GetCurrentObject(screen, OBJ_BITMAP);
    ASSERT_TRUE(ownA && ownB && surface && one && two);
    struct Step {
        const char* what;
        HDC dc;
        HGDIOBJ select;
        HGDIOBJ answer;  // null: refused
        RECT clip;       // the DC's clip box after it
    };
    // The steps build on each other, so their order matters. The two bitmaps are 5 by 4 and 2 by
    // 7, so the clip box tells which one is in the DC, also after a refusal. A DC's own bitmap is
    // not bound to one DC: it goes back into a while b still has it.
    const Step steps[] = {
        {"one into a", a, one, ownA, {0, 0, 5, 4}},
        {"one into b while in a", b, one, nullptr, {0, 0, 1, 1}},
        {"the screen's surface", b, surface, nullptr, {0, 0, 1, 1}},
        {"one again into a", a, one, one, {0, 0, 5, 4}},
        {"two into a", a, two, one, {0, 0, 2, 7}},
        {"one into b once a let go", b, one, ownB, {0, 0, 5, 4}},
        {"a's own bitmap into b", b, ownA, one, {0, 0, 1, 1}},
        {"two into b while in a", b, two, nullptr, {0, 0, 1, 1}},
        {"a's own bitmap back into a", a, ownA, two, {0, 0, 1, 1}},
        {"two into b", b, two, ownA, {0, 0, 2, 7}},
        {"b's own bitmap back", b, ownB, two, {0, 0, 1, 1}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // A refused selection answers null and has to leave the DC with the bitmap and clip it
        // had.
        EXPECT_EQ(SelectObject(s.dc, s.select), s.answer);
        RECT box{};
        GetClipBox(s.dc, &box);
        EXPECT_TRUE(EqualRect(&box, &s.clip)) << box.left << "," << box.top << "," << box.right << "," << box.bottom;
    }
    EXPECT_TRUE(DeleteObject(one));
    EXPECT_TRUE(DeleteObject(two));
    DeleteDC(screen);
    DeleteDC(b);
    DeleteDC(a);
}

// A DC that lends its bitmap keeps it selected between its uses until
// another DC selects it: that DC takes it, and the lender has its own
// bitmap again, so that what it draws next misses the bitmap. A saved state
// of the lender holding the bitmap, or a DC that does not lend, keeps it.
TEST(Objects, ALendingDCGivesItsBitmapToTheDCThatSelectsItNext) {
    HDC lender = CreateCompatibleDC(nullptr);
    HDC other = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateBitmap(4, 3, 1, 32, nullptr);
    const HGDIOBJ own = GetCurrentObject(lender, OBJ_BITMAP);
    const HGDIOBJ otherOwn = GetCurrentObject(other, OBJ_BITMAP);
    // Lending is a setting of the DC and not of the bitmap. It is switched on once here and still
    // holds when bmp is selected again further down.
    ASSERT_TRUE(TavLendSelectedBitmap(lender, TRUE));
    ASSERT_EQ(SelectObject(lender, bmp), own);
    SetPixel(lender, 1, 1, R);

    EXPECT_EQ(SelectObject(other, bmp), otherOwn) << "taken from the lender";
    EXPECT_EQ(GetCurrentObject(lender, OBJ_BITMAP), own);
    RECT box{};
    GetClipBox(lender, &box);
    EXPECT_EQ(box.right, 1) << "the lender's clip follows its own bitmap";
    EXPECT_EQ(GetPixel(other, 1, 1), R);
    // The lender is back on its own 1 by 1 bitmap, so (2, 2) lies outside it and this pixel is
    // lost.
    SetPixel(lender, 2, 2, R);
    EXPECT_NE(GetPixel(other, 2, 2), R) << "the lender draws no more into the bitmap";
    EXPECT_EQ(SelectObject(lender, bmp), nullptr) << "the other DC does not lend it";
    ASSERT_EQ(SelectObject(other, otherOwn), bmp);

    // Held by a saved state of the lender: kept.
    ASSERT_EQ(SelectObject(lender, bmp), own);
    const int saved = SaveDC(lender);
    EXPECT_EQ(SelectObject(other, bmp), nullptr);
    // Restoring removes the saved state, so the refusal after this comes from lending being
    // switched off and not from the saved hold.
    RestoreDC(lender, saved);
    // No longer lending: kept.
    TavLendSelectedBitmap(lender, FALSE);
    EXPECT_EQ(SelectObject(other, bmp), nullptr);
    EXPECT_EQ(GetCurrentObject(lender, OBJ_BITMAP), (HGDIOBJ)bmp);
    EXPECT_FALSE(TavLendSelectedBitmap(nullptr, TRUE));
    // The bitmap has to be out of the lender before it is deleted, or the deletion would wait.
    SelectObject(lender, own);
    EXPECT_TRUE(DeleteObject(bmp));
    DeleteDC(other);
    DeleteDC(lender);
}

// Arrow glyphs of every size and way are solid and mirror-symmetric: each
// row (or column) of the glyph is one run centred on the glyph's axis, and
// a filled polygon meets its outline without a gap.
TEST(Drawing, ArrowGlyphsAreWholeAndSymmetricAtEverySize) {
    // vertical says which way the glyph is cut: up and down arrows are read row by row, the
    // sideways ones column by column, so that each line runs across the arrow's axis.
    struct Way { UINT type, state; bool vertical; };
    const Way ways[] = {{DFC_SCROLL, DFCS_SCROLLUP, true},     {DFC_SCROLL, DFCS_SCROLLDOWN, true},
                        {DFC_SCROLL, DFCS_SCROLLLEFT, false},  {DFC_SCROLL, DFCS_SCROLLRIGHT, false},
                        {DFC_MENU, DFCS_MENUARROW, false},     {DFC_MENU, DFCS_MENUARROWRIGHT, false}};
    // A step of 3 gives sides 8, 11, 14 up to 38 and so takes in even and odd sizes, which centre
    // differently.
    for (int side = 8; side <= 40; side += 3) {
        for (const Way& way : ways) {
            Canvas c(side + 4, side + 4);
            RECT r{2, 2, 2 + side, 2 + side};
            ASSERT_TRUE(DrawFrameControl(c.dc, &r, way.type, way.state));
            // The whole canvas is searched for this colour, so the check relies on no other part
            // of the control being drawn in it.
            const COLORREF ink = way.type == DFC_MENU ? K : GetSysColor(COLOR_BTNTEXT);
            // Twice the axis avoids halves: a run from 4 to 7 has its centre at 5.5 and is kept as
            // 11.
            int axis2 = -1;  // twice the glyph's axis, the same for every line
            int lines = 0;
            for (int i = 0; i < c.w; ++i) {
                int first = -1, last = -1, count = 0;
                for (int j = 0; j < c.h; ++j) {
                    const bool on = way.vertical ? c.At(j, i) == ink : c.At(i, j) == ink;
                    if (!on) continue;
                    if (first < 0) first = j;
                    last = j;
                    ++count;
                }
                if (count == 0) continue;
                ++lines;
                SCOPED_TRACE(testing::Message() << "side " << side << " state " << way.state << " line " << i << "\n"
                                                << c.Picture(ink, RECT{0, 0, c.w, c.h}));
                // A run at 3, 4 and 6 counts three pixels but spans four, which gives the gap
                // away.
                ASSERT_EQ(count, last - first + 1) << "a hole in the glyph";
                if (axis2 < 0) axis2 = first + last;
                ASSERT_EQ(first + last, axis2) << "lopsided";
            }
            // A missing or stunted glyph would pass the loop above, since blank lines are skipped
            // there.
            EXPECT_GE(lines, 3) << side;
            // Centred in the box, to the pixel.
            RECT ink_box{c.w, c.h, 0, 0};
            // The box starts inside out, so the first ink pixel sets all four sides and later ones
            // widen it. Right and bottom are one past the last pixel, as in the control's own
            // rectangle.
            for (int y = 0; y < c.h; ++y)
                for (int x = 0; x < c.w; ++x)
                    if (c.At(x, y) == ink) ink_box = RECT{std::min<LONG>(ink_box.left, x), std::min<LONG>(ink_box.top, y),
                                                          std::max<LONG>(ink_box.right, x + 1),
                                                          std::max<LONG>(ink_box.bottom, y + 1)};
            // The sums are twice the centres, so a difference of 2 allows the glyph to be one
            // pixel off.
            EXPECT_LE(std::abs((ink_box.left + ink_box.right) - (r.left + r.right)), 2) << side << " " << way.state;
            EXPECT_LE(std::abs((ink_box.top + ink_box.bottom) - (r.top + r.bottom)), 2) << side << " " << way.state;
        }
    }
}
