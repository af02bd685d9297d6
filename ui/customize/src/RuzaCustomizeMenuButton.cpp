#include "ui/customize/RuzaCustomizeMenuButton.h"

IMPLEMENT_DYNCREATE(CRuzaCustomizeMenuButton, CRuzaToolbarMenuButton)

CRuzaToolBar* CRuzaCustomizeMenuButton::m_pWndToolBar = NULL;
