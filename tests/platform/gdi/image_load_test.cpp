// LoadImage/LoadBitmap from resources and files (bitmaps, icons, cursors,
// the LR_ options) and the CImage class.
#include "gdi/gdi.h"
#include "platform/gdi/src/image_codec.h"
#include "resources/resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Writes the low byte first, the order in which bitmaps and icon directories store numbers.
void PutLe16(std::vector<uint8_t>& v, int x) { v.push_back(x & 0xFF); v.push_back((x >> 8) & 0xFF); }
void PutLe32(std::vector<uint8_t>& v, uint32_t x) { for (int i = 0; i < 4; ++i) v.push_back((x >> (8 * i)) & 0xFF); }

// An uncompressed 40-byte BITMAPINFOHEADER; the colour table and the pixels are appended by the
// caller. For icon images the height passed in has to count the mask rows as well.
std::vector<uint8_t> Header(int w, int h, int bpp, uint32_t colors) {
    std::vector<uint8_t> v;
    PutLe32(v, 40); PutLe32(v, (uint32_t)w); PutLe32(v, (uint32_t)h); PutLe16(v, 1); PutLe16(v, bpp);
    PutLe32(v, 0); PutLe32(v, 0); PutLe32(v, 0); PutLe32(v, 0); PutLe32(v, colors); PutLe32(v, 0);
    return v;
}

// 4 x 2, 8 bits: the three greys that LR_LOADMAP3DCOLORS maps and red.
// Rows bottom-up: bottom "3 0 1 2", top "0 1 2 3".
std::vector<uint8_t> GreyBitmap() {
    // Four 8-bit pixels fill a row of exactly four bytes, so no padding is needed.
    std::vector<uint8_t> v = Header(4, 2, 8, 4);
    // Table entries are stored blue, green, red, zero. Written low byte first, 0xFF0000 gives 00
    // 00 FF 00, which is red.
    PutLe32(v, 0x808080); PutLe32(v, 0xC0C0C0); PutLe32(v, 0xDFDFDF); PutLe32(v, 0xFF0000);
    const uint8_t rows[] = {3, 0, 1, 2, 0, 1, 2, 3};
    v.insert(v.end(), rows, rows + 8);
    return v;
}

// A 16 x 16 icon image: 32-bit blue, the left half transparent (alpha 0 and
// masked out).
std::vector<uint8_t> IconImage(bool cursorPrefix) {
    std::vector<uint8_t> v;
    // A cursor resource starts with its hot spot, here x = 3 and y = 5, ahead of the bitmap
    // header. IconsAndCursors expects these numbers back.
    if (cursorPrefix) { PutLe16(v, 3); PutLe16(v, 5); }
    // The height of 32 stands for 16 colour rows followed by 16 mask rows.
    std::vector<uint8_t> h = Header(16, 32, 32, 0);
    v.insert(v.end(), h.begin(), h.end());
    // Columns 0 to 7 are fully transparent, columns 8 to 15 opaque blue (alpha in the top byte).
    for (int i = 0; i < 16 * 16; ++i) PutLe32(v, i % 16 < 8 ? 0 : 0xFF0000FF);
    // One mask row: eight set bits hide the left half, eight clear bits show the right half, and
    // two bytes pad the row to 32 bits.
    for (int y = 0; y < 16; ++y) { v.push_back(0xFF); v.push_back(0x00); v.push_back(0); v.push_back(0); }
    return v;
}

// A resource group directory with a single entry. Unlike an entry in an icon file, it ends in the
// 16-bit id of the image resource instead of a file offset, so the id must match an entry in the
// resource table.
std::vector<uint8_t> GroupDir(int type, int id) {
    std::vector<uint8_t> v;
    PutLe16(v, 0); PutLe16(v, type); PutLe16(v, 1);
    // Icon entries give width, height and colour count as single bytes. Cursor entries use 16-bit
    // sizes, with the height doubled for the mask.
    if (type == 1) { v.push_back(16); v.push_back(16); v.push_back(0); v.push_back(0); PutLe16(v, 1); PutLe16(v, 32); }
    else { PutLe16(v, 16); PutLe16(v, 32); PutLe16(v, 1); PutLe16(v, 32); }
    // The size must cover the whole image resource, which for a cursor includes the four bytes of
    // the hot spot.
    PutLe32(v, (uint32_t)IconImage(type == 2).size());
    PutLe16(v, id);
    return v;
}

// Owns the bytes that the table entries point into. The vectors must not be resized or destroyed
// while the resources are in use, and they are declared before the table so that they are filled
// when it is built.
struct Resources {
    std::vector<uint8_t> grey = GreyBitmap(), icon = IconImage(false), cursor = IconImage(true);
    std::vector<uint8_t> iconDir = GroupDir(1, 7), cursorDir = GroupDir(2, 8);
    std::vector<TavResourceEntry> table;
    Resources() {
        // The second value is the resource type: 2 bitmap, 3 icon image, 14 icon group, 1 cursor
        // image, 12 cursor group. Groups 9200 and 9300 lead to the images 7 and 8 through their
        // directories.
        table = {
            {nullptr, 2, nullptr, 9100, 0, grey.data(), (DWORD)grey.size()},
            {nullptr, 2, L"GREYS", 0, 0, grey.data(), (DWORD)grey.size()},
            {nullptr, 3, nullptr, 7, 0, icon.data(), (DWORD)icon.size()},
            {nullptr, 14, nullptr, 9200, 0, iconDir.data(), (DWORD)iconDir.size()},
            {nullptr, 1, nullptr, 8, 0, cursor.data(), (DWORD)cursor.size()},
            {nullptr, 12, nullptr, 9300, 0, cursorDir.data(), (DWORD)cursorDir.size()},
        };
        TavRegisterResources(table.data(), table.size());
    }
};
// The static object registers the table once, on the first call, and keeps the bytes alive until
// the program exits. A test that loads one of these resources has to call this first.
Resources& Res() {
    static Resources r;
    return r;
}

// A white 32-bit device bitmap in a memory DC.
struct DeviceCanvas {
    HDC dc;
    HBITMAP bmp;
    HGDIOBJ old;
    DeviceCanvas(int w, int h) {
        dc = CreateCompatibleDC(nullptr);
        // The bitmap is made compatible with the screen because a new memory DC has a monochrome
        // bitmap selected, and a bitmap compatible with it would be monochrome too.
        HDC screen = CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr);
        bmp = CreateCompatibleBitmap(screen, w, h);
        DeleteDC(screen);
        old = SelectObject(dc, bmp);
        PatBlt(dc, 0, 0, w, h, WHITENESS);
    }
    // The old bitmap goes back first, since a bitmap should not be deleted while it is selected
    // into a DC.
    ~DeviceCanvas() {
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bmp);
    }
    COLORREF At(int x, int y) { return GetPixel(dc, x, y); }
};

// Reads one pixel through a temporary memory DC, with y counted from the top whatever the storage
// order. The bitmap must not be selected into another DC at the time, because GDI allows only one.
COLORREF PixelOf(HBITMAP b, int x, int y) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, b);
    COLORREF c = GetPixel(dc, x, y);
    SelectObject(dc, old);
    DeleteDC(dc);
    return c;
}

// The process id keeps test runs side by side from sharing files. Characters are widened one by
// one, which holds for ASCII names only; the tests narrow the path the same way when they call
// unlink.
std::wstring TempPath(const char* name) {
    std::string p = "/tmp/tavgditext_" + std::to_string(getpid()) + "_" + name;
    return std::wstring(p.begin(), p.end());
}

}  // namespace

TEST(ImageLoad, BitmapResources) {
    HINSTANCE inst = TavGetResourceInstance();
    Res();
    // As a DIB section: the depth, orientation and colour table of the
    // resource.
    HBITMAP b = (HBITMAP)LoadImageW(inst, MAKEINTRESOURCEW(9100), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
    ASSERT_NE(b, nullptr);
    DIBSECTION ds{};
    // GetObject fills a whole DIBSECTION only for a DIB section, so the returned size proves the
    // kind of bitmap.
    ASSERT_EQ(GetObjectW(b, sizeof ds, &ds), (int)sizeof ds);
    EXPECT_EQ(ds.dsBm.bmBitsPixel, 8);
    EXPECT_EQ(ds.dsBm.bmWidth, 4);
    EXPECT_GT(ds.dsBmih.biHeight, 0);  // bottom-up, as stored
    EXPECT_EQ(((uint8_t*)ds.dsBm.bmBits)[0], 3);  // the bottom row comes first
    // The top row is stored second as 0 1 2 3, so its first pixel is table entry 0 and its last is
    // entry 3, red.
    EXPECT_EQ(PixelOf(b, 0, 0), RGB(128, 128, 128));
    EXPECT_EQ(PixelOf(b, 3, 0), RGB(255, 0, 0));
    DeleteObject(b);

    // Mapped to the 3D colours of the system.
    b = (HBITMAP)LoadImageW(inst, L"greys", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION | LR_LOADMAP3DCOLORS);
    // The resource is registered as GREYS and asked for as greys: names match without regard to
    // case.
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(PixelOf(b, 0, 0), GetSysColor(COLOR_3DSHADOW));
    EXPECT_EQ(PixelOf(b, 1, 0), GetSysColor(COLOR_3DFACE));
    EXPECT_EQ(PixelOf(b, 2, 0), GetSysColor(COLOR_3DLIGHT));
    // Red is none of the three greys and must stay as it is.
    EXPECT_EQ(PixelOf(b, 3, 0), RGB(255, 0, 0));
    DeleteObject(b);

    // LR_LOADTRANSPARENT: the colour of the first pixel in the bits (the
    // bottom-left, index 3) becomes the window colour everywhere.
    b = (HBITMAP)LoadImageW(inst, MAKEINTRESOURCEW(9100), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION | LR_LOADTRANSPARENT);
    // Index 3 occurs at the bottom left and at the top right. Both must change, while index 0
    // keeps its grey, because the colour table entry is replaced and not single pixels.
    EXPECT_EQ(PixelOf(b, 0, 1), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(PixelOf(b, 3, 0), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(PixelOf(b, 0, 0), RGB(128, 128, 128));
    DeleteObject(b);

    // Without LR_CREATEDIBSECTION: a device bitmap with the same pixels.
    b = LoadBitmapW(inst, MAKEINTRESOURCEW(9100));
    ASSERT_NE(b, nullptr);
    // A device bitmap fills only the BITMAP part, so the returned size differs from the one seen
    // above.
    EXPECT_NE(GetObjectW(b, sizeof ds, &ds), (int)sizeof ds);
    BITMAP bm{};
    GetObjectW(b, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 4);
    EXPECT_EQ(bm.bmHeight, 2);
    // The bottom row is 3 0 1 2, so column 3 shows entry 2, 0xDFDFDF, or 223 in each channel.
    EXPECT_EQ(PixelOf(b, 3, 1), RGB(223, 223, 223));
    DeleteObject(b);

    // Monochrome, shared, missing.
    b = (HBITMAP)LoadImageW(inst, MAKEINTRESOURCEW(9100), IMAGE_BITMAP, 0, 0, LR_MONOCHROME);
    GetObjectW(b, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    DeleteObject(b);
    // A second shared load has to return the same handle. Shared images are not deleted by the
    // caller, so there is no DeleteObject here.
    HANDLE s1 = LoadImageW(inst, MAKEINTRESOURCEW(9100), IMAGE_BITMAP, 0, 0, LR_SHARED);
    EXPECT_EQ(LoadImageW(inst, MAKEINTRESOURCEW(9100), IMAGE_BITMAP, 0, 0, LR_SHARED), s1);
    EXPECT_EQ(LoadBitmapW(inst, MAKEINTRESOURCEW(4242)), nullptr);
    // A size asks for a stretched copy.
    b = (HBITMAP)LoadImageW(inst, MAKEINTRESOURCEW(9100), IMAGE_BITMAP, 8, 4, LR_CREATEDIBSECTION);
    GetObjectW(b, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 8);
    // Doubled from 4 x 2 to 8 x 4, each source pixel covers two columns, so column 7 comes from
    // the red column 3.
    EXPECT_EQ(PixelOf(b, 7, 0), RGB(255, 0, 0));
    DeleteObject(b);
}

TEST(ImageLoad, BitmapFile) {
    tav::img::Dib d;
    d.width = 3;
    d.height = 2;
    d.bpp = 24;
    d.bits.assign((size_t)d.Stride() * 2, 0);
    // Pixels are stored blue, green, red, so byte 0 is the blue of the first pixel and byte 8 the
    // red of the third (2 * 3 + 2).
    d.Row(0)[0] = 255;  // top-left blue
    d.Row(1)[8] = 255;  // bottom-right red
    std::vector<uint8_t> file;
    ASSERT_TRUE(tav::img::EncodeBmp(d, file));
    std::wstring path = TempPath("a.bmp");
    ASSERT_TRUE(tav::img::WriteFileBytes(path, file));
    HBITMAP b = (HBITMAP)LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
    ASSERT_NE(b, nullptr);
    BITMAP bm{};
    GetObjectW(b, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 24);
    EXPECT_EQ(PixelOf(b, 0, 0), RGB(0, 0, 255));
    EXPECT_EQ(PixelOf(b, 2, 1), RGB(255, 0, 0));
    DeleteObject(b);
    // The same through the drive form of the path.
    std::wstring drive = L"Z:" + path;
    // Gives a path such as Z:\tmp\name, which the loader has to map back to the file in /tmp.
    for (auto& c : drive) if (c == L'/') c = L'\\';
    b = (HBITMAP)LoadImageW(nullptr, drive.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
    EXPECT_NE(b, nullptr);
    DeleteObject(b);
    unlink(std::string(path.begin(), path.end()).c_str());
    // With the file gone, the load has to return null.
    EXPECT_EQ(LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
}

// 24- and 32-bit bitmaps written to bytes and read back: the same pixels,
// through a file and through GetDIBits.
TEST(ImageLoad, DeepBitmapsRoundTripThroughBytes) {
    for (int bpp : {24, 32}) {
        SCOPED_TRACE(bpp);
        tav::img::Dib d;
        d.width = 37;
        d.height = 5;
        d.bpp = bpp;
        d.bits.assign((size_t)d.Stride() * d.height, 0);
        // The pattern runs through the padding as well, so the bytes past the pixels of a row are
        // not zero.
        for (size_t i = 0; i < d.bits.size(); ++i) d.bits[i] = (uint8_t)(i * 29 + 7);
        // At full opacity the colour bytes stay the same whether or not they are multiplied by
        // alpha, so the comparison can be exact.
        if (bpp == 32)
            for (size_t i = 3; i < d.bits.size(); i += 4) d.bits[i] = 0xFF;  // opaque
        std::vector<uint8_t> file;
        ASSERT_TRUE(tav::img::EncodeBmp(d, file));
        const std::wstring path = TempPath("deep.bmp");
        ASSERT_TRUE(tav::img::WriteFileBytes(path, file));
        HBITMAP b = (HBITMAP)LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
        ASSERT_NE(b, nullptr);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = d.width;
        info.bmiHeader.biHeight = -d.height;  // top-down, as the Dib's rows
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = (WORD)bpp;
        info.bmiHeader.biCompression = BI_RGB;
        std::vector<uint8_t> back(d.bits.size());
        HDC dc = CreateCompatibleDC(nullptr);
        // GetDIBits returns the number of rows copied. The bitmap must not be selected into a DC
        // during the call, and here it is not.
        EXPECT_EQ(GetDIBits(dc, b, 0, (UINT)d.height, back.data(), &info, DIB_RGB_COLORS), d.height);
        DeleteDC(dc);
        DeleteObject(b);
        // Compares only the pixels of each row: at 24 bits 37 * 3 = 111 of the 112 bytes. The
        // padding byte is left out because it need not survive the trip.
        for (int y = 0; y < d.height; ++y)
            EXPECT_EQ(std::memcmp(back.data() + (size_t)y * d.Stride(), d.Row(y), (size_t)d.width * bpp / 8), 0) << y;
        unlink(std::string(path.begin(), path.end()).c_str());
    }
}

// Bitmap files whose headers the file cannot hold are refused before their
// pixels are read; one with bytes after its pixels loads.
TEST(ImageLoad, BitmapFilesAreCheckedAgainstTheirHeaders) {
    tav::img::Dib d;
    d.width = 16;
    d.height = 16;
    d.bpp = 24;
    // Rows of 48 bytes make 768 bytes of pixels, so the whole file has 54 + 768 = 822 bytes.
    d.bits.assign((size_t)d.Stride() * d.height, 0x40);
    std::vector<uint8_t> good;
    ASSERT_TRUE(tav::img::EncodeBmp(d, good));
    // Returns a copy of the good file with four bytes replaced. The offsets used below are 10 for
    // the start of the pixels, 14 for the size of the info header, 18 for the width and 22 for the
    // height.
    auto with = [&](size_t at, uint32_t value) {
        std::vector<uint8_t> b = good;
        std::memcpy(b.data() + at, &value, 4);
        return b;
    };
    // The cases go from files too short for their headers to headers that promise more than the
    // file holds. At 32768 x 32768 and 24 bits the pixels would take 3,221,225,472 bytes, more
    // than a signed 32-bit size can express.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"two bytes", {'B', 'M'}},
        {"file header only", std::vector<uint8_t>(good.begin(), good.begin() + 14)},
        {"headers only", std::vector<uint8_t>(good.begin(), good.begin() + 54)},
        {"cut in the pixels", std::vector<uint8_t>(good.begin(), good.end() - 100)},
        {"65535 x 65535", with(22, 65535)},
        {"huge width", with(18, 0x7FFFFFFF)},
        {"32768 x 32768", [&] { auto b = with(18, 32768); std::memcpy(b.data() + 22, "\x00\x80\x00\x00", 4); return b; }()},
        {"pixels past the end", with(10, 1 << 30)},
        {"header size 0", with(14, 0)},
    };
    const std::wstring path = TempPath("bad.bmp");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(tav::img::WriteFileBytes(path, c.bytes));
        EXPECT_EQ(LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
    }
    // A directory and a pipe of the name.
    const std::string host(path.begin(), path.end());
    // The last damaged file has to go before a directory can take its name.
    unlink(host.c_str());
    ASSERT_EQ(mkdir(host.c_str(), 0700), 0);
    EXPECT_EQ(LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
    rmdir(host.c_str());
    // Opening a pipe for reading normally waits for a writer, and there is none. The loader has to
    // turn it down without blocking, or the test would hang here.
    ASSERT_EQ(mkfifo(host.c_str(), 0600), 0);
    EXPECT_EQ(LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
    unlink(host.c_str());
    // Trailing bytes (a sparse 64 MB tail) are not read.
    std::vector<uint8_t> tail = good;
    ASSERT_TRUE(tav::img::WriteFileBytes(path, tail));
    // Extends the file to 64 MB with a hole that reads as zeros; the headers and pixels at the
    // front stay valid.
    ASSERT_EQ(truncate(host.c_str(), 64 << 20), 0);
    HBITMAP b = (HBITMAP)LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
    ASSERT_NE(b, nullptr);
    // The last pixel of the last row shows that the pixels were read in full despite the tail.
    EXPECT_EQ(PixelOf(b, 15, 15), RGB(0x40, 0x40, 0x40));
    DeleteObject(b);
    unlink(host.c_str());
}

TEST(ImageLoad, IconsAndCursors) {
    HINSTANCE inst = TavGetResourceInstance();
    Res();
    // The id names the group; the loader finds the image resource 7 through the directory entry.
    HICON icon = (HICON)LoadImageW(inst, MAKEINTRESOURCEW(9200), IMAGE_ICON, 16, 16, 0);
    ASSERT_NE(icon, nullptr);
    ICONINFO ii{};
    // GetIconInfo creates new bitmaps on each call, so both are deleted after every use in this
    // test.
    ASSERT_TRUE(GetIconInfo(icon, &ii));
    EXPECT_TRUE(ii.fIcon);
    BITMAP bm{};
    GetObjectW(ii.hbmColor, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 16);
    // The header of the image says 32; the loaded colour bitmap must be without the mask rows.
    EXPECT_EQ(bm.bmHeight, 16);
    DeleteObject(ii.hbmColor);
    DeleteObject(ii.hbmMask);
    // Drawn: the masked half stays white, the other half is blue.
    DeviceCanvas c(32, 32);
    // A width and height of 0 without DI_DEFAULTSIZE draw the icon at its own size, 16 x 16.
    // Column 2 lies in the transparent half and column 12 in the blue one.
    ASSERT_TRUE(DrawIconEx(c.dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(c.At(2, 5), RGB(255, 255, 255));
    EXPECT_EQ(c.At(12, 5), RGB(0, 0, 255));
    DestroyIcon(icon);
    // Asked at another size: scaled to it.
    icon = (HICON)LoadImageW(inst, MAKEINTRESOURCEW(9200), IMAGE_ICON, 32, 32, 0);
    ASSERT_TRUE(GetIconInfo(icon, &ii));
    GetObjectW(ii.hbmColor, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 32);
    DeleteObject(ii.hbmColor);
    DeleteObject(ii.hbmMask);
    DestroyIcon(icon);
    // A cursor keeps its hot spot.
    HCURSOR cur = (HCURSOR)LoadImageW(inst, MAKEINTRESOURCEW(9300), IMAGE_CURSOR, 0, 0, 0);
    ASSERT_NE(cur, nullptr);
    ASSERT_TRUE(GetIconInfo(cur, &ii));
    // A cursor reports fIcon as false, and its hot spot is the one stored ahead of the image
    // header.
    EXPECT_FALSE(ii.fIcon);
    EXPECT_EQ(ii.xHotspot, 3u);
    EXPECT_EQ(ii.yHotspot, 5u);
    DeleteObject(ii.hbmColor);
    DeleteObject(ii.hbmMask);
    DestroyCursor(cur);

    // From an icon file.
    std::vector<uint8_t> file;
    // The directory header (reserved, type 1 for icons, one image) takes 6 bytes and the entry 16,
    // so the image starts at offset 22, the last number of the entry.
    PutLe16(file, 0); PutLe16(file, 1); PutLe16(file, 1);
    file.push_back(16); file.push_back(16); file.push_back(0); file.push_back(0);
    PutLe16(file, 1); PutLe16(file, 32); PutLe32(file, (uint32_t)Res().icon.size()); PutLe32(file, 22);
    file.insert(file.end(), Res().icon.begin(), Res().icon.end());
    std::wstring path = TempPath("i.ico");
    ASSERT_TRUE(tav::img::WriteFileBytes(path, file));
    icon = (HICON)LoadImageW(nullptr, path.c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE);
    ASSERT_NE(icon, nullptr);
    DestroyIcon(icon);
    unlink(std::string(path.begin(), path.end()).c_str());
}

TEST(ImageLoad, CImagePixelsAndFiles) {
    CImage img;
    EXPECT_TRUE(img.IsNull());
    ASSERT_TRUE(img.Create(10, 5, 32, CImage::createAlphaChannel));
    EXPECT_EQ(img.GetWidth(), 10);
    EXPECT_EQ(img.GetHeight(), 5);
    EXPECT_EQ(img.GetBPP(), 32);
    // Ten pixels of four bytes make 40. The pitch is the step from one row to the next one down,
    // negative here because the top row lies last in memory.
    EXPECT_EQ(img.GetPitch(), -40);  // bottom-up: rows run backwards in memory
    // GetBits points to the top-left pixel and not to the lowest address of the buffer. Going down
    // therefore means adding the negative pitch.
    EXPECT_EQ(img.GetBits(), img.GetPixelAddress(0, 0));
    // The left half gets a half-transparent colour whose four bytes all differ, so a swapped or
    // scaled channel would show after loading. The right half is opaque blue.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 10; ++x)
            *(uint32_t*)img.GetPixelAddress(x, y) = x < 5 ? 0x80102030u : 0xFF0000FFu;
    EXPECT_EQ(img.GetPixel(7, 2), RGB(0, 0, 255));

    // PNG keeps the alpha channel as it is.
    std::wstring png = TempPath("c.png");
    ASSERT_EQ(img.Save(png.c_str()), S_OK);
    CImage back;
    ASSERT_EQ(back.Load(png.c_str()), S_OK);
    EXPECT_EQ(back.GetBPP(), 32);
    // The colour bytes must come back without having been multiplied or divided by the alpha of
    // 0x80.
    EXPECT_EQ(*(uint32_t*)back.GetPixelAddress(1, 1), 0x80102030u);
    EXPECT_EQ(*(uint32_t*)back.GetPixelAddress(9, 4), 0xFF0000FFu);
    // BMP and JPEG by extension; an unknown extension is refused.
    std::wstring bmp = TempPath("c.bmp"), jpg = TempPath("c.jpg");
    EXPECT_EQ(img.Save(bmp.c_str()), S_OK);
    EXPECT_EQ(img.Save(jpg.c_str()), S_OK);
    EXPECT_EQ(img.Save(TempPath("c.xyz").c_str()), E_FAIL);
    CImage b2, j2;
    ASSERT_EQ(b2.Load(bmp.c_str()), S_OK);
    EXPECT_EQ(b2.GetPixel(8, 0), RGB(0, 0, 255));
    ASSERT_EQ(j2.Load(jpg.c_str()), S_OK);
    // JPEG has no alpha channel, so the 32-bit image comes back with 24 bits.
    EXPECT_EQ(j2.GetBPP(), 24);
    // JPEG is lossy and the colour changes sharply at column 5, so the blue is only expected near
    // 255.
    EXPECT_NEAR(GetBValue(j2.GetPixel(9, 2)), 255, 24);
    // Forced format regardless of the name.
    EXPECT_EQ(img.Save(jpg.c_str(), Gdiplus::ImageFormatPNG), S_OK);
    std::vector<uint8_t> bytes;
    // The name still ends in .jpg, so the bytes themselves are checked for the format that was
    // asked for.
    ASSERT_TRUE(tav::img::ReadFileBytes(jpg, bytes));
    EXPECT_TRUE(tav::img::IsPng(bytes.data(), bytes.size()));
    for (auto* p : {&png, &bmp, &jpg}) unlink(std::string(p->begin(), p->end()).c_str());

    // Not an image.
    std::wstring junk = TempPath("junk.png");
    tav::img::WriteFileBytes(junk, std::vector<uint8_t>{1, 2, 3, 4});
    CImage bad;
    EXPECT_EQ(bad.Load(junk.c_str()), E_FAIL);
    // A failed load has to leave the object empty.
    EXPECT_TRUE(bad.IsNull());
    unlink(std::string(junk.begin(), junk.end()).c_str());
    EXPECT_EQ(bad.Load(TempPath("missing.png").c_str()), E_FAIL);

    // Streams: anything with Read and Write.
    struct MemStream {
        // Write appends at the end while Read advances its own position from 0. An image that was
        // just saved can therefore be loaded without a seek.
        std::vector<BYTE> bytes;
        size_t at = 0;
        // Near the end fewer bytes are returned than asked for, and at the end none, still with
        // S_OK. The loader must go by the count to know when to stop.
        HRESULT Read(void* p, ULONG n, ULONG* got) {
            *got = (ULONG)std::min<size_t>(n, bytes.size() - at);
            std::memcpy(p, bytes.data() + at, *got);
            at += *got;
            return S_OK;
        }
        HRESULT Write(const void* p, ULONG n, ULONG* written) {
            bytes.insert(bytes.end(), (const BYTE*)p, (const BYTE*)p + n);
            *written = n;
            return S_OK;
        }
    } stream;
    ASSERT_EQ(img.Save(&stream, Gdiplus::ImageFormatPNG), S_OK);
    EXPECT_TRUE(tav::img::IsPng(stream.bytes.data(), stream.bytes.size()));
    // A stream has no file name to take the format from, so an empty format id cannot be resolved.
    EXPECT_EQ(img.Save(&stream, GUID_NULL), E_FAIL);
    CImage fromStream;
    ASSERT_EQ(fromStream.Load(&stream), S_OK);
    EXPECT_EQ(fromStream.GetWidth(), 10);
    EXPECT_EQ(*(uint32_t*)fromStream.GetPixelAddress(1, 1), 0x80102030u);

    // Attach and Detach hand the bitmap over.
    HBITMAP h = img.Detach();
    // After Detach the image no longer owns the handle. Attach makes the other object the owner,
    // so the bitmap is freed once.
    EXPECT_TRUE(img.IsNull());
    CImage other;
    other.Attach(h);
    EXPECT_EQ(other.GetWidth(), 10);
    EXPECT_TRUE(other.IsDIBSection());
}

TEST(ImageLoad, CImageDrawing) {
    // An image with alpha: transparent and opaque pixels (alpha blending
    // takes the bits as premultiplied).
    CImage img;
    ASSERT_TRUE(img.Create(4, 1, 32, CImage::createAlphaChannel));
    // With a single row the storage order does not matter, and the four pixels can be written as
    // an array.
    uint32_t* row = (uint32_t*)img.GetPixelAddress(0, 0);
    row[0] = 0x00000000;  // transparent
    row[1] = 0xFF00FF00;  // opaque green
    row[2] = 0x80000080;  // half blue, premultiplied
    row[3] = 0xFFFF0000;  // opaque red
    DeviceCanvas c(10, 10);
    // Source column i lands in column 2 + i of the canvas, which starts out white.
    ASSERT_TRUE(img.Draw(c.dc, 2, 3));
    EXPECT_EQ(c.At(2, 3), RGB(255, 255, 255));
    EXPECT_EQ(c.At(3, 3), RGB(0, 255, 0));
    // Premultiplied blending adds the source to the white below scaled by 255 - 128 = 127. Blue
    // gives 128 + 127 = 255, red and green give 0 + 127.
    COLORREF half = c.At(4, 3);
    EXPECT_NEAR(GetRValue(half), 127, 2);
    EXPECT_NEAR(GetBValue(half), 255, 2);
    EXPECT_EQ(c.At(5, 3), RGB(255, 0, 0));
    // Without alpha the same bits are copied.
    img.SetHasAlphaChannel(false);
    ASSERT_TRUE(img.Draw(c.dc, 2, 5));
    // The pixel with all bits zero was invisible before; copied without blending it comes out
    // black.
    EXPECT_EQ(c.At(2, 5), RGB(0, 0, 0));
    // Stretched.
    ASSERT_TRUE(img.StretchBlt(c.dc, 0, 8, 8, 1));
    // Four pixels stretched over eight columns take two each, so the last column shows the red
    // one.
    EXPECT_EQ(c.At(7, 8), RGB(255, 0, 0));
    // An indexed image with a transparent colour draws through it.
    CImage pal;
    ASSERT_TRUE(pal.Create(2, 1, 8));
    // RGBQUAD lists blue first, so {0, 0, 255, 0} is red and {255, 0, 0, 0} is blue.
    RGBQUAD q[2] = {{0, 0, 255, 0}, {255, 0, 0, 0}};  // red, blue
    pal.SetColorTable(0, 2, q);
    ((uint8_t*)pal.GetPixelAddress(0, 0))[0] = 0;
    ((uint8_t*)pal.GetPixelAddress(0, 0))[1] = 1;
    // The transparent colour is given as an index into the table, here that of red.
    pal.SetTransparentColor(0);
    ASSERT_TRUE(pal.Draw(c.dc, 0, 0));
    // Nothing was drawn at this place before, so the white of the canvas shows through; the blue
    // pixel next to it is painted.
    EXPECT_EQ(c.At(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(c.At(1, 0), RGB(0, 0, 255));
    // From a bitmap resource.
    Res();
    CImage r;
    r.LoadFromResource(TavGetResourceInstance(), 9100);
    ASSERT_FALSE(r.IsNull());
    // The image keeps the 8 bits of the resource instead of taking the depth of the screen.
    EXPECT_EQ(r.GetBPP(), 8);
    EXPECT_EQ(r.GetPixel(3, 0), RGB(255, 0, 0));
}
