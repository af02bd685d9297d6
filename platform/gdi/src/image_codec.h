// Image file formats: device-independent bitmaps (BMP files and bitmap
// resources), icon and cursor directories, PNG through libpng and JPEG through
// libjpeg. Pure byte work; making bitmaps of the results is the loader's job.
#pragma once

#include "core/types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tav::img {

// A decoded bitmap in the layout of a device-independent bitmap.
struct Dib {
    int width = 0, height = 0;       // height > 0
    int bpp = 32;                    // 1, 4, 8, 16, 24 or 32
    bool topDown = false;            // the orientation the source had
    bool alpha = false;              // 32 bpp whose fourth byte is alpha
    DWORD masks[3] = {0, 0, 0};      // 16/32 bpp bit fields; all zero = the default layout
    std::vector<DWORD> palette;      // RGBQUAD entries (0x00RRGGBB)
    std::vector<uint8_t> bits;       // rows top to bottom, Stride() bytes each

    int Stride() const { return ((width * bpp + 31) / 32) * 4; }
    uint8_t* Row(int y) { return bits.data() + (size_t)y * Stride(); }
    const uint8_t* Row(int y) const { return bits.data() + (size_t)y * Stride(); }
    // The colour of a pixel as 0xAARRGGBB (alpha 0xFF unless the bitmap has
    // an alpha channel).
    DWORD Pixel(int x, int y) const;
};

// A BITMAPINFOHEADER (or BITMAPCOREHEADER / V4 / V5) followed by its colour
// table and bits; RLE bitmaps are expanded. 'bitsOffset' (from the start of
// the header) is used when the bits do not follow the colour table directly.
bool ParseDib(const uint8_t* data, size_t size, Dib& out, size_t bitsOffset = 0);
// A BMP file: the 14-byte file header, then a DIB.
bool ParseBmpFile(const uint8_t* data, size_t size, Dib& out);

bool IsPng(const uint8_t* data, size_t size);
bool IsJpeg(const uint8_t* data, size_t size);
bool IsBmp(const uint8_t* data, size_t size);

// PNG: 32 bpp with alpha when the image has an alpha channel or a
// transparent colour, else 24 bpp. Rows are top-down.
bool DecodePng(const uint8_t* data, size_t size, Dib& out);
// JPEG: 24 bpp, or 8 bpp with a grey colour table for a grey image.
bool DecodeJpeg(const uint8_t* data, size_t size, Dib& out);
// Any of the above by its signature.
bool DecodeImage(const uint8_t* data, size_t size, Dib& out);

bool EncodePng(const Dib& dib, std::vector<uint8_t>& out);
bool EncodeJpeg(const Dib& dib, int quality, std::vector<uint8_t>& out);
bool EncodeBmp(const Dib& dib, std::vector<uint8_t>& out);

// One image of an icon or cursor: a colour bitmap and its AND mask.
struct IconImage {
    Dib color;
    Dib mask;  // 1 bpp, same size; empty when the colour has an alpha channel and no mask was stored
    int hotX = 0, hotY = 0;
};
// An image as stored in an icon file or RT_ICON / RT_CURSOR resource:
// a PNG, or a DIB whose height counts the colour and the mask.
bool ParseIconImage(const uint8_t* data, size_t size, IconImage& out);

// An entry of an icon directory (file or resource group).
struct IconEntry {
    int width = 0, height = 0, bpp = 0, colors = 0;
    int hotX = 0, hotY = 0;   // cursors
    DWORD size = 0;
    DWORD offset = 0;         // files: where the image starts
    WORD id = 0;              // resource groups: the RT_ICON / RT_CURSOR id
};
// type: 1 = icon, 2 = cursor.
bool ParseIconDir(const uint8_t* data, size_t size, bool resourceGroup, int& type, std::vector<IconEntry>& out);
// The entry that best fits the wanted size and colour depth (0 = any).
int PickIcon(const std::vector<IconEntry>& entries, int cx, int cy, int bpp);

// Reads a whole file given in the platform's path form.
bool ReadFileBytes(const std::wstring& path, std::vector<uint8_t>& out);
bool WriteFileBytes(const std::wstring& path, const std::vector<uint8_t>& data);
// Reads a bitmap file: its headers first, then only the bytes they give
// (headers, colour table and pixels), after checking the file holds them
// and the image is of a size this platform makes. False for anything else.
bool ReadBmpFileBytes(const std::wstring& path, std::vector<uint8_t>& out);
// The POSIX form of a path ("Z:\a\b" -> "/a/b"; POSIX paths unchanged).
std::string PosixPath(const std::wstring& path);

}  // namespace tav::img
