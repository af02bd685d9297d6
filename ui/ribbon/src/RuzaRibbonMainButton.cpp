#include "ui/ribbon/RuzaRibbonMainButton.h"

IMPLEMENT_DYNCREATE(CRuzaRibbonMainButton, CRuzaRibbonButton)
