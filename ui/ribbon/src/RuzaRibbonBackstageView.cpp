#include "ui/ribbon/RuzaRibbonBackstageView.h"

IMPLEMENT_DYNAMIC(CRuzaRibbonBackstageView, CRuzaRibbonPanelMenuBar)
