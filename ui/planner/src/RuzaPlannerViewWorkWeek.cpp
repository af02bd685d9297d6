#include "ui/planner/RuzaPlannerViewWorkWeek.h"

IMPLEMENT_DYNAMIC(CRuzaPlannerViewWorkWeek, CRuzaPlannerViewDay)
