// Double-buffered painting: a paint handler draws on GetDC(), and the
// picture reaches the target DC in one step when the object goes.
#pragma once

#include "afx/afx.h"
#include "user/uxtheme.h"

class CRuzaMemDC {
public:
    // The window's client area, widened by its scroll positions.
    CRuzaMemDC(CDC& target, CWnd* window, BYTE alpha = 0, double scale = 1.0);
    // The given rectangle, in the target's coordinates.
    CRuzaMemDC(CDC& target, const CRect& rect, BYTE alpha = 0, double scale = 1.0);
    // The window's client area, which the caller draws whole when `whole`
    // says so (every pixel the target's clip lets through): the kept bitmap
    // is not cleared first then.
    struct DrawnWhole {
        BOOL whole = TRUE;
    };
    CRuzaMemDC(CDC& target, CWnd* window, DrawnWhole drawn);
    virtual ~CRuzaMemDC();
    CRuzaMemDC(const CRuzaMemDC&) = delete;
    CRuzaMemDC& operator=(const CRuzaMemDC&) = delete;

    // Where to draw: the off-screen DC when there is one, else the target.
    CDC& GetDC() { return isMemDC ? *m_pDC : m_dcTarget; }
    BOOL IsMemDC() const { return isMemDC; }

    // When clear, callers paint directly on the target (no memory bitmap).
    static BOOL useMemoryDC;

private:
    void Begin();
    void CopyBack();
    BOOL TakeSpare();
    void ClearCopiedArea();
    void Clear(const RECT& rect);
    static CRect ClientOf(CWnd* window);

    CDC& m_dcTarget;
    BOOL isMemDC = FALSE;
    HPAINTBUFFER m_hBufferedPaint = nullptr;
    CDC m_dcMem;
    CDC* m_pDC = &m_dcMem;  // the kept DC when drawing on the kept bitmap
    CBitmap m_bmp;
    CBitmap* m_pOldBmp = nullptr;
    BOOL m_bSpare = FALSE;  // drawing on the kept bitmap
    BOOL m_bDrawnWhole = FALSE;
    CRect m_rect;
    BYTE m_nAlpha;
    double m_dScale;
};
