#include "ui/ribbon/RuzaRibbonMainPanel.h"

IMPLEMENT_DYNCREATE(CRuzaRibbonMainPanel, CRuzaRibbonPanel)
