#include "ui/docking/RuzaCaptionButton.h"

IMPLEMENT_DYNAMIC(CRuzaCaptionButton, CObject)

CRuzaCaptionButton::CRuzaCaptionButton() : CRuzaCaptionButton(0) {
}

CRuzaCaptionButton::CRuzaCaptionButton(UINT hit, BOOL /*leftAlign*/)
    : m_bPushed(FALSE),
      m_bFocused(FALSE),
      m_bHidden(FALSE),
      m_bEnabled(TRUE),
      m_bDroppedDown(FALSE),
      m_clrForeground((COLORREF)-1),
      m_nHit(hit) {
}

int CRuzaCaptionButton::GetIconID(BOOL horizontal, BOOL maximized) const {
    switch (m_nHit) {
    case 8:  // minimize
        if (horizontal) return maximized ? 9 : 1;
        return maximized ? 13 : 7;
    case 9:  // maximize
        return maximized ? 15 : 16;
    case 19:
    case 20:
        return 5;
    case 23:
        return 27;
    case 24:
        return 28;
    case 25:  // menu
        return 13;
    case 26:
        return 6;
    case 27:
        return 4;
    default:
        return -1;
    }
}
