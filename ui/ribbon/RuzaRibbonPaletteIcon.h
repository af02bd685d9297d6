// One icon of a gallery: an item (index 0, 1, ...) or a control icon (-1
// scroll up, -2 scroll down, -3 menu). The gallery draws the items; a copy
// in a popup keeps the pointer to the gallery of its original.
#pragma once

#include "ui/ribbon/RuzaRibbonButton.h"

class CRuzaRibbonPaletteButton;

class CRuzaRibbonPaletteIcon : public CRuzaRibbonButton {
    DECLARE_DYNCREATE(CRuzaRibbonPaletteIcon)
public:
    explicit CRuzaRibbonPaletteIcon(CRuzaRibbonPaletteButton* owner = NULL, int index = 0);
    ~CRuzaRibbonPaletteIcon() override = default;

    CSize GetRegularSize(CDC* pDC) override;
    CSize GetCompactSize(CDC* pDC) override { return GetRegularSize(pDC); }
    CSize GetIntermediateSize(CDC* pDC) override { return GetRegularSize(pDC); }
    BOOL HandlesLeftArrowKey() const override { return TRUE; }
    void CopyFrom(const CRuzaBaseRibbonElement& src) override;
    void OnDraw(CDC* pDC) override;
    void OnHighlight(BOOL bHighlight) override;
    void OnClick(CPoint point) override;

    BOOL IsScrollUpIcon() const { return m_nIndex == -1; }
    BOOL IsMenuIcon() const { return m_nIndex == -3; }
    BOOL IsItem() const { return m_nIndex >= 0; }

    CRuzaRibbonPaletteButton* m_pOwner;
    int m_nIndex;
    int m_nImageIndex;
};
