#include "ui/planner/RuzaPlannerViewDay.h"

IMPLEMENT_DYNAMIC(CRuzaPlannerViewDay, CRuzaPlannerView)
