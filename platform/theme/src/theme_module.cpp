// The theme module: the entry points programs find with
// LoadLibrary(TAV_THEME_MODULE) and GetProcAddress, answered from the
// desktop's GTK theme. GTK lives in a module of its own (gtk_look.h), loaded
// when the first class opens on a display, so that programs start without
// it. Where there is no display, or GTK or its module is missing, no class
// opens and callers take their own drawing as they would without the module.
#include "platform/theme/src/gtk_look.h"

#include "core/module.h"
#include "user/uxtheme.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The GTK module's entries, bound on first use.
struct Gtk {
    decltype(&TavGtkReady) ready = nullptr;
    decltype(&TavGtkClassIndex) classIndex = nullptr;
    decltype(&TavGtkRenderPart) renderPart = nullptr;
    decltype(&TavGtkPartColor) partColor = nullptr;
    decltype(&TavGtkSystemColor) systemColor = nullptr;
    decltype(&TavGtkPartSize) partSize = nullptr;
    decltype(&TavGtkThemeName) themeName = nullptr;
};

// The module beside the program, else where the build made it.
void* OpenGtkModule() {
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (n > 0) {
        std::string dir(self, (size_t)n);
        dir = dir.substr(0, dir.rfind('/') + 1);
        if (void* h = dlopen((dir + TAV_THEME_GTK_NAME).c_str(), RTLD_NOW | RTLD_LOCAL)) return h;
    }
    return dlopen(TAV_THEME_GTK_PATH, RTLD_NOW | RTLD_LOCAL);
}

// The GTK module's entries, or null when there is no display to draw for
// or the module cannot be loaded.
const Gtk* GtkModule() {
    static const Gtk* const loaded = []() -> const Gtk* {
        const char* x = getenv("DISPLAY");
        const char* wl = getenv("WAYLAND_DISPLAY");
        if ((x == nullptr || *x == 0) && (wl == nullptr || *wl == 0)) return nullptr;
        void* h = OpenGtkModule();
        if (h == nullptr) return nullptr;
        static Gtk g;
        g.ready = (decltype(g.ready))dlsym(h, "TavGtkReady");
        g.classIndex = (decltype(g.classIndex))dlsym(h, "TavGtkClassIndex");
        g.renderPart = (decltype(g.renderPart))dlsym(h, "TavGtkRenderPart");
        g.partColor = (decltype(g.partColor))dlsym(h, "TavGtkPartColor");
        g.systemColor = (decltype(g.systemColor))dlsym(h, "TavGtkSystemColor");
        g.partSize = (decltype(g.partSize))dlsym(h, "TavGtkPartSize");
        g.themeName = (decltype(g.themeName))dlsym(h, "TavGtkThemeName");
        if (!g.ready || !g.classIndex || !g.renderPart || !g.partColor || !g.systemColor || !g.partSize ||
            !g.themeName || !g.ready())
            return nullptr;
        return &g;
    }();
    return loaded;
}

struct Theme {
    int cls;
    HWND owner;
};

// The open handles, and the last one opened for each window.
struct Handles {
    std::mutex lock;
    std::set<Theme*> open;
    std::map<HWND, Theme*> byWindow;
};
Handles& Open() {
    static Handles h;
    return h;
}

Theme* Find(HTHEME handle) {
    std::lock_guard<std::mutex> hold(Open().lock);
    auto* t = (Theme*)handle;
    return Open().open.count(t) ? t : nullptr;
}

COLORREF FromRgb(uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

HTHEME WINAPI ThemeOpen(HWND hwnd, LPCWSTR classList) {
    const Gtk* gtk = GtkModule();
    if (classList == nullptr || gtk == nullptr) return NULL;
    // "Sub::CLASS;OTHER": the first class that GTK draws.
    const std::wstring list = classList;
    size_t start = 0;
    int cls = -1;
    while (cls < 0 && start <= list.size()) {
        size_t end = list.find(L';', start);
        if (end == std::wstring::npos) end = list.size();
        std::wstring name = list.substr(start, end - start);
        const size_t sub = name.rfind(L"::");
        if (sub != std::wstring::npos) name = name.substr(sub + 2);
        cls = gtk->classIndex(name.c_str());
        start = end + 1;
    }
    if (cls < 0) return NULL;
    auto* t = new Theme{cls, hwnd};
    std::lock_guard<std::mutex> hold(Open().lock);
    Open().open.insert(t);
    if (hwnd != NULL) Open().byWindow[hwnd] = t;
    return (HTHEME)t;
}

HRESULT WINAPI ThemeClose(HTHEME handle) {
    std::lock_guard<std::mutex> hold(Open().lock);
    auto* t = (Theme*)handle;
    if (!Open().open.erase(t)) return E_HANDLE;
    auto w = Open().byWindow.find(t->owner);
    if (w != Open().byWindow.end() && w->second == t) Open().byWindow.erase(w);
    delete t;
    return S_OK;
}

// Blends premultiplied top-down pixels of w x h onto the DC at (x, y).
HRESULT BlendPixels(HDC hdc, int x, int y, int w, int h, const std::vector<uint32_t>& pixels) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;  // top down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(hdc, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    if (bitmap == NULL || bits == nullptr) {
        if (bitmap) DeleteObject(bitmap);
        return E_OUTOFMEMORY;
    }
    std::memcpy(bits, pixels.data(), pixels.size() * 4);
    HDC memory = CreateCompatibleDC(hdc);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    const BOOL done = AlphaBlend(hdc, x, y, w, h, memory, 0, 0, w, h, blend);
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(bitmap);
    return done ? S_OK : E_FAIL;
}

HRESULT WINAPI ThemeDrawBackground(HTHEME handle, HDC hdc, int part, int state, const RECT* rect, const RECT* clip) {
    Theme* t = Find(handle);
    if (t == nullptr) return E_HANDLE;
    if (hdc == NULL || rect == nullptr) return E_INVALIDARG;
    if (rect->right <= rect->left || rect->bottom <= rect->top) return S_OK;
    // Only what shows is drawn: the rectangle within the clip and the DC's
    // own clipping.
    RECT shown = *rect;
    if (clip != nullptr && !IntersectRect(&shown, &shown, clip)) return S_OK;
    RECT box{};
    if (GetClipBox(hdc, &box) != ERROR && !IntersectRect(&shown, &shown, &box)) return S_OK;
    const int w = shown.right - shown.left, h = shown.bottom - shown.top;
    std::vector<uint32_t> pixels((size_t)w * h);
    // An open handle means the module is loaded.
    if (!GtkModule()->renderPart(t->cls, part, state, rect->left - shown.left, rect->top - shown.top,
                            rect->right - rect->left, rect->bottom - rect->top, w, h, pixels.data()))
        return E_FAIL;

    return BlendPixels(hdc, shown.left, shown.top, w, h, pixels);
}

// The ink of a text as a mask: each pixel's coverage 0 to 255.
std::vector<uint8_t> TextCoverage(HDC hdc, LPCWSTR text, int length, DWORD flags, int w, int h) {
    std::vector<uint8_t> coverage((size_t)w * h, 0);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(hdc, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    if (bitmap == NULL || bits == nullptr) {
        if (bitmap) DeleteObject(bitmap);
        return coverage;
    }
    std::memset(bits, 0, (size_t)w * h * 4);
    HDC memory = CreateCompatibleDC(hdc);
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    HGDIOBJ oldFont = SelectObject(memory, GetCurrentObject(hdc, OBJ_FONT));
    SetTextColor(memory, RGB(255, 255, 255));
    SetBkMode(memory, TRANSPARENT);
    RECT local{0, 0, w, h};
    DrawTextW(memory, text, length, &local, flags);
    GdiFlush();
    const auto* px = (const uint32_t*)bits;
    for (size_t i = 0; i < coverage.size(); ++i)
        coverage[i] = (uint8_t)std::max({(px[i] >> 16) & 0xFF, (px[i] >> 8) & 0xFF, px[i] & 0xFF});
    SelectObject(memory, oldFont);
    SelectObject(memory, oldBitmap);
    DeleteDC(memory);
    DeleteObject(bitmap);
    return coverage;
}

// A box blur of the mask, `radius` pixels each way, along rows then columns.
std::vector<int> Blurred(const std::vector<uint8_t>& mask, int w, int h, int radius) {
    std::vector<int> rows((size_t)w * h, 0), out((size_t)w * h, 0);
    const int span = 2 * radius + 1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int sum = 0;
            for (int k = std::max(0, x - radius); k <= std::min(w - 1, x + radius); ++k) sum += mask[(size_t)y * w + k];
            rows[(size_t)y * w + x] = sum / span;
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int sum = 0;
            for (int k = std::max(0, y - radius); k <= std::min(h - 1, y + radius); ++k) sum += rows[(size_t)k * w + x];
            out[(size_t)y * w + x] = sum / span;
        }
    return out;
}

// Whether what the DC draws on keeps an alpha channel: a 32-bit DIB section.
bool KeepsAlpha(HDC hdc) {
    HGDIOBJ bitmap = GetCurrentObject(hdc, OBJ_BITMAP);
    if (bitmap == NULL) return false;
    DIBSECTION dib{};
    return GetObjectW(bitmap, sizeof(dib), &dib) == (int)sizeof(dib) && dib.dsBm.bmBitsPixel == 32;
}

// Text for glass: composited, its pixels carry their alpha, so that the
// composition shows the ink (black too) over the glass; a glow is a light
// halo round the ink. Without DTT_COMPOSITED it is plain text.
HRESULT WINAPI ThemeDrawTextEx(HTHEME handle, HDC hdc, int part, int state, LPCWSTR text, int length, DWORD flags,
                               LPRECT rect, const DTTOPTS* options) {
    Theme* t = Find(handle);
    if (t == nullptr) return E_HANDLE;
    if (hdc == NULL || rect == nullptr || text == nullptr) return E_INVALIDARG;
    const DWORD opts = options != nullptr ? options->dwFlags : 0;
    if ((flags & DT_CALCRECT) != 0 || (opts & DTT_CALCRECT) != 0) {
        DrawTextW(hdc, text, length, rect, flags | DT_CALCRECT);
        return S_OK;
    }
    COLORREF colour = GetTextColor(hdc);
    uint32_t rgb = 0;
    if (opts & DTT_TEXTCOLOR) colour = options->crText;
    else if (GtkModule()->partColor(t->cls, part, state, TMT_TEXTCOLOR, &rgb)) colour = FromRgb(rgb);
    if ((opts & DTT_COMPOSITED) == 0) {
        const COLORREF old = SetTextColor(hdc, colour);
        const int oldMode = SetBkMode(hdc, TRANSPARENT);
        DrawTextW(hdc, text, length, rect, flags);
        SetBkMode(hdc, oldMode);
        SetTextColor(hdc, old);
        return S_OK;
    }
    const int w = rect->right - rect->left, h = rect->bottom - rect->top;
    if (w <= 0 || h <= 0) return S_OK;
    if (!KeepsAlpha(hdc)) {
        // A bitmap without alpha (a double buffer) shows black as glass:
        // the ink is drawn opaque, in the nearest colour that is not black,
        // and without a glow (it would hide the glass round the text).
        if (colour == RGB(0, 0, 0)) colour = RGB(1, 1, 1);
        const COLORREF old = SetTextColor(hdc, colour);
        const int oldMode = SetBkMode(hdc, TRANSPARENT);
        DrawTextW(hdc, text, length, rect, flags);
        SetBkMode(hdc, oldMode);
        SetTextColor(hdc, old);
        return S_OK;
    }
    const std::vector<uint8_t> ink = TextCoverage(hdc, text, length, flags, w, h);
    std::vector<int> glow;
    const int glowSize = (opts & DTT_GLOWSIZE) != 0 ? std::max(0, options->iGlowSize) : 0;
    if (glowSize > 0) glow = Blurred(ink, w, h, std::max(1, glowSize / 2));
    // Premultiplied: the ink over the glow.
    std::vector<uint32_t> pixels((size_t)w * h, 0);
    const uint32_t r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
    for (size_t i = 0; i < pixels.size(); ++i) {
        const uint32_t a = ink[i];
        const uint32_t halo = glow.empty() ? 0 : (uint32_t)std::min(255, glow[i] * 3) * 200 / 255;
        const uint32_t under = halo * (255 - a) / 255;
        const uint32_t alpha = a + under;
        if (alpha == 0) continue;
        pixels[i] = (alpha << 24) | ((r * a / 255 + under) << 16) | ((g * a / 255 + under) << 8) | (b * a / 255 + under);
    }
    return BlendPixels(hdc, rect->left, rect->top, w, h, pixels);
}

HRESULT WINAPI ThemeColor(HTHEME handle, int part, int state, int property, COLORREF* color) {
    Theme* t = Find(handle);
    if (t == nullptr) return E_HANDLE;
    if (color == nullptr) return E_POINTER;
    uint32_t rgb = 0;
    if (!GtkModule()->partColor(t->cls, part, state, property, &rgb)) return E_FAIL;
    *color = FromRgb(rgb);
    return S_OK;
}

COLORREF WINAPI ThemeSysColor(HTHEME handle, int index) {
    uint32_t rgb = 0;
    if (Find(handle) != nullptr && GtkModule()->systemColor(index, &rgb)) return FromRgb(rgb);
    return GetSysColor(index);
}

HRESULT WINAPI ThemeCurrentName(LPWSTR themeFile, int maxFileChars, LPWSTR colorName, int maxColorChars,
                                LPWSTR sizeName, int maxSizeChars) {
    const Gtk* gtk = GtkModule();
    if (gtk == nullptr) return E_FAIL;
    gtk->themeName(themeFile, maxFileChars, colorName, maxColorChars);
    if (sizeName != nullptr && maxSizeChars > 0) {
        const std::wstring size = L"normal";
        const size_t n = std::min(size.size(), (size_t)maxSizeChars - 1);
        std::wmemcpy(sizeName, size.data(), n);
        sizeName[n] = 0;
    }
    return S_OK;
}

HTHEME WINAPI ThemeOfWindow(HWND hwnd) {
    std::lock_guard<std::mutex> hold(Open().lock);
    auto found = Open().byWindow.find(hwnd);
    return found != Open().byWindow.end() ? (HTHEME)found->second : NULL;
}

HRESULT WINAPI ThemePartSize(HTHEME handle, HDC, int part, int state, const RECT* rect, THEMESIZE kind, SIZE* size) {
    Theme* t = Find(handle);
    if (t == nullptr) return E_HANDLE;
    if (size == nullptr) return E_POINTER;
    if (kind == TS_DRAW && rect != nullptr) {
        size->cx = rect->right - rect->left;
        size->cy = rect->bottom - rect->top;
        return S_OK;
    }
    int w = 0, h = 0;
    if (!GtkModule()->partSize(t->cls, part, state, kind == TS_MIN ? 0 : 1, &w, &h)) return E_FAIL;
    size->cx = w;
    size->cy = h;
    return S_OK;
}

}  // namespace

// Programs that link the library keep this file (the library's link option
// asks for this symbol) and with it the module's entries.
extern "C" const bool TavThemeModule = [] {
    TavRegisterExport(TAV_THEME_MODULE, "OpenThemeData", (void*)&ThemeOpen);
    TavRegisterExport(TAV_THEME_MODULE, "CloseThemeData", (void*)&ThemeClose);
    TavRegisterExport(TAV_THEME_MODULE, "DrawThemeBackground", (void*)&ThemeDrawBackground);
    TavRegisterExport(TAV_THEME_MODULE, "DrawThemeTextEx", (void*)&ThemeDrawTextEx);
    TavRegisterExport(TAV_THEME_MODULE, "GetThemeColor", (void*)&ThemeColor);
    TavRegisterExport(TAV_THEME_MODULE, "GetThemeSysColor", (void*)&ThemeSysColor);
    TavRegisterExport(TAV_THEME_MODULE, "GetCurrentThemeName", (void*)&ThemeCurrentName);
    TavRegisterExport(TAV_THEME_MODULE, "GetWindowTheme", (void*)&ThemeOfWindow);
    TavRegisterExport(TAV_THEME_MODULE, "GetThemePartSize", (void*)&ThemePartSize);
    return true;
}();
