// The caption row's drawing and printing: one text across the whole row,
// on the look's caption fill, in the grid's bold font.
#include "ui/grid/RuzaGridCaptionRow.h"

#include "gdi/afxgdi.h"
#include "ui/grid/RuzaGridCtrl.h"
#include "ui/foundation/RuzaVisualManager.h"

namespace {

constexpr int kCaptionMargin = 3;

}  // namespace

void CRuzaGridCaptionRow::OnDrawName(CDC* pDC, CRect rect) {
    CRuzaGridCtrl* pGrid = GetOwnerList();
    if (pGrid == NULL) return;
    const COLORREF clrText = CRuzaVisualManager::GetInstance()->OnFillGridCaptionRow(pGrid, pDC, rect);
    rect.DeflateRect(kCaptionMargin, 0);
    const COLORREF clrOld = pDC->SetTextColor(clrText);
    CFont* pOldFont = pDC->SelectObject(pGrid->GetBoldFont());
    pDC->DrawText(m_strCaption, rect, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    SetNameClipped(rect.Width() < pDC->GetTextExtent(m_strCaption).cx);
    pDC->SelectObject(pOldFont);
    pDC->SetTextColor(clrOld);
}

void CRuzaGridCaptionRow::OnPrintName(CDC* pDC, CRect rect) {
    // Unlike a plain row, whatever HasValueField answers.
    PrintNameText(pDC, rect, m_strCaption);
}
