// LoadBitmap and LoadImage: bitmaps, icons and cursors from resources and
// files, made into DIB sections, device bitmaps and icons.
#include "image_load.h"

#include "compose.h"

#include "gdi/gdi.h"
#include "resources/resources.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>

namespace tav::img {

namespace {

// Lays out a packed DIB header in buf: the BITMAPINFOHEADER, then 12 bytes of bit-field masks if
// masks[0] is set, then the colour table for depths up to 8. A negative biHeight declares the rows
// top-down, so topDown here must match the value given to CopyBits for the same bits, or the
// picture comes out upside down.
void PutHeader(std::vector<uint8_t>& buf, const Dib& d, bool topDown) {
    size_t pal = d.bpp <= 8 ? std::max<size_t>(d.palette.size(), 1) : 0;
    bool fields = d.masks[0] != 0;
    buf.assign(sizeof(BITMAPINFOHEADER) + (fields ? 12 : 0) + pal * 4, 0);
    BITMAPINFOHEADER h{};
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = d.width;
    h.biHeight = topDown ? -d.height : d.height;
    h.biPlanes = 1;
    h.biBitCount = (WORD)d.bpp;
    h.biCompression = fields ? BI_BITFIELDS : BI_RGB;
    h.biSizeImage = (DWORD)(d.Stride() * d.height);
    h.biClrUsed = d.bpp <= 8 ? (DWORD)d.palette.size() : 0;
    std::memcpy(buf.data(), &h, sizeof h);
    uint8_t* p = buf.data() + sizeof h;
    if (fields) {
        std::memcpy(p, d.masks, 12);
        p += 12;
    }
    for (size_t i = 0; i < d.palette.size() && d.bpp <= 8; ++i) {
        // The fourth byte of an RGBQUAD is reserved, so it is cleared whatever the source table
        // held there.
        DWORD c = d.palette[i] & 0xFFFFFF;
        std::memcpy(p + 4 * i, &c, 4);
    }
}

// The rows of a Dib run top to bottom whatever its topDown says, so a bottom-up target needs them
// reversed: with a height of 3, row 0 goes to slot 2 and row 2 to slot 0. dst must hold Stride() *
// height bytes.
void CopyBits(const Dib& d, uint8_t* dst, bool topDown) {
    const size_t stride = (size_t)d.Stride();
    for (int y = 0; y < d.height; ++y) std::memcpy(dst + (size_t)(topDown ? y : d.height - 1 - y) * stride, d.Row(y), stride);
}

}  // namespace

// The section has the image's own depth and colour table, and its memory is filled directly
// through the pointer CreateDIBSection hands back. The caller owns the bitmap; null means it could
// not be made.
HBITMAP MakeDibSection(const Dib& d, bool topDown) {
    std::vector<uint8_t> info;
    PutHeader(info, d, topDown);
    void* bits = nullptr;
    HBITMAP b = CreateDIBSection(nullptr, (const BITMAPINFO*)info.data(), DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!b || !bits) {
        if (b) DeleteObject(b);
        return nullptr;
    }
    CopyBits(d, (uint8_t*)bits, topDown);
    return b;
}

// Goes through SetDIBits, which converts the image's colours to the format of the target bitmap,
// so the result need not have the source's depth. Header and bits are both made top-down here and
// have to stay in step. The caller owns the bitmap.
HBITMAP MakeDeviceBitmap(const Dib& d) {
    std::vector<uint8_t> info;
    PutHeader(info, d, true);
    std::vector<uint8_t> bits((size_t)d.Stride() * d.height);
    CopyBits(d, bits.data(), true);
    bool mono = d.bpp == 1;
    HBITMAP b = nullptr;
    if (mono) {
        b = CreateBitmap(d.width, d.height, 1, 1, nullptr);
    } else {
        HDC screen = CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr);
        if (screen) {
            b = CreateCompatibleBitmap(screen, d.width, d.height);
            DeleteDC(screen);
        }
        // Without a screen DC, or when the compatible bitmap fails, a plain 32-bit bitmap takes
        // its place.
        if (!b) b = CreateBitmap(d.width, d.height, 1, 32, nullptr);
    }
    if (!b) return nullptr;
    HDC mem = CreateCompatibleDC(nullptr);
    int lines = SetDIBits(mem, b, 0, (UINT)d.height, bits.data(), (const BITMAPINFO*)info.data(), DIB_RGB_COLORS);
    DeleteDC(mem);
    // SetDIBits returns the number of rows it set; with none set the bitmap has no picture, so it
    // is deleted rather than returned.
    if (lines <= 0) {
        DeleteObject(b);
        return nullptr;
    }
    return b;
}

// Palette indexes are copied as they are and not blended, which is why nearest-pixel sampling
// suits the depths with a colour table. Width and height scale independently, and an unchanged
// size returns a plain copy.
Dib ScaleDib(const Dib& d, int w, int h) {
    if (w == d.width && h == d.height) return d;
    Dib o;
    o.width = w;
    o.height = h;
    o.bpp = d.bpp;
    o.alpha = d.alpha;
    o.topDown = d.topDown;
    std::memcpy(o.masks, d.masks, sizeof o.masks);
    o.palette = d.palette;
    // The 1 and 4 bpp cases below OR their pixels into shared bytes, so the target has to start as
    // zeros.
    o.bits.assign((size_t)o.Stride() * h, 0);
    // Nearest pixel, bit-exact for every depth.
    for (int y = 0; y < h; ++y) {
        // Rounds down, so the result stays below d.height: from 16 rows to 32, y = 31 gives 31 *
        // 16 / 32 = 15. The product is taken in 64 bits so that large sizes do not overflow int.
        int sy = (int)((long long)y * d.height / h);
        for (int x = 0; x < w; ++x) {
            int sx = (int)((long long)x * d.width / w);
            const uint8_t* s = d.Row(sy);
            uint8_t* t = o.Row(y);
            switch (d.bpp) {
            case 1: {
                // The leftmost pixel is the top bit of its byte: pixel 10 is in byte 1, shifted
                // down by 7 - 2 = 5.
                int bit = (s[sx >> 3] >> (7 - (sx & 7))) & 1;
                if (bit) t[x >> 3] |= (uint8_t)(0x80 >> (x & 7));
                break;
            }
            case 4: {
                // Two pixels share a byte, the even one in the high four bits.
                int v = (s[sx >> 1] >> ((sx & 1) ? 0 : 4)) & 0xF;
                t[x >> 1] |= (uint8_t)((x & 1) ? v : (v << 4));
                break;
            }
            default: {
                int bytes = d.bpp / 8;
                std::memcpy(t + x * bytes, s + sx * bytes, (size_t)bytes);
            }
            }
        }
    }
    return o;
}

namespace {

// Mono: luminance against the middle grey.
Dib ToMonochrome(const Dib& d) {
    Dib m;
    m.width = d.width;
    m.height = d.height;
    m.bpp = 1;
    m.topDown = d.topDown;
    m.palette = {0x000000, 0xFFFFFF};
    m.bits.assign((size_t)m.Stride() * m.height, 0);
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x) {
            DWORD p = d.Pixel(x, y);
            // The weights add up to 100, so lum runs from 0 to 25500 and is compared with 128 *
            // 100 without dividing. A grey of 128 gives exactly 12800 and turns white, 127 gives
            // 12700 and stays black.
            unsigned lum = ((p >> 16) & 0xFF) * 30 + ((p >> 8) & 0xFF) * 59 + (p & 0xFF) * 11;
            if (lum >= 128 * 100) m.Row(y)[x >> 3] |= (uint8_t)(0x80 >> (x & 7));
        }
    return m;
}

// A COLORREF has red in its low byte while a colour table entry has blue there, so the two are
// swapped: 0x00112233 becomes 0x00332211.
DWORD SysRgbQuad(int index) {
    COLORREF c = GetSysColor(index);
    return ((DWORD)GetRValue(c) << 16) | ((DWORD)GetGValue(c) << 8) | GetBValue(c);
}

void ApplyLoadFlags(Dib& d, UINT flags) {
    if (d.bpp > 8) return;  // both options work on the colour table
    if (flags & LR_LOADTRANSPARENT) {
        // The colour of the first pixel in the bits (the bottom-left one of a
        // bottom-up bitmap) becomes the window colour, or the face colour
        // with LR_LOADMAP3DCOLORS.
        int y = d.topDown ? 0 : d.height - 1;
        // Rows are stored top to bottom, so the first row of a bottom-up source is the last one
        // here.
        const uint8_t* row = d.Row(y);
        unsigned idx = d.bpp == 8 ? row[0] : d.bpp == 4 ? (row[0] >> 4) : (row[0] >> 7);
        // A pixel may name an index beyond a short colour table; then nothing is replaced.
        if (idx < d.palette.size())
            d.palette[idx] = SysRgbQuad((flags & LR_LOADMAP3DCOLORS) ? COLOR_3DFACE : COLOR_WINDOW);
    }
    if (flags & LR_LOADMAP3DCOLORS) {
        for (DWORD& c : d.palette) {
            DWORD v = c & 0xFFFFFF;
            if (v == 0x808080) c = SysRgbQuad(COLOR_3DSHADOW);
            else if (v == 0xC0C0C0) c = SysRgbQuad(COLOR_3DFACE);
            else if (v == 0xDFDFDF) c = SysRgbQuad(COLOR_3DLIGHT);
        }
    }
}

// The colour table is changed before the reduction to black and white, so the thresholds see the
// replaced colours. d is modified in place. A DIB section keeps the source's row order.
HBITMAP BitmapFromDib(Dib& d, UINT flags) {
    ApplyLoadFlags(d, flags);
    if (flags & LR_MONOCHROME) d = ToMonochrome(d);
    if (flags & LR_CREATEDIBSECTION) return MakeDibSection(d, d.topDown);
    return MakeDeviceBitmap(d);
}

// Hands out a pointer to the resource's own bytes, not a copy, so callers read from it and do not
// free it. An empty resource counts as a failure.
bool ResourceBytes(HINSTANCE inst, LPCWSTR name, LPCWSTR type, const uint8_t*& data, size_t& size) {
    HRSRC r = FindResourceW((HMODULE)inst, name, type);
    if (!r) return false;
    HGLOBAL g = LoadResource((HMODULE)inst, r);
    data = (const uint8_t*)LockResource(g);
    size = SizeofResource((HMODULE)inst, r);
    return data && size;
}

// A cx or cy of 0 keeps the image's own size on that axis. Colour and mask are brought to the same
// size before they are joined into an icon.
HICON IconFromImage(IconImage& ic, bool isIcon, int cx, int cy, UINT flags) {
    int w = cx ? cx : ic.color.width, h = cy ? cy : ic.color.height;
    Dib color = ScaleDib(ic.color, w, h);
    Dib mask;
    if (!ic.mask.bits.empty()) {
        mask = ScaleDib(ic.mask, w, h);
    } else {
        // From the alpha channel: transparent where alpha is 0.
        mask.width = w;
        mask.height = h;
        mask.bpp = 1;
        mask.palette = {0x000000, 0xFFFFFF};
        mask.bits.assign((size_t)mask.Stride() * h, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if ((color.Pixel(x, y) >> 24) == 0) mask.Row(y)[x >> 3] |= (uint8_t)(0x80 >> (x & 7));
    }
    if (flags & LR_MONOCHROME) color = ToMonochrome(color);
    HBITMAP hbmColor = MakeDibSection(color, false);
    HBITMAP hbmMask = MakeDeviceBitmap(mask);
    HICON icon = nullptr;
    if (hbmColor && hbmMask) {
        ICONINFO ii{};
        ii.fIcon = isIcon;
        // The hot spot moves with the scaling: 10 in a 32-pixel cursor drawn at 48 becomes 10 * 48
        // / 32 = 15.
        ii.xHotspot = (DWORD)(ic.hotX * w / std::max(1, ic.color.width));
        ii.yHotspot = (DWORD)(ic.hotY * h / std::max(1, ic.color.height));
        ii.hbmColor = hbmColor;
        ii.hbmMask = hbmMask;
        icon = CreateIconIndirect(&ii);
    }
    // CreateIconIndirect makes its own copies of both bitmaps, so these are freed whether or not
    // it succeeded.
    if (hbmColor) DeleteObject(hbmColor);
    if (hbmMask) DeleteObject(hbmMask);
    return icon;
}

// A given size wins, then 32 for LR_DEFAULTSIZE; 0 tells IconFromImage to keep the size of the
// image.
int WantedSize(int c, UINT flags) { return c ? c : (flags & LR_DEFAULTSIZE) ? 32 : 0; }

HANDLE LoadIconLike(HINSTANCE inst, LPCWSTR name, bool cursor, int cx, int cy, UINT flags) {
    int wantX = WantedSize(cx, flags), wantY = WantedSize(cy, flags);
    // With no size asked for, the system size picks the image; the image
    // keeps its own size.
    int pickX = wantX ? wantX : 32, pickY = wantY ? wantY : 32;
    std::vector<IconEntry> entries;
    int type = 0;
    IconImage ic;
    if (flags & LR_LOADFROMFILE) {
        std::vector<uint8_t> file;
        if (!ReadFileBytes(name, file)) return nullptr;
        if (!ParseIconDir(file.data(), file.size(), false, type, entries)) return nullptr;
        int i = PickIcon(entries, pickX, pickY, 0);
        const IconEntry& e = entries[(size_t)i];
        // The entry's bytes must end inside the file: offset 1000 with size 500 needs at least
        // 1500 bytes.
        if ((size_t)e.offset + e.size > file.size()) return nullptr;
        if (!ParseIconImage(file.data() + e.offset, e.size, ic)) return nullptr;
        // In a file the hot spot is kept in the directory entry, not with the image.
        ic.hotX = e.hotX;
        ic.hotY = e.hotY;
    } else {
        const uint8_t* dir = nullptr;
        size_t dirSize = 0;
        if (!ResourceBytes(inst, name, cursor ? RT_GROUP_CURSOR : RT_GROUP_ICON, dir, dirSize)) return nullptr;
        if (!ParseIconDir(dir, dirSize, true, type, entries)) return nullptr;
        int i = PickIcon(entries, pickX, pickY, 0);
        const uint8_t* img = nullptr;
        size_t imgSize = 0;
        // A resource group holds just ids; the chosen image is a separate resource looked up by
        // its id.
        if (!ResourceBytes(inst, MAKEINTRESOURCEW(entries[(size_t)i].id), cursor ? RT_CURSOR : RT_ICON, img, imgSize))
            return nullptr;
        if (cursor) {
            // A cursor image starts with its hot spot.
            if (imgSize < 4) return nullptr;
            // Two little-endian words: the bytes 05 00 07 00 mean x = 5, y = 7. The image proper
            // begins after them.
            int hx = img[0] | (img[1] << 8), hy = img[2] | (img[3] << 8);
            if (!ParseIconImage(img + 4, imgSize - 4, ic)) return nullptr;
            ic.hotX = hx;
            ic.hotY = hy;
        } else if (!ParseIconImage(img, imgSize, ic)) {
            return nullptr;
        }
    }
    return IconFromImage(ic, !cursor, wantX, wantY, flags);
}

// Identifies a shared handle. The load flags are not part of it, so a later call with the same key
// and other flags gets the handle made first.
struct SharedKey {
    HINSTANCE inst;
    std::wstring name;
    UINT type;
    int cx, cy;
    bool operator<(const SharedKey& o) const {
        return std::tie(inst, name, type, cx, cy) < std::tie(o.inst, o.name, o.type, o.cx, o.cy);
    }
};

}  // namespace

// Does the loading without the LR_SHARED cache, so each successful call makes a new object. Bad
// arguments and failed bitmap loads set the last error here; the icon path returns null without
// setting one itself.
HANDLE LoadImageImpl(HINSTANCE inst, LPCWSTR name, UINT type, int cx, int cy, UINT flags) {
    if (!name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (type == IMAGE_BITMAP) {
        Dib d;
        if (flags & LR_LOADFROMFILE) {
            std::vector<uint8_t> file;
            // The headers are checked against the file before its pixels are read.
            if (!ReadBmpFileBytes(name, file) || !ParseBmpFile(file.data(), file.size(), d)) {
                SetLastError(ERROR_FILE_NOT_FOUND);
                return nullptr;
            }
        } else {
            const uint8_t* data = nullptr;
            size_t size = 0;
            if (!ResourceBytes(inst, name, RT_BITMAP, data, size) || !ParseDib(data, size, d)) {
                SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
                return nullptr;
            }
        }
        // An axis not given keeps its size, with no regard to proportions: a 16x16 bitmap with cx
        // = 0 and cy = 32 becomes 16x32.
        if (cx > 0 || cy > 0) d = ScaleDib(d, cx > 0 ? cx : d.width, cy > 0 ? cy : d.height);
        return BitmapFromDib(d, flags);
    }
    if (type == IMAGE_ICON || type == IMAGE_CURSOR) return LoadIconLike(inst, name, type == IMAGE_CURSOR, cx, cy, flags);
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
}

}  // namespace tav::img

HANDLE LoadImageW(HINSTANCE inst, LPCWSTR name, UINT type, int cx, int cy, UINT flags) {
    if ((flags & LR_SHARED) && !(flags & LR_LOADFROMFILE)) {
        // One handle per resource and size, never freed.
        static std::mutex m;
        static std::map<tav::img::SharedKey, HANDLE> shared;
        // A numeric id is spelled "#5", the form in which resource names can also express an id,
        // so both spellings share one entry.
        std::wstring key = IS_INTRESOURCE(name) ? L"#" + std::to_wstring((UINT)(UINT_PTR)name) : std::wstring(name ? name : L"");
        tav::img::SharedKey k{inst, key, type, cx, cy};
        // Held during the load as well, so two threads asking for the same image cannot both make
        // one.
        std::lock_guard<std::mutex> lock(m);
        auto it = shared.find(k);
        if (it != shared.end()) return it->second;
        HANDLE h = tav::img::LoadImageImpl(inst, name, type, cx, cy, flags);
        // A failed load is not remembered, so the next call tries again.
        if (h) shared[k] = h;
        if (tgdi::Icon* icon = (type == IMAGE_ICON || type == IMAGE_CURSOR) ? tgdi::GetIcon((HICON)h) : nullptr)
            icon->shared = true;
        return h;
    }
    return tav::img::LoadImageImpl(inst, name, type, cx, cy, flags);
}

// With no flags and no size this gives a device bitmap of the resource at its own dimensions.
HBITMAP LoadBitmapW(HINSTANCE inst, LPCWSTR name) { return (HBITMAP)LoadImageW(inst, name, IMAGE_BITMAP, 0, 0, 0); }
