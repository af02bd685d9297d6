// Image lists: images of one size kept as 32-bit pixels with masks, drawn
// with the ILD_ styles; strip bitmaps for GetImageInfo made on demand.
#include "compose.h"

#include <cstring>

namespace tgdi {
// The type tag of image lists: ImageList_Create stores it in the object and IL() asks Lookup for
// it.
constexpr DWORD kObjImageList = 0x101;
}

// A list owns its pixels in plain vectors, cx * cy entries per image, row by row from the top. The
// two strip bitmaps are a cache derived from them, so whatever changes the images of an existing
// list must set stripDirty.
struct _IMAGELIST : tgdi::Object {
    int cx = 0, cy = 0;
    UINT flags = 0;
    // Kept so that a duplicate gets the same value; the vector manages its own growth.
    int grow = 4;
    // CLR_NONE means that drawing fills no background.
    COLORREF bk = CLR_NONE;
    struct Image {
        // The pixels are 0xAARRGGBB; without hasAlpha the top byte is 0.
        std::vector<uint32_t> color;  // straight alpha when hasAlpha
        // One byte per pixel, and all zero in a list without ILC_MASK.
        std::vector<uint8_t> mask;    // 1 = transparent
        bool hasAlpha = false;
    };
    std::vector<Image> images;
    // Image index for each overlay number, -1 for none. Slot 0 stays unused because overlay number
    // 0 in a draw style means no overlay.
    int overlays[16] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    HBITMAP stripColor = nullptr, stripMask = nullptr;
    bool stripDirty = true;

    bool Masked() const { return (flags & ILC_MASK) != 0; }
    // 0xFE removes the ILC_MASK bit and leaves the colour depth: ILC_COLOR32 | ILC_MASK is 0x21,
    // which becomes 0x20, equal to ILC_COLOR32.
    bool KeepsAlpha() const { return (flags & 0xFE) == ILC_COLOR32; }
    // The strip bitmaps go with the list, so handles got from ImageList_GetImageInfo end here too.
    ~_IMAGELIST() override {
        if (auto* b = tgdi::As<tgdi::Bitmap>(stripColor, OBJ_BITMAP)) tgdi::Destroy(b);
        if (auto* b = tgdi::As<tgdi::Bitmap>(stripMask, OBJ_BITMAP)) tgdi::Destroy(b);
    }
};

using namespace tgdi;

namespace {
// The way from a public handle to the object; callers test the result for null before using it.
_IMAGELIST* IL(HIMAGELIST h) { return static_cast<_IMAGELIST*>(Lookup(h, kObjImageList)); }

// Reads a bitmap's pixels (top-down, alpha kept only for 32-bit DIBs).
bool ReadBitmap(HBITMAP h, std::vector<uint32_t>& px, int& w, int& hgt, bool& alphaSurface) {
    auto* b = As<Bitmap>(h, OBJ_BITMAP);
    if (!b) return false;
    if (b->NeedsSync()) b->Load();
    Surface s = b->View();
    w = b->width;
    hgt = b->height;
    alphaSurface = s.alpha;
    px.resize((size_t)w * hgt);
    for (int y = 0; y < hgt; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t p = s.Row(y)[x];
            // Without an alpha channel the top byte has no meaning; clearing it keeps it from
            // being taken for alpha later.
            px[(size_t)y * w + x] = s.alpha ? p : (p & 0x00FFFFFF);
        }
    return true;
}

// Appends (or replaces at `at`) the images cut from a strip.
int AddStrip(_IMAGELIST* il, const std::vector<uint32_t>& px, int w, int h, bool alphaSurface,
             const std::vector<uint32_t>* maskPx, int mw, int at = -1) {
    int n = w / il->cx;
    if (n <= 0 || h < il->cy) return -1;
    int first = at >= 0 ? at : (int)il->images.size();
    for (int k = 0; k < n; ++k) {
        _IMAGELIST::Image img;
        img.color.resize((size_t)il->cx * il->cy);
        img.mask.assign((size_t)il->cx * il->cy, 0);
        bool anyAlpha = false;
        for (int y = 0; y < il->cy; ++y)
            for (int x = 0; x < il->cx; ++x) {
                // Image k starts at column k * cx of the strip: with w = 48 and cx = 16, pixel (3,
                // 1) of image 2 is at 48 + 32 + 3 = 83.
                uint32_t p = px[(size_t)y * w + k * il->cx + x];
                if (p >> 24) anyAlpha = true;
                img.color[(size_t)y * il->cx + x] = p;
                // Any mask colour but black marks the pixel transparent. Columns to the right of
                // the mask's edge stay opaque.
                if (maskPx && k * il->cx + x < mw)
                    img.mask[(size_t)y * il->cx + x] = ((*maskPx)[(size_t)y * mw + k * il->cx + x] & 0x00FFFFFF) ? 1 : 0;
            }
        // Many 32-bit bitmaps leave the fourth byte at 0 throughout. Taken as alpha that would
        // make the whole image invisible, so at least one non-zero value is required, and the list
        // itself must be 32-bit.
        img.hasAlpha = alphaSurface && anyAlpha && il->KeepsAlpha();
        if (!img.hasAlpha)
            for (auto& p : img.color) p &= 0x00FFFFFF;
        if (!il->Masked()) img.mask.assign(img.mask.size(), 0);
        if (at >= 0 && k == 0)
            il->images[(size_t)at] = std::move(img);
        else
            il->images.push_back(std::move(img));
    }
    il->stripDirty = true;
    return first;
}

// Lays all images side by side in one colour bitmap and, for masked lists, one mask bitmap.
// Nothing happens while the cache is current. A rebuild destroys the old bitmaps, so handles given
// out before a change to the list do not outlive the next rebuild.
void BuildStrips(_IMAGELIST* il) {
    if (!il->stripDirty && il->stripColor) return;
    if (auto* b = As<Bitmap>(il->stripColor, OBJ_BITMAP)) Destroy(b);
    if (auto* b = As<Bitmap>(il->stripMask, OBJ_BITMAP)) Destroy(b);
    il->stripColor = il->stripMask = nullptr;
    // At least one cell wide, as a bitmap of width 0 cannot be made.
    int n = std::max<int>(1, (int)il->images.size());
    BITMAPINFO bi = TopDownDib32(il->cx * n, il->cy);
    il->stripColor = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, nullptr, nullptr, 0);
    if (il->Masked()) il->stripMask = CreateBitmap(il->cx * n, il->cy, 1, 1, nullptr);
    auto* cb = As<Bitmap>(il->stripColor, OBJ_BITMAP);
    auto* mb = As<Bitmap>(il->stripMask, OBJ_BITMAP);
    // If a bitmap could not be made, its pointer is null and the loop leaves it out.
    Surface cs = cb ? cb->View() : Surface{};
    Surface ms = mb ? mb->View() : Surface{};
    for (size_t k = 0; k < il->images.size(); ++k) {
        const auto& img = il->images[k];
        for (int y = 0; y < il->cy; ++y)
            for (int x = 0; x < il->cx; ++x) {
                size_t i = (size_t)y * il->cx + x;
                int sx = (int)k * il->cx + x;
                if (cb) {
                    uint32_t p = img.color[i];
                    // The platform keeps premultiplied pixels in 32-bit lists.
                    if (img.hasAlpha) {
                        unsigned a = p >> 24;
                        uint32_t q = p & 0xFF000000;
                        // Scales red, green and blue by alpha and leaves the alpha byte: a channel
                        // of 200 at alpha 128 gives (25600 + 127) / 255 = 100. The list's own
                        // pixels remain unmultiplied.
                        for (int c = 0; c < 24; c += 8) q |= ((((p >> c) & 0xFF) * a + 127) / 255) << c;
                        p = q;
                    }
                    cs.Row(y)[sx] = p;
                }
                if (mb) ms.Row(y)[sx] = img.mask[i] ? kMonoWhite : kMonoBlack;
            }
    }
    il->stripDirty = false;
}

// Describes an image for ComposeImage without copying it; the pointers lead into the image's
// vectors and hold only until those change. An image with alpha gets no mask, so its transparency
// is applied once, from the alpha.
ImageView ViewOf(const _IMAGELIST* il, const _IMAGELIST::Image& img) {
    ImageView v;
    v.color = img.color.data();
    v.colorStride = il->cx;
    v.mask = il->Masked() && !img.hasAlpha ? img.mask.data() : nullptr;
    v.maskStride = il->cx;
    v.alpha = img.hasAlpha;
    v.width = il->cx;
    v.height = il->cy;
    return v;
}
}  // namespace

// Both sizes must be positive, since strips are later divided by cx. initial only reserves room;
// the list starts empty. The object is registered so that IL() can find it by its handle.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow) {
    if (cx <= 0 || cy <= 0) return nullptr;
    auto* il = new _IMAGELIST;
    il->type = kObjImageList;
    il->cx = cx;
    il->cy = cy;
    il->flags = flags;
    il->grow = grow > 0 ? grow : 4;
    il->images.reserve((size_t)std::max(0, initial));
    Register(il);
    return il;
}

BOOL ImageList_Destroy(HIMAGELIST h) {
    _IMAGELIST* il = IL(h);
    if (!il) return FALSE;
    Destroy(il);
    return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST h) {
    _IMAGELIST* il = IL(h);
    return il ? (int)il->images.size() : 0;
}

// Shrinking drops images from the end; growing appends blank ones, which are black and, with a
// mask of zeros, opaque until they are replaced.
BOOL ImageList_SetImageCount(HIMAGELIST h, UINT count) {
    _IMAGELIST* il = IL(h);
    if (!il) return FALSE;
    _IMAGELIST::Image blank;
    blank.color.assign((size_t)il->cx * il->cy, 0);
    blank.mask.assign((size_t)il->cx * il->cy, 0);
    il->images.resize(count, blank);
    il->stripDirty = true;
    return TRUE;
}

int ImageList_Add(HIMAGELIST h, HBITMAP image, HBITMAP mask) {
    _IMAGELIST* il = IL(h);
    std::vector<uint32_t> px, mpx;
    int w, hh, mw = 0, mh;
    bool alpha, malpha;
    if (!il || !ReadBitmap(image, px, w, hh, alpha)) return -1;
    // A mask that cannot be read does not fail the call; the images are then added without one.
    bool haveMask = mask && ReadBitmap(mask, mpx, mw, mh, malpha);
    return AddStrip(il, px, w, hh, alpha, haveMask ? &mpx : nullptr, mw);
}

// Builds a mask from the pixels of one colour and hands both to AddStrip. A list without ILC_MASK
// has nowhere to keep it, so there the colour is ignored. The work is done on a copy, and the
// caller's bitmap keeps its pixels.
int ImageList_AddMasked(HIMAGELIST h, HBITMAP image, COLORREF maskColor) {
    _IMAGELIST* il = IL(h);
    std::vector<uint32_t> px;
    int w, hh;
    bool alpha;
    if (!il || !ReadBitmap(image, px, w, hh, alpha)) return -1;
    if (!il->Masked()) return AddStrip(il, px, w, hh, alpha, nullptr, 0);
    uint32_t key = ToPixel(maskColor & 0x00FFFFFF);
    std::vector<uint32_t> mpx(px.size());
    for (size_t i = 0; i < px.size(); ++i) {
        bool t = (px[i] & 0x00FFFFFF) == key;
        mpx[i] = t ? kMonoWhite : kMonoBlack;
        // Transparent pixels become black, so drawing styles that skip the mask do not show the
        // key colour.
        if (t) px[i] = 0;
    }
    // Passes false for alpha: these images are transparent by their mask, and any alpha in the
    // bitmap is dropped. The mask was built from the same pixels, so it has the same width w.
    return AddStrip(il, px, w, hh, false, &mpx, w);
}

// With i = -1 the icon is appended, otherwise it replaces image i. Returns the index it ended up
// at, or -1 on failure.
int ImageList_ReplaceIcon(HIMAGELIST h, int i, HICON icon) {
    _IMAGELIST* il = IL(h);
    Icon* ic = GetIcon(icon);
    if (!il || !ic || i < -1 || i >= (int)il->images.size()) return -1;
    std::vector<uint32_t> color;
    std::vector<uint8_t> mask;
    ImageView v = IconView(ic, color, mask);
    _IMAGELIST::Image img;
    img.color.assign((size_t)il->cx * il->cy, 0);
    img.mask.assign((size_t)il->cx * il->cy, 1);
    for (int y = 0; y < il->cy; ++y)
        for (int x = 0; x < il->cx; ++x) {
            // Nearest-pixel scaling from the icon's size to the list's: for a 32-pixel icon in a
            // 16-pixel list, x = 15 reads column 30.
            int sx = (int)((long long)x * v.width / il->cx), sy = (int)((long long)y * v.height / il->cy);
            size_t k = (size_t)sy * v.width + sx, d = (size_t)y * il->cx + x;
            img.color[d] = color[k];
            img.mask[d] = v.mask ? mask[k] : 0;
        }
    // An alpha icon in a list below 32 bits loses its alpha and is drawn by its mask instead.
    img.hasAlpha = v.alpha && il->KeepsAlpha();
    if (!img.hasAlpha) {
        for (size_t k = 0; k < img.color.size(); ++k) {
            img.color[k] &= 0x00FFFFFF;
            // Lists without masks show the icon over black.
            if (img.mask[k] && !il->Masked()) img.color[k] = 0;
        }
    } else {
        // Alpha icons keep transparency in the alpha, not the mask.
        for (size_t k = 0; k < img.mask.size(); ++k) img.mask[k] = (img.color[k] >> 24) == 0;
    }
    // Has to follow the loops above, which still need the icon's mask to blacken transparent
    // pixels.
    if (!il->Masked()) img.mask.assign(img.mask.size(), 0);
    il->stripDirty = true;
    if (i == -1) {
        il->images.push_back(std::move(img));
        return (int)il->images.size() - 1;
    }
    il->images[(size_t)i] = std::move(img);
    return i;
}

BOOL ImageList_Replace(HIMAGELIST h, int i, HBITMAP image, HBITMAP mask) {
    _IMAGELIST* il = IL(h);
    if (!il || i < 0 || i >= (int)il->images.size()) return FALSE;
    std::vector<uint32_t> px, mpx;
    int w, hh, mw = 0, mh;
    bool alpha, malpha;
    if (!ReadBitmap(image, px, w, hh, alpha)) return FALSE;
    bool haveMask = mask && ReadBitmap(mask, mpx, mw, mh, malpha);
    return AddStrip(il, px, il->cx, hh, alpha, haveMask ? &mpx : nullptr, mw, i) >= 0;
}

// An index of -1 empties the list. Removing one image moves the later ones down: after removing 2,
// the former image 3 is image 2. The overlay table is left as it is.
BOOL ImageList_Remove(HIMAGELIST h, int i) {
    _IMAGELIST* il = IL(h);
    if (!il) return FALSE;
    if (i == -1) {
        il->images.clear();
    } else {
        if (i < 0 || i >= (int)il->images.size()) return FALSE;
        il->images.erase(il->images.begin() + i);
    }
    il->stripDirty = true;
    return TRUE;
}

// The other draw functions end up here. ILD_ROP and ILD_MASK are complete drawings of their own
// and return early; otherwise the image is composed with background, blend and state effects, and
// then the overlay on top.
BOOL ImageList_DrawIndirect(IMAGELISTDRAWPARAMS* p) {
    if (!p) return FALSE;
    _IMAGELIST* il = IL(p->himl);
    DC* dc = GetDC(p->hdcDst);
    if (!il || !dc || p->i < 0 || p->i >= (int)il->images.size()) return FALSE;
    const auto& img = il->images[(size_t)p->i];
    int cx = p->cx ? p->cx : il->cx, cy = p->cy ? p->cy : il->cy;
    int sx = p->xBitmap, sy = p->yBitmap;
    // The drawn area is clipped to what the image has left, not stretched: cx = 16 with xBitmap =
    // 4 in a 16-pixel list draws 12 columns.
    int sw = std::min(cx, il->cx - sx), sh = std::min(cy, il->cy - sy);
    if (sw <= 0 || sh <= 0) return FALSE;
    UINT style = p->fStyle;
    ImageView v = ViewOf(il, img);
    // This path ignores mask, background, blending and overlay. A dwRop of 0 counts as SRCCOPY.
    if (style & ILD_ROP) {
        // The colour image blitted with the given raster operation.
        BITMAPINFO bi = TopDownDib32(il->cx, il->cy);
        std::vector<uint32_t> px(img.color);
        if (!img.hasAlpha)
            for (auto& q : px) q &= 0x00FFFFFF;
        StretchDIBits(p->hdcDst, p->x, p->y, sw, sh, sx, il->cy - sy - sh, sw, sh, px.data(), &bi, DIB_RGB_COLORS,
                      p->dwRop ? p->dwRop : SRCCOPY);
        return TRUE;
    }
    ComposeOptions opt;
    if (style & ILD_MASK) {
        if (!il->Masked()) return FALSE;
        opt.mode = kComposeMask;
        ImageView m = v;
        // ViewOf leaves the mask out for images with alpha, but here the mask itself is the
        // picture, so it is put back.
        m.mask = img.mask.data();
        ComposeImage(dc, p->x, p->y, sw, sh, m, sx, sy, sw, sh, opt);
        return TRUE;
    }
    if (style & ILD_IMAGE) opt.mode = kComposeImage;
    // CLR_DEFAULT refers to the list's own background colour, which may itself be CLR_NONE and
    // then fills nothing.
    COLORREF bk = p->rgbBk == CLR_DEFAULT ? il->bk : p->rgbBk;
    if (!(style & ILD_TRANSPARENT) && bk != CLR_NONE && il->Masked()) {
        opt.fillBackground = true;
        opt.background = DevicePixel(dc, bk);
    }
    if (style & (ILD_BLEND25 | ILD_BLEND50)) {
        COLORREF fg = p->rgbFg == CLR_DEFAULT ? GetSysColor(COLOR_HIGHLIGHT) : p->rgbFg;
        if (fg != CLR_NONE) {
            // If both blend bits are set, 50 percent wins.
            opt.blendPercent = (style & ILD_BLEND50) ? 50 : 25;
            opt.blendColor = ToPixel(fg);
        }
    }
    // The alpha for the whole image is the low byte of Frame, 0 to 255.
    if (p->fState & ILS_ALPHA) opt.constantAlpha = p->Frame & 0xFF;
    if (p->fState & ILS_SATURATE) opt.saturate = true;
    ComposeImage(dc, p->x, p->y, sw, sh, v, sx, sy, sw, sh, opt);
    // The overlay number sits in bits 8 to 11 of the style: 0x300 selects overlay 3.
    int ov = (int)((style & ILD_OVERLAYMASK) >> 8);
    // The stored index is checked again because images may have been removed since the overlay was
    // set. The overlay is drawn with default options, so it takes no part in the blend, saturation
    // or alpha of the image below.
    if (ov > 0 && ov < 16 && il->overlays[ov] >= 0 && il->overlays[ov] < (int)il->images.size()) {
        ComposeOptions o2;
        ComposeImage(dc, p->x, p->y, sw, sh, ViewOf(il, il->images[(size_t)il->overlays[ov]]), sx, sy, sw, sh, o2);
    }
    return TRUE;
}

BOOL ImageList_DrawEx(HIMAGELIST h, int i, HDC hdc, int x, int y, int dx, int dy, COLORREF bk, COLORREF fg, UINT style) {
    // Zeroing the structure means no offset into the image and no state effects, as DrawEx has no
    // parameters for them.
    IMAGELISTDRAWPARAMS p{};
    p.cbSize = sizeof(p);
    p.himl = h;
    p.i = i;
    p.hdcDst = hdc;
    p.x = x;
    p.y = y;
    p.cx = dx;
    p.cy = dy;
    p.rgbBk = bk;
    p.rgbFg = fg;
    p.fStyle = style;
    p.dwRop = SRCCOPY;
    return ImageList_DrawIndirect(&p);
}

BOOL ImageList_Draw(HIMAGELIST h, int i, HDC hdc, int x, int y, UINT style) {
    // A width and height of 0 stand for the list's image size, and CLR_DEFAULT for the list's
    // background and the highlight colour.
    return ImageList_DrawEx(h, i, hdc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style);
}

HICON ImageList_GetIcon(HIMAGELIST h, int i, UINT flags) {
    _IMAGELIST* il = IL(h);
    if (!il || i < 0 || i >= (int)il->images.size()) return nullptr;
    const auto& img = il->images[(size_t)i];
    BITMAPINFO bi = TopDownDib32(il->cx, il->cy);
    void* bits = nullptr;
    HBITMAP color = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HBITMAP mask = CreateBitmap(il->cx, il->cy, 1, 1, nullptr);
    auto* mb = As<Bitmap>(mask, OBJ_BITMAP);
    if (!color || !mb) return nullptr;
    Surface ms = mb->View();
    auto* cp = static_cast<uint32_t*>(bits);
    for (int y = 0; y < il->cy; ++y)
        for (int x = 0; x < il->cx; ++x) {
            size_t k = (size_t)y * il->cx + x;
            // An image with alpha carries its transparency in the colour bitmap, so its mask is
            // left opaque.
            bool t = il->Masked() && img.mask[k] && !img.hasAlpha;
            ms.Row(y)[x] = t ? kMonoWhite : kMonoBlack;
            // Under a transparent mask pixel the colour must be black: the screen is ANDed with
            // the mask and then XORed with the colour, and only 0 leaves it unchanged.
            cp[k] = t ? 0 : img.color[k];
        }
    ICONINFO ii{TRUE, 0, 0, mask, color};
    HICON icon = CreateIconIndirect(&ii);
    DeleteObject(mask);
    DeleteObject(color);
    return icon;
}

// The bitmaps belong to the list and must not be deleted by the caller. hbmMask is null for a list
// without ILC_MASK. With 16x16 images, image 2 has the rectangle 32, 0, 48, 16.
BOOL ImageList_GetImageInfo(HIMAGELIST h, int i, IMAGEINFO* info) {
    _IMAGELIST* il = IL(h);
    if (!il || !info || i < 0 || i >= (int)il->images.size()) return FALSE;
    BuildStrips(il);
    info->hbmImage = il->stripColor;
    info->hbmMask = il->stripMask;
    info->Unused1 = info->Unused2 = 0;
    info->rcImage = RECT{i * il->cx, 0, (i + 1) * il->cx, il->cy};
    return TRUE;
}

BOOL ImageList_GetIconSize(HIMAGELIST h, int* cx, int* cy) {
    _IMAGELIST* il = IL(h);
    if (!il || !cx || !cy) return FALSE;
    *cx = il->cx;
    *cy = il->cy;
    return TRUE;
}

BOOL ImageList_SetIconSize(HIMAGELIST h, int cx, int cy) {
    _IMAGELIST* il = IL(h);
    if (!il || cx <= 0 || cy <= 0) return FALSE;
    il->cx = cx;
    il->cy = cy;
    // The stored pixels are laid out for the old size and would be misread with the new one, so
    // all images are dropped.
    il->images.clear();
    il->stripDirty = true;
    return TRUE;
}

// Returns the previous colour. The strips do not contain the background, so they stay valid.
COLORREF ImageList_SetBkColor(HIMAGELIST h, COLORREF bk) {
    _IMAGELIST* il = IL(h);
    if (!il) return CLR_NONE;
    COLORREF old = il->bk;
    il->bk = bk;
    return old;
}

COLORREF ImageList_GetBkColor(HIMAGELIST h) {
    _IMAGELIST* il = IL(h);
    return il ? il->bk : CLR_NONE;
}

// Overlay numbers run from 1 to 15, what the four style bits can name besides 0. An image of -1
// clears the slot.
BOOL ImageList_SetOverlayImage(HIMAGELIST h, int image, int overlay) {
    _IMAGELIST* il = IL(h);
    if (!il || overlay < 1 || overlay > 15 || image < -1 || image >= (int)il->images.size()) return FALSE;
    il->overlays[overlay] = image;
    return TRUE;
}

// Works within one list; two different lists are refused. ILCF_SWAP exchanges the two images,
// otherwise the destination is overwritten and the number of images stays the same.
BOOL ImageList_Copy(HIMAGELIST dst, int iDst, HIMAGELIST src, int iSrc, UINT flags) {
    _IMAGELIST* d = IL(dst);
    _IMAGELIST* s = IL(src);
    if (!d || !s || d != s) return FALSE;
    if (iDst < 0 || iSrc < 0 || iDst >= (int)d->images.size() || iSrc >= (int)s->images.size()) return FALSE;
    if (flags & ILCF_SWAP)
        std::swap(d->images[(size_t)iDst], d->images[(size_t)iSrc]);
    else
        d->images[(size_t)iDst] = s->images[(size_t)iSrc];
    d->stripDirty = true;
    return TRUE;
}

HIMAGELIST ImageList_Duplicate(HIMAGELIST h) {
    _IMAGELIST* il = IL(h);
    if (!il) return nullptr;
    auto* d = IL(ImageList_Create(il->cx, il->cy, il->flags, 0, il->grow));
    // The strip bitmaps are not carried over: both lists would destroy them. The new list starts
    // with stripDirty set and builds its own when asked.
    d->bk = il->bk;
    d->images = il->images;
    memcpy(d->overlays, il->overlays, sizeof(d->overlays));
    return d;
}

// Makes a new list with one image: b placed over a at the offset dx, dy. The size is the box
// around both. For two 16x16 images with dx = -4 and dy = 8, columns run from -4 to 16 and rows
// from 0 to 24, so the result is 20x24 and a starts at column 4.
HIMAGELIST ImageList_Merge(HIMAGELIST a, int ia, HIMAGELIST b, int ib, int dx, int dy) {
    _IMAGELIST* la = IL(a);
    _IMAGELIST* lb = IL(b);
    if (!la || !lb || ia < 0 || ib < 0 || ia >= (int)la->images.size() || ib >= (int)lb->images.size()) return nullptr;
    int l = std::min(0, dx), t = std::min(0, dy);
    int r = std::max(la->cx, dx + lb->cx), btm = std::max(la->cy, dy + lb->cy);
    int cx = r - l, cy = btm - t;
    auto* m = IL(ImageList_Create(cx, cy, ILC_MASK | ILC_COLOR32, 1, 1));
    _IMAGELIST::Image img;
    img.color.assign((size_t)cx * cy, 0);
    img.mask.assign((size_t)cx * cy, 1);
    auto put = [&](_IMAGELIST* src, int i, int ox, int oy) {
        const auto& s = src->images[(size_t)i];
        for (int y = 0; y < src->cy; ++y)
            for (int x = 0; x < src->cx; ++x) {
                size_t k = (size_t)y * src->cx + x;
                bool transparent = s.hasAlpha ? (s.color[k] >> 24) == 0 : (src->Masked() && s.mask[k]);
                if (transparent) continue;
                size_t d = (size_t)(y + oy - t) * cx + (x + ox - l);
                // The merged image is an alpha image, so pixels from a source without alpha need a
                // full 0xFF or they would vanish. Where both images have a pixel, the later one
                // replaces the earlier without blending.
                img.color[d] = s.color[k] | (s.hasAlpha ? 0 : 0xFF000000u);
                img.mask[d] = 0;
            }
    };
    // a goes first so that b covers it.
    put(la, ia, 0, 0);
    put(lb, ib, dx, dy);
    img.hasAlpha = true;
    m->images.push_back(std::move(img));
    return m;
}

// Loads a strip and cuts it into a list as high as the bitmap. LR_CREATEDIBSECTION keeps the
// image's own depth, which decides below between a 32-bit and a 24-bit list.
HIMAGELIST ImageList_LoadImageW(HINSTANCE inst, LPCWSTR name, int cx, int grow, COLORREF mask, UINT type, UINT flags) {
    if (type != IMAGE_BITMAP) return nullptr;
    HBITMAP bmp = (HBITMAP)LoadImageW(inst, name, IMAGE_BITMAP, 0, 0, flags | LR_CREATEDIBSECTION);
    auto* b = As<Bitmap>(bmp, OBJ_BITMAP);
    if (!b) return nullptr;
    // With no width given the images are taken to be square, as wide as the strip is high.
    if (cx <= 0) cx = b->height;
    UINT ilc = (b->bpp == 32 ? ILC_COLOR32 : ILC_COLOR24) | (mask != CLR_NONE ? ILC_MASK : 0);
    HIMAGELIST h = ImageList_Create(cx, b->height, ilc, b->width / cx, grow);
    if (mask != CLR_NONE) {
        if (mask == CLR_DEFAULT) {
            if (b->NeedsSync()) b->Load();
            Surface s = b->View();
            // CLR_DEFAULT takes the top-left pixel of the strip as the transparent colour.
            mask = ToColorRef(s.Row(0)[0]);
        }
        ImageList_AddMasked(h, bmp, mask);
    } else {
        ImageList_Add(h, bmp, nullptr);
    }
    // The list holds its own copy of the pixels, so the loaded bitmap is no longer needed.
    DeleteObject(bmp);
    return h;
}
