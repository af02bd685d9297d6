#include "ui/ribbon/RuzaRibbonPanelMenuBar.h"

IMPLEMENT_DYNCREATE(CRuzaRibbonPanelMenuBar, CRuzaPopupMenuBar)
