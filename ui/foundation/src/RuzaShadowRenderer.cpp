/*
 * Builds a drop shadow as one nine-part image and draws it along the bottom and one vertical edge
 * of a rectangle. CreateShadow renders the bitmap, describes its corners, sides and interior in
 * the inherited m_Params and records its inputs, so that a repeated call with equal inputs returns
 * early. Draw and DrawFrame then cut their pieces from that image, so CreateShadow has to come
 * first. The layout direction decides whether the vertical edge is the left or the right one.
 */
#include "ui/foundation/RuzaShadowRenderer.h"

#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaSystemData.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CRuzaShadowRenderer, CRuzaControlRenderer)

CRuzaShadowRenderer::CRuzaShadowRenderer()
    : m_nDepth(0),
      m_clrBase(0),
      m_iMinBrightness(0),
      m_iMaxBrightness(100),
      m_bMirrorRTL(FALSE),
      m_dblSharpness(1.0),
      m_dblColorFactor(1.0) {
}

BOOL CRuzaShadowRenderer::CreateShadow(int depth, COLORREF clrBase, int minBrightness, int maxBrightness,
                                       BOOL mirrorRTL, double sharpness, double colorFactor) {
    // Compared resolved, so that a changed system colour makes a new shadow.
    const COLORREF clrResolved = clrBase == (COLORREF)-1 ? GetGlobalData().colorBarFace : clrBase;
    // The direction is read now and compared with m_bMirror below: with mirrorRTL set, a switch of
    // layout direction makes the image again although the arguments are equal.
    const BOOL mirrored = mirrorRTL && CRuzaToolBarImages::IsRightToLeft();
    if (HasImage() && depth == m_nDepth && clrResolved == m_clrBase && minBrightness == m_iMinBrightness &&
        maxBrightness == m_iMaxBrightness && mirrorRTL == m_bMirrorRTL && mirrored == m_bMirror &&
        sharpness == m_dblSharpness && colorFactor == m_dblColorFactor) {
        return TRUE;
    }

    CleanUp();
    if (depth == 0 || maxBrightness == 0) {
        return FALSE;
    }
    // Recorded before the bitmap exists. The early return above also asks HasImage(), so equal
    // inputs alone do not count as a finished shadow.
    m_nDepth = depth;
    m_clrBase = clrResolved;
    m_iMinBrightness = minBrightness;
    m_iMaxBrightness = maxBrightness;
    m_bMirrorRTL = mirrorRTL;
    m_dblSharpness = sharpness;
    m_dblColorFactor = colorFactor;

    HBITMAP shadow = CRuzaDrawManager::CreateShadowBitmap(depth, clrResolved, minBrightness, maxBrightness, sharpness,
                                                          colorFactor);
    if (shadow == NULL) {
        return FALSE;
    }
    // Two strips of d pixels around one middle pixel: depth 5 gives an 11 x 11 image whose
    // interior is (5,5)-(6,6). Depth 1 is raised to d = 2 and gives 5 x 5.
    const int d = std::max(depth, 2);
    const int size = 2 * d + 1;
    m_Params.m_rectImage.SetRect(0, 0, size, size);
    m_Params.m_rectCorners.SetRect(d, d, d, d);
    m_Params.m_rectSides.SetRect(d, d, d, d);
    m_Params.m_rectInter.SetRect(d, d, d + 1, d + 1);
    PrepareStrip(size, size);
    m_Bitmap.AddImage(shadow, TRUE);
    ::DeleteObject(shadow);

    if (mirrored && HasImage()) {
        Mirror();
    }
    return m_Bitmap.GetCount() == 1;
}

// Right-to-left layout takes the left-hand pieces while the image is unmirrored; with m_bMirror
// set the right-hand pieces are asked for.
BOOL CRuzaShadowRenderer::ShadowOnLeft() const {
    return CRuzaToolBarImages::IsRightToLeft() && !m_bMirror;
}

void CRuzaShadowRenderer::Draw(CDC* pDC, CRect rect, UINT index, BYTE alpha) {
    constexpr BYTE kSolidAlpha = 128;
    if (alpha >= kSolidAlpha) {
        // The square just inside the shadow corner.
        const CRect& s = m_Params.m_rectSides;
        // With sides of 5 and a rect whose bottom right is (100,50), the square is
        // (90,40)-(95,45). Right-to-left it starts 5 pixels in from rect.left instead.
        CRect square;
        if (CRuzaToolBarImages::IsRightToLeft()) {
            square.left = rect.left + s.left;
            square.right = square.left + s.left;
        } else {
            square.right = rect.right - s.right;
            square.left = square.right - s.right;
        }
        square.bottom = rect.bottom - s.bottom;
        square.top = square.bottom - s.bottom;
        FillInteriorStretched(pDC, square, index, alpha);
    }
    DrawFrame(pDC, rect, index, alpha);
}

void CRuzaShadowRenderer::DrawFrame(CDC* pDC, CRect rect, UINT index, BYTE alpha) {
    const CRect inner = InnerRect(rect);
    // Gives up only when the inside is empty both ways; if one direction is left, its edge and the
    // corners are still drawn.
    if (inner.Width() < 1 && inner.Height() < 1) {
        return;
    }
    const BOOL onLeft = ShadowOnLeft();
    if (inner.Height() >= 1) {
        DrawPiece(pDC, rect, onLeft ? Piece::Left : Piece::Right, index, alpha);
    }
    if (inner.Width() > 0) {
        DrawPiece(pDC, rect, Piece::Bottom, index, alpha);
    }
    // Three corners are drawn; the top corner on the side without a shadow is left out.
    DrawPiece(pDC, rect, onLeft ? Piece::TopLeft : Piece::TopRight, index, alpha);
    DrawPiece(pDC, rect, Piece::BottomLeft, index, alpha);
    DrawPiece(pDC, rect, Piece::BottomRight, index, alpha);
}

BOOL CRuzaShadowRenderer::CopyTo(CRuzaControlRenderer& dest) {
    if (&dest == this || !CRuzaControlRenderer::CopyTo(dest) || !dest.IsKindOf(RUNTIME_CLASS(CRuzaShadowRenderer))) {
        return FALSE;
    }
    // The type test above makes this cast valid. The inputs travel with the image so that
    // CreateShadow on the copy can recognise it and return early.
    auto& shadow = static_cast<CRuzaShadowRenderer&>(dest);
    shadow.m_nDepth = m_nDepth;
    shadow.m_clrBase = m_clrBase;
    shadow.m_iMinBrightness = m_iMinBrightness;
    shadow.m_iMaxBrightness = m_iMaxBrightness;
    shadow.m_bMirrorRTL = m_bMirrorRTL;
    shadow.m_dblSharpness = m_dblSharpness;
    shadow.m_dblColorFactor = m_dblColorFactor;
    return TRUE;
}
