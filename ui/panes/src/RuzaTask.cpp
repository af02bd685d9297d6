/*
 * Supplies the runtime class data by which CRuzaTask objects are recognised.
 */
#include "ui/panes/RuzaTask.h"

IMPLEMENT_DYNAMIC(CRuzaTask, CObject)
