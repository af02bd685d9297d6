// Image file formats: BMP (every depth, RLE), PNG, JPEG and icon
// directories, round trips and damaged input.
#include "platform/gdi/src/image_codec.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace tav::img;

namespace {

// Only the bytes that a row's pixels occupy are filled; the padding up to the stride stays zero,
// so whole buffers can be compared after a round trip. Depths up to 8 get a full table of 1 << bpp
// colours, so an index cannot fall outside it.
Dib Pattern(int w, int h, int bpp) {
    Dib d;
    d.width = w;
    d.height = h;
    d.bpp = bpp;
    if (bpp <= 8)
        for (int i = 0; i < (1 << bpp); ++i) d.palette.push_back((DWORD)(i * 0x010203u * 7) & 0xFFFFFF);
    d.bits.assign((size_t)d.Stride() * h, 0);
    // A row of 13 pixels at 1 bit takes (13 + 7) / 8 = 2 bytes. The byte value depends on both x
    // and y, so swapped rows or shifted columns show up as differences.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < (w * bpp + 7) / 8; ++x) d.Row(y)[x] = (uint8_t)(x * 31 + y * 17 + 5);
    if (bpp == 32) d.alpha = true;
    return d;
}

// Compares through Pixel(), so the two bitmaps may differ in depth, palette or row order. The
// tolerance applies to each of the four 8-bit channels, alpha included. A failed ASSERT here
// leaves only this helper; the calling test goes on.
void ExpectSamePixels(const Dib& a, const Dib& b, int tolerance = 0) {
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            DWORD p = a.Pixel(x, y), q = b.Pixel(x, y);
            for (int s = 0; s < 32; s += 8)
                ASSERT_NEAR((int)((p >> s) & 0xFF), (int)((q >> s) & 0xFF), tolerance) << x << "," << y;
        }
}

// Least significant byte first, as BMP and icon files store their numbers: 0xF800 becomes 00 F8.
void Put16(std::vector<uint8_t>& v, int x) { v.push_back(x & 0xFF); v.push_back((x >> 8) & 0xFF); }
void Put32(std::vector<uint8_t>& v, uint32_t x) { for (int i = 0; i < 4; ++i) v.push_back((x >> (8 * i)) & 0xFF); }

// The 40-byte BITMAPINFOHEADER without the data that follows it; callers append the masks, colour
// table and pixels themselves. A negative height keeps its two's complement bits through the cast,
// so -2 is written as FE FF FF FF.
std::vector<uint8_t> InfoHeader(int w, int h, int bpp, uint32_t compression, uint32_t colors) {
    std::vector<uint8_t> v;
    Put32(v, 40); Put32(v, (uint32_t)w); Put32(v, (uint32_t)h); Put16(v, 1); Put16(v, bpp);
    Put32(v, compression); Put32(v, 0); Put32(v, 0); Put32(v, 0); Put32(v, colors); Put32(v, 0);
    return v;
}

}  // namespace

TEST(ImageCodec, BmpRoundTripEveryDepth) {
    for (int bpp : {1, 4, 8, 16, 24, 32}) {
        // Thirteen pixels leave padding at every depth but 32: at 4 bits a row uses 7 of 8 bytes,
        // at 24 bits 39 of 40.
        Dib d = Pattern(13, 5, bpp);
        std::vector<uint8_t> file;
        ASSERT_TRUE(EncodeBmp(d, file));
        Dib back;
        ASSERT_TRUE(ParseBmpFile(file.data(), file.size(), back)) << bpp;
        EXPECT_EQ(back.bpp, bpp);
        EXPECT_FALSE(back.topDown);
        EXPECT_EQ(back.palette.size(), d.palette.size());
        // Compares the padding bytes too, which works because Pattern leaves them zero.
        EXPECT_EQ(back.bits, d.bits) << bpp;
        // 32-bit bitmaps whose fourth byte is used carry alpha.
        EXPECT_EQ(back.alpha, bpp == 32);
    }
}

TEST(ImageCodec, DibLayouts) {
    // A top-down 24-bit DIB (negative height) as a resource stores it.
    std::vector<uint8_t> dib = InfoHeader(2, -2, 24, 0, 0);
    // Each row is two blue-green-red triples, 6 bytes, plus 2 bytes that pad it to a multiple of
    // four.
    const uint8_t rows[] = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
    dib.insert(dib.end(), rows, rows + sizeof rows);
    Dib d;
    ASSERT_TRUE(ParseDib(dib.data(), dib.size(), d));
    EXPECT_TRUE(d.topDown);
    // The bytes 1, 2, 3 are blue, green and red, so red ends up in bits 16 to 23. A 24-bit pixel
    // has no alpha and reads as opaque.
    EXPECT_EQ(d.Pixel(0, 0), 0xFF030201u);
    EXPECT_EQ(d.Pixel(1, 1), 0xFF0C0B0Au);

    // 16-bit 5-6-5 through bit fields.
    dib = InfoHeader(1, 1, 16, 3, 0);
    // With compression 3 the red, green and blue masks stand between the header and the pixels.
    Put32(dib, 0xF800); Put32(dib, 0x07E0); Put32(dib, 0x001F);
    // The pixel has all five red bits set, which must widen to 255 and not to 248. The second
    // value pads the row to four bytes.
    Put16(dib, 0xF800); Put16(dib, 0);
    ASSERT_TRUE(ParseDib(dib.data(), dib.size(), d));
    EXPECT_EQ(d.Pixel(0, 0), 0xFFFF0000u);

    // RLE8: bottom row "1 1 2", end of line, top row absolute "3 4 5".
    dib = InfoHeader(3, 2, 8, 1, 6);
    for (DWORD i = 0; i < 6; ++i) Put32(dib, i * 0x111111);
    // Read in pairs: two pixels of 1, one of 2, then 0 0 ends the line. 0 3 announces three
    // literal pixels, 3 4 5, followed by a zero that keeps the data on an even offset. 0 1 ends
    // the bitmap.
    const uint8_t rle[] = {2, 1, 1, 2, 0, 0, 0, 3, 3, 4, 5, 0, 0, 1};
    dib.insert(dib.end(), rle, rle + sizeof rle);
    ASSERT_TRUE(ParseDib(dib.data(), dib.size(), d));
    EXPECT_EQ(d.bpp, 8);
    const uint8_t top[] = {3, 4, 5}, bottom[] = {1, 1, 2};
    // Row(0) is the top row although the file stores it last.
    EXPECT_EQ(0, std::memcmp(d.Row(0), top, 3));
    EXPECT_EQ(0, std::memcmp(d.Row(1), bottom, 3));

    // RLE4 with a delta that skips a pixel.
    dib = InfoHeader(4, 1, 4, 2, 16);
    for (DWORD i = 0; i < 16; ++i) Put32(dib, i);
    // 2 0x12 writes the pixels 1 and 2, 0 2 1 0 moves one pixel right and no row, 1 0x30 writes
    // one pixel of 3. The skipped pixel stays 0, so the row is 1 2 0 3, packed as 0x12 0x03.
    const uint8_t rle4[] = {2, 0x12, 0, 2, 1, 0, 1, 0x30, 0, 1};
    dib.insert(dib.end(), rle4, rle4 + sizeof rle4);
    ASSERT_TRUE(ParseDib(dib.data(), dib.size(), d));
    EXPECT_EQ(d.Row(0)[0], 0x12);
    EXPECT_EQ(d.Row(0)[1], 0x03);
}

TEST(ImageCodec, DamagedInputIsRefused) {
    Dib d = Pattern(8, 8, 24), out;
    std::vector<uint8_t> file;
    ASSERT_TRUE(EncodeBmp(d, file));
    // Cut short: missing rows.
    EXPECT_FALSE(ParseBmpFile(file.data(), file.size() - 40, out));
    // Twenty bytes hold the 14-byte file header but only the start of the info header.
    EXPECT_FALSE(ParseBmpFile(file.data(), 20, out));
    // Absurd sizes and depths.
    std::vector<uint8_t> dib = InfoHeader(1 << 20, 1 << 20, 32, 0, 0);
    // The pixels would need 2^20 * 2^20 * 4 = 2^42 bytes, a product that wraps to 0 in 32 bits.
    // The size has to be checked in wider arithmetic or by limits on the dimensions.
    EXPECT_FALSE(ParseDib(dib.data(), dib.size(), out));
    dib = InfoHeader(0, 4, 24, 0, 0);
    EXPECT_FALSE(ParseDib(dib.data(), dib.size(), out));
    dib = InfoHeader(4, 4, 7, 0, 0);
    EXPECT_FALSE(ParseDib(dib.data(), dib.size(), out));
    // A colour table past the end.
    dib = InfoHeader(4, 4, 8, 0, 200);
    // The 200 colours would take 800 bytes, but the data ends right after the header.
    EXPECT_FALSE(ParseDib(dib.data(), dib.size(), out));
    // An RLE run cannot write outside the bitmap.
    dib = InfoHeader(2, 1, 8, 1, 2);
    Put32(dib, 0); Put32(dib, 0xFFFFFF);
    // A run of 255 in a row of two pixels, a jump by 200 columns and 200 rows, then another run of
    // 50. The data still parses: what falls outside is dropped, and the part of the first run that
    // fits is kept.
    const uint8_t runaway[] = {255, 1, 0, 2, 200, 200, 50, 1, 0, 1};
    dib.insert(dib.end(), runaway, runaway + sizeof runaway);
    EXPECT_TRUE(ParseDib(dib.data(), dib.size(), out));
    EXPECT_EQ(out.Row(0)[0], 1);
    // Not images at all.
    const uint8_t junk[] = {'B', 'M', 0, 1, 2, 3, 0x89, 'P', 'N', 'G'};
    EXPECT_FALSE(DecodeImage(junk, sizeof junk, out));
    // A correct signature and the start of an IHDR chunk that announces 13 bytes, none of which
    // follow. The decoder gets past the format check and must fail on the missing data.
    const uint8_t badPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    EXPECT_FALSE(DecodePng(badPng, sizeof badPng, out));
    const uint8_t badJpeg[] = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F'};
    EXPECT_FALSE(DecodeJpeg(badJpeg, sizeof badJpeg, out));
}

TEST(ImageCodec, PngRoundTrip) {
    // With alpha: exact, unmultiplied.
    Dib d = Pattern(17, 9, 32);
    std::vector<uint8_t> png;
    ASSERT_TRUE(EncodePng(d, png));
    EXPECT_TRUE(IsPng(png.data(), png.size()));
    Dib back;
    ASSERT_TRUE(DecodeImage(png.data(), png.size(), back));
    EXPECT_EQ(back.bpp, 32);
    EXPECT_TRUE(back.alpha);
    EXPECT_TRUE(back.topDown);
    // The source is bottom-up and the decoded image top-down, so their buffers differ; only a
    // comparison by pixel position can match them.
    ExpectSamePixels(d, back);
    // Without alpha: 24 bits, also from an indexed source.
    Dib pal = Pattern(10, 4, 4);
    ASSERT_TRUE(EncodePng(pal, png));
    ASSERT_TRUE(DecodePng(png.data(), png.size(), back));
    EXPECT_EQ(back.bpp, 24);
    EXPECT_FALSE(back.alpha);
    // The source pixels are looked up in the palette, so 4-bit indices can be compared with the
    // 24-bit result.
    ExpectSamePixels(pal, back);
}

TEST(ImageCodec, JpegRoundTrip) {
    Dib d;
    d.width = 32;
    d.height = 16;
    d.bpp = 24;
    // Stride() depends on the width and depth, so those are set before the buffer is sized.
    d.bits.resize((size_t)d.Stride() * d.height);
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x) {
            // Smooth ramps that do not wrap (at most 31 * 8 = 248 and 15 * 16 = 240) compress with
            // little error, which keeps the result within the tolerance of 12 used below.
            uint8_t* p = d.Row(y) + 3 * x;
            p[0] = (uint8_t)(x * 8); p[1] = (uint8_t)(y * 16); p[2] = 128;
        }
    std::vector<uint8_t> jpg;
    ASSERT_TRUE(EncodeJpeg(d, 95, jpg));
    EXPECT_TRUE(IsJpeg(jpg.data(), jpg.size()));
    Dib back;
    ASSERT_TRUE(DecodeImage(jpg.data(), jpg.size(), back));
    EXPECT_EQ(back.bpp, 24);
    ExpectSamePixels(d, back, 12);
    // A grey image stays grey: 8 bits with a grey table.
    Dib g;
    g.width = 8;
    g.height = 8;
    g.bpp = 8;
    // Entry i is the grey i, so the byte 90 in the pixels also means the grey level 90.
    for (DWORD i = 0; i < 256; ++i) g.palette.push_back(i * 0x010101);
    g.bits.assign((size_t)g.Stride() * 8, 90);
    ASSERT_TRUE(EncodeJpeg(g, 90, jpg));
    ASSERT_TRUE(DecodeJpeg(jpg.data(), jpg.size(), back));
    EXPECT_EQ(back.bpp, 8);
    EXPECT_NEAR((int)(back.Pixel(3, 3) & 0xFF), 90, 2);
}

TEST(ImageCodec, Icons) {
    // An icon file with a 16x16 4-bit image and a 32x32 32-bit image.
    auto image = [](int size, int bpp) {
        // The height in an icon's header covers the colour rows and the mask rows together, hence
        // twice the size.
        std::vector<uint8_t> v = InfoHeader(size, size * 2, bpp, 0, 0);
        if (bpp == 4)
            for (int i = 0; i < 16; ++i) Put32(v, (uint32_t)i * 0x101010);
        int stride = ((size * bpp + 31) / 32) * 4;
        // At 32 bits every fourth byte is an alpha of 255; at 4 bits the byte 0x21 holds the
        // indices 2 and 1.
        for (int i = 0; i < stride * size; ++i) v.push_back(bpp == 32 ? (uint8_t)((i % 4 == 3) ? 0xFF : 0x40) : 0x21);
        // The mask has one bit per pixel with rows padded to 32 bits, so both sizes use 4 bytes a
        // row.
        int mstride = ((size + 31) / 32) * 4;
        for (int y = 0; y < size; ++y)
            for (int i = 0; i < mstride; ++i) v.push_back(y == 0 ? 0xFF : 0x00);  // bottom row transparent
        return v;
    };
    std::vector<uint8_t> a = image(16, 4), b = image(32, 32);
    std::vector<uint8_t> file;
    Put16(file, 0); Put16(file, 1); Put16(file, 2);
    // The first image starts after the 6-byte directory header and two 16-byte entries, at 38.
    uint32_t off = 6 + 2 * 16;
    for (auto* img : {&a, &b}) {
        int size = img == &a ? 16 : 32;
        file.push_back((uint8_t)size); file.push_back((uint8_t)size); file.push_back(img == &a ? 16 : 0); file.push_back(0);
        Put16(file, 1); Put16(file, img == &a ? 4 : 32); Put32(file, (uint32_t)img->size()); Put32(file, off);
        // Each offset assumes that the images are appended in the order of this loop. The first
        // image has 40 + 64 + 128 + 64 = 296 bytes, so the second starts at 334.
        off += (uint32_t)img->size();
    }
    file.insert(file.end(), a.begin(), a.end());
    file.insert(file.end(), b.begin(), b.end());

    int type = 0;
    std::vector<IconEntry> entries;
    ASSERT_TRUE(ParseIconDir(file.data(), file.size(), false, type, entries));
    EXPECT_EQ(type, 1);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(PickIcon(entries, 16, 16, 0), 0);
    EXPECT_EQ(PickIcon(entries, 32, 32, 0), 1);
    EXPECT_EQ(PickIcon(entries, 20, 20, 0), 0);  // the nearer size
    IconImage ic;
    ASSERT_TRUE(ParseIconImage(file.data() + entries[0].offset, entries[0].size, ic));
    EXPECT_EQ(ic.color.width, 16);
    // Half of the 32 in the header: the mask has been split off into its own bitmap.
    EXPECT_EQ(ic.color.height, 16);
    EXPECT_EQ(ic.color.bpp, 4);
    EXPECT_EQ(ic.mask.height, 16);
    // The mask's bottom row (stored first) is set.
    EXPECT_EQ(ic.mask.Row(15)[0], 0xFF);
    EXPECT_EQ(ic.mask.Row(0)[0], 0x00);
    ASSERT_TRUE(ParseIconImage(file.data() + entries[1].offset, entries[1].size, ic));
    EXPECT_EQ(ic.color.bpp, 32);
    EXPECT_TRUE(ic.color.alpha);
    // A directory that claims more entries than it holds.
    file[4] = 50;
    // Fifty entries would need 6 + 50 * 16 = 806 bytes and the call is given 60.
    EXPECT_FALSE(ParseIconDir(file.data(), 60, false, type, entries));
}

TEST(ImageCodec, MutatedFilesDecodeSafely) {
    // Valid files of every kind, damaged a few bytes at a time: decoding
    // either fails or gives a consistent bitmap.
    std::vector<std::vector<uint8_t>> files;
    std::vector<uint8_t> f;
    for (int bpp : {1, 4, 8, 24, 32}) {
        ASSERT_TRUE(EncodeBmp(Pattern(9, 7, bpp), f));
        files.push_back(f);
    }
    ASSERT_TRUE(EncodePng(Pattern(9, 7, 32), f));
    files.push_back(f);
    ASSERT_TRUE(EncodeJpeg(Pattern(16, 8, 24), 80, f));
    files.push_back(f);
    std::vector<uint8_t> rle = InfoHeader(6, 3, 8, 1, 2);
    Put32(rle, 0); Put32(rle, 0xFFFFFF);
    // The first line fills its six pixels with a run and three literals. The runs of the second
    // add up to 2 + 2 + 4 = 8, so even the undamaged data runs past a row.
    const uint8_t runs[] = {3, 1, 0, 3, 1, 0, 1, 0, 0, 0, 2, 1, 2, 0, 4, 1, 0, 1};
    rle.insert(rle.end(), runs, runs + sizeof runs);
    // A fixed seed gives the same damage in each run, so a failure can be repeated.
    uint32_t seed = 12345;
    auto next = [&] { seed = seed * 1103515245u + 12345u; return seed >> 8; };
    int decoded = 0;
    for (int round = 0; round < 400; ++round) {
        // The extra index past the end of the list stands for the RLE data. It has no file header,
        // so it goes to ParseDib instead of DecodeImage.
        for (size_t k = 0; k <= files.size(); ++k) {
            std::vector<uint8_t> m = k < files.size() ? files[k] : rle;
            int flips = 1 + next() % 4;
            for (int i = 0; i < flips; ++i) m[next() % m.size()] = (uint8_t)next();
            // About one time in four the data is also cut to a random shorter length, possibly to
            // nothing.
            if (next() % 4 == 0) m.resize(next() % m.size());
            Dib d;
            bool ok = k < files.size() ? DecodeImage(m.data(), m.size(), d) : ParseDib(m.data(), m.size(), d);
            if (ok) {
                ++decoded;
                ASSERT_GT(d.width, 0);
                ASSERT_GT(d.height, 0);
                // Row and pixel access rely on the buffer holding exactly stride times height
                // bytes.
                ASSERT_EQ(d.bits.size(), (size_t)d.Stride() * d.height);
                ASSERT_LE((long long)d.width * d.height, 1LL << 26);
                if (d.bpp <= 8) {
                    // Reads the last pixel through the colour table, which damage may have left
                    // shorter than the index. The volatile variable keeps the compiler from
                    // dropping the read.
                    volatile DWORD p = d.Pixel(d.width - 1, d.height - 1);
                    (void)p;
                }
            }
            IconImage ic;
            int type = 0;
            std::vector<IconEntry> entries;
            // The icon parsers get the same bytes whatever their format. The picked index does not
            // matter, only that the call copes with damaged entries.
            if (ParseIconDir(m.data(), m.size(), false, type, entries)) PickIcon(entries, 16, 16, 0);
            if (ParseIconImage(m.data(), m.size(), ic)) {
                ASSERT_EQ(ic.color.bits.size(), (size_t)ic.color.Stride() * ic.color.height);
            }
        }
    }
    // Without this the test would also pass if every input were rejected and none of the checks
    // above ran.
    EXPECT_GT(decoded, 0);  // the damage is not always fatal
}
