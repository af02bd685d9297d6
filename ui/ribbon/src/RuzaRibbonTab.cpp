#include "ui/ribbon/RuzaRibbonTab.h"

IMPLEMENT_DYNAMIC(CRuzaRibbonTab, CRuzaBaseRibbonElement)
