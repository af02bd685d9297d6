#include "ui/ribbon/RuzaRibbonCategory.h"

#include "ui/foundation/RuzaImageDrawScope.h"
#include "ui/ribbon/RuzaBaseRibbonElement.h"
#include "ui/ribbon/RuzaRibbonMainPanel.h"
#include "ui/ribbon/RuzaRibbonPanel.h"

IMPLEMENT_DYNCREATE(CRuzaRibbonCategory, CRuzaBaseAccessibleObject)

CRuzaRibbonCategory::CRuzaRibbonCategory() : m_nContextColor(0), m_pParentRibbonBar(NULL), m_bFixedLargeImageHeight(FALSE) {
    m_Tab.m_pParent = this;
}

CRuzaRibbonCategory::~CRuzaRibbonCategory() {
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i) {
        delete m_arPanels[i];
    }
}

void CRuzaRibbonCategory::AddPanel(CRuzaRibbonPanel* panel) {
    panel->m_pParent = this;
    m_arPanels.Add(panel);
}

CRuzaRibbonPanel* CRuzaRibbonCategory::GetMainPanel() const {
    if (m_arPanels.GetSize() != 1 || !m_arPanels[0]->IsKindOf(RUNTIME_CLASS(CRuzaRibbonMainPanel))) {
        return NULL;
    }
    return m_arPanels[0];
}

CRuzaRibbonPanel* CRuzaRibbonCategory::GetPanel(int index) const {
    return index >= 0 && index < GetPanelCount() ? m_arPanels[index] : NULL;
}

CRuzaRibbonPanel* CRuzaRibbonCategory::FindPanelWithElem(const CRuzaBaseRibbonElement* element) const {
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i) {
        if (m_arPanels[i]->HasElement(element)) {
            return m_arPanels[i];
        }
    }
    return NULL;
}

CRuzaBaseRibbonElement* CRuzaRibbonCategory::GetDroppedDown() const {
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i) {
        CRuzaBaseRibbonElement* element = m_arPanels[i]->GetDroppedDown();
        if (element != NULL) {
            return element;
        }
    }
    return NULL;
}

CSize CRuzaRibbonCategory::GetImageSize(BOOL bLarge) const {
    const CRuzaToolBarImages& images = bLarge ? m_LargeImages : m_SmallImages;
    return images.GetCount() > 0 ? images.GetImageSize() : CSize(0, 0);
}

BOOL CRuzaRibbonCategory::OnDrawImage(CDC* pDC, CRect rect, CRuzaBaseRibbonElement* pElement, BOOL bIsLargeImage,
                                      int nImageIndex, BOOL bCenter) {
    CRuzaToolBarImages& images = bIsLargeImage ? m_LargeImages : m_SmallImages;
    if (pDC == NULL || rect.IsRectEmpty() || nImageIndex < 0 || nImageIndex >= images.GetCount()) return FALSE;
    const CSize size = images.GetImageSize();
    CPoint at = rect.TopLeft();
    if (bCenter) at = CPoint(rect.left + (rect.Width() - size.cx) / 2, rect.top + (rect.Height() - size.cy) / 2);
    const BOOL bDisabled = pElement != NULL && pElement->IsDisabled();
    CRuzaImageDrawScope scope;
    if (!images.BeginDraw(scope)) return FALSE;
    const BOOL bDrawn = images.Draw(pDC, at.x, at.y, nImageIndex, FALSE, bDisabled);
    images.EndDraw(scope);
    return bDrawn;
}
