// Prints the planner's appointments on one page. What the appointments
// need of it: the drawing of one printed piece.
#pragma once

#include "core/object.h"

class CDC;
class CRuzaAppointment;
class CRuzaAppointmentDrawStruct;

class CRuzaPlannerPrint : public CObject {
    DECLARE_DYNCREATE(CRuzaPlannerPrint)
public:
    CRuzaPlannerPrint() = default;
    ~CRuzaPlannerPrint() override = default;

    // Draws one printed piece of an appointment. The page layouts come with
    // the planner's printing; until then the base draws nothing.
    virtual void DrawAppointment(CDC* pDC, CRuzaAppointment* pApp, CRuzaAppointmentDrawStruct* pDS);
};
