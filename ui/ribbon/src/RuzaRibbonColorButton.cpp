#include "ui/ribbon/RuzaRibbonColorButton.h"

IMPLEMENT_DYNCREATE(CRuzaRibbonColorButton, CRuzaRibbonPaletteButton)
