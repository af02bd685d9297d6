// Bitmaps: DIB sections of every depth and orientation, DIB transfers,
// device bitmaps and copies.
#include "gdi_fixture.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Info {
    BITMAPINFOHEADER h;
    RGBQUAD colors[256];
};

Info MakeInfo(int w, int h, int bpp) {
    Info i{};
    i.h.biSize = sizeof(BITMAPINFOHEADER);
    i.h.biWidth = w;
    i.h.biHeight = h;
    i.h.biPlanes = 1;
    i.h.biBitCount = (WORD)bpp;
    if (bpp <= 8) {
        // Index 0 black, 1 white, 2 red, 3 blue, the rest grey.
        for (int k = 0; k < 256; ++k) i.colors[k] = RGBQUAD{128, 128, 128, 0};
        i.colors[0] = RGBQUAD{0, 0, 0, 0};
        i.colors[1] = RGBQUAD{255, 255, 255, 0};
        if (bpp > 1) {
            i.colors[2] = RGBQUAD{0, 0, 255, 0};
            i.colors[3] = RGBQUAD{255, 0, 0, 0};
        }
    }
    return i;
}
}  // namespace

TEST(DibSections, DrawingLandsInTheApplicationBitsForEveryFormat) {
    // A red pixel at (1, 0) (top row) and a white one at (0, 2); the rest
    // black. Check the bytes where the platform lays them out.
    for (int bpp : {1, 4, 8, 16, 24, 32}) {
        for (bool topDown : {false, true}) {
            const int w = 5, h = 3;
            Info info = MakeInfo(w, topDown ? -h : h, bpp);
            void* bits = nullptr;
            HBITMAP bmp = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
            ASSERT_NE(bmp, nullptr) << bpp;
            HDC dc = CreateCompatibleDC(nullptr);
            SelectObject(dc, bmp);
            COLORREF red = bpp == 1 ? W : R;
            SetPixelV(dc, 1, 0, red);
            SetPixelV(dc, 0, 2, W);
            int stride = ((w * bpp + 31) / 32) * 4;
            auto row = [&](int y) { return static_cast<uint8_t*>(bits) + (topDown ? y : h - 1 - y) * stride; };
            switch (bpp) {
            case 1:
                EXPECT_EQ(row(0)[0], 0x40);
                EXPECT_EQ(row(2)[0], 0x80);
                break;
            case 4:
                EXPECT_EQ(row(0)[0], 0x02);  // pixel 1 in the low nibble
                EXPECT_EQ(row(2)[0], 0x10);
                break;
            case 8:
                EXPECT_EQ(row(0)[1], 2);
                EXPECT_EQ(row(2)[0], 1);
                break;
            case 16: {
                uint16_t v;
                memcpy(&v, row(0) + 2, 2);
                EXPECT_EQ(v, 0x7C00);  // 5-5-5
                memcpy(&v, row(2), 2);
                EXPECT_EQ(v, 0x7FFF);
                break;
            }
            case 24:
                EXPECT_EQ(row(0)[3], 0);
                EXPECT_EQ(row(0)[5], 255);  // B, G, R
                EXPECT_EQ(row(2)[0], 255);
                break;
            case 32:
                EXPECT_EQ(row(0)[4 + 2], 255);
                EXPECT_EQ(row(0)[4 + 0], 0);
                break;
            }
            // And back: the application writes, the DC reads.
            EXPECT_EQ(GetPixel(dc, 1, 0), red) << bpp << (topDown ? " top-down" : " bottom-up");
            EXPECT_EQ(GetPixel(dc, 0, 2), W);
            EXPECT_EQ(GetPixel(dc, 2, 1), K);
            memset(bits, 0, (size_t)stride * h);
            EXPECT_EQ(GetPixel(dc, 1, 0), K);
            DIBSECTION ds;
            ASSERT_EQ(GetObject(bmp, sizeof(ds), &ds), (int)sizeof(ds));
            EXPECT_EQ(ds.dsBm.bmBits, bits);
            EXPECT_EQ(ds.dsBm.bmWidthBytes, stride);
            EXPECT_EQ(ds.dsBm.bmHeight, h);
            EXPECT_EQ(ds.dsBmih.biBitCount, bpp);
            DeleteDC(dc);
            DeleteObject(bmp);
        }
    }
}

TEST(DibSections, RefusesBadHeaders) {
    Info i = MakeInfo(4, 4, 12);
    EXPECT_EQ(CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&i), DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr);
    i = MakeInfo(0, 4, 32);
    EXPECT_EQ(CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&i), DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr);
    i = MakeInfo(100000, 100000, 32);
    void* bits = reinterpret_cast<void*>(1);
    EXPECT_EQ(CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&i), DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    EXPECT_EQ(bits, nullptr);
}

TEST(DibTransfers, GetAndSetDIBitsRoundTripThroughEveryDepth) {
    Canvas c(6, 4);
    c.Fill(B);
    SetPixelV(c.dc, 0, 0, R);
    SetPixelV(c.dc, 5, 3, W);
    SelectObject(c.dc, GetStockObject(WHITE_BRUSH));  // not needed, keeps the bitmap selected
    for (int bpp : {1, 4, 8, 24, 32}) {
        Info info = MakeInfo(6, 4, bpp);
        info.h.biBitCount = (WORD)bpp;
        std::vector<uint8_t> buf((size_t)((6 * bpp + 31) / 32) * 4 * 4);
        EXPECT_EQ(GetDIBits(c.dc, c.bmp, 0, 4, buf.data(), reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS), 4) << bpp;
        Canvas d(6, 4, K);
        EXPECT_EQ(SetDIBits(d.dc, d.bmp, 0, 4, buf.data(), reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS), 4);
        EXPECT_EQ(d.At(5, 3), W) << bpp;
        if (bpp >= 4) {
            EXPECT_EQ(d.At(0, 0), R) << bpp;
            EXPECT_EQ(d.At(2, 2), B) << bpp;
        }
    }
    // A header with no bit count describes the bitmap.
    BITMAPINFO q{};
    q.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    EXPECT_TRUE(GetDIBits(c.dc, c.bmp, 0, 0, nullptr, &q, DIB_RGB_COLORS));
    EXPECT_EQ(q.bmiHeader.biWidth, 6);
    EXPECT_EQ(q.bmiHeader.biHeight, -4);
    EXPECT_EQ(q.bmiHeader.biBitCount, 32);
    EXPECT_EQ(q.bmiHeader.biSizeImage, 6u * 4 * 4);
}

TEST(DibTransfers, StretchDIBitsAndSetDIBitsToDeviceCountRowsFromTheBottom) {
    // A bottom-up 2x3 DIB: the first row in memory is the bottom row.
    uint32_t px[6] = {0x00FF0000, 0x00FF0000, 0x00FFFFFF, 0x00FFFFFF, 0x000000FF, 0x000000FF};
    Info info = MakeInfo(2, 3, 32);
    Canvas c(4, 4, K);
    EXPECT_EQ(StretchDIBits(c.dc, 0, 0, 2, 3, 0, 0, 2, 3, px, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, SRCCOPY), 3);
    EXPECT_EQ(c.At(0, 0), B);
    EXPECT_EQ(c.At(1, 2), R);
    c.Fill(K);
    // Source y 1 from the bottom, one row high: the middle (white) row.
    SetDIBitsToDevice(c.dc, 1, 1, 2, 1, 0, 1, 0, 3, px, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
    EXPECT_EQ(c.Bounds(K), (RECT{1, 1, 3, 2}));
    EXPECT_EQ(c.At(1, 1), W);
}

TEST(DeviceBitmaps, MonochromeBitsAndCompatibleBitmaps) {
    BYTE bits[4] = {0xF0, 0x00, 0x81, 0x00};  // 8x2, rows WORD-aligned
    HBITMAP mono = CreateBitmap(8, 2, 1, 1, bits);
    BITMAP bm;
    ASSERT_EQ(GetObject(mono, sizeof(bm), &bm), (int)sizeof(bm));
    EXPECT_EQ(bm.bmBitsPixel, 1);
    EXPECT_EQ(bm.bmWidthBytes, 2);
    BYTE back[4] = {};
    EXPECT_EQ(GetBitmapBits(mono, 4, back), 4);
    EXPECT_EQ(memcmp(bits, back, 4), 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, mono);
    EXPECT_EQ(GetPixel(dc, 0, 0), W);
    EXPECT_EQ(GetPixel(dc, 4, 0), K);
    EXPECT_EQ(GetPixel(dc, 7, 1), W);
    // A new memory DC holds a 1x1 monochrome bitmap: compatible bitmaps of
    // it are monochrome, those of a screen DC are colour.
    HDC fresh = CreateCompatibleDC(nullptr);
    HBITMAP c1 = CreateCompatibleBitmap(fresh, 4, 4);
    GetObject(c1, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    HDC screen = CreateDC(L"DISPLAY", nullptr, nullptr, nullptr);
    HBITMAP c2 = CreateCompatibleBitmap(screen, 4, 4);
    GetObject(c2, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    EXPECT_EQ(bm.bmBits, nullptr);
    // A bitmap is selected into one DC at a time and cannot be deleted there.
    EXPECT_EQ(SelectObject(fresh, mono), nullptr);
    EXPECT_FALSE(DeleteObject(mono));
    SelectObject(dc, old);
    EXPECT_TRUE(DeleteObject(mono));
    DeleteObject(c1);
    DeleteObject(c2);
    DeleteDC(fresh);
    DeleteDC(screen);
    DeleteDC(dc);
}

TEST(DeviceBitmaps, CreateDIBitmapAndCopyImage) {
    uint32_t px[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF};
    Info info = MakeInfo(2, -2, 32);
    HDC screen = CreateDC(L"DISPLAY", nullptr, nullptr, nullptr);
    HBITMAP ddb = CreateDIBitmap(screen, &info.h, CBM_INIT, px, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
    ASSERT_NE(ddb, nullptr);
    HBITMAP big = (HBITMAP)CopyImage(ddb, IMAGE_BITMAP, 4, 4, LR_CREATEDIBSECTION);
    DIBSECTION ds;
    ASSERT_EQ(GetObject(big, sizeof(ds), &ds), (int)sizeof(ds));
    EXPECT_EQ(ds.dsBm.bmWidth, 4);
    HDC dc = CreateCompatibleDC(screen);
    SelectObject(dc, big);
    EXPECT_EQ(GetPixel(dc, 0, 0), R);
    EXPECT_EQ(GetPixel(dc, 3, 0), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(dc, 3, 3), W);
    DeleteDC(dc);
    EXPECT_EQ(CopyImage(ddb, IMAGE_BITMAP, 0, 0, LR_COPYRETURNORG), (HANDLE)ddb);
    DeleteObject(big);
    DeleteObject(ddb);
    DeleteDC(screen);
}

TEST(DibSections, BlitsFromAndWithinShallowSections) {
    Info info = MakeInfo(8, 8, 24);  // bottom-up
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* b = static_cast<uint8_t*>(bits);
    const int stride = 24;
    for (int y = 0; y < 8; ++y)  // image row y holds red = 10 * y + x
        for (int x = 0; x < 8; ++x) b[(7 - y) * stride + 3 * x + 2] = (uint8_t)(10 * y + x);
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, bmp);
    Canvas c(8, 8, K);
    BitBlt(c.dc, 1, 2, 3, 2, dc, 4, 5, SRCCOPY);
    EXPECT_EQ(c.At(1, 2), RGB(54, 0, 0));
    EXPECT_EQ(c.At(3, 3), RGB(66, 0, 0));
    EXPECT_EQ(c.Bounds(K), (RECT{1, 2, 4, 4}));
    // Within the section, overlapping: rows 0..3 down by two.
    BitBlt(dc, 0, 2, 8, 4, dc, 0, 0, SRCCOPY);
    EXPECT_EQ(b[(7 - 2) * stride + 2], 0);    // image row 2 now holds old row 0
    EXPECT_EQ(b[(7 - 5) * stride + 2], 30);   // row 5 holds old row 3
    EXPECT_EQ(b[(7 - 6) * stride + 2], 60);   // row 6 untouched
    EXPECT_EQ(GetPixel(dc, 1, 4), RGB(21, 0, 0));
    DeleteDC(dc);
    DeleteObject(bmp);
}

TEST(DeviceBitmaps, CompatibleWithADibSectionIsADibSection) {
    Canvas c(4, 4);
    HBITMAP b = CreateCompatibleBitmap(c.dc, 3, 2);
    DIBSECTION ds;
    ASSERT_EQ(GetObject(b, sizeof(ds), &ds), (int)sizeof(ds));
    EXPECT_EQ(ds.dsBm.bmBitsPixel, 32);
    EXPECT_NE(ds.dsBm.bmBits, nullptr);
    HDC m = CreateCompatibleDC(c.dc);
    SelectObject(m, b);
    c.SetRaw(0, 0, 0x80402010);
    BitBlt(m, 0, 0, 1, 1, c.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(*static_cast<uint32_t*>(ds.dsBm.bmBits) & 0xFF000000u, 0x80000000u);  // alpha kept
    DeleteDC(m);
    DeleteObject(b);
}

// Pixel blocks of deleted bitmaps serve the next bitmaps of about their
// size; whatever the earlier bitmap held, a new one starts black (a
// device bitmap) or zeroed (a DIB section's bits), in every size order.
TEST(BitmapMemory, NewBitmapsStartClearedWhenTheyReuseAFreedBitmapsPixels) {
    struct Case {
        const char* name;
        int first, second;  // square sizes: the dirty bitmap, then the new one
    };
    const Case cases[] = {
        {"same size", 256, 256},
        {"smaller", 300, 200},
        {"a little larger", 200, 210},
        {"far smaller (kept memory unused)", 512, 64},
        {"small, same size", 16, 16},
        {"small, a little smaller", 25, 24},
    };
    for (const Case& c : cases) {
        for (bool dib : {false, true}) {
            auto make = [&](int n, void** bits) {
                if (!dib) return CreateBitmap(n, n, 1, 32, nullptr);
                Info info = MakeInfo(n, -n, 32);
                return CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, bits, nullptr, 0);
            };
            // Several dirty ones, so that kept memory is there to take.
            for (int round = 0; round < 3; ++round) {
                void* bits = nullptr;
                HBITMAP dirty = make(c.first, &bits);
                ASSERT_NE(dirty, nullptr) << c.name;
                HDC dc = CreateCompatibleDC(nullptr);
                HGDIOBJ old = SelectObject(dc, dirty);
                PatBlt(dc, 0, 0, c.first, c.first, WHITENESS);
                SelectObject(dc, old);
                DeleteDC(dc);
                DeleteObject(dirty);
            }
            void* bits = nullptr;
            HBITMAP fresh = make(c.second, &bits);
            ASSERT_NE(fresh, nullptr) << c.name;
            const size_t count = (size_t)c.second * c.second;
            std::vector<uint32_t> pixels(count, 0xDEADBEEF);
            if (dib) {
                std::memcpy(pixels.data(), bits, count * 4);
            } else {
                EXPECT_EQ((LONG)(count * 4), GetBitmapBits(fresh, (LONG)(count * 4), pixels.data())) << c.name;
            }
            const size_t lit = (size_t)std::count_if(pixels.begin(), pixels.end(), [](uint32_t p) { return p != 0; });
            EXPECT_EQ(0u, lit) << c.name << (dib ? " (DIB section)" : " (device bitmap)");
            DeleteObject(fresh);
        }
    }
}

// A program started by fork shares the caller's memory while it lives, and
// each page the caller writes first is copied. A window-sized bitmap's
// pixels are not shared: repainting one while such a child lives copies
// none of its pages (over a thousand here, seconds on a loaded machine).
TEST(BitmapMemory, RepaintingWhileAForkedChildLivesCopiesNoPixelPage) {
    constexpr int kSide = 1024;  // 4 MB, 1024 pages
    HBITMAP bmp = CreateBitmap(kSide, kSide, 1, 32, nullptr);
    ASSERT_NE(bmp, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bmp);
    PatBlt(dc, 0, 0, kSide, kSide, WHITENESS);  // every page there
    int hold[2];
    ASSERT_EQ(pipe(hold), 0);
    const pid_t child = fork();
    if (child == 0) {
        // Lives until the parent is done.
        close(hold[1]);
        char c;
        (void)!read(hold[0], &c, 1);
        _exit(0);
    }
    close(hold[0]);
    rusage before{}, after{};
    getrusage(RUSAGE_THREAD, &before);
    PatBlt(dc, 0, 0, kSide, kSide, BLACKNESS);
    getrusage(RUSAGE_THREAD, &after);
    close(hold[1]);
    waitpid(child, nullptr, 0);
    EXPECT_LT(after.ru_minflt - before.ru_minflt, 64);
    for (const POINT p : {POINT{0, 0}, POINT{kSide - 1, kSide / 2}, POINT{kSide / 3, kSide - 1}})
        EXPECT_EQ(GetPixel(dc, p.x, p.y), RGB(0, 0, 0)) << p.x << "," << p.y;
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bmp);
}
