#include "ui/ribbon/RuzaRibbonPaletteButton.h"

IMPLEMENT_DYNCREATE(CRuzaRibbonPaletteButton, CRuzaRibbonButton)
