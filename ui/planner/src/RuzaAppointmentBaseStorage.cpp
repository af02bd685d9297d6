/*
 * Lets MFC run-time checks such as IsKindOf recognise the storage base.
 */
#include "ui/planner/RuzaAppointmentBaseStorage.h"

IMPLEMENT_DYNAMIC(CRuzaAppointmentBaseStorage, CObject)
