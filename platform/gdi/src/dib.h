// Device-independent bitmap formats: reading BITMAPINFO and converting rows
// between a DIB's own format and 32-bit pixels.
#pragma once

#include "gdi_internal.h"

#include <unordered_map>

namespace tgdi {

struct DibFormat {
    int width = 0, height = 0;  // height positive
    bool topDown = false;
    int bpp = 0;
    DWORD compression = BI_RGB;
    DWORD masks[3] = {0, 0, 0};  // red, green, blue
    std::vector<RGBQUAD> colors;
    int stride = 0;              // bytes per row, DWORD aligned
    size_t infoSize = 0;         // header + masks + colour table, as laid out in a packed DIB

    size_t ImageSize() const { return (size_t)stride * (size_t)height; }
};

inline int DibStride(int width, int bpp) { return ((width * bpp + 31) / 32) * 4; }

// Reads a BITMAPINFO (core, info, V4 or V5 header). DIB_PAL_COLORS tables
// are resolved through the DC's palette (the default palette without one).
bool ParseDibInfo(const BITMAPINFO* bmi, UINT usage, DC* dc, DibFormat& f);

// Converts one row. Decoded pixels keep the alpha byte of 32-bit rows and
// get 0 otherwise; encoding keeps alpha only when `keepAlpha`.
void DecodeRow(const DibFormat& f, const uint8_t* src, uint32_t* dst);

class NearestIndex {
public:
    explicit NearestIndex(const std::vector<RGBQUAD>& colors) : colors_(colors) {}
    BYTE operator()(uint32_t px);

private:
    const std::vector<RGBQUAD>& colors_;
    std::unordered_map<uint32_t, BYTE> cache_;
};
void EncodeRow(const DibFormat& f, const uint32_t* src, uint8_t* dst, bool keepAlpha, NearestIndex& nearest);

// The DIB row holding image row y (0 = top).
inline int DibRowOf(const DibFormat& f, int y) { return f.topDown ? y : f.height - 1 - y; }

}  // namespace tgdi
