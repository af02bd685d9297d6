/*
 * Keeps a visual style number for a scroll bar, initially kStyleVisualManager; a change can
 * repaint at once if the window exists.
 */
#include "ui/controls/RuzaScrollBar.h"

IMPLEMENT_DYNAMIC(CRuzaScrollBar, CScrollBar)

CRuzaScrollBar::CRuzaScrollBar() : m_nVisualStyle(kStyleVisualManager) {}

CRuzaScrollBar::~CRuzaScrollBar() = default;

void CRuzaScrollBar::SetVisualStyle(int nStyle, BOOL bRedraw) {
    m_nVisualStyle = nStyle;
    if (bRedraw && GetSafeHwnd() != NULL) RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}
