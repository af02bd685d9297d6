// Damaged and hostile archives: every one is refused with the archive
// exception (nothing half-attached), or read in the mended, safe way.
#include "PlannerSeries.h"

#include "ui/grid/RuzaVariantHelpers.h"
#include "ui/planner/RuzaAppointmentProperty.h"
#include "ui/planner/RuzaAppointmentPropertyImages.h"
#include "ui/planner/RuzaAppointmentPropertyList.h"
#include "ui/planner/RuzaRecurrenceRuleDaily.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <functional>

namespace {
// Writes a recurrence record of its own making under the recurrence's
// class name, to build records the planner itself never writes.
class PlannerCraftedRecurrence : public CRuzaRecurrence {
public:
    explicit PlannerCraftedRecurrence(std::function<void(CArchive&)> body) : m_body(std::move(body)) {}
    // The archive takes the class name and schema from here. Returning the base class makes the
    // loader create a real CRuzaRecurrence, whose own Serialize then reads what the body wrote.
    CRuntimeClass* GetRuntimeClass() const override { return RUNTIME_CLASS(CRuzaRecurrence); }
    // Does not call the base class, so the body must write the whole record in the order
    // CRuzaRecurrence reads it: the rule, the exception count, then the exceptions.
    void Serialize(CArchive& ar) override { m_body(ar); }

private:
    std::function<void(CArchive&)> m_body;
};

// A recurrence of a daily rule with one exception whose list is given.
std::vector<BYTE> PlannerRecurrenceWithList(CRuzaAppointmentPropertyList* list, bool nullRule = false) {
    // A null list gives a record with a count of 0 and nothing after it. The caller keeps its
    // list; it is only written here.
    CRuzaRecurrenceRuleDaily rule;
    rule.SetDateStart(PlannerDate(2024, 3, 4));
    // Capturing by reference is enough, because the body runs inside PlannerStore, before the rule
    // and the arguments go out of scope.
    PlannerCraftedRecurrence crafted([&](CArchive& ar) {
        ar.WriteObject(nullRule ? nullptr : &rule);
        ar << (LONG)(list != nullptr ? 1 : 0);
        if (list != nullptr) {
            ar << PlannerDate(2024, 3, 5) << PlannerDate(2024, 3, 5, 9, 0) << PlannerDate(2024, 3, 5, 10, 0) << (LONG)0;
            ar.WriteObject(list);
        }
    });
    return PlannerStore(&crafted);
}

// Gathers many kinds of stored object in one record: a rule, images, a deleted exception and a
// changed one with its property list. Cutting or altering it thus reaches the nested readers as
// well as the appointment's own fields.
std::vector<BYTE> PlannerSampleMaster() {
    CRuzaRecurrenceRuleDaily rule;
    rule.SetDateStart(PlannerDate(2024, 3, 4));
    rule.SetRuleID(1);
    std::unique_ptr<CRuzaAppointment> master =
        PlannerMakeMaster(rule, COleDateTimeSpan(0, 9, 0, 0), COleDateTimeSpan(0, 10, 0, 0), 3);
    CList<int, int> images;
    images.AddTail(1);
    images.AddTail(2);
    master->SetImages(images);
    CRuzaAppointmentPropertyList none;
    master->GetRecurrence()->SetException(PlannerDate(2024, 3, 6), none, TRUE);
    std::unique_ptr<CRuzaAppointment> occ(master->GetRecurrence()->CreateClone(PlannerDate(2024, 3, 7)));
    occ->SetDescription(_T("moved"));
    // The master has two images, so an empty list makes this occurrence differ from it in its
    // images too.
    occ->SetImages(CList<int, int>());
    CRuzaAppointmentPropertyList props;
    occ->GetProperties(props);
    master->GetRecurrence()->SetException(PlannerDate(2024, 3, 7), props, FALSE);
    return PlannerStore(master.get());
}

// Returns the offset of the first match, or npos. Callers rely on getting the first one, since one
// class name can be the beginning of another. The loop bound keeps the comparison inside the data,
// also when the text is longer than the data.
size_t PlannerFind(const std::vector<BYTE>& bytes, const char* text) {
    const size_t n = std::strlen(text);
    for (size_t i = 0; i + n <= bytes.size(); ++i)
        if (std::memcmp(&bytes[i], text, n) == 0) return i;
    return std::string::npos;
}
}  // namespace

TEST(PlannerBadArchive, EmptyAndEveryCutOfASampleAreRefused) {
    // With no bytes at all not even the class tag can be read.
    EXPECT_TRUE(PlannerLoadFails({}, RUNTIME_CLASS(CRuzaAppointment)));
    const std::vector<BYTE> sample = PlannerSampleMaster();
    // PLANNER_FUZZ_SEEDS names a folder to write the fuzz target's seeds to.
    if (const char* folder = std::getenv("PLANNER_FUZZ_SEEDS")) {
        CRuzaAppointment plain;
        plain.SetInterval(PlannerDate(2024, 3, 4, 9, 0), PlannerDate(2024, 3, 4, 9, 30));
        plain.SetDescription(_T("Tea"));
        const std::vector<BYTE> seeds[] = {sample, PlannerStore(&plain)};
        const char* names[] = {"master", "plain"};
        for (int i = 0; i < 2; ++i) {
            FILE* f = std::fopen((std::string(folder) + "/" + names[i]).c_str(), "wb");
            // The folder has to exist already, as fopen creates only the file.
            ASSERT_NE(nullptr, f);
            std::fwrite(seeds[i].data(), 1, seeds[i].size(), f);
            std::fclose(f);
        }
    }
    // The whole sample has to load, or the refusals below would prove nothing about the cuts.
    ASSERT_FALSE(PlannerLoadFails(sample, RUNTIME_CLASS(CRuzaAppointment)));
    // Tries each length from 0 to one byte short of the whole. The last field has to be complete
    // as well, so losing only the final byte is still an error.
    for (size_t n = 0; n < sample.size(); ++n) {
        std::vector<BYTE> cut(sample.begin(), sample.begin() + n);
        EXPECT_TRUE(PlannerLoadFails(cut, RUNTIME_CLASS(CRuzaAppointment))) << "cut at " << n;
    }
}

// Overwrites counts in otherwise sound records, so that the count is the only thing wrong with
// them.
TEST(PlannerBadArchive, CountsBeyondTheDataAreRefusedAndNothingIsSizedFromThem) {
    CRuzaAppointmentPropertyList list;
    list.Add(2, new CRuzaAppointmentProperty(CString(_T("x"))));
    CList<int, int> indexes;
    indexes.AddTail(3);
    CRuzaAppointmentPropertyImages images(indexes);
    CRuzaAppointment plain;
    // Each counted field: the record, and where its 4-byte count lies.
    struct Field {
        const char* what;
        std::vector<BYTE> bytes;
        size_t at;
        const CRuntimeClass* cls;
    } fields[] = {
        {"property list", PlannerStore(&list), 6 + std::strlen("CRuzaAppointmentPropertyList"), RUNTIME_CLASS(CRuzaAppointmentPropertyList)},
        {"images", PlannerStore(&images), 6 + std::strlen("CRuzaAppointmentPropertyImages"), RUNTIME_CLASS(CRuzaAppointmentPropertyImages)},
        {"exceptions", PlannerRecurrenceWithList(&list), 0, RUNTIME_CLASS(CRuzaRecurrence)},
    };
    // The exception count follows the rule object.
    CRuzaRecurrenceRuleDaily rule;
    rule.SetDateStart(PlannerDate(2024, 3, 4));
    // The rule stored alone has the same size as inside the recurrence, because in both archives
    // it is the first object of its class and carries the full class header. The count thus lies
    // at 6 + 15 plus the size of that rule record.
    fields[2].at = 6 + std::strlen("CRuzaRecurrence") + PlannerStore(&rule).size();
    for (Field& f : fields) {
        // Taken as a signed LONG, the first value is -1 and the second is the largest positive
        // number. A check of the upper bound alone would let the first one through.
        for (uint32_t count : {0xFFFFFFFFu, 0x7FFFFFFFu}) {
            std::vector<BYTE> bytes = f.bytes;
            PlannerPut32(bytes, f.at, count);
            EXPECT_TRUE(PlannerLoadFails(bytes, f.cls)) << f.what << " " << count;
        }
        // A count of 0 reads nothing more: the record loads empty or fails.
        std::vector<BYTE> zero = f.bytes;
        PlannerPut32(zero, f.at, 0);
        // Both outcomes are accepted here, an object or the archive exception. A null result is
        // not.
        try {
            std::unique_ptr<CObject> p(PlannerLoad(zero, f.cls));
            EXPECT_NE(nullptr, p) << f.what;
        } catch (CArchiveException* e) {
            e->Delete();
        }
    }
    // The appointment's image list: its count in the archive's count form.
    std::vector<BYTE> bytes = PlannerStore(&plain);
    // An appointment without images ends in a count of 0 stored as one WORD. Removing these 2
    // bytes makes room for another count in the same place.
    bytes.resize(bytes.size() - 2);
    // In MFC's count form the WORD 0xFFFF announces that a 4-byte count follows. Here that count
    // is FF FF FF 7F, which reads as 0x7FFFFFFF.
    const BYTE huge[] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
    bytes.insert(bytes.end(), huge, huge + sizeof huge);
    EXPECT_TRUE(PlannerLoadFails(bytes, RUNTIME_CLASS(CRuzaAppointment)));
}

TEST(PlannerBadArchive, ForeignAndUnknownClassesAndNewerRuleSchemas) {
    const std::vector<BYTE> sample = PlannerSampleMaster();
    // An unknown class name.
    std::vector<BYTE> unknown = sample;
    // The name is also the beginning of the rule's class name, but the recurrence is written
    // before its rule, so the first match is the right one.
    const size_t rec = PlannerFind(unknown, "CRuzaRecurrence");
    ASSERT_NE(std::string::npos, rec);
    // Turns the name into CRuzaXecurrence. The length stays the same, so the fields behind it keep
    // their places and only the class lookup can fail.
    unknown[rec + 5] = 'X';
    EXPECT_TRUE(PlannerLoadFails(unknown, RUNTIME_CLASS(CRuzaAppointment)));
    // A known class where another is required.
    CRuzaAppointmentPropertyList list;
    EXPECT_TRUE(PlannerLoadFails(PlannerStore(&list), RUNTIME_CLASS(CRuzaAppointment)));
    // The property is a well-formed object of a known class, and the exception count is 0, so its
    // standing in the rule's place is the only fault in the record.
    PlannerCraftedRecurrence foreignRule([](CArchive& ar) {
        CRuzaAppointmentProperty notARule(1L);
        ar.WriteObject(&notARule);
        ar << (LONG)0;
    });
    EXPECT_TRUE(PlannerLoadFails(PlannerStore(&foreignRule), RUNTIME_CLASS(CRuzaRecurrence)));
    // Rule schema 3: a form this program does not know.
    std::vector<BYTE> newer = sample;
    const size_t ruleName = PlannerFind(newer, "CRuzaRecurrenceRuleDaily");
    ASSERT_NE(std::string::npos, ruleName);
    // The schema and the name length, 2 bytes each, stand right before the name, so the low byte
    // of the schema lies 4 bytes ahead of it.
    newer[ruleName - 4] = 3;
    EXPECT_TRUE(PlannerLoadFails(newer, RUNTIME_CLASS(CRuzaAppointment)));
}

TEST(PlannerBadArchive, ExceptionValuesThatWouldNotConvertAreRefused) {
    CList<int, int> indexes;
    indexes.AddTail(1);
    // Each property is readable by itself; it is the pairing with the id that is wrong. The cases
    // go both ways, with a plain value where images belong and images where a plain value belongs.
    struct Case {
        const char* what;
        DWORD id;
        CRuzaAppointmentBaseProperty* property;
    } cases[] = {
        {"text under a date id", 0, new CRuzaAppointmentProperty(CString(_T("noon")))},
        {"value under the images id", 6, new CRuzaAppointmentProperty(5L)},
        {"images under a value id", 2, new CRuzaAppointmentPropertyImages(indexes)},
        {"text under a colour id", 3, new CRuzaAppointmentProperty(CString(_T("red")))},
        {"base property under a value id", 7, new CRuzaAppointmentBaseProperty},
    };
    for (Case& c : cases) {
        CRuzaAppointmentPropertyList list;
        // The list takes over the property made with new. A fresh list for each case keeps one bad
        // entry from hiding another.
        list.Add(c.id, c.property);
        EXPECT_TRUE(PlannerLoadFails(PlannerRecurrenceWithList(&list), RUNTIME_CLASS(CRuzaRecurrence))) << c.what;
    }
    // Sound values of every id load.
    CRuzaAppointmentPropertyList good;
    // The control for the cases above: the same crafted record loads with properties taken from an
    // appointment, so the refusals come from the values and not from the way the record is built.
    CRuzaAppointment app;
    app.GetProperties(good);
    EXPECT_FALSE(PlannerLoadFails(PlannerRecurrenceWithList(&good), RUNTIME_CLASS(CRuzaRecurrence)));
}

TEST(PlannerBadArchive, UnknownVariantTypeIsAnArchiveError) {
    CRuzaAppointmentProperty value(7L);
    std::vector<BYTE> bytes = PlannerStore(&value);
    // The variant's type follows the class header directly, at 6 + 24 = 30. A long is stored as
    // type 3 (VT_I4), and only the low byte needs changing.
    const size_t type = 6 + std::strlen("CRuzaAppointmentProperty");
    bytes[type] = 0x24;  // VT_RECORD: no stored form
    EXPECT_TRUE(PlannerLoadFails(bytes, RUNTIME_CLASS(CRuzaAppointmentProperty)));
    CRuzaAppointmentPropertyList list;
    list.Add(4, new CRuzaAppointmentProperty(7L));
    std::vector<BYTE> inList = PlannerRecurrenceWithList(&list);
    // The \x03 is the low byte of the VT_I4 type behind the name. It keeps the search from
    // stopping at CRuzaAppointmentPropertyList, which begins with the same text and comes earlier.
    const size_t name = PlannerFind(inList, "CRuzaAppointmentProperty\x03");
    ASSERT_NE(std::string::npos, name);
    inList[name + std::strlen("CRuzaAppointmentProperty")] = 0x24;
    // The same error has to come out through the property list and the recurrence around the
    // value.
    EXPECT_TRUE(PlannerLoadFails(inList, RUNTIME_CLASS(CRuzaRecurrence)));
}

TEST(PlannerBadArchive, IdsAndDatesReadTwiceKeepTheLaterEntry) {
    PlannerCraftedRecurrence twice([](CArchive& ar) {
        // A null object in the rule's place is accepted; it makes GetRule return null below.
        ar.WriteObject(nullptr);
        ar << (LONG)2;
        // Both alive at once, so that the archive sees two objects.
        CRuzaAppointmentPropertyList lists[2];
        for (int i = 0; i < 2; ++i) {
            lists[i].Add(2, new CRuzaAppointmentProperty(CString(i == 0 ? _T("first") : _T("second"))));
            // Both exceptions carry the same dates and differ only in their text, which shows
            // afterwards which of them was kept.
            ar << PlannerDate(2024, 3, 5) << PlannerDate(2024, 3, 5, 9, 0) << PlannerDate(2024, 3, 5, 10, 0) << (LONG)0;
            ar.WriteObject(&lists[i]);
        }
    });
    std::unique_ptr<CObject> read(PlannerLoad(PlannerStore(&twice), RUNTIME_CLASS(CRuzaRecurrence)));
    auto* rec = static_cast<CRuzaRecurrence*>(read.get());
    ASSERT_NE(nullptr, rec);
    EXPECT_EQ(nullptr, rec->GetRule());
    // Two entries were read but one is left, because exceptions are kept by date.
    ASSERT_EQ(1, rec->GetExceptions().GetCount());
    auto* p = static_cast<CRuzaAppointmentProperty*>(rec->GetException(PlannerDate(2024, 3, 5))->m_Properties.Get(2));
    EXPECT_STREQ(L"second", (LPCTSTR)p->GetString());
    // A property list naming one id twice.
    CRuzaAppointmentPropertyList one;
    one.Add(5, new CRuzaAppointmentProperty(1L));
    std::vector<BYTE> bytes = PlannerStore(&one);
    const size_t countAt = 6 + std::strlen("CRuzaAppointmentPropertyList");
    PlannerPut32(bytes, countAt, 2);
    // The second entry: the same id and a new object of the class read
    // before (class index 3: list class 1, list 2, property class 3).
    const BYTE second[] = {5, 0, 0, 0, 0x03, 0x80, 0x03, 0x00, 0x09, 0x00, 0x00, 0x00};
    bytes.insert(bytes.end(), second, second + sizeof second);
    std::unique_ptr<CObject> list(PlannerLoad(bytes, RUNTIME_CLASS(CRuzaAppointmentPropertyList)));
    auto* loaded = static_cast<CRuzaAppointmentPropertyList*>(list.get());
    ASSERT_EQ(1, loaded->GetCount());
    // The first entry held 1, so 9 shows that the second one replaced it.
    EXPECT_EQ(9, static_cast<CRuzaAppointmentProperty*>(loaded->Get(5))->GetLong());
}

TEST(PlannerBadArchive, AReferenceBackToAnObjectAlreadyReadIsRefused) {
    CRuzaAppointmentPropertyList one;
    one.Add(5, new CRuzaAppointmentProperty(1L));
    std::vector<BYTE> bytes = PlannerStore(&one);
    PlannerPut32(bytes, 6 + std::strlen("CRuzaAppointmentPropertyList"), 2);
    // Entry two refers back to entry one's object (index 4): two owners.
    const BYTE again[] = {6, 0, 0, 0, 0x04, 0x00};
    bytes.insert(bytes.end(), again, again + sizeof again);
    EXPECT_TRUE(PlannerLoadFails(bytes, RUNTIME_CLASS(CRuzaAppointmentPropertyList)));
}

TEST(PlannerBadArchive, NullRuleLoadsWithoutCorrectionOrWalk) {
    CRuzaAppointmentPropertyList list;
    list.Add(2, new CRuzaAppointmentProperty(CString(_T("kept"))));
    std::unique_ptr<CObject> read(PlannerLoad(PlannerRecurrenceWithList(&list, true), RUNTIME_CLASS(CRuzaRecurrence)));
    // The raw pointer is released because SetRecurrence below hands the recurrence over to the
    // master.
    auto* rec = static_cast<CRuzaRecurrence*>(read.release());
    ASSERT_NE(nullptr, rec);
    CRuzaAppointment master;
    master.SetInterval(PlannerDate(2024, 3, 4, 8, 0), PlannerDate(2024, 3, 4, 9, 0));
    master.SetRecurrence(rec);
    master.SetRecurrenceID(1);
    // Without a rule there is no first occurrence to move the master to, so its start stays at
    // 8:00.
    EXPECT_TRUE(OleDateTimeEquals(PlannerDate(2024, 3, 4, 8, 0), master.GetStart()));
    PlannerOccurrences out;
    rec->Query(out.items, PlannerDate(2024, 3, 1), PlannerDate(2024, 3, 31));
    // No rule means no dates to walk through. The one result is the stored exception of March 5,
    // which carries its own interval and text.
    ASSERT_EQ(1, out.Count());
    EXPECT_STREQ(L"kept", (LPCTSTR)out.items[0]->GetDescriptionRef());
    // Recording an exception without a rule takes the occurrence's interval.
    CRuzaAppointmentPropertyList props;
    out.items[0]->GetProperties(props);
    // March 9 had no entry before, so this takes the path that adds an exception rather than one
    // that replaces it.
    rec->SetException(PlannerDate(2024, 3, 9), props, FALSE);
    EXPECT_TRUE(rec->ExceptionExists(PlannerDate(2024, 3, 9)));
}
