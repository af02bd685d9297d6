// The image component: decoding of PNG, JPEG, BMP and PNM files into grey or
// RGB pixels, and JPEG encoding of them, behind IDispatch.
#include "ole/imagecomponent.h"

#include "ole/controlsite.h"

#include "core/cstring.h"
#include "core/exceptions.h"
#include "core/file.h"
#include "core/fs.h"
#include "core/variant.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#define XMD_H  // core/types.h already has INT32
#include <jpeglib.h>

namespace {

// Larger images are refused before any pixel memory is taken.
constexpr int kMaxSide = 65500;  // the largest side a JPEG file can hold
// That is 268,435,456 pixels, for example 16384 by 16384. In RGB it comes to 768 MiB.
constexpr size_t kMaxPixels = size_t(1) << 28;

// What the decoders fill and EncodeJpeg reads. A row takes width times channels bytes, so data
// must hold exactly height such rows. Zero channels means that no image is held.
struct Pixels {
    int width = 0;
    int height = 0;
    int channels = 0;  // 1 grey, 3 RGB
    std::vector<uint8_t> data;  // rows top-down, no padding
};

// The sides are tested before the product, so the multiplication cannot overflow: 65500 times
// 65500 still fits in 32 unsigned bits. Zero and negative sides fail here too.
bool SizeOk(long long w, long long h) {
    return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide && (size_t)w * (size_t)h <= kMaxPixels;
}

// ---------------------------------------------------------------- PNG
bool DecodePng(const uint8_t* d, size_t n, Pixels& out, std::wstring& err) {
    png_image img;
    // The simplified libpng interface wants a zeroed structure with its version set before the
    // first call.
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, d, n)) {
        err = L"damaged PNG file";
        return false;
    }
    if (!SizeOk(img.width, img.height)) {
        png_image_free(&img);
        err = L"image too large";
        return false;
    }
    // The file's own format must be read before the next line replaces it with the layout wanted
    // from the library. Palette images carry the colour flag as well, so they come out as RGB.
    bool colour = (img.format & PNG_FORMAT_FLAG_COLOR) != 0;
    img.format = colour ? PNG_FORMAT_RGB : PNG_FORMAT_GRAY;  // alpha is composed over white
    out.width = (int)img.width;
    out.height = (int)img.height;
    out.channels = colour ? 3 : 1;
    out.data.resize((size_t)out.width * out.height * out.channels);
    png_color white = {255, 255, 255};
    // A row stride of zero means tightly packed rows, which is what Pixels promises. On success
    // the library has released its own state, so only the failure path frees it.
    if (!png_image_finish_read(&img, &white, out.data.data(), 0, nullptr)) {
        png_image_free(&img);
        err = L"damaged PNG file";
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- JPEG
struct JpegError {
    // Must stay the first member: JpegErrorExit gets a pointer to mgr and casts it to the whole
    // structure.
    jpeg_error_mgr mgr;
    jmp_buf jump;
    char text[JMSG_LENGTH_MAX];
};

// The library expects this handler never to return. It jumps back to the setjmp of the running
// encoder or decoder, which must therefore still be on the stack.
void JpegErrorExit(j_common_ptr cinfo) {
    auto* e = reinterpret_cast<JpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, e->text);
    longjmp(e->jump, 1);
}

// Drops the library's warnings, which would otherwise go to stderr.
void JpegNoOutput(j_common_ptr) {}

// All objects with destructors live outside the setjmp frames.
bool DecodeJpeg(const uint8_t* d, size_t n, Pixels& out, std::wstring& err) {
    jpeg_decompress_struct cinfo;
    JpegError je;
    je.text[0] = 0;
    cinfo.err = jpeg_std_error(&je.mgr);
    je.mgr.error_exit = JpegErrorExit;
    je.mgr.output_message = JpegNoOutput;
    // Declared before setjmp so that a jump back does not skip its destructor. It holds one row of
    // four-byte samples and stays empty for grey and RGB files.
    std::vector<uint8_t> cmyk;
    // The first pass returns zero and goes on. Any fatal library error below comes back here with
    // 1, so this block is the shared failure exit.
    if (setjmp(je.jump)) {
        jpeg_destroy_decompress(&cinfo);
        err = L"damaged JPEG file";
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, d, (unsigned long)n);
    jpeg_read_header(&cinfo, TRUE);
    // The header alone gives the size, so an oversized image is turned away before the
    // decompressor starts and before the pixels are allocated.
    if (!SizeOk(cinfo.image_width, cinfo.image_height)) {
        jpeg_destroy_decompress(&cinfo);
        err = L"image too large";
        return false;
    }
    // The library can convert YCCK to CMYK but neither of them to RGB, so these files are read as
    // four channels and the last step is done by hand below.
    bool inverted = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    if (cinfo.jpeg_color_space == JCS_GRAYSCALE)
        cinfo.out_color_space = JCS_GRAYSCALE;
    else if (inverted)
        cinfo.out_color_space = JCS_CMYK;
    else
        cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    // The output sizes are valid only once decompression has started.
    out.width = (int)cinfo.output_width;
    out.height = (int)cinfo.output_height;
    out.channels = cinfo.out_color_space == JCS_GRAYSCALE ? 1 : 3;
    out.data.resize((size_t)out.width * out.height * out.channels);
    if (inverted) cmyk.resize((size_t)out.width * 4);
    while (cinfo.output_scanline < cinfo.output_height) {
        // Worked out before the read, because jpeg_read_scanlines moves output_scanline on. Grey
        // and RGB rows are decoded straight into place; CMYK rows go through the buffer.
        uint8_t* dst = out.data.data() + (size_t)cinfo.output_scanline * out.width * out.channels;
        JSAMPROW row = inverted ? cmyk.data() : dst;
        jpeg_read_scanlines(&cinfo, &row, 1);
        if (inverted) {
            // Adobe writes CMYK inverted: each byte is 255 minus the ink.
            for (int x = 0; x < out.width; ++x) {
                const uint8_t* p = &cmyk[(size_t)x * 4];
                // With both samples stored as 255 minus ink, light is their product scaled back to
                // a byte. For 200 and a black sample of 128: (25600 + 127) / 255 = 100.
                for (int c = 0; c < 3; ++c) dst[x * 3 + c] = (uint8_t)((p[c] * p[3] + 127) / 255);
            }
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

// Compresses the whole image into memory and copies the result to out. px must hold an image with
// 1 or 3 channels, and quality runs from 1 to 100.
bool EncodeJpeg(const Pixels& px, int quality, std::vector<uint8_t>& out, std::wstring& err) {
    jpeg_compress_struct cinfo;
    JpegError je;
    je.text[0] = 0;
    cinfo.err = jpeg_std_error(&je.mgr);
    je.mgr.error_exit = JpegErrorExit;
    je.mgr.output_message = JpegNoOutput;
    // Null tells jpeg_mem_dest to allocate the buffer itself; the caller then has to free it.
    unsigned char* mem = nullptr;
    unsigned long memSize = 0;
    if (setjmp(je.jump)) {
        jpeg_destroy_compress(&cinfo);
        free(mem);
        err = L"JPEG encoding failed";
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &mem, &memSize);
    cinfo.image_width = (JDIMENSION)px.width;
    cinfo.image_height = (JDIMENSION)px.height;
    cinfo.input_components = px.channels;
    cinfo.in_color_space = px.channels == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on in_color_space, so that must be set first. They also overwrite the
    // quantisation tables, so the quality has to come afterwards.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    size_t stride = (size_t)px.width * px.channels;
    while (cinfo.next_scanline < cinfo.image_height) {
        // The library takes a non-const row pointer but only reads from it. The pixel data is not
        // changed.
        JSAMPROW row = const_cast<uint8_t*>(px.data.data()) + cinfo.next_scanline * stride;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    // Finishing flushes the last bytes and stores the final buffer address and length in mem and
    // memSize, so neither may be used before this call.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    out.assign(mem, mem + memSize);
    free(mem);
    return true;
}

// ---------------------------------------------------------------- BMP
uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | ((uint32_t)p[3] << 24); }
// Low byte first, whatever the host's byte order: 0x34 0x12 gives 0x1234.
uint16_t Le16(const uint8_t* p) { return (uint16_t)(p[0] | (p[1] << 8)); }

// Counts the zero bits below the mask's lowest set bit: 0x03E0 gives 5. An empty mask gives 0
// instead of looping for ever.
int MaskShift(uint32_t m) {
    int s = 0;
    while (m && !(m & 1)) m >>= 1, ++s;
    return s;
}
// Counts the run of ones that starts at the lowest set bit: 0x03E0 gives 5, and an empty mask
// gives 0.
int MaskBits(uint32_t m) {
    m >>= MaskShift(m);
    int b = 0;
    while (m & 1) m >>= 1, ++b;
    return b;
}
uint8_t MaskValue(uint32_t v, uint32_t m) {
    // An empty mask would make max zero and the division below fail.
    if (!m) return 0;
    int bits = MaskBits(m);
    uint32_t x = (v & m) >> MaskShift(m);
    // Shifting a 32-bit value by 32 is undefined, so a full mask takes its maximum from the
    // constant.
    uint32_t max = bits >= 32 ? 0xFFFFFFFFu : ((1u << bits) - 1);
    // Scales the field to 0..255, with half of max added for rounding. For a five-bit field
    // holding 16: (4080 + 15) / 31 = 132.
    return (uint8_t)((x * 255u + max / 2) / max);
}

bool DecodeBmp(const uint8_t* d, size_t n, Pixels& out, std::wstring& err) {
    // Set in advance so that the plain early returns below report it. Other causes overwrite it,
    // and success clears it at the end.
    err = L"damaged BMP file";
    // 14 bytes of file header and the 12 of the smallest info header; every read up to offset 25
    // relies on this.
    if (n < 26) return false;
    uint32_t bitsOff = Le32(d + 10), hdr = Le32(d + 14);
    // Wider than the file's fields, so that negating the lowest 32-bit height cannot overflow.
    long long w, h;
    int bpp;
    uint32_t comp = 0, used = 0;
    size_t palEntry = 4;
    // The old short header has 16-bit sizes, no compression field and three-byte palette entries.
    if (hdr == 12) {
        w = Le16(d + 18);
        h = (int16_t)Le16(d + 20);
        bpp = Le16(d + 24);
        palEntry = 3;
    } else if (hdr >= 40 && n >= 14 + 40) {
        w = (int32_t)Le32(d + 18);
        h = (int32_t)Le32(d + 22);
        bpp = Le16(d + 28);
        comp = Le32(d + 30);
        used = Le32(d + 46);
    } else {
        return false;
    }
    // A negative height marks rows stored from the top; otherwise the first stored row is the
    // bottom one.
    bool topDown = h < 0;
    if (topDown) h = -h;
    if (!SizeOk(w, h)) {
        err = L"image too large or empty";
        return false;
    }
    // Defaults for files that carry no masks: eight bits per colour, or five each for 16-bit
    // pixels.
    uint32_t masks[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};
    if (bpp == 16) masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
    if (comp == 3 /*BI_BITFIELDS*/ && (bpp == 16 || bpp == 32)) {
        // Headers of 52 bytes or more contain the masks. After a 40-byte header they follow
        // directly, which is offset 54 in both cases.
        size_t at = hdr >= 52 ? 14 + 40 : 14 + hdr;
        if (at + 12 > n) return false;
        for (int i = 0; i < 3; ++i) masks[i] = Le32(d + at + 4 * i);
    } else if (comp != 0) {
        err = L"compressed BMP files are not supported";
        return false;
    }
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
    std::vector<uint8_t> pal;  // RGB triples
    bool grey = false;
    if (bpp <= 8) {
        // Zero used colours means a full palette. A larger count than the pixel depth can address
        // is cut down, so the writes into pal stay in range.
        size_t count = used ? used : (size_t)1 << bpp;
        if (count > ((size_t)1 << bpp)) count = (size_t)1 << bpp;
        size_t at = 14 + hdr;
        if (at + count * palEntry > n) return false;
        // Sized for every index a pixel can hold, not just the entries present. With 16 colours in
        // an 8-bit file, index 200 reads as black instead of running off the end.
        pal.resize(((size_t)1 << bpp) * 3, 0);
        // Holds until an entry with unequal parts turns up. An all-grey palette then yields one
        // channel instead of three.
        grey = true;
        for (size_t i = 0; i < count; ++i) {
            const uint8_t* p = d + at + i * palEntry;  // blue, green, red
            pal[i * 3] = p[2], pal[i * 3 + 1] = p[1], pal[i * 3 + 2] = p[0];
            if (p[0] != p[1] || p[1] != p[2]) grey = false;
        }
    }
    // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, which round up to 16 bytes.
    size_t stride = (((size_t)w * bpp + 31) / 32) * 4;
    // The offset is tested first so that the subtraction cannot wrap. After this check every row
    // lies inside the file.
    if (bitsOff > n || stride * (size_t)h > n - bitsOff) return false;
    out.width = (int)w;
    out.height = (int)h;
    out.channels = grey ? 1 : 3;
    out.data.resize((size_t)w * h * out.channels);
    for (long long y = 0; y < h; ++y) {
        // Output rows run top-down, so a bottom-up image of three rows takes its stored row 2 for
        // y = 0.
        const uint8_t* src = d + bitsOff + stride * (size_t)(topDown ? y : h - 1 - y);
        uint8_t* dst = out.data.data() + (size_t)y * w * out.channels;
        for (long long x = 0; x < w; ++x) {
            uint8_t r, g, b;
            if (bpp <= 8) {
                int per = 8 / bpp;
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 0 shifts by 4 and x
                // = 1 by 0; at 1 bit, x = 10 takes byte 1 shifted by 5.
                int idx = (src[x / per] >> ((per - 1 - x % per) * bpp)) & ((1 << bpp) - 1);
                r = pal[idx * 3], g = pal[idx * 3 + 1], b = pal[idx * 3 + 2];
            } else if (bpp == 24) {
                b = src[x * 3], g = src[x * 3 + 1], r = src[x * 3 + 2];
            } else {
                uint32_t v = bpp == 16 ? Le16(src + x * 2) : Le32(src + x * 4);
                r = MaskValue(v, masks[0]), g = MaskValue(v, masks[1]), b = MaskValue(v, masks[2]);
            }
            if (grey) {
                dst[x] = r;
            } else {
                dst[x * 3] = r, dst[x * 3 + 1] = g, dst[x * 3 + 2] = b;
            }
        }
    }
    err.clear();
    return true;
}

// ---------------------------------------------------------------- PNM
// Binary PBM (P4), PGM (P5) and PPM (P6), maximum value up to 65535.
bool DecodePnm(const uint8_t* d, size_t n, Pixels& out, std::wstring& err) {
    err = L"damaged PNM file";
    // Needs at least two bytes and a kind of 4, 5 or 6. Load checks both before calling.
    char kind = (char)d[1];
    size_t at = 2;
    // P4 has no maximum in its header, so the third value keeps its 1 and passes the range check
    // below.
    long long vals[3] = {0, 0, 1};
    int need = kind == '4' ? 2 : 3;
    for (int i = 0; i < need; ++i) {
        for (;;) {  // white space and comments
            if (at >= n) return false;
            // Skips up to the line end but not past it; the next turn of the loop takes the line
            // end as white space.
            if (d[at] == '#') {
                while (at < n && d[at] != '\n' && d[at] != '\r') ++at;
            } else if (d[at] == ' ' || d[at] == '\t' || d[at] == '\n' || d[at] == '\r' || d[at] == '\v' ||
                       d[at] == '\f') {
                ++at;
            } else {
                break;
            }
        }
        if (d[at] < '0' || d[at] > '9') return false;
        long long v = 0;
        while (at < n && d[at] >= '0' && d[at] <= '9') {
            v = v * 10 + (d[at++] - '0');
            // Stops long digit runs before they overflow. The limit is above every accepted size
            // and maximum, so the range checks further down are unaffected.
            if (v > 1000000) return false;
        }
        vals[i] = v;
    }
    if (at >= n) return false;
    ++at;  // the single white-space byte before the samples
    long long w = vals[0], h = vals[1], max = vals[2];
    if (!SizeOk(w, h)) {
        err = L"image too large or empty";
        return false;
    }
    if (max < 1 || max > 65535) return false;
    int comps = kind == '6' ? 3 : 1;
    // A maximum of 255 still fits one byte per sample; from 256 on, each takes two, high byte
    // first.
    size_t bytesPer = max > 255 ? 2 : 1;
    // P4 packs eight pixels to a byte and starts each row on a new byte, so a width of 10 takes 2
    // bytes.
    size_t rowBytes = kind == '4' ? ((size_t)w + 7) / 8 : (size_t)w * comps * bytesPer;
    if (rowBytes * (size_t)h > n - at) return false;
    out.width = (int)w;
    out.height = (int)h;
    out.channels = comps;
    out.data.resize((size_t)w * h * comps);
    const uint8_t* src = d + at;
    for (long long y = 0; y < h; ++y, src += rowBytes) {
        uint8_t* dst = out.data.data() + (size_t)y * w * comps;
        if (kind == '4') {
            for (long long x = 0; x < w; ++x) dst[x] = (src[x / 8] >> (7 - x % 8)) & 1 ? 0 : 255;  // 1 is black
        } else if (bytesPer == 1 && max == 255) {
            std::memcpy(dst, src, rowBytes);
        } else {
            for (size_t i = 0; i < (size_t)w * comps; ++i) {
                unsigned v = bytesPer == 2 ? (unsigned)(src[i * 2] << 8 | src[i * 2 + 1]) : src[i];
                // A sample above the declared maximum would scale past 255 and wrap in the byte.
                if (v > (unsigned)max) v = (unsigned)max;
                // Rounded to nearest: with a maximum of 15, a sample of 7 gives (1785 + 7) / 15 =
                // 119. Even 65535 times 255 fits in 32 bits.
                dst[i] = (uint8_t)((v * 255u + (unsigned)max / 2) / (unsigned)max);
            }
        }
    }
    err.clear();
    return true;
}

// ---------------------------------------------------------------- the object
int FormatCode(const CString& name) {
    CString n(name);
    n.Trim();
    n.MakeLower();
    if (!n.IsEmpty() && n[0] == L'.') n = n.Mid(1);
    if (n == L"bmp" || n == L"dib") return TAVIMG_FORMAT_BMP;
    if (n == L"jpeg" || n == L"jpg" || n == L"jpe" || n == L"jfif") return TAVIMG_FORMAT_JPEG;
    if (n == L"png") return TAVIMG_FORMAT_PNG;
    if (n == L"ppm" || n == L"pgm" || n == L"pbm" || n == L"pnm") return TAVIMG_FORMAT_PNM;
    return -1;
}

// Holds one image, a JPEG quality and the text of the last failure between Invoke calls. Load
// fills the image and Save encodes it; both return 1 or 0 and leave the reason in m_error.
class ImageComponent final : public IDispatch {
public:
    virtual ~ImageComponent() = default;
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IDispatch) {
            *ppv = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // A plain counter with no atomic step, so it relies on calls coming one at a time.
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
    STDMETHODIMP_(ULONG) Release() override {
        ULONG r = --m_refs;
        if (r == 0) delete this;
        return r;
    }
    STDMETHODIMP GetTypeInfoCount(UINT* pctinfo) override {
        if (!pctinfo) return E_POINTER;
        *pctinfo = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** pp) override {
        if (pp) *pp = nullptr;
        return DISP_E_BADINDEX;
    }
    // No name is ever resolved, so callers must already know the numeric ids that Invoke switches
    // on.
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
        if (!names || !ids) return E_POINTER;
        for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
        return DISP_E_UNKNOWNNAME;
    }

    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                        UINT* argErr) override {
        // A call flagged only as a property assignment is refused. Even the JPEG quality is set
        // through a method call with one argument.
        if (!(flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET))) return DISP_E_MEMBERNOTFOUND;
        UINT argc = params ? params->cArgs : 0;
        if (params && params->cNamedArgs) return DISP_E_NONAMEDARGS;
        // Arguments come last first.
        auto arg = [&](UINT i) -> VARIANTARG* { return &params->rgvarg[argc - 1 - i]; };
        // Each case must pass this count check before it uses arg, which indexes rgvarg unchecked
        // and needs params to be non-null.
        auto wantArgs = [&](UINT n) { return argc == n; };
        auto intArg = [&](UINT i, LONG& v) -> HRESULT {
            VARIANT tmp;
            VariantInit(&tmp);
            HRESULT hr = VariantChangeType(&tmp, arg(i), 0, VT_I4);
            if (FAILED(hr)) {
                // Reports the position in rgvarg, which is reversed: the first of two arguments is
                // index 1.
                if (argErr) *argErr = argc - 1 - i;
                return DISP_E_TYPEMISMATCH;
            }
            // A VT_I4 variant owns no memory, so tmp needs no clearing here, unlike the string
            // below.
            v = tmp.lVal;
            return S_OK;
        };
        auto textArg = [&](UINT i, CString& v) -> HRESULT {
            VARIANT tmp;
            VariantInit(&tmp);
            HRESULT hr = VariantChangeType(&tmp, arg(i), 0, VT_BSTR);
            if (FAILED(hr)) {
                if (argErr) *argErr = argc - 1 - i;
                return DISP_E_TYPEMISMATCH;
            }
            // A null BSTR counts as an empty string. The text is copied before VariantClear frees
            // it.
            v = tmp.bstrVal ? CString(tmp.bstrVal) : CString();
            VariantClear(&tmp);
            return S_OK;
        };
        auto setInt = [&](LONG v) {
            if (result) {
                // Frees whatever the caller's variant held. It must arrive initialised, since
                // VariantClear acts on its type field.
                VariantClear(result);
                result->vt = VT_I4;
                result->lVal = v;
            }
        };
        HRESULT hr;
        switch (id) {
        case TAVIMG_DISPID_REFRESH:
            return wantArgs(0) ? S_OK : DISP_E_BADPARAMCOUNT;
        case TAVIMG_DISPID_FORMATCODE: {
            if (!wantArgs(1)) return DISP_E_BADPARAMCOUNT;
            CString name;
            if (FAILED(hr = textArg(0, name))) return hr;
            setInt(FormatCode(name));
            return S_OK;
        }
        case TAVIMG_DISPID_LOADFROMFILE:
        case TAVIMG_DISPID_SAVETOFILE: {
            if (!wantArgs(2)) return DISP_E_BADPARAMCOUNT;
            CString path;
            LONG code = 0;
            // Both arguments are converted even for loading, so a code that is not a number fails
            // the call although Load never receives it.
            if (FAILED(hr = textArg(0, path)) || FAILED(hr = intArg(1, code))) return hr;
            // A failed load or save is not an error of the call: Invoke still returns S_OK, with 0
            // as the result.
            setInt(id == TAVIMG_DISPID_LOADFROMFILE ? Load(path) : Save(path, code));
            return S_OK;
        }
        case TAVIMG_DISPID_JPEGQUALITY: {
            if (!wantArgs(1)) return DISP_E_BADPARAMCOUNT;
            LONG q = 0;
            if (FAILED(hr = intArg(0, q))) return hr;
            // Out-of-range values are pulled in rather than refused: 0 becomes 1 and 250 becomes
            // 100.
            m_quality = q < 1 ? 1 : q > 100 ? 100 : (int)q;
            return S_OK;
        }
        case TAVIMG_DISPID_IMAGEWIDTH:
        case TAVIMG_DISPID_IMAGEHEIGHT:
        case TAVIMG_DISPID_BITSPERPIXEL:
            if (!wantArgs(0)) return DISP_E_BADPARAMCOUNT;
            // The bit depth is 8 for grey and 24 for RGB. All three values are 0 until an image
            // has loaded.
            setInt(id == TAVIMG_DISPID_IMAGEWIDTH    ? m_px.width
                   : id == TAVIMG_DISPID_IMAGEHEIGHT ? m_px.height
                   : m_px.channels == 0              ? 0
                                                     : m_px.channels * 8);
            return S_OK;
        case TAVIMG_DISPID_LASTERRORTEXT:
            if (!wantArgs(0)) return DISP_E_BADPARAMCOUNT;
            if (result) {
                VariantClear(result);
                result->vt = VT_BSTR;
                result->bstrVal = SysAllocString(m_error.c_str());
            }
            return S_OK;
        default:
            return DISP_E_MEMBERNOTFOUND;
        }
    }

private:
    // The format code is not trusted: the file's first bytes decide.
    LONG Load(const CString& path) {
        std::vector<uint8_t> bytes;
        try {
            CFile f;
            CFileException fe;
            if (!f.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary, &fe)) {
                m_error = L"cannot open the file";
                return 0;
            }
            ULONGLONG len = f.GetLength();
            // The limit of 2^31 bytes also keeps the casts of len to UINT lossless.
            if (len > (ULONGLONG)1 << 31) {
                m_error = L"file too large";
                return 0;
            }
            bytes.resize((size_t)len);
            // A short read counts as a failure. An empty file skips the read and ends up as an
            // unknown format below.
            if (len && f.Read(bytes.data(), (UINT)len) != (UINT)len) {
                m_error = L"cannot read the file";
                return 0;
            }
            f.Close();
        } catch (CException* e) {
            e->Delete();
            m_error = L"cannot read the file";
            return 0;
        } catch (const std::bad_alloc&) {
            m_error = L"out of memory";
            return 0;
        }
        const uint8_t* d = bytes.data();
        size_t n = bytes.size();
        Pixels px;
        std::wstring err;
        bool ok;
        try {
            // Each test checks the length before touching bytes, which also covers an empty
            // buffer. png_sig_cmp returns 0 on a match.
            if (n >= 8 && !png_sig_cmp(d, 0, 8))
                ok = DecodePng(d, n, px, err);
            else if (n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF)
                ok = DecodeJpeg(d, n, px, err);
            else if (n >= 2 && d[0] == 'B' && d[1] == 'M')
                ok = DecodeBmp(d, n, px, err);
            else if (n >= 3 && d[0] == 'P' && d[1] >= '4' && d[1] <= '6')
                ok = DecodePnm(d, n, px, err);
            else
                ok = false, err = L"unknown image format";
        } catch (const std::bad_alloc&) {
            ok = false, err = L"out of memory";
        }
        if (!ok) {
            m_error = err;
            return 0;
        }
        // Replaced only after a complete decode, so a failed load leaves the previous image
        // usable.
        m_px = std::move(px);
        m_error.clear();
        return 1;
    }

    LONG Save(const CString& path, LONG code) {
        if (m_px.channels == 0) {
            m_error = L"no image loaded";
            return 0;
        }
        if (code != TAVIMG_FORMAT_JPEG) {
            m_error = L"the component saves JPEG files only";
            return 0;
        }
        std::vector<uint8_t> out;
        std::wstring err;
        bool ok;
        try {
            // Encoding finishes in memory before the file is opened, so a failure here leaves an
            // existing file at that path untouched.
            ok = EncodeJpeg(m_px, m_quality, out, err);
        } catch (const std::bad_alloc&) {
            ok = false, err = L"out of memory";
        }
        if (!ok) {
            m_error = err;
            return 0;
        }
        bool created = false;
        try {
            CFile f;
            CFileException fe;
            if (!f.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary, &fe)) {
                m_error = L"cannot create the file";
                return 0;
            }
            // From here on the path holds our own output, so the handler may delete it. f is
            // destroyed before the handler runs.
            created = true;
            f.Write(out.data(), (UINT)out.size());
            f.Close();
        } catch (CException* e) {
            e->Delete();
            m_error = L"cannot write the file";
            // No half-written file stays behind.
            if (created) ::DeleteFileW(path);
            return 0;
        }
        m_error.clear();
        return 1;
    }

    // Starts at 1 for the creator, which must give that reference up with Release.
    ULONG m_refs = 1;
    Pixels m_px;
    int m_quality = 75;
    std::wstring m_error;
};

}  // namespace

// The new object starts with one reference and QueryInterface adds the caller's. The Release below
// drops the first, which also destroys the object if the interface was refused.
HRESULT TavCreateImageComponent(IUnknown* pUnkOuter, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (pUnkOuter) return CLASS_E_NOAGGREGATION;
    auto* obj = new (std::nothrow) ImageComponent;
    if (!obj) return E_OUTOFMEMORY;
    HRESULT hr = obj->QueryInterface(riid, ppv);
    obj->Release();
    return hr;
}

void TavRegisterImageComponent() {
    TavRegisterClass(CLSID_TavImageComponent, TavCreateImageComponent);
    TavRegisterControlSite(CLSID_TavImageComponent);
}
