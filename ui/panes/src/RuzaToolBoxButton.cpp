/*
 * Paints one tool, its highlight, image and label, inside the rectangle that the page's
 * RecalcButtonRects stored in it, taking mode, image size and images from that page.
 */
#include "ui/panes/RuzaToolBoxButton.h"

#include "ui/foundation/RuzaDrawManager.h"
#include "ui/panes/RuzaToolBoxPage.h"
#include "ui/foundation/RuzaVisualManager.h"

void CRuzaToolBoxButton::OnDraw(CDC* pDC) {
    // An empty rectangle is how the page marks a tool that is scrolled out of view.
    if (pDC == NULL || m_pPage == NULL || m_Rect.IsRectEmpty()) return;
    CRect rect = m_Rect;
    rect.DeflateRect(1, 1);
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    if (m_bIsSelected || m_bIsHighlighted) {
        CBrush fill(look->GetHighlightedColor(FALSE));
        pDC->FillRect(rect, &fill);
        CBrush edge(::GetSysColor(m_bIsSelected ? COLOR_HIGHLIGHT : COLOR_BTNSHADOW));
        pDC->FrameRect(rect, &edge);
    }
    const CSize image = m_pPage->GetImageSize();
    const BOOL grid = m_pPage->GetMode() == CRuzaToolBoxPage::ToolBoxPageMode_Images;
    int textLeft = rect.left + 4;
    if (m_iImageIndex >= 0 && m_pPage->IsDrawingImages()) {
        const int x = grid ? rect.left + (rect.Width() - image.cx) / 2 : rect.left + 4;
        const int y = rect.top + (rect.Height() - image.cy) / 2;
        m_pPage->GetImages().Draw(pDC, x, y, m_iImageIndex);
    }
    // The label is shifted even for a tool without an image, so labels line up: with 16-pixel
    // images they start 4 + 16 + 6 = 26 pixels in.
    if (image.cx > 0) textLeft += image.cx + 6;
    if (grid) return;
    CRect text(textLeft, rect.top, rect.right - 2, rect.bottom);
    pDC->DrawText(m_strLabel, text, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
}
