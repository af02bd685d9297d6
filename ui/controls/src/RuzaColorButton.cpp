#include "ui/controls/RuzaColorButton.h"

IMPLEMENT_DYNCREATE(CRuzaColorButton, CRuzaButton)

void CRuzaColorButton::SetColor(COLORREF color) {
    if (color == m_Color) return;
    m_Color = color;
    if (GetSafeHwnd() != NULL) {
        Invalidate();
        UpdateWindow();
    }
}
