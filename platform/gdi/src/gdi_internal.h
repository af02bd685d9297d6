// Internals of the drawing layer shared by its sources: the object table,
// bitmaps and their 32-bit pixel views, regions, the DC object and the
// primitives that other parts of the layer (text, images) draw with.
//
// Pixels: every surface is seen as rows of 32-bit values 0xAARRGGBB (bytes
// B, G, R, A in memory). A COLORREF is 0x00BBGGRR; ToPixel/ToColorRef convert.
#pragma once

#include "gdi/wingdi.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tgdi {

// ---------------------------------------------------------------- colours
inline uint32_t ToPixel(COLORREF c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline COLORREF ToColorRef(uint32_t p) {
    return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}
// Monochrome surfaces hold only these two values.
constexpr uint32_t kMonoBlack = 0x00000000u;
constexpr uint32_t kMonoWhite = 0x00FFFFFFu;
// The nearest of black and white.
inline uint32_t ToMono(uint32_t p) {
    unsigned s = ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
    return s >= 384 ? kMonoWhite : kMonoBlack;
}

// ---------------------------------------------------------------- objects
// Every handle points at one of these. The table knows the live ones, so a
// stale or foreign handle is refused instead of followed.
struct Object {
    DWORD type = 0;         // OBJ_* (or kObjIcon / kObjImageList)
    bool stock = false;     // stock objects are never deleted
    int refs = 0;           // selections in DCs (saved states included)
    bool deletePending = false;
    virtual ~Object() = default;
};
constexpr DWORD kObjIcon = 0x100;

void Register(Object* o);          // adds to the table

// Each thread remembers the handles it found live, two to a slot, so that
// two handles used in turn that share a slot do not push each other out. A
// handle found live stays live until it leaves the table, so a remembered
// handle holds while the removals counted for its slot have not moved
// (changed only under the table's lock). The last one found is checked in
// line; the rest goes to the table.
namespace live {
constexpr size_t kMemoSlots = 256;
struct Memo {
    const void* handle;
    uint64_t removals;
};
extern std::atomic<uint64_t> g_removals[kMemoSlots];
extern constinit thread_local Memo t_memo[kMemoSlots][2];
inline size_t SlotOf(const void* h) {
    const auto a = reinterpret_cast<uintptr_t>(h);
    return ((a >> 4) ^ (a >> 12)) % kMemoSlots;
}
bool IsLiveElsewhere(const void* h, size_t slot, uint64_t removals);
}  // namespace live

inline bool IsLive(const void* h) {
    if (!h) return false;
    const size_t slot = live::SlotOf(h);
    const uint64_t removals = live::g_removals[slot].load(std::memory_order_acquire);
    const live::Memo& m = live::t_memo[slot][0];
    if (m.handle == h && m.removals == removals) return true;
    return live::IsLiveElsewhere(h, slot, removals);
}
// A live object of the type (0 = any; a pen asked for takes an extended
// pen, a DC a memory DC), else null.
inline Object* Lookup(const void* h, DWORD type = 0) {
    if (!IsLive(h)) return nullptr;
    Object* o = static_cast<Object*>(const_cast<void*>(h));
    if (type == 0 || o->type == type) return o;
    if (type == OBJ_PEN && o->type == OBJ_EXTPEN) return o;
    if (type == OBJ_DC && o->type == OBJ_MEMDC) return o;
    return nullptr;
}
template <class T>
T* As(const void* h, DWORD type) {
    return static_cast<T*>(Lookup(h, type));
}
// Selection references: an object deleted while selected goes when its last
// selection ends.
void AddRef(Object* o);
void Release(Object* o);
// Removes and frees an object (no checks).
void Destroy(Object* o);
// Memory of a freed DC for a new one (sizeof(DC)), or null: allocate.
void* TakeDCMemory();

struct Pen : Object {
    DWORD style = PS_SOLID;  // full style with type, end cap and join
    int width = 0;
    COLORREF color = 0;
    bool extended = false;   // made by ExtCreatePen
    UINT brushStyle = BS_SOLID;
    ULONG_PTR hatch = 0;
    std::vector<DWORD> userStyle;
    bool dcPen = false;      // the DC_PEN stock object
};

struct Brush : Object {
    UINT style = BS_SOLID;
    COLORREF color = 0;
    ULONG_PTR hatch = 0;
    int sysColor = -1;       // system colour brushes follow the colour
    bool dcBrush = false;    // the DC_BRUSH stock object
    // Pattern brushes: a copy of the pattern as 32-bit pixels; mono
    // patterns are drawn in the DC's text (0) and background (1) colours.
    int patW = 0, patH = 0;
    bool patMono = false;
    std::vector<uint32_t> pat;
    HBITMAP patBitmap = nullptr;  // what LOGBRUSH reports
};

struct Palette : Object {
    std::vector<PALETTEENTRY> entries;
};

struct Region : Object {
    // Y-X banded rectangles: sorted by top then left, bands do not overlap,
    // rectangles within a band share top and bottom and do not touch.
    std::vector<RECT> rects;
    RECT Box() const;
    int Complexity() const { return rects.empty() ? NULLREGION : rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION; }
};

// The text engine keeps what it realises for a font here.
struct FontRealization;
struct Font : Object {
    LOGFONTW lf{};
    std::shared_ptr<FontRealization> realized;
};
// The LOGFONT of each stock font (SYSTEM_FONT, DEFAULT_GUI_FONT …).
LOGFONTW StockFontLogFont(int index);

// The 32-bit pixels of a device bitmap. Fresh memory comes zeroed from the
// system, so it is not filled a second time; kept memory is cleared with one
// memset. Large blocks are pages of their own that a child process started
// by fork does not share (it sees them zeroed): painting after a program was
// started copies no page of them.
class PixelStore {
public:
    PixelStore() = default;
    PixelStore(PixelStore&& o) noexcept { Take(o); }
    PixelStore& operator=(PixelStore&& o) noexcept {
        if (this != &o) {
            Release(p_, cap_);
            Take(o);
        }
        return *this;
    }
    PixelStore(const PixelStore&) = delete;
    PixelStore& operator=(const PixelStore&) = delete;
    ~PixelStore() { Release(p_, cap_); }

    uint32_t* data() const { return p_; }
    size_t size() const { return size_; }
    size_t capacity() const { return cap_; }
    bool empty() const { return size_ == 0; }
    uint32_t* begin() const { return p_; }
    uint32_t* end() const { return p_ + size_; }
    uint32_t& operator[](size_t i) const { return p_[i]; }
    // `count` pixels, all zero (or, with `zero` false, of any value). False
    // (and the store unchanged) when no memory is left.
    bool AssignZeroed(size_t count, bool zero = true);
    // `count` pixels: those kept keep their value, new ones are zero.
    bool Resize(size_t count);

private:
    // `count` zeroed pixels, or null; given back with their count.
    static uint32_t* Allocate(size_t count);
    static void Release(uint32_t* p, size_t count);
    void Take(PixelStore& o) {
        p_ = o.p_;
        size_ = o.size_;
        cap_ = o.cap_;
        o.p_ = nullptr;
        o.size_ = o.cap_ = 0;
    }
    uint32_t* p_ = nullptr;
    size_t size_ = 0;
    size_t cap_ = 0;
};

struct Surface;
struct Bitmap : Object {
    int width = 0, height = 0;
    int bpp = 32;             // 1 or 32 for device bitmaps; 1..32 for DIB sections
    bool dib = false;
    bool topDown = false;     // DIB sections
    bool mono = false;        // device-dependent monochrome bitmap
    bool alpha = false;       // the alpha byte is part of the picture (32-bit DIBs)
    // Device bitmaps and non-32-bit DIB sections keep their 32-bit pixels
    // here; 32-bit DIB sections are drawn in their own bits.
    PixelStore store;
    uint8_t* bits = nullptr;  // DIB bits as the application sees them
    int bitsStride = 0;       // bytes per row of `bits` (DWORD aligned)
    bool ownsBits = false;
    size_t bitsAlloc = 0;     // bytes behind `bits` when the bitmap owns them
    HANDLE section = nullptr;
    DWORD offset = 0;
    DWORD compression = BI_RGB;
    DWORD masks[3] = {0, 0, 0};
    std::vector<RGBQUAD> colors;
    LONG xPelsPerMeter = 0, yPelsPerMeter = 0;
    SIZE dimension{0, 0};
    struct DC* selectedIn = nullptr;
    ~Bitmap() override;

    // 32-bit view. For DIB sections that are not 32-bit, Load copies the
    // application's bits into the store and Save writes them back.
    Surface View();
    bool NeedsSync() const { return dib && bpp != 32; }
    void Load(int y0 = 0, int y1 = 1 << 30);  // rows [y0, y1)
    void Save(int y0 = 0, int y1 = 1 << 30);
};

// A 32-bit view of pixels; rows may run bottom-up (negative stride).
struct Surface {
    uint32_t* base = nullptr;  // row 0 (the top row)
    ptrdiff_t stride = 0;      // in pixels
    int width = 0, height = 0;
    bool mono = false;
    bool alpha = false;
    uint32_t* Row(int y) const { return base + (ptrdiff_t)y * stride; }
    bool Valid() const { return base != nullptr && width > 0 && height > 0; }
};

// ---------------------------------------------------------------- DCs
// The printing system's printer a printer DC prints on: the pages of a
// document (from docFirstPage on) go to it at EndDoc.
struct PrintTarget {
    std::wstring printer;
    int paperWidth = 0, paperLength = 0;  // its default paper, tenths of a millimetre
    int copies = 1;
    bool inDoc = false;
    size_t docFirstPage = 0;
    std::wstring docName, printError;
};

enum class DCKind { Memory, Screen, Info, Printer, Window };

struct DCState {
    HPEN pen = nullptr;
    HBRUSH brush = nullptr;
    HFONT font = nullptr;
    HPALETTE palette = nullptr;
    HBITMAP bitmap = nullptr;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    UINT textAlign = TA_LEFT | TA_TOP | TA_NOUPDATECP;
    int stretchMode = BLACKONWHITE;
    int polyFillMode = ALTERNATE;
    int mapMode = MM_TEXT;
    int arcDirection = AD_COUNTERCLOCKWISE;
    int graphicsMode = GM_COMPATIBLE;
    DWORD layout = 0;
    int charExtra = 0;
    POINT brushOrg{0, 0};
    POINT windowOrg{0, 0};
    POINT viewportOrg{0, 0};
    SIZE windowExt{1, 1};
    SIZE viewportExt{1, 1};
    POINT curPos{0, 0};
    COLORREF dcBrushColor = RGB(255, 255, 255);
    COLORREF dcPenColor = RGB(0, 0, 0);
    // The clip region in device coordinates (before the DC origin);
    // none = no clipping beyond the surface.
    std::optional<std::vector<RECT>> clip;
};

// What a window DC's visible region was worked out for: its window, the
// visibility stamp of the window's tree and the kind of DC (its flags).
// A DC given back untouched may be lent again whole while all three hold.
struct SurfaceDCKey {
    const void* window = nullptr;  // none: the DC is not lent again whole
    unsigned long long stamp = 0;
    DWORD kind = 0;
    bool operator==(const SurfaceDCKey&) const = default;
};

struct DC : Object {
    DCKind kind = DCKind::Memory;
    DCState st;
    std::vector<DCState> saved;
    // Window DCs (from the windows layer): where the DC's device origin
    // lies on its surface and the part of the surface it may touch.
    POINT dcOrg{0, 0};
    std::optional<std::vector<RECT>> visRgn;
    // The width a right-to-left layout (LAYOUT_RTL) mirrors about: a
    // window DC's client width; -1 = the selected bitmap's width.
    int mirrorWidth = -1;
    // Device properties.
    int bitsPixel = 32;
    int dpiX = 96, dpiY = 96;
    int horzRes = 0, vertRes = 0;  // 0 = the surface size
    unsigned deviceGeneration = 0;  // g_screenGeneration when they were read
    HBITMAP defaultBitmap = nullptr;  // the 1x1 monochrome bitmap of a new memory DC
    // A memory DC that lends its bitmap (TavLendSelectedBitmap): another DC
    // selecting the bitmap takes it, and this one has its default bitmap again.
    bool lendsBitmap = false;
    // Bounds accumulation.
    bool boundsOn = false;
    bool paletteBackground = false;  // the selected palette is realised in the background
    RECT bounds{0, 0, 0, 0};
    // Printer DCs: finished pages.
    std::vector<HBITMAP> pages;
    bool inPage = false;
    int printWidth = 0, printHeight = 0;
    // A printer of the printing system (none for the page printer).
    std::unique_ptr<PrintTarget> target;
    // DCs the windows layer lends (GetDC, BeginPaint) until ReleaseDC, and
    // the window they belong to.
    enum class Lent : unsigned char { No, Window, Screen } lent = Lent::No;
    // Set by every call that changes the DC's state (selections, colours,
    // modes, mapping, clip, saved states, bounds, current position): a DC
    // without it is still as it was made, and a window DC given back so is
    // kept whole without comparing its state.
    bool changed = false;
    HWND lentTo = nullptr;
    SurfaceDCKey keptAs;  // set by the windows layer on a DC it may lend again whole
    ~DC() override;

    Bitmap* Target() const;  // the selected bitmap (or the screen surface)
    // The effective clip in surface coordinates: surface bounds, visible
    // region and clip region intersected. Cached; Invalidate after changes.
    const std::vector<RECT>& Clip();
    void InvalidateClip() { clipValid = false; }
    // Right-to-left layout: device x runs from the mirror width leftwards.
    bool Mirrored() const { return (st.layout & LAYOUT_RTL) != 0; }
    int MirrorWidth() const;
    // Logical to device (surface) coordinates. Under a right-to-left layout
    // x maps as an edge (W - x), so rectangles keep their exact pixels;
    // ToDevicePixel maps a pixel (column W - 1 - x).
    POINT ToDevice(int x, int y) const;
    POINT ToDevicePixel(int x, int y) const;
    POINT ToDeviceNoOrg(int x, int y) const;  // without dcOrg
    int ScaleX(int dx) const;                  // logical width to device
    int ScaleY(int dy) const;
    bool IsIdentityScale() const;
    // Lengths and points back to logical coordinates.
    POINT ToLogical(int dx, int dy) const;

    std::vector<RECT> clipCache;
    bool clipValid = false;
};

DC* GetDC(HDC h);  // live DC or null

// Access to a DC's pixels for one drawing operation: loads non-32-bit DIB
// bits before and writes them back after.
class SurfaceAccess {
public:
    explicit SurfaceAccess(DC* dc, bool write = true);
    // Only rows [y0, y1) of the surface are touched.
    SurfaceAccess(DC* dc, bool write, int y0, int y1);
    ~SurfaceAccess();
    SurfaceAccess(const SurfaceAccess&) = delete;
    SurfaceAccess& operator=(const SurfaceAccess&) = delete;
    const Surface& operator*() const { return surf; }
    const Surface* operator->() const { return &surf; }
    bool Valid() const { return surf.Valid(); }

private:
    Bitmap* bmp;
    bool write;
    int y0 = 0, y1 = 1 << 30;
    Surface surf;
};

// Colour of a COLORREF as it lands on the DC's surface (palette indexes
// resolved through the selected palette; monochrome surfaces get black or
// white).
uint32_t DevicePixel(DC* dc, COLORREF c);

// ---------------------------------------------------------------- primitives for the text and image parts
// Fills a rectangle given in logical coordinates with a colour, clipped.
void FillLogicalRect(DC* dc, const RECT& rc, COLORREF color);
// Fills a rectangle given in surface coordinates with a colour, clipped.
void FillDeviceRect(DC* dc, const RECT& rc, COLORREF color);
// Blends an 8-bit coverage mask (0 = untouched, 255 = full colour) into the
// DC. (x, y) is the logical position of the mask's top-left pixel; the
// mapping origins, the DC origin and the clip apply; `clip`, when given, is
// a further clip rectangle in logical coordinates. Touched pixels get alpha
// 0, as every drawing call but the blits leaves them.
void BlendCoverage(DC* dc, int x, int y, const uint8_t* mask, int width, int height, int pitch, COLORREF color,
                   const RECT* clip = nullptr);
// The same with the position and clip rectangle already in surface
// coordinates.
void BlendCoverageDevice(DC* dc, int x, int y, const uint8_t* mask, int width, int height, int pitch, COLORREF color,
                         const RECT* clip = nullptr);
// Blends masks of one colour as BlendCoverageDevice does, one after
// another, reaching the surface once for all of them: nothing else may
// draw on the DC while it lives.
class CoverageBlender {
public:
    CoverageBlender(DC* dc, COLORREF color, const RECT* clip);
    CoverageBlender(const CoverageBlender&) = delete;
    CoverageBlender& operator=(const CoverageBlender&) = delete;
    void Blend(int x, int y, const uint8_t* mask, int width, int height, int pitch);

private:
    DC* dc_;
    SurfaceAccess surface_;
    const RECT* clip_;
    uint32_t pixel_ = 0;
};
// Accumulates bounds for SetBoundsRect (surface coordinates).
void AddBounds(DC* dc, const RECT& rc);

// ---------------------------------------------------------------- regions
namespace rgn {
std::vector<RECT> FromRect(const RECT& r);
std::vector<RECT> Combine(const std::vector<RECT>& a, const std::vector<RECT>& b, int mode);
void Offset(std::vector<RECT>& r, int dx, int dy);
// A banded region moved by (dx, dy) and cut to a rectangle, into out (its
// storage reused): the same rectangles as Combine of the moved region and
// the rectangle with RGN_AND.
void MovedAndClipped(const std::vector<RECT>& r, int dx, int dy, const RECT& clip, std::vector<RECT>& out);
// A banded region moved by (dx, dy) less a rectangle, into out (its storage
// reused): the same rectangles as Combine with RGN_DIFF. False, out left
// alone, when the region is not banded.
bool MovedLessRect(const std::vector<RECT>& r, int dx, int dy, const RECT& cut, std::vector<RECT>& out);
// A rectangle less another, into out: the same rectangles, in the same
// order, as Combine of the two with RGN_DIFF, without a region made.
// Answers how many (at most 4).
int RectLessRect(const RECT& a, const RECT& b, RECT out[4]);
bool Contains(const std::vector<RECT>& r, int x, int y);
bool Intersects(const std::vector<RECT>& r, const RECT& rc);
RECT Box(const std::vector<RECT>& r);
// Spans of a polygon set scan-converted, as banded rectangles. A pixel is
// tested at its centre (x + 0.5, y + 0.5: regions), or at its top-left
// corner, the point a 1-pixel stroke plots it for (filled shapes, which so
// meet their own outline without a gap).
enum class Sample { Centres, Corners };
std::vector<RECT> FromPolygons(const POINT* pts, const INT* counts, int polys, int mode,
                               Sample sample = Sample::Centres);
std::vector<RECT> FromEllipse(const RECT& r);
std::vector<RECT> FromRoundRect(const RECT& r, int w, int h);
// Merges rows of spans (one band per row, sorted) into banded form.
std::vector<RECT> FromRows(int top, const std::vector<std::vector<std::pair<int, int>>>& rows);
}  // namespace rgn

// ---------------------------------------------------------------- the system palette
// The 256 entries of an 8-bit screen: the 20 static colours at 0-9 and
// 246-255, between them the colours realised logical palettes placed there.
// Nothing is placed while the screen has more than 8 bits, and changing to
// such a depth forgets what was placed.
// Maps the palette's colours into the system palette; answers how many
// entries it placed anew. A foreground palette may take back entries that
// other palettes placed; a background one only fills free entries.
UINT RealizeIntoSystemPalette(const Palette* pal, bool background);
// Entry i of the system palette (zero where nothing was placed).
PALETTEENTRY SystemPaletteEntry(UINT i);
// The nearest colour of the system palette (static and placed entries).
COLORREF NearestSystemColor(COLORREF color);

// ---------------------------------------------------------------- bitmaps
Bitmap* NewBitmap(int width, int height, int bpp, bool mono);
// A 32-bit device bitmap that holds `from`'s pixels at its top-left and
// zero elsewhere; only that rest is cleared. Not registered.
Bitmap* NewBitmapFrom(Bitmap& from, int width, int height);
Bitmap* GetScreenBitmap();
bool IsScreenBitmap(const Bitmap* b);
// The header of a top-down 32-bit DIB of width x height pixels.
inline BITMAPINFO TopDownDib32(int width, int height) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    return bi;
}
// The bitmap pixel in 32 bits as a blit source reads it (alpha cleared for
// surfaces without alpha).
inline uint32_t SourcePixel(const Surface& s, int x, int y) {
    uint32_t p = s.Row(y)[x];
    return s.alpha ? p : (p & 0x00FFFFFFu);
}

// A DC on a window surface whose visible region is already in banded form
// (as rgn::Combine leaves it), taken over as it is.
HDC NewSurfaceDC(HBITMAP surface, POINT org, std::vector<RECT>&& visible);
// Takes back a DC made by NewSurfaceDC: its selections are let go and its
// handle and memory wait, refused as a DC, for the next NewSurfaceDC.
void ReturnSurfaceDC(DC* dc);

// The type of a window DC waiting for its next use: refused as a DC.
constexpr DWORD kObjIdleDC = 0x1FF;
// Moves with every change of the screen settings.
extern std::atomic<unsigned> g_screenGeneration;
// A DC's device values read from the screen's settings as they are now.
void InitDevice(DC* dc);

// A few DCs given back untouched wait whole (their visible region and clip
// worked out) for the next DC of their window: a window drawn into at every
// step of a drag is lent the same DC again. Plain thread data, read without
// a check that it is made; the thread's end frees the waiting DCs.
constexpr size_t kWholeDCsKept = 4;
extern constinit thread_local DC* t_whole[kWholeDCsKept];
// The window of the DC waiting at each place (null: none), searched
// without reaching the DCs.
extern constinit thread_local const void* t_wholeOf[kWholeDCsKept];
// The window and kind of the DC last lent whole and the place it left,
// while no DC was kept since: a DC of that key given back takes the place
// again without a search (none of its key can have come in meanwhile).
extern constinit thread_local const void* t_wholeLentWindow;
extern constinit thread_local DWORD t_wholeLentKind;
extern constinit thread_local unsigned t_wholeLentPlace;
// KeepSurfaceDC for a DC changed since it was lent or one that finds its
// place by a search.
bool KeepSurfaceDCSearching(DC* dc);
// A kept DC that no longer serves its key: returned.
void DropKeptSurfaceDC(DC* dc);

// Takes back a DC made by NewSurfaceDC with a key (keptAs) whose state is
// still a new window DC's: it waits whole, refused as a DC, for the next
// TakeKeptSurfaceDC of its key on this thread. False: it was not kept (the
// caller returns it).
inline bool KeepSurfaceDC(DC* dc) {
    const void* window = dc->keptAs.window;
    if (!window) return false;
    // Untouched and back at the place it left.
    if (dc->changed || window != t_wholeLentWindow || dc->keptAs.kind != t_wholeLentKind ||
        t_whole[t_wholeLentPlace])
        return KeepSurfaceDCSearching(dc);
    t_wholeLentWindow = nullptr;
    dc->type = kObjIdleDC;
    dc->stock = true;  // never deleted through DeleteObject
    t_whole[t_wholeLentPlace] = dc;
    t_wholeOf[t_wholeLentPlace] = window;
    return true;
}

// Whether a DC kept under a key of its window still serves the key, on
// that surface at that origin.
inline bool ServesKey(const DC* dc, const SurfaceDCKey& key, HBITMAP surface, POINT org) {
    return dc->keptAs.kind == key.kind && dc->keptAs.stamp == key.stamp && dc->st.bitmap == surface &&
           dc->dcOrg.x == org.x && dc->dcOrg.y == org.y;
}

// A DC lent again: its device is the screen's as it is now.
inline void RefreshDevice(DC* dc) {
    if (dc->deviceGeneration != g_screenGeneration.load(std::memory_order_acquire)) InitDevice(dc);
}

// The DC kept for the key on this thread on that surface at that origin,
// lent again as it was (null: none). Kept DCs of the window under another
// stamp or kind go.
inline HDC TakeKeptSurfaceDC(const SurfaceDCKey& key, HBITMAP surface, POINT org) {
    for (unsigned i = 0; i < kWholeDCsKept; ++i) {
        if (t_wholeOf[i] != key.window) continue;
        DC* dc = t_whole[i];
        if (!dc || dc->keptAs.kind != key.kind) continue;
        t_whole[i] = nullptr;
        t_wholeOf[i] = nullptr;
        if (!ServesKey(dc, key, surface, org)) {
            // Worked out for another stamp, surface or place.
            DropKeptSurfaceDC(dc);
            return nullptr;
        }
        dc->type = OBJ_DC;
        dc->stock = false;
        RefreshDevice(dc);
        t_wholeLentWindow = key.window;
        t_wholeLentKind = key.kind;
        t_wholeLentPlace = i;
        return (HDC)dc;
    }
    return nullptr;
}
// An empty list whose memory held the visible region of a DC taken back on
// this thread (none kept: a new list), for the next visible region.
std::vector<RECT> TakeRectStorage();

}  // namespace tgdi

// Called when a handle is deleted, so the class wrappers forget it.
void TavGdiHandleDeleted(HGDIOBJ h);
