// The class library's drawing classes (the text members of CDC and CFont
// live with the text engine).
#include "gdi/afxgdi.h"

#include "compose.h"

#include <mutex>
#include <unordered_map>

// Wraps GDI objects, device contexts and image lists in C++ objects, and keeps one locked table
// from handle to wrapper. Creation goes through Attach, which records the object as the handle's
// permanent wrapper; Detach takes that entry out, and the delete functions detach before they
// destroy the handle. FromHandle searches the same table and makes a temporary wrapper if the
// handle has none, which is how SelectObject can return the previous object as a pointer. Much of
// the rest passes arguments on to the system call, turning wrappers into handles and out
// parameters into return values.
IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CPalette, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)
IMPLEMENT_DYNAMIC(CDC, CObject)
IMPLEMENT_DYNAMIC(CImageList, CObject)

// ---------------------------------------------------------------- handle maps
// Permanent entries belong to objects that attached the handle; temporary
// ones were made by FromHandle and are owned by the map. A handle has one
// record with both, so that every question takes one look.
namespace {
struct Wrappers {
    CObject* permanent = nullptr;
    CObject* temporary = nullptr;
};
// The keys are raw handle values, so one table serves GDI objects, device contexts and image
// lists. The mutex is recursive because wrappers are built and deleted while it is held, and that
// code may enter these functions again on the same thread.
struct Maps {
    std::recursive_mutex lock;
    std::unordered_map<void*, Wrappers> handles;
};
Maps& M() {
    // Allocated once and not destroyed at exit, so wrappers with static lifetime can still
    // unregister in their destructors.
    static Maps* m = new Maps;
    return *m;
}

// Finds or makes the wrapper of a handle. A permanent wrapper wins over a temporary one, so a
// caller gets back the very object that attached the handle. The cast to T is unchecked: the
// handle must be of the kind that T stands for.
template <class T, class H, class Make>
T* FromHandleT(H h, Make make) {
    if (!h) return nullptr;
    auto& m = M();
    std::lock_guard<std::recursive_mutex> g(m.lock);
    // Adds an empty record for a new handle. The reference stays good while make() runs, even if
    // the table grows, because unordered_map does not move its elements.
    Wrappers& w = m.handles[(void*)h];
    if (w.permanent) return static_cast<T*>(w.permanent);
    if (w.temporary) return static_cast<T*>(w.temporary);
    T* t = make();
    w.temporary = t;
    return t;
}

void AddPermanent(void* h, CObject* o) {
    auto& m = M();
    std::lock_guard<std::recursive_mutex> g(m.lock);
    // Leaves a temporary wrapper in place, since pointers to it may have been handed out before
    // the handle was attached.
    m.handles[h].permanent = o;
}

void RemovePermanent(void* h) {
    auto& m = M();
    std::lock_guard<std::recursive_mutex> g(m.lock);
    auto it = m.handles.find(h);
    if (it == m.handles.end()) return;
    it->second.permanent = nullptr;
    // The record stays while a temporary wrapper hangs on it; erasing it would leak that wrapper.
    // From then on FromHandle returns the temporary again.
    if (!it->second.temporary) m.handles.erase(it);
}

// Temporary wrappers let go of their handle before they are deleted.
void ReleaseTemp(CObject* o) {
    // The destructors destroy whatever handle they still hold, and a temporary wrapper does not
    // own its handle. With the field cleared, the destructor neither deletes the handle nor comes
    // back to the table.
    if (auto* g = dynamic_cast<CGdiObject*>(o)) g->m_hObject = nullptr;
    else if (auto* d = dynamic_cast<CDC*>(o)) d->m_hDC = d->m_hAttribDC = nullptr;
    else if (auto* i = dynamic_cast<CImageList*>(o)) i->m_hImageList = nullptr;
    delete o;
}

// Deletes the temporary wrappers that kind() accepts. The test is needed because the table mixes
// GDI objects, device contexts and image lists, and each class clears its own kind. Pointers got
// earlier from FromHandle dangle afterwards, unless they point to permanent wrappers.
void DeleteTemps(bool (*kind)(CObject*)) {
    auto& m = M();
    std::lock_guard<std::recursive_mutex> g(m.lock);
    for (auto it = m.handles.begin(); it != m.handles.end();) {
        CObject* t = it->second.temporary;
        if (t && kind(t)) {
            it->second.temporary = nullptr;
            ReleaseTemp(t);
            if (!it->second.permanent) {
                // Erasing makes the iterator invalid, so the loop goes on from the one erase
                // returns and skips the increment below.
                it = m.handles.erase(it);
                continue;
            }
        }
        ++it;
    }
}
}  // namespace

// Drops the whole record of a handle, so that a later handle with the same value does not find the
// old wrappers. The temporary wrapper is deleted; an object that had attached the handle is not
// touched.
void TavGdiHandleDeleted(HGDIOBJ h) {
    auto& m = M();
    std::lock_guard<std::recursive_mutex> g(m.lock);
    auto it = m.handles.find(h);
    if (it == m.handles.end()) return;
    // Read before the erase, which destroys the record that holds the pointer.
    CObject* t = it->second.temporary;
    m.handles.erase(it);
    if (t) ReleaseTemp(t);
}

// ---------------------------------------------------------------- CGdiObject
CGdiObject::~CGdiObject() { DeleteObject(); }

// The wrapper's class follows the type of the handle, and the typed SelectObject overloads rely on
// this when they cast the result to CPen, CBrush and so on. An unlisted type gets a plain
// CGdiObject.
CGdiObject* PASCAL CGdiObject::FromHandle(HGDIOBJ h) {
    return FromHandleT<CGdiObject>(h, [h]() -> CGdiObject* {
        CGdiObject* o;
        switch (::GetObjectType(h)) {
        case OBJ_PEN:
        case OBJ_EXTPEN: o = new CPen; break;
        case OBJ_BRUSH: o = new CBrush; break;
        case OBJ_FONT: o = new CFont; break;
        case OBJ_BITMAP: o = new CBitmap; break;
        case OBJ_PAL: o = new CPalette; break;
        case OBJ_REGION: o = new CRgn; break;
        default: o = new CGdiObject; break;
        }
        // Set directly and not through Attach, which would register the wrapper as permanent.
        o->m_hObject = h;
        return o;
    });
}

void PASCAL CGdiObject::DeleteTempMap() {
    DeleteTemps([](CObject* o) { return dynamic_cast<CGdiObject*>(o) != nullptr; });
}

// Takes ownership: from here on the destructor deletes the handle. A null handle returns FALSE and
// changes nothing, so the Create and Load members can pass the result of the system call straight
// in and return the outcome.
BOOL CGdiObject::Attach(HGDIOBJ h) {
    if (!h) return FALSE;
    m_hObject = h;
    AddPermanent(h, this);
    return TRUE;
}

// Gives ownership back to the caller, who must now delete the handle. The entry goes first, while
// the handle is still known; an empty object returns null.
HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ h = m_hObject;
    if (h) RemovePermanent(h);
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject() {
    if (!m_hObject) return FALSE;
    // Detach runs before the system call, so the table no longer names this object when the handle
    // dies and its value may be used again. A second call finds no handle and returns FALSE.
    return ::DeleteObject(Detach());
}

int CGdiObject::GetObject(int count, LPVOID buffer) const { return ::GetObjectW(m_hObject, count, buffer); }
UINT CGdiObject::GetObjectType() const { return (UINT)::GetObjectType(m_hObject); }
// The stock handle is registered like a created one, so FromHandle on it returns this object while
// it stays attached.
BOOL CGdiObject::CreateStockObject(int index) { return Attach(::GetStockObject(index)); }
BOOL CGdiObject::UnrealizeObject() { return ::UnrealizeObject(m_hObject); }

// ---------------------------------------------------------------- pens, brushes, bitmaps, palettes
CPen::CPen(int style, int width, COLORREF color) { Attach(::CreatePen(style, width, color)); }
// A constructor has no result, so a failed creation shows as an object without a handle. The BOOL
// members below report it directly.
CPen::CPen(int style, int width, const LOGBRUSH* lb, int styleCount, const DWORD* styles) {
    Attach(::ExtCreatePen((DWORD)style, (DWORD)width, lb, (DWORD)styleCount, styles));
}
BOOL CPen::CreatePen(int style, int width, COLORREF color) { return Attach(::CreatePen(style, width, color)); }
BOOL CPen::CreatePen(int style, int width, const LOGBRUSH* lb, int styleCount, const DWORD* styles) {
    return Attach(::ExtCreatePen((DWORD)style, (DWORD)width, lb, (DWORD)styleCount, styles));
}
BOOL CPen::CreatePenIndirect(LPLOGPEN lp) { return Attach(::CreatePenIndirect(lp)); }

CBrush::CBrush(COLORREF color) { Attach(::CreateSolidBrush(color)); }
CBrush::CBrush(int index, COLORREF color) { Attach(::CreateHatchBrush(index, color)); }
// The bitmap supplies the pattern and remains the caller's; the new brush handle is what this
// object owns.
CBrush::CBrush(CBitmap* bitmap) { Attach(::CreatePatternBrush((HBITMAP)TavHandleOf(bitmap))); }
BOOL CBrush::CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }
BOOL CBrush::CreateHatchBrush(int index, COLORREF color) { return Attach(::CreateHatchBrush(index, color)); }
BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* lb) { return Attach(::CreateBrushIndirect(lb)); }
BOOL CBrush::CreatePatternBrush(CBitmap* bitmap) { return Attach(::CreatePatternBrush((HBITMAP)TavHandleOf(bitmap))); }
BOOL CBrush::CreateDIBPatternBrush(const void* packedDib, UINT usage) {
    // The Pt form of the call takes a pointer to the packed DIB, where the older one wants a
    // global memory handle.
    return Attach(::CreateDIBPatternBrushPt(packedDib, usage));
}
BOOL CBrush::CreateSysColorBrush(int index) { return Attach(::GetSysColorBrush(index)); }

BOOL CBitmap::LoadBitmap(LPCTSTR name) { return Attach(::LoadBitmapW(nullptr, name)); }
// An integer id travels in the name parameter, packed by MAKEINTRESOURCEW.
BOOL CBitmap::LoadBitmap(UINT id) { return Attach(::LoadBitmapW(nullptr, MAKEINTRESOURCEW(id))); }
BOOL CBitmap::LoadOEMBitmap(UINT id) { return Attach(::LoadBitmapW(nullptr, MAKEINTRESOURCEW(id))); }
BOOL CBitmap::LoadMappedBitmap(UINT id, UINT, void*, int) {
    return Attach(::LoadImageW(nullptr, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS));
}
BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits) {
    return Attach(::CreateBitmap(width, height, planes, bitCount, bits));
}
BOOL CBitmap::CreateBitmapIndirect(LPBITMAP bm) { return Attach(::CreateBitmapIndirect(bm)); }
BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
    return Attach(::CreateCompatibleBitmap(dc->GetSafeHdc(), width, height));
}
BOOL CBitmap::CreateDiscardableBitmap(CDC* dc, int width, int height) {
    return Attach(::CreateDiscardableBitmap(dc->GetSafeHdc(), width, height));
}
CSize CBitmap::SetBitmapDimension(int w, int h) {
    // Receives the previous dimension, which is the return value. It starts at zero so that a
    // failed call returns an empty size.
    SIZE s{0, 0};
    ::SetBitmapDimensionEx((HBITMAP)m_hObject, w, h, &s);
    return s;
}
CSize CBitmap::GetBitmapDimension() const {
    SIZE s{0, 0};
    ::GetBitmapDimensionEx((HBITMAP)m_hObject, &s);
    return s;
}

BOOL CPalette::CreatePalette(LPLOGPALETTE lp) { return Attach(::CreatePalette(lp)); }
BOOL CPalette::CreateHalftonePalette(CDC* dc) { return Attach(::CreateHalftonePalette(dc->GetSafeHdc())); }
int CPalette::GetEntryCount() {
    // For a palette, GetObject writes the number of entries as a WORD. The zero remains if the
    // call fails.
    WORD n = 0;
    ::GetObjectW(m_hObject, sizeof(n), &n);
    return n;
}
UINT CPalette::GetPaletteEntries(UINT start, UINT count, LPPALETTEENTRY entries) const {
    return ::GetPaletteEntries((HPALETTE)m_hObject, start, count, entries);
}
UINT CPalette::SetPaletteEntries(UINT start, UINT count, LPPALETTEENTRY entries) {
    return ::SetPaletteEntries((HPALETTE)m_hObject, start, count, entries);
}
void CPalette::AnimatePalette(UINT start, UINT count, LPPALETTEENTRY entries) {
    ::AnimatePalette((HPALETTE)m_hObject, start, count, entries);
}
UINT CPalette::GetNearestPaletteIndex(COLORREF color) const {
    return ::GetNearestPaletteIndex((HPALETTE)m_hObject, color);
}
BOOL CPalette::ResizePalette(UINT count) { return ::ResizePalette((HPALETTE)m_hObject, count); }

// ---------------------------------------------------------------- CDC
CDC::~CDC() {
    // A device context that is still attached is deleted here, so code that only borrows one must
    // call Detach first.
    if (m_hDC) ::DeleteDC(Detach());
}

CDC* PASCAL CDC::FromHandle(HDC h) {
    return FromHandleT<CDC>(h, [h]() {
        CDC* d = new CDC;
        // Both fields get the same handle: m_hDC is drawn on, and m_hAttribDC is asked for the
        // mapping extents in the size conversions.
        d->m_hDC = d->m_hAttribDC = h;
        return d;
    });
}

void PASCAL CDC::DeleteTempMap() {
    DeleteTemps([](CObject* o) { return dynamic_cast<CDC*>(o) != nullptr; });
}

BOOL CDC::Attach(HDC h) {
    if (!h) return FALSE;
    // Sets both handles but registers one entry, which Detach later finds through m_hDC.
    m_hDC = m_hAttribDC = h;
    AddPermanent(h, this);
    return TRUE;
}

HDC CDC::Detach() {
    HDC h = m_hDC;
    if (h) RemovePermanent(h);
    m_hDC = m_hAttribDC = nullptr;
    return h;
}

BOOL CDC::CreateDC(LPCTSTR driver, LPCTSTR device, LPCTSTR output, const void* init) {
    return Attach(::CreateDCW(driver, device, output, static_cast<const DEVMODEW*>(init)));
}
BOOL CDC::CreateIC(LPCTSTR driver, LPCTSTR device, LPCTSTR output, const void* init) {
    return Attach(::CreateICW(driver, device, output, static_cast<const DEVMODEW*>(init)));
}
// A null dc is allowed and asks the system for a memory context compatible with the screen.
BOOL CDC::CreateCompatibleDC(CDC* dc) { return Attach(::CreateCompatibleDC(dc ? dc->GetSafeHdc() : nullptr)); }
BOOL CDC::DeleteDC() {
    if (!m_hDC) return FALSE;
    return ::DeleteDC(Detach());
}

// The returned pointer wraps the object that was selected before. If no object had attached that
// handle the wrapper is temporary and lasts until the temporary map is cleared or the handle is
// deleted, so it should not be stored for long.
CGdiObject* CDC::SelectStockObject(int index) { return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(index))); }
// The cast holds because selecting a pen yields the previous pen, for which FromHandle builds a
// CPen.
CPen* CDC::SelectObject(CPen* pen) { return (CPen*)CGdiObject::FromHandle(::SelectObject(m_hDC, TavHandleOf(pen))); }
CBrush* CDC::SelectObject(CBrush* brush) {
    return (CBrush*)CGdiObject::FromHandle(::SelectObject(m_hDC, TavHandleOf(brush)));
}
CFont* CDC::SelectObject(CFont* font) { return (CFont*)CGdiObject::FromHandle(::SelectObject(m_hDC, TavHandleOf(font))); }
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    return (CBitmap*)CGdiObject::FromHandle(::SelectObject(m_hDC, TavHandleOf(bitmap)));
}
// For a region the system call returns a complexity code and not the previous object, so the value
// is converted to a number and must not go to FromHandle.
int CDC::SelectObject(CRgn* rgn) { return (int)(intptr_t)::SelectObject(m_hDC, TavHandleOf(rgn)); }
CGdiObject* CDC::SelectObject(CGdiObject* obj) { return CGdiObject::FromHandle(::SelectObject(m_hDC, TavHandleOf(obj))); }
HGDIOBJ CDC::SelectObject(HGDIOBJ obj) { return ::SelectObject(m_hDC, obj); }
CPalette* CDC::SelectPalette(CPalette* pal, BOOL forceBackground) {
    return CPalette::FromHandle(::SelectPalette(m_hDC, (HPALETTE)TavHandleOf(pal), forceBackground));
}

COLORREF CDC::SetBkColor(COLORREF c) { return ::SetBkColor(m_hDC, c); }
int CDC::SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
int CDC::SetPolyFillMode(int mode) { return ::SetPolyFillMode(m_hDC, mode); }
int CDC::SetROP2(int mode) { return ::SetROP2(m_hDC, mode); }
int CDC::SetStretchBltMode(int mode) { return ::SetStretchBltMode(m_hDC, mode); }
COLORREF CDC::SetTextColor(COLORREF c) { return ::SetTextColor(m_hDC, c); }

int CDC::SetMapMode(int mode) { return ::SetMapMode(m_hDC, mode); }
CPoint CDC::SetViewportOrg(int x, int y) {
    // The mapping setters below share this pattern: the system writes the old value into a zeroed
    // local, which becomes the return value, so a failed call gives zeros.
    POINT p{0, 0};
    ::SetViewportOrgEx(m_hDC, x, y, &p);
    return p;
}
CPoint CDC::OffsetViewportOrg(int dx, int dy) {
    POINT p{0, 0};
    ::OffsetViewportOrgEx(m_hDC, dx, dy, &p);
    return p;
}
CSize CDC::SetViewportExt(int cx, int cy) {
    SIZE s{0, 0};
    ::SetViewportExtEx(m_hDC, cx, cy, &s);
    return s;
}
CSize CDC::ScaleViewportExt(int xn, int xd, int yn, int yd) {
    SIZE s{0, 0};
    ::ScaleViewportExtEx(m_hDC, xn, xd, yn, yd, &s);
    return s;
}
CPoint CDC::SetWindowOrg(int x, int y) {
    POINT p{0, 0};
    ::SetWindowOrgEx(m_hDC, x, y, &p);
    return p;
}
CPoint CDC::OffsetWindowOrg(int dx, int dy) {
    POINT p{0, 0};
    ::OffsetWindowOrgEx(m_hDC, dx, dy, &p);
    return p;
}
CSize CDC::SetWindowExt(int cx, int cy) {
    SIZE s{0, 0};
    ::SetWindowExtEx(m_hDC, cx, cy, &s);
    return s;
}
CSize CDC::ScaleWindowExt(int xn, int xd, int yn, int yd) {
    SIZE s{0, 0};
    ::ScaleWindowExtEx(m_hDC, xn, xd, yn, yd, &s);
    return s;
}

// Converts a size, not a position, so the origins play no part. With a window extent of 100 and a
// viewport extent of 200, 50 device units become 50 * 100 / 200 = 25 logical ones. The absolute
// values keep a size positive when an axis is flipped.
void CDC::DPtoLP(LPSIZE sz) const {
    // Extents of 1 leave the size unscaled if the queries fail.
    SIZE we{1, 1}, ve{1, 1};
    ::GetWindowExtEx(m_hAttribDC, &we);
    ::GetViewportExtEx(m_hAttribDC, &ve);
    sz->cx = MulDiv(sz->cx, std::abs(we.cx), std::abs(ve.cx));
    sz->cy = MulDiv(sz->cy, std::abs(we.cy), std::abs(ve.cy));
}
// The inverse of DPtoLP, with the extents swapped: 25 logical units in the same example give 50
// again. MulDiv rounds to nearest, so a round trip can differ slightly.
void CDC::LPtoDP(LPSIZE sz) const {
    SIZE we{1, 1}, ve{1, 1};
    ::GetWindowExtEx(m_hAttribDC, &we);
    ::GetViewportExtEx(m_hAttribDC, &ve);
    sz->cx = MulDiv(sz->cx, std::abs(ve.cx), std::abs(we.cx));
    sz->cy = MulDiv(sz->cy, std::abs(ve.cy), std::abs(we.cy));
}
void CDC::DPtoHIMETRIC(LPSIZE sz) const {
    // HIMETRIC units are hundredths of a millimetre, 2540 to the inch. At 96 pixels per inch, 48
    // pixels become 48 * 2540 / 96 = 1270.
    int dx = GetDeviceCaps(LOGPIXELSX), dy = GetDeviceCaps(LOGPIXELSY);
    sz->cx = MulDiv(sz->cx, 2540, dx);
    sz->cy = MulDiv(sz->cy, 2540, dy);
}
void CDC::HIMETRICtoDP(LPSIZE sz) const {
    int dx = GetDeviceCaps(LOGPIXELSX), dy = GetDeviceCaps(LOGPIXELSY);
    sz->cx = MulDiv(sz->cx, dx, 2540);
    sz->cy = MulDiv(sz->cy, dy, 2540);
}
void CDC::LPtoHIMETRIC(LPSIZE sz) const {
    // The size passes through device units, since the resolution is given in pixels per inch; the
    // mapping mode must be undone first. HIMETRICtoLP takes the same two steps backwards.
    LPtoDP(sz);
    DPtoHIMETRIC(sz);
}
void CDC::HIMETRICtoLP(LPSIZE sz) const {
    HIMETRICtoDP(sz);
    DPtoLP(sz);
}

int CDC::SelectClipRgn(CRgn* rgn) { return ::SelectClipRgn(m_hDC, (HRGN)TavHandleOf(rgn)); }
// Combines the region with the current clip region according to mode, where the overload above
// replaces it.
int CDC::SelectClipRgn(CRgn* rgn, int mode) { return ::ExtSelectClipRgn(m_hDC, (HRGN)TavHandleOf(rgn), mode); }
int CDC::ExcludeClipRect(int l, int t, int r, int b) { return ::ExcludeClipRect(m_hDC, l, t, r, b); }
int CDC::IntersectClipRect(int l, int t, int r, int b) { return ::IntersectClipRect(m_hDC, l, t, r, b); }
int CDC::OffsetClipRgn(int dx, int dy) { return ::OffsetClipRgn(m_hDC, dx, dy); }

CPoint CDC::MoveTo(int x, int y) {
    POINT p{0, 0};
    ::MoveToEx(m_hDC, x, y, &p);
    return p;
}
BOOL CDC::LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }

BOOL CDC::DrawState(CPoint pt, CSize size, HBITMAP bmp, UINT flags, HBRUSH brush) {
    // The handle travels in the data parameter and DST_BITMAP says how to read it. The overloads
    // below differ in the type bits they add, so callers pass just the state bits in flags.
    return ::DrawStateW(m_hDC, brush, nullptr, (LPARAM)bmp, 0, pt.x, pt.y, size.cx, size.cy, flags | DST_BITMAP);
}
BOOL CDC::DrawState(CPoint pt, CSize size, CBitmap* bmp, UINT flags, CBrush* brush) {
    return DrawState(pt, size, (HBITMAP)TavHandleOf(bmp), flags, (HBRUSH)TavHandleOf(brush));
}
BOOL CDC::DrawState(CPoint pt, CSize size, HICON icon, UINT flags, HBRUSH brush) {
    return ::DrawStateW(m_hDC, brush, nullptr, (LPARAM)icon, 0, pt.x, pt.y, size.cx, size.cy, flags | DST_ICON);
}
BOOL CDC::DrawState(CPoint pt, CSize size, HICON icon, UINT flags, CBrush* brush) {
    return DrawState(pt, size, icon, flags, (HBRUSH)TavHandleOf(brush));
}
BOOL CDC::DrawState(CPoint pt, CSize size, LPCTSTR text, UINT flags, BOOL prefix, int count, HBRUSH brush) {
    // The count goes into the WPARAM. DST_PREFIXTEXT treats an ampersand as the mark for an
    // underlined letter, DST_TEXT draws it as it is.
    return ::DrawStateW(m_hDC, brush, nullptr, (LPARAM)text, (WPARAM)count, pt.x, pt.y, size.cx, size.cy,
                        flags | (prefix ? DST_PREFIXTEXT : DST_TEXT));
}
BOOL CDC::DrawState(CPoint pt, CSize size, LPCTSTR text, UINT flags, BOOL prefix, int count, CBrush* brush) {
    return DrawState(pt, size, text, flags, prefix, count, (HBRUSH)TavHandleOf(brush));
}
BOOL CDC::DrawState(CPoint pt, CSize size, DRAWSTATEPROC proc, LPARAM data, UINT flags, HBRUSH brush) {
    // With DST_COMPLEX the callback does the drawing and receives data unchanged.
    return ::DrawStateW(m_hDC, brush, proc, data, 0, pt.x, pt.y, size.cx, size.cy, flags | DST_COMPLEX);
}
BOOL CDC::DrawState(CPoint pt, CSize size, DRAWSTATEPROC proc, LPARAM data, UINT flags, CBrush* brush) {
    return DrawState(pt, size, proc, data, flags, (HBRUSH)TavHandleOf(brush));
}

// The class library fills through the background colour and leaves it set.
void CDC::FillSolidRect(LPCRECT rc, COLORREF c) {
    ::SetBkColor(m_hDC, c);
    tgdi::DC* dc = tgdi::GetDC(m_hDC);
    // The background colour has been set by now, even if the context is unknown or rc is null;
    // just the fill is skipped.
    if (dc && rc) tgdi::FillLogicalRect(dc, *rc, c);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF c) {
    // A negative cx or cy gives a rectangle whose right or bottom lies before its left or top.
    // Draw3dRect uses this.
    RECT r{x, y, x + cx, y + cy};
    FillSolidRect(&r, c);
}

void CDC::Draw3dRect(LPCRECT rc, COLORREF topLeft, COLORREF bottomRight) {
    Draw3dRect(rc->left, rc->top, rc->right - rc->left, rc->bottom - rc->top, topLeft, bottomRight);
}

// For x = 10, y = 10, cx = 20, cy = 10 the top edge spans x 10 to 29 and the left edge y 10 to 19,
// each one short of the full side. The other two edges run the full side, so the top right and
// bottom left corners take bottomRight.
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight) {
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    // The width of -1 measures back from the outer edge: x + cx = 30 gives left 30 and right 29,
    // the last column inside the box.
    FillSolidRect(x + cx, y, -1, cy, bottomRight);
    FillSolidRect(x, y + cy, cx, -1, bottomRight);
}

CBrush* PASCAL CDC::GetHalftoneBrush() {
    // Built on the first call and shared from then on. The brush belongs to this function, so
    // callers must not delete it.
    static CBrush* brush = [] {
        WORD bits[8];
        // Rows alternate between 0x5555 and 0xAAAA, a one-pixel checkerboard. A row of 8 pixels
        // takes a full WORD because bitmap rows are padded to 16 bits.
        for (int i = 0; i < 8; ++i) bits[i] = (WORD)(0x5555 << (i & 1));
        HBITMAP bmp = ::CreateBitmap(8, 8, 1, 1, bits);
        auto* b = new CBrush;
        // The brush keeps its own pattern, so the bitmap can be deleted right after.
        b->Attach(::CreatePatternBrush(bmp));
        ::DeleteObject(bmp);
        return b;
    }();
    return brush;
}

// Inverting twice restores the pixels, so rcLast, sizeLast and brushLast must repeat what the
// previous call drew, or traces remain. A null rcLast means there is no earlier frame to undo.
void CDC::DrawDragRect(LPCRECT rc, SIZE size, LPCRECT rcLast, SIZE sizeLast, CBrush* brush, CBrush* brushLast) {
    // The frame between the rectangle and its inside, inverted with the
    // brush; the last frame is undone by drawing it again.
    CRgn rgnNew, rgnOutside, rgnInside;
    CRect inner(rc);
    inner.DeflateRect(size.cx, size.cy);
    rgnOutside.CreateRectRgnIndirect(rc);
    rgnInside.CreateRectRgnIndirect(&inner);
    // CombineRgn needs a region that already exists as its target; the empty one is replaced by
    // the result.
    rgnNew.CreateRectRgn(0, 0, 0, 0);
    rgnNew.CombineRgn(&rgnOutside, &rgnInside, RGN_XOR);
    if (!brush) brush = GetHalftoneBrush();
    // Without brushLast the earlier frame is taken to have used the same brush as this one.
    if (!brushLast) brushLast = brush;
    CRgn rgnLast, rgnUpdate;
    if (rcLast) {
        CRect innerLast(rcLast);
        innerLast.DeflateRect(sizeLast.cx, sizeLast.cy);
        rgnLast.CreateRectRgn(0, 0, 0, 0);
        rgnOutside.SetRectRgn(rcLast);
        rgnInside.SetRectRgn(&innerLast);
        rgnLast.CombineRgn(&rgnOutside, &rgnInside, RGN_XOR);
        if (brush->m_hObject == brushLast->m_hObject) {
            rgnUpdate.CreateRectRgn(0, 0, 0, 0);
            // With one brush, undoing the old frame and drawing the new would invert their common
            // pixels twice. The XOR leaves these out, so they are not touched and do not flicker.
            rgnUpdate.CombineRgn(&rgnLast, &rgnNew, RGN_XOR);
        }
    }
    auto paint = [&](CRgn& r, CBrush* b) {
        // Saving the context lets RestoreDC bring back the caller's clip region after it is
        // replaced by the frame.
        int saved = SaveDC();
        SelectClipRgn(&r);
        CRect box;
        GetClipBox(&box);
        CBrush* old = SelectObject(b);
        // Fills the clip region's bounding box; the clipping confines the inversion to the frame
        // itself.
        PatBlt(box.left, box.top, box.Width(), box.Height(), PATINVERT);
        SelectObject(old);
        RestoreDC(saved);
    };
    // Two different patterns do not cancel out where the frames overlap, so each frame is inverted
    // in full with its own brush.
    if (rcLast && brush->m_hObject != brushLast->m_hObject) {
        paint(rgnLast, brushLast);
        paint(rgnNew, brush);
    } else {
        // rgnUpdate has a handle just when an earlier frame with the same brush was given;
        // otherwise this is the first frame.
        paint(rgnUpdate.m_hObject ? rgnUpdate : rgnNew, brush);
    }
}

int CDC::StartDoc(LPCTSTR name) {
    // Zeroed so that the fields not set here, such as the output file name, reach the system as
    // null.
    DOCINFOW di{};
    di.cbSize = sizeof(di);
    di.lpszDocName = name;
    return ::StartDocW(m_hDC, &di);
}

// ---------------------------------------------------------------- CImageList
CImageList::~CImageList() { DeleteImageList(); }

CImageList* PASCAL CImageList::FromHandle(HIMAGELIST h) {
    return FromHandleT<CImageList>(h, [h]() {
        auto* l = new CImageList;
        // As in the other FromHandle functions, the field is set without Attach, so the list stays
        // unowned.
        l->m_hImageList = h;
        return l;
    });
}

void PASCAL CImageList::DeleteTempMap() {
    DeleteTemps([](CObject* o) { return dynamic_cast<CImageList*>(o) != nullptr; });
}

BOOL CImageList::Attach(HIMAGELIST h) {
    if (!h) return FALSE;
    m_hImageList = h;
    AddPermanent(h, this);
    return TRUE;
}

HIMAGELIST CImageList::Detach() {
    HIMAGELIST h = m_hImageList;
    if (h) RemovePermanent(h);
    m_hImageList = nullptr;
    return h;
}

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow) {
    return Attach(ImageList_Create(cx, cy, flags, initial, grow));
}
BOOL CImageList::Create(UINT bitmapId, int cx, int grow, COLORREF mask) {
    // The system cuts the loaded bitmap into images cx wide. Pixels of the mask colour become
    // transparent.
    return Attach(ImageList_LoadImageW(nullptr, MAKEINTRESOURCEW(bitmapId), cx, grow, mask, IMAGE_BITMAP, 0));
}
BOOL CImageList::Create(LPCTSTR bitmapName, int cx, int grow, COLORREF mask) {
    return Attach(ImageList_LoadImageW(nullptr, bitmapName, cx, grow, mask, IMAGE_BITMAP, 0));
}
BOOL CImageList::Create(CImageList& a, int ia, CImageList& b, int ib, int dx, int dy) {
    // Merge makes a new list from the two images, which this object owns; a and b keep theirs.
    return Attach(ImageList_Merge(a.m_hImageList, ia, b.m_hImageList, ib, dx, dy));
}
BOOL CImageList::Create(CImageList* src) { return Attach(ImageList_Duplicate(src->m_hImageList)); }

BOOL CImageList::DeleteImageList() {
    if (!m_hImageList) return FALSE;
    // Detaches first, for the same reason as CGdiObject::DeleteObject.
    return ImageList_Destroy(Detach());
}

int CImageList::Add(CBitmap* image, CBitmap* mask) {
    return ImageList_Add(m_hImageList, (HBITMAP)TavHandleOf(image), (HBITMAP)TavHandleOf(mask));
}
int CImageList::Add(CBitmap* image, COLORREF mask) {
    // Derives the mask from one colour, where the overload above takes it from a second bitmap.
    return ImageList_AddMasked(m_hImageList, (HBITMAP)TavHandleOf(image), mask);
}
BOOL CImageList::Replace(int i, CBitmap* image, CBitmap* mask) {
    return ImageList_Replace(m_hImageList, i, (HBITMAP)TavHandleOf(image), (HBITMAP)TavHandleOf(mask));
}
BOOL CImageList::DrawIndirect(CDC* dc, int i, POINT pt, SIZE sz, POINT ptOrigin, UINT style, DWORD rop, COLORREF bk,
                              COLORREF fg, DWORD state, DWORD frame, COLORREF effect) {
    // Zeroed first, so that any field not assigned below is zero. The system reads cbSize to tell
    // which layout of the structure it was given.
    IMAGELISTDRAWPARAMS p{};
    p.cbSize = sizeof(p);
    p.himl = m_hImageList;
    p.i = i;
    p.hdcDst = dc->GetSafeHdc();
    p.x = pt.x;
    p.y = pt.y;
    p.cx = sz.cx;
    p.cy = sz.cy;
    // ptOrigin is the offset inside the image at which drawing starts, while pt is the place on
    // the target.
    p.xBitmap = ptOrigin.x;
    p.yBitmap = ptOrigin.y;
    p.rgbBk = bk;
    p.rgbFg = fg;
    p.fStyle = style;
    p.dwRop = rop;
    p.fState = state;
    p.Frame = frame;
    p.crEffect = effect;
    return ImageList_DrawIndirect(&p);
}
