// The drawn pieces of one appointment, keyed by the run of dates each
// covers; consecutive days on one row merge into one piece. The extended
// map makes extended pieces.
#pragma once

#include "core/collections.h"
#include "core/oledate.h"
#include "ui/planner/RuzaAppointmentDrawStruct.h"

class CRuzaAppointmentDSMap {
public:
    struct XDateInterval {
        COleDateTime m_dtStart;
        COleDateTime m_dtFinish;
        CRuzaAppointmentDrawStruct* m_pDS = NULL;  // owned by the map
    };

    CRuzaAppointmentDSMap() : m_bConcatenate(TRUE) {}
    virtual ~CRuzaAppointmentDSMap() { RemoveAll(); }
    CRuzaAppointmentDSMap(const CRuzaAppointmentDSMap&) = delete;
    CRuzaAppointmentDSMap& operator=(const CRuzaAppointmentDSMap&) = delete;

    // Records that the appointment shows on date inside rect.
    virtual void Add(const COleDateTime& date, const CRect& rect);
    virtual CRuzaAppointmentDrawStruct* CreateDrawStruct() const { return new CRuzaAppointmentDrawStruct; }

    void RemoveAll();
    // Only while the map holds no piece.
    void SetConcatenate(BOOL concatenate) {
        if (m_Intervals.GetSize() == 0) m_bConcatenate = concatenate;
    }
    BOOL IsConcatenate() const { return m_bConcatenate; }

    INT_PTR GetCount() const { return m_Intervals.GetSize(); }
    const XDateInterval& GetInterval(INT_PTR index) const { return m_Intervals[index]; }
    // The day views end a piece's run at a date the appointment only
    // touches at midnight.
    void SetIntervalFinish(INT_PTR index, const COleDateTime& date) { m_Intervals[index].m_dtFinish = date; }
    CRuzaAppointmentDrawStruct* GetByIndex(INT_PTR index) const { return m_Intervals[index].m_pDS; }

    // The piece of the first interval holding date, else NULL.
    CRuzaAppointmentDrawStruct* Get(const COleDateTime& date) const;
    // The first visible piece holding pt, else NULL.
    CRuzaAppointmentDrawStruct* HitTest(CPoint pt) const;
    BOOL PointInRect(CPoint pt) const { return HitTest(pt) != NULL; }
    // The first (bFirst) or last visible piece's rectangle, else empty.
    CRect GetVisibleRect(BOOL bFirst) const;

protected:
    CArray<XDateInterval, XDateInterval&> m_Intervals;
    BOOL m_bConcatenate;
};

class CRuzaAppointmentDSExMap : public CRuzaAppointmentDSMap {
public:
    CRuzaAppointmentDrawStruct* CreateDrawStruct() const override { return new CRuzaAppointmentDrawStructEx; }
    // Some visible piece's text rectangle holds pt.
    BOOL PointInRectText(CPoint pt) const;
};
