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

    // The resource the view shows; 0 for none (the control then takes the
    // storage's current resource). The multi-resource view overrides these.
    virtual UINT GetCurrentResourceID() const { return 0; }
    virtual BOOL SetCurrentResourceID(UINT /*nResourceID*/, BOOL /*bRedraw*/, BOOL /*bNotify*/) { return FALSE; }
    // Re-reads the resources of a multi-resource storage; TRUE when they changed.
    virtual BOOL UpdateResources() { return FALSE; }

    // The current date (no time) and the first and last moments shown.
    const COleDateTime& GetDate() const { return m_Date; }
    const COleDateTime& GetDateStart() const { return m_DateStart; }
    const COleDateTime& GetDateEnd() const { return m_DateEnd; }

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
    COleDateTime m_Date = COleDateTime(0.0);
    COleDateTime m_DateStart = COleDateTime(0.0);
    COleDateTime m_DateEnd = COleDateTime(0.0);
    CRuzaPlannerManagerCtrl* m_pPlanner;
};
