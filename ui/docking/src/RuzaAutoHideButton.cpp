#include "ui/docking/RuzaAutoHideButton.h"

IMPLEMENT_DYNCREATE(CRuzaAutoHideButton, CObject)

BOOL CRuzaAutoHideButton::m_bReserveIconSpace = TRUE;

CRuzaAutoHideButton::CRuzaAutoHideButton() : m_dwAlignment(0), m_pAutoHideWindow(NULL) {
}

BOOL CRuzaAutoHideButton::IsHorizontal() const {
    // Buttons of bars docked at the top or bottom lie horizontally.
    return (m_dwAlignment & (0x2000 | 0x8000)) != 0;
}
