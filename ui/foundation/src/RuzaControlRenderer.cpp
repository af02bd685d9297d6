/*
 * Draws a skin image in any size by cutting it into four corners, four sides and an interior, each
 * placed or stretched on its own. Create loads the image into the strip m_Bitmap and completes the
 * geometry in m_Params; drawing then goes through CutOf, which lists the pieces, and DrawCut,
 * which paints them. One renderer can hold several states, either as separate images of the strip
 * or stacked in a single image, and StateSource hides the difference. ColorAt uses the same cut as
 * Draw to tell which colour a point shows. Mirroring changes the bitmap but not the stored
 * geometry, so m_bMirror makes the piece methods translate their source rectangles.
 */
#include "ui/foundation/RuzaControlRenderer.h"

#include "ui/foundation/RuzaImageResampling.h"

#include <algorithm>
#include <vector>

IMPLEMENT_DYNCREATE(CRuzaControlRenderer, CObject)

namespace {
constexpr int kAlignNear = CRuzaToolBarImages::alignNear;
constexpr int kAlignFar = CRuzaToolBarImages::alignFar;
constexpr int kAlignStretch = CRuzaToolBarImages::alignStretch;
}  // namespace

CRuzaControlRenderer::CRuzaControlRenderer() : m_bMirror(FALSE), m_bIsScaled(FALSE) {
}

CRuzaControlRenderer::~CRuzaControlRenderer() {
    CleanUp();
}

// Applied before an image is added, in Create and in Rotate alike, so that the strip takes it in
// with the right image size and colour handling.
void CRuzaControlRenderer::PrepareStrip(int imageWidth, int imageHeight) {
    m_Bitmap.SetImageSize(CSize(imageWidth, imageHeight));
    m_Bitmap.SetPremultiplyOnlyIfNeeded(m_Params.m_bPreMultiplyCheck);
    m_Bitmap.SetMap3DColors(m_Params.m_bMapTo3DColors);
}

BOOL CRuzaControlRenderer::Create(const CRuzaControlRendererParams& params, BOOL flipVertically) {
    CleanUp();
    // CleanUp resets m_Params, so the copy has to come after it.
    m_Params = params;
    // Parameters that name no picture make a valid empty renderer: the result is TRUE, and with no
    // strip HasState refuses every index, so drawing does nothing.
    if (!m_Params.HasResource() && m_Params.m_hBitmap == NULL) {
        return TRUE;
    }

    const int imageWidth = m_Params.m_rectImage.Width();
    const int imageHeight = m_Params.m_rectImage.Height();
    PrepareStrip(imageWidth, imageHeight);
    // A bitmap handle wins over a resource name, and a name over a resource number.
    if (m_Params.m_hBitmap != NULL) {
        m_Bitmap.AddImage(m_Params.m_hBitmap, TRUE);
    } else if (!m_Params.m_strResourceID.IsEmpty()) {
        m_Bitmap.LoadFromResource(m_Params.GetResourceID());
    } else {
        m_Bitmap.Load(m_Params.m_uiResourceID);
    }
    // A resource or bitmap that gave no image is a failure, not an empty
    // renderer.
    if (m_Bitmap.GetStripBitmap() == NULL) {
        return FALSE;
    }

    if (flipVertically) {
        m_Bitmap.MirrorVertical();
    }
    // The lighter and shadow images are derived from the strip with its transparent colour, so
    // they are made again once that colour changes.
    if (m_Params.m_clrTransparent != kRendererNoColor && m_Params.m_clrTransparent != m_Bitmap.GetTransparentColor()) {
        m_Bitmap.SetTransparentColor(m_Params.m_clrTransparent);
        m_Bitmap.CreateDerivedImages(CRuzaToolBarImages::derivedLighter);
        m_Bitmap.CreateDerivedImages(CRuzaToolBarImages::derivedShadow);
    }
    // Tinting needs both the base and the target colour; with only one set the image keeps its
    // colours.
    if (m_Params.m_clrTintBase != (COLORREF)-1 && m_Params.m_clrTintTarget != (COLORREF)-1) {
        m_Bitmap.Retint(m_Params.m_clrTintBase, m_Params.m_clrTintTarget, TRUE);
    }
    // In a right-to-left layout only 32-bit images without a transparent colour are mirrored. This
    // has to follow loading, since it works on the strip and sets m_bMirror.
    if (CRuzaToolBarImages::IsRightToLeft() && m_Params.m_clrTransparent == kRendererNoColor &&
        m_Bitmap.GetBitsPerPixel() == 32) {
        Mirror();
    }

    // These are references into m_Params, so the values completed below are the ones later drawing
    // uses.
    CRect& corners = m_Params.m_rectCorners;
    CRect& sides = m_Params.m_rectSides;
    CRect& interior = m_Params.m_rectInter;
    if (sides.left == 0 && sides.top == 0 && sides.right == 0 && sides.bottom == 0) {
        sides = corners;
    }
    // An all-zero interior is what the corners leave over: a 20 by 30 image with corners of 4 left
    // and right and 5 top and bottom gets (4, 5, 16, 25).
    if (interior.left == 0 && interior.top == 0 && interior.right == 0 && interior.bottom == 0) {
        interior.SetRect(corners.left, corners.top, imageWidth - corners.right, imageHeight - corners.bottom);
    }
    // Runs before the flip, which then starts from an interior that lies within the image.
    ClampGeometry(imageWidth, imageHeight);
    // The pixels were flipped above, so the geometry has to follow. In an image 30 high an
    // interior from 5 to 20 becomes 10 to 25; the old top is saved because it is overwritten
    // before the new bottom is computed.
    if (flipVertically) {
        std::swap(corners.top, corners.bottom);
        std::swap(sides.top, sides.bottom);
        const int top = interior.top;
        interior.top = imageHeight - interior.bottom;
        interior.bottom = imageHeight - top;
    }
    return TRUE;
}

void CRuzaControlRenderer::ClampGeometry(int imageWidth, int imageHeight) {
    // Our own guard: a style text may give pieces larger than the image.
    // Geometry that fits is left as it is.
    const int width = std::max(imageWidth, 0);
    const int height = std::max(imageHeight, 0);
    // The first margin takes what it wants and the second gets the rest: margins of 7 and 6 in an
    // extent of 10 become 7 and 3. The extent must not be negative, since std::clamp needs ordered
    // bounds.
    auto clampPair = [](LONG& first, LONG& second, int extent) {
        first = std::clamp<LONG>(first, 0, extent);
        second = std::clamp<LONG>(second, 0, extent - first);
    };
    for (CRect* margins : {&m_Params.m_rectCorners, &m_Params.m_rectSides}) {
        clampPair(margins->left, margins->right, width);
        clampPair(margins->top, margins->bottom, height);
    }
    CRect& interior = m_Params.m_rectInter;
    interior.left = std::clamp<LONG>(interior.left, 0, width);
    // Bounded below by the left edge just set, so the interior can become empty but not inverted.
    interior.right = std::clamp<LONG>(interior.right, interior.left, width);
    interior.top = std::clamp<LONG>(interior.top, 0, height);
    interior.bottom = std::clamp<LONG>(interior.bottom, interior.top, height);
}

// Counts the states, not the images: a strip with exactly one image is divided into rows of the
// image rectangle's height.
int CRuzaControlRenderer::GetImageCount() const {
    if (m_Bitmap.GetStripBitmap() == NULL) {
        return 0;
    }
    if (m_Bitmap.GetCount() != 1) {
        return m_Bitmap.GetCount();
    }
    // One image loaded whole: the states are stacked in it. An empty image
    // rectangle (a renderer made from default parameters) holds none.
    const int rowHeight = m_Params.m_rectImage.Height();
    BITMAP bm{};
    if (rowHeight <= 0 || ::GetObject(m_Bitmap.GetStripBitmap(), sizeof(bm), &bm) != (int)sizeof(bm)) {
        return 0;
    }
    // A partial last row is not a state: a bitmap 100 high with rows of 30 holds 3.
    return bm.bmHeight / rowHeight;
}

// Without a strip the count is 0, so no index passes. The piece methods ask this before they
// compute a source.
BOOL CRuzaControlRenderer::HasState(UINT index) const {
    return index < (UINT)GetImageCount();
}

// Gives the state's rectangle and the strip image to read it from. With a rectangle 30 high at the
// top of a single image, state 2 starts at 60; in a strip of several images the rectangle stays
// and the image number changes.
CRect CRuzaControlRenderer::StateSource(UINT index, int& image) const {
    CRect source = m_Params.m_rectImage;
    if (m_Bitmap.GetCount() == 1) {
        // States stacked vertically in one image.
        source.OffsetRect(0, (int)index * source.Height());
        image = 0;
    } else {
        image = (int)index;
    }
    return source;
}

// The target less its corners. A target smaller than the corners gives a negative width or height,
// which CutOf tests for.
CRect CRuzaControlRenderer::InnerRect(const CRect& dest) const {
    const CRect& corners = m_Params.m_rectCorners;
    return CRect(dest.left + corners.left, dest.top + corners.top, dest.right - corners.right,
                 dest.bottom - corners.bottom);
}

// The target is taken as given; only the source comes from the geometry. On FALSE neither piece
// nor image is written.
BOOL CRuzaControlRenderer::InteriorPiece(const CRect& rect, int horz, int vert, UINT index, CutPiece& piece,
                                         int& image) const {
    CRect source = m_Params.m_rectInter;
    if (source.IsRectEmpty() || !HasState(index)) {
        return FALSE;
    }
    // The stored interior still describes the unmirrored image. In an image 20 wide, 3 to 15 is
    // read from 5 to 17.
    if (m_bMirror) {
        const int width = source.Width();
        source.left = m_Params.m_rectImage.Width() - source.right;
        source.right = source.left + width;
    }
    const CRect S = StateSource(index, image);
    // The interior is stored relative to one state, so it is moved to where that state lies.
    source.OffsetRect(S.left, S.top);
    piece = CutPiece{rect, source, horz, vert};
    return TRUE;
}

// Computes one corner or side for a target. Corner sizes come from m_rectCorners and side
// thicknesses from m_rectSides, which may differ; a side's length runs between the corners.
BOOL CRuzaControlRenderer::EdgePiece(const CRect& dest, Piece which, UINT index, CutPiece& piece, int& image) const {
    if (!HasState(index)) {
        return FALSE;
    }
    const CRect& c = m_Params.m_rectCorners;
    const CRect& s = m_Params.m_rectSides;
    const CRect S = StateSource(index, image);

    // Corners keep the whole target and are put in place by their alignment; the sides replace it
    // with their own strip below.
    CRect target = dest;
    CRect source;
    int horz = kAlignNear;
    int vert = kAlignNear;
    BOOL empty = FALSE;
    switch (which) {
    case Piece::TopLeft:
        empty = c.left <= 0 || c.top <= 0;
        source.SetRect(S.left, S.top, S.left + c.left, S.top + c.top);
        break;
    case Piece::TopRight:
        empty = c.right <= 0 || c.top <= 0;
        source.SetRect(S.right - c.right, S.top, S.right, S.top + c.top);
        horz = kAlignFar;
        break;
    case Piece::BottomLeft:
        empty = c.left <= 0 || c.bottom <= 0;
        source.SetRect(S.left, S.bottom - c.bottom, S.left + c.left, S.bottom);
        vert = kAlignFar;
        break;
    case Piece::BottomRight:
        empty = c.right <= 0 || c.bottom <= 0;
        source.SetRect(S.right - c.right, S.bottom - c.bottom, S.right, S.bottom);
        horz = kAlignFar;
        vert = kAlignFar;
        break;
    // A side is stretched only along its length. Its thickness is the same in target and source,
    // so it is not scaled across.
    case Piece::Left:
        empty = s.left <= 0;
        target.SetRect(dest.left, dest.top + c.top, dest.left + s.left, dest.bottom - c.bottom);
        source.SetRect(S.left, S.top + c.top, S.left + s.left, S.bottom - c.bottom);
        vert = kAlignStretch;
        break;
    case Piece::Right:
        empty = s.right <= 0;
        target.SetRect(dest.right - s.right, dest.top + c.top, dest.right, dest.bottom - c.bottom);
        source.SetRect(S.right - s.right, S.top + c.top, S.right, S.bottom - c.bottom);
        horz = kAlignFar;
        vert = kAlignStretch;
        break;
    case Piece::Top:
        empty = s.top <= 0;
        target.SetRect(dest.left + c.left, dest.top, dest.right - c.right, dest.top + s.top);
        source.SetRect(S.left + c.left, S.top, S.right - c.right, S.top + s.top);
        horz = kAlignStretch;
        break;
    case Piece::Bottom:
        empty = s.bottom <= 0;
        target.SetRect(dest.left + c.left, dest.bottom - s.bottom, dest.right - c.right, dest.bottom);
        source.SetRect(S.left + c.left, S.bottom - s.bottom, S.right - c.right, S.bottom);
        horz = kAlignStretch;
        vert = kAlignFar;
        break;
    }
    // Corners as long as the image leave a side no source to read: it is
    // not drawn (the strip would draw its whole first image instead).
    if (empty || source.IsRectEmpty()) {
        return FALSE;
    }
    // Reflects the source within the state: for a state from 0 to 20, the right piece at 16 to 20
    // is read from 0 to 4, where the mirrored bitmap now has it. The target stays as it is.
    if (m_bMirror) {
        // The mirrored bitmap has left and right exchanged.
        const int left = S.left + S.right - source.right;
        source.right = S.left + S.right - source.left;
        source.left = left;
    }
    piece = CutPiece{target, source, horz, vert};
    return TRUE;
}

// Lists the pieces in painting order, at most nine: interior, sides, then corners. Later pieces
// cover earlier ones where they overlap, and ColorAt depends on this order.
CRuzaControlRenderer::Cut CRuzaControlRenderer::CutOf(const CRect& dest, UINT index, BOOL withInterior) const {
    Cut cut;
    if (withInterior) {
        const CRect& s = m_Params.m_rectSides;
        // The interior reaches to the sides, not to the corners, so corners larger than the side
        // thickness are painted over it.
        const CRect rect(dest.left + s.left, dest.top + s.top, dest.right - s.right, dest.bottom - s.bottom);
        // The piece is written into the next free slot, which counts only on success; a refused
        // piece leaves the slot for the next one.
        if (InteriorPiece(rect, kAlignStretch, kAlignStretch, index, cut.pieces[cut.count], cut.image)) {
            ++cut.count;
        }
    }
    const CRect inner = InnerRect(dest);
    // With no room between the corners in either direction, no edges are drawn and only an
    // interior already listed remains.
    if (inner.Width() < 1 && inner.Height() < 1) {
        return cut;
    }
    auto add = [&](Piece which) {
        if (EdgePiece(dest, which, index, cut.pieces[cut.count], cut.image)) {
            ++cut.count;
        }
    };
    // Left and right need height between the corners, top and bottom need width. The corners are
    // added as soon as one direction has room.
    if (inner.Height() >= 1) {
        add(Piece::Left);
        add(Piece::Right);
    }
    if (inner.Width() > 0) {
        add(Piece::Top);
        add(Piece::Bottom);
    }
    for (const Piece corner : {Piece::TopLeft, Piece::TopRight, Piece::BottomLeft, Piece::BottomRight}) {
        add(corner);
    }
    return cut;
}

// All pieces of a cut come from the same strip image, so the cut stores its number once.
void CRuzaControlRenderer::DrawCut(CDC* pDC, const Cut& cut, BYTE alpha) {
    for (int i = 0; i < cut.count; ++i) {
        const CutPiece& piece = cut.pieces[i];
        m_Bitmap.DrawAligned(pDC, piece.target, cut.image, piece.horz, piece.vert, piece.source, alpha);
    }
}

void CRuzaControlRenderer::DrawPiece(CDC* pDC, const CRect& dest, Piece which, UINT index, BYTE alpha) {
    Cut cut;
    if (EdgePiece(dest, which, index, cut.pieces[0], cut.image)) {
        cut.count = 1;
        DrawCut(pDC, cut, alpha);
    }
}

namespace {
// The source pixel a point of a placed piece is drawn from along one axis:
// one to one where the placed span and its source agree, else grown or
// shrunk, read at the point's middle as a stretching blit reads it.
LONG RendererSourceAlong(LONG v, LONG lo, LONG hi, LONG srcLo, LONG srcHi) {
    // The ends lo and hi are half-open, as in a RECT. The arithmetic is 64-bit because the product
    // of position and size could overflow a LONG.
    const long long size = srcHi - srcLo, span = hi - lo;
    if (size == span) return srcLo + (v - lo);
    // Growing 4 source pixels to 8, offset 5 gives 11 * 4 / 16 = 2; shrinking 8 to 4, offset 1
    // gives 3 * 8 / 8 = 3. The minimum keeps the result on the last source pixel.
    return srcLo + (LONG)std::min(size - 1, (2LL * (v - lo) + 1) * size / (2 * span));
}
}  // namespace

// Answers CLR_INVALID for a point outside the target, under no piece, or on a pixel that
// StripPixel does not count as a colour.
COLORREF CRuzaControlRenderer::ColorAt(const CRect& dest, CPoint point, UINT index) const {
    if (!dest.PtInRect(point)) return CLR_INVALID;
    const Cut cut = CutOf(dest, index, TRUE);
    // The last piece painted over the point gives its colour.
    for (int i = cut.count - 1; i >= 0; --i) {
        const CutPiece& piece = cut.pieces[i];
        CRect placed;
        CRect source = piece.source;
        // Repeats the placement for the piece's alignment, on a copy of the source so that the cut
        // itself is not changed.
        CRuzaToolBarImages::PlaceAligned(piece.target, piece.horz, piece.vert, placed, source);
        if (source.IsRectEmpty() || !placed.PtInRect(point)) continue;
        const LONG x = RendererSourceAlong(point.x, placed.left, placed.right, source.left, source.right);
        const LONG y = RendererSourceAlong(point.y, placed.top, placed.bottom, source.top, source.bottom);
        // The strip's images lie side by side, so only x moves with the image number: x 3 in image
        // 2 of width 16 is strip column 35. The search ends at this topmost piece even if its
        // pixel is transparent.
        return StripPixel(CPoint(cut.image * m_Bitmap.GetImageSize().cx + x, y));
    }
    return CLR_INVALID;
}

// Converts the whole strip to 32 bits for a single pixel, so it costs too much for use in a loop
// over many points.
COLORREF CRuzaControlRenderer::StripPixel(CPoint point) const {
    const HBITMAP strip = m_Bitmap.GetStripBitmap();
    BITMAP bm{};
    if (strip == NULL || ::GetObject(strip, sizeof(bm), &bm) != (int)sizeof(bm)) return CLR_INVALID;
    if (point.x < 0 || point.y < 0 || point.x >= bm.bmWidth || point.y >= bm.bmHeight) return CLR_INVALID;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = bm.bmWidth;
    // A negative height asks for top-down rows, so that point.y indexes the buffer directly.
    info.bmiHeader.biHeight = -bm.bmHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<DWORD> bits((size_t)bm.bmWidth * (size_t)bm.bmHeight);
    const HDC screen = ::CreateCompatibleDC(NULL);
    const int read = ::GetDIBits(screen, strip, 0, (UINT)bm.bmHeight, bits.data(), &info, DIB_RGB_COLORS);
    ::DeleteDC(screen);
    // Fewer rows than asked for would leave part of the buffer at zero, which would read as black.
    if (read != bm.bmHeight) return CLR_INVALID;
    const DWORD pixel = bits[(size_t)point.y * (size_t)bm.bmWidth + (size_t)point.x];
    // A DIB pixel has red above green above blue, a COLORREF the reverse: 0xFF102030 becomes
    // 0x00302010.
    const COLORREF clr = RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
    // In a 32-bit strip only a fully opaque pixel has a definite colour, as a translucent one
    // depends on what lies beneath. Other depths mark holes by the transparent colour.
    if (bm.bmBitsPixel == 32) return (pixel >> 24) == 0xFF ? clr : CLR_INVALID;
    return clr == m_Bitmap.GetTransparentColor() ? CLR_INVALID : clr;
}

void CRuzaControlRenderer::Draw(CDC* pDC, CRect rect, UINT index, BYTE alpha) {
    DrawCut(pDC, CutOf(rect, index, TRUE), alpha);
}

// Leaves the interior out, so what is already painted inside the frame stays visible.
void CRuzaControlRenderer::DrawFrame(CDC* pDC, CRect rect, UINT index, BYTE alpha) {
    DrawCut(pDC, CutOf(rect, index, FALSE), alpha);
}

// Fills the whole given rectangle with the interior, without taking off side margins; the
// alignments decide whether it is stretched or placed at its own size.
void CRuzaControlRenderer::FillInterior(CDC* pDC, CRect rect, int horzAlign, int vertAlign, UINT index,
                                        BYTE alpha) {
    Cut cut;
    if (InteriorPiece(rect, horzAlign, vertAlign, index, cut.pieces[0], cut.image)) {
        cut.count = 1;
        DrawCut(pDC, cut, alpha);
    }
}

void CRuzaControlRenderer::FillInteriorStretched(CDC* pDC, CRect rect, UINT index, BYTE alpha) {
    FillInterior(pDC, rect, kAlignStretch, kAlignStretch, index, alpha);
}

void CRuzaControlRenderer::ReloadImages() {
    if (m_Bitmap.GetStripBitmap() != NULL) {
        m_Bitmap.ResetScale();
    }
}

// Turns the flag over, so mirroring twice restores the original reading. A failed mirror leaves
// the flag in step with the bitmap.
BOOL CRuzaControlRenderer::Mirror() {
    if (!m_Bitmap.Mirror()) {
        return FALSE;
    }
    m_bMirror = !m_bMirror;
    return TRUE;
}

BOOL CRuzaControlRenderer::Rotate(BOOL clockwise) {
    HBITMAP strip = m_Bitmap.GetStripBitmap();
    if (strip == NULL) {
        return FALSE;
    }
    // The resampler turns counter-clockwise when asked.
    HBITMAP rotated = RotateBitmap90(strip, !clockwise);
    // Nothing has been changed up to here, so a failed rotation leaves the renderer as it was.
    if (rotated == NULL) {
        return FALSE;
    }
    // The geometry turns first, because PrepareStrip below takes the new image size from it. The
    // transparent colour is read before the strip is cleared.
    m_Params.Rotate(clockwise);
    const COLORREF clrTransparent = m_Bitmap.GetTransparentColor();
    m_Bitmap.Clear();
    PrepareStrip(m_Params.m_rectImage.Width(), m_Params.m_rectImage.Height());
    if (m_Params.m_clrTransparent != kRendererNoColor && m_Params.m_clrTransparent != clrTransparent) {
        m_Bitmap.SetTransparentColor(m_Params.m_clrTransparent);
        m_Bitmap.CreateDerivedImages(CRuzaToolBarImages::derivedLighter);
        m_Bitmap.CreateDerivedImages(CRuzaToolBarImages::derivedShadow);
    }
    // The strip keeps a copy; the result is whether it took the image.
    const BOOL added = m_Bitmap.AddImage(rotated, TRUE) >= 0;
    ::DeleteObject(rotated);
    return added;
}

// The images go first, so the derived ones are then brought up to date on an empty strip. Create
// and CopyTo rely on this to start from default parameters and an unmirrored state.
void CRuzaControlRenderer::CleanUp() {
    m_Bitmap.Clear();
    if (m_Bitmap.GetTransparentColor() != (COLORREF)-1) {
        m_Bitmap.SetTransparentColor((COLORREF)-1);
        m_Bitmap.CreateDerivedImages(CRuzaToolBarImages::derivedLighter);
        m_Bitmap.CreateDerivedImages(CRuzaToolBarImages::derivedShadow);
    }
    m_Params.Reset();
    m_bMirror = FALSE;
}

// Copying onto itself is refused, because cleaning the target would destroy the source. If the
// bitmap copy fails, the target stays cleaned and its old image is gone.
BOOL CRuzaControlRenderer::CopyTo(CRuzaControlRenderer& dest) {
    if (&dest == this) {
        return FALSE;
    }
    dest.CleanUp();
    if (!m_Bitmap.CopyTo(dest.m_Bitmap)) {
        return FALSE;
    }
    dest.m_Params = m_Params;
    // The copied bitmap may already be mirrored, so the flag has to travel with it.
    dest.m_bMirror = m_bMirror;
    return TRUE;
}

// Only enlarges: a scale of 1.0 or less returns FALSE and changes nothing. The bitmap is resized
// before the rectangles, so a failure leaves them matching the old image.
BOOL CRuzaControlRenderer::SmoothResize(double scale) {
    if (scale <= 1.0 || !m_Bitmap.SmoothResize(scale)) {
        return FALSE;
    }
    ScaleRect(m_Params.m_rectImage, scale);
    ScaleRect(m_Params.m_rectInter, scale);
    m_bIsScaled = TRUE;
    return TRUE;
}
