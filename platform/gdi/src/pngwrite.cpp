// Writing bitmaps and DCs to PNG files.
#include "gdi_internal.h"

#include "core/path.h"

#include <png.h>

#include <algorithm>
#include <cstdio>

using namespace tgdi;

namespace {
// Saves a bitmap, or the bitmap a DC draws on, as a PNG file. Both exported calls resolve their
// handle and meet in SaveBitmap, which converts the path, calls Load when the bitmap needs a sync,
// and scans the pixels to choose between RGB and RGBA. The surface view then goes to WritePng,
// which feeds it to libpng row by row and reports success only when closing the file succeeds too.
bool WritePng(const std::string& path, const Surface& s, bool alpha) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, nullptr);
        fclose(f);
        return false;
    }
    // libpng reports errors by jumping back to the setjmp below, so this C++ object has to be
    // built before it. Four bytes a pixel are enough for RGBA, and RGB rows use the first three
    // quarters.
    std::vector<png_byte> row((size_t)s.width * 4);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, (png_uint_32)s.width, (png_uint_32)s.height, 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < s.height; ++y) {
        const uint32_t* src = s.Row(y);
        png_byte* d = row.data();
        for (int x = 0; x < s.width; ++x) {
            uint32_t p = src[x];
            unsigned a = p >> 24;
            for (int sh = 16; sh >= 0; sh -= 8) {
                // Dividing by alpha undoes the premultiplication, rounded to nearest: colour 64 at
                // alpha 128 gives (64 * 255 + 64) / 128 = 128. Alpha 0 would divide by zero and is
                // written as black.
                unsigned c = (p >> sh) & 0xFF;
                // PNG keeps straight alpha; the bitmap holds premultiplied.
                if (alpha) c = a ? std::min(255u, (c * 255 + a / 2) / a) : 0;
                *d++ = (png_byte)c;
            }
            if (alpha) *d++ = (png_byte)a;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return fclose(f) == 0;
}

BOOL SaveBitmap(Bitmap* b, LPCWSTR path) {
    if (!b || !path) return FALSE;
    std::string host = TavPathToPosix(path);
    if (host.empty()) return FALSE;
    if (b->NeedsSync()) b->Load();
    Surface s = b->View();
    // A 32-bit DIB is written with alpha when it holds a premultiplied
    // picture: some alpha below 255 and no colour above its alpha. Pictures
    // drawn by the calls that leave alpha 0 are written opaque.
    bool alpha = false;
    if (s.alpha) {
        // One colour above its alpha ends the scan and means opaque, as for red 200 at alpha 0. A
        // picture with alpha 255 throughout lacks partial, and one of zeros only lacks any, so
        // both are written as RGB.
        bool consistent = true, partial = false, any = false;
        for (int y = 0; y < s.height && consistent; ++y)
            for (int x = 0; x < s.width; ++x) {
                uint32_t p = s.Row(y)[x];
                unsigned a = p >> 24;
                if (((p >> 16) & 0xFF) > a || ((p >> 8) & 0xFF) > a || (p & 0xFF) > a) {
                    consistent = false;
                    break;
                }
                if (a) any = true;
                if (a < 255) partial = true;
            }
        alpha = consistent && partial && any;
    }
    return WritePng(host, s, alpha) ? TRUE : FALSE;
}
}  // namespace

BOOL TavSaveBitmapToPng(HBITMAP bmp, LPCWSTR path) { return SaveBitmap(As<Bitmap>(bmp, OBJ_BITMAP), path); }

BOOL TavSaveDCToPng(HDC hdc, LPCWSTR path) {
    DC* dc = GetDC(hdc);
    if (!dc) return FALSE;
    return SaveBitmap(dc->Target(), path);
}
