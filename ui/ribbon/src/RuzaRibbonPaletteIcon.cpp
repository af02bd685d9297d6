#include "ui/ribbon/RuzaRibbonPaletteIcon.h"

IMPLEMENT_DYNCREATE(CRuzaRibbonPaletteIcon, CRuzaRibbonButton)
