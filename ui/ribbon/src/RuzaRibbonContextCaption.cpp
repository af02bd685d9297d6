#include "ui/ribbon/RuzaRibbonContextCaption.h"

IMPLEMENT_DYNAMIC(CRuzaRibbonContextCaption, CRuzaRibbonButton)
