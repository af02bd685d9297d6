// A storage split by resource: the appointment operations plus one storage
// per resource id.
#pragma once

#include "ui/planner/RuzaAppointmentBaseStorage.h"

class CRuzaPlannerResourceInfo;

class CRuzaAppointmentBaseMultiStorage : public CRuzaAppointmentBaseStorage {
    DECLARE_DYNAMIC(CRuzaAppointmentBaseMultiStorage)
public:
    ~CRuzaAppointmentBaseMultiStorage() override = default;

    virtual BOOL AddStorage(UINT nResourceID, CRuzaAppointmentBaseStorage* pStorage, CRuzaPlannerResourceInfo* pInfo,
                            BOOL bAutoDelete) = 0;
    virtual BOOL RemoveStorage(UINT nResourceID) = 0;
    virtual CRuzaAppointmentBaseStorage* GetStorage(UINT nResourceID) const = 0;
    virtual int GetCount() const = 0;
    // ids := every resource id, ascending.
    virtual void GetResourceIDs(CArray<UINT, UINT>& ids) const = 0;
    virtual CRuzaPlannerResourceInfo* GetResourceInfo(UINT nResourceID) const = 0;
    // 0 selects every resource.
    virtual BOOL SetCurrentResourceID(UINT nResourceID) = 0;
    virtual UINT GetCurrentResourceID() const = 0;

protected:
    CRuzaAppointmentBaseMultiStorage() = default;
};
