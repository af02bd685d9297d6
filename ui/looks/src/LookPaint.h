// Small drawing steps the Office 2007 look's drawing files share: frames
// that give the DC its background colour back, gradients and fills.
#pragma once

#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaToolBarImages.h"

class CRuzaRibbonButton;

namespace looks2007paint {

// A one-pixel frame, top-left and bottom-right colours; on glass through
// the draw manager. The DC keeps its background colour.
inline void Frame3d(CDC* pDC, const CRect& rect, COLORREF topLeft, COLORREF bottomRight) {
    if (CRuzaToolBarImages::IsDrawOnGlass() && topLeft == bottomRight) {
        CRuzaDrawManager dm(*pDC);
        dm.DrawRect(rect, (COLORREF)-1, topLeft);
        return;
    }
    const COLORREF back = pDC->GetBkColor();
    pDC->Draw3dRect(rect, topLeft, bottomRight);
    pDC->SetBkColor(back);
}

inline void Frame(CDC* pDC, const CRect& rect, COLORREF clr) { Frame3d(pDC, rect, clr, clr); }

inline void Gradient(CDC* pDC, const CRect& rect, COLORREF first, COLORREF second, BOOL horizontal) {
    CRuzaDrawManager dm(*pDC);
    dm.FillGradient(rect, first, second, horizontal, 0, 0);
}

// Two gradients split at the middle.
inline void TwoPart(CDC* pDC, const CRect& rect, COLORREF c1, COLORREF c2, COLORREF c3, COLORREF c4,
                    BOOL horizontal) {
    CRuzaDrawManager dm(*pDC);
    dm.FillTwoPartGradient(rect, c1, c2, c3, c4, horizontal, 50);
}

inline void Fill(CDC* pDC, const CRect& rect, COLORREF clr) {
    CBrush brush(clr);
    pDC->FillRect(rect, &brush);
}

// Whether the button is drawn as a member of its group: the quick access
// toolbar does not draw its buttons in group look (an idle one shows
// nothing there, as on a toolbar).
BOOL DrawnInGroupLook(const CRuzaRibbonButton* button);

}  // namespace looks2007paint
