// The default storage split by resource: one storage per resource id, each
// with an optional description. Resources are walked in ascending id order.
#pragma once

#include "ui/planner/RuzaAppointmentBaseMultiStorage.h"

class CRuzaAppointmentMultiStorage : public CRuzaAppointmentBaseMultiStorage {
    DECLARE_DYNCREATE(CRuzaAppointmentMultiStorage)
public:
    // One resource: its appointments (never NULL) and its description.
    struct XResource {
        XResource(CRuzaAppointmentBaseStorage* storage, CRuzaPlannerResourceInfo* info, BOOL autoDelete)
            : m_pStorage(storage), m_pInfo(info), m_bAutoDelete(autoDelete) {}
        // With auto-delete, the storage and then the description go too.
        ~XResource();
        XResource(const XResource&) = delete;
        XResource& operator=(const XResource&) = delete;

        CRuzaAppointmentBaseStorage* m_pStorage;
        CRuzaPlannerResourceInfo* m_pInfo;
        BOOL m_bAutoDelete;
    };

    CRuzaAppointmentMultiStorage();
    ~CRuzaAppointmentMultiStorage() override;

    BOOL Add(CRuzaAppointment* pApp) override;
    BOOL Update(CRuzaAppointment* pApp, const COleDateTime& dtOld, BOOL bForceAdd) override;
    BOOL Remove(CRuzaAppointment* pApp) override;
    BOOL RemoveAll() override;
    void Query(XAppointmentArray& ar, const COleDateTime& date1, const COleDateTime& date2) override;
    void QueryAll(XAppointmentArray& ar) override;
    BOOL IsEmpty() const override;
    CRuzaAppointment* GetRecurrence(DWORD dwRecurrenceID) const override;

    BOOL AddStorage(UINT nResourceID, CRuzaAppointmentBaseStorage* pStorage, CRuzaPlannerResourceInfo* pInfo,
                    BOOL bAutoDelete) override;
    BOOL RemoveStorage(UINT nResourceID) override;
    CRuzaAppointmentBaseStorage* GetStorage(UINT nResourceID) const override;
    int GetCount() const override;
    void GetResourceIDs(CArray<UINT, UINT>& ids) const override;
    CRuzaPlannerResourceInfo* GetResourceInfo(UINT nResourceID) const override;
    BOOL SetCurrentResourceID(UINT nResourceID) override;
    UINT GetCurrentResourceID() const override { return m_nCurrentResourceID; }

private:
    // The current resource's storage alone (when set), else every
    // resource's in turn; query(storage, into) asks one of them.
    template <class QueryOne>
    void QueryStorages(XAppointmentArray& ar, QueryOne query);
    // The appointment's own resource, else the current one.
    CRuzaAppointmentBaseStorage* StorageOf(CRuzaAppointment* pApp, UINT& nResourceID) const;

    CMap<UINT, UINT, XResource*, XResource*> m_mapResources;
    UINT m_nCurrentResourceID;
};
