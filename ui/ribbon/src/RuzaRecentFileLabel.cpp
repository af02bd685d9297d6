/*
 * Draws a heading among recent file entries: bold text, with a separator along the bottom when it
 * sits in a menu. Its height is the text height plus 7, the same as a file entry outside the
 * backstage view.
 */
#include "ui/ribbon/RuzaRecentFileLabel.h"

#include "ui/foundation/RuzaSystemData.h"
#include "ui/ribbon/RuzaRibbonPanelMenuBar.h"
#include "ui/foundation/RuzaVisualManager.h"

IMPLEMENT_DYNCREATE(CRuzaRecentFileLabel, CRuzaRibbonLabel)

CSize CRuzaRecentFileLabel::GetRegularSize(CDC* pDC) {
    return CSize(CRuzaRibbonButton::GetRegularSize(pDC).cx, GetGlobalData().textHeight + 7);
}

void CRuzaRecentFileLabel::OnDraw(CDC* pDC) {
    if (pDC == NULL || m_rect.IsRectEmpty()) return;
    CRect rectText = m_rect;
    rectText.DeflateRect(8, 0);
    CFont* oldFont = pDC->SelectObject(&GetGlobalData().fontBold);
    DoDrawText(pDC, m_strText, rectText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    // The shared bold font must not stay selected in the caller's device context.
    pDC->SelectObject(oldFont);
    if (m_pParentMenu != NULL) {
        CRect rectSeparator = m_rect;
        rectSeparator.top = rectSeparator.bottom - 2;
        CRuzaVisualManager::GetInstance()->OnDrawSeparator(pDC, m_pParentMenu, rectSeparator, FALSE);
    }
}
