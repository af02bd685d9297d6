// The base of the planner's views (day, work week, week, month, several
// resources): what a view shows of its planner control.
#pragma once

#include "core/object.h"
#include "core/oledate.h"

class CDC;
class CRuzaAppointment;
class CRuzaAppointmentDrawStruct;
class CRuzaPlannerManagerCtrl;

class CRuzaPlannerView : public CObject {
    DECLARE_DYNAMIC(CRuzaPlannerView)
public:
    ~CRuzaPlannerView() override = default;

    CRuzaPlannerManagerCtrl* GetPlanner() const { return m_pPlanner; }

    // Draws one piece of an appointment; the appointment's own drawing calls
    // it for each visible piece. The base drawing comes with the views'
    // painting; until then the base draws nothing.
    virtual void DrawAppointment(CDC* pDC, CRuzaAppointment* pApp, CRuzaAppointmentDrawStruct* pDS);

    // The height of one caption line, which day views use as their row height.
    int GetRowHeight() const { return m_nRowHeight; }

    // Whether the appointment occupies the calendar day of date: all-day
    // ones their start to finish dates; others from their start up to, not
    // including, their finish (a zero-length one its own day).
    static BOOL IsAppointmentInDate(const CRuzaAppointment* pApp, const COleDateTime& date);
    // "date   time - [date   ]time" in the user's locale; the finish date
    // only when the interval holds a whole day or more.
    static CString FormatDateRange(const COleDateTime& start, const COleDateTime& finish);

protected:
    CRuzaPlannerView() : m_pPlanner(NULL) {}

    int m_nRowHeight = 0;
    CRuzaPlannerManagerCtrl* m_pPlanner;
};
