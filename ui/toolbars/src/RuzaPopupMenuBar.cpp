#include "ui/toolbars/RuzaPopupMenuBar.h"

IMPLEMENT_SERIAL(CRuzaPopupMenuBar, CRuzaToolBar, 1)

BOOL CRuzaPopupMenuBar::m_bWindowBackground = FALSE;

CRuzaPopupMenuBar::CRuzaPopupMenuBar()
    : m_bDisableSideBarInXPMode(FALSE), m_bIsLogoFullWidth(FALSE), m_bPaletteMode(FALSE) {
}
