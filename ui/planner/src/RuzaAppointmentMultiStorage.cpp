/*
 * Spreads appointments over several storages, each registered under a nonzero resource ID.
 * Single-appointment calls go to the storage named by the appointment's own ID, or by the current
 * resource if it has none. A current ID of 0 means that no single resource is selected: queries
 * and RemoveAll then cover every storage, while GetRecurrence finds nothing. A storage has to be
 * registered with AddStorage before appointments can be added for it.
 */
#include "ui/planner/RuzaAppointmentMultiStorage.h"

#include "ui/planner/RuzaAppointment.h"
#include "ui/planner/RuzaAppointmentSort.h"
#include "ui/planner/RuzaPlannerResourceInfo.h"

IMPLEMENT_DYNCREATE(CRuzaAppointmentMultiStorage, CRuzaAppointmentBaseMultiStorage)

CRuzaAppointmentMultiStorage::XResource::~XResource() {
    // With the flag set, the entry owns both objects and frees them; otherwise they remain the
    // caller's to delete.
    if (m_bAutoDelete) {
        delete m_pStorage;
        delete m_pInfo;
    }
}

CRuzaAppointmentMultiStorage::CRuzaAppointmentMultiStorage() : m_mapResources(10), m_nCurrentResourceID(0) {}

CRuzaAppointmentMultiStorage::~CRuzaAppointmentMultiStorage() {
    CArray<UINT, UINT> ids;
    // The IDs are copied out first because RemoveStorage changes the map that would otherwise be
    // iterated.
    GetResourceIDs(ids);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) RemoveStorage(ids[i]);
}

CRuzaAppointmentBaseStorage* CRuzaAppointmentMultiStorage::StorageOf(CRuzaAppointment* pApp, UINT& nResourceID) const {
    // With resource 3 current, an appointment with ID 0 resolves to 3 and one with ID 5 to 5. If
    // both are 0 the lookup yields NULL, since 0 is never a key.
    nResourceID = pApp->GetResourceID() != 0 ? pApp->GetResourceID() : m_nCurrentResourceID;
    return GetStorage(nResourceID);
}

BOOL CRuzaAppointmentMultiStorage::Add(CRuzaAppointment* pApp) {
    if (pApp == NULL) return FALSE;
    UINT nResourceID = 0;
    CRuzaAppointmentBaseStorage* pStorage = StorageOf(pApp, nResourceID);
    if (pStorage == NULL) return FALSE;
    // Stamping the resolved ID ties the appointment to this storage, so a later Update or Remove
    // finds it even after the current resource has changed.
    pApp->SetResourceID(nResourceID);
    return pStorage->Add(pApp);
}

BOOL CRuzaAppointmentMultiStorage::Update(CRuzaAppointment* pApp, const COleDateTime& dtOld, BOOL bForceAdd) {
    if (pApp == NULL) return FALSE;
    UINT nResourceID = 0;
    CRuzaAppointmentBaseStorage* pStorage = StorageOf(pApp, nResourceID);
    return pStorage != NULL && pStorage->Update(pApp, dtOld, bForceAdd);
}

BOOL CRuzaAppointmentMultiStorage::Remove(CRuzaAppointment* pApp) {
    if (pApp == NULL) return FALSE;
    UINT nResourceID = 0;
    CRuzaAppointmentBaseStorage* pStorage = StorageOf(pApp, nResourceID);
    return pStorage != NULL && pStorage->Remove(pApp);
}

BOOL CRuzaAppointmentMultiStorage::RemoveAll() {
    // Clearing empties the storages but leaves them registered, and the selection is kept.
    if (m_nCurrentResourceID != 0) {
        CRuzaAppointmentBaseStorage* pStorage = GetStorage(m_nCurrentResourceID);
        return pStorage != NULL && pStorage->RemoveAll();
    }
    CArray<UINT, UINT> ids;
    GetResourceIDs(ids);
    // No NULL test is needed: the IDs come straight from the map, and AddStorage refuses a NULL
    // storage.
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) GetStorage(ids[i])->RemoveAll();
    return TRUE;
}

template <class QueryOne>
void CRuzaAppointmentMultiStorage::QueryStorages(XAppointmentArray& ar, QueryOne query) {
    if (m_nCurrentResourceID != 0) {
        CRuzaAppointmentBaseStorage* pStorage = GetStorage(m_nCurrentResourceID);
        if (pStorage != NULL) query(*pStorage, ar);
        return;
    }
    // Every resource in turn, appended; the whole is not sorted again.
    CArray<UINT, UINT> ids;
    GetResourceIDs(ids);
    // Each storage fills a scratch array, so results already gathered in ar survive whether or not
    // a query clears its target.
    XAppointmentArray part;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        part.RemoveAll();
        query(*GetStorage(ids[i]), part);
        ar.Append(part);
    }
}

void CRuzaAppointmentMultiStorage::Query(XAppointmentArray& ar, const COleDateTime& date1,
                                         const COleDateTime& date2) {
    // Capturing the dates by reference works because QueryStorages runs the lambda before it
    // returns.
    QueryStorages(ar, [&](CRuzaAppointmentBaseStorage& storage, XAppointmentArray& into) {
        storage.Query(into, date1, date2);
    });
}

void CRuzaAppointmentMultiStorage::QueryAll(XAppointmentArray& ar) {
    QueryStorages(ar, [](CRuzaAppointmentBaseStorage& storage, XAppointmentArray& into) { storage.QueryAll(into); });
}

BOOL CRuzaAppointmentMultiStorage::IsEmpty() const {
    if (m_nCurrentResourceID != 0) {
        CRuzaAppointmentBaseStorage* pStorage = GetStorage(m_nCurrentResourceID);
        return pStorage != NULL && pStorage->IsEmpty();
    }
    return m_mapResources.IsEmpty();
}

CRuzaAppointment* CRuzaAppointmentMultiStorage::GetRecurrence(DWORD dwRecurrenceID) const {
    if (m_nCurrentResourceID == 0) return NULL;
    CRuzaAppointmentBaseStorage* pStorage = GetStorage(m_nCurrentResourceID);
    return pStorage != NULL ? pStorage->GetRecurrence(dwRecurrenceID) : NULL;
}

BOOL CRuzaAppointmentMultiStorage::AddStorage(UINT nResourceID, CRuzaAppointmentBaseStorage* pStorage,
                                              CRuzaPlannerResourceInfo* pInfo, BOOL bAutoDelete) {
    // ID 0 is reserved for "no selection", and a duplicate is refused rather than replaced. On
    // FALSE nothing has been taken over, so the caller still owns both objects. pInfo may be NULL.
    if (nResourceID == 0 || pStorage == NULL || m_mapResources.PLookup(nResourceID) != NULL) return FALSE;
    m_mapResources.SetAt(nResourceID, new XResource(pStorage, pInfo, bAutoDelete));
    // The first storage in an empty map becomes current: adding 7 and then 9 leaves 7 selected.
    if (m_mapResources.GetCount() == 1) m_nCurrentResourceID = nResourceID;
    return TRUE;
}

BOOL CRuzaAppointmentMultiStorage::RemoveStorage(UINT nResourceID) {
    XResource* pResource = NULL;
    if (!m_mapResources.Lookup(nResourceID, pResource)) return FALSE;
    // The key goes before the object, so the map never holds a dangling pointer.
    m_mapResources.RemoveKey(nResourceID);
    delete pResource;
    // Removing the selected resource falls back to no selection, not to another resource.
    if (m_nCurrentResourceID == nResourceID) m_nCurrentResourceID = 0;
    return TRUE;
}

CRuzaAppointmentBaseStorage* CRuzaAppointmentMultiStorage::GetStorage(UINT nResourceID) const {
    XResource* pResource = NULL;
    return m_mapResources.Lookup(nResourceID, pResource) && pResource != NULL ? pResource->m_pStorage : NULL;
}

int CRuzaAppointmentMultiStorage::GetCount() const { return (int)m_mapResources.GetCount(); }

void CRuzaAppointmentMultiStorage::GetResourceIDs(CArray<UINT, UINT>& ids) const {
    ids.RemoveAll();
    for (const auto* p = m_mapResources.PGetFirstAssoc(); p != NULL; p = m_mapResources.PGetNextAssoc(p))
        ids.Add(p->key);
    // Map iteration follows hash order, hence the sort. The resulting order also decides how
    // results of an all-resources query are lined up.
    SortResourceIDs(ids, (int)ids.GetSize());
}

CRuzaPlannerResourceInfo* CRuzaAppointmentMultiStorage::GetResourceInfo(UINT nResourceID) const {
    XResource* pResource = NULL;
    return m_mapResources.Lookup(nResourceID, pResource) && pResource != NULL ? pResource->m_pInfo : NULL;
}

BOOL CRuzaAppointmentMultiStorage::SetCurrentResourceID(UINT nResourceID) {
    // Zero is accepted without a lookup because it clears the selection. An unknown ID fails and
    // leaves the current one in place.
    if (nResourceID != 0 && m_mapResources.PLookup(nResourceID) == NULL) return FALSE;
    m_nCurrentResourceID = nResourceID;
    return TRUE;
}
