#include "ui/planner/RuzaPlannerViewWeek.h"

IMPLEMENT_DYNAMIC(CRuzaPlannerViewWeek, CRuzaPlannerView)
