/*
 * Supplies the runtime class data by which CRuzaTasksGroup objects are recognised.
 */
#include "ui/panes/RuzaTasksGroup.h"

IMPLEMENT_DYNAMIC(CRuzaTasksGroup, CObject)
