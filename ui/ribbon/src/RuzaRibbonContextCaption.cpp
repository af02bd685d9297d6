/*
 * Draws a ribbon caption through the current visual manager, whose caption call comes first
 * because it returns the colour for the text call.
 */
#include "ui/ribbon/RuzaRibbonContextCaption.h"

#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/foundation/RuzaVisualManager.h"

IMPLEMENT_DYNAMIC(CRuzaRibbonContextCaption, CRuzaRibbonButton)

void CRuzaRibbonContextCaption::OnDraw(CDC* pDC) {
    if (pDC == NULL || m_rect.IsRectEmpty()) return;
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    COLORREF clrText = look->OnDrawRibbonContextCategoryCaption(pDC, this);
    if (clrText == (COLORREF)-1) clrText = GetGlobalData().colorBarText;
    const CRuzaRibbonBar* bar = GetParentRibbonBar();
    const BOOL onGlass = bar != NULL && bar->IsOnGlass();
    // Worked out after the fallback above, so the flag describes the colour really used and not
    // the -1 marker.
    const BOOL lightText = CRuzaDrawManager::Lightness(clrText) > 128;
    CString text = m_strText;
    CRect rectText = m_rect;
    rectText.DeflateRect(2, 0);
    const COLORREF clrOld = pDC->SetTextColor(clrText);
    // Transparent mode keeps the text from painting a background box over the caption.
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    look->OnDrawRibbonContextCategoryText(pDC, this, text, rectText, onGlass, lightText);
    pDC->SetBkMode(nOldMode);
    pDC->SetTextColor(clrOld);
}
