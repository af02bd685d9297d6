/*
 * Describes the pixel rows of a bitmap, or of a rectangle in it, so that they can be walked from
 * top to bottom whatever their order in memory. Attach reads the layout from a bitmap handle and
 * passes it through Init to InitRect, which checks it and sets the row pointers and signed stride.
 */
#include "ui/foundation/RuzaBitmapRows.h"

#include <cstdlib>

void CRuzaBitmapRows::Reset() {
    currentRow = firstRow = lastRow = nullptr;
    stride = top = left = height = rowBytes = signedStride = bytesPerPixel = totalRows = 0;
}

BOOL CRuzaBitmapRows::Init(LPBYTE bits, CSize size, int rows, int rowStride, int pixelBytes, BOOL bottomUp) {
    const RECT area = {0, 0, size.cx, size.cy};
    return InitRect(bits, area, rows, rowStride, pixelBytes, bottomUp);
}

BOOL CRuzaBitmapRows::InitRect(LPBYTE bits, const RECT& area, int rows, int rowStride, int pixelBytes,
                               BOOL bottomUp) {
    // Cleared first, so a refused layout leaves no pointers from an earlier one.
    Reset();
    if (bits == nullptr || pixelBytes <= 0) return FALSE;
    const int width = (area.right - area.left) * pixelBytes;
    const int areaHeight = area.bottom - area.top;
    // A zero stride means rows without padding; a zero row count means the bitmap ends at the
    // area's bottom.
    if (rowStride == 0) rowStride = width;
    if (rows == 0) rows = area.bottom;
    if (rowStride < width || rows < area.bottom || area.top < 0 || area.left < 0 || areaHeight <= 0) return FALSE;
    stride = rowStride;
    top = area.top;
    left = area.left;
    height = areaHeight;
    rowBytes = width;
    signedStride = bottomUp ? -stride : stride;
    bytesPerPixel = pixelBytes;
    totalRows = rows;
    firstRow = GetFirstRow(bits);
    lastRow = GetLastRow(bits);
    currentRow = firstRow;
    return TRUE;
}

// Bottom-up memory holds the picture's last row first. With 10 rows, top 2 and height 3, the first
// row is at memory row 7 and the last at 5, reached by the negative stride.
LPBYTE CRuzaBitmapRows::GetFirstRow(LPBYTE bits) const {
    const int row = signedStride < 0 ? totalRows - top - 1 : top;
    return bits + (size_t)stride * row + (size_t)left * bytesPerPixel;
}

LPBYTE CRuzaBitmapRows::GetLastRow(LPBYTE bits) const {
    const int row = signedStride < 0 ? totalRows - top - height : top + height - 1;
    return bits + (size_t)stride * row + (size_t)left * bytesPerPixel;
}

BOOL CRuzaBitmapRows::Attach(HBITMAP bitmap, const POINT&) {
    Reset();
    if (bitmap == nullptr) return FALSE;
    BITMAP bm{};
    DIBSECTION ds{};
    // Only a DIB section fills the whole structure. Other bitmaps are read as a plain BITMAP and
    // refused if they give no pointer to their bits.
    if (::GetObject(bitmap, sizeof(ds), &ds) == (int)sizeof(ds)) {
        if (ds.dsBm.bmBits == nullptr || ds.dsBm.bmBitsPixel <= 7) return FALSE;
        bm = ds.dsBm;
    } else if (::GetObject(bitmap, sizeof(bm), &bm) == 0 || bm.bmBits == nullptr || bm.bmBitsPixel < 8) {
        return FALSE;
    }
    const int pixelBytes = bm.bmBitsPixel / 8;
    const BOOL bottomUp = bm.bmHeight > 0;
    const int rows = std::abs(bm.bmHeight);
    // DIB rows are padded to four bytes: 5 pixels of 3 bytes take 15, rounded up to 16.
    const int rowStride = (bm.bmWidth * pixelBytes + 3) & ~3;
    return Init((LPBYTE)bm.bmBits, CSize(bm.bmWidth, rows), rows, rowStride, pixelBytes, bottomUp);
}
