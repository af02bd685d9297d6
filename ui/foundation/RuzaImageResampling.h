// Pixel routines shared by the image strips, the draw manager and the
// renderers: resampling through contribution tables, icon conversion,
// premultiplied clamping, greyscale and quarter turns.
#pragma once

#include "gdi/gdi.h"

class CRuzaZoomKernel;

// x to the power n (n may be negative).
double IntegerPower(double x, int n);

// Resamples 3- or 4-byte pixels: each destination channel is the sum over
// the row contributions of weight x (the sum over the column contributions
// of weight x source channel), clamped to 0..255 and truncated; 4-byte
// pixels are then kept valid premultiplied (ClampColorToAlpha). Rows are
// addressed from a first row and a signed step, as CRuzaBitmapRows gives
// them; the kernels' source indexes count from the source's first row and
// column.
void ResamplePixels(const BYTE* source, int sourceStep, BYTE* dest, int destStep, int bytesPerPixel,
                    const CRuzaZoomKernel& columns, const CRuzaZoomKernel& rows);

// A new 32-bit bitmap with alpha (from the mask when the icon has none).
HBITMAP IconToBitmap32(HICON icon);
// Keeps a premultiplied pixel (blue, green, red) valid for its alpha.
void ClampColorToAlpha(BYTE* pixel, BYTE alpha);
// factor is clamped to 0..2; pixels of the transparent colour stay.
BOOL ConvertBitmapToGrayscale(HBITMAP bitmap, COLORREF clrTransparent, BOOL ignoreAlpha, double factor);
// A new bitmap turned a quarter; the source is left as it is.
HBITMAP RotateBitmap90(HBITMAP bitmap, BOOL counterClockwise);
