// The object table, stock objects, pens, brushes, palettes, system colours
// and the generic object calls (GetObject, SelectObject, DeleteObject).
#include "gdi_internal.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <deque>
#include <mutex>
#include <unordered_set>
#include <vector>

namespace tgdi {

namespace {
// Guards the handle set, the spare entries and the quarantine, and the removal counters are raised
// under it too. It is not recursive, so nothing called while it is held may look up, register or
// destroy an object by way of the table.
std::mutex& TableLock() {
    static std::mutex m;
    return m;
}
using HandleSet = std::unordered_set<const void*>;
HandleSet& Table() {
    // Allocated once and not freed, so the table can still be used by code that runs during static
    // destruction.
    static auto* t = new HandleSet;
    return *t;
}
// Entries of freed objects serve the next objects made, so that making and
// freeing a region or a DC allocates no table entry. Under TableLock().
constexpr size_t kSpareEntries = 256;
// Holds set nodes taken out of the table with extract(). A node keeps its own allocation, so
// putting it back with a new value needs no new one.
std::vector<HandleSet::node_type>& SpareEntries() {
    static auto* v = new std::vector<HandleSet::node_type>;
    return *v;
}
// Freed objects' memory, oldest first. Under TableLock().
std::deque<void*>& Quarantine() {
    static auto* q = new std::deque<void*>;
    return *q;
}
}  // namespace

namespace live {
// One counter per slot, raised by Destroy(). A memo holds good while the count stored with it
// equals the current one. Handles that share a slot share the counter, so destroying a neighbour
// also outdates a memo; that costs a table lookup, not a wrong answer.
std::atomic<uint64_t> g_removals[kMemoSlots];
// Per thread, so reading it needs no lock. Each slot keeps its latest handle and the one before
// it, so two live objects that fall into the same slot do not keep pushing each other out.
constinit thread_local Memo t_memo[kMemoSlots][2] = {};
}  // namespace live

namespace {
// Puts h first and moves the former first entry to second place. If h is already first, just its
// count is refreshed and the second entry survives: with A, B in the slot, remembering A leaves A,
// B, while remembering C gives C, A.
void Remember(size_t slot, const void* h, uint64_t removals) {
    live::Memo* m = live::t_memo[slot];
    if (m[0].handle != h) m[1] = m[0];
    m[0] = live::Memo{h, removals};
}
}  // namespace

// Makes the object's address a live handle. Call it once the object is filled in, because from
// here on other threads can find it.
void Register(Object* o) {
    std::lock_guard<std::mutex> g(TableLock());
    auto& spare = SpareEntries();
    if (spare.empty()) {
        Table().insert(o);
    } else {
        HandleSet::node_type entry = std::move(spare.back());
        spare.pop_back();
        // The value of a set node may be changed only while the node is outside the set, since its
        // place there depends on the hash.
        entry.value() = o;
        Table().insert(std::move(entry));
    }
    // The thread that makes an object is the one that uses it next.
    const size_t slot = live::SlotOf(o);
    // Relaxed order is enough, because Destroy() raises the counter under the same lock that is
    // held here.
    Remember(slot, o, live::g_removals[slot].load(std::memory_order_relaxed));
}

// Tests the second memo entry against the caller's count and then falls back to the table under
// the lock. A handle found there is remembered, so that the thread's next test of it can do
// without the lock.
bool live::IsLiveElsewhere(const void* h, size_t slot, uint64_t removals) {
    if (t_memo[slot][1].handle == h && t_memo[slot][1].removals == removals) return true;
    std::lock_guard<std::mutex> g(TableLock());
    if (!Table().count(h)) return false;
    // Reads the counter afresh instead of storing `removals`: another thread may have destroyed
    // something in this slot since the caller read it. The value read under the lock is the one
    // that matches the table lookup just made.
    Remember(slot, h, g_removals[slot].load(std::memory_order_relaxed));
    return true;
}

namespace {
// DCs come and go with every paint. Their memory serves later DCs, the
// longest freed first and only once enough others are waiting, instead of
// going back to the allocator.
constexpr size_t kDCMemoryKept = 1024;
std::mutex& DCMemoryLock() {
    static std::mutex m;
    return m;
}
std::deque<void*>& DCMemory() {
    static auto* q = new std::deque<void*>;
    return *q;
}
}  // namespace

// Returns raw memory whose former object has already been destructed, so the caller has to
// construct a new one in it. Null means too few blocks are waiting: with 1024 queued nothing is
// handed out, with 1025 the oldest goes and 1024 stay. An address therefore comes back only after
// many later DCs were freed.
void* TakeDCMemory() {
    std::lock_guard<std::mutex> g(DCMemoryLock());
    auto& q = DCMemory();
    if (q.size() <= kDCMemoryKept) return nullptr;
    void* p = q.front();
    q.pop_front();
    return p;
}

// Handles are the objects' addresses. So that a stale handle does not name
// a newer object at once, freed objects keep their memory for a while.
void Destroy(Object* o) {
    {
        // The handle leaves the table before the object is torn down, so a lookup from now on
        // fails instead of finding a half-destroyed object.
        std::lock_guard<std::mutex> g(TableLock());
        // extract() removes the entry even when 256 spares are already held; the node is then
        // freed as `entry` goes out of scope.
        if (auto entry = Table().extract(o); !entry.empty() && SpareEntries().size() < kSpareEntries)
            SpareEntries().push_back(std::move(entry));
        // Outdates the memos of this slot in all threads. Without it a thread that had remembered
        // the handle would go on taking it for live without asking the table.
        live::g_removals[live::SlotOf(o)].fetch_add(1, std::memory_order_release);
    }
    // Runs after the lock is released and before the destructor, while the object's fields are
    // still intact.
    TavGdiHandleDeleted(o);
    // Read now because the type is gone once the destructor has run, and it decides which queue
    // gets the memory.
    const bool dc = o->type == OBJ_DC || o->type == OBJ_MEMDC;
    o->~Object();
    if (dc) {
        std::lock_guard<std::mutex> g(DCMemoryLock());
        DCMemory().push_back(o);
        return;
    }
    // Stays null until the queue holds more than 16384 blocks, and deleting null does nothing.
    // From then on each block added pushes out the oldest, which is freed after the lock is
    // released.
    void* oldest = nullptr;
    {
        std::lock_guard<std::mutex> g(TableLock());
        auto& quarantine = Quarantine();
        quarantine.push_back(o);
        if (quarantine.size() > 16384) {
            oldest = quarantine.front();
            quarantine.pop_front();
        }
    }
    ::operator delete(oldest);
}

void AddRef(Object* o) {
    if (o) ++o->refs;
}

// Reaching zero does not by itself end an object: it dies here only if DeleteObject() was called
// while it was in use. Otherwise it stays live and can be used again. Stock objects are left
// alone.
void Release(Object* o) {
    if (!o || o->stock) return;
    if (--o->refs <= 0) {
        // Keeps a surplus release from leaving a negative count. From -1 the next AddRef() would
        // give 0, and DeleteObject() would then destroy an object that is in use.
        o->refs = 0;
        if (o->deletePending) Destroy(o);
    }
}

RECT Region::Box() const { return rgn::Box(rects); }

// ---------------------------------------------------------------- system colours
namespace {
// Both arrays go by the system colour index, 0 to 30, and a brush's colour must stay equal to the
// entry beside it.
struct SysColors {
    COLORREF colors[31];
    Brush* brushes[31];
};

// Built on first use and kept for good; the initialisation of a static local is thread-safe, so
// the first callers may come from several threads.
SysColors& Sys() {
    static SysColors* s = [] {
        auto* p = new SysColors;
        // The highlight (menus, selections) is the blue dark enough for
        // its white text to read at 4.5:1.
        static const COLORREF defaults[31] = {
            RGB(200, 200, 200), RGB(0, 0, 0),       RGB(153, 180, 209), RGB(191, 205, 219), RGB(240, 240, 240),
            RGB(255, 255, 255), RGB(100, 100, 100), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),
            RGB(180, 180, 180), RGB(244, 247, 252), RGB(171, 171, 171), RGB(0, 116, 232),   RGB(255, 255, 255),
            RGB(240, 240, 240), RGB(160, 160, 160), RGB(109, 109, 109), RGB(0, 0, 0),       RGB(67, 78, 84),
            RGB(255, 255, 255), RGB(105, 105, 105), RGB(227, 227, 227), RGB(0, 0, 0),       RGB(255, 255, 225),
            RGB(181, 181, 181), RGB(0, 102, 204),   RGB(185, 209, 234), RGB(215, 228, 242), RGB(0, 116, 232),
            RGB(240, 240, 240)};
        for (int i = 0; i < 31; ++i) {
            p->colors[i] = defaults[i];
            auto* b = new Brush;
            b->type = OBJ_BRUSH;
            // Marked as stock so that callers may pass the brush to DeleteObject() and get TRUE
            // while it stays alive.
            b->stock = true;
            b->style = BS_SOLID;
            b->color = defaults[i];
            b->sysColor = i;
            Register(b);
            p->brushes[i] = b;
        }
        return p;
    }();
    return *s;
}
}  // namespace

// ---------------------------------------------------------------- stock objects
LOGFONTW StockFontLogFont(int index) {
    LOGFONTW lf{};
    // The structure was zeroed and at most LF_FACESIZE - 1 characters are copied, so the name
    // stays terminated.
    auto face = [&](const wchar_t* f) { wcsncpy(lf.lfFaceName, f, LF_FACESIZE - 1); };
    switch (index) {
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
        lf.lfHeight = 16;
        lf.lfWeight = FW_BOLD;
        lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
        face(L"System");
        break;
    case OEM_FIXED_FONT:
        lf.lfHeight = 12;
        lf.lfWidth = 8;
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = OEM_CHARSET;
        lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
        face(L"Terminal");
        break;
    case ANSI_FIXED_FONT:
        lf.lfHeight = 12;
        lf.lfWidth = 9;
        lf.lfWeight = FW_NORMAL;
        lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
        face(L"Courier");
        break;
    case SYSTEM_FIXED_FONT:
        lf.lfHeight = 15;
        lf.lfWidth = 8;
        lf.lfWeight = FW_NORMAL;
        lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
        face(L"Fixedsys");
        break;
    case ANSI_VAR_FONT:
        lf.lfHeight = 12;
        lf.lfWidth = 9;
        lf.lfWeight = FW_NORMAL;
        lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
        face(L"MS Sans Serif");
        break;
    // Also serves as the answer for an index not listed above. The negative height asks for the
    // character height without internal leading: 8 points at 96 dpi are 8 * 96 / 72 = 10.7,
    // rounded to 11 pixels.
    default:  // DEFAULT_GUI_FONT
        lf.lfHeight = -11;
        lf.lfWeight = FW_NORMAL;
        lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
        face(L"MS Shell Dlg");
        break;
    }
    return lf;
}

namespace {
// Filled once by MakeStock(). An index that no object is made for stays null, and Stock() passes
// that null on.
Object* g_stock[STOCK_LAST + 1];

void MakeStock() {
    auto brush = [](COLORREF c, UINT style = BS_SOLID) {
        auto* b = new Brush;
        b->type = OBJ_BRUSH;
        b->style = style;
        b->color = c;
        return b;
    };
    auto pen = [](COLORREF c, int style = PS_SOLID) {
        auto* p = new Pen;
        p->type = OBJ_PEN;
        p->style = (DWORD)style;
        p->color = c;
        return p;
    };
    g_stock[WHITE_BRUSH] = brush(RGB(255, 255, 255));
    g_stock[LTGRAY_BRUSH] = brush(RGB(192, 192, 192));
    g_stock[GRAY_BRUSH] = brush(RGB(128, 128, 128));
    g_stock[DKGRAY_BRUSH] = brush(RGB(64, 64, 64));
    g_stock[BLACK_BRUSH] = brush(RGB(0, 0, 0));
    g_stock[NULL_BRUSH] = brush(0, BS_NULL);
    g_stock[WHITE_PEN] = pen(RGB(255, 255, 255));
    g_stock[BLACK_PEN] = pen(RGB(0, 0, 0));
    g_stock[NULL_PEN] = pen(0, PS_NULL);
    for (int f : {OEM_FIXED_FONT, ANSI_FIXED_FONT, ANSI_VAR_FONT, SYSTEM_FONT, DEVICE_DEFAULT_FONT, SYSTEM_FIXED_FONT,
                  DEFAULT_GUI_FONT}) {
        auto* font = new Font;
        font->type = OBJ_FONT;
        font->lf = StockFontLogFont(f);
        g_stock[f] = font;
    }
    auto* pal = new Palette;
    pal->type = OBJ_PAL;
    // The order matters: the first ten colours are the system palette's entries 0-9 and the last
    // ten its entries 246-255. SystemPaletteEntry() and CreateHalftonePalette() rely on this
    // split.
    static const BYTE sys20[20][3] = {
        {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
        {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
        {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
        {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
    for (auto& e : sys20) pal->entries.push_back(PALETTEENTRY{e[0], e[1], e[2], 0});
    g_stock[DEFAULT_PALETTE] = pal;
    auto* dcb = brush(RGB(255, 255, 255));
    // The flag tells this brush from WHITE_BRUSH, which has the same style and colour.
    dcb->dcBrush = true;
    g_stock[DC_BRUSH] = dcb;
    auto* dcp = pen(RGB(0, 0, 0));
    dcp->dcPen = true;
    g_stock[DC_PEN] = dcp;
    // Marking and registering come last and in one place, so an object added above needs nothing
    // more than its slot in the array. The null test skips unused indexes.
    for (auto* o : g_stock) {
        if (!o) continue;
        o->stock = true;
        Register(o);
    }
}

// The first call makes the whole set, whatever index it asks for, and concurrent callers wait
// until it is complete. An index out of range gives null.
Object* Stock(int index) {
    static std::once_flag once;
    std::call_once(once, MakeStock);
    if (index < 0 || index > STOCK_LAST) return nullptr;
    return g_stock[index];
}
}  // namespace

}  // namespace tgdi

using namespace tgdi;

// ---------------------------------------------------------------- system colours
DWORD GetSysColor(int index) {
    // An unknown index gives 0, which a caller cannot tell from black.
    if (index < 0 || index > 30) return 0;
    return Sys().colors[index];
}

HBRUSH GetSysColorBrush(int index) {
    if (index < 0 || index > 30) return nullptr;
    return (HBRUSH)Sys().brushes[index];
}

// Indexes outside 0-30 are skipped without failing the call, so the valid ones in the same list
// still take effect.
BOOL SetSysColors(int count, const INT* indexes, const COLORREF* colors) {
    if (count < 0 || (count > 0 && (!indexes || !colors))) return FALSE;
    auto& s = Sys();
    for (int i = 0; i < count; ++i) {
        int k = indexes[i];
        if (k < 0 || k > 30) continue;
        s.colors[k] = colors[i] & 0x00FFFFFF;
        // The brush is changed in place and not replaced, so handles handed out earlier by
        // GetSysColorBrush() take on the new colour.
        s.brushes[k]->color = s.colors[k];
    }
    return TRUE;
}

HGDIOBJ GetStockObject(int index) { return (HGDIOBJ)Stock(index); }

// ---------------------------------------------------------------- pens
HPEN CreatePen(int style, int width, COLORREF color) {
    int s = style & PS_STYLE_MASK;
    // Refuses PS_USERSTYLE and PS_ALTERNATE, which come after PS_INSIDEFRAME and can be had
    // through ExtCreatePen() alone.
    if (s > PS_INSIDEFRAME) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto* p = new Pen;
    p->type = OBJ_PEN;
    p->style = (DWORD)s;
    p->width = width < 0 ? 0 : width;
    p->color = color;
    Register(p);
    return (HPEN)p;
}

HPEN CreatePenIndirect(const LOGPEN* lp) {
    if (!lp) return nullptr;
    // The y part of the width is ignored, and GetObjectW() reports it as 0.
    return CreatePen((int)lp->lopnStyle, lp->lopnWidth.x, lp->lopnColor);
}

HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* lb, DWORD styleCount, const DWORD* styles) {
    if (!lb) return nullptr;
    DWORD s = style & PS_STYLE_MASK;
    bool geometric = (style & PS_TYPE_MASK) == PS_GEOMETRIC;
    // A pen that is not geometric is cosmetic, and those are one pixel wide by definition.
    if (!geometric && width != 1) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (s == PS_ALTERNATE && geometric) return nullptr;
    if (s == PS_USERSTYLE && (styleCount == 0 || styleCount > 16 || !styles)) return nullptr;
    auto* p = new Pen;
    p->type = OBJ_EXTPEN;
    p->extended = true;
    // Keeps the whole style word with its type, end cap and join bits, where CreatePen() stores
    // the line style alone. Code reading it has to apply PS_STYLE_MASK first.
    p->style = style;
    p->width = (int)width;
    p->color = lb->lbColor;
    p->brushStyle = lb->lbStyle;
    p->hatch = lb->lbHatch;
    // The dash lengths are copied, so the caller's array need not outlive the call.
    if (s == PS_USERSTYLE) p->userStyle.assign(styles, styles + styleCount);
    Register(p);
    return (HPEN)p;
}

// ---------------------------------------------------------------- brushes
namespace tgdi {
// Copies a bitmap's pixels for a pattern brush.
bool CopyPattern(HBITMAP h, Brush* b);
// Decodes a packed DIB for a DIB pattern brush.
bool DecodePackedDib(const void* packed, UINT usage, std::vector<uint32_t>& out, int& w, int& h);
}  // namespace tgdi

HBRUSH CreateSolidBrush(COLORREF color) {
    auto* b = new Brush;
    b->type = OBJ_BRUSH;
    b->style = BS_SOLID;
    b->color = color;
    Register(b);
    return (HBRUSH)b;
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return nullptr;
    auto* b = new Brush;
    b->type = OBJ_BRUSH;
    b->style = BS_HATCHED;
    b->color = color;
    b->hatch = (ULONG_PTR)hatch;
    Register(b);
    return (HBRUSH)b;
}

// The brush is registered only after the pattern was taken over. On failure its handle was not yet
// known to anyone, so a plain delete is enough and Destroy() is not needed.
HBRUSH CreatePatternBrush(HBITMAP bmp) {
    auto* b = new Brush;
    b->type = OBJ_BRUSH;
    b->style = BS_PATTERN;
    if (!CopyPattern(bmp, b)) {
        delete b;
        return nullptr;
    }
    // Kept so that GetObjectW() can report the handle in lbHatch.
    b->patBitmap = bmp;
    Register(b);
    return (HBRUSH)b;
}

HBRUSH CreateDIBPatternBrushPt(const void* packedDib, UINT usage) {
    if (!packedDib) return nullptr;
    auto* b = new Brush;
    b->type = OBJ_BRUSH;
    b->style = BS_DIBPATTERN;
    // For this style the colour field carries the colour table usage, matching lbColor in a
    // LOGBRUSH, where CreateBrushIndirect() reads it from.
    b->color = usage;
    if (!DecodePackedDib(packedDib, usage, b->pat, b->patW, b->patH)) {
        delete b;
        return nullptr;
    }
    Register(b);
    return (HBRUSH)b;
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
    if (!lb) return nullptr;
    // The style decides what lbHatch holds: a hatch number, a bitmap handle or the address of a
    // packed DIB. A style not listed gives null.
    switch (lb->lbStyle) {
    case BS_SOLID:
        return CreateSolidBrush(lb->lbColor);
    case BS_HATCHED:
        return CreateHatchBrush((int)lb->lbHatch, lb->lbColor);
    case BS_NULL: {
        auto* b = new Brush;
        b->type = OBJ_BRUSH;
        b->style = BS_NULL;
        Register(b);
        return (HBRUSH)b;
    }
    case BS_PATTERN:
    case BS_PATTERN8X8:
        return CreatePatternBrush((HBITMAP)lb->lbHatch);
    case BS_DIBPATTERNPT:
    case BS_DIBPATTERN8X8:
        return CreateDIBPatternBrushPt((const void*)lb->lbHatch, (UINT)lb->lbColor);
    default:
        return nullptr;
    }
}

// ---------------------------------------------------------------- palettes
HPALETTE CreatePalette(const LOGPALETTE* lp) {
    if (!lp || lp->palVersion != 0x300 || lp->palNumEntries == 0) return nullptr;
    auto* p = new Palette;
    p->type = OBJ_PAL;
    // LOGPALETTE declares a single entry, so the caller's block must really extend to
    // palNumEntries of them.
    p->entries.assign(lp->palPalEntry, lp->palPalEntry + lp->palNumEntries);
    Register(p);
    return (HPALETTE)p;
}

// Gives 10 + 216 + 10 = 236 entries, with the static colours at both ends as in the system
// palette. Cube levels are 51 apart, so level 5 is 255, and the colour (r, g, b) sits at 10 + 36r
// + 6g + b. The DC is not looked at.
HPALETTE CreateHalftonePalette(HDC) {
    // The 6x6x6 colour cube plus the 20 static colours.
    std::vector<PALETTEENTRY> e;
    auto* def = static_cast<Palette*>(Stock(DEFAULT_PALETTE));
    for (int i = 0; i < 10; ++i) e.push_back(def->entries[i]);
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b) e.push_back(PALETTEENTRY{(BYTE)(r * 51), (BYTE)(g * 51), (BYTE)(b * 51), 0});
    for (int i = 10; i < 20; ++i) e.push_back(def->entries[i]);
    auto* p = new Palette;
    p->type = OBJ_PAL;
    p->entries = std::move(e);
    Register(p);
    return (HPALETTE)p;
}

UINT GetPaletteEntries(HPALETTE pal, UINT start, UINT count, LPPALETTEENTRY entries) {
    auto* p = As<Palette>(pal, OBJ_PAL);
    if (!p) return 0;
    UINT n = (UINT)p->entries.size();
    // Without a buffer the call is a query for the size, and `start` and `count` do not matter.
    if (!entries) return n;
    if (start >= n) return 0;
    // Written as a subtraction because start + count could wrap round; start < n holds here, so n
    // - start cannot. With 256 entries, start 250 and count 10 give 6.
    if (count > n - start) count = n - start;
    for (UINT i = 0; i < count; ++i) entries[i] = p->entries[start + i];
    return count;
}

UINT SetPaletteEntries(HPALETTE pal, UINT start, UINT count, const PALETTEENTRY* entries) {
    auto* p = As<Palette>(pal, OBJ_PAL);
    // The stock palette is refused because the static colours of the system palette are read from
    // it.
    if (!p || !entries || p->stock) return 0;
    UINT n = (UINT)p->entries.size();
    if (start >= n) return 0;
    if (count > n - start) count = n - start;
    for (UINT i = 0; i < count; ++i) p->entries[start + i] = entries[i];
    return count;
}

BOOL AnimatePalette(HPALETTE pal, UINT start, UINT count, const PALETTEENTRY* entries) {
    auto* p = As<Palette>(pal, OBJ_PAL);
    if (!p || !entries) return FALSE;
    for (UINT i = 0; i < count && start + i < p->entries.size(); ++i)
        if (p->entries[start + i].peFlags & PC_RESERVED) p->entries[start + i] = entries[i];
    return TRUE;
}

BOOL ResizePalette(HPALETTE pal, UINT count) {
    auto* p = As<Palette>(pal, OBJ_PAL);
    if (!p || p->stock || count == 0) return FALSE;
    // Growing adds black entries without flags and keeps the old ones; shrinking cuts off the
    // tail.
    p->entries.resize(count, PALETTEENTRY{0, 0, 0, 0});
    return TRUE;
}

UINT GetNearestPaletteIndex(HPALETTE pal, COLORREF color) {
    auto* p = As<Palette>(pal, OBJ_PAL);
    if (!p || p->entries.empty()) return CLR_INVALID;
    int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    UINT best = 0;
    // Above the largest possible distance, 3 * 255 * 255 = 195075, so the first entry is accepted
    // whatever its colour. The strict comparison below lets the lowest index win a tie.
    long bestD = 1L << 30;
    for (UINT i = 0; i < p->entries.size(); ++i) {
        const auto& e = p->entries[i];
        long d = (long)(e.peRed - r) * (e.peRed - r) + (long)(e.peGreen - g) * (e.peGreen - g) +
                 (long)(e.peBlue - b) * (e.peBlue - b);
        if (d < bestD) {
            bestD = d;
            best = i;
            if (d == 0) break;
        }
    }
    return best;
}

namespace tgdi {
namespace {
constexpr UINT kSysPaletteSize = 256;
constexpr UINT kSysStaticLow = 10;    // entries 0-9 are static
constexpr UINT kSysStaticHigh = 246;  // and 246-255
// Entries 10-245 alone are used here; the static ones are read from the default stock palette.
// `placed` tells a black that was put there from a slot that is still free.
struct SystemPaletteState {
    PALETTEENTRY entries[kSysPaletteSize] = {};
    bool placed[kSysPaletteSize] = {};
};
SystemPaletteState& SysPalette() {
    static SystemPaletteState state;
    return state;
}
bool ScreenHasPalette() {
    // The screen is asked anew on each call, so a change of colour depth takes effect at the next
    // use of the palette.
    int w = 0, h = 0, bpp = 32, dpi = 96;
    TavGetScreenSettings(&w, &h, &bpp, &dpi);
    return bpp <= 8;
}
// Forgets the placed entries once the screen has more than 8 bits.
bool SysPaletteInUse() {
    // Not a pure test: on a deeper screen it clears the state, so a later return to 8 bits starts
    // with the slots 10-245 free.
    if (ScreenHasPalette()) return true;
    SysPalette() = SystemPaletteState{};
    return false;
}
bool SameColour(const PALETTEENTRY& a, const PALETTEENTRY& b) {
    return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue;
}
}  // namespace

PALETTEENTRY SystemPaletteEntry(UINT i) {
    auto* def = static_cast<Palette*>(Stock(DEFAULT_PALETTE));
    if (i < kSysStaticLow) return def->entries[i];
    // Maps 246-255 onto the default palette's entries 10-19: 246 - 236 = 10 and 255 - 236 = 19.
    if (i >= kSysStaticHigh && i < kSysPaletteSize) return def->entries[i - (kSysStaticHigh - kSysStaticLow)];
    // The range test must come first, as it protects the index into `placed`. Free slots read as
    // black.
    if (i >= kSysPaletteSize || !SysPaletteInUse() || !SysPalette().placed[i]) return PALETTEENTRY{0, 0, 0, 0};
    return SysPalette().entries[i];
}

// Adds the palette's missing colours to the shared slots 10-245 and returns how many entries were
// written. That is 0 if the colours were all there already, and also for the stock palette or a
// screen without a palette.
UINT RealizeIntoSystemPalette(const Palette* pal, bool background) {
    if (pal == nullptr || pal->stock || !SysPaletteInUse()) return 0;
    SystemPaletteState& sys = SysPalette();
    // Also sees colours placed earlier in this same call, so a colour that occurs twice in the
    // palette takes one slot.
    auto present = [&](const PALETTEENTRY& e) {
        for (UINT i = 0; i < kSysPaletteSize; ++i) {
            const bool staticEntry = i < kSysStaticLow || i >= kSysStaticHigh;
            if ((staticEntry || sys.placed[i]) && SameColour(SystemPaletteEntry(i), e)) return true;
        }
        return false;
    };
    auto wanted = [&](const PALETTEENTRY& e) {
        for (const PALETTEENTRY& mine : pal->entries)
            if (SameColour(mine, e)) return true;
        return false;
    };
    UINT placedNow = 0;
    for (const PALETTEENTRY& e : pal->entries) {
        if (present(e)) continue;
        UINT slot = kSysPaletteSize;
        // Takes the lowest free slot. The loop after it runs its course only if none was free and
        // the palette is the foreground one; a slot filled during this call holds a wanted colour,
        // so it is not taken again.
        for (UINT i = kSysStaticLow; i < kSysStaticHigh && slot == kSysPaletteSize; ++i)
            if (!sys.placed[i]) slot = i;
        // The foreground palette takes back entries whose colours it does
        // not use.
        for (UINT i = kSysStaticLow; background == false && i < kSysStaticHigh && slot == kSysPaletteSize; ++i)
            if (!wanted(sys.entries[i])) slot = i;
        if (slot == kSysPaletteSize) break;  // full: the rest maps to the nearest
        sys.entries[slot] = PALETTEENTRY{e.peRed, e.peGreen, e.peBlue, 0};
        sys.placed[slot] = true;
        ++placedNow;
    }
    return placedNow;
}

COLORREF NearestSystemColor(COLORREF color) {
    const int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    // Negative means no candidate yet. The static entries take part on any screen, so on a
    // true-colour one the result is the nearest of those 20 colours.
    long best = -1;
    COLORREF found = color & 0x00FFFFFF;
    for (UINT i = 0; i < kSysPaletteSize; ++i) {
        const bool staticEntry = i < kSysStaticLow || i >= kSysStaticHigh;
        // Free slots are passed over, or their filler black would count as a candidate.
        if (!staticEntry && !(SysPaletteInUse() && SysPalette().placed[i])) continue;
        const PALETTEENTRY e = SystemPaletteEntry(i);
        const long d = (long)(e.peRed - r) * (e.peRed - r) + (long)(e.peGreen - g) * (e.peGreen - g) +
                       (long)(e.peBlue - b) * (e.peBlue - b);
        if (best < 0 || d < best) {
            best = d;
            found = RGB(e.peRed, e.peGreen, e.peBlue);
        }
    }
    return found;
}
}  // namespace tgdi

UINT GetSystemPaletteEntries(HDC hdc, UINT start, UINT count, LPPALETTEENTRY entries) {
    // A true-colour screen has no system palette unless asked about the
    // static colours; answer those.
    auto* def = static_cast<Palette*>(Stock(DEFAULT_PALETTE));
    if (!entries) return 256;
    (void)def;
    UINT done = 0;
    // Output starts at entries[0] whatever `start` is, and stops at index 255: start 250 with
    // count 10 writes 6 entries.
    for (UINT i = start; i < start + count && i < 256; ++i, ++done) entries[done] = SystemPaletteEntry(i);
    return done;
}

// ---------------------------------------------------------------- generic calls
DWORD GetObjectType(HGDIOBJ h) {
    Object* o = Lookup(h);
    // Types from kObjIcon up live in the same table but are answered like a dead handle;
    // DeleteObject() refuses them as well.
    if (!o || o->type >= kObjIcon) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return o->type;
}

int GetObjectW(HGDIOBJ h, int size, LPVOID out) {
    Object* o = Lookup(h);
    if (!o) return 0;
    // Without a buffer it returns the size needed; otherwise it copies what fits and returns the
    // bytes written, 0 for a size of zero or less. Cases that must not hand out a partial
    // structure test the size before calling it.
    auto put = [&](const void* src, int full) -> int {
        if (!out) return full;
        int n = size < full ? size : full;
        if (n <= 0) return 0;
        memcpy(out, src, (size_t)n);
        return n;
    };
    switch (o->type) {
    case OBJ_PEN: {
        auto* p = static_cast<Pen*>(o);
        LOGPEN lp;
        lp.lopnStyle = p->style;
        lp.lopnWidth.x = p->width;
        lp.lopnWidth.y = 0;
        lp.lopnColor = p->color;
        if (out && size < (int)sizeof(LOGPEN)) return 0;
        return put(&lp, sizeof(LOGPEN));
    }
    case OBJ_EXTPEN: {
        auto* p = static_cast<Pen*>(o);
        size_t n = p->userStyle.size();
        // Room for at least one style entry, since EXTLOGPEN declares one. The size reported
        // further down counts the real entries: three dashes add 12 bytes, none adds nothing.
        size_t full = offsetof(EXTLOGPEN, elpStyleEntry) + (n ? n : 1) * sizeof(DWORD);
        std::vector<unsigned char> buf(full);
        auto* e = reinterpret_cast<EXTLOGPEN*>(buf.data());
        e->elpPenStyle = p->style;
        e->elpWidth = (DWORD)p->width;
        e->elpBrushStyle = p->brushStyle;
        e->elpColor = p->color;
        e->elpHatch = p->hatch;
        e->elpNumEntries = (DWORD)n;
        for (size_t i = 0; i < n; ++i) e->elpStyleEntry[i] = p->userStyle[i];
        int f = (int)(offsetof(EXTLOGPEN, elpStyleEntry) + n * sizeof(DWORD));
        if (out && size < f) return 0;
        return put(e, f);
    }
    case OBJ_BRUSH: {
        auto* b = static_cast<Brush*>(o);
        LOGBRUSH lb;
        lb.lbStyle = b->style;
        lb.lbColor = b->style == BS_PATTERN ? 0 : b->color;
        // A pattern brush answers with the bitmap it was made from, and its colour has no meaning
        // and reads as 0.
        lb.lbHatch = b->style == BS_PATTERN ? (ULONG_PTR)b->patBitmap : b->hatch;
        if (b->style == BS_NULL) lb.lbColor = 0;
        if (out && size < (int)sizeof(LOGBRUSH)) return 0;
        return put(&lb, sizeof(LOGBRUSH));
    }
    case OBJ_FONT:
        // No size test here, so a short buffer receives the leading part of the LOGFONTW.
        return put(&static_cast<Font*>(o)->lf, sizeof(LOGFONTW));
    case OBJ_PAL: {
        WORD n = (WORD)static_cast<Palette*>(o)->entries.size();
        if (out && size < (int)sizeof(WORD)) return 0;
        return put(&n, sizeof(WORD));
    }
    case OBJ_BITMAP: {
        auto* b = static_cast<Bitmap*>(o);
        DIBSECTION ds{};
        ds.dsBm.bmType = 0;
        ds.dsBm.bmWidth = b->width;
        ds.dsBm.bmHeight = b->height;
        ds.dsBm.bmPlanes = 1;
        ds.dsBm.bmBitsPixel = (WORD)(b->mono ? 1 : b->bpp);
        if (b->dib) {
            ds.dsBm.bmWidthBytes = b->bitsStride;
            ds.dsBm.bmBits = b->bits;
        } else {
            // Rows are rounded up to whole 16-bit words: 10 pixels at 1 bit give (10 + 15) / 16 *
            // 2 = 2 bytes, 3 pixels at 24 bits give (72 + 15) / 16 * 2 = 10.
            ds.dsBm.bmWidthBytes = ((b->width * ds.dsBm.bmBitsPixel + 15) / 16) * 2;
            ds.dsBm.bmBits = nullptr;
        }
        // The long form is given only to a caller whose buffer can hold it. A size query or a
        // smaller buffer gets the plain BITMAP, for DIB sections too.
        if (b->dib && out && size >= (int)sizeof(DIBSECTION)) {
            ds.dsBmih.biSize = sizeof(BITMAPINFOHEADER);
            ds.dsBmih.biWidth = b->width;
            // A negative height is how a BITMAPINFOHEADER says that the top row comes first.
            ds.dsBmih.biHeight = b->topDown ? -b->height : b->height;
            ds.dsBmih.biPlanes = 1;
            ds.dsBmih.biBitCount = (WORD)b->bpp;
            ds.dsBmih.biCompression = b->compression;
            ds.dsBmih.biSizeImage = (DWORD)(b->bitsStride * b->height);
            ds.dsBmih.biXPelsPerMeter = b->xPelsPerMeter;
            ds.dsBmih.biYPelsPerMeter = b->yPelsPerMeter;
            ds.dsBmih.biClrUsed = (DWORD)b->colors.size();
            ds.dsBmih.biClrImportant = 0;
            for (int i = 0; i < 3; ++i) ds.dsBitfields[i] = b->masks[i];
            ds.dshSection = b->section;
            ds.dsOffset = b->offset;
            return put(&ds, sizeof(DIBSECTION));
        }
        if (out && size < (int)sizeof(BITMAP)) return 0;
        return put(&ds.dsBm, sizeof(BITMAP));
    }
    default:
        return 0;
    }
}

// Changes nothing; the result just tells whether the handle is live.
BOOL UnrealizeObject(HGDIOBJ h) { return Lookup(h) != nullptr; }

BOOL DeleteObject(HGDIOBJ h) {
    Object* o = Lookup(h);
    if (!o) return FALSE;
    if (o->type == OBJ_DC || o->type == OBJ_MEMDC || o->type >= kObjIcon) return FALSE;
    // Reports success without doing anything, so callers need not know whether a brush or pen they
    // delete is a stock one.
    if (o->stock) return TRUE;
    // A bitmap selected into a DC is refused outright, while other objects in use are marked below
    // and go later.
    if (o->type == OBJ_BITMAP && static_cast<Bitmap*>(o)->selectedIn) return FALSE;
    if (o->refs > 0) {
        // The object stays in the table and its handle stays valid until the last Release()
        // destroys it.
        o->deletePending = true;
        return TRUE;
    }
    Destroy(o);
    return TRUE;
}
