// CImage: a DIB section with loading from PNG, JPEG and BMP files and
// resources, drawing (plain, stretched, alpha-blended, transparent) and
// saving as PNG, JPEG or BMP.
#pragma once

#include "core/types.h"
#include "gdi/wingdi.h"

#include <vector>

namespace Gdiplus {
// The file formats Save takes; GUID_NULL picks one by the file's extension.
inline const GUID ImageFormatBMP = {0xb96b3cab, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
inline const GUID ImageFormatJPEG = {0xb96b3cae, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
inline const GUID ImageFormatPNG = {0xb96b3caf, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
}  // namespace Gdiplus

class CImage {
public:
    static const DWORD createAlphaChannel = 0x01;
    enum DIBOrientation { DIBOR_DEFAULT, DIBOR_TOPDOWN, DIBOR_BOTTOMUP };

    CImage() noexcept = default;
    ~CImage();
    CImage(const CImage&) = delete;
    CImage& operator=(const CImage&) = delete;

    operator HBITMAP() const { return m_hBitmap; }
    bool IsNull() const { return m_hBitmap == nullptr; }

    void Attach(HBITMAP bitmap, DIBOrientation orientation = DIBOR_DEFAULT);
    HBITMAP Detach();
    BOOL Create(int width, int height, int bpp, DWORD flags = 0);
    BOOL CreateEx(int width, int height, int bpp, DWORD compression, const DWORD* bitFields = nullptr, DWORD flags = 0);
    void Destroy();

    // Loading: S_OK or E_FAIL. A 32-bit image keeps its alpha unmultiplied.
    HRESULT Load(LPCTSTR fileName);
    // The bytes of a PNG, JPEG or BMP file (what a stream of one holds).
    HRESULT LoadFromMemory(const void* data, size_t size);
    // From a stream (anything with the stream's Read), read to its end.
    template <class Stream>
        requires requires(Stream* s, void* p, ULONG n, ULONG* r) { s->Read(p, n, r); }
    HRESULT Load(Stream* stream) {
        if (!stream) return E_FAIL;
        std::vector<BYTE> data;
        BYTE buf[16384];
        for (;;) {
            ULONG got = 0;
            if (FAILED(stream->Read(buf, (ULONG)sizeof buf, &got))) return E_FAIL;
            data.insert(data.end(), buf, buf + got);
            if (got < sizeof buf) break;
        }
        return LoadFromMemory(data.data(), data.size());
    }
    // A bitmap resource (RT_BITMAP).
    void LoadFromResource(HINSTANCE instance, LPCTSTR name);
    void LoadFromResource(HINSTANCE instance, UINT id);
    // Saving by format, or by the extension (".png", ".jpg"/".jpeg", ".bmp")
    // when the format is GUID_NULL.
    HRESULT Save(LPCTSTR fileName, REFGUID format = GUID_NULL) const;
    // The file's bytes in a format (GUID_NULL is refused here).
    HRESULT SaveToMemory(std::vector<BYTE>& out, REFGUID format) const;
    // Into a stream (anything with the stream's Write).
    template <class Stream>
        requires requires(Stream* s, const void* p, ULONG n, ULONG* w) { s->Write(p, n, w); }
    HRESULT Save(Stream* stream, REFGUID format) const {
        std::vector<BYTE> out;
        if (!stream || FAILED(SaveToMemory(out, format))) return E_FAIL;
        ULONG written = 0;
        if (FAILED(stream->Write(out.data(), (ULONG)out.size(), &written)) || written != out.size()) return E_FAIL;
        return S_OK;
    }

    // Drawing: alpha-blended when the image has an alpha channel,
    // transparent when it has a transparent colour, else copied.
    BOOL Draw(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
              int srcHeight) const;
    BOOL Draw(HDC dc, const RECT& dest, const RECT& src) const;
    BOOL Draw(HDC dc, int xDest, int yDest) const;
    BOOL Draw(HDC dc, const POINT& dest) const;
    BOOL Draw(HDC dc, int xDest, int yDest, int destWidth, int destHeight) const;
    BOOL Draw(HDC dc, const RECT& dest) const;

    BOOL BitBlt(HDC dc, int xDest, int yDest, DWORD rop = SRCCOPY) const;
    BOOL BitBlt(HDC dc, const POINT& dest, DWORD rop = SRCCOPY) const;
    BOOL BitBlt(HDC dc, int xDest, int yDest, int width, int height, int xSrc, int ySrc, DWORD rop = SRCCOPY) const;
    BOOL BitBlt(HDC dc, const RECT& dest, const POINT& src, DWORD rop = SRCCOPY) const;
    BOOL StretchBlt(HDC dc, int xDest, int yDest, int destWidth, int destHeight, DWORD rop = SRCCOPY) const;
    BOOL StretchBlt(HDC dc, const RECT& dest, DWORD rop = SRCCOPY) const;
    BOOL StretchBlt(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                    int srcHeight, DWORD rop = SRCCOPY) const;
    BOOL StretchBlt(HDC dc, const RECT& dest, const RECT& src, DWORD rop = SRCCOPY) const;
    BOOL AlphaBlend(HDC dc, int xDest, int yDest, BYTE srcAlpha = 0xFF, BYTE blendOp = AC_SRC_OVER) const;
    BOOL AlphaBlend(HDC dc, const POINT& dest, BYTE srcAlpha = 0xFF, BYTE blendOp = AC_SRC_OVER) const;
    BOOL AlphaBlend(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                    int srcHeight, BYTE srcAlpha = 0xFF, BYTE blendOp = AC_SRC_OVER) const;
    BOOL AlphaBlend(HDC dc, const RECT& dest, const RECT& src, BYTE srcAlpha = 0xFF, BYTE blendOp = AC_SRC_OVER) const;
    BOOL TransparentBlt(HDC dc, int xDest, int yDest, int destWidth, int destHeight, UINT transparent = CLR_INVALID) const;
    BOOL TransparentBlt(HDC dc, const RECT& dest, UINT transparent = CLR_INVALID) const;
    BOOL TransparentBlt(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                        int srcHeight, UINT transparent = CLR_INVALID) const;

    // A memory DC holding the image; nested calls share it.
    HDC GetDC() const;
    void ReleaseDC() const;

    void* GetBits();
    const void* GetBits() const;
    int GetPitch() const { return m_nPitch; }
    int GetBPP() const { return m_nBPP; }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    void* GetPixelAddress(int x, int y);
    const void* GetPixelAddress(int x, int y) const;
    COLORREF GetPixel(int x, int y) const;
    void SetPixel(int x, int y, COLORREF color);
    void SetPixelRGB(int x, int y, BYTE r, BYTE g, BYTE b);
    void SetPixelIndexed(int x, int y, int index);

    bool IsDIBSection() const { return m_bIsDIBSection; }
    bool IsIndexed() const { return m_nBPP <= 8; }
    int GetMaxColorTableEntries() const;
    void GetColorTable(UINT first, UINT count, RGBQUAD* colors) const;
    void SetColorTable(UINT first, UINT count, const RGBQUAD* colors);
    LONG GetTransparentColor() const { return m_iTransparentColor; }
    LONG SetTransparentColor(LONG index);
    void SetHasAlphaChannel(bool hasAlpha) { m_bHasAlphaChannel = hasAlpha; }
    static BOOL IsTransparencySupported() { return TRUE; }

private:
    void UpdateBitmapInfo(DIBOrientation orientation);
    COLORREF TransparentRgb() const;

    HBITMAP m_hBitmap = nullptr;
    void* m_pBits = nullptr;  // the top row
    int m_nWidth = 0, m_nHeight = 0, m_nPitch = 0, m_nBPP = 0;
    bool m_bIsDIBSection = false;
    bool m_bHasAlphaChannel = false;
    LONG m_iTransparentColor = -1;
    mutable HDC m_hDC = nullptr;
    mutable int m_nDCRefCount = 0;
    mutable HBITMAP m_hOldBitmap = nullptr;
};
