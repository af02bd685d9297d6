/*
 * Gives the sortable array its run-time class, based on CObject.
 */
#include "ui/grid/RuzaSortableArray.h"

IMPLEMENT_DYNAMIC(CRuzaSortableArray, CObject)
