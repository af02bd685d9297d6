/*
 * Free functions through which calendar code reaches a planner held only as a pointer: its window,
 * detaching, the drag check and the drop.
 */
#include "ui/controls/RuzaCalendarPlannerLink.h"

#include "ui/planner/RuzaPlannerManagerCtrl.h"

CWnd* RuzaPlannerWnd(CRuzaPlannerManagerCtrl* planner) { return planner; }

void RuzaPlannerDetachCalendar(CRuzaPlannerManagerCtrl* planner, CRuzaCalendar* calendar) {
    // A calendar that is not the attached one changes nothing.
    if (planner->GetCalendar() == calendar) planner->AttachCalendar(NULL);
}

BOOL RuzaPlannerAcceptsAppointments(CRuzaPlannerManagerCtrl* planner, COleDataObject* data) {
    return CRuzaPlannerManagerCtrl::IsAppointmentDataAvailable(data) && !planner->IsReadOnly();
}

BOOL RuzaPlannerDropOnDay(CRuzaPlannerManagerCtrl* planner, COleDataObject* data, DROPEFFECT effect,
                          const COleDateTime& day) {
    return planner->OnDropAppointmentToCalendar(data, effect, day);
}
