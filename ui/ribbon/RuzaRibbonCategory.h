// A ribbon category: its tab and its panels.
#pragma once

#include "ui/foundation/RuzaBaseAccessibleObject.h"
#include "core/collections.h"
#include "core/geometry.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/ribbon/RuzaRibbonTab.h"

class CRuzaBaseRibbonElement;
class CRuzaRibbonBar;
class CRuzaRibbonPanel;

class CRuzaRibbonCategory : public CRuzaBaseAccessibleObject {
    DECLARE_DYNCREATE(CRuzaRibbonCategory)
public:
    CRuzaRibbonCategory();
    ~CRuzaRibbonCategory() override;

    // The category's only panel when that is the application-menu panel,
    // else NULL.
    virtual CRuzaRibbonPanel* GetMainPanel() const;
    // The category takes the panel.
    void AddPanel(CRuzaRibbonPanel* panel);
    int GetPanelCount() const { return (int)m_arPanels.GetSize(); }
    CRuzaRibbonPanel* GetPanel(int index) const;
    // The panel that holds the element (also inside its groups); NULL when
    // none does.
    CRuzaRibbonPanel* FindPanelWithElem(const CRuzaBaseRibbonElement* element) const;
    // The element of the category whose popup is open; NULL when none.
    CRuzaBaseRibbonElement* GetDroppedDown() const;

    // The image size of the large or small strip; (0, 0) while the strip
    // is empty.
    CSize GetImageSize(BOOL bLarge) const;
    // Draws the image of the strip at the index into the rectangle
    // (centred, or at its top-left); FALSE when the index is outside the
    // strip or the rectangle is empty.
    BOOL OnDrawImage(CDC* pDC, CRect rect, CRuzaBaseRibbonElement* pElement, BOOL bIsLargeImage, int nImageIndex,
                     BOOL bCenter);
    CRuzaToolBarImages& GetSmallImages() { return m_SmallImages; }
    CRuzaToolBarImages& GetLargeImages() { return m_LargeImages; }
    int GetSmallImageCount() const { return m_SmallImages.GetCount(); }
    int GetLargeImageCount() const { return m_LargeImages.GetCount(); }

    CRuzaRibbonBar* GetParentRibbonBar() const { return m_pParentRibbonBar; }
    const CRect& GetTabRect() const { return m_Tab.m_rect; }
    int GetContextColor() const { return m_nContextColor; }

    CRuzaRibbonTab m_Tab;
    int m_nContextColor;  // 0 none, 1 to 7
    CRuzaRibbonBar* m_pParentRibbonBar;
    // Buttons without a command measure the text under a large image
    // against 32 x 32 instead of the large strip.
    BOOL m_bFixedLargeImageHeight;

private:
    CRuzaToolBarImages m_SmallImages;
    CRuzaToolBarImages m_LargeImages;
    CArray<CRuzaRibbonPanel*, CRuzaRibbonPanel*> m_arPanels;
};
