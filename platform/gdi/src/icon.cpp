// Icons and cursors, image composition, CopyImage.
#include "compose.h"
#include "dib.h"

#include <cstring>

namespace tgdi {

// The icon owns both bitmaps: NewIcon gives it private copies, so destroying them here leaves the
// handles its creator passed in alone. A monochrome icon has no colour bitmap, and the second test
// skips it.
Icon::~Icon() {
    if (auto* m = As<Bitmap>(mask, OBJ_BITMAP)) Destroy(m);
    if (auto* c = As<Bitmap>(color, OBJ_BITMAP)) Destroy(c);
}

Icon* GetIcon(HICON h) { return As<Icon>(h, kObjIcon); }

// Draws the source rectangle onto the logical rectangle x, y, cx, cy by walking device pixels and
// picking the nearest source pixel for each. Source positions outside the image leave the
// destination as it was. For a normal draw the order matters: greying and tinting come first, then
// the mask, then alpha, so the mask's XOR also uses the tinted colour.
void ComposeImage(DC* dc, int x, int y, int cx, int cy, const ImageView& img, int sx, int sy, int sw, int sh,
                  const ComposeOptions& opt) {
    if (sw <= 0 || sh <= 0 || cx <= 0 || cy <= 0) return;
    SurfaceAccess s(dc);
    if (!s.Valid()) return;
    POINT a = dc->ToDevice(x, y), b = dc->ToDevice(x + cx, y + cy);
    // The DC's mapping may run an axis backwards, so the corners are sorted. This drops the
    // direction, and a flipped picture comes only from opt.mirror.
    RECT dr{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    int dw = dr.right - dr.left, dh = dr.bottom - dr.top;
    if (dw <= 0 || dh <= 0) return;
    bool mono = s->mono;
    AddBounds(dc, dr);
    // Drawn at its own size (an icon's usual case) a pixel is read from
    // where it lands, without the scaling divisions.
    const bool wide = sw == dw, tall = sh == dh;
    ForClip(dc, dr, [&](const RECT& c) {
        for (int yy = c.top; yy < c.bottom; ++yy) {
            // Offsets count from the top of the whole destination, not of the clip piece, so a
            // partial repaint picks the same source rows as a full one. With 32 rows drawn on 48,
            // row 10 reads 10 * 32 / 48 = 6. The product is taken in 64 bits so it can't overflow
            // an int.
            int iy = sy + (tall ? yy - dr.top : (int)((long long)(yy - dr.top) * sh / dh));
            if (iy < 0 || iy >= img.height) continue;
            uint32_t* row = s->Row(yy);
            for (int xx = c.left; xx < c.right; ++xx) {
                const int column = wide ? xx - dr.left : (int)((long long)(xx - dr.left) * sw / dw);
                // Mirroring counts back from the right edge of the source rectangle: with sx 0 and
                // sw 32, column 0 reads 31 and column 31 reads 0.
                int ix = opt.mirror ? sx + sw - 1 - column : sx + column;
                if (ix < 0 || ix >= img.width) continue;
                // The mask holds one byte per pixel, nonzero for transparent. Without a mask each
                // pixel starts out opaque, and without colours it counts as black.
                bool transparent = img.mask && img.mask[iy * img.maskStride + ix];
                uint32_t col = img.color ? img.color[iy * img.colorStride + ix] : 0;
                uint32_t& d = row[xx];
                if (opt.mode == kComposeMask) {
                    d = transparent ? 0x00FFFFFF : 0;
                    continue;
                }
                // The image alone: mask, alpha, tint and background are all passed over, so pixels
                // the mask would hide are drawn too.
                if (opt.mode == kComposeImage) {
                    d = Finish(*s, mono ? ToMono(col) : (col & 0x00FFFFFF));
                    continue;
                }
                unsigned alpha = 255;
                // Per-pixel alpha replaces the mask: a pixel the mask calls transparent is still
                // blended by its own alpha.
                if (img.alpha) {
                    alpha = col >> 24;
                    transparent = false;
                }
                if (opt.saturate) {
                    // The weights add up to 100, so white stays 255 and pure red gives 255 * 30 /
                    // 100 = 76. The alpha byte is carried over untouched.
                    unsigned gy = (((col >> 16) & 0xFF) * 30 + ((col >> 8) & 0xFF) * 59 + (col & 0xFF) * 11) / 100;
                    col = (col & 0xFF000000) | (gy << 16) | (gy << 8) | gy;
                }
                if (opt.blendPercent) {
                    uint32_t mixed = 0;
                    unsigned p = (unsigned)opt.blendPercent;
                    for (int k = 0; k < 24; k += 8) {
                        // blendPercent must lie in 0 to 100, as 100 - p is unsigned and would
                        // wrap. Adding 50 rounds to nearest: 200 mixed half and half with 100
                        // gives 15050 / 100 = 150.
                        unsigned cv = (col >> k) & 0xFF, bv = (opt.blendColor >> k) & 0xFF;
                        mixed |= ((cv * (100 - p) + bv * p + 50) / 100) << k;
                    }
                    col = (col & 0xFF000000) | mixed;
                }
                if (transparent) {
                    // Where the mask is set, a non-black colour is XORed into the destination, so
                    // white inverts it. Black leaves the pixel alone unless a background fill is
                    // asked for.
                    if (img.xorColor && (col & 0x00FFFFFF)) d = Finish(*s, (d ^ col) & 0x00FFFFFF);
                    else if (opt.fillBackground) d = Finish(*s, opt.background);
                    continue;
                }
                // The two alphas multiply on a 0 to 255 scale: 128 with a constant of 128 gives
                // 64, and a constant of 255 changes nothing.
                alpha = alpha * opt.constantAlpha / 255;
                if (opt.fillBackground && alpha < 255) {
                    // Blend over the background colour instead of the DC.
                    d = Finish(*s, opt.background);
                }
                if (alpha >= 255) {
                    d = Finish(*s, mono ? ToMono(col) : (col & 0x00FFFFFF));
                    // A blend over the pixel leaves it opaque.
                    if (opt.keepAlpha && img.alpha && s->alpha && !mono) d |= 0xFF000000u;
                } else if (alpha > 0) {
                    uint32_t out = 0;
                    for (int k = 0; k < 24; k += 8) {
                        // Source colours are not premultiplied: they are scaled by alpha here.
                        // White at alpha 128 over black gives (255 * 128 + 127) / 255 = 128.
                        unsigned cv = (col >> k) & 0xFF, dv = (d >> k) & 0xFF;
                        out |= ((cv * alpha + dv * (255 - alpha) + 127) / 255) << k;
                    }
                    if (s->alpha) {
                        // Coverage adds up: alpha 128 over a destination alpha of 128 gives 128 +
                        // 64 = 192. The sum can't pass 255, so it stays within its byte.
                        unsigned da = d >> 24;
                        out |= (alpha + (da * (255 - alpha) + 127) / 255) << 24;
                    }
                    d = mono ? ToMono(out) : out;
                }
            }
        }
    });
}

// Unpacks the icon's bitmaps into the caller's two vectors and returns a view that points into
// them. The vectors must outlive the view and must not be resized while it is in use.
ImageView IconView(Icon* icon, std::vector<uint32_t>& color, std::vector<uint8_t>& mask) {
    ImageView v;
    v.width = icon->width;
    v.height = icon->height;
    auto* mb = As<Bitmap>(icon->mask, OBJ_BITMAP);
    auto* cb = As<Bitmap>(icon->color, OBJ_BITMAP);
    int w = icon->width, h = icon->height;
    // Zero means opaque in the mask and black in the colours, which is what remains wherever a
    // bitmap is smaller than the icon.
    mask.assign((size_t)w * h, 0);
    color.assign((size_t)w * h, 0);
    if (mb) {
        if (mb->NeedsSync()) mb->Load();
        Surface ms = mb->View();
        for (int y = 0; y < h && y < ms.height; ++y)
            for (int x = 0; x < w && x < ms.width; ++x) mask[(size_t)y * w + x] = (ms.Row(y)[x] & 0x00FFFFFF) ? 1 : 0;
        if (!cb) {
            // Monochrome icon: the XOR half lies below the AND half.
            for (int y = 0; y < h && y + h < ms.height; ++y)
                for (int x = 0; x < w && x < ms.width; ++x)
                    color[(size_t)y * w + x] = (ms.Row(y + h)[x] & 0x00FFFFFF) ? 0x00FFFFFF : 0;
        }
    }
    bool anyAlpha = false;
    if (cb) {
        if (cb->NeedsSync()) cb->Load();
        Surface cs = cb->View();
        for (int y = 0; y < h && y < cs.height; ++y)
            for (int x = 0; x < w && x < cs.width; ++x) {
                uint32_t p = cs.Row(y)[x];
                if (!cs.alpha) p &= 0x00FFFFFF;
                color[(size_t)y * w + x] = p;
                // One nonzero top byte is enough to treat the whole image as having alpha. A
                // 32-bit bitmap whose top bytes are all zero falls back to the mask, as blending
                // would make it vanish.
                if (p >> 24) anyAlpha = true;
            }
    }
    v.color = color.data();
    v.colorStride = w;
    v.mask = mb ? mask.data() : nullptr;
    v.maskStride = w;
    v.alpha = anyAlpha && cb && cb->bpp == 32;
    v.xorColor = true;
    return v;
}

// The view is built on the first draw and then reused, with call_once keeping two threads from
// building it together. Its pointers lead into vectors held by the icon, so it is valid only as
// long as the icon. It is not rebuilt if the icon's bitmaps change later.
const ImageView& KeptIconView(Icon* icon) {
    std::call_once(icon->viewMade, [icon] { icon->view = IconView(icon, icon->viewColor, icon->viewMask); });
    return icon->view;
}

// Returns a new bitmap that the caller must delete, or null on failure. A size of zero or less
// takes the source's own, and mono wins over forceDib.
HBITMAP CopyBitmap(HBITMAP h, int cx, int cy, bool forceDib, bool mono) {
    auto* b = As<Bitmap>(h, OBJ_BITMAP);
    if (!b) return nullptr;
    if (cx <= 0) cx = b->width;
    if (cy <= 0) cy = b->height;
    HBITMAP out;
    if (mono) {
        out = CreateBitmap(cx, cy, 1, 1, nullptr);
    } else if (b->dib || forceDib) {
        std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD) + 12, 0);
        auto* bi = reinterpret_cast<BITMAPINFO*>(info.data());
        bi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi->bmiHeader.biWidth = cx;
        // A negative height marks a top-down DIB, so the copy keeps the row order of its source. A
        // source that is no DIB becomes a bottom-up, 32-bit one.
        bi->bmiHeader.biHeight = b->dib && b->topDown ? -cy : cy;
        bi->bmiHeader.biPlanes = 1;
        bi->bmiHeader.biBitCount = (WORD)(b->dib ? b->bpp : 32);
        bi->bmiHeader.biCompression = b->dib ? b->compression : BI_RGB;
        // What follows the header depends on the format: three 4-byte channel masks for
        // BI_BITFIELDS, or the palette for 8 bits and below.
        if (b->dib && b->compression == BI_BITFIELDS) memcpy(bi->bmiColors, b->masks, 12);
        else if (b->dib && b->bpp <= 8) memcpy(bi->bmiColors, b->colors.data(), b->colors.size() * sizeof(RGBQUAD));
        out = CreateDIBSection(nullptr, bi, DIB_RGB_COLORS, nullptr, nullptr, 0);
    } else {
        out = b->mono ? CreateBitmap(cx, cy, 1, 1, nullptr) : CreateBitmap(cx, cy, 1, 32, nullptr);
    }
    auto* o = As<Bitmap>(out, OBJ_BITMAP);
    if (!o) return nullptr;
    if (b->NeedsSync()) b->Load();
    Surface s = b->View();
    Surface d = o->View();
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x) {
            // Nearest-pixel scaling: going from 16 to 32 columns, x = 5 reads 5 * 16 / 32 = 2. At
            // equal sizes each pixel reads itself.
            int sx = (int)((long long)x * b->width / cx), sy = (int)((long long)y * b->height / cy);
            uint32_t p = s.Row(sy)[sx];
            if (!s.alpha) p &= 0x00FFFFFF;
            if (o->mono) p = ToMono(p);
            else if (!d.alpha) p &= 0x00FFFFFF;
            d.Row(y)[x] = p;
        }
    // The loop wrote to the view, so a bitmap that needs syncing must be saved before its handle
    // is given out, just as the source was loaded before being read.
    if (o->NeedsSync()) o->Save();
    return out;
}

}  // namespace tgdi

using namespace tgdi;

namespace {
// Builds the icon from copies of both bitmaps, so the caller still owns, and must delete, the ones
// passed in. A colour handle that is not a bitmap fails the call instead of yielding a monochrome
// icon.
HICON NewIcon(bool isIcon, DWORD hx, DWORD hy, HBITMAP mask, HBITMAP color) {
    auto* mb = As<Bitmap>(mask, OBJ_BITMAP);
    if (!mb) return nullptr;
    auto* cb = color ? As<Bitmap>(color, OBJ_BITMAP) : nullptr;
    if (color && !cb) return nullptr;
    auto* ic = new Icon;
    ic->type = kObjIcon;
    ic->isIcon = isIcon;
    ic->hotX = hx;
    ic->hotY = hy;
    ic->width = cb ? cb->width : mb->width;
    // Without a colour bitmap the mask stacks two halves, so a 32 by 64 mask makes a 32 by 32
    // icon.
    ic->height = cb ? cb->height : mb->height / 2;
    // A mask that is a DIB deeper than 1 bit keeps its format; any other is copied as monochrome.
    ic->mask = CopyBitmap(mask, 0, 0, false, !mb->dib || mb->bpp == 1 ? true : false);
    ic->color = cb ? CopyBitmap(color, 0, 0, false, false) : nullptr;
    Register(ic);
    return (HICON)ic;
}
}  // namespace

HICON CreateIconIndirect(PICONINFO info) {
    if (!info || !info->hbmMask) return nullptr;
    DWORD hx = info->xHotspot, hy = info->yHotspot;
    auto* mb = As<Bitmap>(info->hbmMask, OBJ_BITMAP);
    if (!mb) return nullptr;
    // An icon's hotspot is its centre, whatever the caller passed; only a cursor keeps the given
    // one. A 32 by 64 mask without colour gives 16, 16.
    if (info->fIcon) {
        int w = info->hbmColor ? (As<Bitmap>(info->hbmColor, OBJ_BITMAP) ? As<Bitmap>(info->hbmColor, OBJ_BITMAP)->width : 0)
                               : mb->width;
        int h = info->hbmColor ? mb->height : mb->height / 2;
        hx = (DWORD)(w / 2);
        hy = (DWORD)(h / 2);
    }
    return NewIcon(info->fIcon != FALSE, hx, hy, info->hbmMask, info->hbmColor);
}

HICON CreateIcon(HINSTANCE, int w, int h, BYTE planes, BYTE bitsPixel, const BYTE* andBits, const BYTE* xorBits) {
    if (w <= 0 || h <= 0 || !andBits || !xorBits) return nullptr;
    int bpp = planes * bitsPixel;
    HBITMAP mask, color = nullptr;
    if (bpp == 1) {
        mask = CreateBitmap(w, h * 2, 1, 1, nullptr);
        // Rows of the incoming bits are padded to 16 bits: a width of 17 takes (32 / 16) * 2 = 4
        // bytes. The AND rows go first and the XOR rows below, the layout NewIcon expects of a
        // monochrome icon.
        int stride = ((w + 15) / 16) * 2;
        std::vector<BYTE> both((size_t)stride * h * 2);
        memcpy(both.data(), andBits, (size_t)stride * h);
        memcpy(both.data() + (size_t)stride * h, xorBits, (size_t)stride * h);
        SetBitmapBits(mask, (DWORD)both.size(), both.data());
    } else {
        mask = CreateBitmap(w, h, 1, 1, andBits);
        color = CreateBitmap(w, h, 1, 32, nullptr);
        if (bpp == 32) SetBitmapBits(color, (DWORD)(w * h * 4), xorBits);
    }
    HICON icon = NewIcon(true, (DWORD)w / 2, (DWORD)h / 2, mask, color);
    // NewIcon has made its own copies, so these working bitmaps go whether or not it succeeded.
    DeleteObject(mask);
    if (color) DeleteObject(color);
    return icon;
}

BOOL GetIconInfo(HICON h, PICONINFO info) {
    Icon* ic = GetIcon(h);
    if (!ic || !info) return FALSE;
    info->fIcon = ic->isIcon;
    info->xHotspot = ic->hotX;
    info->yHotspot = ic->hotY;
    // The caller receives fresh copies and must delete them; changing them doesn't affect the
    // icon.
    info->hbmMask = CopyBitmap(ic->mask, 0, 0, false, As<Bitmap>(ic->mask, OBJ_BITMAP)->mono);
    info->hbmColor = ic->color ? CopyBitmap(ic->color, 0, 0, false, false) : nullptr;
    return TRUE;
}

BOOL DestroyIcon(HICON h) {
    Icon* ic = GetIcon(h);
    if (!ic) return FALSE;
    // A shared icon is handed out again by the next load: it stays.
    if (!ic->shared) Destroy(ic);
    return TRUE;
}

// Cursors are the same Icon object with isIcon false, so one routine serves both.
BOOL DestroyCursor(HCURSOR h) { return DestroyIcon(h); }

HICON CopyIcon(HICON h) {
    Icon* ic = GetIcon(h);
    if (!ic) return nullptr;
    // Calling NewIcon directly keeps the stored hotspot, which CreateIconIndirect would reset to
    // the centre for an icon.
    return NewIcon(ic->isIcon, ic->hotX, ic->hotY, ic->mask, ic->color);
}

BOOL DrawIconEx(HDC hdc, int x, int y, HICON h, int cx, int cy, UINT step, HBRUSH flicker, UINT flags) {
    DC* dc = GetDC(hdc);
    Icon* ic = GetIcon(h);
    if (!dc || !ic) return FALSE;
    if (cx == 0) cx = (flags & DI_DEFAULTSIZE) ? 32 : ic->width;
    if (cy == 0) cy = (flags & DI_DEFAULTSIZE) ? 32 : ic->height;
    if (!(flags & (DI_MASK | DI_IMAGE))) flags |= DI_NORMAL;
    // The brush paints the whole rectangle first, so transparent parts of the icon show it instead
    // of the old contents.
    if (flicker) {
        RECT r{x, y, x + cx, y + cy};
        FillRect(hdc, &r, flicker);
    }
    const ImageView& v = KeptIconView(ic);
    ComposeOptions opt;
    // A right-to-left DC draws the icon mirrored, unless asked not to.
    const DWORD layout = dc->st.layout;
    opt.mirror = (layout & LAYOUT_RTL) != 0 && (layout & LAYOUT_BITMAPORIENTATIONPRESERVED) == 0 &&
                 (flags & DI_NOMIRROR) == 0;
    if ((flags & DI_NORMAL) == DI_MASK) {
        // The AND mask alone: opaque pixels go black.
        ImageView m = v;
        m.color = nullptr;
        opt.mode = kComposeNormal;
        // A shallow copy of the kept view is pointed at all-black colours, leaving the icon's own
        // view unchanged. With XOR and alpha off, the mask alone decides which pixels are painted.
        // The vector must live until ComposeImage returns.
        std::vector<uint32_t> black((size_t)v.width * v.height, 0);
        m.color = black.data();
        m.xorColor = false;
        m.alpha = false;
        ComposeImage(dc, x, y, cx, cy, m, 0, 0, v.width, v.height, opt);
        return TRUE;
    }
    if ((flags & DI_NORMAL) == DI_IMAGE) opt.mode = kComposeImage;
    // An icon with alpha is blended: its alpha reaches a 32-bit DIB.
    opt.keepAlpha = true;
    ComposeImage(dc, x, y, cx, cy, v, 0, 0, v.width, v.height, opt);
    return TRUE;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON h) {
    Icon* ic = GetIcon(h);
    if (!ic) return FALSE;
    // Zero sizes together with DI_DEFAULTSIZE make DrawIconEx draw at 32 by 32, whatever the
    // icon's own size.
    return DrawIconEx(hdc, x, y, h, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
}

HANDLE CopyImage(HANDLE h, UINT type, int cx, int cy, UINT flags) {
    HANDLE out = nullptr;
    if (type == IMAGE_BITMAP) {
        auto* b = As<Bitmap>(h, OBJ_BITMAP);
        if (!b) return nullptr;
        // When the size already fits, the original handle itself comes back. This happens before
        // LR_COPYDELETEORG is looked at, so the returned handle is never deleted.
        if ((flags & LR_COPYRETURNORG) && (cx == 0 || cx == b->width) && (cy == 0 || cy == b->height)) return h;
        out = CopyBitmap((HBITMAP)h, cx, cy, (flags & LR_CREATEDIBSECTION) != 0, (flags & LR_MONOCHROME) != 0);
        if (out && (flags & LR_COPYDELETEORG)) DeleteObject(h);
        return out;
    }
    if (type == IMAGE_ICON || type == IMAGE_CURSOR) {
        Icon* ic = GetIcon((HICON)h);
        if (!ic) return nullptr;
        int w = cx ? cx : ic->width, hh = cy ? cy : ic->height;
        if ((flags & LR_COPYRETURNORG) && w == ic->width && hh == ic->height) return h;
        // A monochrome icon's mask carries both halves and must be scaled at double height: for a
        // 48 by 48 copy it becomes 48 by 96, which NewIcon halves again.
        HBITMAP m = CopyBitmap(ic->mask, w, ic->color ? hh : hh * 2, false, true);
        HBITMAP c = ic->color ? CopyBitmap(ic->color, w, hh, false, false) : nullptr;
        out = NewIcon(ic->isIcon, ic->hotX, ic->hotY, m, c);
        DeleteObject(m);
        if (c) DeleteObject(c);
        // The original is given up only once the copy exists, and through DestroyIcon, which
        // leaves a shared icon in place.
        if (out && (flags & LR_COPYDELETEORG)) DestroyIcon((HICON)h);
        return out;
    }
    return nullptr;
}
