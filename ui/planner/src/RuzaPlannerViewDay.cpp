#include "ui/planner/RuzaPlannerViewDay.h"

IMPLEMENT_DYNCREATE(CRuzaPlannerViewDay, CRuzaPlannerView)
