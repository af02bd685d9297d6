// Drawing masked and alpha images (icons, image list entries) onto DCs.
#pragma once

#include "raster.h"

#include <mutex>
#include <vector>

namespace tgdi {

// An image in 32-bit pixels with an optional transparency mask (non-zero =
// transparent) and optional straight (not premultiplied) alpha.
struct ImageView {
    const uint32_t* color = nullptr;  // may be null (mask only)
    ptrdiff_t colorStride = 0;        // in pixels
    const uint8_t* mask = nullptr;    // may be null (opaque)
    ptrdiff_t maskStride = 0;
    bool alpha = false;               // use the colour's alpha byte
    bool xorColor = false;            // icon rule: dst = (dst AND mask) XOR colour
    int width = 0, height = 0;
};

enum ComposeMode {
    kComposeNormal,  // masked / alpha drawing
    kComposeMask,    // the mask alone: transparent white, opaque black (AND)
    kComposeImage,   // the colour alone, copied
};

struct ComposeOptions {
    ComposeMode mode = kComposeNormal;
    bool fillBackground = false;  // paint transparent pixels with `background`
    uint32_t background = 0;
    int blendPercent = 0;         // 25 or 50: mix with `blendColor`
    uint32_t blendColor = 0;
    unsigned constantAlpha = 255;
    bool saturate = false;        // draw in grey
    bool mirror = false;          // read the columns from the right (a mirrored DC)
    bool keepAlpha = false;       // opaque alpha pixels leave 255 in a 32-bit surface
};

// Draws the part (sx, sy, sw, sh) of an image at (x, y) in logical
// coordinates, scaled to cx x cy (nearest pixel).
void ComposeImage(DC* dc, int x, int y, int cx, int cy, const ImageView& img, int sx, int sy, int sw, int sh,
                  const ComposeOptions& opt);

// Icons are user objects kept in the same table.
struct Icon : Object {
    bool isIcon = true;
    DWORD hotX = 0, hotY = 0;
    int width = 0, height = 0;
    HBITMAP mask = nullptr;   // monochrome; twice as tall when there is no colour bitmap
    HBITMAP color = nullptr;  // may be null
    bool shared = false;      // loaded with LR_SHARED: lives as long as the program
    ~Icon() override;
    // Its pixels for composing, made when it is first drawn: its bitmaps
    // are its own copies and never change.
    std::once_flag viewMade;
    std::vector<uint32_t> viewColor;
    std::vector<uint8_t> viewMask;
    ImageView view;
};
Icon* GetIcon(HICON h);
// The pixels of an icon for composing (buffers filled by the call).
ImageView IconView(Icon* icon, std::vector<uint32_t>& color, std::vector<uint8_t>& mask);
// The same, kept in the icon.
const ImageView& KeptIconView(Icon* icon);
// A copy of a bitmap (device bitmap of the same kind, or a DIB section of
// the same format), optionally resized.
HBITMAP CopyBitmap(HBITMAP h, int cx, int cy, bool forceDib, bool mono);

}  // namespace tgdi
