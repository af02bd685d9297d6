/*
 * Passes auto-repeat on to the parent category as a horizontal scroll, in the direction held in
 * m_bIsLeft, and leaves the painting to the visual manager. An empty m_rect switches the button
 * off: repeat, drawing and highlighting all stop on it.
 */
#include "ui/ribbon/RuzaRibbonCategoryScroll.h"

#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonCategory.h"
#include "ui/ribbon/RuzaRibbonPanelMenuBar.h"
#include "ui/foundation/RuzaVisualManager.h"

IMPLEMENT_DYNAMIC(CRuzaRibbonCategoryScroll, CRuzaRibbonButton)

BOOL CRuzaRibbonCategoryScroll::OnAutoRepeat() {
    if (m_rect.IsRectEmpty() || m_pParent == NULL) return FALSE;
    return m_pParent->OnScrollHorz(m_bIsLeft, 0);
}

void CRuzaRibbonCategoryScroll::CopyFrom(const CRuzaBaseRibbonElement& src) {
    CRuzaRibbonButton::CopyFrom(src);
    const CRuzaRibbonCategoryScroll* scroll = DYNAMIC_DOWNCAST(CRuzaRibbonCategoryScroll, const_cast<CRuzaBaseRibbonElement*>(&src));
    // A source of another class casts to NULL, and the direction then stays as it was.
    if (scroll != NULL) m_bIsLeft = scroll->m_bIsLeft;
}

void CRuzaRibbonCategoryScroll::OnDraw(CDC* pDC) {
    if (pDC == NULL || m_rect.IsRectEmpty()) return;
    CRuzaVisualManager::GetInstance()->OnDrawRibbonCategoryScroll(pDC, this);
}

void CRuzaRibbonCategoryScroll::OnMouseMove(CPoint point) {
    if (m_rect.IsRectEmpty()) {
        m_bIsHighlighted = FALSE;
        return;
    }
    const BOOL highlighted = m_rect.PtInRect(point);
    // Moves that do not cross the edge end here, so the tooltip is dismissed and the button
    // redrawn once per crossing.
    if (highlighted == m_bIsHighlighted) return;
    m_bIsHighlighted = highlighted;
    // The tooltip of the popup showing the category, else the bar's own.
    if (m_pParent != NULL && m_pParent->GetParentMenuBar() != NULL)
        m_pParent->GetParentMenuBar()->PopTooltip();
    else if (m_pParent != NULL && m_pParent->GetParentRibbonBar() != NULL)
        m_pParent->GetParentRibbonBar()->PopTooltip();
    Redraw();
}
