// Copying 1,000 selected appointments to the clipboard and pasting them back
// into a second control, against writing and reading the same appointments
// with WriteObject/ReadObject through a CArchive on a memory file, side by
// side. Goal: the clipboard at most 3 times the archive. Then 10,000
// appointments pasted in one block (time and peak memory are printed).
#include "afx/app.h"
#include "afx/wnd.h"
#include "core/archive.h"
#include "core/file.h"
#include "ui/planner/RuzaAppointment.h"
#include "ui/planner/RuzaAppointmentBaseStorage.h"
#include "ui/planner/RuzaPlannerManagerCtrl.h"

#include "../BenchTiming.h"

#include <sys/resource.h>

#include <cstdio>
#include <vector>

namespace {
constexpr int kPlannerClipBenchRuns = 21;

long PlannerClipPeakKb() {
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// n appointments stored in the control and selected.
void PlannerClipFill(CRuzaPlannerManagerCtrl& ctrl, int n) {
    for (int i = 0; i < n; ++i) {
        CRuzaAppointment* app = new CRuzaAppointment;
        const COleDateTime start = COleDateTime(2024, 5, 6, 9, 0, 0) + COleDateTimeSpan(0, 0, 7 * i, 0);
        app->SetInterval(start, start + COleDateTimeSpan(0, 0, 45, 0));
        app->SetDescription(L"Review of the quarterly figures");
        ctrl.GetStorage()->Add(app);
        ctrl.SelectAppointment(app, TRUE, FALSE);
    }
}

int PlannerClipStored(CRuzaPlannerManagerCtrl& ctrl) {
    CArray<CRuzaAppointment*, CRuzaAppointment*> all;
    ctrl.GetStorage()->QueryAll(all);
    return (int)all.GetSize();
}
}  // namespace

int main(int, char**) {
    CWinApp app;
    CWnd main;
    main.CreateEx(0, AfxRegisterWndClass(0), L"bench", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
    app.m_pMainWnd = &main;

    CRuzaPlannerManagerCtrl source, target;
    PlannerClipFill(source, 1000);
    std::vector<CRuzaAppointment*> selected;
    for (POSITION pos = source.GetFirstSelectedAppointment(); pos != NULL;)
        selected.push_back(source.GetNextSelectedAppointment(pos));

    int pasted = 0, read = 0;
    auto clipboard = [&] {
        source.EditCopy();
        target.EditPaste(COleDateTime(2024, 6, 3, 9, 0, 0));
        pasted = PlannerClipStored(target);
        target.RemoveAllAppointments(FALSE);
    };
    auto archive = [&] {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            for (CRuzaAppointment* p : selected) ar.WriteObject(p);
            ar.Close();
        }
        file.SeekToBegin();
        std::vector<CObject*> objects;
        {
            CArchive ar(&file, CArchive::load);
            for (size_t i = 0; i < selected.size(); ++i) objects.push_back(ar.ReadObject(RUNTIME_CLASS(CRuzaAppointment)));
            ar.Close();
        }
        read = (int)objects.size();
        for (CObject* p : objects) delete p;
    };
    // Interleaved, so that a change of the machine's load hits both sides.
    std::vector<double> clipboardTimes, archiveTimes;
    for (int run = 0; run < kPlannerClipBenchRuns; ++run) {
        clipboardTimes.push_back(benchtiming::MedianMs(1, clipboard));
        archiveTimes.push_back(benchtiming::MedianMs(1, archive));
    }
    const double clipboardMs = benchtiming::Median(clipboardTimes);
    const double archiveMs = benchtiming::Median(archiveTimes);
    const double ratio = clipboardMs / archiveMs;
    std::printf("1,000 appointments: copy and paste %.2f ms (%d pasted), archive write and read %.2f ms (%d read)\n",
                clipboardMs, pasted, archiveMs, read);
    std::printf("clipboard/archive %.2f (goal <= 3.00)\n", ratio);

    // Dense: one block of 10,000.
    CRuzaPlannerManagerCtrl denseSource, denseTarget;
    PlannerClipFill(denseSource, 10000);
    const long before = PlannerClipPeakKb();
    denseSource.EditCopy();
    const auto start = benchtiming::Clock::now();
    denseTarget.EditPaste(COleDateTime(2024, 6, 3, 9, 0, 0));
    const double denseSeconds = benchtiming::Seconds(start);
    const int densePasted = PlannerClipStored(denseTarget);
    std::printf("10,000 appointments in one block: %d pasted in %.3f s, peak memory %ld MB (was %ld MB)\n",
                densePasted, denseSeconds, PlannerClipPeakKb() / 1024, before / 1024);

    app.m_pMainWnd = nullptr;
    main.DestroyWindow();
    const bool ok = pasted == 1000 && read == 1000 && densePasted == 10000 && ratio <= 3.0;
    return ok ? 0 : 1;
}
