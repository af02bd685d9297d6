/*
 * Supplies the run-time class information that IsKindOf needs for CRuzaGanttConnection.
 */
#include "ui/planner/RuzaGanttConnection.h"

IMPLEMENT_DYNAMIC(CRuzaGanttConnection, CObject)
