/*
 * Hands the painting of a scroll button's background and border to the visual manager, passing on
 * whether the button is highlighted or pushed, so it follows the current theme.
 */
#include "ui/panes/RuzaOutlookSrcrollButton.h"

#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaVisualManager.h"

IMPLEMENT_DYNAMIC(CRuzaOutlookSrcrollButton, CRuzaButton)

void CRuzaOutlookSrcrollButton::OnFillBackground(CDC* pDC, const CRect& rect) {
    CRect face = rect;
    COLORREF clrText = GetGlobalData().colorBarText;
    CRuzaVisualManager::GetInstance()->OnFillOutlookScrollButton(pDC, face, IsHighlighted(), IsPushed(), clrText);
}

void CRuzaOutlookSrcrollButton::OnDrawBorder(CDC* pDC, CRect& rect, UINT) {
    CRuzaVisualManager::GetInstance()->OnDrawOutlookScrollButtonBorder(pDC, rect, IsHighlighted(), IsPushed());
}
