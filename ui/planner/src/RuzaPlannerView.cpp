#include "ui/planner/RuzaPlannerView.h"

IMPLEMENT_DYNAMIC(CRuzaPlannerView, CObject)
