#include "ui/ribbon/RuzaRibbonPanelMenu.h"

IMPLEMENT_DYNCREATE(CRuzaRibbonPanelMenu, CRuzaPopupMenu)
