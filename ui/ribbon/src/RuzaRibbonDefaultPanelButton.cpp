#include "ui/ribbon/RuzaRibbonDefaultPanelButton.h"

IMPLEMENT_DYNCREATE(CRuzaRibbonDefaultPanelButton, CRuzaRibbonButton)
