// The stock icons and LoadIcon.
#include "user/user.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

// ---------------------------------------------------------------- stock icons
namespace {

// Backdrop colour that MakeIcon fills first and afterwards turns transparent. A shape painted in
// exactly this colour would become a hole in the icon.
constexpr COLORREF kKey = RGB(255, 0, 255);

// Draws scaled shapes into a DC it doesn't own. Its shapes use whatever brush and pen the last
// Brush call selected, so Brush comes before the first shape.
struct Painter {
    HDC dc;
    int size;
    // Coordinates are given on a 32-pixel grid.
    int S(int v) const { return v * size / 32; }
    // Each call deletes the brush and pen it displaces, so only the current pair stays alive. The
    // first call displaces what the DC held before, which is why MakeIcon selects stock objects
    // beforehand: deleting those does nothing.
    void Brush(COLORREF fill, COLORREF line) {
        ::DeleteObject(::SelectObject(dc, ::CreateSolidBrush(fill)));
        ::DeleteObject(::SelectObject(dc, ::CreatePen(PS_SOLID, size >= 24 ? 2 : 1, line)));
    }
    void Ellipse(int l, int t, int r, int b) { ::Ellipse(dc, S(l), S(t), S(r), S(b)); }
    void Rect(int l, int t, int r, int b) { ::Rectangle(dc, S(l), S(t), S(r), S(b)); }
    // Scaling truncates to whole pixels: at size 16, grid point (9, 11) lands on (4, 5).
    void Poly(std::initializer_list<POINT> pts) {
        std::vector<POINT> p;
        for (POINT q : pts) p.push_back(POINT{S(q.x), S(q.y)});
        ::Polygon(dc, p.data(), (int)p.size());
    }
    void Glyph(const wchar_t* text, COLORREF color, int l, int t, int r, int b, int height) {
        // The negative height asks for character height, not cell height. Without antialiasing, no
        // text pixel is a blend that could miss the exact key match in MakeIcon.
        HFONT f = ::CreateFontW(-S(height), 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Sans");
        HGDIOBJ old = ::SelectObject(dc, f);
        ::SetTextColor(dc, color);
        ::SetBkMode(dc, TRANSPARENT);
        RECT rc{S(l), S(t), S(r), S(b)};
        ::DrawTextW(dc, text, -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        ::SelectObject(dc, old);
        ::DeleteObject(f);
    }
};

// Paints back to front, later shapes covering earlier ones, and leaves the last brush and pen
// selected for MakeIcon to delete. Pixels no shape touches keep the key colour.
void PaintIcon(Painter& p, int which) {
    switch (which) {
    case TAVICON_HAND:
        p.Brush(RGB(204, 32, 32), RGB(140, 16, 16));
        p.Ellipse(1, 1, 31, 31);
        p.Brush(RGB(255, 255, 255), RGB(255, 255, 255));
        // The white cross is a single outline of twelve corners around the centre (16, 16).
        p.Poly({{9, 11}, {11, 9}, {16, 14}, {21, 9}, {23, 11}, {18, 16}, {23, 21}, {21, 23}, {16, 18}, {11, 23},
                {9, 21}, {14, 16}});
        break;
    case TAVICON_QUESTION:
        p.Brush(RGB(32, 96, 200), RGB(16, 60, 140));
        p.Ellipse(1, 1, 31, 31);
        p.Glyph(L"?", RGB(255, 255, 255), 1, 1, 31, 31, 22);
        break;
    case TAVICON_EXCLAMATION:
        p.Brush(RGB(250, 200, 30), RGB(160, 120, 0));
        p.Poly({{16, 1}, {31, 30}, {1, 30}});
        p.Brush(RGB(0, 0, 0), RGB(0, 0, 0));
        p.Rect(14, 10, 18, 22);
        p.Rect(14, 24, 18, 28);
        break;
    case TAVICON_ASTERISK:
        p.Brush(RGB(32, 96, 200), RGB(16, 60, 140));
        p.Ellipse(1, 1, 31, 31);
        p.Brush(RGB(255, 255, 255), RGB(255, 255, 255));
        p.Rect(14, 7, 18, 11);
        p.Rect(14, 13, 18, 25);
        break;
    case TAVICON_FOLDER:
        p.Brush(RGB(230, 180, 60), RGB(150, 110, 20));
        p.Poly({{1, 6}, {12, 6}, {15, 9}, {31, 9}, {31, 28}, {1, 28}});
        p.Brush(RGB(250, 210, 100), RGB(150, 110, 20));
        p.Rect(1, 12, 31, 28);
        break;
    case TAVICON_DOCUMENT:
    case TAVICON_PDF:
        p.Brush(RGB(255, 255, 255), RGB(90, 90, 90));
        p.Poly({{5, 1}, {21, 1}, {28, 8}, {28, 31}, {5, 31}});
        p.Brush(RGB(220, 220, 220), RGB(90, 90, 90));
        // The triangle fills in below the page's cut corner, so it looks folded over.
        p.Poly({{21, 1}, {28, 8}, {21, 8}});
        if (which == TAVICON_PDF) {
            p.Brush(RGB(200, 20, 20), RGB(200, 20, 20));
            p.Rect(2, 14, 25, 26);
            p.Glyph(L"PDF", RGB(255, 255, 255), 2, 14, 25, 26, 10);
        } else {
            p.Brush(RGB(120, 120, 120), RGB(120, 120, 120));
            // Four text lines, at y = 12, 16, 20 and 24.
            for (int y = 12; y <= 24; y += 4) p.Rect(9, y, 24, y + 1);
        }
        break;
    case TAVICON_DRIVE:
        p.Brush(RGB(190, 190, 190), RGB(80, 80, 80));
        p.Rect(1, 10, 31, 24);
        p.Brush(RGB(40, 200, 40), RGB(40, 140, 40));
        p.Rect(24, 18, 28, 21);
        break;
    default:  // the application: a window
        p.Brush(RGB(255, 255, 255), RGB(60, 60, 60));
        p.Rect(1, 3, 31, 29);
        p.Brush(RGB(40, 90, 180), RGB(40, 90, 180));
        p.Rect(2, 4, 30, 9);
        break;
    }
}

// Draws the icon on a 32-bit bitmap over the key colour, then derives alpha and mask from the
// finished pixels. Returns null if the bitmap can't be made; otherwise the caller gets a new icon.
HICON MakeIcon(int which, int size) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = size;
    // Negative height makes the rows run top-down, so px[y * size + x] below and the mask rows
    // both count from the top.
    bi.bmiHeader.biHeight = -size;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP color = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (color == nullptr || bits == nullptr) return nullptr;
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ oldBmp = ::SelectObject(dc, color);
    RECT all{0, 0, size, size};
    HBRUSH key = ::CreateSolidBrush(kKey);
    ::FillRect(dc, &all, key);
    ::DeleteObject(key);
    // The DC's original brush and pen are kept to be put back before the DC is deleted.
    HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(WHITE_BRUSH));
    HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    Painter p{dc, size};
    PaintIcon(p, which);
    ::DeleteObject(::SelectObject(dc, oldBrush));
    ::DeleteObject(::SelectObject(dc, oldPen));
    ::SelectObject(dc, oldBmp);
    ::DeleteDC(dc);
    ::GdiFlush();

    // Key pixels become transparent: alpha 0 and set in the mask.
    int stride = ((size + 15) / 16) * 2;
    // Mask rows are padded to 16 bits, as CreateBitmap expects: size 20 gives (35 / 16) * 2 = 4
    // bytes a row.
    std::vector<BYTE> mask((size_t)stride * size, 0);
    // The pixels are read directly, which is only valid once GdiFlush has completed any batched
    // drawing.
    auto* px = (uint32_t*)bits;
    const uint32_t keyPixel = 0x00FF00FF;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            uint32_t& v = px[y * size + x];
            // Only the colour bits are compared; the top byte is alpha, which the drawing calls
            // don't set reliably.
            if ((v & 0x00FFFFFF) == keyPixel) {
                v = 0;
                // The leftmost pixel is the highest bit: x = 10 sets 0x80 >> 2 = 0x20 in byte 1 of
                // the row.
                mask[(size_t)y * stride + x / 8] |= (BYTE)(0x80 >> (x % 8));
            } else {
                v |= 0xFF000000;
            }
        }
    HBITMAP hMask = ::CreateBitmap(size, size, 1, 1, mask.data());
    ICONINFO ii{};
    ii.fIcon = TRUE;
    ii.hbmColor = color;
    ii.hbmMask = hMask;
    // CreateIconIndirect copies both bitmaps, so they are deleted here whether or not it succeeds.
    HICON icon = ::CreateIconIndirect(&ii);
    ::DeleteObject(color);
    ::DeleteObject(hMask);
    return icon;
}

}  // namespace

// Icons are made on first request and cached per kind and size. Callers share the cached handle
// and must not destroy it, since later calls return the same one.
HICON TavGetStockIcon(int which, int size) {
    if (which < 0 || which >= TAVICON_COUNT || size <= 0 || size > 256) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    static std::mutex lock;
    static std::map<std::pair<int, int>, HICON> icons;
    // Held while drawing too, so two threads asking for the same icon can't both make it.
    std::lock_guard<std::mutex> guard(lock);
    // A missing entry is inserted as null. If MakeIcon fails, it stays null and the next request
    // tries again.
    HICON& icon = icons[{which, size}];
    if (icon == nullptr) icon = MakeIcon(which, size);
    return icon;
}

namespace {

// The stock icon an IDI_ id names, or -1.
int StockIconOfId(ULONG_PTR id) {
    switch (id) {
    case 32512: return TAVICON_APPLICATION;
    case 32513: return TAVICON_HAND;
    case 32514: return TAVICON_QUESTION;
    case 32515: return TAVICON_EXCLAMATION;
    case 32516: return TAVICON_ASTERISK;
    case 32517: return TAVICON_APPLICATION;  // later systems show the application icon here
    default: return -1;
    }
}

}  // namespace

HICON LoadIconW(HINSTANCE inst, LPCWSTR name) {
    if (name == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (inst == nullptr) {
        // Without a module only numeric ids can match; a string name gives -1 and ends as not
        // found.
        int which = IS_INTRESOURCE(name) ? StockIconOfId((ULONG_PTR)name) : -1;
        if (which < 0) {
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
            return nullptr;
        }
        return TavGetStockIcon(which, GetSystemMetrics(SM_CXICON));
    }
    int size = GetSystemMetrics(SM_CXICON);
    return (HICON)LoadImageW(inst, name, IMAGE_ICON, size, size, LR_SHARED);
}

HICON LoadIconA(HINSTANCE inst, LPCSTR name) {
    // Null and numeric ids pass through unchanged, because the loop below would read an id as a
    // string address.
    if (name == nullptr || IS_INTRESOURCE(name)) return LoadIconW(inst, (LPCWSTR)name);
    std::wstring wide;
    // The unsigned cast stops sign extension: byte 0xE9 becomes 0x00E9.
    for (const char* p = name; *p; ++p) wide += (wchar_t)(unsigned char)*p;
    return LoadIconW(inst, wide.c_str());
}
