// Device contexts: creation (memory, screen, information and printer DCs),
// their state, coordinate mapping, clipping and object selection.
#include "gdi_internal.h"
#include "printers_internal.h"

#include "core/module.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <cwctype>
#include <new>

namespace tgdi {

HBITMAP DefaultBitmapHandle();

// ---------------------------------------------------------------- late-bound entry points
// Programs bind these through LoadLibrary("msimg32.dll") and GetProcAddress;
// every program that makes a DC links this file.
namespace {
const bool kExportsRegistered = [] {
    TavRegisterExport(L"msimg32.dll", "AlphaBlend", (void*)&AlphaBlend);
    TavRegisterExport(L"msimg32.dll", "TransparentBlt", (void*)&TransparentBlt);
    TavRegisterExport(L"msimg32.dll", "GradientFill", (void*)&GradientFill);
    return true;
}();
}  // namespace

// ---------------------------------------------------------------- the virtual screen
namespace {
// Changed under the lock; read without it, as every new DC reads them.
struct ScreenSettings {
    std::atomic<int> width{1920}, height{1080}, bpp{32}, dpi{96};
    std::atomic<Bitmap*> surface{nullptr};
};
ScreenSettings& Screen() {
    static ScreenSettings s;
    return s;
}
std::mutex& ScreenLock() {
    static std::mutex m;
    return m;
}
}  // namespace

Bitmap* GetScreenBitmap() {
    if (Bitmap* made = Screen().surface.load(std::memory_order_acquire)) return made;
    std::lock_guard<std::mutex> g(ScreenLock());
    auto& s = Screen();
    if (!s.surface.load(std::memory_order_relaxed)) {
        Bitmap* b = NewBitmap(s.width, s.height, 32, false);
        b->stock = true;
        Register(b);
        s.surface.store(b, std::memory_order_release);
    }
    return s.surface.load(std::memory_order_relaxed);
}

// Whether b is the screen's surface, without making the surface (an 8 MB
// allocation) when nothing has drawn on the screen yet. The surface, once
// made, stays.
bool IsScreenBitmap(const Bitmap* b) {
    return b && b == Screen().surface.load(std::memory_order_acquire);
}

// ---------------------------------------------------------------- DC object
DC::~DC() {
    for (HBITMAP p : pages) {
        auto* b = As<Bitmap>(p, OBJ_BITMAP);
        if (b) Destroy(b);
    }
}

DC* GetDC(HDC h) { return As<DC>(h, OBJ_DC); }

Bitmap* DC::Target() const {
    switch (kind) {
    case DCKind::Screen:
        return GetScreenBitmap();
    case DCKind::Info:
        return nullptr;
    default:
        return st.bitmap ? As<Bitmap>(st.bitmap, OBJ_BITMAP) : nullptr;
    }
}

const std::vector<RECT>& DC::Clip() {
    if (clipValid) return clipCache;
    clipCache.clear();
    Bitmap* t = Target();
    if (t && (!visRgn || visRgn->size() <= 1)) {
        // One rectangle at most, or the clip region cut to it in one pass:
        // no region arithmetic.
        RECT meet{0, 0, t->width, t->height};
        if (visRgn && (visRgn->empty() || !IntersectRect(&meet, &meet, &visRgn->front()))) meet = RECT{};
        if (st.clip)
            rgn::MovedAndClipped(*st.clip, dcOrg.x, dcOrg.y, meet, clipCache);
        else if (!IsRectEmpty(&meet))
            clipCache.push_back(meet);
    } else if (t) {
        // A visible region of several rectangles, cut to the surface.
        const RECT whole{0, 0, t->width, t->height};
        if (!st.clip) {
            rgn::MovedAndClipped(*visRgn, 0, 0, whole, clipCache);
        } else {
            std::vector<RECT> c, k;
            rgn::MovedAndClipped(*visRgn, 0, 0, whole, c);
            rgn::MovedAndClipped(*st.clip, dcOrg.x, dcOrg.y, whole, k);
            clipCache = rgn::Combine(c, k, RGN_AND);
        }
    }
    clipValid = true;
    return clipCache;
}

bool DC::IsIdentityScale() const {
    return st.windowExt.cx == st.viewportExt.cx && st.windowExt.cy == st.viewportExt.cy;
}

namespace {
inline int MapAxis(int v, int wo, int we, int vo, int ve) {
    if (we == ve) return v - wo + vo;
    return (int)std::lround((double)(v - wo) * ve / we) + vo;
}
}  // namespace

int DC::MirrorWidth() const {
    if (mirrorWidth >= 0) return mirrorWidth;
    const Bitmap* t = Target();
    return t ? t->width : horzRes;
}

POINT DC::ToDeviceNoOrg(int x, int y) const {
    POINT p{MapAxis(x, st.windowOrg.x, st.windowExt.cx, st.viewportOrg.x, st.viewportExt.cx),
            MapAxis(y, st.windowOrg.y, st.windowExt.cy, st.viewportOrg.y, st.viewportExt.cy)};
    if (Mirrored()) p.x = MirrorWidth() - p.x;
    return p;
}

POINT DC::ToDevicePixel(int x, int y) const {
    POINT p = ToDevice(x, y);
    if (Mirrored()) --p.x;
    return p;
}

POINT DC::ToDevice(int x, int y) const {
    POINT p = ToDeviceNoOrg(x, y);
    p.x += dcOrg.x;
    p.y += dcOrg.y;
    return p;
}

int DC::ScaleX(int dx) const {
    if (st.windowExt.cx == st.viewportExt.cx) return dx;
    return (int)std::lround((double)dx * std::abs(st.viewportExt.cx) / std::abs(st.windowExt.cx));
}
int DC::ScaleY(int dy) const {
    if (st.windowExt.cy == st.viewportExt.cy) return dy;
    return (int)std::lround((double)dy * std::abs(st.viewportExt.cy) / std::abs(st.windowExt.cy));
}

POINT DC::ToLogical(int dx, int dy) const {
    auto back = [](int v, int wo, int we, int vo, int ve) {
        if (we == ve) return v - vo + wo;
        return (int)std::lround((double)(v - vo) * we / ve) + wo;
    };
    if (Mirrored()) dx = MirrorWidth() - dx;
    return POINT{back(dx, st.windowOrg.x, st.windowExt.cx, st.viewportOrg.x, st.viewportExt.cx),
                 back(dy, st.windowOrg.y, st.windowExt.cy, st.viewportOrg.y, st.viewportExt.cy)};
}

uint32_t DevicePixel(DC* dc, COLORREF c) {
    if ((c & 0xFF000000) == 0x02000000) {
        // A palette-relative colour: on a device of a palette, the nearest
        // colour of the selected palette; elsewhere the colour itself.
        auto* pal = As<Palette>(dc && dc->st.palette ? (void*)dc->st.palette : GetStockObject(DEFAULT_PALETTE), OBJ_PAL);
        if (dc && dc->bitsPixel <= 8 && pal) {
            const UINT i = GetNearestPaletteIndex((HPALETTE)pal, c & 0x00FFFFFF);
            if (i < pal->entries.size()) {
                const auto& e = pal->entries[i];
                c = RGB(e.peRed, e.peGreen, e.peBlue);
            }
        }
        c &= 0x00FFFFFF;
    }
    if ((c & 0xFF000000) == 0x01000000) {
        auto* pal = As<Palette>(dc && dc->st.palette ? (void*)dc->st.palette : GetStockObject(DEFAULT_PALETTE), OBJ_PAL);
        WORD i = (WORD)(c & 0xFFFF);
        if (pal && i < pal->entries.size()) {
            const auto& e = pal->entries[i];
            c = RGB(e.peRed, e.peGreen, e.peBlue);
        } else {
            c = 0;
        }
    }
    uint32_t p = ToPixel(c & 0x00FFFFFF);
    Bitmap* t = dc ? dc->Target() : nullptr;
    if (t && t->mono) p = ToMono(p);
    return p;
}

void AddBounds(DC* dc, const RECT& rc) {
    if (!dc->boundsOn || IsRectEmpty(&rc)) return;
    RECT b = rc;
    OffsetRect(&b, -dc->dcOrg.x, -dc->dcOrg.y);
    UnionRect(&dc->bounds, &dc->bounds, &b);
}

SurfaceAccess::SurfaceAccess(DC* dc, bool w) : bmp(dc ? dc->Target() : nullptr), write(w) {
    if (!bmp) return;
    if (bmp->NeedsSync()) bmp->Load();
    surf = bmp->View();
}

SurfaceAccess::SurfaceAccess(DC* dc, bool w, int first, int last)
    : bmp(dc ? dc->Target() : nullptr), write(w), y0(first), y1(last) {
    if (!bmp) return;
    if (bmp->NeedsSync()) bmp->Load(y0, y1);
    surf = bmp->View();
}

SurfaceAccess::~SurfaceAccess() {
    if (bmp && write && bmp->NeedsSync()) bmp->Save(y0, y1);
}

}  // namespace tgdi

using namespace tgdi;

// ---------------------------------------------------------------- creation
namespace {
// The state of a new DC: the stock objects selected.
[[gnu::always_inline]] inline const DCState& FreshState() {
    static const DCState fresh = [] {
        DCState s;
        s.pen = (HPEN)GetStockObject(BLACK_PEN);
        s.brush = (HBRUSH)GetStockObject(WHITE_BRUSH);
        s.font = (HFONT)GetStockObject(SYSTEM_FONT);
        s.palette = (HPALETTE)GetStockObject(DEFAULT_PALETTE);
        return s;
    }();
    return fresh;
}

// A new DC's kind and selections.
void InitSelections(DC* dc, DCKind kind, DWORD type) {
    const DCState& first = FreshState();
    dc->type = type;
    dc->kind = kind;
    dc->st.pen = first.pen;
    dc->st.brush = first.brush;
    dc->st.font = first.font;
    dc->st.palette = first.palette;
}
}  // namespace

std::atomic<unsigned> tgdi::g_screenGeneration{1};

// A new DC's device: the screen as it is now.
void tgdi::InitDevice(DC* dc) {
    const ScreenSettings& s = Screen();
    dc->deviceGeneration = g_screenGeneration.load(std::memory_order_acquire);
    dc->bitsPixel = s.bpp.load(std::memory_order_relaxed);
    dc->dpiX = dc->dpiY = s.dpi.load(std::memory_order_relaxed);
    dc->horzRes = s.width.load(std::memory_order_relaxed);
    dc->vertRes = s.height.load(std::memory_order_relaxed);
}

namespace {
void InitDC(DC* dc, DCKind kind, DWORD type) {
    InitSelections(dc, kind, type);
    InitDevice(dc);
}

DC* NewDC(DCKind kind, DWORD type) {
    void* mem = TakeDCMemory();
    auto* dc = mem ? new (mem) DC : new DC;
    InitDC(dc, kind, type);
    Register(dc);
    return dc;
}

void RefState(const DCState& s) {
    for (HGDIOBJ h : {(HGDIOBJ)s.pen, (HGDIOBJ)s.brush, (HGDIOBJ)s.font, (HGDIOBJ)s.palette})
        if (Object* o = Lookup(h)) AddRef(o);
}
void UnrefState(const DCState& s) {
    // A new DC's own selections are stock objects, which keep no count.
    const DCState& fresh = FreshState();
    if (s.pen != fresh.pen)
        if (Object* o = Lookup(s.pen)) Release(o);
    if (s.brush != fresh.brush)
        if (Object* o = Lookup(s.brush)) Release(o);
    if (s.font != fresh.font)
        if (Object* o = Lookup(s.font)) Release(o);
    if (s.palette != fresh.palette)
        if (Object* o = Lookup(s.palette)) Release(o);
}

bool BitmapUsedBy(DC* dc, HBITMAP b) {
    if (dc->st.bitmap == b) return true;
    for (auto& s : dc->saved)
        if (s.bitmap == b) return true;
    return false;
}

void DropBitmapIfUnused(DC* dc, HBITMAP h) {
    // The default bitmap is stock: no DC holds it as its own.
    if (!h || h == dc->defaultBitmap || BitmapUsedBy(dc, h)) return;
    if (auto* b = As<Bitmap>(h, OBJ_BITMAP)) {
        if (b->selectedIn == dc) b->selectedIn = nullptr;
    }
}

bool IsDisplay(LPCWSTR s) {
    if (!s) return false;
    const wchar_t* d = L"DISPLAY";
    for (; *s && *d; ++s, ++d)
        if ((wchar_t)towupper(*s) != *d) return false;
    return !*s && !*d;
}

void ApplyPrinterMode(DC* dc, const DEVMODEW* dm) {
    int dpi = 300;
    // The printer's own paper, else letter size.
    const PrintTarget* t = dc->target.get();
    const double paperW = t && t->paperWidth > 0 ? t->paperWidth / 254.0 : 8.5;
    const double paperL = t && t->paperLength > 0 ? t->paperLength / 254.0 : 11.0;
    if (dm && dm->dmPrintQuality > 0) dpi = dm->dmPrintQuality;
    if (dm && dm->dmYResolution > 0) dpi = dm->dmYResolution;
    int w = (int)std::lround(paperW * dpi);
    int h = (int)std::lround(paperL * dpi);
    if (dm) {
        // A paper size of its own, in tenths of a millimetre.
        if ((dm->dmFields & DM_PAPERWIDTH) && (dm->dmFields & DM_PAPERLENGTH) && dm->dmPaperWidth > 0 &&
            dm->dmPaperLength > 0) {
            w = std::max(1, (int)std::lround(dm->dmPaperWidth * dpi / 254.0));
            h = std::max(1, (int)std::lround(dm->dmPaperLength * dpi / 254.0));
        }
        if (dm->dmOrientation == DMORIENT_LANDSCAPE) std::swap(w, h);
        if (dc->target) dc->target->copies = std::max<int>(1, dm->dmCopies);
    }
    dc->dpiX = dc->dpiY = dpi;
    dc->bitsPixel = 24;
    dc->printWidth = w;
    dc->printHeight = h;
    dc->horzRes = w;
    dc->vertRes = h;
}
}  // namespace

HDC CreateCompatibleDC(HDC hdc) {
    DC* ref = hdc ? GetDC(hdc) : nullptr;
    if (hdc && !ref) return nullptr;
    DC* dc = NewDC(DCKind::Memory, OBJ_MEMDC);
    if (ref) {
        dc->dpiX = ref->dpiX;
        dc->dpiY = ref->dpiY;
        dc->bitsPixel = ref->bitsPixel;
        dc->horzRes = ref->horzRes;
        dc->vertRes = ref->vertRes;
        // It takes the reference's layout, mirrored about its own bitmap.
        dc->st.layout = ref->st.layout;
    }
    dc->defaultBitmap = DefaultBitmapHandle();
    dc->st.bitmap = dc->defaultBitmap;
    return (HDC)dc;
}

HDC CreateDCW(LPCWSTR driver, LPCWSTR device, LPCWSTR, const DEVMODEW* init) {
    if (IsDisplay(driver) || (!driver && IsDisplay(device))) return (HDC)NewDC(DCKind::Screen, OBJ_DC);
    if (!driver && !device) return nullptr;
    // The page printer, or a printer the printing system knows.
    const std::wstring name = device ? device : L"";
    TAVPAPER paper;
    const bool pagePrinter = name == TAV_PAGE_PRINTER_NAME;
    if (!pagePrinter && !FindSystemPrinter(name, &paper)) {
        SetLastError(ERROR_INVALID_PRINTER_NAME);
        return nullptr;
    }
    DC* dc = NewDC(DCKind::Printer, OBJ_DC);
    if (!pagePrinter) {
        dc->target = std::make_unique<PrintTarget>();
        dc->target->printer = name;
        dc->target->paperWidth = paper.width;
        dc->target->paperLength = paper.length;
    }
    ApplyPrinterMode(dc, init);
    return (HDC)dc;
}

HDC CreateICW(LPCWSTR driver, LPCWSTR device, LPCWSTR output, const DEVMODEW* init) {
    HDC h = CreateDCW(driver, device, output, init);
    if (DC* dc = GetDC(h)) dc->kind = DCKind::Info;
    return h;
}

HDC ResetDCW(HDC hdc, const DEVMODEW* init) {
    DC* dc = GetDC(hdc);
    if (!dc) return nullptr;
    if (dc->kind == DCKind::Printer && !dc->inPage) ApplyPrinterMode(dc, init);
    return hdc;
}

namespace {
// Lets go of what a DC holds: its selections and its bitmaps.
void LetGo(DC* dc) {
    UnrefState(dc->st);
    HBITMAP cur = dc->st.bitmap;
    for (auto& s : dc->saved) UnrefState(s);
    // No state of the DC holds its bitmaps any more.
    auto drop = [dc](HBITMAP h) {
        auto* b = h ? As<Bitmap>(h, OBJ_BITMAP) : nullptr;
        if (b && b->selectedIn == dc) b->selectedIn = nullptr;
    };
    drop(cur);
    for (auto& s : dc->saved) drop(s.bitmap);
    dc->saved.clear();
    dc->st.bitmap = nullptr;
    if (dc->kind == DCKind::Printer && dc->inPage && cur) {
        if (auto* b = As<Bitmap>(cur, OBJ_BITMAP)) Destroy(b);
    }
}

// Window DCs come and go with every paint and every GetDC. A returned one
// keeps its handle and memory for the next on its thread: made anew in
// place, and typed as no DC while it waits, so that its stale handle is
// refused. The handle stays in use, so the class wrappers are not told of
// it: a temporary wrapper of it lives until their idle clean-up. A thread's
// waiting DCs go when the thread ends.
constexpr size_t kIdleDCsKept = 16;
// Storage of the visible regions of returned window DCs waits too, for the
// next visible region the thread works out.
constexpr size_t kRectStorageKept = 8;
constinit thread_local unsigned t_wholeNext = 0;  // the place a full list gives up next
}  // namespace

constinit thread_local DC* tgdi::t_whole[kWholeDCsKept] = {};
constinit thread_local const void* tgdi::t_wholeOf[kWholeDCsKept] = {};
constinit thread_local const void* tgdi::t_wholeLentWindow = nullptr;
constinit thread_local DWORD tgdi::t_wholeLentKind = 0;
constinit thread_local unsigned tgdi::t_wholeLentPlace = 0;

namespace {
struct KeptForDCs {
    std::vector<DC*> dcs;
    std::vector<std::vector<RECT>> rects;
    ~KeptForDCs() {
        for (DC*& dc : t_whole) {
            if (!dc) continue;
            dc->type = OBJ_DC;
            dc->stock = false;
            LetGo(dc);
            Destroy(dc);
            dc = nullptr;
        }
        for (DC* dc : dcs) {
            dc->type = OBJ_DC;
            dc->stock = false;
            Destroy(dc);
        }
    }
};
thread_local KeptForDCs t_kept;

DC* TakeIdleDC() {
    auto& v = t_kept.dcs;
    if (v.empty()) return nullptr;
    DC* dc = v.back();
    v.pop_back();
    return dc;
}
}  // namespace

BOOL DeleteDC(HDC hdc) {
    DC* dc = GetDC(hdc);
    if (!dc) return FALSE;
    LetGo(dc);
    Destroy(dc);
    return TRUE;
}

std::vector<RECT> tgdi::TakeRectStorage() {
    auto& rects = t_kept.rects;
    if (rects.empty()) return {};
    std::vector<RECT> kept = std::move(rects.back());
    rects.pop_back();
    return kept;
}

void tgdi::ReturnSurfaceDC(DC* dc) {
    LetGo(dc);
    KeptForDCs& kept = t_kept;
    if (dc->visRgn && dc->visRgn->capacity() != 0 && kept.rects.size() < kRectStorageKept) {
        dc->visRgn->clear();
        kept.rects.push_back(std::move(*dc->visRgn));
    }
    if (dc->pages.empty() && kept.dcs.size() < kIdleDCsKept) {
        // Made anew in place, so every member is a new DC's; the memory of
        // the saved states (let go above) and of the clip cache comes along
        // emptied. Its device is the screen's when it is taken again.
        std::vector<DCState> saved = std::move(dc->saved);
        std::vector<RECT> clipCache = std::move(dc->clipCache);
        clipCache.clear();
        dc->DC::~DC();
        dc = new (dc) DC;
        dc->saved = std::move(saved);
        dc->clipCache = std::move(clipCache);
        InitSelections(dc, DCKind::Window, kObjIdleDC);
        dc->stock = true;  // never deleted through DeleteObject
        kept.dcs.push_back(dc);
        return;
    }
    Destroy(dc);
}

namespace {
// Whether a window DC is as NewSurfaceDC made it: nothing selected, set,
// clipped or saved since (its surface, origin and visible region aside).
bool IsUntouchedSurfaceDC(const DC* dc) {
    const DCState& f = FreshState();
    const DCState& s = dc->st;
    if (dc->kind != DCKind::Window || !dc->saved.empty() || dc->boundsOn || !IsRectEmpty(&dc->bounds) ||
        dc->paletteBackground || dc->mirrorWidth != -1 || !dc->pages.empty() || dc->inPage ||
        dc->defaultBitmap != nullptr || s.pen != f.pen || s.brush != f.brush || s.font != f.font ||
        s.palette != f.palette || s.clip)
        return false;
    // The values from the text colour to the DC pen colour lie one after
    // another: compared as bytes (padding put between them one day would
    // only keep a DC from waiting).
    const char* from = reinterpret_cast<const char*>(&s.textColor);
    const size_t size = reinterpret_cast<const char*>(&s.dcPenColor + 1) - from;
    return std::memcmp(from, &f.textColor, size) == 0;
}

}  // namespace

// A kept whole DC let go of: back to the waiting ones.
void tgdi::DropKeptSurfaceDC(DC* dc) {
    dc->keptAs = SurfaceDCKey{};
    ReturnSurfaceDC(dc);
}

bool tgdi::KeepSurfaceDCSearching(DC* dc) {
    // One no call changed is as it was made; one changed may have been set
    // back (a selection undone): its state is compared.
    if (!dc->keptAs.window) return false;
    if (dc->changed) {
        if (!IsUntouchedSurfaceDC(dc)) return false;
        dc->changed = false;
        // A restored state marks the surface as selected into the DC: it is
        // not any more while the DC waits.
        if (auto* b = As<Bitmap>(dc->st.bitmap, OBJ_BITMAP); b && b->selectedIn == dc) b->selectedIn = nullptr;
    }
    (void)&t_kept;  // made, so that the thread's end frees the waiting DCs
    DC** place = nullptr;
    if (dc->keptAs.window == t_wholeLentWindow && dc->keptAs.kind == t_wholeLentKind && !t_whole[t_wholeLentPlace]) {
        place = &t_whole[t_wholeLentPlace];
    } else {
        // One waiting for the same window and kind is older and gives up
        // its place; else a free place, else the next in turn.
        for (DC*& w : t_whole) {
            if (w && w->keptAs.window == dc->keptAs.window && w->keptAs.kind == dc->keptAs.kind) {
                place = &w;
                break;
            }
            if (!w && !place) place = &w;
        }
        if (!place) place = &t_whole[t_wholeNext++ % kWholeDCsKept];
        if (*place) DropKeptSurfaceDC(*place);
    }
    t_wholeLentWindow = nullptr;
    dc->type = kObjIdleDC;
    dc->stock = true;  // never deleted through DeleteObject
    *place = dc;
    t_wholeOf[place - t_whole] = dc->keptAs.window;
    return true;
}

namespace {
DC* SurfaceDC(HBITMAP surface, POINT org) {
    if (!As<Bitmap>(surface, OBJ_BITMAP)) return nullptr;
    DC* dc = TakeIdleDC();
    if (dc) {
        dc->type = OBJ_DC;
        dc->stock = false;
        InitDevice(dc);
    } else {
        dc = NewDC(DCKind::Window, OBJ_DC);
    }
    dc->st.bitmap = surface;
    dc->dcOrg = org;
    return dc;
}
}  // namespace

HDC tgdi::NewSurfaceDC(HBITMAP surface, POINT org, std::vector<RECT>&& visible) {
    DC* dc = SurfaceDC(surface, org);
    if (dc) dc->visRgn = std::move(visible);
    return (HDC)dc;
}

HDC TavCreateSurfaceDC(HBITMAP surface, int orgX, int orgY, const RECT* vis, int nVis) {
    DC* dc = SurfaceDC(surface, POINT{orgX, orgY});
    if (!dc) return nullptr;
    if (vis) {
        std::vector<RECT> acc;
        for (int i = 0; i < nVis; ++i) acc = rgn::Combine(acc, rgn::FromRect(vis[i]), RGN_OR);
        dc->visRgn = std::move(acc);
    }
    return (HDC)dc;
}

// ---------------------------------------------------------------- the screen
void TavSetScreenSettings(int width, int height, int bitsPerPixel, int dpi) {
    std::lock_guard<std::mutex> g(ScreenLock());
    auto& s = Screen();
    if (width > 0) s.width = width;
    if (height > 0) s.height = height;
    if (bitsPerPixel > 0) s.bpp = bitsPerPixel;
    if (dpi > 0) s.dpi = dpi;
    g_screenGeneration.fetch_add(1, std::memory_order_acq_rel);
    Bitmap* surface = s.surface.load(std::memory_order_relaxed);
    if (surface && (surface->width != s.width || surface->height != s.height) &&
        surface->store.AssignZeroed((size_t)s.width * s.height)) {
        surface->width = s.width;
        surface->height = s.height;
    }
}

void TavGetScreenSettings(int* width, int* height, int* bitsPerPixel, int* dpi) {
    const auto& s = Screen();
    if (width) *width = s.width;
    if (height) *height = s.height;
    if (bitsPerPixel) *bitsPerPixel = s.bpp;
    if (dpi) *dpi = s.dpi;
}

HBITMAP TavGetScreenBitmap() { return (HBITMAP)GetScreenBitmap(); }

// ---------------------------------------------------------------- printing
int StartDocW(HDC hdc, const DOCINFOW* di) {
    DC* dc = GetDC(hdc);
    if (!dc || dc->kind != DCKind::Printer) return -1;
    if (PrintTarget* t = dc->target.get()) {
        if (t->inDoc) return -1;
        t->printError.clear();
        t->inDoc = true;
        t->docFirstPage = dc->pages.size();
        t->docName = di && di->lpszDocName ? di->lpszDocName : L"";
    }
    return 1;
}

int StartPage(HDC hdc) {
    DC* dc = GetDC(hdc);
    if (!dc || dc->kind != DCKind::Printer || dc->inPage) return -1;
    Bitmap* b = NewBitmap(dc->printWidth, dc->printHeight, 32, false);
    if (!b) return -1;
    std::fill(b->store.begin(), b->store.end(), 0x00FFFFFFu);
    Register(b);
    b->selectedIn = dc;
    dc->st.bitmap = (HBITMAP)b;
    dc->inPage = true;
    dc->changed = true;
    dc->InvalidateClip();
    return 1;
}

int EndPage(HDC hdc) {
    DC* dc = GetDC(hdc);
    if (!dc || dc->kind != DCKind::Printer || !dc->inPage) return -1;
    dc->pages.push_back(dc->st.bitmap);
    if (auto* b = As<Bitmap>(dc->st.bitmap, OBJ_BITMAP)) b->selectedIn = nullptr;
    dc->st.bitmap = nullptr;
    dc->inPage = false;
    dc->changed = true;
    dc->InvalidateClip();
    return 1;
}

int EndDoc(HDC hdc) {
    DC* dc = GetDC(hdc);
    if (!dc || dc->kind != DCKind::Printer) return -1;
    if (dc->inPage) EndPage(hdc);
    PrintTarget* t = dc->target.get();
    if (!t) return 1;
    if (!t->inDoc) return -1;
    t->inDoc = false;
    std::vector<Bitmap*> pages;
    for (size_t i = t->docFirstPage; i < dc->pages.size(); ++i)
        if (auto* b = As<Bitmap>(dc->pages[i], OBJ_BITMAP)) pages.push_back(b);
    // A document without pages is no job.
    if (pages.empty()) return 1;
    if (!SubmitPages(t->printer, t->docName, pages, dc->dpiY, t->copies, &t->printError)) return -1;
    return 1;
}

int AbortDoc(HDC hdc) {
    DC* dc = GetDC(hdc);
    if (!dc || dc->kind != DCKind::Printer) return -1;
    if (dc->inPage) EndPage(hdc);
    // Nothing goes to the printer.
    if (dc->target) dc->target->inDoc = false;
    return 1;
}

std::wstring TavGetPrintError(HDC hdc) {
    DC* dc = GetDC(hdc);
    return dc && dc->target ? dc->target->printError : std::wstring();
}

void TavDiscardPrinterPages(HDC hdc) {
    DC* dc = GetDC(hdc);
    if (!dc) return;
    for (HBITMAP p : dc->pages)
        if (auto* b = As<Bitmap>(p, OBJ_BITMAP)) Destroy(b);
    dc->pages.clear();
    if (dc->target) dc->target->docFirstPage = 0;
}

int TavGetPrinterPageCount(HDC hdc) {
    DC* dc = GetDC(hdc);
    return dc ? (int)dc->pages.size() : 0;
}

HBITMAP TavGetPrinterPage(HDC hdc, int index) {
    DC* dc = GetDC(hdc);
    if (!dc || index < 0 || index >= (int)dc->pages.size()) return nullptr;
    return dc->pages[(size_t)index];
}

// ---------------------------------------------------------------- state
int SaveDC(HDC hdc) {
    DC* dc = GetDC(hdc);
    if (!dc) return 0;
    dc->changed = true;
    RefState(dc->st);
    dc->saved.push_back(dc->st);
    return (int)dc->saved.size();
}

BOOL RestoreDC(HDC hdc, int saved) {
    DC* dc = GetDC(hdc);
    if (!dc) return FALSE;
    int n = (int)dc->saved.size();
    int target = saved < 0 ? n + saved + 1 : saved;
    if (target < 1 || target > n) return FALSE;
    dc->changed = true;
    // The bitmaps of the states dropped, let go once the state is back; a
    // few kept in place, more in a list.
    HBITMAP near[4] = {dc->st.bitmap};
    size_t nearCount = 1;
    std::vector<HBITMAP> far;
    UnrefState(dc->st);
    while ((int)dc->saved.size() > target) {
        if (nearCount < std::size(near)) near[nearCount++] = dc->saved.back().bitmap;
        else far.push_back(dc->saved.back().bitmap);
        UnrefState(dc->saved.back());
        dc->saved.pop_back();
    }
    dc->st = std::move(dc->saved.back());
    dc->saved.pop_back();
    // The restored state keeps the references its saving took.
    if (auto* b = As<Bitmap>(dc->st.bitmap, OBJ_BITMAP)) b->selectedIn = b->stock ? nullptr : dc;
    for (size_t i = 0; i < nearCount; ++i) DropBitmapIfUnused(dc, near[i]);
    for (HBITMAP b : far) DropBitmapIfUnused(dc, b);
    dc->InvalidateClip();
    return TRUE;
}

#define DC_GETSET(Type, Name, field, failValue)       \
    Type Set##Name(HDC hdc, Type v) {                \
        DC* dc = GetDC(hdc);                          \
        if (!dc) return failValue;                    \
        Type old = dc->st.field;                      \
        dc->st.field = v;                             \
        dc->changed = true;                           \
        return old;                                   \
    }                                                 \
    Type Get##Name(HDC hdc) {                         \
        DC* dc = GetDC(hdc);                          \
        return dc ? dc->st.field : failValue;         \
    }

DC_GETSET(COLORREF, TextColor, textColor, CLR_INVALID)
DC_GETSET(COLORREF, BkColor, bkColor, CLR_INVALID)
DC_GETSET(COLORREF, DCBrushColor, dcBrushColor, CLR_INVALID)
DC_GETSET(COLORREF, DCPenColor, dcPenColor, CLR_INVALID)
#undef DC_GETSET

#define DC_GETSET_CHECKED(Name, field, lo, hi)        \
    int Set##Name(HDC hdc, int v) {                   \
        DC* dc = GetDC(hdc);                          \
        if (!dc || v < (lo) || v > (hi)) return 0;    \
        int old = dc->st.field;                       \
        dc->st.field = v;                             \
        dc->changed = true;                           \
        return old;                                   \
    }                                                 \
    int Get##Name(HDC hdc) {                          \
        DC* dc = GetDC(hdc);                          \
        return dc ? dc->st.field : 0;                 \
    }

DC_GETSET_CHECKED(BkMode, bkMode, TRANSPARENT, OPAQUE)
DC_GETSET_CHECKED(ROP2, rop2, R2_BLACK, R2_WHITE)
DC_GETSET_CHECKED(StretchBltMode, stretchMode, BLACKONWHITE, HALFTONE)
DC_GETSET_CHECKED(PolyFillMode, polyFillMode, ALTERNATE, WINDING)
DC_GETSET_CHECKED(ArcDirection, arcDirection, AD_COUNTERCLOCKWISE, AD_CLOCKWISE)
DC_GETSET_CHECKED(GraphicsMode, graphicsMode, GM_COMPATIBLE, GM_ADVANCED)
#undef DC_GETSET_CHECKED

UINT SetTextAlign(HDC hdc, UINT align) {
    DC* dc = GetDC(hdc);
    if (!dc) return GDI_ERROR;
    UINT old = dc->st.textAlign;
    dc->st.textAlign = align;
    dc->changed = true;
    return old;
}

UINT GetTextAlign(HDC hdc) {
    DC* dc = GetDC(hdc);
    return dc ? dc->st.textAlign : GDI_ERROR;
}

int SetTextCharacterExtra(HDC hdc, int extra) {
    DC* dc = GetDC(hdc);
    if (!dc) return (int)0x80000000;
    int old = dc->st.charExtra;
    dc->st.charExtra = extra;
    dc->changed = true;
    return old;
}

int GetTextCharacterExtra(HDC hdc) {
    DC* dc = GetDC(hdc);
    return dc ? dc->st.charExtra : (int)0x80000000;
}

DWORD SetLayout(HDC hdc, DWORD layout) {
    DC* dc = GetDC(hdc);
    if (!dc) return GDI_ERROR;
    DWORD old = dc->st.layout;
    dc->st.layout = layout;
    dc->changed = true;
    return old;
}

DWORD GetLayout(HDC hdc) {
    DC* dc = GetDC(hdc);
    return dc ? dc->st.layout : GDI_ERROR;
}

BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT old) {
    DC* dc = GetDC(hdc);
    if (!dc) return FALSE;
    if (old) *old = dc->st.brushOrg;
    dc->st.brushOrg = POINT{x, y};
    dc->changed = true;
    return TRUE;
}

BOOL GetBrushOrgEx(HDC hdc, LPPOINT pt) {
    DC* dc = GetDC(hdc);
    if (!dc || !pt) return FALSE;
    *pt = dc->st.brushOrg;
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT pt) {
    DC* dc = GetDC(hdc);
    if (!dc || !pt) return FALSE;
    *pt = dc->st.curPos;
    return TRUE;
}

UINT SetBoundsRect(HDC hdc, const RECT* rc, UINT flags) {
    DC* dc = GetDC(hdc);
    if (!dc) return 0;
    UINT old = (dc->boundsOn ? DCB_ENABLE : DCB_DISABLE) | (IsRectEmpty(&dc->bounds) ? DCB_RESET : DCB_SET);
    dc->changed = true;
    if (flags & DCB_RESET) SetRectEmpty(&dc->bounds);
    if ((flags & DCB_ACCUMULATE) && rc) UnionRect(&dc->bounds, &dc->bounds, rc);
    if (flags & DCB_ENABLE) dc->boundsOn = true;
    if (flags & DCB_DISABLE) dc->boundsOn = false;
    return old;
}

UINT GetBoundsRect(HDC hdc, LPRECT rc, UINT flags) {
    DC* dc = GetDC(hdc);
    if (!dc || !rc) return 0;
    *rc = dc->bounds;
    UINT r = IsRectEmpty(&dc->bounds) ? DCB_RESET : DCB_SET;
    if (flags & DCB_RESET) SetRectEmpty(&dc->bounds);
    return r;
}

BOOL GdiFlush() { return TRUE; }
BOOL CancelDC(HDC hdc) { return GetDC(hdc) != nullptr; }

// ---------------------------------------------------------------- mapping
int SetMapMode(HDC hdc, int mode) {
    DC* dc = GetDC(hdc);
    if (!dc || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
    int old = dc->st.mapMode;
    dc->st.mapMode = mode;
    dc->changed = true;
    int dx = dc->dpiX, dy = dc->dpiY;
    switch (mode) {
    case MM_TEXT:
        dc->st.windowExt = SIZE{1, 1};
        dc->st.viewportExt = SIZE{1, 1};
        break;
    case MM_LOMETRIC:
        dc->st.windowExt = SIZE{254, 254};
        dc->st.viewportExt = SIZE{dx, -dy};
        break;
    case MM_HIMETRIC:
        dc->st.windowExt = SIZE{2540, 2540};
        dc->st.viewportExt = SIZE{dx, -dy};
        break;
    case MM_LOENGLISH:
        dc->st.windowExt = SIZE{100, 100};
        dc->st.viewportExt = SIZE{dx, -dy};
        break;
    case MM_HIENGLISH:
        dc->st.windowExt = SIZE{1000, 1000};
        dc->st.viewportExt = SIZE{dx, -dy};
        break;
    case MM_TWIPS:
        dc->st.windowExt = SIZE{1440, 1440};
        dc->st.viewportExt = SIZE{dx, -dy};
        break;
    default:
        break;  // isotropic and anisotropic keep the extents they have
    }
    return old;
}

int GetMapMode(HDC hdc) {
    DC* dc = GetDC(hdc);
    return dc ? dc->st.mapMode : 0;
}

namespace {
BOOL SetPt(HDC hdc, POINT DCState::*field, int x, int y, LPPOINT old, bool offset) {
    DC* dc = GetDC(hdc);
    if (!dc) return FALSE;
    POINT& p = dc->st.*field;
    if (old) *old = p;
    dc->changed = true;
    if (offset) {
        p.x += x;
        p.y += y;
    } else {
        p = POINT{x, y};
    }
    return TRUE;
}
BOOL GetPt(HDC hdc, POINT DCState::*field, LPPOINT out) {
    DC* dc = GetDC(hdc);
    if (!dc || !out) return FALSE;
    *out = dc->st.*field;
    return TRUE;
}

void FixIsotropic(DC* dc) {
    if (dc->st.mapMode != MM_ISOTROPIC) return;
    // Both axes get the smaller scale, keeping the viewport's signs.
    SIZE& w = dc->st.windowExt;
    SIZE& v = dc->st.viewportExt;
    if (!w.cx || !w.cy) return;
    double sx = std::abs((double)v.cx / w.cx), sy = std::abs((double)v.cy / w.cy);
    if (sx > sy)
        v.cx = (LONG)std::lround(std::abs((double)w.cx) * sy) * (v.cx < 0 ? -1 : 1);
    else if (sy > sx)
        v.cy = (LONG)std::lround(std::abs((double)w.cy) * sx) * (v.cy < 0 ? -1 : 1);
}

BOOL SetExt(HDC hdc, SIZE DCState::*field, int cx, int cy, LPSIZE old) {
    DC* dc = GetDC(hdc);
    if (!dc) return FALSE;
    SIZE& s = dc->st.*field;
    if (old) *old = s;
    if (dc->st.mapMode != MM_ISOTROPIC && dc->st.mapMode != MM_ANISOTROPIC) return TRUE;
    if (cx == 0 || cy == 0) return FALSE;
    dc->changed = true;
    s = SIZE{cx, cy};
    FixIsotropic(dc);
    return TRUE;
}
}  // namespace

BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old) { return SetPt(hdc, &DCState::windowOrg, x, y, old, false); }
BOOL GetWindowOrgEx(HDC hdc, LPPOINT pt) { return GetPt(hdc, &DCState::windowOrg, pt); }
BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT old) { return SetPt(hdc, &DCState::windowOrg, dx, dy, old, true); }
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old) { return SetPt(hdc, &DCState::viewportOrg, x, y, old, false); }
BOOL GetViewportOrgEx(HDC hdc, LPPOINT pt) { return GetPt(hdc, &DCState::viewportOrg, pt); }
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT old) {
    return SetPt(hdc, &DCState::viewportOrg, dx, dy, old, true);
}
BOOL SetWindowExtEx(HDC hdc, int cx, int cy, LPSIZE old) { return SetExt(hdc, &DCState::windowExt, cx, cy, old); }
BOOL SetViewportExtEx(HDC hdc, int cx, int cy, LPSIZE old) { return SetExt(hdc, &DCState::viewportExt, cx, cy, old); }
BOOL GetWindowExtEx(HDC hdc, LPSIZE s) {
    DC* dc = GetDC(hdc);
    if (!dc || !s) return FALSE;
    *s = dc->st.windowExt;
    return TRUE;
}
BOOL GetViewportExtEx(HDC hdc, LPSIZE s) {
    DC* dc = GetDC(hdc);
    if (!dc || !s) return FALSE;
    *s = dc->st.viewportExt;
    return TRUE;
}
BOOL ScaleWindowExtEx(HDC hdc, int xn, int xd, int yn, int yd, LPSIZE old) {
    DC* dc = GetDC(hdc);
    if (!dc || !xd || !yd) return FALSE;
    SIZE s = dc->st.windowExt;
    return SetWindowExtEx(hdc, MulDiv(s.cx, xn, xd), MulDiv(s.cy, yn, yd), old);
}
BOOL ScaleViewportExtEx(HDC hdc, int xn, int xd, int yn, int yd, LPSIZE old) {
    DC* dc = GetDC(hdc);
    if (!dc || !xd || !yd) return FALSE;
    SIZE s = dc->st.viewportExt;
    return SetViewportExtEx(hdc, MulDiv(s.cx, xn, xd), MulDiv(s.cy, yn, yd), old);
}

BOOL LPtoDP(HDC hdc, LPPOINT pts, int count) {
    DC* dc = GetDC(hdc);
    if (!dc || (!pts && count)) return FALSE;
    for (int i = 0; i < count; ++i) pts[i] = dc->ToDeviceNoOrg(pts[i].x, pts[i].y);
    return TRUE;
}

BOOL DPtoLP(HDC hdc, LPPOINT pts, int count) {
    DC* dc = GetDC(hdc);
    if (!dc || (!pts && count)) return FALSE;
    for (int i = 0; i < count; ++i) pts[i] = dc->ToLogical(pts[i].x, pts[i].y);
    return TRUE;
}

BOOL GetDCOrgEx(HDC hdc, LPPOINT pt) {
    DC* dc = GetDC(hdc);
    if (!dc || !pt) return FALSE;
    *pt = dc->dcOrg;
    return TRUE;
}

// ---------------------------------------------------------------- clipping
namespace {
// The area a DC can draw on, in device coordinates before the DC origin.
std::vector<RECT> DeviceArea(DC* dc) {
    std::vector<RECT> a;
    if (dc->visRgn) {
        a = *dc->visRgn;
    } else if (Bitmap* t = dc->Target()) {
        a = rgn::FromRect(RECT{0, 0, t->width, t->height});
    } else {
        a = rgn::FromRect(RECT{0, 0, dc->horzRes, dc->vertRes});
    }
    rgn::Offset(a, -dc->dcOrg.x, -dc->dcOrg.y);
    return a;
}

// A clip region between the caller's and the device's x axis: under a
// right-to-left layout it is mirrored about the mirror width.
std::vector<RECT> MirrorClip(DC* dc, const std::vector<RECT>& r) {
    if (!dc->Mirrored()) return r;
    const int width = dc->MirrorWidth();
    std::vector<RECT> out;
    for (const RECT& rc : r) out = rgn::Combine(out, rgn::FromRect(RECT{width - rc.right, rc.top, width - rc.left, rc.bottom}), RGN_OR);
    return out;
}

int ClipComplexity(DC* dc) {
    const auto& c = dc->Clip();
    return c.empty() ? NULLREGION : c.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

RECT DeviceRectOf(DC* dc, int l, int t, int r, int b) {
    POINT a = dc->ToDeviceNoOrg(l, t), c = dc->ToDeviceNoOrg(r, b);
    return RECT{std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)};
}
}  // namespace

int ExtSelectClipRgn(HDC hdc, HRGN h, int mode) {
    DC* dc = GetDC(hdc);
    if (!dc) return ERROR;
    dc->changed = true;
    if (!h) {
        if (mode != RGN_COPY) return ERROR;
        dc->st.clip.reset();
    } else {
        auto* r = As<Region>(h, OBJ_REGION);
        if (!r || mode < RGN_AND || mode > RGN_COPY) return ERROR;
        if (mode == RGN_COPY) {
            dc->st.clip = MirrorClip(dc, r->rects);
        } else {
            std::vector<RECT> cur = dc->st.clip ? *dc->st.clip : DeviceArea(dc);
            dc->st.clip = rgn::Combine(cur, MirrorClip(dc, r->rects), mode);
        }
    }
    dc->InvalidateClip();
    return ClipComplexity(dc);
}

int SelectClipRgn(HDC hdc, HRGN h) { return ExtSelectClipRgn(hdc, h, RGN_COPY); }

namespace {
// The clip region kept to a rectangle in device coordinates, or less it.
// The region cut is the clip region, else the visible area (read in place,
// not copied). Where the effective clip is known, it is cut the same way
// on the surface: surface, visible region and clip region meet as before.
// The working list is kept per thread: a cut allocates only for a DC that
// had no clip region.
int CutClip(DC* dc, const RECT& rc, bool exclude) {
    thread_local std::vector<RECT> next, whole;
    dc->changed = true;
    const bool had = dc->st.clip.has_value();
    const std::vector<RECT>* from = had ? &*dc->st.clip : nullptr;
    int dx = 0, dy = 0;
    if (!from) {
        dx = -dc->dcOrg.x;
        dy = -dc->dcOrg.y;
        if (dc->visRgn) {
            from = &*dc->visRgn;
        } else {
            Bitmap* t = dc->Target();
            const RECT area = t ? RECT{0, 0, t->width, t->height} : RECT{0, 0, dc->horzRes, dc->vertRes};
            whole.clear();
            if (!IsRectEmpty(&area)) whole.push_back(area);
            from = &whole;
        }
    }
    if (!exclude) {
        rgn::MovedAndClipped(*from, dx, dy, rc, next);
    } else if (!rgn::MovedLessRect(*from, dx, dy, rc, next)) {
        std::vector<RECT> moved = *from;
        rgn::Offset(moved, dx, dy);
        next = rgn::Combine(moved, rgn::FromRect(rc), RGN_DIFF);
    }
    if (had) dc->st.clip->assign(next.begin(), next.end());
    else dc->st.clip = next;
    Bitmap* t = dc->Target();
    if (dc->clipValid) {
        RECT onSurface = rc;
        OffsetRect(&onSurface, dc->dcOrg.x, dc->dcOrg.y);
        if (!exclude) {
            rgn::MovedAndClipped(dc->clipCache, 0, 0, onSurface, next);
        } else if (!rgn::MovedLessRect(dc->clipCache, 0, 0, onSurface, next)) {
            dc->InvalidateClip();
            return ClipComplexity(dc);
        }
        dc->clipCache.assign(next.begin(), next.end());
    } else if (!had && t) {
        // A cut from the visible area lies inside the visible region: the
        // effective clip is the region on the surface.
        rgn::MovedAndClipped(*dc->st.clip, dc->dcOrg.x, dc->dcOrg.y, RECT{0, 0, t->width, t->height}, dc->clipCache);
        dc->clipValid = true;
    }
    return ClipComplexity(dc);
}
}  // namespace

int IntersectClipRect(HDC hdc, int l, int t, int r, int b) {
    DC* dc = GetDC(hdc);
    if (!dc) return ERROR;
    return CutClip(dc, DeviceRectOf(dc, l, t, r, b), false);
}

int ExcludeClipRect(HDC hdc, int l, int t, int r, int b) {
    DC* dc = GetDC(hdc);
    if (!dc) return ERROR;
    return CutClip(dc, DeviceRectOf(dc, l, t, r, b), true);
}

int OffsetClipRgn(HDC hdc, int dx, int dy) {
    DC* dc = GetDC(hdc);
    if (!dc) return ERROR;
    dc->changed = true;
    if (dc->st.clip) rgn::Offset(*dc->st.clip, dc->Mirrored() ? -dc->ScaleX(dx) : dc->ScaleX(dx), dc->ScaleY(dy));
    dc->InvalidateClip();
    return ClipComplexity(dc);
}

int GetClipBox(HDC hdc, LPRECT rc) {
    DC* dc = GetDC(hdc);
    if (!dc || !rc) return ERROR;
    if (dc->kind == DCKind::Info) {
        std::vector<RECT> a = DeviceArea(dc);
        if (dc->st.clip) a = rgn::Combine(a, *dc->st.clip, RGN_AND);
        RECT b = rgn::Box(a);
        POINT p0 = dc->ToLogical(b.left, b.top), p1 = dc->ToLogical(b.right, b.bottom);
        *rc = RECT{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::max(p0.x, p1.x), std::max(p0.y, p1.y)};
        return a.empty() ? NULLREGION : a.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
    }
    const auto& c = dc->Clip();
    if (c.empty()) {
        SetRectEmpty(rc);
        return NULLREGION;
    }
    RECT b = rgn::Box(c);
    OffsetRect(&b, -dc->dcOrg.x, -dc->dcOrg.y);
    POINT p0 = dc->ToLogical(b.left, b.top), p1 = dc->ToLogical(b.right, b.bottom);
    *rc = RECT{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::max(p0.x, p1.x), std::max(p0.y, p1.y)};
    return c.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

int GetClipRgn(HDC hdc, HRGN h) {
    DC* dc = GetDC(hdc);
    auto* r = As<Region>(h, OBJ_REGION);
    if (!dc || !r) return -1;
    if (!dc->st.clip) return 0;
    r->rects = MirrorClip(dc, *dc->st.clip);
    return 1;
}

BOOL PtVisible(HDC hdc, int x, int y) {
    DC* dc = GetDC(hdc);
    if (!dc) return -1;
    POINT p = dc->ToDevicePixel(x, y);
    return rgn::Contains(dc->Clip(), p.x, p.y);
}

BOOL RectVisible(HDC hdc, const RECT* rc) {
    DC* dc = GetDC(hdc);
    if (!dc || !rc) return FALSE;
    RECT d = DeviceRectOf(dc, rc->left, rc->top, rc->right, rc->bottom);
    OffsetRect(&d, dc->dcOrg.x, dc->dcOrg.y);
    return rgn::Intersects(dc->Clip(), d);
}

// ---------------------------------------------------------------- objects in DCs
namespace {
// The DC last selected into on this thread. A memory DC that takes a bitmap
// in and out between drawing calls shares its slot of the handle memo with
// the handles drawn with; remembered here, it is found live in line. It
// holds while the removals counted for its slot have not moved.
constinit thread_local live::Memo t_selectDC{nullptr, 0};

DC* SelectTarget(HDC h) {
    if (!h) return nullptr;
    const uint64_t removals = live::g_removals[live::SlotOf(h)].load(std::memory_order_acquire);
    if (t_selectDC.handle != h || t_selectDC.removals != removals) {
        if (!GetDC(h)) return nullptr;
        t_selectDC = live::Memo{h, removals};
    }
    // A live handle of a DC stays a DC until it is removed.
    return static_cast<DC*>(static_cast<Object*>(static_cast<void*>(h)));
}
}  // namespace

namespace {
// The bitmap b, held by another DC, taken from it for a selection elsewhere:
// only from a DC that lends it and holds it in no saved state.
bool TakeFromLender(Bitmap* b) {
    DC* holder = b->selectedIn;
    if (!holder->lendsBitmap || !holder->saved.empty()) return false;
    holder->st.bitmap = holder->defaultBitmap;
    holder->changed = true;
    holder->InvalidateClip();
    b->selectedIn = nullptr;
    return true;
}
}  // namespace

BOOL TavLendSelectedBitmap(HDC hdc, BOOL lend) {
    DC* dc = GetDC(hdc);
    if (!dc || dc->kind != DCKind::Memory) return FALSE;
    dc->lendsBitmap = lend != FALSE;
    return TRUE;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h) {
    DC* dc = SelectTarget(hdc);
    Object* o = Lookup(h);
    if (!dc || !o) return nullptr;
    auto swap = [&](auto& slot) -> HGDIOBJ {
        using H = std::remove_reference_t<decltype(slot)>;
        HGDIOBJ old = (HGDIOBJ)slot;
        if (old == h) return old;
        dc->changed = true;
        AddRef(o);
        slot = (H)h;
        if (Object* oo = Lookup(old)) Release(oo);
        return old;
    };
    switch (o->type) {
    case OBJ_PEN:
    case OBJ_EXTPEN:
        return swap(dc->st.pen);
    case OBJ_BRUSH:
        return swap(dc->st.brush);
    case OBJ_FONT:
        return swap(dc->st.font);
    case OBJ_REGION:
        return (HGDIOBJ)(intptr_t)SelectClipRgn(hdc, (HRGN)h);
    case OBJ_BITMAP: {
        if (dc->kind != DCKind::Memory) return nullptr;
        auto* b = static_cast<Bitmap*>(o);
        HBITMAP old = dc->st.bitmap;
        if ((HBITMAP)h == old) return old;
        if (b->stock) {
            // The screen's surface is stock; other stock bitmaps (a DC's
            // default one) go into any number of DCs.
            if (IsScreenBitmap(b)) return nullptr;
        } else {
            if (b->selectedIn && b->selectedIn != dc && !TakeFromLender(b)) return nullptr;
            b->selectedIn = dc;
        }
        dc->changed = true;
        dc->st.bitmap = (HBITMAP)h;
        // The old bitmap leaves the DC unless a saved state still holds it
        // (the default bitmap is stock: no DC holds it as its own).
        if (old && old != dc->defaultBitmap && (dc->saved.empty() || !BitmapUsedBy(dc, old))) {
            // Looked up in line: the call costs as much as the look-up.
            if (Object* oo = IsLive(old) ? static_cast<Object*>(static_cast<void*>(old)) : nullptr;
                oo && oo->type == OBJ_BITMAP) {
                auto* ob = static_cast<Bitmap*>(oo);
                if (ob->selectedIn == dc) ob->selectedIn = nullptr;
            }
        }
        if (!dc->st.clip && !dc->visRgn) {
            // Unclipped, the DC reaches its whole bitmap: set now, as a
            // bitmap selected in turn with another is drawn on at once.
            auto& c = dc->clipCache;
            if (b->width > 0 && b->height > 0) {
                if (c.size() == 1) c.front() = RECT{0, 0, b->width, b->height};
                else c.assign(1, RECT{0, 0, b->width, b->height});
            } else {
                c.clear();
            }
            dc->clipValid = true;
        } else {
            dc->InvalidateClip();
        }
        return old;
    }
    default:
        return nullptr;
    }
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
    DC* dc = GetDC(hdc);
    if (!dc) return nullptr;
    switch (type) {
    case OBJ_PEN:
    case OBJ_EXTPEN: return dc->st.pen;
    case OBJ_BRUSH: return dc->st.brush;
    case OBJ_FONT: return dc->st.font;
    case OBJ_PAL: return dc->st.palette;
    case OBJ_BITMAP: return dc->kind == DCKind::Screen ? (HGDIOBJ)GetScreenBitmap() : dc->st.bitmap;
    default: return nullptr;
    }
}

HPALETTE SelectPalette(HDC hdc, HPALETTE pal, BOOL forceBackground) {
    DC* dc = GetDC(hdc);
    auto* p = As<Palette>(pal, OBJ_PAL);
    if (!dc || !p) return nullptr;
    HPALETTE old = dc->st.palette;
    dc->changed = true;
    dc->paletteBackground = forceBackground != FALSE;
    if (old == pal) return old;
    AddRef(p);
    dc->st.palette = pal;
    if (Object* o = Lookup(old)) Release(o);
    return old;
}

namespace {
TAVPALETTECHANGED g_paletteChanged = nullptr;
}  // namespace

void TavSetPaletteChangedListener(TAVPALETTECHANGED listener) { g_paletteChanged = listener; }

UINT RealizePalette(HDC hdc) {
    DC* dc = GetDC(hdc);
    if (!dc) return GDI_ERROR;
    auto* p = As<Palette>(dc->st.palette, OBJ_PAL);
    if (!p || p->stock) return 0;
    // Only a device of a palette places colours into the system palette;
    // elsewhere every entry maps as it is.
    const bool printer = dc->kind == DCKind::Printer;
    if (dc->bitsPixel > 8 || printer) return (UINT)p->entries.size();
    const UINT placed = RealizeIntoSystemPalette(p, dc->paletteBackground);
    // The system palette changed: the windows hear of it.
    if (placed > 0 && g_paletteChanged != nullptr) g_paletteChanged(hdc);
    return placed;
}

COLORREF GetNearestColor(HDC hdc, COLORREF c) {
    DC* dc = GetDC(hdc);
    if (!dc) return CLR_INVALID;
    const COLORREF device = ToColorRef(DevicePixel(dc, c));
    // A screen of a palette shows the nearest colour it holds.
    if (dc->bitsPixel <= 8 && dc->kind != DCKind::Printer) return NearestSystemColor(device);
    return device;
}

// ---------------------------------------------------------------- capabilities
int GetDeviceCaps(HDC hdc, int index) {
    DC* dc = GetDC(hdc);
    if (!dc) return 0;
    bool printer = dc->kind == DCKind::Printer || (dc->kind == DCKind::Info && dc->printWidth > 0);
    int w = dc->horzRes, h = dc->vertRes;
    switch (index) {
    case DRIVERVERSION: return 0x4000;
    case TECHNOLOGY: return printer ? DT_RASPRINTER : DT_RASDISPLAY;
    case HORZSIZE: return (int)std::lround(w * 25.4 / dc->dpiX);
    case VERTSIZE: return (int)std::lround(h * 25.4 / dc->dpiY);
    case HORZRES: return w;
    case VERTRES: return h;
    case DESKTOPHORZRES: return w;
    case DESKTOPVERTRES: return h;
    case BITSPIXEL: return dc->bitsPixel;
    case PLANES: return 1;
    case NUMBRUSHES:
    case NUMPENS: return -1;
    case NUMMARKERS:
    case NUMFONTS: return 0;
    case NUMCOLORS: return dc->bitsPixel <= 8 ? 20 : -1;
    case PDEVICESIZE: return 0;
    case CURVECAPS: return 0xFF;
    case LINECAPS: return 0xFE;
    case POLYGONALCAPS: return 0xFF;
    case TEXTCAPS: return 0x7FFF;
    case CLIPCAPS: return 1;
    case RASTERCAPS: {
        int r = RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT |
                RC_FLOODFILL | RC_STRETCHDIB;
        if (dc->bitsPixel <= 8 && !printer) r |= RC_PALETTE;
        return r;
    }
    case ASPECTX:
    case ASPECTY: return 36;
    case ASPECTXY: return 51;
    case LOGPIXELSX: return dc->dpiX;
    case LOGPIXELSY: return dc->dpiY;
    case SIZEPALETTE: return dc->bitsPixel <= 8 ? 256 : 0;
    case NUMRESERVED: return dc->bitsPixel <= 8 ? 20 : 0;
    case COLORRES: return dc->bitsPixel <= 8 ? 18 : 24;
    case PHYSICALWIDTH: return printer ? w : 0;
    case PHYSICALHEIGHT: return printer ? h : 0;
    case PHYSICALOFFSETX:
    case PHYSICALOFFSETY:
    case SCALINGFACTORX:
    case SCALINGFACTORY: return 0;
    case VREFRESH: return printer ? 0 : 60;
    case BLTALIGNMENT: return 0;
    case SHADEBLENDCAPS:
        return SB_CONST_ALPHA | SB_PIXEL_ALPHA | SB_PREMULT_ALPHA | SB_GRAD_RECT | SB_GRAD_TRI;
    case COLORMGMTCAPS: return 0;
    default: return 0;
    }
}
