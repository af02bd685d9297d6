/*
 * Converts PNG, JPEG, BMP and icon data to and from the Dib pixel form, and moves the bytes
 * between files and memory. DecodeImage picks a decoder by signature; the decoders check
 * dimensions against shared limits before sizing the Dib's buffer, store rows from the top down,
 * and fill the caller's Dib only on success. The encoders take a Dib back to bytes, PNG and colour
 * JPEG by way of ToBgra. For icons, ParseIconDir lists the entries, PickIcon chooses one by size
 * and depth, and ParseIconImage decodes its pixels and mask. Failures are reported as false, with
 * no reason given.
 */
#include "image_codec.h"

#include <png.h>

#include <csetjmp>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstring>
#define XMD_H  // core/types.h already has INT32
#include <jpeglib.h>
#include <memory>

namespace tav::img {

namespace {

// These helpers assemble little-endian values byte by byte, so they work at unaligned offsets.
// They do no bounds checks; callers check the length first.
uint16_t U16(const uint8_t* p) { return (uint16_t)(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) { return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24); }
int32_t S32(const uint8_t* p) { return (int32_t)U32(p); }
void Put16(std::vector<uint8_t>& v, uint16_t x) { v.push_back(x & 0xFF); v.push_back(x >> 8); }
void Put32(std::vector<uint8_t>& v, uint32_t x) { for (int i = 0; i < 4; ++i) v.push_back((x >> (8 * i)) & 0xFF); }

constexpr uint32_t kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3, kBiAlphaBitfields = 6;
// Limit for one side, 65536 pixels. Two sides at this limit would still make 2^32 pixels, which is
// why the area has a limit of its own.
constexpr int kMaxSide = 1 << 16;
// Larger images are refused before anything is allocated for them.
constexpr long long kMaxPixels = 1LL << 26;
// Takes long long because the product of two permitted sides can exceed 32 bits. An image of 8192
// by 8192 is exactly 2^26 pixels and still passes.
bool TooBig(long long w, long long h) { return w * h > kMaxPixels; }

int MaskShift(DWORD m) {
    int s = 0;
    // Without this exit the loop below would never find a set bit and would not end.
    if (!m) return 0;
    while (!(m & 1)) { m >>= 1; ++s; }
    return s;
}
// Counts the run of ones that starts at the lowest set bit: 0x03E0 has shift 5 and 5 bits. A zero
// mask gives 0.
int MaskBits(DWORD m) {
    int n = 0;
    m >>= MaskShift(m);
    while (m & 1) { m >>= 1; ++n; }
    return n;
}
// Extracts one channel and scales it to 0 to 255. Wider channels keep their top 8 bits; narrower
// ones are scaled with rounding, so 16 in 5 bits becomes (16 * 255 + 15) / 31 = 132, and 31
// becomes 255.
BYTE Channel(DWORD v, DWORD mask) {
    if (!mask) return 0;
    DWORD c = (v & mask) >> MaskShift(mask);
    int bits = MaskBits(mask);
    if (bits >= 8) return (BYTE)(c >> (bits - 8));
    return (BYTE)((c * 255 + ((1u << bits) - 1) / 2) / ((1u << bits) - 1));
}

// RLE8 / RLE4 to rows of 8 or 4 bits, bottom-up as stored.
bool ExpandRle(const uint8_t* p, size_t n, bool four, Dib& d) {
    const int stride = d.Stride();
    int x = 0, y = 0;  // y counts from the bottom row
    size_t i = 0;
    auto put = [&](int idx) {
        // Pixels outside the bitmap are dropped without moving x, so an overlong run or a large
        // jump cannot write past the buffer.
        if (x >= d.width || y >= d.height) return;
        // The stream starts at the bottom row while the buffer starts at the top.
        uint8_t* row = d.bits.data() + (size_t)(d.height - 1 - y) * stride;
        if (four) {
            uint8_t& b = row[x >> 1];
            // An even x uses the high half of the byte and an odd x the low half; the neighbouring
            // pixel's half is preserved.
            b = (x & 1) ? (uint8_t)((b & 0xF0) | (idx & 0x0F)) : (uint8_t)((b & 0x0F) | (idx << 4));
        } else {
            row[x] = (uint8_t)idx;
        }
        ++x;
    };
    // The stream is read in byte pairs. Data that runs out between commands without an end mark
    // still counts as success, with the remaining pixels left at zero.
    while (i + 1 < n) {
        uint8_t count = p[i], val = p[i + 1];
        i += 2;
        if (count) {
            // A run repeats one byte, which in RLE4 holds two alternating pixels: count 5 with
            // 0x12 gives 1, 2, 1, 2, 1.
            for (int k = 0; k < count; ++k) put(four ? ((k & 1) ? (val & 0x0F) : (val >> 4)) : val);
        } else if (val == 0) {
            // A zero count introduces a command, and 0 here ends the row.
            x = 0; ++y;
        } else if (val == 1) {
            return true;
        } else if (val == 2) {
            if (i + 1 >= n) return false;
            // A jump right and up. The skipped pixels keep index 0 from the cleared buffer.
            x += p[i]; y += p[i + 1];
            i += 2;
        } else {
            // Values from 3 up announce that many literal pixels.
            int cnt = val;
            size_t bytes = four ? (size_t)(cnt + 1) / 2 : (size_t)cnt;
            if (i + bytes > n) return false;
            for (int k = 0; k < cnt; ++k) put(four ? ((k & 1) ? (p[i + k / 2] & 0x0F) : (p[i + k / 2] >> 4)) : p[i + k]);
            // Literal data is padded to an even length: 5 pixels in RLE4 take 3 bytes, and 4 are
            // skipped.
            i += (bytes + 1) & ~(size_t)1;
        }
    }
    return true;
}

}  // namespace

// Returns one pixel as 0xAARRGGBB, whatever the depth. The coordinates are not checked, so callers
// must stay within width and height.
DWORD Dib::Pixel(int x, int y) const {
    const uint8_t* row = Row(y);
    // An index beyond a short palette reads as opaque black instead of going out of bounds.
    auto pal = [&](unsigned i) { return i < palette.size() ? (palette[i] & 0xFFFFFF) | 0xFF000000u : 0xFF000000u; };
    switch (bpp) {
    // The leftmost pixel is the highest bit: x = 10 lies in byte 1, shifted right by 5.
    case 1: return pal((row[x >> 3] >> (7 - (x & 7))) & 1);
    case 4: return pal((row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF);
    case 8: return pal(row[x]);
    case 16: {
        DWORD v = U16(row + 2 * x);
        // Without masks, 16-bit pixels are read as 5-5-5, the BI_RGB layout.
        DWORD r = masks[0] ? masks[0] : 0x7C00, g = masks[1] ? masks[1] : 0x03E0, b = masks[2] ? masks[2] : 0x001F;
        return 0xFF000000u | ((DWORD)Channel(v, r) << 16) | ((DWORD)Channel(v, g) << 8) | Channel(v, b);
    }
    case 24: return 0xFF000000u | ((DWORD)row[3 * x + 2] << 16) | ((DWORD)row[3 * x + 1] << 8) | row[3 * x];
    case 32: {
        DWORD v = U32(row + 4 * x);
        // Only an unusual channel order needs the masks, and such pixels come out opaque. The
        // usual order already matches the result and is used directly below.
        if (masks[0] && !(masks[0] == 0xFF0000 && masks[1] == 0xFF00 && masks[2] == 0xFF))
            return 0xFF000000u | ((DWORD)Channel(v, masks[0]) << 16) | ((DWORD)Channel(v, masks[1]) << 8) | Channel(v, masks[2]);
        return alpha ? v : (v | 0xFF000000u);
    }
    }
    return 0;
}

// Parses a bitmap that starts at its info header. A non-zero bitsOffset, counted from data, says
// where the pixels are; zero means they follow the header, masks and palette. The out parameter is
// written only on success.
bool ParseDib(const uint8_t* data, size_t size, Dib& out, size_t bitsOffset) {
    if (!data || size < 12) return false;
    uint32_t hsize = U32(data);
    int width, height, bpp;
    uint32_t compression = kBiRgb, clrUsed = 0;
    size_t palEntry = 4;
    if (hsize == 12) {  // BITMAPCOREHEADER
        width = U16(data + 4);
        // This header stores 16-bit sizes, and its palette entries have three bytes instead of
        // four.
        height = (int16_t)U16(data + 6);
        bpp = U16(data + 10);
        palEntry = 3;
    } else if (hsize >= 40 && hsize <= size) {
        width = S32(data + 4);
        height = S32(data + 8);
        bpp = U16(data + 14);
        compression = U32(data + 16);
        clrUsed = U32(data + 32);
    } else {
        return false;
    }
    // The lower bound on height also keeps the negation further down from overflowing, as it would
    // for the smallest 32-bit value.
    if (width <= 0 || height == 0 || width > kMaxSide || height > kMaxSide || height < -kMaxSide) return false;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
    if (TooBig(width, height < 0 ? -(long long)height : height)) return false;
    Dib d;
    d.width = width;
    d.topDown = height < 0;
    d.height = height < 0 ? -height : height;
    d.bpp = bpp;
    size_t pos = hsize;
    if (compression == kBiBitfields || compression == kBiAlphaBitfields) {
        if (bpp != 16 && bpp != 32) return false;
        // Both branches read three masks, but those behind a 40-byte header are extra data that
        // pos must step over.
        if (hsize >= 52) {  // V4/V5 headers hold the masks
            d.masks[0] = U32(data + 40); d.masks[1] = U32(data + 44); d.masks[2] = U32(data + 48);
        } else {
            if (pos + 12 > size) return false;
            d.masks[0] = U32(data + pos); d.masks[1] = U32(data + pos + 4); d.masks[2] = U32(data + pos + 8);
            // The alpha variant stores a fourth mask, which is skipped and not kept.
            pos += compression == kBiAlphaBitfields ? 16 : 12;
        }
    } else if (compression == kBiRle8) {
        // Run-length data is accepted only at its matching depth and in bottom-up order, which
        // ExpandRle assumes.
        if (bpp != 8 || d.topDown) return false;
    } else if (compression == kBiRle4) {
        if (bpp != 4 || d.topDown) return false;
    } else if (compression != kBiRgb) {
        return false;  // JPEG/PNG inside a DIB are not used
    }
    if (bpp <= 8) {
        // A zero count means a full table: 16 entries at 4 bits, 256 at 8.
        size_t n = clrUsed ? clrUsed : (size_t)1 << bpp;
        if (n > 256) n = 256;
        if (pos + n * palEntry > size) return false;
        for (size_t i = 0; i < n; ++i) {
            const uint8_t* e = data + pos + i * palEntry;
            d.palette.push_back(((DWORD)e[2] << 16) | ((DWORD)e[1] << 8) | e[0]);
        }
        pos += n * palEntry;
    }
    // An explicit offset wins over the computed position, so a gap between palette and pixels does
    // no harm.
    if (bitsOffset) pos = bitsOffset;
    const size_t stride = (size_t)d.Stride();
    const bool rle = compression == kBiRle8 || compression == kBiRle4;
    if (pos > size) return false;
    // Some writers drop the padding of the last row.
    if (!rle && size - pos < stride * (d.height - 1) + ((size_t)width * bpp + 7) / 8) return false;
    // Zero filling matters: RLE jumps leave pixels unwritten, and a last row without padding
    // leaves its final bytes unset.
    d.bits.assign(stride * d.height, 0);
    if (rle) {
        if (!ExpandRle(data + pos, size - pos, compression == kBiRle4, d)) return false;
    } else {
        for (int y = 0; y < d.height; ++y) {
            int srcRow = d.topDown ? y : d.height - 1 - y;
            size_t off = pos + (size_t)srcRow * stride;
            // Shortens the copy for a last stored row without padding. At 3 pixels of 24 bits the
            // stride is 12, but 9 bytes are enough.
            size_t n = std::min(stride, size - off);
            std::memcpy(d.bits.data() + (size_t)y * stride, data + off, n);
        }
    }
    // Plain 32-bit data does not say whether its fourth byte is alpha or filler, so the content
    // decides. With masks present this test is skipped.
    if (bpp == 32 && !d.masks[0]) {
        // A 32-bit DIB carries alpha when any pixel has a non-zero fourth byte.
        for (size_t i = 3; i < d.bits.size(); i += 4)
            if (d.bits[i]) { d.alpha = true; break; }
    }
    out = std::move(d);
    return true;
}

bool ParseBmpFile(const uint8_t* data, size_t size, Dib& out) {
    if (!IsBmp(data, size) || size < 14 + 12) return false;
    // The stored offset counts from the start of the file, while ParseDib starts after the 14-byte
    // file header: 54 becomes 40. An offset of exactly 14 becomes 0, which ParseDib takes as not
    // given.
    uint32_t off = U32(data + 10);
    if (off < 14 || off > size) return false;
    return ParseDib(data + 14, size - 14, out, off - 14);
}

// The signature tests check the length before touching any byte, so they accept input as short as
// zero bytes.
bool IsPng(const uint8_t* d, size_t n) { return n >= 8 && !png_sig_cmp(d, 0, 8); }
bool IsJpeg(const uint8_t* d, size_t n) { return n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF; }
bool IsBmp(const uint8_t* d, size_t n) { return n >= 2 && d[0] == 'B' && d[1] == 'M'; }

// ---------------------------------------------------------------- PNG

bool DecodePng(const uint8_t* data, size_t size, Dib& out) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, data, size)) return false;
    // At this point only the header has been read, so an oversized image is refused before its
    // pixel buffer is allocated. The early exits must free the reader's state themselves.
    if (img.width == 0 || img.height == 0 || img.width > (png_uint_32)kMaxSide || img.height > (png_uint_32)kMaxSide ||
        TooBig(img.width, img.height)) {
        png_image_free(&img);
        return false;
    }
    // Taken before img.format is overwritten below with the layout wanted for the output.
    bool alpha = (img.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    Dib d;
    d.width = (int)img.width;
    d.height = (int)img.height;
    d.bpp = alpha ? 32 : 24;
    d.alpha = alpha;
    d.topDown = true;
    d.bits.assign((size_t)d.Stride() * d.height, 0);
    // libpng converts palette, grey and 16-bit images to this 8-bit layout, whose blue-first order
    // is that of DIB memory.
    img.format = alpha ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;
    if (!png_image_finish_read(&img, nullptr, d.bits.data(), d.Stride(), nullptr)) {
        png_image_free(&img);
        return false;
    }
    out = std::move(d);
    return true;
}

namespace {

// Every pixel as B, G, R, A bytes, top-down.
std::vector<uint8_t> ToBgra(const Dib& d) {
    // Rows are packed without padding, so pixel (x, y) starts at (y * width + x) * 4.
    std::vector<uint8_t> v((size_t)d.width * d.height * 4);
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x) {
            DWORD p = d.Pixel(x, y);
            uint8_t* o = v.data() + ((size_t)y * d.width + x) * 4;
            o[0] = p & 0xFF; o[1] = (p >> 8) & 0xFF; o[2] = (p >> 16) & 0xFF; o[3] = p >> 24;
        }
    return v;
}

// True only for a full 256-entry palette in which entry i is the grey (i, i, i). The indexes are
// then brightness values that EncodeJpeg can use as they are.
bool GreyPalette(const Dib& d) {
    if (d.bpp != 8 || d.palette.size() != 256) return false;
    for (DWORD i = 0; i < 256; ++i)
        if ((d.palette[i] & 0xFFFFFF) != (i | (i << 8) | (i << 16))) return false;
    return true;
}

}  // namespace

bool EncodePng(const Dib& d, std::vector<uint8_t>& out) {
    if (d.width <= 0 || d.height <= 0) return false;
    std::vector<uint8_t> px = ToBgra(d);
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = (png_uint_32)d.width;
    img.height = (png_uint_32)d.height;
    img.format = d.alpha ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;
    if (!d.alpha) {
        // Packed to three bytes a pixel.
        std::vector<uint8_t> rgb((size_t)d.width * d.height * 3);
        for (size_t i = 0, n = (size_t)d.width * d.height; i < n; ++i) std::memcpy(&rgb[i * 3], &px[i * 4], 3);
        px.swap(rgb);
    }
    png_alloc_size_t need = 0;
    // The first call, with no buffer, only reports the size needed and the second writes. A row
    // stride of 0 tells libpng that the rows are packed.
    if (!png_image_write_to_memory(&img, nullptr, &need, 0, px.data(), 0, nullptr)) return false;
    out.resize(need);
    if (!png_image_write_to_memory(&img, out.data(), &need, 0, px.data(), 0, nullptr)) return false;
    // Trims the buffer to the size the second call reports.
    out.resize(need);
    return true;
}

// ---------------------------------------------------------------- JPEG

namespace {

// The manager must stay the first member: libjpeg knows only a pointer to it, and JpegErrorExit
// casts that back to the whole structure.
struct JpegError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
};

// libjpeg expects this handler not to return, and its default one ends the process. Jumping back
// to the caller's setjmp turns the error into a false result.
void JpegErrorExit(j_common_ptr cinfo) {
    JpegError* e = (JpegError*)cinfo->err;
    longjmp(e->jump, 1);
}
void JpegSilence(j_common_ptr, int) {}

}  // namespace

bool DecodeJpeg(const uint8_t* data, size_t size, Dib& out) {
    if (!IsJpeg(data, size)) return false;
    jpeg_decompress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegErrorExit;
    err.mgr.emit_message = JpegSilence;
    Dib* d = new Dib();  // held by pointer: nothing with a destructor lives across setjmp
    // Errors in the libjpeg calls below land here, including those of a damaged stream halfway
    // through the pixels; partial output is thrown away.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        delete d;
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, (unsigned long)size);
    jpeg_read_header(&cinfo, TRUE);
    bool grey = cinfo.jpeg_color_space == JCS_GRAYSCALE;
    // Grey files stay at one byte per pixel with a grey palette; for others libjpeg is asked for
    // blue-first bytes, so no swap is needed.
    cinfo.out_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_BGR;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_width == 0 || cinfo.output_height == 0 || cinfo.output_width > (unsigned)kMaxSide ||
        cinfo.output_height > (unsigned)kMaxSide || TooBig(cinfo.output_width, cinfo.output_height)) {
        jpeg_destroy_decompress(&cinfo);
        delete d;
        return false;
    }
    d->width = (int)cinfo.output_width;
    d->height = (int)cinfo.output_height;
    d->bpp = grey ? 8 : 24;
    d->topDown = true;
    if (grey)
        for (DWORD i = 0; i < 256; ++i) d->palette.push_back(i | (i << 8) | (i << 16));
    d->bits.assign((size_t)d->Stride() * d->height, 0);
    // Each line is decoded straight into its padded row. The read call advances output_scanline,
    // which ends the loop.
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = d->Row((int)cinfo.output_scanline);
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    // The pixels are moved out before the temporary object is deleted.
    out = std::move(*d);
    delete d;
    return true;
}

bool EncodeJpeg(const Dib& d, int quality, std::vector<uint8_t>& out) {
    if (d.width <= 0 || d.height <= 0) return false;
    const volatile bool grey = GreyPalette(d);  // read after setjmp
    // Held by pointer because a longjmp would skip a destructor; both exits delete it by hand.
    std::vector<uint8_t>* px = new std::vector<uint8_t>();
    if (grey) {
        px->resize((size_t)d.width * d.height);
        // Copies only width bytes of each row, since the compressor is fed rows without padding.
        for (int y = 0; y < d.height; ++y) std::memcpy(px->data() + (size_t)y * d.width, d.Row(y), (size_t)d.width);
    } else {
        std::vector<uint8_t> bgra = ToBgra(d);
        px->resize((size_t)d.width * d.height * 3);
        for (size_t i = 0, n = (size_t)d.width * d.height; i < n; ++i) std::memcpy(&(*px)[i * 3], &bgra[i * 4], 3);
    }
    jpeg_compress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegErrorExit;
    err.mgr.emit_message = JpegSilence;
    // libjpeg allocates and enlarges this buffer itself, so it is released with free on success
    // and on error alike.
    unsigned char* mem = nullptr;
    unsigned long memSize = 0;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        free(mem);
        delete px;
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &mem, &memSize);
    cinfo.image_width = (JDIMENSION)d.width;
    cinfo.image_height = (JDIMENSION)d.height;
    cinfo.input_components = grey ? 1 : 3;
    cinfo.in_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_BGR;
    jpeg_set_defaults(&cinfo);
    // Quality is clamped to 1 to 100, so 0 acts as 1.
    jpeg_set_quality(&cinfo, quality < 1 ? 1 : quality > 100 ? 100 : quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    const size_t rowBytes = (size_t)d.width * (grey ? 1 : 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = px->data() + (size_t)cinfo.next_scanline * rowBytes;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // The size and the final buffer pointer are settled only by jpeg_finish_compress, so the copy
    // has to come after it.
    out.assign(mem, mem + memSize);
    free(mem);
    delete px;
    return true;
}

// The content decides, not a file name. Data without a known signature gives false and leaves out
// unchanged.
bool DecodeImage(const uint8_t* data, size_t size, Dib& out) {
    if (IsPng(data, size)) return DecodePng(data, size, out);
    if (IsJpeg(data, size)) return DecodeJpeg(data, size, out);
    if (IsBmp(data, size)) return ParseBmpFile(data, size, out);
    return false;
}

// ---------------------------------------------------------------- BMP

bool EncodeBmp(const Dib& d, std::vector<uint8_t>& out) {
    if (d.width <= 0 || d.height <= 0) return false;
    bool fields = d.masks[0] != 0;
    size_t pal = d.bpp <= 8 ? d.palette.size() : 0;
    // This is also the pixel offset written to the file header: 8 bits with 256 palette entries
    // gives 14 + 40 + 1024 = 1078.
    size_t headers = 14 + 40 + (fields ? 12 : 0) + pal * 4;
    size_t imageSize = (size_t)d.Stride() * d.height;
    out.clear();
    out.reserve(headers + imageSize);
    out.push_back('B'); out.push_back('M');
    Put32(out, (uint32_t)(headers + imageSize));
    Put32(out, 0);
    Put32(out, (uint32_t)headers);
    Put32(out, 40);
    Put32(out, (uint32_t)d.width);
    Put32(out, (uint32_t)d.height);  // bottom-up
    Put16(out, 1);
    Put16(out, (uint16_t)d.bpp);
    // Must agree with the three masks written after the header, since readers use this code to
    // tell whether they are there.
    Put32(out, fields ? kBiBitfields : kBiRgb);
    Put32(out, (uint32_t)imageSize);
    Put32(out, 3780); Put32(out, 3780);  // 96 dots per inch
    Put32(out, (uint32_t)pal);
    Put32(out, 0);
    if (fields) for (int i = 0; i < 3; ++i) Put32(out, d.masks[i]);
    for (size_t i = 0; i < pal; ++i) Put32(out, d.palette[i] & 0xFFFFFF);
    // The positive height above promises the bottom row first, so the rows go out in reverse,
    // padding included.
    for (int y = d.height - 1; y >= 0; --y) out.insert(out.end(), d.Row(y), d.Row(y) + d.Stride());
    return true;
}

// ---------------------------------------------------------------- icons

bool ParseIconImage(const uint8_t* data, size_t size, IconImage& out) {
    IconImage ic;
    // An icon entry may be a complete PNG. Its transparency is in the alpha channel, so the mask
    // stays empty.
    if (IsPng(data, size)) {
        if (!DecodePng(data, size, ic.color)) return false;
        if (ic.color.bpp != 32) {
            // An opaque PNG icon: every pixel shows.
            Dib& c = ic.color;
            Dib full;
            full.width = c.width; full.height = c.height; full.bpp = 32; full.alpha = true; full.topDown = true;
            full.bits.resize((size_t)full.Stride() * full.height);
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x) {
                    // Pixel supplies an alpha of 0xFF for 24-bit data, which makes the widened
                    // image fully opaque.
                    DWORD p = c.Pixel(x, y);
                    std::memcpy(full.Row(y) + 4 * x, &p, 4);
                }
            c = std::move(full);
        }
        out = std::move(ic);
        return true;
    }
    if (size < 40) return false;
    // The header's height counts both the colour bits and the mask.
    std::vector<uint8_t> hdr(data, data + size);
    int32_t h2 = S32(data + 8);
    // A 32-pixel icon stores 64 here. Odd, zero and negative values are refused because they
    // cannot be split into two halves.
    if (h2 <= 0 || (h2 & 1)) return false;
    int h = h2 / 2;
    uint32_t v = (uint32_t)h;
    // The halved height goes into the copied header, so ParseDib sees an ordinary bitmap and the
    // caller's data stays unchanged.
    for (int i = 0; i < 4; ++i) hdr[8 + i] = (uint8_t)(v >> (8 * i));
    if (!ParseDib(hdr.data(), hdr.size(), ic.color)) return false;
    // The mask follows the colour bits.
    uint32_t hsize = U32(data);
    // For 32 by 32 at 8 bits with a 40-byte header this is 40 + 1024 + 1024 = 2088.
    size_t pos = hsize + (ic.color.bpp <= 8 ? ic.color.palette.size() * 4 : 0) + (size_t)ic.color.Stride() * h;
    if (U32(data + 16) == kBiBitfields) pos += 12;
    Dib& m = ic.mask;
    m.width = ic.color.width;
    m.height = h;
    m.bpp = 1;
    m.palette = {0x000000, 0xFFFFFF};
    m.bits.assign((size_t)m.Stride() * h, 0);
    // A missing or cut-off mask is tolerated only if the colour image has alpha of its own; the
    // mask then stays all zero bits.
    if (pos + (size_t)m.Stride() * h <= size) {
        for (int y = 0; y < h; ++y) std::memcpy(m.Row(y), data + pos + (size_t)(h - 1 - y) * m.Stride(), (size_t)m.Stride());
    } else if (!(ic.color.bpp == 32 && ic.color.alpha)) {
        return false;
    }
    out = std::move(ic);
    return true;
}

// Reads an icon (type 1) or cursor (type 2) directory. Entries in a file have 16 bytes and end in
// a 4-byte offset; those in a resource group have 14 and end in a 2-byte id. An empty directory
// returns false.
bool ParseIconDir(const uint8_t* data, size_t size, bool group, int& type, std::vector<IconEntry>& out) {
    out.clear();
    if (size < 6 || U16(data) != 0) return false;
    type = U16(data + 2);
    if (type != 1 && type != 2) return false;
    int count = U16(data + 4);
    size_t entry = group ? 14 : 16;
    // The whole table is checked once, so the loop can read its entries without further tests.
    if (6 + entry * count > size) return false;
    for (int i = 0; i < count; ++i) {
        const uint8_t* e = data + 6 + entry * i;
        IconEntry ie;
        if (group && type == 2) {
            // Cursor groups hold width and doubled height as words.
            ie.width = U16(e);
            ie.height = U16(e + 2) / 2;
            ie.bpp = U16(e + 6);
        } else {
            // Sizes are single bytes here, and 0 stands for 256.
            ie.width = e[0] ? e[0] : 256;
            ie.height = e[1] ? e[1] : 256;
            ie.colors = e[2];
            ie.bpp = U16(e + 6);
            // Cursor files keep the hot spot in the two words that hold planes and depth for
            // icons, so the depth read above is cleared.
            if (!group && type == 2) {
                ie.hotX = U16(e + 4);
                ie.hotY = U16(e + 6);
                ie.bpp = 0;
            }
        }
        ie.size = U32(e + 8);
        if (group) ie.id = U16(e + 12);
        else ie.offset = U32(e + 12);
        // Derives a missing depth from the colour count: 2 colours give 1 bit, 16 give 4, more
        // give 8.
        if (!ie.bpp && ie.colors) ie.bpp = ie.colors <= 2 ? 1 : ie.colors <= 16 ? 4 : 8;
        out.push_back(ie);
    }
    return !out.empty();
}

// Returns the index of the entry with the lowest score, or -1 for an empty list. A zero cx, cy or
// bpp means that measure is not requested.
int PickIcon(const std::vector<IconEntry>& es, int cx, int cy, int bpp) {
    int best = -1;
    long bestScore = 0;
    for (size_t i = 0; i < es.size(); ++i) {
        const IconEntry& e = es[i];
        long dx = cx ? std::labs((long)e.width - cx) : 0, dy = cy ? std::labs((long)e.height - cy) : 0;
        // One pixel of size difference outweighs the usual depth differences. For 32 by 32 at 8
        // bits, a 48 by 48 entry of that depth scores 32000, while one of the right size at 32
        // bits scores 240.
        long score = (dx + dy) * 1000;
        int eb = e.bpp ? e.bpp : 32;
        // Too deep costs ten points a bit and too shallow one, so for 8 bits a 4-bit entry (4)
        // beats a 32-bit one (240).
        if (bpp) score += eb > bpp ? (eb - bpp) * 10 : (bpp - eb);
        else score += 64 - eb;  // the deepest
        // The strict comparison keeps the earlier of two equal entries.
        if (best < 0 || score < bestScore) { best = (int)i; bestScore = score; }
    }
    return best;
}

// ---------------------------------------------------------------- files

std::string PosixPath(const std::wstring& path) {
    std::wstring p = path;
    // Drive Z is treated as the root of the file system: "Z:\a\b.png" becomes "/a/b.png". Other
    // drive letters stay in the path.
    if (p.size() >= 2 && p[1] == L':' && (p[0] == L'Z' || p[0] == L'z')) p = p.substr(2);
    if (p.rfind(L"\\\\?\\", 0) == 0) p = p.substr(4);
    std::string s;
    for (wchar_t wc : p) {
        // Backslashes become slashes, and each character is then written as UTF-8 in one to four
        // bytes: 0xE9 becomes C3 A9.
        uint32_t c = (uint32_t)(wc == L'\\' ? L'/' : wc);
        if (c < 0x80) s += (char)c;
        else if (c < 0x800) { s += (char)(0xC0 | (c >> 6)); s += (char)(0x80 | (c & 0x3F)); }
        else if (c < 0x10000) { s += (char)(0xE0 | (c >> 12)); s += (char)(0x80 | ((c >> 6) & 0x3F)); s += (char)(0x80 | (c & 0x3F)); }
        else { s += (char)(0xF0 | (c >> 18)); s += (char)(0x80 | ((c >> 12) & 0x3F)); s += (char)(0x80 | ((c >> 6) & 0x3F)); s += (char)(0x80 | (c & 0x3F)); }
    }
    if (s.empty()) return s;
    return s;
}

namespace {

// A regular file opened for reading, with its size; null for anything else
// (opening a pipe would wait for a writer).
FILE* OpenRegularFile(const std::wstring& path, uint64_t& size) {
    std::string p = PosixPath(path);
    // O_NONBLOCK lets the open return at once on a pipe, so that the type test below can reject
    // it.
    int fd = open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return nullptr;
    struct stat st;
    // The test runs on the open descriptor, so it describes the very file that will be read even
    // if the path changes meanwhile.
    FILE* f = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? fdopen(fd, "rb") : nullptr;
    if (!f) {
        // After a successful fdopen the stream owns the descriptor; it is closed here only when no
        // stream was made.
        close(fd);
        return nullptr;
    }
    size = (uint64_t)st.st_size;
    return f;
}

}  // namespace

bool ReadFileBytes(const std::wstring& path, std::vector<uint8_t>& out) {
    uint64_t size = 0;
    FILE* f = OpenRegularFile(path, size);
    if (!f) return false;
    out.clear();
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    // A read error and the end of the file both stop the loop, and only ferror tells them apart.
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// Checks the headers before allocating for the pixels and then reads no more than the bitmap
// needs, so trailing data after uncompressed pixels is left out. It accepts the same depths and
// size limits as ParseDib.
bool ReadBmpFileBytes(const std::wstring& path, std::vector<uint8_t>& out) {
    uint64_t fileSize = 0;
    FILE* f = OpenRegularFile(path, fileSize);
    if (!f) return false;
    // Closes the file on each of the many return paths below.
    std::unique_ptr<FILE, int (*)(FILE*)> closer(f, &std::fclose);
    // File header and the info header's fixed part.
    uint8_t head[14 + 40] = {};
    // 26 bytes, a file header and the smallest info header, are the minimum. The rest of the
    // zeroed buffer may stay unfilled for a tiny file.
    if (fileSize < 14 + 12 || std::fread(head, 1, std::min<size_t>(sizeof head, fileSize), f) < 14 + 12) return false;
    if (!IsBmp(head, sizeof head)) return false;
    const uint32_t offBits = U32(head + 10);
    const uint32_t hsize = U32(head + 14);
    long long width, height;
    int bpp;
    uint32_t compression = kBiRgb, sizeImage = 0;
    if (hsize == 12) {
        width = U16(head + 18);
        height = (int16_t)U16(head + 20);
        bpp = U16(head + 24);
    } else if (hsize >= 40 && fileSize >= 14 + 40) {
        width = S32(head + 18);
        height = S32(head + 22);
        bpp = U16(head + 28);
        compression = U32(head + 30);
        sizeImage = U32(head + 34);
    } else {
        return false;
    }
    // Held in 64 bits, so even the smallest 32-bit height can be negated.
    if (height < 0) height = -height;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || TooBig(width, height)) return false;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
    const bool rle = compression == kBiRle8 || compression == kBiRle4;
    const uint64_t stride = (uint64_t)((width * bpp + 31) / 32) * 4;
    // Writers may drop the last row's padding; compressed pixels take what
    // their header says, bounded by the file.
    const uint64_t pixels = rle ? (sizeImage ? sizeImage : fileSize) : stride * (uint64_t)(height - 1) + ((uint64_t)width * bpp + 7) / 8;
    // Uncompressed pixels must fit in the file. For compressed ones the header's size is only a
    // claim, so it is cut to the file's length.
    const uint64_t needed = std::min<uint64_t>((uint64_t)offBits + pixels, rle ? fileSize : UINT64_MAX);
    if (offBits < 14 + 12 || needed > fileSize) return false;
    // Includes the last row's padding if the file has it. For 3 by 2 pixels at 24 bits from offset
    // 54, needed is 54 + 12 + 9 = 75 and wanted is at most 78.
    const uint64_t wanted = std::min<uint64_t>(fileSize, rle ? needed : (uint64_t)offBits + stride * (uint64_t)height);
    out.resize((size_t)wanted);
    // The headers were already consumed, and the result must contain them too.
    if (std::fseek(f, 0, SEEK_SET) != 0) return false;
    return std::fread(out.data(), 1, out.size(), f) == out.size();
}

// Replaces an existing file. It is emptied on opening, so a failed write leaves it incomplete.
bool WriteFileBytes(const std::wstring& path, const std::vector<uint8_t>& data) {
    std::string p = PosixPath(path);
    FILE* f = std::fopen(p.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    // fclose comes first in the condition so that it runs even after a failed write; buffered data
    // may reach the disk only then, and its failure counts as well.
    ok = (std::fclose(f) == 0) && ok;
    return ok;
}

}  // namespace tav::img
