// The storage split by resource: registering resources, the current one,
// and appointments routed by their resource id.
#include "PlannerStorageSupport.h"

#include "ui/planner/RuzaAppointmentMultiStorage.h"
#include "ui/planner/RuzaAppointmentStorage.h"
#include "ui/planner/RuzaPlannerResourceInfo.h"

#include <gtest/gtest.h>

namespace {
// The destructor counts in s_nDeleted, so a test can tell whether the multi storage deleted an
// info handed to it. The counter is static and outlives each test, so a test that reads it has to
// set it to zero first.
class PlannerMultiInfo : public CRuzaPlannerResourceInfo {
public:
    explicit PlannerMultiInfo(LPCTSTR text) : m_strText(text) {}
    ~PlannerMultiInfo() override { ++s_nDeleted; }
    CString GetDescription() const override { return m_strText; }
    COleDateTime GetWorkStart() const override { return COleDateTime(0, 0, 0, 8, 0, 0); }
    COleDateTime GetWorkEnd() const override { return COleDateTime(0, 0, 0, 17, 0, 0); }
    static int s_nDeleted;

private:
    CString m_strText;
};
int PlannerMultiInfo::s_nDeleted = 0;

// A storage that counts its destruction.
class PlannerMultiCountedStorage : public CRuzaAppointmentStorage {
public:
    ~PlannerMultiCountedStorage() override { ++s_nDeleted; }
    static int s_nDeleted;
};
int PlannerMultiCountedStorage::s_nDeleted = 0;

// Returns the ids in the order GetResourceIDs delivers them, without sorting, so a comparison with
// the result checks the order too. The 999 put in beforehand would turn up in the result if the
// array were appended to.
std::vector<UINT> PlannerMultiIds(const CRuzaAppointmentMultiStorage& multi) {
    CArray<UINT, UINT> ids;
    ids.Add(999);  // emptied first
    multi.GetResourceIDs(ids);
    return std::vector<UINT>(ids.GetData(), ids.GetData() + ids.GetSize());
}
}  // namespace

TEST(PlannerMultiStorage, ResourcesAreRegisteredOnceAndTheFirstBecomesCurrent) {
    CRuzaAppointmentMultiStorage multi;
    EXPECT_TRUE(multi.IsEmpty()) << "no resource at all";
    // Lives on the stack, so it is registered with FALSE as the last argument and must not be
    // deleted by multi. It is declared after multi and destroyed before it; the RemoveStorage(12)
    // below takes it out in time, otherwise multi would still hold a dangling pointer in its
    // destructor.
    CRuzaAppointmentStorage kept;
    // The calls expected to fail pass kept or NULL and not a new object, so a refusal leaves
    // nothing behind without an owner.
    EXPECT_FALSE(multi.AddStorage(0, &kept, NULL, FALSE)) << "id 0";
    EXPECT_FALSE(multi.AddStorage(4, NULL, NULL, FALSE)) << "no storage";
    EXPECT_TRUE(multi.AddStorage(30, new CRuzaAppointmentStorage, new PlannerMultiInfo(_T("thirty")), TRUE));
    EXPECT_EQ(30u, multi.GetCurrentResourceID());
    EXPECT_FALSE(multi.AddStorage(30, &kept, NULL, FALSE)) << "taken id";
    EXPECT_TRUE(multi.AddStorage(5, new CRuzaAppointmentStorage, NULL, TRUE));
    EXPECT_TRUE(multi.AddStorage(12, &kept, NULL, FALSE));
    EXPECT_EQ(30u, multi.GetCurrentResourceID()) << "only the first becomes current";
    EXPECT_EQ(3, multi.GetCount());
    // Registered as 30, 5, 12 and listed as 5, 12, 30: the order is ascending by id, not that of
    // registration.
    EXPECT_EQ((std::vector<UINT>{5, 12, 30}), PlannerMultiIds(multi));
    EXPECT_EQ(&kept, multi.GetStorage(12));
    EXPECT_EQ(nullptr, multi.GetStorage(13));
    ASSERT_NE(nullptr, multi.GetResourceInfo(30));
    EXPECT_EQ(CString(_T("thirty")), multi.GetResourceInfo(30)->GetDescription());
    EXPECT_EQ(nullptr, multi.GetResourceInfo(5));

    EXPECT_FALSE(multi.SetCurrentResourceID(7));
    EXPECT_EQ(30u, multi.GetCurrentResourceID()) << "a refused id leaves the current one";
    EXPECT_TRUE(multi.SetCurrentResourceID(12));
    EXPECT_TRUE(multi.RemoveStorage(12));
    EXPECT_EQ(0u, multi.GetCurrentResourceID()) << "the current one removed";
    EXPECT_FALSE(multi.RemoveStorage(12));
    // AddStorage refuses id 0, yet it is valid here: it selects no single resource, and queries
    // then cover all of them.
    EXPECT_TRUE(multi.SetCurrentResourceID(0));
}

TEST(PlannerMultiStorage, RemovingAResourceDeletesWhatItOwns) {
    PlannerMultiInfo::s_nDeleted = 0;
    PlannerMultiCountedStorage::s_nDeleted = 0;
    PlannerMultiCountedStorage* notOwned = new PlannerMultiCountedStorage;
    PlannerMultiInfo* notOwnedInfo = new PlannerMultiInfo(_T("n"));
    {
        CRuzaAppointmentMultiStorage multi;
        ASSERT_TRUE(multi.AddStorage(1, new PlannerMultiCountedStorage, new PlannerMultiInfo(_T("a")), TRUE));
        // The one flag decides for the storage and the info together: with FALSE both stay the
        // caller's, which is why the test deletes them itself at the end.
        ASSERT_TRUE(multi.AddStorage(2, notOwned, notOwnedInfo, FALSE));
        ASSERT_TRUE(multi.AddStorage(3, new PlannerMultiCountedStorage, NULL, TRUE));
        EXPECT_TRUE(multi.RemoveStorage(1));
        EXPECT_EQ(1, PlannerMultiCountedStorage::s_nDeleted);
        EXPECT_EQ(1, PlannerMultiInfo::s_nDeleted);
    }
    // RemoveStorage(1) made the count 1, and leaving the scope deletes storage 3, which makes it
    // 2. Storage 2 is not counted because multi does not own it, and the info count stays at 1
    // because resource 3 has no info.
    EXPECT_EQ(2, PlannerMultiCountedStorage::s_nDeleted) << "the destructor removes the rest";
    EXPECT_EQ(1, PlannerMultiInfo::s_nDeleted);
    delete notOwned;
    delete notOwnedInfo;
}

TEST(PlannerMultiStorage, AppointmentsGoToTheirResourceOrTheCurrentOne) {
    CRuzaAppointmentMultiStorage multi;
    // Id 2 is registered before id 1 so that the current resource is not the lowest id; a mix-up
    // of the two would show in the checks below.
    ASSERT_TRUE(multi.AddStorage(2, new CRuzaAppointmentStorage, NULL, TRUE));
    ASSERT_TRUE(multi.AddStorage(1, new CRuzaAppointmentStorage, NULL, TRUE));
    // Current is 2.
    CRuzaAppointment* noId = new CRuzaAppointment;
    noId->SetInterval(PlannerDate(2024, 5, 7, 9), PlannerDate(2024, 5, 7, 10));
    ASSERT_TRUE(multi.Add(noId));
    // Add writes the current id into the appointment itself, besides choosing the storage by it.
    EXPECT_EQ(2u, noId->GetResourceID());
    CRuzaAppointment* one = new CRuzaAppointment;
    one->SetInterval(PlannerDate(2024, 5, 7, 8), PlannerDate(2024, 5, 7, 9));
    one->SetResourceID(1);
    ASSERT_TRUE(multi.Add(one));
    // Held by a unique_ptr because a refused Add leaves the appointment with the caller.
    std::unique_ptr<CRuzaAppointment> stranger(new CRuzaAppointment);
    stranger->SetResourceID(9);
    EXPECT_FALSE(multi.Add(stranger.get())) << "a resource without storage";
    EXPECT_FALSE(multi.Remove(stranger.get()));
    EXPECT_FALSE(multi.Update(stranger.get(), COleDateTime(0.0), TRUE));

    PlannerAppArray ar;
    multi.Query(ar, PlannerDate(2024, 5, 7), PlannerDate(2024, 5, 7));
    ASSERT_EQ(1, ar.GetSize());
    EXPECT_EQ(noId, ar[0]) << "the current resource only";

    // All resources: each resource's answer in ascending id order, appended
    // to what ar held and not sorted again (kept).
    ASSERT_TRUE(multi.SetCurrentResourceID(0));
    ar.RemoveAll();
    multi.Query(ar, PlannerDate(2024, 5, 7), PlannerDate(2024, 5, 7));
    ASSERT_EQ(2, ar.GetSize());
    EXPECT_EQ(one, ar[0]);
    EXPECT_EQ(noId, ar[1]);
    multi.Query(ar, PlannerDate(2024, 5, 7), PlannerDate(2024, 5, 7));
    // The second query adds the same two appointments again, 2 + 2 = 4; duplicates are not
    // dropped, so a caller who wants a fresh answer empties ar first.
    EXPECT_EQ(4, ar.GetSize()) << "ar is not emptied";
    ar.RemoveAll();
    multi.QueryAll(ar);
    EXPECT_EQ(2, ar.GetSize());
    EXPECT_FALSE(multi.IsEmpty());

    // Without a current resource an appointment without id has nowhere to go.
    std::unique_ptr<CRuzaAppointment> nowhere(new CRuzaAppointment);
    EXPECT_FALSE(multi.Add(nowhere.get()));
    EXPECT_EQ(nullptr, multi.GetRecurrence(1)) << "masters are asked of the current resource";

    CRuzaAppointment* master = PlannerNewDailyMaster(PlannerDate(2024, 5, 1));
    master->SetResourceID(1);
    // The master's own id routes it although no resource is current. Finding it by its recurrence
    // id works only once resource 1 has been made current.
    ASSERT_TRUE(multi.Add(master));
    ASSERT_TRUE(multi.SetCurrentResourceID(1));
    EXPECT_EQ(master, multi.GetRecurrence(master->GetRecurrenceID()));

    ASSERT_TRUE(multi.SetCurrentResourceID(2));
    // noId was the one appointment in storage 2, so IsEmpty turns true although resource 1 still
    // holds two, one and the master.
    EXPECT_TRUE(multi.Remove(noId));
    EXPECT_TRUE(multi.IsEmpty()) << "the current resource's storage";
    EXPECT_TRUE(multi.RemoveAll());
    ASSERT_TRUE(multi.SetCurrentResourceID(0));
    // With 0 current the call reaches each storage, so the appointments of resource 1 go as well
    // and QueryAll finds nothing.
    EXPECT_TRUE(multi.RemoveAll());
    ar.RemoveAll();
    multi.QueryAll(ar);
    EXPECT_EQ(0, ar.GetSize());
}

TEST(PlannerMultiStorage, NullArgumentsAreRefused) {
    CRuzaAppointmentMultiStorage multi;
    // A resource is registered and current, so the refusals below come from the NULL and not from
    // a missing place to put the appointment.
    ASSERT_TRUE(multi.AddStorage(1, new CRuzaAppointmentStorage, NULL, TRUE));
    EXPECT_FALSE(multi.Add(NULL));
    EXPECT_FALSE(multi.Remove(NULL));
    EXPECT_FALSE(multi.Update(NULL, COleDateTime(0.0), TRUE));
    EXPECT_TRUE(multi.IsKindOf(RUNTIME_CLASS(CRuzaAppointmentBaseMultiStorage)));
    EXPECT_FALSE(CRuzaAppointmentStorage().IsKindOf(RUNTIME_CLASS(CRuzaAppointmentBaseMultiStorage)));
}
