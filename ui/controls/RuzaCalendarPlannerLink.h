// What a calendar asks of the planner it is linked to. Defined with the
// planner, in planner.
#pragma once

#include "afx/afx.h"
#include "core/oledate.h"

class COleDataObject;
class CRuzaCalendar;
class CRuzaPlannerManagerCtrl;

// The planner as a window; NULL for none.
CWnd* RuzaPlannerWnd(CRuzaPlannerManagerCtrl* planner);
// The planner forgets the calendar when it is the one attached to it.
void RuzaPlannerDetachCalendar(CRuzaPlannerManagerCtrl* planner, CRuzaCalendar* calendar);
// Whether the data holds appointments and the planner may take them.
BOOL RuzaPlannerAcceptsAppointments(CRuzaPlannerManagerCtrl* planner, COleDataObject* data);
// The planner takes the appointments dropped on a day.
BOOL RuzaPlannerDropOnDay(CRuzaPlannerManagerCtrl* planner, COleDataObject* data, DROPEFFECT effect,
                          const COleDateTime& day);
