/*
 * Keeps small images side by side in one bitmap strip, cut into cells of m_sizeImage, and draws
 * single cells plain, faded, greyed, highlighted, shadowed or stretched. Bitmaps arrive from
 * resources, files, icons and image lists, are premultiplied or mapped to system colours by depth,
 * and are joined to the strip; lighter, shadow, grey and 32-bit drawing copies are made from it on
 * demand. Drawing is bracketed: BeginDraw selects the strip or a copy into an image DC, Draw picks
 * a route for the requested state, and EndDraw puts the DC back. That image DC and the mask DC are
 * shared by all instances, so one scope must end before another begins. An object can also be a
 * view of another's strip, in which case ValidateView empties it once the source holds a different
 * bitmap.
 */
#include "ui/foundation/RuzaToolBarImages.h"

#include "afx/app.h"
#include "core/fs.h"
#include "res/ruza_images.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaImageResampling.h"
#include "ui/foundation/RuzaLocalResource.h"
#include "ui/foundation/RuzaPngImage.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaZoomKernel.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "user/clipboard.h"
#include "user/winuser.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// ---------------------------------------------------------------- class-wide state
struct SharedState {
    // Source DC of the drawing code: between BeginDraw and EndDraw it holds the strip or one of
    // its copies. DrawAligned and DrawKeyedState swap bitmaps in it for single blits and put the
    // earlier one back.
    CDC dcImage;
    // Holds the monochrome mask of one cell, written by CreateMask and read by DrawMonochrome,
    // with white for pixels that count as background.
    CDC dcMask;
    // The two function pointers below are good only while this module stays loaded, so they are
    // cleared wherever it is released.
    HMODULE blendModule = NULL;
    // NULL when blending is unavailable; the drawing code tests it before each alpha route and
    // otherwise falls back to colour keys and masks.
    CRuzaToolBarImages::ALPHABLENDPROC alphaBlend = NULL;
    // Stays NULL on Windows 9x even when the module is loaded, which sends BlitTransparent through
    // its mask blits.
    CRuzaToolBarImages::TRANSPARENTBLTPROC transparentBlt = NULL;
    // While set, AddImage mirrors each image it takes in, and the TransparentBlt routes are passed
    // over.
    BOOL rightToLeft = FALSE;
    // While set, strips of fewer than 32 bits are blended too, through a 32-bit copy with alpha
    // filled in.
    BOOL onGlass = FALSE;
};

// A function-local static is built on the first call, so image objects with static lifetime in
// other modules can use it whatever the order of initialisation.
SharedState& Shared() {
    static SharedState state;
    return state;
}

// Raster operations of the monochrome states: keep the destination where
// the mask is white and paint the brush where it is black, and the reverse.
constexpr DWORD kRopKeepWhitePaintBlack = 0x00B8074A;  // PSDPxax
// A monochrome source is widened with the target's colours: 0 bits take the text colour and 1 bits
// the background colour. Black text on a white background therefore gives these codes the pure
// black and white they tell apart.
constexpr DWORD kRopPaintWhiteKeepBlack = 0x00E20746;  // DSPDxax

// ---------------------------------------------------------------- what the strips read elsewhere
COLORREF ButtonFace() { return GetGlobalData().colorButtonFace; }
COLORREF ButtonShadow() { return GetGlobalData().colorButtonShadow; }
COLORREF ButtonHighlight() { return GetGlobalData().colorButtonHighlight; }
// Decides several routes: at 8 bits or fewer no shadow is drawn and no lighter, shadow or greyed
// copy is made, and keyed copies need more than 16.
int ScreenBits() { return GetGlobalData().bitsPerPixel; }
BOOL HighContrast() { return GetGlobalData().IsHighContrast(); }
BOOL BlackHighContrast() { return GetGlobalData().isBlackHighContrast; }
BOOL IsWindows9x() { return GetGlobalData().isWindows9x; }
BOOL IsVistaOrLater() { return GetGlobalData().isWindowsVistaOrLater; }
BOOL Is2000OrLater() { return GetGlobalData().isWindows2000OrLater; }

CRuzaVisualManager* Look() { return CRuzaVisualManager::GetInstance(); }

// The colour a transparent value of -1 stands for.
COLORREF KeyOrFace(COLORREF clrTransparent) { return clrTransparent == kNoColor ? ButtonFace() : clrTransparent; }

// Exchanges the first and third bytes (COLORREF <-> element order).
COLORREF SwapRB(COLORREF clr) { return (clr & 0xFF00FF00) | ((clr & 0xFF) << 16) | ((clr >> 16) & 0xFF); }

// A NULL bitmap gives FALSE, so callers can pass an empty strip without testing it first. After
// FALSE the contents of bm must not be used.
BOOL ReadBitmap(HBITMAP bitmap, BITMAP& bm) {
    return bitmap != NULL && ::GetObject(bitmap, sizeof(BITMAP), &bm) == (int)sizeof(BITMAP);
}

// For a bitmap that is not a DIB section GetObject fills only the smaller BITMAP part and returns
// that size, so the comparison singles out bitmaps whose pixels can be reached through bmBits.
BOOL ReadDibSection(HBITMAP bitmap, DIBSECTION& ds) {
    return bitmap != NULL && ::GetObject(bitmap, sizeof(DIBSECTION), &ds) == (int)sizeof(DIBSECTION) &&
           ds.dsBm.bmBits != NULL;
}

// A memory DC holding one bitmap for the length of a block.
class CSelectedBitmap {
public:
    // SelectObject returns NULL for a NULL bitmap and for one already selected into another DC.
    // m_previous thus doubles as the success flag that IsValid reports.
    explicit CSelectedBitmap(HBITMAP bitmap) {
        if (m_dc.CreateCompatibleDC(NULL)) m_previous = ::SelectObject(m_dc.GetSafeHdc(), bitmap);
    }
    // The bitmap has to leave the DC before anyone can delete it or select it elsewhere, so
    // callers close the block before passing the bitmap on.
    ~CSelectedBitmap() {
        if (m_previous != NULL) ::SelectObject(m_dc.GetSafeHdc(), m_previous);
    }
    // A copy would put the previous bitmap back twice, the second time into a DC that is already
    // gone.
    CSelectedBitmap(const CSelectedBitmap&) = delete;
    CSelectedBitmap& operator=(const CSelectedBitmap&) = delete;
    BOOL IsValid() const { return m_previous != NULL; }
    CDC& Dc() { return m_dc; }
    HDC Hdc() const { return m_dc.GetSafeHdc(); }

private:
    CDC m_dc;
    HGDIOBJ m_previous = NULL;
};

// Copies width x height pixels of source to the top left of dest.
BOOL CopyPixels(HBITMAP dest, HBITMAP source, int width, int height) {
    // A bitmap can be in one DC at a time. The copy therefore fails when either bitmap is held
    // elsewhere, for instance by an open draw scope, or when both handles are the same.
    CSelectedBitmap from(source);
    CSelectedBitmap to(dest);
    return from.IsValid() && to.IsValid() && ::BitBlt(to.Hdc(), 0, 0, width, height, from.Hdc(), 0, 0, SRCCOPY);
}

// A bitmap of width x height made compatible with a memory DC that holds
// `like` (a DIB section of the same depth for a DIB section).
HBITMAP CompatibleBitmap(HBITMAP like, int width, int height) {
    // A fresh memory DC holds a monochrome bitmap, and a bitmap made compatible with it would be
    // monochrome too; `like` must be selected first to pass on its format.
    CSelectedBitmap holder(like);
    return holder.IsValid() ? ::CreateCompatibleBitmap(holder.Hdc(), width, height) : NULL;
}

// A copy in the bitmap's own format.
HBITMAP CopyThroughDC(HBITMAP source, int width, int height) {
    // The caller owns the result. NULL means that the bitmap could not be made or that the source
    // could not be read, and then nothing is left behind.
    HBITMAP copy = CompatibleBitmap(source, width, height);
    if (copy != NULL && !CopyPixels(copy, source, width, height)) {
        ::DeleteObject(copy);
        copy = NULL;
    }
    return copy;
}

// Copies a 24- or 32-bit DIB section's rows into a 32-bit DIB section of
// its size as a blit does: a 32-bit one whole, a 24-bit one without alpha.
// FALSE for other bitmaps.
BOOL CopyDibRows(HBITMAP dest, HBITMAP source) {
    DIBSECTION from, to;
    // The row copy needs uncompressed 24- or 32-bit pixels on one side, a 32-bit section on the
    // other, and equal sizes. For everything else CopyTo32 falls back to a blit.
    if (!ReadDibSection(source, from) || !ReadDibSection(dest, to) || from.dsBmih.biCompression != BI_RGB ||
        (from.dsBm.bmBitsPixel != 24 && from.dsBm.bmBitsPixel != 32) || to.dsBm.bmBitsPixel != 32 ||
        to.dsBmih.biCompression != BI_RGB || from.dsBm.bmWidth != to.dsBm.bmWidth ||
        from.dsBm.bmHeight != to.dsBm.bmHeight)
        return FALSE;
    // Held by another DC, a bitmap is no blit's source: left to the blit to refuse.
    CSelectedBitmap held(source);
    if (!held.IsValid()) return FALSE;
    const int width = from.dsBm.bmWidth, height = from.dsBm.bmHeight, bytes = from.dsBm.bmBitsPixel / 8;
    // DIB rows are padded to four bytes. A 24-bit row of 5 pixels has 120 bits, and (120 + 31) /
    // 32 = 4 words give 16 bytes, of which 15 hold pixels.
    const size_t stride = (((size_t)from.dsBm.bmBitsPixel * width + 31) / 32) * 4;
    for (int y = 0; y < height; ++y) {
        // y counts from the top of the picture. A positive biHeight means that the bottom row is
        // stored first, so in a bitmap of 4 rows y = 0 reads stored row 3. Source and destination
        // are turned separately and may differ in direction.
        const BYTE* src = (const BYTE*)from.dsBm.bmBits + (size_t)(from.dsBmih.biHeight > 0 ? height - 1 - y : y) * stride;
        // A 32-bit row never needs padding, so a row is exactly width DWORDs long.
        DWORD* dst = (DWORD*)to.dsBm.bmBits + (size_t)(to.dsBmih.biHeight > 0 ? height - 1 - y : y) * width;
        if (bytes == 4) {
            memcpy(dst, src, (size_t)width * 4);
            continue;
        }
        // The bytes lie as blue, green, red and are packed into 0x00RRGGBB, which leaves alpha at
        // 0.
        for (int x = 0; x < width; ++x, src += 3) dst[x] = src[0] | (DWORD)src[1] << 8 | (DWORD)src[2] << 16;
    }
    return TRUE;
}

// A 32-bit DIB section holding a copy of the bitmap's pixels.
HBITMAP CopyTo32(HBITMAP source, const BITMAP& bm, void** bits) {
    // The caller owns the copy, and bits points into it, so the pointer dies with the bitmap. Rows
    // are copied directly where possible, which keeps the alpha of a 32-bit source; the blit
    // serves the other formats and converts their colours.
    HBITMAP copy = CRuzaDrawManager::CreateBitmap32(CSize(bm.bmWidth, bm.bmHeight), bits);
    if (copy != NULL && !CopyDibRows(copy, source) && !CopyPixels(copy, source, bm.bmWidth, bm.bmHeight)) {
        ::DeleteObject(copy);
        copy = NULL;
    }
    return copy;
}

// Whether a 32-bit bitmap holds an alpha channel: a screen bitmap drawn
// with GDI leaves every alpha at 0, and is a colour image like a 24-bit one.
BOOL CarriesAlpha(HBITMAP bitmap, const BITMAP& bm) {
    if (bm.bmBitsPixel != 32) return FALSE;
    void* bits = NULL;
    HBITMAP copy = CopyTo32(bitmap, bm, &bits);
    if (copy == NULL || bits == NULL) {
        if (copy != NULL) ::DeleteObject(copy);
        return TRUE;  // unread: taken at its word
    }
    const DWORD* px = (const DWORD*)bits;
    BOOL alpha = FALSE;
    // One pixel with a nonzero top byte settles the question, so the loop stops there: 0x00FF8040
    // does not count, 0x01000000 does.
    for (size_t i = 0, n = (size_t)bm.bmWidth * bm.bmHeight; i < n && !alpha; ++i) alpha = (px[i] >> 24) != 0;
    ::DeleteObject(copy);
    return alpha;
}

// A bitmap compatible with the screen, filled with button face when asked.
HBITMAP ScreenBitmap(CSize size, BOOL faceFilled) {
    // The screen's DC is used because a bitmap made compatible with a new memory DC would be
    // monochrome. The caller owns the result, which is NULL on failure.
    HDC screen = ::GetDC(NULL);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, size.cx, size.cy);
    ::ReleaseDC(NULL, screen);
    if (bitmap != NULL && faceFilled) {
        // The fill runs in its own block, so the bitmap is free of any DC when it is returned.
        CSelectedBitmap fill(bitmap);
        CRect area(0, 0, size.cx, size.cy);
        ::FillRect(fill.Hdc(), &area, (HBRUSH)GetGlobalData().brushButtonFace.GetSafeHandle());
    }
    return bitmap;
}

// Depths without a flag of their own, such as 1 or 4 bits, and the depth 0 of an empty strip get
// the 4-bit flag.
int ColorFlagForDepth(int bits) {
    switch (bits) {
    case 8: return ILC_COLOR8;
    case 16: return ILC_COLOR16;
    case 24: return ILC_COLOR24;
    case 32: return ILC_COLOR32;
    default: return ILC_COLOR4;
    }
}

// Rounds down: 200 at alpha 128 gives 25600 / 255 = 100. The result never exceeds alpha for a
// channel of 0 to 255, so it is a valid premultiplied value.
BYTE MultiplyByAlpha(int channel, int alpha) { return (BYTE)(channel * alpha / 255); }

// Undoes premultiplication; a channel above its alpha (not a valid
// premultiplied pixel) stops at 255 instead of wrapping.
BYTE DivideByAlpha(int channel, int alpha) { return (BYTE)std::min(255, channel * 255 / alpha); }

// Nearest whole number, halves upward, of c x alpha / 255.
BYTE PremultipliedChannel(int channel, int alpha) { return (BYTE)((2 * channel * alpha + 255) / 510); }

}  // namespace

// ==================================================================== construction

CRuzaToolBarImages::CRuzaToolBarImages() {
    // The first object makes the shared DCs and later ones find them ready. After CleanUp the
    // image DC is gone, so the next object constructed makes them again.
    SharedState& s = Shared();
    if (s.dcImage.GetSafeHdc() == NULL) {
        if (!s.dcImage.CreateCompatibleDC(NULL) || !s.dcMask.CreateCompatibleDC(NULL)) {
            // Both DCs are dropped when either fails. Otherwise the next constructor would find an
            // image DC, take the pair as ready, and draw without a mask DC.
            s.dcImage.DeleteDC();
            s.dcMask.DeleteDC();
            AfxThrowResourceException();
        }
        // AlphaBlendSupported is Windows 98 or later and never NT 4.
        if (s.blendModule == NULL && GetGlobalData().alphaBlendSupported && !GetGlobalData().isWindowsNT4) RebindBlendModule();
    }
    // On a new object this resets no scale and loads nothing; it sets the count and takes the
    // current system shadow colour.
    ResetScale();
}

CRuzaToolBarImages::~CRuzaToolBarImages() {
    // Views hold the same bitmap handle. With their source pointer cleared, their next
    // ValidateView forgets the handle instead of using a deleted bitmap, so this comes before the
    // strip is deleted.
    for (CRuzaToolBarImages* view : m_views) view->m_pViewSource = NULL;
    m_views.clear();
    // If this object is itself a view, it must leave its source's list, or the source would later
    // write to a destroyed object.
    DetachFromSource();
    if (!m_bShared) DeleteStrip();
    DropDrawCopy();
    // EndDraw normally destroys this DC, so it exists here only if a scope was left open. The old
    // bitmap is selected back first because a bitmap still in a DC cannot be deleted.
    if (m_dcScaling.GetSafeHdc() != NULL) {
        if (m_pScalingPrevious != NULL) m_dcScaling.SelectObject(m_pScalingPrevious);
        m_dcScaling.DeleteDC();
    }
}

void CRuzaToolBarImages::RebindBlendModule() {
    SharedState& s = Shared();
    // Each load adds a reference to the module, so the one held from an earlier call is given back
    // before loading again.
    if (s.blendModule != NULL) ::FreeLibrary(s.blendModule);
    s.blendModule = ::LoadLibrary(_T("msimg32.dll"));
    // Cleared before the lookup: if the load fails, the early return below leaves no pointer into
    // a released module.
    s.alphaBlend = NULL;
    s.transparentBlt = NULL;
    if (s.blendModule == NULL) return;
    s.alphaBlend = (ALPHABLENDPROC)(void*)::GetProcAddress(s.blendModule, "AlphaBlend");
    if (!IsWindows9x()) s.transparentBlt = (TRANSPARENTBLTPROC)(void*)::GetProcAddress(s.blendModule, "TransparentBlt");
}

// Objects that still exist find no image DC after this, so BeginDraw fails for them until another
// object is constructed. The constructor then makes the DCs again and may reload the module.
void CRuzaToolBarImages::CleanUp() {
    SharedState& s = Shared();
    s.dcImage.DeleteDC();
    s.dcMask.DeleteDC();
    if (s.blendModule != NULL) ::FreeLibrary(s.blendModule);
    s.blendModule = NULL;
    s.alphaBlend = NULL;
    s.transparentBlt = NULL;
}

void CRuzaToolBarImages::SetRightToLeft(BOOL rightToLeft) { Shared().rightToLeft = rightToLeft; }
BOOL CRuzaToolBarImages::IsRightToLeft() { return Shared().rightToLeft; }
void CRuzaToolBarImages::SetDrawOnGlass(BOOL onGlass) { Shared().onGlass = onGlass; }
BOOL CRuzaToolBarImages::IsDrawOnGlass() { return Shared().onGlass; }
CRuzaToolBarImages::ALPHABLENDPROC CRuzaToolBarImages::GetAlphaBlend() { return Shared().alphaBlend; }
CRuzaToolBarImages::TRANSPARENTBLTPROC CRuzaToolBarImages::GetTransparentBlt() { return Shared().transparentBlt; }
BOOL CRuzaToolBarImages::IsAlphaBlendSupported() { return GetGlobalData().alphaBlendSupported; }

// Changes only the cell size. The image count still follows the old size until UpdateCount runs,
// so the size is best set before images are loaded.
BOOL CRuzaToolBarImages::SetImageSize(CSize size) {
    // Every image position divides by the size: an empty size is refused.
    if (size.cx <= 0 || size.cy <= 0) return FALSE;
    m_sizeImage = size;
    return TRUE;
}

// The cast lets a stale view empty itself before its handle is given out. The bitmap stays with
// the strip: callers must not delete it, and any change of the strip may replace it.
HBITMAP CRuzaToolBarImages::GetStripBitmap() const {
    const_cast<CRuzaToolBarImages*>(this)->ValidateView();
    return m_hbmStrip;
}

// Position of the first image that a resource brought in. Only resources with a numeric id taken
// in add mode are recorded, so a strip loaded in the plain way gives -1.
int CRuzaToolBarImages::GetResourceOffset(UINT resourceId) const {
    int index = -1;
    return m_mapFirstIndexById.Lookup(resourceId, index) ? index : -1;
}

BOOL CRuzaToolBarImages::HasDerivedImage(int kind) const {
    switch (kind) {
    case derivedLighter: return m_hbmLighter != NULL;
    case derivedShadow: return m_hbmShadow != NULL;
    case derivedGrey: return m_hbmGrey != NULL;
    default: return FALSE;
    }
}

// The derived copy of a kind
HBITMAP CRuzaToolBarImages::GetDerivedBitmap(int kind) const {
    switch (kind) {
    case derivedLighter: return m_hbmLighter;
    case derivedShadow: return m_hbmShadow;
    case derivedGrey: return m_hbmGrey;
    default: return NULL;
    }
}

// ---------------------------------------------------------------- shared views

void CRuzaToolBarImages::ValidateView() {
    // An object that owns its strip returns here at once; the work below concerns views only.
    if (!m_bView || m_hbmStrip == NULL) return;
    // The source may be a view itself, so the check runs up the chain first. If the owner has
    // replaced its bitmap, the view in the middle empties itself and the comparison below then
    // fails for this one as well.
    if (m_pViewSource != NULL) m_pViewSource->ValidateView();
    if (m_pViewSource == NULL || m_pViewSource->m_hbmStrip != m_hbmStrip) {
        // The source has gone or holds another bitmap now: show nothing.
        DetachFromSource();
        // The handle is only forgotten, not deleted, because it belonged to the source.
        m_hbmStrip = NULL;
        m_nCount = 0;
    }
}

void CRuzaToolBarImages::DetachFromSource() {
    if (m_pViewSource == NULL) return;
    auto& views = m_pViewSource->m_views;
    // Takes this view out of the source's list, so that the source's destructor does not write to
    // it later.
    views.erase(std::remove(views.begin(), views.end(), this), views.end());
    m_pViewSource = NULL;
}

// A borrowed bitmap is merely let go, while the derived copies are deleted in either case, as each
// object makes its own. The count is not touched: callers set it or run UpdateCount afterwards.
void CRuzaToolBarImages::DeleteStrip() {
    if (m_hbmStrip != NULL && !m_bShared) ::DeleteObject(m_hbmStrip);
    m_hbmStrip = NULL;
    DeleteDerivedImages();
}

void CRuzaToolBarImages::ReplaceStrip(HBITMAP strip) {
    // Deleting the old bitmap when both handles are the same would destroy the strip just set.
    if (strip == m_hbmStrip) return;
    // Drawing copies are found by bitmap handle, and Windows may give the old handle value to a
    // later bitmap. They go before the old strip does, so that a stale copy cannot match.
    DropDrawCopy();
    // Views of this object still hold the old handle. They notice the change in ValidateView by
    // comparing handles, so they need no message here.
    if (m_hbmStrip != NULL && !m_bShared) ::DeleteObject(m_hbmStrip);
    m_hbmStrip = strip;
}

// ==================================================================== loading

HBITMAP CRuzaToolBarImages::LoadResourceBitmap(LPCTSTR name, HINSTANCE module, BOOL map3D) {
    CRuzaPngImage png;
    // A PNG resource of that name wins, and only without one is a bitmap resource tried. The
    // caller owns the returned bitmap in both cases.
    if (png.LoadFromResource(name, module)) return (HBITMAP)png.Detach();
    if (module == NULL) module = AfxGetResourceHandle();
    // A DIB section is asked for because premultiplying, mirroring and re-tinting work directly on
    // the pixel memory.
    UINT flags = LR_CREATEDIBSECTION | (map3D ? LR_LOADMAP3DCOLORS : 0);
    return (HBITMAP)::LoadImage(module, name, IMAGE_BITMAP, 0, 0, flags);
}

// Premultiplies a 32-bit bitmap, or maps the standard button colours of a
// deeper one to the current system colours; FALSE when it cannot be read.
BOOL CRuzaToolBarImages::PrepareLoadedBitmap(HBITMAP& bitmap, int& depth, BOOL map3D) {
    BITMAP bm;
    // On failure the bitmap is deleted here and the handle cleared, so callers return or go on
    // without freeing it.
    if (!ReadBitmap(bitmap, bm)) {
        ::DeleteObject(bitmap);
        bitmap = NULL;
        return FALSE;
    }
    depth = bm.bmBitsPixel;
    // 32-bit pixels are premultiplied because AlphaBlend expects that with AC_SRC_ALPHA. Of the
    // others, those above 8 bits are mapped here when asked; shallower ones were mapped by
    // LoadImage through their colour table. Under black high contrast that flag is left off, so
    // all of them are mapped here.
    if (depth >= 32)
        PremultiplyAlpha(bitmap);
    else if ((depth > 8 && map3D) || BlackHighContrast())
        MapBitmapColors(bitmap, FALSE);
    return bitmap != NULL;
}

BOOL CRuzaToolBarImages::Load(UINT resourceId, HINSTANCE module, BOOL add) {
    return LoadFromResource(MAKEINTRESOURCE(resourceId), module, add);
}

BOOL CRuzaToolBarImages::LoadFromResource(LPCTSTR name, HINSTANCE module, BOOL add) {
    // A view must not load, since the bitmap belongs to its source.
    if (m_bShared || name == NULL) return FALSE;
    const BOOL numeric = IS_INTRESOURCE(name);
    // An id of 0 stands for a resource loaded by name. Such a resource is neither recorded nor
    // checked for having been added before.
    const UINT id = numeric ? (UINT)(ULONG_PTR)name : 0;
    if (!add) {
        // The old strip goes first: a failed load leaves the strip empty.
        DeleteStrip();
        m_lstResourceIds.RemoveAll();
        m_lstResourceModules.RemoveAll();
        m_mapFirstIndexById.RemoveAll();
        m_nBitsPerPixel = 0;
        UpdateCount();
    } else if (numeric && m_lstResourceIds.Find(id) != NULL) {
        // A resource already in the strip is not appended twice. The call still succeeds, and
        // GetResourceOffset gives the place of the images.
        return TRUE;
    }

    HBITMAP loaded = LoadResourceBitmap(name, module, m_bMap3DColors && !BlackHighContrast());
    int depth = 0;
    if (loaded == NULL || !PrepareLoadedBitmap(loaded, depth, m_bMap3DColors)) return FALSE;
    // In plain mode TakeLoadedBitmap only stores the handle, so the count and the derived copies
    // are brought up to date here. After an append this repeats what AddImage has done and changes
    // nothing.
    return TakeLoadedBitmap(loaded, id, module, add) ? (UpdateCount(), DeleteDerivedImages(), TRUE) : FALSE;
}

// The loaded bitmap becomes the (already emptied) strip, or is appended to
// it in add mode.
BOOL CRuzaToolBarImages::TakeLoadedBitmap(HBITMAP loaded, UINT numericId, HINSTANCE module, BOOL add) {
    BITMAP bm;
    ReadBitmap(loaded, bm);
    const int depth = bm.bmBitsPixel;
    if (!add) {
        m_nBitsPerPixel = depth;
        // The strip takes over the handle; nobody else deletes it from here on.
        m_hbmStrip = loaded;
        return TRUE;
    }
    // Right-to-left and scaled strips are left out because AddImage has to mirror or scale the
    // bitmap before it joins them.
    if (m_hbmStrip == NULL && !IsRightToLeft() && m_dScale == 1.0) {
        // The first bitmap of an empty strip becomes the strip as it is:
        // appending would copy it into a bitmap of the same format.
        m_nBitsPerPixel = std::max(m_nBitsPerPixel, depth);
        ReplaceStrip(loaded);
        m_bModified = TRUE;
        UpdateCount();
        DeleteDerivedImages();
        if (numericId != 0) {
            m_mapFirstIndexById[numericId] = 0;
            m_lstResourceIds.AddTail(numericId);
            m_lstResourceModules.AddTail(module);
        }
        return TRUE;
    }
    // AddImage makes the grown strip in the format of the present one, so a deeper newcomer would
    // lose colours or alpha. The strip is raised to the newcomer's depth first; for 32 bits this
    // also turns its key colour into alpha.
    if (m_hbmStrip != NULL && m_nBitsPerPixel < depth) MatchColorDepth(loaded);
    // Read before the append: with 12 images in the strip and 3 in the resource, the first index
    // is 12 and AddImage returns 14.
    const int firstIndex = m_nCount;
    // Read after MatchColorDepth, so the value put back after a failed append fits the strip
    // whether or not it was converted.
    const int bitsBefore = m_nBitsPerPixel;
    m_nBitsPerPixel = std::max(m_nBitsPerPixel, depth);
    // AddImage copies the pixels and leaves its argument to the caller, so the loaded bitmap is
    // deleted next whatever the result.
    const int last = AddImage(loaded, FALSE);
    ::DeleteObject(loaded);
    if (last < 0) {
        m_nBitsPerPixel = bitsBefore;
        return FALSE;
    }
    if (numericId != 0) {
        m_mapFirstIndexById[numericId] = firstIndex;
        m_lstResourceIds.AddTail(numericId);
        m_lstResourceModules.AddTail(module);
    }
    return TRUE;
}

BOOL CRuzaToolBarImages::LoadFromFile(LPCTSTR path) {
    if (m_bShared) return FALSE;
    // The old strip goes first: a failed load leaves the strip empty.
    DeleteStrip();
    // With the strip gone this sets the count to 0, so every failing return below leaves an object
    // with no images.
    UpdateCount();
    if (path == NULL || *path == 0) return FALSE;
    CString resolved = path;
    if (resolved.FindOneOf(_T("\\/:")) < 0) {
        // A bare name lies beside the program.
        TCHAR module[MAX_PATH + 1] = {0};
        ::GetModuleFileName(NULL, module, MAX_PATH);
        CString folder = module;
        // Left(slash + 1) keeps the separator: in C:\App\x.exe the last one is at index 6 and the
        // first 7 characters remain. Without a separator the index is -1 and the folder part is
        // empty.
        int slash = std::max(folder.ReverseFind(_T('\\')), folder.ReverseFind(_T('/')));
        resolved = folder.Left(slash + 1) + path;
    }
    CString extension;
    int dot = resolved.ReverseFind(_T('.'));
    // A dot in a folder name is no extension: in a.b\icons the dot at 1 lies before the separator
    // at 3, so the name counts as having none and goes to LoadImage.
    if (dot >= 0 && dot > std::max(resolved.ReverseFind(_T('\\')), resolved.ReverseFind(_T('/'))))
        extension = resolved.Mid(dot);

    HBITMAP loaded = NULL;
    if (extension.CompareNoCase(_T(".png")) == 0) {
        CRuzaPngImage png;
        if (png.LoadFromFile(resolved)) loaded = (HBITMAP)png.Detach();
    } else {
        UINT flags = LR_CREATEDIBSECTION | LR_LOADFROMFILE | (m_bMap3DColors ? LR_LOADMAP3DCOLORS : 0);
        loaded = (HBITMAP)::LoadImage(AfxGetResourceHandle(), resolved, IMAGE_BITMAP, 0, 0, flags);
    }
    BITMAP bm;
    if (loaded == NULL) return FALSE;
    if (!ReadBitmap(loaded, bm)) {
        ::DeleteObject(loaded);
        return FALSE;
    }
    m_hbmStrip = loaded;
    // From here on UpdateImage may change single cells, and ResetScale reloads the strip from
    // m_strFileName instead of the resource list.
    m_bUserImage = TRUE;
    m_strFileName = resolved;
    DWORD attributes = ::GetFileAttributes(resolved);
    // A file whose attributes cannot be read is not marked read-only.
    m_bReadOnly = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    m_nBitsPerPixel = bm.bmBitsPixel;
    // The same split by depth as for resources: 32-bit pixels are premultiplied, and deeper colour
    // images are mapped here, since LoadImage maps only those with a colour table.
    if (m_nBitsPerPixel > 31)
        PremultiplyAlpha(m_hbmStrip);
    else if (m_nBitsPerPixel > 8 && m_bMap3DColors)
        MapColors(FALSE);
    UpdateCount();
    DeleteDerivedImages();
    return TRUE;
}

// Joins the bitmap to the right end of the strip and returns the index of the last image, or -1
// with the strip unchanged. The caller keeps its bitmap. takeDepth makes the object adopt the
// depth of the newcomer.
int CRuzaToolBarImages::AddImage(HBITMAP bitmap, BOOL takeDepth) {
    if (m_bShared || bitmap == NULL) return -1;
    HBITMAP mirrored = NULL;
    HBITMAP resized = NULL;
    HBITMAP source = bitmap;
    if (IsRightToLeft()) {
        // The mirroring works on a copy, which leaves the caller's bitmap as it was. It has to be
        // a DIB section because MirrorBitmap reverses 32-bit rows in memory.
        mirrored = (HBITMAP)::CopyImage(bitmap, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
        if (mirrored == NULL || !MirrorBitmap(mirrored, m_sizeImage.cx)) {
            if (mirrored != NULL) ::DeleteObject(mirrored);
            return -1;
        }
        source = mirrored;
    }
    BITMAP bm;
    // The height tells whether the image still needs scaling. With cells scaled from 16 to 24, a
    // bitmap 16 high is enlarged, while one 24 high is taken as it is.
    if (m_dScale != 1.0 && ReadBitmap(source, bm) && bm.bmHeight != m_sizeImage.cy && m_sizeUnscaled.cx > 0) {
        // An image of the unscaled size is scaled like the strip.
        CRuzaToolBarImages scaler;
        scaler.m_bShared = TRUE;  // it owns neither the bitmap nor its result
        scaler.m_hbmStrip = source;
        scaler.m_sizeImage = m_sizeUnscaled;
        // The scaler needs the number of cells because SmoothResize filters each cell separately
        // and does nothing for a count of 0.
        scaler.m_nCount = bm.bmWidth / m_sizeUnscaled.cx;
        scaler.m_nBitsPerPixel = bm.bmBitsPixel;
        // SmoothResize also returns TRUE when it had nothing to do, and then the handle is
        // unchanged. Only a new handle is taken as a result that has to be deleted below.
        if (scaler.SmoothResize(m_dScale) && scaler.m_hbmStrip != source) {
            resized = scaler.m_hbmStrip;
            source = resized;
        }
        scaler.m_hbmStrip = NULL;
    }

    // -2 marks a grown bitmap whose pixels could not be copied. It is only a note for the
    // clean-up, which waits until the DCs of the block have let go of the bitmaps, and becomes -1
    // before the return.
    int result = -1;
    BITMAP strip;
    HBITMAP grown = NULL;
    if (ReadBitmap(source, bm) && (m_hbmStrip == NULL || ReadBitmap(m_hbmStrip, strip))) {
        // A 32-bit bitmap without any alpha counts as 24 bits. Otherwise it would be blended by
        // its alpha of 0 instead of being drawn with the key colour.
        if (takeDepth) m_nBitsPerPixel = bm.bmBitsPixel == 32 && !CarriesAlpha(source, bm) ? 24 : bm.bmBitsPixel;
        const int oldWidth = m_hbmStrip != NULL ? strip.bmWidth : 0;
        // The height of an existing strip rules, so a taller newcomer loses its lower rows.
        const int height = m_hbmStrip != NULL ? strip.bmHeight : bm.bmHeight;
        CSelectedBitmap from(m_hbmStrip != NULL ? m_hbmStrip : source);
        // The DC holds the old strip, or the newcomer if there is none, and passes on that format.
        // A strip of 160 pixels and a newcomer of 48 give a width of 208.
        grown = from.IsValid() ? ::CreateCompatibleBitmap(from.Hdc(), oldWidth + bm.bmWidth, height) : NULL;
        if (grown != NULL) {
            CSelectedBitmap to(grown);
            BOOL copied = to.IsValid() &&
                          (oldWidth == 0 || ::BitBlt(to.Hdc(), 0, 0, oldWidth, height, from.Hdc(), 0, 0, SRCCOPY));
            // The first DC takes the appended bitmap once the old strip is copied.
            HGDIOBJ oldSelected = copied && oldWidth > 0 ? ::SelectObject(from.Hdc(), source) : NULL;
            copied = copied && (oldWidth == 0 || oldSelected != NULL) &&
                     ::BitBlt(to.Hdc(), oldWidth, 0, bm.bmWidth, height, from.Hdc(), 0, 0, SRCCOPY);
            if (oldSelected != NULL) ::SelectObject(from.Hdc(), oldSelected);
            if (!copied) result = -2;  // the strip stays as it was
        }
    }
    if (grown != NULL && result == -2) {
        ::DeleteObject(grown);
        result = -1;
    } else if (grown != NULL) {
        // The DCs above are closed by now, so the old strip is free to be deleted. New images must
        // reach the derived copies too, hence these are dropped and made again when a drawing asks
        // for them.
        ReplaceStrip(grown);
        m_bModified = TRUE;
        UpdateCount();
        DeleteDerivedImages();
        result = m_nCount - 1;
    }
    if (mirrored != NULL) ::DeleteObject(mirrored);
    if (resized != NULL) ::DeleteObject(resized);
    return result;
}

// Draws the icon into a bitmap of one cell and appends that. A NULL icon adds an empty cell in
// button face, which keeps later indexes in step with the caller's. Returns the new index, or -1.
int CRuzaToolBarImages::AddIcon(HICON icon, BOOL withAlpha) {
    if (m_bShared) return -1;
    // In a scaled strip the icon is drawn at the unscaled size, and AddImage then enlarges or
    // shrinks it like the other images.
    const CSize cell = m_dScale != 1.0 && m_sizeUnscaled.cx > 0 ? m_sizeUnscaled : m_sizeImage;
    HBITMAP bitmap = NULL;
    if (icon == NULL || !withAlpha) {
        // Clear parts of the icon show the button face, the colour that stands in for the key when
        // none is set.
        bitmap = ScreenBitmap(cell, TRUE);
    } else {
        bitmap = CRuzaDrawManager::CreateBitmap32(cell, NULL);
    }
    if (bitmap == NULL) return -1;
    if (icon != NULL) {
        CSelectedBitmap target(bitmap);
        ::DrawState(target.Hdc(), NULL, NULL, (LPARAM)icon, 0, 0, 0, cell.cx, cell.cy, DST_ICON);
    }
    if (icon != NULL && withAlpha) {
        m_nBitsPerPixel = 32;
        // With TRUE the pixels are multiplied only if some channel exceeds its alpha, so an image
        // that is premultiplied already is not darkened a second time.
        PremultiplyBitmapAlpha(bitmap, TRUE);
    }
    int result = AddImage(bitmap, FALSE);
    ::DeleteObject(bitmap);
    return result;
}

BOOL CRuzaToolBarImages::UpdateImage(int index, HBITMAP bitmap) {
    // Only strips loaded from a file can be edited this way, and never through a view.
    if (!m_bUserImage || m_bShared || bitmap == NULL || m_hbmStrip == NULL) return FALSE;
    // An index outside the strip has nothing to replace.
    if (index < 0 || index >= m_nCount) return FALSE;
    // The cell is overwritten inside the present bitmap, so the strip keeps its handle and views
    // go on showing it with the new pixels.
    CSelectedBitmap to(m_hbmStrip);
    CSelectedBitmap from(bitmap);
    if (!to.IsValid() || !from.IsValid() ||
        !::BitBlt(to.Hdc(), index * m_sizeImage.cx, 0, m_sizeImage.cx, m_sizeImage.cy, from.Hdc(), 0, 0, SRCCOPY))
        return FALSE;
    m_bModified = TRUE;
    // The derived and drawing copies still hold the old cell, and since the handle is unchanged
    // nothing else would reveal that.
    DeleteDerivedImages();
    return TRUE;
}

// Declares the whole bitmap to be one image, whatever cell size was set before.
void CRuzaToolBarImages::SetSingleImage(BOOL rebuildDerived) {
    BITMAP bm;
    if (m_bShared || !ReadBitmap(m_hbmStrip, bm)) return;
    m_sizeImage = CSize(bm.bmWidth, bm.bmHeight);
    m_nCount = 1;
    if (rebuildDerived) {
        CreateDerivedImages(derivedLighter);
        CreateDerivedImages(derivedShadow);
        // The grey copy is only dropped here; BeginDraw makes it again when a scope asks for grey.
        if (m_hbmGrey != NULL) ::DeleteObject(m_hbmGrey);
        m_hbmGrey = NULL;
    }
}

// Empties the object for new use but keeps the transparent colour. A view is left alone, so
// CopySharedTo detaches one separately.
void CRuzaToolBarImages::Clear() {
    if (m_bShared) return;
    DeleteStrip();
    m_lstResourceIds.RemoveAll();
    m_lstResourceModules.RemoveAll();
    m_mapFirstIndexById.RemoveAll();
    m_strFileName.Empty();
    m_bUserImage = FALSE;
    m_nCount = 0;
    m_bModified = FALSE;
    m_bGreyed = FALSE;
    m_nGreyPercent = 0;
    m_nBitsPerPixel = 0;
    // The cell size returns to what it was before scaling: cells enlarged from 16 to 24 are 16
    // again, and images added next are taken at that size.
    if (m_dScale != 1.0) {
        if (m_sizeUnscaled.cx > 0 && m_sizeUnscaled.cy > 0) m_sizeImage = m_sizeUnscaled;
        m_sizeUnscaled = CSize(0, 0);
        m_dScale = 1.0;
    }
}

// Only whole cells count: a strip of 100 pixels with cells of 16 has 6 images, and the last 4
// columns belong to none. Without a strip or a cell width the count is 0.
void CRuzaToolBarImages::UpdateCount() {
    m_nCount = 0;
    BITMAP bm;
    if (m_sizeImage.cx > 0 && ReadBitmap(m_hbmStrip, bm)) m_nCount = bm.bmWidth / m_sizeImage.cx;
}

// Builds the strip anew from the recorded ids, in the order they were added, so that the images
// return to their places. Resources loaded by name are not recorded and do not come back. The
// result is TRUE even if a resource could not be loaded.
BOOL CRuzaToolBarImages::ReloadResources() {
    DeleteStrip();
    m_nBitsPerPixel = 0;
    const BOOL map3D = m_bMap3DColors && !HighContrast();
    // The two lists run in step: entry n of the one is the module of entry n of the other, so they
    // must be added to and cleared together.
    POSITION ids = m_lstResourceIds.GetHeadPosition();
    POSITION modules = m_lstResourceModules.GetHeadPosition();
    while (ids != NULL && modules != NULL) {
        UINT id = m_lstResourceIds.GetNext(ids);
        HINSTANCE module = m_lstResourceModules.GetNext(modules);
        HBITMAP loaded = LoadResourceBitmap(MAKEINTRESOURCE(id), module, map3D);
        int depth = 0;
        if (loaded == NULL) continue;
        BITMAP bm;
        if (!ReadBitmap(loaded, bm)) {
            ::DeleteObject(loaded);
            continue;
        }
        depth = bm.bmBitsPixel;
        // As in TakeLoadedBitmap, the strip gathered so far is deepened before a deeper bitmap
        // joins it.
        if (m_hbmStrip != NULL && m_nBitsPerPixel < depth) MatchColorDepth(loaded);
        m_nBitsPerPixel = std::max(m_nBitsPerPixel, depth);
        // PrepareLoadedBitmap has deleted the bitmap when it fails, so skipping to the next id
        // leaves nothing behind.
        if (!PrepareLoadedBitmap(loaded, depth, m_bMap3DColors)) continue;
        AddImage(loaded, FALSE);
        ::DeleteObject(loaded);
    }
    return TRUE;
}

// Brings the strip back to scale 1 by loading it again from its file or resources instead of
// shrinking the scaled pixels. It also renews the count, the mirroring, the greying and the shadow
// colour.
void CRuzaToolBarImages::ResetScale() {
    if (m_bShared) return;
    if (m_dScale != 1.0) {
        m_dScale = 1.0;
        m_nBitsPerPixel = 0;
        // SmoothResize turned the key colour into alpha and cleared it. The reloaded bitmap has
        // its key pixels again, so the saved colour must return first.
        if (m_clrSavedTransparent != kNoColor) {
            m_clrTransparent = m_clrSavedTransparent;
            m_clrSavedTransparent = kNoColor;
        }
        if (m_sizeUnscaled.cx > 0 && m_sizeUnscaled.cy > 0) m_sizeImage = m_sizeUnscaled;
        m_sizeUnscaled = CSize(0, 0);
        m_sizeDest = CSize(0, 0);
        m_rectLastDrawn.SetRectEmpty();
        m_rectSource.SetRectEmpty();
    }
    // Images appended by AddImage are mirrored as they come in; a strip
    // reloaded from its file is mirrored here.
    BOOL mirrorHere = TRUE;
    if (m_hbmStrip != NULL) {
        if (m_bUserImage) {
            // A copy is passed because LoadFromFile assigns m_strFileName, and its argument would
            // otherwise point into the string being changed.
            CString path = m_strFileName;
            LoadFromFile(path);
        } else if (m_lstResourceIds.IsEmpty()) {
            return;  // built from bitmap handles: keeps its pixels
        } else {
            ReloadResources();
            mirrorHere = FALSE;
        }
    }
    UpdateCount();
    if (IsRightToLeft() && mirrorHere) MirrorBitmap(m_hbmStrip, m_sizeImage.cx);
    DeleteDerivedImages();
    // The reload brought the original colours back, so the greying remembered by GrayOut is
    // applied again with the same percentage.
    if (m_bGreyed) GrayOut(m_nGreyPercent);
    m_clrShadow = ButtonShadow();
}

// Resizes each cell with a filter and leaves a 32-bit strip. FALSE means a strip below 24 bits, a
// scale of 0 or a failed step; TRUE also covers the cases where nothing needs doing, so callers
// that must know compare the handle.
BOOL CRuzaToolBarImages::SmoothResize(double scale) {
    if (m_nBitsPerPixel <= 23 || scale == 0.0) return FALSE;
    if (scale == 1.0) return TRUE;
    const CSize oldSize = m_sizeImage;
    // Rounds to the nearest pixel: 16 x 1.1 = 17.6 becomes 18. If rounding gives the old size or
    // an empty one, the strip stays as it is.
    const CSize newSize((int)std::floor(scale * oldSize.cx + 0.5), (int)std::floor(scale * oldSize.cy + 0.5));
    if (newSize == oldSize || newSize.cx <= 0 || newSize.cy <= 0 || m_nCount == 0 || oldSize.cx <= 0 ||
        oldSize.cy <= 0)
        return TRUE;
    ValidateView();
    DIBSECTION ds;
    if (m_hbmStrip == NULL || ::GetObject(m_hbmStrip, sizeof(DIBSECTION), &ds) == 0) return FALSE;

    // Cells side by side, or stacked downward for one image of a taller bitmap.
    int cellColumns = m_nCount, cellRows = 1;
    // A bitmap of 16 x 48 with one image of 16 x 16 holds 3 cells one below the other, and each is
    // resized separately.
    if (m_nCount == 1 && oldSize.cy < ds.dsBm.bmHeight) {
        cellColumns = 1;
        cellRows = ds.dsBm.bmHeight / oldSize.cy;
    }
    HBITMAP source = CRuzaDrawManager::ConvertBitmapTo32(m_hbmStrip, m_clrTransparent);
    if (source == NULL) return FALSE;
    // The result takes the row direction of the old strip. The converted source may have another,
    // so that one is read on its own below.
    const BOOL topDown = ::GetObject(m_hbmStrip, sizeof(DIBSECTION), &ds) == (int)sizeof(DIBSECTION) &&
                         ds.dsBmih.biHeight < 0;
    void* destBits = NULL;
    HBITMAP dest = CRuzaDrawManager::CreateBitmap32(
        CSize(newSize.cx * cellColumns, (topDown ? -1 : 1) * newSize.cy * cellRows), &destBits);
    DIBSECTION src;
    if (dest == NULL || !ReadDibSection(source, src)) {
        if (dest != NULL) ::DeleteObject(dest);
        ::DeleteObject(source);
        return FALSE;
    }

    CRuzaZoomKernel columns, rows;
    const int filter = scale < 1.0 ? 5 : 6;  // Lanczos when shrinking, Mitchell when enlarging
    // All cells have the same size, so one pair of weight tables serves them all. The range from 0
    // to the cell's size keeps neighbouring images from bleeding into each other's edges.
    columns.CalcContributions(oldSize.cx, newSize.cx, 0, oldSize.cx, filter);
    rows.CalcContributions(oldSize.cy, newSize.cy, 0, oldSize.cy, filter);

    // Each cell on its own, from its top-left pixel down.
    const int srcStride = src.dsBm.bmWidth * 4;
    const int dstStride = newSize.cx * cellColumns * 4;
    const int srcRows = std::abs((int)src.dsBmih.biHeight);
    const int dstRows = newSize.cy * cellRows;
    const BOOL srcBottomUp = src.dsBmih.biHeight > 0;
    // Gives the address of a pixel counted from the top left of the picture. In a bottom-up bitmap
    // of 16 rows y = 0 lies in stored row 15, and the negative stride passed to ResamplePixels
    // then moves down the picture.
    auto srcPixel = [&](int x, int y) {
        return (const BYTE*)src.dsBm.bmBits + (size_t)(srcBottomUp ? srcRows - 1 - y : y) * srcStride + (size_t)x * 4;
    };
    auto dstPixel = [&](int x, int y) {
        return (BYTE*)destBits + (size_t)(topDown ? y : dstRows - 1 - y) * dstStride + (size_t)x * 4;
    };
    for (int cellRow = 0; cellRow < cellRows; ++cellRow)
        for (int cell = 0; cell < cellColumns; ++cell)
            ResamplePixels(srcPixel(cell * oldSize.cx, cellRow * oldSize.cy), srcBottomUp ? -srcStride : srcStride,
                           dstPixel(cell * newSize.cx, cellRow * newSize.cy), topDown ? dstStride : -dstStride, 4,
                           columns, rows);
    ::DeleteObject(source);

    // Scales multiply up: 1.5 followed by 2 leaves 3, measured against the size recorded by the
    // first resize.
    m_dScale *= scale;
    // The first resize records what the unscaled strip had; a later one
    // finds the key already turned into alpha.
    if (m_sizeUnscaled == CSize(0, 0)) {
        m_sizeUnscaled = oldSize;
        m_clrSavedTransparent = m_clrTransparent;
    }
    m_sizeImage = newSize;
    // Transparency lives in the alpha channel from now on. A key colour left in place would be
    // applied on top of it.
    m_clrTransparent = kNoColor;
    ReplaceStrip(dest);
    m_nBitsPerPixel = 32;
    DeleteDerivedImages();
    return TRUE;
}

// Turns a shallower strip into a 32-bit one whose key colour has become alpha. Without a colour
// argument the strip's own key is used; a strip that is 32-bit already succeeds unchanged.
BOOL CRuzaToolBarImages::ConvertTo32Bpp(COLORREF clrTransparent) {
    ValidateView();
    if (m_bShared || m_hbmStrip == NULL) return FALSE;
    if (m_nBitsPerPixel == 32) return TRUE;
    if (clrTransparent == kNoColor) clrTransparent = m_clrTransparent;
    HBITMAP converted = CRuzaDrawManager::ConvertBitmapTo32(m_hbmStrip, clrTransparent);
    if (converted == NULL) return FALSE;
    ReplaceStrip(converted);
    m_clrTransparent = kNoColor;
    m_nBitsPerPixel = 32;
    DeleteDerivedImages();
    return TRUE;
}

// Only ever raises the depth of the strip: an equal or shallower reference gives FALSE and changes
// nothing.
BOOL CRuzaToolBarImages::MatchColorDepth(HBITMAP reference) {
    BITMAP ref, strip;
    if (m_bShared || !ReadBitmap(reference, ref) || !ReadBitmap(m_hbmStrip, strip) ||
        strip.bmBitsPixel >= ref.bmBitsPixel)
        return FALSE;
    // 32 bits takes its own way because a plain blit would leave alpha unset, while the conversion
    // derives it from the key colour.
    if (ref.bmBitsPixel == 32) return ConvertTo32Bpp(kNoColor);
    HBITMAP deeper = CompatibleBitmap(reference, strip.bmWidth, strip.bmHeight);
    if (deeper == NULL) return FALSE;
    // The blit converts the colours between the two depths. The old strip is given up only after
    // it has succeeded.
    if (!CopyPixels(deeper, m_hbmStrip, strip.bmWidth, strip.bmHeight)) {
        ::DeleteObject(deeper);
        return FALSE;
    }
    ReplaceStrip(deeper);
    m_nBitsPerPixel = ref.bmBitsPixel;
    DeleteDerivedImages();
    return TRUE;
}

// ==================================================================== derived copies

BOOL CRuzaToolBarImages::CreateDerivedImages(int kind) {
    ValidateView();
    // A drawing copy may have been made from the very bitmap that is about to be replaced, and a
    // new bitmap could receive the same handle value.
    DropDrawCopy();
    if (kind == derivedGrey) {
        if (m_hbmGrey != NULL) ::DeleteObject(m_hbmGrey);
        m_hbmGrey = NULL;
        if (m_hbmStrip == NULL) return TRUE;
        m_hbmGrey = CopyBitmap(m_hbmStrip);
        if (m_hbmGrey != NULL) GrayscaleBitmap(m_hbmGrey, m_clrTransparent, Look()->GetGrayImagesLumRatio());
        // TRUE even if the copy could not be made. m_hbmGrey is then NULL, and BeginDraw falls
        // back to the next bitmap in its order of choice.
        return TRUE;
    }
    // Lighter copies belong to strips of up to 4 bits, and to deeper ones only when
    // m_bLighterForDeep allows it. BeginDraw repeats this test before it fades.
    if (kind == derivedLighter && (m_nBitsPerPixel == 0 || (m_nBitsPerPixel > 4 && !m_bLighterForDeep)))
        return FALSE;
    if (kind != derivedLighter && kind != derivedShadow) return FALSE;
    return CreateCopyLighterOrShadow(kind);
}

BOOL CRuzaToolBarImages::CreateCopyLighterOrShadow(int kind) {
    // A reference to the member lets both kinds share the code. The old copy is deleted before any
    // test, so every early return leaves NULL and never an outdated copy.
    HBITMAP& copy = kind == derivedLighter ? m_hbmLighter : m_hbmShadow;
    if (copy != NULL) ::DeleteObject(copy);
    copy = NULL;
    BITMAP bm;
    // On screens of 8 bits or fewer and on older systems there is no copy, which is not an error;
    // drawing does without it.
    if (m_hbmStrip == NULL || ScreenBits() <= 8 || !Is2000OrLater()) return TRUE;
    if (!ReadBitmap(m_hbmStrip, bm)) return FALSE;
    void* bits = NULL;
    HBITMAP made = CopyTo32(m_hbmStrip, bm, &bits);
    if (made == NULL || bits == NULL) {
        if (made != NULL) ::DeleteObject(made);
        return FALSE;
    }
    // A strip drawn by its alpha has no key colour in use, so button face takes its place as the
    // colour to leave alone.
    const COLORREF clrKey = (m_clrTransparent == kNoColor || (m_nBitsPerPixel == 32 && GetAlphaBlend() != NULL))
                             ? ButtonFace()
                             : m_clrTransparent;
    if (kind == derivedShadow) {
        const COLORREF clrShadow = CRuzaDrawManager::ScaleColor(Look()->GetShadowImageBaseColor(), 67);
        // COLORREF keeps red in the low byte, while a 32-bit DIB pixel keeps blue there. Red is
        // 0x000000FF in the first and 0x00FF0000 in the second, so colours are swapped before they
        // are compared with pixels.
        const DWORD keyElement = SwapRB(clrKey) & 0x00FFFFFF;
        const DWORD shadowElement = SwapRB(clrShadow) & 0x00FFFFFF;
        DWORD* p = (DWORD*)bits;
        for (size_t i = 0, n = (size_t)bm.bmWidth * bm.bmHeight; i < n; ++i)
            if ((p[i] & 0x00FFFFFF) != keyElement) p[i] = shadowElement;
    } else {
        CSelectedBitmap target(made);
        if (!target.IsValid()) {
            ::DeleteObject(made);
            return FALSE;
        }
        CRuzaDrawManager dm(target.Dc());
        dm.HighlightRect(CRect(0, 0, bm.bmWidth, bm.bmHeight), m_nLighterPercent, clrKey, 0, kNoColor);
    }
    // Stored only when complete, so a failed step leaves the member NULL.
    copy = made;
    return TRUE;
}

// Meant to follow every change of the strip's pixels. The copies are made again on demand, so
// dropping them too often costs time but never a wrong image.
void CRuzaToolBarImages::DeleteDerivedImages() {
    DropDrawCopy();
    for (HBITMAP* copy : {&m_hbmLighter, &m_hbmShadow, &m_hbmGrey}) {
        if (*copy != NULL) ::DeleteObject(*copy);
        *copy = NULL;
    }
}

// ==================================================================== drawing

BOOL CRuzaToolBarImages::BeginDraw(CRuzaImageDrawScope& scope, int destWidth, int destHeight, BOOL fadeInactive) {
    ValidateView();
    // Nothing has been selected yet at this point. As after every FALSE from this method, EndDraw
    // must not be called.
    if (m_hbmStrip == NULL) return FALSE;
    SharedState& s = Shared();
    // Copies that this scope may need are made now, before anything is selected:
    // CreateDerivedImages drops the drawing copy, which must not happen while it sits in the image
    // DC.
    if (fadeInactive && m_nBitsPerPixel < 32 && m_hbmLighter == NULL) CreateDerivedImages(derivedLighter);
    if (scope.bGrey && m_hbmGrey == NULL) CreateDerivedImages(derivedGrey);
    if (m_nBitsPerPixel < 32 && m_hbmShadow == NULL && Look()->IsShadowHighlightedImage() && !HighContrast())
        CreateDerivedImages(derivedShadow);

    m_bStretching = FALSE;
    const BOOL lighterAllowed = m_nBitsPerPixel != 0 && !(m_nBitsPerPixel > 4 && !m_bLighterForDeep);
    // 32-bit strips can fade only if a lighter copy exists as well, although they are then drawn
    // from the strip itself with a lower constant alpha.
    m_bFade = fadeInactive && m_hbmLighter != NULL && lighterAllowed;

    // Grey goes before lighter, and lighter before the strip itself. A copy that could not be made
    // is passed over.
    HBITMAP selected = m_hbmStrip;
    if (scope.bGrey && m_hbmGrey != NULL)
        selected = m_hbmGrey;
    else if (m_bFade && m_nBitsPerPixel < 32 && m_hbmLighter != NULL)
        selected = m_hbmLighter;
    scope.hbmImagePrevious = (HBITMAP)::SelectObject(s.dcImage.GetSafeHdc(), DrawableBitmap(selected, TRUE));
    // Selecting fails when the bitmap is held by another DC, for instance in a scope that is still
    // open.
    if (scope.hbmImagePrevious == NULL) return FALSE;

    scope.hbmMask = NULL;
    scope.hbmMaskPrevious = NULL;
    if (m_bMakeMask) {
        // Two pixels wider and higher than a cell, as an embossed mask is spread by one pixel down
        // and right: cells of 16 x 16 get a mask of 18 x 18.
        scope.hbmMask = ::CreateBitmap(m_sizeImage.cx + 2, m_sizeImage.cy + 2, 1, 1, NULL);
        if (scope.hbmMask != NULL) scope.hbmMaskPrevious = (HBITMAP)::SelectObject(s.dcMask.GetSafeHdc(), scope.hbmMask);
        if (scope.hbmMaskPrevious == NULL) {
            // Nothing stays selected when the scope cannot begin.
            if (scope.hbmMask != NULL) ::DeleteObject(scope.hbmMask);
            scope.hbmMask = NULL;
            ::SelectObject(s.dcImage.GetSafeHdc(), scope.hbmImagePrevious);
            return FALSE;
        }
    }

    // From here until EndDraw, CreateMask keeps its masks for reuse.
    m_bInScope = TRUE;
    // Both sizes must be positive to ask for stretching; otherwise the image is drawn at its own
    // size.
    m_sizeDest = destWidth > 0 && destHeight > 0 ? CSize(destWidth, destHeight) : m_sizeImage;
    // With 32 bits and AlphaBlend at hand the alpha channel decides, and the key colour is out of
    // use for the scope.
    m_clrScopeTransparent = m_nBitsPerPixel == 32 && GetAlphaBlend() != NULL ? kNoColor : m_clrTransparent;
    m_bStretching = m_sizeDest != m_sizeImage;
    // The scaling DC is made by the first Draw that goes through it.
    m_bScalingWanted = m_bStretching || m_clrScopeTransparent != kNoColor;
    return TRUE;
}

// Made at most once per scope, by the first image that needs it, and destroyed in EndDraw. Scopes
// that draw by the direct ways never pay for it.
BOOL CRuzaToolBarImages::MakeScalingDC() {
    if (m_dcScaling.GetSafeHdc() != NULL) return TRUE;
    if (!m_dcScaling.CreateCompatibleDC(NULL)) return FALSE;
    // Has the screen's format and the same two spare pixels as the mask, so disabled images with a
    // shifted edge fit.
    m_bmpScaling.Attach(ScreenBitmap(CSize(m_sizeImage.cx + 2, m_sizeImage.cy + 2), FALSE));
    m_pScalingPrevious = m_dcScaling.SelectObject(&m_bmpScaling);
    return TRUE;
}

void CRuzaToolBarImages::EndDraw(CRuzaImageDrawScope& scope) {
    SharedState& s = Shared();
    // m_bMakeMask must have the same value here as in BeginDraw, or the mask would leak or the
    // wrong bitmap be put back. DrawAligned therefore restores the flag only after this call.
    if (m_bMakeMask) {
        // Puts the mask DC's original bitmap back, which frees the scope's own mask as well, so
        // that it can be deleted next.
        DeleteScopeMasks(scope.hbmMaskPrevious);
        if (scope.hbmMask != NULL) ::DeleteObject(scope.hbmMask);
        scope.hbmMask = NULL;
        scope.hbmMaskPrevious = NULL;
    }
    m_bInScope = FALSE;
    ::SelectObject(s.dcImage.GetSafeHdc(), scope.hbmImagePrevious);
    scope.hbmImagePrevious = NULL;
    m_sizeDest = CSize(0, 0);
    m_rectLastDrawn.SetRectEmpty();
    if (m_dcScaling.GetSafeHdc() != NULL) {
        if (m_pScalingPrevious != NULL) m_dcScaling.SelectObject(m_pScalingPrevious);
        m_pScalingPrevious = NULL;
        m_bmpScaling.DeleteObject();
        m_dcScaling.DeleteDC();
    }
    m_bScalingWanted = FALSE;
    m_bFade = FALSE;
}

// Blitting colour to monochrome turns pixels of the source DC's background colour white and all
// others black. Setting that colour before the blit thus marks the transparent pixels white and
// leaves the image black.
void CRuzaToolBarImages::CreateMask(int index, BOOL withHighlight, BOOL embossed) {
    SharedState& s = Shared();
    CDC& mask = s.dcMask;
    CDC& image = s.dcImage;
    const int w = m_sizeImage.cx, h = m_sizeImage.cy;
    // Within a draw scope every mask is made once and selected again when
    // the same image asks for it.
    const CacheKey key{::GetCurrentObject(image.GetSafeHdc(), OBJ_BITMAP), index, withHighlight * 2 + (embossed ? 1 : 0)};
    // Outside a scope the mask is drawn into whatever bitmap the mask DC holds, and nothing is
    // kept.
    if (m_bInScope) {
        auto found = m_masks.find(key);
        if (found != m_masks.end()) {
            ::SelectObject(mask.GetSafeHdc(), found->second);
            return;
        }
        // If no bitmap can be made or selected, the mask is still drawn, into the bitmap selected
        // already, and simply not remembered.
        HBITMAP made = ::CreateBitmap(w + 2, h + 2, 1, 1, NULL);
        if (made != NULL && ::SelectObject(mask.GetSafeHdc(), made) != NULL)
            m_masks[key] = made;
        else if (made != NULL)
            ::DeleteObject(made);
    }
    // White means background, so the two extra columns and rows start out as pixels that drawing
    // leaves alone.
    mask.PatBlt(0, 0, w + 2, h + 2, WHITENESS);
    image.SetBkColor(KeyOrFace(m_clrScopeTransparent));
    mask.BitBlt(0, 0, w, h, &image, index * w, 0, SRCCOPY);
    // A second pass joins pixels in the highlight colour to the white ones by OR, so highlight
    // edges inside an image also count as background.
    if (withHighlight) {
        image.SetBkColor(ButtonHighlight());
        mask.BitBlt(0, 0, w, h, &image, index * w, 0, SRCPAINT);
    }
    // ANDs the mask with itself moved by one pixel, which spreads the black: a black pixel at (3,
    // 3) also blackens (4, 4). The mask then covers the image together with its shifted edge.
    if (embossed) mask.BitBlt(1, 1, w + 1, h + 1, &mask, 0, 0, SRCAND);
}

void CRuzaToolBarImages::DeleteScopeMasks(HBITMAP restore) {
    // A bitmap cannot be deleted while a DC holds it, and the mask DC may still hold one of the
    // cached masks.
    if (restore != NULL) ::SelectObject(Shared().dcMask.GetSafeHdc(), restore);
    for (auto& [key, bitmap] : m_masks) ::DeleteObject(bitmap);
    m_masks.clear();
}

// The bitmap to select for drawing: a strip of fewer than 32 bits is drawn
// from a 32-bit copy made once, which every blit reads without converting.
HBITMAP CRuzaToolBarImages::DrawableBitmap(HBITMAP bitmap, BOOL build) {
    // A view keeps no copy: UpdateImage on the source changes pixels under the same handle, and
    // only the source drops its own copies then.
    if (bitmap == NULL || m_bView) return bitmap;
    if (bitmap == m_hbmDrawCopyOf && m_hbmDrawCopy != NULL) return m_hbmDrawCopy;
    BITMAP bm;
    // With build FALSE no copy is made and none dropped. Draw relies on this inside a scope, where
    // the present copy may be the bitmap selected in the image DC.
    if (!build || !ReadBitmap(bitmap, bm) || bm.bmBitsPixel >= 32) return bitmap;
    DropDrawCopy();
    void* bits = NULL;
    m_hbmDrawCopy = CopyTo32(bitmap, bm, &bits);
    // Without memory for a copy the original is drawn, which is slower but gives the same image.
    if (m_hbmDrawCopy == NULL) return bitmap;
    m_hbmDrawCopyOf = bitmap;
    return m_hbmDrawCopy;
}

// The keyed copies go too, since they are found by the handle of the bitmap they were made from.
void CRuzaToolBarImages::DropDrawCopy() {
    if (m_hbmDrawCopy != NULL) ::DeleteObject(m_hbmDrawCopy);
    m_hbmDrawCopy = NULL;
    m_hbmDrawCopyOf = NULL;
    for (auto& [key, copy] : m_keyed) ::DeleteObject(copy.bitmap);
    m_keyed.clear();
}

// One image in steps: the direct ways that skip the scaling DC, the scaling
// DC's background, the colour or monochrome image, and the blit from the
// scaling DC to the caller's DC.
BOOL CRuzaToolBarImages::Draw(CDC* dc, int x, int y, int index, BOOL hilite, BOOL disabled, BOOL indeterminate,
                              BOOL shadow, BOOL inactive, BYTE alpha, BOOL ignoreAlpha) {
    if (dc == NULL || index < 0 || index >= m_nCount) return FALSE;
    // Shadows are left out on screens of 8 bits or fewer. The caller still gets TRUE, because that
    // is no failure.
    if (shadow && ScreenBits() <= 8) return TRUE;
    SharedState& s = Shared();
    // Covers the destination size set by BeginDraw, so Draw is meant to run only between BeginDraw
    // and EndDraw.
    m_rectLastDrawn = CRect(x, y, x + m_sizeDest.cx, y + m_sizeDest.cy);
    // In a scope that stretches, images are drawn without highlight and without the indeterminate
    // state.
    if (m_bStretching) hilite = indeterminate = FALSE;

    // A fade scope shows only inactive images from the lighter copy.
    HGDIOBJ fadeSelection = NULL;
    // BeginDraw has selected the lighter copy for the scope. Any image that is not inactive, or is
    // disabled, is switched to the normal strip here and back again at the end.
    if (m_bFade && m_nBitsPerPixel < 32 && !(inactive && !disabled))
        fadeSelection = ::SelectObject(s.dcImage.GetSafeHdc(), DrawableBitmap(m_hbmStrip, FALSE));

    const BOOL stretchingBefore = m_bStretching;
    const BOOL alphaStretch = m_nBitsPerPixel == 32 && GetAlphaBlend() != NULL && m_bStretching;
    // AlphaBlend stretches by itself, so the detour through the scaling DC is switched off for
    // this image. The flag is put back before returning because it holds for the whole scope.
    if (alphaStretch) m_bStretching = FALSE;

    const BOOL blendable = (m_nBitsPerPixel == 32 || IsDrawOnGlass()) && GetAlphaBlend() != NULL;
    const COLORREF clrTransparent = blendable ? kNoColor : m_clrTransparent;
    const BOOL needsMask = clrTransparent != kNoColor && m_bScalingWanted;
    // Top left of the source in the strip: image 3 with cells of 16 starts at 48, and a part that
    // begins at 2 starts at 50.
    const CPoint cell(index * m_sizeImage.cx + m_rectSource.left, m_rectSource.top);
    const CSize cellSize = m_rectSource.IsRectEmpty() ? m_sizeImage : m_rectSource.Size();

    if (!DrawDirect(dc, x, y, cell, cellSize, hilite, disabled, indeterminate, shadow, needsMask, clrTransparent)) {
        // The scaling DC collects the image on a background of the key colour, and BlitFromScaling
        // later leaves that colour out. If the DC cannot be made, the image goes directly to the
        // caller's DC.
        const BOOL toScaling = (m_bStretching || needsMask) && m_bScalingWanted && MakeScalingDC();
        if (toScaling) FillScalingBackground(needsMask, clrTransparent);
        CDC* target = toScaling ? &m_dcScaling : dc;
        const CPoint origin = toScaling ? CPoint(0, 0) : CPoint(x, y);

        BOOL greyLater = FALSE;
        // From 24 bits up a disabled image is drawn in colour and then dimmed or greyed by
        // DrawColour. Only shallower strips use the monochrome outline.
        if (disabled && m_nBitsPerPixel >= 24) {
            disabled = FALSE;
            greyLater = TRUE;
        }
        // A blended 32-bit image asked for as a shadow takes the colour route like a plain one.
        if (shadow && m_nBitsPerPixel == 32 && GetAlphaBlend() != NULL) shadow = FALSE;
        if (!hilite && !disabled && !shadow)
            DrawColour(target, origin, cell, cellSize, alphaStretch ? m_sizeDest : cellSize, greyLater, inactive, alpha,
                       ignoreAlpha, clrTransparent);
        else
            DrawMonochrome(target, origin, cell, cellSize, index, hilite, disabled, indeterminate, shadow);
        if (toScaling) BlitFromScaling(dc, x, y, cellSize, needsMask, clrTransparent);
    }
    if (fadeSelection != NULL) ::SelectObject(s.dcImage.GetSafeHdc(), fadeSelection);
    m_bStretching = stretchingBefore;
    return TRUE;
}

// The ways that draw straight into the caller's DC: a colour-key strip at
// its own size from its keyed copies, a plain image by one transparent blit,
// a highlighted 32-bit image from its keyed copy. FALSE: none applies.
BOOL CRuzaToolBarImages::DrawDirect(CDC* dc, int x, int y, CPoint cell, CSize cellSize, BOOL hilite, BOOL disabled,
                                    BOOL indeterminate, BOOL shadow, BOOL needsMask, COLORREF clrTransparent) {
    SharedState& s = Shared();
    // Keyed copies hold whole cells at their own size in three states. Stretching, partial
    // sources, shadows and indeterminate images are therefore left to the other ways; if no copy
    // can be had, the next test still applies.
    if (needsMask && !m_bStretching && m_rectSource.IsRectEmpty() && !shadow && !indeterminate &&
        DrawKeyedState(dc, x, y, cell, cellSize, hilite, disabled, clrTransparent))
        return TRUE;
    // A plain image at its own size goes straight to the DC: the same pixels
    // as the way through the scaling DC, in one blit.
    if (needsMask && !m_bStretching && !hilite && !disabled && !shadow && GetTransparentBlt() != NULL &&
        !IsRightToLeft() && !IsWindows9x() &&
        GetTransparentBlt()(dc->GetSafeHdc(), x, y, cellSize.cx, cellSize.cy, s.dcImage.GetSafeHdc(), cell.x, cell.y,
                            cellSize.cx, cellSize.cy, clrTransparent))
        return TRUE;
    // A 32-bit strip needs no key, so -1 is passed, and the copy holds only the highlight pattern.
    return !needsMask && m_nBitsPerPixel == 32 && hilite && !disabled && !indeterminate && !m_bStretching &&
           m_rectSource.IsRectEmpty() && DrawKeyedState(dc, x, y, cell, cellSize, TRUE, FALSE, kNoColor);
}

// The scaling DC's image cell in the key colour, or in the button face.
void CRuzaToolBarImages::FillScalingBackground(BOOL needsMask, COLORREF clrTransparent) {
    CRect area(0, 0, m_sizeImage.cx, m_sizeImage.cy);
    // Where the image leaves this background uncovered, the final transparent blit finds the key
    // colour and skips it. A key equal to the button face can use the ready brush.
    if (needsMask && clrTransparent != ButtonFace()) {
        CBrush fill(clrTransparent);
        m_dcScaling.FillRect(&area, &fill);
    } else {
        m_dcScaling.FillRect(&area, &GetGlobalData().brushButtonFace);
    }
}

// A colour image: blended with its alpha (or a constant alpha for a faded,
// inactive or later greyed image) where the strip or glass asks for it, else
// copied, and greyed afterwards when asked.
void CRuzaToolBarImages::DrawColour(CDC* target, CPoint origin, CPoint cell, CSize cellSize, CSize destSize,
                                    BOOL greyLater, BOOL inactive, BYTE alpha, BOOL ignoreAlpha,
                                    COLORREF clrTransparent) {
    SharedState& s = Shared();
    // The key the greying leaves alone; on a 16-bit screen it is read back
    // from the scaling DC's background before the image covers it.
    const COLORREF clrGreyKey = greyLater && target == &m_dcScaling && ScreenBits() == 16 ? target->GetPixel(0, 0)
                                                                                      : KeyOrFace(clrTransparent);
    const BOOL blendable = (m_nBitsPerPixel == 32 || IsDrawOnGlass()) && GetAlphaBlend() != NULL;
    BOOL drawn = FALSE;
    if (blendable) {
        BYTE constant = alpha;
        // 127 of 255 is about half strength, which makes a disabled image look dimmed. The next
        // line comes later and so wins for an inactive image in a fade scope.
        if (greyLater) constant = 127;
        if (inactive && m_bFade) constant = 150;
        // The constant multiplies the alpha of each pixel. With ignoreAlpha the constant alone
        // counts.
        const BLENDFUNCTION blend = {AC_SRC_OVER, 0, constant, (BYTE)(ignoreAlpha ? 0 : AC_SRC_ALPHA)};
        if (m_nBitsPerPixel == 32 && !IsWindows9x()) {
            drawn = GetAlphaBlend()(target->GetSafeHdc(), origin.x, origin.y, destSize.cx, destSize.cy,
                                    s.dcImage.GetSafeHdc(), cell.x, cell.y, cellSize.cx, cellSize.cy, blend);
            BITMAP bm;
            // AlphaBlend refuses a source rectangle that reaches outside the bitmap. With cells
            // set to 16 and a strip only 15 high the first call fails, and this one reads the real
            // height instead.
            if (!drawn && ReadBitmap(m_hbmStrip, bm))
                drawn = GetAlphaBlend()(target->GetSafeHdc(), origin.x, origin.y, destSize.cx, destSize.cy,
                                        s.dcImage.GetSafeHdc(), cell.x, cell.y, cellSize.cx, bm.bmHeight, blend);
        } else {
            drawn = BlendThroughCopy(target, origin, cell, cellSize, destSize, blend);
        }
    }
    if (drawn) return;
    // Reached when blending does not apply or has failed. Pixels are copied as they are, and a key
    // colour is left out later by the scaling DC's final blit.
    target->BitBlt(origin.x, origin.y, cellSize.cx, cellSize.cy, &s.dcImage, cell.x, cell.y, SRCCOPY);
    if (greyLater) {
        CRuzaDrawManager dm(*target);
        // Works on the pixels already in the target, so it must follow the copy. The rectangle
        // includes the two spare pixels, and the key colour stays unchanged so that the final blit
        // still recognises it.
        dm.GrayRect(CRect(origin, CSize(cellSize.cx + 2, cellSize.cy + 2)), -1, clrGreyKey,
                    Look()->GetImageHighlightColor());
    }
}

// A shallower strip on glass (or any strip on Windows 9x) is blended through
// a 32-bit copy of the cell, its key colour made clear.
BOOL CRuzaToolBarImages::BlendThroughCopy(CDC* target, CPoint origin, CPoint cell, CSize cellSize, CSize destSize,
                                          const BLENDFUNCTION& blend) {
    SharedState& s = Shared();
    BOOL drawn = FALSE;
    void* bits = NULL;
    HBITMAP copy = CRuzaDrawManager::CreateBitmap32(cellSize, &bits);
    if (copy != NULL && bits != NULL) {
        CSelectedBitmap temp(copy);
        if (IsWindows9x()) {
            CRect area(0, 0, cellSize.cx, cellSize.cy);
            temp.Dc().FillRect(&area, &GetGlobalData().brushButtonFace);
        }
        // The blit from a shallower strip brings colours but no usable alpha, so alpha is filled
        // in below before blending.
        temp.Dc().BitBlt(0, 0, cellSize.cx, cellSize.cy, &s.dcImage, cell.x, cell.y, SRCCOPY);
        if (!IsWindows9x()) {
            const DWORD key = SwapRB(m_clrTransparent) & 0x00FFFFFF;
            DWORD* p = (DWORD*)bits;
            // Key pixels become 0 in all four bytes, as a premultiplied clear pixel must not carry
            // colour; the others become fully opaque. Without a key the whole cell is opaque.
            for (size_t i = 0, n = (size_t)cellSize.cx * cellSize.cy; i < n; ++i)
                p[i] = (m_clrTransparent != kNoColor && (p[i] & 0x00FFFFFF) == key) ? 0 : (p[i] | 0xFF000000);
        }
        drawn = GetAlphaBlend()(target->GetSafeHdc(), origin.x, origin.y, destSize.cx, destSize.cy, temp.Hdc(), 0, 0,
                                cellSize.cx, cellSize.cy, blend);
    }
    if (copy != NULL) ::DeleteObject(copy);
    // FALSE sends DrawColour on to the plain copy.
    return drawn;
}

// The scaling DC's image to the caller's DC: stretched to the destination
// size, or at its own size without its key colour.
void CRuzaToolBarImages::BlitFromScaling(CDC* dc, int x, int y, CSize cellSize, BOOL needsMask,
                                         COLORREF clrTransparent) {
    // Without a key the background of the scaling DC was filled with button face, so that is the
    // colour to leave out when stretching.
    if (m_bStretching)
        BlitTransparent(dc->GetSafeHdc(), x, y, cellSize.cx, cellSize.cy, &m_dcScaling, 0, 0,
                        needsMask ? clrTransparent : ButtonFace(), m_sizeDest.cx, m_sizeDest.cy);
    else if (needsMask)
        BlitTransparent(dc->GetSafeHdc(), x, y, cellSize.cx, cellSize.cy, &m_dcScaling, 0, 0, clrTransparent);
}

// A colour-key strip at its own size on a rich-colour screen: the plain,
// highlighted and greyed (disabled) images come from 32-bit copies made once,
// with the key colour as alpha 0, and are blended in one call; so do the
// highlighted images of a 32-bit strip (key -1). Each copy
// holds what the way through the scaling DC leaves: the same pixels, fewer
// blits.
BOOL CRuzaToolBarImages::DrawKeyedState(CDC* dc, int x, int y, CPoint cell, CSize cellSize, BOOL hilite,
                                        BOOL disabled, COLORREF clrKey) {
    if (GetAlphaBlend() == NULL || ScreenBits() <= 16 || IsWindows9x()) return FALSE;
    // A highlighted disabled image, and a disabled one below 24 bits, have no keyed form and are
    // left to the mask drawing.
    KeyedKind kind;
    if (!hilite && !disabled)
        kind = keyedPlain;
    else if (hilite && !disabled)
        kind = keyedHilite;
    else if (!hilite && disabled && m_nBitsPerPixel >= 24)
        kind = keyedGrey;
    else
        return FALSE;
    SharedState& s = Shared();
    // The bitmap selected now may be the strip, its drawing copy, or a lighter or grey one. Making
    // it part of the key keeps their copies apart.
    HGDIOBJ source = ::GetCurrentObject(s.dcImage.GetSafeHdc(), OBJ_BITMAP);
    const CacheKey id{source, kind, (int)clrKey};
    // The colours a copy was made with: a change of the system colours or of
    // the look makes it again.
    LOGBRUSH light = {};
    GetGlobalData().brushLight.GetLogBrush(&light);
    // Plain copies depend on no system colour, so their list is empty and always matches. The
    // other kinds list the colours that went into their pixels.
    const std::vector<COLORREF> colours =
        kind == keyedPlain ? std::vector<COLORREF>()
        : kind == keyedHilite ? std::vector<COLORREF>{light.lbColor, KeyOrFace(m_clrScopeTransparent), ButtonHighlight()}
                              : std::vector<COLORREF>{Look()->GetImageHighlightColor(), ButtonHighlight()};
    HBITMAP keyed = NULL;
    auto found = m_keyed.find(id);
    if (found != m_keyed.end() && found->second.colours == colours) {
        keyed = found->second.bitmap;
    } else {
        // The new copy is made before the outdated one is deleted, so a failure leaves the cache
        // consistent and the caller takes another way.
        keyed = MakeKeyedCopy((HBITMAP)source, kind, clrKey);
        if (keyed == NULL) return FALSE;
        if (found != m_keyed.end()) ::DeleteObject(found->second.bitmap);
        m_keyed[id] = KeyedCopy{keyed, colours};
    }
    HGDIOBJ previous = ::SelectObject(s.dcImage.GetSafeHdc(), keyed);
    // Pixels of a keyed copy are either fully opaque or 0, so this blend acts as a copy with a
    // mask, in a single call.
    const BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    const BOOL drawn = previous != NULL && GetAlphaBlend()(dc->GetSafeHdc(), x, y, cellSize.cx, cellSize.cy,
                                                           s.dcImage.GetSafeHdc(), cell.x, cell.y, cellSize.cx,
                                                           cellSize.cy, blend);
    // Later images of the scope expect the original bitmap in the DC, so it goes back even if the
    // blend failed.
    if (previous != NULL) ::SelectObject(s.dcImage.GetSafeHdc(), previous);
    return drawn;
}

HBITMAP CRuzaToolBarImages::MakeKeyedCopy(HBITMAP source, KeyedKind kind, COLORREF clrKey) {
    // The source is selected in the image DC: it is copied from there.
    BITMAP bm;
    void* bits = NULL;
    if (!ReadBitmap(source, bm)) return NULL;
    HBITMAP copy = CRuzaDrawManager::CreateBitmap32(CSize(bm.bmWidth, bm.bmHeight), &bits);
    if (copy == NULL || bits == NULL) {
        if (copy != NULL) ::DeleteObject(copy);
        return NULL;
    }
    {
        // The block frees the copy from this DC before the greying below selects it into another.
        CSelectedBitmap to(copy);
        if (!to.IsValid() || !::BitBlt(to.Hdc(), 0, 0, bm.bmWidth, bm.bmHeight, Shared().dcImage.GetSafeHdc(), 0, 0,
                                       SRCCOPY)) {
            ::DeleteObject(copy);
            return NULL;
        }
    }
    DWORD* p = (DWORD*)bits;
    const size_t n = (size_t)bm.bmWidth * bm.bmHeight;
    // As the scaling DC holds them: colours without alpha.
    for (size_t i = 0; i < n; ++i) p[i] &= 0x00FFFFFF;
    const DWORD keyElement = SwapRB(clrKey) & 0x00FFFFFF;
    // Greying comes first, while key pixels can still be told by their colour; the loop at the end
    // then clears them.
    if (kind == keyedGrey) {
        CSelectedBitmap target(copy);
        CRuzaDrawManager dm(target.Dc());
        dm.GrayRect(CRect(0, 0, bm.bmWidth, bm.bmHeight), -1, clrKey, Look()->GetImageHighlightColor());
    }
    // Background and highlight pixels take the light colour, and the image's own pixels become
    // clear. It is the pattern that DrawMonochrome paints through its mask for a highlighted
    // image.
    if (kind == keyedHilite) {
        LOGBRUSH lb = {};
        GetGlobalData().brushLight.GetLogBrush(&lb);
        const DWORD light = SwapRB(lb.lbColor) & 0x00FFFFFF;
        const DWORD face = SwapRB(KeyOrFace(m_clrScopeTransparent)) & 0x00FFFFFF;
        const DWORD highlight = SwapRB(ButtonHighlight()) & 0x00FFFFFF;
        for (size_t i = 0; i < n; ++i) {
            const DWORD c = p[i] & 0x00FFFFFF;
            // If the light colour equals the key, the way through the scaling DC would leave the
            // painted pixels out at the end. No pixel is lit then, which gives the same result
            // here.
            const BOOL lit = (c == face || c == highlight) && (clrKey == kNoColor || light != keyElement);
            p[i] = lit ? (light | 0xFF000000) : 0;
        }
    } else {
        for (size_t i = 0; i < n; ++i) p[i] = (p[i] & 0x00FFFFFF) == keyElement ? 0 : (p[i] | 0xFF000000);
    }
    return copy;
}

// Disabled, indeterminate, highlighted and shadowed images, drawn from the
// monochrome mask. The target keeps its own text and background colours and
// brush.
void CRuzaToolBarImages::DrawMonochrome(CDC* target, CPoint origin, CPoint cell, CSize cellSize, int index,
                                        BOOL hilite, BOOL disabled, BOOL indeterminate, BOOL shadow) {
    SharedState& s = Shared();
    // A ready shadow copy replaces the mask drawing. It is selected only for this blit, since the
    // scope's bitmap is still needed.
    if (shadow && m_hbmShadow != NULL) {
        HGDIOBJ previous = ::SelectObject(s.dcImage.GetSafeHdc(), m_hbmShadow);
        target->BitBlt(origin.x, origin.y, cellSize.cx, cellSize.cy, &s.dcImage, cell.x, cell.y, SRCCOPY);
        ::SelectObject(s.dcImage.GetSafeHdc(), previous);
        return;
    }
    const COLORREF clrTextBefore = target->GetTextColor();
    const COLORREF clrBackBefore = target->GetBkColor();
    // Only looked up, not owned. It goes back at the end because the stock and global brushes
    // selected here do not belong to the caller's DC.
    HGDIOBJ brushBefore = ::GetCurrentObject(target->GetSafeHdc(), OBJ_BRUSH);
    const HDC mask = s.dcMask.GetSafeHdc();
    if (disabled || indeterminate || shadow) {
        // The mask leaves out background and highlight pixels, so only the dark shape of the image
        // is painted.
        CreateMask(index, TRUE, FALSE);
        target->SetTextColor(shadow ? m_clrShadow : RGB(0, 0, 0));
        target->SetBkColor(RGB(255, 255, 255));
        // The shape is first painted in the highlight colour, one pixel down and right, and then
        // in the shadow colour at its place. The order matters: the second covers the first except
        // for a light edge, which gives the engraved look.
        if (disabled && Look()->IsEmbossDisabledImage()) {
            ::SelectObject(target->GetSafeHdc(), GetGlobalData().hbrButtonHighlight);
            ::BitBlt(target->GetSafeHdc(), origin.x + 1, origin.y + 1, cellSize.cx + 2, cellSize.cy + 2, mask, 0, 0,
                     kRopKeepWhitePaintBlack);
        }
        ::SelectObject(target->GetSafeHdc(), GetGlobalData().hbrButtonShadow);
        ::BitBlt(target->GetSafeHdc(), origin.x, origin.y, cellSize.cx + 2, cellSize.cy + 2, mask, 0, 0,
                 kRopKeepWhitePaintBlack);
    }
    // An indeterminate image passes through both blocks: its shape in the shadow colour first,
    // then the light background around it.
    if (hilite || indeterminate) {
        ::SelectObject(target->GetSafeHdc(), GetGlobalData().brushLight.GetSafeHandle());
        // For a disabled image the mask is spread by one pixel, so that the light brush does not
        // paint over the engraved edge drawn above.
        CreateMask(index, !indeterminate, disabled);
        target->SetTextColor(RGB(0, 0, 0));
        target->SetBkColor(RGB(255, 255, 255));
        ::BitBlt(target->GetSafeHdc(), origin.x, origin.y, cellSize.cx, cellSize.cy, mask, 0, 0,
                 kRopPaintWhiteKeepBlack);
    }
    ::SelectObject(target->GetSafeHdc(), brushBefore);
    target->SetTextColor(clrTextBefore);
    target->SetBkColor(clrBackBefore);
}

void CRuzaToolBarImages::BlitTransparent(HDC dest, int x, int y, int width, int height, CDC* source, int xSource,
                                         int ySource, COLORREF clrTransparent, int destWidth, int destHeight) {
    if (dest == NULL || source == NULL) return;
    // -1 stands for the source size, so callers that do not stretch can leave both out.
    const int dw = destWidth == -1 ? width : destWidth;
    const int dh = destHeight == -1 ? height : destHeight;
    if (GetTransparentBlt() != NULL && !IsRightToLeft() && !IsWindows9x() &&
        GetTransparentBlt()(dest, x, y, dw, dh, source->GetSafeHdc(), xSource, ySource, width, height, clrTransparent))
        return;

    CDC* destDC = CDC::FromHandle(dest);
    CDC imageDC, maskDC;
    CBitmap image, mask;
    // Without these DCs and bitmaps nothing is drawn, and the destination keeps its pixels.
    if (!imageDC.CreateCompatibleDC(destDC) || !maskDC.CreateCompatibleDC(destDC) ||
        !image.CreateCompatibleBitmap(destDC, dw, dh) || !mask.CreateBitmap(dw, dh, 1, 1, NULL))
        return;
    CBitmap* imagePrevious = imageDC.SelectObject(&image);
    CBitmap* maskPrevious = maskDC.SelectObject(&mask);
    if ((destWidth == -1 && destHeight == -1) || (dw == width && dh == height))
        imageDC.BitBlt(0, 0, dw, dh, source, xSource, ySource, SRCCOPY);
    else
        imageDC.StretchBlt(0, 0, dw, dh, source, xSource, ySource, width, height, SRCCOPY);
    imageDC.SetBkColor(clrTransparent);
    // Pixels of the key colour become 1 in the mask and all others 0, because the source DC's
    // background colour was set to the key just before.
    maskDC.BitBlt(0, 0, dw, dh, &imageDC, 0, 0, SRCCOPY);
    imageDC.SetBkColor(RGB(0, 0, 0));
    imageDC.SetTextColor(RGB(255, 255, 255));
    // With a black background and white text colour the mask's 1 bits count as black, so the AND
    // blackens the key pixels of the image. The destination is then blackened under the image by
    // AND and joined by OR: a key pixel gives dest AND white OR black, which is the old
    // destination.
    imageDC.BitBlt(0, 0, dw, dh, &maskDC, 0, 0, SRCAND);

    // The destination keeps the white background and black text colours.
    ::SetBkColor(dest, RGB(255, 255, 255));
    ::SetTextColor(dest, RGB(0, 0, 0));
    ::BitBlt(dest, x, y, dw, dh, maskDC.GetSafeHdc(), 0, 0, SRCAND);
    ::BitBlt(dest, x, y, dw, dh, imageDC.GetSafeHdc(), 0, 0, SRCPAINT);
    // The bitmaps are destroyed before the DCs, in reverse order of declaration, so they must be
    // out of the DCs by then.
    imageDC.SelectObject(imagePrevious);
    maskDC.SelectObject(maskPrevious);
}

void CRuzaToolBarImages::PlaceAligned(const CRect& rect, int horizontal, int vertical, CRect& placed, CRect& source) {
    // Starts as the whole rectangle, which is also the final answer for an axis that stretches.
    placed = rect;
    // One axis: near, centre or far alignment, then clipped to the rectangle
    // with the source cut to match. A stretched axis takes the whole
    // rectangle and the whole source, shrunk or grown.
    auto align = [](LONG& lo, LONG& hi, LONG outerLo, LONG outerHi, LONG& srcLo, LONG& srcHi, int mode) {
        if (mode == alignStretch) return;
        const LONG size = srcHi - srcLo;
        if (mode == alignNear) {
            hi = lo + size;
        } else if (mode == alignFar) {
            lo = hi - size;
        } else if (mode == alignCentre) {
            // In a space of 0 to 20 an image of 16 starts at (20 - 16) / 2 = 2 and ends at 18. If
            // the image is larger than the space the start goes negative and is clipped below.
            lo = lo + ((outerHi - outerLo) - size) / 2;
            hi = lo + size;
        }
        const LONG movedFrom = lo;
        lo = std::max(lo, outerLo);
        hi = std::min(hi, outerHi);
        const LONG cut = hi - lo;
        // An image of 16 centred in 0 to 10 covers -3 to 13 and is clipped to 0 to 10. The source
        // then starts 3 further in and ends at 3 + min(10, 16 - 3) = 13, so its middle is shown.
        // If nothing is left, the source stays and the caller rejects the empty placement.
        if (cut > 0 && cut != size) {
            srcLo += lo - movedFrom;
            srcHi = srcLo + std::min(cut, size - (lo - movedFrom));
        }
    };
    align(placed.left, placed.right, rect.left, rect.right, source.left, source.right, horizontal);
    align(placed.top, placed.bottom, rect.top, rect.bottom, source.top, source.bottom, vertical);
}

BOOL CRuzaToolBarImages::DrawAligned(CDC* dc, CRect rect, int index, int horizontal, int vertical, CRect source,
                                     BYTE alpha, BOOL ignoreAlpha) {
    if (dc == NULL) return FALSE;
    // An empty source means the whole cell. The parameter is a copy, so cutting it does not reach
    // the caller.
    if (source.IsRectEmpty()) source = CRect(0, 0, m_sizeImage.cx, m_sizeImage.cy);
    if (source.IsRectEmpty()) return FALSE;
    CRect r;
    PlaceAligned(rect, horizontal, vertical, r, source);
    if (source.IsRectEmpty() || r.IsRectEmpty()) return FALSE;

    ValidateView();
    if (m_hbmStrip == NULL || index < 0 || index >= m_nCount) return FALSE;
    SharedState& s = Shared();
    // First tries one stretched blit straight from the strip, without a draw scope. A strip with a
    // key colour and full alpha passes through without drawing and goes on to the scope below.
    if (!IsWindows9x()) {
        HGDIOBJ previous = ::SelectObject(s.dcImage.GetSafeHdc(), DrawableBitmap(m_hbmStrip, TRUE));
        BOOL done = FALSE;
        const CPoint cell(index * m_sizeImage.cx + source.left, source.top);
        // Shallower strips are blended only when the caller wants them translucent; 32-bit strips
        // always are.
        if (GetAlphaBlend() != NULL && ((alpha != 255 && m_nBitsPerPixel < 32) || m_nBitsPerPixel == 32)) {
            // Pixels of a shallower strip carry no meaningful alpha, so only the constant may
            // count.
            if (m_nBitsPerPixel < 32) ignoreAlpha = TRUE;
            const BLENDFUNCTION blend = {AC_SRC_OVER, 0, alpha, (BYTE)(ignoreAlpha ? 0 : AC_SRC_ALPHA)};
            done = GetAlphaBlend()(dc->GetSafeHdc(), r.left, r.top, r.Width(), r.Height(), s.dcImage.GetSafeHdc(),
                                   cell.x, cell.y, source.Width(), source.Height(), blend);
        } else if (m_clrTransparent == kNoColor) {
            done = dc->StretchBlt(r.left, r.top, r.Width(), r.Height(), &s.dcImage, cell.x, cell.y, source.Width(),
                                  source.Height(), SRCCOPY);
        }
        // The image DC has to be as it was before BeginDraw selects into it again below.
        if (previous != NULL) ::SelectObject(s.dcImage.GetSafeHdc(), previous);
        if (done) return TRUE;
    }

    const BOOL makeMaskBefore = m_bMakeMask;
    // This plain image needs no mask, so the scope skips making one. The flag is restored on both
    // ways out, since it belongs to the object and not to this call.
    m_bMakeMask = FALSE;
    CRuzaImageDrawScope scope;
    if (!BeginDraw(scope, r.Width(), r.Height())) {
        m_bMakeMask = makeMaskBefore;
        return FALSE;
    }
    // Draw takes the part of the cell from this member. It must be empty again afterwards, or
    // later images would be cut in the same way.
    m_rectSource = source;
    BOOL result = Draw(dc, r.left, r.top, index, FALSE, FALSE, FALSE, FALSE, FALSE, alpha, ignoreAlpha);
    m_rectSource.SetRectEmpty();
    EndDraw(scope);
    m_bMakeMask = makeMaskBefore;
    return result;
}

void CRuzaToolBarImages::FillDitheredRect(CDC* dc, const CRect& rect) {
    if (dc == NULL) return;
    // GDI fills leave the alpha channel unset, which shows as clear on glass, so the draw manager
    // paints the brush's colour there instead.
    if (IsDrawOnGlass()) {
        LOGBRUSH lb = {};
        GetGlobalData().brushLight.GetLogBrush(&lb);
        CRuzaDrawManager dm(*dc);
        dm.DrawRect(rect, lb.lbColor, kNoColor);
    } else {
        dc->FillRect(&rect, &GetGlobalData().brushLight);
    }
}

// ==================================================================== colours and pixels

namespace {
// Pairs one of the fixed greys used in classic button bitmaps with the index of the system colour
// it stands for.
struct StdColor {
    COLORREF clrStandard;
    int sysIndex;
};
// All entries are pure greys. MapPixelsAtOnce depends on this when it skips pixels with unequal
// channels, so a coloured entry added here would never be matched there.
constexpr StdColor kStdColors[] = {
    {RGB(0, 0, 0), COLOR_BTNTEXT},
    {RGB(128, 128, 128), COLOR_BTNSHADOW},
    {RGB(192, 192, 192), COLOR_BTNFACE},
    {RGB(255, 255, 255), COLOR_BTNHIGHLIGHT},
};
}  // namespace

// The colour mapping of MapBitmapColors over all pixels read at once (one
// GetDIBits, one SetDIBits) instead of a pixel at a time; FALSE when the
// pixels cannot be read or written that way.
static BOOL MapPixelsAtOnce(HBITMAP bitmap, int width, int height, BOOL rgbQuadOrder, COLORREF clrFrom, COLORREF clrTo) {
    if (width <= 0 || height <= 0)
        return FALSE;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height asks for rows from the top down. The direction does not matter to the
    // mapping, as the same header is used for writing back.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    static thread_local std::vector<DWORD> bits;  // kept between calls: strips are loaded often
    bits.resize((size_t)width * (size_t)height);
    const HDC screen = ::CreateCompatibleDC(NULL);
    BOOL done = FALSE;
    // GetDIBits returns the number of rows it copied; anything other than the full height makes
    // the caller take the slower way.
    if (::GetDIBits(screen, bitmap, 0, (UINT)height, bits.data(), &info, DIB_RGB_COLORS) == height) {
        // The pairs of colours to replace, as the pixels hold them (blue in
        // the low byte).
        auto asPixel = [](COLORREF clr) { return (DWORD)((GetRValue(clr) << 16) | (GetGValue(clr) << 8) | GetBValue(clr)); };
        std::vector<std::pair<DWORD, DWORD>> pairs;
        if (clrFrom == (COLORREF)-1) {
            for (const StdColor& entry : kStdColors)
                pairs.emplace_back(asPixel(entry.clrStandard),
                                   asPixel(CRuzaToolBarImages::StdColorToSysColor(entry.clrStandard, rgbQuadOrder)));
        } else {
            pairs.emplace_back(asPixel(clrFrom), asPixel(clrTo));
        }
        // The standard colours are greys: other pixels are passed at once.
        const BOOL greysOnly = clrFrom == (COLORREF)-1;
        for (DWORD& pixel : bits) {
            const DWORD rgb = pixel & 0x00FFFFFF;
            // Compares neighbouring channels: 0x808080 XOR 0x008080 has its low 16 bits clear and
            // is a grey, while 0x80C0C0 XOR 0x0080C0 leaves 0x4000 and is skipped.
            if (greysOnly && ((rgb ^ (rgb >> 8)) & 0xFFFF) != 0)
                continue;
            for (const auto& pair : pairs)
                if (rgb == pair.first) {
                    // The top byte is kept, so a mapped pixel does not lose its alpha.
                    pixel = (pixel & 0xFF000000) | pair.second;
                    // Stops at the first match. Otherwise a colour just replaced could equal a
                    // later standard colour and be mapped a second time.
                    break;
                }
        }
        done = ::SetDIBits(screen, bitmap, 0, (UINT)height, bits.data(), &info, DIB_RGB_COLORS) == height;
    }
    ::DeleteDC(screen);
    return done;
}

// Gives the present system colour for one of the four standard greys and returns any other colour
// unchanged. Only the result needs swapping for element order, because a grey reads the same both
// ways.
COLORREF CRuzaToolBarImages::StdColorToSysColor(COLORREF clr, BOOL rgbQuadOrder) {
    for (const StdColor& entry : kStdColors)
        if (entry.clrStandard == clr) {
            COLORREF clrCurrent = GetGlobalData().GetColor(entry.sysIndex);
            return rgbQuadOrder ? SwapRB(clrCurrent) : clrCurrent;
        }
    return clr;
}

// The reverse lookup. If several of the system colours are equal, the first entry of the table
// wins, so the way there and back need not give the same colour.
COLORREF CRuzaToolBarImages::SysColorToStdColor(COLORREF clr, BOOL rgbQuadOrder) {
    for (const StdColor& entry : kStdColors) {
        COLORREF clrCurrent = GetGlobalData().GetColor(entry.sysIndex);
        if (rgbQuadOrder) {
            if (clr == SwapRB(clrCurrent)) return SwapRB(entry.clrStandard);
        } else if (clr == clrCurrent) {
            return entry.clrStandard;
        }
    }
    return clr;
}

// The strip is passed by reference because the slower way of mapping replaces the bitmap. Views
// may not map, since the pixels belong to their source.
BOOL CRuzaToolBarImages::MapColors(BOOL rgbQuadOrder, COLORREF clrFrom, COLORREF clrTo) {
    ValidateView();
    if (m_bShared) return FALSE;
    return MapBitmapColors(m_hbmStrip, rgbQuadOrder, clrFrom, clrTo);
}

BOOL CRuzaToolBarImages::MapBitmapColors(HBITMAP& bitmap, BOOL rgbQuadOrder, COLORREF clrFrom, COLORREF clrTo) {
    BITMAP bm;
    // A colour to replace needs a replacement. With clrFrom at -1 the four standard colours are
    // mapped instead and clrTo is ignored.
    if (bitmap == NULL || (clrFrom != kNoColor && clrTo == kNoColor) || !ReadBitmap(bitmap, bm)) return FALSE;
    // In place, all pixels read and written at once, where the bitmap allows.
    if (MapPixelsAtOnce(bitmap, bm.bmWidth, bm.bmHeight, rgbQuadOrder, clrFrom, clrTo)) return TRUE;
    // The slower way works on a copy, so the original is untouched until all pixels are done. On
    // success the caller's handle changes to the copy and the old bitmap is deleted.
    HBITMAP copy = CopyThroughDC(bitmap, bm.bmWidth, bm.bmHeight);
    if (copy == NULL) return FALSE;
    {
        CSelectedBitmap pixels(copy);
        if (!pixels.IsValid()) {
            ::DeleteObject(copy);
            return FALSE;
        }
        const HDC dc = pixels.Hdc();
        for (int x = 0; x < bm.bmWidth; ++x)
            for (int y = 0; y < bm.bmHeight; ++y) {
                const COLORREF clr = ::GetPixel(dc, x, y);
                if (clrFrom == kNoColor) {
                    const COLORREF clrMapped = StdColorToSysColor(clr, rgbQuadOrder);
                    // Pixels whose colour stays the same are not written, which saves most of the
                    // calls in a typical image.
                    if (clrMapped != clr) ::SetPixel(dc, x, y, clrMapped);
                } else if (clr == clrFrom) {
                    ::SetPixel(dc, x, y, clrTo);
                }
            }
    }
    ::DeleteObject(bitmap);
    bitmap = copy;
    return TRUE;
}

BOOL CRuzaToolBarImages::PremultiplyAlpha(HBITMAP bitmap) { return PremultiplyBitmapAlpha(bitmap, m_bPremultiplyIfNeeded); }

BOOL CRuzaToolBarImages::PremultiplyBitmapAlpha(HBITMAP bitmap, BOOL onlyIfNeeded) {
    DIBSECTION ds;
    // Needs direct access to 32-bit pixels; any other bitmap is left as it is and gives FALSE.
    if (!ReadDibSection(bitmap, ds) || ds.dsBm.bmBitsPixel != 32) return FALSE;
    BYTE* bits = (BYTE*)ds.dsBm.bmBits;
    const size_t n = (size_t)ds.dsBm.bmWidth * ds.dsBm.bmHeight;
    if (onlyIfNeeded) {
        BOOL needed = FALSE;
        for (size_t i = 0; i < n && !needed; ++i) {
            const BYTE* p = bits + i * 4;
            // In premultiplied pixels no channel exceeds its alpha. A red of 200 at alpha 128
            // shows that the bitmap still has plain colours; if no pixel does, it is taken as done
            // and left alone.
            needed = p[3] < p[0] || p[3] < p[1] || p[3] < p[2];
        }
        if (!needed) return TRUE;
    }
    for (size_t i = 0; i < n; ++i) {
        BYTE* p = bits + i * 4;
        // Rounds to nearest: 50 at alpha 100 is 19.6 and becomes 20. The minimum keeps the result
        // within alpha, and a pixel with alpha 0 loses its colour altogether.
        for (int c = 0; c < 3; ++c) p[c] = std::min(PremultipliedChannel(p[c], p[3]), p[3]);
    }
    return TRUE;
}

BOOL CRuzaToolBarImages::GrayOut(int percent) {
    ValidateView();
    if (m_bShared) return FALSE;
    // Recorded before any test, so ResetScale repeats the greying after a reload even if there was
    // no strip or no suitable screen this time.
    m_bGreyed = TRUE;
    m_nGreyPercent = percent;
    BITMAP bm;
    if (m_hbmStrip == NULL || ScreenBits() < 9 || !Is2000OrLater()) return TRUE;
    if (!ReadBitmap(m_hbmStrip, bm)) return FALSE;
    void* bits = NULL;
    HBITMAP copy = CopyTo32(m_hbmStrip, bm, &bits);
    if (copy == NULL || bits == NULL) {
        if (copy != NULL) ::DeleteObject(copy);
        return FALSE;
    }
    // Zero or a negative value stands for 130, which reaches the scaling below as a factor of 1.3.
    const int p = percent <= 0 ? 130 : percent;
    // Blended strips are greyed pixel by pixel, because the alpha channel has to survive; the draw
    // manager serves the others and leaves their key colour alone.
    if (m_nBitsPerPixel == 32 && GetAlphaBlend() != NULL) {
        BYTE* px = (BYTE*)bits;
        for (size_t i = 0, n = (size_t)bm.bmWidth * bm.bmHeight; i < n; ++i, px += 4) {
            double hue, saturation, lightness;
            // The bytes lie as blue, green, red, alpha, so px[2] is red. Setting the saturation to
            // 0 in the next step removes the hue and keeps the lightness.
            CRuzaDrawManager::RGBToHLS(RGB(px[2], px[1], px[0]), &hue, &saturation, &lightness);
            COLORREF clrGrey = CRuzaDrawManager::ScaleColorChannels(CRuzaDrawManager::HLSToRGB(hue, lightness, 0),
                                                                 p * 0.01, p * 0.01, p * 0.01);
            // Each channel times alpha / 255, multiplied before dividing so
            // that semi-transparent pixels keep their colour.
            px[0] = MultiplyByAlpha(GetBValue(clrGrey), px[3]);
            px[1] = MultiplyByAlpha(GetGValue(clrGrey), px[3]);
            px[2] = MultiplyByAlpha(GetRValue(clrGrey), px[3]);
        }
    } else {
        CSelectedBitmap target(copy);
        CRuzaDrawManager dm(target.Dc());
        dm.GrayRect(CRect(0, 0, bm.bmWidth, bm.bmHeight), p, KeyOrFace(m_clrTransparent), kNoColor);
    }
    // The old strip is replaced only after the whole copy is grey, so an earlier failure leaves
    // the colours as they were.
    ReplaceStrip(copy);
    return TRUE;
}

BOOL CRuzaToolBarImages::ConvertToGrayscale(double factor) {
    ValidateView();
    if (m_bShared || m_hbmStrip == NULL) return FALSE;
    // The bitmap goes in by reference, so the conversion is free to replace it. The derived copies
    // are dropped whatever the result.
    BOOL result = GrayscaleBitmap(m_hbmStrip, m_clrTransparent, factor);
    DeleteDerivedImages();
    return result;
}

BOOL CRuzaToolBarImages::GrayscaleBitmap(HBITMAP& bitmap, COLORREF clrTransparent, double factor) {
    return ConvertBitmapToGrayscale(bitmap, KeyOrFace(clrTransparent), FALSE, factor);
}

BOOL CRuzaToolBarImages::Mirror() { return MirrorWithCopies(&MirrorBitmap, m_sizeImage.cx); }

// The strip, then its lighter and shadow copies, through one mirror function.
BOOL CRuzaToolBarImages::MirrorWithCopies(BOOL (*mirror)(HBITMAP&, int), int imageExtent) {
    ValidateView();
    if (m_bShared) return FALSE;
    // The pixels change under the same handle, so a drawing copy would go on showing the images
    // unmirrored.
    DropDrawCopy();
    if (!mirror(m_hbmStrip, imageExtent)) return FALSE;
    if (m_hbmLighter != NULL) mirror(m_hbmLighter, imageExtent);
    if (m_hbmShadow != NULL) mirror(m_hbmShadow, imageExtent);
    return TRUE;
}

// Mirrors each cell in place, so the images keep their order and indexes. No bitmap counts as
// success; columns beyond the last whole cell stay as they are.
BOOL CRuzaToolBarImages::MirrorBitmap(HBITMAP& bitmap, int imageWidth) {
    if (bitmap == NULL) return TRUE;
    BITMAP bm;
    if (imageWidth <= 0 || !ReadBitmap(bitmap, bm)) return FALSE;
    const int images = bm.bmWidth / imageWidth;
    // 32-bit rows are reversed in memory because GetPixel and SetPixel do not carry alpha. The
    // order of the rows is irrelevant, as each is treated alone.
    if (bm.bmBitsPixel == 32) {
        DIBSECTION ds;
        if (!ReadDibSection(bitmap, ds) || ds.dsBm.bmBitsPixel != 32) return FALSE;
        DWORD* bits = (DWORD*)ds.dsBm.bmBits;
        for (int row = 0; row < bm.bmHeight; ++row) {
            DWORD* line = bits + (size_t)row * bm.bmWidth;
            for (int image = 0; image < images; ++image)
                std::reverse(line + image * imageWidth, line + (image + 1) * imageWidth);
        }
        return TRUE;
    }
    CSelectedBitmap pixels(bitmap);
    if (!pixels.IsValid()) return FALSE;
    const HDC dc = pixels.Hdc();
    for (int y = 0; y < bm.bmHeight; ++y)
        for (int image = 0; image < images; ++image)
            for (int x = 0; x < imageWidth / 2; ++x) {
                // With cells of 16, image 1 and x = 0 exchange columns 16 and 31. x runs only over
                // half the width, so no pair is swapped back, and the middle column of an odd
                // width stays.
                const int left = image * imageWidth + x, right = (image + 1) * imageWidth - 1 - x;
                const COLORREF clrA = ::GetPixel(dc, left, y), b = ::GetPixel(dc, right, y);
                ::SetPixel(dc, left, y, b);
                ::SetPixel(dc, right, y, clrA);
            }
    return TRUE;
}

HBITMAP CRuzaToolBarImages::CopyBitmap(HBITMAP bitmap) {
    // The caller owns the copy. From Vista on the copy is blitted through a DC, while older
    // systems use CopyImage.
    if (bitmap == NULL) return NULL;
    if (!IsVistaOrLater()) return (HBITMAP)::CopyImage(bitmap, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
    BITMAP bm;
    if (!ReadBitmap(bitmap, bm)) return NULL;
    return CopyThroughDC(bitmap, bm.bmWidth, bm.bmHeight);
}

// ==================================================================== copies, exports, re-tinting

BOOL CRuzaToolBarImages::CreateFromImageList(const CImageList& list) {
    if (m_bShared) return FALSE;
    // The object is emptied first, so a NULL or empty list leaves it without images.
    Clear();
    HIMAGELIST handle = list.GetSafeHandle();
    IMAGEINFO info = {};
    if (handle == NULL || ImageList_GetImageCount(handle) == 0 || !ImageList_GetImageInfo(handle, 0, &info))
        return FALSE;
    // The first image sets the cell size for the whole list.
    if (!SetImageSize(CRect(info.rcImage).Size())) return FALSE;
    for (int i = 0, n = ImageList_GetImageCount(handle); i < n; ++i) {
        HICON icon = ImageList_GetIcon(handle, i, ILD_NORMAL);
        // Called even for a missing icon: AddIcon then adds an empty cell, and the indexes keep
        // matching those of the list.
        AddIcon(icon, FALSE);
        if (icon != NULL) ::DestroyIcon(icon);
    }
    return TRUE;
}

BOOL CRuzaToolBarImages::CopyTo(CRuzaToolBarImages& dest) {
    // A view cannot receive a copy, and copying onto itself would clear the source first.
    if (dest.m_bShared || &dest == this) return FALSE;
    ValidateView();
    if (dest.m_hbmStrip != NULL) dest.Clear();
    // Older systems copy the lighter and shadow bitmaps along; from Vista on they are left to be
    // made when a drawing needs them.
    if (!IsVistaOrLater()) {
        dest.m_hbmStrip = (HBITMAP)::CopyImage(m_hbmStrip, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
        if (m_hbmLighter != NULL)
            dest.m_hbmLighter = (HBITMAP)::CopyImage(m_hbmLighter, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
        if (m_hbmShadow != NULL)
            dest.m_hbmShadow = (HBITMAP)::CopyImage(m_hbmShadow, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
    } else {
        BITMAP bm;
        if (!ReadBitmap(m_hbmStrip, bm)) return FALSE;
        dest.m_hbmStrip = CopyThroughDC(m_hbmStrip, bm.bmWidth, bm.bmHeight);
        if (dest.m_hbmStrip == NULL) return FALSE;
    }
    dest.m_sizeImage = m_sizeImage;
    dest.m_sizeDest = m_sizeDest;
    dest.m_bUserImage = m_bUserImage;
    dest.m_strFileName = m_strFileName;
    dest.m_bModified = m_bModified;
    dest.m_nCount = m_nCount;
    dest.m_clrTransparent = m_clrTransparent;
    dest.m_bReadOnly = m_bReadOnly;
    dest.m_clrShadow = m_clrShadow;
    dest.m_bFade = m_bFade;
    dest.m_nBitsPerPixel = m_nBitsPerPixel;
    dest.m_dScale = m_dScale;
    dest.m_sizeUnscaled = m_sizeUnscaled;
    for (POSITION pos = m_lstResourceIds.GetHeadPosition(); pos != NULL;) {
        UINT id = m_lstResourceIds.GetNext(pos);
        dest.m_lstResourceIds.AddTail(id);
        // The first index of each resource goes along with its id, so GetResourceOffset and a
        // later reload work for the copy as well.
        dest.m_mapFirstIndexById[id] = GetResourceOffset(id);
    }
    for (POSITION pos = m_lstResourceModules.GetHeadPosition(); pos != NULL;)
        dest.m_lstResourceModules.AddTail(m_lstResourceModules.GetNext(pos));
    return TRUE;
}

// Makes dest a view: it borrows this strip's handle instead of copying pixels, and can draw but
// not change it.
void CRuzaToolBarImages::CopySharedTo(CRuzaToolBarImages& dest) {
    if (&dest == this) return;
    ValidateView();
    dest.Clear();
    // Clear does nothing for an object that is a view already, so it is detached here. This also
    // keeps it from being listed twice when it is attached to the same source again.
    dest.DetachFromSource();
    if (!dest.m_bShared) dest.DeleteStrip();
    dest.m_bShared = TRUE;
    dest.m_bReadOnly = TRUE;
    dest.m_sizeImage = m_sizeImage;
    dest.m_sizeDest = m_sizeDest;
    dest.m_hbmStrip = m_hbmStrip;
    dest.m_bUserImage = m_bUserImage;
    dest.m_nCount = m_nCount;
    dest.m_nBitsPerPixel = m_nBitsPerPixel;
    dest.m_bView = TRUE;
    dest.m_pViewSource = this;
    // The link runs both ways: the view compares handles with its source, and the source's
    // destructor uses this list to cut the views off.
    m_views.push_back(&dest);
}

void CRuzaToolBarImages::Retint(COLORREF clrBase, COLORREF clrTarget, BOOL keepLightness) {
    ValidateView();
    if (m_bShared || m_hbmStrip == NULL) return;
    // The deep variant changes pixels under the same handle, so drawing copies are dropped before
    // either way is taken.
    DropDrawCopy();
    if (m_nBitsPerPixel > 23)
        RetintDeep(clrBase, clrTarget, keepLightness);
    else
        RetintShallow(clrBase, clrTarget, keepLightness);
}

namespace {
// The colour shift of Retint: pixels of a hue near the base's move by the
// difference between target and base.
class CHueShift {
public:
    CHueShift(COLORREF clrBase, COLORREF clrTarget, BOOL keepLightness) {
        double st, lt;
        CRuzaDrawManager::RGBToHLS(clrBase, &m_hueBase, &m_satBase, &m_lightBase);
        CRuzaDrawManager::RGBToHLS(clrTarget, &m_hueTarget, &st, &lt);
        m_dHue = m_hueTarget - m_hueBase;
        m_dSat = st - m_satBase;
        m_dLight = lt - m_lightBase;
        // The lightness is kept only when asked for and when the target's hue lies above 0.5;
        // otherwise it moves along with hue and saturation.
        m_bKeep = keepLightness && m_hueTarget > 0.5;
    }
    // FALSE when the colour is left as it is.
    BOOL Apply(COLORREF& clr) const {
        double h, s, l;
        CRuzaDrawManager::RGBToHLS(clr, &h, &s, &l);
        // The distance is taken straight along the scale, so a hue of 0.5 moves together with
        // those between 0.3 and 0.7, exclusive, and colours further away stay.
        if (std::fabs(m_hueBase - h) >= 0.2) return FALSE;
        const double light = m_bKeep ? l : std::clamp(l + m_dLight, 0.0, 1.0);
        // Adding the shift can carry the hue past the end of the scale, so only the fraction is
        // used. Saturation has no such circle and is clamped.
        clr = CRuzaDrawManager::HLSToRGB(CRuzaDrawManager::FractionalPart(h + m_dHue), light,
                                           std::clamp(s + m_dSat, 0.0, 1.0));
        return TRUE;
    }

private:
    double m_hueBase, m_satBase, m_lightBase, m_hueTarget;
    double m_dHue, m_dSat, m_dLight;
    BOOL m_bKeep;
};
}  // namespace

BOOL CRuzaToolBarImages::RetintDeep(COLORREF clrBase, COLORREF clrTarget, BOOL keepLightness) {
    DIBSECTION ds;
    // Works in place and therefore needs a DIB section of 24 or 32 bits.
    if (!ReadDibSection(m_hbmStrip, ds) || ds.dsBm.bmBitsPixel < 24) return FALSE;
    const CHueShift shift(clrBase, clrTarget, keepLightness);
    const int width = ds.dsBm.bmWidth, height = ds.dsBm.bmHeight;
    BYTE* bits = (BYTE*)ds.dsBm.bmBits;
    if (ds.dsBm.bmBitsPixel == 24) {
        // Rows are padded to four bytes: 10 pixels take 240 bits, (240 + 31) / 32 = 8 words, thus
        // 32 bytes of which 30 are used.
        const int stride = ((width * 24 + 31) / 32) * 4;
        const COLORREF clrKey = KeyOrFace(m_clrTransparent);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                BYTE* p = bits + (size_t)y * stride + (size_t)x * 3;
                COLORREF clr = RGB(p[2], p[1], p[0]);
                // Key pixels must keep their exact colour, or they would no longer be recognised
                // as transparent.
                if (clr == clrKey || !shift.Apply(clr)) continue;
                p[0] = GetBValue(clr);
                p[1] = GetGValue(clr);
                p[2] = GetRValue(clr);
            }
        return TRUE;
    }
    for (size_t i = 0, n = (size_t)width * height; i < n; ++i) {
        BYTE* p = bits + i * 4;
        const int alpha = p[3];
        // A clear pixel shows nothing, and the division by alpha below would fail on 0.
        if (alpha == 0) continue;
        // The hue is judged on the plain colour, so premultiplication is undone first: 64 at alpha
        // 128 becomes 127. The shifted colour is multiplied by the same alpha again afterwards.
        COLORREF clr = RGB(DivideByAlpha(p[2], alpha), DivideByAlpha(p[1], alpha), DivideByAlpha(p[0], alpha));
        if (!shift.Apply(clr)) continue;
        p[0] = MultiplyByAlpha(GetBValue(clr), alpha);
        p[1] = MultiplyByAlpha(GetGValue(clr), alpha);
        p[2] = MultiplyByAlpha(GetRValue(clr), alpha);
    }
    return TRUE;
}

BOOL CRuzaToolBarImages::RetintShallow(COLORREF clrBase, COLORREF clrTarget, BOOL keepLightness) {
    BITMAP bm;
    if (!ReadBitmap(m_hbmStrip, bm)) return FALSE;
    // Works on a copy through GetPixel and SetPixel, as shallow pixels cannot be addressed as
    // whole bytes of colour. The strip stays untouched if the copy fails.
    HBITMAP copy = CopyThroughDC(m_hbmStrip, bm.bmWidth, bm.bmHeight);
    if (copy == NULL) return FALSE;
    {
        // The block ends before ReplaceStrip, so the copy is out of this DC when it becomes the
        // strip.
        CSelectedBitmap pixels(copy);
        const CHueShift shift(clrBase, clrTarget, keepLightness);
        const COLORREF clrKey = KeyOrFace(m_clrTransparent);
        for (int y = 0; y < bm.bmHeight; ++y)
            for (int x = 0; x < bm.bmWidth; ++x) {
                COLORREF clr = ::GetPixel(pixels.Hdc(), x, y);
                const COLORREF clrBefore = clr;
                if (clr == clrKey || !shift.Apply(clr) || clr == clrBefore) continue;
                ::SetPixel(pixels.Hdc(), x, y, clr);
            }
    }
    ReplaceStrip(copy);
    DeleteDerivedImages();
    return TRUE;
}

// Goes through a temporary image list, which does the conversion to an icon. The caller owns the
// icon and has to destroy it; NULL means a bad index or a failure.
HICON CRuzaToolBarImages::ExtractIcon(int index) {
    ValidateView();
    if (m_hbmStrip == NULL || index < 0 || index >= m_nCount) return NULL;
    // A 32-bit strip carries its transparency in alpha and needs no mask; the others get one made
    // from their key colour.
    const UINT flags = (m_nBitsPerPixel == 32 ? 0 : ILC_MASK) | ColorFlagForDepth(m_nBitsPerPixel);
    HIMAGELIST list = ImageList_Create(m_sizeImage.cx, m_sizeImage.cy, flags, 0, 0);
    if (list == NULL) return NULL;
    // The image list keeps pixels of its own, so this copy is deleted straight after it has been
    // added.
    HBITMAP copy = CopyBitmap(m_hbmStrip);
    if (m_nBitsPerPixel == 32)
        ImageList_Add(list, copy, NULL);
    else
        ImageList_AddMasked(list, copy, KeyOrFace(m_clrTransparent));
    if (copy != NULL) ::DeleteObject(copy);
    // The list cuts the bitmap into cells of the same width, so its indexes equal those of the
    // strip.
    HICON icon = ImageList_GetIcon(list, index, ILD_NORMAL);
    ImageList_Destroy(list);
    return icon;
}

BOOL CRuzaToolBarImages::ExportToImageList(CImageList& list) {
    ValidateView();
    // Whatever the list held is destroyed first, even if the strip then turns out to be empty and
    // the call returns FALSE.
    if (list.GetSafeHandle() != NULL) list.DeleteImageList();
    BITMAP bm;
    if (!ReadBitmap(m_hbmStrip, bm)) return FALSE;
    const UINT flags = ILC_MASK | ColorFlagForDepth(m_nBitsPerPixel);
    if (!list.Create(m_sizeImage.cx, m_sizeImage.cy, flags, 0, 0)) return FALSE;
    // A 32-bit strip keeps its alpha, as ExtractIcon does; a mask colour
    // would make its transparent pixels black.
    if (m_nBitsPerPixel == 32)
        ImageList_Add(list.GetSafeHandle(), m_hbmStrip, NULL);
    else
        ImageList_AddMasked(list.GetSafeHandle(), m_hbmStrip, KeyOrFace(m_clrTransparent));
    return TRUE;
}

BOOL CRuzaToolBarImages::CopyImageToClipboard(int index) {
    CRuzaLocalResource local;
    HBITMAP bitmap = NULL;
    BOOL opened = FALSE;
    try {
        ValidateView();
        // An index out of range leaves bitmap NULL, which leads past the drawing and the clipboard
        // to the common failure exit.
        if (index >= 0 && index < m_nCount) bitmap = ScreenBitmap(m_sizeImage, TRUE);
        if (bitmap != NULL) {
            // The block matters: the bitmap must be out of every DC before it is handed to the
            // clipboard.
            CSelectedBitmap canvas(bitmap);
            CRuzaImageDrawScope scope;
            if (BeginDraw(scope)) {
                Draw(&canvas.Dc(), 0, 0, index);
                EndDraw(scope);
            }
        }
        CWnd* main = AfxGetMainWnd();
        opened = bitmap != NULL && ::OpenClipboard(main != NULL ? main->GetSafeHwnd() : NULL);
        // The system takes over the bitmap only if SetClipboardData succeeds. Each condition that
        // fails leads to the exit below, where the clipboard is closed if it was opened and the
        // bitmap deleted.
        if (opened && ::EmptyClipboard() && ::SetClipboardData(CF_BITMAP, bitmap) != NULL) {
            // The clipboard owns the bitmap now.
            ::CloseClipboard();
            return TRUE;
        }
    } catch (CException* e) {
        // A framework exception ends in the same clean-up and message as any other failure instead
        // of reaching the caller.
        e->Delete();
    }
    // The clipboard refused the bitmap, or it could not be made: it stays ours.
    if (opened) ::CloseClipboard();
    if (bitmap != NULL) ::DeleteObject(bitmap);
    AfxMessageBox(IDS_RUZA_TOOLBAR_INTERNAL_ERROR);
    return FALSE;
}

HRGN CRuzaToolBarImages::CreateRegionFromImage(HBITMAP bitmap, COLORREF clrTransparent) {
    BITMAP bm;
    // NULL stands for an unreadable bitmap only. A bitmap that exists but whose pixels cannot be
    // had gives a region of its full size, and the caller owns either region.
    if (!ReadBitmap(bitmap, bm)) return NULL;
    const int width = bm.bmWidth, height = bm.bmHeight;
    // A bitmap that another DC holds cannot be read: it stays whole.
    CDC dc;
    HGDIOBJ previous = dc.CreateCompatibleDC(NULL) ? ::SelectObject(dc.GetSafeHdc(), bitmap) : NULL;
    if (previous == NULL) return ::CreateRectRgn(0, 0, width, height);
    ::SelectObject(dc.GetSafeHdc(), previous);
    if (width <= 0 || height <= 0) return ::CreateRectRgn(0, 0, width, height);
    // The pixels once, top row first, as 32-bit B, G, R, A: read off the
    // bits of a 24- or 32-bit DIB section, else copied out in 32 bits.
    std::vector<DWORD> pixels((size_t)width * height);
    DIBSECTION ds;
    if (ReadDibSection(bitmap, ds) && ds.dsBmih.biCompression == BI_RGB &&
        (ds.dsBm.bmBitsPixel == 24 || ds.dsBm.bmBitsPixel == 32)) {
        const int bytes = ds.dsBm.bmBitsPixel / 8;
        const size_t stride = (((size_t)ds.dsBm.bmBitsPixel * width + 31) / 32) * 4;
        const BOOL bottomUp = ds.dsBmih.biHeight > 0;
        const BYTE* bits = (const BYTE*)ds.dsBm.bmBits;
        for (int y = 0; y < height; ++y) {
            const BYTE* from = bits + (size_t)(bottomUp ? height - 1 - y : y) * stride;
            DWORD* to = pixels.data() + (size_t)y * width;
            // The alpha byte is left out, so transparency is decided by the key colour alone, for
            // 32-bit bitmaps as well.
            for (int x = 0; x < width; ++x, from += bytes) to[x] = from[0] | (DWORD)from[1] << 8 | (DWORD)from[2] << 16;
        }
    } else {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = width;
        // Rows from the top down, so that row y of the buffer is row y of the picture as in the
        // branch above.
        bi.bmiHeader.biHeight = -height;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        if (::GetDIBits(dc.GetSafeHdc(), bitmap, 0, (UINT)height, pixels.data(), &bi, DIB_RGB_COLORS) != height)
            return ::CreateRectRgn(0, 0, width, height);
    }
    // The runs of other colours of each row; a row whose runs are those of
    // the row above makes that band taller, as the region keeps its bands.
    const DWORD key = SwapRB(clrTransparent);  // never met when it is no plain colour
    std::vector<RECT> rects;
    size_t band = 0;  // the first rectangle of the last band
    for (int y = 0; y < height; ++y) {
        const DWORD* row = pixels.data() + (size_t)y * width;
        const size_t start = rects.size();
        for (int x = 0; x < width;) {
            if ((row[x] & 0x00FFFFFF) == key) {
                ++x;
                continue;
            }
            // Takes in all following pixels that differ from the key. If columns 2 to 5 differ,
            // the rectangle runs from 2 to 6, as the right edge is exclusive.
            int end = x + 1;
            while (end < width && (row[end] & 0x00FFFFFF) != key) ++end;
            rects.push_back(RECT{x, y, end, y + 1});
            x = end;
        }
        const size_t count = rects.size() - start;
        // The band above must end exactly at this row and have the same number of runs. A row made
        // up of key pixels only adds nothing and so breaks the band.
        bool same = count > 0 && band < start && start - band == count && rects[band].bottom == y;
        for (size_t k = 0; same && k < count; ++k)
            same = rects[band + k].left == rects[start + k].left && rects[band + k].right == rects[start + k].right;
        if (same) {
            // The band grows and the rectangles just added are dropped. In a 16 x 16 image without
            // key pixels, row 1 turns {0, 0, 16, 1} into a bottom of 2, and after the last row one
            // rectangle of 16 x 16 is left.
            for (size_t k = band; k < start; ++k) rects[k].bottom = y + 1;
            rects.resize(start);
        } else if (count > 0) {
            band = start;
        }
    }
    // ExtCreateRegion expects the header and the rectangles in one block. The rectangles must be
    // sorted from top to bottom and left to right, which the order of the scan provides.
    std::vector<BYTE> data(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
    RGNDATA* rgn = reinterpret_cast<RGNDATA*>(data.data());
    rgn->rdh.dwSize = sizeof(RGNDATAHEADER);
    rgn->rdh.iType = RDH_RECTANGLES;
    rgn->rdh.nCount = (DWORD)rects.size();
    rgn->rdh.nRgnSize = (DWORD)(rects.size() * sizeof(RECT));
    CRect bound(0, 0, 0, 0);
    for (const RECT& r : rects) bound.UnionRect(bound, &r);
    rgn->rdh.rcBound = bound;
    // An image of key pixels only has no rectangles and gives an empty region.
    if (!rects.empty()) memcpy(data.data() + sizeof(RGNDATAHEADER), rects.data(), rects.size() * sizeof(RECT));
    return ::ExtCreateRegion(NULL, (DWORD)data.size(), rgn);
}

// The extent is the cell height here, so each image is turned upside down within its own cell,
// also where cells are stacked.
BOOL CRuzaToolBarImages::MirrorVertical() { return MirrorWithCopies(&MirrorBitmapVertical, m_sizeImage.cy); }

BOOL CRuzaToolBarImages::MirrorBitmapVertical(HBITMAP& bitmap, int imageHeight) {
    if (bitmap == NULL) return TRUE;
    BITMAP bm;
    if (imageHeight <= 0 || !ReadBitmap(bitmap, bm)) return FALSE;
    const int images = bm.bmHeight / imageHeight;
    // Below 16 bits a pixel may be only part of a byte, so this branch goes pixel by pixel through
    // a DC. The deeper formats exchange whole rows in memory.
    if (bm.bmBitsPixel < 16) {
        CSelectedBitmap pixels(bitmap);
        if (!pixels.IsValid()) return FALSE;
        for (int image = 0; image < images; ++image)
            for (int r = 0; r < imageHeight / 2; ++r) {
                // With cells 16 high, image 0 and r = 0 exchange rows 0 and 15. Only half the rows
                // are visited, so the middle row of an odd height stays in place.
                const int top = image * imageHeight + r, bottom = image * imageHeight + imageHeight - 1 - r;
                for (int x = 0; x < bm.bmWidth; ++x) {
                    const COLORREF clrTop = ::GetPixel(pixels.Hdc(), x, top);
                    const COLORREF clrBottom = ::GetPixel(pixels.Hdc(), x, bottom);
                    ::SetPixel(pixels.Hdc(), x, top, clrBottom);
                    ::SetPixel(pixels.Hdc(), x, bottom, clrTop);
                }
            }
        return TRUE;
    }
    DIBSECTION ds;
    // Whole rows can be exchanged only with direct access to the pixels, so other bitmaps give
    // FALSE unchanged.
    if (!ReadDibSection(bitmap, ds) || ds.dsBm.bmBitsPixel != bm.bmBitsPixel) return FALSE;
    const size_t stride = (((size_t)bm.bmBitsPixel * bm.bmWidth + 31) / 32) * 4;
    // Room for one row, used as the third place in the exchange below. Moving complete rows keeps
    // alpha and padding intact.
    std::vector<BYTE> buffer(stride);
    BYTE* bits = (BYTE*)ds.dsBm.bmBits;
    const BOOL bottomUp = ds.dsBmih.biHeight > 0;
    // Translates a row counted from the top into its place in memory. Cells are counted from the
    // top, so without this a bottom-up bitmap whose height is no multiple of the cell height would
    // be cut at the wrong rows.
    auto row = [&](int y) { return bits + (size_t)(bottomUp ? bm.bmHeight - 1 - y : y) * stride; };
    for (int image = 0; image < images; ++image)
        for (int r = 0; r < imageHeight / 2; ++r) {
            BYTE* a = row(image * imageHeight + r);
            BYTE* b = row(image * imageHeight + imageHeight - 1 - r);
            memcpy(buffer.data(), a, stride);
            memcpy(a, b, stride);
            memcpy(b, buffer.data(), stride);
        }
    return TRUE;
}
