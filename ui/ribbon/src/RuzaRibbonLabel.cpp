// The ribbon label: its measurement (one line, wrapped, or a bold caption)
// and its drawing.
#include "ui/ribbon/RuzaRibbonLabel.h"

#include "ole/oleacc.h"
#include "ui/foundation/RuzaAccessibilityData.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/ribbon/RuzaRibbonCategory.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CRuzaRibbonLabel, CRuzaRibbonButton)

CRuzaRibbonLabel::CRuzaRibbonLabel() : m_bIsPaletteGroup(FALSE) {}

// A NULL text becomes an empty one, and the multi-line choice is kept in m_bIsAlwaysLarge.
CRuzaRibbonLabel::CRuzaRibbonLabel(LPCTSTR lpszText, BOOL bIsMultiLine) : m_bIsPaletteGroup(FALSE) {
    m_strText = lpszText != NULL ? lpszText : _T("");
    m_bIsAlwaysLarge = bIsMultiLine;
}

void CRuzaRibbonLabel::CopyFrom(const CRuzaBaseRibbonElement& s) {
    CRuzaBaseRibbonElement::CopyFrom(s);
    // The cast gives NULL for a source that is not a label, and the flag then keeps its value. The
    // const_cast only satisfies the macro; the source is not written to.
    const CRuzaRibbonLabel* pSrc = DYNAMIC_DOWNCAST(CRuzaRibbonLabel, const_cast<CRuzaBaseRibbonElement*>(&s));
    if (pSrc != NULL) m_bIsPaletteGroup = pSrc->m_bIsPaletteGroup;
}

BOOL CRuzaRibbonLabel::GetAccData(CWnd* pParent, CRuzaAccessibilityData& data) {
    CRuzaBaseRibbonElement::GetAccData(pParent, data);
    // Set after the base call so that these values win: a label reads as static text, with no
    // state and no default action.
    data.m_nAccRole = ROLE_SYSTEM_STATICTEXT;
    data.m_dwAccState = 0;
    data.m_strAccDefAction.Empty();
    return TRUE;
}

void CRuzaRibbonLabel::OnCalcTextSize(CDC* pDC) {
    if (pDC == NULL) return;
    const BOOL bCaption = IsCaptionStyle();
    if (bCaption || !IsMultiLine()) {
        // The base class measures with whatever font the DC holds, so a caption is measured in the
        // bold font that OnDraw also uses.
        CFont* pOldFont = bCaption ? pDC->SelectObject(&GetGlobalData().fontBold) : NULL;
        CRuzaRibbonButton::OnCalcTextSize(pDC);
        if (pOldFont != NULL) pDC->SelectObject(pOldFont);
        return;
    }
    // Wrapped: the narrowest multiple of 10 below 200 whose text stays
    // within twice the large image height and is not taller than wide.
    const CSize sizeLarge = m_pParent != NULL ? m_pParent->GetImageSize(TRUE) : CSize(0, 0);
    // Without a large image height there is no limit to wrap to, and the earlier text size stays.
    if (sizeLarge == CSize(0, 0)) return;
    const int nMaxHeight = 2 * sizeLarge.cy;
    CRect rectText;
    for (int cx = 10; cx < 200; cx += 10) {
        // Reset on each pass because DT_CALCRECT overwrites the rectangle. With an image height of
        // 32 the limit is 64: text 58 wide and 60 high fits the limit but is taller than wide, so
        // the search goes on; 68 by 45 ends it. If no width fits, the measurement at 190 stands.
        rectText.SetRect(0, 0, cx, 10000);
        pDC->DrawText(m_strText, rectText, DT_CALCRECT | DT_WORDBREAK);
        if (rectText.Height() <= nMaxHeight && rectText.Width() >= rectText.Height()) break;
    }
    SetTextRightSize(CSize(rectText.Width(), rectText.Height()));
}

CSize CRuzaRibbonLabel::GetIntermediateSize(CDC* pDC) {
    // The margin is set before measuring and is read again by OnDraw. Text of 60 by 13 in a plain
    // label gives 64 by 21, plus the vertical padding.
    SetMargin(IsCaptionStyle() ? CSize(3, 3) : CSize(2, 4));
    OnCalcTextSize(pDC);
    return CSize(GetTextRightSize().cx + 2 * GetMargin().cx,
                 GetTextRightSize().cy + 2 * GetMargin().cy + m_sizePadding.cy);
}

void CRuzaRibbonLabel::OnDraw(CDC* pDC) {
    if (pDC == NULL || m_rect.IsRectEmpty()) return;
    CRect rectText = m_rect;
    rectText.DeflateRect(GetMargin().cx, 0);
    const BOOL bCaption = IsCaptionStyle();
    CFont* pOldFont = NULL;
    COLORREF clrOld = (COLORREF)-1;
    if (bCaption) {
        rectText.bottom -= 2;
        const COLORREF clrText = CRuzaVisualManager::GetInstance()->OnDrawMenuLabel(pDC, m_rect);
        // (COLORREF)-1 means that the look names no colour; the DC's own colour is then kept and
        // not restored below.
        if (clrText != (COLORREF)-1) clrOld = pDC->SetTextColor(clrText);
        pOldFont = pDC->SelectObject(&GetGlobalData().fontBold);
    } else {
        CRuzaVisualManager::GetInstance()->OnDrawRibbonLabel(pDC, this, m_rect);
    }
    UINT uiFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    if (!bCaption && IsMultiLine()) {
        uiFormat = DT_WORDBREAK | DT_NOPREFIX;
        // DT_VCENTER works only for single lines, so wrapped text is centred by hand: text 40 high
        // in a rectangle of 60 is inset by 10. The lower bound of 0 keeps taller text from
        // enlarging the rectangle.
        const int nInset = std::max(0, (rectText.Height() - GetTextRightSize().cy) / 2);
        rectText.DeflateRect(0, nInset);
    }
    DoDrawText(pDC, m_strText, rectText, uiFormat);
    if (pOldFont != NULL) pDC->SelectObject(pOldFont);
    if (clrOld != (COLORREF)-1) pDC->SetTextColor(clrOld);
}
