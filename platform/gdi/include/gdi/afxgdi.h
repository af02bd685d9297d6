// The class library's drawing classes: CGdiObject and its kinds, CDC, and
// CImageList. Window DCs (CClientDC, CWindowDC, CPaintDC) derive from CDC in
// the windows layer.
#pragma once

#include "core/cstring.h"
#include "core/object.h"
#include "gdi/wingdi.h"

// Wraps drawing handles in C++ objects whose methods mostly forward to the global GDI and
// ImageList functions. The GDI object kinds share one handle field in their base class, and the
// inline region creators fill it through Attach and return its result. A device context holds two
// handles: drawing calls go to m_hDC, while mapping, text and background colour queries read
// m_hAttribDC, so both must be set before such mixed use. Drawing methods turn wrapper pointers
// back into raw handles with TavHandleOf or GetSafeHdc, which let a null pointer through as a null
// handle. The image list keeps its own handle and borrows a device context just to draw.
class CDC;

// The class library lets a null object pointer answer a null handle
// (pBrush->GetSafeHandle()); the barrier keeps the compiler from assuming
// that this is never null.
template <class T>
inline const T* TavNullableThis(const T* p) {
    // Emits no instruction, but naming p as a value that is both read and written makes the
    // optimizer treat it as unknown afterwards. Without this, the null tests in the handle
    // accessors could be folded away and the field read through a null pointer.
    asm("" : "+r"(p));
    return p;
}

// ---------------------------------------------------------------- objects
class CGdiObject : public CObject {
    DECLARE_DYNAMIC(CGdiObject)
public:
    // One slot serves each kind of object; derived classes cast it to their own handle type. Null
    // means nothing is attached. Attach is what ties a handle to its permanent object for
    // FromHandle, so assigning this field directly bypasses that link.
    HGDIOBJ m_hObject = nullptr;

    CGdiObject() = default;
    ~CGdiObject() override;

    // Works on a null object because it is not virtual and tests the pointer before reading the
    // field. A virtual version would need the object's vtable first and fail.
    operator HGDIOBJ() const { return TavNullableThis(this) ? m_hObject : nullptr; }
    HGDIOBJ GetSafeHandle() const { return TavNullableThis(this) ? m_hObject : nullptr; }

    // A wrapper for any handle: the permanent object when the handle is
    // attached to one, otherwise a temporary that lives until the handle is
    // deleted or DeleteTempMap runs.
    static CGdiObject* PASCAL FromHandle(HGDIOBJ h);
    // Pointers that FromHandle returned for unattached handles dangle after this call, so code
    // that needs the object for longer should keep the handle and wrap it again.
    static void PASCAL DeleteTempMap();

    // The inline CRgn creators pass the API result straight in, including the null of a failed
    // creation, and hand this result to their caller as the success flag.
    BOOL Attach(HGDIOBJ h);
    HGDIOBJ Detach();
    // Select the object out of a device context before deleting it, since the context goes on
    // referring to the handle.
    BOOL DeleteObject();
    // The count is the buffer size in bytes. GetLogPen, GetLogBrush and GetBitmap pass the size of
    // their structure and return this result unchanged, so zero signals failure there too.
    int GetObject(int count, LPVOID buffer) const;
    UINT GetObjectType() const;
    BOOL CreateStockObject(int index);
    BOOL UnrealizeObject();
    // Compares handle values, not contents: two pens of the same style and colour with different
    // handles are unequal, while two empty wrappers are equal.
    BOOL operator==(const CGdiObject& o) const { return m_hObject == o.m_hObject; }
    BOOL operator!=(const CGdiObject& o) const { return m_hObject != o.m_hObject; }
};

// The handle of an object that may be null, for the wrappers that take
// object pointers (SelectClipRgn(NULL), DrawState without a brush).
inline HGDIOBJ TavHandleOf(const CGdiObject* p) { return p ? p->m_hObject : nullptr; }

class CPen : public CGdiObject {
    DECLARE_DYNAMIC(CPen)
public:
    CPen() = default;
    CPen(int style, int width, COLORREF color);
    // The styles array holds styleCount dash and gap lengths for a user-defined pattern; the
    // defaults of 0 and null suit pens without one.
    CPen(int style, int width, const LOGBRUSH* lb, int styleCount = 0, const DWORD* styles = nullptr);
    // The base lookup finds or makes the object and the cast merely relabels the pointer. The kind
    // is not checked at run time, so the caller must pass a handle that really is a pen; the same
    // holds for FromHandle in the sibling classes.
    static CPen* PASCAL FromHandle(HPEN h) { return (CPen*)CGdiObject::FromHandle(h); }
    operator HPEN() const { return (HPEN)(TavNullableThis(this) ? m_hObject : nullptr); }
    BOOL CreatePen(int style, int width, COLORREF color);
    BOOL CreatePen(int style, int width, const LOGBRUSH* lb, int styleCount = 0, const DWORD* styles = nullptr);
    BOOL CreatePenIndirect(LPLOGPEN lp);
    int GetLogPen(LOGPEN* lp) { return GetObject(sizeof(LOGPEN), lp); }
    // The buffer has room for the fixed structure with its single style entry. A pen with a longer
    // dash array needs GetObject with a larger buffer.
    int GetExtLogPen(EXTLOGPEN* lp) { return GetObject(sizeof(EXTLOGPEN), lp); }
};

class CBrush : public CGdiObject {
    DECLARE_DYNAMIC(CBrush)
public:
    CBrush() = default;
    // Explicit because COLORREF is a plain integer; otherwise a number could silently turn into a
    // brush in an argument list.
    explicit CBrush(COLORREF color);
    CBrush(int index, COLORREF color);
    // The word class in the parameter introduces CBitmap here, because its definition comes
    // further down.
    explicit CBrush(class CBitmap* bitmap);
    static CBrush* PASCAL FromHandle(HBRUSH h) { return (CBrush*)CGdiObject::FromHandle(h); }
    operator HBRUSH() const { return (HBRUSH)(TavNullableThis(this) ? m_hObject : nullptr); }
    BOOL CreateSolidBrush(COLORREF color);
    BOOL CreateHatchBrush(int index, COLORREF color);
    BOOL CreateBrushIndirect(const LOGBRUSH* lb);
    BOOL CreatePatternBrush(class CBitmap* bitmap);
    // Expects the bitmap header, colour table and pixel bits in one contiguous block; usage tells
    // whether the table holds RGB values or palette indices.
    BOOL CreateDIBPatternBrush(const void* packedDib, UINT usage);
    BOOL CreateSysColorBrush(int index);
    int GetLogBrush(LOGBRUSH* lb) { return GetObject(sizeof(LOGBRUSH), lb); }
};

// Implemented with the text engine.
class CFont : public CGdiObject {
    DECLARE_DYNAMIC(CFont)
public:
    CFont() = default;
    static CFont* PASCAL FromHandle(HFONT h) { return (CFont*)CGdiObject::FromHandle(h); }
    operator HFONT() const { return (HFONT)(TavNullableThis(this) ? m_hObject : nullptr); }
    BOOL CreateFontIndirect(const LOGFONT* lf);
    // A negative height asks for a character height, a positive one for a cell height that
    // includes internal leading. A width of 0 lets the font mapper choose a matching width.
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                    BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                    BYTE pitchAndFamily, LPCTSTR face);
    // Sizes in tenths of a point, converted through the DC's (or the
    // screen's) vertical resolution.
    BOOL CreatePointFont(int pointSize, LPCTSTR face, CDC* dc = nullptr);
    // The height inside the LOGFONT is taken in tenths of a point. For example 120 means 12
    // points, which at 96 dots per vertical inch gives 120 * 96 / 720 = 16 pixels.
    BOOL CreatePointFontIndirect(const LOGFONT* lf, CDC* dc = nullptr);
    int GetLogFont(LOGFONT* lf);
};

class CBitmap : public CGdiObject {
    DECLARE_DYNAMIC(CBitmap)
public:
    CBitmap() = default;
    static CBitmap* PASCAL FromHandle(HBITMAP h) { return (CBitmap*)CGdiObject::FromHandle(h); }
    operator HBITMAP() const { return (HBITMAP)(TavNullableThis(this) ? m_hObject : nullptr); }
    BOOL LoadBitmap(LPCTSTR name);
    BOOL LoadBitmap(UINT id);
    BOOL LoadOEMBitmap(UINT id);
    BOOL LoadMappedBitmap(UINT id, UINT flags = 0, void* colorMap = nullptr, int mapSize = 0);
    // Rows in bits are padded to 16-bit boundaries: a monochrome row 10 pixels wide takes 2 bytes,
    // one 17 pixels wide takes 4.
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits);
    BOOL CreateBitmapIndirect(LPBITMAP bm);
    // Pass the device context whose colour format is wanted. A fresh memory context holds a 1 by 1
    // monochrome bitmap, so using that as the model gives a monochrome result.
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    BOOL CreateDiscardableBitmap(CDC* dc, int width, int height);
    int GetBitmap(BITMAP* bm) { return GetObject(sizeof(BITMAP), bm); }
    // The count is in bytes, not pixels, and the call works on the attached handle directly, so a
    // bitmap must already exist.
    DWORD SetBitmapBits(DWORD count, const void* bits) { return (DWORD)::SetBitmapBits((HBITMAP)m_hObject, count, bits); }
    DWORD GetBitmapBits(DWORD count, LPVOID bits) const { return (DWORD)::GetBitmapBits((HBITMAP)m_hObject, (LONG)count, bits); }
    // Records a preferred size in units of 0.1 mm next to the bitmap; the pixel width and height
    // stay as they were.
    CSize SetBitmapDimension(int w, int h);
    CSize GetBitmapDimension() const;
};

class CPalette : public CGdiObject {
    DECLARE_DYNAMIC(CPalette)
public:
    CPalette() = default;
    static CPalette* PASCAL FromHandle(HPALETTE h) { return (CPalette*)CGdiObject::FromHandle(h); }
    operator HPALETTE() const { return (HPALETTE)(TavNullableThis(this) ? m_hObject : nullptr); }
    BOOL CreatePalette(LPLOGPALETTE lp);
    BOOL CreateHalftonePalette(CDC* dc);
    int GetEntryCount();
    UINT GetPaletteEntries(UINT start, UINT count, LPPALETTEENTRY entries) const;
    UINT SetPaletteEntries(UINT start, UINT count, LPPALETTEENTRY entries);
    // Changes just the entries that were created with the PC_RESERVED flag; others in the range
    // keep their colours.
    void AnimatePalette(UINT start, UINT count, LPPALETTEENTRY entries);
    UINT GetNearestPaletteIndex(COLORREF color) const;
    BOOL ResizePalette(UINT count);
};

class CRgn : public CGdiObject {
    DECLARE_DYNAMIC(CRgn)
public:
    CRgn() = default;
    static CRgn* PASCAL FromHandle(HRGN h) { return (CRgn*)CGdiObject::FromHandle(h); }
    operator HRGN() const { return (HRGN)(TavNullableThis(this) ? m_hObject : nullptr); }
    // Start from an empty object: this line does not itself release an earlier handle. The right
    // and bottom edges are outside the region, so after (0, 0, 10, 10) PtInRegion accepts (9, 9)
    // but not (10, 10).
    BOOL CreateRectRgn(int l, int t, int r, int b) { return Attach(::CreateRectRgn(l, t, r, b)); }
    BOOL CreateRectRgnIndirect(LPCRECT rc) { return Attach(::CreateRectRgnIndirect(rc)); }
    BOOL CreateEllipticRgn(int l, int t, int r, int b) { return Attach(::CreateEllipticRgn(l, t, r, b)); }
    BOOL CreateEllipticRgnIndirect(LPCRECT rc) { return Attach(::CreateEllipticRgnIndirect(rc)); }
    BOOL CreatePolygonRgn(const POINT* pts, int count, int mode) { return Attach(::CreatePolygonRgn(pts, count, mode)); }
    // The points of all polygons lie back to back in pts, and counts has polys entries that split
    // them: {3, 4} reads 7 points, the first 3 for a triangle. The mode decides whether
    // overlapping parts are inside.
    BOOL CreatePolyPolygonRgn(const POINT* pts, const INT* counts, int polys, int mode) {
        return Attach(::CreatePolyPolygonRgn(pts, counts, polys, mode));
    }
    BOOL CreateRoundRectRgn(int l, int t, int r, int b, int w, int h) { return Attach(::CreateRoundRectRgn(l, t, r, b, w, h)); }
    // The count is the size of data in bytes, and a null xform means no transformation.
    BOOL CreateFromData(const void* xform, int count, const RGNDATA* data) {
        return Attach(::ExtCreateRegion(xform, (DWORD)count, data));
    }
    // Reshapes the region already attached instead of making a new one, so unlike CreateRectRgn it
    // needs a valid handle beforehand.
    void SetRectRgn(int l, int t, int r, int b) { ::SetRectRgn((HRGN)m_hObject, l, t, r, b); }
    void SetRectRgn(LPCRECT rc) { ::SetRectRgn((HRGN)m_hObject, rc->left, rc->top, rc->right, rc->bottom); }
    // The result goes into this object's existing region, so it must hold one, even an empty
    // rectangle, before the call. The return value is the region type (empty, simple or complex),
    // with ERROR for failure, not a plain BOOL.
    int CombineRgn(const CRgn* a, const CRgn* b, int mode) {
        return ::CombineRgn((HRGN)m_hObject, (HRGN)TavHandleOf(a), (HRGN)TavHandleOf(b), mode);
    }
    // RGN_COPY uses one source, which is why the second is null. The destination region must
    // already exist here too.
    int CopyRgn(const CRgn* src) { return ::CombineRgn((HRGN)m_hObject, (HRGN)TavHandleOf(src), nullptr, RGN_COPY); }
    BOOL EqualRgn(const CRgn* o) const { return ::EqualRgn((HRGN)m_hObject, (HRGN)TavHandleOf(o)); }
    int OffsetRgn(int x, int y) { return ::OffsetRgn((HRGN)m_hObject, x, y); }
    int OffsetRgn(POINT p) { return ::OffsetRgn((HRGN)m_hObject, p.x, p.y); }
    int GetRgnBox(LPRECT rc) const { return ::GetRgnBox((HRGN)m_hObject, rc); }
    BOOL PtInRegion(int x, int y) const { return ::PtInRegion((HRGN)m_hObject, x, y); }
    BOOL PtInRegion(POINT p) const { return ::PtInRegion((HRGN)m_hObject, p.x, p.y); }
    BOOL RectInRegion(LPCRECT rc) const { return ::RectInRegion((HRGN)m_hObject, rc); }
    // Call once with null data to learn the size in bytes, then again with a buffer of that size.
    int GetRegionData(LPRGNDATA data, int count) const { return (int)::GetRegionData((HRGN)m_hObject, (DWORD)count, data); }
};

// ---------------------------------------------------------------- device context
class CDC : public CObject {
    DECLARE_DYNAMIC(CDC)
public:
    // The output handle: shapes, blits and printing calls go here. Setters that also matter to
    // queries have to keep it in step with m_hAttribDC.
    HDC m_hDC = nullptr;
    // The handle that answers questions such as GetTextColor, GetMapMode and GetDeviceCaps. It may
    // differ from m_hDC, for instance when a preview measures for a printer but draws on the
    // screen; then a text colour set on m_hDC alone would not show up in GetTextColor.
    HDC m_hAttribDC = nullptr;
    BOOL m_bPrinting = FALSE;

    CDC() = default;
    ~CDC() override;

    // Yields the output handle, so passing a CDC straight to a GDI function draws through m_hDC
    // and ignores m_hAttribDC.
    operator HDC() const { return TavNullableThis(this) ? m_hDC : nullptr; }
    HDC GetSafeHdc() const { return TavNullableThis(this) ? m_hDC : nullptr; }
    static CDC* PASCAL FromHandle(HDC h);
    static void PASCAL DeleteTempMap();
    BOOL Attach(HDC h);
    HDC Detach();
    // Replaces one handle and leaves the other alone, which is how output and attributes come to
    // use different devices. Virtual, so a derived context can react to the change.
    virtual void SetAttribDC(HDC h) { m_hAttribDC = h; }
    virtual void SetOutputDC(HDC h) { m_hDC = h; }
    // Just forgets the handle; the device context itself is neither deleted nor released, so its
    // owner still has to do that.
    virtual void ReleaseAttribDC() { m_hAttribDC = nullptr; }
    virtual void ReleaseOutputDC() { m_hDC = nullptr; }
    BOOL IsPrinting() const { return m_bPrinting; }

    BOOL CreateDC(LPCTSTR driver, LPCTSTR device, LPCTSTR output, const void* init);
    // An information context answers capability and metric queries but is not meant for drawing.
    BOOL CreateIC(LPCTSTR driver, LPCTSTR device, LPCTSTR output, const void* init);
    // The new memory context starts with a 1 by 1 monochrome bitmap, so select a bitmap of the
    // wanted size before drawing into it.
    BOOL CreateCompatibleDC(CDC* dc);
    BOOL DeleteDC();
    virtual int SaveDC() { return ::SaveDC(m_hDC); }
    // Takes a level returned by SaveDC, or a negative number counted back from the top, -1 being
    // the latest. Restoring an older level drops the newer ones: after saves that returned 1 and
    // 2, RestoreDC(1) undoes both.
    virtual BOOL RestoreDC(int saved) { return ::RestoreDC(m_hDC, saved); }
    int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hAttribDC, index); }
    // The point is zeroed first, so a failed call gives (0, 0) instead of stack garbage. The other
    // getters that return a point or a size do the same.
    CPoint GetBrushOrg() const { POINT p{}; ::GetBrushOrgEx(m_hDC, &p); return p; }
    // Returns the previous origin so the caller can put it back after drawing aligned patterns.
    CPoint SetBrushOrg(int x, int y) { POINT p{}; ::SetBrushOrgEx(m_hDC, x, y, &p); return p; }
    CPoint SetBrushOrg(POINT pt) { return SetBrushOrg(pt.x, pt.y); }

    // Objects.
    CPen* GetCurrentPen() const { return CPen::FromHandle((HPEN)::GetCurrentObject(m_hDC, OBJ_PEN)); }
    // The wrapper may be a temporary one, so use it at once instead of storing it.
    CBrush* GetCurrentBrush() const { return CBrush::FromHandle((HBRUSH)::GetCurrentObject(m_hDC, OBJ_BRUSH)); }
    CPalette* GetCurrentPalette() const { return CPalette::FromHandle((HPALETTE)::GetCurrentObject(m_hDC, OBJ_PAL)); }
    CFont* GetCurrentFont() const { return CFont::FromHandle((HFONT)::GetCurrentObject(m_hDC, OBJ_FONT)); }
    CBitmap* GetCurrentBitmap() const { return CBitmap::FromHandle((HBITMAP)::GetCurrentObject(m_hDC, OBJ_BITMAP)); }
    CGdiObject* SelectStockObject(int index);
    // Returns the pen that was selected before. Keep it and select it again before the new pen is
    // destroyed, or the context is left with a dead handle.
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    virtual CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    // Returns the clip region type rather than a previous object. GDI takes a copy of the region,
    // so the caller may change or delete its own afterwards.
    int SelectObject(CRgn* rgn);
    // Overloads are chosen by the static type of the pointer, so an object held through a
    // CGdiObject pointer lands here whatever its real kind.
    CGdiObject* SelectObject(CGdiObject* obj);
    HGDIOBJ SelectObject(HGDIOBJ obj);
    CPalette* SelectPalette(CPalette* pal, BOOL forceBackground);
    // Call after SelectPalette: selecting alone does not map the entries into the system palette.
    UINT RealizePalette() { return ::RealizePalette(m_hDC); }
    COLORREF GetNearestColor(COLORREF c) const { return ::GetNearestColor(m_hAttribDC, c); }

    // Attributes.
    COLORREF GetBkColor() const { return ::GetBkColor(m_hAttribDC); }
    int GetBkMode() const { return ::GetBkMode(m_hAttribDC); }
    int GetPolyFillMode() const { return ::GetPolyFillMode(m_hAttribDC); }
    int GetROP2() const { return ::GetROP2(m_hAttribDC); }
    int GetStretchBltMode() const { return ::GetStretchBltMode(m_hAttribDC); }
    COLORREF GetTextColor() const { return ::GetTextColor(m_hAttribDC); }
    virtual COLORREF SetBkColor(COLORREF c);
    int SetBkMode(int mode);
    int SetPolyFillMode(int mode);
    int SetROP2(int mode);
    int SetStretchBltMode(int mode);
    virtual COLORREF SetTextColor(COLORREF c);
    DWORD GetLayout() const { return ::GetLayout(m_hDC); }
    DWORD SetLayout(DWORD layout) { return ::SetLayout(m_hDC, layout); }
    int GetArcDirection() const { return ::GetArcDirection(m_hAttribDC); }
    int SetArcDirection(int dir) { return ::SetArcDirection(m_hDC, dir); }
    COLORREF GetDCBrushColor() const { return ::GetDCBrushColor(m_hDC); }
    COLORREF SetDCBrushColor(COLORREF c) { return ::SetDCBrushColor(m_hDC, c); }
    COLORREF GetDCPenColor() const { return ::GetDCPenColor(m_hDC); }
    COLORREF SetDCPenColor(COLORREF c) { return ::SetDCPenColor(m_hDC, c); }
    int SetGraphicsMode(int mode) { return ::SetGraphicsMode(m_hDC, mode); }
    int GetGraphicsMode() const { return ::GetGraphicsMode(m_hAttribDC); }

    // Coordinates.
    int GetMapMode() const { return ::GetMapMode(m_hAttribDC); }
    CPoint GetViewportOrg() const { POINT p{}; ::GetViewportOrgEx(m_hAttribDC, &p); return p; }
    virtual int SetMapMode(int mode);
    virtual CPoint SetViewportOrg(int x, int y);
    // Forwards to the virtual two-integer form, so an override of that one also covers callers
    // that use this overload through the base. The other point and size overloads follow the same
    // pattern.
    CPoint SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
    virtual CPoint OffsetViewportOrg(int dx, int dy);
    CSize GetViewportExt() const { SIZE s{}; ::GetViewportExtEx(m_hAttribDC, &s); return s; }
    // Extents take effect just in the isotropic and anisotropic mapping modes, so set the mode
    // first. In isotropic mode set the window extent before this one, as the viewport is adjusted
    // to keep the aspect ratio.
    virtual CSize SetViewportExt(int cx, int cy);
    CSize SetViewportExt(SIZE s) { return SetViewportExt(s.cx, s.cy); }
    // Multiplies each extent by its numerator and then divides by its denominator: an x extent of
    // 100 with xn = 1 and xd = 2 becomes 50. Neither denominator may be zero.
    virtual CSize ScaleViewportExt(int xn, int xd, int yn, int yd);
    CPoint GetWindowOrg() const { POINT p{}; ::GetWindowOrgEx(m_hAttribDC, &p); return p; }
    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(POINT p) { return SetWindowOrg(p.x, p.y); }
    CPoint OffsetWindowOrg(int dx, int dy);
    CSize GetWindowExt() const { SIZE s{}; ::GetWindowExtEx(m_hAttribDC, &s); return s; }
    virtual CSize SetWindowExt(int cx, int cy);
    CSize SetWindowExt(SIZE s) { return SetWindowExt(s.cx, s.cy); }
    virtual CSize ScaleWindowExt(int xn, int xd, int yn, int yd);
    void DPtoLP(LPPOINT pts, int count = 1) const { ::DPtoLP(m_hAttribDC, pts, count); }
    // A RECT has the memory layout of two POINTs, left-top and right-bottom, so both corners
    // convert in one call. If an axis is mirrored, the result can have top greater than bottom and
    // may need normalizing.
    void DPtoLP(LPRECT rc) const { ::DPtoLP(m_hAttribDC, (LPPOINT)rc, 2); }
    void DPtoLP(LPSIZE sz) const;
    void LPtoDP(LPPOINT pts, int count = 1) const { ::LPtoDP(m_hAttribDC, pts, count); }
    void LPtoDP(LPRECT rc) const { ::LPtoDP(m_hAttribDC, (LPPOINT)rc, 2); }
    void LPtoDP(LPSIZE sz) const;
    // HIMETRIC units are 0.01 mm, 2540 to the inch: at 96 dots per inch, 48 pixels correspond to
    // 1270 units.
    void DPtoHIMETRIC(LPSIZE sz) const;
    void HIMETRICtoDP(LPSIZE sz) const;
    void LPtoHIMETRIC(LPSIZE sz) const;
    void HIMETRICtoLP(LPSIZE sz) const;

    // Clipping.
    virtual int GetClipBox(LPRECT rc) const { return ::GetClipBox(m_hDC, rc); }
    virtual BOOL PtVisible(int x, int y) const { return ::PtVisible(m_hDC, x, y); }
    BOOL PtVisible(POINT p) const { return PtVisible(p.x, p.y); }
    virtual BOOL RectVisible(LPCRECT rc) const { return ::RectVisible(m_hDC, rc); }
    // A null region removes the clipping. The region is read in device units, while
    // ExcludeClipRect and IntersectClipRect take logical ones, so the same numbers mean different
    // areas under a scaled mapping mode.
    int SelectClipRgn(CRgn* rgn);
    int SelectClipRgn(CRgn* rgn, int mode);
    int ExcludeClipRect(int l, int t, int r, int b);
    int ExcludeClipRect(LPCRECT rc) { return ExcludeClipRect(rc->left, rc->top, rc->right, rc->bottom); }
    // Can only shrink the clip area. To widen it again, bracket the call with SaveDC and RestoreDC
    // or select a new region.
    int IntersectClipRect(int l, int t, int r, int b);
    int IntersectClipRect(LPCRECT rc) { return IntersectClipRect(rc->left, rc->top, rc->right, rc->bottom); }
    int OffsetClipRgn(int dx, int dy);
    int OffsetClipRgn(SIZE s) { return OffsetClipRgn(s.cx, s.cy); }
    UINT SetBoundsRect(LPCRECT rc, UINT flags) { return ::SetBoundsRect(m_hDC, rc, flags); }
    UINT GetBoundsRect(LPRECT rc, UINT flags) { return ::GetBoundsRect(m_hAttribDC, rc, flags); }

    // Lines and shapes.
    CPoint GetCurrentPosition() const { POINT p{}; ::GetCurrentPositionEx(m_hAttribDC, &p); return p; }
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
    // Starts at the current position, leaves out the end point and then moves there: with a thin
    // pen, a line from (0, 0) to (5, 0) draws x = 0 to 4.
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
    BOOL Arc(int l, int t, int r, int b, int x1, int y1, int x2, int y2) { return ::Arc(m_hDC, l, t, r, b, x1, y1, x2, y2); }
    BOOL Arc(LPCRECT rc, POINT s, POINT e) { return ::Arc(m_hDC, rc->left, rc->top, rc->right, rc->bottom, s.x, s.y, e.x, e.y); }
    // Unlike Arc, first joins the current position to the start of the arc with a line and leaves
    // the position at the arc's end.
    BOOL ArcTo(int l, int t, int r, int b, int x1, int y1, int x2, int y2) { return ::ArcTo(m_hDC, l, t, r, b, x1, y1, x2, y2); }
    BOOL Polyline(const POINT* pts, int count) { return ::Polyline(m_hDC, pts, count); }
    BOOL PolylineTo(const POINT* pts, int count) { return ::PolylineTo(m_hDC, pts, (DWORD)count); }
    BOOL PolyPolyline(const POINT* pts, const DWORD* counts, int polys) { return ::PolyPolyline(m_hDC, pts, counts, (DWORD)polys); }
    // The right and bottom edges are left out, so (0, 0, 10, 10) fills 100 pixels in a one-to-one
    // mapping. The API result is dropped, so callers do not learn of a failure.
    void FillRect(LPCRECT rc, CBrush* brush) { ::FillRect(m_hDC, rc, (HBRUSH)TavHandleOf(brush)); }
    void FrameRect(LPCRECT rc, CBrush* brush) { ::FrameRect(m_hDC, rc, (HBRUSH)TavHandleOf(brush)); }
    // Running it twice on the same rectangle restores the original pixels.
    void InvertRect(LPCRECT rc) { ::InvertRect(m_hDC, rc); }
    BOOL DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_hDC, x, y, icon); }
    BOOL DrawIcon(POINT p, HICON icon) { return ::DrawIcon(m_hDC, p.x, p.y, icon); }
    BOOL DrawState(CPoint pt, CSize size, HBITMAP bmp, UINT flags, HBRUSH brush = nullptr);
    // Both bitmap overloads can default the brush because the bitmap argument itself, a handle or
    // a pointer, already tells them apart.
    BOOL DrawState(CPoint pt, CSize size, CBitmap* bmp, UINT flags, CBrush* brush = nullptr);
    BOOL DrawState(CPoint pt, CSize size, HICON icon, UINT flags, HBRUSH brush = nullptr);
    // The brush has no default here. The icon argument is the same as in the overload above, so
    // with two defaults a call without a brush would be ambiguous. The text and callback pairs
    // below follow the same rule.
    BOOL DrawState(CPoint pt, CSize size, HICON icon, UINT flags, CBrush* brush);
    // A count of 0 means the text is null-terminated and its length is worked out.
    BOOL DrawState(CPoint pt, CSize size, LPCTSTR text, UINT flags, BOOL prefix = TRUE, int count = 0, HBRUSH brush = nullptr);
    BOOL DrawState(CPoint pt, CSize size, LPCTSTR text, UINT flags, BOOL prefix, int count, CBrush* brush);
    BOOL DrawState(CPoint pt, CSize size, DRAWSTATEPROC proc, LPARAM data, UINT flags, HBRUSH brush = nullptr);
    BOOL DrawState(CPoint pt, CSize size, DRAWSTATEPROC proc, LPARAM data, UINT flags, CBrush* brush);
    BOOL Chord(int l, int t, int r, int b, int x1, int y1, int x2, int y2) { return ::Chord(m_hDC, l, t, r, b, x1, y1, x2, y2); }
    BOOL Chord(LPCRECT rc, POINT s, POINT e) { return ::Chord(m_hDC, rc->left, rc->top, rc->right, rc->bottom, s.x, s.y, e.x, e.y); }
    // Drawn by XOR, so a second call with the same rectangle erases the frame; calls must be
    // paired.
    void DrawFocusRect(LPCRECT rc) { ::DrawFocusRect(m_hDC, rc); }
    BOOL Ellipse(int l, int t, int r, int b) { return ::Ellipse(m_hDC, l, t, r, b); }
    BOOL Ellipse(LPCRECT rc) { return ::Ellipse(m_hDC, rc->left, rc->top, rc->right, rc->bottom); }
    BOOL Pie(int l, int t, int r, int b, int x1, int y1, int x2, int y2) { return ::Pie(m_hDC, l, t, r, b, x1, y1, x2, y2); }
    BOOL Pie(LPCRECT rc, POINT s, POINT e) { return ::Pie(m_hDC, rc->left, rc->top, rc->right, rc->bottom, s.x, s.y, e.x, e.y); }
    // Closes the figure from the last point back to the first, so the first need not be repeated.
    // The interior follows the polygon fill mode.
    BOOL Polygon(const POINT* pts, int count) { return ::Polygon(m_hDC, pts, count); }
    BOOL PolyPolygon(const POINT* pts, const INT* counts, int polys) { return ::PolyPolygon(m_hDC, pts, counts, polys); }
    BOOL Rectangle(int l, int t, int r, int b) { return ::Rectangle(m_hDC, l, t, r, b); }
    BOOL Rectangle(LPCRECT rc) { return ::Rectangle(m_hDC, rc->left, rc->top, rc->right, rc->bottom); }
    BOOL RoundRect(int l, int t, int r, int b, int w, int h) { return ::RoundRect(m_hDC, l, t, r, b, w, h); }
    BOOL RoundRect(LPCRECT rc, POINT p) { return ::RoundRect(m_hDC, rc->left, rc->top, rc->right, rc->bottom, p.x, p.y); }
    BOOL FillRgn(CRgn* rgn, CBrush* brush) { return ::FillRgn(m_hDC, (HRGN)TavHandleOf(rgn), (HBRUSH)TavHandleOf(brush)); }
    // w is the thickness of the vertical strokes and h that of the horizontal ones.
    BOOL FrameRgn(CRgn* rgn, CBrush* brush, int w, int h) {
        return ::FrameRgn(m_hDC, (HRGN)TavHandleOf(rgn), (HBRUSH)TavHandleOf(brush), w, h);
    }
    BOOL InvertRgn(CRgn* rgn) { return ::InvertRgn(m_hDC, (HRGN)TavHandleOf(rgn)); }
    BOOL PaintRgn(CRgn* rgn) { return ::PaintRgn(m_hDC, (HRGN)TavHandleOf(rgn)); }
    // The rectangle is not const because the BF_ADJUST flag shrinks it to the area inside the
    // edge.
    BOOL DrawEdge(LPRECT rc, UINT edge, UINT flags) { return ::DrawEdge(m_hDC, rc, edge, flags); }
    BOOL DrawFrameControl(LPRECT rc, UINT type, UINT state) { return ::DrawFrameControl(m_hDC, rc, type, state); }
    // The mesh is untyped because mode decides whether it holds nm rectangles or nm triangles. Its
    // entries are indices into v and must stay below nv.
    BOOL GradientFill(TRIVERTEX* v, ULONG nv, void* mesh, ULONG nm, DWORD mode) {
        return ::GradientFill(m_hDC, v, nv, mesh, nm, mode);
    }

    // Blits and pixels.
    BOOL PatBlt(int x, int y, int w, int h, DWORD rop) { return ::PatBlt(m_hDC, x, y, w, h, rop); }
    // A null src is acceptable for raster operations that use no source: GetSafeHdc then yields a
    // null handle instead of reading through the pointer.
    BOOL BitBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, DWORD rop) {
        return ::BitBlt(m_hDC, x, y, w, h, src->GetSafeHdc(), sx, sy, rop);
    }
    BOOL StretchBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, int sw, int sh, DWORD rop) {
        return ::StretchBlt(m_hDC, x, y, w, h, src->GetSafeHdc(), sx, sy, sw, sh, rop);
    }
    // The mask is a reference because it is read unconditionally. It must be monochrome; rop
    // combines two raster operations, one for set mask bits and one for clear bits.
    BOOL MaskBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, CBitmap& mask, int mx, int my, DWORD rop) {
        return ::MaskBlt(m_hDC, x, y, w, h, src->GetSafeHdc(), sx, sy, (HBITMAP)mask.m_hObject, mx, my, rop);
    }
    // With per-pixel alpha the source colours must already be multiplied by alpha: white at alpha
    // 128 is stored as 128 in each colour channel.
    BOOL AlphaBlend(int x, int y, int w, int h, CDC* src, int sx, int sy, int sw, int sh, BLENDFUNCTION bf) {
        return ::AlphaBlend(m_hDC, x, y, w, h, src->GetSafeHdc(), sx, sy, sw, sh, bf);
    }
    BOOL TransparentBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, int sw, int sh, UINT clr) {
        return ::TransparentBlt(m_hDC, x, y, w, h, src->GetSafeHdc(), sx, sy, sw, sh, clr);
    }
    // Gives CLR_INVALID for a point outside the clip area, so compare with that before using the
    // colour.
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
    COLORREF GetPixel(POINT p) const { return ::GetPixel(m_hDC, p.x, p.y); }
    COLORREF SetPixel(int x, int y, COLORREF c) { return ::SetPixel(m_hDC, x, y, c); }
    COLORREF SetPixel(POINT p, COLORREF c) { return ::SetPixel(m_hDC, p.x, p.y, c); }
    BOOL SetPixelV(int x, int y, COLORREF c) { return ::SetPixelV(m_hDC, x, y, c); }
    BOOL SetPixelV(POINT p, COLORREF c) { return ::SetPixelV(m_hDC, p.x, p.y, c); }
    // Spreads until it meets colour c, which is the border. ExtFloodFill can instead, by its type,
    // replace the connected area that has colour c.
    BOOL FloodFill(int x, int y, COLORREF c) { return ::FloodFill(m_hDC, x, y, c); }
    BOOL ExtFloodFill(int x, int y, COLORREF c, UINT type) { return ::ExtFloodFill(m_hDC, x, y, c, type); }

    // The class library's own helpers.
    void FillSolidRect(LPCRECT rc, COLORREF c);
    // Takes a width and height, unlike Rectangle, which takes the right and bottom edges: (10, 10,
    // 20, 20) ends at 30.
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF c);
    void Draw3dRect(LPCRECT rc, COLORREF topLeft, COLORREF bottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
    // Pass the rectangle and size of the previous call as rcLast and sizeLast so the old frame can
    // be erased, and null for rcLast on the first call.
    void DrawDragRect(LPCRECT rc, SIZE size, LPCRECT rcLast, SIZE sizeLast, CBrush* brush = nullptr, CBrush* brushLast = nullptr);
    static CBrush* PASCAL GetHalftoneBrush();

    // Text (implemented with the text engine).
    UINT GetTextAlign() const { return ::GetTextAlign(m_hAttribDC); }
    UINT SetTextAlign(UINT flags);
    int GetTextFace(int count, LPTSTR face) const;
    int GetTextFace(CString& face) const;
    BOOL GetTextMetrics(LPTEXTMETRIC tm) const;
    BOOL GetOutputTextMetrics(LPTEXTMETRIC tm) const;
    int GetTextCharacterExtra() const;
    int SetTextCharacterExtra(int extra);
    // The buffer needs last - first + 1 entries, both ends included: 65 to 90 takes 26.
    BOOL GetCharWidth(UINT first, UINT last, LPINT widths) const;
    BOOL GetOutputCharWidth(UINT first, UINT last, LPINT widths) const;
    BOOL GetCharABCWidths(UINT first, UINT last, LPABC abc) const;
    virtual BOOL TextOut(int x, int y, LPCTSTR text, int count);
    BOOL TextOut(int x, int y, const CString& text);
    // dx gives the distance from each character cell to the next, one entry per character; null
    // uses the font's own spacing.
    virtual BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rc, LPCTSTR text, UINT count, LPINT dx);
    BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rc, const CString& text, LPINT dx);
    virtual CSize TabbedTextOut(int x, int y, LPCTSTR text, int count, int nTabs, LPINT tabs, int tabOrigin);
    CSize TabbedTextOut(int x, int y, const CString& text, int nTabs, LPINT tabs, int tabOrigin);
    // With DT_CALCRECT nothing is drawn and rc is changed to the size the text needs, so a
    // measuring call usually comes before the drawing call.
    virtual int DrawText(LPCTSTR text, int count, LPRECT rc, UINT format);
    int DrawText(const CString& text, LPRECT rc, UINT format);
    // The text is writable because DT_MODIFYSTRING with an ellipsis flag stores the shortened
    // string back, which can need up to four characters beyond the original length.
    virtual int DrawTextEx(LPTSTR text, int count, LPRECT rc, UINT format, LPDRAWTEXTPARAMS params);
    int DrawTextEx(const CString& text, LPRECT rc, UINT format, LPDRAWTEXTPARAMS params);
    CSize GetTextExtent(LPCTSTR text, int count) const;
    CSize GetTextExtent(const CString& text) const;
    CSize GetOutputTextExtent(LPCTSTR text, int count) const;
    CSize GetOutputTextExtent(const CString& text) const;
    CSize GetTabbedTextExtent(LPCTSTR text, int count, int nTabs, LPINT tabs) const;
    CSize GetTabbedTextExtent(const CString& text, int nTabs, LPINT tabs) const;
    BOOL GetTextExtentExPoint(LPCTSTR text, int count, int maxExtent, LPINT fit, LPINT dx, LPSIZE size) const;
    virtual BOOL GrayString(CBrush* brush, BOOL(CALLBACK* output)(HDC, LPARAM, int), LPARAM data, int count, int x, int y,
                            int w, int h);
    int GetTextCharsetInfo(LPFONTSIGNATURE sig, DWORD flags = 0) const;

    // Printing.
    int StartDoc(LPDOCINFO di) { return ::StartDoc(m_hDC, di); }
    int StartDoc(LPCTSTR name);
    // Printing runs StartDoc, then StartPage and EndPage around each page, then EndDoc. AbortDoc
    // ends a job early in place of EndDoc.
    int StartPage() { return ::StartPage(m_hDC); }
    int EndPage() { return ::EndPage(m_hDC); }
    int EndDoc() { return ::EndDoc(m_hDC); }
    int AbortDoc() { return ::AbortDoc(m_hDC); }
};

// ---------------------------------------------------------------- image list
class CImageList : public CObject {
    DECLARE_DYNAMIC(CImageList)
public:
    // Null until a list is created or attached. Most methods pass it on without a test, so create
    // the list first.
    HIMAGELIST m_hImageList = nullptr;

    CImageList() = default;
    ~CImageList() override;

    operator HIMAGELIST() const { return TavNullableThis(this) ? m_hImageList : nullptr; }
    HIMAGELIST GetSafeHandle() const { return TavNullableThis(this) ? m_hImageList : nullptr; }
    static CImageList* PASCAL FromHandle(HIMAGELIST h);
    static void PASCAL DeleteTempMap();
    BOOL Attach(HIMAGELIST h);
    HIMAGELIST Detach();

    // initial and grow are capacities, not contents: the list starts with no images, and grow is
    // how many slots are added when it runs out.
    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    // Cuts the bitmap into images cx pixels wide: a strip 64 wide with cx = 16 gives 4. Pixels of
    // the mask colour become transparent.
    BOOL Create(UINT bitmapId, int cx, int grow, COLORREF mask);
    BOOL Create(LPCTSTR bitmapName, int cx, int grow, COLORREF mask);
    BOOL Create(CImageList& a, int ia, CImageList& b, int ib, int dx, int dy);
    BOOL Create(CImageList* src);
    BOOL DeleteImageList();

    int GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
    // Slots gained by enlarging the count have undefined contents until Replace fills them.
    BOOL SetImageCount(UINT count) { return ImageList_SetImageCount(m_hImageList, count); }
    COLORREF SetBkColor(COLORREF c) { return ImageList_SetBkColor(m_hImageList, c); }
    COLORREF GetBkColor() const { return ImageList_GetBkColor(m_hImageList); }
    // The bitmap handles placed in info still belong to the image list, so the caller must not
    // delete them.
    BOOL GetImageInfo(int i, IMAGEINFO* info) const { return ImageList_GetImageInfo(m_hImageList, i, info); }

    // Returns the index of the first new image or -1 on failure. The bits are copied, so the
    // caller keeps its bitmaps and may delete them.
    int Add(CBitmap* image, CBitmap* mask);
    int Add(CBitmap* image, COLORREF mask);
    // The index -1 makes ReplaceIcon append instead of overwrite; the new index comes back.
    int Add(HICON icon) { return ImageList_ReplaceIcon(m_hImageList, -1, icon); }
    // Later images move down by one: after Remove(2) the old image 3 answers to 2, so stored
    // indices must be updated. Passing -1 removes all images.
    BOOL Remove(int i) { return ImageList_Remove(m_hImageList, i); }
    BOOL Replace(int i, CBitmap* image, CBitmap* mask);
    int Replace(int i, HICON icon) { return ImageList_ReplaceIcon(m_hImageList, i, icon); }
    // Creates a new icon that the caller owns and must destroy.
    HICON ExtractIcon(int i) { return ImageList_GetIcon(m_hImageList, i, ILD_NORMAL); }
    BOOL Draw(CDC* dc, int i, POINT pt, UINT style) {
        return ImageList_Draw(m_hImageList, i, dc->GetSafeHdc(), pt.x, pt.y, style);
    }
    // A size of 0 by 0 draws the whole image. CLR_NONE and CLR_DEFAULT are accepted for bk in
    // place of a real colour.
    BOOL DrawEx(CDC* dc, int i, POINT pt, SIZE sz, COLORREF bk, COLORREF fg, UINT style) {
        return ImageList_DrawEx(m_hImageList, i, dc->GetSafeHdc(), pt.x, pt.y, sz.cx, sz.cy, bk, fg, style);
    }
    // Does not use this object's handle: the list to draw from is the one named in p, which the
    // caller must fill in along with the structure size.
    BOOL DrawIndirect(IMAGELISTDRAWPARAMS* p) { return ImageList_DrawIndirect(p); }
    BOOL DrawIndirect(CDC* dc, int i, POINT pt, SIZE sz, POINT ptOrigin, UINT style = ILD_NORMAL, DWORD rop = SRCCOPY,
                      COLORREF bk = CLR_DEFAULT, COLORREF fg = CLR_DEFAULT, DWORD state = ILS_NORMAL, DWORD frame = 0,
                      COLORREF effect = CLR_DEFAULT);
    // Overlay numbers start at 1, and an overlay is chosen when drawing by putting
    // INDEXTOOVERLAYMASK of that number into the style.
    BOOL SetOverlayImage(int image, int overlay) { return ImageList_SetOverlayImage(m_hImageList, image, overlay); }
    // Source and destination are both this list. The default flag copies the image over the
    // destination, while ILCF_SWAP exchanges the two.
    BOOL Copy(int dst, int src, UINT flags = ILCF_MOVE) { return ImageList_Copy(m_hImageList, dst, m_hImageList, src, flags); }
    BOOL Copy(int dst, CImageList* src, int isrc, UINT flags = ILCF_MOVE) {
        return ImageList_Copy(m_hImageList, dst, src->m_hImageList, isrc, flags);
    }
    BOOL GetIconSize(int* cx, int* cy) const { return ImageList_GetIconSize(m_hImageList, cx, cy); }
    // Changing the size discards the images in the list, so they must be added again afterwards.
    BOOL SetIconSize(int cx, int cy) { return ImageList_SetIconSize(m_hImageList, cx, cy); }
};
