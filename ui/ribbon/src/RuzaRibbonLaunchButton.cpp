#include "ui/ribbon/RuzaRibbonLaunchButton.h"

IMPLEMENT_DYNCREATE(CRuzaRibbonLaunchButton, CRuzaRibbonButton)
