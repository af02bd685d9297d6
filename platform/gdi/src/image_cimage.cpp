/*
 * Wraps a GDI bitmap handle together with cached geometry, a transparent colour index and an alpha
 * flag, and offers loading, saving, drawing and pixel access on it. Loading decodes bytes into a
 * Dib, turns that into a DIB section and hands the handle to Attach; saving runs the other way,
 * through DibFromBitmap and an encoder. Attach takes ownership and Destroy deletes the bitmap,
 * while Detach gives it up without deleting. Drawing and pixel calls share one memory DC, counted
 * by m_nDCRefCount, so each GetDC needs its ReleaseDC. Attach resets the alpha flag, so code that
 * wants it sets it afterwards.
 */
#include "gdi/image.h"

#include "gdi/gdi.h"
#include "image_codec.h"
#include "image_load.h"
#include "resources/resources.h"

#include <cstring>
#include <cwctype>

namespace {

// The pixels of any bitmap as a decoded image (DIB sections keep their
// depth and colour table; device bitmaps come out as 32 bits).
bool DibFromBitmap(HBITMAP bmp, bool alpha, tav::img::Dib& d) {
    // GetObjectW fills a whole DIBSECTION just for DIB sections; for a device bitmap it returns
    // the smaller BITMAP size, which sends the code to the GetDIBits path below.
    DIBSECTION ds{};
    if (GetObjectW(bmp, sizeof ds, &ds) == (int)sizeof ds && ds.dsBm.bmBits) {
        d.width = ds.dsBm.bmWidth;
        d.height = ds.dsBm.bmHeight;
        d.bpp = ds.dsBm.bmBitsPixel;
        d.topDown = ds.dsBmih.biHeight < 0;
        d.alpha = alpha && d.bpp == 32;
        // Without BI_BITFIELDS the masks keep their defaults, and Dib::Pixel then falls back to
        // the standard channel layout.
        if (ds.dsBmih.biCompression == BI_BITFIELDS)
            for (int i = 0; i < 3; ++i) d.masks[i] = ds.dsBitfields[i];
        if (d.bpp <= 8) {
            RGBQUAD table[256];
            // GDI reads a colour table through a DC, so the bitmap is selected into a temporary
            // one and taken out again before that DC is deleted.
            HDC mem = CreateCompatibleDC(nullptr);
            HGDIOBJ old = SelectObject(mem, bmp);
            UINT n = GetDIBColorTable(mem, 0, 1u << d.bpp, table);
            SelectObject(mem, old);
            DeleteDC(mem);
            for (UINT i = 0; i < n; ++i)
                d.palette.push_back(((DWORD)table[i].rgbRed << 16) | ((DWORD)table[i].rgbGreen << 8) | table[i].rgbBlue);
        }
        const int stride = d.Stride();
        d.bits.resize((size_t)stride * d.height);
        const uint8_t* src = (const uint8_t*)ds.dsBm.bmBits;
        // Destination row 0 is the top of the picture. In a bottom-up section of height 3, y = 0
        // therefore copies stored row 2.
        for (int y = 0; y < d.height; ++y)
            std::memcpy(d.Row(y), src + (size_t)(d.topDown ? y : d.height - 1 - y) * stride, (size_t)stride);
        return true;
    }
    BITMAP bm{};
    if (!GetObjectW(bmp, sizeof bm, &bm)) return false;
    d.width = bm.bmWidth;
    d.height = bm.bmHeight;
    d.bpp = 32;
    d.topDown = true;
    d.alpha = false;
    d.bits.resize((size_t)d.Stride() * d.height);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = d.width;
    // A negative height asks GetDIBits for top-down rows, which matches the row order of the
    // buffer, so no flip is needed afterwards.
    bi.bmiHeader.biHeight = -d.height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    HDC mem = CreateCompatibleDC(nullptr);
    int lines = GetDIBits(mem, bmp, 0, (UINT)d.height, d.bits.data(), &bi, DIB_RGB_COLORS);
    DeleteDC(mem);
    // GetDIBits returns the number of lines copied, and zero means failure.
    return lines > 0;
}

// Returns the extension with its dot, in lower case, so "A.PNG" gives ".png". A dot that lies
// before the last separator belongs to a folder: "a.b\file" gives an empty string, as does a null
// name.
std::wstring Extension(LPCTSTR name) {
    std::wstring s = name ? name : L"";
    size_t dot = s.find_last_of(L'.');
    size_t sep = s.find_last_of(L"\\/");
    if (dot == std::wstring::npos || (sep != std::wstring::npos && sep > dot)) return L"";
    std::wstring e = s.substr(dot);
    for (wchar_t& c : e) c = (wchar_t)std::towlower(c);
    return e;
}

}  // namespace

CImage::~CImage() { Destroy(); }

// Refreshes the cached size, depth, pitch and bits pointer from m_hBitmap. Run it whenever the
// handle changes, since the drawing overloads and GetPixelAddress rely on these fields without
// asking GDI again.
void CImage::UpdateBitmapInfo(DIBOrientation orientation) {
    DIBSECTION ds{};
    m_bIsDIBSection = GetObjectW(m_hBitmap, sizeof ds, &ds) == (int)sizeof ds && ds.dsBm.bmBits;
    // A reference into ds, so the fallback GetObjectW call fills the same structure that the lines
    // below read.
    BITMAP& bm = ds.dsBm;
    if (!m_bIsDIBSection) GetObjectW(m_hBitmap, sizeof bm, &bm);
    m_nWidth = bm.bmWidth;
    m_nHeight = bm.bmHeight;
    m_nBPP = bm.bmBitsPixel;
    if (m_bIsDIBSection) {
        // An explicit orientation overrides the sign of biHeight; DIBOR_DEFAULT goes by that sign.
        bool topDown = orientation == DIBOR_DEFAULT ? ds.dsBmih.biHeight < 0 : orientation == DIBOR_TOPDOWN;
        // Rows are padded to four bytes: 10 pixels at 24 bits are 240 bits, (240 + 31) / 32 = 8
        // words, so 32 bytes.
        int stride = ((m_nWidth * m_nBPP + 31) / 32) * 4;
        if (topDown) {
            m_pBits = bm.bmBits;
            m_nPitch = stride;
        } else {
            // The top row of a bottom-up bitmap is the last one in memory. Pointing there with a
            // negative pitch lets y * pitch walk down the picture in both orientations.
            m_pBits = (uint8_t*)bm.bmBits + (size_t)stride * (m_nHeight - 1);
            m_nPitch = -stride;
        }
    } else {
        m_pBits = nullptr;
        m_nPitch = 0;
    }
}

// Takes ownership of the handle after deleting the bitmap held before. A null handle leaves the
// object empty.
void CImage::Attach(HBITMAP bitmap, DIBOrientation orientation) {
    Destroy();
    m_hBitmap = bitmap;
    if (!bitmap) return;
    UpdateBitmapInfo(orientation);
    m_iTransparentColor = -1;
    m_bHasAlphaChannel = false;
}

// Hands the bitmap to the caller, who must then delete it. Outstanding DC references are dropped
// first, whatever their count, because GDI cannot delete a bitmap that is still selected into a
// DC.
HBITMAP CImage::Detach() {
    while (m_nDCRefCount > 0) ReleaseDC();
    HBITMAP b = m_hBitmap;
    m_hBitmap = nullptr;
    m_pBits = nullptr;
    m_nWidth = m_nHeight = m_nPitch = m_nBPP = 0;
    m_bIsDIBSection = false;
    m_bHasAlphaChannel = false;
    m_iTransparentColor = -1;
    return b;
}

void CImage::Destroy() {
    HBITMAP b = Detach();
    if (b) DeleteObject(b);
}

BOOL CImage::Create(int width, int height, int bpp, DWORD flags) {
    return CreateEx(width, height, bpp, BI_RGB, nullptr, flags);
}

// Builds a zeroed DIB section. A negative height is accepted and gives a top-down bitmap;
// BI_BITFIELDS needs three masks and a depth of 16 or 32.
BOOL CImage::CreateEx(int width, int height, int bpp, DWORD compression, const DWORD* bitFields, DWORD flags) {
    if (width <= 0 || height == 0) return FALSE;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return FALSE;
    if (compression == BI_BITFIELDS && (!bitFields || (bpp != 16 && bpp != 32))) return FALSE;
    // Laid out like BITMAPINFO, but with room for a full 256-entry colour table.
    struct {
        BITMAPINFOHEADER h;
        RGBQUAD colors[256];
    } info{};
    info.h.biSize = sizeof(BITMAPINFOHEADER);
    info.h.biWidth = width;
    info.h.biHeight = height;  // positive: bottom-up
    info.h.biPlanes = 1;
    info.h.biBitCount = (WORD)bpp;
    info.h.biCompression = compression;
    // With BI_BITFIELDS the three masks sit directly after the header, where the colour table
    // would otherwise begin.
    if (compression == BI_BITFIELDS) std::memcpy(info.colors, bitFields, 3 * sizeof(DWORD));
    if (bpp <= 8) {
        // A grey ramp, as the class library fills a new indexed image.
        int n = 1 << bpp;
        info.h.biClrUsed = (DWORD)n;
        for (int i = 0; i < n; ++i) {
            // Spreads the indexes evenly over 0 to 255: at 4 bits index 1 becomes 1 * 255 / 15 =
            // 17, and at 1 bit the two entries are 0 and 255.
            BYTE v = (BYTE)(n > 1 ? i * 255 / (n - 1) : 0);
            info.colors[i] = RGBQUAD{v, v, v, 0};
        }
    }
    void* bits = nullptr;
    HBITMAP b = CreateDIBSection(nullptr, (const BITMAPINFO*)&info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!b) return FALSE;
    // Reached only once the new section exists, so a failed call keeps the old image. The alpha
    // flag has to follow, because Attach clears it.
    Attach(b);
    m_bHasAlphaChannel = bpp == 32 && (flags & createAlphaChannel);
    return TRUE;
}

// The current image is replaced only after both decoding and section creation succeed; on E_FAIL
// it stays as it was.
HRESULT CImage::LoadFromMemory(const void* data, size_t size) {
    tav::img::Dib d;
    if (!data || !tav::img::DecodeImage((const uint8_t*)data, size, d)) return E_FAIL;
    HBITMAP b = tav::img::MakeDibSection(d, false);
    if (!b) return E_FAIL;
    Attach(b);
    m_bHasAlphaChannel = d.bpp == 32 && d.alpha;
    return S_OK;
}

HRESULT CImage::Load(LPCTSTR fileName) {
    std::vector<uint8_t> bytes;
    if (!fileName || !tav::img::ReadFileBytes(fileName, bytes)) return E_FAIL;
    return LoadFromMemory(bytes.data(), bytes.size());
}

void CImage::LoadFromResource(HINSTANCE instance, LPCTSTR name) {
    // LR_CREATEDIBSECTION keeps the resource's pixels in memory the program can address, so
    // GetBits works on the result. If loading fails, the current image stays and the caller gets
    // no error value.
    HBITMAP b = (HBITMAP)LoadImageW(instance ? instance : TavGetResourceInstance(), name, IMAGE_BITMAP, 0, 0,
                                    LR_CREATEDIBSECTION);
    if (b) Attach(b);
}

void CImage::LoadFromResource(HINSTANCE instance, UINT id) { LoadFromResource(instance, MAKEINTRESOURCEW(id)); }

// Encodes a snapshot of the bitmap as PNG, JPEG at quality 75, or BMP, and returns E_FAIL for
// other format identifiers.
HRESULT CImage::SaveToMemory(std::vector<BYTE>& out, REFGUID format) const {
    if (!m_hBitmap) return E_FAIL;
    tav::img::Dib d;
    if (!DibFromBitmap(m_hBitmap, m_bHasAlphaChannel, d)) return E_FAIL;
    bool ok;
    if (format == Gdiplus::ImageFormatPNG) ok = tav::img::EncodePng(d, out);
    else if (format == Gdiplus::ImageFormatJPEG) ok = tav::img::EncodeJpeg(d, 75, out);
    else if (format == Gdiplus::ImageFormatBMP) ok = tav::img::EncodeBmp(d, out);
    else return E_FAIL;
    return ok ? S_OK : E_FAIL;
}

HRESULT CImage::Save(LPCTSTR fileName, REFGUID formatIn) const {
    if (!m_hBitmap || !fileName) return E_FAIL;
    GUID format = formatIn;
    // GUID_NULL means the format is chosen by the file name; an unknown or absent extension fails
    // before anything is written.
    if (format == GUID_NULL) {
        std::wstring e = Extension(fileName);
        if (e == L".png") format = Gdiplus::ImageFormatPNG;
        else if (e == L".jpg" || e == L".jpeg" || e == L".jpe" || e == L".jfif") format = Gdiplus::ImageFormatJPEG;
        else if (e == L".bmp" || e == L".dib") format = Gdiplus::ImageFormatBMP;
        else return E_FAIL;
    }
    std::vector<uint8_t> out;
    // Encoding finishes in memory before the file is opened, so an encoding failure leaves an
    // existing file untouched.
    if (FAILED(SaveToMemory(out, format)) || !tav::img::WriteFileBytes(fileName, out)) return E_FAIL;
    return S_OK;
}

// ---------------------------------------------------------------- drawing

HDC CImage::GetDC() const {
    if (!m_hBitmap) return nullptr;
    // Only the first of nested calls creates the DC and selects the bitmap; later ones return the
    // same DC. With no bitmap nothing is counted, and the matching ReleaseDC does nothing.
    if (m_nDCRefCount++ == 0) {
        m_hDC = CreateCompatibleDC(nullptr);
        m_hOldBitmap = (HBITMAP)SelectObject(m_hDC, m_hBitmap);
    }
    return m_hDC;
}

void CImage::ReleaseDC() const {
    if (m_nDCRefCount <= 0) return;
    if (--m_nDCRefCount == 0) {
        // The DC's original bitmap goes back in before the DC is deleted, which frees m_hBitmap
        // for other uses.
        SelectObject(m_hDC, m_hOldBitmap);
        DeleteDC(m_hDC);
        m_hDC = nullptr;
        m_hOldBitmap = nullptr;
    }
}

// Looks up the transparent index in the colour table. The zeroed entry makes the result black if
// nothing is read.
COLORREF CImage::TransparentRgb() const {
    RGBQUAD q{};
    GetColorTable((UINT)m_iTransparentColor, 1, &q);
    return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

BOOL CImage::Draw(HDC dc, int xd, int yd, int wd, int hd, int xs, int ys, int ws, int hs) const {
    if (!m_hBitmap || !dc) return FALSE;
    HDC src = GetDC();
    BOOL ok;
    // A transparent index on an indexed image takes precedence over the alpha flag; with neither,
    // the pixels are copied opaquely.
    if (m_iTransparentColor >= 0 && IsIndexed()) {
        ok = ::TransparentBlt(dc, xd, yd, wd, hd, src, xs, ys, ws, hs, TransparentRgb());
    } else if (m_bHasAlphaChannel) {
        // A constant alpha of 0xFF leaves the blending to the per-pixel alpha, and GDI expects
        // colours already multiplied by it.
        BLENDFUNCTION bf{AC_SRC_OVER, 0, 0xFF, AC_SRC_ALPHA};
        ok = ::AlphaBlend(dc, xd, yd, wd, hd, src, xs, ys, ws, hs, bf);
    } else {
        ok = ::StretchBlt(dc, xd, yd, wd, hd, src, xs, ys, ws, hs, SRCCOPY);
    }
    ReleaseDC();
    return ok;
}

// Right and bottom edges are exclusive, so {10, 10, 30, 20} is 20 wide and 10 high. The overloads
// below fill in the whole image as source.
BOOL CImage::Draw(HDC dc, const RECT& d, const RECT& s) const {
    return Draw(dc, d.left, d.top, d.right - d.left, d.bottom - d.top, s.left, s.top, s.right - s.left, s.bottom - s.top);
}
BOOL CImage::Draw(HDC dc, int x, int y) const { return Draw(dc, x, y, m_nWidth, m_nHeight, 0, 0, m_nWidth, m_nHeight); }
BOOL CImage::Draw(HDC dc, const POINT& p) const { return Draw(dc, p.x, p.y); }
BOOL CImage::Draw(HDC dc, int x, int y, int w, int h) const { return Draw(dc, x, y, w, h, 0, 0, m_nWidth, m_nHeight); }
BOOL CImage::Draw(HDC dc, const RECT& d) const { return Draw(dc, d.left, d.top, d.right - d.left, d.bottom - d.top); }

BOOL CImage::BitBlt(HDC dc, int x, int y, DWORD rop) const { return BitBlt(dc, x, y, m_nWidth, m_nHeight, 0, 0, rop); }
BOOL CImage::BitBlt(HDC dc, const POINT& p, DWORD rop) const { return BitBlt(dc, p.x, p.y, rop); }
// Copies without scaling and, unlike Draw, ignores both the transparent index and the alpha flag.
BOOL CImage::BitBlt(HDC dc, int x, int y, int w, int h, int xs, int ys, DWORD rop) const {
    if (!m_hBitmap) return FALSE;
    HDC src = GetDC();
    BOOL ok = ::BitBlt(dc, x, y, w, h, src, xs, ys, rop);
    ReleaseDC();
    return ok;
}
BOOL CImage::BitBlt(HDC dc, const RECT& d, const POINT& s, DWORD rop) const {
    return BitBlt(dc, d.left, d.top, d.right - d.left, d.bottom - d.top, s.x, s.y, rop);
}

BOOL CImage::StretchBlt(HDC dc, int x, int y, int w, int h, DWORD rop) const {
    return StretchBlt(dc, x, y, w, h, 0, 0, m_nWidth, m_nHeight, rop);
}
BOOL CImage::StretchBlt(HDC dc, const RECT& d, DWORD rop) const {
    return StretchBlt(dc, d.left, d.top, d.right - d.left, d.bottom - d.top, rop);
}
BOOL CImage::StretchBlt(HDC dc, int x, int y, int w, int h, int xs, int ys, int ws, int hs, DWORD rop) const {
    if (!m_hBitmap) return FALSE;
    HDC src = GetDC();
    BOOL ok = ::StretchBlt(dc, x, y, w, h, src, xs, ys, ws, hs, rop);
    ReleaseDC();
    return ok;
}
BOOL CImage::StretchBlt(HDC dc, const RECT& d, const RECT& s, DWORD rop) const {
    return StretchBlt(dc, d.left, d.top, d.right - d.left, d.bottom - d.top, s.left, s.top, s.right - s.left,
                      s.bottom - s.top, rop);
}

BOOL CImage::AlphaBlend(HDC dc, int x, int y, BYTE srcAlpha, BYTE op) const {
    return AlphaBlend(dc, x, y, m_nWidth, m_nHeight, 0, 0, m_nWidth, m_nHeight, srcAlpha, op);
}
BOOL CImage::AlphaBlend(HDC dc, const POINT& p, BYTE srcAlpha, BYTE op) const { return AlphaBlend(dc, p.x, p.y, srcAlpha, op); }
BOOL CImage::AlphaBlend(HDC dc, int x, int y, int w, int h, int xs, int ys, int ws, int hs, BYTE srcAlpha, BYTE op) const {
    if (!m_hBitmap) return FALSE;
    // Per-pixel alpha is requested only if the image has it; otherwise srcAlpha alone sets the
    // opacity, with 128 giving about half.
    BLENDFUNCTION bf{op, 0, srcAlpha, (BYTE)(m_bHasAlphaChannel ? AC_SRC_ALPHA : 0)};
    HDC src = GetDC();
    BOOL ok = ::AlphaBlend(dc, x, y, w, h, src, xs, ys, ws, hs, bf);
    ReleaseDC();
    return ok;
}
BOOL CImage::AlphaBlend(HDC dc, const RECT& d, const RECT& s, BYTE srcAlpha, BYTE op) const {
    return AlphaBlend(dc, d.left, d.top, d.right - d.left, d.bottom - d.top, s.left, s.top, s.right - s.left,
                      s.bottom - s.top, srcAlpha, op);
}

BOOL CImage::TransparentBlt(HDC dc, int x, int y, int w, int h, UINT transparent) const {
    return TransparentBlt(dc, x, y, w, h, 0, 0, m_nWidth, m_nHeight, transparent);
}
BOOL CImage::TransparentBlt(HDC dc, const RECT& d, UINT transparent) const {
    return TransparentBlt(dc, d.left, d.top, d.right - d.left, d.bottom - d.top, transparent);
}
BOOL CImage::TransparentBlt(HDC dc, int x, int y, int w, int h, int xs, int ys, int ws, int hs, UINT transparent) const {
    if (!m_hBitmap) return FALSE;
    // CLR_INVALID stands for the image's own transparent index, so the call fails when none is set
    // or the image is not indexed.
    if (transparent == CLR_INVALID) {
        if (m_iTransparentColor < 0 || !IsIndexed()) return FALSE;
        transparent = TransparentRgb();
    }
    HDC src = GetDC();
    BOOL ok = ::TransparentBlt(dc, x, y, w, h, src, xs, ys, ws, hs, transparent);
    ReleaseDC();
    return ok;
}

// ---------------------------------------------------------------- pixels

void* CImage::GetBits() { return m_pBits; }
const void* CImage::GetBits() const { return m_pBits; }

void* CImage::GetPixelAddress(int x, int y) {
    if (!m_pBits) return nullptr;
    // The signed types let a negative pitch step back through memory. Below 8 bits this is the
    // byte that holds the pixel: at 4 bits, x = 5 gives 20 / 8 = 2.
    return (uint8_t*)m_pBits + (ptrdiff_t)y * m_nPitch + (ptrdiff_t)x * m_nBPP / 8;
}
const void* CImage::GetPixelAddress(int x, int y) const { return const_cast<CImage*>(this)->GetPixelAddress(x, y); }

// Goes through GDI, so it also works for bitmaps without addressable bits. Hold a GetDC around a
// loop of such calls, or each one creates and deletes a DC.
COLORREF CImage::GetPixel(int x, int y) const {
    HDC dc = GetDC();
    COLORREF c = ::GetPixel(dc, x, y);
    ReleaseDC();
    return c;
}

void CImage::SetPixel(int x, int y, COLORREF color) {
    HDC dc = GetDC();
    ::SetPixelV(dc, x, y, color);
    ReleaseDC();
}

void CImage::SetPixelRGB(int x, int y, BYTE r, BYTE g, BYTE b) { SetPixel(x, y, RGB(r, g, b)); }

// PALETTEINDEX makes the COLORREF carry a table index instead of red, green and blue.
void CImage::SetPixelIndexed(int x, int y, int index) { SetPixel(x, y, PALETTEINDEX(index)); }

int CImage::GetMaxColorTableEntries() const { return IsIndexed() && m_nBPP > 0 ? 1 << m_nBPP : 0; }

void CImage::GetColorTable(UINT first, UINT count, RGBQUAD* colors) const {
    HDC dc = GetDC();
    ::GetDIBColorTable(dc, first, count, colors);
    ReleaseDC();
}

void CImage::SetColorTable(UINT first, UINT count, const RGBQUAD* colors) {
    HDC dc = GetDC();
    ::SetDIBColorTable(dc, first, count, colors);
    ReleaseDC();
}

// Stores the index unchecked and returns the previous one; a negative value turns transparency
// off.
LONG CImage::SetTransparentColor(LONG index) {
    LONG old = m_iTransparentColor;
    m_iTransparentColor = index;
    return old;
}
