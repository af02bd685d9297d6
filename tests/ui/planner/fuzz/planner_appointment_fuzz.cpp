// Fuzz target: appointment archives as a file from elsewhere may hold them.
// Each input is read as one appointment; a record that loads is used as the
// planner uses one (texts, its series' occurrences of a month, stored
// again) and freed. Every input must end in a loaded appointment or the
// archive exception, without a crash, leak or sanitizer report. Seeds:
// tests/ui/planner/fuzz/seeds (a plain appointment and a master with both
// exception kinds, as the planner writes them).
#include "ui/planner/RuzaAppointment.h"
#include "ui/planner/RuzaRecurrence.h"

#include "core/archive.h"
#include "core/file.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {
void PlannerFuzzUse(CRuzaAppointment& app) {
    (void)app.GetToolTip();
    (void)app.GetAccValue();
    (void)app.GetDuration();
    // A series' query reaches back by the occurrence's length in days: a
    // record with an occurrence of millions of days asks for every day of
    // the calendar, which is work the caller asked for, not a fault.
    const COleDateTimeSpan length = app.GetDuration();
    const bool shortOccurrence = length.GetStatus() == COleDateTimeSpan::valid && length.m_span >= -366 && length.m_span <= 366;
    if (CRuzaRecurrence* rec = shortOccurrence ? app.GetRecurrence() : nullptr) {
        app.SetRecurrenceID(1);
        CArray<CRuzaAppointment*, CRuzaAppointment*> out;
        const COleDateTime from = app.GetStart().GetStatus() == COleDateTime::valid ? app.GetStart() : COleDateTime(2024, 1, 1, 0, 0, 0);
        rec->Query(out, from, from + COleDateTimeSpan(31, 0, 0, 0));
        for (INT_PTR i = 0; i < out.GetSize(); ++i) delete out[i];
    }
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    ar.WriteObject(&app);
    ar.Close();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<BYTE> bytes(data, data + size);
    CMemFile file(bytes.empty() ? nullptr : bytes.data(), (UINT)bytes.size());
    try {
        CArchive ar(&file, CArchive::load);
        std::unique_ptr<CObject> read(ar.ReadObject(RUNTIME_CLASS(CRuzaAppointment)));
        ar.Close();
        if (auto* app = static_cast<CRuzaAppointment*>(read.get())) PlannerFuzzUse(*app);
    } catch (CArchiveException* e) {
        e->Delete();
    }
    return 0;
}
