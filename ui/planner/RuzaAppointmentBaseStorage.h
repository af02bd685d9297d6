// Where the planner keeps its appointments: the interface every storage
// implements. The control creates a storage from its runtime class and asks
// it for the appointments of the range it shows.
#pragma once

#include "core/collections.h"
#include "core/oledate.h"

class CRuzaAppointment;

class CRuzaAppointmentBaseStorage : public CObject {
    DECLARE_DYNAMIC(CRuzaAppointmentBaseStorage)
public:
    typedef CArray<CRuzaAppointment*, CRuzaAppointment*> XAppointmentArray;

    ~CRuzaAppointmentBaseStorage() override = default;

    // Files pApp; the storage owns what it filed.
    virtual BOOL Add(CRuzaAppointment* pApp) = 0;
    // Re-files pApp; dtOld is the start it was filed under, the empty date
    // (0.0, valid) when the start did not change.
    virtual BOOL Update(CRuzaAppointment* pApp, const COleDateTime& dtOld, BOOL bForceAdd) = 0;
    virtual BOOL Remove(CRuzaAppointment* pApp) = 0;
    virtual BOOL RemoveAll() = 0;
    // ar := the appointments of the days date1 .. date2 and the occurrences
    // of recurring ones (new objects the caller deletes).
    virtual void Query(XAppointmentArray& ar, const COleDateTime& date1, const COleDateTime& date2) = 0;
    // Appends every appointment and recurring master.
    virtual void QueryAll(XAppointmentArray& ar) = 0;
    virtual BOOL IsEmpty() const = 0;
    // The recurring master with that id, or NULL.
    virtual CRuzaAppointment* GetRecurrence(DWORD dwRecurrenceID) const = 0;

protected:
    CRuzaAppointmentBaseStorage() = default;
};
