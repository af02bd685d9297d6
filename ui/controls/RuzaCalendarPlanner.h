// What a calendar asks of the planner it is attached to: the layer's planner
// control (ui/planner) is one and answers through its own members.
#pragma once

#include "afx/afx.h"
#include "core/oledate.h"

class COleDataObject;
class CRuzaCalendar;

class CRuzaCalendarPlanner {
public:
    // The planner as a window.
    virtual CWnd* GetPlannerWnd() = 0;
    // The planner forgets the calendar when it is the one attached to it.
    virtual void DetachCalendar(CRuzaCalendar* calendar) = 0;
    // Whether the data holds appointments and the planner may take them.
    virtual BOOL AcceptsAppointments(COleDataObject* data) = 0;
    // The planner takes the appointments dropped on a day.
    virtual BOOL DropOnDay(COleDataObject* data, DROPEFFECT effect, const COleDateTime& day) = 0;

protected:
    CRuzaCalendarPlanner() = default;
    ~CRuzaCalendarPlanner() = default;
};
