#include "ui/planner/RuzaPlannerViewMonth.h"

IMPLEMENT_DYNAMIC(CRuzaPlannerViewMonth, CRuzaPlannerView)
