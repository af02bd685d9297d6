// Planner appointment blocks (the clipboard's and a drag's data) for tests:
// blocks of appointments, raw counts over object bytes, and the damaged and
// foreign blocks every reader must refuse whole.
#pragma once

#include "PlannerSeries.h"
#include "PlannerTestSupport.h"

#include "ui/planner/RuzaAppointment.h"
#include "ui/planner/RuzaAppointmentProperty.h"
#include "ui/planner/RuzaAppointmentPropertyList.h"
#include "ui/planner/RuzaPlannerManagerCtrl.h"
#include "ui/planner/RuzaRecurrence.h"
#include "ui/planner/RuzaRecurrenceRuleDaily.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// The bytes of a block of the appointments (deleted after unless kept).
inline std::vector<BYTE> PlannerClipBlock(const std::vector<CRuzaAppointment*>& list, bool keep = false) {
    CArray<CRuzaAppointment*, CRuzaAppointment*> apps;
    for (CRuzaAppointment* p : list) apps.Add(p);
    CMemFile file;
    CRuzaPlannerManagerCtrl::SerializeTo(file, apps);
    std::vector<BYTE> bytes((size_t)file.GetLength());
    file.SeekToBegin();
    if (!bytes.empty()) file.Read(bytes.data(), (UINT)bytes.size());
    if (!keep)
        for (CRuzaAppointment* p : list) delete p;
    return bytes;
}

// A block of a count and raw object bytes.
inline std::vector<BYTE> PlannerClipRaw(LONG count, const std::vector<BYTE>& objects) {
    std::vector<BYTE> bytes(4);
    PlannerPut32(bytes, 0, (uint32_t)count);
    bytes.insert(bytes.end(), objects.begin(), objects.end());
    return bytes;
}

// Moved dates carry the rounding of day fractions: equal to the second.
inline bool PlannerClipSameSecond(const COleDateTime& a, const COleDateTime& b) {
    return a.GetStatus() == COleDateTime::valid && b.GetStatus() == COleDateTime::valid &&
           std::abs((a - b).GetTotalSeconds()) < 0.5;
}

inline CRuzaAppointment* PlannerClipApp(const COleDateTime& from, const COleDateTime& to, LPCTSTR text = _T("")) {
    CRuzaAppointment* app = new CRuzaAppointment;
    app->SetInterval(from, to);
    app->SetDescription(text);
    return app;
}

// A master whose exception holds a value of a type with no stored form.
inline std::vector<BYTE> PlannerClipUnknownVariantBlock() {
    CRuzaRecurrenceRuleDaily rule;
    rule.SetDateStart(PlannerDate(2024, 5, 1));
    std::unique_ptr<CRuzaAppointment> master =
        PlannerMakeMaster(rule, COleDateTimeSpan(0, 9, 0, 0), COleDateTimeSpan(0, 10, 0, 0), 2);
    CRuzaAppointmentPropertyList list;
    list.Add(4, new CRuzaAppointmentProperty(7L));
    master->GetRecurrence()->SetException(PlannerDate(2024, 5, 3), list, FALSE);
    std::vector<BYTE> bytes = PlannerClipBlock({master.get()}, true);
    // The value's type follows the class name (VT_I4); VT_RECORD has no stored form.
    const char* name = "CRuzaAppointmentProperty\x03";
    for (size_t i = 0; i + std::strlen(name) <= bytes.size(); ++i)
        if (std::memcmp(&bytes[i], name, std::strlen(name)) == 0) {
            bytes[i + std::strlen(name) - 1] = 0x24;
            return bytes;
        }
    ADD_FAILURE() << "no property record";
    return bytes;
}

struct PlannerBlockCase {
    std::string name;
    std::vector<BYTE> bytes;
};

// Empty, truncated, huge and negative counts, another class, an unknown
// value inside, dense junk, and a three-appointment block cut at every byte.
inline std::vector<PlannerBlockCase> PlannerBadBlockCases() {
    std::vector<BYTE> one = PlannerClipBlock({PlannerClipApp(PlannerDate(2024, 5, 8, 9), PlannerDate(2024, 5, 8, 10))});
    const std::vector<BYTE> oneObject(one.begin() + 4, one.end());
    std::vector<CRuzaAppointment*> three;
    for (int i = 0; i < 3; ++i)
        three.push_back(PlannerClipApp(PlannerDate(2024, 5, 8, 9 + i), PlannerDate(2024, 5, 8, 10 + i), _T("three")));
    const std::vector<BYTE> threeBlock = PlannerClipBlock(three);
    CRuzaRecurrenceRuleDaily foreign;
    std::vector<PlannerBlockCase> cases = {
        {"empty block", {}},
        {"count 0", PlannerClipRaw(0, oneObject)},
        {"count -1", PlannerClipRaw(-1, oneObject)},
        {"count 0x7FFFFFFF", PlannerClipRaw(0x7FFFFFFF, oneObject)},
        {"count 2 over one", PlannerClipRaw(2, oneObject)},
        {"another class", PlannerClipRaw(1, PlannerStore(&foreign))},
        {"unknown variant type", PlannerClipUnknownVariantBlock()},
        {"count only", PlannerClipRaw(1, {})},
        {"dense zeros", std::vector<BYTE>(4096, 0)},
        {"dense ones", std::vector<BYTE>(4096, 0xFF)},
    };
    for (size_t cut = 1; cut < threeBlock.size(); ++cut)
        cases.push_back({"three cut at " + std::to_string(cut),
                         std::vector<BYTE>(threeBlock.begin(), threeBlock.begin() + cut)});
    return cases;
}
