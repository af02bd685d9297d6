#include "ui/controls/RuzaButton.h"

#include "ui/foundation/RuzaSystemData.h"

IMPLEMENT_DYNCREATE(CRuzaButton, CButton)

CRuzaButton::CRuzaButton()
    : m_bPushed(FALSE), m_bChecked(FALSE), m_bHighlighted(FALSE), m_bDefaultButton(FALSE), m_bOnGlass(FALSE) {
}

void CRuzaButton::OnDrawParentBackground(CDC* pDC, const CRect& rect) {
    GetGlobalData().DrawParentBackground(this, pDC, &rect);
}
