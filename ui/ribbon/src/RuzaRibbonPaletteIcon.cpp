#include "ui/ribbon/RuzaRibbonPaletteIcon.h"

#include "ui/ribbon/RuzaRibbonPaletteButton.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/ribbon/RuzaRibbonPanelMenuBar.h"

IMPLEMENT_DYNCREATE(CRuzaRibbonPaletteIcon, CRuzaRibbonButton)

CRuzaRibbonPaletteIcon::CRuzaRibbonPaletteIcon(CRuzaRibbonPaletteButton* owner, int index)
    : m_pOwner(owner), m_nIndex(index), m_nImageIndex(index) {
    if (owner != NULL) m_pParent = owner->GetParentCategory();
}

CSize CRuzaRibbonPaletteIcon::GetRegularSize(CDC*) {
    if (m_pOwner == NULL) return CSize(0, 0);
    const int nMargin = m_pOwner->GetCellMargin();
    return m_pOwner->GetIconSize() + CSize(2 * nMargin, 2 * nMargin) + m_sizePadding;
}

void CRuzaRibbonPaletteIcon::CopyFrom(const CRuzaBaseRibbonElement& s) {
    CRuzaRibbonButton::CopyFrom(s);
    const CRuzaRibbonPaletteIcon* pSrc = DYNAMIC_DOWNCAST(CRuzaRibbonPaletteIcon, const_cast<CRuzaBaseRibbonElement*>(&s));
    if (pSrc == NULL) return;
    m_pOwner = pSrc->m_pOwner;
    m_nIndex = pSrc->m_nIndex;
    m_nImageIndex = pSrc->m_nImageIndex;
    m_bIsChecked = pSrc->m_bIsChecked;
}

void CRuzaRibbonPaletteIcon::OnDraw(CDC* pDC) {
    if (pDC == NULL || m_rect.IsRectEmpty() || m_pOwner == NULL || !IsItem()) return;
    m_pOwner->OnDrawPaletteIcon(pDC, m_rect, m_nImageIndex, this, (COLORREF)-1);
}

void CRuzaRibbonPaletteIcon::OnHighlight(BOOL bHighlight) {
    if (m_pOwner == NULL || !IsItem()) return;
    if (!bHighlight && m_pParentMenu != NULL && m_pParentMenu->GetSafeHwnd() != NULL &&
        m_pParentMenu->GetPanel() != NULL) {
        // Moving onto another item: that one tells its own index.
        CPoint point;
        ::GetCursorPos(&point);
        m_pParentMenu->ScreenToClient(&point);
        const CRuzaRibbonPaletteIcon* pHit =
            DYNAMIC_DOWNCAST(CRuzaRibbonPaletteIcon, m_pParentMenu->GetPanel()->HitTest(point));
        if (pHit != NULL && pHit != this && pHit->IsItem()) return;
    }
    m_pOwner->NotifyHighlightListItem(bHighlight ? m_nIndex : -1);
}

void CRuzaRibbonPaletteIcon::OnClick(CPoint) {
    if (m_pOwner == NULL || !IsItem()) return;
    m_pOwner->m_nSelected = m_nIndex;
    if (m_pParentMenu != NULL) {
        // The bar sends the gallery's command and closes the popup with
        // this copy: nothing of it is touched afterwards.
        m_pParentMenu->OnClickMenuItem(m_pOwner, CPoint(0, 0));
        return;
    }
    m_pOwner->NotifyCommand(FALSE);
}
