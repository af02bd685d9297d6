/*
 * Supplies MFC run-time type information for the class, without dynamic creation.
 */
#include "ui/planner/RuzaPlannerResourceInfo.h"

IMPLEMENT_DYNAMIC(CRuzaPlannerResourceInfo, CObject)
