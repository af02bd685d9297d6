// Bitmaps made from decoded images (shared by LoadImage and CImage).
#pragma once

#include "gdi/wingdi.h"
#include "image_codec.h"

namespace tav::img {

// A DIB section with the image's depth, colour table and bits.
HBITMAP MakeDibSection(const Dib& d, bool topDown);
// A device bitmap (monochrome for 1 bpp, else compatible with the screen).
HBITMAP MakeDeviceBitmap(const Dib& d);
// Nearest-pixel resize at the same depth.
Dib ScaleDib(const Dib& d, int width, int height);
HANDLE LoadImageImpl(HINSTANCE inst, LPCWSTR name, UINT type, int cx, int cy, UINT flags);

}  // namespace tav::img
