// Row access to the bits of a device-independent bitmap: the first and
// last row of an area and the signed step between rows.
#pragma once

#include "core/geometry.h"
#include "gdi/gdi.h"

class CRuzaBitmapRows {
public:
    CRuzaBitmapRows() { Reset(); }
    ~CRuzaBitmapRows() { Reset(); }

    // The whole of a DIB section (or a bitmap with bits) of 8 bits or more.
    BOOL Attach(HBITMAP bitmap, const POINT& origin);
    // rows: the bitmap's total rows (0: the area's bottom); stride: bytes per
    // row (0: the area's width in bytes).
    BOOL Init(LPBYTE bits, CSize size, int rows, int stride, int bytesPerPixel, BOOL bottomUp);
    BOOL InitRect(LPBYTE bits, const RECT& area, int rows, int stride, int bytesPerPixel, BOOL bottomUp);
    void Reset();
    LPBYTE GetFirstRow(LPBYTE bits) const;
    LPBYTE GetLastRow(LPBYTE bits) const;

    LPBYTE currentRow;
    LPBYTE firstRow;
    LPBYTE lastRow;
    int stride;
    int top;
    int left;
    int height;
    int rowBytes;     // area width x bytes per pixel
    int signedStride;  // from one area row to the next one down
    int bytesPerPixel;
    int totalRows;
};
