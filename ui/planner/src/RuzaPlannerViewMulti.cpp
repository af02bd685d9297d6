#include "ui/planner/RuzaPlannerViewMulti.h"

IMPLEMENT_DYNAMIC(CRuzaPlannerViewMulti, CRuzaPlannerViewDay)
