// A window that hosts a gallery outside a ribbon (the gallery's
// m_pParentControl): it draws the items of an owner-drawn gallery.
#pragma once

#include "afx/wnd.h"

class CRuzaRibbonPaletteButton;
class CRuzaRibbonPaletteIcon;

class CRuzaRibbonGalleryCtrl : public CWnd {
    DECLARE_DYNCREATE(CRuzaRibbonGalleryCtrl)
public:
    CRuzaRibbonGalleryCtrl() = default;
    ~CRuzaRibbonGalleryCtrl() override = default;

    // Draws one item of an owner-drawn gallery it hosts; nothing here.
    virtual void OnDrawGalleryItem(CDC* pDC, CRect rectIcon, int nIconIndex, CRuzaRibbonPaletteIcon* pIcon,
                                   COLORREF clrText) {}
};
