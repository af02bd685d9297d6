// Stored forms of appointments, rules and recurrences: exact bytes, round
// trips, the data-version gate of the resource id, rule schemas 1 and 2.
#include "PlannerSeries.h"

#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/grid/RuzaVariantHelpers.h"
#include "ui/planner/RuzaAppointmentProperty.h"
#include "ui/planner/RuzaAppointmentPropertyList.h"
#include "ui/planner/RuzaRecurrenceRuleDaily.h"
#include "ui/planner/RuzaRecurrenceRuleMonthly.h"
#include "ui/planner/RuzaRecurrenceRuleWeekly.h"
#include "ui/planner/RuzaRecurrenceRuleYearly.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
// Copies the value's bytes as they lie in memory, so multi-byte numbers come out low byte first,
// which is the order the archive uses on Windows.
void PlannerArPut(std::vector<BYTE>& out, const void* p, size_t n) {
    const BYTE* b = static_cast<const BYTE*>(p);
    out.insert(out.end(), b, b + n);
}
void PlannerArPut32(std::vector<BYTE>& out, uint32_t v) { PlannerArPut(out, &v, 4); }
// A date takes 12 bytes: the status as a 4-byte number, then the 8-byte double. The fixed offsets
// used further down count on this size.
void PlannerArPutDate(std::vector<BYTE>& out, const COleDateTime& d) {
    PlannerArPut32(out, (uint32_t)d.m_status);
    PlannerArPut(out, &d.m_dt, 8);
}
// Builds the header MFC writes the first time a class appears in an archive: the new-class tag
// 0xFFFF, the schema, the name length and the name without a terminator. That is 6 bytes plus the
// name, so the first field of an object lies at 6 + strlen(name).
void PlannerArPutClass(std::vector<BYTE>& out, const char* name, uint16_t schema) {
    const uint16_t tag = 0xFFFF, len = (uint16_t)std::strlen(name);
    PlannerArPut(out, &tag, 2);
    PlannerArPut(out, &schema, 2);
    PlannerArPut(out, &len, 2);
    PlannerArPut(out, name, len);
}

// The caller owns the loaded object. The cast itself checks nothing; it relies on the runtime
// class handed to PlannerLoad to turn other classes away.
std::unique_ptr<CRuzaAppointment> PlannerLoadAppointment(const std::vector<BYTE>& bytes) {
    return std::unique_ptr<CRuzaAppointment>(static_cast<CRuzaAppointment*>(PlannerLoad(bytes, RUNTIME_CLASS(CRuzaAppointment))));
}
}  // namespace

// Builds the expected record by hand instead of comparing two runs of the same code. A change in
// field order or width that storing and loading share would pass a round trip but fails here.
TEST(PlannerArchive, PlainAppointmentIsStoredFieldByField) {
    CRuzaAppointment app;
    app.SetInterval(PlannerDate(2024, 3, 4, 9, 0), PlannerDate(2024, 3, 4, 9, 30));
    app.SetDescription(_T("Tea"));
    app.SetTextColor(RGB(1, 2, 3));
    app.SetResourceID(5);
    CList<int, int> images;
    images.AddTail(2);
    app.SetImages(images);
    std::vector<BYTE> expected;
    PlannerArPutClass(expected, "CRuzaAppointment", 1);
    PlannerArPutDate(expected, app.GetStart());
    PlannerArPutDate(expected, app.GetFinish());
    // MFC's form of a Unicode string: the marker FF FE FF, a one-byte length in characters (3),
    // then two bytes for each character, low byte first.
    const BYTE text[] = {0xFF, 0xFE, 0xFF, 3, 'T', 0, 'e', 0, 'a', 0};
    PlannerArPut(expected, text, sizeof text);
    PlannerArPut32(expected, 0);           // all-day
    PlannerArPut32(expected, 0xFF000000);  // background: not set
    PlannerArPut32(expected, 0xFF000000);  // duration colour
    PlannerArPut32(expected, RGB(1, 2, 3));
    PlannerArPut32(expected, 0);  // not recurring
    PlannerArPut32(expected, 5);  // resource id
    // The list takes 2 + 4 = 6 bytes for one image and ends the record. The next test cuts its
    // record by counting back from this end.
    const BYTE list[] = {1, 0, 2, 0, 0, 0};  // count as a WORD, then the index
    PlannerArPut(expected, list, sizeof list);
    const std::vector<BYTE> bytes = PlannerStore(&app);
    EXPECT_EQ(expected, bytes);
    std::unique_ptr<CRuzaAppointment> back = PlannerLoadAppointment(bytes);
    ASSERT_NE(nullptr, back);
    // Storing the loaded object again shows that no field was lost or changed on the way in,
    // including those without a check of their own.
    EXPECT_EQ(bytes, PlannerStore(back.get()));
    EXPECT_STREQ(L"9:00am", (LPCTSTR)back->GetStartTimeText());
}

TEST(PlannerArchive, OlderDataVersionsCarryNoResourceId) {
    CRuzaAppointment app;
    app.SetInterval(PlannerDate(2024, 3, 4, 9, 0), PlannerDate(2024, 3, 4, 9, 30));
    app.SetResourceID(9);
    CList<int, int> images;
    images.AddTail(6);
    app.SetImages(images);
    // With one image the record ends in a 4-byte resource id and a 6-byte list. The older form
    // therefore keeps all but the last 10 bytes and then takes the last 6 again, which drops just
    // the id.
    std::vector<BYTE> bytes = PlannerStore(&app);
    // The same record as an older version writes it: no resource id.
    std::vector<BYTE> older(bytes.begin(), bytes.end() - 10);
    older.insert(older.end(), bytes.end() - 6, bytes.end());
    // The id is absent at 9.0 and present from 10.0 on. The pair -1, -1 stands for a workspace
    // that has read no version, and counts as current rather than as older than 9.
    struct Case {
        int major, minor;
        bool readsId;
    } cases[] = {{9, 0, false}, {-1, -1, true}, {10, 0, true}, {11, 5, true}};
    for (const Case& c : cases) {
        // Constructing a workspace makes it the current one, as the assertion below confirms, and
        // loading takes the version from there. A new one for each case keeps the versions apart.
        CRuzaAppWorkspace workspace;
        workspace.m_nMajorVersion = c.major;
        workspace.m_nMinorVersion = c.minor;
        ASSERT_EQ(&workspace, GetAppWorkspace());
        std::unique_ptr<CRuzaAppointment> back = PlannerLoadAppointment(c.readsId ? bytes : older);
        ASSERT_NE(nullptr, back);
        // A record without the id leaves it at 0, although the stored appointment had 9.
        EXPECT_EQ(c.readsId ? 9u : 0u, back->GetResourceID());
        // The list follows the id, so it shows whether the gate took the right number of bytes.
        // Reading an id that is not there would swallow the count and half of the image index.
        ASSERT_EQ(1, back->GetImages().GetCount());
        EXPECT_EQ(6, back->GetImages().GetHead());
    }
    // Without a workspace the id is read; written back it is always there.
    std::unique_ptr<CRuzaAppointment> back = PlannerLoadAppointment(bytes);
    EXPECT_EQ(9u, back->GetResourceID());
    // Had the id been left out on writing, the result would be 4 bytes shorter.
    EXPECT_EQ(bytes.size(), PlannerStore(back.get()).size());
}

TEST(PlannerArchive, RecordsReadBackWholeWhenNoDataVersionWasRead) {
    // A workspace that read no data version (-1) holds the records this
    // program writes: the resource id is there and is read.
    CRuzaAppointment plain;
    plain.SetInterval(PlannerDate(2024, 3, 4, 9, 0), PlannerDate(2024, 3, 4, 9, 30));
    plain.SetDescription(_T("Tea"));
    plain.SetResourceID(5);
    CList<int, int> images;
    images.AddTail(2);
    images.AddTail(4);
    plain.SetImages(images);
    CRuzaAppointment allDay;
    allDay.SetInterval(PlannerDate(2024, 3, 5), PlannerDate(2024, 3, 6));
    allDay.SetAllDay(TRUE);
    allDay.SetBackgroundColor(RGB(10, 20, 30));
    allDay.SetResourceID(0x1234);
    // Serves only as the source of the occurrence below and is not stored itself. It is declared
    // first, so it outlives its clone.
    CRuzaAppointment master;
    master.SetInterval(PlannerDate(2014, 1, 1, 9, 0), PlannerDate(2014, 1, 1, 10, 30));
    master.SetRecurrenceID(7);
    master.SetResourceID(3);
    master.SetImages(images);
    std::unique_ptr<CRuzaAppointment> occurrence(CRuzaAppointment::CreateRecurrenceClone(&master, PlannerDate(2014, 6, 11)));
    ASSERT_NE(nullptr, occurrence);
    // Without this the exception flag might be FALSE in all three records, and the comparison
    // below would not notice if it were lost.
    occurrence->SetRecurrenceException(TRUE);
    struct Case {
        const char* name;
        const CRuzaAppointment* app;
    } cases[] = {{"plain", &plain}, {"all day", &allDay}, {"occurrence", occurrence.get()}};
    // The current workspace and its auto-delete setting are kept together, because both are handed
    // back at the end. Clearing the pointer lets the local workspace become the current one.
    CRuzaAppWorkspace* const pOld = GetAppWorkspace();
    const BOOL bOldAuto = IsAppWorkspaceAutoDeleted();
    SetAppWorkspace(nullptr);
    {
        CRuzaAppWorkspace workspace;
        ASSERT_EQ(&workspace, GetAppWorkspace());
        ASSERT_EQ(-1, workspace.GetDataVersion());
        for (const Case& c : cases) {
            const std::vector<BYTE> bytes = PlannerStore(c.app);
            std::unique_ptr<CRuzaAppointment> back;
            try {
                back = PlannerLoadAppointment(bytes);
            } catch (CArchiveException* e) {
                // MFC throws its exceptions by pointer, so the handler has to free them. The
                // pointer "back" stays null, which the check below turns into a failure with the
                // case's name while the other cases still run.
                e->Delete();
            }
            if (back == nullptr) {
                ADD_FAILURE() << c.name << ": the record did not read back";
                continue;
            }
            EXPECT_EQ(c.app->GetResourceID(), back->GetResourceID()) << c.name;
            EXPECT_EQ(c.app->GetImages().GetCount(), back->GetImages().GetCount()) << c.name;
            EXPECT_EQ(c.app->IsRecurrenceException(), back->IsRecurrenceException()) << c.name;
            EXPECT_EQ(bytes, PlannerStore(back.get())) << c.name;
        }
    }
    // Comes after the inner block, so the local workspace is already destroyed when the former one
    // is put back.
    SetAppWorkspace(pOld, bOldAuto);
}

// Takes each kind of rule through both schemas. The schema 1 record is cut from the schema 2
// bytes, so the two differ in nothing but the schema number and the rule id.
TEST(PlannerArchive, RulesOfEachKindRoundTripAndSchemaOneHasNoRuleId) {
    CRuzaRecurrenceRuleDaily daily;
    daily.SetType(1);
    CRuzaRecurrenceRuleWeekly weekly;
    weekly.SetDays(CRuzaRecurrenceRuleWeekly::Monday | CRuzaRecurrenceRuleWeekly::Wednesday |
                   CRuzaRecurrenceRuleWeekly::Friday | CRuzaRecurrenceRuleWeekly::Sunday);
    weekly.SetSpanWeeks(2);
    CRuzaRecurrenceRuleMonthly monthly;
    monthly.SetType(1);
    monthly.SetDayType(4);
    CRuzaRecurrenceRuleYearly yearly;
    yearly.SetMonth(2);
    yearly.SetDay(29);
    CRuzaRecurrenceBaseRule* rules[] = {&daily, &weekly, &monthly, &yearly};
    // These are the ids the kinds take by themselves, in the order of the array above. Using them
    // lets one value serve for the stored id and for the one a schema 1 record falls back to.
    const DWORD ids[] = {1, 2, 3, 4};
    for (int i = 0; i < 4; ++i) {
        CRuzaRecurrenceBaseRule* rule = rules[i];
        rule->SetDateStart(PlannerDate(2024, 2, 29));
        // The two offsets lie 25 hours apart, from 8:00 to 9:00 on the next day, so the round trip
        // also covers an interval longer than a day.
        rule->SetTimeInterval(COleDateTimeSpan(0, 8, 0, 0), COleDateTimeSpan(1, 9, 0, 0));
        rule->SetLimitType(2);
        rule->SetLimitDate(PlannerDate(2030, 1, 1));
        rule->SetRuleID(ids[i]);
        const std::vector<BYTE> bytes = PlannerStore(rule);
        std::unique_ptr<CObject> back(PlannerLoad(bytes, RUNTIME_CLASS(CRuzaRecurrenceBaseRule)));
        ASSERT_NE(nullptr, back);
        auto* loaded = static_cast<CRuzaRecurrenceBaseRule*>(back.get());
        EXPECT_TRUE(loaded->IsEqual(*rule));
        EXPECT_EQ(bytes, PlannerStore(loaded));
        // Schema 1: the same record without the rule id, which the kind
        // then takes as its own.
        std::vector<BYTE> one(bytes);
        const size_t nameLen = std::strlen(rule->GetRuntimeClass()->m_lpszClassName);
        // The schema follows the 2-byte class tag, so index 2 is its low byte. The high byte is
        // already 0.
        one[2] = 1;
        // The id lies behind 56 bytes of fields that have the same size for all four kinds; only
        // the name length varies. For CRuzaRecurrenceRuleDaily, 24 characters long, the id starts
        // at 6 + 24 + 56 = 86 and takes bytes 86 to 89.
        const size_t idAt = 6 + nameLen + 12 + 12 + 12 + 4 + 12 + 4;
        one.erase(one.begin() + idAt, one.begin() + idAt + 4);
        rule->SetRuleID(0);
        std::unique_ptr<CObject> old(PlannerLoad(one, RUNTIME_CLASS(CRuzaRecurrenceBaseRule)));
        ASSERT_NE(nullptr, old);
        EXPECT_EQ(ids[i], static_cast<CRuzaRecurrenceBaseRule*>(old.get())->GetRuleID());
        // The original gets its kind's id back first, so that both sides of the comparison carry
        // the same one.
        rule->SetRuleID(ids[i]);
        EXPECT_TRUE(static_cast<CRuzaRecurrenceBaseRule*>(old.get())->IsEqual(*rule));
    }
}

TEST(PlannerArchive, MasterWithBothExceptionKindsRoundTrips) {
    CRuzaRecurrenceRuleDaily rule;
    rule.SetDateStart(PlannerDate(2024, 3, 4));
    rule.SetLimitType(1);
    rule.SetLimitCount(20);
    rule.SetRuleID(1);  // a loaded rule without id takes its kind's id
    std::unique_ptr<CRuzaAppointment> master = PlannerMakeMaster(rule, COleDateTimeSpan(0, 9, 0, 0), COleDateTimeSpan(0, 10, 0, 0), 4);
    CRuzaRecurrence* rec = master->GetRecurrence();
    CRuzaAppointmentPropertyList none;
    // A deleted occurrence needs only its date, so the property list may be empty.
    rec->SetException(PlannerDate(2024, 3, 6), none, TRUE);
    // The clone is a working copy. Its edits reach the series only through the property list that
    // GetProperties fills and SetException records for that date.
    std::unique_ptr<CRuzaAppointment> occ(rec->CreateClone(PlannerDate(2024, 3, 7)));
    occ->SetDescription(_T("other room"));
    occ->SetInterval(PlannerDate(2024, 3, 7, 11, 0), PlannerDate(2024, 3, 7, 12, 0));
    CRuzaAppointmentPropertyList props;
    occ->GetProperties(props);
    rec->SetException(PlannerDate(2024, 3, 7), props, FALSE);
    const std::vector<BYTE> bytes = PlannerStore(master.get());
    std::unique_ptr<CRuzaAppointment> back = PlannerLoadAppointment(bytes);
    ASSERT_NE(nullptr, back);
    EXPECT_EQ(0u, back->GetRecurrenceID());  // the storage gives the id
    EXPECT_TRUE(OleDateTimeEquals(master->GetStart(), back->GetStart()));
    CRuzaRecurrence* loaded = back->GetRecurrence();
    ASSERT_NE(nullptr, loaded);
    // The loaded recurrence must point at the appointment it was read with, not at the one that
    // was stored.
    EXPECT_EQ(back.get(), loaded->GetAppointment());
    ASSERT_NE(nullptr, loaded->GetException(PlannerDate(2024, 3, 6)));
    EXPECT_TRUE(loaded->GetException(PlannerDate(2024, 3, 6))->m_bDeleted);
    auto* changed = loaded->GetException(PlannerDate(2024, 3, 7));
    ASSERT_NE(nullptr, changed);
    EXPECT_TRUE(changed->m_Properties.IsEqual(rec->GetException(PlannerDate(2024, 3, 7))->m_Properties));
    // Given its id again, it is stored as it was read.
    back->SetRecurrenceID(4);
    const std::vector<BYTE> again = PlannerStore(back.get());
    EXPECT_EQ(bytes, again);
    // Names the offset of the first difference, which can then be matched to a field. It stops at
    // the shorter record; a difference in length alone is caught by the comparison above.
    for (size_t i = 0; i < bytes.size() && i < again.size(); ++i)
        if (bytes[i] != again[i]) {
            ADD_FAILURE() << "first difference at " << i << " of " << bytes.size() << " / " << again.size();
            break;
        }
    PlannerOccurrences a, b;
    rec->Query(a.items, PlannerDate(2024, 3, 1), PlannerDate(2024, 3, 31));
    loaded->Query(b.items, PlannerDate(2024, 3, 1), PlannerDate(2024, 3, 31));
    ASSERT_EQ(a.Count(), b.Count());
    // The rule gives 20 occurrences. The deleted one of March 6 still uses up its place in the
    // limit, and the changed one of March 7 still occurs, so 20 - 1 = 19 remain.
    EXPECT_EQ(19, a.Count());
}
