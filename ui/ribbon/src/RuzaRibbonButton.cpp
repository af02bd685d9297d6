#include "ui/ribbon/RuzaRibbonButton.h"

#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNCREATE(CRuzaRibbonButton, CRuzaBaseRibbonElement)

CRuzaRibbonButton::CRuzaRibbonButton() : CRuzaRibbonButton(0) {
}

CRuzaRibbonButton::CRuzaRibbonButton(UINT id, LPCTSTR text, int smallImage, int largeImage)
    : m_bMenuOnBottom(FALSE),
      m_bIsCommandHighlighted(FALSE),
      m_bIsMenuHighlighted(FALSE),
      m_bHasMenu(FALSE),
      m_bHasBorder(FALSE),
      m_nSmallImageIndex(smallImage),
      m_nLargeImageIndex(largeImage),
      m_pOriginal(NULL) {
    m_nID = id;
    m_strText = text != NULL ? text : L"";
}

BOOL CRuzaRibbonButton::HasImage(int type) const {
    if (m_bQuickAccessMode && m_pOriginal != NULL) {
        return m_pOriginal->HasImage(type);
    }
    constexpr int kLarge = 0;
    return (type == kLarge ? m_nLargeImageIndex : m_nSmallImageIndex) >= 0;
}

CSize CRuzaRibbonButton::DrawBottomText(CDC* pDC, BOOL calculateOnly) {
    // Two lines split at the space nearest the middle when the text has one.
    CString first = m_strText;
    CString second;
    const int middle = m_strText.GetLength() / 2;
    int split = -1;
    for (int i = 0; i < m_strText.GetLength(); ++i) {
        if (m_strText[i] == L' ' && (split < 0 || abs(i - middle) < abs(split - middle))) {
            split = i;
        }
    }
    if (split >= 0) {
        first = m_strText.Left(split);
        second = m_strText.Mid(split + 1);
    }
    const CSize sizeFirst = pDC->GetTextExtent(first);
    const CSize sizeSecond = second.IsEmpty() ? CSize(0, 0) : pDC->GetTextExtent(second);
    constexpr int kArrowWidth = 9;
    const int arrow = m_bHasMenu ? kArrowWidth : 0;
    const CSize size(std::max(sizeFirst.cx, sizeSecond.cx + arrow), sizeFirst.cy + sizeSecond.cy);
    if (calculateOnly) {
        return size;
    }
    CRect rectText = m_rect;
    rectText.top = rectText.bottom - size.cy - 2;
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    CRect rectLine(rectText.left, rectText.top, rectText.right, rectText.top + sizeFirst.cy);
    pDC->DrawText(first, rectLine, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (!second.IsEmpty()) {
        rectLine.OffsetRect(0, sizeFirst.cy);
        rectLine.right -= arrow;
        pDC->DrawText(second, rectLine, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    pDC->SetBkMode(oldMode);
    return size;
}
