#include "ui/planner/RuzaPlannerPrint.h"

IMPLEMENT_DYNCREATE(CRuzaPlannerPrint, CObject)

void CRuzaPlannerPrint::DrawAppointment(CDC*, CRuzaAppointment*, CRuzaAppointmentDrawStruct*) {}
