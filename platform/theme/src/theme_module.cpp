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
    const BOOL done = AlphaBlend(hdc, shown.left, shown.top, w, h, memory, 0, 0, w, h, blend);
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(bitmap);
    return done ? S_OK : E_FAIL;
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
    TavRegisterExport(TAV_THEME_MODULE, "GetThemeColor", (void*)&ThemeColor);
    TavRegisterExport(TAV_THEME_MODULE, "GetThemeSysColor", (void*)&ThemeSysColor);
    TavRegisterExport(TAV_THEME_MODULE, "GetCurrentThemeName", (void*)&ThemeCurrentName);
    TavRegisterExport(TAV_THEME_MODULE, "GetWindowTheme", (void*)&ThemeOfWindow);
    TavRegisterExport(TAV_THEME_MODULE, "GetThemePartSize", (void*)&ThemePartSize);
    return true;
}();
