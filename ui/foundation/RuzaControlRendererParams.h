// What a control renderer is built from: the bitmap (a resource or a ready
// handle), where the first state image lies in it, the nine-piece geometry
// and the colour options.
#pragma once

#include "core/core.h"
#include "core/cstring.h"
#include "core/geometry.h"

// Marks "no transparent colour" (distinct from -1, which callers use for
// "not set" elsewhere).
constexpr COLORREF kRendererNoColor = 0xFF000000;

class CRuzaControlRendererParams {
public:
    CRuzaControlRendererParams();
    CRuzaControlRendererParams(LPCTSTR resource, const CRect& image, const CRect& corners,
                               const CRect& sides = CRect(0, 0, 0, 0), const CRect& interior = CRect(0, 0, 0, 0));
    CRuzaControlRendererParams(HBITMAP bitmap, COLORREF clrTransparent, const CRect& image, const CRect& corners,
                               const CRect& sides = CRect(0, 0, 0, 0), const CRect& interior = CRect(0, 0, 0, 0),
                               BOOL premultiplyCheck = TRUE);
    CRuzaControlRendererParams(const CRuzaControlRendererParams& other) { CopyFrom(other); }
    CRuzaControlRendererParams& operator=(const CRuzaControlRendererParams& other) {
        if (this != &other) CopyFrom(other);
        return *this;
    }

    void Reset();
    // A value above 0xFFFF is a name and is copied; anything else is a number.
    void SetResourceID(LPCTSTR resource);
    // The name when there is one, else the number as an integer resource.
    LPCTSTR GetResourceID() const;
    BOOL HasResource() const { return !m_strResourceID.IsEmpty() || m_uiResourceID != 0; }
    void SetTintColors(COLORREF clrBase, COLORREF clrTarget) {
        m_clrTintBase = clrBase;
        m_clrTintTarget = clrTarget;
    }
    void CopyFrom(const CRuzaControlRendererParams& other);
    // Turns the geometry a quarter turn, as the bitmap is turned.
    void Rotate(BOOL clockwise);

    UINT m_uiResourceID;
    CString m_strResourceID;
    HBITMAP m_hBitmap;  // not owned
    CRect m_rectImage;
    CRect m_rectCorners;  // left, top, right, bottom corner sizes
    CRect m_rectSides;    // left, top, right, bottom edge thicknesses
    CRect m_rectInter;    // relative to the image rectangle's top-left
    COLORREF m_clrTransparent;
    BOOL m_bPreMultiplyCheck;
    BOOL m_bMapTo3DColors;
    COLORREF m_clrTintBase;
    COLORREF m_clrTintTarget;
};

// A quarter turn of a rectangle's four values: clockwise (l, t, r, b)
// becomes (b, l, t, r), counter-clockwise (t, r, b, l).
RECT& RotateRect(RECT& rect, BOOL clockwise);
// Scales a rectangle's origin and, separately, its size, each rounded.
RECT& ScaleRect(RECT& rect, double scale);
