/*
 * Fills a rectangle with a plain colour or an angled gradient and can add a border; a fill of -1
 * means unset and draws nothing, not even the border.
 */
#include "ui/foundation/RuzaGridColorData.h"

#include "ui/foundation/RuzaDrawManager.h"

BOOL RUZA_GRID_COLOR_DATA::ColorData::Draw(CDC* pDC, CRect rect, BOOL bNoBorder) const {
    if (m_clrFill == (COLORREF)-1) return FALSE;
    if (m_clrFillGradient == (COLORREF)-1) {
        CBrush brush(m_clrFill);
        pDC->FillRect(rect, &brush);
    } else {
        CRuzaDrawManager dm(*pDC);
        dm.FillGradientAngle(rect, m_clrFill, m_clrFillGradient, m_nGradientAngle);
    }
    if (m_clrBorder != (COLORREF)-1 && !bNoBorder) pDC->Draw3dRect(rect, m_clrBorder, m_clrBorder);
    return TRUE;
}
