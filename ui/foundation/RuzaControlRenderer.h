// Paints a resizable element from one small bitmap cut into nine pieces:
// corners at their natural size, edges stretched along their length and
// the interior stretched over the middle. The bitmap may hold several
// states of the element, chosen by index.
#pragma once

#include "core/object.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/foundation/RuzaControlRendererParams.h"

class CRuzaControlRenderer : public CObject {
    DECLARE_DYNCREATE(CRuzaControlRenderer)
public:
    CRuzaControlRenderer();
    ~CRuzaControlRenderer() override;

    // FALSE when a resource or bitmap was given and could not be loaded.
    virtual BOOL Create(const CRuzaControlRendererParams& params, BOOL flipVertically = FALSE);
    virtual void Draw(CDC* pDC, CRect rect, UINT index = 0, BYTE alpha = 255);
    virtual void DrawFrame(CDC* pDC, CRect rect, UINT index = 0, BYTE alpha = 255);
    virtual void FillInterior(CDC* pDC, CRect rect, int horzAlign, int vertAlign, UINT index = 0,
                              BYTE alpha = 255);
    virtual void FillInteriorStretched(CDC* pDC, CRect rect, UINT index = 0, BYTE alpha = 255);
    virtual void ReloadImages();
    virtual BOOL Mirror();
    virtual BOOL Rotate(BOOL clockwise);
    virtual void CleanUp();
    virtual BOOL CopyTo(CRuzaControlRenderer& dest);

    // Only for a scale above 1.0: resamples the strip and scales the image
    // rectangle and the interior (corners and sides keep their size).
    BOOL SmoothResize(double scale);

    BOOL HasImage() const { return m_Bitmap.GetStripBitmap() != NULL; }
    // TRUE when the strip holds a bitmap.
    BOOL IsValid() const { return m_Bitmap.GetStripBitmap() != NULL; }
    // The state images: rows of the image rectangle's height in a strip
    // loaded whole, else the strip's own count. 0 without a bitmap or with
    // an empty image rectangle.
    int GetImageCount() const;
    const CRuzaControlRendererParams& GetParams() const { return m_Params; }
    CRuzaToolBarImages& GetImages() { return m_Bitmap; }
    BOOL IsMirror() const { return m_bMirror; }
    // The colour the state image gives a point of a destination it is drawn
    // over, read from the image (the source pixel the point is drawn from):
    // CLR_INVALID where the image is not opaque, outside the destination or
    // without the state.
    COLORREF ColorAt(const CRect& dest, CPoint point, UINT index) const;
    BOOL IsScaled() const { return m_bIsScaled; }

protected:
    // The edges and corners of the nine pieces.
    enum class Piece { TopLeft, TopRight, BottomLeft, BottomRight, Left, Right, Top, Bottom };
    // One piece as it is drawn: the rectangle it is placed in, the part of
    // the strip image it is read from (mirrored where the strip is) and
    // its placement along each axis (the strip's alignments).
    struct CutPiece {
        CRect target;
        CRect source;
        int horz;
        int vert;
    };
    // The pieces Draw paints over a destination, in its order: the
    // interior, the sides, then the corners (the frame alone without the
    // interior). Pieces with nothing to draw are left out.
    struct Cut {
        CutPiece pieces[9];
        int count = 0;
        int image = 0;
    };
    Cut CutOf(const CRect& dest, UINT index, BOOL withInterior) const;
    // The interior placed in a rectangle; FALSE when there is none to draw.
    BOOL InteriorPiece(const CRect& rect, int horz, int vert, UINT index, CutPiece& piece, int& image) const;
    // One edge or corner of a destination; FALSE when it has no size.
    BOOL EdgePiece(const CRect& dest, Piece which, UINT index, CutPiece& piece, int& image) const;
    // The state image's source rectangle and the strip image to draw.
    CRect StateSource(UINT index, int& image) const;
    // Draws one edge or corner of the destination (nothing when its size
    // is zero).
    void DrawPiece(CDC* pDC, const CRect& dest, Piece piece, UINT index, BYTE alpha);
    void DrawCut(CDC* pDC, const Cut& cut, BYTE alpha);
    // FALSE for a state image the bitmap does not hold.
    BOOL HasState(UINT index) const;
    // Keeps corners, sides and interior inside the image rectangle, so that
    // no piece reads outside its state image.
    void ClampGeometry(int imageWidth, int imageHeight);
    // The destination shrunk by the corners.
    CRect InnerRect(const CRect& dest) const;
    // The strip's pixel at a point of its whole bitmap, CLR_INVALID where
    // it is not opaque.
    COLORREF StripPixel(CPoint point) const;
    // Sets the strip up from the params before an image is added.
    void PrepareStrip(int imageWidth, int imageHeight);

    CRuzaToolBarImages m_Bitmap;
    CRuzaControlRendererParams m_Params;
    BOOL m_bMirror;
    BOOL m_bIsScaled;
};
