#include "ui/ribbon/RuzaRibbonCategoryScroll.h"

IMPLEMENT_DYNAMIC(CRuzaRibbonCategoryScroll, CRuzaRibbonButton)
