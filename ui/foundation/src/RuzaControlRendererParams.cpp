/*
 * Holds what is needed to draw a control from one image: the image's source (a resource or a
 * bitmap handle), the rectangles that divide it, and the colour options. The constructors that
 * take arguments call Reset first and then overwrite what they were given. Rotate works through
 * RotateRect, a free function which, like ScaleRect, changes the rectangle passed in and returns
 * it.
 */
#include "ui/foundation/RuzaControlRendererParams.h"

CRuzaControlRendererParams::CRuzaControlRendererParams() {
    Reset();
}

CRuzaControlRendererParams::CRuzaControlRendererParams(LPCTSTR resource, const CRect& image, const CRect& corners,
                                                       const CRect& sides, const CRect& interior) {
    Reset();
    // SetResourceID writes just one of the two ID fields, so the Reset above has to clear the
    // other first.
    SetResourceID(resource);
    m_rectImage = image;
    m_rectCorners = corners;
    m_rectSides = sides;
    m_rectInter = interior;
}

CRuzaControlRendererParams::CRuzaControlRendererParams(HBITMAP bitmap, COLORREF clrTransparent, const CRect& image,
                                                       const CRect& corners, const CRect& sides,
                                                       const CRect& interior, BOOL premultiplyCheck) {
    Reset();
    m_hBitmap = bitmap;
    m_clrTransparent = clrTransparent;
    m_rectImage = image;
    m_rectCorners = corners;
    m_rectSides = sides;
    m_rectInter = interior;
    m_bPreMultiplyCheck = premultiplyCheck;
}

void CRuzaControlRendererParams::Reset() {
    m_uiResourceID = 0;
    m_strResourceID.Empty();
    m_hBitmap = NULL;
    m_rectImage.SetRectEmpty();
    m_rectCorners.SetRectEmpty();
    m_rectSides.SetRectEmpty();
    m_rectInter.SetRectEmpty();
    m_clrTransparent = kRendererNoColor;
    m_bPreMultiplyCheck = TRUE;
    m_bMapTo3DColors = FALSE;
    m_clrTintBase = (COLORREF)-1;
    m_clrTintTarget = (COLORREF)-1;
}

void CRuzaControlRendererParams::SetResourceID(LPCTSTR resource) {
    // Values up to 0xFFFF are numeric IDs, NULL included (as 0); anything larger is a pointer to a
    // name.
    if (!IS_INTRESOURCE(resource)) {
        m_strResourceID = resource;
    } else {
        m_uiResourceID = (UINT)(ULONG_PTR)resource;
    }
}

LPCTSTR CRuzaControlRendererParams::GetResourceID() const {
    // A stored name wins over a number. The pointer returned belongs to m_strResourceID and lasts
    // until that string changes.
    if (!m_strResourceID.IsEmpty()) {
        return (LPCTSTR)m_strResourceID;
    }
    return MAKEINTRESOURCEW(m_uiResourceID);
}

void CRuzaControlRendererParams::CopyFrom(const CRuzaControlRendererParams& other) {
    m_uiResourceID = other.m_uiResourceID;
    m_strResourceID = other.m_strResourceID;
    // Only the handle is copied, so both objects refer to the same bitmap.
    m_hBitmap = other.m_hBitmap;
    m_rectImage = other.m_rectImage;
    m_rectCorners = other.m_rectCorners;
    m_rectSides = other.m_rectSides;
    m_rectInter = other.m_rectInter;
    m_clrTransparent = other.m_clrTransparent;
    m_bPreMultiplyCheck = other.m_bPreMultiplyCheck;
    m_bMapTo3DColors = other.m_bMapTo3DColors;
    m_clrTintBase = other.m_clrTintBase;
    m_clrTintTarget = other.m_clrTintTarget;
}

void CRuzaControlRendererParams::Rotate(BOOL clockwise) {
    RotateRect(m_rectImage, clockwise);
    m_rectImage.NormalizeRect();
    // Corners and sides keep the edge order RotateRect gives them, even with left beyond right.
    RotateRect(m_rectCorners, clockwise);
    RotateRect(m_rectSides, clockwise);
    RotateRect(m_rectInter, clockwise);
    m_rectInter.NormalizeRect();
}

RECT& RotateRect(RECT& rect, BOOL clockwise) {
    const RECT old = rect;
    // Clockwise turns (1,2,3,4) into (4,1,2,3), whose left exceeds its right until it is
    // normalized to (2,1,4,3).
    if (clockwise) {
        rect = {old.bottom, old.left, old.top, old.right};
    } else {
        rect = {old.top, old.right, old.bottom, old.left};
    }
    return rect;
}

RECT& ScaleRect(RECT& rect, double scale) {
    const RECT old = rect;
    // Position and size are rounded separately, so a width scales alike wherever the rectangle
    // stands: left 1 and right 4 at 1.5 give left 2 and right 7.
    rect.left = (LONG)(old.left * scale + 0.5);
    rect.top = (LONG)(old.top * scale + 0.5);
    rect.right = (LONG)((old.right - old.left) * scale + 0.5) + rect.left;
    rect.bottom = (LONG)((old.bottom - old.top) * scale + 0.5) + rect.top;
    return rect;
}
