#include "ui/ribbon/RuzaRibbonCaptionButton.h"

IMPLEMENT_DYNCREATE(CRuzaRibbonCaptionButton, CRuzaRibbonButton)
