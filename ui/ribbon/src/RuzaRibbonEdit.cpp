#include "ui/ribbon/RuzaRibbonEdit.h"

IMPLEMENT_DYNCREATE(CRuzaRibbonEdit, CRuzaRibbonButton)
