#include "ui/planner/RuzaPlannerViewMonth.h"

IMPLEMENT_DYNCREATE(CRuzaPlannerViewMonth, CRuzaPlannerView)
