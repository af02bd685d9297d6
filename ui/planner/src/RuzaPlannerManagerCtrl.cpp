#include "ui/planner/RuzaPlannerManagerCtrl.h"

IMPLEMENT_DYNCREATE(CRuzaPlannerManagerCtrl, CRuzaWnd)
